/*
 * Keeps typed settings in two INI files, one for the machine and one for the user, and offers
 * helpers for standard folders, the version text and opening links or documents. A write turns the
 * value's type into a key suffix, and a read tries the suffixes in a fixed order to rebuild the
 * value. Both files are opened on first use through globalIni and localIni, and become one shared
 * object when their paths are the same. Results of writes pass through reportWrite, which limits
 * the error messages with one flag for both files.
 */
#include "storage/Settings.h"

#include "model/Money.h"
#include "model/UserPrompts.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QUrl>
#include <limits>


namespace {

const QString kMain = QStringLiteral("main");
const QString kForms = QStringLiteral("Forms");
const QString kIniName = QStringLiteral("MainData.ini");

// The suffix records the type of the value: the number 46 written as "HLine" becomes the key
// "HLine-int" in section "main".
const QString kInt = QStringLiteral("-int");
const QString kCur = QStringLiteral("-cur");
const QString kDat = QStringLiteral("-dat");
const QString kBol = QStringLiteral("-bol");
const QString kStr = QStringLiteral("-str");

std::optional<int> parseInt(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Accepts the words in any letter case, or a whole number where non-zero is true: "True" and "-1"
// give true, "0" gives false, and "yes" gives no value, so the caller can tell unreadable from
// false.
std::optional<bool> ParseBool(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (auto v = parseInt(t))
        return *v != 0;
    return std::nullopt;
}

std::optional<QDateTime> parseDateTime(const QString &text)
{
    const QString t = text.trimmed();
    // The whole text must match a format, so "05/03/2024" fails the two with a time and is read by
    // the third as midnight on 5 March. ISO dates are tried last.
    for (const char *format : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(format));
        if (dt.isValid())
            return dt;
    }
    const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
    if (iso.isValid())
        return iso;
    return std::nullopt;
}

// The integer of a QVariant of any integer kind, when it fits 32 bits signed.
std::optional<qint64> integerOf(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        // The unsigned 64-bit kinds are compared before any conversion to signed: the largest one
        // would turn into -1 and then pass the range check below.
        if (value.metaType().id() == QMetaType::ULongLong || value.metaType().id() == QMetaType::ULong) {
            const qulonglong u = value.toULongLong();
            if (u > qulonglong(std::numeric_limits<qint32>::max()))
                return std::nullopt;
            return qint64(u);
        }
        const qint64 v = value.toLongLong();
        // Out of range means no value, not a cut one: an unsigned 4294967295 is refused instead of
        // being stored as -1.
        if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return v;
    }
    // Bool lands here too, which lets writeIniValue give it its own "-bol" suffix instead of
    // storing it as a number.
    default:
        return std::nullopt;
    }
}

