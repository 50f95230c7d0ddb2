// The payees page: adding, changing, deleting and finding payees, and
// showing the register filtered on one payee.

#include "PayeesPage.h"

#include "Account.h"
#include "AccountSession.h"
#include "AlignedEdit.h"
#include "ListGridDelegate.h"
#include "ListPageWidgets.h"
#include "PayeeDialog.h"
#include "PayeeSearchDialog.h"
#include "MainSettings.h"
#include "ListPrintouts.h"
#include "PagePrinter.h"
#include "PrintJob.h"
#include "RegisterModel.h"
#include "PayeesModel.h"
#include "UserPrompts.h"
#include "Workspace.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>
#include <QTableView>

namespace {

QString payeeDetailsText(const Payee *t)
{
    if (!t)
        return QStringLiteral("<span style='color:gray'>Ningún tercero seleccionado</span>");
    QStringList parts;
    QStringList address;
    if (!t->Address.trimmed().isEmpty())
        address << escaped(t->Address);
    if (!t->Town.trimmed().isEmpty())
        address << escaped(t->Town);
    parts << detailLine(QStringLiteral("Dirección"), address.join(QStringLiteral("<br>")));
    QStringList ccc;
    for (const QString &s : {t->BankCode, t->BranchCode, t->ControlDigits, t->AccountNumber})
        if (!s.trimmed().isEmpty())
            ccc << escaped(s);
    parts << detailLine(QStringLiteral("CCC"), ccc.join(QLatin1Char(' ')));
    QString remembered;
    if (t->AutoComplete) {
        QStringList lines;
        QString cat = escaped(t->Category);
        if (!t->Subcategory.isEmpty())
            cat += QStringLiteral(" : ") + escaped(t->Subcategory);
        if (!cat.isEmpty())
            lines << cat;
        if (!t->Amount.isEmpty())
            lines << escaped(t->Amount);
        if (!t->Note.isEmpty())
            lines << QStringLiteral("<i>%1</i>").arg(escaped(t->Note));
        remembered = lines.isEmpty() ? QStringLiteral("Sí") : lines.join(QStringLiteral("<br>"));
    } else {
        remembered = QStringLiteral("Ninguna");
    }
    parts << detailLine(QStringLiteral("Operación memorizada"), remembered);
    return parts.join(QStringLiteral("<br><br>"));
}

} // namespace

PayeesPage::PayeesPage(AccountSession &session, Workspace &workspace, std::function<bool()> filterShown, QWidget *window)
    : ListPage(session, workspace, std::move(filterShown), window)
{
    payeesModel = new PayeesModel(this);
    // Whoever changes the payees of the open account says so; the grid follows.
    connect(&session, &AccountSession::listsChanged, this, [this] {
        refreshPayeesGrid();
    });
}

void PayeesPage::refreshPayeesGrid()
{
    Account &account = m_session.account();
    account.sortPayees();
    std::vector<Payee *> rows;
    rows.reserve(size_t(account.Payees.count()));
    for (Payee *p : account.Payees)
        rows.push_back(p);
    payeesModel->setRecords(std::move(rows));
}

// ---- Building the page -----------------------------------------------------------------------

