// The schedule dialog's rules without widgets: the checks of OK, storing the
// fields, the presets, the budget copy, the linked-account list, the date
// steps and the entry of a listed due occurrence.

#include "Account.h"
#include "ScheduleRules.h"
#include "TestSupport.h"
#include "Utils.h"
#include "AccountFile.h"

#include <QtTest>

Q_DECLARE_METATYPE(TScheduleFields)

namespace {

TScheduleFields validFields()
{
    TScheduleFields f = NewScheduleFields();
    f.DateDeb = QStringLiteral("01/06/2024");
    f.Type = QStringLiteral("Gasto");
    f.Tiers = QStringLiteral("Iberdrola");
    f.Cat = QStringLiteral("Vivienda");
    f.Montant = QStringLiteral("45,50");
    return f;
}

QStringList messages(const QList<TScheduleFault> &faults)
{
    QStringList out;
    for (const TScheduleFault &f : faults)
        out.append(f.Message);
    return out;
}

// An account file of the data folder with one operation.
void writeAccount(const QString &path, const QString &password = QString())
{
    TDataObject d;
    d.User.Crypt = false;
    d.User.Password = password;
    auto op = std::make_unique<TKXOperation>();
    op->Date = QStringLiteral("01/01/2024");
    op->Tiers = QStringLiteral("Apertura");
    op->Credit = QStringLiteral("100,00");
    d.AppendOperation(std::move(op));
    QVERIFY(WriteFileAtomically(path, BuildAccountDocument(d)));
}

} // namespace

class TestScheduleLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Dates::setTodayForTesting(QDate(2024, 6, 15));
        CurrentAccountFile.clear();
        LastAccountPassword.clear();
    }
    void cleanup()
    {
        Dates::setTodayForTesting(QDate());
        CurrentAccountFile.clear();
    }

    void checks_data();
    void checks();
    void amountOnExit_data();
    void amountOnExit();
    void storeAndPresets();
    void fromRegisterRow_data();
    void fromRegisterRow();
    void budgetCopy();
    void linkedAccountChoices();
    void dateSteps();
    void texts();
    void enterDueOccurrence();
    void enterDueOccurrenceUnlinked();
};

void TestScheduleLogic::checks_data()
{
    QTest::addColumn<TScheduleFields>("fields");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("montant");

    TScheduleFields empty = NewScheduleFields();
    QTest::newRow("all empty, in order") << empty
                                         << QStringList{"La fecha no ha sido introducida",
                                                        "El tipo no ha sido introducido",
                                                        "El tercero no ha sido introducido",
                                                        "La categoría no ha sido introducida"}
                                         << "0,00";
    TScheduleFields blanks = validFields();
    blanks.Tiers = "   ";
    blanks.Cat = " ";
    QTest::newRow("blanks are empty") << blanks
                                      << QStringList{"El tercero no ha sido introducido",
                                                     "La categoría no ha sido introducida"}
                                      << "45,50";
    QTest::newRow("valid") << validFields() << QStringList() << "45,50";
    TScheduleFields noEnd = validFields();
    QTest::newRow("no end without insert-all") << noEnd << QStringList() << "45,50";
    noEnd.Prev = true;
    QTest::newRow("insert-all needs an end") << noEnd << QStringList{"La fecha de fin no ha sido indicada"}
                                             << "45,50";
    TScheduleFields same = validFields();
    same.DateFin = same.DateDeb;
    same.Prev = true;
    QTest::newRow("end equal to start") << same << QStringList() << "45,50";
    TScheduleFields before = validFields();
    before.DateFin = "31/05/2024";
    QTest::newRow("end before start")
        << before << QStringList{"La fecha de fin no es superior o igual a la fecha de inicio"} << "45,50";
    TScheduleFields amount = validFields();
    amount.Montant = "";
    QTest::newRow("empty amount") << amount << QStringList() << "0,00";
    amount.Montant = "12,5";
    QTest::newRow("one decimal") << amount << QStringList() << "12,50";
    amount.Montant = "abc";
    QTest::newRow("not an amount") << amount << QStringList{"El importe no es válido"} << "";
    amount.Montant = "-3,00";
    QTest::newRow("negative") << amount << QStringList{"El importe no es válido"} << "";
    TScheduleFields mixed = empty;
    mixed.Type = "Gasto";
    mixed.DateFin = "01/01/2024";
    mixed.Prev = false;
    mixed.Montant = "x";
    QTest::newRow("mixed") << mixed
                           << QStringList{"La fecha no ha sido introducida", "El tercero no ha sido introducido",
                                          "La categoría no ha sido introducida", "El importe no es válido"}
                           << "";
}

