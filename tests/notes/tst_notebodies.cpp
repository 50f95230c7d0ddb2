#include "Account.h"
#include "CategoryTree.h"
#include "NoteBodies.h"
#include "NoteDocument.h"
#include "SharedFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QtTest>

#include <atomic>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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
// Every file opened in the watched places while it lives (inotify: this
// sees opens by any code of the process, Qt's included).
class OpenWatch
{
public:
    OpenWatch() : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool watch(const QString &path)
    {
        const int wd = inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS);
        if (wd < 0)
            return false;
        m_paths.insert(wd, path);
        return true;
    }
    // "path" or "folder/name" for each open or read since the last call.
    QStringList opened()
    {
        QStringList out;
        alignas(inotify_event) char buffer[8192];
        ssize_t n;
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char *p = buffer; p < buffer + n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(p);
                QString what = m_paths.value(e->wd);
                if (e->len > 0)
                    what += QLatin1Char('/') + QString::fromLocal8Bit(e->name);
                if (!out.contains(what))
                    out << what;
                p += sizeof(inotify_event) + e->len;
            }
        }
        return out;
    }

private:
    int m_fd;
    QHash<int, QString> m_paths;
};

QString pngDataAddress(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

} // namespace

class TestNoteBodies : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_folders = std::make_unique<IsolatedFolders>(); }

    // A body shown or printed reaches nothing outside itself: pictures and
    // style sheets named by path, file address, "../" or a device load
    // nothing (no file is even opened, a pipe does not block); pictures held
    // in the body itself ("data:", as the editor stores them) are shown.
    void bodyLoadsNothingFromOutside()
    {
        QTemporaryDir dir;
        const QDir folder(dir.path());
        QVERIFY(folder.mkpath(QStringLiteral("Notas")));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(folder.filePath(QStringLiteral("foto.png"))));
        QVERIFY(picture.save(folder.filePath(QStringLiteral("Notas/dentro.png"))));
        writeAll(folder.filePath(QStringLiteral("estilo.css")), "p { color: #ff0000; font-size: 40pt }");
        // A file of the system, by absolute path (one of ours: a watch on a real
        // one would see every other program on the machine that reads it).
        writeAll(folder.filePath(QStringLiteral("passwd")), "root:x:0:0::/root:/bin/sh\n");
        const QString fifo = folder.filePath(QStringLiteral("tubo"));
        QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        // Held open for writing, so that a reader would not block on opening
        // it; closed after a while, so that a reader would not wait for ever.
        const int fifoFd = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
        QVERIFY(fifoFd >= 0);
        std::atomic<bool> finished {false};
        std::thread guard([&] {
            for (int i = 0; i < 100 && !finished; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ::close(fifoFd);
        });

        OpenWatch opens;
        QVERIFY(opens.watch(dir.path()));
        QVERIFY(opens.watch(folder.filePath(QStringLiteral("Notas"))));

        const QString inside = pngDataAddress(12);
        const QString html =
            QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"%1\">"
                           "<style>@import url(\"%1\");</style></head><body>"
                           "<p>Texto</p>"
                           "<img src=\"%5\"><img src=\"%2\"><img src=\"file://%2\">"
                           "<img src=\"../foto.png\"><img src=\"dentro.png\"><img src=\"%3\">"
                           "<img src=\"/dev/zero\"><img src=\"qrc:/qt-project.org/qmessagebox/images/qtlogo-64.png\">"
                           "<img src=\"http://127.0.0.1:1/x.png\">"
                           "<table background=\"%2\"><tr><td>celda</td></tr></table>"
                           "<img src=\"%4\"></body></html>")
                .arg(folder.filePath(QStringLiteral("estilo.css")), folder.filePath(QStringLiteral("foto.png")), fifo,
                     inside, folder.filePath(QStringLiteral("passwd")));

        NoteDocument doc;
        doc.setHtml(html);
        doc.setPageSize(QSizeF(600, 800));
        QVERIFY(doc.pageCount() >= 1);
        QVERIFY(doc.documentLayout()->documentSize().height() > 0);
        // Printing lays out a copy: the same rule holds there.
        const std::unique_ptr<NoteDocument> copy = NoteDocument::copyOf(doc);
        copy->setPageSize(QSizeF(600, 800));
        QVERIFY(copy->pageCount() >= 1);
        finished = true;
        guard.join();

        QCOMPARE(opens.opened(), QStringList());
        QVERIFY(doc.refusedResources() >= 10);
        // The style sheet did not apply.
        const QTextCharFormat f = doc.begin().charFormat();
        QVERIFY(f.foreground().color() != QColor(Qt::red));
        QVERIFY(f.fontPointSize() != 40);
        // The picture held in the body is there.
        const QImage shown = doc.resource(QTextDocument::ImageResource, QUrl(inside)).value<QImage>();
        QCOMPARE(shown.size(), QSize(12, 12));
        const QImage copied = copy->resource(QTextDocument::ImageResource, QUrl(inside)).value<QImage>();
        QCOMPARE(copied.size(), QSize(12, 12));
        // The text is all there.
        QVERIFY(doc.toPlainText().contains(QStringLiteral("Texto")));
        QVERIFY(copy->toPlainText().contains(QStringLiteral("celda")));
    }

    // A body beyond what is shown is refused with a message and kept: not
    // read whole, and not to be written over from the editor. Pictures held
    // in the body don't count towards its text.
    void bodyTooLargeIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("warning"); // empty: shown
        QTest::newRow("50 MB file")
            << "sparse" << "La nota \"20240101120000000.html\" ocupa 50 MB (el límite es 32 MB), más de lo que el "
                           "programa puede mostrar e imprimir. El archivo no se ha abierto ni se modificará.";
        QTest::newRow("9 MB of text")
            << "text" << "La nota \"20240101120000000.html\" tiene 9217 KB de texto sin contar las imágenes (el límite "
                         "es 8192 KB), más de lo que el programa puede mostrar e imprimir. El archivo no se ha abierto "
                         "ni se modificará.";
        QTest::newRow("20 MB of pictures, a little text") << "pictures" << QString();
        QTest::newRow("text just within") << "within" << QString();
    }
    void bodyTooLargeIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, warning);
        QTemporaryDir dir;
        const QString name = QStringLiteral("20240101120000000.html");
        const QString path = dir.filePath(name);
        if (kind == "sparse") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.write("<p>nota</p>") > 0);
            QVERIFY(f.resize(50 * 1024 * 1024)); // the rest a hole on disk
        } else if (kind == "text") {
            writeAll(path, QByteArray("<p>") + QByteArray(9 * 1024 * 1024, 'a') + "</p>"); // 9,437,191 characters
        } else if (kind == "pictures") {
            QByteArray body = "<p>Recibos</p>";
            for (int i = 0; i < 4; ++i)
                body += "<img src=\"data:image/png;base64," + QByteArray(5 * 1024 * 1024, 'A') + "\">";
            writeAll(path, body);
        } else {
            writeAll(path, QByteArray(8 * 1024 * 1024 - 7, 'b').prepend("<p>").append("</p>"));
        }
        Note n;
        n.Memo = name;
        const Body b = load(dir.path(), n);
        if (warning.isEmpty()) {
            QCOMPARE(b.kind, Body::Html);
            QVERIFY(!b.readOnly);
            QVERIFY(b.warning.isEmpty());
            QCOMPARE(b.text.size(), QFileInfo(path).size());
            return;
        }
        QCOMPARE(b.kind, Body::Unreadable);
        QVERIFY(b.readOnly);
        QVERIFY(b.text.isEmpty());
        QCOMPARE(b.warning, warning);
    }

    void textWithoutPictures_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("size");
        QTest::newRow("no picture") << "<p>abc</p>" << 10;
        QTest::newRow("double quotes") << "<img src=\"data:image/png;base64,QUJD\">" << 12;
        QTest::newRow("single quotes") << "<img src='data:image/png;base64,QUJD'>x" << 13;
        QTest::newRow("data: as text counts") << "<p>data: 12</p>" << 15;
        QTest::newRow("unclosed") << "<img src=\"data:image/png;base64,QUJD" << 10;
    }
    void textWithoutPictures()
    {
        QFETCH(QString, html);
        QFETCH(int, size);
        QCOMPARE(int(textSizeWithoutPictures(html)), size);
    }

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
