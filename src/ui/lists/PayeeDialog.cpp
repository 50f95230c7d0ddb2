/*
 * Lets the user edit one payee: personal and bank data on one tab, the operation to complete new
 * entries with on the other. Values come in through setFields(), are changed in the widgets and go
 * out through fields() and amountText() once the dialog is accepted. The first show fills the
 * category list, while focus moves drive the tidying of category texts and the rebuilding of the
 * subcategory list. Accepting runs any pending exit handling, checks the fields, and only then
 * adds a newly typed category to the shared tree. memorizePayeeOperation() wraps this sequence for
 * a payee whose name must stay as it is.
 */
#include "ui/lists/PayeeDialog.h"

#include "model/FieldErrors.h"
#include "model/CategoryTree.h"
#include "model/EntryRules.h"
#include "model/Account.h"
#include "ui/widgets/DialogSound.h"
#include "ui/lists/ListDialogs.h"
#include "ui/widgets/AlignedEdit.h"
#include "lists/CategoryRules.h"
#include "ui/widgets/CalculatorPopup.h"
#include "app/Application.h"
#include "model/UserPrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QCompleter>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The remembered amount: digits and one decimal comma ("." and "," both give
// it), no sign; when left it keeps a blank text, empties one that is not a
// number, writes a non-zero number with two decimals and leaves zero as typed.
class PayeeAmountEdit : public AlignedEdit
{
public:
    explicit PayeeAmountEdit(UserPrompts &prompts, QWidget *parent = nullptr) : AlignedEdit(prompts, parent)
    {
        // Drops and the context menu are switched off so that the mouse cannot bring in text that
        // the key and paste filters below have not seen.
        setAlignmentMode(Qt::AlignRight);
        setAcceptDrops(false);
        setContextMenuPolicy(Qt::PreventContextMenu);
    }

protected:
    bool filtersKeys() const override { return true; }
    bool readsAmount() const override { return true; }
    bool filterCharacter(QChar typed, QChar *result) const override
    {
        // A typed character replaces the selection, so the edit begins where the selection does,
        // not at the caret, which may stand at its end. With "50" selected in "12,50" the filter
        // gets start 3 and length 2.
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        const KeyFilterResult r = filterAmountKey(text(), start, int(selectedText().size()), typed, false);
        *result = r.character;
        return r.accepted;
    }
    QString filterPastedText(const QString &pasted) const override
    {
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        // Blanks around the pasted text are dropped first, so an amount copied with a trailing
        // space or line break is judged by its digits. The start and the selected length mean the
        // same as for a typed key.
        return filterPastedAmount(text(), start, int(selectedText().size()), pasted.trimmed(), false);
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        AlignedEdit::focusOutEvent(e);
        // A popup opening over the field is not an exit, so the half-typed text stays as it is. A
        // text for which amountRefused() holds is not rewritten either.
        if (e->reason() != Qt::PopupFocusReason && !amountRefused()) {
            const QString t = payeeAmountTextOnExit(text());
            // Writing back an unchanged text would still move the caret and clear the undo
            // history, so setText() is called only on a difference.
            if (t != text())
                setText(t);
        }
    }
};

// Makes a line edit with a length limit and, on request, the name key filter. It has no parent
// yet: the layout it is added to hands it to the page, which then owns it.
AlignedEdit *textEdit(UserPrompts &prompts, const char *objectName, int maxLength, bool capitalize)
{
    auto *e = new AlignedEdit(prompts);
    e->setObjectName(QString::fromLatin1(objectName));
    e->setMaxLength(maxLength);
    if (capitalize)
        e->setKeyFilter(AlignedEdit::KeyFilter::Name);
    return e;
}

QComboBox *entryCombo(const char *objectName, int maxLength)
{
    auto *c = new QComboBox;
    c->setObjectName(QString::fromLatin1(objectName));
    // Must come before the lines below: a combo has no line edit and no completer until it is
    // editable.
    c->setEditable(true);
    // Enter must not add the typed text to the list by itself; the exit handlers decide whether a
    // new text becomes an item.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(16);
    c->lineEdit()->setMaxLength(maxLength);
    c->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    c->completer()->setCompletionMode(QCompleter::InlineCompletion);
    return c;
}

QLabel *buddyLabel(const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text);
    l->setBuddy(buddy);
    return l;
}

