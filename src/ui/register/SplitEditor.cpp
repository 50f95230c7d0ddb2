/*
 * Splits one operation's amount over several category lines, in a list dialog with a second dialog
 * for a single line. editSplitLines loads a copy of the caller's lines into SplitEditor, which
 * changes its own m_split and, after each change, rebuilds the list and the totals from it through
 * updateTotals. SplitLineDialog checks its entry and hands back category, subcategory and amount
 * only once accepted. A list row has the same index as its line in m_split, so the list must be
 * rebuilt before a row is selected. The caller's lines change only when the editor is accepted.
 */
#include "ui/register/SplitEditor.h"
#include "session/Workspace.h"
#include "model/EntryRules.h"

#include "model/FieldErrors.h"
#include "ui/widgets/DialogSound.h"
#include "ui/register/OperationEditor.h"
#include "ui/widgets/FieldButtons.h"
#include "ui/lists/ListDialogs.h"
#include "ui/widgets/EntryCombos.h"
#include "lists/NameLists.h"
#include "ui/register/RegisterDelegate.h"
#include "model/UserPrompts.h"
#include "ui/widgets/CalculatorPopup.h"
#include "app/Application.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace SplitEntry;

namespace {

// Opening a list or menu, or switching to another window, takes the focus away only for a time.
// Running the exit handling then would alter a field the user is still working in.
bool reasonIsLeaving(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

// A read-only amount shown right-aligned, out of the tab order.
QLineEdit *amountDisplay(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setMaxLength(15);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000000,00")) + 16);
    QPalette p = e->palette();
    // The field gets the window's background, so it does not look like one to type in.
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    e->setPalette(p);
    return e;
}

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// ---- SplitLineDialog --------------------------------------------------------------------------------

SplitLineDialog::SplitLineDialog(const Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_entryCombos(workspace), m_categoryTree(workspace.categoryTree)
{
    // The subcategory list is not filled here: it depends on the category and is filled each time
    // its field is entered.
    setObjectName(QStringLiteral("FormVentileAdd"));
    setWindowTitle(QStringLiteral("Añadir un desglose"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    setFormVistaFont(this);

    m_categoryCombo = newCategoryCombo(QStringLiteral("ComboCat"), 24, this);
    m_subcategoryCombo = newCategoryCombo(QStringLiteral("ComboScat"), 24, this);
    for (QComboBox *c : {m_categoryCombo, m_subcategoryCombo}) {
        installComboCapitalize(c);
        // The filter lets eventFilter see both lists gain and lose the focus, which drives the
        // filling and the exit handling of the fields.
        c->installEventFilter(this);
    }

    // The prompts given here are read back through m_amountEdit->prompts() for the calculator and
    // the error messages; the dialog keeps no reference of its own.
    m_amountEdit = new EditAmountField(*workspace.prompts, this);
    m_amountEdit->setObjectName(QStringLiteral("EditMont"));
    m_amountEdit->setFixedWidth(m_amountEdit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000,00")) + 16);
    m_calculatorButton =
        FieldButtons::makeButton(FieldButtons::calculatorIcon(), QStringLiteral("Calcular un importe"), this);
    m_calculatorButton->setObjectName(QStringLiteral("SpeedB_Calc"));
    // The button stays out of the focus chain, so a click on it does not take the focus from the
    // field being typed in.
    m_calculatorButton->setFocusPolicy(Qt::NoFocus);
    m_remainingEdit = amountDisplay("EditReste", this);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    const auto caption = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(caption(QStringLiteral("&Categoría"), m_categoryCombo), 0, 0);
    grid->addWidget(m_categoryCombo, 0, 1, 1, 4);
    grid->addWidget(caption(QStringLiteral("&Subcategoría"), m_subcategoryCombo), 1, 0);
    grid->addWidget(m_subcategoryCombo, 1, 1, 1, 4);
    grid->addWidget(caption(QStringLiteral("&Importe"), m_amountEdit), 2, 0);
    auto *amountBox = new QHBoxLayout;
    amountBox->setSpacing(2);
    amountBox->addWidget(m_amountEdit);
    amountBox->addWidget(m_calculatorButton);
    grid->addLayout(amountBox, 2, 1);
    grid->setColumnStretch(2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Pdte. de desglosar"), this), 2, 3, Qt::AlignRight);
    grid->addWidget(m_remainingEdit, 2, 4);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    QHBoxLayout *buttons = okCancelRow(this, &m_okButton, &m_cancelButton, QStringLiteral("Ca&ncelar"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 12, 14, 12);
    outer->setSpacing(10);
    outer->addLayout(grid);
    outer->addWidget(line);
    outer->addLayout(buttons);
    // The dialog takes the size its layout asks for and cannot be resized.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_categoryCombo, m_subcategoryCombo);
    setTabOrder(m_subcategoryCombo, m_amountEdit);
    setTabOrder(m_amountEdit, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);

    connect(m_okButton, &QPushButton::clicked, this, &SplitLineDialog::okClicked);
    // activated comes only from the user's choice, not from changes made in code, so filling the
    // list or presetting a category does not empty the subcategory.
    connect(m_categoryCombo, &QComboBox::activated, this, &SplitLineDialog::categoryChosen);
    connect(m_calculatorButton, &QToolButton::clicked, this, &SplitLineDialog::calculateAmount);
}

QString SplitLineDialog::category() const { return m_categoryCombo->currentText(); }

QString SplitLineDialog::subcategory() const { return m_subcategoryCombo->currentText(); }

// The raw text as typed. After acceptance the callers take lineAmount() instead, the value that
// passed the check.
QString SplitLineDialog::amountText() const { return m_amountEdit->text(); }

QString SplitLineDialog::remainingText() const { return m_remainingEdit->text(); }

// Setting the text in code does not run categoryChosen, so the category can be set before or after
// the subcategory without clearing it.
void SplitLineDialog::setCategory(const QString &category) { m_categoryCombo->setEditText(category); }

void SplitLineDialog::setSubcategory(const QString &subcategory) { m_subcategoryCombo->setEditText(subcategory); }

void SplitLineDialog::setAmountText(const QString &amount) { m_amountEdit->setText(amount); }

void SplitLineDialog::setRemainingText(const QString &remaining) { m_remainingEdit->setText(remaining); }

// The category list is filled at the first showing, after the caller has preset the fields. Later
// showings and those that come from the window system, such as restoring a minimized window, leave
// the entry alone.
void SplitLineDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous() || m_shownOnce)
        return;
    m_shownOnce = true;
    // The category list: the top-level categories, the typed text kept.
    const QString cat = m_categoryCombo->currentText();
    {
        // Filling the list can change the text of the editable combo, so the text is saved before
        // and put back after, with the combo's signals held back meanwhile.
        const QSignalBlocker block(m_categoryCombo);
        SetSortedItems(m_categoryCombo, fillCategoryNames(m_categoryTree));
        m_categoryCombo->setEditText(cat);
    }
    m_categoryCombo->setFocus(Qt::OtherFocusReason);
    m_categoryCombo->lineEdit()->selectAll();
    // Recorded as the starting category, so that choosing the same one again does not count as a
    // change and an existing line keeps its subcategory.
    m_categoryOnEnter = cat;
    playDialogSound(this);
}

// Entering the subcategory fills its list from the category as it stands at that moment; entering
// the category records the text against which categoryChosen compares. Exit handling runs only
// while the dialog is visible, so the focus lost as it closes changes nothing. The events are only
// watched and go on to the base class.
bool SplitLineDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_subcategoryCombo)
            subcategoryEntered();
        else if (watched == m_categoryCombo)
            m_categoryOnEnter = m_categoryCombo->currentText();
    } else if (event->type() == QEvent::FocusOut && isVisible()
               && reasonIsLeaving(static_cast<QFocusEvent *>(event)->reason())) {
        if (watched == m_categoryCombo)
            categoryLeft();
        else if (watched == m_subcategoryCombo)
            subcategoryLeft();
    }
    return QDialog::eventFilter(watched, event);
}

void SplitLineDialog::categoryChosen()
{
    // An editable list also reports its text as chosen when it is left with a
    // text that matches an item: only another category empties the subcategory.
    const QString cat = m_categoryCombo->currentText();
    // With "Casa" on entry, choosing "casa" keeps the subcategory and choosing "Coche" empties it.
    // The new text then becomes the one to compare with, so a second choice is measured against
    // the first.
    if (cat.compare(m_categoryOnEnter, Qt::CaseInsensitive) != 0)
        m_subcategoryCombo->setEditText(QString());
    m_categoryOnEnter = cat;
}

void SplitLineDialog::categoryLeft() { m_entryCombos.categoryLeft(m_categoryCombo, m_subcategoryCombo); }

void SplitLineDialog::subcategoryEntered() { m_entryCombos.fillSubcategories(m_categoryCombo, m_subcategoryCombo); }

void SplitLineDialog::subcategoryLeft() { m_entryCombos.subCategoryLeft(m_categoryCombo, m_subcategoryCombo); }

// Rewrites a readable amount in the form lineAmountTextOnExit gives it. okClicked calls this when
// OK is pressed from within the amount field, before the text is checked.
void SplitLineDialog::amountLeft()
{
    // A text that cannot be read stays as typed, for the line's check to report.
    if (!readAmountEntry(m_amountEdit->text(), false).ok())
        return;
    const QString t = lineAmountTextOnExit(m_amountEdit->text());
    // Setting the text of a line edit moves the cursor and clears its undo history, so it is done
    // only when the text really differs.
    if (t != m_amountEdit->text())
        m_amountEdit->setText(t);
}

// The amount changes only when the calculator is accepted with a text; cancelling or an empty
// result leaves it as typed. Negative results are switched off for a line.
void SplitLineDialog::calculateAmount()
{
    CalculatorPopup form(m_amountEdit->prompts(), this);
    form.setAllowNegative(false);
    FieldButtons::moveOnScreen(&form, frameGeometry().topLeft() + QPoint(15, 200));
    if (form.exec() != QDialog::Accepted)
        return;
    const QString text = form.amountText();
    if (!text.isEmpty())
        m_amountEdit->setText(text);
}

// Exit handling must come before the check, since it can change the texts that checkLine reads. A
// refused entry keeps the dialog open with everything typed.
void SplitLineDialog::okClicked()
{
    // The field being left (Enter presses OK without leaving it) gets its exit handling first.
    if (QWidget *focus = focusWidget()) {
        // These lists are editable, so the focus may be reported for the combo or for the line
        // edit inside it; both count as the same field.
        if (focus == m_categoryCombo || focus == m_categoryCombo->lineEdit())
            categoryLeft();
        else if (focus == m_subcategoryCombo || focus == m_subcategoryCombo->lineEdit())
            subcategoryLeft();
        else if (focus == m_amountEdit)
            amountLeft();
    }
    const LineCheck check = checkLine(m_categoryCombo->currentText(), m_amountEdit->text(), m_remainingEdit->text());
    // Both faults are collected before anything is shown, so a missing category and a bad amount
    // are reported together.
    FieldErrors errors;
    if (check.CategoryMissing)
        errors.addError(kCategoryMissing, m_categoryCombo);
    if (!check.AmountFault.isEmpty())
        errors.addError(check.AmountFault, m_amountEdit);
    if (!errors.isEmpty()) {
        errors.ShowErrors(m_amountEdit->prompts(), kCheckTitle);
        return;
    }
    // Stored just before acceptance, so lineAmount() belongs to this entry only when the dialog
    // returned Accepted.
    m_lineAmount = check.LineAmount;
    accept();
}

// ---- SplitEditor ---------------------------------------------------------------------------------

SplitEditor::SplitEditor(const Workspace &workspace, QWidget *parent) : QDialog(parent), m_workspace(workspace)
{
    // The widgets are all built before the closing updateTotals, which writes to the list, both
    // amounts and the buttons.
    setObjectName(QStringLiteral("FormVentile"));
    setWindowTitle(QStringLiteral("Desglosar esta operación"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    setFormVistaFont(this);

    m_splitsList = new QTreeWidget(this);
    m_splitsList->setObjectName(QStringLiteral("ListViewVentile"));
    m_splitsList->setColumnCount(3);
    m_splitsList->setHeaderLabels(
        {QStringLiteral("Categorías"), QStringLiteral("Subcategorías"), QStringLiteral("Importes")});
    m_splitsList->setRootIsDecorated(false);
    m_splitsList->setItemsExpandable(false);
    m_splitsList->setUniformRowHeights(true);
    m_splitsList->setAllColumnsShowFocus(true);
    m_splitsList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_splitsList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_splitsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_splitsList->setSortingEnabled(false); // the lines come in category order
    m_splitsList->setIconSize(QSize(14, 14));
    QHeaderView *header = m_splitsList->header();
    header->setSectionsMovable(false);
    header->setMinimumSectionSize(80);
    header->setStretchLastSection(true);
    header->resizeSection(0, 135);
    header->resizeSection(1, 120);
    header->resizeSection(2, 90);
    m_splitsList->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    // The minimum width is the sum of the three column widths, 135 + 120 + 90 = 345, plus 24
    // pixels to spare.
    m_splitsList->setMinimumSize(135 + 120 + 90 + 24, 190);

    m_addButton = new QPushButton(QStringLiteral("Aña&dir"), this);
    m_addButton->setObjectName(QStringLiteral("ButtonAdd"));
    m_addButton->setToolTip(QStringLiteral("Añadir un desglose"));
    m_changeButton = new QPushButton(QStringLiteral("Ca&mbiar"), this);
    m_changeButton->setObjectName(QStringLiteral("ButtonMod"));
    m_changeButton->setToolTip(QStringLiteral("Cambiar este desglose"));
    m_deleteButton = new QPushButton(QStringLiteral("&Suprimir"), this);
    m_deleteButton->setObjectName(QStringLiteral("ButtonDell"));
    m_deleteButton->setToolTip(QStringLiteral("Eliminar este desglose"));
    for (QPushButton *b : {m_addButton, m_changeButton, m_deleteButton}) {
        // These buttons do not become the default one when they get the focus, so Enter does not
        // start adding, changing or deleting by that route.
        b->setAutoDefault(false);
        b->setMinimumWidth(96);
    }

    m_totalEdit = amountDisplay("EditOrigine", this);
    m_remainingEdit = amountDisplay("EditReste", this);

    auto *side = new QVBoxLayout;
    side->setSpacing(6);
    side->addWidget(m_addButton);
    side->addWidget(m_changeButton);
    side->addWidget(m_deleteButton);
    side->addStretch(1);

    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(m_splitsList, 1);
    top->addLayout(side);

    auto *totals = new QHBoxLayout;
    totals->setSpacing(8);
    totals->addWidget(boldLabel(QStringLiteral("A desglosar"), this));
    totals->addWidget(m_totalEdit);
    totals->addSpacing(18);
    totals->addWidget(boldLabel(QStringLiteral("Por desglosar"), this));
    totals->addWidget(m_remainingEdit);
    totals->addStretch(1);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    QHBoxLayout *buttons = okCancelRow(this, &m_okButton, &m_cancelButton, QStringLiteral("&Cancelar"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 12, 14, 12);
    outer->setSpacing(10);
    outer->addLayout(top, 1);
    outer->addLayout(totals);
    outer->addWidget(line);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_addButton, &QPushButton::clicked, this, &SplitEditor::addLine);
    connect(m_changeButton, &QPushButton::clicked, this, &SplitEditor::changeLine);
    connect(m_deleteButton, &QPushButton::clicked, this, &SplitEditor::deleteSelectedLine);
    connect(m_okButton, &QPushButton::clicked, this, &SplitEditor::okClicked);
    // The signal's item and column are dropped: changeLine works on the selected row, which a
    // double click has just set.
    connect(m_splitsList, &QTreeWidget::itemDoubleClicked, this, [this] { changeLine(); });
    connect(m_splitsList, &QTreeWidget::itemSelectionChanged, this, &SplitEditor::updateLineButtons);

    updateTotals();
}

void SplitEditor::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    playDialogSound(this);
}

// Rebuilds every row from m_split, in the order of its lines, so that a row's index serves as the
// line's index. The old selection is kept by index, not by line: after a line was added or moved,
// the caller must select the right row itself.
void SplitEditor::fillList()
{
    const int selected = selectedRow();
    // Clearing and reselecting would otherwise call updateLineButtons in the middle of the
    // rebuild; updateTotals calls it once the list is complete.
    const QSignalBlocker block(m_splitsList);
    m_splitsList->clear();
    const QIcon icon(registerPicture(2));
    for (const SplitLine &l : m_split.Lines()) {
        auto *item = new QTreeWidgetItem(m_splitsList);
        item->setIcon(0, icon);
        item->setText(0, l.Category);
        item->setText(1, l.Subcategory);
        // As stored: a line read from a file keeps its text.
        const auto amount = Money::parse(l.Amount.text());
        // A readable amount is shown in its fixed form, and a text that Money cannot parse appears
        // unchanged rather than as zero.
        item->setText(2, amount ? amount->toFixed() : l.Amount.text());
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The index may lie past the end once a line has been removed; then nothing is selected here.
    if (m_split.validRow(selected))
        m_splitsList->setCurrentItem(m_splitsList->topLevelItem(selected));
}

// Every change to m_split must be followed by this call, as the list, the sums and the buttons
// show only what it last wrote. With a total of 100 and lines of 60 and 30, the sum is 90 and 10
// remains. The line dialogs read that remainder from the field's text, so it has to be current
// before one opens.
void SplitEditor::updateTotals()
{
    fillList();
    m_splitSum = m_split.splitSum();
    m_totalEdit->setText(m_split.SplitTotal.toFixed());
    m_remainingEdit->setText((m_split.SplitTotal - m_splitSum).toFixed());
    m_addButton->setEnabled(m_split.canAdd());
    updateLineButtons();
}

// Replaces lines and total together, whereas setTotal changes the total under the lines already
// there.
void SplitEditor::setSplit(const SplitLines &split)
{
    m_split = split;
    updateTotals();
}

void SplitEditor::setTotal(Money total)
{
    m_split.SplitTotal = total;
    updateTotals();
}

// Gives -1 when nothing is selected, a value the callers rule out through validRow or a test for
// zero and above.
int SplitEditor::selectedRow() const
{
    const QList<QTreeWidgetItem *> items = m_splitsList->selectedItems();
    return items.isEmpty() ? -1 : m_splitsList->indexOfTopLevelItem(items.first());
}

// A row without an item, including -1 for an empty list, clears the selection, so callers need not
// check the range first.
void SplitEditor::selectRow(int row)
{
    if (QTreeWidgetItem *item = m_splitsList->topLevelItem(row)) {
        m_splitsList->setCurrentItem(item);
        item->setSelected(true);
    } else {
        m_splitsList->clearSelection();
    }
    updateLineButtons();
}

void SplitEditor::updateLineButtons()
{
    const bool selected = selectedRow() >= 0;
    m_changeButton->setEnabled(selected);
    m_deleteButton->setEnabled(selected);
}

// When m_runLineDialog is set it stands in for the modal dialog. It must fill the form itself and
// return a dialog code, because only QDialog::Accepted makes the callers store the line.
int SplitEditor::runLineDialog(SplitLineDialog &form)
{
    if (m_runLineDialog)
        return m_runLineDialog(form);
    return form.exec();
}

void SplitEditor::addLine()
{
    // The button's state is m_split.canAdd() as of the last updateTotals, so calling this directly
    // obeys the same limit as a click.
    if (!m_addButton->isEnabled())
        return;
    SplitLineDialog form(m_workspace, this);
    form.setWindowTitle(QStringLiteral("Añadir un desglose"));
    // The whole remainder is offered as the amount: with 100 to split and 60 assigned, the new
    // line starts at 40 and OK alone would complete the split.
    form.setAmountText(m_remainingEdit->text());
    form.setRemainingText(m_remainingEdit->text());
    if (runLineDialog(form) != QDialog::Accepted)
        return;
    // AddLine tells where the line ended up, which need not be the end of the list. The list is
    // rebuilt before that row is selected, or the index would refer to the old rows.
    const int row = m_split.AddLine(form.category(), form.subcategory(), form.lineAmount());
    updateTotals();
    selectRow(row);
}

void SplitEditor::changeLine()
{
    const int row = selectedRow();
    if (!m_split.validRow(row))
        return;
    // A copy, since the stored amount is set to 0 below and is needed again if the dialog is
    // cancelled.
    const SplitLine old = m_split.Line(row);
    SplitLineDialog form(m_workspace, this);
    form.setWindowTitle(QStringLiteral("Modificar un desglose"));
    form.setCategory(old.Category);
    form.setSubcategory(old.Subcategory);
    form.setAmountText(old.Amount);
    // While the line is changed, what remains includes its old amount.
    m_split.setAmountText(row, QStringLiteral("0"));
    // The refresh has to come before the remainder is read. With 100 to split and lines of 60 and
    // 30, changing the first one shows 70 as remaining instead of 10, so any amount up to 70 fits.
    updateTotals();
    form.setRemainingText(m_remainingEdit->text());
    // A cancelled change selects the same row again; an accepted one takes the row changeLine
    // returns, as another category can move the line.
    int selected = row;
    if (runLineDialog(form) == QDialog::Accepted)
        selected = m_split.changeLine(row, form.category(), form.subcategory(), form.lineAmount());
    else
        m_split.setAmountText(row, old.Amount);
    updateTotals();
    selectRow(selected);
}

// Deletes only after an explicit yes: any other answer leaves the split as it was. The total does
// not change, so the deleted amount goes back to the remainder.
void SplitEditor::deleteSelectedLine()
{
    const int row = selectedRow();
    if (!m_split.validRow(row)) {
        m_workspace.prompts->showMessage(kNothingSelected, mtInformation, mbOK);
        return;
    }
    if (m_workspace.prompts->showMessage(kDeleteQuestion, mtConfirmation, mbYes | mbCancel, mrCancel) != mrYes)
        return;
    m_split.removeLine(row);
    updateTotals();
    // The line that moved up into the gap is selected, or the new last one: after deleting row 2
    // of three lines, row 1. When none is left the index is -1 and the selection is cleared.
    selectRow(qMin(row, m_split.Count() - 1));
}

// The split is accepted only when checkForOk returns no failures; otherwise all of them are shown
// at once and the editor stays open with its lines kept.
void SplitEditor::okClicked()
{
    const QStringList failures = m_split.checkForOk();
    if (!failures.isEmpty()) {
        FieldErrors errors;
        // The failures come as texts without a field of their own, so each is entered with the add
        // button as its control.
        for (const QString &f : failures)
            errors.addError(f, m_addButton);
        errors.ShowErrors(*m_workspace.prompts, kCheckTitle);
        return;
    }
    accept();
}

// Runs the editor modally and returns whether `lines` was replaced. On cancel the list is left
// untouched, whatever was added, changed or deleted in the meantime, because the editor worked on
// its own SplitLines.
bool editSplitLines(QWidget *parent, const Workspace &workspace, QList<SplitLine> &lines, Money total)
{
    SplitEditor form(workspace, parent);
    form.setSplit(SplitLines(lines, total));
    if (form.exec() != QDialog::Accepted)
        return false;
    lines = form.split().Lines();
    return true;
}
