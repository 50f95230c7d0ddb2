// The rules behind the payees, categories and types pages, without windows:
// the dialogs' checks, the records built from their fields, the duplicate
// tests, the payee search, the category tree's edits and moves, and the
// value-date rule fields of a type.

#include "model/CategoryTree.h"
#include "model/Account.h"
#include "lists/CategoryRules.h"
#include "lists/PayeeRules.h"
#include "lists/PaymentTypeRules.h"
#include "TestSupport.h"

#include <QItemSelectionModel>
#include <QtTest>

namespace {

// Only the name is set; every other field keeps the default of PayeeFields, so a test that cares
// about the memo or the amount has to set them itself.
PayeeFields payeeFields(const QString &name)
{
    PayeeFields f;
    f.Name = name;
    return f;
}

// The list in grid order as PayeeSearch::Next takes it. The pointers still belong to the list's
// payees, so the list has to outlive the rows. Index 0 here is row 1 in the search results.
std::vector<Payee *> rowsOf(const PayeeList &list)
{
    std::vector<Payee *> rows;
    for (Payee *t : list)
        rows.push_back(t);
    return rows;
}

// Goes straight to the list's append, past the name check and the duplicate test of AddPayee, so a
// test can start from exactly the names it gives.
Payee *appendPayee(PayeeList &list, const QString &name)
{
    auto *t = new Payee;
    t->Name = name;
    return list.append(t);
}

// The tree as text: "Cat[Sub,Sub] Cat[]".
QString treeText(const CategoryTree &tree)
{
    QStringList parts;
    // A category without subcategories prints as "Ahorro[]", so an emptied category and a missing
    // one give different texts. Order counts too, which lets one string comparison check both
    // sorting and nesting.
    for (const Category &c : tree.items())
        parts << c.Name + QLatin1Char('[') + c.Subcategories.join(QLatin1Char(',')) + QLatin1Char(']');
    return parts.join(QLatin1Char(' '));
}

// Replaces the whole content of the tree. The order given is the order kept, unless the tree was
// told to sort on assignment; the sorting tests rely on starting out of order.
void fillTree(CategoryTree &tree, const QList<QPair<QString, QStringList>> &categoryList)
{
    std::vector<Category> items;
    for (const auto &c : categoryList)
        items.push_back(Category{c.first, c.second, 0});
    tree.assign(std::move(items));
}

} // namespace

// Qt Test calls the private slots by name: a slot ending in _data fills a table first, then the
// slot without the suffix runs once for each row of it. Trees and lists are local to each test, so
// no test depends on what another left behind.
class TestListRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test. A fixed day keeps results from depending on the date on
    // which the tests run.
    void initTestCase() { Dates::setTodayForTesting(QDate(2024, 6, 15)); }
    // Runs once after the last test; a default QDate is null, so the fixed day does not stay set.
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
    // A lone point is taken as the decimal separator, and the text always comes back with a comma
    // and two decimals.
    QTest::newRow("point") << "12.5" << "12,50";
    QTest::newRow("comma") << "12,5" << "12,50";
    QTest::newRow("whole") << "3" << "3,00";
    // Zero is left alone on leaving the field, so "0" does not become "0,00" here. The check made
    // for saving does format it, as the "zero" row of payeeCheck_data shows.
    QTest::newRow("zero stays as typed") << "0" << "0";
    QTest::newRow("zero with decimals") << "0,0" << "0,0";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blanks stay") << "   " << "   ";
    // Text that is no amount is emptied, unlike blanks, which stay as they are.
    QTest::newRow("not a number") << "abc" << "";
    QTest::newRow("two separators") << "1,2,3" << "";
    // The field refuses these with a message before (they would lose digits).
    QTest::newRow("more than two decimals") << "1,005" << "";
    // With a comma further on, the point is a thousands separator and is dropped: "1.234,5" gives
    // 1234,50. Compare "12.5" above, where the point is the decimal one.
    QTest::newRow("thousands") << "1.234,5" << "1234,50";
}

void TestListRules::payeeAmountOnExit()
{
    QFETCH(QString, typed);
    QFETCH(QString, left);
    QCOMPARE(payeeAmountTextOnExit(typed), left);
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
    // Reserved characters turn into blanks before the name is tested, so "&;|" counts as no name
    // at all.
    QTest::newRow("only reserved characters") << "&;|" << false << "" << true << false << "";
    QTest::newRow("bad amount remembered") << "Luz" << true << "abc" << false << true << "";
    // The amount is only judged when it is to be remembered. The same "abc" that is a fault in the
    // row above passes here and simply leaves no remembered amount.
    QTest::newRow("bad amount not remembered") << "Luz" << false << "abc" << false << false << "";
    QTest::newRow("no amount") << "Luz" << true << "" << false << false << "";
    // The two faults are independent: a missing name does not stop the amount from being checked.
    QTest::newRow("both at once") << "" << true << "x" << true << true << "";
    QTest::newRow("zero") << "Luz" << true << "0" << false << false << "0,00";
}

