// The search, replace and filter windows driven in the main window: the
// singletons and their flags, the register filtered and its label, search
// from match to match, replace in one or all operations, and the closing of
// the tool windows.

#include "AtomicFile.h"
#include "CategoryTree.h"
#include "Settings.h"
#include "FilterCriteria.h"
#include "Account.h"
#include "FilterWindow.h"
#include "RegisterModel.h"
#include "DateEdit.h"
#include "RegisterPage.h"
#include "MainWindow.h"
#include "LinkLabel.h"
#include "SearchWindow.h"
#include "AccountBuilder.h"
#include "TestSupport.h"
#include "ToolWindows.h"
#include "Utils.h"
#include "AccountFile.h"
#include "ReplaceWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

struct Op
{
    QString date, type, payeeName, cat, scat, debit, credit, p;
    QStringList lines; // "Cat/SCat/amount"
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
    const QList<Op> ops = {
        {"01/04/2024", "Tarjeta", "Energía Sol", "Transporte", "", "20,00", "", "P", {}, {}},
        {"05/04/2024", "Domiciliación", "ENEL", "Casa", "Luz", "50,00", "", "", {}, {}},
        {"10/05/2024", "CHQ 0001234", "Ene", kSplitCategory, "", "30,00", "", "", {"Ocio/Cine/10,00", "Casa/Luz/20,00"}, {}},
        {"20/06/2024", "Tarjeta", "Gas", "", "", "", "100,00", "R", {}, "20/06/2024"},
        {"15/07/2024", "Transferencia", "Empresa", "Salario", "", "", "1000,00", "", {}, {}},
    };
    AccountBuilder b;
    for (const Op &o : ops) {
        TestOperation op = b.operation(o.date).type(o.type).payee(o.payeeName).category(o.cat, o.scat);
        op.debit(o.debit).credit(o.credit).mark(o.p, o.dateP);
        for (const QString &l : o.lines)
            op.split(l.section(QLatin1Char('/'), 0, 0), l.section(QLatin1Char('/'), 1, 1), l.section(QLatin1Char('/'), 2, 2));
    }
    QVERIFY(b.write(path));
}

QString labelText(QWidget *w, const char *name)
{
    auto *l = w->findChild<QLabel *>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<missing>");
}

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
    std::unique_ptr<IsolatedFolders> m_folders;
    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<MainWindow> m_w;

    QString payeeOfCurrentRow() const
    {
        const Operation *op = m_w->currentOperation();
        return op ? op->Payee : QString();
    }

private Q_SLOTS:
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        Dates::setTodayForTesting(QDate(2024, 6, 15));
        m_ui = std::make_unique<ScriptedUi>();
        const QString file = m_folders->dataFolder() + "/Casa.qzf";
        writeAccount(file);
        m_w = std::make_unique<MainWindow>(*m_ui);
        m_w->workspace().options.ConfirmExit = false;
        QVERIFY(m_w->formShow(file));
        QCOMPARE(m_w->registerModel()->rowCount(), 5);
        m_w->session().markUnchanged();
    }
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

