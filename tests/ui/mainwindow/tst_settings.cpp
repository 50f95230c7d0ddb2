/*
 * Checks a settings store that keeps typed values as "name-kind=value" lines in two INI files, one
 * for the user and one for the machine, mostly by writing through Settings and comparing what is
 * left on disk. Before each test a new temporary folder is made and the XDG variables are pointed
 * into it; this has to come before a Settings is built, so that its paths fall inside that folder.
 * Several tests then build a second Settings on the same files, to prove that a value came from
 * disk and not from memory. A shared ScriptedUi records the message boxes, and their count tells a
 * quiet success from a reported failure. The last tests turn to window positions, the checks made
 * before an address or document is opened, and IniFile by itself.
 */
#include "TestSupport.h"

#include "storage/Settings.h"
#include "ui/widgets/WindowPositions.h"
#include "storage/IniFile.h"
#include "model/Money.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

// Settings store: the INI file, the typed values, lists, locations, window
// positions, damaged files, and the safe open functions.
class TestConfig : public QObject
{
    Q_OBJECT

private:
    // Made anew for each test and deleted with its contents in cleanup(), so no test sees the
    // files of another.
    std::unique_ptr<QTemporaryDir> m_tmp;
    // The Settings objects hold on to this one. They are locals of the tests, so they are gone
    // before cleanup() resets it.
    std::unique_ptr<ScriptedUi> m_ui;

    // Gives a path inside the temporary folder and creates nothing there.
    QString tmp(const QString &rel) const { return m_tmp->filePath(rel); }
    // Where the per-user file is expected: XDG_CONFIG_HOME, then the two names given to the
    // Settings constructor. The machine-wide file has the same tail under XDG_CONFIG_DIRS.
    QString userIni() const { return tmp(QStringLiteral("config/VLK/Talvera/MainData.ini")); }
    QString machineIni() const { return tmp(QStringLiteral("etcxdg/VLK/Talvera/MainData.ini")); }
    static QString text(const QString &path) { return QString::fromUtf8(ReadAll(path)); }

private slots:
    void init()
    {
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tmp->isValid());
        // The environment belongs to the whole process, so all three variables are set again each
        // time. That also undoes the change locations() makes to XDG_CONFIG_DIRS.
        qputenv("XDG_CONFIG_HOME", tmp(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", tmp(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", tmp(QStringLiteral("etcxdg")).toUtf8());
        m_ui = std::make_unique<ScriptedUi>();
    }
    void cleanup()
    {
        m_ui.reset();
        m_tmp.reset();
    }

