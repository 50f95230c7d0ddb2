// The export dialogs and the four register export commands driven as a user
// would: the main window with an open account, the menu command, the
// dialog's period, options and file, the replacement question, the checks
// on OK, and the file written; the register's filter, Cancel, write
// failures. With TALVERA_EXPORT_SHOTS set to a folder, the dialogs are also
// saved there as pictures.

#include "storage/AtomicFile.h"
#include "storage/Settings.h"
#include "register/FilterCriteria.h"
#include "model/Account.h"
#include "model/Dates.h"
#include "ui/exporting/CsvExportDialog.h"
#include "ui/exporting/ExportDialogs.h"
#include "ui/exporting/HtmlQifExportDialog.h"
#include "ui/exporting/XmlExportDialog.h"
#include "ui/register/FilterWindow.h"
#include "register/RegisterModel.h"
#include "importing/QifReader.h"
#include "ui/widgets/DateEdit.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/register/RegisterPage.h"
#include "session/AccountSession.h"
#include "AccountBuilder.h"
#include "TestSupport.h"
#include "importing/TextDecoding.h"
#include "storage/Windows1252.h"
#include "model/Utils.h"
#include "storage/AccountFile.h"
#include "storage/XmlReader.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include <unistd.h>

namespace {

// Writes the two-operation account that the tests export. The first is a debit of 12,50 and the
// second a credit of 1000,00, so the running balances are -12,50 and then 987,50. The expected
// files further down spell out these figures, so changing an amount, a date or the order here
// changes them too.
void writeAccount(const QString &path)
{
    AccountBuilder b;
    // Columns that may hold accents are UTF-16 literals; dates, amounts and the mark are plain
    // ASCII and go through Latin-1. An empty string leaves that column blank in the operation,
    // which is how the tests reach the empty-field cases of each format.
    const struct {
        const char *date;
        const char16_t *type, *payeeName, *cat, *scat, *notes;
        const char *debit, *credit, *p;
    } ops[] = {
        {"15/01/2005", u"Tarjeta", u"Supermercado", u"Alimentación", u"Super", u"Compra", "12,50", "", "P"},
        {"20/01/2005", u"Transferencia", u"Empresa", u"Nómina", u"", u"", "", "1000,00", ""},
    };
    for (const auto &o : ops)
        b.operation(QString::fromLatin1(o.date))
            .type(QString::fromUtf16(o.type))
            .payee(QString::fromUtf16(o.payeeName))
            .category(QString::fromUtf16(o.cat), QString::fromUtf16(o.scat))
            .notes(QString::fromUtf16(o.notes))
            .debit(QString::fromLatin1(o.debit))
            .credit(QString::fromLatin1(o.credit))
            .mark(QString::fromLatin1(o.p));
    QVERIFY(b.write(path));
}

// Finds a descendant at any depth by object name and type. A right name with the wrong type also
// gives null, and the warning then names the widget just before a caller that uses the pointer
// unchecked would crash.
template <typename T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qWarning("missing widget %s", name);
    return c;
}

// Clicks as a user could: the button has to be enabled and visible first, because a disabled one
// would ignore the click and the test would fail later, at a less telling place.
void click(QWidget *w, const char *name)
{
    auto *b = child<QAbstractButton>(w, name);
    QVERIFY(b);
    QVERIFY2(b->isEnabled() && b->isVisible(), name);
    // A check box reacts only over its indicator and label. In a wide layout its centre can lie
    // past the text, so the click goes 8 pixels from the left edge, on the indicator.
    if (qobject_cast<QCheckBox *>(b))
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(8, b->height() / 2));
    else
        QTest::mouseClick(b, Qt::LeftButton);
}

// Lets expected files be written with plain \n while the exports end their lines with \r\n. The
// text must not contain \r\n already, or it would become \r\r\n. The bytes are not converted, so
// accents have to be given in the encoding of the file.
QByteArray crlf(const char *text)
{
    QByteArray b(text);
    b.replace("\n", "\r\n");
    return b;
}

// One request for the date picker. The offset is measured from the top left of the dialog's frame,
// so it does not depend on where the dialog stands on the screen; the string is the date handed to
// the picker.
struct PickerCall
{
    QPoint offset;
    QString current;
};

} // namespace

// Each test runs between init() and cleanup() with its own folders, prompts and main window.
// runCommand() triggers a menu command, the hooks set in init() stand in for the modal loop, the
// save dialog and the date picker, and the test then checks the written bytes and the messages
// collected by m_ui. Answers are queued before the click that needs them and used in order.
class TestExportDialogs : public QObject
{
    Q_OBJECT

private:
    // Declared first so that it is destroyed last: the window and its prompts work inside these
    // folders. cleanup() releases the three in the same order explicitly.
    std::unique_ptr<IsolatedFolders> m_folders;
    std::unique_ptr<ScriptedUi> m_ui;   // the window's prompts: made before it, gone after it
    std::unique_ptr<MainWindow> m_main;
    QString m_account;
    QString m_out;                          // a folder for the exported files
    // Set only for the duration of runCommand(). A dialog run while it is empty is shown and at
    // once rejected.
    std::function<void(QDialog &)> m_steps; // what the next dialog does
    // Counts the dialogs run through the hook, so a test can tell that a command opened exactly
    // one.
    int m_runs = 0;
    QList<ExportFileRequest> m_requests;   // the save dialogs asked for
    // An empty queue and a queued null string both act as a cancelled save dialog.
    QStringList m_chosen;                   // the paths they return, in order
    QList<PickerCall> m_picks;
    // Works like m_chosen: with nothing queued the picker answers with a null string, as if it had
    // been cancelled.
    QStringList m_pickAnswers;

    // Runs a menu command from start to end. The trigger is synchronous: the dialog, the steps and
    // the writing are over when this returns, so tests read the file on the next line and the
    // steps may capture the caller's locals by reference.
    void runCommand(const char *action, std::function<void(QDialog &)> steps)
    {
        m_steps = std::move(steps);
        QAction *a = m_main->Action(QString::fromLatin1(action));
        QVERIFY(a->isVisible());
        // The enabled state is brought up to date by hand before it is checked, since the test may
        // have changed the window without going through its event loop.
        m_main->updateActions();
        QVERIFY(a->isEnabled());
        a->trigger();
        m_steps = nullptr;
    }

    QString out(const char *name) const { return m_out + QLatin1Char('/') + QLatin1String(name); }

