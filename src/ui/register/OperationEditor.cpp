// The operation editor: the window, its fields and the help it gives while
// typing. What its OK button stores (the operation, the counterpart of a
// transfer in the other account's file, the split lines and the attached
// document) is the OperationDraft's work.

#include "ui/register/OperationEditor.h"
#include "storage/AtomicFile.h"
#include "ui/widgets/ChildSignals.h"

#include "ui/widgets/DatePicker.h"
#include "model/CategoryTree.h"
#include "storage/Settings.h"
#include "model/EntryRules.h"
#include "ui/widgets/DialogSound.h"
#include "schedules/ScheduleDates.h"
#include "ui/widgets/FieldButtons.h"
#include "ui/help/HelpViewer.h"
#include <QTextBrowser>
#include "ui/widgets/EntryCombos.h"
#include "ui/register/RegisterNavigator.h"
#include "session/Workspace.h"
#include "accounts/AccountList.h"
#include "lists/NameLists.h"
#include "model/UserPrompts.h"
#include "ui/widgets/CalculatorPopup.h"
#include "model/Utils.h"
#include "storage/AccountFile.h"
#include "session/AccountSession.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace OperationEntry;

namespace {

// ---- The small buttons' pictures ------------------------------------------------------------

enum class Glyph { Plus, Save, Remove, Clip };

// The pictures are drawn in code on a transparent 32 by 32 pixmap, so the coordinates in the cases
// below are pixels of that square. A new Glyph value needs its own case here: without one the
// switch draws nothing and the button shows an empty icon.
QIcon glyphIcon(Glyph g)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (g) {
    case Glyph::Plus:
        p.setPen(QPen(QColor(0x2E, 0x8B, 0x57), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(16, 6, 16, 26);
        p.drawLine(6, 16, 26, 16);
        break;
    case Glyph::Save:
        p.setPen(QPen(QColor(0x2F, 0x4F, 0x8F), 2));
        p.setBrush(QColor(0x5B, 0x7F, 0xC4));
        p.drawRoundedRect(QRectF(5, 5, 22, 22), 3, 3);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 6, 12, 8));
        p.setBrush(QColor(0xE8, 0xE8, 0xE8));
        p.drawRect(QRectF(9, 18, 14, 8));
        break;
    case Glyph::Remove:
        p.setPen(QPen(QColor(0xC0, 0x30, 0x30), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(9, 9, 23, 23);
        p.drawLine(23, 9, 9, 23);
        break;
    case Glyph::Clip: {
        p.setPen(QPen(QColor(0x50, 0x50, 0x50), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path;
        path.moveTo(20, 9);
        path.lineTo(20, 22);
        // arcTo counts angles counter-clockwise from three o'clock, so a sweep of -180 goes
        // clockwise. This arc starts at (20, 22), where the straight line ended, passes through
        // the bottom and ends at (11, 22). The second one goes from (11, 7) over the top to (23,
        // 7). If a rectangle is changed, its neighbouring lines must move with it, or arcTo adds a
        // joining line.
        path.arcTo(QRectF(11, 17, 9, 10), 0, -180);
        path.lineTo(11, 7);
        path.arcTo(QRectF(11, 2, 12, 10), 180, -180);
        path.lineTo(23, 20);
        p.drawPath(path);
        break;
    }
    }
    return QIcon(pm);
}

QToolButton *smallButton(const QIcon &icon, const QString &hint, QWidget *parent)
{
    QToolButton *b = FieldButtons::makeButton(icon, hint, parent);
    b->setCursor(Qt::ArrowCursor);
    return b;
}

// A list dropping down from a field, or another window coming to the front, takes the focus for a
// while without the user having moved on. Those two reasons do not count as leaving, so the work
// done on leaving a field waits for a real move such as Tab or a click elsewhere.
bool reasonIsLeaving(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

// Sets an editable combo's text without emitting the user's edit signals.
void setEditText(QComboBox *combo, const QString &text)
{
    if (combo->isEditable()) {
        const int row = findComboItem(combo, text);
        // The row is taken when its text equals the wanted one exactly. A row that findComboItem()
        // finds but that is spelled differently does not replace the text, which then goes into
        // the edit part as given.
        if (row >= 0 && combo->itemText(row) == text)
            combo->setCurrentIndex(row);
        else
            combo->setEditText(text);
    } else {
        // A list that cannot be edited can show no foreign text: when nothing is found the
        // negative row leaves it without a choice.
        combo->setCurrentIndex(findComboItem(combo, text));
    }
}

// Fills a combo again without a signal, its text kept.
void refillKeepingText(QComboBox *combo, const QStringList &items)
{
    // Read before the list is filled, since filling it can change the current text. The blocker
    // also silences what setEditText() does afterwards, so callers must run by hand whatever
    // normally hangs on the combo's signals, as showEvent() does with payeeChanged().
    const QString text = combo->currentText();
    const QSignalBlocker block(combo);
    SetSortedItems(combo, items);
    setEditText(combo, text);
}

} // namespace

// ---- The date and amount fields ------------------------------------------------------------------

EditDateField::EditDateField(UserPrompts &prompts, QWidget *parent) : AlignedDateEdit(prompts, parent)
{
    setAlignmentMode(Qt::AlignRight);
    setContextMenuPolicy(Qt::NoContextMenu);
}

// Moves the date by the given number of days and says whether it did. With days at 1, 31/12/2025
// becomes 01/01/2026. A text under ten characters is taken as half typed and, like one that is no
// date, stays untouched. The method sends no signal, so the caller has to bring the value date
// along itself.
bool EditDateField::stepDays(int days)
{
    if (text().size() < 10)
        return false;
    const auto d = Dates::parse(text());
    if (!d)
        return false;
    setText(Dates::format(d->addDays(days)));
    return true;
}

// The keypad's plus and minus step the date by one day. They are consumed even when nothing can be
// stepped, in a read-only field or on a half-typed date, so the sign does not end up in the text.
// The plus and minus of the main keyboard carry no keypad modifier and go to the base class.
void EditDateField::keyPressEvent(QKeyEvent *e)
{
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (keypad && (e->key() == Qt::Key_Plus || e->key() == Qt::Key_Minus)) {
        if (!isReadOnly() && stepDays(e->key() == Qt::Key_Plus ? 1 : -1))
            emit changedByKey();
        e->accept();
        return;
    }
    // The combination is noted first, but the signal goes out after the base class has handled the
    // key, so that the listener reads the text as the base class left it.
    const bool today = (e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_Period;
    AlignedDateEdit::keyPressEvent(e);
    if (today)
        emit changedByKey();
}

// The text is taken before the base class runs, because that may rewrite it. The signal's first
// argument therefore tells whether leaving the field altered the text, not whether the user typed
// something. A complete date typed by hand can arrive here as unchanged, which is why dateLeft()
// also compares the date with m_lastValueDateBase.
void EditDateField::focusOutEvent(QFocusEvent *e)
{
    const QString typed = text();
    AlignedDateEdit::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason)
        emit left(text() != typed, typed);
}

EditAmountField::EditAmountField(UserPrompts &prompts, QWidget *parent) : AlignedEdit(prompts, parent)
{
    setAmountField(false);
    setMaxLength(15);
    setContextMenuPolicy(Qt::NoContextMenu);
}

// The base class goes first and may refuse the amount; a refused text stays as typed so that it
// can be mended. Otherwise a filled field is rewritten in fixed form, and one that gives no amount
// or a negative one becomes 0,00. An empty field stays empty. The text is set only when it
// differs, since setText() throws away the undo history.
void EditAmountField::focusOutEvent(QFocusEvent *e)
{
    AlignedEdit::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason || amountRefused())
        return;
    if (!text().trimmed().isEmpty()) {
        const auto m = enteredAmount(text());
        const QString shown = m && !m->isNegative() ? m->toFixed() : QStringLiteral("0,00");
        if (shown != text())
            setText(shown);
    }
}

// ---- Creation --------------------------------------------------------------------------------------

QComboBox *newCategoryCombo(const QString &objectName, int width, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(objectName);
    c->setEditable(true);
    // By default an editable combo adds the typed text to its list when Enter is pressed. Here new
    // names go through the steps run on leaving the field instead.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->lineEdit()->setMaxLength(30);
    c->setMaxVisibleItems(20);
    // The width comes from the given number of characters and not from the longest item, so a long
    // category name cannot widen the window.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(width);
    return c;
}

// The controls are built before they are connected, and connected before the lists are filled. The
// last calls bring the fields that depend on the type into step with the first type of the list,
// because refillTypes() fills the list with its signals blocked.
OperationEditor::OperationEditor(AccountSession &session, const Workspace &workspace, RegisterNavigator &navigator,
                                 const EditorDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs), m_session(session), m_workspace(workspace), m_navigator(navigator),
      m_draft(session, workspace.dataFolder, workspace.attachmentsFolder, workspace.options.IdPrec)
{
    setObjectName(QStringLiteral("FormEdit"));
    // The window deletes itself when it closes, so it has to be created with new and the caller
    // may not use its pointer after the closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() | Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(QStringLiteral("Añadir un registro"));
    // Both file choosers are kept as replaceable functions, so the rest of the editor depends just
    // on the path they return. An empty path means the user cancelled.
    m_chooseAttachment = [](QWidget *parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Adjuntar un documento"), QString(),
                                            QStringLiteral("Todos los tipos (*)"));
    };
    m_chooseSaveTarget = [](QWidget *parent, const QString &proposed) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Guardar como..."), proposed,
                                            QStringLiteral("Todos los tipos (*)"));
    };
    buildControls();
    connectControls();

