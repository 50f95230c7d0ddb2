// The options dialog offscreen: its pages and captions, its buttons and
// checks, and the command of the main window: OK stores and applies, Cancel
// writes nothing; a change of data folder copies and says, never moves.

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "storage/AtomicFile.h"
#include "model/CategoryTree.h"
#include "ui/widgets/ListBox.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/options/OptionsDialog.h"
#include "storage/ProgramPassword.h"
#include "register/RegisterModel.h"
#include "storage/Settings.h"
#include "storage/SharedFile.h"
#include "ui/widgets/SpinEdit.h"
#include "AccountBuilder.h"
#include "Controls.h"
#include "TestSupport.h"
#include "model/Utils.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QFontMetrics>
#include <QtTest>

namespace {

// Runs `script` on the options dialog that the next command opens; a dialog
// the script left open is cancelled. False when no options dialog came up.
bool withOptionsDialog(const std::function<void()> &command, const std::function<void(OptionsDialog *)> &script)
{
    // The command blocks until its dialog closes, so the script is queued first and runs from the
    // dialog's own event loop. `seen` is set from there and read once the command has returned.
    bool seen = false;
    QTimer::singleShot(0, qApp, [&] {
        // A guarded pointer, because the script may press a button that ends the dialog, and the
        // dialog may be destroyed before the check after the script.
        QPointer<OptionsDialog> d = qobject_cast<OptionsDialog *>(QApplication::activeModalWidget());
        if (!d) {
            // Some other dialog came up: it is closed so that the command can return, and `seen`
            // stays false to make the caller's check fail.
            if (auto *m = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                m->reject();
            return;
        }
        // Set before the script runs. A failed check in the script leaves just the lambda, and it
        // should be reported as itself and not as a dialog that didn't appear.
        seen = true;
        script(d);
        if (d && d->isVisible())
            d->reject();
    });
    command();
    return seen;
}

// Maps the path of each file below `root` to its bytes, hidden files included. Comparing two such
// maps shows a file added, removed or changed; dates and permissions play no part.
QMap<QString, QByteArray> filesUnder(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, ReadAll(path));
    }
    return files;
}

// Writes an account with a single operation. Its date, 01/06/2024, is the one read back from the
// register after the date format has changed. The function returns void because QVERIFY requires
// it.
void writeAccount(const QString &path)
{
    AccountBuilder b;
    b.operation(QStringLiteral("01/06/2024")).payee(QStringLiteral("Mercado")).debit(QStringLiteral("10,00")).mark(QStringLiteral("P"));
    QVERIFY(b.write(path));
}

} // namespace

// Two kinds of test share this class: those that build the dialog alone from a set of fields, and
// the command tests, which go through a real main window and look at the files it writes.
class TestOptionsDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<IsolatedFolders> m_folders;
    // Stands in for the user: it records the boxes shown and gives the scripted answers. Dialogs
    // and windows keep a reference to it, so they must be gone before cleanup(), as the locals of
    // the tests are.
    std::unique_ptr<ScriptedUi> m_ui;

    // Default settings with the data folder pointing into the isolated folders. A test changes
    // just the fields it is about.
    ProgramOptionFields someFields() const
    {
        MainSettings o;
        o.DataPath = m_folders->dataFolder();
        return optionFieldsOf(o, QString(), false);
    }
    std::unique_ptr<OptionsDialog> dialog(const ProgramOptionFields &f, QStringList *played = nullptr)
    {
        // The last argument takes the place of the sound player and notes the file instead.
        // `played` may be null; a list that is given must outlive the dialog.
        auto d = std::make_unique<OptionsDialog>(*m_ui, f, m_folders->dataFolder(), MainSettings(),
                                                 [played](const QString &file) {
                                                     if (played)
                                                         played->append(file);
                                                 });
        // An empty name or an invalid colour means that the user cancelled. With these in place,
        // no system dialog can open and block the run; a test that needs an answer puts in its
        // own.
        d->chooseFolder = [](const QString &, const QString &) { return QString(); };
        d->chooseColor = [](const QColor &) { return QColor(); };
        d->chooseWavFile = [](const QString &) { return QString(); };
        return d;
    }
    // Leaves formShow() to the test, since some tests have to prepare files, settings or passwords
    // before start-up.
    std::unique_ptr<MainWindow> newWindow()
    {
        auto w = std::make_unique<MainWindow>(*m_ui);
        w->workspace().options.ConfirmExit = false;
        // A proper password hash is slow by design; the low cost keeps the tests quick.
        w->workspace().passwordHashCost = kFastPasswordHash;
        return w;
    }

private Q_SLOTS:
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        m_ui = std::make_unique<ScriptedUi>();
        Dates::setTodayForTesting(QDate(2024, 6, 15));
    }
    void cleanup()
    {
        // Taken down in the reverse order of init(), with the folders after the object that was
        // used along with them.
        m_ui.reset();
        m_folders.reset();
        Dates::setTodayForTesting(QDate());
    }

    void pagesAndCaptions();
    void showsAndReturnsTheFields();
    void defaultButtonPerPage();
    void passwordMismatchKeepsDialogOpen();
    // Qt Test pairs the two by name: the function ending in _data fills the table, and the test of
    // the same name runs once for each row.
    void badDataFolderRefused_data();
    void badDataFolderRefused();
    void folderButtons();
    void soundButtons();
    void colourPanels();
    void conceptGrid();
    void commandOkStoresAndApplies();
    void commandCancelWritesNothing();
    void commandChangesDataFolder();
};

