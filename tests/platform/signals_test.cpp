// The layer's signal handlers live exactly as long as the layer runs: a stop
// puts back the handlers found at the start, so a restart never takes the
// layer's own handler for the one before it, and a crash after a restart
// ends the process with the user's display mode back.
#include "layer_fixture.h"
#include "screen_mode.h"
#include "x_display.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <thread>

namespace {

struct HandledSignal {
    int number;
    const char* name;
};

const HandledSignal kHandledSignals[] = {
    {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"},
    {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"},   {SIGABRT, "SIGABRT"},
};
constexpr std::size_t kHandledCount = sizeof(kHandledSignals) / sizeof(kHandledSignals[0]);

void MarkerHandler(int) {}

void (*CurrentHandler(int number))(int)
{
    struct sigaction action;
    sigaction(number, nullptr, &action);
    return action.sa_handler;
}

// Starts each test with the layer stopped and a handler of the test's own on
// every signal the layer takes over; puts the process's own back at the end.
class SignalsTest : public LayerTest {
protected:
    struct sigaction saved[kHandledCount];

    void SetUp() override
    {
        LayerTest::SetUp();
        SeamStopPlatform();
        struct sigaction marker = {};
        sigemptyset(&marker.sa_mask);
        marker.sa_handler = MarkerHandler;
        for (std::size_t i = 0; i < kHandledCount; ++i) {
            sigaction(kHandledSignals[i].number, &marker, &saved[i]);
        }
    }

    void TearDown() override
    {
        SeamStopPlatform();
        for (std::size_t i = 0; i < kHandledCount; ++i) {
            sigaction(kHandledSignals[i].number, &saved[i], nullptr);
        }
        LayerTest::TearDown();
    }
};

class SignalsDeathTest : public LayerTest {
protected:
    void SetUp() override
    {
        // Skipped, with the reason, where the display cannot switch.
        if (!ScreenModeCheckable()) {
            return;
        }
        LayerTest::SetUp();
    }

    // Restarts the layer, then shows a window with the screen switched to
    // the programs' mode; false when the screen did not switch.
    bool RestartWithTheModeSwitched()
    {
        SeamStopPlatform();
        SeamStartPlatform();
        HWND window = MakeWindow("Crashing");
        DEVMODEA mode = ScreenModeOfSize(kProgramMode.width, kProgramMode.height);
        ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
        ShowWindow(window, SW_SHOW);
        return WaitUntil([] { return ScreenModeIs(kProgramMode); }, 3000);
    }
};

bool EndedByAbort(int status)
{
    return ::testing::KilledBySignal(SIGABRT)(status);
}

} // namespace

TEST_F(SignalsTest, EachStopGivesBackTheHandlersFoundAtTheStart)
{
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round == 1 ? "first start" : "second start");
        ASSERT_TRUE(SeamStartPlatform());
        for (const HandledSignal& handled : kHandledSignals) {
            EXPECT_NE(CurrentHandler(handled.number), MarkerHandler) << handled.name;
        }
        SeamStopPlatform();
        for (const HandledSignal& handled : kHandledSignals) {
            EXPECT_EQ(CurrentHandler(handled.number), MarkerHandler) << handled.name;
        }
    }
}

TEST_F(SignalsDeathTest, ACrashAfterARestartEndsTheProcessWithTheModeBack)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScreenSize before = CurrentScreenMode();
    EXPECT_EXIT(
        {
            if (!RestartWithTheModeSwitched()) {
                std::_Exit(0); // not switched: the death test then fails
            }
            // A handler that took itself for the one before would get the
            // signal back for ever; the alarm ends such a loop by another
            // signal than the one raised.
            alarm(30);
            std::raise(SIGABRT);
        },
        EndedByAbort, "");
    EXPECT_TRUE(WaitUntil([&] { return ScreenModeIs(before); }, 3000));
}

// A stopped X server is what a hang inside Xlib looks like to the crashing
// program: the restore's round trip never returns. The process must end all
// the same, by the alarm that bounds the restore; the screen is then given
// back by the test, as the program could not.
TEST_F(SignalsDeathTest, ACrashWhoseModeRestoreHangsStillEndsTheProcess)
{
    const char* serverPid = std::getenv("DEMOS_TEST_XSERVER_PID");
    if (serverPid == nullptr) {
        GTEST_SKIP() << "needs the X server started by scripts/test-display.sh";
    }
    pid_t server = static_cast<pid_t>(std::atol(serverPid));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScreenSize before = CurrentScreenMode();
    EXPECT_EXIT(
        {
            if (!RestartWithTheModeSwitched()) {
                std::_Exit(0); // not switched: the death test then fails
            }
            // Without a bound the process would wait for the server for ever:
            // this watchdog then lets the server go on and ends the process
            // with an exit code instead of SIGALRM.
            std::thread([server] {
                sleep(30);
                kill(server, SIGCONT);
                std::_Exit(3);
            }).detach();
            kill(server, SIGSTOP);
            std::raise(SIGABRT);
        },
        ::testing::KilledBySignal(SIGALRM), "");
    kill(server, SIGCONT);
    EXPECT_TRUE(SetScreenMode(before));
}
