/*
 * Finds the register rows whose chosen field holds or equals a text, and steps between them in
 * both directions. Both buttons lead to searchFrom, which tests rows with searchMatchesOperation,
 * makes the match current through the navigator and shows its date. Two 1-based marks are kept
 * between presses: m_searchRow, where the next downward search starts, and m_lastFound, the match
 * above which an upward search starts. A changed text, field or exact option, a new showing of the
 * window or a failed search resets both.
 */
#include "ui/register/SearchWindow.h"

#include "ui/widgets/PanelWidgets.h"
#include "model/Account.h"
#include "register/RegisterModel.h"
#include "ui/help/HelpViewer.h"
#include "ui/register/RegisterNavigator.h"
#include "model/UserPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Both ways ignore letter case but not accents. An empty text would be contained in every field;
// searchFrom turns it away before it gets here.
bool fieldMatches(const QString &field, const QString &text, bool exact)
{
    if (exact)
        return QString::compare(field, text, Qt::CaseInsensitive) == 0;
    return field.contains(text, Qt::CaseInsensitive);
}

} // namespace

// The new layout and its captions have no parent yet: the caller must place the grid in a window's
// layout, which then takes them over. Rows 0 and 1 are used, so further rows start at 2.
QGridLayout *searchFieldsGrid(QLineEdit *text, QComboBox *field)
{
    auto *fields = new QGridLayout;
    fields->setVerticalSpacing(4);
    fields->setHorizontalSpacing(12);
    fields->addWidget(boldPanelLabel(QStringLiteral("Texto a buscar")), 0, 0);
    fields->addWidget(boldPanelLabel(QStringLiteral("En el campo")), 0, 1);
    fields->addWidget(text, 1, 0);
    fields->addWidget(field, 1, 1);
    return fields;
}

// The date and the amounts are compared as text, not as values: without `exact`, "12" finds an
// amount of "112,50", and with it "12" does not find "12,00".
bool searchMatchesOperation(const Operation &op, const QString &text, bool exact, int field)
{
    switch (field) {
    case SearchDate: return fieldMatches(op.Date, text, exact);
    case SearchType: return fieldMatches(op.Type, text, exact);
    case SearchPayees: return fieldMatches(op.Payee, text, exact);
    case SearchNote: return fieldMatches(op.Notes, text, exact);
    case SearchDebit: return fieldMatches(op.Debit, text, exact);
    case SearchCredit: return fieldMatches(op.Credit, text, exact);
    case SearchCat:
    case SearchSCat: {
        const bool sub = field == SearchSCat;
        // The operation's own category and subcategory are tested only when it is not split; for a
        // split one just its lines count, and one without lines matches nothing.
        if (!op.isSplit())
            return fieldMatches(sub ? op.Subcategory : op.Category, text, exact);
        for (const SplitLine &line : op.Splits)
            if (fieldMatches(sub ? static_cast<const QString &>(line.Subcategory) : static_cast<const QString &>(line.Category),
                             text, exact))
                return true;
        return false;
    }
    default: return false;
    }
}

// The items of the field list must keep the order of SearchField, because the combo's index is
// used as the field number.
SearchWindow::SearchWindow(RegisterNavigator &navigator, UserPrompts &prompts, QWidget *parent)
    : ToolDialog(QStringLiteral("Form_Search"), ToolWindowOrder::Search, HelpContext::Search, parent),
      m_navigator(navigator), m_prompts(prompts)
{
    setWindowTitle(QStringLiteral("Buscar un registro"));

    m_textEdit = new QLineEdit;
    m_textEdit->setObjectName(QStringLiteral("EditSearch"));
    m_textEdit->setMinimumWidth(260);
    m_fieldCombo = new QComboBox;
    m_fieldCombo->setObjectName(QStringLiteral("ListSearch"));
    m_fieldCombo->addItems({QStringLiteral("Fecha"), QStringLiteral("Tipo"), QStringLiteral("Tercero"),
                          QStringLiteral("Categoría"), QStringLiteral("Subcategoría"), QStringLiteral("Nota"),
                          QStringLiteral("Gasto"), QStringLiteral("Ingreso")});
    m_fieldCombo->setCurrentIndex(0);
    m_exactCheck = new QCheckBox(QStringLiteral("Buscar la OCURRENCIA exacta"));
    m_exactCheck->setObjectName(QStringLiteral("ChecOcc"));
    m_foundLabel = new QLabel;
    m_foundLabel->setObjectName(QStringLiteral("LabelSearch"));
    // The label starts out empty; the minimum height keeps room for one line of text, so the
    // layout has its place ready when a match is shown.
    m_foundLabel->setMinimumHeight(m_foundLabel->fontMetrics().height() + 6);
    m_foundLabel->setStyleSheet(QStringLiteral("color: #1F4F8A;"));

    m_searchButton = new QPushButton(QStringLiteral("&Buscar"));
    m_searchButton->setObjectName(QStringLiteral("ButtonSearch"));
    m_searchButton->setDefault(true);
    m_searchButton->setToolTip(QStringLiteral("Iniciar la búsqueda"));
    m_previousButton = new QPushButton(QStringLiteral("A&nterior"));
    m_previousButton->setObjectName(QStringLiteral("ButtonPrevious"));
    m_previousButton->setToolTip(QStringLiteral("Buscar hacia arriba desde el último encontrado"));
    m_previousButton->setAutoDefault(false);
    m_closeButton = commandButton(QStringLiteral("&Cerrar"), "ButtonClose");
    m_helpButton = commandButton(QStringLiteral("&Ayuda"), "ButtonHelp");

    QGridLayout *fields = searchFieldsGrid(m_textEdit, m_fieldCombo);
    fields->setColumnStretch(0, 1);

    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addSpacing(6);
    left->addWidget(m_exactCheck);
    left->addSpacing(6);
    left->addWidget(m_foundLabel);
    left->addStretch();

    layOutTool(left, {m_searchButton, m_previousButton, m_closeButton, m_helpButton});

    // Only the text decides whether the buttons are enabled, so its changes go to restartSearch;
    // the field and the exact option just need the marks reset.
    connect(m_textEdit, &QLineEdit::textChanged, this, &SearchWindow::restartSearch);
    connect(m_fieldCombo, &QComboBox::currentIndexChanged, this, &SearchWindow::resetSearch);
    connect(m_exactCheck, &QCheckBox::toggled, this, &SearchWindow::resetSearch);
    connect(m_searchButton, &QPushButton::clicked, this, &SearchWindow::searchDown);
    connect(m_previousButton, &QPushButton::clicked, this, &SearchWindow::searchUp);
    connect(m_closeButton, &QPushButton::clicked, this, &ToolDialog::buttonCloseClick);
    connect(m_helpButton, &QPushButton::clicked, this, &ToolDialog::buttonHelpClick);
    // The text is empty at this point, so both search buttons start out disabled.
    restartSearch();
}

