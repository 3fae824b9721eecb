// Window classes and windows as the program sees them, the same on every
// backend: the arrow cursor, registration, creation with its WM_CREATE,
// default handling of WM_CLOSE (the window is destroyed, with WM_DESTROY),
// the results of ShowWindow, UpdateWindow and SetFocus, and the windows' own
// device contexts (GetDC, ReleaseDC). What a window shows on screen is the
// backend's (its window.cpp), reached through the routines declared first,
// each given the window's slot in the table (0 to kMaxWindows - 1). It needs
// nothing but win32.h and the handle values (handle_values.h).
#pragma once

#include "handle_values.h"
#include "win32.h"

constexpr int kMaxWindows = 8;

// --- What each backend supplies (its window.cpp) ---
// Whether a window may be made now; asked after the class and the size
// are found good.
bool NewWindowAllowed();
// Readies the backend's part of a new window, before its WM_CREATE.
void PrepareWindowSurface(int slot, int x, int y, int width, int height, LPCSTR title);
// Gives up everything the backend holds for the window.
void DestroyWindowSurface(int slot);
// Puts the window on screen, making what it needs first; *wasVisible says
// whether it was visible before. False when it cannot be shown.
bool ShowWindowSurface(int slot, bool* wasVisible);
// Gives the window the keyboard; false when it has nothing on screen yet
// to take it.
bool FocusWindowSurface(int slot);

// --- The windows and their classes (window_registry.cpp) ---
// The slot of the live window the handle names, or -1.
int SlotOfLiveWindow(HWND window);
// The slot of the live window whose device context this is, or -1 for a
// stale or foreign handle (a window's own device context stays valid until
// the window is gone, whatever ReleaseDC was told).
int SlotOfDeviceContext(HDC deviceContext);
// Whether a window lives in the slot (false out of range).
bool WindowSlotLive(int slot);
// The handle of the window in a live slot.
HWND HandleOfWindowSlot(int slot);
// The generation in the handle of the window in a live slot: a window made
// later in the same slot has another.
unsigned GenerationOfWindowSlot(int slot);
// The lowest live slot, or -1 when there is no window.
int FirstLiveWindowSlot();
// The procedure of the live window the handle names, or null.
WNDPROC ProcedureOfLiveWindow(HWND window);
// Destroys every window (without WM_DESTROY) and forgets every class.
void ForgetWindowsAndClasses();
