#include "AccountParametersDialog.h"

#include "CurrencyCombo.h"
#include "PanelWidgets.h"

#include "AlignedEdit.h"
#include "BackupDialog.h"
#include "CalculatorPopup.h"
#include "DialogSound.h"
#include "EntryRules.h"
#include "FieldErrors.h"
#include "ListBox.h"
#include "Settings.h"
#include "SpinEdit.h"
#include "UserPrompts.h"
#include "Workspace.h"
#include "HelpViewer.h"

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

AlignedEdit *textEdit(UserPrompts &prompts, const char *name, int maxLength, bool nameLike = false)
{
    auto *e = new AlignedEdit(prompts);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    if (nameLike)
        e->setKeyFilter(AlignedEdit::KeyFilter::Name);
    return e;
}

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
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*[.,]?[0-9]*")), e));
    e->setContextMenuPolicy(Qt::PreventContextMenu);
    e->setFixedWidth(120);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        if (t.contains(QLatin1Char('.'))) {
            const int pos = e->cursorPosition();
            e->setText(QString(t).replace(QLatin1Char('.'), QLatin1Char(',')));
            e->setCursorPosition(pos);
        }
    });
    return e;
}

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

AccountParametersDialog::AccountParametersDialog(const AccountParameterFields &f, const QString &fileName,
                                                 int recordCount, const Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_fileName(fileName), m_recordCount(recordCount), m_dataPath(workspace.dataFolder),
      m_prompts(*workspace.prompts), m_systemCurrency(workspace.currencySymbol.trimmed())
{
    if (m_systemCurrency.isEmpty())
        m_systemCurrency = QStringLiteral("\u20AC");
    setObjectName(QStringLiteral("FormParam"));
    setWindowTitle(QStringLiteral("Parámetros de la cuenta [%1]").arg(QFileInfo(fileName).fileName()));
    setModal(true);

    const QStringList entries = {QStringLiteral("General"),      QStringLiteral("Personal"),
                                 QStringLiteral("Banco"),        QStringLiteral("Archivo"),
                                 QStringLiteral("Vencimientos"), QStringLiteral("Contra-valor"),
                                 QStringLiteral("Anexos"),       QStringLiteral("Contraseña"),
                                 QStringLiteral("Alertas")};
    ListOptionP = new ListBox;
    ListOptionP->setObjectName(QStringLiteral("ListOptionP"));
    ListOptionP->setImages({settingsListIcon()});
    for (const QString &entry : entries) {
        auto *item = new QListWidgetItem(settingsListIcon(), entry, ListOptionP);
        item->setSizeHint(QSize(0, 26));
    }
    ListOptionP->setIconSize(QSize(16, 16));
    ListOptionP->setFixedWidth(150);
    ListOptionP->setFixedHeight(int(entries.size()) * 26 + 2 * ListOptionP->frameWidth() + 4);
    applySelectionColors(ListOptionP, workspace.options);

    Pages = new QStackedWidget;
    Pages->setObjectName(QStringLiteral("PageControl1"));

    // "General"
    EditDateCreation = new QLineEdit(f.CreationDate);
    EditDateCreation->setObjectName(QStringLiteral("EditDateCreation"));
    EditDateCreation->setEnabled(false);
    EditDateCreation->setFixedWidth(100);
    openingBalanceEdit = new QLineEdit(f.OpeningBalance);
    openingBalanceEdit->setObjectName(QStringLiteral("EditSoldeInitial"));
    openingBalanceEdit->setEnabled(false);
    openingBalanceEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    openingBalanceEdit->setFixedWidth(120);
    EditAllowedOverdraft = limitEdit(m_prompts, "EditDecouvertAutorise");
    EditAllowedOverdraft->setText(f.AllowedOverdraft);
    EditMaxAmount = limitEdit(m_prompts, "EditMontantMax");
    EditMaxAmount->setText(f.MaxAmount);
    QToolButton *calcOverdraft = createCalculatorButton(EditAllowedOverdraft, true);
    calcOverdraft->setObjectName(QStringLiteral("SBMontantDecouvert"));
    QToolButton *calcMax = createCalculatorButton(EditMaxAmount, true);
    calcMax->setObjectName(QStringLiteral("SBMontantMax"));
    {
        QFormLayout *g = form();
        g->addRow(QStringLiteral("Fecha de creación"), EditDateCreation);
        g->addRow(QStringLiteral("Saldo inicial"), openingBalanceEdit);
        g->addRow(QStringLiteral("Importe de descubierto autorizado"), row({EditAllowedOverdraft, calcOverdraft}));
        g->addRow(QStringLiteral("Importe máximo de la cuenta"), row({EditMaxAmount, calcMax}));
        Pages->addWidget(page(QStringLiteral("Información general"), g));
    }

    // "Personal"
    EditNom = textEdit(m_prompts, "EditNom", 40, true);
    EditPrenom = textEdit(m_prompts, "EditPrenom", 40, true);
    EditAddress1 = textEdit(m_prompts, "EditAdresse1", 40, true);
    EditAddress2 = textEdit(m_prompts, "EditAdresse2", 40, true);
    EditPostal = textEdit(m_prompts, "EditPostal", 10);
    EditPostal->setFixedWidth(80);
    EditVille = textEdit(m_prompts, "EditVille", 40, true);
    EditNom->setText(f.Name);
    EditPrenom->setText(f.Surname);
    EditAddress1->setText(f.Address1);
    EditAddress2->setText(f.Address2);
    EditPostal->setText(f.PostCode);
    EditVille->setText(f.City);
    {
        QFormLayout *g = form();
        g->addRow(QStringLiteral("Apellido"), EditNom);
        g->addRow(QStringLiteral("Nombre"), EditPrenom);
        g->addRow(QStringLiteral("Dirección"), EditAddress1);
        g->addRow(QString(), EditAddress2);
        auto *town = new QWidget;
        auto *h = new QHBoxLayout(town);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(EditPostal);
        h->addWidget(EditVille, 1);
        g->addRow(QStringLiteral("C.P. / Ciudad"), town);
        Pages->addWidget(page(QStringLiteral("Datos personales"), g));
    }

    // "Banco"
    EditBanque = textEdit(m_prompts, "EditBanque", 40, true);
    EditBankAddress1 = textEdit(m_prompts, "EditAdresseB1", 40, true);
    EditBankAddress2 = textEdit(m_prompts, "EditAdresseB2", 40, true);
    EditPostalB = textEdit(m_prompts, "EditPostalB", 10);
    EditPostalB->setFixedWidth(80);
    EditVilleB = textEdit(m_prompts, "EditVilleB", 40, true);
    EditTelB = textEdit(m_prompts, "EditTelB", 20);
    EditFaxB = textEdit(m_prompts, "EditFaxB", 20);
    EditSiteInternetB = textEdit(m_prompts, "EditSiteInternetB", 120);
    SBSiteWebB = new QToolButton;
    SBSiteWebB->setObjectName(QStringLiteral("SBSiteWebB"));
    SBSiteWebB->setText(QStringLiteral("www"));
    SBSiteWebB->setToolTip(QStringLiteral("Conectarse a la web del banco"));
    EditCodeBanque = textEdit(m_prompts, "EditCodeBanque", 5);
    EditBranchCode = textEdit(m_prompts, "EditCodeGuichet", 5);
    EditCleRIB = textEdit(m_prompts, "EditCleRIB", 2);
    EditNumero = textEdit(m_prompts, "EditNumero", 11);
    EditIBAN = textEdit(m_prompts, "EditIBAN", 40);
    EditBIC = textEdit(m_prompts, "EditBIC", 20);
    EditCodeBanque->setFixedWidth(60);
    EditBranchCode->setFixedWidth(60);
    EditCleRIB->setFixedWidth(36);
    EditNumero->setFixedWidth(120);
    EditBanque->setText(f.Bank);
    EditBankAddress1->setText(f.BankAddress1);
    EditBankAddress2->setText(f.BankAddress2);
    EditPostalB->setText(f.CodeBank);
    EditVilleB->setText(f.CityBank);
    EditTelB->setText(f.TelBank);
    EditFaxB->setText(f.FaxBank);
    EditSiteInternetB->setText(f.SiteBank);
    EditCodeBanque->setText(f.IdBank);
    EditBranchCode->setText(f.IdBranch);
    EditCleRIB->setText(f.IdControlDigits);
    EditNumero->setText(f.IdAccount);
    EditIBAN->setText(f.IdIban);
    EditBIC->setText(f.IdBic);
    {
        QFormLayout *g = form();
        g->addRow(QStringLiteral("Banco"), EditBanque);
        g->addRow(QStringLiteral("Dirección"), EditBankAddress1);
        g->addRow(QString(), EditBankAddress2);
        auto *town = new QWidget;
        auto *h = new QHBoxLayout(town);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(EditPostalB);
        h->addWidget(EditVilleB, 1);
        g->addRow(QStringLiteral("C.P. / Ciudad"), town);
        g->addRow(QStringLiteral("Teléfono"), EditTelB);
        g->addRow(QStringLiteral("Fax"), EditFaxB);
        auto *site = new QWidget;
        auto *hs = new QHBoxLayout(site);
        hs->setContentsMargins(0, 0, 0, 0);
        hs->addWidget(EditSiteInternetB, 1);
        hs->addWidget(SBSiteWebB);
        g->addRow(QStringLiteral("Sitio Web"), site);
        auto *ccc = new QGroupBox(QStringLiteral("CCC"));
        auto *cg = new QGridLayout(ccc);
        cg->addWidget(new QLabel(QStringLiteral("Código Banco")), 0, 0);
        cg->addWidget(new QLabel(QStringLiteral("Código oficina")), 0, 1);
        cg->addWidget(new QLabel(QStringLiteral("DC")), 0, 2);
        cg->addWidget(new QLabel(QStringLiteral("Nº cuenta")), 0, 3);
        cg->addWidget(EditCodeBanque, 1, 0);
        cg->addWidget(EditBranchCode, 1, 1);
        cg->addWidget(EditCleRIB, 1, 2);
        cg->addWidget(EditNumero, 1, 3);
        cg->setColumnStretch(4, 1);
        g->addRow(ccc);
        g->addRow(QStringLiteral("IBAN"), EditIBAN);
        g->addRow(QStringLiteral("BIC/SWIFT"), EditBIC);
        Pages->addWidget(page(QStringLiteral("Datos bancarios"), g));
    }

    // "Archivo"
    EditActuel = new QLineEdit(fileName);
    EditActuel->setObjectName(QStringLiteral("EditActuel"));
    EditActuel->setReadOnly(true);
    Label_Age = new QLabel;
    Label_Age->setObjectName(QStringLiteral("Label_Age"));
    LabelNbr_Enr = new QLabel;
    LabelNbr_Enr->setObjectName(QStringLiteral("LabelNbr_Enr"));
    LabelTaille_F = new QLabel;
    LabelTaille_F->setObjectName(QStringLiteral("LabelTaille_F"));
    {
        auto *v = new QVBoxLayout;
        auto *name = new QGroupBox(QStringLiteral("Nombre del archivo de la cuenta"));
        (new QVBoxLayout(name))->addWidget(EditActuel);
        auto *data = new QGroupBox(QStringLiteral("Datos sobre el archivo de la cuenta"));
        auto *dv = new QVBoxLayout(data);
        dv->addWidget(Label_Age);
        dv->addWidget(LabelNbr_Enr);
        dv->addWidget(LabelTaille_F);
        v->addWidget(name);
        v->addWidget(data);
        Pages->addWidget(page(QStringLiteral("Archivo"), v));
    }

    // "Vencimientos"
    SpinDayMin = new SpinEdit;
    SpinDayMin->setObjectName(QStringLiteral("SpinJourMini"));
    SpinDayMin->setRange(31, 1000);
    SpinDayMin->setValue(f.ScheduleDayMin);
    checkScheduleInsert = new QCheckBox(QStringLiteral("Insertar automáticamente los vencimientos en la cuenta"));
    checkScheduleInsert->setObjectName(QStringLiteral("CheckEcheanceInsert"));
    checkScheduleInsert->setChecked(f.ScheduleInsert);
    checkScheduleDetails = new QCheckBox(QStringLiteral("Insertar los vencimientos a principios de mes"));
    checkScheduleDetails->setObjectName(QStringLiteral("CheckEcheance"));
    checkScheduleDetails->setChecked(f.ScheduleDetails);
    scheduleDefaultsButton = new QPushButton(QStringLiteral("Parámetros por defecto"));
    scheduleDefaultsButton->setObjectName(QStringLiteral("ButtonDefEcheance"));
    connect(scheduleDefaultsButton, &QPushButton::clicked, this, &AccountParametersDialog::scheduleDefaultsClick);
    {
        auto *v = new QVBoxLayout;
        v->addWidget(row({new QLabel(QStringLiteral("Verificar los vencimientos no pagados los")), SpinDayMin,
                          new QLabel(QStringLiteral("días anteriores"))}));
        v->addWidget(checkScheduleInsert);
        v->addWidget(checkScheduleDetails);
        v->addSpacing(10);
        v->addWidget(row({scheduleDefaultsButton}));
        Pages->addWidget(page(QStringLiteral("Personalizar la gestión de vencimientos"), v));
    }

    // "Contra-valor"
    CheckContreValeur = new QCheckBox(QStringLiteral("Activar"));
    CheckContreValeur->setObjectName(QStringLiteral("CheckContreValeur"));
    CheckContreValeur->setChecked(f.CounterValue);
    connect(CheckContreValeur, &QCheckBox::toggled, this, &AccountParametersDialog::checkContreValeurClick);
    ComboOperande = new QComboBox;
    ComboOperande->setObjectName(QStringLiteral("ComboOperande"));
    ComboOperande->addItems({QStringLiteral("Dividir (/)"), QStringLiteral("Multiplicar (x)")});
    ComboOperande->setCurrentIndex(f.CounterMultiply == 1 ? 1 : 0);
    EditConvertTaux = rateEdit("EditConvertTaux");
    EditConvertTaux->setText(f.CounterRate);
    ComboMoney = newCurrencyCombo();
    ComboMoney->setEditText(f.CounterCurrency);
    ComboMoney->setFixedWidth(80);
    {
        auto *v = new QVBoxLayout;
        v->addWidget(CheckContreValeur);
        QFormLayout *g = form();
        auto help = [](const QString &t) {
            auto *l = new QLabel(t);
            l->setWordWrap(true);
            l->setStyleSheet(QStringLiteral("color: #555;"));
            return l;
        };
        g->addRow(QStringLiteral("Operación"), ComboOperande);
        g->addRow(QString(), help(QStringLiteral("Elegir tipo de operación a efectuar, p.e. para convertir euros en "
                                                 "pesetas, hace falta seleccionar \"Multiplicar (x)\".")));
        g->addRow(QStringLiteral("Tipo de conversión"), EditConvertTaux);
        g->addRow(QString(), help(QStringLiteral("Introducir el tipo de conversión a aplicar, p.e. el tipo oficial de "
                                                 "conversión para el Euro en España es: 166,386")));
        g->addRow(QStringLiteral("Símbolo monetario"), ComboMoney);
        g->addRow(QString(), help(QStringLiteral("Introducir el símbolo monetario de contra valor p.e. Pta, € o $.")));
        v->addLayout(g);
        Pages->addWidget(page(QStringLiteral("Ver el contravalor"), v));
    }

    // "Anexos"
    checkShowBalance = new QCheckBox(QStringLiteral("Autorizar la consulta del saldo por otras cuentas"));
    checkShowBalance->setObjectName(QStringLiteral("CheckSolde"));
    checkShowBalance->setChecked(f.BalanceAllowed);
    CheckCrypt = new QCheckBox(QStringLiteral("Encriptar los datos de usuario registrados en el archivo"));
    CheckCrypt->setObjectName(QStringLiteral("CheckCrypt"));
    CheckCrypt->setChecked(f.Crypt);
    EditMoney = new QLineEdit(f.Currency);
    EditMoney->setObjectName(QStringLiteral("EditMoney"));
    EditMoney->setMaxLength(4);
    EditMoney->setValidator(currencyValidator(EditMoney));
    EditMoney->setContextMenuPolicy(Qt::PreventContextMenu);
    EditMoney->setFixedWidth(80);
    ButtonDefMoney = new QPushButton(QStringLiteral("Por defecto"));
    ButtonDefMoney->setObjectName(QStringLiteral("ButtonDefMoney"));
    connect(ButtonDefMoney, &QPushButton::clicked, this, &AccountParametersDialog::buttonDefMoneyClick);
    ComboGroup = new GroupCombo(QStringLiteral("Suprimir este grupo"), m_prompts);
    ComboGroup->setEditText(f.Group);
    PopupGroup = ComboGroup->menu();
    DeleteGroup = ComboGroup->deleteAction();
    {
        auto *v = new QVBoxLayout;
        v->addWidget(checkShowBalance);
        v->addWidget(CheckCrypt);
        v->addSpacing(8);
        v->addWidget(new QLabel(QStringLiteral("Símbolo monetario utilizado por la cuenta")));
        v->addWidget(row({EditMoney, ButtonDefMoney}));
        v->addWidget(new QLabel(QStringLiteral("Esta cuenta pertenece al grupo")));
        v->addWidget(row({ComboGroup}));
        Pages->addWidget(page(QStringLiteral("Anexos"), v));
    }

    // "Contraseña"
    EditPassword = new QLineEdit(f.Password);
    EditPassword->setObjectName(QStringLiteral("EditPass1"));
    EditPasswordConfirm = new QLineEdit(f.PasswordConfirm);
    EditPasswordConfirm->setObjectName(QStringLiteral("EditPass2"));
    for (QLineEdit *e : {EditPassword, EditPasswordConfirm}) {
        e->setMaxLength(10);
        e->setEchoMode(QLineEdit::Password);
        e->setFixedWidth(160);
    }
    {
        QFormLayout *g = form();
        g->addRow(QStringLiteral("Contraseña"), EditPassword);
        g->addRow(QStringLiteral("Confirmar la contraseña"), EditPasswordConfirm);
        Pages->addWidget(page(QStringLiteral("Proteger esta cuenta con una contraseña"), g));
    }

    // "Alertas"
    CheckOverdraftAlert = new QCheckBox(QStringLiteral("Superado descubierto autorizado"));
    CheckOverdraftAlert->setObjectName(QStringLiteral("CBAlerteDecouvertAutorise"));
    CheckOverdraftAlert->setChecked(f.AlertOverdraft);
    CheckMaxAmountAlert = new QCheckBox(QStringLiteral("Superado el importe máximo de la cuenta"));
    CheckMaxAmountAlert->setObjectName(QStringLiteral("CBAlerteMontantMax"));
    CheckMaxAmountAlert->setChecked(f.AlertMaxAmount);
    checkScheduleAlert = new QCheckBox(QStringLiteral("Alerta sobre los vencimientos generados automáticamente"));
    checkScheduleAlert->setObjectName(QStringLiteral("CBAlerteEcheancesGenerees"));
    checkScheduleAlert->setChecked(f.AlertSchedules);
    CBAlerteBudget = new QCheckBox(QStringLiteral("Superado el presupuesto"));
    CBAlerteBudget->setObjectName(QStringLiteral("CBAlerteBudget"));
    CBAlerteBudget->setChecked(f.AlertBudget);
    connect(CBAlerteBudget, &QCheckBox::toggled, this, &AccountParametersDialog::cbAlerteBudgetClick);
    RBAlerteBudgetDetail = new QRadioButton(QStringLiteral("por categorías y sub-categorías."));
    RBAlerteBudgetDetail->setObjectName(QStringLiteral("RBAlerteBudgetDetail"));
    RBAlerteBudgetTotal = new QRadioButton(QStringLiteral("por total de ingresos/gastos y presupuesto total."));
    RBAlerteBudgetTotal->setObjectName(QStringLiteral("RBAlerteBudgetTotal"));
    auto *budgetGroup = new QButtonGroup(this);
    budgetGroup->addButton(RBAlerteBudgetDetail);
    budgetGroup->addButton(RBAlerteBudgetTotal);
    (f.AlertBudgetDetail ? RBAlerteBudgetDetail : RBAlerteBudgetTotal)->setChecked(true);
    {
        auto *v = new QVBoxLayout;
        v->addWidget(CheckOverdraftAlert);
        v->addWidget(CheckMaxAmountAlert);
        v->addWidget(checkScheduleAlert);
        v->addWidget(CBAlerteBudget);
        for (QRadioButton *rb : {RBAlerteBudgetDetail, RBAlerteBudgetTotal}) {
            auto *indent = new QHBoxLayout;
            indent->addSpacing(24);
            indent->addWidget(rb);
            v->addLayout(indent);
        }
        Pages->addWidget(page(QStringLiteral("Alertas"), v));
    }

    auto *pageFrame = new QFrame;
    pageFrame->setFrameShape(QFrame::StyledPanel);
    auto *pageLayout = new QVBoxLayout(pageFrame);
    pageLayout->setContentsMargins(14, 12, 14, 12);
    pageLayout->addWidget(Pages);

    ButtonOk = new QPushButton(QStringLiteral("Aceptar"));
    ButtonOk->setObjectName(QStringLiteral("ButtonValider"));
    ButtonOk->setDefault(true);
    ButtonHelp = new QPushButton(QStringLiteral("A&yuda"));
    ButtonHelp->setObjectName(QStringLiteral("Button1"));
    ButtonCancel = new QPushButton(QStringLiteral("C&ancelar"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    for (QPushButton *b : {ButtonOk, ButtonHelp, ButtonCancel})
        b->setMinimumHeight(28);
    auto *left = new QVBoxLayout;
    left->addWidget(ListOptionP);
    left->addStretch(1);
    left->addWidget(ButtonOk);
    left->addWidget(ButtonHelp);
    left->addSpacing(8);
    left->addWidget(ButtonCancel);
    auto *main = new QHBoxLayout(this);
    main->setContentsMargins(12, 12, 12, 12);
    main->setSpacing(12);
    main->addLayout(left);
    main->addWidget(pageFrame, 1);

    connect(ListOptionP, &QListWidget::currentRowChanged, this, [this](int r) {
        if (r >= 0 && r < Pages->count())
            Pages->setCurrentIndex(r);
    });
    connect(ButtonOk, &QPushButton::clicked, this, &AccountParametersDialog::buttonOkClick);
    connect(ButtonHelp, &QPushButton::clicked, this, [this] { ShowHelp(m_prompts, HelpContext::AccountParameters); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SBSiteWebB, &QToolButton::clicked, this, &AccountParametersDialog::sbSiteWebBClick);
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { ShowHelp(m_prompts, HelpContext::AccountParameters); });

    ListOptionP->setCurrentRow(0);
    checkContreValeurClick();
    cbAlerteBudgetClick();
    resize(720, 470);
}

QWidget *AccountParametersDialog::page(const QString &title, QLayout *content) { return titledSettingsPage(title, content); }

void AccountParametersDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    fillFilePage();
    m_groupFile = readGroupFile(groupFilePath(m_dataPath));
    const QString current = ComboGroup->currentText();
    ComboGroup->addItems(m_groupFile.names);
    ComboGroup->setEditText(current);
    playDialogSound(this);
    EditAllowedOverdraft->setFocus(Qt::OtherFocusReason);
}

void AccountParametersDialog::fillFilePage()
{
    const QFileInfo info(m_fileName);
    if (!info.exists()) {
        Label_Age->clear();
        LabelNbr_Enr->clear();
        LabelTaille_F->clear();
        return;
    }
    LabelNbr_Enr->setText(QStringLiteral("Número de registros: %1").arg(m_recordCount));
    LabelTaille_F->setText(QStringLiteral("Tamaño del archivo: %1 Kb (%2 bytes)").arg(info.size() / 1000).arg(info.size()));
    Label_Age->setText(QStringLiteral("Últimas modificaciones: ") + info.lastModified().toString(QStringLiteral("dd/MM/yyyy")));
}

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

QStringList AccountParametersDialog::groupNames() const { return ComboGroup->names(); }

void AccountParametersDialog::comboGroupExit() { ComboGroup->addTypedGroup(); }

void AccountParametersDialog::dellGroupe1Click() { ComboGroup->deleteShownGroup(); }

void AccountParametersDialog::scheduleDefaultsClick()
{
    SpinDayMin->setValue(61);
    checkScheduleInsert->setChecked(true);
    checkScheduleDetails->setChecked(true);
}

void AccountParametersDialog::buttonDefMoneyClick() { EditMoney->setText(m_systemCurrency.left(4)); }

void AccountParametersDialog::checkContreValeurClick()
{
    const bool on = CheckContreValeur->isChecked();
    ComboOperande->setEnabled(on);
    EditConvertTaux->setEnabled(on);
    ComboMoney->setEnabled(on);
}

void AccountParametersDialog::cbAlerteBudgetClick()
{
    const bool on = CBAlerteBudget->isChecked();
    RBAlerteBudgetDetail->setEnabled(on);
    RBAlerteBudgetTotal->setEnabled(on);
}

void AccountParametersDialog::sbSiteWebBClick()
{ openBankSite(m_prompts); }

void AccountParametersDialog::showPageOf(QWidget *field)
{
    for (int i = 0; i < Pages->count(); ++i)
        if (Pages->widget(i)->isAncestorOf(field)) {
            ListOptionP->setCurrentRow(i);
            return;
        }
}

AccountParameterFields AccountParametersDialog::fields() const
{
    AccountParameterFields f;
    f.CreationDate = EditDateCreation->text();
    f.OpeningBalance = openingBalanceEdit->text();
    f.AllowedOverdraft = EditAllowedOverdraft->text();
    f.MaxAmount = EditMaxAmount->text();
    static_cast<OwnerBankFields &>(f) = ownerBankFields();
    f.ScheduleDayMin = SpinDayMin->value();
    f.ScheduleInsert = checkScheduleInsert->isChecked();
    f.ScheduleDetails = checkScheduleDetails->isChecked();
    f.CounterValue = CheckContreValeur->isChecked();
    f.CounterMultiply = ComboOperande->currentIndex() == 1 ? 1 : 0;
    f.CounterRate = EditConvertTaux->text();
    f.CounterCurrency = ComboMoney->currentText();
    f.BalanceAllowed = checkShowBalance->isChecked();
    f.Crypt = CheckCrypt->isChecked();
    f.Currency = EditMoney->text();
    f.Group = ComboGroup->currentText();
    f.Password = EditPassword->text();
    f.PasswordConfirm = EditPasswordConfirm->text();
    f.AlertOverdraft = CheckOverdraftAlert->isChecked();
    f.AlertMaxAmount = CheckMaxAmountAlert->isChecked();
    f.AlertSchedules = checkScheduleAlert->isChecked();
    f.AlertBudget = CBAlerteBudget->isChecked();
    f.AlertBudgetDetail = RBAlerteBudgetDetail->isChecked();
    return f;
}

void AccountParametersDialog::buttonOkClick()
{
    // The group typed joins the list, as when its field is left.
    comboGroupExit();
    const AccountParameterFields f = fields();
    FieldErrors errors;
    for (const ParameterFault &fault : checkParameterFields(f)) {
        QWidget *field = nullptr;
        switch (fault.field) {
        case ParameterFault::Password: field = EditPasswordConfirm; break;
        case ParameterFault::Overdraft: field = EditAllowedOverdraft; break;
        case ParameterFault::Maximum: field = EditMaxAmount; break;
        case ParameterFault::Rate: field = EditConvertTaux; break;
        case ParameterFault::Currency: field = EditMoney; break;
        }
        errors.addError(fault.message, field);
    }
    if (!errors.isEmpty()) {
        errors.ShowErrors(m_prompts, QStringLiteral("Los parámetros de esta cuenta no pueden validarse"),
                          [this](QWidget *w) { showPageOf(w); });
        return;
    }
    if (!parameterBankCodeValid(f)
        && m_prompts.showMessage(QStringLiteral("Atención, el número de CCC no es válido."), mtWarning, mbOK | mbCancel)
            != mrOk) {
        showPageOf(EditCodeBanque);
        EditCodeBanque->setFocus(Qt::OtherFocusReason);
        return;
    }
    accept();
}
