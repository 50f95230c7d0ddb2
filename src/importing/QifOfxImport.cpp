#include "QifOfxImport.h"

#include "StatementDates.h"
#include "OfxReader.h"
#include "UserPrompts.h"
#include "Utils.h"

#include <QFileInfo>

namespace {

int letterSetting(const ImportSettings &s, const QString &key, int def)
{
    const int v = s.readInt(key, def);
    return v >= 0 && v < kQifLetterCount ? v : def;
}

} // namespace

const QStringList &QifTagSettingKeys()
{
    static const QStringList keys = {QStringLiteral("QIF_DATE"),  QStringLiteral("QIF_MONTANT"),
                                     QStringLiteral("QIF_TYPE"),  QStringLiteral("QIF_TIERS"),
                                     QStringLiteral("QIF_CATEGORIE"), QStringLiteral("QIF_MEMO")};
    return keys;
}

QifOfxImport::QifOfxImport(Account &account, ImportMode format)
    : Format(format == ImportMode::QIF ? ImportMode::QIF : ImportMode::OFX), OfxTypeMap(OfxDefaultTypeMap()),
      Import(Format), m_account(&account)
{
}

QString QifOfxImport::ImportFormat() const
{
    return Format == ImportMode::QIF ? QStringLiteral("QIF") : QStringLiteral("OFX");
}

void QifOfxImport::SetImportFormat(const QString &format)
{
    Format = format == QLatin1String("QIF") ? ImportMode::QIF : ImportMode::OFX;
    Import.Mode = Format;
}

// ---- Settings --------------------------------------------------------------------

void QifOfxImport::OpenDialog(const ImportSettings &settings)
{
    Import.Clear();
    LoadOfxTypeMap(settings);
    LoadQifTags(settings);
    Import.Criteria.load(settings);
    OfxDateFormat = kOfxDefaultDateFormat;
    QifDateFormat = kQifDefaultDateFormat;
}

void QifOfxImport::LoadQifTags(const ImportSettings &s)
{
    const QifTagLetters d;
    const QStringList &k = QifTagSettingKeys();
    QifTags.date = letterSetting(s, k[0], d.date);
    QifTags.amount = letterSetting(s, k[1], d.amount);
    QifTags.type = letterSetting(s, k[2], d.type);
    QifTags.payee = letterSetting(s, k[3], d.payee);
    QifTags.category = letterSetting(s, k[4], d.category);
    QifTags.memo = letterSetting(s, k[5], d.memo);
    QifEditable = s.readBool(QStringLiteral("QIF_READONLY"), false);
}

void QifOfxImport::LoadOfxTypeMap(const ImportSettings &s)
{
    const QStringList &keys = OfxTypeSettingKeys();
    const QStringList &defaults = OfxDefaultTypeMap();
    OfxTypeMap.clear();
    for (int i = 0; i < keys.size(); ++i)
        OfxTypeMap.append(s.readString(keys[i], defaults[i]));
    OfxEditable = s.readBool(QStringLiteral("OFX_READONLY"), false);
}

void QifOfxImport::SaveSettings(ImportSettings &s) const
{
    const QStringList &k = QifTagSettingKeys();
    s.WriteValue(k[0], QifTags.date);
    s.WriteValue(k[1], QifTags.amount);
    s.WriteValue(k[2], QifTags.type);
    s.WriteValue(k[3], QifTags.payee);
    s.WriteValue(k[4], QifTags.category);
    s.WriteValue(k[5], QifTags.memo);
    const QStringList &keys = OfxTypeSettingKeys();
    for (int i = 0; i < keys.size(); ++i)
        s.WriteValue(keys[i], i < OfxTypeMap.size() ? OfxTypeMap[i] : OfxDefaultTypeMap()[i]);
    s.WriteValue(QStringLiteral("OFX_READONLY"), OfxEditable);
    s.WriteValue(QStringLiteral("QIF_READONLY"), QifEditable);
    Import.Criteria.save(s);
}

void QifOfxImport::ResetQifDefaults()
{
    QifTags = QifTagLetters();
    QifDateFormat = kQifDefaultDateFormat;
}

void QifOfxImport::ResetOfxTypeMap() { OfxTypeMap = OfxDefaultTypeMap(); }

bool QifOfxImport::SetOfxCorrespondence(int gridRow, const QString &typeName)
{
    if (gridRow < 1 || gridRow > OfxTypeNames().size())
        return false;
    while (OfxTypeMap.size() < OfxTypeNames().size())
        OfxTypeMap.append(OfxDefaultTypeMap()[OfxTypeMap.size()]);
    OfxTypeMap[gridRow - 1] = typeName;
    return true;
}

QString QifOfxImport::MapOfxType(const QString &ofxType) const { return ::MapOfxType(ofxType, OfxTypeMap); }

// ---- Loading and reading ---------------------------------------------------------

