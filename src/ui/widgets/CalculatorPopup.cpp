/*
 * A small calculator window that fills an amount field. Mouse clicks and key presses both become a
 * CalcEngine::Key and meet in handleKey, which feeds m_engine, copies its display to the read-only
 * edit and reports errors. The engine holds the calculation; the window keeps only its widgets.
 * pickAmount runs the dialog and writes the accepted text into the field, and attachCalculator and
 * createCalculatorButton tie that to a button.
 */
#include "ui/widgets/CalculatorPopup.h"

#include "ui/widgets/DialogSound.h"
#include "ui/widgets/FieldButtons.h"
#include "ui/widgets/AlignedEdit.h"
#include "model/UserPrompts.h"

#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The position in this table is the button's tag and is cast straight to CalcEngine::Key, so the
// order must match that enumeration. The layout below and the bold test for tags from 10 up rely
// on it too.
const char *const KeyCaptions[19] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                     "+", "-", "x", "/", "<-", "=", ",", "C", "%"};
} // namespace

CalculatorPopup::CalculatorPopup(UserPrompts &prompts, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_prompts(prompts)
{
    setWindowTitle(QStringLiteral("Calcular un importe"));

    m_displayEdit = new AlignedEdit(m_prompts, this);
    m_displayEdit->setObjectName(QStringLiteral("EditAmount"));
    m_displayEdit->setAlignmentMode(Qt::AlignRight);
    m_displayEdit->setReadOnly(true);
    // The display never takes the focus, so key presses reach the dialog and not an edit that
    // would ignore them.
    m_displayEdit->setFocusPolicy(Qt::NoFocus);
    QFont big = m_displayEdit->font();
    big.setPointSizeF(big.pointSizeF() * 1.35);
    big.setBold(true);
    m_displayEdit->setFont(big);
    m_displayEdit->setMinimumHeight(m_displayEdit->sizeHint().height() + 6);

    auto *grid = new QGridLayout;
    grid->setSpacing(4);
    for (int tag = 0; tag < 19; ++tag) {
        auto *b = new QToolButton(this);
        b->setText(QString::fromLatin1(KeyCaptions[tag]));
        b->setProperty("tag", tag);
        // Keys clicked with the mouse leave the focus where it is, so clicking and typing can be
        // mixed.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(42, 32);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        QFont f = b->font();
        f.setPointSizeF(f.pointSizeF() * 1.15);
        if (tag >= 10)
            f.setBold(true);
        b->setFont(f);
        connect(b, &QToolButton::clicked, this, &CalculatorPopup::keyClicked);
        m_keys.append(b);
    }
    // C  <-  %  /
    // 7  8   9  x
    // 4  5   6  -
    // 1  2   3  +
    // 0      ,  =
    grid->addWidget(m_keys[17], 0, 0);
    grid->addWidget(m_keys[14], 0, 1);
    grid->addWidget(m_keys[18], 0, 2);
    grid->addWidget(m_keys[13], 0, 3);
    // Digits fill the rows from the bottom up: 1 gives row 3, column 0; 5 gives row 3 - 4/3 = 2,
    // column 1; 9 gives row 3 - 8/3 = 1, column 2.
    for (int d = 1; d <= 9; ++d)
        grid->addWidget(m_keys[d], 3 - (d - 1) / 3, (d - 1) % 3);
    grid->addWidget(m_keys[12], 1, 3);
    grid->addWidget(m_keys[11], 2, 3);
    grid->addWidget(m_keys[10], 3, 3);
    grid->addWidget(m_keys[0], 4, 0, 1, 2);
    grid->addWidget(m_keys[16], 4, 2);
    grid->addWidget(m_keys[15], 4, 3);

    m_okButton = new QPushButton(QStringLiteral("&Aceptar"), this);
    m_okButton->setObjectName(QStringLiteral("ButtonOk"));
    // Neither button may become the dialog's default, since Enter means "=" here and not accept.
    m_okButton->setAutoDefault(false);
    m_cancelButton = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancelButton->setObjectName(QStringLiteral("ButtonCancel"));
    m_cancelButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(m_displayEdit);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    connect(m_okButton, &QPushButton::clicked, this, &CalculatorPopup::okClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Key preview: every key typed in the window goes to the calculator first.
    m_okButton->installEventFilter(this);
    m_cancelButton->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    adjustSize();
    setFixedSize(sizeHint());
}

void CalculatorPopup::refreshDisplay() { m_displayEdit->setText(m_engine.display()); }

// Lifts the keys that takeKeyDown drew as pressed. It clears them all, as nothing records which
// one is down.
void CalculatorPopup::releaseButtons()
{
    for (QToolButton *b : std::as_const(m_keys))
        b->setDown(false);
}

void CalculatorPopup::handleKey(CalcEngine::Key key)
{
    const CalcEngine::Outcome outcome = m_engine.HandleKey(key);
    // The display is updated before any message, so the engine's state after the error is already
    // visible behind the dialog.
    refreshDisplay();
    switch (outcome) {
    case CalcEngine::Done: break;
    case CalcEngine::DivisionByZero:
        // The message box takes the keyboard, so the release of the key that caused the error may
        // not arrive here and its button would stay drawn as pressed.
        releaseButtons();
        m_prompts.messageDialog(CalcEngine::divisionByZeroMessage(), mtInformation, mbOK);
        break;
    case CalcEngine::UnknownError:
        releaseButtons();
        m_prompts.messageDialog(CalcEngine::unknownErrorMessage(), mtError, mbOK);
        break;
    }
}

void CalculatorPopup::clearAll()
{
    m_engine.clearAll();
    refreshDisplay();
}

// The validity flag is dropped here. pickAmount calls this after the dialog was accepted, and
// okClicked has by then refused an invalid result.
QString CalculatorPopup::amountText() const
{
    bool ok;
    return m_engine.AmountText(&ok);
}

// Accepts only when both tests pass: the sign must be allowed, then the display must convert to an
// amount. After either message the window stays open with the calculation intact.
void CalculatorPopup::okClicked()
{
    if (!m_engine.acceptsDisplay()) {
        m_prompts.messageDialog(CalcEngine::negativeRefusedMessage(), mtError, mbOK);
        return;
    }
    bool ok;
    m_engine.AmountText(&ok);
    if (!ok) {
        m_prompts.messageDialog(QStringLiteral("El resultado no es un importe válido."), mtError, mbOK);
        return;
    }
    accept();
}

void CalculatorPopup::keyClicked()
{
    // The tag is read from the button that sent the signal; a direct call has no sender and does
    // nothing.
    const auto *b = qobject_cast<QToolButton *>(sender());
    if (!b)
        return;
    const int tag = b->property("tag").toInt();
    if (tag >= 0 && tag <= 18)
        handleKey(CalcEngine::Key(tag));
}

// Returns true when the key is used up and false when Qt should handle it as usual. Esc is not
// listed, so it falls through to QDialog and cancels; clearing is on C.
bool CalculatorPopup::takeKeyDown(QKeyEvent *e)
{
    const Qt::KeyboardModifiers mods = e->modifiers();
    // Tested before the general modifier check, which would hand every Alt combination back to Qt.
    if ((mods & Qt::AltModifier) && e->key() == Qt::Key_X) {
        reject();
        return true;
    }
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool keypad = mods & Qt::KeypadModifier;
    int tag = -1;
    switch (e->key()) {
    case Qt::Key_0: case Qt::Key_1: case Qt::Key_2: case Qt::Key_3: case Qt::Key_4:
    case Qt::Key_5: case Qt::Key_6: case Qt::Key_7: case Qt::Key_8: case Qt::Key_9:
        // Only the keypad's digits count; the main keyboard's do nothing.
        if (!keypad)
            return true;
        // Qt's digit codes are consecutive, so Key_7 - Key_0 gives 7, which is also that button's
        // tag.
        tag = e->key() - Qt::Key_0;
        break;
    case Qt::Key_Plus: tag = CalcEngine::Add; break;
    case Qt::Key_Minus: tag = CalcEngine::Subtract; break;
    case Qt::Key_Asterisk: tag = CalcEngine::Multiply; break;
    case Qt::Key_Slash: tag = CalcEngine::Divide; break;
    case Qt::Key_Backspace: tag = CalcEngine::Backspace; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Equal: tag = CalcEngine::Enter; break;
    case Qt::Key_Comma: tag = CalcEngine::Decimal; break;
    case Qt::Key_Period:
        // The keypad's point stands for the decimal comma, whichever of the two its layout sends;
        // the main keyboard's point is left to Qt.
        if (!keypad)
            return false;
        tag = CalcEngine::Decimal;
        break;
    case Qt::Key_C: tag = CalcEngine::Escape; break;
    case Qt::Key_Percent: tag = CalcEngine::Percent; break;
    default: return false;
    }
    // Drawn as pressed before the key is handled: on an error handleKey releases the buttons, and
    // pressing this one afterwards would leave it down.
    if (QToolButton *b = m_keys.value(tag))
        b->setDown(true);
    handleKey(CalcEngine::Key(tag));
    return true;
}

void CalculatorPopup::takeKeyUp() { releaseButtons(); }

bool CalculatorPopup::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps a calculator key from the focused button. Others, such as Space or Tab,
    // continue to it, so it can still be pressed or left by keyboard.
    if (event->type() == QEvent::KeyPress) {
        if (takeKeyDown(static_cast<QKeyEvent *>(event)))
            return true;
    } else if (event->type() == QEvent::KeyRelease) {
        takeKeyUp();
    }
    return QDialog::eventFilter(watched, event);
}

void CalculatorPopup::keyPressEvent(QKeyEvent *e)
{
    if (!takeKeyDown(e))
        QDialog::keyPressEvent(e);
}

void CalculatorPopup::keyReleaseEvent(QKeyEvent *e)
{
    takeKeyUp();
    QDialog::keyReleaseEvent(e);
}

void CalculatorPopup::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, as when the window is restored; the sound
    // and the move to the cursor belong to the program's own opening.
    if (e->spontaneous())
        return;
    playDialogSound(this);
    FieldButtons::moveOnScreen(this, QCursor::pos());
    // Focus goes to the dialog itself and not to a button, so that keys arrive at keyPressEvent.
    setFocus(Qt::OtherFocusReason);
}

