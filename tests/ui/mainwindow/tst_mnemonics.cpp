// The keyboard mnemonics of every window ("&Aceptar" answers Alt+A): within
// one window no letter serves two shown controls (buttons, boxes, labels with
// their field, group and tab titles, the menu bar), and within one menu no
// letter serves two items. A letter given twice only moves the focus between
// the two, so neither command can be reached from the keyboard.

#include "ui/accounts/AccountParametersDialog.h"
#include "accounts/AccountParameters.h"
#include "ui/importing/Aeb43ImportDialog.h"
#include "ui/accounts/AlertsWindow.h"
#include "app/Application.h"
#include "ui/accounts/ArchiveDialog.h"
#include "ui/accounts/BackupDialog.h"
#include "ui/accounts/BankDetailsDialog.h"
#include "ui/importing/BankWebImportDialog.h"
#include "ui/budget/BudgetLineDialog.h"
#include "ui/widgets/CalculatorPopup.h"
#include "ui/lists/CategoryDialog.h"
#include "ui/updates/CheckVersionWindow.h"
#include "ui/exporting/CsvExportDialog.h"
#include "ui/importing/CsvImportWizard.h"
#include "ui/accounts/CurrencyConvertDialog.h"
#include "ui/widgets/DatePicker.h"
#include "ui/tools/DeskCalculatorWindow.h"
#include "printing/DialogPrintouts.h"
#include "ui/errors/ErrorReportWindow.h"
#include "ui/register/FilterWindow.h"
#include "ui/tools/FinancialCalculatorDialog.h"
#include "ui/exporting/HtmlQifExportDialog.h"
#include "storage/MainSettings.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/reports/MultiAccountWindows.h"
#include "ui/accounts/NewAccountDialog.h"
#include "ui/notes/NoteDialog.h"
#include "ui/register/OperationDetailsDialog.h"
#include "ui/register/OperationEditor.h"
#include "ui/options/OptionsDialog.h"
#include "ui/lists/PayeeDialog.h"
#include "ui/lists/PayeeSearchDialog.h"
#include "Controls.h"
#include "ui/lists/PayeesPage.h"
#include "ui/lists/PaymentTypeDialog.h"
#include "ui/printing/PrintOptionsDialog.h"
#include "ui/printing/PrintPreviewWindow.h"
#include "ui/about/ProgramAboutDialog.h"
#include "session/ProgramOptions.h"
#include "ui/reconciliation/ReconciliationWindow.h"
#include "ui/register/RegisterPage.h"
#include "ui/register/ReplaceWindow.h"
#include "ui/accounts/RestoreDialog.h"
#include "ui/schedules/ScheduleDialog.h"
#include "ui/register/SearchWindow.h"
#include "ui/register/SplitEditor.h"
#include "ui/importing/StatementImportWizard.h"
#include "ui/accounts/WelcomeWindow.h"
#include "ui/exporting/XmlExportDialog.h"

#include "AccountBuilder.h"
#include "TestSupport.h"
#include "model/Utils.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <map>

