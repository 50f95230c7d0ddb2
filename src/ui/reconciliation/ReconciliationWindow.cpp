/*
 * Checks the pointed operations of an open account against a statement and, when the balances
 * agree, marks them as reconciled on the statement's date. Each change of the balance text goes
 * first to the session and then to the register, which is walked again; the difference is read
 * from that last walk. A zero difference leads straight to the marking. Any other one opens a
 * panel where the user goes back to pointing or has an adjustment operation added, after which the
 * reconciliation starts again from its first check. Record changes are made in inner blocks, so
 * that the edit object has ended before a message, a signal or a new refresh follows.
 */
#include "ui/reconciliation/ReconciliationWindow.h"
#include "ui/widgets/ChildSignals.h"
#include "session/AccountSession.h"

#include "ui/widgets/DatePicker.h"
#include "model/EntryRules.h"
#include "model/Account.h"
#include "ui/widgets/DialogSound.h"
#include "ui/widgets/FieldButtons.h"
#include "ui/widgets/DateEdit.h"
#include "ui/register/RegisterNavigator.h"
#include "register/RegisterWalk.h"
#include "model/UserPrompts.h"
#include "app/Application.h"
#include "storage/AccountFile.h"
#include "ui/help/HelpViewer.h"

#include <QAction>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Reconciliation;

// ---- StatementEdit ---------------------------------------------------------------------------------

StatementEdit::StatementEdit(UserPrompts &prompts, QWidget *parent) : AlignedEdit(prompts, parent)
{
    setAlignmentMode(Qt::AlignRight);
    setMaxLength(18);
    // Text comes in by key or by paste, the two routes that have a filter in this class.
    setAcceptDrops(false);
}

// The minus key is taken before the base class sees it, so it works as a switch wherever the caret
// stands. A read-only field and key combinations go to the base class unchanged.
void StatementEdit::keyPressEvent(QKeyEvent *e)
{
    // Shift and the keypad modifier are left out of the mask, so the minus of the numeric keypad
    // toggles the sign too.
    const bool command = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    if (!isReadOnly() && !command && e->text() == QLatin1String("-")) {
        // setText emits textChanged, so the balance with its new sign reaches the session and the
        // register at once, without waiting for the field to be left.
        setText(toggleStatementSign(text()));
        setCursorPosition(int(text().size()));
        e->accept();
        return;
    }
    AlignedEdit::keyPressEvent(e);
}

// The base class handles the event first because amountRefused is read after it: a refused amount
// must not be reported as a field that was left. A popup such as the context menu takes the focus
// only for a moment and does not count as leaving either.
void StatementEdit::focusOutEvent(QFocusEvent *e)
{
    AlignedEdit::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason && !amountRefused())
        emit left();
}

// The typed character replaces the selection, so the filter gets the start of the selection and
// its length. The caret alone would mislead, since it can stand at the end: with "23" selected in
// "123,45" and the caret after the 3, start is 1 and the length 2, not 3 and 2.
bool StatementEdit::filterCharacter(QChar typed, QChar *result) const
{
    const int start = selectedText().isEmpty() ? cursorPosition() : selectionStart();
    const KeyFilterResult r = filterAmountKey(text(), start, int(selectedText().size()), typed, false);
    *result = r.character;
    return r.accepted;
}

// Line breaks become blanks before the trim, so an amount copied together with its line end is
// judged without it: "120,50\r\n" turns into "120,50" and two blanks, then into "120,50". Position
// and length follow the same selection rule as for a typed key.
QString StatementEdit::filterPastedText(const QString &pasted) const
{
    QString flat = pasted;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    const int start = selectedText().isEmpty() ? cursorPosition() : selectionStart();
    return filterPastedAmount(text(), start, int(selectedText().size()), flat.trimmed(), true);
}

// ---- ReconciliationWindow ---------------------------------------------------------------------------------------

