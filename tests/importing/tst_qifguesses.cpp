// What the QIF side of the import wizard works out from a loaded file: the
// type and payee letters of bank files (payee on "P", cheque number on "N"),
// the date order when the dates read both ways, and the record lines that
// follow the split lines.

#include "model/Account.h"
#include "AccountBuilder.h"
#include "exporting/ExportWriter.h"
#include "exporting/RegisterExport.h"
#include "model/Dates.h"
#include "importing/ImportSettings.h"
#include "importing/QifOfxImport.h"
#include "importing/QifReader.h"
#include "storage/SharedFile.h"
#include "importing/StatementDates.h"
#include "TestSupport.h"

#include <QtTest>

namespace {

// Test files are looked up under the folder the build passes in as TALVERA_TEST_DATA, so the tests
// do not depend on the working directory.
QString data(const char *name) { return QStringLiteral(TALVERA_TEST_DATA "/") + QLatin1String(name); }

// Joins seven fields with six bars, so an empty field still keeps its place. For example
// "20/09/2020|||--Split--||10,00|" is a record with no type, payee or notes and nothing in Credit.
// ownExportComesBack() builds its expected strings in this same order, so a change here has to be
// made there too.
QString rowText(const ImportRow &r)
{
    return QStringList{r.Date, r.Type, r.Payee, r.Category, r.Notes, r.Debit, r.Credit}.join(QLatin1Char('|'));
}

// The names alone are collected, so the result does not depend on the local type list once this
// returns.
QStringList defaultTypeNames()
{
    PaymentTypeList types;
    createDefaultTypes(types);
    QStringList names;
    for (const PaymentType *t : types)
        names.append(t->Name);
    return names;
}

// Counting from 0, D is 0, T is 1, M is 4 and L is 5. The tests that read the stored letters
// compare against these numbers.
constexpr int P = 3;   // item indexes of "DTNPML"
constexpr int N = 2;

} // namespace

// Qt Test calls init() before and cleanup() after each data row, so every row starts with a new
// Account and a new ScriptedUi. A function with a _data partner runs once per row of it and picks
// up its values with QFETCH.
class TestQifGuesses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void splitLinesOnly_data();
    void splitLinesOnly();
    void bankCodes_data();
    void bankCodes();
    void payeeOnP_data();
    void payeeOnP();
    void wizardSwapsForTheFileOnly();
    void ownExportComesBack_data();
    void ownExportComesBack();
    void dateOrder_data();
    void dateOrder();
    void wizardAsksTheDateOrder();
    void realFiles_data();
    void realFiles();

private:
    // Created in init() and deleted in cleanup(). The wizards take both objects by reference, so
    // they are locals of the test functions and are gone before cleanup() runs.
    ScriptedUi *m_ui = nullptr;
    Account *m_data = nullptr;
};

// The current day is pinned before anything else is built, so nothing that asks Dates for today
// can give a different result on another day.
void TestQifGuesses::init()
{
    Dates::setTodayForTesting(QDate(2024, 5, 10));
    m_ui = new ScriptedUi;
    m_data = new Account;
    createDefaultTypes(m_data->Types);
}

// The null QDate replaces the day pinned by init(), so that day does not carry over into whatever
// runs next.
void TestQifGuesses::cleanup()
{
    delete m_data;
    m_data = nullptr;
    delete m_ui;
    m_ui = nullptr;
    Dates::setTodayForTesting(QDate());
}

// ---- Split lines ---------------------------------------------------------------------

