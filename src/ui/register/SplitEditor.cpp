#include "SplitEditor.h"
#include "Workspace.h"
#include "EntryRules.h"

#include "FieldErrors.h"
#include "DialogSound.h"
#include "OperationEditor.h"
#include "FieldButtons.h"
#include "ListDialogs.h"
#include "EntryCombos.h"
#include "NameLists.h"
#include "RegisterDelegate.h"
#include "UserPrompts.h"
#include "CalculatorPopup.h"
#include "Application.h"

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
    : QDialog(parent), m_entryCombos(workspace), m_categories(workspace.categories)
{
    setObjectName(QStringLiteral("FormVentileAdd"));
    setWindowTitle(QStringLiteral("Añadir un desglose"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    setFormVistaFont(this);

    ComboCat = new QComboBox(this);
    ComboCat->setObjectName(QStringLiteral("ComboCat"));
    ComboScat = new QComboBox(this);
    ComboScat->setObjectName(QStringLiteral("ComboScat"));
    for (QComboBox *c : {ComboCat, ComboScat}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->lineEdit()->setMaxLength(30);
        c->setMaxVisibleItems(20);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(24);
        installComboCapitalize(c);
        c->installEventFilter(this);
    }

    EditMont = new EditAmountField(*workspace.prompts, this);
    EditMont->setObjectName(QStringLiteral("EditMont"));
    EditMont->setFixedWidth(EditMont->fontMetrics().horizontalAdvance(QStringLiteral("0000000000,00")) + 16);
    SpeedB_Calc = FieldButtons::makeButton(FieldButtons::calculatorIcon(), QStringLiteral("Calcular un importe"), this);
    SpeedB_Calc->setObjectName(QStringLiteral("SpeedB_Calc"));
    SpeedB_Calc->setFocusPolicy(Qt::NoFocus);
    EditReste = amountDisplay("EditReste", this);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    const auto caption = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(caption(QStringLiteral("&Categoría"), ComboCat), 0, 0);
    grid->addWidget(ComboCat, 0, 1, 1, 4);
    grid->addWidget(caption(QStringLiteral("&Subcategoría"), ComboScat), 1, 0);
    grid->addWidget(ComboScat, 1, 1, 1, 4);
    grid->addWidget(caption(QStringLiteral("&Importe"), EditMont), 2, 0);
    auto *amountBox = new QHBoxLayout;
    amountBox->setSpacing(2);
    amountBox->addWidget(EditMont);
    amountBox->addWidget(SpeedB_Calc);
    grid->addLayout(amountBox, 2, 1);
    grid->setColumnStretch(2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Pdte. de desglosar"), this), 2, 3, Qt::AlignRight);
    grid->addWidget(EditReste, 2, 4);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    QHBoxLayout *buttons = okCancelRow(this, &ButtonOk, &ButtonCancel, QStringLiteral("Ca&ncelar"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 12, 14, 12);
    outer->setSpacing(10);
    outer->addLayout(grid);
    outer->addWidget(line);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(ComboCat, ComboScat);
    setTabOrder(ComboScat, EditMont);
    setTabOrder(EditMont, ButtonOk);
    setTabOrder(ButtonOk, ButtonCancel);

    connect(ButtonOk, &QPushButton::clicked, this, &SplitLineDialog::buttonOkClick);
    connect(ComboCat, &QComboBox::activated, this, &SplitLineDialog::comboCatClick);
    connect(SpeedB_Calc, &QToolButton::clicked, this, &SplitLineDialog::speedB_CalcClick);
}

void SplitLineDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous() || m_shownOnce)
        return;
    m_shownOnce = true;
    // The category list: the top-level categories, the typed text kept.
    const QString cat = ComboCat->currentText();
    {
        const QSignalBlocker block(ComboCat);
        SetSortedItems(ComboCat, fillCategoryNames(m_categories));
        ComboCat->setEditText(cat);
    }
    ComboCat->setFocus(Qt::OtherFocusReason);
    ComboCat->lineEdit()->selectAll();
    m_categoryOnEnter = cat;
    playDialogSound(this);
}

bool SplitLineDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == ComboScat)
            comboScatEnter();
        else if (watched == ComboCat)
            m_categoryOnEnter = ComboCat->currentText();
    } else if (event->type() == QEvent::FocusOut && isVisible()
               && reasonIsLeaving(static_cast<QFocusEvent *>(event)->reason())) {
        if (watched == ComboCat)
            comboCatExit();
        else if (watched == ComboScat)
            comboScatExit();
    }
    return QDialog::eventFilter(watched, event);
}

