/*
 * Checks that one program per user and location stays the first instance, and that later starts
 * hand it their account path over a local socket. The headless tests create SingleInstance objects
 * in this process and send them raw messages built by Frame and sent by Exchange. The later tests
 * start real instance_peer processes through Peer and follow the lines they print. Fresh runtime
 * and temporary folders are made before each test, and both the objects and the peers find their
 * lock and socket through the environment set there. A peer must have printed FIRST before the
 * next one starts, except where the race itself is tested.
 */
#include "app/SingleInstance.h"
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The build folder is compiled in, so the helper is found whatever folder the test is run from.
QString peerProgram()
{
    return QStringLiteral(TALVERA_BINARY_DIR "/tests/instance_peer");
}

// One message as a later start sends it; `declared` overrides the length field.
QByteArray Frame(const QByteArray &body, qint64 declared = -1)
{
    // A message is four bytes of magic, the body length as four big-endian bytes, then the body.
    // "/x.qzf" gives TLV1, 00 00 00 06 and six bytes, 14 in all.
    QByteArray frame("TLV1");
    frame.resize(8);
    // A negative `declared` means the true length. The parameter is 64 bits wide so that
    // 0xffffffff can be passed as a length without turning into -1.
    qToBigEndian<quint32>(quint32(declared < 0 ? body.size() : declared), frame.data() + 4);
    return frame + body;
}

// Sends raw bytes to a server and waits until the server has closed the
// connection; returns what it answered (empty when it just dropped us).
QByteArray Exchange(const QString &socketPath, const QByteArray &raw, bool *connected = nullptr)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    // This blocking wait works even when the server lives in this same thread, because the system
    // queues the connection before the server accepts it.
    const bool up = socket.waitForConnected(2000);
    if (connected)
        *connected = up;
    // "Could not connect" and "dropped without an answer" both return an empty array. `connected`
    // is what tells them apart.
    if (!up)
        return QByteArray();
    socket.write(raw);
    QByteArray reply;
    // qWaitFor runs the event loop, which a server in this thread needs to read and answer; a
    // blocking wait would starve it. Running out of time is not reported here, so the caller sees
    // it only through the reply.
    [[maybe_unused]] const bool closed = QTest::qWaitFor([&] {
        if (socket.bytesAvailable() > 0)
            reply += socket.readAll();
        return socket.state() == QLocalSocket::UnconnectedState;
    }, 15000);
    // Bytes that came with the disconnection stay readable afterwards, so a last read is needed to
    // avoid losing a one-byte answer.
    if (socket.bytesAvailable() > 0)
        reply += socket.readAll();
    return reply;
}

// A started instance_peer process and the lines it printed.
class Peer
{
public:
    // Returns without waiting for the process to start. A program that fails to start shows up
    // later, when waitFor finds it not running and returns -1. The peer's error output goes to the
    // test's own log and is not mixed into `lines`.
    explicit Peer(const QProcessEnvironment &env, const QStringList &args = {}, const QString &folder = {},
                  const QString &program = peerProgram())
    {
        process.setProcessEnvironment(env);
        process.setReadChannel(QProcess::StandardOutput);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (!folder.isEmpty())
            process.setWorkingDirectory(folder);
        process.start(program, args);
    }
    ~Peer()
    {
        // A peer still running gets its input closed and five seconds to end by itself, then is
        // killed. The wait after kill() lets QProcess see the end before it is destroyed.
        if (process.state() != QProcess::NotRunning) {
            process.closeWriteChannel();
            if (!process.waitForFinished(5000)) {
                process.kill();
                process.waitForFinished(2000);
            }
        }
    }

    // Moves finished lines from `partial` to `lines` and keeps the rest for the next call:
    // "FIRST\nSOCK" adds "FIRST" and leaves "SOCK". Decoding whole lines also keeps a multi-byte
    // UTF-8 character from being split between two reads.
    void collect()
    {
        partial += process.readAllStandardOutput();
        qsizetype end;
        while ((end = partial.indexOf('\n')) >= 0) {
            lines << QString::fromUtf8(partial.left(end));
            partial.remove(0, end + 1);
        }
    }

    // Index of the first line from `from` on that starts with `prefix`, waiting
    // for it as long as the process runs (at most `ms`); -1 when it never came.
    int waitFor(const QString &prefix, int from = 0, int ms = 15000)
    {
        const QDeadlineTimer deadline(ms);
        for (;;) {
            collect();
            for (int i = from; i < lines.size(); ++i)
                if (lines[i].startsWith(prefix))
                    return i;
            // The peer may have printed its last lines between the search above and its end, so
            // the pipe is read and searched once more before giving up.
            if (deadline.hasExpired() || process.state() == QProcess::NotRunning) {
                process.waitForReadyRead(0);
                collect();
                for (int i = from; i < lines.size(); ++i)
                    if (lines[i].startsWith(prefix))
                        return i;
                return -1;
            }
            // Waiting in short slices lets the loop notice the deadline or the end of the process
            // even when nothing more is printed.
            process.waitForReadyRead(50);
        }
    }

