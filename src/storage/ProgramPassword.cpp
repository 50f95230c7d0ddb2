/*
 * Turns a password into a self-describing PBKDF2 text and checks typed entries against it.
 * checkProgramPassword asks when a value is stored and gives the prompt matchProgramPassword as
 * its test, which reads the stored value again and picks the hash or the old form by its prefix.
 * Storing goes through hashProgramPassword and verifying through parseHash, and both use derive,
 * so the text format and the derivation have to change together. The state lives in the
 * machine-wide settings; nothing is cached here.
 */
#include "storage/ProgramPassword.h"

#include "storage/Settings.h"
#include "model/UserPrompts.h"
#include "model/Utils.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {

const QString kPasswordKey = QStringLiteral("Password");
const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 10000000; // a tampered count must not hang the start
constexpr int kHashBytes = 32;

struct ParsedHash {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

bool isHex(const QString &text)
{
    if (text.isEmpty() || text.size() % 2 != 0)
        return false;
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

bool parseHash(const QString &stored, ParsedHash *out)
{
    // Hex digits and the scheme name contain no '$', so a well-formed text gives exactly four
    // parts: scheme, count, salt, hash.
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < kMinIterations || iterations > kMaxIterations)
        return false;
    // Sizes here count hex digits, two per byte: a salt of 16 to 128 digits is 8 to 64 bytes, and
    // the hash must have 64 digits, the 32 bytes that derive returns.
    if (!isHex(parts[2]) || parts[2].size() < 16 || parts[2].size() > 128 || !isHex(parts[3])
        || parts[3].size() != kHashBytes * 2)
        return false;
    out->iterations = iterations;
    out->salt = QByteArray::fromHex(parts[2].toLatin1());
    out->hash = QByteArray::fromHex(parts[3].toLatin1());
    return true;
}

QByteArray derive(const QString &clear, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, clear.toUtf8(), salt, iterations,
                                              kHashBytes);
}

bool constantTimeEqual(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Differences are gathered over the whole array with no early exit, so the time taken does not
    // tell where the first wrong byte is.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return diff == 0;
}

} // namespace

QString hashProgramPassword(const QString &clear, int iterations)
{
    // Same bounds as parseHash: a count of 500 becomes 1000, since a text recording 500 would be
    // refused when verified.
    iterations = qBound(kMinIterations, iterations, kMaxIterations);
    QByteArray salt(16, Qt::Uninitialized);
    // Fills the 16 uninitialised bytes as four 32-bit words, so the salt size must stay a multiple
    // of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    const QByteArray hash = derive(clear, salt, iterations);
    return kScheme + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toHex()) + QLatin1Char('$') + QString::fromLatin1(hash.toHex());
}

bool isPasswordHash(const QString &stored)
{
    ParsedHash parsed;
    return parseHash(stored, &parsed);
}

bool verifyPasswordHash(const QString &clear, const QString &stored)
{
    ParsedHash parsed;
    if (!parseHash(stored, &parsed))
        return false;
    return constantTimeEqual(derive(clear, parsed.salt, parsed.iterations), parsed.hash);
}

QString readProgramPassword(Settings &config)
{
    return config.readValueDef(kPasswordKey, QString()).toString();
}

bool programPasswordIsSet(Settings &config) { return !readProgramPassword(config).isEmpty(); }

bool setProgramPassword(Settings &config, const QString &clear, PasswordHashCost cost)
{
    // A hash of an empty text would itself be non-empty, and programPasswordIsSet would then
    // report a password.
    if (clear.isEmpty())
        return clearProgramPassword(config);
    return config.writeValue(kPasswordKey, hashProgramPassword(clear, cost.iterations));
}

bool clearProgramPassword(Settings &config) { return config.writeValue(kPasswordKey, QString()); }

bool matchProgramPassword(Settings &config, const QString &typed, PasswordHashCost cost)
{
    const QString stored = readProgramPassword(config);
    if (stored.isEmpty())
        return false;
    if (stored.startsWith(kScheme + QLatin1Char('$')))
        return verifyPasswordHash(typed, stored); // a damaged hash matches nothing
    // The old reversible form: accepted this once, then replaced by a hash.
    if (typed != unscrambleText(stored))
        return false;
    // The result is not used: the typed password was right, so a failed write does not refuse the
    // user.
    setProgramPassword(config, typed, cost);
    return true;
}

bool checkProgramPassword(UserPrompts &prompts, Settings &config, PasswordHashCost cost)
{
    if (!programPasswordIsSet(config))
        return true;
    return prompts.askPassword(QStringLiteral("El programa está protegido por una contraseña"),
                       [&config, cost](const QString &typed) { return matchProgramPassword(config, typed, cost); });
}

