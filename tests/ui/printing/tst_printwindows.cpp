// The register's print options and the print preview driven as a user
// would, and the print commands of the main window that lead to them: the
// account page, the register's pop-up, the reports page's "Imprimir la
// cuenta" and the printer set-up.

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "session/AccountSession.h"
#include "storage/AtomicFile.h"
#include "ui/widgets/DateEdit.h"
#include "ui/mainwindow/MainWindow.h"
#include "printing/PdfOutput.h"
#include "printing/PreviewPages.h"
#include "ui/widgets/PeriodPanel.h"
#include "ui/printing/PrintJob.h"
#include "ui/printing/PrintOptionsDialog.h"
#include "ui/printing/PrintPreviewWindow.h"
#include "printing/RecordingSink.h"
#include "ui/printing/RegisterPrintCommand.h"
#include "printing/RegisterPrintout.h"
#include "ui/reports/ReportsPage.h"
#include "storage/Settings.h"
#include "Controls.h"
#include "PrintDialogsParent.h"
#include "TestSupport.h"
#include "model/Utils.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QtTest>

using namespace printing;

namespace {
// Makes count operations of 1,00 without a category. The dates start again after 20 days, so with
// the default first day they all fall between 1 and 20 June 2024, in the month the tests take as
// today's. Operation 20 is back on 1 June, so the list is not in date order.
std::unique_ptr<Account> dailyAccount(int count, const QDate &first = QDate(2024, 6, 1))
{
    auto account = std::make_unique<Account>();
    account->User.Crypt = false;
    for (int i = 0; i < count; ++i) {
        auto op = std::make_unique<Operation>();
        op->Date = Dates::format(first.addDays(i % 20));
        op->DateValue = op->Date.text();
        op->Type = QStringLiteral("Tarjeta");
        // Every third payee is the same, the others are numbered from their position: i = 0 gives
        // "Mercadona", i = 1 "Tienda 2", i = 2 "Tienda 3" and i = 3 "Mercadona" again.
        op->Payee = i % 3 == 0 ? QStringLiteral("Mercadona") : QStringLiteral("Tienda %1").arg(i + 1);
        op->Debit = QStringLiteral("1,00");
        account->appendOperation(std::move(op));
    }
    // Done once at the end, when all the operations are in the account.
    account->ComputeBalances(QString());
    return account;
}

// What a print runner was handed: the job title and the pages as drawn.
struct PrintedJob
{
    QString title;
    int pages = 0;
    // Made inside the runner, because the printout is handed over by reference for the call, while
    // the test reads the result later.
    QByteArray pdf;
    QStringList firstPageTexts;
};
} // namespace

class PrintWindowsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedFolders> m_folders;
    QList<PrintedJob> m_jobs;
    // The parent of the windows under test, whose print jobs it records in m_jobs.
    std::unique_ptr<PrintDialogsParent> m_owner;

private slots:
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        Dates::setTodayForTesting(QDate(2024, 6, 15));
        m_jobs.clear();
        m_owner = std::make_unique<PrintDialogsParent>();
        // Draws the printout twice: into a recording sink for the page count and the texts of the
        // first page, and as a PDF for the checks with outside tools. The window under test gets
        // true back, as for a print that went through.
        m_owner->runners.print = [this](QWidget *, const Printout &printout) {
            PrintedJob job;
            job.title = printout.jobTitle();
            const RecordingSink sink = recordPrintout(printout);
            job.pages = sink.pageCount();
            job.firstPageTexts = sink.textsOn(0);
            job.pdf = printToPdfBytes(printout);
            m_jobs.append(job);
            return true;
        };
    }
    // Windows are locals of the tests, so they are gone before their parent is released here. The
    // null date drops the fixed 15 June.
    void cleanup()
    {
        m_owner.reset();
        Dates::setTodayForTesting(QDate());
        m_folders.reset();
    }

    void optionsDialogOpensOnThisMonth();
    void optionsDialogRules();
    void optionsDialogRefusesABadPeriod();
    void optionsDialogPreviewAndPickers();
    void previewZoomIsKept();
    void previewPagesAndLabels();
    void previewPrintsAllOrOnePage();
    void previewRefusesPortrait();
    void mainWindowCommands();
    void unreadableDatesAreSaidBeforePrinting();
};

