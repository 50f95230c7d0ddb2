/*
 * Leaves finding the player to windowOwner and passes the call on.
 */
#include "ui/widgets/DialogSound.h"

#include "ui/widgets/WindowOwner.h"

void playDialogSound(const QWidget *dialog)
{
    if (DialogSoundPlayer *player = windowOwner<DialogSoundPlayer>(dialog))
        player->playDialogSound();
}
