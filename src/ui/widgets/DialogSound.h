#pragma once

class QWidget;

// What plays the sound a dialog or tool window makes when it opens: the main
// window (it knows the sound settings and files).
class DialogSoundPlayer
{
public:
    virtual ~DialogSoundPlayer() = default;
    virtual void playDialogSound() = 0;
};

// Plays the opening sound of `dialog` through the first of its parents that
// is a player; a dialog opened without one asks the active window's. Nothing
// is played when neither has a player.
void playDialogSound(const QWidget *dialog);
