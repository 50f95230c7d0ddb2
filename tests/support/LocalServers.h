/*
 * Both servers listen on a free loopback port and work through socket signals, so the creating
 * thread's event loop must run for anything to be answered. Incoming bytes are buffered until a
 * whole request or command line has arrived. The HTTP side records the request, calls the handler,
 * answers and closes. The FTP side keeps a session for each control connection and stores an
 * upload once it has both the STOR name and the end of the data connection. Tests read the results
 * from public members, which no lock guards.
 */
#pragma once

// Small servers on 127.0.0.1 for the tests that talk to the network: an HTTP
// server answering from a handler, and an FTP server that takes uploads into
// memory (passive mode only, no TLS). They run on the thread that creates
// them: the client must run on another thread or be asynchronous.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>

struct HttpRequest
{
    QByteArray method;
    QByteArray path;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

struct HttpResponse
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/plain";
};

class LocalHttpServer
{
public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;

    explicit LocalHttpServer(Handler handler) : m_handler(std::move(handler))
    {
        // Port 0 lets the system pick a free port, so tests running side by side don't collide;
        // port() tells which one it was.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // Several connections may be waiting when the signal comes, so the queue is emptied
            // each time.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    QByteArray base() const { return "http://127.0.0.1:" + QByteArray::number(port()); }
    // Every complete request in order of arrival, added before the handler runs, so the handler
    // can already count the current one.
    QList<HttpRequest> requests;

private:
    void serve(QTcpSocket *socket)
    {
        // Shared pointers, because serve() returns at once while the callback below goes on using
        // these until the connection is gone.
        auto buffer = std::make_shared<QByteArray>();
        auto continued = std::make_shared<bool>(false);
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, continued] {
            *buffer += socket->readAll();
            // The blank line ends the headers. Until it arrives nothing is parsed; the next
            // readyRead adds bytes and looks again from the start.
            const int end = int(buffer->indexOf("\r\n\r\n"));
            if (end < 0)
                return;
            HttpRequest request;
            // Splitting at \n leaves a \r on each line, which trimmed() removes. value() gives an
            // empty array for a missing part, so a short first line does no harm.
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            for (int i = 1; i < lines.size(); ++i) {
                const int colon = int(lines[i].indexOf(':'));
                // Skips lines with no colon or with nothing before it. A repeated header keeps its
                // last value, as insert() replaces.
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            // Without the header the length is 0, and the request is complete as soon as its
            // headers are.
            const int length = request.headers.value("content-length", "0").toInt();
            // The headers are parsed again on each read, so the flag keeps the interim answer from
            // going out twice. It must be sent before the length check: the client may hold back
            // the body until it sees it.
            if (request.headers.value("expect").toLower() == "100-continue" && !*continued) {
                socket->write("HTTP/1.1 100 Continue\r\n\r\n");
                *continued = true;
            }
            // The 4 is the blank line's \r\n\r\n. With `end` at 100 and a length of 20, the
            // request is whole at 124 bytes.
            if (buffer->size() < end + 4 + length)
                return;
            request.body = buffer->mid(end + 4, length);
            requests.append(request);
            const HttpResponse response = m_handler(request);
            QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\nContent-Type: "
                + response.contentType + "\r\nContent-Length: " + QByteArray::number(response.body.size())
                + "\r\nConnection: close\r\n\r\n" + response.body;
            socket->write(out);
            // Qt sends what is still waiting to be written before it closes, so the response is
            // not cut short.
            socket->disconnectFromHost();
            buffer->clear();
        });
    }
    QTcpServer m_server;
    Handler m_handler;
};

class LocalFtpServer
{
public:
    LocalFtpServer(QByteArray user, QByteArray password) : m_user(std::move(user)), m_password(std::move(password))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    // Full paths that CWD accepts and STOR can write under; a test may change the list.
    QStringList folders = {QStringLiteral("/"), QStringLiteral("/InfError")};
    QHash<QString, QByteArray> files;   // full path -> contents
    QList<QByteArray> commands;         // every command received (PASS's argument hidden)
    bool sawPassword = false;

private:
    // The state of one control connection. The callbacks share it, so it outlives serve().
    struct Session
    {
        QString cwd = QStringLiteral("/");
        bool loggedIn = false;
        QByteArray buffer;
        std::unique_ptr<QTcpServer> passive;
        QPointer<QTcpSocket> data;
        QByteArray received;
        bool dataClosed = false;
        // Full path of the upload under way; empty means there is none.
        QString storing;
    };

    static void reply(QTcpSocket *s, const QByteArray &line) { s->write(line + "\r\n"); }

    // Makes a full path without a trailing slash, to match the entries in `folders`. From
    // /InfError, a.txt gives /InfError/a.txt; from /, x/ gives /x; / itself stays. Dots such as ..
    // are not interpreted.
    QString resolve(const QString &cwd, const QString &arg) const
    {
        QString path = arg.startsWith(QLatin1Char('/')) ? arg : (cwd.endsWith(QLatin1Char('/')) ? cwd : cwd + QLatin1Char('/')) + arg;
        while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        return path;
    }

