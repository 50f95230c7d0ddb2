// libFuzzer target for the account file reader: a document read as the
// program opens an account, then written back and read again. Built and run
// by bench/fuzz_import.sh.

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "fuzz_common.h"

#include <QByteArray>

namespace {

struct ReadAccount
{
    bool ok = false;
    AccountInfos infos;
    Account account;
};

// The reading steps of an opening, in its order; stops at the first refusal.
void readAccount(const QByteArray &bytes, ReadAccount &out)
{
    AccountDocument doc;
    if (!doc.loadData(bytes)) {
        fuzzCheck(!doc.error().isEmpty());
        return;
    }
    if (!doc.ReadInfos(out.infos))
        return;
    const int schedules = doc.scheduleCount(), budgets = doc.budgetCount(), operations = doc.operationCount();
    fuzzCheck(schedules >= 0 && budgets >= 0 && operations >= 0);
    Account &a = out.account;
    if (!doc.readPrivateData(a.User, out.infos.Crypt, out.infos.Version) || !doc.readSchedules(a.Schedules)
        || !doc.readBudgets(a.Budgets) || !doc.ReadOperations(a.Operations, &a.User))
        return;
    fuzzCheck(a.Schedules.count() == schedules);
    fuzzCheck(a.Budgets.count() == budgets);
    a.User.Password = out.infos.Idc;
    a.User.Crypt = out.infos.Crypt;
    a.User.Group = out.infos.Group;
    out.ok = true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    ReadAccount first;
    readAccount(bytes, first);
    if (!first.ok)
        return 0;

    // What was read can be split and written.
    for (int i = 0; i < first.account.Operations.count(); ++i) {
        const Operation &op = *first.account.Operations.at(i);
        if (!op.Splits.isEmpty())
            unpackSplits(packSplits(op.Splits));
    }
    const QByteArray written = buildAccountDocument(first.account);

    // What the program writes, it reads again, with as many records.
    ReadAccount second;
    readAccount(written, second);
    fuzzCheck(second.ok);
    fuzzCheck(second.account.Schedules.count() == first.account.Schedules.count());
    fuzzCheck(second.account.Budgets.count() == first.account.Budgets.count());
    return 0;
}
