/*
 * Checks how schedules become due dates and how due dates become operations in an account's
 * register, with today fixed at 15/06/2024. The first tests call the pure date functions on tables
 * of rows. The later ones build schedules, run a walk over the session's account and file, and
 * compare the register, the returned alert, the summary counts, the list of due occurrences and
 * the scripted prompts. Tests of linked schedules also read the second account's file back from
 * disk, because the walk writes there directly. Several tests run a walk twice, since an
 * occurrence already in the register must not be inserted again.
 */
#include "RecordingEditOwner.h"
#include "model/Account.h"
#include "model/Dates.h"
#include "schedules/ScheduleDates.h"
#include "accounts/Transfers.h"
#include "AccountBuilder.h"
#include "TestSupport.h"
#include "model/UserPrompts.h"
#include "storage/AccountFile.h"
#include "session/AccountSession.h"
#include "storage/SharedFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <QtTest>

namespace {

// The walks as the session and the schedules page call them: over the
// session's account and file, asking through the session's prompts.
QString generateDue(AccountSession &session, DueSummary *summary = nullptr)
{
    // With no summary given, a null pointer goes through to the walk, so the walk has to work
    // without one. Most tests of the alert and the register call it that way.
    return generateDueOperations(session.account(), session.openAccountFile(), session.prompts(),
                                 *session.dueOccurrences(), summary);
}

// Walks a single schedule, where generateDue goes through the account's whole list. The summary
// comes back by value, and no alert text is returned.
DueSummary showOccurrences(AccountSession &session, const Schedule &schedule)
{
    return showScheduleOccurrences(editOf(session.account()), session.openAccountFile(), session.prompts(),
                                   *session.dueOccurrences(), schedule);
}

// Builds a schedule that differs between tests only in dates and period. An empty end date means
// open-ended, so the walk then stops at its own limit. Operation type 0 puts the amount in the
// debit column, and tests that want a credit set it to 1. The object is allocated with new and
// handed over to an account's Schedules; the tests don't delete it but keep using the pointer to
// change it after appending.
Schedule *makeSchedule(const QString &start, const QString &end, const QString &period = "Mensual")
{
    auto *e = new Schedule;
    e->StartDate = start;
    e->EndDate = end;
    e->Period = period;
    e->Type = "Gasto";
    e->Payee = "Luz";
    e->Category = "Vivienda";
    e->Subcategory = "Electricidad";
    e->Amount = "45,30";
    e->Note = "recibo";
    e->OperationType = 0;
    return e;
}

// Dates are compared as text so that a failed comparison prints days a reader can recognise.
QStringList dateTexts(const ScheduleArray &dates)
{
    QStringList out;
    for (const QDate &d : dates)
        out << Dates::format(d);
    return out;
}

// Keeps the register's own order, so comparing this list checks the order of the operations as
// well as their dates.
QStringList operationDates(const Account &data)
{
    QStringList out;
    for (const Operation *o : data.Operations)
        out << o->Date.text();
    return out;
}

// An account file with a 1.000,00 balance, for linked schedules.
QByteArray otherAccount(const QString &password = QString())
{
    AccountBuilder b;
    b.details().BalanceAllowed = true;
    b.details().Password = password;
    // This single credit is the starting point of the balances expected later: three counterparts
    // of 45,30 bring 1000,00 to 1.135,90. It is also operation 0 of the file, so counterparts
    // begin at index 1.
    b.operation(QStringLiteral("01/01/2024")).valueDate(QString()).payee(QStringLiteral("Apertura")).credit(QStringLiteral("1000,00"));
    return b.document();
}

// Takes the balance from the account summary instead of adding up the operations, so it checks
// that the summary was brought up to date when counterparts were written. The group is read only
// because the function returns both.
QString storedBalance(const QString &file)
{
    QString balance, group;
    readAccountSummary(file, balance, group);
    return balance;
}

} // namespace

// Qt Test runs init before and cleanup after each test function, and for a table-driven test
// around each row, so no row sees the operations or prompts of the one before.
class TestSchedules : public QObject
{
    Q_OBJECT

    // The prompts of the session; a test's `ui` is this one.
    std::unique_ptr<ScriptedUi> m_ui;
    // The session is built over *m_ui, so it has to be deleted before the prompts are.
    AccountSession *m_session = nullptr;
    // Points into m_session and owns nothing. It is fetched once in init and still used after
    // m_session->open, so the tests rely on open filling the same account object in place.
    Account *m_data = nullptr;
    QTemporaryDir *m_dir = nullptr;

    // Valid only between init and cleanup, while m_data is set.
    AccountDetails &user() { return m_data->User; }

private slots:
    // Sets up an account that inserts due occurrences by itself, up to the end of the current
    // month and going back 61 days. With today at 15/06/2024 that window runs from 15/04/2024 to
    // 30/06/2024, which is why a monthly schedule on the 20th gives 20/04, 20/05 and 20/06 in many
    // tests. Change these defaults and those expected dates change too.
    void init()
    {
        Dates::setTodayForTesting(QDate(2024, 6, 15));
        m_ui = std::make_unique<ScriptedUi>();
        m_session = new AccountSession(*m_ui);
        m_data = &m_session->account();
        // Value dates are looked up by type name, so the default types must be there before a
        // walk. "Tarjeta" and "Gasto" in the tests come from here.
        createDefaultTypes(m_data->Types);
        user().ScheduleInsert = true;
        user().ScheduleDetails = true;
        user().ScheduleDayMin = 61;
        m_dir = new QTemporaryDir;
        m_session->setDataFolder(m_dir->filePath("data"));
        // The tests write account files straight into this folder, so it has to exist first.
        QDir().mkpath(m_session->dataFolder());
        // Only the name is set; no file A.qzf exists until a test writes one. The name also
        // matters by itself, since counterparts in a linked account carry "A" as payee and linked
        // account.
        m_session->setFileName(QDir(m_session->dataFolder()).filePath("A.qzf"));
        m_session->setLastPassword(QString());
        m_session->markUnchanged();
    }

    // Takes things down in reverse order of use: the session before the prompts it was built over,
    // and the temporary folder after the session whose files live in it. The pointers are cleared
    // so that a stale one can't be used by mistake.
    void cleanup()
    {
        m_session->setFileName(QString());
        delete m_session;
        m_session = nullptr;
        m_data = nullptr;
        m_ui.reset();
        delete m_dir;
        m_dir = nullptr;
        // A null date replaces the fixed day, so it doesn't stay in force after the test.
        Dates::setTodayForTesting(QDate());
    }

