#pragma once

#include "errors/ErrorReport.h"
#include "model/UserPrompts.h"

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

    // The name and address shown in the send form.
    void setSender(const QString &name, const QString &email);

    // Called on "Terminar" once the user has confirmed.
    std::function<void()> onTerminate;

signals:
    void cancelSending();

private:
    void sendClicked();
    void terminateClicked();
    void refreshPreview();
    // Shows a page; the window takes that page's size, not the largest one's.
    void showPage(QWidget *page, int height);
    UserPrompts &m_prompts;
    TextBuilder m_builder;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_errorTab = nullptr;
    QWidget *m_sendTab = nullptr;
    QWidget *m_progressTab = nullptr;
    QLabel *m_introLabel = nullptr;
    QLabel *m_typeLabel = nullptr;
    QLabel *m_messageLabel = nullptr;
    QLabel *m_adviceLabel = nullptr;
    QLabel *m_notConfiguredLabel = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QLineEdit *m_emailEdit = nullptr;
    QPlainTextEdit *m_commentEdit = nullptr;
    QCheckBox *m_processesCheck = nullptr;
    QPlainTextEdit *m_reportEdit = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QPushButton *m_continueButton = nullptr;
    QPushButton *m_terminateButton = nullptr;
    QPushButton *m_sendButton = nullptr;
    bool m_cancelled = false;
};
