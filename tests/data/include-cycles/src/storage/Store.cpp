#include "Store.h"
#include "Record.h"
