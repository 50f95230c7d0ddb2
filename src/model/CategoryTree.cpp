#include "CategoryTree.h"

#include "Account.h"

#include <algorithm>

// ---- The tree -------------------------------------------------------------------

TCategoryTree::~TCategoryTree()
{
    notify([](TCategoryTreeObserver *o) { o->treeDestroyed(); });
}

int TCategoryTree::indexOf(const QString &category) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].Name.compare(category, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int TCategoryTree::indexOfSub(int category, const QString &subCategory) const
{
    if (category < 0 || category >= count())
        return -1;
    const QStringList &subs = m_items[size_t(category)].SubCategories;
    for (qsizetype j = 0; j < subs.size(); ++j)
        if (subs[j].compare(subCategory, Qt::CaseInsensitive) == 0)
            return int(j);
    return -1;
}

QStringList TCategoryTree::names() const
{
    QStringList list;
    list.reserve(qsizetype(m_items.size()));
    for (const TCategory &c : m_items)
        list.append(c.Name);
    return list;
}

QStringList TCategoryTree::subCategoriesOf(const QString &category) const
{
    const int i = indexOf(category);
    return i < 0 ? QStringList() : m_items[size_t(i)].SubCategories;
}

int TCategoryTree::addCategory(const QString &name, const QStringList &subCategories)
{
    return insertCategory(count(), name, subCategories);
}

int TCategoryTree::insertCategory(int row, const QString &name, const QStringList &subCategories)
{
    if (row < 0 || row > count())
        row = count();
    notify([row](TCategoryTreeObserver *o) { o->rowsAboutToInsert(-1, row, row); });
    m_items.insert(m_items.begin() + row, TCategory{name, subCategories, m_nextUid++});
    notify([](TCategoryTreeObserver *o) { o->rowsInserted(); });
    return row;
}

int TCategoryTree::addSubCategory(int category, const QString &name)
{
    if (category < 0 || category >= count())
        return -1;
    QStringList &subs = m_items[size_t(category)].SubCategories;
    const int row = int(subs.size());
    notify([category, row](TCategoryTreeObserver *o) { o->rowsAboutToInsert(category, row, row); });
    subs.append(name);
    notify([](TCategoryTreeObserver *o) { o->rowsInserted(); });
    return row;
}

void TCategoryTree::renameCategory(int i, const QString &name)
{
    if (i < 0 || i >= count())
        return;
    m_items[size_t(i)].Name = name;
    notify([i](TCategoryTreeObserver *o) { o->rowChanged(-1, i); });
}

void TCategoryTree::renameSubCategory(int category, int j, const QString &name)
{
    if (category < 0 || category >= count())
        return;
    QStringList &subs = m_items[size_t(category)].SubCategories;
    if (j < 0 || j >= subs.size())
        return;
    subs[j] = name;
    notify([category, j](TCategoryTreeObserver *o) { o->rowChanged(category, j); });
}

void TCategoryTree::removeCategory(int i)
{
    if (i < 0 || i >= count())
        return;
    notify([i](TCategoryTreeObserver *o) { o->rowsAboutToRemove(-1, i, i); });
    m_items.erase(m_items.begin() + i);
    notify([](TCategoryTreeObserver *o) { o->rowsRemoved(); });
}

void TCategoryTree::removeSubCategory(int category, int j)
{
    if (category < 0 || category >= count())
        return;
    QStringList &subs = m_items[size_t(category)].SubCategories;
    if (j < 0 || j >= subs.size())
        return;
    notify([category, j](TCategoryTreeObserver *o) { o->rowsAboutToRemove(category, j, j); });
    subs.removeAt(j);
    notify([](TCategoryTreeObserver *o) { o->rowsRemoved(); });
}

void TCategoryTree::clear()
{
    assign({});
}

namespace {
bool textLess(const QString &a, const QString &b) { return CompareTextLocale(a, b) < 0; }

void sortCategories(std::vector<TCategory> &items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const TCategory &a, const TCategory &b) { return textLess(a.Name, b.Name); });
    for (TCategory &c : items)
        std::stable_sort(c.SubCategories.begin(), c.SubCategories.end(), textLess);
}
} // namespace

void TCategoryTree::assign(std::vector<TCategory> categories)
{
    notify([](TCategoryTreeObserver *o) { o->treeAboutToReset(); });
    m_items = std::move(categories);
    for (TCategory &c : m_items)
        c.Uid = m_nextUid++;
    if (m_sortOnAssign)
        sortCategories(m_items);
    notify([](TCategoryTreeObserver *o) { o->treeReset(); });
}

void TCategoryTree::sortByText()
{
    notify([](TCategoryTreeObserver *o) { o->treeLayoutAboutToChange(); });
    sortCategories(m_items);
    notify([](TCategoryTreeObserver *o) { o->treeLayoutChanged(); });
}

int TCategoryTree::rowOfUid(quint64 uid) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].Uid == uid)
            return int(i);
    return -1;
}

