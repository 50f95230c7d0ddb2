/*
 * Reads OFX text in one pass and gives its bank transactions as import rows, or a refusal with a
 * message. OfxScanner cuts the text at "<", and the characters after a tag become its value once
 * the next tag arrives, so elements left unclosed read the same as closed ones. A value goes to
 * the open status, the open transaction or the last statement, depending on flags that startTag
 * and endTag keep. A transaction turns into a row when a later tag or the end of the text closes
 * it. readOFX then weighs what the scanner found and refuses, warns or accepts.
 */
#include "importing/OfxReader.h"

#include "model/AmountParser.h"
#include "model/Dates.h"
#include "importing/StatementDates.h"

#include <QHash>

namespace {

// The elements the scanner acts on. TagOther covers the rest: it is no leaf, so the text after
// such a tag is dropped, but it still ends the value before it.
enum Tag : quint8 {
    TagOther,
    TagOFX,
    TagSONRS,
    TagSTMTTRNRS,
    TagCCSTMTTRNRS,
    TagSTMTRS,
    TagCCSTMTRS,
    TagINVSTMTRS,
    TagSTATUS,
    TagCODE,
    TagSEVERITY,
    TagMESSAGE,
    TagBANKTRANLIST,
    TagSTMTTRN,
    TagTRNTYPE,
    TagDTPOSTED,
    TagDTUSER,
    TagTRNAMT,
    TagFITID,
    TagCHECKNUM,
    TagNAME,
    TagMEMO,
    TagPAYEE,
    TagCURDEF,
    TagACCTID,
    TagBANKACCTFROM,
    TagCCACCTFROM,
    TagINVACCTFROM,
    TagINVTRAN,
};

struct TagName
{
    QStringView name;
    Tag tag;
};

// Names must be in upper case here, because markup() folds a tag name before looking it up and
// tagOf() compares exactly.
constexpr TagName kTagNames[] = {
    {u"OFX", TagOFX},
    {u"SONRS", TagSONRS},
    {u"STMTTRNRS", TagSTMTTRNRS},
    {u"CCSTMTTRNRS", TagCCSTMTTRNRS},
    {u"STMTRS", TagSTMTRS},
    {u"CCSTMTRS", TagCCSTMTRS},
    {u"INVSTMTRS", TagINVSTMTRS},
    {u"STATUS", TagSTATUS},
    {u"CODE", TagCODE},
    {u"SEVERITY", TagSEVERITY},
    {u"MESSAGE", TagMESSAGE},
    {u"BANKTRANLIST", TagBANKTRANLIST},
    {u"STMTTRN", TagSTMTTRN},
    {u"TRNTYPE", TagTRNTYPE},
    {u"DTPOSTED", TagDTPOSTED},
    {u"DTUSER", TagDTUSER},
    {u"TRNAMT", TagTRNAMT},
    {u"FITID", TagFITID},
    {u"CHECKNUM", TagCHECKNUM},
    {u"NAME", TagNAME},
    {u"MEMO", TagMEMO},
    {u"PAYEE", TagPAYEE},
    {u"CURDEF", TagCURDEF},
    {u"ACCTID", TagACCTID},
    {u"BANKACCTFROM", TagBANKACCTFROM},
    {u"CCACCTFROM", TagCCACCTFROM},
    {u"INVACCTFROM", TagINVACCTFROM},
    {u"INVTRAN", TagINVTRAN},
};

// The tag of an upper-case name; TagOther for the names not read.
Tag tagOf(QStringView upperName)
{
    for (const TagName &t : kTagNames)
        if (t.name.size() == upperName.size() && t.name == upperName)
            return t.tag;
    return TagOther;
}

// Longer names are cut to this length, which no entry of kTagNames reaches, so a cut name can't be
// taken for a known one.
constexpr int kMaxTagName = 64;

bool isNameStart(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }

bool isNameChar(char16_t c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u':';
}

// Appends a piece of character data, decoding the references.
void appendDecoded(QString &out, QStringView piece)
{
    // Copies plain text up to each "&" and replaces the reference that follows. One that can't be
    // decoded keeps its "&" and reading resumes right after it, so "A&B" and "&foo;" come out
    // unchanged.
    qsizetype i = 0;
    const qsizetype n = piece.size();
    while (i < n) {
        const qsizetype amp = piece.indexOf(u'&', i);
        if (amp < 0) {
            out.append(piece.mid(i));
            return;
        }
        out.append(piece.mid(i, amp - i));
        // A reference is short: look for its ";" within a few characters only.
        qsizetype semi = -1;
        for (qsizetype k = amp + 1; k < n && k <= amp + 10; ++k) {
            if (piece[k] == u';') {
                semi = k;
                break;
            }
        }
        if (semi < 0) {
            out.append(QLatin1Char('&'));
            i = amp + 1;
            continue;
        }
        const QStringView ref = piece.mid(amp + 1, semi - amp - 1);
        char32_t code = 0;
        if (ref == u"amp") code = u'&';
        else if (ref == u"lt") code = u'<';
        else if (ref == u"gt") code = u'>';
        else if (ref == u"quot") code = u'"';
        else if (ref == u"apos") code = u'\'';
        else if (ref == u"nbsp") code = u' ';
        else if (ref.size() >= 2 && ref[0] == u'#') {
            const bool hex = ref[1] == u'x' || ref[1] == u'X';
            bool ok = false;
            const uint v = ref.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            // Zero, surrogates and values above the Unicode range are not characters: code stays 0
            // and the reference remains as text. "&#233;" and "&#xE9;" both give 233.
            if (ok && v > 0 && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF))
                code = v;
        }
        if (code == 0) {
            out.append(QLatin1Char('&'));
            i = amp + 1;
            continue;
        }
        // A QChar holds 16 bits; a code such as 0x1F600 needs the surrogate pair that fromUcs4
        // makes.
        if (code < 0x10000) {
            out.append(QChar(char16_t(code)));
        } else {
            const char32_t c = code;
            out.append(QString::fromUcs4(&c, 1));
        }
        i = semi + 1;
    }
}

