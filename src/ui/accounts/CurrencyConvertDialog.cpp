/*
 * Asks for the direction, rate and symbol of a currency conversion and keeps the answer for the
 * caller; the conversion itself is not done here. The constructor builds and connects the fields,
 * and the OK click turns their text into m_rate and m_symbol and closes the dialog only when both
 * pass. The direction is not stored: it is read from the combo box when asked for, so the results
 * are to be read after the dialog is accepted and while it still exists.
 */
#include "ui/accounts/CurrencyConvertDialog.h"

#include "ui/accounts/CurrencyCombo.h"
#include "accounts/AccountParameters.h"
#include "ui/widgets/DialogSound.h"
#include "model/FieldErrors.h"
#include "ui/help/HelpViewer.h"
#include "model/UserPrompts.h"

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

    m_operationCombo = new QComboBox;
    m_operationCombo->setObjectName(QStringLiteral("ComboOperande"));
    m_operationCombo->addItems({QStringLiteral("Dividir (/)"), QStringLiteral("Multiplicar (x)")});

    m_rateEdit = new QLineEdit(QStringLiteral("0"));
    m_rateEdit->setObjectName(QStringLiteral("EditConvertTaux"));
    m_rateEdit->setMaxLength(15);
    m_rateEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Limits the characters to digits with at most one separator; an empty text or a lone ","
    // still passes, so the rate is parsed again on OK.
    m_rateEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*[.,]?[0-9]*")), m_rateEdit));
    m_rateEdit->setContextMenuPolicy(Qt::PreventContextMenu);
    // A typed point becomes a comma: "166.386" turns into "166,386". setText moves the cursor to
    // the end, so its position is put back; the text keeps its length and the position stays
    // valid. textEdited is not emitted for setText, so this handler does not call itself.
    connect(m_rateEdit, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t.contains(QLatin1Char('.'))) {
            const int pos = m_rateEdit->cursorPosition();
            m_rateEdit->setText(QString(t).replace(QLatin1Char('.'), QLatin1Char(',')));
            m_rateEdit->setCursorPosition(pos);
        }
    });

    m_currencyCombo = newCurrencyCombo();
    // Filling the list makes its first symbol current, so the field is emptied here: the user has
    // to choose a symbol, and OK refuses a blank one.
    m_currencyCombo->setEditText(QString());
    m_defaultCurrencyButton = new QPushButton(QStringLiteral("Símbolo monetario del sistema"));
    m_defaultCurrencyButton->setObjectName(QStringLiteral("ButtonDefaultMoney"));
    // Cut to the field's limit of 4 characters. Text set from code does not pass through the
    // validator.
    connect(m_defaultCurrencyButton, &QPushButton::clicked, this,
            [this] { m_currencyCombo->setEditText(m_systemCurrency.left(4)); });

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
    g->addWidget(m_operationCombo, 0, 1);
    g->addWidget(help(QStringLiteral("P.e. para convertir pesetas en euros, elegir \"Dividir (/)\"; "
                                     "para convertir euros en pesetas, \"Multiplicar (x)\".")),
                 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Tasa de conversión :")), 2, 0);
    g->addWidget(m_rateEdit, 2, 1);
    g->addWidget(help(QStringLiteral("P.e. el tipo oficial de conversión para el Euro en España es: 166,386")), 3, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Símbolo monetario :")), 4, 0);
    g->addWidget(m_currencyCombo, 4, 1);
    g->addWidget(m_defaultCurrencyButton, 4, 2);
    g->addWidget(help(QStringLiteral("P.e. Pta, € o $.")), 5, 1, 1, 2);
    g->setColumnStretch(2, 1);

    m_okButton = new QPushButton(QStringLiteral("&Convertir"));
    m_okButton->setObjectName(QStringLiteral("ButtonOk"));
    m_okButton->setDefault(true);
    m_helpButton = new QPushButton(QStringLiteral("A&yuda"));
    m_helpButton->setObjectName(QStringLiteral("ButtonHelp"));
    m_cancelButton = new QPushButton(QStringLiteral("C&ancelar"));
    m_cancelButton->setObjectName(QStringLiteral("ButtonCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_helpButton);
    buttons->addWidget(m_cancelButton);

    auto *v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addSpacing(10);
    v->addLayout(buttons);

    connect(m_okButton, &QPushButton::clicked, this, &CurrencyConvertDialog::okClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_helpButton, &QPushButton::clicked, this, [this] { ShowHelp(m_prompts, HelpContext::CurrencyConversion); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { ShowHelp(m_prompts, HelpContext::CurrencyConversion); });
    // At least 560 pixels wide; the height of 0 never exceeds the hint, so the layout's own height
    // is used.
    setFixedSize(sizeHint().expandedTo(QSize(560, 0)));
}

void CurrencyConvertDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    playDialogSound(this);
    // Each showing starts again with the division, while the rate and the symbol keep their text.
    m_operationCombo->setCurrentIndex(0);
}

ConvertDirection CurrencyConvertDialog::direction() const
{
    // Relies on the order in which the constructor adds the entries: index 1 is "Multiplicar (x)",
    // and anything else, even no selection (-1), counts as a division.
    return m_operationCombo->currentIndex() == 1 ? ConvertDirection::Multiply : ConvertDirection::Divide;
}

void CurrencyConvertDialog::okClicked()
{
    FieldErrors errors;
    // Both values are stored before the dialog decides whether to close, so after a refused click
    // the members hold the refused input, with 0 for a rate that can't be parsed. Neither check
    // returns early, which lets one message list both faults.
    const auto rate = parseRate(m_rateEdit->text());
    m_rate = rate.value_or(0);
    if (!rate)
        errors.addError(QStringLiteral("La tasa de conversión no es válida"), m_rateEdit);
    m_symbol = m_currencyCombo->currentText().trimmed();
    if (m_symbol.isEmpty())
        errors.addError(QStringLiteral("Símbolo monetario no introducido"), m_currencyCombo);
    if (!errors.isEmpty()) {
        errors.ShowErrors(m_prompts, QStringLiteral("La conversión de la cuenta no puede iniciarse"));
        return;
    }
    accept();
}
