/*
 * Catches failures passed on by the application, and crash records left by an earlier run, and
 * offers to send a report of them. Both routes build an ErrorReportWindow whose preview comes from
 * buildReportText(), and both go through runWindow(), which sends the previewed text with
 * sendReport() once the user accepts. The upload runs in a worker thread while a local event loop
 * keeps the window alive. The sender's details are remembered between reports, while the cached
 * machine description is dropped at the start of each one.
 */
#include "ui/errors/ErrorReporter.h"

#include "ui/errors/ErrorReportWindow.h"
#include "app/GuardedApplication.h"
#include "storage/AccountFile.h"
#include "storage/Settings.h"
#include "model/UserPrompts.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <memory>

// Settings may be null, and uploadSettings() then returns default values. The two callbacks set
// here are defaults that can be replaced; describe adds the printer names to what describeSystem()
// returns.
ErrorReporter::ErrorReporter(UserPrompts &prompts, Settings *settings, QWidget *owner, QObject *parent)
    : QObject(parent), m_prompts(prompts), m_settings(settings), m_owner(owner)
{
    terminate = [] { QCoreApplication::exit(1); };
    describe = [](bool withProcesses) {
        SystemDescription s = describeSystem(withProcesses);
        s.printers = QPrinterInfo::availablePrinterNames();
        return s;
    };
}

ErrorReporter::~ErrorReporter() { remove(); }

void ErrorReporter::install()
{
    GuardedApplication *app = GuardedApplication::instance();
    if (!app)
        return;
    // The application holds the handler and may call it after this object is gone, so the handler
    // checks a guarded pointer instead of using this.
    QPointer<ErrorReporter> self(this);
    app->setFailureHandler([self](const FailureInfo &failure) {
        if (self)
            self->handleFailure(failure);
    });
    m_installed = true;
}

void ErrorReporter::remove()
{
    // Only a reporter that installed its handler removes it, so destroying another one does not
    // clear it. The application is looked up again because it may no longer exist.
    if (m_installed)
        if (GuardedApplication *app = GuardedApplication::instance())
            app->setFailureHandler(nullptr);
    m_installed = false;
}

UploadSettings ErrorReporter::uploadSettings() const
{
    return m_settings ? UploadSettings::fromSettings(*m_settings) : UploadSettings();
}

QString ErrorReporter::buildReportText(const FailureInfo &failure, const ReporterDetails &details,
                                       bool withProcesses) const
{
    // The machine is described once a report (the preview is built again at each key).
    if (!m_systemCache.contains(withProcesses))
        m_systemCache.insert(withProcesses, describe ? describe(withProcesses) : describeSystem(withProcesses));
    // The cache has at most two entries, one with the processes and one without, so ticking the
    // box back and forth describes the machine at most twice.
    const SystemDescription system = m_systemCache.value(withProcesses);
    QStringList lines = buildReportLines(kProductTitle, getFileVersionText(), failure, details, additionalText, system);
    // sendReport() splits the text at the same character to get the lines back.
    return lines.join(QLatin1Char('\n'));
}

// Returns true only if the report was sent; declining, cancelling and a failed upload all give
// false. The window must still exist after exec(), since its fields are read then and it is shown
// again for the progress.
bool ErrorReporter::runWindow(ErrorReportWindow &window, const FailureInfo &failure)
{
    if (m_detailsGiven) {
        window.setSender(m_name, m_email);
    }
    window.onTerminate = terminate;
    if (windowShown) {
        QPointer<ErrorReportWindow> w(&window);
        auto hook = windowShown;
        // exec() blocks, so the hook is queued and runs once the dialog's event loop has started.
        QTimer::singleShot(0, &window, [w, hook] {
            if (w)
                hook(w);
        });
    }
    QApplication::restoreOverrideCursor(); // a wait cursor left by the failed work
    if (window.exec() != QDialog::Accepted)
        return false;
    // The yes: the text the user saw is the text sent.
    const QString text = window.reportText();
    const ReporterDetails sender = window.details();
    m_name = sender.name;
    m_email = sender.email;
    // Details count as given if either field has more than spaces. They are stored before the
    // sending, so they survive a failed upload, and a declined window leaves the earlier ones
    // alone.
    m_detailsGiven = !m_name.trimmed().isEmpty() || !m_email.trimmed().isEmpty();
    Q_UNUSED(failure);
    return sendReport(text, &window);
}

