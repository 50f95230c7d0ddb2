/*
 * Asks a server for the newest version and turns the outcome into a VersionReply. versionFileUrl
 * builds an address that can be given to start; start sends the request, and the bytes gather in
 * m_body until the reply finishes and parseVersionReply judges them. A refused redirect, too long
 * a body, the deadline, abort and the normal end lead to done, which releases the request and
 * emits finished. m_reply marks the pending request: it is null when idle, and the handlers check
 * it before they act.
 */
#include "updates/VersionCheck.h"

#include "storage/Settings.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

QList<int> parseVersion(const QString &text)
{
    // Five digits at most keep each number well inside an int. The pattern is compiled once, on
    // the first call.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})$"));
    const auto m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    QList<int> parts;
    for (int i = 1; i <= 4; ++i)
        parts << m.captured(i).toInt();
    return parts;
}

int compareVersions(const QList<int> &a, const QList<int> &b)
{
    for (int i = 0; i < 4; ++i) {
        // value() gives 0 past the end of a list, so a short or empty one compares as if filled
        // with zeros instead of failing.
        const int x = a.value(i), y = b.value(i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

VersionReply parseVersionReply(const QByteArray &body)
{
    VersionReply r;
    // Checked on the raw bytes, before they are decoded, so that binary data gets its own reason.
    if (body.contains('\0')) {
        r.why = QStringLiteral("La respuesta no es un texto.");
        return r;
    }
    QString text = QString::fromUtf8(body);
    // trimmed() does not remove a byte order mark, which would keep the first line from matching
    // the version pattern.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Version, LF, address, LF splits into three parts, the last one empty; dropping it leaves
    // two. With one more LF there are four parts, three are left and the reply is refused. An
    // empty body is a single empty part, which stays and is refused below.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast(); // the break after the last line
    if (lines.size() != 2) {
        r.why = QStringLiteral("La respuesta no tiene dos líneas.");
        return r;
    }
    const QString newest = lines[0].trimmed();
    const QString address = lines[1].trimmed();
    if (parseVersion(newest).isEmpty()) {
        r.why = QStringLiteral("La versión recibida no es válida.");
        return r;
    }
    // A mailto address is refused whatever isSafeWebAddress says of it, because the update must be
    // a web page.
    if (!isSafeWebAddress(address) || address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
        r.why = QStringLiteral("La dirección de actualización recibida no es válida.");
        return r;
    }
    // Set only after both lines have passed, so a refused reply carries its reason and no version
    // or address.
    r.ok = true;
    r.newest = newest;
    r.address = address;
    return r;
}

QUrl versionFileUrl(const QString &base, const QString &programFile, const QString &shortVersion,
                    const QString &edition)
{
    QString root = base.trimmed();
    // The path is appended to the text of the base below, so a query or a fragment there would
    // swallow it. These are refused, as are a user name or password in the address.
    const QUrl baseUrl(root, QUrl::StrictMode);
    const QString scheme = baseUrl.scheme().toLower();
    if (!baseUrl.isValid() || baseUrl.isRelative() || baseUrl.host().isEmpty()
        || !(scheme == QLatin1String("http") || scheme == QLatin1String("https")) || baseUrl.hasQuery()
        || baseUrl.hasFragment() || !baseUrl.userInfo().isEmpty())
        return {};
    // The folders are dropped first. With the program file "dir/Prog.EXE", the short version "12"
    // and the edition "b", the name becomes "Prog12b" and the file asked for is "Prog12b.txt".
    QString name = QFileInfo(programFile).fileName();
    const int exe = int(name.indexOf(QLatin1String(".exe"), 0, Qt::CaseInsensitive));
    if (exe >= 0)
        name.replace(exe, 4, shortVersion);
    else
        name += shortVersion;
    name += edition;
    // Without this a base ending in a slash would give a double slash before "versiones".
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    QUrl url(root + QStringLiteral("/versiones/"));
    // The name goes in through setPath, not through the parsed text, so that a "?" or "#" in it is
    // encoded as part of the path.
    url.setPath(url.path() + name + QStringLiteral(".txt"));
    return url;
}

namespace {

// Qt's network texts are English: the reason in Spanish, by its code.
QString networkErrorText(QNetworkReply::NetworkError error, const QString &host)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("El servidor %1 rechazó la conexión.").arg(host);
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("El servidor %1 cerró la conexión antes de responder.").arg(host);
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("No se encuentra el servidor %1.").arg(host);
    case QNetworkReply::TimeoutError:
    // A transfer timeout can be reported as a cancelled operation. The class's own aborts don't
    // come this way, as done disconnects the reply before aborting it.
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("El servidor %1 no ha respondido a tiempo.").arg(host);
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("No se ha podido establecer una conexión segura con %1.").arg(host);
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return QStringLiteral("La red no está disponible.");
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("El servidor %1 redirige demasiadas veces.").arg(host);
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("El servidor %1 redirige a una dirección no segura.").arg(host);
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return QStringLiteral("El proxy no permite la conexión.");
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
        // Also a compressed reply that does not decompress.
        return QStringLiteral("La respuesta del servidor %1 no es válida.").arg(host);
    default:
        return QStringLiteral("Error de red al consultar %1 (código %2).").arg(host).arg(int(error));
    }
}

// Ports are compared after filling in the scheme's default, so an https address without a port
// equals the same one with 443.
bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(a.scheme().toLower() == QLatin1String("https") ? 443 : 80)
               == b.port(b.scheme().toLower() == QLatin1String("https") ? 443 : 80);
}

} // namespace

