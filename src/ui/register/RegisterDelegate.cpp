/*
 * Draws the cells of the register table and a small grid of balance texts shown in one or two
 * rows. The delegate takes colours, text, alignment and a picture number from the model's roles,
 * fills the cell, places the picture and then fits the text into the space that is left. The
 * pictures are drawn in code by makePicture(), which the delegate calls through a cache and
 * registerPicture() calls directly. The balance grid is independent of the delegate: its setters
 * store state and request a repaint, and its height follows the number of rows.
 */
#include "ui/register/RegisterDelegate.h"

#include "register/RegisterModel.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace {
// Side of a picture in logical pixels. The coordinates in makePicture() are written for a 14 by 14
// square and do not scale with this value.
constexpr int kPic = 14;

// An index without a drawing gives a fully transparent picture, not a null one.
QPixmap makePicture(int index)
{
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    // The bitmap is sized in device pixels, 28 by 28 at a ratio of 2, while the ratio set on it
    // lets the drawing below keep its 14 by 14 coordinates.
    QPixmap pm(QSize(kPic, kPic) * dpr);
    pm.setDevicePixelRatio(dpr);
    // A new pixmap has undefined contents, so it must be cleared before anything is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case 0: { // link: two rings
        p.setPen(QPen(QColor(0x1F, 0x5F, 0xA8), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1.5, 4.5, 7, 5), 2.5, 2.5);
        p.drawRoundedRect(QRectF(5.5, 4.5, 7, 5), 2.5, 2.5);
        break;
    }
    case 1:
    case 3: { // sort marks
        QPainterPath path;
        // Index 1 has its tip at the top (y 4.5) and points up; index 3 points down.
        if (index == 1) {
            path.moveTo(3, 9.5); path.lineTo(11, 9.5); path.lineTo(7, 4.5);
        } else {
            path.moveTo(3, 4.5); path.lineTo(11, 4.5); path.lineTo(7, 9.5);
        }
        path.closeSubpath();
        p.fillPath(path, QColor(0x55, 0x55, 0x55));
        break;
    }
    case 2: { // split: one line forking in three
        p.setPen(QPen(QColor(0x8A, 0x4B, 0x08), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2, 7), QPointF(6, 7));
        p.drawLine(QPointF(6, 7), QPointF(12, 2.5));
        p.drawLine(QPointF(6, 7), QPointF(12, 7));
        p.drawLine(QPointF(6, 7), QPointF(12, 11.5));
        break;
    }
    case 4: { // pointed: a green tick
        p.setPen(QPen(QColor(0x2E, 0x8B, 0x3A), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(2.5, 7.5), QPointF(5.5, 10.5), QPointF(11.5, 3.5)}));
        break;
    }
    case 5: { // reconciled: a tick in a filled blue disc
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1F, 0x5F, 0xA8));
        p.drawEllipse(QRectF(0.5, 0.5, 13, 13));
        p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(3.5, 7.2), QPointF(6, 9.8), QPointF(10.5, 4.2)}));
        break;
    }
    case 6: { // attachment: a paper clip
        p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.4, Qt::SolidLine, Qt::RoundCap));
        QPainterPath clip;
        clip.moveTo(9, 4);
        clip.lineTo(9, 10);
        // Negative sweeps run clockwise: this arc goes round the bottom from x 9 to x 4, and the
        // next one over the top from x 4 to x 11.
        clip.arcTo(QRectF(4, 8, 5, 5), 0, -180);
        clip.lineTo(4, 3.5);
        clip.arcTo(QRectF(4, 1, 7, 5), 180, -180);
        clip.lineTo(11, 10.5);
        p.drawPath(clip);
        break;
    }
    default:
        break;
    }
    return pm;
}
} // namespace

QPixmap registerPicture(int index) { return makePicture(index); }

// With a font height of 15 this gives 49; paint() takes off 2 for its inset, and 47 / 15 leaves
// room for exactly 3 lines.
int threeLineRowHeight(const QFontMetrics &metrics, int lineHeight)
{
    // The cell's text starts 2 pixels below its top (the inset and the first
    // line's offset in paint()); one pixel below the text and one for the grid line.
    return qMax(lineHeight, 3 * metrics.height() + 4);
}

// Draws a picture on its first request and reuses it afterwards, so repainting many cells does not
// redraw the shapes.
QPixmap RegisterDelegate::picture(int index) const
{
    auto it = m_pictures.find(index);
    if (it == m_pictures.end())
        it = m_pictures.insert(index, makePicture(index));
    return *it;
}

RegisterDelegate::RegisterDelegate(QObject *parent)
    : QStyledItemDelegate(parent), m_select(0x6B, 0x80, 0xAD), m_fontSelect(Qt::white)
{
}

void RegisterDelegate::setSelectionColors(const QColor &background, const QColor &text)
{
    m_select = background;
    m_fontSelect = text;
}

