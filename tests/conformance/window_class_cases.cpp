// Window classes: registration, a duplicate, and what the cursor lookup gives.
#include "conformance.h"

namespace {

LRESULT CALLBACK PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

WNDCLASSA ClassNamed(const char* name)
{
    WNDCLASSA windowClass = {};
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = PlainProcedure;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    return windowClass;
}

} // namespace

CONFORMANCE_CASE(RegisterClassTwice)
{
    WNDCLASSA windowClass = ClassNamed("ConformanceTwice");
    EXPECT_TRUE(RegisterClassA(&windowClass) != 0);
    EXPECT_RESULT(RegisterClassA(&windowClass), 0);
}

CONFORMANCE_CASE(ArrowCursor)
{
    EXPECT_TRUE(LoadCursorA(nullptr, IDC_ARROW) != nullptr);
}