// The raw texts of one open STMTTRN. Nothing is checked or converted until closeTransaction(), as
// the elements may come in any order.
struct Transaction
{
    QString trnType, dtPosted, dtUser, trnAmt, fitId, checkNum, name, payeeName, memo;
    // Kept so that an amount that can't be read is reported on its own line, not on the line where
    // the transaction was closed.
    qsizetype trnAmtAt = 0;   // where its TRNAMT element starts in the text
    // Set by leaf() for any element it stores, even one with an empty value; tells a bare STMTTRN
    // from one with content.
    bool any = false;
    bool hasDate = false;   // a DTPOSTED element was present
};

struct Status
{
    QString code, severity, message;
};

// Writes rows, statements and warnings straight into the caller's result while it scans. It holds
// references to its four arguments, so they must outlive it. Meant for one run().
class OfxScanner
{
public:
    OfxScanner(const QString &text, const OfxOptions &options, StatementReadResult &result,
               const ReadProgress &progress)
        : m_text(text), m_options(options), m_result(result), m_progress(progress)
    {
    }

    // Alternates between text, given to characters(), and markup, given to markup(), which returns
    // a position past the "<" so the loop moves on. A stop() from inside ends the loop at the next
    // test.
    void run()
    {
        const QStringView all(m_text);
        const qsizetype n = all.size();
        qsizetype i = 0;
        ProgressStep step(m_progress, n);
        while (i < n && !m_stopped) {
            step.at(i);
            const qsizetype lt = all.indexOf(u'<', i);
            if (lt < 0) {
                m_at = n;
                characters(all.mid(i));
                break;
            }
            if (lt > i)
                characters(all.mid(i, lt - i));
            m_at = lt;
            i = markup(all, lt);
        }
        m_at = n;
        if (m_stopped)
            return;
        // The text may end inside an element, as in a cut file. The last value must be delivered
        // first, while the status or transaction it belongs to is still open; only then are those
        // closed.
        flushText();
        if (m_inStatus)
            closeStatus();
        if (m_inTrans)
            closeTransaction();
        // Closing the last transaction can still stop the reading, so the flag is tested again
        // before reporting completion.
        if (!m_stopped)
            step.finish();
    }