void TestToolWindows::singletonsAndFlags()
{
    FilterWindow *f = m_w->filterWindow();
    QCOMPARE(m_w->filterWindow(), f);
    QCOMPARE(m_w->searchWindow(), m_w->searchWindow());
    QCOMPARE(m_w->replaceWindow(), m_w->replaceWindow());
    QCOMPARE(f->windowTitle(), QStringLiteral("Filtrar los registros"));
    QCOMPARE(m_w->searchWindow()->windowTitle(), QStringLiteral("Buscar un registro"));
    QCOMPARE(m_w->replaceWindow()->windowTitle(), QStringLiteral("Reemplazar"));
    QVERIFY(!f->isModal());
    QVERIFY(!m_w->FormFilterShown);

    f->show();
    QVERIFY(m_w->FormFilterShown);
    // "Filtrar la cuenta" is off while the window is shown.
    QVERIFY(!m_w->Action("Filter1")->isEnabled());
    f->ComboTier->setEditText(QStringLiteral("Ene"));
    f->ButtonClose->click();
    QVERIFY(!f->isVisible());
    QVERIFY(!m_w->FormFilterShown);
    QVERIFY(m_w->Action("Filter1")->isEnabled());
    // Shown again, it is the same window with its fields.
    m_w->Action("Filter1")->trigger();
    QVERIFY(f->isVisible());
    QCOMPARE(m_w->filterWindow(), f);
    QCOMPARE(f->ComboTier->currentText(), QStringLiteral("Ene"));

    SearchWindow *s = m_w->searchWindow();
    m_w->Action("EditSearch")->trigger();
    QVERIFY(s->isVisible());
    QVERIFY(m_w->FormSearchShown);
    QTest::keyClick(s, Qt::Key_Escape);
    QVERIFY(!s->isVisible());
    QVERIFY(!m_w->FormSearchShown);

    ReplaceWindow *r = m_w->replaceWindow();
    QVERIFY(m_w->Action("EditReplace")->isEnabled());
    m_w->Action("EditReplace")->trigger();
    QVERIFY(r->isVisible());
    QVERIFY(m_w->FormReplaceShown);
    QVERIFY(!m_w->Action("EditReplace")->isEnabled());
    r->close();
    QVERIFY(!m_w->FormReplaceShown);
}

