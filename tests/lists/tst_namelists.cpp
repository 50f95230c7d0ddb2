// The name lists of the entry combos.

#include "TestSupport.h"

#include "model/Account.h"
#include "model/CategoryTree.h"
#include "lists/NameLists.h"

#include <QTest>

namespace {


} // namespace

// Qt Test runs init before and cleanup after each test slot, so a slot starts with an empty
// Account and sees no records from another one.
class TestNameLists : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void nameLists();

private:
    std::unique_ptr<Account> m_data;
};

void TestNameLists::init()
{
    m_data = std::make_unique<Account>();
}

void TestNameLists::cleanup()
{
    m_data.reset();
}

void TestNameLists::nameLists()
{
    for (const char *name : {"Luis", "Ana"}) {
        auto *t = m_data->Payees.append(new Payee);
        t->Name = QString::fromUtf8(name);
    }
    QCOMPARE(fillPayeeNames(*m_data), QStringList({"Luis", "Ana"})); // list order, no sort
    const struct { const char *name; quint8 kind; } types[] = {{"Gasto", 0}, {"Ingreso", 1}, {"Cheque", 0}, {"Nómina", 1}};
    for (const auto &t : types) {
        auto *rec = m_data->Types.append(new PaymentType);
        rec->Name = QString::fromUtf8(t.name);
        rec->OperationType = t.kind;
    }
    // The second argument picks by OperationType: -1 takes every type, 1 gives Ingreso and Nómina,
    // 0 gives Gasto and Cheque, each time in list order.
    QCOMPARE(fillTypeNames(*m_data, -1), QStringList({"Gasto", "Ingreso", "Cheque", "Nómina"}));
    QCOMPARE(fillTypeNames(*m_data, 1), QStringList({"Ingreso", "Nómina"}));
    QCOMPARE(fillTypeNames(*m_data, 0), QStringList({"Gasto", "Cheque"}));

    QVERIFY(fillCategoryNames(nullptr).isEmpty()); // no category tree yet
    CategoryTree tree;
    tree.addCategory(QStringLiteral("Casa"));
    tree.addCategory(QStringLiteral("Ocio"));
    QCOMPARE(fillCategoryNames(&tree), QStringList({"Casa", "Ocio"}));
    // The stale entry shows that a refill replaces the old items instead of adding to them. The
    // result is the position of the wanted text in the new list: Ocio comes after Casa, hence 1.
    QStringList items{"old"};
    QCOMPARE(refillCategoryListBox(items, &tree, QStringLiteral("Ocio")), 1);
    QCOMPARE(items, QStringList({"Casa", "Ocio"}));
    // Index 1 is Ocio, so the next refill leaves only Casa and the search returns -1, as it does
    // for an empty text.
    tree.removeCategory(1);
    QCOMPARE(refillCategoryListBox(items, &tree, QStringLiteral("Ocio")), -1);
    QCOMPARE(items, QStringList({"Casa"}));
    QCOMPARE(refillCategoryListBox(items, &tree, QString()), -1);
}

QTEST_GUILESS_MAIN(TestNameLists)
#include "tst_namelists.moc"
