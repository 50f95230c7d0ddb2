/*
 * Drives date, amount, calendar, calculator and help widgets with synthetic keys, clicks and focus
 * changes, then checks the text, signals and message boxes that come out. Many checks are table
 * driven: a slot ending in _data fills the rows, and the slot with the same name without the
 * suffix runs once per row. Today is pinned before the first test, because partial dates and the
 * two-digit year window are worked out from it. Tests that look at messages pass a ScriptedUi to
 * the widget and read its boxes. Rules applied on leaving a field need a FocusWindow that is shown
 * and active before the focus moves. Modal dialogs are driven by a zero timer queued before the
 * call that opens them.
 */
#include "SoundCounter.h"
#include "Controls.h"
#include "TestSupport.h"

#include "tools/CalculatorEngine.h"
#include "model/EntryRules.h"
#include "model/Dates.h"

#include "ui/widgets/DatePicker.h"
#include "ui/widgets/DialogSound.h"
#include "ui/widgets/FieldButtons.h"
#include "ui/help/HelpViewer.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/ListBox.h"
#include "ui/widgets/SpinEdit.h"
#include "ui/widgets/AlignedEdit.h"
#include "ui/widgets/RepeatButton.h"
#include "ui/widgets/LinkLabel.h"
#include "ui/widgets/EdgeLine.h"
#include "ui/widgets/MonthGrid.h"
#include "ui/widgets/CalculatorPopup.h"
#include "ui/widgets/GradientPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Expected values in the tables are worked out from this date: "5" becomes 05/05/2024 because
// month and year come from it, and the short year 74 falls in 1974 because the window starts 50
// years before 2024. Moving it means reworking those rows.
const QDate Today(2024, 5, 15);

// A shown, active window holding the widgets under test and a button that
// takes the focus away from them.
struct FocusWindow
{
    // Owns the widgets given to add() through Qt's parent link. Tests declare their prompts object
    // before the FocusWindow, so the edits built with it are destroyed first.
    QWidget window;
    QPushButton *other;
    FocusWindow()
    {
        // The layout belongs to the window, which is why the pointer is not kept. It has to exist
        // before the first addWidget(), since window.layout() would be null without it.
        new QVBoxLayout(&window);
        other = new QPushButton(QStringLiteral("Otro"), &window);
        window.layout()->addWidget(other);
    }
    // Takes ownership of a heap widget by making it a child of the window, and hands back the same
    // pointer with its own type so that the caller can build and add in one expression.
    template <typename W> W *add(W *w)
    {
        w->setParent(&window);
        window.layout()->addWidget(w);
        return w;
    }
    // Returns false when the window does not become active in time, so callers wrap it in QVERIFY.
    // A widget reports hasFocus() only inside the active window; without this step the later waits
    // for the focus would run out.
    bool show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
};

// Calculator keys written as text: digits, + - x /, "<" backspace, "=", ",", "C", "%".
QList<CalcEngine::Key> calcKeys(const QString &typed)
{
    // Characters outside the list add no key and raise no error, so a mistyped sequence in a table
    // gets shorter instead of failing here.
    QList<CalcEngine::Key> keys;
    for (QChar c : typed) {
        // Digits are converted by value: '7' becomes CalcEngine::Key(7). The enum must therefore
        // keep the digit keys at 0 to 9.
        if (c.isDigit())
            keys.append(CalcEngine::Key(c.digitValue()));
        else if (c == u'+') keys.append(CalcEngine::Add);
        else if (c == u'-') keys.append(CalcEngine::Subtract);
        else if (c == u'x') keys.append(CalcEngine::Multiply);
        else if (c == u'/') keys.append(CalcEngine::Divide);
        else if (c == u'<') keys.append(CalcEngine::Backspace);
        else if (c == u'=') keys.append(CalcEngine::Enter);
        else if (c == u',') keys.append(CalcEngine::Decimal);
        else if (c == u'C') keys.append(CalcEngine::Escape);
        else if (c == u'%') keys.append(CalcEngine::Percent);
    }
    return keys;
}

// Types a text key by key, letters outside ASCII included.
void typeText(QWidget *w, const QString &text)
{
    // The events go straight to the widget, so the text can be typed into an edit that was never
    // shown and has no focus.
    for (QChar c : text) {
        // QTest::keyClick() takes a plain char, which only suits ASCII. For the rest the event is
        // built by hand: 'é' is sent with the key code of 'É' (0xC9) and the text "é", and it is
        // the text that an edit inserts.
        if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

QStringList boxTexts(const ScriptedUi &ui)
{
    // Keeps the order in which the boxes were shown, so that one comparison with a list checks the
    // number of messages, their order and their wording.
    QStringList out;
    for (const auto &b : ui.boxes)
        out.append(b.text);
    return out;
}
} // namespace

// Qt Test finds the tests by their slot names and runs them in the order declared. A test and its
// _data slot are tied by name alone, so both must be renamed together; QFETCH would otherwise find
// no table.
class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Dates::setTodayForTesting(Today); }
    void cleanupTestCase() { Dates::setTodayForTesting(QDate()); }

    // ---- date texts
    void parsePartialDate_data();
    void parsePartialDate();
    void nextDateToken();
    void validateDateText();
    void normalizeDateText_data();
    void normalizeDateText();

    // ---- date edits
    void dateEditKeys_data();
    void dateEditKeys();
    void dateEditTodayShortcut();
    void dateEditNormalisesOnLeaving_data();
    void dateEditNormalisesOnLeaving();
    void dateEditRefusesImpossibleDates_data();
    void dateEditRefusesImpossibleDates();
    void dateEditPasteIsFiltered();
    void checkPeriod_data();
    void checkPeriod();

    // ---- amount and name edits
    void amountKeys_data();
    void amountKeys();
    void amountOnLeaving_data();
    void amountOnLeaving();
    void amountRefused_data();
    void amountRefused();
    void amountEntryReading_data();
    void amountEntryReading();
    void amountPaste_data();
    void amountPaste();
    void nameKeys();
    void focusColoursAndSelection();

    // ---- other small controls
    void lineShapes_data();
    void lineShapes();
    void labelHover();
    void spinEditEmptyTakesMinimum();
    void repeatButtonDelays();
    void checkListBox();

    // ---- month grid and date picker
    void gridFirstCell_data();
    void gridFirstCell();
    void monthYearSteps_data();
    void monthYearSteps();
    void calendarSettersIgnoreInvalid();
    void calendarClickAndKeys();
    void datePicker();
    void datePickerYearBounds();
    void pickDateWritesTheField();

    // ---- calculator
    void calcSequences_data();
    void calcSequences();
    void calcKeyboard();
    void calcNegativeRefused();
    void pickAmountWritesTheField();

    // ---- help and looks
    void helpWindow();
    void datePickerSize(); // pictures of the controls: bench/control_shots
};

// ---------------------------------------------------------------------------
// Date texts

void TestControls::parsePartialDate_data()
{
    // The base date is 15/05/2024, and parts left out of the text are taken from it. An empty
    // expected text stands for "no date".
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Only the day is given, so May and 2024 come from the base.
    QTest::newRow("day only") << "5" << "05/05/2024";
    QTest::newRow("day and month") << "5/3" << "05/03/2024";
    QTest::newRow("one-digit year") << "5/3/7" << "05/03/2007";
    QTest::newRow("two-digit year 75") << "5/3/75" << "05/03/1975";
    QTest::newRow("year 50 is 2050") << "1/1/50" << "01/01/2050";
    // The window of every date reader: this year - 50 .. + 49 (1974 .. 2073).
    QTest::newRow("year 73 is 2073") << "1/1/73" << "01/01/2073";
    QTest::newRow("year 74 is 1974") << "1/1/74" << "01/01/1974";
    // Without a separator the text is cut by length: "05" is the day, "03" the month, and the year
    // is left to the base.
    QTest::newRow("digits without separator") << "0503" << "05/03/2024";
    QTest::newRow("ddmmyyyy") << "05032023" << "05/03/2023";
    QTest::newRow("impossible date gives none") << "31/2" << "";
    QTest::newRow("impossible date with year") << "31/02/2026" << "";
    // The short year is widened before the day is checked: 24 becomes 2024, which has a 29
    // February, while 23 in the next row becomes 2023, which has none.
    QTest::newRow("leap day") << "29/2/24" << "29/02/2024";
    QTest::newRow("leap day of a common year") << "29/2/23" << "";
    QTest::newRow("month 13") << "1/13" << "";
    QTest::newRow("day 0") << "0/3" << "";
    QTest::newRow("four-digit year") << "12/10/1999" << "12/10/1999";
    // The two literals join into 7//2020. The month between the slashes is empty, so it is May
    // from the base, while the day and the year are those typed.
    QTest::newRow("empty month part keeps base") << "7/" "/2020" << "07/05/2020";
    // A part that is not a number counts as missing: the day stays 15, and the month 3 is still
    // used.
    QTest::newRow("not a number keeps base") << "x/3" << "15/03/2024";
}