void TestToolWindows::closingToolWindows()
{
    QCOMPARE(m_w->toolWindowNames(), QStringList{});
    m_w->filterWindow()->show();
    m_w->replaceWindow()->show();
    m_w->searchWindow()->show();
    QCOMPARE(m_w->toolWindowNames(),
             (QStringList{QStringLiteral("Form_Search"), QStringLiteral("FormReplace"), QStringLiteral("FormFilter")}));
    // The copy command closes all but the filter.
    m_w->CloseToolWindows(false);
    QVERIFY(!m_w->searchWindow()->isVisible());
    QVERIFY(!m_w->replaceWindow()->isVisible());
    QVERIFY(m_w->filterWindow()->isVisible());
    QVERIFY(!m_w->FormSearchShown && !m_w->FormReplaceShown && m_w->FormFilterShown);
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

void TestToolWindows::filterWindowFiltersTheRegister()
{
    FilterWindow *f = m_w->filterWindow();
    f->show();
    QCOMPARE(f->ComboMonth->count(), 19);
    QCOMPARE(f->ComboYear->count(), 62);
    QCOMPARE(f->ComboYear->currentText(), QStringLiteral("-Todos-"));
    QCOMPARE(f->ComboPointage->currentText(), QStringLiteral("Todos"));
    // A month while the year is "-Todos-" takes this year.
    f->ComboMonth->setCurrentIndex(14);
    QCOMPARE(f->ComboMonth->currentText(), QStringLiteral("2º Trimestre"));
    QCOMPARE(f->ComboYear->currentText(), QStringLiteral("2024"));
    QTest::mouseClick(f->ButtonFilter, Qt::LeftButton);
    QCOMPARE(registerPayees(m_w.get()), (QStringList{"Energía Sol", "ENEL", "Ene", "Gas"}));
    QCOMPARE(labelText(m_w.get(), "LabelFiltre"), QStringLiteral("Filtro activado"));
    QCOMPARE(labelText(m_w.get(), "LabelSolde"), QStringLiteral("1.000,00 €"));
    QCOMPARE(labelText(m_w.get(), "StatusPanel0"), QStringLiteral("Reg : 4"));
    QCOMPARE(m_w->registerPage()->lastWalk().filtered.Final.toFixed(), QStringLiteral("0,00"));

    // Pointing and exactness work with the period.
    f->ComboPointage->setCurrentIndex(4);
    f->ButtonFilter->click();
    QCOMPARE(registerPayees(m_w.get()), (QStringList{"Energía Sol", "Gas"}));
    f->ComboPointage->setCurrentIndex(0);
    f->ComboTier->setEditText(QStringLiteral("ene"));
    f->ButtonFilter->click();
    QCOMPARE(registerPayees(m_w.get()), (QStringList{"Energía Sol", "ENEL", "Ene"}));
    f->CheckOcc->setChecked(true);
    f->ButtonFilter->click();
    QCOMPARE(registerPayees(m_w.get()), (QStringList{"Ene"}));

    // A category reaches split operations through their lines.
    f->buttonNoFilterClick();
    f->ComboCat->setEditText(QStringLiteral("ocio"));
    f->ButtonFilter->click();
    QCOMPARE(registerPayees(m_w.get()), (QStringList{"Ene"}));
}

void TestToolWindows::filterStaysAfterClosingAndCancelClearsIt()
{
    FilterWindow *f = m_w->filterWindow();
    f->show();
    f->ComboTier->setEditText(QStringLiteral("ene"));
    f->ButtonFilter->click();
    QCOMPARE(m_w->registerModel()->rowCount(), 3);
    f->ButtonClose->click();
    // Closed, the criteria stay in force for every refill.
    m_w->registerPage()->refreshRegister(true);
    QCOMPARE(m_w->registerModel()->rowCount(), 3);
    QCOMPARE(labelText(m_w.get(), "LabelFiltre"), QStringLiteral("Filtro activado"));
    QCOMPARE(m_w->registerPage()->registerFilter().criteria().Payee, QStringLiteral("ene"));

    // "Desactivar el filtro" runs the window's "Cancelar el filtro".
    f->CheckReconciliationDate->setChecked(true);
    f->EditDate_R->setText(QStringLiteral("20/06/2024"));
    f->CheckType->setChecked(true);
    f->ComboMonth->setCurrentIndex(3);
    m_w->Action("NoFilter1")->trigger();
    QCOMPARE(m_w->registerModel()->rowCount(), 5);
    QCOMPARE(labelText(m_w.get(), "LabelFiltre"), QStringLiteral("Filtro desactivado"));
    QCOMPARE(f->ComboTier->currentText(), QString());
    QCOMPARE(f->ComboMonth->currentIndex(), 0);
    QCOMPARE(f->ComboYear->currentIndex(), 0);
    QVERIFY(!f->CheckType->isChecked());
    QVERIFY(!f->CheckReconciliationDate->isChecked());
    QVERIFY(!f->EditDate_R->isEnabled());
    QCOMPARE(f->EditDate_R->text(), QStringLiteral("20/06/2024")); // kept
    QVERIFY(!m_w->registerPage()->registerFilter().criteria().isActive());
}

void TestToolWindows::emptyFieldBoxKeepsFieldEmpty()
{
    FilterWindow *f = m_w->filterWindow();
    f->show();
    f->ComboTier->setEditText(QStringLiteral("Gas"));
    f->CheckPayee->setChecked(true);
    QCOMPARE(f->ComboTier->currentText(), QString());
    QVERIFY(!f->ComboTier->isEnabled());
    f->ComboTier->setEditText(QStringLiteral("Energía Sol"));
    QCOMPARE(f->ComboTier->currentText(), QString());
    f->ButtonFilter->click();
    QCOMPARE(m_w->registerModel()->rowCount(), 0);
    QCOMPARE(labelText(m_w.get(), "LabelFiltre"), QStringLiteral("Filtro activado"));
    QCOMPARE(labelText(m_w.get(), "StatusPanel0"), QStringLiteral("Reg : 0"));

    f->CheckPayee->setChecked(false);
    QVERIFY(f->ComboTier->isEnabled());
    f->CheckCat->setChecked(true);
    f->ButtonFilter->click();
    QCOMPARE(registerPayees(m_w.get()), (QStringList{"Gas"}));
}

void TestToolWindows::periodLinksAndBadPeriod()
{
    FilterWindow *f = m_w->filterWindow();
    f->show();
    f->CheckDate_Filter->setChecked(true);
    QVERIFY(f->EditDate_D->isEnabled() && f->EditDate_F->isEnabled() && f->SpeedB_D->isEnabled());
    QTest::mouseClick(f->SC_LabelMonth, Qt::LeftButton);
    QCOMPARE(f->ComboMonth->currentText(), QStringLiteral("Junio"));
    QCOMPARE(f->ComboYear->currentText(), QStringLiteral("2024"));
    QVERIFY(!f->CheckDate_Filter->isChecked());
    QVERIFY(!f->EditDate_D->isEnabled());
    // The links do not apply the filter by themselves.
    QCOMPARE(m_w->registerModel()->rowCount(), 5);
    f->ButtonFilter->click();
    QCOMPARE(registerPayees(m_w.get()), (QStringList{"Gas"}));
    QTest::mouseClick(f->SC_LabelYear, Qt::LeftButton);
    QCOMPARE(f->ComboMonth->currentIndex(), 0);
    QCOMPARE(f->ComboYear->currentText(), QStringLiteral("2024"));
    QTest::mouseClick(f->SC_LabelTous, Qt::LeftButton);
    QCOMPARE(f->ComboMonth->currentIndex(), 0);
    QCOMPARE(f->ComboYear->currentIndex(), 0);

    // "Otro periodo" with a missing end: the period check speaks, nothing is refilled.
    f->ButtonFilter->click();
    QCOMPARE(m_w->registerModel()->rowCount(), 5);
    f->ComboTier->setEditText(QStringLiteral("Energía Sol"));
    f->CheckDate_Filter->setChecked(true);
    f->EditDate_D->setText(QStringLiteral("01/05/2024"));
    const int boxes = m_ui->boxes.size();
    f->ButtonFilter->click();
    QCOMPARE(m_ui->boxes.size(), boxes + 1);
    QCOMPARE(m_w->registerModel()->rowCount(), 5);
    // A whole period then applies with the other criteria.
    f->EditDate_D->setText(QStringLiteral("01/01/2024"));
    f->EditDate_F->setText(QStringLiteral("30/04/2024"));
    f->ButtonFilter->click();
    QCOMPARE(registerPayees(m_w.get()), (QStringList{"Energía Sol"}));
    // Cancel empties and disables the period edits.
    f->ButtonNoFilter->click();
    QVERIFY(f->EditDate_D->text().isEmpty() && f->EditDate_F->text().isEmpty());
    QVERIFY(!f->EditDate_D->isEnabled());
}

void TestToolWindows::chequeTypeAndDataCombos()
{
    m_w->Categories()->addCategory(QStringLiteral("Prueba de filtro"), {QStringLiteral("Luz"), QStringLiteral("Agua")});
    FilterWindow *f = m_w->filterWindow();
    f->ComboTier->setEditText(QStringLiteral("Ren"));
    f->show();
    // Showing fills the lists and keeps what was typed.
    QCOMPARE(f->ComboTier->currentText(), QStringLiteral("Ren"));
    QVERIFY(f->ComboType->findText(kChequeFilterText) == 0);
    QVERIFY(f->ComboCat->findText(QStringLiteral("Prueba de filtro")) >= 0);
    f->ComboTier->setEditText(QString());
    FilterWindow::selectItem(f->ComboType, kChequeFilterText);
    f->ButtonFilter->click();
    QCOMPARE(registerPayees(m_w.get()), (QStringList{"Ene"}));

    // Entering the subcategory lists those of the category typed.
    f->ComboCat->setEditText(QStringLiteral("prueba de FILTRO"));
    f->comboScatEnter();
    QCOMPARE(f->ComboScat->count(), 2);
    QCOMPARE(f->ComboScat->itemText(0), QStringLiteral("Luz"));

    // The combos capitalise the first letter and refuse a leading blank.
    f->ComboTier->setEditText(QString());
    // (keys reach the combo, which hands them to its edit)
    QTest::keyClicks(f->ComboTier, QStringLiteral(" xyz"));
    QCOMPARE(f->ComboTier->currentText(), QStringLiteral("Xyz"));
    f->EditNotes->clear();
    QTest::keyClicks(f->EditNotes, QStringLiteral("factura"));
    QCOMPARE(f->EditNotes->text(), QStringLiteral("Factura"));

    // "Ver las operaciones": cleared, one criterion, applied.
    f->close();
    m_w->session().account().addPayeeIfMissing(QStringLiteral("Gas"));
    m_w->filterRegisterOn(QString(), QStringLiteral("Gas"), QString(), QString());
    QVERIFY(f->isVisible());
    QCOMPARE(f->ComboType->currentText(), QString());
    QCOMPARE(registerPayees(m_w.get()), (QStringList{"Gas"}));
    m_w->filterRegisterOn(QString(), QStringLiteral("Nadie"), QString(), QString());
    QCOMPARE(m_w->registerModel()->rowCount(), 5);
}

void TestToolWindows::accountPageButtonsAndActions()
{
    auto *filter = m_w->findChild<QToolButton *>(QStringLiteral("btnCompteFiltrer"));
    auto *noFilter = m_w->findChild<QToolButton *>(QStringLiteral("btnCompteAnnulerFiltre"));
    QVERIFY(filter && noFilter);
    QVERIFY(filter->isVisibleTo(m_w->pageWidget(MainPage::Register)));
    QCOMPARE(filter->text(), QStringLiteral("Filtrar la cuenta"));
    QCOMPARE(noFilter->text(), QStringLiteral("Desactivar el filtro"));
    QVERIFY(m_w->Action("Filter1")->isVisible());
    QCOMPARE(m_w->Action("Filter1")->shortcut(), QKeySequence(QStringLiteral("F8")));
    filter->click();
    QVERIFY(m_w->filterWindow()->isVisible());
    m_w->filterWindow()->ComboTier->setEditText(QStringLiteral("Gas"));
    m_w->filterWindow()->ButtonFilter->click();
    QCOMPARE(m_w->registerModel()->rowCount(), 1);
    noFilter->click();
    QCOMPARE(m_w->registerModel()->rowCount(), 5);

    // Without an account the replace command is off.
    m_w->CloseToolWindows();
    QVERIFY(m_w->fileCloseClick());
    m_w->updateActions();
    QVERIFY(!m_w->Action("EditReplace")->isEnabled());
    QVERIFY(!m_w->Action("Filter1")->isEnabled());
}

void TestToolWindows::searchStepsThroughMatches()
{
    SearchWindow *s = m_w->searchWindow();
    s->show();
    QCOMPARE(s->ListSearch->count(), 8);
    QVERIFY(!s->ButtonSearch->isEnabled());
    s->EditSearch->setText(QStringLiteral("ene"));
    s->ListSearch->setCurrentIndex(SearchPayees);
    QVERIFY(s->ButtonSearch->isEnabled());
    QStringList found;
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(s->ButtonSearch, Qt::LeftButton);
        found << payeeOfCurrentRow();
    }
    QCOMPARE(found, (QStringList{"Energía Sol", "ENEL", "Ene"}));
    QCOMPARE(s->LabelSearch->text(), QStringLiteral("Encontrado el:  10/05/2024"));
    QCOMPARE(labelText(m_w.get(), "StatusPanel1"), QStringLiteral("Li : 3"));
    QVERIFY(m_ui->boxes.isEmpty());
    s->ButtonSearch->click();
    QCOMPARE(m_ui->lastText(), QStringLiteral("Registro no encontrado"));
    QCOMPARE(s->LabelSearch->text(), QString());
    QCOMPARE(s->SearchRow, 1);
    s->ButtonSearch->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("Energía Sol"));

    // A match on the last row is found again.
    s->EditSearch->setText(QStringLiteral("1000"));
    QCOMPARE(s->SearchRow, 1);
    s->ListSearch->setCurrentIndex(SearchCredit);
    s->ButtonSearch->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("Empresa"));
    QCOMPARE(s->SearchRow, 5);
    s->ButtonSearch->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("Empresa"));
    // Showing the window again starts at row 1.
    s->close();
    s->SearchRow = 4;
    s->show();
    QCOMPARE(s->SearchRow, 1);
}

