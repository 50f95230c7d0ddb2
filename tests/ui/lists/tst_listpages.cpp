// The payees, categories and types pages run in the main window: their
// dialogs, the duplicate and validation messages, the payee search, the
// "Ver las operaciones" commands, and what reaches the shared file at the
// end of the run. Renames and deletions never touch the operations.

#include "AtomicFile.h"
#include "CategoryTree.h"
#include "Settings.h"
#include "Account.h"
#include "RegisterModel.h"
#include "AlignedEdit.h"
#include "MainWindow.h"
#include "CategoryTreeView.h"
#include "ListPages.h"
#include "PayeesModel.h"
#include "CategoryDialog.h"
#include "PayeeDialog.h"
#include "PaymentTypeDialog.h"
#include "AccountBuilder.h"
#include "TestSupport.h"
#include "Utils.h"
#include "AccountFile.h"
#include "SharedFile.h"
#include "PayeeSearchDialog.h"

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

// Runs `step` on the first shown top-level window of type T (a modal dialog
// that the code under test is about to run), as soon as it is up.
template <class T>
void whenShown(std::function<void(T *)> step)
{
    auto tries = std::make_shared<int>(0);
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [step, tries, attempt] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible()) {
                step(t);
                *attempt = nullptr;
                return;
            }
        }
        if (++*tries < 500)
            QTimer::singleShot(10, *attempt);
    };
    QTimer::singleShot(0, *attempt);
}

// Presses OK; a dialog that refused stays open and is cancelled.
template <class T>
void pressOk(T *dialog)
{
    dialog->ButtonOk->click();
    if (dialog->isVisible())
        dialog->reject();
}

void writeAccount(const QString &path)
{
    AccountBuilder b;
    const QStringList rows[] = {{"01/06/2024", "Tarjeta", "Luz", "Vivienda", "Electricidad", "50,00"},
                                {"05/06/2024", "Cheque", "Mercado", "Alimentación", "", "20,00"}};
    for (const QStringList &r : rows)
        b.operation(r[0]).type(r[1]).payee(r[2]).category(r[3], r[4]).debit(r[5]);
    QVERIFY(b.write(path));
}

QStringList operationTexts(const Account &account)
{
    QStringList rows;
    for (const Operation *op : account.Operations)
        rows << QStringList{op->Type, op->Payee, op->Category, op->Subcategory}.join(QLatin1Char('|'));
    return rows;
}

Payee *payeeNamed(const Account &account, const QString &name)
{
    const int i = indexOfPayee(account.Payees, name);
    return i < 0 ? nullptr : account.Payees.at(i);
}

PaymentType *typeNamed(const Account &account, const QString &name)
{
    const int i = indexOfType(account.Types, name);
    return i < 0 ? nullptr : account.Types.at(i);
}

} // namespace

class TestLists : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedFolders> m_folders;
    QString data() const { return m_folders->dataFolder(); }

    // The window asks and tells through `ui`, made by the test before it.
    std::unique_ptr<MainWindow> newWindow(ScriptedUi &ui, const QString &account = QString())
    {
        auto w = std::make_unique<MainWindow>(ui);
        w->workspace().options.ConfirmExit = false;
        w->workspace().options.WelcomeScreen = false;
        if (!w->formShow(account))
            return nullptr;
        return w;
    }
    // A window whose payee list holds these names.
    std::unique_ptr<MainWindow> windowWithPayees(ScriptedUi &ui, const QStringList &names, const QString &account = QString())
    {
        auto w = newWindow(ui, account);
        for (const QString &n : names) {
            auto *t = new Payee;
            t->Name = n;
            w->session().account().Payees.append(t);
        }
        w->session().edit(RecordChange::Lists).commit();
        return w;
    }
    static ListPages *pages(MainWindow *w) { return w->findChild<ListPages *>(); }

private Q_SLOTS:
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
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
    void categoriesThroughTheDialog();
    void categoryDialogMessages();
    void typesThroughTheDialog();
    void typeDialogFieldsAndMessages();
    void typeAddedWhileTheEditorIsShown();
    void renamesAndDeletionsLeaveTheOperations();
    void operationsCommands();
    void popupStates();
};

