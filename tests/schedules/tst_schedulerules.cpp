// The schedule dialog's rules without widgets: the checks of OK, storing the
// fields, the presets, the budget copy, the linked-account list, the date
// steps and the entry of a listed due occurrence.

#include "RecordingEditOwner.h"
#include "model/Account.h"
#include "session/AccountSession.h"
#include "storage/AtomicFile.h"
#include "schedules/ScheduleRules.h"
#include "AccountBuilder.h"
#include "TestSupport.h"
#include "model/Utils.h"
#include "storage/AccountFile.h"

#include <QtTest>

// Checks the schedule rules as plain functions, comparing the texts and enums they return with
// expected values. Tables of ScheduleFields, which is why that type is registered with Qt here,
// run the checks of OK; other tests pass a schedule, a register row or a date text through one
// rule and look at the result. The two tests for due occurrences go further: they enter operations
// into an AccountSession and read account files in a temporary folder back as bytes, with
// ScriptedUi in place of the user.
Q_DECLARE_METATYPE(ScheduleFields)

namespace {

// Fields that pass the checks, so a table row can change one of them and know which rule it meets.
// The end date stays empty, which is accepted as long as Prev is false.
ScheduleFields validFields()
{
    ScheduleFields f = newScheduleFields();
    f.StartDate = QStringLiteral("01/06/2024");
    f.Type = QStringLiteral("Gasto");
    f.Payee = QStringLiteral("Iberdrola");
    f.Category = QStringLiteral("Vivienda");
    f.Amount = QStringLiteral("45,50");
    return f;
}

// Keeps the order and the number of the faults, so comparing with an expected list also catches an
// extra, missing or reordered message.
QStringList messages(const QList<ScheduleFault> &faults)
{
    QStringList out;
    for (const ScheduleFault &f : faults)
        out.append(f.Message);
    return out;
}

// An account file of the data folder with one operation.
void writeAccount(const QString &path, const QString &password = QString())
{
    AccountBuilder b;
    b.details().Password = password;
    b.operation(QStringLiteral("01/01/2024")).valueDate(QString()).payee(QStringLiteral("Apertura")).credit(QStringLiteral("100,00"));
    // QVERIFY returns from this helper alone: a failed write is recorded, but the calling test
    // runs on with no usable account file.
    QVERIFY(b.write(path));
}

} // namespace

// QtTest runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name. init and cleanup run around each table row, not just once per test.
class TestScheduleLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Rules that ask for today get 15/06/2024, whatever day the tests run on.
        Dates::setTodayForTesting(QDate(2024, 6, 15));
    }
    void cleanup()
    {
        // Also runs after a failed test, so the fixed day is not left set for what follows.
        Dates::setTodayForTesting(QDate());
    }

    void checks_data();
    void checks();
    void amountOnExit_data();
    void amountOnExit();
    void storeAndPresets();
    void fromRegisterRow_data();
    void fromRegisterRow();
    void budgetCopy();
    void linkedAccountChoices();
    void dateSteps();
    void texts();
    void enterDueOccurrence();
    void enterDueOccurrenceUnlinked();
};

