// The main window run in-process: start-up with an account, the register and
// its balances, the command-line refusals, closing and what it writes.

#include "storage/AtomicFile.h"
#include "ui/widgets/DialogSound.h"
#include "storage/Settings.h"
#include "model/Account.h"
#include "register/RegisterModel.h"
#include "ui/register/RegisterPage.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/lists/PayeesPage.h"
#include "storage/ProgramPassword.h"
#include "AccountBuilder.h"
#include "TestSupport.h"
#include "storage/AccountFile.h"
#include "accounts/AccountFiles.h"

#include "model/Utils.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

#include <sys/stat.h>

namespace {
// Writes an account of a few operations into a file.
void writeAccount(const QString &path, const QList<QStringList> &ops, bool counterValue = false)
{
    // The counter-value fields are filled in whether or not the option is on. With CounterMultiply
    // at 0 the amount is divided by the rate, so 1000,00 / 166,386 gives the 6,01 that
    // registerShowsCounterValueOnClick expects.
    AccountBuilder b;
    b.details().CounterValue = counterValue;
    b.details().CounterMultiply = 0;
    b.details().CounterRate = 166.386;
    b.details().CounterCurrency = QStringLiteral("Pta");
    // Each row lists date, payee, debit, credit, mark and category, in that order. value() gives
    // an empty string past the end of a list, so a test may leave out the last columns.
    for (const QStringList &o : ops)
        b.operation(o.value(0)).payee(o.value(1)).debit(o.value(2)).credit(o.value(3)).mark(o.value(4)).category(o.value(5));
    // A failed check marks the running test as failed but returns only from this helper; the test
    // that called it runs on.
    QVERIFY(b.write(path));
}

// The "<missing>" text keeps a label that isn't found apart from one that is there but empty, a
// difference pagesFollowTheSession relies on when it compares LabelSolde with an empty string.
QString labelText(QWidget *w, const char *name)
{
    auto *l = w->findChild<QLabel *>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<missing>");
}
} // namespace

// Qt Test calls init() before and cleanup() after each of the tests, so every test starts with its
// own folders and the same fixed day. Tests get their window from newWindow() and hand it a
// ScriptedUi, which gives the prepared answers and records the boxes for later checks.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Replaced for each test, which is why two tests can both use a name such as Paginas.qzf
    // without meeting each other's file or settings.
    std::unique_ptr<IsolatedFolders> m_folders;

    // The window goes on asking through prompts until it is closed, so the tests declare their
    // ScriptedUi before the window; locals are destroyed in reverse order and the window goes
    // first.
    std::unique_ptr<MainWindow> newWindow(UserPrompts &prompts)
    {
        auto w = std::make_unique<MainWindow>(prompts);
        // With this option on, each close() would bring up a question. exitQuestion turns it on
        // again to test just that.
        w->workspace().options.ConfirmExit = false;
        w->workspace().passwordHashCost = kFastPasswordHash;
        return w;
    }

private Q_SLOTS:
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        // Balances and the date written on closing depend on the current day. Fixing it at
        // 15/06/2024 makes an operation of 10/06 past and one of 20/06 future, whenever the tests
        // run.
        Dates::setTodayForTesting(QDate(2024, 6, 15));
    }
    void cleanup()
    {
        // A test's local windows are already destroyed when cleanup() runs, so what they write at
        // their end still finds these folders.
        m_folders.reset();
        Dates::setTodayForTesting(QDate());
    }

    void startsWithAccountFromCommandLine();
    void registerShowsCounterValueOnClick();
    void commandLineRefusals();
    void quickSearch();
    void sortFromHeading();
    void textsFitTheirRoom();
    void closingWritesAccountSettingsAndSharedFile();
    void exitQuestion();
    void closingAfterFailedWriteAsks();
    void refusedProgramPasswordKeepsSharedFile();
    void settingsClamps();
    void everyPageReachable();
    void payeeOperationsFilterTheRegister();
    void pagesFollowTheSession();
    void dialogSoundGoesWithItsWindow();
    void startupSoundIgnoresTheSoundsOption();
};

