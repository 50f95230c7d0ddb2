// The rules behind the payees, categories and types pages, without windows:
// the dialogs' checks, the records built from their fields, the duplicate
// tests, the payee search, the category tree's edits and moves, and the
// value-date rule fields of a type.

#include "CategoryTree.h"
#include "Account.h"
#include "CategoryRules.h"
#include "PayeeRules.h"
#include "PaymentTypeRules.h"
#include "TestSupport.h"

#include <QItemSelectionModel>
#include <QtTest>

namespace {

TTiersFields payeeFields(const QString &name)
{
    TTiersFields f;
    f.Name = name;
    return f;
}

std::vector<TKXTiers *> rowsOf(const TKXTiersList &list)
{
    std::vector<TKXTiers *> rows;
    for (TKXTiers *t : list)
        rows.push_back(t);
    return rows;
}

TKXTiers *appendPayee(TKXTiersList &list, const QString &name)
{
    auto *t = new TKXTiers;
    t->Name = name;
    return list.append(t);
}

// The tree as text: "Cat[Sub,Sub] Cat[]".
QString treeText(const TCategoryTree &tree)
{
    QStringList parts;
    for (const TCategory &c : tree.items())
        parts << c.Name + QLatin1Char('[') + c.SubCategories.join(QLatin1Char(',')) + QLatin1Char(']');
    return parts.join(QLatin1Char(' '));
}

void fillTree(TCategoryTree &tree, const QList<QPair<QString, QStringList>> &categories)
{
    std::vector<TCategory> items;
    for (const auto &c : categories)
        items.push_back(TCategory{c.first, c.second, 0});
    tree.assign(std::move(items));
}

} // namespace

class TestListRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Dates::setTodayForTesting(QDate(2024, 6, 15)); }
    void cleanupTestCase() { Dates::setTodayForTesting(QDate()); }

    // Payees
    void payeeAmountOnExit_data();
    void payeeAmountOnExit();
    void payeeCheck_data();
    void payeeCheck();
    void payeeAddRefusesDuplicates_data();
    void payeeAddRefusesDuplicates();
    void payeeRecordFromFields();
    void payeeChangeKeepsOrEmptiesTheMemo();
    void payeeSearch();
    void payeeSearchExactAndLastRow();
    void bankKeyHint_data();
    void bankKeyHint();

    // Categories
    void categoryNamePreparation_data();
    void categoryNamePreparation();
    void categoryAdditions();
    void categoryRenameAndDelete();
    void categoryDragRules();
    void categoryDropZones_data();
    void categoryDropZones();
    void categoryMoves();
    void typedCategoryJoinsTheTree();
    void sortKeepsViewsInStep();

    // Types
    void typeDayField_data();
    void typeDayField();
    void typeNameKeys();
    void typeDayStates();
    void typeCheck_data();
    void typeCheck();
    void typeDuplicates();
    void typeValueDateExample();
};

// ---- Payees -----------------------------------------------------------------------------

void TestListRules::payeeAmountOnExit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::newRow("point") << "12.5" << "12,50";
    QTest::newRow("comma") << "12,5" << "12,50";
    QTest::newRow("whole") << "3" << "3,00";
    QTest::newRow("zero stays as typed") << "0" << "0";
    QTest::newRow("zero with decimals") << "0,0" << "0,0";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blanks stay") << "   " << "   ";
    QTest::newRow("not a number") << "abc" << "";
    QTest::newRow("two separators") << "1,2,3" << "";
    QTest::newRow("rounded") << "1,005" << "1,01";
}

void TestListRules::payeeAmountOnExit()
{
    QFETCH(QString, typed);
    QFETCH(QString, left);
    QCOMPARE(TiersAmountTextOnExit(typed), left);
}

