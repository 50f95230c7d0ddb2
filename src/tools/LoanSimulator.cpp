/*
 * Turns the texts of a loan form into an amortisation table, and moves those texts to and from ini
 * files. compute() works on its own copy of the parameters: it caps them, checks them, derives the
 * rate per period and the number of instalments, then builds the rows one after another, each
 * starting from the capital left by the one before. Loading and saving carry the field texts as
 * they stand, so a loaded file can still hold a text that compute() refuses. Problems come back as
 * a status or flag with a Spanish message ready to show.
 */
#include "tools/LoanSimulator.h"

#include "tools/DecimalInput.h"

#include "model/Dates.h"
#include "model/EntryRules.h"
#include "storage/IniFile.h"
#include "model/Utils.h"

#include <QFileInfo>
#include <cmath>

namespace LoanSimulator {

namespace {

const QString kSection = QStringLiteral("Param");

// Amounts beyond this (in units) could not be summed in hundredths.
constexpr long double kLargestAmount = 9.0e15L;

// Rounds to the nearest cent, halves away from zero. On a refused value `cents` keeps what it
// held, so a caller that ignores the result goes on with the previous figure.
bool toCents(long double value, qint64 *cents)
{
    if (!std::isfinite(value) || std::fabs(value) > kLargestAmount)
        return false;
    *cents = std::llround(value * 100.0L);
    return true;
}

long double units(Money m) { return (long double)m.cents() / 100.0L; }

QString invalidMessage(const QString &caption)
{
    return QStringLiteral("El valor de la zona \"%1\" no es válida.").arg(caption);
}

// A missing key or a text that is not an integer gives `def`; any integer other than 0 counts as
// true.
bool readBool(const IniFile &ini, const QString &key, bool def)
{
    const auto v = ini.value(kSection, key);
    if (!v)
        return def;
    bool ok = false;
    const int n = v->trimmed().toInt(&ok);
    return ok ? n != 0 : def;
}

} // namespace

QString dateCaption() { return QStringLiteral("Fecha del primer vencimiento"); }
QString amountCaption() { return QStringLiteral("Importe del préstamo"); }
QString rateCaption() { return QStringLiteral("Tasa (%)"); }
QString durationCaption() { return QStringLiteral("Duración (años)"); }
QString insuranceCaption() { return QStringLiteral("Seguro"); }

// The position in this list is the `period` number, so the order must match the table in
// instalmentsPerYear().
QStringList periodNames()
{
    return {QStringLiteral("Anual"), QStringLiteral("Semestral"), QStringLiteral("Trimestral"), QStringLiteral("Mensual")};
}

// A period outside 0..3 counts as monthly, the same fallback as in applyCaps().
int instalmentsPerYear(int period)
{
    static const int k[] = {1, 2, 4, 12};
    return k[(period >= 0 && period <= 3) ? period : 3];
}

// Exact for each period, since 1, 2, 4 and 12 all divide 12: a quarterly loan gives 12 / 4 = 3
// months.
int monthsPerPeriod(int period) { return 12 / instalmentsPerYear(period); }

// Signs are refused, which is why compute() only has to test the rate and the duration against 0.
bool readNumber(const QString &text, long double *value)
{
    return readDecimalInput(text, 32, SignInput::Refused, value);
}

bool readAmount(const QString &text, long double *value)
{
    const auto m = enteredAmount(text);
    if (!m || m->isNegative())
        return false;
    *value = (long double)m->cents() / 100.0L;
    return true;
}

QString amountFieldText(const QString &text)
{
    const AmountEntry e = readAmountEntry(text, false);
    switch (e.state) {
    case AmountEntry::State::Read: return e.value.toFixed();
    // Kept as typed rather than rounded or dropped: "Calcular" says it is wrong.
    case AmountEntry::State::TooManyDecimals:
    case AmountEntry::State::Negative: return text;
    default: return Money().toFixed();
    }
}

// A text that can't be read, or whose value is 100 or less, comes back untouched, so "6,50" keeps
// its form while "150" becomes "100".
QString capAt100(const QString &text)
{
    long double v = 0;
    if (readNumber(text, &v) && v > MaxCappedValue)
        return QString::number(MaxCappedValue);
    return text;
}

void Parameters::applyCaps()
{
    rate = capAt100(rate);
    duration = capAt100(duration);
    // An insurance given as an amount has no such limit: 200 per instalment is valid.
    if (insurancePercent)
        insurance = capAt100(insurance);
    if (period < 0 || period > 3)
        period = 3;
}

// Checks in the order amount, rate, duration, insurance and stops at the first failure. The date
// is not looked at here; one that can't be parsed just leaves the date column empty.
QString Parameters::invalidInputMessage() const
{
    long double v = 0;
    if (!readAmount(amount, &v) || amount.trimmed().size() > AmountLength)
        return invalidMessage(amountCaption());
    if (!readNumber(rate, &v))
        return invalidMessage(rateCaption());
    if (!readNumber(duration, &v))
        return invalidMessage(durationCaption());
    if (!insurance.trimmed().isEmpty() && (!readNumber(insurance, &v) || insurance.trimmed().size() > InsuranceLength))
        return invalidMessage(insuranceCaption());
    return QString();
}

// `day` is the day of the first due date, not of `current`. Passing the current day instead would
// make a shortened month permanent: with day 31, 31 January gives 28 February, and the next step
// still gives 31 March.
QDate nextDueDate(const QDate &current, int months, int day)
{
    int month = current.month() + months;
    int year = current.year();
    // Carries into the next year: November plus 3 months is 14, so February of the year after.
    while (month > 12) {
        month -= 12;
        ++year;
    }
    int d = day;
    if (day >= 29) {
        const int last = QDate(year, month, 1).daysInMonth();
        // 29 and 30 only fall back in February; 31 in every shorter month.
        if (day <= 30 ? month == 2 : last < 31)
            d = last;
    }
    return QDate(year, month, d);
}

// Same column order as the switch in cellText(); change both together.
QStringList headers()
{
    return {QStringLiteral("N°"), QStringLiteral("Fecha"), QStringLiteral("Vencimiento"), QStringLiteral("Intereses"),
            QStringLiteral("Seguro"), QStringLiteral("Amortización"), QStringLiteral("Capital debido")};
}

QString Table::cellText(const Row &row, int column)
{
    switch (column) {
    case 0: return QString::number(row.number);
    case 1: return row.date;
    case 2: return row.instalment.toFixed();
    case 3: return row.interest.toFixed();
    case 4: return row.insurance.toFixed();
    case 5: return row.amortisation.toFixed();
    case 6: return row.owed.toFixed();
    default: return QString();
    }
}

// Five of the six cells are filled; the last one of row 1 stays empty, as does the whole grid when
// there is no table.
QString Table::totalsCell(int row, int column) const
{
    if (status != Ok || rows.empty())
        return QString();
    if (row == 0) {
        switch (column) {
        case 0: return QStringLiteral(" Vencimientos : ") + totalInstalments.toNumber();
        case 1: return QStringLiteral(" Intereses : ") + totalInterest.toNumber();
        case 2: return QStringLiteral(" Seguros : ") + totalInsurance.toNumber();
        }
    } else if (row == 1) {
        switch (column) {
        case 0: return QStringLiteral(" Amortización : ") + totalAmortisation.toNumber();
        case 1: return QStringLiteral(" Coste total : ") + totalCost().toNumber();
        }
    }
    return QString();
}

Table compute(const Parameters &input)
{
    Table t;
    Parameters p = input;
    // Capping comes before the check, so a rate of "150" is calculated as 100 rather than refused.
    p.applyCaps();
    const QString invalid = p.invalidInputMessage();
    if (!invalid.isEmpty()) {
        t.status = Table::InvalidInput;
        t.message = invalid;
        return t;
    }
    long double rate = 0, years = 0, amount = 0, insurance = 0;
    // The results of these reads can be ignored because invalidInputMessage() has already read the
    // same texts.
    readNumber(p.rate, &rate);
    readNumber(p.duration, &years);
    readAmount(p.amount, &amount);
    if (!p.insurance.trimmed().isEmpty())
        readNumber(p.insurance, &insurance);
    if (rate == 0) {
        t.status = Table::ZeroRate;
        t.message = QStringLiteral("La tasa de interés debe ser diferente a \"0,00\"");
        return t;
    }
    if (years == 0) {
        t.status = Table::ZeroDuration;
        t.message = QStringLiteral("La duración debe ser diferente a \"0,00\"");
        return t;
    }

    const int k = instalmentsPerYear(p.period);
    // The equivalent rate compounds to the yearly one, the proportional rate is a plain division.
    // For 6 % monthly that is 1.06^(1/12) - 1, about 0.004868, against 0.06 / 12 = 0.005.
    const long double i = p.equivalentRate ? std::pow(1.0L + rate / 100.0L, 1.0L / k) - 1.0L : rate / k / 100.0L;
    // 2,5 years of annual instalments give 2, 3,5 years give 4. A very short duration can round to
    // none: 0,04 years monthly is 0.48, so 0, which is refused below.
    const int n = int(std::nearbyint(years * k)); // the even neighbour on a half
    t.ratePerPeriod = i;
    t.count = n;
    // Constant instalment of an annuity. 500000 at 0.005 over 180 months gives 2500 / (1 -
    // 1.005^-180), about 4219.28. A rate so small that 1 + i equals 1 makes the divisor zero; the
    // isfinite test catches that.
    const long double a = (n >= 1 && i != 0) ? amount * i / (1.0L - std::pow(1.0L + i, (long double)-n)) : 0;
    if (n < 1 || i == 0 || !std::isfinite(a)) {
        t.status = Table::NoInstalment;
        t.message = QStringLiteral("La tasa de interés debe ser diferente a \"0,00\"");
        return t;
    }
    t.instalment = a;

    // Insurance of one instalment, and what column 4 shows.
    long double rowInsurance = insurance;
    long double addedInsurance = insurance;
    // The percentage applies to the instalment, not to the capital: 0,5 % of 4219.28 is 21.10 per
    // instalment.
    if (p.insurancePercent) {
        if (insurance > 0) {
            rowInsurance = a * insurance / 100.0L;
            addedInsurance = rowInsurance;
        } else {
            addedInsurance = 0;
        }
    }
    // Every cell and every total must fit in the largest amount the program
    // reads back (the table is exported and printed); a cent a row spare for
    // the rounding.
    const long double largest = (long double)Money::kMaxCents / 100.0L;
    // Has to come before the rows, because the results of toCents() are ignored from here on.
    if ((std::fabs(a) + std::fabs(rowInsurance) + 0.01L) * n + amount > largest) {
        t.status = Table::TooLarge;
        t.message = QStringLiteral("Los importes son demasiado grandes para calcular la tabla.");
        return t;
    }

    // An empty or unreadable date leaves `due` invalid, and the table is then built without dates.
    QDate due;
    int firstDay = 0;
    if (!p.date.trimmed().isEmpty())
        if (const auto d = Dates::parse(p.date)) {
            due = *d;
            firstDay = due.day();
        }

    qint64 cents = 0;
    toCents(a + addedInsurance, &cents);
    const Money instalmentCell = Money::fromCents(cents);
    toCents(rowInsurance, &cents);
    const Money insuranceCell = Money::fromCents(cents);
    const int months = monthsPerPeriod(p.period);

    t.rows.reserve(size_t(n));
    Money owed;
    toCents(amount, &cents);
    owed = Money::fromCents(cents);
    for (int r = 1; r <= n; ++r) {
        Row row;
        row.number = r;
        if (due.isValid()) {
            row.date = Dates::format(due);
            due = nextDueDate(due, months, firstDay);
        }
        row.instalment = instalmentCell;
        row.insurance = insuranceCell;
        // Interest is taken on the capital owed before this instalment, and the amortisation is
        // what remains after the rounded interest. 1000 at 10 % over 2 years has an instalment of
        // 576.19: row 1 gives interest 100.00, amortisation 476.19 and 523.81 owed.
        if (r < n) {
            toCents(units(owed) * i, &cents);
            row.interest = Money::fromCents(cents);
            toCents(a - units(row.interest), &cents);
            row.amortisation = Money::fromCents(cents);
            owed -= row.amortisation;
            row.owed = owed;
        } else {
            // The last row repays exactly what is owed, so the capital ends at zero and the
            // amortisations add up to the loan. The rounding left over goes into the interest: in
            // the same example 576.19 - 523.81 = 52.38.
            row.amortisation = owed;
            toCents(a - units(owed), &cents);
            row.interest = Money::fromCents(cents);
            owed = Money();
            row.owed = owed;
        }
        t.totalInstalments += row.instalment;
        t.totalInterest += row.interest;
        t.totalInsurance += row.insurance;
        t.totalAmortisation += row.amortisation;
        t.rows.push_back(std::move(row));
    }
    return t;
}

QString fileFilter() { return QStringLiteral("Archivos préstamo (*.emp)"); }
QString openDialogTitle() { return QStringLiteral("Cargar los parámetros de un préstamo"); }
QString saveDialogTitle() { return QStringLiteral("Guardar los parámetros del préstamo"); }
QString defaultFileName() { return QStringLiteral("Préstamo"); }

QString replaceQuestion(const QString &fileName)
{
    return QStringLiteral("El archivo <%1> ya existe\n\n¿Reemplazar el archivo existente?").arg(fileName);
}

LoadResult load(const QString &path)
{
    LoadResult result;
    const QFileInfo fi(path);
    // A link whose target is gone doesn't count as existing, yet it gets past this test and is
    // reported below with its own reason.
    if (!fi.exists() && !fi.isSymLink()) {
        result.error = QStringLiteral("No se encuentra el archivo <%1>.").arg(fi.fileName());
        return result;
    }
    if (!fi.isFile()) {
        QString why = notRegularFileReason(path);
        if (!why.isEmpty())
            why[0] = why[0].toLower();
        result.error = QStringLiteral("No se puede leer el archivo <%1>: %2").arg(fi.fileName(), why);
        return result;
    }
    // A file only read here: one that can't be read is refused as it stands,
    // never copied aside.
    IniFile ini(path, IniFile::DamagedFile::Refuse);
    if (ini.loadState() != IniFile::LoadState::Ok) {
        result.error = QStringLiteral("No se puede leer el archivo <%1>: %2").arg(fi.fileName(), ini.loadError());
        return result;
    }
    const Parameters def;
    Parameters &p = result.parameters;
    p.date = ini.readString(kSection, QStringLiteral("date"), def.date);
    p.amount = ini.readString(kSection, QStringLiteral("Importe"), def.amount);
    p.rate = ini.readString(kSection, QStringLiteral("Tasa"), def.rate);
    const bool proportional = readBool(ini, QStringLiteral("Tasa Pro"), true);
    const bool equivalent = readBool(ini, QStringLiteral("Tasa equi"), false);
    // Of the two flags the proportional one wins: with both set, both clear or its key missing,
    // the rate is proportional. The insurance pair below works likewise, with the amount winning.
    p.equivalentRate = equivalent && !proportional;
    p.duration = ini.readString(kSection, QStringLiteral("Duración"), def.duration);
    p.insurance = ini.readString(kSection, QStringLiteral("Seguro"), def.insurance);
    const bool value = readBool(ini, QStringLiteral("valor"), true);
    const bool percent = readBool(ini, QStringLiteral("Porcentaje"), false);
    p.insurancePercent = percent && !value;
    bool ok = false;
    const int period = ini.readString(kSection, QStringLiteral("Periodo")).trimmed().toInt(&ok);
    // Text that is not a number gives the default period; a number outside 0..3 is made monthly by
    // applyCaps().
    p.period = ok ? period : def.period;
    p.applyCaps();
    result.ok = true;
    return result;
}

bool save(const QString &path, const Parameters &p, QString *error)
{
    IniFile ini(path);
    // Only a locked file stops the save here; the other load states go on to the write. `error`
    // may be null.
    if (ini.loadState() == IniFile::LoadState::Locked) {
        if (error)
            *error = ini.loadError();
        return false;
    }
    ini.setWriteEncoding(IniFile::WriteEncoding::Windows1252);
    const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    ini.beginBatch();
    ini.writeString(kSection, QStringLiteral("date"), p.date);
    ini.writeString(kSection, QStringLiteral("Importe"), p.amount);
    ini.writeString(kSection, QStringLiteral("Tasa"), p.rate);
    // Each choice is written as two opposite flags, because load() needs one set and the other
    // clear to choose the equivalent rate or the percentage.
    ini.writeString(kSection, QStringLiteral("Tasa Pro"), flag(!p.equivalentRate));
    ini.writeString(kSection, QStringLiteral("Tasa equi"), flag(p.equivalentRate));
    ini.writeString(kSection, QStringLiteral("Duración"), p.duration);
    ini.writeString(kSection, QStringLiteral("Seguro"), p.insurance);
    ini.writeString(kSection, QStringLiteral("valor"), flag(!p.insurancePercent));
    ini.writeString(kSection, QStringLiteral("Porcentaje"), flag(p.insurancePercent));
    ini.writeString(kSection, QStringLiteral("Periodo"), QString::number(p.period));
    // The single writes are not checked; a failure is picked up here, when the batch ends.
    if (!ini.endBatch()) {
        if (error)
            *error = ini.lastError();
        return false;
    }
    return true;
}

} // namespace LoanSimulator