    bool stopped() const { return m_stopped; }
    bool sawOfx() const { return m_sawOfx; }
    int investmentTransactions() const { return m_investment; }
    // Transactions left out for want of a date, and what identifies the first ones.
    int undatedTransactions() const { return m_undated; }
    const QStringList &undatedExamples() const { return m_undatedExamples; }
    const QString &statusError() const { return m_statusError; }

private:
    // Handles the markup at `lt` (a "<"); returns where reading goes on.
    qsizetype markup(QStringView all, qsizetype lt)
    {
        const qsizetype n = all.size();
        if (lt + 1 >= n) {
            characters(all.mid(lt, 1));
            return n;
        }
        const char16_t c = all[lt + 1].unicode();
        if (c == u'!') {
            if (all.mid(lt).startsWith(u"<!--")) {
                // A comment doesn't end the value around it: "AB<!-- x -->CD" gives "ABCD". Left
                // unclosed, it swallows the rest of the text.
                const qsizetype end = all.indexOf(u"-->", lt + 4);
                return end < 0 ? n : end + 3;
            }
            if (all.mid(lt).startsWith(u"<![CDATA[")) {
                const qsizetype end = all.indexOf(u"]]>", lt + 9);
                const qsizetype stop = end < 0 ? n : end;
                // CDATA is literal, so it goes to the buffer without decoding: "&amp;" inside it
                // stays as five characters. It joins whatever was read of the value before it.
                if (m_pendingKnown)
                    valueBuffer().append(all.mid(lt + 9, stop - lt - 9));
                return end < 0 ? n : end + 3;
            }
            const qsizetype end = all.indexOf(u'>', lt + 2);
            return end < 0 ? n : end + 1;
        }
        if (c == u'?') {
            qsizetype end = all.indexOf(u"?>", lt + 2);
            if (end >= 0)
                return end + 2;
            end = all.indexOf(u'>', lt + 2);
            return end < 0 ? n : end + 1;
        }
        const bool closing = c == u'/';
        qsizetype j = lt + (closing ? 2 : 1);
        if (j >= n || !isNameStart(all[j].unicode())) {
            if (closing) {
                // "</>" or "</ junk": pass over it up to its ">" (or the next "<").
                qsizetype k = j;
                while (k < n && all[k] != u'>' && all[k] != u'<')
                    ++k;
                return k < n && all[k] == u'>' ? k + 1 : k;
            }
            characters(all.mid(lt, 1)); // a "<" that starts no tag is text
            return lt + 1;
        }
        // Letters are folded by hand, 'a' (97) to 'A' (65). Characters beyond the limit are still
        // passed over, so the position stays right.
        int nameLength = 0;
        while (j < n && isNameChar(all[j].unicode())) {
            if (nameLength < kMaxTagName) {
                char16_t u = all[j].unicode();
                if (u >= u'a' && u <= u'z')
                    u = char16_t(u - 32);
                m_name[nameLength++] = u;
            }
            ++j;
        }
        // Attributes or junk up to ">"; a "<" first means the tag was never closed.
        qsizetype k = j;
        while (k < n && all[k] != u'>' && all[k] != u'<')
            ++k;
        // The "/" must come after the name and just before the ">", as in "<MEMO/>" or "<MEMO />".
        const bool selfClosing = !closing && k < n && all[k] == u'>' && k > j && all[k - 1] == u'/';
        // When a "<" came first it is not consumed: it starts the next markup.
        const qsizetype next = k < n && all[k] == u'>' ? k + 1 : k;

        // This tag ends the previous value, which must be delivered before startTag() or endTag()
        // changes the pending tag or closes what the value belongs to.
        flushText();
        const Tag tag = tagOf(QStringView(m_name, nameLength));
        if (closing) {
            endTag(tag);
        } else {
            m_pendingAt = lt;
            startTag(tag);
            // Delivers an empty value, since no text was read between the two calls.
            if (selfClosing) {
                flushText();
                endTag(tag);
            }
        }
        return next;
    }

