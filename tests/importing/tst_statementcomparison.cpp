// The comparison of a statement with the open account, the marks, the final
// list, the appending of operations, the backup offer before an import and
// the bank web import's checks.

#include "RecordingEditOwner.h"
#include "model/Account.h"
#include "AccountBuilder.h"
#include "model/Dates.h"
#include "importing/StatementImport.h"
#include "importing/QifReader.h"
#include "importing/QifOfxImport.h"
#include "importing/BankWebImport.h"
#include "importing/CsvReader.h"
#include "TestSupport.h"

#include <QtTest>

namespace {

// Hands on only the rows of the reader's result. No reading error is looked at here, so a text
// that reads differently from what a test expects shows up in the length or the digits of the
// states() string.
QList<ImportRow> qifRows(const QString &text)
{
    // With the default options the N line of a record ends up as the payee and the P line as the
    // type of payment, which is how the statements in these tests are written.
    const auto r = readQIF(text, QifOptions());
    return r.rows;
}

// One digit per row, in row order: 0 for Present, 1 for any other state. The length of the string
// therefore checks the number of rows as well.
QString states(const StatementImport &imp)
{
    QString s;
    for (const ImportRow &r : imp.Rows)
        s.append(r.State == RowState::Present ? QLatin1Char('0') : QLatin1Char('1'));
    return s;
}

// Rows 0 and 2 fall in March 2005, the month of both operations added by init(), and row 1 falls
// in April. Compared on the date alone this gives "010". Amounts use a decimal point here, while
// the account's texts use a comma.
const char *kStatement = "!Type:Bank\nD15/03/2005\nT-30.00\nNLuz\n^\nD15/04/2005\nT-30.00\nNLuz\n^\n"
                         "D20/03/2005\nT-12.50\nNAgua\n^\n";

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and again for each row of a
// data table, so no operation, mark or message carries over from one test to the next. The slots
// ending in _data fill the table of the slot of the same name and are not run as tests themselves.
class TestImportCompare : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void criteria();
    void noCriterion();
    void emptyAccount();
    void textCriteria();
    void subcategoryByMode();
    void reservedCharacters();
    void marksAndFinalList();
    void checksBeforeImport();
    void appendsOperations();
    void appendsSelectedRows();
    void importTwiceAddsNothing();
    void distinctNamesAtScale();
    void monthBounds();
    void csvValueDate();
    void recordCountTexts_data();
    void recordCountTexts();
    void rowsToImport_data();
    void rowsToImport();
    void csvStatementRoad();
    void criteriaSettings();
    void wizardTexts();
    void handOver();
    void webAddress_data();
    void webAddress();
    void webDialog();

private:
    // Stands in for the message boxes: the tests queue replies in answers and read back from boxes
    // and lastText() what was shown.
    ScriptedUi *m_ui = nullptr;
    // Created in init() and deleted in cleanup(). Tests that need other operations build a local
    // Account instead.
    Account *m_data = nullptr;
    bool m_modified = false; // the open account changed
};

void TestImportCompare::init()
{
    // The day is fixed because imported operations take today's date as their mark date. The tests
    // below expect 10/05/2024 there.
    Dates::setTodayForTesting(QDate(2024, 5, 10));
    m_ui = new ScriptedUi;
    m_data = new Account;
    m_modified = false;
    // A (03/03/2005, Luz, debit 30,00) and B (10/03/2005, Agua, debit 12,5).
    appendOperation(*m_data, QStringLiteral("03/03/2005")).payee(QStringLiteral("Luz")).debit(QStringLiteral("30,00"));
    appendOperation(*m_data, QStringLiteral("10/03/2005")).payee(QStringLiteral("Agua")).debit(QStringLiteral("12,5"));
}

void TestImportCompare::cleanup()
{
    delete m_data;
    delete m_ui;
    // A default QDate is null; it replaces the fixed day of init() so that this day does not
    // outlive the test.
    Dates::setTodayForTesting(QDate());
}

// Comparing works out the states afresh on each call: row 2 is Present after the first comparison
// and New after the second, once more criteria are ticked.
void TestImportCompare::criteria()
{
    StatementImport imp(ImportMode::QIF);
    imp.setRows(qifRows(QString::fromUtf8(kStatement)));
    QCOMPARE(states(imp), QStringLiteral("000"));   // as the reader gives them
    imp.compareWithAccount(m_data->Operations);
    QCOMPARE(states(imp), QStringLiteral("010"));   // month and year only: any March 2005 operation
    // The ticked criteria add up, and the date stays ticked. Row 0 agrees with operation A on
    // month, payee and debit although the days differ (15 and 3). Row 2 agrees with B on month and
    // payee but fails on the debit.
    imp.Criteria.Payee = true;
    imp.Criteria.DebitCredit = true;
    imp.compareWithAccount(m_data->Operations);
    QCOMPARE(states(imp), QStringLiteral("011"));   // 12,50 is not the text 12,5
}

// With no criterion ticked the comparison must leave the marks alone, including those set by hand,
// rather than count every row as found or as missing.
void TestImportCompare::noCriterion()
{
    StatementImport imp(ImportMode::QIF);
    imp.setRows(qifRows(QString::fromUtf8(kStatement)));
    imp.Criteria = CompareCriteria();
    // The date has to be cleared explicitly, because it is ticked from the start, as criteria()
    // shows by comparing on the month without setting anything.
    imp.Criteria.Date = false;
    QVERIFY(!imp.anyCompareCriterion());
    // One row marked New among Present ones gives a mixed pattern, so a comparison that wrote the
    // same state to the whole list would be noticed.
    imp.markRows({1}, RowState::New);
    // The empty account is chosen on purpose: with a criterion ticked it would turn all three rows
    // to New, as emptyAccount() shows.
    imp.compareWithAccount(OperationList());
    QCOMPARE(states(imp), QStringLiteral("010"));   // nothing changes
    // Now no row is New, so there is nothing to put in a final list: the step is refused and the
    // user is told why.
    imp.markRows({1}, RowState::Present);
    QVERIFY(!imp.nextFromComparison(*m_ui));
    QCOMPARE(m_ui->lastText(), QStringLiteral("Todas las operaciones están marcadas como presentes, no puede seguir la importación"));
    QCOMPARE(m_ui->boxes.last().caption, QStringLiteral("Información"));
}