void TestListRules::payeeCheck()
{
    QFETCH(QString, name);
    QFETCH(bool, memorize);
    QFETCH(QString, amount);
    PayeeFields f = payeeFields(name);
    f.Memorize = memorize;
    f.Amount = amount;
    const PayeeCheck c = checkPayeeFields(f);
    // QTEST compares the value with the column of that name in the current row, so these columns
    // need no QFETCH.
    QTEST(c.NameMissing, "nameMissing");
    QTEST(c.AmountInvalid, "amountInvalid");
    QTEST(c.RememberedAmount, "montant");
}

void TestListRules::payeeAddRefusesDuplicates_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("added");
    QTest::newRow("other case") << "luz" << false;
    QTest::newRow("upper case") << "LUZ" << false;
    QTest::newRow("trailing blanks") << "Luz  " << false;
    // The name is cleaned before it is compared: "Luz&" becomes "Luz ", is trimmed to "Luz" and
    // meets the payee already there.
    QTest::newRow("reserved character becomes the same name") << "Luz&" << false;
    QTest::newRow("another name") << "Luzia" << true;
    // Letter case is ignored in the comparison but accents are not, so "Lúz" is a different payee.
    QTest::newRow("accent differs") << "Lúz" << true;
}

void TestListRules::payeeAddRefusesDuplicates()
{
    QFETCH(QString, typed);
    QFETCH(bool, added);
    PayeeList list;
    appendPayee(list, QStringLiteral("Luz"));
    // Starts as null so that the check below can tell a refused addition, which must leave no
    // payee behind, from a successful one.
    Payee *t = nullptr;
    const PayeeAddResult r = AddPayee(list, payeeFields(typed), QString(), &t);
    QCOMPARE(r == PayeeAddResult::Added, added);
    QCOMPARE(list.count(), added ? 2 : 1);
    QCOMPARE(t != nullptr, added);
    // A blank name is reported as missing, whatever the list holds. The out pointer may be left
    // out of the call.
    QCOMPARE(AddPayee(list, payeeFields(QStringLiteral("  ")), QString()), PayeeAddResult::NameMissing);
}

void TestListRules::payeeRecordFromFields()
{
    PayeeFields f;
    // Each reserved character becomes one blank: "<" gives a second blank after "Agua", and the
    // blank left by ">" is trimmed from the end of the name. The note below is not trimmed, so
    // "Nota>" is stored as "Nota " with its blank.
    f.Name = QStringLiteral("Agua <Canal>");
    f.Phone = QStringLiteral("91;555");
    f.Address = QStringLiteral("Calle A & B");
    f.Town = QStringLiteral("Madrid");
    f.Comment = QStringLiteral("x|y");
    f.BankName = QStringLiteral("Banco");
    f.BankCode = QStringLiteral("ab12");   // any characters go in
    f.BranchCode = QStringLiteral("0418");
    f.ControlDigits = QStringLiteral("45");
    f.AccountNumber = QStringLiteral("0200051332");
    f.Memorize = true;
    // The split marker is a choice of the category field, not a real category. A new record stores
    // an empty category for it, while the subcategory beside it is still stored.
    f.Category = kSplitCategory;
    f.Subcategory = QStringLiteral("Sub;x");
    f.Note = QStringLiteral("Nota>");
    f.Amount = QStringLiteral("12.5");
    const PayeeCheck c = checkPayeeFields(f);
    QVERIFY(c.ok());
    // The amount is handed over separately, in the form the check gave it: "12.5" typed, "12,50"
    // stored. The check therefore has to run before the record is built.
    auto t = payeeFromFields(f, c.RememberedAmount);
    QCOMPARE(t->Name, QStringLiteral("Agua  Canal"));
    QCOMPARE(t->Phone, QStringLiteral("91 555"));
    QCOMPARE(t->Address, QStringLiteral("Calle A   B"));
    QCOMPARE(t->Comment, QStringLiteral("x y"));
    QCOMPARE(t->BankCode, QStringLiteral("ab12"));
    QCOMPARE(t->AccountNumber, QStringLiteral("0200051332"));
    QCOMPARE(t->Category, QString()); // the split marker stores no category
    QCOMPARE(t->Subcategory, QStringLiteral("Sub x"));
    QCOMPARE(t->Note, QStringLiteral("Nota "));
    QCOMPARE(t->Amount, QStringLiteral("12,50"));
    QVERIFY(t->AutoComplete);

    // Without the remember box nothing of the operation is kept.
    f.Memorize = false;
    // A real category replaces the split marker, so the empty category checked below can only come
    // from the unchecked box.
    f.Category = QStringLiteral("Vivienda");
    auto u = payeeFromFields(f, checkPayeeFields(f).RememberedAmount);
    QVERIFY(u->Category.isEmpty() && u->Subcategory.isEmpty() && u->Note.isEmpty() && u->Amount.isEmpty());
    QVERIFY(!u->AutoComplete);
}

