#pragma once

#include <QObject>
#include <QString>

#include <memory>

class UserPrompts;

class QLocalServer;
class QLocalSocket;
class QLockFile;

// ---- The account named on the command line ----------------------------------

// What to do with the text given on the command line or handed over by a
// second start. Both paths go through the same check.
enum class AccountArgument {
    None,                 // no text: nothing to open
    NotAccountFile,       // the extension is not ".qzf" (in any case): ignored
    FileMissing,          // no such regular file: ignored
    SameNameInDataFolder, // another file of the same name is in the data folder: refused
    Open                  // open `path`
};

struct AccountArgumentCheck
{
    AccountArgument result = AccountArgument::None;
    QString path;    // for Open: the file to open (absolute, links resolved; the data folder's own
                     // spelling when it is a file of the data folder)
    QString message; // for SameNameInDataFolder: the text to show; for FileMissing: why
                     // ("El archivo no existe", a folder, not a regular file)
};

// The refusal shown when an outside file would shadow an account of the data folder.
QString sameNameAccountMessage();

// Pure check, no box shown. `dataFolder` may be empty (no data-folder test).
// Names in the data folder are compared without regard to case; whether the
// two are the same file is decided on canonical paths, so links and "./" do
// not fool it.
AccountArgumentCheck checkAccountArgument(const QString &path, const QString &dataFolder);

// The check plus its box: shows the refusal (warning, OK) when there is one and
// returns the path to open, or an empty text when nothing must be opened.
QString acceptAccountArgument(UserPrompts &prompts, const QString &path, const QString &dataFolder);

// ---- One instance per user and program copy -------------------------------------

// Keeps one instance of the program running for this user and this copy of the
// program. The first start takes a lock file and listens on a local socket in
// the user's runtime folder; a later start hands its command-line text to the
// first one and must end (exit code 0).
//
// Wire format (both directions are checked): the client sends "TLV1", a 32-bit
// big-endian length (at most MaxMessageBytes) and that many bytes of UTF-8 text
// (an absolute path, or nothing to only bring the first instance to the front);
// the server answers one byte, ACK (0x06) or NAK (0x15), and closes. Peers of
// another user, oversize or malformed messages and slow clients are dropped
// without blocking the first instance.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxMessageBytes = 4096;

    // `programPath` empty: the running program's own path.
    explicit SingleInstance(const QString &programPath = QString(), QObject *parent = nullptr);
    ~SingleInstance() override; // releases

    // True when this process must end at once with exit code 0: another
    // instance is running, answers on its socket and has been handed
    // `commandLineText` (a relative path is made absolute first, as the other
    // instance has another current folder); delivered() says whether it took
    // it. False: this is the first instance, it now listens for later starts.
    // A lock left by a run that ended without releasing it (a crash, even one
    // whose process number is ours now) is stale: removed and taken. When the
    // runtime folder, the lock or the socket cannot be set up, or the lock's
    // holder never answers, the program runs unguarded (false, with
    // errorString() set and a warning).
    bool checkPreviousInstance(const QString &commandLineText);

    // Gives up the record: stops listening, removes the socket and unlocks, so
    // that the next start becomes the first instance. Call it last, after the
    // settings and the shared file are written. Safe to call twice.
    void Release();

    bool isFirst() const { return m_state == State::First; }
    bool isListening() const;
    bool delivered() const { return m_delivered; } // second instance: the first one acknowledged
    QString errorString() const { return m_error; }
    QString serverPath() const { return m_socketPath; }
    QString lockPath() const { return m_lockPath; }

    // Name part of the lock and socket files: a hash of the canonical program path and the uid.
    static QString InstanceKey(const QString &programPath, uint uid);
    // $XDG_RUNTIME_DIR when it is a folder of ours closed to others, else our
    // own 0700 folder in the temporary folder. Empty (and *error set) when
    // neither can be used safely.
    static QString RuntimeFolder(QString *error = nullptr);

    // Tests only: the peer uid accepted by the server (default: our own).
    void setAcceptedUidForTesting(uint uid) { m_acceptedUid = uid; }

    // How long a connected client has to send its whole message before it
    // is dropped (default 3 s).
    void setClientTimeout(int ms) { m_clientTimeoutMs = ms; }
    int clientTimeout() const { return m_clientTimeoutMs; }
    // How long a later start looks for a first instance that holds the lock
    // but does not answer on its socket yet (default 5 s). After that the
    // lock is stale: taken over when its holder is gone, else the program
    // runs unguarded. A start never ends without being handed over.
    void setFindFirstTimeout(int ms) { m_findFirstMs = ms; }

    // What a later start shows when the running instance took its connection
    // but never answered.
    static QString notAnsweringMessage();

signals:
    // Each accepted message from a later start: first the request to come to
    // the front, then, when a path came with it, the path (raw text: pass it to
    // acceptAccountArgument like the command line). Both are queued, never
    // emitted from inside the socket handling.
    void raiseRequested();
    void fileReceived(const QString &path);

private:
    enum class State { Idle, First, Second, Released };

    bool startServer();
    bool becomeFirst();
    bool takeOverStaleLock();
    bool handOver(QLocalSocket &socket, const QString &text);
    void onNewConnection();
    void onClientData(QLocalSocket *socket);
    void dropClient(QLocalSocket *socket);

    QString m_programPath;
    QString m_lockPath;
    QString m_socketPath;
    QString m_error;
    State m_state = State::Idle;
    bool m_delivered = false;
    uint m_acceptedUid;
    int m_clients = 0;
    int m_clientTimeoutMs = 3000;
    int m_findFirstMs = 5000;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
