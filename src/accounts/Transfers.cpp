#include "accounts/Transfers.h"
#include "storage/RegularFile.h"

#include "model/Account.h"
#include "model/Money.h"
#include "model/UserPrompts.h"
#include "model/Utils.h"
#include "storage/FileTags.h"
#include "storage/AccountFile.h"
#include "storage/XmlReader.h"
#include "storage/XmlWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

const QString kAccountExtension = QStringLiteral(".qzf");

// ---- A buffered record ------------------------------------------------------------------
//
// One RECORDCOMPTE at a time is held so that it can be matched, changed or
// dropped before it is written. It is a flat list of its elements in document
// order with their depth (the record itself at depth 0); the list and its
// texts are reused from record to record, and names are shared, so that a
// file of many records costs no allocation per element.

// Element names met in the file, each kept once.
class NameTable
{
public:
    int id(QByteArrayView name)
    {
        const std::string_view key(name.data(), size_t(name.size()));
        const auto it = m_ids.find(key);
        if (it != m_ids.end())
            return it->second;
        m_names.push_back(name.toByteArray());
        const QByteArray &stored = m_names.back();
        const int id = int(m_names.size()) - 1;
        m_ids.emplace(std::string_view(stored.constData(), size_t(stored.size())), id);
        return id;
    }
    const char *name(int id) const { return m_names[size_t(id)].constData(); }

private:
    std::deque<QByteArray> m_names; // stable storage for the keys
    std::unordered_map<std::string_view, int> m_ids;
};

struct Item
{
    int depth = 0;
    int name = 0;
    bool removed = false;
    QString text;   // the element's own character data
};

class RecordBuffer
{
public:
    explicit RecordBuffer(NameTable &names) : m_names(names) {}

    void clear() { m_count = 0; }
    int count() const { return m_count; }
    Item &at(int i) { return m_items[size_t(i)]; }
    Item &push(int depth, int name)
    {
        if (size_t(m_count) == m_items.size())
            m_items.emplace_back();
        Item &it = m_items[size_t(m_count++)];
        it.depth = depth;
        it.name = name;
        it.removed = false;
        it.text.clear(); // keeps its capacity for the next record
        return it;
    }

    // The value of the record: the text of the only element of that name inside it, else empty.
    QString value(const char *name)
    {
        const int id = m_names.id(name);
        int found = -1;
        for (int i = 1; i < m_count; ++i) {
            if (m_items[size_t(i)].removed || m_items[size_t(i)].name != id)
                continue;
            if (found >= 0)
                return QString();
            found = i;
        }
        return found < 0 ? QString() : m_items[size_t(found)].text;
    }

    // Sets a value of the record: the first element of that name holds it and
    // any other goes (so that the value reads back); a missing one is appended.
    void set(const char *name, const QString &value)
    {
        const int id = m_names.id(name);
        int first = -1;
        for (int i = 1; i < m_count; ++i) {
            Item &it = m_items[size_t(i)];
            if (it.removed || it.name != id)
                continue;
            if (first < 0) {
                first = i;
                it.text = value;
                removeDescendants(i);
            } else {
                it.removed = true;
                removeDescendants(i);
            }
        }
        if (first < 0)
            push(1, id).text = value;
    }

    void write(XmlWriter &w)
    {
        m_open.clear();
        for (int i = 0; i < m_count;) {
            const Item &it = m_items[size_t(i)];
            if (it.removed) {
                ++i;
                continue;
            }
            while (!m_open.empty() && m_items[size_t(m_open.back())].depth >= it.depth) {
                w.endElement(m_names.name(m_items[size_t(m_open.back())].name));
                m_open.pop_back();
            }
            if (hasChildren(i)) {
                w.startElement(m_names.name(it.name));
                m_open.push_back(i);
            } else {
                w.textElement(m_names.name(it.name), it.text);
            }
            ++i;
        }
        while (!m_open.empty()) {
            w.endElement(m_names.name(m_items[size_t(m_open.back())].name));
            m_open.pop_back();
        }
    }

private:
    // Removing an element removes its whole subtree, so a kept element below
    // another means the other has a kept child.
    bool hasChildren(int i) const
    {
        const int depth = m_items[size_t(i)].depth;
        for (int j = i + 1; j < m_count && m_items[size_t(j)].depth > depth; ++j)
            if (!m_items[size_t(j)].removed)
                return true;
        return false;
    }
    void removeDescendants(int i)
    {
        const int depth = m_items[size_t(i)].depth;
        for (int j = i + 1; j < m_count && m_items[size_t(j)].depth > depth; ++j)
            m_items[size_t(j)].removed = true;
    }

