// What a person at the test display would see and do, through Xlib: the
// screen mode, the windows on it, and key presses and close requests.
#pragma once

#include "program_facts.h" // kNoticeCaption, the modes

#include <string>

// Xlib's own header defines macros (None, Bool, Status) that clash with
// other headers, so only the two types used here are declared.
typedef struct _XDisplay Display;
typedef unsigned long Window;

// The one answer to whether a check of the screen mode can be made here:
// whether the test display can switch modes (Xorg with the dummy driver, as
// scripts/test-display.sh or UseAsTestDisplay reports it). When it cannot
// (Xvfb), the running test is marked skipped with the reason and goes on
// with its other checks, so it ends SKIPPED when they pass and FAILED when
// one does not, never passed. Called from SetUp, it skips the test body.
bool ScreenModeCheckable();

struct ScreenSize {
    int width;
    int height;
};

// The mode a program switches to, and the test display's own.
constexpr ScreenSize kProgramMode = {kProgramModeWidth, kProgramModeHeight};
constexpr ScreenSize kDesktopMode = {kDesktopModeWidth, kDesktopModeHeight};

// A connection of the test's own to $DISPLAY, opened on first use.
Display* TestDisplay();

// The size of the mode the first active output shows.
ScreenSize CurrentScreenMode();

// Whether the current mode has this size.
bool ScreenModeIs(ScreenSize size);

// Expects the screen to show this mode within timeoutMs; on a display that
// cannot switch, the test is marked skipped instead (ScreenModeCheckable).
void ExpectScreenBecomes(ScreenSize size, int timeoutMs);

// Switches the screen to a mode of this size, as a user's display settings
// would; the clean-up after a program killed before it could restore the
// mode itself. Returns whether the screen has that size now.
bool SetScreenMode(ScreenSize size);

// Puts the screen back into the user's mode when something left it in
// another, as a fixture's set-up or tear-down does for the tests after it.
// Checks nothing and marks nothing: on a display that cannot switch there
// is nothing to put back.
void RestoreDesktopMode();

// The first top-level window (searching the whole tree) whose name is
// exactly this; 0 when there is none.
Window FindWindowNamed(const char* name);

// Polls for a window by name for up to timeoutMs; 0 when it never came.
Window WaitForWindowNamed(const char* name, int timeoutMs);

struct WindowGeometry {
    int x;
    int y;
    int width;
    int height;
};
WindowGeometry GeometryOf(Window window);

// True when the window has no X border and asks the window manager for no
// decorations.
bool IsBorderless(Window window);

// Expects a window covering the screen in the given mode: at the top-left
// corner, of the mode's size, borderless, with the screen showing that mode
// within timeoutMs.
void ExpectWindowCoversTheScreen(Window window, ScreenSize mode, int timeoutMs);

// Presses and releases the key that types keysym, with Shift and/or Control
// held when asked, as XTest input (the way a keyboard would).
void TypeKey(unsigned long keysym, bool shift = false, bool control = false);
void PressKey(unsigned long keysym);
void ReleaseKey(unsigned long keysym);

// Gives the keysym a spare keycode of its own so that it can be typed even
// when no key of the current layout makes it; returns that keycode.
int MapSpareKeycode(unsigned long keysym);

// Gives a keycode MapSpareKeycode mapped back its empty mapping.
void ClearKeycode(int code);

// The share (0 to 1) of the screen area the window covers that is not
// black, read back from the screen as it is shown now.
double LitShare(Window window);

// Whether the window exists and is mapped on screen.
bool IsMapped(Window window);

// Maps a small window of the test's own and gives it the keyboard focus,
// as a user switching to another program would; returns it.
Window OpenOtherWindow();

// Gives the window the keyboard focus and presses the key in it until the
// window goes away, as a person would press again when the first press came
// before the window was ready; returns whether it went away.
bool PressUntilGone(Window window, unsigned long keysym);

// Waits up to timeoutMs for quorvane's notice and presses Return in it until
// it goes; returns whether it went away. The one way past the notice for
// the tests and, through the dismiss_notice tool, for the scripts.
bool DismissNotice(int timeoutMs);

// Gives the window the keyboard focus, as clicking into it would.
void FocusWindow(Window window);

// The window that has the keyboard focus now.
Window FocusedWindow();

// Gives the keyboard to whichever window the pointer is in, as a display
// with no window manager has it before any program takes it.
void FocusPointerRoot();

// Where the keys typed now would go, for a failed check's message: the
// focused window and the title it or its nearest titled ancestor has, and
// how many windows carry the programs' title.
std::string DescribeKeyboardFocus();

// The window manager's close request: WM_DELETE_WINDOW through WM_PROTOCOLS.
void SendCloseRequest(Window window);

// Runs until predicate() holds or timeoutMs passes; returns predicate().
template <typename Predicate>
bool WaitUntil(Predicate predicate, int timeoutMs);

void SleepMs(int milliseconds);

template <typename Predicate>
bool WaitUntil(Predicate predicate, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (predicate()) {
            return true;
        }
        SleepMs(20);
    }
    return predicate();
}
