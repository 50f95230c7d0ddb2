#include "FilterWindow.h"

#include "DialogFields.h"
#include "DatePicker.h"
#include "CategoryTree.h"
#include "EntryRules.h"
#include "Account.h"
#include "AccountSession.h"
#include "Dates.h"
#include "FieldButtons.h"
#include "RegisterModel.h"
#include "HelpViewer.h"
#include "DateEdit.h"
#include "FilterCriteria.h"
#include "NameLists.h"
#include "PeriodChoice.h"
#include "LinkLabel.h"
#include "RegisterNavigator.h"
#include "Workspace.h"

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

QComboBox *entryCombo(const char *name)
{
    auto *c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(20);
    c->setMinimumContentsLength(18);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    c->completer()->setCompletionMode(QCompleter::InlineCompletion);
    return c;
}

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
    const QString text = combo->currentText();
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(items);
    const int i = combo->findText(text, Qt::MatchExactly);
    combo->setCurrentIndex(i);
    combo->setEditText(text);
}

QString currentYearText() { return QString::number(Dates::today().year()); }

} // namespace

FilterWindow::FilterWindow(AccountSession &session, const Workspace &workspace, RegisterNavigator &navigator,
                           QWidget *parent)
    : ToolDialog(QStringLiteral("FormFilter"), ToolWindowOrder::Filter, HelpContext::Filter, parent),
      m_session(session), m_workspace(workspace), m_navigator(navigator)
{
    setWindowTitle(QStringLiteral("Filtrar los registros"));
    setWindowFlag(Qt::Tool, true);

    // ---- Period
    ComboMonth = listCombo("ComboMois", periodMonthNames());
    ComboYear = listCombo("ComboAnnee", QStringList{QStringLiteral("-Todos-")} + periodYearNames());
    SC_LabelMonth = link("SC_LabelMois", QStringLiteral("- Mes en curso"), QStringLiteral("Ver el mes en curso"));
    SC_LabelYear = link("SC_LabelAnnee", QStringLiteral("- Año en curso"), QStringLiteral("Ver el año en curso"));
    SC_LabelTous = link("SC_LabelTous", QStringLiteral("- Todas las fechas"),
                        QStringLiteral("Ver todos los meses y todos los años"));
    CheckDate_Filter = new QCheckBox(QStringLiteral("Otro periodo"));
    CheckDate_Filter->setObjectName(QStringLiteral("CheckDate_Filter"));
    EditDate_D = new DateEdit(m_session.prompts());
    EditDate_D->setObjectName(QStringLiteral("EditDate_D"));
    EditDate_F = new DateEdit(m_session.prompts());
    EditDate_F->setObjectName(QStringLiteral("EditDate_F"));
    const auto dateButton = [this](const char *name) {
        QToolButton *b = FieldButtons::makeButton(FieldButtons::calendarIcon(), QStringLiteral("Elegir una fecha"), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    SpeedB_D = dateButton("SpeedB_D");
    SpeedB_F = dateButton("SpeedB_F");
    for (DateEdit *e : {EditDate_D, EditDate_F})
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);

    auto *period = new QGroupBox(QStringLiteral("Periodo"));
    auto *pg = new QGridLayout(period);
    pg->setHorizontalSpacing(8);
    pg->setVerticalSpacing(6);
    pg->addWidget(new QLabel(QStringLiteral("Mes")), 0, 0);
    pg->addWidget(ComboMonth, 0, 1, 1, 2);
    pg->addWidget(new QLabel(QStringLiteral("Año")), 1, 0);
    pg->addWidget(ComboYear, 1, 1, 1, 2);
    auto *links = new QVBoxLayout;
    links->setSpacing(2);
    links->addWidget(SC_LabelMonth);
    links->addWidget(SC_LabelYear);
    links->addWidget(SC_LabelTous);
    pg->addLayout(links, 0, 3, 2, 1);
    pg->addWidget(CheckDate_Filter, 2, 0, 1, 4);
    pg->addWidget(new QLabel(QStringLiteral("Inicio")), 3, 0);
    pg->addLayout(dateRow(EditDate_D, SpeedB_D), 3, 1);
    pg->addWidget(new QLabel(QStringLiteral("Fin")), 3, 2, Qt::AlignRight);
    pg->addLayout(dateRow(EditDate_F, SpeedB_F), 3, 3);
    pg->setColumnStretch(3, 1);

    // ---- Pointing
    ComboPointage = listCombo("ComboPointage",
                              {QStringLiteral("Todos"), QStringLiteral("No punteados"), QStringLiteral("Punteados"),
                               QStringLiteral("Conciliados"), QStringLiteral("Punteados o conciliados")});
    CheckReconciliationDate = new QCheckBox(QStringLiteral("Fecha de conciliación"));
    CheckReconciliationDate->setObjectName(QStringLiteral("CheckDateRapp"));
    EditDate_R = new DateEdit(m_session.prompts());
    EditDate_R->setObjectName(QStringLiteral("EditDate_R"));
    EditDate_R->setFixedWidth(EditDate_D->width());
    SpeedB_R = dateButton("SpeedB_R");

    auto *pointing = new QGroupBox(QStringLiteral("Punteo"));
    auto *ptg = new QGridLayout(pointing);
    ptg->setHorizontalSpacing(8);
    ptg->setVerticalSpacing(6);
    ptg->addWidget(new QLabel(QStringLiteral("Marcar como")), 0, 0);
    ptg->addWidget(ComboPointage, 0, 1);
    ptg->addWidget(CheckReconciliationDate, 1, 0);
    ptg->addLayout(dateRow(EditDate_R, SpeedB_R), 1, 1);
    ptg->setColumnStretch(1, 1);

    // ---- Data
    ComboType = entryCombo("ComboType");
    ComboTier = entryCombo("ComboTier");
    ComboCat = entryCombo("ComboCat");
    ComboScat = entryCombo("ComboScat");
    EditNotes = new QLineEdit;
    EditNotes->setObjectName(QStringLiteral("EditNotes"));
    CheckType = emptyBox("CheckType", QStringLiteral("Seleccionada, el tipo debe estar vacío"));
    CheckPayee = emptyBox("CheckTiers", QStringLiteral("Seleccionada, el tercero debe estar vacío"));
    CheckCat = emptyBox("CheckCat", QStringLiteral("Seleccionada, la categoría debe estar vacía"));
    CheckSCat = emptyBox("CheckSCat", QStringLiteral("Seleccionada, la subcategoría debe estar vacía"));
    CheckNote = emptyBox("CheckNote", QStringLiteral("Seleccionada, la nota debe estar vacía"));
    CheckOcc = new QCheckBox(QStringLiteral("Coincidir exactamente"));
    CheckOcc->setObjectName(QStringLiteral("CheckOcc"));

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
    const struct { const char16_t *caption; QWidget *field; QCheckBox *box; } rows[] = {
        {u"Tipo", ComboType, CheckType}, {u"Tercero", ComboTier, CheckPayee}, {u"Categoría", ComboCat, CheckCat},
        {u"Subcategoría", ComboScat, CheckSCat}, {u"Notas", EditNotes, CheckNote}};
    int r = 1;
    for (const auto &row : rows) {
        dg->addWidget(new QLabel(QString::fromUtf16(row.caption)), r, 0);
        dg->addWidget(row.field, r, 1);
        dg->addWidget(row.box, r, 2, Qt::AlignHCenter);
        ++r;
    }
    dg->addWidget(CheckOcc, r, 1, 1, 2);
    dg->setColumnStretch(1, 1);
    dg->setRowStretch(r + 1, 1);

    // ---- Buttons
    ButtonFilter = new QPushButton(QStringLiteral("Aplicar el filtro"));
    ButtonFilter->setObjectName(QStringLiteral("ButtonFilter"));
    ButtonFilter->setToolTip(QStringLiteral("Aplicar el filtro a los registros"));
    ButtonFilter->setDefault(true);
    ButtonNoFilter = new QPushButton(QStringLiteral("Cancelar el filtro"));
    ButtonNoFilter->setObjectName(QStringLiteral("ButtonNoFilter"));
    ButtonNoFilter->setToolTip(QStringLiteral("Cancelar todos los filtros"));
    ButtonNoFilter->setAutoDefault(false);
    ButtonClose = new QPushButton(QStringLiteral("Cerrar"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setAutoDefault(false);
    ButtonHelp = new QPushButton(QStringLiteral("&Ayuda"));
    ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
    ButtonHelp->setAutoDefault(false);

    auto *left = new QVBoxLayout;
    left->addWidget(period);
    left->addWidget(pointing);
    left->addStretch();
    auto *columns = new QHBoxLayout;
    columns->setSpacing(10);
    columns->addLayout(left);
    columns->addWidget(data, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ButtonFilter);
    buttons->addWidget(ButtonNoFilter);
    buttons->addStretch();
    buttons->addWidget(ButtonClose);
    buttons->addWidget(ButtonHelp);
    auto *outer = new QVBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->setContentsMargins(12, 10, 12, 10);
    outer->setSpacing(10);
    outer->addLayout(columns);
    outer->addLayout(buttons);

    // ---- Behaviour
    connect(ComboMonth, &QComboBox::currentIndexChanged, this, &FilterWindow::comboPeriodeChange);
    connect(ComboYear, &QComboBox::currentIndexChanged, this, &FilterWindow::comboPeriodeChange);
    connect(SC_LabelMonth, &LinkLabel::clicked, this, &FilterWindow::sC_LabelMonthClick);
    connect(SC_LabelYear, &LinkLabel::clicked, this, &FilterWindow::sC_LabelYearClick);
    connect(SC_LabelTous, &LinkLabel::clicked, this, &FilterWindow::sC_LabelTousClick);
    connect(CheckDate_Filter, &QCheckBox::toggled, this, &FilterWindow::checkDate_FilterClick);
    connect(CheckReconciliationDate, &QCheckBox::toggled, this, &FilterWindow::toggleReconciliationDate);
    connect(SpeedB_D, &QToolButton::clicked, this, &FilterWindow::speedB_DClick);
    connect(SpeedB_F, &QToolButton::clicked, this, &FilterWindow::speedB_FClick);
    connect(SpeedB_R, &QToolButton::clicked, this, &FilterWindow::speedB_RClick);
    for (DateEdit *e : {EditDate_D, EditDate_F, EditDate_R}) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this] { syncCriteria(); });
    }
    connect(ComboPointage, &QComboBox::currentIndexChanged, this, [this] { syncCriteria(); });
    connect(CheckOcc, &QCheckBox::toggled, this, [this] { syncCriteria(); });
    connect(CheckType, &QCheckBox::toggled, this, &FilterWindow::checkTypeClick);
    connect(CheckPayee, &QCheckBox::toggled, this, &FilterWindow::togglePayeeEmpty);
    connect(CheckCat, &QCheckBox::toggled, this, &FilterWindow::checkCatClick);
    connect(CheckSCat, &QCheckBox::toggled, this, &FilterWindow::checkSCatClick);
    connect(CheckNote, &QCheckBox::toggled, this, &FilterWindow::checkNoteClick);
    connect(ComboType, &QComboBox::editTextChanged, this, &FilterWindow::checkTypeClick);
    connect(ComboTier, &QComboBox::editTextChanged, this, &FilterWindow::togglePayeeEmpty);
    connect(ComboCat, &QComboBox::editTextChanged, this, &FilterWindow::checkCatClick);
    connect(ComboScat, &QComboBox::editTextChanged, this, &FilterWindow::checkSCatClick);
    connect(EditNotes, &QLineEdit::textChanged, this, &FilterWindow::checkNoteClick);
    // A combo takes the keys itself and hands them to its edit directly: the
    // key filter watches both.
    for (QComboBox *c : {ComboType, ComboTier, ComboCat, ComboScat}) {
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
    }
    EditNotes->installEventFilter(this);
    connect(ButtonFilter, &QPushButton::clicked, this, &FilterWindow::buttonFilterClick);
    connect(ButtonNoFilter, &QPushButton::clicked, this, &FilterWindow::buttonNoFilterClick);
    connect(ButtonClose, &QPushButton::clicked, this, &ToolDialog::buttonCloseClick);
    connect(ButtonHelp, &QPushButton::clicked, this, &ToolDialog::buttonHelpClick);

    // The window shows the criteria in force (all empty at program start).
    setCriteria(m_navigator.registerFilter().criteria());
}