    // Saves a picture of a dialog when asked to (screenshots of the finished look).
    static void shoot(QWidget &w, const char *name)
    {
        // Unset or empty means no pictures, which is the normal run; the call then costs nothing
        // and does not affect the test.
        const QString dir = qEnvironmentVariable("TALVERA_EXPORT_SHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        // Grabbing before the window is exposed could give an unfinished picture, so one that does
        // not appear in time is skipped without failing the test.
        if (!QTest::qWaitForWindowExposed(&w))
            return;
        w.grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    }

private Q_SLOTS:
    // Qt Test calls this before each test, and before each data row, so no answers, counters or
    // files carry over from one to the next.
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        // Today is fixed because it shows in results: the year filled in next to a month is 2024,
        // the picker starts on 10/05/2024, and the HTML page ends with "viernes, 10 mayo, 2024".
        Dates::setTodayForTesting(QDate(2024, 5, 10));
        m_runs = 0;
        m_requests.clear();
        m_chosen.clear();
        m_picks.clear();
        m_pickAnswers.clear();
        ExportDialogs dialogs;
        // Takes the place of the modal loop. The dialog is shown without blocking, the test's
        // steps act on it, and its result goes back to the command, which goes on just as after a
        // real dialog.
        dialogs.run = [this](QDialog &d) {
            ++m_runs;
            d.show();
            (void)QTest::qWaitForWindowExposed(&d);
            if (m_steps)
                m_steps(d);
            // Steps that neither accept nor close the dialog end as a cancel. Tests that look only
            // at the dialog rely on this to have nothing written.
            if (d.isVisible())
                d.reject();
            return d.result();
        };
        // Records what was asked before answering, so the title, filter and suffix can be checked
        // even when the answer is a cancel.
        dialogs.fileChooser = [this](QWidget *, const ExportFileRequest &r) {
            m_requests.append(r);
            return m_chosen.isEmpty() ? QString() : m_chosen.takeFirst();
        };
        dialogs.datePicker = [this](QWidget *dialog, QPoint pos, const QString &current) {
            // The position arrives in screen coordinates. Taking away the frame's corner turns it
            // into a fixed offset such as (198, 84), whatever place the window manager chose.
            m_picks.append({pos - dialog->frameGeometry().topLeft(), current});
            return m_pickAnswers.isEmpty() ? QString() : m_pickAnswers.takeFirst();
        };

        // The name matters: "Casa" comes back as the title of the HTML page and in the name
        // "Casa.xml" that the XML save dialog proposes.
        m_account = m_folders->dataFolder() + QStringLiteral("/Casa.qzf");
        writeAccount(m_account);
        m_out = m_folders->root() + QStringLiteral("/out");
        QVERIFY(QDir().mkpath(m_out));
        m_ui = std::make_unique<ScriptedUi>();
        m_main = std::make_unique<MainWindow>(*m_ui);
        // The hooks have to be in place before any export command is triggered, or a real modal
        // dialog would block the test.
        m_main->setExportDialogs(dialogs);
        m_main->workspace().options.ConfirmExit = false;
        QVERIFY(m_main->formShow(m_account));
        m_main->show();
        // Confirms the starting point of each test: both operations loaded and no filter hiding
        // one.
        QCOMPARE(m_main->registerModel()->rowCount(), 2);
    }
    // Qt Test runs this after a failed test too. The window goes first because it holds a
    // reference to the prompts, and the folders last because both may still use them. The null
    // date then replaces the fixed one.
    void cleanup()
    {
        m_main.reset();
        m_ui.reset();
        m_folders.reset();
        Dates::setTodayForTesting(QDate());
    }

    void csvDialogAndExport();
    void csvTextOutputSeparator();
    // Qt Test pairs this with replaceQuestion() by the _data suffix and runs that test once for
    // each row, each time with a fresh init() and cleanup().
    void replaceQuestion_data();
    void replaceQuestion();
    void disabledPeriodAsksOnlyTheFile();
    void qifExportReadsBack();
    void htmlExport();
    void xmlExportWithViewer();
    void xmlViewerReplaceQuestion();
    void xmlNamedLikeItsViewer();
    void filterIgnored();
    void typedTarget();
    void programFilesRefused();
    void cancelWritesNothing();
    void writeFailures();
};

