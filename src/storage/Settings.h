#pragma once

#include "storage/IniFile.h"
#include "model/UserPrompts.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// The program's settings store: named, typed values and string lists in two
// "MainData.ini" files, one machine-wide and one per user.
//
// Values live in section "main" under their name followed by a kind suffix:
//   "-int"  integers (any width that fits 32 bits signed, one byte included): decimal text
//   "-cur"  Money: "1234,56"
//   "-dat"  QDate / QDateTime: "dd/MM/yyyy HH:mm:ss"
//   "-bol"  bool: "1" or "0"
//   "-str"  QString: the text itself, raw
// Values of any other kind are not written. A read tries "-int", "-str",
// "-cur", "-dat", "-bol" in that order; a stored False, 0 or "" is a value,
// the default applies only when no suffix of the name is stored.
// A string list has a section of its own named after the list, keys "0", "1", ...
// Window positions go to the per-user file, section "Forms".
//
// Locations (XDG):
//   per-user      $XDG_CONFIG_HOME/<Company>/<Product>/MainData.ini (or LocalIniFile)
//   machine-wide  <first XDG_CONFIG_DIRS entry, /etc/xdg>/<Company>/<Product>/MainData.ini
//                 when that folder is writable, else $XDG_DATA_HOME/<Company>/<Product>/common/MainData.ini
class Settings
{
public:
    // Sender, value name, value (the handler may fill it).
    using DefaultEvent = std::function<void(Settings *sender, const QString &cName, QVariant &value)>;

    // `prompts`: where a file that cannot be read or written is reported.
    explicit Settings(UserPrompts &prompts, const QString &company = QStringLiteral("Quorvane"),
                     const QString &product = QStringLiteral("Zedizid"));
    ~Settings(); // writes what a batch left unwritten

    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

    UserPrompts &prompts() const { return m_prompts; }

    QString Company;
    QString Product;
    bool SaveFormPosition = true; // the window glue restores and stores the owner's position
    bool MaximizeForm = false;    // with no stored position, the window takes the screen's work area
    // Explicit per-user file: a plain name is a file in the program's folder;
    // a value holding a "/" (or "\") is the whole path.
    QString LocalIniFile;
    DefaultEvent OnDefault;      // a machine-wide value is missing
    DefaultEvent OnDefaultLocal; // a per-user value is missing and the default gives none

    // Opens both files (folders created when missing). Called once the
    // properties are set; the first read or write opens them too.
    void Loaded();
    void openGlobalIni();
    void openLocalIni();
    bool IsLoaded() const { return m_global && m_local; }

    QString globalIniPath() const;
    QString localIniPath() const;
    IniFile &globalIni();
    IniFile &localIni();

    // Machine-wide and per-user values. A write returns false when the file
    // could not be written (the user has been told) or the kind is not stored.
    bool writeValue(const QString &name, const QVariant &value);
    bool writeLocalValue(const QString &name, const QVariant &value);
    QVariant readValue(const QString &name);                  // invalid QVariant when none
    QVariant readValueDef(const QString &name, const QVariant &def);
    QVariant readLocalValue(const QString &name);             // invalid QVariant when none
    QVariant readLocalValueDef(const QString &name, const QVariant &def);

    // Replaces the stored list (section erased, then "0", "1", ...). The list's
    // name is its section: never "main" or "Forms".
    bool writeStringList(const QString &name, const QStringList &list, bool local);
    // Clears the list and adds the entries "0", "1", ... up to the first missing index.
    void readStringList(const QString &name, QStringList &list, bool local);
    QStringList readStringList(const QString &name, bool local);

    // A machine-wide string stored under that exact name (no kind suffix) in
    // section "main", such as "DataLocation"; the default when absent.
    QString readMachineString(const QString &name, const QString &def);

    // Window position of a form (per-user section "Forms", keys <form>Top,
    // <form>Left, <form>Width, <form>Height, <form>Maximized).
    struct FormPosition {
        QRect bounds;
        bool maximized = false;
    };
    // Maximised: only "<form>Maximized"=1 is written, so the bounds of the last
    // normal close stay. Otherwise the four bounds and "<form>Maximized"=0.
    bool writeFormPosition(const QString &formName, const FormPosition &position);
    // Nothing when "<form>Left" was never stored (or the bounds are unusable).
    std::optional<FormPosition> readFormPosition(const QString &formName);

    // The typed write and read of one value in section "main" of a file.
    // Writing removes the name's entries under the other suffixes, so the
    // value written is the one read back.
    static bool writeIniValue(IniFile &file, const QString &name, const QVariant &value);
    static QVariant readIniValue(const IniFile &file, const QString &name);
    static bool isStorableValue(const QVariant &value);

    // Writes every change made while it is alive in one go per file
    // (SaveSettings writes about a hundred values).
    class BatchScope
    {
    public:
        explicit BatchScope(Settings &config);
        ~BatchScope();
        BatchScope(const BatchScope &) = delete;
        BatchScope &operator=(const BatchScope &) = delete;
    private:
        Settings &m_config;
    };

private:
    bool reportWrite(IniFile &file, bool ok);
    void reportDamaged(IniFile &file);

    UserPrompts &m_prompts;
    // The same object when both names lead to one file.
    std::shared_ptr<IniFile> m_global;
    std::shared_ptr<IniFile> m_local;
    bool m_writeErrorShown = false;
};

// ---- Utility functions ------------------------------------------------------

// The program's folder with a trailing "/".
QString programFolder();
// The user's settings folder ($XDG_CONFIG_HOME, ~/.config), created when missing.
QString getAppDataFolder();
// The machine-wide settings folder (first XDG_CONFIG_DIRS entry, /etc/xdg);
// created when missing and possible.
QString getCommonAppDataFolder();
// The program's version as four numbers, "5.1.0.0".
QString getFileVersionText();
// Major digits followed by minor digits: "51" for 5.1.
QString getShortVersion();

// In place of opening any text with the desktop: the two safe forms.
// An absolute http, https or mailto address (with a host or a recipient).
bool isSafeWebAddress(const QString &address);
bool openWebAddress(UserPrompts &prompts, const QString &address);
// An existing regular file inside `folder` (after resolving links), that is
// not a program, script or desktop launcher. *why says what was refused.
bool isOpenableDocument(const QString &path, const QString &folder, QString *why = nullptr);
bool openDocument(UserPrompts &prompts, const QString &path, const QString &folder);
