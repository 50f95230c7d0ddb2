/*
 * Sends one report to a configured server by FTP or HTTP, with TLS where the address calls for it,
 * and tells the caller how far it has got. UploadSettings come from the program's settings,
 * reportUploadUrl() checks them and builds the address, and uploadReport() hands it to libcurl. A
 * Transfer on the stack of uploadReport() is what the libcurl callbacks share: readBody() feeds
 * the body from it and transferInfo() turns libcurl's counters into steps. The call blocks until
 * the transfer ends, and the progress function runs inside it and can cancel by returning false.
 */
#include "errors/ReportUpload.h"

#include "storage/Settings.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>
#include <mutex>

namespace {

// curl_global_init() has to come before the first handle, and call_once keeps two threads from
// running it together.
void ensureCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The local value goes first. One that is blank after trimming counts as not set and falls back to
// the general value, so an empty local entry doesn't hide it.
QString readSetting(Settings &settings, const char *name)
{
    const QString key = QString::fromLatin1(name);
    const QString own = settings.readLocalValueDef(key, QString()).toString().trimmed();
    if (!own.isEmpty())
        return own;
    return settings.readValueDef(key, QString()).toString().trimmed();
}

// Holds only pointers to the body, the progress function and the handle, so all of them must
// outlive curl_easy_perform().
struct Transfer
{
    const QByteArray *body = nullptr;
    qsizetype offset = 0;
    const std::function<bool(UploadStep)> *progress = nullptr;
    CURL *curl = nullptr;
    // The highest step told so far; 0 before the first.
    int reached = 0;
    bool cancelled = false;

    // Tells each step at most once and never goes back, because transferInfo() asks for the same
    // ones again and again. This relies on the enumerators rising in the order of the transfer
    // from a value above 0. An empty progress function counts as consent.
    bool step(UploadStep s)
    {
        if (int(s) <= reached)
            return true;
        reached = int(s);
        if (progress && *progress && !(*progress)(s)) {
            cancelled = true;
            return false;
        }
        return true;
    }
};

// Called by libcurl until the body is used up; a return of 0 means the end of the data. With room
// for 16384 bytes, a body of 40000 goes out as 16384, 16384 and 7232.
size_t readBody(char *buffer, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const qsizetype room = qsizetype(size * count);
    const qsizetype left = t->body->size() - t->offset;
    const qsizetype n = qMin(room, left);
    if (n > 0) {
        memcpy(buffer, t->body->constData() + t->offset, size_t(n));
        t->offset += n;
    }
    return size_t(n);
}

// The server's answer to an upload is not needed.
size_t dropAnswer(char *, size_t size, size_t count, void *) { return size * count; }

// libcurl calls this often during the transfer, also while nothing moves, and any return but 0
// aborts it. The tests follow the order of the steps, so one call may report several of them when
// a small body goes out at once. Once the steps are told, the progress function is asked again
// with the latest one, so it must put up with repeats.
int transferInfo(void *user, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow)
{
    auto *t = static_cast<Transfer *>(user);
    curl_off_t connectTime = 0;
    if (curl_easy_getinfo(t->curl, CURLINFO_CONNECT_TIME_T, &connectTime) == CURLE_OK && connectTime > 0)
        if (!t->step(UploadStep::Connected))
            return 1;
    if (ulnow > 0 && !t->step(UploadStep::Sending))
        return 1;
    if (ultotal > 0 && ulnow >= ultotal && !t->step(UploadStep::Sent))
        return 1;
    // A cancel asked between steps is seen here too.
    if (t->progress && *t->progress && t->reached > 0 && !(*t->progress)(UploadStep(t->reached))) {
        t->cancelled = true;
        return 1;
    }
    return 0;
}

} // namespace

// The folder isn't needed here, as an empty one just leaves the file in the place the server
// address names.
bool UploadSettings::isConfigured() const
{
    return !server.trimmed().isEmpty() && !user.isEmpty() && !password.isEmpty();
}

UploadSettings UploadSettings::fromSettings(Settings &settings)
{
    UploadSettings s;
    s.server = readSetting(settings, kServer);
    s.user = readSetting(settings, kUser);
    s.password = readSetting(settings, kPassword);
    // A blank setting leaves the folder that UploadSettings starts with.
    const QString folder = readSetting(settings, kFolder);
    if (!folder.isEmpty())
        s.folder = folder;
    return s;
}

