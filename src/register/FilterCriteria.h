#pragma once

#include "model/Account.h"

#include <QDate>
#include <QString>
#include <QStringMatcher>
#include <array>

// The register's filter: the criteria that the filter window "Filtrar los
// registros" holds, and the test of one operation against them. The window
// edits a FilterCriteria; the register, its balances, its printout and the
// exports test operations through the compiled form, so the filter stays in
// force after the window is closed, until its fields are cleared.

// The criteria, one field a control of the filter window.
struct FilterCriteria
{
    // Period: "Otro periodo" with its two dates, else month and year.
    bool OtherPeriod = false;     // CheckDate_Filter
    QString DateFrom;             // EditDate_D
    QString DateTo;               // EditDate_F
    int MonthIndex = 0;           // ComboMonth: 0 "-Todos-", 1..12 months, 13..16 quarters, 17..18 halves
    int Year = 0;                 // ComboYear: 0 "-Todos-", else the year

    bool Exact = false;           // CheckOcc "Coincidir exactamente"

    // Text criteria; a box on means "the field must be empty".
    QString Type;  bool TypeEmpty = false;    // ComboType, CheckType
    QString Payee; bool PayeeEmpty = false;   // ComboTier, CheckPayee
    QString Category;   bool CatEmpty = false;     // ComboCat, CheckCat
    QString Subcategory;  bool SCatEmpty = false;    // ComboScat, CheckSCat
    QString Notes; bool NotesEmpty = false;   // EditNotes, CheckNote

    bool UseReconciliationDate = false;     // CheckReconciliationDate "Fecha de conciliación"
    QString ReconciliationDate;             // EditDate_R

    int Pointage = 0;             // 0 all, 1 not pointed, 2 "P", 3 "R", 4 "P" or "R"

    // Whether any criterion is set (the register then says "Filtro activado"
    // and shows the filtered balances). A ticked empty-field box counts, even
    // though its field is empty; "Coincidir exactamente" alone does not.
    bool isActive() const;

    friend bool operator==(const FilterCriteria &, const FilterCriteria &) = default;
};

// The type text that stands for every cheque type (a type named with its number).
inline const QString kChequeFilterText = QStringLiteral("-CHEQUES-");

// `filterType` is exactly kChequeFilterText and `operationType` holds a digit.
bool isChequeFilter(const QString &filterType, const QString &operationType);

// The date range of a period choice (both days included), as Julian day
// numbers: the whole year for month 0, a month, a quarter or a half. The year
// is `year`, or today's when 0. False for a month index out of 0..18.
bool periodRange(int monthIndex, int year, const QDate &today, qint32 *from, qint32 *to);

// The criteria made ready for testing many operations: patterns case-folded
// and their search tables built, the period turned into a day range, once.
// A default-constructed filter accepts everything.
class CompiledFilter
{
public:
    CompiledFilter() = default;
    CompiledFilter(const FilterCriteria &criteria, const QDate &today);

    bool isActive() const { return m_active; }
    bool usesDates() const { return m_useDates; }
    qint32 dayFrom() const { return m_from; }
    qint32 dayTo() const { return m_to; }

    // The operation passes every criterion. No allocation.
    bool accepts(const Operation &op) const;

private:
    // One text criterion: type, payee, category, subcategory or note.
    struct TextCriterion
    {
        bool set = false;          // a pattern or the empty box
        bool mustBeEmpty = false;
        QString pattern;           // as typed (exact comparison)
        QStringMatcher matcher;    // case-insensitive "contains"
        bool matches(const QString &field, bool exact) const;
    };
    enum { CType, CPayee, CCat, CSCat, CNotes, CCount };

    bool m_active = false;
    bool m_any = false;            // a criterion besides the period
    bool m_exact = false;
    bool m_useDates = false;
    qint32 m_from = 0;
    qint32 m_to = 0;
    bool m_chequeType = false;     // the type criterion is "-CHEQUES-"
    std::array<TextCriterion, CCount> m_text;
    bool m_useReconciliationDate = false;
    QString m_reconciliationDate;
    int m_pointage = 0;
};

// matchOperationFilter: the operation against the criteria, dates given (or not).
bool matchOperationFilter(const Operation &op, const FilterCriteria &criteria, bool useDates, qint32 dayFrom,
                          qint32 dayTo);

namespace DataFilter {
// The test of the register's filter as a pure function of the operation, the criteria
// and today's date. Compiles the criteria at each call: for many operations
// use CompiledFilter.
bool filterAcceptsOperation(const Operation &op, const FilterCriteria &criteria, const QDate &today);
} // namespace DataFilter

// ---- The register's filter ---------------------------------------------------

// The filter in force on the register: the criteria (all empty at start) and
// their compiled form. The register page owns one; the filter window edits
// it, and the printout and the exports test operations through it.
class RegisterFilter
{
public:
    const FilterCriteria &criteria() const { return m_criteria; }
    // Replaces the criteria; the register shows them at its next refill.
    void setCriteria(const FilterCriteria &criteria);
    // The compiled criteria, for callers that test many operations themselves
    // (printouts, exports).
    const CompiledFilter &compiled() const { return m_compiled; }
    bool accepts(const Operation &op) const { return m_compiled.accepts(op); }
    // Compiles the criteria again for today's date (the register does at the
    // start of each refill: the current year and "today" are taken again) and
    // says whether the filter is active.
    bool recompile();
    // Whether the filter was active when last compiled.
    bool isActive() const { return m_compiled.isActive(); }

private:
    FilterCriteria m_criteria;
    CompiledFilter m_compiled;
};