void TestControls::parsePartialDate()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Formatting an invalid date gives an empty text, which lets one text column cover both the
    // accepted and the refused rows.
    QCOMPARE(Dates::format(ParsePartialDate(text, Today)), expected);
}

void TestControls::nextDateToken()
{
    // NextDateToken() takes the text by reference and consumes it: the token and the separator
    // after it are removed, so "12/3/2024" becomes "3/2024" and the next call goes on from there.
    QString t = QStringLiteral("12/3/2024");
    QCOMPARE(NextDateToken(t, 2), QStringLiteral("12"));
    QCOMPARE(t, QStringLiteral("3/2024"));
    // The number is a maximum length. "3" ends at its slash before reaching two characters, and
    // the year needs a limit of 4 to come out whole.
    QCOMPARE(NextDateToken(t, 2), QStringLiteral("3"));
    QCOMPARE(NextDateToken(t, 4), QStringLiteral("2024"));
    QVERIFY(t.isEmpty());
    // With no separator it is the length that ends the token: "0503" gives "05" and leaves "03".
    t = QStringLiteral("0503");
    QCOMPARE(NextDateToken(t, 2), QStringLiteral("05"));
    QCOMPARE(t, QStringLiteral("03"));
    // Empty text gives no date at all, rather than the base date with nothing changed.
    QVERIFY(!ParsePartialDate(QString(), Today).isValid());
    // Century years are leap years only when divisible by 400, so 2000 is one and 1900 is not.
    QVERIFY(leapYear(2000) && leapYear(2024) && !leapYear(1900) && !leapYear(2023));
    // This is a text with the month in lower case. Qt writes the month as MM in date formats, so
    // it cannot be handed to QDate as it is.
    QCOMPARE(longYearDateFormat(), QStringLiteral("dd/mm/yyyy"));
}

void TestControls::validateDateText()
{
    ScriptedUi ui;
    // Empty text passes as a date that was left out. A caller that needs a date has to check for
    // emptiness itself.
    QVERIFY(ValidateDateText(ui, QString()));
    QVERIFY(ValidateDateText(ui, QStringLiteral("15/05/2024")));
    QVERIFY(ui.boxes.isEmpty());
    QVERIFY(!ValidateDateText(ui, QStringLiteral("32/13/2024")));
    // The refusal shows exactly one box, and the two accepted texts before it showed none.
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.boxes[0].caption, QStringLiteral("Advertencia"));
    QCOMPARE(ui.lastText(), QStringLiteral("La fecha introducida < 32/13/2024 > no es válida.\n\n"
                                           "Introduzca la fecha con el formato dd/mm/aaaa, por ejemplo 10/12/2000"));
    // The wording can also be had without showing a box; the typed text goes between the angle
    // brackets unchanged.
    QCOMPARE(badDateMessage(QStringLiteral("x")),
             QStringLiteral("La fecha introducida < x > no es válida.\n\nIntroduzca la fecha con el formato dd/mm/aaaa, por ejemplo 10/12/2000"));
}

void TestControls::normalizeDateText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Points and hyphens are read as separators here, unlike in the key filter of the date edits,
    // which drops them. "1.2.2024" therefore keeps its three parts and gets its zeros.
    QTest::newRow("points") << "1.2.2024" << "01/02/2024";
    QTest::newRow("hyphens and blanks") << " 3-11-1999 " << "03/11/1999";
    QTest::newRow("already right") << "15/05/2024" << "15/05/2024";
    // An impossible date and a text that is no date both come back empty, with no message: the
    // caller can tell them from an empty input only by looking at the input.
    QTest::newRow("impossible") << "31.02.2024" << "";
    QTest::newRow("letters") << "hoy" << "";
    QTest::newRow("empty") << "" << "";
}

void TestControls::normalizeDateText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(NormalizeDateText(text), expected);
}

// ---------------------------------------------------------------------------
// Date edits

void TestControls::dateEditKeys_data()
{
    QTest::addColumn<bool>("aligned");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // Both edit classes go through the same rows, so a key rule changed in only one of them fails
    // here with "plain" or "aligned" in the row name.
    for (bool aligned : {false, true}) {
        const char *kind = aligned ? "aligned" : "plain";
        QTest::addRow("%s: letters dropped", kind) << aligned << "a1b" << "1";
        QTest::addRow("%s: full date", kind) << aligned << "12/05/2024" << "12/05/2024";
        // The slash is the one separator that goes in, as the full date row shows. Hyphen, point
        // and blank are dropped and the digits close up to 1234.
        QTest::addRow("%s: other separators dropped", kind) << aligned << "1-2.3 4" << "1234";
        // Twelve characters are typed and the last two are refused; what is already in the field
        // is not shifted.
        QTest::addRow("%s: at most ten characters", kind) << aligned << "12/05/202412" << "12/05/2024";
    }
}

void TestControls::dateEditKeys()
{
    HeadlessPrompts prompts;
    QFETCH(bool, aligned);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    // The cast gives both branches of the conditional one type, since pointers to two different
    // edit classes would not otherwise meet in QLineEdit.
    QLineEdit *edit = aligned ? static_cast<QLineEdit *>(new AlignedDateEdit(prompts)) : new DateEdit(prompts);
    // QCOMPARE returns from the function when it fails, so the edit has an owner that deletes it
    // on that path too.
    std::unique_ptr<QLineEdit> owner(edit);
    typeText(edit, typed);
    QCOMPARE(edit->text(), expected);
    // Backspace still works.
    QTest::keyClick(edit, Qt::Key_Backspace);
    // The filter must let editing keys through: after "1234" one Backspace leaves "123".
    QCOMPARE(edit->text(), expected.chopped(1));
    // With this policy a right click does not open the edit's own menu, whose entries include
    // Paste.
    QCOMPARE(edit->contextMenuPolicy(), Qt::PreventContextMenu);
}

void TestControls::dateEditTodayShortcut()
{
    HeadlessPrompts prompts;
    for (bool aligned : {false, true}) {
        QLineEdit *edit = aligned ? static_cast<QLineEdit *>(new AlignedDateEdit(prompts)) : new DateEdit(prompts);
        std::unique_ptr<QLineEdit> owner(edit);
        // An old date is set first to show that Ctrl+. replaces the whole text with today instead
        // of inserting into it.
        edit->setText(QStringLiteral("01/01/2000"));
        QTest::keyClick(edit, Qt::Key_Period, Qt::ControlModifier);
        QCOMPARE(edit->text(), QStringLiteral("15/05/2024"));
    }
}

void TestControls::dateEditNormalisesOnLeaving_data()
{
    // The same completion as ParsePartialDate(), now started by leaving the field. The window of
    // short years ends at 2073, so 51 is 2051 and 74 is 1974.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("day") << "5" << "05/05/2024";
    QTest::newRow("day and month") << "5/3" << "05/03/2024";
    QTest::newRow("short year") << "1/1/50" << "01/01/2050";
    QTest::newRow("short year 51") << "1/1/51" << "01/01/2051";
    QTest::newRow("short year 74") << "1/1/74" << "01/01/1974";
    QTest::newRow("empty stays empty") << "" << "";
}

void TestControls::dateEditNormalisesOnLeaving()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    ScriptedUi ui;
    FocusWindow w;
    auto *plain = w.add(new DateEdit(ui));
    auto *aligned = w.add(new AlignedDateEdit(ui));
    QVERIFY(w.show());
    // Each pass ends with the focus on the other button, so the second edit starts from the same
    // state as the first.
    for (QLineEdit *edit : {static_cast<QLineEdit *>(plain), static_cast<QLineEdit *>(aligned)}) {
        edit->setFocus();
        // The waiting form of the macro keeps the event loop turning until the focus has really
        // arrived; a plain check could come too early.
        QTRY_VERIFY(edit->hasFocus());
        typeText(edit, typed);
        w.other->setFocus();
        QTRY_VERIFY(w.other->hasFocus());
        QCOMPARE(edit->text(), expected);
    }
    QVERIFY(ui.boxes.isEmpty());
    // For the empty row parse() yields nothing and the right side becomes a null QDate, which is
    // what date() must return for an empty field.
    QCOMPARE(plain->date(), Dates::parse(expected).value_or(QDate()));
}

// A day, month and year that make no date are said, never replaced by another
// date: the field empties and takes the focus back.
void TestControls::dateEditRefusesImpossibleDates_data()
{
    // These rows have all the numbers a date needs once the base fills the gaps, but they name a
    // day that does not exist.
    QTest::addColumn<QString>("typed");
    QTest::newRow("31 February") << "31/2";
    QTest::newRow("31 February with a year") << "31/02/2026";
    QTest::newRow("29 February of a common year") << "29/2/23";
    QTest::newRow("month 13") << "1/13";
    QTest::newRow("day 0") << "0/3";
}

