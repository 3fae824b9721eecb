// The Windows build of the programs run under Wine, as the tests start it,
// and what the Windows-side probe reads of their windows.
#pragma once

#include "child_process.h"
#include "demo_programs.h"

#include <string>
#include <vector>

// Takes the Wine settings off the test's command line, after GoogleTest has
// taken its own:
//   --wine-loader=<path>    the loader of the bitness under test
//   --windows-dir=<path>    the Windows build of that bitness
//   --wine-env=NAME=value   set for every Wine process (the prefix and
//                           Wine's own settings), repeatable
// Returns false, saying why, on an argument it does not know.
bool TakeWineArguments(int argc, char** argv);

// Fails the running test unless the loader and the build were given;
// callers check HasFatalFailure().
void RequireWine();

// The program's executable in the Windows build.
std::string WindowsProgramPath(const Program& program);

// Starts a program of the Windows build through the loader, with the given
// "NAME=value" settings added (empty value: removed). The Windows program's
// exit code is the loader's.
ChildProcess StartUnderWine(const std::string& exe, const std::vector<std::string>& args = {},
                            const std::vector<std::string>& environment = {},
                            const std::string& workingDirectory = "");

// The settings under which Wine's ANSI code page is Windows-1251 (a
// Russian locale, compiled into the prefix when the prefix was made).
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
};

// The top-level windows whose title is exactly this, read by the probe in
// the same prefix; empty also when the probe could not run (said in the
// test's log).
std::vector<ProbedWindow> ProbeWindows(const std::string& title);

// Ends every process of the prefix (wineserver -k) and waits for that: the
// clean-up after a test that left something running.
void EndWineProcesses();

// Kills the program if it is still running, and then whatever else of the
// prefix is left (a box, the probe). The fixtures' tear-down.
void EndIfRunning(ChildProcess& child);