// The final balance is 1000,00 - 200,50 - 50,00 = 749,50. The operation of 20/06 is both unmarked
// and later than the fixed day, so it stays out of the three other balances, which all give
// 1000,00 - 200,50 = 799,50.
void TestMainWindow::startsWithAccountFromCommandLine()
{
    ScriptedUi ui;
    const QString file = m_folders->dataFolder() + "/Casa.qzf";
    writeAccount(file, {{"01/06/2024", "Empresa", "", "1000,00", "R", "Salario"},
                        {"10/06/2024", "Mercadona", "200,50", "", "P", "Alimentación"},
                        {"20/06/2024", "Iberdrola", "50,00", "", "", "Vivienda"}});
    auto w = newWindow(ui);
    QVERIFY(w->formShow(file));
    QCOMPARE(w->windowTitle(), QStringLiteral("Casa - VLK Talvera 2010"));
    QCOMPARE(w->activePage(), MainPage::Register);
    QCOMPARE(w->registerModel()->rowCount(), 3);
    QCOMPARE(labelText(w.get(), "LabelSolde"), QStringLiteral("749,50 €"));
    QCOMPARE(labelText(w.get(), "LabelSoldePointe"), QStringLiteral("799,50 €"));
    QCOMPARE(labelText(w.get(), "LabelSoldeJour"), QStringLiteral("799,50 €"));
    QCOMPARE(labelText(w.get(), "LabelSoldeValeur"), QStringLiteral("799,50 €"));
    QCOMPARE(labelText(w.get(), "StatusPanel0"), QStringLiteral("Reg : 3"));
    // The last row is current; its running balance is the final balance.
    QCOMPARE(w->currentRegisterRow(), 2);
    QCOMPARE(w->registerModel()->index(2, RegisterModel::ColBalance).data().toString(), QStringLiteral("749,50 €"));
    // The panel counts rows from 1 while currentRegisterRow() counts from 0, so row 2 is shown as
    // 3.
    QCOMPARE(labelText(w.get(), "StatusPanel1"), QStringLiteral("Li : 3"));
    QVERIFY(ui.boxes.isEmpty());
}

void TestMainWindow::registerShowsCounterValueOnClick()
{
    ScriptedUi ui;
    const QString file = m_folders->dataFolder() + "/Pesetas.qzf";
    writeAccount(file, {{"01/02/2024", "Tienda", "1000,00", ""}}, true);
    auto w = newWindow(ui);
    QVERIFY(w->formShow(file));
    // The click handler gets no row of its own, so the row is selected first; currentOperation()
    // below then refers to it.
    w->selectRegisterRow(0);
    w->registerRowClicked();
    // The amount is a debit, but its counter value is shown without a sign: 1000,00 / 166,386 =
    // 6,0101, rounded to 6,01.
    QCOMPARE(rowCounterValueText(*w->currentOperation(), w->session().account().User),
             QStringLiteral("Fecha 01/02/2024 : contra valor 6,01 Pta"));
}

// In each refused case formShow() still returns true: the program starts, only without an account,
// which shows as an empty session file name.
void TestMainWindow::commandLineRefusals()
{
    // Same name as an account of the data folder, from another folder.
    const QString inData = m_folders->dataFolder() + "/Casa.qzf";
    writeAccount(inData, {{"01/06/2024", "A", "1,00", ""}});
    QTemporaryDir elsewhere;
    // The name differs from Casa.qzf in the case of its letters and extension, so the refusal also
    // proves that names are compared without regard to case.
    const QString other = elsewhere.filePath("casa.QZF");
    writeAccount(other, {{"01/06/2024", "B", "2,00", ""}});
    {
        ScriptedUi ui;
        auto w = newWindow(ui);
        QVERIFY(w->formShow(other));
        QCOMPARE(ui.lastText(),
                 QStringLiteral("No puede abrir una cuenta con el mismo nombre que una existente en su carpeta de cuentas."));
        QVERIFY(w->session().fileName().isEmpty());
        // With no account open the title is the program's name alone, without the "Casa - " part
        // in front.
        QCOMPARE(w->windowTitle(), QStringLiteral("VLK Talvera 2010"));
    }
    {
        ScriptedUi ui; // another extension: ignored without a word
        const QString txt = elsewhere.filePath("notes.txt");
        writeAll(txt, "hola");
        auto w = newWindow(ui);
        QVERIFY(w->formShow(txt));
        QVERIFY(ui.boxes.isEmpty());
        QVERIFY(w->session().fileName().isEmpty());
    }
    {
        ScriptedUi ui; // a missing account file is said
        auto w = newWindow(ui);
        QVERIFY(w->formShow(elsewhere.filePath("nada.qzf")));
        QCOMPARE(ui.lastText(), QStringLiteral("El archivo no existe"));
        QVERIFY(w->session().fileName().isEmpty());
    }
    {
        ScriptedUi ui; // a folder or a pipe is said to be what it is
        const QString folder = elsewhere.filePath("Carpeta.qzf");
        QVERIFY(QDir().mkpath(folder));
        const QString pipe = elsewhere.filePath("Tubo.qzf");
        // Opening a pipe for reading blocks until something opens it for writing. Nothing does
        // here, so the start has to look at the kind of file before opening it, or this test would
        // hang.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        for (const auto &[path, text] : {std::pair{folder, QStringLiteral("Es una carpeta, no un archivo")},
                                         std::pair{pipe, QStringLiteral("No es un archivo normal (una tubería o un dispositivo)")}}) {
            auto w = newWindow(ui);
            QVERIFY(w->formShow(path));
            QCOMPARE(ui.lastText(), text);
            // The box keeps the sentence and the path apart: the text says what is wrong, the
            // detail says with which file.
            QCOMPARE(ui.boxes.last().detail, path);
            QVERIFY(w->session().fileName().isEmpty());
        }
    }
    {
        ScriptedUi ui; // upper-case extension in another folder, no namesake: opens
        const QString upper = elsewhere.filePath("Viaje.QZF");
        writeAccount(upper, {{"01/06/2024", "C", "3,00", ""}});
        auto w = newWindow(ui);
        QVERIFY(w->formShow(upper));
        QVERIFY(!w->session().fileName().isEmpty());
        QCOMPARE(w->registerModel()->rowCount(), 1);
    }
}

