// The validation-error list of the record dialogs, the entry-combo routines
// and the rules of the operation editor that need no window.

#include "model/FieldErrors.h"
#include "model/CategoryTree.h"
#include "model/Account.h"
#include "register/OperationEntry.h"
#include "register/EntryCompletion.h"
#include "ui/widgets/EntryCombos.h"
#include "lists/NameLists.h"
#include "session/AccountSession.h"
#include "session/Workspace.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/schedules/ScheduleDialog.h"
#include "ui/register/SplitEditor.h"
#include "Controls.h"
#include "TestSupport.h"
#include "storage/AccountFile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace OperationEntry;

namespace {
// Builds a payee from the fields the tests vary. bank holds bank code, branch code, control digits
// and account number, in that order.
Payee payee(const QString &name, bool autoFill, const QString &cat, const QString &sCat, const QString &amount,
               const QString &note, const QStringList &bank = {})
{
    Payee t;
    t.Name = name;
    t.AutoComplete = autoFill;
    t.Category = cat;
    t.Subcategory = sCat;
    t.Amount = amount;
    t.Note = note;
    // QStringList::value() gives an empty string for an index past the end, so a missing or short
    // bank list leaves the remaining codes empty instead of asserting.
    t.BankCode = bank.value(0);
    t.BranchCode = bank.value(1);
    t.ControlDigits = bank.value(2);
    t.AccountNumber = bank.value(3);
    return t;
}

// Only the type is set, since the cheque proposal is tested on types alone. The unique_ptr is
// moved into the OperationList that the caller fills.
std::unique_ptr<Operation> opOfType(const QString &type)
{
    auto op = std::make_unique<Operation>();
    op->Type = type;
    return op;
}
} // namespace

// Qt Test calls init() and cleanup() around every test function and around every data row, so each
// row starts with a fresh tree and session. The workspace object itself lives as long as the
// fixture, and what a test changes in it must be set again in init().
class TestEntryLists : public QObject
{
    Q_OBJECT

    HeadlessPrompts m_prompts; // made before the sessions it is handed to
    // The workspace keeps only a pointer to this tree. Declared ahead of it, the tree is destroyed
    // after the workspace and the session.
    CategoryTree m_tree;
    Workspace m_workspace;
    std::unique_ptr<AccountSession> m_session;
    // Borrowed from m_session, which owns the account; valid only between init() and cleanup().
    Account *m_data = nullptr;
    // A reference into the workspace, so a test that writes m_complete switches the very option
    // that the combo routines and the dialogs are handed.
    bool &m_complete = m_workspace.options.Ok_CompletList;

    // The routines over the test's tree, option and account.
    EntryCombos combos() { return EntryCombos(m_workspace, m_session.get()); }

private slots:
    void init()
    {
        // "Ocio" and "ocio" differ only in case, and only the second has a subcategory.
        // subCategoryFillAndExit() needs this pair to show that the lookup passes over a matching
        // category without subcategories.
        m_tree.assign({Category{QStringLiteral("Hogar"), {QStringLiteral("Luz"), QStringLiteral("Agua")}, 0},
                       Category{QStringLiteral("Ocio"), {}, 0},
                       Category{QStringLiteral("ocio"), {QStringLiteral("Cine")}, 0}});
        m_workspace.categoryTree = &m_tree;
        m_workspace.prompts = &m_prompts;
        // Several tests leave the option off, and the workspace outlives them, so it has to be
        // switched on again here.
        m_complete = true;
        // A new session starts with no payees; the payee counts in the tests rely on that.
        m_session = std::make_unique<AccountSession>(m_prompts);
        m_data = &m_session->account();
    }
    void cleanup()
    {
        // Cleared before the session goes, so that the pointer never refers to a destroyed
        // account.
        m_data = nullptr;
        m_session.reset();
    }

