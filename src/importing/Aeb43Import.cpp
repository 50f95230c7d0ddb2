#include "Aeb43Import.h"

#include "Account.h"
#include "StatementImport.h"

#include <QHash>

int importAeb43Rows(Account &account, QList<ImportRow> rows, bool &modified, int *alreadyPresent)
{
    QHash<QString, const Payee *> payees;
    for (const Payee *p : account.Payees) {
        const QString key = p->Name.toCaseFolded();
        if (!payees.contains(key))
            payees.insert(key, p);
    }
    for (ImportRow &row : rows) {
        if (const Payee *p = payees.value(row.Payee.toCaseFolded())) {
            row.Category = p->Category;
            row.Subcategory = p->Subcategory;
        }
    }
    StatementImport import(ImportMode::CSV);   // the value dates are kept
    import.setRows(std::move(rows));
    import.Criteria = CompareCriteria{};
    import.Criteria.Date = true;
    import.Criteria.Type = true;
    import.Criteria.Payee = true;
    import.Criteria.Note = true;
    import.Criteria.DebCred = true;
    import.compareWithAccount(account.Operations);
    const int fresh = import.buildFinalList();
    if (alreadyPresent)
        *alreadyPresent = int(import.Rows.size()) - fresh;
    if (fresh == 0)
        return 0;
    return import.ImportIntoAccount(account, ImportScope::All, {}, ImportMark::None, modified);
}