// Nothing can be found in an empty account, so the rows change from the Present given by the
// reader to New.
void TestImportCompare::emptyAccount()
{
    StatementImport imp(ImportMode::OFX);
    imp.setRows(qifRows(QString::fromUtf8(kStatement)));
    imp.compareWithAccount(OperationList());
    QCOMPARE(states(imp), QStringLiteral("111"));
    // An operation without a date matches a row only when the row has none either.
    OperationList undated;
    // The operation is built by hand to leave its date unset. The list takes it over through the
    // move, so op must not be used after the append.
    auto op = std::make_unique<Operation>();
    op->Payee = QStringLiteral("Luz");
    undated.append(std::move(op));
    imp.compareWithAccount(undated);
    QCOMPARE(states(imp), QStringLiteral("111"));
    // Without the date, the payee "Luz" of the undated operation is enough to find rows 0 and 1.
    // Row 2 is "Agua" and stays New.
    imp.Criteria.Date = false;
    imp.Criteria.Payee = true;
    imp.compareWithAccount(undated);
    QCOMPARE(states(imp), QStringLiteral("001"));
}

// Shows how strict the text criteria are. The type ignores letter case, while payee and note must
// agree exactly.
void TestImportCompare::textCriteria()
{
    Account d;
    appendOperation(d, QStringLiteral("01/06/2005"))
        .payee(QStringLiteral("Mercadona"))
        .debit(QStringLiteral("5,00"))
        .type(QStringLiteral("TARJETA"))
        .category(QStringLiteral("Comida"))
        .notes(QStringLiteral("Pan"));
    StatementImport imp(ImportMode::QIF);
    // Row 0 agrees with the operation on everything. Row 1 differs in the case of the payee, row 2
    // has no category, note or amount, and row 3 has a note in another case and no amount.
    imp.setRows(qifRows(QStringLiteral("D02/06/2005\nPtarjeta\nNMercadona\nLComida\nMPan\nT-5\n^\n"
                                       "D02/06/2005\nPtarjeta\nNmercadona\n^\n"
                                       "D02/06/2005\nPtarjeta\nNMercadona \n^\n"
                                       "D02/06/2005\nPTarjeta\nNMercadona\nLComida\nMpan\n^\n")));
    imp.Criteria = CompareCriteria();
    imp.Criteria.Type = true;     // ignores case
    imp.Criteria.Payee = true;    // exact
    imp.compareWithAccount(d.Operations);
    // Row 3's trailing blank is trimmed by the reader.
    QCOMPARE(states(imp), QStringLiteral("0100"));
    // Row 0 still matches, its T-5 being compared as the text "5,00". Rows 2 and 3 were found on
    // type and payee alone and now drop out, which turns "0100" into "0111".
    imp.Criteria.Category = true;
    imp.Criteria.Note = true;
    imp.Criteria.DebitCredit = true;
    imp.compareWithAccount(d.Operations);
    QCOMPARE(states(imp), QStringLiteral("0111"));
}

// Runs the same row against the same operation in two modes. The row has no subcategory and the
// operation has one, so only a mode that really compares the subcategory can tell them apart.
void TestImportCompare::subcategoryByMode()
{
    Account d;
    appendOperation(d, QStringLiteral("01/06/2005"))
        .payee(QStringLiteral("X"))
        .debit(QStringLiteral("1,00"))
        .category(QStringLiteral("Casa"), QStringLiteral("Luz"));
    QList<ImportRow> rows = qifRows(QStringLiteral("D02/06/2005\nNX\nT-1\n^\n"));
    StatementImport qif(ImportMode::QIF);
    qif.setRows(rows);
    // Ticking the criterion has no effect here, and the date decides alone: both sides fall in
    // June 2005, so the row is Present.
    qif.Criteria.Subcategory = true;
    qif.compareWithAccount(d.Operations);
    QCOMPARE(states(qif), QStringLiteral("0"));     // left out in QIF mode
    StatementImport ofx(ImportMode::OFX);
    ofx.setRows(rows);
    ofx.Criteria.Subcategory = true;
    ofx.compareWithAccount(d.Operations);
    QCOMPARE(states(ofx), QStringLiteral("1"));     // "" is not "Luz"
}

// Reserved characters are turned into blanks when a row is stored, so the comparison has to allow
// for the same cleaning. Otherwise a line with such a character would look new at each import.
void TestImportCompare::reservedCharacters()
{
    // The first import stored "Empresa   Hijos"; the same line is found again.
    StatementImport imp(ImportMode::QIF);
    const QString qif = QStringLiteral("D16/01/2005\nT1,234.56\nNEmpresa & Hijos\nPTrans|fer\n^\n");
    imp.setRows(qifRows(qif));
    imp.compareWithAccount(m_data->Operations);
    QCOMPARE(imp.buildFinalList(), 1);
    // One blank replaces each reserved character. "Empresa & Hijos" has a blank on both sides of
    // the sign, hence three blanks in the stored payee, and "Trans|fer" gets a single one.
    QCOMPARE(imp.ImportIntoAccount(editOf(*m_data, &m_modified), ImportScope::All, {}, ImportMark::None), 1);
    QCOMPARE(m_data->Operations.last()->Payee, QStringLiteral("Empresa   Hijos"));
    QCOMPARE(m_data->Operations.last()->Type, QStringLiteral("Trans fer"));

    // The raw text is read again, so the rows hold the ampersand and the bar once more while the
    // account holds the cleaned names.
    imp.setRows(qifRows(qif));
    imp.Criteria.Payee = true;
    imp.Criteria.Type = true;
    imp.compareWithAccount(m_data->Operations);
    QCOMPARE(states(imp), QStringLiteral("0"));
}

void TestImportCompare::marksAndFinalList()
{
    StatementImport imp(ImportMode::QIF);
    imp.setRows(qifRows(QString::fromUtf8(kStatement)));
    imp.compareWithAccount(m_data->Operations);
    imp.markRows({0, 2, 7, -1}, RowState::New);      // indexes outside the list are ignored
    QCOMPARE(states(imp), QStringLiteral("111"));
    imp.markRows({1}, RowState::Present);
    QCOMPARE(imp.countNew(), 2);
    // Going on builds the final list itself when at least one row is New; buildFinalList() is not
    // called before FinalRows is checked.
    QVERIFY(imp.nextFromComparison(*m_ui));
    // FinalRows holds indexes into Rows, not copies of rows. Marking a row afterwards does not
    // alter the list until it is built again.
    QCOMPARE(imp.FinalRows, (QList<int>{0, 2}));
    QCOMPARE(imp.recordCountText(2, StatementImport::CountContext::finalList), QStringLiteral("2 registros"));
    // Back and on again rebuilds the list from the current states.
    imp.markRows({0}, RowState::Present);
    QCOMPARE(imp.buildFinalList(), 1);
    QCOMPARE(imp.FinalRows, (QList<int>{2}));
}

