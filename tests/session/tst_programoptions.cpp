// The program options without the dialog: their round trip through the
// settings files, their defaults, the checks of the dialog, the password's
// storage, the data folder rules and what a change of data folder copies.

#include "accounts/AccountFiles.h"
#include "storage/MainSettings.h"
#include "session/ProgramOptions.h"
#include "storage/ProgramPassword.h"
#include "storage/Settings.h"
#include "TestSupport.h"
#include "model/Utils.h"

#include <QDir>
#include <QDirIterator>
#include <QtTest>

#include <unistd.h>

namespace {

// Every field away from its default.
MainSettings changedOptions(const QString &dataPath, const QString &folder)
{
    // Values must also be ones that saving, loading and the dialog accept, or the round trips
    // would compare a corrected value with the original. HLine 77 lies inside 40 to 100, IdPrec 16
    // and NoteValue 0 sit on the edges of their ranges, and the date format is one of those
    // offered. The folders are only named here: a test that needs them to survive a reload has to
    // create them first.
    MainSettings o;
    o.DataPath = dataPath;
    o.SavePath = folder + "/copias";
    o.SimulationPath = folder + "/simulaciones";
    o.StatementFolder = folder + "/extractos";
    o.HLine = 77;
    o.Style_Graph = 3;
    o.BarStyle_Graph = 2;
    o.Grid_Graph = true;
    o.ThreeLineView = false;
    o.ShowBalances = false;
    o.Ok_Wave = false;
    o.Ok_CompletList = false;
    o.Ok_ModifAlert = false;
    o.Ok_AfficheCat = true;
    o.ChartsGroupData = true;
    o.ChartsGroupDataPercent = 12;
    o.NoteValue = 0;
    o.TriGrid = 3;
    o.ShortDate = QStringLiteral("dd mmm yyyy");
    o.ConfirmExit = false;
    o.WelcomeScreen = false;
    o.Ok_Line = false;
    o.IdPrec = 16;
    o.ColorImp = qint32(0x123456);
    // Zero is a real colour, so it must come back as 0 and not be taken for a missing entry and
    // replaced by kClWindow.
    o.ColorPair = qint32(0x000000);
    o.ColorSelect = kClHighlight;
    o.ColorFontSelect = qint32(0xFFFFFF);
    o.ColorGradientStart = qint32(0x0000FF);
    o.ColorGradientEnd = qint32(0x00FF00);
    o.GradianGraph = false;
    // The second and third entries carry a semicolon and a second equals sign, the characters a
    // settings parser could cut a value at.
    o.N43c = {QStringLiteral("01=Talones"), QStringLiteral("02=Ingresos; varios"), QStringLiteral("17=Cargo = abono")};
    return o;
}

void compareOptions(const MainSettings &a, const MainSettings &b)
{
    // A failed QCOMPARE returns from this helper only. The failure is recorded, but the calling
    // test goes on with its next line. WavFile is not compared here; the tests that care about it
    // check it themselves. A new option has to be added both here and in changedOptions to be
    // covered by the round trips.
    QCOMPARE(a.DataPath, b.DataPath);
    QCOMPARE(a.SavePath, b.SavePath);
    QCOMPARE(a.SimulationPath, b.SimulationPath);
    QCOMPARE(a.StatementFolder, b.StatementFolder);
    QCOMPARE(a.HLine, b.HLine);
    QCOMPARE(a.Style_Graph, b.Style_Graph);
    QCOMPARE(a.BarStyle_Graph, b.BarStyle_Graph);
    QCOMPARE(a.Grid_Graph, b.Grid_Graph);
    QCOMPARE(a.ThreeLineView, b.ThreeLineView);
    QCOMPARE(a.ShowBalances, b.ShowBalances);
    QCOMPARE(a.Ok_Wave, b.Ok_Wave);
    QCOMPARE(a.Ok_CompletList, b.Ok_CompletList);
    QCOMPARE(a.Ok_ModifAlert, b.Ok_ModifAlert);
    QCOMPARE(a.Ok_AfficheCat, b.Ok_AfficheCat);
    QCOMPARE(a.ChartsGroupData, b.ChartsGroupData);
    QCOMPARE(a.ChartsGroupDataPercent, b.ChartsGroupDataPercent);
    QCOMPARE(a.NoteValue, b.NoteValue);
    QCOMPARE(a.TriGrid, b.TriGrid);
    QCOMPARE(a.ShortDate, b.ShortDate);
    QCOMPARE(a.ConfirmExit, b.ConfirmExit);
    QCOMPARE(a.WelcomeScreen, b.WelcomeScreen);
    QCOMPARE(a.Ok_Line, b.Ok_Line);
    QCOMPARE(a.IdPrec, b.IdPrec);
    QCOMPARE(a.ColorImp, b.ColorImp);
    QCOMPARE(a.ColorPair, b.ColorPair);
    QCOMPARE(a.ColorSelect, b.ColorSelect);
    QCOMPARE(a.ColorFontSelect, b.ColorFontSelect);
    QCOMPARE(a.ColorGradientStart, b.ColorGradientStart);
    QCOMPARE(a.ColorGradientEnd, b.ColorGradientEnd);
    QCOMPARE(a.GradianGraph, b.GradianGraph);
    QCOMPARE(a.N43c, b.N43c);
}

// Every file under a folder, with its bytes.
QList<QPair<QString, QByteArray>> allFiles(const QString &root)
{
    QList<QPair<QString, QByteArray>> files;
    // The Hidden filter is needed for dot files and for whatever lies below dot folders; without
    // it a search through the result could pass simply because a file was never opened. The
    // iterator gives no fixed order.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.append({path, ReadAll(path)});
    }
    return files;
}

} // namespace

// QtTest calls the private slots in the order of their declaration, and a function ending in _data
// supplies the rows of the one it is named after. Folders and scripted interface are built anew
// for each test and each row, so no stored setting passes from one to the next. Most tests write
// through one Settings object and then read through loaded(), which opens another one on the same
// files.
class TestProgramOptions : public QObject
{
    Q_OBJECT

    std::unique_ptr<IsolatedFolders> m_folders;
    // Settings objects are built with a reference to this one, so they must not outlive cleanup().
    // The tests keep them in local scopes or as temporaries.
    std::unique_ptr<ScriptedUi> m_ui;

