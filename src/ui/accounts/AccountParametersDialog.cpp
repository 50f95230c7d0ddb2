/*
 * Builds a modal settings dialog whose pages sit in a stacked widget and are chosen from a list,
 * with list row n showing page n. The constructor copies the account's fields into widgets and
 * fields() reads the same widgets back, so until the caller takes that result the widgets are the
 * only store of the edits. The first show fills the file page and loads the group list, and done()
 * writes that list back once, whatever the answer. OK checks one snapshot of the fields and, on a
 * fault, brings up the page holding the widget concerned instead of closing.
 */
#include "ui/accounts/AccountParametersDialog.h"

#include "ui/accounts/CurrencyCombo.h"
#include "ui/widgets/PanelWidgets.h"

#include "ui/widgets/AlignedEdit.h"
#include "ui/accounts/BackupDialog.h"
#include "ui/accounts/PagedDialogFrame.h"
#include "ui/widgets/CalculatorPopup.h"
#include "ui/widgets/DialogSound.h"
#include "model/EntryRules.h"
#include "model/FieldErrors.h"
#include "ui/widgets/ListBox.h"
#include "storage/Settings.h"
#include "ui/widgets/SpinEdit.h"
#include "model/UserPrompts.h"
#include "session/Workspace.h"
#include "ui/help/HelpViewer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Returned without a parent: the layout it is later added to gives it one, and with it an owner. A
// caller that doesn't place the edit has to delete it.
AlignedEdit *limitEdit(UserPrompts &prompts, const char *name)
{
    auto *e = new AlignedEdit(prompts);
    e->setObjectName(QString::fromLatin1(name));
    e->setAmountField(false);
    e->setMaxLength(15);
    e->setFixedWidth(120);
    return e;
}

// The rate: digits and one decimal separator ("." becomes ",").
QLineEdit *rateEdit(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(15);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Both digit runs and the separator are optional, so "166,386", "," and an empty field all
    // pass, while a second separator, a sign or a letter is refused as it is typed. The validator
    // is a child of the edit and is deleted with it.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*[.,]?[0-9]*")), e));
    e->setContextMenuPolicy(Qt::PreventContextMenu);
    e->setFixedWidth(120);
    // textEdited is emitted for the user's changes only, so the setText() below doesn't call this
    // handler again. For the same reason a rate loaded with setText() keeps its "." until the user
    // edits the field.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        if (t.contains(QLatin1Char('.'))) {
            // setText() moves the cursor to the end. One character replaces one, so the saved
            // position still fits: typing "." after the 1 of "15" gives "1,5" with the cursor
            // still at 2.
            const int pos = e->cursorPosition();
            e->setText(QString(t).replace(QLatin1Char('.'), QLatin1Char(',')));
            e->setCursorPosition(pos);
        }
    });
    return e;
}

// Puts the widgets side by side in a borderless container, which becomes their parent. The stretch
// at the end takes the spare width, so they stay together on the left.
QWidget *row(std::initializer_list<QWidget *> widgets)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    for (QWidget *x : widgets)
        h->addWidget(x);
    h->addStretch(1);
    return w;
}

QFormLayout *form()
{
    auto *f = new QFormLayout;
    f->setHorizontalSpacing(10);
    f->setVerticalSpacing(8);
    f->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    return f;
}

} // namespace