// The check reports through a title and a list of errors. An empty final list is an error in
// either scope, and an empty selection is one only when the selected rows are asked for.
void TestImportCompare::checksBeforeImport()
{
    StatementImport imp(ImportMode::OFX);
    ImportCheck c = imp.checkImport(ImportScope::All, {});
    QCOMPARE(c.title, QStringLiteral("El archivo no puede importarse"));
    QCOMPARE(c.errors, QStringList{QStringLiteral("La lista no contiene ningún registro para importar")});
    imp.setRows(qifRows(QString::fromUtf8(kStatement)));
    // Rows come from the reader as Present, so one has to be marked New before the final list can
    // hold anything.
    imp.markRows({0}, RowState::New);
    imp.buildFinalList();
    QVERIFY(imp.checkImport(ImportScope::All, {}).ok());
    c = imp.checkImport(ImportScope::Selected, {});
    QCOMPARE(c.errors, QStringList{QStringLiteral("No ha seleccionado ningún registro para importar")});
    // The 0 is a position in the final list, which has one entry here, and not a row number of the
    // statement.
    QVERIFY(imp.checkImport(ImportScope::Selected, {0}).ok());

    StatementImport csv(ImportMode::CSV);
    c = csv.checkImport(ImportScope::All, {});
    QCOMPARE(c.title, QStringLiteral("El archivo no puede importarse"));
    QCOMPARE(c.errors, QStringList{QStringLiteral("La lista no contiene ningún registro para importar")});
    csv.setRows(qifRows(QString::fromUtf8(kStatement)));
    csv.markRows({1}, RowState::New);
    csv.buildFinalList();
    QCOMPARE(csv.checkImport(ImportScope::Selected, {}).errors,
             QStringList{QStringLiteral("No ha seleccionado ningún registro para importar")});
    csv.markRows({1}, RowState::Present);
    // The CSV mode refuses for the same reason as the QIF mode in noCriterion() but with a wording
    // of its own, so the two texts must not be merged.
    QVERIFY(!csv.nextFromComparison(*m_ui));
    QCOMPARE(m_ui->lastText(), QStringLiteral("Todas las operaciones marcadas ya están incluidas, no puede seguir la importación"));
}

// Follows rows through to the account: the fields of the new operations, their marks, and the
// types and payees that get listed along the way.
void TestImportCompare::appendsOperations()
{
    auto *existing = new PaymentType;
    // Lower case on purpose: the second row brings "TARJETA", which must be recognised as this
    // type and not be listed a second time.
    existing->Name = QStringLiteral("tarjeta");
    m_data->Types.append(existing);

    StatementImport imp(ImportMode::QIF);
    // The first row has reserved characters in category and note, the second has a type already
    // listed and the split marker as its category, and the third is a credit without a payee.
    imp.setRows(qifRows(QStringLiteral("D15/04/2005\nT-30.00\nNLuz\nPDomiciliación\nLCasa;Luz\nMRecibo <abril>\n^\n"
                                       "D16/04/2005\nT45\nNNueva\nPTARJETA\nL[Operación desglosada]\n^\n"
                                       "D17/04/2005\nT5\nPAbono\n^\n")));
    // The account has operations in March 2005 only, so the three April rows are New without any
    // marking by hand.
    imp.compareWithAccount(m_data->Operations);
    QCOMPARE(imp.buildFinalList(), 3);
    QCOMPARE(imp.ImportIntoAccount(editOf(*m_data, &m_modified), ImportScope::All, {}, ImportMark::Reconciled), 3);
    QCOMPARE(m_data->Operations.count(), 5);
    QVERIFY(m_modified);

    const Operation *a = m_data->Operations.at(2);
    // Numbering goes on from the two operations of init(), which puts the first appended one at
    // position 2 with Id 2.
    QCOMPARE(a->Id, 2);
    QCOMPARE(a->Date.text(), QStringLiteral("15/04/2005"));
    // The row gives no value date, so the operation takes its ordinary date for both.
    QCOMPARE(a->DateValue.text(), QStringLiteral("15/04/2005"));
    QCOMPARE(a->Type, QStringLiteral("Domiciliación"));
    // The semicolon is a reserved character too and becomes a blank. The text stays one category
    // name instead of being split in two.
    QCOMPARE(a->Category, QStringLiteral("Casa Luz"));
    // The blank before the opening bracket and the one replacing it make two, and the closing
    // bracket leaves a blank at the end, which is not trimmed.
    QCOMPARE(a->Notes, QStringLiteral("Recibo  abril "));
    // The sign of -30.00 only chooses the side: the debit holds the amount without it, with a
    // decimal comma, and the credit stays empty.
    QCOMPARE(a->Debit.text(), QStringLiteral("30,00"));
    QVERIFY(a->Credit.isEmpty());
    QCOMPARE(a->Mark, QStringLiteral("R"));
    QCOMPARE(a->MarkDate, QStringLiteral("10/05/2024"));
    QVERIFY(a->Splits.isEmpty() && a->LinkedAccount.isEmpty() && a->LinkId.isEmpty());
    // The split marker never makes a split operation without lines.
    QVERIFY(m_data->Operations.at(3)->Category.isEmpty());
    QVERIFY(!m_data->Operations.at(3)->isSplit());

    // New types: debit for a row with a debit, credit otherwise; existing names kept once.
    QCOMPARE(m_data->Types.count(), 3);
    QCOMPARE(m_data->Types.at(1)->Name, QStringLiteral("Domiciliación"));
    // 0 is the debit kind and 1 the credit kind, taken from the row that brings the name: T-30.00
    // here, T5 for "Abono" below.
    QCOMPARE(m_data->Types.at(1)->OperationType, quint8(0));
    QCOMPARE(m_data->Types.at(2)->Name, QStringLiteral("Abono"));
    QCOMPARE(m_data->Types.at(2)->OperationType, quint8(1));
    // The payees of the operations from init() are not in this list, as adding an operation with
    // the test builder does not register its payee. That is why "Agua" is not counted.
    QCOMPARE(m_data->Payees.count(), 2);   // Luz and Nueva; the empty payee registers nothing
    QCOMPARE(m_data->Payees.at(0)->Name, QStringLiteral("Luz"));

    // A cheque number read as the type stays on its operation but is no new type of payment.
    StatementImport cheques(ImportMode::QIF);
    cheques.setRows(qifRows(QStringLiteral("D18/04/2005\nT-9\nP1042\n^\nD19/04/2005\nT-8\nP#1043\n^\n"
                                           "D20/04/2005\nT-7\nPATM\n^\n")));
    // No comparison is run here: marking the rows by hand is enough for the final list.
    cheques.markRows({0, 1, 2}, RowState::New);
    QCOMPARE(cheques.buildFinalList(), 3);
    QCOMPARE(cheques.ImportIntoAccount(editOf(*m_data, &m_modified), ImportScope::All, {}, ImportMark::None), 3);
    QCOMPARE(m_data->Operations.at(5)->Type, QStringLiteral("1042"));
    // Three types were listed before and only "ATM" is added. "1042" and "#1043" are both taken as
    // cheque numbers, with or without the leading sign.
    QCOMPARE(m_data->Types.count(), 4);
    QCOMPARE(m_data->Types.at(3)->Name, QStringLiteral("ATM"));

    // The other marks.
    QCOMPARE(imp.MakeOperation(imp.Rows[0], ImportMark::None).Mark, QString());
    QCOMPARE(imp.MakeOperation(imp.Rows[0], ImportMark::None).MarkDate, QString());
    QCOMPARE(imp.MakeOperation(imp.Rows[0], ImportMark::Pointed).Mark, QStringLiteral("P"));

    // The register's current row afterwards.
    QCOMPARE(registerRowAfterImport(5, 11), 5);
    QCOMPARE(registerRowAfterImport(5, 12), 1);
}