QString QifOfxImport::LoadQIFFile(const QString &path, QString *error)
{
    WaitCursor wait;
    SourceFileName = path;
    const LoadedStatement loaded = LoadStatementFile(path, StatementFileKind::Text);
    if (!loaded.ok) {
        SourceFileName.clear();
        if (error)
            *error = loaded.error;
        return QString();
    }
    LoadedEncoding = loaded.decoded.encoding;
    LoadedByteOrderMark = loaded.decoded.byteOrderMark;
    QifDateFormat = GuessDateFormat(QifDateValues(loaded.decoded.text, QifTags), QifDateFormat);
    return loaded.decoded.text;
}

QString QifOfxImport::LoadOFXFile(const QString &path, QString *error)
{
    WaitCursor wait;
    SourceFileName = path;
    const LoadedStatement loaded = LoadStatementFile(path, StatementFileKind::Ofx);
    if (!loaded.ok) {
        SourceFileName.clear();
        if (error)
            *error = loaded.error;
        return QString();
    }
    LoadedEncoding = loaded.decoded.encoding;
    LoadedByteOrderMark = loaded.decoded.byteOrderMark;
    return loaded.decoded.text;
}

bool QifOfxImport::ParseFirstPage(const QString &memoText)
{
    return Format == ImportMode::QIF ? ParseQIF(memoText) : ParseOFX(memoText);
}

bool QifOfxImport::ParseQIF(const QString &memoText)
{
    if (SourceFileName.isEmpty() || memoText.trimmed().isEmpty()) {
        ShowMessageKind(QStringLiteral("Aucun fichier QIF à importer."), mtInformation, mbOK);
        return false;
    }
    StatementReadResult result;
    {
        WaitCursor wait;
        Import.Clear();
        result = ReadQIF(memoText, QifOptions{QifTags, QifDateFormat});
    }
    return finishReading(result);
}

bool QifOfxImport::ParseOFX(const QString &memoText)
{
    if (SourceFileName.isEmpty() || memoText.trimmed().isEmpty()) {
        ShowMessageKind(QStringLiteral("Aucun fichier OFX à importer."), mtInformation, mbOK);
        return false;
    }
    StatementReadResult result;
    {
        WaitCursor wait;
        Import.Clear();
        result = ReadOFX(memoText, OfxOptions{OfxDateFormat, OfxTypeMap});
    }
    return finishReading(result);
}

bool QifOfxImport::finishReading(const StatementReadResult &result)
{
    if (!result.ok) {
        ShowMessageKind(result.error, mtError, mbOK);
        return false;
    }
    {
        WaitCursor wait;
        Import.SetRows(result.rows);
        Compare();
    }
    if (!result.warnings.isEmpty())
        ShowMessageKind(result.warnings.join(QStringLiteral("\n\n")), mtInformation, mbOK);
    return true;
}

void QifOfxImport::Compare()
{
    Import.CompareWithAccount(m_account->Operations);
}

int QifOfxImport::ImportIntoAccount(ImportScope scope, const QList<int> &selectedFinal, ImportMark mark,
                                    bool &modified)
{
    return Import.ImportIntoAccount(*m_account, scope, selectedFinal, mark, modified);
}

// ---- Writing the memo back -------------------------------------------------------

bool QifOfxImport::SaveMemo(const QString &path, const QString &memoText)
{
    if (memoText.isEmpty() || path.isEmpty())
        return false;
    if (QFileInfo::exists(path)) {
        const int answer = ShowMessageKind(QStringLiteral("Le fichier < ") + path
                                               + QStringLiteral(" > ,existe déjà !\n\nRemplacer le fichier existant ?"),
                                           mtConfirmation, mbOK | mbCancel);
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
    if (!WriteFileAtomically(path, EncodeStatementText(text, LoadedEncoding, LoadedByteOrderMark), &reason)) {
        ShowMessageKind(QStringLiteral("Impossible d'enregistrer le fichier < %1 > :\n%2").arg(path, reason), mtError,
                        mbOK);
        return false;
    }
    return true;
}

QString QifOfxImport::Caption() const
{
    return Format == ImportMode::QIF ? QStringLiteral("Importer un fichier au format QIF (Quicken interchange format)")
                                     : QStringLiteral("Importar un archivo OFX");
}

QString QifOfxImport::SaveDialogTitle() const
{
    return Format == ImportMode::QIF ? QStringLiteral("Enregistrer le fichier QIF sous...")
                                     : QStringLiteral("Enregistrer le fichier OFX sous...");
}

QString QifOfxImport::SaveDialogFilter() const
{
    return Format == ImportMode::QIF ? QStringLiteral("Fichier QIF (*.qif)|*.qif")
                                     : QStringLiteral("Fichier OFX (*.ofx)|*.ofx");
}

QString QifOfxImport::OpenDialogFilter() const
{
    return Format == ImportMode::QIF ? QStringLiteral("Fichiers QIF (*.qif),|*.qif")
                                     : QStringLiteral("Archivos OFX (*.ofx)|*.ofx");
}

QString QifOfxImport::DefaultExtension() const
{
    return Format == ImportMode::QIF ? QStringLiteral("qif") : QStringLiteral("ofx");
}