void TestQifGuesses::splitLinesOnly_data()
{
    // Each row pairs a QIF text with the line rowText() should give for its first record. The
    // letters are the default ones: the type is read from P and the payee from N.
    QTest::addColumn<QString>("qif");
    QTest::addColumn<QString>("row");
    // The negative T amount lands in Debit without its sign and with a decimal comma: -312.40
    // becomes 312,40. The M line comes after the last split amount but still belongs to the
    // record, while Compras, Viajes and hotel stay out of it.
    QTest::newRow("memo after the splits")
        << "D20/09/2020\nT-312.40\nPVISA\nSCompras\n$-200\nSViajes\nEhotel\n$-112.40\nMVISA - September\n^\n"
        << "20/09/2020|VISA|||VISA - September|312,40|";
    // N gives the payee Tienda and P the type Tarjeta even though both come after two splits. The
    // percentage line is accepted and adds nothing to the record.
    QTest::newRow("payee and type after the splits")
        << "D20/09/2020\nT-10\nLGastos\nSA\n$-4\n%40%\nSB\n$-6\nNTienda\nPTarjeta\n^\n"
        << "20/09/2020|Tarjeta|Tienda|Gastos||10,00|";
    QTest::newRow("category after the splits")
        << "D20/09/2020\nT-10\nSA\n$-4\nSB\n$-6\nL--Split--\n^\n" << "20/09/2020|||--Split--||10,00|";
    // Once an S line has opened a split, a D line no longer replaces the record's date, so
    // 20/09/2020 stays. The M line that follows does fill the record's notes.
    QTest::newRow("a date among the splits is the split's")
        << "D20/09/2020\nT-10\nSA\nD01/01/1999\n$-10\nMnota\n^\n" << "20/09/2020||||nota|10,00|";
    // E is the memo of a split. It must not end up in Notes, even when the record has no M line of
    // its own.
    QTest::newRow("split lines never fill the record")
        << "D20/09/2020\nT-10\nSA\nEsplit memo\n$-10\n^\n" << "20/09/2020|||||10,00|";
}

// Reads the text twice, first alone and then with a plain record added, to show that the state
// kept while reading splits ends at the "^" line.
void TestQifGuesses::splitLinesOnly()
{
    QFETCH(QString, qif);
    QFETCH(QString, row);
    const auto r = readQIF(qif, QifOptions());
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows.size(), 1);
    QCOMPARE(rowText(r.rows[0]), row);
    // The next record starts clean.
    const auto two = readQIF(qif + QStringLiteral("D21/09/2020\nT1\n^\n"), QifOptions());
    // T1 has no minus sign, so it goes to Credit as 1,00. A category, note or payee left over from
    // the first record would show between the bars.
    QCOMPARE(rowText(two.rows[1]), QStringLiteral("21/09/2020||||||1,00"));
}

// ---- Letters -------------------------------------------------------------------------

void TestQifGuesses::bankCodes_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("code");
    QTest::newRow("cheque") << "1042" << true;
    QTest::newRow("hash") << "#1042" << true;
    QTest::newRow("DEP") << "DEP" << true;
    // Case does not matter, and the " EFT " row shows that spaces around the code do not either.
    QTest::newRow("atm lower") << "atm" << true;
    QTest::newRow("TXFR") << "TXFR" << true;
    QTest::newRow("EFT") << " EFT " << true;
    QTest::newRow("name") << "Farmacia López" << false;
    // Containing digits is not enough: a name followed by a number remains a name.
    QTest::newRow("name with digits") << "Shop 24" << false;
    // An empty value is not a code, so callers that accept a missing value have to test for it
    // separately, as realFiles() does.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dash only") << "-" << false;
}

void TestQifGuesses::bankCodes()
{
    QFETCH(QString, value);
    QFETCH(bool, code);
    QCOMPARE(isQifBankCode(value), code);
}

