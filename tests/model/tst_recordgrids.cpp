// The grids of the schedules, budget lines, payees, types and notes: their
// headings, rows in the lists' orders, pictures and alignment.

#include "TestSupport.h"

#include "model/Account.h"
#include "budget/BudgetLinesModel.h"
#include "notes/NotesModel.h"
#include "lists/PayeesModel.h"
#include "lists/PaymentTypesModel.h"
#include "schedules/ScheduleModel.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Fills the record grids as their pages do and reads headings, texts, picture numbers and
// alignment back through the model interface. The records are made in an Account, whose sort
// methods put its lists in order; the grids then receive vectors of plain pointers in that order.
// The lists keep the ownership, so a grid must be emptied or destroyed before the account goes. A
// fresh account is made before each test slot and freed after it.
template <class T>
std::vector<T *> allOf(const RecordList<T> &list)
{
    std::vector<T *> rows;
    for (T *item : list)
        rows.push_back(item);
    return rows;
}

} // namespace

class TestRecordGrids : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void otherGrids();

private:
    std::unique_ptr<Account> m_data;
};

void TestRecordGrids::init()
{
    // Fixed so that whatever depends on the current day comes out the same on each run.
    Dates::setTodayForTesting(QDate(2024, 3, 15));
    m_data = std::make_unique<Account>();
}

void TestRecordGrids::cleanup()
{
    // The grids are local to the test slot and already destroyed here, so freeing the records
    // leaves no grid pointing at them.
    m_data.reset();
    Dates::setTodayForTesting(QDate());
}

