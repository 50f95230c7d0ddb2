#include "app/SingleInstance.h"

#include "model/UserPrompts.h"
#include "model/Utils.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStringDecoder>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <cerrno>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

// ---- The account named on the command line ----------------------------------

QString sameNameAccountMessage()
{
    return QStringLiteral("No puede abrir una cuenta con el mismo nombre que una existente en su carpeta de cuentas.");
}

AccountArgumentCheck checkAccountArgument(const QString &path, const QString &dataFolder)
{
    AccountArgumentCheck check;
    if (path.isEmpty())
        return check;

    const QFileInfo given(path);
    const QString name = given.fileName();
    if (!name.contains(QLatin1Char('.')) || given.suffix().toLower() != QLatin1String("qzf")) {
        check.result = AccountArgument::NotAccountFile;
        return check;
    }
    // A regular file (a link to one counts); not a folder, a pipe or a device.
    if (!given.isFile()) {
        check.result = AccountArgument::FileMissing;
        check.message = notRegularFileReason(path);
        return check;
    }
    const QString canonical = given.canonicalFilePath();
    if (canonical.isEmpty()) {
        check.result = AccountArgument::FileMissing;
        check.message = QStringLiteral("El archivo no existe");
        return check;
    }

    check.result = AccountArgument::Open;
    check.path = canonical;

    if (dataFolder.isEmpty() || !QFileInfo(dataFolder).isDir())
        return check;

    // Any file of the data folder whose name is the same, whatever the case:
    // the name given, or the name of the file that will really be opened when
    // a link was given.
    const QString realName = QFileInfo(canonical).fileName();
    QDirIterator it(dataFolder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        if (entry.fileName().compare(name, Qt::CaseInsensitive) != 0
            && entry.fileName().compare(realName, Qt::CaseInsensitive) != 0)
            continue;
        const QString entryCanonical = entry.canonicalFilePath();
        if (!entryCanonical.isEmpty() && entryCanonical == canonical) {
            // The data folder's own file: keep the folder's spelling of the path,
            // which the rest of the program builds from the data folder.
            check.path = QDir(dataFolder).filePath(entry.fileName());
            continue;
        }
        if (entry.exists()) {
            check.result = AccountArgument::SameNameInDataFolder;
            check.path.clear();
            check.message = sameNameAccountMessage();
            return check;
        }
    }
    return check;
}

QString acceptAccountArgument(UserPrompts &prompts, const QString &path, const QString &dataFolder)
{
    const AccountArgumentCheck check = checkAccountArgument(path, dataFolder);
    if (check.result == AccountArgument::SameNameInDataFolder)
        prompts.showMessage(check.message, mtWarning, mbOK);
    return check.result == AccountArgument::Open ? check.path : QString();
}

// ---- One instance per user and program copy -------------------------------------

namespace {

const QByteArray magic("TLV1");
constexpr int HeaderBytes = 8;
constexpr char Ack = 0x06;
constexpr char Nak = 0x15;
constexpr int MaxClients = 16;               // connections being read at once
constexpr int ConnectMs = 500;
constexpr int WriteMs = 2000;
constexpr int AckMs = 5000;
constexpr int MaxSocketPathBytes = 100;      // sun_path holds 108 bytes with the NUL

bool peerUid(qintptr fd, uid_t *uid)
{
    if (fd < 0)
        return false;
    ucred cred {};
    socklen_t len = sizeof cred;
    if (getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
        return false;
    *uid = cred.uid;
    return true;
}

// A real folder (not a link) of ours that nobody else can enter. With
// `fixMode`, a folder of ours left open to others is closed first.
bool isPrivateFolder(const QString &path, bool fixMode)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    if ((st.st_mode & 077) != 0)
        return fixMode && chmod(native.constData(), 0700) == 0;
    return true;
}

bool fitsSocketPath(const QString &folder)
{
    // "/talvera-" + 16 hex + ".sock"
    return QFile::encodeName(folder).size() + 30 <= MaxSocketPathBytes;
}

} // namespace

QString SingleInstance::InstanceKey(const QString &programPath, uint uid)
{
    QString path = QFileInfo(programPath).canonicalFilePath();
    if (path.isEmpty())
        path = QFileInfo(programPath).absoluteFilePath();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(path.toUtf8());
    hash.addData(QByteArray(1, '\0'));
    hash.addData(QByteArray::number(uid));
    return QString::fromLatin1(hash.result().toHex().left(16));
}

