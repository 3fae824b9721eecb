// The built programs run as a user runs them, watched from outside: the
// frame-watching preload (tests/support/frame_stats) reports the frames presented and
// the message boxes shown, and private X servers let a test take away what a
// program needs (GLX, or the server itself).
#pragma once

#include "demo_programs.h"
#include "program_session.h"
#include "temp_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A program session (program_session.h) started natively under the
// preload, with the file the preload reports into.
struct WatchedProgram : ProgramSession {
    std::string statsPath;
};

// Brings a program started with StartWatched to where it renders (its
// notice dismissed first, if it has one), its window holding the keyboard.
// Fails the running test otherwise; callers check HasFatalFailure().
void StartRendering(WatchedProgram& watched);

// What the preload has seen so far.
struct FrameStats {
    unsigned long long frames;
    unsigned long long boxes;
    std::string boxCaption; // the last box's, line feeds shown as '|'
    std::string boxText;
};

// Starts the program with the preload added to the environment (after any
// preload already there, such as the sanitizer runs' own).
WatchedProgram StartWatched(const Program& program,
                            const std::vector<std::string>& environment = {},
                            const std::string& workingDirectory = "");

FrameStats ReadStats(const WatchedProgram& program);

// Kills the program if a failed check left it running and removes its
// stats file; the fixtures' tear-down.
void EndIfRunning(WatchedProgram& program);

// A test of one watched program, and of the scratch directory it may run
// in: whatever the test's outcome, the program is ended and the directory
// removed.
template <typename Base>
class WatchedProgramTest : public Base {
protected:
    void TearDown() override
    {
        EndIfRunning(watched);
        RemoveTree(directory);
    }
    WatchedProgram watched;
    std::string directory;
};

// Waits until at least count frames have been presented; false when the
// program ended first or timeoutMs passed.
bool WaitForFrames(const WatchedProgram& program, unsigned long long count, int timeoutMs);

// An X server of the test's own, on a display number it picked itself.
struct PrivateServer {
    int pid = -1;
    int display = -1;
    bool modeSwitch = false; // Xorg with the dummy driver, not Xvfb
};

// Started and stopped by scripts/test-display.sh: Xorg with the dummy
// driver (the programs' mode besides the desktop's), falling back
// to Xvfb; withGlx false leaves out GLX. xorg false goes straight to Xvfb.
PrivateServer StartPrivateServer(bool withGlx, bool xorg);
void StopPrivateServer(PrivateServer& server);
std::string DisplayName(const PrivateServer& server);
// Makes the server the display of the test's own helpers (x_display.h) and
// of the programs it starts: DISPLAY and DEMOS_TEST_MODE_SWITCH. A suite
// calls it before the helpers' first use, which opens the connection.
void UseAsTestDisplay(const PrivateServer& server);

// A suite whose tests, one per program, run on an Xorg (or, failing that,
// Xvfb) of the suite's own without GLX, made the tests' display before the
// display helpers' first use. A test checks server.pid first.
class WithoutGlxSuite : public ::testing::TestWithParam<const Program*> {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static PrivateServer server;
};
