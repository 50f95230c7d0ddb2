/*
 * Edits the criteria that decide which operations the register shows and keeps them equal to those
 * of the navigator's register filter. A change in a control leads to syncCriteria, which reads all
 * the controls into one FilterCriteria and stores it if it differs; the register is refreshed when
 * the filter is applied or cleared. Changes to several controls at once raise m_loading to hold
 * syncCriteria back, then lower it, set the enabled states and sync a single time. Each text
 * criterion is paired with a box that demands an empty field, and a checked box wins over the
 * text. An event filter on the fields adjusts the first letter typed, fills the subcategories when
 * they are needed and opens the date picker on a double click.
 */
#include "ui/register/FilterWindow.h"

#include "ui/widgets/DialogFields.h"
#include "ui/widgets/DatePicker.h"
#include "model/CategoryTree.h"
#include "model/EntryRules.h"
#include "model/Account.h"
#include "session/AccountSession.h"
#include "model/Dates.h"
#include "ui/widgets/FieldButtons.h"
#include "register/RegisterModel.h"
#include "ui/help/HelpViewer.h"
#include "ui/widgets/DateEdit.h"
#include "register/FilterCriteria.h"
#include "lists/NameLists.h"
#include "reports/PeriodChoice.h"
#include "ui/widgets/LinkLabel.h"
#include "ui/register/RegisterNavigator.h"
#include "session/Workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An editable combo for a text criterion: the list only makes suggestions, and NoInsert keeps a
// text confirmed with Enter from being added to it. It has no parent yet; the layout it is put in
// gives it one.
QComboBox *entryCombo(const char *name)
{
    auto *c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(20);
    c->setMinimumContentsLength(18);
    // The width comes from the 18 characters set above and not from the longest item, so a long
    // name in the account does not widen the window.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The completer exists only once the combo is editable, so these two calls must stay below
    // setEditable.
    c->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    c->completer()->setCompletionMode(QCompleter::InlineCompletion);
    return c;
}

// A fixed list, read back by its index. Index 0 is the entry without restriction in the lists made
// here, which is why it is selected at the start and on clearing the filter.
QComboBox *listCombo(const char *name, const QStringList &items)
{
    auto *c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    c->setMaxVisibleItems(20);
    c->setCurrentIndex(0);
    return c;
}

QCheckBox *emptyBox(const char *name, const QString &hint)
{
    auto *b = new QCheckBox;
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    return b;
}

LinkLabel *link(const char *name, const QString &text, const QString &hint)
{
    auto *l = new LinkLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    l->setToolTip(hint);
    l->setACColorLeave(QColor(0x1F, 0x4F, 0x8A));
    return l;
}

// Refills a combo's list and keeps the text already typed in it.
void refillKeepingText(QComboBox *combo, const QStringList &items)
{
    // Read before clear(), which would take the typed text away together with the items.
    const QString text = combo->currentText();
    // Without the blocker, clearing the list would emit editTextChanged, and the criteria would be
    // stored with an empty text halfway through the refill.
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(items);
    const int i = combo->findText(text, Qt::MatchExactly);
    // A text that is not in the new list gives -1, which leaves no item selected and the edit
    // empty; the next line therefore has to come last to bring the text back. A name typed by hand
    // or removed from the account so stays as a criterion.
    combo->setCurrentIndex(i);
    combo->setEditText(text);
}

// The year as text, because the year combo is searched by its texts and not by a computed
// position.
QString currentYearText() { return QString::number(Dates::today().year()); }

// Selects the item of a combo whose text is `name` exactly; no selection (and
// an empty text) when the list does not hold it.
void selectItem(QComboBox *combo, const QString &name)
{
    // Signals stay on here, unlike in refillKeepingText, so the new selection goes into the
    // criteria as if the user had made it.
    const int i = combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(i);
    if (i < 0 && combo->isEditable())
        combo->setEditText(QString());
}

} // namespace

