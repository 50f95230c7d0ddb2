/*
 * Brings a QIF or OFX statement from disk to rows compared with an account's operations, and can
 * write the edited text back. The usual path is openDialog for the settings, loadStatement for the
 * text, parseFirstPage to turn that text into rows, then ImportIntoAccount. Format picks the
 * branch at each step, and sourceFileName, set by a successful load, is what parsing checks before
 * it starts. Type and payee letters swapped for one QIF file are tracked against StoredQifTags, so
 * that the swap alone is not saved as a setting.
 */
#include "importing/QifOfxImport.h"

#include "storage/AtomicFile.h"
#include "importing/StatementDates.h"
#include "importing/OfxReader.h"
#include "model/ProgressScope.h"
#include "model/UserPrompts.h"
#include "model/Utils.h"

#include <QFileInfo>

namespace {

// A letter is stored as an index from 0 to kQifLetterCount - 1. A stored value outside that range,
// such as -1 or kQifLetterCount itself, gives the default instead of an index that leads nowhere.
int letterSetting(const ImportSettings &s, const QString &key, int def)
{
    const int v = s.readInt(key, def);
    return v >= 0 && v < kQifLetterCount ? v : def;
}

} // namespace

// The order is a contract: loadQifTags and SaveSettings take the keys by position, as date,
// amount, type, payee, category and memo. Moving one here would attach stored letters to the wrong
// field.
const QStringList &qifTagSettingKeys()
{
    static const QStringList keys = {QStringLiteral("QIF_DATE"),  QStringLiteral("QIF_MONTANT"),
                                     QStringLiteral("QIF_TYPE"),  QStringLiteral("QIF_TIERS"),
                                     QStringLiteral("QIF_CATEGORIE"), QStringLiteral("QIF_MEMO")};
    return keys;
}

// Any mode other than QIF becomes OFX, so the rest of the class has two cases to handle. Import is
// built from Format, which therefore has to be declared before it in the class.
QifOfxImport::QifOfxImport(Account &account, UserPrompts &prompts, ImportMode format)
    : Format(format == ImportMode::QIF ? ImportMode::QIF : ImportMode::OFX), OfxTypeMap(ofxDefaultTypeMap()),
      Import(Format), m_account(&account), m_prompts(prompts)
{
}

QString QifOfxImport::importFormat() const
{
    return Format == ImportMode::QIF ? QStringLiteral("QIF") : QStringLiteral("OFX");
}

// The comparison is exact: "QIF" selects QIF, and any other text, "qif" included, selects OFX.
// Import.Mode is set along with Format because Import keeps its own copy.
void QifOfxImport::setImportFormat(const QString &format)
{
    Format = format == QLatin1String("QIF") ? ImportMode::QIF : ImportMode::OFX;
    Import.Mode = Format;
}

// ---- Settings --------------------------------------------------------------------

void QifOfxImport::openDialog(const ImportSettings &settings)
{
    Import.Clear();
    loadOfxTypeMap(settings);
    loadQifTags(settings);
    Import.Criteria.load(settings);
    // Date formats are not read from the settings: each opening starts from the defaults, and
    // loadQIFFile then adjusts the QIF one to the file.
    OfxDateFormat = kOfxDefaultDateFormat;
    QifDateFormat = kQifDefaultDateFormat;
}

void QifOfxImport::loadQifTags(const ImportSettings &s)
{
    const QifTagLetters d;
    const QStringList &k = qifTagSettingKeys();
    QifTags.date = letterSetting(s, k[0], d.date);
    QifTags.amount = letterSetting(s, k[1], d.amount);
    QifTags.type = letterSetting(s, k[2], d.type);
    QifTags.payee = letterSetting(s, k[3], d.payee);
    QifTags.category = letterSetting(s, k[4], d.category);
    QifTags.memo = letterSetting(s, k[5], d.memo);
    // Reference copy of the letters as loaded. Later code recognises an automatic swap by
    // comparing QifTags with the swapped form of this copy, so it must be taken before any file is
    // loaded.
    StoredQifTags = QifTags;
    QifLettersSwapped = false;
    // The value is used without negation, and SaveSettings writes it the same way; the two have to
    // change together.
    QifEditable = s.readBool(QStringLiteral("QIF_READONLY"), false);
}

