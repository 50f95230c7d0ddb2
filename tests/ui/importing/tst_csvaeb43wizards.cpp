// The delimited-text wizard and the AEB 43 dialog driven through the main
// window's commands: the mapping, the ".imp" files, the comparison, the
// append, and a second import of the same statement that adds nothing.

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "session/AccountSession.h"
#include "ui/importing/Aeb43ImportDialog.h"
#include "storage/AtomicFile.h"
#include "ui/importing/CsvImportWizard.h"
#include "ui/mainwindow/MainWindow.h"
#include "register/RegisterModel.h"
#include "ui/importing/StatementImportWizard.h"
#include "TestSupport.h"
#include "model/Utils.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

namespace {

// Drives the delimited-text wizard and the AEB 43 dialog through the window's own commands and
// checks what reaches the account. Before a test, init() writes an empty account, makes the
// scripted prompts and opens the window on it; cleanup() takes them down in reverse. A test hands
// its steps to run(), which triggers the command and plays them on the dialog the window passes to
// its runner. The answers to prompts are queued in the ScriptedUi beforehand, and its last text
// and recorded progress windows are read afterwards. data() gives the path of a sample file in the
// test data folder.
QString data(const char *name) { return QStringLiteral(TALVERA_TEST_DATA "/") + QLatin1String(name); }

// Saves a picture of a dialog when TALVERA_SCREENSHOTS names a folder.
void snapshot(QWidget &w, const char *name)
{
    // An unset variable reads as an empty string, so an ordinary run writes no pictures.
    const QString dir = qEnvironmentVariable("TALVERA_SCREENSHOTS");
    if (!dir.isEmpty())
        w.grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

} // namespace

class TestCsvAeb43Wizards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() before and cleanup() after each test slot, so no test sees the
    // operations another one imported.
    void init();
    void cleanup();
    void csvWizard();
    void csvRealFile();
    void aeb43Dialog();
    void aeb43RefusesBadFile();
    void aeb43ManyWarnings();
    void progressOnLargeFiles();

private:
    std::unique_ptr<IsolatedFolders> m_folders;
    std::unique_ptr<ScriptedUi> m_ui;   // the window's prompts: made before it, gone after it
    std::unique_ptr<MainWindow> m_main;
    // Returns how many dialogs the command opened, or -1 when the command is hidden or greyed; the
    // tests compare it with 1.
    int run(const char *action, const std::function<void(QDialog &)> &steps);
};

// The account file has to be on disk before formShow() opens it, and the prompts must exist before
// the window that takes a reference to them.
void TestCsvAeb43Wizards::init()
{
    m_folders = std::make_unique<IsolatedFolders>();
    const QString path = m_folders->dataFolder() + QStringLiteral("/Casa.qzf");
    Account d;
    d.User.Crypt = false;
    QVERIFY(writeFileAtomically(path, buildAccountDocument(d)));
    m_ui = std::make_unique<ScriptedUi>();
    m_main = std::make_unique<MainWindow>(*m_ui);
    m_main->workspace().options.ConfirmExit = false;
    // Entries have the form "code=name". The AEB 43 test expects its first movement to get the
    // type "Tarjetas" from the entry for code 12.
    m_main->workspace().options.N43c = {QStringLiteral("12=Tarjetas"), QStringLiteral("02=Ingresos")};
    QVERIFY(m_main->formShow(path));
    m_main->show();
    // Starts from an unmodified session, so that a later isModified() tells of the import and not
    // of the opening.
    m_main->session().markUnchanged();
}

void TestCsvAeb43Wizards::cleanup()
{
    // m_main is still null when init() stopped at its check of the written file. Marking the
    // session unchanged keeps the imported operations from counting as unsaved work while the
    // window goes away.
    if (m_main)
        m_main->session().markUnchanged();
    // The window goes first because it holds a reference to the prompts; the folder with its
    // account file goes last.
    m_main.reset();
    m_ui.reset();
    m_folders.reset();
}