// Builds the controls group by group, lays them out, connects them and only then loads the
// criteria. This order matters: loading relies on all the controls being there, and it ends with a
// sync that reads every one of them.
FilterWindow::FilterWindow(AccountSession &session, const Workspace &workspace, RegisterNavigator &navigator,
                           QWidget *parent)
    : ToolDialog(QStringLiteral("FormFilter"), ToolWindowOrder::Filter, HelpContext::Filter, parent),
      m_session(session), m_workspace(workspace), m_navigator(navigator)
{
    setWindowTitle(QStringLiteral("Filtrar los registros"));
    setWindowFlag(Qt::Tool, true);

    // ---- Period
    m_monthCombo = listCombo("ComboMois", periodMonthNames());
    m_yearCombo = listCombo("ComboAnnee", QStringList{QStringLiteral("-Todos-")} + periodYearNames());
    m_currentMonthLink = link("SC_LabelMois", QStringLiteral("- Mes en curso"), QStringLiteral("Ver el mes en curso"));
    m_currentYearLink = link("SC_LabelAnnee", QStringLiteral("- Año en curso"), QStringLiteral("Ver el año en curso"));
    m_allDatesLink = link("SC_LabelTous", QStringLiteral("- Todas las fechas"),
                        QStringLiteral("Ver todos los meses y todos los años"));
    m_otherPeriodCheck = new QCheckBox(QStringLiteral("Otro periodo"));
    m_otherPeriodCheck->setObjectName(QStringLiteral("CheckDate_Filter"));
    m_startDateEdit = new DateEdit(m_session.prompts());
    m_startDateEdit->setObjectName(QStringLiteral("EditDate_D"));
    m_endDateEdit = new DateEdit(m_session.prompts());
    m_endDateEdit->setObjectName(QStringLiteral("EditDate_F"));
    const auto dateButton = [this](const char *name) {
        QToolButton *b = FieldButtons::makeButton(FieldButtons::calendarIcon(), QStringLiteral("Elegir una fecha"), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_startDateButton = dateButton("SpeedB_D");
    m_endDateButton = dateButton("SpeedB_F");
    // The sample is one character longer than a dd/mm/yyyy date, so a full date fits in the field
    // at any font size.
    for (DateEdit *e : {m_startDateEdit, m_endDateEdit})
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);

    auto *period = new QGroupBox(QStringLiteral("Periodo"));
    auto *pg = new QGridLayout(period);
    pg->setHorizontalSpacing(8);
    pg->setVerticalSpacing(6);
    pg->addWidget(new QLabel(QStringLiteral("Mes")), 0, 0);
    pg->addWidget(m_monthCombo, 0, 1, 1, 2);
    pg->addWidget(new QLabel(QStringLiteral("Año")), 1, 0);
    pg->addWidget(m_yearCombo, 1, 1, 1, 2);
    auto *links = new QVBoxLayout;
    links->setSpacing(2);
    links->addWidget(m_currentMonthLink);
    links->addWidget(m_currentYearLink);
    links->addWidget(m_allDatesLink);
    pg->addLayout(links, 0, 3, 2, 1);
    pg->addWidget(m_otherPeriodCheck, 2, 0, 1, 4);
    pg->addWidget(new QLabel(QStringLiteral("Inicio")), 3, 0);
    pg->addLayout(dateRow(m_startDateEdit, m_startDateButton), 3, 1);
    pg->addWidget(new QLabel(QStringLiteral("Fin")), 3, 2, Qt::AlignRight);
    pg->addLayout(dateRow(m_endDateEdit, m_endDateButton), 3, 3);
    pg->setColumnStretch(3, 1);

    // ---- Pointing
    m_markCombo = listCombo("ComboPointage",
                              {QStringLiteral("Todos"), QStringLiteral("No punteados"), QStringLiteral("Punteados"),
                               QStringLiteral("Conciliados"), QStringLiteral("Punteados o conciliados")});
    m_reconciliationDateCheck = new QCheckBox(QStringLiteral("Fecha de conciliación"));
    m_reconciliationDateCheck->setObjectName(QStringLiteral("CheckDateRapp"));
    m_reconciliationDateEdit = new DateEdit(m_session.prompts());
    m_reconciliationDateEdit->setObjectName(QStringLiteral("EditDate_R"));
    // Takes over the width fixed for the period dates, so it must come after the loop that sets
    // it.
    m_reconciliationDateEdit->setFixedWidth(m_startDateEdit->width());
    m_reconciliationDateButton = dateButton("SpeedB_R");

    auto *pointing = new QGroupBox(QStringLiteral("Punteo"));
    auto *ptg = new QGridLayout(pointing);
    ptg->setHorizontalSpacing(8);
    ptg->setVerticalSpacing(6);
    ptg->addWidget(new QLabel(QStringLiteral("Marcar como")), 0, 0);
    ptg->addWidget(m_markCombo, 0, 1);
    ptg->addWidget(m_reconciliationDateCheck, 1, 0);
    ptg->addLayout(dateRow(m_reconciliationDateEdit, m_reconciliationDateButton), 1, 1);
    ptg->setColumnStretch(1, 1);

    // ---- Data
    m_typeCombo = entryCombo("ComboType");
    m_payeeCombo = entryCombo("ComboTier");
    m_categoryCombo = entryCombo("ComboCat");
    m_subcategoryCombo = entryCombo("ComboScat");
    m_noteEdit = new QLineEdit;
    m_noteEdit->setObjectName(QStringLiteral("EditNotes"));
    m_emptyTypeCheck = emptyBox("CheckType", QStringLiteral("Seleccionada, el tipo debe estar vacío"));
    m_emptyPayeeCheck = emptyBox("CheckTiers", QStringLiteral("Seleccionada, el tercero debe estar vacío"));
    m_emptyCategoryCheck = emptyBox("CheckCat", QStringLiteral("Seleccionada, la categoría debe estar vacía"));
    m_emptySubcategoryCheck = emptyBox("CheckSCat", QStringLiteral("Seleccionada, la subcategoría debe estar vacía"));
    m_emptyNoteCheck = emptyBox("CheckNote", QStringLiteral("Seleccionada, la nota debe estar vacía"));
    m_exactCheck = new QCheckBox(QStringLiteral("Coincidir exactamente"));
    m_exactCheck->setObjectName(QStringLiteral("CheckOcc"));

    auto *data = new QGroupBox(QStringLiteral("Datos"));
    auto *dg = new QGridLayout(data);
    dg->setHorizontalSpacing(8);
    dg->setVerticalSpacing(6);
    auto *emptyHeading = new QLabel(QStringLiteral("Vacío"));
    emptyHeading->setToolTip(QStringLiteral("Seleccionada, el campo debe estar vacío"));
    QFont small = emptyHeading->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    emptyHeading->setFont(small);
    emptyHeading->setStyleSheet(QStringLiteral("color: #555555;"));
    dg->addWidget(emptyHeading, 0, 2, Qt::AlignHCenter);
    // One entry for each text criterion, tying its caption, field and "empty" box together in the
    // same grid row. The captions are UTF-16 literals, so the accented letters do not depend on
    // the encoding of narrow strings.
    const struct { const char16_t *caption; QWidget *field; QCheckBox *box; } rows[] = {
        {u"Tipo", m_typeCombo, m_emptyTypeCheck}, {u"Tercero", m_payeeCombo, m_emptyPayeeCheck}, {u"Categoría", m_categoryCombo, m_emptyCategoryCheck},
        {u"Subcategoría", m_subcategoryCombo, m_emptySubcategoryCheck}, {u"Notas", m_noteEdit, m_emptyNoteCheck}};
    // Row 0 holds the "Vacío" heading, so the fields start at 1. After the five entries r is 6:
    // the exact match box goes there, and row 7 takes the spare height.
    int r = 1;
    for (const auto &row : rows) {
        dg->addWidget(new QLabel(QString::fromUtf16(row.caption)), r, 0);
        dg->addWidget(row.field, r, 1);
        dg->addWidget(row.box, r, 2, Qt::AlignHCenter);
        ++r;
    }
    dg->addWidget(m_exactCheck, r, 1, 1, 2);
    dg->setColumnStretch(1, 1);
    dg->setRowStretch(r + 1, 1);

    // ---- Buttons
    m_applyButton = new QPushButton(QStringLiteral("Aplicar el filtro"));
    m_applyButton->setObjectName(QStringLiteral("ButtonFilter"));
    m_applyButton->setToolTip(QStringLiteral("Aplicar el filtro a los registros"));
    // Enter applies the filter. The other buttons have auto default off, so having the focus does
    // not make them the default.
    m_applyButton->setDefault(true);
    m_clearButton = new QPushButton(QStringLiteral("Cancelar el filtro"));
    m_clearButton->setObjectName(QStringLiteral("ButtonNoFilter"));
    m_clearButton->setToolTip(QStringLiteral("Cancelar todos los filtros"));
    m_clearButton->setAutoDefault(false);
    m_closeButton = new QPushButton(QStringLiteral("Cerrar"));
    m_closeButton->setObjectName(QStringLiteral("ButtonClose"));
    m_closeButton->setAutoDefault(false);
    m_helpButton = new QPushButton(QStringLiteral("&Ayuda"));
    m_helpButton->setObjectName(QStringLiteral("ButtonHelp"));
    m_helpButton->setAutoDefault(false);

    auto *left = new QVBoxLayout;
    left->addWidget(period);
    left->addWidget(pointing);
    left->addStretch();
    auto *columns = new QHBoxLayout;
    columns->setSpacing(10);
    columns->addLayout(left);
    columns->addWidget(data, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_applyButton);
    buttons->addWidget(m_clearButton);
    buttons->addStretch();
    buttons->addWidget(m_closeButton);
    buttons->addWidget(m_helpButton);
    auto *outer = new QVBoxLayout(this);
    // The window keeps to the size its layout asks for and cannot be resized by hand.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->setContentsMargins(12, 10, 12, 10);
    outer->setSpacing(10);
    outer->addLayout(columns);
    outer->addLayout(buttons);

    // ---- Behaviour
    connect(m_monthCombo, &QComboBox::currentIndexChanged, this, &FilterWindow::periodChosen);
    connect(m_yearCombo, &QComboBox::currentIndexChanged, this, &FilterWindow::periodChosen);
    connect(m_currentMonthLink, &LinkLabel::clicked, this, &FilterWindow::showCurrentMonth);
    connect(m_currentYearLink, &LinkLabel::clicked, this, &FilterWindow::showCurrentYear);
    connect(m_allDatesLink, &LinkLabel::clicked, this, &FilterWindow::showAllDates);
    connect(m_otherPeriodCheck, &QCheckBox::toggled, this, &FilterWindow::otherPeriodToggled);
    connect(m_reconciliationDateCheck, &QCheckBox::toggled, this, &FilterWindow::reconciliationDateToggled);
    connect(m_startDateButton, &QToolButton::clicked, this, &FilterWindow::pickStartDate);
    connect(m_endDateButton, &QToolButton::clicked, this, &FilterWindow::pickEndDate);
    connect(m_reconciliationDateButton, &QToolButton::clicked, this, &FilterWindow::pickReconciliationDate);
    // Date texts are synced at each keystroke, so the stored criteria can hold a half-typed date.
    // The order and form of the period are looked at in applyFilter. The event filter is here for
    // the double click that opens the picker.
    for (DateEdit *e : {m_startDateEdit, m_endDateEdit, m_reconciliationDateEdit}) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this] { syncCriteria(); });
    }
    connect(m_markCombo, &QComboBox::currentIndexChanged, this, [this] { syncCriteria(); });
    connect(m_exactCheck, &QCheckBox::toggled, this, [this] { syncCriteria(); });
    // A box and its field lead to the same slot: whichever of the two changes, the slot looks at
    // both and settles their common state.
    connect(m_emptyTypeCheck, &QCheckBox::toggled, this, &FilterWindow::updateTypeField);
    connect(m_emptyPayeeCheck, &QCheckBox::toggled, this, &FilterWindow::updatePayeeField);
    connect(m_emptyCategoryCheck, &QCheckBox::toggled, this, &FilterWindow::updateCategoryField);
    connect(m_emptySubcategoryCheck, &QCheckBox::toggled, this, &FilterWindow::updateSubcategoryField);
    connect(m_emptyNoteCheck, &QCheckBox::toggled, this, &FilterWindow::updateNoteField);
    connect(m_typeCombo, &QComboBox::editTextChanged, this, &FilterWindow::updateTypeField);
    connect(m_payeeCombo, &QComboBox::editTextChanged, this, &FilterWindow::updatePayeeField);
    connect(m_categoryCombo, &QComboBox::editTextChanged, this, &FilterWindow::updateCategoryField);
    connect(m_subcategoryCombo, &QComboBox::editTextChanged, this, &FilterWindow::updateSubcategoryField);
    connect(m_noteEdit, &QLineEdit::textChanged, this, &FilterWindow::updateNoteField);
    // A combo takes the keys itself and hands them to its edit directly: the
    // key filter watches both.
    for (QComboBox *c : {m_typeCombo, m_payeeCombo, m_categoryCombo, m_subcategoryCombo}) {
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
    }
    m_noteEdit->installEventFilter(this);
    connect(m_applyButton, &QPushButton::clicked, this, &FilterWindow::applyFilter);
    connect(m_clearButton, &QPushButton::clicked, this, &FilterWindow::clearFilter);
    connect(m_closeButton, &QPushButton::clicked, this, &ToolDialog::buttonCloseClick);
    connect(m_helpButton, &QPushButton::clicked, this, &ToolDialog::buttonHelpClick);

    // The window shows the criteria in force (all empty at program start).
    setCriteria(m_navigator.registerFilter().criteria());
}

