// Starting and stopping the layer: SDL's video and events, with the hints
// that make SDL behave like the Windows services the programs expect, and
// the signal handlers that live exactly as long.
#include "platform.h"
#include "media.h"

bool StartPlatform()
{
    if (PlatformRunning()) {
        return true;
    }
    SetVideoHints();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    InstallSignalHandlers();
    SetPlatformRunning(true);
    return true;
}

void ResetPlatformState()
{
    LeaveRequestedDisplayMode();
    DeleteAllRenderContexts();
    ForgetWindowsAndClasses();
    EmptyQueue();
}

void StopPlatform()
{
    if (!PlatformRunning()) {
        return;
    }
    ShutDownMedia();
    ResetPlatformState();
    SDL_Quit();
    // Only now: a crash inside SDL's shutdown still gives the screen back.
    RestoreSignalHandlers();
    SetPlatformRunning(false);
}
