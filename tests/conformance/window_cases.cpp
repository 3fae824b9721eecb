// The window once it exists: showing, updating and focusing it, and its own
// device context (CS_OWNDC), which stays the window's until the window goes.
#include "conformance.h"
#include "test_windows.h"

namespace {

LRESULT CALLBACK PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

CONFORMANCE_CASE(ShowUpdateAndFocus)
{
    HWND window = MakeTestWindow("ConformanceShown", PlainProcedure);
    // ShowWindow answers whether the window was visible before the call.
    EXPECT_RESULT(ShowWindow(window, SW_SHOW), FALSE);
    EXPECT_TRUE(ShowWindow(window, SW_SHOW) != FALSE);
    EXPECT_TRUE(UpdateWindow(window) != FALSE);
    // Showing a top-level window activates it, and activation gives it the
    // keyboard: the focus SetFocus reports as previous is the window itself.
    EXPECT_TRUE(SetFocus(window) == window);
    EXPECT_TRUE(SetFocus(window) == window);
    DrainQueue();
    DestroyTestWindow(window);
}

CONFORMANCE_CASE(BadWindowIsRefused)
{
    HWND stale = MakeStaleWindow();
    EXPECT_RESULT(ShowWindow(stale, SW_SHOW), FALSE);
    EXPECT_RESULT_OR_WINE(UpdateWindow(stale), FALSE, TRUE,
                          "Wine's UpdateWindow redraws without checking the handle");
    EXPECT_TRUE(SetFocus(stale) == nullptr);
    EXPECT_TRUE(GetDC(stale) == nullptr);
}

CONFORMANCE_CASE(OwnDeviceContextOutlivesRelease)
{
    HWND window = MakeTestWindow("ConformanceOwnDc", PlainProcedure);
    HDC deviceContext = GetDC(window);
    EXPECT_TRUE(deviceContext != nullptr);
    EXPECT_TRUE(GetDC(window) == deviceContext);
    // Releasing an own device context does not give it up: every release
    // succeeds and the window keeps the same context.
    EXPECT_RESULT(ReleaseDC(window, deviceContext), 1);
    EXPECT_RESULT(ReleaseDC(window, deviceContext), 1);
    EXPECT_TRUE(GetDC(window) == deviceContext);
    EXPECT_RESULT(ReleaseDC(window, nullptr), 0);
    DestroyTestWindow(window);
    // With its window gone the device context is gone too.
    EXPECT_RESULT(ReleaseDC(window, deviceContext), 0);
}
