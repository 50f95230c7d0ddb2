/*
 * Moves the program's options between the Settings store and the fields of MainSettings, and works
 * out the folders and colours they need. load() replaces values that are malformed or out of
 * range, so the rest of the program can use the fields as they are. Each option lives either in
 * the local or in the general settings, and save() must write it to the same side that load()
 * reads. BaseDataFolder() gives the kind of folder that load() takes as its fallback.
 */
#include "storage/MainSettings.h"

#include "storage/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QStandardPaths>

// The lowest byte is red, then green, then blue: 0xF0CAA6 gives red 166, green 202, blue 240. A
// value whose top byte is 0x80 names a system colour by its low byte instead, and is looked up in
// the palette at each call, so it follows the desktop theme.
QColor colorFromValue(ColorValue value)
{
    const quint32 v = quint32(value);
    if ((v & 0xFF000000u) == 0x80000000u) {
        const QPalette pal = QGuiApplication::palette();
        switch (v & 0xFFu) {
        case 5: return pal.color(QPalette::Base);              // window
        case 8: return pal.color(QPalette::Text);              // window text
        case 13: return pal.color(QPalette::Highlight);
        case 14: return pal.color(QPalette::HighlightedText);
        case 15: return pal.color(QPalette::Button);           // button face
        // System colours without a case of their own take the window background.
        default: return pal.color(QPalette::Window);
        }
    }
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Reverse of colorFromValue() for plain colours: red 166, green 202, blue 240 give 0xF0CAA6.
// Transparency is lost, and the top byte is 0, so a system colour passed through QColor comes back
// as a fixed colour.
ColorValue valueFromColor(const QColor &color)
{
    return qint32(quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16));
}

// The formats load() accepts, compared letter by letter. Taking one out sends users who had stored
// it back to the default.
const QStringList &shortDateChoices()
{
    static const QStringList choices = {
        QStringLiteral("dd/mm/yyyy"), QStringLiteral("dd/mmm/yyyy"), QStringLiteral("d/m/yyyy"),
        QStringLiteral("d/m/yy"),     QStringLiteral("dd-mm-yyyy"),  QStringLiteral("dd-mmm-yyyy"),
        QStringLiteral("d-m-yyyy"),   QStringLiteral("d-m-yy"),      QStringLiteral("dd mm yyyy"),
        QStringLiteral("dd mmm yyyy"), QStringLiteral("d m yyyy"),   QStringLiteral("d m yy")};
    return choices;
}

namespace {
// A folder that was removed, or whose disk is not mounted, counts as not set.
QString existingFolderOrEmpty(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString();
}
// A value that can't be read as a number, such as "abc", gives the default. The range is the
// caller's business.
int readInt(Settings &cfg, const QString &name, int def, bool local)
{
    bool ok = false;
    const int v = (local ? cfg.readLocalValueDef(name, def) : cfg.readValueDef(name, def)).toInt(&ok);
    return ok ? v : def;
}
// Both limits are allowed. A value outside them gives the default, not the nearest limit: with 0
// to 90 and default 31, 90 stays and 95 becomes 31.
int readIntIn(Settings &cfg, const QString &name, int def, bool local, int low, int high)
{
    const int v = readInt(cfg, name, def, local);
    return v < low || v > high ? def : v;
}
// A switch stored as a boolean or a number; a text only as "1"/"0" or
// "true"/"false": anything else is the default.
bool readBool(Settings &cfg, const QString &name, bool def, bool local)
{
    const QVariant v = local ? cfg.readLocalValueDef(name, def) : cfg.readValueDef(name, def);
    // Decides by the stored type, because QVariant's own toBool() would take nearly any text as
    // true. Here the text "2" gives the default, while the number 2 is true.
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong: return v.toLongLong() != 0;
    case QMetaType::QString: {
        const QString t = v.toString().trimmed().toLower();
        if (t == QLatin1String("1") || t == QLatin1String("true"))
            return true;
        if (t == QLatin1String("0") || t == QLatin1String("false"))
            return false;
        return def;
    }
    default: return def;
    }
}
QString readString(Settings &cfg, const QString &name, const QString &def, bool local)
{
    return (local ? cfg.readLocalValueDef(name, def) : cfg.readValueDef(name, def)).toString();
}
} // namespace

