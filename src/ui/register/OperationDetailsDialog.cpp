#include "OperationDetailsDialog.h"

#include "DatePicker.h"
#include "Account.h"
#include "AccountSession.h"
#include "DialogSound.h"
#include "FieldButtons.h"
#include "HelpViewer.h"
#include "PrintJob.h"
#include <QTextBrowser>

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

void PointDateEdit::mouseDoubleClickEvent(QMouseEvent *e)
{
    DateEdit::mouseDoubleClickEvent(e);
    emit doubleClicked();
}

void PointDateEdit::focusOutEvent(QFocusEvent *e)
{
    DateEdit::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason)
        emit left();
}

namespace {
// The split lines' picture: a small folder-coloured square.
QIcon splitLineIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x8B, 0x45, 0x13));
    p.setBrush(QColor(0xE8, 0xB8, 0x6B));
    p.drawRoundedRect(QRectF(2, 4, 12, 9), 2, 2);
    return QIcon(pm);
}

QLabel *valueLabel(const char *name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMinimumWidth(150);
    return l;
}
} // namespace

OperationDetailsDialog::OperationDetailsDialog(AccountSession &session, Operation *op, QWidget *parent)
    : QDialog(parent), m_session(session), m_op(op)
{
    setObjectName(QStringLiteral("Inforecord"));
    setWindowTitle(QStringLiteral("Detalles sobre el registro seleccionado"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 12, 14, 12);
    outer->setSpacing(10);

    auto *values = new QGroupBox(QStringLiteral("Registro"), this);
    auto *grid = new QGridLayout(values);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(5);
    LabelDate = valueLabel("LabelDate", values);
    LabelDateValue = valueLabel("LabelDateValue", values);
    LabelType = valueLabel("LabelType", values);
    LabelPayee = valueLabel("LabelTiers", values);
    LabelCat = valueLabel("LabelCat", values);
    LabelScat = valueLabel("LabelScat", values);
    LabelNotes = valueLabel("LabelNotes", values);
    LabelNotes->setWordWrap(true);
    LabelDebit = valueLabel("LabelDebit", values);
    LabelCredit = valueLabel("LabelCredit", values);
    LabelP = valueLabel("LabelP", values);
    LabelBalance = valueLabel("LabelSolde", values);
    LabelLink = valueLabel("LabelLiaison", values);
    LabelIdLien = valueLabel("LabelIdLien", values);
    const auto caption = [values](const QString &text) {
        auto *l = new QLabel(text, values);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    // Two columns of values: the operation on the left, amounts and links on the right.
    const struct { const char16_t *caption; QLabel *label; int row; int column; } cells[] = {
        {u"Fecha :", LabelDate, 0, 0},        {u"Fecha valor:", LabelDateValue, 1, 0},
        {u"Tipo:", LabelType, 2, 0},          {u"Tercero:", LabelPayee, 3, 0},
        {u"Categoría:", LabelCat, 4, 0},      {u"Subcategoría:", LabelScat, 5, 0},
        {u"Gasto:", LabelDebit, 0, 2},        {u"Ingreso:", LabelCredit, 1, 2},
        {u"Punteo:", LabelP, 2, 2},           {u"Saldo:", LabelBalance, 3, 2},
        {u"Cuenta relacionada:", LabelLink, 4, 2},
    };
    for (const auto &c : cells) {
        grid->addWidget(caption(QString::fromUtf16(c.caption)), c.row, c.column);
        grid->addWidget(c.label, c.row, c.column + 1);
    }
    EditDateP = new PointDateEdit(m_session.prompts(), values);
    EditDateP->setObjectName(QStringLiteral("EditDateP"));
    EditDateP->setFocusPolicy(Qt::ClickFocus);
    EditDateP->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditDateP->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 18);
    Speed_D = FieldButtons::makeButton(FieldButtons::calendarIcon(), QStringLiteral("Modificar la fecha de punteo"),
                                       values);
    Speed_D->setObjectName(QStringLiteral("Speed_D"));
    auto *dateBox = new QHBoxLayout;
    dateBox->setSpacing(2);
    dateBox->addWidget(EditDateP);
    dateBox->addWidget(Speed_D);
    dateBox->addStretch();
    grid->addWidget(caption(QStringLiteral("Fecha de punteo:")), 5, 2);
    grid->addLayout(dateBox, 5, 3);
    grid->addWidget(caption(QStringLiteral("Nota:")), 6, 0, Qt::AlignTop);
    grid->addWidget(LabelNotes, 6, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("Referencia:")), 7, 0);
    grid->addWidget(LabelIdLien, 7, 1, 1, 3);
    // Every line as high as the date field's, so that the rows run evenly.
    for (int row = 0; row < 8; ++row)
        grid->setRowMinimumHeight(row, EditDateP->sizeHint().height());
    grid->setColumnMinimumWidth(1, 190);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    outer->addWidget(values);

    auto *splitBox = new QGroupBox(QStringLiteral("Desglose"), this);
    auto *sl = new QVBoxLayout(splitBox);
    ListViewInfo = new QTreeWidget(splitBox);
    ListViewInfo->setObjectName(QStringLiteral("ListViewInfo"));
    ListViewInfo->setRootIsDecorated(false);
    ListViewInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewInfo->setHeaderLabels({QStringLiteral("Categorías"), QStringLiteral("Subcategorías"),
                                   QStringLiteral("Importes")});
    ListViewInfo->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    ListViewInfo->setColumnWidth(0, 200);
    ListViewInfo->setColumnWidth(1, 173);
    ListViewInfo->setColumnWidth(2, 110);
    ListViewInfo->header()->setStretchLastSection(false);
    ListViewInfo->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ListViewInfo->setMinimumWidth(200 + 173 + 110 + 24);
    ListViewInfo->setFixedHeight(120);
    sl->addWidget(ListViewInfo);
    outer->addWidget(splitBox);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    ButtonClose = new QPushButton(QStringLiteral("&Cerrar"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setDefault(true);
    CustomButtonPrint = new QPushButton(QStringLiteral("&Imprimir"), this);
    CustomButtonPrint->setObjectName(QStringLiteral("CustomButtonPrint"));
    CustomButtonPrint->setToolTip(QStringLiteral("Imprimir la ficha de detalle"));
    ButtonHelp = new QPushButton(QStringLiteral("&Ayuda"), this);
    ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
    for (QPushButton *b : {ButtonClose, CustomButtonPrint, ButtonHelp}) {
        b->setMinimumWidth(96);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    // The operation's values.
    if (m_op) {
        const Operation &o = *m_op;
        LabelDate->setText(o.Date);
        LabelDateValue->setText(o.DateValue);
        LabelType->setText(o.Type);
        LabelPayee->setText(o.Payee);
        LabelCat->setText(o.Category);
        LabelScat->setText(o.Subcategory);
        LabelNotes->setText(o.Notes);
        LabelDebit->setText(o.Debit);
        LabelCredit->setText(o.Credit);
        LabelP->setText(o.Mark);
        LabelBalance->setText(o.BalanceText(m_session.account().currencySymbol()));
        LabelLink->setText(o.LinkedAccount);
        LabelIdLien->setText(o.LinkId);
        EditDateP->setText(o.MarkDate);
        const QIcon icon = splitLineIcon();
        for (const SplitLine &l : o.Splits) {
            auto *item = new QTreeWidgetItem(ListViewInfo, {l.Category, l.Subcategory, l.Amount});
            item->setIcon(0, icon);
            item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        }
    }

    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(CustomButtonPrint, &QPushButton::clicked, this, [this] { customButtonPrintClick(); });
    connect(ButtonHelp, &QPushButton::clicked, this, [this] { buttonHelpClick(); });
    connect(Speed_D, &QToolButton::clicked, this, [this] { speed_DClick(); });
    connect(EditDateP, &PointDateEdit::doubleClicked, this, [this] { speed_DClick(); });
    connect(EditDateP, &PointDateEdit::left, this, [this] { applyPointDate(); });
}

void OperationDetailsDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) {
        ButtonClose->setFocus(Qt::OtherFocusReason);
        playDialogSound(this);
    }
}

void OperationDetailsDialog::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F7 && e->modifiers() == Qt::NoModifier) {
        ButtonClose->click();
        return;
    }
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        buttonHelpClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

