// The types of payment page: adding, changing and deleting types, and
// showing the register filtered on one type.

#include "PaymentTypesPage.h"

#include "Account.h"
#include "AccountSession.h"
#include "AlignedEdit.h"
#include "ListGridDelegate.h"
#include "ListPageWidgets.h"
#include "PaymentTypeDialog.h"
#include "MainSettings.h"
#include "ListPrintouts.h"
#include "PagePrinter.h"
#include "PrintJob.h"
#include "RegisterModel.h"
#include "PaymentTypesModel.h"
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

QString typeRuleText(const PaymentType &t)
{
    if (t.ModeValue == kModeOn)
        return QStringLiteral("El día %1 (cierre el día %2)").arg(t.DayValue, t.CutOffValue);
    if (t.ModeValue == kModeBefore)
        return QStringLiteral("%1 días antes").arg(t.DayValue);
    if (t.ModeValue == kModeAfter)
        return QStringLiteral("%1 días después").arg(t.DayValue);
    return QStringLiteral("Ninguna: la fecha de la operación");
}

QString typeDetailsText(const PaymentType *t)
{
    if (!t)
        return QStringLiteral("<span style='color:gray'>Ningún tipo seleccionado</span>");
    QStringList parts;
    parts << detailLine(QStringLiteral("Tipo de operación"),
                        t->OperationType == 1 ? QStringLiteral("Ingreso") : QStringLiteral("Gasto"));
    parts << detailLine(QStringLiteral("Fecha valor"), escaped(typeRuleText(*t)));
    return parts.join(QStringLiteral("<br><br>"));
}

} // namespace

PaymentTypesPage::PaymentTypesPage(AccountSession &session, Workspace &workspace, std::function<bool()> filterShown,
                                   std::function<bool()> editorShown, QWidget *window)
    : ListPage(session, workspace, std::move(filterShown), window), m_editorShown(std::move(editorShown))
{
    TypesModel = new PaymentTypesModel(this);
    // Whoever changes the types of the open account says so; the grid follows.
    connect(&session, &AccountSession::listsChanged, this, [this] {
        refreshTypesGrid();
    });
}

void PaymentTypesPage::refreshTypesGrid()
{
    Account &account = m_session.account();
    account.sortTypes();
    std::vector<PaymentType *> rows;
    rows.reserve(size_t(account.Types.count()));
    for (PaymentType *t : account.Types)
        rows.push_back(t);
    TypesModel->setRecords(std::move(rows));
}

// ---- Building the page -----------------------------------------------------------------------

QWidget *PaymentTypesPage::buildTypesContent(QTableView *grid)
{
    GrilleTypes = grid;

    auto *content = new QWidget;
    auto *popup = new QMenu(m_window);
    popup->setObjectName(QStringLiteral("mnupopTipos"));
    mnupopTipos = popup;
    TypeAdd = listAction(popup, content, "mnuTypesAjouter", QStringLiteral("&Añadir"), QStringLiteral("F2"), "add");
    TypeModify = listAction(popup, content, "mnuTypesModifier", QStringLiteral("&Modificar"), QStringLiteral("F3"), "edit");
    TypeDelete = listAction(popup, content, "mnuTypesSupprimer", QStringLiteral("&Eliminar"), QStringLiteral("F4"), "delete");
    popup->addSeparator();
    TypeOperations = listAction(popup, content, "mnuTypesOperations", QStringLiteral("&Ver las operaciones"), QString(), "list");
    popup->addSeparator(); // the print command follows (buildCommands)
    attachListPopup(grid, popup, this);

    QPushButton *print = listPageButton("btnTypesImprimer", QStringLiteral("Imprimir los tipos"), QStringLiteral("print"));
    PrintButtons.append(print);
    btnTypesOperations = listPageButton("btnTypesOperations", QStringLiteral("Ver las operaciones"), QStringLiteral("list"));
    TypeDetails = new QLabel;
    TypeDetails->setObjectName(QStringLiteral("LabelTypeDetails"));
    QWidget *panel = buildListPanel(
        QStringLiteral("Acciones"),
        {listPageButton("btnTypesAjouter", QStringLiteral("Añadir un tipo"), QStringLiteral("add")),
         listPageButton("btnTypesModifier", QStringLiteral("Modificar el tipo"), QStringLiteral("edit")),
         listPageButton("btnTypesSupprimer", QStringLiteral("Eliminar el tipo"), QStringLiteral("delete")),
         btnTypesOperations, print},
        TypeDetails, popup, "SpeedBPopTypes");
    placeBesideGrid(content, panel, grid);
    return content;
}

// ---- The commands ----------------------------------------------------------------------------

