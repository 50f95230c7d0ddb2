// What the budget page, its copy command and the alerts make of an
// evaluation: the rows with headings, totals and balance (hide-null
// included), the clipboard text, and the overrun text of the alerts with
// and without detail.

#include "model/Account.h"
#include "budget/BudgetEvaluation.h"
#include "budget/BudgetTable.h"
#include "model/Dates.h"

#include <QtTest>

namespace {

// Takes the parsed amounts with value() and no check, so the literals given here must be readable
// amounts such as "1234567,89".
BudgetRow row(bool income, const char *cat, const char *real, const char *budget, const char *scat = "")
{
    BudgetRow r;
    r.income = income;
    r.category = QString::fromUtf8(cat);
    r.subcategory = QString::fromUtf8(scat);
    r.real = Money::parse(QString::fromUtf8(real)).value();
    r.budget = Money::parse(QString::fromUtf8(budget)).value();
    return r;
}

// Turns each row into its five cells joined by bars, so a whole table can be compared as a list of
// strings. A blank row reads as four bars. The row's style is not part of the text and has to be
// checked apart.
QStringList lines(const BudgetTable &t)
{
    QStringList out;
    for (const BudgetTableRow &r : t.rows)
        out.append(QStringList{r.cells[0], r.cells[1], r.cells[2], r.cells[3], r.cells[4]}.join(QLatin1Char('|')));
    return out;
}

// The account of the acceptance case: a salary and a food budget, both overrun one way.
void salaryAndFood(Account &a)
{
    // Kind 1 is income and 0 is expense, as in the stored lines. The names go through fromUtf8
    // because "Alimentación" has an accent.
    const auto line = [&a](int kind, const char *cat, const char *amount) {
        auto *b = new BudgetLine;
        b->OperationType = quint8(kind);
        b->Period = QStringLiteral("Mensual");
        b->Category = QString::fromUtf8(cat);
        b->Amount = QString::fromUtf8(amount);
        a.Budgets.append(b);
    };
    line(1, "Salario", "1000,00");
    line(0, "Alimentación", "300,00");
    // The operations fall on 5 March, inside the month evaluated and before the day that init()
    // sets as today. The account takes over each operation, hence the unique_ptr and the move.
    const auto op = [&a](const char *debit, const char *credit, const char *cat) {
        auto o = std::make_unique<Operation>();
        o->Date = QStringLiteral("05/03/2024");
        o->Debit = QString::fromUtf8(debit);
        o->Credit = QString::fromUtf8(credit);
        o->Category = QString::fromUtf8(cat);
        a.appendOperation(std::move(o));
    };
    op("", "1200,00", "Salario");
    op("350,00", "", "Alimentación");
}

QList<BudgetRow> evaluateMarch(const Account &a);

// One account serves several tests. It is filled on the first call only: without the emptiness
// test each further call would add the lines and operations again and double the totals. It is
// handed out const so that no test can change it for the next.
const Account &acceptanceAccount()
{
    static Account a;
    if (a.Budgets.isEmpty())
        salaryAndFood(a);
    return a;
}

QList<BudgetRow> evaluateMarch(const Account &a)
{
    // Month 3 of 2024 is March. Today is passed both here and to the evaluation, so the result
    // depends on the day fixed in init().
    const BudgetPeriod p = resolveBudgetPeriod(budgetPeriodChoice(3, 2024), Dates::today());
    return evaluateBudget(a.Operations, a.Budgets, p, Dates::today()).rows;
}

} // namespace

class TestBudgetTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls init() before every test function and cleanup() after it, even when the test
    // failed. With today fixed at 10 March 2024 the evaluation gives the same rows on whatever day
    // the tests run.
    void init()
    {
        Dates::setTodayForTesting(QDate(2024, 3, 10));
    }
    void cleanup() { Dates::setTodayForTesting(QDate()); }

    void noLines();
    void salaryAndFoodRows();
    void hideNull();
    void clipboardText();
    void alertTexts();
    void alertWithoutOverrun();
    void alertBalancedOverrun();
};

// Without rows the two kinds lose their headings, but the column titles, a blank row, both totals
// and the balance remain.
void TestBudgetTable::noLines()
{
    const BudgetTable t = buildBudgetTable({}, false, QStringLiteral("€"));
    // The expected list stands in parentheses because the preprocessor would otherwise split the
    // braces at their commas. The space after TOTAL INGRESOS, TOTAL GASTOS and SALDO belongs to
    // the cell text.
    QCOMPARE(lines(t), (QStringList{"Categoría|Subcategoría|Real|Presupuestado|Diferencia", "||||",
                                    "TOTAL INGRESOS ||0,00|0,00|0,00", "TOTAL GASTOS ||0,00|0,00|0,00",
                                    "SALDO ||||0,00 \u20AC"}));
}

