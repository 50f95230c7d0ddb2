// The payees, categories and types pages run in the main window: their
// dialogs, the duplicate and validation messages, the payee search, the
// "Ver las operaciones" commands, and what reaches the shared file at the
// end of the run. Renames and deletions never touch the operations.

#include "storage/AtomicFile.h"
#include "model/CategoryTree.h"
#include "storage/Settings.h"
#include "model/Account.h"
#include "register/RegisterModel.h"
#include "ui/widgets/AlignedEdit.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/lists/CategoryTreeView.h"
#include "ui/lists/CategoryPage.h"
#include "ui/lists/PayeesPage.h"
#include "ui/lists/PaymentTypesPage.h"
#include "lists/PayeesModel.h"
#include "ui/lists/CategoryDialog.h"
#include "ui/lists/PayeeDialog.h"
#include "ui/lists/PaymentTypeDialog.h"
#include "AccountBuilder.h"
#include "ModalDialogs.h"
#include "Controls.h"
#include "TestSupport.h"
#include "model/Utils.h"
#include "storage/AccountFile.h"
#include "storage/SharedFile.h"
#include "ui/lists/PayeeSearchDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Presses OK; a dialog that refused stays open and is cancelled.
template <class T>
void pressOk(T *dialog)
{
    child<QPushButton>(dialog, "ButtonValider")->click();
    // The page command that opened the dialog returns only once the dialog is closed, so a refused
    // one has to be ended here or the test would wait on it.
    if (dialog->isVisible())
        dialog->reject();
}

// Writes an account with two debits: one has a subcategory, the other leaves it empty. Their
// payees, types and categories are the ones the later tests rename, delete or filter by. It
// returns void because QVERIFY leaves a function with a bare return.
void writeAccount(const QString &path)
{
    AccountBuilder b;
    const QStringList rows[] = {{"01/06/2024", "Tarjeta", "Luz", "Vivienda", "Electricidad", "50,00"},
                                {"05/06/2024", "Cheque", "Mercado", "Alimentación", "", "20,00"}};
    for (const QStringList &r : rows)
        b.operation(r[0]).type(r[1]).payee(r[2]).category(r[3], r[4]).debit(r[5]);
    QVERIFY(b.write(path));
}

// Joins type, payee, category and subcategory of each operation, in list order. The first
// operation of writeAccount() gives "Tarjeta|Luz|Vivienda|Electricidad" and the second
// "Cheque|Mercado|Alimentación|", with nothing after the last bar. Two such lists are equal only
// if no operation changed in these four texts, and dates and amounts are not compared.
QStringList operationTexts(const Account &account)
{
    QStringList rows;
    for (const Operation *op : account.Operations)
        rows << QStringList{op->Type, op->Payee, op->Category, op->Subcategory}.join(QLatin1Char('|'));
    return rows;
}

// Gives the payee held in the account's own list, not a copy, so a test sees later edits through
// the same pointer. A name that is not found gives null. The pointer must not be followed once the
// payee has been deleted.
Payee *payeeNamed(const Account &account, const QString &name)
{
    const int i = indexOfPayee(account.Payees, name);
    return i < 0 ? nullptr : account.Payees.at(i);
}

// The same lookup for payment types: the result points into the account's list, and it is null
// when no type has the name, which is how the tests check that a deletion took place.
PaymentType *typeNamed(const Account &account, const QString &name)
{
    const int i = indexOfType(account.Types, name);
    return i < 0 ? nullptr : account.Types.at(i);
}

} // namespace

// Drives the list pages through a real window and its dialogs. A test that needs a window makes
// its ScriptedUi first, because the window keeps using it until it is destroyed. Whatever has to
// happen inside a dialog is registered with whenShown() before the command that opens it, since
// that command does not return until the dialog has closed. Those callbacks usually collect texts
// in a list, which the test compares afterwards. Messages are read back from ui.boxes, and
// ui.answers holds the reply to the next question.
class TestLists : public QObject
{
    Q_OBJECT

private:
    // Made anew by init() for each test, so a shared file written by one test is not found by the
    // next. data() follows this pointer and can be called only between init() and cleanup().
    std::unique_ptr<IsolatedFolders> m_folders;
    QString data() const { return m_folders->dataFolder(); }

    // The window asks and tells through `ui`, made by the test before it.
    std::unique_ptr<MainWindow> newWindow(ScriptedUi &ui, const QString &account = QString())
    {
        auto w = std::make_unique<MainWindow>(ui);
        // Both options are turned off before formShow(), so that they already hold when the window
        // starts up.
        w->workspace().options.ConfirmExit = false;
        w->workspace().options.WelcomeScreen = false;
        // An empty path starts the window with no account open, which operationsCommands() relies
        // on. When formShow() fails the caller gets null instead of a half-started window.
        if (!w->formShow(account))
            return nullptr;
        return w;
    }
    // A window whose payee list holds these names.
    std::unique_ptr<MainWindow> windowWithPayees(ScriptedUi &ui, const QStringList &names, const QString &account = QString())
    {
        auto w = newWindow(ui, account);
        for (const QString &n : names) {
            // The payee goes into the account's list as a raw pointer and is not deleted here, so
            // it has to be on the heap and not a local.
            auto *t = new Payee;
            t->Name = n;
            w->session().account().Payees.append(t);
        }
        // The names were appended straight to the list, without the session's knowledge. One
        // commit after the loop reports them all as a change of the lists.
        w->session().edit(RecordChange::Lists).commit();
        return w;
    }

private Q_SLOTS:
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        // The example in the payment type dialog speaks of an operation of 15/06/2024, so the text
        // expected in typeDialogFieldsAndMessages() depends on this day.
        Dates::setTodayForTesting(QDate(2024, 6, 15));
    }
    void cleanup()
    {
        m_folders.reset();
        Dates::setTodayForTesting(QDate());
    }

    void payeeAddModifyDelete();
    void payeeDialogFieldsAndMessages();
    void payeeDialogCombos();
    void payeeSearch();
    void memorizeFromTheEditor();
    void categoryTreeThroughTheDialog();
    void categoryDialogMessages();
    void typesThroughTheDialog();
    void typeDialogFieldsAndMessages();
    void typeAddedWhileTheEditorIsShown();
    void renamesAndDeletionsLeaveTheOperations();
    void operationsCommands();
    void popupStates();
};

