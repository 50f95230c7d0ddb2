/*
 * Checks that operations moved from an account into an archive file can be put back, and that a
 * refused or failed move changes nothing. Small helpers build a repeatable account, read files
 * back and reduce accounts to comparable values. The tests pass an account, a request and usually
 * a writer callback to archiveOperations, then compare memory, the account file and the archive
 * with what was there before. insertArchive covers the opposite direction, including bad files,
 * passwords and the balancing operation that archiving leaves. Tests work in their own temporary
 * folders, and many compare whole serialized documents, so a change of order or of a single byte
 * counts as a difference.
 */
#include "RecordingEditOwner.h"
#include "model/Account.h"
#include "AccountBuilder.h"
#include "storage/AccountFile.h"
#include "accounts/Archive.h"
#include "storage/AtomicFile.h"
#include "model/Dates.h"
#include "TestSupport.h"
#include "model/Utils.h"
#include "storage/XmlWriter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

namespace {

// An account of `count` operations over ten years, with splits, accents,
// marks, attachments and an opening operation, like the bench's.
void generate(Account &data, int count)
{
    // The fixed seed gives the same account on every run, so a failing case can be repeated.
    QRandomGenerator rng(7);
    const QStringList payees = {"Mercadona", "Telefónica", "Peña & Hijos", "Café <Central>", "Librería Ñandú"};
    data.User.Name = QStringLiteral("García");
    data.User.Crypt = true;
    auto creation = std::make_unique<Operation>();
    creation->Date = QStringLiteral("01/01/2015");
    creation->Payee = kCreationPayee;
    creation->Credit = QStringLiteral("500,00");
    data.appendOperation(std::move(creation));
    const QDate start(2015, 1, 1);
    for (int i = 0; i < count; ++i) {
        auto op = std::make_unique<Operation>();
        // Integer division spreads the dates in ascending order from 01/01/2015: with count 2000,
        // i = 1000 falls on day 1825 and i = 1999 on day 3648. The product is an int, so count
        // must stay below about 588,000.
        const QDate d = start.addDays(i * 3650 / count);
        op->Date = Dates::format(d);
        // The value date is 0 to 2 days later, so it can fall in the next year while the
        // operation's own date doesn't.
        op->DateValue = Dates::format(d.addDays(int(rng.bounded(3))));
        op->Payee = payees[int(rng.bounded(payees.size()))];
        op->Type = QStringLiteral("Tarjeta");
        op->Category = QStringLiteral("Alimentación");
        // The upper bound is exclusive: amounts run from 1,00 to 1499,99.
        const Money amount = Money::fromCents(qint64(rng.bounded(100, 150000)));
        if (i % 4 == 0)
            op->Credit = amount.toFixed();
        else
            op->Debit = amount.toFixed();
        if (i % 7 == 0)
            op->Notes = QStringLiteral("Nota %1: camión & pingüino € \u4E2D").arg(i);
        if (i % 50 == 0) {
            op->Category = kSplitCategory;
            // The two lines add up to the operation's amount: 250,00 splits into 10,00 and 240,00.
            // An amount below 10,00 makes the second line negative, as 1,00 gives 10,00 and -9,00.
            SplitLine a, b;
            a.Category = QStringLiteral("Ocio");
            a.Amount = QStringLiteral("10,00");
            b.Category = QStringLiteral("Sanidad");
            b.Subcategory = QStringLiteral("Farmacia");
            b.Amount = (amount - Money::fromCents(1000)).toFixed();
            op->Splits = {a, b};
        }
        // This comes after the amount is set, so it replaces a debit with unreadable text, while
        // on a multiple of 52 the operation keeps its credit beside it.
        if (i % 13 == 0)
            op->Debit = QStringLiteral("abc"); // unreadable: counts as nothing
        // A multiple of 3 gives zero and so no mark; the other two thirds get "R".
        op->Mark = i % 3 ? QStringLiteral("R") : QString();
        op->LinkedAccount = i % 97 == 0 ? QStringLiteral("Otra.qzf") : QString();
        op->LinkId = i % 97 == 0 ? QString::number(i) : QString();
        data.appendOperation(std::move(op));
    }
}

// Each operation as its stored record (without attachment), sorted: the
// operation set, independent of order.
QList<QByteArray> operationSet(const Account &data)
{
    // A list and not a real set: two identical operations stay as two entries, so an operation
    // lost or inserted twice shows up in a comparison.
    QList<QByteArray> set;
    for (const Operation *o : data.Operations) {
        XmlWriter w;
        writeOperationRecord(w, *o, false);
        set << w.take();
    }
    std::sort(set.begin(), set.end());
    return set;
}

// Adds up the net of each operation in memory, whatever its date. Splits are not added apart,
// since they only divide an amount already counted.
Money finalBalance(const Account &data)
{
    Money m;
    for (const Operation *o : data.Operations)
        m += o->Net();
    return m;
}

// Stops at the first step that fails. The infos are read to check that they can be, then dropped:
// data receives the operations, while its User fields are not filled from the file.
bool readAccount(const QString &path, Account &data)
{
    AccountDocument doc;
    AccountInfos infos;
    return doc.load(path) && doc.ReadInfos(infos) && doc.ReadOperations(data.Operations);
}

// Builds a request for a whole calendar year, both days included. The period is held twice, as
// dates and as text, so a test that changes the dates must change the texts too if it checks them.
// openAccountPath is left for the caller to set.
ArchiveRequest year(int y, const QString &archive, bool balance)
{
    ArchiveRequest r;
    r.start = QDate(y, 1, 1);
    r.end = QDate(y, 12, 31);
    r.startText = Dates::format(r.start);
    r.endText = Dates::format(r.end);
    r.archivePath = archive;
    r.balance = balance;
    r.archiveDateText = r.endText;
    return r;
}

} // namespace

