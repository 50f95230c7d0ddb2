#include "ErrorReportWindow.h"

#include "UserPrompts.h"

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
QLabel *wrapped(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}
} // namespace

ErrorReportWindow::ErrorReportWindow(UserPrompts &prompts, const FailureInfo &failure, TextBuilder builder, bool canSend,
                                     QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_prompts(prompts), m_builder(std::move(builder))
{
    setObjectName(QStringLiteral("frmExcReport"));
    setWindowTitle(QStringLiteral("Error"));
    auto *layout = new QVBoxLayout(this);
    pages = new QStackedWidget(this);
    layout->addWidget(pages);

    // The failure.
    tabError = new QWidget;
    tabError->setObjectName(QStringLiteral("tabError"));
    auto *errorLayout = new QVBoxLayout(tabError);
    lblIntro = wrapped(QStringLiteral("Se ha producido el siguiente error en la aplicación:"), tabError);
    lblType = wrapped(failure.className, tabError);
    lblType->setObjectName(QStringLiteral("lblType"));
    lblMsg = wrapped(failure.message, tabError);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLabel *l : {lblType, lblMsg}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0x00, 0x5A, 0xCE));
        l->setPalette(p);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    lblAdvice = wrapped(QStringLiteral("Puede continuar trabajando pero es posible que se produzcan más errores, se "
                                       "recomienda que lo intente pero que salve los datos no guardados a la mayor "
                                       "brevedad posible."),
                        tabError);
    lblNotConfigured = wrapped(QStringLiteral("El envío de informes no está configurado en esta instalación."),
                               tabError);
    lblNotConfigured->setObjectName(QStringLiteral("lblNotConfigured"));
    lblNotConfigured->setVisible(!canSend);
    errorLayout->addWidget(lblIntro);
    errorLayout->addWidget(lblType);
    errorLayout->addWidget(lblMsg);
    errorLayout->addWidget(lblAdvice);
    errorLayout->addWidget(lblNotConfigured);
    errorLayout->addStretch();
    pages->addWidget(tabError);

    // The send form, with the text that would go.
    tabSend = new QWidget;
    tabSend->setObjectName(QStringLiteral("tabSend"));
    auto *sendLayout = new QVBoxLayout(tabSend);
    sendLayout->addWidget(wrapped(QStringLiteral("Si lo desea puede indicar su nombre y dirección de correo "
                                                 "electrónico, si no el informe se enviará de forma anónima."),
                                  tabSend));
    auto *form = new QFormLayout;
    edtName = new QLineEdit(tabSend);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtEmail = new QLineEdit(tabSend);
    edtEmail->setObjectName(QStringLiteral("edtEmail"));
    form->addRow(QStringLiteral("Nombre:"), edtName);
    form->addRow(QStringLiteral("Email:"), edtEmail);
    sendLayout->addLayout(form);
    sendLayout->addWidget(wrapped(QStringLiteral("Por favor, describa que estaba haciendo cuando se produjo el error:"),
                                  tabSend));
    mmoMsg = new QPlainTextEdit(tabSend);
    mmoMsg->setObjectName(QStringLiteral("mmoMsg"));
    mmoMsg->setMaximumHeight(70);
    sendLayout->addWidget(mmoMsg);
    chkProcesses = new QCheckBox(QStringLiteral("Incluir la lista de programas en ejecución"), tabSend);
    chkProcesses->setObjectName(QStringLiteral("chkProcesses"));
    sendLayout->addWidget(chkProcesses);
    sendLayout->addWidget(wrapped(QStringLiteral("Este es el texto exacto que se enviará:"), tabSend));
    mmoReport = new QPlainTextEdit(tabSend);
    mmoReport->setObjectName(QStringLiteral("mmoReport"));
    mmoReport->setReadOnly(true);
    mmoReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    sendLayout->addWidget(mmoReport, 1);
    pages->addWidget(tabSend);
    connect(edtName, &QLineEdit::textChanged, this, &ErrorReportWindow::refreshPreview);
    connect(edtEmail, &QLineEdit::textChanged, this, &ErrorReportWindow::refreshPreview);
    connect(mmoMsg, &QPlainTextEdit::textChanged, this, &ErrorReportWindow::refreshPreview);
    connect(chkProcesses, &QCheckBox::toggled, this, &ErrorReportWindow::refreshPreview);

    // The sending.
    tabProgress = new QWidget;
    tabProgress->setObjectName(QStringLiteral("tabProgress"));
    auto *progressLayout = new QVBoxLayout(tabProgress);
    ProgressBar = new QProgressBar(tabProgress);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 5);
    ProgressBar->setValue(0);
    progressLayout->addStretch();
    progressLayout->addWidget(ProgressBar);
    progressLayout->addStretch();
    pages->addWidget(tabProgress);

    btnContinue = new QPushButton(QStringLiteral("Continuar"), this);
    btnContinue->setObjectName(QStringLiteral("btnContinue"));
    btnClose = new QPushButton(QStringLiteral("Terminar"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnSend = new QPushButton(QStringLiteral("Enviar informe"), this);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnSend->setEnabled(canSend);
    if (!canSend)
        btnSend->setToolTip(lblNotConfigured->text());
    btnContinue->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnSend);
    buttons->addStretch();
    buttons->addWidget(btnContinue);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnContinue, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnClose, &QPushButton::clicked, this, &ErrorReportWindow::btnCloseClick);
    connect(btnSend, &QPushButton::clicked, this, &ErrorReportWindow::btnSendClick);

    showPage(tabError, 230);
}

