// The SDL side of windows (their classes, handles and messages are in
// window_registry.cpp). A window's SDL window is made when the window gets
// its pixel format (an OpenGL window) or, failing that, when it is first
// shown, because on X11 the visual is fixed at creation. A pending
// display-mode switch (display_mode.cpp) takes effect when the window is
// shown.
#include "platform.h"
#include "seam_hooks.h"

bool NewWindowAllowed()
{
    return PlatformRunning() && !FaultInjected(PlatformFault::CreateWindow);
}

void PrepareWindowSurface(int slot, int x, int y, int width, int height, LPCSTR title)
{
    WindowRecord* record = WindowAtSlot(slot);
    *record = WindowRecord{};
    record->x = x;
    record->y = y;
    record->width = width;
    record->height = height;
    SDL_strlcpy(record->title, title, sizeof(record->title));
}

void DestroyWindowSurface(int slot)
{
    WindowRecord* record = WindowAtSlot(slot);
    if (record->sdlWindow) {
        SDL_DestroyWindow(record->sdlWindow);
    }
    *record = WindowRecord{};
}

bool ShowWindowSurface(int slot, bool* wasVisible)
{
    WindowRecord* record = WindowAtSlot(slot);
    if (!record->sdlWindow && !CreateSdlWindow(record, false)) {
        return false;
    }
    *wasVisible = (SDL_GetWindowFlags(record->sdlWindow) & SDL_WINDOW_SHOWN) != 0;
    // A refusal is reported inside; the window is shown all the same.
    ApplyRequestedDisplayMode(record);
    SDL_ShowWindow(record->sdlWindow);
    CheckDisplayModeAfterShowing(record);
    return true;
}

bool FocusWindowSurface(int slot)
{
    WindowRecord* record = WindowAtSlot(slot);
    if (!record->sdlWindow) {
        return false;
    }
    SDL_RaiseWindow(record->sdlWindow);
    SDL_SetWindowInputFocus(record->sdlWindow);
    return true;
}

bool CreateSdlWindow(WindowRecord* record, bool openGl)
{
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    if (openGl) {
        flags |= SDL_WINDOW_OPENGL;
    }
    record->sdlWindow =
        SDL_CreateWindow(record->title, record->x, record->y, record->width, record->height, flags);
    if (!record->sdlWindow) {
        ReportSdlFailure("SDL_CreateWindow");
    }
    record->hasGlSurface = openGl && record->sdlWindow;
    return record->sdlWindow != nullptr;
}