    // Ended by itself with exit code 0.
    bool endsCleanly(int ms = 15000)
    {
        const bool done = process.waitForFinished(ms);
        collect();
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        // The output has already been collected, and callers may compare `lines` right away.
        return done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // Can be asked repeatedly, since lines are kept once read. Drops the seven characters of
    // "SOCKET " and returns an empty text if the line never came.
    QString socketPath()
    {
        const int at = waitFor(QStringLiteral("SOCKET "));
        return at < 0 ? QString() : lines[at].mid(7);
    }

    void send(const QByteArray &command)
    {
        // No event loop may run after this, so the write is flushed here; otherwise the command
        // could stay in QProcess's buffer.
        process.write(command + '\n');
        process.waitForBytesWritten(2000);
    }

    QProcess process;
    // Lines are appended and never removed here, so an index returned by waitFor stays valid for
    // later searches.
    QStringList lines;
    QByteArray partial;
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void instanceKey();
    void runtimeFolder();
    void argumentCheck_data();
    void argumentCheck();
    void acceptArgumentShowsRefusal();
    void serverAnswers_data();
    void serverAnswers();
    void serverRefusesOtherUser();
    void releaseRemovesRecord();
    void staleLockWithOurOwnNumber();
    void lockHolderNeverAnswers();

    void handOverPath();
    void handOverRelativePath();
    void secondStartWithoutArgument();
    void copyInAnotherFolderRunsApart();
    void recoversAfterKill();
    void releaseLetsNextStartBeFirst();
    void hostileClients();
    void simultaneousStarts();

private:
    QProcessEnvironment peerEnvironment() const;

    // Held by pointer so that init() can make new folders for each test; resetting the pointer
    // deletes the folder with all it holds.
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<QTemporaryDir> m_tmp;
    // A null array records that the variable was not set at all, which differs from one set to an
    // empty text.
    QByteArray m_savedRuntime;
    QByteArray m_savedTmp;
};

void TestSingleInstance::init()
{
    // The old values are read before anything is changed, and cleanup() puts them back. Qt Test
    // calls both functions around each data row too, so rows share no files.
    m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    m_savedTmp = qgetenv("TMPDIR");
    m_runtime = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/rt-XXXXXX"));
    m_tmp = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tmp-XXXXXX"));
    QVERIFY(m_runtime->isValid() && m_tmp->isValid());
    // A runtime folder open to others is passed over by RuntimeFolder, so without mode 0700 the
    // tests would end up in another folder than the one they name.
    QVERIFY(QFile::setPermissions(m_runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
}

// Runs after failed tests as well, so a changed environment does not leak into the next one. Unset
// variables are removed again instead of being set to empty.
void TestSingleInstance::cleanup()
{
    if (m_savedRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
    if (m_savedTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_savedTmp);
    m_runtime.reset();
    m_tmp.reset();
}

QProcessEnvironment TestSingleInstance::peerEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // TMPDIR is given to the peers here, whereas init() leaves it unchanged in this process;
    // runtimeFolder sets it itself where it needs it.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
    env.insert(QStringLiteral("TMPDIR"), m_tmp->path());
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Passes the peers one second, well below the 15 seconds that hostileClients allows for silent
    // connections to be dropped.
    env.insert(QStringLiteral("INSTANCE_PEER_CLIENT_TIMEOUT_MS"), QStringLiteral("1000"));
    return env;
}

// ---- Headless parts -----------------------------------------------------------

void TestSingleInstance::instanceKey()
{
    const QString program = m_tmp->filePath(QStringLiteral("talvera"));
    writeAll(program, "x");
    const QString link = m_tmp->filePath(QStringLiteral("enlace"));
    QVERIFY(QFile::link(program, link));
    const QString other = m_tmp->filePath(QStringLiteral("otra/talvera"));
    QVERIFY(QDir().mkpath(QFileInfo(other).path()));
    // Both files have the same content, so just their location can make the two keys differ.
    writeAll(other, "x");

    const QString key = SingleInstance::InstanceKey(program, 1000);
    QCOMPARE(key.size(), 16);
    QCOMPARE(SingleInstance::InstanceKey(link, 1000), key);                 // a link to the same program
    QCOMPARE(SingleInstance::InstanceKey(m_tmp->path() + "/./talvera", 1000), key);
    QVERIFY(SingleInstance::InstanceKey(other, 1000) != key);              // a copy elsewhere
    QVERIFY(SingleInstance::InstanceKey(program, 1001) != key);            // another user
}

// The cases build on each other and their order matters: each one changes the mode, the
// environment or the folder that the next one starts from.
void TestSingleInstance::runtimeFolder()
{
    const QString runtime = QDir::cleanPath(m_runtime->path());
    qputenv("TMPDIR", QFile::encodeName(m_tmp->path()));
    const QString own = QDir::cleanPath(m_tmp->path()) + QStringLiteral("/talvera-%1").arg(geteuid());
    // lstat looks at the name itself and does not follow a link. For a missing path the zeroed
    // structure gives mode 0, which fails the comparison with 0700.
    auto mode = [](const QString &path) {
        struct stat st {};
        lstat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 0777;
    };

    QCOMPARE(SingleInstance::RuntimeFolder(), runtime);

    // A runtime folder open to others is not used: our own private one instead.
    QVERIFY(chmod(QFile::encodeName(runtime).constData(), 0755) == 0);
    QCOMPARE(SingleInstance::RuntimeFolder(), own);
    QCOMPARE(mode(own), 0700u);
    // Made private again so that the next case can be refused for its relative path alone.
    QVERIFY(chmod(QFile::encodeName(runtime).constData(), 0700) == 0);

    qputenv("XDG_RUNTIME_DIR", "relativo/rt");
    QCOMPARE(SingleInstance::RuntimeFolder(), own);

    qunsetenv("XDG_RUNTIME_DIR");
    QVERIFY(chmod(QFile::encodeName(own).constData(), 0777) == 0);
    QCOMPARE(SingleInstance::RuntimeFolder(), own);
    QCOMPARE(mode(own), 0700u); // ours, closed again

    // Our folder name taken by a link: never followed.
    QVERIFY(QDir(own).removeRecursively());
    // The link leads to a folder that was accepted above, so being a link is the one reason left
    // to refuse it.
    QVERIFY(QFile::link(runtime, own));
    QString error;
    QVERIFY(SingleInstance::RuntimeFolder(&error).isEmpty());
    QVERIFY(!error.isEmpty());

    // Then the program runs unguarded rather than not at all.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Single instance check not possible")));
    SingleInstance instance;
    // False tells the caller to go on starting. The instance counts as first although it cannot
    // listen, and the reason stays in errorString().
    QVERIFY(!instance.checkPreviousInstance(QString()));
    QVERIFY(instance.isFirst());
    QVERIFY(!instance.isListening());
    QVERIFY(!instance.errorString().isEmpty());
}

void TestSingleInstance::argumentCheck_data()
{
    QTest::addColumn<QString>("argument");   // relative to the temporary folder ("" stays empty)
    QTest::addColumn<QString>("dataFolder"); // relative to the temporary folder
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("path");       // expected path to open, relative to the temporary folder

    const int none = int(AccountArgument::None);
    const int notAccount = int(AccountArgument::NotAccountFile);
    const int missing = int(AccountArgument::FileMissing);
    const int same = int(AccountArgument::SameNameInDataFolder);
    const int open = int(AccountArgument::Open);

    QTest::newRow("nothing") << "" << "Cuentas" << none << "";
    QTest::newRow("not .qzf") << "fuera/notas.txt" << "Cuentas" << notAccount << "";
    QTest::newRow("qzf inside the name") << "fuera/Nueva.qzf.txt" << "Cuentas" << notAccount << "";
    QTest::newRow("no extension") << "fuera/qzf" << "Cuentas" << notAccount << "";
    // Existing is not enough: this row and the next three expect the same result for an absent
    // file, a folder, a pipe and a link leading nowhere.
    QTest::newRow("missing file") << "fuera/Falta.qzf" << "Cuentas" << missing << "";
    QTest::newRow("a folder") << "fuera/carpeta.qzf" << "Cuentas" << missing << "";
    QTest::newRow("a pipe") << "fuera/tubo.qzf" << "Cuentas" << missing << "";
    QTest::newRow("dangling link") << "enlaces/Rota.qzf" << "Cuentas" << missing << "";
    QTest::newRow("outside file") << "fuera/Nueva.qzf" << "Cuentas" << open << "fuera/Nueva.qzf";
    QTest::newRow("upper-case extension") << "fuera/Mayus.QZF" << "Cuentas" << open << "fuera/Mayus.QZF";
    QTest::newRow("dot path") << "fuera/./../fuera/Nueva.qzf" << "Cuentas" << open << "fuera/Nueva.qzf";
    QTest::newRow("same name") << "fuera/Casa.qzf" << "Cuentas" << same << "";
    // Names are compared without regard to case, so CASA.QZF collides with the data folder's
    // Casa.qzf.
    QTest::newRow("same name, other case") << "otra/CASA.QZF" << "Cuentas" << same << "";
    QTest::newRow("same name, no data folder") << "fuera/Casa.qzf" << "" << open << "fuera/Casa.qzf";
    // A file that already is in the data folder is the account itself and does not collide with
    // its own name.
    QTest::newRow("data folder's own file") << "Cuentas/Casa.qzf" << "Cuentas" << open << "Cuentas/Casa.qzf";
    QTest::newRow("own file through ./") << "Cuentas/./Casa.qzf" << "Cuentas" << open << "Cuentas/Casa.qzf";
    // The result keeps the data folder as it was given, here through CuentasEnlace, and does not
    // resolve it to Cuentas.
    QTest::newRow("own file, data folder via link") << "Cuentas/Casa.qzf" << "CuentasEnlace" << open
                                                    << "CuentasEnlace/Casa.qzf";
    QTest::newRow("link of the same name to own file") << "enlaces/Casa.qzf" << "Cuentas" << open
                                                       << "Cuentas/Casa.qzf";
    // What counts is where the link leads: Alias.qzf opens as the data folder's own Casa.qzf.
    QTest::newRow("link of another name to own file") << "enlaces/Alias.qzf" << "Cuentas" << open
                                                      << "Cuentas/Casa.qzf";
    // The link's own name counts as well: it leads to Nueva.qzf, which is free, but is called
    // Otra.qzf like an account of the data folder. The next row is the reverse, a free name
    // leading to a file called Casa.qzf.
    QTest::newRow("link named like an account, to another file") << "enlaces/Otra.qzf" << "Cuentas" << same << "";
    QTest::newRow("link to a same-named outside file") << "enlaces/Atajo.qzf" << "Cuentas" << same << "";
}

void TestSingleInstance::argumentCheck()
{
    QFETCH(QString, argument);
    QFETCH(QString, dataFolder);
    QFETCH(int, result);
    QFETCH(QString, path);

    QDir root(m_tmp->path());
    for (const char *folder : {"Cuentas", "fuera", "otra", "enlaces", "fuera/carpeta.qzf"})
        QVERIFY(root.mkpath(QString::fromLatin1(folder)));
    writeAll(root.filePath("Cuentas/Casa.qzf"), "<cuenta/>");
    writeAll(root.filePath("Cuentas/Otra.qzf"), "<cuenta/>");
    writeAll(root.filePath("fuera/Casa.qzf"), "<otra casa/>");
    writeAll(root.filePath("otra/CASA.QZF"), "<otra casa/>");
    writeAll(root.filePath("fuera/Nueva.qzf"), "<nueva/>");
    writeAll(root.filePath("fuera/Mayus.QZF"), "<nueva/>");
    writeAll(root.filePath("fuera/notas.txt"), "x");
    writeAll(root.filePath("fuera/Nueva.qzf.txt"), "x");
    writeAll(root.filePath("fuera/qzf"), "x");
    // Opening a pipe that has no writer blocks, so a check that opened the file to test it would
    // hang on this row.
    QVERIFY(mkfifo(QFile::encodeName(root.filePath("fuera/tubo.qzf")).constData(), 0600) == 0);
    QVERIFY(QFile::link(root.filePath("Cuentas"), root.filePath("CuentasEnlace")));
    QVERIFY(QFile::link(root.filePath("Cuentas/Casa.qzf"), root.filePath("enlaces/Casa.qzf")));
    QVERIFY(QFile::link(root.filePath("Cuentas/Casa.qzf"), root.filePath("enlaces/Alias.qzf")));
    QVERIFY(QFile::link(root.filePath("fuera/Nueva.qzf"), root.filePath("enlaces/Otra.qzf")));
    QVERIFY(QFile::link(root.filePath("fuera/Casa.qzf"), root.filePath("enlaces/Atajo.qzf")));
    // Nada.qzf is never created, which leaves this link dangling.
    QVERIFY(QFile::link(root.filePath("fuera/Nada.qzf"), root.filePath("enlaces/Rota.qzf")));

    // Empty text must stay empty: joined to the root it would name a folder instead of meaning "no
    // argument".
    const QString given = argument.isEmpty() ? QString() : root.filePath(argument);
    const QString data = dataFolder.isEmpty() ? QString() : root.filePath(dataFolder);
    const AccountArgumentCheck check = checkAccountArgument(given, data);

    QCOMPARE(int(check.result), result);
    if (result == int(AccountArgument::Open)) {
        // A file of the data folder keeps the folder's spelling; any other has its links resolved.
        const QString expected = !dataFolder.isEmpty() && path.startsWith(dataFolder + QLatin1Char('/'))
            ? root.filePath(path)
            : QFileInfo(root.filePath(path)).canonicalFilePath();
        // canonicalFilePath() is empty for a missing file, so this catches a mistake in the table
        // before two empty paths could match.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(check.path, expected);
        QVERIFY(check.message.isEmpty());
    } else {
        QVERIFY(check.path.isEmpty());
    }
    if (result == int(AccountArgument::SameNameInDataFolder))
        QCOMPARE(check.message,
                 QStringLiteral("No puede abrir una cuenta con el mismo nombre que una existente en su carpeta de cuentas."));
}

void TestSingleInstance::acceptArgumentShowsRefusal()
{
    QDir root(m_tmp->path());
    QVERIFY(root.mkpath("Cuentas") && root.mkpath("fuera"));
    writeAll(root.filePath("Cuentas/Casa.qzf"), "a");
    writeAll(root.filePath("fuera/Casa.qzf"), "b");
    writeAll(root.filePath("fuera/Nueva.qzf"), "c");

    ScriptedUi ui;
    // A refusal gives an empty path and one box, recorded by ScriptedUi. The calls further down
    // must leave the count at 1, so a missing file or one that is no .qzf is passed over silently.
    QVERIFY(acceptAccountArgument(ui, root.filePath("fuera/Casa.qzf"), root.filePath("Cuentas")).isEmpty());
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.boxes[0].caption, QStringLiteral("Advertencia"));
    QCOMPARE(ui.boxes[0].text,
             QStringLiteral("No puede abrir una cuenta con el mismo nombre que una existente en su carpeta de cuentas."));

    // Opened or ignored: no box.
    QCOMPARE(acceptAccountArgument(ui, root.filePath("fuera/Nueva.qzf"), root.filePath("Cuentas")),
             QFileInfo(root.filePath("fuera/Nueva.qzf")).canonicalFilePath());
    QVERIFY(acceptAccountArgument(ui, root.filePath("fuera/Falta.qzf"), root.filePath("Cuentas")).isEmpty());
    QVERIFY(acceptAccountArgument(ui, QStringLiteral("/etc/passwd"), root.filePath("Cuentas")).isEmpty());
    QCOMPARE(ui.boxes.size(), 1);
}

void TestSingleInstance::serverAnswers_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QByteArray>("reply");  // "" = dropped without an answer
    QTest::addColumn<bool>("raise");
    QTest::addColumn<QString>("file");      // null = no fileReceived

    // The one-byte answers: 0x06 for a message that was taken, 0x15 for one that is complete but
    // whose text cannot be used. Messages with a wrong frame get no answer.
    const QByteArray ack(1, '\x06');
    const QByteArray nak(1, '\x15');
    const QString path = QStringLiteral("/home/ana/Mis Cuentas/Año ñ €.qzf");

    QTest::newRow("path") << Frame(path.toUtf8()) << ack << true << path;
    QTest::newRow("only raise") << Frame(QByteArray()) << ack << true << QString();
    // 4096 bytes is the longest body taken. The "declared too long" row claims 4097 and is
    // dropped, although just six bytes follow.
    QTest::newRow("longest") << Frame(QByteArray(4096, 'a')) << ack << true << QString(4096, QLatin1Char('a'));
    QTest::newRow("trailing bytes ignored") << Frame("/x.qzf") + "basura" << ack << true << "/x.qzf";
    QTest::newRow("bad UTF-8") << Frame("/x/\xff\xfe.qzf") << nak << false << QString();
    // The size is given because a plain literal would end at the NUL, and "/x" would pass as a
    // good path.
    QTest::newRow("NUL inside") << Frame(QByteArray("/x\0/y.qzf", 9)) << nak << false << QString();
    QTest::newRow("declared too long") << Frame("/x.qzf", 4097) << QByteArray() << false << QString();
    QTest::newRow("declared 4 GB") << Frame("/x.qzf", 0xffffffffLL) << QByteArray() << false << QString();
    QTest::newRow("wrong magic") << QByteArray("XXXX\0\0\0\1a", 9) << QByteArray() << false << QString();
    QTest::newRow("1 MB") << Frame(QByteArray(1 << 20, 'a')) << QByteArray() << false << QString();
    QTest::newRow("garbage") << QByteArray(70000, '\xab') << QByteArray() << false << QString();
    QTest::newRow("truncated header") << QByteArray("TLV") << QByteArray() << false << QString();
    // Ten bytes are the whole header and two of the six body bytes. The server keeps waiting for
    // the other four until the client timeout ends the connection.
    QTest::newRow("truncated body") << Frame("/x.qzf").left(10) << QByteArray() << false << QString();
}

void TestSingleInstance::serverAnswers()
{
    QFETCH(QByteArray, raw);
    QFETCH(QByteArray, reply);
    QFETCH(bool, raise);
    QFETCH(QString, file);

    SingleInstance instance;
    QCOMPARE(instance.clientTimeout(), 3000);
    instance.setClientTimeout(300); // the truncated messages are dropped when it runs out
    QVERIFY(!instance.checkPreviousInstance(QString()));
    QVERIFY(instance.isFirst() && instance.isListening());
    // The spies are attached before the first message, as signals sent earlier would be missed.
    QSignalSpy raised(&instance, &SingleInstance::raiseRequested);
    QSignalSpy files(&instance, &SingleInstance::fileReceived);

    bool connected = false;
    QCOMPARE(Exchange(instance.serverPath(), raw, &connected), reply);
    // An empty reply would also result from a failed connection, so the rows that expect a drop
    // prove something only if the connection was made.
    QVERIFY(connected);

    // A good message afterwards still works and comes after anything the first one gave.
    QCOMPARE(Exchange(instance.serverPath(), Frame("/fin.qzf")), QByteArray(1, '\x06'));
    QTRY_COMPARE(files.size(), file.isNull() ? 1 : 2);
    // The closing message adds one raise and one file in each row, so a refused first message
    // leaves the counts at 1 and 1, a path gives 2 and 2, and an empty body 2 raises and 1 file.
    QCOMPARE(raised.size(), raise ? 2 : 1);
    if (!file.isNull())
        QCOMPARE(files[0][0].toString(), file);
    QCOMPARE(files.last()[0].toString(), QStringLiteral("/fin.qzf"));
    QVERIFY(instance.isListening());
}

void TestSingleInstance::serverRefusesOtherUser()
{
    SingleInstance instance;
    QVERIFY(!instance.checkPreviousInstance(QString()));
    QSignalSpy raised(&instance, &SingleInstance::raiseRequested);

    // With the accepted user number moved by one, this process looks like another user, and no
    // second account is needed on the machine.
    instance.setAcceptedUidForTesting(geteuid() + 1);
    QCOMPARE(Exchange(instance.serverPath(), Frame("/etc/passwd")), QByteArray());

    instance.setAcceptedUidForTesting(geteuid());
    QCOMPARE(Exchange(instance.serverPath(), Frame("")), QByteArray(1, '\x06'));
    QTRY_COMPARE(raised.size(), 1);
    // A late signal from the refused message would arrive during this wait and bring the count to
    // 2.
    QTest::qWait(50);
    QCOMPARE(raised.size(), 1);
}

void TestSingleInstance::releaseRemovesRecord()
{
    SingleInstance first;
    QVERIFY(!first.checkPreviousInstance(QString()));
    QVERIFY(QFileInfo::exists(first.lockPath()));
    QVERIFY(QFileInfo::exists(first.serverPath()));
    QVERIFY(first.serverPath().startsWith(m_runtime->path() + QLatin1Char('/')));
    QFileInfo socket(first.serverPath());
    // The socket gives no read or write access to the group or to others, whatever the folder's
    // own mode.
    QVERIFY(!(socket.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup)));