// Whether a widget is the combo, its line or its drop-down list.
bool partOfCombo(const QComboBox *combo, const QWidget *w)
{
    // Focus coming from or going to another application is reported as a null widget, which
    // belongs to no combo.
    if (!w)
        return false;
    if (w == combo || combo->isAncestorOf(w))
        return true;
    // The drop-down list lives in a popup window of its own, and isAncestorOf() does not look
    // across windows, so the list and its window are compared separately. Without this, opening
    // the list would count as leaving the combo.
    const QWidget *list = combo->view();
    return list && (w == list || list->isAncestorOf(w) || w->window() == list->window());
}

// The row of an item equal to the text, letter case aside; -1 when none.
int findItem(const QComboBox *combo, const QString &text)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Puts an item at its place in the Spanish order; returns its row.
int addSortedItem(QComboBox *combo, const QString &text)
{
    int row = 0;
    // Passing over equal items as well puts the new one after them. Given "Casa" and "Ocio", the
    // text "Hogar" passes "Casa", stops at "Ocio" and gets row 1. The items must already be in
    // this order for the place to be right.
    while (row < combo->count() && compareTextLocale(combo->itemText(row), text) <= 0)
        ++row;
    combo->insertItem(row, text);
    return row;
}

// Replaces the items but keeps what the user or setFields() has put in the edit line. The list is
// taken by value, so sorting does not touch the caller's copy.
void setSortedItems(QComboBox *combo, QStringList items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const QString &a, const QString &b) { return compareTextLocale(a, b) < 0; });
    // Saved first because clear() also empties the edit line, and adding items to an empty combo
    // selects the first one. Index -1 undoes that selection before the text is put back.
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

} // namespace

// Builds both pages before making any connection, since the page builders create the widgets
// connected here. The tree may be null, in which case no categories are offered or added; the
// dialog does not own it. `completeLists` decides whether new texts join the lists and the tree.
PayeeDialog::PayeeDialog(UserPrompts &prompts, CategoryTree *categoryTree, bool completeLists, QWidget *parent)
    : QDialog(parent), m_prompts(prompts), m_categoryTree(categoryTree), m_completeLists(completeLists)
{
    setObjectName(QStringLiteral("FormModifTier"));
    setWindowTitle(QStringLiteral("Terceros"));
    setModal(true);
    setFormVistaFont(this);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("PageControl"));
    m_tabs->addTab(buildPersonalPage(), QStringLiteral("Personal"));
    m_tabs->addTab(buildOperationPage(), QStringLiteral("Operación"));

    QHBoxLayout *buttons = okCancelRow(this, &m_okButton, &m_cancelButton, QStringLiteral("&Cancelar"));

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(10, 10, 10, 10);
    main->setSpacing(10);
    main->addWidget(m_tabs);
    main->addLayout(buttons);
    // The dialog keeps to its layout's size and cannot be resized by the user.
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_okButton, &QPushButton::clicked, this, &PayeeDialog::checkAndAccept);
    // clicked() comes only from the user, not from setChecked(), so code that sets the box has to
    // call rememberToggled() itself.
    connect(m_rememberCheck, &QCheckBox::clicked, this, &PayeeDialog::rememberToggled);
    // activated() likewise reports only the user's choice. Setting the index in categoryLeft()
    // therefore does not wipe the subcategory.
    connect(m_categoryCombo, &QComboBox::activated, this, &PayeeDialog::categoryChosen);
    for (QWidget *w : {static_cast<QWidget *>(m_categoryCombo), static_cast<QWidget *>(m_subcategoryCombo)})
        w->installEventFilter(this);
    // The combo's line edit is the widget that receives the typing, so it is watched along with
    // the combo itself.
    for (QComboBox *c : {m_categoryCombo, m_subcategoryCombo})
        c->lineEdit()->installEventFilter(this);
    // textChanged() also fires for setText(), so filling the form through setFields() refreshes
    // the hint too.
    for (AlignedEdit *e : {m_bankCodeEdit, m_branchCodeEdit, m_controlDigitsEdit, m_accountNumberEdit})
        connect(e, &QLineEdit::textChanged, this, [this] { updateBankHint(); });
    // Leaving the category combos, entering the subcategory combo (their
    // drop-down lists count as part of them).
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (!isVisible())
            return;
        // The exits are handled before the entry. On a move from category to subcategory, the
        // category text is thus already tidied when subcategoryEntered() looks it up.
        if (partOfCombo(m_categoryCombo, old) && !partOfCombo(m_categoryCombo, now))
            categoryLeft();
        if (partOfCombo(m_subcategoryCombo, old) && !partOfCombo(m_subcategoryCombo, now))
            subcategoryLeft();
        if (partOfCombo(m_subcategoryCombo, now) && !partOfCombo(m_subcategoryCombo, old))
            subcategoryEntered();
    });

    setTabOrder(m_nameEdit, m_phoneEdit);
    setTabOrder(m_phoneEdit, m_addressEdit);
    setTabOrder(m_addressEdit, m_townEdit);
    setTabOrder(m_townEdit, m_commentEdit);
    setTabOrder(m_commentEdit, m_bankNameEdit);
    setTabOrder(m_bankNameEdit, m_bankCodeEdit);
    setTabOrder(m_bankCodeEdit, m_branchCodeEdit);
    setTabOrder(m_branchCodeEdit, m_controlDigitsEdit);
    setTabOrder(m_controlDigitsEdit, m_accountNumberEdit);
    // The box starts unchecked, so this disables the operation's fields until setFields() or the
    // user says otherwise.
    rememberToggled();
    updateBankHint();
}

