/*
 * Adds, changes, unlinks or deletes the counterpart of a linked operation in another account's
 * file, and keeps that account's stored balance in step. Each edit is expressed as a record
 * callback or a record to append, together with an EditOutcome, and passed to rewriteAccountFile.
 * There the file is read whole, streamed through AccountCopier into a new document in memory, and
 * saved only once parsing and the checks have passed. SOLDE is patched last, because the effect of
 * a change or deletion is known only after the records have gone by. The same copier with writing
 * off reads the settings and password of a file.
 */
#include "LinkedOperations.h"

#include "DataObj.h"
#include "Money.h"
#include "UiHooks.h"
#include "Utils.h"
#include "XMLBalises.h"
#include "XMLFileCompte.h"
#include "XmlReader.h"
#include "XmlWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QString kAccountExtension = QStringLiteral(".qzf");

// ---- A buffered record ------------------------------------------------------------------
//
// One RECORDCOMPTE at a time is held as a small element tree so that it can
// be matched, changed or dropped before it is written.

struct Node
{
    QByteArray name;
    QString text;
    std::vector<std::unique_ptr<Node>> children;
    // Not owning: the parent holds this node in its children. Null for the record itself. The
    // copier climbs back through it at each end tag.
    Node *parent = nullptr;
};

// Depth first, so matches come out in document order. The search covers every level below n but
// not n itself. The pointers stay valid only while those nodes remain in the tree.
void collect(Node &n, QByteArrayView name, std::vector<Node *> &out)
{
    for (auto &c : n.children) {
        if (c->name == name)
            out.push_back(c.get());
        collect(*c, name, out);
    }
}

// The value of a record: the text of the only element of that name inside it, else empty.
QString single(Node &record, const char *name)
{
    std::vector<Node *> found;
    collect(record, name, found);
    // Two elements of the same name count as no value, so a record with two ID_LIEN elements never
    // matches a link.
    return found.size() == 1 ? found.front()->text : QString();
}

// Sets a record value: the first element of that name holds it and any other is
// removed (so the value reads back); a missing element is appended.
void setValue(Node &record, const char *name, const QString &value)
{
    std::vector<Node *> found;
    collect(record, name, found);
    if (found.empty()) {
        auto n = std::make_unique<Node>();
        n->name = name;
        n->text = value;
        n->parent = &record;
        record.children.push_back(std::move(n));
        return;
    }
    Node *keep = found.front();
    keep->text = value;
    keep->children.clear();
    for (size_t i = 1; i < found.size(); ++i) {
        auto &siblings = found[i]->parent->children;
        for (auto it = siblings.begin(); it != siblings.end(); ++it)
            if (it->get() == found[i]) {
                siblings.erase(it);
                break;
            }
    }
}

// Tests the four XML white space characters only; a non-breaking space counts as content, so it is
// not dropped as layout.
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
    // A failed parse stays distinct from zero: callers then leave the stored balance alone instead
    // of counting the amount as 0.
    const QString digits = FilterNumericChars(text);
    return Money::parse(digits);
}

// ---- The streaming copy ----------------------------------------------------------------------

// Reads an account file and writes it anew, element by element, handing each
// RECORDCOMPTE to a callback that may change it or drop it. It also gathers
// the document values the account reader would take from INFOSDATA (a value
// counts only when exactly one element of that name is in the document).
class AccountCopier : public XmlHandler
{
public:
    using RecordFn = std::function<bool(Node &record)>; // false: drop the record

    // The appended operation is held by pointer and must outlive the copier. With write off the
    // callback still runs, but no output is produced.
    AccountCopier(bool write, RecordFn onRecord, const TKXOperation *append)
        : m_write(write), m_onRecord(std::move(onRecord)), m_append(append) {}

