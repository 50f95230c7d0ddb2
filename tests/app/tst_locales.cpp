// The program under every desktop language: amounts, dates, the calculators'
// figures, file error reasons and the files written are the same under C,
// es_ES, ca_ES, es_MX, en_US and de_DE (the C library's locale and Qt's
// default locale switched inside the test). Also the start-up's choice of a
// UTF-8 character type and the Qt catalogs it loads.

#include "AccountBuilder.h"
#include "model/AmountParser.h"
#include "model/Dates.h"
#include "app/DesktopLocale.h"
#include "model/EntryRules.h"
#include "storage/FileErrors.h"
#include "tools/FinancialCalculator.h"
#include "storage/IniFile.h"
#include "tools/LoanSimulator.h"
#include "model/Money.h"
#include "tools/TapeCalculator.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <clocale>

namespace {

// Switches the C library's locale and Qt's default locale; gives both back.
class DesktopLanguage
{
public:
    // The name returned by setlocale(LC_ALL, nullptr) is copied into a QByteArray at once, because
    // the C library may reuse that buffer on the next call. Both old settings are saved before the
    // body changes anything.
    explicit DesktopLanguage(const char *name)
        : m_before(std::setlocale(LC_ALL, nullptr)), m_qtBefore(QLocale())
    {
        // setlocale returns null for a locale that is not installed and then changes nothing, so
        // Qt's default is left alone as well and the two never disagree.
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
        // Qt wants the name without its character set: "es_ES.UTF-8" is cut at the point to
        // "es_ES", while "C" has no point and passes whole.
        if (m_ok)
            QLocale::setDefault(QLocale(QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0)));
    }
    // Restoring is unconditional. After a failed switch it merely sets the same values again, and
    // it also runs when a failed QCOMPARE leaves the test function early.
    ~DesktopLanguage()
    {
        std::setlocale(LC_ALL, m_before.constData());
        QLocale::setDefault(m_qtBefore);
    }
    bool ok() const { return m_ok; }

private:
    QByteArray m_before;
    QLocale m_qtBefore;
    bool m_ok = false;
};

// The files the program writes, all of them built from the same data.
struct WrittenFiles
{
    // An empty array in any of the three means that the file was not produced. The caller must
    // check this, since two empty results would compare as equal.
    QByteArray account;
    QByteArray loan;
    QByteArray settings;
};

// The account is built in memory, but the loan and settings files pass through `folder` and are
// read back. Give each call a folder of its own, so that nothing from an earlier run is mixed in.
WrittenFiles writeFiles(const QString &folder)
{
    WrittenFiles out;
    AccountBuilder b;
    // The rate is a double while the amounts are already text, so this value has to be turned into
    // digits under the current locale. The test expects it as 166,386.
    b.details().CounterRate = 166.386;
    b.details().OpeningBalance = QStringLiteral("1234,56");
    b.operation(QStringLiteral("05/03/2024")).payee(QStringLiteral("Café Ñandú")).debit(QStringLiteral("1234,50"));
    b.operation(QStringLiteral("31/12/2024")).payee(QStringLiteral("Nómina")).credit(QStringLiteral("10000,00"));
    out.account = b.document();

    LoanSimulator::Parameters p;
    p.amount = QStringLiteral("10000,00");
    p.rate = QStringLiteral("3,5");
    p.duration = QStringLiteral("1,5");
    p.insurance = QStringLiteral("0,25");
    const QString loanPath = folder + QStringLiteral("/p.emp");
    QString error;
    if (LoanSimulator::save(loanPath, p, &error))
        out.loan = ReadAll(loanPath);

    const QString iniPath = folder + QStringLiteral("/MainData.ini");
    IniFile ini(iniPath);
    ini.writeString(QStringLiteral("Param"), QStringLiteral("Importe"), QStringLiteral("1.234,56 \u20AC"));
    // QString::number does not follow the locale, so the width is written as 1234567 without
    // grouping. The file is read after this second write and holds both keys.
    if (ini.writeString(QStringLiteral("Param"), QStringLiteral("Ancho"), QString::number(1234567)))
        out.settings = ReadAll(iniPath);
    return out;
}

} // namespace

