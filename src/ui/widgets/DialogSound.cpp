#include "DialogSound.h"

namespace {
std::function<void()> &handler()
{
    static std::function<void()> h;
    return h;
}
} // namespace

void SetDialogSoundHandler(std::function<void()> h) { handler() = std::move(h); }

void PlayDialogSound()
{
    if (handler())
        handler()();
}
