// Starting and stopping the layer: SDL's video and events, with the hints
// that make SDL behave like the Windows services the programs expect, and
// the signal handlers that live exactly as long.
#include "platform.h"

bool StartPlatform()
{
    if (PlatformRunning()) {
        return true;
    }
    // SIGINT and SIGTERM are ours to turn into a close request (signals.cpp),
    // including while a message box runs its own loop.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A full-screen window stays up and keeps rendering without the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Closing the window is a message to the program, never a quit of its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Switch real display modes rather than scaling a desktop-sized window.
    SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "1");
    // Display modes are switched through X11's RandR; without an X server
    // SDL would otherwise fall through to drivers that draw nowhere a user
    // can see (or take over the console). A user's SDL_VIDEODRIVER still wins.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    InstallSignalHandlers();
    SetPlatformRunning(true);
    return true;
}

void ResetPlatformState()
{
    RestoreUserDisplayMode();
    DeleteAllRenderContexts();
    ForgetWindowsAndClasses();
    EmptyQueue();
}

void StopPlatform()
{
    if (!PlatformRunning()) {
        return;
    }
    ResetPlatformState();
    SDL_Quit();
    // Only now: a crash inside SDL's shutdown still gives the screen back.
    RestoreSignalHandlers();
    SetPlatformRunning(false);
}