// The last argument of most reads chooses the store: true for local, false for general. The key
// names are those of the stored files and often differ from the field names, so a field can be
// renamed but its key can't without losing the stored value.
void MainSettings::load(Settings &cfg, const QString &baseDataFolder)
{
    const QString stored = readString(cfg, QStringLiteral("DataPath"), baseDataFolder, true);
    // Checked again even when stored, so a folder that is gone leads back to the base folder
    // instead of leaving the program without one.
    DataPath = QFileInfo(stored).isDir() ? stored : baseDataFolder;
    SavePath = existingFolderOrEmpty(readString(cfg, QStringLiteral("SavePath"), QString(), false));
    SimulationPath = existingFolderOrEmpty(readString(cfg, QStringLiteral("SimulationPath"), QString(), false));
    StatementFolder = existingFolderOrEmpty(readString(cfg, QStringLiteral("ReleveComptePath"), QString(), false));
    WavFile = readString(cfg, QStringLiteral("WavFile"), QString(), false);
    HLine = readInt(cfg, QStringLiteral("HLine"), 46, false);
    // Outside 40 to 100 the height returns to 46; 39 becomes 46, not 40.
    if (HLine < 40 || HLine > 100)
        HLine = 46;
    Style_Graph = readInt(cfg, QStringLiteral("Style_Graph"), 0, true);
    BarStyle_Graph = readInt(cfg, QStringLiteral("BarStyle_Graph"), 0, true);
    Grid_Graph = readBool(cfg, QStringLiteral("Grid_Graph"), false, true);
    ThreeLineView = readBool(cfg, QStringLiteral("VueGrille"), true, true);
    ShowBalances = readBool(cfg, QStringLiteral("Ok_Solde"), true, false);
    Ok_Wave = readBool(cfg, QStringLiteral("Ok_Wave"), true, false);
    Ok_CompletList = readBool(cfg, QStringLiteral("Ok_CompletList"), true, false);
    Ok_ModifAlert = readBool(cfg, QStringLiteral("Ok_ModifAlert"), true, false);
    Ok_AfficheCat = readBool(cfg, QStringLiteral("Ok_AfficheCat"), false, false);
    ChartsGroupData = readBool(cfg, QStringLiteral("GraphiquesGroupData"), false, false);
    ChartsGroupDataPercent = readInt(cfg, QStringLiteral("GraphiquesGroupDataPercent"), 5, false);
    if (ChartsGroupDataPercent < 0 || ChartsGroupDataPercent > 100)
        ChartsGroupDataPercent = 5;
    NoteValue = readIntIn(cfg, QStringLiteral("NoteValue"), 31, false, 0, 90);
    TriGrid = readInt(cfg, QStringLiteral("TriGrid"), 11, false);
    // The accepted values have a gap: 5 and 10 are kept, while 7 falls between the two groups and
    // becomes 11.
    if (!((TriGrid >= 1 && TriGrid <= 5) || (TriGrid >= 10 && TriGrid <= 12)))
        TriGrid = 11;
    ShortDate = readString(cfg, QStringLiteral("ShortDate"), kDefaultShortDate, false);
    if (!shortDateChoices().contains(ShortDate))
        ShortDate = kDefaultShortDate;
    ConfirmExit = readBool(cfg, QStringLiteral("ConfirmExit"), true, true);
    WelcomeScreen = readBool(cfg, QStringLiteral("WelcomeScreen"), true, true);
    Ok_Line = readBool(cfg, QStringLiteral("Ok_Line"), true, false);
    IdPrec = readInt(cfg, QStringLiteral("IdPrec"), 7, false);
    // The two ends are treated differently: 20 is lowered to the limit 16, while -1 goes back to
    // the default 7.
    if (IdPrec > 16)
        IdPrec = 16;
    if (IdPrec < 0)
        IdPrec = 7;
    // Colour constants are written blue, green, red, as colorFromValue() reads them: 0xF7F2EE is
    // red EE, green F2, blue F7.
    ColorImp = readInt(cfg, QStringLiteral("ColorImp"), qint32(0xF7F2EE), true);
    ColorPair = readInt(cfg, QStringLiteral("ColorPair"), kClWindow, true);
    ColorSelect = readInt(cfg, QStringLiteral("ColorSelect"), qint32(0xAD806B), true);
    ColorFontSelect = readInt(cfg, QStringLiteral("ColorFontSelect"), kClHighlightText, true);
    ColorGradientStart = readInt(cfg, QStringLiteral("ColorDegraDeb"), qint32(0xF0CAA6), true);
    ColorGradientEnd = readInt(cfg, QStringLiteral("ColorDegraFin"), qint32(0xF4EDEA), true);
    GradianGraph = readBool(cfg, QStringLiteral("GradianGraph"), true, true);
    // The concept table starts with the common concepts of the norm until
    // the list is first written; from then on the stored table holds.
    N43c = cfg.globalIni().sectionExists(QStringLiteral("N43c")) ? cfg.readStringList(QStringLiteral("N43c"), false)
                                                                  : defaultAeb43Concepts();
}

