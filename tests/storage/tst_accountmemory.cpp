// What keeps a large account small in memory once read: texts that repeat
// from one operation to the next (dates, types, payees, categories, amounts,
// marks) are held once and shared, never once per operation. Unique texts
// (notes) stay apart, and an edit of one operation touches no other.
// The size itself is measured by bench/account_bench (open_rss_ratio).

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "storage/AtomicFile.h"
#include "TestSupport.h"
#include "model/Utils.h"

#include <QtTest>

class TestAccountMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void repeatedTextsAreShared();
};

void TestAccountMemory::repeatedTextsAreShared()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Grande.qzf"));
    const QStringList payees = {QStringLiteral("Mercadona"), QStringLiteral("Peña & Hijos"), QStringLiteral("Café Central")};
    {
        Account data;
        data.User.Crypt = false;
        for (int i = 0; i < 3000; ++i) {
            auto op = std::make_unique<Operation>();
            op->Date = QStringLiteral("%1/06/2024").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            op->DateValue = op->Date.text();
            op->Type = QStringLiteral("Tarjeta");
            op->Payee = payees[i % payees.size()];
            op->Category = QStringLiteral("Alimentación");
            op->Debit = QStringLiteral("12,50");
            op->Mark = QStringLiteral("R");
            op->Notes = QStringLiteral("Nota %1").arg(i);
            data.appendOperation(std::move(op));
        }
        QVERIFY(writeFileAtomically(path, buildAccountDocument(data)));
    }

    AccountDocument doc;
    QVERIFY(doc.load(path));
    OperationList ops;
    QVERIFY(doc.ReadOperations(ops));
    QCOMPARE(ops.count(), 3000);
    const Operation &first = *ops.at(0);
    QCOMPARE(first.Payee, QStringLiteral("Mercadona"));
    for (int i = 1; i < ops.count(); ++i) {
        const Operation &op = *ops.at(i);
        const Operation &same = *ops.at(i % 3 == 0 ? 0 : i % 3); // an earlier operation of the same payee
        QVERIFY2(op.Type.isSharedWith(first.Type), qPrintable(QString::number(i)));
        QVERIFY2(op.Category.isSharedWith(first.Category), qPrintable(QString::number(i)));
        QVERIFY2(op.Mark.isSharedWith(first.Mark), qPrintable(QString::number(i)));
        QVERIFY2(op.Debit.text().isSharedWith(first.Debit.text()), qPrintable(QString::number(i)));
        if (&op != &same)
            QVERIFY2(op.Payee.isSharedWith(same.Payee), qPrintable(QString::number(i)));
        QVERIFY2(op.Date.text().isSharedWith(ops.at(i % 28)->Date.text()) || i < 28, qPrintable(QString::number(i)));
        // A note of its own.
        QCOMPARE(op.Notes, QStringLiteral("Nota %1").arg(i));
    }
    // Escaped texts are shared too, and read back as written.
    QCOMPARE(ops.at(1)->Payee, QStringLiteral("Peña & Hijos"));
    QVERIFY(ops.at(1)->Payee.isSharedWith(ops.at(4)->Payee));

    // Sharing is invisible to an edit: only the operation changed changes.
    ops.at(3)->Payee.append(QStringLiteral(" S.A."));
    QCOMPARE(ops.at(3)->Payee, QStringLiteral("Mercadona S.A."));
    QCOMPARE(ops.at(0)->Payee, QStringLiteral("Mercadona"));
    QCOMPARE(ops.at(6)->Payee, QStringLiteral("Mercadona"));
}

QTEST_MAIN(TestAccountMemory)
#include "tst_accountmemory.moc"
