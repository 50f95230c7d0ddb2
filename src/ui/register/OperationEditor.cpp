// The operation editor: the window, its fields and the help it gives while
// typing, and what its OK button stores (the operation, the counterpart of a
// transfer in the other account's file, the split lines and the attached document).

#include "OperationEditor.h"
#include "ChildSignals.h"

#include "DatePicker.h"
#include "CategoryTree.h"
#include "Settings.h"
#include "EntryRules.h"
#include "DialogSound.h"
#include "ScheduleDates.h"
#include "FieldButtons.h"
#include "HelpViewer.h"
#include <QTextBrowser>
#include "Transfers.h"
#include "EntryCombos.h"
#include "RegisterNavigator.h"
#include "Workspace.h"
#include "PageFillers.h"
#include "UserPrompts.h"
#include "CalculatorPopup.h"
#include "Utils.h"
#include "AccountFile.h"
#include "AccountSession.h"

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

std::function<QString(QWidget *)> OperationEditor::ChooseAttachmentFile;
std::function<QString(QWidget *, const QString &)> OperationEditor::ChooseSaveFile;

namespace {

// ---- The small buttons' pictures ------------------------------------------------------------

enum class Glyph { Plus, Save, Remove, Clip };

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

bool reasonIsLeaving(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

// Sets an editable combo's text without emitting the user's edit signals.
void setEditText(QComboBox *combo, const QString &text)
{
    if (combo->isEditable()) {
        const int row = findComboItem(combo, text);
        if (row >= 0 && combo->itemText(row) == text)
            combo->setCurrentIndex(row);
        else
            combo->setEditText(text);
    } else {
        combo->setCurrentIndex(findComboItem(combo, text));
    }
}

} // namespace

// ---- The date and amount fields ------------------------------------------------------------------

EditDateField::EditDateField(QWidget *parent) : AlignedDateEdit(parent)
{
    setAlignmentMode(Qt::AlignRight);
    setContextMenuPolicy(Qt::NoContextMenu);
}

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

void EditDateField::keyPressEvent(QKeyEvent *e)
{
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (keypad && (e->key() == Qt::Key_Plus || e->key() == Qt::Key_Minus)) {
        if (!isReadOnly() && stepDays(e->key() == Qt::Key_Plus ? 1 : -1))
            emit changedByKey();
        e->accept();
        return;
    }
    const bool today = (e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_Period;
    AlignedDateEdit::keyPressEvent(e);
    if (today)
        emit changedByKey();
}

void EditDateField::focusOutEvent(QFocusEvent *e)
{
    const QString typed = text();
    AlignedDateEdit::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason)
        emit left(text() != typed, typed);
}

EditAmountField::EditAmountField(QWidget *parent) : AlignedEdit(parent)
{
    setAmountField(false);
    setMaxLength(15);
    setContextMenuPolicy(Qt::NoContextMenu);
}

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

OperationEditor::OperationEditor(AccountSession &session, const Workspace &workspace, RegisterNavigator &navigator,
                                 const EditorDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs), m_session(session), m_workspace(workspace), m_navigator(navigator)
{
    setObjectName(QStringLiteral("FormEdit"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() | Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(QStringLiteral("Añadir un registro"));
    buildControls();

    // formCreate: the linked accounts, the types of the checked direction and
    // what depends on the first of them.
    fillLinkedAccounts();
    refillTypes();
    comboTypeChange();
    comboTypeExit();
    updateAttachmentControls();
    qApp->installEventFilter(this);
}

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

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(7);
    grid->setColumnMinimumWidth(3, 14);
    outer->addLayout(grid);

    const auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    const int fieldWidth = fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 18;

    // Dates.
    EditDate = new EditDateField(this);
    EditDate->setObjectName(QStringLiteral("EditDate"));
    EditDate->setFixedWidth(fieldWidth);
    Speed_D = FieldButtons::makeButton(FieldButtons::calendarIcon(), QStringLiteral("Seleccionar la fecha"), this);
    Speed_D->setObjectName(QStringLiteral("Speed_D"));
    EditDateValue = new EditDateField(this);
    EditDateValue->setObjectName(QStringLiteral("EditDateValue"));
    EditDateValue->setFixedWidth(fieldWidth);
    Speed_DValue = FieldButtons::makeButton(FieldButtons::calendarIcon(), QStringLiteral("Seleccionar la fecha"), this);
    Speed_DValue->setObjectName(QStringLiteral("Speed_DValue"));
    grid->addWidget(label(QStringLiteral("&Fecha"), EditDate), 0, 0);
    auto *dateBox = new QHBoxLayout;
    dateBox->setSpacing(2);
    dateBox->addWidget(EditDate);
    dateBox->addWidget(Speed_D);
    dateBox->addStretch();
    grid->addLayout(dateBox, 0, 1);
    grid->addWidget(label(QStringLiteral("Fecha &valor"), EditDateValue), 0, 4);
    auto *valueBox = new QHBoxLayout;
    valueBox->setSpacing(2);
    valueBox->addWidget(EditDateValue);
    valueBox->addWidget(Speed_DValue);
    valueBox->addStretch();
    grid->addLayout(valueBox, 0, 5);

    // Amount and direction.
    EditMontantF = new EditAmountField(this);
    EditMontantF->setObjectName(QStringLiteral("EditMontantF"));
    EditMontantF->setFixedWidth(fieldWidth);
    SpeedB_Calc = FieldButtons::makeButton(FieldButtons::calculatorIcon(), QStringLiteral("Calcular un importe"), this);
    SpeedB_Calc->setObjectName(QStringLiteral("SpeedB_Calc"));
    grid->addWidget(label(QStringLiteral("&Importe"), EditMontantF), 1, 0);
    auto *amountBox = new QHBoxLayout;
    amountBox->setSpacing(2);
    amountBox->addWidget(EditMontantF);
    amountBox->addWidget(SpeedB_Calc);
    amountBox->addStretch();
    grid->addLayout(amountBox, 1, 1);
    chkIngreso = new QRadioButton(QStringLiteral("I&ngreso"), this);
    chkIngreso->setObjectName(QStringLiteral("chkIngreso"));
    chkGasto = new QRadioButton(QStringLiteral("&Gasto"), this);
    chkGasto->setObjectName(QStringLiteral("chkGasto"));
    chkGasto->setChecked(true);
    auto *direction = new QHBoxLayout;
    direction->setSpacing(16);
    direction->addWidget(chkIngreso);
    direction->addWidget(chkGasto);
    direction->addStretch();
    grid->addLayout(direction, 1, 4, 1, 2);

    // Type and cheque number.
    ComboType = new QComboBox(this);
    ComboType->setObjectName(QStringLiteral("ComboType"));
    ComboType->setMaxVisibleItems(12);
    ComboType->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboType->setMinimumContentsLength(18);
    SpeedB_Type = smallButton(glyphIcon(Glyph::Plus), QStringLiteral("Añadir un tipo nuevo"), this);
    SpeedB_Type->setObjectName(QStringLiteral("SpeedB_Type"));
    grid->addWidget(label(QStringLiteral("&Tipo"), ComboType), 2, 0);
    auto *typeBox = new QHBoxLayout;
    typeBox->setSpacing(2);
    typeBox->addWidget(ComboType, 1);
    typeBox->addWidget(SpeedB_Type);
    grid->addLayout(typeBox, 2, 1);
    EditCheck = new QLineEdit(this);
    EditCheck->setObjectName(QStringLiteral("EditCheck"));
    EditCheck->setMaxLength(18);
    EditCheck->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditCheck->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EditCheck));
    EditCheck->setContextMenuPolicy(Qt::NoContextMenu);
    EditCheck->setFixedWidth(fieldWidth + 24);
    LabelCheck = label(QStringLiteral("N° c&heque"), EditCheck);
    LabelCheck->setObjectName(QStringLiteral("LabelCheck"));
    for (QWidget *w : {static_cast<QWidget *>(EditCheck), static_cast<QWidget *>(LabelCheck)}) {
        QSizePolicy sp = w->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        w->setSizePolicy(sp);
    }
    grid->addWidget(LabelCheck, 2, 4);
    auto *chequeBox = new QHBoxLayout;
    chequeBox->addWidget(EditCheck);
    chequeBox->addStretch();
    grid->addLayout(chequeBox, 2, 5);

