// The search, replace and filter windows driven in the main window: the
// singletons and their flags, the register filtered and its label, search
// from match to match, replace in one or all operations, and the closing of
// the tool windows.

#include "storage/AtomicFile.h"
#include "Controls.h"
#include "model/CategoryTree.h"
#include "storage/Settings.h"
#include "register/FilterCriteria.h"
#include "model/Account.h"
#include "ui/register/FilterWindow.h"
#include "register/RegisterModel.h"
#include "ui/widgets/DateEdit.h"
#include "ui/register/RegisterPage.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/widgets/LinkLabel.h"
#include "ui/register/SearchWindow.h"
#include "AccountBuilder.h"
#include "TestSupport.h"
#include "ui/widgets/ToolWindows.h"
#include "model/Utils.h"
#include "storage/AccountFile.h"
#include "ui/register/ReplaceWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// One row of the test account, filled by position in the table below, so the order of the fields
// matters. Amounts are text with a decimal comma, and an empty string stands for a value the
// operation doesn't have.
struct Op
{
    QString date, type, payeeName, cat, scat, debit, credit, p;
    // The text is cut at the slashes into three parts: "Ocio/Cine/10,00" gives Ocio, Cine and
    // 10,00. A category name with a slash in it would shift the parts.
    QStringList lines; // "Cat/SCat/amount"
    // Handed to mark() together with `p`. Row 4 alone has one, to go with its R.
    QString dateP;
};

// The account of these tests, sorted by date:
//  1 01/04 Energía Sol Tarjeta       Transporte      20,00      P
//  2 05/04 ENEL    Domiciliación  Casa/Luz        50,00
//  3 10/05 Ene     CHQ 0001234    split Ocio/Cine 10 + Casa/Luz 20
//  4 20/06 Gas     Tarjeta        (none)                100,00 R
//  5 15/07 Empresa Transferencia  Salario             1.000,00
void writeAccount(const QString &path)
{
    // The tests name operations by their place here: Operations.at(1) is ENEL and at(4) is
    // Empresa. Several expected values come from the sums: -20 - 50 - 30 + 100 is 0 for the first
    // four rows, and 1.000,00 with the fifth. A row added or moved changes those expectations.
    const QList<Op> ops = {
        {"01/04/2024", "Tarjeta", "Energía Sol", "Transporte", "", "20,00", "", "P", {}, {}},
        {"05/04/2024", "Domiciliación", "ENEL", "Casa", "Luz", "50,00", "", "", {}, {}},
        {"10/05/2024", "CHQ 0001234", "Ene", kSplitCategory, "", "30,00", "", "", {"Ocio/Cine/10,00", "Casa/Luz/20,00"}, {}},
        {"20/06/2024", "Tarjeta", "Gas", "", "", "", "100,00", "R", {}, "20/06/2024"},
        {"15/07/2024", "Transferencia", "Empresa", "Salario", "", "", "1000,00", "", {}, {}},
    };
    AccountBuilder b;
    for (const Op &o : ops) {
        // The payees Energía Sol, ENEL and Ene all hold the letters "ene" in some case, and Ene is
        // exactly that word. The filter and search tests rely on this to tell a match on a part
        // from a match on the whole.
        TestOperation op = b.operation(o.date).type(o.type).payee(o.payeeName).category(o.cat, o.scat);
        op.debit(o.debit).credit(o.credit).mark(o.p, o.dateP);
        // Row 3 alone has lines, 10,00 and 20,00, which add up to its debit of 30,00.
        for (const QString &l : o.lines)
            op.split(l.section(QLatin1Char('/'), 0, 0), l.section(QLatin1Char('/'), 1, 1), l.section(QLatin1Char('/'), 2, 2));
    }
    // QVERIFY returns from this helper only. A failed write is recorded as a failure, but the
    // caller goes on to its next statement.
    QVERIFY(b.write(path));
}

// The controls of the filter window, by their object names.
struct FilterControls
{
    // Looks the controls up by object name, so a name changed in the window has to be changed here
    // too. The struct holds plain pointers and owns nothing: it can be copied or dropped freely,
    // and it stays good while the window exists, hidden or shown.
    explicit FilterControls(const FilterWindow *f)
        : month(child<QComboBox>(f, "ComboMois")), year(child<QComboBox>(f, "ComboAnnee")),
          currentMonth(child<LinkLabel>(f, "SC_LabelMois")), currentYear(child<LinkLabel>(f, "SC_LabelAnnee")),
          allDates(child<LinkLabel>(f, "SC_LabelTous")), otherPeriod(child<QCheckBox>(f, "CheckDate_Filter")),
          start(child<DateEdit>(f, "EditDate_D")), end(child<DateEdit>(f, "EditDate_F")),
          startButton(child<QToolButton>(f, "SpeedB_D")), mark(child<QComboBox>(f, "ComboPointage")),
          reconciliationDateCheck(child<QCheckBox>(f, "CheckDateRapp")),
          reconciliationDate(child<DateEdit>(f, "EditDate_R")), type(child<QComboBox>(f, "ComboType")),
          payee(child<QComboBox>(f, "ComboTier")), category(child<QComboBox>(f, "ComboCat")),
          subcategory(child<QComboBox>(f, "ComboScat")), note(child<QLineEdit>(f, "EditNotes")),
          emptyType(child<QCheckBox>(f, "CheckType")), emptyPayee(child<QCheckBox>(f, "CheckTiers")),
          emptyCategory(child<QCheckBox>(f, "CheckCat")), exact(child<QCheckBox>(f, "CheckOcc")),
          apply(child<QPushButton>(f, "ButtonFilter")), clear(child<QPushButton>(f, "ButtonNoFilter")),
          close(child<QPushButton>(f, "ButtonClose"))
    {
    }
    QComboBox *month, *year;
    LinkLabel *currentMonth, *currentYear, *allDates;
    // Ticked, it opens the two date edits and their button. The month link unticks it again.
    QCheckBox *otherPeriod;
    DateEdit *start, *end;
    QToolButton *startButton;
    QComboBox *mark;
    // Guards the date beside it: once the filter is cancelled the box is unticked and the date
    // disabled, though its text remains.
    QCheckBox *reconciliationDateCheck;
    DateEdit *reconciliationDate;
    // The payee and category are typed with setEditText() in these tests, so the text needn't be
    // an entry of the list.
    QComboBox *type, *payee, *category, *subcategory;
    QLineEdit *note;
    // The three "empty" boxes ask for operations without that field, which an empty edit can't
    // express since it means no criterion. `exact` is of another kind: it makes the typed texts
    // match whole values.
    QCheckBox *emptyType, *emptyPayee, *emptyCategory, *exact;
    QPushButton *apply, *clear, *close;
};