    // The linked accounts, the types of the checked direction and what
    // depends on the first of them.
    fillLinkedAccounts();
    refillTypes();
    typeChanged();
    typeLeft();
    updateAttachmentControls();
    // The filter sits on the application because the keys, the wheel and the focus changes go to
    // the child controls and not to the dialog. It therefore sees the events of other windows too,
    // and eventFilter() has to sort them out. finish() takes it off again.
    qApp->installEventFilter(this);
    // A type of payment added meanwhile (the "+" beside the list, the types
    // page) is taken at once while the editor is shown.
    connect(&m_session, &AccountSession::changed, this, [this](const AccountChange &change) {
        if (!change.addedType.isEmpty() && isVisible())
            takeAddedType(change.addedType);
    });
}

// The child controls are destroyed by the base class after this body, when the editor's own
// members are already gone. Their signals are cut first so that none of them reaches a handler at
// that point. finish() does nothing if the closing has already run it.
OperationEditor::~OperationEditor()
{
    disconnectChildSignals(this);
    finish();
}

void OperationEditor::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 12, 14, 12);
    outer->setSpacing(10);

    // Columns 0 and 1 hold the left label and field, columns 4 and 5 the right ones, and column 3
    // is the gap between them. Columns 1 and 5 share the spare width. The payee and the note span
    // from column 1 to column 5.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(7);
    grid->setColumnMinimumWidth(3, 14);
    outer->addLayout(grid);

    // The buddy makes the letter marked with & in the label move the focus to the field, so that
    // letter must stay unique among the labels, radio buttons and push buttons of the window.
    const auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    // Measured in the dialog's font on a sample one character longer than a full date, with some
    // room for the frame, so the fields fit whatever font is in use. The dates and the amount
    // share this width to line up.
    const int fieldWidth = fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 18;

    // Dates.
    m_dateEdit = new EditDateField(m_session.prompts(), this);
    m_dateEdit->setObjectName(QStringLiteral("dateEdit"));
    m_dateEdit->setFixedWidth(fieldWidth);
    m_dateButton = FieldButtons::makeButton(FieldButtons::calendarIcon(), QStringLiteral("Seleccionar la fecha"), this);
    m_dateButton->setObjectName(QStringLiteral("dateButton"));
    m_valueDateEdit = new EditDateField(m_session.prompts(), this);
    m_valueDateEdit->setObjectName(QStringLiteral("valueDateEdit"));
    m_valueDateEdit->setFixedWidth(fieldWidth);
    m_valueDateButton =
        FieldButtons::makeButton(FieldButtons::calendarIcon(), QStringLiteral("Seleccionar la fecha"), this);
    m_valueDateButton->setObjectName(QStringLiteral("valueDateButton"));
    grid->addWidget(label(QStringLiteral("&Fecha"), m_dateEdit), 0, 0);
    auto *dateBox = new QHBoxLayout;
    dateBox->setSpacing(2);
    dateBox->addWidget(m_dateEdit);
    dateBox->addWidget(m_dateButton);
    dateBox->addStretch();
    grid->addLayout(dateBox, 0, 1);
    grid->addWidget(label(QStringLiteral("Fecha &valor"), m_valueDateEdit), 0, 4);
    auto *valueBox = new QHBoxLayout;
    valueBox->setSpacing(2);
    valueBox->addWidget(m_valueDateEdit);
    valueBox->addWidget(m_valueDateButton);
    valueBox->addStretch();
    grid->addLayout(valueBox, 0, 5);

    // Amount and direction.
    m_amountEdit = new EditAmountField(m_session.prompts(), this);
    m_amountEdit->setObjectName(QStringLiteral("amountEdit"));
    m_amountEdit->setFixedWidth(fieldWidth);
    m_calculatorButton =
        FieldButtons::makeButton(FieldButtons::calculatorIcon(), QStringLiteral("Calcular un importe"), this);
    m_calculatorButton->setObjectName(QStringLiteral("calculatorButton"));
    grid->addWidget(label(QStringLiteral("&Importe"), m_amountEdit), 1, 0);
    auto *amountBox = new QHBoxLayout;
    amountBox->setSpacing(2);
    amountBox->addWidget(m_amountEdit);
    amountBox->addWidget(m_calculatorButton);
    amountBox->addStretch();
    grid->addLayout(amountBox, 1, 1);
    m_incomeRadio = new QRadioButton(QStringLiteral("I&ngreso"), this);
    m_incomeRadio->setObjectName(QStringLiteral("incomeRadio"));
    m_expenseRadio = new QRadioButton(QStringLiteral("&Gasto"), this);
    m_expenseRadio->setObjectName(QStringLiteral("expenseRadio"));
    // Checked before connectControls() runs, so no directionChosen() follows from it; the
    // constructor fills the type list itself.
    m_expenseRadio->setChecked(true);
    auto *direction = new QHBoxLayout;
    direction->setSpacing(16);
    direction->addWidget(m_incomeRadio);
    direction->addWidget(m_expenseRadio);
    direction->addStretch();
    grid->addLayout(direction, 1, 4, 1, 2);

    // Type and cheque number.
    m_typeCombo = new QComboBox(this);
    m_typeCombo->setObjectName(QStringLiteral("typeCombo"));
    m_typeCombo->setMaxVisibleItems(12);
    m_typeCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_typeCombo->setMinimumContentsLength(18);
    m_addTypeButton = smallButton(glyphIcon(Glyph::Plus), QStringLiteral("Añadir un tipo nuevo"), this);
    m_addTypeButton->setObjectName(QStringLiteral("addTypeButton"));
    grid->addWidget(label(QStringLiteral("&Tipo"), m_typeCombo), 2, 0);
    auto *typeBox = new QHBoxLayout;
    typeBox->setSpacing(2);
    typeBox->addWidget(m_typeCombo, 1);
    typeBox->addWidget(m_addTypeButton);
    grid->addLayout(typeBox, 2, 1);
    m_chequeEdit = new QLineEdit(this);
    m_chequeEdit->setObjectName(QStringLiteral("chequeEdit"));
    m_chequeEdit->setMaxLength(18);
    m_chequeEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_chequeEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_chequeEdit));
    m_chequeEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_chequeEdit->setFixedWidth(fieldWidth + 24);
    m_chequeLabel = label(QStringLiteral("N° c&heque"), m_chequeEdit);
    m_chequeLabel->setObjectName(QStringLiteral("chequeLabel"));
    for (QWidget *w : {static_cast<QWidget *>(m_chequeEdit), static_cast<QWidget *>(m_chequeLabel)}) {
        QSizePolicy sp = w->sizePolicy();
        // The label and the field keep their place in the layout while hidden. Without this the
        // row would change its size each time typeChanged() shows or hides them.
        sp.setRetainSizeWhenHidden(true);
        w->setSizePolicy(sp);
    }
    grid->addWidget(m_chequeLabel, 2, 4);
    auto *chequeBox = new QHBoxLayout;
    chequeBox->addWidget(m_chequeEdit);
    chequeBox->addStretch();
    grid->addLayout(chequeBox, 2, 5);

    // Payee.
    m_payeeCombo = new QComboBox(this);
    m_payeeCombo->setObjectName(QStringLiteral("payeeCombo"));
    m_payeeCombo->setEditable(true);
    m_payeeCombo->setInsertPolicy(QComboBox::NoInsert);
    m_payeeCombo->lineEdit()->setMaxLength(50);
    m_payeeCombo->setMaxVisibleItems(20);
    m_payeeCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_payeeCombo->setMinimumContentsLength(20);
    m_memorizePayeeButton =
        smallButton(glyphIcon(Glyph::Save), QStringLiteral("Guardar los datos de este tercero (Ctrl+Alt+M)"), this);
    m_memorizePayeeButton->setObjectName(QStringLiteral("memorizePayeeButton"));
    m_memorizePayeeButton->setAccessibleName(QStringLiteral("Guardar los datos de este tercero"));
    grid->addWidget(label(QStringLiteral("T&erceros"), m_payeeCombo), 3, 0);
    auto *payeeBox = new QHBoxLayout;
    payeeBox->setSpacing(2);
    payeeBox->addWidget(m_payeeCombo, 1);
    payeeBox->addWidget(m_memorizePayeeButton);
    grid->addLayout(payeeBox, 3, 1, 1, 5);

    // Category, subcategory and split.
    m_categoryCombo = newCategoryCombo(QStringLiteral("categoryCombo"), 14, this);
    m_subcategoryCombo = newCategoryCombo(QStringLiteral("subcategoryCombo"), 14, this);
    m_subcategoryCombo->lineEdit()->setPlaceholderText(QStringLiteral("Subcategoría"));
    grid->addWidget(label(QStringLiteral("&Categoría"), m_categoryCombo), 4, 0);
    grid->addWidget(m_categoryCombo, 4, 1);
    auto *subBox = new QHBoxLayout;
    subBox->setSpacing(4);
    subBox->addWidget(m_subcategoryCombo, 1);
    m_splitButton = new QPushButton(QStringLiteral("Desglosar"), this);
    m_splitButton->setObjectName(QStringLiteral("splitButton"));
    m_splitButton->setToolTip(QStringLiteral("Desglosar esta operación en varias categorías (Ctrl+Alt+V)"));
    m_splitButton->setAccessibleName(QStringLiteral("Desglosar esta operación"));
    // The button takes no focus, so the field being typed in is not left by the click.
    // editSplits() therefore reads the amount as it was typed and not in the form the field gives
    // it on leaving.
    m_splitButton->setFocusPolicy(Qt::NoFocus);
    m_undoSplitButton = new QPushButton(QStringLiteral("Deshacer"), this);
    m_undoSplitButton->setObjectName(QStringLiteral("undoSplitButton"));
    m_undoSplitButton->setToolTip(QStringLiteral("Deshacer el desglose"));
    m_undoSplitButton->setAccessibleName(QStringLiteral("Deshacer el desglose"));
    m_undoSplitButton->setFocusPolicy(Qt::NoFocus);
    subBox->addWidget(m_splitButton);
    subBox->addWidget(m_undoSplitButton);
    grid->addLayout(subBox, 4, 4, 1, 2);

    // Note.
    m_noteEdit = new QLineEdit(this);
    m_noteEdit->setObjectName(QStringLiteral("noteEdit"));
    m_noteEdit->setMaxLength(100);
    grid->addWidget(label(QStringLiteral("N&ota"), m_noteEdit), 5, 0);
    grid->addWidget(m_noteEdit, 5, 1, 1, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(5, 1);

    // Transfer and mark.
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(12);
    auto *transfer = new QGroupBox(QStringLiteral("Traspaso entre cuentas"), this);
    auto *tl = new QHBoxLayout(transfer);
    tl->setSpacing(4);
    m_linkedAccountCombo = new QComboBox(transfer);
    m_linkedAccountCombo->setObjectName(QStringLiteral("linkedAccountCombo"));
    m_linkedAccountCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_linkedAccountCombo->setMinimumContentsLength(18);
    m_removeLinkButton = smallButton(glyphIcon(Glyph::Remove), QStringLiteral("Suprimir esta relación"), transfer);
    m_removeLinkButton->setObjectName(QStringLiteral("removeLinkButton"));
    auto *accountNumber = new QLabel(QStringLiteral("C&uenta"), transfer);
    accountNumber->setBuddy(m_linkedAccountCombo);
    tl->addWidget(accountNumber);
    tl->addWidget(m_linkedAccountCombo, 1);
    tl->addWidget(m_removeLinkButton);
    bottom->addWidget(transfer, 3);
    auto *markBox = new QGroupBox(QStringLiteral("Punteo"), this);
    auto *ml = new QHBoxLayout(markBox);
    m_markCombo = new QComboBox(markBox);
    m_markCombo->setObjectName(QStringLiteral("markCombo"));
    // The order of the items matters: a new entry starts at row 0, and markChosen() asks for
    // confirmation at row 2.
    m_markCombo->addItems(markItems());
    auto *marcar = new QLabel(QStringLiteral("&Marcar"), markBox);
    marcar->setBuddy(m_markCombo);
    ml->addWidget(marcar);
    ml->addWidget(m_markCombo, 1);
    bottom->addWidget(markBox, 2);
    outer->addLayout(bottom);

    // Attachment and balance.
    auto *info = new QHBoxLayout;
    info->setSpacing(6);
    m_attachButton = new QPushButton(glyphIcon(Glyph::Clip), QStringLiteral("Adjuntar un documento"), this);
    m_attachButton->setObjectName(QStringLiteral("attachButton"));
    m_attachButton->setFocusPolicy(Qt::NoFocus);
    // This button and the attach button share one place: updateAttachmentControls() shows the one
    // and hides the other, depending on whether there is a document.
    m_clipButton = new QToolButton(this);
    m_clipButton->setObjectName(QStringLiteral("clipButton"));
    m_clipButton->setIcon(glyphIcon(Glyph::Clip));
    m_clipButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_clipButton->setToolTip(QStringLiteral("Documento adjunto"));
    m_clipButton->setFocusPolicy(Qt::NoFocus);
    m_clipButton->setAutoRaise(true);
    m_clipMenu = new QMenu(m_clipButton);
    m_clipMenu->setObjectName(QStringLiteral("clipMenu"));
    m_openAttachmentAction = m_clipMenu->addAction(QStringLiteral("Abrir"));
    m_openAttachmentAction->setObjectName(QStringLiteral("openAttachmentAction"));
    m_saveAttachmentAction = m_clipMenu->addAction(QStringLiteral("Guardar como..."));
    m_saveAttachmentAction->setObjectName(QStringLiteral("saveAttachmentAction"));
    m_deleteAttachmentAction = m_clipMenu->addAction(QStringLiteral("Eliminar"));
    m_deleteAttachmentAction->setObjectName(QStringLiteral("deleteAttachmentAction"));
    info->addWidget(m_attachButton);
    info->addWidget(m_clipButton);
    info->addStretch();
    auto *saldo = new QLabel(QStringLiteral("Saldo :"), this);
    m_balanceLabel = new QLabel(this);
    m_balanceLabel->setObjectName(QStringLiteral("balanceLabel"));
    QFont bold = m_balanceLabel->font();
    bold.setBold(true);
    m_balanceLabel->setFont(bold);
    info->addWidget(saldo);
    info->addWidget(m_balanceLabel);
    outer->addLayout(info);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_okButton = new QPushButton(QStringLiteral("&Aceptar"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    // As the default button it is also pressed by Enter while another field still has the focus,
    // which is why okClicked() cannot count on that field having been left.
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cance&lar"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_helpButton = new QPushButton(QStringLiteral("A&yuda"), this);
    m_helpButton->setObjectName(QStringLiteral("helpButton"));
    const int buttonWidth = qMax(96, fontMetrics().horizontalAdvance(QStringLiteral("Cancelar")) + 36);
    for (QPushButton *b : {m_okButton, m_cancelButton, m_helpButton}) {
        b->setMinimumWidth(buttonWidth);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    // The tab order of the fields; the small buttons take no focus.
    QWidget *order[] = {m_dateEdit, m_valueDateEdit, m_amountEdit, m_incomeRadio, m_expenseRadio, m_typeCombo,
                        m_chequeEdit, m_payeeCombo, m_categoryCombo, m_subcategoryCombo, m_noteEdit,
                        m_linkedAccountCombo, m_markCombo, m_okButton, m_cancelButton, m_helpButton};
    // setTabOrder() places its second widget directly after the first, so the pairs have to be set
    // from front to back. The 16 controls give 15 pairs, and the condition i + 1 < size stops
    // before the last one would look for a successor.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    installComboCapitalize(m_payeeCombo);
    installComboCapitalize(m_categoryCombo);
    installComboCapitalize(m_subcategoryCombo);

    // What later parts bring: offered only once they are there.
    m_splitButton->setVisible(bool(m_dialogs.split));
    m_memorizePayeeButton->setVisible(bool(m_dialogs.payee));
    m_addTypeButton->setVisible(true);
}

void OperationEditor::connectControls()
{
    connect(m_dateEdit, &EditDateField::changedByKey, this, [this] { updateValueDate(); });
    connect(m_dateEdit, &EditDateField::left, this, [this](bool changed) { dateLeft(changed); });
    connect(m_dateButton, &QToolButton::clicked, this, [this] { pickDate(m_dateEdit); });
    connect(m_valueDateButton, &QToolButton::clicked, this, [this] { pickDate(m_valueDateEdit); });
    connect(m_calculatorButton, &QToolButton::clicked, this, [this] { calculateAmount(); });
    // Switching the direction toggles both buttons, one off and one on. Reacting to the one that
    // goes on runs directionChosen() once per choice.
    connect(m_incomeRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            directionChosen();
    });
    connect(m_expenseRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            directionChosen();
    });
    // Two signals with different reach: currentTextChanged also comes when the program sets the
    // type, and serves the cheque fields, which must match whatever is shown. activated comes from
    // the user's choice alone and serves the value date, which a type set by the program must not
    // move.
    connect(m_typeCombo, &QComboBox::currentTextChanged, this, [this] { typeChanged(); });
    connect(m_typeCombo, &QComboBox::activated, this, [this] { typeLeft(); });
    connect(m_addTypeButton, &QToolButton::clicked, this, [this] { emit addTypeRequested(); });
    connect(m_payeeCombo, &QComboBox::editTextChanged, this, [this] { payeeChanged(); });
    connect(m_memorizePayeeButton, &QToolButton::clicked, this, [this] { memorizePayee(); });
    connect(m_categoryCombo, &QComboBox::activated, this, [this] { categoryChosen(); });
    connect(m_splitButton, &QPushButton::clicked, this, [this] { editSplits(); });
    connect(m_undoSplitButton, &QPushButton::clicked, this, [this] { undoSplit(); });
    connect(m_noteEdit, &QLineEdit::textEdited, this, [this] {
        // A lower-case letter typed at the very start becomes a capital.
        const QString t = m_noteEdit->text();
        // The cursor at position 1 right after an edit means that the first character has just
        // been typed. In Unicode the letters a to z lie 32 above their capitals, so c (99) becomes
        // C (67); accented letters are outside the range and stay as typed. setText() does not
        // emit textEdited, so this handler does not call itself, but it moves the cursor to the
        // end, hence the position is set back to 1.
        if (m_noteEdit->cursorPosition() == 1 && !t.isEmpty() && t[0] >= u'a' && t[0] <= u'z') {
            QString up = t;
            up[0] = QChar(t[0].unicode() - 32);
            m_noteEdit->setText(up);
            m_noteEdit->setCursorPosition(1);
        }
    });
    // activated is not sent by setCurrentIndex(). Code that changes the account itself must call
    // linkedAccountChanged() where the entry fields are to follow, as clearForNextEntry() does.
    connect(m_linkedAccountCombo, &QComboBox::activated, this, [this] { linkedAccountChosen(); });
    connect(m_removeLinkButton, &QToolButton::clicked, this, [this] { removeLink(); });
    connect(m_markCombo, &QComboBox::activated, this, [this] { markChosen(); });
    connect(m_okButton, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_helpButton, &QPushButton::clicked, this, [this] { showHelp(); });
    connect(m_attachButton, &QPushButton::clicked, this, [this] { attachDocument(); });
    connect(m_clipButton, &QToolButton::clicked, this, [this] { showAttachmentMenu(); });
    connect(m_openAttachmentAction, &QAction::triggered, this, [this] { openAttachment(); });
    connect(m_saveAttachmentAction, &QAction::triggered, this, [this] { saveAttachmentAs(); });
    connect(m_deleteAttachmentAction, &QAction::triggered, this, [this] { removeAttachment(); });
}

QString OperationEditor::balanceText() const { return m_navigator.finalBalanceText(); }

// Gathers the names of the account list and lets the draft's rule choose among them, given this
// account's own file name and the data folder. Without an account list the rule gets an empty
// list.
QStringList OperationEditor::linkedAccountNames() const
{
    QStringList names;
    if (const AccountListModel *accounts = m_workspace.accounts) {
        for (const AccountRecord &r : accounts->records())
            names.append(r.Name);
    }
    return OperationDraft::linkableAccounts(names, m_session.fileName(), dataFolder());
}

// The blank entry is inserted after the sorting so that it stays at row 0, where the user can
// choose it to have no transfer. The rest of the class relies on row 0 being that entry, see
// selectLinkedAccount().
void OperationEditor::fillLinkedAccounts()
{
    const QSignalBlocker block(m_linkedAccountCombo);
    SetSortedItems(m_linkedAccountCombo, linkedAccountNames());
    m_linkedAccountCombo->insertItem(0, QString());
    m_linkedAccountCombo->setCurrentIndex(-1);
}

// Fills the list with the types of the checked direction. The wanted type is chosen when the list
// holds it; otherwise the first one is, and an empty list is left without a choice. The previous
// choice is not kept. Because the signals are blocked meanwhile, typeChanged() is called at the
// end to bring the cheque fields into step.
void OperationEditor::refillTypes(const QString &select)
{
    {
        const QSignalBlocker block(m_typeCombo);
        SetSortedItems(m_typeCombo, fillTypeNames(m_session.account(), isIncome() ? 1 : 0));
        const int row = select.isEmpty() ? -1 : findComboItem(m_typeCombo, select);
        if (m_typedBeforeLink) {
            // A linked account is chosen: the list stays without a type, and
            // the one chosen comes back when the link is taken away.
            if (!select.isEmpty())
                m_typedBeforeLink->type = row >= 0 ? m_typeCombo->itemText(row) : select;
            m_typeCombo->setCurrentIndex(-1);
        } else {
            m_typeCombo->setCurrentIndex(row >= 0 ? row : (m_typeCombo->count() > 0 ? 0 : -1));
        }
    }
    typeChanged();
}

void OperationEditor::directionChosen()
{
    // The list holds the new direction's types, its first one chosen: the
    // value date follows that type as when it is chosen by hand.
    refillTypes();
    // typeLeft() compares with the last type it handled: if the first type of both directions has
    // the same name, the value date is not worked out again.
    typeLeft();
}

void OperationEditor::takeAddedType(const QString &name)
{
    // The editor goes to the type's direction, its list refilled with that
    // direction's types (the new one among them) and the type chosen by
    // name; the value date then follows its rule.
    if (const auto income = typeIsIncome(m_session.account().Types, name))
        setDirection(*income);
    // This has to come after setDirection(), because refillTypes() lists the types of the
    // direction checked at that moment. If the type is not found among the account's types, the
    // direction stays as it is.
    refillTypes(name);
    typeLeft();
}

// ---- Starting --------------------------------------------------------------------------------------------------

void OperationEditor::showForNew()
{
    m_draft.startNew();
    setWindowTitle(QStringLiteral("Añadir un registro"));
    m_balanceLabel->setText(balanceText());
    // The value date starts empty with today's date as its base, and updateValueDate() then works
    // it out from the type the list shows.
    presetDates(Dates::format(Dates::today()), QString());
    updateValueDate();
    m_markCombo->setCurrentIndex(0);
    setDirection(false);
    m_linkedAccountCombo->setEnabled(true);
    m_removeLinkButton->setEnabled(false);
    // The number is proposed even while the cheque field is hidden, so it is already there when
    // the user turns to a cheque type.
    m_chequeEdit->setText(proposeChequeNumber(m_session.account().Operations, m_session.sortOrder(),
                                              m_workspace.options.IdPrec));
    show();
    updateSplitState();
}

// Fills the fields from the stored operation and runs the window modally. The operation must not
// be null. The order counts: the direction refills the type list, so the type is chosen after it,
// and the draft must know the operation before the attachment controls are brought up to date.
int OperationEditor::execForChange(Operation *op)
{
    presetDates(op->Date, op->DateValue);
    // The side that is filled decides the direction: a credit of 12,50 checks the income button
    // and puts 12,50 in the amount field. Without a credit the operation is shown as an expense,
    // and if the debit is empty too the user is asked to choose.
    if (!op->Credit.isEmpty()) {
        setDirection(true);
        m_amountEdit->setText(op->Credit);
    } else {
        setDirection(false);
        m_amountEdit->setText(op->Debit);
        if (op->Debit.isEmpty())
            m_session.prompts().messageBox(QStringLiteral("Seleccione ingreso o gasto"), kProductName, BoxIcon::None,
                                           BoxButtons::Ok);
    }
    selectTypeText(op->Type);
    m_payeeCombo->setEditText(op->Payee);
    // The payee text is what marks the operation that opened the account, so it may not be edited.
    if (isCreationOperation(op->Payee))
        m_payeeCombo->setEnabled(false);
    m_markCombo->setCurrentIndex(markRow(op->Mark));
    m_categoryCombo->setEditText(op->Category);
    m_subcategoryCombo->setEditText(op->Subcategory);
    m_noteEdit->setText(op->Notes);
    const bool linked = m_draft.startModifying(op);
    updateAttachmentControls();
    if (linked) {
        // On a transfer the type, the payee and the split are locked. The category and subcategory
        // are locked a little later by updateSplitState(), called from showEvent(), because a
        // linked account is chosen.
        m_typeCombo->setEnabled(false);
        m_payeeCombo->setEnabled(false);
        m_splitButton->setEnabled(false);
        selectLinkedAccount(op->LinkedAccount);
    } else {
        m_linkedAccountCombo->setCurrentIndex(-1);
    }
    m_removeLinkButton->setEnabled(linked);
    // The account of an existing operation cannot be exchanged for another one here; a link can
    // just be taken away with the button beside it.
    m_linkedAccountCombo->setEnabled(false);
    setWindowTitle(QStringLiteral("Modificar el registro"));
    m_balanceLabel->setText(balanceText());
    // exec() honours WA_DeleteOnClose and deletes the dialog before it returns, so nothing that
    // touches a member may be added after this call.
    return exec();
}

// ---- Showing and closing -----------------------------------------------------------------------------------

void OperationEditor::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. The lists, the focus and the sound are then left alone, so that the user finds the
    // entry as it was.
    if (e->spontaneous())
        return;
    emit shownChanged(true);
    refillKeepingText(m_categoryCombo, fillCategoryNames(m_workspace.categoryTree));
    // Comes after the categories are refilled, as the state depends on the text shown in the
    // category field.
    updateSplitState();
    refillKeepingText(m_payeeCombo, fillPayeeNames(m_session.account()));
    payeeChanged();
    m_dateEdit->setFocus(Qt::OtherFocusReason);
    playDialogSound(this);
}

