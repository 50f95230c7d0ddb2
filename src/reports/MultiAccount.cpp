#include "MultiAccount.h"

#include "AccountFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <vector>

bool readAccountOperations(const QString &fileName, OperationList &list, QString *error)
{
    AccountDocument doc;
    if (!QFileInfo(fileName).isFile()) {
        if (error)
            *error = QStringLiteral("No se encuentra el archivo %1").arg(QDir::toNativeSeparators(fileName));
        return false;
    }
    AccountInfos infos;
    OperationList read;
    if (!doc.load(fileName) || !doc.ReadInfos(infos) || !doc.ReadOperations(read)) {
        if (error) {
            const QString why = doc.error();
            *error = QStringLiteral("El archivo %1 está dañado o no es una cuenta").arg(QDir::toNativeSeparators(fileName))
                     + (why.isEmpty() ? QString() : QStringLiteral("\n") + why);
        }
        return false;
    }
    list.reserve(list.count() + read.count());
    for (int i = read.count() - 1; i >= 0; --i)
        read.at(i)->Id = 0;
    // Moved over in order; taking from the back keeps each take cheap.
    std::vector<std::unique_ptr<Operation>> items;
    items.reserve(size_t(read.count()));
    while (!read.isEmpty())
        items.push_back(read.take(read.count() - 1));
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        (*it)->Attachment.clear();
        list.append(std::move(*it));
    }
    return true;
}

void sortOperationsByDate(OperationList &list)
{
    const auto less = [](const Operation *a, const Operation *b) { return a->Date.day() < b->Date.day(); };
    bool sorted = true;
    for (int i = 1; i < list.count() && sorted; ++i)
        sorted = !less(list.at(i), list.at(i - 1));
    if (sorted)
        return;
    std::vector<std::unique_ptr<Operation>> items;
    items.reserve(size_t(list.count()));
    while (!list.isEmpty())
        items.push_back(list.take(list.count() - 1));
    std::reverse(items.begin(), items.end());
    std::stable_sort(items.begin(), items.end(),
                     [&](const std::unique_ptr<Operation> &a, const std::unique_ptr<Operation> &b) { return less(a.get(), b.get()); });
    list.reserve(int(items.size()));
    for (auto &p : items)
        list.append(std::move(p));
}

void MultiAccountSelection::clear()
{
    m_operations.clear();
    m_names.clear();
    m_reference.clear();
}

void MultiAccountSelection::start(const QString &referenceName, const OperationList &referenceOperations)
{
    clear();
    m_reference = referenceName;
    m_names.append(referenceName);
    m_operations.reserve(referenceOperations.count());
    for (int i = 0; i < referenceOperations.count(); ++i) {
        const Operation *from = referenceOperations.at(i);
        auto op = std::make_unique<Operation>();
        op->Id = i;
        op->Date = from->Date;
        op->DateValue = from->DateValue;
        op->Type = from->Type;
        op->Payee = from->Payee;
        op->Debit = from->Debit;
        op->Credit = from->Credit;
        op->Category = from->Category;
        op->Subcategory = from->Subcategory;
        op->Splits = from->Splits;
        op->Notes = from->Notes;
        m_operations.append(std::move(op));
    }
    sortOperationsByDate(m_operations);
}

bool MultiAccountSelection::addAccount(const QString &name, const QString &fileName, QString *error)
{
    if (m_names.contains(name))
        return false;
    if (!readAccountOperations(fileName, m_operations, error))
        return false;
    m_names.append(name);
    sortOperationsByDate(m_operations);
    return true;
}

bool MultiAccountSelection::reloadAll(const QString &dataFolder, QString *error)
{
    m_operations.clear();
    QStringList kept;
    QStringList failures;
    for (const QString &name : std::as_const(m_names)) {
        QString why;
        if (readAccountOperations(QDir(dataFolder).filePath(name + QStringLiteral(".qzf")), m_operations, &why))
            kept.append(name);
        else
            failures.append(why);
    }
    m_names = kept;
    sortOperationsByDate(m_operations);
    if (error)
        *error = failures.join(QStringLiteral("\n\n"));
    return failures.isEmpty();
}

bool MultiAccountSelection::removeAccount(const QString &name, const QString &dataFolder, QString *error)
{
    if (m_names.size() <= 1 || !m_names.contains(name))
        return false;
    m_names.removeAll(name);
    return reloadAll(dataFolder, error);
}

bool MultiAccountSelection::keepReferenceOnly(const QString &dataFolder, QString *error)
{
    // The merged operations always belong to the accounts listed: the open
    // account alone, even after it was removed from the choice.
    m_names = QStringList{m_reference};
    return reloadAll(dataFolder, error);
}