// The controls of the search window.
struct SearchControls
{
    // The names are looked up under the search window given. "EditSearch" and "ListSearch" exist
    // in the replace window too, so the parent passed here decides which control is found.
    explicit SearchControls(const SearchWindow *s)
        : text(child<QLineEdit>(s, "EditSearch")), field(child<QComboBox>(s, "ListSearch")),
          exact(child<QCheckBox>(s, "ChecOcc")), found(child<QLabel>(s, "LabelSearch")),
          search(child<QPushButton>(s, "ButtonSearch")), previous(child<QPushButton>(s, "ButtonPrevious"))
    {
    }
    QLineEdit *text;
    QComboBox *field;
    QCheckBox *exact;
    // Shows the date of the last match and is emptied when a search finds nothing.
    QLabel *found;
    QPushButton *search, *previous;
};

// The controls of the replace window.
struct ReplaceControls
{
    // Built like the search controls, on names partly shared with them. The pointers belong to the
    // window.
    explicit ReplaceControls(const ReplaceWindow *r)
        : text(child<QLineEdit>(r, "EditSearch")), replacement(child<QLineEdit>(r, "EditReplace")),
          field(child<QComboBox>(r, "ListSearch")), replace(child<QPushButton>(r, "ButtonReplace")),
          replaceAll(child<QPushButton>(r, "ButtonAll"))
    {
    }
    // An empty `text` turns both buttons off, while an empty `replacement` is accepted and empties
    // the field that matched.
    QLineEdit *text, *replacement;
    QComboBox *field;
    QPushButton *replace, *replaceAll;
};

// Finds a label at any depth below the widget. A name that isn't found gives "<missing>", so the
// comparison fails with a readable text instead of following a null pointer.
QString labelText(QWidget *w, const char *name)
{
    auto *l = w->findChild<QLabel *>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<missing>");
}

// The payees in the order of the rows shown. One comparison with a list then checks which
// operations passed the filter, how many there are and their order.
QStringList registerPayees(MainWindow *w)
{
    QStringList out;
    for (int r = 0; r < w->registerModel()->rowCount(); ++r)
        out << w->registerModel()->operationAt(r)->Payee;
    return out;
}

} // namespace

class TestToolWindows : public QObject
{
    Q_OBJECT

private:
    // Declared in the order they are built, because the window is given *m_ui by reference and
    // works in the isolated folders. cleanup() takes them down the other way round.
    std::unique_ptr<IsolatedFolders> m_folders;
    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<MainWindow> m_w;

    // Tells where a search or replacement has stopped. With no current operation it gives a null
    // string, which compares equal to an empty payee but to none of the names in the account.
    QString payeeOfCurrentRow() const
    {
        const Operation *op = m_w->currentOperation();
        return op ? op->Payee : QString();
    }

private Q_SLOTS:
    // Gives each test a new folder, account file and main window, so no criteria or search
    // position pass from one test to the next.
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        // The day is fixed before the window is made. The tests expect "Junio" and 2024 from it
        // when they ask for the current month and year.
        Dates::setTodayForTesting(QDate(2024, 6, 15));
        m_ui = std::make_unique<ScriptedUi>();
        const QString file = m_folders->dataFolder() + "/Casa.qzf";
        writeAccount(file);
        m_w = std::make_unique<MainWindow>(*m_ui);
        // Keeps closing the window from asking a question, which would add to the boxes that the
        // tests count.
        m_w->workspace().options.ConfirmExit = false;
        QVERIFY(m_w->formShow(file));
        QCOMPARE(m_w->registerModel()->rowCount(), 5);
        // Starts from an unmodified session, so that a later isModified() speaks of the test's own
        // changes and not of the opening.
        m_w->session().markUnchanged();
    }
    // The window goes first, since it still refers to the scripted answers and the folders. The
    // null date then replaces the fixed day, which would otherwise stay set after the test.
    void cleanup()
    {
        m_w.reset();
        m_ui.reset();
        m_folders.reset();
        Dates::setTodayForTesting(QDate());
    }

    void singletonsAndFlags();
    void closingToolWindows();
    void filterWindowFiltersTheRegister();
    void filterStaysAfterClosingAndCancelClearsIt();
    void emptyFieldBoxKeepsFieldEmpty();
    void periodLinksAndBadPeriod();
    void chequeTypeAndDataCombos();
    void accountPageButtonsAndActions();
    void searchStepsThroughMatches();
    void searchExactAndSplitLines();
    void searchBackwardsAndFilteredRows();
    void replaceAll();
    void replaceOneByOne();
    void replaceRefusals();
};