ReconciliationWindow::ReconciliationWindow(AccountSession &session, RegisterNavigator &navigator, QWidget *parent)
    : ToolDialog(QStringLiteral("FormRapp"), ToolWindowOrder::Reconciliation, HelpContext::Reconciliation, parent),
      m_session(session), m_navigator(navigator)
{
    setWindowTitle(QStringLiteral("Conciliar la cuenta"));
    // Qt::Tool keeps the window above its parent, so the register can be worked in while this
    // window stays in view.
    setWindowFlag(Qt::Tool, true);
    setFormVistaFont(this);

    // The sample has eleven characters, one more than a dd/mm/yyyy date, so a full date fits with
    // room to spare. It is measured after the font is set, because the width has to follow the
    // font in use.
    const int fieldWidth = fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 18;

    m_statementDateEdit = new AlignedDateEdit(m_session.prompts(), this);
    m_statementDateEdit->setObjectName(QStringLiteral("EditD_Rapp"));
    m_statementDateEdit->setAlignmentMode(Qt::AlignRight);
    m_statementDateEdit->setFixedWidth(fieldWidth + 30);
    m_pickDateButton = FieldButtons::makeButton(FieldButtons::calendarIcon(), QStringLiteral("Elegir una fecha"), this);
    m_pickDateButton->setObjectName(QStringLiteral("SpeedButton1"));
    // Clicking the button leaves the focus where it is, so opening the date picker does not in
    // itself count as leaving the balance field.
    m_pickDateButton->setFocusPolicy(Qt::NoFocus);
    m_statementBalanceEdit = new StatementEdit(m_session.prompts(), this);
    m_statementBalanceEdit->setObjectName(QStringLiteral("EditSolde"));
    m_statementBalanceEdit->setFixedWidth(fieldWidth + 30);
    // Nothing is connected yet, so this text is announced to nobody; the session gets it by the
    // direct call further down.
    m_statementBalanceEdit->setText(QStringLiteral("0"));

    m_differenceLabel = new QLabel(this);
    m_differenceLabel->setObjectName(QStringLiteral("LabelEcart"));
    m_differenceLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_differenceLabel->setMinimumWidth(fieldWidth + 30);
    m_differenceLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    {
        QFont f = m_differenceLabel->font();
        f.setBold(true);
        m_differenceLabel->setFont(f);
    }

    m_reconcileButton = new QPushButton(QStringLiteral("&Conciliar"), this);
    m_reconcileButton->setObjectName(QStringLiteral("ButtonRapprocher"));
    // Enter reconciles. The other buttons have auto default switched off, so that they do not take
    // over this role when they get the focus.
    m_reconcileButton->setDefault(true);
    m_closeButton = new QPushButton(QStringLiteral("Ce&rrar"), this);
    m_closeButton->setObjectName(QStringLiteral("ButtonClose"));
    m_closeButton->setAutoDefault(false);
    m_helpButton = new QPushButton(QStringLiteral("&Ayuda"), this);
    m_helpButton->setObjectName(QStringLiteral("ButtonHelpRapp"));
    m_helpButton->setAutoDefault(false);
    // At least 104 pixels, or the hint plus 12 when that is more: a hint of 80 gives 104, a hint
    // of 100 gives 112.
    for (QPushButton *b : {m_reconcileButton, m_closeButton, m_helpButton})
        b->setMinimumWidth(qMax(104, b->sizeHint().width() + 12));

    // The buddy makes the letter marked with & in the caption move the focus to the field, which a
    // label cannot do alone.
    const auto caption = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(8);
    fields->addWidget(caption(QStringLiteral("&Fecha del extracto"), m_statementDateEdit), 0, 0);
    auto *dateBox = new QHBoxLayout;
    dateBox->setSpacing(2);
    dateBox->addWidget(m_statementDateEdit);
    dateBox->addWidget(m_pickDateButton);
    fields->addLayout(dateBox, 0, 1, Qt::AlignLeft);
    fields->addWidget(caption(QStringLiteral("&Saldo del extracto"), m_statementBalanceEdit), 1, 0);
    fields->addWidget(m_statementBalanceEdit, 1, 1, Qt::AlignLeft);
    // No buddy here: the difference is a computed result with nothing to type in.
    auto *ecartCaption = new QLabel(QStringLiteral("Diferencia con el extracto (debe ser 0)"), this);
    fields->addWidget(ecartCaption, 2, 0);
    fields->addWidget(m_differenceLabel, 2, 1, Qt::AlignLeft);

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(m_reconcileButton);
    buttons->addWidget(m_closeButton);
    buttons->addWidget(m_helpButton);
    buttons->addStretch(1);

    auto *top = new QHBoxLayout;
    top->setSpacing(18);
    top->addLayout(fields);
    top->addStretch(1);
    top->addLayout(buttons);

    // The choice offered while the pointed balance differs from the statement.
    m_choicePanel = new QWidget(this);
    m_choicePanel->setObjectName(QStringLiteral("PanelChoice"));
    auto *choiceText = new QLabel(kChoiceText, m_choicePanel);
    choiceText->setWordWrap(true);
    choiceText->setStyleSheet(QStringLiteral("color: #B3261E;"));
    m_choiceList = new QListWidget(m_choicePanel);
    m_choiceList->setObjectName(QStringLiteral("ListErrorRapp"));
    // The row numbers are compared with ContinuePointing and AdjustBalance, so the order of the
    // items must match the values of these constants.
    m_choiceList->addItems(choiceItems());
    m_choiceList->setCurrentRow(ContinuePointing);
    // Room for two rows, both frame lines and 8 spare pixels: with rows of 18 and a frame of 1
    // that is 36 + 2 + 8 = 46. The items must be in the list before this, since an empty list has
    // no row to measure. A third item would need scrolling.
    m_choiceList->setFixedHeight(m_choiceList->sizeHintForRow(0) * 2 + 2 * m_choiceList->frameWidth() + 8);
    m_nextButton = new QPushButton(QStringLiteral("&Siguiente"), m_choicePanel);
    m_nextButton->setObjectName(QStringLiteral("ButtonSuivant"));
    m_nextButton->setAutoDefault(false);
    m_nextButton->setMinimumWidth(m_reconcileButton->minimumWidth());
    auto *line = new QFrame(m_choicePanel);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *choiceRow = new QHBoxLayout;
    choiceRow->setSpacing(18);
    choiceRow->addWidget(m_choiceList, 1);
    choiceRow->addWidget(m_nextButton, 0, Qt::AlignBottom);
    auto *choice = new QVBoxLayout(m_choicePanel);
    choice->setContentsMargins(0, 0, 0, 0);
    choice->setSpacing(8);
    choice->addWidget(line);
    choice->addWidget(choiceText);
    choice->addLayout(choiceRow);
    m_choicePanel->setVisible(false);

    auto *outer = new QVBoxLayout(this);
    // The window follows the size hint of its layout and cannot be resized by hand, so it grows
    // and shrinks as the choice panel is shown and hidden.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->setContentsMargins(14, 12, 14, 12);
    outer->setSpacing(10);
    outer->addLayout(top);
    outer->addWidget(m_choicePanel);

    setTabOrder(m_statementDateEdit, m_statementBalanceEdit);
    setTabOrder(m_statementBalanceEdit, m_reconcileButton);
    setTabOrder(m_reconcileButton, m_closeButton);
    setTabOrder(m_closeButton, m_helpButton);
    setTabOrder(m_helpButton, m_choiceList);
    setTabOrder(m_choiceList, m_nextButton);

    connect(m_pickDateButton, &QToolButton::clicked, this, &ReconciliationWindow::pickStatementDate);
    // The register's balances and the alerts take the statement balance as it is typed.
    connect(m_statementBalanceEdit, &QLineEdit::textChanged, &m_session, &AccountSession::setStatementBalance);
    // Hands over the "0" set before the connection existed; without it the session would keep the
    // balance it held before.
    m_session.setStatementBalance(m_statementBalanceEdit->text());
    // Connected after the session on purpose of order: slots run in the order of their connection,
    // so the session already has the new balance when this one has the register walked again.
    // Swapped, the register would compute with the previous text.
    connect(m_statementBalanceEdit, &QLineEdit::textChanged, this, &ReconciliationWindow::statementBalanceChanged);
    connect(m_statementBalanceEdit, &StatementEdit::left, this, &ReconciliationWindow::statementBalanceLeft);
    connect(m_reconcileButton, &QPushButton::clicked, this, &ReconciliationWindow::reconcile);
    connect(m_nextButton, &QPushButton::clicked, this, &ReconciliationWindow::nextClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &ToolDialog::buttonCloseClick);
    connect(m_helpButton, &QPushButton::clicked, this, &ReconciliationWindow::showReconciliationHelp);
    // The first click of the double click has made the row current, so nextClicked finds the item
    // that was meant.
    connect(m_choiceList, &QListWidget::itemDoubleClicked, this, &ReconciliationWindow::nextClicked);

    // formCreate: today's date.
    m_statementDateEdit->setText(Dates::format(Dates::today()));
}

