#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The period of an export dialog: month and year lists, or "Otro periodo"
// with two dates; what OK makes of them, without widgets.

struct ExportPeriodChoice
{
    bool otherPeriod = false;   // "Otro periodo" ticked
    QString start;              // EditStart "Inicio"
    QString end;                // EditEnd "Fin"
    int monthIndex = 0;         // 0 "-Todos-", 1..12 months, 13..16 quarters, 17..18 halves
    int year = 0;               // 0 "-Todos-", else the year chosen
};

enum class ExportPeriodField { None, Start, End };

struct ExportPeriodError
{
    QString message;
    ExportPeriodField field = ExportPeriodField::None;
};

// The period an export writes: every operation when `use` is false, else
// those dated from `from` to `to`, both included.
struct ExportPeriod
{
    bool use = false;
    QDate from;
    QDate to;

    // Whether an operation date text falls in the period. An unreadable date
    // is outside any period; *readable (when given) tells it apart.
    bool contains(const QString &dateText, bool *readable = nullptr) const;
};

struct ExportPeriodCheck
{
    ExportPeriod period;
    QList<ExportPeriodError> errors;   // in the order they are shown
    bool ok() const { return errors.isEmpty(); }
};

// The period on OK:
//  - "Otro periodo" not ticked and both lists on "-Todos-": no period;
//  - "Otro periodo" ticked: both dates must be given and valid, the end not
//    before the start;
//  - otherwise the month list's period in the chosen year (today's year for "-Todos-").
ExportPeriodCheck checkExportPeriod(const ExportPeriodChoice &choice, const QDate &today);

// The messages of the checks.
inline const QString kExportErrorsTitle = QStringLiteral("La exportación no puede comenzar");
inline const QString kExportNoFileName = QStringLiteral("No ha indicado el nombre del archivo");

// The target file typed or chosen in an export dialog. A name without a
// folder goes into `baseFolder`; "~/" stands for the home folder. The fault
// (empty when the file can be written there): no name, a folder given as the
// file, a folder that does not exist, or one that cannot be written.
struct ExportTarget
{
    QString path;       // absolute, clean, with "/" separators
    QString fault;
};
ExportTarget checkExportTarget(const QString &typed, const QString &baseFolder);
