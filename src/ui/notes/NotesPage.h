#pragma once

// The notes page's content: the commands, the note list and the rich-text
// editor of the selected note's body with its formatting bar. The body is
// saved when the editor loses the focus, before another note is shown and
// when the window closes.

#include <QList>
#include <QObject>
#include <QPointer>

class AccountSession;
class QAction;
class NotesModel;
class QComboBox;
class QFontComboBox;
class QLabel;
class QMenu;
class QTableView;
class QTextEdit;
class QWidget;
struct Note;
struct Workspace;

class NotesPage : public QObject
{
    Q_OBJECT
public:
    NotesPage(AccountSession &session, Workspace &workspace, QWidget *window);

    // The notes of the shared file; the page keeps them in step with the session.
    NotesModel *model() const { return m_model; }
    // The page around `grid` (showing model()).
    QWidget *buildContent(QTableView *grid);

    void addNote();
    void modifyNote();
    void deleteNote();
    void printNote();
    // Writes the shown note's body when the editor changed it; false when it
    // could not be written (the editor keeps its changes and tries again).
    bool saveBody();
    // Shows the body of the note of the grid's current row.
    void showCurrentNote();
    // At start-up: the grid opens on its first note (when no row is current)
    // and the editor shows the current note.
    void showStartNote();
    // The list of notes falling due under the grid, brought up to date.
    void updateDueNotes();

    // Makes `note` the grid's current row, in sight, and shows its body.
    void showNote(const Note *note);

    QTextEdit *editor() const { return m_editor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Sorts the notes and fills the grid; the note editor is emptied.
    void refreshNotesGrid();
    Note *currentNote() const;
    bool stillThere(const Note *note) const;
    void selectNote(const Note *note);
    void show(Note *note);
    QWidget *buildFormatBar();
    void currentFormatChanged();

    AccountSession &m_session;
    Workspace &m_workspace;
    QWidget *m_window;
    NotesModel *m_model = nullptr;
    Note *m_shown = nullptr;        // the note whose body the editor holds
    bool m_legacyShown = false;     // that body is an older file never written
    bool m_saveWarned = false;
    bool m_updatingCombos = false;
    QList<QAction *> m_keyedFormats;  // the formatting commands with a key
    QTableView *m_grid = nullptr;
    QTextEdit *m_editor = nullptr;
    QFontComboBox *m_fontCombo = nullptr;
    QComboBox *m_fontSizeCombo = nullptr;
    QLabel *m_dueNotesLabel = nullptr;
};