// ---- Criteria ------------------------------------------------------------------------------

FilterCriteria FilterWindow::criteria() const
{
    // Takes the controls as they stand, disabled ones included: the period dates are copied even
    // when "Otro periodo" is off, and OtherPeriod tells whether they count.
    FilterCriteria c;
    c.OtherPeriod = m_otherPeriodCheck->isChecked();
    c.DateFrom = m_startDateEdit->text();
    c.DateTo = m_endDateEdit->text();
    // A combo without selection has index -1, which is read as 0, the entry without restriction.
    c.MonthIndex = qMax(0, m_monthCombo->currentIndex());
    c.Year = m_yearCombo->currentIndex() > 0 ? m_yearCombo->currentText().toInt() : 0;
    c.Exact = m_exactCheck->isChecked();
    c.Type = m_typeCombo->currentText();
    c.TypeEmpty = m_emptyTypeCheck->isChecked();
    c.Payee = m_payeeCombo->currentText();
    c.PayeeEmpty = m_emptyPayeeCheck->isChecked();
    c.Category = m_categoryCombo->currentText();
    c.CatEmpty = m_emptyCategoryCheck->isChecked();
    c.Subcategory = m_subcategoryCombo->currentText();
    c.SCatEmpty = m_emptySubcategoryCheck->isChecked();
    c.Notes = m_noteEdit->text();
    c.NotesEmpty = m_emptyNoteCheck->isChecked();
    c.UseReconciliationDate = m_reconciliationDateCheck->isChecked();
    c.ReconciliationDate = m_reconciliationDateEdit->text();
    // The position in the list is itself the stored value, so inserting or moving an entry of this
    // combo changes what existing criteria mean.
    c.Pointage = qMax(0, m_markCombo->currentIndex());
    return c;
}