    // Payee.
    ComboTier = new QComboBox(this);
    ComboTier->setObjectName(QStringLiteral("ComboTier"));
    ComboTier->setEditable(true);
    ComboTier->setInsertPolicy(QComboBox::NoInsert);
    ComboTier->lineEdit()->setMaxLength(50);
    ComboTier->setMaxVisibleItems(20);
    ComboTier->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboTier->setMinimumContentsLength(20);
    ButtonMemoTier = smallButton(glyphIcon(Glyph::Save), QStringLiteral("Guardar los datos de este tercero (Ctrl+Alt+M)"),
                                 this);
    ButtonMemoTier->setObjectName(QStringLiteral("ButtonMemoTier"));
    ButtonMemoTier->setAccessibleName(QStringLiteral("Guardar los datos de este tercero"));
    grid->addWidget(label(QStringLiteral("T&erceros"), ComboTier), 3, 0);
    auto *payeeBox = new QHBoxLayout;
    payeeBox->setSpacing(2);
    payeeBox->addWidget(ComboTier, 1);
    payeeBox->addWidget(ButtonMemoTier);
    grid->addLayout(payeeBox, 3, 1, 1, 5);

    // Category, subcategory and split.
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
        c->setMinimumContentsLength(14);
    }
    ComboScat->lineEdit()->setPlaceholderText(QStringLiteral("Subcategoría"));
    grid->addWidget(label(QStringLiteral("&Categoría"), ComboCat), 4, 0);
    grid->addWidget(ComboCat, 4, 1);
    auto *subBox = new QHBoxLayout;
    subBox->setSpacing(4);
    subBox->addWidget(ComboScat, 1);
    ButtonSplit = new QPushButton(QStringLiteral("Desglosar"), this);
    ButtonSplit->setObjectName(QStringLiteral("ButtonVentiler"));
    ButtonSplit->setToolTip(QStringLiteral("Desglosar esta operación en varias categorías (Ctrl+Alt+V)"));
    ButtonSplit->setAccessibleName(QStringLiteral("Desglosar esta operación"));
    ButtonSplit->setFocusPolicy(Qt::NoFocus);
    ButtonDeventiler = new QPushButton(QStringLiteral("Deshacer"), this);
    ButtonDeventiler->setObjectName(QStringLiteral("ButtonDeventiler"));
    ButtonDeventiler->setToolTip(QStringLiteral("Deshacer el desglose"));
    ButtonDeventiler->setAccessibleName(QStringLiteral("Deshacer el desglose"));
    ButtonDeventiler->setFocusPolicy(Qt::NoFocus);
    subBox->addWidget(ButtonSplit);
    subBox->addWidget(ButtonDeventiler);
    grid->addLayout(subBox, 4, 4, 1, 2);

    // Note.
    EditNote = new QLineEdit(this);
    EditNote->setObjectName(QStringLiteral("EditNote"));
    EditNote->setMaxLength(100);
    grid->addWidget(label(QStringLiteral("N&ota"), EditNote), 5, 0);
    grid->addWidget(EditNote, 5, 1, 1, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(5, 1);

    // Transfer and mark.
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(12);
    auto *transfer = new QGroupBox(QStringLiteral("Traspaso entre cuentas"), this);
    auto *tl = new QHBoxLayout(transfer);
    tl->setSpacing(4);
    ComboLinkedAccount = new QComboBox(transfer);
    ComboLinkedAccount->setObjectName(QStringLiteral("ComboLiaison"));
    ComboLinkedAccount->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboLinkedAccount->setMinimumContentsLength(18);
    btnSupRel = smallButton(glyphIcon(Glyph::Remove), QStringLiteral("Suprimir esta relación"), transfer);
    btnSupRel->setObjectName(QStringLiteral("btnSupRel"));
    auto *cuenta = new QLabel(QStringLiteral("C&uenta"), transfer);
    cuenta->setBuddy(ComboLinkedAccount);
    tl->addWidget(cuenta);
    tl->addWidget(ComboLinkedAccount, 1);
    tl->addWidget(btnSupRel);
    bottom->addWidget(transfer, 3);
    auto *markBox = new QGroupBox(QStringLiteral("Punteo"), this);
    auto *ml = new QHBoxLayout(markBox);
    ComboMarquage = new QComboBox(markBox);
    ComboMarquage->setObjectName(QStringLiteral("ComboMarquage"));
    ComboMarquage->addItems(markItems());
    auto *marcar = new QLabel(QStringLiteral("&Marcar"), markBox);
    marcar->setBuddy(ComboMarquage);
    ml->addWidget(marcar);
    ml->addWidget(ComboMarquage, 1);
    bottom->addWidget(markBox, 2);
    outer->addLayout(bottom);

    // Attachment and balance.
    auto *info = new QHBoxLayout;
    info->setSpacing(6);
    btnAdjuntar = new QPushButton(glyphIcon(Glyph::Clip), QStringLiteral("Adjuntar un documento"), this);
    btnAdjuntar->setObjectName(QStringLiteral("btnAdjuntar"));
    btnAdjuntar->setFocusPolicy(Qt::NoFocus);
    btnClip = new QToolButton(this);
    btnClip->setObjectName(QStringLiteral("btnClip"));
    btnClip->setIcon(glyphIcon(Glyph::Clip));
    btnClip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnClip->setToolTip(QStringLiteral("Documento adjunto"));
    btnClip->setFocusPolicy(Qt::NoFocus);
    btnClip->setAutoRaise(true);
    mnuClip = new QMenu(btnClip);
    mnuClip->setObjectName(QStringLiteral("mnuClip"));
    mnuOpenAtt = mnuClip->addAction(QStringLiteral("Abrir"));
    mnuOpenAtt->setObjectName(QStringLiteral("mnuOpenAtt"));
    mnuSaveAtt = mnuClip->addAction(QStringLiteral("Guardar como..."));
    mnuSaveAtt->setObjectName(QStringLiteral("mnuSaveAtt"));
    mnuDeleteAtt = mnuClip->addAction(QStringLiteral("Eliminar"));
    mnuDeleteAtt->setObjectName(QStringLiteral("mnuDeleteAtt"));
    info->addWidget(btnAdjuntar);
    info->addWidget(btnClip);
    info->addStretch();
    auto *saldo = new QLabel(QStringLiteral("Saldo :"), this);
    LabelBalance = new QLabel(this);
    LabelBalance->setObjectName(QStringLiteral("LabelSolde"));
    QFont bold = LabelBalance->font();
    bold.setBold(true);
    LabelBalance->setFont(bold);
    info->addWidget(saldo);
    info->addWidget(LabelBalance);
    outer->addLayout(info);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    ButtonValider = new QPushButton(QStringLiteral("&Aceptar"), this);
    ButtonValider->setObjectName(QStringLiteral("ButtonValider"));
    ButtonValider->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("&Cancelar"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    CustomButtonHelp = new QPushButton(QStringLiteral("A&yuda"), this);
    CustomButtonHelp->setObjectName(QStringLiteral("CustomButtonHelp"));
    const int buttonWidth = qMax(96, fontMetrics().horizontalAdvance(QStringLiteral("Cancelar")) + 36);
    for (QPushButton *b : {ButtonValider, ButtonCancel, CustomButtonHelp}) {
        b->setMinimumWidth(buttonWidth);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    // The tab order of the fields; the small buttons take no focus.
    QWidget *order[] = {EditDate, EditDateValue, EditMontantF, chkIngreso, chkGasto, ComboType, EditCheck,
                        ComboTier, ComboCat, ComboScat, EditNote, ComboLinkedAccount, ComboMarquage, ButtonValider,
                        ButtonCancel, CustomButtonHelp};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    installComboCapitalize(ComboTier);
    installComboCapitalize(ComboCat);
    installComboCapitalize(ComboScat);

    // What later parts bring: offered only once they are there.
    ButtonSplit->setVisible(bool(m_dialogs.split));
    ButtonMemoTier->setVisible(bool(m_dialogs.payee));
    SpeedB_Type->setVisible(true);

    // Wiring.
    connect(EditDate, &EditDateField::changedByKey, this, [this] { updateValueDate(); });
    connect(EditDate, &EditDateField::left, this, [this](bool changed) { dateLeft(changed); });
    connect(Speed_D, &QToolButton::clicked, this, [this] { speedB_D1Click(); });
    connect(Speed_DValue, &QToolButton::clicked, this, [this] { speed_DValueClick(); });
    connect(SpeedB_Calc, &QToolButton::clicked, this, [this] { speedB_Calc1Click(); });
    connect(chkIngreso, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chkIngresoClick();
    });
    connect(chkGasto, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chkIngresoClick();
    });
    connect(ComboType, &QComboBox::currentTextChanged, this, [this] { comboTypeChange(); });
    connect(ComboType, &QComboBox::activated, this, [this] { comboTypeExit(); });
    connect(SpeedB_Type, &QToolButton::clicked, this, [this] { speedB_TypeClick(); });
    connect(ComboTier, &QComboBox::editTextChanged, this, [this] { comboTierChange(); });
    connect(ButtonMemoTier, &QToolButton::clicked, this, [this] { memorizePayee(); });
    connect(ComboCat, &QComboBox::activated, this, [this] { comboCatClick(); });
    connect(ButtonSplit, &QPushButton::clicked, this, [this] { editSplits(); });
    connect(ButtonDeventiler, &QPushButton::clicked, this, [this] { buttonDeventilerClick(); });
    connect(EditNote, &QLineEdit::textEdited, this, [this] {
        // A lower-case letter typed at the very start becomes a capital.
        const QString t = EditNote->text();
        if (EditNote->cursorPosition() == 1 && !t.isEmpty() && t[0] >= u'a' && t[0] <= u'z') {
            QString up = t;
            up[0] = QChar(t[0].unicode() - 32);
            EditNote->setText(up);
            EditNote->setCursorPosition(1);
        }
    });
    connect(ComboLinkedAccount, &QComboBox::activated, this, [this] { linkedAccountClicked(); });
    connect(btnSupRel, &QToolButton::clicked, this, [this] { removeLink(); });
    connect(ComboMarquage, &QComboBox::activated, this, [this] { comboMarquageClick(); });
    connect(ButtonValider, &QPushButton::clicked, this, [this] { buttonValiderClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { buttonCancelClick(); });
    connect(CustomButtonHelp, &QPushButton::clicked, this, [this] { buttonHelpClick(); });
    connect(btnAdjuntar, &QPushButton::clicked, this, [this] { btnAdjuntarClick(); });
    connect(btnClip, &QToolButton::clicked, this, [this] { btnClipClick(); });
    connect(mnuOpenAtt, &QAction::triggered, this, [this] { mnuOpenAttClick(); });
    connect(mnuSaveAtt, &QAction::triggered, this, [this] { mnuSaveAttClick(); });
    connect(mnuDeleteAtt, &QAction::triggered, this, [this] { mnuDeleteAttClick(); });
}

QString OperationEditor::dataFolder() const
{
    if (!m_workspace.dataFolder.isEmpty())
        return m_workspace.dataFolder;
    return QFileInfo(m_session.fileName()).absolutePath();
}

QString OperationEditor::attachmentsFolder() const
{
    if (!m_workspace.attachmentsFolder.isEmpty())
        return m_workspace.attachmentsFolder;
    return QDir(dataFolder()).filePath(QStringLiteral("Adjuntos"));
}

QString OperationEditor::mainBalanceText() const { return currentBalancePanel().LabelBalance; }

QStringList OperationEditor::linkedAccountNames() const
{
    QStringList names;
    const AccountListModel *accounts = pageHooks().Accounts;
    if (!accounts)
        return names;
    const QString self = OpenAccountName(m_session.fileName());
    for (const AccountRecord &r : accounts->records()) {
        const QString name = r.Name;
        if (name.compare(self, Qt::CaseInsensitive) == 0)
            continue;
        const QString file = linkedAccountFile(dataFolder(), name);
        if (!file.isEmpty() && QFileInfo(file).isFile() && !names.contains(name))
            names.append(name);
    }
    return names;
}

void OperationEditor::fillLinkedAccounts()
{
    const QSignalBlocker block(ComboLinkedAccount);
    SetSortedItems(ComboLinkedAccount, linkedAccountNames());
    ComboLinkedAccount->insertItem(0, QString());
    ComboLinkedAccount->setCurrentIndex(-1);
}

void OperationEditor::refillTypes(const QString &select)
{
    const QString keep = select;
    {
        const QSignalBlocker block(ComboType);
        SetSortedItems(ComboType, fillTypeNames(m_session.account(), IsIncome() ? 1 : 0));
        const int row = keep.isEmpty() ? -1 : findComboItem(ComboType, keep);
        ComboType->setCurrentIndex(row >= 0 ? row : (ComboType->count() > 0 ? 0 : -1));
    }
    comboTypeChange();
}

// ---- Showing and closing -----------------------------------------------------------------------------------

void OperationEditor::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    emit shownChanged(true);
    {
        const QString cat = ComboCat->currentText();
        const QSignalBlocker block(ComboCat);
        SetSortedItems(ComboCat, fillCategoryNames());
        setEditText(ComboCat, cat);
    }
    updateSplitState();
    {
        const QString payee = ComboTier->currentText();
        const QSignalBlocker block(ComboTier);
        SetSortedItems(ComboTier, fillPayeeNames(m_session.account()));
        setEditText(ComboTier, payee);
    }
    comboTierChange();
    EditDate->setFocus(Qt::OtherFocusReason);
    playDialogSound();
}