QString withSlash(QString folder)
{
    // Callers append a name directly to the result, so the slash must be there exactly once.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

// ---- Settings ----------------------------------------------------------------

Settings::Settings(UserPrompts &prompts, const QString &company, const QString &product)
    : Company(company), Product(product), m_prompts(prompts)
{
}

Settings::~Settings()
{
    // A batch that was never closed (an exception, an early return) still gets written.
    if (m_global && m_global->isDirty())
        m_global->flush();
    if (m_local && m_local->isDirty())
        m_local->flush();
}

// Opens both files ahead of the first read, so that messages about unreadable files appear now.
// Company, Product and LocalIniFile must be set before, because the paths are settled when the
// files open.
void Settings::Loaded()
{
    openGlobalIni();
    openLocalIni();
}

// Tries to create the shared folder first, since it can be tested for writing only once it exists.
// When this user can't write there, the file goes to a "common" folder under the user's own data.
// Once the file is open its path is returned as it is, so a later change of rights does not move
// it.
QString Settings::globalIniPath() const
{
    if (m_global)
        return m_global->path();
    const QString common = getCommonAppDataFolder() + Company + QLatin1Char('/') + Product;
    QDir().mkpath(common);
    const QFileInfo fi(common);
    if (fi.isDir() && fi.isWritable())
        return common + QLatin1Char('/') + kIniName;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + Company
        + QLatin1Char('/') + Product + QStringLiteral("/common/") + kIniName;
}

QString Settings::localIniPath() const
{
    if (m_local)
        return m_local->path();
    // A bare name such as "my.ini" is placed beside the program, while a name with a folder part
    // is used as given. Backslashes are turned first, so "conf\my.ini" counts as having a folder.
    if (!LocalIniFile.isEmpty()) {
        QString name = LocalIniFile;
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (name.contains(QLatin1Char('/')))
            return name;
        return programFolder() + name;
    }
    return getAppDataFolder() + Company + QLatin1Char('/') + Product + QLatin1Char('/') + kIniName;
}

void Settings::openGlobalIni()
{
    if (m_global)
        return;
    const QString path = globalIniPath();
    // With the same file behind both settings, one IniFile is shared, so a value written through
    // one is seen through the other. Absolute paths are compared, because one of them may be given
    // relative to the current folder.
    if (m_local && QFileInfo(m_local->path()).absoluteFilePath() == QFileInfo(path).absoluteFilePath()) {
        m_global = m_local;
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_global = std::make_shared<IniFile>(path);
    reportDamaged(*m_global);
}

void Settings::openLocalIni()
{
    if (m_local)
        return;
    const QString path = localIniPath();
    if (m_global && QFileInfo(m_global->path()).absoluteFilePath() == QFileInfo(path).absoluteFilePath()) {
        m_local = m_global;
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_local = std::make_shared<IniFile>(path);
    reportDamaged(*m_local);
}

IniFile &Settings::globalIni()
{
    openGlobalIni();
    return *m_global;
}

IniFile &Settings::localIni()
{
    openLocalIni();
    return *m_local;
}

// Runs once for each IniFile created, since the openers return early when the file is already open
// or shared. A damaged file has been copied and the defaults are used; a locked one is left
// unmodified, which is why the two messages differ.
void Settings::reportDamaged(IniFile &file)
{
    const QString path = QDir::toNativeSeparators(file.path());
    if (file.loadState() == IniFile::LoadState::Damaged) {
        m_prompts.showError(QStringLiteral("El archivo de configuración no se ha podido leer; se usan los valores por defecto."),
                        QStringLiteral("%1: %2\nSe ha guardado una copia en %3")
                            .arg(path, file.loadError(), QDir::toNativeSeparators(file.damagedCopyPath())));
    } else if (file.loadState() == IniFile::LoadState::Locked) {
        m_prompts.showError(QStringLiteral("El archivo de configuración no se ha podido leer; no se modificará."),
                        QStringLiteral("%1: %2").arg(path, file.loadError()));
    }
}

// One message for a run of failed writes; a write that succeeds re-arms it.
bool Settings::reportWrite(IniFile &file, bool ok)
{
    // Three failures in a row show one message; a success followed by another failure shows a
    // second one. The flag covers both files, so a success in either re-arms it.
    if (ok) {
        m_writeErrorShown = false;
        return true;
    }
    if (!m_writeErrorShown) {
        m_writeErrorShown = true;
        m_prompts.showError(QStringLiteral("No se ha podido guardar la configuración."), file.lastError());
    }
    return false;
}

// Must accept the same types as the branches of writeIniValue. A type accepted here but not there
// would be shown to the user as a failed write, although the file had no error.
bool Settings::isStorableValue(const QVariant &value)
{
    if (!value.isValid())
        return false;
    const QMetaType type = value.metaType();
    return integerOf(value).has_value() || type == QMetaType::fromType<Money>() || type.id() == QMetaType::QDate
        || type.id() == QMetaType::QDateTime || type.id() == QMetaType::Bool || type.id() == QMetaType::QString;
}

bool Settings::writeIniValue(IniFile &file, const QString &name, const QVariant &value)
{
    QString suffix;
    QString text;
    const QMetaType type = value.metaType();
    if (!value.isValid()) {
        return false;
    } else if (auto i = integerOf(value)) {
        suffix = kInt;
        text = QString::number(*i);
    } else if (type == QMetaType::fromType<Money>()) {
        suffix = kCur;
        text = value.value<Money>().toFixed();
    } else if (type.id() == QMetaType::QDateTime) {
        suffix = kDat;
        text = value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    } else if (type.id() == QMetaType::QDate) {
        suffix = kDat;
        text = value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    } else if (type.id() == QMetaType::Bool) {
        suffix = kBol;
        text = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    } else if (type.id() == QMetaType::QString) {
        suffix = kStr;
        text = value.toString();
    } else {
        return false;
    }
    // The old keys of the other types have to go, because readIniValue takes the first suffix it
    // finds: with "X-int" left at 5, writing the text "abc" to "X" would still read back 5. The
    // batch keeps the removals and the write together.
    file.beginBatch();
    for (const QString &other : {kInt, kStr, kCur, kDat, kBol})
        if (other != suffix)
            file.deleteKey(kMain, name + other);
    file.writeString(kMain, name + suffix, text);
    return file.endBatch();
}

// Tries int, str, cur, dat and bol in that order. A key whose text can't be parsed is passed over
// and the next suffix is tried. Text is returned as it stands, even when empty, so a setting
// stored as an empty text counts as present and does not give way to a default. An invalid
// QVariant means that nothing usable was found.
QVariant Settings::readIniValue(const IniFile &file, const QString &name)
{
    if (auto t = file.value(kMain, name + kInt))
        if (auto v = parseInt(*t))
            return QVariant(*v);
    if (auto t = file.value(kMain, name + kStr))
        return QVariant(*t);
    if (auto t = file.value(kMain, name + kCur))
        if (auto m = Money::parse(t->trimmed()))
            return QVariant::fromValue(*m);
    // Dates and date-times share this suffix, so a value written as a QDate comes back as a
    // QDateTime at midnight.
    if (auto t = file.value(kMain, name + kDat))
        if (auto d = parseDateTime(*t))
            return QVariant(*d);
    if (auto t = file.value(kMain, name + kBol))
        if (auto b = ParseBool(*t))
            return QVariant(*b);
    return QVariant();
}

bool Settings::writeValue(const QString &name, const QVariant &value)
{
    // Checked before the file is touched: an unsupported type is a matter for the log, not a write
    // error to show the user.
    if (!isStorableValue(value)) {
        qWarning("Setting %s: a value of type %s is not stored", qPrintable(name), value.metaType().name());
        return false;
    }
    IniFile &file = globalIni();
    return reportWrite(file, writeIniValue(file, name, value));
}

bool Settings::writeLocalValue(const QString &name, const QVariant &value)
{
    if (!isStorableValue(value)) {
        qWarning("Setting %s: a value of type %s is not stored", qPrintable(name), value.metaType().name());
        return false;
    }
    IniFile &file = localIni();
    return reportWrite(file, writeIniValue(file, name, value));
}

QVariant Settings::readValue(const QString &name)
{
    QVariant v = readIniValue(globalIni(), name);
    // For machine values the order is the stored value, then OnDefault, then the `def` of
    // readValueDef, so `def` counts only if the handler leaves the value invalid.
    if (!v.isValid() && OnDefault)
        OnDefault(this, name, v);
    return v;
}

QVariant Settings::readValueDef(const QString &name, const QVariant &def)
{
    const QVariant v = readValue(name);
    return v.isValid() ? v : def;
}

QVariant Settings::readLocalValue(const QString &name) { return readIniValue(localIni(), name); }

QVariant Settings::readLocalValueDef(const QString &name, const QVariant &def)
{
    QVariant v = readIniValue(localIni(), name);
    // The order differs from readValueDef: here `def` comes first, and OnDefaultLocal is asked
    // only when `def` is itself invalid.
    if (!v.isValid())
        v = def;
    if (!v.isValid() && OnDefaultLocal)
        OnDefaultLocal(this, name, v);
    return v;
}

bool Settings::writeStringList(const QString &name, const QStringList &list, bool local)
{
    IniFile &file = local ? localIni() : globalIni();
    file.beginBatch();
    // The list takes a whole section, named after it, with the keys 0, 1, 2 and so on. Without the
    // erase, a list of five lines replaced by one of three would read back with its two old last
    // lines. The name must therefore differ from "main" and "Forms", whose contents would be
    // erased.
    file.eraseSection(name);
    for (qsizetype i = 0; i < list.size(); ++i)
        file.writeString(name, QString::number(i), list[i]);
    return reportWrite(file, file.endBatch());
}

void Settings::readStringList(const QString &name, QStringList &list, bool local)
{
    const IniFile &file = local ? localIni() : globalIni();
    list.clear();
    for (int i = 0;; ++i) {
        // The first missing index ends the list: with keys 0, 1 and 3, two lines are returned. An
        // empty list and one never written both read as empty.
        const auto line = file.value(name, QString::number(i));
        if (!line)
            break;
        list.append(*line);
    }
}

QStringList Settings::readStringList(const QString &name, bool local)
{
    QStringList list;
    readStringList(name, list, local);
    return list;
}

QString Settings::readMachineString(const QString &name, const QString &def)
{
    // The key is looked up without a type suffix, so this does not find values stored by
    // writeValue, and OnDefault is not asked.
    return globalIni().value(kMain, name).value_or(def);
}

bool Settings::writeFormPosition(const QString &formName, const FormPosition &position)
{
    IniFile &file = localIni();
    file.beginBatch();
    {
        // A maximized window writes just the flag, so the bounds of its last normal state stay in
        // the file and can be used when it is restored.
        if (position.maximized) {
            file.writeString(kForms, formName + QStringLiteral("Maximized"), QStringLiteral("1"));
        } else {
            file.writeString(kForms, formName + QStringLiteral("Top"), QString::number(position.bounds.top()));
            file.writeString(kForms, formName + QStringLiteral("Left"), QString::number(position.bounds.left()));
            file.writeString(kForms, formName + QStringLiteral("Width"), QString::number(position.bounds.width()));
            file.writeString(kForms, formName + QStringLiteral("Height"), QString::number(position.bounds.height()));
            file.writeString(kForms, formName + QStringLiteral("Maximized"), QStringLiteral("0"));
        }
    }
    return reportWrite(file, file.endBatch());
}

std::optional<Settings::FormPosition> Settings::readFormPosition(const QString &formName)
{
    const IniFile &file = localIni();
    auto number = [&](const char *what) {
        const auto text = file.value(kForms, formName + QLatin1String(what));
        return text ? parseInt(*text) : std::nullopt;
    };
    const auto left = number("Left");
    const auto top = number("Top");
    const auto width = number("Width");
    const auto height = number("Height");
    // All four numbers are needed, even for a maximized window: one saved only while maximized has
    // no bounds and gives no position. Negative left and top values are accepted, as on a screen
    // placed to the left of the main one.
    if (!left || !top || !width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    FormPosition p;
    p.bounds = QRect(*left, *top, *width, *height);
    const auto max = file.value(kForms, formName + QStringLiteral("Maximized"));
    // A missing or unreadable flag counts as not maximized.
    p.maximized = max && ParseBool(*max).value_or(false);
    return p;
}

Settings::BatchScope::BatchScope(Settings &config) : m_config(config)
{
    // Holds back the writing of both files until the scope ends. The calls nest: writeIniValue
    // opens its own batch inside this one, and when both settings share one IniFile it is begun
    // twice here and ended twice in the destructor. The Settings object must outlive the scope.
    m_config.globalIni().beginBatch();
    m_config.localIni().beginBatch();
}

Settings::BatchScope::~BatchScope()
{
    // Each file's result is reported with its own error text, and a failure of the first does not
    // keep the second from being closed.
    const bool g = m_config.globalIni().endBatch();
    m_config.reportWrite(m_config.globalIni(), g);
    const bool l = m_config.localIni().endBatch();
    m_config.reportWrite(m_config.localIni(), l);
}

// ---- Utility functions ------------------------------------------------------

QString programFolder()
{
    // The program's folder is known only once the application object exists; before that the
    // current folder stands in.
    if (QCoreApplication::instance())
        return withSlash(QCoreApplication::applicationDirPath());
    return withSlash(QDir::currentPath());
}

QString getAppDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(folder);
    return withSlash(folder);
}

QString getCommonAppDataFolder()
{
    // The list of configuration folders normally begins with the user's own, so the first
    // different one is taken as shared by the machine, with /etc/xdg when there is none. Creating
    // it may fail for lack of rights; globalIniPath tests that before using it.
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QString folder = QStringLiteral("/etc/xdg");
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        if (dir != user) {
            folder = dir;
            break;
        }
    QDir().mkpath(folder);
    return withSlash(folder);
}

QString getFileVersionText()
{
    QStringList parts = QStringLiteral(TALVERA_VERSION).split(QLatin1Char('.'), Qt::SkipEmptyParts);
    while (parts.size() < 4)
        parts.append(QStringLiteral("0"));
    return parts.mid(0, 4).join(QLatin1Char('.'));
}

QString getShortVersion()
{
    const QStringList parts = getFileVersionText().split(QLatin1Char('.'));
    return parts.value(0) + parts.value(1);
}

// Accepts a short list of schemes and refuses the rest, such as "file". A host name typed without
// a scheme parses as a relative address and is refused too.
bool isSafeWebAddress(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return false;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    // A mail address has no "//" part, so it is found in the path and the host must be empty.
    if (scheme == QLatin1String("mailto"))
        return url.host().isEmpty() && url.path().contains(QLatin1Char('@'));
    return false;
}

bool openWebAddress(UserPrompts &prompts, const QString &address)
{
    if (!isSafeWebAddress(address)) {
        prompts.showError(QStringLiteral("Dirección no válida"), address);
        return false;
    }
    // Trimmed and parsed in the same strict way as in the check, so the address opened is the one
    // that was checked.
    return QDesktopServices::openUrl(QUrl(address.trimmed(), QUrl::StrictMode));
}

bool isOpenableDocument(const QString &path, const QString &folder, QString *why)
{
    auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (path.isEmpty())
        return refuse(QStringLiteral("No se ha indicado ningún archivo."));
    // The canonical form resolves links and "..", and is empty for a name that does not exist.
    // Both sides are compared in this form, so a link inside the folder that leads outside it is
    // refused.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (folder.isEmpty() || root.isEmpty())
        return refuse(QStringLiteral("La carpeta no existe."));
    const QFileInfo fi(path);
    const QString canonical = fi.canonicalFilePath();
    if (!fi.exists() || canonical.isEmpty())
        return refuse(QStringLiteral("El archivo no existe."));
    // The slash closes the folder name: without it, "/docs" would also match "/docs2/a.pdf".
    if (!canonical.startsWith(withSlash(root)))
        return refuse(QStringLiteral("El archivo no está en la carpeta de documentos."));
    const QFileInfo target(canonical);
    if (!target.isFile())
        return refuse(QStringLiteral("No es un archivo normal."));
    // Looks at the resolved file, so a link with a harmless-looking name does not hide the real
    // suffix.
    if (target.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)
        return refuse(QStringLiteral("No se abren programas."));
    static const char *const kPrograms[] = {
        "application/x-executable", "application/x-pie-executable", "application/x-sharedlib",
        "application/x-desktop", "application/x-shellscript", "application/x-ms-dos-executable",
        "application/x-msdownload", "application/vnd.microsoft.portable-executable", "application/x-msi",
        "application/x-java-archive", "application/vnd.appimage", "application/x-iso9660-appimage",
        "application/x-sh"};
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(canonical);
    // inherits also matches types derived from the listed ones, so a script type based on the
    // shell script type is refused without being listed.
    for (const char *program : kPrograms)
        if (mime.inherits(QLatin1String(program)))
            return refuse(QStringLiteral("No se abren programas."));
    // Leaves no earlier reason in the caller's text when the document is accepted.
    if (why)
        why->clear();
    return true;
}

bool openDocument(UserPrompts &prompts, const QString &path, const QString &folder)
{
    QString why;
    if (!isOpenableDocument(path, folder, &why)) {
        prompts.showError(QStringLiteral("No se puede abrir el documento"), QDir::toNativeSeparators(path) + QStringLiteral("\n") + why);
        return false;
    }
    // Passes on the resolved path, the form that was checked. fromLocalFile keeps characters such
    // as '#' as part of the file name instead of reading them as URL syntax.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).canonicalFilePath()));
}
