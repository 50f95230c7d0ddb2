// The payees page: adding, changing, deleting and finding payees, and
// showing the register filtered on one payee.

#include "ui/lists/PayeesPage.h"

#include "model/Account.h"
#include "session/AccountSession.h"
#include "ui/lists/ListPageWidgets.h"
#include "ui/lists/PayeeDialog.h"
#include "ui/lists/PayeeSearchDialog.h"
#include "printing/ListPrintouts.h"
#include "ui/printing/PrintJob.h"
#include "lists/PayeesModel.h"
#include "model/UserPrompts.h"
#include "session/Workspace.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {

// Builds the rich text of the details panel in three blocks: address, bank account and remembered
// operation. A null payee gives a grey placeholder instead. The stored texts go through escaped()
// because the result is read as markup.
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
    // Blank parts are left out and the others joined by one space: codes 1234 and 56 with a blank
    // branch between them and account 7890 give "1234 56 7890".
    for (const QString &s : {t->BankCode, t->BranchCode, t->ControlDigits, t->AccountNumber})
        if (!s.trimmed().isEmpty())
            ccc << escaped(s);
    parts << detailLine(QStringLiteral("CCC"), ccc.join(QLatin1Char(' ')));
    QString remembered;
    // The flag decides, not the stored texts: with AutoComplete off the block says "Ninguna" even
    // if a category or amount is still stored, and with it on but nothing stored it says "Sí".
    if (t->AutoComplete) {
        QStringList lines;
        QString cat = escaped(t->Category);
        // Category "Casa" with subcategory "Luz" gives "Casa : Luz"; without a subcategory the
        // category stands alone.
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
    m_model = new PayeesModel(this);
    // The grid follows every change of the payees of the open account.
    connect(&session, &AccountSession::changed, this, [this](const AccountChange &change) {
        // Changes that leave the lists alone skip the refill, so they do not disturb the rows
        // shown.
        if (change.lists())
            refreshGrid();
    });
}

void PayeesPage::refreshGrid()
{
    // The model receives pointers to the account's own payees, not copies, so the record selected
    // in the grid is the very object the commands change. The rows must therefore be refilled
    // whenever a payee is added or removed.
    Account &account = m_session.account();
    account.sortPayees();
    std::vector<Payee *> rows;
    rows.reserve(size_t(account.Payees.count()));
    for (Payee *p : account.Payees)
        rows.push_back(p);
    m_model->setRecords(std::move(rows));
}

// ---- Building the page -----------------------------------------------------------------------

QWidget *PayeesPage::buildContent(QTableView *grid)
{
    // buildCommands() uses this grid, the actions and the details label, so this method has to run
    // before it.
    m_grid = grid;

    auto *content = new QWidget;
    QMenu *popup = newPopupMenu("mnupopTerceros");
    m_addAction = popupMenuAction(popup, content, "mnuTiersAjouter", QStringLiteral("Añadir"), QStringLiteral("F2"), "add");
    m_modifyAction = popupMenuAction(popup, content, "mnuTiersModifier", QStringLiteral("Modificar"), QStringLiteral("F3"), "edit");
    m_deleteAction = popupMenuAction(popup, content, "mnuTiersSupprimer", QStringLiteral("Eliminar"), QStringLiteral("F4"), "delete");
    popup->addSeparator();
    m_searchAction = popupMenuAction(popup, content, "mnuTiersRechercher", QStringLiteral("Buscar"), QString(), "search");
    m_operationsAction = popupMenuAction(popup, content, "mnuTiersOperations", QStringLiteral("Ver las operaciones"), QString(), "list");
    popup->addSeparator(); // the print command follows (buildCommands)
    attachListPopup(grid, popup, this);

    // These two buttons are created ahead of the panel because setCommandWidgets() needs them as
    // well.
    QPushButton *print = listPageButton("btnTiersImprimer", QStringLiteral("Imprimir los terceros"), QStringLiteral("print"));
    QPushButton *operations = listPageButton("btnTiersOperations", QStringLiteral("Ver las operaciones"), QStringLiteral("list"));
    setCommandWidgets(grid, m_operationsAction, operations, print);
    m_detailsLabel = new QLabel;
    m_detailsLabel->setObjectName(QStringLiteral("LabelTiersDetails"));
    QWidget *panel = buildListPanel(
        QStringLiteral("Acciones"),
        {listPageButton("btnTiersAjouter", QStringLiteral("Añadir un tercero"), QStringLiteral("add")),
         listPageButton("btnTiersModifier", QStringLiteral("Modificar el tercero"), QStringLiteral("edit")),
         listPageButton("btnTiersSupprimer", QStringLiteral("Eliminar el tercero"), QStringLiteral("delete")),
         listPageButton("btnTiersRechercher", QStringLiteral("Buscar un tercero"), QStringLiteral("search")),
         operations, print},
        m_detailsLabel, popup, "SpeedBPopTiers");
    placeBesideGrid(content, panel, grid);
    return content;
}

// ---- The commands ----------------------------------------------------------------------------