void TestQifGuesses::payeeOnP_data()
{
    // The two letter columns are the letters in force when the question is asked, given as
    // indexes. The last column says whether type and payee should trade places.
    QTest::addColumn<QString>("qif");
    QTest::addColumn<int>("typeLetter");
    QTest::addColumn<int>("payeeLetter");
    QTest::addColumn<bool>("swap");
    const QString bank = QStringLiteral("!Type:Bank\nD01/01/2021\nT-5\nN101\nPPanadería Sol\n^\n"
                                        "D02/01/2021\nT9\nNDEP\nPEmpresa SA\n^\n");
    // Both N values, 101 and DEP, are bank codes and both P values are names, which is the plain
    // case for a swap.
    QTest::newRow("cheques and codes on N") << bank << P << N << true;
    QTest::newRow("no N line") << QStringLiteral("D01/01/2021\nT-5\nPPanadería Sol\n^\n") << P << N << true;
    // An empty N says nothing about the payee, so it must not block the swap that the name on P
    // calls for.
    QTest::newRow("empty N lines") << QStringLiteral("D01/01/2021\nT-5\nPPanadería Sol\nN\n^\n") << P << N << true;
    QTest::newRow("empty N lines and a cheque number")
        << QStringLiteral("D01/01/2021\nT-5\nPPanadería Sol\nN\n^\nD02/01/2021\nT-1\nPLuz SA\nN1042\n^\n") << P << N
        << true;
    // Our export of operations without payee whose types this profile does not know.
    QTest::newRow("our export, no payees, unknown types")
        << QStringLiteral("!Type:Bank\nD26/05/2016\nPConcepto no encontrado (06)\nN\nL\nMCOMISI\u00d3N\nT-0,30\n^\n"
                          "D12/05/2016\nPConcepto no encontrado (04)\nN\nL\nMTRANSFERENC. A/TEST PARTNER N43\nT-1783,00\n^\n")
        << P << N << false;
    // Our export whose payees read as bank codes: its layout says it is ours.
    QTest::newRow("our export, codes as payees, unknown types")
        << QStringLiteral("!Type:Bank\nD01/01/2021\nPPago con tarjeta\nNATM\nL\nM\nT-5,00\n^\n"
                          "D02/01/2021\nPRecibo domiciliado\nN1042\nLHogar\nMluz\nT-9,00\n^\n")
        << P << N << false;
    // The types and payees are those of the row before, but T follows D directly and there are no
    // L and M lines. Only the layout differs, and it turns the answer from false to true.
    QTest::newRow("the same codes in a bank's layout")
        << QStringLiteral("!Type:Bank\nD01/01/2021\nT-5,00\nPPago con tarjeta\nNATM\n^\n"
                          "D02/01/2021\nT-9,00\nPRecibo domiciliado\nN1042\n^\n")
        << P << N << true;
    // The payee is already read from P here, so another swap would undo the right setting.
    QTest::newRow("letters already swapped") << bank << N << P << false;
    QTest::newRow("our export") << QStringLiteral("!Type:Bank\nD01/01/2021\nPTarjeta\nNPanadería Sol\nL\nM\nT-5,00\n^\n")
                                << P << N << false;
    // N is empty as in "empty N lines", but the answer is the opposite because P holds payment
    // types such as "Tarjeta" and "Cheque 0001234" and not names.
    QTest::newRow("our export without payees")
        << QStringLiteral("D01/01/2021\nPTarjeta\nN\nT-5,00\n^\nD02/01/2021\nPCheque 0001234\nN\nT-9,00\n^\n"
                          "D03/01/2021\nPCB\nN\nT-1,00\n^\n")
        << P << N << false;
    // One name on N is enough to refuse the swap, even though the other record has the code 101
    // there.
    QTest::newRow("a name on N") << QStringLiteral("D01/01/2021\nT-5\nN101\nPPanadería Sol\n^\nD02/01/2021\nT-1\nNLuz\nPX Y\n^\n")
                                 << P << N << false;
    // Swapping would make ATM and DEP the payees, so codes on P leave the letters as they are.
    QTest::newRow("codes on P") << QStringLiteral("D01/01/2021\nT-5\nPATM\n^\nD02/01/2021\nT-1\nPDEP\n^\n") << P << N << false;
    QTest::newRow("no P line") << QStringLiteral("D01/01/2021\nT-5\nN101\n^\n") << P << N << false;
    // The N line under !Type:Cat is the name of a category. If it were counted, it would look like
    // a name on N and block the swap, as in the "a name on N" row.
    QTest::newRow("lists and splits are not looked at")
        << QStringLiteral("!Type:Cat\nNComida\n^\n!Type:Bank\nD01/01/2021\nT-5\nPPanadería\nSComida\nEalgo\n$-5\n^\n")
        << P << N << true;
}

