#include "DialogSound.h"

#include "WindowOwner.h"

void playDialogSound(const QWidget *dialog)
{
    if (DialogSoundPlayer *player = windowOwner<DialogSoundPlayer>(dialog))
        player->playDialogSound();
}
