// The operation draft without a window: the refusals with their messages,
// the operation built for an expense, an income, a split and a transfer, new
// and modified, the counterpart written in the linked account's file, the
// opening operation, the attachment and the accounts a transfer may go to.

#include "AccountBuilder.h"
#include "TestSupport.h"

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "session/AccountSession.h"
#include "register/OperationDraft.h"
#include "register/OperationEntry.h"
#include "storage/AtomicFile.h"
#include "model/Utils.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Fields = OperationDraft::Fields;
using Field = OperationDraft::Field;

// One operation of a fixture account: date, payee, debit, credit.
struct StoredOp
{
    QString date;
    QString payee;
    QString debit;
    QString credit;
};

// An empty currency keeps the builder's own setting, with which a written account reports its
// balance in €. QVERIFY leaves the enclosing function with a plain return when it fails, so this
// helper has to return void, and a failed write marks the test as failed while the caller goes on.
void writeAccount(const QString &path, const QList<StoredOp> &ops, const QString &currency = QString())
{
    AccountBuilder b;
    if (!currency.isEmpty())
        b.details().CurrencyString = currency;
    b.details().BalanceAllowed = true;
    // A stored operation leaves one of its two amounts empty: {"01/06/2024", "Empresa", "",
    // "1000,00"} is an income of 1000,00.
    for (const StoredOp &o : ops)
        b.operation(o.date).type(QStringLiteral("Gasto")).payee(o.payee).debit(o.debit).credit(o.credit);
    QVERIFY(b.write(path));
}

// Takes the balance from the account file on disk, not from the session, so it shows what a save
// really wrote there. The text carries the currency sign, as in "545,30 €". The group comes with
// the same call and is dropped.
QString storedBalance(const QString &file)
{
    QString balance, group;
    readAccountSummary(file, balance, group);
    return balance;
}

// The fields of an expense of 45,30 on 20/06/2024 to "Mercado".
Fields expense()
{
    // The fields not set here keep their defaults, which the "new expense" row shows to mean: an
    // expense, no value date of its own, no point mark and no link.
    Fields f;
    f.date = QStringLiteral("20/06/2024");
    // Typed with one decimal on purpose: the stored text must be "45,30", so the cases also check
    // that the amount is rewritten with two decimals.
    f.amount = QStringLiteral("45,3");
    f.type = QStringLiteral("Cajero");
    f.payee = QStringLiteral("Mercado");
    f.category = QStringLiteral("Hogar");
    f.subcategory = QStringLiteral("Comida");
    f.note = QStringLiteral("Semana");
    return f;
}

QStringList boxTexts(const ScriptedUi &ui)
{
    QStringList texts;
    for (const ScriptedUi::Box &b : ui.boxes)
        texts << b.text;
    return texts;
}

// An operation as one line: date|value date|type|payee|debit|credit|category|subcategory|note|mark|point date|split lines.
QString describe(const Operation &op)
{
    // Split lines are written category/subcategory/amount and joined by commas. The amounts have a
    // decimal comma too, so the result is meant for comparing, not for taking apart again.
    QStringList lines;
    for (const SplitLine &l : op.Splits)
        lines << l.Category.text() + QLatin1Char('/') + l.Subcategory.text() + QLatin1Char('/') + l.Amount.text();
    // Empty parts keep their separator, so the position tells the part: a text that ends in
    // "Semana|||" has no mark, no point date and no split lines. The link and the attachment are
    // not in the line; tests that care about them check them apart.
    return QStringList({op.Date.text(), op.DateValue.text(), op.Type, op.Payee, op.Debit.text(), op.Credit.text(),
                        op.Category, op.Subcategory, op.Notes, op.Mark, op.MarkDate, lines.join(QLatin1Char(','))})
        .join(QLatin1Char('|'));
}

// The lines add up to 60,00 + 40,00 = 100,00. The split cases vary the amount of the operation
// around that sum: 100 fits, 90,00 is too small, 0 is no amount at all.
const QList<SplitLine> kLines = {SplitLine{QStringLiteral("Ocio"), QStringLiteral("Cine"), QStringLiteral("60,00")},
                                 SplitLine{QStringLiteral("Hogar"), QString(), QStringLiteral("40,00")}};

// A change made to the expense fields for one case.
using Edit = std::function<void(Fields &)>;

} // namespace

// Data columns travel through QVariant, so types that Qt doesn't know must be declared to its
// meta-type system before addColumn and QFETCH use them. The macro has to stand at global scope,
// hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Field)

class TestOperationDraft : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Paths of the open account and of the one transfers go to. A link names an account by its
    // file name without the extension: "B" stands for B.qzf in the same folder.
    QString m_a, m_b;
    // The prompts of the session; a test's `ui` is this one.
    std::unique_ptr<ScriptedUi> m_ui;
    // Declared after the folder and the prompts it works with, so that it is also destroyed before
    // them.
    std::unique_ptr<AccountSession> m_session;

    // The open account A: "Empresa" +1000,00 and "Luz" -20,00 pointed on 10/06/2024.
    OperationDraft draft() { return OperationDraft(*m_session, m_dir->path(), QString(), 7); }
    // Saves `d` through an edit of the session's account.
    OperationDraft::Outcome saveDraft(OperationDraft &d, const OperationDraft::Fields &f, const QString &pointingDate)
    {
        // The edit lives until the end of this call, so two saves of one draft run in two separate
        // edits.
        AccountEdit edit = m_session->edit(RecordChange::Operations);
        return d.save(edit, f, pointingDate);
    }
    // Gives the first operation with that payee, or null if there is none. The pointer is to the
    // operation inside the account, so a test sees there what a save changes.
    Operation *findOp(const QString &payee)
    {
        for (Operation *o : m_session->account().Operations)
            if (o->Payee == payee)
                return o;
        return nullptr;
    }

