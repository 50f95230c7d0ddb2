#include "PayeeDialog.h"

#include "FieldErrors.h"
#include "CategoryTree.h"
#include "EntryRules.h"
#include "Account.h"
#include "DialogSound.h"
#include "ListDialogs.h"
#include "AlignedEdit.h"
#include "CategoryRules.h"
#include "CalculatorPopup.h"
#include "Application.h"
#include "UserPrompts.h"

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
        setAlignmentMode(Qt::AlignRight);
        setAcceptDrops(false);
        setContextMenuPolicy(Qt::PreventContextMenu);
    }

protected:
    bool filtersKeys() const override { return true; }
    bool readsAmount() const override { return true; }
    bool filterCharacter(QChar typed, QChar *result) const override
    {
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        const KeyFilterResult r = filterAmountKey(text(), start, int(selectedText().size()), typed, false);
        *result = r.character;
        return r.accepted;
    }
    QString filterPastedText(const QString &pasted) const override
    {
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        return filterPastedAmount(text(), start, int(selectedText().size()), pasted.trimmed(), false);
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        AlignedEdit::focusOutEvent(e);
        if (e->reason() != Qt::PopupFocusReason && !amountRefused()) {
            const QString t = payeeAmountTextOnExit(text());
            if (t != text())
                setText(t);
        }
    }
};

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
    c->setEditable(true);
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
    if (!w)
        return false;
    if (w == combo || combo->isAncestorOf(w))
        return true;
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
    while (row < combo->count() && compareTextLocale(combo->itemText(row), text) <= 0)
        ++row;
    combo->insertItem(row, text);
    return row;
}

void setSortedItems(QComboBox *combo, QStringList items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const QString &a, const QString &b) { return compareTextLocale(a, b) < 0; });
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

} // namespace

PayeeDialog::PayeeDialog(UserPrompts &prompts, CategoryTree *categories, bool completeLists, QWidget *parent)
    : QDialog(parent), Categories(categories), CompleteLists(completeLists), m_prompts(prompts)
{
    setObjectName(QStringLiteral("FormModifTier"));
    setWindowTitle(QStringLiteral("Terceros"));
    setModal(true);
    setFormVistaFont(this);

    PageControl = new QTabWidget;
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(buildPersonalPage(), QStringLiteral("Personal"));
    PageControl->addTab(buildOperationPage(), QStringLiteral("Operación"));

    QHBoxLayout *buttons = okCancelRow(this, &ButtonOk, &ButtonCancel, QStringLiteral("&Cancelar"));

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(10, 10, 10, 10);
    main->setSpacing(10);
    main->addWidget(PageControl);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(ButtonOk, &QPushButton::clicked, this, &PayeeDialog::buttonOkClick);
    connect(CheckSplits, &QCheckBox::clicked, this, &PayeeDialog::toggleSplits);
    connect(ComboCat, &QComboBox::activated, this, &PayeeDialog::comboCatClick);
    for (QWidget *w : {static_cast<QWidget *>(ComboCat), static_cast<QWidget *>(ComboScat)})
        w->installEventFilter(this);
    for (QComboBox *c : {ComboCat, ComboScat})
        c->lineEdit()->installEventFilter(this);
    for (AlignedEdit *e : {edtBankCode, edtOficina, edtDC, edtAccountNumber})
        connect(e, &QLineEdit::textChanged, this, [this] { updateBankHint(); });
    // Leaving the category combos, entering the subcategory combo (their
    // drop-down lists count as part of them).
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (!isVisible())
            return;
        if (partOfCombo(ComboCat, old) && !partOfCombo(ComboCat, now))
            comboCatExit();
        if (partOfCombo(ComboScat, old) && !partOfCombo(ComboScat, now))
            comboScatExit();
        if (partOfCombo(ComboScat, now) && !partOfCombo(ComboScat, old))
            comboScatEnter();
    });

    setTabOrder(EditNom, EditTele);
    setTabOrder(EditTele, edtDir);
    setTabOrder(edtDir, edtPob);
    setTabOrder(edtPob, EditComment);
    setTabOrder(EditComment, edtBankName);
    setTabOrder(edtBankName, edtBankCode);
    setTabOrder(edtBankCode, edtOficina);
    setTabOrder(edtOficina, edtDC);
    setTabOrder(edtDC, edtAccountNumber);
    toggleSplits();
    updateBankHint();
}

PayeeDialog::~PayeeDialog()
{
    disconnect(m_focusWatch);
}

