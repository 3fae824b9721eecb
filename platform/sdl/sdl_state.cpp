// What every file of the layer may ask about SDL: whether the layer has
// SDL's video running (start and stop, platform.cpp, say so), and the one
// way a failed SDL call on a path that returns failure is made known.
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