    void characters(QStringView piece)
    {
        // Text outside a leaf element, such as the line breaks between blocks, is dropped here.
        if (!m_pendingKnown)
            return;
        // A value of one piece without references (nearly all) is read
        // where it stands; others are put together in the buffer.
        if (m_valueState == ValueState::None && !piece.contains(u'&')) {
            m_valueView = piece;
            m_valueState = ValueState::View;
            return;
        }
        appendDecoded(valueBuffer(), piece);
    }

    // The buffer of the value being read, holding what was read of it so far.
    QString &valueBuffer()
    {
        // The first call for a value clears the buffer and moves into it any piece held only as a
        // view; later calls just append. Callers must therefore append to what they get, not
        // replace it.
        if (m_valueState != ValueState::Buffer) {
            m_value.truncate(0);   // keeps its memory for the next values
            if (m_valueState == ValueState::View)
                m_value.append(m_valueView);
            m_valueState = ValueState::Buffer;
        }
        return m_value;
    }

    // The text read since the last tag is the value of that tag.
    void flushText()
    {
        // Hands the finished value to leaf() and leaves nothing pending, so a closing tag that
        // follows another delivers nothing twice. A leaf without text is delivered as an empty
        // value.
        if (m_pendingKnown) {
            const QString value = cleanFieldText(m_valueState == ValueState::View     ? m_valueView
                                                 : m_valueState == ValueState::Buffer ? QStringView(m_value)
                                                                                      : QStringView());
            leaf(m_pending, value);
        }
        m_pendingKnown = false;
        m_pending = TagOther;
        m_valueState = ValueState::None;
    }

    // Opens the block a tag stands for, first closing what it implicitly ends, then makes the tag
    // pending so that the text after it is collected if it is a leaf.
    void startTag(Tag tag)
    {
        if (m_stopped)
            return;
        // A status may lack its closing tag. Any tag other than its three elements ends it, so
        // later values are not tried against it.
        if (m_inStatus && tag != TagCODE && tag != TagSEVERITY && tag != TagMESSAGE)
            closeStatus();
        switch (tag) {
        case TagOFX: m_sawOfx = true; break;
        case TagSTMTTRNRS:
        case TagCCSTMTTRNRS:
            closeTransactionIfOpen();
            newStatement();
            // The wrapper has already added the statement; the first STMTRS or CCSTMTRS inside
            // takes it over instead of adding another.
            m_statementHasRs = false;
            break;
        case TagSTMTRS:
        case TagCCSTMTRS:
            closeTransactionIfOpen();
            // A new statement is needed when there is no wrapper before it, or when the current
            // one is already taken: a wrapper with two STMTRS gives two statements.
            if (m_result.statements.isEmpty() || m_statementHasRs)
                newStatement();
            m_statementHasRs = true;
            break;
        case TagINVSTMTRS:
            closeTransactionIfOpen();
            break;
        case TagSTATUS:
            m_inStatus = true;
            m_status = Status();
            break;
        case TagSTMTTRN:
            // An STMTTRN without its closing tag ends where the next one starts.
            closeTransactionIfOpen();
            m_inTrans = true;
            m_trans = Transaction();
            m_inPayee = false;
            break;
        case TagPAYEE:
            if (m_inTrans)
                m_inPayee = true;
            break;
        case TagBANKACCTFROM:
        case TagCCACCTFROM:
        case TagINVACCTFROM:
            // An account block inside a transaction doesn't name the statement's own account.
            if (!m_inTrans)
                m_inAccountFrom = true;
            break;
        case TagINVTRAN:
            ++m_investment;
            break;
        default:
            break;
        }
        m_pending = tag;
        m_pendingKnown = isLeaf(tag);
    }