PayeeDialog::~PayeeDialog()
{
    // The signal comes from the application object, and destroying the child widgets can still
    // move the focus. Disconnecting first keeps the handler from running on a dialog that is
    // already partly destroyed.
    disconnect(m_focusWatch);
}

QWidget *PayeeDialog::buildPersonalPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(10);

    m_nameEdit = textEdit(m_prompts, "EditNom", PayeeLimits::Name, true);
    m_phoneEdit = textEdit(m_prompts, "EditTele", PayeeLimits::Phone, false);
    m_phoneEdit->setFixedWidth(170);
    m_addressEdit = textEdit(m_prompts, "edtDir", PayeeLimits::Address, false);
    m_townEdit = textEdit(m_prompts, "edtPob", PayeeLimits::Town, true);
    m_commentEdit = textEdit(m_prompts, "EditComment", PayeeLimits::Comment, true);
    m_bankNameEdit = textEdit(m_prompts, "edtBanco", PayeeLimits::BankName, true);
    m_bankCodeEdit = textEdit(m_prompts, "edtCodBanco", PayeeLimits::BankCode, false);
    m_branchCodeEdit = textEdit(m_prompts, "edtOficina", PayeeLimits::BranchCode, false);
    m_controlDigitsEdit = textEdit(m_prompts, "edtDC", PayeeLimits::ControlDigits, false);
    m_accountNumberEdit = textEdit(m_prompts, "edtCuenta", PayeeLimits::AccountNumber, false);
    const QFontMetrics fm = m_bankCodeEdit->fontMetrics();
    // Sizes a field for a number of zeros in the current font plus 18 pixels, and centres it. This
    // sets only the visible width; how much can be typed is set by the PayeeLimits values above.
    const auto digitsWide = [&fm](AlignedEdit *e, int digits) {
        e->setFixedWidth(fm.horizontalAdvance(QString(digits, QLatin1Char('0'))) + 18);
        e->setAlignmentMode(Qt::AlignHCenter);
    };
    digitsWide(m_bankCodeEdit, 4);
    digitsWide(m_branchCodeEdit, 4);
    digitsWide(m_controlDigitsEdit, 2);
    digitsWide(m_accountNumberEdit, 10);
    for (AlignedEdit *e : {m_nameEdit, m_addressEdit, m_townEdit, m_commentEdit, m_bankNameEdit})
        e->setMinimumWidth(330);

    auto *who = new QGroupBox(QStringLiteral("Datos personales"));
    auto *g = new QGridLayout(who);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(7);
    g->setColumnStretch(1, 1);
    // The label uses the current row and the field's row++ then moves on, so in each pair the
    // label has to be added first.
    int row = 0;
    g->addWidget(buddyLabel(QStringLiteral("Nombre"), m_nameEdit), row, 0);
    g->addWidget(m_nameEdit, row++, 1);
    g->addWidget(buddyLabel(QStringLiteral("Teléfono"), m_phoneEdit), row, 0);
    g->addWidget(m_phoneEdit, row++, 1, Qt::AlignLeft);
    g->addWidget(buddyLabel(QStringLiteral("Dirección"), m_addressEdit), row, 0);
    g->addWidget(m_addressEdit, row++, 1);
    g->addWidget(buddyLabel(QStringLiteral("Población"), m_townEdit), row, 0);
    g->addWidget(m_townEdit, row++, 1);
    g->addWidget(buddyLabel(QStringLiteral("Comentario"), m_commentEdit), row, 0);
    g->addWidget(m_commentEdit, row++, 1);
    v->addWidget(who);

    auto *bank = new QGroupBox(QStringLiteral("Datos bancarios"));
    auto *b = new QGridLayout(bank);
    b->setHorizontalSpacing(10);
    b->setVerticalSpacing(7);
    b->setColumnStretch(1, 1);
    b->addWidget(buddyLabel(QStringLiteral("Banco"), m_bankNameEdit), 0, 0);
    b->addWidget(m_bankNameEdit, 0, 1);
    // The four parts of the account number share one grid cell and one label, whose buddy is the
    // first part.
    auto *ccc = new QHBoxLayout;
    ccc->setSpacing(4);
    for (AlignedEdit *e : {m_bankCodeEdit, m_branchCodeEdit, m_controlDigitsEdit, m_accountNumberEdit})
        ccc->addWidget(e);
    ccc->addStretch(1);
    b->addWidget(buddyLabel(QStringLiteral("CCC"), m_bankCodeEdit), 1, 0);
    b->addLayout(ccc, 1, 1);
    m_bankHintLabel = new QLabel;
    m_bankHintLabel->setObjectName(QStringLiteral("LabelCCC"));
    QFont small = m_bankHintLabel->font();
    small.setPointSizeF(small.pointSizeF() * 0.92);
    m_bankHintLabel->setFont(small);
    b->addWidget(m_bankHintLabel, 2, 1);
    v->addWidget(bank);
    v->addStretch(1);
    return page;
}