// The controls are set one after the other and each sends its signal. With m_loading raised these
// signals store nothing, so the register filter does not see a mixture of old and new criteria.
void FilterWindow::setCriteria(const FilterCriteria &c)
{
    // A plain flag and not a counter: a method that raises and lowers it itself must not be called
    // before it is lowered here, or the rest of the loading would be synced piece by piece.
    m_loading = true;
    m_otherPeriodCheck->setChecked(c.OtherPeriod);
    m_startDateEdit->setText(c.DateFrom);
    m_endDateEdit->setText(c.DateTo);
    // An index outside the list is brought to its nearest end: with 13 entries, 20 becomes 12 and
    // -1 becomes 0.
    m_monthCombo->setCurrentIndex(qBound(0, c.MonthIndex, m_monthCombo->count() - 1));
    m_yearCombo->setCurrentIndex(c.Year ? m_yearCombo->findText(QString::number(c.Year)) : 0);
    m_exactCheck->setChecked(c.Exact);
    m_typeCombo->setEditText(c.Type);
    m_emptyTypeCheck->setChecked(c.TypeEmpty);
    m_payeeCombo->setEditText(c.Payee);
    m_emptyPayeeCheck->setChecked(c.PayeeEmpty);
    m_categoryCombo->setEditText(c.Category);
    m_emptyCategoryCheck->setChecked(c.CatEmpty);
    m_subcategoryCombo->setEditText(c.Subcategory);
    m_emptySubcategoryCheck->setChecked(c.SCatEmpty);
    m_noteEdit->setText(c.Notes);
    m_emptyNoteCheck->setChecked(c.NotesEmpty);
    m_reconciliationDateCheck->setChecked(c.UseReconciliationDate);
    m_reconciliationDateEdit->setText(c.ReconciliationDate);
    m_markCombo->setCurrentIndex(qBound(0, c.Pointage, m_markCombo->count() - 1));
    m_loading = false;
    applyEnabledStates();
    // Stores what the controls now show, which may differ from c where a value was limited or not
    // found. When nothing differs, the comparison in syncCriteria makes this a call without
    // effect.
    syncCriteria();
}

