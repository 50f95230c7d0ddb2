// The delimited-text wizard on a long file: the grid shows the first 10,000
// rows and says so, a change of delimiter cuts the text already read (the
// file may be gone by then), and "&Siguiente >>" reads every row.

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "storage/AtomicFile.h"
#include "ui/importing/CsvImportWizard.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/importing/StatementImportWizard.h"
#include "TestSupport.h"
#include "model/Utils.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QtTest>

// Opens the CSV import wizard from a running main window and puts 12,000 lines through it. init()
// saves an account, opens it in the window and marks the session unchanged. The test then writes
// the long file and triggers the import action. A replacement dialog runner hands the wizard to
// check() while it is alive and returns Rejected, so the account must still be empty afterwards.
// The window works through the scripted prompts and the temporary folders, so cleanup() takes it
// down before either of them.
class TestLargeStatementDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void csvWizardOnALongFile();

private:
    void check(CsvImportWizard *w);
    std::unique_ptr<IsolatedFolders> m_folders;
    std::unique_ptr<ScriptedUi> m_ui;   // the window's prompts: made before it, gone after it
    std::unique_ptr<MainWindow> m_main;
};

void TestLargeStatementDialogs::init()
{
    m_folders = std::make_unique<IsolatedFolders>();
    const QString path = m_folders->dataFolder() + QStringLiteral("/Casa.qzf");
    Account d;
    d.User.Crypt = false;
    QVERIFY(writeFileAtomically(path, buildAccountDocument(d)));
    m_ui = std::make_unique<ScriptedUi>();
    m_main = std::make_unique<MainWindow>(*m_ui);
    m_main->workspace().options.ConfirmExit = false;
    QVERIFY(m_main->formShow(path));
    m_main->show();
    m_main->session().markUnchanged();
}

void TestLargeStatementDialogs::cleanup()
{
    // The window is null when a QVERIFY in init() returned before making it.
    if (m_main)
        m_main->session().markUnchanged();
    m_main.reset();
    m_ui.reset();
    m_folders.reset();
}

void TestLargeStatementDialogs::csvWizardOnALongFile()
{
    const QString file = m_folders->root() + QStringLiteral("/extracto.csv");
    QByteArray bytes;
    // Days run 01 to 28 and start again, so each date exists. Line i reads like
    // "06/01/2025;-1,50;Tercero 5" for i = 5.
    for (int i = 0; i < 12000; ++i)
        bytes += QStringLiteral("%1/01/2025;-1,50;Tercero %2\r\n").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(i).toUtf8();
    writeAll(file, bytes);

    int runs = 0;
    // Counting the runs makes the test fail if the action opens no dialog, since check() would
    // then not run at all.
    m_main->setImportDialogRunner([&](QDialog &d) {
        ++runs;
        if (auto *w = qobject_cast<CsvImportWizard *>(&d))
            check(w);
        return int(QDialog::Rejected);
    });
    QAction *a = m_main->Action(QStringLiteral("ImportCSV"));
    m_main->updateActions();
    QVERIFY(a->isVisible() && a->isEnabled());
    a->trigger();
    QCOMPARE(runs, 1);
    QCOMPARE(m_main->session().account().Operations.count(), 0);
}

void TestLargeStatementDialogs::check(CsvImportWizard *w)
{
    const QString file = m_folders->root() + QStringLiteral("/extracto.csv");
    w->loadCSVFile(file);
    QCOMPARE(w->grid().rowCount(), 12000);
    auto *view = w->findChild<QTableView *>(QStringLiteral("GridFile"));
    QVERIFY(view);
    QCOMPARE(view->model()->rowCount(), 10000);
    QCOMPARE(view->model()->columnCount(), 3);
    // Rows count from 0, so the last row shown, 9999, holds the line written for i = 9999.
    QCOMPARE(view->model()->index(9999, 2).data().toString(), QStringLiteral("Tercero 9999"));
    QCOMPARE(view->model()->index(0, 0).data().toString(), QStringLiteral("01/01/2025"));
    QCOMPARE(w->messageLabel()->text(),
             QString::fromUtf8("El archivo tiene 12000 líneas: se muestran las 10000 primeras y se importan todas."));

    // The file gone, another delimiter still cuts what was read.
    QVERIFY(QFile::remove(file));
    auto *delimiter = w->findChild<QComboBox *>(QStringLiteral("ComboDelimiteur"));
    delimiter->setCurrentIndex(2);
    // QComboBox emits activated() for a user's choice, not for setCurrentIndex(), so the test
    // emits it.
    emit delimiter->activated(2);
    // A comma cuts "06/01/2025;-1,50;Tercero 5" only inside the amount, leaving "06/01/2025;-1"
    // and "50;Tercero 5".
    QCOMPARE(w->grid().columns, 2);
    QCOMPARE(view->model()->index(5, 1).data().toString(), QStringLiteral("50;Tercero 5"));
    delimiter->setCurrentIndex(1);
    emit delimiter->activated(1);
    QCOMPARE(w->grid().columns, 3);
    QCOMPARE(w->grid().rowCount(), 12000);

    CsvImportParameters p;
    p.columns[CsvDate] = 0;
    // Debit and credit share column 1, so the sign decides: "-1,50" becomes a debit of "1,50".
    p.columns[CsvDebit] = 1;
    p.columns[CsvCredit] = 1;
    p.columns[CsvPayee] = 2;
    w->setParameters(p);
    QVERIFY(w->buildImportList());
    QCOMPARE(w->import().Rows.size(), 12000);
    QCOMPARE(w->import().Rows.last().Payee, QStringLiteral("Tercero 11999"));
    QCOMPARE(w->import().Rows.last().Debit, QStringLiteral("1,50"));
    // SourceLine counts from 1, so the line written for i = 11999 is 12000.
    QCOMPARE(w->import().Rows.last().SourceLine, 12000);
}

QTEST_MAIN(TestLargeStatementDialogs)
#include "tst_largestatementdialogs.moc"