// Builds the second tab. The check box governs the four fields and the calculator button through
// rememberToggled(). The subcategory combo starts without items because its list depends on the
// category and is made each time it is entered.
QWidget *PayeeDialog::buildOperationPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(10);

    m_rememberCheck = new QCheckBox(QStringLiteral("Memorizar esta operación"));
    m_rememberCheck->setObjectName(QStringLiteral("CheckVentile"));
    auto *hint = new QLabel(QStringLiteral("Las nuevas operaciones de este tercero se completarán con estos datos."));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #5F6368;"));
    v->addWidget(m_rememberCheck);
    v->addWidget(hint);

    m_categoryCombo = entryCombo("ComboCat", PayeeLimits::Category);
    m_subcategoryCombo = entryCombo("ComboScat", PayeeLimits::Subcategory);
    m_noteEdit = textEdit(m_prompts, "EditNote", PayeeLimits::Note, true);
    m_amountEdit = new PayeeAmountEdit(m_prompts);
    m_amountEdit->setObjectName(QStringLiteral("EditMontant"));
    m_amountEdit->setMaxLength(PayeeLimits::Amount);
    m_amountEdit->setFixedWidth(130);
    m_calculatorButton = createCalculatorButton(m_amountEdit, false);
    m_calculatorButton->setObjectName(QStringLiteral("SpeedB_Calc"));

    auto *op = new QGroupBox(QStringLiteral("Operación memorizada"));
    auto *g = new QGridLayout(op);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(7);
    g->setColumnStretch(1, 1);
    g->addWidget(buddyLabel(QStringLiteral("Categoría"), m_categoryCombo), 0, 0);
    g->addWidget(m_categoryCombo, 0, 1);
    g->addWidget(buddyLabel(QStringLiteral("Subcategoría"), m_subcategoryCombo), 1, 0);
    g->addWidget(m_subcategoryCombo, 1, 1);
    g->addWidget(buddyLabel(QStringLiteral("Nota"), m_noteEdit), 2, 0);
    g->addWidget(m_noteEdit, 2, 1);
    auto *amount = new QHBoxLayout;
    amount->setSpacing(4);
    amount->addWidget(m_amountEdit);
    amount->addWidget(m_calculatorButton);
    amount->addStretch(1);
    g->addWidget(buddyLabel(QStringLiteral("Importe"), m_amountEdit), 3, 0);
    g->addLayout(amount, 3, 1);
    v->addWidget(op);
    v->addStretch(1);
    return page;
}

