// The schedules page run in the main window: the schedule dialog (add,
// modify, its checks), deleting, the details, the listed due occurrences and
// their entry into the register, "Añadir al vencimiento" from a register row
// and the copy into the budget.

#include "storage/AtomicFile.h"
#include "storage/Settings.h"
#include "model/Account.h"
#include "schedules/ScheduleDates.h"
#include "register/RegisterModel.h"
#include "schedules/ScheduleModel.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/AlignedEdit.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/schedules/ScheduleDialog.h"
#include "ui/schedules/SchedulesPage.h"
#include "AccountBuilder.h"
#include "ModalDialogs.h"
#include "Controls.h"
#include "TestSupport.h"
#include "model/Utils.h"
#include "storage/AccountFile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <functional>

namespace {

// Exercises the schedules page from end to end: a test writes account files into an isolated data
// folder, opens one in a MainWindow and works the page and its modal dialog as a user would. It
// then compares the account in memory, the list of due occurrences, the register and, in several
// tests, the saved file. Rows of plain strings describe the accounts, and a shared set of
// operations and one monthly schedule keep the expected numbers small. The fixed day, 15/06/2024,
// decides which occurrences are due, so it is set before a window opens. The scripted prompts are
// declared ahead of the window in the tests because the window holds a reference to them.
struct OpRow
{
    QString date, type, payeeName, debit, credit, cat, scat;
};

// Filled by position, so the order of the fields matters. Dates are day/month/year and amounts use
// a decimal comma. A row may stop after the period: it then has direction 0, an expense, and no
// linked account, while a trailing 1 makes it an income.
struct SchedRow
{
    QString start, end, type, payeeName, amount, cat, scat, period;
    int direction = 0;
    QString linkTarget;
};

// Writes an account of the data folder.
void writeAccount(const QString &path, const QList<OpRow> &ops, const QList<SchedRow> &schedules,
                  bool insertDue = false)
{
    AccountBuilder b;
    // Decides what happens to due occurrences: false leaves them in the page's list until the user
    // enters them, true puts them into the register without asking.
    b.details().ScheduleInsert = insertDue;
    b.details().ScheduleDetails = false;
    b.details().ScheduleDayMin = 61;
    for (const OpRow &o : ops) {
        TestOperation op = b.operation(o.date).type(o.type).payee(o.payeeName);
        op.debit(o.debit).credit(o.credit).category(o.cat, o.scat);
        // A split operation gets one part holding its whole debit, so parts and total agree:
        // Hipercor's 30,00 becomes a single part of 30,00 with no subcategory.
        if (o.cat == kSplitCategory)
            op.split(QStringLiteral("Alimentación"), QString(), o.debit);
    }
    for (const SchedRow &s : schedules) {
        // A reference to the builder's own schedule, so the fields set below are what b.write()
        // puts in the file.
        Schedule &e = b.schedule();
        e.StartDate = s.start;
        e.EndDate = s.end;
        e.Type = s.type;
        e.Payee = s.payeeName;
        e.Amount = s.amount;
        e.Category = s.cat;
        e.Subcategory = s.scat;
        e.Period = s.period;
        e.OperationType = quint8(s.direction);
        e.LinkedAccount = s.linkTarget;
    }
    // On failure QVERIFY expands to a bare return, so this helper has to return void.
    QVERIFY(b.write(path));
}

// The row order is relied on: 0 is the credit, 1 a plain debit and 2 the split one. The balance is
// 1000,00 - 50,00 - 30,00 = 920,00. An empty string marks the side, debit or credit, that a row
// does not use.
const QList<OpRow> kOps = {
    {"01/05/2024", "Ingreso", "Empresa", "", "1000,00", "Ingreso", ""},
    {"10/05/2024", "Tarjeta", "Mercadona", "50,00", "", "Alimentación", "Ultramarinos"},
    {"12/05/2024", "Tarjeta", "Hipercor", "30,00", "", kSplitCategory, ""},
};
// Monthly from 01/05/2024 with no end. With today at 15/06/2024 it has two due occurrences, 01/05
// and 01/06; the next, 01/07, is still ahead.
const SchedRow kLuz = {"01/05/2024", "", "Gasto", "Iberdrola", "40,00", "Vivienda", "Electricidad", "Mensual"};

// Reports the item a combo shows as chosen, as a click in its list does.
void activate(QComboBox *combo)
{
    // QComboBox emits activated() for a user's choice but not for setCurrentIndex(), so a test
    // that sets the index calls this afterwards when it needs the dialog's reaction to the choice.
    emit combo->activated(combo->currentIndex());
}

// A label that is not found gives "<missing>" and not an empty string, so a check that a label is
// empty cannot pass because the label was renamed.
QString labelText(QWidget *w, const char *name)
{
    auto *l = w->findChild<QLabel *>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<missing>");
}

// Moves the current index and replaces the selection with the whole row in one call. The row must
// exist in the model: an invalid index would clear the current one.
void selectRow(QTableView *view, int row)
{
    view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Returns the first schedule with that payee, or null. The account keeps ownership, so the pointer
// lets tests check that an edit kept the same object, but it must not be read after that schedule
// is deleted.
const Schedule *scheduleOf(const Account &account, const QString &payeeName)
{
    for (const Schedule *e : account.Schedules)
        if (e->Payee == payeeName)
            return e;
    return nullptr;
}

} // namespace

// Holds just the folders between init() and cleanup(). The windows are local to the tests, because
// an account file has to be written before the window that opens it is made.
class TestSchedulePage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedFolders> m_folders;

    // Returns a window with the account already open, or null when formShow() fails, so callers
    // check the pointer first. The exit question is switched off before that call, as no test
    // scripts an answer to it.
    std::unique_ptr<MainWindow> openWindow(UserPrompts &ui, const QString &file)
    {
        auto w = std::make_unique<MainWindow>(ui);
        w->workspace().options.ConfirmExit = false;
        w->resize(1100, 720);
        if (!w->formShow(file))
            return nullptr;
        return w;
    }

    // Needs m_folders, so it can be used between init() and cleanup() and not at construction.
    QString dataFile(const char *name) const { return m_folders->dataFolder() + QLatin1Char('/') + QLatin1String(name); }