void TestLists::payeeAddModifyDelete()
{
    ScriptedUi ui;
    auto w = windowWithPayees(ui, {"Agua"});
    w->setActivePage(MainPage::Payees);

    QString title;
    whenShown<PayeeDialog>([&title](PayeeDialog *f) {
        title = f->windowTitle();
        f->EditNom->setFocus();
        QTest::keyClicks(f->EditNom, " iberdrola");
        f->EditTele->setText(QStringLiteral("900 225 235"));
        f->edtBankCode->setText(QStringLiteral("2100"));
        f->CheckSplits->click();
        f->ComboCat->setEditText(QStringLiteral("Hogar"));
        f->ComboScat->setEditText(QStringLiteral("Luz"));
        f->EditAmount->setFocus();
        QTest::keyClicks(f->EditAmount, "45.5");
        pressOk(f);
    });
    w->listPages()->addPayee();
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
    QCOMPARE(w->listPages()->selectedPayee(), t);
    // The new category and subcategory joined the tree.
    QCOMPARE(w->Categories()->subCategoriesOf(QStringLiteral("Hogar")), QStringList{"Luz"});
    QVERIFY(ui.boxes.isEmpty());

    // A name that differs only in letter case is refused.
    whenShown<PayeeDialog>([](PayeeDialog *f) {
        f->EditNom->setText(QStringLiteral("IBERDROLA"));
        pressOk(f);
    });
    w->listPages()->addPayee();
    QCOMPARE(ui.lastText(), QStringLiteral("Este tercero ya existe en la lista"));
    QCOMPARE(w->session().account().Payees.count(), 2);

    // Modify: the fields come preset; unchecking the remember box empties the operation.
    QStringList seen;
    whenShown<PayeeDialog>([&seen](PayeeDialog *f) {
        seen << f->windowTitle() << f->EditNom->text() << (f->CheckSplits->isChecked() ? "on" : "off")
             << f->ComboCat->currentText() << f->EditAmount->text();
        f->EditNom->setText(QStringLiteral("Iberdrola Norte"));
        f->CheckSplits->click();
        seen << f->ComboCat->currentText() + f->EditAmount->text() << (f->ComboCat->isEnabled() ? "enabled" : "disabled");
        pressOk(f);
    });
    w->listPages()->selectPayee(t);
    w->listPages()->modifyPayee();
    QCOMPARE(seen, (QStringList{"Modificar el tercero", "Iberdrola", "on", "Hogar", "45,50", "", "disabled"}));
    QCOMPARE(t->Name, QStringLiteral("Iberdrola Norte"));
    QVERIFY(t->Category.isEmpty() && t->Amount.isEmpty() && !t->AutoComplete);
    QCOMPARE(t->Phone, QStringLiteral("900 225 235"));
    QCOMPARE(w->listPages()->selectedPayee(), t);

    // Renaming onto an existing name is accepted.
    whenShown<PayeeDialog>([](PayeeDialog *f) {
        f->EditNom->setText(QStringLiteral("agua"));
        pressOk(f);
    });
    w->listPages()->modifyPayee();
    QCOMPARE(t->Name, QStringLiteral("agua"));

    // Delete: "No" keeps it, "Yes" removes it.
    ui.boxes.clear();
    ui.answers = {mrNo};
    w->listPages()->deletePayee();
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.boxes[0].text, QStringLiteral("¿Eliminar el tercero <agua>?"));
    QCOMPARE(ui.boxes[0].caption, QStringLiteral("Pregunta"));
    QCOMPARE(w->session().account().Payees.count(), 2);
    ui.answers = {mrYes};
    w->listPages()->deletePayee();
    QCOMPARE(w->session().account().Payees.indexOf(t), -1);
    QCOMPARE(w->session().account().Payees.count(), 1);
    QCOMPARE(pages(w.get())->payeesModel->rowCount(), 1);

    // A double click on a row modifies it.
    bool opened = false;
    whenShown<PayeeDialog>([&opened](PayeeDialog *f) {
        opened = f->windowTitle() == QStringLiteral("Modificar el tercero");
        f->reject();
    });
    QTableView *grid = pages(w.get())->GridPayees;
    emit grid->doubleClicked(grid->model()->index(0, 0));
    QVERIFY(opened);

    // At the end of the run the shared file holds the payee list as it stands.
    w.reset();
    Account read;
    CategoryTree tree;
    QVERIFY(readSharedDocument(ReadAll(sharedFilePath(data())), read, tree));
    QCOMPARE(read.Payees.count(), 1);
    QCOMPARE(read.Payees.at(0)->Name, QStringLiteral("Agua"));
    QVERIFY(tree.contains(QStringLiteral("Hogar")));
}