    first.Release();
    // A second release must do no harm.
    first.Release();
    QVERIFY(!first.isListening() && !first.isFirst());
    QVERIFY(!QFileInfo::exists(first.lockPath()));
    QVERIFY(!QFileInfo::exists(first.serverPath()));

    SingleInstance next;
    QVERIFY(!next.checkPreviousInstance(QString()));
    QVERIFY(next.isFirst() && next.isListening());
    // The path is the same for each run of this program and user, which is how a later start finds
    // the first one.
    QCOMPARE(next.serverPath(), first.serverPath());
}

// A crashed run left its lock, and this start got the same process number
// (process numbers are reused, each container counts from 1): the lock looks
// held by a live program, but nobody listens. It is stale: this start is first.
void TestSingleInstance::staleLockWithOurOwnNumber()
{
    // The probe serves to learn the lock and socket paths, and is released so that both names are
    // free for the leftovers made below.
    SingleInstance probe;
    QVERIFY(!probe.checkPreviousInstance(QString()));
    const QString lockPath = probe.lockPath();
    const QString socketPath = probe.serverPath();
    probe.Release();

    // A lock file as a run with our number leaves it when killed: written by
    // QLockFile elsewhere, then put in place with no process holding it.
    const QString model = m_tmp->filePath(QStringLiteral("model.lock"));
    {
        QLockFile lock(model);
        QVERIFY(lock.tryLock(0));
        // Copied while locked, since the file disappears on unlock. The copy holds this process's
        // number, but nothing keeps it locked.
        QVERIFY(QFile::copy(model, lockPath));
        lock.unlock();
    }
    // A plain file blocks the socket's name. It has to be cleared away before the new instance can
    // listen there.
    writeAll(socketPath, "left by the crash");

    SingleInstance next;
    next.setFindFirstTimeout(60000); // never reached: nothing to wait for
    QVERIFY(!next.checkPreviousInstance(QStringLiteral("/x/Casa.qzf")));
    QVERIFY(next.isFirst());
    QVERIFY(next.isListening());
    QVERIFY(next.errorString().isEmpty());
    // An answer shows that the leftover file was really replaced by a working socket.
    QCOMPARE(Exchange(next.serverPath(), Frame("/x/Otra.qzf")), QByteArray(1, '\x06'));
}