// The previous text stays, selected for overtyping, but its position in the register is forgotten.
void SearchWindow::formShow()
{
    restartSearch();
    m_textEdit->setFocus(Qt::OtherFocusReason);
    m_textEdit->selectAll();
}

// The marks are reset together: row 1 starts a downward search at the top, and a last match of 0
// starts an upward one at the bottom. The date of the old match goes too, since it no longer
// describes the position.
void SearchWindow::resetSearch()
{
    m_searchRow = 1;
    m_lastFound = 0;
    m_foundLabel->clear();
}

// Also the call to make from outside when the register's rows change, because both marks are plain
// row numbers and would then point at other operations.
void SearchWindow::restartSearch()
{
    resetSearch();
    const bool any = !m_textEdit->text().isEmpty();
    m_searchButton->setEnabled(any);
    m_previousButton->setEnabled(any);
}

void SearchWindow::searchDown()
{
    searchFrom(m_textEdit->text(), m_exactCheck->isChecked(), m_fieldCombo->currentIndex());
}

void SearchWindow::searchUp()
{
    searchFrom(m_textEdit->text(), m_exactCheck->isChecked(), m_fieldCombo->currentIndex(), true);
}

// Going down and going up share the marks, so the direction can be switched at any match. With 10
// rows and a match at row 4, the next search down starts at row 5 and the next one up at row 3.
bool SearchWindow::searchFrom(const QString &text, bool exact, int field, bool backwards)
{
    if (text.isEmpty())
        return false;
    RegisterModel *model = m_navigator.registerModel();
    // A missing model counts as zero rows: neither loop runs, and the search ends as not found.
    const int rows = model ? model->rowCount() : 0;
    int found = 0;
    if (!backwards) {
        // A start beyond the last row, possible when the register has become shorter, skips the
        // loop and ends as not found.
        for (int row = m_searchRow; row >= 1 && row <= rows; ++row) {
            const Operation *op = model->operationAt(row - 1);
            if (op && searchMatchesOperation(*op, text, exact, field)) {
                found = row;
                break;
            }
        }
    } else {
        // Without a last match the search starts at the bottom row. After a match in row 1 the
        // start is 0, so the loop does not run and the search reports not found. qMin holds the
        // start inside a register that has become shorter.
        const int start = m_lastFound > 0 ? qMin(m_lastFound - 1, rows) : rows;
        for (int row = start; row >= 1; --row) {
            const Operation *op = model->operationAt(row - 1);
            if (op && searchMatchesOperation(*op, text, exact, field)) {
                found = row;
                break;
            }
        }
    }

    // The reset makes the next press wrap round: down from the first row, up from the last one.
    if (!found) {
        m_prompts.showMessage(QStringLiteral("Registro no encontrado"), mtInformation, mbOK);
        resetSearch();
        return false;
    }
    // Both marks are set whichever way the search went, so that the next press can go either way
    // from this match.
    m_lastFound = found;
    m_searchRow = found;
    // The model and the navigator count rows from 0, the marks from 1.
    m_navigator.selectRegisterRow(found - 1);
    m_navigator.registerRowClicked();
    m_foundLabel->setText(QStringLiteral("Encontrado el: ") + QLatin1Char(' ') + model->operationAt(found - 1)->Date);
    // The next search starts below, unless this was the last row, which is
    // found again.
    if (found < rows)
        m_searchRow = found + 1;
    return true;
}
