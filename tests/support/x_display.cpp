/*
 * Drives and observes an X server for the tests: finds windows by title, reads their geometry and
 * pixels, types keys, moves the focus and switches screen modes. The helpers share the one
 * connection TestDisplay opens, whose error handler lets a request about a vanished window fail by
 * return value instead of ending the process. Searches walk the window tree from the root, and
 * waiting helpers repeat such a look through WaitUntil. Helpers that change server state end in
 * XSync, so the server has handled the request before the caller goes on, though the program under
 * test may not have reacted yet.
 */
#include "x_display.h"
#include "lit_pixels.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

static bool ModeSwitchAvailable()
{
    const char* value = std::getenv("DEMOS_TEST_MODE_SWITCH");
    return value && std::strcmp(value, "1") == 0;
}

// GTEST_SKIP returns from the function it stands in and so needs a void one. Kept apart from
// ScreenModeCheckable, it marks the test as skipped while the caller still gets its false and
// carries on with its other checks.
static void SkipScreenModeChecks()
{
    GTEST_SKIP() << "the X server of this test cannot switch modes (Xvfb: DEMOS_TEST_MODE_SWITCH "
                    "is not 1), so its screen-mode checks were left out";
}

bool ScreenModeCheckable()
{
    if (ModeSwitchAvailable()) {
        return true;
    }
    SkipScreenModeChecks();
    return false;
}

// Windows come and go while the tests look at them (a program ending, a
// box closing); a request about a window that has just gone is not an error
// of the test's.
static int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// Opened on first use from $DISPLAY and kept for the life of the process; a failed open is kept
// too, as null, and not tried again. The error handler is process-wide and goes in first, because
// Xlib's default one exits on any error.
Display* TestDisplay()
{
    static Display* display = [] {
        XSetErrorHandler(IgnoreXError);
        return XOpenDisplay(nullptr);
    }();
    return display;
}

void SleepMs(int milliseconds)
{
    // Splits into whole seconds and the rest in nanoseconds, which must stay below one second:
    // 1500 gives 1 s and 500000000 ns.
    timespec delay = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    nanosleep(&delay, nullptr);
}

// Takes the size of the first CRTC that is driving a mode. A width of 0 means none found yet: it
// keeps the loop going and afterwards selects the fallback.
ScreenSize CurrentScreenMode()
{
    Display* display = TestDisplay();
    ScreenSize size = {0, 0};
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    for (int i = 0; resources && i < resources->ncrtc && size.width == 0; ++i) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
        if (crtc && crtc->mode != None) {
            size = {static_cast<int>(crtc->width), static_cast<int>(crtc->height)};
        }
        XRRFreeCrtcInfo(crtc);
    }
    XRRFreeScreenResources(resources);
    if (size.width == 0) {
        // No RandR outputs (Xvfb): the root window is the screen.
        size = {DisplayWidth(display, DefaultScreen(display)),
                DisplayHeight(display, DefaultScreen(display))};
    }
    return size;
}

bool ScreenModeIs(ScreenSize size)
{
    ScreenSize now = CurrentScreenMode();
    return now.width == size.width && now.height == size.height;
}

// Where modes cannot be switched, this checks nothing and leaves the test marked as skipped.
void ExpectScreenBecomes(ScreenSize size, int timeoutMs)
{
    if (ScreenModeCheckable()) {
        EXPECT_TRUE(WaitUntil([&] { return ScreenModeIs(size); }, timeoutMs))
            << "screen is " << CurrentScreenMode().width << "x" << CurrentScreenMode().height;
    }
}

// The geometry is read once, without waiting, so the window must already have its final place and
// size; only the mode check waits. That check comes last because it may mark the test as skipped.
void ExpectWindowCoversTheScreen(Window window, ScreenSize mode, int timeoutMs)
{
    WindowGeometry geometry = GeometryOf(window);
    EXPECT_EQ(geometry.x, 0);
    EXPECT_EQ(geometry.y, 0);
    EXPECT_EQ(geometry.width, mode.width);
    EXPECT_EQ(geometry.height, mode.height);
    EXPECT_TRUE(IsBorderless(window));
    ExpectScreenBecomes(mode, timeoutMs);
}

bool SetScreenMode(ScreenSize size)
{
    Display* display = TestDisplay();
    Window root = DefaultRootWindow(display);
    XRRScreenConfiguration* config = XRRGetScreenInfo(display, root);
    if (!config) {
        return false;
    }
    int count = 0;
    XRRScreenSize* sizes = XRRConfigSizes(config, &count);
    for (int i = 0; i < count; ++i) {
        if (sizes[i].width == size.width && sizes[i].height == size.height) {
            // The server wants the index into the size list, not the size itself. A size missing
            // from the list sends no request, and the wait below then succeeds only if the screen
            // already has it.
            XRRSetScreenConfig(display, config, root, i, RR_Rotate_0, CurrentTime);
            break;
        }
    }
    XRRFreeScreenConfigInfo(config);
    XSync(display, False);
    return WaitUntil([&] { return ScreenModeIs(size); }, 5000);
}

