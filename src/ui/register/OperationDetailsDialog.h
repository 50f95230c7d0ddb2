#pragma once

// The window that shows every detail of one operation of the register.

#include "ui/widgets/DateEdit.h"
#include "printing/DialogPrintouts.h"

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

    // Writes the date field as the operation's reconciliation date and marks
    // the account modified (also when the date did not change).
    void applyMarkDate();

    // What "&Imprimir" prints: the texts shown, the split lines included.
    printing::RecordDetail recordDetail() const;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void pickMarkDate();
    void printDetail();
    void showHelp();

    AccountSession &m_session;
    Operation *m_op;

    QLabel *m_dateLabel = nullptr;
    QLabel *m_valueDateLabel = nullptr;
    QLabel *m_typeLabel = nullptr;
    QLabel *m_payeeLabel = nullptr;
    QLabel *m_categoryLabel = nullptr;
    QLabel *m_subcategoryLabel = nullptr;
    QLabel *m_noteLabel = nullptr;
    QLabel *m_debitLabel = nullptr;
    QLabel *m_creditLabel = nullptr;
    QLabel *m_markLabel = nullptr;
    QLabel *m_balanceLabel = nullptr;
    QLabel *m_linkedAccountLabel = nullptr;
    QLabel *m_linkIdLabel = nullptr;
    PointDateEdit *m_markDateEdit = nullptr;
    QToolButton *m_markDateButton = nullptr;
    QTreeWidget *m_splitsList = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_helpButton = nullptr;
};