void TestListRules::payeeCheck_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("memorize");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("nameMissing");
    QTest::addColumn<bool>("amountInvalid");
    QTest::addColumn<QString>("montant");
    QTest::newRow("good") << "Luz" << true << "12,5" << false << false << "12,50";
    QTest::newRow("blanks") << "   " << false << "" << true << false << "";
    QTest::newRow("only reserved characters") << "&;|" << false << "" << true << false << "";
    QTest::newRow("bad amount remembered") << "Luz" << true << "abc" << false << true << "";
    QTest::newRow("bad amount not remembered") << "Luz" << false << "abc" << false << false << "";
    QTest::newRow("no amount") << "Luz" << true << "" << false << false << "";
    QTest::newRow("both at once") << "" << true << "x" << true << true << "";
    QTest::newRow("zero") << "Luz" << true << "0" << false << false << "0,00";
}

void TestListRules::payeeCheck()
{
    QFETCH(QString, name);
    QFETCH(bool, memorize);
    QFETCH(QString, amount);
    TTiersFields f = payeeFields(name);
    f.Memorize = memorize;
    f.Amount = amount;
    const TTiersCheck c = CheckTiersFields(f);
    QTEST(c.NameMissing, "nameMissing");
    QTEST(c.AmountInvalid, "amountInvalid");
    QTEST(c.MontantText, "montant");
}

void TestListRules::payeeAddRefusesDuplicates_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("added");
    QTest::newRow("other case") << "luz" << false;
    QTest::newRow("upper case") << "LUZ" << false;
    QTest::newRow("trailing blanks") << "Luz  " << false;
    QTest::newRow("reserved character becomes the same name") << "Luz&" << false;
    QTest::newRow("another name") << "Luzia" << true;
    QTest::newRow("accent differs") << "Lúz" << true;
}

void TestListRules::payeeAddRefusesDuplicates()
{
    QFETCH(QString, typed);
    QFETCH(bool, added);
    TKXTiersList list;
    appendPayee(list, QStringLiteral("Luz"));
    TKXTiers *t = nullptr;
    const TTiersAddResult r = AddTiers(list, payeeFields(typed), QString(), &t);
    QCOMPARE(r == TTiersAddResult::Added, added);
    QCOMPARE(list.count(), added ? 2 : 1);
    QCOMPARE(t != nullptr, added);
    QCOMPARE(AddTiers(list, payeeFields(QStringLiteral("  ")), QString()), TTiersAddResult::NameMissing);
}

void TestListRules::payeeRecordFromFields()
{
    TTiersFields f;
    f.Name = QStringLiteral("Agua <Canal>");
    f.Tel = QStringLiteral("91;555");
    f.Dir = QStringLiteral("Calle A & B");
    f.Pob = QStringLiteral("Madrid");
    f.Comment = QStringLiteral("x|y");
    f.Banco = QStringLiteral("Banco");
    f.CodBanco = QStringLiteral("ab12");   // any characters go in
    f.Oficina = QStringLiteral("0418");
    f.DC = QStringLiteral("45");
    f.Cuenta = QStringLiteral("0200051332");
    f.Memorize = true;
    f.Cat = kSplitCategory;
    f.SCat = QStringLiteral("Sub;x");
    f.Note = QStringLiteral("Nota>");
    f.Amount = QStringLiteral("12.5");
    const TTiersCheck c = CheckTiersFields(f);
    QVERIFY(c.ok());
    auto t = TiersFromFields(f, c.MontantText);
    QCOMPARE(t->Name, QStringLiteral("Agua  Canal"));
    QCOMPARE(t->Tel, QStringLiteral("91 555"));
    QCOMPARE(t->Dir, QStringLiteral("Calle A   B"));
    QCOMPARE(t->Comment, QStringLiteral("x y"));
    QCOMPARE(t->CodBanco, QStringLiteral("ab12"));
    QCOMPARE(t->Cuenta, QStringLiteral("0200051332"));
    QCOMPARE(t->Cat, QString()); // the split marker stores no category
    QCOMPARE(t->SCat, QStringLiteral("Sub x"));
    QCOMPARE(t->Note, QStringLiteral("Nota "));
    QCOMPARE(t->Montant, QStringLiteral("12,50"));
    QVERIFY(t->AutoComplete);

    // Without the remember box nothing of the operation is kept.
    f.Memorize = false;
    f.Cat = QStringLiteral("Vivienda");
    auto u = TiersFromFields(f, CheckTiersFields(f).MontantText);
    QVERIFY(u->Cat.isEmpty() && u->SCat.isEmpty() && u->Note.isEmpty() && u->Montant.isEmpty());
    QVERIFY(!u->AutoComplete);
}