// The prompts are kept as a reference, so `workspace.prompts` must not be null and must outlive
// the dialog. The strings and the record count are copied. The group file isn't read here but in
// showEvent().
AccountParametersDialog::AccountParametersDialog(const AccountParameterFields &f, const QString &fileName,
                                                 int recordCount, const Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_fileName(fileName), m_recordCount(recordCount), m_dataPath(workspace.dataFolder),
      m_prompts(*workspace.prompts), m_systemCurrency(workspace.currencySymbol.trimmed())
{
    // A symbol that is empty once trimmed falls back to the euro sign, so useSystemCurrency() has
    // something to put in the field.
    if (m_systemCurrency.isEmpty())
        m_systemCurrency = QStringLiteral("\u20AC");
    setObjectName(QStringLiteral("FormParam"));
    setWindowTitle(QStringLiteral("Parámetros de la cuenta [%1]").arg(QFileInfo(fileName).fileName()));
    setModal(true);

    // The order must match the order in which pages are added to m_pages below, because the row
    // number is used as the page index in both directions. "Anexos" is row 6 and must stay the
    // seventh page added.
    const QStringList entries = {QStringLiteral("General"),      QStringLiteral("Personal"),
                                 QStringLiteral("Banco"),        QStringLiteral("Archivo"),
                                 QStringLiteral("Vencimientos"), QStringLiteral("Contra-valor"),
                                 QStringLiteral("Anexos"),       QStringLiteral("Contraseña"),
                                 QStringLiteral("Alertas")};
    m_pageList = newPageList("ListOptionP", entries, 26, workspace.options, QString());

    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("PageControl1"));

    // "General"
    m_creationDateEdit = new QLineEdit(f.CreationDate);
    m_creationDateEdit->setObjectName(QStringLiteral("EditDateCreation"));
    // Disabled for display only. fields() still reads this edit and the opening balance below, so
    // both texts go back to the caller as they came.
    m_creationDateEdit->setEnabled(false);
    m_creationDateEdit->setFixedWidth(100);
    m_openingBalanceEdit = new QLineEdit(f.OpeningBalance);
    m_openingBalanceEdit->setObjectName(QStringLiteral("EditSoldeInitial"));
    m_openingBalanceEdit->setEnabled(false);
    m_openingBalanceEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_openingBalanceEdit->setFixedWidth(120);
    m_overdraftEdit = limitEdit(m_prompts, "EditDecouvertAutorise");
    m_overdraftEdit->setText(f.AllowedOverdraft);
    m_maxAmountEdit = limitEdit(m_prompts, "EditMontantMax");
    m_maxAmountEdit->setText(f.MaxAmount);
    QToolButton *calcOverdraft = createCalculatorButton(m_overdraftEdit, true);
    calcOverdraft->setObjectName(QStringLiteral("SBMontantDecouvert"));
    QToolButton *calcMax = createCalculatorButton(m_maxAmountEdit, true);
    calcMax->setObjectName(QStringLiteral("SBMontantMax"));
    {
        QFormLayout *g = form();
        g->addRow(QStringLiteral("Fecha de creación"), m_creationDateEdit);
        g->addRow(QStringLiteral("Saldo inicial"), m_openingBalanceEdit);
        g->addRow(QStringLiteral("Importe de descubierto autorizado"), row({m_overdraftEdit, calcOverdraft}));
        g->addRow(QStringLiteral("Importe máximo de la cuenta"), row({m_maxAmountEdit, calcMax}));
        m_pages->addWidget(page(QStringLiteral("Información general"), g));
    }

    // "Personal" and "Banco"
    createOwnerBankEdits(m_prompts, 40, 20);
    // Comes after createOwnerBankEdits(), which makes the edits this call fills. The "Personal"
    // and "Banco" pages below only lay them out.
    setOwnerBankFields(f);
    {
        QFormLayout *g = form();
        g->addRow(QStringLiteral("Apellido"), m_surnameEdit);
        g->addRow(QStringLiteral("Nombre"), m_firstNameEdit);
        g->addRow(QStringLiteral("Dirección"), m_address1Edit);
        g->addRow(QString(), m_address2Edit);
        auto *town = new QWidget;
        auto *h = new QHBoxLayout(town);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(m_postCodeEdit);
        h->addWidget(m_cityEdit, 1);
        g->addRow(QStringLiteral("C.P. / Ciudad"), town);
        m_pages->addWidget(page(QStringLiteral("Datos personales"), g));
    }

    // "Banco"
    m_bankSiteButton = new QToolButton;
    m_bankSiteButton->setObjectName(QStringLiteral("SBSiteWebB"));
    m_bankSiteButton->setText(QStringLiteral("www"));
    m_bankSiteButton->setToolTip(QStringLiteral("Conectarse a la web del banco"));
    m_bankCodeEdit->setFixedWidth(60);
    m_branchCodeEdit->setFixedWidth(60);
    m_controlDigitsEdit->setFixedWidth(36);
    m_accountNumberEdit->setFixedWidth(120);
    {
        QFormLayout *g = form();
        g->addRow(QStringLiteral("Banco"), m_bankEdit);
        g->addRow(QStringLiteral("Dirección"), m_bankAddress1Edit);
        g->addRow(QString(), m_bankAddress2Edit);
        auto *town = new QWidget;
        auto *h = new QHBoxLayout(town);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(m_bankPostCodeEdit);
        h->addWidget(m_bankCityEdit, 1);
        g->addRow(QStringLiteral("C.P. / Ciudad"), town);
        g->addRow(QStringLiteral("Teléfono"), m_bankPhoneEdit);
        g->addRow(QStringLiteral("Fax"), m_bankFaxEdit);
        auto *site = new QWidget;
        auto *hs = new QHBoxLayout(site);
        hs->setContentsMargins(0, 0, 0, 0);
        hs->addWidget(m_bankSiteEdit, 1);
        hs->addWidget(m_bankSiteButton);
        g->addRow(QStringLiteral("Sitio Web"), site);
        auto *ccc = new QGroupBox(QStringLiteral("CCC"));
        auto *cg = new QGridLayout(ccc);
        cg->addWidget(new QLabel(QStringLiteral("Código Banco")), 0, 0);
        cg->addWidget(new QLabel(QStringLiteral("Código oficina")), 0, 1);
        cg->addWidget(new QLabel(QStringLiteral("DC")), 0, 2);
        cg->addWidget(new QLabel(QStringLiteral("Nº cuenta")), 0, 3);
        cg->addWidget(m_bankCodeEdit, 1, 0);
        cg->addWidget(m_branchCodeEdit, 1, 1);
        cg->addWidget(m_controlDigitsEdit, 1, 2);
        cg->addWidget(m_accountNumberEdit, 1, 3);
        // Column 4 holds no widget: it takes the spare width, so the four parts of the CCC stay
        // side by side at their fixed widths.
        cg->setColumnStretch(4, 1);
        g->addRow(ccc);
        g->addRow(QStringLiteral("IBAN"), m_ibanEdit);
        g->addRow(QStringLiteral("BIC/SWIFT"), m_bicEdit);
        m_pages->addWidget(page(QStringLiteral("Datos bancarios"), g));
    }

    // "Archivo"
    m_fileNameEdit = new QLineEdit(fileName);
    m_fileNameEdit->setObjectName(QStringLiteral("EditActuel"));
    // Read-only rather than disabled, so a long path can still be scrolled, selected and copied.
    m_fileNameEdit->setReadOnly(true);
    // This label and the two after it stay empty until fillFilePage() runs at the first show.
    m_modifiedLabel = new QLabel;
    m_modifiedLabel->setObjectName(QStringLiteral("Label_Age"));
    m_recordCountLabel = new QLabel;
    m_recordCountLabel->setObjectName(QStringLiteral("LabelNbr_Enr"));
    m_fileSizeLabel = new QLabel;
    m_fileSizeLabel->setObjectName(QStringLiteral("LabelTaille_F"));
    {
        auto *v = new QVBoxLayout;
        auto *name = new QGroupBox(QStringLiteral("Nombre del archivo de la cuenta"));
        (new QVBoxLayout(name))->addWidget(m_fileNameEdit);
        auto *data = new QGroupBox(QStringLiteral("Datos sobre el archivo de la cuenta"));
        auto *dv = new QVBoxLayout(data);
        dv->addWidget(m_modifiedLabel);
        dv->addWidget(m_recordCountLabel);
        dv->addWidget(m_fileSizeLabel);
        v->addWidget(name);
        v->addWidget(data);
        m_pages->addWidget(page(QStringLiteral("Archivo"), v));
    }

    // "Vencimientos"
    m_scheduleDaysSpin = new SpinEdit;
    m_scheduleDaysSpin->setObjectName(QStringLiteral("SpinJourMini"));
    m_scheduleDaysSpin->setRange(31, 1000);
    m_scheduleDaysSpin->setValue(f.ScheduleDayMin);
    m_scheduleInsertCheck = new QCheckBox(QStringLiteral("Insertar automáticamente los vencimientos en la cuenta"));
    m_scheduleInsertCheck->setObjectName(QStringLiteral("CheckEcheanceInsert"));
    m_scheduleInsertCheck->setChecked(f.ScheduleInsert);
    m_scheduleMonthStartCheck = new QCheckBox(QStringLiteral("Insertar los vencimientos a principios de mes"));
    m_scheduleMonthStartCheck->setObjectName(QStringLiteral("CheckEcheance"));
    // The month-start switch is stored in ScheduleDetails. fields() uses the same pairing, so
    // change both places together.
    m_scheduleMonthStartCheck->setChecked(f.ScheduleDetails);
    m_scheduleDefaultsButton = new QPushButton(QStringLiteral("Parámetros por defecto"));
    m_scheduleDefaultsButton->setObjectName(QStringLiteral("ButtonDefEcheance"));
    connect(m_scheduleDefaultsButton, &QPushButton::clicked, this, &AccountParametersDialog::restoreScheduleDefaults);
    {
        auto *v = new QVBoxLayout;
        v->addWidget(row({new QLabel(QStringLiteral("Verificar los vencimientos no pagados los")), m_scheduleDaysSpin,
                          new QLabel(QStringLiteral("días anteriores"))}));
        v->addWidget(m_scheduleInsertCheck);
        v->addWidget(m_scheduleMonthStartCheck);
        v->addSpacing(10);
        v->addWidget(row({m_scheduleDefaultsButton}));
        m_pages->addWidget(page(QStringLiteral("Personalizar la gestión de vencimientos"), v));
    }

    // "Contra-valor"
    m_counterValueCheck = new QCheckBox(QStringLiteral("Activar"));
    m_counterValueCheck->setObjectName(QStringLiteral("CheckContreValeur"));
    m_counterValueCheck->setChecked(f.CounterValue);
    // Connected after setChecked() on purpose: the slot uses the operation, rate and currency
    // widgets, which are created only below. The call at the end of the constructor sets their
    // first state instead.
    connect(m_counterValueCheck, &QCheckBox::toggled, this, &AccountParametersDialog::counterValueToggled);
    m_operationCombo = new QComboBox;
    m_operationCombo->setObjectName(QStringLiteral("ComboOperande"));
    m_operationCombo->addItems({QStringLiteral("Dividir (/)"), QStringLiteral("Multiplicar (x)")});
    // The index is the meaning: 0 divides, 1 multiplies, so the items must keep this order. A
    // stored value other than 1 shows as divide, and fields() then returns 0 for it.
    m_operationCombo->setCurrentIndex(f.CounterMultiply == 1 ? 1 : 0);
    m_rateEdit = rateEdit("EditConvertTaux");
    m_rateEdit->setText(f.CounterRate);
    m_counterCurrencyCombo = newCurrencyCombo();
    // Set as edit text rather than looked up in the list, so a symbol the list lacks is still
    // shown and read back through currentText().
    m_counterCurrencyCombo->setEditText(f.CounterCurrency);
    m_counterCurrencyCombo->setFixedWidth(80);
    {
        auto *v = new QVBoxLayout;
        v->addWidget(m_counterValueCheck);
        QFormLayout *g = form();
        // Makes a wrapped grey hint. Each hint goes in a row with an empty label, which lines it
        // up under the field it explains.
        auto help = [](const QString &t) {
            auto *l = new QLabel(t);
            l->setWordWrap(true);
            l->setStyleSheet(QStringLiteral("color: #555;"));
            return l;
        };
        g->addRow(QStringLiteral("Operación"), m_operationCombo);
        g->addRow(QString(), help(QStringLiteral("Elegir tipo de operación a efectuar, p.e. para convertir euros en "
                                                 "pesetas, hace falta seleccionar \"Multiplicar (x)\".")));
        g->addRow(QStringLiteral("Tipo de conversión"), m_rateEdit);
        g->addRow(QString(), help(QStringLiteral("Introducir el tipo de conversión a aplicar, p.e. el tipo oficial de "
                                                 "conversión para el Euro en España es: 166,386")));
        g->addRow(QStringLiteral("Símbolo monetario"), m_counterCurrencyCombo);
        g->addRow(QString(), help(QStringLiteral("Introducir el símbolo monetario de contra valor p.e. Pta, € o $.")));
        v->addLayout(g);
        m_pages->addWidget(page(QStringLiteral("Ver el contravalor"), v));
    }

    // "Anexos"
    m_balanceAllowedCheck = new QCheckBox(QStringLiteral("Autorizar la consulta del saldo por otras cuentas"));
    m_balanceAllowedCheck->setObjectName(QStringLiteral("CheckSolde"));
    m_balanceAllowedCheck->setChecked(f.BalanceAllowed);
    m_encryptCheck = new QCheckBox(QStringLiteral("Encriptar los datos de usuario registrados en el archivo"));
    m_encryptCheck->setObjectName(QStringLiteral("CheckCrypt"));
    m_encryptCheck->setChecked(f.Crypt);
    m_currencyEdit = new QLineEdit(f.Currency);
    m_currencyEdit->setObjectName(QStringLiteral("EditMoney"));
    // useSystemCurrency() cuts to the same 4 characters, so change both together. setMaxLength()
    // also shortens text already in the edit, which means a longer symbol is cut on loading.
    m_currencyEdit->setMaxLength(4);
    m_currencyEdit->setValidator(currencyValidator(m_currencyEdit));
    m_currencyEdit->setContextMenuPolicy(Qt::PreventContextMenu);
    m_currencyEdit->setFixedWidth(80);
    m_defaultCurrencyButton = new QPushButton(QStringLiteral("Por defecto"));
    m_defaultCurrencyButton->setObjectName(QStringLiteral("ButtonDefMoney"));
    connect(m_defaultCurrencyButton, &QPushButton::clicked, this, &AccountParametersDialog::useSystemCurrency);
    m_groupCombo = new GroupCombo(QStringLiteral("Suprimir este grupo"), m_prompts);
    // Only the account's own group is set here. The other names come from the group file at the
    // first show.
    m_groupCombo->setEditText(f.Group);
    {
        auto *v = new QVBoxLayout;
        v->addWidget(m_balanceAllowedCheck);
        v->addWidget(m_encryptCheck);
        v->addSpacing(8);
        v->addWidget(new QLabel(QStringLiteral("Símbolo monetario utilizado por la cuenta")));
        v->addWidget(row({m_currencyEdit, m_defaultCurrencyButton}));
        v->addWidget(new QLabel(QStringLiteral("Esta cuenta pertenece al grupo")));
        v->addWidget(row({m_groupCombo}));
        m_pages->addWidget(page(QStringLiteral("Anexos"), v));
    }

    // "Contraseña"
    m_passwordEdit = new QLineEdit(f.Password);
    m_passwordEdit->setObjectName(QStringLiteral("EditPass1"));
    m_passwordConfirmEdit = new QLineEdit(f.PasswordConfirm);
    m_passwordConfirmEdit->setObjectName(QStringLiteral("EditPass2"));
    // Both edits get the same limit, so a pair that matches on loading still matches if it has to
    // be cut to 10 characters.
    for (QLineEdit *e : {m_passwordEdit, m_passwordConfirmEdit}) {
        e->setMaxLength(10);
        e->setEchoMode(QLineEdit::Password);
        e->setFixedWidth(160);
    }
    {
        QFormLayout *g = form();
        g->addRow(QStringLiteral("Contraseña"), m_passwordEdit);
        g->addRow(QStringLiteral("Confirmar la contraseña"), m_passwordConfirmEdit);
        m_pages->addWidget(page(QStringLiteral("Proteger esta cuenta con una contraseña"), g));
    }

    // "Alertas"
    m_overdraftAlertCheck = new QCheckBox(QStringLiteral("Superado descubierto autorizado"));
    m_overdraftAlertCheck->setObjectName(QStringLiteral("CBAlerteDecouvertAutorise"));
    m_overdraftAlertCheck->setChecked(f.AlertOverdraft);
    m_maxAmountAlertCheck = new QCheckBox(QStringLiteral("Superado el importe máximo de la cuenta"));
    m_maxAmountAlertCheck->setObjectName(QStringLiteral("CBAlerteMontantMax"));
    m_maxAmountAlertCheck->setChecked(f.AlertMaxAmount);
    m_scheduleAlertCheck = new QCheckBox(QStringLiteral("Alerta sobre los vencimientos generados automáticamente"));
    m_scheduleAlertCheck->setObjectName(QStringLiteral("CBAlerteEcheancesGenerees"));
    m_scheduleAlertCheck->setChecked(f.AlertSchedules);
    m_budgetAlertCheck = new QCheckBox(QStringLiteral("Superado el presupuesto"));
    m_budgetAlertCheck->setObjectName(QStringLiteral("CBAlerteBudget"));
    m_budgetAlertCheck->setChecked(f.AlertBudget);
    // Connected after setChecked() because the slot uses the two radio buttons, which don't exist
    // yet at this point.
    connect(m_budgetAlertCheck, &QCheckBox::toggled, this, &AccountParametersDialog::budgetAlertToggled);
    m_budgetDetailRadio = new QRadioButton(QStringLiteral("por categorías y sub-categorías."));
    m_budgetDetailRadio->setObjectName(QStringLiteral("RBAlerteBudgetDetail"));
    m_budgetTotalRadio = new QRadioButton(QStringLiteral("por total de ingresos/gastos y presupuesto total."));
    m_budgetTotalRadio->setObjectName(QStringLiteral("RBAlerteBudgetTotal"));
    // The group keeps the two choices exclusive, and the line after it checks one of them. That is
    // why fields() needs to read only the detail button: unchecked means the total was chosen.
    auto *budgetGroup = new QButtonGroup(this);
    budgetGroup->addButton(m_budgetDetailRadio);
    budgetGroup->addButton(m_budgetTotalRadio);
    (f.AlertBudgetDetail ? m_budgetDetailRadio : m_budgetTotalRadio)->setChecked(true);
    {
        auto *v = new QVBoxLayout;
        v->addWidget(m_overdraftAlertCheck);
        v->addWidget(m_maxAmountAlertCheck);
        v->addWidget(m_scheduleAlertCheck);
        v->addWidget(m_budgetAlertCheck);
        for (QRadioButton *rb : {m_budgetDetailRadio, m_budgetTotalRadio}) {
            auto *indent = new QHBoxLayout;
            indent->addSpacing(24);
            indent->addWidget(rb);
            v->addLayout(indent);
        }
        m_pages->addWidget(page(QStringLiteral("Alertas"), v));
    }

    // The helper lays out the list and the stack and hands back the three buttons. What they do is
    // connected here.
    const PagedDialogButtons buttons =
        layOutPagedDialog(this, m_pageList, m_pages, QStringLiteral("Aceptar"), "ButtonCancel");
    m_okButton = buttons.ok;
    m_helpButton = buttons.help;
    m_cancelButton = buttons.cancel;

    // The row is -1 when the list has no current entry; the stack then keeps the page it shows.
    connect(m_pageList, &QListWidget::currentRowChanged, this, [this](int r) {
        if (r >= 0 && r < m_pages->count())
            m_pages->setCurrentIndex(r);
    });
    connect(m_okButton, &QPushButton::clicked, this, &AccountParametersDialog::okClicked);
    connect(m_helpButton, &QPushButton::clicked, this, [this] { ShowHelp(m_prompts, HelpContext::AccountParameters); });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_bankSiteButton, &QToolButton::clicked, this, &AccountParametersDialog::bankSiteClicked);
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { ShowHelp(m_prompts, HelpContext::AccountParameters); });

    // Done after the connection above, so that the list and the stack start on the same page.
    m_pageList->setCurrentRow(0);
    // Called by hand because the boxes were set before their signals were connected. Without these
    // two calls, the dependent widgets would stay enabled beside an unchecked box until the first
    // click.
    counterValueToggled();
    budgetAlertToggled();
    resize(720, 470);
}

