/*
 * Copies the bank and holder fields of an account record into a plain set of texts, then prints
 * that set three times on a single page. The sheet keeps its own texts, so drawing needs nothing
 * from the record any more. One drawing routine serves all three copies: each y in it is measured
 * from the top of the copy, and the copy's offset is added on the way to the sink. Captions and
 * fonts come from small functions.
 */
#include "printing/BankDetailsSheet.h"

#include "model/Account.h"

#include <QPainter>
#include <QPolygonF>

namespace printing {

// The joined lines hold their blanks even when both parts are empty, so they are never empty
// strings: postcode "28001" and town "Madrid" give "28001  Madrid", and two empty parts give two
// blanks.
BankSheetTexts bankSheetTexts(const AccountDetails &user)
{
    BankSheetTexts t;
    t.bank = user.Bank;
    t.bankCode = user.IdBank;
    t.branchCode = user.IdBranch;
    t.controlDigits = user.IdControlDigits;
    t.accountNumber = user.IdAccount;
    t.bankAddress1 = user.BankAddress1;
    t.bankAddress2 = user.BankAddress2;
    t.bankPostcodeCity = user.CodeBank + QStringLiteral("  ") + user.CityBank;
    t.iban = user.IdIban;
    t.bic = user.IdBic;
    t.holderName = user.Name + QStringLiteral("  ") + user.Surname;
    t.holderAddress1 = user.Address1;
    t.holderAddress2 = user.Address2;
    t.holderPostcodeCity = user.PostCode + QStringLiteral("   ") + user.City;
    return t;
}

namespace BankSheetCaptions {
QString heading() { return QStringLiteral("DATOS BANCARIOS"); }
QString accountCode() { return QStringLiteral("CÓDIGO CUENTA CORRIENTE (CCC)"); }
QString bankCode() { return QStringLiteral("Entidad"); }
QString branchCode() { return QStringLiteral("Oficina"); }
QString controlDigits() { return QStringLiteral("DC"); }
QString accountNumber() { return QStringLiteral("Nº de cuenta"); }
QString bankAddress() { return QStringLiteral("Dirección del banco"); }
QString international() { return QStringLiteral("IDENTIFICACIÓN INTERNACIONAL"); }
QString iban() { return QStringLiteral("IBAN :"); }
QString bic() { return QStringLiteral("BIC/SWIFT:"); }
QString holder() { return QStringLiteral("TITULAR DE LA CUENTA"); }
} // namespace BankSheetCaptions

namespace BankSheetFonts {
QColor navy() { return QColor(0, 0, 0x80); }

PrintFont bank()
{
    PrintFont f = PrintFont::bolded(11);
    f.underline = true;
    return f;
}

PrintFont heading()
{
    PrintFont f = PrintFont::regular(9);
    f.underline = true;
    f.colour = navy();
    return f;
}

PrintFont caption()
{
    PrintFont f = PrintFont::regular(8);
    f.colour = navy();
    return f;
}

// The default of 8 points stands in the header; the sheet itself passes 9.
PrintFont value(double points) { return PrintFont::regular(points); }
} // namespace BankSheetFonts

BankDetailsSheet::BankDetailsSheet(BankSheetTexts texts) : m_texts(std::move(texts)) {}

QString BankDetailsSheet::jobTitle() const { return QStringLiteral("Impresión de los datos bancarios"); }

// The index plays no part because there is one page, and every copy on it is the same but for its
// offset.
void BankDetailsSheet::drawPage(int index, PageSink &sink) const
{
    Q_UNUSED(index);
    for (double o : kCopyOffsetsMm)
        drawCopy(sink, o);
}

// The offset `o` must be added to every y and to no x. The offsets lie 95 mm apart, so whatever is
// drawn at o + 95 or lower reaches into the next copy.
void BankDetailsSheet::drawCopy(PageSink &sink, double o) const
{
    const PrintPen frame{2, BankSheetFonts::navy(), false};
    // The code box: bank code, branch, account number, control digits.
    sink.drawLine(10, o + 45, 112, o + 45, frame);
    // The outer two uprights close the box and the inner three part its four cells. The list is
    // deduced as whole numbers: mixing in one such as 12.5 would not compile unless all are
    // written as doubles.
    for (double x : {10, 30, 55, 100, 112})
        sink.drawLine(x, o + 45, x, o + 53, frame);
    // The bank's address box.
    sink.drawLine(120, o + 45, 195, o + 45, frame);
    for (double x : {120, 195})
        sink.drawLine(x, o + 45, x, o + 53, frame);
    // Where to cut.
    sink.drawLine(5, o + 95, 205, o + 95, PrintPen{1, BankSheetFonts::navy(), true});
    // A small arrow pointing at the holder's name.
    sink.drawFreely(QRectF(QPointF(14, o + 76), QPointF(17, o + 80)), QStringLiteral("triangle"),
                    [](QPainter &painter, const QRectF &r) {
                        // The points are taken from `r`, the rectangle handed to the callback, and
                        // not from the millimetre values above. The tip is halfway down the right
                        // side, so the arrow points right: for the first copy the rectangle runs
                        // from 76 to 80 and the tip is at 78.
                        const QPolygonF arrow{r.topLeft(), QPointF(r.right(), r.center().y()), r.bottomLeft()};
                        painter.setPen(Qt::NoPen);
                        painter.setBrush(BankSheetFonts::navy());
                        painter.drawPolygon(arrow);
                    });

    using namespace BankSheetCaptions;
    // Only the captions' namespace is opened here. The fonts' one also has heading() and
    // caption(), so fonts stay qualified; opening both would make a bare heading() ambiguous.
    const PrintFont caption = BankSheetFonts::caption();
    const PrintFont value9 = BankSheetFonts::value(9);
    const BankSheetTexts &t = m_texts;
    // Bare calls such as bankCode() give the printed caption, while t.bankCode is the account's
    // own value. A value's x has to stay inside the cell of its caption: the branch code at 33
    // lies between the uprights at 30 and 55.
    const struct { QString text; PrintFont font; double x; double y; } texts[] = {
        {t.bank, BankSheetFonts::bank(), 10, 5},
        {heading(), BankSheetFonts::heading(), 140, 5},
        {accountCode(), caption, 10, 35},
        {bankCode(), caption, 11, 40},
        {branchCode(), caption, 31, 40},
        {accountNumber(), caption, 56, 40},
        {controlDigits(), caption, 101, 40},
        {bankAddress(), caption, 147, 40},
        {t.bankCode, value9, 13, 47},
        {t.branchCode, value9, 33, 47},
        {t.accountNumber, value9, 58, 47},
        {t.controlDigits, value9, 104, 47},
        {t.bankAddress1, value9, 124, 47},
        {t.bankAddress2, value9, 124, 51},
        {t.bankPostcodeCity, value9, 124, 55},
        {international(), caption, 10, 56},
        {iban(), caption, 10, 61},
        {bic(), caption, 10, 65},
        {t.iban, value9, 20, 61},
        {t.bic, value9, 40, 65},
        {holder(), caption, 10, 72},
        {t.holderName, value9, 20, 76},
        {t.holderAddress1, value9, 20, 80},
        {t.holderAddress2, value9, 20, 84},
        {t.holderPostcodeCity, value9, 20, 88},
    };
    // An empty field is skipped and leaves its place blank; the lines below do not move up, since
    // each has a fixed y.
    for (const auto &text : texts)
        if (!text.text.isEmpty())
            sink.drawText(text.x, o + text.y, text.text, text.font);
}

} // namespace printing
