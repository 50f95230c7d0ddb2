#include "Button.h"
#include "Record.h"
