/*
 * Takes a loan typed in by the user, computes its amortisation table and shows, prints or exports
 * it. The field texts travel as a Parameters value from parameters() into compute(); the resulting
 * Table moves into the model behind the grid once its totals have been copied to a smaller grid.
 * Loading a file joins the same path through setParameters() and calculate(), while saving writes
 * the parameters and not the table. The constructor wires the widgets; the row colours come later,
 * when the page is shown.
 */
#include "ui/tools/LoanSimulatorPage.h"

#include "ui/printing/PagePrinter.h"
#include "printing/PagePrintouts.h"
#include "ui/printing/PrintJob.h"
#include "storage/MainSettings.h"

#include "session/AccountSession.h"
#include "ui/widgets/DatePicker.h"
#include "model/Dates.h"
#include "ui/tools/NumberKeyFilter.h"
#include "model/UserPrompts.h"
#include "ui/exporting/TableExportCommands.h"
#include "session/Workspace.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace LoanSimulator;

// ---- Model ---------------------------------------------------------------------------------

void LoanTableModel::setTable(Table table)
{
    // The swap has to sit between the two reset calls: attached views then drop their indexes and
    // ask for the row count again, instead of addressing rows of the old table.
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}

void LoanTableModel::setColors(const QColor &odd, const QColor &even, const QColor &numbers)
{
    m_odd = odd;
    m_even = even;
    m_numbers = numbers;
    // An empty table has no top left cell to announce, so the colours just wait for the next one.
    // Otherwise the range runs to column 6, the last of the seven.
    if (!m_table.rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 6), {Qt::BackgroundRole, Qt::ForegroundRole});
}

int LoanTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.rows.size());
}

int LoanTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 7; }

QVariant LoanTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_table.rows.size()))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return Table::cellText(m_table.rows[size_t(index.row())], index.column());
    case Qt::TextAlignmentRole:
        return int((index.column() == 1 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        // Row 1 (index 0) is odd.
        const QColor c = index.column() == 0 ? m_numbers : (index.row() % 2 == 0 ? m_odd : m_even);
        // Until setColors() has run, the three colours are invalid; an empty QVariant then leaves
        // the view's own background.
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::ForegroundRole:
        return index.column() == 0 ? QVariant(QColor(Qt::black)) : QVariant();
    default:
        return QVariant();
    }
}

QVariant LoanTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headers().value(section);
    return QVariant();
}

// ---- Page ----------------------------------------------------------------------------------

namespace {

QLineEdit *numberEdit(const char *name, int length, NumberKeyFilter::Kind kind = NumberKeyFilter::Kind::Decimal)
{
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(length);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(130);
    new NumberKeyFilter(e, kind);
    return e;
}

// Makes two check boxes act like radio buttons: ticking one clears the other, and a click cannot
// clear the ticked one. Callers therefore set only the box they want, and parameters() reads a
// single box of a pair.
QButtonGroup *pair(QObject *parent, QCheckBox *a, QCheckBox *b)
{
    auto *g = new QButtonGroup(parent);
    g->setExclusive(true);
    g->addButton(a);
    g->addButton(b);
    a->setChecked(true);
    return g;
}

} // namespace

