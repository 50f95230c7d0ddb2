// Accounts as files: the new-account dialog and the group file, and the file
// commands of the main window (new, open, save, save as, copy, close, delete,
// the account list).

#include "accounts/AccountFiles.h"
#include "storage/AtomicFile.h"
#include "accounts/BackupSets.h"
#include "model/CategoryTree.h"
#include "storage/Settings.h"
#include "model/Account.h"
#include "register/RegisterModel.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/ListBox.h"
#include "ui/widgets/AlignedEdit.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/register/RegisterPage.h"
#include "session/AccountSession.h"
#include "ui/accounts/NewAccountDialog.h"
#include "ui/accounts/RestoreDialog.h"
#include "ui/accounts/BackupDialog.h"
#include "AccountBuilder.h"
#include "ModalDialogs.h"
#include "Controls.h"
#include "TestSupport.h"
#include "session/Workspace.h"
#include "model/Utils.h"
#include "storage/AccountFile.h"
#include "storage/SharedFile.h"

#include <QAction>
#include <QLabel>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <unistd.h>

namespace {

// First line of the box shown when the dialog refuses an account. Each fault follows it as "\n-
// ...", after one empty line, and the tests compare the whole text.
const QString kTitle = QStringLiteral("Esta cuenta no puede crearse");

// The workspace the account dialogs are given: `folder` as the data folder, `prompts` for their boxes.
Workspace workspaceIn(const QString &folder, UserPrompts &prompts)
{
    // The workspace keeps just the address of `prompts`, so the caller's object must outlive every
    // dialog built from it. The currency is fixed to the euro sign so that results don't follow
    // the machine's locale.
    Workspace workspace;
    workspace.dataFolder = folder;
    workspace.prompts = &prompts;
    workspace.currencySymbol = QStringLiteral("\u20AC");
    return workspace;
}

// Chooses `path` in the account file dialog; `proposed` receives the name it offered.
void chooseInFileDialog(const QString &path, QString *proposed = nullptr, QString *title = nullptr)
{
    // Must be called before the command that opens the dialog, because a modal dialog holds up the
    // caller until it closes. The strings behind `proposed` and `title` are filled at that later
    // moment and must still exist then.
    whenShown<QFileDialog>([path, proposed, title](QFileDialog *d) {
        if (proposed) {
            // This is the object name of the name field inside Qt's own, non-native file dialog.
            // If it can't be found, the placeholder text makes the later comparison fail with a
            // readable reason.
            auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            *proposed = edit ? edit->text() : QStringLiteral("<no name field>");
        }
        if (title)
            *title = d->windowTitle();
        // An empty path stands for the user cancelling. The proposed name and the title have been
        // read by then, so a cancelled dialog can still be checked.
        if (path.isEmpty()) {
            d->reject();
            return;
        }
        d->selectFile(path);
        static_cast<QDialog *>(d)->accept(); // QFileDialog::accept, through the public QDialog one
    });
}

// Fills the new-account dialog and presses "&Crear".
void createInDialog(const QString &name, const QString &balance = QStringLiteral("0,00"),
                    const std::function<void(NewAccountDialog *)> &more = {})
{
    // Captures by value, because the function runs when the dialog appears, after createInDialog()
    // has returned and its arguments are gone.
    whenShown<NewAccountDialog>([=](NewAccountDialog *f) {
        child<AlignedEdit>(f, "EditFilename")->setText(name);
        child<AlignedEdit>(f, "EditMontant")->setText(balance);
        // The extra step comes after name and balance and before the button, so it can fill
        // further fields or change those two.
        if (more)
            more(f);
        child<QPushButton>(f, "ButtonValider")->click();
        // A refused dialog stays open and would keep its modal loop, and with it the test,
        // waiting. Rejecting it lets the command return.
        if (f->isVisible())
            f->reject(); // refused: leave the command
    });
}

// Writes one debit of 10,00 on 01/06/2024 for each payee. The number of names is therefore the
// number of register rows the tests expect after opening the file.
void writeAccount(const QString &path, const QStringList &payees)
{
    AccountBuilder b;
    for (const QString &p : payees)
        b.operation(QStringLiteral("01/06/2024")).payee(p).debit(QStringLiteral("10,00"));
    QVERIFY(b.write(path));
}

// Every cell of the register, row by row.
QStringList registerTexts(MainWindow *w)
{
    // Cells are joined with "|" in column order, so an empty cell shows as two bars side by side,
    // as in "01/06/2024||X". One comparison then covers the text, the order and the balances.
    QStringList rows;
    RegisterModel *m = w->registerModel();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < RegisterModel::ColumnCount; ++c)
            cells << m->index(r, c).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Adds an operation straight to the open account, without the entry form, and commits it as an
// edit. Nothing is written to disk here: the tests use it to create an unsaved change and then
// watch which command writes it.
void addOperation(MainWindow *w, const QString &date, const QString &payee, const QString &debit, const QString &credit)
{
    auto op = std::make_unique<Operation>();
    op->Date = date;
    op->DateValue = date;
    op->Type = QStringLiteral("Tarjeta");
    op->Payee = payee;
    op->Debit = debit;
    op->Credit = credit;
    w->session().account().appendOperation(std::move(op));
    w->session().edit(RecordChanges()).commit();
}

// Gives -1 both when the list has no such name and when the combo itself isn't found, so a test
// for absence should also know that the combo exists.
int comboRow(MainWindow *w, const QString &name)
{
    auto *combo = w->findChild<QComboBox *>(QStringLiteral("ComboCompteOpen"));
    return combo ? combo->findText(name) : -1;
}

// Sends the focus-out event directly to the field. Its leave handler then runs without a real
// change of focus, which would need an active window.
void leaveField(QWidget *w)
{
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Fixture for the account files. Qt Test calls init() and cleanup() around each test function and
// each data row, so every run gets its own folders and the same "today". ScriptedUi stands in for
// message boxes: it records them in `boxes` and replies from `answers`. Real modal dialogs are
// handled by functions registered through whenShown() before the command starts.
class TestAccounts : public QObject
{
    Q_OBJECT

private:
    // Exists from init() to cleanup(). data() and groups() go through this pointer, so they can be
    // used just between those two calls.
    std::unique_ptr<IsolatedFolders> m_folders;
    QString data() const { return m_folders->dataFolder(); }
    QString groups() const { return data() + QStringLiteral("/Grupos.txt"); }

    std::unique_ptr<MainWindow> newWindow(UserPrompts &prompts)
    {
        // The settings below are made before formShow(), so that the first display already follows
        // them. Without the exit question and the welcome page, a test that expects no boxes isn't
        // disturbed by them.
        auto w = std::make_unique<MainWindow>(prompts);
        // The desktop's currency, given: a new account takes it.
        w->workspace().currencySymbol = QStringLiteral("\u20AC");
        w->workspace().options.ConfirmExit = false;
        w->workspace().options.WelcomeScreen = false;
        // A window that fails to start is returned as null, which the callers can check before
        // using it.
        if (!w->formShow(QString()))
            return nullptr;
        return w;
    }
    std::unique_ptr<NewAccountDialog> shownDialog(UserPrompts &prompts)
    {
        // The dialog is shown without a modal loop, so the test keeps control and can press
        // buttons itself. It lives on in the unique_ptr after it closes, which is why result() and
        // fields() can be read afterwards.
        auto f = std::make_unique<NewAccountDialog>(workspaceIn(data(), prompts));
        f->show();
        // Focus changes reach the fields just in an active window, and several tests depend on a
        // field being entered or left.
        QApplication::setActiveWindow(f.get());
        return f;
    }

private Q_SLOTS:
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        // Fixes the day, so the default creation date is 15/06/2024 in each test that doesn't set
        // another one.
        Dates::setTodayForTesting(QDate(2024, 6, 15));
    }
    void cleanup()
    {
        m_folders.reset();
        Dates::setTodayForTesting(QDate());
    }

    // The logic without windows.
    void newAccountRecord();
    void sameFileThroughOtherPaths();
    void groupFileEncoding();

    // The dialog.
    void dialogRefusesNames_data();
    void dialogRefusesNames();
    void dialogAcceptsNames_data();
    void dialogAcceptsNames();
    void dialogRefusesExistingAccount();
    void dialogKeyFilters();
    void dialogDateAndBalance();
    void dialogBankKeyWarning();
    void groupFileMissing();
    void groupFilePresent();
    void groupFileUnreadableIsKept_data();
    void groupFileUnreadableIsKept();
    void groupDelete();

    // The commands.
    void commandsShown();
    void newUserCreatesTypesClosesAndReopens();
    void newAccountFileOnDisk();
    void saveAsOntoItself();
    void saveAsOntoExistingAccount();
    void saveCopyAs();
    void deleteAccount();
    void accountCombo();
    void closeAndWelcome();
    void closeWhenTheWriteFails();
    void openFromDialog();

    // Backup and restore.
    void formatByteSize_data();
    void formatByteSize();
    void backupFileSet();
    void backupDialog();
    void restoreDialog();
    void backupThenRestore();
};

// ---- Logic -----------------------------------------------------------------------

void TestAccounts::newAccountRecord()
{
    // Builds an account record from the dialog's fields, writes it as a document and reads it
    // back. Several values are deliberately unfit for the file, to show how they are cut or
    // replaced.
    NewAccountFields f;
    f.FilePath = data() + "/Casa.qzf";
    f.CreationDate = "15/06/2024";
    f.InitialBalance = "0,00";
    f.Group = "Hogar & familia";
    f.AllowedOverdraft = "300,00";
    f.MaxAmount = "0,00";
    // Sixty characters go in and forty are expected back, so a long name is shortened rather than
    // refused.
    f.Name = QString(60, u'x');
    f.Surname = "Ana;Luis";
    // Each of "<" and ">" becomes one blank, and blanks aren't merged or trimmed: the result is
    // "Banco", two blanks, "Uno" and one blank. The "&" of the group gives three blanks in a row
    // for the same reason.
    f.Bank = "Banco <Uno>";
    f.IdBank = "2100";
    f.IdBranch = "0418";
    f.IdControlDigits = "45";
    f.IdAccount = "0200051332";
    f.SiteBank = "https:/" "/banco.example";

    Account d;
    // The record starts out with a password and an operation, to show that building a new account
    // clears what it is given instead of adding to it.
    d.User.Password = "old";
    d.Operations.append(new Operation); // anything left over goes
    // The third argument is the system's currency symbol. With this and the field both empty, the
    // euro sign is the last resort; at the end of the test a "$" passed here is taken over.
    buildNewAccount(d, f, QString());

    const AccountDetails &u = d.User;
    QCOMPARE(u.Name.text(), QString(40, u'x'));
    QCOMPARE(u.Surname.text(), QStringLiteral("Ana Luis"));
    QCOMPARE(u.Bank.text(), QStringLiteral("Banco  Uno "));
    QCOMPARE(u.Group.text(), QStringLiteral("Hogar   familia"));
    QCOMPARE(u.CurrencyString.text(), QStringLiteral("\u20AC")); // no currency anywhere
    QCOMPARE(u.LastSaved.text(), QStringLiteral("15/06/2024"));
    QVERIFY(u.Password.isEmpty());
    QVERIFY(!u.Crypt);
    QVERIFY(u.ScheduleDetails && u.ScheduleInsert && u.BalanceAllowed);
    QCOMPARE(u.ScheduleDayMin, 61);
    QVERIFY(!u.CounterValue);

    // Written and read back: one operation, the opening "Ingreso", no password, CRYPT off.
    AccountDocument doc;
    // The same document object serves all the reads that follow, so what is checked is the content
    // of the file and not the record in memory.
    QVERIFY(doc.loadData(buildAccountDocument(d)));
    AccountInfos infos;
    QVERIFY(doc.ReadInfos(infos));
    QVERIFY(!infos.Crypt);
    QVERIFY(infos.Idc.isEmpty());
    QCOMPARE(infos.Group, QStringLiteral("Hogar   familia"));
    OperationList ops;
    AccountDetails back;
    // ReadInfos() has to come first, because its Crypt and Version values are needed here. The
    // operations are read last, with the details filled by this call.
    QVERIFY(doc.readPrivateData(back, infos.Crypt, infos.Version));
    QVERIFY(doc.ReadOperations(ops, &back));
    QCOMPARE(ops.count(), 1);
    const Operation *op = ops.first();
    QCOMPARE(op->Date.text(), QStringLiteral("15/06/2024"));
    QCOMPARE(op->DateValue.text(), QStringLiteral("15/06/2024"));
    QCOMPARE(op->Type, QStringLiteral("Ingreso"));
    QCOMPARE(op->Payee, QStringLiteral("Creación de la cuenta"));
    // A zero opening balance is entered as a credit of "0,00" and the debit stays empty, so even
    // an account opened with nothing has its first operation.
    QVERIFY(op->Debit.isEmpty());
    QCOMPARE(op->Credit.text(), QStringLiteral("0,00"));
    QCOMPARE(op->Notes, QStringLiteral("Creación de la cuenta el 15/06/2024"));
    QVERIFY(op->Category.isEmpty() && op->Subcategory.isEmpty() && op->Splits.isEmpty());
    QVERIFY(op->Mark.isEmpty() && op->LinkedAccount.isEmpty() && op->LinkId.isEmpty());
    QCOMPARE(back.CreationDate.text(), QStringLiteral("15/06/2024"));
    QCOMPARE(back.AllowedOverdraft, QStringLiteral("300,00"));
    QCOMPARE(back.IdControlDigits.text(), QStringLiteral("45"));

    // A negative opening balance and the system's currency.
    f.InitialBalance = "-25,50";
    f.Currency = "";
    // The same record is built a second time. The count is still one, because the earlier opening
    // operation is replaced and not kept beside the new one.
    buildNewAccount(d, f, "$");
    QCOMPARE(d.Operations.count(), 1);
    // Net() is compared instead of a column: whichever side holds the amount, the sign must
    // survive as -25,50.
    QCOMPARE(d.Operations.first()->Net().toFixed(), QStringLiteral("-25,50"));
    QCOMPARE(d.User.CurrencyString.text(), QStringLiteral("$"));
}

void TestAccounts::sameFileThroughOtherPaths()
{
    const QString a = data() + "/Casa.qzf";
    writeAccount(a, {"A"});
    QTemporaryDir other;
    // The same file is reached in several ways: a symbolic link in another folder, a hard link, a
    // path with "." and "..", and a name that differs in letter case. Each must count as the open
    // account, or a copy could overwrite its own source.
    const QString link = other.filePath("enlace.qzf");
    QVERIFY(QFile::link(a, link));
    const QString hard = data() + "/Duro.qzf";
    // A hard link can't be resolved to another path, since both names are equal entries for one
    // file. Comparing cleaned or canonical paths wouldn't find it; the file's identity has to be
    // compared.
    QCOMPARE(::link(QFile::encodeName(a).constData(), QFile::encodeName(hard).constData()), 0);
    const QString dotted = data() + "/./sub/../Casa.qzf";
    // The dotted path passes through "sub", which must exist for the system to follow "sub/..".
    // The string was built above, but it isn't used until the folder is there.
    QDir(data()).mkdir("sub");

    QVERIFY(IsSameFile(a, a));
    QVERIFY(IsSameFile(a, link));
    QVERIFY(IsSameFile(a, hard));
    QVERIFY(IsSameFile(a, dotted));
    // A path with no file behind it isn't the same file, so the check has to cope with a missing
    // second name.
    QVERIFY(!IsSameFile(a, data() + "/Otra.qzf"));
    QVERIFY(isSameAccountPath(a, data() + "/CASA.QZF")); // letter case alone is refused too

    // The link also exists as a file, so the identity test must win over the test for existence.
    // Otherwise the user would be asked whether to replace the account with itself.
    QCOMPARE(checkCopyTarget(a, link), CopyTarget::SameFile);
    QCOMPARE(checkCopyTarget(a, hard), CopyTarget::SameFile);
    QCOMPARE(checkCopyTarget(a, dotted), CopyTarget::SameFile);
    writeAccount(data() + "/Otra.qzf", {"B"});
    QCOMPARE(checkCopyTarget(a, data() + "/Otra.qzf"), CopyTarget::Exists);
    // The three answers lead to different actions: SameFile is refused, Exists needs a question,
    // and Ok can be copied at once.
    QCOMPARE(checkCopyTarget(a, data() + "/Nueva.qzf"), CopyTarget::Ok);
}

void TestAccounts::groupFileEncoding()
{
    // Windows-1252 with CR LF, the euro sign as byte 0x80.
    QCOMPARE(encodeGroupLines({"Ahorro \u20AC", "Año"}), QByteArray("Ahorro \x80\r\nA\xF1o\r\n"));
    // No groups give no bytes at all, not one blank line, which matches the empty file that the
    // dialog creates on first use.
    QCOMPARE(encodeGroupLines({}), QByteArray());
    // A name Windows-1252 can't hold: the whole file in UTF-8 with its mark, read back the same.
    const QByteArray utf8 = encodeGroupLines({"Złoty", "Año"});
    // The "ł" alone forces the change: "Año" would fit in Windows-1252, but one file has one
    // encoding, so it is written as UTF-8 too. The three leading bytes let the reader tell the two
    // forms apart.
    QVERIFY(utf8.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(decodeGroupLines(utf8), QStringList({"Złoty", "Año"}));
    // Any line end; blank lines, trailing blanks and repeats in another case dropped.
    QCOMPARE(decodeGroupLines("Ahorro\r\nCasa\nViajes\rahorro\r\n\r\n  \nEuro \x80  \r\n"),
             QStringList({"Ahorro", "Casa", "Viajes", "Euro \u20AC"}));
    // A pasted line break can't split a name in two.
    QCOMPARE(encodeGroupLines({"Dos\nlíneas"}), QByteArray("Dos l\xEDneas\r\n"));

    QStringList names{"Ahorro"};
    // The return value tells whether the list grew. A repeat in another letter case and a blank
    // name are turned down, and blanks at the end are removed before the name is stored.
    QVERIFY(!addGroupName(names, "ahorro"));
    QVERIFY(!addGroupName(names, "   "));
    QVERIFY(addGroupName(names, "Viajes   "));
    QCOMPARE(names, QStringList({"Ahorro", "Viajes"}));
}

// ---- The dialog --------------------------------------------------------------------

void TestAccounts::dialogRefusesNames_data()
{
    // Blanks alone give the same message as no text, because the name is trimmed before it is
    // checked. Every other row breaks the rule on characters and shares a single message.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString empty = QStringLiteral("El nombre de la cuenta debe ser introducido");
    const QString bad = accountNameFaultMessage(AccountNameFault::BadCharacter);
    QTest::newRow("empty") << "" << empty;
    QTest::newRow("blanks") << "    " << empty;
    QTest::newRow("slash") << "Casa/Playa" << bad;
    QTest::newRow("backslash") << "Casa\\Playa" << bad;
    // The name becomes one file name inside the data folder. Separators or a leading point could
    // lead to another folder or a hidden file, so they are refused and not cleaned up.
    QTest::newRow("parent folder") << "../../etc/passwd" << bad;
    QTest::newRow("dot dot") << ".." << bad;
    QTest::newRow("hidden") << ".oculta" << bad;
    // The dialog adds the extension itself, so a typed one is refused; the point in it is enough.
    QTest::newRow("extension") << "Casa.qzf" << bad;
    QTest::newRow("colon") << "C:Casa" << bad;
    QTest::newRow("star") << "Casa*" << bad;
    QTest::newRow("question") << "Casa?" << bad;
    QTest::newRow("quote") << "\"Casa\"" << bad;
    QTest::newRow("less") << "Casa<1" << bad;
    QTest::newRow("greater") << "Casa>1" << bad;
    QTest::newRow("bar") << "Casa|1" << bad;
    QTest::newRow("tab") << "Casa\tPlaya" << bad;
    QTest::newRow("line break") << "Casa\nPlaya" << bad;
}

void TestAccounts::dialogRefusesNames()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    // The rule is tried first without a window, trimmed as the dialog does it. If only the part
    // below fails, the fault lies in the dialog and not in the check.
    QCOMPARE(accountNameFaultMessage(checkAccountName(name.trimmed())), message); // the check alone
    ScriptedUi ui;
    auto f = shownDialog(ui);
    child<AlignedEdit>(f, "EditFilename")->setText(name); // as a paste that went round the key filter
    child<QPushButton>(f, "ButtonValider")->click();
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.lastText(), kTitle + ":\n\n- " + message);
    QCOMPARE(ui.boxes.last().caption, QStringLiteral("Error"));
    QVERIFY(f->isVisible());
    // Rejected is also the value a QDialog starts with, so this shows just that it wasn't
    // accepted. The visibility check above is what proves that it stayed open.
    QCOMPARE(f->result(), int(QDialog::Rejected));
    QVERIFY(QDir(data()).entryList(QDir::Files).filter(".qzf").isEmpty());
}

