/*
 * Scrolls a list by whole rows with the wheel, and builds a list of check boxes on top of it.
 * Changes of an item reach checkChanged through QListWidget's itemChanged signal, whether they
 * come from the user or from setChecked.
 */
#include "ui/widgets/ListBox.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

ListBox::ListBox(QWidget *parent)
    : QListWidget(parent)
{
    // Makes one unit of the scroll bar one row, which wheelEvent counts on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

void ListBox::wheelEvent(QWheelEvent *e)
{
    // One line per wheel line of the mouse settings, up for a forward turn.
    const int steps = e->angleDelta().y() / 120;
    // Turns of less than a full notch of 120, and turns with a modifier key, get Qt's own
    // handling. A turn of 240 with 3 lines per notch moves 6 rows up.
    if (steps == 0 || e->modifiers() != Qt::NoModifier) {
        QListWidget::wheelEvent(e);
        return;
    }
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->value() - steps * QApplication::wheelScrollLines() * bar->singleStep());
    e->accept();
}

CheckListBox::CheckListBox(QWidget *parent)
    : ListBox(parent)
{
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) { emit checkChanged(row(item)); });
}

int CheckListBox::addCheckItem(const QString &text, bool checked)
{
    auto *item = new QListWidgetItem(text);
    // Flags and state are set before the item joins the list, so adding it does not fire
    // checkChanged.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    addItem(item);
    return count() - 1;
}

bool CheckListBox::isChecked(int row) const
{
    // A row outside the list has no item and counts as unchecked.
    const QListWidgetItem *it = item(row);
    return it && it->checkState() == Qt::Checked;
}

void CheckListBox::setChecked(int row, bool checked)
{
    if (QListWidgetItem *it = item(row))
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CheckListBox::setAllChecked(bool checked)
{
    for (int i = 0; i < count(); ++i)
        setChecked(i, checked);
}

int CheckListBox::checkedCount() const
{
    int n = 0;
    for (int i = 0; i < count(); ++i)
        n += isChecked(i) ? 1 : 0;
    return n;
}