QWidget *PayeesPage::buildPayeesContent(QTableView *grid)
{
    GridPayees = grid;

    auto *content = new QWidget;
    auto *popup = new QMenu(m_window);
    popup->setObjectName(QStringLiteral("mnupopTerceros"));
    mnupopPayees = popup;
    PayeeAdd = listAction(popup, content, "mnuTiersAjouter", QStringLiteral("Añadir"), QStringLiteral("F2"), "add");
    PayeeModify = listAction(popup, content, "mnuTiersModifier", QStringLiteral("Modificar"), QStringLiteral("F3"), "edit");
    PayeeDelete = listAction(popup, content, "mnuTiersSupprimer", QStringLiteral("Eliminar"), QStringLiteral("F4"), "delete");
    popup->addSeparator();
    PayeeSearch = listAction(popup, content, "mnuTiersRechercher", QStringLiteral("Buscar"), QString(), "search");
    PayeeOperations = listAction(popup, content, "mnuTiersOperations", QStringLiteral("Ver las operaciones"), QString(), "list");
    popup->addSeparator(); // the print command follows (buildCommands)
    attachListPopup(grid, popup, this);

    QPushButton *print = listPageButton("btnTiersImprimer", QStringLiteral("Imprimir los terceros"), QStringLiteral("print"));
    PrintButtons.append(print);
    btnPayeeOperations = listPageButton("btnTiersOperations", QStringLiteral("Ver las operaciones"), QStringLiteral("list"));
    PayeeDetails = new QLabel;
    PayeeDetails->setObjectName(QStringLiteral("LabelTiersDetails"));
    QWidget *panel = buildListPanel(
        QStringLiteral("Acciones"),
        {listPageButton("btnTiersAjouter", QStringLiteral("Añadir un tercero"), QStringLiteral("add")),
         listPageButton("btnTiersModifier", QStringLiteral("Modificar el tercero"), QStringLiteral("edit")),
         listPageButton("btnTiersSupprimer", QStringLiteral("Eliminar el tercero"), QStringLiteral("delete")),
         listPageButton("btnTiersRechercher", QStringLiteral("Buscar un tercero"), QStringLiteral("search")),
         btnPayeeOperations, print},
        PayeeDetails, popup, "SpeedBPopTiers");
    placeBesideGrid(content, panel, grid);
    return content;
}

// ---- The commands ----------------------------------------------------------------------------

void PayeesPage::buildCommands(QWidget *payeesPage, QAction *print)
{
    m_print = print;
    // The commands: page buttons and pop-up menu entries.
    using Handler = void (PayeesPage::*)();
    const struct
    {
        QWidget *page;
        const char *button;
        QAction *action;    // null: not in the pop-up menu
        Handler handler;
    } commands[] = {
        {payeesPage, "btnTiersAjouter", PayeeAdd, &PayeesPage::addPayee},
        {payeesPage, "btnTiersModifier", PayeeModify, &PayeesPage::modifyPayee},
        {payeesPage, "btnTiersSupprimer", PayeeDelete, &PayeesPage::deletePayee},
        {payeesPage, "btnTiersRechercher", PayeeSearch, &PayeesPage::searchPayee},
        {payeesPage, "btnTiersOperations", PayeeOperations, &PayeesPage::showPayeeOperations},
    };
    for (const auto &c : commands) {
        const Handler handler = c.handler;
        QPushButton *b = c.page->findChild<QPushButton *>(QString::fromLatin1(c.button));
        Q_ASSERT_X(b, "buildListCommands", c.button);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        if (c.action)
            connect(c.action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    }
    // A double click on a grid row modifies the record.
    for (auto [grid, handler] : {std::pair{GridPayees, &PayeesPage::modifyPayee}}) {
        connect(grid, &QAbstractItemView::doubleClicked, this, [this, handler](const QModelIndex &i) {
            if (i.isValid())
                (this->*handler)();
        });
    }
    // The pop-up menus offer the commands on one record only when one is selected.
    const auto enableWhenSelected = [this](QMenu *menu, QList<QAction *> actions, std::function<bool()> selected) {
        connect(menu, &QMenu::aboutToShow, this, [actions, selected] {
            const bool on = selected();
            for (QAction *a : actions)
                a->setEnabled(on);
        });
    };
    enableWhenSelected(mnupopPayees, {PayeeModify, PayeeDelete, PayeeOperations},
                       [this] { return selectedPayee() != nullptr; });

    // The details of the selected record.
    const auto showPayeeDetails = [this] { PayeeDetails->setText(payeeDetailsText(selectedPayee())); };
    connect(GridPayees->selectionModel(), &QItemSelectionModel::currentRowChanged, this, showPayeeDetails);
    connect(payeesModel, &QAbstractItemModel::modelReset, this, showPayeeDetails);

    // The print command of the page, shown with it.
    for (QMenu *m : {mnupopPayees})
        m->addAction(print);
    for (QPushButton *b : PrintButtons)
        connect(b, &QPushButton::clicked, print, &QAction::trigger);
    connect(print, &QAction::changed, this, [this] { updateCommands(); });
    // What the print command prints on the page.
    new PagePrinter(payeesPage, [this] { printPayees(); });

    showPayeeDetails();
    updateCommands();
}

void PayeesPage::updateCommands()
{
    if (!GridPayees)
        return;
    const bool filter = isSignalConnected(QMetaMethod::fromSignal(&PayeesPage::filterRequested));
    for (QPushButton *b : {btnPayeeOperations})
        if (b)
            b->setVisible(filter);
    for (QAction *a : {PayeeOperations})
        if (a)
            a->setVisible(filter);
    QAction *print = m_print;
    for (QPushButton *b : PrintButtons)
        b->setVisible(print && print->isVisible());
    // The selected rows in the program's selection colours.
    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(GridPayees)}) {
        QPalette p = v->palette();
        const QColor select = colorFromValue(m_workspace.options.ColorSelect);
        const QColor text = colorFromValue(m_workspace.options.ColorFontSelect);
        if (p.color(QPalette::Active, QPalette::Highlight) == select
            && p.color(QPalette::Active, QPalette::HighlightedText) == text)
            continue;
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(g, QPalette::Highlight, select);
            p.setColor(g, QPalette::HighlightedText, text);
        }
        v->setPalette(p);
    }
}

