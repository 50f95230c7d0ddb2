#pragma once

#include "importing/StatementImport.h"

#include <QAbstractTableModel>
#include <QTableView>

// The two lists of the statement wizards: the comparison list (every row of
// the statement, new ones in blue) and the final list (the rows to import). The model reads the rows where the
// wizard keeps them and copies nothing, so a statement of thousands of lines
// shows at once.
class ImportRowsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum class View { Comparison, Final };
    enum Column { ColDate, ColDateValue, ColType, ColPayee, ColCat, ColSCat, ColNotes, ColDebit, ColCredit, ColumnCount };

    ImportRowsModel(const StatementImport *import, View view, QObject *parent = nullptr);

    // The delimited-text wizard shows the value date after the date.
    void setShowValueDate(bool on);
    bool showValueDate() const { return m_valueDate; }

    // The rows were replaced (reading, final list built).
    void reload();
    // The states changed (comparison, marks): the colours are redrawn.
    void statesChanged();

    // The index into StatementImport::Rows of a list row (-1 outside).
    int importRow(int row) const;
    Column columnKind(int section) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static QString cellText(const ImportRow &row, Column column);

private:
    const StatementImport *m_import;
    View m_view;
    bool m_valueDate = false;
};

// A report view over ImportRowsModel: whole rows, multiple selection, read
// only, selection kept visible without the focus. The date and amount columns
// get the room their texts need; the payee and note columns share the rest.
class ImportListView : public QTableView
{
    Q_OBJECT

public:
    explicit ImportListView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // Sizes the columns for the rows now shown.
    void fitColumns();

    // Positions (list rows) of the selected rows, in ascending order.
    QList<int> selectedPositions() const;
    int selectedCount() const;
    void invertSelection();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void spreadColumns();
    QList<int> m_wanted;  // the width each column's texts need
};
