// The display switch in the browser: the page's one mode is the canvas's
// 800 x 600, which full screen scales up keeping its shape. A request for
// that mode asks the page for full screen (which a browser grants only
// after a key press or a click, so the page asks again on the first one);
// the restore leaves full screen. The answers to bad arguments are shared
// (display_settings.cpp).
#include "display_settings.h"
#include "web_layer.h"

namespace {

constexpr DWORD kCanvasWidth = 800;
constexpr DWORD kCanvasHeight = 600;

} // namespace

bool RestoreUserDisplayMode()
{
    web_request_full_screen(0);
    return true;
}

LONG SwitchDisplayMode(const DEVMODEA& mode)
{
    DWORD width = (mode.dmFields & DM_PELSWIDTH) ? mode.dmPelsWidth : kCanvasWidth;
    DWORD height = (mode.dmFields & DM_PELSHEIGHT) ? mode.dmPelsHeight : kCanvasHeight;
    if (width != kCanvasWidth || height != kCanvasHeight) {
        return DISP_CHANGE_BADMODE;
    }
    web_request_full_screen(1);
    return DISP_CHANGE_SUCCESSFUL;
}
