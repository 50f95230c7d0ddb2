/*
 * Builds the editable currency field and the validator that limits its text; the combo box becomes
 * the validator's parent, so the two are freed together.
 */
#include "ui/accounts/CurrencyCombo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

QValidator *currencyValidator(QObject *parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\s,.\\-0-9]{0,4}")), parent);
}

QComboBox *newCurrencyCombo()
{
    auto *combo = new QComboBox;
    combo->setObjectName(QStringLiteral("ComboMoney"));
    combo->setEditable(true);
    // Enter leaves a typed symbol in the field without adding it to the four listed.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems({QStringLiteral("\u20AC"), QStringLiteral("F"), QStringLiteral("$"), QStringLiteral("\u00A3")});
    combo->lineEdit()->setMaxLength(4);
    combo->setValidator(currencyValidator(combo));
    combo->lineEdit()->setContextMenuPolicy(Qt::PreventContextMenu);
    return combo;
}
