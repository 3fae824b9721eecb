// The thread's queue and the three ways a message reaches a procedure:
// SendMessageA (now), DispatchMessageA (a taken message) and the default
// handling of DefWindowProcA; the quit message behind posted messages; and
// what a bad window gets from each.
#include "conformance.h"
#include "test_windows.h"

namespace {

UINT lastMessage = 0;
WPARAM lastWParam = 0;

// Answers every message with a value derived from it, so a result that did
// not come from this procedure shows.
LRESULT CALLBACK AnsweringProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR || message == WM_DESTROY) {
        lastMessage = message;
        lastWParam = wParam;
        return static_cast<LRESULT>(0x100 + message + wParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

struct TakenMessage {
    BOOL result;
    UINT message;
    WPARAM wParam;
    bool hasWindow;
};

TakenMessage Take()
{
    MSG message = {};
    BOOL result = GetMessageA(&message, nullptr, 0, 0);
    return {result, message.message, message.wParam, message.hwnd != nullptr};
}

} // namespace

CONFORMANCE_CASE(SendRunsTheProcedureBeforeReturning)
{
    HWND window = MakeTestWindow("ConformanceAnswering", AnsweringProcedure);
    lastMessage = 0;
    EXPECT_RESULT(SendMessageA(window, WM_DESTROY, 5, 6), 0x100 + WM_DESTROY + 5);
    EXPECT_RESULT(lastMessage, WM_DESTROY);
    EXPECT_RESULT(lastWParam, 5);
    MSG message;
    EXPECT_RESULT(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE), FALSE);
    DestroyTestWindow(window);
}

CONFORMANCE_CASE(DispatchRunsTheProcedureOfTheMessagesWindow)
{
    HWND window = MakeTestWindow("ConformanceAnswering", AnsweringProcedure);
    HWND stale = MakeStaleWindow();
    struct {
        HWND window;
        LRESULT expected;
    } const kCases[] = {
        {window, 0x100 + WM_CHAR + 'x'},
        {stale, 0},   // a window that has gone
        {nullptr, 0}, // a thread message has no procedure to run
    };
    for (const auto& dispatched : kCases) {
        MSG message = {};
        message.hwnd = dispatched.window;
        message.message = WM_CHAR;
        message.wParam = 'x';
        EXPECT_RESULT(DispatchMessageA(&message), dispatched.expected);
    }
    DestroyTestWindow(window);
}

CONFORMANCE_CASE(DefaultHandlingResults)
{
    HWND window = MakeTestWindow("ConformanceAnswering", AnsweringProcedure);
    const UINT kMessages[] = {WM_CREATE, WM_DESTROY, WM_CHAR, WM_MOUSEMOVE};
    for (UINT message : kMessages) {
        EXPECT_RESULT(DefWindowProcA(window, message, 'a', 0), 0);
    }
    // The default for a close request is to destroy the window.
    EXPECT_RESULT(DefWindowProcA(window, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(GetDC(window) == nullptr);
    EXPECT_RESULT(SendMessageA(window, WM_CHAR, 'x', 0), 0);
}

CONFORMANCE_CASE(QuitComesBehindPostedMessages)
{
    HWND window = MakeTestWindow("ConformanceAnswering", AnsweringProcedure);
    DrainQueue();
    EXPECT_TRUE(PostMessageA(window, WM_CHAR, 'a', 0) != FALSE);
    PostQuitMessage(3);
    // Posted after the quit, yet taken before it: the quit message is made
    // only once no posted message is left.
    EXPECT_TRUE(PostMessageA(window, WM_CHAR, 'b', 0) != FALSE);

    MSG message = {};
    EXPECT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) != FALSE);
    EXPECT_RESULT(message.wParam, 'a');
    const TakenMessage kExpected[] = {
        {TRUE, WM_CHAR, 'a', true},
        {TRUE, WM_CHAR, 'b', true},
        {FALSE, WM_QUIT, 3, false},
    };
    for (const TakenMessage& expected : kExpected) {
        EXPECT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) != FALSE);
        EXPECT_RESULT(message.message, expected.message);
        TakenMessage taken = Take();
        EXPECT_RESULT(taken.result, expected.result);
        EXPECT_RESULT(taken.message, expected.message);
        EXPECT_RESULT(taken.wParam, expected.wParam);
        EXPECT_RESULT(taken.hasWindow, expected.hasWindow);
    }
    EXPECT_RESULT(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE), FALSE);
    DestroyTestWindow(window);
}

CONFORMANCE_CASE(QuitPostedTwiceArrivesOnceWithTheLastCode)
{
    DrainQueue();
    PostQuitMessage(1);
    PostQuitMessage(2);
    MSG message = {};
    EXPECT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != FALSE);
    EXPECT_RESULT(message.message, WM_QUIT);
    EXPECT_RESULT(message.wParam, 2);
    EXPECT_RESULT(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE), FALSE);
}

CONFORMANCE_CASE(QueueCallsRefuseABadWindow)
{
    HWND stale = MakeStaleWindow();
    MSG message;
    EXPECT_RESULT(GetMessageA(&message, stale, 0, 0), -1);
    EXPECT_RESULT(PeekMessageA(&message, stale, 0, 0, PM_REMOVE), FALSE);
    EXPECT_RESULT(SendMessageA(stale, WM_CHAR, 'x', 0), 0);
    EXPECT_RESULT(PostMessageA(stale, WM_CHAR, 'x', 0), FALSE);
}
