// What every file of the layer may ask about SDL: whether the layer has
// SDL's video running (start and stop, platform.cpp, say so), the hints its
// video starts with, and the one way a failed SDL call on a path that
// returns failure is made known.
#include "platform.h"

#include <cstdio>

namespace {
bool running = false;
}

void ReportSdlFailure(const char* operation)
{
    std::fprintf(stderr, "win32 layer: %s failed: %s\n", operation, SDL_GetError());
}

bool PlatformRunning()
{
    return running;
}

void SetPlatformRunning(bool isRunning)
{
    running = isRunning;
}

void SetVideoHints()
{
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
}
