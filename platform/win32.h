// The Win32 subset the shell and the scenes are written against.
//
// On Windows this header defers to the system's own headers. Everywhere else
// it declares the same names, types and values, and our own layer (the other
// files of this folder, over SDL2) implements them. Next to each operation is
// what this layer guarantees; where it says "as Windows", the result values
// match the Windows documentation for the cases the programs meet.
#pragma once

#if defined(_WIN32)

#include <windows.h>
#include <mmsystem.h>

#else

#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY

typedef int BOOL;
typedef unsigned char BYTE;
typedef std::uint16_t WORD;
typedef std::uint32_t DWORD;
typedef std::int32_t LONG;
typedef unsigned int UINT;
typedef std::uint16_t ATOM;
typedef char CHAR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
typedef DWORD MCIERROR;

#define TRUE 1
#define FALSE 0

// Handles are opaque: each names a slot of the layer's own tables together
// with a generation, so a null, stale or foreign handle is recognised and the
// call fails the way Windows fails it instead of touching freed state.
struct HINSTANCE__;
struct HWND__;
struct HDC__;
struct HGLRC__;
struct HCURSOR__;
struct HICON__;
struct HBRUSH__;
struct HMENU__;
typedef HINSTANCE__* HINSTANCE;
typedef HWND__* HWND;
typedef HDC__* HDC;
typedef HGLRC__* HGLRC;
typedef HCURSOR__* HCURSOR;
typedef HICON__* HICON;
typedef HBRUSH__* HBRUSH;
typedef HMENU__* HMENU;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

struct POINT {
    LONG x;
    LONG y;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// Only the fields a display-mode request can name. dmFields says which of
// them the caller filled in; the others keep the user's values.
struct DEVMODEA {
    WORD dmSize;
    DWORD dmFields;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFrequency;
};

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "the descriptor is 40 bytes on every platform");

// Class styles
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_OWNDC 0x0020

// Window styles
#define WS_POPUP 0x80000000u
#define WS_CLIPSIBLINGS 0x04000000u
#define WS_CLIPCHILDREN 0x02000000u

#define SW_SHOW 5
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

// Messages
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_CHAR 0x0102
#define WM_MOUSEMOVE 0x0200

#define IDC_ARROW ((LPCSTR)32512)

// Display modes
#define CDS_FULLSCREEN 0x00000004
#define DM_BITSPERPEL 0x00040000
#define DM_PELSWIDTH 0x00080000
#define DM_PELSHEIGHT 0x00100000
#define DM_DISPLAYFREQUENCY 0x00400000
#define DISP_CHANGE_SUCCESSFUL 0
#define DISP_CHANGE_FAILED (-1)
#define DISP_CHANGE_BADMODE (-2)
#define DISP_CHANGE_BADPARAM (-5)

// Pixel formats
#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_TYPE_RGBA 0
#define PFD_MAIN_PLANE 0

// Message boxes
#define MB_OK 0x00000000
#define MB_ICONERROR 0x00000010
#define MB_ICONINFORMATION 0x00000040
#define IDOK 1

// Entry point, defined by the program. The layer's main() calls it with the
// program instance, no previous instance, the command line (the arguments
// after the program name, joined by single spaces) and SW_SHOW, and returns
// its result as the process exit code. When the platform cannot start (no
// display server) main() prints one line on stderr and returns 0 instead.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

// --- Window class and window (window.cpp) ---
// The arrow cursor for a module-less request, null for anything else.
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);
// 0 on failure: no procedure or name, a name already registered, or no room.
ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass);
// Sends WM_CREATE to the class procedure before it returns; null when the
// class is unknown, the platform is not running or no window can be made.
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param);
// Maps and activates the window (it gets the keyboard focus); a pending
// full-screen mode takes effect here, and a switch that fails then is
// reported on stderr. Returns whether the window was visible before (FALSE
// for a bad handle as well).
BOOL WINAPI ShowWindow(HWND window, int showCommand);
// Nothing is ever invalidated, so no paint is sent: TRUE for a live window,
// FALSE for a bad one.
BOOL WINAPI UpdateWindow(HWND window);
// Raises the window and gives it the keyboard; returns the window that had
// the focus before, or null.
HWND WINAPI SetFocus(HWND window);
// The window's own device context (every class behaves as CS_OWNDC): the
// same handle on every call for the window's life. Null for a bad window.
HDC WINAPI GetDC(HWND window);
// As Windows for an own device context: 1 for every release of a live one
// (it stays valid and the window's), 0 for a null or stale one.
int WINAPI ReleaseDC(HWND window, HDC deviceContext);