    // Called both on STOR and when the data connection closes, because a short upload may end
    // before its STOR is handled. Whichever comes second stores the file. Clearing `storing` makes
    // any further call do nothing, so 226 goes out once for each upload.
    void finishStore(QTcpSocket *control, Session *session)
    {
        if (session->storing.isEmpty() || !session->dataClosed)
            return;
        files.insert(session->storing, session->received);
        session->storing.clear();
        session->received.clear();
        reply(control, "226 Transfer complete");
    }

    void serve(QTcpSocket *control)
    {
        auto session = std::make_shared<Session>();
        QObject::connect(control, &QTcpSocket::disconnected, control, &QObject::deleteLater);
        reply(control, "220 ready");
        QObject::connect(control, &QTcpSocket::readyRead, control, [this, control, session] {
            session->buffer += control->readAll();
            int nl;
            // One read may bring several commands or part of one. Whole lines are handled in turn,
            // and a partial one waits in the buffer for the rest.
            while ((nl = int(session->buffer.indexOf("\r\n"))) >= 0) {
                const QByteArray line = session->buffer.left(nl);
                session->buffer.remove(0, nl + 2);
                const int space = int(line.indexOf(' '));
                const QByteArray verb = (space < 0 ? line : line.left(space)).toUpper();
                const QString arg = space < 0 ? QString() : QString::fromUtf8(line.mid(space + 1));
                // The log is readable by tests and may end up in their output, so the password is
                // replaced before the line is kept.
                commands.append(verb == "PASS" ? QByteArray("PASS ***") : line);
                if (verb == "USER") {
                    // A new USER ends the earlier login, so PASS must follow again.
                    session->loggedIn = false;
                    reply(control, arg.toUtf8() == m_user ? "331 password" : "530 no");
                } else if (verb == "PASS") {
                    sawPassword = true;
                    session->loggedIn = arg.toUtf8() == m_password;
                    reply(control, session->loggedIn ? "230 ok" : "530 Login incorrect");
                } else if (!session->loggedIn && verb != "QUIT") {
                    // Placed before the remaining commands so that they need a login, except QUIT.
                    // AUTH gets 502 here, which tells the client that there is no TLS to
                    // negotiate.
                    reply(control, verb == "AUTH" ? "502 not here" : "530 Please login");
                } else if (verb == "PWD") {
                    reply(control, "257 \"" + session->cwd.toUtf8() + "\"");
                } else if (verb == "CWD") {
                    const QString target = resolve(session->cwd, arg);
                    if (folders.contains(target)) {
                        session->cwd = target;
                        reply(control, "250 ok");
                    } else {
                        reply(control, "550 no such folder");
                    }
                } else if (verb == "TYPE") {
                    reply(control, "200 ok");
                } else if (verb == "EPSV" || verb == "PASV") {
                    // A new listener for each request. Replacing the old one destroys it, along
                    // with a data socket accepted from it, since Qt makes that socket its child.
                    session->passive = std::make_unique<QTcpServer>();
                    session->passive->listen(QHostAddress::LocalHost, 0);
                    const quint16 p = session->passive->serverPort();
                    QObject::connect(session->passive.get(), &QTcpServer::newConnection, control, [this, control, session] {
                        session->data = session->passive->nextPendingConnection();
                        session->dataClosed = false;
                        QTcpSocket *data = session->data;
                        QObject::connect(data, &QTcpSocket::readyRead, control,
                                         [session, data] { session->received += data->readAll(); });
                        QObject::connect(data, &QTcpSocket::disconnected, control, [this, control, session, data] {
                            // Collects the bytes still unread before the connection is marked
                            // closed, because finishStore() files `received` as it stands.
                            session->received += data->readAll();
                            session->dataClosed = true;
                            data->deleteLater();
                            finishStore(control, session.get());
                        });
                    });
                    // EPSV gives the port in decimal, PASV as high and low bytes: 50000 is sent as
                    // 195,80, since 195 * 256 + 80 = 50000.
                    if (verb == "EPSV")
                        reply(control, "229 Entering Extended Passive Mode (|||" + QByteArray::number(p) + "|)");
                    else
                        reply(control, "227 Entering Passive Mode (127,0,0,1," + QByteArray::number(p / 256) + ","
                                           + QByteArray::number(p % 256) + ")");
                } else if (verb == "STOR") {
                    if (!folders.contains(session->cwd)) {
                        reply(control, "550 no");
                        // Goes on to the next buffered command; a return here would leave it
                        // waiting for more input.
                        continue;
                    }
                    session->storing = resolve(session->cwd, arg);
                    // The 150 must go out before finishStore(), which may send the closing 226 at
                    // once.
                    reply(control, "150 go ahead");
                    finishStore(control, session.get());
                } else if (verb == "QUIT") {
                    reply(control, "221 bye");
                    control->disconnectFromHost();
                } else {
                    reply(control, "502 not implemented");
                }
            }
        });
    }

    QByteArray m_user;
    QByteArray m_password;
    QTcpServer m_server;
};