void ErrorReporter::handleFailure(const FailureInfo &failure)
{
    // Each failure gets a fresh description of the machine, which then serves all previews of this
    // window.
    m_systemCache.clear();
    const bool canSend = uploadSettings().isConfigured();
    ErrorReportWindow window(
        m_prompts, failure,
        [this, failure](const ReporterDetails &details, bool withProcesses) {
            return buildReportText(failure, details, withProcesses);
        },
        canSend, m_owner);
    runWindow(window, failure);
    m_lastFailure = failure;
}

bool ErrorReporter::sendReport(const QString &text, ErrorReportWindow *window)
{
    const UploadSettings target = uploadSettings();
    QString body = text;
    const QByteArray bytes = reportBytes(body.split(QLatin1Char('\n')));
    const QString fileName = m_reportNames.next();

    // The flag is set in the window's thread and read in the worker, hence atomic, and shared
    // because both lambdas hold it. Cancelling takes effect when the upload next reports a step.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    if (window) {
        window->showSending();
        window->setProgress(0);
        connect(window, &ErrorReportWindow::cancelSending, window, [cancelled] { *cancelled = true; });
    }
    QPointer<ErrorReportWindow> progressWindow(window);
    UploadResult result;
    QEventLoop loop;
    // The worker writes to result by reference, so this function must not return before wait().
    // Progress is queued to the window's thread because widgets may only be touched there.
    QThread *worker = QThread::create([&result, target, fileName, bytes, cancelled, progressWindow] {
        result = uploadReport(target, fileName, bytes, [cancelled, progressWindow](UploadStep step) {
            if (progressWindow)
                QMetaObject::invokeMethod(
                    progressWindow.data(),
                    [progressWindow, step] {
                        if (progressWindow)
                            progressWindow->setProgress(int(step));
                    },
                    Qt::QueuedConnection);
            return !cancelled->load();
        });
    });
    // Connected before the start, so that even a very short upload ends the loop.
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // The signal finished comes slightly before the thread has really ended, and a QThread must
    // not be deleted while running.
    worker->wait();
    delete worker;

    if (window)
        window->hide();
    if (result.ok) {
        emit reportSent(fileName);
        return true;
    }
    // A cancelled upload needs no message, since the user asked for it.
    if (!result.cancelled)
        m_prompts.messageBox(QStringLiteral("No se ha podido enviar el informe, inténtelo más tarde\n\n") + result.message,
                             QStringLiteral("Error de envío"), BoxIcon::Warning, BoxButtons::Ok);
    return false;
}

// Returns true when a crash was offered, whether or not it was sent, and false when none was
// pending.
bool ErrorReporter::offerCrashReports(const QString &folder)
{
    QList<CrashReport::Record> found = CrashReport::pending(folder);
    if (found.isEmpty())
        return false;
    // The newest one is offered; the older ones most likely tell the same.
    for (qsizetype i = 1; i < found.size(); ++i)
        CrashReport::discard(found[i]);
    const CrashReport::Record crash = found.first();
    m_systemCache.clear();

    FailureInfo failure;
    failure.className = crash.signal.isEmpty() ? QStringLiteral("Señal desconocida")
                                               : QStringLiteral("Señal ") + crash.signal;
    failure.message = QStringLiteral("El programa se cerró de forma inesperada.");
    if (!crash.address.isEmpty())
        failure.message += QStringLiteral(" Dirección: ") + crash.address;
    QStringList crashLines = QStringList{QStringLiteral("Informe del fallo:")} + crash.text.split(QLatin1Char('\n'));
    const bool canSend = uploadSettings().isConfigured();
    ErrorReportWindow window(
        m_prompts, failure,
        [this, failure, crashLines](const ReporterDetails &details, bool withProcesses) {
            // buildReportText() takes extra lines only from additionalText, so the crash lines are
            // put in front for this one call and the old value is restored. Later reports
            // therefore do not carry them.
            const QStringList saved = additionalText;
            auto *self = const_cast<ErrorReporter *>(this);
            self->additionalText = crashLines + saved;
            const QString text = buildReportText(failure, details, withProcesses);
            self->additionalText = saved;
            return text;
        },
        canSend, m_owner);
    window.setCrashMode();
    const bool sent = runWindow(window, failure);
    // Declined or sent: the file has been offered. A failed sending keeps it
    // for the next start ("inténtelo más tarde").
    const bool failedToSend = window.page() == 2 && !sent && !window.cancelRequested();
    // The progress page stays current after a failed upload, so page 2, unsent and not cancelled
    // means the record is kept. Declining on the form leaves page 1, and the record is discarded.
    if (!failedToSend)
        CrashReport::discard(crash);
    return true;
}
