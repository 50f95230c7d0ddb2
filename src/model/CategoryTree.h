#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <QStringList>
#include <vector>

// The two-level category tree shared by all accounts: categories in the
// user's order, each with its ordered subcategories. Operations, schedules and
// budget lines name their category and subcategory as text, so nothing here is
// referenced by them.
//
// Ownership: the main window owns the one tree of the program (it used to live
// in its tree view) and passes it explicitly to the shared-file functions
// (ReadSharedFile, WriteSharedFile, createDefaultCategoryTree) and to the pages
// and dialogs that show or edit it. CategoryTreeModel shows it read-only.

struct Category
{
    QString Name;
    QStringList Subcategories;
    quint64 Uid = 0; // given by the tree; stays with the category while it moves (views use it)
};

// Told about every change so that views stay in step. `category` is -1 for
// rows of top level, else the category whose subcategories change.
class CategoryTreeObserver
{
public:
    virtual ~CategoryTreeObserver() = default;
    virtual void treeAboutToReset() {}
    virtual void treeReset() {}
    virtual void rowsAboutToInsert(int category, int first, int last) { Q_UNUSED(category); Q_UNUSED(first); Q_UNUSED(last); }
    virtual void rowsInserted() {}
    virtual void rowsAboutToRemove(int category, int first, int last) { Q_UNUSED(category); Q_UNUSED(first); Q_UNUSED(last); }
    virtual void rowsRemoved() {}
    virtual void rowChanged(int category, int row) { Q_UNUSED(category); Q_UNUSED(row); }
    // The rows are about to be reordered (sortByText); no row comes or goes.
    virtual void treeLayoutAboutToChange() {}
    virtual void treeLayoutChanged() {}
    // The tree is being destroyed; drop every pointer to it.
    virtual void treeDestroyed() {}
};

class CategoryTree
{
public:
    CategoryTree() = default;
    ~CategoryTree();
    CategoryTree(const CategoryTree &) = delete;
    CategoryTree &operator=(const CategoryTree &) = delete;

    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    const Category &at(int i) const { return m_items[size_t(i)]; }
    const QString &name(int i) const { return at(i).Name; }
    const QStringList &subcategories(int i) const { return at(i).Subcategories; }
    const std::vector<Category> &items() const { return m_items; }

    // Lookups ignore letter case; the first match counts; -1 when absent.
    int indexOf(const QString &category) const;
    int indexOfSub(int category, const QString &subCategory) const;
    bool contains(const QString &category) const { return indexOf(category) >= 0; }
    QStringList names() const;
    // The subcategories of a category named in any case (empty when unknown).
    QStringList subcategoriesOf(const QString &category) const;

    // Appends a category (with its subcategories); returns its row.
    int addCategory(const QString &name, const QStringList &subcategories = {});
    // Inserts a category before row `row` (appends when out of range); returns its row.
    int insertCategory(int row, const QString &name, const QStringList &subcategories = {});
    // Appends a subcategory to a category; returns its row.
    int addSubCategory(int category, const QString &name);
    void renameCategory(int i, const QString &name);
    void renameSubCategory(int category, int j, const QString &name);
    void removeCategory(int i);
    void removeSubCategory(int category, int j);
    void clear();
    // Replaces the whole tree at once (one reset for the views).
    void assign(std::vector<Category> categoryList);
    // The row of the category with that Uid, -1 when gone.
    int rowOfUid(quint64 uid) const;

    // Sorts the categories, and the subcategories of each, by text (the
    // Spanish collation, letter case aside); equal texts keep their order.
    // Views are told of a layout change, so they keep their selection and
    // their expanded rows.
    void sortByText();
    // When set, assign() sorts what it is given before the views see it (the
    // categories page shows the tree sorted by text). Off by default.
    void setSortOnAssign(bool on) { m_sortOnAssign = on; }
    bool sortOnAssign() const { return m_sortOnAssign; }

    void addObserver(CategoryTreeObserver *observer);
    void removeObserver(CategoryTreeObserver *observer);

private:
    template <class F>
    void notify(F f) const
    {
        const auto copy = m_observers;
        for (CategoryTreeObserver *o : copy)
            f(o);
    }
    std::vector<Category> m_items;
    std::vector<CategoryTreeObserver *> m_observers;
    quint64 m_nextUid = 1;
    bool m_sortOnAssign = false;
};

// A read-only item model over a tree: categories at top level, their
// subcategories as children; one column, the name as display text.
class CategoryTreeModel : public QAbstractItemModel, private CategoryTreeObserver
{
    Q_OBJECT
public:
    explicit CategoryTreeModel(CategoryTree *tree, QObject *parent = nullptr);
    ~CategoryTreeModel() override;

    CategoryTree *tree() const { return m_tree; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The category and subcategory of an index (subcategory empty for a category row).
    bool categoryOf(const QModelIndex &index, QString *category, QString *subCategory) const;

private:
    void treeAboutToReset() override;
    void treeReset() override;
    void rowsAboutToInsert(int category, int first, int last) override;
    void rowsInserted() override;
    void rowsAboutToRemove(int category, int first, int last) override;
    void rowsRemoved() override;
    void rowChanged(int category, int row) override;
    void treeLayoutAboutToChange() override;
    void treeLayoutChanged() override;
    void treeDestroyed() override;

    QModelIndex parentIndex(int category) const;

    // Where each persistent index stood before a layout change: the category's
    // Uid and, for a subcategory, its text and its rank among equal texts.
    struct SavedPosition { quint64 categoryUid; bool isSub; QString text; int rank; };
    QList<SavedPosition> m_saved;
    QModelIndexList m_savedFrom;

    CategoryTree *m_tree;
};