    // Clicks the real button instead of calling accept(), so the dialog's own checks run. When
    // they fail the dialog stays open, and a test can correct the fields and click again.
    static void clickOk(ScheduleDialog *d) { QTest::mouseClick(child<QPushButton>(d, "ButtonValider"), Qt::LeftButton); }

private Q_SLOTS:
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        // Fixes which occurrences count as due. The day itself is included: an occurrence of
        // 15/06/2024 is listed.
        Dates::setTodayForTesting(QDate(2024, 6, 15));
    }
    void cleanup()
    {
        // The test's window has gone out of scope by now, so the folder is released after the
        // account file's last user.
        m_folders.reset();
        Dates::setTodayForTesting(QDate());
    }

    void addThroughDialog();
    void validationMessagesTogether();
    void occurrencesListedAndEntered();
    void modifyAndDelete();
    void addFromRegisterRow();
    void budgetCopy();
    void updateOptionAndAutomaticAccounts();
    void showSelectedOnly();
    void showSelectedOffForAutomaticAccount();
    void missingLinkDroppedOnSave();
    void linkedUpdateWritesBothSides();
    void screenshots();
};

// Follows one new schedule the whole way: the dialog's starting values, its reactions while it is
// filled, the stored record, the page's details, the due list and the saved file. The values typed
// in the dialog are the ones looked for at each later stage.
void TestSchedulePage::addThroughDialog()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    writeAccount(file, kOps, {kLuz});
    // A second account gives the link box something to offer. Its two entries are the blank one
    // and "Ahorro"; the open account, "Casa", is left out.
    writeAccount(dataFile("Ahorro.qzf"), {}, {});
    auto w = openWindow(ui, file);
    QVERIFY(w);
    w->setActivePage(MainPage::Schedules);
    QWidget *page = w->pageWidget(MainPage::Schedules);
    auto *grid = child<QTableView>(page, "GrilleEcheancier");
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(w->schedulesPage()->currentScheduleRow(), 0); // the page selects its first row
    QCOMPARE(labelText(page, "lblCat"), QStringLiteral("Vivienda - Electricidad"));
    QCOMPARE(labelText(page, "lblPer"), QStringLiteral("Mensual"));
    QCOMPARE(labelText(page, "lblTipo"), QStringLiteral("Gasto"));
    // Clears the modified state, so that isModified() after the dialog can be put down to the
    // added schedule.
    w->session().markUnchanged();

    // The first callable opens the dialog and the second works it while it is open; the result
    // tells whether a dialog appeared. It is checked separately because a failed check inside the
    // second callable returns from that callable alone.
    const bool shown = withDialog<ScheduleDialog>([&] { QTest::mouseClick(child<QPushButton>(page, "btnEcheancierAjouter"), Qt::LeftButton); },
                                  [&](ScheduleDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Añadir un vencimiento"));
        QVERIFY(child<QLineEdit>(d, "EditDebut")->text().isEmpty());
        QVERIFY(child<QLineEdit>(d, "EditFin")->text().isEmpty());
        QCOMPARE(child<QComboBox>(d, "ComboPeriode")->currentText(), QStringLiteral("Mensual"));
        QCOMPARE(child<QComboBox>(d, "ComboDebCred")->currentText(), QStringLiteral("Gasto"));
        QCOMPARE(child<QComboBox>(d, "ComboType")->currentIndex(), 0);
        QCOMPARE(child<QComboBox>(d, "ComboType")->currentText(), QStringLiteral("Cajero")); // the first of the sorted list
        QVERIFY(!child<QCheckBox>(d, "CheckPrev")->isChecked());
        QVERIFY(child<QCheckBox>(d, "CheckActualise")->isChecked());
        // Other accounts only, and one empty entry.
        QCOMPARE(child<QComboBox>(d, "ComboLiaison")->count(), 2);
        QCOMPARE(child<QComboBox>(d, "ComboLiaison")->itemText(0), QString());
        QCOMPARE(child<QComboBox>(d, "ComboLiaison")->itemText(1), QStringLiteral("Ahorro"));
        QCOMPARE(child<QComboBox>(d, "ComboLiaison")->currentIndex(), -1);
        QCOMPARE(child<QComboBox>(d, "ComboPeriode")->count(), 8);

        // Choosing a type sets its direction; "Una vez" empties the end date.
        child<QComboBox>(d, "ComboType")->setCurrentIndex(child<QComboBox>(d, "ComboType")->findText("Ingreso"));
        activate(child<QComboBox>(d, "ComboType"));
        QCOMPARE(child<QComboBox>(d, "ComboDebCred")->currentText(), QStringLiteral("Ingreso"));
        child<QComboBox>(d, "ComboType")->setCurrentIndex(child<QComboBox>(d, "ComboType")->findText("Gasto"));
        activate(child<QComboBox>(d, "ComboType"));
        QCOMPARE(child<QComboBox>(d, "ComboDebCred")->currentText(), QStringLiteral("Gasto"));
        // An end date is put in first; otherwise the empty field found after the choice would
        // prove nothing.
        child<QLineEdit>(d, "EditFin")->setText("31/12/2024");
        // Index 7 is the last of the eight periods.
        child<QComboBox>(d, "ComboPeriode")->setCurrentIndex(7);
        activate(child<QComboBox>(d, "ComboPeriode"));
        QVERIFY(child<QLineEdit>(d, "EditFin")->text().isEmpty());
        // Back to "Mensual", the period found in the stored schedule further down. The end date
        // stays empty, so the schedule has no end.
        child<QComboBox>(d, "ComboPeriode")->setCurrentIndex(2);

        // The keypad steps a whole date.
        child<QLineEdit>(d, "EditDebut")->setText("31/05/2024");
        child<QLineEdit>(d, "EditDebut")->setFocus();
        // The last day of May is chosen for the step to cross a month: 31/05/2024 plus one day is
        // 01/06/2024, which becomes the start date of the new schedule.
        QTest::keyClick(child<QLineEdit>(d, "EditDebut"), Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(child<QLineEdit>(d, "EditDebut")->text(), QStringLiteral("01/06/2024"));

        // Leaving the payee adds a new one to the shared list.
        child<QComboBox>(d, "ComboTier")->setFocus();
        child<QComboBox>(d, "ComboTier")->setEditText("Canal de Isabel II  ");
        child<QComboBox>(d, "ComboCat")->setFocus();
        QCOMPARE(child<QComboBox>(d, "ComboTier")->currentText(), QStringLiteral("Canal de Isabel II"));
        QVERIFY(indexOfPayee(w->session().account().Payees, "Canal de Isabel II") >= 0);
        child<QComboBox>(d, "ComboCat")->setEditText("Vivienda");
        // The list is filled from the category typed just before, so the order of these steps
        // matters: "Agua" belongs to "Vivienda", while "Ultramarinos" belongs to another category
        // and must be absent.
        child<QComboBox>(d, "ComboScat")->setFocus();
        // Entering the subcategory lists those of the category.
        QVERIFY(child<QComboBox>(d, "ComboScat")->findText("Agua") >= 0);
        QVERIFY(child<QComboBox>(d, "ComboScat")->findText("Ultramarinos") < 0);
        child<QComboBox>(d, "ComboScat")->setEditText("Agua");
        child<QLineEdit>(d, "EditNote")->setFocus();
        child<QLineEdit>(d, "EditNote")->setText("Bimestre");
        // The amount is left with two decimals when OK is pressed in it.
        child<QLineEdit>(d, "EditMontant")->setFocus();
        child<QLineEdit>(d, "EditMontant")->setText("25,5");
        clickOk(d);
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(d->acceptedAmount(), QStringLiteral("25,50"));
        QCOMPARE(d->acceptedStart(), QStringLiteral("01/06/2024"));
    });
    QVERIFY(shown);
    QCOMPARE(grid->model()->rowCount(), 2);
    const Schedule *e = scheduleOf(w->session().account(), "Canal de Isabel II");
    QVERIFY(e);
    QCOMPARE(e->StartDate, QStringLiteral("01/06/2024"));
    QCOMPARE(e->Amount, QStringLiteral("25,50"));
    QCOMPARE(e->Type, QStringLiteral("Gasto"));
    QCOMPARE(e->Category, QStringLiteral("Vivienda"));
    QCOMPARE(e->Subcategory, QStringLiteral("Agua"));
    QCOMPARE(e->Note, QStringLiteral("Bimestre"));
    QCOMPARE(e->Period, QStringLiteral("Mensual"));
    // 0 is the stored form of "Gasto"; an income is stored as 1.
    QCOMPARE(int(e->OperationType), 0);
    QVERIFY(w->session().isModified());
    // The new schedule is the current row, with its details.
    QCOMPARE(w->schedulesPage()->currentSchedule(), e);
    QCOMPARE(labelText(page, "lblCat"), QStringLiteral("Vivienda - Agua"));
    QCOMPARE(labelText(page, "lblNota"), QStringLiteral("Bimestre"));
    // The new payee joined the shared list.
    QVERIFY(indexOfPayee(w->session().account().Payees, "Canal de Isabel II") >= 0);
    // Its occurrence of June is listed with those of the other schedule.
    QCOMPARE(w->session().dueOccurrences()->rowCount(), 3);
    bool listed = false;
    for (const DueOccurrence &o : w->session().dueOccurrences()->occurrences())
        listed = listed || (o.Payee == "Canal de Isabel II" && o.Date == "01/06/2024" && o.Debit == "25,50");
    QVERIFY(listed);
    QVERIFY(ui.boxes.isEmpty());

    // Saved with the account.
    QVERIFY(w->saveAccount());
    // Read back from disk, so these checks cover the written document and not just the account in
    // memory.
    const QByteArray saved = ReadAll(file);
    QVERIFY(saved.contains("<TIERSECH>Canal de Isabel II</TIERSECH>"));
    QVERIFY(saved.contains("<MONTECH>25,50</MONTECH>"));
    QVERIFY(saved.contains("<DATEDEB>01/06/2024</DATEDEB>"));
}

