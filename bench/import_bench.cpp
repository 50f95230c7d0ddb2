// Times the statement import on large statements, or reads one statement
// file as the import wizard does.
//
//   import_bench [COUNT]    (10000 transactions by default)
//   import_bench --file FILE [--rows]
//
// Generates an OFX statement (1.x SGML, one element a line, Windows-1252) and
// a QIF statement of COUNT transactions each, and an account that already
// holds half of them plus as many other operations. Each run decodes the
// bytes, reads the statement, compares it with the account on date, payee and
// amount, and appends the new lines. Prints one "name=value" a line:
// import_ofx_ms, import_qif_ms, import_csv_ms, import_n43_ms, the time and
// the page faults of each step (read, compare, append), and the row and
// appended counts. The delimited text (UTF-8, ";") and the AEB 43 file
// (Windows-1252) hold the same transactions.
//
// With --file: one statement file read as its wizard or dialog reads it.
//
//   import_bench --file FILE [--rows] [--format qif|ofx|csv|n43] [--imp MAPPING.imp]
//                [--payee-concept N] [--account N] [--into ACCOUNT.qzf [--present yes|no]]
//
// The format comes from --format, else from the extension (".qif" QIF, ".ofx"
// and ".qfx" OFX, ".csv" and ".txt" delimited text, ".n43" AEB 43). Each is
// loaded and read by the code its window uses, with the defaults of a first
// start: QIF and OFX with the wizard's guesses of the date format and of the
// type and payee letters; delimited text with the mapping of the ".imp" file
// given by --imp (the wizard's own parameter file); AEB 43 with the common
// concept table, the payee in concept text N (--payee-concept, 1 by default)
// and the account N of the file (--account, 1 by default). The bench prints
//   status=ok|refused
//   count=N                 rows read
//   sum=-12.50              credits less debits, point decimal
//   first=2005-01-15        earliest date (ISO), empty when none
//   last=2005-01-31         latest date
//   notice=...              what the wizard's first page says of the file
//   message=... / warning=...   one per box the window would show (an
//                           error box / a box of things left out), or per
//                           line of the AEB 43 dialog's messages; line
//                           breaks as blanks
// and with --rows one "row=date|type|payee|category|note|debit|credit" per
// operation (ISO date, point decimals).
//
// With --into, the rows are then appended to that account file as the
// import step of the window does (after its comparison with the account
// where the window has one: QIF, OFX and delimited text with the stored
// default criteria; AEB 43 asks about the movements already present, and
// --present yes|no is the answer, none cancelling), the account is written
// back, and the bench prints "question=..." per question asked and
// "appended=N". Exit status 0 when read (and written), 1 when refused or
// the account can't be opened or written, 2 for a wrong command line.

#include "BenchNumbers.h"
#include "model/Account.h"
#include "session/AccountSession.h"
#include "importing/Aeb43Import.h"
#include "model/Dates.h"
#include "storage/MainSettings.h"
#include "importing/StatementImport.h"
#include "importing/OfxReader.h"
#include "importing/QifOfxImport.h"
#include "importing/QifReader.h"
#include "RecordingEditOwner.h"
#include "storage/SharedFile.h"
#include "importing/CsvReader.h"
#include "importing/Aeb43Reader.h"
#include "importing/TextDecoding.h"
#include "storage/Windows1252.h"
#include "model/UserPrompts.h"
#include "model/LargePages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <memory>
#include <cstdio>
#include <sys/resource.h>

