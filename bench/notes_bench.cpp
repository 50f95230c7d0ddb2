// Times showing a long note in the notes page's editor, offscreen:
//
//   QT_QPA_PLATFORM=offscreen build/bench/notes_bench KIND N [--raw]
//
// KIND is the body's shape, N its size:
//   saved   N paragraphs as the editor writes them (a style on each)
//   short   N short paragraphs "<p>Línea i</p>"
//   lines   a plain-text memo of N lines
//   words   one paragraph of N words
//   run     one paragraph of N letters with no blank
// The body goes through what the notes page does with a note's file (read,
// checked against the limits, shown), unless --raw: then straight into the
// editor, limits aside, to measure where the display stops answering.
// Prints one "name=value" a line: chars, blocks (when shown), refused (1 when
// the note is refused), load_ms (reading and checking), show_ms (until the
// editor holds it), settle_ms (until its layout is done), stall_ms (the
// longest time the event loop did not answer meanwhile), type_ms (a letter
// typed at the start), end_ms (the cursor taken to the end and shown).
// A stall past 60 s ends the run with "stalled=1" and exit status 3.

#include "model/Account.h"
#include "notes/NoteBodies.h"
#include "ui/notes/NoteEditor.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

QString body(const QString &kind, int n)
{
    QString s;
    if (kind == QLatin1String("saved")) {
        s = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
                           "<html><head><meta name=\"qrichtext\" content=\"1\" /><meta charset=\"utf-8\" /><style type=\"text/css\">\n"
                           "p, li { white-space: pre-wrap; }\n</style></head><body style=\" font-family:'Sans'; font-size:10pt; "
                           "font-weight:400; font-style:normal;\">\n");
        for (int i = 0; i < n; ++i)
            s += QStringLiteral("<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
                                "-qt-block-indent:0; text-indent:0px;\">Pago %1 de la cuota, 25,00 €</p>\n")
                     .arg(i);
        s += QStringLiteral("</body></html>");
    } else if (kind == QLatin1String("short")) {
        s = QStringLiteral("<html><body>");
        for (int i = 0; i < n; ++i)
            s += QStringLiteral("<p>Línea %1</p>\n").arg(i);
        s += QStringLiteral("</body></html>");
    } else if (kind == QLatin1String("lines")) {
        for (int i = 0; i < n; ++i)
            s += QStringLiteral("Línea %1\n").arg(i);
    } else if (kind == QLatin1String("words")) {
        s = QStringLiteral("<p>") + QStringLiteral("palabra ").repeated(n) + QStringLiteral("</p>");
    } else if (kind == QLatin1String("run")) {
        s = QStringLiteral("<p>") + QString(n, QLatin1Char('a')) + QStringLiteral("</p>");
    }
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", home.filePath("etc").toLocal8Bit());
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: notes_bench saved|short|lines|words|run N [--raw]\n");
        return 2;
    }
    const QString kind = QString::fromLatin1(argv[1]);
    const int n = QByteArray(argv[2]).toInt();
    const bool raw = argc > 3 && QByteArray(argv[3]) == "--raw";
    const QString text = body(kind, n);
    if (text.isEmpty() && n > 0) {
        std::fprintf(stderr, "unknown kind %s\n", argv[1]);
        return 2;
    }
    std::printf("chars=%lld\n", (long long)text.size());
    std::fflush(stdout);

    // A note whose body is a file in the notes folder, or a plain memo.
    Note note;
    const QString folder = home.filePath(QStringLiteral("Notas"));
    QDir().mkpath(folder);
    if (kind == QLatin1String("lines")) {
        note.Memo = text;
    } else {
        note.Memo = QStringLiteral("20260101120000000.html");
        QFile f(QDir(folder).filePath(note.Memo));
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0) {
            std::fprintf(stderr, "cannot write the note\n");
            return 1;
        }
    }

    // The notes page's editor at the size it has in a window of 1280 x 800.
    NoteEditor editor;
    editor.resize(900, 640);
    editor.show();
    QApplication::processEvents();

    std::atomic<qint64> lastTick {0};
    QElapsedTimer clock;
    clock.start();
    std::atomic<bool> done {false};
    std::thread watchdog([&] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (!done && clock.elapsed() - lastTick > 60000) {
                std::printf("stalled=1\n");
                std::fflush(stdout);
                _exit(3);
            }
        }
    });
    lastTick = clock.elapsed();

    QElapsedTimer t;
    t.start();
    bool shown = true;
    if (raw) {
        if (kind == QLatin1String("lines"))
            editor.setPlainText(text);
        else
            editor.setHtml(text);
        std::printf("load_ms=0\n");
    } else {
        const NoteBodies::Body b = NoteBodies::load(folder, note);
        std::printf("load_ms=%lld\n", t.elapsed());
        t.restart();
        shown = b.kind != NoteBodies::Body::Unreadable;
        if (!shown)
            std::printf("refused=1\nwarning=%s\n", qPrintable(b.warning));
        else if (b.kind == NoteBodies::Body::Html)
            editor.setHtml(b.text);
        else
            editor.setPlainText(b.text);
    }
    const qint64 showMs = t.elapsed();
    std::printf("show_ms=%lld\n", showMs);
    if (!shown) {
        done = true;
        watchdog.join();
        return 0;
    }
    std::printf("blocks=%d\n", editor.document()->blockCount());
    std::fflush(stdout);

    // The event loop runs until the layout has reached the end of the body;
    // a timer of 10 ms measures how long it went unanswered at worst.
    qint64 stall = 0;
    QElapsedTimer gap;
    gap.start();
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        stall = std::max(stall, gap.restart());
        lastTick = clock.elapsed();
    });
    tick.start();
    t.restart();
    QAbstractTextDocumentLayout *layout = editor.document()->documentLayout();
    const QTextBlock last = editor.document()->lastBlock();
    while (!layout->blockBoundingRect(last).isValid() || layout->blockBoundingRect(last).height() <= 0) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (t.elapsed() > 600000)
            break;
    }
    // A little more, for what follows the layout's last step.
    for (QElapsedTimer extra; !extra.isValid() || extra.elapsed() < 300;) {
        if (!extra.isValid())
            extra.start();
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    std::printf("settle_ms=%lld\nstall_ms=%lld\n", t.elapsed(), stall);
    std::fflush(stdout);

    t.restart();
    QTextCursor c(editor.document());
    editor.setTextCursor(c);
    editor.insertPlainText(QStringLiteral("x"));
    QApplication::processEvents();
    editor.viewport()->repaint();
    std::printf("type_ms=%lld\n", t.elapsed());

    t.restart();
    c.movePosition(QTextCursor::End);
    editor.setTextCursor(c);
    editor.ensureCursorVisible();
    QApplication::processEvents();
    editor.viewport()->repaint();
    std::printf("end_ms=%lld\n", t.elapsed());
    std::fflush(stdout);

    done = true;
    watchdog.join();
    return 0;
}
