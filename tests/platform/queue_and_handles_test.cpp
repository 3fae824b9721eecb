// The layer's Windows semantics: window creation, the message queue and its
// quit message, synchronous sends, dispatch to the right procedure, and the
// way null, stale and foreign handles fail.
#include "layer_fixture.h"

#include <GL/gl.h>

#include <cstdint>

// Drives the platform layer through its Win32 and WGL calls, with a few Seam functions to start
// it, reset it and post input, and checks that results match Windows. Windows from MakeWindow
// share RecordingProcedure, which appends what it receives to the static record below; tests read
// that record to see what was delivered and when. The fixture resets the layer on both sides of a
// test, so handles and queued messages do not carry over. Tests on queued messages read them back
// with PeekMessageA and GetMessageA, peeking first where the queue may be empty.
std::vector<ReceivedMessage> LayerTest::received;

// The result is built from the message number, so a caller can tell it was handed on: WM_DESTROY
// is 2 and gives 0x102. It is also never the -1 with which a procedure refuses WM_CREATE.
LRESULT CALLBACK LayerTest::RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    received.push_back({window, message, wParam});
    return static_cast<LRESULT>(0x100 + message);
}

void LayerTest::SetUp()
{
    // A fatal failure here makes GoogleTest skip the test body, though TearDown still runs.
    ASSERT_TRUE(SeamStartPlatform()) << "the tests need the test display";
    SeamResetPlatform();
    // Cleared after the reset, so the record starts empty even if the reset delivered something.
    received.clear();
}

void LayerTest::TearDown()
{
    SeamResetPlatform();
}

// Creation is returned unchecked, so callers that depend on the window must assert on it
// themselves.
HWND LayerTest::MakeWindow(const char* className)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = RecordingProcedure;
    windowClass.lpszClassName = className;
    // The result is ignored: a second window of the same class finds the name taken, and creation
    // goes on with the class already there.
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, className, "layer test", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr,
                           nullptr, nullptr);
}

namespace {

// The values are positional: after the 16 colour bits come thirteen zeros for the channel and
// accumulation fields, then the 16 depth bits. The tests below copy this accepted descriptor and
// spoil one field at a time.
const PIXELFORMATDESCRIPTOR kDescriptor = {
    sizeof(PIXELFORMATDESCRIPTOR), 1, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
    PFD_TYPE_RGBA, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, PFD_MAIN_PLANE, 0, 0, 0, 0,
};

// Drains everything pending, as the idle loop would.
std::vector<MSG> TakeAll()
{
    std::vector<MSG> taken;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
        // The peek guarantees a message, so this call cannot block. Its result is not tested
        // because it is FALSE for WM_QUIT, which has to be collected too.
        GetMessageA(&message, nullptr, 0, 0);
        taken.push_back(message);
    }
    return taken;
}

} // namespace

TEST_F(LayerTest, CreationRunsTheCreateMessageBeforeReturning)
{
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, static_cast<UINT>(WM_CREATE));
    EXPECT_EQ(received[0].window, window);
}

TEST_F(LayerTest, ClassRegistrationFailsForDuplicatesAndIncompleteRecords)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = RecordingProcedure;
    windowClass.lpszClassName = "Skeleton";
    EXPECT_NE(RegisterClassA(&windowClass), 0);
    windowClass.lpszClassName = "SKELETON";
    EXPECT_EQ(RegisterClassA(&windowClass), 0) << "class names ignore case";
    // A fresh name, so that the refusal comes from the null procedure and not from the duplicate.
    windowClass.lpszClassName = "Other";
    windowClass.lpfnWndProc = nullptr;
    EXPECT_EQ(RegisterClassA(&windowClass), 0);
    EXPECT_EQ(RegisterClassA(nullptr), 0);
    EXPECT_EQ(CreateWindowExA(0, "Unregistered", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
}

TEST_F(LayerTest, QueueKeepsOrderAndQuitComesBehindPendingMessages)
{
    HWND window = MakeWindow();
    ASSERT_TRUE(SeamPostMessage(window, WM_CHAR, 'a', 0));
    ASSERT_TRUE(SeamPostMessage(window, WM_CHAR, 'b', 0));
    PostQuitMessage(7);
    ASSERT_TRUE(SeamPostMessage(window, WM_CHAR, 'c', 0));

    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.wParam, static_cast<WPARAM>('a')) << "peeking must not remove";
    ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.wParam, static_cast<WPARAM>('a'));
    ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.wParam, static_cast<WPARAM>('b'));
    // FALSE marks the quit message, and its wParam carries the exit code given to PostQuitMessage.
    // Taking it does not close the queue: 'c', posted later, still follows.
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), FALSE);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 7u);
    ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.wParam, static_cast<WPARAM>('c'));
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(LayerTest, QuitIsNeverLostWhenInputFillsTheQueue)
{
    HWND window = MakeWindow();
    int accepted = 0;
    // Ends only when the full queue refuses a post.
    while (SeamPostMessage(window, WM_CHAR, 'x', 0)) {
        ++accepted;
    }
    EXPECT_GT(accepted, 100);
    PostQuitMessage(0);
    std::vector<MSG> taken = TakeAll();
    // One more than was accepted: the quit message found a place although the last post had just
    // been refused.
    ASSERT_EQ(taken.size(), static_cast<std::size_t>(accepted) + 1);
    EXPECT_EQ(taken.back().message, static_cast<UINT>(WM_QUIT));
}