// Works by replacing the window's way of running import dialogs: no modal loop waits for a user,
// the steps act on the dialog directly and its result goes back to the window.
int TestCsvAeb43Wizards::run(const char *action, const std::function<void(QDialog &)> &steps)
{
    int runs = 0;
    // The runner captures this call's locals by reference, so it serves only while run() is on the
    // stack; the next call installs its own.
    m_main->setImportDialogRunner([&](QDialog &d) {
        ++runs;
        d.show();
        steps(d);
        // Steps that import or cancel have already closed the dialog. One still open is rejected
        // here, also when a failed check inside the steps returned early, since QVERIFY leaves
        // only the lambda.
        if (d.isVisible())
            d.reject();
        return d.result();
    });
    QAction *a = m_main->Action(QString::fromLatin1(action));
    // The state of the commands is brought up to date first, as the next test relies on it. The -1
    // cannot be mistaken for a number of dialogs.
    m_main->updateActions();
    if (!a->isVisible() || !a->isEnabled())
        return -1;
    a->trigger();
    return runs;
}

// The same steps run twice: the first run sets the mapping and saves it, the second reads it back
// from the ".imp" file. Two runs that must be refused follow, and the count of operations stays at
// three.
void TestCsvAeb43Wizards::csvWizard()
{
    ScriptedUi &ui = *m_ui;
    ui.answers = {mrNo}; // the backup question before the first import (the second finds nothing to add)
    const QString imp = m_folders->root() + QStringLiteral("/banco.imp");
    const auto steps = [&](QDialog &d) {
        auto *w = qobject_cast<CsvImportWizard *>(&d);
        QVERIFY(w);
        w->loadCSVFile(data("csv_bom_utf8.csv"));
        QCOMPARE(w->grid().columns, 4);
        QCOMPARE(w->grid().rowCount(), 4);
        CsvImportParameters p;
        // Lines are counted from 1: the grid has four, reading starts at the second, and three
        // rows are expected after Next. Columns are counted from 0.
        p.firstLine = 2;
        p.columns[CsvDate] = 0;
        p.columns[CsvDateValue] = 1;
        p.columns[CsvPayee] = 2;
        // One signed amount column serves both sides. The checks below find the first row as a
        // debit of "45,00" and the second as a credit of "1234,56".
        p.columns[CsvDebit] = 3;
        p.columns[CsvCredit] = 3;
        // The parameter file does not exist until the first run saves it, so its presence tells
        // the two runs apart.
        const bool firstRun = !QFileInfo::exists(imp);
        if (firstRun) {
            w->setParameters(p);
            QVERIFY(w->saveParameterFile(imp));
            // Another delimiter and back keeps the mapping and the first line.
            auto *delimiter = w->findChild<QComboBox *>(QStringLiteral("ComboDelimiteur"));
            // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
            // user, so the signal is sent by hand each time.
            delimiter->setCurrentIndex(2);
            emit delimiter->activated(2);
            QCOMPARE(w->grid().columns, 2);   // "1.234,56" holds the comma
            delimiter->setCurrentIndex(1);
            emit delimiter->activated(1);
            QVERIFY(w->parameters() == p);
        } else {
            QVERIFY(w->loadParameterFile(imp));
            QVERIFY(w->parameters() == p);
        }
        snapshot(*w, "csv_first_page");
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("ButtonNext")), Qt::LeftButton);
        QCOMPARE(w->import().Rows.size(), 3);
        // The second run gets another picture name, or it would overwrite the first one's.
        snapshot(*w, firstRun ? "csv_comparison" : "csv_comparison_again");
        // With new rows this leads to the final page, where the import is confirmed. In the second
        // run all rows are present, the wizard refuses to go on, and run() rejects the dialog.
        QTest::mouseClick(w->nextButton(), Qt::LeftButton);
        if (w->currentPage() == WizardPage::Final)
            QTest::mouseClick(w->importButton(), Qt::LeftButton);
    };
    QCOMPARE(run("ImportCSV", steps), 1);
    const Account &account = m_main->session().account();
    QCOMPARE(account.Operations.count(), 3);   // the two equal rows are both kept
    QCOMPARE(account.Operations.at(0)->Payee, QString::fromUtf8("Café  Centro"));
    QCOMPARE(account.Operations.at(0)->Debit, QStringLiteral("45,00"));
    QCOMPARE(account.Operations.at(0)->DateValue, QStringLiteral("16/01/2005"));
    // The thousands dot of "1.234,56" is dropped and the decimal comma kept.
    QCOMPARE(account.Operations.at(1)->Credit, QStringLiteral("1234,56"));
    QCOMPARE(account.Operations.at(1)->DateValue, QStringLiteral("20/01/2005"));
    QVERIFY(m_main->session().isModified());

    // Again, with the saved parameters: every row is present, nothing added.
    QCOMPARE(run("ImportCSV", steps), 1);
    QCOMPARE(account.Operations.count(), 3);
    QVERIFY(ui.lastText().startsWith(QStringLiteral("Todas las operaciones marcadas")));

    // No date column: the warning, and the wizard stays on its first page.
    QCOMPARE(run("ImportCSV", [&](QDialog &d) {
                 auto *w = qobject_cast<CsvImportWizard *>(&d);
                 w->loadCSVFile(data("csv_bom_utf8.csv"));
                 QVERIFY(!w->buildImportList());
             }),
             1);
    QCOMPARE(ui.lastText(), QStringLiteral("¡La primera columna es imprescindible!\n\nImportación abandonada"));

    // Dates of another format: the message names the line and the format that reads them.
    const QString usFile = m_folders->root() + QStringLiteral("/us.csv");
    // The file has no heading, so the default first line, 1, is kept. In "12/31/2005" the 31
    // cannot be a month, so reading day first fails at once, while month first fits both lines.
    writeAll(usFile, "12/31/2005;-3,00\n01/15/2006;4,00\n");
    QCOMPARE(run("ImportCSV", [&](QDialog &d) {
                 auto *w = qobject_cast<CsvImportWizard *>(&d);
                 w->loadCSVFile(usFile);
                 CsvImportParameters p;
                 p.columns[CsvDate] = 0;
                 p.columns[CsvDebit] = 1;
                 p.columns[CsvCredit] = 1;
                 w->setParameters(p);
                 QVERIFY(!w->buildImportList());
             }),
             1);
    QCOMPARE(ui.lastText(), QStringLiteral("Fecha no válida \"12/31/2005\" (línea 1)\nImportación abandonada\n\n"
                                           "Las fechas del archivo se leen con el formato \"mm/dd/aaaa\"."));
    QCOMPARE(m_main->session().account().Operations.count(), 3);
}

