/*
 * Turns account files into records and back. While the XML is parsed, AccountDocument::Data looks
 * up each element name, collects its text in `pieces` and fills the open records. After a
 * successful parse the read methods hand the result over, and the three list readers move their
 * records out, so each list can be taken once per load. Writing runs the other way, from an
 * Account through XmlWriter, with INFOSDATA first because readAccountSummary() reads just the head
 * of a file. The name tables, the list of scrambled fields and the split separators are shared by
 * both directions and have to stay in step.
 */
#include "storage/AccountFile.h"
#include "storage/AtomicFile.h"
#include "storage/FileErrors.h"
#include "storage/RegularFile.h"

#include "model/UserPrompts.h"
#include "model/Utils.h"
#include "storage/FileTags.h"
#include "storage/XmlReader.h"
#include "storage/XmlWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <type_traits>
#include <string>
#include <string_view>
#include <unordered_map>

// The payee alone marks the operation that carries the opening balance; the comparison is exact,
// case included.
bool isCreationOperation(const QString &payeeName) { return payeeName == kCreationPayee; }

namespace {

using U = AccountDetails;

// ---- Names -------------------------------------------------------------------

// Document-level values (INFOSDATA, PRIVATEDATA) and the five sections.
enum DocId {
    // The order counts. Each value is the index of its name in kDocNames, ids below dSecInfos are
    // values whose text is kept, and dSecInfos to dSecAccount are sections that are only counted.
    // InfosOnlyHandler also relies on dVersion to dBalance being the first six.
    dVersion, dCrypt, dIdc, dGroup, dBalanceVisible, dBalance,
    dName, dSurname, dAddress1, dAddress2, dCodeP, dCity, dBank, dBankAddress1, dBankAddress2,
    dCodeBank, dCityBank, dTelBank, dFaxBank, dSiteBank, dIdRib, dIdBranch, dIdCleRib,
    dIdAccount, dIdIban, dIdBic, dOpeningBalance, dDateCreation, dOverdraft, dMaxAmount,
    dCurrency, dPrecedent, dReconciliation, dScheduleDetails, dScheduleInsert, dScheduleDayMin, dBalanceAllowed,
    dContreValeur, dContreOpp, dContreTaux, dContreMoney, dAlerteDec, dAlerteMax,
    dAlertSchedules, dAlerteBudget, dAlerteBudgetDetail,
    dSecInfos, dSecPrivate, dSecSchedules, dSecBudget, dSecAccount,
    dCount
};
// Same order as DocId. With a name too few the last entry would be null, and NameTable would pass
// it to strlen().
const char *const kDocNames[dCount] = {
    "Version", "CRYPT", "IDC", "GROUP", "OKSOLDE", "SOLDE",
    "NAME", "SURNAME", "ADRESS1", "ADRESS2", "CODEP", "CITY", "BANK", "ADRESSBANK1", "ADRESSBANK2",
    "CODEBANK", "CITYBANK", "TELBANK", "FAXBANK", "SITEBANK", "IDRIB", "IDGUICHET", "IDCLERIB",
    "IDCOMPTE", "IDIBAN", "IDBIC", "SOLDEINITIAL", "DATECREATION", "DECOUVERTAUTORISE", "MONTANTMAX",
    "CURRENCYSTRING", "PRECEDENT", "RAPP", "ECHEANCED", "ECHEANCEINSERT", "ECHEANCEDAYMIN", "SOLDEAUTORISE",
    "CONTREVALEUR", "CONTREOPP", "CONTRETAUX", "CONTREMONEY", "ALERTEDECAUTORISE", "ALERTEMONTANTMAX",
    "ALERTEECHEANCES", "ALERTEBUDGET", "ALERTEBUDGETDETAIL",
    "INFOSDATA", "PRIVATEDATA", "ECHEANCESDATA", "BUDGETDATA", "COMPTEDATA"};

// The values index `openOfKind`, so they have to stay 0 to 2.
enum RecordKind { rkSchedule = 0, rkBudget = 1, rkAccount = 2 };

// Each of the three field enums runs parallel to the name array that follows it; a new field goes
// into both at the same position.
enum EchId { eStartDate, eEndDate, eType, ePayee, eAmount, eCat, eSCat, eNote, ePeriod, eOperation, eLinkedAccount, ePrev, eCount };
const char *const kEchNames[eCount] = {"DATEDEB", "DATEFIN", "TYPEECH", "TIERSECH", "MONTECH", "CATECH",
                                       "SCATECH", "NOTEECH", "PERIODE", "OPERATIONECH", "LIAISONECH", "PREVECH"};
enum BudId { bTypeOp, bPeriod, bStartDate, bEndDate, bCat, bSCat, bAmount, bCount };
const char *const kBudNames[bCount] = {"TYPEOP", "PERIODEBUD", "DATEDBUD", "DATEFBUD", "CATBUD", "SCATBUD", "MONTBUD"};
// oDate and oDateValue must stay neighbours, and so must oDebit and oCredit: setOperationField()
// picks the interner of a pair by subtracting the first id.
enum OpId { oDate, oDateValue, oType, oPayee, oCat, oSCat, oSplits, oNotes, oDebit, oCredit, oP, oDateP,
            oLinkedAccount, oIdLien, oAttachment, oCount };
const char *const kOpNames[oCount] = {"DATE", "DATEVALUE", "TYPE", "TIERS", "CAT", "SCAT", "VENTILECAT", "NOTES",
                                      "DEBIT", "CREDIT", "P", "DATEP", "LIAISON", "ID_LIEN", "ATTACHMENT"};

// One table from an element name to what it is.
enum NameClass : quint8 { ncNone, ncDoc, ncRecord, ncEch, ncBud, ncOp };
// `id` is a DocId, RecordKind, EchId, BudId or OpId, depending on `cls`.
struct NameInfo { NameClass cls; int id; };

// The names in a small open table keyed by their length and three of their
// bytes: an element name is found with one comparison, seldom two.
struct NameTable
{
    // Must be a power of two, since slots are wrapped with a mask, and larger than the number of
    // names: find() ends an unsuccessful search at an empty slot.
    static constexpr size_t kSlots = 512;
    // The name is pointed to, not copied, so it has to outlive the table; a null name marks a free
    // slot.
    struct Slot { const char *name = nullptr; size_t size = 0; NameInfo info{ncNone, 0}; };
    Slot table[kSlots];
    // Needs at least one byte. For "P" (byte 80) the three steps give 111, 3521 and 109231;
    // folding in 109231 >> 7 = 853 and keeping nine bits gives slot 506.
    static size_t slotOf(const char *s, size_t n)
    {
        size_t h = n;
        h = h * 31 + uchar(s[0]);
        h = h * 31 + uchar(s[n / 2]);
        h = h * 31 + uchar(s[n - 1]);
        return (h ^ (h >> 7)) & (kSlots - 1);
    }
    NameTable()
    {
        const auto add = [this](const char *name, NameInfo info) {
            const size_t n = std::strlen(name);
            size_t i = slotOf(name, n);
            // A taken slot sends the name on to the next one, wrapping at the end; find() walks
            // the same way, so entries must never be removed singly.
            while (table[i].name)
                i = (i + 1) & (kSlots - 1);
            table[i] = Slot{name, n, info};
        };
        for (int i = 0; i < dCount; ++i) add(kDocNames[i], NameInfo{ncDoc, i});
        for (int i = 0; i < eCount; ++i) add(kEchNames[i], NameInfo{ncEch, i});
        for (int i = 0; i < bCount; ++i) add(kBudNames[i], NameInfo{ncBud, i});
        for (int i = 0; i < oCount; ++i) add(kOpNames[i], NameInfo{ncOp, i});
        add(FileTags::kRecordSchedules, NameInfo{ncRecord, rkSchedule});
        add(FileTags::kRecordBudget, NameInfo{ncRecord, rkBudget});
        add(FileTags::kRecordAccount, NameInfo{ncRecord, rkAccount});
    }
    NameInfo find(QByteArrayView name) const
    {
        // An empty name is answered before slotOf(), which would read the byte before its start.
        const size_t n = size_t(name.size());
        if (n == 0)
            return NameInfo{ncNone, 0};
        for (size_t i = slotOf(name.data(), n);; i = (i + 1) & (kSlots - 1)) {
            const Slot &e = table[i];
            // A free slot proves the name is unknown, because add() would have used it. The
            // element then counts as ncNone and its text is not collected.
            if (!e.name)
                return NameInfo{ncNone, 0};
            if (e.size == n && sameBytes(e.name, name.data(), qsizetype(n)))
                return e.info;
        }
    }
};
// Filled once and only read afterwards, so all documents share it.
const NameTable kNames;

// ---- Values ------------------------------------------------------------------

// "True"/"False" in any case, or a number (zero false); nullopt when unreadable.
std::optional<bool> parseBool(const QString &s)
{
    // The words and the numbers are told apart from unreadable text so that each caller can choose
    // its own default: "TRUE" and "-1" are true, "0" is false, and "" or "yes" give nullopt.
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong v = s.toLongLong(&ok);
    if (ok)
        return v != 0;
    return std::nullopt;
}

// Writes the spelling that parseBool() reads back.
const char *boolText(bool b) { return b ? "True" : "False"; }

// An empty text, trailing letters ("12a") or a number too large for an int all give `def`.
int parseIntDef(const QString &s, int def)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok ? v : def;
}

