// The account file: exact round trips, the reading rule and its defaults,
// and every way a bad file is refused without touching it.

#include "model/Account.h"
#include "storage/AtomicFile.h"
#include "TestSupport.h"
#include "model/Utils.h"
#include "storage/AccountFile.h"
#include "session/AccountSession.h"
#include "storage/XmlReader.h"
#include "storage/XmlWriter.h"

#include <QtTest>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Writes, reopens and refuses account files in a temporary folder through an AccountSession,
// checking the bytes on disk, the values read back and the messages shown. The round trips fill an
// account, write it, let reopen() load it into a fresh session, and match the result against a
// second account built by the same filler. The reading rules use small hand-made documents put on
// disk with writeAll, and some tests call the document reader, the split functions or the summary
// reader directly. Prompts go to a ScriptedUi, which is given its answers before an open and keeps
// the boxes and attempts for checking afterwards. m_data points into the current session's
// account, so it must be set again whenever m_session is replaced.
const QByteArray kHeader = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";

// An account with every field filled, and the awkward characters in it.
void fillEverything(Account &d)
{
    AccountDetails &u = d.User;
    u.Name = QStringLiteral("Müller & Hÿ");
    u.Surname = QStringLiteral("José Ñandú");
    u.Address1 = QStringLiteral("Calle <Mayor> 1");
    u.Address2 = QStringLiteral("2º B");
    u.PostCode = QStringLiteral("28001");
    u.City = QStringLiteral("Madrid");
    u.Bank = QStringLiteral("Banco Ejemplo");
    u.BankAddress1 = QStringLiteral("Paseo 3");
    u.BankAddress2 = QStringLiteral("Local 4");
    u.CodeBank = QStringLiteral("28002");
    u.CityBank = QStringLiteral("Alcalá");
    u.TelBank = QStringLiteral("+34 910 000 000");
    u.FaxBank = QStringLiteral("910 000 001");
    u.SiteBank = QStringLiteral("https:/" "/banco.example/¿acceso?a=1&b=2");
    u.IdBank = QStringLiteral("1234");
    u.IdBranch = QStringLiteral("5678");
    u.IdControlDigits = QStringLiteral("01");
    u.IdAccount = QStringLiteral("0123456789");
    u.IdIban = QStringLiteral("ES00 1234 5678 0101 2345 6789");
    u.IdBic = QStringLiteral("BANKESMMXXX");
    u.Password = QStringLiteral("clé1");
    u.CurrencyString = QStringLiteral("€");
    u.LastSaved = QStringLiteral("01/02/2024");
    u.Reconciliation = QStringLiteral("31/01/2024");
    u.ScheduleDetails = false;
    u.ScheduleInsert = false; // due occurrences are listed, not inserted, when reopened
    u.ScheduleDayMin = 45;
    // With this on, the balance goes into the file's SOLDE element. The summary test turns it off
    // and expects an empty element instead.
    u.BalanceAllowed = true;
    u.Crypt = true;
    u.CounterValue = true;
    u.CounterMultiply = 1;
    u.CounterRate = 166.386;
    u.CounterCurrency = QStringLiteral("Pts");
    u.Group = QStringLiteral("Casa & Familia");
    // This must agree with the first operation below. A creation operation found on reading sets
    // the opening balance and creation date, so its debit of 150,00 on 01/01/2024 has to give the
    // same -150,00 and the same date, or the round trip would not compare equal.
    u.OpeningBalance = QStringLiteral("-150,00");
    u.CreationDate = QStringLiteral("01/01/2024");
    u.AllowedOverdraft = QStringLiteral("500,00");
    u.MaxAmount = QStringLiteral("9000,00");
    u.AlertOverdraft = true;
    u.AlertMaxAmount = true;
    u.AlertSchedules = true;
    u.AlertBudget = false;
    u.AlertBudgetDetail = true;

    // Schedules and budget lines are handed to the account's lists as plain pointers, and nothing
    // here deletes them afterwards. Operations go in as unique_ptr through appendOperation.
    auto *e = new Schedule;
    e->StartDate = "20/01/2030"; e->EndDate = "20/12/2030"; // not due in the tests
    e->Type = "Gasto"; e->Payee = "Iberdrola";
    e->Amount = "45,30"; e->Category = "Vivienda"; e->Subcategory = "Electricidad"; e->Note = "Luz & gas";
    e->Period = "Mensual"; e->OperationType = 0; e->LinkedAccount = "Ahorro"; e->Notice = true;
    d.Schedules.append(e);
    auto *b = new BudgetLine;
    b->OperationType = 1; b->Period = "Anual"; b->StartDate = "01/01/2024"; b->EndDate = "31/12/2024";
    b->Category = "Salario"; b->Subcategory = "Nómina"; b->Amount = "24000,00";
    d.Budgets.append(b);

    auto op = std::make_unique<Operation>();
    op->Date = "01/01/2024"; op->DateValue = "01/01/2024"; op->Payee = kCreationPayee; op->Debit = "150,00"; op->Type = "Gasto";
    d.appendOperation(std::move(op));
    op = std::make_unique<Operation>();
    op->Date = "05/01/2024"; op->DateValue = "07/01/2024"; op->Type = "Tarjeta"; op->Payee = "Peña & Hijos";
    op->Category = kSplitCategory;
    SplitLine l1; l1.Category = "Alimentación"; l1.Subcategory = "Restaurante"; l1.Amount = "12,50";
    // The empty subcategory checks that a line with nothing between its two semicolons keeps its
    // shape. The two amounts, 12,50 and 7,50, add up to the operation's debit of 20,00.
    SplitLine l2; l2.Category = "Ocio"; l2.Subcategory = ""; l2.Amount = "7,50";
    op->Splits = {l1, l2};
    // A bare CR beside an LF is the hard case. An XML reader turns a raw CR into LF, so the CR
    // only survives if the writer stores it as a character reference.
    op->Notes = QStringLiteral("a<b & 5 € línea1\rlínea2\nlínea3 \"citas\"");
    op->Debit = "20,00"; op->Mark = "R"; op->MarkDate = "31/01/2024"; op->LinkedAccount = "Ahorro";
    op->LinkId = "{01234567-89AB-CDEF-0123-456789ABCDEF}"; op->Attachment = "20240105120000000-ticket.pdf";
    d.appendOperation(std::move(op));
    op = std::make_unique<Operation>();
    op->Date = "10/01/2024"; op->DateValue = "10/01/2024"; op->Type = "Ingreso"; op->Payee = "Empresa"; op->Category = "Salario";
    // A note made only of blanks must come back as three blanks, neither trimmed nor taken as
    // empty.
    op->Credit = "2000,00"; op->Mark = "P"; op->Notes = QStringLiteral("   ");
    d.appendOperation(std::move(op));
}

// The first argument is the expected account and the second the one read back. A QCOMPARE that
// fails here marks the test as failed but returns only from this helper, so the calling test goes
// on with its next line.
void compareOperations(const Account &a, const Account &b)
{
    QCOMPARE(b.Operations.count(), a.Operations.count());
    for (int i = 0; i < a.Operations.count(); ++i) {
        const Operation &x = *a.Operations.at(i), &y = *b.Operations.at(i);
        QCOMPARE(y.Date.text(), x.Date.text());
        // A record without a value date is read with its operation date there, so an empty
        // DateValue on the expected side stands for Date.
        QCOMPARE(y.DateValue.text(), x.DateValue.isEmpty() ? x.Date.text() : x.DateValue.text());
        QCOMPARE(y.Type, x.Type);
        QCOMPARE(y.Payee, x.Payee);
        QCOMPARE(y.Category, x.Category);
        QCOMPARE(y.Subcategory, x.Subcategory);
        // Packing turns the list into one string, which compares the number of lines and their
        // three fields at once. It also replaces separators inside a field with blanks, so a
        // difference of that kind alone would not show here.
        QCOMPARE(packSplits(y.Splits), packSplits(x.Splits));
        QCOMPARE(y.Notes, x.Notes);
        QCOMPARE(y.Debit.text(), x.Debit.text());
        QCOMPARE(y.Credit.text(), x.Credit.text());
        QCOMPARE(y.Mark, x.Mark);
        QCOMPARE(y.MarkDate, x.MarkDate);
        QCOMPARE(y.LinkedAccount, x.LinkedAccount);
        QCOMPARE(y.LinkId, x.LinkId);
        QCOMPARE(y.Attachment, x.Attachment);
        // Ids are positions in the file, counted from 0. This holds only when no record was
        // dropped on reading, since a dropped record still uses up its number.
        QCOMPARE(y.Id, i);
    }
}

} // namespace