// --- Message queue (message_queue.cpp) ---
// Pumps the platform's events into the queue, then reports whether any
// message (a posted quit included) is pending; with PM_REMOVE it also takes
// it. Key presses are queued as WM_CHAR, pointer motion as WM_MOUSEMOVE, and
// a close request (window manager, SIGINT, SIGTERM) as WM_CLOSE.
BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT remove);
// Waits for a message and takes it: 0 for WM_QUIT, -1 for a bad argument,
// otherwise non-zero.
BOOL WINAPI GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax);
// Characters are queued already translated, so this has nothing to add and
// returns FALSE.
BOOL WINAPI TranslateMessage(const MSG* message);
// Runs the procedure of the message's window; 0 for thread messages and
// stale windows.
LRESULT WINAPI DispatchMessageA(const MSG* message);
// Runs the window procedure now, on this thread; 0 for a bad window.
LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Default handling, as Windows for these messages: WM_CLOSE destroys the
// window (WM_DESTROY first); everything returns 0.
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message for the window (a thread message for null); FALSE for
// a bad window or a full queue.
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Sets the thread's quit flag, as Windows: WM_QUIT (with the last code
// given) comes once, behind what was pending and every posted message.
void WINAPI PostQuitMessage(int exitCode);

// --- Display mode (display_mode.cpp) ---
// With a record and CDS_FULLSCREEN: switches the screen to the requested size
// with the program's window covering it. Before the window is shown the
// switch waits for ShowWindow, and success means the display has the mode
// and took the request. BADMODE for a size the display lacks, FAILED (SDL's
// reason on stderr) when the switch was refused or did not happen. With no
// record and 0: back to the user's mode; safe to repeat. A switch still in
// force when the process ends is undone by the layer.
LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);

// --- OpenGL context (gl_context.cpp) ---
// 1 when the display can give the window a surface of at least the asked
// colour and depth bits with double buffering; 0 when the descriptor is not
// RGBA, does not ask for OpenGL and window support, or no visual fits.
int WINAPI ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* descriptor);
// Gives the window its OpenGL surface; TRUE again for the same format, FALSE
// for a bad index or handle, another format, or a surface that cannot be made.
BOOL WINAPI SetPixelFormat(HDC deviceContext, int format, const PIXELFORMATDESCRIPTOR* descriptor);
// A compatibility-profile context for the window's surface, not made current;
// null on failure. No swap interval is set.
HGLRC WINAPI wglCreateContext(HDC deviceContext);
// Makes the context current on this thread; a null context releases the
// current one (FALSE, as Windows, when neither it nor a device context is
// given and nothing is current). FALSE for bad handles.
BOOL WINAPI wglMakeCurrent(HDC deviceContext, HGLRC context);
// Deletes the context (releasing it first if current); FALSE when stale.
BOOL WINAPI wglDeleteContext(HGLRC context);
// Presents the back buffer; FALSE for a bad device context or one whose
// window has gone.
BOOL WINAPI SwapBuffers(HDC deviceContext);

// --- Message box (message_box.cpp) ---
// A modal box with one OK button, the caption and the text (Windows-1251,
// shown as UTF-8) and the icon asked for; returns IDOK when dismissed. Where
// no box can be shown it writes SDL's reason, then caption and text, to
// stderr and returns IDOK.
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// --- Media commands (media_command.cpp) ---
// The media errors "play" can answer, with Windows' values (MCIERR_BASE + n).
#define MCIERR_BASE 256
#define MCIERR_UNRECOGNIZED_KEYWORD (MCIERR_BASE + 3)
#define MCIERR_UNRECOGNIZED_COMMAND (MCIERR_BASE + 5)
#define MCIERR_MISSING_COMMAND_STRING (MCIERR_BASE + 11)
#define MCIERR_FILE_NOT_FOUND (MCIERR_BASE + 19)
#define MCIERR_EXTENSION_NOT_FOUND (MCIERR_BASE + 25)
#define MCIERR_MISSING_DEVICE_NAME (MCIERR_BASE + 36)
#define MCIERR_NO_CLOSING_QUOTE (MCIERR_BASE + 38)
#define MCIERR_INVALID_FILE (MCIERR_BASE + 40)
#define MCIERR_EXTRA_CHARACTERS (MCIERR_BASE + 49)
#define MCIERR_WAVE_OUTPUTSINUSE (MCIERR_BASE + 64)
#define MCIERR_WAVE_OUTPUTSUNSUITABLE (MCIERR_BASE + 70)

// "play <file.wav>" answers Windows' MCIERR values (media_command.cpp lists
// which and when) and never blocks: the same file again while it plays goes
// on playing, after its end starts it over; no sound device gives an error.
MCIERROR WINAPI mciSendStringA(LPCSTR command, LPSTR returnString, UINT returnLength,
                               HWND callback);

#endif