void TestListRules::payeeChangeKeepsOrEmptiesTheMemo()
{
    TKXTiers t;
    t.Name = QStringLiteral("Luz");
    t.Cat = QStringLiteral("Vivienda");
    t.SCat = QStringLiteral("Electricidad");
    t.Note = QStringLiteral("Factura");
    t.Montant = QStringLiteral("50,00");
    t.AutoComplete = true;

    // The split marker keeps the old category; the rest is overwritten.
    TTiersFields f = TiersFieldsOf(t);
    f.Name = QStringLiteral("Luz Norte");
    f.Cat = kSplitCategory;
    f.SCat = QStringLiteral("Gas");
    f.Amount = QStringLiteral("7");
    ApplyTiersFields(t, f, CheckTiersFields(f).MontantText);
    QCOMPARE(t.Name, QStringLiteral("Luz Norte"));
    QCOMPARE(t.Cat, QStringLiteral("Vivienda"));
    QCOMPARE(t.SCat, QStringLiteral("Gas"));
    QCOMPARE(t.Montant, QStringLiteral("7,00"));
    QVERIFY(t.AutoComplete);

    // Unchecking the remember box empties the four remembered fields.
    f = TiersFieldsOf(t);
    f.Memorize = false;
    ApplyTiersFields(t, f, CheckTiersFields(f).MontantText);
    QVERIFY(t.Cat.isEmpty() && t.SCat.isEmpty() && t.Note.isEmpty() && t.Montant.isEmpty());
    QVERIFY(!t.AutoComplete);
}

void TestListRules::payeeSearch()
{
    TKXTiersList list;
    for (const char *n : {"Arturo", "Beatriz", "Carla", "Luz", "Mario", "Zoe"})
        appendPayee(list, QString::fromLatin1(n));
    std::vector<TKXTiers *> rows = rowsOf(list);
    rows.insert(rows.begin() + 2, nullptr); // a row without a payee is skipped

    TTiersSearch s;
    int row = 0;
    QCOMPARE(s.Next(rows, QStringLiteral("   "), false, &row), TTiersSearch::Blank);
    QCOMPARE(s.StartRow, 1);
    // "ar" is in Arturo, Carla and Mario (letter case aside), in grid order.
    const int expected[] = {1, 4, 6};
    for (int e : expected) {
        QCOMPARE(s.Next(rows, QStringLiteral("aR"), false, &row), TTiersSearch::Found);
        QCOMPARE(row, e);
        QCOMPARE(s.StartRow, e + 1);
    }
    QCOMPARE(s.Next(rows, QStringLiteral("ar"), false, &row), TTiersSearch::NotFound);
    QCOMPARE(s.StartRow, 1);
    QCOMPARE(s.Next(rows, QStringLiteral("ar"), false, &row), TTiersSearch::Found);
    QCOMPARE(row, 1);
    // A start beyond the last row finds nothing and starts again.
    s.StartRow = 99;
    QCOMPARE(s.Next(rows, QStringLiteral("ar"), false, &row), TTiersSearch::NotFound);
    QCOMPARE(s.StartRow, 1);
}

void TestListRules::payeeSearchExactAndLastRow()
{
    TKXTiersList list;
    for (const char *n : {"Luz", "Luz Norte", "Zoe"})
        appendPayee(list, QString::fromLatin1(n));
    const std::vector<TKXTiers *> rows = rowsOf(list);
    TTiersSearch s;
    int row = 0;
    QCOMPARE(s.Next(rows, QStringLiteral("LUZ"), true, &row), TTiersSearch::Found);
    QCOMPARE(row, 1);
    QCOMPARE(s.Next(rows, QStringLiteral("LUZ"), true, &row), TTiersSearch::NotFound);
    // The last row keeps matching on repeated searches.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(s.Next(rows, QStringLiteral("zo"), false, &row), TTiersSearch::Found);
        QCOMPARE(row, 3);
        QCOMPARE(s.StartRow, 3);
    }
    QVERIFY(!TiersNameMatches(QStringLiteral("Luz Norte"), QStringLiteral("luz"), true));
    QVERIFY(TiersNameMatches(QStringLiteral("Luz Norte"), QStringLiteral("z n"), false));
}