void TestScheduleLogic::checks_data()
{
    QTest::addColumn<ScheduleFields>("fields");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("amountString");

    // The messages come in the order start date, type, payee, category. An empty amount is no
    // fault and gives 0,00, and the missing end date is not reported because Prev is false.
    ScheduleFields empty = newScheduleFields();
    QTest::newRow("all empty, in order") << empty
                                         << QStringList{"La fecha no ha sido introducida",
                                                        "El tipo no ha sido introducido",
                                                        "El tercero no ha sido introducido",
                                                        "La categoría no ha sido introducida"}
                                         << "0,00";
    ScheduleFields blanks = validFields();
    // Text of blanks alone counts as not filled in, the same as an empty field.
    blanks.Payee = "   ";
    blanks.Category = " ";
    QTest::newRow("blanks are empty") << blanks
                                      << QStringList{"El tercero no ha sido introducido",
                                                     "La categoría no ha sido introducida"}
                                      << "45,50";
    QTest::newRow("valid") << validFields() << QStringList() << "45,50";
    ScheduleFields noEnd = validFields();
    QTest::newRow("no end without insert-all") << noEnd << QStringList() << "45,50";
    // The row above holds its own copy of the fields, so setting Prev here does not alter it.
    noEnd.Prev = true;
    QTest::newRow("insert-all needs an end") << noEnd << QStringList{"La fecha de fin no ha sido indicada"}
                                             << "45,50";
    // The limit is inclusive: a schedule may start and end on 01/06/2024.
    ScheduleFields same = validFields();
    same.EndDate = same.StartDate;
    same.Prev = true;
    QTest::newRow("end equal to start") << same << QStringList() << "45,50";
    ScheduleFields before = validFields();
    // One day before the start of 01/06/2024. Compared as text, "31/05/2024" would sort after
    // "01/06/2024", so this row needs a comparison of real dates. Prev is false, so the order is
    // checked even when no end date is required.
    before.EndDate = "31/05/2024";
    QTest::newRow("end before start")
        << before << QStringList{"La fecha de fin no es superior o igual a la fecha de inicio"} << "45,50";
    ScheduleFields amount = validFields();
    amount.Amount = "";
    QTest::newRow("empty amount") << amount << QStringList() << "0,00";
    amount.Amount = "12,5";
    QTest::newRow("one decimal") << amount << QStringList() << "12,50";
    // A refused amount gives a fault and leaves the amount text empty, where an accepted one comes
    // out with two decimals, as 12,5 does as 12,50.
    amount.Amount = "abc";
    QTest::newRow("not an amount") << amount << QStringList{"El importe no es válido"} << "";
    amount.Amount = "-3,00";
    QTest::newRow("negative") << amount << QStringList{"El importe no es válido"} << "";
    // Several faults at once, with the amount last. The end date has no start date to be compared
    // with, so it adds no fault of its own.
    ScheduleFields mixed = empty;
    mixed.Type = "Gasto";
    mixed.EndDate = "01/01/2024";
    mixed.Prev = false;
    mixed.Amount = "x";
    QTest::newRow("mixed") << mixed
                           << QStringList{"La fecha no ha sido introducida", "El tercero no ha sido introducido",
                                          "La categoría no ha sido introducida", "El importe no es válido"}
                           << "";
}

void TestScheduleLogic::checks()
{
    QFETCH(ScheduleFields, fields);
    QFETCH(QStringList, expected);
    QFETCH(QString, amountString);
    QString stored;
    // The amount comes back through the second argument, ready for storing. It is filled in even
    // when other fields fail, as the row with everything empty shows with 0,00.
    const QList<ScheduleFault> faults = checkScheduleFields(fields, &stored);
    QCOMPARE(messages(faults), expected);
    QCOMPARE(stored, amountString);
    // Each failure names its field.
    for (const ScheduleFault &f : faults) {
        // The prefix covers both end date messages, the missing one and the one before the start,
        // but not the message for a missing start date.
        if (f.Message.startsWith("La fecha de fin"))
            QCOMPARE(f.Field, ScheduleField::EndDate);
        if (f.Message == "El importe no es válido")
            QCOMPARE(f.Field, ScheduleField::Amount);
    }
}

void TestScheduleLogic::amountOnExit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    // Leaving an empty field keeps it empty; it is the check of OK that turns it into 0,00.
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blank stays") << "   " << "   ";
    QTest::newRow("whole") << "7" << "7,00";
    QTest::newRow("one decimal") << "12,5" << "12,50";
    // The field refuses a text that would lose digits with a message before.
    QTest::newRow("more than two decimals") << "1,005" << "0,00";
    // On leaving the field, text that is no amount becomes 0,00, whereas checkScheduleFields
    // reports the same text as a fault.
    QTest::newRow("letters") << "abc" << "0,00";
    // A point with no comma is read as the decimal sign, and the result is written with a comma.
    QTest::newRow("point") << "12.5" << "12,50";
    // With a comma present the point is a thousands mark and is dropped, so 1.234,56 is left as
    // 1234,56.
    QTest::newRow("thousands") << "1.234,56" << "1234,56";
}

