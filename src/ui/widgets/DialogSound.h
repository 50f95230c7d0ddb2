#pragma once

#include <functional>

// The sound that a dialog or tool window plays when it opens. The main
// window installs the player (it knows the sound settings and files); until
// then nothing is played.
void setDialogSoundHandler(std::function<void()> handler);
void playDialogSound();
