// Temporary display-mode switches. A request names a size; the program's
// window is then made exclusive full-screen in that mode, now or as soon as
// it is shown. Leaving full-screen gives the user's mode back.
//
// SDL switches the mode only for a window on screen: for a window not yet
// shown its calls just record the wish. A request made then is answered by
// what can be known (the display has the mode, SDL took the request), and
// whether the switch really happened is checked when the window is shown.
//
// Not every driver switches the display: on Wayland the compositor keeps
// its mode and SDL emulates the requested one, showing the window full
// screen with a drawable of the requested size that the compositor scales
// to the screen. For the program that is the picture a switch gives, so it
// counts as switched; a full-screen window of any other size does not.
// The answers to bad arguments are shared (display_settings.cpp); this file
// supplies the switch.
#include "display_settings.h"
#include "platform.h"

#include <cstdio>
#include <cstring>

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
    bool current = record && GenerationOfWindowSlot(fullscreenSlot) == fullscreenGeneration;
    return current ? record : nullptr;
}

// The user's mode with the fields the record names replaced; BADMODE when
// the display has no mode of exactly that size.
LONG FindRequestedMode(const DEVMODEA& mode, SDL_DisplayMode* found)
{
    SDL_DisplayMode wanted;
    if (SDL_GetDesktopDisplayMode(0, &wanted) != 0) {
        ReportSdlFailure("SDL_GetDesktopDisplayMode");
        return DISP_CHANGE_FAILED;
    }
    if (mode.dmFields & DM_PELSWIDTH) {
        wanted.w = static_cast<int>(mode.dmPelsWidth);
    }
    if (mode.dmFields & DM_PELSHEIGHT) {
        wanted.h = static_cast<int>(mode.dmPelsHeight);
    }
    if (mode.dmFields & DM_DISPLAYFREQUENCY) {
        wanted.refresh_rate = static_cast<int>(mode.dmDisplayFrequency);
    }
    bool exact = SDL_GetClosestDisplayMode(0, &wanted, found) && found->w == wanted.w &&
                 found->h == wanted.h;
    return exact ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_BADMODE;
}

bool WindowIsShown(const WindowRecord* record)
{
    return (SDL_GetWindowFlags(record->sdlWindow) & SDL_WINDOW_SHOWN) != 0;
}

// What the screen shows of the window: the display's mode, and the
// window's size, drawable and full-screen state.
struct ShownSizes {
    SDL_DisplayMode display;
    int windowWidth;
    int windowHeight;
    int drawableWidth;
    int drawableHeight;
    bool fullscreen;
};

ShownSizes SizesShown(const WindowRecord* record)
{
    ShownSizes sizes = {};
    if (SDL_GetCurrentDisplayMode(0, &sizes.display) != 0) {
        sizes.display.w = sizes.display.h = 0;
    }
    SDL_GetWindowSize(record->sdlWindow, &sizes.windowWidth, &sizes.windowHeight);
    SDL_GL_GetDrawableSize(record->sdlWindow, &sizes.drawableWidth, &sizes.drawableHeight);
    sizes.fullscreen = (SDL_GetWindowFlags(record->sdlWindow) & SDL_WINDOW_FULLSCREEN) != 0;
    return sizes;
}

// Whether the driver shows a mode by scaling a full-screen window rather
// than by switching the display.
bool DriverEmulatesModes()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "wayland") == 0;
}

bool ShowsRequestedMode(const ShownSizes& sizes)
{
    if (sizes.display.w == requestedMode.w && sizes.display.h == requestedMode.h) {
        return true;
    }
    return DriverEmulatesModes() && sizes.fullscreen && sizes.windowWidth == requestedMode.w &&
           sizes.windowHeight == requestedMode.h && sizes.drawableWidth == requestedMode.w &&
           sizes.drawableHeight == requestedMode.h;
}

// The switch's failure with what was found instead: SDL reported none
// itself, so its error text (empty or stale) says nothing about it.
void ReportModeNotShown(const char* operation, const ShownSizes& sizes)
{
    std::fprintf(stderr,
                 "win32 layer: %s failed: %dx%d was requested, but the display shows %dx%d and "
                 "the window is %dx%d (drawable %dx%d), %s\n",
                 operation, requestedMode.w, requestedMode.h, sizes.display.w, sizes.display.h,
                 sizes.windowWidth, sizes.windowHeight, sizes.drawableWidth,
                 sizes.drawableHeight, sizes.fullscreen ? "full screen" : "not full screen");
}

// Whether the window on screen shows the requested mode; reports what it
// shows instead when not.
bool CheckRequestedModeShown(const WindowRecord* record, const char* operation)
{
    ShownSizes sizes = SizesShown(record);
    if (ShowsRequestedMode(sizes)) {
        return true;
    }
    ReportModeNotShown(operation, sizes);
    return false;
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

bool ApplyRequestedDisplayMode(WindowRecord* record)
{
    if (!modeRequested || !record->sdlWindow) {
        return true;
    }
    if (SDL_SetWindowDisplayMode(record->sdlWindow, &requestedMode) != 0) {
        ReportSdlFailure("SDL_SetWindowDisplayMode");
        return false;
    }
    if (SDL_SetWindowFullscreen(record->sdlWindow, SDL_WINDOW_FULLSCREEN) != 0) {
        ReportSdlFailure("SDL_SetWindowFullscreen");
        return false;
    }
    fullscreenSlot = SlotOfWindow(record);
    fullscreenGeneration = GenerationOfWindowSlot(fullscreenSlot);
    return true;
}

void CheckDisplayModeAfterShowing(const WindowRecord* record)
{
    if (modeRequested && FullscreenWindow() == record) {
        CheckRequestedModeShown(record, "switching the display mode as the window was shown");
    }
}

bool LeaveRequestedDisplayMode()
{
    modeRequested = false;
    bool restored = true;
    if (WindowRecord* record = FullscreenWindow()) {
        if (record->sdlWindow) {
            restored = SDL_SetWindowFullscreen(record->sdlWindow, 0) == 0;
        }
    }
    fullscreenSlot = -1;
    return restored;
}

bool RestoreUserDisplayMode()
{
    if (!LeaveRequestedDisplayMode()) {
        ReportSdlFailure("SDL_SetWindowFullscreen");
        return false;
    }
    return true;
}

LONG SwitchDisplayMode(const DEVMODEA& mode)
{
    if (!PlatformRunning()) {
        return DISP_CHANGE_FAILED;
    }
    SDL_DisplayMode found;
    LONG availability = FindRequestedMode(mode, &found);
    if (availability != DISP_CHANGE_SUCCESSFUL) {
        return availability;
    }
    requestedMode = found;
    modeRequested = true;
    WindowRecord* record = ProgramWindow();
    if (!record) {
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (!ApplyRequestedDisplayMode(record)) {
        modeRequested = false;
        return DISP_CHANGE_FAILED;
    }
    // On screen, SDL has switched by now: answer by what the screen shows.
    if (WindowIsShown(record) && !CheckRequestedModeShown(record, "switching the display mode")) {
        LeaveRequestedDisplayMode();
        return DISP_CHANGE_FAILED;
    }
    return DISP_CHANGE_SUCCESSFUL;
}