// Follows one payee from its creation to its deletion through the same pointer. It is added as
// "Iberdrola", changed to "Iberdrola Norte", then to "agua", and removed. "Agua" is there from the
// start, serves as the name to collide with, and is the one payee left for the shared file.
void TestLists::payeeAddModifyDelete()
{
    ScriptedUi ui;
    auto w = windowWithPayees(ui, {"Agua"});
    w->setActivePage(MainPage::Payees);

    QString title;
    // The callback has to be in place before addPayee(), which runs the dialog and returns only
    // when it has closed.
    whenShown<PayeeDialog>([&title](PayeeDialog *f) {
        title = f->windowTitle();
        child<QLineEdit>(f, "EditNom")->setFocus();
        // The name is typed key by key, so that it passes through the field's key handling: "
        // iberdrola" must come out as "Iberdrola".
        QTest::keyClicks(child<QLineEdit>(f, "EditNom"), " iberdrola");
        child<QLineEdit>(f, "EditTele")->setText(QStringLiteral("900 225 235"));
        child<QLineEdit>(f, "edtCodBanco")->setText(QStringLiteral("2100"));
        // The box is ticked before the category and amount are filled in, because those fields are
        // disabled until then.
        child<QCheckBox>(f, "CheckVentile")->click();
        child<QComboBox>(f, "ComboCat")->setEditText(QStringLiteral("Hogar"));
        child<QComboBox>(f, "ComboScat")->setEditText(QStringLiteral("Luz"));
        child<QLineEdit>(f, "EditMontant")->setFocus();
        // The amount is typed with a point and one decimal, "45.5", and must be stored with a
        // comma and two, "45,50".
        QTest::keyClicks(child<QLineEdit>(f, "EditMontant"), "45.5");
        pressOk(f);
    });
    w->payeesPage()->addPayee();
    QCOMPARE(title, QStringLiteral("Añadir un tercero"));
    Payee *t = payeeNamed(w->session().account(), QStringLiteral("Iberdrola"));
    QVERIFY(t);
    QCOMPARE(t->Name, QStringLiteral("Iberdrola")); // capital first letter, no leading blank
    QCOMPARE(t->Phone, QStringLiteral("900 225 235"));
    QCOMPARE(t->BankCode, QStringLiteral("2100"));
    QCOMPARE(t->Category, QStringLiteral("Hogar"));
    QCOMPARE(t->Subcategory, QStringLiteral("Luz"));
    QCOMPARE(t->Amount, QStringLiteral("45,50"));
    QVERIFY(t->AutoComplete);
    QCOMPARE(w->payeesPage()->selectedPayee(), t);
    // The new category and subcategory joined the tree.
    QCOMPARE(w->categoryTree()->subcategoriesOf(QStringLiteral("Hogar")), QStringList{"Luz"});
    QVERIFY(ui.boxes.isEmpty());

    // A name that differs only in letter case is refused.
    whenShown<PayeeDialog>([](PayeeDialog *f) {
        child<QLineEdit>(f, "EditNom")->setText(QStringLiteral("IBERDROLA"));
        pressOk(f);
    });
    w->payeesPage()->addPayee();
    QCOMPARE(ui.lastText(), QStringLiteral("Este tercero ya existe en la lista"));
    // "Agua" and "Iberdrola" make two, so the refused "IBERDROLA" added nothing.
    QCOMPARE(w->session().account().Payees.count(), 2);

    // Modify: the fields come preset; unchecking the remember box empties the operation.
    QStringList seen;
    whenShown<PayeeDialog>([&seen](PayeeDialog *f) {
        seen << f->windowTitle() << child<QLineEdit>(f, "EditNom")->text() << (child<QCheckBox>(f, "CheckVentile")->isChecked() ? "on" : "off")
             << child<QComboBox>(f, "ComboCat")->currentText() << child<QLineEdit>(f, "EditMontant")->text();
        child<QLineEdit>(f, "EditNom")->setText(QStringLiteral("Iberdrola Norte"));
        child<QCheckBox>(f, "CheckVentile")->click();
        // Category and amount are joined into one text, so the single empty string expected below
        // shows that unticking the box emptied both. The last entry shows that the category field
        // was disabled again.
        seen << child<QComboBox>(f, "ComboCat")->currentText() + child<QLineEdit>(f, "EditMontant")->text() << (child<QComboBox>(f, "ComboCat")->isEnabled() ? "enabled" : "disabled");
        pressOk(f);
    });
    w->payeesPage()->selectPayee(t);
    w->payeesPage()->modifyPayee();
    QCOMPARE(seen, (QStringList{"Modificar el tercero", "Iberdrola", "on", "Hogar", "45,50", "", "disabled"}));
    QCOMPARE(t->Name, QStringLiteral("Iberdrola Norte"));
    QVERIFY(t->Category.isEmpty() && t->Amount.isEmpty() && !t->AutoComplete);
    QCOMPARE(t->Phone, QStringLiteral("900 225 235"));
    // The edit must change the payee in place: the pointer taken after the addition still has to
    // be the selected one.
    QCOMPARE(w->payeesPage()->selectedPayee(), t);

    // Renaming onto an existing name is accepted.
    whenShown<PayeeDialog>([](PayeeDialog *f) {
        child<QLineEdit>(f, "EditNom")->setText(QStringLiteral("agua"));
        pressOk(f);
    });
    w->payeesPage()->modifyPayee();
    // The list now holds "Agua" and "agua". The check for duplicates that stopped "IBERDROLA"
    // applies when adding, not when modifying.
    QCOMPARE(t->Name, QStringLiteral("agua"));

    // Delete: "No" keeps it, "Yes" removes it.
    ui.boxes.clear();
    // The reply has to be set before the command, which asks its question and acts on the answer
    // before it returns.
    ui.answers = {mrNo};
    w->payeesPage()->deletePayee();
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.boxes[0].text, QStringLiteral("¿Eliminar el tercero <agua>?"));
    QCOMPARE(ui.boxes[0].caption, QStringLiteral("Pregunta"));
    QCOMPARE(w->session().account().Payees.count(), 2);
    ui.answers = {mrYes};
    w->payeesPage()->deletePayee();
    // Only the address of t is looked up here. The payee has been removed, so t must not be
    // followed from this point on.
    QCOMPARE(w->session().account().Payees.indexOf(t), -1);
    QCOMPARE(w->session().account().Payees.count(), 1);
    // The grid's model has to drop the row as well, or the page would go on showing a payee that
    // the account no longer has.
    QCOMPARE(w->payeesPage()->model()->rowCount(), 1);

    // A double click on a row modifies it.
    bool opened = false;
    whenShown<PayeeDialog>([&opened](PayeeDialog *f) {
        opened = f->windowTitle() == QStringLiteral("Modificar el tercero");
        // Rejecting leaves the one remaining payee as it was, so the shared file can be checked
        // for "Agua" below.
        f->reject();
    });
    QTableView *grid = child<QTableView>(w, "GrilleTiers");
    // The signal is emitted directly instead of sending mouse events. Row 0 exists because "Agua"
    // is still in the list.
    emit grid->doubleClicked(grid->model()->index(0, 0));
    QVERIFY(opened);

    // At the end of the run the shared file holds the payee list as it stands.
    w.reset();
    Account read;
    CategoryTree tree;
    QVERIFY(readSharedDocument(ReadAll(sharedFilePath(data())), read, tree));
    QCOMPARE(read.Payees.count(), 1);
    QCOMPARE(read.Payees.at(0)->Name, QStringLiteral("Agua"));
    // The category entered with the deleted payee stays: removing a payee takes nothing out of the
    // category tree.
    QVERIFY(tree.contains(QStringLiteral("Hogar")));
}