// Works through one dialog in rounds of wrong input. Faults found in a round come together in a
// single box, so the count of boxes grows by one for a refused click, to three in the end, however
// many lines a message has.
void TestSchedulePage::validationMessagesTogether()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    writeAccount(file, kOps, {kLuz});
    auto w = openWindow(ui, file);
    QVERIFY(w);
    w->setActivePage(MainPage::Schedules);
    const bool shown = withDialog<ScheduleDialog>([&] { w->schedulesPage()->addSchedule(); }, [&](ScheduleDialog *d) {
        // OK on the untouched dialog. The type is preselected and an empty amount is accepted, so
        // neither appears among the three lines.
        clickOk(d);
        QVERIFY(d->isVisible());
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes.last().caption, QStringLiteral("Error"));
        QCOMPARE(ui.lastText(), QStringLiteral("Este vencimiento no puede ser validado:\n\n"
                                               "- La fecha no ha sido introducida\n"
                                               "- El tercero no ha sido introducido\n"
                                               "- La categoría no ha sido introducida"));
        // No type at all is one more.
        child<QComboBox>(d, "ComboType")->setCurrentIndex(-1);
        child<QComboBox>(d, "ComboTier")->setEditText("Iberdrola");
        child<QComboBox>(d, "ComboCat")->setEditText("Vivienda");
        child<QLineEdit>(d, "EditDebut")->setText("10/06/2024");
        child<QLineEdit>(d, "EditFin")->setText("09/06/2024");
        child<QLineEdit>(d, "EditMontant")->setText("abc");
        clickOk(d);
        QCOMPARE(ui.lastText(), QStringLiteral("Este vencimiento no puede ser validado:\n\n"
                                               "- El tipo no ha sido introducido\n"
                                               "- La fecha de fin no es superior o igual a la fecha de inicio\n"
                                               "- El importe no es válido"));
        child<QComboBox>(d, "ComboType")->setCurrentIndex(0);
        child<QLineEdit>(d, "EditFin")->clear();
        child<QLineEdit>(d, "EditMontant")->clear();
        // An end date is optional until this box is ticked. The other fields are valid again, so
        // its absence is the sole line of the message.
        child<QCheckBox>(d, "CheckPrev")->setChecked(true);
        clickOk(d);
        QCOMPARE(ui.lastText(), QStringLiteral("Este vencimiento no puede ser validado:\n\n"
                                               "- La fecha de fin no ha sido indicada"));
        QVERIFY(d->isVisible());
        QCOMPARE(ui.boxes.size(), 3);
        // An end equal to the start passes; an empty amount is stored as zero.
        child<QLineEdit>(d, "EditFin")->setText("10/06/2024");
        clickOk(d);
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(d->acceptedAmount(), QStringLiteral("0,00"));
    });
    QVERIFY(shown);
    // Still three: the accepted click raised no box of its own.
    QCOMPARE(ui.boxes.size(), 3);
    QCOMPARE(w->session().account().Schedules.count(), 2);
    // A cancelled dialog adds nothing.
    QVERIFY(withDialog<ScheduleDialog>([&] { w->schedulesPage()->addSchedule(); }, [](ScheduleDialog *d) {
        child<QLineEdit>(d, "EditDebut")->setText("01/06/2024");
        child<QComboBox>(d, "ComboTier")->setEditText("Nadie");
        child<QComboBox>(d, "ComboCat")->setEditText("Vivienda");
        QTest::mouseClick(child<QPushButton>(d, "ButtonCancel"), Qt::LeftButton);
    }));
    QCOMPARE(w->session().account().Schedules.count(), 2);
    // -1 means not found: the name typed in the cancelled dialog did not reach the shared payees.
    QCOMPARE(indexOfPayee(w->session().account().Payees, "Nadie"), -1);
}

