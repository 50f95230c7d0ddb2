/*
 * Shows a modal form for one schedule: dates and period, type, payee, categories and note, a
 * linked account, an amount and its direction. The constructor builds the widgets, fills their
 * lists and then puts an event filter on them; the caller loads the texts through setFields() or
 * selectType(). Choosing a type sets the direction, choosing the one-time period empties the end
 * date, and a linked account stays chosen only if its file can be modified. OK first finishes the
 * field being edited, then checks what fields() returns, and closes the dialog only when no fault
 * is found.
 */
#include "ui/schedules/ScheduleDialog.h"
#include "session/Workspace.h"
#include "session/AccountSession.h"

#include "model/FieldErrors.h"
#include "ui/widgets/DatePicker.h"
#include "storage/Settings.h"
#include "ui/widgets/DialogFields.h"
#include "ui/widgets/DialogSound.h"
#include "register/RegisterModel.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/EntryCombos.h"
#include "ui/widgets/AlignedEdit.h"
#include "model/Account.h"
#include "accounts/AccountList.h"
#include "lists/NameLists.h"
#include "session/Workspace.h"
#include "model/UserPrompts.h"
#include "ui/widgets/CalculatorPopup.h"
#include "model/Utils.h"
#include "app/Application.h"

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

// Replaces the items of an editable combo (sorted) and keeps what it shows.
void setItemsKeepingText(QComboBox *combo, const QStringList &items)
{
    // The text is read before the items are replaced and written back last, because setting the
    // index to -1 also empties the edit line of an editable combo. The text is kept even when no
    // item matches it.
    const QString text = combo->currentText();
    SetSortedItems(combo, items);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

// A combo that takes no typing, so its value is either one of its items or, with index -1,
// nothing.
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

// The order matters: buildControls() creates the widgets that formCreate() fills, and the filter
// goes in last because findChildren() finds only widgets that already belong to the dialog. The
// session and the workspace's objects are used for the dialog's whole life, so they must outlive
// it.
ScheduleDialog::ScheduleDialog(AccountSession &session, const Workspace &workspace, QWidget *parent)
    : DatedLineDialog(session.prompts(), workspace, &session, parent), m_session(session), m_account(session.account()),
      m_dataPath(workspace.dataFolder), m_settings(workspace.settings), m_categoryTree(workspace.categoryTree),
      m_accounts(workspace.accounts)
{
    setObjectName(QStringLiteral("FormModif_Eche"));
    setWindowTitle(kScheduleAddTitle);
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    buildControls();
    formCreate();
    // Loaded: the state of "Actualizar la cuenta al cerrar" kept from the last time.
    if (m_settings)
        m_updateAccountCheck->setChecked(m_settings->readValueDef(kUpdateAccountSetting, m_updateAccountCheck->isChecked()).toBool());
    // The keys and the wheel of the fields go through eventFilter.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// The check box is saved however the dialog ends, on Cancel as well as on OK. It can still be read
// here because Qt deletes the child widgets only later, in the QWidget destructor. The settings
// must still exist at this point.
ScheduleDialog::~ScheduleDialog()
{
    if (m_settings)
        m_settings->writeValue(kUpdateAccountSetting, m_updateAccountCheck->isChecked());
}

// Most controls are created without a parent and become children of the dialog when the layouts
// holding them are joined to the main one. The tab order is set after that, since it needs widgets
// of the same window.
void ScheduleDialog::buildControls()
{
    setFormVistaFont(this);

    m_startEdit = new AlignedDateEdit(m_session.prompts());
    m_startEdit->setObjectName(QStringLiteral("EditDebut"));
    m_endEdit = new AlignedDateEdit(m_session.prompts());
    m_endEdit->setObjectName(QStringLiteral("EditFin"));
    // The sample has eleven characters, one more than the ten the fields accept, so a full date
    // such as 31/12/2025 fits with room to spare. It is measured in the dialog's font, which is
    // why the font is set first.
    const int dateWidth = fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16;
    for (AlignedDateEdit *e : {m_startEdit, m_endEdit}) {
        e->setAlignmentMode(Qt::AlignRight);
        e->setMaxLength(10);
        e->setFixedWidth(dateWidth);
    }
    m_startPickButton = createDatePickerButton(m_startEdit, this);
    m_startPickButton->setObjectName(QStringLiteral("Speed_D1"));
    m_endPickButton = createDatePickerButton(m_endEdit, this);
    m_endPickButton->setObjectName(QStringLiteral("Speed_D2"));

    m_periodCombo = listCombo("ComboPeriode");
    m_periodCombo->addItems(schedulePeriodNames());
    m_periodCombo->setMaxVisibleItems(10);
    m_typeCombo = listCombo("ComboType");
    m_typeCombo->setMaxVisibleItems(16);
    m_payeeCombo = entryCombo("ComboTier", 50);
    m_categoryCombo = entryCombo("ComboCat", 30);
    m_subcategoryCombo = entryCombo("ComboScat", 30);
    m_noteEdit = new AlignedEdit(m_session.prompts());
    m_noteEdit->setObjectName(QStringLiteral("EditNote"));
    m_noteEdit->setMaxLength(100);
    m_linkedAccountCombo = listCombo("ComboLiaison");
    // Leaving it writes two decimals, and a text that is no amount becomes "0,00".
    m_amountEdit = new UnsignedAmountEdit(m_session.prompts(), scheduleAmountOnExit, true);
    m_amountEdit->setObjectName(QStringLiteral("EditMontant"));
    // The sample sets only the width; no length limit is set here, so a longer amount scrolls
    // inside the field.
    m_amountEdit->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000.000.000,00")) + 16);
    m_calculatorButton = createCalculatorButton(m_amountEdit, false, this);
    m_calculatorButton->setObjectName(QStringLiteral("SpeedB_Calc"));
    m_directionCombo = listCombo("ComboDebCred");
    // The order of the two items is the meaning of the direction number: 0 is kDirectionGasto and
    // 1 is kDirectionIngreso. setFields(), fields(), setDirection() and typeChosen() all rely on
    // it.
    m_directionCombo->addItems({kDirectionGasto, kDirectionIngreso});
    m_directionCombo->setCurrentIndex(0);
    m_insertUntilEndCheck = new QCheckBox(QStringLiteral("Insertar este vencimiento hasta la fecha límite"));
    m_insertUntilEndCheck->setObjectName(QStringLiteral("CheckPrev"));
    m_updateAccountCheck = new QCheckBox(QStringLiteral("Actualizar la cuenta al cerrar"));
    m_updateAccountCheck->setObjectName(QStringLiteral("CheckActualise"));
    // This is also the default the constructor passes when it reads the setting, so the box stays
    // checked until a state has been saved.
    m_updateAccountCheck->setChecked(true);
    m_okButton = closingButton(QStringLiteral("&Aceptar"), "ButtonValider");
    m_okButton->setDefault(true);
    m_cancelButton = closingButton(QStringLiteral("&Cancelar"), "ButtonCancel");
    installComboCapitalize(m_payeeCombo);
    installComboCapitalize(m_categoryCombo);
    installComboCapitalize(m_subcategoryCombo);

    // One common minimum width, 22 capital Ms, keeps these five combos from changing size with the
    // lists they hold.
    const int wide = fontMetrics().horizontalAdvance(QLatin1Char('M')) * 22;
    for (QComboBox *c : {m_typeCombo, m_payeeCombo, m_categoryCombo, m_subcategoryCombo, m_linkedAccountCombo})
        c->setMinimumWidth(wide);
    m_periodCombo->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Trimestral")) + 48);
    m_directionCombo->setMinimumWidth(fontMetrics().horizontalAdvance(kDirectionIngreso) + 48);

    // When: dates and period.
    QGridLayout *when = datesGrid(QStringLiteral("Fecha inicio"), m_startEdit, m_startPickButton, m_endEdit,
                                  m_endPickButton, m_periodCombo);
    when->setColumnStretch(3, 1);

    // What: type, payee, category, note.
    auto *what = new QGridLayout;
    what->setHorizontalSpacing(10);
    what->setVerticalSpacing(6);
    what->addWidget(fieldLabel(QStringLiteral("Tipo"), m_typeCombo), 0, 0);
    what->addWidget(m_typeCombo, 0, 1);
    what->addWidget(fieldLabel(QStringLiteral("Terceros"), m_payeeCombo), 1, 0);
    what->addWidget(m_payeeCombo, 1, 1, 1, 3);
    what->addWidget(fieldLabel(QStringLiteral("Categoría"), m_categoryCombo), 2, 0);
    what->addWidget(m_categoryCombo, 2, 1);
    what->addWidget(fieldLabel(QStringLiteral("Subcategoría"), m_subcategoryCombo), 2, 2);
    what->addWidget(m_subcategoryCombo, 2, 3);
    what->addWidget(fieldLabel(QStringLiteral("Nota"), m_noteEdit), 3, 0);
    what->addWidget(m_noteEdit, 3, 1, 1, 3);
    what->setColumnStretch(1, 1);
    what->setColumnStretch(3, 1);

    // Transfer to another account.
    auto *link = new QHBoxLayout;
    link->setSpacing(10);
    link->addWidget(fieldLabel(QStringLiteral("Cuenta"), m_linkedAccountCombo));
    link->addWidget(m_linkedAccountCombo);
    link->addStretch(1);

    // How much.
    auto *amount = new QHBoxLayout;
    amount->setSpacing(10);
    amount->addWidget(fieldLabel(QStringLiteral("Importe"), m_amountEdit));
    amount->addWidget(fieldWithButton(m_amountEdit, m_calculatorButton));
    amount->addSpacing(16);
    amount->addWidget(fieldLabel(QStringLiteral("Tipo"), m_directionCombo));
    amount->addWidget(m_directionCombo);
    amount->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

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
    main->addWidget(m_insertUntilEndCheck);
    main->addWidget(m_updateAccountCheck);
    main->addSpacing(6);
    main->addWidget(separator());
    main->addLayout(buttons);
    // The dialog keeps the size its layout asks for and cannot be resized by the user.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // The tab order follows the fields as they are read.
    QWidget *order[] = {m_startEdit, m_endEdit, m_periodCombo, m_typeCombo, m_payeeCombo, m_categoryCombo, m_subcategoryCombo, m_noteEdit,
                        m_linkedAccountCombo, m_amountEdit, m_directionCombo, m_insertUntilEndCheck, m_updateAccountCheck, m_okButton, m_cancelButton};
    // Each step links a field to the next one, so the pairs must be set from first to last. The
    // loop stops one short of the end: 15 widgets give 14 links.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // OK goes to okClicked() and not straight to accept(), so that faulty fields keep the dialog
    // open.
    connect(m_okButton, &QPushButton::clicked, this, &ScheduleDialog::okClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The activated signal comes only from a choice made by the user, not from setCurrentIndex().
    // So setFields() can load a type together with a different direction, or a period together
    // with an end date, without these handlers changing them.
    connect(m_typeCombo, &QComboBox::activated, this, &ScheduleDialog::typeChosen);
    connect(m_periodCombo, &QComboBox::activated, this, &ScheduleDialog::periodChosen);
    connect(m_linkedAccountCombo, &QComboBox::activated, this, &ScheduleDialog::linkedAccountChosen);
    setLineFields({m_startEdit, m_endEdit, m_categoryCombo, m_subcategoryCombo, m_amountEdit, scheduleAmountOnExit});
}

// Runs once, before the caller sets any value, because setFields() can select only names that are
// already in the lists. Without an account list the names start out empty.
void ScheduleDialog::formCreate()
{
    // Other accounts of the data folder, never the open one, and one empty entry.
    const QStringList accounts = m_accounts ? m_accounts->names() : QStringList();
    m_linkedAccountCombo->addItems(LinkedAccountChoices(accounts, m_dataPath, m_session.fileName()));
    m_linkedAccountCombo->setCurrentIndex(-1);
    SetSortedItems(m_typeCombo, fillTypeNames(m_account, -1));
    // The first type in sorted order is preselected; an account with no types leaves the combo
    // without a choice.
    m_typeCombo->setCurrentIndex(m_typeCombo->count() > 0 ? 0 : -1);
    // The lists of the entry combos (the typed texts are set by the caller).
    setItemsKeepingText(m_categoryCombo, fillCategoryNames(m_categoryTree));
    setItemsKeepingText(m_payeeCombo, fillPayeeNames(m_account));
}

// ---- Fields ---------------------------------------------------------------------------

void ScheduleDialog::setFields(const ScheduleFields &f)
{
    // The period, type and linked account are searched by exact text, case included. A name that
    // is not in the list gives -1, which leaves the combo empty, and fields() then returns an
    // empty string for it.
    m_startEdit->setText(f.StartDate);
    m_endEdit->setText(f.EndDate);
    m_periodCombo->setCurrentIndex(m_periodCombo->findText(f.Period, Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_typeCombo->setCurrentIndex(m_typeCombo->findText(f.Type, Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_payeeCombo->setEditText(f.Payee);
    m_categoryCombo->setEditText(f.Category);
    m_subcategoryCombo->setEditText(f.Subcategory);
    setCategory(f.Category);
    m_noteEdit->setText(f.Note);
    // No linked account is shown as no selection, instead of letting the search find the list's
    // own empty entry.
    m_linkedAccountCombo->setCurrentIndex(
        f.LinkedAccount.isEmpty() ? -1 : m_linkedAccountCombo->findText(f.LinkedAccount, Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_amountEdit->setText(f.Amount);
    // A direction other than 1 is taken as 0, so the combo is never left without a choice here.
    m_directionCombo->setCurrentIndex(f.Direction == 1 ? 1 : 0);
    m_insertUntilEndCheck->setChecked(f.Prev);
}

// Returns the texts as they stand, with no check or conversion; okClicked() passes them to
// checkScheduleFields(). A combo without a selection gives an empty string, and a missing
// direction gives 0.
ScheduleFields ScheduleDialog::fields() const
{
    ScheduleFields f;
    f.StartDate = m_startEdit->text();
    f.EndDate = m_endEdit->text();
    f.Period = m_periodCombo->currentIndex() >= 0 ? m_periodCombo->currentText() : QString();
    f.Type = m_typeCombo->currentIndex() >= 0 ? m_typeCombo->currentText() : QString();
    f.Payee = m_payeeCombo->currentText();
    f.Category = m_categoryCombo->currentText();
    f.Subcategory = m_subcategoryCombo->currentText();
    f.Note = m_noteEdit->text();
    f.LinkedAccount = m_linkedAccountCombo->currentIndex() >= 0 ? m_linkedAccountCombo->currentText() : QString();
    f.Amount = m_amountEdit->text();
    f.Direction = m_directionCombo->currentIndex() == 1 ? 1 : 0;
    f.Prev = m_insertUntilEndCheck->isChecked();
    return f;
}

// The number goes to the combo as it is. Anything but 0 or 1 leaves nothing selected, which
// fields() reads as 0.
void ScheduleDialog::setDirection(int direction) { m_directionCombo->setCurrentIndex(direction); }

// This choice is not part of ScheduleFields, so the caller asks for it separately. It can be read
// after the dialog has closed, as long as the object exists.
bool ScheduleDialog::updatesAccount() const { return m_updateAccountCheck->isChecked(); }

void ScheduleDialog::selectType(const QString &typeName)
{
    // Setting the index from code does not emit activated, so typeChosen() is called by hand to
    // bring the direction into line with the type.
    m_typeCombo->setCurrentIndex(m_typeCombo->findText(typeName, Qt::MatchExactly | Qt::MatchCaseSensitive));
    typeChosen();
}

// ---- Field events -----------------------------------------------------------------------

void ScheduleDialog::typeChosen()
{
    // The result is used directly as an index of the direction combo, and it replaces a direction
    // the user had picked before.
    m_directionCombo->setCurrentIndex(directionOfType(m_account.Types, m_typeCombo->currentText()));
}

void ScheduleDialog::periodChosen()
{
    // The index is compared with a constant, so the order of schedulePeriodNames() must agree with
    // kPeriodOnce.
    if (m_periodCombo->currentIndex() == kPeriodOnce)
        m_endEdit->clear();
}

void ScheduleDialog::linkedAccountChosen()
{
    // An empty file name ends the test at once, so canModifyAccountFile() is asked only about a
    // file that was found. When either test fails the choice is taken back; this does not call the
    // handler again, since setCurrentIndex() does not emit activated.
    const QString file = existingLinkedAccountFile(m_dataPath, m_linkedAccountCombo->currentText(), m_session.fileName());
    if (file.isEmpty() || !canModifyAccountFile(m_session.prompts(), file, m_session.lastPassword()))
        m_linkedAccountCombo->setCurrentIndex(-1);
}

void ScheduleDialog::leavePayee()
{
    // Reached in two ways: when the focus leaves the payee, and from leaveFocusedField() when OK
    // is pressed while the payee still has it.
    m_entryCombos.payeeLeft(m_payeeCombo, m_categoryCombo, m_subcategoryCombo, m_noteEdit, m_amountEdit, m_typeCombo);
}

bool ScheduleDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The base class sees each event first, and one it has handled goes no further.
    if (lineFieldEvent(watched, event))
        return true;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(event);
        // The note: a small letter typed first becomes a capital.
        if (watched == m_noteEdit && k->text().size() == 1
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            // This is where the typed letter will land. With "luz" fully selected the position is
            // 0, so typing "g" replaces it with "G"; with the cursor after "luz" the position is 3
            // and the letter stays small. Combinations with Ctrl, Alt or Meta are excluded above
            // so that shortcuts still work.
            const int position = m_noteEdit->hasSelectedText() ? m_noteEdit->selectionStart() : m_noteEdit->cursorPosition();
            const QChar c = k->text().at(0);
            if (position == 0 && c >= u'a' && c <= u'z') {
                // insert() replaces the selected text, as typing does. Returning true then stops
                // the original key, which would otherwise add the small letter too. Only a to z
                // are changed; letters such as "ñ" are entered as typed.
                m_noteEdit->insert(QString(c.toUpper()));
                return true;
            }
        }
        break;
    }
    case QEvent::FocusOut:
        // Closing the dialog or a box coming up is no leaving of a field.
        if (watched == m_payeeCombo && leavesField(event))
            leavePayee();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- OK ---------------------------------------------------------------------------------

void ScheduleDialog::leaveFocusedField()
{
    // Pressing Enter triggers the default button without moving the focus, so the work normally
    // done on leaving a field has to be run here. For the payee the focus may be reported on the
    // combo or on its inner edit line, hence both are compared.
    QWidget *focus = focusWidget();
    if (focus && (focus == m_payeeCombo || focus == m_payeeCombo->lineEdit()))
        leavePayee();
    else
        leaveFocusedLineField();
}

// Links a fault to the widget it concerns. A new ScheduleField value needs its own case here, or
// its fault is reported with no control.
QWidget *ScheduleDialog::controlOf(ScheduleField field) const
{
    switch (field) {
    case ScheduleField::StartDate: return m_startEdit;
    case ScheduleField::EndDate: return m_endEdit;
    case ScheduleField::Type: return m_typeCombo;
    case ScheduleField::Payee: return m_payeeCombo;
    case ScheduleField::Category: return m_categoryCombo;
    case ScheduleField::Amount: return m_amountEdit;
    }
    return nullptr;
}

void ScheduleDialog::okClicked()
{
    // This must come before fields() is read, because leaving a field can rewrite its text; an
    // amount, for instance, gets its two decimals then.
    leaveFocusedField();
    QString amountString;
    const QList<ScheduleFault> faults = checkScheduleFields(fields(), &amountString);
    FieldErrors errors;
    for (const ScheduleFault &f : faults)
        errors.addError(f.Message, controlOf(f.Field));
    // With faults, all their messages are shown together and the dialog stays open; the accepted
    // values keep what they had.
    if (errors.Count() > 0) {
        errors.ShowErrors(m_session.prompts(), kScheduleErrorsTitle);
        return;
    }
    // Stored before accept(), so they are ready when the caller learns that the dialog was
    // accepted. The amount is the string given back by checkScheduleFields(), while the dates are
    // taken from the fields after leaveFocusedField() has run.
    m_acceptedStart = m_startEdit->text();
    m_acceptedEnd = m_endEdit->text();
    m_acceptedAmount = amountString;
    accept();
}
