// Where the features of the main window call each other: the hooks each one
// leaves for the others, set once when the window is created.

#include "ui/mainwindow/MainWindow.h"

#include "ui/register/OperationEditor.h"
#include "ui/register/FilterWindow.h"
#include "ui/lists/CategoryPage.h"
#include "ui/lists/PayeesPage.h"
#include "ui/lists/PaymentTypesPage.h"
#include "ui/lists/PayeeDialog.h"
#include "ui/reconciliation/ReconciliationWindow.h"
#include "ui/register/SplitEditor.h"

#include "model/EntryRules.h"
#include "ui/widgets/DateEdit.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

void MainWindow::wireFeatures()
{
    wirePrinting();
    wireOptionsCommand();
    wireWelcome();
    wireBankDetailsCommand();
    wireInternetFeatures();

    // "Saldo multi-cuentas": the balances of every account file.
    if (QAction *balances = Action(QStringLiteral("AccountMultiBalance"))) {
        connect(balances, &QAction::triggered, this, &MainWindow::showMultiBalances);
        balances->setVisible(true);
        balances->setEnabled(true);
    }
    // "Varias cuentas" of the toolbar, as on the charts, reports and budget pages.
    connect(Action(QStringLiteral("SC_MultiCPT")), &QAction::triggered, this, &MainWindow::showMultiAccountWindow);

    // "Cortar", "Copiar", "Pegar": the edit commands of the text field that has
    // the focus (the note editor, an entry field); nothing on other controls.
    const struct { const char *action; const char *slot; } edits[] = {
        {"EditCut", "cut"}, {"EditCopy", "copy"}, {"EditPaste", "paste"}};
    for (const auto &e : edits) {
        QAction *a = Action(QString::fromLatin1(e.action));
        a->setVisible(true);
        const QByteArray slot(e.slot);
        connect(a, &QAction::triggered, this, [slot] {
            QWidget *focus = QApplication::focusWidget();
            if (focus && (qobject_cast<QLineEdit *>(focus) || qobject_cast<QTextEdit *>(focus)
                          || qobject_cast<QPlainTextEdit *>(focus)))
                QMetaObject::invokeMethod(focus, slot.constData());
        });
    }

    // "Ver las operaciones" of the payees, categories and types pages: the register filtered on the record.
    for (ListPage *page : {static_cast<ListPage *>(m_payeesPage), static_cast<ListPage *>(m_categoryPage),
                           static_cast<ListPage *>(m_paymentTypesPage)})
        connect(page, &ListPage::filterRequested, this,
                [this](const ListFilterRequest &r) { filterRegisterOn(r.Type, r.Payee, r.Category, r.Subcategory); });

    // The editor's "memorise" command opens the payee dialog preset with the operation being typed.
    m_editorDialogs.payee = [self = QPointer<MainWindow>(this), prompts = &m_prompts](QWidget *parent, Payee &payee, PayeeMemo &memo) {
        payee.Category = memo.Category;
        payee.Subcategory = memo.Subcategory;
        payee.Note = memo.Note;
        payee.Amount = memo.Amount;
        payee.AutoComplete = memo.Memorize;
        if (!memorizePayeeOperation(*prompts, parent, payee, self ? self->m_workspace.categoryTree : nullptr,
                                    self ? self->m_workspace.options.Ok_CompletList : true))
            return false;
        memo.Category = payee.Category;
        memo.Subcategory = payee.Subcategory;
        memo.Note = payee.Note;
        memo.Amount = payee.Amount;
        memo.Memorize = payee.AutoComplete;
        return true;
    };

    // The editor's split command opens the split window on the amount typed.
    m_editorDialogs.split = [this](QWidget *parent, QList<SplitLine> &lines, Money total) {
        return editSplitLines(parent, m_workspace, lines, total);
    };
}

// The tool windows' flags, by the window's name.
static bool MainWindow::*toolWindowFlag(const QString &name)
{
    if (name == QLatin1String("FormRapp"))
        return &MainWindow::ReconciliationShown;
    if (name == QLatin1String("FormReplace"))
        return &MainWindow::FormReplaceShown;
    if (name == QLatin1String("Form_Search"))
        return &MainWindow::FormSearchShown;
    if (name == QLatin1String("FormFilter"))
        return &MainWindow::FormFilterShown;
    return nullptr;
}

bool MainWindow::isToolWindowShown(const QString &name) const
{
    bool MainWindow::*flag = toolWindowFlag(name);
    return flag && this->*flag;
}

void MainWindow::setToolWindowShown(const QString &name, bool shown)
{
    if (bool MainWindow::*flag = toolWindowFlag(name)) {
        this->*flag = shown;
        updateActions();
    }
}
