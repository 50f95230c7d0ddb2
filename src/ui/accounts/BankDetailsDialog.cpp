/*
 * Shows an account's bank details laid out like the printed sheet, and prints that sheet on
 * request. The texts are prepared once in the constructor and kept in m_texts, which feeds both
 * the labels on the window and the printout. Positions are given in millimetres of the sheet and
 * turned into pixels by addLabel, so the window needs no layout and has a fixed size. Printing
 * closes the dialog.
 */
#include "ui/accounts/BankDetailsDialog.h"

#include "model/Account.h"
#include "ui/widgets/DialogSound.h"
#include "ui/help/HelpViewer.h"
#include "ui/printing/PrintJob.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTextBrowser>

using namespace printing;

namespace {
// The window shows the sheet at 2.5 pixels a millimetre, its top margin cut.
int xPixels(double mm) { return int(mm * 2.5); }
// The 2 mm taken off the top come before scaling: 46 mm becomes (46 - 2) * 2.5 = 110 pixels.
// Fractions are cut, as in xPixels, where 13 mm gives 32 and not 32.5.
int yPixels(double mm) { return int((mm - 2) * 2.5); }

// Carries over everything but the colour, which QFont cannot hold; addLabel puts that in the
// palette.
QFont widgetFont(const PrintFont &f)
{
    QFont font(f.family);
    font.setPointSizeF(f.points);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}
} // namespace

BankDetailsDialog::BankDetailsDialog(UserPrompts &prompts, const AccountDetails &user, QWidget *parent)
    : QDialog(parent), m_prompts(prompts), m_texts(bankSheetTexts(user))
{
    setObjectName(QStringLiteral("FormRIB"));
    setWindowTitle(QStringLiteral("CCC"));
    // Keeps the window above the others, gives it a fixed-size frame on Windows and removes the
    // context help button from its title bar.
    setWindowFlags((windowFlags() | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
                   & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(542, 333);
    // The white Window colour stands for the paper.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    QFont base(QStringLiteral("Arial"));
    base.setPointSize(8);
    setFont(base);

    using namespace BankSheetCaptions;
    // Captions share one font. Values use 8 points, except the two postcode and city lines, which
    // use 9.
    const PrintFont caption = BankSheetFonts::caption();
    const PrintFont value = BankSheetFonts::value(8);
    const PrintFont value9 = BankSheetFonts::value(9);
    const BankSheetTexts &t = m_texts;
    m_bankLabel = addLabel("LabelBanque", t.bank, BankSheetFonts::bank(), 10, 5);
    addLabel("LabelReleve", heading(), BankSheetFonts::heading(), 140, 5);
    addLabel("LabelNation", accountCode(), caption, 10, 35);
    // On the window the control digits come before the account number.
    addLabel("Label4", bankCode(), caption, 11, 40);
    addLabel("Label5", branchCode(), caption, 31, 40);
    addLabel("Label7", controlDigits(), caption, 56, 40);
    addLabel("Label6", accountNumber(), caption, 69, 40);
    addLabel("Label8", bankAddress(), caption, 147, 40);
    // Labels that show account data are kept in members, while those with fixed captions are only
    // created. Each value sits 6 mm below its caption and 2 mm to the right, so the two must be
    // moved together.
    m_bankCodeLabel = addLabel("LabelCodeBanque", t.bankCode, value, 13, 46);
    m_branchCodeLabel = addLabel("CodeGuichet", t.branchCode, value, 33, 46);
    m_controlDigitsLabel = addLabel("LabelRIB", t.controlDigits, value, 58, 46);
    m_accountNumberLabel = addLabel("NumCompte", t.accountNumber, value, 71, 46);
    m_bankAddress1Label = addLabel("LabelAdresse1", t.bankAddress1, value, 124, 46);
    m_bankAddress2Label = addLabel("LabelAdresse2", t.bankAddress2, value, 124, 51);
    m_bankCityLabel = addLabel("LabelCodeVille", t.bankPostcodeCity, value9, 124, 56);
    addLabel("LabelInter", international(), caption, 10, 57);
    addLabel("Label2", iban(), caption, 10, 62);
    addLabel("Label3", bic(), caption, 10, 67);
    m_ibanLabel = addLabel("LabelIBAN", t.iban, value, 35, 62);
    m_bicLabel = addLabel("LabelBIC", t.bic, value, 35, 67);
    addLabel("LabelIntitule", holder(), caption, 10, 74);
    m_holderNameLabel = addLabel("LabelPrenomNom", t.holderName, value, 20, 79);
    m_holderAddress1Label = addLabel("LabelAdresseN1", t.holderAddress1, value, 20, 84);
    m_holderAddress2Label = addLabel("LabelAdresseN2", t.holderAddress2, value, 20, 89);
    m_holderCityLabel = addLabel("LabelCodeVilleN", t.holderPostcodeCity, value9, 20, 94);

    // Buttons are placed in pixels, not millimetres. They are 90 wide and start 98 apart, which
    // leaves gaps of 8; the last ends at 444 + 90 = 534, 8 pixels before the window's right edge
    // at 542.
    const struct { QPushButton **button; const char *name; const char *text; int x; } buttons[] = {
        {&m_printButton, "ButtonOk", "&Imprimir", 248},
        {&m_helpButton, "CustomButtonHelp", "&Ayuda", 346},
        {&m_cancelButton, "Button1", "&Cancelar", 444},
    };
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QString::fromUtf8(b.text), this);
        button->setObjectName(QString::fromLatin1(b.name));
        // Gives the buttons the application's font; otherwise they would inherit the small Arial
        // set on the dialog.
        button->setFont(QApplication::font());
        button->setGeometry(b.x, 295, 90, 28);
        *b.button = button;
    }
    // Must follow the loop, which is what fills the three button members.
    m_printButton->setDefault(true);
    connect(m_printButton, &QPushButton::clicked, this, &BankDetailsDialog::printSheet);
    connect(m_helpButton, &QPushButton::clicked, this, &BankDetailsDialog::showHelp);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *help = new QAction(this);
    help->setObjectName(QStringLiteral("actAide"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, &BankDetailsDialog::showHelp);
    addAction(help);
}

// Creates a label owned by the dialog, with its top left corner at the given sheet position.
QLabel *BankDetailsDialog::addLabel(const char *name, const QString &text, const PrintFont &font, double xMm,
                                    double yMm)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(widgetFont(font));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, font.colour);
    label->setPalette(pal);
    // Account texts are shown literally; with automatic detection a name containing markup such as
    // "<b>" would be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->move(xPixels(xMm), yPixels(yMm));
    // Without a layout the label must size itself, and only once text, format and font are set, or
    // the text could be cut off.
    label->adjustSize();
    return label;
}

void BankDetailsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and should neither move the window nor play the sound.
    if (event->spontaneous())
        return;
    // Centres the window on the first show only, so a position the user gave it later is kept.
    // Half the window's own size is subtracted, (270, 166) for 542 by 333, because move sets the
    // top left corner.
    if (!m_placed) {
        m_placed = true;
        if (QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    playDialogSound(this);
}

// The sheet is a temporary that lives until runPrintout returns. The dialog then closes as
// accepted whatever the outcome of the printing, as no result is looked at.
void BankDetailsDialog::printSheet()
{
    runPrintout(m_prompts, this, BankDetailsSheet(m_texts));
    accept();
}

void BankDetailsDialog::showHelp() { ShowHelp(m_prompts, HelpContext::BankDetails); }