// Enters both due occurrences, one by the button and one by the menu command, and watches them
// move: as the list goes from 2 to 1 to 0, the register goes from 3 rows to 4 and then 5, and the
// balance from 920,00 to 880,00 to 840,00.
void TestSchedulePage::occurrencesListedAndEntered()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    writeAccount(file, kOps, {kLuz});
    auto w = openWindow(ui, file);
    QVERIFY(w);
    QCOMPARE(w->registerModel()->rowCount(), 3);
    QCOMPARE(labelText(w.get(), "LabelSolde"), QStringLiteral("920,00 €"));
    w->Action("SpeedEcheancier")->trigger();
    QCOMPARE(w->activePage(), MainPage::Schedules);
    QWidget *page = w->pageWidget(MainPage::Schedules);
    auto *due = child<QTableView>(page, "ListViewEcheIns");
    auto *enter = child<QToolButton>(page, "SpeedBSaisirEche");
    // May and June of the monthly schedule are due and not in the register.
    QCOMPARE(due->model()->rowCount(), 2);
    QCOMPARE(due->model()->index(0, 0).data().toString(), QStringLiteral("01/05/2024"));
    QCOMPARE(due->model()->index(1, 0).data().toString(), QStringLiteral("01/06/2024"));
    QCOMPARE(due->model()->index(0, DueOccurrencesModel::ColDebit).data().toString(), QStringLiteral("40,00"));
    // Nothing is selected yet in the due list, and the button depends on that selection, not on
    // the list having rows.
    QVERIFY(!enter->isEnabled());
    w->session().markUnchanged();

    selectRow(due, 0);
    QVERIFY(enter->isEnabled());
    QTest::mouseClick(enter, Qt::LeftButton);
    QCOMPARE(w->registerModel()->rowCount(), 4);
    QCOMPARE(labelText(w.get(), "LabelSolde"), QStringLiteral("880,00 €"));
    QCOMPARE(due->model()->rowCount(), 1);
    // The entered row has left the list and taken the selection with it, so the button is off
    // although one occurrence remains.
    QVERIFY(!enter->isEnabled());
    QVERIFY(w->session().isModified());
    // Looked up by payee because the register may place the new row by date. The initial
    // operations have no Iberdrola, so there is one match.
    const Operation *op = nullptr;
    for (const Operation *o : w->session().account().Operations)
        if (o->Payee == "Iberdrola")
            op = o;
    QVERIFY(op);
    QCOMPARE(op->Date.text(), QStringLiteral("01/05/2024"));
    QCOMPARE(op->DateValue.text(), QStringLiteral("01/05/2024"));
    QCOMPARE(op->Type, QStringLiteral("Gasto"));
    QCOMPARE(op->Debit.text(), QStringLiteral("40,00"));
    QCOMPARE(op->Category, QStringLiteral("Vivienda"));
    QCOMPARE(op->Subcategory, QStringLiteral("Electricidad"));
    // The schedule has no linked account, so the operation must carry no link, and it starts
    // without a mark.
    QVERIFY(op->LinkedAccount.isEmpty() && op->LinkId.isEmpty() && op->Mark.isEmpty());
    // The operation entered is the register's current row, highlighted, and the status bar says which.
    QCOMPARE(w->currentOperation(), op);
    QVERIFY(w->registerView()->selectionModel()->isRowSelected(w->currentRegisterRow(), QModelIndex()));
    // The status bar counts rows from 1 while the model counts from 0, hence the + 1.
    QCOMPARE(labelText(w.get(), "StatusPanel1"), QStringLiteral("Li : %1").arg(w->currentRegisterRow() + 1));

    // The last one through the list's pop-up command.
    selectRow(due, 0);
    // The command follows the same selection as the button: it is enabled with a row selected and
    // off again once the list is empty.
    QAction *insert = page->findChild<QAction *>("mnuInsertarVencimiento");
    QVERIFY(insert && insert->isEnabled());
    insert->trigger();
    QVERIFY(w->currentOperation());
    QCOMPARE(w->currentOperation()->Payee, QStringLiteral("Iberdrola"));
    QCOMPARE(w->currentOperation()->Date.text(), QStringLiteral("01/06/2024"));
    QVERIFY(w->registerView()->selectionModel()->isRowSelected(w->currentRegisterRow(), QModelIndex()));
    QCOMPARE(due->model()->rowCount(), 0);
    QVERIFY(!enter->isEnabled());
    QVERIFY(!insert->isEnabled());
    QCOMPARE(labelText(w.get(), "LabelSolde"), QStringLiteral("840,00 €"));
    // Entered occurrences are not listed again.
    generateDueOperations(w->session().account(), w->session().openAccountFile(), ui, *w->session().dueOccurrences());
    QCOMPARE(w->session().dueOccurrences()->rowCount(), 0);
    QVERIFY(ui.boxes.isEmpty());
}

