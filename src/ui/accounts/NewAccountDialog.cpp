#include "NewAccountDialog.h"

#include "CurrencyCombo.h"
#include "FieldErrors.h"
#include "DatePicker.h"
#include "Settings.h"
#include "EntryRules.h"
#include "Dates.h"
#include "DialogFields.h"
#include "PanelWidgets.h"
#include "DialogSound.h"
#include "FieldButtons.h"
#include "HelpViewer.h"
#include "DateEdit.h"
#include "ListBox.h"
#include "AlignedEdit.h"
#include "BackupDialog.h"
#include "Workspace.h"
#include "UserPrompts.h"
#include "CalculatorPopup.h"
#include "Utils.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The account's name: the characters a file name can't hold never get in,
// typed or pasted; the first letter is a capital and there is no leading blank.
class FileNameEdit : public AlignedEdit
{
public:
    using AlignedEdit::AlignedEdit;

protected:
    bool filtersKeys() const override { return true; }
    bool filterCharacter(QChar typed, QChar *result) const override
    {
        const int position = hasSelectedText() ? selectionStart() : cursorPosition();
        const KeyFilterResult r = filterFileNameKey(position, typed);
        *result = r.character;
        return r.accepted;
    }
    QString filterPastedText(const QString &pasted) const override
    {
        QString out;
        for (QChar c : pasted)
            if (!kFileNameReservedChars.contains(c) && c.unicode() >= 0x20 && c.unicode() != 0x7F)
                out.append(c);
        const int position = hasSelectedText() ? selectionStart() : cursorPosition();
        if (position == 0) {
            while (!out.isEmpty() && out.front() == u' ')
                out.remove(0, 1);
            if (!out.isEmpty())
                out[0] = filterFileNameKey(0, out[0]).character;
        }
        return out;
    }
};

// The amounts of the dialog. The opening balance takes its sign from the "-"
// key, which adds or removes a leading minus; the two limits have none. A
// field left blank or with no amount holds "0,00".
class NewAmountEdit : public AlignedEdit
{
public:
    NewAmountEdit(UserPrompts &prompts, bool signedAmount, QWidget *parent = nullptr)
        : AlignedEdit(prompts, parent), m_signed(signedAmount)
    {
        setAmountField(false);
        // The sign comes from the "-" key (keyPressEvent), never from the filter.
        setAllowNegative(signedAmount);
        setMaxLength(15);
        connect(this, &QLineEdit::textEdited, this, [this](const QString &t) {
            if (!isAmountInProgress(t))
                clear();
        });
    }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (m_signed && e->text() == QLatin1String("-") && !isReadOnly()) {
            setText(toggleLeadingMinus(text()));
            end(false);
            e->accept();
            return;
        }
        AlignedEdit::keyPressEvent(e);
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        AlignedEdit::focusOutEvent(e);
        if (e->reason() != Qt::PopupFocusReason && !amountRefused()) {
            const QString t = amountFieldTextOnExit(text());
            if (t != text())
                setText(t);
        }
    }

private:
    bool m_signed;
};

AlignedEdit *nameEdit(UserPrompts &prompts, const char *objectName)
{
    auto *e = new AlignedEdit(prompts);
    e->setObjectName(QString::fromLatin1(objectName));
    e->setKeyFilter(AlignedEdit::KeyFilter::Name);
    return e;
}

AlignedEdit *plainEdit(UserPrompts &prompts, const char *objectName, int maxLength = 0)
{
    auto *e = new AlignedEdit(prompts);
    e->setObjectName(QString::fromLatin1(objectName));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QIcon webIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x2F, 0x6F, 0xB5), 1.3));
    p.setBrush(QColor(0xDD, 0xEB, 0xF7));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5, 1.5, 6, 13));
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    return QIcon(pm);
}

// A page's heading: a larger bold title over a thin line.
void addHeading(QVBoxLayout *layout, const QString &text)
{
    auto *title = new QLabel(text);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    title->setFont(f);
    title->setStyleSheet(QStringLiteral("color: #2F6FB5;"));
    layout->addWidget(title);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    layout->addSpacing(6);
}

