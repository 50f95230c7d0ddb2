#include "DialogSound.h"

namespace {
struct Installed
{
    std::function<void()> handler;
    const void *owner = nullptr;
};

Installed &installed()
{
    static Installed h;
    return h;
}
} // namespace

void setDialogSoundHandler(std::function<void()> h, const void *owner)
{
    installed().handler = std::move(h);
    installed().owner = installed().handler ? owner : nullptr;
}

void clearDialogSoundHandler(const void *owner)
{
    if (installed().owner == owner)
        setDialogSoundHandler(nullptr);
}

bool hasDialogSoundHandler() { return bool(installed().handler); }

void playDialogSound()
{
    // A copy: the player may install another one while it plays.
    const std::function<void()> h = installed().handler;
    if (h)
        h();
}