void TestScheduleLogic::amountOnExit()
{
    QFETCH(QString, typed);
    QFETCH(QString, left);
    QCOMPARE(scheduleAmountOnExit(typed), left);
}

void TestScheduleLogic::storeAndPresets()
{
    ScheduleFields f = validFields();
    // This payee and the next three texts hold characters that must not reach the stored schedule:
    // & < > ; and |.
    f.Payee = "Luz & gas";
    f.Category = "Vivienda<1>";
    f.Subcategory = "Electricidad;";
    f.Note = "Factura | mes";
    f.Period = "Trimestral";
    f.EndDate = "01/06/2025";
    f.Direction = 1;
    f.LinkedAccount = "Ahorro";
    f.Prev = true;
    Schedule e;
    // The amount is passed apart from the fields, in the form checkScheduleFields hands out, so
    // the checks have to run before storing.
    storeScheduleFields(f, "45,50", e);
    QCOMPARE(e.StartDate, QStringLiteral("01/06/2024"));
    QCOMPARE(e.EndDate, QStringLiteral("01/06/2025"));
    QCOMPARE(e.Type, QStringLiteral("Gasto"));
    // Each refused character becomes one blank and nothing is trimmed or joined: the & between two
    // blanks leaves three, and "Vivienda<1>" keeps a blank at its end.
    QCOMPARE(e.Payee, QStringLiteral("Luz   gas"));
    QCOMPARE(e.Category, QStringLiteral("Vivienda 1 "));
    QCOMPARE(e.Subcategory, QStringLiteral("Electricidad "));
    QCOMPARE(e.Note, QStringLiteral("Factura   mes"));
    QCOMPARE(e.Period, QStringLiteral("Trimestral"));
    QCOMPARE(e.Amount, QStringLiteral("45,50"));
    QCOMPARE(int(e.OperationType), 1);
    QCOMPARE(e.LinkedAccount, QStringLiteral("Ahorro"));
    // The Prev field of the dialog is kept as Notice in the schedule.
    QVERIFY(e.Notice);

    // Back into the dialog: the link only while its account file exists.
    ScheduleFields back = scheduleFieldsFrom(e, true);
    QCOMPARE(back.LinkedAccount, QStringLiteral("Ahorro"));
    QCOMPARE(back.Direction, 1);
    QCOMPARE(back.Amount, QStringLiteral("45,50"));
    QVERIFY(back.Prev);
    // With false for the account file, the link is left out of the fields, so the dialog does not
    // show an account that is gone.
    QVERIFY(scheduleFieldsFrom(e, false).LinkedAccount.isEmpty());

    const ScheduleFields fresh = newScheduleFields();
    QCOMPARE(fresh.Period, QStringLiteral("Mensual"));
    QCOMPARE(fresh.Direction, 0);
    QVERIFY(fresh.StartDate.isEmpty() && fresh.EndDate.isEmpty() && !fresh.Prev);
    QCOMPARE(schedulePeriodNames().size(), 8);
    // kPeriodOnce is an index into the list of names, so a change in the order of the names must
    // keep the two in step.
    QCOMPARE(schedulePeriodNames().at(kPeriodOnce), QStringLiteral("Una vez"));

    PaymentTypeList types;
    auto *t = new PaymentType;
    t->Name = "Ingreso";
    t->OperationType = 1;
    types.append(t);
    // The type is found without regard to letter case. A name not in the list gives 0, the
    // direction of an expense.
    QCOMPARE(directionOfType(types, "ingreso"), 1);
    QCOMPARE(directionOfType(types, "Otro"), 0);
}

