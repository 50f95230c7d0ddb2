#include "ImportSettingsStore.h"

#include "Settings.h"

Settings *SettingsImportStore::config() const { return m_config ? m_config : cfgMain; }

QVariant SettingsImportStore::ReadValueDef(const QString &key, const QVariant &def) const
{
    Settings *cfg = config();
    return cfg ? cfg->ReadValueDef(key, def) : def;
}

void SettingsImportStore::WriteValue(const QString &key, const QVariant &value)
{
    if (Settings *cfg = config())
        cfg->WriteValue(key, value);
}

ImportSettings &ProgramImportSettings()
{
    static SettingsImportStore settings;
    return settings;
}
