#pragma once

#include <QString>

// The data folder of the program: the account files, the shared file
// "Talvera.xmf", "Adjuntos" and "Notas". The main window sets it at start and
// whenever the program options move it; the core reads it where an account
// file names another account (linked operations, schedules).
extern QString DataFolder;