void QifOfxImport::loadOfxTypeMap(const ImportSettings &s)
{
    const QStringList &keys = ofxTypeSettingKeys();
    const QStringList &defaults = ofxDefaultTypeMap();
    // Emptied first because the entries are appended: entry i must stay the correspondence of key
    // i.
    OfxTypeMap.clear();
    for (int i = 0; i < keys.size(); ++i)
        OfxTypeMap.append(s.readString(keys[i], defaults[i]));
    OfxEditable = s.readBool(QStringLiteral("OFX_READONLY"), false);
}

void QifOfxImport::SaveSettings(ImportSettings &s) const
{
    const QStringList &k = qifTagSettingKeys();
    // The letters changed for one file are not the user's choice: the stored
    // ones stay, unless the user set other letters by hand.
    const QifTagLetters &t =
        QifLettersSwapped && QifTags == withTypeAndPayeeSwapped(StoredQifTags) ? StoredQifTags : QifTags;
    s.writeValue(k[0], t.date);
    s.writeValue(k[1], t.amount);
    s.writeValue(k[2], t.type);
    s.writeValue(k[3], t.payee);
    s.writeValue(k[4], t.category);
    s.writeValue(k[5], t.memo);
    const QStringList &keys = ofxTypeSettingKeys();
    // A map shorter than the key list is completed on writing: with 10 entries, indexes 10 to 12
    // store their defaults.
    for (int i = 0; i < keys.size(); ++i)
        s.writeValue(keys[i], i < OfxTypeMap.size() ? OfxTypeMap[i] : ofxDefaultTypeMap()[i]);
    s.writeValue(QStringLiteral("OFX_READONLY"), OfxEditable);
    s.writeValue(QStringLiteral("QIF_READONLY"), QifEditable);
    Import.Criteria.save(s);
}

void QifOfxImport::resetQifDefaults()
{
    QifTags = QifTagLetters();
    QifDateFormat = kQifDefaultDateFormat;
}

void QifOfxImport::resetOfxTypeMap() { OfxTypeMap = ofxDefaultTypeMap(); }

// Grid rows count from 1, so row 0 is refused and row 13 of the 13 types changes index 12. Returns
// false, with the map untouched, for a row out of range.
bool QifOfxImport::setOfxCorrespondence(int gridRow, const QString &typeName)
{
    if (gridRow < 1 || gridRow > ofxTypeNames().size())
        return false;
    // Fills a short map with the defaults at the matching positions, so that the index written
    // below exists.
    while (OfxTypeMap.size() < ofxTypeNames().size())
        OfxTypeMap.append(ofxDefaultTypeMap()[OfxTypeMap.size()]);
    OfxTypeMap[gridRow - 1] = typeName;
    return true;
}

// The :: is needed to reach the free function; without it the name would resolve to this
// one-argument member.
QString QifOfxImport::mapOfxType(const QString &ofxType) const { return ::mapOfxType(ofxType, OfxTypeMap); }

// ---- Loading and reading ---------------------------------------------------------

QString QifOfxImport::loadQIFFile(const QString &path, QString *error)
{
    WaitCursor wait(m_prompts);
    QString text;
    if (!loadSource(path, StatementFileKind::Text, &text, error))
        return QString();
    // The letters swapped for an earlier file go back before this one is looked at.
    if (QifLettersSwapped && QifTags == withTypeAndPayeeSwapped(StoredQifTags))
        QifTags = StoredQifTags;
    // The flag describes only the file being loaded, so it is cleared even when the letters above
    // were kept because the user had changed them by hand.
    QifLettersSwapped = false;
    if (qifWantsPayeeOnP(text, QifTags, knownTypeNames())) {
        QifTags = withTypeAndPayeeSwapped(QifTags);
        QifLettersSwapped = true;
    }
    // The date values are picked with the letters now in force, hence after the swap. The order
    // choice comes last because it takes the format just guessed.
    const QStringList dates = qifDateValues(text, QifTags);
    QifDateFormat = guessDateFormat(dates, QifDateFormat);
    QifDateChoice = dateOrderChoice(dates, QifDateFormat);
    return text;
}