// The search keeps its own position, quickSearchRow(), apart from the selected row. By date the
// rows are Luz 0, Agua 1 and Gas 2, and each Return looks on from behind the last match.
void TestMainWindow::quickSearch()
{
    ScriptedUi ui;
    const QString file = m_folders->dataFolder() + "/Busca.qzf";
    writeAccount(file, {{"01/06/2024", "Luz", "12,50", ""}, {"02/06/2024", "Agua", "30,00", ""},
                        {"03/06/2024", "Gas", "12,50", ""}});
    auto w = newWindow(ui);
    QVERIFY(w->formShow(file));
    auto *edit = w->findChild<QLineEdit *>("EditAtteindre");
    QVERIFY(edit);
    // Typed with a point, the amount must still find the debits entered as 12,50.
    edit->setText("12.50");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(w->currentRegisterRow(), 0);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(w->currentRegisterRow(), 2); // the match on the last row: the next search starts over
    // A value of 1 means that the next search begins at the first row, as the Return that follows
    // shows by landing on row 0.
    QCOMPARE(w->registerPage()->quickSearchRow(), 1);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(w->currentRegisterRow(), 0);
    // The payee is stored as Agua, so this also checks that case doesn't matter.
    edit->setText("agua");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(w->currentRegisterRow(), 1);
    QTest::keyClick(edit, Qt::Key_Return);
    // Agua is still there on row 1, but the search goes only from the last match to the end and
    // doesn't wrap round within one Return. After finding nothing it is set back to the first row.
    QCOMPARE(ui.lastText(), QStringLiteral("Ninguna relación encontrada."));
    QCOMPARE(w->registerPage()->quickSearchRow(), 1);
}

// Millions with a three-letter currency fit the balance column and the
// balance panel, beside the panel's longest caption.
void TestMainWindow::textsFitTheirRoom()
{
    ScriptedUi ui;
    const QString file = m_folders->dataFolder() + "/Pesos.qzf";
    {
        // The account is put together by hand here because writeAccount() has no parameter for the
        // currency.
        Account d;
        d.User.Crypt = false;
        d.User.CurrencyString = QStringLiteral("MXN");
        auto op = std::make_unique<Operation>();
        op->Date = QStringLiteral("01/06/2024");
        op->DateValue = op->Date;
        op->Payee = QStringLiteral("Herencia");
        op->Credit = QStringLiteral("9999999,99");
        d.appendOperation(std::move(op));
        // The document is built and written straight from the account in memory; the window then
        // reads it like any other file.
        QVERIFY(writeFileAtomically(file, buildAccountDocument(d)));
    }
    auto w = newWindow(ui);
    QVERIFY(w->formShow(file));
    w->resize(1100, 720);
    w->show();
    // Column and label widths are settled only once the window has been laid out and shown, so
    // measuring before this point would compare meaningless sizes.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto *view = w->registerView();
    const QString cell = w->registerModel()->index(0, RegisterModel::ColBalance).data().toString();
    QCOMPARE(cell, QStringLiteral("9.999.999,99 MXN"));
    // The width is measured with a minus sign in front, so that a debt of the same size fits too.
    // The strict comparison asks for some room beyond the bare text.
    QVERIFY(view->horizontalHeader()->sectionSize(RegisterModel::ColBalance)
            > view->fontMetrics().horizontalAdvance(QStringLiteral("-") + cell));
    // The macro keeps running the event loop until the label matches or its time is up, so the
    // panel may be filled a little after the window appears.
    QTRY_COMPARE(labelText(w.get(), "LabelSoldeJour"), cell);
    for (QLabel *l : w->findChild<QWidget *>(QStringLiteral("PanelCompte"))->findChildren<QLabel *>()) {
        // The size hint is the room the label asks for its text; anything narrower would cut it
        // off. Hidden and empty labels have nothing to cut.
        if (l->isVisible() && !l->text().isEmpty())
            QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text()));
    }
    // The budget and schedule grids: every heading fits its column ("Fecha inicio").
    for (const char *name : {"GrilleBudgetRevenus", "GrilleBudgetDepenses"}) {
        auto *grid = w->findChild<QTableView *>(QString::fromLatin1(name));
        QVERIFY(grid);
        QHeaderView *h = grid->horizontalHeader();
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            const QString heading = grid->model()->headerData(c, Qt::Horizontal).toString();
            // The header's own font is used, since it can differ from that of the cells.
            QVERIFY2(h->sectionSize(c) > h->fontMetrics().horizontalAdvance(heading), qPrintable(heading));
        }
    }
}