void TestListRules::bankKeyHint_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<int>("state");
    QTest::newRow("valid") << QStringList{"2100", "0418", "45", "0200051332"} << int(TBankKeyState::Valid);
    QTest::newRow("wrong key") << QStringList{"2100", "0418", "46", "0200051332"} << int(TBankKeyState::Invalid);
    QTest::newRow("short account") << QStringList{"2100", "0418", "45", "020005133"} << int(TBankKeyState::Incomplete);
    QTest::newRow("letters") << QStringList{"21a0", "0418", "45", "0200051332"} << int(TBankKeyState::Incomplete);
    QTest::newRow("empty") << QStringList{"", "", "", ""} << int(TBankKeyState::Incomplete);
}

void TestListRules::bankKeyHint()
{
    QFETCH(QStringList, parts);
    QTEST(int(BankKeyState(parts[0], parts[1], parts[2], parts[3])), "state");
}

// ---- Categories ---------------------------------------------------------------------------

void TestListRules::categoryNamePreparation_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("capital") << "ocio" << "Ocio";
    QTest::newRow("trimmed") << "  ocio  " << "Ocio";
    QTest::newRow("reserved characters") << "a&b;c<d>e|f" << "A b c d e f";
    QTest::newRow("accented first letter kept") << "ópera" << "ópera";
    QTest::newRow("only reserved characters") << " & " << "";
    QTest::newRow("split marker unchanged") << "[Operación desglosada]" << "[Operación desglosada]";
}

void TestListRules::categoryNamePreparation()
{
    QFETCH(QString, typed);
    QTEST(PrepareCategoryName(typed), "name");
}

void TestListRules::categoryAdditions()
{
    TCategoryTree tree;
    fillTree(tree, {{"Vivienda", {"Gas", "Agua"}}, {"Ocio", {"Cine"}}});

    // The split marker is refused as a category; nothing else happens (no sort).
    QCOMPARE(AddCategoryNamed(tree, kSplitCategory), TCategoryEdit::Reserved);
    QCOMPARE(treeText(tree), QStringLiteral("Vivienda[Gas,Agua] Ocio[Cine]"));
    // A duplicate (letter case aside) is refused; the tree is sorted anyway.
    QCOMPARE(AddCategoryNamed(tree, QStringLiteral("OCIO")), TCategoryEdit::Duplicate);
    QCOMPARE(treeText(tree), QStringLiteral("Ocio[Cine] Vivienda[Agua,Gas]"));
    TCategoryNode added;
    QCOMPARE(AddCategoryNamed(tree, QStringLiteral("Ahorro"), &added), TCategoryEdit::Done);
    QCOMPARE(treeText(tree), QStringLiteral("Ahorro[] Ocio[Cine] Vivienda[Agua,Gas]"));
    QCOMPARE(added.Cat, 0);
    QVERIFY(!added.isSub());

    // A subcategory goes under the selected category, or beside the selected subcategory.
    TCategoryNode sub;
    QCOMPARE(AddSubCategoryNamed(tree, TCategoryNode{2, 1}, QStringLiteral("Electricidad"), &sub), TCategoryEdit::Done);
    QCOMPARE(treeText(tree), QStringLiteral("Ahorro[] Ocio[Cine] Vivienda[Agua,Electricidad,Gas]"));
    QCOMPARE(sub.Cat, 2);
    QCOMPARE(sub.Sub, 1);
    QCOMPARE(AddSubCategoryNamed(tree, TCategoryNode{2, -1}, QStringLiteral("gas")), TCategoryEdit::Duplicate);
    // The split marker is a valid subcategory name.
    QCOMPARE(AddSubCategoryNamed(tree, TCategoryNode{1, -1}, kSplitCategory), TCategoryEdit::Done);
    QCOMPARE(tree.subCategories(1), (QStringList{kSplitCategory, "Cine"}));
    QCOMPARE(AddSubCategoryNamed(tree, TCategoryNode{7, -1}, QStringLiteral("X")), TCategoryEdit::NoNode);

    QCOMPARE(DuplicateCategoryMessage(QStringLiteral("OCIO")), QStringLiteral("La categoría <OCIO> ya existe"));
    QCOMPARE(DuplicateSubCategoryMessage(QStringLiteral("Gas")), QStringLiteral("La subcategoría <Gas> ya existe"));
    QCOMPARE(ReservedCategoryMessage(),
             QStringLiteral("El nombre de esta categoría [Operación desglosada] está reservada al programa"));
}