class TestAccountFile : public QObject
{
    Q_OBJECT

private:
    // Qt Test runs the test functions on one object, so this folder and its files last through the
    // whole run. A file name used by two tests refers to the same file.
    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedUi> m_ui; // made before the sessions it is handed to
    std::unique_ptr<AccountSession> m_session;
    // Points into the account owned by m_session and dangles as soon as that session is replaced,
    // so each place that makes a session sets it again.
    Account *m_data = nullptr;
    // The fixture's prompts, with a new script.
    ScriptedUi &restartedUi()
    {
        // The object stays the same and only its script and records start over. The current
        // session was built on this ScriptedUi, so making a new one here would leave the session
        // with a dead reference.
        m_ui->restart();
        return *m_ui;
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Fills the open account with every field; reopening it asks nothing.
    void fillOpenAccount()
    {
        // The fields are set directly, not through an edit, so the session doesn't count itself as
        // modified. A later write therefore keeps the stored save date, which the byte-for-byte
        // comparisons rely on.
        fillEverything(*m_data);
        m_session->setLastPassword(m_data->User.Password);
    }
    // Opens a file into a fresh session, which knows the password typed last.
    bool reopen(const QString &file, QString *alerts = nullptr)
    {
        // The password is copied out before the reset because it lives in the session about to be
        // destroyed. On a first call without a session it is simply empty.
        const QString password = m_session ? m_session->lastPassword() : QString();
        m_session.reset();
        m_session = std::make_unique<AccountSession>(*m_ui);
        m_session->setLastPassword(password);
        // Set before the open, so that even after a refusal m_data is valid and shows the new
        // session's account.
        m_data = &m_session->account();
        QString a;
        // The name is set first so that a refused open has something to clear. Tests then check
        // that fileName() is empty.
        m_session->setFileName(file);
        const bool ok = m_session->open(file, a);
        if (alerts)
            *alerts = a;
        return ok;
    }

private Q_SLOTS:
    void init()
    {
        // A fixed "today" keeps the results independent of the real date. The save date test
        // expects exactly 15/06/2024, and the filler's schedule of 2030 stays in the future.
        Dates::setTodayForTesting(QDate(2024, 6, 15));
        m_ui = std::make_unique<ScriptedUi>();
        m_session = std::make_unique<AccountSession>(*m_ui);
        m_data = &m_session->account();
        m_session->setLastPassword(QString());
        // The test starts from a session with nothing to save, whatever setting it up may have
        // marked.
        m_session->markUnchanged();
    }
    void cleanup()
    {
        // The session goes before the prompts because it was built on a reference to them. m_data
        // is cleared too, as the account it pointed to is gone.
        m_session.reset();
        m_ui.reset();
        m_data = nullptr;
        Dates::setTodayForTesting(QDate());
    }

    // Qt Test finds these private slots by itself and runs them in this order, with init() before
    // and cleanup() after each one. A slot whose name ends in _data fills the table for the test
    // of the same name, which then runs once for each row, with init() and cleanup() around each
    // run.
    void roundTripIsByteExact();
    void roundTripKeepsEveryValue();
    void clearTextWhenNotCrypted();
    void emptyAccountDefaults();
    void readingRule();
    void splitCategory_data();
    void splitCategory();
    void splitSeparatorsInNamesRoundTrip_data();
    void splitSeparatorsInNamesRoundTrip();
    void creationOperationSetsOpeningBalance();
    void versionZeroScrambledValues();
    void badFilesAreRefusedAndKept_data();
    void badFilesAreRefusedAndKept();
    void unknownVersionRefused_data();
    void unknownVersionRefused();
    void knownVersionForms_data();
    void knownVersionForms();
    void missingFile();
    void password();
    void readOnlyFileNotWritten();
    void failedWriteKeepsOldFile();
    void precedentDate();
    void autoBackupCopy();
    void balanceAlerts_data();
    void balanceAlerts();
    void summary();
    void hugeValues();
    void nestedRecordsRefused();
    void splitFieldOfBarsReadInOnePass();
    void scheduleDayCountBounded_data();
    void scheduleDayCountBounded();
    void amountsBeyondTheLimitNeverWrap();
    void pipesAndFoldersAreNotRead();
    void generatedAccountsRoundTrip_data();
    void generatedAccountsRoundTrip();
    void windows1252FileResavedStably();
    void errorLineBeyondTheBytesGivenBack();
    void duplicateFieldsKeepTheirDefaults();
};

void TestAccountFile::roundTripIsByteExact()
{
    // The document makes a full circle: memory to file, file to a new session, and that session to
    // a second file. Because the second write uses only what was read, equal bytes show that
    // reading lost nothing the writer stores.
    fillOpenAccount();
    const QString a = path("rt.qzf");
    QVERIFY(m_session->write(a));
    const QByteArray first = ReadAll(a);
    QVERIFY(first.startsWith(kHeader));
    QVERIFY(first.contains("&#8364;"));        // the euro sign as a reference, never "?"
    QVERIFY(!first.contains("clé1"));           // scrambled
    QVERIFY(first.contains("&#13;"));           // a CR in a note survives
    QVERIFY(reopen(a));
    const QString b = path("rt2.qzf");
    QVERIFY(m_session->write(b));
    QCOMPARE(ReadAll(b), first);
    // The sections come in their order.
    const qsizetype i1 = first.indexOf("<INFOSDATA>"), i2 = first.indexOf("<PRIVATEDATA>"),
                    i3 = first.indexOf("<ECHEANCESDATA>"), i4 = first.indexOf("<BUDGETDATA>"),
                    i5 = first.indexOf("<COMPTEDATA>");
    // indexOf gives -1 for a missing section, so i1 > 0 followed by the rising chain proves both
    // that the five sections are there and that they are in order.
    QVERIFY(i1 > 0 && i1 < i2 && i2 < i3 && i3 < i4 && i4 < i5);
}

void TestAccountFile::roundTripKeepsEveryValue()
{
    fillOpenAccount();
    // A second account is filled the same way because reopen() destroys the session's account
    // along with the values that were written. The expected side has to live outside the session.
    Account original;
    fillEverything(original);
    const QString a = path("values.qzf");
    QVERIFY(m_session->write(a));
    QVERIFY(reopen(a));
    const AccountDetails &u = m_data->User, &o = original.User;
    QCOMPARE(u.Name.text(), o.Name.text());
    QCOMPARE(u.Surname.text(), o.Surname.text());
    QCOMPARE(u.Address1.text(), o.Address1.text());
    QCOMPARE(u.SiteBank.text(), o.SiteBank.text());
    QCOMPARE(u.IdIban.text(), o.IdIban.text());
    QCOMPARE(u.IdBic.text(), o.IdBic.text());
    QCOMPARE(u.Password.text(), o.Password.text());
    QCOMPARE(u.CurrencyString.text(), QStringLiteral("€"));
    QCOMPARE(u.LastSaved.text(), o.LastSaved.text());
    QCOMPARE(u.Reconciliation.text(), o.Reconciliation.text());
    QCOMPARE(u.ScheduleDetails, false);
    QCOMPARE(u.ScheduleInsert, false);
    // 45 is not the default of 61, nor is the rate below its default of 6.55957, so these checks
    // pass only if the values came from the file.
    QCOMPARE(u.ScheduleDayMin, 45);
    QCOMPARE(u.CounterValue, true);
    QCOMPARE(u.CounterMultiply, 1);
    QCOMPARE(u.CounterRate, 166.386);
    QCOMPARE(u.CounterCurrency.text(), QStringLiteral("Pts"));
    QCOMPARE(u.Group.text(), o.Group.text());
    QCOMPARE(u.OpeningBalance, QStringLiteral("-150,00"));
    QCOMPARE(u.AllowedOverdraft, o.AllowedOverdraft);
    QCOMPARE(u.MaxAmount, o.MaxAmount);
    QVERIFY(u.AlertOverdraft && u.AlertMaxAmount && u.AlertSchedules && !u.AlertBudget && u.AlertBudgetDetail);
    QCOMPARE(m_data->Schedules.count(), 1);
    const Schedule &e = *m_data->Schedules.at(0);
    QCOMPARE(e.StartDate, QStringLiteral("20/01/2030"));
    QCOMPARE(e.EndDate, QStringLiteral("20/12/2030"));
    QCOMPARE(e.Type, QStringLiteral("Gasto"));
    QCOMPARE(e.Payee, QStringLiteral("Iberdrola"));
    QCOMPARE(e.Category, QStringLiteral("Vivienda"));
    QCOMPARE(e.Subcategory, QStringLiteral("Electricidad"));
    QCOMPARE(e.Period, QStringLiteral("Mensual"));
    QCOMPARE(e.Note, QStringLiteral("Luz & gas"));
    QCOMPARE(e.LinkedAccount, QStringLiteral("Ahorro"));
    QVERIFY(e.Notice);
    QCOMPARE(e.Amount, QStringLiteral("45,30"));
    QCOMPARE(m_data->Budgets.count(), 1);
    QCOMPARE(m_data->Budgets.at(0)->Subcategory, QStringLiteral("Nómina"));
    // QCOMPARE needs both sides to have the same type, hence the cast to the field's quint8.
    QCOMPARE(m_data->Budgets.at(0)->OperationType, quint8(1));
    compareOperations(original, *m_data);
    QCOMPARE(m_data->currencySymbol(), QStringLiteral("€"));
}

void TestAccountFile::clearTextWhenNotCrypted()
{
    fillOpenAccount();
    // Must come after the filler, which turns scrambling on.
    m_data->User.Crypt = false;
    const QString a = path("clear.qzf");
    QVERIFY(m_session->write(a));
    const QByteArray bytes = ReadAll(a);
    // The file is ISO-8859-1, so "é" is the single byte E9. The literal is cut in two because a
    // hex escape takes in the digits that follow it, and "\xE91" would be read as one oversized
    // character.
    QVERIFY(bytes.contains("<IDC>cl\xE9" "1</IDC>"));
    QVERIFY(bytes.contains("<CRYPT>False</CRYPT>"));
    // -150,00 - 20,00 + 2000,00 gives 1830,00, written with a dot for the thousands. The euro sign
    // is not in ISO-8859-1, so it appears as a character reference.
    QVERIFY(bytes.contains("<SOLDE>1.830,00 &#8364;</SOLDE>"));
    QVERIFY(reopen(a));
    QCOMPARE(m_data->User.Password.text(), QStringLiteral("clé1"));
    QVERIFY(!m_data->User.Crypt);
}

void TestAccountFile::emptyAccountDefaults()
{
    const QString a = path("defaults.qzf");
    // The root is called X and there is no version, yet the file opens: an INFOSDATA section is
    // enough here and a missing version reads as 0. The foreign documents refused in the bad file
    // test are well formed but have no such section.
    writeAll(a, "<X><INFOSDATA/></X>");
    QVERIFY(reopen(a));
    const AccountDetails &u = m_data->User;
    QCOMPARE(u.CounterMultiply, 1);
    QVERIFY(!u.ScheduleDetails);
    QVERIFY(!u.ScheduleInsert);
    QVERIFY(!u.BalanceAllowed);
    // This alert is on by default, unlike the other switches checked here, so an absent element
    // must not be read as "off".
    QVERIFY(u.AlertBudgetDetail);
    QCOMPARE(u.ScheduleDayMin, 61);
    QCOMPARE(u.CounterRate, 6.55957);
    QCOMPARE(u.OpeningBalance, QStringLiteral("0,00"));
    QCOMPARE(u.AllowedOverdraft, QStringLiteral("0,00"));
    QCOMPARE(u.MaxAmount, QStringLiteral("0,00"));
    QVERIFY(!u.Crypt);
    QVERIFY(u.Password.isEmpty());
    QCOMPARE(m_data->Operations.count(), 0);
}

void TestAccountFile::readingRule()
{
    const QString a = path("rule.qzf");
    // One document holds a case for each rule: a field given twice in a section, a field repeated
    // in another section, an unreadable yes/no, an unreadable number, a decimal comma, a note
    // given twice in a record, and a record without a date. Fields of a record are counted within
    // that record, which is why DATE may appear in two of them and still be taken.
    writeAll(a, kHeader + "<VLK_KX_V5><INFOSDATA><Version>1</Version><CRYPT>false</CRYPT><OKSOLDE>1</OKSOLDE></INFOSDATA>"
                          "<PRIVATEDATA><IDBIC>A</IDBIC><IDBIC>B</IDBIC><BANK>Uno</BANK><ECHEANCED>yes</ECHEANCED>"
                          "<ECHEANCEDAYMIN>abc</ECHEANCEDAYMIN><CONTRETAUX>1,5</CONTRETAUX></PRIVATEDATA>"
                          "<COMPTEDATA>"
                          "<RECORDCOMPTE><DATE>01/01/2024</DATE><CREDIT>1,00</CREDIT><NOTES>x</NOTES><NOTES>y</NOTES></RECORDCOMPTE>"
                          "<RECORDCOMPTE><TIERS>sin fecha</TIERS></RECORDCOMPTE>"
                          "<RECORDCOMPTE><DATE>03/01/2024</DATE><DEBIT>2,00</DEBIT></RECORDCOMPTE>"
                          "</COMPTEDATA><EXTRA><BANK>Dos</BANK></EXTRA></VLK_KX_V5>");
    QVERIFY(reopen(a));
    const AccountDetails &u = m_data->User;
    QVERIFY(u.IdBic.isEmpty());                 // two elements: neither counts
    QVERIFY(u.Bank.isEmpty());                  // BANK also appears elsewhere in the document
    QVERIFY(!u.ScheduleDetails);                      // "yes" is unreadable: the default
    QCOMPARE(u.ScheduleDayMin, 61);
    // "1,5" is read with the comma as decimal separator.
    QCOMPARE(u.CounterRate, 1.5);
    QVERIFY(u.BalanceAllowed == false);          // SOLDEAUTORISE absent
    // Three records are in the file, but the middle one has no date and is left out.
    QCOMPARE(m_data->Operations.count(), 2);
    QCOMPARE(m_data->Operations.at(0)->Id, 0);
    QCOMPARE(m_data->Operations.at(1)->Id, 2); // the dropped record still counts
    // NOTES appears twice in that record, so neither "x" nor "y" is kept.
    QVERIFY(m_data->Operations.at(0)->Notes.isEmpty());
    // The record has no value date, so it takes the operation date.
    QCOMPARE(m_data->Operations.at(0)->DateValue.text(), QStringLiteral("01/01/2024"));
}

void TestAccountFile::splitCategory_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines"); // "cat/scat/amount"
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("one") << "C;S;1,00|" << QStringList({"C/S/1,00"});
    // The number of lines equals the number of bars, and text after the last bar is dropped. One
    // bar gives one line here, and the row without a bar gives none even though its text looks
    // complete.
    QTest::newRow("one with junk after") << "C;S;1,00|junk" << QStringList({"C/S/1,00"});
    // The expected text is two adjacent literals that the compiler joins into "C//2,00", a line
    // with an empty subcategory.
    QTest::newRow("two") << "A;B;1,00|C;;2,00|" << QStringList({"A/B/1,00", "C/" "/2,00"});
    // Without a semicolon, the text up to the bar becomes the amount, and category and subcategory
    // stay empty.
    QTest::newRow("missing separators") << "abc|" << QStringList({"/" "/abc"});
    QTest::newRow("no bar") << "A;B;1,00" << QStringList();
    QTest::newRow("bars only") << "|||" << QStringList({"/" "/", "/" "/", "/" "/"});
    // The first line uses up both semicolons. "C" and "D" then have none left, so each is read as
    // an amount alone.
    QTest::newRow("semicolons run out") << "A;B;1|C|D|" << QStringList({"A/B/1", "/" "/C", "/" "/D"});
    // The search for a semicolon doesn't stop at a bar: the category runs to the first ";" and is
    // "A|B|C", then "D", then "E" up to the next bar. The field holds three bars, so two empty
    // lines follow. The bars in the category are still there because unpackSplits itself cleans
    // nothing.
    QTest::newRow("semicolon after the bars") << "A|B|C;D;E|" << QStringList({"A|B|C/D/E", "/" "/", "/" "/"});
    // Category and subcategory are cut at 30 characters and the amount at 15, so the 40, 35 and 20
    // given come out shorter.
    QTest::newRow("long pieces cut") << QString(40, 'x') + ";" + QString(35, 'y') + ";12345678901234567890|"
                                     << QStringList({QString(30, 'x') + "/" + QString(30, 'y') + "/123456789012345"});
}

