/*
 * Drives the application's message boxes, program password, wait cursor, progress window, splash
 * and about box, first with scripted answers and then on real widgets. RecordingUi serves the
 * scripted half: a test queues answers, makes a call and compares what the prompts recorded.
 * ModalScript serves the widget half: its timer fires inside the event loop of the modal window
 * that blocks the test, and there a step reads the window with look() and ends it with Click() or
 * a key. A script must therefore exist before the call that opens its window. Settings are written
 * below a temporary folder that init() renews and cleanup() deletes, so a password stored by one
 * test is gone for the next.
 */
#include "TestSupport.h"

#include "storage/Settings.h"
#include "model/MessageBoxes.h"
#include "storage/ProgramPassword.h"
#include "model/Utils.h"
#include "app/Application.h"
#include "importing/Aeb43Import.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// ScriptedUi that also keeps the button sets, icons and password captions.
class RecordingUi : public ScriptedUi
{
public:
    // Grows together with icons, one entry per messageBox() call, so the same index in both lists
    // describes the same box.
    QList<BoxButtons> buttons;
    QList<BoxIcon> icons;
    QStringList promptCaptions;
    // showMessage(), flagsBox() and errorBox() all end up here, which is how the tests see the
    // button set and icon they chose. The base class still picks the answer, so recording changes
    // no result.
    int messageBox(const QString &text, const QString &caption, BoxIcon icon, BoxButtons set,
                   int defaultAnswer = mrNone) override
    {
        buttons.append(set);
        icons.append(icon);
        return ScriptedUi::messageBox(text, caption, icon, set, defaultAnswer);
    }
    // The base class supplies the typed text or the cancel; this override adds just the caption,
    // one entry per prompt.
    bool promptPassword(const QString &caption, const QString &attempt, QString *typed) override
    {
        promptCaptions.append(caption);
        return ScriptedUi::promptPassword(caption, attempt, typed);
    }
};

// Acts on each modal window as it appears, one step per window. A window
// with no step left is closed, so that a test never hangs on a box.
class ModalScript : public QObject
{
public:
    using Step = std::function<void(QWidget *)>;
    // The timer starts at once, but a step can run only when an event loop does, which is normally
    // the loop of the modal call under test. Steps often capture the test's locals by reference,
    // so those locals must be declared before the script.
    explicit ModalScript(QList<Step> steps) : m_steps(std::move(steps))
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalScript::poll);
        m_timer.start(5);
    }
    // A window counts in handled when a step was waiting for it, and in unexpected when it was
    // closed for want of one. Tests compare both to prove exactly how many windows a call opened.
    int handled = 0;
    int unexpected = 0;

private:
    // Looks for a modal window every 5 ms and runs the next step on it. Steps are tied to windows
    // by order alone, so the list must follow the order in which the windows open.
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        // A window stays modal over many ticks; comparing it with the last one seen keeps a single
        // window from using up several steps.
        if (!w || w == m_last)
            return;
        // Remembered before the step or the Escape, since either may close the window and leave w
        // pointing at a destroyed widget.
        m_last = w;
        if (m_steps.isEmpty()) {
            ++unexpected;
            QTest::keyClick(w, Qt::Key_Escape);
            return;
        }
        ++handled;
        // The step leaves the list before it runs, and the temporary copy lives until the call
        // returns.
        m_steps.takeFirst()(w);
    }
    QList<Step> m_steps;
    QTimer m_timer;
    // A QPointer becomes null when its window is destroyed, so a later window created at the same
    // address still counts as new.
    QPointer<QWidget> m_last;
};

// A copy of what a box showed. The test checks it after the modal call has returned, when the box
// itself may no longer exist.
struct SeenBox {
    QString caption, text, detail;
    QStringList buttons;
};

// Reads the texts without closing the window, so a step has to end it afterwards. For a window
// that isn't a QMessageBox only the caption is filled in.
SeenBox look(QWidget *w)
{
    SeenBox seen;
    seen.caption = w->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(w)) {
        seen.text = box->text();
        seen.detail = box->informativeText();
        for (QAbstractButton *b : box->buttons())
            seen.buttons.append(b->text());
        // The order of the buttons in a box depends on the platform's style. Sorting removes that,
        // and it obliges the expected lists to be sorted too: "No" comes before "Sí".
        seen.buttons.sort();
    }
    return seen;
}

// Presses the button whose text matches exactly, including any "&" in it. With no match, or with a
// window that isn't a QMessageBox, it sends Escape, so the blocked call can still return;
// widgetMessageBoxes() uses this on purpose by passing an empty text.
void Click(QWidget *w, const QString &buttonText)
{
    if (auto *box = qobject_cast<QMessageBox *>(w)) {
        for (QAbstractButton *b : box->buttons())
            if (b->text() == buttonText) {
                b->click();
                return;
            }
    }
    QTest::keyClick(w, Qt::Key_Escape);
}

} // namespace

// Qt Test runs the private slots as tests, taking the rows for a slot from the one with the same
// name plus _data. It calls init() and cleanup() around each row, not just around each function.
class TestVLKApp : public QObject
{
    Q_OBJECT

private:
    // Root of the test's configuration and data folders. It is a pointer so that init() can
    // replace it for each row; destroying the object deletes the folder with its contents.
    std::unique_ptr<QTemporaryDir> m_tmp;