    NameTable &m_names;
    std::vector<Item> m_items;
    int m_count = 0;
    std::vector<int> m_open;
};

bool isBlank(const QString &s)
{
    for (QChar c : s)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    return true;
}

// An amount of a record: empty is 0; nullopt when it does not read as a number.
std::optional<Money> recordAmount(const QString &text)
{
    if (text.isEmpty())
        return Money();
    const QString digits = filterNumericChars(text);
    return Money::parse(digits);
}

// ---- The streaming copy ----------------------------------------------------------------------

const char *const kValueNames[] = {"Version", "CRYPT", "IDC", "OKSOLDE", "SOLDE", "CURRENCYSTRING"};

// Reads an account file and, when writing, writes it anew element by element,
// handing each RECORDCOMPTE to a callback that may change it or drop it. It
// also gathers the document values the account reader would take from
// INFOSDATA (a value counts only when exactly one element of that name is in
// the document).
class AccountCopier : public XmlHandler
{
public:
    using RecordFn = std::function<bool(RecordBuffer &record)>; // false: drop the record

    AccountCopier(bool write, RecordFn onRecord, const Operation *append, qsizetype reserve = 0)
        : writer(write ? reserve : 0), m_write(write), m_onRecord(std::move(onRecord)), m_append(append),
          m_record(m_names)
    {
        for (int i = 0; i < vCount; ++i)
            m_valueIds[i] = m_names.id(kValueNames[i]);
    }

    // Writes a version 0 file as version 1: "Version" becomes 1 (added at the
    // start of INFOSDATA when `addVersion`), and each value of `tags` (read by
    // the version rule) takes the form version 1 reads as version 0 read it.
    void upgradeFromVersion0(const QList<QByteArray> &tags, bool addVersion)
    {
        m_upgrade = true;
        m_addVersion = addVersion;
        for (const QByteArray &t : tags)
            m_upgradeIds.push_back(m_names.id(t));
    }

    struct DocValue { int count = 0; QString text; QString single() const { return count == 1 ? text : QString(); } };
    enum { vVersion, vCrypt, vIdc, vBalanceVisible, vBalance, vCurrency, vCount };
    DocValue values[vCount];
    int accountData = 0;
    bool anySection = false;
    bool appended = false;
    bool failed = false;
    qsizetype balanceStart = -1, balanceEnd = -1;
    int balanceDepth = 0;

    XmlWriter writer;

    void startElement(QByteArrayView name) override
    {
        if (failed)
            return;
        for (char c : name)
            if (uchar(c) >= 0x80) {
                failed = true; // our files only use ASCII names; never write a name we can't keep
                return;
            }
        if (name == "INFOSDATA" || name == "PRIVATEDATA" || name == "ECHEANCESDATA" || name == "BUDGETDATA"
            || name == FileTags::kAccountData)
            anySection = true;
        if (name == FileTags::kAccountData)
            ++accountData;
        const int id = m_names.id(name);
        if (!m_write) {
            m_light.push_back(id);
            m_text.clear();
            return;
        }
        if (m_inRecord || name == FileTags::kRecordAccount) {
            if (!m_inRecord) {
                flushTop();
                m_inRecord = true;
                m_record.clear();
            }
            const int depth = int(m_open.size());
            if (depth > kMaxRecordDepth) {
                failed = true; // no account record nests that deep
                return;
            }
            m_record.push(depth, id);
            m_open.push_back(m_record.count() - 1);
            return;
        }
        flushTop();
        m_frames.push_back(Frame{id, false, QString()});
    }

    void characters(const XmlText &text) override
    {
        if (failed)
            return;
        if (!m_write) {
            if (!m_light.empty() && valueIndex(m_light.back()) >= 0)
                text.appendTo(m_text);
            return;
        }
        if (m_inRecord) {
            text.appendTo(m_record.at(m_open.back()).text);
            return;
        }
        if (m_frames.empty())
            return;
        Frame &f = m_frames.back();
        if (!f.started) {
            text.appendTo(f.text);
        } else {
            // Text after a child: only layout blanks can be dropped.
            QString s;
            text.appendTo(s);
            if (!isBlank(s))
                failed = true;
        }
    }

