#pragma once

// How the register page draws its rows and pictures.

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QWidget>

// Pictures of the register, by index: 0 link to another account, 1 ascending
// sort, 2 split operation, 3 descending sort, 4 pointed, 5 reconciled, 6 attachment.
QPixmap registerPicture(int index);

// The height of a row of the three-line view drawn in a font of `metrics`:
// `lineHeight` (the "HLine" setting) when three lines of that font fit in it,
// else the height they need, so that the note, the third line, always shows.
int threeLineRowHeight(const QFontMetrics &metrics, int lineHeight);

// Draws the register's cells: the row colours of the model, the selected row
// in the selection colours (also over a negative balance), texts cut with an
// ellipsis, the three-line payee column, and the marks at the cell's right edge.
class RegisterDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit RegisterDelegate(QObject *parent = nullptr);
    void setSelectionColors(const QColor &background, const QColor &text);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // The pictures drawn, made once for this register.
    QPixmap picture(int index) const;
    QColor m_select;
    QColor m_fontSelect;
    mutable QHash<int, QPixmap> m_pictures;
};

// The balance panel under the register: two columns (the pointed balance on
// the left, the final balance on the right), a second row for the counter-value.
class BalanceGrid : public QWidget
{
    Q_OBJECT
public:
    explicit BalanceGrid(QWidget *parent = nullptr);
    void setCell(int row, int column, const QString &text);
    QString cell(int row, int column) const { return m_cells[row][column]; }
    void setTwoRows(bool two);
    bool twoRows() const { return m_twoRows; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_cells[2][2];
    bool m_twoRows = false;
};