// A field followed by its small buttons, kept at the left of its cell.
QWidget *withButtons(QWidget *field, std::initializer_list<QWidget *> buttons, bool stretch = true)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    h->addWidget(field);
    for (QWidget *b : buttons)
        h->addWidget(b);
    if (stretch)
        h->addStretch(1);
    return w;
}

} // namespace

NewAccountDialog::NewAccountDialog(const Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_dataPath(workspace.dataFolder), m_prompts(*workspace.prompts),
      m_systemCurrency(workspace.currencySymbol.trimmed())
{
    // Some systems name no currency: the program's own then.
    if (m_systemCurrency.isEmpty())
        m_systemCurrency = QStringLiteral("\u20AC");
    setObjectName(QStringLiteral("FormNew"));
    setWindowTitle(QStringLiteral("Crear una nueva cuenta"));
    setModal(true);

    ListNew = new ListBox;
    ListNew->setObjectName(QStringLiteral("ListNew"));
    ListNew->setImages({settingsListIcon()});
    for (const QString &entry : {QStringLiteral("General"), QStringLiteral("Personal"), QStringLiteral("Banco")}) {
        auto *item = new QListWidgetItem(settingsListIcon(), entry, ListNew);
        item->setSizeHint(QSize(0, 30));
    }
    ListNew->setIconSize(QSize(16, 16));
    ListNew->setFixedWidth(150);
    ListNew->setFixedHeight(3 * 30 + 2 * ListNew->frameWidth() + 4);
    ListNew->setStyleSheet(QStringLiteral("QListWidget::item { padding-left: 4px; }"));
    applySelectionColors(ListNew, workspace.options);

    Pages = new QStackedWidget;
    Pages->setObjectName(QStringLiteral("PageControl1"));
    Pages->addWidget(buildGeneralPage());
    Pages->addWidget(buildPersonalPage());
    Pages->addWidget(buildBankPage());
    auto *pageFrame = new QFrame;
    pageFrame->setFrameShape(QFrame::StyledPanel);
    auto *pageLayout = new QVBoxLayout(pageFrame);
    pageLayout->setContentsMargins(14, 12, 14, 12);
    pageLayout->addWidget(Pages);

    ButtonOk = new QPushButton(QStringLiteral("&Crear"));
    ButtonOk->setObjectName(QStringLiteral("ButtonValider"));
    ButtonOk->setDefault(true);
    ButtonHelp = new QPushButton(QStringLiteral("A&yuda"));
    ButtonHelp->setObjectName(QStringLiteral("Button1"));
    ButtonCancel = new QPushButton(QStringLiteral("C&ancelar"));
    ButtonCancel->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {ButtonOk, ButtonHelp, ButtonCancel})
        b->setMinimumHeight(28);

    auto *left = new QVBoxLayout;
    left->addWidget(ListNew);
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

    connect(ListNew, &QListWidget::currentRowChanged, this, &NewAccountDialog::listNewClick);
    connect(ButtonOk, &QPushButton::clicked, this, &NewAccountDialog::buttonOkClick);
    connect(ButtonHelp, &QPushButton::clicked, this, &NewAccountDialog::buttonHelpClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &NewAccountDialog::buttonHelpClick);

    resize(700, 470);
}