void TestCsvAeb43Wizards::csvRealFile()
{
    const QString dir = sharedRealDataDir();
    // QSKIP leaves the test and reports it as skipped, so a machine without the shared folder does
    // not fail.
    if (dir.isEmpty())
        QSKIP("the shared real statements are not here");
    QCOMPARE(run("ImportCSV", [&](QDialog &d) {
                 auto *w = qobject_cast<CsvImportWizard *>(&d);
                 w->loadCSVFile(dir + QStringLiteral("/csv/fabolhak_ofxstatement-de-ing_test_with_saldo_1.csv"));
                 QCOMPARE(w->grid().columns, 9);   // the title lines have fewer cells
                 CsvImportParameters p;
                 p.firstLine = 16;
                 p.columns[CsvDate] = 0;
                 p.columns[CsvDateValue] = 1;
                 p.columns[CsvPayee] = 2;
                 p.columns[CsvType] = 3;
                 p.columns[CsvNote] = 4;
                 p.columns[CsvDebit] = 7;
                 p.columns[CsvCredit] = 7;
                 w->setParameters(p);
                 snapshot(*w, "csv_real_first_page");
                 QVERIFY(w->buildImportList());
                 QCOMPARE(w->import().Rows.size(), 9);
                 // Checks two things at once: that the type comes from column 3 and that the "Ü"
                 // survives the decoding of the file.
                 QCOMPARE(w->import().Rows[4].Type, QString::fromUtf8("Überweisung"));
             }),
             1);
}