// Runs the calculator modally over the field's window. Returns true only when a text was written;
// a null field, a cancel or an empty display gives false and changes nothing.
bool pickAmount(AlignedEdit *edit, bool allowNegative)
{
    if (!edit)
        return false;
    CalculatorPopup form(edit->prompts(), edit->window());
    form.setAllowNegative(allowNegative);
    if (form.exec() != QDialog::Accepted)
        return false;
    const QString text = form.amountText();
    if (text.isEmpty())
        return false; // an empty display leaves the field as it was
    edit->setText(text);
    // With the focus back in the field, an amount field will read and normalise the new text when
    // it is left, as if it had been typed.
    edit->setFocus(Qt::OtherFocusReason);
    return true;
}

void attachCalculator(AlignedEdit *edit, QAbstractButton *button, bool allowNegative)
{
    if (!edit || !button)
        return;
    if (button->toolTip().isEmpty())
        button->setToolTip(QStringLiteral("Calcular un importe"));
    // The field is the connection's context, so the link ends when the field is destroyed.
    // allowNegative is fixed at this point; changing the field's own setting later does not affect
    // the calculator.
    QObject::connect(button, &QAbstractButton::clicked, edit, [edit, allowNegative] {
        // Checked at each click, since the field may have been disabled or made read-only after
        // the button was attached.
        if (edit->isEnabled() && !edit->isReadOnly())
            pickAmount(edit, allowNegative);
    });
}

QToolButton *createCalculatorButton(AlignedEdit *edit, bool allowNegative, QWidget *parent)
{
    // The button goes to the given parent, else beside the field. With neither it is passed no
    // parent, and without a field it is still returned but its click is not connected.
    QToolButton *b = FieldButtons::makeButton(FieldButtons::calculatorIcon(), QStringLiteral("Calcular un importe"),
                                              parent ? parent : (edit ? edit->parentWidget() : nullptr));
    attachCalculator(edit, b, allowNegative);
    return b;
}