void TestControls::dateEditRefusesImpossibleDates()
{
    QFETCH(QString, typed);
    ScriptedUi ui;
    FocusWindow w;
    auto *plain = w.add(new DateEdit(ui));
    auto *aligned = w.add(new AlignedDateEdit(ui));
    QVERIFY(w.show());
    for (QLineEdit *edit : {static_cast<QLineEdit *>(plain), static_cast<QLineEdit *>(aligned)}) {
        // The count is checked as exactly 1 in each pass. Moving on to the second edit takes the
        // focus from the first, which is empty by then, and an empty field is left without a
        // message.
        ui.boxes.clear();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        typeText(edit, typed);
        w.other->setFocus();
        // The message and the return of the focus are waited for, so the test does not depend on
        // their coming before setFocus() returns.
        QTRY_COMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].text, QStringLiteral("La fecha introducida < %1 > no es válida.\n\n"
                                                  "Introduzca la fecha con el formato dd/mm/aaaa, por ejemplo 10/12/2000")
                                       .arg(typed));
        QTRY_VERIFY(edit->hasFocus());
        // The refused text survives only in the message; the field itself is emptied.
        QVERIFY(edit->text().isEmpty());
    }
}

void TestControls::dateEditPasteIsFiltered()
{
    HeadlessPrompts prompts;
    DateEdit edit(prompts);
    // The letters, colon, blank, point and hyphen are filtered out and the digits close up: 7, 3
    // and 2021 become "732021". The filter does not turn other separators into slashes.
    QGuiApplication::clipboard()->setText(QStringLiteral("fecha: 7.3-2021"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("732021"));
}

void TestControls::checkPeriod_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    // Tells which edit must end up with the focus; with 0 the focus must not move at all.
    QTest::addColumn<int>("focused"); // 0 none, 1 start, 2 end
    QTest::newRow("good") << "01/01/2024" << "31/01/2024" << "" << 0;
    QTest::newRow("same day") << "01/01/2024" << "01/01/2024" << "" << 0;
    // A single blank counts as empty, so the message says that the date is missing and not that it
    // is wrong.
    QTest::newRow("start empty") << " " << "31/01/2024" << "No se ha indicado la fecha de inicio." << 1;
    QTest::newRow("start bad") << "32/01/2024" << "31/01/2024" << "La fecha de inicio no es válida." << 1;
    QTest::newRow("end empty") << "01/01/2024" << "" << "No se ha indicado la fecha de fin." << 2;
    QTest::newRow("end bad") << "01/01/2024" << "30/02/2024" << "La fecha de fin no es válida." << 2;
    QTest::newRow("end before start") << "01/02/2024" << "31/01/2024"
                                      << "La fecha de fin no es igual o superior a la de inicio." << 2;
}

void TestControls::checkPeriod()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    QFETCH(int, focused);
    ScriptedUi ui;
    FocusWindow w;
    auto *s = w.add(new DateEdit(ui));
    auto *e = w.add(new DateEdit(ui));
    QVERIFY(w.show());
    // The focus is parked on the button, so that a good period can be seen to leave it there and a
    // bad one to fetch it.
    w.other->setFocus();
    QTRY_VERIFY(w.other->hasFocus());
    // setText() goes round the key handling, and the edits do not have the focus at this point, so
    // an impossible date such as 32/01/2024 is still in the field when the period is checked.
    s->setText(start);
    e->setText(end);
    // The result is true exactly in the rows without a message.
    QCOMPARE(DateEdit::CheckPeriod(ui, s, e), message.isEmpty());
    if (message.isEmpty()) {
        QVERIFY(ui.boxes.isEmpty());
        QVERIFY(w.other->hasFocus());
    } else {
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].caption, QStringLiteral("Error"));
        QCOMPARE(ui.lastText(), message);
        QTRY_VERIFY((focused == 1 ? s : e)->hasFocus());
    }
    // A missing edit gives false rather than a crash.
    QVERIFY(!DateEdit::CheckPeriod(ui, nullptr, e));
}

// ---------------------------------------------------------------------------
// Amount and name edits

void TestControls::amountKeys_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("caret");       // -1: end of the text
    QTest::addColumn<int>("selection");   // characters selected from the caret
    QTest::addColumn<bool>("allowNegative");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // Marks go in as typed: the text is read as a whole when the field is left.
    QTest::newRow("point kept") << "" << -1 << 0 << true << "12.5" << "12.5";
    QTest::newRow("comma kept") << "" << -1 << 0 << true << "12,5" << "12,5";
    QTest::newRow("thousands and decimal marks") << "" << -1 << 0 << true << "1.234,56" << "1.234,56";
    QTest::newRow("letters and blanks refused") << "" << -1 << 0 << true << "1a 2€b" << "12";
    QTest::newRow("minus allowed at start") << "" << -1 << 0 << true << "-7,5" << "-7,5";
    QTest::newRow("minus refused when not allowed") << "" << -1 << 0 << false << "-7,5" << "7,5";
    QTest::newRow("minus refused inside") << "12" << -1 << 0 << true << "-" << "12";
    // The caret stands before the existing minus, so a second one would make "--12". The sign may
    // appear once, in first place.
    QTest::newRow("second minus refused") << "-12" << 0 << 0 << true << "-" << "-12";
    // With the caret at 0, a digit or a comma would land in front of the sign and give a text such
    // as "5-12", so both are refused.
    QTest::newRow("nothing before the minus") << "-12" << 0 << 0 << true << "5,," << "-12";
    QTest::newRow("minus typed at the start") << "12" << 0 << 0 << true << "-" << "-12";
    // The first key replaces the three selected characters, and the point and the 5 follow it.
    QTest::newRow("selection replaced") << "1,5" << 0 << 3 << true << "2.5" << "2.5";
    QTest::newRow("plus refused") << "" << -1 << 0 << true << "+3" << "3";
}

void TestControls::amountKeys()
{
    HeadlessPrompts prompts;
    QFETCH(QString, initial);
    QFETCH(int, caret);
    QFETCH(int, selection);
    QFETCH(bool, allowNegative);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    AlignedEdit edit(prompts);
    edit.setAmountField(allowNegative);
    edit.setText(initial);
    // -1 means the end of the text: for "12" the caret goes to position 2.
    const int pos = caret < 0 ? int(initial.size()) : caret;
    // One or the other, because setCursorPosition() would drop a selection made before it.
    if (selection > 0)
        edit.setSelection(pos, selection);
    else
        edit.setCursorPosition(pos);
    typeText(&edit, typed);
    QCOMPARE(edit.text(), expected);
    QVERIFY(edit.alignment() & Qt::AlignRight);
}

void TestControls::amountOnLeaving_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << "12" << "12,00";
    QTest::newRow("one decimal") << "-3,5" << "-3,50";
    // When both marks are present the last one is the decimal mark and the other groups thousands.
    // This row and the next write the same amount in opposite styles and must both end as 1234,56.
    QTest::newRow("spanish thousands") << "1.234,56" << "1234,56";
    QTest::newRow("english thousands") << "1,234.56" << "1234,56";
    // A repeated point can only group thousands, so the comma is decimal, and ",8" is filled up to
    // two decimals.
    QTest::newRow("millions") << "1.234.567,8" << "1234567,80";
    QTest::newRow("point decimal") << "12.5" << "12,50";
    // One point followed by exactly three digits groups thousands, so this is 1234 and not 1,23.
    // In the row above only one digit follows the point, which makes it decimal.
    QTest::newRow("thousands by a point") << "1.234" << "1234,00";
    // A single comma is decimal even with three digits after it. The third one is a zero, so
    // cutting it loses nothing; "1,239" in the refused rows would lose a 9.
    QTest::newRow("zeros beyond the cents") << "3,500" << "3,50";
    QTest::newRow("trailing comma") << "8," << "8,00";
    // A lone mark or sign is read as zero, while an empty field stays empty and is not turned into
    // 0,00.
    QTest::newRow("lone point") << "." << "0,00";
    QTest::newRow("lone comma") << "," << "0,00";
    QTest::newRow("lone minus") << "-" << "0,00";
    QTest::newRow("empty") << "" << "";
}

void TestControls::amountOnLeaving()
{
    HeadlessPrompts prompts;
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    FocusWindow w;
    auto *edit = w.add(new AlignedEdit(prompts));
    edit->setAmountField(true);
    QVERIFY(w.show());
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    typeText(edit, typed);
    w.other->setFocus();
    QTRY_VERIFY(w.other->hasFocus());
    QCOMPARE(edit->text(), expected);
    // The function behind the rule must agree with the widget, so it is given the same text
    // without any focus change.
    QCOMPARE(amountTextOnExit(typed), expected);
}

// What cannot be read, or would lose digits, is kept as typed, said, and the
// field takes the focus back; Enter in the field says it too.
void TestControls::amountRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("three decimals") << "1,239" << "El importe \"1,239\" tiene más de dos decimales.";
    QTest::newRow("half a cent") << "-0,005" << "El importe \"-0,005\" tiene más de dos decimales.";
    // Four digits after the point cannot be a thousands group, so the point is decimal and there
    // are two digits too many.
    QTest::newRow("cut after the point") << "1.2345" << "El importe \"1.2345\" tiene más de dos decimales.";
    QTest::newRow("two decimal commas") << "1,2,3" << "\"1,2,3\" no es un importe válido.";
    // The point appears twice, so it has to group, but "23" and "4" are not groups of three
    // digits.
    QTest::newRow("bad groups") << "1.23.4" << "\"1.23.4\" no es un importe válido.";
    QTest::newRow("mark after the decimals") << "1,23.4" << "\"1,23.4\" no es un importe válido.";
}

