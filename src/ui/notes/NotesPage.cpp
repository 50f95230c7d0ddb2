/*
 * Runs the notes page: a grid of notes beside a rich text editor that shows the body of the
 * current one. The account holds the notes and NoteBodies loads and saves their bodies. Changing
 * the row saves the body being left and then loads the next. Adding, modifying and deleting go
 * through an AccountEdit, whose closing refills the grid, so the body is saved or given up
 * beforehand and a note is selected again afterwards. m_shown names the note whose body the editor
 * holds, which may briefly differ from the grid's current row.
 */
#include "ui/notes/NotesPage.h"

#include "printing/NotePrintout.h"
#include "ui/printing/PagePrinter.h"
#include "ui/printing/PrintJob.h"
#include "session/AccountSession.h"
#include "model/Dates.h"
#include "ui/lists/ListPageWidgets.h"
#include "model/MessageBoxes.h"
#include "notes/NoteBodies.h"
#include "ui/notes/NoteDialog.h"
#include "ui/notes/NoteEditor.h"
#include "notes/NotesModel.h"
#include "lists/NameLists.h"
#include "model/UserPrompts.h"
#include "session/Workspace.h"
#include "model/Utils.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QKeyEvent>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

NotesPage::NotesPage(AccountSession &session, Workspace &workspace, QWidget *window)
    : QObject(window), m_session(session), m_workspace(workspace), m_window(window), m_model(new NotesModel(this))
{
    // The grid is refilled from the session's change signal, so the commands below do not refill
    // it themselves. Changes that leave the notes alone are ignored.
    connect(&m_session, &AccountSession::changed, this, [this](const AccountChange &change) {
        if (change.notes())
            refreshNotesGrid();
    });
}

void NotesPage::refreshNotesGrid()
{
    m_model->clear();
    // A change can arrive before buildContent has created the editor.
    if (editor())
        editor()->clear();
    Account &account = m_session.account();
    // Sorting comes before the copy because the grid's rows take the order of the list. The rows
    // are pointers to the account's own notes, not copies, so they must be rebuilt when that list
    // changes.
    account.sortNotes();
    std::vector<Note *> rows;
    rows.reserve(size_t(account.Notes.count()));
    for (Note *n : account.Notes)
        rows.push_back(n);
    m_model->setRecords(std::move(rows));
}