void TestToolWindows::searchExactAndSplitLines()
{
    SearchWindow *s = m_w->searchWindow();
    s->show();
    s->EditSearch->setText(QStringLiteral("ene"));
    s->ListSearch->setCurrentIndex(SearchPayees);
    s->ChecOcc->setChecked(true);
    s->ButtonSearch->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("Ene"));
    s->ButtonSearch->click();
    QCOMPARE(m_ui->lastText(), QStringLiteral("Registro no encontrado"));

    // Categories of split operations are found through their lines.
    s->ListSearch->setCurrentIndex(SearchCat);
    s->EditSearch->setText(QStringLiteral("ocio"));
    s->ButtonSearch->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("Ene"));
    s->EditSearch->setText(QStringLiteral("oci"));
    const int boxes = m_ui->boxes.size();
    s->ButtonSearch->click();
    QCOMPARE(m_ui->boxes.size(), boxes + 1);
    s->ChecOcc->setChecked(false);
    s->ListSearch->setCurrentIndex(SearchSCat);
    s->EditSearch->setText(QStringLiteral("LUZ"));
    s->ButtonSearch->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("ENEL"));
    s->ButtonSearch->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("Ene"));

    // The pure matcher, for the fields the window offers.
    Operation op;
    op.Date = QStringLiteral("01/02/2024");
    op.Debit = QStringLiteral("12,50");
    op.Notes = QStringLiteral("Factura");
    QVERIFY(searchMatchesOperation(op, QStringLiteral("02/2024"), false, SearchDate));
    QVERIFY(searchMatchesOperation(op, QStringLiteral("12,5"), false, SearchDebit));
    QVERIFY(!searchMatchesOperation(op, QStringLiteral("12,5"), true, SearchDebit));
    QVERIFY(searchMatchesOperation(op, QStringLiteral("FACTURA"), true, SearchNote));
    QVERIFY(!searchMatchesOperation(op, QStringLiteral("12"), false, SearchCredit));
}

