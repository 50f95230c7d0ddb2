// The register printouts: the period they cover, the rows they take (by
// period or as the register's filter shows them), the page frame, the two
// layouts and their positions, and the PDF they give.

#include "model/Account.h"
#include "register/FilterCriteria.h"
#include "printing/PdfOutput.h"
#include "printing/PreviewPages.h"
#include "printing/RecordingSink.h"
#include "printing/RegisterPrintout.h"
#include "PrintedWidths.h"
#include "TestSupport.h"

#include <QTest>

using namespace printing;

namespace {
// One operation as the texts the account stores. The tests fill it by position, so the order of
// the fields matters: date, payee, debit, credit, category, subcategory, notes, type, mark. A
// shorter list leaves the rest at their defaults, which gives the type "Tarjeta" and no mark.
struct Op
{
    QString date, payee, debit, credit, category, subcategory, notes;
    QString type = QStringLiteral("Tarjeta");
    QString mark;
};

// Builds an account in memory from the list, in the list's order. The account owns the operations,
// and the printouts are given account->Operations, so each test keeps the account alive while it
// prints.
std::unique_ptr<Account> accountOf(const QList<Op> &ops)
{
    auto account = std::make_unique<Account>();
    for (const Op &o : ops) {
        auto op = std::make_unique<Operation>();
        op->Date = o.date;
        op->Type = o.type;
        op->Payee = o.payee;
        op->Debit = o.debit;
        op->Credit = o.credit;
        op->Category = o.category;
        op->Subcategory = o.subcategory;
        op->Notes = o.notes;
        op->Mark = o.mark;
        account->appendOperation(std::move(op));
    }
    // The balances are worked out once every operation is in, because the SALDO column prints
    // them.
    account->ComputeBalances(QString());
    return account;
}

// `count` operations, one a day from `first`.
std::unique_ptr<Account> dailyAccount(int count, const QDate &first = QDate(2024, 1, 1))
{
    // Each operation is a debit of 1,00, so the balance after the nth is -n,00, and the payee
    // "Tienda n" tells which row is which.
    QList<Op> ops;
    for (int i = 0; i < count; ++i)
        ops.append(Op{Dates::format(first.addDays(i)), QStringLiteral("Tienda %1").arg(i + 1), QStringLiteral("1,00")});
    return accountOf(ops);
}

// Asks for a whole year through the lists: month index 0 stands for all months, and monthText is
// only what the title shows. The screen entries stay off, so the rows are chosen by date.
RegisterPrintRequest yearRequest(int year, RegisterLayout layout = RegisterLayout::CategoryColumn)
{
    RegisterPrintRequest r;
    r.layout = layout;
    r.period.year = year;
    r.period.monthIndex = 0;
    r.period.monthText = QStringLiteral("-Todos-");
    return r;
}

// A fixed day in place of the clock, so that the cases falling back on today or on this year give
// the same result whenever they run.
const QDate kToday(2024, 6, 15);
// The titles come from this path: "cuenta" heads the page and "cuenta.qzf" goes into the job
// title.
const QString kFile = QStringLiteral("/datos/cuentas/cuenta.qzf");

// Returns one printed row as the texts sharing a height, in the order they were drawn. Tests read
// the columns as row[0], row[1] and so on, so a change in drawing order changes what they compare.
// The small tolerance absorbs rounding in the computed heights.
QList<PrintedItem> textsAtY(const RecordingSink &sink, int page, double y)
{
    QList<PrintedItem> found;
    for (const PrintedItem &item : sink.itemsOn(page, PrintedItem::Text))
        if (qAbs(item.y - y) < 1e-9)
            found.append(item);
    return found;
}
} // namespace

// The tests share one path: an account built in memory, a RegisterPrintout over its operations,
// then recordPrintout into a RecordingSink whose texts and lines are checked in millimetres. Two
// of them also go through the PDF output, and one through the preview image.
class RegisterPrintoutTest : public QObject
{
    Q_OBJECT
private slots:
    void periodResolution_data();
    void periodResolution();
    void emptyPeriodPrintsTheHeaderOnly();
    void pageBreaks_data();
    void pageBreaks();
    void columnRowsSitWhereTheyShould();
    void columnsFitTheirTexts_data();
    void columnsFitTheirTexts();
    void notesLayoutReplacesTheCategoryColumn();
    void threeLineBlocks();
    void bothEndDaysAreIncluded();
    void titlesAndJobTitle();
    void screenAndPeriodSelections();
    void splitOperationPrintsAsOneRow();
    void unreadableDates();
    void pdfHasPagesTitleAndTexts();
    void previewPagesAndRanges();
};