// Ends the editor's work once, however it goes away: done(), closeEvent() and the destructor all
// come here. The flag is set before the signal is sent, so a listener that closes the window again
// does not run it twice. It also makes eventFilter() let everything pass.
void OperationEditor::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    qApp->removeEventFilter(this);
    emit shownChanged(false);
    m_draft.clear();
}

void OperationEditor::closeEvent(QCloseEvent *e)
{
    // The base class normally turns the closing into reject(), which goes through done() and so
    // has run finish() already. The call below covers a window that is closed while hidden. An
    // ignored event leaves the editor open and its draft intact.
    QDialog::closeEvent(e);
    if (e->isAccepted())
        finish();
}

void OperationEditor::done(int result)
{
    // Set before the base class hides the window. Hiding takes the focus from the current field,
    // and without this mark eventFilter() would treat that as leaving it and run the steps for
    // payee, category or type.
    m_closing = true;
    QDialog::done(result);
    finish();
}

void OperationEditor::showHelp()
{
    ShowHelp(m_session.prompts(), isModifying() ? HelpContext::OperationChange : HelpContext::OperationAdd);
}

// ---- Keys and wheel ------------------------------------------------------------------------------------------

bool OperationEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Objects that are not widgets are passed over before the cast below, which would be wrong for
    // them.
    if (!watched->isWidgetType() || m_finished)
        return false;
    auto *w = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (w->window() != this)
            return false;
        auto *e = static_cast<QKeyEvent *>(event);
        // After an entry has been added the button reads as a plain close, see
        // clearForNextEntry(). The next key pressed in the window may start another entry, so the
        // button offers to cancel again.
        m_cancelButton->setText(QStringLiteral("Cance&lar"));
        // The other modifiers, such as the keypad's, are dropped so that the comparisons below can
        // ask for an exact combination.
        const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        if (mods == (Qt::ControlModifier | Qt::AltModifier) && e->key() == Qt::Key_M) {
            if (m_dialogs.payee)
                memorizePayee();
            // The shortcut is consumed even when its window is not available, so the key does not
            // reach the field as text.
            return true;
        }
        if (mods == (Qt::ControlModifier | Qt::AltModifier) && e->key() == Qt::Key_V) {
            if (m_dialogs.split && m_splitButton->isEnabled())
                editSplits();
            return true;
        }
        if (e->key() == Qt::Key_F1 && mods == Qt::NoModifier) {
            showHelp();
            return true;
        }
        return false;
    }
    case QEvent::Wheel: {
        if (w->window() != this)
            return false;
        // The focus decides and not the pointer: while a date field has it, the wheel steps that
        // date anywhere in the window. The event is consumed, so a list under the pointer does not
        // change by accident. Without a focused date field the wheel works as usual.
        QWidget *focus = focusWidget();
        auto *field = focus == m_dateEdit ? m_dateEdit : (focus == m_valueDateEdit ? m_valueDateEdit : nullptr);
        if (!field)
            return false;
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        // A turn moves the date by one day, up for later and down for earlier, whatever the size
        // of the delta. Only the operation's date takes the value date along; a value date stepped
        // on its own stays as set.
        if (delta != 0 && field->stepDays(delta > 0 ? 1 : -1) && field == m_dateEdit)
            updateValueDate();
        event->accept();
        return true;
    }
    // The subcategories are filled on entering their field, when the category they belong to is
    // known. On entering the category its text is remembered, so that categoryChosen() can tell a
    // real change from a repeated one.
    case QEvent::FocusIn:
        if (watched == m_subcategoryCombo)
            subcategoryEntered();
        else if (watched == m_categoryCombo)
            m_categoryOnEnter = m_categoryCombo->currentText();
        return false;
    case QEvent::FocusOut: {
        // Closing the window is no leaving of its fields: nothing typed is added to the lists then.
        if (m_closing || !isVisible() || !reasonIsLeaving(static_cast<QFocusEvent *>(event)->reason()))
            return false;
        if (watched == m_typeCombo)
            typeLeft();
        else if (watched == m_payeeCombo)
            payeeLeft();
        else if (watched == m_categoryCombo)
            categoryLeft();
        else if (watched == m_subcategoryCombo)
            subcategoryLeft();
        // Not consumed: the field still has to handle the loss of the focus itself.
        return false;
    }
    default:
        return false;
    }
}

