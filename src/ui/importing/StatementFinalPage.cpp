/*
 * Builds the last page of a statement import and turns the user's choices into arguments for the
 * StatementImport it refers to. Scope, mark and selection are kept only in the widgets:
 * checkImport and importInto read them at the moment they run, so the page must still exist, with
 * its list not rebuilt, when the rows are appended. The owner calls rowsReplaced after the final
 * rows change, as the page does not notice that itself. The arrows work apart from the import, on
 * the register reached through the navigator.
 */
#include "ui/importing/StatementFinalPage.h"

#include "model/FieldErrors.h"
#include "ui/importing/ImportLists.h"
#include "register/RegisterModel.h"
#include "ui/register/RegisterNavigator.h"
#include "ui/widgets/RepeatButton.h"
#include "ui/importing/StatementListMenu.h"
#include "model/UserPrompts.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

StatementFinalPage::StatementFinalPage(StatementImport &import, RegisterNavigator *navigator,
                                       const StatementPageOptions &options, QWidget *parent)
    : QWidget(parent), m_import(import), m_navigator(navigator)
{
    auto *outer = new QVBoxLayout(this);

    m_popup = new StatementListMenu(WizardPage::Final, options.popupName, this);
    m_model = new ImportRowsModel(&m_import, ImportRowsModel::View::Final, this);
    m_model->setShowValueDate(options.valueDateColumn);
    // m_list gets its value only when this call returns, so the lambda can serve only for menus
    // asked for later.
    m_list = statementPageList(QStringLiteral("ListImportFinal"), m_model, this, [this] { return preparedPopup(); });
    outer->addWidget(m_list, 1);

    auto *bottom = new QHBoxLayout;
    auto *scope = new QGroupBox(QStringLiteral(" Importar "));
    scope->setObjectName(QStringLiteral("RadioImport"));
    auto *scl = new QVBoxLayout(scope);
    m_scope = new QButtonGroup(this);
    const QString scopes[] = {QStringLiteral("Todas las operaciones"), QStringLiteral("Las operaciones seleccionadas")};
    // The index becomes the button id, and scope() casts that id to ImportScope, so the order of
    // the texts must follow the values of the enum.
    for (int i = 0; i < 2; ++i) {
        auto *r = new QRadioButton(scopes[i]);
        r->setObjectName(QStringLiteral("RadioImport%1").arg(i));
        m_scope->addButton(r, i);
        scl->addWidget(r);
    }
    scl->addStretch();
    bottom->addWidget(scope);

    auto *mark = new QGroupBox(QStringLiteral(" Opciones de importación "));
    mark->setObjectName(QStringLiteral("RadioOptions"));
    auto *mkl = new QVBoxLayout(mark);
    m_mark = new QButtonGroup(this);
    const QString marks[] = {QStringLiteral("No puntear las operaciones importadas"),
                             QStringLiteral("Marcar como \"P\" las operaciones importadas"),
                             QStringLiteral("Marcar como \"A\" las operaciones importadas")};
    // The same rule binds these texts to ImportMark: the third button has id 2 and mark() returns
    // ImportMark(2).
    for (int i = 0; i < 3; ++i) {
        auto *r = new QRadioButton(marks[i]);
        r->setObjectName(QStringLiteral("RadioOptions%1").arg(i));
        m_mark->addButton(r, i);
        mkl->addWidget(r);
    }
    mkl->addStretch();
    bottom->addWidget(mark);

    auto *move = new QGroupBox(QStringLiteral("Cambiar de línea en la cuenta"));
    move->setObjectName(QStringLiteral("GroupMoveLine"));
    auto *mvl = new QHBoxLayout(move);
    const auto repeatButton = [this](const char *name, QStyle::StandardPixmap icon, const QString &hint) {
        auto *b = new RepeatButton;
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(false);
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(22, 22));
        b->setToolTip(hint);
        b->setFixedSize(48, 38);
        return b;
    };
    auto *prior = repeatButton("RepeatBPrior", QStyle::SP_ArrowUp, QStringLiteral("Anterior"));
    auto *next = repeatButton("RepeatBNext", QStyle::SP_ArrowDown, QStringLiteral("Siguiente"));
    connect(prior, &QToolButton::clicked, this, [this] { moveRegisterRow(-1); });
    connect(next, &QToolButton::clicked, this, [this] { moveRegisterRow(1); });
    mvl->addStretch();
    mvl->addWidget(prior);
    mvl->addWidget(next);
    mvl->addStretch();
    bottom->addWidget(move);

    auto *selection = statementSelectionBox(QStringLiteral("Final"), [this] { selectAll(); }, [this] { selectNone(); },
                                            [this] { invertSelection(); });
    bottom->addStretch();
    bottom->addWidget(selection);
    outer->addLayout(bottom);

    connect(m_popup->selectAllAction(), &QAction::triggered, this, [this] { selectAll(); });
    connect(m_popup->selectNoneAction(), &QAction::triggered, this, [this] { selectNone(); });
    connect(m_popup->invertAction(), &QAction::triggered, this, [this] { invertSelection(); });

    // An exclusive group starts with no button checked and its checkedId() is then -1, which is no
    // valid scope or mark.
    resetChoices();
}

