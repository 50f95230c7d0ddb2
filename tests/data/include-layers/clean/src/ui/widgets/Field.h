#pragma once
#include "ui/help/Help.h"
#include "model/Record.h"
