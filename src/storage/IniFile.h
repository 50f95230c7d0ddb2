#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A small INI store kept in memory and written whole, atomically.
//
// Values are kept raw: "12,50", "a;b", "x/y", "C:\dir" and quotes are neither
// split, stripped nor escaped. Sections and keys are matched ignoring case.
// Reads LF or CR LF line ends, UTF-8 (with or without a byte-order mark),
// UTF-16 with a byte-order mark, and falls back to Latin-1 (C1 bytes read as
// Windows-1252) when the bytes are not valid UTF-8. Writes UTF-8 with LF, or
// Windows-1252 with CR LF for files shared with Windows programs
// (setWriteEncoding).
// Lines that are not entries (comments, stray text) are kept as they stand.
//
// Every change is written at once, unless a Batch scope is open: then the file
// is written once when the outermost scope closes.
//
// A file that exists but cannot be used (unreadable, binary, too big, not a
// regular file) is never overwritten blindly: it is copied aside first
// (name + ".dañado-" + date); when that copy cannot be made, nothing is written.
// A file the user only opens (DamagedFile::Refuse) is not copied: it is
// refused as it stands (Locked) and left alone.
class IniFile
{
public:
    enum class LoadState {
        Missing,   // no file yet: starts empty
        Ok,        // read
        Damaged,   // existed but could not be used; a copy was kept aside, starts empty
        Locked     // existed, could not be used and could not be copied aside: never written
    };

    // Files larger than this are not read (a settings file is a few kilobytes).
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

    enum class DamagedFile { CopyAside, Refuse };
    explicit IniFile(const QString &path, DamagedFile damaged = DamagedFile::CopyAside);

    enum class WriteEncoding { Utf8, Windows1252 };
    // Windows-1252: characters it cannot hold are written as "?".
    void setWriteEncoding(WriteEncoding encoding) { m_encoding = encoding; }

    const QString &path() const { return m_path; }
    LoadState loadState() const { return m_state; }
    QString loadError() const { return m_loadError; }       // why the file was not usable
    QString damagedCopyPath() const { return m_asidePath; } // where the unusable file was kept

    // Re-reads the file from disk, dropping unwritten changes.
    void reload();

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    std::optional<QString> value(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &def = QString()) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const; // in file order, as written

    // Line breaks and other control characters (TAB excepted) in a section
    // name, key or value become blanks: an entry is always one line.
    // Each returns false when the file could not be written (see lastError()).
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool deleteKey(const QString &section, const QString &key);
    bool eraseSection(const QString &section);

    // Writes the file now when something changed (also inside a batch).
    bool flush();
    bool isDirty() const { return m_dirty; }
    QString lastError() const { return m_lastError; }

    // The file's text as it would be written.
    QByteArray serialize() const;

    class Batch
    {
    public:
        explicit Batch(IniFile &file) : m_file(&file) { m_file->beginBatch(); }
        ~Batch() { if (m_file) m_file->endBatch(); }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;
    private:
        IniFile *m_file;
    };
    void beginBatch() { ++m_batch; }
    bool endBatch();

private:
    struct Line {
        QString key;   // the key, or the whole text of a line that is not an entry
        QString value;
        bool raw = false;
    };
    struct Section {
        QString name;    // as written; the first section (index 0) holds the lines before any header
        QList<Line> lines;
        QHash<QString, qsizetype> index; // folded key -> first line holding it
        void reindex();
    };

    void parse(const QString &text);
    void clear();
    qsizetype findSection(const QString &name) const;
    Section &sectionFor(const QString &name);
    bool changed();
    // Case folding, not lowering: "µ" and "Μ" are one letter in two cases.
    static QString fold(const QString &s) { return s.toCaseFolded(); }

    QString m_path;
    QList<Section> m_sections;
    QHash<QString, qsizetype> m_sectionIndex;
    LoadState m_state = LoadState::Missing;
    DamagedFile m_damaged = DamagedFile::CopyAside;
    QString m_loadError;
    QString m_asidePath;
    QString m_lastError;
    int m_batch = 0;
    bool m_dirty = false;
    WriteEncoding m_encoding = WriteEncoding::Utf8;
};