void TestAccountFile::splitCategory()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QStringList got;
    for (const SplitLine &l : unpackSplits(text))
        got << l.Category.text() + "/" + l.Subcategory.text() + "/" + l.Amount.text();
    QCOMPARE(got, lines);
}

void TestAccountFile::splitSeparatorsInNamesRoundTrip_data()
{
    QTest::addColumn<QString>("splitCategory");
    QTest::addColumn<QStringList>("lines"); // "cat/scat/amount", as read and as written again
    // The two bars make two lines. The first takes "a|b" as its category, which reading an account
    // turns into "a b", and the second finds nothing left and is empty.
    QTest::newRow("bar in a category") << "a|b;S;1,00|" << QStringList({"a b/S/1,00", "/" "/"});
    // One bar means one line. Its category is the text before the semicolon, a bar, which becomes
    // a single blank.
    QTest::newRow("bar alone") << "|;" << QStringList({" /" "/"});
    // The third field runs to the bar and so holds "1;5". Its semicolon becomes a blank, giving "1
    // 5".
    QTest::newRow("semicolon in an amount") << "C;S;1;5|" << QStringList({"C/S/1 5"});
    QTest::newRow("clean lines") << "A;B;1,00|C;;2,00|" << QStringList({"A/B/1,00", "C/" "/2,00"});
}

