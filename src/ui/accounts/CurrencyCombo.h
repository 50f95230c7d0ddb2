#pragma once

// The currency symbol fields of the account dialogs.

class QComboBox;
class QObject;
class QValidator;

// A currency symbol: at most 4 characters, none of them a blank, a comma, a
// point, a minus or a digit.
QValidator *currencyValidator(QObject *parent);
// "ComboMoney": the usual symbols (€, F, $, £) to choose from or another one
// typed, checked as above, with no context menu on its text.
QComboBox *newCurrencyCombo();