// The lock is held by a live program that never listens: after the search
// time this start runs on its own rather than end without a window.
void TestSingleInstance::lockHolderNeverAnswers()
{
    SingleInstance probe;
    QVERIFY(!probe.checkPreviousInstance(QString()));
    const QString lockPath = probe.lockPath();
    probe.Release();

    QLockFile holder(lockPath); // alive and holding the file: not stale
    // This lock carries our own process number too, just as in the test before. What differs is
    // that the file is really held.
    QVERIFY(holder.tryLock(0));

    SingleInstance next;
    next.setFindFirstTimeout(300);
    QTest::ignoreMessage(QtWarningMsg, "Single instance check not possible: La instancia en marcha no responde");
    QVERIFY(!next.checkPreviousInstance(QString()));
    QVERIFY(next.isFirst());
    // Running alone is not silent: the instance counts as first, but does not listen and keeps the
    // reason in errorString().
    QVERIFY(!next.isListening());
    QCOMPARE(next.errorString(), QStringLiteral("La instancia en marcha no responde"));
    QVERIFY(QFileInfo::exists(lockPath)); // the holder's lock is left alone
    holder.unlock();
}

// ---- Real processes -----------------------------------------------------------

void TestSingleInstance::handOverPath()
{
    const QProcessEnvironment env = peerEnvironment();
    Peer a(env);
    // Waiting for FIRST settles who came first; without it the second peer could win the race.
    QVERIFY(a.waitFor("FIRST") >= 0);

    // The arguments joined by blanks form one path, spaces and all.
    const QString folder = m_tmp->filePath(QStringLiteral("Mis Cuentas"));
    // The shell would split an unquoted path in this way: "…/Mis" and "Cuentas/Casa Año.qzf" must
    // arrive as one path with the blank put back.
    Peer b(env, {m_tmp->filePath(QStringLiteral("Mis")), QStringLiteral("Cuentas/Casa Año.qzf")});
    QVERIFY(b.endsCleanly());
    QCOMPARE(b.lines, QStringList{"SECOND DELIVERED"});

    const int raise = a.waitFor("RAISE");
    QVERIFY(raise >= 0);
    const int file = a.waitFor("FILE ", raise);
    // The file line must follow directly after the raise, with nothing between them.
    QCOMPARE(file, raise + 1);
    QCOMPARE(a.lines[file], QStringLiteral("FILE ") + folder + QStringLiteral("/Casa Año.qzf"));
    QCOMPARE(a.process.state(), QProcess::Running);
}

