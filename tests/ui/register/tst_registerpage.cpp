// The account page on its own: it follows the session's signals, turns the
// balance walk into its texts and colours, and owns the register's filter.

#include "AccountBuilder.h"
#include "TestSupport.h"

#include "model/Account.h"
#include "session/AccountSession.h"
#include "register/FilterCriteria.h"
#include "ui/register/RegisterDelegate.h"
#include "register/RegisterModel.h"
#include "ui/register/RegisterPage.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {


// A missing label reads "<missing>" and not an empty string, so the checks for cleared texts fail
// when the object name no longer matches instead of passing by accident.
QString labelText(const QWidget *page, const char *name)
{
    const auto *l = page->findChild<QLabel *>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<missing>");
}

// QLabel paints its text in the palette's WindowText role. A missing label gives an invalid
// QColor, which equals neither the black nor the blue the tests expect.
QColor labelColor(const QWidget *page, const char *name)
{
    const auto *l = page->findChild<QLabel *>(QString::fromLatin1(name));
    return l ? l->palette().color(QPalette::WindowText) : QColor();
}

// Both the object name and the type must match, or findChild returns null.
const BalanceGrid *balanceGrid(const QWidget *page)
{
    return page->findChild<BalanceGrid *>(QStringLiteral("GrilleInfoCompte"));
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function and each data row, so no test
// sees the operations, filter or signals of another.
class TestRegisterPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void followsTheSession();
    void balanceTextsAndFilter();
    void counterValueCells();
    void statementDifference();
    void currentRowIsHighlighted();
    void threeLineRowsShowTheNote_data();
    void threeLineRowsShowTheNote();

private:
    // The order of these members follows their dependencies: the session is built on the prompts
    // and the page on the session. Members are destroyed in reverse order, which agrees with
    // cleanup().
    std::unique_ptr<IsolatedFolders> m_folders;
    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<AccountSession> m_session;
    std::unique_ptr<RegisterPage> m_page;
};

void TestRegisterPage::init()
{
    m_folders = std::make_unique<IsolatedFolders>();
    // The fixed day decides what counts in the balance of the day: with 15 March as today, an
    // operation of 20 March is still to come.
    Dates::setTodayForTesting(QDate(2024, 3, 15));
    m_ui = std::make_unique<ScriptedUi>();
    m_session = std::make_unique<AccountSession>(*m_ui);
    m_page = std::make_unique<RegisterPage>(*m_session);
}

void TestRegisterPage::cleanup()
{
    // Reverse order of init(): the page goes while the session it was built on still exists, and
    // the session before its prompts.
    m_page.reset();
    m_session.reset();
    m_ui.reset();
    Dates::setTodayForTesting(QDate());
    m_folders.reset();
}

