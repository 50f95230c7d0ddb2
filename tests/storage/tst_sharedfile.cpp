/*
 * Checks how the shared file, Talvera.xmf, which holds payees, categories, payment types and
 * notes, is read and written. Some tests work in memory, passing XML bytes to readSharedDocument
 * and comparing them with what buildSharedDocument gives. Others go through ReadSharedFile and
 * WriteSharedFile in a temporary folder, with a ScriptedUi that records the messages shown. A read
 * and the write after it share one SharedFileGuard, because a read that fails can forbid the later
 * write. The last test leaves files aside and follows a CategoryTree through its item model.
 */
#include "model/CategoryTree.h"
#include "model/Account.h"
#include "TestSupport.h"
#include "storage/AccountFile.h"
#include "storage/SharedFile.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

// Keeps the order of the list, so a comparison with the result checks the order of the types as
// well as their names.
QStringList typeNames(const Account &d)
{
    QStringList names;
    for (const PaymentType *t : d.Types)
        names << t->Name;
    return names;
}

// The heading declares ISO-8859-1, so the body must already be in Latin-1 bytes. It is inserted
// unescaped, which lets a test pass broken markup or a raw byte such as 0x80.
QByteArray sharedXml(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<PARTAGE_VLK_KX_V4>" + body + "</PARTAGE_VLK_KX_V4>";
}

// The end of a copy's name varies, hence the wildcard. A folder with a matching name is not
// counted.
QStringList asideCopies(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("Talvera.xmf.dañado-*")}, QDir::Files);
}

} // namespace

// Qt Test runs each private slot as a test, except init and the slots ending in _data, which
// supply the rows for the test of the same name.
class TestSharedFile : public QObject
{
    Q_OBJECT

    SharedFileGuard m_guard; // one run of the program: what it must not write over

private slots:
    // Qt Test calls this before each test and each data row, so a file protected in one run does
    // not affect the next. Within a test the guard must stay the same object between reading and
    // writing.
    void init()
    {
        m_guard = SharedFileGuard();
    }

    // With no file in the folder, the read reports Missing, fills the account and the tree with
    // defaults and shows no message. Writing those defaults then fixes the exact form of the file.
    void defaultsWhenMissing()
    {
        QTemporaryDir dir;
        ScriptedUi ui;
        Account data;
        CategoryTree tree;
        const QString path = sharedFilePath(dir.path());
        QCOMPARE(ReadSharedFile(ui, m_guard, path, data, tree), SharedReadResult::Missing);
        QCOMPARE(typeNames(data), QStringList({"Tarjeta", "Cheque", "Gasto", "Cajero", "Remesa de cheque",
                                               "Ingreso de efectivo", "Ingreso"}));
        const PaymentType *card = data.Types.at(0);
        QCOMPARE(card->Comment, QStringLiteral("Tarjeta de crédito"));
        QCOMPARE(card->ModeValue, QStringLiteral("El"));
        QCOMPARE(card->DayValue, QStringLiteral("5"));
        QCOMPARE(card->CutOffValue, QStringLiteral("25"));
        // Starts at 1 because the card, type 0, is the only one with a day and a cut-off. Types 1
        // to 3 (Cheque, Gasto, Cajero) have operation type 0, and types 4 to 6, the deposits, have
        // 1.
        for (int i = 1; i < data.Types.count(); ++i) {
            QCOMPARE(data.Types.at(i)->ModeValue, QStringLiteral("Ninguno"));
            QVERIFY(data.Types.at(i)->DayValue.isEmpty());
            QCOMPARE(int(data.Types.at(i)->OperationType), i >= 4 ? 1 : 0);
        }
        QCOMPARE(tree.count(), 13);
        QCOMPARE(tree.name(0), QStringLiteral("Alimentación"));
        QCOMPARE(tree.name(12), QStringLiteral("Sanidad"));
        // Asked for in lower case here and with its capital below: the lookup ignores case.
        QCOMPARE(tree.subcategoriesOf("vivienda").size(), 10);
        QCOMPARE(tree.subcategoriesOf("Vivienda").last(), QStringLiteral("Teléfono"));
        QVERIFY(ui.boxes.isEmpty());

        QVERIFY(WriteSharedFile(ui, m_guard, path, data, tree));
        const QByteArray bytes = ReadAll(path);
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
        // 0xE1 is "á" in Latin-1, one byte where UTF-8 would need two, so this proves the encoding
        // matches the one declared. The line break and the indentation are part of the expected
        // text too.
        QVERIFY(bytes.contains("<CAT>Inform\xE1tica</CAT>\n      <SCAT>Internet;Software;Material</SCAT>"));
        // A category without subcategories still gets its SCAT element, in the short empty form.
        QVERIFY(bytes.contains("<CAT>Regalo</CAT>\n      <SCAT/>"));
        // Section order.
        const qsizetype t = bytes.indexOf("<TIERSDATA"), c = bytes.indexOf("<CATEGORIESDATA"),
                        y = bytes.indexOf("<TYPEDATA"), n = bytes.indexOf("<NOTEDATA");
        // indexOf gives -1 for a section that is absent. As t must be above 0 and each position
        // above the one before, this chain proves both that the four sections exist and that they
        // are in order.
        QVERIFY(t > 0 && t < c && c < y && y < n);
    }

