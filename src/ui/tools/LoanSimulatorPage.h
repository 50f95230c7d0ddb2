#pragma once

#include "tools/LoanSimulator.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QWidget>

class AccountSession;
class QAction;
class QCheckBox;
class QMenu;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
struct Workspace;

// The amortisation table as a read-only model: cells formatted when drawn.
class LoanTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setTable(LoanSimulator::Table table);
    const LoanSimulator::Table &table() const { return m_table; }
    // Backgrounds of the odd and even rows and of the number column.
    void setColors(const QColor &odd, const QColor &even, const QColor &numbers);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    LoanSimulator::Table m_table;
    QColor m_odd, m_even, m_numbers;
};

// The simulation page: the loan's inputs on the left, the amortisation table
// and its totals on the right; the parameters are saved to and loaded from
// ".emp" files. The table is emptied whenever the page is shown and when an
// account is opened (the inputs are then reset too).
class LoanSimulatorPage : public QWidget
{
    Q_OBJECT
public:
    LoanSimulatorPage(AccountSession &session, Workspace &workspace, QWidget *parent = nullptr);

    LoanSimulator::Parameters parameters() const;
    void setParameters(const LoanSimulator::Parameters &p);
    // Empties the table and the totals.
    void clearTable();
    // Empties the fields, monthly, insurance as a value, proportional rate.
    void resetInputs();
    // "Calcular": the checks, then the table.
    void calculate();
    // Reads a parameter file and calculates; false (the user told) when it cannot be read.
    bool loadFile(const QString &path);
    // Writes the parameters; asks first when the file exists. False when not written.
    bool saveFile(const QString &path);

    LoanTableModel *model() const { return m_model; }
    QTableWidget *totalsGrid() const { return m_totals; }
    QLineEdit *dateEdit() const { return m_date; }
    QLineEdit *amountEdit() const { return m_amount; }
    QLineEdit *rateEdit() const { return m_rate; }
    QLineEdit *durationEdit() const { return m_duration; }
    QLineEdit *insuranceEdit() const { return m_insurance; }
    QCheckBox *percentBox() const { return m_percent; }
    QCheckBox *equivalentBox() const { return m_equivalent; }
    QComboBox *periodCombo() const { return m_period; }
    QPushButton *calculateButton() const { return m_calculate; }
    QPushButton *saveButton() const { return m_save; }
    // The table's popup menu and its exports (delimited text, HTML, XML).
    QMenu *exportMenu() const { return m_exportMenu; }
    QAction *exportTextAction() const { return m_exportText; }
    QAction *exportHtmlAction() const { return m_exportHtml; }
    QAction *exportXmlAction() const { return m_exportXml; }
    // Enables the exports while the table has at least two instalments.
    void updateExportCommands();
    // The print command: run by "Imprimir la simulación", whose state it gives.
    void setPrintCommand(QAction *print);
    // Prints the amortisation table with its totals and the rate.
    void printTable();
    QPushButton *printButton() const { return m_print; }

signals:
    // The button "Calculadora financiera".
    void financialCalculatorRequested();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateButtons();
    void applyColors();
    void chooseDate();
    void chooseAndLoad();
    void chooseAndSave();

    Workspace &m_workspace;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_rate = nullptr;
    QLineEdit *m_duration = nullptr;
    QLineEdit *m_insurance = nullptr;
    QCheckBox *m_proportional = nullptr;
    QCheckBox *m_equivalent = nullptr;
    QCheckBox *m_value = nullptr;
    QCheckBox *m_percent = nullptr;
    QComboBox *m_period = nullptr;
    QPushButton *m_calculate = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_print = nullptr;
    QTableView *m_grid = nullptr;
    QTableWidget *m_totals = nullptr;
    LoanTableModel *m_model = nullptr;
    AccountSession *m_session = nullptr;
    QMenu *m_exportMenu = nullptr;
    QAction *m_exportText = nullptr;
    QAction *m_exportHtml = nullptr;
    QAction *m_exportXml = nullptr;
};
