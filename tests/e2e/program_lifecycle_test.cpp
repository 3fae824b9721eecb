// Both programs as a user meets them on the test display: the start-up
// notice (quorvane), one borderless 800 x 600 window at the top-left corner
// in an 800 x 600 screen mode, and every way of ending the program giving
// exit code 1 and the user's mode back.
#include "demo_programs.h"
#include "child_process.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <csignal>

#include <algorithm>
#include <string>

namespace {

const ScreenSize kDesktop = kDesktopMode;

const int kModeChangeMs = 5000;

void ExpectScreenBecomes(ScreenSize size)
{
    ::ExpectScreenBecomes(size, kModeChangeMs);
}

// Waits for the notice, checks that nothing else has happened yet, and
// dismisses it with the given key.
void CheckAndDismissNotice(unsigned long key)
{
    Window box = WaitForWindowNamed(kNoticeCaption, 15000);
    ASSERT_NE(box, 0u) << "no start-up notice";
    EXPECT_EQ(FindWindowNamed(kWindowTitle), 0u) << "the window must wait for the notice";
    if (ScreenModeCheckable()) {
        EXPECT_TRUE(ScreenModeIs(kDesktop)) << "the display must not switch before the notice";
    }
    EXPECT_TRUE(PressUntilGone(box, key)) << "the notice did not go away";
}

// Starts the program and brings it to the point where it renders; returns
// its window.
Window StartRendering(const Program& program, ChildProcess& child,
                      const std::vector<std::string>& args = {})
{
    child = StartProgram(program.path, args);
    if (program.hasNotice) {
        CheckAndDismissNotice(XK_Return);
    }
    Window window = WaitForWindowNamed(kWindowTitle, 15000);
    EXPECT_NE(window, 0u) << ReadOutput(child);
    if (window) {
        EXPECT_TRUE(WaitUntil([&] { return FocusedWindow() == window; }, 5000))
            << "the program gives its window the keyboard";
    }
    return window;
}

void ExpectWindowCoversTheScreen(Window window)
{
    ::ExpectWindowCoversTheScreen(window, {800, 600}, kModeChangeMs);
}

void ExpectNormalQuit(ChildProcess& child)
{
    ChildExit end = WaitForExit(child, 15000);
    ASSERT_TRUE(end.exited) << "still running";
    EXPECT_EQ(end.signal, 0);
    EXPECT_EQ(end.code, 1) << ReadOutput(child);
    ExpectScreenBecomes(kDesktop);
}

enum class Ending { EscapeKey, CloseRequest, Terminate, Interrupt };

struct LifecycleCase {
    const Program* program;
    Ending ending;
};

std::string NameOf(const ::testing::TestParamInfo<LifecycleCase>& info)
{
    const char* endings[] = {"Escape", "CloseRequest", "Sigterm", "Sigint"};
    return std::string(info.param.program->name) + "_" +
           endings[static_cast<int>(info.param.ending)];
}

class ProgramLifecycle : public ::testing::TestWithParam<LifecycleCase> {};

} // namespace

TEST_P(ProgramLifecycle, RunsFullScreenAndQuitsWithCodeOneRestoringTheMode)
{
    const LifecycleCase& c = GetParam();
    ChildProcess child;
    Window window = StartRendering(*c.program, child);
    ASSERT_NE(window, 0u);
    ExpectWindowCoversTheScreen(window);
    SleepMs(300);
    switch (c.ending) {
    case Ending::EscapeKey:
        TypeKey(XK_Escape);
        break;
    case Ending::CloseRequest:
        SendCloseRequest(window);
        break;
    case Ending::Terminate:
        SendSignal(child, SIGTERM);
        break;
    case Ending::Interrupt:
        SendSignal(child, SIGINT);
        break;
    }
    ExpectNormalQuit(child);
}