void TestScheduleLogic::checks()
{
    QFETCH(TScheduleFields, fields);
    QFETCH(QStringList, expected);
    QFETCH(QString, montant);
    QString stored;
    const QList<TScheduleFault> faults = CheckScheduleFields(fields, &stored);
    QCOMPARE(messages(faults), expected);
    QCOMPARE(stored, montant);
    // Each failure names its field.
    for (const TScheduleFault &f : faults) {
        if (f.Message.startsWith("La fecha de fin"))
            QCOMPARE(f.Field, TScheduleField::DateFin);
        if (f.Message == "El importe no es válido")
            QCOMPARE(f.Field, TScheduleField::Montant);
    }
}

void TestScheduleLogic::amountOnExit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blank stays") << "   " << "   ";
    QTest::newRow("whole") << "7" << "7,00";
    QTest::newRow("one decimal") << "12,5" << "12,50";
    QTest::newRow("rounded") << "1,005" << "1,01";
    QTest::newRow("letters") << "abc" << "0,00";
    QTest::newRow("point") << "12.5" << "0,00";
}

void TestScheduleLogic::amountOnExit()
{
    QFETCH(QString, typed);
    QFETCH(QString, left);
    QCOMPARE(ScheduleAmountOnExit(typed), left);
}

void TestScheduleLogic::storeAndPresets()
{
    TScheduleFields f = validFields();
    f.Tiers = "Luz & gas";
    f.Cat = "Vivienda<1>";
    f.SCat = "Electricidad;";
    f.Note = "Factura | mes";
    f.Periode = "Trimestral";
    f.DateFin = "01/06/2025";
    f.Direction = 1;
    f.Liaison = "Ahorro";
    f.Prev = true;
    TKXEcheance e;
    StoreScheduleFields(f, "45,50", e);
    QCOMPARE(e.DateDeb, QStringLiteral("01/06/2024"));
    QCOMPARE(e.DateFin, QStringLiteral("01/06/2025"));
    QCOMPARE(e.TypeEch, QStringLiteral("Gasto"));
    QCOMPARE(e.TiersEch, QStringLiteral("Luz   gas"));
    QCOMPARE(e.CatEch, QStringLiteral("Vivienda 1 "));
    QCOMPARE(e.SCatEch, QStringLiteral("Electricidad "));
    QCOMPARE(e.NoteEch, QStringLiteral("Factura   mes"));
    QCOMPARE(e.Periode, QStringLiteral("Trimestral"));
    QCOMPARE(e.MontEch, QStringLiteral("45,50"));
    QCOMPARE(int(e.OperationEch), 1);
    QCOMPARE(e.LiaisonEch, QStringLiteral("Ahorro"));
    QVERIFY(e.PrevEch);

    // Back into the dialog: the link only while its account file exists.
    TScheduleFields back = ScheduleFieldsFrom(e, true);
    QCOMPARE(back.Liaison, QStringLiteral("Ahorro"));
    QCOMPARE(back.Direction, 1);
    QCOMPARE(back.Montant, QStringLiteral("45,50"));
    QVERIFY(back.Prev);
    QVERIFY(ScheduleFieldsFrom(e, false).Liaison.isEmpty());

    const TScheduleFields fresh = NewScheduleFields();
    QCOMPARE(fresh.Periode, QStringLiteral("Mensual"));
    QCOMPARE(fresh.Direction, 0);
    QVERIFY(fresh.DateDeb.isEmpty() && fresh.DateFin.isEmpty() && !fresh.Prev);
    QCOMPARE(SchedulePeriodNames().size(), 8);
    QCOMPARE(SchedulePeriodNames().at(kPeriodUnaVez), QStringLiteral("Una vez"));

    TKXTypesList types;
    auto *t = new TKXType;
    t->Name = "Ingreso";
    t->OperationType = 1;
    types.append(t);
    QCOMPARE(DirectionOfType(types, "ingreso"), 1);
    QCOMPARE(DirectionOfType(types, "Otro"), 0);
}

