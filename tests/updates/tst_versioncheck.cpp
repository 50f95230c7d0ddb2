// The version check without a window: version texts, the reply's shape, the
// address asked, and requests to a local server (a good reply, a malformed
// one, a server error, nobody listening, a reply too long).

#include "LocalServers.h"
#include "TestSupport.h"
#include "updates/VersionCheck.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

namespace {

// An HTTP server on 127.0.0.1 answering each path with raw bytes written as
// they stand (a redirect's Location included), or trickling a reply one byte
// at a time.
class RawHttpServer
{
public:
    // Port 0 lets the system pick a free port, so it is known only once listen() has run; base()
    // and port() read it back from the server.
    RawHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One newConnection signal can stand for several waiting sockets, so the queue is
            // emptied each time.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }
    // Carries no trailing slash, so callers append a path that starts with one.
    QByteArray base() const { return "http://127.0.0.1:" + QByteArray::number(m_server.serverPort()); }
    quint16 port() const { return m_server.serverPort(); }

    QHash<QByteArray, QByteArray> replies; // path -> the whole answer
    // When not empty it takes precedence over `replies`, whatever path was asked.
    QByteArray trickle;                    // when set: this answer, one byte every `trickleMs`
    int trickleMs = 100;
    QList<QByteArray> paths;               // every path asked
    // Counted per server, not per connection: a second connection would carry on from the byte
    // where the first stopped.
    int trickled = 0;                      // bytes of the trickle sent so far

private:
    // Gathers a request up to the blank line that ends its headers, records its path, then answers
    // from `trickle` or `replies`. A request body is not looked at.
    void serve(QTcpSocket *socket)
    {
        // The request may arrive in several pieces, and each readyRead must add to the same
        // buffer. The lambda's copy of the pointer keeps it alive as long as the connection
        // stands.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            // The request line "GET /a HTTP/1.1" splits into three parts and part 1 is the path.
            // value() gives an empty path for a line without spaces, where an index would assert.
            const QByteArray path = buffer->left(buffer->indexOf("\r\n")).split(' ').value(1);
            buffer->clear();
            paths << path;
            if (!trickle.isEmpty()) {
                // As a child of the socket the timer goes away with it, so a client that hangs up
                // midway ends the trickle.
                auto *timer = new QTimer(socket);
                QObject::connect(timer, &QTimer::timeout, socket, [this, socket, timer] {
                    // Only the timer stops here; the connection stays open, and the client knows
                    // the end from Content-Length.
                    if (trickled >= trickle.size()) {
                        timer->stop();
                        return;
                    }
                    socket->write(trickle.mid(trickled++, 1));
                });
                timer->start(trickleMs);
                return;
            }
            socket->write(replies.value(path, "HTTP/1.1 404 X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
            // Closes only after the bytes already written have gone out, so the answer is not cut
            // short.
            socket->disconnectFromHost();
        });
    }
    QTcpServer m_server;
};

// Content-Length is taken from the body itself, so the client can tell a whole reply from a
// truncated one.
QByteArray okAnswer(const QByteArray &body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

// The location is neither resolved nor encoded, so a test can send a relative one as it is.
QByteArray redirectTo(const QByteArray &location)
{
    return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

// Runs one request and blocks, with the event loop turning, until `finished` arrives. A refused
// start or an expired wait gives a failed reply whose reason is "<no answer>", which no test here
// expects, so it can't pass for a real refusal.
VersionReply ask(VersionCheck &check, const QUrl &url, int waitMs = 20000)
{
    QSignalSpy spy(&check, &VersionCheck::finished);
    if (!check.start(url) || !spy.wait(waitMs))
        return VersionReply{false, {}, {}, QStringLiteral("<no answer>")};
    return spy.first().first().value<VersionReply>();
}

} // namespace

// Qt Test calls each slot ending in _data first, then runs its namesake once per row.
class TestVersionCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versions_data();
    void versions();
    void replies_data();
    void replies();
    void addresses_data();
    void addresses();
    void requests();
    void slowReplyHasOneLimit();
    void redirects_data();
    void redirects();
};

void TestVersionCheck::versions_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order"); // -2: a is not a version
    // Compared as text, "10" would come before "9"; the expected -1 holds only if the parts are
    // compared as numbers.
    QTest::newRow("one digit against two") << QStringLiteral("1.0.0.9") << QStringLiteral("1.0.0.10") << -1;
    QTest::newRow("equal") << QStringLiteral("5.1.0.0") << QStringLiteral("5.1.0.0") << 0;
    QTest::newRow("hundreds compare as numbers") << QStringLiteral("1.2.100.0") << QStringLiteral("1.2.99.0") << 1;
    QTest::newRow("major wins") << QStringLiteral("2.0.0.0") << QStringLiteral("1.99.99.99") << 1;
    QTest::newRow("spaces around") << QStringLiteral(" 1.2.10.3 ") << QStringLiteral("1.2.10.3") << 0;
    QTest::newRow("three numbers") << QStringLiteral("1.2.3") << QStringLiteral("1.2.3.0") << -2;
    QTest::newRow("letters") << QStringLiteral("1.2.x.3") << QStringLiteral("1.2.3.0") << -2;
    QTest::newRow("negative") << QStringLiteral("1.-2.3.4") << QStringLiteral("1.2.3.0") << -2;
    // 4000000000 does not fit in a 32-bit int (at most 2147483647), so it must be rejected rather
    // than wrapped.
    QTest::newRow("too big") << QStringLiteral("1.2.3.4000000000") << QStringLiteral("1.2.3.0") << -2;
    QTest::newRow("empty") << QString() << QStringLiteral("1.2.3.0") << -2;
}