// The grid must already have its model: the selection model used below belongs to it, and setting
// another model later would replace the selection model and leave the row change unconnected.
QWidget *NotesPage::buildContent(QTableView *grid)
{
    m_grid = grid;
    auto *content = new QWidget;

    auto *popup = new QMenu(m_window);
    popup->setObjectName(QStringLiteral("mnupopNotas"));
    QAction *add = popupMenuAction(popup, grid, "mnuNotesAjouter", QStringLiteral("&Añadir"), QStringLiteral("F2"), "add");
    QAction *modify = popupMenuAction(popup, grid, "mnuNotesModifier", QStringLiteral("&Modificar"), QStringLiteral("F3"), "edit");
    QAction *remove = popupMenuAction(popup, grid, "mnuNotesSupprimer", QStringLiteral("&Eliminar"), QStringLiteral("F4"), "delete");
    popup->addSeparator();
    QAction *print = popupMenuAction(popup, grid, "mnuNotesImprimer", QStringLiteral("Imprimir la nota"), QString(), "print");
    connect(add, &QAction::triggered, this, &NotesPage::addNote);
    connect(modify, &QAction::triggered, this, &NotesPage::modifyNote);
    connect(remove, &QAction::triggered, this, &NotesPage::deleteNote);
    connect(print, &QAction::triggered, this, &NotesPage::printNote);
    // The state is refreshed only as the menu opens. The panel buttons and the double click reach
    // the same methods by other ways, which is why modifyNote and deleteNote test for a current
    // note themselves. Printing stays enabled because printNote answers with a message when
    // nothing is selected.
    connect(popup, &QMenu::aboutToShow, this, [this, modify, remove] {
        const bool has = currentNote() != nullptr;
        modify->setEnabled(has);
        remove->setEnabled(has);
    });
    popUpOnRightClick(grid, popup, this);
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { modifyNote(); });

    auto button = [this](const char *name, const QString &text, const char *icon, void (NotesPage::*slot)()) {
        QPushButton *b = listPageButton(name, text, QString::fromLatin1(icon));
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    m_dueNotesLabel = new QLabel;
    m_dueNotesLabel->setObjectName(QStringLiteral("LabelDueNotes"));
    m_dueNotesLabel->setWordWrap(true);
    QWidget *panel = buildListPanel(QStringLiteral("Acciones"),
                                    {button("btnNotesAjouter", QStringLiteral("Añadir una nota"), "add", &NotesPage::addNote),
                                     button("btnNotesModifier", QStringLiteral("Modificar la nota"), "edit", &NotesPage::modifyNote),
                                     button("btnNotesSupprimer", QStringLiteral("Eliminar la nota"), "delete", &NotesPage::deleteNote),
                                     button("btnNotesImprimer", QStringLiteral("Imprimir la nota"), "print", &NotesPage::printNote)},
                                    m_dueNotesLabel, popup, "SpeedBPopNotes");

    m_editor = new NoteEditor;
    m_editor->setObjectName(QStringLiteral("RichNote"));
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setAcceptRichText(true);
    m_editor->installEventFilter(this);
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    // Built afresh at each request, so the entries reflect the selection and the clipboard of that
    // moment. The position is relative to the viewport, hence the mapping from there.
    connect(m_editor, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu;
        menu.setObjectName(QStringLiteral("mnupopEdicion"));
        menu.addAction(QStringLiteral("Cortar"), m_editor, &QTextEdit::cut)->setEnabled(m_editor->textCursor().hasSelection());
        menu.addAction(QStringLiteral("Copiar"), m_editor, &QTextEdit::copy)->setEnabled(m_editor->textCursor().hasSelection());
        menu.addAction(QStringLiteral("Pegar"), m_editor, &QTextEdit::paste)->setEnabled(m_editor->canPaste());
        menu.exec(m_editor->viewport()->mapToGlobal(pos));
    });
    connect(m_editor, &QTextEdit::currentCharFormatChanged, this, [this] { currentFormatChanged(); });
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, [this] { currentFormatChanged(); });

    auto *editorBox = new QWidget;
    auto *ev = new QVBoxLayout(editorBox);
    ev->setContentsMargins(0, 0, 0, 0);
    ev->setSpacing(0);
    // The format bar connects to the editor's signals while it is being built, so the editor has
    // to exist by now.
    ev->addWidget(buildFormatBar());
    ev->addWidget(m_editor, 1);

    new PagePrinter(content, [this] { printNote(); });
    grid->setMinimumWidth(200);
    auto *split = new QSplitter(Qt::Horizontal);
    split->addWidget(grid);
    split->addWidget(editorBox);
    split->setStretchFactor(1, 1);
    split->setSizes({260, 640});

    auto *l = new QHBoxLayout(content);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(panel);
    l->addWidget(split, 1);

    // Leaving a note: its body is saved under it before the next one shows.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // The grid has already moved to the new row, but m_shown still names the note being left,
        // so the text is saved under the right one. In the opposite order the new body would
        // replace the text before it was saved.
        saveBody();
        showCurrentNote();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        updateDueNotes();
        // After a refill the shown note may be gone from the account. Dropping the pointer here
        // keeps later saves from writing under it.
        if (m_shown && !stillThere(m_shown)) {
            m_shown = nullptr;
            m_editor->clear();
        }
    });
    // Nothing can be typed until show() is given a note.
    m_editor->setEnabled(false);
    return content;
}