void StatementFinalPage::rowsReplaced()
{
    m_model->reload();
}

ImportScope StatementFinalPage::scope() const { return ImportScope(m_scope->checkedId()); }

ImportMark StatementFinalPage::mark() const { return ImportMark(m_mark->checkedId()); }

// button() looks a button up by id and returns null for an unknown one, so both enum values used
// here must lie within the ids given in the constructor.
void StatementFinalPage::resetChoices()
{
    m_scope->button(int(ImportScope::All))->setChecked(true);
    m_mark->button(int(ImportMark::None))->setChecked(true);
}

QList<int> StatementFinalPage::selectedPositions() const { return m_list->selectedPositions(); }

bool StatementFinalPage::checkImport(UserPrompts &prompts)
{
    const ImportCheck check = m_import.checkImport(scope(), selectedPositions());
    if (check.ok())
        return true;
    // The messages are all tied to the list, the one widget where the user can put the selection
    // right.
    FieldErrors errors;
    for (const QString &e : check.errors)
        errors.addError(e, m_list);
    errors.ShowErrors(prompts, check.title);
    return false;
}

int StatementFinalPage::importInto(AccountEdit &edit)
{
    return m_import.ImportIntoAccount(edit, scope(), selectedPositions(), mark());
}

void StatementFinalPage::selectAll()
{
    // The focus goes back to the list because a click on a button takes it away, and the keyboard
    // should go on working on the rows.
    m_list->selectAll();
    m_list->setFocus();
}

void StatementFinalPage::selectNone()
{
    m_list->clearSelection();
    m_list->setFocus();
}

void StatementFinalPage::invertSelection()
{
    m_list->invertSelection();
    m_list->setFocus();
}

QMenu *StatementFinalPage::preparedPopup()
{
    // The menu is brought up to date on each request, since rows, selection and criteria may have
    // changed since the last one.
    m_popup->prepare(m_model->rowCount(), m_list->selectedCount(), m_import.anyCompareCriterion());
    return m_popup;
}

// One row up (not above the first) or down (not past the last) in the
// register behind the dialog.
void StatementFinalPage::moveRegisterRow(int step)
{
    if (!m_navigator || !m_navigator->registerModel())
        return;
    const int rows = m_navigator->registerModel()->rowCount();
    if (rows == 0)
        return;
    const int current = m_navigator->currentRegisterRow();
    // With 5 rows, row 4 and step 1 give qBound(0, 5, 4) = 4, so the row stays. With no current
    // row (-1), down starts at row 0 and up at row 4.
    const int row = current < 0 ? (step > 0 ? 0 : rows - 1) : qBound(0, current + step, rows - 1);
    if (row == current)
        return;
    // The row is selected before the click is reported, so that the click concerns the new row.
    m_navigator->selectRegisterRow(row);
    m_navigator->registerRowClicked();
}