// Looks at the dialog in three states: as it opens, after the remember box is ticked, and after OK
// with a blank name and a bad amount. Each step adds to one list, so the order of the entries
// compared at the end is the order of the steps.
void TestLists::payeeDialogFieldsAndMessages()
{
    ScriptedUi ui;
    auto w = newWindow(ui);
    QStringList seen;
    whenShown<PayeeDialog>([&seen](PayeeDialog *f) {
        auto *categoryCombo = child<QComboBox>(f, "ComboCat");
        auto *amountEdit = child<QLineEdit>(f, "EditMontant");
        // The operation's fields wait for the remember box.
        seen << (categoryCombo->isEnabled() ? "enabled" : "disabled") << (child<QToolButton>(f, "SpeedB_Calc")->isEnabled() ? "calc" : "nocalc");
        // Three blanks must count as no name at all. This is what makes the dialog refuse OK
        // further down.
        child<QLineEdit>(f, "EditNom")->setText(QStringLiteral("   "));
        child<QCheckBox>(f, "CheckVentile")->click();
        seen << (categoryCombo->isEnabled() ? "enabled" : "disabled");
        // The category list is the tree's, sorted.
        seen << categoryCombo->itemText(0);
        // An amount that is no number is emptied on leaving; zero stays as typed.
        amountEdit->setText(QStringLiteral("0"));
        // Calls the handler for leaving the amount field directly, so the check does not depend on
        // where the focus is.
        f->amountLeft();
        seen << amountEdit->text();
        amountEdit->setText(QStringLiteral("abc"));
        // click() does not move the focus itself, so the amount must be emptied as part of the OK
        // handling. The dialog then stays open because of the name.
        child<QPushButton>(f, "ButtonValider")->click();
        seen << amountEdit->text() << (f->isVisible() ? "open" : "closed")
             << QString::number(child<QTabWidget>(f, "PageControl")->currentIndex());
        f->reject();
    });
    w->payeesPage()->addPayee();
    QCOMPARE(seen, (QStringList{"disabled", "nocalc", "enabled", "Ahorro", "0", "", "open", "0"}));
    // One message, and it names the missing payee name only: the unusable amount was emptied
    // without being reported.
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.boxes[0].text, QStringLiteral("Este tercero no puede validarse:\n\n- Nombre de tercero no introducido"));
    QCOMPARE(w->session().account().Payees.count(), 0);
}

void TestLists::payeeDialogCombos()
{
    ScriptedUi ui;
    auto w = newWindow(ui);
    CategoryTree *tree = w->categoryTree();
    // Counted once, before both passes. The pass without completion must leave this number alone,
    // so the pass with it can expect exactly one more.
    const int before = tree->count();
    // Completion is off in the first pass and on in the second. The other way round, "Mascotas"
    // would already be in the tree when the pass without completion checks that it is missing.
    for (bool complete : {false, true}) {
        w->workspace().options.Ok_CompletList = complete;
        QStringList seen;
        whenShown<PayeeDialog>([&seen](PayeeDialog *f) {
            auto *categoryCombo = child<QComboBox>(f, "ComboCat");
            auto *subcategoryCombo = child<QComboBox>(f, "ComboScat");
            child<QLineEdit>(f, "EditNom")->setText(QStringLiteral("Luz"));
            child<QCheckBox>(f, "CheckVentile")->click();
            child<QTabWidget>(f, "PageControl")->setCurrentIndex(1);
            // A capital first letter and no leading blank in the combos.
            categoryCombo->setFocus();
            QTest::keyClicks(categoryCombo, " vivienda");
            // " vivienda" typed key by key must read "Vivienda", which is also a category of the
            // tree, so its subcategories can be listed next.
            seen << categoryCombo->currentText();
            // Entering the subcategory combo lists the category's subcategories.
            f->subcategoryEntered();
            seen << QString::number(subcategoryCombo->count()) << subcategoryCombo->itemText(0);
            // Choosing another category from the list empties the subcategory.
            subcategoryCombo->setEditText(QStringLiteral("Gas"));
            // Called directly, with the category text unchanged. Even so, "Gas" has to go, because
            // a choice from the list always clears the subcategory.
            f->categoryChosen();
            seen << subcategoryCombo->currentText();
            // A new category typed with trailing blanks is kept without them.
            categoryCombo->setEditText(QStringLiteral("Mascotas  "));
            f->categoryLeft();
            // The text loses its trailing blanks in both passes. Whether the combo also lists the
            // new name depends on the completion option, hence the sixth entry that is compared on
            // its own below.
            seen << categoryCombo->currentText() << (categoryCombo->findText(QStringLiteral("Mascotas")) >= 0 ? "listed" : "-");
            subcategoryCombo->setEditText(QStringLiteral("Veterinario"));
            f->subcategoryLeft();
            pressOk(f);
        });
        w->payeesPage()->addPayee();
        QCOMPARE(seen.mid(0, 5), (QStringList{"Vivienda", "10", "Agua", "", "Mascotas"}));
        QCOMPARE(seen.at(5), QString::fromLatin1(complete ? "listed" : "-"));
        // The payee keeps what was typed; the tree takes it only with completion on.
        QCOMPARE(payeeNamed(w->session().account(), QStringLiteral("Luz"))->Category, QStringLiteral("Mascotas"));
        // count() covers categories only: "Mascotas" adds one, and "Veterinario" goes under it
        // without being counted.
        QCOMPARE(tree->count(), complete ? before + 1 : before);
        QCOMPARE(tree->subcategoriesOf(QStringLiteral("Mascotas")),
                 complete ? QStringList{"Veterinario"} : QStringList());
        // "Luz" has to be deleted before the next pass, which adds a payee of the same name and
        // would be refused as a duplicate.
        ui.answers = {mrYes};
        w->payeesPage()->selectPayee(payeeNamed(w->session().account(), QStringLiteral("Luz")));
        w->payeesPage()->deletePayee();
    }
}

