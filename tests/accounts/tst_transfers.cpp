/*
 * Checks how an operation in one account is mirrored in the file of another account that isn't
 * open. A fixture describes the other account, makeAccount turns it into the bytes of a file, and
 * writeB puts them on disk as B.qzf. The functions under test then add, change or remove the
 * counterpart directly in that file, answer with a LinkStatus and report trouble through the
 * ScriptedUi. Tests read the file back as operations and stored balance, or compare its bytes when
 * nothing may have changed. The paths and the password are shared members, so init has to put them
 * back before each test and data row.
 */
#include "model/Account.h"
#include "accounts/Transfers.h"
#include "AccountBuilder.h"
#include "TestSupport.h"
#include "storage/AccountFile.h"
#include "model/Utils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Left at its defaults it describes a plain account in euros, with no password, a visible balance
// and a single operation.
struct AccountFixture
{
    bool crypt = false;
    // When false the file keeps no balance: its balance element is there but empty.
    bool balanceVisible = true;
    QString password;
    QString currency = QStringLiteral("€");
    // Counterparts already present: link id, credit, debit.
    struct Linked { QString id; QString credit; QString debit; };
    QList<Linked> linked;
};

// An account whose operations sum to 1.000,00 (before the linked ones).
QByteArray makeAccount(const AccountFixture &fx)
{
    Account data;
    data.User.Crypt = fx.crypt;
    data.User.BalanceAllowed = fx.balanceVisible;
    data.User.Password = fx.password;
    data.User.CurrencyString = fx.currency;
    data.User.Name = QStringLiteral("Cuenta B");
    auto op = std::make_unique<Operation>();
    op->Date = QStringLiteral("01/01/2024");
    op->DateValue = QStringLiteral("01/01/2024");
    op->Type = QStringLiteral("Ingreso");
    op->Payee = QStringLiteral("Nómina");
    op->Credit = QStringLiteral("1000,00");
    // Only this first record has an attachment, so a test can tell whether one wrongly turns up in
    // a record added later.
    op->Attachment = QStringLiteral("20240101.pdf");
    data.appendOperation(std::move(op));
    // Gathers what the linked records add to the balance, so that it can be cancelled out below.
    Money net;
    for (const auto &l : fx.linked) {
        auto o = std::make_unique<Operation>();
        o->Date = QStringLiteral("02/01/2024");
        o->Type = QStringLiteral("Traspasos");
        o->Payee = QStringLiteral("A");
        // The category and the note are set so that modify can check that changing a counterpart
        // leaves them alone.
        o->Category = QStringLiteral("Ahorro");
        o->Notes = QStringLiteral("nota");
        o->Credit = l.credit;
        o->Debit = l.debit;
        o->LinkedAccount = QStringLiteral("A");
        o->LinkId = l.id;
        net += o->Net();
        data.appendOperation(std::move(o));
    }
    // The stored balance: 1.000,00 whatever the linked records hold.
    if (!net.isZero()) {
        // One more operation offsets the linked ones: a linked credit of 100,00 gets a debit of
        // 100,00 here. Tests that count records must allow for it, and it is absent when the
        // linked records cancel out.
        auto fix = std::make_unique<Operation>();
        fix->Date = QStringLiteral("03/01/2024");
        fix->Payee = QStringLiteral("Ajuste");
        (net.isNegative() ? fix->Credit : fix->Debit) = net.abs().toFixed();
        data.appendOperation(std::move(fix));
    }
    return buildAccountDocument(data);
}

QString storedBalance(const QString &file)
{
    // The balance comes from the file's summary and is not added up from the operations, so it
    // shows whether a writer kept the summary up to date. The text includes the currency, as in
    // "1.100,00 €".
    QString balance, group;
    readAccountSummary(file, balance, group);
    return balance;
}

QList<const Operation *> withLink(const std::vector<std::unique_ptr<Operation>> &ops, const QString &id)
{
    // The pointers belong to ops, so the vector must outlive the list. Tests that look inside a
    // record keep ops in a variable. Those that only ask for the size can pass a temporary.
    QList<const Operation *> found;
    for (const auto &o : ops)
        if (o->LinkId == id)
            found.append(o.get());
    return found;
}

QString operationText(const Operation &o)
{
    // Fifteen fields in a fixed order let one comparison cover a whole record. An empty field
    // still leaves its bar, so a value that lands in the wrong column changes the text.
    return QStringList({o.Date, o.DateValue, o.Type, o.Payee, o.Category, o.Subcategory, packSplits(o.Splits), o.Notes,
                        o.Debit, o.Credit, o.Mark, o.MarkDate, o.LinkedAccount, o.LinkId, o.Attachment})
        .join(QLatin1Char('|'));
}

} // namespace

