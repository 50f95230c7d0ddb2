#pragma once

#include "ui/widgets/DialogSound.h"

#include <QWidget>

// A parent for the dialogs under test that counts the opening sounds they ask it for.
class SoundCounter : public QWidget, public DialogSoundPlayer
{
public:
    int sounds = 0;
    void playDialogSound() override { ++sounds; }
};