void TestQifGuesses::payeeOnP()
{
    QFETCH(QString, qif);
    QFETCH(int, typeLetter);
    QFETCH(int, payeeLetter);
    QFETCH(bool, swap);
    QifTagLetters tags;
    tags.type = typeLetter;
    tags.payee = payeeLetter;
    QCOMPARE(qifWantsPayeeOnP(qif, tags, defaultTypeNames()), swap);
}

void TestQifGuesses::wizardSwapsForTheFileOnly()
{
    // Each wizard in these tests goes through the same order: construct, openDialog(),
    // loadQIFFile(), then parseFirstPage() with the text the load returned. Loading settles the
    // letters and the date order, so any change to them must come before the parse.
    QifOfxImport w(*m_data, *m_ui, ImportMode::QIF);
    ImportSettingsMap settings;
    w.openDialog(settings);

    // A bank file: the payee is on "P", the cheque number or code on "N".
    QString text = w.loadQIFFile(data("qif_bank_payee_on_p.qif"));
    QVERIFY(w.QifLettersSwapped);
    QCOMPARE(QifTagLetters::letter(w.QifTags.type), QChar(u'N'));
    QCOMPARE(QifTagLetters::letter(w.QifTags.payee), QChar(u'P'));
    QVERIFY(w.letterNotice().contains(QStringLiteral("el tercero se lee de la letra P")));
    QVERIFY(w.parseFirstPage(text));
    QCOMPARE(w.Import.Rows.size(), 4);
    // With the letters swapped, 1042 from N is the type and the name from P is the payee. With the
    // stored letters these two fields would be exchanged.
    QCOMPARE(rowText(w.Import.Rows[0]), QStringLiteral("03/01/2021|1042|Farmacia López||Recetas enero|45,10|"));
    QCOMPARE(rowText(w.Import.Rows[1]), QStringLiteral("04/01/2021|DEP|Nómina Empresa SA||||1200,00"));
    // The memo written after the splits is kept.
    QCOMPARE(rowText(w.Import.Rows[3]),
             QStringLiteral("20/01/2021|TXFR|VISA Card Services|Tarjeta|VISA - September|312,40|"));

    // The settings keep the stored letters: our own exports still read right.
    w.SaveSettings(settings);
    // QifTags holds the swapped letters at this point, yet the saved values are still P for the
    // type and N for the payee.
    QCOMPARE(settings.values.value(QStringLiteral("QIF_TYPE")).toInt(), P);
    QCOMPARE(settings.values.value(QStringLiteral("QIF_TIERS")).toInt(), N);

    // The user puts the letters back for this file: nothing to undo in the settings.
    w.QifTags = w.StoredQifTags;
    w.SaveSettings(settings);
    QCOMPARE(settings.values.value(QStringLiteral("QIF_TYPE")).toInt(), P);
    // Other letters chosen by hand are the user's: they are kept.
    w.QifTags = withTypeAndPayeeSwapped(w.StoredQifTags);
    // Without this change the letters would be exactly those of the automatic swap, which
    // SaveSettings() keeps out of the settings. The different memo letter makes the whole set
    // count as the user's choice, so the swapped type letter is saved along with it.
    w.QifTags.memo = QifTagLetters::indexOf(u'L');
    w.SaveSettings(settings);
    QCOMPARE(settings.values.value(QStringLiteral("QIF_TYPE")).toInt(), N);
    // 5 is the index of L in "DTNPML".
    QCOMPARE(settings.values.value(QStringLiteral("QIF_MEMO")).toInt(), 5);

    // The next file starts again from the stored letters: an export of ours is not swapped.
    QifOfxImport again(*m_data, *m_ui, ImportMode::QIF);
    ImportSettingsMap fresh;
    again.openDialog(fresh);
    again.loadQIFFile(data("qif_bank_payee_on_p.qif"));
    QVERIFY(again.QifLettersSwapped);
    // The same wizard loads a second file on purpose: a swap made for the first one must not
    // survive into the next load.
    again.loadQIFFile(data("qif_utf8_bom.qif"));
    QVERIFY(!again.QifLettersSwapped);
    QVERIFY(again.QifTags == again.StoredQifTags);
    QVERIFY(again.letterNotice().isEmpty());
}