void TestCsvAeb43Wizards::aeb43Dialog()
{
    ScriptedUi &ui = *m_ui;
    // Added before the dialog opens: this long name is what puts the width of the concept column
    // to the test below.
    m_main->workspace().options.N43c << QStringLiteral("17=Intereses - comisiones - custodia - gastos e impuestos");
    const auto steps = [&](QDialog &d) {
        auto *w = qobject_cast<Aeb43ImportDialog *>(&d);
        QVERIFY(w);
        w->loadFile(data("n43_one_account_1252.n43"));
        QCOMPARE(w->accountList()->count(), 1);
        // With a single account in the file there is nothing to choose, so the list is greyed.
        QVERIFY(!w->accountList()->isEnabled());
        QCOMPARE(w->statement().account.holder, QString::fromUtf8("JUAN ESPAÑOL GARCIA"));
        // Set after the load, so the rows must hold the payee that goes with this value without
        // the file being loaded again.
        w->payeeConcept()->setValue(2);
        QCOMPARE(w->statement().rows.size(), 2);
        QCOMPARE(w->statement().rows[1].Payee, QString::fromUtf8("NÓMINA ENERO"));
        QVERIFY(w->messageLabel()->text().isEmpty());
        // The concept column holds every name of the concept table whole.
        auto *grid = w->findChild<QTableView *>(QStringLiteral("StringGrid"));
        QVERIFY(grid);
        // Without this check an empty table would let the loop pass without testing a width.
        QVERIFY(!m_main->workspace().options.N43c.isEmpty());
        for (const QString &line : m_main->workspace().options.N43c) {
            // section() from 1 takes all that follows the first "=", so "12=Tarjetas" gives
            // "Tarjetas".
            const QString name = line.section(QLatin1Char('='), 1);
            QVERIFY2(grid->columnWidth(2) > grid->fontMetrics().horizontalAdvance(name), qPrintable(name));
        }
        snapshot(*w, "n43_dialog");
        QTest::mouseClick(w->importButton(), Qt::LeftButton);
    };
    QCOMPARE(run("ImportN43", steps), 1);
    const Account &account = m_main->session().account();
    QCOMPARE(account.Operations.count(), 2);
    QCOMPARE(account.Operations.at(0)->Type, QStringLiteral("Tarjetas"));
    QCOMPARE(account.Operations.at(0)->Payee, QStringLiteral("SUPERMERCADO SOL"));
    // The notes join the reference and the remaining concept text with a slash; the text used as
    // payee is not repeated in them.
    QCOMPARE(account.Operations.at(0)->Notes, QStringLiteral("REF0001/COMPRA TARJETA 1234"));
    QCOMPARE(account.Operations.at(0)->Date, QStringLiteral("15/01/2005"));
    QVERIFY(m_main->session().isModified());

    // The same statement again: the two movements seem to be there; "No"
    // leaves them out and the dialog closes.
    ui.answers = {mrNo};
    QCOMPARE(run("ImportN43", steps), 1);
    QCOMPARE(account.Operations.count(), 2);
    QCOMPARE(ui.lastText(), QStringLiteral("2 movimientos parecen estar ya en la cuenta. ¿Importarlos también?"));

    // "Cancelar" keeps the dialog open, nothing imported.
    ui.answers = {mrCancel};
    QCOMPARE(run("ImportN43",
                 [&](QDialog &d) {
                     auto *w = qobject_cast<Aeb43ImportDialog *>(&d);
                     w->loadFile(data("n43_one_account_1252.n43"));
                     w->payeeConcept()->setValue(2);
                     QTest::mouseClick(w->importButton(), Qt::LeftButton);
                     QVERIFY(w->lastCancelled());
                     QVERIFY(w->isVisible());
                 }),
             1);
    QCOMPARE(account.Operations.count(), 2);
    // An empty queue proves that the question was really asked and took the scripted answer.
    QVERIFY(ui.answers.isEmpty());
}