    void endElement(QByteArrayView name) override
    {
        if (failed)
            return;
        if (!m_write) {
            noteValue(m_light.back(), m_text);
            m_light.pop_back();
            m_text.clear();
            return;
        }
        if (m_inRecord) {
            const int index = m_open.back();
            m_open.pop_back();
            Item &it = m_record.at(index);
            noteValue(it.name, it.text);
            if (index + 1 < m_record.count() && !isBlank(it.text)) {
                failed = true; // mixed content we could not write back
                return;
            }
            if (m_open.empty()) {
                m_inRecord = false;
                if (m_onRecord(m_record))
                    m_record.write(writer);
            }
            return;
        }
        Frame f = std::move(m_frames.back());
        m_frames.pop_back();
        noteValue(f.name, f.started ? QString() : f.text);
        const char *tag = m_names.name(f.name);
        if (name == FileTags::kAccountData && m_append) {
            flushFrame(f);
            writeOperationRecord(writer, *m_append, false);
            appended = true;
        }
        if (f.started) {
            writer.endElement(tag);
        } else if (name == FileTags::kBalance) {
            balanceStart = writer.data().size();
            writer.textElement(tag, upgraded(f.name, f.text));
            balanceEnd = writer.data().size();
            balanceDepth = int(m_frames.size());
        } else {
            writer.textElement(tag, upgraded(f.name, f.text));
        }
    }

private:
    struct Frame { int name; bool started; QString text; };
    static constexpr int kMaxRecordDepth = 64;

    int valueIndex(int id) const
    {
        for (int i = 0; i < vCount; ++i)
            if (m_valueIds[i] == id)
                return i;
        return -1;
    }

    void noteValue(int id, const QString &text)
    {
        const int i = valueIndex(id);
        if (i >= 0 && ++values[i].count == 1)
            values[i].text = text;
    }

    void flushFrame(Frame &f)
    {
        if (f.started)
            return;
        if (!isBlank(f.text))
            failed = true;
        writer.startElement(m_names.name(f.name));
        f.started = true;
        if (m_addVersion && qstrcmp(m_names.name(f.name), "INFOSDATA") == 0) {
            writer.textElement("Version", "1");
            m_addVersion = false;
        }
    }

    QString upgraded(int name, const QString &text)
    {
        if (!m_upgrade)
            return text;
        if (name == m_valueIds[vVersion])
            return QStringLiteral("1");
        for (int id : m_upgradeIds)
            if (id == name)
                return storedFormForVersion(text, 0);
        return text;
    }

    void flushTop()
    {
        if (!m_frames.empty())
            flushFrame(m_frames.back());
    }

    bool m_write;
    bool m_upgrade = false;
    bool m_addVersion = false;
    std::vector<int> m_upgradeIds;
    RecordFn m_onRecord;
    const Operation *m_append;
    NameTable m_names;
    int m_valueIds[vCount];
    std::vector<Frame> m_frames;
    bool m_inRecord = false;
    RecordBuffer m_record;
    std::vector<int> m_open;
    // Reading only: the open elements and the text of the innermost one.
    std::vector<int> m_light;
    QString m_text;
};

// INFOSDATA of the other file, read as the account reader does.
struct OtherInfos
{
    int version = 0;
    bool crypt = false;
    bool balanceVisible = false;
    QString idc;
    QString storedBalance;
    QString currency;
};

bool readInfos(const AccountCopier &c, OtherInfos &infos)
{
    if (!c.anySection)
        return false;
    const auto &v = c.values[AccountCopier::vVersion];
    const auto version = accountFileVersion(v.count, v.text);
    if (!version)
        return false;
    infos.version = *version;
    infos.crypt = parseBoolValue(c.values[AccountCopier::vCrypt].single()).value_or(false);
    infos.balanceVisible = parseBoolValue(c.values[AccountCopier::vBalanceVisible].single()).value_or(false);
    const QString idc = c.values[AccountCopier::vIdc].single();
    infos.idc = infos.crypt && !idc.isEmpty() ? unscrambleText(storedFormForVersion(idc, infos.version)) : idc;
    infos.storedBalance = storedFormForVersion(c.values[AccountCopier::vBalance].single(), infos.version);
    if (infos.crypt)
        infos.storedBalance = unscrambleText(infos.storedBalance);
    infos.currency = storedFormForVersion(c.values[AccountCopier::vCurrency].single(), infos.version);
    return true;
}