void TestRecordGrids::otherGrids()
{
    ScheduleModel schedules;
    BudgetLinesModel income(true), expense(false);
    PayeesModel payeeName;
    PaymentTypesModel types;
    NotesModel notes;

    QCOMPARE(schedules.headings(), QStringList({"Fecha inicio", "Fecha fin", "Tipo", "Tercero", "Importe"}));
    QCOMPARE(income.headings(), QStringList({"Periodicidad", "Fecha inicio", "Fecha fin", "Categoría", "Subcategoría", "Importe"}));
    QCOMPARE(payeeName.headings(), QStringList({"Nombre", "Teléfono", "Comentario", "Banco"}));
    QCOMPARE(types.headings(), QStringList({"Nombre", "Descripción", "Tipo de operación"}));
    QCOMPARE(notes.headings(), QStringList({"Notas", "Recordatorio"}));

    // Each record enters the list before its fields are set, so its place means nothing until the
    // list is sorted. This one keeps the default operation type, which counts as an expense.
    auto *e1 = m_data->Schedules.append(new Schedule);
    e1->StartDate = QStringLiteral("10/01/2024");
    e1->Amount = QStringLiteral("20,00");
    auto *e2 = m_data->Schedules.append(new Schedule);
    e2->StartDate = QStringLiteral("05/01/2024");
    e2->OperationType = 1;
    e2->Payee = QStringLiteral("Empresa");
    // As the schedules page fills its grid.
    m_data->sortSchedules();
    schedules.setRecords(allOf(m_data->Schedules));
    QCOMPARE(schedules.rowCount(), 2);
    QCOMPARE(schedules.index(0, 3).data().toString(), QStringLiteral("Empresa")); // income first
    // Column 0 carries the picture number along with its text: 2 for the income row and 0 for the
    // expense row.
    QCOMPARE(schedules.index(0, 0).data(ImageIndexRole).toInt(), 2);
    QCOMPARE(schedules.index(1, 0).data(ImageIndexRole).toInt(), 0);
    QCOMPARE(schedules.index(1, 4).data().toString(), QStringLiteral("20,00"));
    // Only the right-align bit is tested, so the model may combine it with a vertical alignment.
    QVERIFY(Qt::Alignment(schedules.index(1, 4).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);

    for (int i = 0; i < 3; ++i) {
        auto *b = m_data->Budgets.append(new BudgetLine);
        // Gives Cat2 as expense, Cat1 as income and Cat0 as expense. The expenses go in as Cat2,
        // Cat0, so finding Cat0 in row 0 below shows that the sort took effect.
        b->OperationType = i == 1 ? 1 : 0;
        b->Category = QStringLiteral("Cat%1").arg(2 - i);
        b->Amount = QStringLiteral("%1,00").arg(i);
    }
    // As the budget page fills its two grids.
    m_data->sortBudgets();
    std::vector<BudgetLine *> incomeRows, expenseRows;
    // Splitting after the sort keeps the sorted order within each half, as push_back follows the
    // list.
    for (BudgetLine *b : m_data->Budgets)
        (b->OperationType == 0 ? expenseRows : incomeRows).push_back(b);
    income.setRecords(std::move(incomeRows));
    expense.setRecords(std::move(expenseRows));
    QCOMPARE(income.rowCount(), 1);
    QCOMPARE(expense.rowCount(), 2);
    QCOMPARE(income.index(0, 3).data().toString(), QStringLiteral("Cat1"));
    QCOMPARE(expense.index(0, 3).data().toString(), QStringLiteral("Cat0"));
    QCOMPARE(income.index(0, 0).data(ImageIndexRole).toInt(), 2);
    QCOMPARE(expense.index(0, 0).data(ImageIndexRole).toInt(), 0);

    for (const char *name : {"Zapatería", "ana", "Bar"}) {
        auto *t = m_data->Payees.append(new Payee);
        t->Name = QString::fromUtf8(name);
        t->BankName = QStringLiteral("Banco %1").arg(QString::fromUtf8(name));
    }
    m_data->sortPayees();
    payeeName.setRecords(allOf(m_data->Payees));
    // Letter case must not count in the order: by character codes the capitals of Bar and
    // Zapatería would come before the small a of ana.
    QCOMPARE(payeeName.index(0, 0).data().toString(), QStringLiteral("ana"));
    QCOMPARE(payeeName.index(2, 3).data().toString(), QStringLiteral("Banco Zapatería"));

    // By name alone Tarjeta would come before Transferencia, so the order checked below shows that
    // the operation type weighs more than the name.
    auto *debitType = m_data->Types.append(new PaymentType);
    debitType->Name = QStringLiteral("Tarjeta");
    auto *creditType = m_data->Types.append(new PaymentType);
    creditType->Name = QStringLiteral("Transferencia");
    creditType->OperationType = 1;
    m_data->sortTypes();
    types.setRecords(allOf(m_data->Types));
    QCOMPARE(types.index(0, 0).data().toString(), QStringLiteral("Transferencia")); // credit types first
    QCOMPARE(types.index(0, 2).data().toString(), QStringLiteral("Ingreso"));
    QCOMPARE(types.index(1, 2).data().toString(), QStringLiteral("Gasto"));
    QCOMPARE(types.index(0, 0).data(ImageIndexRole).toInt(), 2);

    auto *n = m_data->Notes.append(new Note);
    n->Name = QStringLiteral("Seguro");
    n->Date = QStringLiteral("01/04/2024");
    m_data->sortNotes();
    notes.setRecords(allOf(m_data->Notes));
    QCOMPARE(notes.index(0, 1).data().toString(), QStringLiteral("01/04/2024"));
    QCOMPARE(notes.index(0, 0).data(ImageIndexRole).toInt(), 5);

    // The grids let go of the records before they are freed.
    payeeName.clear();
    types.clear();
    notes.clear();
    // Only the grids are emptied; the records stay in the account's lists until cleanup(). The
    // schedule and budget grids keep their rows and are destroyed at the end of this slot, still
    // before the account.
    QCOMPARE(payeeName.rowCount(), 0);
    QCOMPARE(types.rowCount(), 0);
    QCOMPARE(notes.rowCount(), 0);

    // Made after the clears, so it counts only what refreshHeadings() emits: one signal, even with
    // no rows in the grid.
    QSignalSpy headings(&payeeName, &QAbstractItemModel::headerDataChanged);
    payeeName.refreshHeadings();
    QCOMPARE(headings.count(), 1);
}

QTEST_GUILESS_MAIN(TestRecordGrids)
#include "tst_recordgrids.moc"
