#include "ui/mainwindow/Frame.h"