    // Values need no work here, as markup() has flushed them already. What remains is closing
    // blocks; the end of an enclosing block also ends a transaction left open.
    void endTag(Tag tag)
    {
        if (m_stopped)
            return;
        switch (tag) {
        case TagSTATUS:
            if (m_inStatus)
                closeStatus();
            break;
        case TagSTMTTRN:
        case TagBANKTRANLIST:
        case TagSTMTRS:
        case TagCCSTMTRS:
        case TagSTMTTRNRS:
        case TagCCSTMTTRNRS:
        case TagINVSTMTRS:
        case TagOFX:
            closeTransactionIfOpen();
            break;
        case TagPAYEE: m_inPayee = false; break;
        case TagBANKACCTFROM:
        case TagCCACCTFROM:
        case TagINVACCTFROM: m_inAccountFrom = false; break;
        default: break;
        }
    }

    static bool isLeaf(Tag tag)
    {
        switch (tag) {
        case TagCODE: case TagSEVERITY: case TagMESSAGE: case TagTRNTYPE: case TagDTPOSTED: case TagDTUSER:
        case TagTRNAMT: case TagFITID: case TagCHECKNUM: case TagNAME: case TagMEMO: case TagCURDEF:
        case TagACCTID:
            return true;
        default:
            return false;
        }
    }

    // Files a value by context: an open status first, then an open transaction, then the last
    // statement. A repeated element overwrites the earlier one, except that an ACCTID counts only
    // inside an account block.
    void leaf(Tag tag, const QString &value)
    {
        if (m_inStatus) {
            switch (tag) {
            case TagCODE: m_status.code = value; return;
            case TagSEVERITY: m_status.severity = value.toUpper(); return;
            case TagMESSAGE: m_status.message = value; return;
            default: break;
            }
        }
        if (m_inTrans) {
            switch (tag) {
            case TagTRNTYPE: m_trans.trnType = value; break;
            case TagDTPOSTED: m_trans.dtPosted = value; m_trans.hasDate = true; break;
            case TagDTUSER: m_trans.dtUser = value; break;
            case TagTRNAMT:
                m_trans.trnAmt = value;
                m_trans.trnAmtAt = m_pendingAt;
                break;
            case TagFITID: m_trans.fitId = value; break;
            case TagCHECKNUM: m_trans.checkNum = value; break;
            case TagNAME:
                if (m_inPayee)
                    m_trans.payeeName = value;
                else
                    m_trans.name = value;
                break;
            case TagMEMO: m_trans.memo = value; break;
            // Elements that mean nothing in a transaction don't mark it as having content.
            default: return;
            }
            m_trans.any = true;
            return;
        }
        // Before the first statement there is nowhere to keep a currency or an account.
        if (m_result.statements.isEmpty())
            return;
        if (tag == TagCURDEF)
            m_result.statements.last().currency = value;
        else if (tag == TagACCTID && m_inAccountFrom)
            m_result.statements.last().accountId = value;
    }

    void newStatement() { m_result.statements.append(StatementReadResult::Statement()); }

