// What the welcome page shows, gathered without windows: the accounts of the
// data folder by group with balances and totals, the chart's bars, the notes
// falling due, and files that can't be read.

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "storage/AtomicFile.h"
#include "model/Dates.h"
#include "TestSupport.h"
#include "model/Utils.h"
#include "accounts/WelcomeData.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Describes one account file for accountBytes. The constructor leaves out the reserve, so a test
// that wants a long section fills that field afterwards, as longHeadAndLargeFile does.
struct Infos
{
    Infos(QString g, QString b, bool s = true, QString p = QString())
        : group(std::move(g)), balance(std::move(b)), shown(s), password(std::move(p)) {}
    QString group;
    QString balance;            // as the file holds it
    bool shown = true;          // OKSOLDE
    QString password;           // IDC
    QByteArray reserve;         // RESERVEDATA, to make the section long
};

// An account file's head as the program writes it (a few operations after it).
QByteArray accountBytes(const Infos &i)
{
    // Characters up to U+00FF become one byte, matching the declared encoding; others become a
    // numeric reference, so the euro sign is written as &#8364;. Markup characters are not
    // escaped, so test values must not contain < or &.
    const auto latin1 = [](const QString &s) {
        QByteArray out;
        for (QChar c : s)
            out += c.unicode() <= 0xFF ? QByteArray(1, char(c.unicode())) : "&#" + QByteArray::number(c.unicode()) + ';';
        return out;
    };
    // The reserve comes after the group and the balance but before the section closes, so a long
    // one pushes the end of the section away from the start of the file.
    QByteArray b = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<VLK_KX_V5><INFOSDATA><Version>1</Version>"
                   "<CRYPT>False</CRYPT><IDC>" + latin1(i.password) + "</IDC><GROUP>" + latin1(i.group)
        + "</GROUP><OKSOLDE>" + (i.shown ? "True" : "False") + "</OKSOLDE><SOLDE>" + latin1(i.balance)
        + "</SOLDE><RESERVEDATA>" + i.reserve + "</RESERVEDATA></INFOSDATA><PRIVATEDATA></PRIVATEDATA>"
          "<ECHEANCESDATA></ECHEANCESDATA><BUDGETDATA></BUDGETDATA><COMPTEDATA>";
    // These debits come to 30,00 whatever balance the head states, so a reader that added up
    // operations instead of taking the stated balance would fail the tests.
    for (int k = 0; k < 3; ++k)
        b += "<RECORDCOMPTE><DATE>01/06/2024</DATE><DEBIT>10,00</DEBIT></RECORDCOMPTE>";
    // longHeadAndLargeFile removes this same ending by its length, so the two texts must change
    // together.
    return b + "</COMPTEDATA></VLK_KX_V5>\r\n";
}

// Flattens each row to "caption|balance", so one comparison checks order, indentation and amounts.
// Group rows show nothing after the bar, because their sums are in the totals field.
QStringList captions(const QList<WelcomeRow> &rows)
{
    QStringList out;
    for (const WelcomeRow &r : rows)
        out << r.caption + QLatin1Char('|') + r.balance;
    return out;
}

const QString kEuro = QStringLiteral("\u20AC");

} // namespace