// The month index covers more than months: 0 is the whole year, 2, 3 and 6 are February, March and
// June, 13 to 16 the quarters, and 17 and 18 the halves.
void RegisterPrintoutTest::periodResolution_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("monthText");
    QTest::addColumn<bool>("other");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("text");

    QTest::newRow("whole year") << 2008 << 0 << "-Todos-" << false << "" << "" << QDate(2008, 1, 1)
                                << QDate(2008, 12, 31) << "-Todos-  2008";
    QTest::newRow("march") << 2008 << 3 << "Marzo" << false << "" << "" << QDate(2008, 3, 1) << QDate(2008, 3, 31)
                           << "Marzo  2008";
    // The month's end follows the calendar: 29 days in 2024 here, 28 in 2023 in the next row.
    QTest::newRow("leap february") << 2024 << 2 << "Febrero" << false << "" << "" << QDate(2024, 2, 1)
                                   << QDate(2024, 2, 29) << "Febrero  2024";
    QTest::newRow("february") << 2023 << 2 << "Febrero" << false << "" << "" << QDate(2023, 2, 1)
                              << QDate(2023, 2, 28) << "Febrero  2023";
    QTest::newRow("first quarter") << 2024 << 13 << "1er Trimestre" << false << "" << "" << QDate(2024, 1, 1)
                                   << QDate(2024, 3, 31) << "1er Trimestre  2024";
    QTest::newRow("second quarter") << 2024 << 14 << "2º Trimestre" << false << "" << "" << QDate(2024, 4, 1)
                                    << QDate(2024, 6, 30) << "2º Trimestre  2024";
    QTest::newRow("third quarter") << 2024 << 15 << "3er Trimestre" << false << "" << "" << QDate(2024, 7, 1)
                                   << QDate(2024, 9, 30) << "3er Trimestre  2024";
    QTest::newRow("fourth quarter") << 2024 << 16 << "4º Trimestre" << false << "" << "" << QDate(2024, 10, 1)
                                    << QDate(2024, 12, 31) << "4º Trimestre  2024";
    QTest::newRow("first half") << 2024 << 17 << "1er Semestre" << false << "" << "" << QDate(2024, 1, 1)
                                << QDate(2024, 6, 30) << "1er Semestre  2024";
    QTest::newRow("second half") << 2024 << 18 << "2º Semestre" << false << "" << "" << QDate(2024, 7, 1)
                                 << QDate(2024, 12, 31) << "2º Semestre  2024";
    // Year 0 takes the year of kToday, 2024, and keeps the month chosen.
    QTest::newRow("no year chosen: this year") << 0 << 6 << "Junio" << false << "" << "" << QDate(2024, 6, 1)
                                               << QDate(2024, 6, 30) << "Junio  2024";
    // Index 40 gives the dates of the whole year, but the text is still joined from its parts: an
    // empty month text, two spaces and the year make "  2020".
    QTest::newRow("index out of range: whole year") << 2020 << 40 << "" << false << "" << "" << QDate(2020, 1, 1)
                                                    << QDate(2020, 12, 31) << "  2020";
    // With the box on and both dates present, the typed dates win over the lists: March 2008 is
    // printed although the list says 2024.
    QTest::newRow("typed period") << 2024 << 3 << "Marzo" << true << "01/03/2008" << "31/03/2008"
                                  << QDate(2008, 3, 1) << QDate(2008, 3, 31) << "del 01/03/2008 al 31/03/2008";
    // A single empty date is enough to drop the typed period and go back to the year and month
    // lists.
    QTest::newRow("one date empty: the lists") << 2024 << 3 << "Marzo" << true << "01/03/2008" << ""
                                               << QDate(2024, 3, 1) << QDate(2024, 3, 31) << "Marzo  2024";
    QTest::newRow("typed dates without the box") << 2024 << 3 << "Marzo" << false << "01/03/2008" << "31/03/2008"
                                                 << QDate(2024, 3, 1) << QDate(2024, 3, 31) << "Marzo  2024";
    // A text that is not a date differs from an empty one: the typed period stays in force, today
    // replaces the bad end, and the title keeps the words as typed.
    QTest::newRow("start not a date: today") << 2024 << 3 << "Marzo" << true << "ayer" << "31/12/2024"
                                             << kToday << QDate(2024, 12, 31) << "del ayer al 31/12/2024";
    // 31/02/2024 has the right form but is no day of the calendar, so it is handled like "ayer"
    // and becomes today.
    QTest::newRow("end impossible: today") << 2024 << 3 << "Marzo" << true << "01/01/2024" << "31/02/2024"
                                           << QDate(2024, 1, 1) << kToday << "del 01/01/2024 al 31/02/2024";
}

void RegisterPrintoutTest::periodResolution()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, monthText);
    QFETCH(bool, other);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, text);
    // The period is filled by position, so the columns must keep the order of its fields.
    const ResolvedPrintPeriod r = resolvePrintPeriod(RegisterPrintPeriod{year, month, monthText, other, start, end}, kToday);
    // The result holds day numbers; turning them back into dates makes a failure show a readable
    // day.
    QCOMPARE(Dates::fromDay(r.fromDay), from);
    QCOMPARE(Dates::fromDay(r.toDay), to);
    QCOMPARE(r.text, text);
}