void TestAccounts::dialogAcceptsNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << "Casa" << "Casa.qzf";
    // Blanks at the ends are dropped and those inside the name are kept.
    QTest::newRow("blanks around") << "  Casa de campo  " << "Casa de campo.qzf";
    QTest::newRow("accents and signs") << "Ñandú (2024) € #1" << "Ñandú (2024) € #1.qzf";
}

void TestAccounts::dialogAcceptsNames()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    ScriptedUi ui;
    auto f = shownDialog(ui);
    child<AlignedEdit>(f, "EditFilename")->setText(name);
    child<QPushButton>(f, "ButtonValider")->click();
    QVERIFY(ui.boxes.isEmpty());
    QCOMPARE(f->result(), int(QDialog::Accepted));
    // The full path is put together from the data folder, the trimmed name and ".qzf". It is read
    // from the closed dialog, which is still alive here.
    QCOMPARE(f->fields().FilePath, QDir(data()).filePath(file));
    QCOMPARE(f->fields().CreationDate, QStringLiteral("15/06/2024"));
    QCOMPARE(f->fields().InitialBalance, QStringLiteral("0,00"));
}

void TestAccounts::dialogRefusesExistingAccount()
{
    writeAccount(data() + "/Casa.qzf", {"A"});
    ScriptedUi ui;
    // On a file system that tells capitals apart, "CASA" would be a new file. It is refused all
    // the same, and the message shows the name as it is on disk, "Casa.qzf".
    for (const QString &name : {QStringLiteral("Casa"), QStringLiteral("CASA")}) {
        auto f = shownDialog(ui);
        child<AlignedEdit>(f, "EditFilename")->setText(name);
        child<QPushButton>(f, "ButtonValider")->click();
        QCOMPARE(ui.lastText(), kTitle + ":\n\n- ¡El archivo <" + data() + "/Casa.qzf> ya existe! \n"
                                    "Elija otro nombre u otra carpeta para esta cuenta.");
        QVERIFY(f->isVisible());
        QCOMPARE(f->result(), int(QDialog::Rejected));
    }
    // Several failures come together, and the first field at fault gets the page and the focus.
    auto f = shownDialog(ui);
    child<AlignedEdit>(f, "EditFilename")->clear();
    child<DateEdit>(f, "EditDate")->clear();
    // Two commas make the amount unreadable. It is a different fault from an empty amount, which
    // counts as 0,00.
    child<AlignedEdit>(f, "EditMontant")->setText("1,2,3");
    // Starts from another page, so that the return to page 0 below is the work of the failed check
    // and not simply where the dialog was.
    child<ListBox>(f, "ListNew")->setCurrentRow(2);
    child<QPushButton>(f, "ButtonValider")->click();
    QCOMPARE(ui.lastText(), kTitle + ":\n\n- El nombre de la cuenta debe ser introducido"
                                     "\n- La fecha de creación no ha sido introducida"
                                     "\n- El saldo inicial no es válido");
    // The list on the left and the stacked pages must move together, so both are checked after the
    // jump.
    QCOMPARE(child<QStackedWidget>(f, "PageControl1")->currentIndex(), 0);
    QCOMPARE(child<ListBox>(f, "ListNew")->currentRow(), 0);
}

