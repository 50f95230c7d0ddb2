#include "EntryCombos.h"

#include "CategoryTree.h"
#include "Account.h"
#include "EntryCompletion.h"
#include "PageFillers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>

EntryListSettings &entryListSettings()
{
    static EntryListSettings settings;
    return settings;
}

bool CompleteListsEnabled()
{
    const auto &f = entryListSettings().completeLists;
    return f ? f() : true;
}

namespace {
CategoryTree *categoryTree()
{
    const auto &f = entryListSettings().categories;
    return f ? f() : nullptr;
}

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
    if (combo->currentText() == text)
        return;
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentIndex(FindComboItem(combo, text));
}

// Filters the keys typed into an editable combo's line.
class CapitalizeFilter : public QObject
{
public:
    CapitalizeFilter(QComboBox *combo) : QObject(combo), m_combo(combo) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || m_resending || !m_combo)
            return false;
        auto *e = static_cast<QKeyEvent *>(event);
        if (e->text().size() != 1 || (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        QChar key = e->text().at(0);
        ComboCapitalizeKey(m_combo, key);
        if (key == e->text().at(0))
            return false;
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

void ComboCapitalizeKey(QComboBox *combo, QChar &key)
{
    if (!combo || !combo->lineEdit())
        return;
    const QLineEdit *line = combo->lineEdit();
    const int caret = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    key = CapitalizeEntryKey(caret, key);
}

void InstallComboCapitalize(QComboBox *combo)
{
    // An editable combo takes the keys itself and hands them to its line.
    if (combo && combo->lineEdit())
        combo->installEventFilter(new CapitalizeFilter(combo));
}

void ComboCategoryExit(QComboBox *catCombo, QComboBox *sCatCombo)
{
    if (!catCombo)
        return;
    const QString raw = catCombo->currentText();
    if (raw.trimmed().isEmpty() || raw == kSplitCategory) {
        if (sCatCombo)
            setComboText(sCatCombo, QString());
        return;
    }
    const QString text = CleanEntryText(raw);
    setComboText(catCombo, text);
    if (FindComboItem(catCombo, text) >= 0 || !CompleteListsEnabled())
        return;
    const int row = AddSortedItem(catCombo, text);
    if (CategoryTree *tree = categoryTree())
        AddEntryCategory(*tree, text);
    catCombo->setCurrentIndex(row);
}

void ComboSubCategoryExit(QComboBox *catCombo, QComboBox *sCatCombo)
{
    if (!catCombo || !sCatCombo)
        return;
    const QString raw = sCatCombo->currentText();
    if (raw.trimmed().isEmpty() || catCombo->currentText() == kSplitCategory)
        return;
    const QString text = CleanEntryText(raw);
    setComboText(sCatCombo, text);
    if (FindComboItem(sCatCombo, text) >= 0 || !CompleteListsEnabled())
        return;
    AddSortedItem(sCatCombo, text);
    setComboText(sCatCombo, text);
    // Only under a category that the list holds.
    const int chosen = FindComboItem(catCombo, catCombo->currentText());
    if (chosen < 0)
        return;
    if (CategoryTree *tree = categoryTree())
        AddEntrySubCategory(*tree, catCombo->currentText(), text);
}

void FillSubCategoryCombo(QComboBox *catCombo, QComboBox *sCatCombo)
{
    if (!catCombo || !sCatCombo)
        return;
    const QString typed = sCatCombo->currentText();
    const QSignalBlocker block(sCatCombo);
    sCatCombo->clear();
    if (CategoryTree *tree = categoryTree())
        sCatCombo->addItems(SubCategoriesForEntry(*tree, catCombo->currentText()));
    if (sCatCombo->isEditable())
        sCatCombo->setEditText(typed);
    else
        sCatCombo->setCurrentIndex(FindComboItem(sCatCombo, typed));
}

void payeeComboLeft(QComboBox *tiersCombo, QComboBox *catCombo, QComboBox *sCatCombo, QLineEdit *noteControl,
                    QLineEdit *amountControl, QComboBox *typeCombo)
{
    if (!tiersCombo || tiersCombo->currentText().trimmed().isEmpty())
        return;
    const QString text = CleanEntryText(tiersCombo->currentText());
    setComboText(tiersCombo, text);
    Account *account = entryListSettings().account ? entryListSettings().account() : nullptr;
    if (!CompleteListsEnabled() || !account)
        return;
    if (FindComboItem(tiersCombo, text) < 0) {
        AddSortedItem(tiersCombo, text);
        setComboText(tiersCombo, text);
        AddEntryPayee(*account, text);
        RefreshPayeesGrid(*account);
    }
    const int i = IndexOfPayee(account->Payees, text);
    if (i < 0)
        return;
    const Payee &payee = *account->Payees.at(i);
    EntryFields f;
    f.Category = catCombo ? catCombo->currentText() : QStringLiteral("-");
    f.Subcategory = sCatCombo ? sCatCombo->currentText() : QStringLiteral("-");
    f.Note = noteControl ? noteControl->text() : QStringLiteral("-");
    f.Amount = amountControl ? amountControl->text() : QStringLiteral("-");
    f.Type = typeCombo ? typeCombo->currentText() : QString();
    if (!ApplyPayeeDefaults(payee, f))
        return;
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
    std::stable_sort(items.begin(), items.end(),
                     [](const QString &a, const QString &b) { return CompareTextLocale(a, b) < 0; });
    combo->clear();
    combo->addItems(items);
}

int AddSortedItem(QComboBox *combo, const QString &text)
{
    int row = 0;
    while (row < combo->count() && CompareTextLocale(combo->itemText(row), text) <= 0)
        ++row;
    combo->insertItem(row, text);
    return row;
}

int FindComboItem(const QComboBox *combo, const QString &text)
{
    return combo ? IndexOfEntry(comboItems(combo), text) : -1;
}
