#pragma once

// "CCC": the bank details of the open account laid out as the printed
// sheet, with the command that prints the sheet three times on one page.

#include "printing/BankDetailsSheet.h"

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

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Prints the sheet (the print dialog first) and closes the window with OK,
    // whether the printing was cancelled or not.
    void printSheet();
    void showHelp();

    UserPrompts &m_prompts;

    QLabel *addLabel(const char *name, const QString &text, const printing::PrintFont &font, double xMm, double yMm);

    printing::BankSheetTexts m_texts;
    bool m_placed = false;

    // The labels that show the account's values.
    QLabel *m_bankLabel = nullptr;
    QLabel *m_bankCodeLabel = nullptr;
    QLabel *m_branchCodeLabel = nullptr;
    QLabel *m_controlDigitsLabel = nullptr;
    QLabel *m_accountNumberLabel = nullptr;
    QLabel *m_bankAddress1Label = nullptr;
    QLabel *m_bankAddress2Label = nullptr;
    QLabel *m_bankCityLabel = nullptr;
    QLabel *m_ibanLabel = nullptr;
    QLabel *m_bicLabel = nullptr;
    QLabel *m_holderNameLabel = nullptr;
    QLabel *m_holderAddress1Label = nullptr;
    QLabel *m_holderAddress2Label = nullptr;
    QLabel *m_holderCityLabel = nullptr;

    QPushButton *m_printButton = nullptr;  // "&Imprimir"
    QPushButton *m_helpButton = nullptr;   // "&Ayuda"
    QPushButton *m_cancelButton = nullptr; // "&Cancelar"
};