// Runs eight searches in one opening of the dialog and notes after each the selected payee and the
// row where the next search starts. Rows count from 1 here: a match on row 2 makes the next search
// start at 3.
void TestLists::payeeSearch()
{
    ScriptedUi ui;
    auto w = windowWithPayees(ui, {"Mario", "Arturo", "Zoe", "Luz", "Carla"});
    w->setActivePage(MainPage::Payees);
    QStringList found;
    int startAfterChange = 0;
    whenShown<PayeeSearchDialog>([&](PayeeSearchDialog *f) {
        // Notes both values after each click, as in "Carla@3". The start row tells a search that
        // found nothing from one that found the same payee again, since the selection alone stays
        // the same.
        const auto search = [&] {
            child<QPushButton>(f, "ButtonSearch")->click();
            const Payee *t = w->payeesPage()->selectedPayee();
            found << (t ? t->Name : QStringLiteral("-")) + QLatin1Char('@') + QString::number(f->searchStartRow());
        };
        child<QLineEdit>(f, "EditSearch")->setText(QStringLiteral("ar"));
        // Three of the four clicks match: Arturo on row 1, Carla on row 2 and Mario on row 4. The
        // fourth starts at row 5, where Zoe has no "ar", so Mario stays selected and the start
        // goes back to 1.
        for (int i = 0; i < 4; ++i)
            search();
        // Shows that the search really begins again at the top: it finds Arturo a second time.
        search();
        child<QCheckBox>(f, "CheckOccurence")->click();
        // The start was 2 after the last match, so the 1 expected below shows that changing this
        // box begins the search again.
        startAfterChange = f->searchStartRow();
        child<QLineEdit>(f, "EditSearch")->setText(QStringLiteral("CARLA"));
        search();
        // The first "CARLA" matches on row 2 whatever the letter case. This second one starts at
        // row 3, finds nothing more and brings the second message.
        search();
        child<QLineEdit>(f, "EditSearch")->setText(QStringLiteral("   "));
        search();
        child<QPushButton>(f, "ButtonClose")->click();
    });
    w->payeesPage()->searchPayee();
    // Grid order: Arturo, Carla, Luz, Mario, Zoe. After the last match the
    // search says so and starts again from the first row.
    QCOMPARE(found, (QStringList{"Arturo@2", "Carla@3", "Mario@5", "Mario@1", "Arturo@2", "Carla@3", "Carla@1",
                                 "Carla@1"}));
    QCOMPARE(startAfterChange, 1);
    // The two messages belong to the two searches that ran out of matches. The last search, for
    // blanks only, shows none and leaves selection and start row alone.
    QCOMPARE(ui.boxes.size(), 2);
    QCOMPARE(ui.boxes[0].text, QStringLiteral("Registro no encontrado"));
}

// Runs the payee dialog on a payee that belongs to no account, the way an operation is memorized.
// The function edits the object it is given, so the checks afterwards read the local variable.
void TestLists::memorizeFromTheEditor()
{
    ScriptedUi ui;
    auto w = newWindow(ui);
    Payee payee;
    payee.Name = QStringLiteral("Luz");
    payee.Phone = QStringLiteral("1");
    payee.Category = QStringLiteral("Vivienda");
    payee.Subcategory = QStringLiteral("Electricidad");
    payee.Amount = QStringLiteral("50,00");
    QStringList seen;
    whenShown<PayeeDialog>([&seen](PayeeDialog *f) {
        // The name cannot be edited here, and the dialog opens on its second tab with the remember
        // box already ticked.
        seen << f->windowTitle() << (child<QLineEdit>(f, "EditNom")->isReadOnly() ? "read-only" : "editable")
             << (child<QCheckBox>(f, "CheckVentile")->isChecked() ? "on" : "off") << child<QComboBox>(f, "ComboCat")->currentText()
             << QString::number(child<QTabWidget>(f, "PageControl")->currentIndex());
        // The marker for split operations is entered as category. The payee must keep "Vivienda",
        // and the marker must not get into the tree, while the note entered beside it is taken.
        child<QComboBox>(f, "ComboCat")->setEditText(kSplitCategory);
        child<QLineEdit>(f, "EditNote")->setText(QStringLiteral("Factura"));
        pressOk(f);
    });
    QVERIFY(memorizePayeeOperation(ui, w.get(), payee, w->categoryTree(), w->workspace().options.Ok_CompletList));
    QCOMPARE(seen, (QStringList{"Memorizar esta operación", "read-only", "on", "Vivienda", "1"}));
    QCOMPARE(payee.Category, QStringLiteral("Vivienda")); // the split marker keeps the category
    QCOMPARE(payee.Note, QStringLiteral("Factura"));
    QCOMPARE(payee.Amount, QStringLiteral("50,00"));
    QVERIFY(payee.AutoComplete);
    QVERIFY(!w->categoryTree()->contains(kSplitCategory));
}

// Adds, renames and deletes categories and subcategories in one window. The later steps build on
// the tree the earlier ones left, so their order matters. At the end the shared file is read back
// to see that the final state was written.
void TestLists::categoryTreeThroughTheDialog()
{
    ScriptedUi ui;
    auto w = newWindow(ui);
    w->setActivePage(MainPage::CategoryList);
    CategoryTree *tree = w->categoryTree();
    // Prepares the next dialog to enter a name and press OK, checking the title when one is given.
    // Name and title are captured by value, because the callback runs after this helper has
    // returned.
    const auto named = [](const QString &name, const QString &title = QString()) {
        whenShown<CategoryDialog>([name, title](CategoryDialog *f) {
            if (!title.isEmpty())
                QCOMPARE(f->windowTitle(), title);
            child<QLineEdit>(f, "EditNom")->setText(name);
            pressOk(f);
        });
    };
    // The tree is sorted by text from the start.
    QCOMPARE(tree->name(0), QStringLiteral("Ahorro"));
    QCOMPARE(tree->name(tree->count() - 1), QStringLiteral("Vivienda"));

    // Clears the modified state, so that isModified() further down can only come from the category
    // added in between.
    w->session().markUnchanged();
    named(QStringLiteral("ocio"), QStringLiteral("Nueva categoría"));
    w->categoryPage()->addCategory();
    QCOMPARE(ui.lastText(), QStringLiteral("La categoría <Ocio> ya existe"));
    named(QStringLiteral("  viajes & más "));
    w->categoryPage()->addCategory();
    // From "  viajes & más " the outer blanks go, the first letter becomes a capital and the
    // ampersand turns into a blank. With the blanks on either side of it that makes three in a
    // row.
    const int viajes = tree->indexOf(QStringLiteral("Viajes   más"));
    QVERIFY(viajes >= 0);
    QCOMPARE(w->categoryPage()->selectedCategory().Category, viajes);
    QVERIFY(w->session().isModified());
    named(kSplitCategory);
    w->categoryPage()->addCategory();
    QCOMPARE(ui.lastText(),
             QStringLiteral("El nombre de esta categoría [Operación desglosada] está reservada al programa"));
    QVERIFY(!tree->contains(kSplitCategory));

    // Subcategories: under the selected category, beside the selected subcategory.
    const int ocio = tree->indexOf(QStringLiteral("Ocio"));
    // A second value of 0 or more picks a subcategory, while -1 stands for the category itself.
    // With "Cine" selected, the new name must join "Ocio" and not go under "Cine".
    w->categoryPage()->selectCategory(CategoryNode{ocio, 0});
    named(QStringLiteral("teatro"), QStringLiteral("Nueva subcategoría"));
    w->categoryPage()->addSubcategory();
    // "Teatro" takes its sorted place before "Viaje" instead of going to the end.
    QCOMPARE(tree->subcategories(ocio), (QStringList{"Cine", "Espectáculo", "Teatro", "Viaje"}));
    QCOMPARE(categoryNodeText(*tree, w->categoryPage()->selectedCategory()), QStringLiteral("Teatro"));
    named(QStringLiteral("CINE"));
    w->categoryPage()->addSubcategory();
    // The comparison ignores letter case, but the message quotes the name as typed, "CINE", and
    // not the "Cine" that the list holds.
    QCOMPARE(ui.lastText(), QStringLiteral("La subcategoría <CINE> ya existe"));

    // Rename: a category may not take the reserved name; a subcategory may.
    w->categoryPage()->selectCategory(CategoryNode{ocio, -1});
    QString preset;
    whenShown<CategoryDialog>([&preset](CategoryDialog *f) {
        preset = f->windowTitle() + QLatin1Char('|') + child<QLineEdit>(f, "EditNom")->text();
        child<QLineEdit>(f, "EditNom")->setText(kSplitCategory);
        pressOk(f);
    });
    w->categoryPage()->modifyCategory();
    QCOMPARE(preset, QStringLiteral("Modificar la categoría|Ocio"));
    QCOMPARE(ui.lastText(),
             QStringLiteral("El nombre de esta categoría [Operación desglosada] está reservada al programa"));
    // The refused rename must leave the old name in place.
    QCOMPARE(tree->name(ocio), QStringLiteral("Ocio"));
    named(QStringLiteral("diversión"));
    w->categoryPage()->modifyCategory();
    // The index ocio is still good here because renaming does not sort the tree again. The steps
    // below go on using it for the same category.
    QCOMPARE(tree->name(ocio), QStringLiteral("Diversión")); // kept in place, no sort
    w->categoryPage()->selectCategory(CategoryNode{ocio, 0});
    named(kSplitCategory, QStringLiteral("Modificar la subcategoría"));
    w->categoryPage()->modifyCategory();
    // The same text is accepted for a subcategory and takes the place "Cine" had. The name is
    // reserved among categories only.
    QCOMPARE(tree->subcategories(ocio).at(0), kSplitCategory);

    // Delete: "No" keeps it; "Yes" takes the category with its subcategories.
    w->categoryPage()->selectCategory(CategoryNode{ocio, -1});
    const int count = tree->count();
    ui.answers = {mrNo};
    w->categoryPage()->deleteCategory();
    QCOMPARE(ui.lastText(), QStringLiteral("¿Eliminar <Diversión>?"));
    QCOMPARE(tree->count(), count);
    ui.answers = {mrYes};
    w->categoryPage()->deleteCategory();
    // Down by exactly one although the category had four subcategories, since those are not part
    // of count().
    QCOMPARE(tree->count(), count - 1);
    QVERIFY(!tree->contains(QStringLiteral("Diversión")));

    CategoryTreeView *view = child<CategoryTreeView>(w, "TreeCat");
    w->categoryPage()->expandAll();
    // Row 1 is looked at after each of the two commands, so the second check proves a change and
    // not just a view that was collapsed all along.
    QVERIFY(view->isExpanded(view->model()->index(1, 0)));
    w->categoryPage()->collapseAll();
    QVERIFY(!view->isExpanded(view->model()->index(1, 0)));

    // The tree and the view belong to the window and are not used past this line. The checks that
    // follow read a fresh tree from the shared file, which is written as the window goes.
    w.reset();
    Account read;
    CategoryTree written;
    QVERIFY(readSharedDocument(ReadAll(sharedFilePath(data())), read, written));
    QVERIFY(written.contains(QStringLiteral("Viajes   más")));
    QVERIFY(!written.contains(QStringLiteral("Ocio")));
    QVERIFY(!written.contains(QStringLiteral("Diversión")));
}

