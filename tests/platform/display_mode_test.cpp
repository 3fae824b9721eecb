// Temporary display-mode switches: applied to the program's window when it
// is shown, undone by the no-record call (as often as it is made), refused
// for sizes the display lacks, and undone by the layer when the process
// dies with the switch still in force.
#include "layer_fixture.h"
#include "x_display.h"

#include <csignal>

namespace {

class DisplayModeTest : public LayerTest {
protected:
    void SetUp() override
    {
        if (!ModeSwitchAvailable()) {
            GTEST_SKIP() << "the test display cannot switch modes (Xvfb)";
        }
        LayerTest::SetUp();
    }

    static bool ScreenIs(int width, int height)
    {
        return WaitUntil(
            [&] {
                ScreenSize now = CurrentScreenMode();
                return now.width == width && now.height == height;
            },
            3000);
    }

    static DEVMODEA Mode(DWORD width, DWORD height)
    {
        DEVMODEA mode = {};
        mode.dmSize = sizeof(mode);
        mode.dmPelsWidth = width;
        mode.dmPelsHeight = height;
        mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
        return mode;
    }
};

} // namespace

TEST_F(DisplayModeTest, SwitchWaitsForTheWindowAndRestoresAsOftenAsAsked)
{
    DEVMODEA mode = Mode(800, 600);
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    EXPECT_TRUE(ScreenIs(1280, 1024)) << "no window shown yet";

    HWND window = MakeWindow();
    ShowWindow(window, SW_SHOW);
    EXPECT_TRUE(ScreenIs(800, 600));

    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
        EXPECT_TRUE(ScreenIs(1280, 1024));
    }
}

TEST_F(DisplayModeTest, SizesTheDisplayLacksAndOtherFlagsAreRefused)
{
    HWND window = MakeWindow();
    ShowWindow(window, SW_SHOW);
    DEVMODEA odd = Mode(799, 601);
    EXPECT_EQ(ChangeDisplaySettingsA(&odd, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    DEVMODEA good = Mode(800, 600);
    EXPECT_EQ(ChangeDisplaySettingsA(&good, 0), DISP_CHANGE_BADPARAM)
        << "a permanent change of the user's settings is not offered";
    DEVMODEA wrongSize = good;
    wrongSize.dmSize = 12;
    EXPECT_EQ(ChangeDisplaySettingsA(&wrongSize, CDS_FULLSCREEN), DISP_CHANGE_BADPARAM);
    EXPECT_TRUE(ScreenIs(1280, 1024));
}

using DisplayModeDeathTest = DisplayModeTest;

TEST_F(DisplayModeDeathTest, ACrashWithTheSwitchInForceGivesTheModeBack)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SeamResetPlatform();
            HWND window = MakeWindow("Crashing");
            DEVMODEA mode = Mode(800, 600);
            ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
            ShowWindow(window, SW_SHOW);
            if (!ScreenIs(800, 600)) {
                std::_Exit(0); // not switched: the death test then fails
            }
            std::raise(SIGSEGV);
        },
        "");
    EXPECT_TRUE(ScreenIs(1280, 1024));
}
