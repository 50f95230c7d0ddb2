/*
 * Keeps an ordered list of categories with their subcategories and presents it to Qt views as a
 * two-level item model. Insertions, removals, sorts and full replacements are announced to the
 * observers before and after the list changes; a rename is announced once, afterwards. The model
 * is such an observer and turns each announcement into the matching QAbstractItemModel call, so
 * the list must change between the two halves of a pair. A category gets a Uid on entering the
 * tree, and subcategory indexes carry it to find their parent again after rows have moved.
 */
#include "model/CategoryTree.h"

#include "model/Account.h"

#include <algorithm>

// ---- The tree -------------------------------------------------------------------

CategoryTree::~CategoryTree()
{
    // Lets observers drop their pointer while the tree still exists. The model sets its own to
    // null here, so its destructor won't call removeObserver() on a destroyed tree.
    notify([](CategoryTreeObserver *o) { o->treeDestroyed(); });
}

// Ignores case, and the first match wins: nothing stops insertCategory() or a rename from
// producing the same name twice.
int CategoryTree::indexOf(const QString &category) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].Name.compare(category, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int CategoryTree::indexOfSub(int category, const QString &subCategory) const
{
    if (category < 0 || category >= count())
        return -1;
    const QStringList &subs = m_items[size_t(category)].Subcategories;
    for (qsizetype j = 0; j < subs.size(); ++j)
        if (subs[j].compare(subCategory, Qt::CaseInsensitive) == 0)
            return int(j);
    return -1;
}

QStringList CategoryTree::names() const
{
    QStringList list;
    list.reserve(qsizetype(m_items.size()));
    for (const Category &c : m_items)
        list.append(c.Name);
    return list;
}

// An unknown category gives an empty list, the same answer as a category without subcategories.
QStringList CategoryTree::subcategoriesOf(const QString &category) const
{
    const int i = indexOf(category);
    return i < 0 ? QStringList() : m_items[size_t(i)].Subcategories;
}

int CategoryTree::addCategory(const QString &name, const QStringList &subcategories)
{
    return insertCategory(count(), name, subcategories);
}

int CategoryTree::insertCategory(int row, const QString &name, const QStringList &subcategories)
{
    // A row out of range means append: with 3 categories, both -1 and 7 become 3. The caller gets
    // back the row really used.
    if (row < 0 || row > count())
        row = count();
    notify([row](CategoryTreeObserver *o) { o->rowsAboutToInsert(-1, row, row); });
    // The counter moves on with each use, so a Uid left in an index of a removed category doesn't
    // lead to a newer one.
    m_items.insert(m_items.begin() + row, Category{name, subcategories, m_nextUid++});
    notify([](CategoryTreeObserver *o) { o->rowsInserted(); });
    return row;
}

int CategoryTree::addSubCategory(int category, const QString &name)
{
    if (category < 0 || category >= count())
        return -1;
    QStringList &subs = m_items[size_t(category)].Subcategories;
    // Taken before the append, because observers must be told the new row while the list still has
    // its old size.
    const int row = int(subs.size());
    notify([category, row](CategoryTreeObserver *o) { o->rowsAboutToInsert(category, row, row); });
    subs.append(name);
    notify([](CategoryTreeObserver *o) { o->rowsInserted(); });
    return row;
}

void CategoryTree::renameCategory(int i, const QString &name)
{
    if (i < 0 || i >= count())
        return;
    // The Uid and the row stay as they were, so existing indexes remain good; the list is not
    // sorted again by a rename.
    m_items[size_t(i)].Name = name;
    notify([i](CategoryTreeObserver *o) { o->rowChanged(-1, i); });
}

void CategoryTree::renameSubCategory(int category, int j, const QString &name)
{
    if (category < 0 || category >= count())
        return;
    QStringList &subs = m_items[size_t(category)].Subcategories;
    if (j < 0 || j >= subs.size())
        return;
    subs[j] = name;
    notify([category, j](CategoryTreeObserver *o) { o->rowChanged(category, j); });
}

void CategoryTree::removeCategory(int i)
{
    if (i < 0 || i >= count())
        return;
    // Announced while the row still exists, as beginRemoveRows() requires. The erase then shifts
    // later categories up one row, which subcategory indexes survive because they hold a Uid
    // instead of a row.
    notify([i](CategoryTreeObserver *o) { o->rowsAboutToRemove(-1, i, i); });
    m_items.erase(m_items.begin() + i);
    notify([](CategoryTreeObserver *o) { o->rowsRemoved(); });
}

void CategoryTree::removeSubCategory(int category, int j)
{
    if (category < 0 || category >= count())
        return;
    QStringList &subs = m_items[size_t(category)].Subcategories;
    if (j < 0 || j >= subs.size())
        return;
    notify([category, j](CategoryTreeObserver *o) { o->rowsAboutToRemove(category, j, j); });
    subs.removeAt(j);
    notify([](CategoryTreeObserver *o) { o->rowsRemoved(); });
}

void CategoryTree::clear()
{
    // Goes through assign() so that observers see an ordinary reset.
    assign({});
}

namespace {
bool textLess(const QString &a, const QString &b) { return compareTextLocale(a, b) < 0; }

void sortCategoryList(std::vector<Category> &items)
{
    // A stable sort leaves names that compare equal in their present order. treeLayoutChanged()
    // relies on this to tell identical subcategories apart.
    std::stable_sort(items.begin(), items.end(),
                     [](const Category &a, const Category &b) { return textLess(a.Name, b.Name); });
    for (Category &c : items)
        std::stable_sort(c.Subcategories.begin(), c.Subcategories.end(), textLess);
}
} // namespace

void CategoryTree::assign(std::vector<Category> categoryList)
{
    notify([](CategoryTreeObserver *o) { o->treeAboutToReset(); });
    m_items = std::move(categoryList);
    // Uids that came with the list are overwritten, so an index kept from the previous contents
    // finds no category here.
    for (Category &c : m_items)
        c.Uid = m_nextUid++;
    if (m_sortOnAssign)
        sortCategoryList(m_items);
    notify([](CategoryTreeObserver *o) { o->treeReset(); });
}

// Reported as a layout change instead of a reset, so the model can carry persistent indexes over
// to the new rows. Uids travel with their categories through the sort.
void CategoryTree::sortByText()
{
    notify([](CategoryTreeObserver *o) { o->treeLayoutAboutToChange(); });
    sortCategoryList(m_items);
    notify([](CategoryTreeObserver *o) { o->treeLayoutChanged(); });
}

int CategoryTree::rowOfUid(quint64 uid) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].Uid == uid)
            return int(i);
    return -1;
}