void TestAccounts::dialogKeyFilters()
{
    ScriptedUi ui;
    auto f = shownDialog(ui);
    // Name: no reserved character gets in; a capital first; no leading blank.
    child<AlignedEdit>(f, "EditFilename")->clear();
    // Traced key by key: the first blank is dropped, "c" becomes "C", the point, the slash and the
    // signs after the 2 are refused, and the last "x" gets in. What remains is "Casaplaya2x".
    QTest::keyClicks(child<AlignedEdit>(f, "EditFilename"), " casa.playa/2:*?\"<>|\\x");
    QCOMPARE(child<AlignedEdit>(f, "EditFilename")->text(), QStringLiteral("Casaplaya2x"));
    // Group, typed into the list as a user does (the list takes the keys):
    // "& ; < > |" refused, a capital first, no leading blank.
    const struct { const char *typed; const char *shown; } groupKeys[] = {
        {"a&b;c<d>e|f", "Abcdef"}, {"ahorro", "Ahorro"}, {" a&b<c", "Abc"}, {"  ", ""}, {"1 casa", "1 casa"}};
    // In " a&b<c" the blank is refused, so "a" is the first accepted letter and becomes a capital.
    // In "1 casa" the first character is a digit, so the later "c" stays small and the inner blank
    // is allowed.
    for (const auto &k : groupKeys) {
        // The text is emptied between rows, because the rules for a leading blank and a first
        // capital depend on what the field already holds.
        child<GroupCombo>(f, "ComboGroup")->setEditText(QString());
        QTest::keyClicks(child<GroupCombo>(f, "ComboGroup"), k.typed);
        QCOMPARE(child<GroupCombo>(f, "ComboGroup")->currentText(), QString::fromUtf8(k.shown));
    }
    // Keys sent to its line edit go the same way.
    QLineEdit *group = child<GroupCombo>(f, "ComboGroup")->lineEdit();
    // The editable combo and its inner line edit can both receive keys. The filter has to work for
    // both, or one of them would be a way round it.
    group->clear();
    QTest::keyClicks(group, " b<d");
    QCOMPARE(group->text(), QStringLiteral("Bd"));
    // Currency: no blank, comma, minus, point or digit.
    QLineEdit *money = child<QComboBox>(f, "ComboMoney")->lineEdit();
    money->clear();
    // Of the seven keys just "$" is accepted, so the symbol can't be confused with part of an
    // amount.
    QTest::keyClicks(money, "1$ .,-9");
    QCOMPARE(money->text(), QStringLiteral("$"));
    // Opening balance: marks go in as typed (read when the field is left); "-" adds and removes the sign.
    child<AlignedEdit>(f, "EditMontant")->clear();
    QTest::keyClicks(child<AlignedEdit>(f, "EditMontant"), "12.5");
    // The minus is a switch and not a character: it is pressed with the cursor at the end, yet the
    // sign appears in front, and a second press takes it away.
    QTest::keyClick(child<AlignedEdit>(f, "EditMontant"), Qt::Key_Minus);
    QCOMPARE(child<AlignedEdit>(f, "EditMontant")->text(), QStringLiteral("-12.5"));
    QTest::keyClick(child<AlignedEdit>(f, "EditMontant"), Qt::Key_Minus);
    QCOMPARE(child<AlignedEdit>(f, "EditMontant")->text(), QStringLiteral("12.5"));
    // Leaving the field is what turns the typed "12.5" into the stored form "12,50", with a comma
    // and two decimals.
    leaveField(child<AlignedEdit>(f, "EditMontant"));
    QCOMPARE(child<AlignedEdit>(f, "EditMontant")->text(), QStringLiteral("12,50"));
    // The limits take no sign; a field left blank holds "0,00".
    child<AlignedEdit>(f, "EditDecouvertAutorise")->clear();
    // The minus does nothing here, whereas in the opening balance it changes the sign. A limit is
    // thus a plain amount, and the digits after the refused key still arrive.
    QTest::keyClicks(child<AlignedEdit>(f, "EditDecouvertAutorise"), "-300");
    QCOMPARE(child<AlignedEdit>(f, "EditDecouvertAutorise")->text(), QStringLiteral("300"));
    child<AlignedEdit>(f, "EditMontantMax")->clear();
    leaveField(child<AlignedEdit>(f, "EditMontantMax"));
    QCOMPARE(child<AlignedEdit>(f, "EditMontantMax")->text(), QStringLiteral("0,00"));
    // Personal fields: a capital first.
    QTest::keyClicks(child<AlignedEdit>(f, "EditNom"), "gomez");
    QCOMPARE(child<AlignedEdit>(f, "EditNom")->text(), QStringLiteral("Gomez"));
}

void TestAccounts::dialogDateAndBalance()
{
    ScriptedUi ui;
    auto f = shownDialog(ui);
    // The defaults a user sees first: the day set in init(), the folder and currency of the given
    // workspace, a ready group and a ready name. The dialog can therefore be accepted without
    // typing anything.
    QCOMPARE(child<DateEdit>(f, "EditDate")->text(), QStringLiteral("15/06/2024"));
    QCOMPARE(child<QLineEdit>(f, "EditDir")->text(), data());
    QCOMPARE(child<QComboBox>(f, "ComboMoney")->currentText(), QStringLiteral("\u20AC"));
    QCOMPARE(child<GroupCombo>(f, "ComboGroup")->currentText(), QStringLiteral("Cuentas corrientes"));
    QCOMPARE(child<AlignedEdit>(f, "EditFilename")->text(), QStringLiteral("Nueva cuenta"));
    child<AlignedEdit>(f, "EditMontant")->clear(); // an empty opening balance is 0,00
    child<DateEdit>(f, "EditDate")->setText("1/2/23");
    // click() on a button from code doesn't take the focus, so the date is still being edited when
    // the dialog is accepted. The short form must be completed by then: "1/2/23" becomes
    // 01/02/2023, with the day first.
    child<DateEdit>(f, "EditDate")->setFocus();
    child<QPushButton>(f, "ButtonValider")->click();
    QVERIFY(ui.boxes.isEmpty());
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QCOMPARE(f->fields().CreationDate, QStringLiteral("01/02/2023"));
    QCOMPARE(f->fields().InitialBalance, QStringLiteral("0,00"));
    const NewAccountFields fields = f->fields();
    QCOMPARE(fields.Group, QStringLiteral("Cuentas corrientes"));
    QCOMPARE(fields.AllowedOverdraft, QStringLiteral("0,00"));

    auto g = shownDialog(ui);
    // The date is well formed but doesn't exist, as February 2024 has 29 days. It gives its own
    // message, different from the one for an empty date.
    child<DateEdit>(g, "EditDate")->setText("31/02/2024");
    child<QPushButton>(g, "ButtonValider")->click();
    QCOMPARE(ui.lastText(), kTitle + ":\n\n- La fecha de creación no es válida");
    QCOMPARE(g->result(), int(QDialog::Rejected));
}