// Edits one of two schedules, then deletes both in turn. With two of them it can show that
// deleting one leaves the other, and that the page then moves to the one that remains.
void TestSchedulePage::modifyAndDelete()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    const SchedRow gas = {"15/01/2024", "15/12/2024", "Tarjeta", "Naturgy", "60,00", "Vivienda", "Gas", "Bimensual"};
    writeAccount(file, kOps, {kLuz, gas});
    auto w = openWindow(ui, file);
    QVERIFY(w);
    w->setActivePage(MainPage::Schedules);
    QWidget *page = w->pageWidget(MainPage::Schedules);
    auto *grid = child<QTableView>(page, "GrilleEcheancier");
    const int row = w->findChild<QTableView *>("GrilleEcheancier")->model()->rowCount();
    QCOMPARE(row, 2);
    const Schedule *luz = scheduleOf(w->session().account(), "Iberdrola");
    // The row is asked of the model, since the grid need not keep the order of the file.
    w->schedulesPage()->selectScheduleRow(static_cast<ScheduleModel *>(grid->model())->rowOf(luz));
    QCOMPARE(w->schedulesPage()->currentSchedule(), luz);

    QVERIFY(withDialog<ScheduleDialog>([&] { QTest::mouseClick(child<QPushButton>(page, "btnEcheancierModifier"), Qt::LeftButton); },
                       [&](ScheduleDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Modificar un vencimiento"));
        QCOMPARE(child<QLineEdit>(d, "EditDebut")->text(), QStringLiteral("01/05/2024"));
        QCOMPARE(child<QComboBox>(d, "ComboTier")->currentText(), QStringLiteral("Iberdrola"));
        QCOMPARE(child<QComboBox>(d, "ComboType")->currentText(), QStringLiteral("Gasto"));
        QCOMPARE(child<QComboBox>(d, "ComboPeriode")->currentText(), QStringLiteral("Mensual"));
        QCOMPARE(child<QComboBox>(d, "ComboCat")->currentText(), QStringLiteral("Vivienda"));
        QCOMPARE(child<QComboBox>(d, "ComboScat")->currentText(), QStringLiteral("Electricidad"));
        QCOMPARE(child<QLineEdit>(d, "EditMontant")->text(), QStringLiteral("40,00"));
        QCOMPARE(child<QComboBox>(d, "ComboDebCred")->currentText(), QStringLiteral("Gasto"));
        // Passing through the category keeps the subcategory.
        child<QComboBox>(d, "ComboCat")->setFocus();
        child<QLineEdit>(d, "EditNote")->setFocus();
        QCOMPARE(child<QComboBox>(d, "ComboScat")->currentText(), QStringLiteral("Electricidad"));
        // A whole number is completed on acceptance, from "42" to the "42,00" stored below.
        child<QLineEdit>(d, "EditMontant")->setText("42");
        child<QComboBox>(d, "ComboPeriode")->setCurrentIndex(child<QComboBox>(d, "ComboPeriode")->findText("Trimestral"));
        clickOk(d);
    }));
    QCOMPARE(w->session().account().Schedules.count(), 2);
    QCOMPARE(scheduleOf(w->session().account(), "Iberdrola"), luz); // the same object, overwritten
    QCOMPARE(luz->Amount, QStringLiteral("42,00"));
    QCOMPARE(luz->Period, QStringLiteral("Trimestral"));
    QCOMPARE(w->schedulesPage()->currentSchedule(), luz);
    QCOMPARE(labelText(page, "lblPer"), QStringLiteral("Trimestral"));

    // A double click modifies too.
    QVERIFY(withDialog<ScheduleDialog>([&] { emit grid->doubleClicked(grid->currentIndex()); }, [](ScheduleDialog *d) {
        QCOMPARE(child<QLineEdit>(d, "EditMontant")->text(), QStringLiteral("42,00"));
    }));

    // "No" keeps it.
    const int ops = w->session().account().Operations.count();
    // The answer has to be in place before the click, because the question is asked and answered
    // while the click is being handled.
    ui.answers = {mrNo};
    QTest::mouseClick(child<QPushButton>(page, "btnEcheancierSupprimer"), Qt::LeftButton);
    QCOMPARE(ui.boxes.last().caption, QStringLiteral("Pregunta"));
    QCOMPARE(ui.lastText(), QStringLiteral("¿Eliminar <Iberdrola>?"));
    QCOMPARE(w->session().account().Schedules.count(), 2);
    // "Yes" deletes it, and its listed occurrences with it.
    ui.answers = {mrYes};
    page->findChild<QAction *>("mnuEcheancierSupprimer")->trigger();
    QCOMPARE(ui.lastText(), QStringLiteral("¿Eliminar <Iberdrola>?"));
    QCOMPARE(w->session().account().Schedules.count(), 1);
    // luz points to the deleted schedule from here on, so the check searches by payee and does not
    // touch the pointer.
    QVERIFY(!scheduleOf(w->session().account(), "Iberdrola"));
    QCOMPARE(grid->model()->rowCount(), 1);
    for (const DueOccurrence &o : w->session().dueOccurrences()->occurrences())
        QVERIFY(o.Payee != "Iberdrola");
    QCOMPARE(w->session().account().Operations.count(), ops);
    // The remaining schedule is current and shown.
    QCOMPARE(w->schedulesPage()->currentSchedule()->Payee, QStringLiteral("Naturgy"));
    QCOMPARE(labelText(page, "lblCat"), QStringLiteral("Vivienda - Gas"));

    ui.answers = {mrYes};
    w->schedulesPage()->deleteSchedule();
    QCOMPARE(grid->model()->rowCount(), 0);
    // With no schedule left there is no current one: the details empty, and modify and delete go
    // off while add stays available.
    QVERIFY(labelText(page, "lblCat").isEmpty());
    QVERIFY(labelText(page, "lblPer").isEmpty());
    QVERIFY(!child<QPushButton>(page, "btnEcheancierModifier")->isEnabled());
    QVERIFY(!child<QPushButton>(page, "btnEcheancierSupprimer")->isEnabled());
    QVERIFY(child<QPushButton>(page, "btnEcheancierAjouter")->isEnabled());
    // Nothing to delete: no question.
    const int boxes = ui.boxes.size();
    w->schedulesPage()->deleteSchedule();
    QCOMPARE(ui.boxes.size(), boxes);
    QVERIFY(w->saveAccount());
    QVERIFY(!ReadAll(file).contains("<RECORDECHEANCES>"));
}