VersionCheck::VersionCheck(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    // Each redirect is checked (same scheme, host and port) before it is followed.
    m_network->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    m_network->setProxy(QNetworkProxy::NoProxy);
    // Bounds the whole exchange. The request's own transfer timeout starts again whenever data
    // moves, so a slow trickle could outlast it.
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] {
        if (!m_reply)
            return;
        VersionReply r;
        // The seconds are rounded up: a limit of 1500 ms is told as 2 s, and one of 200 ms as 1 s,
        // not 0.
        r.why = QStringLiteral("El servidor %1 no ha respondido a tiempo (%2 s).")
                    .arg(m_reply->url().host())
                    .arg((m_timeoutMs + 999) / 1000);
        done(r);
    });
}

VersionCheck::~VersionCheck()
{
    // Disconnected before the abort, which emits finished at once and would otherwise run a
    // handler on a half destroyed object. Nothing is announced here.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

bool VersionCheck::start(const QUrl &address)
{
    if (m_reply)
        return false;
    m_body.clear();
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty()
        || !(scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
        // No request exists on this path, so isRunning stays false until the queued answer
        // arrives.
        VersionReply r;
        r.why = QStringLiteral("La dirección del servidor de actualizaciones no está configurada o no es válida.");
        // Answered from the event loop, like a network reply.
        QMetaObject::invokeMethod(this, [this, r] { emit finished(r); }, Qt::QueuedConnection);
        return true;
    }
    QNetworkRequest request(address);
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("VLK Talvera/%1").arg(getFileVersionText()));
    request.setTransferTimeout(m_timeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setMaximumRedirectsAllowed(5);
    m_reply = m_network->get(request);
    m_deadline->start(m_timeoutMs);
    // Under the user verified policy the redirect waits for redirectAllowed. Each target is
    // compared with the address first asked, so a chain of redirects can't drift to another
    // server.
    connect(m_reply, &QNetworkReply::redirected, this, [this, address](const QUrl &target) {
        if (!m_reply)
            return;
        if (sameOrigin(address, target)) {
            emit m_reply->redirectAllowed();
            return;
        }
        VersionReply r;
        // The target is shown without its user information and query, which may hold private data.
        r.why = QStringLiteral("El servidor %1 redirige a otra dirección (%2); no se sigue.")
                    .arg(address.host(), target.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
        done(r);
    });
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        if (!m_reply)
            return;
        // Reads at most one byte beyond the limit, 4097 in all. That byte is enough to tell a body
        // that is too long from one of exactly 4096, and the rest is never gathered.
        m_body += m_reply->read(kMaxReplyBytes + 1 - m_body.size());
        if (m_body.size() > kMaxReplyBytes) {
            VersionReply r;
            r.why = QStringLiteral("La respuesta es demasiado larga.");
            done(r);
        }
    });
    connect(m_reply, &QNetworkReply::finished, this, [this] {
        if (!m_reply)
            return;
        VersionReply r;
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (m_reply->error() != QNetworkReply::NoError) {
            // An HTTP error also sets the reply's error, so the status is told first. Without a
            // response the status is 0 and the network error gives the reason.
            r.why = status >= 400 ? QStringLiteral("El servidor respondió con el código %1.").arg(status)
                                  : networkErrorText(m_reply->error(), m_reply->url().host());
        } else {
            // Takes what is still buffered when the reply ends, under the same limit as in
            // readyRead.
            if (m_body.size() <= kMaxReplyBytes)
                m_body += m_reply->read(kMaxReplyBytes + 1 - m_body.size());
            if (m_body.size() > kMaxReplyBytes)
                r.why = QStringLiteral("La respuesta es demasiado larga.");
            else if (status >= 300 && status < 400)
                r.why = QStringLiteral("El servidor respondió con una redirección (código %1) que no se sigue.").arg(status);
            else if (status != 200)
                r.why = QStringLiteral("El servidor respondió con el código %1.").arg(status);
            else
                r = parseVersionReply(m_body);
        }
        done(r);
    });
    return true;
}

void VersionCheck::abort()
{
    // Without a pending request nothing is emitted; otherwise the cancellation is announced
    // through finished like any other outcome.
    if (!m_reply)
        return;
    VersionReply r;
    r.why = QStringLiteral("Comprobación cancelada.");
    done(r);
}

void VersionCheck::done(const VersionReply &reply)
{
    m_deadline->stop();
    if (QNetworkReply *pending = m_reply) {
        // Cleared before the abort and before finished is emitted, so that a slot of finished may
        // call start again at once.
        m_reply = nullptr;
        pending->disconnect(this);
        pending->abort();
        // Deletion is deferred because done may be running inside one of this reply's own signals.
        pending->deleteLater();
    }
    emit finished(reply);
}
