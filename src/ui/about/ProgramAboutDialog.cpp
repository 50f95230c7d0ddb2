/*
 * Fills a base about window with a drawn logo, a rights notice and a memo of legal text and
 * credits. The constructor creates the two extra labels, then rearranges the layout the base class
 * has already built, so it relies on the inherited labels and memo existing by then. The texts are
 * put together when asked for, from the current year, the running Qt version and the system name.
 */
#include "ui/about/ProgramAboutDialog.h"

#include <QBoxLayout>
#include <QDate>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSysInfo>
#include <QtGlobal>

namespace {
QPixmap logo(qreal dpr)
{
    const QSize size(64, 64);
    // At a ratio of 2 this holds 128 x 128 pixels. Setting the ratio before painting lets the
    // drawing below keep its 64 x 64 coordinates.
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, QColor(0x2F, 0x6F, 0xB5));
    g.setColorAt(1, QColor(0x1A, 0x3C, 0x66));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(17, 15, 30, 34));
    p.drawLine(QPointF(23, 25), QPointF(41, 25));
    p.drawLine(QPointF(23, 33), QPointF(41, 33));
    p.drawLine(QPointF(23, 41), QPointF(34, 41));
    return pm;
}
} // namespace

QString ProgramAboutDialog::noticeText()
{
    return QStringLiteral("© 2010-%1 VLK. Todos los derechos reservados.").arg(QDate::currentDate().year());
}

QString ProgramAboutDialog::memoText()
{
    // The two-argument arg() fills %1 and %2 in one pass, so a percent sign in the first value is
    // not taken for a placeholder.
    return QStringLiteral(
               "Este programa se ofrece tal cual, sin garantía de ningún tipo, expresa o implícita. El autor no "
               "responde de los daños que pudiera causar su uso. Sus cuentas se guardan solo en este equipo: haga "
               "copias de seguridad con regularidad.\n"
               "\n"
               "Créditos:\n"
               "- Qt %1 (The Qt Company y colaboradores), bajo la licencia LGPL v3.\n"
               "- Qt WebEngine y Chromium, para la página de formación.\n"
               "- libcurl (Daniel Stenberg y colaboradores), para el envío de informes de error.\n"
               "- Sistema: %2.")
        .arg(QString::fromLatin1(qVersion()), QSysInfo::prettyProductName());
}

ProgramAboutDialog::ProgramAboutDialog(UserPrompts &prompts, Settings *settings, QWidget *parent) : AboutDialog(prompts, settings, parent)
{
    setObjectName(QStringLiteral("frmAbout1"));
    m_logoLabel = new QLabel(this);
    m_logoLabel->setObjectName(QStringLiteral("imgLogo"));
    m_logoLabel->setPixmap(logo(devicePixelRatioF()));
    m_noticeLabel = new QLabel(noticeText(), this);
    m_noticeLabel->setObjectName(QStringLiteral("lblNotice"));
    m_noticeLabel->setTextFormat(Qt::PlainText);
    m_memo->setPlainText(memoText());

    // The picture beside the product's name, the notice under the version.
    if (auto *box = qobject_cast<QBoxLayout *>(layout())) {
        // The position must be read before the label is removed, as indexOf finds nothing
        // afterwards; the new row then takes the same place.
        const int at = box->indexOf(m_productLabel);
        box->removeWidget(m_productLabel);
        auto *top = new QHBoxLayout;
        top->addWidget(m_logoLabel);
        top->addWidget(m_productLabel, 1);
        box->insertLayout(at, top);
        box->insertWidget(box->indexOf(m_versionLabel) + 1, m_noticeLabel);
    }
    // The size is set relative to the inherited font, so a 10 point label becomes 15 point.
    QFont big = m_productLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    m_productLabel->setFont(big);
    resize(440, 360);
}
