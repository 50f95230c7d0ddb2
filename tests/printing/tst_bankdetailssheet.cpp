// The bank-details sheet: the texts taken from the account record, the three
// copies on one page with their frames, cutting lines and fonts, an account
// without bank details, and the PDF read back by poppler.

#include "model/Account.h"
#include "printing/BankDetailsSheet.h"
#include "printing/PdfOutput.h"
#include "printing/RecordingSink.h"
#include "TestSupport.h"

#include <QTest>

using namespace printing;

// Registers PrintFont with Qt's meta-object system, so that the "font" column of threeCopies_data
// can hold one and QFETCH can take it out again.
Q_DECLARE_METATYPE(printing::PrintFont)

namespace {
// Nearly every field has a text of its own, so a value printed in the wrong place shows up. Both
// towns are Madrid, but their postcodes differ, which keeps the joined town lines apart. The IBAN
// ends in the four account parts joined in order: 2100, 0418, 45 and 0200051332.
AccountDetails sampleAccount()
{
    AccountDetails u;
    u.Name = QStringLiteral("Ana");
    u.Surname = QStringLiteral("Ruiz");
    u.Address1 = QStringLiteral("C/ Mayor 1");
    u.Address2 = QStringLiteral("2º B");
    u.PostCode = QStringLiteral("28013");
    u.City = QStringLiteral("Madrid");
    u.Bank = QStringLiteral("Banco Ejemplo");
    u.BankAddress1 = QStringLiteral("Gran Vía 10");
    u.BankAddress2 = QStringLiteral("Oficina central");
    u.CodeBank = QStringLiteral("28001");
    u.CityBank = QStringLiteral("Madrid");
    u.IdBank = QStringLiteral("2100");
    u.IdBranch = QStringLiteral("0418");
    u.IdControlDigits = QStringLiteral("45");
    u.IdAccount = QStringLiteral("0200051332");
    u.IdIban = QStringLiteral("ES9121000418450200051332");
    u.IdBic = QStringLiteral("CAIXESBBXXX");
    return u;
}

// Counts whole texts only, case included: the bank code "2100" is not found inside the IBAN. The
// comparison yields 0 or 1, which is added directly.
int countOf(const RecordingSink &sink, const QString &text)
{
    int n = 0;
    for (const PrintedItem &item : sink.items())
        n += item.kind == PrintedItem::Text && item.text == text;
    return n;
}
} // namespace

// The tests follow an account record along its whole way: bankSheetTexts turns it into texts,
// BankDetailsSheet lays them out, and a RecordingSink or a PDF shows what was drawn. Each test
// builds its own sheet, so none depends on another having run.
class BankDetailsSheetTest : public QObject
{
    Q_OBJECT
private slots:
    void textsFromTheRecord();
    void threeCopies_data();
    void threeCopies();
    void framesAndCuttingLines();
    void accountWithoutBankDetails();
    void pdfOfOnePage();
};

// The number of blanks is part of the expected result: two between name and surname and in the
// bank's town line, three in the holder's town line. The codes must keep their leading zeros, as
// in "0418".
void BankDetailsSheetTest::textsFromTheRecord()
{
    const BankSheetTexts t = bankSheetTexts(sampleAccount());
    QCOMPARE(t.holderName, QStringLiteral("Ana  Ruiz"));
    QCOMPARE(t.holderPostcodeCity, QStringLiteral("28013   Madrid"));
    QCOMPARE(t.bankPostcodeCity, QStringLiteral("28001  Madrid"));
    QCOMPARE(t.bankCode, QStringLiteral("2100"));
    QCOMPARE(t.branchCode, QStringLiteral("0418"));
    QCOMPARE(t.controlDigits, QStringLiteral("45"));
    QCOMPARE(t.accountNumber, QStringLiteral("0200051332"));
    QCOMPARE(t.iban, QStringLiteral("ES9121000418450200051332"));
    QCOMPARE(t.bic, QStringLiteral("CAIXESBBXXX"));
}