// A printout without rows still gives one page with the complete header. All three layouts are
// tried because each draws its own headings.
void RegisterPrintoutTest::emptyPeriodPrintsTheHeaderOnly()
{
    // Five operations in January 2024 against a request for 2023, so the account has data but none
    // of it falls in the period.
    const auto account = dailyAccount(5, QDate(2024, 1, 1));
    for (RegisterLayout layout : {RegisterLayout::CategoryColumn, RegisterLayout::Notes, RegisterLayout::ThreeLines}) {
        const RegisterPrintout printout(account->Operations, kFile, yearRequest(2023, layout), {}, kToday);
        QCOMPARE(printout.rowCount(), 0);
        QCOMPARE(printout.pageCount(), 1);
        const RecordingSink sink = recordPrintout(printout);
        QCOMPARE(sink.pageCount(), 1);
        QVERIFY(sink.findText(QStringLiteral("Página 1"), 0));
        QVERIFY(sink.findText(QStringLiteral("FECHA"), 0));
        // The first row of a page sits at y 22, so nothing at that height means that no row was
        // drawn.
        QVERIFY(textsAtY(sink, 0, 22).isEmpty());
        // The two rules under the headings, nothing else.
        const QList<PrintedItem> lines = sink.itemsOn(0, PrintedItem::Line);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].y, 20.0);
        QCOMPARE(lines[1].y, 21.0);
        for (const PrintedItem &l : lines) {
            QCOMPARE(l.x, 10.0);
            QCOMPARE(l.x2, 279.0);
            QCOMPARE(l.pen.tenthMm, 2);
        }
    }
}

// The counts lie on both sides of each limit. The two column layouts hold 36 rows a page, so 72
// fill two pages and 73 need a third. The three-line layout holds 14 blocks, so 28 fill two pages
// and 29 need a third.
void RegisterPrintoutTest::pageBreaks_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("operations");
    QTest::addColumn<int>("pages");
    // The layout is a plain number that the test casts to RegisterLayout, so these rows depend on
    // the enumerators keeping the values 0, 1 and 2 in the order the row names give.
    QTest::newRow("columns, 1") << 0 << 1 << 1;
    QTest::newRow("columns, 36: one full page, no empty one") << 0 << 36 << 1;
    QTest::newRow("columns, 37") << 0 << 37 << 2;
    QTest::newRow("notes, 72") << 1 << 72 << 2;
    QTest::newRow("notes, 73") << 1 << 73 << 3;
    QTest::newRow("three lines, 14") << 2 << 14 << 1;
    QTest::newRow("three lines, 15") << 2 << 15 << 2;
    QTest::newRow("three lines, 29") << 2 << 29 << 3;
}

void RegisterPrintoutTest::pageBreaks()
{
    QFETCH(int, layout);
    QFETCH(int, operations);
    QFETCH(int, pages);
    // One operation a day from 1 January keeps even the longest case, 73 days, inside 2024, so the
    // period leaves none out.
    const auto account = dailyAccount(operations);
    const RegisterPrintout printout(account->Operations, kFile, yearRequest(2024, RegisterLayout(layout)), {}, kToday);
    QCOMPARE(printout.rowCount(), operations);
    QCOMPARE(printout.pageCount(), pages);
    const RecordingSink sink = recordPrintout(printout);
    // The count announced by pageCount must agree with the pages really drawn.
    QCOMPARE(sink.pageCount(), pages);
    // Every page has its full header, numbered.
    for (int p = 0; p < pages; ++p) {
        const PrintedItem *number = sink.findText(QStringLiteral("Página %1").arg(p + 1), p);
        QVERIFY(number);
        QCOMPARE(number->x, 267.0);
        QCOMPARE(number->y, 6.0);
        QCOMPARE(number->font, PrintFont::italics(8));
        const PrintedItem *date = sink.findText(QStringLiteral("FECHA"), p);
        QVERIFY(date);
        QCOMPARE(date->y, 16.0);
        QCOMPARE(date->font, PrintFont::bolded(9));
        QVERIFY(sink.findText(QStringLiteral("cuenta     -     -Todos-  2024"), p));
    }
    // The last operation is on the last page, the first on the first.
    QVERIFY(sink.findText(QStringLiteral("Tienda 1"), 0));
    // With one row too many, the last payee is alone on the last page: of 37 rows, "Tienda 37" is
    // on page index 1.
    QVERIFY(sink.findText(QStringLiteral("Tienda %1").arg(operations), pages - 1));
}

void RegisterPrintoutTest::columnsFitTheirTexts_data()
{
    QTest::addColumn<int>("layout");
    // The enumerators are stored as int and cast back in the test, which gives the column a type
    // Qt Test already knows.
    QTest::newRow("categories") << int(RegisterLayout::CategoryColumn);
    QTest::newRow("notes") << int(RegisterLayout::Notes);
    QTest::newRow("three lines") << int(RegisterLayout::ThreeLines);
}

