// Hooks into the layer for the tests. They exist only in the
// win32_platform_seamed library; the programs link win32_platform, which has
// none of this, so nothing a user does can reach them.
#pragma once

#include "seam_hooks.h"
#include "win32.h"

// Starts the layer without going through main(); false without a display.
bool SeamStartPlatform();
// Stops the layer as the end of main() does: display mode given back,
// windows and contexts gone, SDL shut down, signal handlers as they were
// before the start.
void SeamStopPlatform();

// The first live window, or null: how a test finds the program's window.
HWND SeamFirstWindow();

// Queues a message as if the platform had posted it; false when full.
bool SeamPostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Makes window creation or one step of the OpenGL context set-up fail as if
// the system had refused it, until another fault (or PlatformFault::None) is
// injected.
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

// Closes the audio device (the audio thread has stopped and a disk driver's
// file is complete when this returns), quits SDL's audio subsystem and
// forgets the known file and the last failure reported, so the next media
// command is handled as the first of a run: the device is opened with the
// SDL_AUDIODRIVER then in the environment.
void SeamResetMedia();