// Pins down the texts, list sizes and first state of the options dialog, and the request it gives
// when nothing is touched.
void PrintWindowsTest::optionsDialogOpensOnThisMonth()
{
    ScriptedUi ui;
    PrintOptionsDialog dialog(ui);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Imprimir la cuenta"));
    QCOMPARE(child<QComboBox>(&dialog, "ComboMois")->count(), 19);
    QCOMPARE(child<QComboBox>(&dialog, "ComboMois")->itemText(0), QStringLiteral("-Todos-"));
    QCOMPARE(child<QComboBox>(&dialog, "ComboMois")->itemText(14), QStringLiteral("2º Trimestre"));
    QCOMPARE(child<QComboBox>(&dialog, "ComboMois")->itemText(18), QStringLiteral("2º Semestre"));
    // The years 1990 to 2050 inclusive, 61 entries.
    QCOMPARE(child<QComboBox>(&dialog, "ComboAnnee")->count(), 61);
    QCOMPARE(child<QComboBox>(&dialog, "ComboAnnee")->itemText(0), QStringLiteral("1990"));
    QCOMPARE(child<QComboBox>(&dialog, "ComboAnnee")->itemText(60), QStringLiteral("2050"));
    QCOMPARE(child<QComboBox>(&dialog, "ComboMois")->currentText(), QStringLiteral("Junio"));
    QCOMPARE(child<QComboBox>(&dialog, "ComboAnnee")->currentText(), QStringLiteral("2024"));
    // The button ids stand for the layouts: 0 is the category column, 1 the notes and 2 the three
    // lines, which is the choice on opening.
    QCOMPARE(child<QButtonGroup>(&dialog, "LayoutGroup")->checkedId(), 2);
    QCOMPARE(child<QButtonGroup>(&dialog, "LayoutGroup")->button(2)->text(), QStringLiteral("Todo en 3 líneas como en el libro de cuenta"));
    QCOMPARE(child<QGroupBox>(&dialog, "ListBoxPrint")->title(), QStringLiteral("Datos a imprimir"));
    QCOMPARE(child<QGroupBox>(&dialog, "GroupBox1")->title(), QStringLiteral("Periodo de impresión"));
    QCOMPARE(child<QPushButton>(&dialog, "ButtonOk")->text(), QStringLiteral("&Imprimir"));
    QVERIFY(child<QPushButton>(&dialog, "ButtonOk")->isDefault());
    QCOMPARE(child<QPushButton>(&dialog, "ButtonOk")->toolTip(), QStringLiteral("Comenzar la impresión"));
    QCOMPARE(child<QPushButton>(&dialog, "ButtonApercu")->text(), QStringLiteral("Vista previa"));
    QCOMPARE(child<QPushButton>(&dialog, "Button1")->text(), QStringLiteral("C&ancelar"));
    QCOMPARE(child<QPushButton>(&dialog, "CustomButtonHelp")->text(), QStringLiteral("A&yuda"));
    QCOMPARE(child<QToolButton>(&dialog, "SpeedB_D1")->toolTip(), QStringLiteral("Elegir una fecha"));
    QVERIFY(!child<QCheckBox>(&dialog, "CheckDate")->isChecked());
    // The date fields and their buttons stay off until "Otro periodo" is ticked.
    for (QWidget *w : {static_cast<QWidget *>(child<QLineEdit>(&dialog, "EditD1")), static_cast<QWidget *>(child<QLineEdit>(&dialog, "EditD2")),
                       static_cast<QWidget *>(child<QToolButton>(&dialog, "SpeedB_D1")), static_cast<QWidget *>(child<QLabel>(&dialog, "LabelFin"))})
        QVERIFY(!w->isEnabled());
    const RegisterPrintRequest r = dialog.request();
    QCOMPARE(r.layout, RegisterLayout::ThreeLines);
    QVERIFY(!r.screenEntries);
    QCOMPARE(r.period.year, 2024);
    QCOMPARE(r.period.monthIndex, 6);
    QCOMPARE(r.period.monthText, QStringLiteral("Junio"));

    // A year outside the list: no year entry, and the printout takes today's.
    Dates::setTodayForTesting(QDate(2051, 2, 1));
    PrintOptionsDialog later(ui);
    // With 2051 there is no entry to select, so the index is -1 and the request carries year 0.
    // resolvePrintPeriod() then takes the year from the date it is given.
    QCOMPARE(child<QComboBox>(&later, "ComboAnnee")->currentIndex(), -1);
    QCOMPARE(later.request().period.year, 0);
    QCOMPARE(resolvePrintPeriod(later.request().period, QDate(2051, 2, 1)).text, QStringLiteral("Febrero  2051"));
}

