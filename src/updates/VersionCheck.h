#pragma once

#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

class QTimer;

// Asking the update server for the newest version.
//
// The request goes to <base>/versiones/<program><short version><edition>.txt
// and the reply is exactly two lines: the newest version as four numbers
// joined by points, and the address to open for the update (an absolute
// http or https address). Anything else is not an answer.

// The four numbers of a version text ("1.2.10.3"), or an empty list when it
// isn't four integers of 0..99999.
QList<int> parseVersion(const QString &text);
// <0, 0, >0 as `a` is older than, the same as, or newer than `b`; compared
// number by number (1.2.100.0 is newer than 1.2.99.0). Both must be valid.
int compareVersions(const QList<int> &a, const QList<int> &b);

struct VersionReply
{
    bool ok = false;
    QString newest;  // line 1
    QString address; // line 2
    QString why;     // when not ok: what was wrong
};
// Reads a reply's text: lines separated by CR LF or LF; one line break after
// the second line is allowed, an empty third line is not.
VersionReply parseVersionReply(const QByteArray &body);

// The address asked: `base` must be an absolute http or https address with a
// host (an empty URL otherwise). `programFile` is the program's file name;
// its first ".exe" (any case) is replaced by the short version, or the short
// version is appended when it has none.
QUrl versionFileUrl(const QString &base, const QString &programFile, const QString &shortVersion,
                    const QString &edition = QString());

// One request at a time, answered by `finished` (never by an error box):
// the reply parsed, or ok=false with the reason in Spanish (no connection, an
// HTTP error, a reply of another shape, no whole answer in time). The time
// limit holds for the whole exchange, however slowly the reply trickles in.
// A redirect is followed only to the same scheme, host and port.
class VersionCheck : public QObject
{
    Q_OBJECT
public:
    explicit VersionCheck(QObject *parent = nullptr);
    ~VersionCheck() override;

    // The setting holding the update server's base address (machine-wide).
    static constexpr const char *kServerSetting = "UpdateWeb";
    static constexpr int kTimeoutMs = 15000;
    static constexpr qint64 kMaxReplyBytes = 4096;

    // The limit for the whole exchange (default kTimeoutMs), for the next start.
    void setTimeout(int ms) { m_timeoutMs = ms; }
    int timeout() const { return m_timeoutMs; }

    // False (and nothing started) while a request is pending.
    bool start(const QUrl &address);
    bool isRunning() const { return m_reply != nullptr; }
    void abort();

signals:
    void finished(const VersionReply &reply);

private:
    void done(const VersionReply &reply);
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    QTimer *m_deadline = nullptr;
    int m_timeoutMs = kTimeoutMs;
};