namespace {

// Needs a valid date: month() is 0 for an invalid QDate, which would index before the table. 5
// March 2024 gives "5 de marzo de 2024".
QString longDate(const QDate &d)
{
    static const char16_t *const months[12] = {u"enero", u"febrero", u"marzo",      u"abril",   u"mayo",      u"junio",
                                               u"julio", u"agosto",  u"septiembre", u"octubre", u"noviembre", u"diciembre"};
    return QStringLiteral("%1 de %2 de %3").arg(d.day()).arg(QString::fromUtf16(months[d.month() - 1])).arg(d.year());
}

} // namespace

// An empty string means that there is nothing to tell the user; dateNotice follows the same
// convention.
QString QifOfxImport::letterNotice() const
{
    if (Format != ImportMode::QIF || !QifLettersSwapped)
        return QString();
    return QStringLiteral("Las líneas P de este archivo contienen nombres, y sus líneas N (si las hay) números de "
                          "cheque o códigos del banco: para este archivo el tercero se lee de la letra P y el tipo "
                          "de la letra N.");
}

QString QifOfxImport::dateNotice() const
{
    if (Format != ImportMode::QIF || !QifDateChoice.ambiguous)
        return QString();
    // The three values go in through a single arg call, so a "%" sequence inside the sample is not
    // taken for a place marker.
    return QStringLiteral("Las fechas de este archivo pueden leerse con el día delante o con el mes delante, y no "
                          "dan lo mismo: «%1» es el %2 o el %3. Indique cómo escribe el banco las fechas.")
        .arg(QifDateChoice.sample, longDate(QifDateChoice.asDayFirst), longDate(QifDateChoice.asMonthFirst));
}

// An invalid date leaves the parentheses empty rather than reaching longDate, which can't take
// one; monthFirstChoiceText does the same.
QString QifOfxImport::dayFirstChoiceText() const
{
    return QStringLiteral("Día/mes (%1)").arg(QifDateChoice.asDayFirst.isValid() ? longDate(QifDateChoice.asDayFirst)
                                                                                 : QString());
}

QString QifOfxImport::monthFirstChoiceText() const
{
    return QStringLiteral("Mes/día (%1)").arg(QifDateChoice.asMonthFirst.isValid()
                                                  ? longDate(QifDateChoice.asMonthFirst)
                                                  : QString());
}