void CategoryTree::addObserver(CategoryTreeObserver *observer)
{
    // Null and repeated observers are ignored; a model registered twice would run its begin and
    // end calls twice for one change.
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CategoryTree::removeObserver(CategoryTreeObserver *observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

// ---- The model ------------------------------------------------------------------
//
// A top-level index carries the internal id 0; a subcategory index carries the
// Uid of its category, which does not change when categories before it go.

CategoryTreeModel::CategoryTreeModel(CategoryTree *tree, QObject *parent)
    : QAbstractItemModel(parent), m_tree(tree)
{
    if (m_tree)
        m_tree->addObserver(this);
}

CategoryTreeModel::~CategoryTreeModel()
{
    if (m_tree)
        m_tree->removeObserver(this);
}

QModelIndex CategoryTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!m_tree || column != 0 || row < 0)
        return QModelIndex();
    if (!parent.isValid())
        return row < m_tree->count() ? createIndex(row, 0, quintptr(0)) : QModelIndex();
    // Only top-level rows have children, so a parent that is itself a subcategory gives no index.
    if (parent.internalId() != 0 || parent.row() >= m_tree->count())
        return QModelIndex();
    if (row >= m_tree->subcategories(parent.row()).size())
        return QModelIndex();
    return createIndex(row, 0, quintptr(m_tree->at(parent.row()).Uid));
}

// Looks the category up by Uid each time. If a subcategory's parent was at row 4 and row 1 is
// removed, the same index now yields parent row 3. A Uid no longer in the tree yields an invalid
// index.
QModelIndex CategoryTreeModel::parent(const QModelIndex &child) const
{
    if (!m_tree || !child.isValid() || child.internalId() == 0)
        return QModelIndex();
    const int row = m_tree->rowOfUid(child.internalId());
    return row < 0 ? QModelIndex() : createIndex(row, 0, quintptr(0));
}

int CategoryTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!m_tree)
        return 0;
    if (!parent.isValid())
        return m_tree->count();
    if (parent.internalId() != 0 || parent.column() != 0 || parent.row() >= m_tree->count())
        return 0;
    return int(m_tree->subcategories(parent.row()).size());
}

int CategoryTreeModel::columnCount(const QModelIndex &) const { return 1; }

QVariant CategoryTreeModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    QString category, sub;
    if (!categoryOf(index, &category, &sub))
        return QVariant();
    return index.internalId() == 0 ? category : sub;
}

QVariant CategoryTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QStringLiteral("Categorías");
    return QVariant();
}

Qt::ItemFlags CategoryTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.internalId() != 0)
        f |= Qt::ItemNeverHasChildren;
    return f;
}

// Translates an index of this model into names, for data() as well. Either output may be null, and
// both are meaningful only when the result is true. For a top-level index the subcategory comes
// back empty.
bool CategoryTreeModel::categoryOf(const QModelIndex &index, QString *category, QString *subCategory) const
{
    if (!m_tree || !index.isValid() || index.model() != this)
        return false;
    // A top-level index is trusted by its row, a subcategory index by the Uid of its parent; the
    // check below catches rows and Uids that no longer exist.
    const int cat = index.internalId() == 0 ? index.row() : m_tree->rowOfUid(index.internalId());
    if (cat < 0 || cat >= m_tree->count())
        return false;
    if (category)
        *category = m_tree->name(cat);
    if (index.internalId() == 0) {
        if (subCategory)
            subCategory->clear();
        return true;
    }
    const QStringList &subs = m_tree->subcategories(cat);
    if (index.row() >= subs.size())
        return false;
    if (subCategory)
        *subCategory = subs[index.row()];
    return true;
}