void TestControls::amountRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    ScriptedUi ui;
    // A refused text comes back unchanged, so nothing the user typed is lost.
    QCOMPARE(amountTextOnExit(typed), typed);
    QVERIFY(!readAmountEntry(typed).ok());
    FocusWindow w;
    auto *edit = w.add(new AlignedEdit(ui));
    edit->setAmountField(true);
    QVERIFY(w.show());
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    typeText(edit, typed);
    w.other->setFocus();
    QTRY_COMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.boxes[0].caption, QStringLiteral("Advertencia"));
    QCOMPARE(ui.boxes[0].text, message);
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(edit->text(), typed);
    QVERIFY(edit->amountRefused());
    // amount() holds no value after a refusal, so a caller cannot mistake the refused text for
    // zero.
    QVERIFY(!edit->amount());

    // Enter reads the field first: refused, the key goes no further.
    bool entered = false;
    QObject::connect(edit, &QLineEdit::returnPressed, edit, [&] { entered = true; });
    QTest::keyClick(edit, Qt::Key_Return);
    // Enter gives a second box, and returnPressed must not be emitted; otherwise a default action
    // could run with an unread amount.
    QTRY_COMPARE(ui.boxes.size(), 2);
    QVERIFY(!entered);
    // Mended, Enter writes it and goes on.
    edit->setText(QStringLiteral("1.234,5"));
    QTest::keyClick(edit, Qt::Key_Return);
    // There is no waiting here: the amount is rewritten and returnPressed emitted while the key
    // event is being handled.
    QVERIFY(entered);
    QCOMPARE(edit->text(), QStringLiteral("1234,50"));
    // 1.234,5 is 1234.50, held as 123450 cents.
    QCOMPARE(edit->amount(), std::optional<Money>(Money::fromCents(123450)));
    QVERIFY(!edit->amountRefused());
}

// A field without negatives refuses a negative amount pasted or set.
void TestControls::amountEntryReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allowNegative");
    QTest::addColumn<int>("state");
    // The value is zero in the rows whose state is not Read, so callers have to look at the state
    // before using it.
    QTest::addColumn<qint64>("cents");
    using S = AmountEntry::State;
    QTest::newRow("empty") << "  " << true << int(S::Empty) << qint64(0);
    QTest::newRow("comma alone is decimal") << "1,234" << true << int(S::TooManyDecimals) << qint64(0);
    QTest::newRow("comma, two decimals") << "1,23" << true << int(S::Read) << qint64(123);
    // The point groups three digits: 12345 units, which make 1234500 cents.
    QTest::newRow("point with three digits groups") << "12.345" << true << int(S::Read) << qint64(1234500);
    // A thousands group cannot follow a lone leading zero, so this point is decimal and three
    // decimals are one too many. Without that exception "0.125" would be read as 125.
    QTest::newRow("leading zero point is decimal") << "0.125" << true << int(S::TooManyDecimals) << qint64(0);
    QTest::newRow("negative") << "-12,5" << true << int(S::Read) << qint64(-1250);
    QTest::newRow("negative refused") << "-12,5" << false << int(S::Negative) << qint64(0);
    QTest::newRow("letters") << "12a" << true << int(S::Unreadable) << qint64(0);
    // The reader does not accept a currency sign. In a paste the sign is filtered out before the
    // text is in the field, which is why "1.234,56 €" works there.
    QTest::newRow("currency sign is not typed") << "12 €" << true << int(S::Unreadable) << qint64(0);
    // Twenty nines are beyond the range of a 64-bit integer, so the amount must be refused instead
    // of wrapping round to another number.
    QTest::newRow("huge") << "99999999999999999999" << true << int(S::Unreadable) << qint64(0);
}

void TestControls::amountEntryReading()
{
    QFETCH(QString, text);
    QFETCH(bool, allowNegative);
    QFETCH(int, state);
    QFETCH(qint64, cents);
    const AmountEntry e = readAmountEntry(text, allowNegative);
    QCOMPARE(int(e.state), state);
    QCOMPARE(e.value.cents(), cents);
    // There is a message exactly when the entry is not ok, so each refusal can be explained to the
    // user.
    QCOMPARE(amountEntryMessage(text, e).isEmpty(), e.ok());
}

void TestControls::amountPaste_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("allowNegative");
    QTest::addColumn<QString>("expected");
    // With both marks present their roles are clear, so the groups are removed at once and the
    // currency sign is dropped.
    QTest::newRow("spanish thousands") << "1.234,56 €" << true << "1234,56";
    QTest::newRow("english thousands") << "1,234.56" << true << "1234,56";
    // A single point could still be either mark, so the paste leaves it and the reading on leaving
    // decides.
    QTest::newRow("lone point kept, read on leaving") << "12.5" << true << "12.5";
    // Two points cannot both be decimal, so they are taken out straight away.
    QTest::newRow("millions with points") << "1.234.567" << true << "1234567";
    QTest::newRow("negative") << "-40" << true << "-40";
    QTest::newRow("negative refused") << "-40" << false << "40";
    // The line break is dropped and the digits on both sides join.
    QTest::newRow("line breaks") << "7\n8" << true << "78";
}

void TestControls::amountPaste()
{
    HeadlessPrompts prompts;
    QFETCH(QString, pasted);
    QFETCH(bool, allowNegative);
    QFETCH(QString, expected);
    AlignedEdit edit(prompts);
    edit.setAmountField(allowNegative);
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), expected);
    // Text dropped by the mouse would arrive by a way other than typing or pasting, so the field
    // takes no drops.
    QVERIFY(!edit.acceptDrops());
}

void TestControls::nameKeys()
{
    HeadlessPrompts prompts;
    AlignedEdit edit(prompts);
    edit.setKeyFilter(AlignedEdit::KeyFilter::Name);
    // Blanks at the start are refused and the first letter is raised. Later letters stay as typed,
    // so "pérez" keeps its small p.
    typeText(&edit, QStringLiteral("  juan pérez"));
    QCOMPARE(edit.text(), QStringLiteral("Juan pérez"));
    edit.setCursorPosition(0);
    // The rule looks at the caret position and not at whether the field is empty: at position 0
    // the blank is refused and é goes in as É, while the J behind it stays.
    typeText(&edit, QStringLiteral(" é"));
    QCOMPARE(edit.text(), QStringLiteral("ÉJuan pérez"));
    // No filter: everything goes in as typed.
    AlignedEdit plain(prompts);
    typeText(&plain, QStringLiteral(" a.b"));
    QCOMPARE(plain.text(), QStringLiteral(" a.b"));
}

void TestControls::focusColoursAndSelection()
{
    HeadlessPrompts prompts;
    FocusWindow w;
    auto *edit = w.add(new AlignedEdit(prompts));
    // Read before the focus has ever arrived, as the colour that must be back once the field is
    // left.
    const QColor normal = edit->colorNormal();
    QCOMPARE(normal, edit->palette().color(QPalette::Base));
    edit->setColorFocused(QColor(0xFF, 0xFF, 0xCC));
    edit->setText(QStringLiteral("123"));
    QVERIFY(w.show());
    // Showing a window may give the focus to its first widget. It is moved away first so that the
    // edit gets a fresh focus event with the Tab reason.
    w.other->setFocus();
    QTRY_VERIFY(w.other->hasFocus());
    edit->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(edit->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xCC));
    // Coming in by Tab selects the whole text, so the next key replaces it.
    QCOMPARE(edit->selectedText(), QStringLiteral("123"));
    w.other->setFocus();
    QTRY_VERIFY(w.other->hasFocus());
    QCOMPARE(edit->palette().color(QPalette::Base), normal);
    // By the mouse, nothing is selected.
    edit->deselect();
    // The reason passed here is what makes the difference: a click is meant to place the caret,
    // and selecting everything would get in its way.
    edit->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(edit->hasFocus());
    QVERIFY(edit->selectedText().isEmpty());
}

// ---------------------------------------------------------------------------
// Other small controls

