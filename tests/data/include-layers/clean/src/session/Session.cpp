#include "session/Session.h"
#include "storage/Store.h"
#include <QString>