void TestListRules::payeeChangeKeepsOrEmptiesTheMemo()
{
    Payee t;
    t.Name = QStringLiteral("Luz");
    t.Category = QStringLiteral("Vivienda");
    t.Subcategory = QStringLiteral("Electricidad");
    t.Note = QStringLiteral("Factura");
    t.Amount = QStringLiteral("50,00");
    t.AutoComplete = true;

    // The split marker keeps the old category; the rest is overwritten.
    PayeeFields f = payeeFieldsOf(t);
    // The fields were filled from the payee first, so whatever is not changed here, such as the
    // note, is written back with its old value.
    f.Name = QStringLiteral("Luz Norte");
    // On a change the marker leaves "Vivienda" in place. This differs from a new record, where
    // there is no older category to keep and the field stays empty.
    f.Category = kSplitCategory;
    f.Subcategory = QStringLiteral("Gas");
    f.Amount = QStringLiteral("7");
    applyPayeeFields(t, f, checkPayeeFields(f).RememberedAmount);
    QCOMPARE(t.Name, QStringLiteral("Luz Norte"));
    QCOMPARE(t.Category, QStringLiteral("Vivienda"));
    QCOMPARE(t.Subcategory, QStringLiteral("Gas"));
    QCOMPARE(t.Amount, QStringLiteral("7,00"));
    QVERIFY(t.AutoComplete);

    // Unchecking the remember box empties the four remembered fields.
    f = payeeFieldsOf(t);
    f.Memorize = false;
    // Clearing wins over the field contents: f still carries the category, subcategory and note
    // read from the payee, yet none of them survives.
    applyPayeeFields(t, f, checkPayeeFields(f).RememberedAmount);
    QVERIFY(t.Category.isEmpty() && t.Subcategory.isEmpty() && t.Note.isEmpty() && t.Amount.isEmpty());
    QVERIFY(!t.AutoComplete);
}

void TestListRules::payeeSearch()
{
    PayeeList list;
    for (const char *n : {"Arturo", "Beatriz", "Carla", "Luz", "Mario", "Zoe"})
        appendPayee(list, QString::fromLatin1(n));
    std::vector<Payee *> rows = rowsOf(list);
    // The null sits at index 2, which is row 3. The rows are then Arturo 1, Beatriz 2, none 3,
    // Carla 4, Luz 5, Mario 6 and Zoe 7: the skipped row still counts in the numbering.
    rows.insert(rows.begin() + 2, nullptr); // a row without a payee is skipped

    PayeeSearch s;
    int row = 0;
    // Blank text is neither found nor not found, and it leaves the starting row at 1.
    QCOMPARE(s.Next(rows, QStringLiteral("   "), false, &row), PayeeSearch::Blank);
    QCOMPARE(s.StartRow, 1);
    // "ar" is in Arturo, Carla and Mario (letter case aside), in grid order.
    const int expected[] = {1, 4, 6};
    for (int e : expected) {
        QCOMPARE(s.Next(rows, QStringLiteral("aR"), false, &row), PayeeSearch::Found);
        QCOMPARE(row, e);
        // Each hit moves the start to the row after it, so calling again with the same text
        // continues the search instead of finding the same payee.
        QCOMPARE(s.StartRow, e + 1);
    }
    // The search now starts at row 7, where Zoe does not match. It does not wrap round by itself:
    // it reports NotFound once and sets the start back to 1, so only the next call finds Arturo
    // again.
    QCOMPARE(s.Next(rows, QStringLiteral("ar"), false, &row), PayeeSearch::NotFound);
    QCOMPARE(s.StartRow, 1);
    QCOMPARE(s.Next(rows, QStringLiteral("ar"), false, &row), PayeeSearch::Found);
    QCOMPARE(row, 1);
    // A start beyond the last row finds nothing and starts again.
    s.StartRow = 99;
    QCOMPARE(s.Next(rows, QStringLiteral("ar"), false, &row), PayeeSearch::NotFound);
    QCOMPARE(s.StartRow, 1);
}