    // Doubles as the fallback data folder given to MainSettings::load, which is why tests compare
    // DataPath with it when no usable path is stored.
    QString base() const { return m_folders->dataFolder(); }
    std::unique_ptr<Settings> settings()
    {
        auto cfg = std::make_unique<Settings>(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        // Called before the object is handed out, so the tests get their settings already prepared
        // for reading and writing.
        cfg->Loaded();
        return cfg;
    }
    MainSettings loaded()
    {
        // A new Settings object on each call makes the result come from the stored files and not
        // from the object a test has just written with.
        auto cfg = settings();
        MainSettings o;
        o.load(*cfg, base());
        return o;
    }

private Q_SLOTS:
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        m_ui = std::make_unique<ScriptedUi>();
    }
    void cleanup()
    {
        // Taken down in the reverse order of init(), so the folders still exist while the
        // interface goes.
        m_ui.reset();
        m_folders.reset();
    }

    void roundTripThroughSettingsFiles();
    void defaultsWhenMissing();
    void badStoredValuesGiveDefaults_data();
    void badStoredValuesGiveDefaults();
    void unreadableFilesGiveDefaults_data();
    void unreadableFilesGiveDefaults();
    void dialogFieldsRoundTrip();
    void defaultButtons();
    void appliedOptionsLimits();
    void conceptTable();
    void passwordChecks_data();
    void passwordChecks();
    void passwordStoredAsHashOnly();
    void passwordKeptRemovedOrReplaced();
    void wavFileWrittenAtOnce();
    void dataFolderProblems_data();
    void dataFolderProblems();
    void dataFolderCheckedOnlyWhenChanged();
    void folderChoices();
    void dataFolderChangeCopiesWithoutMoving();
    void dataFolderCopyToReadOnlyTarget();
};

void TestProgramOptions::roundTripThroughSettingsFiles()
{
    const QString folder = m_folders->root();
    // Loading drops a stored folder that doesn't exist, so the four paths need real folders or
    // they would come back empty or as the fallback.
    for (const char *sub : {"copias", "simulaciones", "extractos", "datos"})
        QDir(folder).mkpath(QString::fromLatin1(sub));
    const MainSettings written = changedOptions(folder + "/datos", folder);
    {
        // The scope ends the writing Settings object before loaded() opens its own.
        auto cfg = settings();
        written.save(*cfg);
    }
    compareOptions(loaded(), written);
    // Written where the main window reads them.
    const QByteArray user = ReadAll(m_folders->userIni());
    // Options are split over two files: the user file holds those in the first list below, the
    // machine file those in the second. A key ends in its type, -str, -int or -bol, and can differ
    // from the field's name, as GraphiquesGroupDataPercent does for ChartsGroupDataPercent.
    const QByteArray machine = ReadAll(m_folders->machineIni());
    for (const char *key : {"DataPath-str", "ConfirmExit-bol", "WelcomeScreen-bol", "ColorImp-int", "GradianGraph-bol"})
        QVERIFY2(user.contains(key), key);
    for (const char *key : {"HLine-int", "Ok_Solde-bol", "ShortDate-str", "IdPrec-int", "NoteValue-int", "Ok_Line-bol",
                            "GraphiquesGroupDataPercent-int", "ReleveComptePath-str"})
        QVERIFY2(machine.contains(key), key);
    // List entries are keyed by position from 0, and only the first equals sign on the line
    // separates key from value. So "2=17=Cargo = abono" is entry 2 with the text "17=Cargo =
    // abono".
    QVERIFY(machine.contains("[N43c]\n0=01=Talones\n1=02=Ingresos; varios\n2=17=Cargo = abono\n"));
    // Reading and writing valid options must not raise a message box.
    QVERIFY(m_ui->boxes.isEmpty());
}

void TestProgramOptions::defaultsWhenMissing()
{
    const MainSettings o = loaded();
    MainSettings defaults;
    // The only field set by hand: a default-built MainSettings can't know the folder that load()
    // falls back to.
    defaults.DataPath = base();
    compareOptions(o, defaults);
    QCOMPARE(o.ShortDate, QStringLiteral("dd/mm/yyyy"));
    QCOMPARE(o.ColorPair, kClWindow);
    // The AEB 43 concepts start with the common ones of the norm...
    QCOMPARE(o.N43c.size(), 19);
    // Position and code differ by one here: index 2 is code 03, 14 is 15 and 16 is 17. The last
    // entry jumps to 99, so a code can't be used as an index throughout the list.
    QCOMPARE(o.N43c.first(), QStringLiteral("01=Talones - reintegros"));
    QCOMPARE(o.N43c.at(2), QStringLiteral("03=Domiciliados - recibos - letras - pagos por su cuenta"));
    QCOMPARE(o.N43c.at(14), QString::fromUtf8("15=Nóminas - seguros sociales"));
    QCOMPARE(o.N43c.at(16), QStringLiteral("17=Intereses - comisiones - custodia - gastos e impuestos"));
    QCOMPARE(o.N43c.last(), QStringLiteral("99=Varios"));
    // ...and once the user's table is written, theirs holds.
    {
        auto cfg = settings();
        MainSettings mine = o;
        mine.N43c = {QStringLiteral("03=Recibos")};
        mine.save(*cfg);
    }
    // The user's single entry replaces all 19 common ones; the two lists are not merged.
    QCOMPARE(loaded().N43c, QStringList{QStringLiteral("03=Recibos")});
    // An emptied table stays empty.
    {
        auto cfg = settings();
        MainSettings mine = o;
        // An empty table has to leave a trace in the file. If it were stored as nothing at all,
        // the next load would take it for never written and bring the 19 common concepts back.
        mine.N43c.clear();
        mine.save(*cfg);
    }
    QVERIFY(loaded().N43c.isEmpty());
    // A stored folder that no longer exists is forgotten.
    {
        auto cfg = settings();
        cfg->writeValue(QStringLiteral("SimulationPath"), m_folders->root() + "/ya-no-existe");
        cfg->writeLocalValue(QStringLiteral("DataPath"), m_folders->root() + "/tampoco");
    }
    // The two fall back differently: an optional folder becomes empty, while the data folder,
    // which must have a value, becomes the base folder.
    QVERIFY(loaded().SimulationPath.isEmpty());
    QCOMPARE(loaded().DataPath, base());
}

