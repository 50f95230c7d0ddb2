/*
 * Reads and writes the XML document that holds payees, categories, payment types and notes, and
 * supplies the built-in types and categories when there is nothing usable to load. On reading, the
 * parser drives SharedReader, which gathers raw texts per record, and applyRecords then turns them
 * into model objects, so a rejected document leaves no half-filled lists. On writing, the whole
 * document is built in memory before the disk is touched. SharedFileGuard links the two
 * directions: ReadSharedFile marks a file it could neither read nor copy aside, and
 * WriteSharedFile refuses to replace a marked file until a copy succeeds.
 */
#include "storage/SharedFile.h"
#include "storage/AtomicFile.h"
#include "storage/FileErrors.h"
#include "storage/RegularFile.h"

#include "model/CategoryTree.h"
#include "model/UserPrompts.h"
#include "model/Utils.h"
#include "storage/FileTags.h"
#include "storage/AccountFile.h"
#include "storage/XmlReader.h"
#include "storage/XmlWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <memory>
#include <vector>

namespace {

// ---- Defaults ------------------------------------------------------------------------

struct DefaultType
{
    const char16_t *name;
    const char16_t *comment;
    // The same number is stored as OPERATIONTYPE. In the table below, payments out carry 0 and
    // money coming in carries 1.
    quint8 operationType;
    const char16_t *modeValue;
    const char16_t *dayValue;
    const char16_t *arreteValue;
};

// The order here is the order in which createDefaultTypes appends the types.
const DefaultType kDefaultTypes[] = {
    {u"Tarjeta", u"Tarjeta de crédito", 0, u"El", u"5", u"25"},
    {u"Cheque", u"Pago por cheque", 0, u"Ninguno", u"", u""},
    {u"Gasto", u"Domiciliación", 0, u"Ninguno", u"", u""},
    {u"Cajero", u"Retiro de dinero en cajero automático", 0, u"Ninguno", u"", u""},
    {u"Remesa de cheque", u"Depósito de cheques en la cuenta", 1, u"Ninguno", u"", u""},
    {u"Ingreso de efectivo", u"Depósito de efectivo en la cuenta", 1, u"Ninguno", u"", u""},
    {u"Ingreso", u"Transferencia bancaria", 1, u"Ninguno", u"", u""},
};

struct DefaultCategory
{
    const char16_t *name;
    // May be empty, as for "Regalo", which gives a category without subcategories.
    std::initializer_list<const char16_t *> subs;
};

const DefaultCategory kDefaultCategoryList[] = {
    {u"Alimentación", {u"Ultramarinos", u"Restaurante"}},
    {u"Automóvil", {u"Seguro", u"Autopista", u"Gasolina", u"Garaje", u"Piezas"}},
    {u"Regalo", {}},
    {u"Ingreso", {u"Vivienda", u"Automóvil"}},
    {u"Distribuidor", {}},
    {u"Ahorro", {}},
    {u"Familia", {u"Comedor", u"Colegio", u"Muebles", u"Transporte"}},
    {u"Vivienda", {u"Seguro", u"Bricolaje", u"Agua", u"Electricidad", u"Equipamiento", u"Gas", u"Canon",
                   u"Contribución territorial", u"Impuesto vivienda", u"Teléfono"}},
    {u"Impuestos", {}},
    {u"Informática", {u"Internet", u"Software", u"Material"}},
    {u"Ocio", {u"Cine", u"Espectáculo", u"Viaje"}},
    {u"Salario", {}},
    {u"Sanidad", {u"Doctor", u"Laboratorio"}},
};

// ---- Names of the file ------------------------------------------------------------------

enum RecordKind { rkPayee, rkCat, rkType, rkNote, rkCount };

// Indexed by RecordKind, as are kSectionNames and kFields, so a new kind needs an entry at the
// same position in all three.
const char *const kRecordNames[rkCount] = {"RECORDTIERS", "RECORDCAT", "RECORDTYPE", "RECORDNOTE"};
const char *const kSectionNames[rkCount] = {FileTags::kPayeesData, FileTags::kCategoryData, FileTags::kTypeData,
                                            FileTags::kNoteData};

enum PayeeField { tName, tPhone, tComment, tCat, tSCat, tAmount, tNote, tAuto, tAddress, tTown, tBankName, tBankCode,
                  tBranchCode, tControlDigits, tAccountNumber, tCount };
// Must keep the order of PayeeField, because a name's position here is the index of its text.
// buildSharedDocument writes the same names as literals, so a renamed element has to change in
// both places.
const char *const kPayeeNames[tCount] = {"NAMETIERS", "TELTIERS", "COMMENTTIERS", "CATTIERS", "SCATTIERS",
                                         "MONTTIERS", "NOTETIERS", "AUTOCOMPLETETIERS", "DIRTIERS", "POBTIERS",
                                         "BANCOTIERS", "CODBANCOTIERS", "OFICINATIERS", "DCTIERS", "CUENTATIERS"};
enum CatField { cCat, cSCat, cCount };
const char *const kCatNames[cCount] = {"CAT", "SCAT"};
enum TypeField { yName, yComment, yOperation, yMode, yDay, yArrete, yCount };
const char *const kTypeNames[yCount] = {"NAME", "COMMENT", "OPERATIONTYPE", "MODEVALUE", "JOURVALUE", "ARRETEVALUE"};
enum NoteField { nName, nDate, nMemo, nPayee, nCount };
const char *const kNoteNames[nCount] = {"NAME", "DATE", "MEMO", "TERCERO"};

struct FieldTable { const char *const *names; int count; };
const FieldTable kFields[rkCount] = {{kPayeeNames, tCount}, {kCatNames, cCount}, {kTypeNames, yCount},
                                     {kNoteNames, nCount}};
// Sizes the per-record arrays, so it must be the largest of the field counts. Payees have the most
// today, with 15; a kind that grew beyond that would write past the arrays.
constexpr int kMaxFields = tCount;

// Returns the field's position within one kind, or -1 when that kind has no such field. "NAME" is
// 0 for types and for notes, but -1 for payees, who use "NAMETIERS".
int fieldIndex(RecordKind kind, QByteArrayView name)
{
    const FieldTable &t = kFields[kind];
    for (int i = 0; i < t.count; ++i)
        if (name == t.names[i])
            return i;
    return -1;
}

const char *boolText(bool b) { return b ? "True" : "False"; }

// Line breaks of a memo (CR LF, CR or LF) are stored as ";".
QString memoToFile(const QString &memo)
{
    QString s = memo;
    // The pair has to go first: "a\r\nb" becomes "a;b", whereas replacing CR and LF singly would
    // give "a;;b", an extra blank line once read back.
    s.replace(QLatin1String("\r\n"), QLatin1String(";"));
    s.replace(QLatin1Char('\r'), QLatin1Char(';'));
    s.replace(QLatin1Char('\n'), QLatin1Char(';'));
    return s;
}

// A stored subcategory list: pieces between ";", where an empty piece between
// two ";" is a subcategory with an empty name and a ";" at the end adds nothing.
QStringList splitSubcategories(const QString &text)
{
    // Splitting an empty text would yield one empty piece, and so a nameless subcategory for a
    // category that has none.
    if (text.isEmpty())
        return {};
    QStringList pieces = text.split(QLatin1Char(';'));
    // "a;;b;" splits into "a", "", "b", "" and loses only the last piece. A lone ";" gives two
    // empty pieces and keeps one.
    if (pieces.size() > 1 && pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

// ---- Reading --------------------------------------------------------------------------------

struct SharedReader : public XmlHandler
{
    struct OpenRecord
    {
        RecordKind kind;
        // Index in `records` reserved when the record started, where finishRecord puts the result.
        size_t slot;
        // Occurrences of each field: 0, 1, or 2 meaning two or more.
        quint8 counts[kMaxFields] = {};
        QString texts[kMaxFields];
    };
    struct Parsed
    {
        RecordKind kind;
        QString texts[kMaxFields];   // empty unless exactly one element of that name
    };

    // Used as a stack, with the innermost record last.
    std::vector<OpenRecord> open;
    // An entry stays null from the start of its record until its end tag arrives.
    std::vector<std::unique_ptr<Parsed>> records;   // document order (by start)
    // startElement pushes one entry and endElement pops it, so the last one belongs to the
    // innermost element.
    std::vector<QString> frames;                     // direct text of the open elements
    int sectionCounts[rkCount] = {};
    int recordCounts[rkCount] = {};
    QByteArray rootName;
    bool tooDeep = false;
    // Records inside records are read as the account file reads them, but no
    // shared file nests them deeply; past this the file is not ours (and every
    // value would be counted for every open record).
    static constexpr size_t kMaxOpenRecords = 64;

    bool stopRequested() const override { return tooDeep; }

    void startElement(QByteArrayView name) override
    {
        // Only the first element of the document finds the name null, so this keeps the root. The
        // view does not own its bytes, hence the copy.
        if (rootName.isNull())
            rootName = name.toByteArray();
        frames.emplace_back();
        for (int k = 0; k < rkCount; ++k) {
            if (name == kSectionNames[k])
                ++sectionCounts[k];
            if (name == kRecordNames[k]) {
                // Checked before the push: 64 records may be open at once, and the 65th sets the
                // flag without being opened.
                if (open.size() >= kMaxOpenRecords) {
                    tooDeep = true;
                    return;
                }
                ++recordCounts[k];
                OpenRecord r;
                r.kind = RecordKind(k);
                r.slot = records.size();
                // The null entry holds the place now, so an outer record comes before those nested
                // in it although it finishes after them.
                records.emplace_back();
                open.push_back(std::move(r));
            }
        }
    }

    // Text goes to the innermost element alone; a parent's text does not include that of its
    // children.
    void characters(const XmlText &text) override
    {
        if (!frames.empty())
            text.appendTo(frames.back());
    }

    void endElement(QByteArrayView name) override
    {
        // Once the nesting limit is passed, further end tags leave the records as they are;
        // readSharedDocument rejects the document anyway.
        if (tooDeep)
            return;
        QString text = std::move(frames.back());
        frames.pop_back();
        if (!open.empty()) {
            // The end of the innermost record is handled before the field search, so a record's
            // own tag is not looked up as a field of the records around it.
            for (int k = 0; k < rkCount; ++k)
                if (name == kRecordNames[k] && open.back().kind == k) {
                    finishRecord();
                    return;
                }
            // A value counts for each open record whose kind knows the name, not just the
            // innermost. With a note nested in a type, the note's NAME also counts for the type;
            // if the type has a NAME of its own, its count reaches 2 and its name is left empty.
            for (OpenRecord &r : open) {
                const int f = fieldIndex(r.kind, name);
                if (f < 0)
                    continue;
                // Stopping at 2 keeps the byte from wrapping: without it, the 257th repeat would
                // bring the count back to 1 and pass for a single value.
                if (r.counts[f] < 2)
                    ++r.counts[f];
                // The first occurrence is kept; a second one clears it, since there is no telling
                // which was meant.
                if (r.counts[f] == 1)
                    r.texts[f] = text;
                else
                    r.texts[f].clear();
            }
        }
    }

    void finishRecord()
    {
        OpenRecord r = std::move(open.back());
        open.pop_back();
        auto p = std::make_unique<Parsed>();
        p->kind = r.kind;
        // A missing or repeated field stays an empty string, so applyRecords needs no separate
        // test for it.
        for (int i = 0; i < kFields[r.kind].count; ++i)
            if (r.counts[i] == 1)
                p->texts[i] = std::move(r.texts[i]);
        records[r.slot] = std::move(p);
    }

    // A document of another kind holds neither our root nor any of our sections or records.
    bool looksShared() const
    {
        // The right root is enough even with nothing inside. Such a document is accepted, and
        // applyRecords then fills in the default categories and types.
        if (rootName == FileTags::kRootShared)
            return true;
        for (int k = 0; k < rkCount; ++k)
            if (sectionCounts[k] > 0 || recordCounts[k] > 0)
                return true;
        return false;
    }
    // A section that is absent (and has no records) cannot be read.
    bool sectionReadable(RecordKind k) const { return sectionCounts[k] > 0 || recordCounts[k] > 0; }
};

// Appends to the payee, type and note lists, so the caller must have emptied them. Categories are
// collected first and handed to the tree in one go.
void applyRecords(SharedReader &reader, Account &data, CategoryTree &tree)
{
    std::vector<Category> categoryList;
    for (auto &p : reader.records) {
        if (!p)
            continue;   // a record still open when the document ended
        const QString *v = p->texts;
        switch (p->kind) {
        case rkPayee: {
            auto t = std::make_unique<Payee>();
            t->Name = v[tName];
            t->Phone = v[tPhone];
            t->Comment = v[tComment];
            // The same replacement is applied to the names in the category tree below, so a
            // payee's category still matches its entry there.
            t->Category = replaceSplitSeparators(v[tCat]);
            t->Subcategory = replaceSplitSeparators(v[tSCat]);
            t->Amount = v[tAmount];
            t->Note = v[tNote];
            // A missing, repeated or unrecognised value counts as false.
            t->AutoComplete = parseBoolValue(v[tAuto]).value_or(false);
            t->Address = v[tAddress];
            t->Town = v[tTown];
            t->BankName = v[tBankName];
            t->BankCode = v[tBankCode];
            t->BranchCode = v[tBranchCode];
            t->ControlDigits = v[tControlDigits];
            t->AccountNumber = v[tAccountNumber];
            data.Payees.append(std::move(t));
            break;
        }
        case rkCat: {
            // A "|" would break the split lines that name the category; a ";" in
            // the name would split it in the list of subcategories.
            QStringList subs = splitSubcategories(v[cSCat]);
            // Done after the split, when each ";" has already served as a separator; cleaning the
            // whole text first could merge the subcategories into one.
            for (QString &sub : subs)
                sub = replaceSplitSeparators(sub);
            categoryList.push_back(Category{replaceSplitSeparators(v[cCat]), subs});
            break;
        }
        case rkType: {
            auto t = std::make_unique<PaymentType>();
            t->Name = v[yName];
            t->Comment = v[yComment];
            bool ok = false;
            const int op = v[yOperation].toInt(&ok);
            // Text that is not a number, or one outside 0 to 255, becomes 0. Without the range
            // test "300" would be cut to 44 by the cast.
            t->OperationType = quint8(ok && op >= 0 && op <= 255 ? op : 0);
            t->ModeValue = v[yMode];
            t->DayValue = v[yDay];
            t->CutOffValue = v[yArrete];
            data.Types.append(std::move(t));
            break;
        }
        case rkNote: {
            auto n = std::make_unique<Note>();
            n->Name = v[nName];
            n->Date = v[nDate];
            n->Memo = v[nMemo];
            // Reverses memoToFile, so line breaks come back as LF whichever form they had when
            // saved.
            n->Memo.replace(QLatin1Char(';'), QLatin1Char('\n'));
            n->Payee = v[nPayee];
            data.Notes.append(std::move(n));
            break;
        }
        case rkCount:
            break;
        }
    }
    // A section that is present but empty gives an empty tree, so a user who deleted all
    // categories does not get the defaults back. They are used only when the section and its
    // records are both absent.
    if (reader.sectionReadable(rkCat))
        tree.assign(std::move(categoryList));
    else
        createDefaultCategoryTree(tree);
    // Follows the same rule as the categories. The defaults are appended to an empty list here,
    // because an unreadable section means no type record was found.
    if (!reader.sectionReadable(rkType))
        createDefaultTypes(data.Types);
}

// The category tree is not cleared here, because each path that follows gives it a complete new
// list through assign.
void clearSharedLists(Account &data)
{
    data.clearPayees();
    data.clearTypes();
    data.clearNotes();
}

// Gives the form in which the guard stores file names, so a relative and an absolute spelling of
// one path lead to the same key.
QString absolutePath(const QString &fileName) { return QFileInfo(fileName).absoluteFilePath(); }

// Copies an unreadable file aside under its name + ".dañado-" + date and time.
bool copyAside(const QString &fileName, QString *copyPath, QString *error)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString target = fileName + QStringLiteral(".dañado-") + stamp;
    // The stamp has a resolution of one second, so a second copy within that second gets "-2" at
    // the end, the next "-3", until a free name is found.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = fileName + QStringLiteral(".dañado-") + stamp + QLatin1Char('-') + QString::number(n);
    // *copyPath is set only on success; on failure the caller has *error to show.
    if (!copyFileStream(fileName, target, error))
        return false;
    *copyPath = target;
    return true;
}

} // namespace

// ---- Public ---------------------------------------------------------------------------------

QString sharedFilePath(const QString &dataFolder) { return QDir(dataFolder).filePath(kSharedFileName); }

// Adds to whatever the list already holds; callers wanting the defaults alone clear it first.
void createDefaultTypes(PaymentTypeList &types)
{
    for (const DefaultType &d : kDefaultTypes) {
        auto t = std::make_unique<PaymentType>();
        t->Name = QString::fromUtf16(d.name);
        t->Comment = QString::fromUtf16(d.comment);
        t->OperationType = d.operationType;
        t->ModeValue = QString::fromUtf16(d.modeValue);
        t->DayValue = QString::fromUtf16(d.dayValue);
        t->CutOffValue = QString::fromUtf16(d.arreteValue);
        types.append(std::move(t));
    }
}

void createDefaultCategoryTree(CategoryTree &tree)
{
    std::vector<Category> categoryList;
    for (const DefaultCategory &d : kDefaultCategoryList) {
        Category c;
        c.Name = QString::fromUtf16(d.name);
        for (const char16_t *s : d.subs)
            c.Subcategories.append(QString::fromUtf16(s));
        categoryList.push_back(std::move(c));
    }
    tree.assign(std::move(categoryList));
}

// Replaces the contents of `data` and `tree` whatever the outcome. On failure they hold the
// default types and categories with no payees or notes, so the caller can carry on. `error` may be
// null.
bool readSharedDocument(const QByteArray &bytes, Account &data, CategoryTree &tree, QString *error)
{
    clearSharedLists(data);
    SharedReader reader;
    const XmlParseResult r = parseXml(bytes, reader);
    // The parser succeeding is not enough: a well-formed document of another kind would otherwise
    // be taken for one with no data.
    if (!r.ok || reader.tooDeep || !reader.looksShared()) {
        if (error)
            *error = !r.ok            ? r.error
                     : reader.tooDeep ? QStringLiteral("registros anidados en exceso")
                                      : QStringLiteral("no es un archivo común de %1").arg(kProductName);
        createDefaultCategoryTree(tree);
        createDefaultTypes(data.Types);
        return false;
    }
    applyRecords(reader, data, tree);
    return true;
}

// Leaves usable lists behind for all three results. A missing file is normal and raises no
// message; a damaged one is copied aside and reported.
SharedReadResult ReadSharedFile(UserPrompts &prompts, SharedFileGuard &guard, const QString &fileName, Account &data, CategoryTree &tree)
{
    if (!QFileInfo::exists(fileName)) {
        clearSharedLists(data);
        createDefaultCategoryTree(tree);
        createDefaultTypes(data.Types);
        return SharedReadResult::Missing;
    }
    QString error;
    bool ok = false;
    {
        QFile f(fileName);
        QByteArray bytes;
        if (openRegularFile(f, &error)) {
            // Cleared so that the reason given for a failed read cannot come from an earlier,
            // unrelated call.
            errno = 0;
            bytes = f.readAll();
            if (f.error() != QFileDevice::NoError)
                error = fileErrorReason(f, errno);
        }
        // An empty `error` is the sign that opening and reading both worked; an empty file also
        // gets this far and is judged by the parser.
        if (error.isEmpty()) {
            prompts.beginWait();
            ok = readSharedDocument(bytes, data, tree, &error);
            prompts.endWait();
        } else {
            clearSharedLists(data);
            createDefaultCategoryTree(tree);
            createDefaultTypes(data.Types);
        }
    }
    // The file has been closed by the end of the block above, before any copy of it is attempted.
    const QString key = absolutePath(fileName);
    if (ok) {
        // A good read lifts a protection left by an earlier failed attempt.
        guard.protectedFiles.remove(key);
        return SharedReadResult::Read;
    }

    // Never lose what the file holds: keep a copy before anything is written in its place.
    const QString shown = QFileInfo(fileName).fileName();
    QString copyPath, copyError;
    // Both texts go into a single arg call, so a "%2" inside a file name is not taken for the
    // second placeholder.
    QString text = QStringLiteral("No se ha podido leer el archivo común <%1>:\n%2\n\n").arg(shown, error);
    if (copyAside(fileName, &copyPath, &copyError)) {
        // With the contents kept in the copy, a later save may replace the original.
        guard.protectedFiles.remove(key);
        text += QStringLiteral("Se ha guardado una copia en <%1>.\n").arg(QDir::toNativeSeparators(copyPath));
    } else {
        // From here WriteSharedFile refuses this path until it manages to make the copy itself.
        guard.protectedFiles.insert(key);
        text += QStringLiteral("Tampoco se ha podido guardar una copia (%1),\n"
                               "así que el archivo no se sobrescribirá.\n")
                    .arg(copyError);
    }
    text += QStringLiteral("Se usan los tipos de pago y las categorías por defecto.");
    prompts.showMessage(text, mtWarning, mbOK);
    return SharedReadResult::Damaged;
}

// The four sections are written even when they hold no records. That is what lets the reader tell
// an emptied list from an absent one and not restore the defaults.
QByteArray buildSharedDocument(const Account &data, const CategoryTree &tree)
{
    // The figure grows by 300 for each payee and note: 1000 payees and 200 notes give 364096. The
    // cast makes the product use the wider type.
    XmlWriter w(4096 + qsizetype(data.Payees.count() + data.Notes.count()) * 300);
    w.startElement(FileTags::kRootShared);

    w.startElement(FileTags::kPayeesData);
    for (const Payee *t : data.Payees) {
        w.startElement("RECORDTIERS");
        w.textElement("NAMETIERS", t->Name);
        w.textElement("TELTIERS", t->Phone);
        w.textElement("COMMENTTIERS", t->Comment);
        w.textElement("CATTIERS", t->Category);
        w.textElement("SCATTIERS", t->Subcategory);
        w.textElement("MONTTIERS", t->Amount);
        w.textElement("NOTETIERS", t->Note);
        w.textElement("AUTOCOMPLETETIERS", boolText(t->AutoComplete));
        w.textElement("DIRTIERS", t->Address);
        w.textElement("POBTIERS", t->Town);
        w.textElement("BANCOTIERS", t->BankName);
        w.textElement("CODBANCOTIERS", t->BankCode);
        w.textElement("OFICINATIERS", t->BranchCode);
        w.textElement("DCTIERS", t->ControlDigits);
        w.textElement("CUENTATIERS", t->AccountNumber);
        w.endElement("RECORDTIERS");
    }
    w.endElement(FileTags::kPayeesData);

    w.startElement(FileTags::kCategoryData);
    for (const Category &c : tree.items()) {
        w.startElement("RECORDCAT");
        w.textElement("CAT", c.Name);
        // splitSubcategories undoes this: "Cine", "Viaje" is stored as "Cine;Viaje".
        w.textElement("SCAT", c.Subcategories.join(QLatin1Char(';')));
        w.endElement("RECORDCAT");
    }
    w.endElement(FileTags::kCategoryData);

    w.startElement(FileTags::kTypeData);
    for (const PaymentType *t : data.Types) {
        w.startElement("RECORDTYPE");
        w.textElement("NAME", t->Name);
        w.textElement("COMMENT", t->Comment);
        w.textElement("OPERATIONTYPE", QString::number(t->OperationType));
        w.textElement("MODEVALUE", t->ModeValue);
        w.textElement("JOURVALUE", t->DayValue);
        w.textElement("ARRETEVALUE", t->CutOffValue);
        w.endElement("RECORDTYPE");
    }
    w.endElement(FileTags::kTypeData);

    w.startElement(FileTags::kNoteData);
    for (const Note *n : data.Notes) {
        w.startElement("RECORDNOTE");
        w.textElement("NAME", n->Name);
        w.textElement("DATE", n->Date);
        w.textElement("MEMO", memoToFile(n->Memo));
        w.textElement("TERCERO", n->Payee);
        w.endElement("RECORDNOTE");
    }
    w.endElement(FileTags::kNoteData);

    w.endElement(FileTags::kRootShared);
    return w.take();
}

// Returns whether the main file was written. A failed backup only brings a warning and still
// returns true.
bool WriteSharedFile(UserPrompts &prompts, SharedFileGuard &guard, const QString &fileName, const Account &data, const CategoryTree &tree,
                     const QString &backupFolder)
{
    const QString shown = QFileInfo(fileName).fileName();
    // Tested before the guard, so a read-only file is refused without making a copy of it.
    if (isReadOnlyFile(fileName)) {
        prompts.showMessage(QStringLiteral("Imposible guardar el archivo común:\n\n") + readOnlyFileMessage(shown),
                        mtError, mbOK);
        return false;
    }
    const QString key = absolutePath(fileName);
    if (guard.protectedFiles.contains(key)) {
        // The file could not be read at start nor copied aside: try the copy again first.
        QString copyPath, copyError;
        // If the file has disappeared in the meantime there is nothing left to preserve, and the
        // protection is dropped without a copy.
        if (QFileInfo::exists(fileName) && !copyAside(fileName, &copyPath, &copyError)) {
            prompts.showMessage(QStringLiteral("Imposible guardar el archivo común:\n\n"
                                           "El archivo <%1> no se ha podido leer ni copiar (%2);\n"
                                           "no se sobrescribirá.")
                                .arg(shown, copyError),
                            mtError, mbOK);
            return false;
        }
        guard.protectedFiles.remove(key);
    }

    // Built once, so the main file and the backup receive the same bytes.
    const QByteArray document = buildSharedDocument(data, tree);
    QString error;
    prompts.beginWait();
    const bool ok = writeFileAtomically(fileName, document, &error);
    // The wait state ends before the result is examined, so no message appears while it is on.
    prompts.endWait();
    if (!ok) {
        prompts.showMessage(QStringLiteral("Imposible guardar el archivo común:\n\n%1\n\n%2")
                            .arg(QDir::toNativeSeparators(fileName), error),
                        mtError, mbOK);
        return false;
    }
    // An empty or nonexistent backup folder means no backup and no message; the folder is not
    // created here.
    if (!backupFolder.isEmpty() && QFileInfo(backupFolder).isDir()) {
        const QString target = QDir(backupFolder).filePath(shown);
        // When the backup folder is the file's own folder, the target is the file just written, so
        // the second write is skipped.
        if (absolutePath(target) != key && !writeFileAtomically(target, document))
            prompts.showMessage(QStringLiteral("No se ha podido hacer la copia de seguridad automática."), mtWarning, mbOK);
    }
    return true;
}