double parseRateDef(const QString &s, double def)
{
    // Accepts either decimal mark: "6,55957" and "6.55957" are the same rate. With a thousands
    // mark, "1.234,5" turns into "1.234.5", which can't be read, and gives `def`.
    QString t = s.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : def;
}

QString formatRate(double v)
{
    // Independent of the desktop's locale: the point is replaced by a comma, the form
    // parseRateDef() turns back. 6.55957 is written as "6,55957".
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// The escaped form of a text as a serialiser writes it (old files keep
// scrambled values in that form).
QString escapedForm(const QString &text)
{
    // The ampersand has to go first. Otherwise the "&" of a fresh "&lt;" would be escaped again
    // and "a<b" would end as "a&amp;lt;b".
    QString s = text;
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return s;
}

// ---- Interning ---------------------------------------------------------------

// Texts that repeat (dates, types, payees, amounts) share one string, keyed by
// their bytes in the file; texts written with references ("Peña &amp; Hijos")
// by their decoded form. The tables stop growing past a limit so that unique
// texts cost nothing. A returned reference is valid until the next call.
// One table a field: a field often repeats one of its last values, which are
// compared before anything is hashed.
template <class Value>
class Interner
{
public:
    // Applies to the raw table and to the decoded one separately.
    static constexpr size_t kLimit = 50000;
    template <class Make>
    const Value &get(QByteArrayView raw, Make make)
    {
        // A reference to the slot itself, so the assignments to `recent` further down remember the
        // entry for the next text that falls into this slot.
        const Entry *&recent = m_recent[recentSlot(raw)];
        if (recent && recent->first.size() == size_t(raw.size())
            && sameBytes(recent->first.data(), raw.data(), raw.size()))
            return recent->second;
        // Texts that seldom repeat (the amounts of most accounts) cost a
        // lookup each and save nothing: past a first stretch read with few
        // repeats, the table is no longer asked.
        if (m_lookups >= kTrial && m_hits * 4 < m_lookups) {
            // Neither counter moves on this path, so once the table is given up it stays so, while
            // the recent slots go on answering. At 4096 lookups, 1023 hits give 4092 and stop it;
            // 1024 hits give 4096 and keep it.
            m_scratch = make();
            return m_scratch;
        }
        ++m_lookups;
        const std::string_view key(raw.data(), size_t(raw.size()));
        auto it = m_map.find(key);
        if (it != m_map.end()) {
            ++m_hits;
            recent = &*it;
            return it->second;
        }
        // A full table still finds the texts it holds; a new one is made in the scratch value and
        // not remembered.
        if (m_map.size() >= kLimit) {
            m_scratch = make();
            return m_scratch;
        }
        // The key is kept by the table: the bytes read may be gone by the next call.
        const std::string &owned = m_keys.emplace_back(key);
        // The map's key is a view into `owned`. A deque doesn't move its elements when it grows at
        // the end, whereas a vector would move short strings and leave the views dangling.
        recent = &*m_map.emplace(std::string_view(owned), make()).first;
        return recent->second;
    }
    template <class Make>
    const Value &getDecoded(const QString &text, Make make)
    {
        // The reference handed out points into a QHash, which may move its values when it grows;
        // this is why a result is good only until the next call.
        auto it = m_decoded.constFind(text);
        if (it != m_decoded.constEnd())
            return *it;
        if (size_t(m_decoded.size()) >= kLimit) {
            m_scratch = make(text);
            return m_scratch;
        }
        return *m_decoded.insert(text, make(text));
    }
private:
    // Number of lookups made before the share of hits is judged.
    static constexpr size_t kTrial = 4096;
    std::deque<std::string> m_keys;
    std::unordered_map<std::string_view, Value> m_map;
    using Entry = std::pair<const std::string_view, Value>;
    // The values met last, by a few of their bytes (the table keeps them in place).
    static constexpr size_t kRecent = 64;
    // These point at entries of m_map, whose nodes stay put when it rehashes. An entry must
    // therefore not be erased while a slot may name it, and a copied Interner would point into the
    // table of the first.
    const Entry *m_recent[kRecent] = {};
    static size_t recentSlot(QByteArrayView raw)
    {
        // `1 % n` keeps a one-byte text inside its bounds (index 0). For "12,50" the sum is 5 +
        // 50*3 + 44*5 + 48 = 423, which gives slot 39. Two texts in one slot simply replace each
        // other.
        const size_t n = size_t(raw.size());
        if (n == 0)
            return 0;
        return (n + uchar(raw[1 % n]) * 3 + uchar(raw[n / 2]) * 5 + uchar(raw[n - 1])) & (kRecent - 1);
    }
    QHash<QString, Value> m_decoded;
    Value m_scratch;
    size_t m_lookups = 0;
    size_t m_hits = 0;
};

// `day` is 0 for an empty text.
struct DateValue { QString text; qint32 day = 0; };
// An amount that can't be parsed keeps its text, with a zero `value` and `valid` false, so what
// the file said is not lost.
struct AmountValue { QString text; Money value; bool valid = false; };

} // namespace