void TestLists::payeeDialogFieldsAndMessages()
{
    ScriptedUi ui;
    auto w = newWindow(ui);
    QStringList seen;
    whenShown<PayeeDialog>([&seen](PayeeDialog *f) {
        // The operation's fields wait for the remember box.
        seen << (f->ComboCat->isEnabled() ? "enabled" : "disabled") << (f->SpeedB_Calc->isEnabled() ? "calc" : "nocalc");
        f->EditNom->setText(QStringLiteral("   "));
        f->CheckSplits->click();
        seen << (f->ComboCat->isEnabled() ? "enabled" : "disabled");
        // The category list is the tree's, sorted.
        seen << f->ComboCat->itemText(0);
        // An amount that is no number is emptied on leaving; zero stays as typed.
        f->EditAmount->setText(QStringLiteral("0"));
        f->editAmountExit();
        seen << f->EditAmount->text();
        f->EditAmount->setText(QStringLiteral("abc"));
        f->ButtonOk->click();
        seen << f->EditAmount->text() << (f->isVisible() ? "open" : "closed")
             << QString::number(f->PageControl->currentIndex());
        f->reject();
    });
    w->listPages()->addPayee();
    QCOMPARE(seen, (QStringList{"disabled", "nocalc", "enabled", "Ahorro", "0", "", "open", "0"}));
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.boxes[0].text, QStringLiteral("Este tercero no puede validarse:\n\n- Nombre de tercero no introducido"));
    QCOMPARE(w->session().account().Payees.count(), 0);
}

void TestLists::payeeDialogCombos()
{
    ScriptedUi ui;
    auto w = newWindow(ui);
    CategoryTree *tree = w->Categories();
    const int before = tree->count();
    for (bool complete : {false, true}) {
        w->workspace().options.Ok_CompletList = complete;
        QStringList seen;
        whenShown<PayeeDialog>([&seen](PayeeDialog *f) {
            f->EditNom->setText(QStringLiteral("Luz"));
            f->CheckSplits->click();
            f->PageControl->setCurrentIndex(1);
            // A capital first letter and no leading blank in the combos.
            f->ComboCat->setFocus();
            QTest::keyClicks(f->ComboCat, " vivienda");
            seen << f->ComboCat->currentText();
            // Entering the subcategory combo lists the category's subcategories.
            f->comboScatEnter();
            seen << QString::number(f->ComboScat->count()) << f->ComboScat->itemText(0);
            // Choosing another category from the list empties the subcategory.
            f->ComboScat->setEditText(QStringLiteral("Gas"));
            f->comboCatClick();
            seen << f->ComboScat->currentText();
            // A new category typed with trailing blanks is kept without them.
            f->ComboCat->setEditText(QStringLiteral("Mascotas  "));
            f->comboCatExit();
            seen << f->ComboCat->currentText() << (f->ComboCat->findText(QStringLiteral("Mascotas")) >= 0 ? "listed" : "-");
            f->ComboScat->setEditText(QStringLiteral("Veterinario"));
            f->comboScatExit();
            pressOk(f);
        });
        w->listPages()->addPayee();
        QCOMPARE(seen.mid(0, 5), (QStringList{"Vivienda", "10", "Agua", "", "Mascotas"}));
        QCOMPARE(seen.at(5), QString::fromLatin1(complete ? "listed" : "-"));
        // The payee keeps what was typed; the tree takes it only with completion on.
        QCOMPARE(payeeNamed(w->session().account(), QStringLiteral("Luz"))->Category, QStringLiteral("Mascotas"));
        QCOMPARE(tree->count(), complete ? before + 1 : before);
        QCOMPARE(tree->subCategoriesOf(QStringLiteral("Mascotas")),
                 complete ? QStringList{"Veterinario"} : QStringList());
        ui.answers = {mrYes};
        w->listPages()->selectPayee(payeeNamed(w->session().account(), QStringLiteral("Luz")));
        w->listPages()->deletePayee();
    }
}

void TestLists::payeeSearch()
{
    ScriptedUi ui;
    auto w = windowWithPayees(ui, {"Mario", "Arturo", "Zoe", "Luz", "Carla"});
    w->setActivePage(MainPage::Payees);
    QStringList found;
    int startAfterChange = 0;
    whenShown<PayeeSearchDialog>([&](PayeeSearchDialog *f) {
        const auto search = [&] {
            f->ButtonSearch->click();
            const Payee *t = w->listPages()->selectedPayee();
            found << (t ? t->Name : QStringLiteral("-")) + QLatin1Char('@') + QString::number(f->searchStartRow());
        };
        f->EditSearch->setText(QStringLiteral("ar"));
        for (int i = 0; i < 4; ++i)
            search();
        search();
        f->CheckOccurence->click();
        startAfterChange = f->searchStartRow();
        f->EditSearch->setText(QStringLiteral("CARLA"));
        search();
        search();
        f->EditSearch->setText(QStringLiteral("   "));
        search();
        f->ButtonClose->click();
    });
    w->listPages()->searchPayee();
    // Grid order: Arturo, Carla, Luz, Mario, Zoe. After the last match the
    // search says so and starts again from the first row.
    QCOMPARE(found, (QStringList{"Arturo@2", "Carla@3", "Mario@5", "Mario@1", "Arturo@2", "Carla@3", "Carla@1",
                                 "Carla@1"}));
    QCOMPARE(startAfterChange, 1);
    QCOMPARE(ui.boxes.size(), 2);
    QCOMPARE(ui.boxes[0].text, QStringLiteral("Registro no encontrado"));
}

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
        seen << f->windowTitle() << (f->EditNom->isReadOnly() ? "read-only" : "editable")
             << (f->CheckSplits->isChecked() ? "on" : "off") << f->ComboCat->currentText()
             << QString::number(f->PageControl->currentIndex());
        f->ComboCat->setEditText(kSplitCategory);
        f->EditNote->setText(QStringLiteral("Factura"));
        pressOk(f);
    });
    QVERIFY(memorizePayeeOperation(ui, w.get(), payee, w->Categories(), w->workspace().options.Ok_CompletList));
    QCOMPARE(seen, (QStringList{"Memorizar esta operación", "read-only", "on", "Vivienda", "1"}));
    QCOMPARE(payee.Category, QStringLiteral("Vivienda")); // the split marker keeps the category
    QCOMPARE(payee.Note, QStringLiteral("Factura"));
    QCOMPARE(payee.Amount, QStringLiteral("50,00"));
    QVERIFY(payee.AutoComplete);
    QVERIFY(!w->Categories()->contains(kSplitCategory));
}