void TestOptionsDialog::pagesAndCaptions()
{
    // The captions are read from a dialog that isn't shown yet; visibility starts to matter
    // further down.
    auto d = dialog(someFields());
    QCOMPARE(d->windowTitle(), QStringLiteral("Opciones generales del programa"));
    QStringList entries;
    for (int i = 0; i < child<ListBox>(d, "ListOption")->count(); ++i)
        entries << child<ListBox>(d, "ListOption")->item(i)->text();
    QCOMPARE(entries, (QStringList{"General", "Carpeta de trabajo", "Sonido", "Apariencia", "Contraseña",
                                   "Importación N43"}));
    QCOMPARE(child<QStackedWidget>(d, "PageControl1")->count(), 6);
    QCOMPARE(child<QPushButton>(d, "ButtonValider")->text(), QStringLiteral("&Aceptar"));
    QVERIFY(child<QPushButton>(d, "ButtonValider")->isDefault());
    QCOMPARE(child<QPushButton>(d, "Button1")->text(), QStringLiteral("A&yuda"));
    QCOMPARE(child<QPushButton>(d, "ButtonCancel")->text(), QStringLiteral("&Cancelar"));
    QCOMPARE(child<QPushButton>(d, "ButtonDefaut")->text(), QStringLiteral("Parámetros por defecto"));
    // Each control sits on its page; "Parámetros por defecto" only on two of them.
    const struct { OptionsDialog::Page page; QWidget *field; bool defaults; } pages[] = {
        {OptionsDialog::General, child<QCheckBox>(d, "CheckAffSolde"), true},   {OptionsDialog::Folders, child<QLineEdit>(d, "EditDir"), false},
        {OptionsDialog::Sound, child<QLineEdit>(d, "EditSon"), false},          {OptionsDialog::Appearance, child<ColorSample>(d, "PanelLineImp"), true},
        {OptionsDialog::Password, child<QLineEdit>(d, "EditPass1"), false},     {OptionsDialog::Aeb43, child<QTableWidget>(d, "strGridN43"), false}};
    // A child of a hidden window counts as not visible, so isVisible() on the defaults button
    // would say nothing before this.
    d->show();
    for (const auto &p : pages) {
        // The list row is taken from the page's enum value, so the order of the list entries and
        // that of the enum have to stay the same.
        child<ListBox>(d, "ListOption")->setCurrentRow(int(p.page));
        QCOMPARE(d->currentPage(), p.page);
        // Proves that the field lies on the page in front, and not merely somewhere in the dialog.
        QVERIFY(child<QStackedWidget>(d, "PageControl1")->currentWidget()->isAncestorOf(p.field));
        QCOMPARE(child<QPushButton>(d, "ButtonDefaut")->isVisible(), p.defaults);
    }
    QCOMPARE(child<QCheckBox>(d, "CheckAffSolde")->text(),
             QStringLiteral("Ver el saldo a continuación del nombre de la cuenta en la pantalla inicial"));
    QCOMPARE(child<QCheckBox>(d, "CheckAlert_R")->text(), QStringLiteral("Advertir antes de modificar una operación marcada como (C)"));
    QCOMPARE(child<QCheckBox>(d, "CheckExit")->text(), QStringLiteral("Solicitar confirmación antes de salir del programa"));
    QCOMPARE(child<QCheckBox>(d, "chkWelcome")->text(), QStringLiteral("Mostrar la pantalla de bienvenida"));
    QCOMPARE(child<QCheckBox>(d, "CheckSave")->text(), QStringLiteral("Al cerrar una cuenta, guardarla automáticamente en la carpeta"));
    QCOMPARE(child<QCheckBox>(d, "CheckSon")->text(), QStringLiteral("Activar los sonidos del programa"));
    QCOMPARE(child<QCheckBox>(d, "CheckLine")->text(), QStringLiteral("Visualizar las líneas de separación en las parrillas de datos"));
    QCOMPARE(child<QGroupBox>(d, "GroupPasse")->title(), QStringLiteral("Proteger el acceso al programa con una contraseña"));
    // The formats in Spanish letters; each item holds the stored format.
    QStringList formats, stored;
    // What is shown and what is stored are gathered side by side: "dd/mm/aaaa" on the screen
    // stands for "dd/mm/yyyy" in the settings. Reordering one list without the other would store
    // the wrong format.
    for (int i = 0; i < child<QComboBox>(d, "ComboDateFormat")->count(); ++i) {
        formats << child<QComboBox>(d, "ComboDateFormat")->itemText(i);
        stored << child<QComboBox>(d, "ComboDateFormat")->itemData(i).toString();
    }
    QCOMPARE(formats, (QStringList{"dd/mm/aaaa", "dd/mmm/aaaa", "d/m/aaaa", "d/m/aa", "dd-mm-aaaa", "dd-mmm-aaaa",
                                   "d-m-aaaa", "d-m-aa", "dd mm aaaa", "dd mmm aaaa", "d m aaaa", "d m aa"}));
    QCOMPARE(stored, (QStringList{"dd/mm/yyyy", "dd/mmm/yyyy", "d/m/yyyy", "d/m/yy", "dd-mm-yyyy", "dd-mmm-yyyy",
                                  "d-m-yyyy", "d-m-yy", "dd mm yyyy", "dd mmm yyyy", "d m yyyy", "d m yy"}));
    QCOMPARE(stored.size(), 12);
    QCOMPARE(child<SpinEdit>(d, "SpinNote")->maximum(), 90);
    QCOMPARE(child<SpinEdit>(d, "SpinPrecChq")->maximum(), 16);
    QCOMPARE(child<SpinEdit>(d, "SpinHLine")->minimum(), 40);
    QCOMPARE(child<SpinEdit>(d, "SpinHLine")->maximum(), 100);
    QCOMPARE(child<SpinEdit>(d, "SpinGraphiquesGroupDataPercent")->maximum(), 100);
    for (QLineEdit *e : {child<QLineEdit>(d, "EditPass1"), child<QLineEdit>(d, "EditPass2")}) {
        QCOMPARE(e->maxLength(), 10);
        QCOMPARE(e->echoMode(), QLineEdit::Password);
    }
    QCOMPARE(child<QTableWidget>(d, "strGridN43")->horizontalHeaderItem(0)->text(), QStringLiteral("Código"));
    QCOMPARE(child<QTableWidget>(d, "strGridN43")->horizontalHeaderItem(1)->text(), QStringLiteral("Concepto"));
}

