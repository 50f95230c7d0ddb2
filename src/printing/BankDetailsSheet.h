#pragma once

// The bank-details sheet: the bank, the account code, the bank's address,
// IBAN and BIC and the holder of the open account, printed three times on
// one portrait page to be cut apart. The window that shows it before
// printing uses the same texts and fonts.

#include "printing/PageSink.h"

struct AccountDetails;

namespace printing {

// The texts of the sheet, taken from the account record.
struct BankSheetTexts
{
    QString bank;
    QString bankCode;        // "Entidad"
    QString branchCode;      // "Oficina"
    QString controlDigits;   // "DC"
    QString accountNumber;   // "Nº de cuenta"
    QString bankAddress1;
    QString bankAddress2;
    QString bankPostcodeCity; // postcode, two blanks, town
    QString iban;
    QString bic;
    QString holderName;       // first name, two blanks, surname
    QString holderAddress1;
    QString holderAddress2;
    QString holderPostcodeCity; // postcode, three blanks, town
};

BankSheetTexts bankSheetTexts(const AccountDetails &user);

// The sheet's fixed captions.
namespace BankSheetCaptions {
QString heading();       // "DATOS BANCARIOS"
QString accountCode();   // "CÓDIGO CUENTA CORRIENTE (CCC)"
QString bankCode();      // "Entidad"
QString branchCode();    // "Oficina"
QString controlDigits(); // "DC"
QString accountNumber(); // "Nº de cuenta"
QString bankAddress();   // "Dirección del banco"
QString international(); // "IDENTIFICACIÓN INTERNACIONAL"
QString iban();          // "IBAN :"
QString bic();           // "BIC/SWIFT:"
QString holder();        // "TITULAR DE LA CUENTA"
} // namespace BankSheetCaptions

// The fonts of the sheet (the window's labels use them too).
namespace BankSheetFonts {
QColor navy();
PrintFont bank();     // the bank's name: 11 points, bold, underlined
PrintFont heading();  // "DATOS BANCARIOS": navy, 9 points, underlined
PrintFont caption();  // the other captions: navy, 8 points
PrintFont value(double points = 8); // a value, black
} // namespace BankSheetFonts

class BankDetailsSheet : public Printout
{
public:
    explicit BankDetailsSheet(BankSheetTexts texts);

    // The three copies start this far down the sheet.
    static constexpr double kCopyOffsetsMm[3] = {0, 95, 190};

    QString jobTitle() const override;
    int pageCount() const override { return 1; }
    void drawPage(int index, PageSink &sink) const override;

    const BankSheetTexts &texts() const { return m_texts; }

private:
    void drawCopy(PageSink &sink, double o) const;

    BankSheetTexts m_texts;
};

} // namespace printing
