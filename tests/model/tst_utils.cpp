// Text and file utilities: scrambling, reserved characters, bank keys, atomic writes.

#include "storage/AtomicFile.h"
#include "storage/FileErrors.h"
#include "storage/RegularFile.h"
#include "TestSupport.h"
#include "model/Utils.h"

#include <QtTest>
#include <cerrno>
#include <clocale>
#include <unistd.h>
#include <csignal>
#include <sys/resource.h>

// Checks text helpers against fixed results and file helpers against real files in temporary
// folders. The write tests make a save fail by a missing folder, a closed folder, a size limit or
// a read-only file, then look at the error text or at what is left on the disk. Some failures need
// settings that belong to the whole process, such as the file-size limit, a signal's handling or
// the locale, so the order of setting, calling and restoring matters there.
class TestUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scrambleIsExactInverse();
    void scrambleStaysPrintable();
    void reservedChars_data();
    void reservedChars();
    void smallTexts();
    void bankKey_data();
    void bankKey();
    void checkBankKey();
    void plainFileNames_data();
    void plainFileNames();
    void atomicWriteReplaces();
    void atomicWriteFailureKeepsOldFile();
    void atomicWriteFullDiskKeepsOldFile_data();
    void atomicWriteFullDiskKeepsOldFile();
    void fileErrorsSaidInSpanish();
    void fileErrorsIgnoreTheDesktopLanguage();
    void atomicWriteOverReadOnlyFile();
    void readOnlyFiles();
    void listFiles();
};

void TestUtils::scrambleIsExactInverse()
{
    QString all;
    // Runs over Latin-1 and on up to U+20FF, which takes in the euro sign (U+20AC), so both the
    // characters that change and those that are kept must come back.
    for (int c = 1; c < 0x2100; ++c)
        if (!QChar::isSurrogate(char16_t(c)))
            all.append(QChar(char16_t(c)));
    QCOMPARE(unscrambleText(scrambleText(all)), all);
    const QString sample = QStringLiteral("Ñandú € clé1 ÿþý <&>");
    // Two functions that did nothing would also be exact inverses, so the sample must be seen to
    // change.
    QVERIFY(scrambleText(sample) != sample);
    QCOMPARE(unscrambleText(scrambleText(sample)), sample);
    QCOMPARE(scrambleText(QString()), QString());
}

void TestUtils::scrambleStaysPrintable()
{
    // Every printable Latin-1 character lands on a printable Latin-1
    // character, so a scrambled value is always legal XML.
    for (int c = 0x21; c <= 0xFF; ++c) {
        // DEL, the C1 controls and the no-break space aren't printable: they are not tried here,
        // nor accepted as a result below.
        if (c >= 0x7F && c <= 0xA0)
            continue;
        const char16_t s = scrambleText(QString(QChar(char16_t(c)))).at(0).unicode();
        QVERIFY2((s >= 0x21 && s <= 0x7E) || (s >= 0xA1 && s <= 0xFF), qPrintable(QString::number(c)));
    }
    // Blanks, controls and characters beyond Latin-1 are kept.
    QCOMPARE(scrambleText(QStringLiteral(" \r\n\t€")), QStringLiteral(" \r\n\t€"));
}

void TestUtils::reservedChars_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // Each reserved character becomes one blank, so the length stays the same and a lone & gives a
    // blank, not an empty text.
    QTest::newRow("all five") << "A&B;C<D>E|F" << "A B C D E F";
    QTest::newRow("none") << "Mercadona" << "Mercadona";
    QTest::newRow("blank kept") << "   " << "   ";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("only reserved") << "&" << " ";
}

void TestUtils::reservedChars()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(replaceReservedChars(in), out);
}

void TestUtils::smallTexts()
{
    // Points, blanks and the currency mark go, while the comma and a leading minus stay. That is
    // the form Money::parse() reads, since it refuses thousands points.
    QCOMPARE(filterNumericChars(QStringLiteral("1.234,56 €")), QStringLiteral("1234,56"));
    QCOMPARE(filterNumericChars(QStringLiteral("-12,50 F")), QStringLiteral("-12,50"));
    QCOMPARE(colorToHtml(QColor(255, 0, 0)), QStringLiteral("#FF0000"));
    // Each colour part takes two digits: 1 must give 01, or the text would be a digit short. 171
    // is AB and 205 is CD.
    QCOMPARE(colorToHtml(QColor(1, 171, 205)), QStringLiteral("#01ABCD"));
    QString s = QStringLiteral("hola");
    capitalizeFirst(s);
    QCOMPARE(s, QStringLiteral("Hola"));
    s = QStringLiteral("ñu");
    capitalizeFirst(s);
    // A small ñ in first place is left as it is, unlike the h of hola.
    QCOMPARE(s, QStringLiteral("ñu"));
    // Blanks, tabs and no-break spaces go from both ends; the blank between the letters stays.
    QCOMPARE(trimNbsp(QStringLiteral("\u00A0 a b\u00A0\t")), QStringLiteral("a b"));
    QCOMPARE(countChar(QLatin1Char('|'), QStringLiteral("a|b|")), 2);
    QCOMPARE(leftPart(QStringLiteral("abcdef"), 2), QStringLiteral("ab"));
    QCOMPARE(rightPart(QStringLiteral("abcdef"), 2), QStringLiteral("ef"));
    const QString guid = newGuidString();
    // 32 hexadecimal digits, 4 hyphens and 2 braces.
    QCOMPARE(guid.size(), 38);
    QVERIFY(guid.startsWith(QLatin1Char('{')) && guid.endsWith(QLatin1Char('}')));
    QCOMPARE(guid, guid.toUpper());
    QVERIFY(newGuidString() != guid);
}

