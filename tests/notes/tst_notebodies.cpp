#include "Account.h"
#include "CategoryTree.h"
#include "NoteBodies.h"
#include "SharedFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

using namespace NoteBodies;

namespace {
const QDateTime kMoment(QDate(2026, 3, 4), QTime(5, 6, 7, 89));

QString hugeBody()
{
    QString s = QStringLiteral("<html><body>");
    for (int i = 0; s.size() < 2 * 1024 * 1024; ++i)
        s += QStringLiteral("<p>Línea %1 con acentos áéíóú ñ € &amp; <b>negrita</b></p>\n").arg(i);
    return s + QStringLiteral("</body></html>");
}
} // namespace

class TestNoteBodies : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_folders = std::make_unique<IsolatedFolders>(); }

    // What is saved is read back unchanged, whatever it holds.
    void bodyRoundTrip_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("markup") << QStringLiteral("<p><b>Negrita</b> <i>cursiva</i> <u>sub</u> <s>tachado</s></p>"
                                                  "<ul><li>uno</li><li>dos</li></ul><p align=\"center\">centro</p>");
        QTest::newRow("accents and symbols") << QStringLiteral("Pingüino, camión, año, €, ©, «», \u4E2D\u6587, \U0001F600");
        QTest::newRow("image dropped in") << QStringLiteral("<p>Recibo:<img src=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==\" /></p>");
        QTest::newRow("malformed html") << QStringLiteral("<b><i>sin cerrar <table><tr><td>celda</tr></i> </p> <<>> &unknown; &#xFFFFFFFF;");
        QTest::newRow("rtf text") << QStringLiteral("{\\rtf1\\ansi\\deff0 {\\fonttbl {\\f0 Arial;}} \\b hola\\b0 \\'e9 }");
        QTest::newRow("script and controls") << QStringLiteral("<script>alert(1)</script>\t\r\n\x01\x1F end");
        QTest::newRow("empty") << QString();
        QTest::newRow("huge") << hugeBody();
    }
    void bodyRoundTrip()
    {
        QFETCH(QString, html);
        QTemporaryDir dir;
        Note n;
        n.Name = QStringLiteral("Seguro");
        QVERIFY(save(dir.path(), n, html, kMoment));
        QCOMPARE(n.Memo, QStringLiteral("20260304050607089.html"));
        QCOMPARE(ReadAll(dir.filePath(n.Memo)), html.toUtf8());
        const Body b = load(dir.path(), n);
        QCOMPARE(b.kind, Body::Html);
        QCOMPARE(b.text, html);

        // The editor's own form is stable: shown, saved, shown again, the same.
        QTextDocument doc;
        doc.setHtml(b.text);
        const QString first = doc.toHtml();
        QVERIFY(save(dir.path(), n, first, kMoment.addSecs(5)));
        QCOMPARE(n.Memo, QStringLiteral("20260304050607089.html")); // the same file, written over
        QTextDocument again;
        again.setHtml(load(dir.path(), n).text);
        QCOMPARE(again.toHtml(), first);
    }

    // Body files written elsewhere, in another encoding.
    void decodesOtherEncodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9 \xe2\x82\xac") << QStringLiteral("café €");
        QTest::newRow("utf-8 bom") << QByteArray("\xef\xbb\xbf\xc3\xb1") << QStringLiteral("ñ");
        QTest::newRow("windows-1252") << QByteArray("caf\xe9 \x80 \xf1") << QStringLiteral("café € ñ");
        QTest::newRow("utf-16le bom") << QByteArray("\xff\xfeh\0i\0", 6) << QStringLiteral("hi");
        QTest::newRow("lone continuation bytes") << QByteArray("\x80\xbf") << QStringLiteral("€¿");
    }
    void decodesOtherEncodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QTemporaryDir dir;
        writeAll(dir.filePath(QStringLiteral("x.html")), bytes);
        Note n;
        n.Memo = QStringLiteral("x.html");
        const Body b = load(dir.path(), n);
        QCOMPARE(b.kind, Body::Html);
        QCOMPARE(b.text, text);
    }

    // A memo that is no body file name is the body itself; one that would lead
    // out of the notes folder is never used as a path.
    void memoKinds_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<bool>("bodyName");
        QTest::newRow("plain text") << QStringLiteral("línea1\nlínea2") << false;
        QTest::newRow("body file") << QStringLiteral("20240101120000000.html") << true;
        QTest::newRow("upper case extension") << QStringLiteral("20240101120000000.HTML") << true;
        QTest::newRow("parent folder") << QStringLiteral("../secreto.html") << false;
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd.html") << false;
        QTest::newRow("sub folder") << QStringLiteral("a/b.html") << false;
        QTest::newRow("backslash") << QStringLiteral("..\\b.html") << false;
        QTest::newRow("dot dot") << QStringLiteral("..") << false;
        QTest::newRow("legacy") << QStringLiteral("20090101120000000.rvf") << false;
    }
    void memoKinds()
    {
        QFETCH(QString, memo);
        QFETCH(bool, bodyName);
        QCOMPARE(isBodyFileName(memo), bodyName);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("Notas"));
        QVERIFY(QDir().mkpath(folder));
        writeAll(root.filePath(QStringLiteral("secreto.html")), "no");
        Note n;
        n.Memo = memo;
        const Body b = load(folder, n);
        if (!bodyName && !memo.endsWith(QLatin1String(".rvf"))) {
            QCOMPARE(b.kind, Body::PlainText);
            QCOMPARE(b.text, memo);
        }
        // Saving never writes outside the folder, nor over another name kind.
        QVERIFY(save(folder, n, QStringLiteral("<p>x</p>"), kMoment));
        QVERIFY(isBodyFileName(n.Memo));
        QVERIFY(QFileInfo::exists(QDir(folder).filePath(n.Memo)));
        QCOMPARE(ReadAll(root.filePath(QStringLiteral("secreto.html"))), QByteArray("no"));
    }

    // An older ".rvf" body is shown as such and never written over.
    void legacyBodyKept()
    {
        QTemporaryDir dir;
        const QByteArray rvf("-8 1 0\x00\x01\x02 binario", 16);
        writeAll(dir.filePath(QStringLiteral("20090101120000000.rvf")), rvf);
        Note n;
        n.Memo = QStringLiteral("20090101120000000.rvf");
        const Body b = load(dir.path(), n);
        QCOMPARE(b.kind, Body::Unreadable);
        QVERIFY(!b.warning.isEmpty());
        QVERIFY(save(dir.path(), n, QStringLiteral("nuevo"), kMoment));
        QCOMPARE(n.Memo, QStringLiteral("20260304050607089.html"));
        QCOMPARE(ReadAll(dir.filePath(QStringLiteral("20090101120000000.rvf"))), rvf);
    }

    void namesDoNotCollide()
    {
        QTemporaryDir dir;
        Note a, b;
        QVERIFY(save(dir.path(), a, QStringLiteral("a"), kMoment));
        QVERIFY(save(dir.path(), b, QStringLiteral("b"), kMoment));
        QCOMPARE(a.Memo, QStringLiteral("20260304050607089.html"));
        QCOMPARE(b.Memo, QStringLiteral("20260304050607090.html"));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{17}\\.html$")).match(newBodyFileName(dir.path(), QDateTime::currentDateTime())).hasMatch());
    }

    // A body that can't be written leaves the note as it was.
    void failedSaveKeepsNote()
    {
        QTemporaryDir dir;
        writeAll(dir.filePath(QStringLiteral("Notas")), "un archivo, no una carpeta");
        Note n;
        n.Memo = QStringLiteral("texto antiguo");
        QString error;
        QVERIFY(!save(dir.filePath(QStringLiteral("Notas")), n, QStringLiteral("<p>nuevo</p>"), kMoment, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(n.Memo, QStringLiteral("texto antiguo"));
    }

    // The notes' entries go through the shared file unchanged.
    void notesThroughSharedFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("payee");
        QTest::newRow("body file") << "Seguro" << "01/02/2026" << "20260304050607089.html" << "Mapfre";
        QTest::newRow("plain memo with lines") << "Niño & <casa>" << "" << "línea1\nlínea2" << "Peña";
        QTest::newRow("euro and far characters") << "Cuota €" << "31/12/2099" << "importe 5 € \u4E2D" << "";
    }
    void notesThroughSharedFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, date);
        QFETCH(QString, memo);
        QFETCH(QString, payee);
        Account data;
        CategoryTree tree;
        auto *n = new Note{name, date, memo, payee};
        data.Notes.append(n);
        const QByteArray doc = buildSharedDocument(data, tree);
        Account back;
        CategoryTree backTree;
        QString error;
        QVERIFY2(readSharedDocument(doc, back, backTree, &error), qPrintable(error));
        QCOMPARE(back.Notes.count(), 1);
        const Note *r = back.Notes.first();
        QCOMPARE(r->Name, name);
        QCOMPARE(r->Date, date);
        QCOMPARE(r->Memo, memo);
        QCOMPARE(r->Payee, payee);
    }

    void dueNotes_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("due");
        QTest::newRow("today") << "10/06/2026" << true;
        QTest::newRow("today + 31") << "11/07/2026" << true;
        QTest::newRow("today + 32") << "12/07/2026" << false;
        QTest::newRow("yesterday") << "09/06/2026" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("not a date") << "31/02/2026" << false;
    }
    void dueNotes()
    {
        QFETCH(QString, date);
        QFETCH(bool, due);
        Note n;
        n.Date = date;
        QCOMPARE(isDue(n, QDate(2026, 6, 10), 31), due);
    }

    void addingNotes()
    {
        NoteList notes;
        Note *added = nullptr;
        QCOMPARE(add(notes, QStringLiteral("Seguro; coche"), QStringLiteral("01/01/2026"), QStringLiteral("Mapfre"), &added),
                 AddResult::Added);
        QCOMPARE(added->Name, QStringLiteral("Seguro  coche"));
        QVERIFY(added->Memo.isEmpty());
        QCOMPARE(add(notes, QStringLiteral("   "), QString(), QString()), AddResult::NameMissing);
        QCOMPARE(add(notes, QStringLiteral("SEGURO  COCHE"), QString(), QString()), AddResult::Duplicate);
        QCOMPARE(notes.count(), 1);
        QCOMPARE(find(notes, QStringLiteral("seguro  coche")), added);
    }

private:
    std::unique_ptr<IsolatedFolders> m_folders;
};

QTEST_MAIN(TestNoteBodies)
#include "tst_notebodies.moc"
