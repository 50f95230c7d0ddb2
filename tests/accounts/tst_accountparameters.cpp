// The account parameters: reading the record into the dialog's fields, the
// checks that keep the dialog open, and storing the fields back.

#include "model/Account.h"
#include "accounts/AccountParameters.h"

#include <QtTest>

// The tests share one path: parameterFieldsOf fills the fields from a record, the test edits them,
// checkParameterFields lists the faults, and applyParameterFields writes them back only when there
// are none.
class TestAccountParameters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void passwordChecks_data();
    void passwordChecks();
    void limitsAndRate_data();
    void limitsAndRate();
    void rates_data();
    void rates();
    void bankCode_data();
    void bankCode();
    void storing();
    void counterValue_data();
    void counterValue();
    void roundTripKeepsTheRecord();
};

void TestAccountParameters::passwordChecks_data()
{
    // An empty message means that the fields are accepted; only then is the stored column
    // compared.
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");
    QTest::newRow("same") << "Abc" << "Abc" << "" << "Abc";
    QTest::newRow("case differs") << "Abc" << "abc" << "La contraseña de confirmación no es válida" << "";
    // A missing confirmation has a message of its own, different from that of a wrong one.
    QTest::newRow("no confirmation") << "Abc" << "" << "La contraseña no ha sido introducida" << "";
    // An empty password removes the stored one, and the confirmation is then ignored, even when
    // something is typed in it.
    QTest::newRow("empty removes") << "" << "x" << "" << "";
    // A password of blanks alone counts as empty, while blanks after other characters belong to
    // the password, as the rows below show.
    QTest::newRow("blanks only remove") << "   " << "" << "" << "";
    QTest::newRow("trailing blanks compared exactly") << "abc " << "abc" << "La contraseña de confirmación no es válida"
                                                      << "";
    QTest::newRow("trailing blanks kept") << "abc " << "abc " << "" << "abc ";
    QTest::newRow("accents") << "Año€" << "Año€" << "" << "Año€";
}

void TestAccountParameters::passwordChecks()
{
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    AccountDetails u;
    // A password already in the record lets the rows that remove it be told from a password left
    // as it was.
    u.Password = QStringLiteral("old");
    // Both limits hold valid amounts, so any fault found can only come from the password.
    u.AllowedOverdraft = QStringLiteral("0,00");
    u.MaxAmount = QStringLiteral("0,00");
    AccountParameterFields f = parameterFieldsOf(u);
    QCOMPARE(f.Password, QStringLiteral("old"));
    f.Password = password;
    f.PasswordConfirm = confirm;
    const QList<ParameterFault> faults = checkParameterFields(f);
    if (message.isEmpty()) {
        QVERIFY(faults.isEmpty());
        applyParameterFields(u, f);
        QCOMPARE(u.Password.text(), stored);
    } else {
        // Exactly one fault, so a wrong password isn't reported twice or under another field.
        QCOMPARE(faults.size(), 1);
        QCOMPARE(faults.first().field, ParameterFault::Password);
        QCOMPARE(faults.first().message, message);
    }
}

void TestAccountParameters::limitsAndRate_data()
{
    // The messages are expected in field order, overdraft before maximum. The stored overdraft is
    // compared only in rows without messages.
    QTest::addColumn<QString>("overdraft");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("storedOverdraft");
    QTest::newRow("amounts") << "150" << "2000,5" << QStringList() << "150,00";
    // A point before two digits is a decimal separator, while in "10.000" below, before three
    // digits, it marks thousands.
    QTest::newRow("point as separator") << "150.25" << "" << QStringList() << "150,25";
    // A blank amount is accepted and stored as zero, not refused.
    QTest::newRow("blank is zero") << "" << " " << QStringList() << "0,00";
    QTest::newRow("letters") << "12a" << "0,00" << QStringList{"El importe de descubierto autorizado no es válido"}
                             << "";
    // Digits alone are not enough: an amount of sixteen digits is already refused.
    QTest::newRow("huge") << "1000000000000000" << "99999999999999999999"
                          << QStringList{"El importe de descubierto autorizado no es válido",
                                         "El importe máximo de la cuenta no es válido"}
                          << "";
    // Read as every amount field reads them: "1.000,00" is a thousand.
    QTest::newRow("two commas; thousands point") << "1,2,3" << "1.000,00"
                                    << QStringList{"El importe de descubierto autorizado no es válido"}
                                    << "";
    QTest::newRow("thousands typed") << "10.000" << "1.000.000,5" << QStringList() << "10000,00";
    // Points that don't split the number into groups of three digits are refused, not dropped:
    // "10.00.0" isn't read as 10000.
    QTest::newRow("misplaced points") << "10.00.0" << "1.00.00"
                                      << QStringList{"El importe de descubierto autorizado no es válido",
                                                     "El importe máximo de la cuenta no es válido"}
                                      << "";
}