    struct DocValue { int count = 0; QString text; QString single() const { return count == 1 ? text : QString(); } };
    // The order must match the names table in noteValue, since the same index is used for both;
    // vCount gives the size of both arrays.
    enum { vVersion, vCrypt, vIdc, vOkSolde, vSolde, vCurrency, vCount };
    DocValue values[vCount];
    int compteData = 0;
    bool anySection = false;
    bool appended = false;
    bool failed = false;
    // Byte range of the written SOLDE in the writer's data. It stays -1 when SOLDE was found only
    // inside a record or had child elements, since neither goes through the branch that sets it.
    qsizetype soldeStart = -1, soldeEnd = -1;
    int soldeDepth = 0;

    XmlWriter writer;

    void startElement(QByteArrayView name) override
    {
        if (failed)
            return;
        // The cast is needed because char may be signed, and a byte above 0x7F would then compare
        // as negative.
        for (char c : name)
            if (uchar(c) >= 0x80) {
                failed = true; // our files only use ASCII names; never write a name we can't keep
                return;
            }
        if (name == "INFOSDATA" || name == "PRIVATEDATA" || name == "ECHEANCESDATA" || name == "BUDGETDATA"
            || name == Balises::kCompteData)
            anySection = true;
        if (name == Balises::kCompteData)
            ++compteData;
        // Once a record is open, whatever starts inside it joins its tree, even another
        // RECORDCOMPTE. Levels 1 to 64 are accepted and the 65th fails the copy, which bounds the
        // recursion in collect and writeNode.
        if (m_record || name == Balises::kRecordCompte) {
            if (++m_recordDepth > kMaxRecordDepth) {
                failed = true; // no account record nests that deep; keep the recursion bounded
                return;
            }
            auto n = std::make_unique<Node>();
            n->name = name.toByteArray();
            Node *raw = n.get();
            if (m_record) {
                n->parent = m_current;
                m_current->children.push_back(std::move(n));
            } else {
                // The enclosing element's start tag must be out before the record, which is
                // written only at its own end tag.
                flushTop();
                m_record = std::move(n);
            }
            m_current = raw;
            return;
        }
        flushTop();
        m_frames.push_back(Frame{name.toByteArray(), false, QString()});
    }

    void characters(const XmlText &text) override
    {
        if (failed)
            return;
        if (m_record) {
            text.appendTo(m_current->text);
            return;
        }
        if (m_frames.empty())
            return;
        Frame &f = m_frames.back();
        // Before the first child the text may still turn out to be the value of a leaf, so it is
        // kept. flushFrame judges it if a child follows.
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
        if (m_record) {
            Node *n = m_current;
            --m_recordDepth;
            // Values inside records are counted too: a SOLDE in a record besides the one in
            // INFOSDATA makes two, and then neither is used.
            noteValue(name, n->text);
            if (!n->children.empty() && !isBlank(n->text)) {
                failed = true; // mixed content we could not write back
                return;
            }
            if (n != m_record.get()) {
                m_current = n->parent;
                return;
            }
            // Moving the tree out leaves m_record null, so the elements that follow are treated as
            // ordinary ones again. The record is freed on return, whether it was written or
            // dropped.
            std::unique_ptr<Node> record = std::move(m_record);
            m_current = nullptr;
            if (m_onRecord(*record) && m_write)
                writeNode(*record);
            return;
        }
        Frame f = std::move(m_frames.back());
        m_frames.pop_back();
        // An element that had children counts as an occurrence with empty text.
        noteValue(name, f.started ? QString() : f.text);
        // The new record goes in just before the end tag, after the existing records. An empty
        // COMPTEDATA has no start tag written yet, hence the flush first.
        if (name == Balises::kCompteData && m_append) {
            flushFrame(f);
            if (m_write)
                WriteOperationRecord(writer, *m_append, false);
            appended = true;
        }
        if (!m_write)
            return;
        if (f.started) {
            writer.endElement(f.name.constData());
        } else if (name == Balises::kSolde) {
            // The old balance is written for now and its position noted, including whatever layout
            // textElement adds. The frame is already popped, so m_frames.size() is the number of
            // enclosing elements.
            soldeStart = writer.data().size();
            writer.textElement(f.name.constData(), f.text);
            soldeEnd = writer.data().size();
            soldeDepth = int(m_frames.size());
        } else {
            writer.textElement(f.name.constData(), f.text);
        }
    }

private:
    // An open element outside a record. Its start tag is held back until a child arrives
    // (started), so that an element without children can be written in one piece with its text.
    struct Frame { QByteArray name; bool started; QString text; };