// Qt Test runs the private slots as tests, in order of declaration, with initTestCase before them.
// A slot ending in _data fills the table for the test of the same name, which then runs once per
// row and reads its columns with QFETCH.
class TestArchive : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_folders = std::make_unique<IsolatedFolders>(); }

    // A year archived out of a generated account and inserted back: the
    // account file holds the same operation set and the same final balance.
    void roundTripThroughFiles()
    {
        QTemporaryDir dir;
        const QString accountPath = dir.filePath(QStringLiteral("Cuenta.qzf"));
        const QString archivePath = dir.filePath(QStringLiteral("Archivo_Cuenta.qzf"));
        Account original;
        generate(original, 2000);
        QVERIFY(writeFileAtomically(accountPath, buildAccountDocument(original)));

        // The reference values come from an account read from the file, not from the generated
        // one, so both sides of the final comparison have been through writing and reading.
        Account open;
        QVERIFY(readAccount(accountPath, open));
        const QList<QByteArray> before = operationSet(open);
        const Money balanceBefore = finalBalance(open);
        int inYear = 0;
        for (const Operation *o : open.Operations)
            inYear += o->Date.date().year() == 2018;
        // Guards against an empty test: 2000 operations over 3650 days make about 200 a year.
        QVERIFY(inYear > 100);

        ArchiveRequest r = year(2018, archivePath, false);
        r.openAccountPath = accountPath;
        // Captures the account by reference, so it writes the operations as they stand when
        // archiveOperations calls it. A document built here beforehand would still hold the
        // archived year.
        const auto writeAccount = [&](QString *error) {
            return writeFileAtomically(accountPath, buildAccountDocument(open), error);
        };
        const ArchiveOutcome out = archiveOperations(editOf(open), r, writeAccount);
        QVERIFY2(out.ok, qPrintable(out.error));
        // The count was made on the operation's date, so a value date that runs into 2019 must not
        // keep an operation out of the 2018 archive.
        QCOMPARE(out.moved, inYear);

        // The account file lost the year; the archive is an account file holding it.
        Account afterArchive;
        QVERIFY(readAccount(accountPath, afterArchive));
        QCOMPARE(afterArchive.Operations.count(), int(before.size()) - inYear);
        for (const Operation *o : afterArchive.Operations)
            QVERIFY(o->Date.date().year() != 2018);
        Account archived;
        QVERIFY(readAccount(archivePath, archived));
        QCOMPARE(archived.Operations.count(), inYear);
        AccountDocument doc;
        AccountInfos infos;
        QVERIFY(doc.load(archivePath) && doc.ReadInfos(infos));
        QVERIFY(!infos.BalanceVisible);
        QVERIFY(infos.Crypt);
        QVERIFY(!ReadAll(archivePath).contains("ATTACHMENT"));

        // Inserted back and written: the same operations, the same balance.
        const InsertOutcome ins = insertArchive(editOf(afterArchive), archivePath, QString());
        // Goes into the account read back from disk, which no longer holds 2018, so each operation
        // should end up there once.
        QCOMPARE(ins.status, InsertOutcome::Inserted);
        QCOMPARE(ins.inserted, inYear);
        QVERIFY(writeFileAtomically(accountPath, buildAccountDocument(afterArchive)));
        Account final;
        QVERIFY(readAccount(accountPath, final));
        // The sorted sets are compared because inserting need not put operations back in their old
        // places.
        QCOMPARE(operationSet(final), before);
        QCOMPARE(finalBalance(final), balanceBefore);
    }

    // The balancing operation keeps the balance; the example period.
    void balancingOperation()
    {
        QTemporaryDir dir;
        Account a;
        appendOperation(a, "10/01/2024").valueDate(QString()).payee("X").debit("30,00");
        appendOperation(a, "15/01/2024").valueDate(QString()).payee("X").credit("100,00");
        appendOperation(a, "20/02/2024").valueDate(QString()).payee("X").debit("5,00");
        // The total is -30,00 + 100,00 - 5,00 = 65,00. Archiving January must leave the 5,00 debit
        // and a balancing credit of 70,00, which again make 65,00.
        const Money before = finalBalance(a);
        ArchiveRequest r = year(2024, dir.filePath(QStringLiteral("a.qzf")), true);
        // Narrows the year to January, so the February debit stays. The texts change along with it
        // because the balancing operation takes its date and its note from them.
        r.end = QDate(2024, 1, 31);
        r.startText = QStringLiteral("01/01/2024");
        r.endText = QStringLiteral("31/01/2024");
        r.archiveDateText = QStringLiteral("31/01/2024");
        const ArchiveOutcome out = archiveOperations(editOf(a), r);
        QVERIFY2(out.ok, qPrintable(out.error));
        QCOMPARE(out.moved, 2);
        QCOMPARE(a.Operations.count(), 2);
        const Operation *b = a.Operations.last();
        QCOMPARE(b->Date.text(), QStringLiteral("31/01/2024"));
        QCOMPARE(b->DateValue.text(), QStringLiteral("31/01/2024"));
        QCOMPARE(b->Payee, QStringLiteral("VLK Talvera"));
        QCOMPARE(b->Type, QStringLiteral("Ingreso"));
        QCOMPARE(b->Credit.text(), QStringLiteral("70,00"));
        QVERIFY(b->Debit.isEmpty());
        QCOMPARE(b->Notes, QStringLiteral("Archivado (01/01/2024 - 31/01/2024)"));
        QCOMPARE(finalBalance(a), before);
        // Two records and not three: the balancing operation belongs to the account and is not
        // written to the archive.
        QCOMPARE(int(ReadAll(r.archivePath).count("<RECORDCOMPTE>")), 2);

        // An empty period still adds it, with "0,00"; discarding says "Saldo Intermedio".
        ArchiveRequest empty = r;
        // Without a file the operations are discarded, which changes the balancing operation's
        // type from "Ingreso" to "Saldo Intermedio". The other fields, the archive date among
        // them, stay as copied from the first request.
        empty.saveToFile = false;
        empty.start = empty.end = QDate(2030, 1, 1);
        const ArchiveOutcome none = archiveOperations(editOf(a), empty);
        QVERIFY(none.ok);
        QCOMPARE(none.moved, 0);
        QCOMPARE(a.Operations.last()->Credit.text(), QStringLiteral("0,00"));
        QCOMPARE(a.Operations.last()->Type, QStringLiteral("Saldo Intermedio"));

        // Debits weighing more give a negative credit.
        Account c;
        appendOperation(c, "10/01/2024").valueDate(QString()).payee("X").debit("80,00");
        appendOperation(c, "11/01/2024").valueDate(QString()).payee("X").credit("30,00");
        ArchiveRequest d = r;
        d.saveToFile = false;
        QVERIFY(archiveOperations(editOf(c), d).ok);
        QCOMPARE(c.Operations.count(), 1);
        // 30,00 - 80,00 = -50,00 is kept as a negative credit and not turned into a debit of
        // 50,00.
        QCOMPARE(c.Operations.first()->Credit.text(), QStringLiteral("-50,00"));
    }

    // The balancing operation never holds an amount beyond the largest one a
    // file can keep: such a period is refused before anything is written.
    void balanceBeyondTheLargestAmount_data()
    {
        QTest::addColumn<QStringList>("debits");
        QTest::addColumn<QStringList>("credits");
        QTest::addColumn<QString>("balance"); // empty: refused
        QTest::newRow("two largest credits") << QStringList{} << QStringList{"999999999999,99", "999999999999,99"}
                                             << QString();
        QTest::newRow("two largest debits") << QStringList{"999999999999,99", "999999999999,99"} << QStringList{}
                                            << QString();
        // The sum is 1.000.000.000.000,00, the first value over the limit; the next row stops one
        // cent lower and must pass.
        QTest::newRow("one cent beyond") << QStringList{} << QStringList{"999999999999,99", "0,01"} << QString();
        QTest::newRow("exactly the largest") << QStringList{} << QStringList{"999999999999,98", "0,01"}
                                             << "999999999999,99";
        // Each amount is the largest allowed but the net is zero: the limit applies to the
        // period's balance, not to the sum of its amounts on one side.
        QTest::newRow("largest both ways") << QStringList{"999999999999,99"} << QStringList{"999999999999,99"}
                                           << "0,00";
    }
    void balanceBeyondTheLargestAmount()
    {
        QFETCH(QStringList, debits);
        QFETCH(QStringList, credits);
        QFETCH(QString, balance);
        QTemporaryDir dir;
        const QString accountPath = dir.filePath(QStringLiteral("Cuenta.qzf"));
        Account a;
        // Lies outside the archived year, so it stays in the account and out of the balance
        // checked. In the "exactly the largest" row the whole account adds up to
        // 1.000.000.000.000,99, and archiving must still succeed.
        appendOperation(a, "01/01/2023").valueDate(QString()).payee("X").credit("1,00");
        for (const QString &d : debits)
            appendOperation(a, "10/01/2024").valueDate(QString()).payee("X").debit(d);
        for (const QString &c : credits)
            appendOperation(a, "11/01/2024").valueDate(QString()).payee("X").credit(c);
        const QByteArray accountBytes = buildAccountDocument(a);
        QVERIFY(writeFileAtomically(accountPath, accountBytes));
        ArchiveRequest r = year(2024, dir.filePath(QStringLiteral("Archivo.qzf")), true);
        r.openAccountPath = accountPath;
        const AccountWriter writer = [&](QString *error) {
            return writeFileAtomically(accountPath, buildAccountDocument(a), error);
        };
        const ArchiveOutcome out = archiveOperations(editOf(a), r, writer);
        if (balance.isEmpty()) {
            QVERIFY(!out.ok);
            QCOMPARE(out.error, QStringLiteral("El saldo de los registros del periodo supera el importe más alto que "
                                               "admite el programa (999.999.999.999,99).\n"
                                               "No se ha archivado ningún registro."));
            // A refusal must leave three things alone: the account in memory, its file, and the
            // archive path, where nothing may appear.
            QCOMPARE(buildAccountDocument(a), accountBytes);
            QCOMPARE(ReadAll(accountPath), accountBytes);
            QVERIFY(!QFileInfo::exists(r.archivePath));
            return;
        }
        QVERIFY2(out.ok, qPrintable(out.error));
        QCOMPARE(a.Operations.last()->Credit.text(), balance);
        // Read back from the file, the balancing amount is the same.
        Account back;
        QVERIFY(readAccount(accountPath, back));
        // Compares values and not texts. The dereference relies on the row holding a readable
        // amount; rows with an empty balance have already returned above.
        QCOMPARE(back.Operations.last()->Credit.value(), *Money::parse(balance));
    }

    // A failure at any step leaves the account and every file as they were.
    void failuresLeaveEverything_data()
    {
        // The step picks the branch below that causes the failure. A new name without its own
        // branch would archive normally and fail at the check that the outcome is not ok.
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("archiveExists");
        QTest::newRow("archive folder is a file") << "unwritable" << false;
        QTest::newRow("archive read back damaged") << "damaged" << false;
        QTest::newRow("archive read back truncated, old archive kept") << "truncated" << true;
        QTest::newRow("account not written, new archive removed") << "account" << false;
        QTest::newRow("account not written, old archive restored") << "account" << true;
        QTest::newRow("archive is the open account") << "self" << false;
        QTest::newRow("cancelled") << "cancel" << true;
        QTest::newRow("read-only folder") << "readonly" << false;
        QTest::newRow("read-only folder, old archive kept") << "readonly" << true;
        QTest::newRow("disk full") << "full" << false;
        QTest::newRow("disk full, old archive kept") << "full" << true;
    }
    void failuresLeaveEverything()
    {
        QFETCH(QString, step);
        QFETCH(bool, archiveExists);
        QTemporaryDir dir;
        const QString accountPath = dir.filePath(QStringLiteral("Cuenta.qzf"));
        QString archivePath = dir.filePath(QStringLiteral("Archivo.qzf"));
        Account a;
        generate(a, 3000);
        const QByteArray accountBytes = buildAccountDocument(a);
        QVERIFY(writeFileAtomically(accountPath, accountBytes));
        // Just recognisable bytes to compare afterwards, not a full account: what matters is that
        // the old file comes back exactly.
        const QByteArray oldArchive = "<?xml version=\"1.0\"?><VLK_KX_V5>antiguo</VLK_KX_V5>";
        if (archiveExists)
            writeAll(archivePath, oldArchive);

        ArchiveRequest r = year(2019, archivePath, true);
        r.openAccountPath = accountPath;
        AccountWriter writer = [&](QString *error) {
            return writeFileAtomically(accountPath, buildAccountDocument(a), error);
        };
        ArchiveProgress progress;
        // Declared after dir, so they are destroyed before it, also when a failed check returns
        // early. What they hold is thus released before the temporary folder is removed.
        std::optional<ClosedFolder> closedDir;
        std::optional<FileSizeLimit> fullDisk;
        if (step == QLatin1String("unwritable")) {
            // A plain file stands where the path needs a folder, so the archive can't be created
            // there. archivePath changes along with the request because the checks at the end use
            // it.
            writeAll(dir.filePath(QStringLiteral("plain")), "x");
            r.archivePath = archivePath = dir.filePath(QStringLiteral("plain/Archivo.qzf"));
        } else if (step == QLatin1String("damaged")) {
            // The hook receives the path of the archive once it is written, before it is accepted.
            // Each record gets an extra date while the tags stay balanced, so the damage is in the
            // content and not in the XML structure.
            r.afterArchiveWritten = [](const QString &p) {
                QByteArray b = ReadAll(p);
                b.replace("<RECORDCOMPTE>", "<RECORDCOMPTE><DATE>01/01/1999</DATE>");
                writeAll(p, b);
            };
        } else if (step == QLatin1String("truncated")) {
            // 2019 holds about 300 operations, so 5000 bytes end well before the last record.
            r.afterArchiveWritten = [](const QString &p) { writeAll(p, ReadAll(p).left(5000)); };
        } else if (step == QLatin1String("account")) {
            // Stands in for the account file failing after the archive is already in place: the
            // archive then has to be removed, or the older one put back.
            writer = [](QString *error) {
                *error = QStringLiteral("disco lleno");
                return false;
            };
        } else if (step == QLatin1String("self")) {
            // The same file as the open account under another spelling: QDir::filePath keeps the
            // "./", so comparing the two paths as plain text would not find them equal.
            r.archivePath = archivePath = QDir(dir.path()).filePath(QStringLiteral("./Cuenta.qzf"));
        } else if (step == QLatin1String("cancel")) {
            // Returning false asks for the cancellation, here at the first report of progress.
            progress = [](int, int) { return false; };
        } else if (step == QLatin1String("readonly")) {
            const QString readOnlyDir = dir.filePath(QStringLiteral("ro"));
            QVERIFY(QDir().mkpath(readOnlyDir));
            r.archivePath = archivePath = readOnlyDir + QStringLiteral("/Archivo.qzf");
            // The old archive has to be written before the folder is closed, since afterwards this
            // test could not write there either.
            if (archiveExists)
                writeAll(archivePath, oldArchive);
            closedDir.emplace(readOnlyDir);
            if (!closedDir->closed())
                SKIP_WITHOUT("a folder can't be closed to this user (root without the right to set the immutable attribute)");
        } else if (step == QLatin1String("full")) {
            // The archive stops growing at 64 KB, as on a full disk.
            fullDisk.emplace(64 * 1024);
        }

        const QList<QByteArray> before = operationSet(a);
        const ArchiveOutcome out = archiveOperations(editOf(a), r, writer, progress);
        // Lifted right after the call, so the limit covers the archiving and not the checks.
        fullDisk.reset();
        QVERIFY(!out.ok);
        QVERIFY(!out.error.isEmpty());
        // The account in memory, in the same order, and its file.
        QCOMPARE(buildAccountDocument(a), accountBytes);
        QCOMPARE(operationSet(a), before);
        QCOMPARE(ReadAll(accountPath), accountBytes);
        // Here the archive path is the account file, which must exist and was compared just above,
        // so neither check on the archive applies.
        if (step == QLatin1String("self"))
            return;
        if (archiveExists)
            QCOMPARE(ReadAll(archivePath), oldArchive);
        else
            QVERIFY(!QFileInfo::exists(archivePath));
        // No temporary file left beside.
        const QStringList left = QDir(dir.path()).entryList(QDir::Files);
        for (const QString &f : left)
            QVERIFY2(f == QLatin1String("Cuenta.qzf") || f == QLatin1String("Archivo.qzf") || f == QLatin1String("plain"),
                     qPrintable(f));
    }

    void insertRefusesBadFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("status");
        // A null array means that no file is written, which differs from an empty file. Statuses
        // travel as int because the column is declared as int.
        QTest::newRow("missing") << QByteArray() << int(InsertOutcome::Missing);
        QTest::newRow("not xml") << QByteArray("hola, esto no es una cuenta\n") << int(InsertOutcome::Incompatible);
        // The length is given because the first byte is zero and a plain C string would end there.
        // The 13 bytes are five binary ones, the seven letters and the literal's closing zero.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x80\x81garbage", 13) << int(InsertOutcome::Incompatible);
        // Breaks off inside an amount, after a complete date: what could already be read must not
        // reach the account.
        QTest::newRow("truncated")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<VLK_KX_V5><INFOSDATA><Version>1</Version>"
                          "</INFOSDATA><COMPTEDATA><RECORDCOMPTE><DATE>01/01/2020</DATE><DEBIT>5,00")
            << int(InsertOutcome::Incompatible);
        // Well-formed and closed to the end, so the version number is what has to stop it.
        QTest::newRow("unknown version")
            << QByteArray("<?xml version=\"1.0\"?><VLK_KX_V5><INFOSDATA><Version>7</Version></INFOSDATA>"
                          "<COMPTEDATA><RECORDCOMPTE><DATE>01/01/2020</DATE></RECORDCOMPTE></COMPTEDATA></VLK_KX_V5>")
            << int(InsertOutcome::Incompatible);
    }
    void insertRefusesBadFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, status);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.qzf"));
        if (!content.isNull())
            writeAll(path, content);
        Account a;
        appendOperation(a, "01/01/2024").valueDate(QString()).payee("X").debit("1,00");
        const QByteArray before = buildAccountDocument(a);
        const InsertOutcome out = insertArchive(editOf(a), path, QString());
        QCOMPARE(int(out.status), status);
        QVERIFY(!out.message.isEmpty());
        // The exact text is checked for incompatible files; for a missing one it is enough that
        // there is a message.
        if (status == InsertOutcome::Incompatible)
            QCOMPARE(out.message, QStringLiteral("Archivo no compatible con esta versión de VLK Talvera"));
        QCOMPARE(buildAccountDocument(a), before);
    }

    void insertAsksForAnotherPassword()
    {
        QTemporaryDir dir;
        Account source;
        // Differs from the first attempt below just in its capital letter, so the test also shows
        // that case counts in a password.
        source.User.Password = QStringLiteral("Clave");
        source.User.Crypt = true;
        Operation *o = &appendOperation(source, "05/05/2020").valueDate(QString()).payee("X").credit("12,34").record();
        o->Attachment = QStringLiteral("factura.pdf");
        appendOperation(source, "").valueDate(QString()).payee("X").debit("9,99"); // no date: not inserted
        const QString path = dir.filePath(QStringLiteral("p.qzf"));
        QVERIFY(writeFileAtomically(path, buildAccountDocument(source)));

        Account a;
        int asked = 0;
        // Counts how often a password is asked for and gives up each time. One refusal must end
        // the insertion, with nothing added.
        const auto refuse = [&](const QString &) { ++asked; return false; };
        QCOMPARE(insertArchive(editOf(a), path, QStringLiteral("clave"), refuse).status, InsertOutcome::WrongPassword);
        QCOMPARE(asked, 1);
        QCOMPARE(a.Operations.count(), 0);
        // The password of the account opened last is not asked again.
        const InsertOutcome ok = insertArchive(editOf(a), path, QStringLiteral("Clave"), refuse);
        QCOMPARE(ok.status, InsertOutcome::Inserted);
        QCOMPARE(asked, 1);
        // The file was built from two operations, but the one without a date is left out, and its
        // 9,99 with it.
        QCOMPARE(ok.inserted, 1);
        QCOMPARE(a.Operations.first()->Credit.text(), QStringLiteral("12,34"));
        QVERIFY(a.Operations.first()->Attachment.isEmpty());
        // Twice: twice the operations.
        QCOMPARE(insertArchive(editOf(a), path, QStringLiteral("Clave")).inserted, 1);
        QCOMPARE(a.Operations.count(), 2);
    }

    // Reinserting an archive takes out the balancing operation that archiving
    // it left, so its operations are not counted twice.
    void insertTakesOutItsBalancingOperation()
    {
        QTemporaryDir dir;
        Account a;
        appendOperation(a, "10/01/2023").valueDate(QString()).payee("X").debit("30,00");
        appendOperation(a, "15/03/2023").valueDate(QString()).payee("X").credit("1000,00");
        appendOperation(a, "20/02/2024").valueDate(QString()).payee("X").debit("5,00");
        // -30,00 + 1000,00 - 5,00 = 965,00. Archiving 2023 then replaces the first two by a
        // balancing credit of 970,00, which leaves two operations and the same total.
        QCOMPARE(finalBalance(a), Money::fromCents(96500));
        const QString path = dir.filePath(QStringLiteral("2023.qzf"));
        const ArchiveOutcome archived = archiveOperations(editOf(a), year(2023, path, true));
        QVERIFY2(archived.ok, qPrintable(archived.error));
        QCOMPARE(a.Operations.count(), 2);
        // A balancing line of another period with the same amount stays.
        Operation *other = &appendOperation(a, "31/12/2021").valueDate(QString()).payee("X").credit("970,00").record();
        // Payee and amount equal those of the 2023 balancing operation; the date and the period in
        // the note differ. Matching by amount and payee alone could take out the wrong one.
        other->Payee = QStringLiteral("VLK Talvera");
        other->Notes = QStringLiteral("Archivado (01/01/2021 - 31/12/2021)");
        QCOMPARE(finalBalance(a), Money::fromCents(193500));

        const InsertOutcome out = insertArchive(editOf(a), path, QString());
        QCOMPARE(out.status, InsertOutcome::Inserted);
        QCOMPARE(out.inserted, 2);
        QCOMPARE(out.balancingRemoved, QStringLiteral("Archivado (01/01/2023 - 31/12/2023)"));
        // Of three operations one goes and two come in, which makes four. The total stays at
        // 1935,00, since the 970,00 removed equals the net of the two inserted.
        QCOMPARE(a.Operations.count(), 4);
        QCOMPARE(finalBalance(a), Money::fromCents(193500));
        // Looks for the very same object by its pointer, so an equal copy in its place would not
        // pass.
        QVERIFY(a.Operations.indexOf(other) >= 0);
        // Once more: no balancing line left for it, so none is taken.
        const InsertOutcome again = insertArchive(editOf(a), path, QString());
        QVERIFY(again.balancingRemoved.isEmpty());
        // Four plus the two inserted again: with no balancing operation to remove, the archive's
        // 970,00 is now counted twice.
        QCOMPARE(a.Operations.count(), 6);
    }

private:
    // Created before the first test and held until the test object is destroyed, so it covers all
    // the tests.
    std::unique_ptr<IsolatedFolders> m_folders;
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestArchive)
#include "tst_archive.moc"
