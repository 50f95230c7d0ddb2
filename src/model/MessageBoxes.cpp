#include "MessageBoxes.h"

#include "UserPrompts.h"

int appMessageBox(const QString &text, const QString &caption, unsigned flags)
{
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
    return Ui()->messageBox(text, caption, icon, buttons);
}

int errorBox(const QString &text, unsigned flags)
{
    return appMessageBox(text, QStringLiteral("Error"), (flags & ~0xF0u) | MB_ICONERROR);
}
