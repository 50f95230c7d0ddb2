#include "CheckVersionWindow.h"

#include "Settings.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

CheckVersionWindow::CheckVersionWindow(const QUrl &address, const QString &ownVersion, UserPrompts &prompts,
                                       QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      m_prompts(prompts), m_address(address), m_ownVersion(ownVersion)
{
    setObjectName(QStringLiteral("frmCheckVersion"));
    setWindowTitle(QStringLiteral("Conexión a Internet"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Versión del programa:")), 0, 0);
    lblOwnVersion = new QLabel(ownVersion);
    lblOwnVersion->setObjectName(QStringLiteral("lblVersion1"));
    grid->addWidget(lblOwnVersion, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Última versión disponible:")), 1, 0);
    lblLatestVersion = new QLabel(QStringLiteral("Espere..."));
    lblLatestVersion->setObjectName(QStringLiteral("lblVersion2"));
    lblLatestVersion->setTextFormat(Qt::PlainText);
    grid->addWidget(lblLatestVersion, 1, 1);
    layout->addLayout(grid);

    lblChecking = new QLabel(QStringLiteral("Comprobando si existe una actualización"));
    lblChecking->setObjectName(QStringLiteral("lblChecking"));
    lblUpdate = new QLabel(QStringLiteral("<a href=\"#\">Haga clic aquí para actualizar su programa</a>"));
    lblUpdate->setObjectName(QStringLiteral("lblUpdate"));
    lblUpdate->setTextFormat(Qt::RichText);
    lblUpdate->setCursor(Qt::PointingHandCursor);
    lblUpdate->hide();
    connect(lblUpdate, &QLabel::linkActivated, this, [this] { lblUpdateClick(); });
    lblNo = new QLabel(QStringLiteral("No necesita actualizarse"));
    lblNo->setObjectName(QStringLiteral("lblNo"));
    lblNo->hide();
    lblReason = new QLabel;
    lblReason->setObjectName(QStringLiteral("lblReason"));
    lblReason->setTextFormat(Qt::PlainText);
    lblReason->setWordWrap(true);
    QPalette grey = lblReason->palette();
    grey.setColor(QPalette::WindowText, QColor(0x70, 0x70, 0x70));
    lblReason->setPalette(grey);
    lblReason->hide();
    for (QLabel *l : {lblChecking, lblUpdate, lblNo, lblReason})
        layout->addWidget(l);

    ProgressBar = new QProgressBar;
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 3);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    btnCancel = new QPushButton(QStringLiteral("Cerrar"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(ProgressBar, 1);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);

    connect(&m_check, &VersionCheck::finished, this, &CheckVersionWindow::onReply);
    setMinimumWidth(300);
}

bool CheckVersionWindow::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    // Every return to the window asks again, once it has been painted.
    if (event->type() == QEvent::WindowActivate && !isChecking()) {
        m_waiting = true;
        QMetaObject::invokeMethod(this, [this] { m_waiting = false; checkForUpdate(); }, Qt::QueuedConnection);
    }
    return handled;
}

void CheckVersionWindow::checkForUpdate()
{
    if (m_check.isRunning())
        return;
    btnCancel->setEnabled(false);
    lblChecking->show();
    lblUpdate->hide();
    lblNo->hide();
    lblReason->hide();
    lblLatestVersion->setText(QStringLiteral("Espere..."));
    ProgressBar->setValue(1);
    m_check.start(m_address);
    if (m_check.isRunning())
        ProgressBar->setValue(2);
}

void CheckVersionWindow::onReply(const VersionReply &reply)
{
    ProgressBar->setValue(3);
    const QList<int> own = parseVersion(m_ownVersion);
    bool ok = reply.ok && !own.isEmpty();
    if (ok) {
        lblLatestVersion->setText(reply.newest);
        if (compareVersions(own, parseVersion(reply.newest)) < 0) {
            m_updateAddress = reply.address;
            lblUpdate->show();
        } else {
            m_updateAddress.clear();
            lblNo->show();
        }
    } else {
        m_updateAddress.clear();
        lblLatestVersion->setText(QStringLiteral("ERROR"));
        lblReason->setText(reply.why);
        lblReason->setVisible(!reply.why.isEmpty());
    }
    lblChecking->hide();
    btnCancel->setEnabled(true);
    ProgressBar->setValue(0);
    emit checkFinished(ok);
}

void CheckVersionWindow::lblUpdateClick()
{
    if (!m_updateAddress.isEmpty())
        openWebAddress(m_prompts, m_updateAddress);
}
