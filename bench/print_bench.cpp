// Times the register printout on a large account.
//
//   print_bench FILE.qzf [COUNT]
//
// When FILE does not exist, an account of COUNT operations (100000) is made
// there first with `account_bench --generate` (beside this program). Then
// prints one "name=value" a line: operations, pages, first_page_ms (the
// printout of every operation built and its first page drawn as the preview
// draws it, at 100 %), first_page_three_lines_ms (the same in three lines),
// pdf_ms and pages_per_s (the whole column printout written to a PDF file),
// pdf_mb. Targets: first page under 500 ms, 200 pages a second or more.
// Exits non-zero when the file can't be opened or the PDF can't be written.

#include "BenchNumbers.h"
#include "model/Account.h"
#include "session/AccountSession.h"
#include "model/UserPrompts.h"
#include "printing/PdfOutput.h"
#include "printing/PreviewPages.h"
#include "printing/RegisterPrintout.h"
#include "model/LargePages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    useLargeMemoryPages(argv); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: print_bench FILE.qzf [COUNT]\n");
        return 2;
    }
    const QString file = args[1];
    if (!QFileInfo::exists(file)) {
        const QString generator = QDir(app.applicationDirPath()).filePath(QStringLiteral("account_bench"));
        const QString count = args.size() >= 3 ? args[2] : QStringLiteral("100000");
        if (QProcess::execute(generator, {QStringLiteral("--generate"), file, count}) != 0) {
            std::fprintf(stderr, "cannot generate %s\n", qPrintable(file));
            return 1;
        }
    }

    HeadlessPrompts prompts;
    AccountSession session(prompts);
    QString alerts;
    if (!session.open(file, alerts)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
        return 1;
    }
    Account &account = session.account();
    account.ComputeBalances(QString());

    // What the register shows, without a filter: every operation.
    printing::RegisterPrintRequest request;
    request.screenEntries = true;
    request.layout = printing::RegisterLayout::CategoryColumn;

    QElapsedTimer t;
    t.start();
    const printing::RegisterPrintout printout(account.Operations, file, request);
    const QImage first = printing::renderPageImage(printout, 0, 96);
    const qint64 firstPageMs = t.elapsed();

    request.layout = printing::RegisterLayout::ThreeLines;
    t.restart();
    const printing::RegisterPrintout threeLines(account.Operations, file, request);
    const QImage firstBlock = printing::renderPageImage(threeLines, 0, 96);
    const qint64 firstThreeLinesMs = t.elapsed();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("registro.pdf"));
    QString error;
    t.restart();
    if (!printing::printToPdf(printout, pdf, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(pdf), qPrintable(error));
        return 1;
    }
    const qint64 pdfMs = t.elapsed();

    std::printf("operations=%d\n", account.Operations.count());
    std::printf("rows=%d\n", printout.rowCount());
    std::printf("pages=%d\n", printout.pageCount());
    std::printf("first_page_ms=%lld\n", firstPageMs);
    std::printf("first_page_three_lines_ms=%lld\n", firstThreeLinesMs);
    std::printf("pdf_ms=%lld\n", pdfMs);
    std::printf("pages_per_s=%s\n", fixedText(pdfMs > 0 ? printout.pageCount() * 1000.0 / double(pdfMs) : 0.0, 0).c_str());
    std::printf("pdf_mb=%s\n", fixedText(double(QFileInfo(pdf).size()) / 1048576.0, 1).c_str());
    return first.isNull() || firstBlock.isNull() ? 1 : 0;
}