QWidget *NotesPage::buildFormatBar()
{
    auto *bar = new QToolBar;
    bar->setObjectName(QStringLiteral("FormatBar"));
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    m_fontCombo = new QFontComboBox;
    m_fontCombo->setObjectName(QStringLiteral("cmbFonts"));
    m_fontCombo->setToolTip(QStringLiteral("Fuente"));
    m_fontCombo->setMaximumWidth(180);
    bar->addWidget(m_fontCombo);
    m_fontSizeCombo = new QComboBox;
    m_fontSizeCombo->setObjectName(QStringLiteral("cmbFontSize"));
    m_fontSizeCombo->setToolTip(QStringLiteral("Tamaño"));
    m_fontSizeCombo->setEditable(true);
    m_fontSizeCombo->addItems({"8", "10", "12", "14", "16", "18"});
    m_fontSizeCombo->setCurrentText(QStringLiteral("10"));
    bar->addWidget(m_fontSizeCombo);
    connect(m_fontCombo, &QFontComboBox::currentFontChanged, this, [this](const QFont &f) {
        // The combos also change when currentFormatChanged copies the cursor's format into them.
        // Without this test, merely moving the cursor would write that format back into the text.
        if (m_updatingCombos)
            return;
        QTextCharFormat fmt;
        fmt.setFontFamilies({f.family()});
        m_editor->mergeCurrentCharFormat(fmt);
    });
    connect(m_fontSizeCombo, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (m_updatingCombos)
            return;
        bool ok = false;
        // The signal comes with each change of the text, so half-typed values pass through here.
        // "14" gives 14, while an empty field, "abc", "0" and "401" all give 10.
        int size = text.trimmed().toInt(&ok);
        if (!ok || size <= 0 || size > 400)
            size = 10;
        QTextCharFormat fmt;
        fmt.setFontPointSize(size);
        // Merging sets only the size, so the family, weight and colour of a mixed selection stay
        // as they are.
        m_editor->mergeCurrentCharFormat(fmt);
    });
    bar->addSeparator();

    auto toggle = [this, bar](const char *name, const QString &text, const QString &tip, const QKeySequence &key,
                              const std::function<void(bool)> &apply) {
        QAction *a = bar->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(tip);
        a->setCheckable(true);
        // The key is the editor's own, not a shortcut: Ctrl+I in the text makes
        // italic, while the window's Ctrl+I (print) works everywhere else.
        if (!key.isEmpty()) {
            // eventFilter compares the pressed keys with this value. An action without a key, such
            // as the strike-out one, is left out of m_keyedFormats and works from the bar only.
            a->setData(key);
            a->setToolTip(tip + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
            m_keyedFormats.append(a);
        }
        connect(a, &QAction::triggered, this, apply);
        return a;
    };
    QAction *bold = toggle("actBold", QStringLiteral("N"), QStringLiteral("Negrita"), QKeySequence::Bold, [this](bool on) {
        QTextCharFormat f;
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        m_editor->mergeCurrentCharFormat(f);
    });
    QFont bf = bold->font();
    bf.setBold(true);
    bold->setFont(bf);
    QAction *italic = toggle("actItalic", QStringLiteral("K"), QStringLiteral("Cursiva"), QKeySequence::Italic, [this](bool on) {
        QTextCharFormat f;
        f.setFontItalic(on);
        m_editor->mergeCurrentCharFormat(f);
    });
    QFont itf = italic->font();
    itf.setItalic(true);
    italic->setFont(itf);
    QAction *under = toggle("actUnderline", QStringLiteral("S"), QStringLiteral("Subrayado"), QKeySequence::Underline, [this](bool on) {
        QTextCharFormat f;
        f.setFontUnderline(on);
        m_editor->mergeCurrentCharFormat(f);
    });
    QFont uf = under->font();
    uf.setUnderline(true);
    under->setFont(uf);
    QAction *strike = toggle("actStrikeOut", QStringLiteral("T"), QStringLiteral("Tachado"), QKeySequence(), [this](bool on) {
        QTextCharFormat f;
        f.setFontStrikeOut(on);
        m_editor->mergeCurrentCharFormat(f);
    });
    QFont sf = strike->font();
    sf.setStrikeOut(true);
    strike->setFont(sf);
    bar->addSeparator();

    QAction *color = bar->addAction(QStringLiteral("Color"));
    color->setObjectName(QStringLiteral("actFontColor"));
    color->setToolTip(QStringLiteral("Color del texto"));
    connect(color, &QAction::triggered, this, [this] {
        const QColor c = QColorDialog::getColor(m_editor->textColor(), m_window, QStringLiteral("Color del texto"));
        // A cancelled colour dialog returns an invalid colour, and the text keeps its own.
        if (c.isValid())
            m_editor->setTextColor(c);
    });
    QAction *back = bar->addAction(QStringLiteral("Fondo"));
    back->setObjectName(QStringLiteral("actBackColor"));
    back->setToolTip(QStringLiteral("Color de fondo"));
    connect(back, &QAction::triggered, this, [this] {
        const QColor c = QColorDialog::getColor(Qt::yellow, m_window, QStringLiteral("Color de fondo"));
        if (c.isValid())
            m_editor->setTextBackgroundColor(c);
    });
    bar->addSeparator();

    // The group is exclusive, so checking one alignment clears the other. The order of the table
    // matters: the cursor handler at the end of this method picks the actions by position, 0 for
    // left, 1 for centre, 2 for right and 3 for justified.
    auto *aligns = new QActionGroup(bar);
    const struct { const char *name; const char16_t *text; const char16_t *tip; Qt::Alignment a; } alignments[] = {
        {"actAlignLeft", u"Izq.", u"Alinear a la izquierda", Qt::AlignLeft | Qt::AlignAbsolute},
        {"actAlignCenter", u"Centro", u"Centrar", Qt::AlignHCenter},
        {"actAlignRight", u"Der.", u"Alinear a la derecha", Qt::AlignRight | Qt::AlignAbsolute},
        {"actAlignJustify", u"Just.", u"Justificar", Qt::AlignJustify}};
    for (const auto &al : alignments) {
        QAction *a = bar->addAction(QString::fromUtf16(al.text));
        a->setObjectName(QString::fromLatin1(al.name));
        a->setToolTip(QString::fromUtf16(al.tip));
        a->setCheckable(true);
        aligns->addAction(a);
        const Qt::Alignment how = al.a;
        connect(a, &QAction::triggered, this, [this, how] { m_editor->setAlignment(how); });
    }
    bar->addSeparator();
    const struct { const char *name; const char16_t *text; const char16_t *tip; QTextListFormat::Style style; } lists[] = {
        {"actBullets", u"Viñetas", u"Viñetas", QTextListFormat::ListDisc},
        {"actNumbering", u"1.2.3", u"Numeración", QTextListFormat::ListDecimal}};
    for (const auto &li : lists) {
        QAction *a = bar->addAction(QString::fromUtf16(li.text));
        a->setObjectName(QString::fromLatin1(li.name));
        a->setToolTip(QString::fromUtf16(li.tip));
        const QTextListFormat::Style style = li.style;
        connect(a, &QAction::triggered, this, [this, style] {
            QTextCursor c = m_editor->textCursor();
            // The edit block makes the steps below one change, so a single undo takes back both
            // the list and the indent.
            c.beginEditBlock();
            if (QTextList *list = c.currentList(); list && list->format().style() == style) {
                // The same command again takes the paragraph out of the list.
                list->remove(c.block());
                QTextBlockFormat b = c.blockFormat();
                // Leaving the list turns its indent into the paragraph's own, so the indent is set
                // back to 0 to bring the text to the margin.
                b.setIndent(0);
                c.setBlockFormat(b);
            } else {
                QTextListFormat f;
                f.setStyle(style);
                // Reached for a paragraph outside a list and also for one in a list of the other
                // style, which gets a new list of the chosen style.
                c.createList(f);
            }
            c.endEditBlock();
        });
    }
    bar->addSeparator();
    QAction *undo = bar->addAction(QStringLiteral("Deshacer"));
    undo->setObjectName(QStringLiteral("actUndo"));
    undo->setEnabled(false);
    connect(undo, &QAction::triggered, m_editor, &QTextEdit::undo);
    connect(m_editor, &QTextEdit::undoAvailable, undo, &QAction::setEnabled);
    QAction *redo = bar->addAction(QStringLiteral("Rehacer"));
    redo->setObjectName(QStringLiteral("actRedo"));
    redo->setEnabled(false);
    connect(redo, &QAction::triggered, m_editor, &QTextEdit::redo);
    connect(m_editor, &QTextEdit::redoAvailable, redo, &QAction::setEnabled);

    // The toggles follow the text at the cursor.
    connect(m_editor, &QTextEdit::currentCharFormatChanged, this, [bold, italic, under, strike](const QTextCharFormat &f) {
        // setChecked does not emit triggered, so following the cursor never applies a format to
        // the text.
        bold->setChecked(f.fontWeight() >= QFont::Bold);
        italic->setChecked(f.fontItalic());
        under->setChecked(f.fontUnderline());
        strike->setChecked(f.fontStrikeOut());
    });
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, [this, aligns] {
        const Qt::Alignment a = m_editor->alignment();
        const QList<QAction *> acts = aligns->actions();
        // Left is the fallback for an alignment with none of the three tested flags.
        if (a & Qt::AlignHCenter)
            acts[1]->setChecked(true);
        else if (a & Qt::AlignRight)
            acts[2]->setChecked(true);
        else if (a & Qt::AlignJustify)
            acts[3]->setChecked(true);
        else
            acts[0]->setChecked(true);
    });
    return bar;
}

