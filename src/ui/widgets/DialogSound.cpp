#include "DialogSound.h"

namespace {
std::function<void()> &handler()
{
    static std::function<void()> h;
    return h;
}
} // namespace

void setDialogSoundHandler(std::function<void()> h) { handler() = std::move(h); }

void playDialogSound()
{
    if (handler())
        handler()();
}
