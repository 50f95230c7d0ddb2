// The operation editor: the window, its fields and the help it gives while
// typing, and what its OK button stores (the operation, the counterpart of a
// transfer in the other account's file, the split lines and the attached document).

#include "OperationEditor.h"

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
#include "MainWindow.h"
#include "PageFillers.h"
#include "UserPrompts.h"
#include "CalculatorPopup.h"
#include "Utils.h"
#include "AccountFile.h"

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

std::function<bool(QWidget *, QList<TVentileLine> &, Money)> TFormEdit::SplitDialog;
std::function<bool(QWidget *, TKXTiers &, TPayeeMemo &)> TFormEdit::PayeeDialog;
std::function<void()> TFormEdit::AddTypeCommand;
std::function<QString()> TFormEdit::StatementDate;
std::function<QString(QWidget *)> TFormEdit::ChooseAttachmentFile;
std::function<QString(QWidget *, const QString &)> TFormEdit::ChooseSaveFile;

namespace {

QPointer<TFormEdit> g_shown;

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
        const int row = FindComboItem(combo, text);
        if (row >= 0 && combo->itemText(row) == text)
            combo->setCurrentIndex(row);
        else
            combo->setEditText(text);
    } else {
        combo->setCurrentIndex(FindComboItem(combo, text));
    }
}

int idPrec() { return frmMainQZ ? frmMainQZ->Settings.IdPrec : 7; }

} // namespace

// ---- The date and amount fields ------------------------------------------------------------------

TEditDateField::TEditDateField(QWidget *parent) : TKXDateLsAlignEdit(parent)
{
    setAlignmentMode(Qt::AlignRight);
    setContextMenuPolicy(Qt::NoContextMenu);
}

bool TEditDateField::stepDays(int days)
{
    if (text().size() < 10)
        return false;
    const auto d = Dates::parse(text());
    if (!d)
        return false;
    setText(Dates::format(d->addDays(days)));
    return true;
}

void TEditDateField::keyPressEvent(QKeyEvent *e)
{
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (keypad && (e->key() == Qt::Key_Plus || e->key() == Qt::Key_Minus)) {
        if (!isReadOnly() && stepDays(e->key() == Qt::Key_Plus ? 1 : -1))
            emit changedByKey();
        e->accept();
        return;
    }
    const bool today = (e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_Period;
    TKXDateLsAlignEdit::keyPressEvent(e);
    if (today)
        emit changedByKey();
}

void TEditDateField::focusOutEvent(QFocusEvent *e)
{
    const QString typed = text();
    TKXDateLsAlignEdit::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason)
        emit left(text() != typed, typed);
}

TEditAmountField::TEditAmountField(QWidget *parent) : TLsAlignEdit(parent)
{
    setAmountField(false);
    setMaxLength(15);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void TEditAmountField::focusOutEvent(QFocusEvent *e)
{
    TLsAlignEdit::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason)
        return;
    if (!text().trimmed().isEmpty()) {
        const auto m = Money::parse(text());
        const QString shown = m && !m->isNegative() ? m->toFixed() : QStringLiteral("0,00");
        if (shown != text())
            setText(shown);
    }
}

// ---- Creation --------------------------------------------------------------------------------------

TFormEdit::TFormEdit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormEdit"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() | Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(QStringLiteral("Añadir un registro"));
    buildControls();

    // FormCreate: the linked accounts, the types of the checked direction and
    // what depends on the first of them.
    fillLinkedAccounts();
    RefillTypes();
    ComboTypeChange();
    ComboTypeExit();
    UpdateAttachmentControls();
    qApp->installEventFilter(this);
}

TFormEdit::~TFormEdit()
{
    finish();
}

