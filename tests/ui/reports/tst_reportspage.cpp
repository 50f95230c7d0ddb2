// The reports page run in the main window: a report built on entering the
// page, the category selector of the subcategory report, the period
// messages, the copy, and the page emptied when the account closes.

#include "model/Account.h"
#include "AccountBuilder.h"
#include "storage/AccountFile.h"
#include "storage/AtomicFile.h"
#include "model/CategoryTree.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/widgets/PeriodPanel.h"
#include "reports/ReportModel.h"
#include "ui/reports/ReportsPage.h"
#include "Controls.h"
#include "TestSupport.h"
#include "model/Utils.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QtTest>

// Drives a real MainWindow through its widgets and reads the results back from labels, grid and
// clipboard. init() writes one account into isolated folders, opens it and triggers the action
// that leads to the reports page, so a test begins with a report already built. The account has
// one credit of 1000,00 and two debits of 100,00, one of them linked, and the expected figures
// come from these. The window keeps using the prompts object and the folders, so cleanup() takes
// them down in the reverse order of their making.
class TestReportsPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<IsolatedFolders> m_folders;
    std::unique_ptr<ScriptedUi> m_ui; // made before the window, which asks and tells through it
    std::unique_ptr<MainWindow> m_window;
    // Belongs to the window and is fetched anew in init(); it must not be used once cleanup() has
    // reset m_window.
    ReportsPage *m_page = nullptr;

