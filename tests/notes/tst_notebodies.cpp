/*
 * Checks how the text of a note is stored, read back, limited and shown. A Note's Memo holds
 * either the text itself or the name of a body file: save() writes the body and puts the file name
 * in Memo, and load() turns Memo into a Body with a kind, a text, a warning and a read-only mark.
 * NoteDocument then lays out such a body, and the tests watch the disk to see that it opens
 * nothing. Cases with several inputs come from a "_data" slot, and each row runs the slot of the
 * same name with its own temporary folder or document.
 */
#include "model/Account.h"
#include "model/CategoryTree.h"
#include "notes/NoteBodies.h"
#include "notes/NoteDocument.h"
#include "storage/SharedFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QPainter>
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
// Given to save() as the time of saving, which makes file names predictable: date, time and three
// digits of milliseconds give "20260304050607089.html". With 89 ms the padding zero shows in the
// expected name too.
const QDateTime kMoment(QDate(2026, 3, 4), QTime(5, 6, 7, 89));

QString hugeBody()
{
    // Size here is in UTF-16 units, and the loop stops at the first line that reaches 2,097,152 of
    // them. The UTF-8 file is larger, as an accented letter takes two bytes and the euro sign
    // three. The number in each line makes a lost or repeated stretch show up when the text is
    // compared.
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
    // IN_NONBLOCK is what lets opened() empty the queue and return: with no event left, read()
    // gives -1 and the loop ends, where a blocking descriptor would wait for the next event.
    OpenWatch() : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A watch on a folder reports the folder and its direct entries, not what lies deeper, so a
    // sub folder needs a call of its own. Nothing from before the call is reported, so files of
    // the set-up are to be written first. Callers must check the result: without a watch, an empty
    // opened() would prove nothing.
    bool watch(const QString &path)
    {
        const int wd = inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS);
        if (wd < 0)
            return false;
        // Events carry the watch number and not the path, so the path is kept here for opened() to
        // look up.
        m_paths.insert(wd, path);
        return true;
    }
    // "path" or "folder/name" for each open or read since the last call.
    QStringList opened()
    {
        QStringList out;
        // The events are read in place through a cast, so the buffer needs the alignment of
        // inotify_event. It must also have room for one event with the longest file name, or
        // read() would fail; 8192 bytes hold many.
        alignas(inotify_event) char buffer[8192];
        ssize_t n;
        // One read() returns several whole events, never part of one, so the inner loop can walk
        // the buffer without carrying a remainder over to the next read.
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char *p = buffer; p < buffer + n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(p);
                QString what = m_paths.value(e->wd);
                // A name comes only with events on an entry of a watched folder; for the folder
                // itself the length is 0 and its path stands alone. The name is padded with zero
                // bytes, and the conversion stops at the first.
                if (e->len > 0)
                    what += QLatin1Char('/') + QString::fromLocal8Bit(e->name);
                // Opening and reading the same file give separate events; the list names it once.
                if (!out.contains(what))
                    out << what;
                // The length includes the padding, so this lands exactly on the next event.
                p += sizeof(inotify_event) + e->len;
            }
        }
        return out;
    }

private:
    // Is -1 if inotify could not be started; adding a watch then fails and watch() returns false.
    int m_fd;
    QHash<int, QString> m_paths;
};

// Gives a square picture as a "data:" address. Each test picks its own side, such as 12 or 6, so
// that the size of the decoded picture tells that this one was shown.
QString pngDataAddress(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    // The colour must differ from pure red: the pictures on disk are red, and
    // svgPicturesReachNothing() fails on any red pixel, while this picture is drawn on the same
    // canvas.
    image.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

} // namespace