void TestScheduleLogic::fromRegisterRow_data()
{
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("direction");
    QTest::newRow("credit") << "" << "1200,00" << "1200,00" << 1;
    QTest::newRow("debit") << "35,20" << "" << "35,20" << 0;
    QTest::newRow("neither") << "" << "" << "" << 0;
}

void TestScheduleLogic::fromRegisterRow()
{
    QFETCH(QString, debit);
    QFETCH(QString, credit);
    QFETCH(QString, amount);
    QFETCH(int, direction);
    TKXOperation op;
    op.Date = "03/05/2024";
    op.Type = "Ingreso";
    op.Tiers = "Empresa";
    op.Cat = "Ingreso";
    op.SCat = "Vivienda";
    op.Notes = "Nómina";
    op.Debit = debit;
    op.Credit = credit;
    const TScheduleFields f = ScheduleFieldsFromOperation(op);
    QCOMPARE(f.DateDeb, QStringLiteral("03/05/2024"));
    QVERIFY(f.DateFin.isEmpty());
    QCOMPARE(f.Periode, QStringLiteral("Mensual"));
    QCOMPARE(f.Type, QStringLiteral("Ingreso"));
    QCOMPARE(f.Tiers, QStringLiteral("Empresa"));
    QCOMPARE(f.SCat, QStringLiteral("Vivienda"));
    QCOMPARE(f.Note, QStringLiteral("Nómina"));
    QCOMPARE(f.Montant, amount);
    QCOMPARE(f.Direction, direction);
}

void TestScheduleLogic::budgetCopy()
{
    TKXBudgetsList budgets;
    TKXEcheance e;
    e.DateDeb = "01/01/2024";
    e.DateFin = "31/12/2024";
    e.Periode = "Mensual";
    e.CatEch = "Vivienda";
    e.SCatEch = "Agua";
    e.MontEch = "30,00";
    e.OperationEch = 1;

    QCOMPARE(CopyScheduleToBudget(e, budgets), TBudgetCopyResult::Added);
    QCOMPARE(budgets.count(), 1);
    const TKXBudget &b = *budgets.at(0);
    QCOMPARE(int(b.TypeOp), 1);
    QCOMPARE(b.PeriodeBud, QStringLiteral("Mensual"));
    QCOMPARE(b.DateDBud, QStringLiteral("01/01/2024"));
    QCOMPARE(b.DateFBud, QStringLiteral("31/12/2024"));
    QCOMPARE(b.CatBud, QStringLiteral("Vivienda"));
    QCOMPARE(b.SCatBud, QStringLiteral("Agua"));
    QCOMPARE(b.MontBud, QStringLiteral("30,00"));

    // The same line again, though its amount, direction and letter case changed.
    e.MontEch = "99,00";
    e.OperationEch = 0;
    e.CatEch = "VIVIENDA";
    e.SCatEch = "agua";
    QCOMPARE(CopyScheduleToBudget(e, budgets), TBudgetCopyResult::AlreadyThere);
    // Dates and period are compared exactly.
    e.Periode = "mensual";
    QCOMPARE(CopyScheduleToBudget(e, budgets), TBudgetCopyResult::Added);
    QCOMPARE(int(budgets.at(1)->TypeOp), 0);
    e.DateFin.clear();
    QCOMPARE(CopyScheduleToBudget(e, budgets), TBudgetCopyResult::Added);
    e.CatEch = "  ";
    QCOMPARE(CopyScheduleToBudget(e, budgets), TBudgetCopyResult::NoCategory);
    QCOMPARE(budgets.count(), 3);
    QCOMPARE(kBudgetNoCategoryMessage,
             QStringLiteral("Debe asignar una categoría a este vencimiento\rantes de poderlo integrar en el presupuesto"));
}