void RestoreDesktopMode()
{
    // The environment is checked first, so a server that cannot switch modes is never asked to.
    if (ModeSwitchAvailable() && !ScreenModeIs(kDesktopMode)) {
        SetScreenMode(kDesktopMode);
    }
}

// The window's name; false when it has none. Whatever the property's type
// (STRING, UTF8_STRING), an ASCII name has the same bytes.
static bool NameOf(Display* display, Window window, std::string& name)
{
    XTextProperty windowName = {};
    bool named = false;
    if (XGetWMName(display, window, &windowName) && windowName.value) {
        // Only 8-bit data can be read as characters; a name in another format counts as none and
        // leaves `name` untouched.
        named = windowName.format == 8;
        if (named) {
            name.assign(reinterpret_cast<const char*>(windowName.value), windowName.nitems);
        }
        XFree(windowName.value);
    }
    return named;
}

// The windows named name in the tree below parent, parent first, until
// `most` are found.
static void CollectNamed(Display* display, Window parent, const char* name, std::size_t most,
                         std::vector<Window>& found)
{
    std::string title;
    if (NameOf(display, parent, title) && title == name) {
        // The limit is not checked here but before each descent, so the first call needs `most` to
        // be at least 1. A window that vanishes during the walk fails its queries and merely drops
        // its branch.
        found.push_back(parent);
    }
    Window root, parentOut;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, parent, &root, &parentOut, &children, &count)) {
        for (unsigned i = 0; i < count && found.size() < most; ++i) {
            CollectNamed(display, children[i], name, most, found);
        }
        if (children) {
            XFree(children);
        }
    }
}

// The title must match exactly. Among several matches the first in tree order wins, and XQueryTree
// lists siblings from the bottom of the stack up. Returns 0 when there is none.
Window FindWindowNamed(const char* name)
{
    Display* display = TestDisplay();
    XSync(display, False);
    std::vector<Window> found;
    CollectNamed(display, DefaultRootWindow(display), name, 1, found);
    return found.empty() ? 0 : found[0];
}

// Returns 0 when the time runs out. A window found this way exists but may not be mapped yet, so
// check IsMapped before giving it the focus.
Window WaitForWindowNamed(const char* name, int timeoutMs)
{
    Window found = 0;
    WaitUntil([&] { return (found = FindWindowNamed(name)) != 0; }, timeoutMs);
    return found;
}

WindowGeometry GeometryOf(Window window)
{
    Display* display = TestDisplay();
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    int x = 0, y = 0;
    Window child;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame. Translating the window's own origin to the root gives screen coordinates.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

// Checks both sources of a frame: the X border of the window itself and the decorations it asks a
// window manager for. A window that is already gone is not borderless.
bool IsBorderless(Window window)
{
    Display* display = TestDisplay();
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.border_width != 0) {
        return false;
    }
    // A window that carries decoration hints must ask for none; full-screen
    // windows may carry none at all, which leaves nothing to draw either.
    Atom hintsAtom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    bool borderless = true;
    if (XGetWindowProperty(display, window, hintsAtom, 0, 5, False, AnyPropertyType, &type, &format,
                           &count, &remaining, &data) == Success &&
        data && count >= 3) {
        // Xlib hands out format 32 properties as an array of longs, even where a long has 64 bits.
        // Flags 2 with decorations 0 is borderless, flags 2 with decorations 1 is not, and without
        // the flag the decorations field is ignored.
        auto* hints = reinterpret_cast<unsigned long*>(data);
        // flags bit 1: the decorations field is valid.
        borderless = !(hints[0] & 2) || hints[2] == 0;
    }
    if (data) {
        XFree(data);
    }
    return borderless;
}

// The screen's pixels are X's pixel values; LitShare reads them as RGB
// bytes for the lit-pixel measure that the OpenGL tests use too.

// The colour channel `mask` selects of `pixel`, in 0..255; a channel that is
// not 0 stays above 0.
static unsigned char ChannelOf(unsigned long pixel, unsigned long mask)
{
    // Without this return the shift loop below would never end, as a zero mask has no set bit to
    // reach.
    if (mask == 0) {
        return 0;
    }
    unsigned long value = pixel & mask;
    while ((mask & 1) == 0) {
        mask >>= 1;
        value >>= 1;
    }
    // Masks of up to 8 bits keep their value unscaled: a 5-bit channel ends at 31. Wider ones are
    // scaled rounding up, so with a 10-bit mask (1023) the value 1 gives (255 + 1022) / 1023 = 1
    // rather than 0, and 1023 gives 255.
    return static_cast<unsigned char>(mask <= 255 ? value : (value * 255 + mask - 1) / mask);
}