QWidget *PayeeDialog::buildPersonalPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(10);

    EditNom = textEdit(m_prompts, "EditNom", PayeeLimits::Name, true);
    EditTele = textEdit(m_prompts, "EditTele", PayeeLimits::Phone, false);
    EditTele->setFixedWidth(170);
    edtDir = textEdit(m_prompts, "edtDir", PayeeLimits::Address, false);
    edtPob = textEdit(m_prompts, "edtPob", PayeeLimits::Town, true);
    EditComment = textEdit(m_prompts, "EditComment", PayeeLimits::Comment, true);
    edtBankName = textEdit(m_prompts, "edtBanco", PayeeLimits::BankName, true);
    edtBankCode = textEdit(m_prompts, "edtCodBanco", PayeeLimits::BankCode, false);
    edtOficina = textEdit(m_prompts, "edtOficina", PayeeLimits::BranchCode, false);
    edtDC = textEdit(m_prompts, "edtDC", PayeeLimits::ControlDigits, false);
    edtAccountNumber = textEdit(m_prompts, "edtCuenta", PayeeLimits::AccountNumber, false);
    const QFontMetrics fm = edtBankCode->fontMetrics();
    const auto digitsWide = [&fm](AlignedEdit *e, int digits) {
        e->setFixedWidth(fm.horizontalAdvance(QString(digits, QLatin1Char('0'))) + 18);
        e->setAlignmentMode(Qt::AlignHCenter);
    };
    digitsWide(edtBankCode, 4);
    digitsWide(edtOficina, 4);
    digitsWide(edtDC, 2);
    digitsWide(edtAccountNumber, 10);
    for (AlignedEdit *e : {EditNom, edtDir, edtPob, EditComment, edtBankName})
        e->setMinimumWidth(330);

    auto *who = new QGroupBox(QStringLiteral("Datos personales"));
    auto *g = new QGridLayout(who);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(7);
    g->setColumnStretch(1, 1);
    int row = 0;
    g->addWidget(buddyLabel(QStringLiteral("Nombre"), EditNom), row, 0);
    g->addWidget(EditNom, row++, 1);
    g->addWidget(buddyLabel(QStringLiteral("Teléfono"), EditTele), row, 0);
    g->addWidget(EditTele, row++, 1, Qt::AlignLeft);
    g->addWidget(buddyLabel(QStringLiteral("Dirección"), edtDir), row, 0);
    g->addWidget(edtDir, row++, 1);
    g->addWidget(buddyLabel(QStringLiteral("Población"), edtPob), row, 0);
    g->addWidget(edtPob, row++, 1);
    g->addWidget(buddyLabel(QStringLiteral("Comentario"), EditComment), row, 0);
    g->addWidget(EditComment, row++, 1);
    v->addWidget(who);

    auto *bank = new QGroupBox(QStringLiteral("Datos bancarios"));
    auto *b = new QGridLayout(bank);
    b->setHorizontalSpacing(10);
    b->setVerticalSpacing(7);
    b->setColumnStretch(1, 1);
    b->addWidget(buddyLabel(QStringLiteral("Banco"), edtBankName), 0, 0);
    b->addWidget(edtBankName, 0, 1);
    auto *ccc = new QHBoxLayout;
    ccc->setSpacing(4);
    for (AlignedEdit *e : {edtBankCode, edtOficina, edtDC, edtAccountNumber})
        ccc->addWidget(e);
    ccc->addStretch(1);
    b->addWidget(buddyLabel(QStringLiteral("CCC"), edtBankCode), 1, 0);
    b->addLayout(ccc, 1, 1);
    LabelCCC = new QLabel;
    LabelCCC->setObjectName(QStringLiteral("LabelCCC"));
    QFont small = LabelCCC->font();
    small.setPointSizeF(small.pointSizeF() * 0.92);
    LabelCCC->setFont(small);
    b->addWidget(LabelCCC, 2, 1);
    v->addWidget(bank);
    v->addStretch(1);
    return page;
}

