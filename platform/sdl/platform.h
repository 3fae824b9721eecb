// State and helpers shared by the files of the layer, in the order the
// layer is built: each section's file calls only the files of the sections
// before it. Nothing outside this folder includes it (the tests of the layer
// aside): the shell sees only win32.h.
#pragma once

#include "win32.h"

#include <SDL.h>

// --- SDL's state and failures (sdl_state.cpp) ---
// The one way a failed SDL call on a path that returns failure is made known:
// one line on stderr naming the operation, with SDL's reason.
void ReportSdlFailure(const char* operation);
// Whether SDL's video is up; only start and stop (platform.cpp) change it.
bool PlatformRunning();
void SetPlatformRunning(bool isRunning);
// The hints SDL's video is started with (by start, or by a message box
// shown while the layer is not running).
void SetVideoHints();

// --- Code page (codepage.cpp) ---
#include "codepage.h"

// --- Handles, windows and their classes (handle_values.cpp,
// window_registry.cpp, handles.cpp) ---
#include "handle_values.h"
#include "window_registry.h"

constexpr int kMaxRenderContexts = 8;

// A window's SDL part, kept in the slot the window has in the shared table.
struct WindowRecord {
    SDL_Window* sdlWindow;
    bool hasGlSurface;
    int x, y, width, height;
    char title[128];
};

struct RenderContextRecord {
    bool inUse;
    unsigned generation;
    SDL_GLContext context;
};

WindowRecord* FindWindow(HWND window);
// The window whose device context this is; null for a stale or foreign
// handle.
WindowRecord* FindWindowOfDeviceContext(HDC deviceContext);
RenderContextRecord* FindRenderContext(HGLRC context);
int SlotOfWindow(const WindowRecord* record);
int SlotOfRenderContext(const RenderContextRecord* record);
HWND HandleOfWindow(const WindowRecord* record);
RenderContextRecord* AllocateRenderContext();
WindowRecord* FirstLiveWindow();
// For walking the tables: null for a free or out-of-range slot.
WindowRecord* WindowAtSlot(int slot);
RenderContextRecord* RenderContextAtSlot(int slot);

// --- Keyboard (keyboard.cpp) ---
// The character an ANSI window procedure gets for a key that produces no
// text (Escape, Enter, Backspace, Tab, Ctrl+letter), or -1.
int CharacterForKey(SDL_Keycode key, Uint16 modifiers);
// The Windows-1251 character for the next character of a UTF-8 text,
// advancing *utf8; '?' for a character the code page lacks.
int NextCharacterOfText(const char** utf8);

// --- Message queue (message_rules.cpp, message_queue.cpp) ---
#include "message_rules.h"
// Empties the queue and drops a signal's close request not yet delivered.
void EmptyQueue();
// Set from a signal handler; turned into WM_CLOSE at the next pump.
void RequestCloseFromSignal();
bool CloseRequestedFromSignal();

// --- Display mode (display_mode.cpp) ---
// Applies a requested full-screen mode to the window (SDL switches when the
// window is on screen); false, with SDL's reason reported, when SDL refused.
bool ApplyRequestedDisplayMode(WindowRecord* record);
// After a window holding a requested mode is shown: reports when the screen
// did not switch.
void CheckDisplayModeAfterShowing(const WindowRecord* record);
// Leaves full-screen mode if it is in force; safe to call on any path.
// False when SDL could not leave it (nothing is reported here, as a crash
// handler calls it). RestoreUserDisplayMode (display_settings.h) is the same
// with the failure reported.
bool LeaveRequestedDisplayMode();
#include "display_settings.h"

// --- Windows' SDL side (window.cpp) ---
// Makes an SDL window for the record; OpenGL-capable when openGl is set.
bool CreateSdlWindow(WindowRecord* record, bool openGl);

// --- OpenGL contexts (gl_context.cpp) ---
void DeleteAllRenderContexts();

// --- Signals (signals.cpp) ---
// Takes over SIGINT, SIGTERM and the fatal signals, keeping the handlers it
// replaces; nothing when already installed.
void InstallSignalHandlers();
// Puts back the handlers InstallSignalHandlers replaced.
void RestoreSignalHandlers();
// While a modal box runs its own event loop, SIGINT and SIGTERM end the
// process at once instead of waiting for the loop to see them.
void SetModalBoxShowing(bool showing);

// --- Start and stop (platform.cpp) ---
// Starts SDL's video and events and installs the signal handlers; false
// (with SDL's reason in the error text) when there is no display server to
// talk to.
bool StartPlatform();
// Ends the sound, returns the screen to the user's mode, shuts SDL down and
// gives the signal handlers back.
void StopPlatform();
// Restores the display, deletes every context, window and class and empties
// the queue; the layer is then as freshly started.
void ResetPlatformState();