// Whatever covers the window is measured with it. A result of 0.0 can also mean that the window
// has no area or that the screen could not be read, as when part of the window lies off the
// screen.
double LitShare(Window window)
{
    Display* display = TestDisplay();
    WindowGeometry geometry = GeometryOf(window);
    if (geometry.width <= 0 || geometry.height <= 0) {
        return 0.0;
    }
    // Read from the root window: what the screen shows there, whichever
    // window (or inferior of it) drew it.
    XImage* image = XGetImage(display, DefaultRootWindow(display), geometry.x, geometry.y,
                              static_cast<unsigned>(geometry.width),
                              static_cast<unsigned>(geometry.height), AllPlanes, ZPixmap);
    if (!image) {
        return 0.0;
    }
    // On a TrueColor screen black is the pixel 0, so a pixel is not black
    // exactly when one of its channels is above 0.
    const unsigned long black = BlackPixel(display, DefaultScreen(display));
    if (black != 0 || (image->red_mask | image->green_mask | image->blue_mask) == 0) {
        XDestroyImage(image);
        ADD_FAILURE() << "the test display is not TrueColor with black as pixel 0";
        return 0.0;
    }
    std::vector<unsigned char> rgb(static_cast<std::size_t>(geometry.width) * geometry.height * 3);
    unsigned char* out = rgb.data();
    for (int y = 0; y < geometry.height; ++y) {
        for (int x = 0; x < geometry.width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            *out++ = ChannelOf(pixel, image->red_mask);
            *out++ = ChannelOf(pixel, image->green_mask);
            *out++ = ChannelOf(pixel, image->blue_mask);
        }
    }
    XDestroyImage(image);
    // The rows are packed without padding, so the stride is exactly three bytes per pixel.
    PixelRows rows = {rgb.data(), static_cast<std::size_t>(geometry.width) * 3, 3};
    return LitShareOf(rows, {0, 0, geometry.width, geometry.height}, 0);
}

// XTest events enter the server as if from the keyboard, so they follow the focus and update the
// modifier state, which events sent with XSendEvent do not.
static void FakeKey(KeyCode code, bool press)
{
    Display* display = TestDisplay();
    XTestFakeKeyEvent(display, code, press ? True : False, CurrentTime);
    XSync(display, False);
}

// The key stays down for every client until ReleaseKey is called with the same keysym.
void PressKey(unsigned long keysym)
{
    FakeKey(XKeysymToKeycode(TestDisplay(), keysym), true);
}

void ReleaseKey(unsigned long keysym)
{
    FakeKey(XKeysymToKeycode(TestDisplay(), keysym), false);
}

// The keysym only picks the physical key: XK_A and XK_a usually share one, so a capital needs
// `shift` set. Modifiers go down before the key and come up after it, in reverse order, so that
// none stays held.
void TypeKey(unsigned long keysym, bool shift, bool control)
{
    Display* display = TestDisplay();
    KeyCode code = XKeysymToKeycode(display, keysym);
    if (shift) {
        PressKey(XK_Shift_L);
    }
    if (control) {
        PressKey(XK_Control_L);
    }
    FakeKey(code, true);
    FakeKey(code, false);
    if (control) {
        ReleaseKey(XK_Control_L);
    }
    if (shift) {
        ReleaseKey(XK_Shift_L);
    }
}

// Binds the keysym to a key that has no symbols, for characters the layout lacks. The change holds
// for the whole server, so hand the returned code to ClearKeycode afterwards. Returns 0, with
// nothing changed, when no key is free.
int MapSpareKeycode(unsigned long keysym)
{
    Display* display = TestDisplay();
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(display, &minCode, &maxCode);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(minCode),
                                      maxCode - minCode + 1, &perCode);
    int spare = 0;
    for (int code = maxCode; code >= minCode && !spare; --code) {
        bool empty = true;
        for (int i = 0; i < perCode; ++i) {
            // The table holds perCode entries for each key, starting at minCode: with minCode 8
            // and perCode 7, the entries of key 10 start at (10 - 8) * 7 = 14.
            empty = empty && map[(code - minCode) * perCode + i] == NoSymbol;
        }
        if (empty) {
            spare = code;
        }
    }
    XFree(map);
    if (spare) {
        // The same symbol on both levels makes the key give it with or without Shift.
        KeySym symbols[2] = {keysym, keysym};
        XChangeKeyboardMapping(display, spare, 2, symbols, 1);
        XSync(display, False);
    }
    return spare;
}