void TestOptionsDialog::showsAndReturnsTheFields()
{
    // A round trip: the fields go into the controls and are read back from them. Values such as 12
    // for NoteValue or 60 for HLine differ from the defaults, 31 and 46, so a control that ignored
    // its field would be noticed.
    ProgramOptionFields f = someFields();
    f.ShowBalances = false;
    f.ShortDate = QStringLiteral("d-m-yy");
    f.NoteValue = 12;
    f.IdPrec = 3;
    f.HideZero = true;
    f.GroupData = true;
    f.GroupDataPercent = 8;
    f.WelcomeScreen = false;
    f.WavFile = QStringLiteral("/sonidos/a.wav");
    f.Sounds = false;
    f.HLine = 60;
    // Three different bytes, so that swapped colour channels would show.
    f.ColorImp = qint32(0x010203);
    f.ColorFontSelect = qint32(0x00FFFF);
    f.Gradient = false;
    f.Lines = false;
    f.Concepts = {{"01", "Talones"}, {"02", "Ingresos"}};
    auto d = dialog(f);
    const ProgramOptionFields back = d->fields();
    QCOMPARE(back.ShowBalances, false);
    QCOMPARE(back.ShortDate, f.ShortDate);
    QCOMPARE(back.NoteValue, 12);
    QCOMPARE(back.IdPrec, 3);
    QVERIFY(back.HideZero && back.GroupData);
    QCOMPARE(back.GroupDataPercent, 8);
    QCOMPARE(back.WelcomeScreen, false);
    QCOMPARE(back.DataPath, f.DataPath);
    QCOMPARE(back.WavFile, f.WavFile);
    QCOMPARE(back.Sounds, false);
    QCOMPARE(back.HLine, 60);
    QCOMPARE(back.ColorImp, f.ColorImp);
    QCOMPARE(back.ColorFontSelect, f.ColorFontSelect);
    QCOMPARE(back.Gradient, false);
    QCOMPARE(back.Lines, false);
    QCOMPARE(back.Concepts, f.Concepts);
    QVERIFY(!back.Protect);
    // A format outside the list shows none chosen; an unreadable spin value falls back.
    f.ShortDate = QString();
    // The second dialog is made from the same fields, now with an empty date format, which matches
    // no entry of the list.
    auto e = dialog(f);
    QCOMPARE(child<QComboBox>(e, "ComboDateFormat")->currentIndex(), -1);
    // The text is set in the spin box's inner edit, which skips the checks made on typing. An
    // unreadable value has to become the default, 46 or 7, and not the 60 or 3 the dialog was
    // opened with.
    child<SpinEdit>(e, "SpinHLine")->findChild<QLineEdit *>()->setText(QString());
    child<SpinEdit>(e, "SpinPrecChq")->findChild<QLineEdit *>()->setText(QStringLiteral("x"));
    QCOMPARE(e->fields().HLine, 46);
    QCOMPARE(e->fields().IdPrec, 7);
}

void TestOptionsDialog::defaultButtonPerPage()
{
    ProgramOptionFields f = someFields();
    // The switches that the defaults turn on are turned off first, so the button has to change
    // each of them to pass.
    f.ShowBalances = f.ModifAlert = f.CompletList = f.ConfirmExit = f.WelcomeScreen = false;
    f.ShortDate = QStringLiteral("d m yy");
    f.NoteValue = 2;
    f.IdPrec = 2;
    f.HideZero = true;
    f.HLine = 90;
    f.ColorImp = f.ColorPair = f.ColorSelect = f.ColorFontSelect = f.ColorGradientStart = f.ColorGradientEnd = 0;
    f.Gradient = f.Lines = false;
    auto d = dialog(f);
    d->showPage(OptionsDialog::General);
    child<QPushButton>(d, "ButtonDefaut")->click();
    // Read after the button was pressed on the General page: its fields have their defaults, while
    // HLine keeps the 90 and ColorImp the 0 they were given.
    ProgramOptionFields g = d->fields();
    QVERIFY(g.ShowBalances && g.ModifAlert && g.CompletList && g.ConfirmExit && g.WelcomeScreen);
    QCOMPARE(g.ShortDate, QStringLiteral("dd/mm/yyyy"));
    QCOMPARE(g.NoteValue, 31);
    QCOMPARE(g.IdPrec, 7);
    QVERIFY(g.HideZero);
    QCOMPARE(g.HLine, 90); // the appearance page is left alone
    QCOMPARE(g.ColorImp, 0);
    d->showPage(OptionsDialog::Appearance);
    child<QPushButton>(d, "ButtonDefaut")->click();
    g = d->fields();
    // Red is the lowest byte, so this value is red 0xEE, green 0xF2 and blue 0xF7.
    QCOMPARE(g.ColorImp, qint32(0xF7F2EE));
    QCOMPARE(g.ColorPair, kClWindow);
    QCOMPARE(g.ColorSelect, qint32(0xAD806B));
    QCOMPARE(g.ColorFontSelect, kClHighlightText);
    QCOMPARE(g.ColorGradientStart, qint32(0xF0CAA6));
    QCOMPARE(g.ColorGradientEnd, qint32(0xF4EDEA));
    QVERIFY(g.Gradient && g.Lines);
    // The 90 that survived the first press gives way now, because the row height belongs to this
    // page.
    QCOMPARE(g.HLine, 46);
}