    // The machine-wide settings file, below the folder that init() puts in XDG_CONFIG_DIRS. It may
    // be called only between init() and cleanup(), while m_tmp is set.
    QString machineIni() const { return m_tmp->filePath(QStringLiteral("etcxdg/VLK/Talvera/MainData.ini")); }

private slots:
    // The program sets no display name, so Qt appends nothing to the windows'
    // titles: the display name keeps following the application name.
    void noDisplayNameAppended()
    {
        // Both names are process-wide and Settings locations may be looked up through them in
        // other tests, so the values found here are put back at the end.
        const QString before = QCoreApplication::applicationName();
        const QString organization = QCoreApplication::organizationName();
        setProgramNames();
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("VLK Talvera"));
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("VLK"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("VLK Talvera"));
        // This tells an unset display name from one set to the same text: an explicit one would
        // stay "VLK Talvera" when the application name changes.
        QCoreApplication::setApplicationName(QStringLiteral("Otro nombre"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Otro nombre"));
        QCoreApplication::setApplicationName(before);
        QCoreApplication::setOrganizationName(organization);
    }

    // A message box is wide enough for its whole title (text, window icon and buttons).
    void messageBoxTitleFits()
    {
        QString title = QStringLiteral("Exportar la cuenta a formato texto o CSV: un título largo");
        QMessageBox box;
        box.setText(QStringLiteral("Hecho"));
        // Measured before the title is set, as the width that the text and button need by
        // themselves.
        const int before = box.sizeHint().width();
        QFont bold = box.font();
        bold.setBold(true);
        // The case worth mending, in whatever font this machine has: a title
        // wider than the box.
        while (QFontMetrics(bold).horizontalAdvance(title) <= before)
            title += QStringLiteral(" y más");
        box.setWindowTitle(title);
        // The title alone doesn't widen the box, so the growth checked below can come only from
        // fitMessageBoxTitle().
        QCOMPARE(box.sizeHint().width(), before);
        const int titleWidth = QFontMetrics(bold).horizontalAdvance(title);
        fitMessageBoxTitle(box);
        QVERIFY(box.sizeHint().width() > titleWidth);
        // A short title leaves the box as it was.
        QMessageBox small;
        small.setWindowTitle(QStringLiteral("Error"));
        small.setText(QStringLiteral("Un texto bastante más largo que el título de la caja"));
        const QSize hint = small.sizeHint();
        fitMessageBoxTitle(small);
        QCOMPARE(small.sizeHint().width(), hint.width());
    }

    // The variables must be set before a test creates its Settings, so that files are looked up
    // below m_tmp. XDG_CONFIG_DIRS is replaced rather than extended, which keeps the real
    // machine's settings out of the results.
    void init()
    {
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tmp->isValid());
        qputenv("XDG_CONFIG_HOME", m_tmp->filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", m_tmp->filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", m_tmp->filePath(QStringLiteral("etcxdg")).toUtf8());
    }
    void cleanup()
    {
        // Deletes the folder. The environment variables still name it until the next init() points
        // them at a new one.
        m_tmp.reset();
    }

    // ---- Message boxes through the hooks ------------------------------------