void TestUtils::bankKey_data()
{
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("office");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("key");
    // The second digit comes from the account: 1*2 + 2*4 + 3*8 + 4*5 + 5*10 + 6*9 + 7*7 + 8*3 +
    // 9*6 = 285, 285 % 11 = 10, 11 - 10 = 1. The first comes from bank and office, where a sum
    // divisible by 11 leaves 11, which is written as 0.
    QTest::newRow("published example") << "1234" << "5678" << "0123456789" << "01";
    // Only the leading 3 of the account counts, with weight 1: 11 - 3 = 8.
    QTest::newRow("second") << "1234" << "5678" << "3000000000" << "08";
    QTest::newRow("blanks trimmed") << " 1234 " << "5678" << " 0123456789" << "01";
    // 0012 0034: 1*5 + 2*10 + 3*3 + 4*6 = 58, 11 - 58 % 11 = 8; 0000000056: 5*3 + 6*6 = 51, 11 - 51 % 11 = 4.
    QTest::newRow("short codes padded") << "12" << "34" << "56" << "84";
    // Bank and office read as 00000000 (digit 0; 1204 0034 would give 6), the account as given (digit 1).
    QTest::newRow("not a number is zeros") << "12a4" << "0034" << "0123456789" << "01";
    // 12345678 gives 0 (231 = 21 * 11), the account read as 0000000000 gives 0 (0000000012 would give 7).
    QTest::newRow("negative is not a number") << "1234" << "5678" << "-12" << "00";
}

void TestUtils::bankKey()
{
    QFETCH(QString, bank);
    QFETCH(QString, office);
    QFETCH(QString, account);
    QFETCH(QString, key);
    QCOMPARE(computeBankAccountKey(bank, office, account), key);
}

void TestUtils::checkBankKey()
{
    // Four empty parts pass, as no account number was given at all. Once the others are filled in,
    // a missing account is refused.
    QVERIFY(checkBankAccountKey("", "", "", ""));
    QVERIFY(checkBankAccountKey("1234", "5678", "0123456789", "01"));
    QVERIFY(!checkBankAccountKey("1234", "5678", "0123456789", "02"));
    QVERIFY(!checkBankAccountKey("1234", "5678", "", "01"));
}

void TestUtils::plainFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("simple") << "Casa" << true;
    QTest::newRow("accents and blanks") << "Cuenta Ñandú 2" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    // A plain name has to stay inside the folder it is joined to, so separators and the two dot
    // names are refused. The backslash is refused too, although Linux allows it in a file name.
    QTest::newRow("parent path") << "../x" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("backslash") << "..\\x" << false;
    // Put together from pieces because a plain C string would end at the NUL. System calls would
    // stop there as well and open a, not the name that was checked.
    QTest::newRow("nul") << QString("a") + QChar(0) + "b" << false;
}

void TestUtils::plainFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(isPlainFileName(name), plain);
}

