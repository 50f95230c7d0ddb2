#include "Record.h"