void PayeesPage::buildCommands(QWidget *page, QAction *print)
{
    // The commands: page buttons and pop-up menu entries.
    connectCommand(page, "btnTiersAjouter", m_addAction, [this] { addPayee(); });
    // The commands find their buttons by the names given in buildContent(); a name has to be
    // changed in both places.
    connectCommand(page, "btnTiersModifier", m_modifyAction, [this] { modifyPayee(); });
    connectCommand(page, "btnTiersSupprimer", m_deleteAction, [this] { deletePayee(); });
    connectCommand(page, "btnTiersRechercher", m_searchAction, [this] { searchPayee(); });
    connectCommand(page, "btnTiersOperations", m_operationsAction, [this] { showPayeeOperations(); });
    // A double click on a grid row modifies the record.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            modifyPayee();
    });
    // The pop-up menu offers the commands on one record only when one is selected.
    enableWhenSelected({m_modifyAction, m_deleteAction, m_operationsAction}, [this] { return selectedPayee() != nullptr; });

    // The details of the selected record.
    const auto showDetails = [this] { m_detailsLabel->setText(payeeDetailsText(selectedPayee())); };
    // The grid must already show m_model here: QTableView::setModel() installs a new selection
    // model, and this connection would stay on the old one.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, showDetails);
    // A model reset drops the current row without sending currentRowChanged, so after a refill the
    // details need this second signal to stop describing a payee that may be gone.
    connect(m_model, &QAbstractItemModel::modelReset, this, showDetails);

    // The print command of the page, shown with it.
    connectPrint(page, print, [this] { printList(); });

    // No signal has fired yet, so the details and the state of the commands are set once by hand.
    showDetails();
    updateCommands();
}

// ---- Payees -------------------------------------------------------------------------------

Payee *PayeesPage::selectedPayee() const
{
    return currentRecord(m_grid, m_model);
}

void PayeesPage::selectPayee(const Payee *t)
{
    selectGridRow(m_grid, m_model->rowOf(t));
}

// Opens the dialog with blank fields and tries to add what was entered. The outcome is carried out
// of the inner block because the edit must close first: only then does the grid hold the new payee
// for selectPayee() to find.
void PayeesPage::addPayee()
{
    PayeeDialog form(m_session.prompts(), m_workspace.categoryTree, m_workspace.options.Ok_CompletList, m_window);
    form.setWindowTitle(QStringLiteral("Añadir un tercero"));
    if (form.exec() != QDialog::Accepted)
        return;
    const PayeeFields f = form.fields();
    Payee *added = nullptr;
    PayeeAddResult result;
    {
        // Closing the edit refills the grid.
        AccountEdit edit = m_session.edit(RecordChange::Lists);
        // When nothing was added, the edit is discarded rather than closed as a change of the
        // lists.
        result = AddPayee(edit.account().Payees, f, form.amountText(), &added);
        if (result != PayeeAddResult::Added)
            edit.discard();
    }
    switch (result) {
    // A missing name ends the command silently; only a duplicate is reported.
    case PayeeAddResult::NameMissing:
        return;
    case PayeeAddResult::Duplicate:
        m_session.prompts().showMessage(kPayeeDuplicate, mtInformation, mbOK);
        return;
    case PayeeAddResult::Added:
        break;
    }
    selectPayee(added);
}

void PayeesPage::modifyPayee()
{
    Payee *t = selectedPayee();
    if (!t)
        return;
    PayeeDialog form(m_session.prompts(), m_workspace.categoryTree, m_workspace.options.Ok_CompletList, m_window);
    form.setWindowTitle(QStringLiteral("Modificar el tercero"));
    // The dialog works on a copy of the fields, so cancelling leaves the payee as it was.
    form.setFields(payeeFieldsOf(*t));
    if (form.exec() != QDialog::Accepted)
        return;
    // The payee may have gone meanwhile (the shared file read again).
    if (m_session.account().Payees.indexOf(t) < 0)
        return;
    const PayeeFields f = form.fields();
    // The name is tested in the form it would be stored in. If that is blank, none of the other
    // changes are stored either, and the payee is simply selected again.
    if (!storedPayeeName(f.Name).trimmed().isEmpty()) {
        AccountEdit edit = m_session.edit(RecordChange::Lists);
        ModifyPayee(edit.account().Payees, *t, f, form.amountText());
    }
    // The refill sorts the list again, so the payee may now stand on another row; it is looked up
    // by its pointer, not by its old row number.
    selectPayee(t);
}

void PayeesPage::deletePayee()
{
    Payee *t = selectedPayee();
    if (!t)
        return;
    // The row is noted while the payee is still in the grid, since it can no longer be looked up
    // once the payee is deleted.
    const int row = m_grid->currentIndex().row();
    // Any answer other than mrYes keeps the payee.
    if (m_session.prompts().showMessage(deletePayeeQuestion(t->Name), mtConfirmation, mbYes | mbNo, mrNo) != mrYes)
        return;
    {
        // The grid lets go of the payee as the edit closes.
        AccountEdit edit = m_session.edit(RecordChange::Lists);
        if (!DeletePayee(edit.account().Payees, t))
            edit.discard();
    }
    // This has to follow the block above, so that the row is chosen in the refilled grid and not
    // in the one still holding the deleted payee.
    selectRowAfterDeletion(m_grid, row);
}

void PayeesPage::searchPayee()
{
    // The search selects its matches in this page's own grid, so the last payee found is still
    // selected after the window closes, ready for the other commands. Each call creates a new
    // window, so no earlier search text is kept.
    PayeeSearchDialog form(m_session.prompts(), m_grid, m_model, m_window);
    form.exec();
}

void PayeesPage::showPayeeOperations()
{
    const Payee *t = selectedPayee();
    if (!operationsWanted(t != nullptr, QStringLiteral("Ningún tercero seleccionado")))
        return;
    ListFilterRequest r;
    // The register is filtered by the payee's name, not by the record; the rest of the request
    // keeps its defaults.
    r.Payee = t->Name;
    showFilteredRegister(r);
}

// ---- Printing --------------------------------------------------------------------------------

void PayeesPage::printList()
{
    // The printout gets its own copies, in the order of the grid, and so does not depend on the
    // account's records while it runs.
    QList<Payee> payees;
    if (m_model)
        for (const Payee *p : m_model->records())
            payees.append(*p);
    runPrintout(m_session.prompts(), m_window, printing::PayeesPrintout(std::move(payees)));
}