// ---- Dates, amount, type ------------------------------------------------------------------------------------

void OperationEditor::dateLeft(bool changed)
{
    // The value date follows a date that changed; an empty one is filled in.
    if (changed || m_valueDateEdit->text().isEmpty() || m_dateEdit->text() != m_lastValueDateBase)
        updateValueDate();
}

// m_lastValueDateBase is the date the present value date belongs to. The rule gets the old base
// together with the new date, so the base may be replaced only after the call. Afterwards
// dateLeft() compares with it to see whether the date has moved on since.
void OperationEditor::updateValueDate()
{
    const QString date = m_dateEdit->text();
    const QString value = followingValueDate(m_typeCombo->currentText(), date, m_valueDateEdit->text(),
                                             m_lastValueDateBase, m_session.account().Types);
    if (value != m_valueDateEdit->text())
        m_valueDateEdit->setText(value);
    m_lastValueDateBase = date;
}

// The picker opens on what is already typed, brought into date form first. The fixed offsets place
// it near the field, and moveOnScreen() has the last word on the position. Cancelling or an empty
// result leaves the field alone.
void OperationEditor::pickDate(EditDateField *field)
{
    if (!field->isEnabled())
        return;
    DatePicker form(this);
    form.setDateText(normalizeDateEntry(field->text()).text);
    FieldButtons::moveOnScreen(&form, mapToGlobal(QPoint(78, field == m_dateEdit ? 61 : 85)));
    if (form.exec() != QDialog::Accepted)
        return;
    const QString text = form.getDateText();
    if (text.isEmpty())
        return;
    field->setText(text);
    // setText() does not send the field's own signals, so the value date is brought along here.
    if (field == m_dateEdit)
        updateValueDate();
}