// ---- The document ----------------------------------------------------------------

struct AccountDocument::Data : public XmlHandler
{
    // `text` is that of the last occurrence; single() ignores it unless `count` is exactly 1.
    struct DocValue { int count = 0; QString text; };
    DocValue doc[dCount];

    // A record being read: the count of each child name among its descendants.
    // An operation is filled as its fields end (a field seen twice goes back
    // to its default); schedules and budgets keep their texts until their end.
    struct OpenRecord
    {
        // `op` is set for account records and `texts` for schedules and budgets; the other pointer
        // stays null.
        RecordKind kind;
        int index;          // position among the records of its kind
        // Sized by the largest of the three field enums (15 operation fields, against 12 and 7),
        // as one array serves every kind.
        quint8 counts[oCount] = {};
        std::unique_ptr<Operation> op;
        std::unique_ptr<QString[]> texts;
    };
    // Innermost record last; finishRecord() closes from the back.
    std::vector<OpenRecord> open;

    // Records in document order (by their start).
    std::vector<std::unique_ptr<Schedule>> schedules;
    std::vector<std::unique_ptr<BudgetLine>> budgets;
    std::vector<std::unique_ptr<Operation>> operations; // null for a record without DATE
    // Counts dropped records too, and keeps its value after ReadOperations() has emptied the list.
    int operationRecords = 0;

    // Opening operation seen while reading (the last one wins).
    bool hasCreation = false;
    // The balance is kept as signed text, with a "-" in front when it came from the debit.
    QString creationBalance, creationDate;

    // Character data of the open elements whose text is used (the blanks
    // between tags are not kept).
    std::vector<XmlText> pieces;
    // The entries of `pieces` hold pointers to these strings, so the container must not move them
    // when it grows; a deque doesn't.
    std::deque<QString> decodedPieces; // for the general reader, which hands out temporaries
    // `firstPiece` is the size of `pieces` when the element opened: everything from there on was
    // collected inside it.
    struct Frame { NameInfo info; size_t firstPiece; bool wantsText; };
    std::vector<Frame> stack;
    // Open records of each kind, so that a field outside a record of its own kind can be ignored
    // without a search.
    int openOfKind[3] = {};

    // Index 0 serves DATE and 1 DATEVALUE; the amounts pair DEBIT and CREDIT in the same way.
    Interner<DateValue> dateInterner[2];
    Interner<AmountValue> amountInterner[2];
    Interner<QString> textInterner[oCount];
    // The value of a text not kept in its table, until the next one.
    DateValue scratchDate;
    AmountValue scratchAmount;
    QString scratchText;
    template <class Value> Value &scratch()
    {
        if constexpr (std::is_same_v<Value, DateValue>)
            return scratchDate;
        else if constexpr (std::is_same_v<Value, AmountValue>)
            return scratchAmount;
        else
            return scratchText;
    }

    QByteArray bytes;
    QString error;
    // Set only after a whole parse succeeded; the read methods return false without it.
    bool parsed = false;
    // Records inside records are read (every field closed counts for each open
    // record), but no file of ours nests them: past this depth the file is
    // refused rather than read in a time that grows with the square of its size.
    static constexpr size_t kMaxOpenRecords = 64;
    bool tooDeep = false;

    // Ends the parse early once the nesting limit is hit; parse() then discards what was read.
    bool stopRequested() const override { return tooDeep; }
    // Character data stays in `pieces` until endElement() of its element has taken and erased it.
    bool holdsText() const override { return !pieces.empty(); }

    static RecordKind kindOfField(NameClass cls)
    {
        // Meant for the three field classes only; any other class would come out as an account
        // field.
        return cls == ncEch ? rkSchedule : (cls == ncBud ? rkBudget : rkAccount);
    }

    void startElement(QByteArrayView name) override
    {
        const NameInfo info = kNames.find(name);
        // Pushed for unknown names as well, since endElement() pops one frame for every element.
        stack.push_back(Frame{info, pieces.size(), false});
        switch (info.cls) {
        case ncDoc:
            ++doc[info.id].count;
            // Counted wherever it stands in the tree. Sections keep no text of their own.
            stack.back().wantsText = info.id < dSecInfos;
            break;
        case ncEch:
        case ncBud:
        case ncOp:
            // A field element outside a record of its kind is read over without collecting its
            // text.
            stack.back().wantsText = openOfKind[kindOfField(info.cls)] > 0;
            break;
        case ncRecord: {
            if (open.size() >= kMaxOpenRecords) {
                // The frame is already on the stack but no record was opened, so the return must
                // come before anything is counted.
                tooDeep = true;
                return;
            }
            OpenRecord r;
            r.kind = RecordKind(info.id);
            if (r.kind == rkSchedule) {
                r.index = int(schedules.size());
                // The place is taken at the start and filled by finishRecord(). An outer record
                // thus stays ahead of the ones inside it, although they finish first.
                schedules.emplace_back();
                r.texts.reset(new QString[eCount]);
            } else if (r.kind == rkBudget) {
                r.index = int(budgets.size());
                budgets.emplace_back();
                r.texts.reset(new QString[bCount]);
            } else {
                r.index = int(operations.size());
                operations.emplace_back();
                ++operationRecords;
                r.op = std::make_unique<Operation>();
                // Ids follow the position in the file, dropped records included: if the second of
                // three has no date, the other two keep 0 and 2.
                r.op->Id = r.index;
            }
            ++openOfKind[r.kind];
            open.push_back(std::move(r));
            break;
        }
        default:
            break;
        }
        // Tells the reader whether the text that follows is needed; it has to be set again
        // whenever the current element changes.
        setWantsText(stack.back().wantsText);
    }

    void characters(const XmlText &text) override
    {
        if (stack.empty() || !stack.back().wantsText)
            return;
        if (text.raw().isEmpty() && !text.isEmpty()) {
            // General reader: keep our own copy of the decoded text.
            decodedPieces.push_back(text.toString());
            // Points at our own copy just stored, because the text handed in does not outlive the
            // call.
            pieces.push_back(XmlText(&decodedPieces.back()));
            return;
        }
        pieces.push_back(text);
    }

    QString takeText(size_t first)
    {
        // Leaves the pieces where they are: with records nested in one another, the same text may
        // be taken once for each of them.
        QString s;
        for (size_t i = first; i < pieces.size(); ++i)
            pieces[i].appendTo(s);
        return s;
    }

    // The text of the element just closed, shared when it repeats.
    // Texts with references are looked up by their decoded form only when
    // `decoded` is set: notes rarely repeat, and a table of them would cost
    // more than it saves.
    template <class Value, class Make>
    const Value &internedText(Interner<Value> &interner, size_t first, Make make, bool decoded = true)
    {
        // One piece without references can be looked up by its bytes, and the QString is only
        // built when the table doesn't have it.
        if (pieces.size() == first + 1 && pieces[first].isPlain())
            return interner.get(pieces[first].raw(), [&] { return make(pieces[first].toString()); });
        if (pieces.size() == first) // an empty element
            return interner.get(QByteArrayView("", 0), [&] { return make(QString()); });
        if (decoded)
            return interner.getDecoded(takeText(first), make);
        // Overwritten by the next uncached text of the same type, so the caller has to copy it at
        // once.
        Value &kept = scratch<Value>();
        kept = make(takeText(first));
        return kept;
    }