void OperationEditor::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    qApp->removeEventFilter(this);
    emit shownChanged(false);
    SplitLines.clear();
    EditedOperation = nullptr;
}

void OperationEditor::closeEvent(QCloseEvent *e)
{
    QDialog::closeEvent(e);
    if (e->isAccepted())
        finish();
}

void OperationEditor::done(int result)
{
    m_closing = true;
    QDialog::done(result);
    finish();
}

void OperationEditor::buttonCancelClick() { reject(); }

void OperationEditor::buttonHelpClick() { ShowHelp(EditMode == 0 ? HelpContext::OperationAdd : HelpContext::OperationChange); }

// ---- Keys and wheel ------------------------------------------------------------------------------------------

bool OperationEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType() || m_finished)
        return false;
    auto *w = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (w->window() != this)
            return false;
        auto *e = static_cast<QKeyEvent *>(event);
        ButtonCancel->setText(QStringLiteral("&Cancelar"));
        const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        if (mods == (Qt::ControlModifier | Qt::AltModifier) && e->key() == Qt::Key_M) {
            if (m_dialogs.payee)
                memorizePayee();
            return true;
        }
        if (mods == (Qt::ControlModifier | Qt::AltModifier) && e->key() == Qt::Key_V) {
            if (m_dialogs.split && ButtonSplit->isEnabled())
                editSplits();
            return true;
        }
        if (e->key() == Qt::Key_F1 && mods == Qt::NoModifier) {
            buttonHelpClick();
            return true;
        }
        return false;
    }
    case QEvent::Wheel: {
        if (w->window() != this)
            return false;
        QWidget *focus = focusWidget();
        auto *field = focus == EditDate ? EditDate : (focus == EditDateValue ? EditDateValue : nullptr);
        if (!field)
            return false;
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        if (delta != 0 && field->stepDays(delta > 0 ? 1 : -1) && field == EditDate)
            updateValueDate();
        event->accept();
        return true;
    }
    case QEvent::FocusIn:
        if (watched == ComboScat)
            comboScatEnter();
        else if (watched == ComboCat)
            m_categoryOnEnter = ComboCat->currentText();
        return false;
    case QEvent::FocusOut: {
        // Closing the window is no leaving of its fields: nothing typed is added to the lists then.
        if (m_closing || !isVisible() || !reasonIsLeaving(static_cast<QFocusEvent *>(event)->reason()))
            return false;
        if (watched == ComboType)
            comboTypeExit();
        else if (watched == ComboTier)
            comboTierExit();
        else if (watched == ComboCat)
            comboCatExit();
        else if (watched == ComboScat)
            comboScatExit();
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
    if (changed || EditDateValue->text().isEmpty() || EditDate->text() != m_lastValueDateBase)
        updateValueDate();
}