void TestImportCompare::appendsSelectedRows()
{
    StatementImport imp(ImportMode::OFX);
    imp.setRows(qifRows(QStringLiteral("D01/06/2005\nNa\n^\nD02/06/2005\nNb\n^\nD03/06/2005\nNc\n^\n")));
    imp.compareWithAccount(m_data->Operations);
    QCOMPARE(imp.buildFinalList(), 3);
    // In list order whatever the order of the selection; positions outside are ignored.
    QCOMPARE(imp.ImportIntoAccount(editOf(*m_data, &m_modified), ImportScope::Selected, {2, 0, 2, 9, -1}, ImportMark::Pointed), 2);
    QCOMPARE(m_data->Operations.at(2)->Payee, QStringLiteral("a"));
    QCOMPARE(m_data->Operations.at(3)->Payee, QStringLiteral("c"));
    QCOMPARE(m_data->Operations.at(3)->Mark, QStringLiteral("P"));
    QCOMPARE(m_data->Operations.at(3)->Id, 3);

    // The import above has set the flag, so it is cleared first to show that an import of nothing
    // leaves the account unmodified.
    m_modified = false;
    QCOMPARE(imp.ImportIntoAccount(editOf(*m_data, &m_modified), ImportScope::Selected, {}, ImportMark::None), 0);
    QVERIFY(!m_modified);
}

void TestImportCompare::importTwiceAddsNothing()
{
    // The whole road through the wizard object, twice, with every criterion.
    const QString statement = QStringLiteral("!Type:Bank\nD15/04/2005\nT-30.00\nNPeña & Hijos\nPRecibo\nLCasa\nMAbril\n^\n"
                                             "D16/04/2005\nT1,000.00\nNEmpresa <SA>\nPNómina\n^\n");
    // The date and the subcategory have no entry here. Without one the date is ticked and the
    // subcategory is not, as criteriaSettings() shows.
    ImportSettingsMap settings;
    settings.values.insert(QStringLiteral("ImportReleve_CB_Type"), true);
    settings.values.insert(QStringLiteral("ImportReleve_CB_Tiers"), true);
    settings.values.insert(QStringLiteral("ImportReleve_CB_Cat"), true);
    settings.values.insert(QStringLiteral("ImportReleve_CB_Note"), true);
    settings.values.insert(QStringLiteral("ImportReleve_CB_DebCred"), true);

    QifOfxImport first(*m_data, *m_ui, ImportMode::QIF);
    // The criteria come from the settings passed here, so the dialog is opened before the first
    // page is parsed: parsing also compares the rows with the account.
    first.openDialog(settings);
    first.sourceFileName = QStringLiteral("extracto.qif");
    QVERIFY(first.parseFirstPage(statement));
    QCOMPARE(first.Import.countNew(), 2);
    QVERIFY(first.Import.nextFromComparison(*m_ui));
    QCOMPARE(first.ImportIntoAccount(editOf(*m_data, &m_modified), ImportScope::All, {}, ImportMark::None), 2);
    // The counts after the first import are the reference for the second one, which may not add a
    // name.
    const int payeeName = m_data->Payees.count();
    const int types = m_data->Types.count();
    QCOMPARE(payeeName, 2);
    QCOMPARE(m_data->Payees.at(0)->Name, QStringLiteral("Peña   Hijos"));

    // A new wizard object starts without rows or marks. Whatever it recognises must come from the
    // account and the settings.
    QifOfxImport second(*m_data, *m_ui, ImportMode::QIF);
    second.openDialog(settings);
    second.sourceFileName = QStringLiteral("extracto.qif");
    QVERIFY(second.parseFirstPage(statement));
    // Both rows are found although "Peña & Hijos" and "Empresa <SA>" were stored with blanks in
    // place of the reserved characters.
    QCOMPARE(states(second.Import), QStringLiteral("00"));
    QVERIFY(!second.Import.nextFromComparison(*m_ui));
    // The step to the final list was refused, so that list is empty and the import appends
    // nothing, even in the scope that takes all rows.
    QCOMPARE(second.ImportIntoAccount(editOf(*m_data, &m_modified), ImportScope::All, {}, ImportMark::None), 0);
    QCOMPARE(m_data->Operations.count(), 4);
    QCOMPARE(m_data->Payees.count(), payeeName);
    QCOMPARE(m_data->Types.count(), types);

    // Even when appended again by hand, a cleaned name is never added twice.
    second.Import.markRows({0, 1}, RowState::New);
    // The marks changed after the last step, so the final list has to be rebuilt before the import
    // can see the two rows.
    second.Import.buildFinalList();
    QCOMPARE(second.ImportIntoAccount(editOf(*m_data, &m_modified), ImportScope::All, {}, ImportMark::None), 2);
    QCOMPARE(m_data->Payees.count(), payeeName);
    QCOMPARE(m_data->Types.count(), types);
}

