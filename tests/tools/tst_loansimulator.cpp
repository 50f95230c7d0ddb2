#include "tools/LoanSimulator.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace LoanSimulator;

Q_DECLARE_METATYPE(LoanSimulator::Parameters)

namespace {

Parameters loan(const QString &amount, const QString &rate, const QString &years, int period = 3)
{
    Parameters p;
    p.amount = amount;
    p.rate = rate;
    p.duration = years;
    p.insurance = QString();
    p.period = period;
    return p;
}

QStringList rowText(const Table &t, int number)
{
    QStringList cells;
    for (int c = 0; c < 7; ++c)
        cells << Table::cellText(t.rows.at(size_t(number - 1)), c);
    return cells;
}

} // namespace

class TestLoanSimulator : public QObject
{
    Q_OBJECT

private slots:
    void rows_data()
    {
        QTest::addColumn<Parameters>("parameters");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("cells");

        const Parameters base = loan("100000", "6", "15");
        QTest::newRow("100 000 at 6 %, row 1") << base << 180 << 1
            << QStringList{"1", "", "843,86", "500,00", "0,00", "343,86", "99656,14"};
        QTest::newRow("row 2") << base << 180 << 2
            << QStringList{"2", "", "843,86", "498,28", "0,00", "345,58", "99310,56"};
        QTest::newRow("row 180") << base << 180 << 180
            << QStringList{"180", "", "843,86", "5,19", "0,00", "838,67", "0,00"};
        Parameters insured = base;
        insured.insurance = "200";
        QTest::newRow("insurance as a value") << insured << 180 << 1
            << QStringList{"1", "", "1043,86", "500,00", "200,00", "343,86", "99656,14"};
        Parameters percent = base;
        percent.insurance = "0,5";
        percent.insurancePercent = true;
        QTest::newRow("insurance as a percentage") << percent << 180 << 1
            << QStringList{"1", "", "848,08", "500,00", "4,22", "343,86", "99656,14"};
        const Parameters small = loan("10000", "5", "1");
        QTest::newRow("10 000 at 5 %, row 1") << small << 12 << 1
            << QStringList{"1", "", "856,07", "41,67", "0,00", "814,40", "9185,60"};
        QTest::newRow("10 000 at 5 %, row 12") << small << 12 << 12
            << QStringList{"12", "", "856,07", "3,50", "0,00", "852,57", "0,00"};
        Parameters equivalent = loan("10000", "12", "1");
        equivalent.equivalentRate = true;
        QTest::newRow("equivalent rate") << equivalent << 12 << 1
            << QStringList{"1", "", "885,62", "94,89", "0,00", "790,73", "9209,27"};
        Parameters dated = loan("10000", "5", "1");
        dated.date = "31/01/2024";
        QTest::newRow("dated row 2") << dated << 12 << 2
            << QStringList{"2", "29/02/2024", "856,07", "38,27", "0,00", "817,80", "8367,80"};
        QTest::newRow("half a year rounds to even") << loan("1000", "5", "2,5", 0) << 2 << 2
            << rowText(compute(loan("1000", "5", "2", 0)), 2);
    }

    void rows()
    {
        QFETCH(Parameters, parameters);
        const Table t = compute(parameters);
        QCOMPARE(t.message, QString());
        QCOMPARE(t.status, Table::Ok);
        QTEST(int(t.rows.size()), "count");
        QFETCH(int, row);
        QTEST(rowText(t, row), "cells");
        QCOMPARE(Table::cellText(t.rows.back(), 6), QStringLiteral("0,00"));
    }