QWidget *NewAccountDialog::buildGeneralPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    addHeading(v, QStringLiteral("Datos sobre la cuenta a crear"));
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(8);
    g->setColumnStretch(1, 1);

    EditFilename = new FileNameEdit(m_prompts);
    EditFilename->setObjectName(QStringLiteral("EditFilename"));
    EditFilename->setMaxLength(50);
    EditFilename->setText(QStringLiteral("Nueva cuenta"));

    EditDir = new QLineEdit;
    EditDir->setObjectName(QStringLiteral("EditDir"));
    showAsReadOnly(EditDir);
    ButtonChangeDir = new QPushButton(QStringLiteral("Cambiar"));
    ButtonChangeDir->setObjectName(QStringLiteral("ButtonChangeDir"));
    connect(ButtonChangeDir, &QPushButton::clicked, this, &NewAccountDialog::buttonChangeDirClick);

    EditDate = new DateEdit(m_prompts);
    EditDate->setObjectName(QStringLiteral("EditDate"));
    EditDate->setFixedWidth(100);
    Speed_D1 = createDatePickerButton(EditDate);
    Speed_D1->setObjectName(QStringLiteral("Speed_D1"));

    EditAmount = new NewAmountEdit(m_prompts, true);
    EditAmount->setObjectName(QStringLiteral("EditMontant"));
    EditAmount->setContextMenuPolicy(Qt::PreventContextMenu);
    EditAmount->setText(QStringLiteral("0,00"));
    EditAmount->setFixedWidth(120);
    SpeedB_Calc = createCalculatorButton(EditAmount, true);
    SpeedB_Calc->setObjectName(QStringLiteral("SpeedB_Calc"));

    ComboMoney = newCurrencyCombo();
    ComboMoney->setContextMenuPolicy(Qt::PreventContextMenu);
    ComboMoney->setFixedWidth(80);
    ButtonDefaultMoney = new QPushButton(QStringLiteral("Por defecto"));
    ButtonDefaultMoney->setObjectName(QStringLiteral("ButtonDefaultMoney"));
    connect(ButtonDefaultMoney, &QPushButton::clicked, this, &NewAccountDialog::buttonDefaultMoneyClick);

    ComboGroup = new GroupCombo(QStringLiteral("Eliminar este grupo"), m_prompts);
    PopupGroup = ComboGroup->menu();
    DeleteGroup = ComboGroup->deleteAction();

    EditAllowedOverdraft = new NewAmountEdit(m_prompts, false);
    EditAllowedOverdraft->setObjectName(QStringLiteral("EditDecouvertAutorise"));
    EditAllowedOverdraft->setText(QStringLiteral("0,00"));
    EditAllowedOverdraft->setFixedWidth(120);
    SpinOverdraftAmount = createCalculatorButton(EditAllowedOverdraft, false);
    SpinOverdraftAmount->setObjectName(QStringLiteral("SBMontantDecouvert"));

    EditMaxAmount = new NewAmountEdit(m_prompts, false);
    EditMaxAmount->setObjectName(QStringLiteral("EditMontantMax"));
    EditMaxAmount->setText(QStringLiteral("0,00"));
    EditMaxAmount->setFixedWidth(120);
    SpinMaxAmount = createCalculatorButton(EditMaxAmount, false);
    SpinMaxAmount->setObjectName(QStringLiteral("SBMontantMax"));

    int row = 0;
    g->addWidget(fieldLabel(QStringLiteral("Nombre de la cuenta a crear (sin extensión)"), EditFilename), row, 0, 1, 2);
    g->addWidget(EditFilename, ++row, 0, 1, 2);
    g->addWidget(fieldLabel(QStringLiteral("Guardar la cuenta en la carpeta "), EditDir), ++row, 0, 1, 2);
    g->addWidget(withButtons(EditDir, {ButtonChangeDir}, false), ++row, 0, 1, 2);
    g->setRowMinimumHeight(++row, 6);
    g->addWidget(fieldLabel(QStringLiteral("Fecha de creación"), EditDate), ++row, 0);
    g->addWidget(withButtons(EditDate, {Speed_D1}), row, 1);
    g->addWidget(fieldLabel(QStringLiteral("Saldo inicial"), EditAmount), ++row, 0);
    g->addWidget(withButtons(EditAmount, {SpeedB_Calc}), row, 1);
    g->addWidget(fieldLabel(QStringLiteral("Símbolo monetario para esta cuenta"), ComboMoney), ++row, 0);
    g->addWidget(withButtons(ComboMoney, {ButtonDefaultMoney}), row, 1);
    g->addWidget(fieldLabel(QStringLiteral("Esta cuenta pertenece al grupo"), ComboGroup), ++row, 0);
    g->addWidget(withButtons(ComboGroup, {}), row, 1);
    g->addWidget(fieldLabel(QStringLiteral("Importe de descubierto autorizado"), EditAllowedOverdraft), ++row, 0);
    g->addWidget(withButtons(EditAllowedOverdraft, {SpinOverdraftAmount}), row, 1);
    g->addWidget(fieldLabel(QStringLiteral("Importe máximo de la cuenta"), EditMaxAmount), ++row, 0);
    g->addWidget(withButtons(EditMaxAmount, {SpinMaxAmount}), row, 1);
    v->addLayout(g);
    v->addStretch(1);
    return page;
}

