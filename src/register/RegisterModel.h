#pragma once

// The register's table model and the texts its page shows beside it.

#include "model/RecordGridModel.h"

// The register's default colours ("ColorImp", "ColorPair", "ColorSelect",
// "ColorFontSelect" of the settings).
struct RegisterColors
{
    QColor Imp = QColor(0xEE, 0xF2, 0xF7);        // odd rows ($F7F2EE)
    QColor Pair = QColor(Qt::white);              // even rows (the window colour)
    QColor Select = QColor(0x6B, 0x80, 0xAD);     // selected row ($AD806B), for the view
    QColor FontSelect = QColor(Qt::white);        // selected row text, for the view
    QColor Text = QColor(Qt::black);              // the window text colour
    QColor Negative = QColor(Qt::red);            // a negative running balance
};

// The register grid: the operations the filter accepts, in the
// list's order. Column 6 shows the running balance that the balance walk
// left in Operation::Balance.
class RegisterModel : public RecordGridModel<Operation>
{
public:
    enum Column { ColDate, ColType, ColPayee, ColDebit, ColCredit, ColP, ColBalance, ColumnCount };
    static constexpr int kRowHeight = 18;  // one-line view and the heading row

    explicit RegisterModel(QObject *parent = nullptr);

    QStringList headings() const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setOperations(std::vector<Operation *> rows) { setRecords(std::move(rows)); }
    // The register's order (see sortMarkColumn), for the sort mark of the headings.
    void setSortOrder(int sortOrder) { m_sortOrder = sortOrder; }
    // The symbol shown after each balance (the account's).
    void setCurrencySymbol(const QString &symbol) { m_currencySymbol = symbol; }
    int sortOrder() const { return m_sortOrder; }
    Operation *operationAt(int row) const { return recordAt(row); }

    // The three-line view ("Mostrar en 3 líneas"): column 2 shows payee,
    // category and note, its heading becomes "Tercero/Categoría/Nota" and the
    // rows are `lineHeight` high (the "HLine" setting; the page makes them
    // higher when its font needs more for three lines); otherwise rows are 18.
    void setThreeLineView(bool on, int lineHeight);
    bool threeLineView() const { return m_threeLines; }
    int rowHeight() const { return m_threeLines ? m_lineHeight : kRowHeight; }

    // The date display format (the "ShortDate" setting).
    void setShortDateFormat(const QString &format);
    QString shortDateFormat() const { return m_dateFormat; }

    void setColors(const RegisterColors &colors);
    const RegisterColors &colors() const { return m_colors; }

protected:
    QString cellText(const Operation &op, int column) const override;
    Qt::Alignment alignment(int column) const override;
    int imageIndex(const Operation &op, int column) const override;

private:
    QString storedText(const Operation &op, int column) const;

    bool m_threeLines = false;
    int m_sortOrder = 11;
    QString m_currencySymbol = QStringLiteral("\u20AC");
    int m_lineHeight = 46;
    QString m_dateFormat = QStringLiteral("dd/mm/yyyy");
    bool m_plainDateFormat = true;
    RegisterColors m_colors;
};

// The text of column 2 in the three-line view: payee, a line break, the
// category, " :  " when both category and subcategory are set, the
// subcategory, a line break and the note; a text longer than a cell shows
// is taken only in part (the model cuts it with an ellipsis).
QString registerThreeLineText(const Operation &op);

// The heading column that carries the sort mark of an order (0 for 11 and
// 12, 1 for 1, 2 for 2 to 5, -1 for none) and the mark's picture (1
// ascending, 3 descending).
int sortMarkColumn(int sortOrder);
int sortMarkImage(int sortOrder);

// The status-bar count "Reg : %d"; empty when no account is open.
QString recordCountText(int rows, bool accountOpen);

// What a click on a register row shows in the balance panel's cell (0, 1):
// "Fecha %s : contra valor %s" with the operation's date and the counter-value
// of its debit (else its credit). Empty when the account shows no
// counter-value or its rate is 0 or not finite.
QString rowCounterValueText(const Operation &op, const AccountDetails &user);
