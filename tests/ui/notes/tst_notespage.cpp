// The notes page in the main window: the note dialog's checks, adding,
// modifying and deleting notes, and the bodies written to the notes folder
// as the editor is left. Also the archive dialog's checks.

#include "model/Account.h"
#include "ui/accounts/ArchiveDialog.h"
#include "ui/widgets/DateEdit.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/notes/NoteDialog.h"
#include "notes/NotesModel.h"
#include "ui/notes/NotesPage.h"
#include "notes/NoteDocument.h"
#include "ui/notes/NoteEditor.h"
#include "printing/PainterSink.h"
#include "ui/printing/PrintJob.h"
#include <QImage>
#include <QClipboard>
#include <QPainter>
#include "notes/NoteBodies.h"
#include "model/Dates.h"
#include "ModalDialogs.h"
#include "Controls.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QAbstractTextDocumentLayout>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Fills the note dialog and presses OK; one that refused is cancelled.
void fillNote(const QString &name, const QString &date, bool *refused = nullptr)
{
    // Must be called before the command that opens the dialog: the lambda runs while that command
    // is still waiting on the dialog, after fillNote() itself has returned. Name and date are
    // therefore captured by value, and the flag behind `refused` has to outlive the command.
    whenShown<NoteDialog>([name, date, refused](NoteDialog *f) {
        child<QLineEdit>(f, "EditNote")->setFocus();
        // Typed key by key, because QLineEdit::setText() doesn't emit textEdited and would pass by
        // whatever the dialog does with typed letters.
        QTest::keyClicks(child<QLineEdit>(f, "EditNote"), name);
        child<QLineEdit>(f, "EditDate")->setText(date);
        f->findChild<QPushButton *>(QStringLiteral("ButtonOK"))->click();
        // click() runs the dialog's handler before it returns, so a dialog still visible here has
        // refused the input. The flag is read before reject(), which hides the dialog in both
        // cases.
        if (refused)
            *refused = f->isVisible();
        // A refused dialog left open would keep the command that opened it from returning, and the
        // test would hang.
        if (f->isVisible())
            f->reject();
    });
}

// Gives bare file names in QDir's default name order, so two listings can be compared as lists. A
// folder that doesn't exist gives an empty list, which lets a test take its baseline before the
// first body is written.
QStringList bodyFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files);
}

} // namespace

// The tests share no state but the folders and the fixed day, both set up by init() and undone by
// cleanup(). Windows are locals of the tests, so they are gone before cleanup() takes the folders
// away.
class TestNotesPage : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<IsolatedFolders> m_folders;

    // The window asks and tells through `ui`, made by the test before it.
    std::unique_ptr<MainWindow> newWindow(ScriptedUi &ui)
    {
        // Gives null when start-up fails, and the caller has to check it: QVERIFY can't be used
        // here because it returns without a value. The window keeps using `ui` until it is
        // destroyed, so tests declare `ui` first and it is destroyed last.
        auto w = std::make_unique<MainWindow>(ui);
        // Set before formShow(), so that neither the welcome screen at start-up nor a question on
        // closing gets in the way of the test.
        w->workspace().options.ConfirmExit = false;
        w->workspace().options.WelcomeScreen = false;
        if (!w->formShow(QString()))
            return nullptr;
        // The tests drive the notes page directly, so it is brought to the front whatever page
        // start-up chose.
        w->setActivePage(MainPage::Notes);
        return w;
    }