void TestLists::categoriesThroughTheDialog()
{
    ScriptedUi ui;
    auto w = newWindow(ui);
    w->setActivePage(MainPage::Categories);
    CategoryTree *tree = w->Categories();
    const auto named = [](const QString &name, const QString &title = QString()) {
        whenShown<CategoryDialog>([name, title](CategoryDialog *f) {
            if (!title.isEmpty())
                QCOMPARE(f->windowTitle(), title);
            f->EditNom->setText(name);
            pressOk(f);
        });
    };
    // The tree is sorted by text from the start.
    QCOMPARE(tree->name(0), QStringLiteral("Ahorro"));
    QCOMPARE(tree->name(tree->count() - 1), QStringLiteral("Vivienda"));

    w->session().markUnchanged();
    named(QStringLiteral("ocio"), QStringLiteral("Nueva categoría"));
    w->listPages()->addCategory();
    QCOMPARE(ui.lastText(), QStringLiteral("La categoría <Ocio> ya existe"));
    named(QStringLiteral("  viajes & más "));
    w->listPages()->addCategory();
    const int viajes = tree->indexOf(QStringLiteral("Viajes   más"));
    QVERIFY(viajes >= 0);
    QCOMPARE(w->listPages()->selectedCategory().Category, viajes);
    QVERIFY(w->session().isModified());
    named(kSplitCategory);
    w->listPages()->addCategory();
    QCOMPARE(ui.lastText(),
             QStringLiteral("El nombre de esta categoría [Operación desglosada] está reservada al programa"));
    QVERIFY(!tree->contains(kSplitCategory));

    // Subcategories: under the selected category, beside the selected subcategory.
    const int ocio = tree->indexOf(QStringLiteral("Ocio"));
    w->listPages()->selectCategory(CategoryNode{ocio, 0});
    named(QStringLiteral("teatro"), QStringLiteral("Nueva subcategoría"));
    w->listPages()->addSubcategory();
    QCOMPARE(tree->subCategories(ocio), (QStringList{"Cine", "Espectáculo", "Teatro", "Viaje"}));
    QCOMPARE(categoryNodeText(*tree, w->listPages()->selectedCategory()), QStringLiteral("Teatro"));
    named(QStringLiteral("CINE"));
    w->listPages()->addSubcategory();
    QCOMPARE(ui.lastText(), QStringLiteral("La subcategoría <CINE> ya existe"));

    // Rename: a category may not take the reserved name; a subcategory may.
    w->listPages()->selectCategory(CategoryNode{ocio, -1});
    QString preset;
    whenShown<CategoryDialog>([&preset](CategoryDialog *f) {
        preset = f->windowTitle() + QLatin1Char('|') + f->EditNom->text();
        f->EditNom->setText(kSplitCategory);
        pressOk(f);
    });
    w->listPages()->modifyCategory();
    QCOMPARE(preset, QStringLiteral("Modificar la categoría|Ocio"));
    QCOMPARE(ui.lastText(),
             QStringLiteral("El nombre de esta categoría [Operación desglosada] está reservada al programa"));
    QCOMPARE(tree->name(ocio), QStringLiteral("Ocio"));
    named(QStringLiteral("diversión"));
    w->listPages()->modifyCategory();
    QCOMPARE(tree->name(ocio), QStringLiteral("Diversión")); // kept in place, no sort
    w->listPages()->selectCategory(CategoryNode{ocio, 0});
    named(kSplitCategory, QStringLiteral("Modificar la subcategoría"));
    w->listPages()->modifyCategory();
    QCOMPARE(tree->subCategories(ocio).at(0), kSplitCategory);

    // Delete: "No" keeps it; "Yes" takes the category with its subcategories.
    w->listPages()->selectCategory(CategoryNode{ocio, -1});
    const int count = tree->count();
    ui.answers = {mrNo};
    w->listPages()->deleteCategory();
    QCOMPARE(ui.lastText(), QStringLiteral("¿Eliminar <Diversión>?"));
    QCOMPARE(tree->count(), count);
    ui.answers = {mrYes};
    w->listPages()->deleteCategory();
    QCOMPARE(tree->count(), count - 1);
    QVERIFY(!tree->contains(QStringLiteral("Diversión")));

    w->listPages()->expandCategories();
    QVERIFY(pages(w.get())->TreeCat->isExpanded(pages(w.get())->TreeCat->model()->index(1, 0)));
    w->listPages()->collapseCategories();
    QVERIFY(!pages(w.get())->TreeCat->isExpanded(pages(w.get())->TreeCat->model()->index(1, 0)));

    w.reset();
    Account read;
    CategoryTree written;
    QVERIFY(readSharedDocument(ReadAll(sharedFilePath(data())), read, written));
    QVERIFY(written.contains(QStringLiteral("Viajes   más")));
    QVERIFY(!written.contains(QStringLiteral("Ocio")));
    QVERIFY(!written.contains(QStringLiteral("Diversión")));
}

