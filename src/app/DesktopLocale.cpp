/*
 * Gets the process a UTF-8 character type and loads Qt's own Spanish texts.
 * chooseUtf8CharacterType reads the environment, lets utf8CharacterType decide and writes the
 * result back as variables. It has to run before the application object is created, while
 * installQtTranslations needs that object.
 */
#include "app/DesktopLocale.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace {

bool isUtf8(const QByteArray &codeset)
{
    const QByteArray c = codeset.toUpper();
    return c == "UTF-8" || c == "UTF8";
}

// Probes by creating a locale object, which leaves the process's current locale alone.
bool localeExists(const QByteArray &name)
{
    const locale_t l = newlocale(LC_CTYPE_MASK, name.constData(), locale_t(0));
    if (l == locale_t(0))
        return false;
    freelocale(l);
    return true;
}

// The name the environment gives the character type, as setlocale reads it.
QByteArray environmentCharacterType()
{
    // The first variable that isn't empty wins; one set to nothing counts as unset.
    for (const char *variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty())
            return value;
    }
    return QByteArrayLiteral("C");
}

} // namespace

QByteArray utf8CharacterType(const QByteArray &name, const QByteArray &codeset,
                             const std::function<bool(const QByteArray &)> &available)
{
    if (isUtf8(codeset))
        return QByteArray();
    // "es_ES.ISO-8859-15@euro" -> "es_ES": the language and the country.
    QByteArray base = name;
    for (char mark : {'@', '.'}) {
        const qsizetype at = base.indexOf(mark);
        if (at >= 0)
            base.truncate(at);
    }
    QList<QByteArray> candidates;
    if (!base.isEmpty() && base != "C" && base != "POSIX")
        candidates << base + ".UTF-8" << base + ".utf8";
    // Tried last, so "es_ES.ISO-8859-15@euro" tries "es_ES.UTF-8" and "es_ES.utf8" before these.
    // An empty result means no change, either because UTF-8 is already in use or because no
    // candidate exists.
    candidates << QByteArrayLiteral("C.UTF-8") << QByteArrayLiteral("C.utf8");
    for (const QByteArray &c : candidates)
        if (available(c))
            return c;
    return QByteArray();
}

void chooseUtf8CharacterType()
{
    // The desktop's character type, read as the application object will read it.
    const QByteArray name = environmentCharacterType();
    QByteArray codeset;
    if (std::setlocale(LC_CTYPE, ""))
        codeset = nl_langinfo(CODESET);
    // Undoes the setlocale above, which was needed only to ask for the codeset.
    std::setlocale(LC_CTYPE, "C");
    const QByteArray chosen = utf8CharacterType(name, codeset, localeExists);
    if (chosen.isEmpty())
        return;
    // LC_ALL would hide LC_CTYPE: its value stays for the other categories.
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty()) {
        qunsetenv("LC_ALL");
        qputenv("LANG", all);
    }
    qputenv("LC_CTYPE", chosen);
}

QStringList qtTranslationCatalogs()
{
    return {QStringLiteral("qtbase"), QStringLiteral("qtmultimedia"), QStringLiteral("qtwebengine")};
}

// Returns the catalogues that failed to load or install. Installed translators belong to `app` and
// must outlive this call.
QStringList installQtTranslations(QCoreApplication &app, const QString &folder)
{
    QStringList missing;
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    for (const QString &catalog : qtTranslationCatalogs()) {
        auto *t = new QTranslator(&app);
        if (t->load(spanish, catalog, QStringLiteral("_"), folder) && QCoreApplication::installTranslator(t))
            continue;
        delete t;
        missing << catalog;
    }
    return missing;
}
