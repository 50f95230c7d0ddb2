// The types of payment page: adding, changing and deleting types, and
// showing the register filtered on one type.

#include "ui/lists/PaymentTypesPage.h"

#include "model/Account.h"
#include "session/AccountSession.h"
#include "ui/lists/ListPageWidgets.h"
#include "ui/lists/PaymentTypeDialog.h"
#include "printing/ListPrintouts.h"
#include "ui/printing/PrintJob.h"
#include "lists/PaymentTypesModel.h"
#include "model/UserPrompts.h"
#include "session/Workspace.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {

// Keeps the page of payment types in step with the open account. The model holds pointers to the
// account's own types, and each change the session reports on the lists sorts the account's list
// and refills the grid from it. The add, modify and delete commands change the account inside an
// AccountEdit, and wait for that scope to end before they show a message or select a row. The
// constructor makes the model, buildContent then keeps the grid, actions and label, and
// buildCommands needs all of these, so they run in that order.
QString typeRuleText(const PaymentType &t)
{
    // With DayValue 5 and CutOffValue 20 the text reads "El día 5 (cierre el día 20)".
    if (t.ModeValue == kModeOn)
        return QStringLiteral("El día %1 (cierre el día %2)").arg(t.DayValue, t.CutOffValue);
    if (t.ModeValue == kModeBefore)
        return QStringLiteral("%1 días antes").arg(t.DayValue);
    if (t.ModeValue == kModeAfter)
        return QStringLiteral("%1 días después").arg(t.DayValue);
    // A ModeValue that matches none of the three modes ends here, so the value date is shown as
    // the operation's own date.
    return QStringLiteral("Ninguna: la fecha de la operación");
}

QString typeDetailsText(const PaymentType *t)
{
    // Null means that no row is selected; the gray text then takes the place of the details.
    if (!t)
        return QStringLiteral("<span style='color:gray'>Ningún tipo seleccionado</span>");
    QStringList parts;
    // OperationType 1 is income; whatever else is stored reads as an expense.
    parts << detailLine(QStringLiteral("Tipo de operación"),
                        t->OperationType == 1 ? QStringLiteral("Ingreso") : QStringLiteral("Gasto"));
    // The label receives HTML, so the rule text, which includes stored values, goes through
    // escaped() first.
    parts << detailLine(QStringLiteral("Fecha valor"), escaped(typeRuleText(*t)));
    return parts.join(QStringLiteral("<br><br>"));
}

// Whether the type was added or changed; a refused name is said first.
bool typeSaved(UserPrompts &prompts, PaymentTypeSave result)
{
    // A missing name fails without a message, a duplicate one with an error. Callers must stop on
    // false, since no type was added or changed.
    switch (result) {
    case PaymentTypeSave::NameMissing:
        return false;
    case PaymentTypeSave::Duplicate:
        prompts.messageDialog(kTypeDuplicate, mtError, mbOK);
        return false;
    case PaymentTypeSave::Saved:
        break;
    }
    return true;
}

} // namespace

PaymentTypesPage::PaymentTypesPage(AccountSession &session, Workspace &workspace, std::function<bool()> filterShown,
                                   QWidget *window)
    : ListPage(session, workspace, std::move(filterShown), window)
{
    // Made before the connection below, because refreshGrid fills it; the page owns it as its
    // parent.
    m_model = new PaymentTypesModel(this);
    // The grid follows every change of the types of the open account.
    connect(&session, &AccountSession::changed, this, [this](const AccountChange &change) {
        // Changes that leave the lists alone do not refill the grid, so its selection is not
        // disturbed by them.
        if (change.lists())
            refreshGrid();
    });
}

void PaymentTypesPage::refreshGrid()
{
    Account &account = m_session.account();
    // This sorts the account's own list, not a copy, so the grid rows and Account::Types share one
    // order.
    account.sortTypes();
    std::vector<PaymentType *> rows;
    rows.reserve(size_t(account.Types.count()));
    // Pointers are copied, not records. They stay good only while the account keeps the types,
    // which is why each change of the lists must refill the model.
    for (PaymentType *t : account.Types)
        rows.push_back(t);
    m_model->setRecords(std::move(rows));
}

