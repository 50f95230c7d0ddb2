#pragma once

#include <functional>

// The sound that a dialog or tool window plays when it opens. The main
// window installs the player (it knows the sound settings and files); until
// then nothing is played.
// `owner` is who installed it: clearDialogSoundHandler(owner) removes it only
// when that owner's is still the one installed, so a window going away does
// not silence another one.
void setDialogSoundHandler(std::function<void()> handler, const void *owner = nullptr);
void clearDialogSoundHandler(const void *owner);
// Whether a player is installed.
bool hasDialogSoundHandler();
void playDialogSound();