void NotesPage::currentFormatChanged()
{
    // Raised for the whole update, since setting either combo emits its change signal and the
    // handlers in buildFormatBar would otherwise format the text.
    m_updatingCombos = true;
    const QTextCharFormat f = m_editor->currentCharFormat();
    const QStringList families = f.fontFamilies().toStringList();
    m_fontCombo->setCurrentFont(QFont(families.isEmpty() ? m_editor->font().family() : families.first()));
    // A size of 0 means that the text carries no point size of its own, so the editor's font
    // supplies it. The combo shows whole numbers: 10.5 appears as 11, and the text itself keeps
    // 10.5.
    const qreal size = f.fontPointSize() > 0 ? f.fontPointSize() : m_editor->font().pointSizeF();
    m_fontSizeCombo->setCurrentText(QString::number(qRound(size)));
    m_updatingCombos = false;
}

// Leaving the editor saves the body, and the event still goes on to the editor. A key match is
// consumed in both passes, so the format is toggled once, on the key press.
bool NotesPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::FocusOut)
        saveBody();
    // The formatting keys belong to the editor: claimed before the window's
    // shortcuts see them (ShortcutOverride), then applied on the key press.
    if (watched == m_editor && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto *k = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(k->keyCombination());
        for (QAction *a : std::as_const(m_keyedFormats))
            if (a->data().value<QKeySequence>() == pressed) {
                if (event->type() == QEvent::ShortcutOverride)
                    event->accept();
                else
                    a->trigger();
                // Triggering the action flips its check mark and passes the new state to its apply
                // function, just as a click on the bar does.
                return true;
            }
    }
    return QObject::eventFilter(watched, event);
}