QWidget *NewAccountDialog::buildPersonalPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    addHeading(v, QStringLiteral("Datos personales"));
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(8);
    g->setColumnStretch(1, 1);

    EditNom = nameEdit(m_prompts, "EditNom");
    EditPrenom = nameEdit(m_prompts, "EditPrenom");
    EditAddress1 = nameEdit(m_prompts, "EditAdresse1");
    EditAddress2 = nameEdit(m_prompts, "EditAdresse2");
    EditPostal = plainEdit(m_prompts, "EditPostal", 10);
    EditPostal->setFixedWidth(80);
    EditVille = nameEdit(m_prompts, "EditVille");

    g->addWidget(fieldLabel(QStringLiteral("Apellido"), EditNom), 0, 0);
    g->addWidget(EditNom, 0, 1);
    g->addWidget(fieldLabel(QStringLiteral("Nombre"), EditPrenom), 1, 0);
    g->addWidget(EditPrenom, 1, 1);
    g->addWidget(fieldLabel(QStringLiteral("Dirección"), EditAddress1), 2, 0);
    g->addWidget(EditAddress1, 2, 1);
    g->addWidget(EditAddress2, 3, 1);
    g->addWidget(fieldLabel(QStringLiteral("C.P. / Población"), EditPostal), 4, 0);
    g->addWidget(withButtons(EditPostal, {EditVille}, false), 4, 1);
    v->addLayout(g);
    v->addStretch(1);
    return page;
}

QWidget *NewAccountDialog::buildBankPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    addHeading(v, QStringLiteral("Datos bancarios"));
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(6);
    g->setColumnStretch(1, 1);

    EditBanque = nameEdit(m_prompts, "EditBanque");
    EditBankAddress1 = nameEdit(m_prompts, "EditAdresseB1");
    EditBankAddress2 = nameEdit(m_prompts, "EditAdresseB2");
    EditPostalB = plainEdit(m_prompts, "EditPostalB", 10);
    EditPostalB->setFixedWidth(80);
    EditVilleB = nameEdit(m_prompts, "EditVilleB");
    EditTelB = plainEdit(m_prompts, "EditTelB");
    EditFaxB = plainEdit(m_prompts, "EditFaxB");
    EditCodeBanque = plainEdit(m_prompts, "EditCodeBanque", 5);
    EditBranchCode = plainEdit(m_prompts, "EditCodeGuichet", 5);
    EditCleRIB = plainEdit(m_prompts, "EditCleRIB", 2);
    EditNumero = plainEdit(m_prompts, "EditNumero", 11);
    EditIBAN = plainEdit(m_prompts, "EditIBAN", 40);
    EditBIC = plainEdit(m_prompts, "EditBIC", 20);
    EditSiteInternetB = plainEdit(m_prompts, "EditSiteInternetB", 120);
    SBSiteWebB = FieldButtons::makeButton(webIcon(), QStringLiteral("Conexión a la web del banco"), page);
    SBSiteWebB->setObjectName(QStringLiteral("SBSiteWebB"));
    connect(SBSiteWebB, &QToolButton::clicked, this, &NewAccountDialog::sbSiteWebBClick);

    int row = 0;
    g->addWidget(fieldLabel(QStringLiteral("Banco"), EditBanque), row, 0);
    g->addWidget(EditBanque, row, 1);
    g->addWidget(fieldLabel(QStringLiteral("Dirección"), EditBankAddress1), ++row, 0);
    g->addWidget(EditBankAddress1, row, 1);
    g->addWidget(EditBankAddress2, ++row, 1);
    g->addWidget(fieldLabel(QStringLiteral("C.P. / Población"), EditPostalB), ++row, 0);
    g->addWidget(withButtons(EditPostalB, {EditVilleB}, false), row, 1);
    auto *phones = new QWidget;
    auto *ph = new QHBoxLayout(phones);
    ph->setContentsMargins(0, 0, 0, 0);
    ph->addWidget(EditTelB, 1);
    ph->addSpacing(8);
    ph->addWidget(fieldLabel(QStringLiteral("Fax"), EditFaxB));
    ph->addWidget(EditFaxB, 1);
    g->addWidget(fieldLabel(QStringLiteral("Teléfono"), EditTelB), ++row, 0);
    g->addWidget(phones, row, 1);
    v->addLayout(g);

    auto *ccc = new QGroupBox(QStringLiteral("CCC"));
    ccc->setObjectName(QStringLiteral("GroupCCC"));
    auto *cg = new QGridLayout(ccc);
    cg->setHorizontalSpacing(8);
    cg->setVerticalSpacing(2);
    const struct { const char16_t *label; AlignedEdit *edit; int width; } parts[] = {
        {u"Código Banco", EditCodeBanque, 70}, {u"Código oficina", EditBranchCode, 70},
        {u"DC", EditCleRIB, 36}, {u"Nº de cuenta", EditNumero, 130}};
    int column = 0;
    for (const auto &p : parts) {
        p.edit->setFixedWidth(p.width);
        p.edit->setAlignmentMode(Qt::AlignHCenter);
        cg->addWidget(fieldLabel(QString::fromUtf16(p.label), p.edit), 0, column);
        cg->addWidget(p.edit, 1, column);
        ++column;
    }
    cg->setColumnStretch(column, 1);
    v->addSpacing(4);
    v->addWidget(ccc);
    v->addSpacing(4);

    auto *g2 = new QGridLayout;
    g2->setHorizontalSpacing(10);
    g2->setVerticalSpacing(6);
    g2->setColumnStretch(1, 1);
    g2->addWidget(fieldLabel(QStringLiteral("IBAN"), EditIBAN), 0, 0);
    g2->addWidget(EditIBAN, 0, 1);
    g2->addWidget(fieldLabel(QStringLiteral("BIC/SWIFT"), EditBIC), 1, 0);
    EditBIC->setFixedWidth(160);
    g2->addWidget(withButtons(EditBIC, {}), 1, 1);
    g2->addWidget(fieldLabel(QStringLiteral("Sitio web"), EditSiteInternetB), 2, 0);
    g2->addWidget(withButtons(EditSiteInternetB, {SBSiteWebB}, false), 2, 1);
    // Keep the labels of both grids in one column width.
    const int labelWidth = fontMetrics().horizontalAdvance(QStringLiteral("C.P. / Población")) + 12;
    g->setColumnMinimumWidth(0, labelWidth);
    g2->setColumnMinimumWidth(0, labelWidth);
    v->addLayout(g2);
    v->addStretch(1);
    return page;
}