void TestProgramOptions::badStoredValuesGiveDefaults_data()
{
    // "machine" picks the settings file, "line" is the raw entry put under [main], and "field"
    // names the loaded value to look up in the table of the test function.
    QTest::addColumn<bool>("machine");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("HLine text") << true << QByteArray("HLine-int=abc") << "HLine" << QVariant(46);
    QTest::newRow("HLine huge") << true << QByteArray("HLine-int=99999999999999999999999") << "HLine" << QVariant(46);
    // 39 is the first value below the allowed range of 40 to 100. It gives the default 46, not the
    // nearest limit 40.
    QTest::newRow("HLine out of range") << true << QByteArray("HLine-int=39") << "HLine" << QVariant(46);
    QTest::newRow("IdPrec negative") << true << QByteArray("IdPrec-int=-3") << "IdPrec" << QVariant(7);
    // The two ends differ for IdPrec: too large is cut to the limit 16, while the negative value
    // of the row above gives the default 7.
    QTest::newRow("IdPrec huge") << true << QByteArray("IdPrec-int=2147483647") << "IdPrec" << QVariant(16);
    // Loading replaces an impossible NoteValue by the default 31. The dialog's path cuts it to 90
    // instead, see appliedOptionsLimits.
    QTest::newRow("NoteValue huge") << true << QByteArray("NoteValue-int=100000") << "NoteValue" << QVariant(31);
    QTest::newRow("NoteValue negative") << true << QByteArray("NoteValue-int=-1") << "NoteValue" << QVariant(31);
    // -1 and 101 are the nearest values outside a percentage; both give the default 5.
    QTest::newRow("percent -1") << true << QByteArray("GraphiquesGroupDataPercent-int=-1") << "percent" << QVariant(5);
    QTest::newRow("percent 101") << true << QByteArray("GraphiquesGroupDataPercent-int=101") << "percent" << QVariant(5);
    QTest::newRow("TriGrid unknown") << true << QByteArray("TriGrid-int=7") << "TriGrid" << QVariant(11);
    // A date format counts only if it is among the offered ones. This one is a plausible pattern
    // in another notation, and "d-m-yy" two rows below shows that a listed one is kept.
    QTest::newRow("ShortDate unknown") << true << QByteArray("ShortDate-str=%Y-%m-%d") << "ShortDate"
                                       << QVariant(QStringLiteral("dd/mm/yyyy"));
    QTest::newRow("ShortDate empty") << true << QByteArray("ShortDate-str=") << "ShortDate"
                                     << QVariant(QStringLiteral("dd/mm/yyyy"));
    QTest::newRow("ShortDate in list") << true << QByteArray("ShortDate-str=d-m-yy") << "ShortDate"
                                       << QVariant(QStringLiteral("d-m-yy"));
    // A word is not read as true or false. This row and the next have opposite defaults, which
    // shows that the default is what comes back and not a fixed answer to any text.
    QTest::newRow("bool word") << true << QByteArray("Ok_Wave-str=quizá") << "Ok_Wave" << QVariant(true);
    QTest::newRow("bool word false default") << true << QByteArray("Ok_AfficheCat-str=sí") << "Ok_AfficheCat"
                                             << QVariant(false);
    // Only 0 and 1 would be clear answers; 7 leaves the default true and is not counted as "not
    // zero".
    QTest::newRow("bool bad digit") << true << QByteArray("Ok_Line-bol=7") << "Ok_Line" << QVariant(true);
    // The entry has the integer suffix although the option is saved with -bol. It is still
    // honoured: 0 gives false against a default of true.
    QTest::newRow("bool as number") << true << QByteArray("Ok_Line-int=0") << "Ok_Line" << QVariant(false);
    QTest::newRow("colour text") << false << QByteArray("ColorImp-int=rojo") << "ColorImp" << QVariant(0xF7F2EE);
    // The number is beyond the range of a double, so even a reader that accepts exponents can't
    // turn it into a colour.
    QTest::newRow("colour huge") << false << QByteArray("ColorSelect-int=1e400") << "ColorSelect" << QVariant(0xAD806B);
    // The bytes are not valid UTF-8. "<base>" stands in for the expected folder because QtTest
    // runs this function before init(), when there is no m_folders to ask for the real path.
    QTest::newRow("data path bad bytes") << false << QByteArray("DataPath-str=/no/\xff\xfe/ex\xe9") << "DataPath"
                                         << QVariant(QStringLiteral("<base>"));
}

void TestProgramOptions::badStoredValuesGiveDefaults()
{
    QFETCH(bool, machine);
    QFETCH(QByteArray, line);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);
    const QString path = machine ? m_folders->machineIni() : m_folders->userIni();
    // In a fresh set of folders the file's own folder may not exist yet, and the line must be
    // written without help from Settings, which would never produce such an entry.
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeAll(path, "[main]\n" + line + "\n");
    const MainSettings o = loaded();
    // Keyed by the names used in the "field" column. A new row needs its name here too: an unknown
    // one yields an invalid QVariant and fails the comparison.
    const QHash<QString, QVariant> got = {
        {"HLine", o.HLine},         {"IdPrec", o.IdPrec},       {"NoteValue", o.NoteValue},
        {"percent", o.ChartsGroupDataPercent}, {"TriGrid", o.TriGrid}, {"ShortDate", o.ShortDate},
        {"Ok_Wave", o.Ok_Wave},     {"Ok_AfficheCat", o.Ok_AfficheCat}, {"Ok_Line", o.Ok_Line},
        {"ColorImp", o.ColorImp},   {"ColorSelect", o.ColorSelect},
        {"DataPath", o.DataPath == base() ? QStringLiteral("<base>") : o.DataPath}};
    QCOMPARE(got.value(field), expected);
    // The dialog opens on values it can show.
    const ProgramOptionFields f = optionFieldsOf(o, QString(), false);
    // Checked for each row, whatever field it spoils: the limits here are those of the dialog's
    // controls, and a stored value must never bring one of them outside.
    QVERIFY(f.HLine >= 40 && f.HLine <= 100);
    QVERIFY(f.IdPrec >= 0 && f.IdPrec <= 16);
    QVERIFY(f.NoteValue >= 0 && f.NoteValue <= 90);
    QVERIFY(shortDateChoices().contains(f.ShortDate));
}