// Tries a category dialog (kind 0) and a subcategory dialog (kind 1) without a main window. Both
// get a name with nothing usable in it, and each must show its own wording.
void TestLists::categoryDialogMessages()
{
    ScriptedUi ui;
    for (int kind : {0, 1}) {
        // The dialog arrives as a raw pointer and is owned here, so each round destroys its own,
        // which is still open at that point.
        std::unique_ptr<CategoryDialog> f(CategoryDialog::createWithKind(ui, kind));
        // show() returns at once, unlike a modal run, so the test can press OK itself without a
        // whenShown() callback.
        f->show();
        // A semicolon between blanks counts as an empty name: the character is not accepted as
        // part of a category name.
        child<QLineEdit>(f, "EditNom")->setText(QStringLiteral(" ; "));
        child<QPushButton>(f, "ButtonValider")->click();
        QVERIFY(f->isVisible());
    }
    QCOMPARE(ui.boxes.size(), 2);
    QCOMPARE(ui.boxes[0].text,
             QStringLiteral("Esta categoría no puede validarse:\n\n- El nombre de la categoría no ha sido introducido"));
    QCOMPARE(ui.boxes[1].text, QStringLiteral("Esta subcategoría no puede validarse:\n\n- El nombre de la subcategoría no "
                                              "ha sido introducido"));
}

