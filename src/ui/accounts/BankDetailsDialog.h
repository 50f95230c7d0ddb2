#pragma once

// "CCC": the bank details of the open account laid out as the printed
// sheet, with the command that prints the sheet three times on one page.

#include "BankDetailsSheet.h"

#include <QDialog>

class QLabel;
class QPushButton;
class UserPrompts;
struct AccountDetails;

class BankDetailsDialog : public QDialog
{
    Q_OBJECT
public:
    // `prompts` carry the messages of the print command.
    BankDetailsDialog(UserPrompts &prompts, const AccountDetails &user, QWidget *parent = nullptr);

    const printing::BankSheetTexts &texts() const { return m_texts; }

    // The labels that show the account's values.
    QLabel *LabelBanque = nullptr;
    QLabel *LabelCodeBanque = nullptr;
    QLabel *BranchCode = nullptr;
    QLabel *LabelRIB = nullptr;
    QLabel *AccountNumberLabel = nullptr;
    QLabel *LabelBankAddress1 = nullptr;
    QLabel *LabelBankAddress2 = nullptr;
    QLabel *LabelCodeVille = nullptr;
    QLabel *LabelIBAN = nullptr;
    QLabel *LabelBIC = nullptr;
    QLabel *LabelPrenomNom = nullptr;
    QLabel *LabelHolderAddress1 = nullptr;
    QLabel *LabelHolderAddress2 = nullptr;
    QLabel *LabelCodeVilleN = nullptr;

    QPushButton *ButtonOk = nullptr;          // "&Imprimir"
    QPushButton *CustomButtonHelp = nullptr;  // "&Ayuda"
    QPushButton *ButtonCancel = nullptr;           // "&Cancelar"

    // Prints the sheet (the print dialog first) and closes the window with OK,
    // whether the printing was cancelled or not.
    void printSheet();
    void showHelp();

protected:
    void showEvent(QShowEvent *event) override;

private:
    UserPrompts &m_prompts;

    QLabel *addLabel(const char *name, const QString &text, const printing::PrintFont &font, double xMm, double yMm);

    printing::BankSheetTexts m_texts;
    bool m_placed = false;
};
