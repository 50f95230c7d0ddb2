#include "Viewer.h"
#include "Button.h"