void TestControls::lineShapes_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QList<QPoint>>("inked");
    QTest::addColumn<QList<QPoint>>("blank");
    // The widget is made 20 by 10, so its last column is 19 and its last row 9. The blank point
    // right beside the edge, (5, 8) here, shows that the line is one pixel thick.
    QTest::newRow("bottom") << int(EdgeLine::bsBottomLine) << QList<QPoint>{{0, 9}, {19, 9}}
                            << QList<QPoint>{{5, 8}, {5, 0}};
    QTest::newRow("top") << int(EdgeLine::bsTopLine) << QList<QPoint>{{0, 0}, {19, 0}} << QList<QPoint>{{5, 1}, {5, 9}};
    QTest::newRow("left") << int(EdgeLine::bsLeftLine) << QList<QPoint>{{0, 0}, {0, 9}} << QList<QPoint>{{1, 5}, {19, 5}};
    QTest::newRow("right") << int(EdgeLine::bsRightLine) << QList<QPoint>{{19, 0}, {19, 9}} << QList<QPoint>{{18, 5}, {0, 5}};
    QTest::newRow("box") << int(EdgeLine::bsBox) << QList<QPoint>{{0, 0}, {19, 9}, {0, 9}, {19, 0}}
                         << QList<QPoint>{{5, 5}};
}

void TestControls::lineShapes()
{
    QFETCH(int, shape);
    QFETCH(QList<QPoint>, inked);
    QFETCH(QList<QPoint>, blank);
    // The braces matter: with parentheses C++ would read this line as the declaration of a
    // function with a parameter called shape.
    EdgeLine line{EdgeLine::BorderShapes(shape)};
    line.setFixedSize(20, 10);
    const QImage img = line.grab().toImage();
    // The points in the table are image pixels. On a screen with a scale factor the image would be
    // larger than the widget and they would miss the line, so the size is checked first.
    QCOMPARE(img.height(), 10);
    for (const QPoint &p : inked)
        QCOMPARE(img.pixelColor(p), QColor(0x80, 0x80, 0x80));
    // The message carries the coordinates, since the failing line is the same for every point in
    // the loop.
    for (const QPoint &p : blank)
        QVERIFY2(img.pixelColor(p) != QColor(0x80, 0x80, 0x80), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
}

void TestControls::labelHover()
{
    LinkLabel label(QStringLiteral("Ver"));
    QVERIFY(label.font().bold());
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::black));
    // The enter event is made by hand and sent directly, so it is handled before the next line and
    // does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&label, &enter);
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::blue));
    QVERIFY(label.font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&label, &leave);
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::black));
    QVERIFY(!label.font().underline());
    QSignalSpy clicked(&label, &LinkLabel::clicked);
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);
}

void TestControls::spinEditEmptyTakesMinimum()
{
    FocusWindow w;
    auto *spin = w.add(new SpinEdit);
    spin->setRange(3, 99);
    spin->setValue(42);
    QVERIFY(w.show());
    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_Delete);
    // The text is empty while the field still has the focus: the minimum is put in only on
    // leaving, so the user can clear the field and type another number.
    QVERIFY(spin->cleanText().isEmpty());
    w.other->setFocus();
    QTRY_VERIFY(w.other->hasFocus());
    // The minimum wins over the earlier 42. A Qt spin box left to its default would go back to the
    // previous value.
    QCOMPARE(spin->value(), 3);
    QCOMPARE(spin->text(), QStringLiteral("3"));
}

void TestControls::repeatButtonDelays()
{
    RepeatButton b;
    QCOMPARE(b.startInterval(), 100);
    QCOMPARE(b.repeatInterval(), 50);
    // First repeat after the start and one repeat interval, then every interval.
    QVERIFY(b.autoRepeat());
    // Qt knows one delay before the first repeat, so the two intervals are added: 100 + 50 = 150
    // ms.
    QCOMPARE(b.autoRepeatDelay(), 150);
    QCOMPARE(b.autoRepeatInterval(), 50);
    QSignalSpy clicked(&b, &QAbstractButton::clicked);
    QTest::mouseClick(&b, Qt::LeftButton);
    // The release follows the press long before the 150 ms are over, so there is one click and no
    // repeat.
    QCOMPARE(clicked.size(), 1);

    DatePicker form;
    // The picker's four arrows use a slower repeat of 150 ms, which makes their first delay 100 +
    // 150 = 250 ms.
    for (RepeatButton *s : {child<RepeatButton>(&form, "btnMonthMinus"), child<RepeatButton>(&form, "btnMonthPlus"), child<RepeatButton>(&form, "btnYearMinus"), child<RepeatButton>(&form, "btnYearPlus")}) {
        QCOMPARE(s->startInterval(), 100);
        QCOMPARE(s->repeatInterval(), 150);
        QCOMPARE(s->autoRepeatDelay(), 250);
    }
}

void TestControls::checkListBox()
{
    CheckListBox list;
    QSignalSpy changed(&list, &CheckListBox::checkChanged);
    list.addCheckItem(QStringLiteral("Cuenta A"));
    list.addCheckItem(QStringLiteral("Cuenta B"), true);
    QCOMPARE(list.checkedCount(), 1);
    list.setChecked(0, true);
    QVERIFY(list.isChecked(0));
    // One signal in total, from setChecked(). Adding items emitted none, not even for the one
    // added already checked.
    QCOMPARE(changed.size(), 1);
    // The signal carries the row that changed.
    QCOMPARE(changed.last().at(0).toInt(), 0);
    list.setAllChecked(false);
    QCOMPARE(list.checkedCount(), 0);
    // A row past the end counts as unchecked and does no harm.
    QVERIFY(!list.isChecked(7));
}

// ---------------------------------------------------------------------------
// Month grid and date picker

void TestControls::gridFirstCell_data()
{
    QTest::addColumn<QDate>("month");
    // 0 puts Sunday in the first column and 1 puts Monday there. The same 1 September 2024, a
    // Sunday, is in column 6 with Monday first and in column 0 with Sunday first.
    QTest::addColumn<int>("startOfWeek");
    QTest::addColumn<int>("column");
    QTest::newRow("April 2024 starts on Monday") << QDate(2024, 4, 1) << 1 << 0;
    QTest::newRow("September 2024 starts on Sunday") << QDate(2024, 9, 1) << 1 << 6;
    QTest::newRow("May 2024 starts on Wednesday") << QDate(2024, 5, 1) << 1 << 2;
    QTest::newRow("Sunday first, September 2024") << QDate(2024, 9, 1) << 0 << 0;
    QTest::newRow("Sunday first, April 2024") << QDate(2024, 4, 1) << 0 << 1;
}

void TestControls::gridFirstCell()
{
    QFETCH(QDate, month);
    QFETCH(int, startOfWeek);
    QFETCH(int, column);
    MonthGrid cal;
    cal.setStartOfWeek(startOfWeek);
    cal.setCalendarDate(month);
    // Row 0 holds the headings, so the first week is row 1.
    QCOMPARE(cal.dayAt(1, column), 1);
    if (column > 0)
        QCOMPARE(cal.dayAt(1, column - 1), 0);
    // Every day of the month is in exactly one cell, in order, and nothing else.
    const int days = month.daysInMonth();
    int expected = 1;
    // Six week rows are needed: September 2024 with Monday first has six empty cells before its 30
    // days, 36 cells in all, and five rows hold only 35.
    for (int r = 1; r < 7; ++r)
        for (int c = 0; c < 7; ++c) {
            const int d = cal.dayAt(r, c);
            if (d == 0)
                continue;
            QCOMPARE(d, expected);
            ++expected;
        }
    // The counter ends one past the last day, which proves that no day at the end of the month is
    // missing.
    QCOMPARE(expected, days + 1);
    QCOMPARE(cal.selectedRow(), 1);
    QCOMPARE(cal.selectedColumn(), column);
    // dayAt() gives 0 for a heading cell, as it does for an empty one.
    QCOMPARE(cal.dayAt(0, 0), 0);
}

void TestControls::monthYearSteps_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QDate>("to");
    // The day is shortened to the length of the target month, and 2024 is a leap year: 31 January
    // goes to the 29th and does not run over into March.
    QTest::newRow("31 Jan 2024 next month") << QDate(2024, 1, 31) << "NextMonth" << QDate(2024, 2, 29);
    QTest::newRow("31 Jan 2023 next month") << QDate(2023, 1, 31) << "NextMonth" << QDate(2023, 2, 28);
    QTest::newRow("31 Mar 2024 previous month") << QDate(2024, 3, 31) << "PrevMonth" << QDate(2024, 2, 29);
    // A step past December carries into the year.
    QTest::newRow("15 Dec next month") << QDate(2024, 12, 15) << "NextMonth" << QDate(2025, 1, 15);
    QTest::newRow("15 Jan previous month") << QDate(2024, 1, 15) << "PrevMonth" << QDate(2023, 12, 15);
    QTest::newRow("29 Feb 2008 next year") << QDate(2008, 2, 29) << "NextYear" << QDate(2009, 2, 28);
    QTest::newRow("29 Feb 2008 previous year") << QDate(2008, 2, 29) << "PrevYear" << QDate(2007, 2, 28);
    QTest::newRow("10 Jun next year") << QDate(2024, 6, 10) << "NextYear" << QDate(2025, 6, 10);
}