// ---- Building the page -----------------------------------------------------------------------

QWidget *PaymentTypesPage::buildContent(QTableView *grid)
{
    // Kept for buildCommands and the selection methods, which use it without a null check.
    m_grid = grid;

    auto *content = new QWidget;
    QMenu *popup = newPopupMenu("mnupopTipos");
    m_addAction = popupMenuAction(popup, content, "mnuTypesAjouter", QStringLiteral("&Añadir"), QStringLiteral("F2"), "add");
    m_modifyAction = popupMenuAction(popup, content, "mnuTypesModifier", QStringLiteral("&Modificar"), QStringLiteral("F3"), "edit");
    m_deleteAction = popupMenuAction(popup, content, "mnuTypesSupprimer", QStringLiteral("&Eliminar"), QStringLiteral("F4"), "delete");
    popup->addSeparator();
    m_operationsAction = popupMenuAction(popup, content, "mnuTypesOperations", QStringLiteral("&Ver las operaciones"), QString(), "list");
    popup->addSeparator(); // the print command follows (buildCommands)
    attachListPopup(grid, popup, this);

    QPushButton *print = listPageButton("btnTypesImprimer", QStringLiteral("Imprimir los tipos"), QStringLiteral("print"));
    QPushButton *operations = listPageButton("btnTypesOperations", QStringLiteral("Ver las operaciones"), QStringLiteral("list"));
    setCommandWidgets(grid, m_operationsAction, operations, print);
    m_detailsLabel = new QLabel;
    m_detailsLabel->setObjectName(QStringLiteral("LabelTypeDetails"));
    // buildCommands passes the names of the four buttons other than print to connectCommand again,
    // so a name changed here must be changed there too.
    QWidget *panel = buildListPanel(
        QStringLiteral("Acciones"),
        {listPageButton("btnTypesAjouter", QStringLiteral("Añadir un tipo"), QStringLiteral("add")),
         listPageButton("btnTypesModifier", QStringLiteral("Modificar el tipo"), QStringLiteral("edit")),
         listPageButton("btnTypesSupprimer", QStringLiteral("Eliminar el tipo"), QStringLiteral("delete")),
         operations, print},
        m_detailsLabel, popup, "SpeedBPopTypes");
    placeBesideGrid(content, panel, grid);
    return content;
}

// ---- The commands ----------------------------------------------------------------------------

void PaymentTypesPage::buildCommands(QWidget *page, QAction *print)
{
    // The commands: page buttons and pop-up menu entries.
    connectCommand(page, "btnTypesAjouter", m_addAction, [this] { addPaymentType(); });
    connectCommand(page, "btnTypesModifier", m_modifyAction, [this] { modifyPaymentType(); });
    connectCommand(page, "btnTypesSupprimer", m_deleteAction, [this] { deletePaymentType(); });
    connectCommand(page, "btnTypesOperations", m_operationsAction, [this] { showPaymentTypeOperations(); });
    // A double click on a grid row modifies the record.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            modifyPaymentType();
    });
    // The pop-up menu offers the commands on one record only when one is selected.
    enableWhenSelected({m_modifyAction, m_deleteAction, m_operationsAction}, [this] { return selectedType() != nullptr; });

    // The details of the selected record.
    const auto showDetails = [this] { m_detailsLabel->setText(typeDetailsText(selectedType())); };
    // Setting a model on a view gives it a new selection model, so the grid must already show
    // m_model here, or this connection would stay on the old one.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, showDetails);
    // A selection model that is reset clears its current row without emitting currentRowChanged,
    // so a refill needs this second connection to renew the label.
    connect(m_model, &QAbstractItemModel::modelReset, this, showDetails);

    // The print command of the page, shown with it.
    connectPrint(page, print, [this] { printList(); });

    // No signal has come yet, so the label gets its first text by hand.
    showDetails();
    updateCommands();
}

// ---- Types --------------------------------------------------------------------------------