TEST_F(LayerTest, SendRunsTheProcedureNowAndReturnsItsResult)
{
    HWND window = MakeWindow();
    // Drops the WM_CREATE recorded while the window was made.
    received.clear();
    EXPECT_EQ(SendMessageA(window, WM_DESTROY, 5, 6), 0x100 + WM_DESTROY);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(received[0].wParam, 5u);
    MSG message;
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) << "a send is not queued";
}

TEST_F(LayerTest, DispatchGoesToTheProcedureOfTheMessagesWindow)
{
    // Static, so the lambdas can reach it without a capture; a capturing lambda would not convert
    // to a window procedure. It outlives a run, hence the clear.
    static std::vector<int> calls;
    calls.clear();
    WNDCLASSA first = {};
    first.lpfnWndProc = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        calls.push_back(1);
        return 11;
    };
    first.lpszClassName = "First";
    WNDCLASSA second = first;
    second.lpfnWndProc = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        calls.push_back(2);
        return 22;
    };
    second.lpszClassName = "Second";
    ASSERT_NE(RegisterClassA(&first), 0);
    ASSERT_NE(RegisterClassA(&second), 0);
    HWND a = CreateWindowExA(0, "First", "", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
    HWND b = CreateWindowExA(0, "Second", "", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
    // Both creations have already called the procedures.
    calls.clear();

    // Posted to the second window first, so the expected {2, 1} can only follow the messages'
    // windows, not the order of creation.
    ASSERT_TRUE(SeamPostMessage(b, WM_CHAR, 'x', 0));
    ASSERT_TRUE(SeamPostMessage(a, WM_CHAR, 'y', 0));
    PostQuitMessage(0);
    std::vector<LRESULT> results;
    for (const MSG& message : TakeAll()) {
        results.push_back(DispatchMessageA(&message));
    }
    EXPECT_EQ(calls, (std::vector<int>{2, 1}));
    EXPECT_EQ(results, (std::vector<LRESULT>{22, 11, 0})) << "the quit message has no window";
}

TEST_F(LayerTest, BadHandlesFailAsWindowsDoes)
{
    HWND window = MakeWindow();
    HDC deviceContext = GetDC(window);
    ASSERT_NE(deviceContext, nullptr);
    EXPECT_EQ(GetDC(window), deviceContext) << "an own device context is the same every time";
    // Ends the first window, leaving its two handles stale for the checks below.
    SeamResetPlatform();
    HWND stale = window;
    HDC staleDc = deviceContext;
    window = MakeWindow();
    ASSERT_NE(window, stale) << "a new window must not reuse an old handle";

    auto* garbage = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x12345678));
    auto* foreign = reinterpret_cast<HWND>(GetDC(window)); // a device context posing as a window
    auto* badGlrc = reinterpret_cast<HGLRC>(window);
    MSG message;
    for (HWND bad : {static_cast<HWND>(nullptr), stale, garbage, foreign}) {
        SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(bad));
        EXPECT_EQ(GetDC(bad), nullptr);
        EXPECT_EQ(ReleaseDC(bad, staleDc), 0);
        EXPECT_EQ(ShowWindow(bad, SW_SHOW), FALSE);
        EXPECT_EQ(UpdateWindow(bad), FALSE);
        EXPECT_EQ(SetFocus(bad), nullptr);
        EXPECT_EQ(SendMessageA(bad, WM_CLOSE, 0, 0), 0);
        // A null window is a valid filter here, meaning messages of any window, so GetMessageA
        // would wait on an empty queue instead of failing.
        if (bad) {
            EXPECT_EQ(PeekMessageA(&message, bad, 0, 0, PM_NOREMOVE), FALSE);
            // The error result is -1, not FALSE, so a loop that tests only for non-zero would keep
            // running on it.
            EXPECT_EQ(GetMessageA(&message, bad, 0, 0), -1);
        }
    }
    for (HDC bad : {static_cast<HDC>(nullptr), staleDc, reinterpret_cast<HDC>(window)}) {
        EXPECT_EQ(ChoosePixelFormat(bad, &kDescriptor), 0);
        EXPECT_EQ(SetPixelFormat(bad, 1, &kDescriptor), FALSE);
        EXPECT_EQ(wglCreateContext(bad), nullptr);
        EXPECT_EQ(SwapBuffers(bad), FALSE);
    }
    // The device context is a live one, so the refusal must come from the context handle.
    EXPECT_EQ(wglMakeCurrent(GetDC(window), badGlrc), FALSE);
    EXPECT_EQ(wglDeleteContext(badGlrc), FALSE);
    EXPECT_EQ(wglDeleteContext(nullptr), FALSE);
    EXPECT_EQ(GetMessageA(nullptr, nullptr, 0, 0), -1);
    EXPECT_EQ(DispatchMessageA(nullptr), 0);
}