// Asks twice for each window and compares the pointers, then shows and closes them to follow the
// flags and the state of the commands.
void TestToolWindows::singletonsAndFlags()
{
    FilterWindow *f = m_w->filterWindow();
    const FilterControls fc(f);
    QCOMPARE(m_w->filterWindow(), f);
    QCOMPARE(m_w->searchWindow(), m_w->searchWindow());
    QCOMPARE(m_w->replaceWindow(), m_w->replaceWindow());
    QCOMPARE(f->windowTitle(), QStringLiteral("Filtrar los registros"));
    QCOMPARE(m_w->searchWindow()->windowTitle(), QStringLiteral("Buscar un registro"));
    QCOMPARE(m_w->replaceWindow()->windowTitle(), QStringLiteral("Reemplazar"));
    QVERIFY(!f->isModal());
    // The window exists by now, since filterWindow() made it, but the flag follows showing and not
    // existence.
    QVERIFY(!m_w->FormFilterShown);

    f->show();
    QVERIFY(m_w->FormFilterShown);
    // "Filtrar la cuenta" is off while the window is shown.
    QVERIFY(!m_w->Action("Filter1")->isEnabled());
    // Typed but not applied, to see that closing only hides the window: the text must still be
    // there when the command shows it again.
    fc.payee->setEditText(QStringLiteral("Ene"));
    fc.close->click();
    QVERIFY(!f->isVisible());
    QVERIFY(!m_w->FormFilterShown);
    QVERIFY(m_w->Action("Filter1")->isEnabled());
    // Shown again, it is the same window with its fields.
    m_w->Action("Filter1")->trigger();
    QVERIFY(f->isVisible());
    QCOMPARE(m_w->filterWindow(), f);
    QCOMPARE(fc.payee->currentText(), QStringLiteral("Ene"));

    SearchWindow *s = m_w->searchWindow();

    const SearchControls sc(s);
    m_w->Action("EditSearch")->trigger();
    QVERIFY(s->isVisible());
    QVERIFY(m_w->FormSearchShown);
    // Escape must lower the flag just as the close button does for the filter window, or the main
    // window would go on believing the search is shown.
    QTest::keyClick(s, Qt::Key_Escape);
    QVERIFY(!s->isVisible());
    QVERIFY(!m_w->FormSearchShown);

    ReplaceWindow *r = m_w->replaceWindow();

    const ReplaceControls rc(r);
    QVERIFY(m_w->Action("EditReplace")->isEnabled());
    m_w->Action("EditReplace")->trigger();
    QVERIFY(r->isVisible());
    QVERIFY(m_w->FormReplaceShown);
    // As with the filter, the command that shows the window is off while it is shown.
    QVERIFY(!m_w->Action("EditReplace")->isEnabled());
    r->close();
    QVERIFY(!m_w->FormReplaceShown);
}

// Follows the list of names, the flags and the visibility together, for the two forms of
// CloseToolWindows() and for a change of page.
void TestToolWindows::closingToolWindows()
{
    QCOMPARE(m_w->toolWindowNames(), QStringList{});
    m_w->filterWindow()->show();
    m_w->replaceWindow()->show();
    m_w->searchWindow()->show();
    // The windows were shown filter first and search last, yet the list runs search, replace,
    // filter. The names therefore don't come in the order of showing.
    QCOMPARE(m_w->toolWindowNames(),
             (QStringList{QStringLiteral("Form_Search"), QStringLiteral("FormReplace"), QStringLiteral("FormFilter")}));
    // The copy command closes all but the filter.
    m_w->CloseToolWindows(false);
    QVERIFY(!m_w->searchWindow()->isVisible());
    QVERIFY(!m_w->replaceWindow()->isVisible());
    QVERIFY(m_w->filterWindow()->isVisible());
    QVERIFY(!m_w->FormSearchShown && !m_w->FormReplaceShown && m_w->FormFilterShown);
    // Without an argument the filter is closed as well, the one window that the call with false
    // had left.
    m_w->CloseToolWindows();
    QVERIFY(!m_w->filterWindow()->isVisible());
    QVERIFY(!m_w->FormFilterShown);

    // A page switch closes them too.
    m_w->searchWindow()->show();
    m_w->filterWindow()->show();
    m_w->setActivePage(MainPage::Payees);
    QVERIFY(!m_w->searchWindow()->isVisible());
    QVERIFY(!m_w->filterWindow()->isVisible());
    QVERIFY(!m_w->FormSearchShown && !m_w->FormFilterShown);
}

