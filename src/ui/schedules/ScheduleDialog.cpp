#include "ScheduleDialog.h"
#include "Workspace.h"
#include "AccountSession.h"

#include "FieldErrors.h"
#include "DatePicker.h"
#include "Settings.h"
#include "DialogFields.h"
#include "DialogSound.h"
#include "RegisterModel.h"
#include "DateEdit.h"
#include "EntryCombos.h"
#include "AlignedEdit.h"
#include "Account.h"
#include "AccountList.h"
#include "NameLists.h"
#include "Workspace.h"
#include "UserPrompts.h"
#include "CalculatorPopup.h"
#include "Utils.h"
#include "Application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

bool reasonIsLeaving(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

// Replaces the items of an editable combo (sorted) and keeps what it shows.
void setItemsKeepingText(QComboBox *combo, const QStringList &items)
{
    const QString text = combo->currentText();
    SetSortedItems(combo, items);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

QComboBox *listCombo(const char *objectName)
{
    auto *c = new QComboBox;
    c->setObjectName(QString::fromLatin1(objectName));
    c->setEditable(false);
    return c;
}

QLabel *heading(const QString &text)
{
    auto *l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #2E6B45;"));
    return l;
}

QFrame *separator()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

ScheduleDialog::ScheduleDialog(AccountSession &session, const Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_session(session), m_account(session.account()), m_dataPath(workspace.dataFolder),
      m_settings(workspace.settings), m_categories(workspace.categories), m_accounts(workspace.accounts),
      m_entryCombos(workspace, &session)
{
    setObjectName(QStringLiteral("FormModif_Eche"));
    setWindowTitle(kScheduleAddTitle);
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    buildControls();
    formCreate();
    // Loaded: the state of "Actualizar la cuenta al cerrar" kept from the last time.
    if (m_settings)
        CheckActualise->setChecked(m_settings->readValueDef(kUpdateAccountSetting, CheckActualise->isChecked()).toBool());
    // The keys and the wheel of the fields go through eventFilter.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

ScheduleDialog::~ScheduleDialog()
{
    if (m_settings)
        m_settings->writeValue(kUpdateAccountSetting, CheckActualise->isChecked());
}

void ScheduleDialog::buildControls()
{
    setFormVistaFont(this);

    EditDebut = new AlignedDateEdit(m_session.prompts());
    EditDebut->setObjectName(QStringLiteral("EditDebut"));
    EditFin = new AlignedDateEdit(m_session.prompts());
    EditFin->setObjectName(QStringLiteral("EditFin"));
    const int dateWidth = fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16;
    for (AlignedDateEdit *e : {EditDebut, EditFin}) {
        e->setAlignmentMode(Qt::AlignRight);
        e->setMaxLength(10);
        e->setFixedWidth(dateWidth);
    }
    Speed_D1 = createDatePickerButton(EditDebut, this);
    Speed_D1->setObjectName(QStringLiteral("Speed_D1"));
    Speed_D2 = createDatePickerButton(EditFin, this);
    Speed_D2->setObjectName(QStringLiteral("Speed_D2"));

    ComboPeriode = listCombo("ComboPeriode");
    ComboPeriode->addItems(schedulePeriodNames());
    ComboPeriode->setMaxVisibleItems(10);
    ComboType = listCombo("ComboType");
    ComboType->setMaxVisibleItems(16);
    ComboTier = entryCombo("ComboTier", 50);
    ComboCat = entryCombo("ComboCat", 30);
    ComboScat = entryCombo("ComboScat", 30);
    EditNote = new AlignedEdit(m_session.prompts());
    EditNote->setObjectName(QStringLiteral("EditNote"));
    EditNote->setMaxLength(100);
    ComboLinkedAccount = listCombo("ComboLiaison");
    // Leaving it writes two decimals, and a text that is no amount becomes "0,00".
    EditAmount = new UnsignedAmountEdit(m_session.prompts(), scheduleAmountOnExit, true);
    EditAmount->setObjectName(QStringLiteral("EditMontant"));
    EditAmount->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000.000.000,00")) + 16);
    SpeedB_Calc = createCalculatorButton(EditAmount, false, this);
    SpeedB_Calc->setObjectName(QStringLiteral("SpeedB_Calc"));
    ComboDebCred = listCombo("ComboDebCred");
    ComboDebCred->addItems({kDirectionGasto, kDirectionIngreso});
    ComboDebCred->setCurrentIndex(0);
    CheckPrev = new QCheckBox(QStringLiteral("Insertar este vencimiento hasta la fecha límite"));
    CheckPrev->setObjectName(QStringLiteral("CheckPrev"));
    CheckActualise = new QCheckBox(QStringLiteral("Actualizar la cuenta al cerrar"));
    CheckActualise->setObjectName(QStringLiteral("CheckActualise"));
    CheckActualise->setChecked(true);
    ButtonOk = new QPushButton(QStringLiteral("&Aceptar"));
    ButtonOk->setObjectName(QStringLiteral("ButtonValider"));
    ButtonOk->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("&Cancelar"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    for (QPushButton *b : {ButtonOk, ButtonCancel}) {
        b->setMinimumWidth(96);
        b->setMinimumHeight(28);
        // A click leaves the field where it is: OK runs its exit itself, Cancel adds nothing to the lists.
        b->setFocusPolicy(Qt::TabFocus);
    }
    installComboCapitalize(ComboTier);
    installComboCapitalize(ComboCat);
    installComboCapitalize(ComboScat);

    const int wide = fontMetrics().horizontalAdvance(QLatin1Char('M')) * 22;
    for (QComboBox *c : {ComboType, ComboTier, ComboCat, ComboScat, ComboLinkedAccount})
        c->setMinimumWidth(wide);
    ComboPeriode->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Trimestral")) + 48);
    ComboDebCred->setMinimumWidth(fontMetrics().horizontalAdvance(kDirectionIngreso) + 48);

    // When: dates and period.
    auto *when = new QGridLayout;
    when->setHorizontalSpacing(10);
    when->setVerticalSpacing(6);
    when->addWidget(fieldLabel(QStringLiteral("Fecha inicio"), EditDebut), 0, 0);
    when->addWidget(fieldLabel(QStringLiteral("Fecha fin"), EditFin), 0, 1);
    when->addWidget(fieldLabel(QStringLiteral("Periodicidad"), ComboPeriode), 0, 2);
    when->addWidget(fieldWithButton(EditDebut, Speed_D1), 1, 0);
    when->addWidget(fieldWithButton(EditFin, Speed_D2), 1, 1);
    when->addWidget(ComboPeriode, 1, 2);
    when->setColumnStretch(3, 1);

    // What: type, payee, category, note.
    auto *what = new QGridLayout;
    what->setHorizontalSpacing(10);
    what->setVerticalSpacing(6);
    what->addWidget(fieldLabel(QStringLiteral("Tipo"), ComboType), 0, 0);
    what->addWidget(ComboType, 0, 1);
    what->addWidget(fieldLabel(QStringLiteral("Terceros"), ComboTier), 1, 0);
    what->addWidget(ComboTier, 1, 1, 1, 3);
    what->addWidget(fieldLabel(QStringLiteral("Categoría"), ComboCat), 2, 0);
    what->addWidget(ComboCat, 2, 1);
    what->addWidget(fieldLabel(QStringLiteral("Subcategoría"), ComboScat), 2, 2);
    what->addWidget(ComboScat, 2, 3);
    what->addWidget(fieldLabel(QStringLiteral("Nota"), EditNote), 3, 0);
    what->addWidget(EditNote, 3, 1, 1, 3);
    what->setColumnStretch(1, 1);
    what->setColumnStretch(3, 1);

    // Transfer to another account.
    auto *link = new QHBoxLayout;
    link->setSpacing(10);
    link->addWidget(fieldLabel(QStringLiteral("Cuenta"), ComboLinkedAccount));
    link->addWidget(ComboLinkedAccount);
    link->addStretch(1);

    // How much.
    auto *amount = new QHBoxLayout;
    amount->setSpacing(10);
    amount->addWidget(fieldLabel(QStringLiteral("Importe"), EditAmount));
    amount->addWidget(fieldWithButton(EditAmount, SpeedB_Calc));
    amount->addSpacing(16);
    amount->addWidget(fieldLabel(QStringLiteral("Tipo"), ComboDebCred));
    amount->addWidget(ComboDebCred);
    amount->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(16, 14, 16, 14);
    main->setSpacing(8);
    main->addWidget(heading(QStringLiteral("Fechas")));
    main->addLayout(when);
    main->addSpacing(2);
    main->addWidget(separator());
    main->addWidget(heading(QStringLiteral("Operación")));
    main->addLayout(what);
    main->addSpacing(2);
    main->addWidget(separator());
    main->addWidget(heading(QStringLiteral("Transferencia entre cuentas :")));
    main->addLayout(link);
    main->addSpacing(2);
    main->addWidget(separator());
    main->addLayout(amount);
    main->addSpacing(4);
    main->addWidget(CheckPrev);
    main->addWidget(CheckActualise);
    main->addSpacing(6);
    main->addWidget(separator());
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    // The tab order follows the fields as they are read.
    QWidget *order[] = {EditDebut, EditFin, ComboPeriode, ComboType, ComboTier, ComboCat, ComboScat, EditNote,
                        ComboLinkedAccount, EditAmount, ComboDebCred, CheckPrev, CheckActualise, ButtonOk, ButtonCancel};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(ButtonOk, &QPushButton::clicked, this, &ScheduleDialog::buttonOkClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ComboType, &QComboBox::activated, this, &ScheduleDialog::comboTypeChange);
    connect(ComboPeriode, &QComboBox::activated, this, &ScheduleDialog::comboPeriodeClick);
    connect(ComboLinkedAccount, &QComboBox::activated, this, &ScheduleDialog::linkedAccountClicked);
    connect(ComboCat, &QComboBox::activated, this, &ScheduleDialog::comboCatClick);
}

void ScheduleDialog::formCreate()
{
    // Other accounts of the data folder, never the open one, and one empty entry.
    const QStringList accounts = m_accounts ? m_accounts->names() : QStringList();
    ComboLinkedAccount->addItems(LinkedAccountChoices(accounts, m_dataPath, m_session.fileName()));
    ComboLinkedAccount->setCurrentIndex(-1);
    SetSortedItems(ComboType, fillTypeNames(m_account, -1));
    ComboType->setCurrentIndex(ComboType->count() > 0 ? 0 : -1);
    // The lists of the entry combos (the typed texts are set by the caller).
    setItemsKeepingText(ComboCat, fillCategoryNames(m_categories));
    setItemsKeepingText(ComboTier, fillPayeeNames(m_account));
}

void ScheduleDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        formShow();
    }
}

void ScheduleDialog::formShow()
{
    // Centred on the screen.
    centerOnScreen(this);
    EditDebut->setFocus(Qt::OtherFocusReason);
    playDialogSound(this);
}

// ---- Fields ---------------------------------------------------------------------------

void ScheduleDialog::setFields(const ScheduleFields &f)
{
    EditDebut->setText(f.StartDate);
    EditFin->setText(f.EndDate);
    ComboPeriode->setCurrentIndex(ComboPeriode->findText(f.Period, Qt::MatchExactly | Qt::MatchCaseSensitive));
    ComboType->setCurrentIndex(ComboType->findText(f.Type, Qt::MatchExactly | Qt::MatchCaseSensitive));
    ComboTier->setEditText(f.Payee);
    ComboCat->setEditText(f.Category);
    ComboScat->setEditText(f.Subcategory);
    m_category = f.Category;
    EditNote->setText(f.Note);
    ComboLinkedAccount->setCurrentIndex(
        f.LinkedAccount.isEmpty() ? -1 : ComboLinkedAccount->findText(f.LinkedAccount, Qt::MatchExactly | Qt::MatchCaseSensitive));
    EditAmount->setText(f.Amount);
    ComboDebCred->setCurrentIndex(f.Direction == 1 ? 1 : 0);
    CheckPrev->setChecked(f.Prev);
}

ScheduleFields ScheduleDialog::Fields() const
{
    ScheduleFields f;
    f.StartDate = EditDebut->text();
    f.EndDate = EditFin->text();
    f.Period = ComboPeriode->currentIndex() >= 0 ? ComboPeriode->currentText() : QString();
    f.Type = ComboType->currentIndex() >= 0 ? ComboType->currentText() : QString();
    f.Payee = ComboTier->currentText();
    f.Category = ComboCat->currentText();
    f.Subcategory = ComboScat->currentText();
    f.Note = EditNote->text();
    f.LinkedAccount = ComboLinkedAccount->currentIndex() >= 0 ? ComboLinkedAccount->currentText() : QString();
    f.Amount = EditAmount->text();
    f.Direction = ComboDebCred->currentIndex() == 1 ? 1 : 0;
    f.Prev = CheckPrev->isChecked();
    return f;
}

void ScheduleDialog::SelectType(const QString &typeName)
{
    ComboType->setCurrentIndex(ComboType->findText(typeName, Qt::MatchExactly | Qt::MatchCaseSensitive));
    comboTypeChange();
}

// ---- Field events -----------------------------------------------------------------------

void ScheduleDialog::comboTypeChange()
{
    ComboDebCred->setCurrentIndex(directionOfType(m_account.Types, ComboType->currentText()));
}

void ScheduleDialog::comboPeriodeClick()
{
    if (ComboPeriode->currentIndex() == kPeriodUnaVez)
        EditFin->clear();
}

void ScheduleDialog::linkedAccountClicked()
{
    const QString file = existingLinkedAccountFile(m_dataPath, ComboLinkedAccount->currentText(), m_session.fileName());
    if (file.isEmpty() || !canModifyAccountFile(m_session.prompts(), file, m_session.lastPassword()))
        ComboLinkedAccount->setCurrentIndex(-1);
}

void ScheduleDialog::comboTierExit()
{
    m_entryCombos.payeeLeft(ComboTier, ComboCat, ComboScat, EditNote, EditAmount, ComboType);
}

void ScheduleDialog::comboCatClick()
{
    // The list also reports a typed category that matches an item when the
    // field is left: only another category empties the subcategory.
    const QString cat = ComboCat->currentText();
    if (cat.compare(m_category, Qt::CaseInsensitive) != 0)
        ComboScat->setEditText(QString());
    m_category = cat;
}

void ScheduleDialog::comboCatExit() { m_entryCombos.categoryLeft(ComboCat, ComboScat); }

void ScheduleDialog::comboScatEnter() { m_entryCombos.fillSubcategories(ComboCat, ComboScat); }

void ScheduleDialog::comboScatExit() { m_entryCombos.subCategoryLeft(ComboCat, ComboScat); }

bool ScheduleDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The keypad's + and - move a whole date by one day, and so does the wheel a notch.
    if (stepDateOnEvent(watched, event, focusWidget(), {EditDebut, EditFin}))
        return true;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(event);
        // The note: a small letter typed first becomes a capital.
        if (watched == EditNote && k->text().size() == 1
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            const int position = EditNote->hasSelectedText() ? EditNote->selectionStart() : EditNote->cursorPosition();
            const QChar c = k->text().at(0);
            if (position == 0 && c >= u'a' && c <= u'z') {
                EditNote->insert(QString(c.toUpper()));
                return true;
            }
        }
        break;
    }
    case QEvent::FocusOut: {
        // Closing the dialog or a box coming up is no leaving of a field.
        if (m_closing || !isVisible() || !reasonIsLeaving(static_cast<QFocusEvent *>(event)->reason()))
            break;
        if (watched == ComboTier)
            comboTierExit();
        else if (watched == ComboCat)
            comboCatExit();
        else if (watched == ComboScat)
            comboScatExit();
        break;
    }
    case QEvent::FocusIn:
        if (watched == ComboScat && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            comboScatEnter();
        if (watched == ComboCat && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            m_category = ComboCat->currentText();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void ScheduleDialog::done(int result)
{
    m_closing = true;
    QDialog::done(result);
}

// ---- OK ---------------------------------------------------------------------------------

void ScheduleDialog::leaveFocusedField()
{
    QWidget *focus = focusWidget();
    if (!focus)
        return;
    if (focus == EditDebut || focus == EditFin) {
        auto *edit = static_cast<QLineEdit *>(focus);
        const QString t = normalizeDateEditText(m_session.prompts(), edit);
        if (t != edit->text())
            edit->setText(t);
    } else if (focus == EditAmount) {
        const QString t = scheduleAmountOnExit(EditAmount->text());
        if (t != EditAmount->text())
            EditAmount->setText(t);
    } else if (focus == ComboTier || focus == ComboTier->lineEdit()) {
        comboTierExit();
    } else if (focus == ComboCat || focus == ComboCat->lineEdit()) {
        comboCatExit();
    } else if (focus == ComboScat || focus == ComboScat->lineEdit()) {
        comboScatExit();
    }
}

QWidget *ScheduleDialog::controlOf(ScheduleField field) const
{
    switch (field) {
    case ScheduleField::StartDate: return EditDebut;
    case ScheduleField::EndDate: return EditFin;
    case ScheduleField::Type: return ComboType;
    case ScheduleField::Payee: return ComboTier;
    case ScheduleField::Category: return ComboCat;
    case ScheduleField::Amount: return EditAmount;
    }
    return nullptr;
}

void ScheduleDialog::buttonOkClick()
{
    leaveFocusedField();
    QString amountString;
    const QList<ScheduleFault> faults = checkScheduleFields(Fields(), &amountString);
    FieldErrors errors;
    for (const ScheduleFault &f : faults)
        errors.addError(f.Message, controlOf(f.Field));
    if (errors.Count() > 0) {
        errors.ShowErrors(m_session.prompts(), kScheduleErrorsTitle);
        return;
    }
    DebutText = EditDebut->text();
    FinText = EditFin->text();
    RememberedAmount = amountString;
    accept();
}
