#pragma once

#include <QIcon>
#include <QList>
#include <QListWidget>

// A list box that scrolls one line per wheel line of the mouse settings and
// carries an image list for the owner-drawn lists that use it.
class ListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);

    const QList<QIcon> &Images() const { return m_images; }
    void setImages(const QList<QIcon> &images) { m_images = images; viewport()->update(); }

protected:
    void wheelEvent(QWheelEvent *e) override;

private:
    QList<QIcon> m_images;
};

// A list of check boxes.
class CheckListBox : public ListBox
{
    Q_OBJECT
public:
    explicit CheckListBox(QWidget *parent = nullptr);

    // Appends an item with a check box; returns its row.
    int addCheckItem(const QString &text, bool checked = false);
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    void setAllChecked(bool checked);
    int checkedCount() const;

signals:
    // A check box changed (by the user or by setChecked).
    void checkChanged(int row);
};