void TestListRules::payeeSearchExactAndLastRow()
{
    PayeeList list;
    for (const char *n : {"Luz", "Luz Norte", "Zoe"})
        appendPayee(list, QString::fromLatin1(n));
    const std::vector<Payee *> rows = rowsOf(list);
    PayeeSearch s;
    int row = 0;
    // An exact search ignores letter case but wants the whole name. "Luz Norte" in row 2 is
    // therefore no second hit, and the next call reports NotFound.
    QCOMPARE(s.Next(rows, QStringLiteral("LUZ"), true, &row), PayeeSearch::Found);
    QCOMPARE(row, 1);
    QCOMPARE(s.Next(rows, QStringLiteral("LUZ"), true, &row), PayeeSearch::NotFound);
    // The last row keeps matching on repeated searches.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(s.Next(rows, QStringLiteral("zo"), false, &row), PayeeSearch::Found);
        QCOMPARE(row, 3);
        // With three rows the start stops at 3 instead of going on to 4. That is why a hit in the
        // last row repeats, where a hit further up would lead on to the next match.
        QCOMPARE(s.StartRow, 3);
    }
    QVERIFY(!payeeNameMatches(QStringLiteral("Luz Norte"), QStringLiteral("luz"), true));
    // A partial search matches anywhere in the name, blanks included: "z n" spans the gap between
    // the two words.
    QVERIFY(payeeNameMatches(QStringLiteral("Luz Norte"), QStringLiteral("z n"), false));
}

void TestListRules::bankKeyHint_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<int>("state");
    QTest::newRow("valid") << QStringList{"2100", "0418", "45", "0200051332"} << int(BankKeyState::Valid);
    // All four parts have their full length and hold digits only; just the control digits differ
    // from the valid row. That is what makes it Invalid and not Incomplete.
    QTest::newRow("wrong key") << QStringList{"2100", "0418", "46", "0200051332"} << int(BankKeyState::Invalid);
    // Nine digits instead of ten: the key is not judged until every part is complete.
    QTest::newRow("short account") << QStringList{"2100", "0418", "45", "020005133"} << int(BankKeyState::Incomplete);
    // A letter makes the part count as unfinished, not as a wrong key.
    QTest::newRow("letters") << QStringList{"21a0", "0418", "45", "0200051332"} << int(BankKeyState::Incomplete);
    QTest::newRow("empty") << QStringList{"", "", "", ""} << int(BankKeyState::Incomplete);
}

void TestListRules::bankKeyHint()
{
    QFETCH(QStringList, parts);
    // The state goes through int on both sides because the table column is a plain int.
    QTEST(int(bankKeyStateOf(parts[0], parts[1], parts[2], parts[3])), "state");
}

// ---- Categories ---------------------------------------------------------------------------

void TestListRules::categoryNamePreparation_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("capital") << "ocio" << "Ocio";
    QTest::newRow("trimmed") << "  ocio  " << "Ocio";
    // Each reserved character is replaced by one blank, not removed, so the letters stay apart.
    // Only the first letter of the whole name is made a capital.
    QTest::newRow("reserved characters") << "a&b;c<d>e|f" << "A b c d e f";
    // An accented first letter is not turned into a capital, so "ópera" and "Ópera" stay as typed.
    QTest::newRow("accented first letter kept") << "ópera" << "ópera";
    QTest::newRow("only reserved characters") << " & " << "";
    // The marker must come through unchanged, since the rules that reserve it compare against this
    // exact text.
    QTest::newRow("split marker unchanged") << "[Operación desglosada]" << "[Operación desglosada]";
}

void TestListRules::categoryNamePreparation()
{
    QFETCH(QString, typed);
    QTEST(prepareCategoryName(typed), "name");
}