    // Each row gives start, end and period, then the return value, the bad-end flag and the dates.
    // The two flags together separate three outcomes: dates or an empty list (true), an end before
    // the start (false without the flag) and an end that is no date (false with the flag). The
    // walks depend on that difference, because only the last one is reported to the user.
    void expansion_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("period");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("badEnd");
        QTest::addColumn<QStringList>("dates");
        // Each month is counted from the start, not from the previous date. Stepping on from 28/02
        // would give 28/03, while the expected date is 31/03; a day is shortened only in the month
        // that lacks it.
        QTest::newRow("month ends") << "31/01/2023" << "31/05/2023" << "Mensual" << true << false
                                    << QStringList({"31/01/2023", "28/02/2023", "31/03/2023", "30/04/2023",
                                                    "31/05/2023"});
        QTest::newRow("29 February") << "31/01/2024" << "31/03/2024" << "Mensual" << true << false
                                     << QStringList({"31/01/2024", "29/02/2024", "31/03/2024"});
        // The fortnight rows fit a step of 15 days in months counted as 30 days: 1 + 15 = 16, then
        // 16 + 15 = 31, which less 30 is the 1st of the next month. This keeps the pair 1 and 16
        // whatever the month's real length.
        QTest::newRow("fortnight, February of 28")
            << "01/01/2023" << "01/03/2023" << "Quincenal" << true << false
            << QStringList({"01/01/2023", "16/01/2023", "01/02/2023", "16/02/2023", "01/03/2023"});
        QTest::newRow("fortnight, February of 29")
            << "01/02/2024" << "20/03/2024" << "Quincenal" << true << false
            << QStringList({"01/02/2024", "16/02/2024", "01/03/2024", "16/03/2024"});
        // Here the shortened day does carry on, unlike in the monthly rows. 14 + 15 = 29 becomes
        // 28 in this February, then 28 + 15 = 43 less 30 gives 13/03, and 13 + 15 gives 28/03.
        QTest::newRow("fortnight from the 14th of February")
            << "14/02/2023" << "31/03/2023" << "Quincenal" << true << false
            << QStringList({"14/02/2023", "28/02/2023", "13/03/2023", "28/03/2023"});
        QTest::newRow("fortnight in a month of 30") << "10/04/2023" << "10/05/2023" << "Quincenal" << true << false
                                                    << QStringList({"10/04/2023", "25/04/2023", "10/05/2023"});
        QTest::newRow("weekly across the year") << "28/12/2023" << "11/01/2024" << "Semanal" << true << false
                                                << QStringList({"28/12/2023", "04/01/2024", "11/01/2024"});
        QTest::newRow("two months across the year")
            << "31/12/2023" << "31/12/2024" << "Bimensual" << true << false
            << QStringList({"31/12/2023", "29/02/2024", "30/04/2024", "30/06/2024", "31/08/2024", "31/10/2024",
                            "31/12/2024"});
        QTest::newRow("quarterly") << "30/11/2023" << "31/12/2024" << "Trimestral" << true << false
                                   << QStringList({"30/11/2023", "29/02/2024", "30/05/2024", "30/08/2024",
                                                   "30/11/2024"});
        QTest::newRow("half-yearly") << "31/08/2023" << "31/08/2024" << "Semestral" << true << false
                                     << QStringList({"31/08/2023", "29/02/2024", "31/08/2024"});
        QTest::newRow("yearly across a leap year") << "15/03/2007" << "31/12/2009" << "Anual" << true << false
                                                   << QStringList({"15/03/2007", "15/03/2008", "15/03/2009"});
        QTest::newRow("yearly from 1 March of a leap year")
            << "01/03/2024" << "31/12/2028" << "Anual" << true << false
            << QStringList({"01/03/2024", "01/03/2025", "01/03/2026", "01/03/2027", "01/03/2028"});
        QTest::newRow("yearly from 31 December") << "31/12/2023" << "31/12/2025" << "Anual" << true << false
                                                 << QStringList({"31/12/2023", "31/12/2024", "31/12/2025"});
        // The start's day is kept in mind through the common years: 28/02 stands in for it three
        // times and 29/02 returns in 2028.
        QTest::newRow("yearly from 29 February")
            << "29/02/2024" << "01/03/2028" << "Anual" << true << false
            << QStringList({"29/02/2024", "28/02/2025", "28/02/2026", "28/02/2027", "29/02/2028"});
        // A period that isn't recognised gives the start date alone, and the end isn't held
        // against it even when it lies before the start. The next row shows that "mensual" in
        // lower case counts as such a period.
        QTest::newRow("other period, end before start")
            << "10/05/2024" << "01/01/2024" << "Otro" << true << false << QStringList({"10/05/2024"});
        QTest::newRow("period names are exact") << "10/05/2024" << "10/08/2024" << "mensual" << true << false
                                                << QStringList({"10/05/2024"});
        QTest::newRow("end before start") << "10/05/2024" << "01/01/2024" << "Mensual" << false << false
                                          << QStringList();
        // An empty end or start succeeds with no dates. An open-ended schedule therefore needs an
        // end supplied by the caller before it is expanded.
        QTest::newRow("empty end") << "10/05/2024" << "" << "Mensual" << true << false << QStringList();
        QTest::newRow("empty start") << "" << "10/05/2024" << "Mensual" << true << false << QStringList();
        QTest::newRow("impossible end") << "10/01/2024" << "31/02/2024" << "Mensual" << false << true
                                        << QStringList();
        QTest::newRow("unreadable end") << "10/01/2024" << "abc" << "Mensual" << false << true << QStringList();
        // An unreadable start falls back to today, here 15/06/2024 from init, whereas an
        // unreadable end is an error.
        QTest::newRow("unreadable start is today") << "xx" << "30/06/2024" << "Semanal" << true << false
                                                   << QStringList({"15/06/2024", "22/06/2024", "29/06/2024"});
        QTest::newRow("same day") << "15/06/2024" << "15/06/2024" << "Anual" << true << false
                                  << QStringList({"15/06/2024"});
    }
    void expansion()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, period);
        QFETCH(bool, result);
        QFETCH(bool, badEnd);
        QFETCH(QStringList, dates);
        // Filled with a date that is in no row, so the comparison below also proves that the
        // function empties the list, including when it returns false.
        ScheduleArray out{QDate(2000, 1, 1)};
        // Starts as the opposite of the expected value, so the check passes only if the function
        // really writes the flag in both cases.
        bool bad = !badEnd;
        QCOMPARE(expandScheduleDates(start, end, period, out, &bad), result);
        QCOMPARE(bad, badEnd);
        QCOMPARE(dateTexts(out), dates);
    }

    // Expands the whole range of four-digit years to show that the loop ends at the last possible
    // date. There are 3,652,058 days between the two dates, which is 521,722 whole weeks and 4
    // days; with the start itself that makes 521,723 dates, the last one 4 days before 31/12/9999.
    // The flag argument is left out, so the function must also cope without it.
    void longRangesEnd()
    {
        ScheduleArray out;
        QVERIFY(expandScheduleDates("01/01/0001", "31/12/9999", "Semanal", out));
        QCOMPARE(out.size(), 521723);
        QCOMPARE(Dates::format(out.last()), QStringLiteral("27/12/9999"));
    }

    // The "Tarjeta" rows expect the 5th of the next month up to the cut-off, and the 5th of the
    // month after that once it has passed: 25/03 gives 05/04 but 27/03 gives 05/05. Failure is an
    // empty text, not a fallback to the operation's date.
    void valueDates_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("value");
        QTest::newRow("card before the cut-off") << "Tarjeta" << "10/03/2024" << "05/04/2024";
        QTest::newRow("card on the cut-off") << "Tarjeta" << "25/03/2024" << "05/04/2024";
        QTest::newRow("card after the cut-off") << "Tarjeta" << "27/03/2024" << "05/05/2024";
        QTest::newRow("card across the year") << "Tarjeta" << "27/12/2024" << "05/02/2025";
        QTest::newRow("names ignore case") << "tarjeta" << "10/03/2024" << "05/04/2024";
        // "Fin" asks for day 31 with cut-off 10. The 5th is before the cut-off and stays in
        // February, where 31 is shortened to 29; in the next row the 15th is past it and moves
        // from January to February, shortened to 28.
        QTest::newRow("El clamps to February") << "Fin" << "05/02/2024" << "29/02/2024";
        QTest::newRow("El next month") << "Fin" << "15/01/2023" << "28/02/2023";
        QTest::newRow("after, across the year") << "Despues3" << "30/12/2024" << "02/01/2025";
        QTest::newRow("before, across the month") << "Antes2" << "01/03/2024" << "28/02/2024";
        QTest::newRow("before, across the year") << "Antes2" << "01/01/2024" << "30/12/2023";
        QTest::newRow("none") << "Gasto" << "20/04/2024" << "20/04/2024";
        // The result is written out in full form even when no rule moves the date.
        QTest::newRow("none, short year") << "Gasto" << "2/4/24" << "02/04/2024";
        // A type that exists but has an unknown rule leaves the date as it is, while a type name
        // that isn't in the list, in the next row, gives nothing.
        QTest::newRow("unknown rule") << "Raro" << "20/04/2024" << "20/04/2024";
        QTest::newRow("unknown type") << "Nada" << "20/04/2024" << "";
        QTest::newRow("empty type") << "" << "20/04/2024" << "";
        QTest::newRow("empty date") << "Tarjeta" << "" << "";
        QTest::newRow("bad date") << "Tarjeta" << "31/02/2024" << "";
        QTest::newRow("El without cut-off") << "SinCorte" << "10/03/2024" << "";
        QTest::newRow("El with day 0") << "Dia0" << "10/03/2024" << "";
        QTest::newRow("after, day value not a number") << "DespuesX" << "10/03/2024" << "";
        // 2000000000 still fits in an int, so the day count itself can be read; the result is
        // empty because the date would lie beyond the supported years.
        QTest::newRow("after beyond year 9999") << "DespuesMucho" << "10/03/2024" << "";
    }
    void valueDates()
    {
        QFETCH(QString, type);
        QFETCH(QString, date);
        QFETCH(QString, value);
        // Adds a type with the rule, the day value and the cut-off as plain text, the form in
        // which a file could hold them. That lets rows pass "x" or an empty text where a number is
        // needed.
        const auto add = [this](const char16_t *name, const char16_t *mode, const char16_t *dayText,
                                const char16_t *arrete) {
            auto *t = new PaymentType;
            t->Name = QString::fromUtf16(name);
            t->ModeValue = QString::fromUtf16(mode);
            t->DayValue = QString::fromUtf16(dayText);
            t->CutOffValue = QString::fromUtf16(arrete);
            m_data->Types.append(t);
        };
        add(u"Fin", u"El", u"31", u"10");
        add(u"Despues3", u"Después", u"3", u"");
        add(u"Antes2", u"Antes", u"2", u"");
        add(u"Raro", u"Cuando sea", u"3", u"");
        add(u"SinCorte", u"El", u"5", u"");
        add(u"Dia0", u"El", u"0", u"25");
        add(u"DespuesX", u"Después", u"x", u"");
        add(u"DespuesMucho", u"Después", u"2000000000", u"");
        QCOMPARE(computeValueDate(type, date, m_data->Types), value);
    }

    // Fixes the layout character by character. Payee, category and subcategory are cut or padded
    // to 15 characters plus a space; the two amounts are right-aligned in 10. With the date and
    // its margins that makes 14 + 3 × 16 + 2 × 10 = 82, the width of the heading. An amount is
    // never cut: the 15 characters of the second example run past the column, since a shortened
    // amount would be a wrong one.
    void alertLine()
    {
        QCOMPARE(dueAlertLine("20/04/2024", "Luz", "Vivienda", "Electricidad", "45,30", ""),
                 QStringLiteral("  20/04/2024  Luz             Vivienda        Electricidad         45,30          \n"));
        QCOMPARE(dueAlertLine("20/04/2024", "Compañía Eléctrica del Norte", "C", "S", "", "123456789012,00"),
                 QStringLiteral("  20/04/2024  Compañía Eléctr C               S                         "
                                "123456789012,00\n"));
        QCOMPARE(kDueAlertColumns.size(), 82);
    }

    // The last two rows pin the lower limit of the window. 56 days before 15/06/2024 is
    // 20/04/2024, so that day is included; with 55 the window opens on 21/04 and the April
    // occurrence drops out. ScheduleDetails decides the upper limit: the end of the month, or
    // today.
    void dueInsertion_data()
    {
        QTest::addColumn<bool>("monthEnd");
        QTest::addColumn<int>("dayMin");
        QTest::addColumn<QStringList>("dates");
        QTest::newRow("to the month's end") << true << 61
                                            << QStringList({"20/04/2024", "20/05/2024", "20/06/2024"});
        QTest::newRow("to today") << false << 61 << QStringList({"20/04/2024", "20/05/2024"});
        QTest::newRow("55 days back") << true << 55 << QStringList({"20/05/2024", "20/06/2024"});
        QTest::newRow("56 days back") << true << 56
                                      << QStringList({"20/04/2024", "20/05/2024", "20/06/2024"});
    }
    void dueInsertion()
    {
        QFETCH(bool, monthEnd);
        QFETCH(int, dayMin);
        QFETCH(QStringList, dates);
        ScriptedUi &ui = *m_ui;
        user().ScheduleDetails = monthEnd;
        user().ScheduleDayMin = dayMin;
        m_data->Schedules.append(makeSchedule("20/01/2024", ""));

        DueSummary summary;
        const QString alert = generateDue(*m_session, &summary);
        QCOMPARE(operationDates(*m_data), dates);
        QCOMPARE(summary.inserted, dates.size());
        QVERIFY(!summary.failed);
        // Checks that the fields are copied from the schedule, that the value date equals the date
        // because "Gasto" has no rule, and that the link and mark stay empty. Ids run from 0 in
        // register order.
        const Operation &first = *m_data->Operations.at(0);
        QCOMPARE(first.Id, 0);
        QCOMPARE(first.DateValue.text(), dates[0]);
        QCOMPARE(first.Type, QStringLiteral("Gasto"));
        QCOMPARE(first.Notes, QStringLiteral("recibo"));
        QCOMPARE(first.Debit.text(), QStringLiteral("45,30"));
        QVERIFY(first.Credit.isEmpty());
        QVERIFY(first.LinkedAccount.isEmpty() && first.LinkId.isEmpty() && first.Mark.isEmpty());
        QCOMPARE(m_data->Operations.last()->Id, dates.size() - 1);

        // The alert is built by hand from literals rather than from the program's constants, so a
        // change in title, heading or spacing shows up here. The rule below the heading is two
        // spaces and 80 dashes, matching the 82 columns.
        QString expected = "- Alertas sobre los vencimientos generados de forma automática:\n"
                           "  Fecha       Tercero         Categoría       Subcategoría         Gasto   Ingreso\n  "
                           + QString(80, '-') + "\n";
        for (const QString &d : dates)
            expected += "  " + d + "  Luz             Vivienda        Electricidad         45,30          \n";
        QCOMPARE(alert, expected);

        // A second walk finds every occurrence in the register.
        QCOMPARE(generateDue(*m_session, &summary), QString());
        // The same summary object is passed again, so zero also shows that a walk starts its
        // counts afresh and doesn't add to the earlier ones.
        QCOMPARE(summary.inserted, 0);
        QCOMPARE(m_data->Operations.count(), dates.size());
        QVERIFY(ui.boxes.isEmpty());
    }

    // The 61-day window opens on 15/04/2024, one day after this schedule's start, so the first
    // occurrence is left out but the following ones still come on the 14th.
    void sixtyTwoDaysAgo()
    {
        user().ScheduleDetails = false;
        m_data->Schedules.append(makeSchedule("14/04/2024", ""));
        generateDue(*m_session);
        QCOMPARE(operationDates(*m_data), QStringList({"14/05/2024", "14/06/2024"}));
    }

    // With Notice set, occurrences are due up to the schedule's end instead of the end of the
    // month: 20/04 to 20/12 makes nine. The lower limit of the window still holds, so January to
    // March are missing.
    void futureOccurrencesWithPrevEch()
    {
        Schedule *e = makeSchedule("20/01/2024", "20/12/2024");
        e->Notice = true;
        m_data->Schedules.append(e);
        generateDue(*m_session);
        QCOMPARE(m_data->Operations.count(), 9);
        QCOMPARE(m_data->Operations.first()->Date.text(), QStringLiteral("20/04/2024"));
        QCOMPARE(m_data->Operations.last()->Date.text(), QStringLiteral("20/12/2024"));
        // Without an end date NoticeSched changes nothing.
        m_data->clearOperations();
        // The account holds this same object, so clearing its end date affects the next walk. The
        // register was emptied first, otherwise the three occurrences would be found there and the
        // count would remain nine.
        e->EndDate.clear();
        generateDue(*m_session);
        QCOMPARE(m_data->Operations.count(), 3);
    }

    // An impossible end date ends the whole walk, not just its own schedule. The first schedule's
    // three operations are kept and still appear in the alert; the third schedule would add 10/06,
    // 17/06 and 24/06, so a count of 3 proves it wasn't reached.
    void badEndDateStopsTheWalk()
    {
        ScriptedUi &ui = *m_ui;
        m_data->Schedules.append(makeSchedule("20/01/2024", ""));
        m_data->Schedules.append(makeSchedule("01/05/2024", "31/02/2024"));
        m_data->Schedules.append(makeSchedule("10/06/2024", "30/06/2024", "Semanal"));
        DueSummary summary;
        const QString alert = generateDue(*m_session, &summary);
        QVERIFY(summary.failed);
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].caption, QStringLiteral("Error"));
        QCOMPARE(ui.boxes[0].text, QStringLiteral("Ha ocurrido un error, verifique las fechas de vencimientos."));
        QCOMPARE(m_data->Operations.count(), 3); // the first schedule's insertions stay
        QVERIFY(alert.contains("20/06/2024"));

        ui.boxes.clear();
        // Covers the other kind of bad end, a text that isn't a date at all, through the walk over
        // one schedule.
        m_data->Schedules.at(1)->EndDate = "abc";
        summary = showOccurrences(*m_session, *m_data->Schedules.at(1));
        QVERIFY(summary.failed);
        QCOMPARE(ui.lastText(), kDueDateError);
    }

    // An end before the start is an ordinary case with nothing due: no message, no alert text and
    // no operation, in both kinds of walk.
    void endBeforeStartGivesNothing()
    {
        ScriptedUi &ui = *m_ui;
        m_data->Schedules.append(makeSchedule("20/06/2024", "01/06/2024"));
        QCOMPARE(generateDue(*m_session), QString());
        QCOMPARE(m_data->Operations.count(), 0);
        QVERIFY(ui.boxes.isEmpty());
        QCOMPARE(showOccurrences(*m_session, *m_data->Schedules.at(0)).inserted, 0);
    }

    // Occurrences are matched field by field, dates as dates, letter case ignored.
    void existingOccurrences_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("payeeName");
        QTest::addColumn<bool>("blocks");
        QTest::newRow("same") << "20/05/2024" << "Gasto" << "Luz" << true;
        QTest::newRow("two-digit year") << "20/05/24" << "Gasto" << "Luz" << true;
        QTest::newRow("one-digit day and month") << "20/5/2024" << "Gasto" << "Luz" << true;
        QTest::newRow("other case") << "20/05/2024" << "GASTO" << "luz" << true;
        // Joined together, these fields read "GastoLuz" just like the schedule's own type and
        // payee. Comparing one joined text would take the operation for the occurrence, so the
        // fields have to be compared one by one.
        QTest::newRow("fields run together") << "20/05/2024" << "GastoL" << "uz" << false;
        QTest::newRow("other day") << "21/05/2024" << "Gasto" << "Luz" << false;
    }
    void existingOccurrences()
    {
        QFETCH(QString, date);
        QFETCH(QString, type);
        QFETCH(QString, payeeName);
        QFETCH(bool, blocks);
        appendOperation(*m_data, date)
            .type(type)
            .payee(payeeName)
            .category("Vivienda", "Electricidad")
            .debit(QStringLiteral("45,30"));
        // Start and end on the same day give exactly one occurrence. The register then holds one
        // operation if the existing one was recognised and two if it wasn't.
        m_data->Schedules.append(makeSchedule("20/05/2024", "20/05/2024"));
        generateDue(*m_session);
        QCOMPARE(m_data->Operations.count(), blocks ? 1 : 2);
    }

    // Occurrences an older version inserted by its drifting yearly rule count
    // as present; the missing ones come on the day and month of the start.
    void yearlyOccurrencesOfTheFormerRule_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("former dates present")
            << "01/03/2022" << QStringList({"01/03/2022", "01/03/2023", "29/02/2024"})
            << QStringList({"01/03/2022", "01/03/2023", "29/02/2024"});
        QTest::newRow("one former date missing")
            << "01/03/2022" << QStringList({"01/03/2022", "01/03/2023"})
            << QStringList({"01/03/2022", "01/03/2023", "01/03/2024"});
        // These dates fit a step as long as the calendar year it starts in: 366 days from
        // 01/03/2020 give 02/03/2021, and 365 days at a time lead to 02/03/2023 and then, across
        // 29/02/2024, back to 01/03/2024.
        QTest::newRow("drifted over four years")
            << "01/03/2020" << QStringList({"01/03/2020", "02/03/2021", "02/03/2022", "02/03/2023", "01/03/2024"})
            << QStringList({"01/03/2020", "02/03/2021", "02/03/2022", "02/03/2023", "01/03/2024"});
        QTest::newRow("drifted, the last ones missing")
            << "01/03/2020" << QStringList({"01/03/2020", "02/03/2021"})
            << QStringList({"01/03/2020", "02/03/2021", "01/03/2022", "01/03/2023", "01/03/2024"});
        // 28/02/2024 is neither the start's day nor the date reached by 365-day steps, which is
        // 29/02/2024. It is therefore a different operation, and 01/03/2024 is added beside it.
        QTest::newRow("another day is not the occurrence")
            << "01/03/2022" << QStringList({"01/03/2022", "01/03/2023", "28/02/2024"})
            << QStringList({"01/03/2022", "01/03/2023", "28/02/2024", "01/03/2024"});
    }
    void yearlyOccurrencesOfTheFormerRule()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, present);
        QFETCH(QStringList, after);
        // Goes back to October 2019, before the earliest start in the rows. With the usual 61 days
        // the occurrences on 1 March would lie outside the window and nothing would be tested.
        user().ScheduleDayMin = 1700;
        for (const QString &d : present)
            appendOperation(*m_data, d)
                .type("Gasto")
                .payee("Luz")
                .category("Vivienda", "Electricidad")
                .debit(QStringLiteral("45,30"));
        m_data->Schedules.append(makeSchedule(start, "", "Anual"));
        generateDue(*m_session);
        QCOMPARE(operationDates(*m_data), after);
        // A second walk adds nothing.
        generateDue(*m_session);
        QCOMPARE(operationDates(*m_data), after);
    }

    // The second schedule must find the operations that the first one inserted during the same
    // walk, so matching can't rest on a picture of the register taken before it began.
    void sameOccurrenceFromTwoSchedules()
    {
        m_data->Schedules.append(makeSchedule("20/05/2024", ""));
        m_data->Schedules.append(makeSchedule("20/05/2024", ""));
        generateDue(*m_session);
        QCOMPARE(operationDates(*m_data), QStringList({"20/05/2024", "20/06/2024"}));
    }

    // The card type moves the value date of 10/06 to 05/07/2024. The alert line shows that value
    // date, not the operation's date, and operation type 1 puts the amount in the income column.
    void valueDateOfInsertedOperation()
    {
        Schedule *e = makeSchedule("10/06/2024", "10/06/2024");
        e->Type = "Tarjeta";
        e->OperationType = 1;
        m_data->Schedules.append(e);
        const QString alert = generateDue(*m_session);
        const Operation &op = *m_data->Operations.at(0);
        QCOMPARE(op.DateValue.text(), QStringLiteral("05/07/2024"));
        QCOMPARE(op.Credit.text(), QStringLiteral("45,30"));
        QVERIFY(op.Debit.isEmpty());
        QVERIFY(alert.endsWith("  05/07/2024  Luz             Vivienda        Electricidad                   45,30\n"));
    }

    // With ScheduleInsert off, the due occurrences go to the session's list and the register stays
    // empty, as does the alert text. Three monthly occurrences and one income make four rows, in
    // the order of the schedules, so the income is at index 3. The note and linked account are
    // kept in the occurrence because an operation made from it later would need them.
    void listedInsteadOfInserted()
    {
        user().ScheduleInsert = false;
        m_data->Schedules.append(makeSchedule("20/01/2024", ""));
        Schedule *income = makeSchedule("01/06/2024", "01/06/2024");
        income->OperationType = 1;
        income->LinkedAccount = "B";
        m_data->Schedules.append(income);
        DueSummary summary;
        QCOMPARE(generateDue(*m_session, &summary), QString());
        QCOMPARE(m_data->Operations.count(), 0);
        QCOMPARE(summary.listed, 4);
        DueOccurrencesModel *model = m_session->dueOccurrences();
        QCOMPARE(model->rowCount(), 4);
        // The list belongs to the session that walked: another one has its own.
        AccountSession other(*m_ui);
        QCOMPARE(other.dueOccurrences()->rowCount(), 0);
        QCOMPARE(model->headerData(DueOccurrencesModel::ColDebit, Qt::Horizontal).toString(),
                 QStringLiteral("Deuda"));
        QCOMPARE(model->data(model->index(0, DueOccurrencesModel::ColDate)).toString(),
                 QStringLiteral("20/04/2024"));
        QCOMPARE(model->data(model->index(0, DueOccurrencesModel::ColDebit)).toString(), QStringLiteral("45,30"));
        QCOMPARE(model->data(model->index(0, DueOccurrencesModel::ColCredit)).toString(), QString());
        QCOMPARE(model->data(model->index(0, DueOccurrencesModel::ColDebit), Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
        const DueOccurrence &o = model->occurrence(3);
        QCOMPARE(o.Date, QStringLiteral("01/06/2024"));
        QCOMPARE(o.Credit, QStringLiteral("45,30"));
        QCOMPARE(o.Note, QStringLiteral("recibo"));
        QCOMPARE(o.LinkedAccount, QStringLiteral("B"));

        // One schedule alone, from the schedules page; the list is emptied first.
        const DueSummary one = showOccurrences(*m_session, *income);
        QCOMPARE(one.listed, 1);
        QCOMPARE(model->rowCount(), 1);
        model->removeOccurrence(0);
        QCOMPARE(model->rowCount(), 0);
    }

    // The weekly schedule gives 01, 08, 15, 22 and 29 June. The monthly one is in the account too,
    // but only the schedule passed in is walked, so its dates must not appear. Asking again finds
    // the five in the register.
    void oneScheduleInserted()
    {
        m_data->Schedules.append(makeSchedule("20/01/2024", ""));
        m_data->Schedules.append(makeSchedule("01/06/2024", "", "Semanal"));
        const DueSummary s = showOccurrences(*m_session, *m_data->Schedules.at(1));
        QCOMPARE(s.inserted, 5); // 01/06 to 29/06
        QCOMPARE(operationDates(*m_data).size(), 5);
        QCOMPARE(showOccurrences(*m_session, *m_data->Schedules.at(1)).inserted, 0);
    }

    // Opening the same account twice inserts nothing the second time.
    void openingTwice()
    {
        ScriptedUi &ui = *m_ui;
        Account file;
        file.User.ScheduleInsert = true;
        file.User.ScheduleDetails = true;
        file.User.ScheduleDayMin = 61;
        file.User.AlertSchedules = true;
        file.User.BalanceAllowed = true;
        file.Schedules.append(makeSchedule("20/01/2024", ""));
        const QString path = m_session->fileName();
        writeAll(path, buildAccountDocument(file));

        // Opening runs the walk by itself, so no test helper is called here. The session counts as
        // unmodified afterwards even though three operations were added.
        QString alert;
        QVERIFY(m_session->open(path, alert));
        QCOMPARE(m_data->Operations.count(), 3);
        QVERIFY(alert.startsWith(kDueAlertTitle));
        QVERIFY(!m_session->isModified());
        // Saves the three operations, so that the second opening reads them from the file and
        // recognises them.
        QVERIFY(m_session->write(path));

        QVERIFY(m_session->open(path, alert));
        QCOMPARE(m_data->Operations.count(), 3);
        // Checks only that the title of the due alert is gone, which leaves room for other alerts
        // in the text. The same string is passed to both openings, so the old text has to be
        // replaced.
        QVERIFY(!alert.contains(kDueAlertTitle));
        QVERIFY(ui.boxes.isEmpty());
    }

    // A bad schedule date is reported but the account still opens.
    void openingWithBadScheduleDate()
    {
        ScriptedUi &ui = *m_ui;
        Account file;
        file.User.ScheduleInsert = true;
        file.Schedules.append(makeSchedule("20/01/2024", "31/02/2024"));
        writeAll(m_session->fileName(), buildAccountDocument(file));
        QString alert;
        QVERIFY(m_session->open(m_session->fileName(), alert));
        QCOMPARE(ui.lastText(), kDueDateError);
    }

    // The walk inserts each occurrence here and its mirror image in B: expense becomes income,
    // debit becomes credit, and this account's name is the payee. Both sides share a link id, and
    // each pair has its own, so three different ids are expected.
    void linkedSchedule()
    {
        ScriptedUi &ui = *m_ui;
        const QString b = QDir(m_session->dataFolder()).filePath("B.qzf");
        writeAll(b, otherAccount());
        Schedule *e = makeSchedule("20/01/2024", "");
        e->LinkedAccount = "B";
        m_data->Schedules.append(e);
        DueSummary summary;
        generateDue(*m_session, &summary);
        QVERIFY(summary.counterpartWritten);
        QCOMPARE(m_data->Operations.count(), 3);
        const auto other = readOperations(b);
        QCOMPARE(int(other.size()), 4);
        QStringList ids;
        for (int i = 0; i < 3; ++i) {
            const Operation &mine = *m_data->Operations.at(i);
            // Index 0 of B is its opening balance, so the counterpart of operation i is at i + 1.
            const Operation &theirs = *other[size_t(i) + 1];
            QCOMPARE(mine.LinkedAccount, QStringLiteral("B"));
            QVERIFY(!mine.LinkId.isEmpty());
            QCOMPARE(theirs.LinkId, mine.LinkId);
            QCOMPARE(theirs.Type, QStringLiteral("Ingreso"));
            QCOMPARE(theirs.Credit.text(), QStringLiteral("45,30"));
            QVERIFY(theirs.Debit.isEmpty());
            QCOMPARE(theirs.Payee, QStringLiteral("A"));
            QCOMPARE(theirs.LinkedAccount, QStringLiteral("A"));
            QCOMPARE(theirs.Date.text(), mine.Date.text());
            QCOMPARE(theirs.Notes, QStringLiteral("recibo"));
            QCOMPARE(theirs.Category, QStringLiteral("Vivienda"));
            ids << mine.LinkId;
        }
        ids.removeDuplicates();
        QCOMPARE(ids.size(), 3);
        QCOMPARE(storedBalance(b), QStringLiteral("1.135,90 €"));
        QVERIFY(ui.boxes.isEmpty());
    }

    void linkedScheduleAtOpening_data()
    {
        QTest::addColumn<bool>("writable"); // the opened account's file
        QTest::newRow("opened account writable: written at once") << true;
        QTest::newRow("opened account read-only: no counterpart") << false;
    }
    void linkedScheduleAtOpening()
    {
        // Every opening inserts the occurrences missing from the file; a
        // counterpart written into B must never be written again because the
        // opened account did not keep its side (B went 1.500 -> 2.000 -> 2.500).
        QFETCH(bool, writable);
        ScriptedUi &ui = *m_ui;
        const QString a = m_session->fileName();
        const QString b = QDir(m_session->dataFolder()).filePath("B.qzf");
        writeAll(b, otherAccount());
        // Kept byte for byte, because in the read-only case B must not even be rewritten with the
        // same content.
        const QByteArray originalB = ReadAll(b);
        {
            Account file;
            file.User.Crypt = false;
            file.User.ScheduleInsert = true;
            file.User.ScheduleDetails = true;
            file.User.ScheduleDayMin = 61;
            Schedule *e = makeSchedule("20/01/2024", "");
            e->LinkedAccount = "B";
            file.Schedules.append(e);
            writeAll(a, buildAccountDocument(file));
        }
        // If the opened account can't store its side of the link, the walk inserts plain
        // operations without a link id and leaves B alone. The operations then exist only in
        // memory and are made again at each opening, which does no harm because nothing else was
        // written.
        if (!writable)
            QVERIFY(QFile::setPermissions(a, QFileDevice::ReadOwner));
        const QByteArray originalA = ReadAll(a);
        for (int opening = 0; opening < 3; ++opening) {
            // A new session for each opening starts without anything remembered from the last one,
            // so only the files can tell it what was already inserted.
            AccountSession session(ui);
            session.setDataFolder(m_session->dataFolder());
            session.setFileName(a);
            QString alert;
            QVERIFY(session.open(a, alert));
            QCOMPARE(session.account().Operations.count(), 3);
            for (const Operation *op : session.account().Operations)
                QCOMPARE(op->LinkId.isEmpty(), !writable);
            if (writable) {
                // The counterparts went in at the first opening only.
                QCOMPARE(int(readOperations(b).size()), 4);
                QCOMPARE(storedBalance(b), QStringLiteral("1.135,90 €"));
                // Nothing here asks for A to be saved, so finding its three operations with the
                // same link ids on disk shows that the opening stored them itself.
                const auto mine = readOperations(a);
                QCOMPARE(int(mine.size()), 3);
                for (int i = 0; i < 3; ++i)
                    QCOMPARE(mine[size_t(i)]->LinkId, readOperations(b)[size_t(i) + 1]->LinkId);
            } else {
                QCOMPARE(ReadAll(b), originalB);
                QCOMPARE(ReadAll(a), originalA);
            }
        }
        QVERIFY(ui.boxes.isEmpty());
        // Gives back write permission so that the temporary folder can be removed on platforms
        // where a read-only file can't be deleted.
        QFile::setPermissions(a, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // When B can't be written, the occurrences still go into this account, but as ordinary
    // operations with linked account and link id empty. A link kept on one side only would point
    // to a counterpart that doesn't exist.
    void linkedScheduleReadOnly()
    {
        ScriptedUi &ui = *m_ui;
        const QString b = QDir(m_session->dataFolder()).filePath("B.qzf");
        writeAll(b, otherAccount());
        const QByteArray original = ReadAll(b);
        QFile::setPermissions(b, QFileDevice::ReadOwner);
        Schedule *e = makeSchedule("20/01/2024", "");
        e->LinkedAccount = "B";
        m_data->Schedules.append(e);
        generateDue(*m_session);
        QCOMPARE(m_data->Operations.count(), 3);
        for (const Operation *op : m_data->Operations)
            QVERIFY(op->LinkedAccount.isEmpty() && op->LinkId.isEmpty());
        QCOMPARE(ui.boxes.size(), 1); // told once, not once per occurrence
        QVERIFY(ui.boxes[0].text.startsWith("El archivo <B.qzf> está en modo solo lectura,"));
        QCOMPARE(ReadAll(b), original);
        QFile::setPermissions(b, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // The scripted prompt answers with the listed passwords in order; an empty list stands for a
    // cancelled question.
    void linkedSchedulePassword_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<bool>("linked");
        QTest::newRow("right") << QStringList({"pw"}) << true;
        QTest::newRow("cancelled") << QStringList() << false;
    }
    void linkedSchedulePassword()
    {
        QFETCH(QStringList, typed);
        QFETCH(bool, linked);
        ScriptedUi &ui = *m_ui;
        ui.passwords = typed;
        const QString b = QDir(m_session->dataFolder()).filePath("B.qzf");
        writeAll(b, otherAccount("pw"));
        const QByteArray original = ReadAll(b);
        Schedule *e = makeSchedule("20/01/2024", "");
        e->LinkedAccount = "B";
        m_data->Schedules.append(e);
        generateDue(*m_session);
        // Holds for the cancelled row as well: one refusal covers the remaining occurrences, which
        // are inserted without a link.
        QCOMPARE(ui.attempts.size(), 1); // asked once for the three occurrences
        QCOMPARE(m_data->Operations.count(), 3);
        for (const Operation *op : m_data->Operations)
            QCOMPARE(op->LinkedAccount.isEmpty(), !linked);
        QCOMPARE(int(readOperations(b).size()), linked ? 4 : 1);
        if (!linked)
            QCOMPARE(ReadAll(b), original);
    }

    // The data folder lies directly under the temporary folder, so "../evil" leads to an account
    // file that really exists and could be opened. That makes the unchanged bytes meaningful. The
    // last row names the opened account itself, which must not become its own counterpart.
    void linkedNameOutsideTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../evil";
        QTest::newRow("absolute") << "/tmp/evil";
        QTest::newRow("missing file") << "Nadie";
        QTest::newRow("itself") << "A";
    }
    void linkedNameOutsideTheFolder()
    {
        QFETCH(QString, name);
        ScriptedUi &ui = *m_ui;
        const QString evil = m_dir->filePath("evil.qzf");
        writeAll(evil, otherAccount());
        writeAll(m_session->fileName(), otherAccount());
        // Also serves for the account's own file further down. Both files come from the same call
        // with the same arguments, so their bytes are expected to be equal.
        const QByteArray original = ReadAll(evil);
        Schedule *e = makeSchedule("20/05/2024", "");
        e->LinkedAccount = name;
        m_data->Schedules.append(e);
        generateDue(*m_session);
        // 20/05 and 20/06 are inserted even though the name is refused; just the link is dropped,
        // and silently.
        QCOMPARE(m_data->Operations.count(), 2);
        for (const Operation *op : m_data->Operations)
            QVERIFY(op->LinkedAccount.isEmpty() && op->LinkId.isEmpty());
        QCOMPARE(ReadAll(evil), original);
        QCOMPARE(ReadAll(m_session->fileName()), original);
        QVERIFY(ui.boxes.isEmpty());
    }

    // ---- What a file can ask for ---------------------------------------------------------

    void dayCountBoundedInTheWalk()
    {
        // Weekly from year 1 with an absurd day count: only the last
        // thousand days are looked at (about 145 weeks, asked for nothing).
        ScriptedUi &ui = *m_ui;
        user().ScheduleDayMin = 100000000;
        m_data->Schedules.append(makeSchedule("01/01/0001", "", "Semanal"));
        DueSummary summary;
        generateDue(*m_session, &summary);
        // The window covers 1000 days back and 15 days on to the end of June, 1015 / 7 = 145
        // weeks. The upper bound works out as 142 + 5 = 147, and the lower one makes sure the
        // limit didn't cut off much more than it should.
        QVERIFY2(summary.inserted > 130 && summary.inserted <= 1000 / 7 + 5, qPrintable(QString::number(summary.inserted)));
        QCOMPARE(m_data->Operations.count(), summary.inserted);
        const QDate oldest = Dates::today().addDays(-1000);
        for (const Operation *op : m_data->Operations)
            QVERIFY(*Dates::parse(op->Date.text()) >= oldest);
        QVERIFY(ui.boxes.isEmpty());
    }

    // From 15/06/2024 to 31/12/2030 there are 2390 days, or 341 whole weeks, which with the first
    // day makes 342 occurrences. Up to year 9999 there are far more than the limit, so the walk
    // stops at kMaxDueOccurrences and says so in the summary.
    void manyDueOccurrencesAreAskedFor_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("expected");     // occurrences found
        QTest::addColumn<bool>("truncated");
        // Weekly from today with notice: every occurrence up to the end is due at once.
        QTest::newRow("a few hundred, yes") << "31/12/2030" << true << 342 << false;
        QTest::newRow("a few hundred, no") << "31/12/2030" << false << 342 << false;
        QTest::newRow("till year 9999, yes") << "31/12/9999" << true << kMaxDueOccurrences << true;
        QTest::newRow("till year 9999, no") << "31/12/9999" << false << kMaxDueOccurrences << true;
    }
    void manyDueOccurrencesAreAskedFor()
    {
        QFETCH(QString, end);
        QFETCH(bool, answer);
        QFETCH(int, expected);
        QFETCH(bool, truncated);
        ScriptedUi &ui = *m_ui;
        ui.askYesNoAnswers = {answer};
        Schedule *e = makeSchedule("15/06/2024", end, "Semanal");
        e->Notice = true;
        m_data->Schedules.append(e);
        DueSummary summary;
        generateDue(*m_session, &summary);
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].caption, QStringLiteral("Vencimientos"));
        // The question has to state how many operations would be inserted, so the user knows what
        // is being agreed to. For the truncated rows that is the limit, not the full number.
        QVERIFY2(ui.boxes[0].text.contains(QString::number(expected)), qPrintable(ui.boxes[0].text));
        QCOMPARE(summary.truncated, truncated);
        QCOMPARE(summary.declined, !answer);
        // The answer applies to the batch as a whole: either the full number is inserted or none.
        // Declining isn't a failure, so the failed flag remains false.
        QCOMPARE(summary.inserted, answer ? expected : 0);
        QCOMPARE(m_data->Operations.count(), answer ? expected : 0);
        // Declined, they wait in the list of due occurrences.
        QCOMPARE(summary.listed, answer ? 0 : expected);
        QCOMPARE(m_session->dueOccurrences()->rowCount(), answer ? 0 : expected);
        QVERIFY(!summary.failed);
    }

    void walksAskThroughThePromptsGiven()
    {
        // The question before a large insertion and the bad-date message go to
        // the prompts a walk is given, not to those of the session it walks.
        ScriptedUi given;
        given.askYesNoAnswers = {false};
        Schedule *many = makeSchedule("15/06/2024", "", "Semanal");
        // An end n weeks after the start gives n + 1 occurrences, so this is one more than may be
        // inserted without asking.
        many->EndDate = Dates::format(QDate(2024, 6, 15).addDays(7 * kAskBeforeInsertingMore));
        many->Notice = true;
        m_data->Schedules.append(many);
        m_data->Schedules.append(makeSchedule("01/05/2024", "31/02/2024"));
        DueSummary summary;
        generateDueOperations(m_session->account(), m_session->openAccountFile(), given, *m_session->dueOccurrences(),
                              &summary);
        QVERIFY(summary.failed);
        QVERIFY(summary.declined);
        // The bad schedule after this one stops the walk, yet the occurrences found before it are
        // still asked about and, once declined, listed. The question comes before the error
        // message.
        QCOMPARE(summary.listed, kAskBeforeInsertingMore + 1);
        QCOMPARE(given.boxes.size(), 2);
        QCOMPARE(given.boxes[0].caption, QStringLiteral("Vencimientos"));
        QCOMPARE(given.boxes[1].caption, QStringLiteral("Error"));
        QCOMPARE(given.boxes[1].text, kDueDateError);

        showScheduleOccurrences(editOf(m_session->account()), m_session->openAccountFile(), given, *m_session->dueOccurrences(),
                                *m_data->Schedules.at(1));
        QCOMPARE(given.boxes.size(), 3);
        QCOMPARE(given.lastText(), kDueDateError);
        QVERIFY(m_ui->boxes.isEmpty());
    }

    void fewDueOccurrencesAreNotAskedFor()
    {
        // Three hundred go in without a question.
        ScriptedUi &ui = *m_ui;
        Schedule *e = makeSchedule("15/06/2024", "", "Semanal");
        // One week less than the limit gives exactly kAskBeforeInsertingMore occurrences, the
        // highest number that goes in unasked. Together with the test above, which has one more,
        // this fixes both sides of the limit.
        e->EndDate = Dates::format(QDate(2024, 6, 15).addDays(7 * (kAskBeforeInsertingMore - 1)));
        e->Notice = true;
        m_data->Schedules.append(e);
        DueSummary summary;
        generateDue(*m_session, &summary);
        QCOMPARE(summary.inserted, kAskBeforeInsertingMore);
        QVERIFY(ui.boxes.isEmpty());
    }
};

// Runs the tests on a QCoreApplication, so no display is needed; questions to the user are
// answered by ScriptedUi. The moc file is included below because the Q_OBJECT class is declared in
// this source file and not in a header.
QTEST_GUILESS_MAIN(TestSchedules)
#include "tst_scheduledates.moc"