// Qt Test runs the private slots in turn. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestLocales : public QObject
{
    Q_OBJECT

private slots:
    void sameEverywhere_data();
    void sameEverywhere();
    void characterTypeChoice_data();
    void characterTypeChoice();
    void qtTextsInSpanish();
};

void TestLocales::sameEverywhere_data()
{
    QTest::addColumn<QByteArray>("locale");
    // The name serves both as row label and as value. The "C" row compares C with itself, which
    // also shows that two runs give identical bytes.
    for (const char *name : {"C", "es_ES.UTF-8", "ca_ES.UTF-8", "es_MX.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"})
        QTest::newRow(name) << QByteArray(name);
}

// Writes the files under C first, then switches to the row's language and makes all the checks
// under it. `language` has to live until the end of the function, since its destructor switches
// back.
void TestLocales::sameEverywhere()
{
    QFETCH(QByteArray, locale);
    QTemporaryDir reference;
    QTemporaryDir here;
    WrittenFiles underC;
    {
        // The inner block ends the C locale before the row's language is set, so `language` saves
        // the settings the program started with and not those of this step.
        DesktopLanguage c("C");
        underC = writeFiles(reference.path());
    }
    // Without these checks a write that fails under both locales would pass the comparisons at the
    // end, empty against empty.
    QVERIFY(!underC.account.isEmpty());
    QVERIFY(!underC.loan.isEmpty());
    QVERIFY(!underC.settings.isEmpty());

    DesktopLanguage language(locale.constData());
    if (!language.ok())
        SKIP_WITHOUT("a locale of the table is not installed (scripts/test.sh generates them)");

    // Amounts: formatted and read.
    QCOMPARE(Money::fromCents(123456789).toMoney(QStringLiteral("\u20AC")), QStringLiteral("1.234.567,89 \u20AC"));
    // toFixed leaves out the group points that toNumber puts in: the cents are split as -1234 and
    // 50, with a comma between them under every locale of the table.
    QCOMPARE(Money::fromCents(-123450).toFixed(), QStringLiteral("-1234,50"));
    QCOMPARE(Money::fromCents(123456789).toNumber(), QStringLiteral("1.234.567,89"));
    QCOMPARE(Money::parse(u"1234,56")->cents(), 123456);
    // A point followed by three digits groups thousands, so "10.000" is 10000 units or 1000000
    // cents. Read by English rules it would be 10 units, just 1000 cents.
    QCOMPARE(enteredAmount(QStringLiteral("10.000"))->cents(), 1000000);
    QCOMPARE(enteredAmount(QStringLiteral("1.234,56"))->cents(), 123456);
    QCOMPARE(enteredAmount(QStringLiteral("12,5"))->cents(), 1250);
    QCOMPARE(amountTextOnExit(QStringLiteral("1.234")), QStringLiteral("1234,00"));
    // Imported amounts may come in the opposite notation: here the comma groups and the point
    // marks the decimals, and the result is still 123456 cents.
    QCOMPARE(parseImportAmount(u"1,234.56")->value.cents(), 123456);

    // Dates.
    QCOMPARE(Dates::format(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    // Comparing whole optionals makes a date that cannot be read a plain test failure instead of
    // an access to an empty value.
    QCOMPARE(Dates::parse(u"31/12/2024"), std::optional<QDate>(QDate(2024, 12, 31)));

    // The calculators.
    const auto instalment = FinancialCalculator::run(5, {QString(), QStringLiteral("10.000"), QStringLiteral("3"),
                                                         QStringLiteral("12"), QStringLiteral("12")});
    QCOMPARE(instalment.message, QString());
    // 3 % a year in 12 payments is 0.0025 per period, and 10000 × 0.0025 / (1 − 1.0025^−12) gives
    // 846.94.
    QCOMPARE(instalment.text, QStringLiteral("846,94"));
    const auto finalValue = FinancialCalculator::run(1, {QString(), QStringLiteral("10.000"), QStringLiteral("3"),
                                                         QStringLiteral("12"), QStringLiteral("12")});
    // The same rate compounded twelve times: 10000 × 1.0025^12 = 10304.16.
    QCOMPARE(finalValue.text, QStringLiteral("10.304,16"));
    const auto rate = FinancialCalculator::run(3, {QString(), QStringLiteral("1000"), QStringLiteral("1051,16"),
                                                   QStringLiteral("12"), QStringLiteral("12")});
    // Solved backwards from the two amounts: 12 × (1.05116^(1/12) − 1) is 4.999819 %, not a round
    // 5, because 1051.16 is itself rounded to cents.
    QCOMPARE(rate.text, QStringLiteral("4,999819"));
    QCOMPARE(FinancialCalculator::formatAmount(1234567.891L), QStringLiteral("1.234.567,89"));
    // A small negative value rounds to zero, and the minus sign has to go with it: never "-0,00".
    QCOMPARE(FinancialCalculator::formatAmount(-0.001L), QStringLiteral("0,00"));
    QCOMPARE(TapeCalculator::formatResult(1234.5, 2), QStringLiteral("1234,50"));
    // As a double, 0.1 + 0.2 is 0.30000000000000004. With 0 as second argument the decimals are
    // kept, but this binary remainder must not show.
    QCOMPARE(TapeCalculator::formatResult(0.1 + 0.2, 0), QStringLiteral("0,3"));
    // A number this large takes the exponent form in spite of the 4 asked for, and its decimal
    // mark is still a comma.
    QCOMPARE(TapeCalculator::formatResult(1.5e20, 4), QStringLiteral("1,5e+20"));
    QCOMPARE(LoanSimulator::amountFieldText(QStringLiteral("10.000")), QStringLiteral("10000,00"));
    LoanSimulator::Parameters p;
    p.amount = QStringLiteral("10.000");
    p.rate = QStringLiteral("3");
    p.duration = QStringLiteral("1");
    p.insurance = QString();
    const LoanSimulator::Table t = LoanSimulator::compute(p);
    QCOMPARE(t.status, LoanSimulator::Table::Ok);
    QCOMPARE(int(t.rows.size()), 12);
    // One year gives twelve rows, and the first instalment must agree with the financial
    // calculator's 846,94 for the same loan.
    QCOMPARE(LoanSimulator::Table::cellText(t.rows.front(), 2), QStringLiteral("846,94"));

    // File errors come from the error code, in Spanish.
    QCOMPARE(systemErrorReason(ENOTDIR), QStringLiteral("Una parte de la ruta no es una carpeta"));
    QCOMPARE(systemErrorReason(EACCES), QStringLiteral("Permiso denegado"));

    // The files written are the same bytes as under C.
    const WrittenFiles files = writeFiles(here.path());
    QCOMPARE(files.account, underC.account);
    QCOMPARE(files.loan, underC.loan);
    QCOMPARE(files.settings, underC.settings);
    // Equal bytes alone would not catch a decimal point written under every locale, so the comma
    // and the CR LF line ends are checked against fixed text.
    QVERIFY(files.account.contains("<CONTRETAUX>166,386</CONTRETAUX>"));
    QVERIFY(files.loan.contains("Importe=10000,00\r\nTasa=3,5\r\n"));
}

// Each row gives the current locale's name and character set, the installed locales and the
// expected choice. An empty choice means that there is nothing to switch to.
void TestLocales::characterTypeChoice_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("codeset");
    QTest::addColumn<QByteArrayList>("installed");
    QTest::addColumn<QByteArray>("chosen");
    const QByteArrayList all{"C.UTF-8", "es_ES.UTF-8", "ca_ES.UTF-8"};
    QTest::newRow("UTF-8 already") << QByteArray("es_ES.UTF-8") << QByteArray("UTF-8") << all << QByteArray();
    QTest::newRow("utf8 spelling") << QByteArray("es_ES.utf8") << QByteArray("utf8") << all << QByteArray();
    QTest::newRow("Latin-1") << QByteArray("es_ES") << QByteArray("ISO-8859-1") << all << QByteArray("es_ES.UTF-8");
    // The language is kept while the modifier goes: "es_ES@euro" becomes "es_ES.UTF-8". The next
    // row drops a named character set along with it.
    QTest::newRow("Latin-9 euro") << QByteArray("es_ES@euro") << QByteArray("ISO-8859-15") << all
                                  << QByteArray("es_ES.UTF-8");
    QTest::newRow("named set and modifier") << QByteArray("ca_ES.ISO-8859-15@euro") << QByteArray("ISO-8859-15")
                                            << all << QByteArray("ca_ES.UTF-8");
    // With no UTF-8 locale for the language itself, the choice falls back to C.UTF-8.
    QTest::newRow("language without UTF-8") << QByteArray("gl_ES") << QByteArray("ISO-8859-1") << all
                                            << QByteArray("C.UTF-8");
    // The answer must use the spelling that is installed, as setlocale is given that name: the
    // list has only "es_ES.utf8".
    QTest::newRow("only the utf8 spelling") << QByteArray("es_ES@euro") << QByteArray("ISO-8859-15")
                                            << QByteArrayList{"es_ES.utf8"} << QByteArray("es_ES.utf8");
    QTest::newRow("C") << QByteArray("C") << QByteArray("ANSI_X3.4-1968") << all << QByteArray("C.UTF-8");
    QTest::newRow("POSIX") << QByteArray("POSIX") << QByteArray("ANSI_X3.4-1968") << all << QByteArray("C.UTF-8");
    // An empty character set does not count as UTF-8 even though the name says so, so the locale
    // is chosen anew from the name.
    QTest::newRow("not installed") << QByteArray("es_ES.UTF-8") << QByteArray() << all << QByteArray("es_ES.UTF-8");
    QTest::newRow("nothing in UTF-8") << QByteArray("es_ES") << QByteArray("ISO-8859-1") << QByteArrayList()
                                      << QByteArray();
}

void TestLocales::characterTypeChoice()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, codeset);
    QFETCH(QByteArrayList, installed);
    // The installed locales are asked for through a function, so the rows do not depend on what
    // the machine has. QTEST compares the result with the "chosen" column.
    QTEST(utf8CharacterType(name, codeset, [&](const QByteArray &n) { return installed.contains(n); }), "chosen");
}

// Qt's own texts (standard buttons, the web view's menu) are Spanish.
void TestLocales::qtTextsInSpanish()
{
    QCOMPARE(qtTranslationCatalogs(),
             QStringList({QStringLiteral("qtbase"), QStringLiteral("qtmultimedia"), QStringLiteral("qtwebengine")}));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(folder + QStringLiteral("/qtbase_es.qm")))
        SKIP_WITHOUT("Qt's Spanish catalogs are missing (qt6-translations-l10n, scripts/deps.sh installs it)");
    QCOMPARE(installQtTranslations(*QCoreApplication::instance(), folder), QStringList());
    // translate() returns its source text when no catalog has it, so a missing catalog shows up
    // here as "Cancel". The two contexts belong to different Qt modules, and so need different
    // catalogs.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    QCOMPARE(QCoreApplication::translate("QWebEnginePage", "Back"), QStringLiteral("Atrás"));
}

// This main creates the application object that qtTextsInSpanish fetches through
// QCoreApplication::instance().
QTEST_MAIN(TestLocales)
#include "tst_locales.moc"
