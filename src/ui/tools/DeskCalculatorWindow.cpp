/*
 * Button clicks and keyboard keys are both turned into TapeCalculator key codes and meet in
 * pressKey, which lets the calculator process the key, redraws the tape and reports a failed
 * operation. The calculator object holds the tape, and the view, the clipboard text and the
 * printout are each made from it. The tape view and the buttons refuse the focus so that typing
 * reaches the window's own key handlers. The number of decimals is read from the settings at
 * construction and written back at destruction.
 */
#include "ui/tools/DeskCalculatorWindow.h"

#include "printing/DialogPrintouts.h"
#include "ui/printing/PrintJob.h"
#include "storage/Settings.h"
#include "model/UserPrompts.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kPrecisionSetting = QStringLiteral("CalculatorPrecision");

} // namespace

void DeskCalculatorWindow::showCalculator()
{
    // Centred on the first showing, so a place the user later drags the window to is kept. The
    // flag is set even when there is no primary screen; the position is then left alone.
    if (!m_placed) {
        m_placed = true;
        // move() sets the top left corner, so half the size is taken off the centre: at 250 by 400
        // the corner lies 125 left of it and 200 above it.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    // Clears the minimized bit and keeps the others; show() alone would leave a minimized window
    // minimized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

DeskCalculatorWindow::DeskCalculatorWindow(UserPrompts &prompts, Settings *settings, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_prompts(prompts), m_settings(settings)
{
    setObjectName(QStringLiteral("Calculator"));
    setWindowTitle(QStringLiteral("Calculadora"));
    // A missing setting gives 0, the "Normal" entry of the menu, and so does a value that is not a
    // number, through toInt(). Without settings the calculator keeps the precision it starts with.
    if (m_settings)
        m_calc.setPrecision(m_settings->readValueDef(kPrecisionSetting, 0).toInt());

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QMenuBar(this);
    layout->setMenuBar(bar);

    QMenu *file = bar->addMenu(QStringLiteral("Archivo"));
    QAction *print = file->addAction(QStringLiteral("Imprimir"), this, &DeskCalculatorWindow::printTape);
    print->setObjectName(QStringLiteral("Imprimer1"));
    print->setStatusTip(QStringLiteral("Imprimir el resultado"));
    file->addSeparator();
    QAction *quit = file->addAction(QStringLiteral("Salir"), QKeySequence(QStringLiteral("Alt+X")), this, &QWidget::close);
    quit->setObjectName(QStringLiteral("Quitter1"));
    QMenu *edit = bar->addMenu(QStringLiteral("Edición"));
    QAction *copy = edit->addAction(QStringLiteral("Copiar"), QKeySequence(QStringLiteral("Ctrl+C")), this,
                                    &DeskCalculatorWindow::copyTape);
    copy->setObjectName(QStringLiteral("Copier1"));
    m_decimals = bar->addMenu(QStringLiteral("Decimales"));
    m_decimals->setObjectName(QStringLiteral("Decimale1"));
    m_precisionGroup = new QActionGroup(this);
    m_precisionGroup->setExclusive(true);
    // The tag is at once the number of decimals, the action's data and what the action passes to
    // setPrecision. It runs 0, 2, 4 and so on up to MaxPrecision, with a separator after the 0
    // entry.
    for (int tag = 0; tag <= TapeCalculator::MaxPrecision; tag += 2) {
        QAction *a = m_decimals->addAction(tag == 0 ? QStringLiteral("Normal") : QStringLiteral("%1 cifras").arg(tag));
        a->setCheckable(true);
        a->setData(tag);
        m_precisionGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, tag] { setPrecision(tag); });
        if (tag == 0)
            m_decimals->addSeparator();
    }
    // The ticks are worked out each time the menu opens, since the precision can also come from
    // the settings or from a direct call of setPrecision. setChecked does not emit triggered, so
    // this does not set the precision again.
    connect(m_decimals, &QMenu::aboutToShow, this, [this] {
        for (QAction *a : m_precisionGroup->actions())
            a->setChecked(a->data().toInt() == m_calc.precision());
    });

    m_tape = new QTextEdit;
    m_tape->setAcceptRichText(false);
    m_tape->setObjectName(QStringLiteral("Memo"));
    m_tape->setReadOnly(true);
    // Right-justified within the window, trailing blanks counted, as on a
    // paper tape: the operator lines start where the rule starts.
    m_tape->setLineWrapMode(QTextEdit::WidgetWidth);
    // WidgetWidth gives the lines an edge to align to, while NoWrap keeps a long line from being
    // broken in two.
    m_tape->setWordWrapMode(QTextOption::NoWrap);
    // This replaces the document's default option as a whole, so the no-wrap mode has to be
    // repeated in it.
    QTextOption option(Qt::AlignRight);
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    m_tape->document()->setDefaultTextOption(option);
    // A bar that appeared only when the tape grew would narrow the view and shift the
    // right-aligned lines.
    m_tape->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_tape->setFocusPolicy(Qt::NoFocus);
    QFont mono(QStringLiteral("Courier New"));
    // If Courier New is missing, the hint asks for another fixed-width font, which the columns of
    // the tape depend on.
    mono.setStyleHint(QFont::Monospace);
    mono.setBold(true);
    mono.setPixelSize(12);
    m_tape->setFont(mono);
    m_tape->setStyleSheet(QStringLiteral("QTextEdit { background: white; color: black; }"));
    m_tape->setMinimumSize(210, 180);
    layout->addWidget(m_tape, 1);

    auto *grid = new QGridLayout;
    grid->setSpacing(3);
    // Each entry is the key code, the button's text, its row and its column. A digit is its own
    // code. Row 4, column 3 stays free for the close button added after the loop.
    const struct { int key; const char *text; int row; int col; } keys[] = {
        {TapeCalculator::Clear, "C", 0, 0}, {TapeCalculator::Backspace, "<-", 0, 1},
        {TapeCalculator::Percent, "%", 0, 2}, {TapeCalculator::Divide, "/", 0, 3},
        {7, "7", 1, 0}, {8, "8", 1, 1}, {9, "9", 1, 2}, {TapeCalculator::Times, "x", 1, 3},
        {4, "4", 2, 0}, {5, "5", 2, 1}, {6, "6", 2, 2}, {TapeCalculator::Minus, "-", 2, 3},
        {1, "1", 3, 0}, {2, "2", 3, 1}, {3, "3", 3, 2}, {TapeCalculator::Plus, "+", 3, 3},
        {0, "0", 4, 0}, {TapeCalculator::Decimal, ",", 4, 1}, {TapeCalculator::Equals, "=", 4, 2},
    };
    for (const auto &k : keys) {
        auto *b = new QToolButton;
        b->setText(QString::fromLatin1(k.text));
        b->setAutoRaise(true);
        // A button with the focus would take the space bar for itself instead of leaving keys to
        // keyPressEvent.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(44, 30);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        QFont f = b->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.2);
        b->setFont(f);
        b->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid #b4b4b4; border-radius: 3px; }"
                                        "QToolButton:pressed, QToolButton:checked { background: #c8d8f0; }"));
        // Copied so that the lambda holds a value: the table is local to the constructor and gone
        // by the time a button is clicked.
        const int key = k.key;
        connect(b, &QToolButton::clicked, this, [this, key] { pressKey(key); });
        grid->addWidget(b, k.row, k.col);
        // Lets keyPressEvent find the button to draw as pressed for a typed key.
        m_buttons.insert(key, b);
    }
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("SpeedBClose"));
    close->setText(QStringLiteral("Cerrar"));
    close->setToolTip(QStringLiteral("Cerrar la calculadora"));
    close->setFocusPolicy(Qt::NoFocus);
    close->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    grid->addWidget(close, 4, 3);
    layout->addLayout(grid);

    setFont(QFont(QStringLiteral("Arial")));
    setFocusPolicy(Qt::StrongFocus);
    resize(250, 400);
}