void TestCsvAeb43Wizards::aeb43ManyWarnings()
{
    // 50,000 long lines before the statement: the dialog shows the first
    // warnings and a count, and stays within the screen.
    const QString path = m_folders->root() + QStringLiteral("/largo.n43");
    QByteArray text;
    // 79 + 300 makes 379 characters before the line end, well over the 80 of a record.
    const QByteArray junk = QByteArray(79, '7') + QByteArray(300, 'X') + "\r\n";
    for (int i = 0; i < 50000; ++i)
        text += junk;
    text += ReadAll(data("n43_one_account_1252.n43"));
    writeAll(path, text);
    QCOMPARE(run("ImportN43", [&](QDialog &d) {
                 auto *w = qobject_cast<Aeb43ImportDialog *>(&d);
                 w->loadFile(path);
                 // Overlong lines are skipped with a warning, not taken as fatal: the statement
                 // behind them still gives its two movements and can be imported.
                 QCOMPARE(w->statement().rows.size(), 2);
                 QVERIFY(w->importButton()->isEnabled());
                 const QStringList lines = w->messageLabel()->text().split(QLatin1Char('\n'));
                 // Eight warnings and the closing count make nine lines; 50,000 - 8 leaves the
                 // 49,992 named in the last one.
                 QCOMPARE(lines.size(), 9);
                 QCOMPARE(lines.first(), QString::fromUtf8("Línea 1: registro de más de 80 caracteres; no se ha leído."));
                 QCOMPARE(lines.last(), QString::fromUtf8("… y 49992 avisos más."));
                 QVERIFY2(d.sizeHint().height() < 800, qPrintable(QString::number(d.sizeHint().height())));
                 // The minimum hint is checked too, because a layout can force a window up to it
                 // whatever size is preferred.
                 QVERIFY2(d.minimumSizeHint().height() < 800, qPrintable(QString::number(d.minimumSizeHint().height())));
             }),
             1);
}

// The values of a progress window: bar 0 only, of one maximum, never going back, ending at it.
static bool soundSteps(const ScriptedUi::Progress &p, qint64 maximum)
{
    // A step holds the bar, the value and the maximum, in that order. The empty list is ruled out
    // before last(), which must not be called on one.
    if (!p.ended || p.steps.isEmpty() || p.steps.last()[1] != maximum)
        return false;
    // Equal neighbours are allowed: with a maximum of 100 the values 0, 50, 50, 100 pass, while 0,
    // 50, 40, 100 fail at the 40.
    for (qsizetype i = 0; i < p.steps.size(); ++i)
        if (p.steps[i][0] != 0 || p.steps[i][2] != maximum || (i > 0 && p.steps[i][1] < p.steps[i - 1][1]))
            return false;
    return true;
}