namespace {

// The key a caption's "&" gives (empty for none; "&&" is a plain "&").
QKeySequence mnemonicOf(const QString &caption)
{
    // Each search resumes two characters on, so both halves of an "&&" are stepped over together.
    // In "Pan && vino" the first "&" is at 4 with another at 5; the search goes on from 6, finds
    // nothing and the caption has no key. An "&" that ends the caption fails the bound, so at(i +
    // 1) stays inside the text.
    for (qsizetype i = caption.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < caption.size();
         i = caption.indexOf(QLatin1Char('&'), i + 2)) {
        if (caption.at(i + 1) != QLatin1Char('&'))
            return QKeySequence::mnemonic(caption);
    }
    // Callers test this empty sequence with isEmpty() and leave the caption out of the comparison.
    return QKeySequence();
}

// Falls back on the class name when the object has no name, so an unnamed menu action is reported
// as "QAction".
QString describe(const QObject *o, const QString &caption)
{
    const QString who = o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
    return QStringLiteral("\"%1\" (%2)").arg(caption, who);
}

// The clashes among `captions` (caption, who): "Alt+A: \"&Añadir\" (ButtonAdd), \"&Aceptar\" (ButtonValider)".
QStringList clashesOf(const QList<std::pair<QKeySequence, QString>> &captions)
{
    // The map sorts by key text, so the report comes out in the same order on each run and
    // walkFindsClashes() can compare it literally. Under one key the captions stay in the order
    // they were gathered.
    std::map<QString, QStringList> byKey;
    // PortableText spells a key the same way on every platform, where the native form would differ
    // between them.
    for (const auto &[key, who] : captions)
        byKey[key.toString(QKeySequence::PortableText)].append(who);
    QStringList out;
    // A letter used three times gives one line that names all three captions, not one line per
    // pair.
    for (const auto &[key, who] : byKey)
        if (who.size() > 1)
            out << key + QStringLiteral(": ") + who.join(QStringLiteral(", "));
    return out;
}

// The menus a window shows: those of its menu bar (with their submenus) and
// its pop-up menus.
QList<QMenu *> menusOf(QWidget *window)
{
    QList<QMenu *> out;
    // A std::function, because the lambda calls itself to go down into submenus. A null menu, from
    // an action without a submenu, ends that branch.
    std::function<void(QMenu *)> add = [&](QMenu *m) {
        if (!m || out.contains(m))
            return;
        // The menu is listed before its actions are followed, so a menu reached again, even from
        // inside itself, is stopped by the check above.
        out << m;
        for (QAction *a : m->actions())
            add(a->menu());
    };
    // This finds the menus that are children of the window; the pass over the bars adds those that
    // hang on a bar's action but have their parent elsewhere. A menu found both ways is listed
    // once.
    for (QMenu *m : window->findChildren<QMenu *>())
        add(m);
    for (QMenuBar *bar : window->findChildren<QMenuBar *>())
        for (QAction *a : bar->actions())
            add(a->menu());
    return out;
}

// What the window shows now: its mnemonics that clash, and the labels that
// show their "&" as it is (a mnemonic without a field to go to).
QStringList faultsShown(QWidget *window)
{
    // Buttons, labels, groups, tabs and menu bar entries all go into this one list, because they
    // answer the same Alt key: a tab and a button with one letter clash as two buttons do.
    QList<std::pair<QKeySequence, QString>> captions;
    QStringList faults;
    // findChildren() also goes down into child dialogs, and those are windows of their own, hence
    // the test on window(). isVisibleTo() asks whether the control would be seen if the window
    // were shown, so the windows can be walked without showing them.
    const auto mine = [window](QWidget *w) { return w->window() == window && w->isVisibleTo(window); };
    const auto add = [&](QObject *o, const QString &caption) {
        const QKeySequence key = mnemonicOf(caption);
        if (!key.isEmpty())
            captions.append({key, describe(o, caption)});
    };
    // QAbstractButton takes in push buttons, tool buttons, check boxes and radio buttons alike.
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (mine(b))
            add(b, b->text());
    for (QLabel *l : window->findChildren<QLabel *>()) {
        // Rich text is left out because there an "&" begins an HTML entity and marks no key.
        if (!mine(l) || l->textFormat() == Qt::RichText || mnemonicOf(l->text()).isEmpty())
            continue;
        // With a buddy the label's letter moves the focus to that field, so it competes with the
        // other controls.
        if (l->buddy())
            add(l, l->text());
        else
            faults << QStringLiteral("an \"&\" shown as it is: ") + describe(l, l->text());
    }
    for (QGroupBox *g : window->findChildren<QGroupBox *>())
        if (mine(g))
            add(g, g->title());
    // Tabs are not widgets and have no child objects to find, so they are read from the bar by
    // index, hidden ones left out.
    for (QTabBar *t : window->findChildren<QTabBar *>())
        if (mine(t))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i))
                    add(t, t->tabText(i));
    // Only the top entries of the bar count here. What their menus hold is compared menu by menu
    // in faultsOf().
    for (QMenuBar *bar : window->findChildren<QMenuBar *>())
        if (mine(bar))
            for (QAction *a : bar->actions())
                if (a->isVisible())
                    add(bar, a->text());
    faults << clashesOf(captions);
    return faults;
}