void RegisterPrintoutTest::columnsFitTheirTexts()
{
    // Headings and wide values, measured with Arial's metrics: no two texts
    // of a line run together ("CREDITO" and "P" did), and nothing passes the
    // right-hand rule.
    QFETCH(int, layout);
    // Missing fonts fail the test here instead of skipping it, so the widths cannot pass
    // unmeasured.
    if (!printed::metricsAvailable())
        QFAIL("the Liberation Sans font files are missing: scripts/deps.sh installs fonts-liberation");
    // Long values for every column at once. The same seven-digit amount goes out, comes in and
    // goes out again, so the wide figure appears under DÉBITO and CRÉDITO, and the balance runs
    // -1.234.567,89, zero, -1.234.567,89.
    const QList<Op> ops = {
        {QStringLiteral("28/12/2024"), QStringLiteral("Supermercados del Norte S.A."), QStringLiteral("1234567,89"),
         QString(), QStringLiteral("Alimentación"), QStringLiteral("Supermercado"), QStringLiteral("Compra de fin de año"),
         QStringLiteral("Transferencia"), QStringLiteral("P")},
        {QStringLiteral("29/12/2024"), QStringLiteral("Nómina"), QString(), QStringLiteral("1234567,89"),
         QStringLiteral("Ingresos"), QStringLiteral("Salario"), QString(), QStringLiteral("Transferencia"),
         QStringLiteral("P")},
        {QStringLiteral("30/12/2024"), QStringLiteral("Banco"), QStringLiteral("1234567,89"), QString(),
         QStringLiteral("Gastos"), QStringLiteral("Comisiones"), QString(), QStringLiteral("Domiciliación"),
         QStringLiteral("R")}};
    const auto account = accountOf(ops);
    const RegisterPrintout printout(account->Operations, kFile, yearRequest(2024, RegisterLayout(layout)), {}, kToday);
    const RecordingSink sink = recordPrintout(printout);
    // Confirms that the widest balance, with its sign, thousands dots and euro sign, is really on
    // the page before the widths are judged; otherwise the checks below could pass on shorter
    // texts.
    QVERIFY(sink.findText(QStringLiteral("-1.234.567,89 €")));
    QCOMPARE(printed::crowdedTexts(sink, 0), QStringList());
    // Both edges count, since a right-aligned text grows to the left of its x and a left-aligned
    // one to the right.
    for (const PrintedItem &item : sink.itemsOn(0, PrintedItem::Text))
        QVERIFY2(printed::spanOf(item).right <= 285.0 && printed::spanOf(item).left >= 10.0, qPrintable(item.text));
}

// Checks the category layout column by column. Its 37 operations are one more than a page holds,
// so the move to page 2 is covered too.
void RegisterPrintoutTest::columnRowsSitWhereTheyShould()
{
    QList<Op> ops;
    // Odd rows carry a debit and even rows a credit. The day starts again after 28, so operation
    // 35 is dated 8 March, earlier than the one at index 27; finding it in row 35 shows that rows
    // keep the account's order and are not sorted by date.
    for (int i = 0; i < 37; ++i)
        ops.append(Op{Dates::format(QDate(2024, 3, 1).addDays(i % 28)), QStringLiteral("Tercero %1").arg(i),
                      i % 2 ? QStringLiteral("12,50") : QString(), i % 2 ? QString() : QStringLiteral("100,00"),
                      QStringLiteral("Casa"), QStringLiteral("Luz"), QStringLiteral("nota"), QStringLiteral("Cheque"),
                      QStringLiteral("P")});
    const auto account = accountOf(ops);
    const RegisterPrintout printout(account->Operations, kFile, yearRequest(2024), {}, kToday);
    const RecordingSink sink = recordPrintout(printout);
    QCOMPARE(sink.pageCount(), 2);

    // Headings at y 16.
    // Amounts' headings end where the amounts end.
    const struct { const char *text; double x; TextAlign align; } headings[] = {
        {"FECHA", 10, TextAlign::Left}, {"TIPO", 32, TextAlign::Left}, {"TERCERO", 70, TextAlign::Left},
        {"CATEGORÍA", 125, TextAlign::Left}, {"S/CATEGORÍA", 158, TextAlign::Left},
        {"DÉBITO", 223, TextAlign::Right}, {"CRÉDITO", 247, TextAlign::Right}, {"P", 250, TextAlign::Left},
        {"SALDO", 279, TextAlign::Right}};
    for (const auto &h : headings) {
        // The headings are looked up on page 2 to show that they are repeated there. The mark in
        // the row is also "P" at x 250, so the height of 16 checked below depends on the headings
        // being recorded before the rows.
        const PrintedItem *item = sink.findText(QString::fromUtf8(h.text), 1);
        QVERIFY2(item, h.text);
        QCOMPARE(item->x, h.x);
        QCOMPARE(item->y, 16.0);
        QCOMPARE(item->align, h.align);
    }
    // Neither the heading nor the value may appear; every operation has a note, so its absence is
    // the layout's doing.
    QVERIFY(!sink.findText(QStringLiteral("NOTAS")));
    QVERIFY(!sink.findText(QStringLiteral("nota")));

    // Row k of a page at y 22 + 5k, each text in its column; the 37th row opens page 2.
    for (int k : {0, 1, 35}) {
        const QList<PrintedItem> row = textsAtY(sink, 0, 22 + 5 * k);
        // There are nine columns but eight texts, because the empty one of debit and credit
        // records nothing.
        QCOMPARE(row.size(), 8);
        QCOMPARE(row[0].text, ops[k].date);
        QCOMPARE(row[0].x, 10.0);
        QCOMPARE(row[1].text, QStringLiteral("Cheque"));
        QCOMPARE(row[1].x, 32.0);
        QCOMPARE(row[2].text, ops[k].payee);
        QCOMPARE(row[2].x, 70.0);
        QCOMPARE(row[3].text, QStringLiteral("Casa"));
        QCOMPARE(row[3].x, 125.0);
        QCOMPARE(row[4].text, QStringLiteral("Luz"));
        QCOMPARE(row[4].x, 158.0);
        // The amount is the sixth text whichever side it is on, so only its x tells a debit at 223
        // from a credit at 247.
        const PrintedItem &amount = row[5];
        QCOMPARE(amount.align, TextAlign::Right);
        QCOMPARE(amount.x, k % 2 ? 223.0 : 247.0);
        QCOMPARE(amount.text, k % 2 ? QStringLiteral("12,50") : QStringLiteral("100,00"));
        QCOMPARE(row[6].text, QStringLiteral("P"));
        QCOMPARE(row[6].x, 250.0);
        // The expected balance is asked of the operation itself, so the test compares the printout
        // with the account and not with a second calculation.
        QCOMPARE(row[7].text, account->Operations.at(k)->BalanceText(QStringLiteral("€")));
        QCOMPARE(row[7].x, 279.0);
        QCOMPARE(row[7].align, TextAlign::Right);
        for (const PrintedItem &item : row.mid(0, 8))
            QCOMPARE(item.font, PrintFont::regular(9));
    }
    // Index 36 takes the first row of page 2, and nothing follows it at 27, the next row's height.
    const QList<PrintedItem> opening = textsAtY(sink, 1, 22);
    QVERIFY(!opening.isEmpty());
    QCOMPARE(opening[2].text, QStringLiteral("Tercero 36"));
    QVERIFY(textsAtY(sink, 1, 27).isEmpty());
}

