#include "Folders.h"

QString DataFolder;
