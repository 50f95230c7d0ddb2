#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class Settings;

// Where error reports go: a server, its user and password, and the remote
// folder. None is built into the program: sending stays off until the
// server, the user and the password are all set.
//
// The server is a host name ("informes.example.org": FTP with TLS required,
// the certificate checked), or an address naming its scheme: "ftps://" (TLS
// from the start), "ftp://" (FTP with TLS required as for a host name; plain
// FTP only to this machine), "https://" or "http://" (the report is uploaded
// with PUT under the folder). Plain http is refused, with the reason, unless
// the server is this machine (127.0.0.1, ::1, localhost): its Basic
// authentication sends the password readable, as plain FTP's USER and PASS do.
struct UploadSettings
{
    QString server;
    QString user;
    QString password;
    QString folder = QStringLiteral("/InfError");

    bool isConfigured() const;

    // The settings "ErrorReportServer", "ErrorReportUser", "ErrorReportPassword"
    // and "ErrorReportFolder": the user's value when set, else the machine's.
    static UploadSettings fromSettings(Settings &settings);
    static constexpr const char *kServer = "ErrorReportServer";
    static constexpr const char *kUser = "ErrorReportUser";
    static constexpr const char *kPassword = "ErrorReportPassword";
    static constexpr const char *kFolder = "ErrorReportFolder";
};

// The address of the uploaded file, empty (with *why set) when the server or
// the file name can't be used. *tlsRequired is set for a bare host name and
// for "ftp://" to another machine: the transfer then asks for TLS before the
// user and password, and fails when the server has none.
QString reportUploadUrl(const UploadSettings &settings, const QString &fileName, bool *tlsRequired = nullptr,
                        QString *why = nullptr);

struct UploadResult
{
    bool ok = false;
    bool cancelled = false;
    QString message; // what happened, in Spanish (the transfer's error when it failed)
};

// Steps of a transfer, for a progress bar of five steps.
enum class UploadStep { Connecting = 1, Connected = 2, Sending = 3, Sent = 4, Done = 5 };

// Uploads `body` as `fileName` (blocking; safe to run on a worker thread).
// `progress` is called from the calling thread with each step reached; when
// it returns false the transfer is abandoned (result: cancelled).
// The password is given to the transfer only, never put into the address or
// into the result's message.
UploadResult uploadReport(const UploadSettings &settings, const QString &fileName, const QByteArray &body,
                          const std::function<bool(UploadStep)> &progress = {});
