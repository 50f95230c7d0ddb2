#pragma once

#include "importing/ImportSettings.h"

class Settings;

// The import dialogs' options (QIF letters, OFX type map, comparison
// criteria) kept in the program's settings store: machine-wide values of
// section "main", read with readValueDef and written with writeValue.
class SettingsImportStore : public ImportSettings
{
public:
    // `config` null: nothing is kept (defaults are read back).
    explicit SettingsImportStore(Settings *config = nullptr) : m_config(config) {}

    QVariant readValueDef(const QString &key, const QVariant &def) const override;
    void writeValue(const QString &key, const QVariant &value) override;

private:
    Settings *m_config;
};