void TestListRules::categoryAdditions()
{
    CategoryTree tree;
    fillTree(tree, {{"Vivienda", {"Gas", "Agua"}}, {"Ocio", {"Cine"}}});

    // The split marker is refused as a category; nothing else happens (no sort).
    QCOMPARE(addCategoryNamed(tree, kSplitCategory), CategoryEdit::Reserved);
    QCOMPARE(treeText(tree), QStringLiteral("Vivienda[Gas,Agua] Ocio[Cine]"));
    // A duplicate (letter case aside) is refused; the tree is sorted anyway.
    QCOMPARE(addCategoryNamed(tree, QStringLiteral("OCIO")), CategoryEdit::Duplicate);
    QCOMPARE(treeText(tree), QStringLiteral("Ocio[Cine] Vivienda[Agua,Gas]"));
    CategoryNode added;
    QCOMPARE(addCategoryNamed(tree, QStringLiteral("Ahorro"), &added), CategoryEdit::Done);
    QCOMPARE(treeText(tree), QStringLiteral("Ahorro[] Ocio[Cine] Vivienda[Agua,Gas]"));
    // The node gives the place after sorting: "Ahorro" ends up first, so its index is 0.
    QCOMPARE(added.Category, 0);
    QVERIFY(!added.isSub());

    // A subcategory goes under the selected category, or beside the selected subcategory.
    CategoryNode sub;
    // Node {2, 1} is "Gas" in "Vivienda[Agua,Gas]". The new name joins the same category, and
    // sorting puts it between "Agua" and "Gas", so it comes back as {2, 1} while "Gas" moves to 2.
    QCOMPARE(addSubCategoryNamed(tree, CategoryNode{2, 1}, QStringLiteral("Electricidad"), &sub), CategoryEdit::Done);
    QCOMPARE(treeText(tree), QStringLiteral("Ahorro[] Ocio[Cine] Vivienda[Agua,Electricidad,Gas]"));
    QCOMPARE(sub.Category, 2);
    QCOMPARE(sub.Sub, 1);
    QCOMPARE(addSubCategoryNamed(tree, CategoryNode{2, -1}, QStringLiteral("gas")), CategoryEdit::Duplicate);
    // The split marker is a valid subcategory name.
    QCOMPARE(addSubCategoryNamed(tree, CategoryNode{1, -1}, kSplitCategory), CategoryEdit::Done);
    // Sorting puts the bracketed marker before "Cine".
    QCOMPARE(tree.subcategories(1), (QStringList{kSplitCategory, "Cine"}));
    // There are only three categories, so index 7 names nothing. The call reports this instead of
    // adding.
    QCOMPARE(addSubCategoryNamed(tree, CategoryNode{7, -1}, QStringLiteral("X")), CategoryEdit::NoNode);

    QCOMPARE(duplicateCategoryMessage(QStringLiteral("OCIO")), QStringLiteral("La categoría <OCIO> ya existe"));
    QCOMPARE(duplicateSubCategoryMessage(QStringLiteral("Gas")), QStringLiteral("La subcategoría <Gas> ya existe"));
    QCOMPARE(reservedCategoryMessage(),
             QStringLiteral("El nombre de esta categoría [Operación desglosada] está reservada al programa"));
}

void TestListRules::categoryRenameAndDelete()
{
    CategoryTree tree;
    fillTree(tree, {{"Ocio", {"Cine"}}, {"Vivienda", {"Gas"}}});
    // A rename keeps its place and may give a name that exists.
    QCOMPARE(renameCategoryNode(tree, CategoryNode{0, -1}, QStringLiteral("Vivienda")), CategoryEdit::Done);
    QCOMPARE(treeText(tree), QStringLiteral("Vivienda[Cine] Vivienda[Gas]"));
    // The marker is reserved at category level only; the next call gives the same name to a
    // subcategory and succeeds.
    QCOMPARE(renameCategoryNode(tree, CategoryNode{0, -1}, kSplitCategory), CategoryEdit::Reserved);
    QCOMPARE(renameCategoryNode(tree, CategoryNode{0, 0}, kSplitCategory), CategoryEdit::Done);
    QCOMPARE(treeText(tree), QStringLiteral("Vivienda[[Operación desglosada]] Vivienda[Gas]"));
    QVERIFY(deleteCategoryNode(tree, CategoryNode{1, 0}));
    // Deleting a category takes its subcategories with it, here the one just renamed to the
    // marker. The other "Vivienda" then moves up to index 0.
    QVERIFY(deleteCategoryNode(tree, CategoryNode{0, -1}));
    QCOMPARE(treeText(tree), QStringLiteral("Vivienda[]"));
    // A node that is not in the tree gives false and changes nothing.
    QVERIFY(!deleteCategoryNode(tree, CategoryNode{3, -1}));
    QCOMPARE(deleteCategoryQuestion(QStringLiteral("Gas")), QStringLiteral("¿Eliminar <Gas>?"));
}

void TestListRules::categoryDragRules()
{
    CategoryTree tree;
    fillTree(tree, {{"Ahorro", {}}, {"Ocio", {"Cine"}}, {"Vivienda", {"Gas"}}});
    // The first number is the category's index and the second the subcategory's within it; -1
    // there means the category itself. The numbers follow the order filled in above and hold only
    // while the tree is unchanged.
    const CategoryNode ahorro{0, -1}, ocio{1, -1}, cine{1, 0}, vivienda{2, -1};
    QVERIFY(canDragCategoryNode(tree, ahorro));
    QVERIFY(!canDragCategoryNode(tree, ocio)); // it has subcategories
    QVERIFY(canDragCategoryNode(tree, cine));
    QVERIFY(canDropCategoryNode(tree, cine, vivienda));
    QVERIFY(canDropCategoryNode(tree, ahorro, ocio));
    QVERIFY(!canDropCategoryNode(tree, cine, CategoryNode{2, 0})); // only over a category
    QVERIFY(!canDropCategoryNode(tree, ahorro, ahorro));           // not on itself
    // A drop repeats the dragging rule: "Ocio" has a subcategory, so no target accepts it.
    QVERIFY(!canDropCategoryNode(tree, ocio, vivienda));
    // A default node stands for nothing being dragged.
    QVERIFY(!canDropCategoryNode(tree, CategoryNode(), vivienda));
}

