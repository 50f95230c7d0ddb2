// The group names file at size: a long file read in one pass keeps the first
// of each name (letter case aside) in file order.

#include "accounts/AccountFiles.h"

#include <QtTest>

class TestGroupFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void manyNamesAndRepeats();
};

void TestGroupFile::manyNamesAndRepeats()
{
    // 30,000 names (about 600 KB), then each even one again in capitals,
    // blank lines and trailing blanks between them.
    QByteArray data;
    for (int i = 0; i < 30000; ++i)
        data += "Grupo n\xFA" "mero " + QByteArray::number(i) + "  \r\n";
    data += "\r\n   \n";
    for (int i = 0; i < 30000; i += 2)
        data += "GRUPO N\xDA" "MERO " + QByteArray::number(i) + "\n";
    const QStringList names = decodeGroupLines(data);
    QCOMPARE(names.size(), 30000);
    QCOMPARE(names.first(), QString::fromUtf8("Grupo número 0"));
    QCOMPARE(names[17777], QString::fromUtf8("Grupo número 17777"));
    QCOMPARE(names.last(), QString::fromUtf8("Grupo número 29999"));
}

QTEST_GUILESS_MAIN(TestGroupFile)
#include "tst_groupfile.moc"