    // ---- FieldErrors ---------------------------------------------------------------------
    void errorText_data()
    {
        // A title is followed by a colon and an empty line, then each item stands on its own line
        // after "- ". Without a title the heading and its empty line are left out, and the text
        // starts with the first item.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("expected");
        QTest::newRow("title and two") << "Este tercero no puede validarse" << QStringList{"A", "B"}
                                       << "Este tercero no puede validarse:\n\n- A\n- B";
        QTest::newRow("no title") << QString() << QStringList{"X", "Y"} << "- X\n- Y";
        QTest::newRow("one") << "T" << QStringList{"Nombre de tercero no introducido"}
                             << "T:\n\n- Nombre de tercero no introducido";
    }
    void errorText()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, items);
        QFETCH(QString, expected);
        ScriptedUi ui;
        FieldErrors errors;
        for (const QString &i : items)
            errors.addError(i, nullptr, ekWarning);
        QCOMPARE(errors.messageText(title), expected);
        errors.ShowErrors(ui, title);
        // One error box with every item, whatever their kinds.
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].caption, QStringLiteral("Error"));
        QCOMPARE(ui.boxes[0].text, expected);
    }

    void errorListEmptyShowsNothing()
    {
        // An empty list opens no box, even when a title is passed, so callers may call
        // ShowErrors() without checking for errors first.
        ScriptedUi ui;
        FieldErrors errors;
        errors.ShowErrors(ui, QStringLiteral("Título"));
        QVERIFY(ui.boxes.isEmpty());
        // Add() returns a reference to the new entry, which starts as ekError with no description.
        FieldError &e = errors.Add();
        QCOMPARE(e.Kind, ekError);
        QVERIFY(e.Description.isEmpty());
        FieldError copy;
        errors.addError(QStringLiteral("x"), nullptr, ekInformation);
        // The entry made by Add() has index 0, so the one from addError() is index 1. Assign() has
        // to take over both the description and the kind.
        copy.Assign(errors.Items(1));
        QCOMPARE(copy.Description, QStringLiteral("x"));
        QCOMPARE(copy.Kind, ekInformation);
    }

    // The errors are added in an order where the first two cannot take the focus, the third can
    // only after a page change and the fourth could at once. Landing on the third shows that the
    // order of the errors decides, not which field is easiest to reach.
    void errorFocusGoesToFirstFieldThatCanTakeIt()
    {
        ScriptedUi ui;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *disabled = new QLineEdit;
        disabled->setEnabled(false);
        auto *stack = new QStackedWidget;
        auto *page0 = new QLineEdit;
        auto *page1 = new QLineEdit;
        // A QStackedWidget shows the first page added, so page1 is hidden until something switches
        // to it.
        stack->addWidget(page0);
        stack->addWidget(page1);
        auto *other = new QLineEdit;
        layout->addWidget(disabled);
        layout->addWidget(stack);
        layout->addWidget(other);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The focus starts on the last candidate, so the later check can pass only if ShowErrors()
        // really moves it.
        other->setFocus();

        FieldErrors errors;
        errors.addError(QStringLiteral("sin campo"));
        errors.addError(QStringLiteral("desactivado"), disabled);
        errors.addError(QStringLiteral("en otra página"), page1);
        errors.addError(QStringLiteral("otro"), other);
        errors.ShowErrors(ui, QStringLiteral("No puede validarse"));
        QCOMPARE(ui.boxes.size(), 1);
        // The hidden page is shown and its field takes the focus.
        QCOMPARE(stack->currentWidget(), page1);
        // QWidget::focusWidget() names the child that last received setFocus() in this window, so
        // the check holds even when the test window is not the active one.
        QCOMPARE(window.focusWidget(), page1);

        // A field destroyed meanwhile counts as none.
        FieldErrors gone;
        {
            auto *temp = new QLineEdit(&window);
            gone.addError(QStringLiteral("borrado"), temp);
            delete temp;
        }
        // The list must notice that the widget was deleted rather than keep a dangling pointer.
        // With no usable field left, focusFirstControl() reports false.
        QVERIFY(!gone.focusFirstControl());
    }

    // ---- Key filter ------------------------------------------------------------------------
    void capitalizeKey_data()
    {
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a at start") << 0 << "a" << "A";
        QTest::newRow("z at start") << 0 << "z" << "Z";
        // A dropped key is returned as the null character. The expected value is therefore a
        // string of length one holding U+0000, not an empty string.
        QTest::newRow("blank at start dropped") << 0 << " " << QString(QChar());
        // Only the unaccented letters are raised at the start: "a" becomes "A", while "ñ" passes
        // through as typed.
        QTest::newRow("ñ unchanged") << 0 << "ñ" << "ñ";
        QTest::newRow("digit") << 0 << "1" << "1";
        QTest::newRow("a later") << 2 << "a" << "a";
        QTest::newRow("blank later") << 2 << " " << " ";
    }
    void capitalizeKey()
    {
        QFETCH(int, caret);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(QString(capitalizeEntryKey(caret, key.at(0))), expected);
    }

    // The leading blank is dropped, so "j" is still typed at caret 0 and becomes "J". The two
    // blanks in the middle and the "p" come at later positions and stay as they are: " juan
    // perez" gives "Juan  perez".
    void capitalizeTypedIntoCombo()
    {
        QComboBox combo;
        combo.setEditable(true);
        combo.setInsertPolicy(QComboBox::NoInsert);
        installComboCapitalize(&combo);
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        QTest::keyClicks(&combo, QStringLiteral(" juan  perez"));
        QCOMPARE(combo.currentText(), QStringLiteral("Juan  perez"));
    }

    // ---- Payee defaults ------------------------------------------------------------------------
    void payeeDefaults_data()
    {
        // Every row uses the same payee, with Hogar, Luz, 30,00 and Recibo. The changed column is
        // the return value of applyPayeeDefaults(), which must be true only if some field was
        // filled.
        QTest::addColumn<bool>("autoFill");
        QTest::addColumn<QStringList>("before");   // cat, scat, note, amount, type
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("changed");
        const QStringList empty{"", "", "", "", "Recibo"};
        QTest::newRow("all filled in") << true << empty << QStringList{"Hogar", "Luz", "Recibo", "30,00", "Recibo"}
                                       << true;
        QTest::newRow("flag off") << false << empty << empty << false;
        // An amount of one blank counts as entered and is kept, whereas a note made only of blanks
        // counts as empty and is replaced, as the last row shows.
        QTest::newRow("blank amount kept") << true << QStringList{"", "", "", " ", "Recibo"}
                                           << QStringList{"Hogar", "Luz", "Recibo", " ", "Recibo"} << true;
        // The payee's subcategory belongs to Hogar, so it must not be put under Ocio. The note and
        // amount are already filled, which leaves nothing to change.
        QTest::newRow("other category: no subcategory")
            << true << QStringList{"Ocio", "", "x", "1,00", ""} << QStringList{"Ocio", "", "x", "1,00", ""} << false;
        // Categories are compared without regard to case, so "hogar" still receives "Luz". The
        // spelling already in the field is kept.
        QTest::newRow("same category other case") << true << QStringList{"hogar", "", "", "", ""}
                                                  << QStringList{"hogar", "Luz", "Recibo", "30,00", ""} << true;
        // A split operation has its categories in its lines, so the marker must not be given a
        // subcategory.
        QTest::newRow("split marker") << true << QStringList{kSplitCategory, "", "n", "2,00", ""}
                                      << QStringList{kSplitCategory, "", "n", "2,00", ""} << false;
        QTest::newRow("blank note replaced") << true << QStringList{"Hogar", "Agua", "  ", "5,00", ""}
                                             << QStringList{"Hogar", "Agua", "Recibo", "5,00", ""} << true;
    }
    void payeeDefaults()
    {
        QFETCH(bool, autoFill);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(bool, changed);
        const Payee t = payee(QStringLiteral("Iberdrola"), autoFill, QStringLiteral("Hogar"), QStringLiteral("Luz"),
                                 QStringLiteral("30,00"), QStringLiteral("Recibo"));
        // EntryFields is filled by position: category, subcategory, note, amount, type. The rows
        // and the comparison below use the same order.
        EntryFields f{before[0], before[1], before[2], before[3], before[4]};
        QCOMPARE(applyPayeeDefaults(t, f), changed);
        QCOMPARE(QStringList({f.Category, f.Subcategory, f.Note, f.Amount, f.Type}), after);
    }

    void transferNote_data()
    {
        // For a transfer with an empty or blank note, the note becomes "CCC:" followed by the
        // payee's four codes. The type is matched in any case, and a note already written is kept.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QStringList>("bank");
        QTest::addColumn<QString>("expected");
        const QStringList bank{"1234", "5678", "01", "0123456789"};
        QTest::newRow("transfer") << "transferencia" << "" << bank << "CCC: 1234 5678 01 0123456789";
        QTest::newRow("upper") << "TRANSFERENCIA" << " " << bank << "CCC: 1234 5678 01 0123456789";
        QTest::newRow("note kept") << "Transferencia" << "mía" << bank << "mía";
        QTest::newRow("other type") << "Recibo" << "" << bank << "";
        QTest::newRow("no account number") << "Transferencia" << "" << QStringList() << "";
        // The four codes are always joined with single blanks, even when some are empty. Three
        // empty codes and "99" therefore give four blanks between the colon and "99". With all
        // four empty, no note is made.
        QTest::newRow("part of a number") << "Transferencia" << "" << QStringList{"", "", "", "99"}
                                          << "CCC:    99";
    }
    void transferNote()
    {
        QFETCH(QString, type);
        QFETCH(QString, note);
        QFETCH(QStringList, bank);
        QFETCH(QString, expected);
        // AutoComplete is off here, yet the account number is still expected in the note, so this
        // rule does not depend on that flag.
        const Payee t = payee(QStringLiteral("Juan"), false, QString(), QString(), QString(), QString(), bank);
        EntryFields f{QString(), QString(), note, QString(), type};
        applyPayeeDefaults(t, f);
        QCOMPARE(f.Note, expected);
    }

    // ---- The combos ------------------------------------------------------------------------------
    void categoryExit()
    {
        // Leaving the category field trims the text, clears the subcategory if nothing remains,
        // and adds an unknown name to the tree when completion is on. Each step below builds on
        // the tree left by the one before.
        QComboBox cat, sub;
        cat.setEditable(true);
        sub.setEditable(true);
        SetSortedItems(&cat, m_tree.names());
        sub.setEditText(QStringLiteral("algo"));

        // Empty and split marker empty the subcategory.
        cat.setEditText(QStringLiteral("   "));
        combos().categoryLeft(&cat, &sub);
        QCOMPARE(sub.currentText(), QString());
        // A blank entry must not create a category without a name, so the tree keeps its three
        // entries.
        QCOMPARE(m_tree.count(), 3);

        // A known one in another case is not added again.
        cat.setEditText(QStringLiteral("HOGAR  "));
        combos().categoryLeft(&cat, &sub);
        // The trailing blanks go, but the typed capitals stay; the field is not rewritten to the
        // spelling in the tree.
        QCOMPARE(cat.currentText(), QStringLiteral("HOGAR"));
        QCOMPARE(m_tree.count(), 3);

        // Off: nothing is added.
        m_complete = false;
        cat.setEditText(QStringLiteral("Viajes"));
        combos().categoryLeft(&cat, &sub);
        QCOMPARE(m_tree.count(), 3);
        QCOMPARE(cat.count(), 3);

        // On: added at the end of the tree and to the list, reserved characters replaced.
        m_complete = true;
        cat.setEditText(QStringLiteral("A&B "));
        combos().categoryLeft(&cat, &sub);
        QCOMPARE(m_tree.count(), 4);
        // Index 3 is the entry after the three original ones, so the tree keeps its order and only
        // the combo list is sorted.
        QCOMPARE(m_tree.name(3), QStringLiteral("A B"));
        QCOMPARE(cat.currentText(), QStringLiteral("A B"));
        // The new name must also be the selected row of the list, not merely text in the edit
        // field.
        QCOMPARE(cat.itemText(cat.currentIndex()), QStringLiteral("A B"));
        // Typed again after a refill of the list: still one.
        SetSortedItems(&cat, m_tree.names());
        cat.setEditText(QStringLiteral("a&b"));
        // The text has to be cleaned before it is looked up: "a&b" becomes "a b", which matches "A
        // B" in any case. Looked up as typed, it would be added a second time.
        combos().categoryLeft(&cat, &sub);
        QCOMPARE(m_tree.count(), 4);
    }

    void subCategoryFillAndExit()
    {
        QComboBox cat, sub;
        cat.setEditable(true);
        sub.setEditable(true);
        SetSortedItems(&cat, m_tree.names());
        // The first category of that name that has subcategories.
        cat.setEditText(QStringLiteral("OCIO"));
        sub.setEditText(QStringLiteral("typed"));
        // Refilling replaces the drop-down items but must keep what the user has typed in the
        // field, here "typed".
        combos().fillSubcategories(&cat, &sub);
        QCOMPARE(sub.count(), 1);
        QCOMPARE(sub.itemText(0), QStringLiteral("Cine"));
        QCOMPARE(sub.currentText(), QStringLiteral("typed"));
        cat.setEditText(kSplitCategory);
        combos().fillSubcategories(&cat, &sub);
        // The split marker has no subcategories, so the items of the previous category must be
        // removed.
        QCOMPARE(sub.count(), 0);

        cat.setCurrentIndex(cat.findText(QStringLiteral("Hogar")));
        combos().fillSubcategories(&cat, &sub);
        sub.setEditText(QStringLiteral("Gas  "));
        // "Gas  " is trimmed first and then appended after Luz and Agua, so subcategories stay in
        // the order they were added.
        combos().subCategoryLeft(&cat, &sub);
        QCOMPARE(sub.currentText(), QStringLiteral("Gas"));
        QCOMPARE(m_tree.subcategoriesOf(QStringLiteral("Hogar")),
                 QStringList({QStringLiteral("Luz"), QStringLiteral("Agua"), QStringLiteral("Gas")}));
        // Known (any case): nothing added.
        sub.setEditText(QStringLiteral("luz"));
        combos().subCategoryLeft(&cat, &sub);
        QCOMPARE(m_tree.subcategoriesOf(QStringLiteral("Hogar")).size(), 3);
        // A category that is not in the list takes no subcategory.
        cat.setEditText(QStringLiteral("Desconocida"));
        sub.setEditText(QStringLiteral("Nueva"));
        combos().subCategoryLeft(&cat, &sub);
        // The unknown category is not created either; this routine adds only to an existing
        // category, and new ones come from categoryLeft().
        QCOMPARE(m_tree.count(), 3);
    }

    void payeeExit()
    {
        ScriptedUi ui;
        auto t = std::make_unique<Payee>(payee(QStringLiteral("Iberdrola"), true, QStringLiteral("Hogar"),
                                                  QStringLiteral("Luz"), QStringLiteral("30,00"),
                                                  QStringLiteral("Recibo")));
        // The payee list takes ownership, and t is empty afterwards.
        m_data->Payees.append(std::move(t));
        QComboBox payeeName, cat, sub, type;
        payeeName.setEditable(true);
        cat.setEditable(true);
        sub.setEditable(true);
        // A combo that is not editable selects its first item, so the type is "Recibo". As that is
        // no transfer, the note filled in later comes from the payee and not from an account
        // number.
        type.addItems({QStringLiteral("Recibo"), QStringLiteral("Transferencia")});
        QLineEdit note, amount;
        SetSortedItems(&payeeName, fillPayeeNames(*m_data));

        // A new payee with trailing blanks: trimmed, added once.
        payeeName.setEditText(QStringLiteral("Juan   "));
        combos().payeeLeft(&payeeName, &cat, &sub, &note, &amount, &type);
        QCOMPARE(payeeName.currentText(), QStringLiteral("Juan"));
        QCOMPARE(m_data->Payees.count(), 2);
        // Leaving the field again with the same text must add neither a payee nor a list item:
        // both still hold Iberdrola and Juan.
        combos().payeeLeft(&payeeName, &cat, &sub, &note, &amount, &type);
        QCOMPARE(m_data->Payees.count(), 2);
        QCOMPARE(payeeName.count(), 2);
        // Reserved characters: "A&B" twice, with a refill between, is one payee "A B".
        payeeName.setEditText(QStringLiteral("A&B"));
        combos().payeeLeft(&payeeName, &cat, &sub, &note, &amount, &type);
        SetSortedItems(&payeeName, fillPayeeNames(*m_data));
        payeeName.setEditText(QStringLiteral("A&B"));
        combos().payeeLeft(&payeeName, &cat, &sub, &note, &amount, &type);
        // Counting the exact name catches a duplicate "A B" and also a payee stored under the
        // uncleaned "A&B", since then none would be counted.
        int named = 0;
        for (const Payee *p : m_data->Payees)
            named += p->Name == QLatin1String("A B");
        QCOMPARE(named, 1);

        // The auto-fill payee fills the empty fields.
        payeeName.setEditText(QStringLiteral("iberdrola"));
        // The payee is found although it is typed in lower case. The other fields are still empty,
        // because the payees added before had no defaults to fill in.
        combos().payeeLeft(&payeeName, &cat, &sub, &note, &amount, &type);
        QCOMPARE(cat.currentText(), QStringLiteral("Hogar"));
        QCOMPARE(sub.currentText(), QStringLiteral("Luz"));
        QCOMPARE(amount.text(), QStringLiteral("30,00"));
        QCOMPARE(note.text(), QStringLiteral("Recibo"));

        // Completion off: trimmed, nothing added, nothing filled.
        m_complete = false;
        // The category is emptied so that any filling while completion is off would show.
        cat.setEditText(QString());
        payeeName.setEditText(QStringLiteral("Otro  "));
        combos().payeeLeft(&payeeName, &cat, &sub, &note, &amount, &type);
        QCOMPARE(payeeName.currentText(), QStringLiteral("Otro"));
        // The three are Iberdrola, Juan and A B; "Otro" was only trimmed in the field.
        QCOMPARE(m_data->Payees.count(), 3);
        payeeName.setEditText(QStringLiteral("Iberdrola"));
        combos().payeeLeft(&payeeName, &cat, &sub, &note, &amount, &type);
        QCOMPARE(cat.currentText(), QString());
        QVERIFY(ui.boxes.isEmpty());
    }

    void newPayeeTellsTheSession()
    {
        // The spy must exist before the first payee is added, or that signal would be missed. One
        // changed signal is expected for each payee added.
        QSignalSpy lists(m_session.get(), &AccountSession::changed);
        QComboBox payeeName;
        payeeName.setEditable(true);
        payeeName.setEditText(QStringLiteral("Zapatería"));
        // payeeLeft() accepts null for the fields a caller does not have; the payee is still
        // added.
        combos().payeeLeft(&payeeName, nullptr, nullptr, nullptr, nullptr, nullptr);
        payeeName.setEditText(QStringLiteral("Alquiler"));
        combos().payeeLeft(&payeeName, nullptr, nullptr, nullptr, nullptr, nullptr);
        QCOMPARE(lists.count(), 2);
        // The payees stay sorted by name.
        QCOMPARE(m_data->Payees.count(), 2);
        // Alquiler was added second but comes first, so a new payee is inserted at its sorted
        // place, unlike a category, which goes to the end of the tree.
        QCOMPARE(m_data->Payees.at(0)->Name, QStringLiteral("Alquiler"));
        QCOMPARE(m_data->Payees.at(1)->Name, QStringLiteral("Zapatería"));
        // Known: nothing to tell.
        combos().payeeLeft(&payeeName, nullptr, nullptr, nullptr, nullptr, nullptr);
        QCOMPARE(lists.count(), 2);
    }

    // The record dialogs made after a main window is gone work on what they
    // were given, never on what that window held (the sanitizer build sees
    // any read of the freed window).
    void dialogsAfterAWindowIsGone()
    {
        IsolatedFolders folders;
        ScriptedUi ui;
        {
            MainWindow window(ui);
            // The window's own workspace has completion off while the test's has it on. If a
            // dialog read the window's option, nothing would be added and the counts below would
            // fail.
            window.workspace().options.Ok_CompletList = false;
        }
        SplitLineDialog line(m_workspace);
        line.setCategory(QStringLiteral("Viajes"));
        line.categoryLeft();
        QCOMPARE(m_tree.count(), 4);
        QCOMPARE(m_tree.name(3), QStringLiteral("Viajes"));
        line.setCategory(QStringLiteral("Hogar"));
        line.subcategoryEntered();
        // Hogar offers Luz and Agua, so the list was filled from the test's tree. The combo is
        // found by its object name, which must stay as it is.
        QCOMPARE(child<QComboBox>(&line, "ComboScat")->count(), 2);

        ScheduleDialog schedule(*m_session, m_workspace);
        child<QComboBox>(&schedule, "ComboTier")->setEditText(QStringLiteral("Panadería"));
        schedule.leavePayee();
        // The session starts without payees, so the single one must come from this dialog.
        QCOMPARE(m_data->Payees.count(), 1);
        QCOMPARE(m_data->Payees.at(0)->Name, QStringLiteral("Panadería"));

        // Completion off in this workspace: nothing is added.
        m_complete = false;
        // This dialog was made while the option was on. It must therefore read the option each
        // time a field is left, not keep the value from its construction.
        line.setCategory(QStringLiteral("Coche"));
        line.categoryLeft();
        QCOMPARE(m_tree.count(), 4);
    }

    // ---- The editor's rules --------------------------------------------------------------------
    void chequeTypes_data()
    {
        // A type counts as a cheque when it begins with one of the cheque words, in any case.
        // "CHEQUERA" and "chq 12" qualify; "Recibo CHQ" does not, as the word is not at the start,
        // and "CH" is too short.
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("cheque");
        for (const char *t : {"CHQ", "chq 12", "Check", "CHEQUE", "Cheque", "cheque", "CHEQUERA"})
            QTest::newRow(t) << QString::fromLatin1(t) << true;
        for (const char *t : {"Tarjeta", "CH", "Recibo CHQ", ""})
            QTest::newRow(t) << QString::fromLatin1(t) << false;
    }
    void chequeTypes()
    {
        QFETCH(QString, type);
        QFETCH(bool, cheque);
        QCOMPARE(isChequeType(type), cheque);
    }

    // extractDigits() joins all digits and keeps leading zeros, so "a1b2 3" gives "123".
    // removeDigits() keeps the rest and trims it, so a type that was only digits becomes empty.
    void digits()
    {
        QCOMPARE(extractDigits(QStringLiteral("CHQ 0000123")), QStringLiteral("0000123"));
        QCOMPARE(extractDigits(QString()), QString());
        QCOMPARE(extractDigits(QStringLiteral("a1b2 3")), QStringLiteral("123"));
        QCOMPARE(removeDigits(QStringLiteral("CHQ 0000123 ")), QStringLiteral("CHQ"));
        QCOMPARE(removeDigits(QStringLiteral("Che1que 2")), QStringLiteral("Cheque"));
        QCOMPARE(removeDigits(QStringLiteral("123")), QString());
    }

    void proposedCheque_data()
    {
        // The proposal is the number of the newest cheque plus one, filled with zeros up to idPrec
        // digits. Operations of other types are skipped: with a "Recibo" last, "CHQ 0000123" still
        // gives "0000124".
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<int>("sortOrder");
        QTest::addColumn<int>("idPrec");
        QTest::addColumn<QString>("expected");
        QTest::newRow("seven digits") << QStringList{"Tarjeta", "CHQ 0000123", "Recibo"} << 11 << 7 << "0000124";
        // The width comes from idPrec alone, not from the zeros in the old number: 123 plus one at
        // width 3 is "124".
        QTest::newRow("three digits") << QStringList{"CHQ 0000123"} << 11 << 3 << "124";
        // Only the newest cheque is consulted. If it has no number, nothing is proposed, and the
        // older 0000123 is not used instead.
        QTest::newRow("newest without digits")
            << QStringList{"CHQ 0000123", "CHEQUE"} << 11 << 7 << QString();
        // The sort order tells which end of the list is newest. The same two cheques give 50 + 1 =
        // "0051" when the first is newest and 10 + 1 = "0011" when the last is.
        QTest::newRow("descending: first is newest")
            << QStringList{"Cheque 50", "Cheque 10"} << 12 << 4 << "0051";
        QTest::newRow("ascending: last is newest") << QStringList{"Cheque 50", "Cheque 10"} << 11 << 4 << "0011";
        QTest::newRow("none") << QStringList{"Tarjeta"} << 11 << 7 << QString();
        QTest::newRow("too large") << QStringList{"CHQ 99999999999999999999"} << 11 << 7 << QString();
        // This is the largest signed 64-bit value, so it can be read but not increased. The result
        // must be empty rather than a number that has wrapped round; the row before does not fit
        // in 64 bits at all.
        QTest::newRow("largest") << QStringList{"CHQ 9223372036854775807"} << 11 << 7 << QString();
    }
    void proposedCheque()
    {
        QFETCH(QStringList, types);
        QFETCH(int, sortOrder);
        QFETCH(int, idPrec);
        QFETCH(QString, expected);
        OperationList ops;
        for (const QString &t : types)
            ops.append(opOfType(t));
        QCOMPARE(proposeChequeNumber(ops, sortOrder, idPrec), expected);
    }

    void typeAndAmountTexts()
    {
        // The type is trimmed, and the number is added with a blank and zeros up to seven digits.
        // With the second flag off, or a number too large to read, the type stands alone.
        QCOMPARE(buildTypeText(QStringLiteral("CHQ  "), false, true, QStringLiteral("123"), 7),
                 QStringLiteral("CHQ 0000123"));
        QCOMPARE(buildTypeText(QStringLiteral("CHQ"), false, false, QStringLiteral("123"), 7), QStringLiteral("CHQ"));
        QCOMPARE(buildTypeText(QStringLiteral("CHQ"), false, true, QStringLiteral("99999999999999999999"), 7),
                 QStringLiteral("CHQ"));
        // With the first flag set, the entered type is replaced by "Traspasos" whatever it was.
        QCOMPARE(buildTypeText(QStringLiteral("Cajero"), true, false, QString(), 7), QStringLiteral("Traspasos"));
        QCOMPARE(OperationEntry::nextChequeNumber(QStringLiteral("0000123"), 7), QStringLiteral("0000124"));
        // Text that is not a pure number is returned unchanged.
        QCOMPARE(OperationEntry::nextChequeNumber(QStringLiteral("12a"), 7), QStringLiteral("12a"));
        // An empty amount is stored as "0", and a readable one gets two decimals. Text and
        // negative values give no value at all, so the caller can tell a bad amount from an empty
        // one.
        QCOMPARE(storedAmountText(QString()), std::optional<QString>(QStringLiteral("0")));
        QCOMPARE(storedAmountText(QStringLiteral("12,5")), std::optional<QString>(QStringLiteral("12,50")));
        QVERIFY(!storedAmountText(QStringLiteral("abc")));
        QVERIFY(!storedAmountText(QStringLiteral("-3")));
        QCOMPARE(markCode(markRow(QStringLiteral("R"))), QStringLiteral("R"));
        // An unknown mark code falls back to row 0.
        QCOMPARE(markRow(QStringLiteral("x")), 0);
        // The amount is entered without a sign; the flag being false puts the minus in front.
        QCOMPARE(signedOpeningAmount(QStringLiteral("10,00"), false), QStringLiteral("-10,00"));
    }

    void splitCheck_data()
    {
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("linked");
        // The enum is passed as int, so the column needs no registered metatype and a failed
        // comparison prints a number.
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        const QString tail = QStringLiteral("este registro se registrará sin desglose.");
        // Lines that add up to less than the total pass, as 60 + 30 = 90 of 100 does. Only a sum
        // above the total is refused: 60 + 50 = 110.
        QTest::newRow("60+30 of 100") << QStringList{"60,00", "30,00"} << "100,00" << false << int(SplitCheck::Passed)
                                      << QString();
        QTest::newRow("exact") << QStringList{"60,00", "40,00"} << "100,00" << false << int(SplitCheck::Passed)
                               << QString();
        QTest::newRow("60+50 of 100")
            << QStringList{"60,00", "50,00"} << "100,00" << false << int(SplitCheck::OverSplit)
            << "El importe desglosado de esta operación [110,00] es superior al importe total [100,00]\n" + tail;
        // "abc" counts as zero, so the sum is 90 and stays under 100. An unreadable line does not
        // block the operation.
        QTest::newRow("unreadable line adds 0") << QStringList{"abc", "90,00"} << "100,00" << false
                                                << int(SplitCheck::Passed) << QString();
        QTest::newRow("zero amount") << QStringList{"1,00"} << "0" << false << int(SplitCheck::NoAmount)
                                     << "Esta operación no tiene importe,\n" + tail;
        QTest::newRow("linked") << QStringList{"1,00"} << "10,00" << true << int(SplitCheck::Linked)
                                << "No es posible desglosar una operación relacionada con otra cuenta,\n" + tail;
        // Having no lines is a result of its own but carries no message, unlike the other results
        // that are not Passed.
        QTest::newRow("no lines") << QStringList() << "10,00" << false << int(SplitCheck::NoLines) << QString();
    }
    void splitCheck()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QString, total);
        QFETCH(bool, linked);
        QFETCH(int, result);
        QFETCH(QString, message);
        QList<SplitLine> lines;
        for (const QString &a : amounts)
            lines.append(SplitLine{QStringLiteral("Cat"), QString(), a});
        const SplitCheckResult r = checkSplitLines(lines, Money::parseOrZero(total), linked);
        QCOMPARE(int(r.result), result);
        QCOMPARE(r.message, message);
    }

    void attachmentNames()
    {
        const QDateTime when(QDate(2024, 3, 15), QTime(10, 20, 30, 123));
        const QString stored = attachmentStoredName(when, QStringLiteral("factura.pdf"));
        // The prefix is date and time down to the millisecond: 2024-03-15 10:20:30.123 becomes
        // 20240315102030123. The dash after it separates it from the document's own name, which
        // attachmentOwnName() gives back.
        QCOMPARE(stored, QStringLiteral("20240315102030123-factura.pdf"));
        QCOMPARE(attachmentOwnName(stored), QStringLiteral("factura.pdf"));
        QCOMPARE(attachmentClipCaption(QStringLiteral("factura.pdf")), QStringLiteral("(factura)"));
        // The caption drops the extension and is cut to 34 characters inside the parentheses, so
        // 40 letters lose six.
        QCOMPARE(attachmentClipCaption(QString(40, QLatin1Char('x')) + QStringLiteral(".tar.gz")),
                 QStringLiteral("(") + QString(34, QLatin1Char('x')) + QStringLiteral(")"));
        // Names read from a file never lead outside the folder.
        for (const char *bad : {"../x", "../../etc/passwd", "/etc/passwd", "a/b", "..", ""})
            QVERIFY2(attachmentPath(QStringLiteral("/data/Adjuntos"), QString::fromLatin1(bad)).isEmpty(), bad);
        QCOMPARE(attachmentPath(QStringLiteral("/data/Adjuntos"), stored),
                 QStringLiteral("/data/Adjuntos/") + stored);
    }

    void attachmentEdits()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Adjuntos"));
        QDir().mkpath(folder);
        const QString source = dir.filePath(QStringLiteral("factura.pdf"));
        writeAll(source, "PDF");
        // One millisecond apart is enough to give the same document two different stored names.
        const QDateTime t1(QDate(2024, 3, 15), QTime(10, 0, 0, 1));
        const QDateTime t2(QDate(2024, 3, 15), QTime(10, 0, 0, 2));

        // Chosen, then removed before saving: nothing copied.
        Operation op;
        AttachmentEdit edit;
        // Choose() and Remove() are not told the folder; they only record what is wanted. Files
        // are copied and deleted in storeAttachment(), so an edit that is cancelled leaves the
        // disk as it was.
        edit.Choose(source, t1);
        QVERIFY(edit.Shown());
        edit.Remove();
        QVERIFY(!edit.Shown());
        storeAttachment(edit, folder, op);
        QVERIFY(op.Attachment.isEmpty());
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 0);

        // Chosen and saved; the same document chosen later gets another name.
        edit.Choose(source, t1);
        QVERIFY(!storeAttachment(edit, folder, op).copyFailed);
        QCOMPARE(op.Attachment, QStringLiteral("20240315100000001-factura.pdf"));
        Operation second;
        AttachmentEdit edit2;
        edit2.Choose(source, t2);
        storeAttachment(edit2, folder, second);
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);

        // A stored one removed, then a new one chosen: the old file goes, the new one comes.
        AttachmentEdit change;
        // Stands for opening the saved operation again: the edit begins with the stored name and
        // nothing pending.
        change.Stored = op.Attachment;
        change.Remove();
        QVERIFY(change.DeleteStored);
        const QString other = dir.filePath(QStringLiteral("recibo.txt"));
        writeAll(other, "R");
        change.Choose(other, t2);
        // Removing the pending one keeps the deletion of the stored one.
        change.Remove();
        QVERIFY(change.DeleteStored && !change.hasPending());
        change.Choose(other, t2);
        storeAttachment(change, folder, op);
        QCOMPARE(op.Attachment, QStringLiteral("20240315100000002-recibo.txt"));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/20240315100000001-factura.pdf")));

        // Never over an existing file: the copy fails and the operation keeps its attachment.
        AttachmentEdit clash;
        clash.Stored = op.Attachment;
        clash.Remove();
        clash.Choose(source, t2); // "20240315100000002-factura.pdf" exists (second)
        // The copy has to succeed before the old file is deleted. Although the removal was
        // requested, a failed copy must leave both the operation's name and its file in place, or
        // the document would be lost.
        const AttachmentResult r = storeAttachment(clash, folder, op);
        QVERIFY(r.copyFailed);
        QCOMPARE(r.failedName, QStringLiteral("factura.pdf"));
        QCOMPARE(op.Attachment, QStringLiteral("20240315100000002-recibo.txt"));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/20240315100000002-recibo.txt")));

        // A stored name that leads outside the folder deletes nothing there.
        const QString outside = dir.filePath(QStringLiteral("x"));
        writeAll(outside, "keep");
        Operation hostile;
        // The folder is Adjuntos inside the temporary directory, so "../x" points at the file just
        // written beside it.
        hostile.Attachment = QStringLiteral("../x");
        AttachmentEdit del;
        del.Stored = hostile.Attachment;
        del.Remove();
        storeAttachment(del, folder, hostile);
        QVERIFY(QFileInfo::exists(outside));
        // The operation still loses the name, so the removal takes effect in the record even
        // though no file was deleted.
        QVERIFY(hostile.Attachment.isEmpty());
    }

    // A duplicate takes over what describes the operation, split lines included. The mark, its
    // date, the link to another account and the attachment belong to the original alone; a shared
    // attachment name would let one operation delete the other's file.
    void duplicateCopiesWhatItShould()
    {
        Operation s;
        s.Date = QStringLiteral("15/03/2024");
        s.DateValue = QStringLiteral("16/03/2024");
        s.Type = QStringLiteral("Tarjeta");
        s.Payee = QStringLiteral("Renfe");
        s.Debit = QStringLiteral("100,00");
        s.Category = kSplitCategory;
        s.Splits = {SplitLine{QStringLiteral("Ocio"), QStringLiteral("Cine"), QStringLiteral("60,00")},
                     SplitLine{QStringLiteral("Casa"), QString(), QStringLiteral("40,00")}};
        s.Notes = QStringLiteral("nota");
        s.Mark = QStringLiteral("R");
        s.MarkDate = QStringLiteral("20/03/2024");
        s.LinkedAccount = QStringLiteral("B");
        s.LinkId = QStringLiteral("{ID}");
        s.Attachment = QStringLiteral("20240315102030123-f.pdf");
        const auto d = DuplicateOperation(s);
        // The lines are compared in packed form, which checks their order and contents in one
        // text.
        QCOMPARE(packSplits(d->Splits), packSplits(s.Splits));
        QCOMPARE(QStringList({d->Date, d->DateValue, d->Type, d->Payee, d->Debit, d->Credit, d->Category, d->Notes}),
                 QStringList({s.Date, s.DateValue, s.Type, s.Payee, s.Debit, s.Credit, s.Category, s.Notes}));
        QVERIFY(d->Mark.isEmpty() && d->MarkDate.isEmpty() && d->LinkedAccount.isEmpty() && d->LinkId.isEmpty()
                && d->Attachment.isEmpty());
        // Date and DateValue differ by a day in the source, so this also shows that the text uses
        // Date.
        QCOMPARE(deleteDetail(s), QStringLiteral("Renfe del 15/03/2024"));
    }
};

// The test class is declared in this source file, so the generated moc code has to be included
// after it.
QTEST_MAIN(TestEntryLists)
#include "tst_entrycombos.moc"
