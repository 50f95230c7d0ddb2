#pragma once

#include <QString>

// The classic flags of a message box (UserPrompts::flagsBox): one button set
// plus one icon. The box returns 1 OK, 2 Cancel, 3 Abort, 4 Retry,
// 5 Ignore, 6 Yes, 7 No (the ModalResult numbers of UserPrompts.h).
enum MessageBoxFlags : unsigned {
    MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40,
    MB_ICONHAND = MB_ICONERROR, MB_ICONEXCLAMATION = MB_ICONWARNING, MB_ICONASTERISK = MB_ICONINFORMATION
};