    // Writes the held-back start tag, once. Text other than blanks ahead of a child is mixed
    // content, which this copy cannot reproduce, so it fails the whole copy.
    void flushFrame(Frame &f)
    {
        if (f.started)
            return;
        if (!isBlank(f.text))
            failed = true;
        if (m_write)
            writer.startElement(f.name.constData());
        f.started = true;
    }

    void flushTop()
    {
        if (!m_frames.empty())
            flushFrame(m_frames.back());
    }

    // Text of a node with children is not written; endElement has already refused the record
    // unless that text was blank.
    void writeNode(const Node &n)
    {
        if (n.children.empty()) {
            writer.textElement(n.name.constData(), n.text);
            return;
        }
        writer.startElement(n.name.constData());
        for (const auto &c : n.children)
            writeNode(*c);
        writer.endElement(n.name.constData());
    }

    void noteValue(QByteArrayView name, const QString &text)
    {
        static const char *const names[vCount] = {"Version", "CRYPT", "IDC", "OKSOLDE", "SOLDE", "CURRENCYSTRING"};
        for (int i = 0; i < vCount; ++i)
            if (name == names[i]) {
                // Only the first text is kept. A second occurrence raises the count to 2, which
                // makes DocValue::single() return empty.
                if (++values[i].count == 1)
                    values[i].text = text;
                return;
            }
    }

    bool m_write;
    RecordFn m_onRecord;
    const TKXOperation *m_append;
    std::vector<Frame> m_frames;
    // Non-null exactly while a record is being buffered; m_current then points to the innermost
    // open node in it.
    std::unique_ptr<Node> m_record;
    Node *m_current = nullptr;
    int m_recordDepth = 0;
    static constexpr int kMaxRecordDepth = 64;
};

// INFOSDATA of the other file, read as the account reader does.
struct OtherInfos
{
    int version = 0;
    bool crypt = false;
    bool okSolde = false;
    QString idc;
    QString solde;
    QString currency;
};

bool readInfos(const AccountCopier &c, OtherInfos &infos)
{
    // Well-formed XML with none of the known sections is not taken for an account file.
    if (!c.anySection)
        return false;
    bool ok = false;
    const QString v = c.values[AccountCopier::vVersion].single();
    // A missing, repeated or non-numeric Version reads as 0. Any number other than 0 or 1 is
    // refused, so a file in an unknown format is never rewritten.
    infos.version = v.isEmpty() ? 0 : v.toInt(&ok);
    if (!v.isEmpty() && !ok)
        infos.version = 0;
    if (infos.version != 0 && infos.version != 1)
        return false;
    infos.crypt = ParseBoolValue(c.values[AccountCopier::vCrypt].single()).value_or(false);
    infos.okSolde = ParseBoolValue(c.values[AccountCopier::vOkSolde].single()).value_or(false);
    const QString idc = c.values[AccountCopier::vIdc].single();
    // CRYPT and Version must be known by now, since they decide how IDC and SOLDE are decoded. The
    // stored form is converted for the version first, then unscrambled.
    infos.idc = infos.crypt && !idc.isEmpty() ? UnscrambleText(StoredFormForVersion(idc, infos.version)) : idc;
    infos.solde = StoredFormForVersion(c.values[AccountCopier::vSolde].single(), infos.version);
    if (infos.crypt)
        infos.solde = UnscrambleText(infos.solde);
    infos.currency = StoredFormForVersion(c.values[AccountCopier::vCurrency].single(), infos.version);
    return true;
}

