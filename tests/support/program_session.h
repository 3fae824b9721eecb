// A program run as a user meets it, the steps written once for every way a
// test starts it: start it, get past quorvane's notice, find its window
// holding the keyboard and covering the screen in the program's mode, end
// it one of the ways a user can, and expect exit code 1 and the user's mode
// back.
//
// How the program is started, how its end is read and how the keyboard is
// seen are the launcher's: natively, natively under a preload, under Wine
// through the probe (wine_session.h) or inside a chroot.
#pragma once

#include "child_process.h"
#include "demo_programs.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// How a program ended, as its launcher reads it.
struct ProgramEnd {
    bool ended = false; // false: still running at the deadline
    int signal = 0;     // the signal that ended it, or 0
    long code = -1;     // its exit code; -1 when none was reported
    bool coreDumped = false;
};

// What a launcher is given besides the program.
struct StartRequest {
    std::vector<std::string> args;
    std::vector<std::string> environment; // "NAME=value"; an empty value removes NAME
    std::string workingDirectory;         // empty: the test's own
};

struct Launcher {
    // Starts the program.
    std::function<ChildProcess(const Program&, const StartRequest&)> start;
    // Waits up to timeoutMs for the program's end; one still running then
    // is left to the tear-down (ended = false).
    std::function<ProgramEnd(ChildProcess&, int timeoutMs)> waitForEnd;
    // Waits up to timeoutMs for the window to hold the keyboard.
    std::function<bool(Window, int timeoutMs)> waitForKeyboard;
    // Whether the program has a window of its own yet, seen from where it
    // runs; the X side is looked at besides. Empty: X alone tells.
    std::function<bool()> programWindowShown;
    // For a failure message: where the program stands and its output.
    std::function<std::string(const ChildProcess&)> describe;
    // Ends whatever a failed check left running.
    std::function<void(ChildProcess&)> endIfRunning;
    // Bounds of a hang, not speed goals: a start (a window, the notice, the
    // end after a request), and a change on the screen.
    int startMs = 15000;
    int changeMs = 5000;
};

// The built program started directly, and the same with a preload library
// added after any preload the test run already has (the sanitizers' own).
Launcher NativeLauncher();
Launcher PreloadedLauncher(const std::string& library);

// The program installed into root, started there by name from PATH with
// a plain environment holding only the display.
Launcher ChrootLauncher(const std::string& root);

// One program run: which, how, and its process once started.
struct ProgramSession {
    const Program* program = nullptr;
    Launcher launcher;
    ChildProcess process;
};

// The ways a user ends a program, each of which gives exit code 1.
enum class Ending { EscapeKey, CloseRequest, Terminate, Interrupt };

struct NamedEnding {
    Ending ending;
    const char* name; // in the test's parameter name
};
constexpr NamedEnding kEndings[] = {
    {Ending::EscapeKey, "Escape"},
    {Ending::CloseRequest, "CloseRequest"},
    {Ending::Terminate, "Sigterm"},
    {Ending::Interrupt, "Sigint"},
};
const char* NameOfEnding(Ending ending);

// A test parameter: a program and an ending; its name "<program>_<ending>".
struct SessionCase {
    const Program* program;
    Ending ending;
};
std::string SessionCaseName(const ::testing::TestParamInfo<SessionCase>& info);

// Each program with each of the endings, a program's cases together.
std::vector<SessionCase> CasesOf(const std::vector<Ending>& endings);

// Starts the program through the launcher.
void StartSession(ProgramSession& session, const Program& program, const Launcher& launcher,
                  const StartRequest& request = {});

// Waits for the notice and expects it alone: no window of the program yet,
// the screen still in the user's mode (where the display cannot switch, the
// test is marked skipped for that check: ScreenModeCheckable). Returns its
// X window, 0 (with a failure) when it never came.
Window WaitForNoticeAlone(const ProgramSession& session);

// The notice alone, then dismissed with the key (Return or Escape).
void DismissNoticeWith(const ProgramSession& session, unsigned long key);

// Waits for the program's window to be mapped and to hold the keyboard;
// returns it, 0 (with a failure) when it never came.
Window WaitForProgramWindow(const ProgramSession& session);

// StartSession, the notice (quorvane) dismissed with Return, and the
// window; returns the window, or 0 with a failure.
Window StartToWindow(ProgramSession& session, const Program& program, const Launcher& launcher,
                     const StartRequest& request = {});

// The window at the top-left corner, of the program's mode's size,
// borderless, with the screen showing that mode; where the display cannot
// switch (Xvfb), the test is marked skipped (ScreenModeCheckable).
void ExpectWindowCoversTheScreen(const ProgramSession& session, Window window);

// The window shows something besides black.
void ExpectLitPicture(const ProgramSession& session, Window window);

// Ends the program the user's way: a key, the window manager's close
// request or a signal.
void EndAs(const ProgramSession& session, Window window, Ending ending);

// The program ends by itself with exit code 1, no signal and nothing from
// the sanitizers, and the screen shows the user's mode again (where the
// display cannot switch, the test is marked skipped for that check:
// ScreenModeCheckable).
void ExpectNormalQuit(ProgramSession& session);

// Waits for the end as the launcher reads it; for checks of their own.
ProgramEnd WaitForEnd(ProgramSession& session);

// For a failure message: the launcher's account of the program.
std::string Describe(const ProgramSession& session);

// The fixtures' tear-down: ends what a failed check left running.
void EndIfRunning(ProgramSession& session);

// Whether the output holds a report of AddressSanitizer, LeakSanitizer or
// UndefinedBehaviorSanitizer.
bool HasSanitizerReport(const std::string& output);
