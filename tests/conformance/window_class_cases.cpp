// Window classes and creation: registration and a duplicate, the cursor
// lookup, the creation message arriving before CreateWindowExA returns, a
// creation the procedure refuses, and an unknown class.
#include "conformance.h"
#include "test_windows.h"

namespace {

LRESULT CALLBACK PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// The caller registers the class itself, because MakeTestWindow drops the result of the
// registration.
WNDCLASSA ClassNamed(const char* name)
{
    WNDCLASSA windowClass = {};
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = PlainProcedure;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    return windowClass;
}

// Written by CountingProcedure and read by the case, which must reset both before it creates its
// window.
int createMessages = 0;
HWND createdWindow = nullptr;

LRESULT CALLBACK CountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        ++createMessages;
        createdWindow = window;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK RefusingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // -1 from the creation message is how a procedure refuses the window.
    return message == WM_CREATE ? -1 : DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

CONFORMANCE_CASE(RegisterClassTwice)
{
    // The class stays registered after the case, so the name must be used nowhere else or the
    // first registration would fail.
    WNDCLASSA windowClass = ClassNamed("ConformanceTwice");
    EXPECT_TRUE(RegisterClassA(&windowClass) != 0);
    EXPECT_RESULT(RegisterClassA(&windowClass), 0);
}

CONFORMANCE_CASE(ArrowCursor)
{
    EXPECT_TRUE(LoadCursorA(nullptr, IDC_ARROW) != nullptr);
}

CONFORMANCE_CASE(CreateMessageArrivesBeforeCreationReturns)
{
    createMessages = 0;
    createdWindow = nullptr;
    HWND window = MakeTestWindow("ConformanceCounting", CountingProcedure);
    // Copied before anything else is done with the window, so the count covers the creation call
    // alone.
    int seenBeforeReturn = createMessages;
    EXPECT_TRUE(window != nullptr);
    EXPECT_RESULT(seenBeforeReturn, 1);
    // The procedure was given the very handle that creation returned only later.
    EXPECT_TRUE(createdWindow == window);
    DestroyTestWindow(window);
    // Still 1, so destroying the window brought no second creation message.
    EXPECT_RESULT(createMessages, 1);
}

CONFORMANCE_CASE(CreationRefusedOrUnknownClassGivesNoWindow)
{
    // Here the class is registered, so the null comes from the procedure's -1. The second window
    // calls CreateWindowExA directly, because MakeTestWindow would register the unknown name
    // first.
    EXPECT_TRUE(MakeTestWindow("ConformanceRefusing", RefusingProcedure) == nullptr);
    EXPECT_TRUE(CreateWindowExA(0, "ConformanceNeverRegistered", "conformance", WS_POPUP, 0, 0, 64,
                                48, nullptr, nullptr, nullptr, nullptr) == nullptr);
}