void TestListRules::categoryRenameAndDelete()
{
    TCategoryTree tree;
    fillTree(tree, {{"Ocio", {"Cine"}}, {"Vivienda", {"Gas"}}});
    // A rename keeps its place and may give a name that exists.
    QCOMPARE(RenameCategoryNode(tree, TCategoryNode{0, -1}, QStringLiteral("Vivienda")), TCategoryEdit::Done);
    QCOMPARE(treeText(tree), QStringLiteral("Vivienda[Cine] Vivienda[Gas]"));
    QCOMPARE(RenameCategoryNode(tree, TCategoryNode{0, -1}, kSplitCategory), TCategoryEdit::Reserved);
    QCOMPARE(RenameCategoryNode(tree, TCategoryNode{0, 0}, kSplitCategory), TCategoryEdit::Done);
    QCOMPARE(treeText(tree), QStringLiteral("Vivienda[[Operación desglosada]] Vivienda[Gas]"));
    QVERIFY(DeleteCategoryNode(tree, TCategoryNode{1, 0}));
    QVERIFY(DeleteCategoryNode(tree, TCategoryNode{0, -1}));
    QCOMPARE(treeText(tree), QStringLiteral("Vivienda[]"));
    QVERIFY(!DeleteCategoryNode(tree, TCategoryNode{3, -1}));
    QCOMPARE(DeleteCategoryQuestion(QStringLiteral("Gas")), QStringLiteral("¿Eliminar <Gas>?"));
}

void TestListRules::categoryDragRules()
{
    TCategoryTree tree;
    fillTree(tree, {{"Ahorro", {}}, {"Ocio", {"Cine"}}, {"Vivienda", {"Gas"}}});
    const TCategoryNode ahorro{0, -1}, ocio{1, -1}, cine{1, 0}, vivienda{2, -1};
    QVERIFY(CanDragCategoryNode(tree, ahorro));
    QVERIFY(!CanDragCategoryNode(tree, ocio)); // it has subcategories
    QVERIFY(CanDragCategoryNode(tree, cine));
    QVERIFY(CanDropCategoryNode(tree, cine, vivienda));
    QVERIFY(CanDropCategoryNode(tree, ahorro, ocio));
    QVERIFY(!CanDropCategoryNode(tree, cine, TCategoryNode{2, 0})); // only over a category
    QVERIFY(!CanDropCategoryNode(tree, ahorro, ahorro));           // not on itself
    QVERIFY(!CanDropCategoryNode(tree, ocio, vivienda));
    QVERIFY(!CanDropCategoryNode(tree, TCategoryNode(), vivienda));
}

void TestListRules::categoryDropZones_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("buttonLeft");
    QTest::addColumn<int>("zone");
    // The label spans [100, 180); the button of a row with children [67, 83).
    QTest::newRow("on the name") << 150 << 67 << int(TCategoryDropZone::Label);
    QTest::newRow("on the picture") << 101 << 67 << int(TCategoryDropZone::Label);
    QTest::newRow("right of the name") << 180 << 67 << int(TCategoryDropZone::Elsewhere);
    QTest::newRow("on the button") << 75 << 67 << int(TCategoryDropZone::Elsewhere);
    QTest::newRow("indentation left of the button") << 20 << 67 << int(TCategoryDropZone::Indent);
    QTest::newRow("indentation right of the button") << 90 << 67 << int(TCategoryDropZone::Indent);
    QTest::newRow("no button") << 75 << -1 << int(TCategoryDropZone::Indent);
}