bool readFile(const QString &fileName, QByteArray &bytes)
{
    QFile f(fileName);
    if (!openRegularFile(f))
        return false;
    bytes = f.readAll();
    return f.error() == QFileDevice::NoError;
}

bool isSameFile(const QString &fileName, const QString &openAccountFile)
{
    if (openAccountFile.isEmpty())
        return false;
    const QFileInfo a(fileName), b(openAccountFile);
    const QString ca = a.canonicalFilePath(), cb = b.canonicalFilePath();
    return !ca.isEmpty() ? ca == cb : a.absoluteFilePath() == b.absoluteFilePath();
}

void showReadOnly(UserPrompts &prompts, const QString &fileName)
{
    prompts.showMessage(readOnlyFileMessage(QFileInfo(fileName).fileName()), mtError, mbOK);
}

// What an edit found, for the balance.
struct EditOutcome
{
    bool matched = false;
    bool kept = false;       // delete: a counterpart without amounts
    bool balanceOk = true;   // every amount involved read as a number
    Money delta;             // change of the other account's balance
};

// Copies the other file through the callback, adjusts SOLDE by the outcome's
// delta and writes the result over the file.
LinkStatus rewriteAccountFile(UserPrompts &prompts, const QString &openAccountFile, const QString &fileName, const AccountCopier::RecordFn &onRecord,
                               const Operation *append, EditOutcome &outcome, QString *writeError)
{
    if (isSameFile(fileName, openAccountFile))
        return LinkStatus::Unreadable; // the open account is written from memory on close
    if (isReadOnlyFile(fileName)) {
        showReadOnly(prompts, fileName);
        return LinkStatus::ReadOnly;
    }
    WaitCursor wait(prompts);
    QByteArray bytes;
    if (!readFile(fileName, bytes))
        return LinkStatus::Unreadable;
    AccountCopier copier(true, onRecord, append, bytes.size() + 4096);
    const XmlParseResult r = parseXml(bytes, copier);
    bytes.clear();
    OtherInfos infos;
    if (!r.ok || copier.failed || !readInfos(copier, infos))
        return LinkStatus::Unreadable;
    if (append && (copier.accountData != 1 || !copier.appended))
        return LinkStatus::Unreadable;
    if (!append && outcome.kept)
        return LinkStatus::Kept;
    if (!append && !outcome.matched)
        return LinkStatus::NotFound;

    QByteArray document = copier.writer.take();
    qsizetype balanceStart = copier.balanceStart, balanceEnd = copier.balanceEnd;
    int balanceDepth = copier.balanceDepth;
    const bool upgrade = infos.version == 0;
    if (upgrade) {
        // A version 0 file keeps its version-dependent values in their escaped
        // form, which a new balance can't always take (a scrambled "&" would
        // read back as "&amp;"). The file is written as version 1, as the
        // program writes every account, each value in the form that reads the same.
        AccountCopier upgrader(true, [](RecordBuffer &) { return true; }, nullptr, document.size() + 4096);
        upgrader.upgradeFromVersion0(versionFormTags(infos.crypt), copier.values[AccountCopier::vVersion].count == 0);
        const XmlParseResult u = parseXml(document, upgrader);
        if (!u.ok || upgrader.failed)
            return LinkStatus::Unreadable;
        document = upgrader.writer.take();
        balanceStart = upgrader.balanceStart;
        balanceEnd = upgrader.balanceEnd;
        balanceDepth = upgrader.balanceDepth;
    }
    // The single SOLDE element takes the new balance, in the other account's currency.
    QString newBalance;
    bool balanceChanged = false;
    if (infos.balanceVisible && !infos.storedBalance.isEmpty() && outcome.balanceOk && copier.values[AccountCopier::vBalance].count == 1
        && balanceStart >= 0) {
        const auto s = Money::parse(filterNumericChars(infos.storedBalance));
        if (s) {
            newBalance = (*s + outcome.delta).toMoney(infos.currency);
            balanceChanged = true;
            const QString stored = encodeBalance(newBalance, infos.crypt, infos.balanceVisible);
            QByteArray element(qsizetype(balanceDepth) * 2, ' ');
            if (stored.isEmpty()) {
                element += "<SOLDE/>\n";
            } else {
                element += "<SOLDE>";
                XmlWriter::appendEscaped(element, stored);
                element += "</SOLDE>\n";
            }
            document.replace(balanceStart, balanceEnd - balanceStart, element);
        }
    }
    if (upgrade) {
        // What is written must read as the file did, with its new balance.
        AccountCopier check(false, [](RecordBuffer &) { return true; }, nullptr);
        OtherInfos after;
        const XmlParseResult c = parseXml(document, check);
        if (!c.ok || check.failed || !readInfos(check, after) || after.version != 1 || after.crypt != infos.crypt
            || after.idc != infos.idc || after.currency != infos.currency
            || after.balanceVisible != infos.balanceVisible
            || after.storedBalance != (balanceChanged ? newBalance : infos.storedBalance))
            return LinkStatus::Unreadable;
    }
    if (!saveAccountDocument(prompts, document, fileName, writeError))
        return LinkStatus::WriteFailed;
    return LinkStatus::Done;
}