// Goes through the three rows of the shared operations: the split one is refused, the credit one
// is added, and the debit one fills the dialog but is not accepted. The schedules therefore go
// from 1 to 2 and stay there.
void TestSchedulePage::addFromRegisterRow()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    writeAccount(file, kOps, {kLuz});
    auto w = openWindow(ui, file);
    QVERIFY(w);
    QCOMPARE(w->activePage(), MainPage::Register);
    QAction *toSchedule = w->Action("RecordToSchedule");
    QVERIFY(toSchedule->isVisible());
    bool inPopup = false;
    for (QAction *a : w->registerPopup()->actions())
        inPopup = inPopup || a == toSchedule;
    QVERIFY(inPopup);

    // A split operation cannot become a schedule.
    w->selectRegisterRow(2);
    QVERIFY(w->currentOperation()->isSplit());
    w->updateActions();
    // The command stays enabled on a split row; the refusal comes when it is triggered, as a
    // message.
    QVERIFY(toSchedule->isEnabled());
    // Negated: no schedule dialog may appear. The page must not change either, which is checked
    // after the message.
    QVERIFY(!withDialog<ScheduleDialog>([&] { toSchedule->trigger(); }, [](ScheduleDialog *) {}));
    QCOMPARE(ui.boxes.last().caption, QStringLiteral("Error"));
    QCOMPARE(ui.lastText(),
             QStringLiteral("Una operación desglosada no puede añadirse de forma automática a gestión de vencimientos."));
    QCOMPARE(w->activePage(), MainPage::Register);
    QCOMPARE(w->session().account().Schedules.count(), 1);

    // A credit row: its amount and "Ingreso".
    w->selectRegisterRow(0);
    QCOMPARE(w->currentOperation()->Payee, QStringLiteral("Empresa"));
    QVERIFY(withDialog<ScheduleDialog>([&] { toSchedule->trigger(); }, [&](ScheduleDialog *d) {
        // Checked from inside the dialog, which shows that the page is switched before the dialog
        // opens and not once it closes.
        QCOMPARE(w->activePage(), MainPage::Schedules);
        QCOMPARE(d->windowTitle(), QStringLiteral("Añadir un vencimiento"));
        QCOMPARE(child<QLineEdit>(d, "EditDebut")->text(), QStringLiteral("01/05/2024"));
        QVERIFY(child<QLineEdit>(d, "EditFin")->text().isEmpty());
        QCOMPARE(child<QComboBox>(d, "ComboPeriode")->currentText(), QStringLiteral("Mensual"));
        QCOMPARE(child<QComboBox>(d, "ComboType")->currentText(), QStringLiteral("Ingreso"));
        QCOMPARE(child<QComboBox>(d, "ComboTier")->currentText(), QStringLiteral("Empresa"));
        QCOMPARE(child<QComboBox>(d, "ComboCat")->currentText(), QStringLiteral("Ingreso"));
        QCOMPARE(child<QLineEdit>(d, "EditMontant")->text(), QStringLiteral("1000,00"));
        QCOMPARE(child<QComboBox>(d, "ComboDebCred")->currentText(), QStringLiteral("Ingreso"));
        clickOk(d);
    }));
    QCOMPARE(w->session().account().Schedules.count(), 2);
    const Schedule *e = scheduleOf(w->session().account(), "Empresa");
    QVERIFY(e);
    // The direction comes from the side of the register row that holds the amount: a credit of
    // 1000,00 gives 1.
    QCOMPARE(int(e->OperationType), 1);
    QCOMPARE(e->Amount, QStringLiteral("1000,00"));
    QCOMPARE(e->StartDate, QStringLiteral("01/05/2024"));
    QCOMPARE(w->schedulesPage()->currentSchedule(), e);
    QCOMPARE(labelText(w->pageWidget(MainPage::Schedules), "lblTipo"), QStringLiteral("Ingreso"));

    // A debit row: its amount and "Gasto", whatever the type says.
    w->setActivePage(MainPage::Register);
    w->selectRegisterRow(1);
    QVERIFY(withDialog<ScheduleDialog>([&] { w->schedulesPage()->scheduleFromOperation(); }, [](ScheduleDialog *d) {
        QCOMPARE(child<QLineEdit>(d, "EditMontant")->text(), QStringLiteral("50,00"));
        // The operation's type is "Tarjeta", so "Gasto" here comes from the 50,00 being a debit.
        QCOMPARE(child<QComboBox>(d, "ComboDebCred")->currentText(), QStringLiteral("Gasto"));
        QCOMPARE(child<QComboBox>(d, "ComboScat")->currentText(), QStringLiteral("Ultramarinos"));
    }));
    QCOMPARE(w->session().account().Schedules.count(), 2); // cancelled
}

// Tries three copies into the budget: a first one that works, the same one again, and one without
// a category. The budget must hold one entry after each attempt.
void TestSchedulePage::budgetCopy()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    // A copy of the shared row that differs in its payee and in having no category, so the missing
    // category is what causes the refusal.
    SchedRow noCat = kLuz;
    noCat.payeeName = "Sin categoría";
    noCat.cat.clear();
    noCat.scat.clear();
    writeAccount(file, kOps, {kLuz, noCat});
    auto w = openWindow(ui, file);
    QVERIFY(w);
    w->setActivePage(MainPage::Schedules);
    QWidget *page = w->pageWidget(MainPage::Schedules);
    auto *grid = static_cast<ScheduleModel *>(child<QTableView>(page, "GrilleEcheancier")->model());
    QAction *toBudget = page->findChild<QAction *>("mnuEcheancierAddToBud");
    QVERIFY(toBudget);

    w->schedulesPage()->selectScheduleRow(grid->rowOf(scheduleOf(w->session().account(), "Iberdrola")));
    // Makes the modified state checked after the copy depend on the copy alone.
    w->session().markUnchanged();
    toBudget->trigger();
    QCOMPARE(ui.boxes.last().caption, QStringLiteral("Información"));
    QCOMPARE(ui.lastText(), QStringLiteral("La operación ha sido añadida en el presupuesto."));
    QCOMPARE(w->session().account().Budgets.count(), 1);
    QVERIFY(w->session().isModified());
    // The same schedule a second time: the duplicate is reported as an error and nothing is added.
    toBudget->trigger();
    QCOMPARE(ui.boxes.last().caption, QStringLiteral("Error"));
    QCOMPARE(ui.lastText(), QStringLiteral("¡Esta operación ya está incluida en el presupuesto!"));
    QCOMPARE(w->session().account().Budgets.count(), 1);

    w->schedulesPage()->selectScheduleRow(grid->rowOf(scheduleOf(w->session().account(), "Sin categoría")));
    toBudget->trigger();
    QCOMPARE(ui.lastText(),
             QStringLiteral("Debe asignar una categoría a este vencimiento\rantes de poderlo integrar en el presupuesto"));
    QCOMPARE(w->session().account().Budgets.count(), 1);
    QVERIFY(w->saveAccount());
    QVERIFY(ReadAll(file).contains("<CATBUD>Vivienda</CATBUD>"));
}

