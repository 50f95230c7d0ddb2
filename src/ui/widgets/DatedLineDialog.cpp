// The shared fields of the budget line and schedule dialogs: dates stepped by
// the keypad and the wheel, dates and amount rewritten when left, and the
// category and subcategory through the entry combos.

#include "ui/widgets/DatedLineDialog.h"

#include "ui/widgets/DateEdit.h"
#include "ui/widgets/DialogFields.h"
#include "ui/widgets/DialogSound.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DatedLineDialog::DatedLineDialog(UserPrompts &prompts, const Workspace &workspace, AccountSession *session,
                                 QWidget *parent)
    : QDialog(parent), m_prompts(prompts), m_entryCombos(workspace, session)
{
}

// Must run before the dialog is shown, since showEvent and the event handling use these pointers
// unchecked. Call it once, as each call adds a connection. The activated signal comes from the
// user's choices, not from text set by code.
void DatedLineDialog::setLineFields(const LineFields &fields)
{
    m_fields = fields;
    connect(m_fields.category, &QComboBox::activated, this, &DatedLineDialog::categoryChosen);
}

QPushButton *DatedLineDialog::closingButton(const QString &text, const char *objectName)
{
    // Created without a parent; it gets its owner when the caller's layout is installed on a
    // widget.
    auto *b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setMinimumWidth(96);
    b->setMinimumHeight(28);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QGridLayout *DatedLineDialog::datesGrid(const QString &startCaption, QWidget *start, QWidget *startButton, QWidget *end,
                                        QWidget *endButton, QWidget *period)
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->addWidget(fieldLabel(startCaption, start), 0, 0);
    grid->addWidget(fieldLabel(QStringLiteral("Fecha fin"), end), 0, 1);
    grid->addWidget(fieldLabel(QStringLiteral("Periodicidad"), period), 0, 2);
    grid->addWidget(fieldWithButton(start, startButton), 1, 0);
    grid->addWidget(fieldWithButton(end, endButton), 1, 1);
    grid->addWidget(period, 1, 2);
    return grid;
}

void DatedLineDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Show events come again when the dialog is restored or shown anew; only the first one may
    // move the window and the focus.
    if (m_shown)
        return;
    m_shown = true;
    centerOnScreen(this);
    m_fields.start->setFocus(Qt::OtherFocusReason);
    playDialogSound(this);
}

bool DatedLineDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (lineFieldEvent(watched, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

void DatedLineDialog::done(int result)
{
    // Set before the base class hides the dialog: hiding it takes the focus from the field, and
    // leavesField must already answer false by then.
    m_closing = true;
    QDialog::done(result);
}

// The event must be a focus event, as it is cast unchecked. Losing the activation to another
// window, such as a message box, does not count as leaving.
bool DatedLineDialog::leavesField(QEvent *event) const
{
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    return !m_closing && isVisible() && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

bool DatedLineDialog::lineFieldEvent(QObject *watched, QEvent *event)
{
    // The keypad's + and - move a whole date by one day, and so does the wheel a notch.
    if (stepDateOnEvent(watched, event, focusWidget(), {m_fields.start, m_fields.end}))
        return true;
    // Focus events are only observed: the function returns false for them, so the fields still do
    // their own focus handling.
    switch (event->type()) {
    case QEvent::FocusOut:
        if (!leavesField(event))
            break;
        if (watched == m_fields.category)
            leaveCategory();
        else if (watched == m_fields.subcategory)
            leaveSubcategory();
        break;
    // Entering the category records its text for categoryChosen to compare with. A return from the
    // open list is skipped, so the text from before the choice is kept and the change can still be
    // noticed.
    case QEvent::FocusIn:
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::PopupFocusReason)
            break;
        if (watched == m_fields.subcategory)
            enterSubcategory();
        else if (watched == m_fields.category)
            m_category = m_fields.category->currentText();
        break;
    default:
        break;
    }
    return false;
}

void DatedLineDialog::leaveFocusedLineField()
{
    QWidget *focus = focusWidget();
    if (!focus)
        return;
    if (focus == m_fields.start || focus == m_fields.end) {
        auto *edit = static_cast<QLineEdit *>(focus);
        // A rejected date comes back empty after its warning, so the field is emptied below.
        const QString t = normalizeDateEditText(m_prompts, edit);
        if (t != edit->text())
            edit->setText(t);
    } else if (focus == m_fields.amount) {
        // amountOnExit is called unchecked and must have been set in the fields.
        const QString t = m_fields.amountOnExit(m_fields.amount->text());
        if (t != m_fields.amount->text())
            m_fields.amount->setText(t);
    } else if (focus == m_fields.category || focus == m_fields.category->lineEdit()) {
        // An editable combo may report the focus on itself or on its inner line edit, so both are
        // accepted.
        leaveCategory();
    } else if (focus == m_fields.subcategory || focus == m_fields.subcategory->lineEdit()) {
        leaveSubcategory();
    }
}

void DatedLineDialog::categoryChosen()
{
    // The list also reports a typed category that matches an item when the
    // field is left: only another category empties the subcategory.
    const QString category = m_fields.category->currentText();
    // With "Casa" recorded, choosing "casa" compares as 0 and keeps the subcategory, while
    // choosing "Coche" empties it. The new text is recorded in both cases, so the next choice is
    // compared with this one.
    if (category.compare(m_category, Qt::CaseInsensitive) != 0)
        m_fields.subcategory->setEditText(QString());
    m_category = category;
}

void DatedLineDialog::leaveCategory() { m_entryCombos.categoryLeft(m_fields.category, m_fields.subcategory); }

// The list is filled on each entry, from the category as it stands at that moment.
void DatedLineDialog::enterSubcategory() { m_entryCombos.fillSubcategories(m_fields.category, m_fields.subcategory); }

void DatedLineDialog::leaveSubcategory() { m_entryCombos.subCategoryLeft(m_fields.category, m_fields.subcategory); }
