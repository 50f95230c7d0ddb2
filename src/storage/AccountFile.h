#pragma once

#include "model/Account.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class UserPrompts;

// The account file: one XML file per account (root VLK_KX_V5, sections
// INFOSDATA, PRIVATEDATA, ECHEANCESDATA, BUDGETDATA, COMPTEDATA).
//
// Reading rule: a document value is taken only when exactly one element of
// that name exists anywhere in the document, a record value only when exactly
// one exists among the record's descendants; otherwise the field's default.

// The values of INFOSDATA.
struct AccountInfos
{
    QString Idc;        // account password, unscrambled
    QString Balance;      // stored balance, unscrambled
    QString Group;
    int Version = 0;
    bool BalanceVisible = false;
    bool Crypt = false;
};

// A whole account file read into memory, before anything is applied.
class AccountDocument
{
public:
    AccountDocument();
    ~AccountDocument();
    AccountDocument(AccountDocument &&) noexcept;
    AccountDocument &operator=(AccountDocument &&) noexcept;

    // Reads a file or bytes. False when the file can't be read or is not
    // well-formed XML; error() tells why.
    bool load(const QString &fileName);
    bool loadData(const QByteArray &data);
    QString error() const;

    // The single element of that name in the whole document, else empty.
    QString readDocText(const char *tag) const;
    // A scrambled value (IDC, the private fields) by the CRYPT flag and version.
    QString readDocTextScrambled(const char *tag, bool crypt, int version) const;
    // SOLDE, CURRENCYSTRING, CONTREMONEY: read by the version rule, unscrambled on demand.
    QString readDocTextRaw(const char *tag, bool unscramble, int version) const;

    // INFOSDATA. False when the document is not an account of a version we know.
    bool ReadInfos(AccountInfos &infos) const;
    // Fills the account record from PRIVATEDATA (and the opening operation).
    bool readPrivateData(AccountDetails &user, bool crypt, int version) const;
    // Moves the records out of the document into the lists (appending).
    bool readSchedules(ScheduleList &list);
    bool readBudgets(BudgetLineList &list);
    // An opening operation ("Creación de la cuenta") sets the opening balance
    // and creation date of `user` when given.
    bool ReadOperations(OperationList &list, AccountDetails *user = nullptr);

    int operationCount() const;
    int scheduleCount() const;
    int budgetCount() const;

    struct Data;
private:
    bool parse(QByteArray &&data, bool releasing);
    std::unique_ptr<Data> d;
};

// ---- Writing ---------------------------------------------------------------

class XmlWriter;

QString encodeBalance(const QString &text, bool crypt, bool balanceVisible);
void writeInfosData(XmlWriter &w, const QString &idc, bool balanceVisible, bool crypt, const QString &group,
                    const QString &storedBalance);
void writeInfos(XmlWriter &w, const Account &data);
// PRECEDENT takes today's date when `modified`, else the stored one.
void writePrivateData(XmlWriter &w, const Account &data, bool crypt, bool modified);
void writeSchedules(XmlWriter &w, const Account &data);
void writeBudgets(XmlWriter &w, const Account &data);
void writeOperations(XmlWriter &w, const Account &data);
void writeOperationRecord(XmlWriter &w, const Operation &op, bool withAttachment = true);
// The whole document of an account, as the session writes it;
// `modified`: the account changed since it was opened (see writePrivateData).
QByteArray buildAccountDocument(const Account &data, bool modified = false);
// Serialises a document over the file, atomically, with the wait cursor.
bool saveAccountDocument(UserPrompts &prompts, const QByteArray &document, const QString &fileName, QString *error = nullptr);
// Writes the document of an account over the file, atomically, with the wait
// cursor; the document goes to the file in pieces as it is made, so that it
// is never whole in memory.
bool saveAccount(UserPrompts &prompts, const Account &data, bool modified, const QString &fileName, QString *error = nullptr);

// The split lines packed as "cat;scat;amount|..." and back. A ";" or "|"
// inside a value is packed as a blank, so that unpacking gives the lines back.
QString packSplits(const QList<SplitLine> &lines);
QList<SplitLine> unpackSplits(const QString &text);
// The separators left in unpacked values (a "|" before the first ";") made blanks.
void cleanSplitLines(QList<SplitLine> &lines);

// INFOSDATA of a file that is not open: its balance (as stored) and group.
// True when its OKSOLDE is True and its SOLDE is not empty.
bool readAccountSummary(const QString &fileName, QString &balance, QString &group);
// The same; when the file can't be read as an account (as opposed to one that
// hides its balance), `error` says why.
bool readAccountSummary(const QString &fileName, QString &balance, QString &group, QString *error);

bool isCreationOperation(const QString &payeeName);
inline const QString kCreationPayee = QStringLiteral("Creación de la cuenta");

// The value forms of the files: "True"/"False" in any case, or a number (zero
// false); nullopt when unreadable.
std::optional<bool> parseBoolValue(const QString &text);
// The file's Version from the number of Version elements in the document and
// the text of the single one: none, or an empty one, is version 0 (the oldest
// files); one of "0" or "1" (blanks around it allowed) is that version.
// Anything else (two elements, "abc", "2.0", "2", a number too long to read)
// is a version we don't know: nullopt, and the file is refused, never written.
std::optional<int> accountFileVersion(int count, const QString &text);

// The document values read by the version rule (their stored form differs
// between versions 0 and 1): SOLDE, CURRENCYSTRING, CONTREMONEY, and with
// `crypt` IDC and the scrambled fields of PRIVATEDATA.
QList<QByteArray> versionFormTags(bool crypt);

// A value of the version-dependent fields (SOLDE, CURRENCYSTRING, CONTREMONEY,
// scrambled fields) as the reader takes it: version 1 the text, version 0 its
// escaped serialised form, any other version empty.
QString storedFormForVersion(const QString &text, int version);

// The caption of the main window.
inline const QString kProductTitle = QStringLiteral("VLK Talvera 2010");
inline const QString kProductName = QStringLiteral("VLK Talvera");
