/*
 * Passes reads and writes on to the program's settings; without them a read gives the default and
 * a write is dropped.
 */
#include "importing/ImportSettingsStore.h"

#include "storage/Settings.h"

QVariant SettingsImportStore::readValueDef(const QString &key, const QVariant &def) const
{
    Settings *cfg = m_config;
    return cfg ? cfg->readValueDef(key, def) : def;
}

void SettingsImportStore::writeValue(const QString &key, const QVariant &value)
{
    if (Settings *cfg = m_config)
        cfg->writeValue(key, value);
}