void TestAccounts::dialogBankKeyWarning()
{
    ScriptedUi ui;
    // Sets the four parts of the bank number in order: bank, branch, control digits and account.
    // They are set as text, past any key filter.
    const auto fill = [](NewAccountDialog *f, const QString &bank, const QString &office, const QString &dc, const QString &number) {
        child<AlignedEdit>(f, "EditCodeBanque")->setText(bank);
        child<AlignedEdit>(f, "EditCodeGuichet")->setText(office);
        child<AlignedEdit>(f, "EditCleRIB")->setText(dc);
        child<AlignedEdit>(f, "EditNumero")->setText(number);
    };
    { // right control digits, or none at all: no question
        auto f = shownDialog(ui);
        // A number whose control digits are right. For the bank and branch the weighted sum is 95,
        // with remainder 7 when divided by 11, and 11-7 gives 4. For the account it is 105,
        // remainder 6, and 11-6 gives 5. Together they make "45".
        fill(f.get(), "2100", "0418", "45", "0200051332");
        child<QPushButton>(f, "ButtonValider")->click();
        QCOMPARE(f->result(), int(QDialog::Accepted));
        // With all four parts empty there is nothing to check, so the dialog is accepted without a
        // question.
        auto g = shownDialog(ui);
        child<QPushButton>(g, "ButtonValider")->click();
        QCOMPARE(g->result(), int(QDialog::Accepted));
        QVERIFY(ui.boxes.isEmpty());
    }
    { // wrong: Cancel stays on the bank page
        auto f = shownDialog(ui);
        fill(f.get(), "2100", "0418", "00", "0200051332");
        // The scripted reply must be in place before the button is pressed, since the box is
        // answered during the click.
        ui.answers = {mrCancel};
        child<QPushButton>(f, "ButtonValider")->click();
        QCOMPARE(ui.boxes.last().caption, QStringLiteral("Advertencia"));
        QCOMPARE(ui.lastText(), QStringLiteral("Atención, el número CCC no es válido."));
        QVERIFY(f->isVisible());
        // Page 2 holds the bank fields. After Cancel the dialog goes there, so the user sees the
        // number in question.
        QCOMPARE(child<QStackedWidget>(f, "PageControl1")->currentIndex(), 2);
        QCOMPARE(child<ListBox>(f, "ListNew")->currentRow(), 2);
        // OK accepts it.
        ui.answers = {mrOk};
        // The wrong digits are a warning and not a refusal: the same dialog with the same number
        // is accepted once the user says OK.
        child<QPushButton>(f, "ButtonValider")->click();
        QCOMPARE(f->result(), int(QDialog::Accepted));
    }
    { // one part missing among the others is wrong too
        auto f = shownDialog(ui);
        // The right digits don't help when the branch is empty. The check is skipped just when no
        // part is filled in, not when one is missing.
        fill(f.get(), "2100", "", "45", "0200051332");
        ui.answers = {mrCancel};
        child<QPushButton>(f, "ButtonValider")->click();
        QCOMPARE(ui.lastText(), QStringLiteral("Atención, el número CCC no es válido."));
        QVERIFY(f->isVisible());
    }
}

void TestAccounts::groupFileMissing()
{
    ScriptedUi ui;
    {
        // Each block destroys its dialog before the file is read, so anything written while it
        // closes is on disk by then.
        auto f = shownDialog(ui);
        QCOMPARE(child<GroupCombo>(f, "ComboGroup")->count(), 0);
        f->reject(); // the default group was never entered: not listed
    }
    QCOMPARE(ReadAll(groups()), QByteArray()); // created, empty
    // Empty content alone doesn't show that there is a file; this check does.
    QVERIFY(QFileInfo(groups()).isFile());
    {
        auto f = shownDialog(ui);
        // The following steps depend on real focus moves between fields, and these aren't
        // delivered until the window is active.
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        child<GroupCombo>(f, "ComboGroup")->setFocus();
        child<GroupCombo>(f, "ComboGroup")->lineEdit()->clear();
        QTest::keyClicks(child<GroupCombo>(f, "ComboGroup"), "viajes");
        child<AlignedEdit>(f, "EditFilename")->setFocus(); // leaving the field lists the group
        QCOMPARE(f->groupNames(), QStringList({"Viajes"}));
        child<GroupCombo>(f, "ComboGroup")->setFocus();
        // Differs from the listed "Viajes" in letter case and in the blanks at the end. Neither
        // makes it a new group, so the file below has a single line.
        child<GroupCombo>(f, "ComboGroup")->setEditText("VIAJES  ");
        child<AlignedEdit>(f, "EditFilename")->setFocus(); // the same in another case: once
        child<QPushButton>(f, "Button2")->click();        // cancel still writes the list
    }
    QCOMPARE(ReadAll(groups()), QByteArray("Viajes\r\n"));
    {
        // A new dialog reads the file written by the previous one, which closes the circle from
        // typing to disk and back.
        auto f = shownDialog(ui);
        QCOMPARE(f->groupNames(), QStringList({"Viajes"}));
        f->reject();
    }
}

void TestAccounts::groupFilePresent()
{
    // Mixes the three kinds of line end, a repeated name, a blank line and the euro sign as one
    // byte. The list is tidied when it is read, and the whole file is written back with CR LF, as
    // the last check shows.
    writeAll(groups(), "Ahorro\r\nCasa\nViajes\rahorro\r\n\r\nEuro \x80\r\n");
    ScriptedUi ui;
    auto f = shownDialog(ui);
    QCOMPARE(f->groupNames(), QStringList({"Ahorro", "Casa", "Viajes", "Euro \u20AC"}));
    child<GroupCombo>(f, "ComboGroup")->setEditText("Inversiones");
    // Enters the typed text in the list directly, the step that otherwise happens when the field
    // is left, so no focus is needed here.
    child<GroupCombo>(f, "ComboGroup")->addTypedGroup();
    child<AlignedEdit>(f, "EditFilename")->setText("Bolsa");
    child<QPushButton>(f, "ButtonValider")->click();
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QCOMPARE(f->fields().Group, QStringLiteral("Inversiones"));
    QCOMPARE(ReadAll(groups()), QByteArray("Ahorro\r\nCasa\r\nViajes\r\nEuro \x80\r\nInversiones\r\n"));
}

void TestAccounts::groupFileUnreadableIsKept_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("a folder") << 0;
    QTest::newRow("binary") << 1;
    QTest::newRow("read-only") << 2;
}