// Applies one criterion after another in the same window. Those already set stay in force until
// they are changed or cleared, so each expected list depends on the steps before it.
void TestToolWindows::filterWindowFiltersTheRegister()
{
    FilterWindow *f = m_w->filterWindow();
    const FilterControls fc(f);
    f->show();
    // The tests choose entries by index: 0 is no month, 4 is April and 14 the second quarter. An
    // entry added in front of these would move them all.
    QCOMPARE(fc.month->count(), 19);
    QCOMPARE(fc.year->count(), 62);
    QCOMPARE(fc.year->currentText(), QStringLiteral("-Todos-"));
    QCOMPARE(fc.mark->currentText(), QStringLiteral("Todos"));
    // A month while the year is "-Todos-" takes this year.
    fc.month->setCurrentIndex(14);
    QCOMPARE(fc.month->currentText(), QStringLiteral("2º Trimestre"));
    QCOMPARE(fc.year->currentText(), QStringLiteral("2024"));
    // The second quarter of 2024 runs from April to June, so the rows of 01/04, 05/04, 10/05 and
    // 20/06 stay and Empresa, on 15/07, drops out.
    QTest::mouseClick(fc.apply, Qt::LeftButton);
    QCOMPARE(registerPayees(m_w.get()), (QStringList{"Energía Sol", "ENEL", "Ene", "Gas"}));
    QCOMPARE(labelText(m_w.get(), "LabelFiltre"), QStringLiteral("Filtro activado"));
    // The balance shown is still that of the whole account: -20 - 50 - 30 + 100 + 1000 = 1.000,00.
    // Filtering must not change it.
    QCOMPARE(labelText(m_w.get(), "LabelSolde"), QStringLiteral("1.000,00 €"));
    QCOMPARE(labelText(m_w.get(), "StatusPanel0"), QStringLiteral("Reg : 4"));
    // The filtered total is kept apart from the balance: -20 - 50 - 30 + 100 = 0 for the four rows
    // shown.
    QCOMPARE(m_w->registerPage()->lastWalk().filtered.Final.toFixed(), QStringLiteral("0,00"));

    // Pointing and exactness work with the period.
    fc.mark->setCurrentIndex(4);
    fc.apply->click();
    QCOMPARE(registerPayees(m_w.get()), (QStringList{"Energía Sol", "Gas"}));
    fc.mark->setCurrentIndex(0);
    // Without `exact` the text may stand anywhere and in any case: it begins Energía Sol and ENEL
    // and is the whole of Ene.
    fc.payee->setEditText(QStringLiteral("ene"));
    fc.apply->click();
    QCOMPARE(registerPayees(m_w.get()), (QStringList{"Energía Sol", "ENEL", "Ene"}));
    // The whole payee must now match, but case is still ignored: "ene" finds "Ene" and no longer
    // ENEL.
    fc.exact->setChecked(true);
    fc.apply->click();
    QCOMPARE(registerPayees(m_w.get()), (QStringList{"Ene"}));

    // A category reaches split operations through their lines.
    f->clearFilter();
    // The operation's own category is kSplitCategory, not Ocio. It is found because one of its
    // lines is Ocio/Cine, for 10,00 of its 30,00.
    fc.category->setEditText(QStringLiteral("ocio"));
    fc.apply->click();
    QCOMPARE(registerPayees(m_w.get()), (QStringList{"Ene"}));
}

// The criteria in force belong to the register page and outlive the window's visit to the screen.
// Cancelling goes through the window's own fields, even while it is hidden.
void TestToolWindows::filterStaysAfterClosingAndCancelClearsIt()
{
    FilterWindow *f = m_w->filterWindow();
    const FilterControls fc(f);
    f->show();
    fc.payee->setEditText(QStringLiteral("ene"));
    fc.apply->click();
    // Three payees hold "ene": Energía Sol, ENEL and Ene.
    QCOMPARE(m_w->registerModel()->rowCount(), 3);
    fc.close->click();
    // Closed, the criteria stay in force for every refill.
    m_w->registerPage()->refreshRegister(true);
    QCOMPARE(m_w->registerModel()->rowCount(), 3);
    QCOMPARE(labelText(m_w.get(), "LabelFiltre"), QStringLiteral("Filtro activado"));
    // The criterion is kept as typed, in small letters. Case is ignored when comparing, not by
    // changing the text.
    QCOMPARE(m_w->registerPage()->registerFilter().criteria().Payee, QStringLiteral("ene"));

    // "Desactivar el filtro" runs the window's "Cancelar el filtro".
    fc.reconciliationDateCheck->setChecked(true);
    fc.reconciliationDate->setText(QStringLiteral("20/06/2024"));
    fc.emptyType->setChecked(true);
    // These fields are set without being applied, to give the cancel something to clear. The month
    // also pulls the year to 2024, so the year going back to index 0 is checked for a real change.
    fc.month->setCurrentIndex(3);
    m_w->Action("NoFilter1")->trigger();
    QCOMPARE(m_w->registerModel()->rowCount(), 5);
    QCOMPARE(labelText(m_w.get(), "LabelFiltre"), QStringLiteral("Filtro desactivado"));
    QCOMPARE(fc.payee->currentText(), QString());
    QCOMPARE(fc.month->currentIndex(), 0);
    QCOMPARE(fc.year->currentIndex(), 0);
    QVERIFY(!fc.emptyType->isChecked());
    QVERIFY(!fc.reconciliationDateCheck->isChecked());
    QVERIFY(!fc.reconciliationDate->isEnabled());
    QCOMPARE(fc.reconciliationDate->text(), QStringLiteral("20/06/2024")); // kept
    // Emptying the fields is not enough: the page's criteria must be inactive too, or the next
    // refill would filter again.
    QVERIFY(!m_w->registerPage()->registerFilter().criteria().isActive());
}

// An empty edit means "any payee", so asking for operations without a payee needs its own box.
// While ticked, the box holds the edit empty.
void TestToolWindows::emptyFieldBoxKeepsFieldEmpty()
{
    FilterWindow *f = m_w->filterWindow();
    const FilterControls fc(f);
    f->show();
    fc.payee->setEditText(QStringLiteral("Gas"));
    fc.emptyPayee->setChecked(true);
    QCOMPARE(fc.payee->currentText(), QString());
    QVERIFY(!fc.payee->isEnabled());
    // Even a text set by the program is dropped while the box is ticked, not just what a user
    // types into a disabled field.
    fc.payee->setEditText(QStringLiteral("Energía Sol"));
    QCOMPARE(fc.payee->currentText(), QString());
    fc.apply->click();
    // Every operation of the account has a payee, so none passes. The label still says the filter
    // is on, which explains the empty register to the user.
    QCOMPARE(m_w->registerModel()->rowCount(), 0);
    QCOMPARE(labelText(m_w.get(), "LabelFiltre"), QStringLiteral("Filtro activado"));
    QCOMPARE(labelText(m_w.get(), "StatusPanel0"), QStringLiteral("Reg : 0"));

    fc.emptyPayee->setChecked(false);
    QVERIFY(fc.payee->isEnabled());
    // Gas alone has no category. Ene doesn't count as empty: as a split operation it carries
    // kSplitCategory.
    fc.emptyCategory->setChecked(true);
    fc.apply->click();
    QCOMPARE(registerPayees(m_w.get()), (QStringList{"Gas"}));
}

