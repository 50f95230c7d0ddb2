/*
 * Turns the entries of an export dialog into a date period and a file path, returning faults as
 * Spanish messages. checkExportPeriod builds an ExportPeriod, whose contains() then decides
 * operation by operation what is written. That period is meaningful once ok() holds, because it
 * can carry null dates beside errors. checkExportTarget is independent of it: it resolves the path
 * and queries the disk without creating anything.
 */
#include "exporting/ExportPeriod.h"
#include <QFileInfo>
#include <QDir>

#include "register/FilterCriteria.h"
#include "model/Dates.h"

bool ExportPeriod::contains(const QString &dateText, bool *readable) const
{
    // Parsed before `use` is looked at, so *readable is reported even when no period applies.
    const std::optional<QDate> d = Dates::parse(dateText);
    if (readable)
        *readable = d.has_value();
    if (!use)
        return true;
    return d && *d >= from && *d <= to;
}

ExportPeriodCheck checkExportPeriod(const ExportPeriodChoice &choice, const QDate &today)
{
    ExportPeriodCheck check;
    if (!choice.otherPeriod && choice.monthIndex == 0 && choice.year == 0)
        return check;

    if (choice.otherPeriod) {
        // Records at most one error per field and carries on, so faults in both dates are reported
        // together.
        const auto readDate = [&](const QString &text, ExportPeriodField field, const QString &missing,
                                  const QString &invalid) -> std::optional<QDate> {
            if (text.trimmed().isEmpty()) {
                check.errors.append({missing, field});
                return std::nullopt;
            }
            const std::optional<QDate> d = Dates::parse(text);
            if (!d)
                check.errors.append({invalid, field});
            return d;
        };
        const std::optional<QDate> from =
            readDate(choice.start, ExportPeriodField::Start, QStringLiteral("La fecha de inicio no ha sido indicada"),
                     QStringLiteral("La fecha de inicio no es válida"));
        const std::optional<QDate> to =
            readDate(choice.end, ExportPeriodField::End, QStringLiteral("La fecha de fin no ha sido indicada"),
                     QStringLiteral("La fecha de fin no es válida"));
        // Compared when both dates were read; equal dates pass and give a one-day period.
        if (from && to && *to < *from)
            check.errors.append(
                {QStringLiteral("La fecha de fin no es superior o igual a la de inicio"), ExportPeriodField::End});
        check.period.use = true;
        check.period.from = from.value_or(QDate());
        check.period.to = to.value_or(QDate());
        return check;
    }

    qint32 from = 0, to = 0;
    if (!periodRange(choice.monthIndex, choice.year, today, &from, &to)) {
        // Not reachable from the lists; keeps a wrong index from exporting everything.
        check.errors.append({QStringLiteral("El periodo no es válido"), ExportPeriodField::None});
        // `use` is still false here, which alone would mean every operation; the error is what
        // stops the export.
        return check;
    }
    check.period.use = true;
    check.period.from = Dates::fromDay(from);
    check.period.to = Dates::fromDay(to);
    return check;
}

ExportTarget checkExportTarget(const QString &typed, const QString &baseFolder)
{
    ExportTarget t;
    QString text = QDir::fromNativeSeparators(typed.trimmed());
    if (text.isEmpty()) {
        t.fault = kExportNoFileName;
        return t;
    }
    // "~/a.csv" keeps "/a.csv" after mid(1) and gets the home folder in front; "~ana/a.csv" is not
    // expanded.
    if (text == QLatin1String("~") || text.startsWith(QLatin1String("~/")))
        text = QDir::homePath() + text.mid(1);
    // An absolute name ignores the base folder; "a.csv" with base "/data" gives "/data/a.csv".
    const QFileInfo info(QDir(baseFolder.isEmpty() ? QDir::homePath() : baseFolder), text);
    t.path = QDir::cleanPath(info.absoluteFilePath());
    const QString shown = QDir::toNativeSeparators(t.path);
    // The slash is looked for in `text` because cleanPath has already removed it from t.path.
    if (text.endsWith(QLatin1Char('/')) || info.isDir()) {
        t.fault = QStringLiteral("\"%1\" es una carpeta: indique el nombre del archivo").arg(shown);
        return t;
    }
    const QFileInfo folder(QFileInfo(t.path).absolutePath());
    const QString folderShown = QDir::toNativeSeparators(folder.absoluteFilePath());
    // The first fault found is the one reported, and t.path stays filled in beside it.
    if (!folder.isDir())
        t.fault = QStringLiteral("La carpeta \"%1\" no existe").arg(folderShown);
    else if (!folder.isWritable())
        t.fault = QStringLiteral("No se puede escribir en la carpeta \"%1\"").arg(folderShown);
    else if (info.exists() && !info.isWritable())
        t.fault = QStringLiteral("No se puede escribir en el archivo \"%1\"").arg(shown);
    return t;
}