void TestProgramOptions::unreadableFilesGiveDefaults_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray binary;
    // 131 is odd, so the products run through all 256 byte values before repeating: 0, 131, 6, 137
    // and so on. The 3000 bytes therefore include NULs, control characters and line ends.
    for (int i = 0; i < 3000; ++i)
        binary.append(char((i * 131) & 0xFF));
    QTest::newRow("binary") << binary;
    // The length is given because the text holds NUL bytes, at the first of which a plain C string
    // would end. Nine characters of two bytes make 18.
    QTest::newRow("UTF-16 without BOM") << QByteArray("[\0m\0a\0i\0n\0]\0\n\0H\0L\0", 18);
    QTest::newRow("Latin-1 text") << QByteArray("[main]\r\nHLine-int=50\r\nShortDate-str=d\xeda\r\n[N43c]\r\n0=01=Tal\xf3n\r\n");
    // Valid entries, but before any section header. IdPrec must stay at 7 and not become 3.
    QTest::newRow("no section") << QByteArray("HLine-int=50\nIdPrec-int=3\n");
    // An unclosed header, lines without a key, a key without a value, and a list whose first key
    // is 5 instead of 0.
    QTest::newRow("broken lines") << QByteArray("[main\n=\n==\nHLine-int\n[N43c]\n5=sin cero\n");
}

void TestProgramOptions::unreadableFilesGiveDefaults()
{
    QFETCH(QByteArray, bytes);
    // Both files get the same bytes, so neither can make up for the other.
    for (const QString &path : {m_folders->machineIni(), m_folders->userIni()}) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeAll(path, bytes);
    }
    const MainSettings o = loaded();
    // Two results are allowed because some rows hold a readable HLine-int=50. Whether that line
    // counts depends on the row; any third value would mean that rubbish was taken as a number.
    QVERIFY(o.HLine == 46 || o.HLine == 50);
    QCOMPARE(o.ShortDate, QStringLiteral("dd/mm/yyyy"));
    QCOMPARE(o.IdPrec, 7);
    QCOMPARE(o.DataPath, base());
    // The concept list is the one field whose outcome depends on the row: one entry read from
    // Latin-1, an empty list where the section exists without a usable start, and the common
    // concepts where there is no such section.
    const QByteArray tag(QTest::currentDataTag());
    if (tag == "Latin-1 text")
        QCOMPARE(o.N43c, QStringList{QStringLiteral("01=Talón")});
    else if (tag == "broken lines")
        QVERIFY(o.N43c.isEmpty()); // a list starts at "0"; the stored (empty) list holds
    else
        QCOMPARE(o.N43c.size(), 19); // never written: the common concepts
    // Written back, it reads the same.
    {
        auto cfg = settings();
        o.save(*cfg);
    }
    // One load and save must settle the options: whatever was rescued from the damaged files is
    // now stored in a form that loads unchanged.
    compareOptions(loaded(), o);
}

void TestProgramOptions::dialogFieldsRoundTrip()
{
    const QString folder = m_folders->root();
    // The folders must exist, since optionFieldsOf clears a backup folder it can't find and the
    // comparison below would then fail.
    for (const char *sub : {"copias", "simulaciones", "extractos"})
        QDir(folder).mkpath(QString::fromLatin1(sub));
    const MainSettings o = changedOptions(base(), folder);
    // The sound file and the flag for a stored password are passed separately. The flag only ticks
    // the protection box; the password itself has no way into the fields.
    const ProgramOptionFields f = optionFieldsOf(o, QStringLiteral("/sonidos/inicio.wav"), true);
    QVERIFY(f.AutoSave);
    QVERIFY(f.Protect);
    QVERIFY(f.Password1.isEmpty()); // the stored password is never shown
    QCOMPARE(f.Concepts.size(), 3);
    // The current options are the starting point and the fields are laid over them, so with
    // untouched fields the result must equal the options it began with.
    const MainSettings back = appliedOptions(o, f);
    compareOptions(back, o);
    // Checked separately because compareOptions leaves WavFile out.
    QCOMPARE(back.WavFile, QStringLiteral("/sonidos/inicio.wav"));
    // A backup folder that is gone shows unticked and is dropped.
    MainSettings gone = o;
    gone.SavePath = folder + "/borrada";
    // The folder is lost already when the dialog is filled, and pressing OK without touching
    // anything then removes it from the options as well.
    const ProgramOptionFields g = optionFieldsOf(gone, QString(), false);
    QVERIFY(!g.AutoSave);
    QVERIFY(g.SavePath.isEmpty());
    QVERIFY(appliedOptions(gone, g).SavePath.isEmpty());
}

void TestProgramOptions::defaultButtons()
{
    // Starting from changed options makes each reset visible; from default ones the checks would
    // pass even if the buttons did nothing.
    ProgramOptionFields f = optionFieldsOf(changedOptions(base(), m_folders->root()), QString(), false);
    // An empty format is what the fields hold when nothing is chosen in the list. The button has
    // to fill it in.
    f.ShortDate = QString();
    setGeneralDefaults(f);
    QVERIFY(f.ShowBalances && f.ModifAlert && f.CompletList && f.ConfirmExit && f.WelcomeScreen);
    QCOMPARE(f.ShortDate, QStringLiteral("dd/mm/yyyy"));
    QCOMPARE(f.NoteValue, 31);
    QCOMPARE(f.IdPrec, 7);
    QVERIFY(f.HideZero);        // left as it was
    QVERIFY(f.GroupData);       // left as it was
    QCOMPARE(f.GroupDataPercent, 12);
    // Each button resets its own page only: HLine keeps 77 here and becomes 46 after
    // setAppearanceDefaults.
    QCOMPARE(f.HLine, 77);      // another page
    setAppearanceDefaults(f);
    QCOMPARE(f.ColorImp, qint32(0xF7F2EE));
    QCOMPARE(f.ColorPair, kClWindow);
    QCOMPARE(f.ColorSelect, qint32(0xAD806B));
    QCOMPARE(f.ColorFontSelect, kClHighlightText);
    QCOMPARE(f.ColorGradientStart, qint32(0xF0CAA6));
    QCOMPARE(f.ColorGradientEnd, qint32(0xF4EDEA));
    QVERIFY(f.Gradient && f.Lines);
    QCOMPARE(f.HLine, 46);
    // Applied and written, the defaults read back as the program's defaults.
    MainSettings applied = appliedOptions(MainSettings(), f);
    applied.DataPath = base();
    {
        auto cfg = settings();
        applied.save(*cfg);
    }
    const MainSettings o = loaded();
    const MainSettings defaults;
    // Compared field by field and not with compareOptions, because options the buttons leave
    // alone, such as the grouping percentage of 12, still differ from the defaults.
    QCOMPARE(o.ColorImp, defaults.ColorImp);
    QCOMPARE(o.ColorPair, defaults.ColorPair);
    QCOMPARE(o.ColorFontSelect, defaults.ColorFontSelect);
    QCOMPARE(o.ShortDate, defaults.ShortDate);
    QCOMPARE(o.NoteValue, defaults.NoteValue);
    QCOMPARE(o.IdPrec, defaults.IdPrec);
    QCOMPARE(o.HLine, defaults.HLine);
}