void TestListRules::categoryDropZones_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("buttonLeft");
    QTest::addColumn<int>("zone");
    // The label spans [100, 180); the button of a row with children [67, 83).
    QTest::newRow("on the name") << 150 << 67 << int(CategoryDropZone::Label);
    QTest::newRow("on the picture") << 101 << 67 << int(CategoryDropZone::Label);
    // The right edge is not part of the label: 179 would still be on it, 180 is past it.
    QTest::newRow("right of the name") << 180 << 67 << int(CategoryDropZone::Elsewhere);
    // The button lies inside the indentation but is taken out of it, so 75, between 67 and 83,
    // moves nothing.
    QTest::newRow("on the button") << 75 << 67 << int(CategoryDropZone::Elsewhere);
    QTest::newRow("indentation left of the button") << 20 << 67 << int(CategoryDropZone::Indent);
    QTest::newRow("indentation right of the button") << 90 << 67 << int(CategoryDropZone::Indent);
    // The same 75 as on the button, but this row has none, so the whole stretch left of the label
    // counts as indentation.
    QTest::newRow("no button") << 75 << -1 << int(CategoryDropZone::Indent);
}

void TestListRules::categoryDropZones()
{
    QFETCH(int, x);
    QFETCH(int, buttonLeft);
    // The button is 16 wide, from 67 up to but not including 83. A row without a button passes -1
    // for both edges.
    QTEST(int(classifyCategoryDrop(x, 100, 180, buttonLeft, buttonLeft < 0 ? -1 : buttonLeft + 16)), "zone");
}

void TestListRules::categoryMoves()
{
    CategoryTree tree;
    fillTree(tree, {{"Ahorro", {}}, {"Ocio", {"Cine", "Viaje"}}, {"Vivienda", {"Gas"}}});
    CategoryNode moved;
    // A subcategory dropped on a category's label becomes its last subcategory (then sorted).
    QVERIFY(moveCategoryNode(tree, CategoryNode{1, 1}, CategoryNode{2, -1}, CategoryDropZone::Label, &moved));
    QCOMPARE(treeText(tree), QStringLiteral("Ahorro[] Ocio[Cine] Vivienda[Gas,Viaje]"));
    QCOMPARE(moved.Category, 2);
    QCOMPARE(moved.Sub, 1);
    // Dropped on the indentation, it becomes a category.
    QVERIFY(moveCategoryNode(tree, CategoryNode{2, 0}, CategoryNode{0, -1}, CategoryDropZone::Indent, &moved));
    QCOMPARE(treeText(tree), QStringLiteral("Ahorro[] Gas[] Ocio[Cine] Vivienda[Viaje]"));
    QCOMPARE(moved.Category, 1);
    QVERIFY(!moved.isSub());
    // A category without subcategories becomes a subcategory; no duplicate test.
    QVERIFY(moveCategoryNode(tree, CategoryNode{1, -1}, CategoryNode{0, -1}, CategoryDropZone::Label, &moved));
    QCOMPARE(treeText(tree), QStringLiteral("Ahorro[Gas] Ocio[Cine] Vivienda[Viaje]"));
    // Elsewhere, or a category with subcategories: nothing moves.
    QVERIFY(!moveCategoryNode(tree, CategoryNode{0, 0}, CategoryNode{1, -1}, CategoryDropZone::Elsewhere));
    QVERIFY(!moveCategoryNode(tree, CategoryNode{1, -1}, CategoryNode{2, -1}, CategoryDropZone::Label));
    QCOMPARE(treeText(tree), QStringLiteral("Ahorro[Gas] Ocio[Cine] Vivienda[Viaje]"));
}

void TestListRules::typedCategoryJoinsTheTree()
{
    CategoryTree tree;
    fillTree(tree, {{"Ocio", {"Cine"}}});
    // Both names are cleaned and compared without letter case, so "ocio " and "cine" are already
    // there. The result is true only when the tree gained something.
    QVERIFY(!addTypedCategory(tree, QStringLiteral("ocio "), QStringLiteral("cine")));
    // With the marker or a blank as the category, the subcategory is dropped as well, since it has
    // no category to go under.
    QVERIFY(!addTypedCategory(tree, kSplitCategory, QStringLiteral("Algo")));
    QVERIFY(!addTypedCategory(tree, QStringLiteral("   "), QStringLiteral("Algo")));
    // The "&" between two blanks becomes a third one and the end is trimmed, which gives "Teatro
    // danza" under the existing category.
    QVERIFY(addTypedCategory(tree, QStringLiteral("Ocio"), QStringLiteral("Teatro & danza  ")));
    // A new category may come without a subcategory; no empty one is added to it.
    QVERIFY(addTypedCategory(tree, QStringLiteral("Hogar"), QString()));
    QCOMPARE(treeText(tree), QStringLiteral("Hogar[] Ocio[Cine,Teatro   danza]"));
}

