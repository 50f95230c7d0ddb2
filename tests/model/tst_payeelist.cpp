// The payee list's name index: every way a payee is added, removed, renamed
// or moved leaves the lookup by name (letter case aside) right.

#include "model/Account.h"
#include "lists/PayeeRules.h"

#include <QtTest>

namespace {

Payee *newPayee(const QString &name)
{
    auto *p = new Payee;
    p->Name = name;
    return p;
}

QString nameFound(const PayeeList &list, const QString &name)
{
    const Payee *p = list.find(name);
    return p ? p->Name : QStringLiteral("(none)");
}

} // namespace

class TestPayeeList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyChangeOfTheList();
    void twinsGiveTheFirstInListOrder();
    void renameByTheDialogRules();
    void nameWrittenStraightIn();
    void manyPayees();
};

void TestPayeeList::everyChangeOfTheList()
{
    PayeeList list;
    QCOMPARE(list.find(QStringLiteral("Luz")), nullptr);   // the index built on an empty list
    Payee *luz = list.append(newPayee(QStringLiteral("Luz")));
    Payee *gas = list.append(std::make_unique<Payee>());
    list.rename(gas, QStringLiteral("Gas Natural"));
    Payee *agua = list.insert(0, newPayee(QStringLiteral("Agua")));
    QCOMPARE(list.find(QStringLiteral("LUZ")), luz);
    QCOMPARE(list.find(QStringLiteral("gas natural")), gas);
    QCOMPARE(list.find(QStringLiteral("agua")), agua);
    QCOMPARE(indexOfPayee(list, QStringLiteral("AGUA")), 0);

    list.sort([](const Payee *a, const Payee *b) { return a->Name > b->Name; });
    list.move(0, 2);
    QCOMPARE(list.find(QStringLiteral("luz")), luz);
    QCOMPARE(indexOfPayee(list, QStringLiteral("luz")), 2);

    list.rename(luz, QStringLiteral("Electricidad"));
    QCOMPARE(list.find(QStringLiteral("Luz")), nullptr);
    QCOMPARE(list.find(QStringLiteral("ELECTRICIDAD")), luz);

    std::unique_ptr<Payee> taken = list.take(list.indexOf(gas));
    QCOMPARE(list.find(QStringLiteral("Gas Natural")), nullptr);
    QVERIFY(list.remove(agua));
    QVERIFY(!list.remove(agua));
    QCOMPARE(list.find(QStringLiteral("Agua")), nullptr);
    QCOMPARE(list.count(), 1);
    list.removeAt(0);
    QCOMPARE(list.find(QStringLiteral("Electricidad")), nullptr);

    list.append(newPayee(QStringLiteral("Ñu")));
    QCOMPARE(nameFound(list, QStringLiteral("ñU")), QStringLiteral("Ñu"));
    list.clear();
    QCOMPARE(list.find(QStringLiteral("Ñu")), nullptr);
    list.append(std::move(taken));
    QCOMPARE(nameFound(list, QStringLiteral("GAS NATURAL")), QStringLiteral("Gas Natural"));
}

void TestPayeeList::twinsGiveTheFirstInListOrder()
{
    // A file may hold the same name twice; the lookup gives the first in the
    // list, as the list stands after a sort, and the other once it is gone.
    PayeeList list;
    Payee *upper = list.append(newPayee(QStringLiteral("BANCO")));
    Payee *lower = list.append(newPayee(QStringLiteral("banco")));
    QCOMPARE(list.find(QStringLiteral("Banco")), upper);
    list.move(1, 0);
    QCOMPARE(list.find(QStringLiteral("Banco")), lower);
    list.remove(lower);
    QCOMPARE(list.find(QStringLiteral("Banco")), upper);
}

void TestPayeeList::renameByTheDialogRules()
{
    // The payees page changes a payee through ModifyPayee.
    PayeeList list;
    PayeeFields f;
    f.Name = QStringLiteral("Panadería");
    QCOMPARE(AddPayee(list, f, QString()), PayeeAddResult::Added);
    Payee *p = list.find(QStringLiteral("panadería"));
    QVERIFY(p);
    f.Name = QStringLiteral("Horno & Pan  ");
    ModifyPayee(list, *p, f, QString());
    QCOMPARE(p->Name, QStringLiteral("Horno   Pan"));
    QCOMPARE(list.find(QStringLiteral("Panadería")), nullptr);
    QCOMPARE(list.find(QStringLiteral("horno   pan")), p);
    f.Name = QStringLiteral("HORNO   PAN");
    QCOMPARE(AddPayee(list, f, QString()), PayeeAddResult::Duplicate);
}

void TestPayeeList::nameWrittenStraightIn()
{
    // A name written into a listed payee without rename() is found again
    // once its old name is looked for (the stale entry rebuilds the index).
    PayeeList list;
    Payee *p = list.append(newPayee(QStringLiteral("Viejo")));
    list.append(newPayee(QStringLiteral("Otro")));
    QCOMPARE(list.find(QStringLiteral("Viejo")), p);
    p->Name = QStringLiteral("Nuevo");
    QCOMPARE(list.find(QStringLiteral("Viejo")), nullptr);
    QCOMPARE(list.find(QStringLiteral("nuevo")), p);
    // Removing it after such a write leaves no entry behind.
    p->Name = QStringLiteral("Tercero");
    QVERIFY(list.remove(p));
    QCOMPARE(list.find(QStringLiteral("Nuevo")), nullptr);
    QCOMPARE(list.find(QStringLiteral("Tercero")), nullptr);
    QCOMPARE(nameFound(list, QStringLiteral("otro")), QStringLiteral("Otro"));
}

void TestPayeeList::manyPayees()
{
    // 50,000 payees added one by one, each first looked for, as an import does.
    Account account;
    for (int i = 0; i < 50000; ++i)
        account.addPayeeIfMissing(QStringLiteral("Tercero %1").arg(i));
    for (int i = 0; i < 50000; i += 7)
        account.addPayeeIfMissing(QStringLiteral("TERCERO %1").arg(i));
    QCOMPARE(account.Payees.count(), 50000);
    QCOMPARE(account.Payees.last()->Name, QStringLiteral("Tercero 49999"));
    QCOMPARE(nameFound(account.Payees, QStringLiteral("tercero 12345")), QStringLiteral("Tercero 12345"));
}

QTEST_GUILESS_MAIN(TestPayeeList)
#include "tst_payeelist.moc"