void TestLists::categoryDialogMessages()
{
    ScriptedUi ui;
    for (int kind : {0, 1}) {
        std::unique_ptr<CategoryDialog> f(CategoryDialog::createWithKind(ui, kind));
        f->show();
        f->EditNom->setText(QStringLiteral(" ; "));
        f->ButtonOk->click();
        QVERIFY(f->isVisible());
    }
    QCOMPARE(ui.boxes.size(), 2);
    QCOMPARE(ui.boxes[0].text,
             QStringLiteral("Esta categoría no puede validarse:\n\n- El nombre de la categoría no ha sido introducido"));
    QCOMPARE(ui.boxes[1].text, QStringLiteral("Esta subcategoría no puede validarse:\n\n- El nombre de la subcategoría no "
                                              "ha sido introducido"));
}

void TestLists::typesThroughTheDialog()
{
    ScriptedUi ui;
    auto w = newWindow(ui);
    w->setActivePage(MainPage::PaymentTypes);
    const int before = w->session().account().Types.count();
    QString title;
    whenShown<PaymentTypeDialog>([&title](PaymentTypeDialog *f) {
        title = f->windowTitle() + QLatin1Char('|') + (f->chkGasto->isChecked() ? "Gasto" : "Ingreso") + QLatin1Char('|')
            + f->ComboModeValue->currentText();
        f->EditNom->setText(QStringLiteral("Visa"));
        f->EditComment->setText(QStringLiteral("Tarjeta Visa"));
        f->ComboModeValue->setCurrentText(QStringLiteral("El"));
        f->EditDayValue->setText(QStringLiteral("5"));
        f->EditArreteValue->setText(QStringLiteral("25"));
        pressOk(f);
    });
    w->listPages()->addPaymentType();
    QCOMPARE(title, QStringLiteral("Añadir un tipo|Gasto|Ninguno"));
    PaymentType *visa = typeNamed(w->session().account(), QStringLiteral("Visa"));
    QVERIFY(visa);
    QCOMPARE(visa->OperationType, quint8(0));
    QCOMPARE(visa->ModeValue, QStringLiteral("El"));
    QCOMPARE(visa->DayValue, QStringLiteral("5"));
    QCOMPARE(visa->CutOffValue, QStringLiteral("25"));
    QCOMPARE(w->listPages()->selectedType(), visa);

    // Another case or trailing blanks make the same name.
    whenShown<PaymentTypeDialog>([](PaymentTypeDialog *f) {
        f->EditNom->setText(QStringLiteral("VISA  "));
        pressOk(f);
    });
    w->listPages()->addPaymentType();
    QCOMPARE(ui.lastText(), QStringLiteral("Este nombre de tipo ya existe"));
    QCOMPARE(w->session().account().Types.count(), before + 1);

    // Modify: preset fields; keeping its own name is accepted, taking another's is not.
    QStringList seen;
    whenShown<PaymentTypeDialog>([&seen](PaymentTypeDialog *f) {
        seen << f->windowTitle() << f->EditNom->text() << f->ComboModeValue->currentText() << f->EditDayValue->text()
             << f->EditArreteValue->text() << (f->EditArreteValue->isEnabled() ? "enabled" : "disabled");
        f->EditNom->setText(QStringLiteral("visa"));
        f->chkIngreso->click();
        f->ComboModeValue->setCurrentText(QStringLiteral("Después"));
        seen << f->EditArreteValue->text() << (f->EditArreteValue->isEnabled() ? "enabled" : "disabled");
        pressOk(f);
    });
    w->listPages()->modifyPaymentType();
    QCOMPARE(seen, (QStringList{"Cambiar el tipo", "Visa", "El", "5", "25", "enabled", "", "disabled"}));
    QCOMPARE(visa->Name, QStringLiteral("visa"));
    QCOMPARE(visa->OperationType, quint8(1));
    QCOMPARE(visa->ModeValue, QStringLiteral("Después"));
    QVERIFY(visa->CutOffValue.isEmpty());
    whenShown<PaymentTypeDialog>([](PaymentTypeDialog *f) {
        f->EditNom->setText(QStringLiteral("cheque"));
        pressOk(f);
    });
    w->listPages()->selectType(visa);
    w->listPages()->modifyPaymentType();
    QCOMPARE(ui.lastText(), QStringLiteral("Este nombre de tipo ya existe"));
    QCOMPARE(visa->Name, QStringLiteral("visa"));

    ui.answers = {mrNo};
    w->listPages()->deletePaymentType();
    QCOMPARE(ui.lastText(), QStringLiteral("¿Eliminar el tipo <visa>?"));
    QVERIFY(typeNamed(w->session().account(), QStringLiteral("visa")));
    ui.answers = {mrYes};
    w->listPages()->deletePaymentType();
    QVERIFY(!typeNamed(w->session().account(), QStringLiteral("visa")));

    // Added again, it reaches the shared file at the end of the run.
    whenShown<PaymentTypeDialog>([](PaymentTypeDialog *f) {
        f->EditNom->setText(QStringLiteral("Bizum"));
        f->chkIngreso->click();
        pressOk(f);
    });
    w->listPages()->addPaymentType();
    w.reset();
    Account read;
    CategoryTree tree;
    QVERIFY(readSharedDocument(ReadAll(sharedFilePath(data())), read, tree));
    const int i = indexOfType(read.Types, QStringLiteral("Bizum"));
    QVERIFY(i >= 0);
    QCOMPARE(read.Types.at(i)->OperationType, quint8(1));
    QCOMPARE(indexOfType(read.Types, QStringLiteral("visa")), -1);
}