// ---- Criteria ------------------------------------------------------------------------------

FilterCriteria FilterWindow::Criteria() const
{
    FilterCriteria c;
    c.OtherPeriod = CheckDate_Filter->isChecked();
    c.DateFrom = EditDate_D->text();
    c.DateTo = EditDate_F->text();
    c.MonthIndex = qMax(0, ComboMonth->currentIndex());
    c.Year = ComboYear->currentIndex() > 0 ? ComboYear->currentText().toInt() : 0;
    c.Exact = CheckOcc->isChecked();
    c.Type = ComboType->currentText();
    c.TypeEmpty = CheckType->isChecked();
    c.Payee = ComboTier->currentText();
    c.PayeeEmpty = CheckPayee->isChecked();
    c.Category = ComboCat->currentText();
    c.CatEmpty = CheckCat->isChecked();
    c.Subcategory = ComboScat->currentText();
    c.SCatEmpty = CheckSCat->isChecked();
    c.Notes = EditNotes->text();
    c.NotesEmpty = CheckNote->isChecked();
    c.UseReconciliationDate = CheckReconciliationDate->isChecked();
    c.ReconciliationDate = EditDate_R->text();
    c.Pointage = qMax(0, ComboPointage->currentIndex());
    return c;
}

void FilterWindow::setCriteria(const FilterCriteria &c)
{
    m_loading = true;
    CheckDate_Filter->setChecked(c.OtherPeriod);
    EditDate_D->setText(c.DateFrom);
    EditDate_F->setText(c.DateTo);
    ComboMonth->setCurrentIndex(qBound(0, c.MonthIndex, ComboMonth->count() - 1));
    ComboYear->setCurrentIndex(c.Year ? ComboYear->findText(QString::number(c.Year)) : 0);
    CheckOcc->setChecked(c.Exact);
    ComboType->setEditText(c.Type);
    CheckType->setChecked(c.TypeEmpty);
    ComboTier->setEditText(c.Payee);
    CheckPayee->setChecked(c.PayeeEmpty);
    ComboCat->setEditText(c.Category);
    CheckCat->setChecked(c.CatEmpty);
    ComboScat->setEditText(c.Subcategory);
    CheckSCat->setChecked(c.SCatEmpty);
    EditNotes->setText(c.Notes);
    CheckNote->setChecked(c.NotesEmpty);
    CheckReconciliationDate->setChecked(c.UseReconciliationDate);
    EditDate_R->setText(c.ReconciliationDate);
    ComboPointage->setCurrentIndex(qBound(0, c.Pointage, ComboPointage->count() - 1));
    m_loading = false;
    applyEnabledStates();
    syncCriteria();
}