void ErrorReportWindow::showPage(QWidget *page, int height)
{
    for (QWidget *p : {tabError, tabSend, tabProgress})
        p->setSizePolicy(p == page ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                         p == page ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    pages->setCurrentWidget(page);
    pages->adjustSize();
    layout()->activate();
    resize(qMax(width(), 460), qMax(height, minimumSizeHint().height()));
}

void ErrorReportWindow::setCrashMode()
{
    lblIntro->setText(QStringLiteral("La última vez que se usó, el programa se cerró de forma inesperada por el "
                                     "siguiente fallo:"));
    lblAdvice->setText(QStringLiteral("Puede enviar un informe del fallo para ayudar a corregirlo. Antes de "
                                      "enviarlo verá el texto exacto que se envía."));
    btnContinue->setText(QStringLiteral("No enviar"));
    btnClose->setVisible(false);
}

int ErrorReportWindow::page() const { return pages->currentIndex(); }

QString ErrorReportWindow::reportText() const { return mmoReport->toPlainText(); }

ReporterDetails ErrorReportWindow::details() const
{
    return {edtName->text(), edtEmail->text(), mmoMsg->toPlainText()};
}

bool ErrorReportWindow::includeProcesses() const { return chkProcesses->isChecked(); }

void ErrorReportWindow::refreshPreview()
{
    if (m_builder)
        mmoReport->setPlainText(m_builder(details(), includeProcesses()));
}

void ErrorReportWindow::btnSendClick()
{
    if (pages->currentWidget() == tabError) {
        setWindowTitle(QStringLiteral("Formulario"));
        btnClose->hide();
        btnContinue->setText(QStringLiteral("No enviar"));
        refreshPreview();
        resize(qMax(width(), 560), height());
        showPage(tabSend, 520);
        edtName->setFocus();
        return;
    }
    if (pages->currentWidget() == tabSend) {
        // The user's yes: the text shown is the text sent.
        accept();
        return;
    }
    // On the progress page the button cancels the sending.
    m_cancelled = true;
    btnSend->setEnabled(false);
    emit cancelSending();
}

void ErrorReportWindow::showSending()
{
    setWindowTitle(QStringLiteral("Enviando informe..."));
    btnContinue->hide();
    btnClose->hide();
    btnSend->setText(QStringLiteral("Cancelar"));
    btnSend->setEnabled(true);
    m_cancelled = false;
    // Modal again, so that only "Cancelar" answers while the report goes.
    setModal(true);
    showPage(tabProgress, 145);
    show();
}

void ErrorReportWindow::setProgress(int step) { ProgressBar->setValue(qBound(0, step, 5)); }

void ErrorReportWindow::btnCloseClick()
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
