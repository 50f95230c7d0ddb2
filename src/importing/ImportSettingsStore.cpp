#include "ImportSettingsStore.h"

#include "Settings.h"

TConfig *TConfigImportSettings::config() const { return m_config ? m_config : cfgMain; }

QVariant TConfigImportSettings::ReadValueDef(const QString &key, const QVariant &def) const
{
    TConfig *cfg = config();
    return cfg ? cfg->ReadValueDef(key, def) : def;
}

void TConfigImportSettings::WriteValue(const QString &key, const QVariant &value)
{
    if (TConfig *cfg = config())
        cfg->WriteValue(key, value);
}

TImportSettings &ProgramImportSettings()
{
    static TConfigImportSettings settings;
    return settings;
}
