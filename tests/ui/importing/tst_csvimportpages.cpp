// The delimited-text wizard's comparison and final pages driven as a user
// would, from the main window: the marks corrected, the final list, the
// choice of rows and of the mark, the messages that stop the wizard; the
// criteria shared with the QIF and OFX wizard; another file clearing the
// mapping; an AEB 43 file chosen in the bank web import.

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "session/AccountSession.h"
#include "ui/importing/Aeb43ImportDialog.h"
#include "storage/AtomicFile.h"
#include "ui/importing/BankWebImportDialog.h"
#include "ui/importing/CsvImportWizard.h"
#include "model/Dates.h"
#include "ui/importing/ImportLists.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/importing/StatementComparisonPage.h"
#include "ui/importing/StatementFinalPage.h"
#include "ui/importing/StatementImportWizard.h"
#include "TestSupport.h"
#include "model/Utils.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// Plays a user's way through the import wizards, clicking real buttons and rows, and compares the
// marks, lists, messages and resulting operations. init() fixes today's date, writes an account
// with two March operations and a four-line statement, and opens the window; cleanup() undoes this
// in reverse. run() triggers a command and plays a test's steps on the dialog, while the small
// helpers click widgets and turn marks and menu items into short strings that are easy to compare.
// The web import test installs a runner of its own, because two dialogs follow one another there.
// data() gives the path of a sample file.
QString data(const char *name) { return QStringLiteral(TALVERA_TEST_DATA "/") + QLatin1String(name); }

// March holds the account's two operations; the rest of the statement is April.
const char *kStatement = "Fecha;Valor;Concepto;Subcat;Importe\r\n"
                         "15/03/2005;16/03/2005;Luz;;-30,00\r\n"
                         "20/04/2005;;Agua;;-12,50\r\n"
                         "22/04/2005;23/04/2005;N\xc3\xb3mina;;1.500,00\r\n"
                         "25/04/2005;;Gas & Co;;-40,00\r\n";

CsvImportParameters statementParameters()
{
    CsvImportParameters p;
    p.firstLine = 2;
    p.columns[CsvDate] = 0;
    p.columns[CsvDateValue] = 1;
    p.columns[CsvPayee] = 2;
    p.columns[CsvSubcategory] = 3;
    p.columns[CsvDebit] = 4;
    p.columns[CsvCredit] = 4;
    return p;
}

// Writes the marks as one character a row, in file order: "0" for present, "1" for any other
// state. "0111" means that only the first row is present.
QString states(const StatementImport &imp)
{
    QString s;
    for (const ImportRow &r : imp.Rows)
        s.append(r.State == RowState::Present ? QLatin1Char('0') : QLatin1Char('1'));
    return s;
}

// Finds a button by its object name and clicks it as a user would. A failed check returns from
// this helper only: the test is marked as failed, but the caller's next line still runs.
void click(QWidget *w, const char *name)
{
    auto *b = w->findChild<QAbstractButton *>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    // A button on a page that is not showing is not visible, so this also checks that the wizard
    // is on the expected page.
    QVERIFY2(b->isEnabled() && b->isVisible(), name);
    // mouseClick() aims at the centre by default, which in a wide check box or radio button can
    // lie beyond its text, where a click does nothing. Eight pixels from the left, at half the
    // height, falls on the indicator.
    if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b))
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(8, b->height() / 2));
    else
        QTest::mouseClick(b, Qt::LeftButton);
}

// visualRect() is given in the coordinates of the viewport, so the click must go to the viewport
// and not to the view itself.
void clickRow(QTableView *list, int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const QRect r = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, r.center());
}

// "visible enabled" of a popup item, "--" when the menu has no such item.
QString itemState(QMenu *menu, const QString &text)
{
    // "10" thus stands for an item that is shown but greyed, "00" for one that is hidden and
    // disabled.
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return QString::number(a->isVisible()) + QString::number(a->isEnabled());
    return QStringLiteral("--");
}

} // namespace

class TestCsvImportPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void choosesRowsOnTheFinalPage();
    void stopsWhenNothingIsNew();
    void sharedPagesAndCriteria();
    void anotherFileClearsTheMapping();
    void webImportOpensAeb43Dialog();

