#include "Menu.h"
#include "Viewer.h"
