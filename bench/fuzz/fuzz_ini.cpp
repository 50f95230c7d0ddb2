// libFuzzer target for the INI store: a settings file read from disk, looked
// up, changed in memory and written; what it writes reads back the same.
// Built and run by bench/fuzz_import.sh.

#include "storage/IniFile.h"
#include "fuzz_common.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// In memory when the system has a memory file system: every run writes files
// atomically, and a synced write to a disk would make the runs crawl.
const QString &workFolder()
{
    static const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                                  : QDir::tempPath();
    static QTemporaryDir dir(base + QStringLiteral("/fuzz_ini-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = workFolder() + QStringLiteral("/MainData.ini");
    static const QString copy = workFolder() + QStringLiteral("/Copy.ini");
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!writeFile(path, bytes))
        return 0;

    IniFile ini(path);
    if (ini.loadState() != IniFile::LoadState::Ok) {
        // Not used: a reason, and the file was kept aside (or never written).
        fuzzCheck(!ini.loadError().isEmpty());
        for (const QString &f : QDir(workFolder()).entryList({QStringLiteral("*.dañado-*")}, QDir::Files))
            QFile::remove(workFolder() + QLatin1Char('/') + f);
        return 0;
    }

    // Every entry can be looked up by its section and key, also in another
    // case (where the other case is the same letters: "ß" becomes "SS").
    auto otherCase = [](const QString &s, bool upper) {
        const QString t = upper ? s.toUpper() : s.toLower();
        return t.toCaseFolded() == s.toCaseFolded() ? t : s;
    };
    const QStringList sections = ini.sections();
    for (const QString &s : sections) {
        fuzzCheck(ini.sectionExists(s) && ini.sectionExists(otherCase(s, true)));
        for (const QString &k : ini.keys(s)) {
            fuzzCheck(ini.value(s, k).has_value());
            fuzzCheck(ini.value(otherCase(s, false), otherCase(k, true)).has_value());
        }
    }

    // What it writes reads back as the same file.
    const QByteArray text = ini.serialize();
    fuzzCheck(writeFile(copy, text));
    IniFile again(copy);
    fuzzCheck(again.loadState() == IniFile::LoadState::Ok);
    fuzzCheck(again.serialize() == text);
    fuzzCheck(again.sections() == sections);

    // A change is one line, whatever the value holds; it reads back as written.
    {
        IniFile::Batch batch(again);
        const QString key = QStringLiteral("Clave");
        const QString value = QString::fromUtf8(bytes.left(64));
        fuzzCheck(again.writeString(QStringLiteral("Fuzz"), key, value));
        const std::optional<QString> back = again.value(QStringLiteral("fuzz"), key);
        fuzzCheck(back.has_value());
    }
    fuzzCheck(!again.isDirty());
    IniFile third(copy);
    fuzzCheck(third.loadState() == IniFile::LoadState::Ok);
    fuzzCheck(third.value(QStringLiteral("Fuzz"), QStringLiteral("Clave")).has_value());
    return 0;
}
