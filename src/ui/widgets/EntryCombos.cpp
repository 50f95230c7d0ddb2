/*
 * Handles what happens while names are typed into the category, subcategory and payee combos and
 * when those combos are left. A key filter adjusts the first letter during typing; on leaving, the
 * text is cleaned, looked up without regard to case and, with completion on, inserted in the combo
 * and in the shared lists. Leaving the payee may then fill other fields from that payee's
 * defaults. Insertion relies on the combo being sorted already, as SetSortedItems leaves it.
 */
#include "ui/widgets/EntryCombos.h"

#include "model/CategoryTree.h"
#include "model/Account.h"
#include "register/EntryCompletion.h"
#include "session/AccountSession.h"
#include "session/Workspace.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>

namespace {
QStringList comboItems(const QComboBox *combo)
{
    QStringList items;
    items.reserve(combo->count());
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

// Sets the text of a combo without firing its change signals as a user edit would.
void setComboText(QComboBox *combo, const QString &text)
{
    // An unchanged text is not set again, so nothing fires and the caret stays put.
    if (combo->currentText() == text)
        return;
    // A list combo can only show one of its items; a text it lacks gives row -1, which clears the
    // choice.
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentIndex(findComboItem(combo, text));
}

// Filters the keys typed into an editable combo's line.
class CapitalizeFilter : public QObject
{
public:
    CapitalizeFilter(QComboBox *combo) : QObject(combo), m_combo(combo) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The key sent below passes through this same filter, and m_resending lets it go by
        // instead of being handled twice.
        if (event->type() != QEvent::KeyPress || m_resending || !m_combo)
            return false;
        auto *e = static_cast<QKeyEvent *>(event);
        // Keys without a single character, such as the arrows, and Ctrl or Meta shortcuts go on
        // untouched.
        if (e->text().size() != 1 || (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        QChar key = e->text().at(0);
        comboCapitalizeKey(m_combo, key);
        if (key == e->text().at(0))
            return false;
        // A null key means the character is dropped, so the event is used up with nothing sent in
        // its place.
        if (key.isNull())
            return true;
        // The capital goes in as a key of its own, so that completion works as for any key.
        QKeyEvent capital(QEvent::KeyPress, e->key(), e->modifiers() | Qt::ShiftModifier, QString(key),
                          e->isAutoRepeat(), ushort(e->count()));
        m_resending = true;
        QCoreApplication::sendEvent(watched, &capital);
        m_resending = false;
        return true;
    }

private:
    QPointer<QComboBox> m_combo;
    bool m_resending = false;
};
} // namespace

void comboCapitalizeKey(QComboBox *combo, QChar &key)
{
    if (!combo || !combo->lineEdit())
        return;
    const QLineEdit *line = combo->lineEdit();
    // Typing replaces a selection, so the key lands where the selection starts: with all of "Food"
    // selected and the cursor at 4, the caret counts as 0.
    const int caret = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    key = capitalizeEntryKey(caret, key);
}

void installComboCapitalize(QComboBox *combo)
{
    // An editable combo takes the keys itself and hands them to its line.
    if (combo && combo->lineEdit())
        combo->installEventFilter(new CapitalizeFilter(combo));
}

bool EntryCombos::completeLists() const { return m_workspace.options.Ok_CompletList; }

void EntryCombos::categoryLeft(QComboBox *catCombo, QComboBox *sCatCombo) const
{
    if (!catCombo)
        return;
    const QString raw = catCombo->currentText();
    // The split marker is not a category name, so it is neither cleaned nor added.
    if (raw.trimmed().isEmpty() || raw == kSplitCategory) {
        if (sCatCombo)
            setComboText(sCatCombo, QString());
        return;
    }
    const QString text = cleanEntryText(raw);
    setComboText(catCombo, text);
    // The cleaned text stays in the combo even when nothing is to be added.
    if (findComboItem(catCombo, text) >= 0 || !completeLists())
        return;
    const int row = AddSortedItem(catCombo, text);
    if (CategoryTree *tree = m_workspace.categoryTree)
        addEntryCategory(*tree, text);
    catCombo->setCurrentIndex(row);
}

void EntryCombos::subCategoryLeft(QComboBox *catCombo, QComboBox *sCatCombo) const
{
    if (!catCombo || !sCatCombo)
        return;
    const QString raw = sCatCombo->currentText();
    if (raw.trimmed().isEmpty() || catCombo->currentText() == kSplitCategory)
        return;
    const QString text = cleanEntryText(raw);
    setComboText(sCatCombo, text);
    if (findComboItem(sCatCombo, text) >= 0 || !completeLists())
        return;
    AddSortedItem(sCatCombo, text);
    setComboText(sCatCombo, text);
    // Only under a category that the list holds.
    const int chosen = findComboItem(catCombo, catCombo->currentText());
    if (chosen < 0)
        return;
    if (CategoryTree *tree = m_workspace.categoryTree)
        addEntrySubCategory(*tree, catCombo->currentText(), text);
}

void EntryCombos::fillSubcategories(QComboBox *catCombo, QComboBox *sCatCombo) const
{
    if (!catCombo || !sCatCombo)
        return;
    // Saved first, because clear() also empties the line of an editable combo.
    const QString typed = sCatCombo->currentText();
    // Keeps the refilling from firing the combo's change signals.
    const QSignalBlocker block(sCatCombo);
    sCatCombo->clear();
    if (CategoryTree *tree = m_workspace.categoryTree)
        sCatCombo->addItems(subcategoriesForEntry(*tree, catCombo->currentText()));
    // Adding items to an emptied combo makes the first one current, so the former text is put
    // back. A list combo that no longer has it ends with no choice.
    if (sCatCombo->isEditable())
        sCatCombo->setEditText(typed);
    else
        sCatCombo->setCurrentIndex(findComboItem(sCatCombo, typed));
}

void EntryCombos::payeeLeft(QComboBox *payeeCombo, QComboBox *catCombo, QComboBox *sCatCombo,
                            QLineEdit *noteControl, QLineEdit *amountControl, QComboBox *typeCombo) const
{
    if (!payeeCombo || payeeCombo->currentText().trimmed().isEmpty())
        return;
    const QString text = cleanEntryText(payeeCombo->currentText());
    setComboText(payeeCombo, text);
    // With completion off, or without a session, only the cleaning takes place: no payee is added
    // and no field is filled.
    if (!completeLists() || !m_session)
        return;
    Account *account = &m_session->account();
    if (findComboItem(payeeCombo, text) < 0) {
        AddSortedItem(payeeCombo, text);
        setComboText(payeeCombo, text);
        AccountEdit edit = m_session->edit(RecordChange::Lists);
        addEntryPayee(edit, text);
        account->sortPayees();
    }
    // Looked up only after the adding and sorting above, which can change a payee's position.
    const int i = indexOfPayee(account->Payees, text);
    if (i < 0)
        return;
    const Payee &payee = *account->Payees.at(i);
    EntryFields f;
    // A missing control gets "-", so that its field does not count as an empty one to be filled.
    f.Category = catCombo ? catCombo->currentText() : QStringLiteral("-");
    f.Subcategory = sCatCombo ? sCatCombo->currentText() : QStringLiteral("-");
    f.Note = noteControl ? noteControl->text() : QStringLiteral("-");
    f.Amount = amountControl ? amountControl->text() : QStringLiteral("-");
    f.Type = typeCombo ? typeCombo->currentText() : QString();
    if (!applyPayeeDefaults(payee, f))
        return;
    // Only fields whose value differs are written back; the type serves as input and is not
    // written.
    if (catCombo && catCombo->currentText() != f.Category)
        setComboText(catCombo, f.Category);
    if (sCatCombo && sCatCombo->currentText() != f.Subcategory)
        setComboText(sCatCombo, f.Subcategory);
    if (noteControl && noteControl->text() != f.Note)
        noteControl->setText(f.Note);
    if (amountControl && amountControl->text() != f.Amount)
        amountControl->setText(f.Amount);
}

void SetSortedItems(QComboBox *combo, QStringList items)
{
    if (!combo)
        return;
    // The stable sort keeps names that compare equal in the order they came.
    std::stable_sort(items.begin(), items.end(),
                     [](const QString &a, const QString &b) { return compareTextLocale(a, b) < 0; });
    combo->clear();
    combo->addItems(items);
}

int AddSortedItem(QComboBox *combo, const QString &text)
{
    int row = 0;
    // Passes the items that sort before or equal to the text, so an equal one stays ahead: "B"
    // into "A", "B", "C" gets row 2.
    while (row < combo->count() && compareTextLocale(combo->itemText(row), text) <= 0)
        ++row;
    combo->insertItem(row, text);
    return row;
}

int findComboItem(const QComboBox *combo, const QString &text)
{
    return combo ? indexOfEntry(comboItems(combo), text) : -1;
}