// Takes a payment type through adding, a refused duplicate, two edits and deletion, then adds
// another to see it in the shared file. A new account already has types of its own, "Cheque" among
// them, so counts are compared with the number at the start.
void TestLists::typesThroughTheDialog()
{
    ScriptedUi ui;
    auto w = newWindow(ui);
    w->setActivePage(MainPage::PaymentTypes);
    const int before = w->session().account().Types.count();
    QString title;
    whenShown<PaymentTypeDialog>([&title](PaymentTypeDialog *f) {
        title = f->windowTitle() + QLatin1Char('|') + (child<QRadioButton>(f, "chkGasto")->isChecked() ? "Gasto" : "Ingreso") + QLatin1Char('|')
            + child<QComboBox>(f, "ComboModeValue")->currentText();
        child<QLineEdit>(f, "EditNom")->setText(QStringLiteral("Visa"));
        child<QLineEdit>(f, "EditComment")->setText(QStringLiteral("Tarjeta Visa"));
        // The rule is chosen before the two days are entered, because their fields depend on it
        // and are emptied when the rule does not use them.
        child<QComboBox>(f, "ComboModeValue")->setCurrentText(QStringLiteral("El"));
        child<QLineEdit>(f, "EditJourValue")->setText(QStringLiteral("5"));
        child<QLineEdit>(f, "EditArreteValue")->setText(QStringLiteral("25"));
        pressOk(f);
    });
    w->paymentTypesPage()->addPaymentType();
    QCOMPARE(title, QStringLiteral("Añadir un tipo|Gasto|Ninguno"));
    PaymentType *visa = typeNamed(w->session().account(), QStringLiteral("Visa"));
    QVERIFY(visa);
    // 0 stands for "Gasto", the choice the dialog opens with. The edit further down switches to
    // "Ingreso" and expects 1.
    QCOMPARE(visa->OperationType, quint8(0));
    QCOMPARE(visa->ModeValue, QStringLiteral("El"));
    QCOMPARE(visa->DayValue, QStringLiteral("5"));
    QCOMPARE(visa->CutOffValue, QStringLiteral("25"));
    QCOMPARE(w->paymentTypesPage()->selectedType(), visa);

    // Another case or trailing blanks make the same name.
    whenShown<PaymentTypeDialog>([](PaymentTypeDialog *f) {
        child<QLineEdit>(f, "EditNom")->setText(QStringLiteral("VISA  "));
        pressOk(f);
    });
    w->paymentTypesPage()->addPaymentType();
    QCOMPARE(ui.lastText(), QStringLiteral("Este nombre de tipo ya existe"));
    QCOMPARE(w->session().account().Types.count(), before + 1);

    // Modify: preset fields; keeping its own name is accepted, taking another's is not.
    QStringList seen;
    // The first six entries are the fields as they were preset. The last two are the cut-off day
    // after the rule has changed.
    whenShown<PaymentTypeDialog>([&seen](PaymentTypeDialog *f) {
        seen << f->windowTitle() << child<QLineEdit>(f, "EditNom")->text() << child<QComboBox>(f, "ComboModeValue")->currentText() << child<QLineEdit>(f, "EditJourValue")->text()
             << child<QLineEdit>(f, "EditArreteValue")->text() << (child<QLineEdit>(f, "EditArreteValue")->isEnabled() ? "enabled" : "disabled");
        child<QLineEdit>(f, "EditNom")->setText(QStringLiteral("visa"));
        child<QRadioButton>(f, "chkIngreso")->click();
        // "Después" uses no cut-off day: the 25 is removed at once and the field disabled, so
        // CutOffValue must be stored empty.
        child<QComboBox>(f, "ComboModeValue")->setCurrentText(QStringLiteral("Después"));
        seen << child<QLineEdit>(f, "EditArreteValue")->text() << (child<QLineEdit>(f, "EditArreteValue")->isEnabled() ? "enabled" : "disabled");
        pressOk(f);
    });
    w->paymentTypesPage()->modifyPaymentType();
    QCOMPARE(seen, (QStringList{"Cambiar el tipo", "Visa", "El", "5", "25", "enabled", "", "disabled"}));
    QCOMPARE(visa->Name, QStringLiteral("visa"));
    QCOMPARE(visa->OperationType, quint8(1));
    QCOMPARE(visa->ModeValue, QStringLiteral("Después"));
    QVERIFY(visa->CutOffValue.isEmpty());
    whenShown<PaymentTypeDialog>([](PaymentTypeDialog *f) {
        // "Cheque" is another type of the account and differs only in letter case, so this rename
        // is refused. The change from "Visa" to "visa" passed because it met only the type's own
        // name.
        child<QLineEdit>(f, "EditNom")->setText(QStringLiteral("cheque"));
        pressOk(f);
    });
    w->paymentTypesPage()->selectType(visa);
    w->paymentTypesPage()->modifyPaymentType();
    QCOMPARE(ui.lastText(), QStringLiteral("Este nombre de tipo ya existe"));
    QCOMPARE(visa->Name, QStringLiteral("visa"));

    ui.answers = {mrNo};
    w->paymentTypesPage()->deletePaymentType();
    QCOMPARE(ui.lastText(), QStringLiteral("¿Eliminar el tipo <visa>?"));
    QVERIFY(typeNamed(w->session().account(), QStringLiteral("visa")));
    ui.answers = {mrYes};
    w->paymentTypesPage()->deletePaymentType();
    QVERIFY(!typeNamed(w->session().account(), QStringLiteral("visa")));

    // Added again, it reaches the shared file at the end of the run.
    whenShown<PaymentTypeDialog>([](PaymentTypeDialog *f) {
        child<QLineEdit>(f, "EditNom")->setText(QStringLiteral("Bizum"));
        child<QRadioButton>(f, "chkIngreso")->click();
        pressOk(f);
    });
    w->paymentTypesPage()->addPaymentType();
    // The account is out of reach once the window is gone, so the checks below rest on the shared
    // file alone.
    w.reset();
    Account read;
    CategoryTree tree;
    QVERIFY(readSharedDocument(ReadAll(sharedFilePath(data())), read, tree));
    const int i = indexOfType(read.Types, QStringLiteral("Bizum"));
    QVERIFY(i >= 0);
    QCOMPARE(read.Types.at(i)->OperationType, quint8(1));
    // The deleted type must not come back when the lists are written out.
    QCOMPARE(indexOfType(read.Types, QStringLiteral("visa")), -1);
}

// Works on the dialog alone, shown without a modal loop, so each field can be checked as soon as
// it changes. The first OK is refused with three messages in one box. The second, with a name and
// a rule that needs no days, is accepted.
void TestLists::typeDialogFieldsAndMessages()
{
    ScriptedUi ui;
    PaymentTypeDialog f(ui);
    f.setFields(PaymentTypeFields());
    f.show();
    // Keyboard focus goes to widgets of the active window, so the dialog is made active before
    // setFocus() and the typed keys.
    QApplication::setActiveWindow(&f);
    auto *nameEdit = child<QLineEdit>(&f, "EditNom");
    auto *dayEdit = child<QLineEdit>(&f, "EditJourValue");
    auto *cutOffDayEdit = child<QLineEdit>(&f, "EditArreteValue");
    auto *ruleCombo = child<QComboBox>(&f, "ComboModeValue");
    auto *okButton = child<QPushButton>(&f, "ButtonValider");
    auto *exampleLabel = child<QLabel>(&f, "LabelExample");
    // Names: capital first letter, no leading blank, no digit.
    nameEdit->setFocus();
    QTest::keyClicks(nameEdit, " visa 2 oro");
    // The leading blank and the "2" are dropped and the "v" becomes a capital. The blanks on both
    // sides of the digit stay, which leaves two in the middle.
    QCOMPARE(nameEdit->text(), QStringLiteral("Visa  oro"));
    QVERIFY(!dayEdit->isEnabled());
    ruleCombo->setCurrentText(QStringLiteral("El"));
    QVERIFY(dayEdit->isEnabled() && cutOffDayEdit->isEnabled());
    dayEdit->setFocus();
    // The "x" is not taken, so "4" and "5" come together as 45, which is no day of a month. The 31
    // typed next is the highest one.
    QTest::keyClicks(dayEdit, "4x5");
    QCOMPARE(dayEdit->text(), QString()); // 45 is emptied at once
    QTest::keyClicks(dayEdit, "31");
    QCOMPARE(dayEdit->text(), QStringLiteral("31"));
    dayEdit->setText(QStringLiteral("0"));
    QCOMPARE(dayEdit->text(), QStringLiteral("0"));
    dayEdit->clear();
    // With the name and both days empty under the rule "El", OK has three things to report, and
    // they must come in one message.
    nameEdit->clear();
    okButton->click();
    QVERIFY(f.isVisible());
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.boxes[0].text, QStringLiteral("Este tipo no es válido:\n\n- Nombre de tipo no introducido\n- El día de "
                                              "valor no ha sido introducido\n- El día no ha sido introducido"));
    nameEdit->setText(QStringLiteral("Visa"));
    dayEdit->setText(QStringLiteral("5"));
    cutOffDayEdit->setText(QStringLiteral("25"));
    // The 15th is before the cut-off day 25, so the value date is the 5th of the next month:
    // 15/06/2024 gives 05/07/2024.
    QCOMPARE(exampleLabel->text(), QStringLiteral("Una operación del 15/06/2024 tendrá la fecha valor 05/07/2024."));
    ruleCombo->setCurrentText(QStringLiteral("Ninguno"));
    QVERIFY(dayEdit->text().isEmpty() && cutOffDayEdit->text().isEmpty());
    // Changing to "Ninguno" emptied both days, and without them OK now passes: they are required
    // only by a rule that uses them.
    okButton->click();
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QVERIFY(!f.isIncome());
}