void TestListRules::sortKeepsViewsInStep()
{
    CategoryTree tree;
    fillTree(tree, {{"Vivienda", {"Gas", "Agua"}}, {"Ocio", {"Viaje", "Cine"}}});
    // Declared after the tree and before the selection, so that each is destroyed before the
    // object it points to.
    CategoryTreeModel model(&tree);
    QItemSelectionModel selection(&model);
    // Plain indexes like this one are good only until the sort; the checks after it go through the
    // selection and the persistent indexes, which the model has to update.
    const QModelIndex ocio = model.index(1, 0);
    const QModelIndex viaje = model.index(0, 0, ocio);
    QCOMPARE(viaje.data().toString(), QStringLiteral("Viaje"));
    selection.setCurrentIndex(viaje, QItemSelectionModel::ClearAndSelect);
    const QPersistentModelIndex vivienda(model.index(0, 0));
    // "Agua" is followed at the second level as well, where both its own row and its parent's row
    // change.
    const QPersistentModelIndex agua(model.index(1, 0, model.index(0, 0)));

    // Everything watched changes its row: "Vivienda" goes from 0 to 1, "Agua" from 1 to 0, and
    // "Viaje" from 0 to 1. Without updated persistent indexes the selection would stay on row 0
    // and show another entry.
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
    // A day above 31 empties the field; it is not cut down to 31 or to its first digit.
    QTest::newRow("45 emptied") << "45" << "";
    QTest::newRow("32 emptied") << "32" << "";
    QTest::newRow("31 stays") << "31" << "31";
    // Only the upper limit is applied while typing, so 0 is kept.
    QTest::newRow("0 stays") << "0" << "0";
    QTest::newRow("not a number") << "x" << "";
    QTest::newRow("empty") << "" << "";
}

void TestListRules::typeDayField()
{
    QFETCH(QString, typed);
    QTEST(typeDayTextAfterChange(typed), "kept");
}

void TestListRules::typeNameKeys()
{
    QChar r;
    // The first argument is the position in the text. A letter at position 0 comes back as a
    // capital; at position 3, below, it is left as typed.
    QVERIFY(filterTypeNameKey(0, u'v', &r));
    QCOMPARE(r, QChar(u'V'));
    // A blank is refused only at the start, while digits are refused both there and further on.
    QVERIFY(!filterTypeNameKey(0, u' ', &r));
    QVERIFY(!filterTypeNameKey(3, u'7', &r));
    QVERIFY(!filterTypeNameKey(0, u'0', &r));
    QVERIFY(filterTypeNameKey(3, u' ', &r));
    QVERIFY(filterTypeNameKey(3, u'v', &r));
    QCOMPARE(r, QChar(u'v'));
    // Pasted text follows the same rules as typed keys: the leading blank goes, "v" becomes "V"
    // and the digits drop out. The blanks on both sides of "2024" stay, hence two in a row.
    QCOMPARE(filterTypeNamePaste(0, QStringLiteral(" visa 2024 oro")), QStringLiteral("Visa  oro"));
    QVERIFY(typeDayKeyAccepted(u'5'));
    QVERIFY(!typeDayKeyAccepted(u'-'));
}

void TestListRules::typeDayStates()
{
    PaymentTypeFields f;
    f.DayValue = QStringLiteral("5");
    f.CutOffValue = QStringLiteral("25");
    f.ModeValue = kModeOn;
    applyTypeMode(f);
    QCOMPARE(f.DayValue, QStringLiteral("5"));
    QCOMPARE(f.CutOffValue, QStringLiteral("25"));
    // Only this rule uses both days. Before and after need the day but not the cut-off, and
    // "Ninguno" needs neither; the fields that are disabled are also the ones applyTypeMode
    // empties.
    QVERIFY(TypeDayStates(kModeOn).ArreteEnabled);
    f.ModeValue = kModeBefore;
    applyTypeMode(f);
    QCOMPARE(f.DayValue, QStringLiteral("5"));
    QVERIFY(f.CutOffValue.isEmpty());
    QVERIFY(TypeDayStates(kModeAfter).DayEnabled && !TypeDayStates(kModeAfter).ArreteEnabled);
    f.ModeValue = kModeNone;
    applyTypeMode(f);
    QVERIFY(f.DayValue.isEmpty());
    QVERIFY(!TypeDayStates(kModeNone).DayEnabled);
    // An unknown rule shows as "Ninguno".
    PaymentType t;
    t.ModeValue = QStringLiteral("Otro");
    QCOMPARE(typeFieldsOf(t).ModeValue, kModeNone);
}

