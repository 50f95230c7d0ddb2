#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <functional>

// One line of a bank statement as the readers give it to the wizards: the
// row of the comparison list. Texts are as read from the file; they are
// cleaned of the reserved characters only when compared and when stored.
enum class RowState { Present = 0, New = 1 };

struct ImportRow
{
    QString Date;        // "dd/mm/yyyy": the operation date
    QString DateValue;   // the value date (delimited text only; else empty)
    QString Type;
    QString Payee;
    QString Category;
    QString Subcategory;
    QString Notes;
    QString Debit;       // "%.2f" with the decimal comma, or empty
    QString Credit;      // idem; at most one of the two is filled
    RowState State = RowState::Present;

    // Kept from the file for display; never stored in the account.
    QString CheckNumber;
    QString FitId;
    // AEB 43: the bank's reference of the movement (its record 22), which the
    // import stores as the payee or at the head of the notes whatever the
    // payee's concept number; it tells two movements of one day and amount apart.
    QString Reference;
    int Statement = 0;   // which statement of the file (OFX files may hold several)
    int SourceLine = 0;  // 1-based line of the text where the record ends
};
// Texts and numbers only: a list of rows grows by moving its memory.
Q_DECLARE_TYPEINFO(ImportRow, Q_RELOCATABLE_TYPE);

// What a reader found in a statement text.
struct StatementReadResult
{
    bool ok = false;
    QString error;          // when not ok: the message to show; no row is kept
    bool tooManyRows = false;   // refused for holding more than kMaxStatementRows movements
    QStringList warnings;   // when ok: what the user should know (records left out...)
    QList<ImportRow> rows;

    struct Statement
    {
        QString accountId;
        QString currency;
        int rows = 0;
    };
    QList<Statement> statements;   // OFX: the statements of the file, in order
};

// A value read from a file as one field: control characters (line breaks,
// tabs, NUL, C1 codes) become blanks and the blanks around are removed.
QString cleanFieldText(QStringView text);

// A value shown inside a message: cleaned and cut to a readable length.
QString quoteForMessage(QStringView text, int maxLength = 40);

// The message that stops a reading at an amount it can't take (not a
// number, or beyond the largest amount 999.999.999.999,99), naming the line
// of the file: "Importe no válido "1e308" (línea 3)", "Importe en blanco
// (línea 3)", then "Importación abandonada". Every statement reader uses it.
QString invalidAmountMessage(QStringView text, int line);

// The most movements one statement may hold. A bank statement holds a few
// hundred or thousand; this leaves room for a whole account's history
// (the program is made for accounts of 100.000 operations) while keeping
// the rows of the largest file a reader takes within a few hundred MB.
constexpr int kMaxStatementRows = 200000;

// The message that stops a reading at the movement one past the limit,
// naming its line: "El extracto tiene más de 200.000 movimientos (línea N):
// no se importan tantos de una vez. ...", then "Importación abandonada".
QString tooManyRowsMessage(int line);

// How far a reading went: `done` out of `total` (characters of the text,
// records or lines, as the reader counts). Readers call it now and then
// (not for every record) and once at the end with done == total; it is
// never called when empty. Headless: the window turns it into a progress bar.
using ReadProgress = std::function<void(qint64 done, qint64 total)>;

// A text from this many characters on is read with its progress shown.
constexpr qsizetype kProgressShownFromChars = 1 << 20;

// Calls a ReadProgress at most about every 1/100 of the work.
class ProgressStep
{
public:
    ProgressStep(const ReadProgress &progress, qint64 total) : m_progress(progress), m_total(total)
    {
        m_step = std::max<qint64>(1, total / 100);
        m_next = m_step;
    }
    void at(qint64 done)
    {
        if (done >= m_next && m_progress) {
            m_progress(std::min(done, m_total), m_total);
            m_next = (done / m_step + 1) * m_step;
        }
    }
    void finish()
    {
        if (m_progress)
            m_progress(m_total, m_total);
    }

private:
    const ReadProgress &m_progress;
    qint64 m_total;
    qint64 m_step;
    qint64 m_next;
};

// Messages of a reading shown in a dialog: the first `maxLines`, each cut to
// kMessageLineLength characters, then "… y N avisos más." when some were
// left out, so that a file with thousands of bad lines keeps the dialog
// on the screen.
constexpr int kMessageLineLength = 300;
QString summarizeMessages(const QStringList &messages, int maxLines = 8);