// isVisibleTo leaves the window's own visibility out, so the state is also right while the window
// is hidden; isVisible would then be false in both states.
bool ReconciliationWindow::choiceShown() const { return m_choicePanel->isVisibleTo(this); }

void ReconciliationWindow::setChoiceShown(bool shown)
{
    m_choicePanel->setVisible(shown);
    adjustSize();
}

// Each showing starts with the plain window and the first choice, while the date and the balance
// typed earlier stay. With an account open the difference is computed again, since operations may
// have been pointed in the meantime.
void ReconciliationWindow::formShow()
{
    m_choiceList->setCurrentRow(ContinuePointing);
    setChoiceShown(false);
    // The difference of the statement kept in the window, at once.
    if (accountOpen())
        refreshBalances(false);
    m_statementBalanceEdit->setFocus(Qt::OtherFocusReason);
}

// Keeps the amount along with its text, so difference() agrees with the label. "0.00" is shown in
// green and "12.50" in red; an empty text, as after a reset, has no colour and does not look like
// a balance that agrees.
void ReconciliationWindow::showDifference(const QString &text)
{
    m_differenceLabel->setText(text);
    m_difference = Money::parseOrZero(text);
    const QString colour = text.isEmpty() ? QString()
        : (m_difference.isZero() ? QStringLiteral("color: #2E7D32;") : QStringLiteral("color: #B3261E;"));
    m_differenceLabel->setStyleSheet(colour);
}

