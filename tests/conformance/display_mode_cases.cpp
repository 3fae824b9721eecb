// Temporary display-mode switches with CDS_FULLSCREEN and the return to the
// user's mode. The test display offers 800 x 600 below its 1280 x 1024
// desktop and no 1234 x 567.
#include "conformance.h"
#include "test_windows.h"

#include "screen_mode.h"

namespace {

LRESULT CALLBACK PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

CONFORMANCE_CASE(FullScreenSwitchAndRestore)
{
    // The programs' order: the window with its pixel format, then the
    // switch, then showing it.
    HWND window = MakeTestWindow("ConformanceDisplay", PlainProcedure, 800, 600);
    EXPECT_TRUE(SetProgramPixelFormat(window) != nullptr);
    struct {
        DWORD width, height;
        LONG expected;
    } const kCases[] = {
        {800, 600, DISP_CHANGE_SUCCESSFUL},
        {1234, 567, DISP_CHANGE_BADMODE},
    };
    for (const auto& request : kCases) {
        DEVMODEA mode = ScreenModeOfSize(request.width, request.height);
        EXPECT_RESULT(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), request.expected);
    }
    ShowWindow(window, SW_SHOW);
    DEVMODEA mode = ScreenModeOfSize(800, 600);
    EXPECT_RESULT(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    // Returning to the user's mode is safe to repeat.
    EXPECT_RESULT(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_RESULT(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    DrainQueue();
    DestroyTestWindow(window);
}