void TestCsvAeb43Wizards::progressOnLargeFiles()
{
    ScriptedUi &ui = *m_ui;
    ui.progress.clear();   // the account's opening
    // Delimited text of 70.000 lines of 18 characters: the grid cut, then the
    // movements read, each with its window; a small file shows none.
    const QString csv = m_folders->root() + QStringLiteral("/largo.csv");
    writeAll(csv, QByteArray("01/01/2020;-1,00\r\n").repeated(70000));
    QCOMPARE(run("ImportCSV", [&](QDialog &d) {
                 auto *w = qobject_cast<CsvImportWizard *>(&d);
                 w->loadCSVFile(data("csv_bom_utf8.csv"));
                 // The small file comes first to show that it opens no window, so the one counted
                 // next belongs to the large file.
                 QVERIFY(ui.progress.isEmpty());
                 w->loadCSVFile(csv);
                 QCOMPARE(ui.progress.size(), 1);
                 QCOMPARE(ui.progress[0].title, QStringLiteral("Lectura del archivo en curso ..."));
                 QCOMPARE(ui.progress[0].bars, QStringList{QString::fromUtf8("Archivo leído :")});
                 // This window counts bytes: 70,000 lines of 18, the line end included, are
                 // 1,260,000. The second one, below, counts lines.
                 QVERIFY(soundSteps(ui.progress[0], 1260000));
                 CsvImportParameters p;
                 p.columns[CsvDate] = 0;
                 p.columns[CsvDebit] = 1;
                 w->setParameters(p);
                 QVERIFY(w->buildImportList());
                 QCOMPARE(w->import().Rows.size(), 70000);
                 QCOMPARE(ui.progress.size(), 2);
                 QCOMPARE(ui.progress[1].title, QStringLiteral("Lectura de los movimientos en curso ..."));
                 QCOMPARE(ui.progress[1].bars, QStringList{QString::fromUtf8("Líneas leídas :")});
                 QVERIFY(soundSteps(ui.progress[1], 70000));
             }),
             1);

    // AEB 43: 14.000 movements after the header, 14.001 records.
    ui.progress.clear();
    const QString n43 = m_folders->root() + QStringLiteral("/largo.n43");
    writeAll(n43, "112100000101234567890501010501312000000001000009783JUAN ESPANOL GARCIA            \r\n"
                      + QByteArray("22    0001050115050116120011000000000045000000000000000000000000REF0001         \r\n")
                            .repeated(14000));
    QCOMPARE(run("ImportN43", [&](QDialog &d) {
                 auto *w = qobject_cast<Aeb43ImportDialog *>(&d);
                 w->loadFile(data("n43_one_account_1252.n43"));
                 QVERIFY(ui.progress.isEmpty());
                 w->loadFile(n43);
                 QCOMPARE(w->statement().rows.size(), 14000);
                 QCOMPARE(ui.progress.size(), 1);
                 QCOMPARE(ui.progress[0].title, QStringLiteral("Lectura de los movimientos en curso ..."));
                 QCOMPARE(ui.progress[0].bars, QStringList{QString::fromUtf8("Registros leídos :")});
                 // The maximum is the header record plus the 14,000 movements, so it is one more
                 // than the number of rows.
                 QVERIFY(soundSteps(ui.progress[0], 14001));
             }),
             1);
}

void TestCsvAeb43Wizards::aeb43RefusesBadFile()
{
    const QString bad = m_folders->root() + QStringLiteral("/malo.n43");
    QByteArray text = ReadAll(data("n43_one_account_1252.n43"));
    // Dates are written year, month, day: "050131" becomes "050132", a 32nd of January, and the
    // length of the record does not change.
    text.replace("050131050131", "050132050131");
    writeAll(bad, text);
    QCOMPARE(run("ImportN43", [&](QDialog &d) {
                 auto *w = qobject_cast<Aeb43ImportDialog *>(&d);
                 w->loadFile(bad);
                 QVERIFY(!w->importButton()->isEnabled());
                 QVERIFY2(w->messageLabel()->text().startsWith(QStringLiteral("Línea 4: fecha de operación no válida")),
                          qPrintable(w->messageLabel()->text()));
                 // A missing file loaded after the bad one must also leave a message and a greyed
                 // import button.
                 w->loadFile(m_folders->root() + QStringLiteral("/no-existe.n43"));
                 QVERIFY(!w->messageLabel()->text().isEmpty());
                 QVERIFY(!w->importButton()->isEnabled());
             }),
             1);
    QCOMPARE(m_main->session().account().Operations.count(), 0);
}

// Makes the main() that runs the slots. The ".moc" file is included below because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(TestCsvAeb43Wizards)
#include "tst_csvaeb43wizards.moc"