void TestRegisterPage::followsTheSession()
{
    Account &a = m_session->account();
    // The third argument of addOp is the debit and the fourth the credit, so these two operations
    // give 100,00 - 30,00 = 70,00. The "P" puts the first one into the "punteado" balance.
    addOp(a, QStringLiteral("01/03/2024"), QString(), QStringLiteral("100,00"), QStringLiteral("Luis"), QStringLiteral("P"));
    addOp(a, QStringLiteral("02/03/2024"), QStringLiteral("30,00"), QString(), QStringLiteral("Ana"));
    a.User.Name = QStringLiteral("García");
    QSignalSpy refilled(m_page.get(), &RegisterPage::refilled);

    // An account was read: the page fills itself.
    emit m_session->loaded();
    // The exact count matters: one load must cause one refill, not several.
    QCOMPARE(refilled.count(), 1);
    QCOMPARE(m_page->registerModel()->rowCount(), 2);
    QCOMPARE(labelText(m_page.get(), "LabelSolde"), QStringLiteral("70,00 €"));
    QCOMPARE(m_page->finalBalanceText(), QStringLiteral("70,00 €"));

    // An operation added elsewhere: the page refills and shows the one named.
    Operation *added = nullptr;
    {
        // The inner block ends the life of the AccountEdit before the checks. The page is expected
        // to have refilled by then, without a call to refreshRegister().
        AccountEdit edit = m_session->edit(RecordChange::Operations);
        added = addOp(edit.account(), QStringLiteral("03/03/2024"), QStringLiteral("5,50"), QString(), QStringLiteral("Eva"));
        // The operation named here is the one the page must make current after its refill. The new
        // debit takes the balance from 70,00 to 64,50.
        edit.select(added);
    }
    QCOMPARE(refilled.count(), 2);
    QCOMPARE(m_page->registerModel()->rowCount(), 3);
    QCOMPARE(m_page->currentOperation(), added);
    QCOMPARE(m_page->finalBalanceText(), QStringLiteral("64,50 €"));

    // The records emptied: no rows, no figures of the closed account, its own data gone.
    m_session->clear();
    // The session keeps the same Account object and empties it, so the reference taken at the
    // start still serves. The pointer to the added operation is not used after this point.
    QCOMPARE(m_page->registerModel()->rowCount(), 0);
    QVERIFY(a.Operations.isEmpty());
    QVERIFY(a.User.Name.isEmpty());
    for (const char *name : {"LabelSolde", "LabelSoldePointe", "LabelSoldeJour", "LabelSoldeValeur", "LabelFiltre"})
        QCOMPARE(labelText(m_page.get(), name), QString());
    QVERIFY(m_page->finalBalanceText().isEmpty());
    QCOMPARE(balanceGrid(m_page.get())->cell(0, 1), QString());
    // The colour goes back to that of an inactive filter, although the label has no text.
    QCOMPARE(labelColor(m_page.get(), "LabelFiltre"), QColor(Qt::black));
}

void TestRegisterPage::balanceTextsAndFilter()
{
    Account &a = m_session->account();
    addOp(a, QStringLiteral("01/03/2024"), QString(), QStringLiteral("100,00"), QStringLiteral("Luis"), QStringLiteral("P"));
    addOp(a, QStringLiteral("02/03/2024"), QStringLiteral("30,00"), QString(), QStringLiteral("Ana"));
    addOp(a, QStringLiteral("20/03/2024"), QStringLiteral("5,00"), QString(), QStringLiteral("Eva"));
    // The operations were put straight into the account, without an edit or a signal, so the page
    // has to be told to read them.
    m_page->refreshRegister(true);
    // All three operations count here: 100,00 - 30,00 - 5,00 = 65,00. The marked one alone gives
    // 100,00, and leaving out the 20 March operation gives 70,00 for the day.
    QCOMPARE(labelText(m_page.get(), "LabelSolde"), QStringLiteral("65,00 €"));
    QCOMPARE(labelText(m_page.get(), "LabelSoldePointe"), QStringLiteral("100,00 €"));
    QCOMPARE(labelText(m_page.get(), "LabelSoldeJour"), QStringLiteral("70,00 €"));
    QCOMPARE(labelText(m_page.get(), "LabelSoldeValeur"), QStringLiteral("70,00 €"));
    QCOMPARE(labelText(m_page.get(), "LabelFiltre"), QStringLiteral("Filtro desactivado"));
    QCOMPARE(labelColor(m_page.get(), "LabelFiltre"), QColor(Qt::black));
    QCOMPARE(balanceGrid(m_page.get())->cell(0, 0), QStringLiteral("Saldo punteado  100,00 €"));
    QCOMPARE(balanceGrid(m_page.get())->cell(0, 1), QStringLiteral("Saldo final  65,00 €"));

    // The page's own filter: the labels keep every operation, the panel the filtered ones.
    FilterCriteria c;
    // The lower-case text must find the payee "Ana", so the match ignores case.
    c.Payee = QStringLiteral("ana");
    m_page->registerFilter().setCriteria(c);
    m_page->refreshRegister(false);
    QCOMPARE(m_page->registerModel()->rowCount(), 1);
    QCOMPARE(labelText(m_page.get(), "LabelSolde"), QStringLiteral("65,00 €"));
    QCOMPARE(labelText(m_page.get(), "LabelFiltre"), QStringLiteral("Filtro activado"));
    QCOMPARE(labelColor(m_page.get(), "LabelFiltre"), QColor(Qt::blue));
    // Ana's operation has no mark, so the marked balance of the filtered rows is 0,00 and their
    // final balance is her debit, -30,00.
    QCOMPARE(balanceGrid(m_page.get())->cell(0, 0), QStringLiteral("Saldo punteado del filtro  0,00 €"));
    QCOMPARE(balanceGrid(m_page.get())->cell(0, 1), QStringLiteral("Saldo filtrado  -30,00 €"));

    // Another page has a filter of its own.
    AccountSession other(*m_ui);
    // The second page shares the prompts but has its own session, and the filter set on the first
    // page must not show up in it.
    RegisterPage otherPage(other);
    QVERIFY(!otherPage.registerFilter().criteria().isActive());

    // Default criteria are inactive, so setting them switches the filter off and brings back all
    // three rows.
    m_page->registerFilter().setCriteria(FilterCriteria());
    m_page->refreshRegister(false);
    QCOMPARE(m_page->registerModel()->rowCount(), 3);
    QCOMPARE(labelText(m_page.get(), "LabelFiltre"), QStringLiteral("Filtro desactivado"));
}