void TestAccountFile::splitSeparatorsInNamesRoundTrip()
{
    // A separator read from a file is cleaned on reading, and the lines read
    // back are the lines written, save after save (they used to multiply).
    QFETCH(QString, splitCategory);
    QFETCH(QStringList, lines);
    const QString a = path("splits.qzf");
    // The same separators are put in the categories of a schedule, a budget line and the operation
    // itself, since they are cleaned in these places too and not just in split lines.
    QByteArray doc = kHeader + "<VLK_KX_V5><INFOSDATA><Version>1</Version></INFOSDATA><ECHEANCESDATA><RECORDECHEANCES>"
                     "<CATECH>x|y</CATECH><SCATECH>z;w</SCATECH></RECORDECHEANCES></ECHEANCESDATA><BUDGETDATA>"
                     "<RECORDBUDGET><CATBUD>x|y</CATBUD><SCATBUD>z;w</SCATBUD></RECORDBUDGET></BUDGETDATA><COMPTEDATA>"
                     "<RECORDCOMPTE><DATE>01/01/2024</DATE><CAT>x|y</CAT><SCAT>z;w</SCAT><VENTILECAT>";
    // The document is declared ISO-8859-1 while the row is added as UTF-8. That works because the
    // rows are plain ASCII, where both give the same bytes; an accented row would be misread.
    doc += splitCategory.toUtf8() + "</VENTILECAT><DEBIT>1,00</DEBIT></RECORDCOMPTE></COMPTEDATA></VLK_KX_V5>";
    writeAll(a, doc);
    // Captures this rather than m_data's current value, so after each reopen it reads the new
    // session's account.
    const auto shown = [this] {
        QStringList got;
        for (const SplitLine &l : m_data->Operations.at(0)->Splits)
            got << l.Category.text() + "/" + l.Subcategory.text() + "/" + l.Amount.text();
        return got;
    };
    QByteArray previous;
    // Three rounds are needed. The first file is hand-made and differs in layout from a saved one,
    // so bytes are compared only from the second round on, each time with the file written in the
    // round before.
    for (int round = 0; round < 3; ++round) {
        QVERIFY(reopen(a));
        QCOMPARE(m_data->Operations.count(), 1);
        QCOMPARE(shown(), lines);
        QCOMPARE(m_data->Operations.at(0)->Category, QStringLiteral("x y"));
        QCOMPARE(m_data->Operations.at(0)->Subcategory, QStringLiteral("z w"));
        QCOMPARE(m_data->Schedules.at(0)->Category, QStringLiteral("x y"));
        QCOMPARE(m_data->Schedules.at(0)->Subcategory, QStringLiteral("z w"));
        QCOMPARE(m_data->Budgets.at(0)->Category, QStringLiteral("x y"));
        QCOMPARE(m_data->Budgets.at(0)->Subcategory, QStringLiteral("z w"));
        QVERIFY(m_session->write(a));
        const QByteArray written = ReadAll(a);
        if (round > 0)
            QCOMPARE(written, previous);
        previous = written;
    }
    // Lines built in memory with separators in them read back cleaned, never split.
    QList<SplitLine> built(1);
    built[0].Category = QStringLiteral("p|q");
    built[0].Subcategory = QStringLiteral("r;s");
    built[0].Amount = QStringLiteral("3,00");
    const QList<SplitLine> back = unpackSplits(packSplits(built));
    // If the bar in "p|q" were packed as it stands, the field would hold two bars and unpack to
    // two lines. One line back shows that packSplits replaces separators before joining.
    QCOMPARE(back.size(), 1);
    QCOMPARE(back[0].Category.text(), QStringLiteral("p q"));
    QCOMPARE(back[0].Subcategory.text(), QStringLiteral("r s"));
    QCOMPARE(back[0].Amount.text(), QStringLiteral("3,00"));
}

void TestAccountFile::creationOperationSetsOpeningBalance()
{
    const QString a = path("creation.qzf");
    // With no declaration, XML is read as UTF-8, which is how this source file stores the accented
    // payee. The file also gives an opening balance and a creation date that differ from the
    // operation's, to see which one wins.
    writeAll(a, QByteArray("<VLK_KX_V5><INFOSDATA><Version>1</Version></INFOSDATA><PRIVATEDATA>") + // UTF-8, no declaration
                          "<SOLDEINITIAL>99,00</SOLDEINITIAL><DATECREATION>02/02/2020</DATECREATION></PRIVATEDATA>"
                          "<COMPTEDATA><RECORDCOMPTE><DATE>01/01/2024</DATE><TIERS>Creación de la cuenta</TIERS>"
                          "<DEBIT>150,00</DEBIT></RECORDCOMPTE></COMPTEDATA></VLK_KX_V5>");
    QVERIFY(reopen(a));
    // The creation operation wins over SOLDEINITIAL: a debit of 150,00 gives -150,00 and not
    // 99,00. Its date likewise replaces 02/02/2020.
    QCOMPARE(m_data->User.OpeningBalance, QStringLiteral("-150,00"));
    QCOMPARE(m_data->User.CreationDate.text(), QStringLiteral("01/01/2024"));
    QVERIFY(isCreationOperation(QStringLiteral("Creación de la cuenta")));
    // The payee must match exactly, including the capital letter, or the operation is an ordinary
    // one.
    QVERIFY(!isCreationOperation(QStringLiteral("creación de la cuenta")));
}

void TestAccountFile::versionZeroScrambledValues()
{
    // Version 0 files keep a scrambled value in its escaped form. The file
    // holds "Huh&htwBS|pz" (the scrambled forms of "Ana" and "amp;Luis" around
    // a plain "&"), serialised as "Huh&amp;htwBS|pz".
    const QString a = path("v0.qzf");
    // There is no Version element, so this counts as version 0, and CRYPT makes the name a
    // scrambled value.
    QByteArray doc = kHeader + "<VLK_KX_V5><INFOSDATA><CRYPT>True</CRYPT></INFOSDATA><PRIVATEDATA><NAME>";
    doc += "Huh&amp;htwBS|pz";
    doc += "</NAME><CURRENCYSTRING>&#8364;</CURRENCYSTRING></PRIVATEDATA></VLK_KX_V5>";
    writeAll(a, doc);
    QVERIFY(reopen(a));
    // The currency string is stored in clear even though CRYPT is True, so it must be read without
    // unscrambling.
    QCOMPARE(m_data->User.CurrencyString.text(), QStringLiteral("€"));
    // The text between the tags, as serialised, unscrambled: the & stays
    // escaped, so "&amp;" comes out as the unscrambled "&", "a", "m", "p", ";".
    QCOMPARE(m_data->User.Name.text(), QStringLiteral("Ana\u00FEZfi4amp;Luis"));
}

void TestAccountFile::badFilesAreRefusedAndKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // There are two kinds of refusal. A file the XML reader can't get through gives the first
    // message plus the reason, while a well-formed document that isn't an account gives the second
    // one alone.
    const QString cannot = QStringLiteral("No se ha podido abrir el archivo.");
    const QString incompatible = QStringLiteral("Archivo no compatible con esta versión de VLK Talvera");
    QTest::newRow("not well formed") << QByteArray(kHeader + "<VLK_KX_V5><INFOSDATA></VLK_KX_V5>") << cannot;
    QTest::newRow("truncated") << QByteArray(kHeader + "<VLK_KX_V5><INFOSDATA><Version>1</Version></INFOSDATA><COMPTEDATA><RECORDCOMPTE><DATE>01/01/20")
                               << cannot;
    QTest::newRow("empty file") << QByteArray() << cannot;
    QTest::newRow("a QIF file") << QByteArray("!Type:Bank\nD01/01/2024\nT-10.00\nPMercadona\n^\n") << cannot;
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\xfe", 5) << cannot;
    // The byte FF can't occur in UTF-8, so a file declared as such has to be refused rather than
    // read with a replacement character.
    QTest::newRow("bad utf-8") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><VLK_KX_V5><INFOSDATA>\xff</INFOSDATA></VLK_KX_V5>")
                               << cannot;
    QTest::newRow("another XML format") << QByteArray(kHeader + "<OFX><BANKMSGSRSV1/></OFX>") << incompatible;
    QTest::newRow("the shared file") << QByteArray(kHeader + "<PARTAGE_VLK_KX_V4><TIERSDATA/></PARTAGE_VLK_KX_V4>") << incompatible;
}

void TestAccountFile::badFilesAreRefusedAndKept()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // The restart comes before the open so that the count of boxes below covers this refusal
    // alone.
    ScriptedUi &ui = restartedUi();
    // An account is open first; the bad file must leave no account open.
    fillOpenAccount();
    m_session->setFileName(path("bad.qzf"));
    const QString a = path("bad.qzf");
    writeAll(a, bytes);
    bool failedHook = false;
    // Connected before the open, or the signal would be missed. The lambda refers to a local
    // variable, which is acceptable because cleanup() destroys this session before anything else
    // can make it emit again.
    QObject::connect(m_session.get(), &AccountSession::openFailed, [&] { failedHook = true; });
    QString alerts;
    // Calls open() on the current session and not reopen(), which would start from an empty
    // session and could not show that the account open before is emptied.
    QVERIFY(!m_session->open(a, alerts));
    QVERIFY(failedHook);
    QVERIFY(m_session->fileName().isEmpty());
    QCOMPARE(ui.boxes.size(), 1);
    const QString shown = ui.boxes.first().text;
    if (message.startsWith(QStringLiteral("No se ha podido abrir"))) {
        // The reader's reason and the line of the fault follow.
        static const QRegularExpression reason(QStringLiteral("^No se ha podido abrir el archivo\\.\n\n.+ \\(línea \\d+\\)$"));
        QVERIFY2(reason.match(shown).hasMatch(), qPrintable(shown));
    } else {
        QCOMPARE(shown, message);
    }
    // The session is still the same one, so m_data is valid, and the three operations filled in
    // above must be gone from it.
    QCOMPARE(m_data->Operations.count(), 0);
    QCOMPARE(ReadAll(a), bytes);
}