QWidget *AccountParametersDialog::page(const QString &title, QLayout *content) { return titledSettingsPage(title, content); }

// A dialog can get several show events, so the loading below is done for the first one only.
// m_shown also tells done() that the group list has been read and may be written back.
void AccountParametersDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    fillFilePage();
    m_groupFile = readGroupFile(groupFilePath(m_dataPath));
    // Adding items to an empty combo box selects the first one and replaces the edit text. With
    // the group "Casa" and a list starting with "Ahorro", the field would change to "Ahorro", so
    // the text is saved here and put back after the insertion.
    const QString current = m_groupCombo->currentText();
    m_groupCombo->addItems(m_groupFile.names);
    m_groupCombo->setEditText(current);
    playDialogSound(this);
    // The first field of the "General" page that can be edited, as the two above it are disabled.
    m_overdraftEdit->setFocus(Qt::OtherFocusReason);
}

// Size and date are read from the disk, so they describe the file as last written, whereas the
// record count is the one given to the constructor. If the file doesn't exist, all three labels
// are cleared, the count included.
void AccountParametersDialog::fillFilePage()
{
    const QFileInfo info(m_fileName);
    if (!info.exists()) {
        m_modifiedLabel->clear();
        m_recordCountLabel->clear();
        m_fileSizeLabel->clear();
        return;
    }
    m_recordCountLabel->setText(QStringLiteral("Número de registros: %1").arg(m_recordCount));
    // The "Kb" figure counts 1000 bytes and drops the remainder: 45678 bytes show as "45 Kb (45678
    // bytes)", and a file below 1000 bytes shows 0 Kb.
    m_fileSizeLabel->setText(QStringLiteral("Tamaño del archivo: %1 Kb (%2 bytes)").arg(info.size() / 1000).arg(info.size()));
    m_modifiedLabel->setText(QStringLiteral("Últimas modificaciones: ") + info.lastModified().toString(QStringLiteral("dd/MM/yyyy")));
}

