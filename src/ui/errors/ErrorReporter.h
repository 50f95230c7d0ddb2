#pragma once

#include "errors/CrashReport.h"
#include "model/UserPrompts.h"
#include "errors/ErrorReport.h"
#include "errors/ReportUpload.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class ErrorReportWindow;
class Settings;
class QWidget;

// Takes over the failures that no handler caught: shows the error report
// window and, on the user's yes, sends the report. Also offers the crash
// report an earlier run left behind.
class ErrorReporter : public QObject
{
    Q_OBJECT
public:
    // `settings` gives the sending's settings (read at each report); `owner`
    // is the window the report window is centred on; `prompts` asks and tells
    // the user (the report window's question, a failed sending).
    ErrorReporter(UserPrompts &prompts, Settings *settings, QWidget *owner, QObject *parent = nullptr);
    ~ErrorReporter() override; // removes itself as the failure handler

    // Becomes (or stops being) the application's failure handler.
    void install();
    void remove();

    // Lines added to every report (empty by default).
    QStringList additionalText;

    // The report window on a failure, then the sending when asked.
    void handleFailure(const FailureInfo &failure);
    // The report's text for a failure and what the user typed.
    QString buildReportText(const FailureInfo &failure, const ReporterDetails &details, bool withProcesses) const;
    // Uploads a report, the window showing the progress (null: none). On a
    // failure the warning "Error de envío" is shown. True when sent.
    bool sendReport(const QString &text, ErrorReportWindow *window);

    // The crash files of earlier runs in `folder`: the newest is offered in
    // the report window (the older ones are removed); the file is removed
    // once sent or declined, and kept when the sending failed.
    // True when one was offered.
    bool offerCrashReports(const QString &folder);

    UploadSettings uploadSettings() const;
    FailureInfo lastFailure() const { return m_lastFailure; }

    // Seams: what "Terminar" does once confirmed (default: the application
    // quits); how the machine is described (default: describeSystem plus the
    // printers); the moment the window is shown (tests answer it there).
    std::function<void()> terminate;
    std::function<SystemDescription(bool withProcesses)> describe;
    std::function<void(ErrorReportWindow *)> windowShown;

signals:
    void reportSent(const QString &fileName);

private:
    bool runWindow(ErrorReportWindow &window, const FailureInfo &failure);
    UserPrompts &m_prompts;
    Settings *m_settings = nullptr;
    QPointer<QWidget> m_owner;
    bool m_installed = false;
    QString m_name;
    QString m_email;
    bool m_detailsGiven = false;
    FailureInfo m_lastFailure;
    ReportFileNames m_reportNames;
    mutable QHash<bool, SystemDescription> m_systemCache;
};