void TestProgramOptions::appliedOptionsLimits()
{
    MainSettings current;
    // Deliberately not the default format, so that the check below can tell "keeps the current
    // one" from "goes back to the default".
    current.ShortDate = QStringLiteral("d/m/yy");
    ProgramOptionFields f = optionFieldsOf(current, QString(), false);
    // Out of range values are treated field by field: HLine 120 and the percentage 400 give their
    // defaults 46 and 5, while IdPrec 20 and NoteValue 1000 are cut to their limits 16 and 90.
    f.HLine = 120;
    f.IdPrec = 20;
    f.ShortDate = QString(); // none chosen in the list
    f.GroupDataPercent = 400;
    f.NoteValue = 1000;
    MainSettings o = appliedOptions(current, f);
    QCOMPARE(o.HLine, 46);
    QCOMPARE(o.IdPrec, 16);
    QCOMPARE(o.ShortDate, QStringLiteral("d/m/yy"));
    QCOMPARE(o.ChartsGroupDataPercent, 5);
    QCOMPARE(o.NoteValue, 90);
    // The lower side: 39 gives the default 46 and not 40, and -1 gives the default 7 and not 0.
    // The date now chosen replaces the current one.
    f.HLine = 39;
    f.IdPrec = -1;
    f.ShortDate = QStringLiteral("dd mmm yyyy");
    o = appliedOptions(current, f);
    QCOMPARE(o.HLine, 46);
    QCOMPARE(o.IdPrec, 7);
    QCOMPARE(o.ShortDate, QStringLiteral("dd mmm yyyy"));
    // The backup folder goes with its tick.
    f.AutoSave = false;
    // A folder that exists, so only the missing tick can explain the empty result.
    f.SavePath = QStringLiteral("/tmp");
    QVERIFY(appliedOptions(current, f).SavePath.isEmpty());
}

void TestProgramOptions::conceptTable()
{
    // Codes are trimmed, so " 02 " becomes "02", and a row whose code is blank is dropped even if
    // it has a name.
    QCOMPARE(conceptLinesOf({{"01", "Talones"}, {"", "x"}, {" 02 ", "Ingresos"}, {"  ", ""}}),
             (QStringList{"01=Talones", "02=Ingresos"}));
    // A concept takes one line of the settings file, so a line break inside a name becomes a
    // blank.
    QCOMPARE(conceptLinesOf({{"03", "dos\nlíneas"}}), QStringList{"03=dos líneas"});
    // The way back splits at the first equals sign: " 03 =a=b" gives code "03" and name "a=b". A
    // line without one is a code with an empty name. Lines without a code are dropped, which
    // leaves three rows of five.
    const QList<ConceptRow> rows = conceptRowsOf({"01=Talones", "02", "=huérfano", " 03 =a=b", ""});
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0], (ConceptRow{"01", "Talones"}));
    QCOMPARE(rows[1], (ConceptRow{"02", ""}));
    QCOMPARE(rows[2], (ConceptRow{"03", "a=b"}));
    ProgramOptionFields f;
    // A code must not contain an equals sign. Stored as "0=1=x", this row would come back split at
    // the first one, as code "0" with the name "1=x".
    f.Concepts = {{"0=1", "x"}};
    const QList<OptionFault> faults = checkOptionFields(f, QString());
    // Only the presence of this fault matters; the other fields are left as they were built, and a
    // fault of theirs would not disturb the test.
    QVERIFY(std::any_of(faults.begin(), faults.end(), [](const OptionFault &x) { return x.field == OptionFault::Concepts; }));
}

void TestProgramOptions::passwordChecks_data()
{
    QTest::addColumn<bool>("protect");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message");
    const QString missing = QStringLiteral("La contraseña de confirmación no ha sido introducida");
    const QString wrong = QStringLiteral("La contraseña de confirmación no es válida");
    QTest::newRow("no confirmation") << true << "abc" << "" << missing;
    // Blanks alone count as no confirmation, so the message is the one for a missing entry and not
    // the one for a mismatch.
    QTest::newRow("blank confirmation") << true << "abc" << "   " << missing;
    QTest::newRow("different") << true << "abc" << "abd" << wrong;
    QTest::newRow("case counts") << true << "Abc" << "abc" << wrong;
    // Only the test for emptiness ignores blanks. The comparison is exact, since a blank at the
    // end is part of the password; the next row accepts it when both have it.
    QTest::newRow("trailing blank counts") << true << "abc " << "abc" << wrong;
    QTest::newRow("same") << true << "abc " << "abc " << QString();
    QTest::newRow("both empty") << true << "" << "" << QString();
    // A blank first field means that no new password is wanted, so the confirmation is not looked
    // at. passwordKeptRemovedOrReplaced shows that the stored one is then kept.
    QTest::newRow("first blank") << true << "   " << "x" << QString();
    QTest::newRow("not protected") << false << "abc" << "xyz" << QString();
}

void TestProgramOptions::passwordChecks()
{
    QFETCH(bool, protect);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    ProgramOptionFields f;
    // Equal to the current folder given to the check below, so the data folder rules add no fault
    // and the count concerns the password alone.
    f.DataPath = base();
    f.Protect = protect;
    f.Password1 = first;
    f.Password2 = second;
    const QList<OptionFault> faults = checkOptionFields(f, base());
    if (message.isEmpty()) {
        QVERIFY(faults.isEmpty());
    } else {
        QCOMPARE(faults.size(), 1);
        QCOMPARE(faults[0].field, OptionFault::PasswordConfirm);
        QCOMPARE(faults[0].message, message);
    }
}