// The one place where the window writes to the register filter. It is called freely from many
// signals, because equal criteria are not stored a second time.
void FilterWindow::syncCriteria()
{
    if (m_loading)
        return;
    const FilterCriteria c = criteria();
    if (!(c == m_navigator.registerFilter().criteria()))
        m_navigator.registerFilter().setCriteria(c);
}

// toggled is emitted only when the box changes, so otherPeriodToggled is also called directly; the
// date fields are then enabled even if the box was checked before. The two texts are synced one by
// one, so the criteria hold the new start with the old end for a moment.
void FilterWindow::setOtherPeriod(const QString &start, const QString &end)
{
    m_otherPeriodCheck->setChecked(true);
    otherPeriodToggled();
    m_startDateEdit->setText(start);
    m_endDateEdit->setText(end);
}

void FilterWindow::selectType(const QString &name) { selectItem(m_typeCombo, name); }

void FilterWindow::selectPayee(const QString &name) { selectItem(m_payeeCombo, name); }

void FilterWindow::selectCategory(const QString &name) { selectItem(m_categoryCombo, name); }

// The list offered depends on the category in its field, so selectCategory has to be called before
// this. The list is filled first, because a name that it does not hold would empty the field.
void FilterWindow::selectSubcategory(const QString &name)
{
    fillSubcategories();
    selectItem(m_subcategoryCombo, name);
}