// ---- The register's own export ----------------------------------------------------

namespace {

// Which operations of the round trip an export holds.
enum class Kinds { All, WithoutPayee, PayeesLikeCodes };

// Every kind of operation the register holds, each tagged with the exports
// that take it.
struct RoundTripAccount
{
    // Owns the account whose operations the round trip exports, so this object has to outlive any
    // pointers taken to them.
    AccountBuilder builder;
    // Runs parallel to the account's operations: entry i belongs to operation i. This relies on
    // the account keeping the operations in the order of the add() calls.
    QList<QList<Kinds>> kinds;   // per operation, in order

    // Every operation has to be added through here and not through the builder directly, or the
    // two lists fall out of step. Kinds::All is appended to whatever is passed, so the full export
    // takes every operation.
    TestOperation add(const QString &date, QList<Kinds> in = {})
    {
        kinds.append(in << Kinds::All);
        return builder.operation(date);
    }

    RoundTripAccount()
    {
        const QList<Kinds> noPayee{Kinds::WithoutPayee};
        const QList<Kinds> codes{Kinds::PayeesLikeCodes};
        add("15/03/2024").type("Tarjeta").payee("Panadería Sol").category("Alimentación").notes("desayuno").debit("12,50");
        add("16/03/2024").type("Transferencia recibida").payee("Empresa SA").category("Salario").credit("1500,00");
        // Split: the export writes the split marker as the category, not the lines.
        add("17/03/2024")
            .type("Cheque 0001234")
            .payee("Ferretería López")
            .category(kSplitCategory)
            .split("Casa", "Herramientas", "20,00")
            .split("Jardín", "", "5,00")
            .debit("25,00");
        // Transfer to another account.
        Operation &transfer = add("18/03/2024")
                                  .type("Transferencia")
                                  .payee("Ahorro")
                                  .notes("a la cuenta de ahorro")
                                  .debit("100,00")
                                  .record();
        // The link fields are not among the seven that are compared. They are set so that a
        // transfer goes through the export like any other operation.
        transfer.LinkedAccount = QStringLiteral("Ahorro");
        transfer.LinkId = QStringLiteral("17");
        // AEB 43 imports with the payee in concept 1 and a blank reference:
        // no payee, a type this profile may not know.
        add("26/05/2016", noPayee).type("Concepto no encontrado (06)").notes("COMISIÓN").debit("0,30");
        add("13/05/2016", noPayee).type("Concepto no encontrado (04)").notes("TRANSFERENC. A/TEST PARTNER N43").debit("1783,00");
        add("16/05/2016", noPayee).type("Concepto no encontrado (04)").notes("TEST PARTNER 2").credit("2802,90");
        // A debit of zero. Both amount columns are compared, so a zero that came back on the other
        // side would show.
        add("16/05/2016", noPayee).type("Concepto no encontrado (04)").notes("TEST PARTNER 2 IMPORTE 0").debit("0,00");
        // No type; nothing but an amount.
        add("19/03/2024").payee("Farmacia").category("Salud").debit("7,35");
        // Has neither type nor payee, so it also goes into the export without payees, where both P
        // and N have nothing to offer.
        add("20/03/2024", noPayee).credit("0,01");
        // Pointed and reconciled.
        add("21/03/2024").type("Tarjeta").payee("Gasolinera").category("Coche").debit("60,00").mark("P", "22/03/2024");
        // The mark and its date are not compared either. The rest of a marked operation must come
        // back like that of an unmarked one.
        add("23/03/2024").type("Recibo").payee("Eléctrica").category("Casa").debit("75,10").mark("R", "31/03/2024");
        // Texts with the characters files and formats care about.
        add("24/03/2024")
            .type("Pago & cobro")
            .payee("O'Brien & Hijos <S.L.>")
            .category("Ocio: cine")
            .notes("50% \"oferta\" ñ € / ^ ; L M D T")
            .debit("9,99");
        // Payees a bank would write on "N".
        add("25/03/2024", codes).type("Retirada de efectivo").payee("ATM").debit("50,00");
        // 1042 as a payee reads just like a cheque number, so the content of N alone would suggest
        // a bank file and a wrong swap.
        add("27/03/2024", codes).type("Cheque").payee("1042").notes("alquiler").debit("650,00");
        add("28/03/2024", codes).type("Ingreso en ventanilla").payee("DEP").credit("300,00");
    }
};

} // namespace