void TestListRules::categoryDropZones()
{
    QFETCH(int, x);
    QFETCH(int, buttonLeft);
    QTEST(int(ClassifyCategoryDrop(x, 100, 180, buttonLeft, buttonLeft < 0 ? -1 : buttonLeft + 16)), "zone");
}

void TestListRules::categoryMoves()
{
    TCategoryTree tree;
    fillTree(tree, {{"Ahorro", {}}, {"Ocio", {"Cine", "Viaje"}}, {"Vivienda", {"Gas"}}});
    TCategoryNode moved;
    // A subcategory dropped on a category's label becomes its last subcategory (then sorted).
    QVERIFY(MoveCategoryNode(tree, TCategoryNode{1, 1}, TCategoryNode{2, -1}, TCategoryDropZone::Label, &moved));
    QCOMPARE(treeText(tree), QStringLiteral("Ahorro[] Ocio[Cine] Vivienda[Gas,Viaje]"));
    QCOMPARE(moved.Cat, 2);
    QCOMPARE(moved.Sub, 1);
    // Dropped on the indentation, it becomes a category.
    QVERIFY(MoveCategoryNode(tree, TCategoryNode{2, 0}, TCategoryNode{0, -1}, TCategoryDropZone::Indent, &moved));
    QCOMPARE(treeText(tree), QStringLiteral("Ahorro[] Gas[] Ocio[Cine] Vivienda[Viaje]"));
    QCOMPARE(moved.Cat, 1);
    QVERIFY(!moved.isSub());
    // A category without subcategories becomes a subcategory; no duplicate test.
    QVERIFY(MoveCategoryNode(tree, TCategoryNode{1, -1}, TCategoryNode{0, -1}, TCategoryDropZone::Label, &moved));
    QCOMPARE(treeText(tree), QStringLiteral("Ahorro[Gas] Ocio[Cine] Vivienda[Viaje]"));
    // Elsewhere, or a category with subcategories: nothing moves.
    QVERIFY(!MoveCategoryNode(tree, TCategoryNode{0, 0}, TCategoryNode{1, -1}, TCategoryDropZone::Elsewhere));
    QVERIFY(!MoveCategoryNode(tree, TCategoryNode{1, -1}, TCategoryNode{2, -1}, TCategoryDropZone::Label));
    QCOMPARE(treeText(tree), QStringLiteral("Ahorro[Gas] Ocio[Cine] Vivienda[Viaje]"));
}

void TestListRules::typedCategoryJoinsTheTree()
{
    TCategoryTree tree;
    fillTree(tree, {{"Ocio", {"Cine"}}});
    QVERIFY(!AddTypedCategory(tree, QStringLiteral("ocio "), QStringLiteral("cine")));
    QVERIFY(!AddTypedCategory(tree, kSplitCategory, QStringLiteral("Algo")));
    QVERIFY(!AddTypedCategory(tree, QStringLiteral("   "), QStringLiteral("Algo")));
    QVERIFY(AddTypedCategory(tree, QStringLiteral("Ocio"), QStringLiteral("Teatro & danza  ")));
    QVERIFY(AddTypedCategory(tree, QStringLiteral("Hogar"), QString()));
    QCOMPARE(treeText(tree), QStringLiteral("Hogar[] Ocio[Cine,Teatro   danza]"));
}