// Can be called before or after the dialog is shown. Texts longer than a field's limit are cut by
// the edit itself, so fields() would return the shortened text.
void PayeeDialog::setFields(const PayeeFields &f)
{
    m_nameEdit->setText(f.Name);
    m_phoneEdit->setText(f.Phone);
    m_addressEdit->setText(f.Address);
    m_townEdit->setText(f.Town);
    m_commentEdit->setText(f.Comment);
    m_bankNameEdit->setText(f.BankName);
    m_bankCodeEdit->setText(f.BankCode);
    m_branchCodeEdit->setText(f.BranchCode);
    m_controlDigitsEdit->setText(f.ControlDigits);
    m_accountNumberEdit->setText(f.AccountNumber);
    // This does not run rememberToggled(), so enabling the operation's fields waits for the call
    // at the end or for the first show.
    m_rememberCheck->setChecked(f.Memorize);
    m_categoryCombo->setEditText(f.Category);
    m_subcategoryCombo->setEditText(f.Subcategory);
    m_noteEdit->setText(f.Note);
    m_amountEdit->setText(f.Amount);
    // The show handler empties the operation's fields when the box is unchecked.
    if (isVisible())
        rememberToggled();
}

// Also decides the opening tab: with a read-only name, the first show goes straight to the
// operation.
void PayeeDialog::setNameReadOnly(bool readOnly) { m_nameEdit->setReadOnly(readOnly); }

// Returns the texts exactly as they stand in the widgets, with no trimming or checking. The amount
// is the typed text; its checked form is RememberedAmount from checkPayeeFields().
PayeeFields PayeeDialog::fields() const
{
    PayeeFields f;
    f.Name = m_nameEdit->text();
    f.Phone = m_phoneEdit->text();
    f.Address = m_addressEdit->text();
    f.Town = m_townEdit->text();
    f.Comment = m_commentEdit->text();
    f.BankName = m_bankNameEdit->text();
    f.BankCode = m_bankCodeEdit->text();
    f.BranchCode = m_branchCodeEdit->text();
    f.ControlDigits = m_controlDigitsEdit->text();
    f.AccountNumber = m_accountNumberEdit->text();
    f.Memorize = m_rememberCheck->isChecked();
    f.Category = m_categoryCombo->currentText();
    f.Subcategory = m_subcategoryCombo->currentText();
    f.Note = m_noteEdit->text();
    f.Amount = m_amountEdit->text();
    return f;
}

void PayeeDialog::fillCategoryCombo()
{
    // Without a tree the list is simply empty. A category text set before the show survives, as
    // setSortedItems() puts it back.
    setSortedItems(m_categoryCombo, m_categoryTree ? m_categoryTree->names() : QStringList());
}

void PayeeDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A dialog can get further show events, for example when restored after being minimised. Those
    // must not refill the list, change the tab or clear fields again.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    fillCategoryCombo();
    m_tabs->setCurrentIndex(0);
    // A read-only name leaves nothing to type there, so the operation tab comes up instead.
    if (m_nameEdit->isReadOnly())
        m_tabs->setCurrentIndex(1);
    else
        m_nameEdit->setFocus(Qt::OtherFocusReason);
    playDialogSound(this);
    // Applies the state of the box to whatever setFields() put in while the dialog was hidden.
    rememberToggled();
}

// Enables or disables the operation's fields to match the box. Unchecking discards their contents,
// and checking again brings back empty fields, not the former values.
void PayeeDialog::rememberToggled()
{
    const bool on = m_rememberCheck->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(m_categoryCombo), static_cast<QWidget *>(m_subcategoryCombo),
                       static_cast<QWidget *>(m_noteEdit), static_cast<QWidget *>(m_amountEdit)}) {
        w->setEnabled(on);
        paintDisabledField(w);
    }
    m_calculatorButton->setEnabled(on);
    if (!on) {
        m_categoryCombo->setEditText(QString());
        m_subcategoryCombo->setEditText(QString());
        m_noteEdit->clear();
        m_amountEdit->clear();
    }
}