// m_resetting stops statementBalanceChanged, so writing "0" does not have the register walked
// while an account is being opened or closed. The session has a connection of its own and still
// receives the "0".
void ReconciliationWindow::resetFields()
{
    m_resetting = true;
    m_statementDateEdit->setText(Dates::format(Dates::today()));
    m_statementBalanceEdit->setText(QStringLiteral("0"));
    m_resetting = false;
    showDifference(QString());
    m_choiceList->setCurrentRow(ContinuePointing);
    setChoiceShown(false);
}

bool ReconciliationWindow::accountOpen() const { return m_session.isOpen(); }

// The operation is noted before the refresh and selected again after it, because the refresh deals
// with the rows anew. The difference is read last: lastWalk describes the walk just made, and read
// earlier it would belong to the previous balance.
Money ReconciliationWindow::refreshBalances(bool resort)
{
    // Nothing changed in the records: the register walks them again with the
    // statement balance, on the same operation.
    const Operation *current = m_navigator.currentOperation();
    m_navigator.refreshRegister(resort);
    m_navigator.selectOperation(current);
    m_navigator.registerRowClicked();
    m_difference = m_navigator.lastWalk().all.Difference;
    return m_difference;
}

// The text typed so far is normalized first, so that the picker starts from it even when it was
// entered in a short form. Cancelling, or a picker that returns no date, leaves the field as it
// was.
void ReconciliationWindow::pickStatementDate()
{
    DatePicker form(this);
    form.setDateText(normalizeDateEntry(m_statementDateEdit->text()).text);
    // The point lies 3 pixels right of and 42 below the field's top left corner, turned into
    // screen coordinates.
    FieldButtons::moveOnScreen(&form, m_statementDateEdit->mapToGlobal(QPoint(3, 42)));
    if (form.exec() != QDialog::Accepted)
        return;
    const QString text = form.getDateText();
    if (!text.isEmpty())
        m_statementDateEdit->setText(text);
}

// A lone minus is an amount just begun, so the register waits for the next character. During a
// reset, or without an open account, there is nothing to walk.
void ReconciliationWindow::statementBalanceChanged()
{
    if (m_resetting || m_statementBalanceEdit->text() == QLatin1String("-") || !accountOpen())
        return;
    refreshBalances(false);
}

// The child widgets are deleted by the base class after this destructor's body. A left() emitted
// then would call statementBalanceLeft on an object whose own part is already gone, so the
// connections are cut while it is still whole.
ReconciliationWindow::~ReconciliationWindow()
{
    // The statement field that has the focus is left while it is deleted.
    disconnectChildSignals(this);
}

