// Split operations: the rules of the split window and of its line dialog,
// the window itself, and splitting, keeping and undoing a split through the
// operation editor of the main window.

#include "storage/AtomicFile.h"
#include "Controls.h"
#include "storage/Settings.h"
#include "model/Account.h"
#include "ui/register/OperationEditor.h"
#include "register/RegisterModel.h"
#include "ui/mainwindow/MainWindow.h"
#include "AccountBuilder.h"
#include "TestSupport.h"
#include "model/Utils.h"
#include "ui/register/SplitEditor.h"
#include "session/Workspace.h"
#include "storage/AccountFile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace SplitEntry;

namespace {

// Object names of the split windows' controls.
const char kOkButton[] = "ButtonValider";
const char kSplitList[] = "ListViewVentile";

// The amount stays text, as in an account file, so a test can also build lines with "abc" or no
// amount. The literals are read as UTF-8 because of names such as "Ñandú".
SplitLine line(const char *cat, const char *scat, const char *amount)
{
    SplitLine l;
    l.Category = QString::fromUtf8(cat);
    l.Subcategory = QString::fromUtf8(scat);
    l.Amount = QString::fromUtf8(amount);
    return l;
}

// An empty subcategory leaves two slashes in a row, as in "nube//15,00".
QStringList describe(const QList<SplitLine> &lines)
{
    QStringList out;
    for (const SplitLine &l : lines)
        out << l.Category + QLatin1Char('/') + l.Subcategory + QLatin1Char('/') + l.Amount;
    return out;
}

// The three columns are joined in the same form as in describe(), so the rows on screen and the
// lines in memory can be compared with the same strings.
QStringList shownRows(const QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = list->topLevelItem(i);
        out << it->text(0) + QLatin1Char('/') + it->text(1) + QLatin1Char('/') + it->text(2);
    }
    return out;
}

// The result of parse() is dereferenced without a check, so the text must be a valid amount.
Money money(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

// Runs `script` on the modal window that is about to open (the next one the event loop shows).
void onNextModal(const std::function<void(QWidget *)> &script)
{
    // This has to be called before the click or trigger that opens the window, because that call
    // blocks. The timer of 0 ms then fires inside the modal window's own event loop. When no modal
    // window is active the script receives null, which is why the scripts check the type first.
    QTimer::singleShot(0, qApp, [script] {
        QWidget *m = QApplication::activeModalWidget();
        script(m);
        // A window the script left open would block the test: close it.
        if (m && m->isVisible() && m == QApplication::activeModalWidget())
            if (auto *d = qobject_cast<QDialog *>(m))
                d->reject();
    });
}

// The line dialog run by the split window in the tests: fills the fields,
// presses OK and reports what the dialog showed.
struct LineScript
{
    // These three come first because the tests fill them by position, as in {"Ocio", "Cine",
    // "60,00"}. Another order or a field put before them would change what those lists mean.
    QString cat, scat, amount;
    bool cancel = false;
    // What the dialog offered.
    QString title, presetAmount, presetRemaining, presetCat;
};

// The list is passed by pointer because the runner writes back what the dialog offered and the
// test reads it afterwards. The list must therefore live as long as the form can open a line
// dialog.
void runLines(SplitEditor &form, QList<LineScript> *scripts)
{
    form.setLineDialogRunner([scripts](SplitLineDialog &d) {
        if (scripts->isEmpty())
            return int(QDialog::Rejected);
        // The entry is used but not removed, so it serves until the test assigns a new list. An
        // empty list stands for a cancelled dialog.
        LineScript &s = scripts->first();
        // The offered values are taken before the fields are filled, since the setters below
        // overwrite them.
        s.title = d.windowTitle();
        s.presetAmount = d.amountText();
        s.presetRemaining = d.remainingText();
        s.presetCat = d.category();
        if (s.cancel)
            return int(QDialog::Rejected);
        d.setCategory(s.cat);
        d.setSubcategory(s.scat);
        d.setAmountText(s.amount);
        // The real OK button is pressed, so the dialog runs its own checks. When they refuse the
        // line, result() is still Rejected and the split window sees a cancelled dialog.
        child<QPushButton>(&d, kOkButton)->click();
        return d.result();
    });
}

void writeAccount(const QString &path)
{
    // One plain operation and one already split, 30,00 + 50,00 = 80,00. The lines are stored with
    // Ocio before Casa, not in category order, which lets a test tell the file's order from the
    // sorted one of the window.
    AccountBuilder b;
    b.operation(QStringLiteral("01/06/2024"))
        .type(QStringLiteral("Tarjeta"))
        .payee(QStringLiteral("Mercado"))
        .debit(QStringLiteral("100,00"))
        .category(QStringLiteral("Alimentación"));
    b.operation(QStringLiteral("05/06/2024"))
        .type(QStringLiteral("Tarjeta"))
        .payee(QStringLiteral("Hiper"))
        .debit(QStringLiteral("80,00"))
        .category(kSplitCategory)
        .split(QStringLiteral("Ocio"), QStringLiteral("Cine"), QStringLiteral("30,00"))
        .split(QStringLiteral("Casa"), QStringLiteral("Luz"), QStringLiteral("50,00"));
    // A failing QVERIFY here returns from this helper only, while Qt Test still records the test
    // as failed.
    QVERIFY(b.write(path));
}

// Returns the first match or null, so a test that looks up a payee needs that name to be unique in
// the account.
Operation *findOp(const Account &account, const QString &payeeName)
{
    for (Operation *o : account.Operations)
        if (o->Payee == payeeName)
            return o;
    return nullptr;
}

} // namespace