// Checks that a change made on the types page names the added type, which an open editor could
// then take over. No editor is opened: the test sets the window's FormEditShown flag itself and
// listens in the editor's place.
void TestLists::typeAddedWhileTheEditorIsShown()
{
    ScriptedUi ui;
    auto w = newWindow(ui);
    QStringList told;
    // What an editor shown would take: the type named by the change.
    QObject context;
    // The connection is tied to context, which is destroyed before told and the window. It
    // therefore ends before the list it writes to is gone.
    QObject::connect(&w->session(), &AccountSession::changed, &context, [&told, &w](const AccountChange &change) {
        if (w->FormEditShown && !change.addedType.isEmpty())
            told << change.addedType;
    });
    const auto addType = [&w](const QString &name) {
        whenShown<PaymentTypeDialog>([name](PaymentTypeDialog *f) {
            child<QLineEdit>(f, "EditNom")->setText(name);
            pressOk(f);
        });
        w->paymentTypesPage()->addPaymentType();
    };
    addType(QStringLiteral("Bizum"));
    QVERIFY(told.isEmpty()); // no editor shown
    w->FormEditShown = true;
    addType(QStringLiteral("Paypal"));
    // "paypal" matches "Paypal" but for letter case, so the dialog refuses it and no change names
    // it. A second entry in told would mean that a refused type was announced.
    addType(QStringLiteral("paypal")); // refused: nothing to tell
    w->FormEditShown = false;
    QCOMPARE(told, QStringList{"Paypal"});
}

// Renames one entry and deletes another on each of the three pages, choosing names that the two
// operations use. The operations are compared in memory, then in the register, and last in the
// account file once the window is gone.
void TestLists::renamesAndDeletionsLeaveTheOperations()
{
    ScriptedUi ui;
    const QString file = data() + QStringLiteral("/Casa.qzf");
    writeAccount(file);
    auto w = windowWithPayees(ui, {"Luz", "Mercado"}, file);
    QCOMPARE(w->session().fileName(), file);
    // Taken before the first change and compared after the last one, so a single altered text in
    // either operation shows up.
    const QStringList ops = operationTexts(w->session().account());
    QCOMPARE(ops.size(), 2);

    w->setActivePage(MainPage::Payees);
    w->payeesPage()->selectPayee(payeeNamed(w->session().account(), QStringLiteral("Luz")));
    whenShown<PayeeDialog>([](PayeeDialog *f) {
        child<QLineEdit>(f, "EditNom")->setText(QStringLiteral("Luz del Sur"));
        pressOk(f);
    });
    w->payeesPage()->modifyPayee();
    QVERIFY(payeeNamed(w->session().account(), QStringLiteral("Luz del Sur")));
    w->payeesPage()->selectPayee(payeeNamed(w->session().account(), QStringLiteral("Mercado")));
    ui.answers = {mrYes};
    w->payeesPage()->deletePayee();

    w->setActivePage(MainPage::PaymentTypes);
    w->paymentTypesPage()->selectType(typeNamed(w->session().account(), QStringLiteral("Tarjeta")));
    whenShown<PaymentTypeDialog>([](PaymentTypeDialog *f) {
        child<QLineEdit>(f, "EditNom")->setText(QStringLiteral("Tarjeta oro"));
        pressOk(f);
    });
    w->paymentTypesPage()->modifyPaymentType();
    QVERIFY(typeNamed(w->session().account(), QStringLiteral("Tarjeta oro")));
    w->paymentTypesPage()->selectType(typeNamed(w->session().account(), QStringLiteral("Cheque")));
    ui.answers = {mrYes};
    w->paymentTypesPage()->deletePaymentType();

    w->setActivePage(MainPage::CategoryList);
    CategoryTree *tree = w->categoryTree();
    const int vivienda = tree->indexOf(QStringLiteral("Vivienda"));
    // The subcategory is looked up by name within its category, so the test does not depend on its
    // place in the sorted list.
    w->categoryPage()->selectCategory(CategoryNode{vivienda, tree->indexOfSub(vivienda, QStringLiteral("Electricidad"))});
    whenShown<CategoryDialog>([](CategoryDialog *f) {
        child<QLineEdit>(f, "EditNom")->setText(QStringLiteral("Luz"));
        pressOk(f);
    });
    w->categoryPage()->modifyCategory();
    QCOMPARE(tree->indexOfSub(vivienda, QStringLiteral("Electricidad")), -1);
    w->categoryPage()->selectCategory(CategoryNode{tree->indexOf(QStringLiteral("Alimentación")), -1});
    ui.answers = {mrYes};
    w->categoryPage()->deleteCategory();
    QVERIFY(!tree->contains(QStringLiteral("Alimentación")));

    QCOMPARE(operationTexts(w->session().account()), ops);
    w->setActivePage(MainPage::Register);
    // The payee cell holds the payee, then a line break, then category and subcategory. It must
    // still show "Luz" and "Electricidad", although the lists now say "Luz del Sur" and "Luz".
    QVERIFY(w->registerModel()->index(0, RegisterModel::ColPayee).data().toString().startsWith(
        QStringLiteral("Luz\nVivienda :  Electricidad")));
    w.reset();
    // The account file keeps the old names; the shared file has the new ones.
    const QByteArray account = ReadAll(file);
    QVERIFY(account.contains("<TIERS>Luz</TIERS>"));
    QVERIFY(account.contains("<TIERS>Mercado</TIERS>"));
    QVERIFY(account.contains("<TYPE>Tarjeta</TYPE>"));
    QVERIFY(account.contains("<SCAT>Electricidad</SCAT>"));
    QVERIFY(!account.contains("Luz del Sur"));
    QVERIFY(!account.contains("Tarjeta oro"));
    const QByteArray shared = ReadAll(sharedFilePath(data()));
    QVERIFY(shared.contains("Luz del Sur"));
    QVERIFY(shared.contains("Tarjeta oro"));
    // Looks for the name together with its tag, so it is the entry in the payee list that must be
    // missing.
    QVERIFY(!shared.contains("<NAMETIERS>Mercado</NAMETIERS>"));
}