// Runs on an account that inserts its due occurrences by itself and adds two schedules, one with
// the update box unticked and one with it ticked. The second update must pick up what the first
// left out.
void TestSchedulePage::updateOptionAndAutomaticAccounts()
{
    ScriptedUi ui;
    const QString file = dataFile("Auto.qzf");
    writeAccount(file, kOps, {}, true);
    auto w = openWindow(ui, file);
    QVERIFY(w);
    w->setActivePage(MainPage::Schedules);
    QWidget *page = w->pageWidget(MainPage::Schedules);
    const int ops = w->session().account().Operations.count();
    // Fills a valid monthly expense of 10,00 starting 01/06/2024, which has one due occurrence.
    // The update box is left to the caller, since its state is what the test varies.
    const auto fill = [](ScheduleDialog *d, const char *payeeName) {
        child<QLineEdit>(d, "EditDebut")->setText("01/06/2024");
        child<QComboBox>(d, "ComboType")->setCurrentIndex(child<QComboBox>(d, "ComboType")->findText("Gasto"));
        child<QComboBox>(d, "ComboTier")->setEditText(QString::fromLatin1(payeeName));
        child<QComboBox>(d, "ComboCat")->setEditText("Vivienda");
        child<QLineEdit>(d, "EditMontant")->setText("10,00");
    };

    // Unchecked: the schedule is stored, nothing is inserted until the account is opened again.
    QVERIFY(withDialog<ScheduleDialog>([&] { w->schedulesPage()->addSchedule(); }, [&](ScheduleDialog *d) {
        QVERIFY(child<QCheckBox>(d, "CheckActualise")->isChecked());
        fill(d, "Agua");
        child<QCheckBox>(d, "CheckActualise")->setChecked(false);
        clickOk(d);
    }));
    QCOMPARE(w->session().account().Schedules.count(), 1);
    QCOMPARE(w->session().account().Operations.count(), ops);
    // The box keeps its state, also through a cancel.
    QVERIFY(withDialog<ScheduleDialog>([&] { w->schedulesPage()->addSchedule(); }, [](ScheduleDialog *d) {
        QVERIFY(!child<QCheckBox>(d, "CheckActualise")->isChecked());
    }));
    {
        Settings cfg(ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        cfg.Loaded();
        // The default passed is true, so false can come from a stored value but not from a missing
        // one.
        QCOMPARE(cfg.readValueDef(QStringLiteral("ActualizarCuenta"), true).toBool(), false);
    }
    // Checked: the due occurrences of the account's schedules go into the register at once.
    QVERIFY(withDialog<ScheduleDialog>([&] { w->schedulesPage()->addSchedule(); }, [&](ScheduleDialog *d) {
        fill(d, "Gas");
        child<QCheckBox>(d, "CheckActualise")->setChecked(true);
        clickOk(d);
    }));
    // Two and not one: "Agua", stored earlier without an update, goes in together with "Gas". Each
    // has a single due date, 01/06/2024, so the register grows from 3 to 5.
    QCOMPARE(w->session().account().Operations.count(), ops + 2);
    QCOMPARE(w->registerModel()->rowCount(), ops + 2);
    QCOMPARE(w->session().dueOccurrences()->rowCount(), 0);
    // The register's current row, highlighted, is an operation inserted now.
    const Operation *inserted = w->currentOperation();
    QVERIFY(inserted);
    QCOMPARE(inserted->Date.text(), QStringLiteral("01/06/2024"));
    // Both operations have the same date and were inserted together, so either may be the current
    // row.
    QVERIFY2(inserted->Payee == QStringLiteral("Agua") || inserted->Payee == QStringLiteral("Gas"), qPrintable(inserted->Payee));
    QVERIFY(w->registerView()->selectionModel()->isRowSelected(w->currentRegisterRow(), QModelIndex()));
    // Such an account lists nothing: "Ver solo la selección" is off and unchecked.
    auto *only = child<QCheckBox>(page, "CBShowSelectedEcheance");
    QVERIFY(!only->isEnabled());
    QVERIFY(!only->isChecked());
    QVERIFY(ui.boxes.isEmpty());
}

// "Ver solo la selección" ticked for an account that lists its due
// occurrences goes off and unticked when an account that inserts them is
// opened, even with no schedule of that account selected.
void TestSchedulePage::showSelectedOffForAutomaticAccount()
{
    ScriptedUi ui;
    const QString listing = dataFile("Casa.qzf");
    const QString automatic = dataFile("Auto.qzf");
    writeAccount(listing, kOps, {kLuz});
    writeAccount(automatic, kOps, {kLuz}, true);
    auto w = openWindow(ui, listing);
    QVERIFY(w);
    w->setActivePage(MainPage::Schedules);
    QWidget *page = w->pageWidget(MainPage::Schedules);
    auto *only = child<QCheckBox>(page, "CBShowSelectedEcheance");
    // A schedule is selected and the box ticked first, so there is an active state for the second
    // account to undo.
    w->schedulesPage()->selectScheduleRow(0);
    QVERIFY(only->isEnabled());
    only->click();
    QVERIFY(only->isChecked());

    // The other account is opened while the schedules page is not the active one. The box has to
    // be right at once, and still right after the page is entered again.
    w->setActivePage(MainPage::Register);
    QVERIFY(w->OpenAccount(automatic));
    QCOMPARE(QFileInfo(w->session().fileName()).fileName(), QStringLiteral("Auto.qzf"));
    QVERIFY(!only->isEnabled());
    QVERIFY(!only->isChecked());
    w->setActivePage(MainPage::Schedules);
    QVERIFY(!only->isEnabled());
    QVERIFY(!only->isChecked());
}

// Both schedules have two due occurrences: 01/05 and 01/06 for one, 15/05 and 15/06, which is
// today, for the other. The unfiltered list has 4 rows and the filtered one 2.
void TestSchedulePage::showSelectedOnly()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    const SchedRow gas = {"15/05/2024", "", "Tarjeta", "Naturgy", "60,00", "Vivienda", "Gas", "Mensual"};
    writeAccount(file, kOps, {kLuz, gas});
    auto w = openWindow(ui, file);
    QVERIFY(w);
    w->setActivePage(MainPage::Schedules);
    QWidget *page = w->pageWidget(MainPage::Schedules);
    auto *only = child<QCheckBox>(page, "CBShowSelectedEcheance");
    QVERIFY(only->isEnabled());
    QCOMPARE(w->session().dueOccurrences()->rowCount(), 4);
    // The grid shows the schedule model directly, without a proxy, so the cast holds and rowOf()
    // gives rows of the view.
    auto *grid = static_cast<ScheduleModel *>(child<QTableView>(page, "GrilleEcheancier")->model());
    w->schedulesPage()->selectScheduleRow(grid->rowOf(scheduleOf(w->session().account(), "Naturgy")));
    only->click();
    QVERIFY(only->isChecked());
    QCOMPARE(w->session().dueOccurrences()->rowCount(), 2);
    for (const DueOccurrence &o : w->session().dueOccurrences()->occurrences())
        QCOMPARE(o.Payee, QStringLiteral("Naturgy"));
    // The list follows the selected schedule.
    w->schedulesPage()->selectScheduleRow(grid->rowOf(scheduleOf(w->session().account(), "Iberdrola")));
    QCOMPARE(w->session().dueOccurrences()->rowCount(), 2);
    QCOMPARE(w->session().dueOccurrences()->occurrence(0).Payee, QStringLiteral("Iberdrola"));
    only->click();
    QVERIFY(!only->isChecked());
    QCOMPARE(w->session().dueOccurrences()->rowCount(), 4);

    // Closing the account empties the list and the details.
    QVERIFY(w->fileCloseClick());
    QCOMPARE(w->session().dueOccurrences()->rowCount(), 0);
    QVERIFY(labelText(page, "lblCat").isEmpty());
    QVERIFY(!only->isEnabled());
}