void SplitLineDialog::comboCatClick()
{
    // An editable list also reports its text as chosen when it is left with a
    // text that matches an item: only another category empties the subcategory.
    const QString cat = ComboCat->currentText();
    if (cat.compare(m_categoryOnEnter, Qt::CaseInsensitive) != 0)
        ComboScat->setEditText(QString());
    m_categoryOnEnter = cat;
}

void SplitLineDialog::comboCatExit() { m_entryCombos.categoryLeft(ComboCat, ComboScat); }

void SplitLineDialog::comboScatEnter() { m_entryCombos.fillSubcategories(ComboCat, ComboScat); }

void SplitLineDialog::comboScatExit() { m_entryCombos.subCategoryLeft(ComboCat, ComboScat); }

void SplitLineDialog::editMontExit()
{
    // A text that cannot be read stays as typed, for the line's check to report.
    if (!readAmountEntry(EditMont->text(), false).ok())
        return;
    const QString t = lineAmountTextOnExit(EditMont->text());
    if (t != EditMont->text())
        EditMont->setText(t);
}

void SplitLineDialog::speedB_CalcClick()
{
    CalculatorPopup form(EditMont->prompts(), this);
    form.setAllowNegative(false);
    FieldButtons::moveOnScreen(&form, frameGeometry().topLeft() + QPoint(15, 200));
    if (form.exec() != QDialog::Accepted)
        return;
    const QString text = form.amountText();
    if (!text.isEmpty())
        EditMont->setText(text);
}

void SplitLineDialog::buttonOkClick()
{
    // The field being left (Enter presses OK without leaving it) gets its exit handling first.
    if (QWidget *focus = focusWidget()) {
        if (focus == ComboCat || focus == ComboCat->lineEdit())
            comboCatExit();
        else if (focus == ComboScat || focus == ComboScat->lineEdit())
            comboScatExit();
        else if (focus == EditMont)
            editMontExit();
    }
    const LineCheck check = checkLine(ComboCat->currentText(), EditMont->text(), EditReste->text());
    FieldErrors errors;
    if (check.CategoryMissing)
        errors.addError(kCategoryMissing, ComboCat);
    if (!check.AmountFault.isEmpty())
        errors.addError(check.AmountFault, EditMont);
    if (!errors.isEmpty()) {
        errors.ShowErrors(EditMont->prompts(), kCheckTitle);
        return;
    }
    LineAmount = check.LineAmount;
    accept();
}

// ---- SplitEditor ---------------------------------------------------------------------------------

std::function<int(SplitLineDialog &)> SplitEditor::RunLineDialog;