void TestSingleInstance::handOverRelativePath()
{
    const QProcessEnvironment env = peerEnvironment();
    Peer a(env);
    QVERIFY(a.waitFor("FIRST") >= 0);

    // The second peer runs in the temporary folder and the first one in the test's own. The name
    // must therefore be made absolute before it is sent, or it would be looked up in the wrong
    // folder.
    Peer b(env, {QStringLiteral("Casa.qzf")}, m_tmp->path());
    QVERIFY(b.endsCleanly());
    const int file = a.waitFor("FILE ");
    QVERIFY(file >= 0);
    QCOMPARE(QFileInfo(a.lines[file].mid(5)).absoluteFilePath(),
             QFileInfo(m_tmp->filePath(QStringLiteral("Casa.qzf"))).absoluteFilePath());
}

void TestSingleInstance::secondStartWithoutArgument()
{
    const QProcessEnvironment env = peerEnvironment();
    Peer a(env);
    QVERIFY(a.waitFor("FIRST") >= 0);

    Peer b(env);
    QVERIFY(b.endsCleanly());
    QCOMPARE(b.lines, QStringList{"SECOND DELIVERED"});
    const int raise = a.waitFor("RAISE");
    QVERIFY(raise >= 0);

    // The next hand-over's lines follow at once: no file came with the first one.
    Peer c(env, {QStringLiteral("/x/Casa.qzf")});
    QVERIFY(c.endsCleanly());
    QVERIFY(a.waitFor("FILE ") >= 0);
    // The first RAISE is from the start without argument and the other two lines are from the
    // third peer. A file line from the empty start would show up between them.
    QCOMPARE(a.lines.mid(raise), (QStringList{"RAISE", "RAISE", "FILE /x/Casa.qzf"}));
}