    // The rule behind the rows: split at each ";" and drop the last piece if it is empty. "a;;"
    // splits into "a", "" and "", loses one and keeps {"a", ""}; an empty text splits into one
    // empty piece and ends with none. Empty pieces elsewhere and blanks are kept.
    void subCategorySplitting_data()
    {
        QTest::addColumn<QString>("scat");
        QTest::addColumn<QStringList>("children");
        QTest::newRow("two in a row") << "a;;b" << QStringList({"a", "", "b"});
        QTest::newRow("trailing") << "a;b;" << QStringList({"a", "b"});
        QTest::newRow("leading") << ";a" << QStringList({"", "a"});
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("one") << "a" << QStringList({"a"});
        QTest::newRow("two at the end") << "a;;" << QStringList({"a", ""});
        QTest::newRow("blank kept") << " " << QStringList({" "});
    }
    // Goes through a whole document instead of calling a splitting function. The categories
    // section is present, so no default categories are added and the tree holds just the one under
    // test.
    void subCategorySplitting()
    {
        QFETCH(QString, scat);
        QFETCH(QStringList, children);
        Account data;
        CategoryTree tree;
        const QByteArray xml = sharedXml("<CATEGORIESDATA><RECORDCAT><CAT>C</CAT><SCAT>" + scat.toLatin1()
                                         + "</SCAT></RECORDCAT></CATEGORIESDATA>");
        QVERIFY(readSharedDocument(xml, data, tree));
        QCOMPARE(tree.count(), 1);
        QCOMPARE(tree.subcategories(0), children);
    }

    // Each line break, whether LF, CR LF or a lone CR, is written as one ";", and each ";" is read
    // back as LF. The kind of line break is therefore lost: "w1\r\nw2\rw3" returns as
    // "w1\nw2\nw3".
    void memoLineBreaks()
    {
        Account data;
        CategoryTree tree;
        auto *n = new Note;
        n->Name = "N";
        n->Memo = "l1\nl2";
        data.Notes.append(n);
        auto *m = new Note;
        m->Name = "M";
        m->Memo = "w1\r\nw2\rw3";
        data.Notes.append(m);
        const QByteArray bytes = buildSharedDocument(data, tree);
        QVERIFY(bytes.contains("<MEMO>l1;l2</MEMO>"));
        QVERIFY(bytes.contains("<MEMO>w1;w2;w3</MEMO>"));

        Account back;
        QVERIFY(readSharedDocument(bytes, back, tree));
        QCOMPARE(back.Notes.at(0)->Memo, QStringLiteral("l1\nl2"));
        QCOMPARE(back.Notes.at(1)->Memo, QStringLiteral("w1\nw2\nw3"));

        // A ";" typed inside a line comes back as a line break.
        QVERIFY(readSharedDocument(sharedXml("<NOTEDATA><RECORDNOTE><NAME>x</NAME><MEMO>a;b</MEMO>"
                                             "</RECORDNOTE></NOTEDATA>"),
                                   back, tree));
        // The account still held the two notes of the previous read. Finding the new one at
        // position 0 shows that a read replaces the content and does not add to it.
        QCOMPARE(back.Notes.at(0)->Memo, QStringLiteral("a\nb"));
    }