void OperationEditor::calculateAmount()
{
    if (!m_amountEdit->isEnabled())
        return;
    CalculatorPopup form(m_session.prompts(), this);
    // The amount carries no sign in this window: the income and expense buttons give the
    // direction.
    form.setAllowNegative(false);
    FieldButtons::moveOnScreen(&form, mapToGlobal(QPoint(78, 109)));
    if (form.exec() != QDialog::Accepted)
        return;
    const QString text = form.amountText();
    if (!text.isEmpty())
        m_amountEdit->setText(text);
}

bool OperationEditor::isIncome() const { return m_incomeRadio->isChecked(); }

void OperationEditor::setDirection(bool income)
{
    QRadioButton *b = income ? m_incomeRadio : m_expenseRadio;
    // When the direction is already the wanted one, the type list and its choice stay as they are.
    // A caller that needs the list filled in either case has to call refillTypes() itself, as
    // takeAddedType() does.
    if (b->isChecked())
        return;
    {
        // Set by the program, not chosen by the user: the value date stays
        // (a modified operation keeps its own).
        const QSignalBlocker blockIncome(m_incomeRadio);
        const QSignalBlocker blockExpense(m_expenseRadio);
        b->setChecked(true);
    }
    // The blocked buttons have not called directionChosen(), so the list still holds the other
    // direction's types until it is refilled here.
    refillTypes();
}