void TestScheduleLogic::fromRegisterRow_data()
{
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("direction");
    QTest::newRow("credit") << "" << "1200,00" << "1200,00" << 1;
    // The direction follows the column that is filled, not the type: the operation is of type
    // "Ingreso" in each row, yet a debit gives 0.
    QTest::newRow("debit") << "35,20" << "" << "35,20" << 0;
    // With both columns empty the amount stays empty instead of becoming 0,00, and the direction
    // falls back to 0.
    QTest::newRow("neither") << "" << "" << "" << 0;
}

void TestScheduleLogic::fromRegisterRow()
{
    QFETCH(QString, debit);
    QFETCH(QString, credit);
    QFETCH(QString, amount);
    QFETCH(int, direction);
    Operation op;
    op.Date = "03/05/2024";
    op.Type = "Ingreso";
    op.Payee = "Empresa";
    op.Category = "Ingreso";
    op.Subcategory = "Vivienda";
    op.Notes = "Nómina";
    op.Debit = debit;
    op.Credit = credit;
    // A register row has no period or end date, so those keep the values of a new schedule:
    // "Mensual" and empty.
    const ScheduleFields f = scheduleFieldsFromOperation(op);
    QCOMPARE(f.StartDate, QStringLiteral("03/05/2024"));
    QVERIFY(f.EndDate.isEmpty());
    QCOMPARE(f.Period, QStringLiteral("Mensual"));
    QCOMPARE(f.Type, QStringLiteral("Ingreso"));
    QCOMPARE(f.Payee, QStringLiteral("Empresa"));
    QCOMPARE(f.Subcategory, QStringLiteral("Vivienda"));
    QCOMPARE(f.Note, QStringLiteral("Nómina"));
    QCOMPARE(f.Amount, amount);
    QCOMPARE(f.Direction, direction);
}

void TestScheduleLogic::budgetCopy()
{
    BudgetLineList budgets;
    Schedule e;
    e.StartDate = "01/01/2024";
    e.EndDate = "31/12/2024";
    e.Period = "Mensual";
    e.Category = "Vivienda";
    e.Subcategory = "Agua";
    e.Amount = "30,00";
    e.OperationType = 1;

    // The first copy goes into an empty budget, and the line takes over direction, period, both
    // dates, category, subcategory and amount.
    QCOMPARE(copyScheduleToBudget(e, budgets), BudgetCopyResult::Added);
    QCOMPARE(budgets.count(), 1);
    const BudgetLine &b = *budgets.at(0);
    QCOMPARE(int(b.OperationType), 1);
    QCOMPARE(b.Period, QStringLiteral("Mensual"));
    QCOMPARE(b.StartDate, QStringLiteral("01/01/2024"));
    QCOMPARE(b.EndDate, QStringLiteral("31/12/2024"));
    QCOMPARE(b.Category, QStringLiteral("Vivienda"));
    QCOMPARE(b.Subcategory, QStringLiteral("Agua"));
    QCOMPARE(b.Amount, QStringLiteral("30,00"));

    // The same line again, though its amount, direction and letter case changed.
    e.Amount = "99,00";
    e.OperationType = 0;
    e.Category = "VIVIENDA";
    e.Subcategory = "agua";
    // A line counts as already there when dates, period, category and subcategory match. Amount
    // and direction are not part of that comparison, so changing 30,00 to 99,00 does not add a
    // second line.
    QCOMPARE(copyScheduleToBudget(e, budgets), BudgetCopyResult::AlreadyThere);
    // Dates and period are compared exactly.
    e.Period = "mensual";
    // "mensual" differs from "Mensual" here, though case was ignored for the category, so a second
    // line is added.
    QCOMPARE(copyScheduleToBudget(e, budgets), BudgetCopyResult::Added);
    QCOMPARE(int(budgets.at(1)->OperationType), 0);
    // An empty end date is a different value from 31/12/2024, which makes this the third line.
    e.EndDate.clear();
    QCOMPARE(copyScheduleToBudget(e, budgets), BudgetCopyResult::Added);
    // A category of blanks is refused and adds nothing, so the count below stays at the three
    // lines added before.
    e.Category = "  ";
    QCOMPARE(copyScheduleToBudget(e, budgets), BudgetCopyResult::NoCategory);
    QCOMPARE(budgets.count(), 3);
    QCOMPARE(kBudgetNoCategoryMessage,
             QStringLiteral("Debe asignar una categoría a este vencimiento\rantes de poderlo integrar en el presupuesto"));
}