// Follows the two check boxes through their states, since each changes what the other controls
// allow. One dialog is used for the whole sequence, so the order of the clicks matters.
void PrintWindowsTest::optionsDialogRules()
{
    ScriptedUi ui;
    PrintOptionsDialog dialog(ui);
    child<QCheckBox>(&dialog, "CheckDate")->click();
    for (QWidget *w : {static_cast<QWidget *>(child<QLineEdit>(&dialog, "EditD1")), static_cast<QWidget *>(child<QLineEdit>(&dialog, "EditD2")),
                       static_cast<QWidget *>(child<QToolButton>(&dialog, "SpeedB_D1")), static_cast<QWidget *>(child<QToolButton>(&dialog, "SpeedB_D2")),
                       static_cast<QWidget *>(child<QLabel>(&dialog, "LabelDebut")), static_cast<QWidget *>(child<QLabel>(&dialog, "LabelFin"))})
        QVERIFY(w->isEnabled());
    child<QLineEdit>(&dialog, "EditD1")->setText(QStringLiteral("01/03/2024"));
    child<QLineEdit>(&dialog, "EditD2")->setText(QStringLiteral("31/03/2024"));
    QCOMPARE(dialog.request().period.startText, QStringLiteral("01/03/2024"));
    QVERIFY(dialog.request().period.otherPeriod);

    // "Apuntes mostrados" after "Otro periodo": the period box unticked, everything of the period greyed.
    child<QCheckBox>(&dialog, "CheckVue")->click();
    QVERIFY(!child<QCheckBox>(&dialog, "CheckDate")->isChecked());
    QVERIFY(!child<QCheckBox>(&dialog, "CheckDate")->isEnabled());
    // The dates typed above are dropped, not merely greyed, so they can't come back when the box
    // is unticked.
    QVERIFY(child<QLineEdit>(&dialog, "EditD1")->text().isEmpty());
    for (QWidget *w : {static_cast<QWidget *>(child<QLineEdit>(&dialog, "EditD1")), static_cast<QWidget *>(child<QLineEdit>(&dialog, "EditD2")),
                       static_cast<QWidget *>(child<QToolButton>(&dialog, "SpeedB_D1")), static_cast<QWidget *>(child<QComboBox>(&dialog, "ComboMois")),
                       static_cast<QWidget *>(child<QComboBox>(&dialog, "ComboAnnee")), static_cast<QWidget *>(child<QLabel>(&dialog, "LabelMois")),
                       static_cast<QWidget *>(child<QLabel>(&dialog, "LabelAnnee")), static_cast<QWidget *>(child<QLabel>(&dialog, "LabelImpression"))})
        QVERIFY(!w->isEnabled());
    QVERIFY(dialog.request().screenEntries);

    // Unticked: the lists and "Otro periodo" back, the dates still off.
    child<QCheckBox>(&dialog, "CheckVue")->click();
    for (QWidget *w : {static_cast<QWidget *>(child<QCheckBox>(&dialog, "CheckDate")), static_cast<QWidget *>(child<QComboBox>(&dialog, "ComboMois")),
                       static_cast<QWidget *>(child<QComboBox>(&dialog, "ComboAnnee")), static_cast<QWidget *>(child<QLabel>(&dialog, "LabelImpression"))})
        QVERIFY(w->isEnabled());
    // "Otro periodo" can be ticked again but was not ticked by itself, so the dates that hang on
    // it remain off.
    QVERIFY(!child<QLineEdit>(&dialog, "EditD1")->isEnabled());

    // Unticking "Otro periodo" empties the dates.
    child<QCheckBox>(&dialog, "CheckDate")->click();
    // The field holds a date just before the untick, so the empty text afterwards comes from that
    // click.
    child<QLineEdit>(&dialog, "EditD1")->setText(QStringLiteral("01/01/2024"));
    child<QCheckBox>(&dialog, "CheckDate")->click();
    QVERIFY(child<QLineEdit>(&dialog, "EditD1")->text().isEmpty());
    QVERIFY(!child<QLineEdit>(&dialog, "EditD1")->isEnabled());

    child<QButtonGroup>(&dialog, "LayoutGroup")->button(0)->click();
    QCOMPARE(dialog.request().layout, RegisterLayout::CategoryColumn);
    child<QButtonGroup>(&dialog, "LayoutGroup")->button(1)->click();
    QCOMPARE(dialog.request().layout, RegisterLayout::Notes);

    // The reports page's preset: its period, and no register rows.
    PrintOptionsDialog preset(ui);
    // The list choice and the typed dates are both set. The request hands on both, with
    // otherPeriod telling that the dates are in use.
    preset.presetPeriod(14, 2008, true, QStringLiteral("01/03/2008"), QStringLiteral("31/03/2008"));
    preset.disableScreenEntries();
    QVERIFY(!child<QCheckBox>(&preset, "CheckVue")->isEnabled());
    QVERIFY(!child<QCheckBox>(&preset, "CheckVue")->isChecked());
    const RegisterPrintRequest r = preset.request();
    QCOMPARE(r.period.monthIndex, 14);
    QCOMPARE(r.period.monthText, QStringLiteral("2º Trimestre"));
    QCOMPARE(r.period.year, 2008);
    QVERIFY(r.period.otherPeriod);
    QCOMPARE(r.period.endText, QStringLiteral("31/03/2008"));
    // A preset with other dates opens the date fields just as a click on the box does.
    QVERIFY(child<QLineEdit>(&preset, "EditD2")->isEnabled());
}