// The delimited-text command from the menu to the file, through every rule of its dialog.
void TestExportDialogs::csvDialogAndExport()
{
    ScriptedUi &ui = *m_ui;
    const QString target = out("enero.csv");
    runCommand("ExportCSV", [&](QDialog &d) {
        // The cast is unchecked: this command opens this dialog class. The steps of the other
        // commands depend on the same pairing.
        auto &w = static_cast<CsvExportDialog &>(d);
        QCOMPARE(w.windowTitle(), QStringLiteral("Exportar la cuenta a formato CSV o a texto plano"));
        // Defaults on show.
        auto *month = child<QComboBox>(&w, "ComboMoisSEP");
        auto *year = child<QComboBox>(&w, "ComboAnneeSEP");
        auto *other = child<QCheckBox>(&w, "CheckDateSEP");
        auto *d1 = child<QLineEdit>(&w, "EditD1");
        auto *d2 = child<QLineEdit>(&w, "EditD2");
        QCOMPARE(month->count(), 19);
        QCOMPARE(month->currentText(), QStringLiteral("-Todos-"));
        QCOMPARE(month->itemText(14), QStringLiteral("2º Trimestre"));
        QCOMPARE(year->count(), 62);
        QCOMPARE(year->currentText(), QStringLiteral("-Todos-"));
        QCOMPARE(year->itemText(61), QStringLiteral("2050"));
        QCOMPARE(other->text(), QStringLiteral("Otro periodo :"));
        QVERIFY(!other->isChecked());
        QVERIFY(!d1->isEnabled() && !d2->isEnabled());
        QCOMPARE(child<QComboBox>(&w, "ComboFormat")->currentText(), QStringLiteral("Crear un archivo CSV"));
        QCOMPARE(child<QComboBox>(&w, "ComboSeparator")->currentText(), QStringLiteral("Tabulación"));
        QVERIFY(!child<QComboBox>(&w, "ComboSeparator")->isEnabled());
        QVERIFY(child<QCheckBox>(&w, "CheckColonne")->isChecked());
        QVERIFY(!child<QLineEdit>(&w, "EditFile")->isReadOnly()); // a path may be typed
        shoot(w, "export_csv");

        // OK with nothing: the file name is missing.
        click(&w, "Button1");
        // A refused OK shows one message and leaves the dialog open, so the user can correct the
        // fields and try again.
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.lastText(), QStringLiteral("La exportación no puede comenzar:\n\n- No ha indicado el nombre del archivo"));
        QVERIFY(w.isVisible());

        // "Otro periodo" without dates: the period first, then the file.
        click(&w, "CheckDateSEP");
        QVERIFY(d1->isEnabled() && d2->isEnabled());
        click(&w, "Button1");
        // All failed checks are gathered into one message instead of stopping at the first. This
        // dialog lists the period before the file; the XML dialog does it the other way round.
        QCOMPARE(ui.lastText(), QStringLiteral("La exportación no puede comenzar:\n\n"
                                               "- La fecha de inicio no ha sido indicada\n"
                                               "- La fecha de fin no ha sido indicada\n"
                                               "- No ha indicado el nombre del archivo"));

        // The picker: only while "Otro periodo" is ticked, at its place, with the field's date.
        click(&w, "CheckDateSEP");
        QVERIFY(!d1->isEnabled());
        // Called directly rather than by clicking, since click() insists on an enabled button. It
        // shows that the method itself declines while the box is unticked and does not rely on the
        // button being greyed.
        child<ExportPeriodBox>(&w, "GroupPeriode")->pickStart();
        QVERIFY(m_picks.isEmpty());
        click(&w, "CheckDateSEP");
        // Taken in order: the first answer goes to the start date, the second to the end date.
        m_pickAnswers = {QStringLiteral("01/01/2005"), QStringLiteral("15/01/2005")};
        click(&w, "SpeedButtonD1");
        QCOMPARE(m_picks.size(), 1);
        QCOMPARE(m_picks[0].offset, QPoint(198, 84));
        // The field is still empty here, so the picker is given today's date, the one fixed in
        // init().
        QCOMPARE(m_picks[0].current, QStringLiteral("10/05/2024"));
        QCOMPARE(d1->text(), QStringLiteral("01/01/2005"));
        // In this dialog a double click on a date field opens the picker like its button does; the
        // QIF dialog needs only a single click. The end date's picker opens at the same x, 25
        // pixels lower.
        QTest::mouseDClick(d2, Qt::LeftButton);
        QCOMPARE(m_picks.size(), 2);
        QCOMPARE(m_picks[1].offset, QPoint(198, 109));
        QCOMPARE(d2->text(), QStringLiteral("15/01/2005"));
        // Clearing "Otro periodo" empties the dates.
        click(&w, "CheckDateSEP");
        // Unticking discards the dates rather than just greying them, which is why both are typed
        // again before the final OK.
        QVERIFY(d1->text().isEmpty() && d2->text().isEmpty());

        // A month while the year shows "-Todos-" takes this year.
        month->setCurrentIndex(2);
        QCOMPARE(year->currentText(), QStringLiteral("2024"));
        month->setCurrentIndex(0);
        year->setCurrentIndex(0);

        // The file: the CSV save dialog in the data folder.
        m_chosen = {target};
        click(&w, "ButtonFile");
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_requests[0].title, QStringLiteral("Guardar en formato CSV"));
        QCOMPARE(m_requests[0].filter, QStringLiteral("Archivos CSV (*.csv)|*.csv"));
        QCOMPARE(m_requests[0].defaultSuffix, QStringLiteral("csv"));
        // Both sides are made canonical because the same folder can be spelled differently, for
        // example through a symbolic link.
        QCOMPARE(QDir(m_requests[0].folder).canonicalPath(), QDir(m_folders->dataFolder()).canonicalPath());
        // No name is proposed here, unlike the XML dialog, which offers the account's name.
        QVERIFY(m_requests[0].proposedName.isEmpty());
        QCOMPARE(QDir::fromNativeSeparators(child<QLineEdit>(&w, "EditFile")->text()), target);

        // The text output enables the separators; back to CSV greys them, whatever they show.
        child<QComboBox>(&w, "ComboFormat")->setCurrentIndex(1);
        QVERIFY(child<QComboBox>(&w, "ComboSeparator")->isEnabled());
        child<QComboBox>(&w, "ComboSeparator")->setCurrentIndex(2); // "Coma"
        // A null string is the cancel answer. The field has to keep the .csv path chosen before,
        // even though the format now shown is text.
        m_chosen = {QString()};               // the text save dialog, cancelled
        click(&w, "ButtonFile");
        QCOMPARE(m_requests.last().title, QStringLiteral("Guardar en formato Texto"));
        QCOMPARE(m_requests.last().filter, QStringLiteral("Archivos Texto (*.txt)|*.txt"));
        QCOMPARE(m_requests.last().defaultSuffix, QStringLiteral("txt"));
        QCOMPARE(QDir::fromNativeSeparators(child<QLineEdit>(&w, "EditFile")->text()), target); // unchanged
        child<QComboBox>(&w, "ComboFormat")->setCurrentIndex(0);
        QVERIFY(!child<QComboBox>(&w, "ComboSeparator")->isEnabled());

        // January 1-15 of 2005.
        click(&w, "CheckDateSEP");
        d1->setText(QStringLiteral("01/01/2005"));
        d2->setText(QStringLiteral("15/01/2005"));
        // Taken just before OK, so the comparison after it proves that this OK raised no new
        // message, whatever number came earlier.
        const int boxes = ui.boxes.size();
        click(&w, "Button1");
        QCOMPARE(ui.boxes.size(), boxes);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // The separator list still stands on "Coma" from the steps above, yet the CSV format gives
        // a semicolon: the list counts only for the text format.
        QCOMPARE(w.Separator, QStringLiteral(";"));
        QVERIFY(w.WithHeader);
        QVERIFY(w.UsePeriod);
        QCOMPARE(w.DateFrom, QDate(2005, 1, 1));
        QCOMPARE(w.DateTo, QDate(2005, 1, 15));
        QCOMPARE(w.FileName, target);
    });
    QCOMPARE(m_runs, 1);
    // The end date is inclusive: the operation of 15/01 is in, that of 20/01 is out. The bytes are
    // Windows-1252: \xED is í, \xF3 is ó and \x80 the euro sign. The literal is split after \xED
    // because the next letter, a, is also a hex digit and would be read as part of the escape.
    // With semicolons between fields, 12,50 needs no quotes.
    QCOMPARE(ReadAll(target),
             crlf("Fecha;Tipo;Tercero;Categor\xED" "a;Subcategor\xED" "a;Notas;Gasto;Ingreso;P;Saldo\n"
                  "15/01/2005;Tarjeta;Supermercado;Alimentaci\xF3n;Super;Compra;12,50;;P;-12,50 \x80\n"));
}

void TestExportDialogs::csvTextOutputSeparator()
{
    ScriptedUi &ui = *m_ui;
    const QString target = out("casa.txt");
    runCommand("ExportCSV", [&](QDialog &d) {
        auto &w = static_cast<CsvExportDialog &>(d);
        child<QComboBox>(&w, "ComboFormat")->setCurrentIndex(1);
        child<QComboBox>(&w, "ComboSeparator")->setCurrentIndex(2); // "Coma"
        // The header is ticked by default, so this one click turns it off, and the file below
        // starts directly with the first operation.
        click(&w, "CheckColonne");
        m_chosen = {target};
        click(&w, "ButtonFile");
        click(&w, "Button1");
        QCOMPARE(w.Separator, QStringLiteral(","));
        QVERIFY(!w.WithHeader);
        QVERIFY(!w.UsePeriod);
    });
    // A field that contains the separator is quoted, so amounts with a decimal comma become
    // "12,50"; empty fields stay bare. The second balance continues from the first: -12,50 +
    // 1000,00 = 987,50.
    QCOMPARE(ReadAll(target),
             crlf("15/01/2005,Tarjeta,Supermercado,Alimentaci\xF3n,Super,Compra,\"12,50\",,P,\"-12,50 \x80\"\n"
                  "20/01/2005,Transferencia,Empresa,N\xF3mina,,,,\"1000,00\",,\"987,50 \x80\"\n"));
    // The target did not exist, so neither choosing it nor OK had anything to ask.
    QVERIFY(ui.boxes.isEmpty());
}