void TestListRules::sortKeepsViewsInStep()
{
    TCategoryTree tree;
    fillTree(tree, {{"Vivienda", {"Gas", "Agua"}}, {"Ocio", {"Viaje", "Cine"}}});
    TCategoryTreeModel model(&tree);
    QItemSelectionModel selection(&model);
    const QModelIndex ocio = model.index(1, 0);
    const QModelIndex viaje = model.index(0, 0, ocio);
    QCOMPARE(viaje.data().toString(), QStringLiteral("Viaje"));
    selection.setCurrentIndex(viaje, QItemSelectionModel::ClearAndSelect);
    const QPersistentModelIndex vivienda(model.index(0, 0));
    const QPersistentModelIndex agua(model.index(1, 0, model.index(0, 0)));

    tree.sortByText();
    QCOMPARE(treeText(tree), QStringLiteral("Ocio[Cine,Viaje] Vivienda[Agua,Gas]"));
    QCOMPARE(selection.currentIndex().data().toString(), QStringLiteral("Viaje"));
    QCOMPARE(selection.currentIndex().row(), 1);
    QCOMPARE(selection.currentIndex().parent().data().toString(), QStringLiteral("Ocio"));
    QCOMPARE(vivienda.row(), 1);
    QCOMPARE(vivienda.data().toString(), QStringLiteral("Vivienda"));
    QCOMPARE(agua.row(), 0);
    QCOMPARE(agua.data().toString(), QStringLiteral("Agua"));

    // A tree that sorts on assignment is sorted as it is filled.
    tree.setSortOnAssign(true);
    fillTree(tree, {{"b", {"z", "a"}}, {"A", {}}});
    QCOMPARE(treeText(tree), QStringLiteral("A[] b[a,z]"));
}

// ---- Types -------------------------------------------------------------------------------

void TestListRules::typeDayField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("45 emptied") << "45" << "";
    QTest::newRow("32 emptied") << "32" << "";
    QTest::newRow("31 stays") << "31" << "31";
    QTest::newRow("0 stays") << "0" << "0";
    QTest::newRow("not a number") << "x" << "";
    QTest::newRow("empty") << "" << "";
}

void TestListRules::typeDayField()
{
    QFETCH(QString, typed);
    QTEST(TypeDayTextAfterChange(typed), "kept");
}

void TestListRules::typeNameKeys()
{
    QChar r;
    QVERIFY(FilterTypeNameKey(0, u'v', &r));
    QCOMPARE(r, QChar(u'V'));
    QVERIFY(!FilterTypeNameKey(0, u' ', &r));
    QVERIFY(!FilterTypeNameKey(3, u'7', &r));
    QVERIFY(!FilterTypeNameKey(0, u'0', &r));
    QVERIFY(FilterTypeNameKey(3, u' ', &r));
    QVERIFY(FilterTypeNameKey(3, u'v', &r));
    QCOMPARE(r, QChar(u'v'));
    QCOMPARE(FilterTypeNamePaste(0, QStringLiteral(" visa 2024 oro")), QStringLiteral("Visa  oro"));
    QVERIFY(TypeDayKeyAccepted(u'5'));
    QVERIFY(!TypeDayKeyAccepted(u'-'));
}

void TestListRules::typeDayStates()
{
    TTypeFields f;
    f.JourValue = QStringLiteral("5");
    f.ArreteValue = QStringLiteral("25");
    f.ModeValue = kModeOn;
    ApplyTypeMode(f);
    QCOMPARE(f.JourValue, QStringLiteral("5"));
    QCOMPARE(f.ArreteValue, QStringLiteral("25"));
    QVERIFY(TypeDayStates(kModeOn).ArreteEnabled);
    f.ModeValue = kModeBefore;
    ApplyTypeMode(f);
    QCOMPARE(f.JourValue, QStringLiteral("5"));
    QVERIFY(f.ArreteValue.isEmpty());
    QVERIFY(TypeDayStates(kModeAfter).JourEnabled && !TypeDayStates(kModeAfter).ArreteEnabled);
    f.ModeValue = kModeNone;
    ApplyTypeMode(f);
    QVERIFY(f.JourValue.isEmpty());
    QVERIFY(!TypeDayStates(kModeNone).JourEnabled);
    // An unknown rule shows as "Ninguno".
    TKXType t;
    t.ModeValue = QStringLiteral("Otro");
    QCOMPARE(TypeFieldsOf(t).ModeValue, kModeNone);
}