    void locations()
    {
        Settings cfg(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        cfg.Loaded();
        QCOMPARE(cfg.localIniPath(), userIni());
        QCOMPARE(cfg.globalIniPath(), machineIni());
        QVERIFY(cfg.writeValue(QStringLiteral("HLine"), 50));
        QVERIFY(cfg.writeLocalValue(QStringLiteral("VueGrille"), false));
        // Comparing whole files shows that each value went to its own file and to no other, and
        // that the section and the kind suffix are as expected: an integer takes "-int", a boolean
        // "-bol" with 0 for false.
        QCOMPARE(text(machineIni()), QStringLiteral("[main]\nHLine-int=50\n"));
        QCOMPARE(text(userIni()), QStringLiteral("[main]\nVueGrille-bol=0\n"));
        QVERIFY(m_ui->boxes.isEmpty());

        // The machine-wide folder cannot be made: the per-user data folder's "common" takes its place.
        writeAll(tmp(QStringLiteral("blocker")), "x");
        // "blocker" is a regular file, so no folder can be made below it. This fails for every
        // user, while a folder with its permissions removed would still let root through.
        qputenv("XDG_CONFIG_DIRS", tmp(QStringLiteral("blocker/xdg")).toUtf8());
        Settings other(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        other.Loaded();
        QCOMPARE(other.globalIniPath(), tmp(QStringLiteral("data/VLK/Talvera/common/MainData.ini")));
        QVERIFY(other.writeValue(QStringLiteral("HLine"), 60));
        // The value is usable from the replacement place too, not merely written there.
        QCOMPARE(other.readValue(QStringLiteral("HLine")), QVariant(60));
        QVERIFY(QFileInfo::exists(tmp(QStringLiteral("data/VLK/Talvera/common/MainData.ini"))));
    }

    // "local" picks the per-user file over the machine-wide one. "line" is the exact line expected
    // in the file, and a row with an empty name writes nothing.
    void storedValuesReadBack_data()
    {
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("def");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QString>("line");

        // The stored false has to win over a default of true. A reader that took false for
        // "nothing stored" would return true here; the rows for 0 and for the empty text guard the
        // same rule.
        QTest::newRow("False over default True") << false << "Ok_Sound" << QVariant(false) << QVariant(true)
                                                 << QVariant(false) << "Ok_Sound-bol=0";
        QTest::newRow("True") << true << "ConfirmExit" << QVariant(true) << QVariant(false) << QVariant(true)
                              << "ConfirmExit-bol=1";
        QTest::newRow("0 over default 46") << false << "HLine" << QVariant(0) << QVariant(46) << QVariant(0)
                                           << "HLine-int=0";
        // An empty text is a value and leaves a line with nothing after the "=", which is not the
        // same as having no line.
        QTest::newRow("empty text over default") << true << "Version" << QVariant(QString()) << QVariant("5.1")
                                                 << QVariant(QString()) << "Version-str=";
        // Small integer types are stored under "-int" and come back as plain int, so the expected
        // value is QVariant(7) and not a one-byte value.
        QTest::newRow("one-byte integer") << false << "IdPrec" << QVariant::fromValue<quint8>(7) << QVariant(0)
                                          << QVariant(7) << "IdPrec-int=7";
        QTest::newRow("16-bit negative") << false << "Small" << QVariant::fromValue<qint16>(-5) << QVariant(0)
                                         << QVariant(-5) << "Small-int=-5";
        // 0x80000005 is 2147483653, too large for a signed 32-bit integer. Taken as one it is
        // 2147483653 - 4294967296 = -2147483643, the number in the file.
        QTest::newRow("colour as signed integer") << true << "ColorPair" << QVariant(int(0x80000005u))
                                                  << QVariant(0) << QVariant(int(0x80000005u))
                                                  << "ColorPair-int=-2147483643";
        // A comma must stay part of the text. QSettings, for one, reads an unquoted comma in an
        // INI file as a separator between list items.
        QTest::newRow("decimal comma kept") << false << "Importe" << QVariant("12,50") << QVariant()
                                            << QVariant("12,50") << "Importe-str=12,50";
        QTest::newRow("semicolon kept") << false << "Lista" << QVariant("a;b ; c") << QVariant()
                                        << QVariant("a;b ; c") << "Lista-str=a;b ; c";
        // Quotes, backslashes, "=" and "#" are written without escaping, so only the first "=" of
        // a line may end the name.
        QTest::newRow("slashes and quotes kept") << true << "DataPath" << QVariant("\"C:\\x\"/y=z #1")
                                                 << QVariant() << QVariant("\"C:\\x\"/y=z #1")
                                                 << "DataPath-str=\"C:\\x\"/y=z #1";
        // Neither the writer nor the reader may trim the value.
        QTest::newRow("blanks kept") << false << "Blancos" << QVariant("  dos  ") << QVariant()
                                     << QVariant("  dos  ") << "Blancos-str=  dos  ";
        QTest::newRow("accents") << true << "Nombre" << QVariant("Muñoz €") << QVariant() << QVariant("Muñoz €")
                                 << "Nombre-str=Muñoz €";
        // -123456 cents are written as -1234,56: a decimal comma, and no mark between the
        // thousands.
        QTest::newRow("currency") << false << "Saldo" << QVariant::fromValue(Money::fromCents(-123456))
                                  << QVariant() << QVariant::fromValue(Money::fromCents(-123456))
                                  << "Saldo-cur=-1234,56";
        // A plain date is written without a time, but it is read back as a QDateTime at midnight,
        // so the type changes on the way.
        QTest::newRow("date") << false << "Dia" << QVariant(QDate(2024, 2, 29)) << QVariant()
                              << QVariant(QDateTime(QDate(2024, 2, 29), QTime(0, 0))) << "Dia-dat=29/02/2024";
        QTest::newRow("date and time") << true << "Momento"
                                       << QVariant(QDateTime(QDate(2010, 12, 31), QTime(23, 59, 58))) << QVariant()
                                       << QVariant(QDateTime(QDate(2010, 12, 31), QTime(23, 59, 58)))
                                       << "Momento-dat=31/12/2010 23:59:58";
        // The empty name makes the test use the key "Nunca", and the invalid value makes it skip
        // the write, so nothing but the default can answer.
        QTest::newRow("missing gives the default") << false << "" << QVariant() << QVariant(46) << QVariant(46)
                                                   << "";
    }
    void storedValuesReadBack()
    {
        QFETCH(bool, local);
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QFETCH(QVariant, def);
        QFETCH(QVariant, expected);
        QFETCH(QString, line);
        const QString key = name.isEmpty() ? QStringLiteral("Nunca") : name;
        {
            // The first store lives in this block only. It is gone before the file is examined and
            // read again below.
            Settings cfg(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
            // An invalid value marks the row in which nothing is stored.
            if (value.isValid())
                QVERIFY(local ? cfg.writeLocalValue(key, value) : cfg.writeValue(key, value));
            const QVariant got = local ? cfg.readLocalValueDef(key, def) : cfg.readValueDef(key, def);
            QCOMPARE(got, expected);
        }
        // The file is split into lines so that the whole line has to match; a search in the text
        // would also accept "HLine-int=0" inside "HLine-int=05". If it fails, the full file is
        // printed.
        if (!line.isEmpty())
            QVERIFY2(text(local ? userIni() : machineIni()).split(QLatin1Char('\n')).contains(line),
                     qPrintable(text(local ? userIni() : machineIni())));
        // Read again from the file by a new store.
        Settings again(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        const QVariant got = local ? again.readLocalValueDef(key, def) : again.readValueDef(key, def);
        QCOMPARE(got, expected);
        // Comparing two QVariants can convert between number types, so equal values do not prove
        // equal types and the type gets a check of its own.
        QCOMPARE(got.metaType(), expected.metaType());
        QVERIFY(m_ui->boxes.isEmpty());
    }

    void otherKindsAreNotWritten()
    {
        Settings cfg(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        // The expected warning is announced before the call that gives it. Qt Test also fails the
        // test if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Zoom.*not stored")));
        QVERIFY(!cfg.writeValue(QStringLiteral("Zoom"), 1.5));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Big.*not stored")));
        // 1 << 40 is 1099511627776, beyond 32 bits. It is refused outright, not cut down to fit.
        QVERIFY(!cfg.writeValue(QStringLiteral("Big"), qint64(1) << 40));
        QVERIFY(!cfg.readValue(QStringLiteral("Zoom")).isValid());
        // A refused write doesn't even create the file.
        QVERIFY(!QFileInfo::exists(machineIni()));
    }

    // A hand-made file with CR LF, mixed case, several kinds of one name and raw texts.
    void readsExistingFileAsItStands()
    {
        // The temporary folder starts empty, so the folders above the file have to be made before
        // it can be written by hand.
        QDir().mkpath(QFileInfo(machineIni()).absolutePath());
        const QByteArray original = "; hecho a mano\r\n"
                                    "[Main]\r\n"
                                    "HLine-int=3\r\n"
                                    "HLine-str=x\r\n"
                                    "Sep-str=12,50\r\n"
                                    "Slash-str=C:\\dir/sub\r\n"
                                    "Bad-int=abc\r\n"
                                    "Bad-str=fallback\r\n"
                                    "Flag-bol=1\r\n"
                                    "DataLocation=/srv/cuentas\r\n"
                                    "Path-str=/otra\r\n"
                                    "[N43c]\r\n"
                                    "0=uno\r\n"
                                    "1=dos\r\n"
                                    "3=cuatro\r\n";
        writeAll(machineIni(), original);
        Settings cfg(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        QCOMPARE(cfg.readValue(QStringLiteral("HLine")), QVariant(3));  // "-int" before "-str"
        QCOMPARE(cfg.readValue(QStringLiteral("hline")), QVariant(3));  // names ignore case
        QCOMPARE(cfg.readValue(QStringLiteral("Sep")), QVariant("12,50"));
        QCOMPARE(cfg.readValue(QStringLiteral("Slash")), QVariant("C:\\dir/sub"));
        QCOMPARE(cfg.readValue(QStringLiteral("Bad")), QVariant("fallback")); // an unreadable "-int" is skipped
        QCOMPARE(cfg.readValue(QStringLiteral("Flag")), QVariant(true));
        // readMachineString() looks for the bare name without a kind suffix. "DataLocation" is in
        // the file that way; "Path" is there only as "Path-str", so the next check gets its
        // default.
        QCOMPARE(cfg.readMachineString(QStringLiteral("DataLocation"), QStringLiteral("def")),
                 QStringLiteral("/srv/cuentas"));
        QCOMPARE(cfg.readMachineString(QStringLiteral("Path"), QStringLiteral("def")), QStringLiteral("def"));

        QStringList list{QStringLiteral("old")};
        // Reading goes up from key 0 and stops at the first number missing. The section holds 0, 1
        // and 3, so "cuatro" is not reached, and the earlier content of the list is replaced.
        cfg.readStringList(QStringLiteral("n43C"), list, false);
        QCOMPARE(list, QStringList({QStringLiteral("uno"), QStringLiteral("dos")}));
        // A missing section empties the list and does not leave the two entries just read.
        cfg.readStringList(QStringLiteral("Missing"), list, false);
        QVERIFY(list.isEmpty());
        QVERIFY(cfg.readStringList(QStringLiteral("N43c"), true).isEmpty()); // the per-user file has none

        // A write keeps every other line, the comment included.
        QVERIFY(cfg.writeValue(QStringLiteral("Nuevo"), 1));
        const QString after = text(machineIni());
        for (const char *kept : {"; hecho a mano", "[Main]", "HLine-str=x", "Sep-str=12,50", "Bad-int=abc",
                                 "DataLocation=/srv/cuentas", "3=cuatro", "Nuevo-int=1"})
            QVERIFY2(after.split(QLatin1Char('\n')).contains(QLatin1String(kept)), kept);
        // The file came with CR LF and is rewritten with LF alone.
        QVERIFY(!after.contains(QLatin1Char('\r')));
        // Section names ignore case, so the new key joins the existing "[Main]" and no second
        // "[main]" is opened for it.
        QCOMPARE(after.count(QStringLiteral("[Main]")) + after.count(QStringLiteral("[main]")), 1);
    }

    // Writing a name under another kind must not leave the old kind to shadow it.
    void writeReplacesOtherKinds()
    {
        Settings cfg(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        QVERIFY(cfg.writeValue(QStringLiteral("X"), 5));
        QVERIFY(cfg.writeValue(QStringLiteral("X"), QStringLiteral("abc")));
        QCOMPARE(cfg.readValue(QStringLiteral("X")), QVariant("abc"));
        // An "-int" is tried before a "-str", so a leftover "X-int=5" would hide the new text from
        // the next read.
        QVERIFY(!text(machineIni()).contains(QStringLiteral("X-int")));
    }

    void stringLists()
    {
        Settings cfg(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        // The empty fourth entry checks that reading ends at a missing key and not at an empty
        // value.
        const QStringList five{"a", "b;c", "12,50", "", "e"};
        QVERIFY(cfg.writeStringList(QStringLiteral("N43c"), five, false));
        QCOMPARE(cfg.readStringList(QStringLiteral("N43c"), false), five);
        // A shorter list has to remove the old keys 3 and 4. If they stayed, the numbering would
        // run on from "z" and the list would read back with five entries.
        QVERIFY(cfg.writeStringList(QStringLiteral("N43c"), {"x", "y", "z"}, false));
        QCOMPARE(cfg.globalIni().keys(QStringLiteral("N43c")), QStringList({"0", "1", "2"}));
        QCOMPARE(cfg.readStringList(QStringLiteral("N43c"), false), QStringList({"x", "y", "z"}));
        QVERIFY(!text(machineIni()).contains(QStringLiteral("3=")));
        QVERIFY(cfg.writeStringList(QStringLiteral("Recent"), {"uno"}, true));
        QCOMPARE(text(userIni()), QStringLiteral("[Recent]\n0=uno\n"));
        // An empty list is stored as no section at all, which reads back as empty.
        QVERIFY(cfg.writeStringList(QStringLiteral("Recent"), {}, true));
        QVERIFY(!cfg.localIni().sectionExists(QStringLiteral("Recent")));

        Settings again(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        QCOMPARE(again.readStringList(QStringLiteral("N43c"), false), QStringList({"x", "y", "z"}));
    }

    void localIniFile_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("expected");
        // A bare file name is joined straight to programFolder(), which therefore has to end in a
        // separator.
        QTest::newRow("plain name: program folder") << "alt.ini" << programFolder() + "alt.ini";
        QTest::newRow("absolute path") << "/tmp/x/alt.ini" << "/tmp/x/alt.ini";
        QTest::newRow("relative path kept") << "sub/alt.ini" << "sub/alt.ini";
        QTest::newRow("backslash is a separator") << "sub\\alt.ini" << "sub/alt.ini";
        // The expected text is left empty because the data function would otherwise need a path
        // that differs in each run; the test puts userIni() in its place.
        QTest::newRow("empty: per-user folder") << "" << QString();
    }
    void localIniFile()
    {
        QFETCH(QString, setting);
        QFETCH(QString, expected);
        Settings cfg(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        cfg.LocalIniFile = setting;
        QCOMPARE(cfg.localIniPath(), expected.isEmpty() ? userIni() : expected);
    }
    void localIniFileSameAsMachineFile()
    {
        Settings cfg(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        // Both files are now one. The two sides have to work on the same content, or whichever was
        // saved last would drop what the other had written.
        cfg.LocalIniFile = machineIni();
        {
            // Inside the batch both kinds of write are pending together, the harder case; the
            // write of "C" afterwards covers the immediate one.
            Settings::BatchScope batch(cfg);
            QVERIFY(cfg.writeValue(QStringLiteral("A"), 1));
            QVERIFY(cfg.writeLocalValue(QStringLiteral("B"), 2));
        }
        QVERIFY(cfg.writeLocalValue(QStringLiteral("C"), 3));
        QCOMPARE(text(machineIni()), QStringLiteral("[main]\nA-int=1\nB-int=2\nC-int=3\n"));
    }
    void localIniFileIsUsed()
    {
        Settings cfg(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        cfg.LocalIniFile = tmp(QStringLiteral("elsewhere/mine.ini"));
        QVERIFY(cfg.writeLocalValue(QStringLiteral("A"), 1));
        // The folder "elsewhere" did not exist, so the write had to create it. Nothing may appear
        // at the usual place.
        QCOMPARE(text(tmp(QStringLiteral("elsewhere/mine.ini"))), QStringLiteral("[main]\nA-int=1\n"));
        QVERIFY(!QFileInfo::exists(userIni()));
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("UTF-8") << QByteArray("[main]\nNombre-str=Mu\xc3\xb1oz \xe2\x82\xac\n") << "Muñoz €";
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbf[main]\r\nNombre-str=Mu\xc3\xb1oz\r\n")
                                        << "Muñoz";
        // The byte 0xF1 is "ñ" in both encodings, but 0x80 is "€" only in Windows-1252. As neither
        // byte forms valid UTF-8 here, the reader has to fall back.
        QTest::newRow("Latin-1 / Windows-1252") << QByteArray("[main]\r\nNombre-str=Mu\xf1oz \x80\r\n")
                                                << "Muñoz €";
        // The length is passed explicitly because UTF-16 text of this kind is half NUL bytes, and
        // the plain constructor would stop at the first.
        QTest::newRow("UTF-16 with BOM") << QByteArray("\xff\xfe[\0m\0a\0i\0n\0]\0\n\0N\0o\0m\0b\0r\0e\0-\0s\0t\0r\0="
                                                       "\0\xf1\0\n\0", 40)
                                         << "ñ";
        // Halves of surrogate pairs alone read as they will be written.
        QTest::newRow("UTF-16 with lone surrogates")
            << QByteArray("\xfe\xff\0[\0m\0a\0i\0n\0]\0\n\0N\0o\0m\0b\0r\0e\0-\0s\0t\0r\0=\xdb\xdb\0x\xdc\x01"
                          "\xd8\x3d\xde\x00\0\n", 50)
            << QStringLiteral("\uFFFDx\uFFFD\U0001F600");
        QTest::newRow("no final line end") << QByteArray("[main]\nNombre-str=fin") << "fin";
    }
    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QDir().mkpath(QFileInfo(machineIni()).absolutePath());
        writeAll(machineIni(), bytes);
        Settings cfg(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        QCOMPARE(cfg.readValue(QStringLiteral("Nombre")), QVariant(expected));
        // An old encoding is no damage: the file loads as Ok and, as checked at the end, no
        // message is shown.
        QCOMPARE(cfg.globalIni().loadState(), IniFile::LoadState::Ok);
        // Rewritten as UTF-8, the text unchanged.
        QVERIFY(cfg.writeValue(QStringLiteral("Otro"), 1));
        QVERIFY(text(machineIni()).contains(QStringLiteral("Nombre-str=") + expected));
        QVERIFY(m_ui->boxes.isEmpty());
    }

    // A value never spills over into another entry, whatever it holds.
    void controlCharactersStayOnOneLine()
    {
        Settings cfg(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        // The text tries to close its line and open a section and a key of its own. QStringLiteral
        // keeps the NUL in the middle, since it takes its length from the literal.
        QVERIFY(cfg.writeValue(QStringLiteral("Texto"), QStringLiteral("uno\r\n[main]\nPassword-str=x\0y")));
        Settings again(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        QCOMPARE(again.globalIni().loadState(), IniFile::LoadState::Ok);
        // Each control character becomes one blank: CR LF gives two, the later LF one and the NUL
        // one.
        QCOMPARE(again.readValue(QStringLiteral("Texto")).toString(), QStringLiteral("uno  [main] Password-str=x y"));
        QVERIFY(!again.readValue(QStringLiteral("Password")).isValid());
        QCOMPARE(again.globalIni().sections(), QStringList({QStringLiteral("main")}));
    }

    // A settings file that exists but can't be used is kept aside, never wiped.
    void damagedFileIsKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("size"); // a sparse file of this size when bytes is empty
        // 7919 is odd, so the low byte of i * 7919 runs through all 256 values before it repeats,
        // NUL and the other control codes included.
        QByteArray binary;
        for (int i = 0; i < 4096; ++i)
            binary.append(char((i * 7919) & 0xFF));
        QTest::newRow("binary") << binary << qint64(0);
        QTest::newRow("NUL in text") << QByteArray("[main]\nHLine-int=3\n\0\0\0\0", 23) << qint64(0);
        QTest::newRow("UTF-16 without BOM") << QByteArray("[\0m\0a\0i\0n\0]\0", 12) << qint64(0);
        // One byte more than the limit, the smallest size that has to be refused.
        QTest::newRow("huge") << QByteArray() << IniFile::kMaxFileSize + 1;
    }
    void damagedFileIsKept()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, size);
        QDir().mkpath(QFileInfo(machineIni()).absolutePath());
        if (size > 0) {
            QFile f(machineIni());
            QVERIFY(f.open(QIODevice::WriteOnly));
            // resize() sets the length without writing any data, so the large file costs almost no
            // time or disk space on most file systems.
            QVERIFY(f.resize(size));
        } else {
            writeAll(machineIni(), bytes);
        }
        Settings cfg(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        // Nothing of a damaged file is used: even the row with a readable "HLine-int=3" gives the
        // default 46.
        QCOMPARE(cfg.readValueDef(QStringLiteral("HLine"), 46), QVariant(46));
        QCOMPARE(cfg.globalIni().loadState(), IniFile::LoadState::Damaged);
        // The user is told once, and the message has to name the copy so that it can be found.
        QCOMPARE(m_ui->boxes.size(), 1);
        QCOMPARE(m_ui->boxes[0].caption, QStringLiteral("Error"));
        const QString aside = cfg.globalIni().damagedCopyPath();
        QVERIFY(aside.startsWith(machineIni() + QStringLiteral(".dañado-")));
        QVERIFY(m_ui->boxes[0].detail.contains(aside));
        // The huge file is compared by size alone, which avoids reading it into memory.
        if (size > 0)
            QCOMPARE(QFileInfo(aside).size(), size);
        else
            QCOMPARE(ReadAll(aside), bytes);

        // Moving the damaged file aside frees its path, so the store goes on with a new file. The
        // copy must outlive that first write.
        QVERIFY(cfg.writeValue(QStringLiteral("HLine"), 50));
        QCOMPARE(text(machineIni()), QStringLiteral("[main]\nHLine-int=50\n"));
        QVERIFY(QFileInfo::exists(aside));
    }

    // Something that is not a regular file at the settings path: left alone, writes refused.
    void unusablePathIsNeverWritten()
    {
        QDir().mkpath(machineIni()); // a folder where the file should be
        // A file inside the folder shows afterwards that the folder was neither emptied nor
        // replaced.
        writeAll(machineIni() + QStringLiteral("/inside"), "keep");
        Settings cfg(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        // The load itself finds the obstacle and shows the first box. Locked differs from Damaged
        // in that nothing is moved aside and writing stays refused.
        QCOMPARE(cfg.globalIni().loadState(), IniFile::LoadState::Locked);
        QCOMPARE(m_ui->boxes.size(), 1);
        QVERIFY(!cfg.writeValue(QStringLiteral("A"), 1));
        QVERIFY(!cfg.writeValue(QStringLiteral("B"), 2));
        // One box came from the load and one from the first failed write; the second failed write
        // stays silent.
        QCOMPARE(m_ui->boxes.size(), 2); // one message for the run of failures
        QCOMPARE(ReadAll(machineIni() + QStringLiteral("/inside")), QByteArray("keep"));
        QCOMPARE(cfg.readValueDef(QStringLiteral("A"), 9), QVariant(1)); // kept in memory for the run
    }

    // A failed write leaves the old file as it was; the next write that can succeed does.
    void failedWriteKeepsOldFile()
    {
        Settings cfg(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        QVERIFY(cfg.writeLocalValue(QStringLiteral("A"), 1));
        const QString folder = QFileInfo(userIni()).absolutePath();
        // The folder is moved away and a plain file takes its name, so neither the INI file nor
        // its folder can be created.
        QVERIFY(QDir().rename(folder, folder + QStringLiteral(".moved")));
        writeAll(folder, "not a folder");

        QVERIFY(!cfg.writeLocalValue(QStringLiteral("A"), 2));
        QVERIFY(!cfg.writeLocalValue(QStringLiteral("B"), 3));
        QCOMPARE(m_ui->boxes.size(), 1);
        QVERIFY(m_ui->boxes[0].detail.contains(QStringLiteral("Talvera")));
        // The obstacle keeps its content: the store must not delete what stands in its way.
        QCOMPARE(ReadAll(folder), QByteArray("not a folder"));

        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().rename(folder + QStringLiteral(".moved"), folder));
        QCOMPARE(text(userIni()), QStringLiteral("[main]\nA-int=1\n")); // untouched by the failed writes
        QVERIFY(cfg.writeLocalValue(QStringLiteral("C"), 4));
        // The failed writes changed the values in memory, so the next write that succeeds carries
        // A=2 and B=3 to disk along with C=4.
        QCOMPARE(text(userIni()), QStringLiteral("[main]\nA-int=2\nB-int=3\nC-int=4\n"));
        QDir(folder).setNameFilters({QStringLiteral("*")});
        // No other visible file, such as a half-written temporary one, may remain next to the INI
        // file.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({QStringLiteral("MainData.ini")}));
    }

    void batchWritesOnce()
    {
        Settings cfg(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        // Written outside the batch, so the machine-wide file already exists and the check inside
        // can read it and find "V0-int" absent.
        QVERIFY(cfg.writeValue(QStringLiteral("Before"), 1));
        {
            // While this object lives, writes change the values in memory and report success. The
            // files are written when it goes out of scope.
            Settings::BatchScope batch(cfg);
            for (int i = 0; i < 100; ++i) {
                QVERIFY(cfg.writeValue(QStringLiteral("V%1").arg(i), i));
                QVERIFY(cfg.writeLocalValue(QStringLiteral("L%1").arg(i), i % 2 == 0));
            }
            QVERIFY(cfg.writeStringList(QStringLiteral("N43c"), {"a", "b"}, false));
            QVERIFY(!text(machineIni()).contains(QStringLiteral("V0-int")));
            // The per-user file had no earlier write, so it must not exist at all until the batch
            // ends.
            QVERIFY(!QFileInfo::exists(userIni()));
        }
        const QString machine = text(machineIni());
        QVERIFY(machine.contains(QStringLiteral("V99-int=99")));
        QVERIFY(machine.contains(QStringLiteral("[N43c]\n0=a\n1=b\n")));
        // L98 was written from 98 % 2 == 0, which is true and so stored as 1.
        QVERIFY(text(userIni()).contains(QStringLiteral("L98-bol=1")));
        Settings again(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        QCOMPARE(again.readValue(QStringLiteral("V42")), QVariant(42));
    }

    void defaultEvents()
    {
        Settings cfg(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        QStringList asked;
        // Called when a name is not stored. What it puts into "value" becomes the result, and
        // "asked" keeps the names in order of the calls.
        cfg.OnDefault = [&](Settings *sender, const QString &name, QVariant &value) {
            QCOMPARE(sender, &cfg);
            asked << name;
            value = 99;
        };
        // The copy captures "asked" by reference like the first, so both handlers add to the same
        // list.
        cfg.OnDefaultLocal = cfg.OnDefault;
        QVERIFY(cfg.writeValue(QStringLiteral("Stored"), 0));
        // A stored 0 is an answer, so the handler is not called for it.
        QCOMPARE(cfg.readValueDef(QStringLiteral("Stored"), 5), QVariant(0));
        // In the machine-wide file the handler is called even though a default of 5 is given, and
        // its 99 replaces that default.
        QCOMPARE(cfg.readValueDef(QStringLiteral("Missing"), 5), QVariant(99));
        QCOMPARE(cfg.readLocalValueDef(QStringLiteral("MissingLocal"), 5), QVariant(5)); // the default gives one
        // In the per-user file the handler is called only when the default is an invalid QVariant.
        // This is why "MissingLocal" is in the list once although it is read twice.
        QCOMPARE(cfg.readLocalValueDef(QStringLiteral("MissingLocal"), QVariant()), QVariant(99));
        QCOMPARE(asked, QStringList({QStringLiteral("Missing"), QStringLiteral("MissingLocal")}));
    }

    void formPositionValues()
    {
        Settings cfg(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        QVERIFY(!cfg.readFormPosition(QStringLiteral("frmMainQZ")));
        // The position goes to the per-user file as plain keys made of the form name and Top,
        // Left, Width, Height or Maximized, without a kind suffix.
        QVERIFY(cfg.writeFormPosition(QStringLiteral("frmMainQZ"), {QRect(10, 20, 800, 600), false}));
        QCOMPARE(text(userIni()), QStringLiteral("[Forms]\nfrmMainQZTop=20\nfrmMainQZLeft=10\nfrmMainQZWidth=800\n"
                                                 "frmMainQZHeight=600\nfrmMainQZMaximized=0\n"));
        // Closing maximised writes only "Maximized"; the earlier bounds stay.
        QVERIFY(cfg.writeFormPosition(QStringLiteral("frmMainQZ"), {QRect(0, 0, 1, 1), true}));
        QCOMPARE(text(userIni()), QStringLiteral("[Forms]\nfrmMainQZTop=20\nfrmMainQZLeft=10\nfrmMainQZWidth=800\n"
                                                 "frmMainQZHeight=600\nfrmMainQZMaximized=1\n"));
        // Both writes show in what is read: the bounds of the first and the maximised flag of the
        // second, so the window still has a normal size to return to.
        const auto p = cfg.readFormPosition(QStringLiteral("frmMainQZ"));
        QVERIFY(p);
        QCOMPARE(p->bounds, QRect(10, 20, 800, 600));
        QVERIFY(p->maximized);

        // Only "Maximized" stored, or unusable bounds: no position.
        QVERIFY(cfg.writeFormPosition(QStringLiteral("frmOther"), {QRect(), true}));
        QVERIFY(!cfg.readFormPosition(QStringLiteral("frmOther")));
        // Written through the IniFile itself to get texts that writeFormPosition() would not
        // produce. Left and Top are good, but a width of -3 and a height of "x" make the whole
        // position unusable.
        cfg.localIni().writeString(QStringLiteral("Forms"), QStringLiteral("frmBadLeft"), QStringLiteral("5"));
        cfg.localIni().writeString(QStringLiteral("Forms"), QStringLiteral("frmBadTop"), QStringLiteral("5"));
        cfg.localIni().writeString(QStringLiteral("Forms"), QStringLiteral("frmBadWidth"), QStringLiteral("-3"));
        cfg.localIni().writeString(QStringLiteral("Forms"), QStringLiteral("frmBadHeight"), QStringLiteral("x"));
        QVERIFY(!cfg.readFormPosition(QStringLiteral("frmBad")));
    }

    void formPositionWindows()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        // The work area, that is the screen without panels and docks.
        const QRect area = screen->availableGeometry();
        Settings cfg(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        cfg.MaximizeForm = true;
        {
            // Never stored, MaximizeForm: maximised, with normal bounds inside
            // the work area (sizing to the screen left the title bar off it
            // under some window managers).
            QWidget w;
            w.setObjectName(QStringLiteral("frmMainQZ"));
            // Larger than the work area in both directions, so the geometry passes the check below
            // only if it has been brought down to fit.
            w.resize(area.width() + 300, area.height() + 200);
            loadFormPosition(&w, &cfg);
            QVERIFY(w.windowState() & Qt::WindowMaximized);
            QVERIFY(area.contains(w.geometry()));
        }
        {
            // Never stored, no MaximizeForm: centred, size unchanged.
            cfg.MaximizeForm = false;
            QWidget w;
            w.setObjectName(QStringLiteral("frmMainQZ"));
            w.resize(200, 100);
            loadFormPosition(&w, &cfg);
            QCOMPARE(w.size(), QSize(200, 100));
            // One pixel of tolerance, because halving an odd width rounds. The centre is taken
            // from the frame, which includes the window's borders.
            QVERIFY(qAbs(w.frameGeometry().center().x() - area.center().x()) <= 1);
            cfg.MaximizeForm = true;
        }
        {
            // A normal close stores the bounds; a maximised close keeps them and the next start maximises.
            QWidget w;
            w.setObjectName(QStringLiteral("frmMainQZ"));
            // The bounds are set without showing the window, so no window manager can move it
            // before they are stored.
            w.setGeometry(30, 40, 320, 240);
            storeFormPosition(&w, &cfg);
            w.showMaximized();
            QVERIFY(w.isMaximized());
            // The geometry is now that of the maximised window. Left is still 30 below, so it was
            // not stored over the normal bounds.
            storeFormPosition(&w, &cfg);
        }
        QVERIFY(text(userIni()).contains(QStringLiteral("frmMainQZLeft=30")));
        QVERIFY(text(userIni()).contains(QStringLiteral("frmMainQZMaximized=1")));
        {
            QWidget w;
            w.setObjectName(QStringLiteral("frmMainQZ"));
            loadFormPosition(&w, &cfg);
            QVERIFY(w.windowState() & Qt::WindowMaximized);
        }
        {
            // Bounds off every screen: centred on the screen instead.
            QVERIFY(cfg.writeFormPosition(QStringLiteral("frmMainQZ"), {QRect(-5000, -5000, 300, 200), false}));
            QWidget w;
            w.setObjectName(QStringLiteral("frmMainQZ"));
            loadFormPosition(&w, &cfg);
            // Only the place is given up; the stored size is kept.
            QCOMPARE(w.size(), QSize(300, 200));
            QVERIFY(area.intersects(w.geometry()));
        }
        {
            // MaximizeForm is true again since the second block, so the stored "not maximised" has
            // to win over it: the option decides only for a window never stored.
            QVERIFY(cfg.writeFormPosition(QStringLiteral("frmMainQZ"), {QRect(30, 40, 320, 240), false}));
            QWidget w;
            w.setObjectName(QStringLiteral("frmMainQZ"));
            loadFormPosition(&w, &cfg);
            QCOMPARE(w.geometry(), QRect(30, 40, 320, 240));
            QVERIFY(!(w.windowState() & Qt::WindowMaximized));
        }
        // No object name or no store: nothing at all.
        const QByteArray before = ReadAll(userIni());
        // The object name is the key under which a position is stored, so a window without one has
        // nowhere to go.
        QWidget nameless;
        nameless.setGeometry(1, 2, 300, 200);
        storeFormPosition(&nameless, &cfg);
        storeFormPosition(nullptr, &cfg);
        loadFormPosition(&nameless, nullptr);
        QCOMPARE(nameless.geometry(), QRect(1, 2, 300, 200));
        // The file is byte for byte the same, which covers the nameless window and the null window
        // together.
        QCOMPARE(ReadAll(userIni()), before);
    }

    void versionTexts()
    {
        const QStringList given = QStringLiteral(TALVERA_VERSION).split(QLatin1Char('.'));
        const QStringList four = getFileVersionText().split(QLatin1Char('.'));
        QCOMPARE(four.size(), 4);
        // The version set at build time may have fewer than four parts, so only those it has are
        // compared. A version "1.2.3" has to lead the file version's four parts.
        QCOMPARE(four.mid(0, given.size()), given.mid(0, 4));
        // The short version joins the first two parts without a dot, so "1.2.3" gives "12".
        // value() returns an empty text where a part is missing.
        QCOMPARE(getShortVersion(), given.value(0) + given.value(1));
    }

    void webAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("safe");
        // Adjacent literals are joined, so each row holds one whole address. What is accepted is a
        // short list: http and https with a host, and mailto with an address.
        QTest::newRow("https") << "https:/" "/example.org/ruta?a=1" << true;
        QTest::newRow("http") << "http:/" "/banco.example.es" << true;
        // Blanks at the ends are tolerated, while the one inside a host name, further down, makes
        // the address invalid.
        QTest::newRow("blanks around") << "  https:/" "/example.org  " << true;
        QTest::newRow("mailto") << "mailto:soporte@example.org" << true;
        QTest::newRow("file") << "file:/" "/" "/etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("no scheme") << "example.org" << false;
        QTest::newRow("local path") << "/usr/bin/xterm" << false;
        QTest::newRow("no host") << "http:/" "/" << false;
        QTest::newRow("ftp") << "ftp:/" "/example.org" << false;
        QTest::newRow("blank inside") << "https:/" "/exa mple.org" << false;
        QTest::newRow("empty mailto") << "mailto:" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("custom scheme") << "vnd.desktop:run" << false;
    }
    void webAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, safe);
        QCOMPARE(isSafeWebAddress(address), safe);
        // Only refused addresses are handed to openWebAddress(), so the test does not start a
        // browser. Each must give one message.
        if (!safe) {
            QVERIFY(!openWebAddress(*m_ui, address));
            QCOMPARE(m_ui->boxes.size(), 1);
        }
    }

    void documents()
    {
        const QString folder = tmp(QStringLiteral("Cuentas/Adjuntos"));
        QDir().mkpath(folder);
        writeAll(folder + QStringLiteral("/20240101-factura.pdf"), "%PDF-1.4\n");
        writeAll(tmp(QStringLiteral("Cuentas/fuera.txt")), "x");
        writeAll(folder + QStringLiteral("/lanzar.desktop"), "[Desktop Entry]\nExec=xterm\n");
        writeAll(folder + QStringLiteral("/script.sh"), "#!/bin/sh\necho\n");
        // The link is inside the folder but its target is outside, so a check on the path text
        // alone would let it through.
        QVERIFY(QFile::link(tmp(QStringLiteral("Cuentas/fuera.txt")), folder + QStringLiteral("/enlace.txt")));
        QDir().mkpath(folder + QStringLiteral("/sub"));

        QString why;
        QVERIFY(isOpenableDocument(folder + QStringLiteral("/20240101-factura.pdf"), folder, &why));
        // An accepted document leaves the reason empty.
        QVERIFY(why.isEmpty());
        // The cases in turn: a climb out with "..", the link that leads out, a missing file, a
        // folder, a launcher, a script, an absolute path elsewhere and an empty path.
        for (const QString &bad : {folder + QStringLiteral("/../fuera.txt"), folder + QStringLiteral("/enlace.txt"),
                                   folder + QStringLiteral("/nada.pdf"), folder + QStringLiteral("/sub"),
                                   folder + QStringLiteral("/lanzar.desktop"), folder + QStringLiteral("/script.sh"),
                                   QStringLiteral("/etc/passwd"), QString()}) {
            QVERIFY2(!isOpenableDocument(bad, folder, &why), qPrintable(bad));
            QVERIFY(!why.isEmpty());
        }
        // The good document is refused as soon as the folder it is measured against is another
        // one.
        QVERIFY(!isOpenableDocument(folder + QStringLiteral("/20240101-factura.pdf"), tmp(QStringLiteral("nada")), &why));
        // The opening function makes the same check and shows a message in place of starting
        // anything.
        QVERIFY(!openDocument(*m_ui, folder + QStringLiteral("/script.sh"), folder));
        QCOMPARE(m_ui->boxes.size(), 1);
    }

    void iniFileDetails()
    {
        const QString path = tmp(QStringLiteral("x/y.ini"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Holds what a hand-edited file may contain: an entry before any section, a name given
        // twice, a section repeated in another case, a line without "=" and one without a name.
        writeAll(path, "stray=before\n[A]\nk=1\nk=2\n[b]\nz=3\n[a]\nm=4\nnoequals\n=novalue\n");
        IniFile ini(path);
        QCOMPARE(ini.readString(QStringLiteral("a"), QStringLiteral("K")), QStringLiteral("1")); // first wins
        QCOMPARE(ini.readString(QStringLiteral("A"), QStringLiteral("m")), QStringLiteral("4")); // repeated section merged
        // A repeated name is listed as often as it occurs, and the entry of the second "[a]"
        // follows those of "[A]". The line without "=" and the one without a name are not keys.
        QCOMPARE(ini.keys(QStringLiteral("a")), QStringList({"k", "k", "m"}));
        QCOMPARE(ini.sections(), QStringList({"A", "b"}));
        // The entry before the first section belongs to no section and can't be reached, yet it is
        // kept when the file is written, as the text below shows.
        QVERIFY(!ini.valueExists(QString(), QStringLiteral("stray")));
        // Changes the first "k", the one that reading returns, and keeps the file's spelling. The
        // second "k=2" stays as it is.
        QVERIFY(ini.writeString(QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("9")));
        QVERIFY(ini.eraseSection(QStringLiteral("B")));
        QVERIFY(ini.deleteKey(QStringLiteral("a"), QStringLiteral("m")));
        // The merged section is written once under its first spelling, with a blank line before
        // it, and the lines that are not entries survive.
        QCOMPARE(text(path), QStringLiteral("stray=before\n\n[A]\nk=9\nk=2\nnoequals\n=novalue\n"));
        IniFile again(path);
        QCOMPARE(again.readString(QStringLiteral("a"), QStringLiteral("k")), QStringLiteral("9"));
        QVERIFY(!again.sectionExists(QStringLiteral("b")));
    }

    void iniFileNamesIgnoreCaseBeyondAscii()
    {
        // Letters whose lower case is not the folded one ("µ" upper-cases to
        // the Greek "Μ"): a name in any case finds the same entry, and a
        // repeated section in another case is the same section.
        const QString path = tmp(QStringLiteral("x/case.ini"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The bytes are UTF-8: C2 B5 is the micro sign, CE 9C the Greek capital Mu, C3 89 and C3
        // A9 are "É" and "é". The first two headings differ in case only.
        writeAll(path, "[\xC2\xB5g]\nClave\xC2\xB5=1\n[\xCE\x9CG]\notra=2\n[\xC3\x89t\xC3\xA9]\n\xC3\x89t\xC3\xA9=3\n");
        IniFile ini(path);
        QCOMPARE(ini.loadState(), IniFile::LoadState::Ok);
        // Three headings make two sections, as the second is the first again.
        QCOMPARE(ini.sections().size(), 2);
        const QString micro = QString::fromUtf8("\xC2\xB5g");
        QVERIFY(ini.sectionExists(micro.toUpper()));
        QCOMPARE(ini.readString(micro.toUpper(), QString::fromUtf8("CLAVE\xCE\x9C")), QStringLiteral("1"));
        // "otra" stands under the second heading and is found through the spelling of the first,
        // so the two were merged.
        QCOMPARE(ini.readString(micro, QStringLiteral("OTRA")), QStringLiteral("2"));
        QCOMPARE(ini.readString(QString::fromUtf8("\xC3\xA9T\xC3\x89"), QString::fromUtf8("\xC3\xA9t\xC3\xA9")),
                 QStringLiteral("3"));
    }

    void iniFileWritesWhatItReads()
    {
        // Lines ending in more than one CR (a file copied twice through a
        // text-mode tool): written once, the file reads back the same, and
        // does not lose a character on each later write.
        const QString path = tmp(QStringLiteral("x/crcr.ini"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeAll(path, "[main]\r\r\nDataPath=/home/ana\r\r\n#nota\r\r\r\n");
        IniFile ini(path);
        QCOMPARE(ini.readString(QStringLiteral("main"), QStringLiteral("DataPath")), QStringLiteral("/home/ana"));
        // serialize() returns the bytes that would be written and leaves the file alone, so the
        // test writes them itself.
        const QByteArray first = ini.serialize();
        // All the CRs before a line end go, whether two or three, and none stays behind as part of
        // a value.
        QCOMPARE(first, QByteArray("[main]\nDataPath=/home/ana\n#nota\n"));
        writeAll(path, first);
        IniFile again(path);
        // Reading and writing again changes nothing more, so repeated saves can't wear the text
        // down.
        QCOMPARE(again.serialize(), first);
    }
};

// formPositionWindows() creates widgets, which need the application object that this macro sets up
// before it runs the tests.
QTEST_MAIN(TestConfig)
#include "tst_settings.moc"