// The session and the workspace are kept by address, so both must outlive the page. resetInputs()
// and clearTable() come at the end because they touch the fields, the buttons, the model and the
// totals cells, which must all exist by then.
LoanSimulatorPage::LoanSimulatorPage(AccountSession &session, Workspace &workspace, QWidget *parent)
    : QWidget(parent), m_workspace(workspace)
{
    auto *outer = new QHBoxLayout(this);
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("PanelSimulation"));
    panel->setFixedWidth(270);
    auto *form = new QGridLayout(panel);
    int row = 0;
    const auto caption = [&](const QString &text) {
        auto *l = new QLabel(text);
        form->addWidget(l, row, 0, 1, 2);
        ++row;
        return l;
    };

    caption(dateCaption());
    m_date = new QLineEdit;
    m_date->setObjectName(QStringLiteral("EditD_Simu"));
    m_date->setMaxLength(DateLength);
    m_date->setMaximumWidth(130);
    m_date->installEventFilter(this);
    auto *pick = new QToolButton;
    pick->setObjectName(QStringLiteral("btnSimulationDate"));
    pick->setText(QStringLiteral("..."));
    pick->setToolTip(QStringLiteral("Elegir una fecha"));
    connect(pick, &QToolButton::clicked, this, &LoanSimulatorPage::chooseDate);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(m_date);
    dateRow->addWidget(pick);
    dateRow->addStretch();
    form->addLayout(dateRow, row++, 0, 1, 2);

    caption(amountCaption());
    m_amount = numberEdit("EditMontant", AmountLength, NumberKeyFilter::Kind::Amount);
    form->addWidget(m_amount, row++, 0, 1, 2);
    // Runs on Enter or when the field loses focus, so the text is not rewritten during typing. A
    // blank amount is left alone. The setText() inside does not emit editingFinished again.
    connect(m_amount, &QLineEdit::editingFinished, this, [this] {
        if (!m_amount->text().trimmed().isEmpty())
            m_amount->setText(amountFieldText(m_amount->text()));
    });

    caption(rateCaption());
    m_rate = numberEdit("EditTaux", RateLength);
    form->addWidget(m_rate, row++, 0, 1, 2);
    connect(m_rate, &QLineEdit::editingFinished, this, [this] { m_rate->setText(capAt100(m_rate->text())); });
    m_proportional = new QCheckBox(QStringLiteral("Tasa proporc."));
    m_proportional->setObjectName(QStringLiteral("CheckTauxP"));
    m_equivalent = new QCheckBox(QStringLiteral("Tasa equival."));
    m_equivalent->setObjectName(QStringLiteral("CheckTauxE"));
    pair(this, m_proportional, m_equivalent);
    form->addWidget(m_proportional, row, 0);
    form->addWidget(m_equivalent, row++, 1);

    caption(durationCaption());
    m_duration = numberEdit("EditDuree", DurationLength);
    form->addWidget(m_duration, row++, 0, 1, 2);
    connect(m_duration, &QLineEdit::editingFinished, this, [this] { m_duration->setText(capAt100(m_duration->text())); });

    caption(insuranceCaption());
    m_insurance = numberEdit("EditAss", InsuranceLength);
    form->addWidget(m_insurance, row++, 0, 1, 2);
    m_value = new QCheckBox(QStringLiteral("Valor"));
    m_value->setObjectName(QStringLiteral("CheckAssV"));
    m_percent = new QCheckBox(QStringLiteral("Porcent."));
    m_percent->setObjectName(QStringLiteral("CheckAssP"));
    pair(this, m_value, m_percent);
    form->addWidget(m_value, row, 0);
    form->addWidget(m_percent, row++, 1);
    // The cap concerns a percentage, not a fixed value. It is wired to both events because 250
    // typed as a value becomes a percentage when the other box is clicked, without the field being
    // edited again. setChecked() does not emit clicked, so setParameters() does not run it.
    const auto capInsurance = [this] {
        if (m_percent->isChecked())
            m_insurance->setText(capAt100(m_insurance->text()));
    };
    connect(m_insurance, &QLineEdit::editingFinished, this, capInsurance);
    connect(m_percent, &QCheckBox::clicked, this, capInsurance);

    caption(QStringLiteral("Periodicidad"));
    m_period = new QComboBox;
    m_period->setObjectName(QStringLiteral("ComboPeriodicite"));
    // The order of these names matters: parameters() passes on the index, and resetInputs()
    // selects entry 3.
    m_period->addItems(periodNames());
    form->addWidget(m_period, row++, 0, 1, 2);

    m_calculate = new QPushButton(QStringLiteral("Calcular"));
    m_calculate->setObjectName(QStringLiteral("Button_Amortissement"));
    m_calculate->setToolTip(QStringLiteral("Ejecutar el cálculo"));
    connect(m_calculate, &QPushButton::clicked, this, &LoanSimulatorPage::calculate);
    form->addWidget(m_calculate, row++, 0, 1, 2);
    auto *load = new QPushButton(QStringLiteral("Cargar el préstamo"));
    load->setObjectName(QStringLiteral("btnLoadEmprunt"));
    connect(load, &QPushButton::clicked, this, &LoanSimulatorPage::chooseAndLoad);
    form->addWidget(load, row++, 0, 1, 2);
    m_save = new QPushButton(QStringLiteral("Guardar el préstamo"));
    m_save->setObjectName(QStringLiteral("btnSaveEmprunt"));
    connect(m_save, &QPushButton::clicked, this, &LoanSimulatorPage::chooseAndSave);
    form->addWidget(m_save, row++, 0, 1, 2);
    auto *finance = new QPushButton(QStringLiteral("Calculadora financiera"));
    finance->setObjectName(QStringLiteral("btnCalcFinance"));
    connect(finance, &QPushButton::clicked, this, &LoanSimulatorPage::financialCalculatorRequested);
    form->addWidget(finance, row++, 0, 1, 2);
    // Shown with the print command (setPrintCommand).
    m_print = new QPushButton(QStringLiteral("Imprimir la simulación"));
    m_print->setObjectName(QStringLiteral("btnImprimerEmprunt"));
    m_print->setVisible(false);
    form->addWidget(m_print, row++, 0, 1, 2);
    new PagePrinter(this, [this] { printTable(); });
    form->setRowStretch(row, 1);
    outer->addWidget(panel);

    auto *right = new QVBoxLayout;
    m_model = new LoanTableModel(this);
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("GrilleEmprunt"));
    // The model must be set before the header settings below, since sections 0 and 1 exist only
    // once there are columns. The view does not own the model; the page does.
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    // Applies to all sections, so it has to precede the two single-section calls; in the other
    // order it would overwrite them.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_grid->setWordWrap(false);
    m_grid->setTextElideMode(Qt::ElideRight);
    // Columns 0 and 1 are fixed and hold 40 and 90 pixels; the other five stretch and share what
    // is left.
    const int widths[7] = {40, 90, 100, 100, 90, 100, 110};
    for (int c = 0; c < 7; ++c)
        m_grid->setColumnWidth(c, widths[c]);
    right->addWidget(m_grid, 1);

    // The table's export menu, while it has at least two instalments.
    m_session = &session;
    m_exportMenu = new QMenu(this);
    m_exportMenu->setObjectName(QStringLiteral("mnupopSimul"));
    m_exportText = m_exportMenu->addAction(QStringLiteral("Exportar a formato &texto o CSV"));
    m_exportText->setObjectName(QStringLiteral("ExportEmpruntTexte_CSV"));
    m_exportHtml = m_exportMenu->addAction(QStringLiteral("Exportar a formato &HTML"));
    m_exportHtml->setObjectName(QStringLiteral("ExportEmprunt_HTML"));
    m_exportXml = m_exportMenu->addAction(QStringLiteral("Exportar a formato &XML"));
    m_exportXml->setObjectName(QStringLiteral("ExportEmprunt_XML"));
    // The enabled state is worked out just before the menu opens, so nothing has to follow the
    // table as it changes. Code that uses the actions without the menu must call
    // updateExportCommands() itself.
    connect(m_exportMenu, &QMenu::aboutToShow, this, &LoanSimulatorPage::updateExportCommands);
    connect(m_exportText, &QAction::triggered, this, [this] { exportLoanText(window(), m_workspace, m_model->table()); });
    connect(m_exportHtml, &QAction::triggered, this, [this] { exportLoanHtml(window(), m_workspace, m_model->table()); });
    connect(m_exportXml, &QAction::triggered, this,
            [this] { exportLoanXml(window(), *m_session, m_workspace, m_model->table()); });
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in viewport coordinates, so the viewport does the
    // mapping.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_exportMenu->exec(m_grid->viewport()->mapToGlobal(pos)); });

    m_totals = new QTableWidget(2, 3);
    m_totals->setObjectName(QStringLiteral("GridInfoEmprunt"));
    m_totals->horizontalHeader()->hide();
    m_totals->verticalHeader()->hide();
    m_totals->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_totals->setSelectionMode(QAbstractItemView::NoSelection);
    m_totals->setFocusPolicy(Qt::NoFocus);
    m_totals->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_totals->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_totals->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Creates an item in each cell, because clearTable() and calculate() call setText() on the
    // items without testing for null.
    for (int r = 0; r < 2; ++r) {
        m_totals->setRowHeight(r, 22);
        for (int c = 0; c < 3; ++c)
            m_totals->setItem(r, c, new QTableWidgetItem);
    }
    // Two rows of 22 give 44 pixels, plus the frame above and below. With the scroll bars off, an
    // added row would be out of sight unless this grows too.
    m_totals->setFixedHeight(2 * 22 + 2 * m_totals->frameWidth());
    right->addWidget(m_totals);
    outer->addLayout(right, 1);

    for (QLineEdit *e : {m_amount, m_rate, m_duration})
        connect(e, &QLineEdit::textChanged, this, &LoanSimulatorPage::updateButtons);
    connect(&session, &AccountSession::opened, this, [this] {
        clearTable();
        resetInputs();
    });
    resetInputs();
    clearTable();
}

