#include "ProgramPassword.h"

#include "Settings.h"
#include "UserPrompts.h"
#include "Utils.h"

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

bool IsHex(const QString &text)
{
    if (text.isEmpty() || text.size() % 2 != 0)
        return false;
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

bool ParseHash(const QString &stored, ParsedHash *out)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < kMinIterations || iterations > kMaxIterations)
        return false;
    if (!IsHex(parts[2]) || parts[2].size() < 16 || parts[2].size() > 128 || !IsHex(parts[3])
        || parts[3].size() != kHashBytes * 2)
        return false;
    out->iterations = iterations;
    out->salt = QByteArray::fromHex(parts[2].toLatin1());
    out->hash = QByteArray::fromHex(parts[3].toLatin1());
    return true;
}

QByteArray Derive(const QString &clear, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, clear.toUtf8(), salt, iterations,
                                              kHashBytes);
}

bool ConstantTimeEqual(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return diff == 0;
}

} // namespace

QString HashProgramPassword(const QString &clear, int iterations)
{
    iterations = qBound(kMinIterations, iterations, kMaxIterations);
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    const QByteArray hash = Derive(clear, salt, iterations);
    return kScheme + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toHex()) + QLatin1Char('$') + QString::fromLatin1(hash.toHex());
}

bool IsPasswordHash(const QString &stored)
{
    ParsedHash parsed;
    return ParseHash(stored, &parsed);
}

bool VerifyPasswordHash(const QString &clear, const QString &stored)
{
    ParsedHash parsed;
    if (!ParseHash(stored, &parsed))
        return false;
    return ConstantTimeEqual(Derive(clear, parsed.salt, parsed.iterations), parsed.hash);
}

QString ReadProgramPassword(Settings &config)
{
    return config.ReadValueDef(kPasswordKey, QString()).toString();
}

bool ProgramPasswordIsSet(Settings &config) { return !ReadProgramPassword(config).isEmpty(); }

bool SetProgramPassword(Settings &config, const QString &clear)
{
    if (clear.isEmpty())
        return ClearProgramPassword(config);
    return config.WriteValue(kPasswordKey, HashProgramPassword(clear));
}

bool ClearProgramPassword(Settings &config) { return config.WriteValue(kPasswordKey, QString()); }

bool MatchProgramPassword(Settings &config, const QString &typed)
{
    const QString stored = ReadProgramPassword(config);
    if (stored.isEmpty())
        return false;
    if (stored.startsWith(kScheme + QLatin1Char('$')))
        return VerifyPasswordHash(typed, stored); // a damaged hash matches nothing
    // The old reversible form: accepted this once, then replaced by a hash.
    if (typed != UnscrambleText(stored))
        return false;
    SetProgramPassword(config, typed);
    return true;
}

bool CheckProgramPassword(Settings &config)
{
    if (!ProgramPasswordIsSet(config))
        return true;
    return AskPassword(QStringLiteral("El programa está protegido por una contraseña"),
                       [&config](const QString &typed) { return MatchProgramPassword(config, typed); });
}