// ---- Showing and closing ------------------------------------------------------------

void NewAccountDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        formShow();
    }
}

void NewAccountDialog::formShow()
{
    EditDate->setText(Dates::format(Dates::today()));
    EditDir->setText(m_dataPath);
    ComboMoney->setEditText(m_systemCurrency);
    ListNew->setCurrentRow(0);
    Pages->setCurrentIndex(0);
    m_groupFile = readGroupFile(groupFilePath(m_dataPath));
    ComboGroup->clear();
    ComboGroup->addItems(m_groupFile.names);
    ComboGroup->setCurrentIndex(-1);
    ComboGroup->setEditText(QStringLiteral("Cuentas corrientes"));
    playDialogSound(this);
    EditFilename->setFocus(Qt::OtherFocusReason);
    EditFilename->selectAll();
}

void NewAccountDialog::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        formClose();
    }
    QDialog::done(result);
}

void NewAccountDialog::formClose()
{
    // A group file that could not be read stays as it was; a failed write is
    // no reason to keep the dialog open.
    if (m_shown)
        saveGroupFile(m_groupFile, groupNames());
}

QStringList NewAccountDialog::groupNames() const { return ComboGroup->names(); }

// ---- The list and its pages ------------------------------------------------------------

void NewAccountDialog::listNewClick() { syncPageToList(); }

void NewAccountDialog::syncPageToList()
{
    const int row = ListNew->currentRow();
    if (row >= 0 && row < Pages->count())
        Pages->setCurrentIndex(row);
}

void NewAccountDialog::syncListToPage()
{
    const int page = Pages->currentIndex();
    if (ListNew->currentRow() != page)
        ListNew->setCurrentRow(page);
}

void NewAccountDialog::showPageOf(QWidget *field)
{
    for (int i = 0; i < Pages->count(); ++i) {
        if (Pages->widget(i)->isAncestorOf(field)) {
            Pages->setCurrentIndex(i);
            syncListToPage();
            return;
        }
    }
}