void TestScheduleLogic::linkedAccountChoices()
{
    QTemporaryDir dir;
    // The content "x" is no account, which shows that the list depends on the files being there
    // and not on what they hold.
    for (const char *name : {"Casa.qzf", "Ahorro.qzf", "ahorro viejo.qzf", "Zeta.qzf"})
        writeAll(dir.filePath(name), "x");
    const QString open = dir.filePath("Casa.qzf");
    // Out of order on purpose, with the open account, a name without a file, a path and a
    // duplicate. What remains is an empty entry for no link, then the names sorted without regard
    // to case; otherwise "Zeta" would come before "ahorro viejo".
    const QStringList names = {"Zeta", "Casa", "Ahorro", "Borrada", "ahorro viejo", "../Casa", "Ahorro"};
    // Named in another letter case than its file ("casa.qzf" does not exist).
    QCOMPARE(LinkedAccountChoices(names, dir.path(), dir.filePath("casa.qzf")),
             QStringList({"", "Ahorro", "ahorro viejo", "Zeta"}));
    QCOMPARE(LinkedAccountChoices(names, dir.path(), open), QStringList({"", "Ahorro", "ahorro viejo", "Zeta"}));
    // The open account is never a link, whatever its name's case.
    QVERIFY(existingLinkedAccountFile(dir.path(), "Casa", open).isEmpty());
    QVERIFY(existingLinkedAccountFile(dir.path(), "Borrada", open).isEmpty());
    QVERIFY(existingLinkedAccountFile(dir.path(), "../Ahorro", open).isEmpty());
    QVERIFY(existingLinkedAccountFile(dir.path(), "", open).isEmpty());
    // A usable name gives the full path of its file in the folder; the refused names above give an
    // empty text.
    QCOMPARE(existingLinkedAccountFile(dir.path(), "Zeta", open), QDir(dir.path()).filePath("Zeta.qzf"));
}

void TestScheduleLogic::dateSteps()
{
    QCOMPARE(stepDateText("15/06/2024", 1), QStringLiteral("16/06/2024"));
    QCOMPARE(stepDateText("31/12/2024", 1), QStringLiteral("01/01/2025"));
    // Stepping back from 1 March reaches the 29th, as 2024 is a leap year.
    QCOMPARE(stepDateText("01/03/2024", -1), QStringLiteral("29/02/2024"));
    // Day and month need two digits, and the day must exist in its month. Other text gives an
    // empty result, not a corrected date.
    QCOMPARE(stepDateText("1/6/2024", 1), QString());
    QCOMPARE(stepDateText("31/02/2024", 1), QString());
    QCOMPARE(stepDateText("", 1), QString());
}

void TestScheduleLogic::texts()
{
    QCOMPARE(deleteScheduleQuestion("Iberdrola"), QStringLiteral("¿Eliminar <Iberdrola>?"));
    QCOMPARE(kSplitToScheduleMessage,
             QStringLiteral("Una operación desglosada no puede añadirse de forma automática a gestión de vencimientos."));
    Schedule e;
    e.Category = "Vivienda";
    e.Period = "Anual";
    e.Note = "Seguro";
    e.LinkedAccount = "Ahorro";
    ScheduleDetails d = scheduleDetailsOf(e);
    QCOMPARE(d.Category, QStringLiteral("Vivienda"));
    // A schedule whose direction was never set counts as an expense.
    QCOMPARE(d.Kind, QStringLiteral("Gasto"));
    QCOMPARE(d.Period, QStringLiteral("Anual"));
    QCOMPARE(d.Note, QStringLiteral("Seguro"));
    QCOMPARE(d.LinkedAccount, QStringLiteral("Ahorro"));
    e.Subcategory = "Seguro";
    e.OperationType = 1;
    d = scheduleDetailsOf(e);
    // The subcategory is joined with " - " when there is one; without it the category stands
    // alone, as above.
    QCOMPARE(d.Category, QStringLiteral("Vivienda - Seguro"));
    QCOMPARE(d.Kind, QStringLiteral("Ingreso"));
}