// ---- Showing ---------------------------------------------------------------------------------

void FilterWindow::formShow()
{
    applyEnabledStates();
    // Done at each showing, since types, payees and categories can change while the window is
    // hidden. Texts already typed are kept.
    refillLists();
}

// The subcategories are left out: their list depends on the category typed and is filled when
// their field gets the focus.
void FilterWindow::refillLists()
{
    refillKeepingText(m_categoryCombo, fillCategoryNames(m_workspace.categoryTree));
    // "-CHEQUES-" stands for every cheque type (a type named with its number).
    refillKeepingText(m_typeCombo, QStringList{kChequeFilterText} + fillTypeNames(m_session.account(), -1));
    refillKeepingText(m_payeeCombo, fillPayeeNames(m_session.account()));
}

// Derives the enabled state of the fields from their boxes in one go, for callers that change
// several boxes together. It changes no text: emptying a field is done by emptyWhileChecked.
void FilterWindow::applyEnabledStates()
{
    const bool other = m_otherPeriodCheck->isChecked();
    // The casts give the list a single element type, without which the braces could not mix edits
    // and buttons in the loop.
    for (QWidget *w : {static_cast<QWidget *>(m_startDateEdit), static_cast<QWidget *>(m_endDateEdit),
                       static_cast<QWidget *>(m_startDateButton), static_cast<QWidget *>(m_endDateButton)})
        w->setEnabled(other);
    m_reconciliationDateEdit->setEnabled(m_reconciliationDateCheck->isChecked());
    m_reconciliationDateButton->setEnabled(m_reconciliationDateCheck->isChecked());
    m_typeCombo->setEnabled(!m_emptyTypeCheck->isChecked());
    m_payeeCombo->setEnabled(!m_emptyPayeeCheck->isChecked());
    m_categoryCombo->setEnabled(!m_emptyCategoryCheck->isChecked());
    m_subcategoryCombo->setEnabled(!m_emptySubcategoryCheck->isChecked());
    m_noteEdit->setEnabled(!m_emptyNoteCheck->isChecked());
}

// ---- Period -----------------------------------------------------------------------------------

void FilterWindow::selectCurrentYear()
{
    // By its text: a year outside the list leaves no selection.
    m_yearCombo->setCurrentIndex(m_yearCombo->findText(currentYearText()));
}

// The free period is switched off, since month and year are meant to count in its place. Index 0
// of the month list is the entry without restriction, so a month's number is also its index: March
// is 3.
void FilterWindow::showCurrentMonth()
{
    m_loading = true;
    m_otherPeriodCheck->setChecked(false);
    selectCurrentYear();
    m_monthCombo->setCurrentIndex(Dates::today().month());
    m_loading = false;
    applyEnabledStates();
    syncCriteria();
}

// Month 0 leaves the whole year. As with the other shortcuts, the three controls change under
// m_loading, so a single sync follows and periodChosen does not touch the year in between.
void FilterWindow::showCurrentYear()
{
    m_loading = true;
    m_otherPeriodCheck->setChecked(false);
    m_monthCombo->setCurrentIndex(0);
    selectCurrentYear();
    m_loading = false;
    applyEnabledStates();
    syncCriteria();
}

// Index 0 in both lists lifts the restriction by month and year. The texts of the free period stay
// in their fields, disabled, and come back into use when its box is checked again.
void FilterWindow::showAllDates()
{
    m_loading = true;
    m_otherPeriodCheck->setChecked(false);
    m_monthCombo->setCurrentIndex(0);
    m_yearCombo->setCurrentIndex(0);
    m_loading = false;
    applyEnabledStates();
    syncCriteria();
}

void FilterWindow::periodChosen()
{
    // A month alone means this year's.
    if (!m_loading && m_monthCombo->currentIndex() > 0 && m_yearCombo->currentIndex() == 0) {
        const int i = m_yearCombo->findText(currentYearText());
        if (i >= 0) {
            // Without the blocker, setting the year would call this slot again from within itself;
            // the sync below covers both changes.
            const QSignalBlocker block(m_yearCombo);
            m_yearCombo->setCurrentIndex(i);
        }
    }
    syncCriteria();
}

