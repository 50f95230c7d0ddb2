#pragma once

#include <QString>

class UserPrompts;

class Settings;

// The program password: machine-wide setting "Password", stored as a salted
// PBKDF2-SHA256 hash "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
// It is never stored, shown or logged in the clear. A value in the old
// reversible form (scrambleText) is accepted once and replaced by a hash.

constexpr int kPasswordIterations = 200000;

// The cost of new hashes, given by whoever stores a password: the program
// keeps the default; tests that store passwords give the least allowed (1000)
// so that they stay fast. A stored hash records its own count, so hashes of
// any cost verify.
struct PasswordHashCost
{
    int iterations = kPasswordIterations;
};

// A new hash of `clear` with a fresh random salt and that iteration count.
QString hashProgramPassword(const QString &clear, int iterations = kPasswordIterations);
// A well-formed hash text (a reasonable iteration count, salt and a 32-byte hash).
bool isPasswordHash(const QString &stored);
// True when `clear` gives the stored hash (compared in constant time).
bool verifyPasswordHash(const QString &clear, const QString &stored);

// The stored value as it stands (a hash, an old scrambled value, or empty).
QString readProgramPassword(Settings &config);
bool programPasswordIsSet(Settings &config);
// Stores the hash of `clear`; an empty text removes the password.
bool setProgramPassword(Settings &config, const QString &clear, PasswordHashCost cost = {});
bool clearProgramPassword(Settings &config);
// True when `typed` is the program password (an old scrambled value that
// matches is replaced by a hash of that cost at once). False when none is set.
bool matchProgramPassword(Settings &config, const QString &typed, PasswordHashCost cost = {});

// At start: when a password is set, three tries through the password prompt
// ("El programa está protegido por una contraseña"). False after a cancel or
// the third wrong entry: the caller then ends the program (exit code 0).
// True when no password is set or the right one was typed.
bool checkProgramPassword(UserPrompts &prompts, Settings &config, PasswordHashCost cost = {});