void TFormEdit::buildControls()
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
    EditDate = new TEditDateField(this);
    EditDate->setObjectName(QStringLiteral("EditDate"));
    EditDate->setFixedWidth(fieldWidth);
    Speed_D = FieldButtons::makeButton(FieldButtons::calendarIcon(), QStringLiteral("Seleccionar la fecha"), this);
    Speed_D->setObjectName(QStringLiteral("Speed_D"));
    EditDateValue = new TEditDateField(this);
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
    EditMontantF = new TEditAmountField(this);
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
    ButtonVentiler = new QPushButton(QStringLiteral("Desglosar"), this);
    ButtonVentiler->setObjectName(QStringLiteral("ButtonVentiler"));
    ButtonVentiler->setToolTip(QStringLiteral("Desglosar esta operación en varias categorías (Ctrl+Alt+V)"));
    ButtonVentiler->setAccessibleName(QStringLiteral("Desglosar esta operación"));
    ButtonVentiler->setFocusPolicy(Qt::NoFocus);
    ButtonDeventiler = new QPushButton(QStringLiteral("Deshacer"), this);
    ButtonDeventiler->setObjectName(QStringLiteral("ButtonDeventiler"));
    ButtonDeventiler->setToolTip(QStringLiteral("Deshacer el desglose"));
    ButtonDeventiler->setAccessibleName(QStringLiteral("Deshacer el desglose"));
    ButtonDeventiler->setFocusPolicy(Qt::NoFocus);
    subBox->addWidget(ButtonVentiler);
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
    ComboLiaison = new QComboBox(transfer);
    ComboLiaison->setObjectName(QStringLiteral("ComboLiaison"));
    ComboLiaison->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboLiaison->setMinimumContentsLength(18);
    btnSupRel = smallButton(glyphIcon(Glyph::Remove), QStringLiteral("Suprimir esta relación"), transfer);
    btnSupRel->setObjectName(QStringLiteral("btnSupRel"));
    auto *cuenta = new QLabel(QStringLiteral("C&uenta"), transfer);
    cuenta->setBuddy(ComboLiaison);
    tl->addWidget(cuenta);
    tl->addWidget(ComboLiaison, 1);
    tl->addWidget(btnSupRel);
    bottom->addWidget(transfer, 3);
    auto *markBox = new QGroupBox(QStringLiteral("Punteo"), this);
    auto *ml = new QHBoxLayout(markBox);
    ComboMarquage = new QComboBox(markBox);
    ComboMarquage->setObjectName(QStringLiteral("ComboMarquage"));
    ComboMarquage->addItems(MarkItems());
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
    LabelSolde = new QLabel(this);
    LabelSolde->setObjectName(QStringLiteral("LabelSolde"));
    QFont bold = LabelSolde->font();
    bold.setBold(true);
    LabelSolde->setFont(bold);
    info->addWidget(saldo);
    info->addWidget(LabelSolde);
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
                        ComboTier, ComboCat, ComboScat, EditNote, ComboLiaison, ComboMarquage, ButtonValider,
                        ButtonCancel, CustomButtonHelp};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    InstallComboCapitalize(ComboTier);
    InstallComboCapitalize(ComboCat);
    InstallComboCapitalize(ComboScat);

    // What later parts bring: offered only once they are there.
    ButtonVentiler->setVisible(bool(SplitDialog));
    ButtonMemoTier->setVisible(bool(PayeeDialog));
    SpeedB_Type->setVisible(bool(AddTypeCommand));

    // Wiring.
    connect(EditDate, &TEditDateField::changedByKey, this, [this] { UpdateValueDate(); });
    connect(EditDate, &TEditDateField::left, this, [this](bool changed) { dateLeft(changed); });
    connect(Speed_D, &QToolButton::clicked, this, [this] { SpeedB_D1Click(); });
    connect(Speed_DValue, &QToolButton::clicked, this, [this] { Speed_DValueClick(); });
    connect(SpeedB_Calc, &QToolButton::clicked, this, [this] { SpeedB_Calc1Click(); });
    connect(chkIngreso, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chkIngresoClick();
    });
    connect(chkGasto, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chkIngresoClick();
    });
    connect(ComboType, &QComboBox::currentTextChanged, this, [this] { ComboTypeChange(); });
    connect(ComboType, &QComboBox::activated, this, [this] { ComboTypeExit(); });
    connect(SpeedB_Type, &QToolButton::clicked, this, [this] { SpeedB_TypeClick(); });
    connect(ComboTier, &QComboBox::editTextChanged, this, [this] { ComboTierChange(); });
    connect(ButtonMemoTier, &QToolButton::clicked, this, [this] { MemoriserTiersClick(); });
    connect(ComboCat, &QComboBox::activated, this, [this] { ComboCatClick(); });
    connect(ButtonVentiler, &QPushButton::clicked, this, [this] { ButtonVentilerClick(); });
    connect(ButtonDeventiler, &QPushButton::clicked, this, [this] { ButtonDeventilerClick(); });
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
    connect(ComboLiaison, &QComboBox::activated, this, [this] { ComboLiaisonClick(); });
    connect(btnSupRel, &QToolButton::clicked, this, [this] { SC_SuppLiaisonClick(); });
    connect(ComboMarquage, &QComboBox::activated, this, [this] { ComboMarquageClick(); });
    connect(ButtonValider, &QPushButton::clicked, this, [this] { ButtonValiderClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
    connect(CustomButtonHelp, &QPushButton::clicked, this, [this] { ButtonHelpClick(); });
    connect(btnAdjuntar, &QPushButton::clicked, this, [this] { btnAdjuntarClick(); });
    connect(btnClip, &QToolButton::clicked, this, [this] { btnClipClick(); });
    connect(mnuOpenAtt, &QAction::triggered, this, [this] { mnuOpenAttClick(); });
    connect(mnuSaveAtt, &QAction::triggered, this, [this] { mnuSaveAttClick(); });
    connect(mnuDeleteAtt, &QAction::triggered, this, [this] { mnuDeleteAttClick(); });
}

QString TFormEdit::dataFolder() const
{
    if (frmMainQZ && !frmMainQZ->DataPath.isEmpty())
        return frmMainQZ->DataPath;
    return QFileInfo(CurrentAccountFile).absolutePath();
}

QString TFormEdit::attachmentsFolder() const
{
    if (frmMainQZ && !frmMainQZ->AttachmentsFolder.isEmpty())
        return frmMainQZ->AttachmentsFolder;
    return QDir(dataFolder()).filePath(QStringLiteral("Adjuntos"));
}

QString TFormEdit::mainBalanceText() const { return CurrentBalancePanel().LabelSolde; }

QStringList TFormEdit::LinkedAccountNames() const
{
    QStringList names;
    const TAccountListModel *accounts = PageHooks().Comptes;
    if (!accounts)
        return names;
    const QString self = OpenAccountName();
    for (const TCompteRecord &r : accounts->records()) {
        const QString name = r.Name;
        if (name.compare(self, Qt::CaseInsensitive) == 0)
            continue;
        const QString file = LinkedAccountFile(dataFolder(), name);
        if (!file.isEmpty() && QFileInfo(file).isFile() && !names.contains(name))
            names.append(name);
    }
    return names;
}

void TFormEdit::fillLinkedAccounts()
{
    const QSignalBlocker block(ComboLiaison);
    SetSortedItems(ComboLiaison, LinkedAccountNames());
    ComboLiaison->insertItem(0, QString());
    ComboLiaison->setCurrentIndex(-1);
}

void TFormEdit::RefillTypes(const QString &select)
{
    const QString keep = select;
    {
        const QSignalBlocker block(ComboType);
        SetSortedItems(ComboType, FillTypeNames(IsIncome() ? 1 : 0));
        const int row = keep.isEmpty() ? -1 : FindComboItem(ComboType, keep);
        ComboType->setCurrentIndex(row >= 0 ? row : (ComboType->count() > 0 ? 0 : -1));
    }
    ComboTypeChange();
}

// ---- Showing and closing -----------------------------------------------------------------------------------

void TFormEdit::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    g_shown = this;
    if (frmMainQZ)
        frmMainQZ->FormEditShown = true;
    {
        const QString cat = ComboCat->currentText();
        const QSignalBlocker block(ComboCat);
        SetSortedItems(ComboCat, FillCategoryNames());
        setEditText(ComboCat, cat);
    }
    UpdateSplitState();
    {
        const QString payee = ComboTier->currentText();
        const QSignalBlocker block(ComboTier);
        SetSortedItems(ComboTier, FillTiersNames());
        setEditText(ComboTier, payee);
    }
    ComboTierChange();
    EditDate->setFocus(Qt::OtherFocusReason);
    PlayDialogSound();
}