void TestToolWindows::searchBackwardsAndFilteredRows()
{
    SearchWindow *s = m_w->searchWindow();
    s->show();
    s->EditSearch->setText(QStringLiteral("ene"));
    s->ListSearch->setCurrentIndex(SearchPayees);
    s->ButtonPrevious->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("Ene"));
    s->ButtonPrevious->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("ENEL"));
    s->ButtonSearch->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("Ene"));
    s->ButtonPrevious->click();
    s->ButtonPrevious->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("Energía Sol"));
    s->ButtonPrevious->click();
    QCOMPARE(m_ui->lastText(), QStringLiteral("Registro no encontrado"));

    // Only the rows the filter shows are searched.
    FilterWindow *f = m_w->filterWindow();
    f->ComboMonth->setCurrentIndex(4);
    f->ButtonFilter->click();
    QCOMPARE(m_w->registerModel()->rowCount(), 2);
    s->show();
    s->editSearchChange();
    s->ButtonSearch->click();
    s->ButtonSearch->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("ENEL"));
    const int boxes = m_ui->boxes.size();
    s->ButtonSearch->click();
    QCOMPARE(m_ui->boxes.size(), boxes);  // ENEL is the last row: found again
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("ENEL"));
}

void TestToolWindows::replaceAll()
{
    ReplaceWindow *r = m_w->replaceWindow();
    r->show();
    QCOMPARE(r->ListSearch->count(), 5);
    r->EditSearch->setText(QStringLiteral("casa"));
    r->ListSearch->setCurrentIndex(ReplaceCat);
    r->EditReplace->setText(QStringLiteral("Hogar"));
    QTest::mouseClick(r->ButtonAll, Qt::LeftButton);
    QCOMPARE(m_ui->lastText(), QStringLiteral("Reemplazo terminado"));
    QVERIFY(m_w->session().isModified());
    const OperationList &ops = m_w->session().account().Operations;
    QCOMPARE(ops.at(1)->Category, QStringLiteral("Hogar"));
    QCOMPARE(ops.at(2)->Category, kSplitCategory);
    QCOMPARE(ops.at(2)->Splits.at(0).Category.text(), QStringLiteral("Ocio"));
    QCOMPARE(ops.at(2)->Splits.at(1).Category.text(), QStringLiteral("Hogar"));
    QCOMPARE(r->ReplaceRow, 1);

    // Nothing left to replace: said, nothing marked.
    m_w->session().markUnchanged();
    r->ButtonAll->click();
    QCOMPARE(m_ui->lastText(), QStringLiteral("Registro no encontrado"));
    QVERIFY(!m_w->session().isModified());

    // Reserved characters become blanks; split lines keep 30 characters.
    r->EditSearch->setText(QStringLiteral("hogar"));
    r->EditReplace->setText(QStringLiteral("Luz & Gas <casa> de la playa y el campo"));
    r->ButtonAll->click();
    QCOMPARE(ops.at(1)->Category, QStringLiteral("Luz   Gas  casa  de la playa y el campo"));
    QCOMPARE(ops.at(2)->Splits.at(1).Category.text(), QStringLiteral("Luz   Gas  casa  de la playa y"));

    // The type of every operation that has it.
    r->EditSearch->setText(QStringLiteral("TARJETA"));
    r->ListSearch->setCurrentIndex(ReplaceType);
    r->EditReplace->setText(QStringLiteral("Visa"));
    r->ButtonAll->click();
    QCOMPARE(ops.at(0)->Type, QStringLiteral("Visa"));
    QCOMPARE(ops.at(3)->Type, QStringLiteral("Visa"));
    QCOMPARE(m_w->registerModel()->rowCount(), 5);
}