void TestAccountFile::unknownVersionRefused_data()
{
    QTest::addColumn<QByteArray>("versions");
    QTest::newRow("2") << QByteArray("<Version>2</Version>");
    QTest::newRow("letters") << QByteArray("<Version>abc</Version>");
    QTest::newRow("decimal") << QByteArray("<Version>2.0</Version>");
    // Worth 1 as a number, but the version is compared as text and not calculated, so it is
    // refused.
    QTest::newRow("one point zero") << QByteArray("<Version>1.0</Version>");
    // This is 2^64 + 1. A conversion that wrapped at 64 bits would turn it into 1 and accept the
    // file.
    QTest::newRow("twenty digits") << QByteArray("<Version>18446744073709551617</Version>");
    QTest::newRow("negative") << QByteArray("<Version>-1</Version>");
    QTest::newRow("two elements") << QByteArray("<Version>1</Version><Version>1</Version>");
    // Either element would be accepted alone, as 0 or as empty. Being given twice is enough for a
    // refusal.
    QTest::newRow("two elements, one empty") << QByteArray("<Version>0</Version><Version/>");
}

void TestAccountFile::unknownVersionRefused()
{
    QFETCH(QByteArray, versions);
    ScriptedUi &ui = restartedUi();
    const QString a = path("v2.qzf");
    const QByteArray bytes = kHeader + "<VLK_KX_V5><INFOSDATA>" + versions
                             + "<CRYPT>True</CRYPT></INFOSDATA><COMPTEDATA/></VLK_KX_V5>";
    writeAll(a, bytes);
    QVERIFY(!reopen(a));
    QCOMPARE(ui.lastText(), QStringLiteral("Archivo no compatible con esta versión de VLK Talvera"));
    QCOMPARE(ui.boxes.last().caption, QStringLiteral("Advertencia"));
    QVERIFY(m_session->fileName().isEmpty());
    QCOMPARE(ReadAll(a), bytes);
    QString balance, group;
    // The summary reader applies the same version check, so a file that can't be opened shows no
    // balance either.
    QVERIFY(!readAccountSummary(a, balance, group));
}

void TestAccountFile::knownVersionForms_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    // The count is the number of Version elements found and the text is their content. An absent
    // or empty version means 0, and blanks around the digit are allowed, but a sign is not.
    QTest::addColumn<int>("version"); // -1: refused
    QTest::newRow("absent") << 0 << QString() << 0;
    QTest::newRow("empty") << 1 << QString() << 0;
    QTest::newRow("0") << 1 << QStringLiteral("0") << 0;
    QTest::newRow("1") << 1 << QStringLiteral("1") << 1;
    QTest::newRow("1 with blanks") << 1 << QStringLiteral(" 1\n") << 1;
    QTest::newRow("plus one") << 1 << QStringLiteral("+1") << -1;
    QTest::newRow("abc") << 1 << QStringLiteral("abc") << -1;
    QTest::newRow("duplicated") << 2 << QStringLiteral("1") << -1;
}

void TestAccountFile::knownVersionForms()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    QFETCH(int, version);
    // accountFileVersion returns an optional, and value_or(-1) turns "no known version" into the
    // number the table uses for a refusal.
    QCOMPARE(accountFileVersion(count, text).value_or(-1), version);
}

void TestAccountFile::missingFile()
{
    ScriptedUi &ui = restartedUi();
    QString alerts;
    QVERIFY(!m_session->open(path("nowhere.qzf"), alerts));
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.boxes.first().text, QStringLiteral("El archivo no existe"));
    QCOMPARE(ui.boxes.first().detail, path("nowhere.qzf"));
    // A folder is said to be one, never "El archivo no existe".
    QVERIFY(QDir().mkpath(path("Carpeta.qzf")));
    QVERIFY(!m_session->open(path("Carpeta.qzf"), alerts));
    // The script wasn't restarted in between, so the box for the missing file is still counted.
    QCOMPARE(ui.boxes.size(), 2);
    QCOMPARE(ui.boxes.last().text, QStringLiteral("Es una carpeta, no un archivo"));
    QCOMPARE(ui.boxes.last().detail, path("Carpeta.qzf"));
}

void TestAccountFile::password()
{
    fillOpenAccount();
    // fillOpenAccount() made the session remember the password, and reopen() carries it over. It
    // is cleared here so that the question really is asked. The blocks below depend on their
    // order, as each reopen starts from the password the previous session knew.
    m_session->setLastPassword(QString());
    const QString a = path("pw.qzf");
    QVERIFY(m_session->write(a));
    {
        ScriptedUi &ui = restartedUi();
        // Three wrong answers use up the three attempts. The first differs from the right one only
        // in its capitals and the last is one character short.
        ui.passwords = {"CLÉ1", "x", "clé"}; // letter case counts
        QVERIFY(!reopen(a));
        QCOMPARE(ui.attempts, QStringList({"1er intento", "2º intento", "3º intento"}));
        QCOMPARE(ui.boxes.size(), 3);
        QCOMPARE(ui.boxes.first().text, QStringLiteral("¡Contraseña incorrecta!"));
        QVERIFY(m_session->fileName().isEmpty());
    }
    {
        // With no answers in the script, the first question counts as cancelled: one attempt, and
        // no second question.
        ScriptedUi &ui = restartedUi(); // cancel at once
        QVERIFY(!reopen(a));
        QCOMPARE(ui.attempts.size(), 1);
    }
    {
        ScriptedUi &ui = restartedUi();
        ui.passwords = {"x", "clé1"};
        QVERIFY(reopen(a));
        // A successful open stores the password in the session, which is what lets the next block
        // open the file in silence.
        QCOMPARE(m_session->lastPassword(), QStringLiteral("clé1"));
        QCOMPARE(m_data->Operations.count(), 3);
    }
    {
        ScriptedUi &ui = restartedUi(); // same password as the account opened last: no question
        QVERIFY(reopen(a));
        QVERIFY(ui.attempts.isEmpty());
    }
}

