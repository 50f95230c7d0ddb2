#pragma once

// The window that shows every detail of one operation of the register.

#include "DateEdit.h"
#include "DialogPrintouts.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class AccountSession;
struct Operation;

// The reconciliation date field of the details window: a double click opens
// the date picker, and leaving it applies the date.
class PointDateEdit : public DateEdit
{
    Q_OBJECT
public:
    using DateEdit::DateEdit;
signals:
    void doubleClicked();
    void left();
protected:
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
};

// "Detalles sobre el registro seleccionado": every value of one operation, its
// split lines, and its reconciliation date, which can be changed here.
class OperationDetailsDialog : public QDialog
{
    Q_OBJECT
public:
    OperationDetailsDialog(AccountSession &session, Operation *op, QWidget *parent = nullptr);

    QLabel *LabelDate = nullptr;
    QLabel *LabelDateValue = nullptr;
    QLabel *LabelType = nullptr;
    QLabel *LabelPayee = nullptr;
    QLabel *LabelCat = nullptr;
    QLabel *LabelScat = nullptr;
    QLabel *LabelNotes = nullptr;
    QLabel *LabelDebit = nullptr;
    QLabel *LabelCredit = nullptr;
    QLabel *LabelP = nullptr;
    QLabel *LabelBalance = nullptr;
    QLabel *LabelLink = nullptr;
    QLabel *LabelIdLien = nullptr;
    PointDateEdit *EditDateP = nullptr;
    QToolButton *Speed_D = nullptr;
    QTreeWidget *ListViewInfo = nullptr;
    QPushButton *ButtonClose = nullptr;
    QPushButton *CustomButtonPrint = nullptr;
    QPushButton *ButtonHelp = nullptr;

    // Writes the date field as the operation's reconciliation date and marks
    // the account modified (also when the date did not change).
    void applyPointDate();
    void speed_DClick();
    void customButtonPrintClick();
    void buttonHelpClick();

    // What "&Imprimir" prints: the texts shown, the split lines included.
    printing::RecordDetail recordDetail() const;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    AccountSession &m_session;
    Operation *m_op;
};