void TestAccounts::groupFileUnreadableIsKept()
{
    QFETCH(int, kind);
    // The length is given because the data contains a zero byte, where the constructor without a
    // length would stop. That byte is what makes the file unfit to be read as text.
    const QByteArray binary("Ahorro\r\n\0\x01\x02garbage", 17);
    if (kind == 0)
        QVERIFY(QDir(data()).mkdir("Grupos.txt"));
    else
        writeAll(groups(), kind == 1 ? binary : QByteArray("Ahorro\r\n"));
    if (kind == 2)
        QVERIFY(QFile::setPermissions(groups(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    ScriptedUi ui;
    {
        auto f = shownDialog(ui);
        QCOMPARE(f->groupNames(), kind == 2 ? QStringList({"Ahorro"}) : QStringList());
        // The flag doesn't describe the file's permissions: it is true for the read-only file,
        // whose names could be read, and false for the folder and the binary data. It keeps
        // unreadable content from being replaced by a list that doesn't contain it.
        QCOMPARE(f->groupFile().writable, kind == 2);
        child<GroupCombo>(f, "ComboGroup")->setEditText("Viajes");
        child<GroupCombo>(f, "ComboGroup")->addTypedGroup();
        f->reject();
    }
    QVERIFY(ui.boxes.isEmpty()); // a group file that can't be written is no reason to stop
    // Whatever was there must be unchanged, byte for byte, although a group was added in the
    // dialog. For the read-only file it is the failed write that leaves it alone.
    if (kind == 0)
        QVERIFY(QFileInfo(groups()).isDir());
    else
        QCOMPARE(ReadAll(groups()), kind == 1 ? binary : QByteArray("Ahorro\r\n"));
}

void TestAccounts::groupDelete()
{
    writeAll(groups(), "Ahorro\r\nCasa\r\nViajes\r\n");
    ScriptedUi ui;
    {
        auto f = shownDialog(ui);
        child<GroupCombo>(f, "ComboGroup")->setCurrentIndex(1);
        // The menu isn't opened in this test, so its state is brought up to date by hand after
        // each change of the field.
        child<GroupCombo>(f, "ComboGroup")->updateMenu();
        QVERIFY(child<QAction>(f, "DellGroupe1")->isEnabled());
        // A text that isn't in the list can't be deleted from it, even though it begins like the
        // entry "Casa" chosen just before.
        child<GroupCombo>(f, "ComboGroup")->setEditText("Casa nueva"); // not an entry of the list
        child<GroupCombo>(f, "ComboGroup")->updateMenu();
        QVERIFY(!child<QAction>(f, "DellGroupe1")->isEnabled());
        child<GroupCombo>(f, "ComboGroup")->setCurrentIndex(1);
        child<GroupCombo>(f, "ComboGroup")->updateMenu();
        // The question is asked before anything changes: after No there are still three groups,
        // and after Yes just the chosen one is gone.
        ui.answers = {mrNo};
        child<QAction>(f, "DellGroupe1")->trigger();
        QCOMPARE(ui.boxes.last().caption, QStringLiteral("Pregunta"));
        QCOMPARE(ui.lastText(), QStringLiteral("¿Eliminar el grupo \"Casa\" de la lista?"));
        QCOMPARE(f->groupNames().size(), 3);
        ui.answers = {mrYes};
        child<QAction>(f, "DellGroupe1")->trigger();
        QCOMPARE(f->groupNames(), QStringList({"Ahorro", "Viajes"}));
        child<GroupCombo>(f, "ComboGroup")->addTypedGroup(); // leaving the emptied field lists nothing again
        f->reject();
    }
    // The deletion reaches the file although the dialog was cancelled, because the group list is
    // kept apart from the account being created.
    QCOMPARE(ReadAll(groups()), QByteArray("Ahorro\r\nViajes\r\n"));
}

// ---- The commands ------------------------------------------------------------------

void TestAccounts::commandsShown()
{
    ScriptedUi ui;
    auto w = newWindow(ui);
    for (const char *name : {"FileNew", "FileOpen", "FileReopen", "FileSave", "FileSaveAs", "FileClose", "FileDelete"})
        QVERIFY2(w->Action(name)->isVisible(), name);
    // The enabled state is worked out on request and isn't kept current by itself. With no account
    // open, creating and opening are the commands left.
    w->updateActions();
    QVERIFY(w->Action("FileNew")->isEnabled());
    QVERIFY(w->Action("FileOpen")->isEnabled());
    for (const char *name : {"FileReopen", "FileSave", "FileSaveAs", "FileClose", "FileDelete"})
        QVERIFY2(!w->Action(name)->isEnabled(), name);
    QCOMPARE(w->Action("FileNew")->shortcut(), QKeySequence("Ctrl+N"));
    QCOMPARE(w->Action("FileSave")->shortcut(), QKeySequence("Ctrl+G"));
    QCOMPARE(w->Action("FileClose")->shortcut(), QKeySequence("Ctrl+W"));
}

void TestAccounts::newUserCreatesTypesClosesAndReopens()
{
    ScriptedUi ui;
    QStringList seen;
    {
        auto w = newWindow(ui);
        QVERIFY(w);
        // Registered before the command is triggered, since the trigger doesn't return until the
        // dialog is closed.
        createInDialog("Casa", "1500,00");
        w->Action("FileNew")->trigger();
        QCOMPARE(w->session().fileName(), data() + "/Casa.qzf");
        QCOMPARE(w->windowTitle(), QStringLiteral("Casa - VLK Talvera 2010"));
        QCOMPARE(w->activePage(), MainPage::Register);
        QCOMPARE(w->registerModel()->rowCount(), 1);
        // The new file appears in the account list at once, without restarting the program.
        QCOMPARE(comboRow(w.get(), "Casa"), 0);

        // Three operations typed in.
        addOperation(w.get(), "16/06/2024", "Mercadona", "85,40", "");
        addOperation(w.get(), "20/06/2024", "Empresa", "", "2100,00");
        addOperation(w.get(), "25/06/2024", "Iberdrola", "62,15", "");
        // The operations were added beneath the page, so it is told to refresh before its cells
        // are read.
        w->registerPage()->refreshRegister(true);
        seen = registerTexts(w.get());
        QCOMPARE(seen.size(), 4);
        // The last cell is the running balance: 1500,00 - 85,40 + 2100,00 - 62,15 = 3452,45, shown
        // with a point for the thousands and the currency.
        QVERIFY(seen.last().endsWith("3.452,45 \u20AC"));
        // No save command was given, so the second run finds the three operations just because
        // closing the window writes the account.
        QVERIFY(w->close());
        QVERIFY(w->session().fileName().isEmpty());
    }
    {
        auto w = newWindow(ui); // the program started again
        QVERIFY(w);
        QVERIFY(w->session().fileName().isEmpty());
        const int row = comboRow(w.get(), "Casa");
        QVERIFY(row >= 0);
        auto *combo = w->findChild<QComboBox *>(QStringLiteral("ComboCompteOpen"));
        combo->setCurrentIndex(row);
        // setCurrentIndex() from code doesn't emit activated(), which Qt keeps for a choice made
        // by the user. The signal is sent by hand so that the window opens the account.
        emit combo->activated(row);
        QCOMPARE(w->session().fileName(), data() + "/Casa.qzf");
        // Comparing every cell shows that dates, amounts, order and balances came back from the
        // file as they were before closing.
        QCOMPARE(registerTexts(w.get()), seen);
    }
    QVERIFY2(ui.boxes.isEmpty(), qPrintable(ui.lastText()));
}

void TestAccounts::newAccountFileOnDisk()
{
    ScriptedUi ui;
    writeAccount(data() + "/Vieja.qzf", {"A"});
    auto w = newWindow(ui);
    QVERIFY(w->OpenAccount(data() + "/Vieja.qzf"));
    addOperation(w.get(), "16/06/2024", "Nueva", "1,00", ""); // the open account is written before the new one
    // Counts the triggers of the welcome action. The option is turned on afterwards, since
    // newWindow() turns it off, so a welcome page shown between the two accounts would be noticed.
    QSignalSpy welcome(w->Action("ViewWelcome"), &QAction::triggered);
    w->workspace().options.WelcomeScreen = true;
    // The empty balance is passed on purpose: the file must still hold a credit of "0,00", as
    // checked below.
    createInDialog("Ahorro", "", [](NewAccountDialog *f) {
        child<GroupCombo>(f, "ComboGroup")->setEditText("Ahorro");
        child<GroupCombo>(f, "ComboGroup")->addTypedGroup();
        child<AlignedEdit>(f, "EditIBAN")->setText("ES91 2100 0418 4502 0005 1332");
    });
    w->fileNewClick();
    QCOMPARE(welcome.count(), 0); // no welcome page on the way
    QVERIFY(ReadAll(data() + "/Vieja.qzf").contains("<TIERS>Nueva</TIERS>"));
    const QByteArray bytes = ReadAll(data() + "/Ahorro.qzf");
    QCOMPARE(bytes.count("<RECORDCOMPTE>"), 1);
    QVERIFY(bytes.contains("<TYPE>Ingreso</TYPE>"));
    // The byte F3 is "ó" in Windows-1252, so this also checks the encoding of the file, which a
    // comparison of decoded text would miss.
    QVERIFY(bytes.contains("<TIERS>Creaci\xF3n de la cuenta</TIERS>"));
    QVERIFY(bytes.contains("<CREDIT>0,00</CREDIT>"));
    QVERIFY(bytes.contains("<CRYPT>False</CRYPT>"));
    QVERIFY(bytes.contains("<GROUP>Ahorro</GROUP>"));
    // The IBAN is stored with its blanks, exactly as it was typed.
    QVERIFY(bytes.contains("<IDIBAN>ES91 2100 0418 4502 0005 1332</IDIBAN>"));
    AccountDocument doc;
    QVERIFY(doc.loadData(bytes));
    AccountInfos infos;
    QVERIFY(doc.ReadInfos(infos));
    QVERIFY(infos.Idc.isEmpty());
    QCOMPARE(w->session().account().User.Group.text(), QStringLiteral("Ahorro"));
    // The group added in the dialog ends up in the shared list as well as in the account itself.
    QCOMPARE(ReadAll(groups()), QByteArray("Ahorro\r\n"));
    QVERIFY(ui.boxes.isEmpty());

    // A cancelled dialog leaves no account open and creates nothing.
    whenShown<NewAccountDialog>([](NewAccountDialog *f) { child<QPushButton>(f, "Button2")->click(); });
    w->fileNewClick();
    QVERIFY(w->session().fileName().isEmpty());
    QCOMPARE(w->windowTitle(), QStringLiteral("VLK Talvera 2010"));
    // Two accounts are expected, the old one and the first new one, so the cancelled dialog left
    // no file behind.
    QCOMPARE(QDir(data()).entryList({"*.qzf"}, QDir::Files).size(), 2);
}

void TestAccounts::saveAsOntoItself()
{
    ScriptedUi ui;
    const QString file = data() + "/Casa.qzf";
    writeAccount(file, {"A", "B"});
    QTemporaryDir other;
    const QString link = other.filePath("Enlace.qzf");
    QVERIFY(QFile::link(file, link));
    auto w = newWindow(ui);
    QVERIFY(w->OpenAccount(file));
    // The third target has no file on disk. It is caught by its name alone, which differs from the
    // open account just in letter case.
    for (const QString &target : {file, link, data() + "/CASA.qzf"}) {
        // Cleared on each pass, so that the count of one box belongs to this target and not to an
        // earlier one.
        ui.boxes.clear();
        chooseInFileDialog(target);
        w->Action("FileSaveAs")->trigger();
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.lastText(), QStringLiteral("¡Imposible guardar como... un archivo sobre si mismo!"));
        QCOMPARE(ui.boxes.last().caption, QStringLiteral("Advertencia"));
        // Both records must still be there: a copy onto itself that first emptied the target would
        // destroy its own source.
        QCOMPARE(ReadAll(file).count("<RECORDCOMPTE>"), 2);
    }
    // A refusal that came too late could have replaced the link with an ordinary file.
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(!QFileInfo::exists(data() + "/CASA.qzf"));

    // The copy command refuses it as an error.
    ui.boxes.clear();
    chooseInFileDialog(link);
    // Both commands refuse with the same words, but this one reports failure to its caller and its
    // box is headed "Error" instead of "Advertencia".
    QVERIFY(!w->SaveCopyAs());
    QCOMPARE(ui.lastText(), QStringLiteral("¡Imposible guardar como... un archivo sobre si mismo!"));
    QCOMPARE(ui.boxes.last().caption, QStringLiteral("Error"));
    QCOMPARE(w->session().fileName(), file);
}

void TestAccounts::saveAsOntoExistingAccount()
{
    ScriptedUi ui;
    const QString file = data() + "/Casa.qzf";
    const QString other = data() + "/Otra.qzf";
    writeAccount(file, {"A"});
    writeAccount(other, {"B", "C"});
    const QByteArray otherBytes = ReadAll(other);
    auto w = newWindow(ui);
    QVERIFY(w->OpenAccount(file));
    QString proposed, title;
    chooseInFileDialog(other, &proposed, &title);
    ui.answers = {mrNo};
    w->fileSaveAsClick();
    // Save As proposes the bare name, without extension or prefix, while the copy command proposes
    // "Copia_Casa.qzf".
    QCOMPARE(proposed, QStringLiteral("Casa"));
    QCOMPARE(title, QStringLiteral("Guardar la cuenta como..."));
    QCOMPARE(ui.boxes.last().caption, QStringLiteral("Pregunta"));
    QCOMPARE(ui.lastText(), "La Cuenta <" + other + ">, ya existe\n\n¿Reemplazar el archivo existente?");
    // Compared with the bytes taken before the command, so that even a partial write after No
    // would be found.
    QCOMPARE(ReadAll(other), otherBytes);

    chooseInFileDialog(other);
    ui.answers = {mrYes};
    w->fileSaveAsClick();
    QCOMPARE(ReadAll(other), ReadAll(file));
    QCOMPARE(w->session().fileName(), file); // the open account stays open

    // A new name: copied without a question.
    ui.boxes.clear();
    // The name is given without an extension and the file is found as "Tercera.qzf", so the
    // command adds it.
    chooseInFileDialog(data() + "/Tercera");
    w->fileSaveAsClick();
    QVERIFY(ui.boxes.isEmpty());
    QCOMPARE(ReadAll(data() + "/Tercera.qzf"), ReadAll(file));
    QVERIFY(comboRow(w.get(), "Tercera") >= 0);
}

void TestAccounts::saveCopyAs()
{
    ScriptedUi ui;
    const QString file = data() + "/Casa.qzf";
    writeAccount(file, {"A"});
    auto w = newWindow(ui);
    QVERIFY(w->OpenAccount(file));
    QString proposed, title;
    // An empty path cancels the dialog. The command must then return false, and the proposed name
    // and title are still collected.
    chooseInFileDialog(QString(), &proposed, &title); // cancelled
    QVERIFY(!w->SaveCopyAs());
    QCOMPARE(proposed, QStringLiteral("Copia_Casa.qzf"));
    QCOMPARE(title, QStringLiteral("Guardar la Cuenta como..."));

    chooseInFileDialog(data() + "/Copia_Casa.qzf");
    QVERIFY(w->SaveCopyAs());
    QCOMPARE(ReadAll(data() + "/Copia_Casa.qzf"), ReadAll(file));
    QVERIFY(ui.boxes.isEmpty());

    // Makes an unsaved change, so that the next copies show whether the account is written before
    // its file is copied.
    addOperation(w.get(), "16/06/2024", "Nueva", "1,00", "");
    chooseInFileDialog(data() + "/Copia_Casa.qzf");
    ui.answers = {mrCancel};
    QVERIFY(!w->SaveCopyAs());
    QCOMPARE(ui.lastText(), "¡La cuenta <" + data() + "/Copia_Casa.qzf>, ya existe!\n\n¿Reemplazar el archivo existente?");
    // After Cancel the older copy is untouched and doesn't contain the new operation.
    QVERIFY(!ReadAll(data() + "/Copia_Casa.qzf").contains("Nueva"));
    chooseInFileDialog(data() + "/Copia_Casa.qzf");
    // This question is answered with OK or Cancel, while the one in Save As takes Yes or No, so
    // the scripted replies differ.
    ui.answers = {mrOk};
    QVERIFY(w->SaveCopyAs());
    QVERIFY(ReadAll(data() + "/Copia_Casa.qzf").contains("<TIERS>Nueva</TIERS>")); // the account was written first
}

void TestAccounts::deleteAccount()
{
    ScriptedUi ui;
    const QString file = data() + "/Casa.qzf";
    // The budget file has the account's base name and the extension .bdg. It belongs to the
    // account and must go with it, while another account in the folder stays.
    const QString budget = data() + "/Casa.bdg";
    writeAccount(file, {"A"});
    writeAll(budget, "presupuesto");
    writeAccount(data() + "/Otra.qzf", {"B"});
    auto w = newWindow(ui);
    QVERIFY(w->OpenAccount(file));
    // Taken before the new operation is added, so the comparison after No shows that asking the
    // question didn't save the account.
    const QByteArray before = ReadAll(file);
    addOperation(w.get(), "16/06/2024", "Nueva", "1,00", "");

    ui.answers = {mrNo};
    w->Action("FileDelete")->trigger();
    QCOMPARE(ui.boxes.last().caption, QStringLiteral("Advertencia"));
    QCOMPARE(ui.lastText(), QStringLiteral("ESTÁ A PUNTO DE ELIMINAR LA CUENTA :\n\nCASA.QZF\n\n"
                                           "ESTA OPERACIÓN DESTRUIRÁ DEFINITIVAMENTE ESTA CUENTA\n"
                                           "Y SERÁ IMPOSIBLE RESTAURARLA DESPUÉS.\n\n"
                                           "¿ESTÁ SEGURO/A DE QUERER CONTINUAR?"));
    QCOMPARE(ReadAll(file), before); // not written, not deleted
    QVERIFY(QFileInfo::exists(budget));
    QCOMPARE(w->session().fileName(), file);

    ui.answers = {mrYes};
    w->fileDeleteClick();
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(!QFileInfo::exists(budget));
    QVERIFY(QFileInfo::exists(data() + "/Otra.qzf"));
    // After the deletion no trace of the account may remain in the window: the file name, title,
    // page, list entry and rows are checked one by one, since each is updated separately.
    QVERIFY(w->session().fileName().isEmpty());
    QCOMPARE(w->windowTitle(), QStringLiteral("VLK Talvera 2010"));
    QCOMPARE(w->activePage(), MainPage::Notes);
    QCOMPARE(comboRow(w.get(), "Casa"), -1);
    QCOMPARE(w->registerModel()->rowCount(), 0);

    // An account without a budget file goes alone.
    QVERIFY(w->OpenAccount(data() + "/Otra.qzf"));
    ui.answers = {mrYes};
    w->fileDeleteClick();
    QVERIFY(!QFileInfo::exists(data() + "/Otra.qzf"));
}

void TestAccounts::accountCombo()
{
    ScriptedUi ui;
    const QString a = data() + "/Alfa.qzf";
    const QString b = data() + "/Beta.qzf";
    writeAccount(a, {"A"});
    writeAccount(b, {"B1", "B2"});
    auto w = newWindow(ui);
    auto *combo = w->findChild<QComboBox *>(QStringLiteral("ComboCompteOpen"));
    QCOMPARE(combo->toolTip(), QStringLiteral("Seleccionar cuenta"));
    w->openAccountFromCombo(comboRow(w.get(), "Alfa"));
    QCOMPARE(w->session().fileName(), a);
    // Taken after opening. If choosing the same account again wrote it, the pending operation
    // would change these bytes.
    const QByteArray written = ReadAll(a);

    // The open account again: nothing at all.
    addOperation(w.get(), "16/06/2024", "Cambio", "1,00", "");
    w->openAccountFromCombo(comboRow(w.get(), "Alfa"));
    QCOMPARE(ReadAll(a), written);
    QCOMPARE(w->session().fileName(), a);

    // Another: the open one is written first.
    w->openAccountFromCombo(comboRow(w.get(), "Beta"));
    // The change left pending above is written now, because the account is about to be replaced by
    // another.
    QVERIFY(ReadAll(a).contains("<TIERS>Cambio</TIERS>"));
    QCOMPARE(w->session().fileName(), b);
    QCOMPARE(w->registerModel()->rowCount(), 2);
    QCOMPARE(combo->currentText(), QStringLiteral("Beta"));

    // A listed file that is gone: ignored, the combo shows the open account again.
    QVERIFY(QFile::remove(a));
    // Imitates the user's click, which changes the shown text before the command runs. That is why
    // the command has to put "Beta" back itself.
    combo->setCurrentIndex(comboRow(w.get(), "Alfa"));
    w->openAccountFromCombo(comboRow(w.get(), "Alfa"));
    QCOMPARE(w->session().fileName(), b);
    QCOMPARE(combo->currentText(), QStringLiteral("Beta"));
    QVERIFY(ui.boxes.isEmpty());
}

void TestAccounts::closeAndWelcome()
{
    ScriptedUi ui;
    const QString file = data() + "/Casa.qzf";
    writeAccount(file, {"A"});
    auto w = newWindow(ui);
    // With the welcome option on, closing should trigger this action once. The later close with
    // the option off must leave the count at 1.
    QSignalSpy welcome(w->Action("ViewWelcome"), &QAction::triggered);
    w->workspace().options.WelcomeScreen = true;
    QVERIFY(w->OpenAccount(file));
    addOperation(w.get(), "16/06/2024", "Nueva", "1,00", "");
    w->setActivePage(MainPage::Payees); // not one of the account's pages: stays
    w->Action("FileClose")->trigger();
    QVERIFY(ReadAll(file).contains("<TIERS>Nueva</TIERS>"));
    QVERIFY(w->session().fileName().isEmpty());
    QCOMPARE(w->activePage(), MainPage::Payees);
    QCOMPARE(w->windowTitle(), QStringLiteral("VLK Talvera 2010"));
    QCOMPARE(welcome.count(), 1);

    QVERIFY(w->OpenAccount(file));
    QCOMPARE(w->activePage(), MainPage::Register);
    w->workspace().options.WelcomeScreen = false;
    QVERIFY(w->fileCloseClick());
    // Here the close started from the register, a page that is useless without an account, so the
    // window moves to the notes. From the payees page it stayed where it was.
    QCOMPARE(w->activePage(), MainPage::Notes);
    QCOMPARE(welcome.count(), 1);

    // Save now writes and keeps the account open.
    QVERIFY(w->OpenAccount(file));
    addOperation(w.get(), "17/06/2024", "Otra", "2,00", "");
    w->Action("FileSave")->trigger();
    QVERIFY(ReadAll(file).contains("<TIERS>Otra</TIERS>"));
    QCOMPARE(w->session().fileName(), file);
    QVERIFY(ui.boxes.isEmpty());
}

void TestAccounts::closeWhenTheWriteFails()
{
    ScriptedUi ui;
    const QString file = data() + "/Casa.qzf";
    writeAccount(file, {"A"});
    auto w = newWindow(ui);
    QVERIFY(w->OpenAccount(file));
    addOperation(w.get(), "16/06/2024", "Nueva", "1,00", "");
    // Taking away the write permission makes the save fail while the file can still be read, so
    // the account opens normally and fails on closing.
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    ui.answers = {mrNo}; // the read-only box has one button
    QVERIFY(!w->fileCloseClick());
    // Two boxes come in order: first the notice that the file is read-only, then the question
    // whether to go on and lose the changes. No stops the close.
    QCOMPARE(ui.boxes.size(), 2);
    QVERIFY(ui.boxes[0].text.contains("está en modo solo lectura"));
    QCOMPARE(ui.lastText(), QStringLiteral("La cuenta <Casa> no se ha podido guardar:\n\n"
                                           "si continúa, sus últimos cambios se perderán.\n\n"
                                           "¿Continuar de todos modos?"));
    QCOMPARE(w->session().fileName(), file); // still open, nothing lost
    // The operation from the file and the new one are both still in memory, so the user can
    // correct the cause and save again.
    QCOMPARE(w->session().account().Operations.count(), 2);

    // Another account chosen in the list asks the same.
    writeAccount(data() + "/Otra.qzf", {"B"});
    // The second account was created after the window had filled its list, so the list is read
    // again to get a row for it.
    w->FillAccountList();
    ui.answers = {mrNo}; // the read-only box has one button
    w->openAccountFromCombo(comboRow(w.get(), "Otra"));
    QCOMPARE(w->session().fileName(), file);

    ui.answers = {mrYes};
    QVERIFY(w->fileCloseClick());
    QVERIFY(w->session().fileName().isEmpty());
    // Yes closes the account and gives up the change, and the read-only file keeps its old
    // content.
    QVERIFY(!ReadAll(file).contains("Nueva"));
}

void TestAccounts::openFromDialog()
{
    ScriptedUi ui;
    const QString file = data() + "/Casa.qzf";
    writeAccount(file, {"A", "B", "C"});
    auto w = newWindow(ui);
    QString title;
    chooseInFileDialog(file, nullptr, &title);
    w->Action("FileOpen")->trigger();
    QCOMPARE(title, QStringLiteral("Abrir una Cuenta VLK Talvera"));
    QCOMPARE(w->session().fileName(), file);
    QCOMPARE(w->registerModel()->rowCount(), 3);

    // A file chosen in the dialog opens even when the data folder holds one
    // of the same name (that refusal is only for the command line); the
    // account that was open is written first and left as it was.
    QTemporaryDir elsewhere;
    // Has the same name as the account in the data folder, apart from the capital, but it is
    // another file in another folder.
    const QString namesake = elsewhere.filePath("casa.qzf");
    writeAccount(namesake, {"X"});
    const int boxes = ui.boxes.size();
    chooseInFileDialog(namesake);
    w->fileOpenClick();
    QCOMPARE(ui.boxes.size(), boxes);
    // Canonical paths are compared because the system's temporary folder may itself be reached
    // through a link, which would make two correct paths differ as text.
    QCOMPARE(QFileInfo(w->session().fileName()).canonicalFilePath(), QFileInfo(namesake).canonicalFilePath());
    QCOMPARE(registerTexts(w.get()).size(), 1);
    QVERIFY2(registerTexts(w.get()).at(0).startsWith(QStringLiteral("01/06/2024||X")), qPrintable(registerTexts(w.get()).at(0)));
    QCOMPARE(w->windowTitle(), QStringLiteral("casa - VLK Talvera 2010"));
    QVERIFY(ReadAll(file).contains("<TIERS>A</TIERS>"));
    // Back to the data folder's account through the dialog: its own path again.
    chooseInFileDialog(file);
    w->fileOpenClick();
    QCOMPARE(w->session().fileName(), file);
    QCOMPARE(w->registerModel()->rowCount(), 3);

    // Another file elsewhere opens, after the open account is written.
    const QString away = elsewhere.filePath("Viaje.qzf");
    writeAccount(away, {"V"});
    addOperation(w.get(), "16/06/2024", "Nueva", "1,00", "");
    chooseInFileDialog(away);
    w->fileOpenClick();
    // Opening another file writes the account that was open, just as choosing one from the list
    // does.
    QVERIFY(ReadAll(file).contains("<TIERS>Nueva</TIERS>"));
    QCOMPARE(QFileInfo(w->session().fileName()).fileName(), QStringLiteral("Viaje.qzf"));
    QCOMPARE(w->registerModel()->rowCount(), 1);

    // A file that is not an account: the open fails and no account stays open.
    const QString junk = elsewhere.filePath("Roto.qzf");
    writeAll(junk, "esto no es XML");
    chooseInFileDialog(junk);
    w->fileOpenClick();
    QVERIFY(ui.lastText().startsWith(QStringLiteral("No se ha podido abrir el archivo.\n\n")));
    QVERIFY(ui.lastText().contains(QStringLiteral("(línea 1)"))); // the reader's reason and line
    // The account open before has already been closed when the reading fails. The window must show
    // no account, rather than an old name over empty rows.
    QVERIFY(w->session().fileName().isEmpty());
    QCOMPARE(w->registerModel()->rowCount(), 0);
    QCOMPARE(w->windowTitle(), QStringLiteral("VLK Talvera 2010"));
}

// ---- Backup and restore ------------------------------------------------------------

void TestAccounts::formatByteSize_data()
{
    QTest::addColumn<bool>("withBytes");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("negative") << false << qint64(-5) << "";
    // Both 0 and 1 take the singular "byte"; the plural starts at 2. A negative size gives an
    // empty text.
    QTest::newRow("0") << false << qint64(0) << "0 byte";
    QTest::newRow("1") << true << qint64(1) << "1 byte";
    QTest::newRow("2") << false << qint64(2) << "2 bytes";
    // Under 1024 the byte count is already the main text, so asking for the bytes adds nothing in
    // brackets.
    QTest::newRow("1023") << true << qint64(1023) << "1.023 bytes";
    QTest::newRow("1024") << false << qint64(1024) << "1 KB";
    QTest::newRow("1024 with bytes") << true << qint64(1024) << "1 KB (1.024 bytes)";
    // 1536 / 1024 is 1.5, shown as 2: kilobytes are rounded to whole numbers.
    QTest::newRow("1536") << false << qint64(1536) << "2 KB";
    // One byte short of a megabyte stays in kilobytes. The unit is chosen before rounding, so
    // 1023.999 appears as "1.024 KB".
    QTest::newRow("under a MB") << false << qint64(1048575) << "1.024 KB";
    QTest::newRow("1 MB") << false << qint64(1048576) << "1,0 MB";
    QTest::newRow("5,5 MB") << true << qint64(5767168) << "5,5 MB (5.767.168 bytes)";
    // 1500000000 / 1073741824 is about 1.397, shown with one decimal as 1,4.
    QTest::newRow("1,4 GB") << true << qint64(1500000000) << "1,4 GB (1.500.000.000 bytes)";
    // Gigabytes are the largest unit, so two terabytes are shown as 2048 of them.
    QTest::newRow("2 TB") << false << qint64(2199023255552) << "2.048,0 GB";
}

void TestAccounts::formatByteSize()
{
    QFETCH(bool, withBytes);
    QFETCH(qint64, size);
    QFETCH(QString, text);
    QCOMPARE(FormatByteSize(withBytes, size), text);
}

void TestAccounts::backupFileSet()
{
    const QDir d(data());
    // The budget file and the unrelated text file are left out of the set. The accounts come
    // first, sorted without regard to letter case and together with the ".old" file, followed by
    // the two shared files.
    for (const char *name : {"B.QZF", "A.qzf", "A.qzf.old", "A.bdg", "Talvera.xmf", "Grupos.txt", "notas.txt"})
        writeAll(d.filePath(name), "x");
    QVERIFY(d.mkpath("Carpeta.qzf")); // a folder is never part of it
    QVERIFY(d.mkpath("Notas"));
    QVERIFY(d.mkpath("Adjuntos"));
    QVERIFY(QFile::link(d.filePath("nada"), d.filePath("Roto.qzf"))); // a link to nothing neither
    QCOMPARE(listBackupFileSet(data()), QStringList({"A.qzf", "A.qzf.old", "B.QZF", "Talvera.xmf", "Grupos.txt"}));
    // Each file holds one byte and the missing one counts as nothing, so the sum is 2 and no error
    // is raised.
    QCOMPARE(sizeOfFiles(data(), {"A.qzf", "B.QZF", "Falta.qzf"}), qint64(2));
    QVERIFY(listBackupFileSet(data() + "/no/such").isEmpty());
}

void TestAccounts::backupDialog()
{
    ScriptedUi ui;
    const QDir d(data());
    writeAll(d.filePath("Casa.qzf"), QByteArray(3000, 'x'));
    writeAll(d.filePath("Otra.qzf"), QByteArray(2000, 'y'));
    writeAll(d.filePath("Grupos.txt"), "Ahorro\r\n");
    QTemporaryDir target;
    writeAll(target.filePath("Casa.qzf"), QByteArray(1000, 'z')); // an older copy there

    BackupDialog f(workspaceIn(data(), ui));
    QCOMPARE(f.listedFiles(), QStringList({"Casa.qzf", "Otra.qzf", "Grupos.txt"}));
    // The folder is chosen with "Cambiar" only, and the field looks it.
    QVERIFY(child<QLineEdit>(&f, "EditSave")->isReadOnly());
    QCOMPARE(child<QLineEdit>(&f, "EditSave")->palette().color(QPalette::Base), child<QLineEdit>(&f, "EditSave")->palette().color(QPalette::Window));
    QCOMPARE(child<CheckListBox>(&f, "CheckListFile")->checkedCount(), 3);
    // 3000 + 2000 + 8 bytes make 5008, or 4.89 kilobytes, shown as 4: this label cuts the fraction
    // off. Without the second account 3008 bytes remain, shown as 2.
    QCOMPARE(child<QLabel>(&f, "LabelSize")->text(), QStringLiteral("Espacio de disco necesario: 4 Kb"));
    QCOMPARE(child<CheckListBox>(&f, "CheckListFile")->item(0)->foreground().color(), QColor(Qt::blue));
    child<CheckListBox>(&f, "CheckListFile")->setChecked(1, false);
    QCOMPARE(child<QLabel>(&f, "LabelSize")->text(), QStringLiteral("Espacio de disco necesario: 2 Kb"));

    // The data folder itself, written another way, is refused.
    QTemporaryDir links;
    const QString linkToData = links.filePath("datos");
    QVERIFY(QFile::link(data(), linkToData));
    // The capital form is refused by its letter case, the link by where it leads, and the last one
    // after the "." is resolved. A backup written to the data folder would overwrite its own
    // source.
    for (const QString &folder : {data().toUpper(), linkToData, data() + "/."}) {
        // A valid folder is set before each attempt, so the empty folder afterwards shows that the
        // refusal cleared it.
        f.setFolder(target.path());
        // Takes the place of the folder picker, so no real dialog opens. It captures the folder by
        // value, since the dialog keeps the function beyond this pass of the loop.
        f.chooseFolder = [folder](const QString &) { return folder; };
        child<QPushButton>(&f, "ButtonChangeSave")->click();
        QCOMPARE(ui.lastText(), QStringLiteral("Ha seleccionado la carpeta de trabajo de VLK Talvera,\n\n"
                                               "la carpeta de copia de seguridad debe ser diferente de la de la carpeta."));
        QCOMPARE(ui.boxes.last().caption, QStringLiteral("Información"));
        QVERIFY(f.folder().isEmpty());
    }
    // Too little room.
    f.chooseFolder = [&](const QString &) { return target.path(); };
    // Even with the 1000 bytes of the old copy that would be replaced, just 1100 are available,
    // while the checked files need 3008.
    f.freeBytes = [](const QString &) { return qint64(100); };
    child<QPushButton>(&f, "ButtonChangeSave")->click();
    QCOMPARE(ui.lastText(), QStringLiteral("El espacio disponible en este dispositivo no es suficiente para "
                                           "realizar la copia de los archivos"));
    QCOMPARE(ui.boxes.last().caption, QStringLiteral("Advertencia"));
    QVERIFY(f.folder().isEmpty());
    // Room enough: the files the copy replaces count as free.
    f.freeBytes = [](const QString &) { return qint64(1500000000); };
    child<QPushButton>(&f, "ButtonChangeSave")->click();
    QCOMPARE(f.folder(), target.path());
    QCOMPARE(child<QLabel>(&f, "LabelDirSize")->text(), QStringLiteral("Espacio de disco disponible: 1,4 GB (1.500.001.000 bytes)"));

    // Nothing checked and no folder: both said at once, the dialog stays.
    ui.boxes.clear();
    child<CheckListBox>(&f, "CheckListFile")->setAllChecked(false);
    child<QLineEdit>(&f, "EditSave")->clear();
    child<QPushButton>(&f, "ButtonValider")->click();
    QCOMPARE(ui.lastText(), QStringLiteral("La copia de seguridad no puede iniciarse:\n\n- Ningún archivo seleccionado"
                                           "\n- La carpeta de copia de seguridad no ha sido indicada"));
    QCOMPARE(f.result(), int(QDialog::Rejected));
    child<CheckListBox>(&f, "CheckListFile")->setChecked(0, true);
    // A folder that was chosen but no longer exists gets a message of its own, with its path,
    // instead of the one for a missing choice.
    f.setFolder(target.path() + "/gone");
    child<QPushButton>(&f, "ButtonValider")->click();
    QCOMPARE(ui.lastText(), "La copia de seguridad no puede iniciarse:\n\n- La carpeta " + target.path() + "/gone no existe");
    f.setFolder(target.path());
    child<QPushButton>(&f, "ButtonValider")->click();
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(f.checkedFiles(), QStringList({"Casa.qzf"}));

    // An empty data folder gives an empty list.
    QTemporaryDir empty;
    BackupDialog g(workspaceIn(empty.path(), ui));
    g.setFolder(target.path());
    child<QPushButton>(&g, "ButtonValider")->click();
    // With no files to list, just this message appears; the one about nothing being selected isn't
    // added to it.
    QCOMPARE(ui.lastText(), QStringLiteral("La copia de seguridad no puede iniciarse:\n\n- La lista de archivos está vacía"));
}

void TestAccounts::restoreDialog()
{
    ScriptedUi ui;
    QTemporaryDir backup;
    writeAll(backup.filePath("Casa.qzf"), "x");
    writeAll(backup.filePath("Talvera.xmf"), "y");
    RestoreDialog f(workspaceIn(data(), ui));
    // Set before the dialog is shown, because showing it is what lists the files of the folder.
    f.setFolder(backup.path());
    f.show(); // lists the preset folder
    QCOMPARE(f.listedFiles(), QStringList({"Casa.qzf", "Talvera.xmf"}));
    QCOMPARE(child<CheckListBox>(&f, "CheckListFile")->item(1)->foreground().color(), QColor(0, 128, 0));
    f.chooseFolder = [this](const QString &) { return data(); };
    child<QPushButton>(&f, "ButtonChangeSave")->click();
    QCOMPARE(ui.lastText(), QStringLiteral("Ha seleccionado la carpeta de trabajo de VLK Talvera,\n\n"
                                           "la carpeta de restauración debe ser diferente de esta carpeta."));
    // Refusing the folder also empties the file list, which is why the next message names both
    // faults.
    QVERIFY(f.folder().isEmpty());
    child<QPushButton>(&f, "ButtonValider")->click();
    QCOMPARE(ui.lastText(), QStringLiteral("La restauración no ha podido iniciarse:\n\n- La lista de archivos está vacía"
                                           "\n- La carpeta con la copia de seguridad de sus cuentas no ha sido introducida"));
    f.chooseFolder = [&](const QString &) { return backup.path(); };
    child<QPushButton>(&f, "ButtonChangeSave")->click();
    // The files of a newly chosen folder all start out checked, so a full restore needs no further
    // clicks.
    QCOMPARE(child<CheckListBox>(&f, "CheckListFile")->checkedCount(), 2);
    child<CheckListBox>(&f, "CheckListFile")->setAllChecked(false);
    child<QPushButton>(&f, "ButtonValider")->click();
    QCOMPARE(ui.lastText(), QStringLiteral("La restauración no ha podido iniciarse:\n\n- Ningún archivo ha sido seleccionado"));
    child<CheckListBox>(&f, "CheckListFile")->setChecked(0, true);
    child<QPushButton>(&f, "ButtonValider")->click();
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(f.checkedFiles(), QStringList({"Casa.qzf"}));
}

void TestAccounts::backupThenRestore()
{
    ScriptedUi ui;
    const QDir d(data());
    writeAccount(d.filePath("Casa.qzf"), {"A"});
    writeAccount(d.filePath("Otra.qzf"), {"B"});
    writeAll(d.filePath("Casa.bdg"), "presupuesto");
    writeAll(d.filePath("Grupos.txt"), "Ahorro\r\n");
    {
        // Creates the shared file with one payee before the window exists, so that the window
        // reads it at the start. The block ends the life of these temporary objects.
        Account shared;
        shared.Payees.append(new Payee{QStringLiteral("Ana")});
        CategoryTree tree;
        SharedFileGuard guard;
        QVERIFY(WriteSharedFile(ui, guard, d.filePath("Talvera.xmf"), shared, tree));
    }
    // Note bodies and attachments travel with the accounts.
    QVERIFY(d.mkpath("Notas") && d.mkpath("Adjuntos"));
    writeAll(d.filePath("Notas/20240101120000000.html"), "nota A");
    writeAll(d.filePath("Notas/20240102120000000.html"), "nota B");
    writeAll(d.filePath("Adjuntos/factura.pdf"), "pdf");
    QTemporaryDir backup;
    auto w = newWindow(ui);
    QVERIFY(w->Action("FileBackup")->isVisible());
    QVERIFY(w->Action("FileRestore")->isVisible());
    // Shows that the payee came from the shared file, since no account is open yet.
    QCOMPARE(w->session().account().Payees.count(), 1);
    QVERIFY(w->OpenAccount(d.filePath("Casa.qzf")));
    addOperation(w.get(), "16/06/2024", "Antes de la copia", "1,00", "");

    // Backup: the open account is written first; budget files and folders stay out.
    whenShown<BackupDialog>([&](BackupDialog *f) {
        f->setFolder(backup.path());
        child<QPushButton>(f, "ButtonValider")->click();
    });
    w->Action("FileBackup")->trigger();
    // Four files are counted: two accounts, the shared file and the group list. The budget file
    // isn't among them, and notes and attachments have their own counts.
    QCOMPARE(ui.lastText(), QStringLiteral("La copia ha terminado.\n\nArchivos copiados: 4.\n"
                                           "Notas copiadas: 2. Adjuntos copiados: 1."));
    QCOMPARE(ReadAll(backup.filePath("Notas/20240102120000000.html")), QByteArray("nota B"));
    QCOMPARE(ReadAll(backup.filePath("Adjuntos/factura.pdf")), QByteArray("pdf"));
    QCOMPARE(ui.boxes.last().caption, QStringLiteral("Información"));
    QCOMPARE(QDir(backup.path()).entryList(QDir::Files, QDir::Name),
             QStringList({"Casa.qzf", "Grupos.txt", "Otra.qzf", "Talvera.xmf"}));
    QVERIFY(ReadAll(backup.filePath("Casa.qzf")).contains("Antes de la copia"));
    QCOMPARE(ReadAll(backup.filePath("Otra.qzf")), ReadAll(d.filePath("Otra.qzf")));
    // The folder is remembered in the settings, and the restore dialog later opens with it already
    // filled in.
    QCOMPARE(w->workspace().settings->readValueDef("BackupPath", QString()).toString(), backup.path());
    QCOMPARE(w->session().fileName(), d.filePath("Casa.qzf"));

    // Things change after the backup.
    writeAccount(d.filePath("Otra.qzf"), {"B", "Después"});
    const QByteArray changedOtra = ReadAll(d.filePath("Otra.qzf"));
    // Added in memory, not to the file. The restore must save it before replacing the shared file,
    // so that the copy kept aside contains it.
    w->session().account().Payees.append(new Payee{QStringLiteral("Nuevo")});
    // A note written since the backup (newer) stays; a lost one comes back.
    writeAll(d.filePath("Notas/20240101120000000.html"), "nota A cambiada");
    {
        // The time is set two minutes ahead, so the note counts as newer than its backup even if
        // both were written within the clock's resolution. setFileTime() needs an open file, and
        // the block closes it again.
        QFile newer(d.filePath("Notas/20240101120000000.html"));
        QVERIFY(newer.open(QIODevice::ReadWrite));
        QVERIFY(newer.setFileTime(QDateTime::currentDateTime().addSecs(120), QFileDevice::FileModificationTime));
    }
    QVERIFY(QFile::remove(d.filePath("Notas/20240102120000000.html")));

    // The restore wants the account closed.
    ui.answers = {mrNo};
    // With No the command ends before its dialog is opened, which is why no handler for it is
    // registered yet.
    w->fileRestaureAllClick();
    QCOMPARE(ui.lastText(), QStringLiteral("La cuenta <Casa> debe cerrarse,\n\n ¿quiere cerrar esta cuenta ahora?"));
    QCOMPARE(w->session().fileName(), d.filePath("Casa.qzf"));

    QStringList listed;
    whenShown<RestoreDialog>([&](RestoreDialog *f) {
        listed = f->listedFiles(); // the folder of the last backup is offered
        child<QPushButton>(f, "ButtonValider")->click();
    });
    ui.answers = {mrYes};
    w->fileRestaureAllClick();
    QCOMPARE(listed, QStringList({"Casa.qzf", "Otra.qzf", "Talvera.xmf", "Grupos.txt"}));
    // One note is copied back, the lost one. The two files not replaced are the changed note,
    // which is newer, and the attachment, which is still the same.
    QCOMPARE(ui.lastText(), QStringLiteral("La restauración ha terminado.\n\nArchivos copiados: 4.\n"
                                           "Notas copiadas: 1. Adjuntos copiados: 0.\n"
                                           "2 archivo(s) no se han reemplazado porque el que ya estaba es igual "
                                           "de reciente o más reciente."));
    QCOMPARE(ReadAll(d.filePath("Notas/20240101120000000.html")), QByteArray("nota A cambiada"));
    QCOMPARE(ReadAll(d.filePath("Notas/20240102120000000.html")), QByteArray("nota B"));
    QVERIFY(w->session().fileName().isEmpty());
    QCOMPARE(ReadAll(d.filePath("Otra.qzf")), ReadAll(backup.filePath("Otra.qzf")));
    // The shared file came back and was read again.
    QCOMPARE(w->session().account().Payees.count(), 1);
    QCOMPARE(w->session().account().Payees.first()->Name, QStringLiteral("Ana"));
    // What the restore replaced is kept aside, out of the lists.
    const QStringList kept = d.entryList({"Antes de restaurar *"}, QDir::Dirs);
    QCOMPARE(kept.size(), 1);
    const QDir keptDir(d.filePath(kept.first()));
    // The account as it was just before the restore can be recovered from here, including the
    // change made after the backup.
    QCOMPARE(ReadAll(keptDir.filePath("Otra.qzf")), changedOtra);
    QVERIFY(ReadAll(keptDir.filePath("Talvera.xmf")).contains("Nuevo"));
    QVERIFY(!listBackupFileSet(data()).contains(kept.first()));
    QVERIFY(comboRow(w.get(), "Otra") >= 0);

    // Restoring only an account keeps the payees of this run.
    w->session().account().Payees.append(new Payee{QStringLiteral("Luis")});
    whenShown<RestoreDialog>([&](RestoreDialog *f) {
        // Checks the one account and unchecks the rest by comparing names, so the test doesn't
        // depend on the order of the list.
        for (int i = 0; i < child<CheckListBox>(f, "CheckListFile")->count(); ++i)
            child<CheckListBox>(f, "CheckListFile")->setChecked(i, child<CheckListBox>(f, "CheckListFile")->item(i)->text() == QLatin1String("Otra.qzf"));
        child<QPushButton>(f, "ButtonValider")->click();
    });
    // No reply is prepared, since the first restore left no account open and the question about
    // closing it doesn't come up.
    w->fileRestaureAllClick();
    // All three notes and attachments are in place by now, so none is copied and the three are
    // reported as kept.
    QCOMPARE(ui.lastText(), QStringLiteral("La restauración ha terminado.\n\nArchivos copiados: 1.\n"
                                           "Notas copiadas: 0. Adjuntos copiados: 0.\n"
                                           "3 archivo(s) no se han reemplazado porque el que ya estaba es igual "
                                           "de reciente o más reciente."));
    // The shared file wasn't among the restored ones, so it isn't read again: "Ana" from the file
    // and "Luis" from memory both remain.
    QCOMPARE(w->session().account().Payees.count(), 2);
    QCOMPARE(w->session().account().Payees.last()->Name, QStringLiteral("Luis"));
}

// Creates a full QApplication, which the windows, the focus and the simulated keys in these tests
// need.
QTEST_MAIN(TestAccounts)
#include "tst_accountcommands.moc"