void OperationEditor::updateValueDate()
{
    const QString date = EditDate->text();
    QString value = computeValueDate(ComboType->currentText(), date, m_session.account().Types);
    if (value.isEmpty() && Dates::parse(date)) {
        // A type without a rule: the value date goes with the date unless it was set apart from it.
        const QString current = EditDateValue->text();
        if (current.isEmpty() || current == m_lastValueDateBase)
            value = date;
    }
    if (!value.isEmpty() && value != EditDateValue->text())
        EditDateValue->setText(value);
    m_lastValueDateBase = date;
}

void OperationEditor::pickDate(EditDateField *field)
{
    if (!field->isEnabled())
        return;
    DatePicker form(this);
    form.setDateText(normalizeDateEntry(field->text()).text);
    FieldButtons::moveOnScreen(&form, mapToGlobal(QPoint(78, field == EditDate ? 61 : 85)));
    if (form.exec() != QDialog::Accepted)
        return;
    const QString text = form.getDateText();
    if (text.isEmpty())
        return;
    field->setText(text);
    if (field == EditDate)
        updateValueDate();
}

void OperationEditor::speedB_D1Click() { pickDate(EditDate); }

void OperationEditor::speed_DValueClick() { pickDate(EditDateValue); }

void OperationEditor::speedB_Calc1Click()
{
    if (!EditMontantF->isEnabled())
        return;
    CalculatorPopup form(this);
    form.setAllowNegative(false);
    FieldButtons::moveOnScreen(&form, mapToGlobal(QPoint(78, 109)));
    if (form.exec() != QDialog::Accepted)
        return;
    const QString text = form.AmountText();
    if (!text.isEmpty())
        EditMontantF->setText(text);
}

