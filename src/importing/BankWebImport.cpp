/*
 * Decides what the bank web import may open and which format and messages it shows.
 * connectToBankSite passes the typed address through bankWebUrl and hands only an accepted URL to
 * the caller's `open`; the remaining functions depend on their arguments alone.
 */
#include "importing/BankWebImport.h"

#include "model/UserPrompts.h"

#include <QFileInfo>

std::optional<QUrl> bankWebUrl(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Format characters, such as zero-width ones, are refused too: they would be invisible in the
    // address shown to the user.
    for (QChar c : t)
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return std::nullopt;
    QUrl url;
    // A colon after the first slash belongs to the path: "host/a:b" has no scheme and "host:8080"
    // has a port, so both get http, while "mailto:x" has a scheme and is refused below.
    const int colon = t.indexOf(QLatin1Char(':'));
    const int slash = t.indexOf(QLatin1Char('/'));
    const bool hasScheme = colon > 0 && (slash < 0 || colon < slash)
        && !t.mid(colon + 1, 1).isEmpty() && !t.at(colon + 1).isDigit(); // "host:8080" is a port, not a scheme
    if (hasScheme) {
        url = QUrl(t, QUrl::StrictMode);
    } else {
        if (t.startsWith(QLatin1Char('/')) || t.startsWith(QLatin1Char('.')) || t.startsWith(QLatin1Char('~'))
            || t.startsWith(QLatin1Char('\\')))
            return std::nullopt; // a path, not an address
        url = QUrl(QStringLiteral("http:/" "/") + t, QUrl::StrictMode);
    }
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    // An address such as "http:/path" can parse and still name no host.
    if (url.host().isEmpty())
        return std::nullopt;
    return url;
}

bool connectToBankSite(UserPrompts &prompts, const QString &text, const std::function<bool(const QUrl &)> &open)
{
    // Tested apart because bankWebUrl answers an empty text and a bad address alike, and the user
    // needs a different message for each.
    if (text.trimmed().isEmpty()) {
        prompts.messageDialog(QStringLiteral("Por favor, indique la dirección de su banco en los parámetros de la cuenta"),
                              mtWarning, mbOK);
        return false;
    }
    const auto url = bankWebUrl(text);
    if (!url) {
        prompts.messageDialog(QStringLiteral("La dirección de su banco no es una dirección web (http o https):\n%1")
                                  .arg(text.trimmed().left(120)),
                              mtWarning, mbOK);
        return false;
    }
    // Without an `open` function nothing can be opened, so the answer is false.
    return open ? open(*url) : false;
}

QString bankSiteForAccount(const QString &text) { return text.left(120); }

WebImportFormat webImportFormatForFile(const QString &path)
{
    // The suffix is what follows the last dot, so "enero.2.N43" gives "n43".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("ofx") || suffix == QLatin1String("qfx"))
        return WebImportFormat::Ofx;
    if (suffix == QLatin1String("qif"))
        return WebImportFormat::Qif;
    // The names banks give AEB 43 statements.
    if (suffix == QLatin1String("n43") || suffix == QLatin1String("c43") || suffix == QLatin1String("q43"))
        return WebImportFormat::Aeb43;
    return WebImportFormat::Delimited;
}

QString webImportFileError(const QString &fileName)
{
    return fileName.trimmed().isEmpty() ? QStringLiteral("No ha seleccionado ningún archivo para importar") : QString();
}

QString webImportFormatError(bool formatChosen)
{
    return formatChosen ? QString() : QStringLiteral("No ha elegido el formato del archivo");
}

QString webImportValidationTitle() { return QStringLiteral("La importación no puede comenzar"); }

QString webImportUnavailableFormatMessage()
{
    return QStringLiteral("No se ha importado nada: el formato elegido no puede importarse en esta versión.");
}
