// libFuzzer target for the shared file reader (payees, categories, types of
// payment, notes): read, written back and read again. Built and run by
// bench/fuzz_import.sh.

#include "model/Account.h"
#include "model/CategoryTree.h"
#include "storage/SharedFile.h"
#include "fuzz_common.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    Account lists;
    CategoryTree tree;
    QString error;
    if (!readSharedDocument(bytes, lists, tree, &error)) {
        // A refusal says why, and leaves the defaults in place.
        fuzzCheck(!error.isEmpty());
        fuzzCheck(!tree.isEmpty() && !lists.Types.isEmpty());
        return 0;
    }

    // What the program writes, it reads again, with as many records.
    const QByteArray written = buildSharedDocument(lists, tree);
    Account again;
    CategoryTree againTree;
    fuzzCheck(readSharedDocument(written, again, againTree, &error));
    fuzzCheck(again.Payees.count() == lists.Payees.count());
    fuzzCheck(again.Types.count() == lists.Types.count());
    fuzzCheck(again.Notes.count() == lists.Notes.count());
    fuzzCheck(againTree.count() == tree.count());
    return 0;
}
