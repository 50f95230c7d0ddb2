#include "PaymentTypeDialog.h"

#include "FieldErrors.h"
#include "Dates.h"
#include "DialogSound.h"
#include "ListDialogs.h"
#include "AlignedEdit.h"
#include "Application.h"
#include "UserPrompts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The name and the comment: a capital first letter, no leading blank, no digit.
class PaymentTypeNameEdit : public AlignedEdit
{
public:
    using AlignedEdit::AlignedEdit;

protected:
    bool filtersKeys() const override { return true; }
    bool filterCharacter(QChar typed, QChar *result) const override
    {
        return filterTypeNameKey(hasSelectedText() ? selectionStart() : cursorPosition(), typed, result);
    }
    QString filterPastedText(const QString &pasted) const override
    {
        return filterTypeNamePaste(hasSelectedText() ? selectionStart() : cursorPosition(), pasted);
    }
};

// A day of the month: two digits at most, anything above 31 emptied at once.
class PaymentTypeDayEdit : public AlignedEdit
{
public:
    explicit PaymentTypeDayEdit(UserPrompts &prompts, QWidget *parent = nullptr) : AlignedEdit(prompts, parent)
    {
        setMaxLength(TypeLimits::Day);
        setAlignmentMode(Qt::AlignHCenter);
        setAcceptDrops(false);
        setContextMenuPolicy(Qt::PreventContextMenu);
        connect(this, &QLineEdit::textChanged, this, [this](const QString &t) {
            const QString kept = typeDayTextAfterChange(t);
            if (kept != t)
                setText(kept);
        });
    }

protected:
    bool filtersKeys() const override { return true; }
    bool filterCharacter(QChar typed, QChar *result) const override
    {
        *result = typed;
        return typeDayKeyAccepted(typed);
    }
    QString filterPastedText(const QString &pasted) const override
    {
        QString out;
        for (QChar c : pasted)
            if (typeDayKeyAccepted(c))
                out.append(c);
        return out;
    }
};

} // namespace

PaymentTypeDialog::PaymentTypeDialog(UserPrompts &prompts, QWidget *parent) : QDialog(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("FormType"));
    setWindowTitle(QStringLiteral("Gestión de tipos"));
    setModal(true);
    setFormVistaFont(this);

    EditNom = new PaymentTypeNameEdit(m_prompts);
    EditNom->setObjectName(QStringLiteral("EditNom"));
    EditNom->setMaxLength(TypeLimits::Name);
    EditNom->setContextMenuPolicy(Qt::PreventContextMenu);
    EditNom->setMinimumWidth(300);
    EditComment = new PaymentTypeNameEdit(m_prompts);
    EditComment->setObjectName(QStringLiteral("EditComment"));
    EditComment->setMaxLength(TypeLimits::Name);
    chkIngreso = new QRadioButton(QStringLiteral("Ingreso"));
    chkIngreso->setObjectName(QStringLiteral("chkIngreso"));
    chkGasto = new QRadioButton(QStringLiteral("Gasto"));
    chkGasto->setObjectName(QStringLiteral("chkGasto"));
    auto *direction = new QButtonGroup(this);
    direction->addButton(chkIngreso);
    direction->addButton(chkGasto);
    chkGasto->setChecked(true);

    ComboModeValue = new QComboBox;
    ComboModeValue->setObjectName(QStringLiteral("ComboModeValue"));
    ComboModeValue->addItems(typeValueModes());
    ComboModeValue->setCurrentIndex(0);
    ComboModeValue->setMinimumWidth(120);
    EditDayValue = new PaymentTypeDayEdit(m_prompts);
    EditDayValue->setObjectName(QStringLiteral("EditJourValue"));
    EditArreteValue = new PaymentTypeDayEdit(m_prompts);
    EditArreteValue->setObjectName(QStringLiteral("EditArreteValue"));
    for (AlignedEdit *e : {EditDayValue, EditArreteValue}) {
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 18);
        paintDisabledField(e);
    }
    LabelExample = new QLabel;
    LabelExample->setObjectName(QStringLiteral("LabelExample"));
    LabelExample->setStyleSheet(QStringLiteral("color: #5F6368;"));
    LabelExample->setMinimumHeight(LabelExample->fontMetrics().height());

    auto *general = new QGroupBox(QStringLiteral("General"));
    auto *g = new QGridLayout(general);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(7);
    g->setColumnStretch(1, 1);
    auto *nameLabel = new QLabel(QStringLiteral("Nombre del tipo"));
    nameLabel->setBuddy(EditNom);
    auto *commentLabel = new QLabel(QStringLiteral("Comentario"));
    commentLabel->setBuddy(EditComment);
    g->addWidget(nameLabel, 0, 0);
    g->addWidget(EditNom, 0, 1);
    g->addWidget(commentLabel, 1, 0);
    g->addWidget(EditComment, 1, 1);
    auto *kind = new QHBoxLayout;
    kind->setSpacing(18);
    kind->addWidget(chkIngreso);
    kind->addWidget(chkGasto);
    kind->addStretch(1);
    g->addWidget(new QLabel(QStringLiteral("Tipo de operación")), 2, 0);
    g->addLayout(kind, 2, 1);

    auto *deferred = new QGroupBox(QStringLiteral("Cuenta a débito diferido"));
    auto *d = new QGridLayout(deferred);
    d->setHorizontalSpacing(10);
    d->setVerticalSpacing(7);
    d->setColumnStretch(2, 1);
    auto *modeLabel = new QLabel(QStringLiteral("Día valor"));
    modeLabel->setBuddy(ComboModeValue);
    d->addWidget(modeLabel, 0, 0);
    d->addWidget(ComboModeValue, 0, 1);
    d->addWidget(EditDayValue, 0, 2, Qt::AlignLeft);
    auto *cutLabel = new QLabel(QStringLiteral("Día de cierre de facturación mensual\nde la tarjeta de crédito"));
    cutLabel->setBuddy(EditArreteValue);
    d->addWidget(cutLabel, 1, 0, 1, 2);
    d->addWidget(EditArreteValue, 1, 2, Qt::AlignLeft);
    d->addWidget(LabelExample, 2, 0, 1, 3);

    QHBoxLayout *buttons = okCancelRow(this, &ButtonOk, &ButtonCancel, QStringLiteral("&Cancelar"));

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(12, 12, 12, 12);
    main->setSpacing(10);
    main->addWidget(general);
    main->addWidget(deferred);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(ComboModeValue, &QComboBox::currentIndexChanged, this, [this] { comboModeValueChange(); });
    for (AlignedEdit *e : {EditDayValue, EditArreteValue})
        connect(e, &QLineEdit::textChanged, this, [this] { updateExample(); });
    connect(ButtonOk, &QPushButton::clicked, this, &PaymentTypeDialog::buttonOkClick);
    setTabOrder(EditNom, EditComment);
    comboModeValueChange();
}