    void closeStatus()
    {
        m_inStatus = false;
        // Severity decides when given. Without it a code other than "0" is an error: code 2000
        // alone is one, code 2000 with INFO is not.
        const bool error = m_status.severity == QLatin1String("ERROR")
            || (m_status.severity.isEmpty() && !m_status.code.isEmpty() && m_status.code != QLatin1String("0"));
        const QString message = m_status.message.isEmpty() ? QStringLiteral("(sin mensaje)")
                                                           : quoteForMessage(m_status.message, 200);
        if (error) {
            // Only the first error is kept, and scanning goes on; readOFX refuses the file at the
            // end. The two-text form of arg fills both places at once, so a "%2" inside the code
            // is not replaced.
            if (m_statusError.isEmpty())
                m_statusError = QStringLiteral("El banco ha respondido con un error (código %1):\n%2")
                                    .arg(quoteForMessage(m_status.code, 12), message);
        } else if (m_status.severity == QLatin1String("WARN")) {
            m_result.warnings.append(QStringLiteral("Aviso del banco (código %1): %2")
                                         .arg(quoteForMessage(m_status.code, 12), message));
        }
        m_status = Status();
    }

    void closeTransactionIfOpen()
    {
        if (m_inTrans)
            closeTransaction();
    }

    // Checks the collected texts and appends one row, counts the transaction as undated, or stops
    // the whole reading. The state is reset before any of the early returns, so none of them
    // leaves a transaction open.
    void closeTransaction()
    {
        m_inTrans = false;
        m_inPayee = false;
        const Transaction t = std::move(m_trans);
        m_trans = Transaction();
        if (!t.any)
            return; // an empty <STMTTRN> (a cut file) holds nothing to lose
        // A direct NAME wins over the one inside PAYEE.
        const QString payee = t.name.isEmpty() ? t.payeeName : t.name;
        if (t.dtPosted.isEmpty()) {
            QStringList what;
            if (!payee.isEmpty())
                what << quoteForMessage(payee);
            if (!t.trnAmt.isEmpty())
                what << quoteForMessage(t.trnAmt, 20);
            if (!t.fitId.isEmpty())
                what << QStringLiteral("FITID %1").arg(quoteForMessage(t.fitId, 30));
            // Left out and told, as a QIF record without a date: the others are kept.
            ++m_undated;
            // Three examples are enough for the warning; m_undated counts them all.
            if (m_undatedExamples.size() < 3)
                m_undatedExamples.append(what.isEmpty() ? QStringLiteral("?") : what.join(QStringLiteral(", ")));
            return;
        }
        // Transactions of a day follow each other: the date text of the
        // previous one, when it was the same, is shared rather than read again.
        if (t.dtPosted != m_lastDtPosted) {
            const auto date = readImportDate(m_options.dateFormat, t.dtPosted);
            if (!date) {
                stop(QStringLiteral("Fecha < %1 > no válida.\n\nImportación cancelada").arg(quoteForMessage(t.dtPosted)));
                return;
            }
            m_lastDtPosted = t.dtPosted;
            m_lastDate = Dates::format(*date);
        }
        // Tested before appending, so the limit itself is allowed and the row after it stops the
        // reading. The line given is that of the markup that closed the transaction.
        if (m_result.rows.size() >= kMaxStatementRows) {
            stop(tooManyRowsMessage(lineAt(m_at)));
            m_result.tooManyRows = true;
            return;
        }
        // Maps each distinct spelling of a type once and reuses the text for later rows.
        auto type = m_types.constFind(t.trnType);
        if (type == m_types.cend())
            type = m_types.insert(t.trnType, mapOfxType(t.trnType, m_options.typeMap));
        ImportRow row;
        row.Date = m_lastDate;
        row.Type = *type;
        row.Payee = payee;
        row.Notes = t.memo;
        // With no amount the row is kept, its debit and credit left unset.
        if (!t.trnAmt.isEmpty()) {
            // An amount that can't be read (not a number, or beyond the
            // largest amount) stops the reading: the row would import as nothing.
            const auto amount = parseImportAmount(t.trnAmt, AmountNotation::SingleSeparatorIsDecimal);
            if (!amount) {
                stop(invalidAmountMessage(t.trnAmt, lineAt(t.trnAmtAt)));
                return;
            }
            const DebitCreditTexts dc = splitDebitCredit(*amount);
            row.Debit = dc.debit;
            row.Credit = dc.credit;
        }
        row.CheckNumber = t.checkNum;
        row.FitId = t.fitId;
        // Index of the statement the row belongs to: with two statements read so far it is 1.
        // Transactions found before any statement get 0.
        row.Statement = qMax(0, int(m_result.statements.size()) - 1);
        if (!m_result.statements.isEmpty())
            ++m_result.statements.last().rows;
        m_result.rows.append(std::move(row));
    }