void TestAccountFile::readOnlyFileNotWritten()
{
    ScriptedUi &ui = restartedUi();
    fillOpenAccount();
    const QString a = path("ro.qzf");
    writeAll(a, "old bytes");
    QFile::setPermissions(a, QFileDevice::ReadOwner);
    // The refusal comes before the file is touched, so the old bytes are still there to compare.
    QVERIFY(!m_session->write(a));
    QCOMPARE(ReadAll(a), QByteArray("old bytes"));
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.boxes.first().caption, QStringLiteral("Error"));
    QVERIFY(ui.boxes.first().text.startsWith(QStringLiteral("Imposible guardar la cuenta:\n\nEl archivo <ro.qzf> está en modo solo lectura,")));
    // Write permission is given back so that a later use of the file or the removal of the folder
    // isn't hindered.
    QFile::setPermissions(a, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestAccountFile::failedWriteKeepsOldFile()
{
    ScriptedUi &ui = restartedUi();
    fillOpenAccount();
    const QString a = path("full.qzf");
    QVERIFY(m_session->write(a));
    const QByteArray before = ReadAll(a);
    // The new document must outgrow the limit set below, which is the old size plus 1000 bytes.
    // 3000 records with at least 23 bytes each for the date element alone come to more than
    // 69.000.
    for (int i = 0; i < 3000; ++i) {
        auto op = std::make_unique<Operation>();
        op->Date = "01/03/2024";
        op->Debit = "1,00";
        m_data->appendOperation(std::move(op));
    }
    // A file size limit makes a write fail partway without needing a full disk. It applies to the
    // whole process, including the test's own output to a file, so it is in force only around the
    // one write.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays as it was, so an ordinary user may
    // raise the soft one again.
    small.rlim_cur = before.size() + 1000;
    // Going over the limit sends SIGXFSZ, which ends the process by default. When it is ignored,
    // the write call returns an error instead, and that is the failure to be tested.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    // The result is kept and checked only after the limit and the signal handler are restored. A
    // failing QVERIFY returns at once and would leave the small limit on for the tests that
    // follow.
    const bool ok = m_session->write(a);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    QVERIFY(!ok);
    QCOMPARE(ReadAll(a), before);
    QVERIFY(ui.lastText().startsWith(QStringLiteral("Imposible guardar la cuenta:")));
    // The target folder gone: a message, no crash.
    QVERIFY(!m_session->write(path("gone/sub/x.qzf")));
}

void TestAccountFile::precedentDate()
{
    fillOpenAccount();
    const QString a = path("prec.qzf");
    m_session->markUnchanged();
    QVERIFY(m_session->write(a));
    // The account wasn't modified, so the save date it already had is written again.
    QVERIFY(ReadAll(a).contains("<PRECEDENT>01/02/2024</PRECEDENT>"));
    // A commit without record changes is enough to mark the account as modified, and the next
    // write then stores the pinned date of today.
    m_session->edit(RecordChanges()).commit();
    QVERIFY(m_session->write(a));
    QVERIFY(ReadAll(a).contains("<PRECEDENT>15/06/2024</PRECEDENT>"));
    QCOMPARE(m_data->User.LastSaved.text(), QStringLiteral("01/02/2024")); // memory unchanged
    // write() doesn't clear the modified mark or update the date in memory.
    QVERIFY(m_session->isModified());
}

void TestAccountFile::autoBackupCopy()
{
    ScriptedUi &ui = restartedUi();
    fillOpenAccount();
    const QString backup = path("backup");
    QDir().mkpath(backup);
    m_session->setBackupFolder(backup);
    QVERIFY(m_session->write(path("copied.qzf")));
    QCOMPARE(ReadAll(backup + "/copied.qzf"), ReadAll(path("copied.qzf")));
    m_session->setBackupFolder(path("does-not-exist"));
    // A backup folder that doesn't exist is skipped without a message, and the account itself is
    // still written.
    QVERIFY(m_session->write(path("copied.qzf")));
    QVERIFY(ui.boxes.isEmpty());
    // A backup folder that can't be written: the account is written, a warning follows.
    const QString blocked = path("blocked");
    QDir().mkpath(blocked);
    QDir().mkpath(blocked + "/copied.qzf"); // a folder in the way of the copy
    m_session->setBackupFolder(blocked);
    QVERIFY(m_session->write(path("copied.qzf")));
    QCOMPARE(ui.lastText(), QStringLiteral("No se ha podido hacer la copia de seguridad automática."));
    m_session->setBackupFolder(QString());
}

void TestAccountFile::balanceAlerts_data()
{
    QTest::addColumn<bool>("dec");
    QTest::addColumn<bool>("max");
    QTest::addColumn<QString>("overdraft");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QStringList>("amounts"); // signed operations
    QTest::addColumn<QString>("text");
    // A balance of -520,00 against an allowed overdraft of 500,00 is 20,00 too much.
    QTest::newRow("overdraft exceeded") << true << false << "500,00" << "0,00" << QStringList({"-520,00"})
                                        << "- El importe de descubierto autorizado (fijado a 500,00 €) ha sido superado por 20,00 €.\n\n";
    QTest::newRow("maximum exceeded") << false << true << "0,00" << "1000,00" << QStringList({"1500,00"})
                                      << "- El saldo máximo fijado a 1000,00 € ha sido superado por 500,00 €.\n  Puede ahorrar o invertir.\n\n";
    // -0,10 - 0,20 - 0,30 + 0,30 is exactly the -0,30 allowed, and reaching the limit is not
    // exceeding it. Added up in binary floating point, the sum would come out slightly beyond 0.3
    // and raise a false alert.
    QTest::newRow("exactly zero is fine") << true << false << "0,30" << "0,00"
                                          << QStringList({"-0,10", "-0,20", "-0,30", "0,30"})
                                          << "- No existe ninguna alerta.";
    // With both alerts off the text becomes empty, which differs from the next row, where an
    // overdraft that can't be read leaves the caller's text as it was.
    QTest::newRow("switches off") << false << false << "0,00" << "0,00" << QStringList({"-99,00"}) << "";
    QTest::newRow("overdraft not a number") << true << false << "abc" << "0,00" << QStringList({"-99,00"})
                                            << "unchanged";
}

void TestAccountFile::balanceAlerts()
{
    QFETCH(bool, dec);
    QFETCH(bool, max);
    QFETCH(QString, overdraft);
    QFETCH(QString, maximum);
    QFETCH(QStringList, amounts);
    QFETCH(QString, text);
    // No currency is set, so the euro sign in the expected texts is the default symbol.
    AccountDetails &u = m_data->User;
    u.AlertOverdraft = dec;
    u.AlertMaxAmount = max;
    u.AllowedOverdraft = overdraft;
    u.MaxAmount = maximum;
    for (const QString &a : amounts) {
        auto op = std::make_unique<Operation>();
        op->Date = "01/01/2024";
        // The sign only chooses the field: "-520,00" becomes a debit of "520,00". Debits are
        // stored without a minus.
        if (a.startsWith('-'))
            op->Debit = a.mid(1);
        else
            op->Credit = a;
        m_data->appendOperation(std::move(op));
    }
    // A starting text that no alert produces, so "left untouched" can be told from "set to empty".
    QString out = QStringLiteral("unchanged");
    m_session->buildBalanceAlerts(out);
    QCOMPARE(out, text);
}

void TestAccountFile::summary()
{
    fillOpenAccount();
    const QString a = path("sum.qzf");
    QVERIFY(m_session->write(a));
    QString balance, group;
    QVERIFY(readAccountSummary(a, balance, group));
    QCOMPARE(balance, QStringLiteral("1.830,00 €"));
    QCOMPARE(group, QStringLiteral("Casa & Familia"));
    m_data->User.BalanceAllowed = false;
    QVERIFY(m_session->write(a));
    QVERIFY(ReadAll(a).contains("<SOLDE/>"));
    // Cleared because it still holds the balance read earlier, which would hide whether the next
    // call fills it.
    balance.clear();
    // The file is valid, but it carries no balance, and the summary reader reports that as
    // failure.
    QVERIFY(!readAccountSummary(a, balance, group));
    QVERIFY(balance.isEmpty());
    writeAll(path("junk.qzf"), "not xml at all");
    QVERIFY(!readAccountSummary(path("junk.qzf"), balance, group));
    QVERIFY(!readAccountSummary(path("missing.qzf"), balance, group));
}

void TestAccountFile::hugeValues()
{
    // A note of 5 MB and absurd amounts read back without trouble.
    auto op = std::make_unique<Operation>();
    op->Date = "01/01/2024";
    op->Notes = QString(5 * 1024 * 1024, QLatin1Char('n'));
    op->Debit = QStringLiteral("99999999999999999999999999,99");
    m_data->appendOperation(std::move(op));
    const QString a = path("huge.qzf");
    QVERIFY(m_session->write(a));
    QVERIFY(reopen(a));
    QCOMPARE(m_data->Operations.at(0)->Notes.size(), 5 * 1024 * 1024);
    QVERIFY(!m_data->Operations.at(0)->Debit.isValid());
    // An amount that can't be read counts as nothing, so the only operation leaves the balance at
    // 0 cents.
    QCOMPARE(m_data->ComputeBalances(QString()).Final.cents(), 0);
}

void TestAccountFile::nestedRecordsRefused()
{
    // Operation records inside operation records: every field would count for
    // each open record. Beyond a small depth the file is refused, and kept.
    const QString a = path("anidado.qzf");
    QByteArray doc = kHeader + "<VLK_KX_V5><INFOSDATA><Version>1</Version></INFOSDATA><COMPTEDATA>";
    // Each record is opened inside the previous one and none is closed until the end, so the
    // reader meets 5000 open records at once.
    const int depth = 5000;
    for (int i = 0; i < depth; ++i)
        doc += "<RECORDCOMPTE><DATE>01/01/2024</DATE><DEBIT>1,00</DEBIT>";
    for (int i = 0; i < depth; ++i)
        doc += "</RECORDCOMPTE>";
    doc += "</COMPTEDATA></VLK_KX_V5>";
    writeAll(a, doc);
    // The document is loaded directly first to check the reason, then through a session to check
    // that the account stays empty and the file keeps its bytes.
    AccountDocument d;
    QVERIFY(!d.load(a));
    QVERIFY2(d.error().contains(QStringLiteral("anidados")), qPrintable(d.error()));
    ScriptedUi &ui = restartedUi();
    QVERIFY(!reopen(a));
    QVERIFY(m_data->Operations.isEmpty());
    QCOMPARE(ReadAll(a), doc);

    // A few levels, as older files may hold, still read.
    QByteArray shallow = kHeader + "<VLK_KX_V5><INFOSDATA><Version>1</Version></INFOSDATA><COMPTEDATA>";
    for (int i = 0; i < 3; ++i)
        shallow += "<RECORDCOMPTE><DATE>01/01/2024</DATE>";
    shallow += "</RECORDCOMPTE></RECORDCOMPTE></RECORDCOMPTE></COMPTEDATA></VLK_KX_V5>";
    const QString b = path("poco.qzf");
    writeAll(b, shallow);
    // The object that just failed is used again, so load() must start afresh and not carry over
    // the earlier error.
    QVERIFY(d.load(b));
}

void TestAccountFile::splitFieldOfBarsReadInOnePass()
{
    // A split field of two million "|" and no ";": one empty line per bar
    // (each search for the missing ";" used to run to the end of the field).
    const QString bars(2'000'000, QLatin1Char('|'));
    const QList<SplitLine> lines = unpackSplits(bars);
    QCOMPARE(lines.size(), bars.size());
    QVERIFY(lines.first().Category.isEmpty() && lines.last().Amount.isEmpty());
    // It packs back to the same field.
    QCOMPARE(packSplits(lines), QStringLiteral(";;|").repeated(2'000'000));
}

void TestAccountFile::scheduleDayCountBounded_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("read");
    // Values that can be read are brought into the range 31 to 1000, while text that isn't a
    // usable number gives the default of 61. This is why 100000000, which fits an int, becomes
    // 1000, but the twenty nines, which don't, become 61.
    QTest::newRow("inside") << QByteArray("90") << 90;
    QTest::newRow("lowest") << QByteArray("31") << 31;
    QTest::newRow("highest") << QByteArray("1000") << 1000;
    QTest::newRow("too many") << QByteArray("100000000") << 1000;
    QTest::newRow("beyond int") << QByteArray("99999999999999999999") << 61;
    QTest::newRow("zero") << QByteArray("0") << 31;
    QTest::newRow("negative") << QByteArray("-5") << 31;
    QTest::newRow("not a number") << QByteArray("muchos") << 61;
}

