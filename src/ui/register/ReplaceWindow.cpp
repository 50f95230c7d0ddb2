#include "ReplaceWindow.h"

#include "PanelWidgets.h"
#include "Account.h"
#include "AccountFile.h"
#include "AccountSession.h"
#include "RegisterModel.h"
#include "HelpViewer.h"
#include "RegisterNavigator.h"
#include "SearchWindow.h"
#include "UserPrompts.h"
#include "Utils.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

bool sameText(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

} // namespace

bool replaceInOperation(Operation &op, const QString &search, const QString &replacement, int field)
{
    const auto replaceField = [&](QString &value) {
        if (!sameText(value, search))
            return false;
        value = replacement;
        return true;
    };
    switch (field) {
    case ReplaceType: return replaceField(op.Type);
    case ReplacePayee: return replaceField(op.Payee);
    case ReplaceNote: return replaceField(op.Notes);
    case ReplaceCat:
    case ReplaceSCat: {
        const bool sub = field == ReplaceSCat;
        if (!op.isSplit())
            return replaceField(sub ? op.Subcategory : op.Category);
        bool any = false;
        for (SplitLine &line : op.Splits) {
            const QString &value = sub ? static_cast<const QString &>(line.Subcategory) : static_cast<const QString &>(line.Category);
            if (!sameText(value, search))
                continue;
            if (sub)
                line.Subcategory = replacement;
            else
                line.Category = replacement;
            any = true;
        }
        return any;
    }
    default: return false;
    }
}

ReplaceWindow::ReplaceWindow(AccountSession &session, RegisterNavigator &navigator, QWidget *parent)
    : ToolDialog(QStringLiteral("FormReplace"), ToolWindowOrder::Replace, HelpContext::Replace, parent),
      m_session(session), m_navigator(navigator)
{
    setWindowTitle(QStringLiteral("Reemplazar"));

    EditSearch = new QLineEdit;
    EditSearch->setObjectName(QStringLiteral("EditSearch"));
    EditSearch->setMinimumWidth(260);
    EditReplace = new QLineEdit;
    EditReplace->setObjectName(QStringLiteral("EditReplace"));
    EditReplace->setMaxLength(50);
    EditReplace->installEventFilter(this);
    ListSearch = new QComboBox;
    ListSearch->setObjectName(QStringLiteral("ListSearch"));
    ListSearch->addItems({QStringLiteral("Tipo"), QStringLiteral("Tercero"), QStringLiteral("Categoría"),
                          QStringLiteral("Subcategoría"), QStringLiteral("Nota")});
    ListSearch->setCurrentIndex(0);

    ButtonReplace = new QPushButton(QStringLiteral("&Reemplazar"));
    ButtonReplace->setObjectName(QStringLiteral("ButtonReplace"));
    ButtonReplace->setDefault(true);
    ButtonAll = new QPushButton(QStringLiteral("Reemplazar &todo"));
    ButtonAll->setObjectName(QStringLiteral("ButtonAll"));
    ButtonAll->setAutoDefault(false);
    ButtonClose = commandButton(QStringLiteral("&Cerrar"), "ButtonClose");
    ButtonHelp = commandButton(QStringLiteral("&Ayuda"), "ButtonHelp");

    QGridLayout *fields = searchFieldsGrid(EditSearch, ListSearch);
    fields->addItem(new QSpacerItem(0, 8), 2, 0);
    fields->addWidget(boldPanelLabel(QStringLiteral("Reemplazar por")), 3, 0);
    fields->addWidget(EditReplace, 4, 0);
    fields->setColumnStretch(0, 1);

    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addStretch();

    layOutTool(left, {ButtonReplace, ButtonAll, ButtonClose, ButtonHelp});

    connect(EditSearch, &QLineEdit::textChanged, this, &ReplaceWindow::editSearchChange);
    connect(ListSearch, &QComboBox::currentIndexChanged, this, &ReplaceWindow::listSearchClick);
    connect(ButtonReplace, &QPushButton::clicked, this, &ReplaceWindow::buttonReplaceClick);
    connect(ButtonAll, &QPushButton::clicked, this, &ReplaceWindow::buttonAllClick);
    connect(ButtonClose, &QPushButton::clicked, this, &ToolDialog::buttonCloseClick);
    connect(ButtonHelp, &QPushButton::clicked, this, &ToolDialog::buttonHelpClick);
    editSearchChange();
}