private slots:
    // QtTest calls this before each test function and again before each data row, so a row starts
    // from fresh files and a fresh session, whatever the row before it wrote.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_a = m_dir->filePath(QStringLiteral("A.qzf"));
        m_b = m_dir->filePath(QStringLiteral("B.qzf"));
        writeAccount(m_a, {{QStringLiteral("01/06/2024"), QStringLiteral("Empresa"), QString(), QStringLiteral("1000,00")}});
        writeAccount(m_b, {{QStringLiteral("01/01/2024"), QStringLiteral("Nómina"), QString(), QStringLiteral("500,00")}});
        m_ui = std::make_unique<ScriptedUi>();
        m_session = std::make_unique<AccountSession>(*m_ui);
        // This gives the session the path of A; the operation stored in that file is not among
        // those in memory. The account holds just the one appended below, and the counts of 1 and
        // 2 in the tests rest on that.
        m_session->setFileName(m_a);
        // The currency here is compared with that of the linked account when a transfer is saved.
        // It matches the € of B, so the currency question comes up only in the test that rewrites
        // B with another sign.
        m_session->account().User.CurrencyString = QStringLiteral("\u20AC");
        auto luz = std::make_unique<Operation>();
        luz->Date = QStringLiteral("05/06/2024");
        luz->DateValue = QStringLiteral("05/06/2024");
        luz->Type = QStringLiteral("Gasto");
        luz->Payee = QStringLiteral("Luz");
        luz->Debit = QStringLiteral("20,00");
        luz->Category = QStringLiteral("Hogar");
        // Pointed on a date other than the 15/06/2024 that save() passes, so the modified rows can
        // tell a kept point date from a new one.
        luz->Mark = QStringLiteral("P");
        luz->MarkDate = QStringLiteral("10/06/2024");
        // The account takes the operation over and the local pointer is empty afterwards; tests
        // get at it through findOp.
        m_session->account().appendOperation(std::move(luz));
    }
    // Runs after each test function or row. The session goes first because it uses the prompts,
    // the folder last because its destructor deletes the account files.
    void cleanup()
    {
        m_session.reset();
        m_ui.reset();
        m_dir.reset();
    }

    // ---- Refusals and what is stored, new and modified ----------------------------------------------

    void save_data()
    {
        QTest::addColumn<bool>("modifying");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QList<SplitLine>>("lines");
        QTest::addColumn<bool>("saved");
        // The field the editor should go to after a refusal, None when the operation was saved.
        QTest::addColumn<Field>("focus");
        // Whether the editor should empty the amount box. The same bad amount asks for it in a new
        // operation but not in a modified one.
        QTest::addColumn<bool>("clearAmount");
        QTest::addColumn<QStringList>("messages");
        // For a refused change this is the operation as it was before. For a refused new one it is
        // empty and not compared, as there is no operation to describe.
        QTest::addColumn<QString>("stored"); // the operation afterwards, as describe() writes it

        // The operation from init() in the form describe() gives it. A refused change must leave
        // it exactly so.
        const QString luzPointed = QStringLiteral("05/06/2024|05/06/2024|Gasto|Luz|20,00||Hogar|||P|10/06/2024|");
        const QStringList none;

        // No value date was given, so the operation takes its date for both. The pointing date
        // passed to the save is not stored either, because the fields don't ask for a mark.
        QTest::newRow("new expense")
            << false << Edit([](Fields &) {}) << QList<SplitLine>() << true << Field::None << false << none
            << QStringLiteral("20/06/2024|20/06/2024|Cajero|Mercado|45,30||Hogar|Comida|Semana|||");
        // Row 1 of the mark stores "P" with the pointing date handed to the save, 15/06/2024. The
        // characters < > & ; | become one space each, so "Caja <Sur>" turns into "Caja  Sur " with
        // two spaces inside and one at the end, and "a&b;c|d" into "a b c d".
        QTest::newRow("new income, value date, pointed, reserved characters")
            << false << Edit([](Fields &f) {
                   f.income = true;
                   f.valueDate = QStringLiteral("22/06/2024");
                   f.markRow = 1;
                   f.payee = QStringLiteral("Caja <Sur>");
                   f.note = QStringLiteral("a&b;c|d");
               })
            << QList<SplitLine>() << true << Field::None << false << none
            << QStringLiteral("20/06/2024|22/06/2024|Cajero|Caja  Sur ||45,30|Hogar|Comida|a b c d|P|15/06/2024|");
        // The number goes behind the type name, filled with zeros to seven digits: "Cheque " and
        // "124" give "Cheque 0000124". The space in between comes from the type itself.
        QTest::newRow("new cheque, numbered to seven digits")
            << false << Edit([](Fields &f) {
                   f.type = QStringLiteral("Cheque ");
                   f.chequeShown = true;
                   f.cheque = QStringLiteral("124");
               })
            << QList<SplitLine>() << true << Field::None << false << none
            << QStringLiteral("20/06/2024|20/06/2024|Cheque 0000124|Mercado|45,30||Hogar|Comida|Semana|||");
        // A blank amount is accepted and stored as the bare "0", while a typed "0" goes through
        // the number format and becomes "0,00", as the row for a split of no amount shows.
        QTest::newRow("new blank amount stores 0")
            << false << Edit([](Fields &f) { f.amount = QStringLiteral("  "); }) << QList<SplitLine>() << true
            << Field::None << false << none
            << QStringLiteral("20/06/2024|20/06/2024|Cajero|Mercado|0||Hogar|Comida|Semana|||");
        // The lines sum to exactly the amount, 100,00, which still counts as fitting. The second
        // line has no subcategory, so its text is "Hogar//40,00", written here as two adjacent
        // literals that join.
        QTest::newRow("new split that fits")
            << false << Edit([](Fields &f) {
                   f.amount = QStringLiteral("100");
                   f.category = kSplitCategory;
                   f.subcategory.clear();
               })
            << kLines << true << Field::None << false << none
            << QStringLiteral("20/06/2024|20/06/2024|Cajero|Mercado|100,00||[Operación desglosada]||Semana|||"
                              "Ocio/Cine/60,00,Hogar/" "/40,00");
        // The lines reach 100,00 against an amount of 90,00. This is a warning and not a refusal:
        // the operation is saved, but its lines are dropped and the split category is emptied with
        // them.
        QTest::newRow("new split over the amount: stored unsplit")
            << false << Edit([](Fields &f) {
                   f.amount = QStringLiteral("90,00");
                   f.category = kSplitCategory;
                   f.subcategory.clear();
               })
            << kLines << true << Field::None << false
            << QStringList({QStringLiteral("El importe desglosado de esta operación [100,00] es superior al importe "
                                           "total [90,00]\neste registro se registrará sin desglose.")})
            << QStringLiteral("20/06/2024|20/06/2024|Cajero|Mercado|90,00||||Semana|||");
        // An amount of zero has its own message, although lines of 100,00 would also be over it.
        QTest::newRow("new split of no amount: stored unsplit")
            << false << Edit([](Fields &f) {
                   f.amount = QStringLiteral("0");
                   f.category = kSplitCategory;
                   f.subcategory.clear();
               })
            << kLines << true << Field::None << false
            << QStringList({QStringLiteral("Esta operación no tiene importe,\neste registro se registrará sin desglose.")})
            << QStringLiteral("20/06/2024|20/06/2024|Cajero|Mercado|0,00||||Semana|||");
        QTest::newRow("new without a date")
            << false << Edit([](Fields &f) { f.date.clear(); }) << QList<SplitLine>() << false << Field::Date
            << false << QStringList({QStringLiteral("El formato de fecha --/--/---- es necesario")}) << QString();
        // Whether money comes in or goes out is told by the income field and stored as debit or
        // credit, so an amount with a sign is refused.
        QTest::newRow("new negative amount")
            << false << Edit([](Fields &f) { f.amount = QStringLiteral("-5"); }) << QList<SplitLine>() << false
            << Field::Amount << true << QStringList({QStringLiteral("Introducción numérica incorrecta para el importe")})
            << QString();
        QTest::newRow("new amount that is no number")
            << false << Edit([](Fields &f) { f.amount = QStringLiteral("doce"); }) << QList<SplitLine>() << false
            << Field::Amount << true << QStringList({QStringLiteral("Introducción numérica incorrecta para el importe")})
            << QString();

        // Changing the direction moves the amount: the old debit of 20,00 is emptied and 45,30
        // goes to the credit. The mark is cleared, but the date of the former pointing,
        // 10/06/2024, is kept.
        QTest::newRow("modified into an income, unpointed: the point date stays")
            << true << Edit([](Fields &f) {
                   f.income = true;
                   f.payee = QStringLiteral("Luz");
                   f.category = QStringLiteral("Hogar");
                   f.subcategory.clear();
                   f.note.clear();
               })
            << QList<SplitLine>() << true << Field::None << false << none
            << QStringLiteral("20/06/2024|20/06/2024|Cajero|Luz||45,30|Hogar||||10/06/2024|");
        QTest::newRow("modified without a date")
            << true << Edit([](Fields &f) { f.date.clear(); }) << QList<SplitLine>() << false << Field::Date << false
            << QStringList({QStringLiteral("El formato de fecha --/--/---- es necesario")}) << luzPointed;
        // The same text "doce" as in the new operation, with another message and without emptying
        // the amount box.
        QTest::newRow("modified with an amount that is no number")
            << true << Edit([](Fields &f) { f.amount = QStringLiteral("doce"); }) << QList<SplitLine>() << false
            << Field::Amount << false
            << QStringList({QStringLiteral("¡Introducción numérica incorrecta para un importe en Euros!")})
            << luzPointed;
        // An operation that was already pointed keeps its own point date, 10/06/2024, and doesn't
        // take the 15/06/2024 given to the save.
        QTest::newRow("modified split that fits")
            << true << Edit([](Fields &f) {
                   f.amount = QStringLiteral("100,00");
                   f.payee = QStringLiteral("Luz");
                   f.category = kSplitCategory;
                   f.subcategory.clear();
                   f.markRow = 1;
               })
            << kLines << true << Field::None << false << none
            << QStringLiteral("20/06/2024|20/06/2024|Cajero|Luz|100,00||[Operación desglosada]||Semana|P|10/06/2024|"
                              "Ocio/Cine/60,00,Hogar/" "/40,00");
    }

    void save()
    {
        QFETCH(bool, modifying);
        QFETCH(Edit, edit);
        QFETCH(QList<SplitLine>, lines);
        QFETCH(bool, saved);
        QFETCH(Field, focus);
        QFETCH(bool, clearAmount);
        QFETCH(QStringList, messages);
        QFETCH(QString, stored);

        ScriptedUi &ui = *m_ui;
        OperationDraft d = draft();
        Operation *luz = findOp(QStringLiteral("Luz"));
        if (modifying) {
            // The result tells whether the operation has a link that stands, not whether the
            // change could be started. This operation has no link, so false is the normal answer
            // and the draft is modifying all the same.
            QVERIFY(!d.startModifying(luz));
            QVERIFY(d.isModifying());
            QCOMPARE(d.operation(), luz);
        } else {
            d.startNew();
            QVERIFY(!d.isModifying());
        }
        d.setSplitLines(lines);
        // The row's edit is applied to a fresh expense, so a row spells out only what differs from
        // it.
        Fields f = expense();
        edit(f);
        const OperationDraft::Outcome out = saveDraft(d, f, QStringLiteral("15/06/2024"));

        QCOMPARE(out.saved, saved);
        QCOMPARE(out.focus, focus);
        QCOMPARE(out.clearAmount, clearAmount);
        QCOMPARE(boxTexts(ui), messages);
        const int count = m_session->account().Operations.count();
        // The condition covers both parts before the question mark: a change or a refusal leaves
        // the one operation from init(), and a saved new operation makes two.
        QCOMPARE(count, modifying || !saved ? 1 : 2);
        if (!saved) {
            QVERIFY(!out.operation);
            if (modifying)
                QCOMPARE(describe(*luz), stored);
            return;
        }
        // The outcome gives back the value date in effect: the one typed, or the operation's date
        // when that was left empty.
        QCOMPARE(out.valueDate, f.valueDate.isEmpty() ? f.date : f.valueDate);
        // A change must be made in the same object, since others may hold a pointer to it; a new
        // operation goes to the end of the list.
        QCOMPARE(out.operation, modifying ? luz : m_session->account().Operations.last());
        QCOMPARE(describe(*out.operation), stored);
        QVERIFY(out.operation->LinkedAccount.isEmpty() && out.operation->LinkId.isEmpty());
    }

    // ---- The value date the editor shows ----------------------------------------------------------

    void valueDateFollowsTheType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("shown");    // the value date shown before
        QTest::addColumn<QString>("lastDate"); // the date it was last computed from
        QTest::addColumn<QString>("expected");
        // Visa: the 5th, cut-off day 20; Cajero: no rule; Diferido: 3 days after.
        QTest::newRow("rule, before the cut-off") << "Visa" << "18/12/2026" << "18/12/2026" << "18/12/2026" << "05/01/2027";
        // 21/12 is past day 20, so the charge slips one month more, to 05/02/2027.
        QTest::newRow("rule, after the cut-off") << "Visa" << "21/12/2026" << "18/12/2026" << "18/12/2026" << "05/02/2027";
        // A type with a rule wins over a value date that was set by hand, and its name is matched
        // without regard to case.
        QTest::newRow("rule over a date set apart") << "visa" << "18/12/2026" << "25/12/2026" << "18/12/2026" << "05/01/2027";
        // Three days counted from 30/12/2026 pass over the end of the year to 02/01/2027.
        QTest::newRow("days after") << "Diferido" << "30/12/2026" << "" << "" << "02/01/2027";
        // A known type without a rule brings the value date back to the date itself, even when a
        // former type had moved it away.
        QTest::newRow("no rule after a rule") << "Cajero" << "18/12/2026" << "05/01/2027" << "18/12/2026" << "18/12/2026";
        // For a type not in the list, the value date shown decides. Here it equals the date it was
        // last computed from, so it is still following and moves on with the new date.
        QTest::newRow("unknown type, followed the date") << "Bizum" << "19/12/2026" << "18/12/2026" << "18/12/2026" << "19/12/2026";
        QTest::newRow("unknown type, empty") << "Bizum" << "19/12/2026" << "" << "18/12/2026" << "19/12/2026";
        // The date shown, 25/12, differs from the last one, 18/12, so it was set apart and is left
        // as it is.
        QTest::newRow("unknown type, set apart") << "Bizum" << "19/12/2026" << "25/12/2026" << "18/12/2026" << "25/12/2026";
        // Without a date there is nothing to compute from, so what is shown stays, even for a type
        // with a rule.
        QTest::newRow("no date") << "Visa" << "" << "25/12/2026" << "18/12/2026" << "25/12/2026";
    }

    void valueDateFollowsTheType()
    {
        QFETCH(QString, type);
        QFETCH(QString, date);
        QFETCH(QString, shown);
        QFETCH(QString, lastDate);
        QFETCH(QString, expected);
        PaymentTypeList types;
        // Fills one payment type: kind 0 is an expense and 1 an income, followed by the rule, its
        // day and its cut-off day. The texts go through fromUtf8 because names such as "Después"
        // are not plain ASCII.
        const auto add = [&types](const char *name, quint8 kind, const char *rule, const char *day, const char *cutOff) {
            auto *t = types.append(new PaymentType);
            t->Name = QString::fromUtf8(name);
            t->OperationType = kind;
            t->ModeValue = QString::fromUtf8(rule);
            t->DayValue = QString::fromUtf8(day);
            t->CutOffValue = QString::fromUtf8(cutOff);
        };
        add("Cajero", 0, "Ninguno", "", "");
        add("Visa", 0, "El", "5", "20");
        add("Diferido", 0, "Después", "3", "");
        add("Ingreso", 1, "Ninguno", "", "");
        QCOMPARE(OperationEntry::followingValueDate(type, date, shown, lastDate, types), expected);
        // The direction of a type, by its name (case aside).
        QCOMPARE(OperationEntry::typeIsIncome(types, QStringLiteral("visa")), std::optional<bool>(false));
        QCOMPARE(OperationEntry::typeIsIncome(types, QStringLiteral("INGRESO")), std::optional<bool>(true));
        // A name not in the list gives an empty optional, so that a caller can tell "unknown" from
        // "expense", which is false.
        QCOMPARE(OperationEntry::typeIsIncome(types, QStringLiteral("Bizum")), std::optional<bool>());
    }

    // ---- The counterpart of a transfer ---------------------------------------------------------------

    // New: written in B as the other side, linked both ways; then changed
    // with it, then unlinked there when the link is taken away here.
    void transferAddedChangedUnlinked()
    {
        ScriptedUi &ui = *m_ui;
        OperationDraft d = draft();
        d.startNew();
        Fields f = expense();
        // With the type locked the operation is stored as "Traspasos", whatever type the fields
        // carry; expense() leaves "Cajero" there.
        f.typeLocked = true;
        f.payee = QStringLiteral("B");
        f.subcategory.clear();
        f.category = kSplitCategory; // a transfer is never split: told, and the category emptied there too
        f.linkedAccount = QStringLiteral("B");
        d.setSplitLines(kLines);
        const auto out = saveDraft(d, f, QStringLiteral("15/06/2024"));
        QVERIFY(out.saved);
        QCOMPARE(boxTexts(ui), QStringList({QStringLiteral("No es posible desglosar una operación relacionada con "
                                                           "otra cuenta,\neste registro se registrará sin desglose.")}));
        Operation *a = out.operation;
        QCOMPARE(describe(*a), QStringLiteral("20/06/2024|20/06/2024|Traspasos|B|45,30||||Semana|||"));
        QCOMPARE(a->LinkedAccount, QStringLiteral("B"));
        // The identifier is made during the save, so the test can check only how it begins and
        // that both sides have the same one.
        QVERIFY(a->LinkId.startsWith(QLatin1Char('{')));
        // B already held its own operation, so the counterpart is the second one, at index 1.
        // Later steps read the file again into bOps and look at bOps[1] anew.
        auto bOps = readOperations(m_b);
        QCOMPARE(int(bOps.size()), 2);
        const Operation &b = *bOps[1];
        // The other side mirrors this one: the payee is the name of this account, A, and the debit
        // of 45,30 is a credit there. Dates and note are copied.
        QCOMPARE(describe(b), QStringLiteral("20/06/2024|20/06/2024|Traspasos|A||45,30|||Semana|||"));
        QCOMPARE(b.LinkedAccount, QStringLiteral("A"));
        QCOMPARE(b.LinkId, a->LinkId);
        // 500,00 + 45,30, the amount having come in there.
        QCOMPARE(storedBalance(m_b), QStringLiteral("545,30 €"));
        // Copied, because the saves below change the operation that holds it.
        const QString id = a->LinkId;

        // Modified: the counterpart follows the amount and the dates, the link stays.
        ui.boxes.clear();
        // True this time: the named account has a file and the operation carries an identifier, so
        // the link stands.
        QVERIFY(d.startModifying(a));
        QCOMPARE(d.originalLinkedAccount(), QStringLiteral("B"));
        QCOMPARE(d.originalLinkId(), id);
        // The fields still hold the split category from the first save; it is emptied so that no
        // split is asked for and no message is expected.
        f.category.clear();
        f.amount = QStringLiteral("50");
        f.date = QStringLiteral("21/06/2024");
        QVERIFY(saveDraft(d, f, QString()).saved);
        QVERIFY(ui.boxes.isEmpty());
        QCOMPARE(a->Debit.text(), QStringLiteral("50,00"));
        QCOMPARE(a->LinkId, id);
        bOps = readOperations(m_b);
        QCOMPARE(describe(*bOps[1]), QStringLiteral("21/06/2024|21/06/2024|Traspasos|A||50,00|||Semana|||"));
        // 500,00 + 50,00: the counterpart was changed in place. A second one beside it would have
        // given 595,30.
        QCOMPARE(storedBalance(m_b), QStringLiteral("550,00 €"));

        // The link taken away: unlinked here, the counterpart kept there without its link.
        QVERIFY(d.startModifying(a));
        f.linkedAccount.clear();
        QVERIFY(saveDraft(d, f, QString()).saved);
        QVERIFY(a->LinkedAccount.isEmpty() && a->LinkId.isEmpty());
        bOps = readOperations(m_b);
        QCOMPARE(int(bOps.size()), 2);
        QVERIFY(bOps[1]->LinkId.isEmpty() && bOps[1]->LinkedAccount.isEmpty());
        QCOMPARE(bOps[1]->Credit.text(), QStringLiteral("50,00"));
        // The counterpart stays as an ordinary operation, so the balance of B doesn't move when
        // the link goes.
        QCOMPARE(storedBalance(m_b), QStringLiteral("550,00 €"));
    }

    // An income here is an expense there.
    void incomeTransferIsAnExpenseThere()
    {
        ScriptedUi &ui = *m_ui;
        OperationDraft d = draft();
        d.startNew();
        Fields f = expense();
        f.income = true;
        f.typeLocked = true;
        f.linkedAccount = QStringLiteral("B");
        QVERIFY(saveDraft(d, f, QString()).saved);
        const auto bOps = readOperations(m_b);
        QCOMPARE(bOps[1]->Debit.text(), QStringLiteral("45,30"));
        QVERIFY(bOps[1]->Credit.isEmpty());
        // 500,00 - 45,30.
        QCOMPARE(storedBalance(m_b), QStringLiteral("454,70 €"));
    }

    // Another currency there: asked first; No changes nothing on either side.
    void transferAcrossCurrenciesAsks()
    {
        writeAccount(m_b, {{QStringLiteral("01/01/2024"), QStringLiteral("Nómina"), QString(), QStringLiteral("500,00")}},
                     QStringLiteral("$"));
        // The whole file is compared byte for byte later, so that a rewrite with the same balance
        // would be noticed too.
        const QByteArray before = ReadAll(m_b);
        ScriptedUi &ui = *m_ui;
        OperationDraft d = draft();
        d.startNew();
        Fields f = expense();
        f.linkedAccount = QStringLiteral("B");
        ui.answers = {mrNo};
        const auto out = saveDraft(d, f, QString());
        QVERIFY(!out.saved);
        // The user said No, but no field is wrong, so the editor isn't sent to one.
        QCOMPARE(out.focus, Field::None);
        QCOMPARE(boxTexts(ui), QStringList({QStringLiteral("Las dos cuentas tienen monedas distintas: el importe se "
                                                           "copia sin convertir (\u20AC en esta cuenta, $ en la "
                                                           "otra).\n\n¿Guardar el traspaso de todos modos?")}));
        QCOMPARE(m_session->account().Operations.count(), 1);
        QCOMPARE(ReadAll(m_b), before);
        // A refused save leaves the draft usable: the same draft and fields are saved again, now
        // with Yes. The amount is copied without conversion, 500,00 + 45,30 in the other currency.
        ui.answers = {mrYes};
        QVERIFY(saveDraft(d, f, QString()).saved);
        QCOMPARE(storedBalance(m_b), QStringLiteral("545,30 $"));
    }

    // A linked file that can't be read: told, and the operation stored without link.
    void unreadableLinkedAccount()
    {
        // The file exists but its XML breaks off, so the link gets past the check for a file and
        // fails when the account is read. A missing file, by contrast, brings no message.
        writeAll(m_b, "<VLK_KX_V5><COMPTEDATA>");
        ScriptedUi &ui = *m_ui;
        OperationDraft d = draft();
        d.startNew();
        Fields f = expense();
        f.linkedAccount = QStringLiteral("B");
        const auto out = saveDraft(d, f, QString());
        QVERIFY(out.saved);
        QCOMPARE(boxTexts(ui), QStringList({QStringLiteral("No se ha podido añadir el registro en la cuenta vinculada")}));
        // Name and identifier are dropped together; a name left behind would point to a
        // counterpart that was not written.
        QVERIFY(out.operation->LinkedAccount.isEmpty() && out.operation->LinkId.isEmpty());
        QCOMPARE(ReadAll(m_b), QByteArray("<VLK_KX_V5><COMPTEDATA>"));
    }

    // The other account's file can't be changed when the operation is saved:
    // read-only (its permission bits, which the program reads, so that this
    // holds for root too), gone, or one whose write fails (a file-size limit
    // makes the write fail as on a full disk or a locked file, for root
    // too). A new operation gets no link without its counterpart; a changed
    // or unlinked one whose counterpart was left as it was keeps its link,
    // so the pair stays whole, and the next change once the file can be
    // written finds the other side.
    void transferWhenTheOtherFileCannotBeChanged_data()
    {
        QTest::addColumn<QString>("action");  // add, change, unlink
        QTest::addColumn<QString>("failure"); // read-only, missing, locked
        // False where no counterpart can be followed any more: one that was not written, or one
        // whose file is gone. True where it is still in the file and only the writing failed.
        QTest::addColumn<bool>("linkKept");
        QTest::addColumn<QString>("message"); // the start of the one message shown; empty: none

        const QString readOnly = readOnlyFileMessage(QStringLiteral("B.qzf"));
        QTest::newRow("add, read-only") << "add" << "read-only" << false << readOnly;
        QTest::newRow("add, missing") << "add" << "missing" << false << QString();
        // This row also gives the reason that follows the message; the other two locked rows check
        // just its beginning.
        QTest::newRow("add, locked") << "add" << "locked" << false
                                     << QStringLiteral("No se ha podido añadir el registro en la cuenta vinculada\n\n"
                                                       "El archivo supera el tamaño máximo permitido");
        QTest::newRow("change, read-only") << "change" << "read-only" << true << readOnly;
        QTest::newRow("change, missing") << "change" << "missing" << false << QString();
        QTest::newRow("change, locked") << "change" << "locked" << true
                                        << QStringLiteral("No se ha podido modificar el registro en la cuenta vinculada");
        QTest::newRow("unlink, read-only") << "unlink" << "read-only" << true << readOnly;
        QTest::newRow("unlink, missing") << "unlink" << "missing" << false << QString();
        QTest::newRow("unlink, locked") << "unlink" << "locked" << true
                                        << QStringLiteral("No se ha podido eliminar el registro en la cuenta vinculada");
    }

    void transferWhenTheOtherFileCannotBeChanged()
    {
        QFETCH(QString, action);
        QFETCH(QString, failure);
        QFETCH(bool, linkKept);
        QFETCH(QString, message);
        ScriptedUi &ui = *m_ui;
        OperationDraft d = draft();
        Fields f = expense();
        f.typeLocked = true;
        f.payee = QStringLiteral("B");
        f.linkedAccount = QStringLiteral("B");
        Operation *a = nullptr;
        QString id;
        if (action == QLatin1String("add")) {
            d.startNew();
        } else {
            // A transfer of 45,30 written on both sides, then opened for a change.
            d.startNew();
            const auto added = saveDraft(d, f, QString());
            QVERIFY(added.saved);
            a = added.operation;
            id = a->LinkId;
            QVERIFY(!id.isEmpty());
            QVERIFY(d.startModifying(a));
            // The unlink rows change the amount as well, so both show that the operation here
            // takes 11,00 although the other side could not follow.
            f.amount = QStringLiteral("11");
            if (action == QLatin1String("unlink"))
                f.linkedAccount.clear();
        }
        ui.boxes.clear();
        const QByteArray before = ReadAll(m_b);

        OperationDraft::Outcome out;
        if (failure == QLatin1String("read-only")) {
            QVERIFY(QFile::setPermissions(m_b, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
            out = saveDraft(d, f, QString());
            // The write permission comes back at once, since the last part of the test has to
            // write to B.
            QVERIFY(QFile::setPermissions(m_b, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        } else if (failure == QLatin1String("missing")) {
            // The file is moved aside and back rather than deleted, so the comparison of its
            // content below holds for this case too.
            QVERIFY(QFile::rename(m_b, m_b + QStringLiteral(".aparte")));
            out = saveDraft(d, f, QString());
            QVERIFY(QFile::rename(m_b + QStringLiteral(".aparte"), m_b));
        } else {
            // B must be bigger than the limit, or the write would succeed and the row would test
            // nothing. The limit applies while the object lives, and the end of this block lifts
            // it for the later save.
            QVERIFY(before.size() > 256);
            FileSizeLimit limit(256);
            out = saveDraft(d, f, QString());
        }

        // Trouble with the other file doesn't refuse the operation here: it is saved in all nine
        // rows, with or without its link.
        QVERIFY(out.saved);
        a = out.operation;
        QCOMPARE(a->Debit.text(), action == QLatin1String("add") ? QStringLiteral("45,30") : QStringLiteral("11,00"));
        QCOMPARE(a->Type, QStringLiteral("Traspasos"));
        const QStringList boxes = boxTexts(ui);
        if (message.isEmpty()) {
            QCOMPARE(boxes, QStringList());
        } else {
            QCOMPARE(boxes.size(), 1);
            QVERIFY2(boxes[0].startsWith(message), qPrintable(boxes[0]));
        }
        // The other file is as it was, its counterpart (if any) still linked.
        QCOMPARE(ReadAll(m_b), before);
        const auto bOps = readOperations(m_b);
        // Without a counterpart B holds its one fixture operation; otherwise the pair written
        // before the failure makes two.
        QCOMPARE(int(bOps.size()), action == QLatin1String("add") ? 1 : 2);
        if (!linkKept) {
            QVERIFY(a->LinkedAccount.isEmpty());
            QVERIFY(a->LinkId.isEmpty());
            return;
        }
        // For now the two sides disagree, 11,00 here and 45,30 there, but the shared identifier is
        // intact and lets the next change find the counterpart.
        QCOMPARE(a->LinkedAccount, QStringLiteral("B"));
        QCOMPARE(a->LinkId, id);
        QCOMPARE(bOps[1]->LinkId, id);
        QCOMPARE(bOps[1]->Credit.text(), QStringLiteral("45,30"));

        // Once the file can be written, the next change reaches the other side.
        ui.boxes.clear();
        QVERIFY(d.startModifying(a));
        // The unlink rows had emptied this field; naming B again keeps the link they failed to
        // remove.
        f.linkedAccount = QStringLiteral("B");
        f.amount = QStringLiteral("12");
        QVERIFY(saveDraft(d, f, QString()).saved);
        QCOMPARE(boxTexts(ui), QStringList());
        QCOMPARE(a->LinkId, id);
        const auto after = readOperations(m_b);
        QCOMPARE(after[1]->LinkId, id);
        QCOMPARE(after[1]->Credit.text(), QStringLiteral("12,00"));
        // 500,00 + 12,00: the old 45,30 was replaced and the amount of 11,00 never reached this
        // file.
        QCOMPARE(storedBalance(m_b), QStringLiteral("512,00 €"));
    }

    // A link whose account has no file, or whose name leads outside the folder, does not stand.
    void linkThatDoesNotStand()
    {
        ScriptedUi &ui = *m_ui;
        OperationDraft d = draft();
        Operation *luz = findOp(QStringLiteral("Luz"));
        // There is no C.qzf in this test's folder, so the link is dropped without a word.
        luz->LinkedAccount = QStringLiteral("C");
        luz->LinkId = QStringLiteral("{ID}");
        QVERIFY(!d.startModifying(luz));
        QVERIFY(ui.boxes.isEmpty());
        // A name that would lead to another folder is refused with a message, unlike a name that
        // merely has no file.
        luz->LinkedAccount = QStringLiteral("../B");
        QVERIFY(!d.startModifying(luz));
        QCOMPARE(boxTexts(ui), QStringList({QStringLiteral("El nombre <../B> no es un nombre de archivo válido.")}));
        // The account exists now, but without an identifier no counterpart could be found in it,
        // so this is no link either.
        luz->LinkedAccount = QStringLiteral("B");
        luz->LinkId.clear();
        QVERIFY(!d.startModifying(luz));
        QVERIFY(d.originalLinkedAccount().isEmpty() && d.originalLinkId().isEmpty());
        // Saved so: the link is dropped and nothing is written anywhere.
        const QByteArray before = ReadAll(m_b);
        Fields f = expense();
        // Naming an account in the fields doesn't make a transfer out of an operation whose link
        // did not stand when the change was started.
        f.linkedAccount = QStringLiteral("B");
        QVERIFY(saveDraft(d, f, QString()).saved);
        QVERIFY(luz->LinkedAccount.isEmpty());
        QCOMPARE(ReadAll(m_b), before);
    }

    // ---- The opening operation -----------------------------------------------------------------------

    void openingOperationAsks()
    {
        ScriptedUi &ui = *m_ui;
        AccountDetails &user = m_session->account().User;
        user.OpeningBalance = QStringLiteral("1000,00");
        user.CreationDate = QStringLiteral("01/06/2024");
        Operation *opening = findOp(QStringLiteral("Luz"));
        // The payee marks an operation as the opening one when it is modified. Its own date and
        // amount, 05/06/2024 and 20,00, don't match the account's opening data set above, which
        // matters below.
        opening->Payee = kCreationPayee;
        OperationDraft d = draft();
        QVERIFY(!d.startModifying(opening));
        Fields f = expense();
        f.payee = kCreationPayee;
        f.date = QStringLiteral("01/06/2024");
        f.amount = QStringLiteral("1000");
        // What is compared is the account's opening balance and creation date, not the operation's
        // former values: 1000 as an income equals "1000,00", so nothing is asked although the
        // operation itself changes a lot.
        f.income = true;
        // Unchanged balance and date: nothing asked.
        QVERIFY(saveDraft(d, f, QString()).saved);
        QVERIFY(ui.boxes.isEmpty());
        // Changed: asked; No keeps both.
        f.amount = QStringLiteral("1200");
        f.income = false;
        ui.answers = {mrNo};
        // The draft still works on the same operation after a save, so it isn't started again
        // between these steps.
        QVERIFY(!saveDraft(d, f, QString()).saved);
        QCOMPARE(boxTexts(ui), QStringList({QStringLiteral("Atención: Modificar la operación <Creación de la cuenta> va "
                                                           "a modificar el saldo inicial\n\n¿Desea continuar?")}));
        // No must leave both places alone, the account's opening balance and the operation from
        // which it would be changed.
        QCOMPARE(user.OpeningBalance, QStringLiteral("1000,00"));
        QCOMPARE(opening->Credit.text(), QStringLiteral("1000,00"));
        // Yes: an expense is a negative opening balance.
        ui.answers = {mrYes};
        f.date = QStringLiteral("02/06/2024");
        QVERIFY(saveDraft(d, f, QString()).saved);
        // The opening balance has one signed field, so the expense of 1200 becomes "-1200,00"
        // there, while the operation keeps it unsigned as a debit. The creation date follows the
        // operation's date.
        QCOMPARE(user.OpeningBalance, QStringLiteral("-1200,00"));
        QCOMPARE(user.CreationDate.text(), QStringLiteral("02/06/2024"));
        QCOMPARE(opening->Debit.text(), QStringLiteral("1200,00"));
        QVERIFY(opening->Credit.isEmpty());
    }

    // A new operation to that payee is no opening operation.
    void newOperationNeverChangesTheOpeningBalance()
    {
        ScriptedUi &ui = *m_ui;
        m_session->account().User.OpeningBalance = QStringLiteral("1000,00");
        OperationDraft d = draft();
        d.startNew();
        Fields f = expense();
        // The payee alone is not enough: the opening balance is touched when an existing opening
        // operation is modified, not when a new one is added.
        f.payee = kCreationPayee;
        QVERIFY(saveDraft(d, f, QString()).saved);
        QVERIFY(ui.boxes.isEmpty());
        QCOMPARE(m_session->account().User.OpeningBalance, QStringLiteral("1000,00"));
    }

    // ---- The attachment ------------------------------------------------------------------------------

    void attachmentCopiedOnSave()
    {
        ScriptedUi &ui = *m_ui;
        // A folder apart from the account's, so that a file found in the attachments folder must
        // be a copy.
        QTemporaryDir docs;
        const QString doc = docs.filePath(QStringLiteral("factura.pdf"));
        writeAll(doc, "%PDF");
        OperationDraft d = draft();
        QCOMPARE(d.attachmentsFolder(), QDir(m_dir->path()).filePath(QStringLiteral("Adjuntos")));
        d.startNew();
        // The moment given becomes the prefix of the stored name: 15/06/2024 10:30:00 and 5
        // milliseconds is written 20240615103000005. Passing it in makes the name predictable.
        d.attachment().Choose(doc, QDateTime(QDate(2024, 6, 15), QTime(10, 30, 0, 5)));
        const auto out = saveDraft(d, expense(), QString());
        QVERIFY(out.saved);
        QCOMPARE(out.operation->Attachment, QStringLiteral("20240615103000005-factura.pdf"));
        QCOMPARE(ReadAll(QDir(d.attachmentsFolder()).filePath(out.operation->Attachment)), QByteArray("%PDF"));
        // Modified with the attachment removed: its file goes.
        QVERIFY(!d.startModifying(out.operation));
        QCOMPARE(d.attachment().Stored, QStringLiteral("20240615103000005-factura.pdf"));
        d.attachment().Remove();
        QVERIFY(saveDraft(d, expense(), QString()).saved);
        QVERIFY(out.operation->Attachment.isEmpty());
        // The save takes away both the name in the operation and the copy in the folder.
        QVERIFY(!QFileInfo::exists(QDir(d.attachmentsFolder()).filePath(QStringLiteral("20240615103000005-factura.pdf"))));
        QVERIFY(ui.boxes.isEmpty());
    }

    // ---- Where a transfer may go -----------------------------------------------------------------------

    void linkableAccounts()
    {
        // An account without operations is enough, since a transfer needs just an existing file to
        // go to.
        writeAccount(m_dir->filePath(QStringLiteral("C.qzf")), {});
        // Left out are the open account A, "a" which differs from it only in case, the path out of
        // the folder, "Nadie" which has no file, the second B and the empty name. B and C remain,
        // in that order and once each.
        const QStringList names = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("a"),
                                   QStringLiteral("../B"), QStringLiteral("Nadie"), QStringLiteral("C"),
                                   QStringLiteral("B"), QString()};
        QCOMPARE(OperationDraft::linkableAccounts(names, m_a, m_dir->path()),
                 QStringList({QStringLiteral("B"), QStringLiteral("C")}));
        ScriptedUi &ui = *m_ui;
        const OperationDraft d = draft();
        QVERIFY(d.canLink(QStringLiteral("B")));
        QVERIFY(!d.canLink(QStringLiteral("Nadie")));
        // The same name makes startModifying show a message; here the question is only whether a
        // link could be made, so the answer is a silent no.
        QVERIFY(!d.canLink(QStringLiteral("../B")));
        QVERIFY(ui.boxes.isEmpty());
    }

    // Without folders of its own the draft works beside the account file.
    void foldersBesideTheAccount()
    {
        // With both folders empty, the data folder is that of the open account's file and the
        // attachments go to "Adjuntos" inside it.
        OperationDraft d(*m_session, QString(), QString(), 7);
        QCOMPARE(d.dataFolder(), QFileInfo(m_a).absolutePath());
        QCOMPARE(d.attachmentsFolder(), QFileInfo(m_a).absolutePath() + QStringLiteral("/Adjuntos"));
        // Given folders are taken as they are, the attachments folder without "Adjuntos" added.
        // Only the paths are compared, so the folders need not exist.
        OperationDraft e(*m_session, QStringLiteral("/datos"), QStringLiteral("/adjuntos"), 7);
        QCOMPARE(e.dataFolder(), QStringLiteral("/datos"));
        QCOMPARE(e.attachmentsFolder(), QStringLiteral("/adjuntos"));
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc output is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestOperationDraft)
#include "tst_operationdraft.moc"
