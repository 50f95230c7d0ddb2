#pragma once

// The note dialog: a note's name, reminder date and payee. The caller sets
// the title and the fields; OK checks that the name is not blank.

#include <QDialog>

class QComboBox;
class QLineEdit;
class DateEdit;
class UserPrompts;

class NoteDialog : public QDialog
{
    Q_OBJECT
public:
    // `prompts` carry the dialog's messages.
    NoteDialog(UserPrompts &prompts, const QStringList &payeeNames, QWidget *parent = nullptr);

    void setFields(const QString &name, const QString &date, const QString &payee);
    QString name() const;
    QString date() const;
    QString payee() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *e) override;

private:
    void accept() override;

    UserPrompts &m_prompts;
    QLineEdit *m_nameEdit = nullptr;
    DateEdit *m_dateEdit = nullptr;
    QComboBox *m_payeeCombo = nullptr;
};
