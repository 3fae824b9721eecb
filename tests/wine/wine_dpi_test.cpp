// Both Windows programs at 144 DPI (a display scaled to 150 %, Wine's
// LogPixels setting): the program's manifest declares it DPI-aware, so
// Windows neither scales its window nor its coordinates. The window is
// still 800 x 600 pixels at (0, 0), as X and the Windows side both see it,
// the display switches to 800 x 600, and Windows gives the window the 144
// DPI with per-monitor awareness. The resources themselves are read back by
// tests/windows/resources_test.py.
#include "demo_programs.h"
#include "program_session.h"
#include "wine_session.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr unsigned kScaledDpi = 144;
constexpr int kPerMonitorAware = 2;
const char kDesktopKey[] = "HKCU\\Control Panel\\Desktop";

// Runs Wine's reg with the arguments and waits for it; true when it
// reports success.
bool RunReg(const std::vector<std::string>& args)
{
    ChildProcess reg = StartUnderWine("reg", args);
    ChildExit end = WaitForExit(reg, 60000);
    std::string output = ReadOutput(reg);
    std::remove(reg.outputPath.c_str());
    EXPECT_TRUE(end.exited && end.code == 0) << "reg " << args[0] << ": " << output;
    return end.exited && end.code == 0;
}

class AtScaledDpi : public ::testing::TestWithParam<const Program*> {
protected:
    void SetUp() override
    {
        RequireWine();
        if (HasFatalFailure()) {
            return;
        }
        if (ModeSwitchAvailable() && !ScreenModeIs(kDesktopMode)) {
            SetScreenMode(kDesktopMode);
        }
        // Wine reads the setting when a session starts: set it before.
        EndWineProcesses();
        scaled = RunReg({"add", kDesktopKey, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                         std::to_string(kScaledDpi), "/f"});
        ASSERT_TRUE(scaled);
        EndWineProcesses();
        StartWineSession();
    }
    void TearDown() override
    {
        EndIfRunning(session);
        EndWineProcesses();
        std::remove(session.process.outputPath.c_str());
        // The prefix's other tests run at Wine's own 96 DPI, which the
        // prefix had without the value.
        if (scaled) {
            RunReg({"delete", kDesktopKey, "/v", "LogPixels", "/f"});
            EndWineProcesses();
        }
        if (ModeSwitchAvailable() && !ScreenModeIs(kDesktopMode)) {
            SetScreenMode(kDesktopMode);
        }
    }
    ProgramSession session;
    bool scaled = false;
};

TEST_P(AtScaledDpi, TheWindowKeepsItsPixelsAndTheModeSwitches)
{
    Window window = StartToWindow(session, *GetParam(), WineLauncher());
    ASSERT_NE(window, 0u);
    // X's view: 800 x 600 at (0, 0), covering the screen in the programs' mode.
    ExpectWindowCoversTheScreen(session, window);

    std::vector<ProbedWindow> windows = ProbeWindows(kWindowTitle);
    ASSERT_EQ(windows.size(), 1u) << "one window titled " << kWindowTitle;
    const ProbedWindow& seen = windows[0];
    EXPECT_EQ(seen.dpi, kScaledDpi) << "the setting did not reach the program";
    EXPECT_EQ(seen.awareness, kPerMonitorAware);
    EXPECT_EQ(seen.x, 0);
    EXPECT_EQ(seen.y, 0);
    EXPECT_EQ(seen.width, kProgramMode.width);
    EXPECT_EQ(seen.height, kProgramMode.height);

    EndAs(session, window, Ending::EscapeKey);
    ExpectNormalQuit(session);
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, AtScaledDpi, ::testing::Values(&kQuorvane, &kYlvento),
                         [](const ::testing::TestParamInfo<const Program*>& info) {
                             return std::string(info.param->name);
                         });

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!TakeWineArguments(argc, argv)) {
        return 2;
    }
    return RUN_ALL_TESTS();
}