// Returns an empty text when it refuses, with the reason in `why`; both pointers may be null.
// `tlsRequired` is cleared first, so it has a definite value after a refusal too.
QString reportUploadUrl(const UploadSettings &settings, const QString &fileName, bool *tlsRequired, QString *why)
{
    const auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return QString();
    };
    if (tlsRequired)
        *tlsRequired = false;
    // The name goes into the address without encoding, so it may hold no slash or percent sign,
    // and no leading dot, which also rules out "..".
    static const QRegularExpression plainName(QStringLiteral("^[0-9A-Za-z._-]+$"));
    if (!plainName.match(fileName).hasMatch() || fileName.startsWith(QLatin1Char('.')))
        return refuse(QStringLiteral("Nombre de archivo no válido."));

    QString server = settings.server.trimmed();
    if (server.isEmpty())
        return refuse(QStringLiteral("No se ha configurado el servidor de informes."));
    // Remembers that the user wrote no scheme. Such a name is taken as FTP and asks for TLS even
    // on this machine, unlike an address that says ftp itself.
    bool bareHost = false;
    if (!server.contains(QStringLiteral("://"))) {
        server.prepend(QStringLiteral("ftp://"));
        bareHost = true;
    }
    const QUrl url(server, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || !(scheme == QLatin1String("ftp") || scheme == QLatin1String("ftps") || scheme == QLatin1String("http")
             || scheme == QLatin1String("https")))
        return refuse(QStringLiteral("La dirección del servidor de informes no es válida."));
    // The user and password have settings of their own, and a query or fragment would end up
    // before the folder and file name added below.
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return refuse(QStringLiteral("La dirección del servidor de informes no debe llevar usuario, "
                                     "contraseña ni parámetros."));
    // Plain http sends the password readable by anyone on the way (Basic
    // authentication), and so does plain FTP (USER and PASS): only to this
    // very machine. FTP to another one asks for TLS first, as a bare name does.
    const bool thisMachine = QHostAddress(url.host()).isLoopback()
                             || url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
    if (scheme == QLatin1String("http") && !thisMachine)
        return refuse(QStringLiteral("El servidor de informes usa http sin cifrar: la contraseña viajaría legible "
                                     "por la red. Use una dirección https://."));

    // Each part is encoded by itself, so that a space or "#" in a folder name is escaped while the
    // slashes between the parts stay. Empty parts from doubled slashes drop out.
    QStringList segments;
    for (const QString &part : url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts))
        segments << QString::fromLatin1(QUrl::toPercentEncoding(part));
    const bool ftp = scheme.startsWith(QLatin1String("ftp"));
    QString folderPath;
    const QStringList folderParts = settings.folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : folderParts) {
        // Going up or staying put is refused, as it would lead to a folder other than the one that
        // the setting spells out.
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return refuse(QStringLiteral("La carpeta de los informes no es válida."));
        segments << QString::fromLatin1(QUrl::toPercentEncoding(part));
    }
    QString path = segments.join(QLatin1Char('/'));
    // An FTP folder written from the root ("/InfError") is taken from the
    // server's root, not from the login folder.
    if (ftp && url.path().isEmpty() && settings.folder.startsWith(QLatin1Char('/')) && !folderParts.isEmpty())
        path.prepend(QStringLiteral("%2F"));
    // In an FTP address the slash after the host only separates, so the root has to be written as
    // an encoded slash: "/InfError" gives "%2FInfError/", and "InfError" gives "InfError/" below
    // the login folder.
    folderPath = path.isEmpty() ? QString() : path + QLatin1Char('/');

    // ftps and https are encrypted from the start and need no flag.
    if (tlsRequired)
        *tlsRequired = bareHost || (scheme == QLatin1String("ftp") && !thisMachine);
    // QUrl gives an IPv6 host without its brackets; they are put back, or its colons would run
    // into the port.
    QString authority = url.host(QUrl::FullyEncoded);
    if (authority.contains(QLatin1Char(':')))
        authority = QLatin1Char('[') + authority + QLatin1Char(']');
    // -1 means that the address named no port, which leaves the choice to the scheme.
    if (url.port() != -1)
        authority += QLatin1Char(':') + QString::number(url.port());
    return scheme + QStringLiteral("://") + authority + QLatin1Char('/') + folderPath + fileName;
}