void TestExportDialogs::replaceQuestion_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("caption");
    QTest::newRow("csv") << QStringLiteral("ExportCSV") << QStringLiteral("Advertencia");
    QTest::newRow("qif") << QStringLiteral("ExportQIF") << QStringLiteral("Advertencia");
    QTest::newRow("html") << QStringLiteral("ExportHTML") << QStringLiteral("Advertencia");
    // The XML command asks the same question under another caption, which is the reason for the
    // caption column.
    QTest::newRow("xml") << QStringLiteral("ExportXML") << QStringLiteral("Pregunta");
}

// An existing file is taken only after the question is answered OK.
void TestExportDialogs::replaceQuestion()
{
    QFETCH(QString, action);
    QFETCH(QString, caption);
    ScriptedUi &ui = *m_ui;
    const QString existing = out("existente.dat");
    writeAll(existing, "old");
    // The temporary byte array lives until the end of the full statement, and so for the whole
    // synchronous call; the pointer passed here stays valid while the steps run.
    runCommand(action.toLatin1().constData(), [&](QDialog &d) {
        auto *file = child<QLineEdit>(&d, "EditFile");
        // The first answer refuses the replacement and the second accepts it. The same file is
        // chosen both times, so only the answer differs.
        ui.answers = {mrCancel, mrOk};
        m_chosen = {existing, existing};
        click(&d, "ButtonFile");
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].caption, caption);
        QCOMPARE(ui.boxes[0].text, QStringLiteral("El archivo <%1> ya existe\n¿Reemplazar archivo existente?")
                                       .arg(QDir::toNativeSeparators(existing)));
        // A refused replacement leaves the field as it was, which here means empty.
        QVERIFY(file->text().isEmpty());
        click(&d, "ButtonFile");
        QCOMPARE(ui.boxes.size(), 2);
        QCOMPARE(QDir::fromNativeSeparators(file->text()), existing);
        // A file that does not exist is taken at once.
        m_chosen = {out("nuevo.dat")};
        click(&d, "ButtonFile");
        // Still two boxes, and both queued answers are used up: a name with no file behind it
        // raises no question.
        QCOMPARE(ui.boxes.size(), 2);
        QCOMPARE(QDir::fromNativeSeparators(file->text()), out("nuevo.dat"));
    });
    QCOMPARE(ReadAll(existing), QByteArray("old")); // cancelled: nothing written
}

// The budget, report and loan exports switch the period off: OK asks only for the file.
void TestExportDialogs::disabledPeriodAsksOnlyTheFile()
{
    ScriptedUi &ui = *m_ui;
    {
        // Built directly, without the menu command, because no register export switches the period
        // off. The dialog only collects choices, and the block destroys it before the next one is
        // made.
        CsvExportDialog w(m_main->workspace(), m_main.get());
        w.disablePeriod();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.periodEnabled);
        for (const char *name : {"ComboMoisSEP", "ComboAnneeSEP", "CheckDateSEP", "EditD1", "EditD2", "SpeedButtonD1",
                                 "SpeedButtonD2"})
            QVERIFY2(!child<QWidget>(&w, name)->isEnabled(), name);
        QVERIFY(!child<ExportPeriodBox>(&w, "GroupPeriode")->isEnabled()); // its title and labels too
        // setChecked() also works on a disabled box, which click() would refuse. It creates the
        // awkward state on purpose: ticked, no dates, yet OK must complain only about the file.
        child<QCheckBox>(&w, "CheckDateSEP")->setChecked(true); // even so, the period is not asked
        click(&w, "Button1");
        QCOMPARE(ui.lastText(), QStringLiteral("La exportación no puede comenzar:\n\n- No ha indicado el nombre del archivo"));
        child<QLineEdit>(&w, "EditFile")->setText(out("presupuesto.csv"));
        click(&w, "Button1");
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // The box is ticked, but a period that was switched off never counts as used.
        QVERIFY(!w.UsePeriod);
    }
    {
        XmlExportDialog w(m_main->session(), m_main->workspace(), m_main.get());
        w.disablePeriod();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (const char *name : {"ComboMoisXML", "ComboAnneeXML", "CheckDateXML", "EditD1", "EditD2"})
            QVERIFY2(!child<QWidget>(&w, name)->isEnabled(), name);
        child<QLineEdit>(&w, "EditFile")->setText(out("prestamo.xml"));
        click(&w, "ButtonOk");
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.UsePeriod);
        QVERIFY(!w.periodEnabled);
    }
}

void TestExportDialogs::qifExportReadsBack()
{
    const QString target = out("casa.qif");
    runCommand("ExportQIF", [&](QDialog &d) {
        auto &w = static_cast<HtmlQifExportDialog &>(d);
        QCOMPARE(w.windowTitle(), QStringLiteral("Exportar la cuenta a formato QIF"));
        // One dialog class serves both QIF and HTML, and this flag tells them apart.
        QVERIFY(w.IsQIF);
        QCOMPARE(child<QCheckBox>(&w, "CheckDateSEP")->text(), QStringLiteral("Otro periodo"));
        // Here a single click on a date field opens the picker.
        click(&w, "CheckDateSEP");
        QTest::mouseClick(child<QLineEdit>(&w, "EditD1"), Qt::LeftButton);
        QCOMPARE(m_picks.size(), 1);
        QCOMPARE(m_picks[0].offset, QPoint(198, 84));
        // The picker had no queued answer, so no date was set. Unticking keeps the later OK from
        // asking for one.
        click(&w, "CheckDateSEP");
        shoot(w, "export_qif");
        m_chosen = {target};
        click(&w, "ButtonFile");
        QCOMPARE(m_requests.last().title, QStringLiteral("Guardar en formato QIF"));
        QCOMPARE(m_requests.last().filter, QStringLiteral("Archivos QIF (*.qif)|*.qif"));
        QCOMPARE(m_requests.last().defaultSuffix, QStringLiteral("qif"));
        click(&w, "Button1");
        QCOMPARE(w.result(), int(QDialog::Accepted));
    });
    const QByteArray bytes = ReadAll(target);
    // P carries the operation's type, N the payee, L the category and M the notes, whose line is
    // written even when empty. T is signed: a debit becomes -12,50 and a credit 1000,00. The
    // subcategory "Super" does not appear in the file.
    QCOMPARE(bytes, crlf("!Type:Bank\n"
                         "D15/01/2005\nPTarjeta\nNSupermercado\nLAlimentaci\xF3n\nMCompra\nT-12,50\n^\n"
                         "D20/01/2005\nPTransferencia\nNEmpresa\nLN\xF3mina\nM\nT1000,00\n^\n"));
    // Our QIF reader gives back the register's operations.
    const StatementReadResult read = readQIF(decodeStatementText(bytes).text, QifOptions());
    QVERIFY(read.ok);
    QCOMPARE(read.rows.size(), m_main->session().account().Operations.count());
    for (int i = 0; i < read.rows.size(); ++i) {
        const Operation *op = m_main->session().account().Operations.at(i);
        const ImportRow &r = read.rows[i];
        // Compares by position, so the order has to match as well. The sign of T decides the
        // column: -12,50 returns as a debit, 1000,00 as a credit. The subcategory and the mark are
        // left out of the comparison because the file does not carry them.
        QCOMPARE(QStringList({r.Date, r.Type, r.Payee, r.Category, r.Notes, r.Debit, r.Credit}),
                 QStringList({op->Date.text(), op->Type, op->Payee, op->Category, op->Notes, op->Debit.text(),
                              op->Credit.text()}));
    }
}

