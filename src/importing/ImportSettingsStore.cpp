#include "ImportSettingsStore.h"

#include "Settings.h"

QVariant SettingsImportStore::ReadValueDef(const QString &key, const QVariant &def) const
{
    Settings *cfg = m_config;
    return cfg ? cfg->ReadValueDef(key, def) : def;
}

void SettingsImportStore::WriteValue(const QString &key, const QVariant &value)
{
    if (Settings *cfg = m_config)
        cfg->WriteValue(key, value);
}