void FilterWindow::syncCriteria()
{
    if (m_loading)
        return;
    const FilterCriteria c = Criteria();
    if (!(c == m_navigator.registerFilter().criteria()))
        m_navigator.registerFilter().setCriteria(c);
}

void FilterWindow::selectItem(QComboBox *combo, const QString &name)
{
    const int i = combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(i);
    if (i < 0 && combo->isEditable())
        combo->setEditText(QString());
}

// ---- Showing ---------------------------------------------------------------------------------

void FilterWindow::formShow()
{
    applyEnabledStates();
    refillLists();
}

void FilterWindow::refillLists()
{
    refillKeepingText(ComboCat, fillCategoryNames(m_workspace.categoryTree));
    // "-CHEQUES-" stands for every cheque type (a type named with its number).
    refillKeepingText(ComboType, QStringList{kChequeFilterText} + fillTypeNames(m_session.account(), -1));
    refillKeepingText(ComboTier, fillPayeeNames(m_session.account()));
}

void FilterWindow::applyEnabledStates()
{
    const bool other = CheckDate_Filter->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(EditDate_D), static_cast<QWidget *>(EditDate_F),
                       static_cast<QWidget *>(SpeedB_D), static_cast<QWidget *>(SpeedB_F)})
        w->setEnabled(other);
    EditDate_R->setEnabled(CheckReconciliationDate->isChecked());
    SpeedB_R->setEnabled(CheckReconciliationDate->isChecked());
    ComboType->setEnabled(!CheckType->isChecked());
    ComboTier->setEnabled(!CheckPayee->isChecked());
    ComboCat->setEnabled(!CheckCat->isChecked());
    ComboScat->setEnabled(!CheckSCat->isChecked());
    EditNotes->setEnabled(!CheckNote->isChecked());
}