// The text is only replaced when reading it again changed it. A replacement emits textChanged, so
// the session and the register take the corrected amount by the usual route.
void ReconciliationWindow::statementBalanceLeft()
{
    const QString t = statementTextOnExit(m_statementBalanceEdit->text());
    if (t != m_statementBalanceEdit->text())
        m_statementBalanceEdit->setText(t);
}

// Both reconcile and nextClicked start here, so an adjustment passes the same checks as the
// reconciliation that follows it. An empty result tells the caller to stop; the user has been
// informed already.
QString ReconciliationWindow::checkedStatementDate()
{
    if (statementMissing(m_statementBalanceEdit->text())) {
        m_session.prompts().messageDialog(kStatementMissing, mtInformation, mbOK);
        return QString();
    }
    // A text that is no date is refused and emptied.
    const StatementDate d = statementDateOf(m_statementDateEdit->text());
    if (!d.ok) {
        // Must come before clear(), because the warning is made from the text that was refused.
        normalizeDateEditText(m_session.prompts(), m_statementDateEdit); // the warning
        m_statementDateEdit->clear();
        return QString();
    }
    return d.date;
}

// Returns early at each check that fails and reaches the marking only with a difference of zero.
// nextClicked calls it again after an adjustment, so it relies on nothing computed by an earlier
// run.
void ReconciliationWindow::reconcile()
{
    if (!accountOpen())
        return;
    // 1. The statement balance is required; 2. the statement date: today when empty.
    const QString date = checkedStatementDate();
    if (date.isEmpty())
        return;
    // A date typed in a short form is written out in full. An empty field stays empty, although
    // today's date is the one used.
    if (!m_statementDateEdit->text().trimmed().isEmpty() && m_statementDateEdit->text() != date)
        m_statementDateEdit->setText(date);
    // 3. The balances with the statement as it stands.
    const Money difference = refreshBalances(false);
    // 4. A difference: the user chooses what to do.
    if (!difference.isZero()) {
        // The row is set back on each attempt, so Siguiente adds an adjustment only when the user
        // has picked it this time.
        m_choiceList->setCurrentRow(ContinuePointing);
        setChoiceShown(true);
        playDialogSound(this);
        return;
    }
    // 5. Every pointed operation is reconciled on the statement date.
    {
        // The inner block ends the edit before the message opens: the message box runs its own
        // event loop, and no edit should be pending while it waits.
        AccountEdit edit = m_session.edit(RecordChange::Operations);
        reconcilePointed(edit, date);
        edit.select(m_navigator.currentOperation());
    }
    m_session.prompts().messageDialog(kDone, mtInformation, mbOK);
    emit reconciled(date);
    close();
}

// Any row other than AdjustBalance goes back to pointing, and so does a list without a current
// row, which gives -1.
void ReconciliationWindow::nextClicked()
{
    if (!accountOpen())
        return;
    if (m_choiceList->currentRow() != AdjustBalance) {
        // Back to pointing in the register.
        setChoiceShown(false);
        return;
    }
    // The adjustment is dated and sized as the reconciliation will be.
    const QString date = checkedStatementDate();
    if (date.isEmpty())
        return;
    // Computed again instead of using the figure that opened the panel: the balance field can
    // still be edited while the panel is shown.
    const Money difference = refreshBalances(false);
    if (!adjustmentFits(difference)) {
        // The adjustment could not be written and read back.
        m_session.prompts().messageDialog(kAdjustmentTooLarge, mtWarning, mbOK);
        return;
    }
    {
        AccountEdit edit = m_session.edit(RecordChange::Operations);
        Operation *added = nullptr;
        // adjustmentOperation may return nothing; added then stays null and the edit is discarded.
        // Otherwise the account takes ownership of the operation, and added merely points to it.
        if (auto op = adjustmentOperation(difference, date))
            added = edit.account().appendOperation(std::move(op));
        edit.select(added);
        if (!added)
            edit.discard();
    }
    m_navigator.registerRowClicked();
    setChoiceShown(false);
    // The difference is measured anew with the adjustment in the account: zero lets the marking go
    // ahead, anything else shows the panel again.
    reconcile();
}

void ReconciliationWindow::showReconciliationHelp() { ShowHelp(m_session.prompts(), HelpContext::Reconciliation); }

QString ReconciliationWindow::statementDateText() const { return m_statementDateEdit->text(); }

QString ReconciliationWindow::statementBalanceText() const { return m_statementBalanceEdit->text(); }