void TestToolWindows::replaceOneByOne()
{
    ReplaceWindow *r = m_w->replaceWindow();
    m_w->Action("EditReplace")->trigger();
    QVERIFY(r->isVisible());
    r->EditSearch->setText(QStringLiteral("luz"));
    r->ListSearch->setCurrentIndex(ReplaceSCat);
    r->EditReplace->setText(QStringLiteral("Electricidad"));
    const OperationList &ops = m_w->session().account().Operations;
    r->ButtonReplace->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("ENEL"));
    QCOMPARE(ops.at(1)->Subcategory, QStringLiteral("Electricidad"));
    QCOMPARE(ops.at(2)->Splits.at(1).Subcategory.text(), QStringLiteral("Luz"));
    QCOMPARE(r->ReplaceRow, 3);
    QVERIFY(m_w->session().isModified());
    // The subcategory used only in the second split line: replaced there, and it stops.
    r->ButtonReplace->click();
    QCOMPARE(payeeOfCurrentRow(), QStringLiteral("Ene"));
    QCOMPARE(ops.at(2)->Splits.at(0).Subcategory.text(), QStringLiteral("Cine"));
    QCOMPARE(ops.at(2)->Splits.at(1).Subcategory.text(), QStringLiteral("Electricidad"));
    QCOMPARE(r->ReplaceRow, 4);
    QVERIFY(m_ui->boxes.isEmpty());
    r->ButtonReplace->click();
    QCOMPARE(m_ui->lastText(), QStringLiteral("Registro no encontrado"));
    QCOMPARE(r->ReplaceRow, 1);

    // The note of the last row: the row stays there.
    r->ListSearch->setCurrentIndex(ReplaceNote);
    r->EditSearch->setText(QString());
    QVERIFY(!r->ButtonReplace->isEnabled() && !r->ButtonAll->isEnabled());
    ops.at(4)->Notes = QStringLiteral("Nómina");
    r->EditSearch->setText(QStringLiteral("NÓMINA"));
    r->EditReplace->setText(QString());
    r->ButtonReplace->click();
    QCOMPARE(ops.at(4)->Notes, QString());
    QCOMPARE(r->ReplaceRow, 5);
}

