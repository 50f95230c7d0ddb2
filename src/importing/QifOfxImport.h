#pragma once

#include "importing/StatementImport.h"
#include "importing/QifReader.h"
#include "importing/ImportSettings.h"
#include "importing/StatementDates.h"
#include "importing/TextDecoding.h"

#include <QString>
#include <QStringList>
#include <functional>

class UserPrompts;

// Everything the QIF and OFX import wizard (StatementImportWizard) decides,
// without its widgets: the options of the first pages and their settings,
// loading the statement into the memo, reading the memo into the comparison
// list, and, through Import, the comparison, final list and append.
//
// The dialog: fills its combo boxes, grid and check boxes from this object,
// writes them back before calling it, puts loadQIFFile/loadOFXFile's text in
// its memo, calls parseFirstPage with the memo's text on "&Siguiente >>", and
// shows Import.Rows / Import.FinalRows. Messages go to the prompts it was given.
class QifOfxImport
{
public:
    // `account`: the account compared with and appended to; `prompts`: where
    // the messages, questions and hourglass go (they outlive this object).
    QifOfxImport(Account &account, UserPrompts &prompts, ImportMode format = ImportMode::QIF);

    // importFormat: "QIF" or "OFX" (anything else reads as OFX, as the wizard does).
    QString importFormat() const;
    void setImportFormat(const QString &format);
    ImportMode Format;

    QString sourceFileName;
    TextEncoding LoadedEncoding = TextEncoding::Windows1252;  // for writing the memo back
    bool LoadedByteOrderMark = false;

    // First page options.
    QifTagLetters QifTags;
    // The letters as the settings hold them (QifTags may differ for one file).
    QifTagLetters StoredQifTags;
    // Loading the file changed the type and payee letters for it (its "P"
    // lines hold names and its "N" lines cheque numbers or bank codes). The
    // settings keep StoredQifTags unless the user chose other letters.
    bool QifLettersSwapped = false;
    // The loaded file's dates read both day/month and month/day, differently:
    // the wizard asks which the bank meant.
    DateOrderChoice QifDateChoice;
    int QifDateFormat = 0;
    bool QifEditable = false;    // "Autorizar los cambios" (QIF_READONLY: true = editable)
    QStringList OfxTypeMap;      // the type of payment of each OFX transaction type, 13 entries
    int OfxDateFormat = 6;
    bool OfxEditable = false;    // OFX_READONLY

    StatementImport Import;     // comparison, final list and append

    // What showing the wizard resets (list emptied, date formats 0 and 6) and
    // reads (loadOfxTypeMap, loadQifTags, the comparison criteria).
    void openDialog(const ImportSettings &settings);
    void loadQifTags(const ImportSettings &settings);
    void loadOfxTypeMap(const ImportSettings &settings);
    // Every option back to the settings (the comparison criteria too) when
    // the wizard goes away, also after Cancel.
    void SaveSettings(ImportSettings &settings) const;

    void resetQifDefaults();         // "Reiniciar &todo" of the QIF page
    void resetOfxTypeMap();          // "Reiniciar &todo" of the OFX page
    // "Modifier un Type": row 1..13 of the grid.
    bool setOfxCorrespondence(int gridRow, const QString &typeName);
    QString mapOfxType(const QString &ofxType) const;

    // loadQIFFile / loadOFXFile: the text for the memo. A file that cannot be
    // read gives an empty text, an empty sourceFileName and the reason in
    // *error (the dialog may show it). Loading a QIF file also picks the
    // date format that reads its dates when the current one does not, notes
    // when they read both day and month first (QifDateChoice), and swaps the
    // type and payee letters for a bank file (QifLettersSwapped).
    QString loadQIFFile(const QString &path, QString *error = nullptr);
    QString loadOFXFile(const QString &path, QString *error = nullptr);
    // The wizard's way of loading a file: loadQIFFile or loadOFXFile by the
    // format, with an error box when the file cannot be read.
    QString loadStatement(const QString &path);
    // The types of payment the letter guess takes as types, not names: the
    // account's and the OFX map's.
    QStringList knownTypeNames() const;

    // What the first page tells about the loaded file (empty when nothing):
    // the letters changed for it, and dates that read both ways.
    QString letterNotice() const;
    QString dateNotice() const;
    // The two answers of the date question.
    QString dayFirstChoiceText() const;
    QString monthFirstChoiceText() const;

    // "&Siguiente >>" on the first page (parseQIF or parseOFX by the format):
    // reads the memo, shows what went wrong or what was left out, fills
    // Import.Rows and runs the comparison. False: stay on the first page.
    bool parseFirstPage(const QString &memoText);
    bool parseQIF(const QString &memoText);
    bool parseOFX(const QString &memoText);
    // The "SubCategoría" criterion is shown in OFX mode only.
    bool subcategoryCriterionVisible() const { return Format != ImportMode::QIF; }

    // The action "Comparar".
    void Compare();
    // ImportIntoAccount, after the entry point's backup question, through an
    // edit of the account the import was made for.
    int ImportIntoAccount(AccountEdit &edit, ImportScope scope, const QList<int> &selectedFinal, ImportMark mark);

    // "&Registrar los cambios": writes the memo to `path` (chosen in the save
    // dialog) in the encoding it was loaded with, CR LF line ends; asks before
    // replacing an existing file. False when not written.
    bool SaveMemo(const QString &path, const QString &memoText);

    // Texts of the dialog that depend on the format.
    QString Caption() const;             // window caption
    int HelpContext() const { return Format == ImportMode::QIF ? 408 : 409; }
    QString saveDialogTitle() const;     // "Guardar el archivo QIF como..."
    QString saveDialogFilter() const;    // "Archivo QIF (*.qif)|*.qif"
    QString openDialogFilter() const;    // "Archivos QIF (*.qif)|*.qif"; OFX offers ".qfx" too
    QString defaultExtension() const;    // "qif" / "ofx"

private:
    Account *m_account;
    UserPrompts &m_prompts;
    // Takes the rows of `result` (moved, not shared: the comparison writes into them).
    bool finishReading(StatementReadResult &result);
    // Reads the statement file into `text`, noting its name and encoding; on
    // failure the name is forgotten and `error` says why.
    bool loadSource(const QString &path, StatementFileKind kind, QString *text, QString *error);
    // The first page's reading in `format` ("QIF", "OFX"): nothing to read is
    // said, else the rows `read` gives replace the import's.
    bool readFirstPage(const QString &memoText, const QString &format,
                       const std::function<StatementReadResult(const ReadProgress &)> &read);
};

// What the first page's memo shows of a statement. A text of at most
// kMemoMaxLines lines, none longer than kMemoMaxLineLength characters, is
// shown whole, and "&Siguiente >>" reads the memo as the user left it. A
// larger one (a crafted file, or megabytes of line breaks) would take the
// memo minutes and gigabytes to lay out: the memo shows a notice and its
// first kMemoPreviewLines lines, each cut, read-only, and the whole text
// is what is read.
inline constexpr int kMemoMaxLines = 100000;
inline constexpr int kMemoMaxLineLength = 5000;
inline constexpr int kMemoPreviewLines = 1000;
struct MemoContent
{
    bool whole = true;   // the memo holds the text itself
    QString shown;       // what the memo shows (the text itself when whole)
};
MemoContent statementMemoContent(const QString &text);

// Setting keys of the QIF letters in the order date, amount, type, payee, category, memo.
const QStringList &qifTagSettingKeys();
