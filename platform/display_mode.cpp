// Temporary display-mode switches. A request names a size; the program's
// window is then made exclusive full-screen in that mode, now or as soon as
// it is shown. Leaving full-screen gives the user's mode back.
#include "platform.h"

namespace {

bool modeRequested = false;
SDL_DisplayMode requestedMode;
// The window that holds the switched mode, by slot and generation so a
// window that has gone away is never touched.
int fullscreenSlot = -1;
unsigned fullscreenGeneration = 0;

WindowRecord* FullscreenWindow()
{
    WindowRecord* record = WindowAtSlot(fullscreenSlot);
    return record && record->generation == fullscreenGeneration ? record : nullptr;
}

// The user's mode with the fields the record names replaced; false when the
// display has no mode of exactly that size.
bool FindRequestedMode(const DEVMODEA* mode, SDL_DisplayMode* found)
{
    SDL_DisplayMode wanted;
    if (SDL_GetDesktopDisplayMode(0, &wanted) != 0) {
        return false;
    }
    if (mode->dmFields & DM_PELSWIDTH) {
        wanted.w = static_cast<int>(mode->dmPelsWidth);
    }
    if (mode->dmFields & DM_PELSHEIGHT) {
        wanted.h = static_cast<int>(mode->dmPelsHeight);
    }
    if (mode->dmFields & DM_DISPLAYFREQUENCY) {
        wanted.refresh_rate = static_cast<int>(mode->dmDisplayFrequency);
    }
    return SDL_GetClosestDisplayMode(0, &wanted, found) && found->w == wanted.w &&
           found->h == wanted.h;
}

WindowRecord* ProgramWindow()
{
    for (int slot = 0; slot < kMaxWindows; ++slot) {
        WindowRecord* record = WindowAtSlot(slot);
        if (record && record->sdlWindow) {
            return record;
        }
    }
    return nullptr;
}

} // namespace

void ApplyRequestedDisplayMode(WindowRecord* record)
{
    if (!modeRequested || !record->sdlWindow) {
        return;
    }
    SDL_SetWindowDisplayMode(record->sdlWindow, &requestedMode);
    SDL_SetWindowFullscreen(record->sdlWindow, SDL_WINDOW_FULLSCREEN);
    fullscreenSlot = SlotOfWindow(record);
    fullscreenGeneration = record->generation;
}

void RestoreUserDisplayMode()
{
    modeRequested = false;
    if (WindowRecord* record = FullscreenWindow()) {
        if (record->sdlWindow) {
            SDL_SetWindowFullscreen(record->sdlWindow, 0);
        }
    }
    fullscreenSlot = -1;
}

LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags)
{
    if (!mode) {
        RestoreUserDisplayMode();
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (!PlatformRunning()) {
        return DISP_CHANGE_FAILED;
    }
    // Only temporary switches are offered: a permanent change of the user's
    // settings is not something these programs may make.
    if (flags != CDS_FULLSCREEN || mode->dmSize != sizeof(DEVMODEA)) {
        return DISP_CHANGE_BADPARAM;
    }
    SDL_DisplayMode found;
    if (!FindRequestedMode(mode, &found)) {
        return DISP_CHANGE_BADMODE;
    }
    requestedMode = found;
    modeRequested = true;
    if (WindowRecord* record = ProgramWindow()) {
        ApplyRequestedDisplayMode(record);
    }
    return DISP_CHANGE_SUCCESSFUL;
}