// ---- Buttons ------------------------------------------------------------------------

void NewAccountDialog::buttonChangeDirClick()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Seleccionar una carpeta de trabajo"),
                                                             EditDir->text());
    if (!folder.isEmpty())
        EditDir->setText(QDir::cleanPath(folder));
}

void NewAccountDialog::buttonDefaultMoneyClick() { ComboMoney->setEditText(m_systemCurrency); }

void NewAccountDialog::buttonHelpClick() { ShowHelp(m_prompts, HelpContext::NewAccount); }

void NewAccountDialog::sbSiteWebBClick()
{ openBankSite(m_prompts); }

// ---- Group list -----------------------------------------------------------------------

void NewAccountDialog::comboGroupExit() { ComboGroup->addTypedGroup(); }

void NewAccountDialog::popupGroupPopup() { ComboGroup->updateMenu(); }

void NewAccountDialog::dellGroupe1Click() { ComboGroup->deleteShownGroup(); }

// ---- OK ------------------------------------------------------------------------------

void NewAccountDialog::leaveFocusedField()
{
    QWidget *focus = focusWidget();
    if (focus && (focus == ComboGroup || focus == ComboGroup->lineEdit()))
        comboGroupExit();
    for (AlignedEdit *amount : {EditAmount, EditAllowedOverdraft, EditMaxAmount}) {
        if (focus != amount)
            continue;
        const QString t = amountFieldTextOnExit(amount->text());
        if (t != amount->text())
            amount->setText(t);
    }
}

void NewAccountDialog::buttonOkClick()
{
    leaveFocusedField();
    FieldErrors errors;

    const QString name = EditFilename->text().trimmed();
    NewFilePath.clear();
    const AccountNameFault fault = checkAccountName(name);
    if (fault != AccountNameFault::None) {
        errors.addError(accountNameFaultMessage(fault), EditFilename);
    } else {
        const QString folder = EditDir->text();
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            errors.addError(QStringLiteral("La carpeta %1 no existe").arg(folder), ButtonChangeDir);
        } else {
            NewFilePath = newAccountFilePath(folder, name);
            const QString clash = clashingAccountFile(folder, name);
            if (!clash.isEmpty())
                errors.addError(accountExistsMessage(clash), EditFilename);
        }
    }

    CreationDateText = EditDate->text().trimmed();
    if (CreationDateText.isEmpty()) {
        errors.addError(QStringLiteral("La fecha de creación no ha sido introducida"), EditDate);
    } else if (const auto date = creationDateFromText(CreationDateText)) {
        CreationDateText = *date;
        if (EditDate->text() != CreationDateText)
            EditDate->setText(CreationDateText);
    } else {
        errors.addError(QStringLiteral("La fecha de creación no es válida"), EditDate);
    }

    const auto balance = ::initialBalanceText(EditAmount->text());
    if (balance)
        initialBalanceText = *balance;
    else
        errors.addError(QStringLiteral("El saldo inicial no es válido"), EditAmount);

    if (!errors.isEmpty()) {
        errors.ShowErrors(m_prompts, QStringLiteral("Esta cuenta no puede crearse"), [this](QWidget *w) { showPageOf(w); });
        return;
    }

    if (!checkBankAccountKey(EditCodeBanque->text().trimmed(), EditBranchCode->text().trimmed(),
                             EditNumero->text().trimmed(), EditCleRIB->text().trimmed())) {
        if (m_prompts.showMessage(QStringLiteral("Atención, el número CCC no es válido."), mtWarning, mbOK | mbCancel)
            != mrOk) {
            showPageOf(EditCodeBanque);
            EditCodeBanque->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    accept();
}

NewAccountFields NewAccountDialog::Fields() const
{
    NewAccountFields f;
    f.FilePath = NewFilePath;
    f.CreationDate = CreationDateText;
    f.InitialBalance = initialBalanceText;
    f.Currency = ComboMoney->currentText();
    f.Group = ComboGroup->currentText().trimmed();
    f.AllowedOverdraft = amountFieldTextOnExit(EditAllowedOverdraft->text());
    f.MaxAmount = amountFieldTextOnExit(EditMaxAmount->text());
    static_cast<OwnerBankFields &>(f) = ownerBankFields();
    return f;
}