    void totals_data()
    {
        QTest::addColumn<Parameters>("parameters");
        QTest::addColumn<QStringList>("cells"); // row 0 then row 1

        const Parameters base = loan("100000", "6", "15");
        QTest::newRow("no insurance") << base
            << QStringList{" Vencimientos : 151.894,80", " Intereses : 51.894,80", " Seguros : 0,00",
                           " Amortización : 100.000,00", " Coste total : 51.894,80", ""};
        Parameters insured = base;
        insured.insurance = "200";
        QTest::newRow("insurance 200") << insured
            << QStringList{" Vencimientos : 187.894,80", " Intereses : 51.894,80", " Seguros : 36.000,00",
                           " Amortización : 100.000,00", " Coste total : 87.894,80", ""};
        Parameters percent = base;
        percent.insurance = "0,5";
        percent.insurancePercent = true;
        QTest::newRow("insurance 0,5 %") << percent
            << QStringList{" Vencimientos : 152.654,40", " Intereses : 51.894,80", " Seguros : 759,60",
                           " Amortización : 100.000,00", " Coste total : 52.654,40", ""};
        QTest::newRow("10 000 at 5 %") << loan("10000", "5", "1")
            << QStringList{" Vencimientos : 10.272,84", " Intereses : 272,84", " Seguros : 0,00",
                           " Amortización : 10.000,00", " Coste total : 272,84", ""};
        Parameters equivalent = loan("10000", "12", "1");
        equivalent.equivalentRate = true;
        QTest::newRow("equivalent 12 %") << equivalent
            << QStringList{" Vencimientos : 10.627,44", " Intereses : 627,44", " Seguros : 0,00",
                           " Amortización : 10.000,00", " Coste total : 627,44", ""};
    }

    void totals()
    {
        QFETCH(Parameters, parameters);
        const Table t = compute(parameters);
        QCOMPARE(t.status, Table::Ok);
        QStringList cells;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                cells << t.totalsCell(r, c);
        QTEST(cells, "cells");
    }

    void rates()
    {
        const Table p = compute(loan("100000", "6", "15"));
        QCOMPARE(double(p.ratePerPeriod), 0.005);
        QCOMPARE(p.count, 180);
        QVERIFY(std::fabs(double(p.instalment) - 843.8568) < 1e-4);
        Parameters e = loan("10000", "12", "1");
        e.equivalentRate = true;
        const Table q = compute(e);
        QVERIFY(std::fabs(double(q.ratePerPeriod) - 0.0094888) < 1e-7);
        QVERIFY(q.ratePerPeriod < 0.01L);
    }

    void refused_data()
    {
        QTest::addColumn<Parameters>("parameters");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("rate 0") << loan("1000", "0", "1") << int(Table::ZeroRate)
                                << "La tasa de interés debe ser diferente a \"0,00\"";
        QTest::newRow("rate 0,00") << loan("1000", "0,00", "1") << int(Table::ZeroRate)
                                   << "La tasa de interés debe ser diferente a \"0,00\"";
        QTest::newRow("duration 0") << loan("1000", "5", "0") << int(Table::ZeroDuration)
                                    << "La duración debe ser diferente a \"0,00\"";
        QTest::newRow("half a year, annual") << loan("1000", "5", "0,5", 0) << int(Table::NoInstalment)
                                             << "La tasa de interés debe ser diferente a \"0,00\"";
        QTest::newRow("text amount") << loan("abc", "5", "1") << int(Table::InvalidInput)
                                     << "El valor de la zona \"Importe del préstamo\" no es válida.";
        QTest::newRow("negative rate") << loan("1000", "-5", "1") << int(Table::InvalidInput)
                                       << "El valor de la zona \"Tasa (%)\" no es válida.";
        QTest::newRow("exponent duration") << loan("1000", "5", "1e9") << int(Table::InvalidInput)
                                           << "El valor de la zona \"Duración (años)\" no es válida.";
        QTest::newRow("amount longer than its field") << loan("1000000000000000000", "5", "1") << int(Table::InvalidInput)
                                                      << "El valor de la zona \"Importe del préstamo\" no es válida.";
        Parameters insured = loan("1000", "5", "1");
        insured.insurance = "x";
        QTest::newRow("text insurance") << insured << int(Table::InvalidInput)
                                        << "El valor de la zona \"Seguro\" no es válida.";
        // An amount is at most 999.999.999.999,99, as every amount field reads it.
        QTest::newRow("amount beyond the largest") << loan("999999999999999", "5", "1") << int(Table::InvalidInput)
                                                   << "El valor de la zona \"Importe del préstamo\" no es válida.";
        Parameters huge = loan("999999999999", "100", "100", 0);
        huge.insurance = "999999999999999";
        QTest::newRow("beyond hundredths") << huge << int(Table::TooLarge)
                                           << "Los importes son demasiado grandes para calcular la tabla.";
        // The table is exported: no total beyond 999.999.999.999,99.
        QTest::newRow("total instalments beyond the largest amount")
            << loan("900000000000", "5", "10") << int(Table::TooLarge)
            << "Los importes son demasiado grandes para calcular la tabla.";
        Parameters insuredLarge = loan("900000000000", "1", "1");
        insuredLarge.insurance = "10000000000";
        QTest::newRow("insurance takes the total beyond") << insuredLarge << int(Table::TooLarge)
                                                          << "Los importes son demasiado grandes para calcular la tabla.";
    }

