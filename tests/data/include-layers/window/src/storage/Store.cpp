#include "model/Record.h"
#include "ui/widgets/Field.h"