// Every clash of the window: on each page of each of its stacked widgets in
// turn (the others left as they are), and in each of its menus.
QStringList faultsOf(QWidget *window)
{
    // The window is read first as it opened, which is also the whole check of its controls when it
    // has no stack.
    QStringList faults = faultsShown(window);
    // A QTabWidget keeps its pages in a QStackedWidget of its own, so tab pages are walked by this
    // loop too.
    for (QStackedWidget *stack : window->findChildren<QStackedWidget *>()) {
        if (stack->window() != window)
            continue;
        // The page is put back after the loop, so the next stack is walked with this one on the
        // page the window chose.
        const int kept = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            stack->setCurrentIndex(i);
            // A clash between two controls outside the stack turns up again on each page; the
            // contains() test keeps it to one line. Only what a page adds is new, such as its
            // "&Nombre" against a "&Nuevo" beside the stack.
            for (const QString &f : faultsShown(window))
                if (!faults.contains(f))
                    faults << f;
        }
        stack->setCurrentIndex(kept);
    }
    for (QMenu *menu : menusOf(window)) {
        QList<std::pair<QKeySequence, QString>> items;
        for (QAction *a : menu->actions()) {
            // A hidden item or a separator gets the empty key and drops out. Items are compared
            // within their own menu because a letter acts on the menu that is open.
            const QKeySequence key = a->isVisible() && !a->isSeparator() ? mnemonicOf(a->text()) : QKeySequence();
            if (!key.isEmpty())
                items.append({key, describe(a, a->text())});
        }
        // A pop-up menu often has no title, so its object name stands in for it in the report.
        const QString name = menu->title().isEmpty() ? menu->objectName() : menu->title();
        for (const QString &c : clashesOf(items))
            faults << QStringLiteral("menu %1: %2").arg(name, c);
    }
    return faults;
}

// The classes of src/ that are windows of their own: the dialogs and the main window.
QStringList windowClassesInSources()
{
    QStringList out;
    // Matches only a class whose first base is one of the four listed, with or without "final".
    // The closing \b keeps a longer base name such as QDialogButtonBox from matching, and \s lets
    // the declaration run over several lines.
    const QRegularExpression declared(
        QStringLiteral(R"(\bclass\s+(\w+)\s*(?:final\s*)?:\s*public\s+(QDialog|ToolDialog|AboutDialog|QMainWindow)\b)"));
    QDirIterator it(QDir::cleanPath(QStringLiteral(TALVERA_TEST_DATA "/../../src")), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = declared.globalMatch(text); m.hasNext();)
            out << m.next().captured(1);
    }
    // Sorting makes the list independent of the order in which the folders are read.
    out.removeDuplicates();
    out.sort();
    return out;
}

} // namespace

// One account and one main window serve all the tests here, as building them is the costly part.
// The later members use the earlier ones: the window holds a reference to *m_ui and opens a file
// inside m_folders.
class TestMnemonics : public QObject
{
    Q_OBJECT

    std::unique_ptr<IsolatedFolders> m_folders;
    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<MainWindow> m_w;
    QStringList m_walked;   // the classes whose windows were walked
    // Faults are gathered over all the windows and judged at the end, so that one run reports them
    // all.
    QStringList m_faults;

