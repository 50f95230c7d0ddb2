#include "DialogSound.h"

#include <QApplication>
#include <QWidget>

namespace {
DialogSoundPlayer *playerOf(const QWidget *widget)
{
    for (QWidget *w = const_cast<QWidget *>(widget); w; w = w->parentWidget())
        if (auto *player = dynamic_cast<DialogSoundPlayer *>(w))
            return player;
    return nullptr;
}
} // namespace

void playDialogSound(const QWidget *dialog)
{
    DialogSoundPlayer *player = playerOf(dialog);
    if (!player)
        player = playerOf(QApplication::activeWindow());
    if (player)
        player->playDialogSound();
}