// Closing the window does not come through here, so a precision chosen in the menu reaches the
// settings when the object is destroyed.
DeskCalculatorWindow::~DeskCalculatorWindow() { savePrecision(); }

void DeskCalculatorWindow::savePrecision()
{
    if (m_settings)
        m_settings->writeValue(kPrecisionSetting, m_calc.precision());
}

// Neither the tape nor the menu is touched: the tape is redrawn at the next key and the ticks are
// set when the menu next opens.
void DeskCalculatorWindow::setPrecision(int precision) { m_calc.setPrecision(precision); }

void DeskCalculatorWindow::pressKey(int key)
{
    const TapeCalculator::Outcome outcome = m_calc.processKey(key);
    // Comes before the messages, so that the tape is already up to date while one is on screen.
    refreshTape();
    if (outcome == TapeCalculator::Outcome::DivisionByZero) {
        // If the message takes the keyboard, the release of the typed key may not arrive here, and
        // its button would stay drawn as pressed.
        releaseButtons();
        m_prompts.showMessage(TapeCalculator::divisionByZeroMessage(), mtInformation, mbOK);
    } else if (outcome == TapeCalculator::Outcome::Failure) {
        releaseButtons();
        m_prompts.showMessage(TapeCalculator::failureMessage(), mtError, mbOK);
    }
}