// Unchecking only disables the dates. Their texts are kept, so the period is there again when the
// box is checked once more.
void FilterWindow::otherPeriodToggled()
{
    applyEnabledStates();
    syncCriteria();
}

void FilterWindow::reconciliationDateToggled()
{
    applyEnabledStates();
    syncCriteria();
}

// Reached from the button and from a double click on the field, so the box is tested here and not
// by the callers. pickEndDate and pickReconciliationDate follow the same rule.
void FilterWindow::pickStartDate()
{
    if (m_otherPeriodCheck->isChecked())
        PickDate(m_startDateEdit);
}

void FilterWindow::pickEndDate()
{
    if (m_otherPeriodCheck->isChecked())
        PickDate(m_endDateEdit);
}

void FilterWindow::pickReconciliationDate()
{
    if (m_reconciliationDateCheck->isChecked())
        PickDate(m_reconciliationDateEdit);
}

// ---- Text criteria ------------------------------------------------------------------------------

void FilterWindow::emptyWhileChecked(QCheckBox *box, QWidget *field)
{
    // A checked box demands an empty field, so a text still in it is removed; otherwise the
    // criteria would ask for a text and for none at once.
    if (box->isChecked()) {
        if (auto *combo = qobject_cast<QComboBox *>(field)) {
            if (!combo->currentText().isEmpty()) {
                // Emptying the combo would emit editTextChanged and lead back into this method.
                // With the signals blocked, the single sync at the end stores the box and the
                // empty text together.
                const QSignalBlocker block(combo);
                combo->setCurrentIndex(-1);
                combo->setEditText(QString());
            }
        } else if (auto *edit = qobject_cast<QLineEdit *>(field)) {
            if (!edit->text().isEmpty()) {
                const QSignalBlocker block(edit);
                edit->clear();
            }
        }
    }
    // Runs in both directions. Unchecking enables the field again, but the text removed earlier
    // does not return.
    field->setEnabled(!box->isChecked());
    syncCriteria();
}

// This slot and the four below only name the box and the field that belong together; the arguments
// of the signals are dropped, as the state is read from the widgets.
void FilterWindow::updateTypeField() { emptyWhileChecked(m_emptyTypeCheck, m_typeCombo); }
void FilterWindow::updatePayeeField() { emptyWhileChecked(m_emptyPayeeCheck, m_payeeCombo); }
void FilterWindow::updateCategoryField() { emptyWhileChecked(m_emptyCategoryCheck, m_categoryCombo); }
void FilterWindow::updateSubcategoryField() { emptyWhileChecked(m_emptySubcategoryCheck, m_subcategoryCombo); }
void FilterWindow::updateNoteField() { emptyWhileChecked(m_emptyNoteCheck, m_noteEdit); }

void FilterWindow::fillSubcategories()
{
    // The subcategories of the category typed (none for a split).
    QStringList subs;
    // Blanks around the name are ignored in the lookup, while the category field itself keeps
    // them.
    const QString cat = m_categoryCombo->currentText().trimmed();
    if (!cat.isEmpty() && cat != kSplitCategory && m_workspace.categoryTree)
        subs = m_workspace.categoryTree->subcategoriesOf(cat);
    // Runs with an empty list too, so the subcategories of a category chosen earlier do not stay
    // on offer. The text typed in the field is kept in any case.
    refillKeepingText(m_subcategoryCombo, subs);
}

