/*
 * Defines the shared data folder path, empty until something sets it.
 */
#include "DataFolders.h"

QString DataFolder;
