#include "ReconciliationWindow.h"

#include "DatePicker.h"
#include "EntryRules.h"
#include "Account.h"
#include "DialogSound.h"
#include "FieldButtons.h"
#include "DateEdit.h"
#include "MainWindow.h"
#include "PageFillers.h"
#include "UserPrompts.h"
#include "Application.h"
#include "AccountFile.h"
#include <QTextBrowser> // before Help.h, which needs the complete type
#include "HelpViewer.h"

#include <QAction>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Reconciliation;

namespace {
QPointer<TFormRapp> g_rapp;

bool accountOpen() { return DataObject && !CurrentAccountFile.isEmpty(); }
} // namespace

// ---- TStatementEdit ---------------------------------------------------------------------------------

TStatementEdit::TStatementEdit(QWidget *parent) : TLsAlignEdit(parent)
{
    setAlignmentMode(Qt::AlignRight);
    setMaxLength(18);
    setAcceptDrops(false);
}

void TStatementEdit::keyPressEvent(QKeyEvent *e)
{
    const bool command = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    if (!isReadOnly() && !command && e->text() == QLatin1String("-")) {
        setText(ToggleStatementSign(text()));
        setCursorPosition(int(text().size()));
        e->accept();
        return;
    }
    TLsAlignEdit::keyPressEvent(e);
}

void TStatementEdit::focusOutEvent(QFocusEvent *e)
{
    TLsAlignEdit::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason)
        emit left();
}

bool TStatementEdit::filterCharacter(QChar typed, QChar *result) const
{
    const int start = selectedText().isEmpty() ? cursorPosition() : selectionStart();
    const KeyFilterResult r = FilterAmountKey(text(), start, int(selectedText().size()), typed, false);
    *result = r.character;
    return r.accepted;
}

QString TStatementEdit::filterPastedText(const QString &pasted) const
{
    QString flat = pasted;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    const int start = selectedText().isEmpty() ? cursorPosition() : selectionStart();
    return FilterPastedAmount(text(), start, int(selectedText().size()), flat.trimmed(), true);
}

// ---- TFormRapp ---------------------------------------------------------------------------------------

