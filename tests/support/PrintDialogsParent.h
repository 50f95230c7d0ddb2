#pragma once

// A parent for the windows under test whose print jobs run the dialogs a test gives it.

#include "ui/printing/PrintJob.h"

#include <QWidget>

class PrintDialogsParent : public QWidget, public PrintDialogsOwner
{
public:
    PrintDialogRunners runners;
    const PrintDialogRunners &printDialogRunners() const override { return runners; }
};