TEST_F(LayerTest, PixelFormatNeedsRgbaWithWindowAndOpenGlSupport)
{
    HWND window = MakeWindow();
    HDC deviceContext = GetDC(window);
    // Each copy differs from the accepted descriptor in one field, so each refusal is due to that
    // field alone.
    PIXELFORMATDESCRIPTOR colourIndex = kDescriptor;
    colourIndex.iPixelType = 1;
    PIXELFORMATDESCRIPTOR noOpenGl = kDescriptor;
    noOpenGl.dwFlags &= ~static_cast<DWORD>(PFD_SUPPORT_OPENGL);
    PIXELFORMATDESCRIPTOR noWindow = kDescriptor;
    noWindow.dwFlags &= ~static_cast<DWORD>(PFD_DRAW_TO_WINDOW);
    PIXELFORMATDESCRIPTOR tooDeep = kDescriptor;
    tooDeep.cDepthBits = 64;
    for (const PIXELFORMATDESCRIPTOR* bad : {&colourIndex, &noOpenGl, &noWindow, &tooDeep}) {
        EXPECT_EQ(ChoosePixelFormat(deviceContext, bad), 0);
    }
    EXPECT_EQ(ChoosePixelFormat(deviceContext, nullptr), 0);
    EXPECT_EQ(ChoosePixelFormat(deviceContext, &kDescriptor), 1);
    // No format has been set yet, so it is the number 2 that is refused, not a second setting.
    EXPECT_EQ(SetPixelFormat(deviceContext, 2, &kDescriptor), FALSE);
}

TEST_F(LayerTest, ContextFollowsTheDescriptorAndTeardownCanRunTwice)
{
    HWND window = MakeWindow();
    HDC deviceContext = GetDC(window);
    ASSERT_EQ(ChoosePixelFormat(deviceContext, &kDescriptor), 1);
    ASSERT_EQ(SetPixelFormat(deviceContext, 1, &kDescriptor), TRUE);
    EXPECT_EQ(SetPixelFormat(deviceContext, 1, &kDescriptor), TRUE) << "the same format again";
    EXPECT_EQ(SetPixelFormat(deviceContext, 2, &kDescriptor), FALSE) << "set only once";
    HGLRC context = wglCreateContext(deviceContext);
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(wglMakeCurrent(deviceContext, context), TRUE);

    // The starting values would fail the checks, so a query that writes nothing is noticed.
    GLboolean doubleBuffered = GL_FALSE;
    GLint depthBits = 0, redBits = 0;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_RED_BITS, &redBits);
    EXPECT_EQ(doubleBuffered, GL_TRUE);
    // Lower bounds, as the driver may give more than was asked; 16-bit colour commonly has 5 bits
    // of red.
    EXPECT_GE(depthBits, 16);
    EXPECT_GE(redBits, 5);
    // Fixed-function drawing works: a compatibility context.
    glBegin(GL_POINTS);
    glVertex3d(0, 0, 0);
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(SwapBuffers(deviceContext), TRUE);

    // The second round repeats the teardown on what is already released. Only wglDeleteContext
    // changes its answer, to FALSE, because the context is gone.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        bool first = round == 0;
        EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
        // A null context releases the current one, and succeeds even when none is current, as in
        // the second round.
        EXPECT_EQ(wglMakeCurrent(deviceContext, nullptr), TRUE);
        EXPECT_EQ(wglDeleteContext(context), first ? TRUE : FALSE);
        // An own device context stays the window's after every release.
        EXPECT_EQ(ReleaseDC(window, deviceContext), 1);
        EXPECT_EQ(SwapBuffers(deviceContext), TRUE) << "released";
    }
}