// A statement of 100,000 lines, each with a payee of its own and half as
// many types: the comparison and the appending stay linear in the distinct
// names (a lookup per name that walked the lists would take minutes here),
// and names already listed under another letter case are not added again.
void TestImportCompare::distinctNamesAtScale()
{
    const int lines = 100000;
    const QDate start(2020, 1, 1);
    const auto debitOf = [](int i) { return QStringLiteral("%1,25").arg(i % 997 + 1); };
    QString qif = QStringLiteral("!Type:Bank\n");
    qif.reserve(lines * 48);
    // 2020 is a leap year, so the 366 different days all stay within it. The amount is turned from
    // comma to point because the QIF text is written that way.
    for (int i = 0; i < lines; ++i)
        qif += QStringLiteral("D%1\nT-%2\nNTercero %3\nPClase %4\n^\n")
                   .arg(Dates::format(start.addDays(i % 366)), QString(debitOf(i)).replace(QLatin1Char(','), QLatin1Char('.')))
                   .arg(i)
                   .arg(i % 50000);

    Account d;
    // The lines 0, 100, 200... are already in the account.
    for (int k = 0; k < 1000; ++k)
        appendOperation(d, Dates::format(start.addDays(k * 100 % 366)))
            .payee(QStringLiteral("Tercero %1").arg(k * 100))
            .debit(debitOf(k * 100));
    // Lists TERCERO 0, 7, 14 and so on up to 3493, in capitals, so that they can only be matched
    // by ignoring letter case.
    for (int j = 0; j < 500; ++j) {
        auto *p = new Payee;
        p->Name = QStringLiteral("TERCERO %1").arg(j * 7);
        d.Payees.append(p);
    }
    auto *type = new PaymentType;
    type->Name = QStringLiteral("CLASE 1");
    d.Types.append(type);

    StatementImport imp(ImportMode::QIF);
    imp.setRows(qifRows(qif));
    QCOMPARE(imp.Rows.size(), 100000);
    imp.Criteria.Payee = true;
    imp.Criteria.DebitCredit = true;
    imp.compareWithAccount(d.Operations);
    QCOMPARE(imp.countNew(), 99000);
    QCOMPARE(imp.Rows[100].State, RowState::Present);
    QCOMPARE(imp.Rows[101].State, RowState::New);
    QCOMPARE(imp.Rows[99900].State, RowState::Present);
    QCOMPARE(imp.buildFinalList(), 99000);

    // This test works on its own account, so it keeps its own flag instead of m_modified.
    bool modified = false;
    QCOMPARE(imp.ImportIntoAccount(editOf(d, &modified), ImportScope::All, {}, ImportMark::None), 99000);
    QCOMPARE(d.Operations.count(), 100000);
    QCOMPARE(d.Operations.last()->Payee, QStringLiteral("Tercero 99999"));
    QCOMPARE(d.Operations.last()->Debit.text(), QStringLiteral("300,25"));
    // 500 listed, and one per appended line but for the 495 listed in capitals.
    QCOMPARE(d.Payees.count(), 99005);
    QCOMPARE(d.Payees.find(QStringLiteral("tercero 7"))->Name, QStringLiteral("TERCERO 7"));
    QCOMPARE(d.Payees.at(500)->Name, QStringLiteral("Tercero 1"));
    QCOMPARE(d.Payees.last()->Name, QStringLiteral("Tercero 99999"));
    // 50,000 types, less the 500 found only on lines already present, less "Clase 1" listed in capitals.
    QCOMPARE(d.Types.count(), 49500);
    QCOMPARE(d.Types.at(1)->Name, QStringLiteral("Clase 2"));
    QCOMPARE(d.Types.last()->Name, QStringLiteral("Clase 49999"));
    QCOMPARE(d.Types.last()->OperationType, quint8(0));

    // The same statement again: every line is now present.
    StatementImport again(ImportMode::QIF);
    again.setRows(qifRows(qif));
    again.Criteria.Payee = true;
    again.Criteria.DebitCredit = true;
    again.compareWithAccount(d.Operations);
    QCOMPARE(again.countNew(), 0);
}

// On the date alone, a row is present when an operation falls in its month:
// the first and the last day of the month count, the days around do not, nor
// a month between two months of the statement.
void TestImportCompare::monthBounds()
{
    // The rows are not in date order: April 2005 comes after February 2008. The leap-year row also
    // checks that the same month of another year is kept apart.
    const QString qif = QStringLiteral("D15/12/2004\nNA\n^\nD10/02/2005\nNB\n^\nD29/02/2008\nNC\n^\n"
                                       "D10/04/2005\nND\n^\n");
    // Each case is the date of a single operation and the states expected for the four rows. For
    // example 01/02/2005 finds only the second row, "1011", while 01/02/2008 finds only the third,
    // "1101". An empty date and the impossible 31/02/2005 find none.
    const struct
    {
        const char *date;
        const char *states;
    } cases[] = {
        {"30/11/2004", "1111"}, {"01/12/2004", "0111"}, {"31/12/2004", "0111"}, {"01/01/2005", "1111"},
        {"31/01/2005", "1111"}, {"01/02/2005", "1011"}, {"28/02/2005", "1011"}, {"01/03/2005", "1111"},
        {"31/03/2005", "1111"}, {"30/04/2005", "1110"}, {"01/05/2005", "1111"}, {"01/02/2008", "1101"},
        {"29/02/2008", "1101"}, {"01/03/2008", "1111"}, {"", "1111"}, {"31/02/2005", "1111"},
    };
    for (const auto &c : cases) {
        // A new account for each case keeps the earlier dates from matching as well.
        Account d;
        appendOperation(d, QString::fromLatin1(c.date)).payee(QStringLiteral("Z")).debit(QStringLiteral("1,00"));
        StatementImport imp(ImportMode::QIF);
        imp.setRows(qifRows(qif));
        imp.compareWithAccount(d.Operations);
        // The date is the failure message, as it is what tells the cases of this loop apart.
        QVERIFY2(states(imp) == QLatin1String(c.states), c.date);
    }

    // A row whose date can't be read matches nothing on the date, and is
    // still found on the other criteria when the date is not ticked.
    Account d;
    appendOperation(d, QStringLiteral("01/02/2005")).payee(QStringLiteral("Z")).debit(QStringLiteral("1,00"));
    ImportRow unreadable;
    // February 2005 is the month of the operation just added. A comparison that looked only at the
    // month and year in the text would wrongly find this row.
    unreadable.Date = QStringLiteral("31/02/2005");
    unreadable.Payee = QStringLiteral("Z");
    StatementImport imp(ImportMode::QIF);
    imp.setRows({unreadable, unreadable});
    // The payee agrees, but the ticked date still fails, so both rows are New. Once the date is
    // cleared below, the payee alone finds them.
    imp.Criteria.Payee = true;
    imp.compareWithAccount(d.Operations);
    QCOMPARE(states(imp), QStringLiteral("11"));
    imp.Criteria.Date = false;
    imp.compareWithAccount(d.Operations);
    QCOMPARE(states(imp), QStringLiteral("00"));
}