INSTANTIATE_TEST_SUITE_P(
    BothPrograms, ProgramLifecycle,
    ::testing::Values(LifecycleCase{&kYlvento, Ending::EscapeKey},
                      LifecycleCase{&kYlvento, Ending::CloseRequest},
                      LifecycleCase{&kYlvento, Ending::Terminate},
                      LifecycleCase{&kYlvento, Ending::Interrupt},
                      LifecycleCase{&kQuorvane, Ending::EscapeKey},
                      LifecycleCase{&kQuorvane, Ending::CloseRequest},
                      LifecycleCase{&kQuorvane, Ending::Terminate},
                      LifecycleCase{&kQuorvane, Ending::Interrupt}),
    NameOf);

TEST(ProgramStart, CommandLineArgumentsChangeNothing)
{
    for (const Program* program : {&kYlvento, &kQuorvane}) {
        SCOPED_TRACE(program->name);
        ChildProcess child;
        Window window = StartRendering(*program, child, {"-window", "640x480", "/?"});
        ASSERT_NE(window, 0u);
        ExpectWindowCoversTheScreen(window);
        TypeKey(XK_Escape);
        ExpectNormalQuit(child);
    }
}

TEST(ProgramStart, WithoutADisplayServerBothEndWithZeroAndOneLine)
{
    for (const Program* program : {&kYlvento, &kQuorvane}) {
        SCOPED_TRACE(program->name);
        ChildProcess child = StartProgram(program->path, {}, {"DISPLAY=:249", "WAYLAND_DISPLAY="});
        ChildExit end = WaitForExit(child, 15000);
        ASSERT_TRUE(end.exited);
        EXPECT_EQ(end.code, 0);
        std::string output = ReadOutput(child);
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
        EXPECT_NE(output.find("cannot open a window"), std::string::npos) << output;
    }
}

TEST(ProgramStart, LosingTheFocusNeitherMinimisesNorGivesUpTheMode)
{
    ChildProcess child;
    Window window = StartRendering(kYlvento, child);
    ASSERT_NE(window, 0u);
    ExpectWindowCoversTheScreen(window);
    Window other = OpenOtherWindow();
    ASSERT_EQ(FocusedWindow(), other);
    SleepMs(500);
    EXPECT_TRUE(IsMapped(window));
    ExpectScreenBecomes({800, 600});
    FocusWindow(window);
    TypeKey(XK_Escape);
    ExpectNormalQuit(child);
}

TEST(StartupNotice, EscapeDismissesTheNoticeWithoutEndingTheProgram)
{
    ChildProcess child = StartProgram(kQuorvane.path, {});
    CheckAndDismissNotice(XK_Escape);
    Window window = WaitForWindowNamed(kWindowTitle, 15000);
    ASSERT_NE(window, 0u) << ReadOutput(child);
    ExpectWindowCoversTheScreen(window);
    ASSERT_TRUE(WaitUntil([&] { return FocusedWindow() == window; }, 5000));
    TypeKey(XK_Escape);
    ExpectNormalQuit(child);
}

TEST(StartupNotice, SignalWhileTheNoticeIsUpEndsTheProcessAtOnce)
{
    for (int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        ChildProcess child = StartProgram(kQuorvane.path, {});
        ASSERT_NE(WaitForWindowNamed(kNoticeCaption, 15000), 0u);
        SendSignal(child, signalNumber);
        ChildExit end = WaitForExit(child, 5000);
        ASSERT_TRUE(end.exited) << "hung in the notice";
        EXPECT_EQ(end.signal, signalNumber);
        EXPECT_FALSE(end.coreDumped);
        EXPECT_TRUE(WaitUntil([] { return FindWindowNamed(kNoticeCaption) == 0; }, 3000))
            << "the box must not outlive the program";
        EXPECT_EQ(FindWindowNamed(kWindowTitle), 0u);
        if (ScreenModeCheckable()) {
            EXPECT_TRUE(ScreenModeIs(kDesktop));
        }
    }
}