void TestSingleInstance::copyInAnotherFolderRunsApart()
{
    const QString copy = m_tmp->filePath(QStringLiteral("otra/instance_peer"));
    QVERIFY(QDir().mkpath(QFileInfo(copy).path()));
    QVERIFY(QFile::copy(peerProgram(), copy));
    QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const QProcessEnvironment env = peerEnvironment();
    Peer a(env);
    QVERIFY(a.waitFor("FIRST") >= 0);
    // Both peers share the same environment, so the program's location is the one thing that keeps
    // them apart.
    Peer b(env, {}, {}, copy);
    QVERIFY(b.waitFor("FIRST") >= 0);
    QVERIFY(a.socketPath() != b.socketPath());
}

void TestSingleInstance::recoversAfterKill()
{
    const QProcessEnvironment env = peerEnvironment();
    auto a = std::make_unique<Peer>(env);
    QVERIFY(a->waitFor("FIRST") >= 0);
    const QString socket = a->socketPath();
    a->process.kill(); // SIGKILL: nothing cleaned up
    // The process has to be gone before the next start, so that its hold on the lock file has
    // ended.
    QVERIFY(a->process.waitForFinished(5000));
    // Confirms that the leftover socket is really there; otherwise the recovery below would prove
    // nothing.
    QVERIFY(QFileInfo::exists(socket));
    a.reset();

    Peer c(env);
    QVERIFY(c.waitFor("FIRST") >= 0);
    // The new first instance takes over the same path, so later starts still find it.
    QCOMPARE(c.socketPath(), socket);

    Peer b(env, {QStringLiteral("/x/Casa.qzf")});
    QVERIFY(b.endsCleanly());
    QCOMPARE(b.lines, QStringList{"SECOND DELIVERED"});
    QVERIFY(c.waitFor("FILE /x/Casa.qzf") >= 0);
}