// The first tests use the rules alone, then one drives the split window with a scripted line
// dialog, and the last two go through the main window with real modal windows. The account file is
// written afresh for every test.
class TestSplitEditor : public QObject
{
    Q_OBJECT

    std::unique_ptr<IsolatedFolders> m_folders;
    QString m_file;

    // Returns null when the file could not be opened, which the callers check first. The window
    // works with the prompts it is given, so the callers declare them before it and they outlive
    // it.
    std::unique_ptr<MainWindow> openAccount(UserPrompts &ui)
    {
        auto w = std::make_unique<MainWindow>(ui);
        w->workspace().options.ConfirmExit = false;
        w->workspace().options.Ok_Wave = false;
        if (!w->formShow(m_file))
            return nullptr;
        return w;
    }

    // -1 stands for a row without an image. The tests expect 2 on a split operation.
    int splitMark(MainWindow *w, const Operation *op)
    {
        const int row = w->registerModel()->rowOf(op);
        const QVariant v = w->registerModel()->index(row, RegisterModel::ColPayee).data(ImageIndexRole);
        return v.isValid() ? v.toInt() : -1;
    }

private slots:
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        // Both operations of the file, of 1 and 5 June, lie before this day.
        Dates::setTodayForTesting(QDate(2024, 6, 15));
        m_file = m_folders->dataFolder() + QStringLiteral("/Casa.qzf");
        // The folder must exist before the file is written, and writing it again here keeps a test
        // that saves from affecting the next.
        writeAccount(m_file);
    }
    void cleanup()
    {
        m_folders.reset();
        Dates::setTodayForTesting(QDate());
    }

    // ---- The rules, without windows ----------------------------------------------------------

    // What is split, what remains, and the order of the lines (Spanish collation).
    void splitLinesSumsAndOrder()
    {
        SplitLines s({}, money("100,00"));
        QCOMPARE(s.Remaining(), money("100,00"));
        QVERIFY(s.canAdd());
        // AddLine returns the row where the line was placed by category, not the number of lines.
        QCOMPARE(s.AddLine(QStringLiteral("Oro"), QString(), money("60,00")), 0);
        QCOMPARE(s.Remaining(), money("40,00"));
        QVERIFY(s.canAdd());
        // Ñ comes after N and before O; the reserved characters become blanks.
        QCOMPARE(s.AddLine(QStringLiteral("Ñandú"), QStringLiteral("a&b"), money("25,00")), 0);
        // "nube" goes to row 0, before "Ñandú", although it is in lower case: the order ignores
        // case.
        QCOMPARE(s.AddLine(QStringLiteral("nube"), QString(), money("15,00")), 0);
        QCOMPARE(describe(s.Lines()),
                 QStringList({"nube//15,00", "Ñandú/a b/25,00", "Oro//60,00"}));
        QCOMPARE(s.splitSum(), money("100,00"));
        // 60,00 + 25,00 + 15,00 uses up the total, so no further line can be added and the check
        // for OK reports nothing.
        QVERIFY(!s.canAdd());
        QVERIFY(s.checkForOk().isEmpty());

        // A change that keeps the category keeps the row; another category moves it.
        QCOMPARE(s.changeLine(1, QStringLiteral("ñandú"), QStringLiteral("x"), money("20,00")), 1);
        QCOMPARE(s.changeLine(1, QStringLiteral("Zarzal"), QString(), money("20,00")), 2);
        QCOMPARE(describe(s.Lines()), QStringList({"nube//15,00", "Oro//60,00", "Zarzal//20,00"}));
        QCOMPARE(s.Remaining(), money("5,00"));

        // Lines read from a file: those whose amount does not read add nothing.
        SplitLines read({line("B", "", "abc"), line("A", "", "12,50"), line("C", "", "")}, money("20,00"));
        // The lines are sorted on construction too, and an amount that doesn't read keeps its
        // text.
        QCOMPARE(describe(read.Lines()), QStringList({"A//12,50", "B//abc", "C//"}));
        QCOMPARE(read.splitSum(), money("12,50"));
        // The row refers to the sorted order, so this removes "A" and leaves the two lines that
        // have no readable amount.
        read.removeLine(0);
        QCOMPARE(read.Count(), 2);
        read.removeLine(7); // out of range: nothing
        QCOMPARE(read.Count(), 2);
    }

    void splitOkChecks_data()
    {
        QTest::addColumn<QList<SplitLine>>("lines");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("failures");
        QTest::newRow("all split") << QList<SplitLine>{line("A", "", "60,00"), line("B", "", "40,00")}
                                   << "100,00" << QStringList();
        // An empty list breaks two rules at once. The failures are compared as a list, so their
        // order counts as well.
        QTest::newRow("no lines") << QList<SplitLine>{} << "100,00" << QStringList({kListEmpty, kNotAllSplit});
        QTest::newRow("90 of 100") << QList<SplitLine>{line("A", "", "90,00")} << "100,00"
                                   << QStringList({kNotAllSplit});
        // The amount was lowered in the editor after splitting: more split than the total.
        QTest::newRow("110 of 100") << QList<SplitLine>{line("A", "", "60,00"), line("B", "", "50,00")}
                                    << "100,00" << QStringList({kOverSplit});
        // 10 + 19 = 29 cents of 30: a single missing cent is enough to refuse.
        QTest::newRow("cent short") << QList<SplitLine>{line("A", "", "0,10"), line("B", "", "0,19")} << "0,30"
                                    << QStringList({kNotAllSplit});
        // The sum must be exact. As binary fractions 0.1 + 0.2 would not equal 0.3, and this split
        // would be refused.
        QTest::newRow("cents") << QList<SplitLine>{line("A", "", "0,10"), line("B", "", "0,20")} << "0,30"
                               << QStringList();
    }
    void splitOkChecks()
    {
        QFETCH(QList<SplitLine>, lines);
        QFETCH(QString, total);
        QFETCH(QStringList, failures);
        // The failures come back as a list of texts, and an empty list means that OK may close the
        // window.
        QCOMPARE(SplitLines(lines, *Money::parse(total)).checkForOk(), failures);
    }

    void lineChecks_data()
    {
        QTest::addColumn<QString>("cat");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<bool>("catMissing");
        QTest::addColumn<QString>("amountFault");
        QTest::addColumn<QString>("lineAmount");
        QTest::newRow("fits") << "Ocio" << "40,00" << "40,00" << false << QString() << "40,00";
        QTest::newRow("below") << "Ocio" << "12,5" << "40,00" << false << QString() << "12,50";
        // The amount is returned even when it is refused for being too high, unlike one that
        // doesn't read, which gives 0,00.
        QTest::newRow("above") << "Ocio" << "50,00" << "40,00" << false << kAboveRemainder << "50,00";
        // A remainder that doesn't read leaves no room, so even 1,00 is above it.
        QTest::newRow("no remaining") << "Ocio" << "1" << "xyz" << false << kAboveRemainder << "1,00";
        // Blanks alone count as a missing amount, not as an invalid one.
        QTest::newRow("no amount") << "Ocio" << "  " << "40,00" << false << kAmountMissing << "0,00";
        QTest::newRow("not an amount") << "Ocio" << "1,2,3" << "40,00" << false << kAmountInvalid << "0,00";
        // A third decimal is refused and not rounded away.
        QTest::newRow("more than two decimals") << "Ocio" << "1,005" << "40,00" << false << kAmountInvalid << "0,00";
        QTest::newRow("point decimal") << "Ocio" << "12.50" << "40,00" << false << QString() << "12,50";
        QTest::newRow("negative") << "Ocio" << "-5" << "40,00" << false << kAmountInvalid << "0,00";
        QTest::newRow("no category") << "" << "10" << "40,00" << true << QString() << "10,00";
        // The reserved characters leave no usable name behind, so the category counts as missing
        // although something was typed.
        QTest::newRow("reserved only") << "&;" << "10" << "40,00" << true << QString() << "10,00";
        // Both faults are reported together, so one message can name them both.
        QTest::newRow("nothing") << " " << "" << "" << true << kAmountMissing << "0,00";
    }
    void lineChecks()
    {
        QFETCH(QString, cat);
        QFETCH(QString, amount);
        QFETCH(QString, remaining);
        QFETCH(bool, catMissing);
        QFETCH(QString, amountFault);
        QFETCH(QString, lineAmount);
        const LineCheck c = checkLine(cat, amount, remaining);
        QCOMPARE(c.CategoryMissing, catMissing);
        QCOMPARE(c.AmountFault, amountFault);
        QCOMPARE(c.LineAmount.toFixed(), lineAmount);
        // Either fault is enough to refuse the line.
        QCOMPARE(c.ok(), !catMissing && amountFault.isEmpty());
    }

    void lineAmountOnExit()
    {
        QCOMPARE(lineAmountTextOnExit(QStringLiteral("12,5")), QStringLiteral("12,50"));
        QCOMPARE(lineAmountTextOnExit(QStringLiteral("40")), QStringLiteral("40,00"));
        // Text that doesn't read and negative amounts both become 0,00 on leaving the field.
        QCOMPARE(lineAmountTextOnExit(QStringLiteral("abc")), QStringLiteral("0,00"));
        QCOMPARE(lineAmountTextOnExit(QStringLiteral("-3")), QStringLiteral("0,00"));
        // An empty field stays empty, which keeps "nothing typed" apart from an amount of zero.
        QCOMPARE(lineAmountTextOnExit(QString()), QString());
    }

    // ---- The window ----------------------------------------------------------------------------

    void windowAddChangeDelete()
    {
        ScriptedUi ui;
        Workspace workspace;
        // The window's messages and questions go through the workspace's prompts, so they land in
        // the scripted ones, where the test reads and answers them.
        workspace.prompts = &ui;
        SplitEditor form(workspace);
        QTreeWidget *list = child<QTreeWidget>(&form, kSplitList);
        QLineEdit *total = child<QLineEdit>(&form, "EditOrigine");
        QLineEdit *remaining = child<QLineEdit>(&form, "EditReste");
        QPushButton *add = child<QPushButton>(&form, "ButtonAdd");
        QPushButton *change = child<QPushButton>(&form, "ButtonMod");
        QPushButton *remove = child<QPushButton>(&form, "ButtonDell");
        QCOMPARE(form.windowTitle(), QStringLiteral("Desglosar esta operación"));
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("Subcategorías"));
        form.setTotal(money("100,00"));
        QCOMPARE(total->text(), QStringLiteral("100,00"));
        QCOMPARE(remaining->text(), QStringLiteral("100,00"));
        QVERIFY(add->isEnabled());
        // Changing and deleting need a selected line, and there is none yet.
        QVERIFY(!change->isEnabled() && !remove->isEnabled());

        QList<LineScript> scripts = {{"Ocio", "Cine", "60,00"}};
        // The runner keeps a pointer to this variable, so the later assignments to it reach the
        // same runner and it is installed once.
        runLines(form, &scripts);
        add->click();
        QCOMPARE(scripts[0].title, QStringLiteral("Añadir un desglose"));
        // A new line is offered the whole remainder as its amount, here the full 100,00, and 40,00
        // the next time.
        QCOMPARE(scripts[0].presetAmount, QStringLiteral("100,00"));
        QCOMPARE(scripts[0].presetRemaining, QStringLiteral("100,00"));
        QCOMPARE(remaining->text(), QStringLiteral("40,00"));
        QCOMPARE(form.splitSum(), money("60,00"));
        // The line just added is selected, which is what enables the other two buttons.
        QCOMPARE(form.selectedRow(), 0);
        QVERIFY(change->isEnabled() && remove->isEnabled());

        // More than remains is refused and nothing is added.
        scripts = {{"Casa", "", "50,00"}};
        add->click();
        QCOMPARE(scripts[0].presetAmount, QStringLiteral("40,00"));
        QVERIFY(ui.lastText().contains(kCheckTitle));
        QVERIFY(ui.lastText().contains(kAboveRemainder));
        // The refused dialog counts as cancelled, so the first line is still alone.
        QCOMPARE(form.split().Count(), 1);

        // The rest: "Añadir" is then disabled.
        scripts = {{"Casa", "Luz", "40,00"}};
        add->click();
        QCOMPARE(shownRows(list), QStringList({"Casa/Luz/40,00", "Ocio/Cine/60,00"}));
        QCOMPARE(remaining->text(), QStringLiteral("0,00"));
        QVERIFY(!add->isEnabled());

        // Changing the 60,00 line offers 60,00 as remaining: 70 is refused, 60 passes.
        form.selectRow(1);
        scripts = {{"Ocio", "Teatro", "70,00"}};
        change->click();
        QCOMPARE(scripts[0].title, QStringLiteral("Modificar un desglose"));
        QCOMPARE(scripts[0].presetCat, QStringLiteral("Ocio"));
        QCOMPARE(scripts[0].presetAmount, QStringLiteral("60,00"));
        // The remainder of the window is 0,00, but the line's own 60,00 is free again while it is
        // being changed: 0,00 + 60,00 = 60,00.
        QCOMPARE(scripts[0].presetRemaining, QStringLiteral("60,00"));
        QVERIFY(ui.lastText().contains(kAboveRemainder));
        // Refused means cancelled: the old amount is back.
        QCOMPARE(shownRows(list), QStringList({"Casa/Luz/40,00", "Ocio/Cine/60,00"}));
        QCOMPARE(remaining->text(), QStringLiteral("0,00"));
        scripts = {{"Ahorro", "", "60,00"}};
        change->click();
        QCOMPARE(shownRows(list), QStringList({"Ahorro//60,00", "Casa/Luz/40,00"}));
        // The new category moves the line from row 1 to row 0, and the selection goes with it.
        QCOMPARE(form.selectedRow(), 0);

        // Delete: nothing selected; the question answered Cancel, then Yes.
        form.selectRow(-1);
        ui.boxes.clear();
        // The method is called directly because the button is disabled without a selection.
        form.deleteSelectedLine();
        QCOMPARE(ui.lastText(), kNothingSelected);
        form.selectRow(1);
        // The answer has to be in place before the click, since the question is asked and answered
        // inside it.
        ui.answers = {mrCancel};
        remove->click();
        QCOMPARE(ui.lastText(), kDeleteQuestion);
        QCOMPARE(form.split().Count(), 2);
        ui.answers = {mrYes};
        remove->click();
        // Row 1 was the Casa line of 40,00. That amount is free again, so adding becomes possible
        // once more.
        QCOMPARE(shownRows(list), QStringList({"Ahorro//60,00"}));
        QCOMPARE(remaining->text(), QStringLiteral("40,00"));
        QVERIFY(add->isEnabled());

        // OK with 60,00 of 100,00 split stays.
        ui.boxes.clear();
        child<QPushButton>(&form, kOkButton)->click();
        QCOMPARE(ui.boxes.size(), 1);
        QVERIFY(ui.lastText().startsWith(kCheckTitle));
        QVERIFY(ui.lastText().contains(kNotAllSplit));
        // Rejected is also the result a dialog starts with, so this shows that OK didn't accept
        // the window.
        QCOMPARE(form.result(), int(QDialog::Rejected));
    }

    // ---- Through the operation editor ------------------------------------------------------------

    void splitThroughEditorIsShownAndSaved()
    {
        ScriptedUi ui;
        auto w = openAccount(ui);
        QVERIFY(w);
        w->Action(QStringLiteral("RecordAdd"))->trigger();
        // The editor for a new operation doesn't block: trigger() returns and the test works on
        // the open editor. Modifying an operation, in the next test, opens a modal one.
        OperationEditor *f = w->shownOperationEditor();
        QVERIFY(f);
        // isVisibleTo() asks whether the button would show together with its editor, whatever the
        // state of the windows above.
        QVERIFY(child<QPushButton>(f, "splitButton")->isVisibleTo(f));
        // The amount comes before the split because the split window takes it as the total.
        child<QLineEdit>(f, "amountEdit")->setText(QStringLiteral("100,00"));
        child<QComboBox>(f, "payeeCombo")->setEditText(QStringLiteral("Super"));

        // First OK with only part split: refused with the message, the window stays;
        // then the rest is split and OK closes it.
        QStringList seen;
        // The script is queued before the click on the split button further down, which doesn't
        // return until the split window is closed. The captured locals are therefore still alive
        // while it runs.
        onNextModal([&](QWidget *m) {
            auto *v = qobject_cast<SplitEditor *>(m);
            // Inside a script a failing QVERIFY leaves only the lambda. onNextModal() then closes
            // the window, so the test doesn't hang.
            QVERIFY(v);
            seen << child<QLineEdit>(v, "EditOrigine")->text();
            // Real line dialogs, typed into.
            onNextModal([&](QWidget *d) {
                auto *add = qobject_cast<SplitLineDialog *>(d);
                QVERIFY(add);
                seen << add->amountText();
                add->setCategory(QStringLiteral("Ocio"));
                add->setSubcategory(QStringLiteral("Cine"));
                // Typed without decimals, the amount is stored as "60,00".
                add->setAmountText(QStringLiteral("60"));
                child<QPushButton>(add, kOkButton)->click();
            });
            child<QPushButton>(v, "ButtonAdd")->click();
            ui.boxes.clear();
            // 60,00 of 100,00 is split at this point, so OK must leave the window open and give
            // the reason.
            child<QPushButton>(v, kOkButton)->click();
            seen << (v->isVisible() ? "open" : "closed") << ui.lastText();
            onNextModal([&](QWidget *d) {
                auto *add = qobject_cast<SplitLineDialog *>(d);
                QVERIFY(add);
                // The dialog already offers the missing 40,00, so the script sets the category and
                // leaves the amount as it is.
                seen << add->amountText();
                add->setCategory(QStringLiteral("Casa"));
                child<QPushButton>(add, kOkButton)->click();
            });
            child<QPushButton>(v, "ButtonAdd")->click();
            child<QPushButton>(v, kOkButton)->click();
            seen << (v->isVisible() ? "open" : "closed");
        });
        child<QPushButton>(f, "splitButton")->click();
        // In order: the total, the first amount offered, the window after the refused OK with its
        // message, the second amount offered, and the window after the accepted OK.
        QCOMPARE(seen, QStringList({"100,00", "100,00", "open",
                                    kCheckTitle + QStringLiteral(":\n\n- ") + kNotAllSplit, "40,00", "closed"}));
        QCOMPARE(child<QComboBox>(f, "categoryCombo")->currentText(), kSplitCategory);
        // While the operation is split, its category is fixed and can't be typed over.
        QVERIFY(!child<QComboBox>(f, "categoryCombo")->isEnabled());
        // The lines are in the editor's draft so far. The OK button below is what puts them into
        // the account.
        QCOMPARE(describe(f->draft().splitLines()), QStringList({"Casa//40,00", "Ocio/Cine/60,00"}));

        ui.boxes.clear();
        child<QPushButton>(f, "okButton")->click();
        QVERIFY(ui.boxes.isEmpty());
        Operation *op = findOp(w->session().account(), QStringLiteral("Super"));
        QVERIFY(op);
        QCOMPARE(op->Category, kSplitCategory);
        QCOMPARE(describe(op->Splits), QStringList({"Casa//40,00", "Ocio/Cine/60,00"}));
        QCOMPARE(splitMark(w.get(), op), 2);
        QCOMPARE(splitMark(w.get(), findOp(w->session().account(), QStringLiteral("Mercado"))), -1);

        w->closeOperationEditor();
        QVERIFY(w->saveAccount());
        const auto stored = readOperations(m_file);
        // Two operations come from writeAccount(), and the new one is stored last.
        QCOMPARE(int(stored.size()), 3);
        QCOMPARE(stored[2]->Category, kSplitCategory);
        QCOMPARE(describe(stored[2]->Splits), QStringList({"Casa//40,00", "Ocio/Cine/60,00"}));
        // In the file a ";" separates the fields and a "|" ends each line, so the empty
        // subcategory of Casa shows as ";;". A field that contained these characters would break
        // this form.
        QVERIFY(ReadAll(m_file).contains("<VENTILECAT>Casa;;40,00|Ocio;Cine;60,00|</VENTILECAT>"));
    }

    // Modifying a split operation: the window opens on its lines; cancelling
    // keeps them; undoing the split stores the category typed and no lines.
    void cancelKeepsAndUndoRemovesTheSplit()
    {
        ScriptedUi ui;
        auto w = openAccount(ui);
        QVERIFY(w);
        // The pointer is used again after the change, so the editor must write into this same
        // object and not replace it.
        Operation *op = findOp(w->session().account(), QStringLiteral("Hiper"));
        QVERIFY(op);
        QCOMPARE(splitMark(w.get(), op), 2);
        // RecordModify works on the selected operation, so the selection has to come first.
        w->selectOperation(op);

        QStringList seen;
        // This time the operation editor itself is modal, so everything done in it must be queued
        // before the action is triggered.
        onNextModal([&](QWidget *m) {
            auto *f = qobject_cast<OperationEditor *>(m);
            QVERIFY(f);
            QCOMPARE(child<QComboBox>(f, "categoryCombo")->currentText(), kSplitCategory);
            // The split window shows the lines in category order; a line deleted, then Cancel.
            onNextModal([&](QWidget *d) {
                auto *v = qobject_cast<SplitEditor *>(d);
                QVERIFY(v);
                // The window shows Casa before Ocio although the file has them the other way
                // round. 30,00 + 50,00 covers the 80,00, so nothing remains.
                seen << shownRows(child<QTreeWidget>(v, kSplitList)) << child<QLineEdit>(v, "EditReste")->text();
                v->selectRow(0);
                ui.answers = {mrYes};
                // Row 0 is the Casa line, so its deletion raises the remainder from 0,00 to 50,00
                // in the window.
                child<QPushButton>(v, "ButtonDell")->click();
                seen << child<QLineEdit>(v, "EditReste")->text();
                child<QPushButton>(v, "ButtonCancel")->click();
            });
            child<QPushButton>(f, "splitButton")->click();
            // After Cancel the draft still has both lines, and in the file's order: neither the
            // deletion nor the window's sorting reached it.
            seen << describe(f->draft().splitLines()) << child<QComboBox>(f, "categoryCombo")->currentText();
            // Undo, then a category of its own.
            child<QPushButton>(f, "undoSplitButton")->click();
            seen << child<QComboBox>(f, "categoryCombo")->currentText()
                 << (child<QComboBox>(f, "categoryCombo")->isEnabled() ? "free" : "locked");
            child<QComboBox>(f, "categoryCombo")->setEditText(QStringLiteral("Alimentación"));
            child<QPushButton>(f, "okButton")->click();
        });
        // The call returns when the script has closed the editor with OK, so the checks below see
        // the finished change.
        w->Action(QStringLiteral("RecordModify"))->trigger();
        QCOMPARE(seen, QStringList({"Casa/Luz/50,00", "Ocio/Cine/30,00", "0,00", "50,00", "Ocio/Cine/30,00",
                                    "Casa/Luz/50,00", kSplitCategory, QString(), "free"}));
        QCOMPARE(op->Category, QStringLiteral("Alimentación"));
        // A category of its own and split lines don't go together: the lines must be gone from the
        // operation, not just hidden.
        QVERIFY(op->Splits.isEmpty());
        QCOMPARE(splitMark(w.get(), op), -1);
        QVERIFY(w->session().isModified());

        QVERIFY(w->saveAccount());
        const auto stored = readOperations(m_file);
        // The operation keeps its second place in the file, as it was changed and not added again.
        QCOMPARE(stored[1]->Payee, QStringLiteral("Hiper"));
        QCOMPARE(stored[1]->Category, QStringLiteral("Alimentación"));
        QVERIFY(stored[1]->Splits.isEmpty());
        // "Cine" was written nowhere but in the split line, so its absence from the raw file shows
        // that no remains of the split were saved.
        QVERIFY(!ReadAll(m_file).contains("Cine"));
    }
};

QTEST_MAIN(TestSplitEditor)
#include "tst_spliteditor.moc"