// Hiding the field does not empty it: the number is still there if the user comes back to a cheque
// type. typedFields() therefore passes on, beside the number, whether the field is shown.
void OperationEditor::typeChanged()
{
    const bool cheque = isChequeType(m_typeCombo->currentText());
    m_chequeLabel->setVisible(cheque);
    m_chequeEdit->setVisible(cheque);
}

// m_lastType is the type last dealt with, so passing through the field without choosing another
// type leaves a value date set by hand untouched. An empty type clears it, and the same type
// chosen again later then counts as new.
void OperationEditor::typeLeft()
{
    const QString type = m_typeCombo->currentText();
    if (type.isEmpty()) {
        m_lastType.clear();
        return;
    }
    if (type != m_lastType) {
        m_lastType = type;
        updateValueDate();
    }
}

// Takes note of the type without working out the value date. selectTypeText() uses it so that an
// operation being modified keeps its own value date when the user later passes through the type
// field.
void OperationEditor::rememberType()
{
    typeChanged();
    m_lastType = m_typeCombo->currentText();
}

void OperationEditor::selectTypeText(const QString &type)
{
    QString shown = type;
    // The type text of a cheque can carry its number. The digits go to the cheque field, and the
    // rest is what is looked for in the list.
    if (isChequeType(type)) {
        shown = OperationEntry::removeDigits(type);
        m_chequeEdit->setText(OperationEntry::extractDigits(type));
    }
    int row = findComboItem(m_typeCombo, shown);
    if (row < 0 && !type.trimmed().isEmpty()) {
        // A type the list does not hold (another direction's, or gone): kept as it is.
        m_typeCombo->addItem(shown);
        row = m_typeCombo->count() - 1;
    }
    m_typeCombo->setCurrentIndex(row);
    // Called directly because the combo reports nothing when the text happens to be the one
    // already shown.
    rememberType();
}

// ---- Payee, categories, split ----------------------------------------------------------------------------------

void OperationEditor::payeeChanged()
{
    m_memorizePayeeButton->setEnabled(!m_payeeCombo->currentText().isEmpty());
}

// The category, subcategory, note, amount and type fields are handed over with the payee, so
// leaving the payee can change them as well. okClicked() reads the amount after this step for that
// reason.
void OperationEditor::payeeLeft()
{
    EntryCombos(m_workspace, &m_session).payeeLeft(m_payeeCombo, m_categoryCombo, m_subcategoryCombo, m_noteEdit, m_amountEdit, m_typeCombo);
}

void OperationEditor::categoryChosen()
{
    // An editable list also reports its text as chosen when the field is left
    // with a text that matches an item: only another category empties the subcategory.
    const QString cat = m_categoryCombo->currentText();
    // If the field was entered with Casa and now reports casa, nothing has changed and the
    // subcategory stays; with Coche it is emptied, since it belonged to the old category.
    if (cat.compare(m_categoryOnEnter, Qt::CaseInsensitive) != 0)
        m_subcategoryCombo->setEditText(QString());
    // The choice becomes the new point of comparison, so several choices in a row are each
    // measured against the one before, without the field being left.
    m_categoryOnEnter = cat;
}

void OperationEditor::categoryLeft() { EntryCombos(m_workspace, &m_session).categoryLeft(m_categoryCombo, m_subcategoryCombo); }

void OperationEditor::subcategoryEntered() { EntryCombos(m_workspace, &m_session).fillSubcategories(m_categoryCombo, m_subcategoryCombo); }

void OperationEditor::subcategoryLeft() { EntryCombos(m_workspace, &m_session).subCategoryLeft(m_categoryCombo, m_subcategoryCombo); }

bool OperationEditor::linkChosen() const { return !m_linkedAccountCombo->currentText().isEmpty(); }

void OperationEditor::updateSplitState()
{
    // The text of the category field is what marks a split, so this has to be called after that
    // text has been set by the program. While a split is shown both category fields are locked and
    // undoing is the way out. Otherwise they are free unless a linked account is chosen.
    if (m_categoryCombo->currentText() == kSplitCategory) {
        m_subcategoryCombo->setEditText(QString());
        m_categoryCombo->setEnabled(false);
        m_subcategoryCombo->setEnabled(false);
        m_undoSplitButton->setEnabled(true);
    } else {
        m_undoSplitButton->setEnabled(false);
        const bool free = !linkChosen();
        m_categoryCombo->setEnabled(free);
        m_subcategoryCombo->setEnabled(free);
    }
    // Without the split window only an existing split can be undone.
    m_undoSplitButton->setVisible(m_dialogs.split || m_undoSplitButton->isEnabled());
}

// The button that stores the payee's data is not in this group, because it depends on the payee's
// text; the callers run payeeChanged() for it afterwards.
void OperationEditor::setEntryFieldsEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(m_typeCombo), static_cast<QWidget *>(m_payeeCombo),
                       static_cast<QWidget *>(m_categoryCombo), static_cast<QWidget *>(m_subcategoryCombo),
                       static_cast<QWidget *>(m_splitButton)})
        w->setEnabled(enabled);
}

void OperationEditor::enableEntryFields()
{
    setEntryFieldsEnabled(true);
    // Choosing a linked account leaves the list without a type. Once the fields are free again the
    // first type is taken, so the next entry does not start without one.
    if (m_typeCombo->currentIndex() < 0 && m_typeCombo->count() > 0)
        m_typeCombo->setCurrentIndex(0);
    payeeChanged();
}

void OperationEditor::editSplits()
{
    if (!m_dialogs.split)
        return;
    // The amount is required first because the split window is given it as the sum to divide. A
    // text that gives no amount is answered like zero or a negative one.
    const QString text = m_amountEdit->text();
    if (text.trimmed().isEmpty()) {
        m_session.prompts().showMessage(QStringLiteral("Debe introducir un importe antes."), mtError, mbOK);
        return;
    }
    const auto amount = enteredAmount(text);
    if (!amount || *amount <= Money()) {
        m_session.prompts().showMessage(QStringLiteral("Debe introducir un importe superior a 0."), mtError, mbOK);
        return;
    }
    // The window works on a copy. If it is cancelled, the draft's lines and the category field
    // stay as they were.
    QList<SplitLine> lines = m_draft.splitLines();
    if (!m_dialogs.split(this, lines, *amount))
        return;
    m_draft.setSplitLines(lines);
    // Putting the split's own name in the category is what turns the entry into a split;
    // updateSplitState() reads it and locks the fields.
    m_categoryCombo->setEditText(kSplitCategory);
    m_subcategoryCombo->setEditText(QString());
    updateSplitState();
}

void OperationEditor::undoSplit()
{
    // Emptying the category is enough to end the split on screen. The draft's lines are not
    // cleared here, so editSplits() starts from whatever the draft still holds.
    m_categoryCombo->setEditText(QString());
    updateSplitState();
}