// An empty list is how parseVersion says "not a version"; a valid text gives exactly four numbers.
// The comparison is made both ways round, so the result must be exactly -1, 0 or 1 and change sign
// when the operands are swapped.
void TestVersionCheck::versions()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    const QList<int> va = parseVersion(a);
    if (order == -2) {
        QVERIFY(va.isEmpty());
        return;
    }
    QCOMPARE(va.size(), 4);
    QCOMPARE(compareVersions(va, parseVersion(b)), order);
    QCOMPARE(compareVersions(parseVersion(b), va), -order);
}

void TestVersionCheck::replies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("newest");
    QTest::addColumn<QString>("address");
    QTest::newRow("CR LF and a final break") << QByteArray("1.0.0.10\r\nhttps://example.org/u\r\n") << true
                                             << QStringLiteral("1.0.0.10") << QStringLiteral("https://example.org/u");
    QTest::newRow("LF, no final break") << QByteArray("5.2.0.1\nhttp://example.org/a?b=c") << true
                                        << QStringLiteral("5.2.0.1") << QStringLiteral("http://example.org/a?b=c");
    // The literal is split after the mark because a hex escape takes every hex digit that follows:
    // "\xbf5" would be read as one escape.
    QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf" "5.2.0.1\r\nhttps://example.org/") << true
                                     << QStringLiteral("5.2.0.1") << QStringLiteral("https://example.org/");
    // One break after the address is accepted, as in the first row; a second makes a third line,
    // and the whole reply is refused.
    QTest::newRow("a third, empty line") << QByteArray("1.0.0.10\r\nhttps://example.org/u\r\n\r\n") << false
                                         << QString() << QString();
    QTest::newRow("one line") << QByteArray("1.0.0.10\r\n") << false << QString() << QString();
    QTest::newRow("empty") << QByteArray() << false << QString() << QString();
    QTest::newRow("an HTML page") << QByteArray("<html>\n<body>no</body>\n</html>") << false << QString() << QString();
    QTest::newRow("not a version") << QByteArray("nueva\r\nhttps://example.org/u") << false << QString() << QString();
    // From here on the version is valid and the address alone causes the refusal: it must be a
    // full http or https one.
    QTest::newRow("a program, not a page") << QByteArray("9.9.9.9\r\nfile:///bin/sh") << false << QString()
                                           << QString();
    QTest::newRow("script") << QByteArray("9.9.9.9\r\njavascript:alert(1)") << false << QString() << QString();
    QTest::newRow("mail") << QByteArray("9.9.9.9\r\nmailto:a@example.org") << false << QString() << QString();
    QTest::newRow("relative") << QByteArray("9.9.9.9\r\n/descargas/nueva") << false << QString() << QString();
    // The explicit length of 29 (9 for the first line, 10 + 1 + 9 for the second) keeps the zero
    // byte and what follows; without it the array would end at the zero.
    QTest::newRow("binary") << QByteArray("9.9.9.9\r\nhttps://ex\0ample.org", 29) << false << QString() << QString();
}

// A refused reply must hand over neither version nor address, even if one of them was well formed,
// and a reason is present exactly when the reply is refused.
void TestVersionCheck::replies()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(QString, newest);
    QFETCH(QString, address);
    const VersionReply r = parseVersionReply(body);
    QCOMPARE(r.ok, ok);
    QCOMPARE(r.newest, newest);
    QCOMPARE(r.address, address);
    QCOMPARE(r.why.isEmpty(), ok);
}

