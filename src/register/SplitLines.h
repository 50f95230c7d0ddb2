#pragma once

#include "model/Account.h"
#include "model/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

// The rules of the split window and of its line dialog, free of widgets: the
// lines kept in category order, what is split and what remains, and the
// checks of the two OK buttons.

namespace SplitEntry {

inline const QString kCheckTitle = QStringLiteral("Este desglose no puede validarse");
// The split window's OK.
inline const QString kListEmpty = QStringLiteral("La lista de desgloses está vacía");
inline const QString kNotAllSplit = QStringLiteral("El total del importe no está desglosado");
inline const QString kOverSplit = QStringLiteral("El total desglosado es superior al importe a desglosar");
// The line dialog's OK.
inline const QString kCategoryMissing = QStringLiteral("Categoría no introducida");
inline const QString kAmountMissing = QStringLiteral("Importe no introducido");
inline const QString kAmountInvalid = QStringLiteral("Importe no válido");
inline const QString kAboveRemainder = QStringLiteral("El importe no es inferior o igual al resto a desglosar");
// Deleting a line.
inline const QString kNothingSelected = QStringLiteral("Ningún elemento seleccionado");
inline const QString kDeleteQuestion = QStringLiteral("¿Está seguro/a de querer eliminar este elemento?");

// What a line's amount text adds to the split: 0 when it is empty or does not read.
Money lineAmountValue(const QString &text);

// The amount field of the line dialog when it is left: a blank text stays,
// an amount (not negative) is written "%.2f", anything else becomes "0,00".
QString lineAmountTextOnExit(const QString &text);

// What the line dialog's OK finds.
struct LineCheck
{
    bool CategoryMissing = false;
    QString AmountFault;     // empty, kAmountMissing, kAmountInvalid or kAboveRemainder
    Money LineAmount;        // the amount typed, when it reads
    bool ok() const { return !CategoryMissing && AmountFault.isEmpty(); }
};
// `remaining` is the dialog's "Pdte. de desglosar" text (0 when it does not read).
// A negative amount is not valid.
LineCheck checkLine(const QString &category, const QString &amount, const QString &remaining);

} // namespace SplitEntry

// The lines of the split window: kept in the order of their category
// (Spanish collation, a new line after those of the same category), with the
// amount to split and the sums that follow from them.
class SplitLines
{
public:
    SplitLines() = default;
    SplitLines(const QList<SplitLine> &lines, Money total);

    Money SplitTotal;                          // the amount to split

    const QList<SplitLine> &Lines() const { return m_lines; }
    int Count() const { return int(m_lines.size()); }
    const SplitLine &Line(int row) const { return m_lines.at(row); }
    bool validRow(int row) const { return row >= 0 && row < Count(); }

    // The lines' total (lines whose amount does not read add nothing).
    Money splitSum() const;
    // What is still to split.
    Money Remaining() const { return SplitTotal - splitSum(); }
    // Another line may be added while something remains.
    bool canAdd() const { return Remaining() > Money(); }

    // The category and subcategory pass through replaceReservedChars, the
    // amount is written "%.2f". Each returns the row the line took.
    int AddLine(const QString &category, const QString &subCategory, Money amount);
    int changeLine(int row, const QString &category, const QString &subCategory, Money amount);
    // Sets a line's amount text as it is (the change command's "0" while its dialog is open).
    void setAmountText(int row, const QString &text);
    void removeLine(int row);

    // The failures of the window's OK, in order: no line; the total not
    // fully split; more split than the total.
    QStringList checkForOk() const;

private:
    int place(const SplitLine &line);

    QList<SplitLine> m_lines;
};