QWidget *PayeeDialog::buildOperationPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(10);

    CheckSplits = new QCheckBox(QStringLiteral("Memorizar esta operación"));
    CheckSplits->setObjectName(QStringLiteral("CheckVentile"));
    auto *hint = new QLabel(QStringLiteral("Las nuevas operaciones de este tercero se completarán con estos datos."));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #5F6368;"));
    v->addWidget(CheckSplits);
    v->addWidget(hint);

    ComboCat = entryCombo("ComboCat", PayeeLimits::Category);
    ComboScat = entryCombo("ComboScat", PayeeLimits::Subcategory);
    EditNote = textEdit(m_prompts, "EditNote", PayeeLimits::Note, true);
    EditAmount = new PayeeAmountEdit(m_prompts);
    EditAmount->setObjectName(QStringLiteral("EditMontant"));
    EditAmount->setMaxLength(PayeeLimits::Amount);
    EditAmount->setFixedWidth(130);
    SpeedB_Calc = createCalculatorButton(EditAmount, false);
    SpeedB_Calc->setObjectName(QStringLiteral("SpeedB_Calc"));

    auto *op = new QGroupBox(QStringLiteral("Operación memorizada"));
    auto *g = new QGridLayout(op);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(7);
    g->setColumnStretch(1, 1);
    g->addWidget(buddyLabel(QStringLiteral("Categoría"), ComboCat), 0, 0);
    g->addWidget(ComboCat, 0, 1);
    g->addWidget(buddyLabel(QStringLiteral("Subcategoría"), ComboScat), 1, 0);
    g->addWidget(ComboScat, 1, 1);
    g->addWidget(buddyLabel(QStringLiteral("Nota"), EditNote), 2, 0);
    g->addWidget(EditNote, 2, 1);
    auto *amount = new QHBoxLayout;
    amount->setSpacing(4);
    amount->addWidget(EditAmount);
    amount->addWidget(SpeedB_Calc);
    amount->addStretch(1);
    g->addWidget(buddyLabel(QStringLiteral("Importe"), EditAmount), 3, 0);
    g->addLayout(amount, 3, 1);
    v->addWidget(op);
    v->addStretch(1);
    return page;
}

void PayeeDialog::setFields(const PayeeFields &f)
{
    EditNom->setText(f.Name);
    EditTele->setText(f.Phone);
    edtDir->setText(f.Address);
    edtPob->setText(f.Town);
    EditComment->setText(f.Comment);
    edtBankName->setText(f.BankName);
    edtBankCode->setText(f.BankCode);
    edtOficina->setText(f.BranchCode);
    edtDC->setText(f.ControlDigits);
    edtAccountNumber->setText(f.AccountNumber);
    CheckSplits->setChecked(f.Memorize);
    ComboCat->setEditText(f.Category);
    ComboScat->setEditText(f.Subcategory);
    EditNote->setText(f.Note);
    EditAmount->setText(f.Amount);
    // The show handler empties the operation's fields when the box is unchecked.
    if (isVisible())
        toggleSplits();
}

PayeeFields PayeeDialog::Fields() const
{
    PayeeFields f;
    f.Name = EditNom->text();
    f.Phone = EditTele->text();
    f.Address = edtDir->text();
    f.Town = edtPob->text();
    f.Comment = EditComment->text();
    f.BankName = edtBankName->text();
    f.BankCode = edtBankCode->text();
    f.BranchCode = edtOficina->text();
    f.ControlDigits = edtDC->text();
    f.AccountNumber = edtAccountNumber->text();
    f.Memorize = CheckSplits->isChecked();
    f.Category = ComboCat->currentText();
    f.Subcategory = ComboScat->currentText();
    f.Note = EditNote->text();
    f.Amount = EditAmount->text();
    return f;
}

void PayeeDialog::fillCategoryCombo()
{
    setSortedItems(ComboCat, Categories ? Categories->names() : QStringList());
}

void PayeeDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    fillCategoryCombo();
    PageControl->setCurrentIndex(0);
    if (EditNom->isReadOnly())
        PageControl->setCurrentIndex(1);
    else
        EditNom->setFocus(Qt::OtherFocusReason);
    playDialogSound(this);
    toggleSplits();
}

void PayeeDialog::toggleSplits()
{
    const bool on = CheckSplits->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(ComboCat), static_cast<QWidget *>(ComboScat),
                       static_cast<QWidget *>(EditNote), static_cast<QWidget *>(EditAmount)}) {
        w->setEnabled(on);
        paintDisabledField(w);
    }
    SpeedB_Calc->setEnabled(on);
    if (!on) {
        ComboCat->setEditText(QString());
        ComboScat->setEditText(QString());
        EditNote->clear();
        EditAmount->clear();
    }
}

void PayeeDialog::comboCatClick()
{
    ComboScat->clear();
    ComboScat->setEditText(QString());
}

void PayeeDialog::comboCatExit()
{
    const QString text = ComboCat->currentText();
    if (text.trimmed().isEmpty() || text == kSplitCategory) {
        ComboScat->setEditText(QString());
        return;
    }
    const QString kept = typedCategoryText(text);
    if (kept != text)
        ComboCat->setEditText(kept);
    if (findItem(ComboCat, kept) < 0 && CompleteLists) {
        // The tree takes it when the dialog is accepted.
        const int row = addSortedItem(ComboCat, kept);
        ComboCat->setCurrentIndex(row);
    }
}