void LoanSimulatorPage::applyColors()
{
    const MainSettings &o = m_workspace.options;
    m_model->setColors(colorFromValue(o.ColorImp), colorFromValue(o.ColorPair), palette().color(QPalette::Button));
    QPalette p = m_grid->palette();
    p.setColor(QPalette::Highlight, colorFromValue(o.ColorSelect));
    p.setColor(QPalette::HighlightedText, colorFromValue(o.ColorFontSelect));
    m_grid->setPalette(p);
}

void LoanSimulatorPage::updateExportCommands()
{
    const bool enough = m_model->rowCount() >= 2;
    for (QAction *a : {m_exportText, m_exportHtml, m_exportXml})
        a->setEnabled(enough);
}

// Tests for presence, not for sense: an amount of 0 enables both buttons, and it is left to
// compute() to judge the values. The date and the insurance may stay empty.
void LoanSimulatorPage::updateButtons()
{
    const bool ready = !m_amount->text().isEmpty() && !m_rate->text().isEmpty() && !m_duration->text().isEmpty();
    m_calculate->setEnabled(ready);
    m_save->setEnabled(ready);
}

// Gathers the texts as they stand, without parsing; compute() and save() both receive this form.
// One box of a pair is enough: an unticked equivalent box means proportional.
Parameters LoanSimulatorPage::parameters() const
{
    Parameters p;
    p.date = m_date->text();
    p.amount = m_amount->text();
    p.rate = m_rate->text();
    p.equivalentRate = m_equivalent->isChecked();
    p.duration = m_duration->text();
    p.insurance = m_insurance->text();
    p.insurancePercent = m_percent->isChecked();
    p.period = m_period->currentIndex();
    return p;
}