// m_shown can outlast its note when the list changes, so it is looked up in the account before it
// is relied on.
bool NotesPage::stillThere(const Note *note) const
{
    return note && m_session.account().Notes.indexOf(note) >= 0;
}

// The model hands out const records. The const is cast away because modifyNote and deleteNote
// change the note, which they do inside an AccountEdit.
Note *NotesPage::currentNote() const
{
    if (!m_grid || !m_model)
        return nullptr;
    return const_cast<Note *>(m_model->recordAt(m_grid->currentIndex().row()));
}

void NotesPage::selectNote(const Note *note)
{
    for (int row = 0; note && row < m_model->rowCount(); ++row)
        if (m_model->recordAt(row) == note) {
            m_grid->setCurrentIndex(m_model->index(row, 0));
            break;
        }
    // Setting the current index shows the note only if the row really changes. This call covers a
    // note that is already current, and one that was not found, where the editor follows whatever
    // row is current.
    showCurrentNote();
}

void NotesPage::showCurrentNote() { show(currentNote()); }

void NotesPage::showNote(const Note *note)
{
    // Other parts of the window may ask for a note before the page is built; the request is then
    // dropped.
    if (!m_grid)
        return;
    QAbstractItemModel *model = m_grid->model();
    for (int row = 0; model && row < model->rowCount(); ++row)
        if (model->index(row, 0).data(RecordRole).value<const void *>() == note) {
            m_grid->setCurrentIndex(model->index(row, 0));
            m_grid->scrollTo(model->index(row, 0));
            break;
        }
    showCurrentNote();
}

