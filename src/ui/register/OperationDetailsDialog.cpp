/*
 * Shows every value of one operation and lets its reconciliation date be changed. The constructor
 * builds the widgets, copies the operation's values into them once and connects the signals; later
 * changes made to the operation elsewhere do not reach the labels. A date typed in the field is
 * applied when the field loses focus, and one chosen in the picker is applied at once, both
 * through applyMarkDate(). Printing reads the texts back from the widgets, not from the operation.
 */
#include "ui/register/OperationDetailsDialog.h"

#include "ui/widgets/DatePicker.h"
#include "model/Account.h"
#include "session/AccountSession.h"
#include "ui/widgets/DialogSound.h"
#include "ui/widgets/FieldButtons.h"
#include "ui/help/HelpViewer.h"
#include "ui/printing/PrintJob.h"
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

// The base class finishes its own handling of the double click first, because the slot connected
// to doubleClicked() opens the picker and blocks until it is closed.
void PointDateEdit::mouseDoubleClickEvent(QMouseEvent *e)
{
    DateEdit::mouseDoubleClickEvent(e);
    emit doubleClicked();
}

// A popup, such as the field's context menu, takes the focus only for a moment, so it does not
// count as leaving. Other reasons do, including the activation of another window: opening the
// picker from the focused field first applies the text already in it.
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
    // A new pixmap holds undefined pixels, so it must be cleared before painting; what lies
    // outside the rounded square stays see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x8B, 0x45, 0x13));
    p.setBrush(QColor(0xE8, 0xB8, 0x6B));
    p.drawRoundedRect(QRectF(2, 4, 12, 9), 2, 2);
    return QIcon(pm);
}

// Makes an empty label that the constructor fills later. Its text can be selected with the mouse
// for copying. The object name is read as Latin-1, so keep it to plain ASCII.
QLabel *valueLabel(const char *name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMinimumWidth(150);
    return l;
}
} // namespace