void ReplaceWindow::formShow()
{
    editSearchChange();
    EditSearch->setFocus(Qt::OtherFocusReason);
    EditSearch->selectAll();
    ReplaceRow = 1;
}

void ReplaceWindow::editSearchChange()
{
    ReplaceRow = 1;
    const bool any = !EditSearch->text().isEmpty();
    ButtonReplace->setEnabled(any);
    ButtonAll->setEnabled(any);
}

void ReplaceWindow::listSearchClick() { ReplaceRow = 1; }

bool ReplaceWindow::eventFilter(QObject *watched, QEvent *event)
{
    // No blank at the very start of the replacement.
    if (watched == EditReplace && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const int start = EditReplace->hasSelectedText() ? EditReplace->selectionStart() : EditReplace->cursorPosition();
        if (k->text() == QLatin1String(" ") && start == 0)
            return true;
    }
    return ToolDialog::eventFilter(watched, event);
}

void ReplaceWindow::buttonReplaceClick()
{
    searchReplace(EditSearch->text(), EditReplace->text(), false, ListSearch->currentIndex());
}

void ReplaceWindow::buttonAllClick()
{
    searchReplace(EditSearch->text(), EditReplace->text(), true, ListSearch->currentIndex());
}

int ReplaceWindow::searchReplace(const QString &search, const QString &typed, bool all, int field)
{
    const QString replacement = replaceReservedChars(typed);
    if (replacement == kSplitCategory) {
        m_session.prompts().showMessage(QStringLiteral("El valor %1 es una palabra reservada de %2")
                                            .arg(kSplitCategory, kProductName),
                                        mtInformation, mbOK);
        return -1;
    }
    if (search.isEmpty())
        return 0;
    RegisterModel *model = m_navigator.registerModel();
    const int rows = model ? model->rowCount() : 0;
    int changed = 0;
    int firstRow = 0;
    {
        // One replacement leaves the register's rows as they are (the search
        // goes on from the next one): the register is only repainted. All of
        // them refill it.
        AccountEdit edit = m_session.edit(all ? RecordChanges(RecordChange::Operations) : RecordChanges());
        for (int row = qMax(1, ReplaceRow); row <= rows; ++row) {
            Operation *op = model->operationAt(row - 1);
            if (!op || !replaceInOperation(*op, search, replacement, field))
                continue;
            ++changed;
            if (!firstRow)
                firstRow = row;
            if (!all)
                break;
        }
        // Only an account that changed is marked so (its next write then dates
        // the change).
        if (!changed)
            edit.discard();
        edit.select(m_navigator.currentOperation());
    }

    if (!all) {
        if (!changed) {
            m_session.prompts().showMessage(QStringLiteral("Registro no encontrado"), mtInformation, mbOK);
            ReplaceRow = 1;
            return 0;
        }
        m_navigator.selectRegisterRow(firstRow - 1);
        m_navigator.registerRowClicked();
        if (firstRow < rows)
            ReplaceRow = firstRow + 1;
        else
            ReplaceRow = firstRow;
        m_navigator.registerView()->viewport()->update();
        return changed;
    }

    if (!changed) {
        m_session.prompts().showMessage(QStringLiteral("Registro no encontrado"), mtInformation, mbOK);
        return 0;
    }
    m_session.prompts().showMessage(QStringLiteral("Reemplazo terminado"), mtInformation, mbOK);
    m_navigator.registerRowClicked();
    return changed;
}