void TestQifGuesses::ownExportComesBack_data()
{
    // The enum travels as an int because it is not declared as a Qt metatype. The test casts it
    // back to Kinds.
    QTest::addColumn<int>("kinds");
    QTest::addColumn<bool>("typesKnown");   // the importing profile knows the exported types
    QTest::newRow("every kind, types known") << int(Kinds::All) << true;
    QTest::newRow("every kind, types unknown") << int(Kinds::All) << false;
    QTest::newRow("no payees, types known") << int(Kinds::WithoutPayee) << true;
    QTest::newRow("no payees, types unknown") << int(Kinds::WithoutPayee) << false;
    QTest::newRow("payees like bank codes, types known") << int(Kinds::PayeesLikeCodes) << true;
    QTest::newRow("payees like bank codes, types unknown") << int(Kinds::PayeesLikeCodes) << false;
}

void TestQifGuesses::ownExportComesBack()
{
    // The register's QIF export read back by the wizard gives each field
    // written (date, type, payee, category, notes, amount) as it was, in
    // whatever profile reads it.
    QFETCH(int, kinds);
    QFETCH(bool, typesKnown);
    // Must live as long as ops, which holds pointers to the operations in its account.
    RoundTripAccount source;
    ExportOperations ops;
    QStringList expected;
    const OperationList &all = source.builder.account().Operations;
    for (int i = 0; i < all.count(); ++i) {
        // Skips operations that do not belong to this export. ops and expected are filled
        // together, so both keep the same order.
        if (!source.kinds[i].contains(Kinds(kinds)))
            continue;
        const Operation *op = all.at(i);
        ops.append(op);
        expected.append(QStringList{op->Date.text(), op->Type, op->Payee, op->Category, op->Notes, op->Debit.text(),
                                    op->Credit.text()}
                            .join(QLatin1Char('|')));
    }
    // Guards against a comparison that passes because hardly anything was selected. The smallest
    // set, the payees that look like codes, has exactly three operations.
    QVERIFY(ops.size() >= 3);

    // Drops the default types made by init(), so that in the "types unknown" rows the wizard has
    // no type name to recognise and must rely on the file itself.
    m_data->Types.clear();
    if (typesKnown) {
        for (const Operation *op : ops) {
            // An operation without a type would otherwise add a nameless type to the profile.
            if (op->Type.isEmpty())
                continue;
            auto *t = new PaymentType;
            t->Name = op->Type;
            m_data->Types.append(t);
        }
    }
    // The folder is deleted when this object goes out of scope, so it is kept until the wizard has
    // read the file.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("exportado.qif"));
    writeAll(path, exportTextBytes(registerQifLines(ops)));

    QifOfxImport w(*m_data, *m_ui, ImportMode::QIF);
    ImportSettingsMap settings;
    w.openDialog(settings);
    const QString text = w.loadQIFFile(path);
    // Checked before parsing, because a wrong swap would exchange type and payee in every row and
    // the final comparison would not say why.
    QVERIFY(!w.QifLettersSwapped);
    QVERIFY(w.letterNotice().isEmpty());
    // Each of the three selections has a day above 12, such as 15/03, 26/05 or 25/03, so the dates
    // can only be read day first.
    QVERIFY(!w.QifDateChoice.ambiguous);
    QVERIFY(w.parseFirstPage(text));
    QStringList read;
    for (const ImportRow &r : w.Import.Rows)
        read.append(rowText(r));
    QCOMPARE(read, expected);
}

// ---- Date order ----------------------------------------------------------------------

