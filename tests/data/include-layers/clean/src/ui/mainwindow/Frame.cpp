#include "ui/notes/NotePage.h"