void TestProgramOptions::passwordStoredAsHashOnly()
{
    // The ñ makes the encodings differ: two bytes in UTF-8, one in Latin-1. A search for a single
    // form could miss the password in a file written in another.
    const QString secret = QStringLiteral("Clave ñ7");
    ProgramOptionFields f = optionFieldsOf(loaded(), QString(), false);
    f.Protect = true;
    f.Password1 = secret;
    f.Password2 = secret;
    {
        auto cfg = settings();
        // The password goes through this call and the other options through save(). Both run on
        // the same Settings object, so the search below also covers what save() writes after the
        // password was stored.
        QVERIFY(storeImmediateOptions(*cfg, f, kFastPasswordHash));
        MainSettings o = appliedOptions(loaded(), f);
        o.save(*cfg);
    }
    // No file the program wrote holds it, plainly, scrambled or in another encoding.
    const QList<QByteArray> forms = {secret.toUtf8(), secret.toLatin1(), scrambleText(secret).toUtf8(),
                                     scrambleText(secret).toLatin1(),
                                     QByteArray(reinterpret_cast<const char *>(secret.utf16()), secret.size() * 2),
                                     QByteArray("Clave")};
    const auto files = allFiles(m_folders->root());
    // Guards the loop below, which would pass without checking anything if no files were found.
    QVERIFY(files.size() >= 2);
    for (const auto &[path, bytes] : files)
        for (const QByteArray &form : forms)
            QVERIFY2(!bytes.contains(form), qPrintable(path));
    auto cfg = settings();
    QVERIFY(isPasswordHash(readProgramPassword(*cfg)));
    QVERIFY(matchProgramPassword(*cfg, secret));
    // One character short of the password must not match, so a comparison by beginning would be
    // noticed.
    QVERIFY(!matchProgramPassword(*cfg, QStringLiteral("Clave ñ")));
    QVERIFY(m_ui->boxes.isEmpty());
}

void TestProgramOptions::passwordKeptRemovedOrReplaced()
{
    {
        auto cfg = settings();
        QVERIFY(setProgramPassword(*cfg, QStringLiteral("antigua"), kFastPasswordHash));
    }
    // Each *settings() is a temporary that lives until the end of its statement. Every step
    // therefore starts from what the previous one left stored, not from values kept in memory.
    const QString stored = readProgramPassword(*settings());
    ProgramOptionFields f = readOptionFields(*settings(), loaded());
    QVERIFY(f.PasswordSet && f.Protect);
    QVERIFY(f.Password1.isEmpty() && f.Password2.isEmpty());
    // Empty fields: kept as it is.
    QVERIFY(storeImmediateOptions(*settings(), f, kFastPasswordHash));
    // The stored text itself is compared, which is stricter than asking whether the old password
    // still matches.
    QCOMPARE(readProgramPassword(*settings()), stored);
    // Blank fields: kept too.
    f.Password1 = QStringLiteral("   ");
    // Password1 holds only blanks while Password2 is still empty; neither may become the new
    // password.
    QVERIFY(storeImmediateOptions(*settings(), f, kFastPasswordHash));
    QCOMPARE(readProgramPassword(*settings()), stored);
    // A new one replaces it.
    f.Password1 = f.Password2 = QStringLiteral("nueva");
    QVERIFY(storeImmediateOptions(*settings(), f, kFastPasswordHash));
    // Both questions are needed: the new password has to match and the old one has to stop
    // matching.
    QVERIFY(matchProgramPassword(*settings(), QStringLiteral("nueva")));
    QVERIFY(!matchProgramPassword(*settings(), QStringLiteral("antigua")));
    // Protection off removes it: no prompt at the next start.
    f.Protect = false;
    QVERIFY(storeImmediateOptions(*settings(), f, kFastPasswordHash));
    QVERIFY(!programPasswordIsSet(*settings()));
    // With no password stored the check succeeds by itself. The empty list of attempts confirms
    // that the scripted interface was never asked for one.
    QVERIFY(checkProgramPassword(*m_ui, *settings()));
    QVERIFY(m_ui->attempts.isEmpty());
}

void TestProgramOptions::wavFileWrittenAtOnce()
{
    ProgramOptionFields f = readOptionFields(*settings(), loaded());
    QVERIFY(f.WavFile.isEmpty());
    f.WavFile = QStringLiteral("/música/inicio.wav");
    // This call alone must put the sound into the file; appliedOptions and save() are not used in
    // this test.
    QVERIFY(storeImmediateOptions(*settings(), f, kFastPasswordHash));
    QVERIFY(ReadAll(m_folders->machineIni()).contains("WavFile-str=/música/inicio.wav"));
    // The sound file doesn't exist on disk and is still kept, unlike a stored folder, which is
    // dropped when it is missing.
    QCOMPARE(readOptionFields(*settings(), loaded()).WavFile, f.WavFile);
    QCOMPARE(loaded().WavFile, f.WavFile);
    // Nothing but the sound was written: no password entry.
    QVERIFY(!ReadAll(m_folders->machineIni()).contains("Password"));
}

void TestProgramOptions::dataFolderProblems_data()
{
    // "setup" names what the test prepares on disk, and "relative" is the path below the test's
    // root. The two values in angle brackets are markers for paths that can't be written relative
    // to it.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("problem"); // a part of the message, or empty when accepted
    QTest::newRow("existing") << "dir" << "nueva" << QString();
    QTest::newRow("creatable") << "" << "nueva" << QString();
    QTest::newRow("trailing separator") << "dir" << "nueva/" << QString();
    QTest::newRow("file in its place") << "file" << "nueva" << "es un archivo";
    // Only the last part of the path may be missing. "nueva" alone is accepted as creatable, but
    // not below a folder that is missing as well.
    QTest::newRow("missing parent") << "" << "falta/nueva" << "no existe";
    // The message depends on where writing fails: in the folder itself if it exists, or in the
    // parent that would have to receive it, as in the next row.
    QTest::newRow("read-only folder") << "readonly" << "nueva" << "no se puede escribir en ella";
    QTest::newRow("read-only parent") << "readonly-parent" << "ro/nueva" << "no se puede escribir en la carpeta";
    QTest::newRow("empty") << "" << "<empty>" << "Indique la carpeta de trabajo";
    QTest::newRow("relative") << "" << "<relative>" << "ruta completa";
}