    // The 1-based line of a place in the text (CR LF, LF and CR each end a line).
    int lineAt(qsizetype at) const
    {
        const QStringView all(m_text);
        int line = 1;
        for (qsizetype i = 0; i < at && i < all.size(); ++i)
            if (all[i] == u'\n' || (all[i] == u'\r' && (i + 1 >= all.size() || all[i + 1] != u'\n')))
                ++line;
        return line;
    }

    // Records the reason and makes the scanner ignore further tags. The rows already read stay in
    // the result until readOFX clears them.
    void stop(const QString &error)
    {
        m_result.error = error;
        m_stopped = true;
    }

    const QString &m_text;
    const OfxOptions &m_options;
    StatementReadResult &m_result;
    const ReadProgress &m_progress;
    qsizetype m_at = 0;   // where the markup being read starts

    char16_t m_name[kMaxTagName];   // the tag name being read, upper-cased
    enum class ValueState { None, View, Buffer };
    ValueState m_valueState = ValueState::None;
    // Points into m_text, so it is valid only while that text is unchanged.
    QStringView m_valueView;        // the value, when it is one piece of the text
    QString m_value;                // the value, put together
    Tag m_pending = TagOther;
    qsizetype m_pendingAt = 0;      // where the pending tag starts
    bool m_pendingKnown = false;

    bool m_stopped = false;
    bool m_sawOfx = false;
    bool m_inTrans = false;
    bool m_inPayee = false;
    bool m_inAccountFrom = false;
    bool m_inStatus = false;
    bool m_statementHasRs = false;
    Status m_status;
    Transaction m_trans;
    QString m_statusError;
    QString m_lastDtPosted, m_lastDate;   // the last date read and its text
    QHash<QString, QString> m_types;      // the types read and their types of payment
    int m_investment = 0;
    int m_undated = 0;
    QStringList m_undatedExamples;
};

} // namespace

// The position in this list ties a type to its default in ofxDefaultTypeMap() and to its key in
// ofxTypeSettingKeys(): ATM is index 2, "Cajero" and "OFX_ATM". An entry added or moved here must
// be matched in the default list.
const QStringList &ofxTypeNames()
{
    static const QStringList names = {
        QStringLiteral("CHECK"),   QStringLiteral("DIRECTDEP"), QStringLiteral("ATM"),
        QStringLiteral("DEP"),     QStringLiteral("DEBIT"),     QStringLiteral("CREDIT"),
        QStringLiteral("POS"),     QStringLiteral("DIRECTDEBIT"), QStringLiteral("XFER"),
        QStringLiteral("PAYMENT"), QStringLiteral("CASH"),      QStringLiteral("INT"),
        QStringLiteral("OTHER")};
    return names;
}

const QStringList &ofxDefaultTypeMap()
{
    static const QStringList types = {
        QStringLiteral("Cheque"),
        QStringLiteral("Transferencia de un tercero"),
        QStringLiteral("Cajero"),
        QStringLiteral("Depósito"),
        QStringLiteral("Transferencia emitida"),
        QStringLiteral("Transferencia recibida"),
        QStringLiteral("Tarjeta"),
        QStringLiteral("Domiciliación"),
        QStringLiteral("Transferencia entre cuentas"),
        QStringLiteral("Adeudo"),
        QStringLiteral("Efectivo"),
        QStringLiteral("Intereses"),
        QStringLiteral("Otro")};
    return types;
}

