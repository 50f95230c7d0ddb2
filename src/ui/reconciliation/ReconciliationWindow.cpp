#include "ReconciliationWindow.h"
#include "ChildSignals.h"
#include "AccountSession.h"

#include "DatePicker.h"
#include "EntryRules.h"
#include "Account.h"
#include "DialogSound.h"
#include "FieldButtons.h"
#include "DateEdit.h"
#include "RegisterNavigator.h"
#include "RegisterWalk.h"
#include "UserPrompts.h"
#include "Application.h"
#include "AccountFile.h"
#include "HelpViewer.h"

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
    setAcceptDrops(false);
}

void StatementEdit::keyPressEvent(QKeyEvent *e)
{
    const bool command = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    if (!isReadOnly() && !command && e->text() == QLatin1String("-")) {
        setText(toggleStatementSign(text()));
        setCursorPosition(int(text().size()));
        e->accept();
        return;
    }
    AlignedEdit::keyPressEvent(e);
}

void StatementEdit::focusOutEvent(QFocusEvent *e)
{
    AlignedEdit::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason && !amountRefused())
        emit left();
}

bool StatementEdit::filterCharacter(QChar typed, QChar *result) const
{
    const int start = selectedText().isEmpty() ? cursorPosition() : selectionStart();
    const KeyFilterResult r = filterAmountKey(text(), start, int(selectedText().size()), typed, false);
    *result = r.character;
    return r.accepted;
}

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
    setWindowFlag(Qt::Tool, true);
    setFormVistaFont(this);

    const int fieldWidth = fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 18;

    EditReconciliationDate = new AlignedDateEdit(m_session.prompts(), this);
    EditReconciliationDate->setObjectName(QStringLiteral("EditD_Rapp"));
    EditReconciliationDate->setAlignmentMode(Qt::AlignRight);
    EditReconciliationDate->setFixedWidth(fieldWidth + 30);
    ButtonPickDate = FieldButtons::makeButton(FieldButtons::calendarIcon(), QStringLiteral("Elegir una fecha"), this);
    ButtonPickDate->setObjectName(QStringLiteral("SpeedButton1"));
    ButtonPickDate->setFocusPolicy(Qt::NoFocus);
    EditBalance = new StatementEdit(m_session.prompts(), this);
    EditBalance->setObjectName(QStringLiteral("EditSolde"));
    EditBalance->setFixedWidth(fieldWidth + 30);
    EditBalance->setText(QStringLiteral("0"));

    LabelEcart = new QLabel(this);
    LabelEcart->setObjectName(QStringLiteral("LabelEcart"));
    LabelEcart->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelEcart->setMinimumWidth(fieldWidth + 30);
    LabelEcart->setTextInteractionFlags(Qt::TextSelectableByMouse);
    {
        QFont f = LabelEcart->font();
        f.setBold(true);
        LabelEcart->setFont(f);
    }

    ButtonReconcile = new QPushButton(QStringLiteral("&Conciliar"), this);
    ButtonReconcile->setObjectName(QStringLiteral("ButtonRapprocher"));
    ButtonReconcile->setDefault(true);
    ButtonClose = new QPushButton(QStringLiteral("Ce&rrar"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setAutoDefault(false);
    ButtonHelpReconciliation = new QPushButton(QStringLiteral("&Ayuda"), this);
    ButtonHelpReconciliation->setObjectName(QStringLiteral("ButtonHelpRapp"));
    ButtonHelpReconciliation->setAutoDefault(false);
    for (QPushButton *b : {ButtonReconcile, ButtonClose, ButtonHelpReconciliation})
        b->setMinimumWidth(qMax(104, b->sizeHint().width() + 12));

    const auto caption = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(8);
    fields->addWidget(caption(QStringLiteral("&Fecha del extracto"), EditReconciliationDate), 0, 0);
    auto *dateBox = new QHBoxLayout;
    dateBox->setSpacing(2);
    dateBox->addWidget(EditReconciliationDate);
    dateBox->addWidget(ButtonPickDate);
    fields->addLayout(dateBox, 0, 1, Qt::AlignLeft);
    fields->addWidget(caption(QStringLiteral("&Saldo del extracto"), EditBalance), 1, 0);
    fields->addWidget(EditBalance, 1, 1, Qt::AlignLeft);
    auto *ecartCaption = new QLabel(QStringLiteral("Diferencia con el extracto (debe ser 0)"), this);
    fields->addWidget(ecartCaption, 2, 0);
    fields->addWidget(LabelEcart, 2, 1, Qt::AlignLeft);

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(ButtonReconcile);
    buttons->addWidget(ButtonClose);
    buttons->addWidget(ButtonHelpReconciliation);
    buttons->addStretch(1);

    auto *top = new QHBoxLayout;
    top->setSpacing(18);
    top->addLayout(fields);
    top->addStretch(1);
    top->addLayout(buttons);

    // The choice offered while the pointed balance differs from the statement.
    PanelChoice = new QWidget(this);
    PanelChoice->setObjectName(QStringLiteral("PanelChoice"));
    auto *choiceText = new QLabel(kChoiceText, PanelChoice);
    choiceText->setWordWrap(true);
    choiceText->setStyleSheet(QStringLiteral("color: #B3261E;"));
    ListReconciliationErrors = new QListWidget(PanelChoice);
    ListReconciliationErrors->setObjectName(QStringLiteral("ListErrorRapp"));
    ListReconciliationErrors->addItems(choiceItems());
    ListReconciliationErrors->setCurrentRow(ContinuePointing);
    ListReconciliationErrors->setFixedHeight(ListReconciliationErrors->sizeHintForRow(0) * 2 + 2 * ListReconciliationErrors->frameWidth() + 8);
    ButtonSuivant = new QPushButton(QStringLiteral("&Siguiente"), PanelChoice);
    ButtonSuivant->setObjectName(QStringLiteral("ButtonSuivant"));
    ButtonSuivant->setAutoDefault(false);
    ButtonSuivant->setMinimumWidth(ButtonReconcile->minimumWidth());
    auto *line = new QFrame(PanelChoice);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *choiceRow = new QHBoxLayout;
    choiceRow->setSpacing(18);
    choiceRow->addWidget(ListReconciliationErrors, 1);
    choiceRow->addWidget(ButtonSuivant, 0, Qt::AlignBottom);
    auto *choice = new QVBoxLayout(PanelChoice);
    choice->setContentsMargins(0, 0, 0, 0);
    choice->setSpacing(8);
    choice->addWidget(line);
    choice->addWidget(choiceText);
    choice->addLayout(choiceRow);
    PanelChoice->setVisible(false);

    auto *outer = new QVBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->setContentsMargins(14, 12, 14, 12);
    outer->setSpacing(10);
    outer->addLayout(top);
    outer->addWidget(PanelChoice);

    setTabOrder(EditReconciliationDate, EditBalance);
    setTabOrder(EditBalance, ButtonReconcile);
    setTabOrder(ButtonReconcile, ButtonClose);
    setTabOrder(ButtonClose, ButtonHelpReconciliation);
    setTabOrder(ButtonHelpReconciliation, ListReconciliationErrors);
    setTabOrder(ListReconciliationErrors, ButtonSuivant);

    connect(ButtonPickDate, &QToolButton::clicked, this, &ReconciliationWindow::speedButton1Click);
    // The register's balances and the alerts take the statement balance as it is typed.
    connect(EditBalance, &QLineEdit::textChanged, &m_session, &AccountSession::setStatementBalance);
    m_session.setStatementBalance(EditBalance->text());
    connect(EditBalance, &QLineEdit::textChanged, this, &ReconciliationWindow::statementBalanceChanged);
    connect(EditBalance, &StatementEdit::left, this, &ReconciliationWindow::statementBalanceLeft);
    connect(ButtonReconcile, &QPushButton::clicked, this, &ReconciliationWindow::reconcile);
    connect(ButtonSuivant, &QPushButton::clicked, this, &ReconciliationWindow::buttonSuivantClick);
    connect(ButtonClose, &QPushButton::clicked, this, &ToolDialog::buttonCloseClick);
    connect(ButtonHelpReconciliation, &QPushButton::clicked, this, &ReconciliationWindow::showReconciliationHelp);
    connect(ListReconciliationErrors, &QListWidget::itemDoubleClicked, this, &ReconciliationWindow::buttonSuivantClick);

    // formCreate: today's date.
    EditReconciliationDate->setText(Dates::format(Dates::today()));
}

bool ReconciliationWindow::choiceShown() const { return PanelChoice->isVisibleTo(this); }

void ReconciliationWindow::setChoiceShown(bool shown)
{
    PanelChoice->setVisible(shown);
    adjustSize();
}

void ReconciliationWindow::formShow()
{
    ListReconciliationErrors->setCurrentRow(ContinuePointing);
    setChoiceShown(false);
    // The difference of the statement kept in the window, at once.
    if (accountOpen())
        refreshBalances(false);
    EditBalance->setFocus(Qt::OtherFocusReason);
}

void ReconciliationWindow::showDifference(const QString &text)
{
    LabelEcart->setText(text);
    m_difference = Money::parseOrZero(text);
    const QString colour = text.isEmpty() ? QString()
        : (m_difference.isZero() ? QStringLiteral("color: #2E7D32;") : QStringLiteral("color: #B3261E;"));
    LabelEcart->setStyleSheet(colour);
}

void ReconciliationWindow::resetFields()
{
    m_resetting = true;
    EditReconciliationDate->setText(Dates::format(Dates::today()));
    EditBalance->setText(QStringLiteral("0"));
    m_resetting = false;
    showDifference(QString());
    ListReconciliationErrors->setCurrentRow(ContinuePointing);
    setChoiceShown(false);
}

bool ReconciliationWindow::accountOpen() const { return m_session.isOpen(); }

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

void ReconciliationWindow::speedButton1Click()
{
    DatePicker form(this);
    form.setDateText(normalizeDateEntry(EditReconciliationDate->text()).text);
    FieldButtons::moveOnScreen(&form, EditReconciliationDate->mapToGlobal(QPoint(3, 42)));
    if (form.exec() != QDialog::Accepted)
        return;
    const QString text = form.getDateText();
    if (!text.isEmpty())
        EditReconciliationDate->setText(text);
}

void ReconciliationWindow::statementBalanceChanged()
{
    if (m_resetting || EditBalance->text() == QLatin1String("-") || !accountOpen())
        return;
    refreshBalances(false);
}

ReconciliationWindow::~ReconciliationWindow()
{
    // The statement field that has the focus is left while it is deleted.
    disconnectChildSignals(this);
}

void ReconciliationWindow::statementBalanceLeft()
{
    const QString t = statementTextOnExit(EditBalance->text());
    if (t != EditBalance->text())
        EditBalance->setText(t);
}

QString ReconciliationWindow::checkedStatementDate()
{
    if (statementMissing(EditBalance->text())) {
        m_session.prompts().messageDialog(kStatementMissing, mtInformation, mbOK);
        return QString();
    }
    // A text that is no date is refused and emptied.
    const StatementDate d = statementDateOf(EditReconciliationDate->text());
    if (!d.ok) {
        normalizeDateEditText(m_session.prompts(), EditReconciliationDate); // the warning
        EditReconciliationDate->clear();
        return QString();
    }
    return d.date;
}

void ReconciliationWindow::reconcile()
{
    if (!accountOpen())
        return;
    // 1. The statement balance is required; 2. the statement date: today when empty.
    const QString date = checkedStatementDate();
    if (date.isEmpty())
        return;
    if (!EditReconciliationDate->text().trimmed().isEmpty() && EditReconciliationDate->text() != date)
        EditReconciliationDate->setText(date);
    // 3. The balances with the statement as it stands.
    const Money difference = refreshBalances(false);
    // 4. A difference: the user chooses what to do.
    if (!difference.isZero()) {
        ListReconciliationErrors->setCurrentRow(ContinuePointing);
        setChoiceShown(true);
        playDialogSound(this);
        return;
    }
    // 5. Every pointed operation is reconciled on the statement date.
    {
        AccountEdit edit = m_session.edit(RecordChange::Operations);
        reconcilePointed(edit, date);
        edit.select(m_navigator.currentOperation());
    }
    m_session.prompts().messageDialog(kDone, mtInformation, mbOK);
    emit reconciled(date);
    close();
}

void ReconciliationWindow::buttonSuivantClick()
{
    if (!accountOpen())
        return;
    if (ListReconciliationErrors->currentRow() != AdjustBalance) {
        // Back to pointing in the register.
        setChoiceShown(false);
        return;
    }
    // The adjustment is dated and sized as the reconciliation will be.
    const QString date = checkedStatementDate();
    if (date.isEmpty())
        return;
    const Money difference = refreshBalances(false);
    if (!adjustmentFits(difference)) {
        // The adjustment could not be written and read back.
        m_session.prompts().messageDialog(kAdjustmentTooLarge, mtWarning, mbOK);
        return;
    }
    {
        AccountEdit edit = m_session.edit(RecordChange::Operations);
        Operation *added = nullptr;
        if (auto op = adjustmentOperation(difference, date))
            added = edit.account().appendOperation(std::move(op));
        edit.select(added);
        if (!added)
            edit.discard();
    }
    m_navigator.registerRowClicked();
    setChoiceShown(false);
    reconcile();
}

void ReconciliationWindow::showReconciliationHelp() { ShowHelp(m_session.prompts(), HelpContext::Reconciliation); }