// Counterpart of parameters(). setText() emits textChanged but not editingFinished, so the buttons
// follow while the formatting and the caps are not applied to the given texts.
void LoanSimulatorPage::setParameters(const Parameters &p)
{
    m_date->setText(p.date);
    m_amount->setText(p.amount);
    m_rate->setText(p.rate);
    (p.equivalentRate ? m_equivalent : m_proportional)->setChecked(true);
    m_duration->setText(p.duration);
    m_insurance->setText(p.insurance);
    (p.insurancePercent ? m_percent : m_value)->setChecked(true);
    m_period->setCurrentIndex(p.period);
}

void LoanSimulatorPage::clearTable()
{
    m_model->setTable(Table());
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            m_totals->item(r, c)->setText(QString());
}

void LoanSimulatorPage::resetInputs()
{
    for (QLineEdit *e : {m_date, m_amount, m_rate, m_duration, m_insurance})
        e->clear();
    m_period->setCurrentIndex(3);
    m_value->setChecked(true);
    m_proportional->setChecked(true);
    // Needed although textChanged is connected: clear() on an already empty field emits nothing,
    // as when the page is built, and the buttons would stay enabled.
    updateButtons();
}

void LoanSimulatorPage::calculate()
{
    // The old result goes first, so a refused calculation leaves an empty table and not the
    // figures of earlier inputs.
    clearTable();
    Table t;
    {
        // The inner block destroys the wait cursor object before a message box can appear.
        WaitCursor wait(m_session->prompts());
        t = compute(parameters());
    }
    if (t.status != Table::Ok) {
        // Bad input is shown as an error; a status that is neither this nor Ok counts as
        // information.
        m_session->prompts().showMessage(t.message, t.status == Table::InvalidInput ? mtError : mtInformation, mbOK);
        return;
    }
    // The totals are read before the table is moved into the model, as the contents of t cannot be
    // relied on afterwards.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            m_totals->item(r, c)->setText(t.totalsCell(r, c));
    m_model->setTable(std::move(t));
}

// True means that the file was read, not that a table came out: calculate() may still refuse the
// values and tell the user. When reading fails, the fields keep their contents.
bool LoanSimulatorPage::loadFile(const QString &path)
{
    const LoadResult r = load(path);
    if (!r.ok) {
        m_session->prompts().showMessage(r.error, mtError, mbOK);
        return false;
    }
    setParameters(r.parameters);
    calculate();
    return true;
}

bool LoanSimulatorPage::saveFile(const QString &path)
{
    const QFileInfo fi(path);
    // The question is put only for an existing file, and an answer other than mrYes cancels the
    // save with the same false as a failed write.
    if (fi.exists() && m_session->prompts().showMessage(replaceQuestion(fi.fileName()), mtConfirmation, mbYes | mbNo, mrNo) != mrYes)
        return false;
    QString error;
    if (!save(path, parameters(), &error)) {
        m_session->prompts().showMessage(QStringLiteral("No se han podido guardar los parámetros del préstamo.\n") + error, mtError, mbOK);
        return false;
    }
    clearTable();
    return true;
}

