/*
 * Builds the update window and runs one version check through its visible states. Activation
 * queues checkForUpdate, which resets the labels and starts m_check; its finished signal leads to
 * onReply, which shows the link, the "no update" text or "ERROR". m_updateAddress is filled when a
 * newer version is found and cleared on the other outcomes, and the link's click reads it.
 * m_waiting covers the gap between queuing a check and starting it, so isChecking is true
 * throughout.
 */
#include "ui/updates/CheckVersionWindow.h"

#include "storage/Settings.h"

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
    m_ownVersionLabel = new QLabel(ownVersion);
    m_ownVersionLabel->setObjectName(QStringLiteral("lblVersion1"));
    grid->addWidget(m_ownVersionLabel, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Última versión disponible:")), 1, 0);
    m_latestVersionLabel = new QLabel(QStringLiteral("Espere..."));
    m_latestVersionLabel->setObjectName(QStringLiteral("lblVersion2"));
    // The text set here later comes from the server's reply, so it is shown literally and not
    // interpreted as markup.
    m_latestVersionLabel->setTextFormat(Qt::PlainText);
    grid->addWidget(m_latestVersionLabel, 1, 1);
    layout->addLayout(grid);

    m_checkingLabel = new QLabel(QStringLiteral("Comprobando si existe una actualización"));
    m_checkingLabel->setObjectName(QStringLiteral("lblChecking"));
    m_updateLabel = new QLabel(QStringLiteral("<a href=\"#\">Haga clic aquí para actualizar su programa</a>"));
    m_updateLabel->setObjectName(QStringLiteral("lblUpdate"));
    m_updateLabel->setTextFormat(Qt::RichText);
    m_updateLabel->setCursor(Qt::PointingHandCursor);
    m_updateLabel->hide();
    // The "#" in the link is a placeholder: the label reports the click through linkActivated, and
    // the address opened is the one held in m_updateAddress at that moment.
    connect(m_updateLabel, &QLabel::linkActivated, this, [this] { openUpdateAddress(); });
    m_noUpdateLabel = new QLabel(QStringLiteral("No necesita actualizarse"));
    m_noUpdateLabel->setObjectName(QStringLiteral("lblNo"));
    m_noUpdateLabel->hide();
    m_reasonLabel = new QLabel;
    m_reasonLabel->setObjectName(QStringLiteral("lblReason"));
    m_reasonLabel->setTextFormat(Qt::PlainText);
    m_reasonLabel->setWordWrap(true);
    QPalette grey = m_reasonLabel->palette();
    grey.setColor(QPalette::WindowText, QColor(0x70, 0x70, 0x70));
    m_reasonLabel->setPalette(grey);
    m_reasonLabel->hide();
    // The labels are stacked in this order. Hidden ones take no room in the layout, so the visible
    // result moves up under the grid.
    for (QLabel *l : {m_checkingLabel, m_updateLabel, m_noUpdateLabel, m_reasonLabel})
        layout->addWidget(l);

    m_progressBar = new QProgressBar;
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    // The steps are 1 when a check begins, 2 while the request is running and 3 when the reply
    // arrives; onReply then returns the bar to 0.
    m_progressBar->setRange(0, 3);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_closeButton = new QPushButton(QStringLiteral("Cerrar"));
    m_closeButton->setObjectName(QStringLiteral("btnCancel"));
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_progressBar, 1);
    bottom->addWidget(m_closeButton);
    layout->addLayout(bottom);

    connect(&m_check, &VersionCheck::finished, this, &CheckVersionWindow::onReply);
    setMinimumWidth(300);
}

bool CheckVersionWindow::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    // Every return to the window asks again, once it has been painted.
    if (event->type() == QEvent::WindowActivate && !isChecking()) {
        // Set before queuing, so that a second activation arriving before the queued call runs
        // does not queue another check. The call clears it first and then starts the check.
        m_waiting = true;
        QMetaObject::invokeMethod(this, [this] { m_waiting = false; checkForUpdate(); }, Qt::QueuedConnection);
    }
    return handled;
}

void CheckVersionWindow::checkForUpdate()
{
    // A direct call can come while a request is pending; returning here keeps that request and its
    // labels untouched.
    if (m_check.isRunning())
        return;
    m_closeButton->setEnabled(false);
    m_checkingLabel->show();
    m_updateLabel->hide();
    m_noUpdateLabel->hide();
    m_reasonLabel->hide();
    m_latestVersionLabel->setText(QStringLiteral("Espere..."));
    m_progressBar->setValue(1);
    m_check.start(m_address);
    // The check may already have ended inside start, in which case onReply has put the bar back to
    // 0 and it must stay there.
    if (m_check.isRunning())
        m_progressBar->setValue(2);
}

void CheckVersionWindow::onReply(const VersionReply &reply)
{
    m_progressBar->setValue(3);
    const QList<int> own = parseVersion(m_ownVersion);
    // An own version that cannot be parsed counts as a failure too, since there would be nothing
    // to compare the reply with.
    bool ok = reply.ok && !own.isEmpty();
    if (ok) {
        m_latestVersionLabel->setText(reply.newest);
        // A negative result means this program is the older one. Equal versions, or an own version
        // newer than the server's, take the other branch and offer nothing.
        if (compareVersions(own, parseVersion(reply.newest)) < 0) {
            m_updateAddress = reply.address;
            m_updateLabel->show();
        } else {
            m_updateAddress.clear();
            m_noUpdateLabel->show();
        }
    } else {
        m_updateAddress.clear();
        m_latestVersionLabel->setText(QStringLiteral("ERROR"));
        m_reasonLabel->setText(reply.why);
        m_reasonLabel->setVisible(!reply.why.isEmpty());
    }
    m_checkingLabel->hide();
    m_closeButton->setEnabled(true);
    m_progressBar->setValue(0);
    // Emitted last, so that receivers find the labels, the button and updateAddress already
    // settled. True means the comparison could be made, not that an update exists.
    emit checkFinished(ok);
}

void CheckVersionWindow::openUpdateAddress()
{
    if (!m_updateAddress.isEmpty())
        openWebAddress(m_prompts, m_updateAddress);
}