bool OperationEditor::IsIncome() const { return chkIngreso->isChecked(); }

void OperationEditor::SetDirection(bool income)
{
    QRadioButton *b = income ? chkIngreso : chkGasto;
    if (b->isChecked())
        return;
    b->setChecked(true); // its toggled signal refills the types
}

void OperationEditor::chkIngresoClick() { refillTypes(); }

void OperationEditor::comboTypeChange()
{
    const bool cheque = isChequeType(ComboType->currentText());
    LabelCheck->setVisible(cheque);
    EditCheck->setVisible(cheque);
}

void OperationEditor::comboTypeExit()
{
    const QString type = ComboType->currentText();
    if (type.isEmpty()) {
        LastType.clear();
        return;
    }
    if (type != LastType) {
        LastType = type;
        updateValueDate();
    }
}

void OperationEditor::rememberType()
{
    comboTypeChange();
    LastType = ComboType->currentText();
}

void OperationEditor::selectTypeText(const QString &type)
{
    QString shown = type;
    if (isChequeType(type)) {
        shown = removeDigits(type);
        EditCheck->setText(extractDigits(type));
    }
    int row = findComboItem(ComboType, shown);
    if (row < 0 && !type.trimmed().isEmpty()) {
        // A type the list does not hold (another direction's, or gone): kept as it is.
        ComboType->addItem(shown);
        row = ComboType->count() - 1;
    }
    ComboType->setCurrentIndex(row);
    rememberType();
}

void OperationEditor::speedB_TypeClick()
{
    emit addTypeRequested();
}

// ---- Payee, categories, split ----------------------------------------------------------------------------------

void OperationEditor::comboTierChange()
{
    ButtonMemoTier->setEnabled(!ComboTier->currentText().isEmpty());
}

void OperationEditor::comboTierExit()
{
    EntryCombos(m_workspace, &m_session).payeeLeft(ComboTier, ComboCat, ComboScat, EditNote, EditMontantF, ComboType);
}

void OperationEditor::comboCatClick()
{
    // An editable list also reports its text as chosen when the field is left
    // with a text that matches an item: only another category empties the subcategory.
    const QString cat = ComboCat->currentText();
    if (cat.compare(m_categoryOnEnter, Qt::CaseInsensitive) != 0)
        ComboScat->setEditText(QString());
    m_categoryOnEnter = cat;
}

void OperationEditor::comboCatExit() { EntryCombos(m_workspace, &m_session).categoryLeft(ComboCat, ComboScat); }

void OperationEditor::comboScatEnter() { EntryCombos(m_workspace, &m_session).fillSubCategories(ComboCat, ComboScat); }

void OperationEditor::comboScatExit() { EntryCombos(m_workspace, &m_session).subCategoryLeft(ComboCat, ComboScat); }

bool OperationEditor::linkChosen() const { return !ComboLinkedAccount->currentText().isEmpty(); }

void OperationEditor::updateSplitState()
{
    if (ComboCat->currentText() == kSplitCategory) {
        ComboScat->setEditText(QString());
        ComboCat->setEnabled(false);
        ComboScat->setEnabled(false);
        ButtonDeventiler->setEnabled(true);
    } else {
        ButtonDeventiler->setEnabled(false);
        const bool free = !linkChosen();
        ComboCat->setEnabled(free);
        ComboScat->setEnabled(free);
    }
    // Without the split window only an existing split can be undone.
    ButtonDeventiler->setVisible(m_dialogs.split || ButtonDeventiler->isEnabled());
}

void OperationEditor::enableEntryFields()
{
    for (QWidget *w : {static_cast<QWidget *>(ComboType), static_cast<QWidget *>(ComboTier),
                       static_cast<QWidget *>(ComboCat), static_cast<QWidget *>(ComboScat),
                       static_cast<QWidget *>(ButtonSplit)})
        w->setEnabled(true);
    if (ComboType->currentIndex() < 0 && ComboType->count() > 0)
        ComboType->setCurrentIndex(0);
    comboTierChange();
}

void OperationEditor::editSplits()
{
    if (!m_dialogs.split)
        return;
    const QString text = EditMontantF->text();
    if (text.trimmed().isEmpty()) {
        ShowMessageKind(QStringLiteral("Debe introducir un importe antes."), mtError, mbOK);
        return;
    }
    const auto amount = enteredAmount(text);
    if (!amount || *amount <= Money()) {
        ShowMessageKind(QStringLiteral("Debe introducir un importe superior a 0."), mtError, mbOK);
        return;
    }
    QList<SplitLine> lines = SplitLines;
    if (!m_dialogs.split(this, lines, *amount))
        return;
    SplitLines = lines;
    ComboCat->setEditText(kSplitCategory);
    ComboScat->setEditText(QString());
    updateSplitState();
}

void OperationEditor::buttonDeventilerClick()
{
    ComboCat->setEditText(QString());
    updateSplitState();
}

void OperationEditor::memorizePayee()
{
    if (!m_dialogs.payee)
        return;
    const QString name = ComboTier->currentText();
    if (name.trimmed().isEmpty())
        return;
    const int i = indexOfPayee(m_session.account().Payees, name);
    if (i < 0)
        return;
    Payee *payee = m_session.account().Payees.at(i);
    Payee edited = *payee;
    PayeeMemo memo;
    memo.Memorize = true;
    memo.Category = ComboCat->currentText() == kSplitCategory ? QString() : ComboCat->currentText();
    memo.Subcategory = ComboScat->currentText();
    memo.Amount = EditMontantF->text().trimmed().isEmpty() ? QString() : EditMontantF->text();
    memo.Note = EditNote->text();
    if (!m_dialogs.payee(this, edited, memo) || edited.Name.trimmed().isEmpty())
        return;
    payee->Tel = edited.Tel;
    payee->Comment = edited.Comment;
    payee->Dir = edited.Dir;
    payee->Pob = edited.Pob;
    payee->Banco = edited.Banco;
    payee->CodBanco = edited.CodBanco;
    payee->Oficina = edited.Oficina;
    payee->DC = edited.DC;
    payee->Cuenta = edited.Cuenta;
    if (memo.Memorize) {
        payee->Amount = memo.Amount;
        if (memo.Category != kSplitCategory)
            payee->Category = memo.Category;
        payee->Subcategory = memo.Subcategory;
        payee->Note = memo.Note;
        payee->AutoComplete = true;
    } else {
        payee->Category.clear();
        payee->Subcategory.clear();
        payee->Amount.clear();
        payee->Note.clear();
        payee->AutoComplete = false;
    }
    refreshPayeesGrid(m_session.account());
}