void TestLists::typeDialogFieldsAndMessages()
{
    ScriptedUi ui;
    PaymentTypeDialog f(ui);
    f.setFields(PaymentTypeFields());
    f.show();
    QApplication::setActiveWindow(&f);
    // Names: capital first letter, no leading blank, no digit.
    f.EditNom->setFocus();
    QTest::keyClicks(f.EditNom, " visa 2 oro");
    QCOMPARE(f.EditNom->text(), QStringLiteral("Visa  oro"));
    QVERIFY(!f.EditDayValue->isEnabled());
    f.ComboModeValue->setCurrentText(QStringLiteral("El"));
    QVERIFY(f.EditDayValue->isEnabled() && f.EditArreteValue->isEnabled());
    f.EditDayValue->setFocus();
    QTest::keyClicks(f.EditDayValue, "4x5");
    QCOMPARE(f.EditDayValue->text(), QString()); // 45 is emptied at once
    QTest::keyClicks(f.EditDayValue, "31");
    QCOMPARE(f.EditDayValue->text(), QStringLiteral("31"));
    f.EditDayValue->setText(QStringLiteral("0"));
    QCOMPARE(f.EditDayValue->text(), QStringLiteral("0"));
    f.EditDayValue->clear();
    f.EditNom->clear();
    f.ButtonOk->click();
    QVERIFY(f.isVisible());
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.boxes[0].text, QStringLiteral("Este tipo no es válido:\n\n- Nombre de tipo no introducido\n- El día de "
                                              "valor no ha sido introducido\n- El día no ha sido introducido"));
    f.EditNom->setText(QStringLiteral("Visa"));
    f.EditDayValue->setText(QStringLiteral("5"));
    f.EditArreteValue->setText(QStringLiteral("25"));
    QCOMPARE(f.LabelExample->text(), QStringLiteral("Una operación del 15/06/2024 tendrá la fecha valor 05/07/2024."));
    f.ComboModeValue->setCurrentText(QStringLiteral("Ninguno"));
    QVERIFY(f.EditDayValue->text().isEmpty() && f.EditArreteValue->text().isEmpty());
    f.ButtonOk->click();
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QVERIFY(!f.IsIncome());
}