// QtTest runs the private slots in the order they are declared, and before a slot "x" it calls
// "x_data", if there is one, to fill the table that QFETCH reads. The rows share no notes or
// folders; the one thing kept between tests is m_folders.
class TestNoteBodies : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this once before the first test, so the folders are in place for all of them
    // and stay until the test object is destroyed.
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
        // Both pictures really exist, so a reference that loads nothing was refused and did not
        // merely fail to find its file.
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
        // Written by the test and read by the guard thread, hence atomic. The guard checks it
        // every 50 ms, up to 100 times, so it holds the pipe for about 5 seconds at most.
        std::atomic<bool> finished {false};
        std::thread guard([&] {
            for (int i = 0; i < 100 && !finished; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ::close(fifoFd);
        });

        // Started only now, after the pictures, the style sheet and the pipe were made and opened;
        // their own opens would otherwise be in the list.
        OpenWatch opens;
        QVERIFY(opens.watch(dir.path()));
        // The watch on the parent does not see inside "Notas", where "dentro.png" is.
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
        // Setting the HTML is not enough for this test: pictures are asked for when the text is
        // laid out. The page size and the page count make that layout happen here, while the watch
        // is running.
        doc.setPageSize(QSizeF(600, 800));
        QVERIFY(doc.pageCount() >= 1);
        QVERIFY(doc.documentLayout()->documentSize().height() > 0);
        // Printing lays out a copy: the same rule holds there.
        const std::unique_ptr<NoteDocument> copy = NoteDocument::copyOf(doc);
        copy->setPageSize(QSizeF(600, 800));
        QVERIFY(copy->pageCount() >= 1);
        // Set before the join, so the guard stops at its next check and does not use up its 5
        // seconds.
        finished = true;
        guard.join();

        // Listing one of the folders would count as well, since opening a watched folder is an
        // event too.
        QCOMPARE(opens.opened(), QStringList());
        // The body names ten different outside addresses in twelve places: the style sheet appears
        // twice (link and @import), and "foto.png" by plain path twice (picture and table
        // background). Ten is therefore the least to expect, whether or not a repeated address is
        // counted again.
        QVERIFY(doc.refusedResources() >= 10);
        // The style sheet did not apply.
        const QTextCharFormat f = doc.begin().charFormat();
        // Red and 40 points are what "estilo.css" sets for paragraphs, so either one here would
        // mean that it was read.
        QVERIFY(f.foreground().color() != QColor(Qt::red));
        QVERIFY(f.fontPointSize() != 40);
        // The picture held in the body is there.
        const QImage shown = doc.resource(QTextDocument::ImageResource, QUrl(inside)).value<QImage>();
        QCOMPARE(shown.size(), QSize(12, 12));
        const QImage copied = copy->resource(QTextDocument::ImageResource, QUrl(inside)).value<QImage>();
        QCOMPARE(copied.size(), QSize(12, 12));
        // The text is all there.
        QVERIFY(doc.toPlainText().contains(QStringLiteral("Texto")));
        // The cell comes after the refused pictures, so finding it shows that the refusals did not
        // cut the rest of the body short.
        QVERIFY(copy->toPlainText().contains(QStringLiteral("celda")));
    }

    // A picture held in the body is decoded only from the bytes of a plain
    // raster format: an SVG, by any of the routes it has to name something
    // else (a picture, a part of another file, a filter's picture, a style's
    // address, an entity, an SVG inside it), is refused whatever its label,
    // and nothing is opened (a pipe among the targets: a read of it would wait
    // for ever, so a guard releases it and the test fails).
    void svgPicturesReachNothing_data()
    {
        // The type announced in the "data:" address. It is part of the row because the refusal
        // must not depend on it: two rows pass an SVG off as a PNG or a JPEG.
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("svg"); // %1 the folder's path
        const QString head = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"20\" height=\"20\">");
        QTest::newRow("image to a file") << "image/svg+xml" << head + "<image xlink:href=\"%1/foto.png\" width=\"20\" height=\"20\"/></svg>";
        QTest::newRow("image to a file address") << "image/svg+xml" << head + "<image xlink:href=\"file://%1/foto.png\" width=\"20\" height=\"20\"/></svg>";
        QTest::newRow("image to a pipe") << "image/svg+xml" << head + "<image xlink:href=\"%1/tubo\" width=\"20\" height=\"20\"/></svg>";
        QTest::newRow("image to a device") << "image/svg+xml" << head + "<image href=\"%1/dispositivo\" width=\"20\" height=\"20\"/></svg>";
        QTest::newRow("use of another file") << "image/svg+xml" << head + "<use xlink:href=\"%1/otro.svg#r\"/></svg>";
        // The filter does nothing until a shape uses it, so the rectangle refers to it; "feImage"
        // is what names the file.
        QTest::newRow("feImage") << "image/svg+xml"
                                 << head + "<filter id=\"f\"><feImage xlink:href=\"%1/foto.png\"/></filter>"
                                           "<rect width=\"20\" height=\"20\" filter=\"url(#f)\"/></svg>";
        // Three routes in one picture: an imported sheet, a fill in a rule and a fill in an
        // attribute, the last one leading to the pipe.
        QTest::newRow("style url") << "image/svg+xml"
                                   << head + "<style>@import url(\"%1/estilo.css\"); rect { fill: url(%1/foto.png) }</style>"
                                             "<rect width=\"20\" height=\"20\" style=\"fill:url(file://%1/tubo)\"/></svg>";
        QTest::newRow("external entity") << "image/svg+xml"
                                         << "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY e SYSTEM \"file://%1/passwd\">]>"
                                            + head + "<text y=\"10\">&e;</text></svg>";
        // INNER is replaced in the test by the base64 text of a second SVG that names the pipe, so
        // a reader that decoded the outer one would still have a nested one to follow.
        QTest::newRow("nested data address")
            << "image/svg+xml"
            << head + "<image width=\"20\" height=\"20\" xlink:href=\"data:image/svg+xml;base64,INNER\"/></svg>";
        QTest::newRow("labelled png") << "image/png" << head + "<image xlink:href=\"%1/foto.png\" width=\"20\" height=\"20\"/></svg>";
        // The blanks put the first "<" at the fourth byte, so looking at the very first byte alone
        // would not tell that this is markup.
        QTest::newRow("labelled jpeg, blanks first") << "image/jpeg" << "  \n" + head + "<image xlink:href=\"%1/tubo\" width=\"20\" height=\"20\"/></svg>";
    }
    void svgPicturesReachNothing()
    {
        QFETCH(QString, label);
        QFETCH(QString, svg);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        QImage picture(20, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(folder.filePath(QStringLiteral("foto.png"))));
        // Each target named in the rows exists in the folder, so following any of them would
        // succeed and leave a trace in the watch.
        writeAll(folder.filePath(QStringLiteral("otro.svg")),
                 "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect id=\"r\" width=\"20\" height=\"20\" fill=\"red\"/></svg>");
        writeAll(folder.filePath(QStringLiteral("estilo.css")), "rect { fill: red }");
        writeAll(folder.filePath(QStringLiteral("passwd")), "root:x:0:0::/root:/bin/sh\n");
        const QString fifo = folder.filePath(QStringLiteral("tubo"));
        QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        // A stand-in for a device: a pipe too, that no one ever writes to.
        QVERIFY(mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("dispositivo"))).constData(), 0600) == 0);
        // Held open for writing, so that a reader gets as far as reading and
        // waits there. After a while the guard lets the test end: it closes
        // them (a read then ends) and keeps opening them for writing (so that
        // an open for reading ends too), and the test fails.
        const QList<QByteArray> pipes = {QFile::encodeName(fifo), QFile::encodeName(folder.filePath(QStringLiteral("dispositivo")))};
        QList<int> held;
        for (const QByteArray &pipe : pipes) {
            // On Linux, opening a pipe for reading and writing at once succeeds without anyone at
            // the other end, where opening it for writing alone without waiting would fail.
            held << ::open(pipe.constData(), O_RDWR | O_NONBLOCK);
            QVERIFY(held.last() >= 0);
        }
        std::atomic<bool> finished {false};
        // Tells a normal end from a timeout. It becomes true only if the test had not finished
        // after 200 waits of 50 ms, about 10 seconds, which happens when something is stuck on a
        // pipe.
        std::atomic<bool> released {false};
        std::thread guard([&] {
            for (int i = 0; i < 200 && !finished; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Worked out before the pipes are closed: closing them may let the test go on and set
            // "finished", and the timeout would then be lost.
            released = !finished;
            for (int fd : held)
                ::close(fd);
            // Runs only after a timeout. Opening for writing without waiting fails at once if no
            // one is reading, and otherwise wakes whoever waits in open(). It is repeated because
            // several pipes, or the same one several times, may be tried before the test ends.
            while (!finished) {
                for (const QByteArray &pipe : pipes)
                    if (const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK); fd >= 0)
                        ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });

        OpenWatch opens;
        QVERIFY(opens.watch(dir.path()));
        // The SVG inside another one names the pipe.
        const QByteArray inner = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                                "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><image "
                                                "xlink:href=\"%1/tubo\" width=\"20\" height=\"20\"/></svg>")
                                     .arg(dir.path())
                                     .toUtf8();
        // The row's text is copied first, since replace() changes the string it works on. Every
        // "%1" becomes the folder's path; INNER goes last and already carries its path inside the
        // base64 text.
        const QString svgText = QString(svg).replace(QStringLiteral("%1"), dir.path()).replace(QStringLiteral("INNER"), QString::fromLatin1(inner.toBase64()));
        const QString address = QStringLiteral("data:%1;base64,").arg(label) + QString::fromLatin1(svgText.toUtf8().toBase64());
        const QString inside = pngDataAddress(6);
        NoteDocument doc;
        doc.setHtml(QStringLiteral("<p>Antes</p><p><img src=\"%1\" width=\"20\" height=\"20\"><img src=\"%2\"></p><p>Después</p>")
                        .arg(address, inside));
        doc.setPageSize(QSizeF(400, 600));
        QVERIFY(doc.pageCount() >= 1);
        QImage canvas(400, 600, QImage::Format_ARGB32);
        // A new QImage has undefined pixels; without the fill, the search for red below could meet
        // leftovers from memory.
        canvas.fill(Qt::white);
        {
            // The block ends this painter before the copy's painter starts on the same canvas, as
            // an image takes one active painter at a time.
            QPainter painter(&canvas);
            doc.drawContents(&painter);
        }
        // Printing lays out and draws a copy.
        const std::unique_ptr<NoteDocument> copy = NoteDocument::copyOf(doc);
        copy->setPageSize(QSizeF(400, 600));
        QVERIFY(copy->pageCount() >= 1);
        {
            QPainter painter(&canvas);
            copy->drawContents(&painter);
        }
        finished = true;
        guard.join();
        // Checked before the rest, as it explains best what went wrong when the guard had to step
        // in.
        QVERIFY2(!released, "a pipe named by the picture was read");
        QCOMPARE(opens.opened(), QStringList());

        // Exactly one: of the two pictures in the body, the SVG is refused and the PNG is not.
        // What the SVG names adds nothing, because its content is not followed, and laying out and
        // drawing the same picture must not count it twice.
        QCOMPARE(doc.refusedResources(), 1);
        // Nothing of the red picture on disk made it into the note.
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                QVERIFY(canvas.pixelColor(x, y) != QColor(Qt::red));
        // The picture in the body beside it shows.
        QCOMPARE(doc.resource(QTextDocument::ImageResource, QUrl(inside)).value<QImage>().size(), QSize(6, 6));
        // The paragraph after the pictures is still there, in the copy as well.
        QVERIFY(copy->toPlainText().contains(QStringLiteral("Después")));
    }

    // The raster formats are decoded from their bytes, whatever the label;
    // anything else is no picture.
    void picturesToldByTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("format"); // written with Qt's own writer; empty: raw bytes below
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decoded");
        QTest::newRow("png") << QByteArray("PNG") << QByteArray() << true;
        QTest::newRow("jpeg") << QByteArray("JPEG") << QByteArray() << true;
        QTest::newRow("bmp") << QByteArray("BMP") << QByteArray() << true;
        // A 1 x 1 GIF (Qt writes none).
        QTest::newRow("gif") << QByteArray()
                             << QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7") << true;
        // A well-formed SVG with nothing outside to reach: it is refused for its format and not
        // for what it names.
        QTest::newRow("svg") << QByteArray()
                             << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect width=\"4\" height=\"4\"/></svg>")
                             << false;
        QTest::newRow("xpm") << QByteArray() << QByteArray("/* XPM */\nstatic char *x[] = {\"1 1 1 1\", \"a c #000000\", \"a\"};\n") << false;
        QTest::newRow("empty") << QByteArray() << QByteArray() << false;
        // The signature alone does not make a picture: the bytes begin as a PNG does but can't be
        // decoded, so the result must be null.
        QTest::newRow("png signature, garbage after") << QByteArray() << QByteArray("\x89PNG\r\n\x1a\n<svg/>") << false;
    }
    void picturesToldByTheirBytes()
    {
        QFETCH(QByteArray, format);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decoded);
        if (!format.isEmpty()) {
            QImage image(5, 3, QImage::Format_RGB32);
            image.fill(Qt::blue);
            // The buffer writes straight into "bytes", so from here on the rows with a format and
            // those with raw bytes are handled alike.
            QBuffer buffer(&bytes);
            QVERIFY(buffer.open(QIODevice::WriteOnly));
            QVERIFY(image.save(&buffer, format.constData()));
        }
        const QImage image = NoteDocument::decodePicture(bytes);
        QCOMPARE(!image.isNull(), decoded);
        // In a body, under any label.
        for (const QString &label : {QStringLiteral("image/png"), QStringLiteral("image/svg+xml")}) {
            // A new document for each label, so that the count of refusals starts from zero.
            NoteDocument doc;
            const QString address = QStringLiteral("data:%1;base64,%2").arg(label, QString::fromLatin1(bytes.toBase64()));
            doc.setHtml(QStringLiteral("<img src=\"%1\">").arg(address));
            QVERIFY(doc.pageCount() >= 1);
            QCOMPARE(doc.refusedResources(), decoded ? 0 : 1);
            // The sizes are those of the pictures themselves: 1 x 1 for the GIF given as bytes, 5
            // x 3 for those written above.
            if (decoded)
                QCOMPARE(doc.resource(QTextDocument::ImageResource, QUrl(address)).value<QImage>().size(),
                         format.isEmpty() ? QSize(1, 1) : QSize(5, 3));
        }
    }

    // A body beyond what is shown is refused with a message and kept: not
    // read whole, and not to be written over from the editor. Pictures held
    // in the body don't count towards its text. A body whose layout would
    // hold the window (too many paragraphs, one too long) is refused too.
    void bodyTooLargeIsRefused_data()
    {
        // Chooses the branch that writes the file. The bodies are built in the test, so the table
        // itself holds no strings of many megabytes.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("warning"); // empty: shown
        const QString tail = QStringLiteral(", más de lo que el programa puede mostrar e imprimir. El archivo no se ha "
                                            "abierto ni se modificará.");
        QTest::newRow("50 MB file")
            << "sparse" << "La nota \"20240101120000000.html\" ocupa 50 MB (el límite es 32 MB)" + tail;
        // The figure is rounded up: 9,437,191 characters are a little over 9216 KB, so the message
        // says 9217.
        QTest::newRow("9 MB of text")
            << "text" << "La nota \"20240101120000000.html\" tiene 9217 KB de texto sin contar las imágenes (el límite "
                         "es 8192 KB)" + tail;
        QTest::newRow("20 MB of pictures, a little text") << "pictures" << QString();
        QTest::newRow("8 MB of text in paragraphs") << "within" << QString();
        // The letters and the 7 characters of the tags add up to 8,388,608, exactly 8192 KB. The
        // text limit lets that through, so the row reaches the check on paragraph length, which
        // reports the 8,388,601 letters.
        QTest::newRow("8 MB in one paragraph")
            << "one paragraph" << "La nota \"20240101120000000.html\" tiene un párrafo de 8388601 caracteres (el límite es "
                                  "100000)" + tail;
        QTest::newRow("a paragraph just within") << "long paragraph" << QString();
        // 400,000 short paragraphs, 8,288,916 characters: refused unread.
        QTest::newRow("400000 paragraphs")
            << "short paragraphs" << "La nota \"20240101120000000.html\" tiene 800002 párrafos y marcas de formato (el "
                                     "límite es 300000)" + tail;
        // With one mark for each paragraph, 120,000 stays under the 300,000 allowed for marks; it
        // is the later count of paragraphs that refuses it.
        QTest::newRow("120000 paragraphs")
            << "paragraphs" << "La nota \"20240101120000000.html\" tiene 120000 párrafos (el límite es 100000)" + tail;
        QTest::newRow("100000 paragraphs") << "paragraphs within" << QString();
        QTest::newRow("lines of preformatted text")
            << "pre" << "La nota \"20240101120000000.html\" tiene 150000 párrafos (el límite es 100000)" + tail;
        QTest::newRow("paragraph separators")
            << "separators" << "La nota \"20240101120000000.html\" tiene 100001 párrafos (el límite es 100000)" + tail;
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
            // The size on disk is what matters here: 50 MB is over the 32 MB limit although just a
            // few bytes were written.
            QVERIFY(f.resize(50 * 1024 * 1024)); // the rest a hole on disk
        } else if (kind == "text") {
            writeAll(path, QByteArray("<p>") + QByteArray(9 * 1024 * 1024, 'a') + "</p>"); // 9,437,191 characters
        } else if (kind == "pictures") {
            // About 20 MB of file, but only 62 characters count as text: 14 of the paragraph and
            // 12 for each of the four picture tags with its address left out.
            QByteArray body = "<p>Recibos</p>";
            for (int i = 0; i < 4; ++i)
                body += "<img src=\"data:image/png;base64," + QByteArray(5 * 1024 * 1024, 'A') + "\">";
            writeAll(path, body);
        } else if (kind == "within") {
            // 104 paragraphs of 80,000 letters and blanks: 8,320,728 characters.
            const QByteArray paragraph = "<p>" + QByteArray("palabra ").repeated(10000) + "</p>";
            writeAll(path, paragraph.repeated(104));
        } else if (kind == "one paragraph") {
            writeAll(path, QByteArray(8 * 1024 * 1024 - 7, 'b').prepend("<p>").append("</p>"));
        } else if (kind == "long paragraph") {
            // Two paragraphs of exactly 100,000 letters: the limit itself is allowed, and the
            // count must start again at the second one, or 200,000 would be refused.
            writeAll(path, "<p>" + QByteArray(100000, 'b') + "</p><p>" + QByteArray(100000, 'c') + "</p>");
        } else if (kind == "short paragraphs") {
            // Each line has two marks, the opening tag and the line end: 400,000 x 2, plus the
            // html and body tags, gives the 800,002 of the message.
            QByteArray body = "<html><body>";
            for (int i = 0; i < 400000; ++i)
                body += "<p>L\xc3\xadnea " + QByteArray::number(i) + "</p>\n";
            writeAll(path, body + "</body></html>");
        } else if (kind == "paragraphs") {
            writeAll(path, QByteArray("<p>a</p>").repeated(120000));
        } else if (kind == "paragraphs within") {
            writeAll(path, QByteArray("<p>a</p>").repeated(99999));
        } else if (kind == "pre") {
            // Inside "pre" a line end starts a new paragraph, so one single tag gives 150,000 of
            // them. Counting only tags would miss this.
            writeAll(path, "<pre>" + QByteArray("x\n").repeated(150000) + "</pre>");
        } else if (kind == "separators") {
            // Both spellings of the paragraph separator, decimal and hexadecimal with a leading
            // zero, split the text: 100,000 separators leave 100,001 pieces, one over the limit.
            writeAll(path, "<p>" + QByteArray("x&#8233;").repeated(50000) + QByteArray("y&#x02029;").repeated(50000) + "z</p>");
        }
        Note n;
        n.Memo = name;
        // Compared after load(), for shown and refused bodies alike: reading a note must leave its
        // file as it is, byte for byte.
        const QByteArray before = ReadAll(path);
        const Body b = load(dir.path(), n);
        QCOMPARE(ReadAll(path), before);
        if (warning.isEmpty()) {
            QCOMPARE(b.kind, Body::Html);
            QVERIFY(!b.readOnly);
            QVERIFY(b.warning.isEmpty());
            // Compares characters with bytes, which works because the bodies shown here are plain
            // ASCII. A new row with accents would need another check, as its file has more bytes
            // than the text has characters.
            QCOMPARE(b.text.size(), QFileInfo(path).size());
            return;
        }
        QCOMPARE(b.kind, Body::Unreadable);
        QVERIFY(b.readOnly);
        QVERIFY(b.text.isEmpty());
        QCOMPARE(b.warning, warning);
    }

    // A plain memo of too many lines, or one too long, is refused and kept.
    void longMemoIsRefused_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("warning"); // empty: shown
        const QString tail = QStringLiteral(", más de lo que el programa puede mostrar e imprimir. Su texto se conserva sin cambios.");
        // The text after the last line end counts as a line even when empty: 99,999 line ends make
        // 100,000 lines, just allowed, and one more makes 100,001.
        QTest::newRow("100000 lines") << QStringLiteral("línea\n").repeated(99999) << QString();
        QTest::newRow("100001 lines")
            << QStringLiteral("línea\n").repeated(100000) << "La nota \"Larga\" tiene 100001 párrafos (el límite es 100000)" + tail;
        // A carriage return alone ends a line too, so the count is the same as with line feeds.
        QTest::newRow("carriage returns")
            << QStringLiteral("línea\r").repeated(100000) << "La nota \"Larga\" tiene 100001 párrafos (el límite es 100000)" + tail;
        QTest::newRow("a line just within") << QString(100000, QLatin1Char('m')) + QStringLiteral("\nfin") << QString();
        QTest::newRow("a line too long")
            << QStringLiteral("inicio\n") + QString(100001, QLatin1Char('m'))
            << "La nota \"Larga\" tiene un párrafo de 100001 caracteres (el límite es 100000)" + tail;
    }
    void longMemoIsRefused()
    {
        QFETCH(QString, memo);
        QFETCH(QString, warning);
        QTemporaryDir dir;
        Note n;
        // The warning uses this name, since a plain memo has no file to be called by.
        n.Name = QStringLiteral("Larga");
        n.Memo = memo;
        const Body b = load(dir.path(), n);
        QCOMPARE(n.Memo, memo);
        if (warning.isEmpty()) {
            QCOMPARE(b.kind, Body::PlainText);
            QCOMPARE(b.text, memo);
            return;
        }
        QCOMPARE(b.kind, Body::Unreadable);
        QVERIFY(b.readOnly);
        QCOMPARE(b.warning, warning);
    }

    // The marks are a quick count on the raw HTML: opening tags, line ends and paragraph
    // separators. load() compares it with the 300,000 limit, and these rows fix what counts.
    void paragraphMarks_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("marks");
        QTest::newRow("tags, not closing ones") << "<p>a</p><div><b>b</b></div>" << 3;
        // Gives 3 for two line breaks, because the two characters of "\r\n" count one each.
        QTest::newRow("line ends") << "a\nb\r\nc" << 3;
        QTest::newRow("separator and references") << "a\u2029b&#8233;c&#x2029;d&#X02029;e&#08233;f" << 5;
        // A "<" counts only when a tag name follows; a blank, a hyphen or the "!" of a comment
        // does not make a tag.
        QTest::newRow("not a tag") << "1 < 2, a<-b, <!-- c -->" << 0;
        // 8232 is the line separator, not the paragraph one. The last two begin with the digits
        // 8233 and 2029 but go on, so a match on the beginning alone would be wrong.
        QTest::newRow("other references") << "&#8232;&#x2028;&amp;&#82331;&#x20290;" << 0;
    }
    void paragraphMarks()
    {
        QFETCH(QString, html);
        QFETCH(int, marks);
        QCOMPARE(int(NoteBodies::paragraphMarks(html)), marks);
    }

    // Fixes which part of a picture is left out of the text size: the address between the quotes.
    // The quotes and the tag remain, so <img src=""> counts 12.
    void textWithoutPictures_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("size");
        QTest::newRow("no picture") << "<p>abc</p>" << 10;
        QTest::newRow("double quotes") << "<img src=\"data:image/png;base64,QUJD\">" << 12;
        QTest::newRow("single quotes") << "<img src='data:image/png;base64,QUJD'>x" << 13;
        // Without a quote in front, "data:" is ordinary text and counts in full: 3 + 8 + 4
        // characters.
        QTest::newRow("data: as text counts") << "<p>data: 12</p>" << 15;
        // With no closing quote the address runs to the end of the body, and only the 10
        // characters up to the opening quote are left.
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
        // Bad nesting, an unknown entity and a character number beyond Unicode: the body is stored
        // as text, so nothing may be repaired on the way.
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
        // Compares the raw bytes on disk, so a changed line end, an added mark at the start or
        // another encoding would show here and not be hidden by load() undoing it.
        QCOMPARE(ReadAll(dir.filePath(n.Memo)), html.toUtf8());
        const Body b = load(dir.path(), n);
        QCOMPARE(b.kind, Body::Html);
        QCOMPARE(b.text, html);

        // The editor's own form is stable: shown, saved, shown again, the same.
        QTextDocument doc;
        doc.setHtml(b.text);
        // Qt writes its own HTML, which differs from what was given, so the comparison is between
        // the first and second output and not with the original body.
        const QString first = doc.toHtml();
        // Saved 5 seconds later: a new name would be "20260304050612089.html", so the unchanged
        // name below shows that a note with a body file keeps it.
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
        // The byte e9 followed by a blank is not valid UTF-8, so the bytes are read as
        // Windows-1252, where 80 is the euro sign.
        QTest::newRow("windows-1252") << QByteArray("caf\xe9 \x80 \xf1") << QStringLiteral("café € ñ");
        // The length is given because the text holds zero bytes, and a plain C string would end at
        // the first.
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
        // The rule the rows fix: a body file name ends in ".html", in either case, and has no path
        // separator, neither "/" nor "\".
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
        // Placed beside the notes folder, exactly where "../secreto.html" leads, so following that
        // memo would find a real file and overwriting it would show.
        writeAll(root.filePath(QStringLiteral("secreto.html")), "no");
        Note n;
        n.Memo = memo;
        const Body b = load(folder, n);
        // The old ".rvf" names are left out here because they are neither plain text nor a body
        // file; legacyBodyKept() covers them.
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
        // The length is given because the bytes contain a zero, which would otherwise end the
        // string early.
        const QByteArray rvf("-8 1 0\x00\x01\x02 binario", 16);
        writeAll(dir.filePath(QStringLiteral("20090101120000000.rvf")), rvf);
        Note n;
        n.Memo = QStringLiteral("20090101120000000.rvf");
        const Body b = load(dir.path(), n);
        QCOMPARE(b.kind, Body::Unreadable);
        QVERIFY(!b.warning.isEmpty());
        // Saving succeeds by taking a new name: the ".rvf" name is not a body file name, so the
        // old file is not the one written.
        QVERIFY(save(dir.path(), n, QStringLiteral("nuevo"), kMoment));
        QCOMPARE(n.Memo, QStringLiteral("20260304050607089.html"));
        QCOMPARE(ReadAll(dir.filePath(QStringLiteral("20090101120000000.rvf"))), rvf);
    }

    // Two notes saved at the same moment must not share a file. The second finds the first one's
    // name taken and gets the next millisecond, 090 after 089.
    void namesDoNotCollide()
    {
        QTemporaryDir dir;
        Note a, b;
        QVERIFY(save(dir.path(), a, QStringLiteral("a"), kMoment));
        QVERIFY(save(dir.path(), b, QStringLiteral("b"), kMoment));
        QCOMPARE(a.Memo, QStringLiteral("20260304050607089.html"));
        QCOMPARE(b.Memo, QStringLiteral("20260304050607090.html"));
        // The 17 digits are 8 of the date, 6 of the time and 3 of the milliseconds.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{17}\\.html$")).match(newBodyFileName(dir.path(), QDateTime::currentDateTime())).hasMatch());
    }

    // A body that can't be written leaves the note as it was.
    void failedSaveKeepsNote()
    {
        QTemporaryDir dir;
        // A plain file stands where the folder should be, so writing inside it fails whichever
        // user runs the test; taking away permissions would not stop root.
        writeAll(dir.filePath(QStringLiteral("Notas")), "un archivo, no una carpeta");
        Note n;
        n.Memo = QStringLiteral("texto antiguo");
        QString error;
        QVERIFY(!save(dir.filePath(QStringLiteral("Notas")), n, QStringLiteral("<p>nuevo</p>"), kMoment, &error));
        QVERIFY(!error.isEmpty());
        // Memo may change only once the body is on disk. If it changed earlier, the old text would
        // be lost, since here the memo holds the text itself.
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
        // Has the characters that mean something in markup, a line end and an empty date, which
        // must come back just as they went in.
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
        // The values are given by position, so their order must follow that of the members in
        // Note; the four comparisons below would catch a swap.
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

    // "Today" is fixed at 10 June 2026 and the span is 31 days, both ends included. June has 30
    // days, so the last day due is 11 July. An empty or impossible date makes a note not due and
    // is no error.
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
        // The semicolon becomes a blank and the one after it stays, hence the two blanks in the
        // name.
        QCOMPARE(added->Name, QStringLiteral("Seguro  coche"));
        QVERIFY(added->Memo.isEmpty());
        // A name of blanks alone counts as missing.
        QCOMPARE(add(notes, QStringLiteral("   "), QString(), QString()), AddResult::NameMissing);
        // The comparison ignores case and is made with the name as stored, two blanks included;
        // the refused note is not added, so the count stays at 1.
        QCOMPARE(add(notes, QStringLiteral("SEGURO  COCHE"), QString(), QString()), AddResult::Duplicate);
        QCOMPARE(notes.count(), 1);
        // find() ignores case too and returns the very note in the list, not a copy.
        QCOMPARE(find(notes, QStringLiteral("seguro  coche")), added);
    }

private:
    std::unique_ptr<IsolatedFolders> m_folders;
};

// Supplies main() with the application object that fonts, layout and painting need. The ".moc"
// file is included below because the class with Q_OBJECT is defined in this source file and not in
// a header.
QTEST_MAIN(TestNoteBodies)
#include "tst_notebodies.moc"
