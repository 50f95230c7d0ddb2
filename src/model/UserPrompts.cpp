/*
 * Turns the program's questions and notices into modal boxes and hands back the answer as a
 * ModalResult. showMessage, messageDialog and flagsBox each translate their own way of naming
 * buttons and icons into a BoxButtons and a BoxIcon, then pass these to the virtual messageBox,
 * where the implementation supplies the answer. The password loop and the nested hourglass are
 * built in the same way on promptPassword and setWaitCursor. HeadlessPrompts fills in those
 * virtual calls without a window, so its answers come at once.
 */
#include "model/UserPrompts.h"

#include "model/MessageBoxes.h"

#include <cstdio>

// The answer depends on the button set alone. The caller's default is ignored, so a Yes/No box
// asked with mrYes as default still gives mrNo here.
int HeadlessPrompts::messageBox(const QString &text, const QString &caption, BoxIcon, BoxButtons buttons, int)
{
    std::fprintf(stderr, "[%s] %s\n", qPrintable(caption), qPrintable(text));
    switch (buttons) {
    case BoxButtons::Ok: return mrOk;
    case BoxButtons::OkCancel: return mrCancel;
    case BoxButtons::YesNo: return mrNo;
    case BoxButtons::YesNoCancel: return mrCancel;
    case BoxButtons::RetryCancel: return mrCancel;
    case BoxButtons::AbortRetryIgnore: return mrAbort;
    }
    // Reached only by a value outside the enumeration, since each named set returns above.
    return mrOk;
}

// False whatever the default argument says, although that default is mrYes in the declaration.
bool HeadlessPrompts::askYesNo(const QString &caption, const QString &text, const QString &detail, int)
{
    std::fprintf(stderr, "[%s] %s %s\n", qPrintable(caption), qPrintable(text), qPrintable(detail));
    return false;
}

void HeadlessPrompts::showInfo(const QString &caption, const QString &text, const QString &detail)
{
    std::fprintf(stderr, "[%s] %s %s\n", qPrintable(caption), qPrintable(text), qPrintable(detail));
}

void HeadlessPrompts::showError(const QString &text, const QString &detail)
{
    std::fprintf(stderr, "[Error] %s %s\n", qPrintable(text), qPrintable(detail));
}

// False reads as a cancelled dialog, so askPassword gives up at the first try; `typed` is left
// untouched.
bool HeadlessPrompts::promptPassword(const QString &, const QString &, QString *) { return false; }

void HeadlessPrompts::setWaitCursor(bool) {}

// The order matters beyond display: boxDefault falls back on the first entry.
QList<int> UserPrompts::boxAnswers(BoxButtons buttons)
{
    switch (buttons) {
    case BoxButtons::Ok: return {mrOk};
    case BoxButtons::OkCancel: return {mrOk, mrCancel};
    case BoxButtons::YesNo: return {mrYes, mrNo};
    case BoxButtons::YesNoCancel: return {mrYes, mrNo, mrCancel};
    case BoxButtons::RetryCancel: return {mrRetry, mrCancel};
    case BoxButtons::AbortRetryIgnore: return {mrAbort, mrRetry, mrIgnore};
    }
    return {mrOk};
}

// With YesNo, mrNo stays mrNo, while mrCancel has no button there and gives mrYes. mrNone is in
// none of the lists, so it always ends on the first button.
int UserPrompts::boxDefault(BoxButtons buttons, int defaultAnswer)
{
    const QList<int> answers = boxAnswers(buttons);
    return answers.contains(defaultAnswer) ? defaultAnswer : answers.first();
}

// The exact combinations are compared before the single flags, because {OK, Cancel} also contains
// mbOK and would otherwise lose its Cancel button. {Yes, No} matches none of the exact ones and
// reaches YesNo through the mbYes test.
int UserPrompts::showMessage(const QString &text, int kind, MsgDlgButtons buttons, int defaultAnswer)
{
    BoxButtons box;
    // No BoxButtons value has just Yes and Cancel, so this set borrows the Yes/No box and its
    // answers are translated on the way in and out.
    const bool yesCancelOnly = buttons == (mbYes | mbCancel);
    if (yesCancelOnly)
        box = BoxButtons::YesNo;
    else if (buttons == (mbOK | mbCancel))
        box = BoxButtons::OkCancel;
    else if (buttons == (mbYes | mbNo | mbCancel))
        box = BoxButtons::YesNoCancel;
    else if (buttons & mbOK)
        box = BoxButtons::Ok;
    else if (buttons & mbYes)
        box = BoxButtons::YesNo;
    else
        box = BoxButtons::Ok;

    QString caption;
    BoxIcon icon;
    switch (kind) {
    case mtWarning: caption = QStringLiteral("Advertencia"); icon = BoxIcon::Warning; break;
    case mtError: caption = QStringLiteral("Error"); icon = BoxIcon::Error; break;
    case mtInformation: caption = QStringLiteral("Información"); icon = BoxIcon::Information; break;
    case mtConfirmation: caption = QStringLiteral("Pregunta"); icon = BoxIcon::Question; break;
    default: caption = QStringLiteral("?"); icon = BoxIcon::None; break;
    }
    // With {Yes, Cancel} the box shows Yes/No and No stands for Cancel.
    if (yesCancelOnly && defaultAnswer == mrCancel)
        defaultAnswer = mrNo;
    int result = messageBox(text, caption, icon, box, defaultAnswer);
    // The caller offered no mrNo and would not expect it. A headless run with {Yes, Cancel} gets
    // mrNo from messageBox and returns mrCancel.
    if (yesCancelOnly && result == mrNo)
        result = mrCancel;
    return result;
}