void NotesPage::showStartNote()
{
    // With no current note, the first row is taken if there is one. Otherwise the current note is
    // loaded again, or the editor is emptied and disabled when the grid has no rows.
    if (!currentNote() && m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0)); // the row change shows it
    else
        showCurrentNote();
}

// Replaces the editor's content without saving it, so callers must have saved the previous body
// first. A null note leaves the editor empty and disabled.
void NotesPage::show(Note *note)
{
    m_shown = note;
    m_legacyShown = false;
    m_saveWarned = false;
    // Loading would set off the editor's change signals several times over. They are held back,
    // and the combos are brought up to date once by the call at the end.
    const QSignalBlocker block(m_editor);
    m_editor->clear();
    m_editor->setReadOnly(false);
    m_editor->setEnabled(note != nullptr);
    if (note) {
        const NoteBodies::Body body = NoteBodies::load(m_workspace.notesFolder, *note);
        switch (body.kind) {
        case NoteBodies::Body::Html:
            m_editor->setHtml(body.text);
            break;
        case NoteBodies::Body::PlainText:
            m_editor->setPlainText(body.text);
            break;
        case NoteBodies::Body::Unreadable:
            m_legacyShown = true;
            // The warning takes the place of the body in the editor, and printNote reads it from
            // there.
            m_editor->setPlainText(body.warning);
            // A body file kept as it stands: typing must not replace it.
            m_editor->setReadOnly(body.readOnly);
            break;
        }
    }
    // Loading is not an edit. With the flag cleared, saveBody writes nothing until the user types,
    // so neither an untouched body nor a warning text is written to the note. Clearing the undo
    // stack keeps undo from reaching back into the load.
    m_editor->document()->setModified(false);
    m_editor->document()->clearUndoRedoStacks();
    currentFormatChanged();
}

bool NotesPage::saveBody()
{
    // Nothing to save counts as success: no editor yet, no change since the load, or a shown note
    // that is no longer in the account.
    if (!m_editor || !m_editor->document()->isModified() || !stillThere(m_shown))
        return true;
    QString error;
    if (!NoteBodies::save(m_workspace.notesFolder, *m_shown, m_editor->toHtml(), QDateTime::currentDateTime(), &error)) {
        if (!m_saveWarned) {
            // One warning for each time a note is shown; show() lowers the flag again. It is
            // raised before the box opens, because the box may take the focus from the editor and
            // so start another save.
            m_saveWarned = true;
            m_session.prompts().flagsBox(
                error + QStringLiteral("\nLos cambios se conservan en la nota; se intentará guardarlos de nuevo."),
                QStringLiteral("Notas"), MB_OK | MB_ICONWARNING);
        }
        // The document stays marked as modified, so the next loss of focus tries again.
        return false;
    }
    m_legacyShown = false;
    m_editor->document()->setModified(false);
    return true;
}

void NotesPage::updateDueNotes()
{
    if (!m_dueNotesLabel)
        return;
    QStringList due;
    const QDate today = Dates::today();
    // Names and dates are escaped because the label shows HTML, where an angle bracket in a name
    // would be read as a tag. Both go through one arg call, so a "%2" inside a name is not filled
    // in.
    for (const Note *n : m_session.account().Notes)
        if (NoteBodies::isDue(*n, today, m_workspace.options.NoteValue))
            due << QStringLiteral("%1 (%2)").arg(n->Name.toHtmlEscaped(), n->Date.toHtmlEscaped());
    m_dueNotesLabel->setText(due.isEmpty() ? QString()
                                    : QStringLiteral("<b>Notas próximas:</b><br>") + due.join(QStringLiteral("<br>")));
}