// The old subcategory belonged to the former category, so both the list and the text go. This
// happens even when the same category is picked again.
void PayeeDialog::categoryChosen()
{
    m_subcategoryCombo->clear();
    m_subcategoryCombo->setEditText(QString());
}

void PayeeDialog::categoryLeft()
{
    const QString text = m_categoryCombo->currentText();
    // No subcategory can go with a blank or split category. The category text itself is left as
    // typed and is not added to the list.
    if (text.trimmed().isEmpty() || text == kSplitCategory) {
        m_subcategoryCombo->setEditText(QString());
        return;
    }
    const QString kept = typedCategoryText(text);
    if (kept != text)
        m_categoryCombo->setEditText(kept);
    // With `completeLists` off, an unknown category stays as text in the edit line but does not
    // become an item. Letter case is ignored, so "casa" does not add a second entry beside "Casa".
    if (findItem(m_categoryCombo, kept) < 0 && m_completeLists) {
        // The tree takes it when the dialog is accepted.
        const int row = addSortedItem(m_categoryCombo, kept);
        m_categoryCombo->setCurrentIndex(row);
    }
}

// Rebuilds the list from the tree for the category now in the other combo, while keeping the typed
// text. A subcategory added by subcategoryLeft() but not yet in the tree drops out of the list
// here, though its text stays.
void PayeeDialog::subcategoryEntered()
{
    const QString text = m_subcategoryCombo->currentText();
    m_subcategoryCombo->clear();
    const QString cat = m_categoryCombo->currentText();
    // A category typed moments ago is not in the tree until the dialog is accepted, so it is not
    // found below and its list stays empty.
    if (m_categoryTree && !cat.trimmed().isEmpty() && cat != kSplitCategory) {
        for (const Category &c : m_categoryTree->items()) {
            if (c.Name.compare(cat, Qt::CaseInsensitive) == 0 && !c.Subcategories.isEmpty()) {
                m_subcategoryCombo->addItems(c.Subcategories);
                break;
            }
        }
    }
    // Adding items to the emptied combo selected the first of them; this removes that choice
    // before the user's text returns.
    m_subcategoryCombo->setCurrentIndex(-1);
    m_subcategoryCombo->setEditText(text);
}

void PayeeDialog::subcategoryLeft()
{
    const QString text = m_subcategoryCombo->currentText();
    // With a split category the subcategory text is neither tidied nor added to the list.
    if (text.trimmed().isEmpty() || m_categoryCombo->currentText() == kSplitCategory)
        return;
    const QString kept = typedCategoryText(text);
    if (kept != text)
        m_subcategoryCombo->setEditText(kept);
    if (findItem(m_subcategoryCombo, kept) < 0 && m_completeLists) {
        // Unlike a new category, a new subcategory goes at the end, since this list follows the
        // tree's own order and is not sorted here.
        m_subcategoryCombo->addItem(kept);
        m_subcategoryCombo->setCurrentIndex(m_subcategoryCombo->count() - 1);
    }
}

// Repeats the amount field's exit rule for checkAndAccept(), because pressing Enter accepts the
// dialog without taking the focus out of the field.
void PayeeDialog::amountLeft()
{
    const QString t = payeeAmountTextOnExit(m_amountEdit->text());
    if (t != m_amountEdit->text())
        m_amountEdit->setText(t);
}