void TestScheduleLogic::linkedAccountChoices()
{
    QTemporaryDir dir;
    for (const char *name : {"Casa.qzf", "Ahorro.qzf", "ahorro viejo.qzf", "Zeta.qzf"})
        WriteAll(dir.filePath(name), "x");
    CurrentAccountFile = dir.filePath("Casa.qzf");
    const QStringList names = {"Zeta", "Casa", "Ahorro", "Borrada", "ahorro viejo", "../Casa", "Ahorro"};
    QCOMPARE(LinkedAccountChoices(names, dir.path(), "casa"),
             QStringList({"", "Ahorro", "ahorro viejo", "Zeta"}));
    // The open account is never a link, whatever its name's case.
    QVERIFY(ExistingLinkedAccountFile(dir.path(), "Casa").isEmpty());
    QVERIFY(ExistingLinkedAccountFile(dir.path(), "Borrada").isEmpty());
    QVERIFY(ExistingLinkedAccountFile(dir.path(), "../Ahorro").isEmpty());
    QVERIFY(ExistingLinkedAccountFile(dir.path(), "").isEmpty());
    QCOMPARE(ExistingLinkedAccountFile(dir.path(), "Zeta"), QDir(dir.path()).filePath("Zeta.qzf"));
}

void TestScheduleLogic::dateSteps()
{
    QCOMPARE(StepDateText("15/06/2024", 1), QStringLiteral("16/06/2024"));
    QCOMPARE(StepDateText("31/12/2024", 1), QStringLiteral("01/01/2025"));
    QCOMPARE(StepDateText("01/03/2024", -1), QStringLiteral("29/02/2024"));
    QCOMPARE(StepDateText("1/6/2024", 1), QString());
    QCOMPARE(StepDateText("31/02/2024", 1), QString());
    QCOMPARE(StepDateText("", 1), QString());
}

void TestScheduleLogic::texts()
{
    QCOMPARE(DeleteScheduleQuestion("Iberdrola"), QStringLiteral("¿Eliminar <Iberdrola>?"));
    QCOMPARE(kSplitToScheduleMessage,
             QStringLiteral("Una operación desglosada no puede añadirse de forma automática a gestión de vencimientos."));
    TKXEcheance e;
    e.CatEch = "Vivienda";
    e.Periode = "Anual";
    e.NoteEch = "Seguro";
    e.LiaisonEch = "Ahorro";
    TScheduleDetails d = ScheduleDetailsOf(e);
    QCOMPARE(d.Cat, QStringLiteral("Vivienda"));
    QCOMPARE(d.Tipo, QStringLiteral("Gasto"));
    QCOMPARE(d.Per, QStringLiteral("Anual"));
    QCOMPARE(d.Nota, QStringLiteral("Seguro"));
    QCOMPARE(d.Cuenta, QStringLiteral("Ahorro"));
    e.SCatEch = "Seguro";
    e.OperationEch = 1;
    d = ScheduleDetailsOf(e);
    QCOMPARE(d.Cat, QStringLiteral("Vivienda - Seguro"));
    QCOMPARE(d.Tipo, QStringLiteral("Ingreso"));
}