void TestMainWindow::sortFromHeading()
{
    ScriptedUi ui;
    const QString file = m_folders->dataFolder() + "/Orden.qzf";
    writeAccount(file, {{"01/06/2024", "Zeta", "1,00", ""}, {"02/06/2024", "Alfa", "2,00", ""}});
    auto w = newWindow(ui);
    QVERIFY(w->formShow(file));
    auto *view = w->registerView();
    // Emitting the header's signal directly is enough to test the sorting itself and needs no
    // visible window.
    view->horizontalHeader()->sectionClicked(RegisterModel::ColDate);
    // Order 12 is by date, newest first: Alfa of 02/06 comes before Zeta of 01/06. The balance
    // still adds up from the oldest operation, so row 0 shows -1,00 - 2,00 = -3,00.
    QCOMPARE(w->session().sortOrder(), 12);
    QCOMPARE(w->registerModel()->operationAt(0)->Payee, QStringLiteral("Alfa"));
    QCOMPARE(w->currentRegisterRow(), 0);
    // Newest first: the first row carries the final balance.
    QCOMPARE(w->registerModel()->index(0, RegisterModel::ColBalance).data().toString(), QStringLiteral("-3,00 €"));
    view->horizontalHeader()->sectionClicked(RegisterModel::ColPayee);
    QCOMPARE(w->session().sortOrder(), 2);
    QCOMPARE(w->registerModel()->operationAt(0)->Payee, QStringLiteral("Alfa"));
    QCOMPARE(view->horizontalHeader()->sortIndicatorSection(), int(RegisterModel::ColPayee));
    // A heading that does not sort keeps neither the order nor the arrow (a real click).
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QHeaderView *h = view->horizontalHeader();
    // QHeaderView moves its arrow by itself on a mouse click, before the program hears of it. An
    // emitted signal would skip that step, so only a real click shows that the arrow is put back
    // on the payee column.
    for (const int column : {int(RegisterModel::ColDebit), int(RegisterModel::ColCredit), int(RegisterModel::ColP),
                             int(RegisterModel::ColBalance)}) {
        // The point is in viewport coordinates and in the middle of the section, because a press
        // near an edge would start a column resize instead of a click.
        const QPoint centre(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QCOMPARE(w->session().sortOrder(), 2);
        QCOMPARE(h->sortIndicatorSection(), int(RegisterModel::ColPayee));
    }
    w.reset(); // the order is kept as a setting
    Settings cfg(ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
    cfg.Loaded();
    QCOMPARE(cfg.readValueDef(QStringLiteral("TriGrid"), 0).toInt(), 2);
}

void TestMainWindow::closingWritesAccountSettingsAndSharedFile()
{
    ScriptedUi ui;
    const QString file = m_folders->dataFolder() + "/Cierre.qzf";
    writeAccount(file, {{"01/06/2024", "A", "1,00", ""}});
    // Kept for comparison, so the check after closing proves that the account was really written
    // again and not just left in place.
    const QByteArray before = ReadAll(file);
    const QString shared = m_folders->dataFolder() + "/Talvera.xmf";
    // The shared file must not exist beforehand; otherwise finding it at the end would prove
    // nothing about this window.
    QVERIFY(!QFileInfo::exists(shared));
    auto w = newWindow(ui);
    QVERIFY(w->formShow(file));
    w->session().edit(RecordChanges()).commit(); // as after an edit
    QVERIFY(w->close());
    QVERIFY(w->session().fileName().isEmpty());
    QVERIFY(ReadAll(file) != before);
    // The date is the day fixed in init(), not the operation's 01/06/2024.
    QVERIFY(ReadAll(file).contains("<PRECEDENT>15/06/2024</PRECEDENT>"));
    // The shared file and the settings are looked at only after the window has been destroyed, a
    // later step than close(), which deals with the account.
    w.reset();
    QVERIFY(QFileInfo::exists(shared));
    QVERIFY(ReadAll(shared).contains("<PARTAGE_VLK_KX_V4>"));
    QVERIFY(ReadAll(m_folders->userIni()).contains("VueGrille-bol"));
    // The ini files store a key with its type behind the name: the setting that sortFromHeading
    // reads as TriGrid stands here as TriGrid-int. The two settings checked also live in different
    // files, one for the user and one for the machine.
    QVERIFY(ReadAll(m_folders->machineIni()).contains("TriGrid-int"));
}

void TestMainWindow::exitQuestion()
{
    ScriptedUi ui;
    const QString file = m_folders->dataFolder() + "/Salir.qzf";
    writeAccount(file, {{"01/06/2024", "A", "1,00", ""}});
    auto w = newWindow(ui);
    // newWindow() has turned the question off; it must be on again before close() is called.
    w->workspace().options.ConfirmExit = true;
    QVERIFY(w->formShow(file));
    ui.answers = {mrNo};
    // A No makes close() return false, and the account stays open, so the same window can be
    // closed again with a Yes.
    QVERIFY(!w->close());
    QCOMPARE(ui.boxes.last().caption, QStringLiteral("Confirmar"));
    QCOMPARE(ui.lastText(), QStringLiteral("¿Está seguro de que desea salir de VLK Talvera?"));
    QVERIFY(!w->session().fileName().isEmpty()); // still open
    ui.answers = {mrYes};
    QVERIFY(w->close());
    QVERIFY(w->session().fileName().isEmpty());
}

void TestMainWindow::closingAfterFailedWriteAsks()
{
    const QString kUnsavedBloqueada = QStringLiteral("La cuenta <Bloqueada> no se ha podido guardar:\n\n"
                                                     "si continúa, sus últimos cambios se perderán.\n\n"
                                                     "¿Continuar de todos modos?");
    // The account can't be written (read-only file): closing says why and asks;
    // No keeps the program open with the account and its changes in memory.
    ScriptedUi ui;
    const QString file = m_folders->dataFolder() + "/Bloqueada.qzf";
    writeAccount(file, {{"01/06/2024", "A", "1,00", ""}});
    const QByteArray before = ReadAll(file);
    auto w = newWindow(ui);
    QVERIFY(w->formShow(file));
    auto op = std::make_unique<Operation>();
    op->Date = QStringLiteral("02/06/2024");
    op->DateValue = op->Date;
    op->Payee = QStringLiteral("Cambio de la sesión");
    op->Debit = QStringLiteral("2,00");
    // The account takes over the operation, so op is empty from here on. The commit that follows
    // tells the session about the change.
    w->session().account().appendOperation(std::move(op));
    w->session().edit(RecordChanges()).commit();
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    // Emptied so that the count below covers only the boxes that this close() brings up.
    ui.boxes.clear();
    ui.answers = {mrNo};
    QVERIFY(!w->close());
    // First the failed save is reported with its reason, then the question follows. The order
    // matters, as the answer makes sense only once the reason is known.
    QCOMPARE(ui.boxes.size(), 2);
    QVERIFY(ui.boxes[0].text.startsWith(QStringLiteral("Imposible guardar la cuenta:")));
    QCOMPARE(ui.boxes[1].text, kUnsavedBloqueada);
    QCOMPARE(w->session().fileName(), file); // still open, with the change
    // One operation comes from the file and one was added in memory; a failed save must lose
    // neither.
    QCOMPARE(w->session().account().Operations.count(), 2);
    // The failed save must leave the old file byte for byte, not half written.
    QCOMPARE(ReadAll(file), before);
    // Once the file can be written, closing writes it without asking.
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ui.boxes.clear();
    QVERIFY(w->close());
    QVERIFY(ui.boxes.isEmpty());
    // The text searched for stops before the accented letter, whose bytes depend on the encoding
    // of the file.
    QVERIFY(ReadAll(file).contains("Cambio de la sesi"));
    // A hand-over from a second start asks the same before leaving the account.
    {
        const QString other = m_folders->dataFolder() + "/Otra.qzf";
        writeAccount(other, {{"03/06/2024", "B", "3,00", ""}});
        auto w3 = newWindow(ui);
        // The file is still writable when this window opens it and becomes read-only only
        // afterwards. No edit is made here, yet leaving the account still tries to save it and
        // meets the same refusal.
        QVERIFY(w3->formShow(file));
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadUser));
        ui.boxes.clear();
        ui.answers = {mrNo};
        w3->handleCopyData(other);
        QCOMPARE(ui.boxes.size(), 2);
        QCOMPARE(ui.boxes[1].text, kUnsavedBloqueada);
        QCOMPARE(w3->session().fileName(), file);
        // With Yes the hand-over goes on: Casa-like refusals do not apply to a file of the data
        // folder itself, and Otra.qzf takes the place of the account that could not be saved.
        ui.answers = {mrYes};
        w3->handleCopyData(other);
        QCOMPARE(QFileInfo(w3->session().fileName()).fileName(), QStringLiteral("Otra.qzf"));
        QVERIFY(w3->close());
    }
    // Yes quits without the changes.
    auto w2 = newWindow(ui);
    QVERIFY(w2->formShow(file));
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    ui.answers = {mrYes};
    // Yes lets the window close although the save fails, and the session is emptied just as after
    // a normal close.
    QVERIFY(w2->close());
    QVERIFY(w2->session().fileName().isEmpty());
}