void TestToolWindows::replaceRefusals()
{
    ReplaceWindow *r = m_w->replaceWindow();
    r->show();
    // A blank cannot start the replacement.
    r->EditReplace->setFocus();
    QTest::keyClicks(r->EditReplace, QStringLiteral(" Ocio"));
    QCOMPARE(r->EditReplace->text(), QStringLiteral("Ocio"));
    QCOMPARE(r->EditReplace->maxLength(), 50);

    r->EditSearch->setText(QStringLiteral("transporte"));
    r->ListSearch->setCurrentIndex(ReplaceCat);
    r->EditReplace->setText(kSplitCategory);
    r->ButtonAll->click();
    QCOMPARE(m_ui->lastText(),
             QStringLiteral("El valor [Operación desglosada] es una palabra reservada de VLK Talvera"));
    QCOMPARE(m_w->session().account().Operations.at(0)->Category, QStringLiteral("Transporte"));
    QVERIFY(!m_w->session().isModified());
    r->ButtonReplace->click();
    QCOMPARE(m_ui->boxes.size(), 2);
    QCOMPARE(m_w->session().account().Operations.at(0)->Category, QStringLiteral("Transporte"));
    QVERIFY(!m_w->session().isModified());
}

QTEST_MAIN(TestToolWindows)
#include "tst_toolwindows.moc"