// accept() and reject() both end here, which makes it the one place to save the group list.
// m_closed prevents a second write if done() is called again. A dialog that was never shown hasn't
// loaded the list, and saving then would overwrite the file with names that don't come from it.
// Neither flag is reset, so one instance loads and saves once.
void AccountParametersDialog::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        // The group list is kept whatever the answer; a failure to write it is not worth a message.
        if (m_shown)
            saveGroupFile(m_groupFile, groupNames());
    }
    QDialog::done(result);
}

// Taken from the combo box and not from m_groupFile, whose names are those read at the first show
// and lack a group added since.
QStringList AccountParametersDialog::groupNames() const { return m_groupCombo->names(); }

// Changes the three widgets of this page only; the schedule alert on the "Alertas" page keeps its
// state. 61 lies inside the 31 to 1000 range set in the constructor.
void AccountParametersDialog::restoreScheduleDefaults()
{
    m_scheduleDaysSpin->setValue(61);
    m_scheduleInsertCheck->setChecked(true);
    m_scheduleMonthStartCheck->setChecked(true);
}

void AccountParametersDialog::useSystemCurrency() { m_currencyEdit->setText(m_systemCurrency.left(4)); }

// Disabling doesn't clear: the operation, rate and symbol keep their values, and fields() returns
// them even while the box is unchecked. Checking it again brings them back as they were.
void AccountParametersDialog::counterValueToggled()
{
    const bool on = m_counterValueCheck->isChecked();
    m_operationCombo->setEnabled(on);
    m_rateEdit->setEnabled(on);
    m_counterCurrencyCombo->setEnabled(on);
}

