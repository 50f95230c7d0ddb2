#include "SearchWindow.h"

#include "PanelWidgets.h"
#include "Account.h"
#include "RegisterModel.h"
#include "HelpViewer.h"
#include "RegisterNavigator.h"
#include "UserPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool fieldMatches(const QString &field, const QString &text, bool exact)
{
    if (exact)
        return QString::compare(field, text, Qt::CaseInsensitive) == 0;
    return field.contains(text, Qt::CaseInsensitive);
}

} // namespace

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

SearchWindow::SearchWindow(RegisterNavigator &navigator, UserPrompts &prompts, QWidget *parent)
    : ToolDialog(QStringLiteral("Form_Search"), ToolWindowOrder::Search, HelpContext::Search, parent),
      m_navigator(navigator), m_prompts(prompts)
{
    setWindowTitle(QStringLiteral("Buscar un registro"));

    EditSearch = new QLineEdit;
    EditSearch->setObjectName(QStringLiteral("EditSearch"));
    EditSearch->setMinimumWidth(260);
    ListSearch = new QComboBox;
    ListSearch->setObjectName(QStringLiteral("ListSearch"));
    ListSearch->addItems({QStringLiteral("Fecha"), QStringLiteral("Tipo"), QStringLiteral("Tercero"),
                          QStringLiteral("Categoría"), QStringLiteral("Subcategoría"), QStringLiteral("Nota"),
                          QStringLiteral("Gasto"), QStringLiteral("Ingreso")});
    ListSearch->setCurrentIndex(0);
    ChecOcc = new QCheckBox(QStringLiteral("Buscar la OCURRENCIA exacta"));
    ChecOcc->setObjectName(QStringLiteral("ChecOcc"));
    LabelSearch = new QLabel;
    LabelSearch->setObjectName(QStringLiteral("LabelSearch"));
    LabelSearch->setMinimumHeight(LabelSearch->fontMetrics().height() + 6);
    LabelSearch->setStyleSheet(QStringLiteral("color: #1F4F8A;"));

    ButtonSearch = new QPushButton(QStringLiteral("&Buscar"));
    ButtonSearch->setObjectName(QStringLiteral("ButtonSearch"));
    ButtonSearch->setDefault(true);
    ButtonSearch->setToolTip(QStringLiteral("Iniciar la búsqueda"));
    ButtonPrevious = new QPushButton(QStringLiteral("A&nterior"));
    ButtonPrevious->setObjectName(QStringLiteral("ButtonPrevious"));
    ButtonPrevious->setToolTip(QStringLiteral("Buscar hacia arriba desde el último encontrado"));
    ButtonPrevious->setAutoDefault(false);
    ButtonClose = commandButton(QStringLiteral("&Cerrar"), "ButtonClose");
    ButtonHelp = commandButton(QStringLiteral("&Ayuda"), "ButtonHelp");

    QGridLayout *fields = searchFieldsGrid(EditSearch, ListSearch);
    fields->setColumnStretch(0, 1);

    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addSpacing(6);
    left->addWidget(ChecOcc);
    left->addSpacing(6);
    left->addWidget(LabelSearch);
    left->addStretch();

    layOutTool(left, {ButtonSearch, ButtonPrevious, ButtonClose, ButtonHelp});

    connect(EditSearch, &QLineEdit::textChanged, this, &SearchWindow::editSearchChange);
    connect(ListSearch, &QComboBox::currentIndexChanged, this, &SearchWindow::listSearchClick);
    connect(ChecOcc, &QCheckBox::toggled, this, &SearchWindow::checOccClick);
    connect(ButtonSearch, &QPushButton::clicked, this, &SearchWindow::buttonSearchClick);
    connect(ButtonPrevious, &QPushButton::clicked, this, &SearchWindow::buttonPreviousClick);
    connect(ButtonClose, &QPushButton::clicked, this, &ToolDialog::buttonCloseClick);
    connect(ButtonHelp, &QPushButton::clicked, this, &ToolDialog::buttonHelpClick);
    editSearchChange();
}

void SearchWindow::formShow()
{
    editSearchChange();
    EditSearch->setFocus(Qt::OtherFocusReason);
    EditSearch->selectAll();
}

void SearchWindow::resetSearch()
{
    SearchRow = 1;
    m_lastFound = 0;
    LabelSearch->clear();
}

void SearchWindow::editSearchChange()
{
    resetSearch();
    const bool any = !EditSearch->text().isEmpty();
    ButtonSearch->setEnabled(any);
    ButtonPrevious->setEnabled(any);
}

void SearchWindow::listSearchClick() { resetSearch(); }

void SearchWindow::checOccClick() { resetSearch(); }

void SearchWindow::buttonSearchClick()
{
    searchFrom(EditSearch->text(), ChecOcc->isChecked(), ListSearch->currentIndex());
}

void SearchWindow::buttonPreviousClick()
{
    searchFrom(EditSearch->text(), ChecOcc->isChecked(), ListSearch->currentIndex(), true);
}

bool SearchWindow::searchFrom(const QString &text, bool exact, int field, bool backwards)
{
    if (text.isEmpty())
        return false;
    RegisterModel *model = m_navigator.registerModel();
    const int rows = model ? model->rowCount() : 0;
    int found = 0;
    if (!backwards) {
        for (int row = SearchRow; row >= 1 && row <= rows; ++row) {
            const Operation *op = model->operationAt(row - 1);
            if (op && searchMatchesOperation(*op, text, exact, field)) {
                found = row;
                break;
            }
        }
    } else {
        const int start = m_lastFound > 0 ? qMin(m_lastFound - 1, rows) : rows;
        for (int row = start; row >= 1; --row) {
            const Operation *op = model->operationAt(row - 1);
            if (op && searchMatchesOperation(*op, text, exact, field)) {
                found = row;
                break;
            }
        }
    }

    if (!found) {
        m_prompts.showMessage(QStringLiteral("Registro no encontrado"), mtInformation, mbOK);
        resetSearch();
        return false;
    }
    m_lastFound = found;
    SearchRow = found;
    m_navigator.selectRegisterRow(found - 1);
    m_navigator.registerRowClicked();
    LabelSearch->setText(QStringLiteral("Encontrado el: ") + QLatin1Char(' ') + model->operationAt(found - 1)->Date);
    // The next search starts below, unless this was the last row, which is
    // found again.
    if (found < rows)
        SearchRow = found + 1;
    return true;
}