// Only the CSV mode uses the row's value date, and it falls back on the ordinary date when the
// value date is empty. The QIF mode uses the ordinary date even when the row has a value date.
void TestImportCompare::csvValueDate()
{
    ImportRow withValue;
    withValue.Date = QStringLiteral("15/01/2005");
    withValue.DateValue = QStringLiteral("16/01/2005");
    ImportRow withoutValue = withValue;
    withoutValue.DateValue.clear();
    StatementImport csv(ImportMode::CSV);
    QCOMPARE(csv.MakeOperation(withValue, ImportMark::None).DateValue.text(), QStringLiteral("16/01/2005"));
    QCOMPARE(csv.MakeOperation(withoutValue, ImportMark::None).DateValue.text(), QStringLiteral("15/01/2005"));
    StatementImport qif(ImportMode::QIF);
    QCOMPARE(qif.MakeOperation(withValue, ImportMark::None).DateValue.text(), QStringLiteral("15/01/2005"));
    QCOMPARE(csv.recordCountText(3, StatementImport::CountContext::AfterReading), QStringLiteral("3 registro(s)"));
    QCOMPARE(csv.recordCountText(3, StatementImport::CountContext::BackToComparison), QStringLiteral("3 registros"));
}

void TestImportCompare::recordCountTexts_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("expected");
    using C = StatementImport::CountContext;
    // The modes and contexts go through the table as plain integers and are cast back in
    // recordCountTexts().
    const int csv = int(ImportMode::CSV), qif = int(ImportMode::QIF), ofx = int(ImportMode::OFX);
    // The form with "(s)" belongs to the CSV mode right after reading, and even there 1 gives the
    // plain singular. Zero takes the plural in QIF mode.
    QTest::newRow("csv read 1") << csv << 1 << int(C::AfterReading) << QStringLiteral("1 registro");
    QTest::newRow("csv read 0") << csv << 0 << int(C::AfterReading) << QStringLiteral("0 registro(s)");
    QTest::newRow("csv back 1") << csv << 1 << int(C::BackToComparison) << QStringLiteral("1 registro");
    QTest::newRow("csv final 2") << csv << 2 << int(C::finalList) << QStringLiteral("2 registros");
    QTest::newRow("qif read 1") << qif << 1 << int(C::AfterReading) << QStringLiteral("1 registro");
    QTest::newRow("qif final 1") << qif << 1 << int(C::finalList) << QStringLiteral("1 registro");
    QTest::newRow("qif read 0") << qif << 0 << int(C::AfterReading) << QStringLiteral("0 registros");
    QTest::newRow("ofx back 1") << ofx << 1 << int(C::BackToComparison) << QStringLiteral("1 registro");
    QTest::newRow("ofx read 11") << ofx << 11 << int(C::AfterReading) << QStringLiteral("11 registros");
}

void TestImportCompare::recordCountTexts()
{
    QFETCH(int, mode);
    QFETCH(int, count);
    QFETCH(int, context);
    QFETCH(QString, expected);
    // The braces matter: with round brackets C++ would read this line as the declaration of a
    // function, not as an object.
    const StatementImport imp{ImportMode(mode)};
    QCOMPARE(imp.recordCountText(count, StatementImport::CountContext(context)), expected);
}

// The selection holds positions in the final list, while the expected values are row indexes of
// the statement. Positions 0, 1, 2 and 3 stand for rows 0, 2, 3 and 4.
void TestImportCompare::rowsToImport_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QList<int>>("expected");
    // Final list: rows 0, 2, 3 and 4 of the statement; row 3 has no date.
    QTest::newRow("all") << int(ImportScope::All) << QList<int>{} << QList<int>{0, 2, 4};
    QTest::newRow("all ignores the selection") << int(ImportScope::All) << QList<int>{1} << QList<int>{0, 2, 4};
    QTest::newRow("selected none") << int(ImportScope::Selected) << QList<int>{} << QList<int>{};
    // Positions 3, 0 and 1 are rows 4, 0 and 2. The repeated 3 counts once, and the result follows
    // the list, not the clicks.
    QTest::newRow("selected in list order, once") << int(ImportScope::Selected) << QList<int>{3, 0, 3, 1}
                                                  << QList<int>{0, 2, 4};
    // The list has four entries, so position 4 is already outside, although row 4 exists. Only
    // position 1 remains, which is row 2.
    QTest::newRow("selected outside the list") << int(ImportScope::Selected) << QList<int>{-1, 4, 99, 1}
                                               << QList<int>{2};
    // Position 2 is row 3, the one without a date, so nothing remains to import.
    QTest::newRow("selected row without a date") << int(ImportScope::Selected) << QList<int>{2} << QList<int>{};
}

void TestImportCompare::rowsToImport()
{
    QFETCH(int, scope);
    QFETCH(QList<int>, selected);
    QFETCH(QList<int>, expected);
    StatementImport imp(ImportMode::CSV);
    QList<ImportRow> rows(5);
    for (int i = 0; i < rows.size(); ++i) {
        rows[i].Date = QStringLiteral("0%1/06/2005").arg(i + 1);
        rows[i].Payee = QString::number(i);
    }
    rows[3].Date.clear();
    imp.setRows(rows);
    // Row 1 is left Present, which makes positions and row indexes differ from there on.
    imp.markRows({0, 2, 3, 4}, RowState::New);
    // The row without a date still counts in the final list; it is left out only when the rows to
    // import are picked.
    QCOMPARE(imp.buildFinalList(), 4);
    QCOMPARE(imp.rowsToImport(ImportScope(scope), selected), expected);
}