void NotesPage::addNote()
{
    // Closing the edit below refills the grid, which clears the editor, so unsaved text has to be
    // written now.
    saveBody();
    NoteDialog form(m_session.prompts(), fillPayeeNames(m_session.account()), m_window);
    form.setWindowTitle(QStringLiteral("Añadir una nota"));
    if (form.exec() == QDialog::Accepted) {
        Note *added = nullptr;
        NoteBodies::AddResult result;
        {
            // Closing the edit refills the grid.
            AccountEdit edit = m_session.edit(RecordChange::Notes);
            result = NoteBodies::add(edit.account().Notes, form.name(), form.date(), form.payee(), &added);
            if (result != NoteBodies::AddResult::Added)
                edit.discard();
        }
        // The edit is closed by this point, so the message does not appear in the middle of it and
        // the grid already holds the new row that selectNote looks for.
        switch (result) {
        case NoteBodies::AddResult::Duplicate:
            m_session.prompts().showMessage(QStringLiteral("Una nota con el mismo nombre existe ya en la lista."), mtInformation, mbOK);
            return;
        case NoteBodies::AddResult::NameMissing:
            return;
        case NoteBodies::AddResult::Added:
            break;
        }
        selectNote(added);
    }
    m_editor->setFocus();
}

void NotesPage::modifyNote()
{
    Note *n = currentNote();
    if (!n)
        return;
    saveBody();
    NoteDialog form(m_session.prompts(), fillPayeeNames(m_session.account()), m_window);
    form.setWindowTitle(QStringLiteral("Modificar esta nota"));
    form.setFields(n->Name, n->Date, n->Payee);
    if (form.exec() != QDialog::Accepted)
        return;
    {
        AccountEdit edit = m_session.edit(RecordChange::Notes);
        // Reserved characters are replaced, so the stored name can differ from the typed one. The
        // search below therefore uses n->Name and not the form's text.
        n->Name = replaceReservedChars(form.name());
        n->Date = form.date();
        n->Payee = form.payee();
    }
    selectNote(NoteBodies::find(m_session.account().Notes, n->Name));
}

void NotesPage::deleteNote()
{
    Note *n = currentNote();
    if (!n)
        return;
    if (m_session.prompts().showMessage(QStringLiteral("¿Eliminar la nota <%1>?").arg(n->Name), mtConfirmation, mbYes | mbNo, mrNo) != mrYes)
        return;
    // The body file stays in the notes folder.
    m_shown = nullptr;
    // The note is given up before it is removed: with m_shown null, the saves started by the
    // refill and the row change have nothing to write.
    m_editor->clear();
    {
        AccountEdit edit = m_session.edit(RecordChange::Notes);
        edit.account().Notes.remove(n);
    }
    // The refill leaves no useful selection, so the first remaining note is taken. With none left,
    // showCurrentNote empties and disables the editor.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    showCurrentNote();
}

void NotesPage::printNote()
{
    const Note *note = currentNote();
    if (!note) {
        m_session.prompts().showMessage(QStringLiteral("Ninguna nota seleccionada"), mtInformation, mbOK);
        return;
    }
    if (m_editor->isReadOnly()) {
        // The note's body was not shown (too large, unreadable): its message says why.
        m_session.prompts().showMessage(
            QStringLiteral("La nota <%1> no se puede imprimir:\n%2").arg(note->Name, m_editor->toPlainText()), mtWarning, mbOK);
        return;
    }
    // The editor holds the body of the selected note, changes not yet written included.
    const printing::NotePrintout printout(*m_editor->document(), note->Name, note->Payee);
    // The printout itself decides whether it can be printed; a text in refusal() is the reason to
    // show, and nothing is sent to the printer.
    if (!printout.refusal().isEmpty()) {
        m_session.prompts().showMessage(printout.refusal(), mtWarning, mbOK);
        return;
    }
    runPrintout(m_session.prompts(), m_window, printout);
}
