#pragma once

#include "ErrorReport.h"
#include "UserPrompts.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// The error report window ("Error"): the failure, then (on "Enviar informe")
// the user's name, address and comment with the exact text that would be
// sent, then the progress of the sending. Accepted means "send"; rejected
// (Continuar, Escape, the close box) means nothing is sent.
class ErrorReportWindow : public QDialog
{
    Q_OBJECT
public:
    // Builds the text that would be sent from what the user typed.
    using TextBuilder = std::function<QString(const ReporterDetails &, bool withProcesses)>;

    // `prompts`: the question before the program is ended.
    ErrorReportWindow(UserPrompts &prompts, const FailureInfo &failure, TextBuilder builder, bool canSend,
                      QWidget *parent = nullptr);

    // A crash of an earlier run: other wording, no "Terminar".
    void setCrashMode();

    // The page being shown: 0 error, 1 send form, 2 progress.
    int page() const;
    // The text as it stands (the preview of the send form).
    QString reportText() const;
    ReporterDetails details() const;
    bool includeProcesses() const;

    // After the "yes": the window shown again as the progress of the sending
    // ("Enviando informe...", the button "Cancelar", which stops it).
    void showSending();
    void setProgress(int step);
    bool cancelRequested() const { return m_cancelled; }

    // Called on "Terminar" once the user has confirmed.
    std::function<void()> onTerminate;

    QStackedWidget *pages = nullptr;
    QWidget *tabError = nullptr;
    QWidget *tabSend = nullptr;
    QWidget *tabProgress = nullptr;
    QLabel *lblIntro = nullptr;
    QLabel *lblType = nullptr;
    QLabel *lblMsg = nullptr;
    QLabel *lblAdvice = nullptr;
    QLabel *lblNotConfigured = nullptr;
    QLineEdit *edtName = nullptr;
    QLineEdit *edtEmail = nullptr;
    QPlainTextEdit *mmoMsg = nullptr;
    QCheckBox *chkProcesses = nullptr;
    QPlainTextEdit *mmoReport = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QPushButton *btnContinue = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnSend = nullptr;

signals:
    void cancelSending();

private:
    void btnSendClick();
    void btnCloseClick();
    void refreshPreview();
    // Shows a page; the window takes that page's size, not the largest one's.
    void showPage(QWidget *page, int height);
    UserPrompts &m_prompts;
    TextBuilder m_builder;
    bool m_cancelled = false;
};