void TestListRules::typeCheck_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("jour");
    QTest::addColumn<QString>("arrete");
    QTest::addColumn<QStringList>("messages");
    const QString noName = QStringLiteral("Nombre de tipo no introducido");
    const QString noValueDay = QStringLiteral("El día de valor no ha sido introducido");
    const QString noDay = QStringLiteral("El día no ha sido introducido");
    QTest::newRow("good") << "Visa" << "Ninguno" << "" << "" << QStringList();
    QTest::newRow("blank name") << "  " << "Ninguno" << "" << "" << QStringList{noName};
    QTest::newRow("El without cut-off") << "Visa" << "El" << "5" << "" << QStringList{noDay};
    QTest::newRow("El without both, no name") << "" << "El" << "" << "" << QStringList{noName, noValueDay, noDay};
    QTest::newRow("Antes without day") << "Visa" << "Antes" << "" << "" << QStringList{noValueDay};
    QTest::newRow("Después good") << "Visa" << "Después" << "3" << "" << QStringList();
}

void TestListRules::typeCheck()
{
    QFETCH(QString, name);
    QFETCH(QString, mode);
    QFETCH(QString, jour);
    QFETCH(QString, arrete);
    QFETCH(QStringList, messages);
    TTypeFields f;
    f.Name = name;
    f.ModeValue = mode;
    f.JourValue = jour;
    f.ArreteValue = arrete;
    QStringList got;
    for (const TTypeFault &fault : CheckTypeFields(f))
        got << fault.Message;
    QCOMPARE(got, messages);
}

void TestListRules::typeDuplicates()
{
    TKXTypesList list;
    TTypeFields visa;
    visa.Name = QStringLiteral("VISA");
    QCOMPARE(AddType(list, visa), TTypeSave::Saved);
    TTypeFields other;
    other.Name = QStringLiteral("visa ");
    QCOMPARE(AddType(list, other), TTypeSave::Duplicate);
    other.Name = QStringLiteral("Cheque");
    other.Comment = QStringLiteral("Pago; cheque");
    other.Income = true;
    TKXType *cheque = nullptr;
    QCOMPARE(AddType(list, other, &cheque), TTypeSave::Saved);
    QCOMPARE(cheque->Comment, QStringLiteral("Pago  cheque"));
    QCOMPARE(cheque->OperationType, quint8(1));
    // A type keeps its own name on change, but may not take another's.
    TTypeFields f = TypeFieldsOf(*cheque);
    f.Name = QStringLiteral("cheque");
    QCOMPARE(ModifyType(list, *cheque, f), TTypeSave::Saved);
    QCOMPARE(cheque->Name, QStringLiteral("cheque"));
    f.Name = QStringLiteral("Visa");
    QCOMPARE(ModifyType(list, *cheque, f), TTypeSave::Duplicate);
    QCOMPARE(cheque->Name, QStringLiteral("cheque"));
    QCOMPARE(DeleteTypeQuestion(QStringLiteral("Visa")), QStringLiteral("¿Eliminar el tipo <Visa>?"));
    QVERIFY(DeleteType(list, cheque));
    QCOMPARE(list.count(), 1);
}

void TestListRules::typeValueDateExample()
{
    TTypeFields f;
    f.ModeValue = kModeOn;
    f.JourValue = QStringLiteral("5");
    f.ArreteValue = QStringLiteral("25");
    QCOMPARE(TypeValueDateExample(f, QStringLiteral("17/12/2026")), QStringLiteral("05/01/2027"));
    QCOMPARE(TypeValueDateExample(f, QStringLiteral("26/12/2026")), QStringLiteral("05/02/2027"));
    f.ModeValue = kModeAfter;
    f.JourValue = QStringLiteral("3");
    QCOMPARE(TypeValueDateExample(f, QStringLiteral("30/12/2026")), QStringLiteral("02/01/2027"));
}

QTEST_GUILESS_MAIN(TestListRules)
#include "tst_listrules.moc"