void TestSingleInstance::releaseLetsNextStartBeFirst()
{
    const QProcessEnvironment env = peerEnvironment();
    Peer a(env);
    QVERIFY(a.waitFor("FIRST") >= 0);
    const QString socket = a.socketPath();

    // Before the release a start hands over; after it (the process still
    // running, as while the main window ends) the next start is first.
    Peer b(env);
    QVERIFY(b.endsCleanly());
    a.send("release");
    // The release has to be confirmed before the next peer starts, or that one could still reach
    // the old instance and hand over to it.
    QVERIFY(a.waitFor("RELEASED") >= 0);
    QVERIFY(!QFileInfo::exists(socket));

    Peer c(env);
    QVERIFY(c.waitFor("FIRST") >= 0);
    QCOMPARE(a.process.state(), QProcess::Running);

    a.send("quit");
    QVERIFY(a.endsCleanly());
    // A ending after its release leaves C's record alone.
    QVERIFY(QFileInfo::exists(socket));
    Peer d(env, {QStringLiteral("/x/D.qzf")});
    QVERIFY(d.endsCleanly());
    QVERIFY(c.waitFor("FILE /x/D.qzf") >= 0);
}

void TestSingleInstance::hostileClients()
{
    const QProcessEnvironment env = peerEnvironment();
    Peer a(env);
    QVERIFY(a.waitFor("FIRST") >= 0);
    const QString socket = a.socketPath();
    QVERIFY(!socket.isEmpty());

    QCOMPARE(Exchange(socket, Frame(QByteArray(1 << 20, 'a'))), QByteArray());
    QCOMPARE(Exchange(socket, QByteArray(1 << 20, '\xab')), QByteArray());
    // 0xc3 opens a two-byte UTF-8 character, but 0x28 cannot continue one, so the complete message
    // is answered with 0x15 and not dropped.
    QCOMPARE(Exchange(socket, Frame("\xc3\x28.qzf")), QByteArray(1, '\x15'));

    // A client that connects and says nothing more does not hold up the others.
    QLocalSocket slow;
    slow.connectToServer(socket);
    QVERIFY(slow.waitForConnected(2000));
    // Half a header: the server cannot know the length yet and has to keep waiting while it serves
    // the next client.
    slow.write("TLV1");
    QVERIFY(slow.waitForBytesWritten(2000));
    Peer b(env, {QStringLiteral("/x/B.qzf")});
    QVERIFY(b.endsCleanly());
    QCOMPARE(b.lines, QStringList{"SECOND DELIVERED"});
    QVERIFY(a.waitFor("FILE /x/B.qzf") >= 0);
    QTRY_COMPARE_WITH_TIMEOUT(slow.state(), QLocalSocket::UnconnectedState, 15000);

    // Many silent connections at once: all dropped in time, the server stays.
    std::vector<std::unique_ptr<QLocalSocket>> crowd;
    for (int i = 0; i < 40; ++i) {
        crowd.push_back(std::make_unique<QLocalSocket>());
        crowd.back()->connectToServer(socket);
    }
    // The macro runs the event loop between tries, which these sockets need to notice that the
    // server has closed them.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(crowd.begin(), crowd.end(), [](const auto &s) {
        return s->state() == QLocalSocket::UnconnectedState;
    }), 15000);

    Peer c(env, {QStringLiteral("/x/C.qzf")});
    QVERIFY(c.endsCleanly());
    QCOMPARE(c.lines, QStringList{"SECOND DELIVERED"});
    QVERIFY(a.waitFor("FILE /x/C.qzf") >= 0);
    QCOMPARE(a.process.state(), QProcess::Running);
    // Two file lines in total show that none of the bad messages was passed on as a path.
    QCOMPARE(a.lines.filter(QStringLiteral("FILE ")), (QStringList{"FILE /x/B.qzf", "FILE /x/C.qzf"}));
}