UploadResult uploadReport(const UploadSettings &settings, const QString &fileName, const QByteArray &body,
                          const std::function<bool(UploadStep)> &progress)
{
    UploadResult result;
    if (!settings.isConfigured()) {
        result.message = QStringLiteral("El envío de informes no está configurado.");
        return result;
    }
    bool tls = false;
    QString why;
    const QString address = reportUploadUrl(settings, fileName, &tls, &why);
    if (address.isEmpty()) {
        result.message = why;
        return result;
    }

    ensureCurl();
    CURL *curl = curl_easy_init();
    if (!curl) {
        result.message = QStringLiteral("No se ha podido preparar el envío.");
        return result;
    }
    Transfer t;
    t.body = &body;
    t.progress = &progress;
    t.curl = curl;
    // Starts as zeros so that it reads as empty when libcurl has no text of its own. It must live
    // as long as the handle uses it.
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = address.toUtf8();
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();

    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp,ftps,http,https");
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readBody);
    curl_easy_setopt(curl, CURLOPT_READDATA, &t);
    // The size announced here is what transferInfo() later gets as the total, and so what lets it
    // tell when everything is sent.
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, dropAnswer);
    // libcurl leaves the progress callback out unless this is switched off, and with it the steps
    // and the cancel.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, transferInfo);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    // There is no limit on the whole time: a slow upload may go on, but one that stays under a
    // byte a second for 30 seconds ends as a timeout.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 30L);
    // Without this an HTTP answer such as 401 would count as a finished transfer.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // CURLUSESSL_ALL makes the transfer fail when the server offers no TLS, instead of going on in
    // the clear.
    if (tls)
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));

    // The first step is told before anything is sent, so a refusal here never reaches the network.
    CURLcode code = CURLE_OK;
    if (!t.step(UploadStep::Connecting))
        code = CURLE_ABORTED_BY_CALLBACK;
    else
        code = curl_easy_perform(curl);
    // Has to be read before the cleanup, which destroys the handle.
    long httpCode = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &httpCode);
    curl_easy_cleanup(curl);

    if (code == CURLE_OK) {
        // Does nothing when transferInfo() has told this step already. The progress function can
        // still answer false here, and the result is then a cancel although the body has gone out.
        t.step(UploadStep::Sent);
        t.step(UploadStep::Done);
        result.ok = !t.cancelled;
        result.cancelled = t.cancelled;
        result.message = result.ok ? QStringLiteral("Informe enviado.") : QStringLiteral("Envío cancelado.");
        return result;
    }
    // Looked at before the errors, so that a cancel isn't shown to the user as a failure.
    if (t.cancelled || code == CURLE_ABORTED_BY_CALLBACK) {
        result.cancelled = true;
        result.message = QStringLiteral("Envío cancelado.");
        return result;
    }
    QString detail;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: detail = QStringLiteral("No se encuentra el servidor."); break;
    case CURLE_COULDNT_CONNECT: detail = QStringLiteral("No se ha podido conectar con el servidor."); break;
    case CURLE_OPERATION_TIMEDOUT: detail = QStringLiteral("El servidor no responde."); break;
    case CURLE_LOGIN_DENIED: detail = QStringLiteral("El servidor no ha aceptado el usuario o la contraseña."); break;
    case CURLE_REMOTE_ACCESS_DENIED:
        detail = QStringLiteral("El servidor no ha permitido el acceso a la carpeta de los informes.");
        break;
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        detail = QStringLiteral("No se ha podido establecer una conexión segura con el servidor.");
        break;
    default: break;
    }
    // libcurl's own text fills in for codes without a message above, and its general description
    // of the code when that text is empty too.
    const QString technical = QString::fromUtf8(errorText).trimmed();
    if (detail.isEmpty())
        detail = technical.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : technical;
    // Covers the password should libcurl's text quote it. The test matters because an empty search
    // text would match between all the characters.
    if (!password.isEmpty())
        detail.replace(settings.password, QStringLiteral("***"));
    // An answer code of 400 or more is shown in place of the detail; libcurl gives the last reply
    // code for FTP as well.
    result.message = httpCode >= 400 ? QStringLiteral("El servidor respondió con el código %1.").arg(httpCode)
                                     : detail;
    return result;
}