bool readFile(const QString &fileName, QByteArray &bytes)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bytes = f.readAll();
    // readAll() has no error result of its own: a read that breaks off just gives fewer bytes.
    // Without this check a truncated file could go on to the parser.
    return f.error() == QFileDevice::NoError;
}

// Ends the wait state on every way out of a block. Dialogs are shown outside such a scope.
struct WaitScope
{
    WaitScope() { BeginWait(); }
    ~WaitScope() { EndWait(); }
};

bool IsOpenAccountFile(const QString &fileName)
{
    if (CurrentAccountFile.isEmpty())
        return false;
    const QFileInfo a(fileName), b(CurrentAccountFile);
    // Canonical paths resolve links and "..", so two spellings of one file compare equal. They are
    // empty for a file that does not exist, and then the absolute paths are compared.
    const QString ca = a.canonicalFilePath(), cb = b.canonicalFilePath();
    return !ca.isEmpty() ? ca == cb : a.absoluteFilePath() == b.absoluteFilePath();
}

void showReadOnly(const QString &fileName)
{
    ShowMessageKind(ReadOnlyFileMessage(QFileInfo(fileName).fileName()), mtError, mbOK);
}

// What an edit found, for the balance.
struct EditOutcome
{
    bool matched = false;
    bool kept = false;       // delete: a counterpart without amounts
    // When false, the record edit is still saved but SOLDE keeps its old value.
    bool balanceOk = true;   // every amount involved read as a number
    Money delta;             // change of the other account's balance
};

// Copies the other file through the callback, adjusts SOLDE by the outcome's
// delta and writes the result over the file.
TLinkStatus rewriteAccountFile(const QString &fileName, const AccountCopier::RecordFn &onRecord,
                               const TKXOperation *append, EditOutcome &outcome, QString *writeError)
{
    // A rewrite here would be lost when the open account is saved over it, so this comes before
    // anything else.
    if (IsOpenAccountFile(fileName))
        return TLinkStatus::Unreadable; // the open account is written from memory on close
    if (IsReadOnlyFile(fileName)) {
        showReadOnly(fileName);
        return TLinkStatus::ReadOnly;
    }
    WaitScope wait;
    QByteArray bytes;
    if (!readFile(fileName, bytes))
        return TLinkStatus::Unreadable;
    AccountCopier copier(true, onRecord, append);
    const XmlParseResult r = ParseXml(bytes, copier);
    bytes.clear();
    OtherInfos infos;
    // Up to the save at the end, each return leaves the file on disk as it was; the partial output
    // is simply discarded.
    if (!r.ok || copier.failed || !readInfos(copier, infos))
        return TLinkStatus::Unreadable;
    // With no COMPTEDATA there is nowhere to append, and with several the record would have been
    // written into each.
    if (append && (copier.compteData != 1 || !copier.appended))
        return TLinkStatus::Unreadable;
    // Tested before saving, because the counterpart was found but must stay: nothing has changed
    // that needs writing.
    if (!append && outcome.kept)
        return TLinkStatus::Kept;
    if (!append && !outcome.matched)
        return TLinkStatus::NotFound;

    // The patch needs SOLDE to be in use, readable and unique, and its position known. If one
    // condition fails, the document is saved with the old balance.
    QByteArray document = copier.writer.take();
    // The single SOLDE element takes the new balance, in the other account's currency.
    if (infos.okSolde && !infos.solde.isEmpty() && outcome.balanceOk && copier.values[AccountCopier::vSolde].count == 1
        && copier.soldeStart >= 0) {
        const auto s = Money::parse(FilterNumericChars(infos.solde));
        if (s) {
            // With 200 in SOLDE and a delta of -50, the new text is 150 formatted for the other
            // account's currency. It is then encoded again to match that file's CRYPT setting.
            const QString text = (*s + outcome.delta).toMoney(infos.currency);
            const QString stored = EncodeBalance(text, infos.crypt, infos.okSolde);
            // The replaced range is a whole line, so indentation and line break are rebuilt here:
            // a SOLDE two elements deep gets 4 spaces.
            QByteArray element(qsizetype(copier.soldeDepth) * 2, ' ');
            if (stored.isEmpty()) {
                element += "<SOLDE/>\n";
            } else {
                element += "<SOLDE>";
                XmlWriter::appendEscaped(element, stored);
                element += "</SOLDE>\n";
            }
            document.replace(copier.soldeStart, copier.soldeEnd - copier.soldeStart, element);
        }
    }
    if (!SaveAccountDocument(document, fileName, writeError))
        return TLinkStatus::WriteFailed;
    return TLinkStatus::Done;
}

