#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// Where the import dialogs keep their options (QIF letters, OFX type map,
// comparison criteria...). The program adapts its settings store to this;
// tests use the map below. Values are ints, bools and strings.
class ImportSettings
{
public:
    virtual ~ImportSettings() = default;
    virtual QVariant readValueDef(const QString &key, const QVariant &def) const = 0;
    virtual void writeValue(const QString &key, const QVariant &value) = 0;

    int readInt(const QString &key, int def) const;
    bool readBool(const QString &key, bool def) const;
    QString readString(const QString &key, const QString &def) const;
};

class ImportSettingsMap : public ImportSettings
{
public:
    QVariantMap values;

    QVariant readValueDef(const QString &key, const QVariant &def) const override
    {
        return values.value(key, def);
    }
    void writeValue(const QString &key, const QVariant &value) override { values.insert(key, value); }
};