// Returning true swallows the event and is done for keys that were refused or replaced. Everything
// else goes on to the base class and then to the widget itself.
bool FilterWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Filled at the last moment, when the field is entered, so the list fits the category as it
    // stands then. The focus can arrive at the combo or at its edit, hence both are compared.
    if (event->type() == QEvent::FocusIn && (watched == m_subcategoryCombo || watched == m_subcategoryCombo->lineEdit())) {
        fillSubcategories();
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        // The event is not swallowed after the picker closes, so the field still gets its own
        // double click handling.
        if (watched == m_startDateEdit)
            pickStartDate();
        else if (watched == m_endDateEdit)
            pickEndDate();
        else if (watched == m_reconciliationDateEdit)
            pickReconciliationDate();
    } else if (event->type() == QEvent::KeyPress) {
        // The cast gives null for a combo, in which case its inner edit is used. From here on a
        // key is treated alike whichever of the two received it.
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (auto *combo = qobject_cast<QComboBox *>(watched))
            edit = combo->lineEdit();
        auto *k = static_cast<QKeyEvent *>(event);
        const QString t = k->text();
        // The date fields have this event filter too, but they are not entries in this sense, so
        // their keys pass through untouched.
        const bool isEntry = edit
            && (edit == m_noteEdit || edit == m_typeCombo->lineEdit() || edit == m_payeeCombo->lineEdit()
                || edit == m_categoryCombo->lineEdit() || edit == m_subcategoryCombo->lineEdit());
        // The length is tested before the first character is read, since arrows and function keys
        // carry no text. Shortcuts are left alone because of their modifiers.
        if (isEntry && t.size() == 1 && t.at(0).isPrint()
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            // The key replaces the selection, so its place is where the selection starts. With all
            // of "luz" selected and the caret at 3, start is 0, and the new letter counts as the
            // first one.
            const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
            QChar ch = t.at(0);
            if (edit == m_noteEdit) {
                // A note only has its first letter upper-cased.
                if (start == 0 && ch.isLower()) {
                    // insert() replaces the selection just as typing would and emits textChanged,
                    // so the criteria follow. The original key must then be swallowed, or the
                    // letter would appear twice.
                    edit->insert(QString(ch.toUpper()));
                    return true;
                }
            } else {
                // The combos: first letter upper-cased, no blank at the start.
                const KeyFilterResult r = filterNameKey(start, ch);
                if (!r.accepted)
                    return true;
                // Only a changed character is inserted by hand. One accepted as it is goes on as a
                // normal key, so the combo's inline completion works for it.
                if (r.character != ch) {
                    edit->insert(QString(r.character));
                    return true;
                }
            }
        }
    }
    return ToolDialog::eventFilter(watched, event);
}

// ---- Buttons ---------------------------------------------------------------------------------------

void FilterWindow::refreshRegisterFiltered()
{
    if (!m_session.isOpen()) {
        // Nothing shown: the criteria take effect when an account is shown.
        return;
    }
    // Comes before the count, because the criteria decide how many rows the model has.
    m_navigator.refreshRegister(true);
    const int rows = m_navigator.registerModel()->rowCount();
    // No row is selected when the filter leaves none. Otherwise it is the last one, or the first
    // with sort order 12: of 40 rows, row 39 or row 0.
    m_navigator.selectRegisterRow(rows == 0 ? -1 : (m_session.sortOrder() == 12 ? 0 : rows - 1));
    m_navigator.registerRowClicked();
    // Sent last, when the register already shows the filtered rows and has its selection. Without
    // an open account the method has returned earlier, and no signal is sent.
    emit filterApplied();
}

// The period is checked only when its box is on, since the dates do not count otherwise. A period
// that fails leaves the register as it is. The sync before the refresh makes sure the walk uses
// exactly what the controls show.
void FilterWindow::applyFilter()
{
    if (m_otherPeriodCheck->isChecked() && !DateEdit::CheckPeriod(m_session.prompts(), m_startDateEdit, m_endDateEdit))
        return;
    syncCriteria();
    refreshRegisterFiltered();
}

// Puts all the controls back under m_loading and then has the register walked once. Unlike the
// period shortcuts it refreshes at once, so the hidden operations reappear without pressing the
// apply button.
void FilterWindow::clearFilter()
{
    m_loading = true;
    m_monthCombo->setCurrentIndex(0);
    m_yearCombo->setCurrentIndex(0);
    m_markCombo->setCurrentIndex(0);
    m_exactCheck->setChecked(false);
    m_otherPeriodCheck->setChecked(false);
    m_startDateEdit->clear();
    m_endDateEdit->clear();
    for (QComboBox *c : {m_typeCombo, m_payeeCombo, m_categoryCombo, m_subcategoryCombo}) {
        // The selection and the text are removed separately, because an editable combo can hold a
        // text that belongs to no item.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    m_noteEdit->clear();
    for (QCheckBox *b : {m_emptyTypeCheck, m_emptyPayeeCheck, m_emptyCategoryCheck, m_emptySubcategoryCheck, m_emptyNoteCheck})
        b->setChecked(false);
    // The reconciliation date keeps its text.
    m_reconciliationDateCheck->setChecked(false);
    // Must be lowered before syncCriteria, which would otherwise return at once and leave the old
    // criteria in force for the refresh below.
    m_loading = false;
    applyEnabledStates();
    syncCriteria();
    refreshRegisterFiltered();
}