void TestAccountParameters::limitsAndRate()
{
    QFETCH(QString, overdraft);
    QFETCH(QString, maximum);
    QFETCH(QStringList, messages);
    QFETCH(QString, storedOverdraft);
    AccountDetails u;
    // Differs from every expected result, so a stored overdraft can only come from the edited
    // field.
    u.AllowedOverdraft = QStringLiteral("10,00");
    AccountParameterFields f = parameterFieldsOf(u);
    f.AllowedOverdraft = overdraft;
    f.MaxAmount = maximum;
    QStringList got;
    for (const ParameterFault &fault : checkParameterFields(f))
        got.append(fault.message);
    // Compares the whole list, so an extra, missing or reordered fault fails the row.
    QCOMPARE(got, messages);
    if (messages.isEmpty()) {
        applyParameterFields(u, f);
        QCOMPARE(u.AllowedOverdraft, storedOverdraft);
    }
}

void TestAccountParameters::rates_data()
{
    QTest::addColumn<QString>("text");
    // Zero can stand for a refusal because a rate of zero is itself refused.
    QTest::addColumn<double>("rate"); // 0: refused
    QTest::newRow("comma") << "166,386" << 166.386;
    QTest::newRow("point") << "6.55957" << 6.55957;
    QTest::newRow("blanks around") << " 2 " << 2.0;
    // The digit before the separator may be missing, but the separator alone, further down, is no
    // number.
    QTest::newRow("leading separator") << ",5" << 0.5;
    QTest::newRow("zero") << "0" << 0.0;
    QTest::newRow("zero with decimals") << "0,000" << 0.0;
    QTest::newRow("negative") << "-2" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    // Notations that a general number parser would take, such as an exponent here or "inf" below,
    // are refused.
    QTest::newRow("exponent") << "1e5" << 0.0;
    QTest::newRow("two separators") << "1,2.3" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("separator only") << "," << 0.0;
    QTest::newRow("huge") << "99999999999" << 0.0;
    // 400 nines are beyond the range of a double, which ends near 1.8e308, so the conversion can't
    // give a usable number.
    QTest::newRow("very long") << QString(400, u'9') << 0.0;
    QTest::newRow("infinity") << "inf" << 0.0;
}

void TestAccountParameters::rates()
{
    QFETCH(QString, text);
    QFETCH(double, rate);
    const auto r = parseRate(text);
    // Checked for every row: a refusal must be an empty result, not a rate of zero.
    QCOMPARE(r.has_value(), rate != 0);
    if (r)
        QCOMPARE(*r, rate);
}

void TestAccountParameters::bankCode_data()
{
    QTest::addColumn<QStringList>("ccc"); // bank, office, DC, account
    QTest::addColumn<bool>("valid");
    QTest::newRow("all empty") << QStringList{"", "", "", ""} << true;
    // The first control digit covers bank and office: the weighted sum is 95, 95 mod 11 is 7, and
    // 11 - 7 = 4. The second covers the account number: the sum is 105, 105 mod 11 is 6, and 11 -
    // 6 = 5. Together they give 45.
    QTest::newRow("right") << QStringList{"2100", "0418", "45", "0200051332"} << true;
    // Only the second control digit is wrong, so the digit of the account number has to be checked
    // too.
    QTest::newRow("wrong DC") << QStringList{"2100", "0418", "46", "0200051332"} << false;
    // The code is optional as a whole, but once one part is filled in the others are needed.
    QTest::newRow("one empty") << QStringList{"2100", "", "45", "0200051332"} << false;
}

void TestAccountParameters::bankCode()
{
    QFETCH(QStringList, ccc);
    QFETCH(bool, valid);
    AccountParameterFields f;
    f.IdBank = ccc[0];
    f.IdBranch = ccc[1];
    f.IdControlDigits = ccc[2];
    f.IdAccount = ccc[3];
    QCOMPARE(parameterBankCodeValid(f), valid);
}

void TestAccountParameters::storing()
{
    AccountDetails u;
    u.Group = QStringLiteral("Casa");
    u.CurrencyString = QStringLiteral("\u20AC");
    AccountParameterFields f = parameterFieldsOf(u);
    // Each of & < > | and ; becomes a blank, and then the name is cut at 40 characters. The 19
    // characters up to "un" leave room for 21 more, which end at the "q" of "que".
    f.Name = QStringLiteral("García & <Hijos>|; un nombre muy largo que no cabe en cuarenta");
    f.SiteBank = QString(200, u'w');
    f.Currency = QString();
    f.ScheduleDayMin = 5000;
    f.AlertBudget = true;
    f.AlertBudgetDetail = false;
    f.AllowedOverdraft = QStringLiteral("300");
    f.MaxAmount = QString();
    ParameterChanges c = applyParameterFields(u, f);
    QVERIFY(!c.groupChanged);
    // An emptied currency field is no change, since the record keeps its euro sign.
    QVERIFY(!c.currencyChanged);
    QCOMPARE(u.Name.text(), QStringLiteral("García    Hijos    un nombre muy largo q"));
    QCOMPARE(u.Name.text().size(), 40);
    QCOMPARE(u.SiteBank.text().size(), 120);
    QCOMPARE(u.CurrencyString.text(), QStringLiteral("\u20AC")); // an empty field keeps it
    // 5000 days are brought down to the upper limit of 1000 without a fault.
    QCOMPARE(u.ScheduleDayMin, 1000);
    QVERIFY(u.AlertBudget && !u.AlertBudgetDetail);
    QCOMPARE(u.AllowedOverdraft, QStringLiteral("300,00"));
    // An empty maximum is stored as a written zero, not as an empty text.
    QCOMPARE(u.MaxAmount, QStringLiteral("0,00"));

    // The fields are read again from the stored record, so that only the two edits below differ
    // from it.
    f = parameterFieldsOf(u);
    f.Group = QStringLiteral("Ahorro");
    f.Currency = QStringLiteral("Pta");
    c = applyParameterFields(u, f);
    QVERIFY(c.groupChanged);
    QVERIFY(c.currencyChanged);
    QCOMPARE(u.Group.text(), QStringLiteral("Ahorro"));
    QCOMPARE(u.CurrencyString.text(), QStringLiteral("Pta"));
}