// Takes a code MapSpareKeycode returned and leaves the key without symbols, free to be picked
// again.
void ClearKeycode(int code)
{
    Display* display = TestDisplay();
    KeySym symbols[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(display, code, 2, symbols, 1);
    XSync(display, False);
}

// Asks as a window manager's close button does; the program decides what to do, so the window may
// stay.
void SendCloseRequest(Window window)
{
    Display* display = TestDisplay();
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

// The server refuses the focus to a window that is not viewable. That error is swallowed and the
// focus stays where it was, so wait for IsMapped first.
void FocusWindow(Window window)
{
    Display* display = TestDisplay();
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
}

// Sends keys to whichever window is under the pointer, without naming one.
void FocusPointerRoot()
{
    Display* display = TestDisplay();
    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

// The result may be None or PointerRoot, which are not windows and must not be passed on as such.
Window FocusedWindow()
{
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(TestDisplay(), &focused, &revert);
    return focused;
}

// The title of the window or of its nearest titled ancestor; empty when
// none up to the root has one.
static std::string TitleAbove(Display* display, Window window)
{
    const Window root = DefaultRootWindow(display);
    std::string title;
    // The focus is often on an untitled inner window, so the search climbs to its parent until a
    // name turns up. The root's own name is not considered.
    while (window != 0 && window != root && !NameOf(display, window, title)) {
        Window rootOut, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &rootOut, &parent, &children, &count)) {
            break;
        }
        if (children) {
            XFree(children);
        }
        window = parent;
    }
    return title;
}

std::string DescribeKeyboardFocus()
{
    Display* display = TestDisplay();
    XSync(display, False);
    const Window focused = FocusedWindow();
    std::string text;
    // Both special values are dealt with first, since TitleAbove can only climb from a real
    // window.
    if (focused == None) {
        text = "no window has the keyboard focus";
    } else if (focused == PointerRoot) {
        text = "the keyboard focus follows the pointer";
    } else {
        char id[32];
        std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(focused));
        std::string title = TitleAbove(display, focused);
        text = std::string("the keyboard focus is on window ") + id +
               (title.empty() ? " (untitled)" : " (\"" + title + "\")");
    }
    std::vector<Window> titled;
    // SIZE_MAX lifts the limit: the message needs the full count, which tells a missing window
    // from a duplicate.
    CollectNamed(display, DefaultRootWindow(display), kWindowTitle, SIZE_MAX, titled);
    return text + "; windows titled \"" + kWindowTitle + "\": " + std::to_string(titled.size());
}

bool IsMapped(Window window)
{
    XWindowAttributes attributes;
    // IsViewable also needs every ancestor to be mapped, as focus does. For a window that is gone
    // the call fails, giving false.
    return XGetWindowAttributes(TestDisplay(), window, &attributes) &&
           attributes.map_state == IsViewable;
}

// Gives the focus to a plain window of the test's own, so that the program under test loses it.
// The window stays open and is the caller's to destroy.
Window OpenOtherWindow()
{
    Display* display = TestDisplay();
    Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 900, 700, 100, 100, 0,
                                       0, 0);
    XStoreName(display, other, "another program");
    XMapRaised(display, other);
    XSync(display, False);
    // The focus request below needs a viewable window, and a window manager may map it late.
    WaitUntil([&] { return IsMapped(other); }, 2000);
    FocusWindow(other);
    return other;
}

// Returns false if the window never shows within 5 seconds or outlasts ten presses, each followed
// by a wait of up to 3 seconds. Gone here means unmapped, so hiding the window is enough.
bool PressUntilGone(Window window, unsigned long keysym)
{
    // A window is found by its name as soon as it exists, which can be
    // before it is mapped and can take keys.
    if (!WaitUntil([&] { return IsMapped(window); }, 5000)) {
        return false;
    }
    // A press is repeated only when the window is still there well after the
    // last one: a second press that came after it had gone would land in
    // whatever window came next (another box, the program).
    for (int attempt = 0; attempt < 10 && IsMapped(window); ++attempt) {
        SleepMs(100);
        // Focus is set anew for each attempt, as it may have moved since the last press.
        FocusWindow(window);
        TypeKey(keysym);
        WaitUntil([&] { return !IsMapped(window); }, 3000);
    }
    return !IsMapped(window);
}

// The timeout covers only the notice's appearance; closing it has the limits of PressUntilGone.
// Returns false when no notice came.
bool DismissNotice(int timeoutMs)
{
    Window box = WaitForWindowNamed(kNoticeCaption, timeoutMs);
    return box != 0 && PressUntilGone(box, XK_Return);
}