void TestControls::monthYearSteps()
{
    QFETCH(QDate, from);
    QFETCH(QString, step);
    QFETCH(QDate, to);
    MonthGrid cal;
    cal.setCalendarDate(from);
    QSignalSpy changed(&cal, &MonthGrid::onChange);
    // The grid lives in this thread, so the call runs at once and is finished before the date is
    // checked.
    QVERIFY(QMetaObject::invokeMethod(&cal, [&] {
        if (step == QLatin1String("NextMonth")) cal.nextMonth();
        else if (step == QLatin1String("PrevMonth")) cal.prevMonth();
        else if (step == QLatin1String("NextYear")) cal.nextYear();
        else cal.prevYear();
    }));
    QCOMPARE(cal.calendarDate(), to);
    // One step emits one signal even when month and year both change, as from 15 December 2024 to
    // 15 January 2025. Listeners must not see a half-changed date.
    QCOMPARE(changed.size(), 1);
    int row, column;
    // The selected cell has to move with the date. The expected one is worked out from the grid's
    // own offset, and monthGridCell() returns it through the two pointers.
    monthGridCell(cal.monthOffset(), to.day(), &row, &column);
    QCOMPARE(cal.selectedRow(), row);
    QCOMPARE(cal.selectedColumn(), column);
}

void TestControls::calendarSettersIgnoreInvalid()
{
    MonthGrid cal;
    // A new grid starts on the pinned today and counts as following the current date until another
    // date is chosen.
    QCOMPARE(cal.calendarDate(), Today);
    QVERIFY(cal.useCurrentDate());
    cal.setCalendarDate(QDate(2024, 4, 30));
    // The spy is connected after the starting date is set, so it counts only what the calls below
    // emit.
    QSignalSpy changed(&cal, &MonthGrid::onChange);
    cal.setDay(0);
    cal.setDay(31);     // April has 30 days
    cal.setDay(30);     // unchanged
    cal.setMonth(0);
    cal.setMonth(13);
    cal.setMonth(4);
    cal.setYear(0);
    cal.setYear(-5);
    cal.setYear(2024);
    cal.setCalendarDate(QDate());
    // The calls above either pass something that makes no date or repeat the current value, and
    // neither kind may emit or move the date.
    QCOMPARE(changed.size(), 0);
    QCOMPARE(cal.calendarDate(), QDate(2024, 4, 30));
    cal.setDay(10);
    QCOMPARE(cal.calendarDate(), QDate(2024, 4, 10));
    QCOMPARE(changed.size(), 1);
    QVERIFY(!cal.useCurrentDate());
    cal.setCalendarDate(QDate(2024, 3, 31));
    cal.setMonth(2); // the day shortens to the month's length
    QCOMPARE(cal.calendarDate(), QDate(2024, 2, 29));
    // The day is shortened again: 2023 has no 29 February.
    cal.setYear(2023);
    QCOMPARE(cal.calendarDate(), QDate(2023, 2, 28));
    // Day names in Spanish, Monday first.
    cal.setStartOfWeek(1);
    QCOMPARE(cal.headerText(0), QStringLiteral("Lun"));
    QCOMPARE(cal.headerText(2), QStringLiteral("Mié"));
    QCOMPARE(cal.headerText(6), QStringLiteral("Dom"));
}

void TestControls::calendarClickAndKeys()
{
    MonthGrid cal;
    cal.setStartOfWeek(1);
    // Gives the grid room for seven columns and seven rows, the heading row and six weeks, so that
    // the centres of the cells clicked below lie inside it.
    cal.resize(7 * 34 + 6, 7 * 24 + 6);
    cal.setCalendarDate(QDate(2024, 4, 1));
    int row, column;
    // The cell of day 20 is looked up from the month offset, so the clicks do not depend on a
    // fixed position.
    monthGridCell(cal.monthOffset(), 20, &row, &column);
    QSignalSpy changed(&cal, &MonthGrid::onChange);
    QSignalSpy doubled(&cal, &MonthGrid::doubleClicked);
    QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.CellRect(row, column).center());
    QCOMPARE(cal.Day(), 20);
    QCOMPARE(changed.size(), 1);
    // An empty cell and the header do nothing.
    QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.CellRect(6, 6).center());
    QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.CellRect(0, 3).center());
    QCOMPARE(cal.Day(), 20);
    QTest::mouseDClick(&cal, Qt::LeftButton, {}, cal.CellRect(row, column).center());
    QCOMPARE(doubled.size(), 1);
    QTest::keyClick(&cal, Qt::Key_Down);
    // Down moves one week, from 20 to 27. Another week would be past the 30 days of April, so the
    // next press leaves the date alone.
    QCOMPARE(cal.Day(), 27);
    QTest::keyClick(&cal, Qt::Key_Down); // 34 April: stays
    QCOMPARE(cal.Day(), 27);
    QTest::keyClick(&cal, Qt::Key_Left);
    QCOMPARE(cal.Day(), 26);
    // Read-only: clicks select nothing.
    cal.setReadOnly(true);
    // The cell (1, 0) holds day 1, so a click that still worked would change the day from 26.
    QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.CellRect(1, 0).center());
    QCOMPARE(cal.Day(), 26);
}

void TestControls::datePicker()
{
    DatePicker form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Calendario"));
    QCOMPARE(form.getDateText(), QStringLiteral("15/05/2024"));
    QCOMPARE(child<QLabel>(&form, "LabelMonth")->text(), QStringLiteral("Mayo"));
    QCOMPARE(child<QLabel>(&form, "LabelYear")->text(), QStringLiteral("2024"));
    QCOMPARE(child<MonthGrid>(&form, "Calendar")->StartOfWeek(), 1);
    // Text that is no date is ignored and the picker keeps the date it had.
    form.setDateText(QStringLiteral("xx"));
    QCOMPARE(form.getDateText(), QStringLiteral("15/05/2024"));
    form.setDateText(QStringLiteral("07/03/2025"));
    QCOMPARE(form.getDateText(), QStringLiteral("07/03/2025"));
    QCOMPARE(child<QLabel>(&form, "LabelMonth")->text(), QStringLiteral("Marzo"));
    QTest::mouseClick(child<RepeatButton>(&form, "btnMonthPlus"), Qt::LeftButton);
    QCOMPARE(form.getDateText(), QStringLiteral("07/04/2025"));
    QCOMPARE(child<QLabel>(&form, "LabelMonth")->text(), QStringLiteral("Abril"));
    // Two clicks go from April back to February, and the day 7 exists in each month on the way.
    QTest::mouseClick(child<RepeatButton>(&form, "btnMonthMinus"), Qt::LeftButton);
    QTest::mouseClick(child<RepeatButton>(&form, "btnMonthMinus"), Qt::LeftButton);
    QCOMPARE(form.getDateText(), QStringLiteral("07/02/2025"));
    QTest::mouseClick(child<RepeatButton>(&form, "btnYearPlus"), Qt::LeftButton);
    QCOMPARE(child<QLabel>(&form, "LabelYear")->text(), QStringLiteral("2026"));

    // The month menu: twelve months, the day shortened when needed.
    const QList<QAction *> months = child<QMenu>(&form, "PopupMonth")->actions();
    QCOMPARE(months.size(), 12);
    QCOMPARE(months.first()->text(), QStringLiteral("Enero"));
    QCOMPARE(months.last()->text(), QStringLiteral("Diciembre"));
    form.setDateText(QStringLiteral("31/01/2024"));
    // The actions are in calendar order counted from 0, so index 1 is February, and 31 January
    // becomes the 29th.
    months[1]->trigger();
    QCOMPARE(form.getDateText(), QStringLiteral("29/02/2024"));
    QCOMPARE(child<QLabel>(&form, "LabelMonth")->text(), QStringLiteral("Febrero"));

    QCOMPARE(child<QPushButton>(&form, "CustomButtonOk")->text(), QStringLiteral("Aceptar"));
    QVERIFY(child<QPushButton>(&form, "CustomButtonOk")->isDefault());
    QCOMPARE(child<QPushButton>(&form, "CustomButtonCancel")->text(), QStringLiteral("&Cerrar"));
    QCOMPARE(child<RepeatButton>(&form, "btnMonthMinus")->toolTip(), QStringLiteral("Mes anterior"));
    QCOMPARE(child<RepeatButton>(&form, "btnYearPlus")->toolTip(), QStringLiteral("Año siguiente"));
}

void TestControls::datePickerYearBounds()
{
    DatePicker form;
    form.setDateText(QStringLiteral("15/06/1901"));
    form.previousYear();
    // The first step reaches 1900 and this one must do nothing: 1900 is the lowest year, and the
    // button for going back is disabled there.
    form.previousYear();
    QCOMPARE(form.getDateText(), QStringLiteral("15/06/1900"));
    QVERIFY(!child<RepeatButton>(&form, "btnYearMinus")->isEnabled());
    form.setDateText(QStringLiteral("29/02/2048"));
    form.nextYear();
    form.nextYear();
    form.nextYear();
    // From 29/02/2048 the steps give 28/02/2049 and 28/02/2050, and the third has no effect at the
    // upper limit. A day once shortened does not grow back.
    QCOMPARE(form.getDateText(), QStringLiteral("28/02/2050"));
    QVERIFY(!child<RepeatButton>(&form, "btnYearPlus")->isEnabled());
    QVERIFY(child<RepeatButton>(&form, "btnYearMinus")->isEnabled());
}