    // Walks one window and keeps what it found under its class name.
    void walk(QWidget *window)
    {
        const QString name = QString::fromLatin1(window->metaObject()->className());
        for (const QString &f : faultsOf(window))
            m_faults << name + QStringLiteral(": ") + f;
        // The base classes are recorded too, so a dialog class that serves as a base counts as
        // walked once a class derived from it has been.
        for (const QMetaObject *m = window->metaObject(); m; m = m->superClass())
            m_walked << QString::fromLatin1(m->className());
    }
    // Builds the window on the stack, walks it without showing it and destroys it on return. The
    // destructor takes it out of its parent's children, so the main window does not delete it a
    // second time.
    template <typename T, typename... Args>
    void walkNew(Args &&...args)
    {
        T window(std::forward<Args>(args)...);
        walk(&window);
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void walkFindsClashes();
    void everyWindowHasOneControlPerLetter();
};

void TestMnemonics::initTestCase()
{
    m_folders = std::make_unique<IsolatedFolders>();
    // A fixed day, later than both operations below, keeps what the windows show from changing
    // with the date of the run.
    Dates::setTodayForTesting(QDate(2024, 6, 15));
    m_ui = std::make_unique<ScriptedUi>();
    const QString file = m_folders->dataFolder() + QStringLiteral("/Casa.qzf");
    AccountBuilder b;
    // The amounts fit together: 1000,00 less 30,00 leaves the 970,00 given to BalanceWindow later,
    // and the two splits, 20,00 and 10,00, make up the 30,00 of the debit.
    b.operation(QStringLiteral("01/06/2024")).payee(QStringLiteral("Empresa")).credit(QStringLiteral("1000,00"));
    b.operation(QStringLiteral("05/06/2024")).payee(QStringLiteral("Mercado")).debit(QStringLiteral("30,00"))
        .split(QStringLiteral("Alimentación"), QString(), QStringLiteral("20,00"))
        .split(QStringLiteral("Ocio"), QString(), QStringLiteral("10,00"));
    QVERIFY(b.write(file));
    m_w = std::make_unique<MainWindow>(*m_ui);
    m_w->workspace().options.ConfirmExit = false;
    m_w->workspace().options.WelcomeScreen = false;
    QVERIFY(m_w->formShow(file));
    m_w->resize(1280, 800);
}

void TestMnemonics::cleanupTestCase()
{
    // The window goes first because it refers to *m_ui, and the folders go last because its
    // account file is in them.
    m_w.reset();
    m_ui.reset();
    m_folders.reset();
    Dates::setTodayForTesting(QDate());
}

// The walk itself, on a window made for it: a clash on one page of a stack,
// another between that stack's second page and a box beside it, a hidden
// button left out, a doubled "&" that is no mnemonic, a label whose "&" has
// no field, and a menu of its own.
void TestMnemonics::walkFindsClashes()
{
    QDialog d;
    // Returns the widget, so that it can be named inside the addWidget() call. The names matter:
    // describe() puts them into the texts compared below.
    const auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto *stack = new QStackedWidget;
    auto *first = new QWidget;
    auto *firstLayout = new QVBoxLayout(first);
    firstLayout->addWidget(named(new QPushButton(QStringLiteral("&Guardar")), "Save"));
    firstLayout->addWidget(named(new QPushButton(QStringLiteral("&Grabar")), "Record"));
    auto *second = new QWidget;
    auto *secondLayout = new QVBoxLayout(second);
    auto *name = new QLabel(QStringLiteral("&Nombre"));
    name->setObjectName(QStringLiteral("NameLabel"));
    auto *edit = new QLineEdit;
    name->setBuddy(edit);
    secondLayout->addWidget(name);
    secondLayout->addWidget(edit);
    stack->addWidget(first);
    stack->addWidget(second);
    auto *layout = new QVBoxLayout(&d);
    layout->addWidget(stack);
    layout->addWidget(named(new QCheckBox(QStringLiteral("&Nuevo")), "New"));
    layout->addWidget(named(new QPushButton(QStringLiteral("&Otro")), "Other"));
    // Shares its O with "&Otro", so an Alt+O line would appear in the result if hidden controls
    // were counted.
    QWidget *hidden = named(new QPushButton(QStringLiteral("&Oculto")), "Hidden");
    layout->addWidget(hidden);
    hidden->hide();
    layout->addWidget(new QLabel(QStringLiteral("Pan && vino")));
    layout->addWidget(named(new QLabel(QStringLiteral("&Suelto")), "Lonely"));
    auto *menu = new QMenu(QStringLiteral("Menú"), &d);
    menu->addAction(QStringLiteral("&Abrir"));
    menu->addSeparator();
    menu->addAction(QStringLiteral("&Añadir"));
    // Hidden, and with the same B as "&Buscar", for the same proof among menu items.
    menu->addAction(QStringLiteral("&Borrar"))->setVisible(false);
    menu->addAction(QStringLiteral("&Buscar"));

    // The order follows the walk: labels without a field, clashes on the page first shown, those
    // that another page adds, then the menus. "&Nuevo" stands before "&Nombre" because buttons are
    // gathered before labels.
    QCOMPARE(faultsOf(&d), (QStringList{
                               QStringLiteral("an \"&\" shown as it is: \"&Suelto\" (Lonely)"),
                               QStringLiteral("Alt+G: \"&Guardar\" (Save), \"&Grabar\" (Record)"),
                               QStringLiteral("Alt+N: \"&Nuevo\" (New), \"&Nombre\" (NameLabel)"),
                               QStringLiteral("menu Menú: Alt+A: \"&Abrir\" (QAction), \"&Añadir\" (QAction)"),
                           }));
    QCOMPARE(stack->currentIndex(), 0); // the window is left as it was
}

void TestMnemonics::everyWindowHasOneControlPerLetter()
{
    MainWindow &w = *m_w;
    ScriptedUi &ui = *m_ui;
    AccountSession &session = w.session();
    Workspace &workspace = w.workspace();
    RegisterNavigator &navigator = *w.registerPage();
    const QString data = m_folders->dataFolder();

    walk(&w);

    // The account's windows.
    walkNew<AccountParametersDialog>(parameterFieldsOf(session.account().User), session.fileName(), 2, workspace, &w);
    walkNew<AlertsWindow>(ui, QStringLiteral("- Alerta"), &w);
    walkNew<ArchiveDialog>(session.fileName(), data, ui, &w);
    walkNew<BackupDialog>(workspace, &w);
    walkNew<RestoreDialog>(workspace, &w);
    walkNew<BankDetailsDialog>(ui, session.account().User, &w);
    walkNew<CurrencyConvertDialog>(ui, QStringLiteral("€"), &w);
    walkNew<NewAccountDialog>(workspace, &w);
    walkNew<WelcomeWindow>(WelcomeData(), data, WelcomeWindow::Look(), &w);
    walkNew<BalanceWindow>(workspace, OpenAccountBalance{session.fileName(), QString(), QStringLiteral("970,00 €")}, &w);
    walkNew<MultiAccountWindow>(session, workspace, [] { return false; }, &w);

    // The register's windows.
    walkNew<OperationEditor>(session, workspace, navigator, EditorDialogs(), &w);
    // Index 1 is the second operation, so the account needs at least the two that initTestCase()
    // writes.
    walkNew<OperationDetailsDialog>(session, session.account().Operations.at(1), &w);
    walkNew<SplitEditor>(workspace, &w);
    walkNew<SplitLineDialog>(workspace, &w);
    walkNew<FilterWindow>(session, workspace, navigator, &w);
    walkNew<SearchWindow>(navigator, ui, &w);
    walkNew<ReplaceWindow>(session, navigator, &w);
    walkNew<ReconciliationWindow>(session, navigator, &w);
    walkNew<ScheduleDialog>(session, workspace, &w);
    walkNew<BudgetLineDialog>(workspace, &w);

    // Lists and notes.
    walkNew<CategoryDialog>(ui, &w);
    walkNew<PayeeDialog>(ui, workspace.categoryTree, true, &w);
    walkNew<PaymentTypeDialog>(ui, &w);
    walkNew<NoteDialog>(ui, QStringList{QStringLiteral("Empresa")}, &w);
    // QVERIFY leaves the test when there is no payees page, before the next line takes its model.
    QVERIFY(w.payeesPage());
    walkNew<PayeeSearchDialog>(ui, child<QTableView>(&w, "GrilleTiers"), w.payeesPage()->model(), &w);

    // Imports and exports.
    walkNew<Aeb43ImportDialog>(session, workspace, &w);
    WebImportHandlers handlers;
    handlers.delimited = [](const QString &) {};
    handlers.aeb43 = [](const QString &) {};
    walkNew<BankWebImportDialog>(session, workspace, handlers, &w);
    walkNew<CsvImportWizard>(session, workspace, navigator, &w);
    // The same class is walked once for each of these two formats, as its mode is fixed when it is
    // built.
    walkNew<StatementImportWizard>(session, ImportMode::QIF, workspace, navigator, &w);
    walkNew<StatementImportWizard>(session, ImportMode::OFX, workspace, navigator, &w);
    walkNew<CsvExportDialog>(workspace, &w);
    walkNew<HtmlQifExportDialog>(workspace, &w);
    walkNew<XmlExportDialog>(session, workspace, &w);

    // Printing, tools, options and the program's own windows.
    walkNew<PrintOptionsDialog>(ui, &w);
    const printing::FinancialCalcPrintout printout({QStringLiteral("Cálculo"), QStringLiteral("1.000,00")});
    walkNew<PrintPreviewWindow>(ui, printout, nullptr, &w);
    walkNew<FinancialCalculatorDialog>(ui, [] {}, &w);
    {
        // Built by hand because the calculation has to be chosen between construction and the
        // walk, which walkNew() leaves no room for.
        FinancialCalculatorDialog calculator(ui, [] {}, &w);
        calculator.selectCalculation(8); // the calculation page, with its optional field
        walk(&calculator);
    }
    walkNew<DeskCalculatorWindow>(ui, nullptr, &w);
    walkNew<CalculatorPopup>(ui, &w);
    walkNew<DatePicker>(&w);
    MainSettings selection;
    walkNew<OptionsDialog>(ui, optionFieldsOf(selection, QString(), false), data, selection,
                           [](const QString &) {}, &w);
    walkNew<ErrorReportWindow>(ui, FailureInfo{QStringLiteral("std::runtime_error"), QStringLiteral("fallo")},
                               [](const ReporterDetails &, bool) { return QStringLiteral("informe"); }, true, &w);
    // The address is on the loopback interface, so the window can't reach a server outside this
    // machine.
    walkNew<CheckVersionWindow>(QUrl(QStringLiteral("http://127.0.0.1:9/version.txt")), QStringLiteral("1.0.0.0"), ui,
                                &w);
    walkNew<ProgramAboutDialog>(ui, nullptr, &w);
    walkNew<AboutDialog>(ui, nullptr, &w);
    walkNew<PasswordDialog>(&w);

    // The faults are printed before the check below, because a failed QVERIFY2 leaves the function
    // and its message holds just their number.
    for (const QString &f : std::as_const(m_faults))
        qWarning().noquote() << f;
    QVERIFY2(m_faults.isEmpty(), qPrintable(QString::number(m_faults.size()) + QStringLiteral(" clashes (above)")));

    // No window of the program was left out of the walk.
    QStringList missed;
    // A dialog class added to src/ makes this fail by name until a walk for it is added above.
    for (const QString &name : windowClassesInSources())
        if (!m_walked.contains(name))
            missed << name;
    QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("not walked: ") + missed.join(QStringLiteral(", "))));
    // Building the windows must not have raised a message box either.
    QVERIFY(ui.boxes.isEmpty());
}

// The .moc include that follows is needed because the Q_OBJECT class is declared in this .cpp and
// not in a header.
QTEST_MAIN(TestMnemonics)
#include "tst_mnemonics.moc"