// Height for a single line of text; rows of three lines get theirs from threeLineRowHeight().
QSize RegisterDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(index);
    return QSize(60, option.fontMetrics.height() + 4);
}

void RegisterDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    QColor background = index.data(Qt::BackgroundRole).value<QBrush>().color();
    QColor text = index.data(Qt::ForegroundRole).value<QBrush>().color();
    if (!background.isValid())
        background = option.palette.color(QPalette::Base);
    if (!text.isValid())
        text = option.palette.color(QPalette::Text);
    // The selection replaces the model's colours, so this must follow their lookup.
    if (selected) {
        background = m_select;
        text = m_fontSelect;
    }
    painter->save();
    painter->fillRect(option.rect, background);
    QRect r = option.rect.adjusted(3, 1, -3, -1);
    const int column = index.column();

    // The mark at the right edge: attachment over link on the type column, split on the payee column.
    const QVariant image = index.data(ImageIndexRole);
    if (image.isValid() && column != RegisterModel::ColP) {
        const QPixmap pm = picture(image.toInt());
        // With a cell's right edge at 99 the picture covers 84 to 97 and the text ends at 82.
        const int x = option.rect.right() - kPic - 1;
        // Centred within the first 18 pixels at most, so in a tall row the mark stays beside the
        // first line.
        painter->drawPixmap(x, r.top() + qMax(0, (qMin(r.height(), 18) - kPic) / 2), pm);
        r.setRight(x - 2);
    }
    // This column shows its picture centred and never any text, hence the early return, which
    // needs its own restore() to match the save() above.
    if (column == RegisterModel::ColP) {
        if (image.isValid()) {
            const QPixmap pm = picture(image.toInt());
            painter->drawPixmap(option.rect.left() + (option.rect.width() - kPic) / 2,
                                r.top() + qMax(0, (qMin(r.height(), 18) - kPic) / 2), pm);
        }
        painter->restore();
        return;
    }

    painter->setPen(text);
    painter->setFont(option.font);
    // The models cap what they show; a long text from elsewhere is cut here too,
    // so that no more than a cell's worth of text is ever shaped.
    const QString value = cappedCellText(index.data(Qt::DisplayRole).toString());
    const Qt::Alignment align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    const QFontMetrics fm(option.font);
    const int lineHeight = fm.height();
    const QStringList lines = value.split(QLatin1Char('\n'));
    // One line per available line of the row; every line cut with an ellipsis.
    const int room = qMax(1, r.height() / lineHeight);
    // A single visible line is centred in the same 18 pixel band as the mark; several lines start
    // one pixel below the inset.
    int y = r.top() + (lines.size() == 1 || room == 1 ? (qMin(r.height(), 18) - lineHeight) / 2 : 1);
    // Lines beyond the available room are dropped: at a line height of 15, an inner height of 20
    // shows only the first.
    for (int i = 0; i < lines.size() && i < room; ++i) {
        const QString shown = fm.elidedText(lines[i], Qt::ElideRight, r.width());
        painter->drawText(QRect(r.left(), y, r.width(), lineHeight), (align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                          shown);
        y += lineHeight;
    }
    painter->restore();
}

BalanceGrid::BalanceGrid(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The indexes go straight into m_cells, so they must lie within it; paintEvent() reads 0 and 1 for
// both. Text set for the second row is kept while that row is hidden.
void BalanceGrid::setCell(int row, int column, const QString &text)
{
    if (m_cells[row][column] == text)
        return;
    m_cells[row][column] = text;
    update();
}

void BalanceGrid::setTwoRows(bool two)
{
    if (m_twoRows == two)
        return;
    // Must be set before sizeHint() is called below, which derives the height from it.
    m_twoRows = two;
    updateGeometry();
    setFixedHeight(sizeHint().height());
    update();
}

QSize BalanceGrid::sizeHint() const
{
    // The row height must match the one in paintEvent(), or the rows would not fit the widget.
    const int line = fontMetrics().height() + 6;
    return QSize(400, m_twoRows ? 2 * line : line);
}

void BalanceGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const int w = width();
    // The right column takes a third of the width: at 400 it starts at 267, the left text ends at
    // 264 and 19 pixels stay free at the right edge.
    const int c0 = w - w / 3;
    const int line = fontMetrics().height() + 6;
    for (int row = 0; row < (m_twoRows ? 2 : 1); ++row) {
        QFont f = font();
        f.setBold(row == 0);
        p.setFont(f);
        p.setPen(palette().color(QPalette::WindowText));
        // Measured with the row's own font, because the bold first row is usually wider and would
        // otherwise be cut in the wrong place.
        const QFontMetrics fm(f);
        const QRect left(6, row * line, c0 - 8, line);
        const QRect right(c0, row * line, w - c0 - 19, line);
        p.drawText(left, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(m_cells[row][0], Qt::ElideRight, left.width()));
        p.drawText(right, Qt::AlignRight | Qt::AlignVCenter, fm.elidedText(m_cells[row][1], Qt::ElideRight, right.width()));
    }
}