SplitEditor::SplitEditor(const Workspace &workspace, QWidget *parent) : QDialog(parent), m_workspace(workspace)
{
    setObjectName(QStringLiteral("FormVentile"));
    setWindowTitle(QStringLiteral("Desglosar esta operación"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    setFormVistaFont(this);

    ListViewSplits = new QTreeWidget(this);
    ListViewSplits->setObjectName(QStringLiteral("ListViewVentile"));
    ListViewSplits->setColumnCount(3);
    ListViewSplits->setHeaderLabels(
        {QStringLiteral("Categorías"), QStringLiteral("Subcategorías"), QStringLiteral("Importes")});
    ListViewSplits->setRootIsDecorated(false);
    ListViewSplits->setItemsExpandable(false);
    ListViewSplits->setUniformRowHeights(true);
    ListViewSplits->setAllColumnsShowFocus(true);
    ListViewSplits->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewSplits->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewSplits->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewSplits->setSortingEnabled(false); // the lines come in category order
    ListViewSplits->setIconSize(QSize(14, 14));
    QHeaderView *header = ListViewSplits->header();
    header->setSectionsMovable(false);
    header->setMinimumSectionSize(80);
    header->setStretchLastSection(true);
    header->resizeSection(0, 135);
    header->resizeSection(1, 120);
    header->resizeSection(2, 90);
    ListViewSplits->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    ListViewSplits->setMinimumSize(135 + 120 + 90 + 24, 190);

    ButtonAdd = new QPushButton(QStringLiteral("Aña&dir"), this);
    ButtonAdd->setObjectName(QStringLiteral("ButtonAdd"));
    ButtonAdd->setToolTip(QStringLiteral("Añadir un desglose"));
    ButtonMod = new QPushButton(QStringLiteral("Ca&mbiar"), this);
    ButtonMod->setObjectName(QStringLiteral("ButtonMod"));
    ButtonMod->setToolTip(QStringLiteral("Cambiar este desglose"));
    ButtonDell = new QPushButton(QStringLiteral("&Suprimir"), this);
    ButtonDell->setObjectName(QStringLiteral("ButtonDell"));
    ButtonDell->setToolTip(QStringLiteral("Eliminar este desglose"));
    for (QPushButton *b : {ButtonAdd, ButtonMod, ButtonDell}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(96);
    }

    EditOrigine = amountDisplay("EditOrigine", this);
    EditReste = amountDisplay("EditReste", this);

    auto *side = new QVBoxLayout;
    side->setSpacing(6);
    side->addWidget(ButtonAdd);
    side->addWidget(ButtonMod);
    side->addWidget(ButtonDell);
    side->addStretch(1);

    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(ListViewSplits, 1);
    top->addLayout(side);

    auto *totals = new QHBoxLayout;
    totals->setSpacing(8);
    totals->addWidget(boldLabel(QStringLiteral("A desglosar"), this));
    totals->addWidget(EditOrigine);
    totals->addSpacing(18);
    totals->addWidget(boldLabel(QStringLiteral("Por desglosar"), this));
    totals->addWidget(EditReste);
    totals->addStretch(1);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    QHBoxLayout *buttons = okCancelRow(this, &ButtonOk, &ButtonCancel, QStringLiteral("&Cancelar"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 12, 14, 12);
    outer->setSpacing(10);
    outer->addLayout(top, 1);
    outer->addLayout(totals);
    outer->addWidget(line);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(ButtonAdd, &QPushButton::clicked, this, &SplitEditor::buttonAddClick);
    connect(ButtonMod, &QPushButton::clicked, this, &SplitEditor::buttonModClick);
    connect(ButtonDell, &QPushButton::clicked, this, &SplitEditor::buttonDellClick);
    connect(ButtonOk, &QPushButton::clicked, this, &SplitEditor::buttonOkClick);
    connect(ListViewSplits, &QTreeWidget::itemDoubleClicked, this, [this] { buttonModClick(); });
    connect(ListViewSplits, &QTreeWidget::itemSelectionChanged, this, &SplitEditor::splitRowClicked);

    updateTotals();
}

void SplitEditor::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    playDialogSound(this);
}

void SplitEditor::fillList()
{
    const int selected = selectedRow();
    const QSignalBlocker block(ListViewSplits);
    ListViewSplits->clear();
    const QIcon icon(registerPicture(2));
    for (const SplitLine &l : Split.Lines()) {
        auto *item = new QTreeWidgetItem(ListViewSplits);
        item->setIcon(0, icon);
        item->setText(0, l.Category);
        item->setText(1, l.Subcategory);
        // As stored: a line read from a file keeps its text.
        const auto amount = Money::parse(l.Amount.text());
        item->setText(2, amount ? amount->toFixed() : l.Amount.text());
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (Split.validRow(selected))
        ListViewSplits->setCurrentItem(ListViewSplits->topLevelItem(selected));
}

void SplitEditor::updateTotals()
{
    fillList();
    splitSum = Split.splitSum();
    EditOrigine->setText(SplitTotal.toFixed());
    EditReste->setText((SplitTotal - splitSum).toFixed());
    ButtonAdd->setEnabled(Split.canAdd());
    splitRowClicked();
}

int SplitEditor::selectedRow() const
{
    const QList<QTreeWidgetItem *> items = ListViewSplits->selectedItems();
    return items.isEmpty() ? -1 : ListViewSplits->indexOfTopLevelItem(items.first());
}

void SplitEditor::SelectRow(int row)
{
    if (QTreeWidgetItem *item = ListViewSplits->topLevelItem(row)) {
        ListViewSplits->setCurrentItem(item);
        item->setSelected(true);
    } else {
        ListViewSplits->clearSelection();
    }
    splitRowClicked();
}

void SplitEditor::splitRowClicked()
{
    const bool selected = selectedRow() >= 0;
    ButtonMod->setEnabled(selected);
    ButtonDell->setEnabled(selected);
}

static int runLineDialog(SplitLineDialog &form)
{
    if (SplitEditor::RunLineDialog)
        return SplitEditor::RunLineDialog(form);
    return form.exec();
}

void SplitEditor::buttonAddClick()
{
    if (!ButtonAdd->isEnabled())
        return;
    SplitLineDialog form(m_workspace, this);
    form.setWindowTitle(QStringLiteral("Añadir un desglose"));
    form.EditMont->setText(EditReste->text());
    form.EditReste->setText(EditReste->text());
    if (runLineDialog(form) != QDialog::Accepted)
        return;
    const int row = Split.AddLine(form.ComboCat->currentText(), form.ComboScat->currentText(), form.LineAmount);
    updateTotals();
    SelectRow(row);
}

void SplitEditor::buttonModClick()
{
    const int row = selectedRow();
    if (!Split.validRow(row))
        return;
    const SplitLine old = Split.Line(row);
    SplitLineDialog form(m_workspace, this);
    form.setWindowTitle(QStringLiteral("Modificar un desglose"));
    form.ComboCat->setEditText(old.Category);
    form.ComboScat->setEditText(old.Subcategory);
    form.EditMont->setText(old.Amount);
    // While the line is changed, what remains includes its old amount.
    Split.setAmountText(row, QStringLiteral("0"));
    updateTotals();
    form.EditReste->setText(EditReste->text());
    int selected = row;
    if (runLineDialog(form) == QDialog::Accepted)
        selected = Split.changeLine(row, form.ComboCat->currentText(), form.ComboScat->currentText(), form.LineAmount);
    else
        Split.setAmountText(row, old.Amount);
    updateTotals();
    SelectRow(selected);
}

void SplitEditor::buttonDellClick()
{
    const int row = selectedRow();
    if (!Split.validRow(row)) {
        m_workspace.prompts->showMessage(kNothingSelected, mtInformation, mbOK);
        return;
    }
    if (m_workspace.prompts->showMessage(kDeleteQuestion, mtConfirmation, mbYes | mbCancel, mrCancel) != mrYes)
        return;
    Split.removeLine(row);
    updateTotals();
    SelectRow(qMin(row, Split.Count() - 1));
}

void SplitEditor::buttonOkClick()
{
    const QStringList failures = Split.checkForOk();
    if (!failures.isEmpty()) {
        FieldErrors errors;
        for (const QString &f : failures)
            errors.addError(f, ButtonAdd);
        errors.ShowErrors(*m_workspace.prompts, kCheckTitle);
        return;
    }
    accept();
}

bool editSplitLines(QWidget *parent, const Workspace &workspace, QList<SplitLine> &lines, Money total)
{
    SplitEditor form(workspace, parent);
    form.Split = SplitLines(lines, total);
    form.updateTotals();
    if (form.exec() != QDialog::Accepted)
        return false;
    lines = form.Split.Lines();
    return true;
}
