#pragma once

// The reconciliation window of the register ("Conciliar la cuenta").

#include "ui/widgets/AlignedEdit.h"
#include "reconciliation/Reconciliation.h"
#include "ui/widgets/ToolWindows.h"

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class AlignedDateEdit;
class AccountSession;
class RegisterNavigator;

// The statement balance field: digits and one decimal comma ("." and ","
// both give it); the minus key is never typed but toggles a minus sign at
// the start, the caret going to the end. Leaving it reads the amount again.
class StatementEdit : public AlignedEdit
{
    Q_OBJECT
public:
    explicit StatementEdit(UserPrompts &prompts, QWidget *parent = nullptr);

signals:
    void left();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    bool filtersKeys() const override { return true; }
    bool readsAmount() const override { return true; }
    bool filterCharacter(QChar typed, QChar *result) const override;
    QString filterPastedText(const QString &pasted) const override;
};

// "Conciliar la cuenta": the statement's date and final balance. While the
// window exists its balance enters the register's balances, which write the
// difference with the pointed balance back into it. Reconciling marks the
// pointed operations as reconciled on the statement date; with a difference
// the user goes on pointing or lets an adjustment operation close the gap.
class ReconciliationWindow : public ToolDialog
{
    Q_OBJECT
public:
    ReconciliationWindow(AccountSession &session, RegisterNavigator &navigator,
                         QWidget *parent = nullptr);
    ~ReconciliationWindow() override;

    // The statement's date and balance as typed.
    QString statementDateText() const;
    QString statementBalanceText() const;
    // Whether the choice below the difference is shown (the window's tall state).
    bool choiceShown() const;
    // The difference the register computed last.
    Money difference() const { return m_difference; }
    // Shows the register's difference ("%.2f"; empty after a reset).
    void showDifference(const QString &text);
    // The account was opened or closed: today's date, balance "0" (the
    // register is not refreshed for it), no difference, the plain window.
    void resetFields();

public slots:
    void pickStatementDate();
    void statementBalanceChanged();
    void statementBalanceLeft();
    void reconcile();
    void showReconciliationHelp();

signals:
    // The pointed operations were reconciled on `date`.
    void reconciled(const QString &date);

protected:
    void formShow() override;

private:
    void nextClicked();
    bool accountOpen() const;
    void setChoiceShown(bool shown);
    // Recomputes the register's balances, keeping its current row.
    Money refreshBalances(bool resort);
    // The statement's date ("dd/mm/yyyy", today when left empty); empty, with
    // the message shown, when the statement balance is missing or the date
    // typed is none (the field is then emptied).
    QString checkedStatementDate();

    AccountSession &m_session;
    RegisterNavigator &m_navigator;
    Money m_difference;
    bool m_resetting = false;
    AlignedDateEdit *m_statementDateEdit = nullptr;   // "Fecha del extracto"
    QToolButton *m_pickDateButton = nullptr;        // the date picker
    StatementEdit *m_statementBalanceEdit = nullptr;        // "Saldo del extracto"
    QLabel *m_differenceLabel = nullptr;               // the difference, "%.2f"
    QPushButton *m_reconcileButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_helpButton = nullptr;
    QWidget *m_choicePanel = nullptr;             // shown while the difference is offered a choice
    QListWidget *m_choiceList = nullptr;
    QPushButton *m_nextButton = nullptr;
};