// Each row names a text that stands once in a copy, since threeCopies gathers every item with that
// text and expects exactly three.
void BankDetailsSheetTest::threeCopies_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y"); // in the first copy
    QTest::addColumn<PrintFont>("font");
    // Four fonts cover the whole sheet. The bank name is bold and underlined, the heading and the
    // captions share the dark blue that the frames also have, and the values keep the default
    // colour.
    PrintFont bank = PrintFont::bolded(11);
    bank.underline = true;
    PrintFont heading = PrintFont::regular(9);
    heading.underline = true;
    heading.colour = QColor(0, 0, 0x80);
    PrintFont caption = PrintFont::regular(8);
    caption.colour = QColor(0, 0, 0x80);
    const PrintFont value = PrintFont::regular(9);
    QTest::newRow("bank") << QStringLiteral("Banco Ejemplo") << 10.0 << 5.0 << bank;
    QTest::newRow("heading") << QStringLiteral("DATOS BANCARIOS") << 140.0 << 5.0 << heading;
    QTest::newRow("account code") << QStringLiteral("CÓDIGO CUENTA CORRIENTE (CCC)") << 10.0 << 35.0 << caption;
    QTest::newRow("Entidad") << QStringLiteral("Entidad") << 11.0 << 40.0 << caption;
    QTest::newRow("Nº de cuenta") << QStringLiteral("Nº de cuenta") << 56.0 << 40.0 << caption;
    QTest::newRow("DC") << QStringLiteral("DC") << 101.0 << 40.0 << caption;
    QTest::newRow("bank address") << QStringLiteral("Dirección del banco") << 147.0 << 40.0 << caption;
    // The values lie 7 mm below their captions, each inside its own box: 13 falls between the
    // uprights at 10 and 30, 33 between 30 and 55. Moving an upright in framesAndCuttingLines
    // therefore means checking these x values too.
    QTest::newRow("bank code") << QStringLiteral("2100") << 13.0 << 47.0 << value;
    QTest::newRow("branch") << QStringLiteral("0418") << 33.0 << 47.0 << value;
    // On paper the account number comes before the control digits.
    QTest::newRow("account number") << QStringLiteral("0200051332") << 58.0 << 47.0 << value;
    QTest::newRow("control digits") << QStringLiteral("45") << 104.0 << 47.0 << value;
    QTest::newRow("bank address 2") << QStringLiteral("Oficina central") << 124.0 << 51.0 << value;
    QTest::newRow("bank town") << QStringLiteral("28001  Madrid") << 124.0 << 55.0 << value;
    QTest::newRow("international") << QStringLiteral("IDENTIFICACIÓN INTERNACIONAL") << 10.0 << 56.0 << caption;
    QTest::newRow("IBAN caption") << QStringLiteral("IBAN :") << 10.0 << 61.0 << caption;
    QTest::newRow("IBAN") << QStringLiteral("ES9121000418450200051332") << 20.0 << 61.0 << value;
    QTest::newRow("BIC") << QStringLiteral("CAIXESBBXXX") << 40.0 << 65.0 << value;
    QTest::newRow("holder caption") << QStringLiteral("TITULAR DE LA CUENTA") << 10.0 << 72.0 << caption;
    QTest::newRow("holder") << QStringLiteral("Ana  Ruiz") << 20.0 << 76.0 << value;
    QTest::newRow("holder address") << QStringLiteral("2º B") << 20.0 << 84.0 << value;
    QTest::newRow("holder town") << QStringLiteral("28013   Madrid") << 20.0 << 88.0 << value;
}

// Runs once for each row of threeCopies_data, drawing the full sheet afresh and looking at one
// text only.
void BankDetailsSheetTest::threeCopies()
{
    QFETCH(QString, text);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(PrintFont, font);
    const BankDetailsSheet sheet(bankSheetTexts(sampleAccount()));
    const RecordingSink sink = recordPrintout(sheet);
    QCOMPARE(sink.pageCount(), 1);
    QList<double> ys;
    for (const PrintedItem &item : sink.items()) {
        // Other items are passed over, not failed, so a missing text is noticed only by the
        // comparison of ys at the end.
        if (item.kind != PrintedItem::Text || item.text != text)
            continue;
        QCOMPARE(item.x, x);
        QCOMPARE(item.font, font);
        QCOMPARE(item.align, TextAlign::Left);
        ys << item.y;
    }
    // Checks number, place and order at once, since the lists must have equal length. The copies
    // are 95 mm apart: the bank name at 5 is expected at 5, 100 and 195, drawn from the top down.
    // A lost copy or a text drawn twice fails here.
    QCOMPARE(ys, (QList<double>{y, y + 95, y + 190}));
}