void TestRegisterPage::counterValueCells()
{
    Account &a = m_session->account();
    addOp(a, QStringLiteral("01/02/2024"), QStringLiteral("1000,00"), QString(), QStringLiteral("A"));
    a.User.CounterValue = true;
    a.User.CounterMultiply = 1;
    a.User.CounterRate = 166.386;
    a.User.CounterCurrency = QStringLiteral("Pta");
    m_page->refreshRegister(true);
    // The same panel is checked after every refresh below, so the page must update it in place.
    const BalanceGrid *grid = balanceGrid(m_page.get());
    QVERIFY(grid->twoRows());
    // The balance is -1000,00, and with CounterMultiply at 1 it is multiplied by the rate: -1000 x
    // 166,386 = -166.386,00.
    QCOMPARE(grid->cell(1, 1), QStringLiteral("-166.386,00 Pta"));
    m_page->selectRegisterRow(0);
    // The click is reported by hand after the row is selected. The cell then shows the operation's
    // own amount without the sign of the debit.
    m_page->registerRowClicked();
    QCOMPARE(grid->cell(1, 0), QStringLiteral("Fecha 01/02/2024 : contra valor 166.386,00 Pta"));

    // A rate of 0 shows no counter-value; without one the panel is one row high.
    a.User.CounterMultiply = 0;
    a.User.CounterRate = 0.0;
    m_page->refreshRegister(true);
    QCOMPARE(grid->cell(1, 1), QString());
    a.User.CounterValue = false;
    m_page->refreshRegister(true);
    QVERIFY(!grid->twoRows());
    QCOMPARE(grid->cell(1, 0), QString());
}

void TestRegisterPage::statementDifference()
{
    Account &a = m_session->account();
    addOp(a, QStringLiteral("01/03/2024"), QString(), QStringLiteral("80,00"), QStringLiteral("Luis"), QStringLiteral("R"));
    m_session->setStatementBalance(QStringLiteral("50,00"));
    // The spy starts after the statement balance is set, so it counts the signal of the refresh
    // alone.
    QSignalSpy difference(m_page.get(), &RegisterPage::differenceChanged);
    m_page->refreshRegister(true);
    QCOMPARE(difference.count(), 1);
    // The operation marked "R" brings 80,00 against a statement of 50,00, which leaves 30,00. The
    // walk holds the same figure as 3000 cents.
    QCOMPARE(difference.last().at(0).toString(), QStringLiteral("30,00"));
    QCOMPARE(m_page->lastWalk().all.Difference, Money::fromCents(3000));
    m_session->clear();
    // Clearing the session must send the signal again with an empty text, so a listener doesn't
    // keep the old difference.
    QCOMPARE(difference.last().at(0).toString(), QString());
}

