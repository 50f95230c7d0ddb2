#include "ui/widgets/Field.h"
#include "session/Session.h"