    void showMessageKind_data()
    {
        // Passed to showMessage() as a plain number. In the rows 0 goes with the warning icon, 1
        // with error, 2 with information and 3 with question.
        QTest::addColumn<int>("kind");
        QTest::addColumn<uint>("set");
        QTest::addColumn<int>("answer"); // -1: the first button
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("result");
        // The columns are declared as int, and Qt Test insists that a value put in a row has its
        // column's type, hence the conversions of the enum values here and below.
        const int ok = int(BoxButtons::Ok), okCancel = int(BoxButtons::OkCancel), yesNo = int(BoxButtons::YesNo),
                  ync = int(BoxButtons::YesNoCancel);
        QTest::newRow("warning OK") << 0 << uint(mbOK) << -1 << "Advertencia" << ok << int(BoxIcon::Warning) << 1;
        QTest::newRow("error OK") << 1 << uint(mbOK) << -1 << "Error" << ok << int(BoxIcon::Error) << 1;
        QTest::newRow("information OK") << 2 << uint(mbOK) << -1 << "Información" << ok
                                        << int(BoxIcon::Information) << 1;
        // The results are numbers too: 1 is OK, 2 Cancel, 6 Yes and 7 No. A {Yes,Cancel} set has
        // no box of its own and is shown as Yes/No.
        QTest::newRow("{Yes,Cancel} Yes") << 3 << uint(mbYes | mbCancel) << int(mrYes) << "Pregunta" << yesNo
                                          << int(BoxIcon::Question) << 6;
        // The caller never offered No, so the box's No is translated back: the script answers mrNo
        // (7) and the caller receives 2, Cancel.
        QTest::newRow("{Yes,Cancel} No is Cancel") << 3 << uint(mbYes | mbCancel) << int(mrNo) << "Pregunta"
                                                   << yesNo << int(BoxIcon::Question) << 2;
        QTest::newRow("{Yes,No,Cancel} No") << 3 << uint(mbYes | mbNo | mbCancel) << int(mrNo) << "Pregunta" << ync
                                            << int(BoxIcon::Question) << 7;
        QTest::newRow("{Yes,No,Cancel} Cancel") << 3 << uint(mbYes | mbNo | mbCancel) << int(mrCancel)
                                                << "Pregunta" << ync << int(BoxIcon::Question) << 2;
        QTest::newRow("{OK,Cancel} Cancel") << 0 << uint(mbOK | mbCancel) << int(mrCancel) << "Advertencia"
                                            << okCancel << int(BoxIcon::Warning) << 2;
        // With No in the caller's set there is nothing to translate, and the same scripted answer
        // comes back as 7.
        QTest::newRow("{Yes,No} holds Yes") << 3 << uint(mbYes | mbNo) << int(mrNo) << "Pregunta" << yesNo
                                            << int(BoxIcon::Question) << 7;
        // No box has just OK and No; the set is shown with OK alone, so the caller can't receive
        // No from it.
        QTest::newRow("{OK,No} holds OK") << 2 << uint(mbOK | mbNo) << -1 << "Información" << ok
                                          << int(BoxIcon::Information) << 1;
        // The caller gets 1, OK, although its set held only Cancel. Code that passes this set
        // can't wait for a Cancel answer.
        QTest::newRow("{Cancel} alone: OK box") << 1 << uint(mbCancel) << -1 << "Error" << ok
                                                << int(BoxIcon::Error) << 1;
    }
    void showMessageKind()
    {
        QFETCH(int, kind);
        QFETCH(uint, set);
        QFETCH(int, answer);
        QFETCH(QString, caption);
        QFETCH(int, box);
        QFETCH(int, icon);
        QFETCH(int, result);
        RecordingUi ui;
        // A negative answer leaves the queue empty, so the row checks what the scripted prompts
        // return when no button was chosen for them.
        if (answer >= 0)
            ui.answers << answer;
        QCOMPARE(ui.showMessage(QStringLiteral("Texto"), kind, set), result);
        // The size is compared first because a failed QCOMPARE leaves the function, and the lines
        // below index element 0.
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].caption, caption);
        QCOMPARE(ui.boxes[0].text, QStringLiteral("Texto"));
        QCOMPARE(int(ui.buttons[0]), box);
        QCOMPARE(int(ui.icons[0]), icon);
    }

    // One flags value carries both the button set and the icon. flagsBox() takes its caption from
    // the caller, whereas errorBox() supplies its own.
    void flagsBoxCaptionAndIcon()
    {
        RecordingUi ui;
        ui.answers << mrNo;
        QCOMPARE(ui.flagsBox(QStringLiteral("¿Está seguro de que desea salir de VLK Talvera?"),
                             QStringLiteral("Confirmar"), MB_YESNO | MB_ICONQUESTION),
                 int(mrNo));
        QCOMPARE(ui.boxes[0].caption, QStringLiteral("Confirmar"));
        QCOMPARE(ui.buttons[0], BoxButtons::YesNo);
        QCOMPARE(ui.icons[0], BoxIcon::Question);
        // The error icon wins over the MB_ICONWARNING in the flags. The single queued answer went
        // to the box before, so this one is answered without the script's help and gives OK.
        QCOMPARE(ui.errorBox(QStringLiteral("Fecha no válida"), MB_OK | MB_ICONWARNING), int(mrOk));
        QCOMPARE(ui.boxes[1].caption, QStringLiteral("Error"));
        QCOMPARE(ui.icons[1], BoxIcon::Error);
        QCOMPARE(ui.buttons[1], BoxButtons::Ok);
    }

    void appObjectBoxes()
    {
        {
            // With no prompts given, the application asks through its widget ones.
            Application plain(false);
            // Converted to the base class so that both sides are the same pointer type, as
            // QCOMPARE needs; the comparison is of identity, not of content.
            QCOMPARE(&plain.prompts(), static_cast<UserPrompts *>(&plain.widgetUi()));
        }
        RecordingUi ui;
        Application app(false, &ui);
        QCOMPARE(&app.prompts(), static_cast<UserPrompts *>(&ui));
        {
            ui.askYesNoAnswer = true;
            QVERIFY(app.AskYesNo(QStringLiteral("Cuenta"), QStringLiteral("¿Seguro?"),
                                        QStringLiteral("línea 1\nlínea 2")));
            // ShowInfo() takes its caption first. ShowError() takes the message first and the
            // detail second, and its caption is fixed to "Error", as the checks below show.
            app.ShowInfo(QStringLiteral("Aviso"), QStringLiteral("Hecho"), QStringLiteral("detalle"));
            app.ShowError(QStringLiteral("Falló"), QStringLiteral("porque sí"));
            QCOMPARE(ui.boxes.size(), 3);
            QCOMPARE(ui.boxes[0].caption, QStringLiteral("Cuenta"));
            QCOMPARE(ui.boxes[0].detail, QStringLiteral("línea 1\nlínea 2"));
            QCOMPARE(ui.boxes[1].caption, QStringLiteral("Aviso"));
            QCOMPARE(ui.boxes[2].caption, QStringLiteral("Error"));
            QCOMPARE(ui.boxes[2].detail, QStringLiteral("porque sí"));
        }
        // Callers can append a file name directly only while the path ends in a slash.
        QVERIFY(app.getAppPath().endsWith(QLatin1Char('/')));
        Settings cfg(ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        // The application keeps the pointer and hands back the same object. The Settings remains a
        // local of this test, which destroys it.
        app.setConfig(&cfg);
        QCOMPARE(app.Config(), &cfg);
    }

    // Waits nest: two begins and one end leave a depth of 1, still waiting, and the second end
    // brings it to 0.
    void waitNesting()
    {
        ScriptedUi ui;
        ui.endWait(); // without a beginWait: nothing
        QCOMPARE(ui.waitOn, 0);
        ui.beginWait();
        ui.beginWait();
        ui.endWait();
        QCOMPARE(ui.waitOn, 1);
        QCOMPARE(ui.waitNesting(), 1);
        ui.endWait();
        QCOMPARE(ui.waitOn, 0);
        // One end too many must leave the depth at 0. If it fell to -1, the next beginWait() would
        // only reach 0 and show no wait.
        ui.endWait();
        QCOMPARE(ui.waitOn, 0);
        QCOMPARE(ui.waitNesting(), 0);
    }

    // ---- Program password ---------------------------------------------------

    void programPassword_data()
    {
        QTest::addColumn<QStringList>("typed"); // a shorter list than the tries means Cancel
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("errors");
        QTest::addColumn<QStringList>("attempts");
        const QString a1 = QStringLiteral("1er intento"), a2 = QStringLiteral("2º intento"),
                      a3 = QStringLiteral("3º intento");
        // Each row lists the attempt labels the user must see; there is one per prompt, including
        // a prompt that is cancelled, and one error box per wrong entry.
        QTest::newRow("right at once") << QStringList{"Clave1"} << true << 0 << QStringList{a1};
        QTest::newRow("case counts, then right") << QStringList{"clave1", "x", "Clave1"} << true << 2
                                                 << QStringList{a1, a2, a3};
        // The comparison is exact: another case, a trailing space and an empty entry all fail. The
        // third failure ends the check, so there are three labels and no fourth.
        QTest::newRow("three wrong") << QStringList{"CLAVE1", "Clave1 ", ""} << false << 3
                                     << QStringList{a1, a2, a3};
        QTest::newRow("cancel at once") << QStringList{} << false << 0 << QStringList{a1};
        // One wrong entry gives one error box, then the second prompt appears and is cancelled;
        // cancelling adds no error.
        QTest::newRow("wrong then cancel") << QStringList{"x"} << false << 1 << QStringList{a1, a2};
    }
    void programPassword()
    {
        QFETCH(QStringList, typed);
        QFETCH(bool, accepted);
        QFETCH(int, errors);
        QFETCH(QStringList, attempts);
        RecordingUi ui;
        Settings cfg(ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        // The low cost of 1000 rounds keeps the repeated checks quick. Verification reads the
        // count from the stored hash, so the check itself runs as it would at a higher cost.
        QVERIFY(cfg.writeValue(QStringLiteral("Password"), hashProgramPassword(QStringLiteral("Clave1"), 1000)));
        ui.passwords = typed;
        QCOMPARE(checkProgramPassword(ui, cfg), accepted);
        QCOMPARE(ui.attempts, attempts);
        QCOMPARE(ui.boxes.size(), errors);
        for (const auto &box : ui.boxes) {
            QCOMPARE(box.caption, QStringLiteral("Información"));
            QCOMPARE(box.text, QStringLiteral("¡Contraseña incorrecta!"));
        }
        for (const QString &caption : ui.promptCaptions)
            QCOMPARE(caption, QStringLiteral("El programa está protegido por una contraseña"));
    }

    // A setting that was never written and one that is empty both mean that no password is set:
    // the check succeeds and nothing is asked.
    void noPasswordNoPrompt()
    {
        RecordingUi ui;
        Settings cfg(ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        QVERIFY(checkProgramPassword(ui, cfg));
        QVERIFY(cfg.writeValue(QStringLiteral("Password"), QString()));
        QVERIFY(checkProgramPassword(ui, cfg));
        QVERIFY(ui.attempts.isEmpty());
        QVERIFY(!programPasswordIsSet(cfg));
    }

    void passwordIsStoredAsHash()
    {
        HeadlessPrompts prompts;
        Settings cfg(prompts, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        QVERIFY(setProgramPassword(cfg, QStringLiteral("Clave1"), kFastPasswordHash));
        const QString stored = readProgramPassword(cfg);
        QVERIFY(isPasswordHash(stored));
        // The stored text has four fields joined by "$": the scheme, the number of rounds, the
        // salt and the hash. Verification needs the first three to repeat the computation.
        const QStringList parts = stored.split(QLatin1Char('$'));
        QCOMPARE(parts[0], QStringLiteral("pbkdf2-sha256"));
        QCOMPARE(parts[1], QStringLiteral("1000")); // this test's cost
        QVERIFY(verifyPasswordHash(QStringLiteral("Clave1"), stored));
        QVERIFY(!verifyPasswordHash(QStringLiteral("clave1"), stored));

        // Read straight from disk while cfg is still alive, so the value must have reached the
        // file without waiting for the Settings to be destroyed.
        const QString file = QString::fromUtf8(ReadAll(machineIni()));
        QVERIFY(file.contains(QStringLiteral("Password-str=pbkdf2-sha256$")));
        QVERIFY(!file.contains(QStringLiteral("Clave1")));
        // Looks for the password in its scrambled form, and then as hex digits, besides the clear
        // text above.
        QVERIFY(!file.contains(scrambleText(QStringLiteral("Clave1"))));
        QVERIFY(!file.contains(QStringLiteral("Clave1").toUtf8().toHex()));
        // The user's own settings file must hold no copy either.
        QVERIFY(!QString::fromUtf8(ReadAll(m_tmp->filePath(QStringLiteral("config/VLK/Talvera/MainData.ini"))))
                     .contains(QStringLiteral("Clave1")));

        // The program's own cost is recorded in its hashes; a hash verifies
        // by its own count, whatever the cost of new ones.
        const QString strong = hashProgramPassword(QStringLiteral("Clave1"));
        // The count used when the caller names none. Existing hashes carry their own, so changing
        // it affects just the passwords set afterwards, and this expected value.
        QCOMPARE(strong.split(QLatin1Char('$')).value(1), QStringLiteral("200000"));
        QVERIFY(verifyPasswordHash(QStringLiteral("Clave1"), stored));
        QVERIFY(verifyPasswordHash(QStringLiteral("Clave1"), strong));

        // A fresh salt each time; removing it takes an explicit call.
        QVERIFY(hashProgramPassword(QStringLiteral("Clave1"), 1000) != hashProgramPassword(QStringLiteral("Clave1"), 1000));
        QVERIFY(clearProgramPassword(cfg));
        QVERIFY(!programPasswordIsSet(cfg));
    }

    // An old scrambled value is accepted once and replaced by a hash.
    void legacyPassword()
    {
        HeadlessPrompts prompts;
        Settings cfg(prompts, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        const QString scrambled = scrambleText(QStringLiteral("Clave1"));
        // Written directly as a setting, because setProgramPassword() would store a hash instead.
        QVERIFY(cfg.writeValue(QStringLiteral("Password"), scrambled));
        {
            RecordingUi ui;
            // Three entries that don't match, one differing only in case, use up the tries; the
            // failed check must not start the conversion.
            ui.passwords = {QStringLiteral("clave1"), QStringLiteral("x"), QStringLiteral("y")};
            QVERIFY(!checkProgramPassword(ui, cfg));
            QCOMPARE(readProgramPassword(cfg), scrambled); // nothing changes after a failure
        }
        {
            RecordingUi ui;
            ui.passwords = {QStringLiteral("Clave1")};
            // The third argument is the cost of the hash that replaces the old value after the
            // right password is typed.
            QVERIFY(checkProgramPassword(ui, cfg, kFastPasswordHash));
        }
        QVERIFY(isPasswordHash(readProgramPassword(cfg)));
        const QString file = QString::fromUtf8(ReadAll(machineIni()));
        // The hash must take the place of the scrambled text. Left beside it, that text would
        // still give the password back.
        QVERIFY(!file.contains(scrambled));
        QVERIFY(!file.contains(QStringLiteral("Clave1")));
        {
            RecordingUi ui;
            ui.passwords = {QStringLiteral("Clave1")};
            QVERIFY(checkProgramPassword(ui, cfg)); // now through the hash
            ui.passwords = {scrambled, scrambled, scrambled};
            QVERIFY(!checkProgramPassword(ui, cfg)); // the stored text itself is no password
        }
    }

    // Hashes stored before (PBKDF2-SHA256 of the UTF-8 text, as any
    // implementation computes it) verify at their own counts.
    void storedHashesVerify_data()
    {
        QTest::addColumn<QString>("clear");
        QTest::addColumn<QString>("stored");
        QTest::newRow("1000 rounds") << "Clave1"
                                     << "pbkdf2-sha256$1000$00112233445566778899aabbccddeeff$"
                                        "ed91dc821dd2f4c60b2c88fae4918f5aef7aec30bab0031f2b4f0b9a4228db55";
        // The "ñ" makes the result depend on how the text becomes bytes: UTF-8 gives two for it,
        // and a one-byte encoding would give another hash.
        QTest::newRow("200000 rounds, not ASCII") << "Clave ñ"
                                                  << "pbkdf2-sha256$200000$00112233445566778899aabbccddeeff$"
                                                     "1a87ec1fc9ea61e96ab168fcffbba77354526e4302720a45535afe983660a4ff";
    }
    void storedHashesVerify()
    {
        QFETCH(QString, clear);
        QFETCH(QString, stored);
        QVERIFY(verifyPasswordHash(clear, stored));
        QVERIFY(!verifyPasswordHash(clear + QLatin1Char(' '), stored));
        HeadlessPrompts prompts;
        Settings cfg(prompts, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        QVERIFY(cfg.writeValue(QStringLiteral("Password"), stored));
        // The same call converts an old scrambled value when it matches, so the next line checks
        // that it leaves a hash alone.
        QVERIFY(matchProgramPassword(cfg, clear));
        QCOMPARE(readProgramPassword(cfg), stored); // a hash is kept as it is
    }

    // Each value begins like a hash but can't be used as one. It must be refused, and not be taken
    // for an old scrambled password or for no password at all.
    void damagedHashLetsNobodyIn_data()
    {
        QTest::addColumn<QString>("stored");
        // Two thousand million rounds would stall every attempt, so this row ends in reasonable
        // time only if the count is turned down before any hashing.
        QTest::newRow("huge iteration count") << "pbkdf2-sha256$2000000000$00112233445566778899aabbccddeeff$"
                                                 + QString(64, QLatin1Char('0'));
        // The hash field holds a single byte. If only that byte were compared, about one password
        // in 256 would match.
        QTest::newRow("short hash") << "pbkdf2-sha256$1000$00112233445566778899aabbccddeeff$00";
        // Qt's fromHex() skips characters that aren't hex digits, so "zz" would decode to no
        // bytes; an empty hash must not count as a match.
        QTest::newRow("not hex") << "pbkdf2-sha256$1000$zz$zz";
        // Splitting this at "$" gives two parts, the second one empty, where a whole hash gives
        // four.
        QTest::newRow("missing parts") << "pbkdf2-sha256$";
    }
    void damagedHashLetsNobodyIn()
    {
        QFETCH(QString, stored);
        RecordingUi ui;
        Settings cfg(ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        QVERIFY(cfg.writeValue(QStringLiteral("Password"), stored));
        // The entries most likely to match by accident: nothing at all, the stored text itself and
        // the name of the scheme. All three must be asked for and refused.
        ui.passwords = {QString(), stored, QStringLiteral("pbkdf2-sha256")};
        QVERIFY(!checkProgramPassword(ui, cfg));
        QCOMPARE(ui.attempts.size(), 3);
        QCOMPARE(readProgramPassword(cfg), stored);
    }

    // ---- The widget implementation ------------------------------------------

    void widgetMessageBoxes_data()
    {
        // Repeats the answer rules of showMessageKind() on real boxes, where the result depends on
        // which button was really pressed.
        QTest::addColumn<int>("kind");
        QTest::addColumn<uint>("set");
        QTest::addColumn<QString>("click"); // empty: Escape
        QTest::addColumn<QString>("caption");
        // In sorted order, as look() returns them.
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("result");
        QTest::newRow("warning OK") << 0 << uint(mbOK) << "Aceptar" << "Advertencia" << QStringList{"Aceptar"} << 1;
        QTest::newRow("{Yes,Cancel} No") << 3 << uint(mbYes | mbCancel) << "No" << "Pregunta"
                                         << QStringList{"No", "Sí"} << 2;
        QTest::newRow("{Yes,Cancel} Yes") << 3 << uint(mbYes | mbCancel) << "Sí" << "Pregunta"
                                          << QStringList{"No", "Sí"} << 6;
        QTest::newRow("{Yes,No,Cancel} No") << 3 << uint(mbYes | mbNo | mbCancel) << "No" << "Pregunta"
                                            << QStringList{"Cancelar", "No", "Sí"} << 7;
        // Escape counts as Cancel and gives 2, although the box also has a No button.
        QTest::newRow("{Yes,No,Cancel} Escape") << 3 << uint(mbYes | mbNo | mbCancel) << "" << "Pregunta"
                                                << QStringList{"Cancelar", "No", "Sí"} << 2;
        QTest::newRow("{OK,Cancel} Cancelar") << 1 << uint(mbOK | mbCancel) << "Cancelar" << "Error"
                                              << QStringList{"Aceptar", "Cancelar"} << 2;
        QTest::newRow("information OK") << 2 << uint(mbOK) << "Aceptar" << "Información" << QStringList{"Aceptar"}
                                         << 1;
    }
    void widgetMessageBoxes()
    {
        QFETCH(int, kind);
        QFETCH(uint, set);
        QFETCH(QString, click);
        QFETCH(QString, caption);
        QFETCH(QStringList, buttons);
        QFETCH(int, result);
        Application app(false);
        SeenBox seen;
        ModalScript script({[&](QWidget *w) {
            seen = look(w);
            Click(w, click);
        }});
        // The call blocks until the step has clicked, so seen is filled by the time it returns.
        QCOMPARE(app.prompts().showMessage(QStringLiteral("¿Guardar?"), kind, set), result);
        QCOMPARE(script.handled, 1);
        QCOMPARE(seen.caption, caption);
        QCOMPARE(seen.text, QStringLiteral("¿Guardar?"));
        QCOMPARE(seen.buttons, buttons);
    }

    // Enter on the real box presses the button the caller named as default
    // (the first one when none was named): a question whose "yes" would add,
    // replace or delete records must not be answered "yes" by Enter.
    void widgetEnterPicksDefault_data()
    {
        QTest::addColumn<int>("call");      // 0 showMessage, 1 askYesNo, 2 askChoice, 3 the AEB 43 question
        // Read by the showMessage() rows alone; the other calls have fixed buttons or bring their
        // own, and put 0 here.
        QTest::addColumn<uint>("set");
        QTest::addColumn<int>("named");     // the default the caller names
        QTest::addColumn<int>("result");
        QTest::newRow("Yes/No, none named: Yes") << 0 << uint(mbYes | mbNo) << int(mrNone) << int(mrYes);
        QTest::newRow("Yes/No, No named") << 0 << uint(mbYes | mbNo) << int(mrNo) << int(mrNo);
        QTest::newRow("Yes/No/Cancel, No named") << 0 << uint(mbYes | mbNo | mbCancel) << int(mrNo) << int(mrNo);
        QTest::newRow("Yes/No/Cancel, Cancel named")
            << 0 << uint(mbYes | mbNo | mbCancel) << int(mrCancel) << int(mrCancel);
        // {Yes, Cancel} shows Yes/No: "No" stands for Cancel.
        QTest::newRow("Yes/Cancel, Cancel named") << 0 << uint(mbYes | mbCancel) << int(mrCancel) << int(mrCancel);
        QTest::newRow("OK/Cancel, Cancel named") << 0 << uint(mbOK | mbCancel) << int(mrCancel) << int(mrCancel);
        QTest::newRow("OK/Cancel, none named: OK") << 0 << uint(mbOK | mbCancel) << int(mrNone) << int(mrOk);
        // A default the box has no button for leaves the first one.
        QTest::newRow("Yes/No, Cancel named: Yes") << 0 << uint(mbYes | mbNo) << int(mrCancel) << int(mrYes);
        QTest::newRow("yes/no question, Yes") << 1 << 0u << int(mrYes) << int(mrYes);
        QTest::newRow("yes/no question, No named") << 1 << 0u << int(mrNo) << int(mrNo);
        // For askChoice() the named default and the result are positions in the list, not button
        // codes. With -1 the default is the last choice, position 2 of three, unlike
        // showMessage(), which falls back on the first button.
        QTest::newRow("choice, none named: the last") << 2 << 0u << -1 << 2;
        QTest::newRow("choice, the first named") << 2 << 0u << 0 << 0;
        // This question chooses its own default, so the named and result columns are just filled
        // in; the case below compares with LeaveOut.
        QTest::newRow("AEB 43 movements already there: No") << 3 << 0u << int(mrNone) << int(mrNo);
    }
    void widgetEnterPicksDefault()
    {
        QFETCH(int, call);
        QFETCH(uint, set);
        QFETCH(int, named);
        QFETCH(int, result);
        Application app(false);
        // Enter goes where a user's would: to the button holding the focus
        // when the box gave it one, else to the box.
        ModalScript script({[&](QWidget *w) {
            QWidget *focus = QApplication::focusWidget();
            // The focus widget may be null or belong to another window, and then the key goes to
            // the box, which passes Enter on to its default button.
            QTest::keyClick(focus && w->isAncestorOf(focus) ? focus : w, Qt::Key_Return);
        }});
        switch (call) {
        case 0:
            QCOMPARE(app.prompts().showMessage(QStringLiteral("¿Seguro?"), mtConfirmation, set, named), result);
            break;
        case 1:
            // askYesNo() returns a bool, so the expected button code is first reduced to whether
            // it is Yes.
            QCOMPARE(app.prompts().askYesNo(QStringLiteral("Cuenta"), QStringLiteral("¿Seguro?"), QString(), named),
                     result == mrYes);
            break;
        case 2:
            QCOMPARE(app.prompts().askChoice(QStringLiteral("Advertencia"), QStringLiteral("¿Cuál?"),
                                             {QStringLiteral("Uno"), QStringLiteral("Dos"), QStringLiteral("Cancelar")},
                                             named),
                     result);
            break;
        case 3:
            QCOMPARE(askAeb43AlreadyPresent(app.prompts(), 4), Aeb43PresentAnswer::LeaveOut);
            break;
        }
        QCOMPARE(script.handled, 1);
        QCOMPARE(script.unexpected, 0);
    }

    void widgetApplicationBoxes()
    {
        Application app(false);
        QList<SeenBox> seen;
        // One step for each of the four calls below, in the same order; adding or moving a call
        // means changing this list as well.
        ModalScript script({[&](QWidget *w) { seen << look(w); Click(w, QStringLiteral("Sí")); },
                            [&](QWidget *w) { seen << look(w); Click(w, QStringLiteral("No")); },
                            [&](QWidget *w) { seen << look(w); Click(w, QStringLiteral("Aceptar")); },
                            [&](QWidget *w) { seen << look(w); Click(w, QStringLiteral("Aceptar")); }});
        QVERIFY(app.AskYesNo(QStringLiteral("Cuenta"), QStringLiteral("¿Borrar?"), QStringLiteral("uno\ndos")));
        QVERIFY(!app.AskYesNo(QStringLiteral("Cuenta"), QStringLiteral("¿Borrar?"), QString()));
        app.ShowInfo(QStringLiteral("Aviso"), QStringLiteral("Hecho"), QStringLiteral("más"));
        app.ShowError(QStringLiteral("Falló"), QStringLiteral("motivo"));
        QCOMPARE(seen.size(), 4);
        QCOMPARE(seen[0].caption, QStringLiteral("Cuenta"));
        QCOMPARE(seen[0].text, QStringLiteral("¿Borrar?"));
        QCOMPARE(seen[0].detail, QStringLiteral("uno\ndos"));
        QCOMPARE(seen[0].buttons, QStringList({"No", "Sí"}));
        QCOMPARE(seen[2].caption, QStringLiteral("Aviso"));
        QCOMPARE(seen[2].buttons, QStringList({"Aceptar"}));
        QCOMPARE(seen[3].caption, QStringLiteral("Error"));
        QCOMPARE(seen[3].detail, QStringLiteral("motivo"));
    }

    // askChoice() returns a position in the caller's list, wherever the platform places the
    // button. The steps press the second, then the first, then Escape, for 1, 0 and 2.
    void widgetChoiceBox()
    {
        // The answers are the buttons given, in order; Escape is the last one.
        Application app(false);
        const QStringList choices = {QStringLiteral("Guardar mis cambios con otro nombre"),
                                     QStringLiteral("Sobrescribir"), QStringLiteral("Cancelar")};
        QList<SeenBox> seen;
        ModalScript script({[&](QWidget *w) { seen << look(w); Click(w, QStringLiteral("Sobrescribir")); },
                            [&](QWidget *w) { seen << look(w); Click(w, QStringLiteral("Guardar mis cambios con otro nombre")); },
                            [&](QWidget *w) { seen << look(w); QTest::keyClick(w, Qt::Key_Escape); }});
        QCOMPARE(app.prompts().askChoice(QStringLiteral("Advertencia"), QStringLiteral("¿Qué hacer?"), choices), 1);
        QCOMPARE(app.prompts().askChoice(QStringLiteral("Advertencia"), QStringLiteral("¿Qué hacer?"), choices), 0);
        QCOMPARE(app.prompts().askChoice(QStringLiteral("Advertencia"), QStringLiteral("¿Qué hacer?"), choices), 2);
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen[0].caption, QStringLiteral("Advertencia"));
        QCOMPARE(seen[0].text, QStringLiteral("¿Qué hacer?"));
        // Sorted in a copy to match what look() collects; choices keeps the order that gives the
        // positions their meaning.
        QStringList sorted = choices;
        sorted.sort();
        QCOMPARE(seen[0].buttons, sorted);
    }

    void widgetPasswordDialog()
    {
        Application app(false);
        Settings cfg(app.prompts(), QStringLiteral("VLK"), QStringLiteral("Talvera"));
        QVERIFY(cfg.writeValue(QStringLiteral("Password"), hashProgramPassword(QStringLiteral("Clave1"), 1000)));
        QStringList labels;
        QString title, caption, errorText;
        bool masked = false;
        // Makes a step that types one password and presses OK. The text is captured by value
        // because the parameter is gone when the step runs; the other variables belong to the test
        // and outlive the scripts.
        auto type = [&](const QString &text) {
            return [&, text](QWidget *w) {
                auto *dlg = qobject_cast<PasswordDialog *>(w);
                if (!dlg) {
                    QTest::keyClick(w, Qt::Key_Escape);
                    return;
                }
                // The widgets are found by object name, so renaming one in the dialog breaks this
                // test even if the dialog looks the same.
                auto *captionLabel = dlg->findChild<QLabel *>(QStringLiteral("LabelFCaption"));
                auto *attemptLabel = dlg->findChild<QLabel *>(QStringLiteral("Label2"));
                auto *password = dlg->findChild<QLineEdit *>(QStringLiteral("Password"));
                auto *ok = dlg->findChild<QPushButton *>(QStringLiteral("Button1"));
                QVERIFY(captionLabel && attemptLabel && password && ok);
                title = dlg->windowTitle();
                caption = captionLabel->text();
                labels << attemptLabel->text();
                masked = password->echoMode() == QLineEdit::Password;
                QTest::keyClicks(password, text);
                ok->click();
            };
        };
        {
            // A wrong password, the error box and the right password make three modal windows,
            // hence three steps and a handled count of 3.
            ModalScript script({type(QStringLiteral("clave1")),
                                [&](QWidget *w) { errorText = look(w).text; Click(w, QStringLiteral("Aceptar")); },
                                type(QStringLiteral("Clave1"))});
            QVERIFY(checkProgramPassword(app.prompts(), cfg));
            QCOMPARE(script.handled, 3);
            QCOMPARE(script.unexpected, 0);
        }
        QCOMPARE(title, QStringLiteral("Contraseña de acceso"));
        QCOMPARE(caption, QStringLiteral("El programa está protegido por una contraseña"));
        QCOMPARE(labels, QStringList({QStringLiteral("1er intento"), QStringLiteral("2º intento")}));
        QCOMPARE(errorText, QStringLiteral("¡Contraseña incorrecta!"));
        QVERIFY(masked);
        {
            QString cancelText;
            ModalScript script({[&](QWidget *w) {
                auto *dlg = qobject_cast<PasswordDialog *>(w);
                if (dlg) {
                    auto *cancel = dlg->findChild<QPushButton *>(QStringLiteral("ButtonCancel"));
                    auto *password = dlg->findChild<QLineEdit *>(QStringLiteral("Password"));
                    QVERIFY(cancel && password);
                    cancelText = cancel->text();
                    // The right password is typed before cancelling, to show that Cancel refuses
                    // entry whatever the field holds.
                    QTest::keyClicks(password, QStringLiteral("Clave1"));
                    cancel->click();
                }
            }});
            QVERIFY(!checkProgramPassword(app.prompts(), cfg));
            QCOMPARE(cancelText, QStringLiteral("&Cancelar"));
            QCOMPARE(script.unexpected, 0);
        }
    }

    void widgetHourglass()
    {
        Application app(false);
        // The override cursor is process-wide, so the test needs to start with none for the later
        // checks to mean anything.
        QVERIFY(!QApplication::overrideCursor());
        app.prompts().beginWait();
        app.prompts().beginWait();
        // beginWait() ran twice and endWait() is about to run once: the hourglass must stay until
        // the ends match the begins.
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        app.prompts().endWait();
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // A box shown while waiting shows the arrow, and the hourglass comes back after.
        Qt::CursorShape during = Qt::WaitCursor;
        // The shape is sampled inside the step because the arrow is there only while the box is
        // open. The variable starts as the hourglass, so the check also fails if the step never
        // runs.
        ModalScript script({[&](QWidget *w) {
            during = QApplication::overrideCursor()->shape();
            Click(w, QStringLiteral("Aceptar"));
        }});
        app.prompts().showMessage(QStringLiteral("x"), mtInformation, mbOK);
        QCOMPARE(during, Qt::ArrowCursor);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        app.prompts().endWait();
        QVERIFY(!QApplication::overrideCursor());
        // An end without a begin must change nothing, just as in waitNesting().
        app.prompts().endWait();
        QVERIFY(!QApplication::overrideCursor());
    }

    void widgetProgress()
    {
        Application app(false);
        // The first text is the window's title and the list has one title per bar; a bar's place
        // in that list is the number progressSet() takes.
        app.prompts().progressBegin(QStringLiteral("Apertura de la cuenta en curso ..."),
                                  {QStringLiteral("Lectura de vencimientos :"), QStringLiteral("Lectura de presupuestos :"),
                                   QStringLiteral("Lectura de operaciones :")});
        OpenProgressWindow *w = app.widgetUi().progressWindow();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        // The title, then each bar's title, in order.
        const QList<QLabel *> labels = w->findChildren<QLabel *>();
        // One title and three bars make four labels. findChildren() lists siblings in the order
        // they were added, so the last label belongs to the third bar.
        QCOMPARE(labels.size(), 4);
        QCOMPARE(labels[0]->text(), QStringLiteral("Apertura de la cuenta en curso ..."));
        QCOMPARE(labels[3]->text(), QStringLiteral("Lectura de operaciones :"));
        auto *operations = w->findChild<QProgressBar *>(QStringLiteral("ProgressBarOperations"));
        auto *schedules = w->findChild<QProgressBar *>(QStringLiteral("ProgressBarEcheances"));
        QVERIFY(operations && schedules);
        app.prompts().progressSet(2, 50, 200);
        QCOMPARE(operations->value(), 50);
        QCOMPARE(operations->maximum(), 200);
        // QProgressBar works with int, whose largest value is 2147483647, and both numbers here
        // are above it.
        app.prompts().progressSet(0, 6000000000LL, 12000000000LL); // beyond int: scaled
        // The position is exactly half the total. Subtracting 1 allows for rounding down: with a
        // maximum of 999, half is stored as 499, and 998 still passes.
        QVERIFY(schedules->value() * 2 >= schedules->maximum() - 1);
        app.prompts().progressSet(7, 1, 1); // no such bar
        app.prompts().progressEnd();
        app.prompts().progressEnd(); // the reader may end twice
        // Ending the progress also withdraws the window, so callers must not keep the pointer from
        // progressWindow().
        QVERIFY(!app.widgetUi().progressWindow());
    }

    // ---- Splash and about ----------------------------------------------------

    void splash()
    {
        const QString folder = m_tmp->filePath(QStringLiteral("prog/"));
        QDir().mkpath(folder);
        {
            SplashScreen empty(folder);
            // The size used when there is no picture to take one from.
            QCOMPARE(empty.size(), QSize(289, 225));
            QVERIFY(!empty.hasPicture());
            // Qt may hold the opacity in steps of 1/255, about 0.004, so the comparison allows
            // 0.01 instead of asking for equality.
            QVERIFY(qAbs(empty.windowOpacity() - 180.0 / 255.0) < 0.01);
        }
        // A file with the right name is not enough: when it can't be read as a picture, the window
        // must look as it does with no file.
        writeAll(folder + QStringLiteral("splash.jpg"), QByteArrayLiteral("\xff\xd8\xff\xe0 not really a picture"));
        {
            SplashScreen broken(folder);
            QCOMPARE(broken.size(), QSize(289, 225));
            QVERIFY(!broken.hasPicture());
        }
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        // save() returns false when Qt has no JPEG writer; the rest of the test is then skipped,
        // as it needs a real picture.
        if (!picture.save(folder + QStringLiteral("splash.jpg"), "JPG"))
            SKIP_WITHOUT("no JPEG writer: Qt's JPEG image plugin (libqjpeg.so, package libqt6gui6) is missing");
        SplashScreen shown(folder);
        QVERIFY(shown.hasPicture());
        // With a picture, the window takes the picture's size in place of the default one.
        QCOMPARE(shown.size(), QSize(120, 80));

        // With true the splash is already on screen once the constructor returns. After
        // closeSplash() the pointer is null, so callers must test Splash() before using it.
        Application app(true);
        QVERIFY(app.Splash());
        QVERIFY(app.Splash()->isVisible());
        app.closeSplash();
        QVERIFY(!app.Splash());
    }

    void about()
    {
        HeadlessPrompts prompts;
        Settings cfg(prompts, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        {
            // Without settings there is no web address, and its label is hidden instead of being
            // left empty.
            AboutDialog plain(prompts);
            QCOMPARE(plain.windowTitle(), QStringLiteral("Acerca de"));
            auto *version = plain.findChild<QLabel *>(QStringLiteral("lblVersion"));
            auto *ok = plain.findChild<QPushButton *>(QStringLiteral("Button1"));
            auto *memo = plain.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
            auto *web = plain.findChild<QLabel *>(QStringLiteral("lblWeb"));
            QVERIFY(version && ok && memo && web);
            QCOMPARE(version->text(), QStringLiteral("Versión ") + getFileVersionText());
            QCOMPARE(ok->text(), QStringLiteral("Aceptar"));
            QVERIFY(memo->isReadOnly());
            QVERIFY(!memo->toPlainText().isEmpty());
            QVERIFY(plain.webAddress().isEmpty());
            // isHidden() is used because the dialog is never shown here: isVisible() would be
            // false for every child and prove nothing.
            QVERIFY(web->isHidden());
        }
        // The address contains a tag on purpose. webAddress() must return it unchanged, while the
        // label, which interprets markup, must show it escaped.
        QVERIFY(cfg.writeValue(QStringLiteral("AboutWeb"), QStringLiteral("https://example.org/<b>")));
        QVERIFY(cfg.writeValue(QStringLiteral("AboutEmail"), QStringLiteral("soporte@example.org")));
        {
            AboutDialog withLinks(prompts, &cfg);
            QCOMPARE(withLinks.webAddress(), QStringLiteral("https://example.org/<b>"));
            QCOMPARE(withLinks.emailAddress(), QStringLiteral("soporte@example.org"));
            auto *web = withLinks.findChild<QLabel *>(QStringLiteral("lblWeb"));
            QVERIFY(web);
            QVERIFY(!web->isHidden());
            QVERIFY(web->text().contains(QStringLiteral("&lt;b&gt;"))); // shown as text, not markup
        }

        Application app(false);
        QString seenTitle;
        {
            ModalScript script({[&](QWidget *w) {
                seenTitle = w->windowTitle();
                // For any other kind of window the step does nothing beyond noting the title.
                if (auto *about = qobject_cast<AboutDialog *>(w)) {
                    auto *ok = about->findChild<QPushButton *>(QStringLiteral("Button1"));
                    QVERIFY(ok);
                    ok->click();
                }
            }});
            app.showAbout();
            QCOMPARE(script.unexpected, 0);
        }
        QCOMPARE(seenTitle, QStringLiteral("Acerca de"));

        // The main window can put its own about window in place.
        int made = 0;
        // The function is called when the window is needed, not when it is registered; made counts
        // the calls and must be 1 after one showAbout().
        app.setAboutFormClass([&](QWidget *parent) -> QDialog * {
            ++made;
            auto *d = new QDialog(parent);
            d->setWindowTitle(QStringLiteral("Otro"));
            return d;
        });
        {
            ModalScript script({[&](QWidget *w) {
                seenTitle = w->windowTitle();
                // The cast holds because the function above makes a plain QDialog. accept() ends
                // its modal loop and lets showAbout() return.
                static_cast<QDialog *>(w)->accept();
            }});
            app.showAbout();
        }
        QCOMPARE(made, 1);
        QCOMPARE(seenTitle, QStringLiteral("Otro"));
    }
};

// The widget tests need a QApplication, which QTEST_MAIN creates when Qt Widgets is in use;
// QTEST_GUILESS_MAIN would create only a QCoreApplication.
QTEST_MAIN(TestVLKApp)
#include "tst_application.moc"