void TestQifGuesses::dateOrder_data()
{
    QTest::addColumn<QStringList>("values");
    // The index of the date format in force. The next int columns are the formats to offer for
    // each order, with -1 where there is no choice to make.
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("ambiguous");
    QTest::addColumn<int>("dayFirst");
    QTest::addColumn<int>("monthFirst");
    QTest::addColumn<QString>("sample");
    // 01/01/2018 is the same day in both orders, so the sample is the second value, which can be 2
    // January or 1 February. Format 8 is the month-first partner of format 0.
    QTest::newRow("both orders, different") << QStringList{"01/01/2018", "02/01/2018"} << 0 << true << 0 << 8 << "02/01/2018";
    // The current format stays as the month-first choice, and the day-first one offered is its
    // partner 0.
    QTest::newRow("current month first") << QStringList{"03/04/2018"} << 9 << true << 0 << 9 << "03/04/2018";
    // 22 cannot be a month. One such value settles the order for the whole list, though 02/01/2018
    // could be read both ways.
    QTest::newRow("a day above 12") << QStringList{"02/01/2018", "22/12/2017"} << 0 << false << -1 << -1 << "";
    QTest::newRow("same either way") << QStringList{"01/01/2018", "05/05/2018"} << 0 << false << -1 << -1 << "";
    // Dates without separators have their own pair, 2 and 10: 03042018 is 3 April or 4 March.
    QTest::newRow("compact") << QStringList{"03042018"} << 2 << true << 2 << 10 << "03042018";
    QTest::newRow("year first") << QStringList{"20180304"} << 6 << false << -1 << -1 << "";
    // Padding spaces and an apostrophe before the year are accepted. The first value can be 1 May
    // or 5 January, so it becomes the sample exactly as written.
    QTest::newRow("quicken") << QStringList{"1/ 5'2021", "2/3'21"} << 0 << true << 0 << 8 << "1/ 5'2021";
    QTest::newRow("empty") << QStringList{} << 0 << false << -1 << -1 << "";
    QTest::newRow("unreadable") << QStringList{"xx"} << 0 << false << -1 << -1 << "";
}

void TestQifGuesses::dateOrder()
{
    QFETCH(QStringList, values);
    QFETCH(int, current);
    QFETCH(bool, ambiguous);
    QFETCH(int, dayFirst);
    QFETCH(int, monthFirst);
    QFETCH(QString, sample);
    const DateOrderChoice c = dateOrderChoice(values, current);
    QCOMPARE(c.ambiguous, ambiguous);
    QCOMPARE(c.dayFirst, dayFirst);
    QCOMPARE(c.monthFirst, monthFirst);
    QCOMPARE(c.sample, sample);
    // The two dates are meaningful only when there is a choice. They must differ, and each must be
    // what readImportDate() gives for the sample in its own format, so the wizard's text cannot
    // disagree with the import.
    if (ambiguous) {
        QVERIFY(c.asDayFirst != c.asMonthFirst);
        QVERIFY(readImportDate(dayFirst, sample) == std::optional<QDate>(c.asDayFirst));
        QVERIFY(readImportDate(monthFirst, sample) == std::optional<QDate>(c.asMonthFirst));
    }
}

void TestQifGuesses::wizardAsksTheDateOrder()
{
    QifOfxImport w(*m_data, *m_ui, ImportMode::QIF);
    ImportSettingsMap settings;
    w.openDialog(settings);
    const QString text = w.loadQIFFile(data("qif_ambiguous_dates.qif"));
    QVERIFY(w.QifDateChoice.ambiguous);
    QCOMPARE(w.QifDateFormat, 0);   // nothing picked silently: the stored order stays until the user says
    QCOMPARE(w.dateNotice(),
             QStringLiteral("Las fechas de este archivo pueden leerse con el día delante o con el mes delante, y no dan "
                            "lo mismo: «02/01/2018» es el 2 de enero de 2018 o el 1 de febrero de 2018. Indique cómo "
                            "escribe el banco las fechas."));
    QCOMPARE(w.dayFirstChoiceText(), QStringLiteral("Día/mes (2 de enero de 2018)"));
    QCOMPARE(w.monthFirstChoiceText(), QStringLiteral("Mes/día (1 de febrero de 2018)"));

    // Stands for the user choosing month first. It has to be set before parseFirstPage(), which
    // turns the dates of the text into rows.
    w.QifDateFormat = w.QifDateChoice.monthFirst;
    QVERIFY(w.parseFirstPage(text));
    // 02/01/2018 read month first is 1 February, and rows always show the day first, hence
    // 01/02/2018.
    QCOMPARE(w.Import.Rows[1].Date, QStringLiteral("01/02/2018"));

    // A file whose dates read one way only asks nothing.
    w.loadQIFFile(data("qif_bank_payee_on_p.qif"));
    // That file has a record dated 20/01/2021, and 20 cannot be a month.
    QVERIFY(!w.QifDateChoice.ambiguous);
    QVERIFY(w.dateNotice().isEmpty());
    // OFX dates are written year first: never asked.
    QifOfxImport ofx(*m_data, *m_ui, ImportMode::OFX);
    QVERIFY(ofx.dateNotice().isEmpty() && ofx.letterNotice().isEmpty());
    QVERIFY(ofx.openDialogFilter().contains(QStringLiteral("*.qfx")));
}

