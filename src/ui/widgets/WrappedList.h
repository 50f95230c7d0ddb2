#pragma once

// The list of the reports and of the charts: each item shows a small sheet
// icon and its text wrapped at word breaks, the item as high as its lines;
// the selected item takes the program's selection colours.

#include <QListWidget>

class WrappedList : public QListWidget
{
    Q_OBJECT
public:
    explicit WrappedList(const QString &objectName, QWidget *parent = nullptr);

    // Appends an item with the list's icon.
    void addEntry(const QString &text);
    void setSelectionColors(const QColor &fill, const QColor &text);

    static QIcon itemIcon();
};