void OperationEditor::memorizePayee()
{
    if (!m_dialogs.payee)
        return;
    const QString name = m_payeeCombo->currentText();
    if (name.trimmed().isEmpty())
        return;
    // The data can be stored for a payee that is already in the account's list; an unknown name
    // ends here without a message.
    const int i = indexOfPayee(m_session.account().Payees, name);
    if (i < 0)
        return;
    Payee *payee = m_session.account().Payees.at(i);
    // The window edits a copy, so cancelling it leaves the stored payee as it was.
    Payee edited = *payee;
    PayeeMemo memo;
    memo.Memorize = true;
    // The split's name is a mark and not a real category, so it is not proposed as one to
    // remember.
    memo.Category = m_categoryCombo->currentText() == kSplitCategory ? QString() : m_categoryCombo->currentText();
    memo.Subcategory = m_subcategoryCombo->currentText();
    memo.Amount = m_amountEdit->text().trimmed().isEmpty() ? QString() : m_amountEdit->text();
    memo.Note = m_noteEdit->text();
    if (!m_dialogs.payee(this, edited, memo) || edited.Name.trimmed().isEmpty())
        return;
    // The edit is opened after the window was confirmed and before the first field is written, so
    // a cancelled window does not open one.
    AccountEdit edit = m_session.edit(RecordChange::Lists);
    payee->Phone = edited.Phone;
    payee->Comment = edited.Comment;
    payee->Address = edited.Address;
    payee->Town = edited.Town;
    payee->BankName = edited.BankName;
    payee->BankCode = edited.BankCode;
    payee->BranchCode = edited.BranchCode;
    payee->ControlDigits = edited.ControlDigits;
    payee->AccountNumber = edited.AccountNumber;
    if (memo.Memorize) {
        payee->Amount = memo.Amount;
        // If the window hands back the split's name, the category remembered earlier is kept.
        if (memo.Category != kSplitCategory)
            payee->Category = memo.Category;
        payee->Subcategory = memo.Subcategory;
        payee->Note = memo.Note;
        payee->AutoComplete = true;
    } else {
        // Choosing not to remember also forgets what was stored before, and turns the automatic
        // filling off for this payee. The contact and bank details copied above are kept.
        payee->Category.clear();
        payee->Subcategory.clear();
        payee->Amount.clear();
        payee->Note.clear();
        payee->AutoComplete = false;
    }
}

// ---- Linked account and mark ----------------------------------------------------------------------------------

void OperationEditor::linkedAccountChosen()
{
    const QString name = m_linkedAccountCombo->currentText();
    // An account the draft refuses is taken out of the field again. linkedAccountChanged() then
    // runs as for an empty choice, so the entry fields are unlocked and the typed values come back
    // if an earlier account had replaced them.
    if (!name.isEmpty() && !m_draft.canLink(name))
        m_linkedAccountCombo->setCurrentIndex(-1);
    linkedAccountChanged();
}

// Follows the account field in both directions. Going from one account straight to another must
// not store the fields a second time: the payee then holds the first account's name, and the
// values the user typed would be lost. Hence the copy is made just when there is none yet.
void OperationEditor::linkedAccountChanged()
{
    const QString name = m_linkedAccountCombo->currentText();
    const bool linked = !name.isEmpty();
    if (linked) {
        // What was typed before the account was chosen is kept, and comes back
        // when the link is taken away again.
        if (!m_typedBeforeLink)
            m_typedBeforeLink = TypedFields{m_typeCombo->currentIndex() >= 0 ? m_typeCombo->currentText() : QString(),
                                            m_payeeCombo->currentText(), m_categoryCombo->currentText(),
                                            m_subcategoryCombo->currentText()};
        m_typeCombo->setCurrentIndex(-1);
        m_payeeCombo->setEditText(name);
        m_categoryCombo->setEditText(QString());
        m_subcategoryCombo->setEditText(QString());
    } else if (m_typedBeforeLink) {
        const TypedFields typed = *m_typedBeforeLink;
        // Emptied so that the next account chosen takes a fresh copy of the fields.
        m_typedBeforeLink.reset();
        // The direction may have been switched while the account was chosen. A type kept from the
        // expenses is then missing from the list of incomes, and the first type is taken instead.
        const int row = typed.type.isEmpty() ? -1 : findComboItem(m_typeCombo, typed.type);
        m_typeCombo->setCurrentIndex(row >= 0 ? row : (m_typeCombo->count() > 0 ? 0 : -1));
        m_payeeCombo->setEditText(typed.payee);
        m_categoryCombo->setEditText(typed.category);
        m_subcategoryCombo->setEditText(typed.subcategory);
    } else if (m_typeCombo->currentIndex() < 0 && m_typeCombo->count() > 0) {
        m_typeCombo->setCurrentIndex(0);
    }
    setEntryFieldsEnabled(!linked);
    payeeChanged();
}

// The base is set together with the date, so dateLeft() sees no difference when the field is
// merely passed through. That is what keeps the value date of an operation being modified,
// provided it has one.
void OperationEditor::presetDates(const QString &date, const QString &valueDate)
{
    m_dateEdit->setText(date);
    m_valueDateEdit->setText(valueDate);
    m_lastValueDateBase = date;
}

void OperationEditor::selectLinkedAccount(const QString &name)
{
    int row = findComboItem(m_linkedAccountCombo, name);
    // Row 0 is the blank entry, so a result of 0 counts as not found, like a negative one. An
    // account that is not in the list is added so that the operation can still show it. The row is
    // then looked up again, because the sorted insertion decides where it lands.
    if (row <= 0 && !name.isEmpty()) {
        AddSortedItem(m_linkedAccountCombo, name);
        row = findComboItem(m_linkedAccountCombo, name);
    }
    m_linkedAccountCombo->setCurrentIndex(name.isEmpty() ? -1 : row);
}

void OperationEditor::removeLink()
{
    const QString name = m_linkedAccountCombo->currentText();
    if (name.isEmpty())
        return;
    if (!m_session.prompts().askYesNo(QStringLiteral("Suprimir relación"),
                                      QStringLiteral("¿Eliminar la relación con la cuenta %1?").arg(name), QString(),
                                      mrNo))
        return;
    // This change by the program does not run linkedAccountChanged(), so the payee's text stays
    // and the entry fields stay locked. okClicked() unlocks them once the saving has succeeded.
    m_linkedAccountCombo->setCurrentIndex(-1);
    m_removeLinkButton->setEnabled(false);
}

void OperationEditor::markChosen()
{
    // Row 2 is the reconciled mark, normally set automatically, so setting it by hand needs a
    // confirmation. Refusing puts the mark back to row 0 and not to the one shown before.
    if (m_markCombo->currentIndex() != 2)
        return;
    if (!m_session.prompts().askYesNo(QStringLiteral("Conciliación"),
                                      QStringLiteral("La conciliación (C) se realiza normalmente de forma automática"),
                                      QStringLiteral("¿Seguro que desea continuar?"), mrNo))
        m_markCombo->setCurrentIndex(0);
}

// ---- Attachment ----------------------------------------------------------------------------------------------

void OperationEditor::updateAttachmentControls()
{
    const bool shown = m_draft.attachment().Shown();
    m_clipButton->setVisible(shown);
    m_attachButton->setVisible(!shown);
    // A pending document is one chosen in this window and not yet stored, so there is no stored
    // copy to save elsewhere. Its name comes from the chosen path, while that of a stored one is
    // worked out from the stored name.
    m_saveAttachmentAction->setEnabled(!m_draft.attachment().hasPending() && !m_draft.attachment().Stored.isEmpty());
    if (m_draft.attachment().hasPending())
        showAttachmentName(QFileInfo(m_draft.attachment().PendingSource).fileName());
    else if (shown)
        showAttachmentName(attachmentOwnName(m_draft.attachment().Stored));
}

void OperationEditor::showAttachmentName(const QString &fileName)
{
    m_clipButton->setText(attachmentClipCaption(fileName));
    // The tooltip carries the full file name, whatever form the caption gives it.
    m_clipButton->setToolTip(QStringLiteral("Documento adjunto: ") + fileName);
}

void OperationEditor::attachDocument()
{
    const QString file = m_chooseAttachment(this);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    // The draft just notes the path and the time of the choice here. Until the operation is saved,
    // openAttachment() opens the document from where the user picked it.
    m_draft.attachment().Choose(file, QDateTime::currentDateTime());
    updateAttachmentControls();
}

void OperationEditor::showAttachmentMenu()
{
    m_clipMenu->popup(m_clipButton->mapToGlobal(QPoint(0, m_clipButton->height())));
}

void OperationEditor::openAttachment()
{
    // The button is off while the document is being opened, so a second click cannot start it
    // again. There is no early return in between, which ensures that the button is turned on again
    // at the end.
    m_clipButton->setEnabled(false);
    // An empty path for a name that is not empty means that the stored name is not acceptable as a
    // file name, and this is reported. A pending document takes precedence over the stored one. If
    // the file in question no longer exists, nothing is opened.
    const QString stored = attachmentPath(attachmentsFolder(), m_draft.attachment().Stored);
    if (!m_draft.attachment().hasPending() && stored.isEmpty() && !m_draft.attachment().Stored.isEmpty())
        m_session.prompts().showMessage(badFileNameMessage(m_draft.attachment().Stored), mtError, mbOK);
    else if (!m_draft.attachment().hasPending() && QFileInfo(stored).isFile())
        openDocument(m_session.prompts(), stored, attachmentsFolder());
    else if (m_draft.attachment().hasPending() && QFileInfo(m_draft.attachment().PendingSource).isFile())
        openDocument(m_session.prompts(), m_draft.attachment().PendingSource, QFileInfo(m_draft.attachment().PendingSource).absolutePath());
    m_clipButton->setEnabled(true);
}