bool PayeeDialog::eventFilter(QObject *watched, QEvent *event)
{
    QComboBox *combo = nullptr;
    if (watched == m_categoryCombo || watched == m_categoryCombo->lineEdit())
        combo = m_categoryCombo;
    else if (watched == m_subcategoryCombo || watched == m_subcategoryCombo->lineEdit())
        combo = m_subcategoryCombo;
    if (!combo)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A capital first letter and no leading blank.
        auto *e = static_cast<QKeyEvent *>(event);
        // Only keys that give a single character matter. Combinations with Ctrl or Meta are
        // shortcuts and pass through.
        if (e->text().size() != 1 || (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            break;
        QLineEdit *line = combo->lineEdit();
        // With a selection, typing replaces it, so its start is the place that counts: typing over
        // a fully selected word also gets the capital.
        const int caret = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        const QChar typed = e->text().at(0);
        if (caret != 0)
            break;
        // Returning true swallows the key, so the blank never reaches the edit line.
        if (typed == u' ')
            return true;
        if (typed >= u'a' && typed <= u'z') {
            // Subtracting 32 turns a to z into A to Z: "c" is 99 and becomes 67, "C". insert()
            // replaces any selection, as the key would have done, and the original key is then
            // swallowed to avoid a second letter. Letters outside a to z pass on as typed.
            line->insert(QString(QChar(typed.unicode() - 32)));
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Judges the four parts together after a change to any of them and shows the result in grey, green
// or red. It only informs: checkAndAccept() does not consult it.
void PayeeDialog::updateBankHint()
{
    switch (bankKeyStateOf(m_bankCodeEdit->text(), m_branchCodeEdit->text(), m_controlDigitsEdit->text(), m_accountNumberEdit->text())) {
    case BankKeyState::Incomplete:
        m_bankHintLabel->setText(QStringLiteral("Entidad, oficina, dígitos de control y número de cuenta"));
        m_bankHintLabel->setStyleSheet(QStringLiteral("color: #5F6368;"));
        break;
    case BankKeyState::Valid:
        m_bankHintLabel->setText(QStringLiteral("Dígitos de control correctos"));
        m_bankHintLabel->setStyleSheet(QStringLiteral("color: #2E7D32;"));
        break;
    case BankKeyState::Invalid:
        m_bankHintLabel->setText(QStringLiteral("Los dígitos de control no corresponden a este número de cuenta"));
        m_bankHintLabel->setStyleSheet(QStringLiteral("color: #B3261E;"));
        break;
    }
}

void PayeeDialog::checkAndAccept()
{
    // The field being left gets its exit handling first.
    if (QWidget *focus = focusWidget()) {
        // Accepting with Enter leaves the focus in the combo, so the focus watcher has not seen an
        // exit. The tidying has to happen before fields() reads the texts below.
        if (focus == m_categoryCombo || focus == m_categoryCombo->lineEdit())
            categoryLeft();
        else if (focus == m_subcategoryCombo || focus == m_subcategoryCombo->lineEdit())
            subcategoryLeft();
    }
    amountLeft();

    const PayeeFields f = fields();
    const PayeeCheck check = checkPayeeFields(f);
    FieldErrors errors;
    if (check.NameMissing)
        errors.addError(kPayeeNameMissing, m_nameEdit);
    if (check.AmountInvalid)
        errors.addError(kPayeeAmountInvalid, m_amountEdit);
    if (!errors.isEmpty()) {
        // The callback brings forward the tab that holds the faulty field: 0 for the name, 1 for
        // the amount.
        errors.ShowErrors(m_prompts, kPayeeCheckTitle, [this](QWidget *control) {
            m_tabs->setCurrentIndex(control == m_nameEdit ? 0 : 1);
        });
        // The dialog stays open with everything typed, and the tree has not been touched.
        return;
    }
    m_amountText = check.RememberedAmount;
    // The tree is changed only at this point, after the checks have passed, so cancelling leaves
    // it as it was. An unticked box adds nothing either.
    if (f.Memorize && m_completeLists && m_categoryTree)
        addTypedCategory(*m_categoryTree, f.Category, f.Subcategory);
    accept();
}

// Runs the dialog modally on an existing payee and returns true if it was accepted. On cancel the
// payee is left unchanged.
bool memorizePayeeOperation(UserPrompts &prompts, QWidget *parent, Payee &payee, CategoryTree *categoryTree, bool completeLists)
{
    PayeeDialog form(prompts, categoryTree, completeLists, parent);
    form.setWindowTitle(QStringLiteral("Memorizar esta operación"));
    PayeeFields f = payeeFieldsOf(payee);
    // Ticked in advance, since with the box unchecked the first show would empty the operation's
    // fields.
    f.Memorize = true;
    form.setFields(f);
    // Has to precede exec(), because the first show reads it to choose the opening tab.
    form.setNameReadOnly(true);
    if (form.exec() != QDialog::Accepted)
        return false;
    // The form still holds its widgets after exec() returns, so the texts can be read here. The
    // checked amount is passed beside the fields, which carry only its typed text.
    applyPayeeFields(payee, form.fields(), form.amountText());
    return true;
}