// A negative category stands for the invisible root, which is how the tree reports changes to
// top-level rows.
QModelIndex CategoryTreeModel::parentIndex(int category) const
{
    return category < 0 ? QModelIndex() : createIndex(category, 0, quintptr(0));
}

void CategoryTreeModel::treeAboutToReset() { beginResetModel(); }
void CategoryTreeModel::treeReset() { endResetModel(); }

void CategoryTreeModel::rowsAboutToInsert(int category, int first, int last)
{
    beginInsertRows(parentIndex(category), first, last);
}

void CategoryTreeModel::rowsInserted() { endInsertRows(); }

void CategoryTreeModel::rowsAboutToRemove(int category, int first, int last)
{
    beginRemoveRows(parentIndex(category), first, last);
}

void CategoryTreeModel::rowsRemoved() { endRemoveRows(); }

void CategoryTreeModel::rowChanged(int category, int row)
{
    const QModelIndex i = category < 0 ? createIndex(row, 0, quintptr(0))
                                       : createIndex(row, 0, quintptr(m_tree->at(category).Uid));
    emit dataChanged(i, i, {Qt::DisplayRole});
}

// Records, for each persistent index, what will still identify it after the sort: the Uid for a
// category; the Uid, the text and a rank for a subcategory, which has no id of its own.
void CategoryTreeModel::treeLayoutAboutToChange()
{
    emit layoutAboutToBeChanged();
    m_saved.clear();
    // Read after the signal, because views and proxies may create persistent indexes while
    // handling it.
    m_savedFrom = persistentIndexList();
    for (const QModelIndex &i : std::as_const(m_savedFrom)) {
        if (!m_tree || !i.isValid()) {
            // The placeholder keeps both lists the same length, since they are matched by position
            // later. Its Uid of 0 turns into an invalid index.
            m_saved.append(SavedPosition{0, false, QString(), 0});
            continue;
        }
        if (i.internalId() == 0) {
            const quint64 uid = i.row() < m_tree->count() ? m_tree->at(i.row()).Uid : 0;
            m_saved.append(SavedPosition{uid, false, QString(), 0});
            continue;
        }
        const int cat = m_tree->rowOfUid(i.internalId());
        const QStringList subs = cat < 0 ? QStringList() : m_tree->subcategories(cat);
        const QString text = subs.value(i.row());
        // Counts identical texts above this row. With "Gas", "Water", "Gas", row 2 gets rank 1 and
        // row 0 gets rank 0.
        int rank = 0;
        for (int j = 0; j < i.row() && j < subs.size(); ++j)
            if (subs[j] == text)
                ++rank;
        m_saved.append(SavedPosition{i.internalId(), true, text, rank});
    }
}

// Finds the new place of each saved position and moves all the persistent indexes at once. Those
// whose category or text can't be found become invalid.
void CategoryTreeModel::treeLayoutChanged()
{
    const QModelIndexList persistent = m_savedFrom;
    QModelIndexList to;
    to.reserve(persistent.size());
    for (qsizetype k = 0; k < persistent.size(); ++k) {
        const SavedPosition p = m_saved.value(k, SavedPosition{0, false, QString(), 0});
        const int cat = m_tree && p.categoryUid ? m_tree->rowOfUid(p.categoryUid) : -1;
        if (cat < 0) {
            to.append(QModelIndex());
            continue;
        }
        if (!p.isSub) {
            to.append(createIndex(cat, 0, quintptr(0)));
            continue;
        }
        const QStringList &subs = m_tree->subcategories(cat);
        int found = -1;
        for (int j = 0, seen = 0; j < subs.size(); ++j) {
            // The counter advances only on a matching text. For "Gas" with rank 1 in "Gas", "Gas",
            // "Water", row 0 raises it to 1 and row 1 is taken.
            if (subs[j] == p.text && seen++ == p.rank) {
                found = j;
                break;
            }
        }
        to.append(found < 0 ? QModelIndex() : createIndex(found, 0, quintptr(p.categoryUid)));
    }
    // Must come before layoutChanged(), since views read their persistent indexes when that signal
    // arrives.
    changePersistentIndexList(persistent, to);
    m_saved.clear();
    m_savedFrom.clear();
    emit layoutChanged();
}

void CategoryTreeModel::treeDestroyed()
{
    beginResetModel();
    // Dropped inside the reset, so views that ask again afterwards get zero rows from rowCount().
    m_tree = nullptr;
    endResetModel();
}
