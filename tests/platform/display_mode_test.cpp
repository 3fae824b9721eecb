// Temporary display-mode switches: applied to the program's window when it
// is shown, undone by the no-record call (as often as it is made), refused
// for sizes the display lacks, and undone by the layer when the process
// dies with the switch still in force.
#include "layer_fixture.h"
#include "screen_mode.h"
#include "x_display.h"

#include <csignal>

namespace {

class DisplayModeTest : public LayerTest {
protected:
    void SetUp() override
    {
        // Skipped, with the reason, where the display cannot switch.
        if (!ScreenModeCheckable()) {
            return;
        }
        LayerTest::SetUp();
    }

    static bool ScreenIs(ScreenSize size)
    {
        return WaitUntil([&] { return ScreenModeIs(size); }, 3000);
    }

    static DEVMODEA Mode(ScreenSize size) { return ScreenModeOfSize(size.width, size.height); }
};

} // namespace

TEST_F(DisplayModeTest, SwitchWaitsForTheWindowAndRestoresAsOftenAsAsked)
{
    DEVMODEA mode = Mode(kProgramMode);
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    EXPECT_TRUE(ScreenIs(kDesktopMode)) << "no window shown yet";

    HWND window = MakeWindow();
    ShowWindow(window, SW_SHOW);
    EXPECT_TRUE(ScreenIs(kProgramMode));

    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
        EXPECT_TRUE(ScreenIs(kDesktopMode));
    }
}

TEST_F(DisplayModeTest, SizesTheDisplayLacksAndOtherFlagsAreRefused)
{
    HWND window = MakeWindow();
    ShowWindow(window, SW_SHOW);
    DEVMODEA odd = ScreenModeOfSize(kProgramMode.width - 1, kProgramMode.height + 1);
    EXPECT_EQ(ChangeDisplaySettingsA(&odd, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    DEVMODEA good = Mode(kProgramMode);
    EXPECT_EQ(ChangeDisplaySettingsA(&good, 0), DISP_CHANGE_BADPARAM)
        << "a permanent change of the user's settings is not offered";
    DEVMODEA wrongSize = good;
    wrongSize.dmSize = 12;
    EXPECT_EQ(ChangeDisplaySettingsA(&wrongSize, CDS_FULLSCREEN), DISP_CHANGE_BADPARAM);
    EXPECT_TRUE(ScreenIs(kDesktopMode));
}

using DisplayModeDeathTest = DisplayModeTest;

TEST_F(DisplayModeDeathTest, ACrashWithTheSwitchInForceGivesTheModeBack)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SeamResetPlatform();
            HWND window = MakeWindow("Crashing");
            DEVMODEA mode = Mode(kProgramMode);
            ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
            ShowWindow(window, SW_SHOW);
            if (!ScreenIs(kProgramMode)) {
                std::_Exit(0); // not switched: the death test then fails
            }
            std::raise(SIGSEGV);
        },
        "");
    EXPECT_TRUE(ScreenIs(kDesktopMode));
}
