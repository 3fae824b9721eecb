// WinMain and WndProc end to end inside one process: start-up order, the
// four context set-up failures, the teardown's three triggers, and message
// handling before each frame. The layer is reset between tests.
#include "program_facts.h"
#include "recording_scene.h"
#include "shell.h"
#include "test_seam.h"
#include "x_display.h"

#include <GL/gl.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

const ScreenSize kDesktop = kDesktopMode;
const ScreenSize kSwitched = kProgramMode;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SeamStartPlatform()) << "the tests need the test display";
        SeamResetPlatform();
        SeamCaptureMessageBoxes(true);
        // These globals outlive a run, so a count or handle left by the previous test would be
        // taken for this one's.
        scene = SceneRecord{};
        onFrame = nullptr;
        deviceContext = nullptr;
        renderContext = nullptr;
    }

    void TearDown() override
    {
        SeamCaptureMessageBoxes(false);
        SeamResetPlatform();
        // The callback may hold references to a finished test's locals, so it must not outlive the
        // test.
        onFrame = nullptr;
    }

    // WinMain returns only when the program has ended, so whatever should happen during the run
    // must be set up beforehand, through onFrame or an injected fault.
    static int RunProgram() { return WinMain(nullptr, nullptr, const_cast<char*>(""), SW_SHOW); }

    // Checks nothing when ScreenModeCheckable() is false, so a pass alone does not prove a switch.
    static void ExpectScreenMode(ScreenSize expected)
    {
        if (!ScreenModeCheckable()) {
            return;
        }
        ScreenSize now = CurrentScreenMode();
        EXPECT_EQ(now.width, expected.width);
        EXPECT_EQ(now.height, expected.height);
    }

    // A user's action at frame n: queue a message for the program's window.
    static void PostAtFrame(int n, UINT message, WPARAM wParam)
    {
        // Captured by value, because PostAtFrame has returned before the first frame runs. Frame
        // numbers rise by one, so the message is posted once per run.
        onFrame = [n, message, wParam](int frame) {
            if (frame == n) {
                SeamPostMessage(SeamFirstWindow(), message, wParam, 0);
            }
        };
    }
};

struct FailureCase {
    PlatformFault step;
    const char* text;
};

const FailureCase kFailures[] = {
    {PlatformFault::ChoosePixelFormat, kPixelFormatFailure},
    {PlatformFault::SetPixelFormat, "Can't set The PixelFormat"},
    {PlatformFault::CreateContext, "Can't Create Render Device Context"},
    {PlatformFault::MakeCurrent, "Can't set current Render Device Context"},
};

// How long a failure box may take to come up once the program runs.
constexpr int kBoxMs = 15000;

// What a person at the display saw of a failure box shown for real: whether
// it came up, the screen's mode while it waited for its OK, and whether OK
// took it away.
struct SeenBox {
    bool cameUp = false;
    ScreenSize modeWhileUp = {0, 0};
    bool dismissed = false;
};

// Waits for the box captioned as the failure boxes are, reads the screen's
// mode while it is up, then presses Return in it. Run beside the program,
// which waits inside MessageBoxA until the box is gone.
void WatchFailureBox(SeenBox* seen)
{
    Window box = WaitForWindowNamed(kFailureBoxCaption, kBoxMs);
    seen->cameUp = box != 0 && WaitUntil([&] { return IsMapped(box); }, kBoxMs);
    if (!seen->cameUp) {
        return;
    }
    seen->modeWhileUp = CurrentScreenMode();
    seen->dismissed = PressUntilGone(box, XK_Return);
}

} // namespace

TEST_F(ShellTest, EachContextFailureShowsItsBoxAndQuitsWithoutAFrame)
{
    for (const FailureCase& failure : kFailures) {
        SCOPED_TRACE(failure.text);
        SeamResetPlatform();
        SeamCaptureMessageBoxes(true);
        scene = SceneRecord{};
        SeamInjectFault(failure.step);

        EXPECT_EQ(RunProgram(), 1);

        CapturedMessageBox box = SeamLastMessageBox();
        EXPECT_EQ(box.count, 1);
        EXPECT_STREQ(box.caption, kFailureBoxCaption);
        EXPECT_STREQ(box.text, failure.text);
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_TRUE(box.ownerWasNull);
        EXPECT_EQ(scene.framesRendered, 0);
        // Creation still succeeded, so the display was switched and, on this
        // path, never restored by the program itself.
        ExpectScreenMode(kSwitched);
    }
    SeamResetPlatform();
    ExpectScreenMode(kDesktop);
}

// The box is shown for real here, not captured: while it is up the display
// still shows the user's mode, and the switch comes only once it is gone.
TEST_F(ShellTest, EachContextFailureBoxIsUpBeforeTheDisplayIsSwitched)
{
    // The test's own connection is opened here, before the watcher uses it.
    const ScreenSize before = CurrentScreenMode();
    for (const FailureCase& failure : kFailures) {
        SCOPED_TRACE(failure.text);
        SeamResetPlatform();
        SeamCaptureMessageBoxes(false);
        scene = SceneRecord{};
        SeamInjectFault(failure.step);

        SeenBox seen;
        std::thread watcher(WatchFailureBox, &seen);
        const int code = RunProgram();
        watcher.join();

        EXPECT_EQ(code, 1);
        ASSERT_TRUE(seen.cameUp) << "no box captioned " << kFailureBoxCaption << " within "
                                 << kBoxMs / 1000 << " s";
        EXPECT_TRUE(seen.dismissed) << "Return did not take the box away";
        EXPECT_EQ(scene.framesRendered, 0);
        if (ScreenModeCheckable()) {
            EXPECT_EQ(before.width, kDesktop.width);
            EXPECT_EQ(before.height, kDesktop.height);
            EXPECT_EQ(seen.modeWhileUp.width, kDesktop.width)
                << "the display was switched before the box";
            EXPECT_EQ(seen.modeWhileUp.height, kDesktop.height)
                << "the display was switched before the box";
        }
        ExpectScreenMode(kSwitched);
    }
    SeamResetPlatform();
    ExpectScreenMode(kDesktop);
}