void TestExportDialogs::htmlExport()
{
    const QString target = out("casa.htm");
    runCommand("ExportHTML", [&](QDialog &d) {
        auto &w = static_cast<HtmlQifExportDialog &>(d);
        QCOMPARE(w.windowTitle(), QStringLiteral("Exportar la cuenta a formato HTML"));
        QVERIFY(!w.IsQIF);
        // Only the button chooses the file here.
        QTest::mouseDClick(child<QLineEdit>(&w, "EditFile"), Qt::LeftButton);
        // The double click on the field must open no save dialog here. In the XML dialog the same
        // gesture does open it.
        QVERIFY(m_requests.isEmpty());
        m_chosen = {target};
        click(&w, "ButtonFile");
        QCOMPARE(m_requests.last().title, QStringLiteral("Guardar como archivo HTML"));
        QCOMPARE(m_requests.last().filter, QStringLiteral("Archivo html (*.htm)|*.htm"));
        QCOMPARE(m_requests.last().defaultSuffix, QStringLiteral("htm"));
        // "2º Semestre" of 2004 holds nothing; "1er Trimestre" of 2005 everything.
        child<QComboBox>(&w, "ComboMoisSEP")->setCurrentIndex(13);
        child<QComboBox>(&w, "ComboAnneeSEP")->setCurrentText(QStringLiteral("2005"));
        shoot(w, "export_html");
        click(&w, "Button1");
        // The chosen quarter turns into its first and last day, 1 January to 31 March 2005, so
        // both operations fall inside it.
        QCOMPARE(w.DateFrom, QDate(2005, 1, 1));
        QCOMPARE(w.DateTo, QDate(2005, 3, 31));
    });
    const QByteArray bytes = ReadAll(target);
    // The title is "Casa" with a capital, so it comes from the account and not from the target,
    // casa.htm.
    QVERIFY(bytes.startsWith("<html>\r\n<head>\r\n  <title>Casa</title>\r\n"));
    // The whole second row is compared: empty cells hold &nbsp;, amounts are aligned to the right,
    // and the balance, here positive, has its own colour. The balance still includes the first
    // operation: 987,50.
    QVERIFY(bytes.contains(crlf("  <tr>\n"
                                "   <td><font size=\"-1\">20/01/2005</font></td>\n"
                                "   <td><font size=\"-1\">Transferencia</font></td>\n"
                                "   <td><font size=\"-1\">Empresa</font></td>\n"
                                "   <td><font size=\"-1\">N\xF3mina</font></td>\n"
                                "   <td>&nbsp;</td>\n"
                                "   <td align=\"right\"><font size=\"-1\">1000,00</font></td>\n"
                                "   <td>&nbsp;</td>\n"
                                "   <td align=\"right\"><font color=\"#0000FF\" size =\"-1\">987,50 \x80</font></td>\n"
                                "  </tr>\n")));
    QVERIFY(bytes.contains("Generado por VLK Talvera el viernes, 10 mayo, 2024"));
    QVERIFY(bytes.endsWith("</body>\r\n</html>\r\n"));
}

