// The budget line dialog's rules without the dialog: the checks in their
// order, the amount field's exit, the duplicate test of the add, duplicate,
// modify and register commands, and the presets.

#include "model/Account.h"
#include "budget/BudgetLineRules.h"

#include <QtTest>

namespace {

// Packs the literals as raw text, just as a user would type them, with nothing parsed or padded.
// That is what lets the rows pass dates such as 31/02/2024 and amounts such as 12a. The
// subcategory comes last, out of the struct's order, so that it can default to empty.
BudgetLineFields fields(const char *start, const char *end, const char *period, const char *cat, const char *amount,
                        const char *scat = "")
{
    BudgetLineFields f;
    f.start = QString::fromUtf8(start);
    f.end = QString::fromUtf8(end);
    f.period = QString::fromUtf8(period);
    f.category = QString::fromUtf8(cat);
    f.subcategory = QString::fromUtf8(scat);
    f.amount = QString::fromUtf8(amount);
    return f;
}

} // namespace

// QTest stores the cells of a data row by meta type, so the struct has to be declared to Qt before
// addColumn and QFETCH use it. The macro specialises a Qt template and therefore has to stand
// outside the anonymous namespace.
Q_DECLARE_METATYPE(BudgetLineFields)

class TestBudgetLineRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checks_data();
    void checks();
    void checkResults();
    void amountOnExit_data();
    void amountOnExit();
    void duplicates();
    void presets();
};

// Each row pairs one input with the complete list of messages it must give, in the order start,
// end, category, amount. An empty list means that the line is accepted.
void TestBudgetLineRules::checks_data()
{
    QTest::addColumn<BudgetLineFields>("input");
    QTest::addColumn<QStringList>("messages");
    // A missing start has two wordings. This one applies when an end date was typed, whatever the
    // period; the other applies when the period itself needs a start.
    const QString needStartForEnd = QStringLiteral("La fecha de inicio no ha sido indicada\r\n(obligatorio si la fecha de fin está introducida)");
    const QString needStart = QStringLiteral("La fecha de inicio no ha sido indicada\r\n(obligatorio salvo si la periodicidad es mensual)");
    QTest::newRow("weekly without start") << fields("", "", "Semanal", "Casa", "10") << QStringList{needStart};
    // Three faults at once show that the check doesn't stop at the first one. Mensual alone needs
    // no start, so here it is the end date that makes the start compulsory.
    QTest::newRow("end without start, nothing else")
        << fields("", "31/12/2024", "Mensual", "", "")
        << QStringList{needStartForEnd, "Categoría no introducida", "Importe no introducido"};
    QTest::newRow("monthly without dates") << fields("", "", "Mensual", "Casa", "10") << QStringList{};
    // One day too early is refused, while the next row, with both dates equal, passes: the end day
    // belongs to the period.
    QTest::newRow("end before start") << fields("10/03/2024", "09/03/2024", "Mensual", "Casa", "10")
                                      << QStringList{"La fecha de fin no es superior o igual a la fecha de inicio"};
    QTest::newRow("end equals start") << fields("10/03/2024", "10/03/2024", "Mensual", "Casa", "10") << QStringList{};
    QTest::newRow("once with an end") << fields("10/03/2024", "20/03/2024", "Una vez", "Casa", "10") << QStringList{};
    // Each impossible date gets its own message, and the comparison of end with start adds no
    // third one, since there are no two real dates to compare.
    QTest::newRow("dates that do not exist")
        << fields("31/02/2024", "30/02/2024", "Mensual", "Casa", "10")
        << QStringList{"La fecha de inicio no es válida", "Fecha de fin no válida"};
    // Anual needs a start, but "hoy" is not blank, so the message is the one for an invalid date
    // and not the one for a missing date.
    QTest::newRow("text as dates") << fields("hoy", "", "Anual", "Casa", "10") << QStringList{"La fecha de inicio no es válida"};
    QTest::newRow("amount not a number") << fields("", "", "Mensual", "Casa", "12a") << QStringList{"Importe no válido"};
    QTest::newRow("negative amount") << fields("", "", "Mensual", "Casa", "-5") << QStringList{"Importe no válido"};
    // Twenty digits are more than a 64-bit integer can hold, so the amount must be refused and not
    // wrapped round to some other number.
    QTest::newRow("huge amount") << fields("", "", "Mensual", "Casa", "99999999999999999999") << QStringList{"Importe no válido"};
    // Spaces alone count as nothing typed. The amount "5" shows that decimals are optional.
    QTest::newRow("blank category") << fields("", "", "Mensual", "   ", "5") << QStringList{"Categoría no introducida"};
}

