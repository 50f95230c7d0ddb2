// The account files of a data folder, as the account combo lists them.

#include "TestSupport.h"

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "accounts/AccountList.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes an account file whose INFOSDATA holds the group and the balance.
void writeAccount(const QString &path, const QString &group, bool balanceVisible, const QString &credit)
{
    // The single operation gives the account a balance equal to its credit, so the expected
    // balance can be read from the arguments.
    Account data;
    data.User.Group = group;
    data.User.BalanceAllowed = balanceVisible;
    data.User.Crypt = true;
    auto op = std::make_unique<Operation>();
    op->Date = QStringLiteral("01/01/2024");
    op->Credit = credit;
    op->Payee = QStringLiteral("Luis");
    data.appendOperation(std::move(op));
    writeAll(path, buildAccountDocument(data));
}

} // namespace

// Checks the listing on real files in a temporary folder, with no window involved.
class TestAccountList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void accountFolderListing();

private:
    QString m_openFile;    // the open account's file
};

void TestAccountList::init()
{
    // Each test starts with no open account, whatever the one before it left here.
    m_openFile.clear();
}

void TestAccountList::cleanup()
{
    m_openFile.clear();
}

void TestAccountList::accountFolderListing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The files are written out of order and with mixed case in names and extensions, so that both
    // sorting and matching are tried.
    writeAccount(dir.filePath(QStringLiteral("b.qzf")), QStringLiteral("Casa"), true, QStringLiteral("12,50"));
    writeAccount(dir.filePath(QStringLiteral("A.QZF")), QStringLiteral("Banco"), true, QStringLiteral("1234,00"));
    writeAll(dir.filePath(QStringLiteral("c.txt")), "no soy una cuenta");
    writeAll(dir.filePath(QStringLiteral("d.qzf")), "esto no es XML <<<");
    writeAccount(dir.filePath(QStringLiteral("e.qzf")), QStringLiteral("Trabajo"), false, QStringLiteral("5,00"));
    writeAll(dir.filePath(QStringLiteral("f.qzf")), QByteArray());
    // A folder with the account extension must not be listed, and neither must c.txt.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("g.qzf")));
    writeAccount(dir.filePath(QStringLiteral("Cuenta con nombre muy largo que pasa de los sesenta caracteres permitidos.qzf")),
                 QString(), true, QStringLiteral("1,00"));

    ScriptedUi ui;
    AccountListModel combo;
    m_openFile = dir.filePath(QStringLiteral("e.qzf"));
    // Neither an index nor the -1 of "not found", so a value left unwritten would show.
    int openIndex = -2;
    const QList<AccountRecord> list = listAccountFiles(ui, dir.path(), true, m_openFile, &openIndex);
    combo.setRecords(list);
    QStringList names, paths;
    for (const AccountRecord &r : list) {
        names << r.Name.text();
        paths << r.Path;
    }
    const QString longName = QStringLiteral("Cuenta con nombre muy largo que pasa de los sesenta caracteres permitidos");
    // Sorted without regard to case, with "Cuenta…" between b and d. Damaged and empty files keep
    // their place in the list.
    QCOMPARE(paths, QStringList({"A.QZF", "b.qzf", longName + ".qzf", "d.qzf", "e.qzf", "f.qzf"}));
    // Only the displayed name is cut to 60 characters. The path above keeps its full length, as it
    // must still lead to the file.
    QCOMPARE(names, QStringList({"A", "b", longName.left(60), "d", "e", "f"}));
    QCOMPARE(list[0].Group.text(), QStringLiteral("Banco"));
    // Written as 1234,00 in the file and shown with a thousands point and the currency.
    QCOMPARE(list[0].Balance.text(), QStringLiteral("1.234,00 €"));
    QCOMPARE(list[1].Group.text(), QStringLiteral("Casa"));
    QCOMPARE(list[1].Balance.text(), QStringLiteral("12,50 €"));
    QVERIFY(list[3].Group.isEmpty() && list[3].Balance.isEmpty());   // not XML
    QCOMPARE(list[4].Group.text(), QStringLiteral("Trabajo"));       // OKSOLDE False
    // The account holds 5,00, so an empty balance here means hidden, not zero.
    QVERIFY(list[4].Balance.isEmpty());
    QVERIFY(list[5].Group.isEmpty() && list[5].Balance.isEmpty());   // empty file
    // The open file is given by its full path while the records hold bare file names, and the
    // match must still be found.
    QCOMPARE(openIndex, 4);
    QCOMPARE(combo.rowCount(), 6);
    QCOMPARE(combo.names(), names);
    QCOMPARE(combo.index(1).data(AccountListModel::GroupRole).toString(), QStringLiteral("Casa"));
    QCOMPARE(combo.indexOfName(QStringLiteral("e")), 4);

    // With balances hidden by the option, none is shown.
    const QList<AccountRecord> hidden = listAccountFiles(ui, dir.path(), false, m_openFile, &openIndex);
    for (const AccountRecord &r : hidden)
        QVERIFY(r.Balance.isEmpty());
    // Hiding the balances leaves the groups in place.
    QCOMPARE(hidden[1].Group.text(), QStringLiteral("Casa"));

    m_openFile.clear();
    listAccountFiles(ui, dir.path(), true, m_openFile, &openIndex);
    // openIndex still held 4 from the call before, so -1 has to be written by this one.
    QCOMPARE(openIndex, -1);
    // Every wait cursor switched on during the listings has been switched off again.
    QCOMPARE(ui.waitNesting(), 0);
    m_openFile = QStringLiteral("/elsewhere/zz.qzf");
    QCOMPARE(indexOfOpenAccount(list, m_openFile), -1);
    // A folder that doesn't exist and an empty folder name both give an empty list.
    QVERIFY(buildAccountList(dir.filePath(QStringLiteral("missing")), true).isEmpty());
    QVERIFY(buildAccountList(QString(), true).isEmpty());
}

QTEST_GUILESS_MAIN(TestAccountList)
#include "tst_accountlist.moc"