void TestExportDialogs::xmlExportWithViewer()
{
    ScriptedUi &ui = *m_ui;
    const QString target = out("export.xml");
    runCommand("ExportXML", [&](QDialog &d) {
        auto &w = static_cast<XmlExportDialog &>(d);
        // Stands in for the colour dialog. A panel that starts white gets #123456; any other gets
        // an invalid colour, which is how a cancelled dialog answers. One function thus covers
        // both outcomes in the clicks below.
        w.setColorChooser([](QWidget *, const QColor &initial) {
            return initial == QColor(Qt::white) ? QColor(0x12, 0x34, 0x56) : QColor();
        });
        QCOMPARE(w.windowTitle(), QStringLiteral("Exportar la cuenta a formato XML"));
        QVERIFY(child<QCheckBox>(&w, "CheckHTML")->isChecked());
        QCOMPARE(child<QSpinBox>(&w, "SpinLine")->value(), 20);
        QVERIFY(child<QLineEdit>(&w, "EditTitre")->text().isEmpty());
        QCOMPARE(child<ColorPanel>(&w, "PanelFondPage")->color(), QColor(Qt::white));
        QCOMPARE(child<ColorPanel>(&w, "PanelFondHead")->color(), QColor(0x6A, 0x6A, 0xB5));
        QCOMPARE(child<ColorPanel>(&w, "PanelFontHead")->color(), QColor(Qt::white));
        QCOMPARE(child<ColorPanel>(&w, "PanelFondArray")->color(), QColor(0xE1, 0xE1, 0xF0));
        QCOMPARE(child<ColorPanel>(&w, "PanelFondPage")->toolTip(), QStringLiteral("Seleccionar un color"));
        shoot(w, "export_xml");

        // The file first, then the period.
        click(&w, "CheckDateXML");
        click(&w, "ButtonOk");
        // Same checks as in the CSV dialog, but the missing file comes first here, so the exact
        // text also fixes the order.
        QCOMPARE(ui.lastText(), QStringLiteral("La exportación no puede comenzar:\n\n"
                                               "- No ha indicado el nombre del archivo\n"
                                               "- La fecha de inicio no ha sido indicada\n"
                                               "- La fecha de fin no ha sido indicada"));
        // Its picker sits lower.
        click(&w, "SpeedButtonD2");
        // The end date is tried before the start date. Their pickers are 24 pixels apart and open
        // lower than the 84 and 109 of the CSV dialog.
        QCOMPARE(m_picks.last().offset, QPoint(198, 168));
        click(&w, "SpeedButtonD1");
        QCOMPARE(m_picks.last().offset, QPoint(198, 144));
        click(&w, "CheckDateXML");

        // The viewer's controls follow the check box.
        click(&w, "CheckHTML");
        for (QWidget *c : std::initializer_list<QWidget *>{child<QLineEdit>(&w, "EditTitre"), child<QSpinBox>(&w, "SpinLine"), child<ColorPanel>(&w, "PanelFondPage"), child<ColorPanel>(&w, "PanelFondArray")})
            QVERIFY(!c->isEnabled());
        shoot(w, "export_xml_noviewer");
        click(&w, "CheckHTML");
        QVERIFY(child<QLineEdit>(&w, "EditTitre")->isEnabled() && child<ColorPanel>(&w, "PanelFondHead")->isEnabled());

        // A click on a panel opens the colour dialog on its colour; a cancelled dialog keeps it.
        QTest::mousePress(child<ColorPanel>(&w, "PanelFondPage"), Qt::LeftButton);
        QCOMPARE(child<ColorPanel>(&w, "PanelFondPage")->frameShadow(), QFrame::Sunken);
        QTest::mouseRelease(child<ColorPanel>(&w, "PanelFondPage"), Qt::LeftButton);
        QCOMPARE(child<ColorPanel>(&w, "PanelFondPage")->frameShadow(), QFrame::Raised);
        QCOMPARE(child<ColorPanel>(&w, "PanelFondPage")->color(), QColor(0x12, 0x34, 0x56));
        QTest::mouseClick(child<ColorPanel>(&w, "PanelFondArray"), Qt::LeftButton);
        QCOMPARE(child<ColorPanel>(&w, "PanelFondArray")->color(), QColor(0xE1, 0xE1, 0xF0));

        // The save dialog proposes the account's name; the title follows the file.
        m_chosen = {target};
        QTest::mouseDClick(child<QLineEdit>(&w, "EditFile"), Qt::LeftButton);
        QCOMPARE(m_requests.last().title, QStringLiteral("Guardar archivo XML"));
        QCOMPARE(m_requests.last().filter, QStringLiteral("Archivos XML (*.xml)|*.xml"));
        QCOMPARE(m_requests.last().defaultSuffix, QStringLiteral("xml"));
        QCOMPARE(m_requests.last().proposedName, QStringLiteral("Casa.xml"));
        // The title was empty until now; choosing export.xml fills in the base name of the file.
        QCOMPARE(child<QLineEdit>(&w, "EditTitre")->text(), QStringLiteral("export"));
        // The ampersand is there to show that the title is escaped in the page: it has to appear
        // as &amp;.
        child<QLineEdit>(&w, "EditTitre")->setText(QStringLiteral("Cuenta & gastos"));
        // Zero lines means a page without paging: the checks at the end find neither buttons nor
        // DATAPAGESIZE in it.
        child<QSpinBox>(&w, "SpinLine")->setValue(0);
        click(&w, "ButtonOk");
        QCOMPARE(w.result(), int(QDialog::Accepted));
    });
    // The only message is the refused first OK. Neither the XML file nor its page existed, so
    // nothing had to be asked about replacing.
    QCOMPARE(ui.boxes.size(), 1);

    // The data file, read back.
    const QByteArray xml = ReadAll(target);
    QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<COMPTEDATA>\r\n<RECORDCOMPTE>\r\n"));
    // The file declares ISO-8859-1, which has no euro sign, so the sign is written as the numeric
    // reference &#8364;.
    QVERIFY(xml.contains("<SOLDE>-12,50 &#8364;</SOLDE>\r\n"));
    QVERIFY(xml.contains("<CREDIT></CREDIT>\r\n"));
    // Adds one for each RECORDCOMPTE element opened. The parse result is checked before the count,
    // since a broken file could still give two records before the error.
    struct Count : XmlHandler
    {
        int records = 0;
        void startElement(QByteArrayView n) override { records += n == QByteArrayView("RECORDCOMPTE"); }
        void endElement(QByteArrayView) override {}
        void characters(const XmlText &) override {}
    } count;
    QVERIFY(parseXml(xml, count).ok);
    QCOMPARE(count.records, 2);

    // Its viewer page beside it.
    const QByteArray page = ReadAll(out("export.html"));
    // The exact listing shows both that the page was written and that no other visible file, such
    // as a temporary one, was left beside it.
    QCOMPARE(QDir(m_out).entryList(QDir::Files), QStringList({QStringLiteral("export.html"), QStringLiteral("export.xml")}));
    QVERIFY(page.contains("<TITLE>Cuenta &amp; gastos</TITLE>\r\n"));
    QVERIFY(page.contains("<BODY BGCOLOR=\"#123456\" TEXT=\"#000000\">\r\n"));
    // The page names its data by file name alone, so the two files work as a pair in the same
    // folder.
    QVERIFY(page.contains("<XML ID=\"dsoCompte\" SRC=\"export.xml\"></XML>\r\n"));
    QVERIFY(!page.contains("<BUTTON"));
    QVERIFY(!page.contains("DATAPAGESIZE"));
    QVERIFY(page.contains("BGCOLOR=\"#E1E1F0\">\r\n<THEAD BGCOLOR=\"#6A6AB5\">\r\n"));
}

// The viewer page would replace a file the dialog did not ask about: it asks first.
void TestExportDialogs::xmlViewerReplaceQuestion()
{
    const QString target = out("casa.xml");
    const QString viewer = out("casa.html");
    writeAll(viewer, "<p>mi página</p>");
    // Cancel has to come first: the second pass needs the old page still in place, or there would
    // be nothing to ask about.
    for (const int answer : {int(mrCancel), int(mrOk)}) {
        QFile::remove(target); // the question here is the viewer's only
        ScriptedUi &ui = *m_ui;
        QVERIFY(ui.answers.isEmpty()); // the last file's question was asked
        ui.boxes.clear();
        ui.answers = {answer};
        runCommand("ExportXML", [&](QDialog &d) {
            auto &w = static_cast<XmlExportDialog &>(d);
            child<QLineEdit>(&w, "EditFile")->setText(target);
            click(&w, "ButtonOk");
        });
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].text, QStringLiteral("El archivo <%1> ya existe\n¿Reemplazar archivo existente?")
                                       .arg(QDir::toNativeSeparators(viewer)));
        // Holds for both answers: Cancel spares the existing page but does not stop the data file
        // from being written.
        QVERIFY(ReadAll(target).contains("<COMPTEDATA>"));
        if (answer == mrCancel)
            QCOMPARE(ReadAll(viewer), QByteArray("<p>mi página</p>"));
        else
            QVERIFY(ReadAll(viewer).contains("DATAPAGESIZE = \"20\""));
    }
}

// An XML file named ".html" keeps its data: the page goes beside it under another name.
void TestExportDialogs::xmlNamedLikeItsViewer()
{
    ScriptedUi &ui = *m_ui;
    // Swapping the suffix for .html would give this same name, and the page would overwrite the
    // data. The page therefore gets a second .html, cuenta.html.html, and refers back to
    // cuenta.html.
    const QString target = out("cuenta.html");
    runCommand("ExportXML", [&](QDialog &d) {
        auto &w = static_cast<XmlExportDialog &>(d);
        child<QLineEdit>(&w, "EditFile")->setText(target);
        click(&w, "ButtonOk");
    });
    QVERIFY(ui.boxes.isEmpty());
    QVERIFY(ReadAll(target).contains("<COMPTEDATA>"));
    QVERIFY(ReadAll(out("cuenta.html.html")).contains("SRC=\"cuenta.html\""));
}