void TestMainWindow::refusedProgramPasswordKeepsSharedFile()
{
    const QString shared = m_folders->dataFolder() + "/Talvera.xmf";
    // The file holds one payee, Ana, so that a shared file written again from empty lists would
    // differ from these bytes.
    const QByteArray sharedBytes = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<PARTAGE_VLK_KX_V4><TIERSDATA>"
                                   "<RECORDTIERS><NAMETIERS>Ana</NAMETIERS></RECORDTIERS></TIERSDATA></PARTAGE_VLK_KX_V4>\n";
    writeAll(shared, sharedBytes);
    {
        // The block ends this Settings object before the window is made, so the window starts from
        // what was stored here. settingsClamps and startupSoundIgnoresTheSoundsOption prepare
        // their settings in the same way.
        HeadlessPrompts prompts;
        Settings cfg(prompts, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        cfg.Loaded();
        setProgramPassword(cfg, QStringLiteral("Clave1"), kFastPasswordHash);
    }
    ScriptedUi ui; // cancels the password prompt
    auto w = newWindow(ui);
    // The only start in these tests that must return false: without the program password there is
    // no window to go on with, unlike a refused account file.
    QVERIFY(!w->formShow(QString()));
    // Cancelling ends the matter after one prompt; it is not treated as a wrong password to be
    // asked for again.
    QCOMPARE(ui.attempts.size(), 1);
    w.reset();
    QCOMPARE(ReadAll(shared), sharedBytes);
    QVERIFY(QFileInfo::exists(m_folders->userIni())); // the settings are still written
}

void TestMainWindow::settingsClamps()
{
    {
        HeadlessPrompts prompts;
        Settings cfg(prompts, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        cfg.Loaded();
        // Each value lies outside what the program accepts, and reading replaces it: 120 becomes
        // 46, 20 becomes 16 and 101 becomes 5. A save folder that doesn't exist becomes empty.
        cfg.writeValue(QStringLiteral("HLine"), 120);
        cfg.writeValue(QStringLiteral("IdPrec"), 20);
        cfg.writeValue(QStringLiteral("GraphiquesGroupDataPercent"), 101);
        cfg.writeValue(QStringLiteral("SavePath"), QStringLiteral("/no/such/folder"));
        cfg.writeLocalValue(QStringLiteral("DataPath"), QStringLiteral("/no/such/data"));
    }
    ScriptedUi ui;
    auto w = newWindow(ui);
    // formShow() isn't called in this test, so the options must already be read and corrected when
    // the window is constructed.
    QCOMPARE(w->workspace().options.HLine, 46);
    QCOMPARE(w->workspace().options.IdPrec, 16);
    QCOMPARE(w->workspace().options.ChartsGroupDataPercent, 5);
    QVERIFY(w->workspace().options.SavePath.isEmpty());
    // Canonical paths have links resolved, so two spellings of one folder compare as equal. The
    // unusable DataPath has given way to the normal data folder, where the two subfolders below
    // must exist as well.
    QCOMPARE(QDir(w->workspace().dataFolder).canonicalPath(), QDir(m_folders->dataFolder()).canonicalPath());
    QVERIFY(QFileInfo(w->workspace().dataFolder + "/Adjuntos").isDir());
    QVERIFY(QFileInfo(w->workspace().dataFolder + "/Notas").isDir());
}

void TestMainWindow::everyPageReachable()
{
    ScriptedUi ui;
    auto w = newWindow(ui);
    QVERIFY(w->formShow(QString()));
    w->resize(1200, 760);
    // Without an account, the account pages can't be chosen and the account commands are off.
    for (const char *name : {"SpeedCompte", "SpeedGraphiques", "SpeedEtats", "SpeedEcheancier", "SpeedBudget"})
        QVERIFY2(!w->Action(name)->isEnabled(), name);
    for (const char *name : {"SpeedTiers", "SpeedCategories", "SpeedTypes", "SpeedNotes"})
        QVERIFY2(w->Action(name)->isEnabled(), name);
    // The test brings the commands up to date by hand before reading their state, and does so
    // again after opening the account.
    w->updateActions();
    for (const char *name : {"FileSave", "FileClose", "AccountParameters", "ImportQIF", "ExportCSV"})
        QVERIFY2(!w->Action(name)->isEnabled(), name);

    const QString file = m_folders->dataFolder() + "/Paginas.qzf";
    writeAccount(file, {{"01/06/2024", "Empresa", "", "1000,00", "R", "Salario"}});
    QVERIFY(w->OpenAccount(file));
    // Pictures of the pages are saved only when this variable names a folder; in a normal run it
    // is empty and nothing is written.
    const QString shots = qEnvironmentVariable("TALVERA_SHOTS_DIR");
    const struct { const char *button; MainPage page; } pages[] = {
        {"SpeedCompte", MainPage::Register}, {"SpeedGraphiques", MainPage::Charts}, {"SpeedEtats", MainPage::Reports},
        {"SpeedEcheancier", MainPage::Schedules}, {"SpeedBudget", MainPage::Budget}, {"SpeedTiers", MainPage::Payees},
        {"SpeedCategories", MainPage::CategoryList}, {"SpeedTypes", MainPage::PaymentTypes}, {"SpeedSimulation", MainPage::Simulation},
        {"SpeedNotes", MainPage::Notes}, {"SpeedFormacion", MainPage::Training}};
    for (const auto &p : pages) {
        QAction *a = w->Action(p.button);
        if (!a->isVisible())
            continue; // a page whose content is not there yet
        QVERIFY2(a->isEnabled(), p.button);
        a->trigger();
        QCOMPARE(w->activePage(), p.page);
        QVERIFY(a->isChecked());
        // The same page from the "&Ver" menu.
        w->setActivePage(MainPage::Notes);
        // The menu must hold the very same action as the button, compared by pointer, so that
        // state and effect can't drift apart. Going to the notes first means that the second
        // trigger has to change the page; for SpeedNotes itself the page is already up and must
        // stay.
        bool inMenu = false;
        for (QAction *m : w->Menu("VoirMenu")->actions())
            if (m == a)
                inMenu = true;
        QVERIFY2(inMenu, p.button);
        a->trigger();
        QCOMPARE(w->activePage(), p.page);
        if (!shots.isEmpty())
            w->grab().save(shots + "/page-" + QString::fromLatin1(p.button) + ".png");
    }
    w->updateActions();
    for (const char *name : {"FileSave", "FileClose", "AccountParameters", "ImportQIF"})
        if (w->Action(name)->isVisible())
            QVERIFY2(w->Action(name)->isEnabled(), name);
}

// "Ver las operaciones" on the payees page shows the register filtered on that payee.
void TestMainWindow::payeeOperationsFilterTheRegister()
{
    ScriptedUi ui;
    const QString file = m_folders->dataFolder() + "/Filtro.qzf";
    writeAccount(file, {{"01/06/2024", "Luz", "10,00", ""}, {"02/06/2024", "Agua", "20,00", ""},
                        {"03/06/2024", "Luz", "30,00", ""}});
    auto w = newWindow(ui);
    QVERIFY(w->formShow(file));
    // The payee list is separate from the names in the operations, so Luz has to be in it before
    // the page can select it. This also ensures that indexOfPayee() below finds an entry.
    w->session().account().addPayeeIfMissing(QStringLiteral("Luz"));
    w->session().edit(RecordChange::Lists).commit();
    w->setActivePage(MainPage::Payees);
    w->payeesPage()->selectPayee(w->session().account().Payees.at(indexOfPayee(w->session().account().Payees, QStringLiteral("Luz"))));
    w->payeesPage()->showPayeeOperations();
    QCOMPARE(w->activePage(), MainPage::Register);
    // Two of the three operations are Luz; Agua is filtered out.
    QCOMPARE(w->registerModel()->rowCount(), 2);
    QCOMPARE(labelText(w.get(), "LabelFiltre"), QStringLiteral("Filtro activado"));
    w->Action("NoFilter1")->trigger();
    QCOMPARE(w->registerModel()->rowCount(), 3);
    QCOMPARE(labelText(w.get(), "LabelFiltre"), QStringLiteral("Filtro desactivado"));
}

// Each page keeps its grid in step with the session: whoever changes the
// schedules, the budget lines or the notes says so, and closing empties them.
void TestMainWindow::pagesFollowTheSession()
{
    ScriptedUi ui;
    const QString file = m_folders->dataFolder() + "/Paginas.qzf";
    writeAccount(file, {{"01/06/2024", "Luz", "10,00", ""}});
    auto w = newWindow(ui);
    QVERIFY(w->formShow(file));
    // A grid that isn't found gives -1, which matches none of the expected counts.
    const auto rows = [&w](const char *grid) {
        const auto *view = w->findChild<QTableView *>(QString::fromLatin1(grid));
        return view ? view->model()->rowCount() : -1;
    };
    QCOMPARE(rows("GrilleEcheancier"), 0);
    Account &a = w->session().account();
    auto *schedule = a.Schedules.append(new Schedule);
    schedule->StartDate = QStringLiteral("01/07/2024");
    schedule->Payee = QStringLiteral("Alquiler");
    // Still 0 although the account already holds the schedule: the grid changes on commit(), not
    // when the list does. Code that changes a list and skips the commit leaves the page out of
    // date.
    QCOMPARE(rows("GrilleEcheancier"), 0);
    w->session().edit(RecordChange::Schedules).commit();
    QCOMPARE(rows("GrilleEcheancier"), 1);

    auto *line = a.Budgets.append(new BudgetLine);
    // Type 1 puts the line in the income grid; the expense grid must stay empty.
    line->OperationType = 1;
    line->Category = QStringLiteral("Salario");
    w->session().edit(RecordChange::Budget).commit();
    QCOMPARE(rows("GrilleBudgetRevenus"), 1);
    QCOMPARE(rows("GrilleBudgetDepenses"), 0);

    // The count is taken first and compared as a difference, so the test doesn't depend on the
    // notes page starting out empty.
    const int notes = rows("GrilleNote");
    a.Notes.append(new Note{QStringLiteral("Seguro"), QString(), QString(), QString()});
    w->session().edit(RecordChange::Notes).commit();
    QCOMPARE(rows("GrilleNote"), notes + 1);

    // Closing the account empties the register, schedules and budget grids.
    QVERIFY(w->fileCloseClick());
    QCOMPARE(w->registerModel()->rowCount(), 0);
    QCOMPARE(rows("GrilleEcheancier"), 0);
    QCOMPARE(rows("GrilleBudgetRevenus"), 0);
    // An empty text here means that the label was found and cleared, since labelText() gives
    // "<missing>" otherwise.
    QCOMPARE(labelText(w.get(), "LabelSolde"), QString());
}

// A dialog's opening sound is played by its own main window, and only by it.
void TestMainWindow::dialogSoundGoesWithItsWindow()
{
    ScriptedUi ui;
    auto first = newWindow(ui);
    auto second = newWindow(ui);
    int firstSounds = 0, secondSounds = 0;
    connect(first.get(), &MainWindow::dialogSoundPlayed, this, [&] { ++firstSounds; });
    connect(second.get(), &MainWindow::dialogSoundPlayed, this, [&] { ++secondSounds; });
    {
        // The dialog lives on the stack but has the window as parent. The block destroys it before
        // second.reset(); if it were still alive then, the window would try to delete an object
        // that was never allocated with new.
        QDialog child(second.get());
        playDialogSound(&child);
    }
    QCOMPARE(firstSounds, 0);
    QCOMPARE(secondSounds, 1);
    second.reset();
    QDialog orphan; // no parent and no active window: nothing plays, nothing breaks
    playDialogSound(&orphan);
    QCOMPARE(firstSounds, 0);
}

namespace {
// A short silent sound file: a RIFF/WAVE header for 8 kHz mono 16-bit PCM and 80 samples.
QByteArray silentWave()
{
    // 160 zero bytes are 80 samples of 2 bytes, or 10 milliseconds at 8000 samples a second.
    QByteArray samples(160, '\0');
    QByteArray b;
    // RIFF numbers are stored with the lowest byte first: 8000, or 0x1F40, is written as 40 1F 00
    // 00.
    const auto u32 = [&b](quint32 v) { for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF)); };
    const auto u16 = [&b](quint16 v) { b.append(char(v & 0xFF)); b.append(char(v >> 8)); };
    b.append("RIFF");
    // This size counts what follows the field itself: 36 more header bytes and 160 of samples, 196
    // in all, in a file of 204 bytes.
    u32(36 + quint32(samples.size()));
    b.append("WAVEfmt ");
    // Length of the format block that follows, up to the "data" mark: 2 + 2 + 4 + 4 + 2 + 2 = 16
    // bytes.
    u32(16);
    u16(1);     // PCM
    u16(1);     // mono
    u32(8000);  // samples a second
    u32(16000); // bytes a second
    u16(2);     // bytes a frame
    u16(16);    // bits a sample
    b.append("data");
    u32(quint32(samples.size()));
    return b + samples;
}
} // namespace

