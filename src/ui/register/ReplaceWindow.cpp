/*
 * Replaces a whole field value in the register's operations, one match at a time or in every match
 * down to the last row. The two replace buttons hand the typed texts and the field index to
 * searchReplace, which walks the register model's rows, has replaceInOperation change the matching
 * operations and keeps the changes inside one AccountEdit. m_replaceRow is the state kept between
 * presses: the 1-based row where the next run starts, moved past each single replacement and set
 * back to 1 when the text or field changes, the window is shown or a single replacement finds
 * nothing.
 */
#include "ui/register/ReplaceWindow.h"

#include "ui/widgets/PanelWidgets.h"
#include "model/Account.h"
#include "storage/AccountFile.h"
#include "session/AccountSession.h"
#include "register/RegisterModel.h"
#include "ui/help/HelpViewer.h"
#include "ui/register/RegisterNavigator.h"
#include "ui/register/SearchWindow.h"
#include "model/UserPrompts.h"
#include "model/Utils.h"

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

// Only letter case is ignored: "casa" equals "Casa", but not "Casa nueva", since the whole value
// is compared.
bool sameText(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

} // namespace

// Writes straight into the operation it is given, so the caller must already hold an edit on the
// account. The field number follows ReplaceField, which differs from SearchField: category is 2
// here and 3 there, so the two are not interchangeable.
bool replaceInOperation(Operation &op, const QString &search, const QString &replacement, int field)
{
    // Reports a match even when the replacement equals the old value, so such a row still counts
    // as changed. An empty replacement empties the field.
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
        // An operation that is not split carries its own category and subcategory; a split one is
        // handled line by line below.
        if (!op.isSplit())
            return replaceField(sub ? op.Subcategory : op.Category);
        // Lines do not stop at the first match. With the categories Casa, Coche, Casa, a search
        // for "casa" changes the first and third lines, yet the operation reports one plain true
        // and counts as one row.
        bool any = false;
        for (SplitLine &line : op.Splits) {
            // The casts give both arms of the conditional the same type. The reference is const
            // and serves the comparison only; the writes below go to the line's field itself, so
            // that field type's own assignment applies.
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
    // A field number outside the list, such as the -1 of a combo without a choice, matches
    // nothing.
    default: return false;
    }
}

// The order of the items put in the field list must stay that of ReplaceField, because the combo's
// index is passed on unchanged as the field number.
ReplaceWindow::ReplaceWindow(AccountSession &session, RegisterNavigator &navigator, QWidget *parent)
    : ToolDialog(QStringLiteral("FormReplace"), ToolWindowOrder::Replace, HelpContext::Replace, parent),
      m_session(session), m_navigator(navigator)
{
    setWindowTitle(QStringLiteral("Reemplazar"));

    m_textEdit = new QLineEdit;
    m_textEdit->setObjectName(QStringLiteral("EditSearch"));
    m_textEdit->setMinimumWidth(260);
    m_replacementEdit = new QLineEdit;
    m_replacementEdit->setObjectName(QStringLiteral("EditReplace"));
    m_replacementEdit->setMaxLength(50);
    m_replacementEdit->installEventFilter(this);
    m_fieldCombo = new QComboBox;
    m_fieldCombo->setObjectName(QStringLiteral("ListSearch"));
    m_fieldCombo->addItems({QStringLiteral("Tipo"), QStringLiteral("Tercero"), QStringLiteral("Categoría"),
                          QStringLiteral("Subcategoría"), QStringLiteral("Nota")});
    m_fieldCombo->setCurrentIndex(0);

    m_replaceButton = new QPushButton(QStringLiteral("&Reemplazar"));
    m_replaceButton->setObjectName(QStringLiteral("ButtonReplace"));
    m_replaceButton->setDefault(true);
    m_replaceAllButton = new QPushButton(QStringLiteral("Reemplazar &todo"));
    m_replaceAllButton->setObjectName(QStringLiteral("ButtonAll"));
    // Without auto-default this button does not take over as the default one when it gets the
    // focus, so replacing one match stays the default action.
    m_replaceAllButton->setAutoDefault(false);
    m_closeButton = commandButton(QStringLiteral("&Cerrar"), "ButtonClose");
    m_helpButton = commandButton(QStringLiteral("&Ayuda"), "ButtonHelp");

    QGridLayout *fields = searchFieldsGrid(m_textEdit, m_fieldCombo);
    // searchFieldsGrid fills rows 0 and 1, so the replacement's gap, caption and field go in rows
    // 2 to 4.
    fields->addItem(new QSpacerItem(0, 8), 2, 0);
    fields->addWidget(boldPanelLabel(QStringLiteral("Reemplazar por")), 3, 0);
    fields->addWidget(m_replacementEdit, 4, 0);
    fields->setColumnStretch(0, 1);

    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addStretch();

    layOutTool(left, {m_replaceButton, m_replaceAllButton, m_closeButton, m_helpButton});

    connect(m_textEdit, &QLineEdit::textChanged, this, &ReplaceWindow::searchTextChanged);
    // Matches in another field may lie above the current position, so the run starts over at the
    // first row.
    connect(m_fieldCombo, &QComboBox::currentIndexChanged, this, [this] { m_replaceRow = 1; });
    connect(m_replaceButton, &QPushButton::clicked, this, &ReplaceWindow::replaceOne);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &ReplaceWindow::replaceAll);
    connect(m_closeButton, &QPushButton::clicked, this, &ToolDialog::buttonCloseClick);
    connect(m_helpButton, &QPushButton::clicked, this, &ToolDialog::buttonHelpClick);
    // The search text is still empty here, so this call disables both replace buttons.
    searchTextChanged();
}