void TCategoryTree::addObserver(TCategoryTreeObserver *observer)
{
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void TCategoryTree::removeObserver(TCategoryTreeObserver *observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

// ---- The model ------------------------------------------------------------------
//
// A top-level index carries the internal id 0; a subcategory index carries the
// Uid of its category, which does not change when categories before it go.

TCategoryTreeModel::TCategoryTreeModel(TCategoryTree *tree, QObject *parent)
    : QAbstractItemModel(parent), m_tree(tree)
{
    if (m_tree)
        m_tree->addObserver(this);
}

TCategoryTreeModel::~TCategoryTreeModel()
{
    if (m_tree)
        m_tree->removeObserver(this);
}

QModelIndex TCategoryTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!m_tree || column != 0 || row < 0)
        return QModelIndex();
    if (!parent.isValid())
        return row < m_tree->count() ? createIndex(row, 0, quintptr(0)) : QModelIndex();
    if (parent.internalId() != 0 || parent.row() >= m_tree->count())
        return QModelIndex();
    if (row >= m_tree->subCategories(parent.row()).size())
        return QModelIndex();
    return createIndex(row, 0, quintptr(m_tree->at(parent.row()).Uid));
}

QModelIndex TCategoryTreeModel::parent(const QModelIndex &child) const
{
    if (!m_tree || !child.isValid() || child.internalId() == 0)
        return QModelIndex();
    const int row = m_tree->rowOfUid(child.internalId());
    return row < 0 ? QModelIndex() : createIndex(row, 0, quintptr(0));
}

int TCategoryTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!m_tree)
        return 0;
    if (!parent.isValid())
        return m_tree->count();
    if (parent.internalId() != 0 || parent.column() != 0 || parent.row() >= m_tree->count())
        return 0;
    return int(m_tree->subCategories(parent.row()).size());
}

int TCategoryTreeModel::columnCount(const QModelIndex &) const { return 1; }

QVariant TCategoryTreeModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    QString category, sub;
    if (!categoryOf(index, &category, &sub))
        return QVariant();
    return index.internalId() == 0 ? category : sub;
}

QVariant TCategoryTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QStringLiteral("Categorías");
    return QVariant();
}

Qt::ItemFlags TCategoryTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.internalId() != 0)
        f |= Qt::ItemNeverHasChildren;
    return f;
}

bool TCategoryTreeModel::categoryOf(const QModelIndex &index, QString *category, QString *subCategory) const
{
    if (!m_tree || !index.isValid() || index.model() != this)
        return false;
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
    const QStringList &subs = m_tree->subCategories(cat);
    if (index.row() >= subs.size())
        return false;
    if (subCategory)
        *subCategory = subs[index.row()];
    return true;
}

QModelIndex TCategoryTreeModel::parentIndex(int category) const
{
    return category < 0 ? QModelIndex() : createIndex(category, 0, quintptr(0));
}

void TCategoryTreeModel::treeAboutToReset() { beginResetModel(); }
void TCategoryTreeModel::treeReset() { endResetModel(); }

void TCategoryTreeModel::rowsAboutToInsert(int category, int first, int last)
{
    beginInsertRows(parentIndex(category), first, last);
}

void TCategoryTreeModel::rowsInserted() { endInsertRows(); }

void TCategoryTreeModel::rowsAboutToRemove(int category, int first, int last)
{
    beginRemoveRows(parentIndex(category), first, last);
}

void TCategoryTreeModel::rowsRemoved() { endRemoveRows(); }

void TCategoryTreeModel::rowChanged(int category, int row)
{
    const QModelIndex i = category < 0 ? createIndex(row, 0, quintptr(0))
                                       : createIndex(row, 0, quintptr(m_tree->at(category).Uid));
    emit dataChanged(i, i, {Qt::DisplayRole});
}

void TCategoryTreeModel::treeLayoutAboutToChange()
{
    emit layoutAboutToBeChanged();
    m_saved.clear();
    m_savedFrom = persistentIndexList();
    for (const QModelIndex &i : std::as_const(m_savedFrom)) {
        if (!m_tree || !i.isValid()) {
            m_saved.append(SavedPosition{0, false, QString(), 0});
            continue;
        }
        if (i.internalId() == 0) {
            const quint64 uid = i.row() < m_tree->count() ? m_tree->at(i.row()).Uid : 0;
            m_saved.append(SavedPosition{uid, false, QString(), 0});
            continue;
        }
        const int cat = m_tree->rowOfUid(i.internalId());
        const QStringList subs = cat < 0 ? QStringList() : m_tree->subCategories(cat);
        const QString text = subs.value(i.row());
        int rank = 0;
        for (int j = 0; j < i.row() && j < subs.size(); ++j)
            if (subs[j] == text)
                ++rank;
        m_saved.append(SavedPosition{i.internalId(), true, text, rank});
    }
}

void TCategoryTreeModel::treeLayoutChanged()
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
        const QStringList &subs = m_tree->subCategories(cat);
        int found = -1;
        for (int j = 0, seen = 0; j < subs.size(); ++j) {
            if (subs[j] == p.text && seen++ == p.rank) {
                found = j;
                break;
            }
        }
        to.append(found < 0 ? QModelIndex() : createIndex(found, 0, quintptr(p.categoryUid)));
    }
    changePersistentIndexList(persistent, to);
    m_saved.clear();
    m_savedFrom.clear();
    emit layoutChanged();
}

void TCategoryTreeModel::treeDestroyed()
{
    beginResetModel();
    m_tree = nullptr;
    endResetModel();
}