void OperationEditor::saveAttachmentAs()
{
    const QString stored = attachmentPath(attachmentsFolder(), m_draft.attachment().Stored);
    if (stored.isEmpty() || !QFileInfo(stored).isFile())
        return;
    const QString proposed = attachmentOwnName(m_draft.attachment().Stored);
    const QString target = m_chooseSaveTarget(this, proposed);
    if (target.isEmpty())
        return;
    // The chosen target is checked against the program's protected places before anything is
    // written; a text that is not empty is the reason for refusing it.
    if (const QString fault = protectedTargetFault(target, m_workspace.protectedPlaces()); !fault.isEmpty()) {
        m_session.prompts().showMessage(fault, mtError, mbOK);
        return;
    }
    QString error;
    if (!copyFileStream(stored, target, &error))
        m_session.prompts().showError(QStringLiteral("No se ha podido copiar el archivo adjunto ") + proposed, error);
}

void OperationEditor::removeAttachment()
{
    m_draft.attachment().Remove();
    updateAttachmentControls();
}

// ---- OK ----------------------------------------------------------------------------------------------------------

void OperationEditor::okClicked()
{
    // A date or an amount typed that cannot be read is said first, and stays
    // as typed with the focus, to be mended (leaving the field would empty a
    // date and the save would then ask for one).
    for (QLineEdit *date : {static_cast<QLineEdit *>(m_dateEdit), static_cast<QLineEdit *>(m_valueDateEdit)}) {
        // normalizeDateEntry() works on the text alone and leaves the field as it is. The call
        // below it, made for the first date that fails, is the one that tells the user.
        if (!normalizeDateEntry(date->text()).ok) {
            normalizeDateEditText(m_session.prompts(), date);
            return;
        }
    }
    // Tested on the text first; commitAmountText() then runs in the field itself, where the
    // refusal is dealt with.
    if (!readAmountEntry(m_amountEdit->text(), false).ok()) {
        m_amountEdit->commitAmountText();
        return;
    }
    // The field being typed in is left first, as a click on the button would.
    if (QWidget *f = focusWidget())
        f->clearFocus();

    // Read after the focus was cleared: leaving the amount field can rewrite its text, and leaving
    // the payee can change the amount. An amount taken earlier could differ from the one that is
    // saved.
    const Money amount = amountFieldValue(m_amountEdit->text());
    if (amount.isZero()
        && !m_session.prompts().askYesNo(QStringLiteral("Advertencia"), QStringLiteral("Importe vacío"),
                                         QStringLiteral("El importe está a cero o es erróneo ¿desea continuar?"),
                                         mrNo)) {
        // Declining goes back to the amount with nothing saved and the other fields as they were.
        m_amountEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    const bool saved = save();
    if (saved)
        enableEntryFields();
    // A modification ends with the saving, whereas adding keeps the window open for the next
    // entry, which save() has already prepared through clearForNextEntry().
    if (isModifying()) {
        // A refused saving keeps the window and what was typed.
        if (saved)
            accept();
        return;
    }
    if (!saved)
        return;
    m_dateEdit->setFocus(Qt::OtherFocusReason);
}

// Takes a snapshot of the fields, so that the draft need not know the controls. The locked type
// and the visible cheque field are passed as facts of their own, since the texts do not show them.
OperationDraft::Fields OperationEditor::typedFields() const
{
    OperationDraft::Fields f;
    f.date = m_dateEdit->text();
    f.valueDate = m_valueDateEdit->text();
    f.amount = m_amountEdit->text();
    f.income = isIncome();
    f.type = m_typeCombo->currentText();
    f.typeLocked = !m_typeCombo->isEnabled();
    // isVisibleTo() asks whether the field would show within this window, so the answer depends on
    // typeChanged() and not on whether the window itself is on screen.
    f.chequeShown = m_chequeEdit->isVisibleTo(this);
    f.cheque = m_chequeEdit->text();
    f.payee = m_payeeCombo->currentText();
    f.category = m_categoryCombo->currentText();
    f.subcategory = m_subcategoryCombo->currentText();
    f.note = m_noteEdit->text();
    f.markRow = m_markCombo->currentIndex();
    f.linkedAccount = m_linkedAccountCombo->currentText();
    return f;
}

bool OperationEditor::save()
{
    // A date that is typed but is no date (31/02/2026) has been said and has
    // the focus: it stays as typed, to be mended.
    const bool dateTyped = !m_dateEdit->text().trimmed().isEmpty();
    // This call can empty the field, so whether something was typed had to be noted before. Typed
    // but unreadable stops the saving here; a field left empty goes on to the draft, which has its
    // own say on missing dates.
    const QString date = normalizeDateEditText(m_session.prompts(), m_dateEdit);
    if (dateTyped && date.isEmpty())
        return false;
    m_dateEdit->setText(date);
    const bool valueDateTyped = !m_valueDateEdit->text().trimmed().isEmpty();
    const QString valueDate = normalizeDateEditText(m_session.prompts(), m_valueDateEdit);
    if (valueDateTyped && valueDate.isEmpty())
        return false;

    // The snapshot is taken after the checks, and the two dates are then replaced by their
    // normalised form, so the draft does not depend on what the fields show.
    OperationDraft::Fields fields = typedFields();
    fields.date = date;
    fields.valueDate = valueDate;
    // Noted before the draft saves, so that the decision at the end does not hang on a state the
    // saving may change.
    const bool adding = !isModifying();
    // The edit spans the draft's work and is committed below, after the draft has reported
    // success. A refusal returns without reaching the commit.
    AccountEdit edit = m_session.edit(RecordChange::Operations);
    const OperationDraft::Outcome out = m_draft.save(edit, fields, m_navigator.pointingDate());
    // The draft may hand back a corrected value date. It is shown even when the saving is refused,
    // so the user sees the one that was judged.
    if (!out.valueDate.isEmpty())
        m_valueDateEdit->setText(out.valueDate);
    if (!out.saved) {
        if (out.clearAmount)
            m_amountEdit->clear();
        if (out.focus == OperationDraft::Field::Date)
            m_dateEdit->setFocus(Qt::OtherFocusReason);
        else if (out.focus == OperationDraft::Field::Amount)
            m_amountEdit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    updateAttachmentControls();
    emit soundRequested(QDir(m_workspace.exeFolder).filePath(QStringLiteral("003.wav")));
    // Committed before the fields are cleared, because clearForNextEntry() reads the final balance
    // again and tells the listeners of the new operation.
    edit.commit();
    if (adding)
        clearForNextEntry();
    return true;
}

// Prepares the window for another entry. The dates and the direction stay, since entries are often
// typed in a row for the same day; the payee, categories, amount, note, mark and linked account
// are emptied. The type stays unless a linked account had emptied it, and then the first one is
// taken.
void OperationEditor::clearForNextEntry()
{
    m_payeeCombo->setEditText(QString());
    m_categoryCombo->setEditText(QString());
    m_subcategoryCombo->setEditText(QString());
    m_amountEdit->clear();
    m_noteEdit->clear();
    m_markCombo->setCurrentIndex(0);
    m_typedBeforeLink.reset(); // the next entry starts blank, not with what preceded the link
    m_linkedAccountCombo->setCurrentIndex(-1);
    // Called by hand because setCurrentIndex() does not report a user's choice. With the kept
    // fields reset just before, it unlocks the entry fields and restores nothing.
    linkedAccountChanged();
    m_draft.startNew();
    updateAttachmentControls();
    // The operation is stored, so the button now closes the window instead of cancelling
    // something. The next key press changes it back, see eventFilter().
    m_cancelButton->setText(QStringLiteral("Ce&rrar"));
    m_balanceLabel->setText(balanceText());
    emit operationAdded();
    typeChanged();
    // Comes after typeChanged(), since the number moves on only while the cheque field is shown.
    nextChequeNumber();
    updateSplitState();
    m_dateEdit->setFocus(Qt::OtherFocusReason);
}

void OperationEditor::nextChequeNumber()
{
    // A hidden field keeps its number for the next cheque, and an empty one stays empty: a user
    // who cleared it gets no number back.
    if (!m_chequeEdit->isVisibleTo(this) || m_chequeEdit->text().isEmpty())
        return;
    // The namespace has to be written out: inside the class the plain name would find this method
    // and not the function that works out the number.
    m_chequeEdit->setText(OperationEntry::nextChequeNumber(m_chequeEdit->text(), m_workspace.options.IdPrec));
}