void PrintWindowsTest::optionsDialogRefusesABadPeriod()
{
    ScriptedUi ui;
    PrintOptionsDialog dialog(ui);
    int previews = 0;
    dialog.onPreview = [&previews](const RegisterPrintRequest &) { ++previews; };
    child<QCheckBox>(&dialog, "CheckDate")->click();
    // A single-day period is accepted, so start and end may be equal. An end before the start or a
    // missing date is refused.
    const struct { const char *start, *end; bool ok; } cases[] = {
        {"31/03/2024", "01/03/2024", false}, // the end before the start
        {"", "31/03/2024", false},
        {"01/03/2024", "", false},
        {"01/03/2024", "31/03/2024", true},
        {"15/03/2024", "15/03/2024", true},
    };
    for (const auto &c : cases) {
        // A value that is neither Accepted nor Rejected. Without it the result of the row before
        // would remain, and a row could pass without its click having done anything.
        dialog.setResult(-1);
        ui.boxes.clear();
        child<QLineEdit>(&dialog, "EditD1")->setText(QString::fromLatin1(c.start));
        child<QLineEdit>(&dialog, "EditD2")->setText(QString::fromLatin1(c.end));
        child<QPushButton>(&dialog, "ButtonOk")->click();
        QCOMPARE(dialog.result() == QDialog::Accepted, c.ok);
        QCOMPARE(ui.boxes.isEmpty(), c.ok);
        // Taken for each row, so the difference is 1 when the preview opened and 0 when the period
        // was refused. The preview button thus has to apply the same check as the print button.
        const int before = previews;
        child<QPushButton>(&dialog, "ButtonApercu")->click();
        QCOMPARE(previews - before, c.ok ? 1 : 0);
    }
    // Without "Otro periodo" the lists always do.
    child<QCheckBox>(&dialog, "CheckDate")->click();
    dialog.setResult(-1);
    child<QPushButton>(&dialog, "ButtonOk")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void PrintWindowsTest::optionsDialogPreviewAndPickers()
{
    ScriptedUi ui;
    PrintOptionsDialog dialog(ui);
    QStringList asked;
    // Stands in for the calendar: it notes the text the field held and gives back a fixed date.
    dialog.datePickerForTesting = [&asked](const QString &current) {
        asked.append(current);
        return QStringLiteral("07/05/2024");
    };
    // click() on a disabled button does nothing, so the picker must not have been asked.
    child<QToolButton>(&dialog, "SpeedB_D1")->click();   // "Otro periodo" unticked: no picker
    QVERIFY(asked.isEmpty());
    child<QCheckBox>(&dialog, "CheckDate")->click();
    child<QToolButton>(&dialog, "SpeedB_D2")->click();
    // One call, and with an empty text, as nothing had been typed in the end date.
    QCOMPARE(asked, QStringList{QString()});
    QCOMPARE(child<QLineEdit>(&dialog, "EditD2")->text(), QStringLiteral("07/05/2024"));
    // A double click in the field itself asks for a date too, without its button.
    QTest::mouseDClick(child<QLineEdit>(&dialog, "EditD1"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(&dialog, "EditD1")->text(), QStringLiteral("07/05/2024"));

    RegisterPrintRequest seen;
    dialog.onPreview = [&seen](const RegisterPrintRequest &r) { seen = r; };
    child<QButtonGroup>(&dialog, "LayoutGroup")->button(1)->click();
    child<QPushButton>(&dialog, "ButtonApercu")->click();
    QCOMPARE(seen.layout, RegisterLayout::Notes);
    QCOMPARE(seen.period.startText, QStringLiteral("07/05/2024"));
    // The preview gets its request through the callback while the dialog goes on, so its result
    // must not turn to Accepted.
    QVERIFY(dialog.result() != QDialog::Accepted); // the options stay open
}

// Opens several previews one after the other on the same settings, so what one stores on closing
// is what the next reads. The blocks end each preview before the next is built.
void PrintWindowsTest::previewZoomIsKept()
{
    ScriptedUi ui;
    const auto account = dailyAccount(10);
    RegisterPrintRequest request;
    request.screenEntries = true;
    request.layout = RegisterLayout::CategoryColumn;
    const RegisterPrintout printout(account->Operations, QStringLiteral("/x/cuenta.qzf"), request);
    HeadlessPrompts prompts;
    Settings settings(prompts, QStringLiteral("VLK"), QStringLiteral("Talvera"));
    settings.Loaded();
    {
        PrintPreviewWindow preview(ui, printout, &settings);
        QCOMPARE(preview.windowTitle(), QStringLiteral("Vista preliminar"));
        // The 34 entries go from 400 % at index 0 down to 5 % at index 33. The sizes are not
        // evenly spaced: 225 % is there and 250 % is not.
        QCOMPARE(child<QComboBox>(&preview, "ComboZoom")->count(), 34);
        QCOMPARE(child<QComboBox>(&preview, "ComboZoom")->itemText(6), QStringLiteral("225 %"));
        QCOMPARE(child<QComboBox>(&preview, "ComboZoom")->findText(QStringLiteral("250 %")), -1);
        QCOMPARE(child<QComboBox>(&preview, "ComboZoom")->currentText(), QStringLiteral("100 %"));
        const QSize at100 = preview.paintSize();
        // At 100 % the page has its real size at the screen's logical resolution, lying on its
        // side.
        QCOMPARE(at100, pageSizePixels(QPageLayout::Landscape, child<PreviewPaintArea>(&preview, "PaintPreview")->logicalDpiX()));
        child<QComboBox>(&preview, "ComboZoom")->setCurrentIndex(child<QComboBox>(&preview, "ComboZoom")->findText(QStringLiteral("5 %")));
        // The scaled size is rounded for width and height separately.
        QCOMPARE(preview.paintSize(), QSize(qRound(at100.width() * 0.05), qRound(at100.height() * 0.05)));
        preview.show();
        QTest::keyClick(&preview, Qt::Key_Escape);   // Escape closes and stores the zoom
        QVERIFY(!preview.isVisible());
    }
    // What is stored is the position in the list, not the percentage: 33 for "5 %". Changing the
    // order of the zoom list would therefore change the meaning of stored values.
    QCOMPARE(settings.readValue(QStringLiteral("PreviewZoom")).toInt(), 33);
    {
        PrintPreviewWindow preview(ui, printout, &settings);
        QCOMPARE(child<QComboBox>(&preview, "ComboZoom")->currentText(), QStringLiteral("5 %"));
        child<QComboBox>(&preview, "ComboZoom")->setCurrentIndex(0);
        QCOMPARE(preview.zoom(), 4.0);
        // This preview was not shown at all; closing it through its command has to store the zoom
        // all the same.
        child<QAction>(&preview, "dxBarButton1")->trigger();
    }
    QCOMPARE(settings.readValue(QStringLiteral("PreviewZoom")).toInt(), 0);
    // A stored index out of the list counts as 100 %.
    for (int bad : {-1, 34, 1000}) {
        settings.writeValue(QStringLiteral("PreviewZoom"), bad);
        PrintPreviewWindow preview(ui, printout, &settings);
        QCOMPARE(child<QComboBox>(&preview, "ComboZoom")->currentIndex(), PrintPreviewWindow::kDefaultZoom);
    }
    QCOMPARE(PrintPreviewWindow::zoomFactor(QStringLiteral("75 %")), 0.75);
    // A text without a number counts as full size instead of zero, which would leave no page to
    // paint.
    QCOMPARE(PrintPreviewWindow::zoomFactor(QString()), 1.0);
}

// Compares the page list, the labels and the painted page for a printout of one page and for one
// of three. No settings are passed, so the preview has to open without a stored zoom.
void PrintWindowsTest::previewPagesAndLabels()
{
    ScriptedUi ui;
    RegisterPrintRequest request;
    request.screenEntries = true;
    request.layout = RegisterLayout::CategoryColumn;
    // 36 operations still fit on one page in the category column layout, while the 40 of
    // mainWindowCommands need two.
    const auto full = dailyAccount(36);
    const RegisterPrintout onePage(full->Operations, QStringLiteral("/x/cuenta.qzf"), request);
    PrintPreviewWindow preview(ui, onePage, nullptr);
    QCOMPARE(child<QComboBox>(&preview, "ComboPage")->count(), 1);
    QCOMPARE(child<QLabel>(&preview, "LabelPage")->text(), QStringLiteral("de  1"));
    QCOMPARE(child<QLabel>(&preview, "StatusPanel0")->text(), QStringLiteral("Página 1 de 1"));
    QCOMPARE(child<QAction>(&preview, "ButtonPrintAll")->toolTip(), QStringLiteral("Imprimir todas las páginas"));
    QCOMPARE(child<QAction>(&preview, "ButtonPrintPage")->toolTip(), QStringLiteral("Imprimir la página actual"));
    QCOMPARE(child<QAction>(&preview, "ButtonConfigure")->toolTip(), QStringLiteral("Configurar la impresión"));
    QCOMPARE(child<QAction>(&preview, "dxBarButton1")->toolTip(), QStringLiteral("Cerrar vista preliminar"));
    QStringList popup;
    for (QAction *a : child<QMenu>(&preview, "PopupMenuPreview")->actions())
        popup.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    // The separators are written as "-" above, so this compares their places along with the texts.
    QCOMPARE(popup, QStringList({"Imprimir todas las páginas", "Imprimir la página en curso", "-",
                                 "Configurar la impresora", "-", "Cerrar la vista preliminar"}));

    const auto longer = dailyAccount(100);
    const RegisterPrintout three(longer->Operations, QStringLiteral("/x/cuenta.qzf"), request);
    PrintPreviewWindow second(ui, three, nullptr);
    QCOMPARE(child<QLabel>(&second, "LabelPage")->text(), QStringLiteral("de  3"));
    // The list position and currentPage() count from 0, the label from 1: position 2 reads "Página
    // 3 de 3".
    child<QComboBox>(&second, "ComboPage")->setCurrentIndex(2);
    QCOMPARE(child<QLabel>(&second, "StatusPanel0")->text(), QStringLiteral("Página 3 de 3"));
    QCOMPARE(second.currentPage(), 2);
    QCOMPARE(child<PreviewPaintArea>(&second, "PaintPreview")->page(), 2);
    // The page shown is the printout's page, drawn by its own routine.
    const QImage shown = child<PreviewPaintArea>(&second, "PaintPreview")->pageImage();
    // The image is in device pixels, so on a screen with a scale of 2 it is twice the paint size
    // each way.
    QCOMPARE(shown.size(), second.paintSize() * child<PreviewPaintArea>(&second, "PaintPreview")->devicePixelRatioF());
    child<QComboBox>(&second, "ComboZoom")->setCurrentIndex(child<QComboBox>(&second, "ComboZoom")->findText(QStringLiteral("25 %")));
    second.show();
    // The layout is settled only once the window is on screen; the positions read below would mean
    // nothing before.
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    // Narrower than the view: centred.
    const int left = child<PreviewPaintArea>(&second, "PaintPreview")->geometry().left();
    const int room = child<QScrollArea>(&second, "ScrollBox1")->viewport()->width() - child<PreviewPaintArea>(&second, "PaintPreview")->width();
    QVERIFY(room > 0);
    // One pixel of tolerance for the halving of an odd width: with 301 pixels of room, room / 2 is
    // 150 and the page may start at 150 or 151.
    QVERIFY(qAbs(left - room / 2) <= 1);
    second.reject();
}

void PrintWindowsTest::previewPrintsAllOrOnePage()
{
    ScriptedUi ui;
    RegisterPrintRequest request;
    request.screenEntries = true;
    request.layout = RegisterLayout::CategoryColumn;
    const auto account = dailyAccount(80);
    const RegisterPrintout printout(account->Operations, QStringLiteral("/x/cuenta.qzf"), request);
    // The owner is the parent of the preview and carries the recording runner, so the jobs end up
    // in m_jobs and no print dialog opens.
    PrintPreviewWindow preview(ui, printout, nullptr, m_owner.get());
    QCOMPARE(child<QComboBox>(&preview, "ComboPage")->count(), 3);
    child<QAction>(&preview, "ButtonPrintAll")->trigger();
    QCOMPARE(m_jobs.size(), 1);
    QCOMPARE(m_jobs[0].title, QStringLiteral("Impresión de páginas"));
    QCOMPARE(m_jobs[0].pages, 3);
    // The second page. Its job has a single page, so page 0 of the recording is the one that must
    // read "Página 2".
    child<QComboBox>(&preview, "ComboPage")->setCurrentIndex(1);
    child<QAction>(&preview, "ButtonPrintPage")->trigger();
    QCOMPARE(m_jobs.size(), 2);
    QCOMPARE(m_jobs[1].title, QStringLiteral("Impresión de la página"));
    QCOMPARE(m_jobs[1].pages, 1);
    QVERIFY(m_jobs[1].firstPageTexts.contains(QStringLiteral("Página 2")));
    // The whole printout as a PDF reader sees it.
    const PdfFacts pdf = readPdf(m_jobs[0].pdf);
    // Comes last, so that where the tools are not installed all the checks before it have still
    // been made.
    if (!pdf.available)
        SKIP_WITHOUT("pdfinfo and pdftotext (poppler-utils) are not installed");
    QCOMPARE(pdf.pages, 3);
    QCOMPARE(pdf.title, QStringLiteral("Impresión de páginas"));
}

// Runs the printer set-up three times: cancelled, accepted in portrait and accepted in landscape.
// Only the second may bring up a message.
void PrintWindowsTest::previewRefusesPortrait()
{
    ScriptedUi ui;
    RegisterPrintRequest request;
    request.screenEntries = true;
    const auto account = dailyAccount(20);
    const RegisterPrintout printout(account->Operations, QStringLiteral("/x/cuenta.qzf"), request);
    PrintPreviewWindow preview(ui, printout, nullptr, m_owner.get());
    // Moves off the first page, so that going back to it later can be seen. The 20 operations take
    // 2 pages here.
    child<QComboBox>(&preview, "ComboPage")->setCurrentIndex(1);

    bool accept = false;
    QPageLayout::Orientation chosen = QPageLayout::Portrait;
    QList<QPageLayout::Orientation> offered;
    QPrinter *setUp = nullptr;
    // Turns the printer to the chosen orientation even when the answer is a cancel. It reads
    // accept and chosen by reference, so the test can change them between two openings. The
    // orientation offered is noted before it is changed.
    m_owner->runners.pageSetup = [&](QWidget *, QPrinter &printer) {
        setUp = &printer;
        offered.append(printer.pageLayout().orientation());
        printer.setPageOrientation(chosen);
        return accept;
    };
    child<QAction>(&preview, "ButtonConfigure")->trigger();     // cancelled: nothing
    QVERIFY(ui.boxes.isEmpty());
    QCOMPARE(preview.currentPage(), 1);

    accept = true;
    child<QAction>(&preview, "ButtonConfigure")->trigger();
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.boxes[0].caption, QStringLiteral("Configurar impresión"));
    QCOMPARE(ui.boxes[0].text, QStringLiteral("Solo se permite orientación horizontal para este informe"));
    QVERIFY(setUp);
    // The choice is not just refused with a message; the printer itself is put back to landscape.
    QCOMPARE(setUp->pageLayout().orientation(), QPageLayout::Landscape);
    // The pages built again, from the first.
    QCOMPARE(preview.currentPage(), 0);
    QCOMPARE(child<QComboBox>(&preview, "ComboPage")->count(), 2);

    chosen = QPageLayout::Landscape;
    child<QAction>(&preview, "ButtonConfigure")->trigger();
    QCOMPARE(ui.boxes.size(), 1);
    // The set-up always opens in the printout's orientation.
    QCOMPARE(offered, QList<QPageLayout::Orientation>(3, QPageLayout::Landscape));
}

// Takes one window through the ways to print the account. dialogs and m_jobs grow along the test,
// so each expected count includes what the steps before it added.
void PrintWindowsTest::mainWindowCommands()
{
    ScriptedUi ui;
    const QString file = m_folders->dataFolder() + QStringLiteral("/Hogar.qzf");
    {
        const auto account = dailyAccount(40);
        // The account is written to the file and then released with the block; the window works on
        // what it reads back.
        QVERIFY(writeFileAtomically(file, buildAccountDocument(*account)));
    }
    MainWindow w(ui);
    w.workspace().options.ConfirmExit = false;
    w.setPrintDialogRunners(m_owner->runners);
    QVERIFY(w.Action(QStringLiteral("FilePrintSetup"))->isVisible());
    QVERIFY(w.Action(QStringLiteral("RecordPrint"))->isVisible());
    QVERIFY(w.registerPopup()->actions().contains(w.Action(QStringLiteral("RecordPrint"))));
    // No account: the register page prints nothing.
    int dialogs = 0;
    RegisterPrintDialogs runners;
    // Counts and cancels. With no account open the options must not even be asked for, so the
    // count stays 0.
    runners.runOptions = [&dialogs](PrintOptionsDialog &) { ++dialogs; return int(QDialog::Rejected); };
    w.setRegisterPrintDialogs(runners);
    w.setActivePage(MainPage::Register);
    w.printActivePage();
    QCOMPARE(dialogs, 0);

    QVERIFY(w.OpenAccount(file));
    w.setActivePage(MainPage::Register);
    // Ctrl+I on the account page: the options, then the printout they choose.
    PrintOptionsDialog *shown = nullptr;
    runners.runOptions = [&](PrintOptionsDialog &dialog) {
        shown = &dialog;
        ++dialogs;
        child<QButtonGroup>(&dialog, "LayoutGroup")->button(0)->click();
        child<QComboBox>(&dialog, "ComboMois")->setCurrentIndex(0);
        return int(QDialog::Accepted);
    };
    w.setRegisterPrintDialogs(runners);
    w.Action(QStringLiteral("FilePrint"))->trigger();
    QCOMPARE(dialogs, 1);
    QVERIFY(shown);
    QCOMPARE(m_jobs.size(), 1);
    QCOMPARE(m_jobs[0].title, QStringLiteral("Impresión :Hogar.qzf"));
    QCOMPARE(m_jobs[0].pages, 2);
    // The heading joins the file's name, the month entry and the year. The year was not touched
    // and is still that of the fixed date.
    QVERIFY(m_jobs[0].firstPageTexts.contains(QStringLiteral("Hogar     -     -Todos-  2024")));
    QVERIFY(m_jobs[0].firstPageTexts.contains(QStringLiteral("S/CATEGORÍA")));

    // The pop-up's entry does the same; "Vista previa" shows the same pages, the options staying open.
    int previews = 0;
    QString previewStatus;
    // The status text is copied while the preview is at hand, since the test compares it after the
    // command has returned.
    runners.runPreview = [&](PrintPreviewWindow &preview) {
        ++previews;
        previewStatus = child<QLabel>(&preview, "StatusPanel0")->text();
        return int(QDialog::Rejected);
    };
    w.setRegisterPrintDialogs(runners);
    runners.runOptions = [&](PrintOptionsDialog &dialog) {
        ++dialogs;
        child<QComboBox>(&dialog, "ComboMois")->setCurrentIndex(0);
        // Opens the preview from within the options. The dialog then ends as rejected, so the
        // preview is seen but nothing is printed and m_jobs stays at 1.
        child<QPushButton>(&dialog, "ButtonApercu")->click();
        return int(QDialog::Rejected);
    };
    w.setRegisterPrintDialogs(runners);
    w.Action(QStringLiteral("RecordPrint"))->trigger();
    QCOMPARE(dialogs, 2);
    QCOMPARE(previews, 1);
    // Three-line layout: 40 operations, 14 a page.
    QCOMPARE(previewStatus, QStringLiteral("Página 1 de 3"));
    QCOMPARE(m_jobs.size(), 1);

    // The reports page's "Imprimir la cuenta": its period, the register's rows not offered.
    w.setActivePage(MainPage::Reports);
    ReportsPage *reports = w.reportsPage();
    QVERIFY(child<QPushButton>(reports, "btnEtatsImprimerCompte"));
    QCOMPARE(child<QPushButton>(reports, "btnEtatsImprimerCompte")->text(), QStringLiteral("Imprimir la cuenta"));
    QVERIFY(child<QMenu>(reports, "mnupopInformes")->actions().contains(child<QAction>(reports, "dxBarButton8")));
    // The period is chosen on the reports page, and the dialog must open with it: position 14 is
    // the second quarter in both lists.
    child<QComboBox>(reports, "ComboMoisEtat")->setCurrentIndex(14);
    child<QComboBox>(reports, "ComboAnneeEtat")->setCurrentIndex(child<QComboBox>(reports, "ComboAnneeEtat")->findText(QStringLiteral("2024")));
    RegisterPrintRequest asked;
    bool screenOffered = true;
    runners.runOptions = [&](PrintOptionsDialog &dialog) {
        ++dialogs;
        // The request is read before anything in the dialog is touched, so it shows what the
        // reports page preset.
        asked = dialog.request();
        screenOffered = child<QCheckBox>(&dialog, "CheckVue")->isEnabled();
        return int(QDialog::Accepted);
    };
    w.setRegisterPrintDialogs(runners);
    child<QPushButton>(reports, "btnEtatsImprimerCompte")->click();
    QCOMPARE(dialogs, 3);
    QVERIFY(!screenOffered);
    QCOMPARE(asked.period.monthIndex, 14);
    QCOMPARE(asked.period.year, 2024);
    QVERIFY(!asked.screenEntries);
    QCOMPARE(m_jobs.size(), 2);
    QVERIFY(m_jobs[1].firstPageTexts.contains(QStringLiteral("Hogar     -     2º Trimestre  2024")));
    // The entry in the pop-up leads to the same options as the button, hence the fourth dialog.
    child<QAction>(reports, "dxBarButton8")->trigger();
    QCOMPARE(dialogs, 4);

    // "Configurar la impresora": the page set-up of the shared printer.
    int setups = 0;
    // A copy, so the recording print runner is kept and the set-up alone is replaced.
    PrintDialogRunners withSetup = m_owner->runners;
    withSetup.pageSetup = [&setups, &w](QWidget *, QPrinter &printer) {
        ++setups;
        // Reports success just when the printer handed over is the window's own.
        return &printer == &w.printer();
    };
    w.setPrintDialogRunners(withSetup);
    w.Action(QStringLiteral("FilePrintSetup"))->trigger();
    QCOMPARE(setups, 1);
}

// An operation whose date can't be read is in no period: it is left out,
// the user is told, and the rest prints whole.
void PrintWindowsTest::unreadableDatesAreSaidBeforePrinting()
{
    ScriptedUi ui;
    AccountSession session(ui);
    // Returns before the missing parent matters, and neither a job nor a message results.
    QVERIFY(!printRegister(nullptr, session, nullptr));   // no account open: nothing
    QVERIFY(m_jobs.isEmpty());
    // Two dates can be read and two can't: 31 February does not exist, and one is empty. The date
    // is repeated in the payee, so each operation can be found in the printed texts.
    for (const char *date : {"03/06/2024", "31/02/2024", "", "04/06/2024"}) {
        auto op = std::make_unique<Operation>();
        op->Date = QString::fromLatin1(date);
        op->Payee = QStringLiteral("Fecha ") + QString::fromLatin1(date);
        op->Debit = QStringLiteral("1,00");
        session.account().appendOperation(std::move(op));
    }
    session.account().ComputeBalances(QString());
    session.setFileName(m_folders->dataFolder() + QStringLiteral("/Fechas.qzf"));
    RegisterPrintDialogs runners;
    // The period is left as the dialog opens, June 2024, which holds both readable dates.
    runners.runOptions = [](PrintOptionsDialog &dialog) {
        child<QButtonGroup>(&dialog, "LayoutGroup")->button(0)->click();
        return int(QDialog::Accepted);
    };
    QVERIFY(printRegister(m_owner.get(), session, nullptr, {}, {}, runners));
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.boxes[0].text,
             QStringLiteral("2 operaciones tienen una fecha que no se puede leer: no se imprimen en este periodo."));
    QCOMPARE(m_jobs.size(), 1);
    QVERIFY(m_jobs[0].firstPageTexts.contains(QStringLiteral("Fecha 03/06/2024")));
    QVERIFY(m_jobs[0].firstPageTexts.contains(QStringLiteral("Fecha 04/06/2024")));
    // Whole texts are compared here, so this looks for the payee of the operation that was left
    // out.
    QVERIFY(!m_jobs[0].firstPageTexts.contains(QStringLiteral("Fecha 31/02/2024")));

    // The register's rows print them as they stand, and nothing is said.
    runners.runOptions = [](PrintOptionsDialog &dialog) {
        child<QCheckBox>(&dialog, "CheckVue")->click();
        return int(QDialog::Accepted);
    };
    QVERIFY(printRegister(m_owner.get(), session, nullptr, {}, {}, runners));
    // Still the one message of the first print. With the register's rows no period is applied, so
    // an unreadable date excludes nothing.
    QCOMPARE(ui.boxes.size(), 1);
    QVERIFY(m_jobs[1].firstPageTexts.contains(QStringLiteral("31/02/2024")));
}

QTEST_MAIN(PrintWindowsTest)
#include "tst_printwindows.moc"
