// Hooks into the layer for the tests. They exist only in the
// win32_platform_seamed library; the programs link win32_platform, which has
// none of this, so nothing a user does can reach them.
#pragma once

#include "win32.h"

// The steps of the OpenGL context set-up a test can make fail.
enum class PlatformFault {
    None,
    CreateWindow,
    ChoosePixelFormat,
    SetPixelFormat,
    CreateContext,
    MakeCurrent,
};

// Starts the layer without going through main(); false without a display.
bool SeamStartPlatform();

// The first live window, or null: how a test finds the program's window.
HWND SeamFirstWindow();

// Queues a message as if the platform had posted it; false when full.
bool SeamPostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Makes window creation or one step of the OpenGL context set-up fail as if the system had
// refused it, until another fault (or PlatformFault::None) is injected.
void SeamInjectFault(PlatformFault step);

// While capturing, MessageBoxA records its arguments and returns IDOK at
// once instead of showing a box.
struct CapturedMessageBox {
    int count;           // boxes requested since capturing began
    bool ownerWasNull;
    UINT type;
    char caption[256];   // the bytes as passed, Windows-1251
    char text[1024];
};
void SeamCaptureMessageBoxes(bool capture);
CapturedMessageBox SeamLastMessageBox();

// Returns the layer to a fresh start: display mode restored, contexts
// deleted, windows and classes gone, queue empty, no fault injected.
void SeamResetPlatform();