QString SingleInstance::RuntimeFolder(QString *error)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime, false)
        && fitsSocketPath(runtime))
        return QDir::cleanPath(runtime);

    // No usable runtime folder: our own one in the temporary folder.
    const QString own = QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/talvera-%1").arg(geteuid());
    const QByteArray native = QFile::encodeName(own);
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("No se puede crear la carpeta %1").arg(own);
        return QString();
    }
    if (!isPrivateFolder(own, true)) {
        if (error)
            *error = QStringLiteral("La carpeta %1 no es privada de este usuario").arg(own);
        return QString();
    }
    if (!fitsSocketPath(own)) {
        if (error)
            *error = QStringLiteral("La ruta %1 es demasiado larga").arg(own);
        return QString();
    }
    return own;
}

SingleInstance::SingleInstance(const QString &programPath, QObject *parent)
    : QObject(parent),
      m_programPath(programPath.isEmpty() ? QCoreApplication::applicationFilePath() : programPath),
      m_acceptedUid(geteuid())
{
}

SingleInstance::~SingleInstance()
{
    Release();
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

bool SingleInstance::checkPreviousInstance(const QString &commandLineText)
{
    if (m_state != State::Idle)
        return m_state == State::Second;

    QString error;
    const QString folder = RuntimeFolder(&error);
    if (folder.isEmpty()) {
        m_error = error;
        qWarning("Single instance check not possible: %s", qPrintable(m_error));
        m_state = State::First;
        return false;
    }
    const QString key = InstanceKey(m_programPath, geteuid());
    m_lockPath = folder + QStringLiteral("/talvera-%1.lock").arg(key);
    m_socketPath = folder + QStringLiteral("/talvera-%1.sock").arg(key);

    // The other instance runs in its own current folder.
    QString text = commandLineText;
    if (!text.isEmpty() && QDir::isRelativePath(text))
        text = QDir::current().absoluteFilePath(text);

    m_lock = std::make_unique<QLockFile>(m_lockPath);
    m_lock->setStaleLockTime(0); // only a dead owner makes the lock stale, never its age

    // The lock decides who is first; the one that holds it may not listen yet
    // (a start at the same moment) or may be going away (released): try again
    // until one of the two works. A holder that never answers is stale.
    const QDeadlineTimer deadline(m_findFirstMs);
    bool ownNumberTried = false;
    for (;;) {
        if (m_lock->tryLock(0))
            return becomeFirst();
        if (m_lock->error() != QLockFile::LockFailedError) {
            m_error = QStringLiteral("No se puede crear %1").arg(m_lockPath);
            qWarning("Single instance check not possible: %s", qPrintable(m_error));
            m_lock.reset();
            m_state = State::First;
            return false;
        }

        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(qMin(ConnectMs, qMax(1, m_findFirstMs)))) {
            m_state = State::Second;
            m_lock.reset();
            m_delivered = handOver(socket, text);
            if (!m_delivered)
                qWarning("The running instance did not take the request: %s", qPrintable(m_error));
            return true;
        }

        // The lock holds our own process number and nobody answers: a run
        // that ended without releasing it had our number (process numbers
        // are reused, each container counts from 1). Such a lock looks alive
        // to QLockFile, as its holder is this very process.
        qint64 pid = 0;
        QString host, application;
        if (!ownNumberTried && m_lock->getLockInfo(&pid, &host, &application)
            && pid == QCoreApplication::applicationPid() && host == QSysInfo::machineHostName()) {
            ownNumberTried = true;
            if (takeOverStaleLock())
                return becomeFirst();
        }
        if (deadline.hasExpired()) {
            if (takeOverStaleLock())
                return becomeFirst();
            // A holder still alive that never listens: run rather than end
            // without a window.
            m_lock.reset();
            m_state = State::First;
            m_error = QStringLiteral("La instancia en marcha no responde");
            qWarning("Single instance check not possible: %s", qPrintable(m_error));
            return false;
        }
        QThread::msleep(qBound(1, m_findFirstMs / 10, 100));
    }
}

bool SingleInstance::becomeFirst()
{
    m_state = State::First;
    if (!startServer())
        qWarning("Single instance: %s", qPrintable(m_error));
    return false;
}

