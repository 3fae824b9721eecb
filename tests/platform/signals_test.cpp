// The layer's signal handlers live exactly as long as the layer runs: a stop
// puts back the handlers found at the start, so a restart never takes the
// layer's own handler for the one before it, and a crash after a restart
// ends the process with the user's display mode back.
#include "layer_fixture.h"
#include "x_display.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>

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
        if (!ModeSwitchAvailable()) {
            GTEST_SKIP() << "the test display cannot switch modes (Xvfb)";
        }
        LayerTest::SetUp();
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
            SeamStopPlatform();
            SeamStartPlatform();
            HWND window = MakeWindow("Crashing");
            DEVMODEA mode = {};
            mode.dmSize = sizeof(mode);
            mode.dmPelsWidth = 800;
            mode.dmPelsHeight = 600;
            mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
            ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
            ShowWindow(window, SW_SHOW);
            if (!WaitUntil([] { return ScreenModeIs({800, 600}); }, 3000)) {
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
