// The charts page run in the main window: every chart in every style drawn
// without trouble, the period handlers, the bar-style entry, the category
// list, the legend of a balance pie, and the copy to the clipboard.

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "storage/AtomicFile.h"
#include "model/CategoryTree.h"
#include "ui/charts/ChartPanel.h"
#include "ui/charts/ChartsPage.h"
#include "ui/widgets/DateEdit.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/widgets/PeriodPanel.h"
#include "storage/SharedFile.h"
#include "AccountBuilder.h"
#include "Controls.h"
#include "TestSupport.h"
#include "model/Utils.h"

#include <QAbstractSeries>
#include <QApplication>
#include <QChart>
#include <QValueAxis>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QtTest>

namespace {

// Writes a small account whose figures the tests below rely on. In June 2024 the category Casa
// gets 30,00 in credit and 100,00 in debit, so its balance is -70,00. The May operation of 20,00
// must stay out of that sum: if it slipped in, the result would be -90,00. The debit "abc" is
// deliberately not a number, so every chart also meets an amount that can't be read.
void writeAccount(const QString &path)
{
    AccountBuilder b;
    const struct { const char *date, *debit, *credit, *cat, *scat, *payee; } ops[] = {
        {"01/06/2024", "", "1000,00", "Salario", "", "Empresa"},
        {"05/06/2024", "100,00", "", "Casa", "Luz", "Iberdrola"},
        {"06/06/2024", "", "30,00", "Casa", "Agua", "Canal"},
        {"07/06/2024", "abc", "", "Ocio", "", "Cine"},
        {"10/05/2024", "20,00", "", "Casa", "Luz", "Iberdrola"},
    };
    // The table holds plain char strings, so each field is turned from UTF-8 into a QString. An
    // empty string is still passed on, which leaves that debit, credit or subcategory blank.
    for (const auto &o : ops)
        b.operation(QString::fromUtf8(o.date))
            .debit(QString::fromUtf8(o.debit))
            .credit(QString::fromUtf8(o.credit))
            .category(QString::fromUtf8(o.cat), QString::fromUtf8(o.scat))
            .payee(QString::fromUtf8(o.payee))
            .type(QStringLiteral("Tarjeta"));
    QVERIFY(b.write(path));
}

} // namespace

// Each test starts from a new window with the sample account open and the charts page in front,
// and drives the page by setting its controls by object name. Changing a control from code is
// often followed by an explicit groupChosen or redraw call, so the chart that is checked surely
// belongs to the new choice.
class TestChartsPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<IsolatedFolders> m_folders;
    std::unique_ptr<ScriptedUi> m_ui; // made before the window, which asks and tells through it
    std::unique_ptr<MainWindow> m_window;
    // Borrowed from the window and never deleted here. It is valid from init until cleanup
    // destroys the window, and init sets it again for the next test.
    ChartsPage *m_page = nullptr;