// The links, the month and year boxes and the free period are rival ways of setting one period.
// Choosing a link must undo the free period, or two periods would be set at once.
void TestToolWindows::periodLinksAndBadPeriod()
{
    FilterWindow *f = m_w->filterWindow();
    const FilterControls fc(f);
    f->show();
    fc.otherPeriod->setChecked(true);
    QVERIFY(fc.start->isEnabled() && fc.end->isEnabled() && fc.startButton->isEnabled());
    // The fixed day, 15/06/2024, makes this June 2024.
    QTest::mouseClick(fc.currentMonth, Qt::LeftButton);
    QCOMPARE(fc.month->currentText(), QStringLiteral("Junio"));
    QCOMPARE(fc.year->currentText(), QStringLiteral("2024"));
    QVERIFY(!fc.otherPeriod->isChecked());
    QVERIFY(!fc.start->isEnabled());
    // The links do not apply the filter by themselves.
    QCOMPARE(m_w->registerModel()->rowCount(), 5);
    fc.apply->click();
    // June holds a single operation, Gas on the 20th.
    QCOMPARE(registerPayees(m_w.get()), (QStringList{"Gas"}));
    QTest::mouseClick(fc.currentYear, Qt::LeftButton);
    QCOMPARE(fc.month->currentIndex(), 0);
    QCOMPARE(fc.year->currentText(), QStringLiteral("2024"));
    QTest::mouseClick(fc.allDates, Qt::LeftButton);
    QCOMPARE(fc.month->currentIndex(), 0);
    QCOMPARE(fc.year->currentIndex(), 0);

    // "Otro periodo" with a missing end: the period check speaks, nothing is refilled.
    fc.apply->click();
    QCOMPARE(m_w->registerModel()->rowCount(), 5);
    // A second criterion that would leave one row by itself. If the register still has 5 after the
    // refusal, the bad period stopped the whole filter and not just its dates.
    fc.payee->setEditText(QStringLiteral("Energía Sol"));
    fc.otherPeriod->setChecked(true);
    fc.start->setText(QStringLiteral("01/05/2024"));
    // Counted before the click, so the test sees that exactly one message comes, whatever was said
    // earlier.
    const int boxes = m_ui->boxes.size();
    fc.apply->click();
    QCOMPARE(m_ui->boxes.size(), boxes + 1);
    QCOMPARE(m_w->registerModel()->rowCount(), 5);
    // A whole period then applies with the other criteria.
    fc.start->setText(QStringLiteral("01/01/2024"));
    // From January to April there are two operations, Energía Sol on 01/04 and ENEL on 05/04. The
    // payee typed earlier leaves the first.
    fc.end->setText(QStringLiteral("30/04/2024"));
    fc.apply->click();
    QCOMPARE(registerPayees(m_w.get()), (QStringList{"Energía Sol"}));
    // Cancel empties and disables the period edits.
    fc.clear->click();
    QVERIFY(fc.start->text().isEmpty() && fc.end->text().isEmpty());
    QVERIFY(!fc.start->isEnabled());
}

