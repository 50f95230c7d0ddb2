/*
 * Shows a failure in a dialog of three pages and leads the user from the error, through a form
 * with a preview, to the progress of the sending. One button drives this path: it opens the form,
 * then accepts the dialog, and at last cancels the sending. The window sends nothing itself. Its
 * caller runs exec(), reads reportText() and details() after acceptance, then calls showSending()
 * and setProgress(), and listens for cancelSending().
 */
#include "ui/errors/ErrorReportWindow.h"

#include "model/UserPrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Plain text is set explicitly because QLabel otherwise guesses the format, and an error message
// containing something like <b> would be shown as markup instead of as written.
QLabel *wrapped(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}
} // namespace

// The prompts are kept by reference and must outlive the window, while the texts of the failure
// are copied into labels. An empty builder is accepted and leaves the preview empty. Without
// canSend the first page carries a note and the send button is disabled, so the form cannot be
// reached.
ErrorReportWindow::ErrorReportWindow(UserPrompts &prompts, const FailureInfo &failure, TextBuilder builder, bool canSend,
                                     QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_prompts(prompts), m_builder(std::move(builder))
{
    setObjectName(QStringLiteral("frmExcReport"));
    setWindowTitle(QStringLiteral("Error"));
    auto *layout = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);

    // The failure.
    m_errorTab = new QWidget;
    m_errorTab->setObjectName(QStringLiteral("tabError"));
    auto *errorLayout = new QVBoxLayout(m_errorTab);
    m_introLabel = wrapped(QStringLiteral("Se ha producido el siguiente error en la aplicación:"), m_errorTab);
    m_introLabel->setObjectName(QStringLiteral("lblIntro"));
    m_typeLabel = wrapped(failure.className, m_errorTab);
    m_typeLabel->setObjectName(QStringLiteral("lblType"));
    m_messageLabel = wrapped(failure.message, m_errorTab);
    m_messageLabel->setObjectName(QStringLiteral("lblMsg"));
    m_messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The type and the message are set in bold blue to stand out from the fixed wording around
    // them.
    for (QLabel *l : {m_typeLabel, m_messageLabel}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0x00, 0x5A, 0xCE));
        l->setPalette(p);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    m_adviceLabel = wrapped(QStringLiteral("Puede continuar trabajando pero es posible que se produzcan más errores, se "
                                       "recomienda que lo intente pero que salve los datos no guardados a la mayor "
                                       "brevedad posible."),
                        m_errorTab);
    m_notConfiguredLabel = wrapped(QStringLiteral("El envío de informes no está configurado en esta instalación."),
                               m_errorTab);
    m_notConfiguredLabel->setObjectName(QStringLiteral("lblNotConfigured"));
    m_notConfiguredLabel->setVisible(!canSend);
    errorLayout->addWidget(m_introLabel);
    errorLayout->addWidget(m_typeLabel);
    errorLayout->addWidget(m_messageLabel);
    errorLayout->addWidget(m_adviceLabel);
    errorLayout->addWidget(m_notConfiguredLabel);
    errorLayout->addStretch();
    m_pages->addWidget(m_errorTab);

    // The send form, with the text that would go.
    m_sendTab = new QWidget;
    m_sendTab->setObjectName(QStringLiteral("tabSend"));
    auto *sendLayout = new QVBoxLayout(m_sendTab);
    sendLayout->addWidget(wrapped(QStringLiteral("Si lo desea puede indicar su nombre y dirección de correo "
                                                 "electrónico, si no el informe se enviará de forma anónima."),
                                  m_sendTab));
    auto *form = new QFormLayout;
    m_nameEdit = new QLineEdit(m_sendTab);
    m_nameEdit->setObjectName(QStringLiteral("edtName"));
    m_emailEdit = new QLineEdit(m_sendTab);
    m_emailEdit->setObjectName(QStringLiteral("edtEmail"));
    form->addRow(QStringLiteral("Nombre:"), m_nameEdit);
    form->addRow(QStringLiteral("Email:"), m_emailEdit);
    sendLayout->addLayout(form);
    sendLayout->addWidget(wrapped(QStringLiteral("Por favor, describa que estaba haciendo cuando se produjo el error:"),
                                  m_sendTab));
    m_commentEdit = new QPlainTextEdit(m_sendTab);
    m_commentEdit->setObjectName(QStringLiteral("mmoMsg"));
    m_commentEdit->setMaximumHeight(70);
    sendLayout->addWidget(m_commentEdit);
    m_processesCheck = new QCheckBox(QStringLiteral("Incluir la lista de programas en ejecución"), m_sendTab);
    m_processesCheck->setObjectName(QStringLiteral("chkProcesses"));
    sendLayout->addWidget(m_processesCheck);
    sendLayout->addWidget(wrapped(QStringLiteral("Este es el texto exacto que se enviará:"), m_sendTab));
    m_reportEdit = new QPlainTextEdit(m_sendTab);
    m_reportEdit->setObjectName(QStringLiteral("mmoReport"));
    // Read-only, so the text changes only through refreshPreview() and stays in step with the
    // fields above it.
    m_reportEdit->setReadOnly(true);
    // Without wrapping, each line of the report appears as one line, and long ones are scrolled
    // sideways.
    m_reportEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    sendLayout->addWidget(m_reportEdit, 1);
    m_pages->addWidget(m_sendTab);
    // The preview is rebuilt at each change of a field because the caller sends exactly what
    // reportText() returns. setSender() also triggers this, even while the first page is showing.
    connect(m_nameEdit, &QLineEdit::textChanged, this, &ErrorReportWindow::refreshPreview);
    connect(m_emailEdit, &QLineEdit::textChanged, this, &ErrorReportWindow::refreshPreview);
    connect(m_commentEdit, &QPlainTextEdit::textChanged, this, &ErrorReportWindow::refreshPreview);
    connect(m_processesCheck, &QCheckBox::toggled, this, &ErrorReportWindow::refreshPreview);

    // The sending.
    m_progressTab = new QWidget;
    m_progressTab->setObjectName(QStringLiteral("tabProgress"));
    auto *progressLayout = new QVBoxLayout(m_progressTab);
    m_progressBar = new QProgressBar(m_progressTab);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    // The range must match the limits in setProgress().
    m_progressBar->setRange(0, 5);
    m_progressBar->setValue(0);
    progressLayout->addStretch();
    progressLayout->addWidget(m_progressBar);
    progressLayout->addStretch();
    m_pages->addWidget(m_progressTab);

    m_continueButton = new QPushButton(QStringLiteral("Continuar"), this);
    m_continueButton->setObjectName(QStringLiteral("btnContinue"));
    m_terminateButton = new QPushButton(QStringLiteral("Terminar"), this);
    m_terminateButton->setObjectName(QStringLiteral("btnClose"));
    m_sendButton = new QPushButton(QStringLiteral("Enviar informe"), this);
    m_sendButton->setObjectName(QStringLiteral("btnSend"));
    m_sendButton->setEnabled(canSend);
    if (!canSend)
        m_sendButton->setToolTip(m_notConfiguredLabel->text());
    // Enter is tied to carrying on rather than to sending or ending the program.
    m_continueButton->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_sendButton);
    buttons->addStretch();
    buttons->addWidget(m_continueButton);
    buttons->addWidget(m_terminateButton);
    layout->addLayout(buttons);
    // Rejecting makes exec() return Rejected, which the caller takes as "do not send".
    connect(m_continueButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_terminateButton, &QPushButton::clicked, this, &ErrorReportWindow::terminateClicked);
    connect(m_sendButton, &QPushButton::clicked, this, &ErrorReportWindow::sendClicked);

    // This comes last because showPage() goes through all three pages and needs the finished
    // layout to work out the size.
    showPage(m_errorTab, 230);
}