PaymentType *PaymentTypesPage::selectedType() const
{
    return currentRecord(m_grid, m_model);
}

void PaymentTypesPage::selectType(const PaymentType *t)
{
    // The row is looked up by pointer in the model, so the type must already be among the records
    // of the last refill.
    selectGridRow(m_grid, m_model->rowOf(t));
}

void PaymentTypesPage::addPaymentType()
{
    PaymentTypeDialog form(m_session.prompts(), m_window);
    form.setWindowTitle(QStringLiteral("Añadir un tipo"));
    // Default fields give an empty starting point, where modifyPaymentType presets those of the
    // record.
    form.setFields(PaymentTypeFields());
    if (form.exec() != QDialog::Accepted)
        return;
    PaymentType *added = nullptr;
    PaymentTypeSave result;
    {
        // The grid refills and an editor open takes the new type.
        AccountEdit edit = m_session.edit(RecordChange::Lists);
        // AddType hands the new record back through `added`, which is read only once typeSaved has
        // confirmed the result.
        result = AddType(edit, form.fields(), &added);
    }
    // The edit has ended by now, so the account is not held in an edit while an error message
    // waits for its answer.
    if (!typeSaved(m_session.prompts(), result))
        return;
    // The new type has a row only after the refill that follows the edit.
    selectType(added);
}

void PaymentTypesPage::modifyPaymentType()
{
    PaymentType *t = selectedType();
    if (!t)
        return;
    PaymentTypeDialog form(m_session.prompts(), m_window);
    form.setWindowTitle(QStringLiteral("Cambiar el tipo"));
    form.setFields(typeFieldsOf(*t));
    if (form.exec() != QDialog::Accepted)
        return;
    // The dialog runs its own event loop, during which the type may have left the account. The
    // search compares pointers and does not read through `t`, so it must come before the first use
    // of the record.
    if (m_session.account().Types.indexOf(t) < 0)
        return;
    PaymentTypeSave result;
    {
        AccountEdit edit = m_session.edit(RecordChange::Lists);
        result = modifyType(edit.account().Types, *t, form.fields());
        // A refused name leaves nothing to record, so the edit is dropped.
        if (result != PaymentTypeSave::Saved)
            edit.discard();
    }
    if (!typeSaved(m_session.prompts(), result))
        return;
    // The refill sorts the list again, so the type may now stand on another row; it is found by
    // pointer, not by its old row.
    selectType(t);
}

void PaymentTypesPage::deletePaymentType()
{
    PaymentType *t = selectedType();
    if (!t)
        return;
    // Noted before the deletion, because the refill loses the current index and `t` must not be
    // used once the type is gone.
    const int row = m_grid->currentIndex().row();
    if (m_session.prompts().showMessage(deleteTypeQuestion(t->Name), mtConfirmation, mbYes | mbNo, mrNo) != mrYes)
        return;
    {
        AccountEdit edit = m_session.edit(RecordChange::Lists);
        // False means that the type was not deleted, and the edit is dropped.
        if (!deleteType(edit.account().Types, t))
            edit.discard();
    }
    selectRowAfterDeletion(m_grid, row);
}

void PaymentTypesPage::showPaymentTypeOperations()
{
    // `t` may be null here: reading its name below relies on operationsWanted returning false when
    // its first argument is false.
    const PaymentType *t = selectedType();
    if (!operationsWanted(t != nullptr, QStringLiteral("Ningún tipo seleccionado")))
        return;
    ListFilterRequest r;
    // The filter goes by the type's name, not by the record.
    r.Type = t->Name;
    showFilteredRegister(r);
}

// ---- Printing --------------------------------------------------------------------------------

void PaymentTypesPage::printList()
{
    // The types are copied by value in the order of the model, so the printout has its own records
    // and does not depend on the grid.
    QList<PaymentType> types;
    if (m_model)
        for (const PaymentType *t : m_model->records())
            types.append(*t);
    runPrintout(m_session.prompts(), m_window, printing::PaymentTypesPrintout(std::move(types)));
}