private slots:
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        // The day is fixed before the window exists, because the page picks its month from it:
        // 15/03/2024 gives "Mes: Marzo 2024".
        Dates::setTodayForTesting(QDate(2024, 3, 15));
        m_ui = std::make_unique<ScriptedUi>();
        m_window = std::make_unique<MainWindow>(*m_ui);
        m_window->workspace().options.ConfirmExit = false;
        m_window->workspace().options.WelcomeScreen = false; // the page is shown, then an account closed
        QVERIFY(m_window->formShow(QString()));
        // The tree is emptied first so that the category selector holds just the two categories
        // added here, whatever the window loaded at start.
        m_window->categoryTree()->clear();
        m_window->categoryTree()->addCategory(QStringLiteral("Casa"), {QStringLiteral("Luz")});
        m_window->categoryTree()->addCategory(QStringLiteral("Salario"));
        Account d;
        d.User.Crypt = false;
        // The credit makes the income of 1.000,00 €. The two debits differ in their link: the
        // second has one, which gives the report a transfer beside a plain expense.
        for (auto [date, debit, credit, cat, link] : {std::tuple{"01/03/2024", "", "1000,00", "Salario", ""},
                                                      std::tuple{"05/03/2024", "100,00", "", "Casa", ""},
                                                      std::tuple{"10/03/2024", "100,00", "", "Casa", "otra.qzf"}}) {
            appendOperation(d, QString::fromUtf8(date))
                .debit(QString::fromUtf8(debit))
                .credit(QString::fromUtf8(credit))
                .category(QString::fromUtf8(cat))
                .linkedAccount(QString::fromUtf8(link));
        }
        // The base name matters: the page shows "Informe" as the account's name, and the copied
        // text starts with it.
        const QString file = m_folders->dataFolder() + "/Informe.qzf";
        QVERIFY(writeFileAtomically(file, buildAccountDocument(d)));
        QVERIFY(m_window->OpenAccount(file));
        m_window->show();
        m_page = m_window->reportsPage();
        // Entering by the action, with no call to build(), is what lets builtOnEntry() show that
        // the page builds its report by itself.
        m_window->Action("SpeedEtats")->trigger();
        QCOMPARE(m_window->activePage(), MainPage::Reports);
    }
    void cleanup()
    {
        // The window goes first, while the prompts it was given by reference and the folder of its
        // open file still exist.
        m_window.reset();
        m_ui.reset();
        m_folders.reset();
        Dates::setTodayForTesting(QDate());
    }

    void builtOnEntry()
    {
        QCOMPARE(child<QLabel>(m_page, "LabelEtatCompte")->text(), QStringLiteral("Informe"));
        QCOMPARE(child<QLabel>(m_page, "LabelEtatMois")->text(), QStringLiteral("Mes: Marzo 2024"));
        QCOMPARE(child<QLabel>(m_page, "LabelEtatCat")->text(), QStringLiteral("Detalle de categorías"));
        QCOMPARE(child<QLabel>(m_page, "LabelRevenu")->text(), QStringLiteral("1.000,00 €"));
        QCOMPARE(child<QTableView>(m_page, "GridEtat")->model()->rowCount(), 7);
        // Row 5 of the seven is the transfers heading; the blanks around the word are part of the
        // cell text.
        QCOMPARE(child<QTableView>(m_page, "GridEtat")->model()->data(child<QTableView>(m_page, "GridEtat")->model()->index(5, 0)).toString(), QStringLiteral(" Traspasos "));
        QVERIFY(child<QListWidget>(m_page, "ListCatEtat")->isHidden());
    }

    void subcategoryReport()
    {
        // Changing the row is enough to switch reports. Until a category is picked, the title
        // carries a prompt in place of its name.
        child<QListWidget>(m_page, "lstEtats")->setCurrentRow(1);
        QVERIFY(!child<QListWidget>(m_page, "ListCatEtat")->isHidden());
        QCOMPARE(child<QListWidget>(m_page, "ListCatEtat")->count(), 2);
        QCOMPARE(child<QLabel>(m_page, "LabelEtatCat")->text(), QStringLiteral("Detalle -SELECCIONE CATEGORÍA-"));
        child<QListWidget>(m_page, "ListCatEtat")->setCurrentRow(0);
        QCOMPARE(child<QLabel>(m_page, "LabelEtatCat")->text(), QStringLiteral("Detalle de las subcategorías de Casa"));
    }

    void refusedPeriodLeavesThePageEmpty()
    {
        ScriptedUi &ui = *m_ui;
        // click() is used because it emits the clicked signal as a user would, which setChecked()
        // does not.
        child<QCheckBox>(m_page, "CheckDate_Etat")->click();
        child<QLineEdit>(m_page, "EditD_Etat")->setText(QStringLiteral("10/03/2024"));
        child<QLineEdit>(m_page, "EditDF_Etat")->setText(QStringLiteral("01/03/2024"));
        // 10/03 is later than 01/03, so the build stops with a message and leaves no rows of the
        // former report behind.
        m_page->build();
        QCOMPARE(ui.lastText(), QStringLiteral("El periodo seleccionado es erróneo:\rla fecha de inicio es superior a la fecha de fin."));
        QCOMPARE(child<QLabel>(m_page, "LabelEtatCompte")->text(), QStringLiteral("Estado de la cuenta: "));
        QCOMPARE(child<QTableView>(m_page, "GridEtat")->model()->rowCount(), 0);
        // A month chosen: the box is unticked and the report comes back.
        emit child<PeriodPanel>(m_page, "PeriodPanelEtat")->listChosen();
        QVERIFY(!child<QCheckBox>(m_page, "CheckDate_Etat")->isChecked());
        QCOMPARE(child<QTableView>(m_page, "GridEtat")->model()->rowCount(), 7);
    }

    void copy()
    {
        ScriptedUi &ui = *m_ui;
        child<QAction>(m_page, "ReportsCopy")->trigger();
        QCOMPARE(ui.lastText(), QStringLiteral("El estado ha sido copiado en el portapapeles"));
        const QString text = QApplication::clipboard()->text();
        // A line has three columns, so the title lines, which fill just the first, end in two
        // tabs.
        QVERIFY(text.startsWith(QStringLiteral("Informe\t\t\r\nMes: Marzo 2024\t\t\r\n")));
        // The 200,00 € is the sum of both debits, 100,00 + 100,00, so the linked one counts in the
        // subtotal.
        QVERIFY(text.contains(QStringLiteral("\t\t\r\nSubtotal\t1.000,00 €\t200,00 €\r\n")));
    }

    void closingEmptiesThePage()
    {
        m_window->CloseAccount();
        QCOMPARE(child<QTableView>(m_page, "GridEtat")->model()->rowCount(), 0);
        QCOMPARE(child<QLabel>(m_page, "LabelEtatMois")->text(), QStringLiteral("Mes de: "));
    }
};

QTEST_MAIN(TestReportsPage)
#include "tst_reportspage.moc"