void TFormEdit::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    qApp->removeEventFilter(this);
    if (g_shown == this)
        g_shown = nullptr;
    if (frmMainQZ && !g_shown)
        frmMainQZ->FormEditShown = false;
    SplitLines.clear();
    EditedOperation = nullptr;
}

void TFormEdit::closeEvent(QCloseEvent *e)
{
    QDialog::closeEvent(e);
    if (e->isAccepted())
        finish();
}

void TFormEdit::done(int result)
{
    m_closing = true;
    QDialog::done(result);
    finish();
}

void TFormEdit::ButtonCancelClick() { reject(); }

void TFormEdit::ButtonHelpClick() { ShowHelp(EditMode == 0 ? HelpContext::OperationAdd : HelpContext::OperationChange); }

// ---- Keys and wheel ------------------------------------------------------------------------------------------

bool TFormEdit::eventFilter(QObject *watched, QEvent *event)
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
            if (PayeeDialog)
                MemoriserTiersClick();
            return true;
        }
        if (mods == (Qt::ControlModifier | Qt::AltModifier) && e->key() == Qt::Key_V) {
            if (SplitDialog && ButtonVentiler->isEnabled())
                ButtonVentilerClick();
            return true;
        }
        if (e->key() == Qt::Key_F1 && mods == Qt::NoModifier) {
            ButtonHelpClick();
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
            UpdateValueDate();
        event->accept();
        return true;
    }
    case QEvent::FocusIn:
        if (watched == ComboScat)
            ComboScatEnter();
        else if (watched == ComboCat)
            m_categoryOnEnter = ComboCat->currentText();
        return false;
    case QEvent::FocusOut: {
        // Closing the window is no leaving of its fields: nothing typed is added to the lists then.
        if (m_closing || !isVisible() || !reasonIsLeaving(static_cast<QFocusEvent *>(event)->reason()))
            return false;
        if (watched == ComboType)
            ComboTypeExit();
        else if (watched == ComboTier)
            ComboTierExit();
        else if (watched == ComboCat)
            ComboCatExit();
        else if (watched == ComboScat)
            ComboScatExit();
        return false;
    }
    default:
        return false;
    }
}