void TestListRules::typeCheck_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("dayText");
    QTest::addColumn<QString>("arrete");
    QTest::addColumn<QStringList>("messages");
    const QString noName = QStringLiteral("Nombre de tipo no introducido");
    const QString noValueDay = QStringLiteral("El día de valor no ha sido introducido");
    // Despite its wording this message is about the cut-off day; the one above is about the value
    // day.
    const QString noDay = QStringLiteral("El día no ha sido introducido");
    QTest::newRow("good") << "Visa" << "Ninguno" << "" << "" << QStringList();
    QTest::newRow("blank name") << "  " << "Ninguno" << "" << "" << QStringList{noName};
    QTest::newRow("El without cut-off") << "Visa" << "El" << "5" << "" << QStringList{noDay};
    // All faults are reported together, and their order counts in the comparison: name, value day,
    // cut-off.
    QTest::newRow("El without both, no name") << "" << "El" << "" << "" << QStringList{noName, noValueDay, noDay};
    QTest::newRow("Antes without day") << "Visa" << "Antes" << "" << "" << QStringList{noValueDay};
    // The empty cut-off is no fault here, since only "El" asks for one.
    QTest::newRow("Después good") << "Visa" << "Después" << "3" << "" << QStringList();
}

void TestListRules::typeCheck()
{
    QFETCH(QString, name);
    QFETCH(QString, mode);
    QFETCH(QString, dayText);
    QFETCH(QString, arrete);
    QFETCH(QStringList, messages);
    PaymentTypeFields f;
    f.Name = name;
    f.ModeValue = mode;
    f.DayValue = dayText;
    f.CutOffValue = arrete;
    QStringList got;
    for (const PaymentTypeFault &fault : checkTypeFields(f))
        got << fault.Message;
    QCOMPARE(got, messages);
}

void TestListRules::typeDuplicates()
{
    PaymentTypeList list;
    PaymentTypeFields visa;
    visa.Name = QStringLiteral("VISA");
    QCOMPARE(AddType(list, visa), PaymentTypeSave::Saved);
    PaymentTypeFields other;
    // The trailing blank and the letter case do not make it a different name.
    other.Name = QStringLiteral("visa ");
    QCOMPARE(AddType(list, other), PaymentTypeSave::Duplicate);
    other.Name = QStringLiteral("Cheque");
    other.Comment = QStringLiteral("Pago; cheque");
    // Income on its own gives operation type 1 in the stored record, as checked below.
    other.Income = true;
    PaymentType *cheque = nullptr;
    QCOMPARE(AddType(list, other, &cheque), PaymentTypeSave::Saved);
    QCOMPARE(cheque->Comment, QStringLiteral("Pago  cheque"));
    QCOMPARE(cheque->OperationType, quint8(1));
    // A type keeps its own name on change, but may not take another's.
    PaymentTypeFields f = typeFieldsOf(*cheque);
    f.Name = QStringLiteral("cheque");
    // The type being changed is left out of the duplicate test; otherwise changing only the letter
    // case of its own name would be refused.
    QCOMPARE(modifyType(list, *cheque, f), PaymentTypeSave::Saved);
    QCOMPARE(cheque->Name, QStringLiteral("cheque"));
    f.Name = QStringLiteral("Visa");
    QCOMPARE(modifyType(list, *cheque, f), PaymentTypeSave::Duplicate);
    // A refused change leaves the record as it was.
    QCOMPARE(cheque->Name, QStringLiteral("cheque"));
    QCOMPARE(deleteTypeQuestion(QStringLiteral("Visa")), QStringLiteral("¿Eliminar el tipo <Visa>?"));
    QVERIFY(deleteType(list, cheque));
    QCOMPARE(list.count(), 1);
}

void TestListRules::typeValueDateExample()
{
    PaymentTypeFields f;
    f.ModeValue = kModeOn;
    f.DayValue = QStringLiteral("5");
    f.CutOffValue = QStringLiteral("25");
    // Day 17 is not past the cut-off of 25, so the value date is the 5th of the next month, here
    // across the year's end. Day 26 is past it and goes one month further, to 5 February.
    QCOMPARE(TypeValueDateExample(f, QStringLiteral("17/12/2026")), QStringLiteral("05/01/2027"));
    QCOMPARE(TypeValueDateExample(f, QStringLiteral("26/12/2026")), QStringLiteral("05/02/2027"));
    f.ModeValue = kModeAfter;
    f.DayValue = QStringLiteral("3");
    // Here the day field is a number of days to add: 30 December plus 3 is 2 January. The cut-off
    // of 25 is still filled in but plays no part in this rule.
    QCOMPARE(TypeValueDateExample(f, QStringLiteral("30/12/2026")), QStringLiteral("02/01/2027"));
}

// Runs the tests on a QCoreApplication, so no display is needed and nothing here may create a
// widget. The moc file is included below because the class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestListRules)
#include "tst_listrules.moc"
