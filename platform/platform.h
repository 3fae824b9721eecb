// State and helpers shared by the files of the layer. Nothing outside this
// folder includes it: the shell sees only win32.h.
#pragma once

#include "test_seam.h"
#include "win32.h"

#include <SDL.h>

// --- Start and stop (platform.cpp) ---
// The one way a failed SDL call on a path that returns failure is made known:
// one line on stderr naming the operation, with SDL's reason.
void ReportSdlFailure(const char* operation);
// Starts SDL's video and events; false (with SDL's reason in the error
// text) when there is no display server to talk to.
bool StartPlatform();
// Returns the screen to the user's mode and shuts SDL down.
void StopPlatform();
bool PlatformRunning();
// Restores the display, deletes every context, window and class and empties
// the queue; the layer is then as freshly started.
void ResetPlatformState();

// --- Handle tables (handles.cpp) ---
enum HandleKind : unsigned {
    kInstanceHandle = 1,
    kWindowHandle = 2,
    kDeviceContextHandle = 3,
    kRenderContextHandle = 4,
    kCursorHandle = 5,
};

constexpr int kMaxWindows = 8;
constexpr int kMaxRenderContexts = 8;

struct WindowRecord {
    bool inUse;
    unsigned generation;
    WNDPROC procedure;
    SDL_Window* sdlWindow;
    bool hasGlSurface;
    int x, y, width, height;
    char title[128];
    unsigned deviceContextGeneration; // 0 until the first GetDC, then kept
};

struct RenderContextRecord {
    bool inUse;
    unsigned generation;
    SDL_GLContext context;
    int windowSlot;
};

// Handle values carry a kind, a generation and a slot, and are never null.
std::uintptr_t EncodeHandle(HandleKind kind, unsigned generation, int slot);
unsigned NextGeneration();

WindowRecord* FindWindow(HWND window);
// The window whose current device context this is; null for a released,
// stale or foreign handle.
WindowRecord* FindWindowOfDeviceContext(HDC deviceContext);
RenderContextRecord* FindRenderContext(HGLRC context);
int SlotOfWindow(const WindowRecord* record);
int SlotOfRenderContext(const RenderContextRecord* record);
HWND HandleOfWindow(const WindowRecord* record);
WindowRecord* AllocateWindow();
RenderContextRecord* AllocateRenderContext();
WindowRecord* FirstLiveWindow();
// For walking the tables: null for a free or out-of-range slot.
WindowRecord* WindowAtSlot(int slot);
RenderContextRecord* RenderContextAtSlot(int slot);

// --- Window classes (window.cpp) ---
WNDPROC FindClassProcedure(LPCSTR className);
void ForgetWindowsAndClasses();
// Makes an SDL window for the record; OpenGL-capable when openGl is set.
bool CreateSdlWindow(WindowRecord* record, bool openGl);
// Sends WM_DESTROY to the window's procedure, then frees the window and its
// device context; nothing for a bad handle.
void DestroyWindowAndTell(HWND window);

// --- OpenGL contexts (gl_context.cpp) ---
void DeleteAllRenderContexts();

// --- Display mode (display_mode.cpp) ---
// Applies a requested full-screen mode to the window (SDL switches when the
// window is on screen); false, with SDL's reason reported, when SDL refused.
bool ApplyRequestedDisplayMode(WindowRecord* record);
// After a window holding a requested mode is shown: reports when the screen
// did not switch.
void CheckDisplayModeAfterShowing(const WindowRecord* record);
// Leaves full-screen mode if it is in force; safe to call on any path.
// False when SDL could not leave it (nothing is reported here).
bool RestoreUserDisplayMode();

// --- Message queue (message_queue.cpp) ---
bool PostToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void EmptyQueue();
// Set from a signal handler; turned into WM_CLOSE at the next pump.
void RequestCloseFromSignal();
bool CloseRequestedFromSignal();

// --- Signals (signals.cpp) ---
void InstallSignalHandlers();
// While a modal box runs its own event loop, SIGINT and SIGTERM end the
// process at once instead of waiting for the loop to see them.
void SetModalBoxShowing(bool showing);

// --- Keyboard (keyboard.cpp) ---
// The character an ANSI window procedure gets for a key that produces no
// text (Escape, Enter, Backspace, Tab, Ctrl+letter), or -1.
int CharacterForKey(SDL_Keycode key, Uint16 modifiers);
// Queues WM_CHAR for each character of a UTF-8 text in Windows-1251, with
// '?' for characters the code page lacks.
void PostTextAsCharacters(HWND window, const char* utf8);

// --- Code page (codepage.cpp) ---
// The Windows-1251 byte for a Unicode code point, or -1 where there is none.
int Cp1251FromCodePoint(std::uint32_t codePoint);
std::uint32_t CodePointFromCp1251(unsigned char byte);
// Converts a Windows-1251 string to UTF-8, truncating at a whole character
// to fit; returns the length written (without the terminator).
std::size_t Utf8FromCp1251(const char* text, char* out, std::size_t outSize);
// Decodes one UTF-8 character, advancing *text; U+FFFD for a bad sequence.
std::uint32_t NextCodePoint(const char** text);

// --- Faults injected by the tests (test_seam.cpp, test builds only) ---
#ifdef WIN32_PLATFORM_TEST_SEAM
bool FaultInjected(PlatformFault step);
bool CaptureMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
#else
inline bool FaultInjected(PlatformFault) { return false; }
inline bool CaptureMessageBox(HWND, LPCSTR, LPCSTR, UINT) { return false; }
#endif