    // Defaults are decided separately for types and categories. A section that is present but
    // empty means the user has none, so the count is 0; a section that is absent brings the 7
    // default types or the 13 default categories.
    void sectionsAndDefaults_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("typeCount");
        QTest::addColumn<int>("categoryCount");
        QTest::newRow("empty sections stay empty") << QByteArray("<CATEGORIESDATA/><TYPEDATA/>") << 0 << 0;
        QTest::newRow("types section absent") << QByteArray("<CATEGORIESDATA/>") << 7 << 0;
        QTest::newRow("categories section absent") << QByteArray("<TYPEDATA/>") << 0 << 13;
        // Records are found even outside their section, and finding one is enough to hold back the
        // defaults: one of each, not 7 and 13.
        QTest::newRow("records without their section")
            << QByteArray("<RECORDTYPE><NAME>T</NAME></RECORDTYPE><RECORDCAT><CAT>C</CAT></RECORDCAT>") << 1 << 1;
        QTest::newRow("root only") << QByteArray() << 7 << 13;
    }
    void sectionsAndDefaults()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, typeCount);
        QFETCH(int, categoryCount);
        Account data;
        CategoryTree tree;
        QVERIFY(readSharedDocument(sharedXml(body), data, tree));
        QCOMPARE(data.Types.count(), typeCount);
        QCOMPARE(tree.count(), categoryCount);
    }

    // How a field gets its value: the element is looked for at any depth inside its record and
    // counts only if it appears once. A value that cannot be understood gives the field's neutral
    // value and does not make the read fail.
    void readingRule()
    {
        Account data;
        CategoryTree tree;
        const QByteArray xml = sharedXml(
            "<TIERSDATA>"
            "<RECORDTIERS><NAMETIERS>A</NAMETIERS><NAMETIERS>B</NAMETIERS><TELTIERS>1</TELTIERS>"
            "<AUTOCOMPLETETIERS>yes</AUTOCOMPLETETIERS></RECORDTIERS>"
            "<RECORDTIERS><X><NAMETIERS>Deep</NAMETIERS></X><AUTOCOMPLETETIERS>true</AUTOCOMPLETETIERS>"
            "<UNKNOWN>z</UNKNOWN></RECORDTIERS>"
            "</TIERSDATA>"
            "<TYPEDATA><RECORDTYPE><NAME>T</NAME><OPERATIONTYPE>x</OPERATIONTYPE></RECORDTYPE>"
            "<RECORDTYPE><NAME>U</NAME><OPERATIONTYPE>99999999999999999999</OPERATIONTYPE></RECORDTYPE>"
            "<RECORDTYPE><NAME>V</NAME><OPERATIONTYPE>1</OPERATIONTYPE></RECORDTYPE></TYPEDATA>");
        QVERIFY(readSharedDocument(xml, data, tree));
        QCOMPARE(data.Payees.count(), 2);
        QCOMPARE(data.Payees.at(0)->Name, QString()); // two NAMETIERS: the value is not taken
        QCOMPARE(data.Payees.at(0)->Phone, QStringLiteral("1"));
        // "yes" is not accepted as true; the second payee shows the spelling that is.
        QCOMPARE(data.Payees.at(0)->AutoComplete, false);
        // The name lies inside an unknown element X and is still found, while the unknown element
        // next to it is ignored.
        QCOMPARE(data.Payees.at(1)->Name, QStringLiteral("Deep"));
        QCOMPARE(data.Payees.at(1)->AutoComplete, true);
        QCOMPARE(int(data.Types.at(0)->OperationType), 0);
        // The number is too large for an integer, so it becomes 0, just like the "x" of the first
        // type. Neither stops the third type from being read.
        QCOMPARE(int(data.Types.at(1)->OperationType), 0);
        QCOMPARE(int(data.Types.at(2)->OperationType), 1);
    }

    // Write, read, write gives the same bytes, and every field comes back.
    void roundTrip()
    {
        Account data;
        CategoryTree tree;
        auto *p = new Payee;
        p->Name = "Müller & <Hijos>";
        p->Phone = "  ";
        // XML readers turn a literal CR LF into LF, so this text checks that a payee's comment
        // keeps its CR, its tab and its spaces. A note's memo, in contrast, does not keep the CR.
        p->Comment = "línea 1\r\nlínea 2 \t fin";
        p->Category = "Vivienda";
        p->Subcategory = "Agua";
        p->Amount = "12,50";
        // Neither the euro sign nor the emoji exists in Latin-1, so they have to be written as
        // character references. The euro sign, U+20AC, is 8364 in decimal, the reference looked
        // for further down. The emoji takes two UTF-16 units that must come back as one character.
        p->Note = QString::fromUtf16(u"5 € y \U0001F600");
        p->AutoComplete = true;
        p->Address = "C/ Mayor 1";
        p->Town = "Ávila";
        p->BankName = "Banco";
        p->BankCode = "2100";
        p->BranchCode = "0418";
        p->ControlDigits = "45";
        p->AccountNumber = "0200051332";
        data.Payees.append(p);
        // A record with no values must survive as a record. If it were dropped on reading, the
        // second document would be shorter than the first.
        data.Payees.append(new Payee); // all empty
        tree.addCategory("Informática", {"Internet", "Sotware"});
        tree.addCategory("Regalo");
        // The spaces around the name and the empty first subcategory must not be trimmed away.
        tree.addCategory(" spaced ", {"", "x"});
        auto *t = new PaymentType;
        t->Name = "Tarjeta";
        t->OperationType = 1;
        t->ModeValue = "Después";
        t->DayValue = "3";
        data.Types.append(t);
        auto *n = new Note;
        n->Name = "Nota";
        n->Date = "01/02/2024";
        n->Memo = "uno\ndos";
        n->Payee = "Müller";
        data.Notes.append(n);

        const QByteArray first = buildSharedDocument(data, tree);
        Account back;
        CategoryTree backTree;
        QVERIFY(readSharedDocument(first, back, backTree));
        // Comparing the bytes covers the fields not compared one by one below, as a value lost in
        // reading would be missing from the second document.
        QCOMPARE(buildSharedDocument(back, backTree), first);
        QVERIFY(first.contains("&#8364;"));

        const Payee *q = back.Payees.at(0);
        QCOMPARE(q->Name, p->Name);
        QCOMPARE(q->Phone, p->Phone);
        QCOMPARE(q->Comment, p->Comment);
        QCOMPARE(q->Note, p->Note);
        QCOMPARE(q->AutoComplete, true);
        QCOMPARE(q->Town, p->Town);
        QCOMPARE(q->AccountNumber, p->AccountNumber);
        QCOMPARE(backTree.subcategories(2), QStringList({"", "x"}));
        QCOMPARE(back.Types.at(0)->ModeValue, QStringLiteral("Después"));
        QCOMPARE(int(back.Types.at(0)->OperationType), 1);
        QCOMPARE(back.Notes.at(0)->Memo, QStringLiteral("uno\ndos"));
        QCOMPARE(back.Notes.at(0)->Date, QStringLiteral("01/02/2024"));

        // Through the files as well.
        QTemporaryDir dir;
        ScriptedUi ui;
        const QString path = sharedFilePath(dir.path());
        QVERIFY(WriteSharedFile(ui, m_guard, path, back, backTree));
        QCOMPARE(ReadAll(path), first);
        // Reads into the account and tree that were filled by hand, so p is no longer to be used
        // from here on. If the old records were not cleared first, the next write would hold them
        // twice and its bytes would differ from the first document.
        QCOMPARE(ReadSharedFile(ui, m_guard, path, data, tree), SharedReadResult::Read);
        QVERIFY(WriteSharedFile(ui, m_guard, path, data, tree));
        QCOMPARE(ReadAll(path), first);
        QVERIFY(ui.boxes.isEmpty());
    }

    // A read-only file makes the write return false with one message, which gives the file's name
    // without its folder, and leaves the content as it was.
    void readOnlyIsRefused()
    {
        QTemporaryDir dir;
        ScriptedUi ui;
        Account data;
        CategoryTree tree;
        const QString path = sharedFilePath(dir.path());
        const QByteArray original = sharedXml("<TYPEDATA/>");
        writeAll(path, original);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        // Gives the account types that the file does not have, so the comparison of the content at
        // the end would notice a write that went through.
        createDefaultTypes(data.Types);
        QVERIFY(!WriteSharedFile(ui, m_guard, path, data, tree));
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].caption, QStringLiteral("Error"));
        QCOMPARE(ui.boxes[0].text, QStringLiteral("Imposible guardar el archivo común:\n\n"
                                                  "El archivo <Talvera.xmf> está en modo solo lectura,\n"
                                                  "localícelo con el gestor de archivos y, en sus\n"
                                                  "Propiedades (pestaña Permisos), permita la escritura."));
        QCOMPARE(ReadAll(path), original);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // The last argument, which may be left out, is a folder that receives a copy of the file under
    // the same name.
    void copiedIntoBackupFolder()
    {
        QTemporaryDir dir, backup;
        ScriptedUi ui;
        Account data;
        CategoryTree tree;
        createDefaultCategoryTree(tree);
        const QString path = sharedFilePath(dir.path());
        QVERIFY(WriteSharedFile(ui, m_guard, path, data, tree, backup.path()));
        QCOMPARE(ReadAll(backup.filePath("Talvera.xmf")), ReadAll(path));
        // A backup folder that is the data folder itself copies nothing and says nothing.
        QVERIFY(WriteSharedFile(ui, m_guard, path, data, tree, dir.path()));
        // A backup folder that does not exist does not make the save fail either: the result is
        // still true and no message is shown.
        QVERIFY(WriteSharedFile(ui, m_guard, path, data, tree, dir.filePath("missing")));
        QVERIFY(ui.boxes.isEmpty());
    }

    // An unreadable shared file is kept aside before anything replaces it.
    void damagedFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = sharedXml("<TIERSDATA><RECORDTIERS><NAMETIERS>Ana</NAMETIERS></RECORDTIERS>"
                                          "</TIERSDATA>");
        // The closing root tag is exactly 20 bytes long, so this cuts off that tag and nothing
        // else. The payee before it is complete, yet the file counts as damaged: a document is
        // taken whole or not at all.
        QTest::newRow("truncated") << good.left(good.size() - 20);
        QTest::newRow("malformed") << QByteArray("<PARTAGE_VLK_KX_V4><TIERSDATA></TYPEDATA></PARTAGE_VLK_KX_V4>");
        QTest::newRow("empty file") << QByteArray();
        static const char binary[] = "\x00\x01\x02\xFF\xFE garbage";
        // The size is passed because the data starts with a zero byte. Without it the array would
        // end there and repeat the empty file row. The 1 taken off is the terminator the compiler
        // adds to the literal.
        QTest::newRow("binary") << QByteArray(binary, sizeof binary - 1);
        // 0xFC is "ü" in Latin-1 but can never appear in valid UTF-8, so the bytes contradict the
        // declared encoding.
        QTest::newRow("declared UTF-8, Latin-1 bytes")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><PARTAGE_VLK_KX_V4><TIERSDATA><RECORDTIERS>"
                          "<NAMETIERS>M\xFCller</NAMETIERS></RECORDTIERS></TIERSDATA></PARTAGE_VLK_KX_V4>");
        QTest::newRow("unknown encoding")
            << QByteArray("<?xml version=\"1.0\" encoding=\"x-nothing\"?><PARTAGE_VLK_KX_V4/>");
        // XML does not allow character 0, not even as a reference.
        QTest::newRow("bad reference") << sharedXml("<TIERSDATA>&#0;</TIERSDATA>");
        // Well-formed XML, refused because its root element is not the one expected.
        QTest::newRow("another document") << QByteArray("<?xml version=\"1.0\"?><html><body/></html>");
    }
    void damagedFileIsKeptAside()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        ScriptedUi ui;
        Account data;
        CategoryTree tree;
        // A payee from before the read. It must be gone afterwards, since a damaged file leaves
        // only defaults in the account and not a mixture with older data.
        auto *old = new Payee;
        old->Name = "left over";
        data.Payees.append(old);
        const QString path = sharedFilePath(dir.path());
        writeAll(path, bytes);

        QCOMPARE(ReadSharedFile(ui, m_guard, path, data, tree), SharedReadResult::Damaged);
        QCOMPARE(data.Payees.count(), 0);
        QCOMPARE(data.Types.count(), 7);
        QCOMPARE(tree.count(), 13);
        QCOMPARE(ui.boxes.size(), 1);
        QVERIFY(ui.boxes[0].text.contains("Talvera.xmf"));
        const QStringList copies = asideCopies(dir.path());
        QCOMPARE(copies.size(), 1);
        // The message must name the copy, as its name varies and the user could not otherwise tell
        // where the old content went.
        QVERIFY(ui.boxes[0].text.contains(copies[0]));
        QCOMPARE(ReadAll(dir.filePath(copies[0])), bytes);

        // Shutdown writes the defaults; the copy survives untouched.
        QVERIFY(WriteSharedFile(ui, m_guard, path, data, tree));
        QCOMPARE(ReadAll(dir.filePath(copies[0])), bytes);
        // As the damaged content was copied aside, the guard let the write through, and the file
        // can be read normally again.
        QCOMPARE(ReadSharedFile(ui, m_guard, path, data, tree), SharedReadResult::Read);
    }

    // A file we can neither read nor copy is never written over.
    void uncopyableFileIsProtected()
    {
        QTemporaryDir dir;
        ScriptedUi ui;
        Account data;
        CategoryTree tree;
        const QString path = sharedFilePath(dir.path());
        // A folder with the file's name makes both the read and the copy fail, without depending
        // on permissions.
        QVERIFY(QDir(dir.path()).mkdir("Talvera.xmf")); // exists, cannot be read as a file
        QCOMPARE(ReadSharedFile(ui, m_guard, path, data, tree), SharedReadResult::Damaged);
        QCOMPARE(data.Types.count(), 7);
        QVERIFY(ui.lastText().contains("no se sobrescribirá"));
        // The refusal comes from what the read recorded in m_guard, so the read has to come first
        // and use the same guard.
        QVERIFY(!WriteSharedFile(ui, m_guard, path, data, tree));
        QVERIFY(ui.lastText().startsWith("Imposible guardar el archivo común:"));
        QVERIFY(QFileInfo(path).isDir());
    }

    // A named pipe in place of the shared file is neither read (that would
    // wait for a writer for ever) nor written over.
    void pipeIsNotReadNorOverwritten()
    {
        QTemporaryDir dir;
        ScriptedUi ui;
        Account data;
        CategoryTree tree;
        const QString path = sharedFilePath(dir.path());
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // Starts with a value the test does not expect, so the comparison below fails if the read
        // never stored its result.
        SharedReadResult result = SharedReadResult::Read;
        QVERIFY(returnsWithoutWriter(path, [&] { result = ReadSharedFile(ui, m_guard, path, data, tree); }));
        QCOMPARE(result, SharedReadResult::Damaged);
        QCOMPARE(data.Types.count(), 7);
        QVERIFY2(ui.lastText().contains("no es un archivo normal"), qPrintable(ui.lastText()));
        QVERIFY(ui.lastText().contains("no se sobrescribirá"));
        QVERIFY(!WriteSharedFile(ui, m_guard, path, data, tree));
        // The word struct is needed because a function is also called stat. The test on the mode
        // proves that the pipe is still there and that no regular file has taken its place.
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    }

    // Bad input never crashes: huge values, deep nesting, other encodings.
    void hostileInput()
    {
        Account data;
        CategoryTree tree;
        const QByteArray huge(8 * 1024 * 1024, 'a');
        QVERIFY(readSharedDocument(sharedXml("<TIERSDATA><RECORDTIERS><NAMETIERS>" + huge
                                             + "</NAMETIERS></RECORDTIERS></TIERSDATA><CATEGORIESDATA><RECORDCAT>"
                                               "<CAT>c</CAT><SCAT>"
                                             + QByteArray(200000, ';') + "</SCAT></RECORDCAT></CATEGORIESDATA>"),
                                   data, tree));
        QCOMPARE(data.Payees.at(0)->Name.size(), huge.size());
        // 200000 separators give 200001 empty pieces, and the last one is dropped by the usual
        // splitting rule.
        QCOMPARE(tree.subcategories(0).size(), 200000);

        // Each turn opens two elements, so 40000 are open when the root's closing tag arrives.
        QByteArray deep;
        for (int i = 0; i < 20000; ++i)
            deep += "<RECORDTIERS><X>";
        QVERIFY(!readSharedDocument(sharedXml(deep), data, tree)); // unclosed: not read, no crash
        // Builds records one inside the other, depth of them, with all the name fields in the
        // innermost.
        const auto nested = [](int depth, int fields) {
            QByteArray x;
            for (int i = 0; i < depth; ++i)
                x += "<RECORDTIERS>";
            for (int i = 0; i < fields; ++i)
                x += "<NAMETIERS>n</NAMETIERS>";
            for (int i = 0; i < depth; ++i)
                x += "</RECORDTIERS>";
            return sharedXml(x);
        };
        QVERIFY(readSharedDocument(nested(3, 1), data, tree));
        // Each of the three nested elements counts as a payee. The only name lies in the
        // innermost, but fields are searched at any depth, so the outermost, at position 0, gets
        // it too.
        QCOMPARE(data.Payees.count(), 3);
        QCOMPARE(data.Payees.at(0)->Name, QStringLiteral("n"));
        // Deeply nested records with many values would take quadratic time: refused at once.
        QVERIFY(!readSharedDocument(nested(100000, 100000), data, tree));
        // 100000 records that each contain the same 100000 names would mean ten thousand million
        // visits. The refused read still leaves the account with the seven default types.
        QCOMPARE(data.Types.count(), 7);

        // UTF-16 with a byte-order mark is read through the general reader.
        const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><PARTAGE_VLK_KX_V4><TYPEDATA>"
                                            "<RECORDTYPE><NAME>Dépôt</NAME></RECORDTYPE></TYPEDATA>"
                                            "</PARTAGE_VLK_KX_V4>");
        QByteArray utf16("\xFF\xFE");
        // utf16() gives the units in the byte order of the machine, which fits the little-endian
        // mark above on a little-endian one. Each unit takes two bytes, hence the size times 2.
        utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        QVERIFY(readSharedDocument(utf16, data, tree));
        QCOMPARE(typeNames(data), QStringList({"Dépôt"}));

        // Windows-1252 bytes in a Latin-1 file give the euro sign.
        QVERIFY(readSharedDocument(sharedXml("<TYPEDATA><RECORDTYPE><NAME>\x80</NAME></RECORDTYPE></TYPEDATA>"),
                                   data, tree));
        QCOMPARE(data.Types.at(0)->Name, QString(QChar(0x20AC)));
    }

    void categoryTree()
    {
        CategoryTree tree;
        CategoryTreeModel model(&tree);
        // Checks the model's consistency at each signal it sends, so it must exist before the tree
        // is filled: all the changes below are then checked, not only the final state.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        createDefaultCategoryTree(tree);
        QCOMPARE(model.rowCount(), 13);
        QCOMPARE(tree.indexOf("VIVIENDA"), 7);
        QCOMPARE(tree.indexOfSub(7, "agua"), 2);
        QCOMPARE(tree.indexOf("nada"), -1);
        QVERIFY(tree.subcategoriesOf("nada").isEmpty());

        const QModelIndex vivienda = model.index(7, 0);
        QCOMPARE(model.data(vivienda).toString(), QStringLiteral("Vivienda"));
        QCOMPARE(model.rowCount(vivienda), 10);
        const QModelIndex agua = model.index(2, 0, vivienda);
        QCOMPARE(model.data(agua).toString(), QStringLiteral("Agua"));
        QCOMPARE(model.parent(agua), vivienda);
        QString cat, sub;
        QVERIFY(model.categoryOf(agua, &cat, &sub));
        QCOMPARE(cat, QStringLiteral("Vivienda"));
        QCOMPARE(sub, QStringLiteral("Agua"));

        // Children keep their parent when an earlier category goes.
        const QPersistentModelIndex keep(agua);
        tree.removeCategory(0);
        QVERIFY(keep.isValid());
        QCOMPARE(keep.data().toString(), QStringLiteral("Agua"));
        // Removing category 0 moved Vivienda from row 7 to row 6, and the child has to report the
        // new row.
        QCOMPARE(keep.parent().row(), 6);
        tree.addSubCategory(6, "Nueva");
        tree.renameSubCategory(6, 0, "Seguros");
        tree.removeSubCategory(6, 1);
        tree.renameCategory(6, "Casa");
        QCOMPARE(model.data(model.index(6, 0)).toString(), QStringLiteral("Casa"));
        // Ten subcategories, plus the one added, less the one removed; renaming does not alter the
        // count.
        QCOMPARE(model.rowCount(model.index(6, 0)), 10);
        tree.addCategory("Otra", {"a", "b"});
        // The 13 defaults, less the one removed, plus "Otra".
        QCOMPARE(model.rowCount(), 13);
        tree.clear();
        QCOMPARE(model.rowCount(), 0);
    }
};

// Runs without a graphical application, which is possible because messages go to ScriptedUi and
// the model is used without a view. The moc file is included below because the Q_OBJECT class is
// declared in a source file.
QTEST_GUILESS_MAIN(TestSharedFile)
#include "tst_sharedfile.moc"