// ---- Dates, amount, type ------------------------------------------------------------------------------------

void TFormEdit::dateLeft(bool changed)
{
    // The value date follows a date that changed; an empty one is filled in.
    if (changed || EditDateValue->text().isEmpty() || EditDate->text() != m_lastValueDateBase)
        UpdateValueDate();
}

void TFormEdit::UpdateValueDate()
{
    const QString date = EditDate->text();
    QString value = ComputeValueDate(ComboType->currentText(), date);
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

void TFormEdit::pickDate(TEditDateField *field)
{
    if (!field->isEnabled())
        return;
    TFormCalandar form(this);
    form.SetDateText(NormalizeDateEntry(field->text()).text);
    FieldButtons::moveOnScreen(&form, mapToGlobal(QPoint(78, field == EditDate ? 61 : 85)));
    if (form.exec() != QDialog::Accepted)
        return;
    const QString text = form.GetDateText();
    if (text.isEmpty())
        return;
    field->setText(text);
    if (field == EditDate)
        UpdateValueDate();
}

void TFormEdit::SpeedB_D1Click() { pickDate(EditDate); }

void TFormEdit::Speed_DValueClick() { pickDate(EditDateValue); }

void TFormEdit::SpeedB_Calc1Click()
{
    if (!EditMontantF->isEnabled())
        return;
    TFormMinCalc form(this);
    form.setAllowNegative(false);
    FieldButtons::moveOnScreen(&form, mapToGlobal(QPoint(78, 109)));
    if (form.exec() != QDialog::Accepted)
        return;
    const QString text = form.AmountText();
    if (!text.isEmpty())
        EditMontantF->setText(text);
}

bool TFormEdit::IsIncome() const { return chkIngreso->isChecked(); }

void TFormEdit::SetDirection(bool income)
{
    QRadioButton *b = income ? chkIngreso : chkGasto;
    if (b->isChecked())
        return;
    b->setChecked(true); // its toggled signal refills the types
}

void TFormEdit::chkIngresoClick() { RefillTypes(); }

void TFormEdit::ComboTypeChange()
{
    const bool cheque = IsChequeType(ComboType->currentText());
    LabelCheck->setVisible(cheque);
    EditCheck->setVisible(cheque);
}

void TFormEdit::ComboTypeExit()
{
    const QString type = ComboType->currentText();
    if (type.isEmpty()) {
        LastType.clear();
        return;
    }
    if (type != LastType) {
        LastType = type;
        UpdateValueDate();
    }
}

void TFormEdit::RememberType()
{
    ComboTypeChange();
    LastType = ComboType->currentText();
}

void TFormEdit::SelectTypeText(const QString &type)
{
    QString shown = type;
    if (IsChequeType(type)) {
        shown = RemoveDigits(type);
        EditCheck->setText(ExtractDigits(type));
    }
    int row = FindComboItem(ComboType, shown);
    if (row < 0 && !type.trimmed().isEmpty()) {
        // A type the list does not hold (another direction's, or gone): kept as it is.
        ComboType->addItem(shown);
        row = ComboType->count() - 1;
    }
    ComboType->setCurrentIndex(row);
    RememberType();
}

void TFormEdit::SpeedB_TypeClick()
{
    if (AddTypeCommand)
        AddTypeCommand();
}

// ---- Payee, categories, split ----------------------------------------------------------------------------------

void TFormEdit::ComboTierChange()
{
    ButtonMemoTier->setEnabled(!ComboTier->currentText().isEmpty());
}

void TFormEdit::ComboTierExit()
{
    ComboTiersExit(ComboTier, ComboCat, ComboScat, EditNote, EditMontantF, ComboType);
}

void TFormEdit::ComboCatClick()
{
    // An editable list also reports its text as chosen when the field is left
    // with a text that matches an item: only another category empties the subcategory.
    const QString cat = ComboCat->currentText();
    if (cat.compare(m_categoryOnEnter, Qt::CaseInsensitive) != 0)
        ComboScat->setEditText(QString());
    m_categoryOnEnter = cat;
}

void TFormEdit::ComboCatExit() { ComboCategoryExit(ComboCat, ComboScat); }

void TFormEdit::ComboScatEnter() { FillSubCategoryCombo(ComboCat, ComboScat); }

void TFormEdit::ComboScatExit() { ComboSubCategoryExit(ComboCat, ComboScat); }

bool TFormEdit::linkChosen() const { return !ComboLiaison->currentText().isEmpty(); }

void TFormEdit::UpdateSplitState()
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
    ButtonDeventiler->setVisible(SplitDialog || ButtonDeventiler->isEnabled());
}

