#include "CurrencyConvertDialog.h"

#include "CurrencyCombo.h"
#include "AccountParameters.h"
#include "DialogSound.h"
#include "FieldErrors.h"
#include "HelpViewer.h"
#include "UserPrompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QVBoxLayout>

CurrencyConvertDialog::CurrencyConvertDialog(UserPrompts &prompts, const QString &systemCurrency, QWidget *parent)
    : QDialog(parent), m_prompts(prompts), m_systemCurrency(systemCurrency.trimmed())
{
    // A desktop without a currency (the C locale) gives the euro, as a new account does.
    if (m_systemCurrency.isEmpty())
        m_systemCurrency = QStringLiteral("\u20AC");
    setObjectName(QStringLiteral("FormConvert"));
    setWindowTitle(QStringLiteral("Convertir la cuenta en otra divisa"));
    setModal(true);

    ComboOperande = new QComboBox;
    ComboOperande->setObjectName(QStringLiteral("ComboOperande"));
    ComboOperande->addItems({QStringLiteral("Dividir (/)"), QStringLiteral("Multiplicar (x)")});

    EditConvertTaux = new QLineEdit(QStringLiteral("0"));
    EditConvertTaux->setObjectName(QStringLiteral("EditConvertTaux"));
    EditConvertTaux->setMaxLength(15);
    EditConvertTaux->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditConvertTaux->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*[.,]?[0-9]*")), EditConvertTaux));
    EditConvertTaux->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(EditConvertTaux, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t.contains(QLatin1Char('.'))) {
            const int pos = EditConvertTaux->cursorPosition();
            EditConvertTaux->setText(QString(t).replace(QLatin1Char('.'), QLatin1Char(',')));
            EditConvertTaux->setCursorPosition(pos);
        }
    });

    ComboMoney = newCurrencyCombo();
    ComboMoney->setEditText(QString());
    ButtonDefaultMoney = new QPushButton(QStringLiteral("Símbolo monetario del sistema"));
    ButtonDefaultMoney->setObjectName(QStringLiteral("ButtonDefaultMoney"));
    connect(ButtonDefaultMoney, &QPushButton::clicked, this,
            [this] { ComboMoney->setEditText(m_systemCurrency.left(4)); });

    auto help = [](const QString &t) {
        auto *l = new QLabel(t);
        l->setWordWrap(true);
        l->setStyleSheet(QStringLiteral("color: #555;"));
        return l;
    };
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(6);
    g->addWidget(new QLabel(QStringLiteral("Operación :")), 0, 0);
    g->addWidget(ComboOperande, 0, 1);
    g->addWidget(help(QStringLiteral("P.e. para convertir pesetas en euros, elegir \"Dividir (/)\"; "
                                     "para convertir euros en pesetas, \"Multiplicar (x)\".")),
                 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Tasa de conversión :")), 2, 0);
    g->addWidget(EditConvertTaux, 2, 1);
    g->addWidget(help(QStringLiteral("P.e. el tipo oficial de conversión para el Euro en España es: 166,386")), 3, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Símbolo monetario :")), 4, 0);
    g->addWidget(ComboMoney, 4, 1);
    g->addWidget(ButtonDefaultMoney, 4, 2);
    g->addWidget(help(QStringLiteral("P.e. Pta, € o $.")), 5, 1, 1, 2);
    g->setColumnStretch(2, 1);

    ButtonOk = new QPushButton(QStringLiteral("&Convertir"));
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setDefault(true);
    ButtonHelp = new QPushButton(QStringLiteral("A&yuda"));
    ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));
    ButtonCancel = new QPushButton(QStringLiteral("C&ancelar"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonHelp);
    buttons->addWidget(ButtonCancel);

    auto *v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addSpacing(10);
    v->addLayout(buttons);

    connect(ButtonOk, &QPushButton::clicked, this, &CurrencyConvertDialog::buttonOkClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonHelp, &QPushButton::clicked, this, [this] { ShowHelp(m_prompts, HelpContext::CurrencyConversion); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { ShowHelp(m_prompts, HelpContext::CurrencyConversion); });
    setFixedSize(sizeHint().expandedTo(QSize(560, 0)));
}

void CurrencyConvertDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    playDialogSound(this);
    ComboOperande->setCurrentIndex(0);
}

ConvertDirection CurrencyConvertDialog::direction() const
{
    return ComboOperande->currentIndex() == 1 ? ConvertDirection::Multiply : ConvertDirection::Divide;
}

void CurrencyConvertDialog::buttonOkClick()
{
    FieldErrors errors;
    const auto rate = parseRate(EditConvertTaux->text());
    m_rate = rate.value_or(0);
    if (!rate)
        errors.addError(QStringLiteral("La tasa de conversión no es válida"), EditConvertTaux);
    m_symbol = ComboMoney->currentText().trimmed();
    if (m_symbol.isEmpty())
        errors.addError(QStringLiteral("Símbolo monetario no introducido"), ComboMoney);
    if (!errors.isEmpty()) {
        errors.ShowErrors(m_prompts, QStringLiteral("La conversión de la cuenta no puede iniciarse"));
        return;
    }
    accept();
}
