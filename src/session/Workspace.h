#pragma once

// What every window shares besides the open account: the program's folders,
// its stored options and the category tree of the shared file. The main
// window owns the one instance and hands it to the windows it opens.

#include "storage/MainSettings.h"
#include "storage/ProgramPassword.h"
#include "accounts/ProtectedFiles.h"

#include <QString>

class AccountListModel;
class CategoryTree;
class Settings;
class UserPrompts;

struct Workspace
{
    QString exeFolder;          // the program's folder ("Cuentas" may sit beside it)
    QString dataFolder;         // the account files and the shared file
    QString attachmentsFolder;  // "Adjuntos" inside the data folder
    QString notesFolder;        // "Notas" inside the data folder
    QString currencySymbol;     // the desktop's currency symbol, for new accounts
    MainSettings options;       // every stored option
    Settings *settings = nullptr;       // the settings store they are kept in; owned by the main window
    CategoryTree *categoryTree = nullptr; // the shared category tree; owned by the main window
    AccountListModel *accounts = nullptr; // the account files of the data folder as the main window lists them
    UserPrompts *prompts = nullptr;     // every question and message; the main window's (set before any window opens)
    PasswordHashCost passwordHashCost;  // the cost of a program password stored or replaced from here

    // The folders whose files no export or "save as" may replace.
    DataFolderPlaces protectedPlaces() const { return {dataFolder, attachmentsFolder, notesFolder}; }
};