int UserPrompts::messageDialog(const QString &text, MsgDlgType type, MsgDlgButtons buttons, int defaultAnswer)
{
    // The tests ask whether the flags are contained, not equal, so the widest set comes first:
    // {Yes, No, Cancel} also passes the Yes/No test and would lose Cancel if that ran earlier. A
    // set that matches nothing keeps the Ok box.
    BoxButtons box = BoxButtons::Ok;
    if ((buttons & mbYes) && (buttons & mbNo) && (buttons & mbCancel))
        box = BoxButtons::YesNoCancel;
    else if ((buttons & mbYes) && (buttons & mbNo))
        box = BoxButtons::YesNo;
    else if ((buttons & mbOK) && (buttons & mbCancel))
        box = BoxButtons::OkCancel;
    else if ((buttons & mbRetry) && (buttons & mbCancel))
        box = BoxButtons::RetryCancel;
    else if (buttons & mbAbort)
        box = BoxButtons::AbortRetryIgnore;
    QString caption;
    BoxIcon icon;
    switch (type) {
    case mtWarning: caption = QStringLiteral("Advertencia"); icon = BoxIcon::Warning; break;
    case mtError: caption = QStringLiteral("Error"); icon = BoxIcon::Error; break;
    case mtInformation: caption = QStringLiteral("Información"); icon = BoxIcon::Information; break;
    case mtConfirmation: caption = QStringLiteral("Confirmación"); icon = BoxIcon::Question; break;
    default: caption = QStringLiteral("VLK Talvera"); icon = BoxIcon::None; break;
    }
    return messageBox(text, caption, icon, box, defaultAnswer);
}

int UserPrompts::flagsBox(const QString &text, const QString &caption, unsigned flags, int defaultAnswer)
{
    // The low four bits are one code for the button set and the next four one code for the icon.
    // They are compared as whole values, not tested bit by bit; an unknown button code gives Ok,
    // an unknown icon code no icon.
    BoxButtons buttons = BoxButtons::Ok;
    switch (flags & 0xF) {
    case MB_OKCANCEL: buttons = BoxButtons::OkCancel; break;
    case MB_ABORTRETRYIGNORE: buttons = BoxButtons::AbortRetryIgnore; break;
    case MB_YESNOCANCEL: buttons = BoxButtons::YesNoCancel; break;
    case MB_YESNO: buttons = BoxButtons::YesNo; break;
    case MB_RETRYCANCEL: buttons = BoxButtons::RetryCancel; break;
    default: buttons = BoxButtons::Ok; break;
    }
    BoxIcon icon = BoxIcon::None;
    switch (flags & 0xF0) {
    case MB_ICONERROR: icon = BoxIcon::Error; break;
    case MB_ICONQUESTION: icon = BoxIcon::Question; break;
    case MB_ICONWARNING: icon = BoxIcon::Warning; break;
    case MB_ICONINFORMATION: icon = BoxIcon::Information; break;
    default: break;
    }
    return messageBox(text, caption, icon, buttons, defaultAnswer);
}

int UserPrompts::errorBox(const QString &text, unsigned flags)
{
    // The caller's icon bits are cleared first because icons are codes, not independent flags:
    // OR-ing two of them could give a third icon. The button set in the low bits passes through.
    return flagsBox(text, QStringLiteral("Error"), (flags & ~0xF0u) | MB_ICONERROR);
}

void UserPrompts::beginWait()
{
    // Only the step from 0 to 1 touches the cursor. Two nested begins make one
    // setWaitCursor(true), and the matching false comes when the second end brings the count back
    // to 0.
    if (m_waitCount == 0)
        setWaitCursor(true);
    ++m_waitCount;
}

void UserPrompts::endWait()
{
    // An end without a begin is ignored. A negative count would make the next beginWait miss the
    // zero test and leave the hourglass off.
    if (m_waitCount <= 0)
        return;
    --m_waitCount;
    if (m_waitCount == 0)
        setWaitCursor(false);
}

bool UserPrompts::askPassword(const QString &caption, const QString &expected)
{
    // Capturing by reference is enough: the other overload calls the function only before it
    // returns, while `expected` is still alive.
    return askPassword(caption, [&expected](const QString &typed) { return typed == expected; });
}

// Cancelling at any try and failing all three both return false, so the caller can't tell them
// apart.
bool UserPrompts::askPassword(const QString &caption, const std::function<bool(const QString &typed)> &accept)
{
    QString attempt = QStringLiteral("1er intento");
    for (int i = 1; i <= 3; ++i) {
        QString typed;
        if (!promptPassword(caption, attempt, &typed))
            return false;
        if (accept(typed))
            return true;
        // Shown after the third failure too, before the loop ends and the password is refused.
        showMessage(QStringLiteral("¡Contraseña incorrecta!"), mtInformation, mbOK);
        attempt = QStringLiteral("%1º intento").arg(i + 1);
    }
    return false;
}