void TestScheduleLogic::enterDueOccurrence()
{
    ScriptedUi ui;
    QTemporaryDir dir;
    const QString a = dir.filePath("Casa.qzf");
    const QString b = dir.filePath("Ahorro.qzf");
    writeAccount(a);
    writeAccount(b);
    CurrentAccountFile = a;
    TDataObject data;
    auto *type = new TKXType;
    type->Name = "Gasto";
    type->ModeValue = QStringLiteral("Después");
    type->JourValue = "2";
    data.Types.append(type);

    TDueOccurrence o;
    o.Date = "01/06/2024";
    o.Type = "Gasto";
    o.Tiers = "Traspaso";
    o.Debit = "20,00";
    o.Cat = "Ahorro";
    o.SCat = "Mensual";
    o.Note = "Hucha";
    o.Liaison = "Ahorro";
    const TDueEntry entry = EnterDueOccurrence(o, data, dir.path());
    QCOMPARE(entry.Link, TDueLink::Linked);
    QVERIFY(entry.Operation);
    QCOMPARE(data.Operations.count(), 1);
    const TKXOperation &op = *entry.Operation;
    QCOMPARE(op.Date.text(), QStringLiteral("01/06/2024"));
    QCOMPARE(op.DateValue.text(), QStringLiteral("03/06/2024")); // the type's rule
    QCOMPARE(op.Debit.text(), QStringLiteral("20,00"));
    QVERIFY(op.Credit.isEmpty());
    QCOMPARE(op.Tiers, QStringLiteral("Traspaso"));
    QCOMPARE(op.Cat, QStringLiteral("Ahorro"));
    QCOMPARE(op.SCat, QStringLiteral("Mensual"));
    QCOMPARE(op.Notes, QStringLiteral("Hucha"));
    QCOMPARE(op.Liaison, QStringLiteral("Ahorro"));
    QVERIFY(op.IdLien.startsWith('{'));
    QVERIFY(op.P.isEmpty() && op.DateP.isEmpty() && op.Attachment.isEmpty() && op.Ventile.isEmpty());

    // The other account holds the counterpart: a credit of the same amount and link.
    const QByteArray other = ReadAll(b);
    QVERIFY(other.contains("<ID_LIEN>" + op.IdLien.toLatin1() + "</ID_LIEN>"));
    QVERIFY(other.contains("<CREDIT>20,00</CREDIT>"));
    QVERIFY(other.contains("<TYPE>Ingreso</TYPE>"));
    QVERIFY(other.contains("<LIAISON>Casa</LIAISON>"));
    QVERIFY(other.contains("<DATEVALUE>03/06/2024</DATEVALUE>"));

    // A credit here is an expense there; a type without a rule keeps the date.
    TDueOccurrence c = o;
    c.Type = "Ingreso";
    c.Debit.clear();
    c.Credit = "7,50";
    const TDueEntry second = EnterDueOccurrence(c, data, dir.path());
    QCOMPARE(second.Link, TDueLink::Linked);
    QCOMPARE(second.Operation->DateValue.text(), QStringLiteral("01/06/2024"));
    QVERIFY(ReadAll(b).contains("<DEBIT>7,50</DEBIT>"));
    QVERIFY(ReadAll(b).contains("<TYPE>Gasto</TYPE>"));
    QVERIFY(ui.boxes.isEmpty());
}

void TestScheduleLogic::enterDueOccurrenceUnlinked()
{
    ScriptedUi ui;
    QTemporaryDir dir;
    const QString a = dir.filePath("Casa.qzf");
    writeAccount(a);
    CurrentAccountFile = a;
    const QByteArray before = ReadAll(a);
    TDataObject data;
    TDueOccurrence o;
    o.Date = "01/06/2024";
    o.Type = "Gasto";
    o.Debit = "5,00";

    // No link, a deleted account, a path, the open account itself.
    const struct { const char *liaison; TDueLink link; } cases[] = {
        {"", TDueLink::None}, {"Borrada", TDueLink::Missing}, {"../Casa", TDueLink::Missing},
        {"Casa", TDueLink::Missing}};
    for (const auto &c : cases) {
        o.Liaison = QString::fromLatin1(c.liaison);
        const TDueEntry entry = EnterDueOccurrence(o, data, dir.path());
        QCOMPARE(entry.Link, c.link);
        QVERIFY(entry.Operation->Liaison.isEmpty());
        QVERIFY(entry.Operation->IdLien.isEmpty());
    }
    QCOMPARE(data.Operations.count(), 4);
    QCOMPARE(ReadAll(a), before);

    // A protected account whose password is not given: refused, unlinked, untouched.
    const QString locked = dir.filePath("Caja.qzf");
    writeAccount(locked, "Clave");
    const QByteArray lockedBefore = ReadAll(locked);
    o.Liaison = "Caja";
    const TDueEntry refused = EnterDueOccurrence(o, data, dir.path());
    QCOMPARE(refused.Link, TDueLink::Refused);
    QVERIFY(refused.Operation->Liaison.isEmpty());
    QCOMPARE(ReadAll(locked), lockedBefore);
    QCOMPARE(ui.attempts.size(), 1);

    // An account file that cannot be read: the counterpart fails, the operation stays unlinked.
    WriteAll(dir.filePath("Rota.qzf"), "<VLK_KX_V5><COMPTEDATA>");
    o.Liaison = "Rota";
    const TDueEntry broken = EnterDueOccurrence(o, data, dir.path());
    QVERIFY(broken.Link == TDueLink::Refused || broken.Link == TDueLink::Failed);
    QVERIFY(broken.Operation->Liaison.isEmpty());
    QVERIFY(DueLinkFailedMessage("Rota").contains("<Rota>"));
}

QTEST_GUILESS_MAIN(TestScheduleLogic)
#include "tst_schedulerules.moc"
