// Faults that need an X server of the test's own: one without GLX, where
// the rendering context cannot be set up, and one that goes away while a
// program runs.
#include "demo_programs.h"
#include "watched_program.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>

namespace {

// How long a program may take to end once its display server has gone.
constexpr int kEndAfterLossMs = 15000;

std::string NameOf(const ::testing::TestParamInfo<const Program*>& info)
{
    return info.param->name;
}

// Dismisses quorvane's notice on the given server. The display helpers
// keep one connection to $DISPLAY for the process; a server that is about to
// be killed is driven from a process of its own, the scripts' dismisser.
bool DismissNoticeOn(const PrivateServer& server)
{
    ChildProcess dismisser = StartProgram(DISMISS_NOTICE_PATH, {"15"},
                                          {"DISPLAY=" + DisplayName(server)});
    ChildExit end = WaitForExit(dismisser, 60000);
    return end.exited && end.code == 0;
}

// Xlib reports a lost server in one of two forms, depending on the error
// left by the failed read or write: "X connection to :1 broken (...)" for a
// broken pipe, "XIO:  fatal IO error 11 (...) on X server \":1\"" for any
// other. Either names the server.
bool ReportsLostServer(const std::string& output, const std::string& display)
{
    const bool broken = output.find("X connection to " + display + " broken") != std::string::npos;
    const bool fatalIo = output.find("XIO:") != std::string::npos &&
                         output.find("on X server \"" + display + "\"") != std::string::npos;
    return broken || fatalIo;
}

class WithoutGlx : public WithoutGlxSuite {
protected:
    // Each test starts on the server's own mode, whatever a test before left.
    void SetUp() override { RestoreDesktopMode(); }
    void TearDown() override { EndIfRunning(watched); }
    WatchedProgram watched;
};

} // namespace

// The pixel format is the first context step that needs GLX, so that is
// where the program stops: its box, shown while the server is still in its
// own mode, no frame, exit code 1 once the box is dismissed, and the user's
// mode as it was.
TEST_P(WithoutGlx, ShowsThePixelFormatBoxRendersNothingAndEndsWithOne)
{
    ASSERT_GT(server.pid, 0) << "no X server without GLX could be started";
    const Program& program = *GetParam();
    const ScreenSize before = CurrentScreenMode();
    watched = StartWatched(program);
    if (program.hasNotice) {
        ASSERT_TRUE(DismissNotice(15000)) << ReadOutput(watched.process);
    }
    Window box = WaitForWindowNamed(kFailureBoxCaption, 15000);
    ASSERT_NE(box, 0u) << ReadOutput(watched.process);
    ASSERT_TRUE(WaitUntil([&] { return IsMapped(box); }, 15000)) << "the box was never shown";
    const ScreenSize whileBoxIsUp = CurrentScreenMode();
    FrameStats stats = ReadStats(watched);
    EXPECT_EQ(stats.boxCaption, kFailureBoxCaption);
    EXPECT_EQ(stats.boxText, kPixelFormatFailure);
    EXPECT_EQ(stats.boxes, program.hasNotice ? 2u : 1u);
    EXPECT_EQ(FindWindowNamed(kWindowTitle), 0u) << "the box comes before the window is shown";
    ASSERT_TRUE(PressUntilGone(box, XK_Return));

    ChildExit end = WaitForExit(watched.process, 15000);
    ASSERT_TRUE(end.exited) << "still running after the box was dismissed";
    EXPECT_EQ(end.signal, 0);
    EXPECT_EQ(end.code, 1);
    EXPECT_EQ(ReadStats(watched).frames, 0u) << "a frame was presented";
    std::string output = ReadOutput(watched.process);
    EXPECT_FALSE(HasSanitizerReport(output)) << output;
    // On a server that cannot switch (Xvfb) the mode is the same whatever
    // the program does: the test is marked skipped for these checks.
    if (ScreenModeCheckable()) {
        EXPECT_EQ(before.width, kDesktopMode.width);
        EXPECT_EQ(before.height, kDesktopMode.height);
        EXPECT_EQ(whileBoxIsUp.width, kDesktopMode.width)
            << "the display was switched before the box";
        EXPECT_EQ(whileBoxIsUp.height, kDesktopMode.height)
            << "the display was switched before the box";
        ScreenSize after = CurrentScreenMode();
        EXPECT_EQ(after.width, before.width);
        EXPECT_EQ(after.height, before.height);
    }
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
    watched = StartWatched(*c.program, {"DISPLAY=" + DisplayName(server), "LC_ALL=C.UTF-8"});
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

    // A bound on a hang, not on speed: the sanitized program's exit (the
    // leak check among it) takes seconds on a loaded machine.
    ChildExit end = WaitForExit(watched.process, kEndAfterLossMs);
    ASSERT_TRUE(end.exited) << "still running " << kEndAfterLossMs / 1000
                            << " s after the display server went away";
    EXPECT_EQ(end.signal, 0) << "ended by a signal";
    EXPECT_FALSE(end.coreDumped);
    std::string output = ReadOutput(watched.process);
    EXPECT_TRUE(ReportsLostServer(output, DisplayName(server))) << output;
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