// ---- Linked account and mark ----------------------------------------------------------------------------------

void OperationEditor::linkedAccountClicked()
{
    const QString name = ComboLinkedAccount->currentText();
    if (!name.isEmpty()) {
        const QString file = linkedAccountFile(dataFolder(), name);
        if (file.isEmpty() || !QFileInfo(file).isFile() || !canModifyAccountFile(file, m_session.lastPassword()))
            ComboLinkedAccount->setCurrentIndex(-1);
    }
    linkedAccountChanged();
}

void OperationEditor::linkedAccountChanged()
{
    const QString name = ComboLinkedAccount->currentText();
    const bool linked = !name.isEmpty();
    if (linked) {
        // What was typed before the account was chosen is kept, and comes back
        // when the link is taken away again.
        if (!m_typedBeforeLink)
            m_typedBeforeLink = TypedFields{ComboType->currentIndex(), ComboTier->currentText(),
                                            ComboCat->currentText(), ComboScat->currentText()};
        ComboType->setCurrentIndex(-1);
        ComboTier->setEditText(name);
        ComboCat->setEditText(QString());
        ComboScat->setEditText(QString());
    } else if (m_typedBeforeLink) {
        const TypedFields typed = *m_typedBeforeLink;
        m_typedBeforeLink.reset();
        ComboType->setCurrentIndex(typed.type >= 0 ? typed.type : (ComboType->count() > 0 ? 0 : -1));
        ComboTier->setEditText(typed.payee);
        ComboCat->setEditText(typed.category);
        ComboScat->setEditText(typed.subcategory);
    } else if (ComboType->currentIndex() < 0 && ComboType->count() > 0) {
        ComboType->setCurrentIndex(0);
    }
    for (QWidget *w : {static_cast<QWidget *>(ComboType), static_cast<QWidget *>(ComboTier),
                       static_cast<QWidget *>(ComboCat), static_cast<QWidget *>(ComboScat),
                       static_cast<QWidget *>(ButtonSplit)})
        w->setEnabled(!linked);
    comboTierChange();
}

void OperationEditor::presetDates(const QString &date, const QString &valueDate)
{
    EditDate->setText(date);
    EditDateValue->setText(valueDate);
    m_lastValueDateBase = date;
}

void OperationEditor::selectLinkedAccount(const QString &name)
{
    int row = findComboItem(ComboLinkedAccount, name);
    if (row <= 0 && !name.isEmpty()) {
        AddSortedItem(ComboLinkedAccount, name);
        row = findComboItem(ComboLinkedAccount, name);
    }
    ComboLinkedAccount->setCurrentIndex(name.isEmpty() ? -1 : row);
}

void OperationEditor::removeLink()
{
    const QString name = ComboLinkedAccount->currentText();
    if (name.isEmpty())
        return;
    if (!Ui()->askYesNo(QStringLiteral("Suprimir relación"),
                        QStringLiteral("¿Eliminar la relación con la cuenta %1?").arg(name), QString()))
        return;
    ComboLinkedAccount->setCurrentIndex(-1);
    btnSupRel->setEnabled(false);
}

void OperationEditor::comboMarquageClick()
{
    if (ComboMarquage->currentIndex() != 2)
        return;
    if (!Ui()->askYesNo(QStringLiteral("Conciliación"),
                        QStringLiteral("La conciliación (C) se realiza normalmente de forma automática"),
                        QStringLiteral("¿Seguro que desea continuar?")))
        ComboMarquage->setCurrentIndex(0);
}

// ---- Attachment ----------------------------------------------------------------------------------------------

void OperationEditor::updateAttachmentControls()
{
    const bool shown = Attachment.Shown();
    btnClip->setVisible(shown);
    btnAdjuntar->setVisible(!shown);
    mnuSaveAtt->setEnabled(!Attachment.hasPending() && !Attachment.Stored.isEmpty());
    if (Attachment.hasPending())
        showAttachmentName(QFileInfo(Attachment.PendingSource).fileName());
    else if (shown)
        showAttachmentName(attachmentOwnName(Attachment.Stored));
}

void OperationEditor::showAttachmentName(const QString &fileName)
{
    btnClip->setText(attachmentClipCaption(fileName));
    btnClip->setToolTip(QStringLiteral("Documento adjunto: ") + fileName);
}

void OperationEditor::btnAdjuntarClick()
{
    QString file;
    if (ChooseAttachmentFile)
        file = ChooseAttachmentFile(this);
    else
        file = QFileDialog::getOpenFileName(this, QStringLiteral("Adjuntar un documento"), QString(),
                                            QStringLiteral("Todos los tipos (*)"));
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    Attachment.Choose(file, QDateTime::currentDateTime());
    updateAttachmentControls();
}

void OperationEditor::btnClipClick()
{
    mnuClip->popup(btnClip->mapToGlobal(QPoint(0, btnClip->height())));
}

void OperationEditor::mnuOpenAttClick()
{
    btnClip->setEnabled(false);
    const QString stored = attachmentPath(attachmentsFolder(), Attachment.Stored);
    if (!Attachment.hasPending() && stored.isEmpty() && !Attachment.Stored.isEmpty())
        ShowMessageKind(badFileNameMessage(Attachment.Stored), mtError, mbOK);
    else if (!Attachment.hasPending() && QFileInfo(stored).isFile())
        openDocument(stored, attachmentsFolder());
    else if (Attachment.hasPending() && QFileInfo(Attachment.PendingSource).isFile())
        openDocument(Attachment.PendingSource, QFileInfo(Attachment.PendingSource).absolutePath());
    btnClip->setEnabled(true);
}

void OperationEditor::mnuSaveAttClick()
{
    const QString stored = attachmentPath(attachmentsFolder(), Attachment.Stored);
    if (stored.isEmpty() || !QFileInfo(stored).isFile())
        return;
    const QString proposed = attachmentOwnName(Attachment.Stored);
    QString target;
    if (ChooseSaveFile)
        target = ChooseSaveFile(this, proposed);
    else
        target = QFileDialog::getSaveFileName(this, QStringLiteral("Guardar como..."), proposed,
                                              QStringLiteral("Todos los tipos (*)"));
    if (target.isEmpty())
        return;
    QString error;
    if (!copyFileStream(stored, target, &error))
        Ui()->showError(QStringLiteral("No se ha podido copiar el archivo adjunto ") + proposed, error);
}