    // Sets one field of an operation from the text of its element.
    void setOperationField(Operation &o, int id, size_t first)
    {
        const auto text = [&](bool decoded = true) -> const QString & {
            return internedText(textInterner[id], first, [](const QString &s) { return s; }, decoded);
        };
        const auto category = [&]() -> const QString & {
            // The separators are replaced inside `make`, so a repeated category costs this once
            // and the table holds the finished text. This works because each field has a table of
            // its own.
            return internedText(textInterner[id], first, [](const QString &s) { return replaceSplitSeparators(s); });
        };
        switch (id) {
        case oDate:
        case oDateValue: {
            // The day number is worked out together with the text, so a repeated date is not
            // parsed again.
            const DateValue &v = internedText(dateInterner[id - oDate], first, [](const QString &s) {
                return DateValue{s, s.isEmpty() ? 0 : Dates::parseDay(s)};
            });
            (id == oDate ? o.Date : o.DateValue).assign(v.text, v.day);
            break;
        }
        case oDebit:
        case oCredit: {
            // An empty amount and an unreadable one both give `valid` false; the text tells them
            // apart.
            const AmountValue &v = internedText(amountInterner[id - oDebit], first, [](const QString &s) {
                const auto m = s.isEmpty() ? std::nullopt : Money::parse(s);
                return AmountValue{s, m.value_or(Money()), m.has_value()};
            });
            (id == oDebit ? o.Debit : o.Credit).assign(v.text, v.value, v.valid);
            break;
        }
        case oType: o.Type = text(); break;
        case oPayee: o.Payee = text(); break;
        case oCat: o.Category = category(); break;
        case oSCat: o.Subcategory = category(); break;
        case oSplits:
            // Most operations have none: an empty element leaves the list
            // as it is, unallocated.
            if (pieces.size() > first) {
                o.Splits = unpackSplits(takeText(first));
                // A piece can still hold the other separator: "A;B;C;D|" gives the amount "C;D".
                // Cleaning it here means that packing the line again yields the same three parts.
                cleanSplitLines(o.Splits);
            }
            break;
        case oNotes: o.Notes = text(false); break;
        case oP: o.Mark = text(); break;
        case oDateP: o.MarkDate = text(); break;
        case oLinkedAccount: o.LinkedAccount = text(); break;
        case oIdLien: o.LinkId = takeText(first); break;
        case oAttachment: o.Attachment = takeText(first); break;
        default: break;
        }
    }

    // A field seen a second time in a record: the record keeps the default.
    static void clearOperationField(Operation &o, int id)
    {
        switch (id) {
        case oDate: o.Date = DateText(); break;
        case oDateValue: o.DateValue = DateText(); break;
        case oType: o.Type.clear(); break;
        case oPayee: o.Payee.clear(); break;
        case oCat: o.Category.clear(); break;
        case oSCat: o.Subcategory.clear(); break;
        case oSplits: o.Splits.clear(); break;
        case oNotes: o.Notes.clear(); break;
        case oDebit: o.Debit = AmountText(); break;
        case oCredit: o.Credit = AmountText(); break;
        case oP: o.Mark.clear(); break;
        case oDateP: o.MarkDate.clear(); break;
        case oLinkedAccount: o.LinkedAccount.clear(); break;
        case oIdLien: o.LinkId.clear(); break;
        case oAttachment: o.Attachment.clear(); break;
        default: break;
        }
    }

    void endElement(QByteArrayView) override
    {
        // Copied before the pop, since the frame is needed until the pieces are erased.
        const Frame f = stack.back();
        stack.pop_back();
        switch (f.info.cls) {
        case ncDoc:
            if (f.info.id < dSecInfos)
                doc[f.info.id].text = takeText(f.firstPiece);
            break;
        case ncEch:
        case ncBud:
        case ncOp: {
            const RecordKind kind = kindOfField(f.info.cls);
            // The same test as in startElement(): no text was collected for this field.
            if (openOfKind[kind] == 0)
                break;
            const int id = f.info.id;
            // A field counts for every open record of its kind, not just the innermost. An
            // operation with its own DATE that contains another with a DATE sees two, loses its
            // date and is dropped.
            for (OpenRecord &r : open) {
                if (r.kind != kind)
                    continue;
                // Stops at 2, which stands for "repeated". A plain quint8 count would wrap, and
                // the 257th occurrence would look like the first.
                if (r.counts[id] < 2)
                    ++r.counts[id];
                if (kind == rkAccount) {
                    if (r.counts[id] == 1)
                        setOperationField(*r.op, id, f.firstPiece);
                    else
                        clearOperationField(*r.op, id);
                } else if (r.counts[id] == 1) {
                    // Only the first text is stored; finishRecord() ignores it if the count went
                    // on to 2.
                    r.texts[id] = takeText(f.firstPiece);
                }
            }
            break;
        }
        case ncRecord:
            if (!open.empty())
                finishRecord();
            break;
        default:
            break;
        }
        // Also removes what was collected in child elements, so the text of a child never becomes
        // part of its parent's.
        pieces.erase(pieces.begin() + qsizetype(f.firstPiece), pieces.end());
        if (stack.empty())
            decodedPieces.clear();
        // Back in the parent: text that follows the child belongs to it again.
        setWantsText(!stack.empty() && stack.back().wantsText);
    }

    void finishRecord()
    {
        // Moved out before the pop, as the record is still needed to fill its place.
        OpenRecord r = std::move(open.back());
        open.pop_back();
        --openOfKind[r.kind];
        // An absent field and a repeated one both read as empty.
        const auto text = [&r](int id) { return r.counts[id] == 1 ? r.texts[id] : QString(); };
        if (r.kind == rkSchedule) {
            auto e = std::make_unique<Schedule>();
            e->StartDate = text(eStartDate);
            e->EndDate = text(eEndDate);
            e->Type = text(eType);
            e->Payee = text(ePayee);
            e->Amount = text(eAmount);
            e->Category = replaceSplitSeparators(text(eCat));
            e->Subcategory = replaceSplitSeparators(text(eSCat));
            e->Note = text(eNote);
            e->Period = text(ePeriod);
            const int op = parseIntDef(text(eOperation), 0);
            // Checked before the cast, which would otherwise turn 300 into 44; anything outside
            // 0..255 becomes 0.
            e->OperationType = quint8(op >= 0 && op <= 255 ? op : 0);
            e->LinkedAccount = text(eLinkedAccount);
            e->Notice = parseBool(text(ePrev)).value_or(false);
            schedules[size_t(r.index)] = std::move(e);
        } else if (r.kind == rkBudget) {
            auto b = std::make_unique<BudgetLine>();
            const int t = parseIntDef(text(bTypeOp), 0);
            b->OperationType = quint8(t >= 0 && t <= 255 ? t : 0);
            b->Period = text(bPeriod);
            b->StartDate = text(bStartDate);
            b->EndDate = text(bEndDate);
            b->Category = replaceSplitSeparators(text(bCat));
            b->Subcategory = replaceSplitSeparators(text(bSCat));
            b->Amount = text(bAmount);
            budgets[size_t(r.index)] = std::move(b);
        } else {
            Operation &o = *r.op;
            // The early return leaves the null pointer in `operations`, which ReadOperations()
            // skips.
            if (r.counts[oDate] != 1 || o.Date.isEmpty())
                return; // an operation without a date is dropped; its position still counts
            // An operation without a single, filled value date takes its own date.
            if (r.counts[oDateValue] != 1 || o.DateValue.isEmpty())
                o.DateValue = o.Date;
            if (isCreationOperation(o.Payee)) {
                hasCreation = true;
                // The debit wins when both are filled: a debit of "100,00" gives "-100,00". The
                // operation itself stays in the list like any other.
                if (!o.Debit.isEmpty())
                    creationBalance = QLatin1Char('-') + o.Debit.text();
                else if (!o.Credit.isEmpty())
                    creationBalance = o.Credit.text();
                else
                    creationBalance.clear();
                creationDate = o.Date.text();
            }
            operations[size_t(r.index)] = std::move(r.op);
        }
    }