void TestOptionsDialog::passwordMismatchKeepsDialogOpen()
{
    auto d = dialog(someFields());
    // Shown, because the test tells a refused OK from an accepted one by whether the dialog is
    // still visible.
    d->show();
    // Starts from another page, so the jump to the password page after the refusal can be seen.
    d->showPage(OptionsDialog::General);
    child<QGroupBox>(d, "GroupPasse")->setChecked(true);
    child<QLineEdit>(d, "EditPass1")->setText(QStringLiteral("abc"));
    // One letter off, and of the same length as the first, so comparing lengths would not be
    // enough to catch it.
    child<QLineEdit>(d, "EditPass2")->setText(QStringLiteral("abd"));
    child<QPushButton>(d, "ButtonValider")->click();
    QVERIFY(d->isVisible());
    // Rejected is also the result of a dialog nobody has finished, so together with isVisible()
    // this means that OK had no effect.
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QCOMPARE(m_ui->boxes.size(), 1);
    QCOMPARE(m_ui->lastText(),
             QStringLiteral("Las opciones no pueden validarse:\n\n- La contraseña de confirmación no es válida"));
    QCOMPARE(d->currentPage(), OptionsDialog::Password); // the list follows
    // An empty confirmation has a message of its own, different from that for a wrong one.
    child<QLineEdit>(d, "EditPass2")->clear();
    child<QPushButton>(d, "ButtonValider")->click();
    QVERIFY(m_ui->lastText().endsWith(QStringLiteral("- La contraseña de confirmación no ha sido introducida")));
    child<QLineEdit>(d, "EditPass2")->setText(QStringLiteral("abc"));
    child<QPushButton>(d, "ButtonValider")->click();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    // Still the two boxes of the refusals: the accepted OK says nothing.
    QCOMPARE(m_ui->boxes.size(), 2);
}

void TestOptionsDialog::badDataFolderRefused_data()
{
    // The column's name and type must match the QFETCH in the test, which reads the value for the
    // row being run.
    QTest::addColumn<QString>("kind");
    QTest::newRow("file in its place") << "file";
    QTest::newRow("read-only folder") << "readonly";
    QTest::newRow("missing parent") << "parent";
}