void TestAccountFile::scheduleDayCountBounded()
{
    // The days back for due schedules stay within what the parameters offer.
    QFETCH(QByteArray, stored);
    QFETCH(int, read);
    const QString a = path("dias.qzf");
    writeAll(a, kHeader + "<VLK_KX_V5><INFOSDATA><Version>1</Version></INFOSDATA><PRIVATEDATA><ECHEANCEDAYMIN>" + stored
                    + "</ECHEANCEDAYMIN></PRIVATEDATA></VLK_KX_V5>");
    QVERIFY(reopen(a));
    QCOMPARE(m_data->User.ScheduleDayMin, read);
}

void TestAccountFile::amountsBeyondTheLimitNeverWrap()
{
    // 200 credits of 900.000.000.000.000,00 used to add up past the 64-bit
    // count and show a negative balance. Such amounts are refused as
    // unreadable (their text kept); the largest allowed ones add up exactly.
    const QString a = path("enorme.qzf");
    QByteArray doc = kHeader + "<VLK_KX_V5><INFOSDATA><Version>1</Version></INFOSDATA><COMPTEDATA>";
    // In cents each of these is 9 * 10^16, and 200 of them make 1,8 * 10^19, above the 64-bit
    // maximum of about 9,2 * 10^18.
    for (int i = 0; i < 200; ++i)
        doc += "<RECORDCOMPTE><DATE>01/01/2024</DATE><CREDIT>900000000000000,00</CREDIT></RECORDCOMPTE>";
    // The same number of credits at the highest accepted amount add up to about 2 * 10^16 cents,
    // well within range.
    for (int i = 0; i < 200; ++i)
        doc += "<RECORDCOMPTE><DATE>02/01/2024</DATE><CREDIT>999999999999,99</CREDIT></RECORDCOMPTE>";
    doc += "</COMPTEDATA></VLK_KX_V5>";
    writeAll(a, doc);
    QVERIFY(reopen(a));
    // An unreadable amount doesn't drop its record: all 400 are kept, and the first 200 add
    // nothing to the balance.
    QCOMPARE(m_data->Operations.count(), 400);
    QVERIFY(!m_data->Operations.at(0)->Credit.isValid());
    QCOMPARE(m_data->Operations.at(0)->Credit.text(), QStringLiteral("900000000000000,00"));
    QVERIFY(m_data->Operations.at(399)->Credit.isValid());
    const Money final = m_data->ComputeBalances(QString()).Final;
    QVERIFY(!final.isNegative());
    QCOMPARE(final.cents(), 200 * qint64(99999999999999));
    // Nothing is lost when it is written back.
    QVERIFY(m_session->write(a));
    QVERIFY(ReadAll(a).contains("<CREDIT>900000000000000,00</CREDIT>"));
}


void TestAccountFile::pipesAndFoldersAreNotRead()
{
    // Reading a named pipe waits for a writer for ever; a folder has nothing
    // to read. Every reader refuses both at once, and says why.
    const QString fifo = path("Tubo.qzf");
    // mkfifo fails if the name is already taken, so no other test may use this one in the shared
    // folder.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = path("Carpeta.qzf");
    QVERIFY(QDir().mkpath(folder));

    for (const QString &target : {fifo, folder}) {
        AccountDocument d;
        // Starts as true, so the check for false further down also proves that the call inside the
        // lambda really ran and returned.
        bool loaded = true;
        // Opening a pipe for reading can block for ever, so each read runs inside this helper. It
        // is given the pipe even when the target is the folder.
        QVERIFY(returnsWithoutWriter(fifo, [&] { loaded = d.load(target); }));
        QVERIFY(!loaded);
        QVERIFY2(d.error().startsWith(QStringLiteral("No se puede abrir \"")), qPrintable(d.error()));

        QString balance, group;
        bool summarised = true;
        QVERIFY(returnsWithoutWriter(fifo, [&] { summarised = readAccountSummary(target, balance, group); }));
        QVERIFY(!summarised);

        QString error;
        bool copied = true;
        QVERIFY(returnsWithoutWriter(fifo, [&] { copied = copyFileStream(target, path("copia.qzf"), &error); }));
        QVERIFY(!copied);
        // A refused copy must not leave an empty destination behind. The same name serves both
        // targets, so a leftover from the pipe would also show up for the folder.
        QVERIFY(!QFileInfo::exists(path("copia.qzf")));

        ScriptedUi &ui = restartedUi();
        bool opened = true;
        // Each target gets a fresh session built on the same prompts, and m_data has to follow it.
        m_session = std::make_unique<AccountSession>(*m_ui);
        m_data = &m_session->account();
        QVERIFY(returnsWithoutWriter(fifo, [&] {
            QString alerts;
            opened = m_session->open(target, alerts);
        }));
        QVERIFY(!opened);
        QCOMPARE(ui.boxes.size(), 1);
        // The comparison ignores case because the phrase may stand at the start of the sentence
        // with a capital, as in "Es una carpeta".
        QVERIFY2(ui.boxes[0].text.contains(target == fifo ? QStringLiteral("no es un archivo normal")
                                                          : QStringLiteral("es una carpeta"),
                                                     Qt::CaseInsensitive),
                 qPrintable(ui.boxes[0].text));
    }
    // A reader or copy that had replaced the pipe with an ordinary file would show here.
    QCOMPARE(QFileInfo(fifo).isFile(), false); // still the pipe
}


namespace {
// An account of `count` operations that uses every field and every kind of
// split, repeated values (which the reader shares) next to unique ones, and
// the characters that need care: Latin-1 and Windows-1252 letters, "& < >",
// CR and CR LF, blanks alone, characters above U+00FF (one outside the BMP).
void fillGenerated(Account &d, int count)
{
    fillEverything(d);
    // None of these may contain "|" or ";", since reading turns both into blanks in categories and
    // the comparison would fail. Positions 5 and 6 are blanks alone and an empty text, which Type
    // never gets because it takes only the first four.
    const QStringList texts = {QStringLiteral("Mercadona"), QStringLiteral("Peña & Hijos <S.L.>"),
                               QStringLiteral("Café “Oriente” – Ñandú"), QStringLiteral("Œuvre Šárka žluť €"),
                               QStringLiteral("Ωμέγα ✓ \U0001F600"), QStringLiteral("  "), QString(),
                               QStringLiteral("ÿ¡¿ª°±µ¶·»½ÀÆÐ×Þß")};
    for (int i = 0; i < count; ++i) {
        auto op = std::make_unique<Operation>();
        const QDate day = QDate(2024, 2, 1).addDays(i / 7);
        op->Date = Dates::format(day);
        op->DateValue = Dates::format(day.addDays(i % 3));
        // The fields step through the list at different speeds, by 4, 3, 5 and 11, so the same
        // values recur in changing combinations and not in one fixed pattern.
        op->Type = texts[i % 4];
        op->Payee = texts[(i / 3) % texts.size()];
        op->Category = texts[(i / 5) % texts.size()];
        op->Subcategory = texts[(i / 11) % texts.size()];
        // Every thirteenth operation is a split, which overrides the category chosen above.
        if (i % 13 == 0) {
            op->Category = kSplitCategory;
            SplitLine a, b, c;
            a.Category = texts[i % texts.size()];
            // Adding 10 keeps the decimals at two digits: i = 13 gives "13,23" and i = 0 gives
            // "0,10".
            a.Amount = QStringLiteral("%1,%2").arg(i % 900).arg(i % 90 + 10);
            b.Subcategory = QStringLiteral("Sub & <%1>").arg(i % 7);
            b.Amount = QStringLiteral("-1,00");
            op->Splits = {a, b};
            // For odd i a third line with all three fields empty is added, so i = 13 has three
            // lines and i = 26 has two. An empty last line must not get lost.
            if (i % 2)
                op->Splits.append(c); // an empty line
        }
        // Half of the operations get a note and the rest keep none. The first kind mixes a bare
        // CR, a CR LF and an LF, which must come back different from each other.
        switch (i % 6) {
        case 0: op->Notes = QStringLiteral("Nota %1: línea\rdos\r\ntres\nfin & <más> €").arg(i); break;
        case 1: op->Notes = texts[(i / 6) % texts.size()]; break;
        case 2: op->Notes = QStringLiteral("\tTab y \"comillas\" 'simples' \U00010348"); break;
        default: break;
        }
        // The decimals are padded with a zero, so i = 5 gives "5,05" and not "5,5".
        const QString amount = QStringLiteral("%1,%2").arg(i % 5000).arg(i % 100, 2, 10, QLatin1Char('0'));
        if (i % 4 == 0)
            op->Credit = amount;
        else
            op->Debit = amount;
        // Replaces the debit if there was one, and for i = 0 or 36 stands beside a credit. The
        // text isn't an amount but must still survive the round trip as text.
        if (i % 9 == 0)
            op->Debit = QStringLiteral("no es un importe");
        op->Mark = i % 3 == 0 ? QStringLiteral("R") : (i % 3 == 1 ? QStringLiteral("P") : QString());
        op->MarkDate = i % 3 == 0 ? op->Date.text() : QString();
        op->LinkedAccount = i % 17 == 0 ? QStringLiteral("Ahorro & Co") : QString();
        op->LinkId = i % 17 == 0 ? QStringLiteral("{%1-ABCD}").arg(i) : QString();
        op->Attachment = i % 19 == 0 ? QStringLiteral("2024%1-recibo ñ.pdf").arg(i) : QString();
        d.appendOperation(std::move(op));
    }
}
} // namespace