private slots:
    void init()
    {
        // The folders come first, so that a window made by the test finds its files there and not
        // in the user's own folders.
        m_folders = std::make_unique<IsolatedFolders>();
        // Due dates are judged against this day. With 15/06/2024 as today, a note for 01/07/2024
        // is 16 days ahead and falls inside the 31 days of the due list.
        Dates::setTodayForTesting(QDate(2024, 6, 15));
    }
    void cleanup()
    {
        m_folders.reset();
        // The fixed day is replaced by a null date so that it doesn't outlast the test.
        Dates::setTodayForTesting(QDate());
    }

    // At start-up the notes page shows its first note, the body in the
    // editor, and both columns of the list in sight.
    void startShowsTheFirstNote()
    {
        // Uses two windows in turn: the first one writes the notes when it is destroyed, the
        // second must read them back at start-up.
        ScriptedUi ui;
        {
            auto first = newWindow(ui);
            QVERIFY(first);
            Account &a = first->session().account();
            // "Seguro" goes in before "Agua" on purpose. The list sorts by name, so the first note
            // shown has to be the second one appended.
            a.Notes.append(new Note{QStringLiteral("Seguro"), QStringLiteral("20/06/2024"), QStringLiteral("Póliza del coche"), QString()});
            a.Notes.append(new Note{QStringLiteral("Agua"), QString(), QStringLiteral("Lectura del contador"), QString()});
            // The notes were appended straight to the account, which tells nobody. Committing an
            // edit of that record kind announces the change to the views and the saving.
            first->session().edit(RecordChange::Notes).commit();
        } // the shared file is written as the window goes

        // Built by hand because newWindow() switches to the notes page itself, while here start-up
        // alone must bring it up.
        MainWindow w(ui);
        w.workspace().options.ConfirmExit = false;
        w.workspace().options.WelcomeScreen = false;
        QVERIFY(w.formShow(QString()));
        w.resize(1280, 800);
        w.show();
        // The column checks below need real geometry, which is settled once the window has been
        // shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.activePage(), MainPage::Notes);
        auto *page = w.findChild<NotesPage *>();
        QVERIFY(page);
        QTableView *grid = child<QTableView>(&w, "GrilleNote");
        QCOMPARE(grid->model()->rowCount(), 2);
        // Current row and selection are two separate things in Qt's selection model, so both are
        // checked: a current row without selection would not be highlighted.
        QCOMPARE(grid->currentIndex().row(), 0);
        QVERIFY(grid->selectionModel()->isRowSelected(0, QModelIndex()));
        QCOMPARE(grid->currentIndex().data().toString(), QStringLiteral("Agua"));
        QCOMPARE(page->editor()->toPlainText(), QStringLiteral("Lectura del contador"));
        QVERIFY(page->editor()->isEnabled());

        // "Recordatorio" is whole inside the list, with no scroll bar, at any width of it.
        QHeaderView *h = grid->horizontalHeader();
        // The narrower width comes second, so the columns have to shrink again after having had
        // more room. processEvents() delivers the pending resize and layout events before anything
        // is measured.
        for (int width : {1280, 900}) {
            w.resize(width, 800);
            QCoreApplication::processEvents();
            // The right edge of column 1 is its position plus its width. A column starting at 600
            // and 150 wide, for example, needs a viewport of at least 750, or it would be cut off.
            QVERIFY2(h->sectionViewportPosition(1) + h->sectionSize(1) <= grid->viewport()->width(),
                     qPrintable(QStringLiteral("%1: %2 + %3 > %4").arg(width).arg(h->sectionViewportPosition(1))
                                    .arg(h->sectionSize(1)).arg(grid->viewport()->width())));
            // Fitting isn't enough, since a column squeezed to nothing would fit too: it also has
            // to hold its heading's text.
            QVERIFY(h->sectionSize(1) >= grid->fontMetrics().horizontalAdvance(QStringLiteral("Recordatorio")));
            QVERIFY(!grid->horizontalScrollBar()->isVisible());
        }
    }

    void addEditAndDelete()
    {
        // One long run on a single window, in which the steps build on each other: the note added
        // first is the duplicate refused later and the row returned to after editing the second
        // note.
        ScriptedUi ui;
        auto w = newWindow(ui);
        QVERIFY(w);
        auto *page = w->findChild<NotesPage *>();
        QVERIFY(page);
        const QString folder = w->workspace().notesFolder;
        // Later checks compare with this listing instead of assuming that the folder starts empty.
        const QStringList filesBefore = bodyFiles(folder);

        // A blank name is refused with the dialog's message.
        bool refused = false;
        // Two spaces are not an empty string, so this passes only when the dialog looks at the
        // name without its blanks.
        fillNote(QStringLiteral("  "), QString(), &refused);
        page->addNote();
        QVERIFY(refused);
        QVERIFY(ui.lastText().contains(QStringLiteral("La descripción de la nota no ha sido introducida")));
        QCOMPARE(w->session().account().Notes.count(), 0);

        // Added: capital first letter, selected, an empty body.
        fillNote(QStringLiteral("seguro coche"), QStringLiteral("01/07/2024"));
        page->addNote();
        QCOMPARE(w->session().account().Notes.count(), 1);
        // Kept for the rest of the test: the memo is read through it after saving, and its row is
        // found by this pointer.
        Note *n = w->session().account().Notes.first();
        QCOMPARE(n->Name, QStringLiteral("Seguro coche"));
        QCOMPARE(n->Date, QStringLiteral("01/07/2024"));
        // A new note has neither text nor a file name in its memo; a body file comes into being
        // with the first real save.
        QVERIFY(n->Memo.isEmpty());
        QVERIFY(page->editor()->isEnabled());
        QVERIFY(page->editor()->toPlainText().isEmpty());
        // Due within the next 31 days.
        QVERIFY(child<QLabel>(w, "LabelDueNotes")->text().contains(QStringLiteral("Seguro coche")));

        // Leaving the editor unchanged writes nothing.
        QVERIFY(page->saveBody());
        QCOMPARE(bodyFiles(folder), filesBefore);

        // Typing and leaving: one body file, named after the moment, in the memo.
        page->editor()->setFocus();
        // Inserting through the cursor marks the document as modified, which is what makes the
        // next saveBody() write. The accented letter and the euro sign also put the file's UTF-8
        // encoding to the test.
        page->editor()->textCursor().insertHtml(QStringLiteral("<b>Póliza</b> 123 € <i>vence</i>"));
        QVERIFY(page->saveBody());
        // Year, month, day, hour, minute, second and milliseconds take 4 + 2 + 2 + 2 + 2 + 2 + 3 =
        // 17 digits, as in 20240101120000000.html. From here on the memo holds this name instead
        // of text.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{17}\\.html$")).match(n->Memo).hasMatch());
        QCOMPARE(bodyFiles(folder).size(), filesBefore.size() + 1);
        const QString saved = QString::fromUtf8(ReadAll(QDir(folder).filePath(n->Memo)));
        QVERIFY(saved.contains(QStringLiteral("Póliza")));

        // A duplicate name, whatever its case, is refused.
        fillNote(QStringLiteral("SEGURO COCHE"), QString());
        page->addNote();
        QCOMPARE(ui.lastText(), QStringLiteral("Una nota con el mismo nombre existe ya en la lista."));
        QCOMPARE(w->session().account().Notes.count(), 1);

        // A second note with a plain-text memo from an older file.
        auto *old = new Note{QStringLiteral("Antigua"), QString(), QStringLiteral("línea1\nlínea2"), QString()};
        w->session().account().Notes.append(old);
        w->session().edit(RecordChange::Notes).commit();
        QTableView *grid = child<QTableView>(w, "GrilleNote");
        // The static cast holds only while the grid works directly on the NotesModel; with a proxy
        // model in between, recordAt() would be called on the wrong type.
        const auto *model = static_cast<NotesModel *>(grid->model());
        // Rows are looked up by record because the list is sorted and its order is not that of the
        // account. A row left at -1 would give an invalid index below.
        int oldRow = -1, noteRow = -1;
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->recordAt(r) == old)
                oldRow = r;
            if (model->recordAt(r) == n)
                noteRow = r;
        }
        grid->setCurrentIndex(model->index(oldRow, 0));
        QCOMPARE(page->editor()->toPlainText(), QStringLiteral("línea1\nlínea2"));
        // Edited, then another row chosen: saved under its own note first.
        page->editor()->textCursor().insertText(QStringLiteral("añadido "));
        // Changing the row has to save the old body before the editor is filled with the new one;
        // the other way round, the edit would be lost or end up under the wrong note.
        grid->setCurrentIndex(model->index(noteRow, 0));
        // Once edited, the old plain text has moved to a file and the memo has turned into that
        // file's name.
        QVERIFY(NoteBodies::isBodyFileName(old->Memo));
        QVERIFY(page->editor()->toPlainText().contains(QStringLiteral("Póliza")));
        // Going back reads the body from its file, so this proves that the edit was written and
        // not merely kept in the editor.
        grid->setCurrentIndex(model->index(oldRow, 0));
        QVERIFY(page->editor()->toPlainText().contains(QStringLiteral("añadido línea1")));

        // Modify keeps the memo.
        const QString memo = old->Memo;
        // Runs inside modifyNote() below. The current row is still the old note's, so the dialog
        // has to come up filled with "Antigua".
        whenShown<NoteDialog>([](NoteDialog *f) {
            QCOMPARE(f->windowTitle(), QStringLiteral("Modificar esta nota"));
            QCOMPARE(child<QLineEdit>(f, "EditNote")->text(), QStringLiteral("Antigua"));
            child<QLineEdit>(f, "EditNote")->setText(QStringLiteral("Renombrada"));
            f->findChild<QPushButton *>(QStringLiteral("ButtonOK"))->click();
        });
        page->modifyNote();
        QCOMPARE(old->Name, QStringLiteral("Renombrada"));
        QCOMPARE(old->Memo, memo);

        // Delete: the question, "No" keeps it, "Yes" removes it; its file stays.
        ui.answers = {mrNo};
        page->deleteNote();
        QCOMPARE(w->session().account().Notes.count(), 2);
        QVERIFY(ui.lastText().contains(QStringLiteral("¿Eliminar la nota <Renombrada>?")));
        ui.answers = {mrYes};
        page->deleteNote();
        QCOMPARE(w->session().account().Notes.count(), 1);
        // The path comes from the copied memo, because `old` must not be used once its note has
        // been deleted.
        QVERIFY(QFileInfo::exists(QDir(folder).filePath(memo)));
    }

    // The formatting keys work in the editor.
    void formattingKeys()
    {
        ScriptedUi ui;
        auto w = newWindow(ui);
        QVERIFY(w);
        auto *page = w->findChild<NotesPage *>();
        // The empty memo gives an empty editor, so the character positions checked at the end
        // count from the first typed letter.
        auto *n = new Note{QStringLiteral("Nota"), QString(), QString(), QString()};
        w->session().account().Notes.append(n);
        w->session().edit(RecordChange::Notes).commit();
        QTableView *grid = child<QTableView>(w, "GrilleNote");
        grid->setCurrentIndex(grid->model()->index(0, 0));
        // Shown and active, so that the window's shortcuts are live too.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        // Activation and focus are granted by the window system some time after they are asked
        // for, so both are waited for and not checked once.
        QTRY_VERIFY(w->isActiveWindow());
        page->editor()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), page->editor());
        // The first Ctrl+B turns bold on for what is typed next, the second turns it off again
        // before the italic word.
        QTest::keyClick(page->editor(), Qt::Key_B, Qt::ControlModifier);
        QTest::keyClicks(page->editor(), QStringLiteral("negrita"));
        QTest::keyClick(page->editor(), Qt::Key_B, Qt::ControlModifier);
        // Ctrl+I is also the window's print command: in the editor it makes
        // italic and prints nothing (no "Ambiguous shortcut" either).
        QSignalSpy printed(w->Action(QStringLiteral("FilePrint")), &QAction::triggered);
        QTest::keyClick(page->editor(), Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(printed.size(), 0);
        QTest::keyClicks(page->editor(), QStringLiteral("cursiva"));
        QTextCursor c(page->editor()->document());
        // A cursor without selection gives the format of the character before it. Position 3
        // therefore tests the "g" of "negrita", and position 10 the "r" of "cursiva", whose
        // letters begin at 7.
        c.setPosition(3);
        QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
        c.setPosition(10);
        QCOMPARE(c.charFormat().fontWeight(), int(QFont::Normal));
        QVERIFY(c.charFormat().fontItalic());
        // The shortcuts must not leave characters of their own in the text.
        QCOMPARE(page->editor()->toPlainText(), QStringLiteral("negritacursiva"));
    }

    // A picture pasted in travels inside the body file and shows again.
    void picturesStayInTheBody()
    {
        // No main window is needed: the editor, the saving and the loading are tried on their own
        // with a temporary folder.
        QTemporaryDir dir;
        NoteEditor editor;
        QImage picture(40, 30, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        // The blue square covers 10 to 19 in both directions, so pixel (15, 15) is blue while the
        // rest is red. The unnamed painter is destroyed at the end of the statement, before the
        // picture goes to the clipboard.
        QPainter(&picture).fillRect(10, 10, 10, 10, Qt::blue);
        editor.textCursor().insertText(QStringLiteral("Recibo: "));
        QGuiApplication::clipboard()->setImage(picture);
        editor.paste();
        const QString html = editor.toHtml();
        // The picture has to be written into the text itself as base64; a mere reference would be
        // lost with the editor that holds the image.
        QVERIFY(html.contains(QStringLiteral("data:image/png;base64,")));

        // save() records the body's file name in this note, and load() finds the body through it,
        // so both calls need the same object.
        Note n;
        QVERIFY(NoteBodies::save(dir.path(), n, html, QDateTime::currentDateTime()));
        const NoteBodies::Body body = NoteBodies::load(dir.path(), n);
        QCOMPARE(body.text, html);
        // A plain QTextEdit that knows nothing of the editor above: the picture can come from
        // nowhere but the HTML text.
        QTextEdit shown;
        shown.setHtml(body.text);
        // Cuts out what lies between the first src=" and the next quote, which is the name under
        // which the document keeps the picture.
        const QString src = html.section(QStringLiteral("src=\""), 1).section(QLatin1Char('"'), 0, 0);
        const QImage back = qvariant_cast<QImage>(shown.document()->resource(QTextDocument::ImageResource, QUrl(src)));
        QCOMPARE(back.size(), picture.size());
        // A decoded PNG may come back in another pixel format, so it is converted before the raw
        // pixel values are compared.
        QCOMPARE(back.convertToFormat(QImage::Format_ARGB32).pixel(15, 15), QColor(Qt::blue).rgba());
    }

    // A body that can't be written: said once, the changes kept for the next try.
    void failedBodySaveIsSaid()
    {
        ScriptedUi ui;
        auto w = newWindow(ui);
        QVERIFY(w);
        auto *page = w->findChild<NotesPage *>();
        const QString folder = w->workspace().notesFolder;
        // A plain file takes the folder's place and name, so no body can be created under that
        // path.
        QDir(folder).removeRecursively();
        writeAll(folder, "un archivo donde iría la carpeta");
        auto *n = new Note{QStringLiteral("Nota"), QString(), QStringLiteral("texto"), QString()};
        w->session().account().Notes.append(n);
        w->session().edit(RecordChange::Notes).commit();
        QTableView *grid = child<QTableView>(w, "GrilleNote");
        grid->setCurrentIndex(grid->model()->index(0, 0));
        page->editor()->textCursor().insertText(QStringLiteral("más "));
        // Counted from here, because start-up may already have shown boxes.
        const int boxes = ui.boxes.size();
        QVERIFY(!page->saveBody());
        QCOMPARE(ui.boxes.size(), boxes + 1);
        // The second try fails as well and must say so by its result, but without a second box.
        QVERIFY(!page->saveBody());
        QCOMPARE(ui.boxes.size(), boxes + 1);
        // The memo may change over to a file name only after the file has been written; otherwise
        // the text it holds would be lost.
        QCOMPARE(n->Memo, QStringLiteral("texto"));
        // The modified flag is what makes a later saveBody() try again.
        QVERIFY(page->editor()->document()->isModified());
        // The folder back: the next try writes it.
        QFile::remove(folder);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(page->saveBody());
        QVERIFY(NoteBodies::isBodyFileName(n->Memo));
    }

    // A body that names files outside itself shows without loading them; a
    // body too large is refused, kept read-only, not written over nor printed.
    void hostileAndLargeBodies()
    {
        // Three bodies are written by hand, one that refers to other files, one with too many
        // bytes and one with too many paragraphs. Each is then selected, edited where that is
        // possible, and printed.
        ScriptedUi ui;
        auto w = newWindow(ui);
        QVERIFY(w);
        auto *page = w->findChild<NotesPage *>();
        const QString folder = w->workspace().notesFolder;
        QVERIFY(QDir().mkpath(folder));
        // A picture outside the notes folder, and an SVG picture in the body naming it.
        QTemporaryDir outside;
        // Plain red serves as a marker: the printed page is searched for this exact colour further
        // down.
        QImage red(16, 16, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(outside.filePath(QStringLiteral("fuera.png"))));
        // The reference is hidden one level deeper here: the SVG itself is embedded in the body,
        // but it names the red picture by its path on disk.
        const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                               "width=\"16\" height=\"16\"><image xlink:href=\""
                               + QFile::encodeName(outside.filePath(QStringLiteral("fuera.png")))
                               + "\" width=\"16\" height=\"16\"/></svg>";
        writeAll(folder + QStringLiteral("/20240101120000000.html"),
                 "<html><head><link rel=\"stylesheet\" href=\"/etc/hostname\"></head><body>"
                 "<p>Hostil</p><img src=\"/etc/passwd\"><img src=\"../Talvera.xmf\">"
                 "<img src=\"data:image/svg+xml;base64," + svg.toBase64() + "\"></body></html>");
        const QString big = folder + QStringLiteral("/20240101120000001.html");
        {
            // resize() stretches the file to one byte over the limit without writing the content.
            // The block closes the file before the page reads it.
            QFile f(big);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.write("<p>grande</p>") > 0);
            QVERIFY(f.resize(NoteBodies::kMaxBodyBytes + 1));
        }
        // 400,000 short paragraphs (8,288,916 characters, within the size
        // limits): laying them out would hold the window for minutes.
        const QString longest = folder + QStringLiteral("/20240101120000002.html");
        {
            // Apart from its number, a paragraph takes 15 bytes, the accented letter counting as
            // two. 400,000 × 15, plus 2,288,890 digits and 26 bytes of outer tags, make 8,288,916
            // bytes, far below the 32 MB limit, so only the number of paragraphs can lead to a
            // refusal.
            QByteArray body = "<html><body>";
            for (int i = 0; i < 400000; ++i)
                body += "<p>L\xc3\xadnea " + QByteArray::number(i) + "</p>\n";
            writeAll(longest, body + "</body></html>");
        }
        // Read back now, to prove at the end that the refused file has not changed by a byte.
        const QByteArray longBytes = ReadAll(longest);
        auto *hostile = new Note{QStringLiteral("Hostil"), QString(), QStringLiteral("20240101120000000.html"), QString()};
        auto *large = new Note{QStringLiteral("Grande"), QString(), QStringLiteral("20240101120000001.html"), QString()};
        w->session().account().Notes.append(hostile);
        w->session().account().Notes.append(large);
        w->session().account().Notes.append(
            new Note{QStringLiteral("Larga"), QString(), QStringLiteral("20240101120000002.html"), QString()});
        w->session().edit(RecordChange::Notes).commit();

        QTableView *grid = child<QTableView>(w, "GrilleNote");
        // Finds a note by the name shown in the first column and gives false when there is none.
        // showCurrentNote() is called as well, because setCurrentIndex() signals nothing when the
        // row is already the current one.
        const auto select = [page, grid](const QString &name) {
            QAbstractItemModel *model = grid->model();
            for (int row = 0; row < model->rowCount(); ++row)
                if (model->index(row, 0).data().toString() == name) {
                    grid->setCurrentIndex(model->index(row, 0));
                    page->showCurrentNote();
                    return true;
                }
            return false;
        };
        QVERIFY(select(QStringLiteral("Hostil")));
        // The count of refused resources is kept by NoteDocument, so the editor must really be
        // working on one and not on a plain QTextDocument.
        auto *doc = qobject_cast<NoteDocument *>(page->editor()->document());
        QVERIFY(doc);
        // Asking for the size makes the layout run to the end of the document. The pictures are
        // requested on the way, so the count below would be too early without this.
        QVERIFY(page->editor()->document()->documentLayout()->documentSize().height() > 0);
        QCOMPARE(doc->refusedResources(), 3); // the three pictures; the style sheet is not even asked for
        QVERIFY(page->editor()->toPlainText().startsWith(QStringLiteral("Hostil")));
        QVERIFY(!page->editor()->isReadOnly());
        // Its printout draws nothing of the picture outside either.
        int printed = 0;
        PrintDialogRunners runners;
        // Takes the place of the print dialog: it draws the first page into an image and gives
        // false if a red pixel turns up, which leaves `printed` at 0.
        runners.print = [&printed](QWidget *, const printing::Printout &printout) {
            QImage sheet(827, 1170, QImage::Format_RGB32); // A4 at 100 dpi
            sheet.fill(Qt::white);
            QPainter painter(&sheet);
            // The resolution handed to the sink has to match that of the sheet, or the page would
            // be drawn at the wrong scale.
            printing::PainterSink sink(painter, 100, 100);
            printout.drawPage(0, sink);
            // The painter must be finished before the pixels of its image are read.
            painter.end();
            for (int y = 0; y < sheet.height(); ++y)
                for (int x = 0; x < sheet.width(); ++x)
                    if (sheet.pixelColor(x, y) == QColor(Qt::red))
                        return false;
            ++printed;
            return true;
        };
        w->setPrintDialogRunners(runners);
        page->printNote();
        // The runner refers to a local counter, so it is taken out again once the printout has
        // been checked.
        w->setPrintDialogRunners({});
        QCOMPARE(printed, 1);

        QVERIFY(select(QStringLiteral("Grande")));
        QVERIFY(page->editor()->isReadOnly());
        // One byte over 32 MB is reported as 33 MB: the size is rounded up, so that it can't read
        // as equal to the limit.
        QVERIFY(page->editor()->toPlainText().startsWith(
            QStringLiteral("La nota \"20240101120000001.html\" ocupa 33 MB (el límite es 32 MB)")));
        // The editor shows the message in place of the body. If keys could change it, the next
        // save would write the message over the user's file.
        QTest::keyClicks(page->editor(), QStringLiteral("xyz"));
        QVERIFY(!page->editor()->document()->isModified());
        // Nothing counts as modified, so this succeeds without writing, and leaving such a note is
        // not held up.
        QVERIFY(page->saveBody());
        QCOMPARE(QFileInfo(big).size(), NoteBodies::kMaxBodyBytes + 1);
        const int boxes = ui.boxes.size();
        // Without a body there is nothing to print, so a box gives the reason instead of a page
        // with the message on it.
        page->printNote();
        QCOMPARE(ui.boxes.size(), boxes + 1);
        QVERIFY(ui.lastText().startsWith(QStringLiteral("La nota <Grande> no se puede imprimir:\nLa nota \"2024")));

        // Too many paragraphs: refused the same way, its file left as it is.
        QVERIFY(select(QStringLiteral("Larga")));
        QVERIFY(page->editor()->isReadOnly());
        // The count takes in format marks as well as paragraphs, which is how 400,000 paragraphs
        // come to 800002, above the limit of 300000.
        QCOMPARE(page->editor()->toPlainText(),
                 QStringLiteral("La nota \"20240101120000002.html\" tiene 800002 párrafos y marcas de formato (el límite es "
                                "300000), más de lo que el programa puede mostrar e imprimir. El archivo no se ha abierto "
                                "ni se modificará."));
        QTest::keyClicks(page->editor(), QStringLiteral("xyz"));
        QVERIFY(!page->editor()->document()->isModified());
        QVERIFY(page->saveBody());
        page->printNote();
        QVERIFY(ui.lastText().startsWith(QStringLiteral("La nota <Larga> no se puede imprimir:\nLa nota \"2024")));
        // The note must go on naming its file, or the body would be cut off from it although the
        // file is still there.
        QCOMPARE(NoteBodies::find(w->session().account().Notes, QStringLiteral("Larga"))->Memo, QStringLiteral("20240101120000002.html"));
        QVERIFY(ReadAll(longest) == longBytes);

        // Back to a note that fits: editable again.
        QVERIFY(select(QStringLiteral("Hostil")));
        // Read-only belongs to the body shown, not to the editor, and has to be lifted with the
        // next body that loads.
        QVERIFY(!page->editor()->isReadOnly());
    }

    void archiveDialogChecks()
    {
        ScriptedUi ui;
        QTemporaryDir dir;
        const QString account = dir.filePath(QStringLiteral("Cuenta.qzf"));
        writeAll(account, "x");
        // The dialog is never shown; its fields are set and its checks called directly.
        ArchiveDialog d(account, dir.path(), ui);
        // An untouched dialog reports what is missing in one go, in this order.
        QCOMPARE(d.validationErrors(),
                 QStringList({QStringLiteral("El periodo de inicio no ha sido introducido"),
                              QStringLiteral("La fecha de fin no ha sido indicada"),
                              QStringLiteral("El nombre del archivo de la copia de seguridad no ha sido introducido"),
                              QStringLiteral("La fecha de archivo no es válida")}));
        // The start lies one day after the end, the smallest overlap that has to be refused.
        child<DateEdit>(&d, "EditD1")->setText(QStringLiteral("01/02/2024"));
        child<DateEdit>(&d, "EditD2")->setText(QStringLiteral("31/01/2024"));
        QVERIFY(d.validationErrors().contains(QStringLiteral("La fecha de fin no es superior o igual a la de inicio")));
        // The archive date takes the end date when empty.
        QCOMPARE(child<DateEdit>(&d, "EditDArch")->text(), QStringLiteral("31/01/2024"));
        // The open account's own file is refused; another one is taken.
        QVERIFY(!d.chooseArchiveFile(QDir(dir.path()).filePath(QStringLiteral("./Cuenta.qzf"))));
        QCOMPARE(ui.lastText(), QStringLiteral("¡Imposible guardar con el nombre de la cuenta abierta!"));
        QVERIFY(child<QLineEdit>(&d, "EditFile")->text().isEmpty());
        QVERIFY(d.chooseArchiveFile(dir.filePath(QStringLiteral("Archivo.qzf"))));
        // Discarding needs no file and disables it; no balancing, no archive date.
        child<QListWidget>(&d, "ListAction")->setCurrentRow(1);
        QVERIFY(!child<QLineEdit>(&d, "EditFile")->isEnabled());
        child<QCheckBox>(&d, "CheckSolde")->setChecked(false);
        QVERIFY(!child<DateEdit>(&d, "EditDArch")->isEnabled());
        // With the start moved to 01/01/2024 the period is in order again, and the switched-off
        // file and archive date must no longer be asked for.
        child<DateEdit>(&d, "EditD1")->setText(QStringLiteral("01/01/2024"));
        QVERIFY(d.validationErrors().isEmpty());
        const ArchiveRequest r = d.request();
        QCOMPARE(r.start, QDate(2024, 1, 1));
        QCOMPARE(r.end, QDate(2024, 1, 31));
        QVERIFY(!r.saveToFile);
        QVERIFY(!r.balance);
    }
};

// Supplies main() and the application object. The .moc file is included because the class with
// Q_OBJECT is declared in this .cpp and not in a header.
QTEST_MAIN(TestNotesPage)
#include "tst_notespage.moc"
