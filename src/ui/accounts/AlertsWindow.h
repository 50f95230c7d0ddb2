#pragma once

// "Alertas": the alerts of the open account (overdraft, maximum balance,
// schedules inserted, budget) in a read-only fixed-pitch text, shown modally
// over the main window.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class UserPrompts;

class AlertsWindow : public QDialog
{
    Q_OBJECT
public:
    // The text is split at its line breaks (CR LF, LF or a bare CR).
    AlertsWindow(UserPrompts &prompts, const QString &text, QWidget *parent = nullptr);

    // The lines shown.
    QStringList lines() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
private:
    UserPrompts &m_prompts;
    QPlainTextEdit *m_textEdit = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_helpButton = nullptr;
};
