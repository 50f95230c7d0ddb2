/*
 * Shows a block of alert text in a read-only window that stays on top, with a button to accept and
 * one for help. The constructor turns all line endings into "\n", the separator lines() splits on.
 * An event filter on the text sends the keyboard focus back to the accept button.
 */
#include "ui/accounts/AlertsWindow.h"

#include "ui/help/HelpViewer.h"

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

    m_textEdit = new QPlainTextEdit;
    m_textEdit->setObjectName(QStringLiteral("Memo"));
    m_textEdit->setReadOnly(true);
    m_textEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The budget alert lines its figures up in columns: a fixed-pitch font is
    // asked for, whichever family the system offers as its fixed font (some
    // monospaced families are not listed as such by the font configuration).
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFixedPitch(true);
    fixed.setPointSize(8);
    m_textEdit->setFont(fixed);
    // Set on the viewport, the part of the edit that lies under the mouse, to replace the text
    // cursor with an arrow.
    m_textEdit->viewport()->setCursor(Qt::ArrowCursor);
    QString shown = text;
    // The pair goes first: replacing "\r" alone before it would turn "a\r\nb" into "a\n\nb" and
    // add a blank line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_textEdit->setPlainText(shown);
    m_textEdit->installEventFilter(this);

    m_okButton = new QPushButton(QStringLiteral("Aceptar"));
    m_okButton->setObjectName(QStringLiteral("ButtonOK"));
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    m_helpButton = new QPushButton(QStringLiteral("&Ayuda"));
    m_helpButton->setObjectName(QStringLiteral("ButtonHelp"));
    // Keeps Enter on "Aceptar", as an auto-default button would become the default on getting the
    // focus.
    m_helpButton->setAutoDefault(false);
    connect(m_helpButton, &QPushButton::clicked, this, [this] { ShowHelp(m_prompts, HelpContext::Alerts); });
    auto *help = new QAction(this);
    help->setObjectName(QStringLiteral("actAide"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    connect(help, &QAction::triggered, this, [this] { ShowHelp(m_prompts, HelpContext::Alerts); });
    addAction(help);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_helpButton);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_textEdit, 1);
    l->addLayout(buttons);
    m_okButton->setFocus();
}

// Empty text gives a list with one empty string, not an empty list, and a final line break adds an
// empty last entry.
QStringList AlertsWindow::lines() const
{
    return m_textEdit->toPlainText().split(QLatin1Char('\n'));
}

bool AlertsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The text is only read: the keyboard stays on "Aceptar".
    if (watched == m_textEdit && event->type() == QEvent::FocusIn)
        m_okButton->setFocus();
    // The focus event is passed on as well, so the edit still does its own handling of it.
    return QDialog::eventFilter(watched, event);
}
