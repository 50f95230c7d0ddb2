#pragma once
// The base of the dialogs that edit one dated line with a category and an
// amount (a budget line, a schedule): the first showing, the closing, the day
// steps of the dates, and what entering and leaving the dates, the amount,
// the category and the subcategory does.

#include "ui/widgets/EntryCombos.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class UserPrompts;

class DatedLineDialog : public QDialog
{
    Q_OBJECT
protected:
    // `prompts`: where the date fields say what they refuse; `workspace` and
    // `session` (may be null): what the entry combos work on.
    DatedLineDialog(UserPrompts &prompts, const Workspace &workspace, AccountSession *session, QWidget *parent);

    // The fields every such dialog has; `amountOnExit` rewrites the amount as
    // leaving it does.
    struct LineFields
    {
        QLineEdit *start = nullptr;
        QLineEdit *end = nullptr;
        QComboBox *category = nullptr;
        QComboBox *subcategory = nullptr;
        QLineEdit *amount = nullptr;
        QString (*amountOnExit)(const QString &) = nullptr;
    };
    // Given once the fields are built: a category chosen in the list empties
    // the subcategory when it is another one.
    void setLineFields(const LineFields &fields);
    // The category the subcategory shown belongs to.
    void setCategory(const QString &category) { m_category = category; }

    // The day steps of the dates, and entering or leaving the category and
    // the subcategory; true when the event is used up.
    bool lineFieldEvent(QObject *watched, QEvent *event);
    // Whether a focus-out event leaves its field (not the dialog closing, nor
    // a box or a list coming up).
    bool leavesField(QEvent *event) const;
    // What leaving the focused field does, run before the OK button's checks,
    // when it is a date, the amount, the category or the subcategory.
    void leaveFocusedLineField();
    void categoryChosen();
    void leaveCategory();
    void enterSubcategory();
    void leaveSubcategory();

    // "Aceptar" or "Cancelar": a click on it leaves the focus where it is (OK
    // runs the exit of the field itself, Cancel adds nothing to the lists).
    static QPushButton *closingButton(const QString &text, const char *objectName);
    // The dates and the period on two rows, their captions above them.
    static QGridLayout *datesGrid(const QString &startCaption, QWidget *start, QWidget *startButton, QWidget *end,
                                  QWidget *endButton, QWidget *period);

    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

    UserPrompts &m_prompts;
    EntryCombos m_entryCombos;

private:
    LineFields m_fields;
    QString m_category; // the category the subcategory belongs to
    bool m_shown = false;
    bool m_closing = false;
};
