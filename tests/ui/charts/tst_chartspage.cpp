// The charts page run in the main window: every chart in every style drawn
// without trouble, the period handlers, the bar-style entry, the category
// list, the legend of a balance pie, and the copy to the clipboard.

#include "Account.h"
#include "AccountFile.h"
#include "AtomicFile.h"
#include "CategoryTree.h"
#include "ChartPanel.h"
#include "ChartsPage.h"
#include "DateEdit.h"
#include "MainWindow.h"
#include "PeriodPanel.h"
#include "SharedFile.h"
#include "AccountBuilder.h"
#include "TestSupport.h"
#include "Utils.h"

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

class TestChartsPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<IsolatedFolders> m_folders;
    std::unique_ptr<ScriptedUi> m_ui; // made before the window, which asks and tells through it
    std::unique_ptr<MainWindow> m_window;
    ChartsPage *m_page = nullptr;

private slots:
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        Dates::setTodayForTesting(QDate(2024, 6, 15));
        m_ui = std::make_unique<ScriptedUi>();
        m_window = std::make_unique<MainWindow>(*m_ui);
        m_window->workspace().options.ConfirmExit = false;
        m_window->workspace().options.WelcomeScreen = false; // the page is shown, then an account closed
        QVERIFY(m_window->formShow(QString()));
        m_window->Categories()->clear();
        m_window->Categories()->addCategory(QStringLiteral("Casa"), {QStringLiteral("Luz"), QStringLiteral("Agua")});
        m_window->Categories()->addCategory(QStringLiteral("Ocio"));
        m_window->Categories()->addCategory(QStringLiteral("Salario"));
        const QString file = m_folders->dataFolder() + "/Graficos.qzf";
        writeAccount(file);
        QVERIFY(m_window->OpenAccount(file));
        m_window->resize(1200, 760);
        m_window->show();
        m_page = m_window->chartsPage();
        QVERIFY(m_window->Action("SpeedGraphiques")->isVisible());
        m_window->Action("SpeedGraphiques")->trigger();
        QCOMPARE(m_window->activePage(), MainPage::Charts);
    }
    void cleanup()
    {
        m_window.reset();
        m_ui.reset();
        m_folders.reset();
        Dates::setTodayForTesting(QDate());
    }

    void everyChartInEveryStyle()
    {
        ScriptedUi &ui = *m_ui;
        m_page->categoryList->setCurrentRow(0); // Casa
        for (int g = 0; g < m_page->groupCombo->count(); ++g) {
            m_page->groupCombo->setCurrentIndex(g);
            m_page->groupChosen();
            for (int c = 0; c < m_page->chartList->count(); ++c) {
                m_page->chartList->setCurrentRow(c);
                for (int s = 0; s < m_page->styleCombo->count(); ++s) {
                    m_page->styleCombo->setCurrentIndex(s);
                    m_page->redraw();
                    QVERIFY(m_page->result().chart);
                    QVERIFY(!m_page->chart->chart()->series().isEmpty());
                    QVERIFY(m_page->chart->chart()->title().contains(QStringLiteral("Graficos")));
                    QCOMPARE(m_page->barStyleMenu->isEnabled(), s <= 1);
                }
            }
        }
        QVERIFY(ui.boxes.isEmpty());
    }

    void balancePieLegendShowsTheRealValue()
    {
        m_page->groupCombo->setCurrentIndex(0);
        m_page->groupChosen();
        m_page->chartList->setCurrentRow(2); // "Saldo por categoría"
        m_page->styleCombo->setCurrentIndex(6);
        m_page->redraw();
        QCOMPARE(m_page->result().chart->number, 3);
        QVERIFY(m_page->chart->legendTexts().contains(QStringLiteral("Casa -70,00")));
        QCOMPARE(m_page->chart->chart()->title(),
                 QStringLiteral("Graficos<br>Saldo por categoría - Junio 2024"));
    }

    void comparisonDisablesThePeriod()
    {
        m_page->chartList->setCurrentRow(5); // month comparison by category
        m_page->redraw();
        QVERIFY(!m_page->period->month->isEnabled());
        QCOMPARE(m_page->result().titleLine1, QStringLiteral("Comparación < junio, 2024 > / < mayo, 2024 >"));
        m_page->chartList->setCurrentRow(0);
        m_page->redraw();
        QVERIFY(m_page->period->month->isEnabled());
        QVERIFY(m_page->categoryList->isHidden());
        m_page->chartList->setCurrentRow(6); // by subcategory
        QVERIFY(!m_page->categoryList->isHidden());
    }

    void typedPeriod()
    {
        ScriptedUi &ui = *m_ui;
        PeriodPanel *p = m_page->period;
        // The calendar does nothing while "Otro periodo" is unticked.
        p->datePickerForTesting = [](const QString &) { return QStringLiteral("10/02/2024"); };
        QVERIFY(!p->pickDate(0));
        p->otherPeriod->click();
        QVERIFY(p->start->isEnabled());
        QVERIFY(p->pickDate(0));
        QCOMPARE(p->start->text(), QStringLiteral("10/02/2024"));
        QVERIFY(ui.boxes.isEmpty()); // the end is still empty: nothing said
        p->end->setText(QStringLiteral("01/02/2024"));
        m_page->checkTypedPeriod();
        QCOMPARE(ui.lastText(), QStringLiteral("El periodo seleccionado no es válido"));
        QVERIFY(p->start->text().isEmpty());
        p->start->setText(QStringLiteral("01/02/2024"));
        m_page->checkTypedPeriod();
        QCOMPARE(int(ui.boxes.size()), 1);
        QVERIFY(m_page->result().titleLine1.endsWith(QStringLiteral("Del 01/02/2024 al 01/02/2024")));
        // Choosing a month forgets the typed period.
        emit p->listChosen();
        QVERIFY(!p->otherPeriod->isChecked());
        QVERIFY(p->start->text().isEmpty() && p->end->text().isEmpty());
        QVERIFY(!p->start->isEnabled());
    }

    void copyPutsAPicture()
    {
        QApplication::clipboard()->clear();
        m_page->copyAction->trigger();
        QVERIFY(!QApplication::clipboard()->image().isNull());
    }

    void gridAndStoredChoices()
    {
        m_page->gridAction->setChecked(true);
        m_page->styleCombo->setCurrentIndex(3);
        m_page->storeChoices();
        QCOMPARE(m_window->workspace().options.Style_Graph, 3);
        QVERIFY(m_window->workspace().options.Grid_Graph);
        for (QAbstractAxis *a : m_page->chart->chart()->axes())
            QVERIFY(a->isGridLineVisible());
    }

    void flatChartGetsAnAxisAroundItsValue()
    {
        m_page->period->year->setCurrentText(QStringLiteral("2030"));
        m_page->chartList->setCurrentRow(0);
        m_page->styleCombo->setCurrentIndex(1);
        m_page->redraw();
        const auto axes = m_page->chart->chart()->axes(Qt::Vertical);
        QCOMPARE(int(axes.size()), 1);
        auto *axis = qobject_cast<QValueAxis *>(axes.first());
        QVERIFY(axis);
        QCOMPARE(axis->min(), -1.0);
        QCOMPARE(axis->max(), 1.0);
    }

    void closingTheAccountEmptiesTheChart()
    {
        m_window->CloseAccount();
        QVERIFY(m_page->chart->chart()->series().isEmpty());
    }
};

QTEST_MAIN(TestChartsPage)
#include "tst_chartspage.moc"