// The text of the last use is kept but selected, so typing overwrites it, and the run starts over
// at the first row.
void ReplaceWindow::formShow()
{
    searchTextChanged();
    m_textEdit->setFocus(Qt::OtherFocusReason);
    m_textEdit->selectAll();
    m_replaceRow = 1;
}

// An empty search text disables both buttons; any change of the text also sends the next
// replacement back to row 1.
void ReplaceWindow::searchTextChanged()
{
    m_replaceRow = 1;
    const bool any = !m_textEdit->text().isEmpty();
    m_replaceButton->setEnabled(any);
    m_replaceAllButton->setEnabled(any);
}

bool ReplaceWindow::eventFilter(QObject *watched, QEvent *event)
{
    // No blank at the very start of the replacement.
    if (watched == m_replacementEdit && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // This is where the typed character would land: the start of the selection if there is
        // one, otherwise the cursor. With the whole text selected it is 0, so a space that would
        // replace everything is refused too.
        const int start = m_replacementEdit->hasSelectedText() ? m_replacementEdit->selectionStart() : m_replacementEdit->cursorPosition();
        if (k->text() == QLatin1String(" ") && start == 0)
            return true;
    }
    return ToolDialog::eventFilter(watched, event);
}

void ReplaceWindow::replaceOne()
{
    searchReplace(m_textEdit->text(), m_replacementEdit->text(), false, m_fieldCombo->currentIndex());
}

void ReplaceWindow::replaceAll()
{
    searchReplace(m_textEdit->text(), m_replacementEdit->text(), true, m_fieldCombo->currentIndex());
}

// The result tells a refusal (-1) from no change (0), and the refusal is decided first, even when
// the search text is empty.
int ReplaceWindow::searchReplace(const QString &search, const QString &typed, bool all, int field)
{
    // The reserved word is looked for after the character replacement, in the text that would
    // really be stored, and it is refused for every field, not just the category.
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
    // Without a model there are no rows, so the loop is skipped and the run ends as not found.
    const int rows = model ? model->rowCount() : 0;
    int changed = 0;
    int firstRow = 0;
    {
        // One replacement leaves the register's rows as they are (the search
        // goes on from the next one): the register is only repainted. All of
        // them refill it.
        AccountEdit edit = m_session.edit(all ? RecordChanges(RecordChange::Operations) : RecordChanges());
        // Rows count from 1 here and from 0 in the model. With 8 rows, a start at row 3 and
        // matches in rows 2, 5 and 7, a single replacement changes row 5; with `all`, rows 5 and 7
        // change and the result is 2.
        for (int row = qMax(1, m_replaceRow); row <= rows; ++row) {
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
        // The edit gets the current operation while it is still open. The brace below then ends
        // the edit, before any message is shown or the navigator moves.
        edit.select(m_navigator.currentOperation());
    }

    if (!all) {
        if (!changed) {
            m_session.prompts().showMessage(QStringLiteral("Registro no encontrado"), mtInformation, mbOK);
            // After a miss the next press starts from the top, so matches above the old start can
            // be reached.
            m_replaceRow = 1;
            return 0;
        }
        m_navigator.selectRegisterRow(firstRow - 1);
        m_navigator.registerRowClicked();
        // Row 5 of 8 makes the next start row 6. After the last row the start stays there: the
        // next press checks that row again and, if it no longer matches, reports not found and
        // goes back to row 1.
        if (firstRow < rows)
            m_replaceRow = firstRow + 1;
        else
            m_replaceRow = firstRow;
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