// The exports write what the register shows: with a filter, the operations it accepts.
// The exports write every operation, also those the register's filter hides.
void TestExportDialogs::filterIgnored()
{
    FilterCriteria c;
    c.Payee = QStringLiteral("Empresa");
    m_main->registerPage()->registerFilter().setCriteria(c);
    // New criteria alone do not change the rows; the register has to be refreshed before the count
    // drops from two to one.
    m_main->registerPage()->refreshRegister(false);
    QCOMPARE(m_main->registerModel()->rowCount(), 1);

    // The filter window is a tool window: the command closes it first.
    m_main->filterWindow()->show();
    QVERIFY(m_main->FormFilterShown);

    const QString target = out("filtro.csv");
    runCommand("ExportCSV", [&](QDialog &d) {
        // Checked inside the steps because the filter window must be gone by the time the dialog
        // is up, not merely after the command.
        QVERIFY(!m_main->FormFilterShown);
        auto &w = static_cast<CsvExportDialog &>(d);
        child<QLineEdit>(&w, "EditFile")->setText(target);
        click(&w, "Button1");
    });
    // Both operations, with the running balances of the whole account; the register keeps its filter.
    const QByteArray written = ReadAll(target);
    // Three line ends: the header and both operations, although the register shows only one.
    QCOMPARE(written.count("\r\n"), 3);
    QVERIFY(written.contains(encodeWindows1252(QStringLiteral("20/01/2005;Transferencia;Empresa;Nómina;;;;1000,00;;"))));
    // Taken from the account itself instead of a fixed figure, so the last line has to end with
    // the balance over every operation and not with one computed from the filtered rows.
    const QString finalBalance = m_main->session().account().ComputeBalances(QString()).Final.toMoney(QStringLiteral("€"));
    QVERIFY(written.endsWith(encodeWindows1252(finalBalance + QStringLiteral("\r\n"))));
    // Refreshing again shows that the filter is still active: had the export cleared it, two rows
    // would come back.
    m_main->registerPage()->refreshRegister(false);
    QCOMPARE(m_main->registerModel()->rowCount(), 1);

    // The filter cleared, everything again.
    m_main->registerPage()->registerFilter().setCriteria(FilterCriteria());
    m_main->registerPage()->refreshRegister(false);
    runCommand("ExportQIF", [&](QDialog &d) {
        auto &w = static_cast<HtmlQifExportDialog &>(d);
        child<QLineEdit>(&w, "EditFile")->setText(out("todo.qif"));
        click(&w, "Button1");
    });
    // Each QIF record ends with a ^ line, so counting these counts the operations.
    QCOMPARE(ReadAll(out("todo.qif")).count("^\r\n"), 2);
}

// A path typed in "Archivo de destino" is checked on OK: its folder must exist,
// a bare name goes into the data folder, an existing file is asked about.
void TestExportDialogs::typedTarget()
{
    ScriptedUi &ui = *m_ui;
    runCommand("ExportCSV", [&](QDialog &d) {
        auto &w = static_cast<CsvExportDialog &>(d);
        // The folder "falta" is never created. The message has to name that folder rather than the
        // full path typed.
        QTest::keyClicks(child<QLineEdit>(&w, "EditFile"), m_out + QStringLiteral("/falta/casa.csv"));
        click(&w, "Button1");
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.lastText(), QStringLiteral("La exportación no puede comenzar:\n\n- La carpeta \"%1\" no existe")
                                    .arg(QDir::toNativeSeparators(m_out + QStringLiteral("/falta"))));
        QVERIFY(w.isVisible());
        // After the refusal the cursor is back in the field that needs correcting.
        QCOMPARE(w.focusWidget(), child<QLineEdit>(&w, "EditFile"));

        // An existing folder given as the target is a case of its own: its parent exists, so the
        // previous check would let it through.
        child<QLineEdit>(&w, "EditFile")->setText(m_out);
        click(&w, "Button1");
        QVERIFY(ui.lastText().contains(QStringLiteral("es una carpeta")));
        QVERIFY(w.isVisible());

        child<QLineEdit>(&w, "EditFile")->clear();
        QTest::keyClicks(child<QLineEdit>(&w, "EditFile"), QStringLiteral("escrita.csv"));
        click(&w, "Button1");
        QVERIFY(!w.isVisible());
        // A bare name is completed with the data folder, and the dialog hands back the full path.
        QCOMPARE(w.FileName, m_folders->dataFolder() + QStringLiteral("/escrita.csv"));
    });
    // Two refusals and no more: the third name was accepted without a question.
    QCOMPARE(ui.boxes.size(), 2);
    QVERIFY(ReadAll(m_folders->dataFolder() + QStringLiteral("/escrita.csv")).startsWith("Fecha;"));

    // An existing file typed: the replacement question on OK; Cancel keeps the dialog and the file.
    const QString existing = out("existente.csv");
    writeAll(existing, "old");
    ui.boxes.clear();
    // The same OK is pressed twice on the same text. Cancel leaves the dialog open and the file
    // unaccepted, so the second press asks again and then goes through.
    ui.answers = {mrCancel, mrOk};
    runCommand("ExportCSV", [&](QDialog &d) {
        auto &w = static_cast<CsvExportDialog &>(d);
        child<QLineEdit>(&w, "EditFile")->setText(existing);
        click(&w, "Button1");
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].text, QStringLiteral("El archivo <%1> ya existe\n¿Reemplazar archivo existente?")
                                       .arg(QDir::toNativeSeparators(existing)));
        QVERIFY(w.isVisible());
        click(&w, "Button1");
        QVERIFY(!w.isVisible());
    });
    QCOMPARE(ui.boxes.size(), 2);
    QVERIFY(ReadAll(existing).startsWith("Fecha;"));

    // A file chosen with the button was asked about then: OK does not ask again.
    writeAll(existing, "old");
    ui.boxes.clear();
    // A single answer is enough only if OK remembers that this path was already confirmed through
    // the button.
    ui.answers = {mrOk};
    runCommand("ExportCSV", [&](QDialog &d) {
        m_chosen = {existing};
        click(&d, "ButtonFile");
        click(&d, "Button1");
    });
    QCOMPARE(ui.boxes.size(), 1);
    QVERIFY(ReadAll(existing).startsWith("Fecha;"));
}

void TestExportDialogs::cancelWritesNothing()
{
    ScriptedUi &ui = *m_ui;
    for (const char *action : {"ExportCSV", "ExportQIF", "ExportHTML", "ExportXML"}) {
        runCommand(action, [&](QDialog &d) {
            // A valid target is filled in first, so Escape is the only thing that keeps the file
            // from being written.
            child<QLineEdit>(&d, "EditFile")->setText(out("cancelado.dat"));
            QTest::keyClick(&d, Qt::Key_Escape);
            QVERIFY(!d.isVisible());
        });
    }
    QCOMPARE(m_runs, 4);
    // No data file, no viewer page and no folder may appear after the four cancelled commands.
    QVERIFY(QDir(m_out).isEmpty());
    QVERIFY(ui.boxes.isEmpty());
}

