// The Windows build under Wine on an X server of the test's own without
// GLX: Wine finds no pixel format, so the program shows its real error box
// while the server is still in its own mode, and dismissing it ends the
// program with exit code 1.
#include "demo_programs.h"
#include "watched_program.h"
#include "wine_session.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdio>
#include <string>

namespace {

const int kStartMs = 60000;

class WithoutGlxUnderWine : public WithoutGlxSuite {
protected:
    // The test's Wine session, Wine's desktop process included, runs on this
    // server (the suite made it the display).
    void SetUp() override
    {
        RequireWine();
        if (!HasFatalFailure() && server.pid > 0) {
            // Wine's desktop process records the mode the screen shows when
            // it starts: the server's own, whatever a test before left.
            RestoreDesktopMode();
            StartWineSession();
        }
    }
    void TearDown() override
    {
        EndIfRunning(child);
        std::remove(child.outputPath.c_str());
        EndWineProcesses();
    }
    ChildProcess child;
};

} // namespace

TEST_P(WithoutGlxUnderWine, ShowsThePixelFormatBoxAndOkEndsWithOne)
{
    ASSERT_GT(server.pid, 0) << "no X server without GLX could be started";
    const Program& program = *GetParam();
    child = StartProgramUnderWine(program);
    if (program.hasNotice) {
        ASSERT_TRUE(DismissNotice(kStartMs)) << DescribeProgram(child);
    }
    Window box = WaitForWindowNamed(kFailureBoxCaption, kStartMs);
    ASSERT_NE(box, 0u) << "no box captioned " << kFailureBoxCaption << " within "
                       << kStartMs / 1000 << " s: " << DescribeProgram(child);
    ASSERT_TRUE(WaitUntil([&] { return IsMapped(box); }, kStartMs)) << "the box was never shown";
    const ScreenSize whileBoxIsUp = CurrentScreenMode();
    std::vector<ProbedWindow> boxes = ProbeWindows(kFailureBoxCaption);
    ASSERT_EQ(boxes.size(), 1u) << "one box captioned " << kFailureBoxCaption;
    EXPECT_EQ(boxes[0].className, "#32770");
    EXPECT_EQ(boxes[0].text, kPixelFormatFailure);
    // The box comes from inside the window's creation: the window exists,
    // but is not shown yet.
    Window window = FindWindowNamed(kWindowTitle);
    EXPECT_TRUE(window == 0 || !IsMapped(window)) << "the window was shown before the box";
    for (const ProbedWindow& early : ProbeWindows(kWindowTitle)) {
        EXPECT_FALSE(early.visible) << "the window was shown before the box";
    }
    ASSERT_TRUE(PressUntilGone(box, XK_Return));

    ProgramEnd end = WaitForProgramEnd(child, kStartMs);
    ASSERT_TRUE(end.ended) << "still running " << kStartMs / 1000
                           << " s after the box was dismissed: " << DescribeProgram(child);
    EXPECT_EQ(end.code, 1) << DescribeProgram(child);
    // On a server that cannot switch (Xvfb) the mode is the same whatever
    // the program does: the test is marked skipped for this check.
    if (ScreenModeCheckable()) {
        EXPECT_EQ(whileBoxIsUp.width, kDesktopMode.width)
            << "the display was switched before the box";
        EXPECT_EQ(whileBoxIsUp.height, kDesktopMode.height)
            << "the display was switched before the box";
    }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, WithoutGlxUnderWine,
                         ::testing::Values(&kYlvento, &kQuorvane),
                         [](const ::testing::TestParamInfo<const Program*>& info) {
                             return std::string(info.param->name);
                         });

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!TakeWineArguments(argc, argv)) {
        return 2;
    }
    return RUN_ALL_TESTS();
}