TFormRapp::TFormRapp(QWidget *parent)
    : TToolDialog(QStringLiteral("FormRapp"), ToolWindowOrder::Rapp, &TfrmMainQZ::FormRappShown,
                  HelpContext::Reconciliation, parent)
{
    setWindowTitle(QStringLiteral("Conciliar la cuenta"));
    setWindowFlag(Qt::Tool, true);
    SetFormVistaFont(this);

    const int fieldWidth = fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 18;

    EditD_Rapp = new TKXDateLsAlignEdit(this);
    EditD_Rapp->setObjectName(QStringLiteral("EditD_Rapp"));
    EditD_Rapp->setAlignmentMode(Qt::AlignRight);
    EditD_Rapp->setFixedWidth(fieldWidth + 30);
    SpeedButton1 = FieldButtons::makeButton(FieldButtons::calendarIcon(), QStringLiteral("Elegir una fecha"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    EditSolde = new TStatementEdit(this);
    EditSolde->setObjectName(QStringLiteral("EditSolde"));
    EditSolde->setFixedWidth(fieldWidth + 30);
    EditSolde->setText(QStringLiteral("0"));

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

    ButtonRapprocher = new QPushButton(QStringLiteral("&Conciliar"), this);
    ButtonRapprocher->setObjectName(QStringLiteral("ButtonRapprocher"));
    ButtonRapprocher->setDefault(true);
    ButtonClose = new QPushButton(QStringLiteral("&Cerrar"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setAutoDefault(false);
    ButtonHelpRapp = new QPushButton(QStringLiteral("&Ayuda"), this);
    ButtonHelpRapp->setObjectName(QStringLiteral("ButtonHelpRapp"));
    ButtonHelpRapp->setAutoDefault(false);
    for (QPushButton *b : {ButtonRapprocher, ButtonClose, ButtonHelpRapp})
        b->setMinimumWidth(qMax(104, b->sizeHint().width() + 12));

    const auto caption = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(8);
    fields->addWidget(caption(QStringLiteral("&Fecha del extracto"), EditD_Rapp), 0, 0);
    auto *dateBox = new QHBoxLayout;
    dateBox->setSpacing(2);
    dateBox->addWidget(EditD_Rapp);
    dateBox->addWidget(SpeedButton1);
    fields->addLayout(dateBox, 0, 1, Qt::AlignLeft);
    fields->addWidget(caption(QStringLiteral("&Saldo del extracto"), EditSolde), 1, 0);
    fields->addWidget(EditSolde, 1, 1, Qt::AlignLeft);
    auto *ecartCaption = new QLabel(QStringLiteral("Diferencia con el extracto (debe ser 0)"), this);
    fields->addWidget(ecartCaption, 2, 0);
    fields->addWidget(LabelEcart, 2, 1, Qt::AlignLeft);

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(ButtonRapprocher);
    buttons->addWidget(ButtonClose);
    buttons->addWidget(ButtonHelpRapp);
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
    ListErrorRapp = new QListWidget(PanelChoice);
    ListErrorRapp->setObjectName(QStringLiteral("ListErrorRapp"));
    ListErrorRapp->addItems(ChoiceItems());
    ListErrorRapp->setCurrentRow(ContinuePointing);
    ListErrorRapp->setFixedHeight(ListErrorRapp->sizeHintForRow(0) * 2 + 2 * ListErrorRapp->frameWidth() + 8);
    ButtonSuivant = new QPushButton(QStringLiteral("&Siguiente"), PanelChoice);
    ButtonSuivant->setObjectName(QStringLiteral("ButtonSuivant"));
    ButtonSuivant->setAutoDefault(false);
    ButtonSuivant->setMinimumWidth(ButtonRapprocher->minimumWidth());
    auto *line = new QFrame(PanelChoice);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *choiceRow = new QHBoxLayout;
    choiceRow->setSpacing(18);
    choiceRow->addWidget(ListErrorRapp, 1);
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

    setTabOrder(EditD_Rapp, EditSolde);
    setTabOrder(EditSolde, ButtonRapprocher);
    setTabOrder(ButtonRapprocher, ButtonClose);
    setTabOrder(ButtonClose, ButtonHelpRapp);
    setTabOrder(ButtonHelpRapp, ListErrorRapp);
    setTabOrder(ListErrorRapp, ButtonSuivant);

    connect(SpeedButton1, &QToolButton::clicked, this, &TFormRapp::SpeedButton1Click);
    connect(EditSolde, &QLineEdit::textChanged, this, &TFormRapp::EditSoldeChange);
    connect(EditSolde, &TStatementEdit::left, this, &TFormRapp::EditSoldeExit);
    connect(ButtonRapprocher, &QPushButton::clicked, this, &TFormRapp::ButtonRapprocherClick);
    connect(ButtonSuivant, &QPushButton::clicked, this, &TFormRapp::ButtonSuivantClick);
    connect(ButtonClose, &QPushButton::clicked, this, &TToolDialog::ButtonCloseClick);
    connect(ButtonHelpRapp, &QPushButton::clicked, this, &TFormRapp::ButtonHelpRappClick);
    connect(ListErrorRapp, &QListWidget::itemDoubleClicked, this, &TFormRapp::ButtonSuivantClick);

    // FormCreate: today's date.
    EditD_Rapp->setText(Dates::format(Dates::today()));
}

bool TFormRapp::ChoiceShown() const { return PanelChoice->isVisibleTo(this); }

void TFormRapp::setChoiceShown(bool shown)
{
    PanelChoice->setVisible(shown);
    adjustSize();
}

void TFormRapp::FormShow()
{
    ListErrorRapp->setCurrentRow(ContinuePointing);
    setChoiceShown(false);
    // The difference of the statement kept in the window, at once.
    if (accountOpen())
        refreshBalances(false);
    EditSolde->setFocus(Qt::OtherFocusReason);
}

void TFormRapp::ShowDifference(const QString &text)
{
    LabelEcart->setText(text);
    m_difference = Money::parseOrZero(text);
    const QString colour = text.isEmpty() ? QString()
        : (m_difference.isZero() ? QStringLiteral("color: #2E7D32;") : QStringLiteral("color: #B3261E;"));
    LabelEcart->setStyleSheet(colour);
}

void TFormRapp::ResetFields()
{
    m_resetting = true;
    EditD_Rapp->setText(Dates::format(Dates::today()));
    EditSolde->setText(QStringLiteral("0"));
    m_resetting = false;
    ShowDifference(QString());
    ListErrorRapp->setCurrentRow(ContinuePointing);
    setChoiceShown(false);
}

Money TFormRapp::refreshBalances(bool resort)
{
    TKXOperation *current = frmMainQZ ? frmMainQZ->CurrentOperation() : nullptr;
    const TBalancePanel p = RefreshOperationsGrid(resort);
    if (frmMainQZ && current)
        frmMainQZ->SelectOperationRow(current);
    m_difference = p.All.Difference;
    return m_difference;
}

void TFormRapp::SpeedButton1Click()
{
    TFormCalandar form(this);
    form.SetDateText(NormalizeDateEntry(EditD_Rapp->text()).text);
    FieldButtons::moveOnScreen(&form, EditD_Rapp->mapToGlobal(QPoint(3, 42)));
    if (form.exec() != QDialog::Accepted)
        return;
    const QString text = form.GetDateText();
    if (!text.isEmpty())
        EditD_Rapp->setText(text);
}

void TFormRapp::EditSoldeChange()
{
    if (m_resetting || EditSolde->text() == QLatin1String("-") || !accountOpen())
        return;
    refreshBalances(false);
}

void TFormRapp::EditSoldeExit()
{
    const QString t = StatementTextOnExit(EditSolde->text());
    if (t != EditSolde->text())
        EditSolde->setText(t);
}

void TFormRapp::ButtonRapprocherClick()
{
    if (!accountOpen())
        return;
    // 1. The statement balance is required.
    if (StatementMissing(EditSolde->text())) {
        ShowMessageDlg(kStatementMissing, mtInformation, mbOK);
        return;
    }
    // 2. The statement date: today when empty; a text that is no date is refused and emptied.
    const StatementDate d = StatementDateOf(EditD_Rapp->text());
    if (!d.ok) {
        NormalizeDateEditText(EditD_Rapp); // the warning
        EditD_Rapp->clear();
        return;
    }
    if (!EditD_Rapp->text().trimmed().isEmpty() && EditD_Rapp->text() != d.date)
        EditD_Rapp->setText(d.date);
    // 3. The balances with the statement as it stands.
    const Money difference = refreshBalances(false);
    // 4. A difference: the user chooses what to do.
    if (!difference.isZero()) {
        ListErrorRapp->setCurrentRow(ContinuePointing);
        setChoiceShown(true);
        PlayDialogSound();
        return;
    }
    // 5. Every pointed operation is reconciled on the statement date.
    ReconcilePointed(*DataObject, d.date);
    TKXOperation *current = frmMainQZ ? frmMainQZ->CurrentOperation() : nullptr;
    if (frmMainQZ) {
        frmMainQZ->RefreshRegister(true);
        if (current)
            frmMainQZ->SelectOperationRow(current);
    }
    ShowMessageDlg(kDone, mtInformation, mbOK);
    if (frmMainQZ)
        if (auto *info = frmMainQZ->findChild<QLabel *>(QStringLiteral("LabelInfoRap")))
            info->setText(d.date);
    AccountModified = true;
    close();
}

void TFormRapp::ButtonSuivantClick()
{
    if (!accountOpen())
        return;
    if (ListErrorRapp->currentRow() != AdjustBalance) {
        // Back to pointing in the register.
        setChoiceShown(false);
        return;
    }
    // The adjustment is dated and sized as the reconciliation will be.
    if (StatementMissing(EditSolde->text())) {
        ShowMessageDlg(kStatementMissing, mtInformation, mbOK);
        return;
    }
    const StatementDate d = StatementDateOf(EditD_Rapp->text());
    if (!d.ok) {
        NormalizeDateEditText(EditD_Rapp);
        EditD_Rapp->clear();
        return;
    }
    const Money difference = refreshBalances(false);
    TKXOperation *added = nullptr;
    if (auto op = AdjustmentOperation(difference, d.date))
        added = DataObject->AppendOperation(std::move(op));
    if (frmMainQZ) {
        frmMainQZ->RefreshRegister(true);
        if (added)
            frmMainQZ->SelectOperationRow(added);
        frmMainQZ->GrilleCompteClick();
    }
    setChoiceShown(false);
    if (added)
        AccountModified = true;
    ButtonRapprocherClick();
}

void TFormRapp::ButtonHelpRappClick() { ShowHelp(HelpContext::Reconciliation); }

// ---- Access ------------------------------------------------------------------------------------------

TFormRapp *GetFormRapp()
{
    if (!g_rapp)
        g_rapp = new TFormRapp(frmMainQZ);
    return g_rapp;
}

TFormRapp *ExistingFormRapp() { return g_rapp; }

void ShowRappDifference(const QString &text)
{
    if (g_rapp)
        g_rapp->ShowDifference(text);
}

// ---- The main window's reconciliation commands -----------------------------------------------------------

void TfrmMainQZ::buildReconcileCommands()
{
    QAction *reconcile = Action(QStringLiteral("AccountReconcile"));
    reconcile->setVisible(true);
    connect(reconcile, &QAction::triggered, this, [this] {
        // Rapprochement1Click: on the account page, unless the window is shown already.
        if (ActivePage() != TabCompte || FormRappShown || CurrentAccountFile.isEmpty())
            return;
        TFormRapp *f = GetFormRapp();
        f->show();
        f->raise();
        f->activateWindow();
    });
    QAction *help = Action(QStringLiteral("RecordReconcileHelp"));
    help->setVisible(true);
    connect(help, &QAction::triggered, this, [] { ShowHelp(HelpContext::Reconciliation); });

    // While the window exists, its statement balance enters the register's balances.
    AccountHooks().statementText = [] {
        const TFormRapp *f = ExistingFormRapp();
        return f ? f->EditSolde->text() : QString();
    };
    // Opening or closing an account resets its fields.
    PageFillerHooks &hooks = PageHooks();
    hooks.resetAccountPage = [previous = hooks.resetAccountPage] {
        if (previous)
            previous();
        if (TFormRapp *f = ExistingFormRapp())
            f->ResetFields();
    };
}
