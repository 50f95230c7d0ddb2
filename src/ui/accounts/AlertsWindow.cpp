#include "AlertsWindow.h"

#include "HelpViewer.h"

#include <QAction>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

AlertsWindow::AlertsWindow(UserPrompts &prompts, const QString &text, QWidget *parent)
    : QDialog(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("FormAlertes"));
    setWindowTitle(QStringLiteral("Alertas"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(617, 270);

    Memo = new QPlainTextEdit;
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The budget alert lines its figures up in columns: a fixed-pitch font is
    // asked for, whichever family the system offers as its fixed font (some
    // monospaced families are not listed as such by the font configuration).
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFixedPitch(true);
    fixed.setPointSize(8);
    Memo->setFont(fixed);
    Memo->viewport()->setCursor(Qt::ArrowCursor);
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Memo->setPlainText(shown);
    Memo->installEventFilter(this);

    ButtonOK = new QPushButton(QStringLiteral("Aceptar"));
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    ButtonHelp = new QPushButton(QStringLiteral("&Ayuda"));
    ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
    ButtonHelp->setAutoDefault(false);
    connect(ButtonHelp, &QPushButton::clicked, this, [this] { ShowHelp(m_prompts, HelpContext::Alerts); });
    auto *help = new QAction(this);
    help->setObjectName(QStringLiteral("actAide"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    connect(help, &QAction::triggered, this, [this] { ShowHelp(m_prompts, HelpContext::Alerts); });
    addAction(help);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonHelp);
    auto *l = new QVBoxLayout(this);
    l->addWidget(Memo, 1);
    l->addLayout(buttons);
    ButtonOK->setFocus();
}

QStringList AlertsWindow::lines() const
{
    return Memo->toPlainText().split(QLatin1Char('\n'));
}

bool AlertsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The text is only read: the keyboard stays on "Aceptar".
    if (watched == Memo && event->type() == QEvent::FocusIn)
        ButtonOK->setFocus();
    return QDialog::eventFilter(watched, event);
}