// The file name is the program's own name without folder or .exe, then the digits, then .txt. An
// empty `url` column means the base is refused.
void TestVersionCheck::addresses_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("url");
    QTest::newRow("program without extension") << QStringLiteral("https://upd.example") << QStringLiteral("/opt/talvera/talvera")
                                                << QStringLiteral("https://upd.example/versiones/talvera51.txt");
    // The slash at the end of the base must not be doubled, and the base's own path is kept.
    QTest::newRow("trailing slash and a path") << QStringLiteral("http://upd.example/vlk/") << QStringLiteral("talvera")
                                                << QStringLiteral("http://upd.example/vlk/versiones/talvera51.txt");
    // Only the extension is matched without regard to case; the name keeps its capital.
    QTest::newRow(".exe in any case") << QStringLiteral("https://upd.example") << QStringLiteral("Talvera.EXE")
                                      << QStringLiteral("https://upd.example/versiones/Talvera51.txt");
    QTest::newRow("ftp refused") << QStringLiteral("ftp://upd.example") << QStringLiteral("talvera") << QString();
    QTest::newRow("file refused") << QStringLiteral("file:///etc") << QStringLiteral("talvera") << QString();
    QTest::newRow("no host") << QStringLiteral("https://") << QStringLiteral("talvera") << QString();
    QTest::newRow("relative") << QStringLiteral("upd.example") << QStringLiteral("talvera") << QString();
    QTest::newRow("empty") << QString() << QStringLiteral("talvera") << QString();
}

void TestVersionCheck::addresses()
{
    QFETCH(QString, base);
    QFETCH(QString, program);
    QFETCH(QString, url);
    // An empty QUrl turns into an empty string, so the refused rows need no branch of their own.
    QCOMPARE(versionFileUrl(base, program, QStringLiteral("51")).toString(), url);
}

// One check and one server serve all the steps in turn. The server's handler reads `body` and
// `status` by reference at each request, so a step sets them before it asks.
void TestVersionCheck::requests()
{
    QByteArray body;
    int status = 200;
    LocalHttpServer server([&](const HttpRequest &) { return HttpResponse{status, body}; });
    VersionCheck check;
    QSignalSpy spy(&check, &VersionCheck::finished);
    const QUrl address = versionFileUrl(QString::fromLatin1(server.base()), QStringLiteral("talvera"), QStringLiteral("51"));
    const auto ask = [&](const QUrl &url) {
        // The spy outlives each step; without clearing it, first() would return the reply of an
        // earlier one.
        spy.clear();
        if (!check.start(url))
            return VersionReply();
        // wait() counts only signals emitted while it waits, so `finished` has to come after
        // start() has returned, even when nothing needs fetching.
        if (!spy.wait(20000))
            return VersionReply();
        return spy.first().first().value<VersionReply>();
    };

    body = "5.2.0.0\r\nhttps://example.org/descargar\r\n";
    VersionReply r = ask(address);
    QVERIFY2(r.ok, qPrintable(r.why));
    QCOMPARE(r.newest, QStringLiteral("5.2.0.0"));
    QCOMPARE(server.requests.last().path, QByteArray("/versiones/talvera51.txt"));
    QCOMPARE(server.requests.last().headers.value("accept"), QByteArray("text/html, */*"));

    // A second request while one waits is not started.
    body = "x";
    QVERIFY(check.start(address));
    QVERIFY(!check.start(address));
    // The accepted request has to end before the next step, or that step's start() would be
    // refused too.
    QVERIFY(spy.wait(20000));

    // Malformed: ignored, with a reason.
    body = "5.2.0.0\r\nhttps://example.org/descargar\r\n\r\n";
    r = ask(address);
    QVERIFY(!r.ok);
    QVERIFY(!r.why.isEmpty());

    // A well-formed reply is taken up to 4096 bytes and refused past them,
    // for its length alone.
    const QByteArray head = "5.2.0.0\r\nhttps://example.org/descargar?v=";
    // `head` has 41 bytes, so 4053 letters and the final break make exactly 4096.
    body = head + QByteArray(4096 - head.size() - 2, 'a') + "\r\n";
    r = ask(address);
    QVERIFY2(r.ok, qPrintable(r.why));
    QCOMPARE(r.address.size(), 4096 - 9 - 2);
    // One letter more, 4097 bytes, with the shape still valid.
    body = head + QByteArray(4097 - head.size() - 2, 'a') + "\r\n";
    r = ask(address);
    QVERIFY(!r.ok);
    QCOMPARE(r.why, QStringLiteral("La respuesta es demasiado larga."));
    // Much longer, in one go.
    body = head + QByteArray(100000, 'a') + "\r\n";
    r = ask(address);
    QVERIFY(!r.ok);
    QCOMPARE(r.why, QStringLiteral("La respuesta es demasiado larga."));

    // A server error.
    status = 500;
    // The body is a good reply, so only the status can cause the refusal, and the reason must name
    // it.
    body = "5.2.0.0\r\nhttps://example.org/descargar\r\n";
    r = ask(address);
    QVERIFY(!r.ok);
    QVERIFY2(r.why.contains(QStringLiteral("500")), qPrintable(r.why));

    // Nobody listening.
    QTcpServer probe;
    // Listening briefly and closing yields a port number the system had free, where a connection
    // finds no listener.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 closed = probe.serverPort();
    probe.close();
    r = ask(versionFileUrl(QStringLiteral("http://127.0.0.1:%1").arg(closed), QStringLiteral("talvera"),
                           QStringLiteral("51")));
    QVERIFY(!r.ok);
    QVERIFY(!r.why.isEmpty());

    // No address configured: the same quiet answer.
    r = ask(QUrl());
    QVERIFY(!r.ok);
    QVERIFY(!r.why.isEmpty());
}

