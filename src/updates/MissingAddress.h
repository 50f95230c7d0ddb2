#pragma once

#include <QString>

// The message shown when a web address the program needs (the maker's site,
// support, training, updates) is not set up in this installation. It says
// what is missing and where whoever administers the machine sets it, in plain
// words: the internal name of the setting is not shown.
// `what` names the page with its preposition ("de la página de formación",
// "del servidor de actualizaciones");
// `commonSettingsFile` is the path of the program's common settings file.
QString missingAddressMessage(const QString &what, const QString &commonSettingsFile);