void TestToolWindows::chequeTypeAndDataCombos()
{
    // Added to the tree before the window is first shown, as the lists are filled on showing.
    // "Luz" comes before "Agua" on purpose of the order check below.
    m_w->categoryTree()->addCategory(QStringLiteral("Prueba de filtro"), {QStringLiteral("Luz"), QStringLiteral("Agua")});
    FilterWindow *f = m_w->filterWindow();
    const FilterControls fc(f);
    // Typed while the window is still hidden. Filling the list on show must not replace the edit's
    // text.
    fc.payee->setEditText(QStringLiteral("Ren"));
    f->show();
    // Showing fills the lists and keeps what was typed.
    QCOMPARE(fc.payee->currentText(), QStringLiteral("Ren"));
    QVERIFY(fc.type->findText(kChequeFilterText) == 0);
    QVERIFY(fc.category->findText(QStringLiteral("Prueba de filtro")) >= 0);
    fc.payee->setEditText(QString());
    // The entry stands for a kind of operation, not for a literal type: it matches Ene, whose type
    // is "CHQ 0001234".
    f->selectType(kChequeFilterText);
    fc.apply->click();
    QCOMPARE(registerPayees(m_w.get()), (QStringList{"Ene"}));

    // Entering the subcategory lists those of the category typed.
    fc.category->setEditText(QStringLiteral("prueba de FILTRO"));
    // The event is sent straight to the combo, so the filling of the list doesn't depend on the
    // test window really having the keyboard focus.
    QFocusEvent entering(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(fc.subcategory, &entering);
    // The category is found in spite of its different case, and its two subcategories come in the
    // order they were added: Luz, then Agua, not alphabetically.
    QCOMPARE(fc.subcategory->count(), 2);
    QCOMPARE(fc.subcategory->itemText(0), QStringLiteral("Luz"));

    // The combos capitalise the first letter and refuse a leading blank.
    fc.payee->setEditText(QString());
    // (keys reach the combo, which hands them to its edit)
    QTest::keyClicks(fc.payee, QStringLiteral(" xyz"));
    QCOMPARE(fc.payee->currentText(), QStringLiteral("Xyz"));
    fc.note->clear();
    QTest::keyClicks(fc.note, QStringLiteral("factura"));
    QCOMPARE(fc.note->text(), QStringLiteral("Factura"));

    // "Ver las operaciones": cleared, one criterion, applied.
    f->close();
    // "Gas" is put among the account's payees before the register is filtered on it. "Nadie",
    // which isn't added, leaves all 5 rows further down.
    m_w->session().account().addPayeeIfMissing(QStringLiteral("Gas"));
    m_w->filterRegisterOn(QString(), QStringLiteral("Gas"), QString(), QString());
    QVERIFY(f->isVisible());
    // The cheque type applied earlier is gone. Had it stayed, Gas with its type "Tarjeta" would
    // have been filtered out.
    QCOMPARE(fc.type->currentText(), QString());
    QCOMPARE(registerPayees(m_w.get()), (QStringList{"Gas"}));
    m_w->filterRegisterOn(QString(), QStringLiteral("Nadie"), QString(), QString());
    QCOMPARE(m_w->registerModel()->rowCount(), 5);
}

// The page's buttons and the menu commands are two ways to the same filter window, so both must
// lead to the same register.
void TestToolWindows::accountPageButtonsAndActions()
{
    auto *filter = m_w->findChild<QToolButton *>(QStringLiteral("btnCompteFiltrer"));
    auto *noFilter = m_w->findChild<QToolButton *>(QStringLiteral("btnCompteAnnulerFiltre"));
    QVERIFY(filter && noFilter);
    // Asks whether the button would show once its page does, which doesn't require the main window
    // to be on the screen.
    QVERIFY(filter->isVisibleTo(m_w->pageWidget(MainPage::Register)));
    QCOMPARE(filter->text(), QStringLiteral("Filtrar la cuenta"));
    QCOMPARE(noFilter->text(), QStringLiteral("Desactivar el filtro"));
    QVERIFY(m_w->Action("Filter1")->isVisible());
    QCOMPARE(m_w->Action("Filter1")->shortcut(), QKeySequence(QStringLiteral("F8")));
    filter->click();
    QVERIFY(m_w->filterWindow()->isVisible());
    // A temporary is enough here: it only looks up the pointers, and the text stays in the window
    // after it is gone.
    FilterControls(m_w->filterWindow()).payee->setEditText(QStringLiteral("Gas"));
    FilterControls(m_w->filterWindow()).apply->click();
    QCOMPARE(m_w->registerModel()->rowCount(), 1);
    noFilter->click();
    QCOMPARE(m_w->registerModel()->rowCount(), 5);

    // Without an account the replace command is off.
    m_w->CloseToolWindows();
    // The tool windows were closed first for a reason: "Filter1" is also off while the filter
    // window is shown, and the check below would then pass without proving anything about the
    // missing account.
    QVERIFY(m_w->fileCloseClick());
    m_w->updateActions();
    QVERIFY(!m_w->Action("EditReplace")->isEnabled());
    QVERIFY(!m_w->Action("Filter1")->isEnabled());
}

// The window keeps the row to search from, counted from 1. A match moves it forward, while a
// failed search, a new text or showing the window again puts it back to 1.
void TestToolWindows::searchStepsThroughMatches()
{
    SearchWindow *s = m_w->searchWindow();
    const SearchControls sc(s);
    s->show();
    QCOMPARE(sc.field->count(), 8);
    // With no text there is nothing to look for, so the button stays off until one is set.
    QVERIFY(!sc.search->isEnabled());
    sc.text->setText(QStringLiteral("ene"));
    sc.field->setCurrentIndex(SearchPayees);
    QVERIFY(sc.search->isEnabled());
    QStringList found;
    // Three clicks for the three payees with "ene", in rows 1, 2 and 3. The current row of the
    // register follows each match.
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(sc.search, Qt::LeftButton);
        found << payeeOfCurrentRow();
    }
    QCOMPARE(found, (QStringList{"Energía Sol", "ENEL", "Ene"}));
    QCOMPARE(sc.found->text(), QStringLiteral("Encontrado el:  10/05/2024"));
    QCOMPARE(labelText(m_w.get(), "StatusPanel1"), QStringLiteral("Li : 3"));
    QVERIFY(m_ui->boxes.isEmpty());
    // Rows 4 and 5, Gas and Empresa, don't match. The search doesn't wrap by itself: it says so
    // and goes back to row 1, so the next click finds Energía Sol again.
    sc.search->click();
    QCOMPARE(m_ui->lastText(), QStringLiteral("Registro no encontrado"));
    QCOMPARE(sc.found->text(), QString());
    QCOMPARE(s->searchRow(), 1);
    sc.search->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("Energía Sol"));

    // A match on the last row is found again.
    sc.text->setText(QStringLiteral("1000"));
    QCOMPARE(s->searchRow(), 1);
    sc.field->setCurrentIndex(SearchCredit);
    sc.search->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("Empresa"));
    // There is no row 6 to go on to, so the start stays on 5. The next click therefore finds
    // Empresa again instead of saying that nothing was found.
    QCOMPARE(s->searchRow(), 5);
    sc.search->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("Empresa"));
    // Showing the window again starts at row 1.
    QCOMPARE(s->searchRow(), 5);
    s->close();
    s->show();
    QCOMPARE(s->searchRow(), 1);
}