// The temporary folder lasts for the whole run, while B.qzf inside it is removed and written
// again. Each test makes its own ScriptedUi, so the boxes and password attempts it counts are its
// own.
class TestLinkedOps : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The other account's file, the one the functions under test are asked to write.
    QString m_b;
    QString m_openFile;     // the open account's file
    QString m_lastPassword; // the password typed for it

    // Replaces the whole file, so a test can call it again to start from another fixture.
    void writeB(const AccountFixture &fx) { writeAll(m_b, makeAccount(fx)); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // A.qzf is never created. Its path is enough, because the counterpart takes its payee and
        // linked account, "A", from the file name.
        m_openFile = m_dir.filePath("A.qzf");
        m_lastPassword.clear();
        m_b = m_dir.filePath("B.qzf");
        // readOnlyOtherFile leaves the file without write permission, and Windows refuses to
        // delete such a file. On the first run there is no file and both calls simply fail.
        QFile::setPermissions(m_b, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(m_b);
    }

    void addTransfer()
    {
        ScriptedUi ui;
        writeB({});
        const QByteArray original = ReadAll(m_b);
        QCOMPARE(storedBalance(m_b), QStringLiteral("1.000,00 €"));
        // The subcategory goes before the category in the arguments, and the value date comes
        // last. Swapping "Sub" and "Cat" would still compile, and only the record text below would
        // show it.
        QCOMPARE(addLinkedOperation(ui, m_openFile, m_b, "{G}", "10/06/2024", true, lkIncome, "100,00", "n", "Sub", "Cat",
                                    "11/06/2024"),
                 LinkStatus::Done);
        QCOMPARE(storedBalance(m_b), QStringLiteral("1.100,00 €"));
        const auto ops = readOperations(m_b);
        QCOMPARE(int(ops.size()), 2);
        const Operation &c = *ops.back();
        // The type "Traspasos" comes from the transfer flag and the amount is in the credit column
        // because the kind is lkIncome. No splits, marks or attachment are filled in.
        QCOMPARE(operationText(c), QStringLiteral("10/06/2024|11/06/2024|Traspasos|A|Cat|Sub||n||100,00|||A|{G}|"));
        const QByteArray bytes = ReadAll(m_b);
        // A new record is appended after the others, so the last one in the file is the one just
        // added.
        const QByteArray added = bytes.mid(bytes.lastIndexOf("<RECORDCOMPTE>"));
        // An empty attachment writes no element at all, not even an empty one.
        QVERIFY(!added.contains("ATTACHMENT"));
        QVERIFY(bytes.contains("<ATTACHMENT>20240101.pdf</ATTACHMENT>"));
        QVERIFY(ui.boxes.isEmpty());

        // Removing it again gives back the very same file.
        QCOMPARE(deleteLinkedOperation(ui, m_openFile, m_b, "{G}", false), LinkStatus::Done);
        QCOMPARE(ReadAll(m_b), original);
    }

    void versionZeroFileKeepsReadableBalance_data()
    {
        QTest::addColumn<QByteArray>("version"); // what replaces <Version>1</Version>
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("balance");
        // The new balance contains a 5, one of the digits whose scrambled form needs escaping.
        QTest::newRow("version 0") << QByteArray("<Version>0</Version>") << "500,00" << "1.500,00 €";
        QTest::newRow("no version element") << QByteArray() << "500,00" << "1.500,00 €";
        // 257,75 brings both awkward digits, 5 and 7, into the balance.
        QTest::newRow("empty version") << QByteArray("<Version/>") << "257,75" << "1.257,75 €";
    }
    void versionZeroFileKeepsReadableBalance()
    {
        // A scrambled "5" or "7" is "<" or ">", which a version 0 file can't
        // keep (it reads values in their escaped form): the balance read back
        // was garbage ("1.þem400,00"). The file is now written as version 1,
        // every value reading as it did.
        QFETCH(QByteArray, version);
        QFETCH(QString, amount);
        QFETCH(QString, balance);
        ScriptedUi ui;
        AccountFixture fx;
        fx.crypt = true;
        QByteArray bytes = makeAccount(fx);
        // If this text weren't in the file, the replacement below would do nothing and the test
        // would run on an ordinary version 1 file.
        QVERIFY(bytes.contains("<Version>1</Version>"));
        bytes.replace("<Version>1</Version>", version);
        // A private value whose stored text holds an "&": version 0 reads it as "&amp;".
        const qsizetype name = bytes.indexOf("<NAME>");
        // The range runs from <NAME> up to the closing tag but not over it, so the new text has to
        // repeat the opening tag only.
        bytes.replace(name, bytes.indexOf("</NAME>") - name, "<NAME>J&amp;x");
        writeAll(m_b, bytes);
        // The infos have to be read first, because their Crypt and Version decide how the private
        // data is decoded. A failed step stops the chain and makes the result false.
        const auto readBack = [this](AccountInfos &infos, AccountDetails &user) {
            AccountDocument doc;
            return doc.load(m_b) && doc.ReadInfos(infos) && doc.readPrivateData(user, infos.Crypt, infos.Version);
        };
        AccountInfos before;
        AccountDetails userBefore;
        QVERIFY(readBack(before, userBefore));
        // A zero, a missing element and an empty one all read as version 0.
        QCOMPARE(before.Version, 0);
        QCOMPARE(before.Balance, QStringLiteral("1.000,00 €"));
        // Version 0 takes the escaped text as the value itself, so "&amp;" is unscrambled as five
        // characters and not as a single "&".
        QCOMPARE(userBefore.Name.text(), unscrambleText(QStringLiteral("J&amp;x")));

        QCOMPARE(addLinkedOperation(ui, m_openFile, m_b, "{V0}", "10/06/2024", true, lkIncome, amount, "", "", "", "10/06/2024"),
                 LinkStatus::Done);
        QCOMPARE(storedBalance(m_b), balance);
        AccountInfos after;
        AccountDetails userAfter;
        QVERIFY(readBack(after, userAfter));
        QCOMPARE(after.Version, 1);
        QCOMPARE(after.Balance, balance);
        QCOMPARE(after.Crypt, true);
        // Version 1 unescapes values before unscrambling them, so the stored text has to be
        // escaped anew for the name to read as before.
        QCOMPARE(userAfter.Name.text(), userBefore.Name.text());
        QCOMPARE(userAfter.CurrencyString.text(), userBefore.CurrencyString.text());
        QCOMPARE(userAfter.OpeningBalance, userBefore.OpeningBalance);
        QCOMPARE(int(withLink(readOperations(m_b), "{V0}").size()), 1);
        // And again: the file is version 1 now, its balance still readable.
        QCOMPARE(deleteLinkedOperation(ui, m_openFile, m_b, "{V0}", false), LinkStatus::Done);
        // The amount comes out again through the version 1 path, which shows that the upgraded
        // file can be edited further.
        QCOMPARE(storedBalance(m_b), QStringLiteral("1.000,00 €"));
        QVERIFY(ui.boxes.isEmpty());
    }

    void unknownVersionNeverWritten_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::newRow("letters") << QByteArray("<Version>abc</Version>");
        QTest::newRow("decimal") << QByteArray("<Version>2.0</Version>");
        // This is 2^64 + 1, which wraps round to 1 in a 64-bit integer read without an overflow
        // check and would pass for a known version.
        QTest::newRow("twenty digits") << QByteArray("<Version>18446744073709551617</Version>");
        // Both elements hold a version that is known, but two of them make the answer ambiguous,
        // so the file is refused.
        QTest::newRow("two elements") << QByteArray("<Version>1</Version><Version>1</Version>");
    }
    void unknownVersionNeverWritten()
    {
        // A version we don't know was read as 0 and written back as 1.
        QFETCH(QByteArray, version);
        ScriptedUi ui;
        QByteArray bytes = makeAccount({});
        bytes.replace("<Version>1</Version>", version);
        writeAll(m_b, bytes);
        // The check made beforehand and the writer itself must agree, so both are asked about the
        // same file.
        QVERIFY(!canModifyAccountFile(ui, m_b, QString()));
        QCOMPARE(addLinkedOperation(ui, m_openFile, m_b, "{X}", "10/06/2024", true, lkIncome, "1,00", "", "", "", "10/06/2024"),
                 LinkStatus::Unreadable);
        QCOMPARE(ReadAll(m_b), bytes);
    }

    void addKindsAndBalances_data()
    {
        QTest::addColumn<bool>("transfer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("crypt");
        QTest::addColumn<bool>("balanceVisible");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("balance");
        // Without the transfer flag the type follows the kind: an expense gives "Gasto" and 1000 -
        // 100 = 900, an income "Ingreso" and 1100. With the flag it is "Traspasos".
        QTest::newRow("expense of a schedule") << false << int(lkExpense) << false << true << "€" << "Gasto"
                                               << "900,00 €";
        QTest::newRow("income of a schedule") << false << int(lkIncome) << false << true << "€" << "Ingreso"
                                              << "1.100,00 €";
        QTest::newRow("scrambled balance") << true << int(lkIncome) << true << true << "€" << "Traspasos"
                                           << "1.100,00 €";
        QTest::newRow("balance not kept") << true << int(lkIncome) << false << false << "€" << "Traspasos" << "";
        // The balance takes the symbol of the file being written, with no conversion of the
        // amount.
        QTest::newRow("other currency") << true << int(lkIncome) << false << true << "$" << "Traspasos"
                                        << "1.100,00 $";
    }
    void addKindsAndBalances()
    {
        QFETCH(bool, transfer);
        QFETCH(int, kind);
        QFETCH(bool, crypt);
        QFETCH(bool, balanceVisible);
        QFETCH(QString, currency);
        QFETCH(QString, type);
        QFETCH(QString, balance);
        ScriptedUi ui;
        AccountFixture fx;
        fx.crypt = crypt;
        fx.balanceVisible = balanceVisible;
        fx.currency = currency;
        writeB(fx);
        QCOMPARE(addLinkedOperation(ui, m_openFile, m_b, "{G}", "10/06/2024", transfer, kind, "100,00", "", "", "", "10/06/2024"),
                 LinkStatus::Done);
        QCOMPARE(storedBalance(m_b), balance);
        // The empty element must still be there, since a balance written here would reveal what
        // the account is set not to show.
        if (!balanceVisible)
            QVERIFY(ReadAll(m_b).contains("<SOLDE/>"));
        const auto ops = readOperations(m_b);
        const auto c = withLink(ops, "{G}");
        QCOMPARE(c.size(), 1);
        QCOMPARE(c[0]->Type, type);
        // The amount goes in one column only and the other stays empty, not "0,00".
        QCOMPARE(c[0]->Credit.text(), kind == lkIncome ? QStringLiteral("100,00") : QString());
        QCOMPARE(c[0]->Debit.text(), kind == lkExpense ? QStringLiteral("100,00") : QString());
    }

    void modify_data()
    {
        QTest::addColumn<QString>("oldCredit");
        QTest::addColumn<QString>("oldDebit");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("balance");
        // The stored balance is 1.000,00 before each change.
        QTest::newRow("income 100 to 80") << "100,00" << "" << int(lkIncome) << "980,00 €";
        QTest::newRow("expense 100 to 80") << "" << "100,00" << int(lkExpense) << "1.020,00 €";
        // Both steps lower the balance when the direction turns: 1000 - 100 - 80 = 820.
        QTest::newRow("income becomes expense") << "100,00" << "" << int(lkExpense) << "820,00 €";
        QTest::newRow("expense becomes income") << "" << "100,00" << int(lkIncome) << "1.180,00 €";
        // With "abc" there is no old amount to take out, so the stored balance stays as it was
        // while the record gets its new credit.
        QTest::newRow("old amount unreadable") << "abc" << "" << int(lkIncome) << "1.000,00 €";
    }
    void modify()
    {
        QFETCH(QString, oldCredit);
        QFETCH(QString, oldDebit);
        QFETCH(int, kind);
        QFETCH(QString, balance);
        ScriptedUi ui;
        AccountFixture fx;
        fx.linked = {{"{G}", oldCredit, oldDebit}};
        writeB(fx);
        // Confirms the starting point, as the expected balances are worked out from 1000.
        QCOMPARE(storedBalance(m_b), QStringLiteral("1.000,00 €"));
        QCOMPARE(modifyLinkedOperation(ui, m_openFile, m_b, "{G}", "20/06/2024", true, kind, "80,00", "21/06/2024"),
                 LinkStatus::Done);
        QCOMPARE(storedBalance(m_b), balance);
        const auto ops = readOperations(m_b);
        const auto c = withLink(ops, "{G}");
        QCOMPARE(c.size(), 1);
        // Dates and amount are the new ones, while the category, the note and the link are those
        // of the fixture. The column not in use is emptied, so a changed direction doesn't leave
        // both a debit and a credit.
        QCOMPARE(operationText(*c[0]), QStringLiteral("20/06/2024|21/06/2024|Traspasos|A|Ahorro|||nota|%1|%2|||A|{G}|")
                                           .arg(kind == lkExpense ? "80,00" : "", kind == lkIncome ? "80,00" : ""));
    }

    void unlinkAndDelete()
    {
        ScriptedUi ui;
        AccountFixture fx;
        // The second counterpart has no amount, so it adds nothing to the fixture's balance.
        fx.linked = {{"{G}", "100,00", ""}, {"{E}", "", ""}};
        writeB(fx);

        // With true as the last argument only the link is cut: the record stays with its amount,
        // so the balance doesn't move.
        QCOMPARE(deleteLinkedOperation(ui, m_openFile, m_b, "{G}", true), LinkStatus::Done);
        QCOMPARE(storedBalance(m_b), QStringLiteral("1.000,00 €"));
        auto ops = readOperations(m_b);
        QCOMPARE(int(ops.size()), 4); // with the adjustment of the fixture
        QCOMPARE(ops[1]->Credit.text(), QStringLiteral("100,00"));
        QVERIFY(ops[1]->LinkedAccount.isEmpty());
        QVERIFY(ops[1]->LinkId.isEmpty());
        // The link id went with the first call, so there is nothing left to find and the detached
        // record is out of reach of a later delete.
        QCOMPARE(deleteLinkedOperation(ui, m_openFile, m_b, "{G}", false), LinkStatus::NotFound);

        // A counterpart with neither debit nor credit is never deleted.
        const QByteArray before = ReadAll(m_b);
        // Kept tells the caller that the record was found but left in place, unlike NotFound.
        QCOMPARE(deleteLinkedOperation(ui, m_openFile, m_b, "{E}", false), LinkStatus::Kept);
        QCOMPARE(ReadAll(m_b), before);

        // A full delete takes the amount back out of the balance.
        fx.linked = {{"{G}", "", "250,00"}};
        writeB(fx);
        QCOMPARE(deleteLinkedOperation(ui, m_openFile, m_b, "{G}", false), LinkStatus::Done);
        // Removing a debit of 250,00 raises the balance: 1000 + 250 = 1250.
        QCOMPARE(storedBalance(m_b), QStringLiteral("1.250,00 €"));
        QVERIFY(withLink(readOperations(m_b), "{G}").isEmpty());
        QVERIFY(ui.boxes.isEmpty());
    }

    void twoRecordsOneLink()
    {
        ScriptedUi ui;
        AccountFixture fx;
        fx.linked = {{"{G}", "100,00", ""}, {"{G}", "50,00", ""}};
        writeB(fx);
        // One call changes every record with this link id, and each contributes its own difference
        // to the balance.
        QCOMPARE(modifyLinkedOperation(ui, m_openFile, m_b, "{G}", "20/06/2024", true, lkIncome, "80,00", "20/06/2024"),
                 LinkStatus::Done);
        auto ops = readOperations(m_b);
        auto c = withLink(ops, "{G}");
        QCOMPARE(c.size(), 2);
        QCOMPARE(c[0]->Credit.text(), QStringLiteral("80,00"));
        QCOMPARE(c[1]->Credit.text(), QStringLiteral("80,00"));
        // Both changes count: 1000 - 20 + 30.
        QCOMPARE(storedBalance(m_b), QStringLiteral("1.010,00 €"));

        QCOMPARE(deleteLinkedOperation(ui, m_openFile, m_b, "{G}", false), LinkStatus::Done);
        ops = readOperations(m_b);
        c = withLink(ops, "{G}");
        // A delete, unlike a change, takes out one record per call, so one of the two remains.
        QCOMPARE(c.size(), 1);
        // Only one 80,00 has left the 1.010,00.
        QCOMPARE(storedBalance(m_b), QStringLiteral("930,00 €"));
    }

    void readOnlyOtherFile()
    {
        ScriptedUi ui;
        AccountFixture fx;
        fx.linked = {{"{G}", "100,00", ""}};
        writeB(fx);
        const QByteArray original = ReadAll(m_b);
        // No write permission is left for anyone, while the file can still be read.
        QFile::setPermissions(m_b, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        const QString message = QStringLiteral("El archivo <B.qzf> está en modo solo lectura,\n"
                                               "localícelo con el gestor de archivos y, en sus\n"
                                               "Propiedades (pestaña Permisos), permita la escritura.");
        QCOMPARE(addLinkedOperation(ui, m_openFile, m_b, "{N}", "10/06/2024", true, lkIncome, "1,00", "", "", "", ""),
                 LinkStatus::ReadOnly);
        QCOMPARE(modifyLinkedOperation(ui, m_openFile, m_b, "{G}", "10/06/2024", true, lkIncome, "1,00", ""), LinkStatus::ReadOnly);
        QCOMPARE(deleteLinkedOperation(ui, m_openFile, m_b, "{G}", false), LinkStatus::ReadOnly);
        QVERIFY(!canModifyAccountFile(ui, m_b, m_lastPassword));
        // Each of the four calls shows its own box, so the user hears of the problem whichever
        // action ran into it.
        QCOMPARE(ui.boxes.size(), 4);
        for (const auto &box : ui.boxes) {
            QCOMPARE(box.caption, QStringLiteral("Error"));
            QCOMPARE(box.text, message);
        }
        QCOMPARE(ReadAll(m_b), original);
    }

    // A file whose write fails (a file-size limit makes it fail as on a full
    // disk or a locked file, for root too) is left as it was, and each
    // writer says so and answers WriteFailed: the counterpart keeps its link.
    void otherFileThatCannotBeWritten()
    {
        ScriptedUi ui;
        AccountFixture fx;
        fx.linked = {{"{G}", "100,00", ""}};
        writeB(fx);
        const QByteArray original = ReadAll(m_b);
        // The file has to be larger than the limit below, or the writes would fit and succeed.
        QVERIFY(original.size() > 256);
        QList<LinkStatus> status;
        {
            // The limit must hold only for these calls, so the object lives in a block of its own.
            // The calls in the chain run from left to right, and the order of the texts checked
            // below relies on that.
            FileSizeLimit limit(256);
            status << addLinkedOperation(ui, m_openFile, m_b, "{N}", "10/06/2024", true, lkIncome, "1,00", "", "", "", "")
                   << modifyLinkedOperation(ui, m_openFile, m_b, "{G}", "10/06/2024", true, lkIncome, "1,00", "")
                   << deleteLinkedOperation(ui, m_openFile, m_b, "{G}", true)
                   << deleteLinkedOperation(ui, m_openFile, m_b, "{G}", false);
        }
        QCOMPARE(status, QList<LinkStatus>(4, LinkStatus::WriteFailed));
        QStringList texts;
        for (const auto &box : ui.boxes)
            texts << box.text;
        // Only the message about adding gives the reason on a further line. Unlinking and deleting
        // share the same text.
        QCOMPARE(texts, (QStringList{QStringLiteral("No se ha podido añadir el registro en la cuenta vinculada\n\n"
                                                    "El archivo supera el tamaño máximo permitido"),
                                     QStringLiteral("No se ha podido modificar el registro en la cuenta vinculada"),
                                     QStringLiteral("No se ha podido eliminar el registro en la cuenta vinculada"),
                                     QStringLiteral("No se ha podido eliminar el registro en la cuenta vinculada")}));
        QCOMPARE(ReadAll(m_b), original);
        // Looks for hidden files as well, so a temporary file left behind by a failed write would
        // be noticed.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("B*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("B.qzf")});

        // A file that is gone: nothing written, nothing made.
        QVERIFY(QFile::remove(m_b));
        ui.boxes.clear();
        // A missing file is answered with Unreadable, not WriteFailed, and must not be created
        // with just the new record in it.
        QCOMPARE(addLinkedOperation(ui, m_openFile, m_b, "{N}", "10/06/2024", true, lkIncome, "1,00", "", "", "", ""),
                 LinkStatus::Unreadable);
        QCOMPARE(modifyLinkedOperation(ui, m_openFile, m_b, "{G}", "10/06/2024", true, lkIncome, "1,00", ""),
                 LinkStatus::Unreadable);
        QCOMPARE(deleteLinkedOperation(ui, m_openFile, m_b, "{G}", true), LinkStatus::Unreadable);
        QVERIFY(!QFileInfo::exists(m_b));
    }

    void unreadableOtherFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("wholeFile"); // false: only an append is impossible
        // What canModifyAccountFile is expected to answer. It can be true while the records are
        // unusable. Rows with wholeFile false return before it is compared.
        QTest::addColumn<bool>("infosReadable");
        AccountFixture linked;
        // The counterpart gives the rows that allow changes in place a record to find.
        linked.linked = {{"{G}", "1,00", ""}};
        const QByteArray good = makeAccount(linked);
        QTest::newRow("truncated") << good.left(good.size() / 2) << true << false;
        QTest::newRow("not XML") << QByteArray("hello") << true << false;
        QTest::newRow("unknown version")
            << QByteArray(good).replace("<Version>1</Version>", "<Version>7</Version>") << true << false;
        // With two places to append to, the right one can't be told, but existing records can
        // still be found by their link id.
        QTest::newRow("two COMPTEDATA")
            << QByteArray(good).replace("</VLK_KX_V5>", "<COMPTEDATA/></VLK_KX_V5>") << false << true;
        // The record lies outside any COMPTEDATA, so there is nowhere to append while the record
        // itself can be changed.
        QTest::newRow("no COMPTEDATA") << QByteArray("<VLK_KX_V5><INFOSDATA><Version>1</Version></INFOSDATA>"
                                                     "<RECORDCOMPTE><ID_LIEN>{G}</ID_LIEN></RECORDCOMPTE>"
                                                     "</VLK_KX_V5>")
                                       << false << true;
        QTest::newRow("not an account") << QByteArray("<html><body>x</body></html>") << true << false;
        // Loose text beside the records makes them unusable, although the infos before it still
        // read well.
        QTest::newRow("mixed content") << QByteArray(good).replace("<COMPTEDATA>", "<COMPTEDATA>text") << true << true;
        QByteArray deep = good;
        QByteArray nest;
        // A reader that calls itself for each level could run out of stack at 100000 levels, so
        // such a record has to be refused and not followed down.
        for (int i = 0; i < 100000; ++i)
            nest += "<X>";
        for (int i = 0; i < 100000; ++i)
            nest += "</X>";
        QTest::newRow("deep record") << deep.replace("<RECORDCOMPTE>", "<RECORDCOMPTE>" + nest) << true << true;
    }
    void unreadableOtherFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, wholeFile);
        QFETCH(bool, infosReadable);
        ScriptedUi ui;
        writeAll(m_b, bytes);
        // Appending is refused in each row, whichever part of the file is at fault.
        QCOMPARE(addLinkedOperation(ui, m_openFile, m_b, "{N}", "10/06/2024", true, lkIncome, "1,00", "", "", "", ""),
                 LinkStatus::Unreadable);
        QCOMPARE(ReadAll(m_b), bytes);
        if (!wholeFile) {
            // The records can still be changed where they are.
            QCOMPARE(modifyLinkedOperation(ui, m_openFile, m_b, "{G}", "10/06/2024", true, lkIncome, "2,00", ""), LinkStatus::Done);
            // The change has been written, so the comparison with the starting bytes below no
            // longer applies.
            return;
        }
        QCOMPARE(modifyLinkedOperation(ui, m_openFile, m_b, "{G}", "10/06/2024", true, lkIncome, "1,00", ""),
                 LinkStatus::Unreadable);
        QCOMPARE(ui.lastText(), QStringLiteral("No se ha podido modificar el registro en la cuenta vinculada"));
        QCOMPARE(deleteLinkedOperation(ui, m_openFile, m_b, "{G}", false), LinkStatus::Unreadable);
        QCOMPARE(ui.lastText(), QStringLiteral("No se ha podido eliminar el registro en la cuenta vinculada"));
        // This check looks at less than the writers do: for mixed content it says yes, while
        // changing and deleting are refused.
        QCOMPARE(canModifyAccountFile(ui, m_b, m_lastPassword), infosReadable);
        QCOMPARE(ReadAll(m_b), bytes);
    }

    // What the program does not write must survive: unknown elements, blank values, other records.
    void everythingElseSurvives()
    {
        ScriptedUi ui;
        AccountFixture fx;
        fx.linked = {{"{G}", "100,00", ""}};
        QByteArray bytes = makeAccount(fx);
        // A value of one blank and an element with no content are easily confused or dropped when
        // XML is read and written again.
        bytes.replace("</PRIVATEDATA>", "<FOO><BAR> </BAR><BAZ/></FOO></PRIVATEDATA>");
        bytes.replace("</VLK_KX_V5>", "<EXTRA>keep &amp; me</EXTRA></VLK_KX_V5>");
        bytes.replace("<NOTES>nota</NOTES>", "<NOTES>   </NOTES><UNKNOWN>u</UNKNOWN>");
        // The file holds one byte per character, so the euro sign has to stay a character
        // reference. A bare carriage return would be read back as a line feed, so it needs its
        // reference too.
        bytes.replace("<TIERS>N\xF3mina</TIERS>", "<TIERS>N\xF3mina &#8364;&#13;x</TIERS>");
        writeAll(m_b, bytes);
        const auto before = readOperations(m_b);
        AccountDocument doc;
        QVERIFY(doc.load(m_b));
        AccountDetails userBefore;
        // The fixture is neither scrambled nor of version 0, which is why the two settings can be
        // given directly.
        QVERIFY(doc.readPrivateData(userBefore, false, 1));

        QCOMPARE(addLinkedOperation(ui, m_openFile, m_b, "{N}", "10/06/2024", true, lkIncome, "5,00", "", "", "", "10/06/2024"),
                 LinkStatus::Done);
        // The amount stays at 100,00 and only the dates change, so the balance checked at the end
        // moves only by the 5,00 just added.
        QCOMPARE(modifyLinkedOperation(ui, m_openFile, m_b, "{G}", "12/06/2024", true, lkIncome, "100,00", "12/06/2024"),
                 LinkStatus::Done);
        const QByteArray after = ReadAll(m_b);
        QVERIFY(after.contains("<BAR> </BAR>"));
        QVERIFY(after.contains("<BAZ/>"));
        QVERIFY(after.contains("<EXTRA>keep &amp; me</EXTRA>"));
        QVERIFY(after.contains("<NOTES>   </NOTES>"));
        QVERIFY(after.contains("<UNKNOWN>u</UNKNOWN>"));
        // Compared as bytes, since a reader would give the same value for some other spellings of
        // these characters.
        QVERIFY(after.contains("N\xF3mina &#8364;&#13;x"));

        const auto ops = readOperations(m_b);
        QCOMPARE(ops.size(), before.size() + 1);
        QCOMPARE(operationText(*ops[0]), operationText(*before[0]));
        // The changed record keeps its place in the file, second after the salary.
        QCOMPARE(ops[1]->Date.text(), QStringLiteral("12/06/2024"));
        // Three blanks are a value of their own and must not turn into an empty note.
        QCOMPARE(ops[1]->Notes, QStringLiteral("   "));
        QVERIFY(doc.load(m_b));
        AccountDetails userAfter;
        QVERIFY(doc.readPrivateData(userAfter, false, 1));
        QCOMPARE(userAfter.Name.text(), userBefore.Name.text());
        QCOMPARE(userAfter.CurrencyString.text(), QStringLiteral("€"));
        QCOMPARE(storedBalance(m_b), QStringLiteral("1.005,00 €"));
    }

    void linkedAccountPaths()
    {
        QCOMPARE(linkedAccountFile("/data", "B"), QStringLiteral("/data/B.qzf"));
        // The extension is added to the whole name. Replacing what follows the last dot would give
        // "Cuenta.qzf", another account.
        QCOMPARE(linkedAccountFile("/data", "Cuenta.vieja"), QStringLiteral("/data/Cuenta.vieja.qzf"));
        // A name must stay inside the folder. One with a slash, a backslash or ".." gives an empty
        // path, as does a missing name or folder.
        QVERIFY(linkedAccountFile("/data", "../evil").isEmpty());
        QVERIFY(linkedAccountFile("/data", "/etc/passwd").isEmpty());
        QVERIFY(linkedAccountFile("/data", "a\\b").isEmpty());
        QVERIFY(linkedAccountFile("/data", "..").isEmpty());
        QVERIFY(linkedAccountFile("/data", "").isEmpty());
        QVERIFY(linkedAccountFile("", "B").isEmpty());
        ScriptedUi ui;
        // The empty path is refused like a file that can't be read, so callers may pass on the
        // result without testing it first.
        QCOMPARE(addLinkedOperation(ui, m_openFile, QString(), "{G}", "10/06/2024", true, lkIncome, "1,00", "", "", "", ""),
                 LinkStatus::Unreadable);
        m_openFile = "/somewhere/Mi.Cuenta.qzf";
        // Only the last extension is removed, and the file doesn't have to exist.
        QCOMPARE(OpenAccountName(m_openFile), QStringLiteral("Mi.Cuenta"));
    }

    void emptyLinkIdMatchesNothing()
    {
        ScriptedUi ui;
        writeB({});
        const QByteArray original = ReadAll(m_b);
        // Ordinary records have no link id, so taking an empty one as a match would change or
        // delete operations that were never linked.
        QCOMPARE(modifyLinkedOperation(ui, m_openFile, m_b, "", "10/06/2024", true, lkIncome, "1,00", ""), LinkStatus::NotFound);
        QCOMPARE(deleteLinkedOperation(ui, m_openFile, m_b, "", false), LinkStatus::NotFound);
        QCOMPARE(ReadAll(m_b), original);
    }

    void theOpenAccountIsNeverWritten()
    {
        ScriptedUi ui;
        writeB({});
        const QByteArray original = ReadAll(m_b);
        // Both paths now name the same file, as when an account is linked to itself.
        m_openFile = m_b;
        QCOMPARE(addLinkedOperation(ui, m_openFile, m_b, "{G}", "10/06/2024", true, lkIncome, "1,00", "", "", "", ""),
                 LinkStatus::Unreadable);
        // The file is a good one and could be written, so the refusal rests only on its being the
        // open account.
        QCOMPARE(ReadAll(m_b), original);
    }

    void password()
    {
        ScriptedUi ui;
        AccountFixture fx;
        fx.crypt = true;
        fx.password = "clé1";
        writeB(fx);

        // The scripted answers are given one per prompt, and the first is right, so a single
        // attempt is recorded.
        ui.passwords = {"clé1"};
        QVERIFY(canModifyAccountFile(ui, m_b, m_lastPassword));
        QCOMPARE(ui.attempts.size(), 1);
        // The password typed for the other file is not taken over as the one of the open account.
        QVERIFY(m_lastPassword.isEmpty());

        // Three wrong answers end in a refusal.
        ui.passwords = {"x", "y", "z"};
        QVERIFY(!canModifyAccountFile(ui, m_b, m_lastPassword));
        ui.passwords.clear(); // cancel
        QVERIFY(!canModifyAccountFile(ui, m_b, m_lastPassword));

        // The open account's password is tried first, and when it fits the user isn't asked at
        // all.
        m_lastPassword = "clé1";
        // The attempts above are still listed and have to be cleared before checking that no new
        // one is made.
        ui.attempts.clear();
        QVERIFY(canModifyAccountFile(ui, m_b, m_lastPassword));
        QVERIFY(ui.attempts.isEmpty());

        // A file without a password opens with no question, even if the open account has one that
        // differs.
        fx.password.clear();
        writeB(fx);
        m_lastPassword = "other";
        QVERIFY(canModifyAccountFile(ui, m_b, m_lastPassword));
        QVERIFY(ui.attempts.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLinkedOps)
#include "tst_transfers.moc"