// For display only: "dd/mm/yyyy" is shown as "dd/mm/aaaa", with the Spanish letter for the year.
// The caption must not be stored, since load() would not find it among the choices and would reset
// the format.
QString shortDateCaption(const QString &format)
{
    QString caption = format;
    return caption.replace(QLatin1Char('y'), QLatin1Char('a'));
}

// Each entry is "code=text", with a two-digit code. load() uses this list only while the general
// settings have no "N43c" section, so a change here doesn't reach users who already have one.
const QStringList &defaultAeb43Concepts()
{
    static const QStringList concepts = {
        QStringLiteral("01=Talones - reintegros"),
        QStringLiteral("02=Abonarés - entregas - ingresos"),
        QStringLiteral("03=Domiciliados - recibos - letras - pagos por su cuenta"),
        QStringLiteral("04=Giros - transferencias - traspasos - cheques"),
        QStringLiteral("05=Amortizaciones préstamos, créditos, etc."),
        QStringLiteral("06=Remesas efectos"),
        QStringLiteral("07=Suscripciones - div. pasivos - canjes"),
        QStringLiteral("08=Div. cupones - prima junta - amortizaciones"),
        QStringLiteral("09=Operaciones de bolsa y/o compra/venta valores"),
        QStringLiteral("10=Cheques gasolina"),
        QStringLiteral("11=Cajero automático"),
        QStringLiteral("12=Tarjetas de crédito - tarjetas débito"),
        QStringLiteral("13=Operaciones con el extranjero"),
        QStringLiteral("14=Devoluciones e impagados"),
        QStringLiteral("15=Nóminas - seguros sociales"),
        QStringLiteral("16=Timbres - corretaje - póliza"),
        QStringLiteral("17=Intereses - comisiones - custodia - gastos e impuestos"),
        QStringLiteral("98=Anulaciones - correcciones asiento"),
        QStringLiteral("99=Varios"),
    };
    return concepts;
}