private:
    std::unique_ptr<IsolatedFolders> m_folders;
    std::unique_ptr<ScriptedUi> m_ui;   // the window's prompts: made before it, gone after it
    std::unique_ptr<MainWindow> m_main;
    // Path of the statement file that init() writes into the temporary folder.
    QString m_statement;
    int run(const char *action, const std::function<void(QDialog &)> &steps);
};

void TestCsvImportPages::init()
{
    m_folders = std::make_unique<IsolatedFolders>();
    // The date put on a mark is today's, so a fixed day makes the expected "10/05/2024" hold
    // whenever the test runs.
    Dates::setTodayForTesting(QDate(2024, 5, 10));
    const QString path = m_folders->dataFolder() + QStringLiteral("/Casa.qzf");
    Account d;
    d.User.Crypt = false;
    // Neither operation has the date of a statement row: "Luz" is on the 3rd here and on the 15th
    // in the statement. What makes that row present is therefore not an equal day.
    const struct { const char *date; const char *payee; const char *debit; } ops[] = {
        {"03/03/2005", "Luz", "30,00"}, {"10/03/2005", "Agua", "12,5"}};
    for (const auto &o : ops) {
        auto op = std::make_unique<Operation>();
        op->Date = QString::fromLatin1(o.date);
        op->DateValue = QString::fromLatin1(o.date);
        op->Payee = QString::fromLatin1(o.payee);
        op->Debit = QString::fromLatin1(o.debit);
        d.appendOperation(std::move(op));
    }
    QVERIFY(writeFileAtomically(path, buildAccountDocument(d)));
    m_statement = m_folders->root() + QStringLiteral("/extracto.csv");
    // Written afresh for each test, with the line ends and UTF-8 bytes of kStatement as they
    // stand.
    writeAll(m_statement, QByteArray(kStatement));
    m_ui = std::make_unique<ScriptedUi>();
    m_main = std::make_unique<MainWindow>(*m_ui);
    m_main->workspace().options.ConfirmExit = false;
    QVERIFY(m_main->formShow(path));
    m_main->show();
    m_main->session().markUnchanged();
}

void TestCsvImportPages::cleanup()
{
    if (m_main)
        m_main->session().markUnchanged();
    m_main.reset();
    m_ui.reset();
    m_folders.reset();
    // Takes the fixed day away again, so that it does not outlast the test.
    Dates::setTodayForTesting(QDate());
}

// Returns the number of dialogs the command opened, or -1 if it could not be chosen. The steps run
// inside trigger(), so the count is complete when that returns.
int TestCsvImportPages::run(const char *action, const std::function<void(QDialog &)> &steps)
{
    int runs = 0;
    m_main->setImportDialogRunner([&](QDialog &d) {
        ++runs;
        // The steps click at positions inside lists and buttons, so the dialog is shown and given
        // time to appear before they start.
        d.show();
        (void)QTest::qWaitForWindowExposed(&d);
        steps(d);
        // Closes a dialog that the steps left open, so the window receives a rejected result and
        // imports nothing.
        if (d.isVisible())
            d.reject();
        return d.result();
    });
    QAction *a = m_main->Action(QString::fromLatin1(action));
    m_main->updateActions();
    if (!a->isVisible() || !a->isEnabled())
        return -1;
    a->trigger();
    return runs;
}