void RegisterPrintoutTest::notesLayoutReplacesTheCategoryColumn()
{
    // The operation has a category and a subcategory, so not finding "Salud" below means that the
    // layout leaves it out and not that there was nothing to print.
    const auto account = accountOf({Op{"05/02/2024", "Farmacia", "9,90", "", "Salud", "Médico", "receta ñ"}});
    const RegisterPrintout printout(account->Operations, kFile, yearRequest(2024, RegisterLayout::Notes), {}, kToday);
    const RecordingSink sink = recordPrintout(printout);
    const PrintedItem *heading = sink.findText(QStringLiteral("NOTAS"));
    QVERIFY(heading);
    QCOMPARE(heading->x, 125.0);
    QVERIFY(!sink.findText(QStringLiteral("CATEGORÍA")));
    QVERIFY(!sink.findText(QStringLiteral("S/CATEGORÍA")));
    const PrintedItem *note = sink.findText(QStringLiteral("receta ñ"));
    QVERIFY(note);
    // Heading and note take x 125, where the other layout puts the category.
    QCOMPARE(note->x, 125.0);
    QCOMPARE(note->y, 22.0);
    QVERIFY(!sink.findText(QStringLiteral("Salud")));
}

// Checks the layout with three lines to an operation. Block b of a page starts at 22 + 13b, its
// lines are 4 mm apart and its rule lies 12 mm below its start. Fourteen blocks fill the page and
// the fifteenth goes to the next.
void RegisterPrintoutTest::threeLineBlocks()
{
    QList<Op> ops;
    // The first three operations cover the ways of joining names: a category alone, both names,
    // and a subcategory alone.
    ops.append(Op{"01/04/2024", "Casa Pepe", "30,00", "", "Casa", "", "primera"});
    ops.append(Op{"02/04/2024", "Luz SA", "40,00", "", "Casa", "Luz", ""});
    ops.append(Op{"03/04/2024", "Sin categoría", "", "5,00", "", "Huérfana", "n"});
    // Twelve more bring the total to 15; the last, "Otro 14", is the one that must open page 2.
    for (int i = 3; i < 15; ++i)
        ops.append(Op{"10/04/2024", QStringLiteral("Otro %1").arg(i), "1,00"});
    const auto account = accountOf(ops);
    const RegisterPrintout printout(account->Operations, kFile, yearRequest(2024, RegisterLayout::ThreeLines), {}, kToday);
    QCOMPARE(printout.pageCount(), 2);
    const RecordingSink sink = recordPrintout(printout);

    const struct { const char *text; double x; } headings[] = {
        {"FECHA", 10}, {"TIPO", 33}, {"TERCEROS / CATEGORÍAS / NOTAS", 95}, {"DÉBITO", 223},
        {"CRÉDITO", 247}, {"P", 250}, {"SALDO", 279}};
    for (const auto &h : headings) {
        const PrintedItem *item = sink.findText(QString::fromUtf8(h.text), 0);
        QVERIFY2(item, h.text);
        QCOMPARE(item->x, h.x);
        QCOMPARE(item->y, 16.0);
    }

    // Block 1 at y 22: line 1, the category alone on line 2 (no "  -  "), the note on line 3.
    const PrintedItem *type = sink.findText(QStringLiteral("Tarjeta"), 0);
    QVERIFY(type);
    QCOMPARE(type->x, 33.0);
    const PrintedItem *payee = sink.findText(QStringLiteral("Casa Pepe"));
    QVERIFY(payee);
    QCOMPARE(payee->x, 95.0);
    QCOMPARE(payee->y, 22.0);
    // The payee "Casa Pepe" is drawn above, at y 22, so getting the item at y 26 relies on
    // findText matching the whole text and not a part of it.
    const PrintedItem *category = sink.findText(QStringLiteral("Casa"));
    QVERIFY(category);
    QCOMPARE(category->x, 95.0);
    QCOMPARE(category->y, 26.0);
    const PrintedItem *note = sink.findText(QStringLiteral("primera"));
    QVERIFY(note);
    QCOMPARE(note->y, 30.0);
    const PrintedItem *debit = sink.findText(QStringLiteral("30,00"));
    QCOMPARE(debit->x, 223.0);
    QCOMPARE(debit->align, TextAlign::Right);
    // Block 2, 13 mm lower: both names with the separator.
    const PrintedItem *both = sink.findText(QStringLiteral("Casa  -  Luz"));
    QVERIFY(both);
    // The second block starts at 22 + 13 = 35, where its payee is, and its categories come 4 mm
    // lower.
    QCOMPARE(both->y, 39.0);
    QCOMPARE(sink.findText(QStringLiteral("Luz SA"))->y, 35.0);
    // A subcategory without a category is joined as it is.
    QVERIFY(sink.findText(QStringLiteral("Huérfana")));

    // The rules: the two under the headings, then one under each block at Y + 12.
    const QList<PrintedItem> lines = sink.itemsOn(0, PrintedItem::Line);
    QCOMPARE(lines.size(), 2 + 14);
    for (int b = 0; b < 14; ++b) {
        // The first rule is at 34 and the fourteenth at 22 + 169 + 12 = 203.
        QCOMPARE(lines[2 + b].y, 22.0 + 13 * b + 12);
        QCOMPARE(lines[2 + b].x, 10.0);
        QCOMPARE(lines[2 + b].x2, 279.0);
    }
    // The 15th block opens page 2 at y 22.
    QCOMPARE(sink.findText(QStringLiteral("Otro 14"), 1)->y, 22.0);
    // The two rules of the repeated header and the one under the only block.
    QCOMPARE(sink.itemsOn(1, PrintedItem::Line).size(), 3);
}