QString counterpartType(bool isTransfer, int kind)
{
    if (isTransfer)
        return QStringLiteral("Traspasos");
    return kind == lkIncome ? QStringLiteral("Ingreso") : QStringLiteral("Gasto");
}

} // namespace

// ---- Public -------------------------------------------------------------------------------------

QString linkedAccountFile(const QString &dataFolder, const QString &accountName)
{
    if (!isPlainFileName(accountName) || dataFolder.isEmpty())
        return QString();
    return QDir(dataFolder).filePath(accountName + kAccountExtension);
}

QString OpenAccountName(const QString &openAccountFile)
{
    return openAccountFile.isEmpty() ? QString() : QFileInfo(openAccountFile).completeBaseName();
}

bool canModifyAccountFile(UserPrompts &prompts, const QString &fileName, const QString &lastPassword)
{
    if (isReadOnlyFile(fileName)) {
        showReadOnly(prompts, fileName);
        return false;
    }
    OtherInfos infos;
    {
        WaitCursor wait(prompts);
        QByteArray bytes;
        if (!readFile(fileName, bytes))
            return false;
        AccountCopier copier(false, [](RecordBuffer &) { return true; }, nullptr);
        const XmlParseResult r = parseXml(bytes, copier);
        if (!r.ok || copier.failed || !readInfos(copier, infos))
            return false;
    }
    if (!infos.idc.trimmed().isEmpty() && infos.idc != lastPassword)
        return prompts.askPassword(QStringLiteral("Esta cuenta está protegida por una contraseña"), infos.idc);
    return true;
}

std::optional<QString> accountFileCurrency(const QString &fileName)
{
    QByteArray bytes;
    if (!readFile(fileName, bytes))
        return std::nullopt;
    AccountCopier copier(false, [](RecordBuffer &) { return true; }, nullptr);
    const XmlParseResult r = parseXml(bytes, copier);
    OtherInfos infos;
    if (!r.ok || copier.failed || !readInfos(copier, infos))
        return std::nullopt;
    return infos.currency;
}

QString transferCurrencyQuestion(const QString &ownCurrency, const std::optional<QString> &otherCurrency)
{
    if (!otherCurrency || otherCurrency->trimmed() == ownCurrency.trimmed())
        return QString();
    return QStringLiteral("Las dos cuentas tienen monedas distintas: el importe se copia sin convertir "
                          "(%1 en esta cuenta, %2 en la otra).\n\n¿Guardar el traspaso de todos modos?")
        .arg(ownCurrency.trimmed(), otherCurrency->trimmed());
}