// The start-up sound plays also with the program's sounds switched off
// ("Ok_Wave"), which keep the other sounds silent; a missing file plays nothing.
void TestMainWindow::startupSoundIgnoresTheSoundsOption()
{
    ScriptedUi ui;
    const QString wave = m_folders->root() + "/inicio.wav";
    writeAll(wave, silentWave());
    {
        Settings cfg(ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        cfg.Loaded();
        QVERIFY(cfg.writeValue(QStringLiteral("WavFile"), wave));
        QVERIFY(cfg.writeValue(QStringLiteral("Ok_Wave"), false));
    }
    auto w = newWindow(ui);
    QVERIFY(!w->workspace().options.Ok_Wave);
    w->SoundDevicePresent = true; // as on a machine with a sound device
    // The start-up sound waits for the event loop. The device flag and the spy must therefore be
    // in place before processEvents(), or the one signal would be lost.
    QSignalSpy played(w.get(), &MainWindow::soundPlayed);
    QCoreApplication::processEvents();
    QCOMPARE(played.count(), 1);
    QCOMPARE(played.at(0).at(0).toString(), wave);

    // The program's own sounds stay off.
    w->playSoundFile(wave);
    // Still 1: the same file and the same device, but playSoundFile() obeys the option. Once it is
    // on, the count goes to 2.
    QCOMPARE(played.count(), 1);
    w->workspace().options.Ok_Wave = true;
    w->playSoundFile(wave);
    QCOMPARE(played.count(), 2);

    // The start-up sound's file is gone: the next start plays nothing.
    w.reset();
    QVERIFY(QFile::remove(wave));
    auto next = newWindow(ui);
    // The device is present again, so the deleted file is the only reason left for silence. The
    // setting still names that file.
    next->SoundDevicePresent = true;
    QSignalSpy none(next.get(), &MainWindow::soundPlayed);
    QCoreApplication::processEvents();
    QCOMPARE(none.count(), 0);
}

// Supplies main() with a QApplication and runs the slots in the order they are declared. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