void BankDetailsSheetTest::framesAndCuttingLines()
{
    const BankDetailsSheet sheet(bankSheetTexts(sampleAccount()));
    QCOMPARE(sheet.jobTitle(), QStringLiteral("Impresión de los datos bancarios"));
    QCOMPARE(sheet.orientation(), QPageLayout::Portrait);
    const RecordingSink sink = recordPrintout(sheet);
    const QList<PrintedItem> lines = sink.itemsOn(0, PrintedItem::Line);
    // Ten lines for each copy. One of them is the dashed cutting line, as the list of cuts below
    // shows, which leaves nine solid frame lines.
    QCOMPARE(lines.size(), 3 * 10);
    QList<double> cuts;
    for (const PrintedItem &l : lines) {
        // The dash alone tells a cutting line from a frame. Cutting lines are level, thinner than
        // the frames, and run from 5 to 205 mm, 5 mm short of both edges of an A4 sheet.
        if (l.pen.dashed) {
            QCOMPARE(l.pen.tenthMm, 1);
            QCOMPARE(l.x, 5.0);
            QCOMPARE(l.x2, 205.0);
            QCOMPARE(l.y, l.y2);
            cuts << l.y;
        } else {
            QCOMPARE(l.pen.tenthMm, 2);
            QCOMPARE(l.pen.colour, QColor(0, 0, 0x80));
        }
    }
    // The third copy's cutting line lies 285 mm down the sheet.
    QCOMPARE(cuts, (QList<double>{95, 190, 285}));
    // The code box of the second copy: its top and its five uprights.
    QList<double> uprights;
    // An upright has equal x at both ends. The box spans 45 to 53 mm within a copy, so 140 to 148
    // mm for the second one. Comparing doubles with == works because whole millimetres are held
    // exactly.
    for (const PrintedItem &l : lines)
        if (!l.pen.dashed && l.x == l.x2 && l.y == 95 + 45 && l.y2 == 95 + 53)
            uprights << l.x;
    // The list is in drawing order, so the frame must draw its uprights from left to right for
    // this to hold.
    QCOMPARE(uprights, (QList<double>{10, 30, 55, 100, 112, 120, 195}));
    const QList<PrintedItem> arrows = sink.itemsOn(0, PrintedItem::Drawing);
    QCOMPARE(arrows.size(), 3);
    // Index 2 is the third copy, as the copies are drawn from the top down; the size check before
    // it ends the test if there are fewer drawings. Two corners make one rectangle, so all four
    // coordinates are compared together: 266 to 270 mm down the sheet.
    QCOMPARE(QRectF(QPointF(arrows[2].x, arrows[2].y), QPointF(arrows[2].x2, arrows[2].y2)),
             QRectF(QPointF(14, 190 + 76), QPointF(17, 190 + 80)));
}

// A default-constructed record has only empty texts. The sheet must still come out as a form: one
// page, with all its lines and captions.
void BankDetailsSheetTest::accountWithoutBankDetails()
{
    const RecordingSink sink = recordPrintout(BankDetailsSheet(bankSheetTexts(AccountDetails())));
    QCOMPARE(sink.pageCount(), 1);
    // The same 30 lines as with a full account, so the frames do not depend on the values.
    QCOMPARE(sink.itemsOn(0, PrintedItem::Line).size(), 30);
    for (const char16_t *caption : {u"DATOS BANCARIOS", u"Entidad", u"Oficina", u"DC", u"Nº de cuenta",
                                    u"Dirección del banco", u"IBAN :", u"BIC/SWIFT:", u"TITULAR DE LA CUENTA"})
        QCOMPARE(countOf(sink, QString::fromUtf16(caption)), 3);
    // No value is drawn but the blanks that join the empty names.
    for (const QString &text : sink.textsOn(0))
        QVERIFY2(!text.isEmpty(), "an empty text drawn");
}

void BankDetailsSheetTest::pdfOfOnePage()
{
    const PdfFacts pdf = readPdf(printToPdfBytes(BankDetailsSheet(bankSheetTexts(sampleAccount()))));
    // Without the poppler tools there is nothing to compare, so the test is skipped, not failed.
    if (!pdf.available)
        SKIP_WITHOUT("pdfinfo and pdftotext (poppler-utils) are not installed");
    QCOMPARE(pdf.pages, 1);
    QCOMPARE(pdf.title, QStringLiteral("Impresión de los datos bancarios"));
    // Three hits mean that each copy's IBAN reached the PDF as text which can be read back, not
    // merely as drawn shapes.
    QCOMPARE(pdf.text.count(QStringLiteral("ES9121000418450200051332")), 3);
    QCOMPARE(pdf.text.count(QStringLiteral("TITULAR DE LA CUENTA")), 3);
    // Text extraction may shorten the two blanks to one, so both spellings are counted. No
    // occurrence counts twice, because "Ana  Ruiz" does not contain "Ana Ruiz".
    QCOMPARE(pdf.text.count(QStringLiteral("Ana  Ruiz")) + pdf.text.count(QStringLiteral("Ana Ruiz")), 3);
}

// The moc file included below is needed because the Q_OBJECT class is declared in this source file
// and not in a header.
QTEST_MAIN(BankDetailsSheetTest)
#include "tst_bankdetailssheet.moc"
