#include "storage/Store.h"
#include "model/Record.h"