void OperationEditor::mnuDeleteAttClick()
{
    Attachment.Remove();
    updateAttachmentControls();
}

void OperationEditor::storeAttachment()
{
    if (!EditedOperation)
        return;
    const AttachmentResult r = OperationEntry::storeAttachment(Attachment, attachmentsFolder(), *EditedOperation);
    if (r.copyFailed)
        Ui()->showError(QStringLiteral("No se ha podido copiar el archivo adjunto ") + r.failedName, r.error);
    updateAttachmentControls();
}

// ---- OK ----------------------------------------------------------------------------------------------------------

void OperationEditor::buttonValiderClick()
{
    // A date or an amount typed that cannot be read is said first, and stays
    // as typed with the focus, to be mended (leaving the field would empty a
    // date and the save would then ask for one).
    for (QLineEdit *date : {static_cast<QLineEdit *>(EditDate), static_cast<QLineEdit *>(EditDateValue)}) {
        if (!normalizeDateEntry(date->text()).ok) {
            normalizeDateEditText(date);
            return;
        }
    }
    if (!readAmountEntry(EditMontantF->text(), false).ok()) {
        EditMontantF->commitAmountText();
        return;
    }
    // The field being typed in is left first, as a click on the button would.
    if (QWidget *f = focusWidget())
        f->clearFocus();

    const Money amount = amountFieldValue(EditMontantF->text());
    if (amount.isZero()
        && !Ui()->askYesNo(QStringLiteral("Advertencia"), QStringLiteral("Importe vacío"),
                           QStringLiteral("El importe está a cero o es erróneo ¿desea continuar?"))) {
        EditMontantF->setFocus(Qt::OtherFocusReason);
        return;
    }
    const bool saved = EditMode == 0 ? saveNewOperation() : saveModifiedOperation();
    if (saved)
        enableEntryFields();
    if (EditMode == 1) {
        // A refused saving keeps the window and what was typed.
        if (saved)
            accept();
        return;
    }
    if (!saved)
        return;
    EditDate->setFocus(Qt::OtherFocusReason);
}

bool OperationEditor::checkSplitTotal(QString &category, const QString &linkedAccount, Money amount)
{
    if (category != kSplitCategory)
        return false;
    const SplitCheckResult r = checkSplitLines(SplitLines, amount, !linkedAccount.isEmpty());
    if (r.result == SplitCheck::Passed)
        return true;
    if (!r.message.isEmpty())
        ShowMessageKind(r.message, r.kind, mbOK);
    category.clear();
    return false;
}

bool OperationEditor::confirmTransferCurrency(const QString &linkedName)
{
    if (linkedName.isEmpty())
        return true;
    const QString file = linkedAccountFile(dataFolder(), linkedName);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return true;
    const QString question =
        transferCurrencyQuestion(m_session.account().User.CurrencyString.text(), accountFileCurrency(file));
    return question.isEmpty() || ShowMessageKind(question, mtConfirmation, mbYes | mbNo) == mrYes;
}

