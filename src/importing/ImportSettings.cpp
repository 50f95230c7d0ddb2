/*
 * Turns the loosely typed values of readValueDef into an int, a bool or a string, and gives the
 * caller's default when the value can't be read that way.
 */
#include "importing/ImportSettings.h"

int ImportSettings::readInt(const QString &key, int def) const
{
    bool ok = false;
    const int v = readValueDef(key, def).toInt(&ok);
    return ok ? v : def;
}

bool ImportSettings::readBool(const QString &key, bool def) const
{
    const QVariant v = readValueDef(key, def);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // Other types go by their text: an int 1 or " TRUE " is true, "yes" gives the default.
    const QString s = v.toString().trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1"))
        return true;
    if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s == QLatin1String("0"))
        return false;
    return def;
}

QString ImportSettings::readString(const QString &key, const QString &def) const
{
    const QVariant v = readValueDef(key, def);
    return v.isValid() ? v.toString() : def;
}