void TestOptionsDialog::badDataFolderRefused()
{
    QFETCH(QString, kind);
    const QString root = m_folders->root();
    // The path used for the first two kinds. The third replaces it with a folder whose parent
    // doesn't exist, so creating just the last level can't succeed.
    QString bad = root + "/otra";
    if (kind == "file")
        writeAll(bad, "x");
    else if (kind == "readonly") {
        QDir().mkpath(bad);
        // Reading and entering are allowed but not writing: the folder exists and can be listed,
        // and is still of no use for data.
        QFile::setPermissions(bad, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    } else
        bad = root + "/no-hay/otra";
    auto d = dialog(someFields());
    d->show();
    // Typed into the edit: refused on OK, on the folders page.
    child<QLineEdit>(d, "EditDir")->setText(bad);
    // Text typed into the edit isn't judged until OK, unlike a folder picked with the button,
    // which is checked at once further down.
    child<QPushButton>(d, "ButtonValider")->click();
    QVERIFY(d->isVisible());
    QCOMPARE(m_ui->boxes.size(), 1);
    QVERIFY(m_ui->lastText().startsWith(QStringLiteral("Las opciones no pueden validarse:")));
    QVERIFY(m_ui->lastText().contains(QStringLiteral("No se puede")));
    QCOMPARE(d->currentPage(), OptionsDialog::Folders);
    // Chosen with "Cambiar": refused at once, the edit keeps what it had.
    child<QLineEdit>(d, "EditDir")->setText(m_folders->dataFolder());
    // Answers with the bad folder only under the expected title. With another title the choice
    // counts as cancelled, no box appears and the count of 2 below fails.
    d->chooseFolder = [bad](const QString &title, const QString &) {
        return title == QStringLiteral("Seleccionar una carpeta de trabajo") ? bad : QString();
    };
    child<QPushButton>(d, "ButtonChangeDir")->click();
    QCOMPARE(child<QLineEdit>(d, "EditDir")->text(), m_folders->dataFolder());
    QCOMPARE(m_ui->boxes.size(), 2);
    QCOMPARE(m_ui->boxes.last().caption, QStringLiteral("Advertencia"));
    QVERIFY(m_ui->lastText().contains(QStringLiteral("No se puede")));
    // Gives the write permission back so that the temporary folder can be removed. In the row with
    // the missing parent there is nothing at this path; the call then fails and its result is
    // ignored.
    QFile::setPermissions(root + "/otra", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestOptionsDialog::folderButtons()
{
    const QString root = m_folders->root();
    // The folders that the chooser will offer have to exist beforehand, as they would when picked
    // in a real dialog.
    for (const char *sub : {"copias", "sim", "nuevas"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    auto d = dialog(someFields());
    QVERIFY(!child<QCheckBox>(d, "CheckSave")->isChecked());
    QVERIFY(!child<QPushButton>(d, "ButtonChangeSave")->isEnabled());
    // The chooser refers to this variable, so setting `next` before a click decides what that
    // click will choose.
    QString next;
    QStringList titles;
    d->chooseFolder = [&](const QString &title, const QString &) {
        titles << title;
        return next;
    };
    // click() acts as the user does; the button beside the box has to follow its state.
    child<QCheckBox>(d, "CheckSave")->click();
    QVERIFY(child<QPushButton>(d, "ButtonChangeSave")->isEnabled());
    next = m_folders->dataFolder(); // the backup folder can't be the data folder
    child<QPushButton>(d, "ButtonChangeSave")->click();
    QCOMPARE(m_ui->lastText(), QStringLiteral("La carpeta de copia de seguridad debe ser diferente de la carpeta de trabajo."));
    QVERIFY(child<QLineEdit>(d, "EditSave")->text().isEmpty());
    next = root + "/copias";
    child<QPushButton>(d, "ButtonChangeSave")->click();
    QCOMPARE(child<QLineEdit>(d, "EditSave")->text(), root + "/copias");
    next = root + "/copias"; // nor the simulation folder the backup folder
    child<QPushButton>(d, "ButtonChangeDirSimulation")->click();
    QCOMPARE(m_ui->lastText(),
             QStringLiteral("La carpeta de copia de simulaciones debe ser diferente de la carpeta de copia de seguridad."));
    QVERIFY(child<QLineEdit>(d, "EditSimulation")->text().isEmpty());
    next = root + "/sim";
    child<QPushButton>(d, "ButtonChangeDirSimulation")->click();
    // `next` is still the simulation folder: unlike the pairs refused above, statements and
    // simulations may share one.
    child<QPushButton>(d, "ButtonChangeReleveCompte")->click();
    QCOMPARE(child<QLineEdit>(d, "EditSimulation")->text(), root + "/sim");
    QCOMPARE(child<QLineEdit>(d, "EditReleveCompte")->text(), root + "/sim");
    next = root + "/nuevas";
    child<QPushButton>(d, "ButtonChangeDir")->click();
    QCOMPARE(child<QLineEdit>(d, "EditDir")->text(), root + "/nuevas");
    // Six titles for six clicks. The two refused choices are among them, so a folder is judged
    // after it has been chosen.
    QCOMPARE(titles, (QStringList{"Seleccionar una carpeta de copia de seguridad",
                                  "Seleccionar una carpeta de copia de seguridad",
                                  "Seleccionar una carpeta de copia de simulaciones",
                                  "Seleccionar una carpeta de copia de simulaciones",
                                  "Seleccionar una carpeta de copia de extractos de cuenta",
                                  "Seleccionar una carpeta de trabajo"}));
    ProgramOptionFields f = d->fields();
    QVERIFY(f.AutoSave);
    QCOMPARE(f.SavePath, root + "/copias");
    // Unticking empties the backup folder and disables its button.
    child<QCheckBox>(d, "CheckSave")->click();
    QVERIFY(child<QLineEdit>(d, "EditSave")->text().isEmpty());
    QVERIFY(!child<QPushButton>(d, "ButtonChangeSave")->isEnabled());
    QVERIFY(!d->fields().AutoSave);
    QVERIFY(d->fields().SavePath.isEmpty());
}

void TestOptionsDialog::soundButtons()
{
    const QString wav = m_folders->root() + "/inicio.wav";
    writeAll(wav, "RIFF");
    QStringList played;
    auto d = dialog(someFields(), &played);
    // No file is set at the start, so there is nothing to try out.
    QVERIFY(!child<QPushButton>(d, "ButtonTestWav")->isEnabled());
    d->chooseWavFile = [wav](const QString &) { return wav; };
    child<QPushButton>(d, "ButtonParcourir")->click();
    QCOMPARE(child<QLineEdit>(d, "EditSon")->text(), wav);
    QVERIFY(child<QPushButton>(d, "ButtonTestWav")->isEnabled());
    child<QPushButton>(d, "ButtonTestWav")->click();
    QCOMPARE(played, QStringList{wav});
    // "Ninguno" asks; Cancel keeps the file.
    m_ui->answers = {mrCancel};
    // The answer set above is Cancel: the question has to be asked before the edit is emptied, not
    // after.
    child<QPushButton>(d, "ButtonAucun")->click();
    QCOMPARE(m_ui->lastText(), QStringLiteral("¿Quitar el archivo WAV actual?"));
    QCOMPARE(child<QLineEdit>(d, "EditSon")->text(), wav);
    m_ui->answers = {mrYes};
    child<QPushButton>(d, "ButtonAucun")->click();
    QVERIFY(child<QLineEdit>(d, "EditSon")->text().isEmpty());
    QVERIFY(!child<QPushButton>(d, "ButtonTestWav")->isEnabled());
    // The number of boxes is taken here to show that pressing the button with an empty edit adds
    // none.
    const int boxes = m_ui->boxes.size();
    child<QPushButton>(d, "ButtonAucun")->click(); // nothing to remove: no question
    QCOMPARE(m_ui->boxes.size(), boxes);
}

void TestOptionsDialog::colourPanels()
{
    auto d = dialog(someFields());
    d->show();
    d->showPage(OptionsDialog::Appearance);
    // The mouse clicks below are sent to real widgets, which have to be on the screen first.
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    QColor offered;
    // Keeps the colour the chooser was opened with, so the test can tell that it starts from the
    // current one.
    d->chooseColor = [&](const QColor &start) {
        offered = start;
        return QColor(0x11, 0x22, 0x33);
    };
    QTest::mouseClick(child<ColorSample>(d, "PanelLineImp"), Qt::LeftButton);
    QCOMPARE(offered, colorFromValue(qint32(0xF7F2EE)));
    // Worked out for QColor(0x11, 0x22, 0x33): 0x11 + 0x22 × 256 + 0x33 × 65536 = 0x332211.
    QCOMPARE(child<ColorSample>(d, "PanelLineImp")->value(), qint32(0x332211)); // red in the lowest byte
    QCOMPARE(d->fields().ColorImp, qint32(0x332211));
    QTest::mouseClick(child<ColorSample>(d, "PanelFontSelect"), Qt::LeftButton);
    QCOMPARE(d->fields().ColorFontSelect, qint32(0x332211));
    // Cancelled: unchanged.
    d->chooseColor = [](const QColor &) { return QColor(); };
    QTest::mouseClick(child<ColorSample>(d, "PanelIconFin"), Qt::LeftButton);
    QCOMPARE(d->fields().ColorGradientEnd, qint32(0xF4EDEA));
    // Pressed and released outside: no dialog.
    bool asked = false;
    d->chooseColor = [&](const QColor &) {
        asked = true;
        return QColor();
    };
    // Press and release are sent apart so that the state in between can be checked: the sample
    // looks pressed in while the button is held.
    QTest::mousePress(child<ColorSample>(d, "PanelIconDeb"), Qt::LeftButton);
    QCOMPARE(child<ColorSample>(d, "PanelIconDeb")->frameShadow(), QFrame::Sunken);
    // (-5, -5) lies outside the sample. As with a push button, letting go there takes the click
    // back and must still restore the raised frame.
    QTest::mouseRelease(child<ColorSample>(d, "PanelIconDeb"), Qt::LeftButton, Qt::NoModifier, QPoint(-5, -5));
    QCOMPARE(child<ColorSample>(d, "PanelIconDeb")->frameShadow(), QFrame::Raised);
    QVERIFY(!asked);
}

void TestOptionsDialog::conceptGrid()
{
    ProgramOptionFields f = someFields();
    f.Concepts = {{"01", "Talones"}};
    auto d = dialog(f);
    // One concept and the spare row make 2.
    QCOMPARE(child<QTableWidget>(d, "strGridN43")->rowCount(), 2); // one spare row to type into
    child<QTableWidget>(d, "strGridN43")->item(1, 1)->setText(QStringLiteral("x")); // a row without a code
    // Writing into the spare row used it up, so a new one has to appear below.
    QCOMPARE(child<QTableWidget>(d, "strGridN43")->rowCount(), 3);
    child<QTableWidget>(d, "strGridN43")->item(2, 0)->setText(QStringLiteral(" 02 "));
    child<QTableWidget>(d, "strGridN43")->item(2, 1)->setText(QStringLiteral("Ingresos"));
    // The row with the text "x" has no code and is left out, and the blanks around "02" are gone.
    QCOMPARE(conceptLinesOf(d->fields().Concepts), (QStringList{"01=Talones", "02=Ingresos"}));
    // Emptying the code is how a concept is removed: its row stays in the grid but no longer
    // counts.
    child<QTableWidget>(d, "strGridN43")->item(0, 0)->setText(QString()); // emptied code: dropped
    QCOMPARE(conceptLinesOf(d->fields().Concepts), QStringList{"02=Ingresos"});

    // The default table's names show whole on their page, and so do the headings.
    auto shown = dialog(someFields());
    QCOMPARE(child<QTableWidget>(shown, "strGridN43")->item(16, 1)->text(), QStringLiteral("Intereses - comisiones - custodia - gastos e impuestos"));
    shown->show();
    child<ListBox>(shown, "ListOption")->setCurrentRow(int(OptionsDialog::Aeb43));
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    // Saves a picture of the page when the variable names a folder. It is unset in a normal run,
    // and the test doesn't depend on it.
    if (const QString shots = qEnvironmentVariable("TALVERA_SCREENSHOTS"); !shots.isEmpty())
        shown->grab().save(shots + QStringLiteral("/options_n43.png"));
    QTableWidget *grid = child<QTableWidget>(shown, "strGridN43");
    const QFontMetrics metrics = grid->fontMetrics();
    for (int r = 0; r < grid->rowCount(); ++r)
        QVERIFY2(grid->columnWidth(1) > metrics.horizontalAdvance(grid->item(r, 1)->text()),
                 qPrintable(grid->item(r, 1)->text()));
    const QFontMetrics heading = grid->horizontalHeader()->fontMetrics();
    QVERIFY(grid->columnWidth(0) > heading.horizontalAdvance(QStringLiteral("Código")));
}

void TestOptionsDialog::commandOkStoresAndApplies()
{
    const QString file = m_folders->dataFolder() + "/Casa.qzf";
    writeAccount(file);
    auto w = newWindow();
    // The account is opened with the window, so the register has a row whose date and height can
    // be checked after the options change.
    QVERIFY(w->formShow(file));
    QAction *command = w->Action(QStringLiteral("ToolOptions"));
    QVERIFY(command->isVisible());
    QCOMPARE(command->text(), QStringLiteral("Opciones del programa"));
    QCOMPARE(command->shortcut(), QKeySequence(QStringLiteral("F10")));
    QVERIFY(withOptionsDialog([&] { command->trigger(); }, [&](OptionsDialog *d) {
        QVERIFY(d->isModal());
        QCOMPARE(d->currentPage(), OptionsDialog::General);
        child<QCheckBox>(d, "CheckLine")->setChecked(false);
        child<SpinEdit>(d, "SpinHLine")->setValue(70);
        // Picks the entry by the text shown, with "aaaa"; the settings must receive its stored
        // form, with "yyyy".
        child<QComboBox>(d, "ComboDateFormat")->setCurrentText(QStringLiteral("dd-mmm-aaaa"));
        // The chooser has to be replaced before clicked() is emitted, because the colour is asked
        // for during that call.
        d->chooseColor = [](const QColor &) { return QColor(0x10, 0x20, 0x30); };
        child<ColorSample>(d, "PanelLineImp")->clicked();
        child<SpinEdit>(d, "SpinPrecChq")->setValue(4);
        child<QCheckBox>(d, "CheckSon")->setChecked(false);
        child<QLineEdit>(d, "EditSon")->setText(QStringLiteral("/sonidos/hola.wav"));
        child<QGroupBox>(d, "GroupPasse")->setChecked(true);
        child<QLineEdit>(d, "EditPass1")->setText(QStringLiteral("Secreto9"));
        child<QLineEdit>(d, "EditPass2")->setText(QStringLiteral("Secreto9"));
        // Overwrites the first row of the default table, so the rows after it should come through
        // unchanged.
        child<QTableWidget>(d, "strGridN43")->item(0, 0)->setText(QStringLiteral("04"));
        child<QTableWidget>(d, "strGridN43")->item(0, 1)->setText(QStringLiteral("Recibos"));
        child<QPushButton>(d, "ButtonValider")->click();
    }));
    // Applied to the running program.
    const MainSettings &o = w->workspace().options;
    QVERIFY(!o.Ok_Line);
    QCOMPARE(o.HLine, 70);
    QCOMPARE(o.ShortDate, QStringLiteral("dd-mmm-yyyy"));
    QCOMPARE(o.ColorImp, qint32(0x302010));
    QCOMPARE(o.IdPrec, 4);
    QVERIFY(!o.Ok_Wave);
    // The table started with the common concepts; the edited first row holds.
    QCOMPARE(o.N43c.size(), 19);
    QCOMPARE(o.N43c.first(), QStringLiteral("04=Recibos"));
    QCOMPARE(o.N43c.at(1), QString::fromUtf8("02=Abonarés - entregas - ingresos"));
    QCOMPARE(o.N43c.last(), QStringLiteral("99=Varios"));
    // The open register has to follow at once: no lines, rows 70 high and the date 01/06/2024
    // written the new way.
    QVERIFY(!w->registerView()->showGrid());
    QCOMPARE(w->registerView()->verticalHeader()->defaultSectionSize(), 70);
    QCOMPARE(w->registerModel()->index(0, RegisterModel::ColDate).data().toString(), QStringLiteral("01-jun-2024"));
    // Written at once.
    const QByteArray machine = ReadAll(m_folders->machineIni());
    QVERIFY(machine.contains("HLine-int=70"));
    QVERIFY(machine.contains("Ok_Line-bol=0"));
    QVERIFY(machine.contains("WavFile-str=/sonidos/hola.wav"));
    // The entry's key is 0 and its value "04=Recibos", so the line has two equals signs and the
    // first one separates key and value.
    QVERIFY(machine.contains("[N43c]\n0=04=Recibos"));
    // 0x302010 in decimal: 48 × 65536 + 32 × 256 + 16 = 3153936. Colours go to the user's file,
    // while the row height above went to the machine's.
    QVERIFY(ReadAll(m_folders->userIni()).contains("ColorImp-int=3153936"));
    {
        // A fresh Settings object reads the password from the files, so the match doesn't rest on
        // anything the window still holds.
        Settings cfg(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        cfg.Loaded();
        QVERIFY(matchProgramPassword(cfg, QStringLiteral("Secreto9")));
    }
    // The password is in no file of the run, before or after closing.
    w.reset();
    const auto files = filesUnder(m_folders->root());
    for (auto it = files.begin(); it != files.end(); ++it) {
        QVERIFY2(!it.value().contains("Secreto9"), qPrintable(it.key()));
        // Looked for in its scrambled form too, since scrambling can be undone and would give the
        // password away just as well.
        QVERIFY2(!it.value().contains(scrambleText(QStringLiteral("Secreto9")).toLatin1()), qPrintable(it.key()));
    }
}

void TestOptionsDialog::commandCancelWritesNothing()
{
    {
        // Sets up a stored sound file and password. The block ends this Settings object before the
        // window opens and reads them.
        Settings cfg(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        cfg.Loaded();
        cfg.writeValue(QStringLiteral("WavFile"), QStringLiteral("/a.wav"));
        setProgramPassword(cfg, QStringLiteral("vieja"), kFastPasswordHash);
    }
    // The program is protected now, so start-up asks for the password and gets this answer.
    m_ui->passwords = {QStringLiteral("vieja")};
    auto w = newWindow();
    QVERIFY(w->formShow(QString()));
    // Taken after start-up, which may write files of its own; from here on nothing may change
    // until the dialog is cancelled.
    const auto before = filesUnder(m_folders->root());
    // A copy on purpose: a reference would change along with the options and the comparison below
    // would prove nothing.
    const MainSettings options = w->workspace().options;
    QVERIFY(withOptionsDialog([&] { w->Action(QStringLiteral("ToolOptions"))->trigger(); }, [&](OptionsDialog *d) {
        // The box is ticked because a password exists, but its fields stay empty, so empty fields
        // have to mean "unchanged" when OK is pressed.
        QVERIFY(child<QGroupBox>(d, "GroupPasse")->isChecked());
        QVERIFY(child<QLineEdit>(d, "EditPass1")->text().isEmpty()); // never shown back
        child<QLineEdit>(d, "EditPass1")->setText(QStringLiteral("nueva"));
        child<QLineEdit>(d, "EditPass2")->setText(QStringLiteral("nueva"));
        // Together with the fields around it, this changes values that are stored in different
        // places, none of which may be written after Cancel.
        child<QLineEdit>(d, "EditSon")->clear();
        child<QCheckBox>(d, "CheckLine")->setChecked(false);
        child<SpinEdit>(d, "SpinHLine")->setValue(99);
        child<QPushButton>(d, "ButtonCancel")->click();
    }));
    // Compares names and contents of the files below the root, so a rewritten, added or deleted
    // file would show.
    QCOMPARE(filesUnder(m_folders->root()), before);
    QCOMPARE(w->workspace().options.HLine, options.HLine);
    QCOMPARE(w->workspace().options.Ok_Line, options.Ok_Line);
    QVERIFY(w->registerView()->showGrid());
    // OK with the password fields left empty keeps the password.
    QVERIFY(withOptionsDialog([&] { w->Action(QStringLiteral("ToolOptions"))->trigger(); },
                              [&](OptionsDialog *d) { child<QPushButton>(d, "ButtonValider")->click(); }));
    Settings cfg(*m_ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
    cfg.Loaded();
    QVERIFY(matchProgramPassword(cfg, QStringLiteral("vieja")));
    // The sound file cleared in the cancelled dialog must not come back as a change when the next
    // one is accepted.
    QCOMPARE(cfg.readValueDef(QStringLiteral("WavFile"), QString()).toString(), QStringLiteral("/a.wav"));
}

void TestOptionsDialog::commandChangesDataFolder()
{
    // Both folders hold something before the change: the old one an account and an attachment, the
    // new one a shared file. The payees "Propio" and "Ajeno" tell later whose lists ended up
    // where.
    const QString oldFolder = m_folders->dataFolder();
    const QString newFolder = m_folders->root() + "/nuevas";
    const QString file = oldFolder + "/Casa.qzf";
    writeAccount(file);
    QVERIFY(QDir(oldFolder).mkpath("Adjuntos"));
    writeAll(oldFolder + "/Adjuntos/ticket.pdf", "pdf");
    // The new folder already has a shared file, with a payee of its own.
    QDir().mkpath(newFolder);
    {
        // An account made just to be written as the new folder's shared file, with one payee and
        // no categories.
        Account shared;
        shared.Payees.append(std::make_unique<Payee>())->Name = QStringLiteral("Ajeno");
        CategoryTree none;
        SharedFileGuard guard;
        QVERIFY(WriteSharedFile(*m_ui, guard, sharedFilePath(newFolder), shared, none, QString()));
    }
    // The exact bytes, to show later that the change of folder left this file alone.
    const QByteArray newShared = ReadAll(sharedFilePath(newFolder));
    auto w = newWindow();
    QVERIFY(w->formShow(file));
    // Added in memory and not saved, so finding this name in a file proves that the program wrote
    // its lists there.
    w->session().account().Payees.append(std::make_unique<Payee>())->Name = QStringLiteral("Propio");
    // The answer to the question whether to load the shared file found in the new folder.
    m_ui->askYesNoAnswer = false; // keep the lists in memory
    QVERIFY(withOptionsDialog([&] { w->Action(QStringLiteral("ToolOptions"))->trigger(); }, [&](OptionsDialog *d) {
        child<QLineEdit>(d, "EditDir")->setText(newFolder);
        child<QPushButton>(d, "ButtonValider")->click();
    }));
    // The question is searched for among the boxes because it isn't the last one: the message on
    // what was done follows it.
    const auto question = std::find_if(m_ui->boxes.begin(), m_ui->boxes.end(), [](const ScriptedUi::Box &b) {
        return b.text == QStringLiteral("Ya existe un archivo compartido en la nueva carpeta de trabajo");
    });
    // Has to come before the caption is read, since an iterator at the end points to no box.
    QVERIFY(question != m_ui->boxes.end());
    QCOMPARE(question->caption, QStringLiteral("Pregunta"));
    QCOMPARE(question->detail, QStringLiteral("¿Quiere cargar este archivo en el programa? En caso contrario, este "
                                              "archivo será reemplazado al cerrar el programa."));
    // What happened is said.
    QVERIFY(m_ui->lastText().startsWith(QStringLiteral("La carpeta de trabajo es ahora:\n") + newFolder));
    QVERIFY(m_ui->lastText().contains(QStringLiteral("no se ha movido")));
    // The number of copied attachments is told; the one ticket file makes it 1.
    QVERIFY2(m_ui->lastText().contains(QStringLiteral("1 archivo adjunto")), qPrintable(m_ui->lastText()));
    // The folders switched together; the attachment is in both places.
    QCOMPARE(w->workspace().dataFolder, newFolder);
    QCOMPARE(w->workspace().attachmentsFolder, newFolder + "/Adjuntos");
    QCOMPARE(w->workspace().notesFolder, newFolder + "/Notas");
    QCOMPARE(ReadAll(newFolder + "/Adjuntos/ticket.pdf"), QByteArray("pdf"));
    // Copied and not moved: the attachment and the account file must still be where they were.
    QVERIFY(QFileInfo::exists(oldFolder + "/Adjuntos/ticket.pdf"));
    QVERIFY(QFileInfo::exists(file));
    // The old folder got the lists at once; the new one keeps its file until the end.
    QVERIFY(ReadAll(sharedFilePath(oldFolder)).contains("Propio"));
    QCOMPARE(ReadAll(sharedFilePath(newFolder)), newShared);
    QVERIFY(ReadAll(m_folders->userIni()).contains(QByteArray("DataPath-str=") + newFolder.toUtf8()));
    // Closing is what writes the lists to the new folder. They replace the file there, as the
    // question announced, so "Propio" is in it and "Ajeno" is gone.
    w->close();
    w.reset();
    QVERIFY(ReadAll(sharedFilePath(newFolder)).contains("Propio"));
    QVERIFY(!ReadAll(sharedFilePath(newFolder)).contains("Ajeno"));
}

QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