// The first and last days of a period belong to it. The same March is asked for by typed dates and
// by the lists, and both must choose the same three operations.
void RegisterPrintoutTest::bothEndDaysAreIncluded()
{
    // The outer two operations are dated one day before and one day after the month, so a limit
    // wrong by a single day shows up.
    const auto account = accountOf({Op{"29/02/2008", "Antes", "1,00"}, Op{"01/03/2008", "Primero", "1,00"},
                                    Op{"15/03/2008", "Medio", "1,00"}, Op{"31/03/2008", "Último", "1,00"},
                                    Op{"01/04/2008", "Después", "1,00"}});
    RegisterPrintRequest typed;
    typed.layout = RegisterLayout::CategoryColumn;
    // The list year is 2024 on purpose different from the typed 2008: rows are found only if the
    // typed dates are the ones used.
    typed.period = RegisterPrintPeriod{2024, 0, QStringLiteral("-Todos-"), true, QStringLiteral("01/03/2008"),
                                       QStringLiteral("31/03/2008")};
    RegisterPrintRequest month;
    month.layout = RegisterLayout::CategoryColumn;
    month.period = RegisterPrintPeriod{2008, 3, QStringLiteral("Marzo"), false, {}, {}};
    for (const RegisterPrintRequest &request : {typed, month}) {
        const RecordingSink sink = recordPrintout(RegisterPrintout(account->Operations, kFile, request, {}, kToday));
        QVERIFY(sink.findText(QStringLiteral("Primero")));
        QVERIFY(sink.findText(QStringLiteral("Medio")));
        QVERIFY(sink.findText(QStringLiteral("Último")));
        QVERIFY(!sink.findText(QStringLiteral("Antes")));
        QVERIFY(!sink.findText(QStringLiteral("Después")));
    }
}

// Title and job title differ: the title has the file name without its extension, plus the period
// when rows are chosen by date; the job title has the full file name and no period.
void RegisterPrintoutTest::titlesAndJobTitle()
{
    const auto account = dailyAccount(3, QDate(2024, 3, 1));
    RegisterPrintRequest march;
    march.period = RegisterPrintPeriod{2024, 3, QStringLiteral("Marzo"), false, {}, {}};
    const RegisterPrintout period(account->Operations, kFile, march, {}, kToday);
    QCOMPARE(period.jobTitle(), QStringLiteral("Impresión :cuenta.qzf"));
    // Five spaces stand on each side of the dash, and two between the month and the year, so the
    // text must match exactly.
    QCOMPARE(period.title(), QStringLiteral("cuenta     -     Marzo  2024"));
    const RecordingSink sink = recordPrintout(period);
    const PrintedItem *title = sink.findText(period.title());
    QVERIFY(title);
    QCOMPARE(title->x, 10.0);
    QCOMPARE(title->y, 6.0);
    QCOMPARE(title->font, PrintFont::bolded(12));

    RegisterPrintRequest typed = march;
    typed.period.otherPeriod = true;
    typed.period.startText = QStringLiteral("ayer");
    typed.period.endText = QStringLiteral("31/03/2024");
    // The title repeats "ayer" as typed, although the period itself starts today in that case.
    QCOMPARE(RegisterPrintout(account->Operations, kFile, typed, {}, kToday).title(),
             QStringLiteral("cuenta     -     del ayer al 31/03/2024"));

    // The register's rows: the file name alone, with dots kept but the extension off.
    RegisterPrintRequest screen = march;
    screen.screenEntries = true;
    // Only the last extension goes: "mi.cuenta 2024.qzf" becomes "mi.cuenta 2024". The request
    // still holds March, but the title does not mention it.
    const RegisterPrintout shown(account->Operations, QStringLiteral("/x/mi.cuenta 2024.qzf"), screen, {}, kToday);
    QCOMPARE(shown.title(), QStringLiteral("mi.cuenta 2024"));
    QCOMPARE(shown.jobTitle(), QStringLiteral("Impresión :mi.cuenta 2024.qzf"));
    QCOMPARE(shown.orientation(), QPageLayout::Landscape);
}