// ---- Period -----------------------------------------------------------------------------------

void FilterWindow::selectCurrentYear()
{
    // By its text: a year outside the list leaves no selection.
    ComboYear->setCurrentIndex(ComboYear->findText(currentYearText()));
}

void FilterWindow::sC_LabelMonthClick()
{
    m_loading = true;
    CheckDate_Filter->setChecked(false);
    selectCurrentYear();
    ComboMonth->setCurrentIndex(Dates::today().month());
    m_loading = false;
    applyEnabledStates();
    syncCriteria();
}

void FilterWindow::sC_LabelYearClick()
{
    m_loading = true;
    CheckDate_Filter->setChecked(false);
    ComboMonth->setCurrentIndex(0);
    selectCurrentYear();
    m_loading = false;
    applyEnabledStates();
    syncCriteria();
}

void FilterWindow::sC_LabelTousClick()
{
    m_loading = true;
    CheckDate_Filter->setChecked(false);
    ComboMonth->setCurrentIndex(0);
    ComboYear->setCurrentIndex(0);
    m_loading = false;
    applyEnabledStates();
    syncCriteria();
}

void FilterWindow::comboPeriodeChange()
{
    // A month alone means this year's.
    if (!m_loading && ComboMonth->currentIndex() > 0 && ComboYear->currentIndex() == 0) {
        const int i = ComboYear->findText(currentYearText());
        if (i >= 0) {
            const QSignalBlocker block(ComboYear);
            ComboYear->setCurrentIndex(i);
        }
    }
    syncCriteria();
}

