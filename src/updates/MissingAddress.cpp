/*
 * Builds the Spanish notice for a web address that is not configured, and names the settings file,
 * with native separators, only when its path is given.
 */
#include "updates/MissingAddress.h"

#include <QDir>

QString missingAddressMessage(const QString &what, const QString &commonSettingsFile)
{
    QString text = QStringLiteral("Esta instalación no tiene configurada la dirección %1.").arg(what);
    if (!commonSettingsFile.isEmpty())
        text += QStringLiteral("\n\nQuien administra este equipo puede indicarla en la configuración común "
                               "del programa, en el archivo:\n%1")
                    .arg(QDir::toNativeSeparators(commonSettingsFile));
    return text;
}