// QtTest runs the private slots as tests, and a slot with a _data twin once for each row of that
// twin. init and cleanup surround every such run, so the files of one row are never seen by the
// next.
class TestWelcomeData : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->path(); }
    // Usable only between init and cleanup, while m_dir holds a folder.
    void write(const QString &name, const Infos &i) { writeAll(m_dir->filePath(name), accountBytes(i)); }

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    // Destroying the QTemporaryDir deletes the folder with everything the test put in it.
    void cleanup() { m_dir.reset(); }

    // Groups sorted in Spanish order ignoring case, no group first, each
    // with its accounts in file-name order.
    void groupsInOrder()
    {
        // The files are written out of order, with capitals in one name and one extension, so the
        // expected order can't come from the order of creation.
        write("c.qzf", {"Ahorro", "1,00 " + kEuro});
        write("a.qzf", {"", "2,00 " + kEuro});
        write("B.qzf", {"Ahorro", "3,00 " + kEuro});
        write("d.QZF", {"banco", "4,00 " + kEuro});
        // By character code both "Ávila" and "banco" would come after "Zona"; the expected place
        // between "Ahorro" and "Zona" needs a comparison that knows accents and ignores case. The
        // empty balance still gives a row.
        write("e.qzf", {"\u00C1vila", ""});
        write("f.qzf", {"Zona", "5,00 " + kEuro});
        writeAll(m_dir->filePath("notas.txt"), "no es una cuenta");
        // A folder with an account's extension must be passed over, as must the text file above.
        QDir(folder()).mkdir("carpeta.qzf");
        const QList<WelcomeAccount> accounts = Welcome::readAccounts(folder(), true);
        const QList<WelcomeRow> rows = Welcome::buildRows(accounts);
        QCOMPARE(captions(rows), QStringList({" Sin grupo|", "       - a|2,00 " + kEuro,
                                              " Ahorro|", "       - B|3,00 " + kEuro, "       - c|1,00 " + kEuro,
                                              " \u00C1vila|", "       - e|",
                                              " banco|", "       - d|4,00 " + kEuro,
                                              " Zona|", "       - f|5,00 " + kEuro}));
        QCOMPARE(rows[0].kind, WelcomeRow::GroupRow);
        QCOMPARE(rows[1].kind, WelcomeRow::AccountRow);
        QCOMPARE(rows[1].fileName, QStringLiteral("a.qzf"));
        // Row 8 is the account under "banco", after four group rows and four accounts. Its file
        // name keeps the capital extension that the caption drops.
        QCOMPARE(rows[8].fileName, QStringLiteral("d.QZF"));
    }

    // Each group row carries the sum of its balances, one per currency;
    // a balance that is no number adds nothing.
    void groupTotals_data()
    {
        QTest::addColumn<QStringList>("balances");
        QTest::addColumn<QStringList>("totals");
        // 1.234,56 + 100,00 - 34,56 = 1.300,00, so the dot must be read as a thousands mark and
        // the minus sign respected.
        QTest::newRow("one currency") << QStringList{"1.234,56 " + kEuro, "100,00 " + kEuro, "-34,56 " + kEuro}
                                      << QStringList{"1.300,00 " + kEuro};
        // The dollars add up to 7,75 apart from the euros. The lists are compared in order, so the
        // euro total has to come first.
        QTest::newRow("two currencies") << QStringList{"10,00 " + kEuro, "5,50 $", "2,25 $"}
                                        << QStringList{"10,00 " + kEuro, "7,75 $"};
        QTest::newRow("no symbol") << QStringList{"10,00", "-20,00"} << QStringList{"-10,00"};
        QTest::newRow("not a number left out") << QStringList{"abc", "3,00 " + kEuro} << QStringList{"3,00 " + kEuro};
        // With no balance to add, the list of totals is empty rather than holding a zero.
        QTest::newRow("all hidden") << QStringList{"", ""} << QStringList{};
        // The sum is 10^14 cents, far beyond a 32-bit integer, and the one cent added carries
        // through every digit.
        QTest::newRow("large") << QStringList{"999.999.999.999,99 " + kEuro, "0,01 " + kEuro}
                               << QStringList{"1.000.000.000.000,00 " + kEuro};
    }
    void groupTotals()
    {
        QFETCH(QStringList, balances);
        QFETCH(QStringList, totals);
        // All accounts share one group, so row 0 is its heading, and the names c0, c1, c2 sort
        // like their indexes, which lets row i + 1 be checked against balance i. An empty balance
        // is also marked as not shown.
        for (int i = 0; i < balances.size(); ++i)
            write(QStringLiteral("c%1.qzf").arg(i), {"G", balances[i], !balances[i].isEmpty()});
        const QList<WelcomeRow> rows = Welcome::buildRows(Welcome::readAccounts(folder(), true));
        QCOMPARE(rows.size(), balances.size() + 1);
        QCOMPARE(rows[0].totals, totals);
        // The text of each balance is kept as written, even "abc", which the total leaves out.
        for (int i = 0; i < balances.size(); ++i)
            QCOMPARE(rows[i + 1].balance, balances[i]);
    }

    // A balance is shown only when the file shows it and the option is on,
    // whether or not the account is protected by a password.
    void hiddenBalances_data()
    {
        QTest::addColumn<bool>("fileShows");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("option");
        QTest::addColumn<bool>("expected");
        // In every row the expected value is fileShows and option together; the password changes
        // nothing.
        QTest::newRow("shown") << true << QString() << true << true;
        QTest::newRow("protected, shown") << true << "clave" << true << true;
        QTest::newRow("protected, hidden") << false << "clave" << true << false;
        QTest::newRow("hidden") << false << QString() << true << false;
        QTest::newRow("option off") << true << QString() << false << false;
        QTest::newRow("protected, option off") << true << "clave" << false << false;
    }
    void hiddenBalances()
    {
        QFETCH(bool, fileShows);
        QFETCH(QString, password);
        QFETCH(bool, option);
        QFETCH(bool, expected);
        write("Banco.qzf", {"Casa", "250,00 " + kEuro, fileShows, password});
        const WelcomeData d = Welcome::gather(folder(), option, true, {}, QDate(2024, 6, 15), 31);
        QCOMPARE(d.accounts.size(), 1);
        QCOMPARE(d.accounts[0].group, QStringLiteral("Casa")); // the group is always known
        QCOMPARE(d.accounts[0].balance, expected ? "250,00 " + kEuro : QString());
        // Hiding a balance doesn't hide the account: the group row and the account row remain, and
        // only the bar goes.
        QCOMPARE(d.rows.size(), 2);
        QCOMPARE(d.rows[1].balance, d.accounts[0].balance);
        QCOMPARE(d.bars.size(), expected ? 1 : 0); // no balance, no bar
        QVERIFY(d.damaged.isEmpty());
    }

    // Files the program writes, scrambled or not: the balance is the one shown
    // in the window when the account was written.
    void writtenAccounts_data()
    {
        QTest::addColumn<bool>("crypt");
        QTest::newRow("plain") << false;
        QTest::newRow("scrambled") << true;
    }
    void writtenAccounts()
    {
        QFETCH(bool, crypt);
        // This file comes from the program's own writer instead of accountBytes, so the test
        // covers writing and reading together. The password is set in both rows, but only Crypt
        // varies.
        Account a;
        a.User.Crypt = crypt;
        a.User.Group = QStringLiteral("Ahorro \u00F1");
        a.User.Password = QStringLiteral("secreta");
        a.User.CurrencyString = kEuro;
        // No balance is set anywhere: it has to come from the two credits, 1000,00 + 234,56, and
        // be written with the thousands dot and the currency.
        for (const char *credit : {"1000,00", "234,56"}) {
            auto op = std::make_unique<Operation>();
            op->Date = QStringLiteral("01/06/2024");
            op->Credit = QString::fromLatin1(credit);
            // The account takes over the operation, so op is empty after this call.
            a.appendOperation(std::move(op));
        }
        QVERIFY(writeFileAtomically(m_dir->filePath("Libreta.qzf"), buildAccountDocument(a)));
        const QList<WelcomeAccount> list = Welcome::readAccounts(folder(), true);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].name, QStringLiteral("Libreta"));
        QCOMPARE(list[0].group, QStringLiteral("Ahorro \u00F1"));
        QCOMPARE(list[0].balance, "1.234,56 " + kEuro);
        const QList<WelcomeBar> bars = Welcome::buildBars(list, true);
        QCOMPARE(bars.size(), 1);
        QCOMPARE(bars[0].label, QStringLiteral("Libreta "));
        QCOMPARE(bars[0].value, Money::fromCents(123456));
    }

    // Only the head of a file is read, but a head longer than what is read
    // first is read to its end; a large account costs no more than a small one.
    void longHeadAndLargeFile()
    {
        Infos longHead{"Largo", "7,00 " + kEuro};
        // 204800 bytes of filler stand between the balance and the end of the section.
        longHead.reserve = QByteArray(200 * 1024, 'x');
        write("largo.qzf", longHead);
        QByteArray big = accountBytes({"Grande", "9,00 " + kEuro});
        // Taking off the closing tags leaves the list of operations open, so more records can be
        // appended inside it.
        big.chop(QByteArray("</COMPTEDATA></VLK_KX_V5>\r\n").size());
        const QByteArray record = "<RECORDCOMPTE><DATE>01/06/2024</DATE><DEBIT>10,00</DEBIT></RECORDCOMPTE>\r\n";
        // Each record takes 74 bytes, so this adds about 113,000 of them to reach 8 MB.
        while (big.size() < 8 * 1024 * 1024)
            big += record;
        writeAll(m_dir->filePath("grande.qzf"), big); // cut short: only its head is good
        const QList<WelcomeAccount> list = Welcome::readAccounts(folder(), true);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].group, QStringLiteral("Grande"));
        QCOMPARE(list[0].balance, "9,00 " + kEuro);
        // The missing closing tags must not be reported, since they lie beyond the head.
        QVERIFY(list[0].problem.isEmpty());
        QCOMPARE(list[1].group, QStringLiteral("Largo"));
        QCOMPARE(list[1].balance, "7,00 " + kEuro);
    }

    // The chart: one bar per account with a balance, colours in turn (8 or
    // 16); a balance that is no number gives a grey bar of 0 with one more
    // blank, and the colours don't move on.
    void bars_data()
    {
        QTest::addColumn<bool>("highColor");
        QTest::addColumn<QStringList>("balances");
        QTest::addColumn<QList<int>>("colours");
        QTest::addColumn<QStringList>("labels");
        QStringList nine;
        QStringList nineLabels;
        // Nine balances, "1,00" to "9,00", are one more than the short palette, so the last one
        // shows whether the colours start again (index 0) or go on (index 8).
        for (int i = 0; i < 9; ++i) {
            nine << QStringLiteral("%1,00").arg(i + 1);
            nineLabels << QStringLiteral("a%1 ").arg(i);
        }
        QTest::newRow("8 colours: the ninth takes the first") << false << nine << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 0}
                                                               << nineLabels;
        QTest::newRow("16 colours") << true << nine << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8} << nineLabels;
        // "n/d" gets the grey bar and two blanks after its name, and the empty balance gets no
        // bar. "2,00" then takes colour 1, not 3, because only readable balances use up a colour.
        QTest::newRow("not a number") << true << QStringList{"1,00", "n/d", "", "2,00"}
                                      << QList<int>{0, WelcomeBar::kUnreadableBar, 1}
                                      << QStringList{"a0 ", "a1  ", "a3 "};
    }
    void bars()
    {
        QFETCH(bool, highColor);
        QFETCH(QStringList, balances);
        QFETCH(QList<int>, colours);
        QFETCH(QStringList, labels);
        QList<WelcomeAccount> accounts;
        // The accounts are built in memory, so only buildBars is under test and no file is read.
        for (int i = 0; i < balances.size(); ++i)
            accounts.append({QStringLiteral("a%1.qzf").arg(i), QStringLiteral("a%1").arg(i), QString(), balances[i], {}});
        const QList<WelcomeBar> bars = Welcome::buildBars(accounts, highColor);
        QList<int> gotColours;
        QStringList gotLabels;
        for (const WelcomeBar &b : bars) {
            gotColours << b.colorIndex;
            gotLabels << b.label;
            if (b.colorIndex == WelcomeBar::kUnreadableBar)
                QCOMPARE(b.value, Money());
        }
        QCOMPARE(gotColours, colours);
        QCOMPARE(gotLabels, labels);
    }

    // Notes from today to today + N days, both ends included, in list order.
    void dueNotes_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("expected");
        // The last day is 16/07/2024, so the note at 31 days is in and the one at 32 is out. The
        // note at 5 days stays last because the list isn't sorted by date.
        QTest::newRow("31 days") << 31 << QStringList{"hoy", "dentro de 31", "dentro de 5"};
        QTest::newRow("0 days") << 0 << QStringList{"hoy"};
        QTest::newRow("40 days") << 40 << QStringList{"hoy", "dentro de 31", "dentro de 32", "dentro de 5"};
    }
    void dueNotes()
    {
        QFETCH(int, days);
        QFETCH(QStringList, expected);
        // A fixed day keeps the result independent of the clock.
        const QDate today(2024, 6, 15);
        NoteList notes;
        const auto add = [&](const char *name, const QString &date) {
            notes.append(new Note{QString::fromUtf8(name), date, QString(), QString()});
        };
        add("hoy", Dates::format(today));
        add("ayer", Dates::format(today.addDays(-1)));
        add("dentro de 31", Dates::format(today.addDays(31)));
        add("dentro de 32", Dates::format(today.addDays(32)));
        add("sin fecha", QString());
        // It has the form of a date but isn't in the calendar, so it is never due, just like the
        // note without a date.
        add("fecha imposible", QStringLiteral("31/02/2024"));
        add("dentro de 5", Dates::format(today.addDays(5)));
        QCOMPARE(Welcome::dueNoteNames(notes, today, days), expected);
        // gather must give the same names as the direct call; the folder holds no accounts here.
        QCOMPARE(Welcome::gather(folder(), true, true, notes, today, days).dueNotes, expected);
    }

    // A file that can't be read as an account is listed, without group or
    // balance, with the reason; the others are read as usual.
    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not xml") << QByteArray("esto no es una cuenta\n\x01\x02\xff");
        // Well-formed XML, so only its root element tells that it is no account.
        QTest::newRow("another document") << QByteArray("<?xml version=\"1.0\"?><html><body>hola</body></html>");
        // 90 bytes end inside the <CRYPT> tag, after the version but before the group and the
        // balance.
        QTest::newRow("cut in its head") << accountBytes({"G", "1,00"}).left(90);
        QTest::newRow("unknown version") << accountBytes({"G", "1,00"}).replace("<Version>1<", "<Version>7<");
        // The size is given explicitly because a text literal would end at its first zero byte.
        QTest::newRow("binary") << QByteArray(70000, '\0');
    }
    void damagedFiles()
    {
        QFETCH(QByteArray, bytes);
        writeAll(m_dir->filePath("mala.qzf"), bytes);
        write("buena.qzf", {"Casa", "5,00 " + kEuro});
        const WelcomeData d = Welcome::gather(folder(), true, true, {}, QDate(2024, 6, 15), 31);
        QCOMPARE(d.accounts.size(), 2);
        QCOMPARE(d.accounts[0].name, QStringLiteral("buena"));
        QCOMPARE(d.accounts[0].balance, "5,00 " + kEuro);
        const WelcomeAccount &bad = d.accounts[1];
        QCOMPARE(bad.name, QStringLiteral("mala"));
        QVERIFY(bad.group.isEmpty());
        QVERIFY(bad.balance.isEmpty());
        QVERIFY(!bad.problem.isEmpty());
        QCOMPARE(d.damaged.size(), 1);
        QVERIFY2(d.damaged[0].startsWith(QStringLiteral("mala.qzf: ")), qPrintable(d.damaged[0]));
        // Having no group, the damaged account falls under "Sin grupo", which comes first; that is
        // why row 1 carries its problem although the account is second in the list.
        QCOMPARE(captions(d.rows), QStringList({" Sin grupo|", "       - mala|", " Casa|", "       - buena|5,00 " + kEuro}));
        QCOMPARE(d.rows[1].problem, bad.problem);
        QCOMPARE(d.bars.size(), 1);
    }

    // No accounts: nothing listed, whatever the folder.
    void emptyFolder_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("empty folder") << "empty";
        QTest::newRow("missing folder") << "missing";
        QTest::newRow("no folder") << "none";
    }
    void emptyFolder()
    {
        QFETCH(QString, which);
        // The missing path lies inside the temporary folder and is never created, so it can't
        // exist by chance.
        const QString path = which == "empty" ? folder() : which == "missing" ? m_dir->filePath("no/existe") : QString();
        NoteList notes;
        notes.append(new Note{"hoy", QStringLiteral("15/06/2024"), QString(), QString()});
        const WelcomeData d = Welcome::gather(path, true, true, notes, QDate(2024, 6, 15), 31);
        QVERIFY(d.accounts.isEmpty());
        QVERIFY(d.rows.isEmpty());
        QVERIFY(d.bars.isEmpty());
        QVERIFY(d.damaged.isEmpty());
        QCOMPARE(d.dueNotes, QStringList{"hoy"}); // the notes don't depend on the folder
    }

    // The open account shows what the window shows, not what its file holds.
    void openAccount()
    {
        write("abierta.qzf", {"Viejo", "1,00 " + kEuro});
        write("otra.qzf", {"Viejo", "2,00 " + kEuro});
        // The open account is given by its full path, and its group and balance replace those in
        // the file, "Viejo" and 1,00.
        const WelcomeOpenAccount open{m_dir->filePath("abierta.qzf"), QStringLiteral("Nuevo"), "3,00 " + kEuro};
        const QList<WelcomeAccount> list = Welcome::readAccounts(folder(), true, open);
        QCOMPARE(list[0].group, QStringLiteral("Nuevo"));
        QCOMPARE(list[0].balance, "3,00 " + kEuro);
        QCOMPARE(list[1].group, QStringLiteral("Viejo"));
        // The option hides the open account's balance too, even though it doesn't come from a
        // file.
        QCOMPARE(Welcome::readAccounts(folder(), false, open)[0].balance, QString());
    }
};

// Starts a QCoreApplication, so the tests run without a display. The include below is needed
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestWelcomeData)
#include "tst_welcomedata.moc"