// Tries the three commands in the order of their conditions: no account open, nothing selected,
// something selected, and last with the filter window already shown. The number of messages and
// requests is checked along the way, so that an extra one is noticed.
void TestLists::operationsCommands()
{
    ScriptedUi ui;
    const QString file = data() + QStringLiteral("/Casa.qzf");
    writeAccount(file);
    {
        // No account open.
        auto w = windowWithPayees(ui, {"Luz"});
        w->setActivePage(MainPage::Payees);
        // Only the payees page gets a selection, yet all three commands give the same message. The
        // missing account is reported before a missing selection.
        w->payeesPage()->selectPayee(payeeNamed(w->session().account(), QStringLiteral("Luz")));
        w->payeesPage()->showPayeeOperations();
        w->paymentTypesPage()->showPaymentTypeOperations();
        w->categoryPage()->showCategoryOperations();
        QCOMPARE(ui.boxes.size(), 3);
        for (const ScriptedUi::Box &b : ui.boxes)
            QCOMPARE(b.text, QStringLiteral("¡Ninguna cuenta seleccionada!"));
    }
    ui.boxes.clear();
    auto w = windowWithPayees(ui, {"Luz"}, file);
    // The main window hands the request to the filter window; here it is recorded.
    w->setActivePage(MainPage::Payees);
    QVERIFY(!child<QPushButton>(w, "btnTiersOperations")->isHidden());
    QList<ListFilterRequest> asked;
    // The casts to ListPage give the braced list one common type, without which the loop could not
    // go over three different page classes.
    for (ListPage *lp : {static_cast<ListPage *>(w->payeesPage()), static_cast<ListPage *>(w->categoryPage()),
                         static_cast<ListPage *>(w->paymentTypesPage())}) {
        // The null arguments drop every receiver of this signal, so no filter window opens and
        // stops the test. The recorder is connected after that, or it would be dropped too.
        QObject::disconnect(lp, &ListPage::filterRequested, nullptr, nullptr);
        QObject::connect(lp, &ListPage::filterRequested, [&asked](const ListFilterRequest &r) { asked << r; });
    }
    w->updateActions();
    QVERIFY(!child<QPushButton>(w, "btnTiersOperations")->isHidden());

    // Nothing selected.
    w->payeesPage()->selectPayee(nullptr);
    // Passing null cleared the selection, so with an account open the command gets as far as its
    // own message about the payee.
    w->payeesPage()->showPayeeOperations();
    QCOMPARE(ui.lastText(), QStringLiteral("Ningún tercero seleccionado"));
    w->setActivePage(MainPage::PaymentTypes);
    w->paymentTypesPage()->selectType(nullptr);
    w->paymentTypesPage()->showPaymentTypeOperations();
    QCOMPARE(ui.lastText(), QStringLiteral("Ningún tipo seleccionado"));
    w->setActivePage(MainPage::CategoryList);
    w->categoryPage()->showCategoryOperations();
    QCOMPARE(ui.lastText(), QStringLiteral("Ninguna categoría o subcategoría ha sido seleccionada"));
    // One message for each page and no request: a command that lacks a selection stops there.
    QCOMPARE(ui.boxes.size(), 3);
    QVERIFY(asked.isEmpty());

    // A subcategory sets both the category and the subcategory; the account page comes first.
    CategoryTree *tree = w->categoryTree();
    const int ocio = tree->indexOf(QStringLiteral("Ocio"));
    w->categoryPage()->selectCategory(CategoryNode{ocio, 0});
    w->categoryPage()->showCategoryOperations();
    // The command moves to the register page. The steps below therefore go back to a list page
    // before each further command.
    QCOMPARE(w->activePage(), MainPage::Register);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].Category, QStringLiteral("Ocio"));
    QCOMPARE(asked[0].Subcategory, QStringLiteral("Cine"));
    // A request carries only the fields of the page it came from, so payee and type stay empty
    // here.
    QVERIFY(asked[0].Payee.isEmpty() && asked[0].Type.isEmpty());

    w->setActivePage(MainPage::Payees);
    w->payeesPage()->selectPayee(payeeNamed(w->session().account(), QStringLiteral("Luz")));
    w->payeesPage()->showPayeeOperations();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[1].Payee, QStringLiteral("Luz"));
    w->setActivePage(MainPage::PaymentTypes);
    w->paymentTypesPage()->selectType(typeNamed(w->session().account(), QStringLiteral("Cheque")));
    w->paymentTypesPage()->showPaymentTypeOperations();
    QCOMPARE(asked.size(), 3);
    QCOMPARE(asked[2].Type, QStringLiteral("Cheque"));

    // While the filter window is shown nothing happens.
    w->setActivePage(MainPage::PaymentTypes);
    w->paymentTypesPage()->selectType(typeNamed(w->session().account(), QStringLiteral("Cheque")));
    // Stands in for an open filter window and is put back right after the command. The command
    // must return without a request, a message or a change of page, which the three checks that
    // follow confirm.
    w->FormFilterShown = true;
    w->paymentTypesPage()->showPaymentTypeOperations();
    w->FormFilterShown = false;
    QCOMPARE(asked.size(), 3);
    QCOMPARE(w->activePage(), MainPage::PaymentTypes);
    QCOMPARE(ui.boxes.size(), 3);
}

// Checks which menu commands are enabled with and without a selection on each page. The states are
// brought up to date when a menu is about to show, so the signal is emitted again after each
// change of selection.
void TestLists::popupStates()
{
    ScriptedUi ui;
    auto w = windowWithPayees(ui, {"Luz"});
    w->setActivePage(MainPage::Payees);
    w->payeesPage()->selectPayee(nullptr);
    // Emitting the signal runs that update without opening the menu, which would wait for a
    // choice.
    emit child<QMenu>(w, "mnupopTerceros")->aboutToShow();
    QVERIFY(child<QAction>(w, "mnuTiersAjouter")->isEnabled());
    QVERIFY(!child<QAction>(w, "mnuTiersModifier")->isEnabled() && !child<QAction>(w, "mnuTiersSupprimer")->isEnabled()
            && !child<QAction>(w, "mnuTiersOperations")->isEnabled());
    w->payeesPage()->selectPayee(payeeNamed(w->session().account(), QStringLiteral("Luz")));
    emit child<QMenu>(w, "mnupopTerceros")->aboutToShow();
    QVERIFY(child<QAction>(w, "mnuTiersModifier")->isEnabled() && child<QAction>(w, "mnuTiersSupprimer")->isEnabled());

    emit child<QMenu>(w, "mnupopTipos")->aboutToShow();
    // Nothing has been selected on the types page yet, so modifying is off until the first type is
    // selected below.
    QVERIFY(!child<QAction>(w, "mnuTypesModifier")->isEnabled());
    w->paymentTypesPage()->selectType(w->session().account().Types.at(0));
    emit child<QMenu>(w, "mnupopTipos")->aboutToShow();
    QVERIFY(child<QAction>(w, "mnuTypesModifier")->isEnabled() && child<QAction>(w, "mnuTypesSupprimer")->isEnabled());

    emit child<QMenu>(w, "mnupopCat")->aboutToShow();
    // Unlike the other two, mnuCatAjouterS stays enabled with no category selected.
    QVERIFY(!child<QAction>(w, "mnuCatModifier")->isEnabled() && !child<QAction>(w, "mnuCatSupprimer")->isEnabled()
            && child<QAction>(w, "mnuCatAjouterS")->isEnabled());
    // Selects the first category itself, not one of its subcategories.
    w->categoryPage()->selectCategory(CategoryNode{0, -1});
    emit child<QMenu>(w, "mnupopCat")->aboutToShow();
    QVERIFY(child<QAction>(w, "mnuCatModifier")->isEnabled() && child<QAction>(w, "mnuCatSupprimer")->isEnabled());
    QCOMPARE(child<QAction>(w, "mnuTiersAjouter")->shortcut(), QKeySequence(QStringLiteral("F2")));
    QCOMPARE(child<QAction>(w, "mnuCatSupprimer")->shortcut(), QKeySequence(QStringLiteral("F4")));
}

QTEST_MAIN(TestLists)
#include "tst_listpages.moc"