// Two imports of one statement. The first takes a single chosen row; the second narrows the
// comparison by payee and takes the rest, so the account grows from two operations to three and
// then to five.
void TestCsvImportPages::choosesRowsOnTheFinalPage()
{
    ScriptedUi &ui = *m_ui;
    ui.answers = {mrNo};   // no backup copy
    QCOMPARE(run("ImportCSV", [&](QDialog &d) {
                 auto *w = qobject_cast<CsvImportWizard *>(&d);
                 QVERIFY(w);
                 // The first format offered is day first, the one the statement's dates are
                 // written in, so the test need not choose one.
                 QCOMPARE(w->findChild<QComboBox *>(QStringLiteral("ComboFormatDateCSV"))->itemText(0),
                          QStringLiteral("dd/mm/aaaa"));
                 w->loadCSVFile(m_statement);
                 w->setParameters(statementParameters());
                 QVERIFY(!w->previousButton()->isEnabled());
                 QVERIFY(!w->importButton()->isVisible());
                 click(w, "ButtonNext");

                 // The comparison page: April is new, March present.
                 QCOMPARE(w->currentPage(), WizardPage::Compare);
                 // The label depends on the way in: "4 registro(s)" on arriving with Next, "4
                 // registros" on coming back from the final page.
                 QCOMPARE(w->recordLabelText(), QStringLiteral("4 registro(s)"));
                 QCOMPARE(states(w->import()), QStringLiteral("0111"));
                 ImportListView *list = w->comparisonList();
                 QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Fecha valor"));
                 QCOMPARE(list->model()->index(2, 1).data().toString(), QStringLiteral("23/04/2005"));
                 // New rows are drawn in blue. A present row gives no colour of its own, so the
                 // view uses its default.
                 QCOMPARE(list->model()->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
                 QVERIFY(!list->model()->index(0, 0).data(Qt::ForegroundRole).isValid());
                 QVERIFY(!w->importButton()->isVisible());

                 // The marks the user corrects.
                 clickRow(list, 0);
                 click(w, "btnMarkNouvelle");
                 QCOMPARE(states(w->import()), QStringLiteral("1111"));
                 click(w, "btnMarkPresente");
                 QCOMPARE(states(w->import()), QStringLiteral("0111"));
                 click(w, "SelectAllGrid");
                 QCOMPARE(list->selectedCount(), 4);
                 click(w, "InvertSelectGrid");
                 QCOMPARE(list->selectedCount(), 0);
                 // Inverting is tried from a partial selection too: with row 3 chosen out of four,
                 // rows 0, 1 and 2 remain.
                 clickRow(list, 3);
                 click(w, "InvertSelectGrid");
                 QCOMPARE(list->selectedPositions(), (QList<int>{0, 1, 2}));
                 click(w, "SelectNoneGrid");
                 QCOMPARE(list->selectedCount(), 0);
                 // The popup menu: marks and "Comparar" here, selection by the list's state.
                 QMenu *popup = w->preparedPopup();
                 QCOMPARE(popup->objectName(), QStringLiteral("PopupSelect"));
                 QCOMPARE(itemState(popup, QStringLiteral("Marcar como presente")), QStringLiteral("11"));
                 QCOMPARE(itemState(popup, QStringLiteral("Comparar")), QStringLiteral("11"));
                 // Nothing is selected at this point, so there is nothing to deselect and the item
                 // is greyed.
                 QCOMPARE(itemState(popup, QStringLiteral("Deseleccionar todo")), QStringLiteral("10"));
                 clickRow(list, 3);   // "Gas & Co" is already known to the user
                 // The menu is asked for again after the click, because its items are set up for
                 // the selection of that moment.
                 popup = w->preparedPopup();
                 QCOMPARE(itemState(popup, QStringLiteral("Invertir la selección")), QStringLiteral("11"));
                 for (QAction *a : popup->actions())
                     if (a->text() == QStringLiteral("Marcar como presente"))
                         a->trigger();
                 // Only row 3 changes, from "0111" to "0110"; rows 1 and 2 are left for the final
                 // page.
                 QCOMPARE(states(w->import()), QStringLiteral("0110"));

                 // The final page: the new rows only.
                 click(w, "ButtonNext");
                 QCOMPARE(w->currentPage(), WizardPage::Final);
                 QCOMPARE(w->recordLabelText(), QStringLiteral("2 registros"));
                 // This pointer is used again after going back and on, so the view must stay the
                 // same object while its rows are rebuilt.
                 ImportListView *finalList = w->finalList();
                 QCOMPARE(finalList->model()->rowCount(), 2);
                 // Row 1 of the final list is row 2 of the statement: positions are counted anew
                 // among the new rows.
                 QCOMPARE(finalList->model()->index(1, 3).data().toString(), QString::fromUtf8("Nómina"));
                 QVERIFY(!w->nextButton()->isEnabled());
                 QVERIFY(w->importButton()->isVisible());
                 QCOMPARE(w->importButton()->text(), QStringLiteral("&Importar a la cuenta"));
                 popup = w->preparedPopup();
                 // Marking and comparing belong to the comparison page, so the same menu hides
                 // them here; selecting stays.
                 QCOMPARE(itemState(popup, QStringLiteral("Marcar como nueva")), QStringLiteral("00"));
                 QCOMPARE(itemState(popup, QStringLiteral("Comparar")), QStringLiteral("00"));
                 QCOMPARE(itemState(popup, QStringLiteral("Seleccionar todo")), QStringLiteral("11"));

                 // Back shows every row's count; on again rebuilds the final list.
                 click(w, "ButtonPrevious");
                 QCOMPARE(w->currentPage(), WizardPage::Compare);
                 QCOMPARE(w->recordLabelText(), QStringLiteral("4 registros"));
                 click(w, "ButtonNext");
                 QCOMPARE(w->finalList()->model()->rowCount(), 2);

                 // Only the selected rows, none selected: the message, and the wizard stays.
                 click(w, "RadioImport1");
                 click(w, "ButtonImport");
                 QVERIFY(w->isVisible());
                 QCOMPARE(ui.lastText(), QStringLiteral("El archivo no puede importarse:\n\n"
                                                        "- No ha seleccionado ningún registro para importar"));
                 clickRow(finalList, 1);
                 click(w, "RadioOptions1");   // "P"
                 click(w, "ButtonImport");
                 // A successful import closes the wizard by itself, so run() does not reject it.
                 QVERIFY(!w->isVisible());
             }),
             1);
    const Account &account = m_main->session().account();
    QCOMPARE(account.Operations.count(), 3);
    // The new operation is of April and the two others of March, so it comes last even with the
    // register sorted by date.
    const Operation *op = account.Operations.at(2);
    QCOMPARE(op->Payee, QString::fromUtf8("Nómina"));
    QCOMPARE(op->Credit.text(), QStringLiteral("1500,00"));
    QCOMPARE(op->DateValue.text(), QStringLiteral("23/04/2005"));
    QCOMPARE(op->Mark, QStringLiteral("P"));
    QCOMPARE(op->MarkDate, QStringLiteral("10/05/2024"));
    QVERIFY(m_main->session().isModified());

    // Every final row, marked "A" (stored as "R").
    ui.answers = {mrNo};
    QCOMPARE(run("ImportCSV", [&](QDialog &d) {
                 auto *w = qobject_cast<CsvImportWizard *>(&d);
                 w->loadCSVFile(m_statement);
                 w->setParameters(statementParameters());
                 click(w, "ButtonNext");
                 // The import of 22/04 is enough to make the rows of 20/04 and 25/04 present as
                 // well: comparing by date alone does not look for the same day.
                 QCOMPARE(states(w->import()), QStringLiteral("0000"));   // April is in the account now
                 // With the payee compared too, "Luz" in March and "Nómina" in April are found,
                 // while "Agua" is in the account only in March and "Gas & Co" not at all; hence
                 // "0101". The marks change when "Comparar" is pressed.
                 click(w, "CB_Tiers");
                 click(w, "ButtonComparer");
                 QCOMPARE(states(w->import()), QStringLiteral("0101"));
                 click(w, "ButtonNext");
                 // The former wizard ended with the selected rows only; a new one starts with the
                 // whole final list again.
                 QVERIFY(w->findChild<QRadioButton *>(QStringLiteral("RadioImport0"))->isChecked());
                 click(w, "RadioOptions2");
                 click(w, "ButtonImport");
             }),
             1);
    QCOMPARE(account.Operations.count(), 5);
    // The register is sorted by date again after an import: look the rows up.
    const auto find = [&account](const char *date, const char *payee) -> const Operation * {
        // The date is needed beside the payee because "Agua" is there twice, in March and in
        // April. The result is null when nothing matches, so callers check it before use.
        for (const Operation *o : account.Operations)
            if (o->Date.text() == QLatin1String(date) && o->Payee == QLatin1String(payee))
                return o;
        return nullptr;
    };
    const Operation *water = find("20/04/2005", "Agua");
    QVERIFY(water);
    // The value date cell of this row is empty, and the operation's own date takes its place.
    QCOMPARE(water->DateValue.text(), QStringLiteral("20/04/2005"));
    QCOMPARE(water->Debit.text(), QStringLiteral("12,50"));
    QCOMPARE(water->Mark, QStringLiteral("R"));
    // The "&" is stored as a space, which with the spaces on either side of it makes three.
    const Operation *gas = find("25/04/2005", "Gas   Co");
    QVERIFY(gas);
    QCOMPARE(gas->Mark, QStringLiteral("R"));
    QCOMPARE(gas->MarkDate, QStringLiteral("10/05/2024"));
    QVERIFY(find("03/03/2005", "Luz") && find("10/03/2005", "Agua"));
}

// Marks all four rows as present by hand, so that Next has nothing to carry over to the final
// page. The account must stay as it was, and unmodified.
void TestCsvImportPages::stopsWhenNothingIsNew()
{
    ScriptedUi &ui = *m_ui;
    QCOMPARE(run("ImportCSV", [&](QDialog &d) {
                 auto *w = qobject_cast<CsvImportWizard *>(&d);
                 w->loadCSVFile(m_statement);
                 w->setParameters(statementParameters());
                 click(w, "ButtonNext");
                 click(w, "SelectAllGrid");
                 click(w, "btnMarkPresente");
                 click(w, "ButtonNext");
                 // Next was clicked, but the wizard is still on the comparison page and gives its
                 // reason in a message.
                 QCOMPARE(w->currentPage(), WizardPage::Compare);
                 QCOMPARE(ui.lastText(), QStringLiteral("Todas las operaciones marcadas ya están incluidas, "
                                                        "no puede seguir la importación"));
                 // No criterion: "Comparar" is greyed and the marks stay as the user left them.
                 click(w, "CB_Date");
                 QVERIFY(!w->findChild<QPushButton *>(QStringLiteral("ButtonComparer"))->isEnabled());
                 QCOMPARE(itemState(w->preparedPopup(), QStringLiteral("Comparar")), QStringLiteral("10"));
             }),
             1);
    QCOMPARE(m_main->session().account().Operations.count(), 2);
    QVERIFY(!m_main->session().isModified());
}

// Follows two criteria through three dialogs. The first wizard switches payee and subcategory on,
// the QIF one finds both on and switches payee off, and the third finds payee off and subcategory
// still on.
void TestCsvImportPages::sharedPagesAndCriteria()
{
    // Cancelling keeps the criteria, for both wizards.
    QCOMPARE(run("ImportCSV", [&](QDialog &d) {
                 auto *w = qobject_cast<CsvImportWizard *>(&d);
                 QVERIFY(qobject_cast<StatementComparisonPage *>(w->findChild<QWidget *>(QStringLiteral("Tab2"))));
                 QVERIFY(qobject_cast<StatementFinalPage *>(w->findChild<QWidget *>(QStringLiteral("TabFinal"))));
                 auto *payee = w->findChild<QCheckBox *>(QStringLiteral("CB_Tiers"));
                 QCOMPARE(payee->text(), QStringLiteral("Terceros"));
                 QVERIFY(!payee->isChecked());
                 // Set in code and not clicked: the boxes are on the comparison page, which is not
                 // showing, and click() would refuse them.
                 payee->setChecked(true);
                 w->findChild<QCheckBox *>(QStringLiteral("CB_SCat"))->setChecked(true);
                 click(w, "ButtonCancel");
             }),
             1);
    QCOMPARE(run("ImportQIF", [&](QDialog &d) {
                 auto *w = qobject_cast<StatementImportWizard *>(&d);
                 QVERIFY(w);
                 QVERIFY(qobject_cast<StatementComparisonPage *>(w->findChild<QWidget *>(QStringLiteral("TabGrid"))));
                 QVERIFY(qobject_cast<StatementFinalPage *>(w->findChild<QWidget *>(QStringLiteral("TabFinal"))));
                 auto *payee = w->findChild<QCheckBox *>(QStringLiteral("CB_Tiers"));
                 QCOMPARE(payee->text(), QStringLiteral("Tercero"));
                 QVERIFY(payee->isChecked());
                 // Kept, but not shown nor compared in QIF mode.
                 QVERIFY(w->findChild<QCheckBox *>(QStringLiteral("CB_SCat"))->isChecked());
                 // isHidden() tells whether the box itself was hidden. isVisible() would be false
                 // here in any case, since its page is not the current one.
                 QVERIFY(w->findChild<QCheckBox *>(QStringLiteral("CB_SCat"))->isHidden());
                 // The two wizards share the page but not its columns: the second one is "Tipo"
                 // here and "Fecha valor" for delimited text.
                 QCOMPARE(w->comparisonList()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Tipo"));
                 w->findChild<QCheckBox *>(QStringLiteral("CB_Tiers"))->setChecked(false);
                 // This dialog is not cancelled by a button but rejected by run(), and the
                 // criterion changed above must be kept all the same.
                 QCOMPARE(w->preparedPopup()->objectName(), QStringLiteral("PopupList"));
             }),
             1);
    QCOMPARE(run("ImportCSV", [&](QDialog &d) {
                 auto *w = qobject_cast<CsvImportWizard *>(&d);
                 QVERIFY(!w->findChild<QCheckBox *>(QStringLiteral("CB_Tiers"))->isChecked());
                 QVERIFY(w->findChild<QCheckBox *>(QStringLiteral("CB_SCat"))->isChecked());
                 QVERIFY(!w->findChild<QCheckBox *>(QStringLiteral("CB_SCat"))->isHidden());
             }),
             1);
}

void TestCsvImportPages::anotherFileClearsTheMapping()
{
    QCOMPARE(run("ImportCSV", [&](QDialog &d) {
                 auto *w = qobject_cast<CsvImportWizard *>(&d);
                 w->loadCSVFile(m_statement);
                 w->setParameters(statementParameters());
                 click(w, "ButtonNext");
                 QCOMPARE(w->import().Rows.size(), 4);
                 click(w, "ButtonPrevious");
                 QCOMPARE(w->currentPage(), WizardPage::First);
                 // Compares the whole set of parameters, so a single column lost on the way back
                 // would show.
                 QCOMPARE(w->parameters(), statementParameters());   // back keeps everything

                 // Another delimiter keeps the mapping and the first line.
                 auto *delimiter = w->findChild<QComboBox *>(QStringLiteral("ComboDelimiteur"));
                 // Setting the index in code does not emit activated(), so it is sent by hand. In
                 // between, the statement is cut with the wrong delimiter, and the mapping must
                 // come through that.
                 delimiter->setCurrentIndex(0);
                 emit delimiter->activated(0);
                 delimiter->setCurrentIndex(1);
                 emit delimiter->activated(1);
                 QCOMPARE(w->parameters(), statementParameters());

                 // Another file: no mapping, the first line 1, the lists emptied.
                 w->loadCSVFile(data("csv_bom_utf8.csv"));
                 // Columns chosen for one file mean nothing in another, so the parameters must
                 // equal freshly made ones.
                 QCOMPARE(w->parameters(), CsvImportParameters());
                 QCOMPARE(w->findChild<QSpinBox *>(QStringLiteral("SpinLine"))->value(), 1);
                 // The rows built from the first file must go as well, both from the import and
                 // from the list that shows them, or they could still be imported.
                 QVERIFY(w->import().Rows.isEmpty());
                 QCOMPARE(w->comparisonList()->model()->rowCount(), 0);
                 // Four columns, where the statement had five: the grid really is the new file's.
                 QCOMPARE(w->grid().columns, 4);
             }),
             1);
}

// Installs its own runner instead of using run(): one command opens two dialogs here, and the
// order in which they come is what the test checks.
void TestCsvImportPages::webImportOpensAeb43Dialog()
{
    const QString n43 = data("n43_one_account_1252.n43");
    QStringList shown;
    m_main->setImportDialogRunner([&](QDialog &d) {
        if (auto *web = qobject_cast<BankWebImportDialog *>(&d)) {
            shown << QStringLiteral("web");
            web->show();
            web->SelectFile(n43);
            // The dialog must recognise the format from the file itself. Any other index ends it
            // as rejected, and the list below then lacks its second entry.
            if (web->FormatIndex() != 1)
                return int(QDialog::Rejected);
            QTest::mouseClick(web->buttonOK(), Qt::LeftButton);
            return web->result();
        }
        if (auto *aeb = qobject_cast<Aeb43ImportDialog *>(&d)) {
            // The rows are counted before this runner loads anything, so the window must have
            // passed the chosen file to the dialog already.
            shown << QStringLiteral("aeb43:") + QString::number(aeb->statement().rows.size());
            return int(QDialog::Rejected);
        }
        // An unexpected dialog is noted by its class name, which the failing comparison will then
        // print.
        shown << QString::fromLatin1(d.metaObject()->className());
        return int(QDialog::Rejected);
    });
    m_main->updateActions();
    QAction *command = m_main->Action(QStringLiteral("ToolImportStatement"));
    QVERIFY(command->isVisible() && command->isEnabled());
    command->trigger();
    QCOMPARE(shown, (QStringList{QStringLiteral("web"), QStringLiteral("aeb43:2")}));
    // The second dialog was rejected, so the account keeps its own two operations; with the
    // statement's two movements added there would be four.
    QCOMPARE(m_main->session().account().Operations.count(), 2);
}

// Defines a main() of its own, so this test is built as a separate program.
QTEST_MAIN(TestCsvImportPages)
#include "tst_csvimportpages.moc"