namespace {

struct Line
{
    QDate date;
    QString payee;
    QString memo;
    qint64 cents;   // negative: debit
    QString type;
};

QList<Line> makeLines(int count)
{
    QRandomGenerator rng(42);
    const QStringList payees = {"Mercadona", "Iberdrola", "Telefónica", "Farmacia López", "Gasolinera Repsol",
                                "El Corte Inglés", "Ayuntamiento", "Seguros Mapfre", "Peña & Hijos", "Café Central",
                                "Amazon", "Renfe", "Nómina Empresa", "Librería Ñandú", "Comunidad de vecinos"};
    const QStringList types = {"POS", "DEBIT", "CREDIT", "ATM", "CHECK", "DIRECTDEBIT", "XFER", "FEE"};
    QList<Line> lines;
    lines.reserve(count);
    const QDate start(2015, 1, 1);
    for (int i = 0; i < count; ++i) {
        Line l;
        l.date = start.addDays(qint64(i) * 3650 / qMax(count, 1));
        // Many distinct payees, as real statements have.
        l.payee = payees[int(rng.bounded(payees.size()))] + QStringLiteral(" %1").arg(rng.bounded(400));
        l.memo = QStringLiteral("Operación %1 con tarjeta").arg(i);
        l.cents = qint64(rng.bounded(1, 200000)) * (rng.bounded(4) == 0 ? 1 : -1);
        l.type = types[int(rng.bounded(types.size()))];
        lines.append(l);
    }
    return lines;
}

QString pointAmount(qint64 cents)
{
    const qint64 a = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3").arg(cents < 0 ? "-" : "").arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

QByteArray makeOfx(const QList<Line> &lines)
{
    QString s = QStringLiteral("OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
                               "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n"
                               "<OFX>\r\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS>"
                               "<DTSERVER>20250101<LANGUAGE>SPA</SONRS></SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1>\r\n"
                               "<STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\r\n<STMTRS>\r\n"
                               "<CURDEF>EUR\r\n<BANKACCTFROM><BANKID>2100<ACCTID>0123456789<ACCTTYPE>CHECKING"
                               "</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n<DTSTART>20150101\r\n<DTEND>20250101\r\n");
    int i = 0;
    for (const Line &l : lines) {
        QString name = l.payee;
        name.replace(QLatin1Char('&'), QLatin1String("&amp;"));
        s += QStringLiteral("<STMTTRN>\r\n\t<TRNTYPE>") + l.type + QStringLiteral("\r\n\t<DTPOSTED>")
            + l.date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("120000.000[+1:CET]\r\n\t<TRNAMT>")
            + pointAmount(l.cents) + QStringLiteral("\r\n\t<FITID>") + QString::number(++i)
            + QStringLiteral("\r\n\t<NAME>") + name + QStringLiteral("\r\n\t<MEMO>") + l.memo
            + QStringLiteral("\r\n</STMTTRN>\r\n");
    }
    s += QStringLiteral("</BANKTRANLIST>\r\n<LEDGERBAL><BALAMT>0.00<DTASOF>20250101</LEDGERBAL>\r\n</STMTRS>\r\n"
                        "</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n");
    return encodeWindows1252(s);
}

QByteArray makeQif(const QList<Line> &lines)
{
    QString s = QStringLiteral("!Type:Bank\n");
    for (const Line &l : lines) {
        s += QStringLiteral("D%1\nT%2\nP%3\nN%4\nM%5\nLVarios:General\n^\n")
                 .arg(Dates::format(l.date), pointAmount(l.cents), l.type, l.payee, l.memo);
    }
    return s.toUtf8();
}

// The account: the first half of the statement, as an earlier import stored
// it, and as many operations of other days.
void fillAccount(Account &data, const QList<Line> &lines)
{
    data.Operations.reserve(int(lines.size()) * 2);
    for (int i = 0; i < lines.size() / 2; ++i) {
        const Line &l = lines[i];
        auto op = std::make_unique<Operation>();
        op->Date = Dates::format(l.date);
        op->DateValue = op->Date.text();
        op->Payee = QString(l.payee).replace(QLatin1Char('&'), QLatin1Char(' '));
        const QString amount = Money::fromCents(l.cents < 0 ? -l.cents : l.cents).toFixed();
        if (l.cents < 0)
            op->Debit = amount;
        else
            op->Credit = amount;
        data.appendOperation(std::move(op));
    }
    for (int i = 0; i < lines.size(); ++i) {
        auto op = std::make_unique<Operation>();
        op->Date = Dates::format(QDate(2010, 1, 1).addDays(i % 1800));
        op->Payee = QStringLiteral("Otro %1").arg(i % 700);
        op->Debit = QStringLiteral("%1,00").arg(i % 900 + 1);
        data.appendOperation(std::move(op));
    }
}

QByteArray makeCsv(const QList<Line> &lines)
{
    QString out = QStringLiteral("Fecha;Concepto;Tercero;Importe\r\n");
    for (const Line &l : lines) {
        QString payee = l.payee;
        payee.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        out += l.date.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(';') + l.memo + QStringLiteral(";\"") + payee
               + QStringLiteral("\";") + QString::number(l.cents / 100.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','))
               + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

QByteArray makeN43(const QList<Line> &lines)
{
    const auto rec = [](const QString &s) { return s.leftJustified(80, QLatin1Char(' '), true) + QStringLiteral("\r\n"); };
    const auto amount = [](qint64 cents) { return QStringLiteral("%1").arg(cents < 0 ? -cents : cents, 14, 10, QLatin1Char('0')); };
    QString out = rec(QStringLiteral("112100000101234567890001010012312000000001000009783TITULAR DE PRUEBA"));
    qint64 debit = 0, credit = 0;
    int nDebit = 0, nCredit = 0;
    for (const Line &l : lines) {
        const QString date = l.date.toString(QStringLiteral("yyMMdd"));
        out += rec(QStringLiteral("22    0001") + date + date + QStringLiteral("12001") + (l.cents < 0 ? u'1' : u'2')
                   + amount(l.cents) + QStringLiteral("0000000000000000000000"));
        out += rec(QStringLiteral("2301") + l.payee.left(38).leftJustified(38) + l.memo.left(38));
        (l.cents < 0 ? debit : credit) += l.cents < 0 ? -l.cents : l.cents;
        ++(l.cents < 0 ? nDebit : nCredit);
    }
    out += rec(QStringLiteral("3321000001012345678") + QStringLiteral("9%1").arg(nDebit, 5, 10, QLatin1Char('0')) + amount(debit)
               + QStringLiteral("%1").arg(nCredit, 5, 10, QLatin1Char('0')) + amount(credit) + QStringLiteral("2")
               + amount(0) + QStringLiteral("978"));
    out += rec(QStringLiteral("88999999999999999999000001"));
    return encodeWindows1252(out);
}

struct RunResult
{
    double ms = 0;
    double readMs = 0, compareMs = 0, appendMs = 0;
    long readFaults = 0, compareFaults = 0, appendFaults = 0;
    int rows = 0;
    int appended = 0;
};

// Page faults of the process so far: each page of memory touched for the
// first time costs one, and on some machines they cost more than the work.
long pageFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

template <class Read>
RunResult run(const QByteArray &bytes, ImportMode mode, const QList<Line> &lines, Read read)
{
    Account data;
    fillAccount(data, lines);
    QElapsedTimer timer;
    const long faults0 = pageFaults();
    timer.start();
    const DecodedText text = mode == ImportMode::OFX ? decodeOfxText(bytes) : decodeStatementText(bytes);
    StatementReadResult r = read(text.text);
    if (!r.ok) {
        std::fprintf(stderr, "reading failed: %s\n", qPrintable(r.error));
        return {};
    }
    RunResult result;
    result.readMs = double(timer.nsecsElapsed()) / 1e6;
    const long faults1 = pageFaults();
    StatementImport imp(mode);
    imp.Criteria.Payee = true;
    imp.Criteria.DebitCredit = true;
    result.rows = int(r.rows.size());
    imp.setRows(std::move(r.rows));   // as the wizard hands them over
    imp.compareWithAccount(data.Operations);
    imp.buildFinalList();
    result.compareMs = double(timer.nsecsElapsed()) / 1e6 - result.readMs;
    const long faults2 = pageFaults();
    result.appended = imp.ImportIntoAccount(editOf(data), ImportScope::All, {}, ImportMark::None);
    result.ms = double(timer.nsecsElapsed()) / 1e6;
    result.appendMs = result.ms - result.readMs - result.compareMs;
    const long faults3 = pageFaults();
    result.readFaults = faults1 - faults0;
    result.compareFaults = faults2 - faults1;
    result.appendFaults = faults3 - faults2;
    return result;
}

// The boxes the wizard would show, kept instead of shown.
class RecordedBoxes : public UserPrompts
{
public:
    QStringList lines;   // "message=...", "warning=..." or "question=..."
    int questionAnswer = mrCancel;   // the answer of a question (a box of several buttons)

    int messageBox(const QString &text, const QString &, BoxIcon icon, BoxButtons buttons, int = mrNone) override
    {
        if (buttons != BoxButtons::Ok) {
            lines.append(QStringLiteral("question=") + oneLine(text));
            return questionAnswer;
        }
        lines.append((icon == BoxIcon::Error || icon == BoxIcon::Warning ? QStringLiteral("message=")
                                                                          : QStringLiteral("warning="))
                     + oneLine(text));
        return mrOk;
    }
    bool askYesNo(const QString &, const QString &, const QString &, int = mrYes) override { return false; }
    void showInfo(const QString &, const QString &text, const QString &detail) override
    {
        lines.append(QStringLiteral("warning=") + oneLine(text + QLatin1Char(' ') + detail));
    }
    void showError(const QString &text, const QString &detail) override
    {
        lines.append(QStringLiteral("message=") + oneLine(text + QLatin1Char(' ') + detail));
    }
    bool promptPassword(const QString &, const QString &, QString *) override { return false; }
    void setWaitCursor(bool) override {}

    static QString oneLine(const QString &text)
    {
        return text.simplified();
    }
};

QString isoDate(const QString &ddmmyyyy)
{
    const auto d = Dates::parse(ddmmyyyy);
    return d ? d->toString(Qt::ISODate) : QString();
}

QString pointDecimal(const QString &amount)
{
    return amount.isEmpty() ? QString() : QString(amount).replace(QLatin1Char(','), QLatin1Char('.'));
}

QString rowField(const QString &text)
{
    QString t = text;
    for (QChar &c : t)
        if (c == u'|' || c == u'\n' || c == u'\r')
            c = u' ';
    return t;
}

void print(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

struct FileOptions
{
    QString path;
    bool rows = false;
    QString format;          // qif, ofx, csv, n43
    QString impPath;         // delimited text: the mapping
    int payeeConcept = 1;    // AEB 43
    int account = 1;         // AEB 43: which account of the file
    QString into;            // the account file to append to
    int present = mrCancel;  // the answer to the AEB 43 question
};

// Everything the file's window would append, ready for the import step.
struct ReadFile
{
    bool ok = false;
    QList<ImportRow> rows;
    QStringList notices;
    std::unique_ptr<QifOfxImport> wizard;   // QIF and OFX
    CsvImportParameters csv;
};

ReadFile readStatement(const FileOptions &o, Account &account, RecordedBoxes &boxes)
{
    ReadFile f;
    if (o.format == QLatin1String("qif") || o.format == QLatin1String("ofx")) {
        f.wizard = std::make_unique<QifOfxImport>(account, boxes,
                                                  o.format == QLatin1String("qif") ? ImportMode::QIF : ImportMode::OFX);
        ImportSettingsMap settings;
        f.wizard->openDialog(settings);
        const QString text = f.wizard->loadStatement(o.path);
        for (const QString &n : {f.wizard->letterNotice(), f.wizard->dateNotice()})
            if (!n.isEmpty())
                f.notices.append(n);
        if (!f.wizard->sourceFileName.isEmpty()) {
            f.ok = f.wizard->parseFirstPage(text);
            f.rows = f.wizard->Import.Rows;
        }
        return f;
    }
    if (o.format == QLatin1String("csv")) {
        if (o.impPath.isEmpty()) {
            boxes.lines.append(QStringLiteral("message=El texto delimitado necesita su correspondencia de columnas: "
                                              "--imp ARCHIVO.imp."));
            return f;
        }
        QString error;
        const auto p = loadImportParameters(o.impPath, &error);
        if (!p) {
            boxes.lines.append(QStringLiteral("message=") + RecordedBoxes::oneLine(error));
            return f;
        }
        f.csv = *p;
        const LoadedStatement loaded = loadStatementFile(o.path, StatementFileKind::Text);
        if (!loaded.ok) {
            boxes.lines.append(QStringLiteral("message=") + RecordedBoxes::oneLine(loaded.error));
            return f;
        }
        const StatementReadResult r = readCsvRows(splitDelimitedText(loaded.decoded.text, csvDelimiter(f.csv.delimiter)), f.csv);
        if (!r.ok) {
            boxes.lines.append(QStringLiteral("message=") + RecordedBoxes::oneLine(r.error));
            return f;
        }
        for (const QString &w : r.warnings)
            boxes.lines.append(QStringLiteral("warning=") + RecordedBoxes::oneLine(w));
        f.rows = r.rows;
        f.ok = true;
        return f;
    }
    if (o.format == QLatin1String("n43")) {
        const LoadedStatement loaded = loadStatementFile(o.path, StatementFileKind::Text);
        if (!loaded.ok) {
            boxes.lines.append(QStringLiteral("message=") + RecordedBoxes::oneLine(loaded.error));
            return f;
        }
        const Aeb43Lines lines = splitAeb43Text(loaded.decoded.text);
        const QList<Aeb43Account> accounts = listAeb43Accounts(lines);
        if (accounts.isEmpty()) {
            boxes.lines.append(QStringLiteral("message=") + aeb43NoAccountMessage());
            return f;
        }
        if (o.account < 1 || o.account > accounts.size()) {
            boxes.lines.append(QStringLiteral("message=El archivo tiene %1 cuenta(s).").arg(accounts.size()));
            return f;
        }
        Aeb43Options options;
        options.payeeConcept = o.payeeConcept;
        options.conceptTable = defaultAeb43Concepts();
        const Aeb43Statement st = readAeb43Account(lines, accounts[o.account - 1], options);
        if (!st.ok)
            boxes.lines.append(QStringLiteral("message=") + RecordedBoxes::oneLine(st.error));
        for (const QString &w : lines.warnings + st.warnings)
            boxes.lines.append(QStringLiteral("warning=") + RecordedBoxes::oneLine(w));
        f.ok = st.ok;
        f.rows = st.rows;
        return f;
    }
    boxes.lines.append(QStringLiteral("message=Formato desconocido: se leen los archivos .qif, .ofx, .qfx, .csv, .txt "
                                      "y .n43 (o --format qif|ofx|csv|n43)."));
    return f;
}

// The import step of the file's window on the rows read; the number appended.
int appendRows(const FileOptions &o, ReadFile &f, AccountEdit &edit, UserPrompts &prompts)
{
    const Account &account = edit.account();
    if (f.wizard) {
        // The rows were compared when read; "Siguiente" builds the final list.
        if (!f.wizard->Import.nextFromComparison(prompts))
            return 0;
        return f.wizard->ImportIntoAccount(edit, ImportScope::All, {}, ImportMark::None);
    }
    if (o.format == QLatin1String("csv")) {
        StatementImport imp(ImportMode::CSV);
        ImportSettingsMap settings;
        imp.Criteria.load(settings);
        imp.setRows(f.rows);
        imp.compareWithAccount(account.Operations);
        if (!imp.nextFromComparison(prompts))
            return 0;
        return imp.ImportIntoAccount(edit, ImportScope::All, {}, ImportMark::None);
    }
    return importAeb43Rows(edit, prompts, f.rows).appended;
}

int readOneFile(const FileOptions &o)
{
    RecordedBoxes boxes;
    boxes.questionAnswer = o.present;

    AccountSession session(boxes);
    Account scratch;   // without --into: the account of a first start, no operation
    if (!o.into.isEmpty()) {
        QString alerts;
        if (!session.open(o.into, alerts)) {
            for (const QString &l : boxes.lines)
                print(l);
            print(QStringLiteral("message=No se puede abrir la cuenta ") + o.into);
            return 1;
        }
        session.setFileName(o.into);
        boxes.lines.clear();   // what opening said is not the statement's
    }
    Account &account = o.into.isEmpty() ? scratch : session.account();
    if (account.Types.isEmpty())
        createDefaultTypes(account.Types);

    ReadFile f = readStatement(o, account, boxes);
    const QStringList readLines = boxes.lines;
    boxes.lines.clear();

    Money sum;
    QDate first, last;
    for (const ImportRow &r : f.rows) {
        sum = sum + Money::parseOrZero(r.Credit) - Money::parseOrZero(r.Debit);
        if (const auto d = Dates::parse(r.Date)) {
            if (!first.isValid() || *d < first)
                first = *d;
            if (!last.isValid() || *d > last)
                last = *d;
        }
    }
    print(QStringLiteral("status=") + (f.ok ? QStringLiteral("ok") : QStringLiteral("refused")));
    print(QStringLiteral("count=%1").arg(f.rows.size()));
    print(QStringLiteral("sum=") + pointDecimal(sum.toFixed()));
    print(QStringLiteral("first=") + (first.isValid() ? first.toString(Qt::ISODate) : QString()));
    print(QStringLiteral("last=") + (last.isValid() ? last.toString(Qt::ISODate) : QString()));
    for (const QString &n : f.notices)
        print(QStringLiteral("notice=") + RecordedBoxes::oneLine(n));
    for (const QString &l : readLines)
        print(l);
    if (o.rows) {
        for (const ImportRow &r : f.rows)
            print(QStringLiteral("row=") + QStringList{isoDate(r.Date), rowField(r.Type), rowField(r.Payee),
                                                        rowField(r.Category), rowField(r.Notes),
                                                        pointDecimal(r.Debit), pointDecimal(r.Credit)}
                                               .join(QLatin1Char('|')));
    }
    int status = f.ok ? 0 : 1;
    if (!o.into.isEmpty() && f.ok) {
        int appended = 0;
        {
            AccountEdit edit = session.edit(RecordChanges());
            appended = appendRows(o, f, edit, boxes);
            if (appended == 0)
                edit.discard();
        }
        bool written = true;
        if (appended > 0)
            written = session.save();
        for (const QString &l : boxes.lines)
            print(l);
        print(QStringLiteral("appended=%1").arg(appended));
        if (!written)
            status = 1;
    }
    std::fflush(stdout);
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    useLargeMemoryPages(argv); // as the program does
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.contains(QStringLiteral("--file"))) {
        const auto usage = [] {
            std::fprintf(stderr, "uso: import_bench --file ARCHIVO [--rows] [--format qif|ofx|csv|n43] [--imp ARCHIVO.imp]\n"
                                 "       [--payee-concept N] [--account N] [--into CUENTA.qzf [--present yes|no]]\n");
            return 2;
        };
        FileOptions o;
        for (int i = 0; i < args.size(); ++i) {
            const QString &a = args[i];
            const bool hasValue = i + 1 < args.size();
            if (a == QLatin1String("--rows")) {
                o.rows = true;
                continue;
            }
            if (!hasValue)
                return usage();
            const QString v = args[++i];
            bool number = true;
            if (a == QLatin1String("--file"))
                o.path = v;
            else if (a == QLatin1String("--format"))
                o.format = v.toLower();
            else if (a == QLatin1String("--imp"))
                o.impPath = v;
            else if (a == QLatin1String("--payee-concept"))
                o.payeeConcept = v.toInt(&number);
            else if (a == QLatin1String("--account"))
                o.account = v.toInt(&number);
            else if (a == QLatin1String("--into"))
                o.into = v;
            else if (a == QLatin1String("--present") && (v == QLatin1String("yes") || v == QLatin1String("no")))
                o.present = v == QLatin1String("yes") ? mrYes : mrNo;
            else
                return usage();
            if (!number || (a == QLatin1String("--payee-concept") && (o.payeeConcept < 1 || o.payeeConcept > 9)))
                return usage();
        }
        if (o.format.isEmpty()) {
            const QString ext = QFileInfo(o.path).suffix().toLower();
            if (ext == QLatin1String("qif"))
                o.format = QStringLiteral("qif");
            else if (ext == QLatin1String("ofx") || ext == QLatin1String("qfx"))
                o.format = QStringLiteral("ofx");
            else if (ext == QLatin1String("csv") || ext == QLatin1String("txt"))
                o.format = QStringLiteral("csv");
            else if (ext == QLatin1String("n43"))
                o.format = QStringLiteral("n43");
        }
        return readOneFile(o);
    }
    Dates::setTodayForTesting(QDate(2025, 1, 1));
    const int count = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10000;
    const QList<Line> lines = makeLines(count);
    const QByteArray ofx = makeOfx(lines);
    const QByteArray qif = makeQif(lines);

    const RunResult o = run(ofx, ImportMode::OFX, lines, [](const QString &t) { return readOFX(t, OfxOptions()); });
    const RunResult q = run(qif, ImportMode::QIF, lines, [](const QString &t) { return readQIF(t, QifOptions()); });
    const QByteArray csv = makeCsv(lines);
    const RunResult c = run(csv, ImportMode::CSV, lines, [](const QString &t) {
        CsvImportParameters p;
        p.firstLine = 2;
        p.columns[CsvDate] = 0;
        p.columns[CsvNote] = 1;
        p.columns[CsvPayee] = 2;
        p.columns[CsvDebit] = 3;
        p.columns[CsvCredit] = 3;
        return readCsvRows(splitDelimitedText(t, QLatin1Char(';')), p);
    });
    const QByteArray n43 = makeN43(lines);
    const RunResult n = run(n43, ImportMode::CSV, lines, [](const QString &t) -> StatementReadResult {
        const Aeb43Lines records = splitAeb43Text(t);
        const QList<Aeb43Account> accounts = listAeb43Accounts(records);
        if (accounts.isEmpty())
            return {};
        Aeb43Options o;
        o.payeeConcept = 2;
        Aeb43Statement st = readAeb43Account(records, accounts.first(), o);
        if (!st.warnings.isEmpty())
            std::fprintf(stderr, "n43: %s\n", qPrintable(st.warnings.join(QLatin1Char('\n'))));
        return std::move(st);
    });

    std::printf("transactions=%d\n", count);
    std::printf("ofx_bytes=%lld\n", qint64(ofx.size()));
    std::printf("import_ofx_ms=%s\n", fixedText(o.ms, 1).c_str());
    std::printf("ofx_read_ms=%s\nofx_compare_ms=%s\nofx_append_ms=%s\n", fixedText(o.readMs, 1).c_str(), fixedText(o.compareMs, 1).c_str(), fixedText(o.appendMs, 1).c_str());
    std::printf("ofx_page_faults=%ld (%ld + %ld + %ld)\n", o.readFaults + o.compareFaults + o.appendFaults, o.readFaults,
                o.compareFaults, o.appendFaults);
    std::printf("ofx_rows=%d\n", o.rows);
    std::printf("ofx_appended=%d\n", o.appended);
    std::printf("qif_bytes=%lld\n", qint64(qif.size()));
    std::printf("import_qif_ms=%s\n", fixedText(q.ms, 1).c_str());
    std::printf("qif_read_ms=%s\nqif_compare_ms=%s\nqif_append_ms=%s\n", fixedText(q.readMs, 1).c_str(), fixedText(q.compareMs, 1).c_str(), fixedText(q.appendMs, 1).c_str());
    std::printf("qif_page_faults=%ld (%ld + %ld + %ld)\n", q.readFaults + q.compareFaults + q.appendFaults, q.readFaults,
                q.compareFaults, q.appendFaults);
    std::printf("qif_rows=%d\n", q.rows);
    std::printf("qif_appended=%d\n", q.appended);
    std::printf("csv_bytes=%lld\n", qint64(csv.size()));
    std::printf("import_csv_ms=%s\n", fixedText(c.ms, 1).c_str());
    std::printf("csv_read_ms=%s\ncsv_compare_ms=%s\ncsv_append_ms=%s\n", fixedText(c.readMs, 1).c_str(), fixedText(c.compareMs, 1).c_str(), fixedText(c.appendMs, 1).c_str());
    std::printf("csv_page_faults=%ld (%ld + %ld + %ld)\n", c.readFaults + c.compareFaults + c.appendFaults, c.readFaults,
                c.compareFaults, c.appendFaults);
    std::printf("csv_rows=%d\n", c.rows);
    std::printf("csv_appended=%d\n", c.appended);
    std::printf("n43_bytes=%lld\n", qint64(n43.size()));
    std::printf("import_n43_ms=%s\n", fixedText(n.ms, 1).c_str());
    std::printf("n43_read_ms=%s\nn43_compare_ms=%s\nn43_append_ms=%s\n", fixedText(n.readMs, 1).c_str(), fixedText(n.compareMs, 1).c_str(), fixedText(n.appendMs, 1).c_str());
    std::printf("n43_page_faults=%ld (%ld + %ld + %ld)\n", n.readFaults + n.compareFaults + n.appendFaults, n.readFaults,
                n.compareFaults, n.appendFaults);
    std::printf("n43_rows=%d\n", n.rows);
    std::printf("n43_appended=%d\n", n.appended);
    return (o.rows == count && q.rows == count && c.rows == count && n.rows == count) ? 0 : 1;
}
