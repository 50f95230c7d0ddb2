#pragma once

#include "ImportSettings.h"

class Settings;

// The import dialogs' options (QIF letters, OFX type map, comparison
// criteria) kept in the program's settings store: machine-wide values of
// section "main", read with ReadValueDef and written with WriteValue.
class SettingsImportStore : public ImportSettings
{
public:
    // `config` null: nothing is kept (defaults are read back).
    explicit SettingsImportStore(Settings *config = nullptr) : m_config(config) {}

    QVariant ReadValueDef(const QString &key, const QVariant &def) const override;
    void WriteValue(const QString &key, const QVariant &value) override;

private:
    Settings *m_config;
};