void PaymentTypeDialog::setFields(const PaymentTypeFields &f)
{
    EditNom->setText(f.Name);
    EditComment->setText(f.Comment);
    (f.Income ? chkIngreso : chkGasto)->setChecked(true);
    const int mode = ComboModeValue->findText(f.ModeValue, Qt::MatchExactly);
    // The day fields first: changing the rule empties the ones it does not use.
    EditDayValue->setText(f.DayValue);
    EditArreteValue->setText(f.CutOffValue);
    ComboModeValue->setCurrentIndex(mode >= 0 ? mode : 0);
    comboModeValueChange();
}

PaymentTypeFields PaymentTypeDialog::Fields() const
{
    PaymentTypeFields f;
    f.Name = EditNom->text();
    f.Comment = EditComment->text();
    f.Income = IsIncome();
    f.ModeValue = ComboModeValue->currentText();
    f.DayValue = EditDayValue->text();
    f.CutOffValue = EditArreteValue->text();
    return f;
}

bool PaymentTypeDialog::IsIncome() const { return chkIngreso->isChecked(); }

void PaymentTypeDialog::comboModeValueChange()
{
    const PaymentTypeDayStates s = TypeDayStates(ComboModeValue->currentText());
    EditDayValue->setEnabled(s.DayEnabled);
    EditArreteValue->setEnabled(s.ArreteEnabled);
    if (!s.DayEnabled)
        EditDayValue->clear();
    if (!s.ArreteEnabled)
        EditArreteValue->clear();
    for (AlignedEdit *e : {EditDayValue, EditArreteValue})
        paintDisabledField(e);
    updateExample();
}

void PaymentTypeDialog::updateExample()
{
    const QString today = Dates::format(Dates::today());
    PaymentTypeFields f = Fields();
    if (f.ModeValue == kModeNone) {
        LabelExample->setText(QStringLiteral("La fecha valor es la fecha de la operación."));
        return;
    }
    f.Name = QStringLiteral("X"); // the rule alone
    const QString value = checkTypeFields(f).isEmpty() ? TypeValueDateExample(f, today) : QString();
    LabelExample->setText(value.isEmpty() ? QString()
                                          : QStringLiteral("Una operación del %1 tendrá la fecha valor %2.")
                                                .arg(today, value));
}

void PaymentTypeDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    EditNom->setFocus(Qt::OtherFocusReason);
    playDialogSound(this);
}

void PaymentTypeDialog::buttonOkClick()
{
    FieldErrors errors;
    for (const PaymentTypeFault &fault : checkTypeFields(Fields())) {
        QWidget *control = fault.Field == PaymentTypeField::Name ? static_cast<QWidget *>(EditNom)
            : fault.Field == PaymentTypeField::DayValue         ? static_cast<QWidget *>(EditDayValue)
                                                           : static_cast<QWidget *>(EditArreteValue);
        errors.addError(fault.Message, control);
    }
    if (!errors.isEmpty()) {
        errors.ShowErrors(m_prompts, kTypeCheckTitle);
        return;
    }
    accept();
}