// The result is stored in the TYPE of the counterpart, so these words are file data and not just
// labels. A transfer takes its own type whatever the kind.
QString counterpartType(bool isTransfer, int kind)
{
    if (isTransfer)
        return QStringLiteral("Traspasos");
    return kind == lkIncome ? QStringLiteral("Ingreso") : QStringLiteral("Gasto");
}

} // namespace

// ---- Public -------------------------------------------------------------------------------------

QString LinkedAccountFile(const QString &dataFolder, const QString &accountName)
{
    // An empty result means no usable path; the edit functions answer it with Unreadable.
    if (!IsPlainFileName(accountName) || dataFolder.isEmpty())
        return QString();
    return QDir(dataFolder).filePath(accountName + kAccountExtension);
}

QString OpenAccountName()
{
    // completeBaseName() strips only the last suffix: "a.b.qzf" gives "a.b", the name from which
    // LinkedAccountFile builds the same file name.
    return CurrentAccountFile.isEmpty() ? QString() : QFileInfo(CurrentAccountFile).completeBaseName();
}

// Reads the whole file without writing, to learn whether it parses as an account and which
// password it holds. Only the read-only case shows a message here; an unreadable file just gives
// false.
bool CanModifyAccountFile(const QString &fileName)
{
    if (IsReadOnlyFile(fileName)) {
        showReadOnly(fileName);
        return false;
    }
    OtherInfos infos;
    {
        // The inner block ends the wait state before the password dialog can open.
        WaitScope wait;
        QByteArray bytes;
        if (!readFile(fileName, bytes))
            return false;
        AccountCopier copier(false, [](Node &) { return true; }, nullptr);
        const XmlParseResult r = ParseXml(bytes, copier);
        if (!r.ok || copier.failed || !readInfos(copier, infos))
            return false;
    }
    // No question is asked when IDC is blank or equals the last password entered.
    if (!infos.idc.trimmed().isEmpty() && infos.idc != LastAccountPassword)
        return AskPassword(QStringLiteral("Ce compte est protégé par un mot de passe"), infos.idc);
    return true;
}

TLinkStatus AddLinkedOperation(const QString &fileName, const QString &linkId, const QString &date, bool isTransfer,
                               int kind, const QString &amount, const QString &note, const QString &sCat,
                               const QString &cat, const QString &dateValue)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return TLinkStatus::Unreadable;
    const QString self = OpenAccountName();
    TKXOperation op;
    op.Date = date;
    op.DateValue = dateValue;
    op.Type = counterpartType(isTransfer, kind);
    // The counterpart points back at the open account, both as its payee and as its linked
    // account.
    op.Tiers = self;
    op.Cat = cat;
    op.SCat = sCat;
    op.Notes = note;
    if (kind == lkIncome)
        op.Credit = amount;
    else
        op.Debit = amount;
    op.Liaison = self;
    op.IdLien = linkId;

    EditOutcome outcome;
    const auto a = recordAmount(amount);
    // An empty or unreadable amount still adds the record, but leaves SOLDE alone.
    outcome.balanceOk = a.has_value() && !amount.isEmpty();
    // Income raises the other balance and anything else lowers it: an expense of 50 gives a delta
    // of -50.
    if (a)
        outcome.delta = kind == lkIncome ? *a : -*a;
    QString error;
    const TLinkStatus status = rewriteAccountFile(fileName, [](Node &) { return true; }, &op, outcome, &error);
    if (status == TLinkStatus::WriteFailed)
        ShowMessageKind(QStringLiteral("Impossible d'ajouter l'enregistrement dans le compte lié\n\n%1").arg(error),
                        mtError, mbOK);
    return status;
}