void ErrorReportWindow::showPage(QWidget *page, int height)
{
    // A stacked widget normally asks for the room of its largest page. Pages with an Ignored
    // policy do not count, so only the shown page decides the size.
    for (QWidget *p : {m_errorTab, m_sendTab, m_progressTab})
        p->setSizePolicy(p == page ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                         p == page ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    m_pages->setCurrentWidget(page);
    m_pages->adjustSize();
    // The layout is brought up to date first, otherwise minimumSizeHint() below could still
    // reflect the previous page.
    layout()->activate();
    // The width never shrinks below its current value or 460, but the height can. Going from the
    // form to the progress page asks for 145, and if the minimum hint is 180 the window becomes
    // 180 high.
    resize(qMax(width(), 460), qMax(height, minimumSizeHint().height()));
}

// Changes wording and visibility only, so the steps of sendClicked() stay the same. There is
// nothing left to terminate, as the failed run is already over. It should be called before the
// window is shown.
void ErrorReportWindow::setCrashMode()
{
    m_introLabel->setText(QStringLiteral("La última vez que se usó, el programa se cerró de forma inesperada por el "
                                     "siguiente fallo:"));
    m_adviceLabel->setText(QStringLiteral("Puede enviar un informe del fallo para ayudar a corregirlo. Antes de "
                                      "enviarlo verá el texto exacto que se envía."));
    m_continueButton->setText(QStringLiteral("No enviar"));
    m_terminateButton->setVisible(false);
}

// The number is the order in which the constructor added the pages.
// ErrorReporter::offerCrashReports() compares it with 2, so that order must be kept.
int ErrorReportWindow::page() const { return m_pages->currentIndex(); }

QString ErrorReportWindow::reportText() const { return m_reportEdit->toPlainText(); }

// The texts are returned as typed, without trimming.
ReporterDetails ErrorReportWindow::details() const
{
    return {m_nameEdit->text(), m_emailEdit->text(), m_commentEdit->toPlainText()};
}

void ErrorReportWindow::setSender(const QString &name, const QString &email)
{
    m_nameEdit->setText(name);
    m_emailEdit->setText(email);
}

bool ErrorReportWindow::includeProcesses() const { return m_processesCheck->isChecked(); }

// Runs at each keystroke, so the builder has to be quick; ErrorReporter keeps its description of
// the machine for this reason.
void ErrorReportWindow::refreshPreview()
{
    if (m_builder)
        m_reportEdit->setPlainText(m_builder(details(), includeProcesses()));
}

// The meaning of the click depends on the current page. Opening the form returns without closing
// the dialog, so a report needs a second, separate click after the text has been shown.
void ErrorReportWindow::sendClicked()
{
    if (m_pages->currentWidget() == m_errorTab) {
        setWindowTitle(QStringLiteral("Formulario"));
        m_terminateButton->hide();
        m_continueButton->setText(QStringLiteral("No enviar"));
        // Built here because no field may have changed yet, in which case the preview would still
        // be empty.
        refreshPreview();
        // The window is widened first, as showPage() keeps a larger width: 460 becomes 560 here
        // and stays 560.
        resize(qMax(width(), 560), height());
        showPage(m_sendTab, 520);
        m_nameEdit->setFocus();
        return;
    }
    if (m_pages->currentWidget() == m_sendTab) {
        // The user's yes: the text shown is the text sent.
        accept();
        return;
    }
    // On the progress page the button cancels the sending.
    m_cancelled = true;
    // Disabled after the first click, so a cancellation is signalled once. showSending() enables
    // the button again.
    m_sendButton->setEnabled(false);
    emit cancelSending();
}

// Meant for the time after exec() has returned, when the dialog is hidden but still exists. It
// clears an earlier cancellation, and returns at once, so the caller must keep events running for
// the progress and the button to work.
void ErrorReportWindow::showSending()
{
    setWindowTitle(QStringLiteral("Enviando informe..."));
    m_continueButton->hide();
    m_terminateButton->hide();
    m_sendButton->setText(QStringLiteral("Cancelar"));
    m_sendButton->setEnabled(true);
    m_cancelled = false;
    // Modal again, so that only "Cancelar" answers while the report goes.
    setModal(true);
    showPage(m_progressTab, 145);
    show();
}

// Steps outside the bar are clamped: 7 shows as 5 and -1 as 0.
void ErrorReportWindow::setProgress(int step) { m_progressBar->setValue(qBound(0, step, 5)); }

// The question defaults to No, and any answer other than Yes leaves the window open. After a Yes
// the dialog is rejected first, so no report is sent, and then the callback runs if one is set.
void ErrorReportWindow::terminateClicked()
{
    const int answer = m_prompts.messageBox(QStringLiteral("Si cierra la aplicación ahora perderá los datos no "
                                                           "guardados\n¿Está seguro?"),
                                            QStringLiteral("Terminar aplicación"), BoxIcon::Question, BoxButtons::YesNo,
                                            mrNo);
    if (answer != mrYes)
        return;
    reject();
    if (onTerminate)
        onTerminate();
}