// A reply that trickles in (a byte every 100 ms, 200 bytes: 20 s in all)
// keeps resetting a per-transfer limit; the limit holds for the whole exchange.
void TestVersionCheck::slowReplyHasOneLimit()
{
    RawHttpServer server;
    const QByteArray body = "5.2.0.0\r\nhttps://example.org/" + QByteArray(150, 'a');
    // The body has 179 bytes and the headers 40. At 700 ms some seven bytes have been sent, not
    // even the whole status line.
    server.trickle = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    VersionCheck check;
    QCOMPARE(check.timeout(), 15000);
    check.setTimeout(700);
    // The 10 s wait lies between the 700 ms limit and the full length of the trickle, so a limit
    // that didn't hold would show up as "<no answer>".
    const VersionReply r = ask(check, QUrl(QString::fromLatin1(server.base() + "/versiones/talvera51.txt")), 10000);
    QVERIFY(!r.ok);
    // The 700 ms are told as 1 s; plain integer division would say 0 s.
    QCOMPARE(r.why, QStringLiteral("El servidor 127.0.0.1 no ha respondido a tiempo (1 s)."));
    QVERIFY(!check.isRunning());
    QVERIFY2(server.trickled < server.trickle.size(), "the whole slow reply was waited for");
}

void TestVersionCheck::redirects_data()
{
    QTest::addColumn<QByteArray>("location"); // "%port" stands for the server's port
    QTest::addColumn<bool>("followed");
    QTest::newRow("same server, other path") << QByteArray("/versiones/otro.txt") << true;
    QTest::newRow("same server, absolute") << QByteArray("http://127.0.0.1:%port/versiones/otro.txt") << true;
    // Normally the same machine and the same port, yet refused: the host is compared as written,
    // not by where it leads.
    QTest::newRow("other host") << QByteArray("http://localhost:%port/versiones/otro.txt") << false;
    QTest::newRow("other port") << QByteArray("http://127.0.0.1:1/versiones/otro.txt") << false;
    QTest::newRow("other scheme") << QByteArray("https://127.0.0.1:%port/versiones/otro.txt") << false;
    QTest::newRow("far away") << QByteArray("http://example.org/versiones/otro.txt") << false;
}

void TestVersionCheck::redirects()
{
    QFETCH(QByteArray, location);
    QFETCH(bool, followed);
    RawHttpServer server;
    // The port exists only once the server is listening, so the row's placeholder is filled in
    // here, before the redirect is built.
    location.replace("%port", QByteArray::number(server.port()));
    server.replies.insert("/versiones/talvera51.txt", redirectTo(location));
    // The target holds a good reply in the refused rows as well, so a redirect followed by mistake
    // to this server would be noticed.
    server.replies.insert("/versiones/otro.txt", okAnswer("5.2.0.0\r\nhttps://example.org/descargar\r\n"));
    VersionCheck check;
    const VersionReply r = ask(check, QUrl(QString::fromLatin1(server.base() + "/versiones/talvera51.txt")));
    if (followed) {
        QVERIFY2(r.ok, qPrintable(r.why));
        QCOMPARE(r.newest, QStringLiteral("5.2.0.0"));
        // Exactly two requests, in this order: the redirect was followed once and nothing was
        // asked twice.
        QCOMPARE(server.paths, (QList<QByteArray>{"/versiones/talvera51.txt", "/versiones/otro.txt"}));
        return;
    }
    QVERIFY(!r.ok);
    // Only the start and end of the message are fixed; the address between them changes with the
    // row.
    QVERIFY2(r.why.startsWith(QStringLiteral("El servidor 127.0.0.1 redirige a otra dirección (")), qPrintable(r.why));
    QVERIFY2(r.why.endsWith(QStringLiteral("); no se sigue.")), qPrintable(r.why));
    // The refusal comes before the target is contacted: this server saw the first request alone.
    QCOMPARE(server.paths, QList<QByteArray>{"/versiones/talvera51.txt"});
}

// Gives the tests an event loop, which sockets, timers and spies need, without requiring a
// display.
QTEST_GUILESS_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