void MainSettings::save(Settings &cfg) const
{
    // Opened before the first write and closed on return, so the scope spans the concept table
    // too.
    Settings::BatchScope batch(cfg);
    cfg.writeValue(QStringLiteral("HLine"), HLine);
    cfg.writeLocalValue(QStringLiteral("DataPath"), DataPath);
    cfg.writeValue(QStringLiteral("SavePath"), SavePath);
    cfg.writeValue(QStringLiteral("SimulationPath"), SimulationPath);
    cfg.writeValue(QStringLiteral("ReleveComptePath"), StatementFolder);
    cfg.writeLocalValue(QStringLiteral("Style_Graph"), Style_Graph);
    cfg.writeLocalValue(QStringLiteral("BarStyle_Graph"), BarStyle_Graph);
    cfg.writeLocalValue(QStringLiteral("Grid_Graph"), Grid_Graph);
    cfg.writeLocalValue(QStringLiteral("VueGrille"), ThreeLineView);
    cfg.writeValue(QStringLiteral("Ok_Solde"), ShowBalances);
    cfg.writeValue(QStringLiteral("Ok_Wave"), Ok_Wave);
    cfg.writeValue(QStringLiteral("Ok_CompletList"), Ok_CompletList);
    cfg.writeValue(QStringLiteral("Ok_ModifAlert"), Ok_ModifAlert);
    cfg.writeValue(QStringLiteral("Ok_AfficheCat"), Ok_AfficheCat);
    cfg.writeValue(QStringLiteral("GraphiquesGroupData"), ChartsGroupData);
    cfg.writeValue(QStringLiteral("GraphiquesGroupDataPercent"), ChartsGroupDataPercent);
    cfg.writeValue(QStringLiteral("NoteValue"), NoteValue);
    cfg.writeValue(QStringLiteral("TriGrid"), TriGrid);
    cfg.writeValue(QStringLiteral("ShortDate"), ShortDate);
    cfg.writeLocalValue(QStringLiteral("ConfirmExit"), ConfirmExit);
    cfg.writeLocalValue(QStringLiteral("WelcomeScreen"), WelcomeScreen);
    cfg.writeValue(QStringLiteral("Ok_Line"), Ok_Line);
    cfg.writeValue(QStringLiteral("IdPrec"), IdPrec);
    cfg.writeLocalValue(QStringLiteral("ColorImp"), ColorImp);
    cfg.writeLocalValue(QStringLiteral("ColorPair"), ColorPair);
    cfg.writeLocalValue(QStringLiteral("ColorSelect"), ColorSelect);
    cfg.writeLocalValue(QStringLiteral("ColorFontSelect"), ColorFontSelect);
    cfg.writeLocalValue(QStringLiteral("ColorDegraDeb"), ColorGradientStart);
    cfg.writeLocalValue(QStringLiteral("ColorDegraFin"), ColorGradientEnd);
    cfg.writeLocalValue(QStringLiteral("GradianGraph"), GradianGraph);
    cfg.writeStringList(QStringLiteral("N43c"), N43c, false);
    // An emptied concept table stays as an empty section, so that the
    // defaults don't come back at the next start.
    if (N43c.isEmpty()) {
        IniFile &ini = cfg.globalIni();
        // Writing a key creates the section, and deleting the key leaves the section in place
        // without entries. load() asks only whether the section exists, so it then reads an empty
        // list.
        ini.writeString(QStringLiteral("N43c"), QStringLiteral("0"), QString());
        ini.deleteKey(QStringLiteral("N43c"), QStringLiteral("0"));
    }
}

QString defaultDataLocation()
{
    // GenericDataLocation doesn't include the application's name, so the program's own folders are
    // added here.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/VLK/Talvera/Cuentas");
}

QString BaseDataFolder(const QString &exeFolder, const QString &dataLocation)
{
    // A "Cuentas" folder beside the program wins, which lets a copy carry its data with it. Next
    // comes dataLocation, and the standard place only when that is empty.
    const QString beside = QDir(exeFolder).filePath(QStringLiteral("Cuentas"));
    QString base = QFileInfo(beside).isDir() ? beside : dataLocation;
    if (base.isEmpty())
        base = defaultDataLocation();
    QDir().mkpath(base); // a failure shows later, when something is written there
    // The path is tidied so that one folder is spelled one way: "/srv/datos//Cuentas/" becomes
    // "/srv/datos/Cuentas".
    return QDir::cleanPath(base);
}

// Can be called again at any time: mkpath() leaves existing folders as they are and creates
// missing parents. Failures are not reported. The path must not be empty, as QDir would take that
// for the current folder.
void ensureDataFolders(const QString &dataPath)
{
    QDir dir(dataPath);
    dir.mkpath(QStringLiteral("Adjuntos"));
    dir.mkpath(QStringLiteral("Notas"));
}