void TestControls::pickDateWritesTheField()
{
    HeadlessPrompts prompts;
    FocusWindow w;
    auto *edit = w.add(new DateEdit(prompts));
    QToolButton *button = createDatePickerButton(edit, &w.window);
    QCOMPARE(button->toolTip(), QStringLiteral("Elegir una fecha"));
    QVERIFY(w.show());
    edit->setText(QStringLiteral("07/03/2025"));

    QString seen;
    // Opening the picker blocks until it closes. The timer is queued beforehand and fires inside
    // the dialog's own event loop, where the active modal widget is the picker; queued after the
    // click it would come too late.
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<DatePicker *>(QApplication::activeModalWidget());
        if (!form)
            return;
        seen = form->getDateText();
        form->nextMonth();
        child<QPushButton>(form, "CustomButtonOk")->click();
    });
    // Returns only after the lambda above has accepted the dialog, so the two results can be
    // checked directly.
    button->click();
    QCOMPARE(seen, QStringLiteral("07/03/2025"));
    QCOMPARE(edit->text(), QStringLiteral("07/04/2025"));

    // Closing does not touch the field; a double click on a day accepts.
    QTimer::singleShot(0, [] {
        // The month is changed before closing, so that a picker which wrote to the field as it
        // went would be caught.
        if (auto *form = qobject_cast<DatePicker *>(QApplication::activeModalWidget())) {
            form->nextMonth();
            child<QPushButton>(form, "CustomButtonCancel")->click();
        }
    });
    QVERIFY(!PickDate(edit));
    QCOMPARE(edit->text(), QStringLiteral("07/04/2025"));
    // A partial entry opens on the date it stands for.
    edit->setText(QStringLiteral("5/3"));
    seen.clear();
    QTimer::singleShot(0, [&] {
        if (auto *form = qobject_cast<DatePicker *>(QApplication::activeModalWidget())) {
            seen = form->getDateText();
            child<QPushButton>(form, "CustomButtonCancel")->click();
        }
    });
    QVERIFY(!PickDate(edit));
    // "5/3" has no year, so the picker opens on 5 March of the pinned year.
    QCOMPARE(seen, QStringLiteral("05/03/2024"));
    edit->setText(QStringLiteral("07/04/2025"));
    QTimer::singleShot(0, [] {
        if (auto *form = qobject_cast<DatePicker *>(QApplication::activeModalWidget())) {
            child<MonthGrid>(form, "Calendar")->setDay(9);
            // The signal is emitted in place of a real double click. It must accept the dialog by
            // itself, with no click on the accept button, or PickDate() would not return.
            emit child<MonthGrid>(form, "Calendar")->doubleClicked();
        }
    });
    QVERIFY(PickDate(edit));
    QCOMPARE(edit->text(), QStringLiteral("09/04/2025"));
}

// ---------------------------------------------------------------------------
// Calculator

void TestControls::calcSequences_data()
{
    // The sequences use the characters understood by calcKeys(), with x for multiplication.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QStringList>("messages");
    const QString div0 = QStringLiteral("División por \"0\" imposible");
    QTest::newRow("add") << "10+5=" << "15,00" << QStringList();
    QTest::newRow("second equals does nothing") << "10+5==" << "15,00" << QStringList();
    // For plus and minus the percentage is taken of the first number: 10% of 200 is 20, so the
    // result is 220.
    QTest::newRow("percent add") << "200+10%" << "220,00" << QStringList();
    QTest::newRow("percent subtract") << "200-10%" << "180,00" << QStringList();
    QTest::newRow("percent multiply") << "50x10%" << "5,00" << QStringList();
    // For a division the percentage is the divisor: 50 / 0.10 = 500.
    QTest::newRow("percent divide") << "50/10%" << "500,00" << QStringList();
    // The message is shown and the first number stays on the display.
    QTest::newRow("division by zero") << "8/0=" << "8,00" << QStringList{div0};
    QTest::newRow("percent division by zero") << "100/0%" << "100,00" << QStringList{div0};
    QTest::newRow("comma on empty display") << "," << "0," << QStringList();
    QTest::newRow("negative result") << "5-8=" << "-3,00" << QStringList();
    // Operations are computed from left to right without precedence: 2+3 is 5, and 5x4 is 20, not
    // 14.
    QTest::newRow("chained operations") << "2+3x4=" << "20,00" << QStringList();
    // A second operator with no number in between replaces the first and computes nothing: 10+3.
    QTest::newRow("operator changed") << "10-+3=" << "13,00" << QStringList();
    QTest::newRow("decimals") << "7/2=" << "3,50" << QStringList();
    // The result goes on from what the display shows: 1/3 is shown as 0,33, and three times that
    // is 0,99 and not 1,00.
    QTest::newRow("result read back with two decimals") << "1/3=x3=" << "0,99" << QStringList();
    QTest::newRow("second comma ignored") << "1,5,2" << "1,52" << QStringList();
    QTest::newRow("comma starts a new number") << "10+,5=" << "10,50" << QStringList();
    QTest::newRow("comma after a result") << "10+5=,5" << "0,5" << QStringList();
    QTest::newRow("backspace") << "123<" << "12" << QStringList();
    QTest::newRow("clear") << "12+3C" << "" << QStringList();
    // Clearing drops the pending plus as well; otherwise 12+5 would give 17,00.
    QTest::newRow("clear forgets the operation") << "12+C5=" << "5" << QStringList();
    QTest::newRow("operation on empty display") << "+" << "" << QStringList();
    QTest::newRow("leading zero replaced") << "05" << "5" << QStringList();
    // Seventeen digits are typed and the last two are ignored.
    QTest::newRow("at most fifteen characters") << "12345678901234567" << "123456789012345" << QStringList();
    // The result is -3,00, and four Backspaces leave only the minus. The plus then has to read it
    // as a number, which fails with the message and an empty display.
    QTest::newRow("lone minus is unreadable") << "5-8=<<<<+" << "" << QStringList{QStringLiteral("Error desconocido")};
    QTest::newRow("subtract to zero") << "5-5=" << "0,00" << QStringList();
}

void TestControls::calcSequences()
{
    QFETCH(QString, keys);
    QFETCH(QString, display);
    QFETCH(QStringList, messages);
    // The engine alone.
    CalcEngine engine;
    for (CalcEngine::Key k : calcKeys(keys))
        engine.HandleKey(k);
    QCOMPARE(engine.display(), display);
    // The window: the same display and the messages shown.
    ScriptedUi ui;
    // The window gets its own fresh calculator and the same keys, so any difference from the
    // engine alone comes from the window's handling.
    CalculatorPopup form(ui);
    for (CalcEngine::Key k : calcKeys(keys))
        form.handleKey(k);
    QCOMPARE(child<QLineEdit>(&form, "EditAmount")->text(), display);
    QCOMPARE(boxTexts(ui), messages);
}

void TestControls::calcKeyboard()
{
    ScriptedUi ui;
    SoundCounter owner;
    CalculatorPopup form(ui, &owner);
    QCOMPARE(form.windowTitle(), QStringLiteral("Calcular un importe"));
    QVERIFY(child<QLineEdit>(&form, "EditAmount")->isReadOnly());
    QCOMPARE(child<QLineEdit>(&form, "EditAmount")->focusPolicy(), Qt::NoFocus);
    QVERIFY(child<QLineEdit>(&form, "EditAmount")->alignment() & Qt::AlignRight);
    // Buttons are looked up by key number, the same numbers that CalcEngine::Key gives to the
    // keys.
    QCOMPARE(form.keyButton(14)->text(), QStringLiteral("<-"));
    QCOMPARE(form.keyButton(12)->text(), QStringLiteral("x"));
    // The pointer must be in place before show(), because the window takes its position from it.
    QCursor::setPos(QPoint(120, 90));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(owner.sounds, 1);
    // The window opens at the mouse pointer.
    QCOMPARE(form.pos(), QPoint(120, 90));

    // The keypad modifier is what makes a digit count: the 7 sent without it below changes
    // nothing.
    QTest::keyClick(&form, Qt::Key_1, Qt::KeypadModifier);
    QTest::keyClick(&form, Qt::Key_0, Qt::KeypadModifier);
    QTest::keyClick(&form, Qt::Key_7); // main keyboard digits do nothing
    QCOMPARE(child<QLineEdit>(&form, "EditAmount")->text(), QStringLiteral("10"));
    QTest::keyClick(&form, Qt::Key_Plus, Qt::KeypadModifier);
    // Press and release are sent apart so that the button on screen can be seen held down in
    // between.
    QTest::keyPress(&form, Qt::Key_5, Qt::KeypadModifier);
    QVERIFY(form.keyButton(5)->isDown());
    QTest::keyRelease(&form, Qt::Key_5, Qt::KeypadModifier);
    QVERIFY(!form.keyButton(5)->isDown());
    // Keys reach the calculator whatever has the focus (Enter computes, it does not close).
    QTest::keyClick(child<QPushButton>(&form, "ButtonOk"), Qt::Key_Return);
    QCOMPARE(child<QLineEdit>(&form, "EditAmount")->text(), QStringLiteral("15,00"));
    QVERIFY(form.isVisible());
    QTest::keyClick(&form, Qt::Key_C);
    QCOMPARE(child<QLineEdit>(&form, "EditAmount")->text(), QString());
    QTest::keyClick(&form, Qt::Key_Comma);
    QTest::keyClick(&form, Qt::Key_2, Qt::KeypadModifier);
    QTest::keyClick(&form, Qt::Key_Asterisk, Qt::KeypadModifier);
    QTest::keyClick(&form, Qt::Key_4, Qt::KeypadModifier);
    QTest::keyClick(&form, Qt::Key_Equal);
    // The comma on an empty display starts "0,", so the sum is 0,2 x 4 = 0,80.
    QCOMPARE(child<QLineEdit>(&form, "EditAmount")->text(), QStringLiteral("0,80"));
    QTest::keyClick(&form, Qt::Key_Backspace);
    // Backspace also works on a result and takes off its last character.
    QCOMPARE(child<QLineEdit>(&form, "EditAmount")->text(), QStringLiteral("0,8"));
    // The buttons send their keys.
    form.keyButton(17)->click();
    form.keyButton(9)->click();
    form.keyButton(13)->click();
    form.keyButton(2)->click();
    form.keyButton(15)->click();
    QCOMPARE(child<QLineEdit>(&form, "EditAmount")->text(), QStringLiteral("4,50"));
    QVERIFY(ui.boxes.isEmpty());
    // Alt+X cancels.
    QTest::keyClick(&form, Qt::Key_X, Qt::AltModifier);
    QCOMPARE(form.result(), int(QDialog::Rejected));
    // The visibility is the stronger check: Rejected is also the result a QDialog has before it
    // has ever been closed.
    QVERIFY(!form.isVisible());
}