void TestScheduleLogic::enterDueOccurrence()
{
    ScriptedUi ui;
    QTemporaryDir dir;
    const QString a = dir.filePath("Casa.qzf");
    const QString b = dir.filePath("Ahorro.qzf");
    // Both files must exist: the session is named after the first, and the counterpart is written
    // into the second.
    writeAccount(a);
    writeAccount(b);
    AccountSession session(ui);
    // Only the name is set and the file is not loaded, so the operation it holds is not in the
    // session. That is why the count after the first entry is 1.
    session.setFileName(a);
    session.setLastPassword(QString());
    Account &data = session.account();
    auto *type = new PaymentType;
    type->Name = "Gasto";
    // The rule of this type sets the value date two days after the operation: 01/06/2024 becomes
    // 03/06/2024.
    type->ModeValue = QStringLiteral("Después");
    type->DayValue = "2";
    data.Types.append(type);

    DueOccurrence o;
    o.Date = "01/06/2024";
    o.Type = "Gasto";
    o.Payee = "Traspaso";
    o.Debit = "20,00";
    o.Category = "Ahorro";
    o.Subcategory = "Mensual";
    o.Note = "Hucha";
    // The link is an account name without folder or extension; it is looked up in the folder
    // passed to EnterDueOccurrence.
    o.LinkedAccount = "Ahorro";
    const DueEntry entry = EnterDueOccurrence(o, editOf(session.account()), session.openAccountFile(), ui, dir.path());
    QCOMPARE(entry.Link, DueLink::Linked);
    QVERIFY(entry.operation);
    QCOMPARE(data.Operations.count(), 1);
    const Operation &op = *entry.operation;
    QCOMPARE(op.Date.text(), QStringLiteral("01/06/2024"));
    QCOMPARE(op.DateValue.text(), QStringLiteral("03/06/2024")); // the type's rule
    QCOMPARE(op.Debit.text(), QStringLiteral("20,00"));
    QVERIFY(op.Credit.isEmpty());
    QCOMPARE(op.Payee, QStringLiteral("Traspaso"));
    QCOMPARE(op.Category, QStringLiteral("Ahorro"));
    QCOMPARE(op.Subcategory, QStringLiteral("Mensual"));
    QCOMPARE(op.Notes, QStringLiteral("Hucha"));
    QCOMPARE(op.LinkedAccount, QStringLiteral("Ahorro"));
    QVERIFY(op.LinkId.startsWith('{'));
    QVERIFY(op.Mark.isEmpty() && op.MarkDate.isEmpty() && op.Attachment.isEmpty() && op.Splits.isEmpty());

    // The other account holds the counterpart: a credit of the same amount and link.
    const QByteArray other = ReadAll(b);
    // Both operations carry the same link id, which is what ties the two sides together across the
    // files.
    QVERIFY(other.contains("<ID_LIEN>" + op.LinkId.toLatin1() + "</ID_LIEN>"));
    QVERIFY(other.contains("<CREDIT>20,00</CREDIT>"));
    QVERIFY(other.contains("<TYPE>Ingreso</TYPE>"));
    QVERIFY(other.contains("<LIAISON>Casa</LIAISON>"));
    // The counterpart has the value date worked out here, not the plain date of the occurrence.
    QVERIFY(other.contains("<DATEVALUE>03/06/2024</DATEVALUE>"));

    // A credit here is an expense there; a type without a rule keeps the date.
    DueOccurrence c = o;
    c.Type = "Ingreso";
    c.Debit.clear();
    c.Credit = "7,50";
    const DueEntry second = EnterDueOccurrence(c, editOf(session.account()), session.openAccountFile(), ui, dir.path());
    QCOMPARE(second.Link, DueLink::Linked);
    // "Ingreso" is not among the types added to this account, so no rule moves the value date.
    QCOMPARE(second.operation->DateValue.text(), QStringLiteral("01/06/2024"));
    QVERIFY(ReadAll(b).contains("<DEBIT>7,50</DEBIT>"));
    QVERIFY(ReadAll(b).contains("<TYPE>Gasto</TYPE>"));
    QVERIFY(ui.boxes.isEmpty());
}