void OperationDetailsDialog::applyPointDate()
{
    if (!m_op)
        return;
    AccountEdit edit = m_session.edit(RecordChange::Operations);
    m_op->MarkDate = EditDateP->text();
    // The register keeps its rows where they are, on this operation.
    edit.select(m_op, false);
}

void OperationDetailsDialog::speed_DClick()
{
    DatePicker form(this);
    form.setDateText(EditDateP->text());
    FieldButtons::moveOnScreen(&form, mapToGlobal(QPoint(405, 114)));
    if (form.exec() != QDialog::Accepted)
        return;
    const QString text = form.getDateText();
    if (text.isEmpty())
        return;
    EditDateP->setText(text);
    applyPointDate();
}

printing::RecordDetail OperationDetailsDialog::recordDetail() const
{
    printing::RecordDetail d;
    d.date = LabelDate->text();
    d.valueDate = LabelDateValue->text();
    d.type = LabelType->text();
    d.payee = LabelPayee->text();
    d.category = LabelCat->text();
    d.subcategory = LabelScat->text();
    d.notes = LabelNotes->text();
    d.debit = LabelDebit->text();
    d.credit = LabelCredit->text();
    d.mark = LabelP->text();
    d.markDate = EditDateP->text();
    d.linkedAccount = LabelLink->text();
    d.linkId = LabelIdLien->text();
    d.balance = LabelBalance->text();
    for (int i = 0; i < ListViewInfo->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = ListViewInfo->topLevelItem(i);
        d.splits.append({item->text(0), item->text(1), item->text(2)});
    }
    return d;
}

void OperationDetailsDialog::customButtonPrintClick()
{
    runPrintout(m_session.prompts(), this, printing::RecordDetailPrintout(recordDetail()));
}

void OperationDetailsDialog::buttonHelpClick() { ShowHelp(m_session.prompts(), HelpContext::OperationDetails); }