    const DocValue *single(const char *tag) const
    {
        // Searches the value names only; a section name, an unknown tag and a repeated element all
        // give null. Two GROUP elements therefore read as none, rather than as one picked at
        // random.
        for (int i = 0; i < dSecInfos; ++i)
            if (qstrcmp(kDocNames[i], tag) == 0)
                return doc[i].count == 1 ? &doc[i] : nullptr;
        return nullptr;
    }
};

// These are defined here because unique_ptr needs the complete Data to destroy it. A document that
// was moved from holds no Data and can only be assigned to or destroyed.
AccountDocument::AccountDocument() : d(std::make_unique<Data>()) {}
AccountDocument::~AccountDocument() = default;
AccountDocument::AccountDocument(AccountDocument &&) noexcept = default;
AccountDocument &AccountDocument::operator=(AccountDocument &&) noexcept = default;

bool AccountDocument::load(const QString &fileName)
{
    QFile f(fileName);
    if (!openRegularFile(f, &d->error))
        return false;
    // Cleared so that a failed read is not explained by an error left over from an earlier call.
    errno = 0;
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        d->error = fileErrorReason(f, errno);
        return false;
    }
    f.close();
    // The bytes are given back as they are read: the file and the records
    // made from it are never both whole in memory.
    return parse(std::move(data), true);
}

bool AccountDocument::loadData(const QByteArray &data)
{
    // The copy shares the caller's bytes, which stay untouched since this parse doesn't release
    // them.
    return parse(QByteArray(data), false);
}

bool AccountDocument::parse(QByteArray &&data, bool releasing)
{
    // Read into a new Data, so a failed parse leaves no half-filled document: the old content is
    // then replaced by an empty one that holds only the error.
    auto fresh = std::make_unique<Data>();
    fresh->pieces.reserve(64);
    fresh->stack.reserve(16);
    // Room for the records a file of that size usually holds (a record of
    // ours takes some 300 bytes or more): the list is not copied while it
    // grows, and room never used costs no memory.
    fresh->operations.reserve(size_t(data.size() / 256));
    const XmlParseResult r = releasing ? parseXmlReleasing(std::move(data), *fresh) : parseXml(data, *fresh);
    // The nesting limit is tested on its own because it is this handler, not the XML, that ended
    // the parse, and it has its own message.
    if (!r.ok || fresh->tooDeep) {
        d = std::make_unique<Data>();
        d->error = fresh->tooDeep ? QStringLiteral("registros anidados en exceso") : r.error;
        return false;
    }
    d = std::move(fresh);
    d->parsed = true;
    return true;
}

QString AccountDocument::error() const { return d->error; }

QString AccountDocument::readDocText(const char *tag) const
{
    // Absent, repeated and empty elements can't be told apart by the caller.
    const auto *v = d->single(tag);
    return v ? v->text : QString();
}

QString AccountDocument::readDocTextScrambled(const char *tag, bool crypt, int version) const
{
    // Without encryption the text is the same for both versions; only scrambled values depend on
    // how they were stored.
    if (!crypt)
        return readDocText(tag);
    return readDocTextRaw(tag, true, version);
}

QString AccountDocument::readDocTextRaw(const char *tag, bool unscramble, int version) const
{
    const auto *v = d->single(tag);
    if (!v)
        return QString();
    // The XML reader has already decoded references, but version 0 scrambled the escaped text. A
    // decoded "a&b" has to become "a&amp;b" again before it is unscrambled. A version other than 0
    // or 1 gives an empty text.
    QString text;
    if (version == 1)
        text = v->text;
    else if (version == 0)
        text = escapedForm(v->text);
    else
        return QString();
    return unscramble ? unscrambleText(text) : text;
}

bool AccountDocument::ReadInfos(AccountInfos &infos) const
{
    if (!d->parsed)
        return false;
    // A document with none of the account's sections is not an account file.
    bool anySection = false;
    // Relies on the five section ids being consecutive.
    for (int i = dSecInfos; i <= dSecAccount; ++i)
        anySection = anySection || d->doc[i].count > 0;
    if (!anySection)
        return false;
    // From here on `infos` is overwritten, so an unknown version returns false with default values
    // in it.
    infos = AccountInfos();
    const auto version = accountFileVersion(d->doc[dVersion].count, d->doc[dVersion].text);
    if (!version)
        return false;
    infos.Version = *version;
    infos.Crypt = parseBool(readDocText("CRYPT")).value_or(false);
    const QString idcStored = readDocText("IDC");
    // An empty value is passed on as it is instead of being unscrambled.
    infos.Idc = infos.Crypt && !idcStored.isEmpty() ? readDocTextScrambled("IDC", true, infos.Version) : idcStored;
    infos.Group = readDocText("GROUP");
    infos.BalanceVisible = parseBool(readDocText("OKSOLDE")).value_or(false);
    // Goes through the raw form even without encryption, because the balance depends on the
    // version in both cases.
    infos.Balance = readDocTextRaw("SOLDE", infos.Crypt, infos.Version);
    return true;
}

namespace {
// One entry ties a tag to its field in both directions, so reading, writing and versionFormTags()
// can't drift apart.
struct PrivateText
{
    const char *tag;
    std::function<void(U &, const QString &)> set;
    std::function<QString(const U &)> get;
};
// Makes a setter and a getter for one field; the QString() in the getter lets fields of different
// text types share the signature.
#define PRIV(tag, field) PrivateText{tag, [](U &u, const QString &v) { u.field = v; }, [](const U &u) { return QString(u.field); }}
const std::vector<PrivateText> &scrambledFields()
{
    // The order is also the order in which writePrivateData() writes the elements.
    static const std::vector<PrivateText> fields = {
        PRIV("NAME", Name), PRIV("SURNAME", Surname), PRIV("ADRESS1", Address1), PRIV("ADRESS2", Address2),
        PRIV("CODEP", PostCode), PRIV("CITY", City), PRIV("BANK", Bank), PRIV("ADRESSBANK1", BankAddress1),
        PRIV("ADRESSBANK2", BankAddress2), PRIV("CODEBANK", CodeBank), PRIV("CITYBANK", CityBank),
        PRIV("TELBANK", TelBank), PRIV("FAXBANK", FaxBank), PRIV("SITEBANK", SiteBank), PRIV("IDRIB", IdBank),
        PRIV("IDGUICHET", IdBranch), PRIV("IDCLERIB", IdControlDigits), PRIV("IDCOMPTE", IdAccount),
        PRIV("IDIBAN", IdIban), PRIV("IDBIC", IdBic), PRIV("SOLDEINITIAL", OpeningBalance),
        PRIV("DATECREATION", CreationDate), PRIV("DECOUVERTAUTORISE", AllowedOverdraft),
        PRIV("MONTANTMAX", MaxAmount)};
    return fields;
}
#undef PRIV

const QString kZeroAmount = QStringLiteral("0,00");
} // namespace