bool OperationEditor::saveNewOperation()
{
    // 1. The dates.
    // A date that is typed but is no date (31/02/2026) has been said and has
    // the focus: it stays as typed, to be mended.
    const bool dateTyped = !EditDate->text().trimmed().isEmpty();
    const QString date = normalizeDateEditText(EditDate);
    if (dateTyped && date.isEmpty())
        return false;
    EditDate->setText(date);
    const bool valueDateTyped = !EditDateValue->text().trimmed().isEmpty();
    QString valueDate = normalizeDateEditText(EditDateValue);
    if (valueDateTyped && valueDate.isEmpty())
        return false;
    if (date.isEmpty()) {
        ShowMessageKind(QStringLiteral("El formato de fecha --/--/---- es necesario"), mtWarning, mbOK);
        EditDate->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (valueDate.isEmpty())
        valueDate = date;
    EditDateValue->setText(valueDate);

    // 2. Type and amount.
    const bool linkedEntry = !ComboType->isEnabled();
    const QString type = buildTypeText(ComboType->currentText(), linkedEntry, EditCheck->isVisibleTo(this),
                                       EditCheck->text(), m_workspace.options.IdPrec);
    const auto amountText = storedAmountText(EditMontantF->text());
    if (!amountText) {
        ShowMessageKind(QStringLiteral("Introducción numérica incorrecta para el importe"), mtWarning, mbOK);
        EditMontantF->clear();
        EditMontantF->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const Money amount = amountFieldValue(*amountText);

    // 3. The split lines.
    QString category = ComboCat->currentText();
    const QString linkedName = ComboLinkedAccount->currentText();
    if (!confirmTransferCurrency(linkedName))
        return false;
    const bool splitOk = checkSplitTotal(category, linkedName, amount);

    // 4. The counterpart in the other account: the link is kept only when it was written.
    QString liaison, idLien;
    if (!linkedName.isEmpty()) {
        const QString file = linkedAccountFile(dataFolder(), linkedName);
        if (!file.isEmpty() && QFileInfo(file).isFile()) {
            const QString id = newGuidString();
            const LinkStatus status =
                addLinkedOperation(m_session.fileName(), file, id, date, true, IsIncome() ? lkExpense : lkIncome, *amountText,
                                   replaceReservedChars(EditNote->text()), replaceReservedChars(ComboScat->currentText()),
                                   replaceReservedChars(category), valueDate);
            if (status == LinkStatus::Done) {
                liaison = linkedName;
                idLien = id;
            } else if (status == LinkStatus::Unreadable) {
                ShowMessageKind(QStringLiteral("No se ha podido añadir el registro en la cuenta vinculada"), mtError,
                                mbOK);
            }
        }
    }

    // 5. The operation.
    auto op = std::make_unique<Operation>();
    op->Date = date;
    op->DateValue = valueDate;
    op->Type = replaceReservedChars(type);
    op->Payee = replaceReservedChars(ComboTier->currentText());
    (IsIncome() ? op->Credit : op->Debit) = *amountText;
    if (splitOk)
        op->Splits = SplitLines;
    op->Category = replaceReservedChars(category);
    op->Subcategory = replaceReservedChars(ComboScat->currentText());
    op->Notes = replaceReservedChars(EditNote->text());
    op->Mark = markCode(ComboMarquage->currentIndex());
    op->MarkDate = op->Mark.isEmpty() ? QString() : m_navigator.pointingDate();
    op->LinkedAccount = liaison;
    op->LinkId = idLien;
    EditedOperation = m_session.account().appendOperation(std::move(op));

    // 6. The attached document.
    storeAttachment();
    m_session.setModified();

    // 7. The register.
    emit soundRequested(QDir(m_workspace.exeFolder).filePath(QStringLiteral("003.wav")));
    m_navigator.refreshRegister(true);
    m_navigator.selectOperation(EditedOperation);
    m_navigator.registerRowClicked();

    // 8. Ready for the next entry: date, value date, direction and type stay.
    ComboTier->setEditText(QString());
    ComboCat->setEditText(QString());
    ComboScat->setEditText(QString());
    EditMontantF->clear();
    EditNote->clear();
    ComboMarquage->setCurrentIndex(0);
    m_typedBeforeLink.reset(); // the next entry starts blank, not with what preceded the link
    ComboLinkedAccount->setCurrentIndex(-1);
    linkedAccountChanged();
    Attachment.Reset();
    updateAttachmentControls();
    ButtonCancel->setText(QStringLiteral("C&errar"));
    LabelBalance->setText(mainBalanceText());
    emit operationAdded();
    comboTypeChange();
    nextChequeNumber();
    SplitLines.clear();
    updateSplitState();
    EditDate->setFocus(Qt::OtherFocusReason);
    return true;
}

bool OperationEditor::saveModifiedOperation()
{
    if (!EditedOperation)
        return false;
    Operation *op = EditedOperation;
    // 1. The dates.
    // A date that is typed but is no date (31/02/2026) has been said and has
    // the focus: it stays as typed, to be mended.
    const bool dateTyped = !EditDate->text().trimmed().isEmpty();
    const QString date = normalizeDateEditText(EditDate);
    if (dateTyped && date.isEmpty())
        return false;
    EditDate->setText(date);
    const bool valueDateTyped = !EditDateValue->text().trimmed().isEmpty();
    QString valueDate = normalizeDateEditText(EditDateValue);
    if (valueDateTyped && valueDate.isEmpty())
        return false;
    if (date.isEmpty()) {
        ShowMessageKind(QStringLiteral("El formato de fecha --/--/---- es necesario"), mtWarning, mbOK);
        EditDate->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (valueDate.isEmpty())
        valueDate = date;
    EditDateValue->setText(valueDate);

    // 2. Type and amount.
    const bool linkedEntry = !ComboType->isEnabled();
    const QString type = buildTypeText(ComboType->currentText(), linkedEntry, EditCheck->isVisibleTo(this),
                                       EditCheck->text(), m_workspace.options.IdPrec);
    const auto amountText = storedAmountText(EditMontantF->text());
    if (!amountText) {
        ShowMessageKind(QStringLiteral("¡Introducción numérica incorrecta para un importe en Euros!"), mtWarning, mbOK);
        EditMontantF->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const Money amount = amountFieldValue(*amountText);
    if (!LinkId.isEmpty() && !LinkedAccount.isEmpty() && !confirmTransferCurrency(ComboLinkedAccount->currentText()))
        return false;

    // 3. The opening operation carries the opening balance and the creation date.
    if (isCreationOperation(ComboTier->currentText())) {
        AccountDetails &user = m_session.account().User;
        const QString signedAmount = signedOpeningAmount(*amountText, IsIncome());
        const auto a = Money::parse(signedAmount);
        const auto b = Money::parse(user.OpeningBalance);
        const bool sameBalance = a && b ? *a == *b : signedAmount == user.OpeningBalance;
        if (!sameBalance || date != user.DateCreation.text()) {
            const int answer = ShowMessageKind(
                QStringLiteral("Atención: Modificar la operación <Creación de la cuenta> va a modificar el saldo "
                               "inicial\n\n¿Desea continuar?"),
                mtInformation, mbYes | mbNo);
            if (answer != mrYes)
                return false;
        }
        user.OpeningBalance = signedAmount;
        user.DateCreation = date;
    }

    // 4. The counterpart: changed with this one, or unlinked when the link was removed.
    QString liaison, idLien;
    if (!LinkId.isEmpty() && !LinkedAccount.isEmpty()) {
        const QString chosen = ComboLinkedAccount->currentText();
        if (!chosen.isEmpty()) {
            const QString file = linkedAccountFile(dataFolder(), chosen);
            if (!file.isEmpty() && QFileInfo(file).isFile()) {
                const LinkStatus status = modifyLinkedOperation(m_session.fileName(), file, LinkId, date, true,
                                                                 IsIncome() ? lkExpense : lkIncome, *amountText, valueDate);
                if (status == LinkStatus::Done) {
                    liaison = chosen;
                    idLien = LinkId;
                }
            }
        } else {
            const QString file = linkedAccountFile(dataFolder(), LinkedAccount);
            if (!file.isEmpty() && QFileInfo(file).isFile())
                deleteLinkedOperation(m_session.fileName(), file, LinkId, true);
        }
    }

    // 5. The operation.
    QString category = ComboCat->currentText();
    const bool splitOk = checkSplitTotal(category, ComboLinkedAccount->currentText(), amount);
    const bool hadPointDate = !op->MarkDate.isEmpty();
    op->Date = date;
    op->DateValue = valueDate;
    op->Type = replaceReservedChars(type);
    op->Payee = replaceReservedChars(ComboTier->currentText());
    op->Debit = QString();
    op->Credit = QString();
    (IsIncome() ? op->Credit : op->Debit) = *amountText;
    op->Splits = splitOk ? SplitLines : QList<SplitLine>();
    op->Category = replaceReservedChars(category);
    op->Subcategory = replaceReservedChars(ComboScat->currentText());
    op->Notes = replaceReservedChars(EditNote->text());
    op->Mark = markCode(ComboMarquage->currentIndex());
    if (!hadPointDate && !op->Mark.isEmpty())
        op->MarkDate = m_navigator.pointingDate();
    op->LinkedAccount = liaison;
    op->LinkId = idLien;

    // 6. The attached document.
    storeAttachment();
    m_session.setModified();

    // 7. The register.
    emit soundRequested(QDir(m_workspace.exeFolder).filePath(QStringLiteral("003.wav")));
    m_navigator.refreshRegister(true);
    m_navigator.selectOperation(op);
    m_navigator.registerRowClicked();
    return true;
}

void OperationEditor::nextChequeNumber()
{
    if (!EditCheck->isVisibleTo(this) || EditCheck->text().isEmpty())
        return;
    EditCheck->setText(OperationEntry::nextChequeNumber(EditCheck->text(), m_workspace.options.IdPrec));
}