void TestProgramOptions::dataFolderProblems()
{
    QFETCH(QString, setup);
    QFETCH(QString, relative);
    QFETCH(QString, problem);
    const QDir root(m_folders->root());
    // Joining with the root makes the path absolute, so the marker rows have to replace it: no
    // joined path could be empty or relative.
    QString path = root.filePath(relative);
    if (relative == "<empty>")
        path = QString();
    else if (relative == "<relative>")
        path = QStringLiteral("Cuentas/nuevas");
    if (setup == "dir")
        QVERIFY(root.mkpath("nueva"));
    else if (setup == "file")
        writeAll(root.filePath("nueva"), "no soy una carpeta");
    else if (setup == "readonly") {
        QVERIFY(root.mkpath("nueva"));
        // Read and execute without write: the folder can still be entered and listed, so the
        // refusal is about writing and not about a folder that can't be seen.
        QVERIFY(QFile::setPermissions(root.filePath("nueva"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    } else if (setup == "readonly-parent") {
        QVERIFY(root.mkpath("ro"));
        QVERIFY(QFile::setPermissions(root.filePath("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const QString got = dataFolderProblem(path);
    if (problem.isEmpty())
        QVERIFY2(got.isEmpty(), qPrintable(got));
    else
        QVERIFY2(got.contains(problem), qPrintable(got));
    // The check leaves nothing behind.
    if (setup == "dir")
        QVERIFY(QDir(root.filePath("nueva")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // For a folder that could be created, and for the one with a missing parent, the check must
    // answer without creating it. The user may still cancel the dialog.
    if (setup.isEmpty() && !relative.startsWith('<'))
        QVERIFY(!QFileInfo::exists(path));
    // As a field of the dialog it keeps the dialog open.
    ProgramOptionFields f;
    f.DataPath = path;
    // The current folder is base(), so the path counts as changed and is judged. Exactly one fault
    // is expected for a bad path, so a single cause isn't reported twice.
    const QList<OptionFault> faults = checkOptionFields(f, base());
    QCOMPARE(faults.size(), problem.isEmpty() ? 0 : 1);
    if (!problem.isEmpty())
        QCOMPARE(faults[0].field, OptionFault::DataFolder);
    // Write permission is given back so that the folders can be removed afterwards. For a row that
    // never created one of them the call just fails, and its result is ignored.
    for (const char *sub : {"nueva", "ro"})
        QFile::setPermissions(root.filePath(sub), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestProgramOptions::dataFolderCheckedOnlyWhenChanged()
{
    // The data folder of the run is not judged again, even when it became read-only.
    const QString ro = m_folders->root() + "/actual";
    QVERIFY(QDir().mkpath(ro));
    QVERIFY(QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    ProgramOptionFields f;
    // The trailing separator makes the text differ from the current folder, but it is the same
    // folder and must not count as a change.
    f.DataPath = ro + "/";
    QVERIFY(checkOptionFields(f, ro).isEmpty());
    // The same path against another current folder is a change, so it is judged and refused. This
    // shows that the acceptance above came from the comparison and not from the folder's state.
    QVERIFY(!checkOptionFields(f, base()).isEmpty());
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestProgramOptions::folderChoices()
{
    const QString root = m_folders->root();
    for (const char *sub : {"datos", "copias", "sim", "ext"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    ProgramOptionFields f;
    // The backup folder is the one that must differ from the other three. Those may coincide with
    // each other, as the choice of the simulation folder for the data shows further down.
    f.DataPath = root + "/datos";
    f.AutoSave = true;
    f.SavePath = root + "/copias";
    f.SimulationPath = root + "/sim";
    f.StatementFolder = root + "/ext";
    // Resolving the step up and dropping the last separator gives root/copias. A comparison of the
    // plain texts would let it through.
    const QString backup = root + "/sim/../copias/"; // the same folder, written otherwise
    QCOMPARE(folderChoiceRefusal(OptionFolder::Data, backup, f),
             QStringLiteral("La carpeta de trabajo debe ser diferente de la carpeta de copia de seguridad."));
    QCOMPARE(folderChoiceRefusal(OptionFolder::Simulation, backup, f),
             QStringLiteral("La carpeta de copia de simulaciones debe ser diferente de la carpeta de copia de seguridad."));
    QCOMPARE(folderChoiceRefusal(OptionFolder::Statement, backup, f),
             QStringLiteral("La carpeta de copia de extractos de cuenta debe ser diferente de la carpeta de copia de "
                            "seguridad."));
    // The rule works in both directions: choosing the backup folder is checked against each of the
    // other three, with a message that names the one it meets.
    QCOMPARE(folderChoiceRefusal(OptionFolder::Backup, root + "/datos", f),
             QStringLiteral("La carpeta de copia de seguridad debe ser diferente de la carpeta de trabajo."));
    QCOMPARE(folderChoiceRefusal(OptionFolder::Backup, root + "/sim", f),
             QStringLiteral("La carpeta de copia de seguridad debe ser diferente de la copia de seguridad de "
                            "simulaciones."));
    QCOMPARE(folderChoiceRefusal(OptionFolder::Backup, root + "/ext", f),
             QStringLiteral("La carpeta de copia de seguridad debe ser diferente de la carpeta de copia de extractos "
                            "de cuenta."));
    // This folder doesn't exist, so the comparison must also cope with a path that can't be
    // resolved on disk.
    QVERIFY(folderChoiceRefusal(OptionFolder::Backup, root + "/otra", f).isEmpty());
    QVERIFY(folderChoiceRefusal(OptionFolder::Data, root + "/sim", f).isEmpty());
    // Another case is another folder here.
    QVERIFY(folderChoiceRefusal(OptionFolder::Data, root + "/COPIAS", f).isEmpty());
    // A link to the backup folder is the backup folder.
    QVERIFY(QFile::link(root + "/copias", root + "/enlace"));
    // The link has a name of its own, so only following it to its target can reveal the clash.
    QVERIFY(!folderChoiceRefusal(OptionFolder::Simulation, root + "/enlace", f).isEmpty());
    // No folder is never equal to no folder.
    f.SavePath.clear();
    QVERIFY(folderChoiceRefusal(OptionFolder::Simulation, QString(), f).isEmpty());
    // The same rule when the data folder is typed and OK is pressed.
    f.SavePath = root + "/datos";
    // The folder passed as current is the same one, so its state on disk is not judged. The single
    // fault is the clash with the backup folder, which is checked even when the data folder is
    // unchanged.
    QCOMPARE(checkOptionFields(f, root + "/datos").size(), 1);
}

void TestProgramOptions::dataFolderChangeCopiesWithoutMoving()
{
    const QString oldFolder = base();
    const QString newFolder = m_folders->root() + "/nuevas";
    QDir(oldFolder).mkpath("Adjuntos");
    QDir(oldFolder).mkpath("Notas");
    // Only this subfolder exists in the target; the one for the notes has to be made by the copy.
    QDir(newFolder).mkpath("Adjuntos");
    writeAll(oldFolder + "/Casa.qzf", "cuenta");
    writeAll(oldFolder + "/Adjuntos/factura.pdf", "pdf viejo");
    writeAll(oldFolder + "/Adjuntos/recibo.png", "png");
    writeAll(oldFolder + "/Notas/20240101120000000.html", "<p>nota</p>");
    writeAll(oldFolder + "/" + kGroupFileName, "Casa\n");
    // The same name as an attachment of the old folder with other contents, so the bytes tell
    // later which of the two survived.
    writeAll(newFolder + "/Adjuntos/factura.pdf", "pdf nuevo");

    const DataFolderCopy copy = copyDataFolderFiles(oldFolder, newFolder, true);
    // Of the two attachments, recibo.png is copied and counted here, while factura.pdf already
    // exists in the target and is counted in "kept".
    QCOMPARE(copy.attachments, 1);
    QCOMPARE(copy.notes, 1);
    QVERIFY(copy.groups);
    QCOMPARE(copy.kept, 1);
    QVERIFY(copy.failures.isEmpty());
    QCOMPARE(ReadAll(newFolder + "/Adjuntos/factura.pdf"), QByteArray("pdf nuevo")); // never replaced
    QCOMPARE(ReadAll(newFolder + "/Adjuntos/recibo.png"), QByteArray("png"));
    QCOMPARE(ReadAll(newFolder + "/Notas/20240101120000000.html"), QByteArray("<p>nota</p>"));
    QVERIFY(!QFileInfo::exists(newFolder + "/Casa.qzf")); // accounts are not touched
    for (const char *left : {"/Casa.qzf", "/Adjuntos/factura.pdf", "/Adjuntos/recibo.png",
                             "/Notas/20240101120000000.html", "/Grupos.txt"})
        QVERIFY2(QFileInfo::exists(oldFolder + left), left); // nothing moved

    // The old folder holds one account file, so the text has to use the singular for the account,
    // as it does for the one attachment and the one note.
    const QString text = dataFolderChangeText(oldFolder, newFolder, copy, accountFileCount(oldFolder), false);
    QVERIFY(text.contains(newFolder));
    QVERIFY(text.contains(QStringLiteral("La cuenta de la carpeta anterior no se ha movido")));
    QVERIFY(text.contains(QStringLiteral("1 archivo adjunto, 1 texto de nota, la lista de grupos")));
    QVERIFY(text.contains(QStringLiteral("no se ha reemplazado")));

    // Without the notes (the new folder's own shared file was loaded); a second run copies nothing more.
    const QString third = m_folders->root() + "/terceras";
    // The target doesn't exist at this point, and the last argument, false, leaves the notes out
    // of the copy.
    const DataFolderCopy noNotes = copyDataFolderFiles(oldFolder, third, false);
    QCOMPARE(noNotes.notes, 0);
    QVERIFY(!QFileInfo::exists(third + "/Notas/20240101120000000.html"));
    // After the first run both attachments are in the target, so nothing is left to copy and the
    // count is 0.
    QCOMPARE(copyDataFolderFiles(oldFolder, newFolder, true).attachments, 0);
    // A file that can't be copied is named in the report.
    const QString blocked = m_folders->root() + "/bloqueada";
    QDir().mkpath(blocked);
    // A file with the name of the subfolder prevents the folder from being made. Unlike removed
    // permissions, this also stops root.
    writeAll(blocked + "/Adjuntos", "un archivo donde iría la carpeta");
    const DataFolderCopy failed = copyDataFolderFiles(oldFolder, blocked, true);
    QVERIFY(!failed.failures.isEmpty());
    QVERIFY(dataFolderChangeText(oldFolder, blocked, failed, 1, false).contains(QStringLiteral("No se han podido copiar")));
}

// A target the program can't write into: each failure names its file and
// the real reason, in Spanish (not "does not exist").
void TestProgramOptions::dataFolderCopyToReadOnlyTarget()
{
    const QString oldFolder = m_folders->root() + "/vieja";
    const QString newFolder = m_folders->root() + "/solo-lectura";
    for (const char *sub : {"/Adjuntos", "/Notas"}) {
        // The subfolders are made on both sides beforehand, so the failures come from writing the
        // files and not from creating folders.
        QVERIFY(QDir().mkpath(oldFolder + sub));
        QVERIFY(QDir().mkpath(newFolder + sub));
    }
    writeAll(oldFolder + "/Adjuntos/factura.pdf", "pdf");
    writeAll(oldFolder + "/Notas/20240101120000000.html", "<p>nota</p>");
    writeAll(oldFolder + "/" + kGroupFileName, "Casa\n");

    // Read-only for this user: without write permission, and immutable as
    // root (permissions don't hold for root).
    const bool asRoot = geteuid() == 0;
    // Declared outside the block because the result is examined after the folders' closed state
    // has ended.
    DataFolderCopy copy;
    {
        // All three levels are closed: the subfolders for attachments and notes, and the top one
        // for the groups file, which lies directly in it.
        ClosedFolder top(newFolder), attachments(newFolder + "/Adjuntos"), notes(newFolder + "/Notas");
        // If even one folder can't be closed the test is skipped, since a copy into it would
        // succeed and the expected failures would not appear.
        for (const ClosedFolder *f : {&top, &attachments, &notes})
            if (!f->closed())
                SKIP_WITHOUT("a folder can't be closed to this user (root without the right to set the immutable attribute)");
        copy = copyDataFolderFiles(oldFolder, newFolder, true);
    }
    // The system reports two different errors: a missing write permission is "permission denied",
    // while an immutable folder is "operation not permitted". The expected text follows the way
    // the folders were closed.
    const QString reason = asRoot ? QStringLiteral("Operación no permitida") : QStringLiteral("Permiso denegado");
    // The list is compared in order: attachments first, then notes, then the groups file. It also
    // shows that one failure doesn't stop the rest of the copy.
    QCOMPARE(copy.failures, (QStringList{"factura.pdf: " + reason, "20240101120000000.html: " + reason,
                                         "Grupos.txt: " + reason}));
    QCOMPARE(copy.attachments + copy.notes, 0);
    QVERIFY(!copy.groups);
    // No file may be left directly in the target, not even an empty or hidden one from a copy that
    // was begun.
    QVERIFY(QDir(newFolder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Runs the tests with a core application and no GUI, so they need no display. The moc include
// after it is needed because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestProgramOptions)
#include "tst_programoptions.moc"
