#pragma once

// The printouts of the payees, categories, types of payment and scheduled
// operations lists: one frame (page number, two rules, the title, optional
// column headings) and 48 rows per page, portrait.

#include "model/Account.h"
#include "printing/PageSink.h"

#include <QList>
#include <QStringList>

class CategoryTree;

namespace printing {

// A field as one printed line: line breaks and tabs become blanks, and a
// field longer than a line can hold (a damaged or crafted file) is cut with
// an ellipsis, so that a row never spills over the next ones nor lays out
// megabytes of text.
inline constexpr qsizetype kMaxPrintedText = 250;
QString printedText(const QString &text);

class ListPrintout : public Printout
{
public:
    static constexpr int RowsPerPage = 48;

    QString jobTitle() const override { return m_frame.title; }
    int pageCount() const override;
    void drawPage(int index, PageSink &sink) const override;

protected:
    struct Heading
    {
        double x;
        QString text;
    };
    struct Frame
    {
        QString title;
        QString continuation;   // the title of the pages after the first
        double ruleY = 28;      // the two rules at ruleY and ruleY + 1
        double ruleFromX = 20;
        double ruleToX = 190;
        QList<Heading> headings; // at y 38, with a rule at y 44
        double firstRowY = 38;
    };
    ListPrintout(Frame frame, int rowCount);
    virtual void drawRow(int row, double y, PageSink &sink) const = 0;

private:
    Frame m_frame;
    int m_rowCount = 0;
};

// Name, phone, bank name and comment of each payee.
class PayeesPrintout : public ListPrintout
{
public:
    explicit PayeesPrintout(QList<Payee> payees);

protected:
    void drawRow(int row, double y, PageSink &sink) const override;

private:
    QList<Payee> m_payees;
};

// The category tree's text form: a category per line, each subcategory on a
// line of its own starting with a tab.
class CategoryListPrintout : public ListPrintout
{
public:
    explicit CategoryListPrintout(QStringList lines);
    static QStringList treeLines(const CategoryTree &tree);

protected:
    void drawRow(int row, double y, PageSink &sink) const override;

private:
    QStringList m_lines;
};

// Name, description and "Gasto" or "Ingreso" of each type of payment.
class PaymentTypesPrintout : public ListPrintout
{
public:
    explicit PaymentTypesPrintout(QList<PaymentType> types);

protected:
    void drawRow(int row, double y, PageSink &sink) const override;

private:
    QList<PaymentType> m_types;
};

// Start and end dates, type, payee and amount of each scheduled operation.
class SchedulesPrintout : public ListPrintout
{
public:
    explicit SchedulesPrintout(QList<Schedule> schedules);

protected:
    void drawRow(int row, double y, PageSink &sink) const override;

private:
    QList<Schedule> m_schedules;
};

} // namespace printing