// A positive difference is good for the user in both kinds. Income takes real minus budget, 1200 -
// 1000 = 200; expenses take budget minus real, 300 - 350 = -50. The balance adds the two
// differences to 150,00; it is not income less expenses, which would be 850.
void TestBudgetTable::salaryAndFoodRows()
{
    const BudgetTable t = buildBudgetTable(evaluateMarch(acceptanceAccount()), false, QStringLiteral("€"));
    QCOMPARE(lines(t), (QStringList{"Categoría|Subcategoría|Real|Presupuestado|Diferencia", "INGRESOS ||||",
                                    "Salario||1200,00|1000,00|200,00", "GASTOS ||||",
                                    "Alimentación||350,00|300,00|-50,00", "||||",
                                    "TOTAL INGRESOS ||1200,00|1000,00|200,00", "TOTAL GASTOS ||350,00|300,00|-50,00",
                                    "SALDO ||||150,00 \u20AC"}));
    // Row 0 holds the column titles, so the first heading is at 1 and the first group at 2.
    QCOMPARE(t.rows.at(1).style, BudgetRowStyle::Heading);
    QCOMPARE(t.rows.at(2).style, BudgetRowStyle::Group);
    QCOMPARE(t.rows.last().style, BudgetRowStyle::Balance);
    // Large amounts keep every digit; the balance shows thousands separators.
    const BudgetTable big = buildBudgetTable({row(true, "Premio", "1234567,89", "0,00")}, false, QStringLiteral("€"));
    QCOMPARE(big.rows.last().cells[4], QStringLiteral("1.234.567,89 \u20AC"));
}

// A row is hidden when its real amount is zero, even if it has a budget, and it then leaves the
// totals too: expenses show 30,00 budgeted, not 80,00, and income shows 0,00, not 100,00. The
// INGRESOS heading stays although no row is left under it.
void TestBudgetTable::hideNull()
{
    const QList<BudgetRow> rows = {row(true, "Beca", "0,00", "100,00"), row(false, "Casa", "0,00", "50,00"),
                                   row(false, "Ocio", "20,00", "30,00")};
    const BudgetTable t = buildBudgetTable(rows, true, QStringLiteral("€"));
    QCOMPARE(lines(t), (QStringList{"Categoría|Subcategoría|Real|Presupuestado|Diferencia", "INGRESOS ||||",
                                    "GASTOS ||||", "Ocio||20,00|30,00|10,00", "||||",
                                    "TOTAL INGRESOS ||0,00|0,00|0,00", "TOTAL GASTOS ||20,00|30,00|10,00",
                                    "SALDO ||||10,00 \u20AC"}));
    // With hiding off: column titles, two headings, three groups, a blank row, two totals and the
    // balance make ten.
    QCOMPARE(buildBudgetTable(rows, false, QStringLiteral("€")).rows.size(), 10);
}

// Cells are parted by tabs and rows ended by CR LF. The lone CR inside the title must survive as
// it is, so splitting at CR LF keeps the title in one piece.
void TestBudgetTable::clipboardText()
{
    const BudgetTable t = buildBudgetTable(evaluateMarch(acceptanceAccount()), false, QStringLiteral("€"));
    const QString text = budgetClipboardText(QStringLiteral("Casa\rEstado del presupuesto, mes: Marzo 2024"), t.rows);
    const QStringList l = text.split(QStringLiteral("\r\n"));
    // The title and nine table rows make ten lines; the eleventh piece is the empty text after the
    // last CR LF.
    QCOMPARE(l.size(), 11); // ten lines, each ended by CR LF
    // The title is padded with four tabs, so it has five cells like every other row.
    QCOMPARE(l.at(0), QStringLiteral("Casa\rEstado del presupuesto, mes: Marzo 2024\t\t\t\t"));
    QCOMPARE(l.at(1), QStringLiteral("Categoría\tSubcategoría\tReal\tPresupuestado\tDiferencia"));
    QCOMPARE(l.at(2), QStringLiteral("INGRESOS \t\t\t\t"));
    QCOMPARE(l.at(3), QStringLiteral("Salario\t\t1200,00\t1000,00\t200,00"));
    QCOMPARE(l.at(6), QStringLiteral("\t\t\t\t"));
    QCOMPARE(l.at(7), QStringLiteral("TOTAL INGRESOS \t\t1200,00\t1000,00\t200,00"));
    QCOMPARE(l.at(9), QStringLiteral("SALDO \t\t\t\t150,00 \u20AC"));
    QVERIFY(l.at(10).isEmpty());
}