void FilterWindow::checkDate_FilterClick()
{
    applyEnabledStates();
    syncCriteria();
}

void FilterWindow::toggleReconciliationDate()
{
    applyEnabledStates();
    syncCriteria();
}

void FilterWindow::speedB_DClick()
{
    if (CheckDate_Filter->isChecked())
        PickDate(EditDate_D);
}

void FilterWindow::speedB_FClick()
{
    if (CheckDate_Filter->isChecked())
        PickDate(EditDate_F);
}

void FilterWindow::speedB_RClick()
{
    if (CheckReconciliationDate->isChecked())
        PickDate(EditDate_R);
}

// ---- Text criteria ------------------------------------------------------------------------------

void FilterWindow::emptyWhileChecked(QCheckBox *box, QWidget *field)
{
    if (box->isChecked()) {
        if (auto *combo = qobject_cast<QComboBox *>(field)) {
            if (!combo->currentText().isEmpty()) {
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
    field->setEnabled(!box->isChecked());
    syncCriteria();
}

void FilterWindow::checkTypeClick() { emptyWhileChecked(CheckType, ComboType); }
void FilterWindow::togglePayeeEmpty() { emptyWhileChecked(CheckPayee, ComboTier); }
void FilterWindow::checkCatClick() { emptyWhileChecked(CheckCat, ComboCat); }
void FilterWindow::checkSCatClick() { emptyWhileChecked(CheckSCat, ComboScat); }
void FilterWindow::checkNoteClick() { emptyWhileChecked(CheckNote, EditNotes); }

void FilterWindow::comboScatEnter()
{
    // The subcategories of the category typed (none for a split).
    QStringList subs;
    const QString cat = ComboCat->currentText().trimmed();
    if (!cat.isEmpty() && cat != kSplitCategory && m_workspace.categoryTree)
        subs = m_workspace.categoryTree->subcategoriesOf(cat);
    refillKeepingText(ComboScat, subs);
}

bool FilterWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == ComboScat || watched == ComboScat->lineEdit())) {
        comboScatEnter();
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == EditDate_D)
            speedB_DClick();
        else if (watched == EditDate_F)
            speedB_FClick();
        else if (watched == EditDate_R)
            speedB_RClick();
    } else if (event->type() == QEvent::KeyPress) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (auto *combo = qobject_cast<QComboBox *>(watched))
            edit = combo->lineEdit();
        auto *k = static_cast<QKeyEvent *>(event);
        const QString t = k->text();
        const bool isEntry = edit
            && (edit == EditNotes || edit == ComboType->lineEdit() || edit == ComboTier->lineEdit()
                || edit == ComboCat->lineEdit() || edit == ComboScat->lineEdit());
        if (isEntry && t.size() == 1 && t.at(0).isPrint()
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
            QChar ch = t.at(0);
            if (edit == EditNotes) {
                // A note only has its first letter upper-cased.
                if (start == 0 && ch.isLower()) {
                    edit->insert(QString(ch.toUpper()));
                    return true;
                }
            } else {
                // The combos: first letter upper-cased, no blank at the start.
                const KeyFilterResult r = filterNameKey(start, ch);
                if (!r.accepted)
                    return true;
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
    m_navigator.refreshRegister(true);
    const int rows = m_navigator.registerModel()->rowCount();
    m_navigator.selectRegisterRow(rows == 0 ? -1 : (m_session.sortOrder() == 12 ? 0 : rows - 1));
    m_navigator.registerRowClicked();
    emit filterApplied();
}

void FilterWindow::buttonFilterClick()
{
    if (CheckDate_Filter->isChecked() && !DateEdit::CheckPeriod(m_session.prompts(), EditDate_D, EditDate_F))
        return;
    syncCriteria();
    refreshRegisterFiltered();
}

void FilterWindow::buttonNoFilterClick()
{
    m_loading = true;
    ComboMonth->setCurrentIndex(0);
    ComboYear->setCurrentIndex(0);
    ComboPointage->setCurrentIndex(0);
    CheckOcc->setChecked(false);
    CheckDate_Filter->setChecked(false);
    EditDate_D->clear();
    EditDate_F->clear();
    for (QComboBox *c : {ComboType, ComboTier, ComboCat, ComboScat}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    EditNotes->clear();
    for (QCheckBox *b : {CheckType, CheckPayee, CheckCat, CheckSCat, CheckNote})
        b->setChecked(false);
    // The reconciliation date keeps its text.
    CheckReconciliationDate->setChecked(false);
    m_loading = false;
    applyEnabledStates();
    syncCriteria();
    refreshRegisterFiltered();
}
