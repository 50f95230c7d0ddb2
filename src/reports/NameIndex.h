#pragma once

// Finds, for a name read from an operation, every group of a report or chart
// that bears it, letter case aside. The groups may repeat a name in another
// case (two top-level categories "Casa" and "casa"): all of them match.
// Each distinct operation text is folded once, so walking 100,000 operations
// costs one hash lookup each.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class NameIndex
{
public:
    NameIndex() = default;
    explicit NameIndex(const QStringList &names)
    {
        for (int i = 0; i < names.size(); ++i)
            m_byFolded[names[i].toCaseFolded()].append(i);
    }
    // The groups named `text` (empty when none).
    const QList<int> &find(const QString &text) const
    {
        auto it = m_cache.constFind(text);
        if (it == m_cache.constEnd()) {
            auto f = m_byFolded.constFind(text.toCaseFolded());
            it = m_cache.insert(text, f == m_byFolded.constEnd() ? &m_none : &f.value());
        }
        return **it;
    }

private:
    QHash<QString, QList<int>> m_byFolded;
    mutable QHash<QString, const QList<int> *> m_cache;
    QList<int> m_none;
};

// Two names equal letter case aside.
inline bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