void TestSingleInstance::simultaneousStarts()
{
    const QProcessEnvironment env = peerEnvironment();
    // The result depends on timing, so the race is run several times. `peers` is destroyed at the
    // end of each round, before new ones start.
    for (int round = 0; round < 4; ++round) {
        std::vector<std::unique_ptr<Peer>> peers;
        // All three are started without waiting in between, so they compete for the lock.
        for (int i = 0; i < 3; ++i)
            peers.push_back(std::make_unique<Peer>(env));

        Peer *first = nullptr;
        int seconds = 0;
        for (auto &peer : peers) {
            // An empty prefix matches any line, so this waits for the first one printed, which
            // tells the peer's role.
            const int at = peer->waitFor(QString(), 0);
            QVERIFY(at >= 0);
            if (peer->lines[at] == QLatin1String("FIRST")) {
                QVERIFY2(!first, "two first instances");
                first = peer.get();
            } else {
                QCOMPARE(peer->lines[at], QStringLiteral("SECOND DELIVERED"));
                QVERIFY(peer->endsCleanly());
                ++seconds;
            }
        }
        QVERIFY(first);
        // One first and two delivered starts account for all three: nobody gave up, and no message
        // was lost between taking the lock and listening.
        QCOMPARE(seconds, 2);
        QCOMPARE(first->waitFor("RAISE", 0) >= 0, true);
        QCOMPARE(first->process.state(), QProcess::Running);
        // The first instance must be gone before the next round, because the peers share one
        // runtime folder and would otherwise all become second.
        first->send("quit");
        QVERIFY(first->endsCleanly());
    }
}

// This main sets up a QCoreApplication, whose event loop the sockets need, without requiring a
// display.
QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
