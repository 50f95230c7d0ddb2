#pragma once

#include "ImportSettings.h"

class TConfig;

// The import dialogs' options (QIF letters, OFX type map, comparison
// criteria) kept in the program's settings store: machine-wide values of
// section "main", read with ReadValueDef and written with WriteValue.
class TConfigImportSettings : public TImportSettings
{
public:
    // `config` null: the store in use (cfgMain) at each call.
    explicit TConfigImportSettings(TConfig *config = nullptr) : m_config(config) {}

    QVariant ReadValueDef(const QString &key, const QVariant &def) const override;
    void WriteValue(const QString &key, const QVariant &value) override;

private:
    TConfig *config() const;
    TConfig *m_config;
};

// The adapter over cfgMain that the import dialogs use by default.
TImportSettings &ProgramImportSettings();