bool SingleInstance::takeOverStaleLock()
{
    // Removing fails while a live process still holds the lock file open
    // (its lock on the file); then it is not stale.
    return m_lock->removeStaleLockFile() && m_lock->tryLock(0);
}

QString SingleInstance::notAnsweringMessage()
{
    return QStringLiteral("El programa ya está en marcha pero no responde.\n"
                          "Ciérrelo, o espere a que termine lo que está haciendo, y vuelva a intentarlo.");
}

bool SingleInstance::handOver(QLocalSocket &socket, const QString &text)
{
    uid_t uid = 0;
    if (!peerUid(socket.socketDescriptor(), &uid) || uid != geteuid()) {
        m_error = QStringLiteral("El servidor no es de este usuario");
        socket.abort();
        return false;
    }

    QByteArray body = text.toUtf8();
    if (body.size() > MaxMessageBytes) {
        // Never a cut path: only ask the other instance to come to the front.
        m_error = QStringLiteral("Ruta demasiado larga");
        body.clear();
    }
    QByteArray message = magic;
    message.resize(HeaderBytes);
    qToBigEndian<quint32>(quint32(body.size()), message.data() + 4);
    message += body;

    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(WriteMs)) {
            m_error = socket.errorString();
            return false;
        }
    }
    if (!socket.waitForReadyRead(AckMs)) {
        m_error = QStringLiteral("Sin respuesta");
        return false;
    }
    char reply = 0;
    const bool ok = socket.read(&reply, 1) == 1 && reply == Ack && m_error.isEmpty();
    if (!ok && m_error.isEmpty())
        m_error = QStringLiteral("Mensaje rechazado");
    socket.disconnectFromServer();
    return ok;
}

bool SingleInstance::startServer()
{
    // We hold the lock: a socket file left there belongs to a dead instance.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        m_error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

void SingleInstance::onNewConnection()
{
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket *socket = m_server->nextPendingConnection();
        if (!socket)
            break;
        uid_t uid = 0;
        if (m_clients >= MaxClients || !peerUid(socket->socketDescriptor(), &uid) || uid != m_acceptedUid) {
            delete socket; // closes it; nothing of it is queued yet
            continue;
        }
        ++m_clients;
        connect(socket, &QObject::destroyed, this, [this] { --m_clients; });
        socket->setReadBufferSize(HeaderBytes + MaxMessageBytes);

        auto *timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, socket] { dropClient(socket); });
        timer->start(m_clientTimeoutMs);

        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onClientData(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            onClientData(socket);
            socket->deleteLater();
        });
        onClientData(socket);
    }
}

void SingleInstance::dropClient(QLocalSocket *socket)
{
    socket->setProperty("handled", true);
    socket->abort();
    socket->deleteLater();
}

void SingleInstance::onClientData(QLocalSocket *socket)
{
    if (socket->property("handled").toBool())
        return;
    if (socket->bytesAvailable() < HeaderBytes)
        return;
    const QByteArray head = socket->peek(HeaderBytes);
    if (head.size() < HeaderBytes || !head.startsWith(magic)) {
        dropClient(socket);
        return;
    }
    const quint32 length = qFromBigEndian<quint32>(head.constData() + 4);
    if (length > quint32(MaxMessageBytes)) {
        dropClient(socket);
        return;
    }
    if (socket->bytesAvailable() < HeaderBytes + qint64(length))
        return;

    socket->read(HeaderBytes);
    const QByteArray body = socket->read(length);
    socket->setProperty("handled", true);

    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(body);
    const bool ok = !decoder.hasError() && !text.contains(QChar(0));

    if (socket->state() == QLocalSocket::ConnectedState) {
        socket->write(ok ? &Ack : &Nak, 1);
        socket->flush();
        socket->disconnectFromServer();
    }

    if (ok) {
        QMetaObject::invokeMethod(this, [this, text] {
            emit raiseRequested();
            if (!text.isEmpty())
                emit fileReceived(text);
        }, Qt::QueuedConnection);
    }
}

void SingleInstance::Release()
{
    if (m_server) {
        m_server->close(); // removes the socket file
        delete m_server;   // and the connections still open
        m_server = nullptr;
    }
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
    if (m_state == State::First)
        m_state = State::Released;
}