    void refused()
    {
        QFETCH(Parameters, parameters);
        const Table t = compute(parameters);
        QTEST(int(t.status), "status");
        QTEST(t.message, "message");
        QVERIFY(t.rows.empty());
        QCOMPARE(t.totalsCell(0, 0), QString());
    }

    void durationCapped()
    {
        // A billion years is taken as the field's limit of 100: 1200 rows at most.
        const Table t = compute(loan("1000", "5", "1000000000"));
        QCOMPARE(t.status, Table::Ok);
        QCOMPARE(int(t.rows.size()), 1200);
        QCOMPARE(Table::cellText(t.rows.back(), 6), QStringLiteral("0,00"));
    }

    void dueDates_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("period");
        QTest::addColumn<QStringList>("dates");
        QTest::newRow("31 January monthly") << "31/01/2024" << 3
            << QStringList{"31/01/2024", "29/02/2024", "31/03/2024", "30/04/2024", "31/05/2024", "30/06/2024"};
        QTest::newRow("31 January, not leap") << "31/01/2023" << 3
            << QStringList{"31/01/2023", "28/02/2023", "31/03/2023", "30/04/2023", "31/05/2023", "30/06/2023"};
        QTest::newRow("30 August half-yearly") << "30/08/2024" << 1
            << QStringList{"30/08/2024", "28/02/2025", "30/08/2025", "28/02/2026", "30/08/2026", "28/02/2027"};
        QTest::newRow("30 November quarterly") << "30/11/2024" << 2
            << QStringList{"30/11/2024", "28/02/2025", "30/05/2025", "30/08/2025", "30/11/2025", "28/02/2026"};
        QTest::newRow("15 December annual") << "15/12/2024" << 0
            << QStringList{"15/12/2024", "15/12/2025", "15/12/2026", "15/12/2027", "15/12/2028", "15/12/2029"};
        QTest::newRow("not a date") << "31/02/2024" << 3 << QStringList{"", "", "", "", "", ""};
    }

    void dueDates()
    {
        QFETCH(QString, first);
        QFETCH(int, period);
        Parameters p = loan("10000", "5", "6");
        p.date = first;
        p.period = period;
        const Table t = compute(p);
        QCOMPARE(t.status, Table::Ok);
        QStringList dates;
        for (int r = 0; r < 6; ++r)
            dates << t.rows.at(size_t(r)).date;
        QTEST(dates, "dates");
    }

    void fieldRules()
    {
        QCOMPARE(amountFieldText("1234,5"), QStringLiteral("1234,50"));
        QCOMPARE(amountFieldText("abc"), QStringLiteral("0,00"));
        // The amount is read as every amount field reads it.
        QCOMPARE(amountFieldText("10.000"), QStringLiteral("10000,00"));
        QCOMPARE(amountFieldText("1.234,56"), QStringLiteral("1234,56"));
        QCOMPARE(amountFieldText("12.5"), QStringLiteral("12,50"));
        QCOMPARE(amountFieldText("10,555"), QStringLiteral("10,555")); // kept for "Calcular" to refuse
        QCOMPARE(capAt100("150"), QStringLiteral("100"));
        QCOMPARE(capAt100("99,5"), QStringLiteral("99,5"));
        QCOMPARE(capAt100("x"), QStringLiteral("x"));
    }

    void amountTypedWithThousands()
    {
        // "10.000" is a loan of ten thousand, not of ten.
        const Table t = compute(loan("10.000", "3", "1"));
        QCOMPARE(t.status, Table::Ok);
        QCOMPARE(int(t.rows.size()), 12);
        QCOMPARE(Table::cellText(t.rows.front(), 2), QStringLiteral("846,94"));
        QCOMPARE(Table::cellText(t.rows.back(), 6), QStringLiteral("0,00"));
        long double v = 0;
        QVERIFY(readAmount("1.234,56", &v));
        QCOMPARE(double(v), 1234.56);
        QVERIFY(!readAmount("10,555", &v));
        QVERIFY(!readAmount("-5", &v));
        QVERIFY(!readAmount(",", &v));
        QCOMPARE(loan("10,555", "3", "1").invalidInputMessage(),
                 QStringLiteral("El valor de la zona \"Importe del préstamo\" no es válida."));
    }

    void saveAndLoad()
    {
        IsolatedFolders folders;
        const QString path = folders.root() + "/Préstamo.emp";
        Parameters p = loan("100000,00", "6", "15", 2);
        p.date = "31/01/2024";
        p.insurance = "0,5";
        p.insurancePercent = true;
        p.equivalentRate = true;
        QString error;
        QVERIFY2(save(path, p, &error), qPrintable(error));
        const QByteArray bytes = ReadAll(path);
        QCOMPARE(bytes, QByteArray("[Param]\r\ndate=31/01/2024\r\nImporte=100000,00\r\nTasa=6\r\nTasa Pro=0\r\n"
                                   "Tasa equi=1\r\nDuraci\xF3n=15\r\nSeguro=0,5\r\nvalor=0\r\nPorcentaje=1\r\nPeriodo=2\r\n"));
        const LoadResult r = load(path);
        QVERIFY(r.ok);
        QCOMPARE(r.parameters.date, p.date);
        QCOMPARE(r.parameters.amount, p.amount);
        QCOMPARE(r.parameters.duration, p.duration);
        QCOMPARE(r.parameters.insurance, p.insurance);
        QCOMPARE(r.parameters.insurancePercent, true);
        QCOMPARE(r.parameters.equivalentRate, true);
        QCOMPARE(r.parameters.period, 2);
    }

    void saveKeepsOtherSections()
    {
        IsolatedFolders folders;
        const QString path = folders.root() + "/a.emp";
        writeAll(path, "[Otro]\r\nx=1\r\n[Param]\r\nTasa=9\r\nextra=y\r\n");
        QString error;
        QVERIFY(save(path, loan("1", "2", "3"), &error));
        const QByteArray bytes = ReadAll(path);
        QVERIFY(bytes.startsWith("[Otro]\r\nx=1\r\n"));
        QVERIFY(bytes.contains("Tasa=2\r\n"));
        QVERIFY(bytes.contains("extra=y\r\n"));
    }

    void loadDefaultsAndCaps_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("fields"); // date, amount, rate, duration, insurance
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("percent");
        QTest::newRow("empty file: defaults") << QByteArray()
            << QStringList{"", "500000", "6", "15", "200"} << 3 << false;
        QTest::newRow("billion years") << QByteArray("[Param]\nDuraci\xF3n=1000000000\nTasa=250\nPeriodo=99\n")
            << QStringList{"", "500000", "100", "100", "200"} << 3 << false;
        QTest::newRow("percentage capped") << QByteArray("[Param]\nSeguro=300\nvalor=0\nPorcentaje=1\n")
            << QStringList{"", "500000", "6", "15", "100"} << 3 << true;
        QTest::newRow("utf-8 key") << QByteArray("[Param]\nDuración=20\n")
            << QStringList{"", "500000", "6", "20", "200"} << 3 << false;
        QTest::newRow("unreadable booleans and period") << QByteArray("[Param]\nvalor=si\nPorcentaje=x\nPeriodo=abc\n")
            << QStringList{"", "500000", "6", "15", "200"} << 3 << false;
        QTest::newRow("text kept for the message") << QByteArray("[Param]\nImporte=mucho\n")
            << QStringList{"", "mucho", "6", "15", "200"} << 3 << false;
    }

    void loadDefaultsAndCaps()
    {
        QFETCH(QByteArray, content);
        IsolatedFolders folders;
        const QString path = folders.root() + "/b.emp";
        writeAll(path, content);
        const LoadResult r = load(path);
        QVERIFY2(r.ok, qPrintable(r.error));
        const Parameters &p = r.parameters;
        QTEST((QStringList{p.date, p.amount, p.rate, p.duration, p.insurance}), "fields");
        QTEST(p.period, "period");
        QTEST(p.insurancePercent, "percent");
        if (QTest::currentDataTag() == QByteArray("text kept for the message"))
            QCOMPARE(compute(p).message, QStringLiteral("El valor de la zona \"Importe del préstamo\" no es válida."));
        else
            QVERIFY(compute(p).rows.size() <= 1200);
    }

    // A loan file that can't be read is refused with the real reason and
    // left alone: no copy aside, whatever its size, and no wait on a pipe.
    void loadRefusesUnreadableFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing" << "No se encuentra el archivo <prestamo.emp>.";
        QTest::newRow("binary") << "binary" << "No se puede leer el archivo <prestamo.emp>: el archivo no es de texto";
        QTest::newRow("too big") << "big"
                                 << "No se puede leer el archivo <prestamo.emp>: el archivo es demasiado grande "
                                    "(16777217 bytes)";
        QTest::newRow("a pipe") << "fifo"
                                << "No se puede leer el archivo <prestamo.emp>: no es un archivo normal (una tubería o "
                                   "un dispositivo)";
        QTest::newRow("a device") << "device"
                                  << "No se puede leer el archivo <prestamo.emp>: no es un archivo normal (una tubería "
                                     "o un dispositivo)";
        QTest::newRow("a folder") << "folder"
                                  << "No se puede leer el archivo <prestamo.emp>: es una carpeta, no un archivo";
    }
    void loadRefusesUnreadableFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath("prestamo.emp");
        if (kind == "binary") {
            writeAll(path, QByteArray("\x00\x01\x02[Param]\nTasa=5", 17));
        } else if (kind == "big") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(16 * 1024 * 1024 + 1));
        } else if (kind == "fifo") {
            QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (kind == "device") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        }
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (int attempt = 0; attempt < 2; ++attempt) {
            const LoadResult r = load(path);
            QVERIFY(!r.ok);
            QCOMPARE(r.error, message);
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before);
    }

    void loadFailures()
    {
        IsolatedFolders folders;
        const LoadResult missing = load(folders.root() + "/none.emp");
        QVERIFY(!missing.ok);
        QVERIFY(missing.error.contains("none.emp"));
        const QString binary = folders.root() + "/bin.emp";
        writeAll(binary, QByteArray("\x00\x01\x02[Param]\nTasa=5", 17));
        const LoadResult damaged = load(binary);
        QVERIFY(!damaged.ok);
        QVERIFY(!damaged.error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLoanSimulator)
#include "tst_loansimulator.moc"