// ---- Payees -------------------------------------------------------------------------------

Payee *PayeesPage::selectedPayee() const
{
    return currentRecord(GridPayees, payeesModel);
}

void PayeesPage::selectPayee(const Payee *t)
{
    selectGridRow(GridPayees, payeesModel->rowOf(t));
}

void PayeesPage::addPayee()
{
    PayeeDialog form(m_session.prompts(), m_workspace.categories, m_workspace.options.Ok_CompletList, m_window);
    form.setWindowTitle(QStringLiteral("Añadir un tercero"));
    if (form.exec() != QDialog::Accepted)
        return;
    const PayeeFields f = form.Fields();
    Payee *added = nullptr;
    switch (AddPayee(m_session.account().Payees, f, form.PayeeAmountText, &added)) {
    case PayeeAddResult::NameMissing:
        return;
    case PayeeAddResult::Duplicate:
        m_session.prompts().showMessage(kPayeeDuplicate, mtInformation, mbOK);
        return;
    case PayeeAddResult::Added:
        break;
    }
    refreshPayeesGrid();
    selectPayee(added);
}

void PayeesPage::modifyPayee()
{
    Payee *t = selectedPayee();
    if (!t)
        return;
    PayeeDialog form(m_session.prompts(), m_workspace.categories, m_workspace.options.Ok_CompletList, m_window);
    form.setWindowTitle(QStringLiteral("Modificar el tercero"));
    form.setFields(payeeFieldsOf(*t));
    if (form.exec() != QDialog::Accepted)
        return;
    // The payee may have gone meanwhile (the shared file read again).
    if (m_session.account().Payees.indexOf(t) < 0)
        return;
    const PayeeFields f = form.Fields();
    if (!storedPayeeName(f.Name).trimmed().isEmpty())
        ModifyPayee(m_session.account().Payees, *t, f, form.PayeeAmountText);
    refreshPayeesGrid();
    selectPayee(t);
}

void PayeesPage::deletePayee()
{
    Payee *t = selectedPayee();
    if (!t)
        return;
    const int row = GridPayees->currentIndex().row();
    if (m_session.prompts().showMessage(deletePayeeQuestion(t->Name), mtConfirmation, mbYes | mbNo, mrNo) != mrYes)
        return;
    DeletePayee(m_session.account().Payees, t);
    refreshPayeesGrid();
    selectRowAfterDeletion(GridPayees, row);
}

void PayeesPage::searchPayee()
{
    PayeeSearchDialog form(m_session.prompts(), GridPayees, payeesModel, m_window);
    form.exec();
}

void PayeesPage::showPayeeOperations()
{
    const Payee *t = selectedPayee();
    if (!operationsWanted(m_session.prompts(), m_filterShown(), !m_session.isOpen(), t != nullptr, QStringLiteral("Ningún tercero seleccionado")))
        return;
    ListFilterRequest r;
    r.Payee = t->Name;
    showFilteredRegister(r);
}

// ---- Printing --------------------------------------------------------------------------------

void PayeesPage::printPayees()
{
    QList<Payee> payees;
    if (payeesModel)
        for (const Payee *p : payeesModel->records())
            payees.append(*p);
    runPrintout(m_session.prompts(), m_window, printing::PayeesPrintout(std::move(payees)));
}