// A write that fails says so and leaves nothing half written; the XML viewer page is still written.
void TestExportDialogs::writeFailures()
{
    ScriptedUi &ui = *m_ui;
    runCommand("ExportCSV", [&](QDialog &d) {
        auto &w = static_cast<CsvExportDialog &>(d);
        // The folder is there when OK checks it, gone when the file is written.
        QVERIFY(QDir().mkpath(out("no/existe")));
        child<QLineEdit>(&w, "EditFile")->setText(out("no/existe/casa.csv"));
        click(&w, "Button1");
        QVERIFY(!w.isVisible());
        // The steps run after OK has accepted but before the command gets the result and writes,
        // so removing the folder here falls exactly between the check and the write.
        QVERIFY(QDir(out("no")).removeRecursively());
    });
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.boxes[0].caption, QStringLiteral("Error"));
    QVERIFY(ui.boxes[0].text.startsWith(QStringLiteral("Imposible guardar el archivo\n\n")));
    // The failed write must not create the missing folders again.
    QVERIFY(!QFileInfo::exists(out("no")));

    // A read-only XML file: kept as it was; the page beside it is written all the same.
    const QString locked = out("bloqueado.xml");
    writeAll(locked, "<old/>");
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner));
    ui.answers = {mrOk}; // replace it
    runCommand("ExportXML", [&](QDialog &d) {
        auto &w = static_cast<XmlExportDialog &>(d);
        child<QLineEdit>(&w, "EditFile")->setText(locked);
        click(&w, "ButtonOk");
    });
    // The typed file exists: replacing it is asked first (OK), then the write fails.
    QCOMPARE(ui.boxes.size(), 3);
    QCOMPARE(ui.boxes[1].caption, QStringLiteral("Pregunta"));
    QVERIFY(ui.boxes[1].text.startsWith(QStringLiteral("El archivo <") + locked + QStringLiteral("> ya existe")));
    QVERIFY(ui.boxes[2].text.startsWith(QStringLiteral("Imposible guardar el archivo")));
    // The old content has to be whole, neither emptied nor partly overwritten by the attempt.
    QCOMPARE(ReadAll(locked), QByteArray("<old/>"));
    QVERIFY(ReadAll(out("bloqueado.html")).contains("SRC=\"bloqueado.xml\""));
    QCOMPARE(ui.waitNesting(), 0);
}

// An account file, the shared file or the group file of the data folder is
// refused as the target, typed or chosen, with a message naming it; nothing
// is asked and nothing written. The XML viewer page beside the file counts too.
void TestExportDialogs::programFilesRefused()
{
    ScriptedUi &ui = *m_ui;
    const QString data = m_folders->dataFolder();
    const QString other = data + QStringLiteral("/Comp.qzf");
    writeAccount(other);
    writeAll(data + QStringLiteral("/Grupos.txt"), "Casa\r\n");
    // The bytes are taken before any attempt and compared at the end, so even a small change to
    // either account would show.
    const QByteArray account = ReadAll(m_account);
    const QByteArray otherBytes = ReadAll(other);
    // Builds the expected refusal from the path and the reason. Both go into one arg() call, so a
    // percent sign in the path cannot be taken for the second placeholder. The reason is decoded
    // as UTF-8 because it may hold accents.
    const auto refusal = [](const QString &path, const char *what) {
        return QStringLiteral("No se puede guardar en <%1>: %2.\nIndique otro nombre de archivo.")
            .arg(QDir::toNativeSeparators(path), QString::fromUtf8(what));
    };
    runCommand("ExportCSV", [&](QDialog &d) {
        auto &w = static_cast<CsvExportDialog &>(d);
        // Typed: the closed account, the open one by its name alone, the group file.
        child<QLineEdit>(&w, "EditFile")->setText(other);
        click(&w, "Button1");
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.lastText(), QStringLiteral("La exportación no puede comenzar:\n\n- ") + refusal(other, "es un archivo de cuenta"));
        QVERIFY(w.isVisible());
        // A bare name is looked up in the data folder, so it leads to the open account; the
        // refusal shows the completed path.
        child<QLineEdit>(&w, "EditFile")->setText(QStringLiteral("Casa.qzf"));
        click(&w, "Button1");
        QCOMPARE(ui.lastText(), QStringLiteral("La exportación no puede comenzar:\n\n- ") + refusal(m_account, "es un archivo de cuenta"));
        child<QLineEdit>(&w, "EditFile")->setText(data + QStringLiteral("/Grupos.txt"));
        click(&w, "Button1");
        QVERIFY(ui.lastText().endsWith(refusal(data + QStringLiteral("/Grupos.txt"), "es el archivo de los grupos de cuentas")));
        // Chosen with the button: refused at once, the field left as it was.
        child<QLineEdit>(&w, "EditFile")->setText(out("bien.csv"));
        m_chosen = {data + QStringLiteral("/Talvera.xmf")};
        click(&w, "ButtonFile");
        // Refused on choosing, the message stands alone, without the "no puede comenzar" heading
        // that OK puts before its list.
        QCOMPARE(ui.lastText(), refusal(data + QStringLiteral("/Talvera.xmf"), "es el archivo común de las cuentas"));
        QCOMPARE(child<QLineEdit>(&w, "EditFile")->text(), QDir::toNativeSeparators(out("bien.csv")));
        QVERIFY(w.isVisible());
        w.reject();
    });
    // Three refusals from OK and one from the file button.
    QCOMPARE(ui.boxes.size(), 4); // no replacement question among them
    for (const auto &box : ui.boxes)
        QVERIFY(!box.text.contains(QStringLiteral("ya existe")));

    // XML whose viewer page would be a note's text.
    const QString notes = m_main->workspace().notesFolder;
    QVERIFY(QDir().mkpath(notes));
    // The typed .xml is harmless in itself and does not exist yet; it is refused because its page
    // would take the name of this note.
    const QString body = notes + QStringLiteral("/20240101120000000.html");
    writeAll(body, "<p>nota</p>");
    ui.boxes.clear();
    runCommand("ExportXML", [&](QDialog &d) {
        auto &w = static_cast<XmlExportDialog &>(d);
        child<QLineEdit>(&w, "EditFile")->setText(notes + QStringLiteral("/20240101120000000.xml"));
        child<QCheckBox>(&w, "CheckHTML")->setChecked(true);
        click(&w, "ButtonOk");
        QVERIFY(w.isVisible());
        QCOMPARE(ui.lastText(), QStringLiteral("La exportación no puede comenzar:\n\n- ") + refusal(body, "es el texto de una nota"));
        w.reject();
    });
    QCOMPARE(ReadAll(m_account), account);
    QCOMPARE(ReadAll(other), otherBytes);
    QCOMPARE(ReadAll(data + QStringLiteral("/Grupos.txt")), QByteArray("Casa\r\n"));
    QCOMPARE(ReadAll(body), QByteArray("<p>nota</p>"));
    // The refusal covers the pair: the data file is not written either, although only its page was
    // in conflict.
    QVERIFY(!QFileInfo::exists(notes + QStringLiteral("/20240101120000000.xml")));
}

// Supplies main() with a QApplication, which the widgets need, and runs the private slots as
// tests. The moc output is included after it because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TestExportDialogs)
#include "tst_exportdialogs.moc"