// Line breaks go between the lines and not after the last: three lines give two breaks, an empty
// tape an empty string.
QString DeskCalculatorWindow::tapeText() const { return m_calc.tape().join(QLatin1Char('\n')); }

void DeskCalculatorWindow::refreshTape()
{
    m_tape->setPlainText(tapeText());
    // setPlainText puts the view back at the top, so it is scrolled down again to the newest line.
    m_tape->verticalScrollBar()->setValue(m_tape->verticalScrollBar()->maximum());
}

void DeskCalculatorWindow::copyTape()
{
    QApplication::clipboard()->setText(tapeText());
}

// 0 is a valid result, the digit 0, so callers must test for a negative value. Keypad 7 gives
// Key_7 - Key_0 = 7, while the 7 of the main keyboard gives -1.
int DeskCalculatorWindow::keyFor(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers & Qt::KeypadModifier;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? qtKey - Qt::Key_0 : -1; // the digits above the letters do nothing
    switch (qtKey) {
    // Plus adds on the keypad only; on the main keyboard it counts as equals.
    case Qt::Key_Plus: return keypad ? TapeCalculator::Plus : TapeCalculator::Equals;
    case Qt::Key_Minus: return TapeCalculator::Minus;
    case Qt::Key_Asterisk: return TapeCalculator::Times;
    case Qt::Key_Slash: return TapeCalculator::Divide;
    case Qt::Key_Backspace: return TapeCalculator::Backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Equal: return TapeCalculator::Equals;
    case Qt::Key_Comma: return TapeCalculator::Decimal;
    case Qt::Key_Period: return keypad ? TapeCalculator::Decimal : -1;
    // Escape shares the test of C. With Ctrl or Alt held both give -1, which keeps Ctrl+C for the
    // copy command.
    case Qt::Key_Escape:
    case Qt::Key_C: return (modifiers & (Qt::ControlModifier | Qt::AltModifier)) ? -1 : TapeCalculator::Clear;
    case Qt::Key_Percent:
    case Qt::Key_QuoteLeft: return TapeCalculator::Percent;
    default: return -1;
    }
}

void DeskCalculatorWindow::keyPressEvent(QKeyEvent *event)
{
    const int key = keyFor(event->key(), event->modifiers());
    if (key < 0) {
        // The base class ignores a key it does not use, so the event can go on to the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    // setDown changes the look without emitting clicked, so the key is processed once, by the call
    // below. It has to come before that call, which lifts the button again when it shows a
    // message.
    if (QToolButton *b = m_buttons.value(key))
        b->setDown(true);
    pressKey(key);
    event->accept();
}

void DeskCalculatorWindow::keyReleaseEvent(QKeyEvent *event)
{
    // No record is kept of which button is down, so all are lifted: with two keys held, letting go
    // of one lifts both.
    releaseButtons();
    QWidget::keyReleaseEvent(event);
}

void DeskCalculatorWindow::releaseButtons()
{
    // as_const keeps the loop from detaching the shared hash, which could copy it.
    for (QToolButton *b : std::as_const(m_buttons))
        b->setDown(false);
}

void DeskCalculatorWindow::printTape()
{
    runPrintout(m_prompts, this, printing::CalculatorTapePrintout(m_calc.tape()));
}