void TestControls::calcNegativeRefused()
{
    ScriptedUi ui;
    {
        CalculatorPopup form(ui);
        form.setAllowNegative(false);
        form.show();
        // A negative result may be shown while computing; it is refused only when the accept
        // button is pressed.
        for (CalcEngine::Key k : calcKeys(QStringLiteral("5-8=")))
            form.handleKey(k);
        QCOMPARE(child<QLineEdit>(&form, "EditAmount")->text(), QStringLiteral("-3,00"));
        child<QPushButton>(&form, "ButtonOk")->click();
        QCOMPARE(boxTexts(ui), QStringList{QStringLiteral("No puede introducir un número negativo")});
        QCOMPARE(ui.boxes[0].caption, QStringLiteral("Error"));
        // A refusal keeps the window open, so the user can go on from the number on the display.
        QVERIFY(form.isVisible());
        // A positive result goes through.
        form.handleKey(CalcEngine::Escape);
        for (CalcEngine::Key k : calcKeys(QStringLiteral("8-5=")))
            form.handleKey(k);
        child<QPushButton>(&form, "ButtonOk")->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.amountText(), QStringLiteral("3,00"));
    }
    ui.boxes.clear();
    CalculatorPopup allowed(ui);
    // Negatives are allowed unless the caller turns them off.
    QVERIFY(allowed.allowNegative());
    allowed.show();
    for (CalcEngine::Key k : calcKeys(QStringLiteral("5-8=")))
        allowed.handleKey(k);
    child<QPushButton>(&allowed, "ButtonOk")->click();
    QVERIFY(ui.boxes.isEmpty());
    QCOMPARE(allowed.result(), int(QDialog::Accepted));
    QCOMPARE(allowed.amountText(), QStringLiteral("-3,00"));
    // A display the field cannot hold is refused.
    CalcEngine big;
    // setDisplay() can put in more than the fifteen characters that keys allow, so the conversion
    // has to notice by itself that the number is too large.
    big.setDisplay(QStringLiteral("99999999999999999999,00"));
    // Starts as true so that a false afterwards can only have come from AmountText().
    bool ok = true;
    big.AmountText(&ok);
    QVERIFY(!ok);
}

void TestControls::pickAmountWritesTheField()
{
    ScriptedUi ui;
    FocusWindow w;
    auto *edit = w.add(new AlignedEdit(ui));
    edit->setAmountField(false);
    edit->setText(QStringLiteral("1,00"));
    QToolButton *button = createCalculatorButton(edit, false, &w.window);
    QCOMPARE(button->toolTip(), QStringLiteral("Calcular un importe"));
    QVERIFY(w.show());

    QTimer::singleShot(0, [] {
        if (auto *form = qobject_cast<CalculatorPopup *>(QApplication::activeModalWidget())) {
            // There is no equals key in the sequence: a number just typed is accepted as it stands
            // and reaches the field with two decimals.
            for (CalcEngine::Key k : calcKeys(QStringLiteral("12,5")))
                form->handleKey(k);
            child<QPushButton>(form, "ButtonOk")->click();
        }
    });
    button->click();
    QCOMPARE(edit->text(), QStringLiteral("12,50"));

    // Negative refused, then cancelled: the field keeps its value.
    QTimer::singleShot(0, [] {
        if (auto *form = qobject_cast<CalculatorPopup *>(QApplication::activeModalWidget())) {
            for (CalcEngine::Key k : calcKeys(QStringLiteral("1-2=")))
                form->handleKey(k);
            // The first click is refused and leaves the dialog open. The second one has to end it,
            // because pickAmount() would not return otherwise.
            child<QPushButton>(form, "ButtonOk")->click();
            child<QPushButton>(form, "ButtonCancel")->click();
        }
    });
    QVERIFY(!pickAmount(edit));
    QCOMPARE(edit->text(), QStringLiteral("12,50"));
    QCOMPARE(boxTexts(ui), QStringList{QStringLiteral("No puede introducir un número negativo")});

    // An empty display leaves the field as it was.
    QTimer::singleShot(0, [] {
        // With nothing on the display the accept button still closes the window, but pickAmount()
        // reports false and the field keeps 12,50.
        if (auto *form = qobject_cast<CalculatorPopup *>(QApplication::activeModalWidget()))
            child<QPushButton>(form, "ButtonOk")->click();
    });
    QVERIFY(!pickAmount(edit));
    QCOMPARE(edit->text(), QStringLiteral("12,50"));
}

// ---------------------------------------------------------------------------
// Help and looks

void TestControls::helpWindow()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("help"));
    QVERIFY(QDir().mkpath(folder));
    // A help topic is a file named after its context number, so showContext(401) opens 401.html.
    writeAll(folder + QStringLiteral("/401.html"),
             "<html><body><h1>Cuenta</h1><p>Registro de operaciones.</p>"
             "<a href=\"402.html\">Parametros</a></body></html>");
    writeAll(folder + QStringLiteral("/402.html"), "<html><body><h1>Parametros de la cuenta</h1></body></html>");
    // Written beside the help folder, not in it, as the target of the outside link below. The file
    // really exists, so that link cannot fail merely for want of a file.
    writeAll(dir.filePath(QStringLiteral("secreto.html")), "<html><body>secreto</body></html>");

    HelpViewer help(folder);
    QVERIFY(help.topicPath(999).isEmpty());
    QVERIFY(!help.showContext(999));
    // The window is created with the first topic that is found; an unknown number must not leave
    // an empty one open.
    QVERIFY(!help.window());
    QVERIFY(help.showContext(401));
    QVERIFY(help.window() && help.window()->isVisible());
    QVERIFY(help.browser()->toPlainText().contains(QStringLiteral("Registro de operaciones.")));
    // Links stay inside the help folder.
    emit help.browser()->anchorClicked(QUrl(QStringLiteral("../secreto.html")));
    QVERIFY(help.browser()->toPlainText().contains(QStringLiteral("Registro de operaciones.")));
    // A link to a file in the same folder is followed, which shows that the check above does not
    // block links in general.
    emit help.browser()->anchorClicked(QUrl(QStringLiteral("402.html")));
    QVERIFY(help.browser()->toPlainText().contains(QStringLiteral("Parametros de la cuenta")));

    // Without a help folder nothing happens.
    HelpViewer none(dir.filePath(QStringLiteral("no-existe")));
    // A folder that does not exist makes showContext() return false, with no window and no message
    // to close.
    QVERIFY(!none.showContext(401));
    QVERIFY(!none.window());
}

void TestControls::datePickerSize()
{
    // The picker shows a whole month with its headings.
    DatePicker cal;
    cal.setDateText(QStringLiteral("15/05/2024"));
    cal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cal));
    const QPixmap calShot = cal.grab();
    // Only lower limits are checked, because the exact size depends on the fonts and style of the
    // machine.
    QVERIFY(calShot.width() >= 220 && calShot.height() >= 200);
}

// Creates main() with the application object and runs the slots. The class with Q_OBJECT is
// declared in a .cpp, so the code moc generates for it has to be included after the class.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