void TestScheduleLogic::enterDueOccurrenceUnlinked()
{
    ScriptedUi ui;
    QTemporaryDir dir;
    const QString a = dir.filePath("Casa.qzf");
    writeAccount(a);
    AccountSession session(ui);
    session.setFileName(a);
    session.setLastPassword(QString());
    // Taken before any entry, to show later that entering an occurrence changes the account in
    // memory and leaves its own file as it was.
    const QByteArray before = ReadAll(a);
    Account &data = session.account();
    DueOccurrence o;
    o.Date = "01/06/2024";
    o.Type = "Gasto";
    o.Debit = "5,00";

    // No link, a deleted account, a path, the open account itself.
    const struct { const char *linkTarget; DueLink link; } cases[] = {
        {"", DueLink::None}, {"Borrada", DueLink::Missing}, {"../Casa", DueLink::Missing},
        {"Casa", DueLink::Missing}};
    for (const auto &c : cases) {
        o.LinkedAccount = QString::fromLatin1(c.linkTarget);
        const DueEntry entry = EnterDueOccurrence(o, editOf(session.account()), session.openAccountFile(), ui, dir.path());
        QCOMPARE(entry.Link, c.link);
        // A link that could not be made is not kept on the operation, so no half of a pair is left
        // pointing at an account without a counterpart.
        QVERIFY(entry.operation->LinkedAccount.isEmpty());
        QVERIFY(entry.operation->LinkId.isEmpty());
    }
    // Each of the four cases entered its operation, with or without a link: a missing account does
    // not stop the entry.
    QCOMPARE(data.Operations.count(), 4);
    QCOMPARE(ReadAll(a), before);

    // A protected account whose password is not given: refused, unlinked, untouched.
    const QString locked = dir.filePath("Caja.qzf");
    writeAccount(locked, "Clave");
    const QByteArray lockedBefore = ReadAll(locked);
    o.LinkedAccount = "Caja";
    const DueEntry refused = EnterDueOccurrence(o, editOf(session.account()), session.openAccountFile(), ui, dir.path());
    // Refusing the password costs the link but not the entry: the operation is still returned,
    // with its link empty.
    QCOMPARE(refused.Link, DueLink::Refused);
    QVERIFY(refused.operation->LinkedAccount.isEmpty());
    QCOMPARE(ReadAll(locked), lockedBefore);
    // The password was asked for once; the four cases before this one asked for none.
    QCOMPARE(ui.attempts.size(), 1);

    // An account file that cannot be read: the counterpart fails, the operation stays unlinked.
    writeAll(dir.filePath("Rota.qzf"), "<VLK_KX_V5><COMPTEDATA>");
    o.LinkedAccount = "Rota";
    const DueEntry broken = EnterDueOccurrence(o, editOf(session.account()), session.openAccountFile(), ui, dir.path());
    // Either result is accepted for a file cut off after its opening tags. What must hold is that
    // the operation carries no link.
    QVERIFY(broken.Link == DueLink::Refused || broken.Link == DueLink::Failed);
    QVERIFY(broken.operation->LinkedAccount.isEmpty());
    QVERIFY(dueLinkFailedMessage("Rota").contains("<Rota>"));
}

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TestScheduleLogic)
#include "tst_schedulerules.moc"