// The delimited-text wizard's road without its widgets: the grid read into
// rows, compared with the account (the subcategory counts here), marks
// corrected, the final list, and only the selected rows appended with "P".
void TestImportCompare::csvStatementRoad()
{
    Account d;
    appendOperation(d, QStringLiteral("02/03/2005"))
        .payee(QStringLiteral("Luz"))
        .debit(QStringLiteral("30,00"))
        .category(QStringLiteral("Casa"), QStringLiteral("Luz"));
    const CsvGrid grid = splitDelimitedText(QStringLiteral("Fecha;Valor;Tercero;Subcat;Importe\n"
                                                           "15/03/2005;16/03/2005;Luz;Luz;-30,00\n"
                                                           "15/03/2005;;Luz;Gas;-30,00\n"
                                                           "20/04/2005;21/04/2005;Agua & Co;;-12,50\n"
                                                           "22/04/2005;;Nómina;;1.500,00\n"),
                                            QLatin1Char(';'));
    CsvImportParameters p;
    // The first line is counted from 1, so 2 skips the headings. The columns below are counted
    // from 0.
    p.firstLine = 2;
    p.columns[CsvDate] = 0;
    p.columns[CsvDateValue] = 1;
    p.columns[CsvPayee] = 2;
    p.columns[CsvSubcategory] = 3;
    // Debit and credit share one column with signed amounts: -12,50 becomes a debit of 12,50 and
    // 1.500,00 a credit of 1500,00.
    p.columns[CsvDebit] = 4;
    p.columns[CsvCredit] = 4;
    const StatementReadResult read = readCsvRows(grid, p);
    QVERIFY2(read.ok, qPrintable(read.error));

    StatementImport imp(ImportMode::CSV);
    imp.setRows(read.rows);
    imp.Criteria.Subcategory = true;
    imp.compareWithAccount(d.Operations);
    QCOMPARE(states(imp), QStringLiteral("0111"));   // "Gas" is not "Luz"; April is not in the account
    imp.markRows({1}, RowState::Present);             // the user knows the second line is there
    QCOMPARE(imp.buildFinalList(), 2);
    QCOMPARE(imp.FinalRows, (QList<int>{2, 3}));
    QCOMPARE(imp.recordCountText(2, StatementImport::CountContext::finalList), QStringLiteral("2 registros"));

    bool modified = false;
    // The 1 is a position in FinalRows, {2, 3}, so it selects row 3, the line of 22/04/2005, and
    // not row 1 of the statement.
    QCOMPARE(imp.ImportIntoAccount(editOf(d, &modified), ImportScope::Selected, {1}, ImportMark::Pointed), 1);
    QVERIFY(modified);
    QCOMPARE(d.Operations.count(), 2);
    const Operation *op = d.Operations.at(1);
    QCOMPARE(op->Date.text(), QStringLiteral("22/04/2005"));
    QCOMPARE(op->DateValue.text(), QStringLiteral("22/04/2005"));   // no value date: the date
    QCOMPARE(op->Payee, QStringLiteral("Nómina"));
    QCOMPARE(op->Credit.text(), QStringLiteral("1500,00"));
    QCOMPARE(op->Mark, QStringLiteral("P"));
    QCOMPARE(op->MarkDate, QStringLiteral("10/05/2024"));

    // The other final row, with its value date and a cleaned payee.
    QCOMPARE(imp.ImportIntoAccount(editOf(d, &modified), ImportScope::Selected, {0}, ImportMark::Reconciled), 1);
    QCOMPARE(d.Operations.at(2)->DateValue.text(), QStringLiteral("21/04/2005"));
    QCOMPARE(d.Operations.at(2)->Payee, QStringLiteral("Agua   Co"));
    QCOMPARE(d.Operations.at(2)->Debit.text(), QStringLiteral("12,50"));
    QCOMPARE(d.Operations.at(2)->Mark, QStringLiteral("R"));
}

// Settings that are missing fall back on the defaults, with only the date ticked, while a stored
// false must win over the default true of the date.
void TestImportCompare::criteriaSettings()
{
    ImportSettingsMap s;
    CompareCriteria c;
    c.load(s);
    QVERIFY(c.Date && !c.Type && !c.Payee && !c.Category && !c.Subcategory && !c.Note && !c.DebitCredit);
    c.Date = false;
    c.Subcategory = true;
    c.DebitCredit = true;
    c.save(s);
    // All seven criteria are written, the cleared ones too. Without a stored false the date would
    // come back ticked at the next load.
    QCOMPARE(s.values.size(), 7);
    QCOMPARE(s.values.value(QStringLiteral("ImportReleve_CB_Date")).toBool(), false);
    QCOMPARE(s.values.value(QStringLiteral("ImportReleve_CB_SCat")).toBool(), true);
    // Stored as text by another store, and garbage.
    s.values.insert(QStringLiteral("ImportReleve_CB_Note"), QStringLiteral("True"));
    s.values.insert(QStringLiteral("ImportReleve_CB_Type"), QStringLiteral("maybe"));
    CompareCriteria d;
    d.load(s);
    QVERIFY(!d.Date && d.Subcategory && d.DebitCredit && d.Note && !d.Type);
}

// The buttons and the popup menu follow from plain values, so both can be checked without creating
// a window.
void TestImportCompare::wizardTexts()
{
    const WizardButtons first = wizardButtonsFor(WizardPage::First);
    QVERIFY(first.nextEnabled && !first.previousEnabled && !first.importVisible && !first.recordLabelVisible);
    const WizardButtons compare = wizardButtonsFor(WizardPage::Compare);
    QVERIFY(compare.nextEnabled && compare.previousEnabled && !compare.importVisible && compare.recordLabelVisible);
    // "final" is a special word in C++ only in certain places and is valid as a variable name
    // here.
    const WizardButtons final = wizardButtonsFor(WizardPage::Final);
    QVERIFY(!final.nextEnabled && final.previousEnabled && final.importVisible && final.recordLabelVisible);

    PopupState p = popupStateFor(WizardPage::Compare, 3, 0, true);
    QVERIFY(p.marksVisible && p.compareEnabled && p.selectAllEnabled && !p.selectNoneEnabled && !p.invertEnabled);
    // Going from 0 and true to 1 and false turns on clearing and inverting the selection and turns
    // off the comparison. The next call shows that the final page keeps the comparison off even
    // with true.
    p = popupStateFor(WizardPage::Compare, 3, 1, false);
    QVERIFY(p.marksVisible && !p.compareEnabled && p.selectNoneEnabled && p.invertEnabled);
    p = popupStateFor(WizardPage::Final, 0, 0, true);
    QVERIFY(!p.marksVisible && !p.compareEnabled && !p.selectAllEnabled);
}

// The backup comes before the import, and the import runs only after a "no" or a successful copy.
// A result of -1 means that no import took place.
void TestImportCompare::handOver()
{
    const QString question = QStringLiteral("Antes de realizar esta operación en la cuenta\nes recomendable realizar "
                                            "una copia de seguridad.\n\n¿Desea realizar una copia de la cuenta ahora?");
    int copies = 0, imports = 0;
    bool copyResult = true;
    // Both functions capture by reference, so changing copyResult later in the test changes what
    // the next copy reports.
    const auto copy = [&] { ++copies; return copyResult; };
    // The 7 is an arbitrary count, there to show that the result of the import is passed on
    // unchanged.
    const auto import = [&] { ++imports; return 7; };

    // The dialog was cancelled: no question, nothing imported.
    QCOMPARE(importHandOver(*m_ui, false, copy, import), -1);
    QVERIFY(m_ui->boxes.isEmpty());

    m_ui->answers = {mrCancel};
    QCOMPARE(importHandOver(*m_ui, true, copy, import), -1);
    QCOMPARE(m_ui->lastText(), question);
    QCOMPARE(m_ui->boxes.last().caption, QStringLiteral("Confirmación"));
    QCOMPARE(copies + imports, 0);

    // Declining the copy is not a cancellation: the import goes ahead without one.
    m_ui->answers = {mrNo};
    QCOMPARE(importHandOver(*m_ui, true, copy, import), 7);
    QCOMPARE(copies, 0);
    QCOMPARE(imports, 1);

    // The copy is attempted and fails, so the import must not run: copies goes up to 1 while
    // imports stays at 1.
    copyResult = false;
    m_ui->answers = {mrYes};
    QCOMPARE(importHandOver(*m_ui, true, copy, import), -1);
    QCOMPARE(copies, 1);
    QCOMPARE(imports, 1);

    copyResult = true;
    m_ui->answers = {mrYes};
    QCOMPARE(importHandOver(*m_ui, true, copy, import), 7);
    QCOMPARE(copies, 2);
    QCOMPARE(imports, 2);
}