// Exactness here follows the filter's rule: the whole value, with case ignored. The search field
// decides which value is compared.
void TestToolWindows::searchExactAndSplitLines()
{
    SearchWindow *s = m_w->searchWindow();
    const SearchControls sc(s);
    s->show();
    sc.text->setText(QStringLiteral("ene"));
    sc.field->setCurrentIndex(SearchPayees);
    sc.exact->setChecked(true);
    sc.search->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("Ene"));
    // The first click stopped at row 3, and no later payee is exactly "Ene".
    sc.search->click();
    QCOMPARE(m_ui->lastText(), QStringLiteral("Registro no encontrado"));

    // Categories of split operations are found through their lines.
    sc.field->setCurrentIndex(SearchCat);
    sc.text->setText(QStringLiteral("ocio"));
    sc.search->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("Ene"));
    // "oci" is a part of Ocio, and `exact` is still ticked, so this must fail. The number of boxes
    // is compared because the message is the same text as the one before.
    sc.text->setText(QStringLiteral("oci"));
    const int boxes = m_ui->boxes.size();
    sc.search->click();
    QCOMPARE(m_ui->boxes.size(), boxes + 1);
    sc.exact->setChecked(false);
    sc.field->setCurrentIndex(SearchSCat);
    // ENEL has Luz as its own subcategory, while Ene has it in its second line, Casa/Luz.
    sc.text->setText(QStringLiteral("LUZ"));
    sc.search->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("ENEL"));
    sc.search->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("Ene"));

    // The pure matcher, for the fields the window offers.
    Operation op;
    op.Date = QStringLiteral("01/02/2024");
    op.Debit = QStringLiteral("12,50");
    op.Notes = QStringLiteral("Factura");
    QVERIFY(searchMatchesOperation(op, QStringLiteral("02/2024"), false, SearchDate));
    // "12,5" is a part of "12,50". The comparison is of texts, not amounts, so with `exact` on the
    // next line the same value fails.
    QVERIFY(searchMatchesOperation(op, QStringLiteral("12,5"), false, SearchDebit));
    QVERIFY(!searchMatchesOperation(op, QStringLiteral("12,5"), true, SearchDebit));
    QVERIFY(searchMatchesOperation(op, QStringLiteral("FACTURA"), true, SearchNote));
    // The debit holds 12,50, but the search is in the credit, which is empty. A match must not
    // come from a neighbouring field.
    QVERIFY(!searchMatchesOperation(op, QStringLiteral("12"), false, SearchCredit));
}

// Both directions move from the same place, so a step back after a step forward finds the match
// before the current one and doesn't repeat it.
void TestToolWindows::searchBackwardsAndFilteredRows()
{
    SearchWindow *s = m_w->searchWindow();
    const SearchControls sc(s);
    s->show();
    sc.text->setText(QStringLiteral("ene"));
    sc.field->setCurrentIndex(SearchPayees);
    // Before any match, going back gives the last one: rows 5 and 4 have no "ene", so it stops at
    // Ene in row 3.
    sc.previous->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("Ene"));
    sc.previous->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("ENEL"));
    sc.search->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("Ene"));
    sc.previous->click();
    sc.previous->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("Energía Sol"));
    // Energía Sol is in row 1, with nothing before it. Going back doesn't wrap to the end either.
    sc.previous->click();
    QCOMPARE(m_ui->lastText(), QStringLiteral("Registro no encontrado"));

    // Only the rows the filter shows are searched.
    FilterWindow *f = m_w->filterWindow();
    const FilterControls fc(f);
    // April, with the year 2024 taken along, leaves Energía Sol and ENEL. The button works though
    // the filter window isn't shown, as click() doesn't need that.
    fc.month->setCurrentIndex(4);
    fc.apply->click();
    QCOMPARE(m_w->registerModel()->rowCount(), 2);
    s->show();
    // The earlier search left its place in the longer register. Starting again at row 1 makes the
    // two clicks give Energía Sol and then ENEL.
    s->restartSearch();
    sc.search->click();
    sc.search->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("ENEL"));
    const int boxes = m_ui->boxes.size();
    sc.search->click();
    QCOMPARE(m_ui->boxes.size(), boxes);  // ENEL is the last row: found again
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("ENEL"));
}

// Runs several replacements one after another on the same account, so each search text is the
// result of the one before: casa becomes Hogar, and then "hogar" is looked for.
void TestToolWindows::replaceAll()
{
    ReplaceWindow *r = m_w->replaceWindow();
    const ReplaceControls rc(r);
    r->show();
    QCOMPARE(rc.field->count(), 5);
    rc.text->setText(QStringLiteral("casa"));
    rc.field->setCurrentIndex(ReplaceCat);
    rc.replacement->setText(QStringLiteral("Hogar"));
    QTest::mouseClick(rc.replaceAll, Qt::LeftButton);
    QCOMPARE(m_ui->lastText(), QStringLiteral("Reemplazo terminado"));
    QVERIFY(m_w->session().isModified());
    // A reference to the account's own list, read again after each replacement. The indices count
    // from 0, so at(1) is row 2 of the register.
    const OperationList &ops = m_w->session().account().Operations;
    QCOMPARE(ops.at(1)->Category, QStringLiteral("Hogar"));
    // A split operation keeps its reserved category, which marks it as split. Only the line in
    // Casa changes, and the one in Ocio is left alone.
    QCOMPARE(ops.at(2)->Category, kSplitCategory);
    QCOMPARE(ops.at(2)->Splits.at(0).Category.text(), QStringLiteral("Ocio"));
    QCOMPARE(ops.at(2)->Splits.at(1).Category.text(), QStringLiteral("Hogar"));
    QCOMPARE(r->replaceRow(), 1);

    // Nothing left to replace: said, nothing marked.
    m_w->session().markUnchanged();
    rc.replaceAll->click();
    QCOMPARE(m_ui->lastText(), QStringLiteral("Registro no encontrado"));
    QVERIFY(!m_w->session().isModified());

    // Reserved characters become blanks; split lines keep 30 characters.
    rc.text->setText(QStringLiteral("hogar"));
    // The &, < and > each become one blank and those around them stay, so "Luz & Gas" gets three
    // blanks. The result has 39 characters: the operation's category keeps them all, the split
    // line's is cut after the 30th, at "playa y".
    rc.replacement->setText(QStringLiteral("Luz & Gas <casa> de la playa y el campo"));
    rc.replaceAll->click();
    QCOMPARE(ops.at(1)->Category, QStringLiteral("Luz   Gas  casa  de la playa y el campo"));
    QCOMPARE(ops.at(2)->Splits.at(1).Category.text(), QStringLiteral("Luz   Gas  casa  de la playa y"));

    // The type of every operation that has it.
    rc.text->setText(QStringLiteral("TARJETA"));
    rc.field->setCurrentIndex(ReplaceType);
    rc.replacement->setText(QStringLiteral("Visa"));
    rc.replaceAll->click();
    QCOMPARE(ops.at(0)->Type, QStringLiteral("Visa"));
    QCOMPARE(ops.at(3)->Type, QStringLiteral("Visa"));
    QCOMPARE(m_w->registerModel()->rowCount(), 5);
}