// The two ways of choosing rows exclude each other: as shown, only the filter decides; by period,
// only the date does. The same filter is passed to both printouts to prove it.
void RegisterPrintoutTest::screenAndPeriodSelections()
{
    // Three operations share a payee across two years and three fall in March 2024, with only one
    // in both groups, so the two selections cannot be confused.
    const auto account = accountOf({Op{"10/01/2023", "Mercadona", "1,00"}, Op{"10/03/2024", "Iberdrola", "2,00"},
                                    Op{"15/03/2024", "Mercadona", "3,00"}, Op{"20/03/2024", "Renfe", "4,00"},
                                    Op{"05/05/2024", "Mercadona", "5,00"}});
    FilterCriteria criteria;
    // Written in lower case while the operations have a capital, so the match must ignore case.
    criteria.Payee = QStringLiteral("mercadona");
    const CompiledFilter filter(criteria, kToday);
    // The lambda holds the compiled filter by reference, so the filter has to outlive every
    // printout that uses it.
    const RegisterPrintout::Filter shown = [&filter](const Operation &op) { return filter.accepts(op); };

    RegisterPrintRequest request;
    request.layout = RegisterLayout::CategoryColumn;
    request.period = RegisterPrintPeriod{2024, 3, QStringLiteral("Marzo"), false, {}, {}};

    // As shown: that payee's operations of every date, whatever the period.
    request.screenEntries = true;
    const RecordingSink screen = recordPrintout(RegisterPrintout(account->Operations, kFile, request, shown, kToday));
    QStringList payees;
    for (const PrintedItem &item : screen.itemsOn(0, PrintedItem::Text))
        if (item.x == 70 && item.y >= 22)
            payees.append(item.text + QLatin1Char(' ') + QString::number(item.y));
    // The heights are part of the comparison: the rows chosen follow each other every 5 mm, with
    // no gaps for those left out.
    QCOMPARE(payees, QStringList({"Mercadona 22", "Mercadona 27", "Mercadona 32"}));
    QVERIFY(screen.findText(QStringLiteral("10/01/2023")));

    // By period: every payee of March, the filter plays no part.
    request.screenEntries = false;
    const RegisterPrintout period(account->Operations, kFile, request, shown, kToday);
    QCOMPARE(period.rowCount(), 3);
    const RecordingSink periodSink = recordPrintout(period);
    for (const char *name : {"Iberdrola", "Mercadona", "Renfe"})
        QVERIFY2(periodSink.findText(QString::fromUtf8(name)), name);
    QVERIFY(!periodSink.findText(QStringLiteral("10/01/2023")));
    QVERIFY(!periodSink.findText(QStringLiteral("05/05/2024")));

    // As shown without a filter: every operation.
    request.screenEntries = true;
    // An empty filter accepts everything, so all five operations are printed in spite of the March
    // period.
    QCOMPARE(RegisterPrintout(account->Operations, kFile, request, {}, kToday).rowCount(), 5);
}

// A split operation takes one row with its total. The category column shows the split marker, and
// the separate lines are not printed.
void RegisterPrintoutTest::splitOperationPrintsAsOneRow()
{
    auto account = accountOf({Op{"01/03/2024", "Hipermercado", "60,00"}});
    // The account still owns the operation; the split is added through this pointer before any
    // printout is built.
    Operation *op = account->Operations.at(0);
    op->Category = kSplitCategory;
    SplitLine a, b;
    a.Category = QStringLiteral("Alimentación");
    a.Amount = QStringLiteral("40,00");
    b.Category = QStringLiteral("Hogar");
    b.Amount = QStringLiteral("20,00");
    op->Splits = {a, b};
    const RecordingSink sink = recordPrintout(RegisterPrintout(account->Operations, kFile, yearRequest(2024), {}, kToday));
    // Six texts: date, type, payee, category, amount and balance. The subcategory and the mark are
    // empty and record nothing.
    QCOMPARE(textsAtY(sink, 0, 22).size(), 6);
    QCOMPARE(sink.findText(kSplitCategory)->x, 125.0);
    QVERIFY(!sink.findText(QStringLiteral("Alimentación")));
    QVERIFY(textsAtY(sink, 0, 27).isEmpty());
}