void PayeeDialog::comboScatEnter()
{
    const QString text = ComboScat->currentText();
    ComboScat->clear();
    const QString cat = ComboCat->currentText();
    if (Categories && !cat.trimmed().isEmpty() && cat != kSplitCategory) {
        for (const Category &c : Categories->items()) {
            if (c.Name.compare(cat, Qt::CaseInsensitive) == 0 && !c.Subcategories.isEmpty()) {
                ComboScat->addItems(c.Subcategories);
                break;
            }
        }
    }
    ComboScat->setCurrentIndex(-1);
    ComboScat->setEditText(text);
}

void PayeeDialog::comboScatExit()
{
    const QString text = ComboScat->currentText();
    if (text.trimmed().isEmpty() || ComboCat->currentText() == kSplitCategory)
        return;
    const QString kept = typedCategoryText(text);
    if (kept != text)
        ComboScat->setEditText(kept);
    if (findItem(ComboScat, kept) < 0 && CompleteLists) {
        ComboScat->addItem(kept);
        ComboScat->setCurrentIndex(ComboScat->count() - 1);
    }
}

void PayeeDialog::editAmountExit()
{
    const QString t = payeeAmountTextOnExit(EditAmount->text());
    if (t != EditAmount->text())
        EditAmount->setText(t);
}

bool PayeeDialog::eventFilter(QObject *watched, QEvent *event)
{
    QComboBox *combo = nullptr;
    if (watched == ComboCat || watched == ComboCat->lineEdit())
        combo = ComboCat;
    else if (watched == ComboScat || watched == ComboScat->lineEdit())
        combo = ComboScat;
    if (!combo)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A capital first letter and no leading blank.
        auto *e = static_cast<QKeyEvent *>(event);
        if (e->text().size() != 1 || (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            break;
        QLineEdit *line = combo->lineEdit();
        const int caret = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        const QChar typed = e->text().at(0);
        if (caret != 0)
            break;
        if (typed == u' ')
            return true;
        if (typed >= u'a' && typed <= u'z') {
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

void PayeeDialog::updateBankHint()
{
    switch (bankKeyStateOf(edtBankCode->text(), edtOficina->text(), edtDC->text(), edtAccountNumber->text())) {
    case BankKeyState::Incomplete:
        LabelCCC->setText(QStringLiteral("Entidad, oficina, dígitos de control y número de cuenta"));
        LabelCCC->setStyleSheet(QStringLiteral("color: #5F6368;"));
        break;
    case BankKeyState::Valid:
        LabelCCC->setText(QStringLiteral("Dígitos de control correctos"));
        LabelCCC->setStyleSheet(QStringLiteral("color: #2E7D32;"));
        break;
    case BankKeyState::Invalid:
        LabelCCC->setText(QStringLiteral("Los dígitos de control no corresponden a este número de cuenta"));
        LabelCCC->setStyleSheet(QStringLiteral("color: #B3261E;"));
        break;
    }
}

void PayeeDialog::buttonOkClick()
{
    // The field being left gets its exit handling first.
    if (QWidget *focus = focusWidget()) {
        if (focus == ComboCat || focus == ComboCat->lineEdit())
            comboCatExit();
        else if (focus == ComboScat || focus == ComboScat->lineEdit())
            comboScatExit();
    }
    editAmountExit();

    const PayeeFields f = Fields();
    const PayeeCheck check = checkPayeeFields(f);
    FieldErrors errors;
    if (check.NameMissing)
        errors.addError(kPayeeNameMissing, EditNom);
    if (check.AmountInvalid)
        errors.addError(kPayeeAmountInvalid, EditAmount);
    if (!errors.isEmpty()) {
        errors.ShowErrors(m_prompts, kPayeeCheckTitle, [this](QWidget *control) {
            PageControl->setCurrentIndex(control == EditNom ? 0 : 1);
        });
        return;
    }
    PayeeAmountText = check.RememberedAmount;
    if (f.Memorize && CompleteLists && Categories)
        addTypedCategory(*Categories, f.Category, f.Subcategory);
    accept();
}

bool memorizePayeeOperation(UserPrompts &prompts, QWidget *parent, Payee &payee, CategoryTree *categories, bool completeLists)
{
    PayeeDialog form(prompts, categories, completeLists, parent);
    form.setWindowTitle(QStringLiteral("Memorizar esta operación"));
    PayeeFields f = payeeFieldsOf(payee);
    f.Memorize = true;
    form.setFields(f);
    form.EditNom->setReadOnly(true);
    if (form.exec() != QDialog::Accepted)
        return false;
    applyPayeeFields(payee, form.Fields(), form.PayeeAmountText);
    return true;
}