void TFormEdit::EnableEntryFields()
{
    for (QWidget *w : {static_cast<QWidget *>(ComboType), static_cast<QWidget *>(ComboTier),
                       static_cast<QWidget *>(ComboCat), static_cast<QWidget *>(ComboScat),
                       static_cast<QWidget *>(ButtonVentiler)})
        w->setEnabled(true);
    if (ComboType->currentIndex() < 0 && ComboType->count() > 0)
        ComboType->setCurrentIndex(0);
    ComboTierChange();
}

void TFormEdit::ButtonVentilerClick()
{
    if (!SplitDialog)
        return;
    const QString text = EditMontantF->text();
    if (text.trimmed().isEmpty()) {
        ShowMessageKind(QStringLiteral("Debe introducir un importe antes."), mtError, mbOK);
        return;
    }
    const auto amount = Money::parse(text);
    if (!amount || *amount <= Money()) {
        ShowMessageKind(QStringLiteral("Debe introducir un importe superior a 0."), mtError, mbOK);
        return;
    }
    QList<TVentileLine> lines = SplitLines;
    if (!SplitDialog(this, lines, *amount))
        return;
    SplitLines = lines;
    ComboCat->setEditText(kSplitCategory);
    ComboScat->setEditText(QString());
    UpdateSplitState();
}

void TFormEdit::ButtonDeventilerClick()
{
    ComboCat->setEditText(QString());
    UpdateSplitState();
}

void TFormEdit::MemoriserTiersClick()
{
    if (!PayeeDialog || !DataObject)
        return;
    const QString name = ComboTier->currentText();
    if (name.trimmed().isEmpty())
        return;
    const int i = IndexOfTiers(DataObject->Tiers, name);
    if (i < 0)
        return;
    TKXTiers *payee = DataObject->Tiers.at(i);
    TKXTiers edited = *payee;
    TPayeeMemo memo;
    memo.Memorize = true;
    memo.Cat = ComboCat->currentText() == kSplitCategory ? QString() : ComboCat->currentText();
    memo.SCat = ComboScat->currentText();
    memo.Amount = EditMontantF->text().trimmed().isEmpty() ? QString() : EditMontantF->text();
    memo.Note = EditNote->text();
    if (!PayeeDialog(this, edited, memo) || edited.Name.trimmed().isEmpty())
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
        payee->Montant = memo.Amount;
        if (memo.Cat != kSplitCategory)
            payee->Cat = memo.Cat;
        payee->SCat = memo.SCat;
        payee->Note = memo.Note;
        payee->AutoComplete = true;
    } else {
        payee->Cat.clear();
        payee->SCat.clear();
        payee->Montant.clear();
        payee->Note.clear();
        payee->AutoComplete = false;
    }
    RefreshTiersGrid();
}

// ---- Linked account and mark ----------------------------------------------------------------------------------

void TFormEdit::ComboLiaisonClick()
{
    const QString name = ComboLiaison->currentText();
    if (!name.isEmpty()) {
        const QString file = LinkedAccountFile(dataFolder(), name);
        if (file.isEmpty() || !QFileInfo(file).isFile() || !CanModifyAccountFile(file))
            ComboLiaison->setCurrentIndex(-1);
    }
    ComboLiaisonChange();
}

void TFormEdit::ComboLiaisonChange()
{
    const QString name = ComboLiaison->currentText();
    const bool linked = !name.isEmpty();
    if (linked) {
        ComboType->setCurrentIndex(-1);
        ComboTier->setEditText(name);
        ComboCat->setEditText(QString());
        ComboScat->setEditText(QString());
    } else if (ComboType->currentIndex() < 0 && ComboType->count() > 0) {
        ComboType->setCurrentIndex(0);
    }
    for (QWidget *w : {static_cast<QWidget *>(ComboType), static_cast<QWidget *>(ComboTier),
                       static_cast<QWidget *>(ComboCat), static_cast<QWidget *>(ComboScat),
                       static_cast<QWidget *>(ButtonVentiler)})
        w->setEnabled(!linked);
    ComboTierChange();
}

void TFormEdit::PresetDates(const QString &date, const QString &valueDate)
{
    EditDate->setText(date);
    EditDateValue->setText(valueDate);
    m_lastValueDateBase = date;
}

void TFormEdit::SelectLinkedAccount(const QString &name)
{
    int row = FindComboItem(ComboLiaison, name);
    if (row <= 0 && !name.isEmpty()) {
        AddSortedItem(ComboLiaison, name);
        row = FindComboItem(ComboLiaison, name);
    }
    ComboLiaison->setCurrentIndex(name.isEmpty() ? -1 : row);
}

void TFormEdit::SC_SuppLiaisonClick()
{
    const QString name = ComboLiaison->currentText();
    if (name.isEmpty())
        return;
    if (!Ui()->askYesNo(QStringLiteral("Suprimir relación"),
                        QStringLiteral("¿Eliminar la relación con la cuenta %1?").arg(name), QString()))
        return;
    ComboLiaison->setCurrentIndex(-1);
    btnSupRel->setEnabled(false);
}