// Operations without a usable date cannot belong to a period, so they are left out and counted.
// Printing what the register shows does not need the date and keeps them all.
void RegisterPrintoutTest::unreadableDates()
{
    // One good date, then an impossible day, an empty text and a year-first form; the last three
    // all count as undated.
    const auto account = accountOf({Op{"01/03/2024", "Bueno", "1,00"}, Op{"31/02/2024", "Imposible", "2,00"},
                                    Op{"", "Sin fecha", "3,00"}, Op{"2024-03-05", "Otra forma", "4,00"}});
    // Left out of a period, before anything is drawn: the pages are whole.
    RegisterPrintRequest request = yearRequest(2024, RegisterLayout::CategoryColumn);
    const RegisterPrintout period(account->Operations, kFile, request, {}, kToday);
    QCOMPARE(period.rowCount(), 1);
    QCOMPARE(period.undatedLeftOut(), 3);
    const RecordingSink sink = recordPrintout(period);
    QVERIFY(sink.findText(QStringLiteral("Bueno")));
    QVERIFY(!sink.findText(QStringLiteral("Imposible")));
    // What the register shows prints as it is shown, the date as stored.
    request.screenEntries = true;
    const RegisterPrintout shown(account->Operations, kFile, request, {}, kToday);
    QCOMPARE(shown.rowCount(), 4);
    // Nothing is left out here, so the count is zero even though three dates remain unreadable.
    QCOMPARE(shown.undatedLeftOut(), 0);
    const RecordingSink shownSink = recordPrintout(shown);
    QCOMPARE(shownSink.findText(QStringLiteral("31/02/2024"))->x, 10.0);
    QVERIFY(shownSink.findText(QStringLiteral("Sin fecha")));
    // The PDF route must also cope with these dates, not only the recording one.
    QVERIFY(!printToPdfBytes(shown).isEmpty());
}

void RegisterPrintoutTest::pdfHasPagesTitleAndTexts()
{
    // Forty days from 1 March end on 9 April: 36 rows on the first page and 4 on the second.
    const auto account = dailyAccount(40, QDate(2024, 3, 1));
    RegisterPrintRequest request = yearRequest(2024, RegisterLayout::CategoryColumn);
    const RegisterPrintout printout(account->Operations, kFile, request, {}, kToday);
    const PdfFacts pdf = readPdf(printToPdfBytes(printout));
    if (!pdf.available)
        SKIP_WITHOUT("pdfinfo and pdftotext (poppler-utils) are not installed");
    QCOMPARE(pdf.pages, 2);
    QCOMPARE(pdf.title, QStringLiteral("Impresión :cuenta.qzf"));
    const QStringList pages = pdf.pageTexts();
    // Stops the test before page 2 is read if the extracted text has fewer pages.
    QVERIFY(pages.size() >= 2);
    QVERIFY(pages[0].contains(QStringLiteral("Página 1")));
    // Runs of spaces are reduced to one before comparing, because text taken back from a PDF need
    // not keep the title's five and two spaces.
    QVERIFY2(pages[0].simplified().contains(QStringLiteral("cuenta - -Todos- 2024")), qPrintable(pages[0].left(300)));
    QVERIFY(pages[0].contains(QStringLiteral("S/CATEGORÍA")));
    QVERIFY(pages[0].contains(QStringLiteral("Tienda 36")));
    QVERIFY(!pages[0].contains(QStringLiteral("Tienda 37")));
    QVERIFY(pages[1].contains(QStringLiteral("Página 2")));
    QVERIFY(pages[1].contains(QStringLiteral("FECHA")));
    QVERIFY(pages[1].contains(QStringLiteral("Tienda 40")));
    // The last balance after forty debits of 1,00, which ties the printed figure to the running
    // sum.
    QVERIFY(pages[1].contains(QStringLiteral("-40,00")));
}

void RegisterPrintoutTest::previewPagesAndRanges()
{
    // Eighty rows make pages of 36, 36 and 8.
    const auto account = dailyAccount(80);
    const RegisterPrintout printout(account->Operations, kFile, yearRequest(2024), {}, kToday);
    QCOMPARE(printout.pageCount(), 3);
    // Landscape A4 at 96 dpi, drawn (not blank).
    const QImage image = renderPageImage(printout, 0, 96);
    // A4 on its side is 297 by 210 mm: 297 / 25.4 * 96 = 1122.5 and 210 / 25.4 * 96 = 793.7,
    // rounded to 1123 and 794.
    QCOMPARE(image.size(), QSize(1123, 794));
    bool inked = false;
    // Every second pixel in both directions is enough to find ink, and the loops end at the first
    // one that is not white.
    for (int y = 0; y < image.height() && !inked; y += 2)
        for (int x = 0; x < image.width() && !inked; x += 2)
            inked = image.pixel(x, y) != qRgb(255, 255, 255);
    QVERIFY(inked);
    // At 25.4 dots per inch a pixel is one millimetre, so the size is that of the sheet.
    QCOMPARE(pageSizePixels(QPageLayout::Portrait, 25.4), QSize(210, 297));

    // Pages count from zero, so the range 2 to 2 is the third page. It becomes the only page of
    // the new printout but keeps its own number and rows, here "Página 3" and operation 80.
    const PageRangePrintout one(printout, 2, 2, QStringLiteral("Impresión de la página"));
    QCOMPARE(one.pageCount(), 1);
    QCOMPARE(one.jobTitle(), QStringLiteral("Impresión de la página"));
    QCOMPARE(one.orientation(), QPageLayout::Landscape);
    const RecordingSink sink = recordPrintout(one);
    QVERIFY(sink.findText(QStringLiteral("Página 3"), 0));
    QVERIFY(sink.findText(QStringLiteral("Tienda 80"), 0));
    const PageRangePrintout all(printout, 0, -1, QStringLiteral("Impresión de páginas"));
    QCOMPARE(all.pageCount(), 3);
    // A range wholly past the end still reports one page, as a printout without rows does.
    const PageRangePrintout beyond(printout, 7, 9, QString());
    QCOMPARE(beyond.pageCount(), 1);
}

QTEST_MAIN(RegisterPrintoutTest)
#include "tst_registerprintout.moc"