bool AccountDocument::readPrivateData(AccountDetails &u, bool crypt, int version) const
{
    if (!d->parsed)
        return false;
    // `crypt` and `version` must be those ReadInfos() found in the same document, otherwise the
    // texts come out garbled or empty.
    for (const PrivateText &f : scrambledFields())
        f.set(u, readDocTextScrambled(f.tag, crypt, version));
    if (u.OpeningBalance.isEmpty())
        u.OpeningBalance = kZeroAmount;
    if (u.AllowedOverdraft.isEmpty())
        u.AllowedOverdraft = kZeroAmount;
    if (u.MaxAmount.isEmpty())
        u.MaxAmount = kZeroAmount;
    u.CurrencyString = readDocTextRaw("CURRENCYSTRING", false, version);
    u.LastSaved = readDocText("PRECEDENT");
    u.Reconciliation = readDocText("RAPP");
    const auto boolDef = [this](const char *tag, bool def) { return parseBool(readDocText(tag)).value_or(def); };
    u.ScheduleDetails = boolDef("ECHEANCED", false);
    u.ScheduleInsert = boolDef("ECHEANCEINSERT", false);
    // An absent or unreadable number becomes 61 first; then the limits are applied to whatever was
    // read.
    u.ScheduleDayMin = qBound(kScheduleDayMinLowest, parseIntDef(readDocText("ECHEANCEDAYMIN"), 61), kScheduleDayMinHighest);
    u.BalanceAllowed = boolDef("SOLDEAUTORISE", false);
    u.CounterValue = boolDef("CONTREVALEUR", false);
    u.CounterMultiply = parseIntDef(readDocText("CONTREOPP"), 1);
    u.CounterRate = parseRateDef(readDocText("CONTRETAUX"), 6.55957);
    u.CounterCurrency = readDocTextRaw("CONTREMONEY", false, version);
    u.AlertOverdraft = boolDef("ALERTEDECAUTORISE", false);
    u.AlertMaxAmount = boolDef("ALERTEMONTANTMAX", false);
    u.AlertSchedules = boolDef("ALERTEECHEANCES", false);
    u.AlertBudget = boolDef("ALERTEBUDGET", false);
    // The one alert option that is on when the file doesn't have it.
    u.AlertBudgetDetail = boolDef("ALERTEBUDGETDETAIL", true);
    return true;
}

bool AccountDocument::readSchedules(ScheduleList &list)
{
    if (!d->parsed)
        return false;
    // Appends to what the list already holds. The records are moved out, so a second call adds
    // nothing and scheduleCount() is 0 afterwards.
    list.reserve(list.count() + int(d->schedules.size()));
    for (auto &e : d->schedules)
        if (e)
            list.append(std::move(e));
    d->schedules.clear();
    return true;
}

bool AccountDocument::readBudgets(BudgetLineList &list)
{
    if (!d->parsed)
        return false;
    list.reserve(list.count() + int(d->budgets.size()));
    for (auto &b : d->budgets)
        if (b)
            list.append(std::move(b));
    d->budgets.clear();
    return true;
}

bool AccountDocument::ReadOperations(OperationList &list, AccountDetails *user)
{
    if (!d->parsed)
        return false;
    list.reserve(list.count() + int(d->operations.size()));
    for (auto &o : d->operations)
        if (o)
            list.append(std::move(o));
    d->operations.clear();
    // Has to run after readPrivateData(), which sets both fields from PRIVATEDATA; the opening
    // operation takes precedence over those.
    if (user && d->hasCreation) {
        user->OpeningBalance = d->creationBalance;
        user->CreationDate = d->creationDate;
    }
    return true;
}

// Unlike the two counts that follow, this one includes undated records and doesn't change when the
// list is taken.
int AccountDocument::operationCount() const { return d->operationRecords; }
int AccountDocument::scheduleCount() const { return int(d->schedules.size()); }
int AccountDocument::budgetCount() const { return int(d->budgets.size()); }

// ---- Split lines ---------------------------------------------------------------------

QString packSplits(const QList<SplitLine> &lines)
{
    // A separator inside a value would be read as the end of it, and the
    // lines would change (and multiply) at every save: never written.
    QString s;
    // Every line ends in "|", the last one too, because unpackSplits() counts the bars: Casa, Luz
    // and 10,00 become "Casa;Luz;10,00|".
    for (const SplitLine &l : lines) {
        s += replaceSplitSeparators(l.Category.text());
        s += QLatin1Char(';');
        s += replaceSplitSeparators(l.Subcategory.text());
        s += QLatin1Char(';');
        s += replaceSplitSeparators(l.Amount.text());
        s += QLatin1Char('|');
    }
    return s;
}

void cleanSplitLines(QList<SplitLine> &lines)
{
    for (SplitLine &l : lines) {
        l.Category = replaceSplitSeparators(l.Category.text());
        l.Subcategory = replaceSplitSeparators(l.Subcategory.text());
        l.Amount = replaceSplitSeparators(l.Amount.text());
    }
}

QList<SplitLine> unpackSplits(const QString &text)
{
    QList<SplitLine> lines;
    if (text.isEmpty())
        return lines;
    // One line for each "|". Text after the last bar is ignored, so "Casa;Luz;10,00" without a bar
    // gives no line at all.
    const int n = int(text.count(QLatin1Char('|')));
    // A view into `text`, which each take() shortens from the front without copying the remainder.
    QStringView rest(text);
    // Takes the text before the next separator and removes it with the
    // separator; a missing separator gives an empty piece and removes nothing.
    // Once a separator is missing from the rest it stays missing (the rest
    // only shrinks), so it is not searched for again: a field of many "|"
    // and no ";" is read in one pass.
    bool noSemicolon = false;
    const auto take = [&rest](QChar sep, bool *missing) {
        if (*missing)
            return QString();
        const qsizetype i = rest.indexOf(sep);
        if (i < 0) {
            *missing = true;
            return QString();
        }
        const QString piece = rest.left(i).toString();
        rest = rest.mid(i + 1);
        return piece;
    };
    bool noBar = false;
    lines.reserve(n);
    // The number of lines stays that of the bars even when parts are lacking. "A;B|C;D|" gives A,
    // "B|C" and D, then a second line that is empty because nothing is left.
    for (int k = 0; k < n; ++k) {
        SplitLine line;
        line.Category = take(QLatin1Char(';'), &noSemicolon);
        line.Subcategory = take(QLatin1Char(';'), &noSemicolon);
        line.Amount = take(QLatin1Char('|'), &noBar);
        lines.append(line);
    }
    return lines;
}

std::optional<bool> parseBoolValue(const QString &text) { return parseBool(text); }