void TFormEdit::ComboMarquageClick()
{
    if (ComboMarquage->currentIndex() != 2)
        return;
    if (!Ui()->askYesNo(QStringLiteral("Conciliación"),
                        QStringLiteral("La conciliación (C) se realiza normalmente de forma automática"),
                        QStringLiteral("¿Seguro que desea continuar?")))
        ComboMarquage->setCurrentIndex(0);
}

// ---- Attachment ----------------------------------------------------------------------------------------------

void TFormEdit::UpdateAttachmentControls()
{
    const bool shown = Attachment.Shown();
    btnClip->setVisible(shown);
    btnAdjuntar->setVisible(!shown);
    mnuSaveAtt->setEnabled(!Attachment.HasPending() && !Attachment.Stored.isEmpty());
    if (Attachment.HasPending())
        ShowAttachmentName(QFileInfo(Attachment.PendingSource).fileName());
    else if (shown)
        ShowAttachmentName(AttachmentOwnName(Attachment.Stored));
}

void TFormEdit::ShowAttachmentName(const QString &fileName)
{
    btnClip->setText(AttachmentClipCaption(fileName));
    btnClip->setToolTip(QStringLiteral("Documento adjunto: ") + fileName);
}

void TFormEdit::btnAdjuntarClick()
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
    UpdateAttachmentControls();
}

void TFormEdit::btnClipClick()
{
    mnuClip->popup(btnClip->mapToGlobal(QPoint(0, btnClip->height())));
}

void TFormEdit::mnuOpenAttClick()
{
    btnClip->setEnabled(false);
    const QString stored = AttachmentPath(attachmentsFolder(), Attachment.Stored);
    if (!Attachment.HasPending() && stored.isEmpty() && !Attachment.Stored.isEmpty())
        ShowMessageKind(BadFileNameMessage(Attachment.Stored), mtError, mbOK);
    else if (!Attachment.HasPending() && QFileInfo(stored).isFile())
        OpenDocument(stored, attachmentsFolder());
    else if (Attachment.HasPending() && QFileInfo(Attachment.PendingSource).isFile())
        OpenDocument(Attachment.PendingSource, QFileInfo(Attachment.PendingSource).absolutePath());
    btnClip->setEnabled(true);
}

void TFormEdit::mnuSaveAttClick()
{
    const QString stored = AttachmentPath(attachmentsFolder(), Attachment.Stored);
    if (stored.isEmpty() || !QFileInfo(stored).isFile())
        return;
    const QString proposed = AttachmentOwnName(Attachment.Stored);
    QString target;
    if (ChooseSaveFile)
        target = ChooseSaveFile(this, proposed);
    else
        target = QFileDialog::getSaveFileName(this, QStringLiteral("Guardar como..."), proposed,
                                              QStringLiteral("Todos los tipos (*)"));
    if (target.isEmpty())
        return;
    QString error;
    if (!CopyFileStream(stored, target, &error))
        Ui()->showError(QStringLiteral("No se ha podido copiar el archivo adjunto ") + proposed, error);
}

void TFormEdit::mnuDeleteAttClick()
{
    Attachment.Remove();
    UpdateAttachmentControls();
}

void TFormEdit::StoreAttachment()
{
    if (!EditedOperation)
        return;
    const AttachmentResult r = OperationEntry::StoreAttachment(Attachment, attachmentsFolder(), *EditedOperation);
    if (r.copyFailed)
        Ui()->showError(QStringLiteral("No se ha podido copiar el archivo adjunto ") + r.failedName, r.error);
    UpdateAttachmentControls();
}

// ---- OK ----------------------------------------------------------------------------------------------------------