void TestLists::typeAddedWhileTheEditorIsShown()
{
    ScriptedUi ui;
    auto w = newWindow(ui);
    QStringList told;
    // What an editor shown would take: the type named by the change.
    QObject context;
    QObject::connect(&w->session(), &AccountSession::changed, &context, [&told, &w](const AccountChange &change) {
        if (w->FormEditShown && !change.addedType.isEmpty())
            told << change.addedType;
    });
    const auto addType = [&w](const QString &name) {
        whenShown<PaymentTypeDialog>([name](PaymentTypeDialog *f) {
            f->EditNom->setText(name);
            pressOk(f);
        });
        w->listPages()->addPaymentType();
    };
    addType(QStringLiteral("Bizum"));
    QVERIFY(told.isEmpty()); // no editor shown
    w->FormEditShown = true;
    addType(QStringLiteral("Paypal"));
    addType(QStringLiteral("paypal")); // refused: nothing to tell
    w->FormEditShown = false;
    QCOMPARE(told, QStringList{"Paypal"});
}

void TestLists::renamesAndDeletionsLeaveTheOperations()
{
    ScriptedUi ui;
    const QString file = data() + QStringLiteral("/Casa.qzf");
    writeAccount(file);
    auto w = windowWithPayees(ui, {"Luz", "Mercado"}, file);
    QCOMPARE(w->session().fileName(), file);
    const QStringList ops = operationTexts(w->session().account());
    QCOMPARE(ops.size(), 2);

    w->setActivePage(MainPage::Payees);
    w->listPages()->selectPayee(payeeNamed(w->session().account(), QStringLiteral("Luz")));
    whenShown<PayeeDialog>([](PayeeDialog *f) {
        f->EditNom->setText(QStringLiteral("Luz del Sur"));
        pressOk(f);
    });
    w->listPages()->modifyPayee();
    QVERIFY(payeeNamed(w->session().account(), QStringLiteral("Luz del Sur")));
    w->listPages()->selectPayee(payeeNamed(w->session().account(), QStringLiteral("Mercado")));
    ui.answers = {mrYes};
    w->listPages()->deletePayee();

    w->setActivePage(MainPage::PaymentTypes);
    w->listPages()->selectType(typeNamed(w->session().account(), QStringLiteral("Tarjeta")));
    whenShown<PaymentTypeDialog>([](PaymentTypeDialog *f) {
        f->EditNom->setText(QStringLiteral("Tarjeta oro"));
        pressOk(f);
    });
    w->listPages()->modifyPaymentType();
    QVERIFY(typeNamed(w->session().account(), QStringLiteral("Tarjeta oro")));
    w->listPages()->selectType(typeNamed(w->session().account(), QStringLiteral("Cheque")));
    ui.answers = {mrYes};
    w->listPages()->deletePaymentType();

    w->setActivePage(MainPage::Categories);
    CategoryTree *tree = w->Categories();
    const int vivienda = tree->indexOf(QStringLiteral("Vivienda"));
    w->listPages()->selectCategory(CategoryNode{vivienda, tree->indexOfSub(vivienda, QStringLiteral("Electricidad"))});
    whenShown<CategoryDialog>([](CategoryDialog *f) {
        f->EditNom->setText(QStringLiteral("Luz"));
        pressOk(f);
    });
    w->listPages()->modifyCategory();
    QCOMPARE(tree->indexOfSub(vivienda, QStringLiteral("Electricidad")), -1);
    w->listPages()->selectCategory(CategoryNode{tree->indexOf(QStringLiteral("Alimentación")), -1});
    ui.answers = {mrYes};
    w->listPages()->deleteCategory();
    QVERIFY(!tree->contains(QStringLiteral("Alimentación")));

    QCOMPARE(operationTexts(w->session().account()), ops);
    w->setActivePage(MainPage::Register);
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
    QVERIFY(!shared.contains("<NAMETIERS>Mercado</NAMETIERS>"));
}

