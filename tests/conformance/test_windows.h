// Windows for the cases, made and destroyed through the Win32 API alone.
#pragma once

#include "win32.h"

// The descriptor both programs ask for.
extern const PIXELFORMATDESCRIPTOR kProgramPixelFormat;

// Registers the class on first use (CS_OWNDC, arrow cursor) and creates a
// borderless popup of the given size with it; null when creation failed.
HWND MakeTestWindow(const char* className, WNDPROC procedure, int width = 64, int height = 48);
// Destroys the window the way a procedure that passes WM_CLOSE on does.
void DestroyTestWindow(HWND window);
// A window that has been created and destroyed again: a handle that no
// longer names a window.
HWND MakeStaleWindow();
// Takes and dispatches every pending message, as the programs' idle loop
// does (a paint message stays pending until a procedure has handled it), and
// drops a pending quit message, so a case starts with an empty queue.
void DrainQueue();
// Gives the window's own device context the programs' pixel format; the
// device context, or null when any step failed.
HDC SetProgramPixelFormat(HWND window);