// The chosen detail or total option is kept while disabled and is still returned by fields().
void AccountParametersDialog::budgetAlertToggled()
{
    const bool on = m_budgetAlertCheck->isChecked();
    m_budgetDetailRadio->setEnabled(on);
    m_budgetTotalRadio->setEnabled(on);
}

void AccountParametersDialog::bankSiteClicked()
{ openBankSite(m_prompts); }

// Looks for the field at any depth, since many edits sit inside a row() container and not directly
// on the page. The list row is changed rather than the stack, so the two stay in step: for
// m_rateEdit the loop stops at 5 and selects "Contra-valor". A widget found on no page changes
// nothing.
void AccountParametersDialog::showPageOf(QWidget *field)
{
    for (int i = 0; i < m_pages->count(); ++i)
        if (m_pages->widget(i)->isAncestorOf(field)) {
            m_pageList->setCurrentRow(i);
            return;
        }
}

// The mirror of the constructor's loading. A new parameter needs a line in both, or its value is
// lost when the dialog returns. Nothing is checked here; okClicked() does that on the result.
AccountParameterFields AccountParametersDialog::fields() const
{
    AccountParameterFields f;
    f.CreationDate = m_creationDateEdit->text();
    f.OpeningBalance = m_openingBalanceEdit->text();
    f.AllowedOverdraft = m_overdraftEdit->text();
    f.MaxAmount = m_maxAmountEdit->text();
    // Assigns through the base type, so only the owner and bank part is replaced and the values
    // set above remain.
    static_cast<OwnerBankFields &>(f) = ownerBankFields();
    f.ScheduleDayMin = m_scheduleDaysSpin->value();
    f.ScheduleInsert = m_scheduleInsertCheck->isChecked();
    f.ScheduleDetails = m_scheduleMonthStartCheck->isChecked();
    f.CounterValue = m_counterValueCheck->isChecked();
    f.CounterMultiply = m_operationCombo->currentIndex() == 1 ? 1 : 0;
    f.CounterRate = m_rateEdit->text();
    f.CounterCurrency = m_counterCurrencyCombo->currentText();
    f.BalanceAllowed = m_balanceAllowedCheck->isChecked();
    f.Crypt = m_encryptCheck->isChecked();
    f.Currency = m_currencyEdit->text();
    f.Group = m_groupCombo->currentText();
    f.Password = m_passwordEdit->text();
    f.PasswordConfirm = m_passwordConfirmEdit->text();
    f.AlertOverdraft = m_overdraftAlertCheck->isChecked();
    f.AlertMaxAmount = m_maxAmountAlertCheck->isChecked();
    f.AlertSchedules = m_scheduleAlertCheck->isChecked();
    f.AlertBudget = m_budgetAlertCheck->isChecked();
    f.AlertBudgetDetail = m_budgetDetailRadio->isChecked();
    return f;
}