private slots:
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        // The day is fixed before the window is built, so that the current month is June 2024
        // whenever the tests run. Expected titles such as "Junio 2024" and the comparison of June
        // with May depend on it.
        Dates::setTodayForTesting(QDate(2024, 6, 15));
        m_ui = std::make_unique<ScriptedUi>();
        m_window = std::make_unique<MainWindow>(*m_ui);
        m_window->workspace().options.ConfirmExit = false;
        m_window->workspace().options.WelcomeScreen = false; // the page is shown, then an account closed
        QVERIFY(m_window->formShow(QString()));
        // The tree is emptied first so that only the categories used by the sample account remain.
        // Tests pick categories by row, and row 0 has to be Casa.
        m_window->categoryTree()->clear();
        m_window->categoryTree()->addCategory(QStringLiteral("Casa"), {QStringLiteral("Luz"), QStringLiteral("Agua")});
        m_window->categoryTree()->addCategory(QStringLiteral("Ocio"));
        m_window->categoryTree()->addCategory(QStringLiteral("Salario"));
        const QString file = m_folders->dataFolder() + "/Graficos.qzf";
        writeAccount(file);
        QVERIFY(m_window->OpenAccount(file));
        m_window->resize(1200, 760);
        m_window->show();
        m_page = m_window->chartsPage();
        // Checked before the trigger, so that a hidden entry is reported here and not as a wrong
        // active page further down.
        QVERIFY(m_window->Action("SpeedGraphiques")->isVisible());
        m_window->Action("SpeedGraphiques")->trigger();
        QCOMPARE(m_window->activePage(), MainPage::Charts);
    }
    void cleanup()
    {
        // The window goes first because it holds a reference to the scripted interface, and the
        // folders go last because the account file lies in them. The null date then replaces the
        // fixed day, so 15 June is not left in force.
        m_window.reset();
        m_ui.reset();
        m_folders.reset();
        Dates::setTodayForTesting(QDate());
    }

    void everyChartInEveryStyle()
    {
        ScriptedUi &ui = *m_ui;
        child<QListWidget>(m_page, "ListCatGraph")->setCurrentRow(0); // Casa
        // Walks through group, chart and style. The chart list is counted after groupChosen, since
        // each group may fill it differently, and the chosen category stays at Casa for the charts
        // that go by category.
        for (int g = 0; g < child<QComboBox>(m_page, "cboGraphiques")->count(); ++g) {
            child<QComboBox>(m_page, "cboGraphiques")->setCurrentIndex(g);
            m_page->groupChosen();
            for (int c = 0; c < child<QListWidget>(m_page, "lstGraphiques")->count(); ++c) {
                child<QListWidget>(m_page, "lstGraphiques")->setCurrentRow(c);
                for (int s = 0; s < child<QComboBox>(m_page, "cboStyleGraphique")->count(); ++s) {
                    child<QComboBox>(m_page, "cboStyleGraphique")->setCurrentIndex(s);
                    m_page->redraw();
                    QVERIFY(m_page->result().chart);
                    QVERIFY(!child<ChartPanel>(m_page, "ChartPanel")->chart()->series().isEmpty());
                    // The title carries the account's name, which comes from the file name
                    // Graficos.qzf.
                    QVERIFY(child<ChartPanel>(m_page, "ChartPanel")->chart()->title().contains(QStringLiteral("Graficos")));
                    // The bar-style menu belongs to the first two styles only: it must be enabled
                    // at index 0 and 1 and disabled from index 2 on.
                    QCOMPARE(child<QMenu>(m_page, "itmBarStyle")->isEnabled(), s <= 1);
                }
            }
        }
        // No message may have appeared in the whole walk, although one operation has the
        // unreadable debit "abc".
        QVERIFY(ui.boxes.isEmpty());
    }

    void balancePieLegendShowsTheRealValue()
    {
        child<QComboBox>(m_page, "cboGraphiques")->setCurrentIndex(0);
        m_page->groupChosen();
        child<QListWidget>(m_page, "lstGraphiques")->setCurrentRow(2); // "Saldo por categoría"
        child<QComboBox>(m_page, "cboStyleGraphique")->setCurrentIndex(6);
        m_page->redraw();
        // The chart's number is not its row: row 2 of this list holds chart number 3.
        QCOMPARE(m_page->result().chart->number, 3);
        // A pie slice has no way to show a negative size, so the legend must keep the sign: 30,00
        // - 100,00 gives "Casa -70,00".
        QVERIFY(child<ChartPanel>(m_page, "ChartPanel")->legendTexts().contains(QStringLiteral("Casa -70,00")));
        QCOMPARE(child<ChartPanel>(m_page, "ChartPanel")->chart()->title(),
                 QStringLiteral("Graficos<br>Saldo por categoría - Junio 2024"));
    }

    void comparisonDisablesThePeriod()
    {
        child<QListWidget>(m_page, "lstGraphiques")->setCurrentRow(5); // month comparison by category
        m_page->redraw();
        QVERIFY(!child<QComboBox>(m_page, "ComboMoisGraph")->isEnabled());
        // Both months follow from the fixed day, 15 June 2024: the current month against the one
        // before it.
        QCOMPARE(m_page->result().titleLine1, QStringLiteral("Comparación < junio, 2024 > / < mayo, 2024 >"));
        child<QListWidget>(m_page, "lstGraphiques")->setCurrentRow(0);
        m_page->redraw();
        QVERIFY(child<QComboBox>(m_page, "ComboMoisGraph")->isEnabled());
        // isHidden tells whether the list itself was hidden, whatever the state of the widgets
        // around it.
        QVERIFY(child<QListWidget>(m_page, "ListCatGraph")->isHidden());
        child<QListWidget>(m_page, "lstGraphiques")->setCurrentRow(6); // by subcategory
        // No redraw is called after choosing row 6, so the change of row alone must bring the
        // category list back.
        QVERIFY(!child<QListWidget>(m_page, "ListCatGraph")->isHidden());
    }

    void typedPeriod()
    {
        ScriptedUi &ui = *m_ui;
        PeriodPanel *p = child<PeriodPanel>(m_page, "PeriodPanelGraph");
        // The calendar does nothing while "Otro periodo" is unticked.
        p->datePickerForTesting = [](const QString &) { return QStringLiteral("10/02/2024"); };
        QVERIFY(!p->pickDate(0));
        // A click, unlike setChecked, also emits the clicked signal, just as the user's own action
        // would.
        child<QCheckBox>(p, "CheckDate_Graph")->click();
        QVERIFY(child<QLineEdit>(p, "EditD_Graph")->isEnabled());
        QVERIFY(p->pickDate(0));
        QCOMPARE(child<QLineEdit>(p, "EditD_Graph")->text(), QStringLiteral("10/02/2024"));
        QVERIFY(ui.boxes.isEmpty()); // the end is still empty: nothing said
        // The end, 1 February, now lies before the start, 10 February, so the check must complain
        // and empty the start.
        child<QLineEdit>(p, "EditDF_Graph")->setText(QStringLiteral("01/02/2024"));
        m_page->checkTypedPeriod();
        QCOMPARE(ui.lastText(), QStringLiteral("El periodo seleccionado no es válido"));
        QVERIFY(child<QLineEdit>(p, "EditD_Graph")->text().isEmpty());
        // Only the start is typed again, because the end was kept. Start and end on the same day
        // form a valid period, so the count of messages stays at 1.
        child<QLineEdit>(p, "EditD_Graph")->setText(QStringLiteral("01/02/2024"));
        m_page->checkTypedPeriod();
        QCOMPARE(int(ui.boxes.size()), 1);
        QVERIFY(m_page->result().titleLine1.endsWith(QStringLiteral("Del 01/02/2024 al 01/02/2024")));
        // Choosing a month forgets the typed period.
        emit p->listChosen();
        QVERIFY(!child<QCheckBox>(p, "CheckDate_Graph")->isChecked());
        QVERIFY(child<QLineEdit>(p, "EditD_Graph")->text().isEmpty() && child<QLineEdit>(p, "EditDF_Graph")->text().isEmpty());
        QVERIFY(!child<QLineEdit>(p, "EditD_Graph")->isEnabled());
    }

    void copyPutsAPicture()
    {
        // Emptied first, so that a picture found afterwards can only come from the copy.
        QApplication::clipboard()->clear();
        child<QAction>(m_page, "itmChartCopy")->trigger();
        QVERIFY(!QApplication::clipboard()->image().isNull());
    }

    void gridAndStoredChoices()
    {
        child<QAction>(m_page, "itmChartGrid")->setChecked(true);
        child<QComboBox>(m_page, "cboStyleGraphique")->setCurrentIndex(3);
        // Writes the page's current choices into the options: style index 3 and the ticked grid
        // are read back from there.
        m_page->storeChoices();
        QCOMPARE(m_window->workspace().options.Style_Graph, 3);
        QVERIFY(m_window->workspace().options.Grid_Graph);
        for (QAbstractAxis *a : child<ChartPanel>(m_page, "ChartPanel")->chart()->axes())
            QVERIFY(a->isGridLineVisible());
    }

    void flatChartGetsAnAxisAroundItsValue()
    {
        // The sample account has no operations in 2030, so the line is flat at zero. With lowest
        // and highest value equal the axis would have no height, hence the expected range from -1
        // to 1.
        child<QComboBox>(m_page, "ComboAnneeGraph")->setCurrentText(QStringLiteral("2030"));
        child<QListWidget>(m_page, "lstGraphiques")->setCurrentRow(0);
        child<QComboBox>(m_page, "cboStyleGraphique")->setCurrentIndex(1);
        m_page->redraw();
        const auto axes = child<ChartPanel>(m_page, "ChartPanel")->chart()->axes(Qt::Vertical);
        QCOMPARE(int(axes.size()), 1);
        // The cast gives null for any other kind of axis, so it is checked before the limits are
        // read.
        auto *axis = qobject_cast<QValueAxis *>(axes.first());
        QVERIFY(axis);
        QCOMPARE(axis->min(), -1.0);
        QCOMPARE(axis->max(), 1.0);
    }

    void closingTheAccountEmptiesTheChart()
    {
        m_window->CloseAccount();
        // The page outlives the account, so m_page may still be used here; only its chart has to
        // be empty.
        QVERIFY(child<ChartPanel>(m_page, "ChartPanel")->chart()->series().isEmpty());
    }
};

QTEST_MAIN(TestChartsPage)
#include "tst_chartspage.moc"
