// The tests' way into the layer; built only into win32_platform_seamed, in
// place of seam_hooks_off.cpp.
#include "media.h"
#include "platform.h"
#include "test_seam.h"

#include <cstring>

namespace {
PlatformFault injectedFault = PlatformFault::None;
bool capturing = false;
CapturedMessageBox lastBox;

void CopyField(char* out, std::size_t size, LPCSTR text)
{
    // strncpy writes no terminator when the text fills the space, so the last byte is set
    // separately: a 256-byte caption keeps at most 255 bytes. A null text is stored as an empty
    // one.
    std::strncpy(out, text ? text : "", size - 1);
    out[size - 1] = '\0';
}
} // namespace

bool FaultInjected(PlatformFault step)
{
    return injectedFault == step;
}

bool CaptureMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    // Outside capturing the last record stays untouched.
    if (!capturing) {
        return false;
    }
    ++lastBox.count;
    lastBox.ownerWasNull = owner == nullptr;
    lastBox.type = type;
    CopyField(lastBox.caption, sizeof(lastBox.caption), caption);
    CopyField(lastBox.text, sizeof(lastBox.text), text);
    return true;
}

bool SeamStartPlatform()
{
    return StartPlatform();
}

void SeamStopPlatform()
{
    StopPlatform();
}

HWND SeamFirstWindow()
{
    WindowRecord* record = FirstLiveWindow();
    return record ? HandleOfWindow(record) : nullptr;
}

bool SeamPostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostInputMessage(window, message, wParam, lParam);
}

void SeamInjectFault(PlatformFault step)
{
    injectedFault = step;
}

void SeamCaptureMessageBoxes(bool capture)
{
    capturing = capture;
    // Cleared on switching off as well as on, so a test must read SeamLastMessageBox before it
    // ends the capture.
    lastBox = CapturedMessageBox{};
}

CapturedMessageBox SeamLastMessageBox()
{
    return lastBox;
}

void SeamResetPlatform()
{
    ResetPlatformState();
    // Only the fault is cleared here; capturing and the recorded box keep their state.
    injectedFault = PlatformFault::None;
}

void SeamResetMedia()
{
    ShutDownMedia();
}
