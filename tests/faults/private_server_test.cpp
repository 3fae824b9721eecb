// Faults that need an X server of the test's own: one without GLX, where
// the rendering context cannot be set up, and one that goes away while a
// program runs.
#include "demo_programs.h"
#include "watched_program.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <ctime>
#include <string>

namespace {

std::string NameOf(const ::testing::TestParamInfo<const Program*>& info)
{
    return info.param->name;
}

// The display helpers keep one connection to $DISPLAY for the process; a
// server that is about to be killed gets a connection of its own.
Window FindNamedOn(Display* display, Window parent, const char* name)
{
    // SDL names its windows with UTF8_STRING, which XFetchName does not
    // return; an ASCII name has the same bytes in either type.
    XTextProperty windowName = {};
    if (XGetWMName(display, parent, &windowName) && windowName.value) {
        bool match = windowName.format == 8 &&
                     std::string(reinterpret_cast<char*>(windowName.value), windowName.nitems) == name;
        XFree(windowName.value);
        if (match) {
            return parent;
        }
    }
    Window root, parentOut, found = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, parent, &root, &parentOut, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            found = FindNamedOn(display, children[i], name);
        }
        XFree(children);
    }
    return found;
}

// Dismisses quorvane's notice on the given server with Return.
bool DismissNoticeOn(const PrivateServer& server)
{
    Display* display = XOpenDisplay(DisplayName(server).c_str());
    if (!display) {
        return false;
    }
    bool seen = false;
    bool gone = false;
    for (int attempt = 0; attempt < 150 && !gone; ++attempt) {
        Window box = FindNamedOn(display, DefaultRootWindow(display), kNoticeCaption);
        XWindowAttributes attributes = {};
        if (box && XGetWindowAttributes(display, box, &attributes) &&
            attributes.map_state == IsViewable) {
            seen = true;
            XSetInputFocus(display, box, RevertToParent, CurrentTime);
            KeyCode code = XKeysymToKeycode(display, XK_Return);
            XTestFakeKeyEvent(display, code, True, CurrentTime);
            XTestFakeKeyEvent(display, code, False, CurrentTime);
            XSync(display, False);
        }
        gone = seen && !box;
        SleepMs(100);
    }
    XCloseDisplay(display);
    return gone;
}

// An Xorg (or, failing that, Xvfb) without GLX for the whole suite; the
// display helpers talk to it through $DISPLAY.
class WithoutGlx : public ::testing::TestWithParam<const Program*> {
protected:
    static void SetUpTestSuite()
    {
        server = StartPrivateServer(false, true);
        if (server.pid > 0) {
            UseAsTestDisplay(server);
        }
    }
    static void TearDownTestSuite() { StopPrivateServer(server); }
    void TearDown() override { EndIfRunning(watched); }
    static PrivateServer server;
    WatchedProgram watched;
};

PrivateServer WithoutGlx::server;

} // namespace

// The pixel format is the first context step that needs GLX, so that is
// where the program stops: its box, no frame, exit code 1 once the box is
// dismissed, and the user's mode as it was.
TEST_P(WithoutGlx, ShowsThePixelFormatBoxRendersNothingAndEndsWithOne)
{
    ASSERT_GT(server.pid, 0) << "no X server without GLX could be started";
    const Program& program = *GetParam();
    const ScreenSize before = CurrentScreenMode();
    watched = StartWatched(program.path);
    if (program.hasNotice) {
        Window notice = WaitForWindowNamed(kNoticeCaption, 15000);
        ASSERT_NE(notice, 0u) << ReadOutput(watched.process);
        ASSERT_TRUE(PressUntilGone(notice, XK_Return));
    }
    Window box = WaitForWindowNamed("Error", 15000);
    ASSERT_NE(box, 0u) << ReadOutput(watched.process);
    FrameStats stats = ReadStats(watched);
    EXPECT_EQ(stats.boxCaption, "Error");
    EXPECT_EQ(stats.boxText, "Can't find suitable PixelFormat");
    EXPECT_EQ(stats.boxes, program.hasNotice ? 2u : 1u);
    EXPECT_EQ(FindWindowNamed("Brannok"), 0u) << "the box comes before the window is shown";
    ASSERT_TRUE(PressUntilGone(box, XK_Return));

    ChildExit end = WaitForExit(watched.process, 15000);
    ASSERT_TRUE(end.exited) << "still running after the box was dismissed";
    EXPECT_EQ(end.signal, 0);
    EXPECT_EQ(end.code, 1);
    EXPECT_EQ(ReadStats(watched).frames, 0u) << "a frame was presented";
    std::string output = ReadOutput(watched.process);
    EXPECT_FALSE(HasSanitizerReport(output)) << output;
    ScreenSize after = CurrentScreenMode();
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, WithoutGlx, ::testing::Values(&kYlvento, &kQuorvane),
                         NameOf);

// The X server ends under a running program, while it renders and, for
// quorvane, while its notice is up: the process must end by itself, at
// once, without a crash.
struct ServerLossCase {
    const Program* program;
    bool whileNoticeIsUp;
};

class ServerGoesAway : public ::testing::TestWithParam<ServerLossCase> {
protected:
    void TearDown() override
    {
        EndIfRunning(watched);
        StopPrivateServer(server);
    }
    PrivateServer server;
    WatchedProgram watched;
};

TEST_P(ServerGoesAway, TheProgramEndsWithoutHangingOrCrashing)
{
    const ServerLossCase& c = GetParam();
    server = StartPrivateServer(true, false);
    ASSERT_GT(server.pid, 0) << "no private X server";
    watched = StartWatched(c.program->path, {"DISPLAY=" + DisplayName(server), "LC_ALL=C.UTF-8"});
    if (c.whileNoticeIsUp) {
        ASSERT_TRUE(WaitUntil([&] { return ReadStats(watched).boxes == 1; }, 15000));
        SleepMs(300);
    } else {
        if (c.program->hasNotice) {
            ASSERT_TRUE(DismissNoticeOn(server)) << ReadOutput(watched.process);
        }
        ASSERT_TRUE(WaitForFrames(watched, 5, 20000)) << ReadOutput(watched.process);
    }
    StopPrivateServer(server);

    ChildExit end = WaitForExit(watched.process, 5000);
    ASSERT_TRUE(end.exited) << "still running 5 s after the display server went away";
    EXPECT_EQ(end.signal, 0) << "ended by a signal";
    EXPECT_FALSE(end.coreDumped);
    std::string output = ReadOutput(watched.process);
    EXPECT_NE(output.find("X connection"), std::string::npos) << output;
    EXPECT_FALSE(HasSanitizerReport(output)) << output;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ServerGoesAway,
    ::testing::Values(ServerLossCase{&kYlvento, false}, ServerLossCase{&kQuorvane, false},
                      ServerLossCase{&kQuorvane, true}),
    [](const ::testing::TestParamInfo<ServerLossCase>& info) {
        return std::string(info.param.program->name) +
               (info.param.whileNoticeIsUp ? "_NoticeUp" : "_Rendering");
    });