// Decides whether the text can be shown whole. The first pass stops at the first line that is too
// long or one too many; only then are the lines counted in full and a preview built from the first
// ones. CR, LF and CR LF each count as one line end.
MemoContent statementMemoContent(const QString &text)
{
    MemoContent memo;
    const QStringView all(text);
    qsizetype lines = 1, start = 0;
    bool fits = true;
    for (qsizetype i = 0; i < all.size() && fits; ++i) {
        const char16_t c = all[i].unicode();
        if (c != u'\n' && c != u'\r')
            continue;
        // The length leaves out the line end. Counting starts at 1, so a text ending in a line
        // break counts the empty line after it: "a\n" is two lines.
        fits = i - start <= kMemoMaxLineLength && ++lines <= kMemoMaxLines;
        if (c == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // The last line has no line end to trigger the check in the loop, so it is measured here.
    fits = fits && all.size() - start <= kMemoMaxLineLength;
    if (fits) {
        memo.shown = text;
        return memo;
    }
    memo.whole = false;
    // A CR followed by LF is skipped and its LF counted, so the pair adds one: "a\r\nb\rc" gives 1
    // + 1 + 1 = 3 lines.
    qsizetype total = 1;
    for (qsizetype i = 0; i < all.size(); ++i)
        total += all[i] == u'\n' || (all[i] == u'\r' && (i + 1 >= all.size() || all[i + 1] != u'\n'));
    memo.shown = QStringLiteral("[Archivo demasiado grande para mostrarlo aquí (%1 líneas, %2 caracteres): se muestran "
                                "sus primeras líneas, sin poder modificarlas, y se lee entero al pulsar Siguiente.]\n\n")
                     .arg(total)
                     .arg(all.size());
    qsizetype at = 0;
    for (int n = 0; n < kMemoPreviewLines && at < all.size(); ++n) {
        qsizetype end = at;
        while (end < all.size() && all[end] != u'\n' && all[end] != u'\r')
            ++end;
        // Taken before end moves onto the LF of a CR LF pair, otherwise the CR would be part of
        // the line shown.
        const QStringView line = all.mid(at, end - at);
        if (end + 1 < all.size() && all[end] == u'\r' && all[end + 1] == u'\n')
            ++end;
        // A line of 250 characters shows its first 200 and an ellipsis; this keeps the preview
        // small even when the whole text is one line.
        if (line.size() > 200) {
            memo.shown += line.left(200);
            memo.shown += QChar(0x2026);
        } else {
            memo.shown += line;
        }
        memo.shown += QLatin1Char('\n');
        at = end + 1;
    }
    return memo;
}

// Errors are shown here, once the loader has returned and its wait cursor has gone out of scope.
// On failure the text returned is empty.
QString QifOfxImport::loadStatement(const QString &path)
{
    QString error;
    const QString text = Format == ImportMode::QIF ? loadQIFFile(path, &error) : loadOFXFile(path, &error);
    if (!error.isEmpty())
        m_prompts.showMessage(error, mtError, mbOK);
    return text;
}

// Gathers the names that loadQIFFile passes on to judge whether P lines hold payees: the account's
// own types, the current map and the defaults. Duplicates are kept.
QStringList QifOfxImport::knownTypeNames() const
{
    QStringList names;
    for (const PaymentType *t : m_account->Types)
        names.append(t->Name);
    names += OfxTypeMap;
    names += ofxDefaultTypeMap();
    return names;
}

QString QifOfxImport::loadOFXFile(const QString &path, QString *error)
{
    WaitCursor wait(m_prompts);
    QString text;
    if (!loadSource(path, StatementFileKind::Ofx, &text, error))
        return QString();
    return text;
}

// On failure sourceFileName is emptied, so readFirstPage refuses to parse, and text is left
// untouched. The error pointer may be null, the text pointer may not. The encoding and byte order
// mark are kept for SaveMemo.
bool QifOfxImport::loadSource(const QString &path, StatementFileKind kind, QString *text, QString *error)
{
    sourceFileName = path;
    const LoadedStatement loaded = loadStatementFile(path, kind);
    if (!loaded.ok) {
        sourceFileName.clear();
        if (error)
            *error = loaded.error;
        return false;
    }
    LoadedEncoding = loaded.decoded.encoding;
    LoadedByteOrderMark = loaded.decoded.byteOrderMark;
    *text = loaded.decoded.text;
    return true;
}

// Parses the text it is given, not the file. When statementMemoContent gave only a preview, the
// caller has to pass the full text returned by loadStatement.
bool QifOfxImport::parseFirstPage(const QString &memoText)
{
    return Format == ImportMode::QIF ? parseQIF(memoText) : parseOFX(memoText);
}

bool QifOfxImport::parseQIF(const QString &memoText)
{
    return readFirstPage(memoText, QStringLiteral("QIF"),
                         [&](const ReadProgress &progress) {
                             return readQIF(memoText, QifOptions{QifTags, QifDateFormat}, progress);
                         });
}

bool QifOfxImport::parseOFX(const QString &memoText)
{
    return readFirstPage(memoText, QStringLiteral("OFX"),
                         [&](const ReadProgress &progress) {
                             return readOFX(memoText, OfxOptions{OfxDateFormat, OfxTypeMap}, progress);
                         });
}

// Common frame of both formats: the read callback runs before this returns, which is why the
// callers' lambdas may capture by reference. Text made only of white space is treated as no file.
bool QifOfxImport::readFirstPage(const QString &memoText, const QString &format,
                                 const std::function<StatementReadResult(const ReadProgress &)> &read)
{
    if (sourceFileName.isEmpty() || memoText.trimmed().isEmpty()) {
        m_prompts.showMessage(QStringLiteral("No hay ningún archivo %1 para importar.").arg(format), mtInformation,
                              mbOK);
        return false;
    }
    // Declared outside the block so that it outlives it: the wait cursor and the progress display
    // end before finishReading shows a message.
    StatementReadResult result;
    {
        WaitCursor wait(m_prompts);
        Import.Clear();
        ProgressScope shown(m_prompts, memoText.size() >= kProgressShownFromChars,
                            QStringLiteral("Lectura del archivo %1 en curso ...").arg(format),
                            QStringLiteral("Archivo leído :"));
        result = read(shown.reporter());
    }
    return finishReading(result);
}

// A refused result shows its error and stops before any row is set. Warnings do not stop the
// import: they are shown after the rows are in place, and the result is still true. The rows are
// moved out, so the caller must not use them afterwards.
bool QifOfxImport::finishReading(StatementReadResult &result)
{
    if (!result.ok) {
        m_prompts.showMessage(result.error, mtError, mbOK);
        return false;
    }
    {
        WaitCursor wait(m_prompts);
        Import.setRows(std::move(result.rows));
        // Has to follow setRows, since it is the new rows that are compared with the account.
        Compare();
    }
    if (!result.warnings.isEmpty())
        m_prompts.showMessage(result.warnings.join(QStringLiteral("\n\n")), mtInformation, mbOK);
    return true;
}

void QifOfxImport::Compare()
{
    Import.compareWithAccount(m_account->Operations);
}

int QifOfxImport::ImportIntoAccount(AccountEdit &edit, ImportScope scope, const QList<int> &selectedFinal,
                                    ImportMark mark)
{
    return Import.ImportIntoAccount(edit, scope, selectedFinal, mark);
}

// ---- Writing the memo back -------------------------------------------------------

bool QifOfxImport::SaveMemo(const QString &path, const QString &memoText)
{
    if (memoText.isEmpty() || path.isEmpty())
        return false;
    if (QFileInfo::exists(path)) {
        const int answer = m_prompts.showMessage(QStringLiteral("El archivo < ") + path
                                                     + QStringLiteral(" > ya existe.\n\n¿Reemplazar el archivo existente?"),
                                                 mtConfirmation, mbOK | mbCancel, mrCancel);
        if (answer != mrOk)
            return false;
    }
    QString text = memoText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    if (!text.endsWith(QLatin1String("\r\n")))
        text.append(QLatin1String("\r\n"));
    QString reason;
    if (!writeFileAtomically(path, encodeStatementText(text, LoadedEncoding, LoadedByteOrderMark), &reason)) {
        m_prompts.showMessage(QStringLiteral("No se ha podido guardar el archivo < %1 >:\n%2").arg(path, reason),
                              mtError, mbOK);
        return false;
    }
    return true;
}

QString QifOfxImport::Caption() const
{
    return Format == ImportMode::QIF
               ? QStringLiteral("Importar un archivo en formato QIF (formato de intercambio de Quicken)")
               : QStringLiteral("Importar un archivo OFX");
}

QString QifOfxImport::saveDialogTitle() const
{
    return Format == ImportMode::QIF ? QStringLiteral("Guardar el archivo QIF como...")
                                     : QStringLiteral("Guardar el archivo OFX como...");
}

QString QifOfxImport::saveDialogFilter() const
{
    return Format == ImportMode::QIF ? QStringLiteral("Archivo QIF (*.qif)|*.qif")
                                     : QStringLiteral("Archivo OFX (*.ofx)|*.ofx");
}

QString QifOfxImport::openDialogFilter() const
{
    // Most banks name their OFX files ".qfx".
    return Format == ImportMode::QIF ? QStringLiteral("Archivos QIF (*.qif)|*.qif")
                                     : QStringLiteral("Archivos OFX (*.ofx;*.qfx)|*.ofx;*.qfx");
}

QString QifOfxImport::defaultExtension() const
{
    return Format == ImportMode::QIF ? QStringLiteral("qif") : QStringLiteral("ofx");
}