// The lines of an alert are separated by a lone CR, with none after the last. Columns are made
// with spaces, so the exact number of spaces matters.
void TestBudgetTable::alertTexts()
{
    const QList<BudgetRow> rows = evaluateMarch(acceptanceAccount());
    const QString plain = budgetAlertText(rows, QStringLiteral(" (Marzo 2024)"), false);
    const QString expected = QStringLiteral("- Alertas sobre el presupuesto: (Marzo 2024)\r"
                                            "  Total ingresos:                          200,00\r"
                                            "  Total gastos:                            -50,00\r"
                                            "  Saldo:                                   150,00");
    QCOMPARE(plain, expected);
    QCOMPARE(plain.size(), 194);
    // Two spaces and 47 hyphens make 49 characters, the width of the lines between the rules.
    const QString rule = QStringLiteral("  ") + QString(47, QLatin1Char('-'));
    const QString detailed = budgetAlertText(rows, QStringLiteral(" (Marzo 2024)"), true);
    // Only the food budget is overrun, so there is an expenses block and no [Ingresos] block. The
    // totals still count both kinds.
    QCOMPARE(detailed, QStringLiteral("- Alertas sobre el presupuesto: (Marzo 2024)\r")
                           + QStringLiteral("  Categorías          S/Categorías          Saldo\r") + rule
                           + QStringLiteral("\r  [Gastos]\r  Alimentación                             -50,00\r") + rule
                           + QStringLiteral("\r  Total ingresos:                          200,00\r"
                                            "  Total gastos:                            -50,00\r"
                                            "  Saldo:                                   150,00"));
    QCOMPARE(detailed.size(), 405);
    // Both kinds overrun: income first, a blank line between; long names are not cut.
    const QList<BudgetRow> both = {row(true, "Salario", "900,00", "1000,00"),
                                   row(false, "Una categoría muy larga", "350,00", "300,00", "Sub")};
    const QString text = budgetAlertText(both, QStringLiteral(" (Del 01/03/2024 al 16/03/2024)"), true);
    QVERIFY(text.startsWith(QStringLiteral("- Alertas sobre el presupuesto: (Del 01/03/2024 al 16/03/2024)\r")));
    // After two spaces of margin come the category padded to 20, the subcategory padded to 17 and
    // the amount set right in 10. For Salario that is 7 + 13, then 17, then 3 + 7 for "-100,00".
    const QString income = QStringLiteral("  Salario") + QString(13 + 17 + 3, QLatin1Char(' ')) + QStringLiteral("-100,00");
    // The category has 23 characters, more than its 20, so it gets no padding and the subcategory
    // follows at once. The line simply grows by three; the other two columns keep their widths of
    // 17 and 10.
    const QString expense = QStringLiteral("  Una categoría muy largaSub") + QString(14 + 4, QLatin1Char(' ')) + QStringLiteral("-50,00");
    QVERIFY(text.contains(QStringLiteral("  [Ingresos]\r") + income + QStringLiteral("\r\r  [Gastos]\r") + expense + QLatin1Char('\r')));
}

// Income above budget and expenses below it, +200 and +50, raise no alert. The text is empty even
// with detail, without so much as a title.
void TestBudgetTable::alertWithoutOverrun()
{
    const QList<BudgetRow> rows = {row(true, "Salario", "1200,00", "1000,00"), row(false, "Alimentación", "350,00", "400,00")};
    QCOMPARE(budgetAlertText(rows, QStringLiteral(" (Marzo 2024)"), false), QString());
    QCOMPARE(budgetAlertText(rows, QStringLiteral(" (Marzo 2024)"), true), QString());
    QCOMPARE(budgetAlertText({}, QStringLiteral(" (Marzo 2024)"), true), QString());
}

void TestBudgetTable::alertBalancedOverrun()
{
    // One group overspent, balanced by the others: the totals stay at or above 0.
    const QList<BudgetRow> rows = {row(false, "Casa", "120,00", "100,00"), row(false, "Ocio", "10,00", "50,00")};
    QCOMPARE(budgetAlertText(rows, QStringLiteral(" (Marzo 2024)"), false), QString());
    const QString detailed = budgetAlertText(rows, QStringLiteral(" (Marzo 2024)"), true);
    // endsWith also proves that no closing rule follows the group when there are no totals to
    // show.
    QVERIFY(detailed.endsWith(QStringLiteral("  [Gastos]\r  Casa") + QString(16 + 17 + 4, QLatin1Char(' ')) + QStringLiteral("-20,00")));
    QVERIFY(!detailed.contains(QStringLiteral("Total")));
}

QTEST_GUILESS_MAIN(TestBudgetTable)
#include "tst_budgettable.moc"