TLinkStatus ModifyLinkedOperation(const QString &fileName, const QString &linkId, const QString &date,
                                  bool isTransfer, int kind, const QString &amount, const QString &dateValue)
{
    if (linkId.isEmpty())
        return TLinkStatus::NotFound; // an empty link would match every unlinked operation
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return TLinkStatus::Unreadable;
    const QString self = OpenAccountName();
    const QString type = counterpartType(isTransfer, kind);
    const auto newAmount = recordAmount(amount);
    EditOutcome outcome;
    if (!newAmount || amount.isEmpty())
        outcome.balanceOk = false;
    const Money newSigned = newAmount ? (kind == lkIncome ? *newAmount : -*newAmount) : Money();

    // Changes each record carrying the link and sums the differences. The category and notes of
    // the counterpart stay as they are.
    const auto onRecord = [&](Node &record) {
        if (single(record, "ID_LIEN") != linkId)
            return true;
        outcome.matched = true;
        // The old amount with its sign, so that a change of side is counted right.
        const auto credit = recordAmount(single(record, "CREDIT"));
        // The old amounts must be read before setValue overwrites them. If a debit of 30 becomes
        // an income of 50, the delta is 50 - (0 - 30) = 80.
        const auto debit = recordAmount(single(record, "DEBIT"));
        if (!credit || !debit)
            outcome.balanceOk = false;
        else
            outcome.delta += newSigned - (*credit - *debit);
        setValue(record, "DATE", date);
        setValue(record, "DATEVALUE", dateValue);
        setValue(record, "TYPE", type);
        setValue(record, "TIERS", self);
        // The opposite side is emptied, otherwise a change of side would leave an amount in both.
        setValue(record, kind == lkIncome ? "DEBIT" : "CREDIT", QString());
        setValue(record, kind == lkIncome ? "CREDIT" : "DEBIT", amount);
        return true;
    };
    QString error;
    const TLinkStatus status = rewriteAccountFile(fileName, onRecord, nullptr, outcome, &error);
    if (status == TLinkStatus::Unreadable || status == TLinkStatus::WriteFailed)
        ShowMessageKind(QStringLiteral("Impossible de modifier l'enregistrement dans le compte lié"), mtInformation,
                        mbOK);
    return status;
}

TLinkStatus DeleteLinkedOperation(const QString &fileName, const QString &linkId, bool unlinkOnly)
{
    if (linkId.isEmpty())
        return TLinkStatus::NotFound;
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return TLinkStatus::Unreadable;
    EditOutcome outcome;
    bool done = false;
    const auto onRecord = [&](Node &record) {
        // Only the first record with the link is handled; later ones with the same link are copied
        // unchanged.
        if (done || single(record, "ID_LIEN") != linkId)
            return true;
        done = true;
        outcome.matched = true;
        // Unlinking keeps the record and its amounts, so the delta stays 0.
        if (unlinkOnly) {
            setValue(record, "LIAISON", QString());
            setValue(record, "ID_LIEN", QString());
            return true;
        }
        const QString creditText = single(record, "CREDIT");
        const QString debitText = single(record, "DEBIT");
        // The record stays, link included, and rewriteAccountFile then returns Kept without
        // saving. An amount written as "0" is not empty and does not prevent deletion.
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
    const TLinkStatus status = rewriteAccountFile(fileName, onRecord, nullptr, outcome, &error);
    if (status == TLinkStatus::Unreadable || status == TLinkStatus::WriteFailed)
        ShowMessageKind(QStringLiteral("Impossible de supprimer l'enregistrement dans le compte lié"), mtInformation,
                        mbOK);
    return status;
}