TEST_F(ShellTest, EscapeTearsDownBeforeTheSceneSeesItAndNoFrameFollows)
{
    GLint viewport[4] = {};
    bool contextCurrent = false;
    onFrame = [&](int frame) {
        if (frame == 1) {
            contextCurrent = glGetString(GL_VERSION) != nullptr;
            glGetIntegerv(GL_VIEWPORT, viewport);
            ExpectScreenMode(kSwitched);
        }
        if (frame == 3) {
            SeamPostMessage(SeamFirstWindow(), WM_CHAR, 27, 0);
        }
    };

    EXPECT_EQ(RunProgram(), 1);

    EXPECT_TRUE(contextCurrent);
    EXPECT_EQ(viewport[2], kProgramModeWidth);
    EXPECT_EQ(viewport[3], kProgramModeHeight);
    EXPECT_EQ(scene.framesRendered, 3);
    EXPECT_EQ(scene.characters, std::vector<int>{27});
    EXPECT_EQ(scene.contextAliveAtCharacter, std::vector<bool>{false});
    EXPECT_EQ(SeamLastMessageBox().count, 0);
    ExpectScreenMode(kDesktop);
}

TEST_F(ShellTest, CloseAndDestroyRequestsGiveTheSameTeardown)
{
    for (UINT message : {static_cast<UINT>(WM_CLOSE), static_cast<UINT>(WM_DESTROY)}) {
        SCOPED_TRACE(message);
        SeamResetPlatform();
        scene = SceneRecord{};
        PostAtFrame(2, message, 0);

        EXPECT_EQ(RunProgram(), 1);

        EXPECT_EQ(scene.framesRendered, 2);
        EXPECT_TRUE(scene.characters.empty());
        // Deleting must fail: success would mean the run had left its context alive.
        EXPECT_EQ(wglDeleteContext(renderContext), FALSE) << "the context is already gone";
        ExpectScreenMode(kDesktop);
    }
}

TEST_F(ShellTest, PendingCharactersReachTheSceneUnchangedBeforeTheNextFrame)
{
    onFrame = [](int frame) {
        HWND window = SeamFirstWindow();
        if (frame == 1) {
            SeamPostMessage(window, WM_CHAR, 'Q', 0);
            SeamPostMessage(window, WM_CHAR, 'a', 0);
            // Not a character, so it must neither reach the scene nor hold up the 0xF4 queued
            // behind it.
            SeamPostMessage(window, WM_MOUSEMOVE, 0, 0x00100010);
            // Above 0x7F: passed through a signed char, 0xF4 would arrive as -12 instead of 244.
            SeamPostMessage(window, WM_CHAR, 0xF4, 0);
        }
        if (frame == 2) {
            SeamPostMessage(window, WM_CHAR, 27, 0);
        }
    };

    EXPECT_EQ(RunProgram(), 1);

    EXPECT_EQ(scene.characters, (std::vector<int>{'Q', 'a', 0xF4, 27}));
    ASSERT_EQ(scene.charactersBeforeFrame.size(), 2u);
    // Index 1 belongs to frame 2; the three are Q, a and 0xF4, as Escape is posted only during
    // that frame.
    EXPECT_EQ(scene.charactersBeforeFrame[1], 3u) << "all of them before frame 2";
}

TEST_F(ShellTest, StartupStepRunsAfterRegistrationAndBeforeTheWindow)
{
    PostAtFrame(1, WM_CLOSE, 0);

    EXPECT_EQ(RunProgram(), 1);

    EXPECT_EQ(scene.startupStepRuns, 1);
    EXPECT_TRUE(scene.classRegisteredAtStartupStep);
    EXPECT_FALSE(scene.windowExistedAtStartupStep);
}

TEST_F(ShellTest, FailedClassRegistrationEndsWithZeroBeforeAnythingElse)
{
    // Taking the class name first makes the program's own registration of it fail, without an
    // injected fault.
    WNDCLASSA taken = {};
    taken.lpfnWndProc = DefWindowProcA;
    taken.lpszClassName = kWindowClass;
    ASSERT_NE(RegisterClassA(&taken), 0);

    EXPECT_EQ(RunProgram(), 0);

    EXPECT_EQ(scene.startupStepRuns, 0);
    EXPECT_EQ(SeamLastMessageBox().count, 0);
    EXPECT_EQ(SeamFirstWindow(), nullptr);
}

TEST_F(ShellTest, FailedWindowCreationEndsWithZeroAndLeavesTheDisplayAlone)
{
    SeamInjectFault(PlatformFault::CreateWindow);

    EXPECT_EQ(RunProgram(), 0);

    // The step runs between registration and window creation, so it has already run when creation
    // fails; the mode switch comes later and is never reached.
    EXPECT_EQ(scene.startupStepRuns, 1);
    EXPECT_EQ(scene.framesRendered, 0);
    EXPECT_EQ(SeamLastMessageBox().count, 0);
    ExpectScreenMode(kDesktop);
}