// Compares the whole list of messages, so a missing, an extra or a swapped message fails the row.
void TestBudgetLineRules::checks()
{
    QFETCH(BudgetLineFields, input);
    QFETCH(QStringList, messages);
    const BudgetLineCheck c = checkBudgetLineFields(input);
    QStringList got;
    for (const BudgetLineFault &f : c.faults)
        got.append(f.message);
    QCOMPARE(got, messages);
}

// Looks at the other half of the check's result: the texts in stored form, and the field each
// fault points to.
void TestBudgetLineRules::checkResults()
{
    // Day and month with one digit and a decimal point go in; 01/03/2024 and 12,50 come out. Later
    // comparisons of stored text rely on this single form.
    const BudgetLineCheck c = checkBudgetLineFields(fields("1/3/2024", "", "Anual", "Casa", "12.5"));
    QVERIFY(c.ok());
    QCOMPARE(c.start, QStringLiteral("01/03/2024"));
    QCOMPARE(c.end, QString());
    QCOMPARE(c.amount, QStringLiteral("12,50"));
    QCOMPARE(c.faults.isEmpty(), true);
    // The same input as the row "end without start, nothing else", this time checked by field: the
    // three faults must name start, category and amount in that order.
    const BudgetLineCheck d = checkBudgetLineFields(fields("", "31/12/2024", "Mensual", "", ""));
    QCOMPARE(d.faults.at(0).field, BudgetLineField::StartDate);
    QCOMPARE(d.faults.at(1).field, BudgetLineField::Category);
    QCOMPARE(d.faults.at(2).field, BudgetLineField::Amount);
}

// Pairs what is typed with what stays in the field on leaving it. Readable amounts get two
// decimals and a comma.
void TestBudgetLineRules::amountOnExit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::newRow("point") << "12.5" << "12,50";
    QTest::newRow("comma") << "12,5" << "12,50";
    QTest::newRow("integer") << "7" << "7,00";
    // Text that is no amount is replaced by zero, whereas a blank field stays exactly as it was,
    // spaces included. A skipped amount thus doesn't turn into 0,00, and the check can still
    // report it as not entered.
    QTest::newRow("text") << "abc" << "0,00";
    QTest::newRow("blank") << "  " << "  ";
    QTest::newRow("empty") << "" << "";
}

void TestBudgetLineRules::amountOnExit()
{
    QFETCH(QString, typed);
    QFETCH(QString, left);
    QCOMPARE(budgetAmountOnExit(typed), left);
}