void TestAccountFile::generatedAccountsRoundTrip_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("few") << 40;
    // Over the writer's piece size and the reader's step for giving bytes back.
    QTest::newRow("many") << 30000;
}

void TestAccountFile::generatedAccountsRoundTrip()
{
    QFETCH(int, count);
    Account original;
    fillGenerated(original, count);
    // This account was built outside the session, so its password has to be given here for
    // reopen() to ask nothing.
    m_session->setLastPassword(original.User.Password);

    // The document built whole and the one saved in pieces are the same bytes.
    const QByteArray built = buildAccountDocument(original);
    const QString first = path("generada.qzf");
    QVERIFY(saveAccount(*m_ui, original, false, first));
    const QByteArray saved = ReadAll(first);
    // The sizes are compared first because that failure shows two numbers, whereas the plain
    // comparison below only says that the bytes differ.
    QCOMPARE(saved.size(), built.size());
    QVERIFY(saved == built);
    // Characters outside ISO-8859-1 are written as decimal references. 128512 is U+1F600, so a
    // character stored as two UTF-16 units becomes one reference and not two.
    QVERIFY(saved.contains("&#128512;") && saved.contains("&#8364;") && saved.contains("&#13;"));

    // Read back: the same records.
    QVERIFY(reopen(first));
    compareOperations(original, *m_data);
    QCOMPARE(m_data->Schedules.count(), 1);
    QCOMPARE(m_data->Budgets.count(), 1);
    QCOMPARE(m_data->Schedules.at(0)->Note, QStringLiteral("Luz & gas"));

    // A file the program saved is saved again byte for byte.
    const QString second = path("generada2.qzf");
    // This writes from the session that just read the file, unlike the first save, which came from
    // the account in memory.
    QVERIFY(m_session->write(second));
    const QByteArray resaved = ReadAll(second);
    QVERIFY(resaved == saved);
    QVERIFY(reopen(second));
    const QString third = path("generada3.qzf");
    QVERIFY(m_session->write(third));
    QVERIFY(ReadAll(third) == resaved);

    // The reader over bytes in memory and the general reader give the same records.
    AccountDocument inMemory;
    QVERIFY(inMemory.loadData(saved));
    OperationList ops;
    QVERIFY(inMemory.ReadOperations(ops));
    Account viaMemory;
    // The records are moved into an account only so that compareOperations can be used. ops must
    // not be read after this.
    viaMemory.Operations = std::move(ops);
    compareOperations(original, viaMemory);
}

void TestAccountFile::windows1252FileResavedStably()
{
    // A file of another program: Windows-1252 bytes (the euro sign as 0x80,
    // curly quotes), entities, a CR LF, no indentation. Read, saved, and the
    // saved file saved again gives the very same bytes.
    const QString a = path("cp1252.qzf");
    // The header declares ISO-8859-1, but the bytes 80, 93 and 94 would be control characters
    // there. They are read as Windows-1252, as the euro sign and the curly quotes.
    const QByteArray doc = kHeader
        + "<VLK_KX_V5><INFOSDATA><Version>1</Version><CRYPT>False</CRYPT></INFOSDATA><COMPTEDATA>"
          "<RECORDCOMPTE><DATE>02/03/2024</DATE><TYPE>Tarjeta</TYPE><TIERS>Caf\xe9 \x93Sol\x94 \x80</TIERS>"
          "<NOTES>a &amp; b &lt;c&gt; &#8364;&#x3A9;\r\nfin</NOTES><DEBIT>12,50</DEBIT></RECORDCOMPTE>"
          "</COMPTEDATA></VLK_KX_V5>";
    writeAll(a, doc);
    QVERIFY(reopen(a));
    QCOMPARE(m_data->Operations.count(), 1);
    const Operation &o = *m_data->Operations.at(0);
    QCOMPARE(o.Payee, QStringLiteral("Café “Sol” €"));
    // The raw CR LF in the file becomes a single LF, as XML requires. Only a CR written as a
    // reference would be kept.
    QCOMPARE(o.Notes, QStringLiteral("a & b <c> €Ω\nfin"));
    const QString b = path("cp1252-1.qzf");
    QVERIFY(m_session->write(b));
    const QByteArray once = ReadAll(b);
    // The "é" stays one byte, while the quotes and the euro sign, which ISO-8859-1 lacks, change
    // from single bytes into references. The first save therefore differs from the source file,
    // and only the second can be compared byte for byte.
    QVERIFY(once.contains("<TIERS>Caf\xe9 &#8220;Sol&#8221; &#8364;</TIERS>"));
    QVERIFY(reopen(b));
    const QString c = path("cp1252-2.qzf");
    QVERIFY(m_session->write(c));
    QVERIFY(ReadAll(c) == once);
}

void TestAccountFile::errorLineBeyondTheBytesGivenBack()
{
    // A fault near the end of a large file is told at its line, though the
    // bytes before it were given back while reading.
    QByteArray doc = kHeader + "<VLK_KX_V5>\n<INFOSDATA><Version>1</Version></INFOSDATA>\n<COMPTEDATA>\n";
    const QByteArray record = "<RECORDCOMPTE>\n<DATE>01/01/2024</DATE>\n<NOTES>" + QByteArray(200, 'x')
        + "</NOTES>\n</RECORDCOMPTE>\n";
    for (int i = 0; i < 60000; ++i) // 4 lines each, about 15 MB
        doc += record;
    // The closing tag says V6 where V5 was opened, so the document stops being well formed only at
    // its very last tag.
    doc += "</COMPTEDATA>\n</VLK_KX_V6>\n"; // line 240006
    const QString a = path("roto.qzf");
    writeAll(a, doc);
    AccountDocument d;
    QVERIFY(!d.load(a));
    QVERIFY2(d.error().contains(QStringLiteral("línea 240006")), qPrintable(d.error()));
    AccountDocument inMemory;
    QVERIFY(!inMemory.loadData(doc));
    // Reading from a file and from memory must report the same reason and the same line.
    QCOMPARE(inMemory.error(), d.error());
}

void TestAccountFile::duplicateFieldsKeepTheirDefaults()
{
    // A field given twice in a record is not taken (the record keeps the
    // default); the next record is read as usual.
    const QString a = path("dobles.qzf");
    // The first record repeats its payee, debit and value date, the second has the same fields
    // once, and the third repeats its date. The second shows that the count starts over with each
    // record.
    writeAll(a, kHeader
                    + "<VLK_KX_V5><INFOSDATA><Version>1</Version></INFOSDATA><COMPTEDATA>"
                      "<RECORDCOMPTE><DATE>01/01/2024</DATE><TIERS>Uno</TIERS><TIERS>Dos</TIERS>"
                      "<DEBIT>1,00</DEBIT><DEBIT>2,00</DEBIT><DATEVALUE>03/01/2024</DATEVALUE>"
                      "<DATEVALUE>04/01/2024</DATEVALUE><CAT>A;B</CAT></RECORDCOMPTE>"
                      "<RECORDCOMPTE><DATE>01/01/2024</DATE><TIERS>Uno</TIERS><DEBIT>1,00</DEBIT></RECORDCOMPTE>"
                      "<RECORDCOMPTE><DATE>05/01/2024</DATE><DATE>06/01/2024</DATE></RECORDCOMPTE>"
                      "</COMPTEDATA></VLK_KX_V5>");
    QVERIFY(reopen(a));
    QCOMPARE(m_data->Operations.count(), 2); // the one with two dates is dropped
    const Operation &x = *m_data->Operations.at(0), &y = *m_data->Operations.at(1);
    QCOMPARE(x.Payee, QString());
    QVERIFY(x.Debit.isEmpty());
    // With two value dates neither is taken, and the empty field falls back to the operation date
    // as if none had been given.
    QCOMPARE(x.DateValue.text(), QStringLiteral("01/01/2024"));
    // CAT occurs once and is kept, with its semicolon turned into a blank.
    QCOMPARE(x.Category, QStringLiteral("A B"));
    QCOMPARE(y.Payee, QStringLiteral("Uno"));
    QCOMPARE(y.Debit.text(), QStringLiteral("1,00"));
}

// Makes a main() with a QCoreApplication, so the tests run without a display. The moc file is
// included at the end because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestAccountFile)
#include "tst_accountfile.moc"