// Faults found by checkParameterFields() keep the dialog open, while a wrong CCC is only a warning
// that the user may accept. Both checks use the same snapshot.
void AccountParametersDialog::okClicked()
{
    // The group typed joins the list, as when its field is left.
    m_groupCombo->addTypedGroup();
    // Read after the typed group has been added, so the snapshot reflects the combo box as that
    // step leaves it.
    const AccountParameterFields f = fields();
    FieldErrors errors;
    // The faults are all gathered before anything is shown, so the user gets them in one message.
    // A password fault leads to the confirmation field.
    for (const ParameterFault &fault : checkParameterFields(f)) {
        // Stays null for a kind of fault without a case below; its message is still added, but
        // with no widget to go to.
        QWidget *field = nullptr;
        switch (fault.field) {
        case ParameterFault::Password: field = m_passwordConfirmEdit; break;
        case ParameterFault::Overdraft: field = m_overdraftEdit; break;
        case ParameterFault::Maximum: field = m_maxAmountEdit; break;
        case ParameterFault::Rate: field = m_rateEdit; break;
        case ParameterFault::Currency: field = m_currencyEdit; break;
        }
        errors.addError(fault.message, field);
    }
    if (!errors.isEmpty()) {
        // The callback lets the error display bring up the right page, since the widget concerned
        // may be on one that is hidden.
        errors.ShowErrors(m_prompts, QStringLiteral("Los parámetros de esta cuenta no pueden validarse"),
                          [this](QWidget *w) { showPageOf(w); });
        return;
    }
    // The prompt appears only if the code fails its check. OK goes on to accept(); any other
    // answer returns to the "Banco" page.
    if (!parameterBankCodeValid(f)
        && m_prompts.showMessage(QStringLiteral("Atención, el número de CCC no es válido."), mtWarning, mbOK | mbCancel)
            != mrOk) {
        // The page is changed first, so the field is on screen when it gets the focus.
        showPageOf(m_bankCodeEdit);
        m_bankCodeEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Leads to done(), which also saves the group added at the start of this method.
    accept();
}