QList<QByteArray> versionFormTags(bool crypt)
{
    // The elements whose stored text differs between versions 0 and 1, as readDocTextRaw() reads
    // them. The first three do so always, the scrambled ones only with encryption.
    QList<QByteArray> tags = {"SOLDE", "CURRENCYSTRING", "CONTREMONEY"};
    if (crypt) {
        tags.append("IDC");
        for (const PrivateText &f : scrambledFields())
            tags.append(f.tag);
    }
    return tags;
}

std::optional<int> accountFileVersion(int count, const QString &text)
{
    // No element and an empty one both mean version 0, while a repeated one is refused. " 1 " and
    // "01" are version 1; "2" gives nullopt.
    if (count == 0)
        return 0;
    if (count != 1)
        return std::nullopt;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    // Nine digits always fit an int. A longer number could overflow, and toInt() would then return
    // 0, which would pass for version 0.
    if (t.size() > 9)
        return std::nullopt;
    // Only ASCII digits pass, so signs are refused: toInt() alone would take "+1" or "-0".
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int v = t.toInt();
    if (v != 0 && v != 1)
        return std::nullopt;
    return v;
}

QString storedFormForVersion(const QString &text, int version)
{
    // The same rule as in readDocTextRaw(); the two have to change together.
    if (version == 1)
        return text;
    if (version == 0)
        return escapedForm(text);
    return QString();
}

// ---- Writing -----------------------------------------------------------------------

QString encodeBalance(const QString &text, bool crypt, bool balanceVisible)
{
    // A balance that isn't to be shown is left out of the file altogether, not just flagged.
    if (!balanceVisible)
        return QString();
    return crypt ? scrambleText(text) : text;
}

void writeInfosData(XmlWriter &w, const QString &idc, bool balanceVisible, bool crypt, const QString &group,
                    const QString &storedBalance)
{
    w.startElement(FileTags::kInfosData);
    // Always version 1, whatever version was read: scrambled texts are written from the plain text
    // and not from its escaped form.
    w.textElement("Version", "1");
    w.textElement("CRYPT", boolText(crypt));
    w.textElement("IDC", crypt && !idc.isEmpty() ? scrambleText(idc) : idc);
    w.textElement("GROUP", group);
    w.textElement("OKSOLDE", boolText(balanceVisible));
    w.textElement("SOLDE", encodeBalance(storedBalance, crypt, balanceVisible));
    w.textElement("RESERVEDATA", "");
    w.endElement(FileTags::kInfosData);
}

namespace {
Money finalBalance(const Account &data)
{
    // Sums every operation of the account, whatever its date or mark.
    Money total;
    for (const Operation *op : data.Operations)
        total += op->Net();
    return total;
}
} // namespace

void writeInfos(XmlWriter &w, const Account &data)
{
    const U &u = data.User;
    // BalanceAllowed is written twice, here as OKSOLDE and in writePrivateData() as SOLDEAUTORISE,
    // and the total is worked out anew at each save.
    writeInfosData(w, u.Password, u.BalanceAllowed, u.Crypt, u.Group,
                   finalBalance(data).toMoney(u.CurrencyString.text()));
}

void writePrivateData(XmlWriter &w, const Account &data, bool crypt, bool modified)
{
    const U &u = data.User;
    w.startElement(FileTags::kPrivateData);
    for (const PrivateText &f : scrambledFields()) {
        const QString v = f.get(u);
        // `crypt` comes from the caller and not from `data`, but must match the CRYPT written in
        // INFOSDATA, which decides how these texts are read back.
        w.textElement(f.tag, crypt ? scrambleText(v) : v);
    }
    w.textElement("CURRENCYSTRING", u.CurrencyString.text());
    // The only effect of `modified`: a changed account gets today's date, an unchanged one keeps
    // its last.
    w.textElement("PRECEDENT", modified ? Dates::format(Dates::today()) : u.LastSaved.text());
    w.textElement("RAPP", u.Reconciliation.text());
    w.textElement("ECHEANCED", boolText(u.ScheduleDetails));
    w.textElement("ECHEANCEINSERT", boolText(u.ScheduleInsert));
    w.textElement("ECHEANCEDAYMIN", QString::number(u.ScheduleDayMin));
    w.textElement("SOLDEAUTORISE", boolText(u.BalanceAllowed));
    w.textElement("CONTREVALEUR", boolText(u.CounterValue));
    w.textElement("CONTREOPP", QString::number(u.CounterMultiply));
    w.textElement("CONTRETAUX", formatRate(u.CounterRate));
    w.textElement("CONTREMONEY", u.CounterCurrency.text());
    w.textElement("ALERTEDECAUTORISE", boolText(u.AlertOverdraft));
    w.textElement("ALERTEMONTANTMAX", boolText(u.AlertMaxAmount));
    w.textElement("ALERTEECHEANCES", boolText(u.AlertSchedules));
    w.textElement("ALERTEBUDGET", boolText(u.AlertBudget));
    w.textElement("ALERTEBUDGETDETAIL", boolText(u.AlertBudgetDetail));
    w.textElement("RESERVE", "");
    w.endElement(FileTags::kPrivateData);
}

void writeSchedules(XmlWriter &w, const Account &data)
{
    w.startElement(FileTags::kSchedulesData);
    // Written in list order, which is the order in which they are read back.
    for (const Schedule *e : data.Schedules) {
        w.startElement(FileTags::kRecordSchedules);
        w.textElement("DATEDEB", e->StartDate);
        w.textElement("DATEFIN", e->EndDate);
        w.textElement("TYPEECH", e->Type);
        w.textElement("TIERSECH", e->Payee);
        w.textElement("MONTECH", e->Amount);
        w.textElement("CATECH", e->Category);
        w.textElement("SCATECH", e->Subcategory);
        w.textElement("NOTEECH", e->Note);
        w.textElement("PERIODE", e->Period);
        w.textElement("OPERATIONECH", QString::number(e->OperationType));
        w.textElement("LIAISONECH", e->LinkedAccount);
        w.textElement("PREVECH", boolText(e->Notice));
        w.endElement(FileTags::kRecordSchedules);
    }
    w.endElement(FileTags::kSchedulesData);
}

void writeBudgets(XmlWriter &w, const Account &data)
{
    w.startElement(FileTags::kBudgetData);
    for (const BudgetLine *b : data.Budgets) {
        w.startElement(FileTags::kRecordBudget);
        w.textElement("TYPEOP", QString::number(b->OperationType));
        w.textElement("PERIODEBUD", b->Period);
        w.textElement("DATEDBUD", b->StartDate);
        w.textElement("DATEFBUD", b->EndDate);
        w.textElement("CATBUD", b->Category);
        w.textElement("SCATBUD", b->Subcategory);
        w.textElement("MONTBUD", b->Amount);
        w.endElement(FileTags::kRecordBudget);
    }
    w.endElement(FileTags::kBudgetData);
}