void TestAccountParameters::counterValue_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("money");
    // Whether the check refuses the fields, and, in the next column, whether the counter value is
    // still on after storing.
    QTest::addColumn<bool>("fault");
    QTest::addColumn<bool>("stored");
    QTest::newRow("pesetas") << true << "166,386" << "Pta" << false << true;
    // A missing currency or an empty rate is no fault: the fields are accepted and the counter
    // value is stored as off.
    QTest::newRow("no currency") << true << "166,386" << "" << false << false;
    QTest::newRow("empty rate") << true << "" << "Pta" << false << false;
    QTest::newRow("zero rate") << true << "0" << "Pta" << true << false;
    QTest::newRow("negative rate") << true << "-3" << "Pta" << true << false;
    // The rate is checked only while the counter value is on, so a bad text left behind doesn't
    // keep the dialog open.
    QTest::newRow("letters while off") << false << "abc" << "Pta" << false << false;
}

void TestAccountParameters::counterValue()
{
    QFETCH(bool, on);
    QFETCH(QString, rate);
    QFETCH(QString, money);
    QFETCH(bool, fault);
    QFETCH(bool, stored);
    AccountDetails u;
    // Valid limits leave the rate as the only possible source of a fault.
    u.AllowedOverdraft = QStringLiteral("0,00");
    u.MaxAmount = QStringLiteral("0,00");
    AccountParameterFields f = parameterFieldsOf(u);
    f.CounterValue = on;
    f.CounterMultiply = 1;
    f.CounterRate = rate;
    f.CounterCurrency = money;
    const QList<ParameterFault> faults = checkParameterFields(f);
    QCOMPARE(!faults.isEmpty(), fault);
    if (fault) {
        QCOMPARE(faults.first().message, QStringLiteral("El tipo de conversión no es válido"));
        // Refused fields are not applied, so there is nothing stored to compare.
        return;
    }
    applyParameterFields(u, f);
    QCOMPARE(u.CounterValue, stored);
    if (stored) {
        QCOMPARE(u.CounterRate, 166.386);
        QCOMPARE(u.CounterMultiply, 1);
        QCOMPARE(u.CounterCurrency.text(), QStringLiteral("Pta"));
        // Reading the record back must give the text with a decimal comma, in the form the user
        // typed.
        QCOMPARE(parameterFieldsOf(u).CounterRate, QStringLiteral("166,386"));
    }
}

void TestAccountParameters::roundTripKeepsTheRecord()
{
    AccountDetails u;
    u.Name = QStringLiteral("Pérez");
    u.IdIban = QStringLiteral("ES12 3456");
    // The blank at the end must survive the trip, as it is part of the password.
    u.Password = QStringLiteral("clave ");
    u.AllowedOverdraft = QStringLiteral("100,00");
    u.MaxAmount = QStringLiteral("5000,00");
    u.CounterValue = true;
    u.CounterCurrency = QStringLiteral("Pta");
    u.CounterRate = 166.386;
    u.Group = QStringLiteral("Casa");
    u.AlertOverdraft = true;
    const AccountParameterFields f = parameterFieldsOf(u);
    // Untouched fields must pass. This also needs the confirmation to be filled from the record,
    // because a password without one is a fault.
    QVERIFY(checkParameterFields(f).isEmpty());
    // The fields are applied to a copy, which leaves the original to compare with.
    AccountDetails v = u;
    const ParameterChanges c = applyParameterFields(v, f);
    // Storing the same group and currency must not be reported as a change.
    QVERIFY(!c.groupChanged && !c.currencyChanged);
    QCOMPARE(v.Name.text(), u.Name.text());
    QCOMPARE(v.Password.text(), u.Password.text());
    QCOMPARE(v.AllowedOverdraft, u.AllowedOverdraft);
    QCOMPARE(v.CounterValue, true);
    QCOMPARE(v.CounterRate, u.CounterRate);
    QCOMPARE(v.AlertOverdraft, true);
}

// Runs without a graphical application, as the functions tested work on records and texts. The moc
// file is included below because the test class is declared in this source file.
QTEST_GUILESS_MAIN(TestAccountParameters)
#include "tst_accountparameters.moc"