void TestUtils::atomicWriteReplaces()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    QVERIFY(writeFileAtomically(path, "first"));
    QCOMPARE(ReadAll(path), QByteArray("first"));
    // The file must give other users neither read nor write permission; the mask leaves just those
    // two bits, and both have to be off.
    QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    QVERIFY(writeFileAtomically(path, "second"));
    QCOMPARE(ReadAll(path), QByteArray("second"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary left behind
    QVERIFY(copyFileStream(path, dir.filePath("b.txt")));
    QCOMPARE(ReadAll(dir.filePath("b.txt")), QByteArray("second"));
    QString error;
    // A copy that can't read its source must say why and must not leave an empty destination
    // behind.
    QVERIFY(!copyFileStream(dir.filePath("missing"), dir.filePath("c.txt"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath("c.txt")));
}

void TestUtils::atomicWriteFailureKeepsOldFile()
{
    QTemporaryDir dir;
    // A folder that does not exist: nothing is made.
    const QString sub = dir.filePath("gone");
    QVERIFY(QDir().mkpath(sub));
    QString error;
    // The folder gone exists by now, but x inside it doesn't: the write has to fail and not create
    // the missing folder.
    QVERIFY(!writeFileAtomically(sub + "/x/y.txt", "data", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(sub + "/x"));
    // A folder closed to writes: the old file stays as it was, nothing beside it.
    const QString path = sub + "/account.qzf";
    QVERIFY(writeFileAtomically(path, "old content"));
    {
        ClosedFolder closed(sub);
        if (!closed.closed())
            SKIP_WITHOUT("a folder can't be closed to this user (root without the right to set the immutable attribute)");
        // Still holds the text of the first failure; without clearing it the check below would
        // pass even if no new reason were given.
        error.clear();
        QVERIFY(!writeFileAtomically(path, "new content", &error));
        QVERIFY(!error.isEmpty());
    }
    QCOMPARE(ReadAll(path), QByteArray("old content"));
    // Hidden files are listed too, so a temporary file with a leading dot would also show up.
    QCOMPARE(QDir(sub).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("account.qzf")});
}

void TestUtils::atomicWriteFullDiskKeepsOldFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("limit");
    // Under 16 KB the whole content sits in the write buffer until it is
    // flushed: the failure shows only then, never in write().
    QTest::newRow("small account, 9 KB") << 9000 << 4096;
    QTest::newRow("tiny file, 2 KB") << 2000 << 1024;
    // Larger than the buffer, so the limit can already be met inside write().
    QTest::newRow("large file, 100 KB") << 100000 << 4096;
}

void TestUtils::atomicWriteFullDiskKeepsOldFile()
{
    // A file-size limit makes the write fail midway, as a full disk would.
    QFETCH(int, size);
    QFETCH(int, limit);
    QTemporaryDir dir;
    const QString path = dir.filePath("account.qzf");
    // Written before the limit is lowered, so there is an old file to lose.
    QVERIFY(writeFileAtomically(path, "old content"));
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    // Only the soft limit goes down. The hard limit stays, as an ordinary process could not raise
    // it again to restore the old state.
    small.rlim_cur = rlim_t(limit);
    // By default SIGXFSZ ends the process. When it is ignored, the write returns the error EFBIG,
    // which the helper can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    QString error;
    const bool ok = writeFileAtomically(path, QByteArray(size, 'x'), &error);
    // Restored before any check: a failed QVERIFY returns from the slot at once and would leave
    // the later tests running under the small limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    QVERIFY(!ok);
    QCOMPARE(ReadAll(path), QByteArray("old content"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    QCOMPARE(error, QStringLiteral("El archivo supera el tamaño máximo permitido"));
}

void TestUtils::fileErrorsSaidInSpanish()
{
    // /dev/full fails every write with "No space left on device".
    QFile full(QStringLiteral("/dev/full"));
    // Unbuffered, so write() reaches the device at once and the failure, with its errno, belongs
    // to that call and not to a later flush.
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        SKIP_WITHOUT("/dev/full is missing");
    // Successful calls don't reset errno, so an old code could be taken for the reason of this
    // failure.
    errno = 0;
    QCOMPARE(full.write("x", 1), qint64(-1));
    QCOMPARE(fileErrorReason(full, errno), QStringLiteral("No queda espacio en el disco"));
    QFile missing(QStringLiteral("/nonexistent-folder/x"));
    errno = 0;
    QVERIFY(!missing.open(QIODevice::ReadOnly));
    QCOMPARE(fileErrorReason(missing, errno), QStringLiteral("El archivo o la carpeta no existe"));
    // Linux file systems commonly allow 255 bytes in one name, so 300 letters give ENAMETOOLONG
    // before it matters whether the file exists.
    QFile longName(QStringLiteral("/tmp/") + QString(300, QLatin1Char('n')));
    errno = 0;
    QVERIFY(!longName.open(QIODevice::ReadOnly));
    QCOMPARE(fileErrorReason(longName, errno), QStringLiteral("El nombre del archivo es demasiado largo"));
    QCOMPARE(systemErrorReason(ENOTDIR), QStringLiteral("Una parte de la ruta no es una carpeta"));
    QCOMPARE(systemErrorReason(EISDIR), QStringLiteral("Es una carpeta"));
    // Without an error code, the kind of failure.
    QCOMPARE(fileErrorReason(0, QFileDevice::ReadError), QStringLiteral("Error de lectura"));
    QCOMPARE(fileErrorReason(0, QFileDevice::WriteError), QStringLiteral("Error de escritura"));
    // A code with no text of its own still reaches the user as a number.
    QCOMPARE(systemErrorReason(4242), QStringLiteral("Error del sistema número 4242"));
}

// The reasons are told from the error code: a desktop in another language
// (whose system texts differ, and where "No es un directorio" holds "Es un
// directorio") changes none of them.
void TestUtils::fileErrorsIgnoreTheDesktopLanguage()
{
    // Copied into a QByteArray because later setlocale() calls may overwrite the string that this
    // one returns.
    const QByteArray before = std::setlocale(LC_ALL, nullptr);
    QStringList tried;
    for (const char *name : {"es_ES.UTF-8", "ca_ES.UTF-8", "de_DE.UTF-8", "C"}) {
        // A locale that isn't installed is passed over. C exists on every system, so the check
        // after the loop proves that at least one round ran.
        if (!std::setlocale(LC_ALL, name))
            continue;
        tried << QString::fromLatin1(name);
        QCOMPARE(systemErrorReason(ENOTDIR), QStringLiteral("Una parte de la ruta no es una carpeta"));
        QCOMPARE(systemErrorReason(EACCES), QStringLiteral("Permiso denegado"));
        QTemporaryDir dir;
        const QString plain = dir.filePath(QStringLiteral("plain"));
        QVERIFY(writeFileAtomically(plain, "x"));
        QString error;
        // plain is a file, so using it as a folder fails with ENOTDIR whoever runs the test, root
        // included.
        QVERIFY(!writeFileAtomically(plain + QStringLiteral("/below"), "y", &error));
        QCOMPARE(error, QStringLiteral("Una parte de la ruta no es una carpeta"));
        QFile below(plain + QStringLiteral("/below"));
        QVERIFY(!openRegularFile(below, &error));
        // openRegularFile() puts the reason into a whole sentence that names the file without its
        // folder, while writeFileAtomically() gives the bare reason.
        QCOMPARE(error, QStringLiteral("No se puede abrir \"below\": Una parte de la ruta no es una carpeta."));
    }
    std::setlocale(LC_ALL, before.constData());
    QVERIFY(tried.contains(QStringLiteral("C")));
}

// Writing over a file that can't be written says so in Spanish (Qt says
// "Existing file ... is not writable").
void TestUtils::atomicWriteOverReadOnlyFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ro.qzf");
    writeAll(path, "old");
    QString error;
    // Starts as true, so the check after the block passes only if the write itself returned false.
    bool ok = true;
    {
        // Read-only by its permissions; as root (they don't hold) immutable too.
        UnwritableFile readOnly(path);
        // Checked before the write: if the file could still be written, a successful write would
        // prove nothing, so the test is skipped with the reason.
        if (!readOnly.unwritable())
            SKIP_WITHOUT(readOnly.why());
        ok = writeFileAtomically(path, "new", &error);
    }
    QVERIFY(!ok);
    QCOMPARE(error, QStringLiteral("El archivo existente no admite escritura (solo lectura)"));
    QCOMPARE(ReadAll(path), QByteArray("old"));
}

void TestUtils::readOnlyFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ro.qzf");
    writeAll(path, "x");
    QVERIFY(!isReadOnlyFile(path));
    // Root can write whatever the permission bits say, so isReadOnlyFile() has to go by the bits
    // and not by whether a write would succeed.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    QVERIFY(isReadOnlyFile(path)); // also when running as root
    // A file that doesn't exist doesn't count as read-only, so a name not used yet isn't taken for
    // a locked file.
    QVERIFY(!isReadOnlyFile(dir.filePath("missing.qzf")));
    const QString msg = readOnlyFileMessage(QStringLiteral("ro.qzf"));
    QVERIFY(msg.startsWith(QStringLiteral("El archivo <ro.qzf> está en modo solo lectura,")));
    // What a user of this system does: no Windows tool named.
    QCOMPARE(msg, QStringLiteral("El archivo <ro.qzf> está en modo solo lectura,\n"
                                 "localícelo con el gestor de archivos y, en sus\n"
                                 "Propiedades (pestaña Permisos), permita la escritura."));
    QVERIFY(!msg.contains(QStringLiteral("Windows")));
}

void TestUtils::listFiles()
{
    QTemporaryDir dir;
    writeAll(dir.filePath("b.qzf"), "");
    writeAll(dir.filePath("A.qzf"), "");
    writeAll(dir.filePath("c.txt"), "");
    // The pattern carries the folder, but the names come back without it and in order, A before b
    // although b was made first. c.txt is left out by its ending.
    QCOMPARE(ListFiles(dir.filePath("*.qzf")), QStringList({"A.qzf", "b.qzf"}));
    QVERIFY(ListFiles(dir.filePath("*.none")).isEmpty());
}

QTEST_GUILESS_MAIN(TestUtils)
#include "tst_utils.moc"
