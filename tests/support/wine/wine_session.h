// The Windows build of the programs run under Wine, as the tests start it,
// and what the Windows-side probe reads of their windows.
#pragma once

#include "child_process.h"
#include "demo_programs.h"
#include "process_tree.h" // HasEnded
#include "program_session.h"

#include <string>
#include <vector>

// Takes the Wine settings off the test's command line, after GoogleTest has
// taken its own:
//   --wine-loader=<path>    the loader of the bitness under test
//   --windows-dir=<path>    the Windows build of that bitness
//   --wine-env=NAME=value   set for every Wine process (the prefix and
//                           Wine's own settings), repeatable
//   --wine-locale=NAME=value  set for a program that is to run under the
//                           Russian locale (RussianLocale), repeatable
//   --wine-probe=<path>     the probe (tests/support/wine/probe/), where the
//                           Windows build under test holds none (the
//                           release zip); the build's own otherwise
// Returns false, saying why, on an argument it does not know.
bool TakeWineArguments(int argc, char** argv);

// Fails the running test unless the loader and the build were given;
// callers check HasFatalFailure().
void RequireWine();

// The Windows build under test (--windows-dir).
std::string WindowsBuildDir();

// The program's executable in the Windows build.
std::string WindowsProgramPath(const Program& program);

// Starts a program of the Windows build through the loader, with the given
// "NAME=value" settings added (empty value: removed), by the launcher every
// Wine test uses (tests/support/wine/run_under_wine.sh). The Windows
// program's exit code is the loader's.
ChildProcess StartUnderWine(const std::string& exe, const std::vector<std::string>& args = {},
                            const std::vector<std::string>& environment = {},
                            const std::string& workingDirectory = "");

// Starts a program of the Windows build as another Windows program starts
// it: the probe runs it, waits for it and reports the exit code Windows gives
// it, which ProgramExitCode reads. The loader's own exit status is not a
// program's exit code to rely on: the wineserver kills a process whose Linux
// side is slow to go after it has ended for Windows (it is, on a loaded
// machine), and the loader then ends by SIGKILL. The environment and the
// working directory reach the program through the probe.
ChildProcess StartProgramUnderWine(const Program& program,
                                   const std::vector<std::string>& environment = {},
                                   const std::string& workingDirectory = "");

// The same for any program file (an absolute path) of a Windows build.
ChildProcess StartProbedUnderWine(const std::string& exe,
                                  const std::vector<std::string>& environment = {},
                                  const std::string& workingDirectory = "");

// The exit code Windows reported for a program started by
// StartProgramUnderWine once it has ended, as the probe wrote it to a file
// of its own (never read from the program's output); -1 while it runs or when no code
// was reported.
long ProgramExitCode(const ChildProcess& child);

// Waits up to timeoutMs for a program started by StartProgramUnderWine to
// end, and reads the exit code Windows reported for it; the probe's process
// is reaped then. No signal is reported: the loader's own end is none to
// rely on.
ProgramEnd WaitForProgramEnd(ChildProcess& child, int timeoutMs);

// Waits up to timeoutMs for the one window titled so to hold the keyboard,
// as the Windows side sees it. Without a window manager Wine leaves X's
// focus at the root, and keys go to the window under the pointer.
bool WaitForForeground(const char* title, int timeoutMs);

// The program session's launcher (program_session.h) for the Windows build
// under Wine: started through the probe, its end and exit code as the probe
// reports them, its window and the keyboard as the Windows side sees them.
Launcher WineLauncher();

// The settings under which Wine's ANSI code page is Windows-1251 (a
// Russian locale, compiled into the prefix when the prefix was made), as
// --wine-locale gave them (tests/support/wine/wine_tests.cmake).
std::vector<std::string> RussianLocale();

// A top-level window as the Windows side sees it.
struct ProbedWindow {
    std::string className;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    unsigned long style = 0;
    bool visible = false;
    bool foreground = false;
    std::string text; // a message box's text (its Static control), UTF-8
    int awareness = -1; // DPI awareness: 0 unaware, 1 system, 2 per monitor
    unsigned dpi = 0;   // the DPI Windows gives the window (0: unknown)
};

// The top-level windows whose title is exactly this, read by the probe in
// the same prefix; empty also when the probe could not run (said in the
// test's log).
std::vector<ProbedWindow> ProbeWindows(const std::string& title);

// What Windows' own calls read of a program file's resources, as the probe
// prints them (wine_probe.exe --resources): "fixed ...", "string <name>
// <value>", "icons <n>", "icon <size> <width>", "manifest <text>" lines. Empty, with
// the test failed, when the probe did not run.
std::string ProbeResources(const std::string& exe);

// Gives the running test a Wine session of its own: ends whatever the prefix
// still runs (a session of an earlier test may still be shutting down, or
// run with that test's settings and display), then starts the session with
// Wine's desktop process on $DISPLAY and waits until that has set itself up;
// a probe holds the session until EndWineProcesses. The programs a test
// starts then find the session ready instead of starting it themselves.
// Fails the running test, saying what Wine was doing, when the session does
// not come up; callers check HasFatalFailure().
void StartWineSession();

// Ends every process of the prefix (wineserver -k) and waits for that: the
// end of a test's session, and the clean-up after a test that left
// something running.
void EndWineProcesses();

// For a failure message, what Wine was doing: every process of the prefix
// (its wineserver, the desktop and service processes, the programs) with its
// state, or that none was running.
std::string DescribeWine();

// For a failure message, where a program started by StartProgramUnderWine
// stands: still running or how it ended, its output so far, and
// DescribeWine(). The process is not reaped.
std::string DescribeProgram(const ChildProcess& child);

// Kills the program if it is still running, and then whatever else of the
// prefix is left (a box, the probe). The fixtures' tear-down.
void EndIfRunning(ChildProcess& child);