void writeOperationRecord(XmlWriter &w, const Operation &o, bool withAttachment)
{
    w.startElement(FileTags::kRecordAccount);
    w.textElement("DATE", o.Date.text());
    w.textElement("DATEVALUE", o.DateValue.text());
    w.textElement("TYPE", o.Type);
    w.textElement("TIERS", o.Payee);
    w.textElement("CAT", o.Category);
    w.textElement("SCAT", o.Subcategory);
    w.textElement("VENTILECAT", o.Splits.isEmpty() ? QString() : packSplits(o.Splits));
    w.textElement("NOTES", o.Notes);
    w.textElement("DEBIT", o.Debit.text());
    w.textElement("CREDIT", o.Credit.text());
    w.textElement("P", o.Mark);
    w.textElement("DATEP", o.MarkDate);
    w.textElement("LIAISON", o.LinkedAccount);
    w.textElement("ID_LIEN", o.LinkId);
    // Without it the element is left out entirely, and a reader finds an empty attachment.
    if (withAttachment)
        w.textElement("ATTACHMENT", o.Attachment);
    w.endElement(FileTags::kRecordAccount);
}

void writeOperations(XmlWriter &w, const Account &data)
{
    w.startElement(FileTags::kAccountData);
    for (const Operation *o : data.Operations)
        writeOperationRecord(w, *o);
    w.endElement(FileTags::kAccountData);
}

namespace {
void writeAccountDocument(XmlWriter &w, const Account &data, bool modified)
{
    w.startElement(FileTags::kRootAccount);
    // Has to come first: readAccountSummary() stops at the end of INFOSDATA and would otherwise
    // read far into a large file.
    writeInfos(w, data);
    writePrivateData(w, data, data.User.Crypt, modified);
    writeSchedules(w, data);
    writeBudgets(w, data);
    writeOperations(w, data);
    w.endElement(FileTags::kRootAccount);
}
} // namespace

QByteArray buildAccountDocument(const Account &data, bool modified)
{
    // A size estimated from the number of operations: 1000 of them ask for 4096 + 420000 = 424096
    // bytes.
    XmlWriter w(4096 + qsizetype(data.Operations.count()) * 420);
    writeAccountDocument(w, data, modified);
    return w.take();
}

bool saveAccount(UserPrompts &prompts, const Account &data, bool modified, const QString &fileName, QString *error)
{
    // Nothing may return between beginWait() and endWait(), or the wait would never be ended; the
    // result is kept in `ok` for that reason.
    prompts.beginWait();
    const bool ok = writeFileAtomically(
        fileName,
        [&](const FilePieceSink &sink) {
            // The writer sends its output to the sink, and the result of finish() tells
            // writeFileAtomically() whether the document was completed.
            XmlWriter w(sink);
            writeAccountDocument(w, data, modified);
            return w.finish();
        },
        error);
    prompts.endWait();
    return ok;
}

bool saveAccountDocument(UserPrompts &prompts, const QByteArray &document, const QString &fileName, QString *error)
{
    prompts.beginWait();
    const bool ok = writeFileAtomically(fileName, document, error);
    prompts.endWait();
    return ok;
}

// ---- Summary of a file that is not open ------------------------------------------------

namespace {
// Reads INFOSDATA only and stops at its end: the account list reads every file
// of the folder, and the balance is all it needs.
class InfosOnlyHandler : public XmlHandler
{
public:
    // Six places, for dVersion to dBalance; the loop in startElement() must not go beyond them.
    int counts[dBalanceVisible + 2] = {};
    QString texts[dBalanceVisible + 2];
    // The value whose text is being collected, or -1 for none.
    int current = -1;
    bool sawSection = false;
    bool done = false;
    void startElement(QByteArrayView name) override
    {
        current = -1;
        for (int i = dVersion; i <= dBalance; ++i)
            if (name == kDocNames[i]) {
                ++counts[i];
                current = i;
                // A repeated element starts afresh, so `texts` holds the last one while the count
                // shows the repetition.
                texts[i].clear();
            }
        for (int i = dSecInfos; i <= dSecAccount; ++i)
            if (name == kDocNames[i])
                sawSection = true;
    }
    void endElement(QByteArrayView name) override
    {
        // Text after a child element is not collected, as no value is current again until the next
        // start tag.
        current = -1;
        if (name == "INFOSDATA")
            done = true;
    }
    void characters(const XmlText &t) override
    {
        if (current >= 0)
            t.appendTo(texts[current]);
    }
    bool stopRequested() const override { return done; }
    // The same rule as in the full reader: a value given twice counts as absent.
    QString single(int id) const { return counts[id] == 1 ? texts[id] : QString(); }
};
} // namespace

bool readAccountSummary(const QString &fileName, QString &balance, QString &group)
{
    return readAccountSummary(fileName, balance, group, nullptr);
}

bool readAccountSummary(const QString &fileName, QString &balance, QString &group, QString *error)
{
    const auto fail = [error](const QString &why) {
        // `error` may be null when the caller doesn't want the reason.
        if (error)
            *error = why;
        return false;
    };
    QFile f(fileName);
    if (!openRegularFile(f))
        return fail(QStringLiteral("No se puede leer el archivo"));
    // INFOSDATA opens the file: its head is read first, and more only while
    // the section has not ended in what was read, so that a large account
    // costs no more than a small one.
    QByteArray data;
    InfosOnlyHandler h;
    XmlParseResult r;
    // Reads 16 KiB, then 128 KiB, then 1 MiB more, and parses from the start each time: first 16
    // KiB, then 144 KiB, then 1168 KiB.
    for (qint64 chunk = 16 * 1024;; chunk *= 8) {
        const QByteArray more = f.read(chunk);
        if (more.isEmpty() && f.error() != QFileDevice::NoError)
            return fail(QStringLiteral("No se puede leer el archivo"));
        data += more;
        // A fresh handler for each round. Counts carried over would make every value look
        // repeated, and single() would drop it.
        h = InfosOnlyHandler();
        r = parseXml(data, h);
        if (h.done || f.atEnd() || more.isEmpty())
            break;
    }
    // XML cut off by the chunk is expected to fail, which doesn't matter once INFOSDATA has ended.
    // A sound XML file without any account section is refused too.
    if ((!r.ok && !h.done) || !h.sawSection)
        return fail(QStringLiteral("El archivo está dañado o no es una cuenta"));
    // Takes the raw count rather than single(), so a repeated version is refused instead of
    // passing for version 0.
    const auto knownVersion = accountFileVersion(h.counts[dVersion], h.texts[dVersion]);
    if (!knownVersion)
        return fail(QStringLiteral("Versión de cuenta desconocida"));
    const int version = *knownVersion;
    const bool crypt = parseBool(h.single(dCrypt)).value_or(false);
    const bool balanceVisible = parseBool(h.single(dBalanceVisible)).value_or(false);
    // Set even when the result is false for want of a balance, so the group can still be used.
    group = h.single(dGroup);
    // The same treatment as readDocTextRaw(): version 0 needs the escaped form before
    // unscrambling.
    QString storedBalance = h.counts[dBalance] == 1 ? (version == 1 ? h.texts[dBalance] : escapedForm(h.texts[dBalance])) : QString();
    if (crypt)
        storedBalance = unscrambleText(storedBalance);
    if (balanceVisible && !storedBalance.isEmpty()) {
        balance = storedBalance;
        return true;
    }
    // The file was readable but has no balance to show: `balance` is left as it was and `error` is
    // not set, which sets this apart from the failures before it.
    return false;
}
