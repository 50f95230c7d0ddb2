#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <functional>

class QCoreApplication;
class QTranslator;

// What the program takes from the desktop's language settings before and
// just after the application object exists.

// The character type to use instead of the desktop's one, named `name` with
// the character set `codeset` (nl_langinfo(CODESET)), or empty when that one
// is UTF-8 already. Qt needs a UTF-8 character type: under an older Latin-1
// or Latin-9 one ("es_ES", "es_ES@euro", "es_ES.ISO-8859-15") the keyboard's
// compose table does not load and dead keys type nothing. The choice is the
// same language in UTF-8 ("es_ES.UTF-8"), else "C.UTF-8", the first that
// `available` says the machine has; empty when it has neither.
QByteArray utf8CharacterType(const QByteArray &name, const QByteArray &codeset,
                             const std::function<bool(const QByteArray &)> &available);

// Applies utf8CharacterType() to the environment, so that the application
// object created next takes that character type (the other categories are
// left as the desktop has them). Call before the application object exists.
void chooseUtf8CharacterType();

// The Qt catalogs of the modules the program uses: standard buttons, file
// and print dialogs, edit menus (qtbase), the sound (qtmultimedia) and the
// training page's web view (qtwebengine).
QStringList qtTranslationCatalogs();
// Loads and installs the Spanish catalogs from `folder` (Qt's translations
// folder); the translators are children of `app`. Gives the catalogs that
// could not be loaded.
QStringList installQtTranslations(QCoreApplication &app, const QString &folder);