// Each click replaces in one operation, moves the register there and keeps the next row as the
// start, so the user can follow the changes one at a time.
void TestToolWindows::replaceOneByOne()
{
    ReplaceWindow *r = m_w->replaceWindow();
    const ReplaceControls rc(r);
    m_w->Action("EditReplace")->trigger();
    QVERIFY(r->isVisible());
    rc.text->setText(QStringLiteral("luz"));
    rc.field->setCurrentIndex(ReplaceSCat);
    rc.replacement->setText(QStringLiteral("Electricidad"));
    const OperationList &ops = m_w->session().account().Operations;
    rc.replace->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("ENEL"));
    QCOMPARE(ops.at(1)->Subcategory, QStringLiteral("Electricidad"));
    // Row 3 holds the same subcategory in a line but must wait for the next click. The start has
    // moved from the match in row 2 to row 3.
    QCOMPARE(ops.at(2)->Splits.at(1).Subcategory.text(), QStringLiteral("Luz"));
    QCOMPARE(r->replaceRow(), 3);
    QVERIFY(m_w->session().isModified());
    // The subcategory used only in the second split line: replaced there, and it stops.
    rc.replace->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("Ene"));
    QCOMPARE(ops.at(2)->Splits.at(0).Subcategory.text(), QStringLiteral("Cine"));
    QCOMPARE(ops.at(2)->Splits.at(1).Subcategory.text(), QStringLiteral("Electricidad"));
    QCOMPARE(r->replaceRow(), 4);
    QVERIFY(m_ui->boxes.isEmpty());
    // Rows 4 and 5 have no Luz, so the message comes and the start goes back to row 1.
    rc.replace->click();
    QCOMPARE(m_ui->lastText(), QStringLiteral("Registro no encontrado"));
    QCOMPARE(r->replaceRow(), 1);

    // The note of the last row: the row stays there.
    rc.field->setCurrentIndex(ReplaceNote);
    rc.text->setText(QString());
    QVERIFY(!rc.replace->isEnabled() && !rc.replaceAll->isEnabled());
    // Written straight into the operation, as the account has no notes of its own. This puts the
    // match in the last row.
    ops.at(4)->Notes = QStringLiteral("Nómina");
    // Case is ignored for the accented letter too: Ó finds ó.
    rc.text->setText(QStringLiteral("NÓMINA"));
    // The empty replacement deletes the note, as the search text fills it whole.
    rc.replacement->setText(QString());
    rc.replace->click();
    QCOMPARE(ops.at(4)->Notes, QString());
    // The start can't go past the 5 rows, so it stays at 5 instead of becoming 6.
    QCOMPARE(r->replaceRow(), 5);
}

// A refusal must leave both the operation and the session's unmodified state as they were, for
// either button.
void TestToolWindows::replaceRefusals()
{
    ReplaceWindow *r = m_w->replaceWindow();
    const ReplaceControls rc(r);
    r->show();
    // A blank cannot start the replacement.
    rc.replacement->setFocus();
    // Typed as keys, since the blank is refused while typing. The rest of the text is accepted as
    // if the blank had not been pressed.
    QTest::keyClicks(rc.replacement, QStringLiteral(" Ocio"));
    QCOMPARE(rc.replacement->text(), QStringLiteral("Ocio"));
    QCOMPARE(rc.replacement->maxLength(), 50);

    rc.text->setText(QStringLiteral("transporte"));
    rc.field->setCurrentIndex(ReplaceCat);
    // The reserved word would mark a plain operation as split though it has no lines, so it is
    // refused as a new category.
    rc.replacement->setText(kSplitCategory);
    rc.replaceAll->click();
    QCOMPARE(m_ui->lastText(),
             QStringLiteral("El valor [Operación desglosada] es una palabra reservada de VLK Talvera"));
    QCOMPARE(m_w->session().account().Operations.at(0)->Category, QStringLiteral("Transporte"));
    QVERIFY(!m_w->session().isModified());
    rc.replace->click();
    // One message for each of the two buttons: the single replacement checks the word as well.
    QCOMPARE(m_ui->boxes.size(), 2);
    QCOMPARE(m_w->session().account().Operations.at(0)->Category, QStringLiteral("Transporte"));
    QVERIFY(!m_w->session().isModified());
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included after it
// because the test class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestToolWindows)
#include "tst_toolwindows.moc"