// A link whose account is not in the folder shows in the page's details, but the dialog cannot
// offer it. Accepting the dialog with no link chosen then stores an empty one in its place.
void TestSchedulePage::missingLinkDroppedOnSave()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    SchedRow linked = kLuz;
    linked.linkTarget = "Borrada";
    writeAccount(file, kOps, {linked});
    writeAccount(dataFile("Ahorro.qzf"), {}, {});
    {
        // An account with a password, for the refused choice below. It is built directly because
        // writeAccount() sets no password.
        Account locked;
        locked.User.Crypt = false;
        locked.User.Password = QStringLiteral("Clave");
        QVERIFY(writeFileAtomically(dataFile("Caja.qzf"), buildAccountDocument(locked)));
    }
    auto w = openWindow(ui, file);
    QVERIFY(w);
    w->setActivePage(MainPage::Schedules);
    QCOMPARE(labelText(w->pageWidget(MainPage::Schedules), "lblCuenta"), QStringLiteral("Borrada"));
    QVERIFY(withDialog<ScheduleDialog>([&] { w->schedulesPage()->modifySchedule(); }, [&](ScheduleDialog *d) {
        QCOMPARE(child<QComboBox>(d, "ComboLiaison")->currentIndex(), -1);
        // A protected account whose password is not given is not chosen.
        QCOMPARE(child<QComboBox>(d, "ComboLiaison")->count(), 3);
        child<QComboBox>(d, "ComboLiaison")->setCurrentIndex(child<QComboBox>(d, "ComboLiaison")->findText("Caja"));
        activate(child<QComboBox>(d, "ComboLiaison"));
        // One password request was made and no password was scripted, so the box falls back to
        // index -1, no choice.
        QCOMPARE(ui.attempts.size(), 1);
        QCOMPARE(child<QComboBox>(d, "ComboLiaison")->currentIndex(), -1);
        // The empty entry leaves no choice either; an open account can be chosen.
        child<QComboBox>(d, "ComboLiaison")->setCurrentIndex(0);
        activate(child<QComboBox>(d, "ComboLiaison"));
        QCOMPARE(child<QComboBox>(d, "ComboLiaison")->currentIndex(), -1);
        child<QComboBox>(d, "ComboLiaison")->setCurrentIndex(child<QComboBox>(d, "ComboLiaison")->findText("Ahorro"));
        activate(child<QComboBox>(d, "ComboLiaison"));
        QCOMPARE(child<QComboBox>(d, "ComboLiaison")->currentText(), QStringLiteral("Ahorro"));
        // Undoes the valid choice just tested; otherwise OK would store "Ahorro" and the dropped
        // link could not be checked.
        child<QComboBox>(d, "ComboLiaison")->setCurrentIndex(-1);
        clickOk(d);
    }));
    QVERIFY(w->session().account().Schedules.at(0)->LinkedAccount.isEmpty());
    QVERIFY(labelText(w->pageWidget(MainPage::Schedules), "lblCuenta").isEmpty());
}

// "Actualizar la cuenta al cerrar" with a linked schedule: the other side goes
// into the other file, so the open account is written at once with its own.
void TestSchedulePage::linkedUpdateWritesBothSides()
{
    ScriptedUi ui;
    const QString file = dataFile("Auto.qzf");
    writeAccount(file, kOps, {}, true);
    writeAccount(dataFile("Ahorro.qzf"), {}, {});
    auto w = openWindow(ui, file);
    QVERIFY(w);
    w->setActivePage(MainPage::Schedules);
    // Counted before the dialog, as accepting it enters the occurrence at once.
    const int ops = w->session().account().Operations.count();
    QVERIFY(withDialog<ScheduleDialog>([&] { w->schedulesPage()->addSchedule(); }, [&](ScheduleDialog *d) {
        child<QLineEdit>(d, "EditDebut")->setText("01/06/2024");
        child<QComboBox>(d, "ComboType")->setCurrentIndex(child<QComboBox>(d, "ComboType")->findText("Gasto"));
        child<QComboBox>(d, "ComboTier")->setEditText("Traspaso");
        child<QComboBox>(d, "ComboCat")->setEditText("Vivienda");
        child<QLineEdit>(d, "EditMontant")->setText("10,00");
        child<QComboBox>(d, "ComboLiaison")->setCurrentIndex(child<QComboBox>(d, "ComboLiaison")->findText("Ahorro"));
        // A link is taken up through the activated signal, where the dialog checks the chosen
        // account; setting the index alone would skip that.
        activate(child<QComboBox>(d, "ComboLiaison"));
        child<QCheckBox>(d, "CheckActualise")->setChecked(true);
        clickOk(d);
    }));
    // Starting 01/06/2024, the schedule has one occurrence up to 15/06/2024, so one operation is
    // added here and its counterpart goes into the other file.
    QCOMPARE(w->session().account().Operations.count(), ops + 1);
    // The counterpart points back to this account by its file's base name, "Auto".
    QVERIFY(ReadAll(dataFile("Ahorro.qzf")).contains("<LIAISON>Auto</LIAISON>"));
    // Both sides are on disk: the open account holds its side without a save.
    const QByteArray saved = ReadAll(file);
    QVERIFY(saved.contains("<TIERSECH>Traspaso</TIERSECH>"));
    // Exactly one operation linked to the other account: its own side is in the file, and was not
    // entered twice.
    QCOMPARE(saved.count("<LIAISON>Ahorro</LIAISON>"), 1);
}

void TestSchedulePage::screenshots()
{
    // Pictures of the page and the dialog when a folder is given.
    const QString shots = qEnvironmentVariable("TALVERA_SHOTS_DIR");
    // Without the folder the test is reported as skipped, not as failed, so an ordinary run writes
    // no pictures.
    if (shots.isEmpty())
        QSKIP("TALVERA_SHOTS_DIR not set");
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    const SchedRow gas = {"15/01/2024", "15/12/2024", "Tarjeta", "Naturgy", "60,00", "Vivienda", "Gas", "Bimensual"};
    // The trailing 1 sets the income direction, so the pictures show both kinds of schedule.
    const SchedRow salary = {"28/01/2024", "", "Ingreso", "Empresa", "1850,00", "Ingreso", "", "Mensual", 1};
    writeAccount(file, kOps, {kLuz, gas, salary});
    auto w = openWindow(ui, file);
    QVERIFY(w);
    w->show();
    w->setActivePage(MainPage::Schedules);
    // The window must be on screen before it is grabbed, or the picture could miss its final
    // layout; the dialog is waited for in the same way.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->grab().save(shots + "/schedules-page.png");
    QVERIFY(withDialog<ScheduleDialog>([&] { w->schedulesPage()->modifySchedule(); }, [&](ScheduleDialog *d) {
        QVERIFY(QTest::qWaitForWindowExposed(d));
        d->grab().save(shots + "/schedule-dialog.png");
    }));
}

// Supplies main() with a QApplication, which the widgets need, and runs the private slots in the
// order of their declaration, with init() and cleanup() around each test.
QTEST_MAIN(TestSchedulePage)
#include "tst_schedulespage.moc"