// ---- Real bank files --------------------------------------------------------------------

void TestQifGuesses::realFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("swapped");
    // The format the wizard should end up with after loading, starting from the stored one.
    QTest::addColumn<int>("dateFormat");
    QTest::addColumn<QString>("first");
    QTest::newRow("category override") << "qif/isaacharrisholt_quiffen_test_category_override.qif" << true << 0
                                       << "22/12/2017||Income For January|Income:Available next month|||1000,00";
    // Format 8 reads the month first. The wizard changes to it without asking, since a day such as
    // 27 leaves only one order possible, and the row still shows the date day first.
    QTest::newRow("circular") << "qif/isaacharrisholt_quiffen_test_circular_reference.qif" << true << 8
                              << "27/08/2021||ANDREAS APOTHEKE|Eigene Kategorien:Einkauf|Andreas Apotheke 26.08.2021 um "
                                 "13:26:43 Uhr|9,00|";
    QTest::newRow("split") << "qif/isaacharrisholt_quiffen_test_split.qif" << true << 0
                           << "01/01/2000||A Payee|--Split--||10,00|";
    QTest::newRow("quiffen") << "qif/isaacharrisholt_quiffen_test.qif" << true << 8
                             << "10/02/2020||Opening Balance|[TestExport]|||0,00";
    // Without payees there is nothing to gain from a swap, as in the "no P line" row of
    // payeeOnP_data().
    QTest::newRow("no payee at all") << "qif/giacomos_qifparse_file.qif" << false << 0
                                     << "23/10/2013|||food:lunch||6,50|";
}

void TestQifGuesses::realFiles()
{
    // The folder is optional, so the test is skipped when it is missing, before any attempt to
    // load a file.
    const QString dir = sharedRealDataDir();
    if (dir.isEmpty())
        QSKIP("the shared real-data folder is absent");
    QFETCH(QString, file);
    QFETCH(bool, swapped);
    QFETCH(int, dateFormat);
    QFETCH(QString, first);
    QifOfxImport w(*m_data, *m_ui, ImportMode::QIF);
    ImportSettingsMap settings;
    w.openDialog(settings);
    const QString text = w.loadQIFFile(dir + QLatin1Char('/') + file);
    QCOMPARE(w.QifLettersSwapped, swapped);
    // Checked together with the ambiguity below: the format must have been settled by the load
    // alone, with no question left for the user.
    QCOMPARE(w.QifDateFormat, dateFormat);
    QVERIFY(!w.QifDateChoice.ambiguous);
    QVERIFY(w.parseFirstPage(text));
    QCOMPARE(rowText(w.Import.Rows.first()), first);
    // No payee turned into a type of payment.
    for (const ImportRow &r : w.Import.Rows)
        QVERIFY2(r.Type.isEmpty() || isQifBankCode(r.Type), qPrintable(r.Type));
}

// Runs on a QCoreApplication, without a window system. This works because the wizard talks to the
// ScriptedUi and opens no real windows.
QTEST_GUILESS_MAIN(TestQifGuesses)
#include "tst_qifguesses.moc"