// The search returns the stored line itself, so the comparisons below are between pointers: luz
// means that this very object was found, nullptr that the line may be added.
void TestBudgetLineRules::duplicates()
{
    BudgetLineList lines;
    auto *luz = new BudgetLine;
    luz->OperationType = 0;
    luz->Period = QStringLiteral("Mensual");
    luz->Category = QStringLiteral("Casa");
    luz->Subcategory = QStringLiteral("Luz");
    luz->Amount = QStringLiteral("40,00");
    lines.append(luz);
    // Differs from luz in the case of both names and in the amount, and still counts as the same
    // line: 99,00 against 40,00 makes no difference.
    const BudgetLineFields same = fields("", "", "Mensual", "casa", "99,00", "LUZ");
    QCOMPARE(findDuplicateBudgetLine(lines, same, 0), luz);          // adding an expense: refused
    QCOMPARE(findDuplicateBudgetLine(lines, same, 1), nullptr);      // the same as income: stored
    QCOMPARE(findDuplicateBudgetLine(lines, same, -1), luz);         // from the register: kind not compared
    QCOMPARE(findDuplicateBudgetLine(lines, same, 0, luz), nullptr); // modifying the line itself
    // From here each call changes one part of the key, in turn the period, the start date and the
    // subcategory, and each change is enough to make the line a new one.
    QCOMPARE(findDuplicateBudgetLine(lines, fields("", "", "Anual", "Casa", "1", "Luz"), 0), nullptr);
    QCOMPARE(findDuplicateBudgetLine(lines, fields("01/01/2024", "", "Mensual", "Casa", "1", "Luz"), 0), nullptr);
    QCOMPARE(findDuplicateBudgetLine(lines, fields("", "", "Mensual", "Casa", "1"), 0), nullptr);

    BudgetLine stored;
    // The typed fields carry no kind, so storing must leave this value alone; it is still 1
    // afterwards.
    stored.OperationType = 1;
    // The names contain characters that must not reach the stored line. The asserts cover the
    // angle bracket and the semicolon in the category and the bar in the subcategory.
    const BudgetLineFields typed = fields("1/3/2024", "", "Anual", "Casa <A>; B", "12.5", "Sub|x");
    storeBudgetLine(typed, checkBudgetLineFields(typed), stored);
    // QCOMPARE wants the same type on both sides, hence the cast to the field's quint8.
    QCOMPARE(stored.OperationType, quint8(1));
    QCOMPARE(stored.StartDate, QStringLiteral("01/03/2024"));
    QCOMPARE(stored.Period, QStringLiteral("Anual"));
    QCOMPARE(stored.Amount, QStringLiteral("12,50"));
    QVERIFY(!stored.Category.contains(QLatin1Char('<')) && !stored.Category.contains(QLatin1Char(';')));
    QVERIFY(!stored.Subcategory.contains(QLatin1Char('|')));
}

void TestBudgetLineRules::presets()
{
    QCOMPARE(newBudgetLineFields().period, QStringLiteral("Mensual"));
    QVERIFY(newBudgetLineFields().amount.isEmpty());
    Operation op;
    op.Category = QStringLiteral("Casa");
    op.Subcategory = QStringLiteral("Luz");
    op.Debit = QStringLiteral("40,00");
    // Starts at a value that is neither kind, so the 0 expected below can only have been written
    // by the call.
    int kind = -1;
    BudgetLineFields f = budgetLineFieldsFromOperation(op, &kind);
    QCOMPARE(kind, 0);
    QCOMPARE(f.amount, QStringLiteral("40,00"));
    QCOMPARE(f.period, QStringLiteral("Mensual"));
    QVERIFY(f.start.isEmpty() && f.end.isEmpty());
    // With both sides filled the credit wins: the kind turns to 1 and the amount is 15,00, not the
    // 40,00 still in Debit.
    op.Credit = QStringLiteral("15,00");
    f = budgetLineFieldsFromOperation(op, &kind);
    QCOMPARE(kind, 1);
    QCOMPARE(f.amount, QStringLiteral("15,00"));
    // The titles are compared in full because they are close but not alike: this one says "en los
    // ingresos", the one for a line made from an operation says "en ingresos".
    QCOMPARE(budgetAddTitle(1), QStringLiteral("Añadir una operación en los ingresos"));
    QCOMPARE(budgetAddTitle(0), QStringLiteral("Añadir una operación en los gastos"));
    QCOMPARE(budgetModifyTitle(0), QStringLiteral("Modificar una operación de gastos"));
    QCOMPARE(budgetDuplicateTitle(1), QStringLiteral("Duplicar una operación de ingresos"));
    QCOMPARE(budgetFromOperationTitle(1), QStringLiteral("Añadir una operación en ingresos"));
}

// Runs on a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestBudgetLineRules)
#include "tst_budgetlinerules.moc"