LinkStatus addLinkedOperation(UserPrompts &prompts, const QString &openAccountFile, const QString &fileName, const QString &linkId, const QString &date, bool isTransfer,
                               int kind, const QString &amount, const QString &note, const QString &sCat,
                               const QString &cat, const QString &dateValue)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return LinkStatus::Unreadable;
    const QString self = OpenAccountName(openAccountFile);
    Operation op;
    op.Date = date;
    op.DateValue = dateValue;
    op.Type = counterpartType(isTransfer, kind);
    op.Payee = self;
    op.Category = cat;
    op.Subcategory = sCat;
    op.Notes = note;
    if (kind == lkIncome)
        op.Credit = amount;
    else
        op.Debit = amount;
    op.LinkedAccount = self;
    op.LinkId = linkId;

    EditOutcome outcome;
    const auto a = recordAmount(amount);
    outcome.balanceOk = a.has_value() && !amount.isEmpty();
    if (a)
        outcome.delta = kind == lkIncome ? *a : -*a;
    QString error;
    const LinkStatus status = rewriteAccountFile(prompts, openAccountFile, fileName, [](RecordBuffer &) { return true; }, &op, outcome, &error);
    if (status == LinkStatus::WriteFailed)
        prompts.showMessage(QStringLiteral("No se ha podido añadir el registro en la cuenta vinculada\n\n%1").arg(error),
                            mtError, mbOK);
    return status;
}

LinkStatus modifyLinkedOperation(UserPrompts &prompts, const QString &openAccountFile, const QString &fileName, const QString &linkId, const QString &date,
                                  bool isTransfer, int kind, const QString &amount, const QString &dateValue)
{
    if (linkId.isEmpty())
        return LinkStatus::NotFound; // an empty link would match every unlinked operation
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return LinkStatus::Unreadable;
    const QString self = OpenAccountName(openAccountFile);
    const QString type = counterpartType(isTransfer, kind);
    const auto newAmount = recordAmount(amount);
    EditOutcome outcome;
    if (!newAmount || amount.isEmpty())
        outcome.balanceOk = false;
    const Money newSigned = newAmount ? (kind == lkIncome ? *newAmount : -*newAmount) : Money();

    const auto onRecord = [&](RecordBuffer &record) {
        if (record.value("ID_LIEN") != linkId)
            return true;
        outcome.matched = true;
        // The old amount with its sign, so that a change of side is counted right.
        const auto credit = recordAmount(record.value("CREDIT"));
        const auto debit = recordAmount(record.value("DEBIT"));
        if (!credit || !debit)
            outcome.balanceOk = false;
        else
            outcome.delta += newSigned - (*credit - *debit);
        record.set("DATE", date);
        record.set("DATEVALUE", dateValue);
        record.set("TYPE", type);
        record.set("TIERS", self);
        record.set(kind == lkIncome ? "DEBIT" : "CREDIT", QString());
        record.set(kind == lkIncome ? "CREDIT" : "DEBIT", amount);
        return true;
    };
    QString error;
    const LinkStatus status = rewriteAccountFile(prompts, openAccountFile, fileName, onRecord, nullptr, outcome, &error);
    if (status == LinkStatus::Unreadable || status == LinkStatus::WriteFailed)
        prompts.showMessage(QStringLiteral("No se ha podido modificar el registro en la cuenta vinculada"), mtInformation,
                            mbOK);
    return status;
}

LinkStatus deleteLinkedOperation(UserPrompts &prompts, const QString &openAccountFile, const QString &fileName, const QString &linkId, bool unlinkOnly)
{
    if (linkId.isEmpty())
        return LinkStatus::NotFound;
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return LinkStatus::Unreadable;
    EditOutcome outcome;
    bool done = false;
    const auto onRecord = [&](RecordBuffer &record) {
        if (done || record.value("ID_LIEN") != linkId)
            return true;
        done = true;
        outcome.matched = true;
        if (unlinkOnly) {
            record.set("LIAISON", QString());
            record.set("ID_LIEN", QString());
            return true;
        }
        const QString creditText = record.value("CREDIT");
        const QString debitText = record.value("DEBIT");
        if (creditText.isEmpty() && debitText.isEmpty()) {
            outcome.kept = true;
            return true;
        }
        const auto credit = recordAmount(creditText);
        const auto debit = recordAmount(debitText);
        if (!credit || !debit)
            outcome.balanceOk = false;
        else
            outcome.delta = -(*credit - *debit);
        return false;
    };
    QString error;
    const LinkStatus status = rewriteAccountFile(prompts, openAccountFile, fileName, onRecord, nullptr, outcome, &error);
    if (status == LinkStatus::Unreadable || status == LinkStatus::WriteFailed)
        prompts.showMessage(QStringLiteral("No se ha podido eliminar el registro en la cuenta vinculada"), mtInformation,
                            mbOK);
    return status;
}