void TestImportCompare::webAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url");    // empty: refused
    // The literals are cut between the two slashes; the compiler joins neighbouring literals into
    // one string. The plain literals are stored in the table as QString.
    QTest::newRow("https") << "https:/" "/www.mibanco.es/login" << "https:/" "/www.mibanco.es/login";
    // Scheme and host come back in lower case, as letter case has no meaning in either.
    QTest::newRow("http upper") << "HTTP:/" "/Banco.es" << "http:/" "/banco.es";
    QTest::newRow("bare host") << "www.mibanco.es" << "http:/" "/www.mibanco.es";
    // A general URL parser may take the text before the colon for a scheme. Here it has to be
    // understood as a host with its port, and gets the http scheme like a bare host.
    QTest::newRow("host and port") << "banco.es:8443/x" << "http:/" "/banco.es:8443/x";
    QTest::newRow("blanks around") << "  https:/" "/banco.es  " << "https:/" "/banco.es";
    QTest::newRow("file url") << "file:/" "/" "/tmp/a.desktop" << "";
    QTest::newRow("absolute path") << "/usr/bin/xterm" << "";
    QTest::newRow("relative path") << "./run.sh" << "";
    QTest::newRow("home path") << "~/x" << "";
    QTest::newRow("javascript") << "javascript:alert(1)" << "";
    QTest::newRow("ftp") << "ftp:/" "/banco.es" << "";
    QTest::newRow("mailto") << "mailto:a@b.es" << "";
    QTest::newRow("no host") << "http:/" "/" "/path" << "";
    // Blanks are dropped only around the address. A blank or a line break inside it has the whole
    // text refused instead of being encoded or cut.
    QTest::newRow("blank inside") << "https:/" "/banco.es/a b" << "";
    QTest::newRow("control inside") << "https:/" "/banco.es/\nfile:/" "/" "/x" << "";
    QTest::newRow("empty") << "" << "";
}

void TestImportCompare::webAddress()
{
    QFETCH(QString, text);
    QFETCH(QString, url);
    const auto u = bankWebUrl(text);
    QCOMPARE(u.has_value(), !url.isEmpty());
    // A refused text has no value to read, so the address is compared only when there is one.
    if (u)
        QCOMPARE(u->toString(), url);
}

void TestImportCompare::webDialog()
{
    QList<QUrl> opened;
    // Takes the place of the browser: it records the address and reports success, so the test
    // shows what would be opened without opening it.
    const auto open = [&opened](const QUrl &u) { opened.append(u); return true; };
    // An address of blanks counts as missing and gets the request to fill it in, a different
    // message from the one for an address that is refused.
    QVERIFY(!connectToBankSite(*m_ui, QStringLiteral("  "), open));
    QCOMPARE(m_ui->lastText(), QStringLiteral("Por favor, indique la dirección de su banco en los parámetros de la cuenta"));
    QVERIFY(!connectToBankSite(*m_ui, QStringLiteral("file:/" "/" "/etc/passwd"), open));
    QVERIFY(m_ui->lastText().startsWith(QStringLiteral("La dirección de su banco no es una dirección web")));
    QCOMPARE(m_ui->boxes.last().caption, QStringLiteral("Advertencia"));
    QVERIFY(opened.isEmpty());
    QVERIFY(connectToBankSite(*m_ui, QStringLiteral("www.mibanco.es"), open));
    // The opener receives the completed address, with the scheme added, and not the text as typed.
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("http:/" "/www.mibanco.es"))});

    QCOMPARE(webImportFormatForFile(QStringLiteral("/tmp/EXTRACTO.TXT")), WebImportFormat::Delimited);
    QCOMPARE(webImportFormatForFile(QStringLiteral("mov.csv")), WebImportFormat::Delimited);
    // An AEB 43 statement goes to its own dialog.
    QCOMPARE(webImportFormatForFile(QStringLiteral("mov.n43")), WebImportFormat::Aeb43);
    QCOMPARE(webImportFormatForFile(QStringLiteral("/tmp/EXTRACTO.N43")), WebImportFormat::Aeb43);
    QCOMPARE(webImportFormatForFile(QStringLiteral("c43.c43")), WebImportFormat::Aeb43);
    // Only the extension decides, whatever the name before it says, and an extension with no
    // format of its own is treated as delimited text.
    QCOMPARE(webImportFormatForFile(QStringLiteral("n43.dat")), WebImportFormat::Delimited);
    // OFX and QIF statements go to the wizard of their format.
    QCOMPARE(webImportFormatForFile(QStringLiteral("x.OFX")), WebImportFormat::Ofx);
    QCOMPARE(webImportFormatForFile(QStringLiteral("/tmp/banco.qfx")), WebImportFormat::Ofx);
    QCOMPARE(webImportFormatForFile(QStringLiteral("x.qif")), WebImportFormat::Qif);
    QCOMPARE(webImportFormatForFile(QStringLiteral("X.QIF")), WebImportFormat::Qif);
    QCOMPARE(webImportFileError(QString()), QStringLiteral("No ha seleccionado ningún archivo para importar"));
    QVERIFY(webImportFileError(QStringLiteral("a.csv")).isEmpty());
    QCOMPARE(webImportFormatError(false), QStringLiteral("No ha elegido el formato del archivo"));
    QVERIFY(webImportFormatError(true).isEmpty());
    QCOMPARE(webImportValidationTitle(), QStringLiteral("La importación no puede comenzar"));

    // The field is kept at 120 characters in the account record, without marking the account changed.
    m_data->User.SiteBank = bankSiteForAccount(QString(130, QLatin1Char('w')));
    QCOMPARE(m_data->User.SiteBank.text().size(), 120);
    // The field is set directly on the record and not through editOf(), so the flag keeps the
    // false given by init().
    QVERIFY(!m_modified);
}

// Starts the tests on a QCoreApplication, without a graphical display, so no widget may be created
// here. The .moc file is included below because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(TestImportCompare)
#include "tst_statementcomparison.moc"