// Built once from ofxTypeNames(), so the keys follow its order by themselves.
const QStringList &ofxTypeSettingKeys()
{
    static const QStringList keys = [] {
        QStringList k;
        for (const QString &name : ofxTypeNames())
            k.append(QStringLiteral("OFX_") + name);
        return k;
    }();
    return keys;
}

// Case is ignored. A map shorter than the list is completed from the defaults, entry by entry,
// while an empty entry in it is returned as it is. A type not in the list, such as "FEE", comes
// back unchanged.
QString mapOfxType(const QString &ofxType, const QStringList &typeMap)
{
    const QStringList &names = ofxTypeNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(ofxType, Qt::CaseInsensitive) == 0)
            return i < typeMap.size() ? typeMap[i] : ofxDefaultTypeMap()[i];
    }
    return ofxType;
}

namespace {

// Callers check that at least one transaction was undated. With 5 undated and 3 examples the text
// ends in "...".
QString undatedWarning(const OfxScanner &scanner)
{
    QString text = QStringLiteral("%1 operación(es) sin fecha (<DTPOSTED>) omitida(s): %2")
                       .arg(scanner.undatedTransactions())
                       .arg(scanner.undatedExamples().join(QStringLiteral("; ")));
    if (scanner.undatedTransactions() > scanner.undatedExamples().size())
        text += QStringLiteral("...");
    return text;
}

} // namespace

StatementReadResult readOFX(const QString &text, const OfxOptions &options, const ReadProgress &progress)
{
    StatementReadResult result;
    OfxScanner scanner(text, options, result, progress);
    scanner.run();

    // Refusing drops rows and warnings so that a partial reading can't be imported. The
    // tooManyRows flag and the statements are left as the scanner set them.
    const auto refuse = [&result](const QString &message) {
        result.ok = false;
        result.error = message;
        result.rows.clear();
        result.warnings.clear();
        return result;
    };
    // A stopped reading comes first, since its results are incomplete; then an error from the
    // bank, which refuses the file even when rows were read.
    if (scanner.stopped())
        return refuse(result.error);
    if (!scanner.statusError().isEmpty())
        return refuse(scanner.statusError() + QStringLiteral("\n\nImportación abandonada"));
    // With no rows, the most telling reason is given: no OFX element at all, then only securities
    // operations, then nothing to import, with the undated ones listed if there were any.
    if (result.rows.isEmpty()) {
        if (!scanner.sawOfx())
            return refuse(QStringLiteral("Este archivo no es un extracto en formato OFX."));
        if (scanner.investmentTransactions() > 0)
            return refuse(QStringLiteral("Este extracto solo contiene operaciones de valores (%1): "
                                         "no pueden importarse en una cuenta bancaria.")
                              .arg(scanner.investmentTransactions()));
        QString message = QStringLiteral("Este archivo no contiene ninguna operación para importar.");
        if (scanner.undatedTransactions() > 0)
            message += QStringLiteral("\n\n") + undatedWarning(scanner);
        return refuse(message);
    }
    if (scanner.undatedTransactions() > 0)
        result.warnings.append(undatedWarning(scanner));
    if (scanner.investmentTransactions() > 0)
        result.warnings.append(QStringLiteral("%1 operación(es) de valores omitida(s): solo se importan los "
                                              "movimientos bancarios.")
                                   .arg(scanner.investmentTransactions()));
    // Statements without rows are left out, so a file with one active account and one idle one
    // gives no warning about several.
    int withRows = 0;
    QStringList accounts;
    for (const auto &s : result.statements) {
        if (s.rows > 0) {
            ++withRows;
            accounts.append(s.accountId.isEmpty() ? QStringLiteral("?") : quoteForMessage(s.accountId, 34));
        }
    }
    if (withRows > 1)
        result.warnings.append(QStringLiteral("El archivo contiene %1 extractos (cuentas %2): se proponen "
                                              "para importar las operaciones de todos.")
                                   .arg(withRows)
                                   .arg(accounts.join(QStringLiteral(", "))));
    result.ok = true;
    return result;
}
