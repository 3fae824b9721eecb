// Both programs as a user meets them on the test display: the start-up
// notice (quorvane), one borderless window at the top-left corner in the
// programs' screen mode, and every way of ending the program giving exit
// code 1 and the user's mode back (program_session.h).
#include "child_process.h"
#include "demo_programs.h"
#include "program_session.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <csignal>

#include <algorithm>
#include <string>

namespace {

// Runs its body once per SessionCase, a program paired with a way of ending it. TearDown also runs
// after a failed ASSERT has left the body early, so a program still up then does not stay on the
// display for the next test.
class ProgramLifecycle : public ::testing::TestWithParam<SessionCase> {
protected:
    void TearDown() override { EndIfRunning(session); }
    ProgramSession session;
};

// The same clean-up for tests that take no parameter and choose their programs themselves.
class ProgramStart : public ::testing::Test {
protected:
    void TearDown() override { EndIfRunning(session); }
    ProgramSession session;
};

using StartupNotice = ProgramStart;

} // namespace

TEST_P(ProgramLifecycle, RunsFullScreenAndQuitsWithCodeOneRestoringTheMode)
{
    const SessionCase& c = GetParam();
    Window window = StartToWindow(session, *c.program, NativeLauncher());
    ASSERT_NE(window, 0u);
    ExpectWindowCoversTheScreen(session, window);
    // The ending is asked for only after the window has been up a while longer, not in the instant
    // it appears.
    SleepMs(300);
    EndAs(session, window, c.ending);
    ExpectNormalQuit(session);
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ProgramLifecycle,
                         ::testing::ValuesIn(CasesOf({Ending::EscapeKey, Ending::CloseRequest,
                                                      Ending::Terminate, Ending::Interrupt})),
                         SessionCaseName);

TEST_F(ProgramStart, CommandLineArgumentsChangeNothing)
{
    // Both rounds share the one session, so the first program must have quit before the second
    // starts. A failed ASSERT ends the whole test, not just its round.
    for (const Program* program : {&kYlvento, &kQuorvane}) {
        SCOPED_TRACE(program->name);
        StartRequest request;
        request.args = {"-window", "640x480", "/?"};
        Window window = StartToWindow(session, *program, NativeLauncher(), request);
        ASSERT_NE(window, 0u);
        ExpectWindowCoversTheScreen(session, window);
        EndAs(session, window, Ending::EscapeKey);
        ExpectNormalQuit(session);
    }
}

// Without a window the programs end with 0 after one line saying why: that
// no display is set, or which display could not be opened.
TEST_F(ProgramStart, WithoutADisplayServerBothEndWithZeroAndOneLine)
{
    struct NoDisplayCase {
        const char* setting; // how DISPLAY is given (sh syntax)
        std::string line;    // what follows "<program>: "
    };
    // The last line stops after its colon because only the beginning of the output is compared;
    // the reason that follows is left open.
    const NoDisplayCase cases[] = {
        {"unset DISPLAY", "cannot open a window: no display is set (DISPLAY is not set)"},
        {"DISPLAY=", "cannot open a window: no display is set (DISPLAY is empty)"},
        {"DISPLAY=:249", "cannot open a window on display \":249\": "},
    };
    for (const Program* program : {&kYlvento, &kQuorvane}) {
        for (const NoDisplayCase& c : cases) {
            SCOPED_TRACE(std::string(program->name) + " with " + c.setting);
            // The path after the script becomes $0, and exec puts the program in the shell's
            // place, so the exit code is the program's own. Exporting DISPLAY after unset gives it
            // no value, which keeps the first case distinct from the empty one.
            ChildProcess child = StartProgram(
                "/bin/sh", {"-c", std::string(c.setting) + "; export DISPLAY; exec \"$0\"", program->path},
                {"WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="});
            ChildExit end = WaitForExit(child, 15000);
            ASSERT_TRUE(end.exited);
            EXPECT_EQ(end.code, 0);
            std::string output = ReadOutput(child);
            EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
            // rfind with position 0 can match only at the start, so this is a prefix test.
            EXPECT_EQ(output.rfind(std::string(program->path) + ": " + c.line, 0), 0u) << output;
        }
    }
}

TEST_F(ProgramStart, LosingTheFocusNeitherMinimisesNorGivesUpTheMode)
{
    Window window = StartToWindow(session, kYlvento, NativeLauncher());
    ASSERT_NE(window, 0u);
    ExpectWindowCoversTheScreen(session, window);
    Window other = OpenOtherWindow();
    // Without this the checks below could pass with the focus never lost.
    ASSERT_EQ(FocusedWindow(), other);
    // Leaves time for a late reaction to the lost focus, which a check made at once would miss.
    SleepMs(500);
    EXPECT_TRUE(IsMapped(window));
    ExpectScreenBecomes(kProgramMode, session.launcher.changeMs);
    // Key presses go to the focused window, so the focus returns before Escape is used.
    FocusWindow(window);
    EndAs(session, window, Ending::EscapeKey);
    ExpectNormalQuit(session);
}

TEST_F(StartupNotice, EscapeDismissesTheNoticeWithoutEndingTheProgram)
{
    StartSession(session, kQuorvane, NativeLauncher());
    // A fatal failure inside a helper returns only from that helper; the macro makes it stop this
    // test too.
    ASSERT_NO_FATAL_FAILURE(DismissNoticeWith(session, XK_Escape));
    Window window = WaitForProgramWindow(session);
    ASSERT_NE(window, 0u);
    ExpectWindowCoversTheScreen(session, window);
    // The same key now ends the program, where the first press closed only the notice.
    EndAs(session, window, Ending::EscapeKey);
    ExpectNormalQuit(session);
}

TEST_F(StartupNotice, SignalWhileTheNoticeIsUpEndsTheProcessAtOnce)
{
    for (int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        ChildProcess child = StartProgram(kQuorvane.path, {});
        ASSERT_NE(WaitForWindowNamed(kNoticeCaption, 15000), 0u);
        SendSignal(child, signalNumber);
        ChildExit end = WaitForExit(child, 5000);
        ASSERT_TRUE(end.exited) << "hung in the notice";
        // The process must die of the signal itself, not catch it and exit with a code.
        EXPECT_EQ(end.signal, signalNumber);
        EXPECT_FALSE(end.coreDumped);
        // Polled, as the box may vanish slightly after the process ends. One left over would also
        // satisfy the next round's wait for the notice.
        EXPECT_TRUE(WaitUntil([] { return FindWindowNamed(kNoticeCaption) == 0; }, 3000))
            << "the box must not outlive the program";
        EXPECT_EQ(FindWindowNamed(kWindowTitle), 0u);
        if (ScreenModeCheckable()) {
            EXPECT_TRUE(ScreenModeIs(kDesktopMode));
        }
    }
}