// Keeps the pointer to the operation, not a copy, so the operation and the session must outlive
// the window. A null operation is accepted: the values stay blank and applyMarkDate() does
// nothing.
OperationDetailsDialog::OperationDetailsDialog(AccountSession &session, Operation *op, QWidget *parent)
    : QDialog(parent), m_session(session), m_op(op)
{
    setObjectName(QStringLiteral("Inforecord"));
    setWindowTitle(QStringLiteral("Detalles sobre el registro seleccionado"));
    // Gives the window a thin, fixed border on Windows and removes the "?" title button. Set
    // before the window is shown, since changing the flags of a visible window hides it.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 12, 14, 12);
    outer->setSpacing(10);

    auto *values = new QGroupBox(QStringLiteral("Registro"), this);
    auto *grid = new QGridLayout(values);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(5);
    m_dateLabel = valueLabel("LabelDate", values);
    m_valueDateLabel = valueLabel("LabelDateValue", values);
    m_typeLabel = valueLabel("LabelType", values);
    m_payeeLabel = valueLabel("LabelTiers", values);
    m_categoryLabel = valueLabel("LabelCat", values);
    m_subcategoryLabel = valueLabel("LabelScat", values);
    m_noteLabel = valueLabel("LabelNotes", values);
    m_noteLabel->setWordWrap(true);
    m_debitLabel = valueLabel("LabelDebit", values);
    m_creditLabel = valueLabel("LabelCredit", values);
    m_markLabel = valueLabel("LabelP", values);
    m_balanceLabel = valueLabel("LabelSolde", values);
    m_linkedAccountLabel = valueLabel("LabelLiaison", values);
    m_linkIdLabel = valueLabel("LabelIdLien", values);
    const auto caption = [values](const QString &text) {
        auto *l = new QLabel(text, values);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    // Two columns of values: the operation on the left, amounts and links on the right.
    const struct { const char16_t *caption; QLabel *label; int row; int column; } cells[] = {
        {u"Fecha :", m_dateLabel, 0, 0},        {u"Fecha valor:", m_valueDateLabel, 1, 0},
        {u"Tipo:", m_typeLabel, 2, 0},          {u"Tercero:", m_payeeLabel, 3, 0},
        {u"Categoría:", m_categoryLabel, 4, 0},      {u"Subcategoría:", m_subcategoryLabel, 5, 0},
        {u"Gasto:", m_debitLabel, 0, 2},        {u"Ingreso:", m_creditLabel, 1, 2},
        {u"Punteo:", m_markLabel, 2, 2},           {u"Saldo:", m_balanceLabel, 3, 2},
        {u"Cuenta relacionada:", m_linkedAccountLabel, 4, 2},
    };
    // Each entry takes two cells, the caption in its column and the value in the next one.
    // "Saldo:" at row 3, column 2 puts its value in column 3. Row 5 of the right half is left free
    // for the date field added below.
    for (const auto &c : cells) {
        grid->addWidget(caption(QString::fromUtf16(c.caption)), c.row, c.column);
        grid->addWidget(c.label, c.row, c.column + 1);
    }
    m_markDateEdit = new PointDateEdit(m_session.prompts(), values);
    m_markDateEdit->setObjectName(QStringLiteral("EditDateP"));
    // Tab skips the field, so moving through the window with the keyboard does not enter it and
    // then apply the date on the way out.
    m_markDateEdit->setFocusPolicy(Qt::ClickFocus);
    m_markDateEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The sample text has one digit more than a full dd/mm/yyyy date, so the width follows the
    // window's font and leaves some room.
    m_markDateEdit->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 18);
    m_markDateButton = FieldButtons::makeButton(FieldButtons::calendarIcon(), QStringLiteral("Modificar la fecha de punteo"),
                                       values);
    m_markDateButton->setObjectName(QStringLiteral("Speed_D"));
    auto *dateBox = new QHBoxLayout;
    dateBox->setSpacing(2);
    dateBox->addWidget(m_markDateEdit);
    dateBox->addWidget(m_markDateButton);
    dateBox->addStretch();
    grid->addWidget(caption(QStringLiteral("Fecha de punteo:")), 5, 2);
    grid->addLayout(dateBox, 5, 3);
    grid->addWidget(caption(QStringLiteral("Nota:")), 6, 0, Qt::AlignTop);
    // The note wraps and spans the three remaining columns, so a long text grows downwards instead
    // of widening one column.
    grid->addWidget(m_noteLabel, 6, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("Referencia:")), 7, 0);
    grid->addWidget(m_linkIdLabel, 7, 1, 1, 3);
    // Every line as high as the date field's, so that the rows run evenly.
    for (int row = 0; row < 8; ++row)
        grid->setRowMinimumHeight(row, m_markDateEdit->sizeHint().height());
    grid->setColumnMinimumWidth(1, 190);
    // The two value columns share any spare width equally, while the caption columns keep their
    // own.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    outer->addWidget(values);

    auto *splitBox = new QGroupBox(QStringLiteral("Desglose"), this);
    auto *sl = new QVBoxLayout(splitBox);
    m_splitsList = new QTreeWidget(splitBox);
    m_splitsList->setObjectName(QStringLiteral("ListViewInfo"));
    m_splitsList->setRootIsDecorated(false);
    m_splitsList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_splitsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_splitsList->setHeaderLabels({QStringLiteral("Categorías"), QStringLiteral("Subcategorías"),
                                   QStringLiteral("Importes")});
    m_splitsList->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    m_splitsList->setColumnWidth(0, 200);
    m_splitsList->setColumnWidth(1, 173);
    m_splitsList->setColumnWidth(2, 110);
    // The spare width goes to the categories in column 0, not to the last column, so the amounts
    // keep their 110 pixels.
    m_splitsList->header()->setStretchLastSection(false);
    m_splitsList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_splitsList->setMinimumWidth(200 + 173 + 110 + 24);
    m_splitsList->setFixedHeight(120);
    sl->addWidget(m_splitsList);
    outer->addWidget(splitBox);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_closeButton = new QPushButton(QStringLiteral("&Cerrar"), this);
    m_closeButton->setObjectName(QStringLiteral("ButtonClose"));
    m_closeButton->setDefault(true);
    m_printButton = new QPushButton(QStringLiteral("&Imprimir"), this);
    m_printButton->setObjectName(QStringLiteral("CustomButtonPrint"));
    m_printButton->setToolTip(QStringLiteral("Imprimir la ficha de detalle"));
    m_helpButton = new QPushButton(QStringLiteral("&Ayuda"), this);
    m_helpButton->setObjectName(QStringLiteral("ButtonHelp"));
    for (QPushButton *b : {m_closeButton, m_printButton, m_helpButton}) {
        b->setMinimumWidth(96);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    // The operation's values.
    if (m_op) {
        const Operation &o = *m_op;
        m_dateLabel->setText(o.Date);
        m_valueDateLabel->setText(o.DateValue);
        m_typeLabel->setText(o.Type);
        m_payeeLabel->setText(o.Payee);
        m_categoryLabel->setText(o.Category);
        m_subcategoryLabel->setText(o.Subcategory);
        m_noteLabel->setText(o.Notes);
        m_debitLabel->setText(o.Debit);
        m_creditLabel->setText(o.Credit);
        m_markLabel->setText(o.Mark);
        // The balance is text formatted with the account's currency symbol, unlike the other
        // values, which are shown as the operation holds them.
        m_balanceLabel->setText(o.BalanceText(m_session.account().currencySymbol()));
        m_linkedAccountLabel->setText(o.LinkedAccount);
        m_linkIdLabel->setText(o.LinkId);
        m_markDateEdit->setText(o.MarkDate);
        const QIcon icon = splitLineIcon();
        for (const SplitLine &l : o.Splits) {
            // Passing the list as parent appends the item and gives the list its ownership, so the
            // lines keep the order of the operation's splits.
            auto *item = new QTreeWidgetItem(m_splitsList, {l.Category, l.Subcategory, l.Amount});
            item->setIcon(0, icon);
            item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        }
    }

    // Closing with reject() undoes nothing: a date is written to the operation when it is applied,
    // not when the window ends.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_printButton, &QPushButton::clicked, this, [this] { printDetail(); });
    connect(m_helpButton, &QPushButton::clicked, this, [this] { showHelp(); });
    connect(m_markDateButton, &QToolButton::clicked, this, [this] { pickMarkDate(); });
    connect(m_markDateEdit, &PointDateEdit::doubleClicked, this, [this] { pickMarkDate(); });
    connect(m_markDateEdit, &PointDateEdit::left, this, [this] { applyMarkDate(); });
}

void OperationDetailsDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Focus and sound are wanted only when the program itself shows the window.
    if (!e->spontaneous()) {
        m_closeButton->setFocus(Qt::OtherFocusReason);
        playDialogSound(this);
    }
}

// F7 closes and F1 opens the help, only without modifiers. Other keys go to QDialog, which handles
// Escape and Enter.
void OperationDetailsDialog::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F7 && e->modifiers() == Qt::NoModifier) {
        m_closeButton->click();
        return;
    }
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        showHelp();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Stores the field's text as it stands, without comparing it with the old date. The edit is taken
// before the operation is changed and lives until the function returns.
void OperationDetailsDialog::applyMarkDate()
{
    if (!m_op)
        return;
    AccountEdit edit = m_session.edit(RecordChange::Operations);
    m_op->MarkDate = m_markDateEdit->text();
    // The register keeps its rows where they are, on this operation.
    edit.select(m_op, false);
}

void OperationDetailsDialog::pickMarkDate()
{
    DatePicker form(this);
    form.setDateText(m_markDateEdit->text());
    // The picker is placed before exec(), at a fixed offset from this window's top left corner.
    FieldButtons::moveOnScreen(&form, mapToGlobal(QPoint(405, 114)));
    if (form.exec() != QDialog::Accepted)
        return;
    const QString text = form.getDateText();
    // Cancelling or an empty result leaves field and operation untouched, so the picker cannot
    // clear a date.
    if (text.isEmpty())
        return;
    m_markDateEdit->setText(text);
    // setText() does not emit left(), so the new date has to be applied here explicitly.
    applyMarkDate();
}

// Works without an operation too, giving blank texts. The date is the one in the field at this
// moment, whether or not it has been applied yet.
printing::RecordDetail OperationDetailsDialog::recordDetail() const
{
    printing::RecordDetail d;
    d.date = m_dateLabel->text();
    d.valueDate = m_valueDateLabel->text();
    d.type = m_typeLabel->text();
    d.payee = m_payeeLabel->text();
    d.category = m_categoryLabel->text();
    d.subcategory = m_subcategoryLabel->text();
    d.notes = m_noteLabel->text();
    d.debit = m_debitLabel->text();
    d.credit = m_creditLabel->text();
    d.mark = m_markLabel->text();
    d.markDate = m_markDateEdit->text();
    d.linkedAccount = m_linkedAccountLabel->text();
    d.linkId = m_linkIdLabel->text();
    d.balance = m_balanceLabel->text();
    for (int i = 0; i < m_splitsList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_splitsList->topLevelItem(i);
        // Columns 0, 1 and 2 are category, subcategory and amount, the order in which the
        // constructor filled them.
        d.splits.append({item->text(0), item->text(1), item->text(2)});
    }
    return d;
}

void OperationDetailsDialog::printDetail()
{
    // The temporary printout exists until runPrintout() returns, and no longer.
    runPrintout(m_session.prompts(), this, printing::RecordDetailPrintout(recordDetail()));
}

void OperationDetailsDialog::showHelp() { ShowHelp(m_session.prompts(), HelpContext::OperationDetails); }