void LoanSimulatorPage::chooseAndLoad()
{
    const QString path = QFileDialog::getOpenFileName(this, openDialogTitle(), m_workspace.options.SimulationPath,
                                                      fileFilter());
    if (!path.isEmpty())
        loadFile(path);
}

void LoanSimulatorPage::chooseAndSave()
{
    QString folder = m_workspace.options.SimulationPath;
    const QString start = folder.isEmpty() ? defaultFileName() + QStringLiteral(".emp")
                                           : folder + QLatin1Char('/') + defaultFileName() + QStringLiteral(".emp");
    // The dialog's own overwrite question is off because saveFile() asks it, on the final name:
    // the suffix is added only after the dialog closes.
    QString path = QFileDialog::getSaveFileName(this, saveDialogTitle(), start, fileFilter(), nullptr,
                                                QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return;
    // A typed casa becomes casa.emp, while casa.txt keeps its suffix. This comes before the checks
    // below so that they see the name really written.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".emp");
    // Another loan may be replaced, never another of the program's files.
    if (const QString fault = protectedTargetFault(path, m_workspace.protectedPlaces(), ProgramFileKind::Loan);
        !fault.isEmpty()) {
        // The returned text is both verdict and message: empty lets the save go on, anything else
        // stops it before the replace question.
        m_session->prompts().showMessage(fault, mtError, mbOK);
        return;
    }
    saveFile(path);
}

void LoanSimulatorPage::chooseDate()
{
    DatePicker picker(this);
    picker.setDateText(m_date->text());
    // The point 8 pixels in and just under the field is turned into screen coordinates, since a
    // dialog is placed as a window.
    const QPoint at = m_date->mapToGlobal(QPoint(8, m_date->height()));
    picker.move(at);
    if (picker.exec() == QDialog::Accepted) {
        const QString text = picker.getDateText();
        if (!text.isEmpty())
            m_date->setText(text);
    }
}

void LoanSimulatorPage::showEvent(QShowEvent *event)
{
    // Entering the page starts from an empty table; a window restored from
    // the task bar keeps it.
    if (!event->spontaneous()) {
        clearTable();
        // Done at each entry, so colours changed in the options show up the next time the page is
        // opened.
        applyColors();
    }
    QWidget::showEvent(event);
}

// Returning true swallows the event: a double click opens the picker instead of selecting text,
// and the keypad signs move the date instead of being typed. Plus and minus on the main keyboard
// go on to the field.
bool LoanSimulatorPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_date) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            chooseDate();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const bool keypad = key->modifiers() & Qt::KeypadModifier;
            if (keypad && (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Minus)) {
                // Fewer than 10 characters count as an unfinished date. From the last day of a
                // month, plus gives the first of the next, as addDays() follows the calendar. A
                // text that cannot be parsed stays, though the key is still consumed.
                if (m_date->text().size() >= 10)
                    if (const auto d = Dates::parse(m_date->text()))
                        m_date->setText(Dates::format(d->addDays(key->key() == Qt::Key_Plus ? 1 : -1)));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The action must not be null, as follow() reads it at once; that first call is needed because the
// signal reports later changes only. Call this once per page: connections add up, and a second
// action would be triggered along with the first.
void LoanSimulatorPage::setPrintCommand(QAction *print)
{
    const auto follow = [this, print] {
        m_print->setVisible(print->isVisible());
        m_print->setEnabled(print->isEnabled());
    };
    follow();
    connect(print, &QAction::changed, this, follow);
    connect(m_print, &QPushButton::clicked, print, &QAction::trigger);
}

void LoanSimulatorPage::printTable()
{
    QList<QStringList> rows;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m_model->columnCount(); ++c)
            cells << m_model->index(r, c).data().toString();
        rows << cells;
    }
    // The totals grid read by column then row, as printed.
    QStringList totals;
    // Each pair is row then column: the three cells of row 0, then the first two of row 1. Cell
    // (1, 2) is not passed on.
    const std::pair<int, int> cells[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}};
    for (auto [r, c] : cells) {
        const QTableWidgetItem *item = m_totals->item(r, c);
        totals << (item ? item->text() : QString());
    }
    runPrintout(m_session->prompts(), window(), printing::LoanTablePrintout(std::move(rows), totals, m_rate->text()));
}
