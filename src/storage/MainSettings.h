#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class Settings;

// The program's stored colours are 32-bit numbers with red in the lowest byte,
// then green and blue; 0x80000000 plus an index names a system colour (the
// window colour is 0x80000005). They are kept in that form so that the
// settings files keep their values, and turned into a QColor to draw.
using ColorValue = qint32;
QColor colorFromValue(ColorValue value);
ColorValue valueFromColor(const QColor &color);
inline constexpr ColorValue kClWindow = qint32(0x80000005);
inline constexpr ColorValue kClHighlight = qint32(0x8000000D);
inline constexpr ColorValue kClHighlightText = qint32(0x8000000E);
inline constexpr ColorValue kClBtnFace = qint32(0x8000000F);

// The date display formats the options offer ("ShortDate"), in their order.
const QStringList &shortDateChoices();
// A format as the options list shows it to the user: the year written with
// the Spanish letter ("dd/mm/aaaa" for the stored "dd/mm/yyyy").
QString shortDateCaption(const QString &format);
inline const QString kDefaultShortDate = QStringLiteral("dd/mm/yyyy");

// The AEB 43 concept table ("code=text") a machine starts with: the common
// concepts 01 to 17, 98 and 99 of the norm.
const QStringList &defaultAeb43Concepts();

// The main window's settings: what loadSettings reads and SaveSettings writes,
// with their defaults and the corrections applied when a stored value is out of range.
struct MainSettings
{
    QString DataPath;            // user
    QString SavePath;            // machine: emptied when the folder does not exist
    QString SimulationPath;      // machine
    QString StatementFolder;    // machine
    QString WavFile;             // machine, read only here
    int HLine = 46;              // machine: 40..100, else 46
    int Style_Graph = 0;         // user
    int BarStyle_Graph = 0;      // user
    bool Grid_Graph = false;     // user
    bool ThreeLineView = true;   // user
    bool ShowBalances = true;        // machine
    bool Ok_Wave = true;
    bool Ok_CompletList = true;
    bool Ok_ModifAlert = true;
    bool Ok_AfficheCat = false;
    bool ChartsGroupData = false;
    int ChartsGroupDataPercent = 5; // 0..100, else 5
    int NoteValue = 31;
    int TriGrid = 11;
    QString ShortDate = QStringLiteral("dd/mm/yyyy");
    bool ConfirmExit = true;     // user
    bool WelcomeScreen = true;   // user
    bool Ok_Line = true;         // machine
    int IdPrec = 7;              // machine: above 16 becomes 16
    ColorValue ColorImp = qint32(0xF7F2EE);   // user
    ColorValue ColorPair = kClWindow;
    ColorValue ColorSelect = qint32(0xAD806B);
    ColorValue ColorFontSelect = kClHighlightText;
    ColorValue ColorGradientStart = qint32(0xF0CAA6);
    ColorValue ColorGradientEnd = qint32(0xF4EDEA);
    bool GradianGraph = true;    // user
    QStringList N43c = defaultAeb43Concepts();   // machine list; the defaults until first written

    // Reads every value; the data folder rule is applied by the caller. A
    // value that can't be read, or is out of its range, gives its default.
    void load(Settings &cfg, const QString &baseDataFolder);
    // Writes every value but "WavFile", each to the file it is read from.
    void save(Settings &cfg) const;
};

// The data folder: "Cuentas" beside the program when it exists, else the
// machine-wide "DataLocation" (by default under the user's data folder); the
// per-user "DataPath" replaces it when that folder exists. Creates the base
// folder and the "Adjuntos" and "Notas" folders inside the data folder.
QString BaseDataFolder(const QString &exeFolder, const QString &dataLocation);
QString defaultDataLocation();
void ensureDataFolders(const QString &dataPath);
