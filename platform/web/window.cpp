// The page's side of windows (their classes, handles and messages are in
// window_registry.cpp). The page has one canvas, which is the one window:
// there is one window at a time, its device context is the canvas, and
// showing it only marks it shown (the canvas is always on the page). A close
// request from the page arrives as WM_CLOSE (message_queue.cpp).
#include "web_layer.h"

namespace {

WebWindow windows[kMaxWindows];

} // namespace

WebWindow* FindWebWindow(HWND window)
{
    int slot = SlotOfLiveWindow(window);
    return slot < 0 ? nullptr : &windows[slot];
}

WebWindow* WindowOfDeviceContext(HDC deviceContext)
{
    int slot = SlotOfDeviceContext(deviceContext);
    return slot < 0 ? nullptr : &windows[slot];
}

HWND LiveWebWindow()
{
    int slot = FirstLiveWindowSlot();
    return slot < 0 ? nullptr : HandleOfWindowSlot(slot);
}

bool NewWindowAllowed()
{
    return FirstLiveWindowSlot() < 0;
}

void PrepareWindowSurface(int slot, int, int, int, int, LPCSTR)
{
    windows[slot] = WebWindow{};
}

void DestroyWindowSurface(int slot)
{
    windows[slot] = WebWindow{};
}

bool ShowWindowSurface(int slot, bool* wasVisible)
{
    *wasVisible = windows[slot].shown;
    windows[slot].shown = true;
    return true;
}

bool FocusWindowSurface(int slot)
{
    return windows[slot].shown;
}