void PaymentTypesPage::buildCommands(QWidget *typesPage, QAction *print)
{
    m_print = print;
    // The commands: page buttons and pop-up menu entries.
    using Handler = void (PaymentTypesPage::*)();
    const struct
    {
        QWidget *page;
        const char *button;
        QAction *action;    // null: not in the pop-up menu
        Handler handler;
    } commands[] = {
        {typesPage, "btnTypesAjouter", TypeAdd, &PaymentTypesPage::addPaymentType},
        {typesPage, "btnTypesModifier", TypeModify, &PaymentTypesPage::modifyPaymentType},
        {typesPage, "btnTypesSupprimer", TypeDelete, &PaymentTypesPage::deletePaymentType},
        {typesPage, "btnTypesOperations", TypeOperations, &PaymentTypesPage::showPaymentTypeOperations},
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
    for (auto [grid, handler] : {std::pair{GrilleTypes, &PaymentTypesPage::modifyPaymentType}}) {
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
    enableWhenSelected(mnupopTipos, {TypeModify, TypeDelete, TypeOperations},
                       [this] { return selectedType() != nullptr; });

    // The details of the selected record.
    const auto showTypeDetails = [this] { TypeDetails->setText(typeDetailsText(selectedType())); };
    connect(GrilleTypes->selectionModel(), &QItemSelectionModel::currentRowChanged, this, showTypeDetails);
    connect(TypesModel, &QAbstractItemModel::modelReset, this, showTypeDetails);

    // The print command of the page, shown with it.
    for (QMenu *m : {mnupopTipos})
        m->addAction(print);
    for (QPushButton *b : PrintButtons)
        connect(b, &QPushButton::clicked, print, &QAction::trigger);
    connect(print, &QAction::changed, this, [this] { updateCommands(); });
    // What the print command prints on the page.
    new PagePrinter(typesPage, [this] { printPaymentTypes(); });

    showTypeDetails();
    updateCommands();
}

void PaymentTypesPage::updateCommands()
{
    if (!GrilleTypes)
        return;
    const bool filter = isSignalConnected(QMetaMethod::fromSignal(&PaymentTypesPage::filterRequested));
    for (QPushButton *b : {btnTypesOperations})
        if (b)
            b->setVisible(filter);
    for (QAction *a : {TypeOperations})
        if (a)
            a->setVisible(filter);
    QAction *print = m_print;
    for (QPushButton *b : PrintButtons)
        b->setVisible(print && print->isVisible());
    // The selected rows in the program's selection colours.
    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(GrilleTypes)}) {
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

// ---- Types --------------------------------------------------------------------------------

PaymentType *PaymentTypesPage::selectedType() const
{
    return currentRecord(GrilleTypes, TypesModel);
}

void PaymentTypesPage::selectType(const PaymentType *t)
{
    selectGridRow(GrilleTypes, TypesModel->rowOf(t));
}

void PaymentTypesPage::addPaymentType()
{
    PaymentTypeDialog form(m_session.prompts(), m_window);
    form.setWindowTitle(QStringLiteral("Añadir un tipo"));
    form.setFields(PaymentTypeFields());
    if (form.exec() != QDialog::Accepted)
        return;
    PaymentType *added = nullptr;
    switch (AddType(m_session.account().Types, form.Fields(), &added)) {
    case PaymentTypeSave::NameMissing:
        return;
    case PaymentTypeSave::Duplicate:
        m_session.prompts().messageDialog(kTypeDuplicate, mtError, mbOK);
        return;
    case PaymentTypeSave::Saved:
        break;
    }
    refreshTypesGrid();
    selectType(added);
    if (m_editorShown())
        emit typeAddedWhileEditing(added->Name);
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
    if (m_session.account().Types.indexOf(t) < 0)
        return;
    switch (modifyType(m_session.account().Types, *t, form.Fields())) {
    case PaymentTypeSave::NameMissing:
        return;
    case PaymentTypeSave::Duplicate:
        m_session.prompts().messageDialog(kTypeDuplicate, mtError, mbOK);
        return;
    case PaymentTypeSave::Saved:
        break;
    }
    refreshTypesGrid();
    selectType(t);
}

void PaymentTypesPage::deletePaymentType()
{
    PaymentType *t = selectedType();
    if (!t)
        return;
    const int row = GrilleTypes->currentIndex().row();
    if (m_session.prompts().showMessage(deleteTypeQuestion(t->Name), mtConfirmation, mbYes | mbNo, mrNo) != mrYes)
        return;
    deleteType(m_session.account().Types, t);
    refreshTypesGrid();
    selectRowAfterDeletion(GrilleTypes, row);
}

void PaymentTypesPage::showPaymentTypeOperations()
{
    const PaymentType *t = selectedType();
    if (!operationsWanted(m_session.prompts(), m_filterShown(), !m_session.isOpen(), t != nullptr, QStringLiteral("Ningún tipo seleccionado")))
        return;
    ListFilterRequest r;
    r.Type = t->Name;
    showFilteredRegister(r);
}

// ---- Printing --------------------------------------------------------------------------------

void PaymentTypesPage::printPaymentTypes()
{
    QList<PaymentType> types;
    if (TypesModel)
        for (const PaymentType *t : TypesModel->records())
            types.append(*t);
    runPrintout(m_session.prompts(), m_window, printing::PaymentTypesPrintout(std::move(types)));
}