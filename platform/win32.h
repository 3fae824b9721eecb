// The Win32 subset the shell and the scenes are written against.
//
// On Windows this header defers to the system's own headers. Everywhere else
// it declares the same names, types and values, and our own layer implements
// them: on Linux the files of sdl/, over SDL2; in the browser those of web/,
// over the page and WebGL; both with the files of this folder that hold no
// platform of their own (the queue's rules, the windows and their classes,
// the handle values, the code page). Next to each operation is what the layer
// guarantees; where it says "as Windows", the result values match the
// Windows documentation for the cases the programs meet. Both backends give
// the same results; the browser's differences are listed at the end. The
// types and constants are in win32_types.h, the media errors in mci_errors.h.
#pragma once

#if defined(_WIN32)

#include <windows.h>
#include <mmsystem.h>

#else

#include "mci_errors.h"
#include "win32_types.h"

// --- Entry point (entry.cpp), defined by the program ---
// Called with the program instance, no previous instance, the arguments
// after the program name joined by single spaces, and SW_SHOW; its result is
// the exit code. Without a display server it is not called: one line on
// stderr, exit code 0.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

// --- Message queue (message_rules.cpp; input: message_queue.cpp) ---
// Pumps the platform's events in, then TRUE while a message (a posted quit
// included) is pending, taking it with PM_REMOVE; FALSE for no message
// record or a bad window. Key presses arrive as WM_CHAR, pointer motion as
// WM_MOUSEMOVE, a close request (window manager, SIGINT, SIGTERM) as WM_CLOSE.
BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT remove);
// Waits for a message and takes it: 0 for WM_QUIT, -1 for a bad argument or
// when the platform has stopped and nothing is left, otherwise TRUE.
BOOL WINAPI GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax);
// Characters are queued already translated: always FALSE, nothing queued.
BOOL WINAPI TranslateMessage(const MSG* message);
// The result of the message window's procedure, run now; 0 for thread
// messages and bad windows.
LRESULT WINAPI DispatchMessageA(const MSG* message);
// Runs the window procedure now, on this thread; 0 for a bad window.
LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message for the window (a thread message for null), ahead of a
// posted quit; FALSE for a bad window or a full queue.
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// As Windows: WM_QUIT, with the last code given, comes once, behind what
// was pending and every posted message.
void WINAPI PostQuitMessage(int exitCode);

// --- Display mode (display_mode.cpp) ---
// With a record and CDS_FULLSCREEN: the screen switches to the requested size
// with the program's window covering it, at once or, before the window is
// shown, at ShowWindow (success then means the display has the mode and SDL
// took the request). BADMODE for a size the display lacks, BADPARAM for
// other flags or record size, FAILED (SDL's reason on stderr) when refused
// or not running. With no record and 0: back to the user's mode; safe to
// repeat. A switch still in force when the process ends or crashes is undone.
LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);

// --- Window class and window (window_registry.cpp; surface: window.cpp) ---
// The arrow cursor for a module-less IDC_ARROW request, null for anything else.
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);
// A class atom; 0 without a procedure or a name of 1 to 63 characters, for
// a name already registered (in any letter case) or when there is no room.
ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass);
// Sends WM_CREATE to the class procedure before it returns; null for an
// unknown class, a width or height below 1, a procedure answering -1, no
// room, or when the platform is not running.
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param);
// Maps and activates the window (it gets the keyboard focus); a pending
// full-screen mode takes effect here, a switch that fails then is reported
// on stderr. Whether the window was visible before; FALSE for a bad handle.
BOOL WINAPI ShowWindow(HWND window, int showCommand);
// Nothing is ever invalidated, so no paint is sent: TRUE for a live window,
// FALSE for a bad one.
BOOL WINAPI UpdateWindow(HWND window);
// Raises the window and gives it the keyboard; the window that had the focus
// before, or null (also for a bad window or one never shown).
HWND WINAPI SetFocus(HWND window);
// As Windows for these messages: WM_CLOSE destroys the window (its procedure
// gets WM_DESTROY first); always 0.
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The window's own device context (every class behaves as CS_OWNDC): the
// same handle on every call for the window's life. Null for a bad window.
HDC WINAPI GetDC(HWND window);
// As Windows for an own device context: 1 for every release of a live one
// (it stays valid and the window's), 0 for a null or stale one.
int WINAPI ReleaseDC(HWND window, HDC deviceContext);

// --- OpenGL context (gl_context.cpp) ---
// 1 when the display can give the window a surface of at least the asked
// colour and depth bits with double buffering; 0 for a bad device context, a
// descriptor not RGBA or not asking for OpenGL and window support, or no
// visual that fits.
int WINAPI ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* descriptor);
// Gives the window its OpenGL surface; TRUE again for the same format, FALSE
// for a bad index or handle, another format, or a surface that cannot be made.
BOOL WINAPI SetPixelFormat(HDC deviceContext, int format, const PIXELFORMATDESCRIPTOR* descriptor);
// A compatibility-profile context for the window's surface, not made current;
// null for a bad device context, a window without a pixel format, or when
// SDL fails. No swap interval is set.
HGLRC WINAPI wglCreateContext(HDC deviceContext);
// Makes the context current on this thread; a null context releases the
// current one (FALSE, as Windows, when neither it nor a device context is
// given and nothing is current). FALSE for bad handles.
BOOL WINAPI wglMakeCurrent(HDC deviceContext, HGLRC context);
// Deletes the context (releasing it first if current); FALSE when stale.
BOOL WINAPI wglDeleteContext(HGLRC context);
// Presents the back buffer; FALSE for a bad device context or one whose
// window has no OpenGL surface.
BOOL WINAPI SwapBuffers(HDC deviceContext);

// --- Message box (message_box.cpp) ---
// A modal box with one OK button, the caption and the text (Windows-1251,
// shown as UTF-8) and the icon asked for; IDOK when dismissed. Where no box
// can be shown: SDL's reason, then caption and text, on stderr, and IDOK.
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// --- Media command (media_command.cpp) ---
// "play <file.wav>" answers Windows' MCIERR values (media_command.cpp lists
// which and when) and never blocks: the same file again while it plays goes
// on playing, after its end starts it over; no sound device gives an error.
MCIERROR WINAPI mciSendStringA(LPCSTR command, LPSTR returnString, UINT returnLength,
                               HWND callback);

// --- In the browser (web/) ---
// - WinMain is called with an empty command line, and its result is shown
//   on the page. The one window is the page's 800 x 600 canvas (a second
//   CreateWindowExA gets null); the page gives no close request.
// - SwapBuffers hands the frame to the browser and returns at its next
//   animation frame; GetMessageA and MessageBoxA wait the same way (the
//   program's stack is put aside while the browser runs).
// - ChangeDisplaySettingsA knows the one mode 800 x 600 (BADMODE for any
//   other) and asks for full screen, which the browser grants at the first
//   key press or click; the restore leaves it. Escape reaches the window in
//   full screen where the browser lets the page keep it, otherwise the
//   browser takes the first one to leave full screen.
// - MessageBoxA is the page's modal dialog.
// - mciSendStringA fetches the file relative to the page's address (never
//   from another origin): the first command naming a file waits for the
//   fetch and the decode, later ones answer from what was found. Names
//   match as the server spells them.

#endif