void TFormEdit::ButtonValiderClick()
{
    // The field being typed in is left first, as a click on the button would.
    if (QWidget *f = focusWidget())
        f->clearFocus();

    const Money amount = AmountFieldValue(EditMontantF->text());
    if (amount.isZero()
        && !Ui()->askYesNo(QStringLiteral("Advertencia"), QStringLiteral("Importe vacío"),
                           QStringLiteral("El importe está a cero o es erróneo ¿desea continuar?"))) {
        EditMontantF->setFocus(Qt::OtherFocusReason);
        return;
    }
    const bool saved = EditMode == 0 ? SaveNewOperation() : SaveModifiedOperation();
    if (saved)
        EnableEntryFields();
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

bool TFormEdit::CheckSplitTotal(QString &category, const QString &linkedAccount, Money amount)
{
    if (category != kSplitCategory)
        return false;
    const SplitCheckResult r = CheckSplitLines(SplitLines, amount, !linkedAccount.isEmpty());
    if (r.result == SplitCheck::Passed)
        return true;
    if (!r.message.isEmpty())
        ShowMessageKind(r.message, r.kind, mbOK);
    category.clear();
    return false;
}

QString TFormEdit::CurrentStatementDate()
{
    const QString d = StatementDate ? StatementDate() : QString();
    return d.isEmpty() ? Dates::format(Dates::today()) : d;
}

bool TFormEdit::SaveNewOperation()
{
    if (!DataObject)
        return false;
    // 1. The dates.
    const QString date = NormalizeDateEditText(EditDate);
    EditDate->setText(date);
    QString valueDate = NormalizeDateEditText(EditDateValue);
    if (date.isEmpty()) {
        ShowMessageKind(QStringLiteral("El formatode fecha --/--/---- es necesario"), mtWarning, mbOK);
        EditDate->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (valueDate.isEmpty())
        valueDate = date;
    EditDateValue->setText(valueDate);

    // 2. Type and amount.
    const bool linkedEntry = !ComboType->isEnabled();
    const QString type = BuildTypeText(ComboType->currentText(), linkedEntry, EditCheck->isVisibleTo(this),
                                       EditCheck->text(), idPrec());
    const auto amountText = StoredAmountText(EditMontantF->text());
    if (!amountText) {
        ShowMessageKind(QStringLiteral("Introducción numérica incorrecta para el importe"), mtWarning, mbOK);
        EditMontantF->clear();
        EditMontantF->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const Money amount = AmountFieldValue(*amountText);

    // 3. The split lines.
    QString category = ComboCat->currentText();
    const QString linkedName = ComboLiaison->currentText();
    const bool splitOk = CheckSplitTotal(category, linkedName, amount);

    // 4. The counterpart in the other account: the link is kept only when it was written.
    QString liaison, idLien;
    if (!linkedName.isEmpty()) {
        const QString file = LinkedAccountFile(dataFolder(), linkedName);
        if (!file.isEmpty() && QFileInfo(file).isFile()) {
            const QString id = NewGuidString();
            const TLinkStatus status =
                AddLinkedOperation(file, id, date, true, IsIncome() ? lkExpense : lkIncome, *amountText,
                                   ReplaceReservedChars(EditNote->text()), ReplaceReservedChars(ComboScat->currentText()),
                                   ReplaceReservedChars(category), valueDate);
            if (status == TLinkStatus::Done) {
                liaison = linkedName;
                idLien = id;
            } else if (status == TLinkStatus::Unreadable) {
                ShowMessageKind(QStringLiteral("Impossible d'ajouter l'enregistrement dans le compte lié"), mtError,
                                mbOK);
            }
        }
    }

    // 5. The operation.
    auto op = std::make_unique<TKXOperation>();
    op->Date = date;
    op->DateValue = valueDate;
    op->Type = ReplaceReservedChars(type);
    op->Tiers = ReplaceReservedChars(ComboTier->currentText());
    (IsIncome() ? op->Credit : op->Debit) = *amountText;
    if (splitOk)
        op->Ventile = SplitLines;
    op->Cat = ReplaceReservedChars(category);
    op->SCat = ReplaceReservedChars(ComboScat->currentText());
    op->Notes = ReplaceReservedChars(EditNote->text());
    op->P = MarkCode(ComboMarquage->currentIndex());
    op->DateP = op->P.isEmpty() ? QString() : CurrentStatementDate();
    op->Liaison = liaison;
    op->IdLien = idLien;
    EditedOperation = DataObject->AppendOperation(std::move(op));

    // 6. The attached document.
    StoreAttachment();
    AccountModified = true;

    // 7. The register.
    if (frmMainQZ) {
        frmMainQZ->PlaySoundFile(QDir(frmMainQZ->ExeFolder).filePath(QStringLiteral("003.wav")));
        frmMainQZ->RefreshRegister(true);
        frmMainQZ->SelectOperationRow(EditedOperation);
        frmMainQZ->GrilleCompteClick();
    }

    // 8. Ready for the next entry: date, value date, direction and type stay.
    ComboTier->setEditText(QString());
    ComboCat->setEditText(QString());
    ComboScat->setEditText(QString());
    EditMontantF->clear();
    EditNote->clear();
    ComboMarquage->setCurrentIndex(0);
    ComboLiaison->setCurrentIndex(-1);
    ComboLiaisonChange();
    Attachment.Reset();
    UpdateAttachmentControls();
    ButtonCancel->setText(QStringLiteral("C&errar"));
    LabelSolde->setText(mainBalanceText());
    if (frmMainQZ)
        frmMainQZ->ShowRecordCount();
    ComboTypeChange();
    NextChequeNumber();
    SplitLines.clear();
    UpdateSplitState();
    EditDate->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TFormEdit::SaveModifiedOperation()
{
    if (!EditedOperation || !DataObject)
        return false;
    TKXOperation *op = EditedOperation;
    // 1. The dates.
    const QString date = NormalizeDateEditText(EditDate);
    EditDate->setText(date);
    QString valueDate = NormalizeDateEditText(EditDateValue);
    if (date.isEmpty()) {
        ShowMessageKind(QStringLiteral("El formatode fecha --/--/---- es necesario"), mtWarning, mbOK);
        EditDate->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (valueDate.isEmpty())
        valueDate = date;
    EditDateValue->setText(valueDate);

    // 2. Type and amount.
    const bool linkedEntry = !ComboType->isEnabled();
    const QString type = BuildTypeText(ComboType->currentText(), linkedEntry, EditCheck->isVisibleTo(this),
                                       EditCheck->text(), idPrec());
    const auto amountText = StoredAmountText(EditMontantF->text());
    if (!amountText) {
        ShowMessageKind(QStringLiteral("¡Introducción numérica incorecta para un importe en Euros!"), mtWarning, mbOK);
        EditMontantF->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const Money amount = AmountFieldValue(*amountText);

    // 3. The opening operation carries the opening balance and the creation date.
    if (IsCreationOperation(ComboTier->currentText())) {
        TDataUtilisateur &user = DataObject->User;
        const QString signedAmount = SignedOpeningAmount(*amountText, IsIncome());
        const auto a = Money::parse(signedAmount);
        const auto b = Money::parse(user.SoldeInitial);
        const bool sameBalance = a && b ? *a == *b : signedAmount == user.SoldeInitial;
        if (!sameBalance || date != user.DateCreation.text()) {
            const int answer = ShowMessageKind(
                QStringLiteral("Atención: Modificar la operación <Creación de la cuenta> va a modificar el saldo "
                               "inicial\n\n¿Desea continuar?"),
                mtInformation, mbYes | mbNo);
            if (answer != mrYes)
                return false;
        }
        user.SoldeInitial = signedAmount;
        user.DateCreation = date;
    }

    // 4. The counterpart: changed with this one, or unlinked when the link was removed.
    QString liaison, idLien;
    if (!LinkId.isEmpty() && !LinkedAccount.isEmpty()) {
        const QString chosen = ComboLiaison->currentText();
        if (!chosen.isEmpty()) {
            const QString file = LinkedAccountFile(dataFolder(), chosen);
            if (!file.isEmpty() && QFileInfo(file).isFile()) {
                const TLinkStatus status = ModifyLinkedOperation(file, LinkId, date, true,
                                                                 IsIncome() ? lkExpense : lkIncome, *amountText, valueDate);
                if (status == TLinkStatus::Done) {
                    liaison = chosen;
                    idLien = LinkId;
                }
            }
        } else {
            const QString file = LinkedAccountFile(dataFolder(), LinkedAccount);
            if (!file.isEmpty() && QFileInfo(file).isFile())
                DeleteLinkedOperation(file, LinkId, true);
        }
    }

    // 5. The operation.
    QString category = ComboCat->currentText();
    const bool splitOk = CheckSplitTotal(category, ComboLiaison->currentText(), amount);
    const bool hadPointDate = !op->DateP.isEmpty();
    op->Date = date;
    op->DateValue = valueDate;
    op->Type = ReplaceReservedChars(type);
    op->Tiers = ReplaceReservedChars(ComboTier->currentText());
    op->Debit = QString();
    op->Credit = QString();
    (IsIncome() ? op->Credit : op->Debit) = *amountText;
    op->Ventile = splitOk ? SplitLines : QList<TVentileLine>();
    op->Cat = ReplaceReservedChars(category);
    op->SCat = ReplaceReservedChars(ComboScat->currentText());
    op->Notes = ReplaceReservedChars(EditNote->text());
    op->P = MarkCode(ComboMarquage->currentIndex());
    if (!hadPointDate && !op->P.isEmpty())
        op->DateP = CurrentStatementDate();
    op->Liaison = liaison;
    op->IdLien = idLien;

    // 6. The attached document.
    StoreAttachment();
    AccountModified = true;

    // 7. The register.
    if (frmMainQZ) {
        frmMainQZ->PlaySoundFile(QDir(frmMainQZ->ExeFolder).filePath(QStringLiteral("003.wav")));
        frmMainQZ->RefreshRegister(true);
        frmMainQZ->SelectOperationRow(op);
        frmMainQZ->GrilleCompteClick();
    }
    return true;
}

void TFormEdit::NextChequeNumber()
{
    if (!EditCheck->isVisibleTo(this) || EditCheck->text().isEmpty())
        return;
    EditCheck->setText(OperationEntry::NextChequeNumber(EditCheck->text(), idPrec()));
}

// ---- The shown editor ----------------------------------------------------------------------------------------------

TFormEdit *ShownFormEdit() { return g_shown; }

void CloseFormEdit()
{
    // Closing frees it (it deletes itself on close) and clears FormEditShown at once.
    if (TFormEdit *f = g_shown)
        f->close();
}
