// The page frame shared by every printout: pages drawn one by one with a
// break between them, the recording sink, and PDF output read back by
// poppler (page count, title, texts, right alignment).

#include "printing/PageSink.h"
#include "printing/PdfOutput.h"
#include "printing/RecordingSink.h"
#include "TestSupport.h"

#include <QRegularExpression>
#include <QTest>

using namespace printing;

namespace {
// A printout with known content: all pages carry the same items, and only the "Página n" text
// differs, so a test can tell which printout page landed on which recorded page.
class NumberedPrintout : public Printout
{
public:
    NumberedPrintout(int pages, QPageLayout::Orientation orientation) : m_pages(pages), m_orientation(orientation) {}
    QString jobTitle() const override { return QStringLiteral("Impresión :prueba.qzf"); }
    QPageLayout::Orientation orientation() const override { return m_orientation; }
    int pageCount() const override { return m_pages; }
    void drawPage(int index, PageSink &sink) const override
    {
        sink.drawText(267, 6, QStringLiteral("Página %1").arg(index + 1), PrintFont::italics(8));
        sink.drawText(10, 6, QStringLiteral("Título ñandú"), PrintFont::bolded(12));
        sink.drawLine(10, 20, 279, 20, PrintPen{});
        sink.drawRoundedRect(QRectF(QPointF(15, 17), QPointF(195, 30)), 10, 10, PrintPen{4});
        sink.drawText(223, 22, QStringLiteral("1.234,56"), PrintFont::regular(9), TextAlign::Right);
    }

private:
    int m_pages;
    QPageLayout::Orientation m_orientation;
};
} // namespace

class PageSinkTest : public QObject
{
    Q_OBJECT
private slots:
    void stepsAreThreeMillimetresShort();
    // Qt Test pairs this slot with recordsPagesAndBreaks by its _data suffix and runs that test
    // once for each row.
    void recordsPagesAndBreaks_data();
    void recordsPagesAndBreaks();
    void pdfHasThePagesTitleAndTexts();
    void pdfProgressCanStop();
};

// The samples fix the step at the argument less 3: 8 gives 5.0 and 4 gives 1.0.
void PageSinkTest::stepsAreThreeMillimetresShort()
{
    QCOMPARE(stepMm(8), 5.0);
    QCOMPARE(stepMm(7), 4.0);
    QCOMPARE(stepMm(4), 1.0);
    QCOMPARE(stepMm(15), 12.0);
}

void PageSinkTest::recordsPagesAndBreaks_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("recorded");
    // A last of -1 means up to the final page.
    QTest::newRow("one page") << 1 << 0 << -1 << 1;
    QTest::newRow("three pages") << 3 << 0 << -1 << 3;
    // The printout reports 0 pages, yet its page 0 is still drawn and recorded.
    QTest::newRow("no page counts as one") << 0 << 0 << -1 << 1;
    QTest::newRow("the second only") << 3 << 1 << 1 << 1;
    // The indexes count from zero and the end is cut to what exists: 1 to 10 of three pages gives
    // pages 1 and 2, so two are recorded.
    QTest::newRow("past the end") << 3 << 1 << 10 << 2;
}

void PageSinkTest::recordsPagesAndBreaks()
{
    QFETCH(int, pages);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, recorded);
    RecordingSink sink;
    drawPrintout(NumberedPrintout(pages, QPageLayout::Landscape), sink, first, last);
    QCOMPARE(sink.pageCount(), recorded);
    // The sink numbers its pages from 0 whatever the range, so printout page `first` is the sink's
    // page 0.
    QVERIFY(sink.findText(QStringLiteral("Página %1").arg(first + 1), 0));
    const PrintedItem *amount = sink.findText(QStringLiteral("1.234,56"), recorded - 1);
    QVERIFY(amount);
    QCOMPARE(amount->align, TextAlign::Right);
    // The recorded x is the right edge as it was passed in, not a left edge worked out from the
    // text's width.
    QCOMPARE(amount->x, 223.0);
}

void PageSinkTest::pdfHasThePagesTitleAndTexts()
{
    const QByteArray pdf = printToPdfBytes(NumberedPrintout(3, QPageLayout::Landscape));
    QVERIFY(pdf.startsWith("%PDF"));
    const PdfFacts facts = readPdf(pdf);
    // The header check above needs no tools; the facts below need poppler, so the test skips only
    // from here.
    if (!facts.available)
        SKIP_WITHOUT("pdfinfo and pdftotext (poppler-utils) are not installed");
    QCOMPARE(facts.pages, 3);
    QCOMPARE(facts.title, QStringLiteral("Impresión :prueba.qzf"));
    const QStringList pages = facts.pageTexts();
    QCOMPARE(pages.size(), 3);
    QVERIFY2(pages.at(2).contains(QStringLiteral("Página 3")), qPrintable(pages.at(2)));
    QVERIFY(pages.at(0).contains(QStringLiteral("Título ñandú")));
    QVERIFY(pages.at(0).contains(QStringLiteral("1.234,56")));
}

void PageSinkTest::pdfProgressCanStop()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    int calls = 0;
    QString error;
    // The callback returns false at 2 of 5, which must end the job: two calls in all, no file left
    // behind and an error text set.
    QVERIFY(!printToPdf(NumberedPrintout(5, QPageLayout::Portrait), file, &error, 0, -1, [&calls](int done, int total) {
        ++calls;
        return !(done == 2 && total == 5);
    }));
    QCOMPARE(calls, 2);
    QVERIFY(!QFile::exists(file));
    QVERIFY(!error.isEmpty());
    // The same path must work again after the stopped job, now without a callback.
    QVERIFY(printToPdf(NumberedPrintout(5, QPageLayout::Portrait), file, &error));
    QVERIFY(ReadAll(file).startsWith("%PDF"));
}

QTEST_MAIN(PageSinkTest)
#include "tst_pagesink.moc"