void TestLists::operationsCommands()
{
    ScriptedUi ui;
    const QString file = data() + QStringLiteral("/Casa.qzf");
    writeAccount(file);
    {
        // No account open.
        auto w = windowWithPayees(ui, {"Luz"});
        w->setActivePage(MainPage::Payees);
        w->listPages()->selectPayee(payeeNamed(w->session().account(), QStringLiteral("Luz")));
        w->listPages()->showPayeeOperations();
        w->listPages()->showPaymentTypeOperations();
        w->listPages()->showCategoryOperations();
        QCOMPARE(ui.boxes.size(), 3);
        for (const ScriptedUi::Box &b : ui.boxes)
            QCOMPARE(b.text, QStringLiteral("¡Ninguna cuenta seleccionada!"));
    }
    ui.boxes.clear();
    auto w = windowWithPayees(ui, {"Luz"}, file);
    ListPages *lp = pages(w.get());
    // The main window hands the request to the filter window; here it is recorded.
    w->setActivePage(MainPage::Payees);
    QVERIFY(!lp->btnPayeeOperations->isHidden());
    QList<ListFilterRequest> asked;
    QObject::disconnect(lp, &ListPages::filterRequested, nullptr, nullptr);
    QObject::connect(lp, &ListPages::filterRequested, [&asked](const ListFilterRequest &r) { asked << r; });
    w->updateActions();
    QVERIFY(!lp->btnPayeeOperations->isHidden());

    // Nothing selected.
    w->listPages()->selectPayee(nullptr);
    w->listPages()->showPayeeOperations();
    QCOMPARE(ui.lastText(), QStringLiteral("Ningún tercero seleccionado"));
    w->setActivePage(MainPage::PaymentTypes);
    w->listPages()->selectType(nullptr);
    w->listPages()->showPaymentTypeOperations();
    QCOMPARE(ui.lastText(), QStringLiteral("Ningún tipo seleccionado"));
    w->setActivePage(MainPage::Categories);
    w->listPages()->showCategoryOperations();
    QCOMPARE(ui.lastText(), QStringLiteral("Ninguna categoría o subcategoría ha sido seleccionada"));
    QCOMPARE(ui.boxes.size(), 3);
    QVERIFY(asked.isEmpty());

    // A subcategory sets both the category and the subcategory; the account page comes first.
    CategoryTree *tree = w->Categories();
    const int ocio = tree->indexOf(QStringLiteral("Ocio"));
    w->listPages()->selectCategory(CategoryNode{ocio, 0});
    w->listPages()->showCategoryOperations();
    QCOMPARE(w->activePage(), MainPage::Register);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].Category, QStringLiteral("Ocio"));
    QCOMPARE(asked[0].Subcategory, QStringLiteral("Cine"));
    QVERIFY(asked[0].Payee.isEmpty() && asked[0].Type.isEmpty());

    w->setActivePage(MainPage::Payees);
    w->listPages()->selectPayee(payeeNamed(w->session().account(), QStringLiteral("Luz")));
    w->listPages()->showPayeeOperations();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[1].Payee, QStringLiteral("Luz"));
    w->setActivePage(MainPage::PaymentTypes);
    w->listPages()->selectType(typeNamed(w->session().account(), QStringLiteral("Cheque")));
    w->listPages()->showPaymentTypeOperations();
    QCOMPARE(asked.size(), 3);
    QCOMPARE(asked[2].Type, QStringLiteral("Cheque"));

    // While the filter window is shown nothing happens.
    w->setActivePage(MainPage::PaymentTypes);
    w->listPages()->selectType(typeNamed(w->session().account(), QStringLiteral("Cheque")));
    w->FormFilterShown = true;
    w->listPages()->showPaymentTypeOperations();
    w->FormFilterShown = false;
    QCOMPARE(asked.size(), 3);
    QCOMPARE(w->activePage(), MainPage::PaymentTypes);
    QCOMPARE(ui.boxes.size(), 3);
}

void TestLists::popupStates()
{
    ScriptedUi ui;
    auto w = windowWithPayees(ui, {"Luz"});
    ListPages *lp = pages(w.get());
    w->setActivePage(MainPage::Payees);
    w->listPages()->selectPayee(nullptr);
    emit lp->mnupopPayees->aboutToShow();
    QVERIFY(lp->PayeeAdd->isEnabled());
    QVERIFY(!lp->PayeeModify->isEnabled() && !lp->PayeeDelete->isEnabled() && !lp->PayeeOperations->isEnabled());
    w->listPages()->selectPayee(payeeNamed(w->session().account(), QStringLiteral("Luz")));
    emit lp->mnupopPayees->aboutToShow();
    QVERIFY(lp->PayeeModify->isEnabled() && lp->PayeeDelete->isEnabled());

    emit lp->mnupopTipos->aboutToShow();
    QVERIFY(!lp->TypeModify->isEnabled());
    w->listPages()->selectType(w->session().account().Types.at(0));
    emit lp->mnupopTipos->aboutToShow();
    QVERIFY(lp->TypeModify->isEnabled() && lp->TypeDelete->isEnabled());

    emit lp->mnupopCat->aboutToShow();
    QVERIFY(!lp->CatModify->isEnabled() && !lp->CatDelete->isEnabled() && lp->CatAddSub->isEnabled());
    w->listPages()->selectCategory(CategoryNode{0, -1});
    emit lp->mnupopCat->aboutToShow();
    QVERIFY(lp->CatModify->isEnabled() && lp->CatDelete->isEnabled());
    QCOMPARE(lp->PayeeAdd->shortcut(), QKeySequence(QStringLiteral("F2")));
    QCOMPARE(lp->CatDelete->shortcut(), QKeySequence(QStringLiteral("F4")));
}

QTEST_MAIN(TestLists)
#include "tst_listpages.moc"