// The current row is always the highlighted one, also when the view makes a
// row current by itself (as it does when it takes the focus after a refill).
void TestRegisterPage::currentRowIsHighlighted()
{
    Account &a = m_session->account();
    addOp(a, QStringLiteral("01/03/2024"), QString(), QStringLiteral("100,00"), QStringLiteral("Luis"));
    addOp(a, QStringLiteral("02/03/2024"), QStringLiteral("30,00"), QString(), QStringLiteral("Ana"));
    QSignalSpy shown(m_page.get(), &RegisterPage::currentRowShown);
    m_page->refreshRegister(true);
    QTableView *view = m_page->registerView();
    QCOMPARE(m_page->currentRegisterRow(), -1);
    // NoUpdate moves the current index and leaves the selection alone, so a selected row
    // afterwards is the page's own doing.
    view->selectionModel()->setCurrentIndex(m_page->registerModel()->index(0, 0), QItemSelectionModel::NoUpdate);
    QCOMPARE(m_page->currentRegisterRow(), 0);
    QVERIFY(view->selectionModel()->isRowSelected(0, QModelIndex()));
    QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(shown.last().at(0).toInt(), 0);
    // Any column will do: the whole of row 1 is highlighted and row 0 loses its highlight.
    view->selectionModel()->setCurrentIndex(m_page->registerModel()->index(1, 3), QItemSelectionModel::NoUpdate);
    QVERIFY(view->selectionModel()->isRowSelected(1, QModelIndex()));
    QVERIFY(!view->selectionModel()->isRowSelected(0, QModelIndex()));
    QCOMPARE(shown.last().at(0).toInt(), 1);
}

void TestRegisterPage::threeLineRowsShowTheNote_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<int>("rowHeight"); // 0: higher than lineHeight, as three lines of the font need

    // The expected heights follow from three lines of text: at 9 pixels they fit in 46, while at
    // 17 pixels three times the size alone is 51, and at 26 it is 78, above the 60 asked for.
    QTest::newRow("small font, default HLine kept") << 9 << 46 << 46;
    QTest::newRow("small font, highest HLine kept") << 9 << 100 << 100;
    QTest::newRow("desktop font, default HLine") << 17 << 46 << 0;
    QTest::newRow("large font, HLine 60") << 26 << 60 << 0;
}

// The note, the third line, shows whatever the register's font: the rows keep
// the "HLine" height while three lines fit in it and grow when they don't.
void TestRegisterPage::threeLineRowsShowTheNote()
{
    QFETCH(int, pixelSize);
    QFETCH(int, lineHeight);
    QFETCH(int, rowHeight);
    Account &a = m_session->account();
    Operation *op = addOp(a, QStringLiteral("01/03/2024"), QString(), QStringLiteral("100,00"), QStringLiteral("Luis"));
    op->Category = QStringLiteral("Ingresos");
    m_page->resize(1000, 500);
    m_page->show();
    // The row heights and the grabbed pictures below are taken from a window that is really on
    // screen and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    m_page->setThreeLineView(true, lineHeight);
    m_page->refreshRegister(true);
    // The font comes after the view was laid out, as a new desktop font would.
    QTableView *view = m_page->registerView();
    QFont font = view->font();
    font.setPixelSize(pixelSize);
    // No refresh follows, so the rows must adapt to the change of font itself.
    view->setFont(font);

    const int lines = QFontMetrics(font).height();
    const int height = view->rowHeight(0);
    if (rowHeight > 0)
        QCOMPARE(height, rowHeight);
    else
        QVERIFY2(height > lineHeight, qPrintable(QString::number(height)));
    QVERIFY2(height >= 3 * lines, qPrintable(QStringLiteral("%1 for lines of %2").arg(height).arg(lines)));

    // The cell's picture changes with the note: it is drawn.
    const QRect cell = view->visualRect(m_page->registerModel()->index(0, RegisterModel::ColPayee));
    // The highlight is removed before the first picture, so that the two differ by the note and
    // not by the selection.
    view->clearSelection();
    const QImage without = view->viewport()->grab(cell).toImage();
    // The note is written straight into the operation without refilling the model, so the painting
    // has to read it from there.
    op->Notes = QStringLiteral("MMMM WWWW");
    view->viewport()->update();
    const QImage with = view->viewport()->grab(cell).toImage();
    QVERIFY(without != with);

    // Back to one line: rows of the heading's height or the font's.
    m_page->setThreeLineView(false, lineHeight);
    QVERIFY(view->rowHeight(0) < height);
}

// The class is declared in a .cpp file, so its moc output has to be included at the end of that
// same file.
QTEST_MAIN(TestRegisterPage)
#include "tst_registerpage.moc"
