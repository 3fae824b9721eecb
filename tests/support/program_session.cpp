/*
 * Drives one program run from start to exit by way of a launcher, a set of callbacks that hide how
 * the program is started, watched and ended. The launcher builders fill in those callbacks;
 * StartSession stores the launcher in the session, and the later steps take their callbacks and
 * deadlines from there. A test goes from StartToWindow through EndAs to ExpectNormalQuit, with
 * EndIfRunning as the tear-down. Failed checks are recorded as GoogleTest failures, and a window
 * of 0 tells the caller that there is nothing to go on with.
 */
#include "program_session.h"

#include "process_tree.h"
#include "sanitizer_options.h"

#include <X11/keysym.h>
#include <csignal>

#include <cstdlib>

namespace {

ProgramEnd WaitForChild(ChildProcess& child, int timeoutMs)
{
    ChildExit exit = WaitForExit(child, timeoutMs);
    ProgramEnd end;
    end.ended = exit.exited;
    end.signal = exit.signal;
    // The exit code counts only for a child that ended by itself: one ended by SIGTERM gives
    // signal 15 and code -1, and one still running gives -1 too.
    end.code = exit.exited && exit.signal == 0 ? exit.code : -1;
    end.coreDumped = exit.coreDumped;
    return end;
}

bool WaitForFocus(Window window, int timeoutMs)
{
    return WaitUntil([&] { return FocusedWindow() == window; }, timeoutMs);
}

std::string OutputOf(const ChildProcess& child)
{
    std::string output = ReadOutput(child);
    return "its output: " + (output.empty() ? std::string("none") : "\n" + output);
}

// What every launcher that runs the program as a Linux process shares.
Launcher LinuxLauncher(std::function<ChildProcess(const Program&, const StartRequest&)> start)
{
    Launcher launcher;
    launcher.start = std::move(start);
    launcher.waitForEnd = WaitForChild;
    launcher.waitForKeyboard = WaitForFocus;
    launcher.describe = OutputOf;
    launcher.endIfRunning = KillAndReap;
    return launcher;
}

} // namespace

Launcher NativeLauncher()
{
    return LinuxLauncher([](const Program& program, const StartRequest& request) {
        return StartProgram(program.path, request.args, request.environment,
                            request.workingDirectory);
    });
}

Launcher PreloadedLauncher(const std::string& library)
{
    // The library path is captured by value because the callback is stored in the launcher and
    // runs after this function has returned.
    return LinuxLauncher([library](const Program& program, const StartRequest& request) {
        const char* preload = std::getenv("LD_PRELOAD");
        // The loader takes a list separated by spaces, so an existing preload a.so and the library
        // b.so give LD_PRELOAD=a.so b.so. An unset or empty variable gives the library alone,
        // without a leading space.
        std::vector<std::string> settings = {
            std::string("LD_PRELOAD=") + (preload && *preload ? std::string(preload) + " " : "") +
                library,
            // A sanitized program wants its runtime first in the load order;
            // a preload holding no allocation routine may come before it.
            AsanOptionsSetting(),
        };
        settings.insert(settings.end(), request.environment.begin(), request.environment.end());
        return StartProgram(program.path, request.args, settings, request.workingDirectory);
    });
}

Launcher ChrootLauncher(const std::string& root)
{
    Launcher launcher = LinuxLauncher([root](const Program& program, const StartRequest& request) {
        // env -i drops the inherited environment, so the display has to be handed over by name for
        // the program to reach the X server.
        const char* display = std::getenv("DISPLAY");
        // Debian's PATH for a user's login (/etc/profile), which names the
        // folders of games.
        std::vector<std::string> args = {root,
                                         "/usr/bin/env",
                                         "-i",
                                         "PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games",
                                         "HOME=/root",
                                         std::string("DISPLAY=") + (display ? display : "")};
        // env reads NAME=value operands up to the first word without an equals sign and runs that
        // word as the command. The settings must therefore come before the program's name, and its
        // arguments after it. Both chroot and env replace themselves with what they run, so the
        // process started here keeps its id.
        args.insert(args.end(), request.environment.begin(), request.environment.end());
        args.push_back(program.name);
        args.insert(args.end(), request.args.begin(), request.args.end());
        // The root's programs are not built with the sanitizers.
        return StartProgram("/usr/sbin/chroot", args, {"LD_PRELOAD="}, request.workingDirectory);
    });
    // A first start in the root reads its libraries from a cold disk.
    launcher.startMs = 60000;
    launcher.changeMs = 15000;
    return launcher;
}

const char* NameOfEnding(Ending ending)
{
    for (const NamedEnding& known : kEndings) {
        if (known.ending == ending) {
            return known.name;
        }
    }
    return "Unknown";
}

std::string SessionCaseName(const ::testing::TestParamInfo<SessionCase>& info)
{
    // GoogleTest wants unique parameter names, which holds as long as no ending is listed twice
    // for CasesOf.
    return std::string(info.param.program->name) + "_" + NameOfEnding(info.param.ending);
}

std::vector<SessionCase> CasesOf(const std::vector<Ending>& endings)
{
    std::vector<SessionCase> cases;
    // Two endings give four cases: both for the first program, then both for the second.
    for (const Program* program : {&kYlvento, &kQuorvane}) {
        for (Ending ending : endings) {
            cases.push_back({program, ending});
        }
    }
    return cases;
}

void StartSession(ProgramSession& session, const Program& program, const Launcher& launcher,
                  const StartRequest& request)
{
    // The session keeps only a pointer, so the program must outlive it; the launcher is copied.
    session.program = &program;
    session.launcher = launcher;
    session.process = launcher.start(program, request);
}

Window WaitForNoticeAlone(const ProgramSession& session)
{
    const int startMs = session.launcher.startMs;
    Window box = WaitForWindowNamed(kNoticeCaption, startMs);
    EXPECT_NE(box, 0u) << "no start-up notice within " << startMs / 1000
                       << " s: " << Describe(session);
    if (!box) {
        return 0;
    }
    // Looked at once, without waiting, at the moment the notice is found: a window already there
    // is the failure.
    EXPECT_EQ(FindWindowNamed(kWindowTitle), 0u) << "the window must wait for the notice";
    if (session.launcher.programWindowShown) {
        EXPECT_FALSE(session.launcher.programWindowShown())
            << "the window must wait for the notice";
    }
    // Where the display cannot switch (Xvfb) the mode tells nothing, and
    // the test is marked skipped for it.
    if (ScreenModeCheckable()) {
        EXPECT_TRUE(ScreenModeIs(kDesktopMode)) << "the display must not switch before the notice";
    }
    return box;
}

void DismissNoticeWith(const ProgramSession& session, unsigned long key)
{
    Window box = WaitForNoticeAlone(session);
    // The fatal failure leaves only this function; StartToWindow has to ask for it afterwards.
    ASSERT_NE(box, 0u);
    EXPECT_TRUE(PressUntilGone(box, key)) << "the notice did not go away";
}

Window WaitForProgramWindow(const ProgramSession& session)
{
    const Launcher& launcher = session.launcher;
    Window window = WaitForWindowNamed(kWindowTitle, launcher.startMs);
    EXPECT_NE(window, 0u) << "no window titled " << kWindowTitle << " within "
                          << launcher.startMs / 1000 << " s: " << Describe(session);
    if (!window) {
        return 0;
    }
    // A window can be found by its title before it is mapped, and it can take the keyboard only
    // once mapped. Each wait has its own deadline, so the default launcher may spend 15 + 5 + 5
    // seconds here. A failure of either wait still returns the window.
    EXPECT_TRUE(WaitUntil([&] { return IsMapped(window); }, launcher.changeMs))
        << "the window was never shown";
    EXPECT_TRUE(launcher.waitForKeyboard(window, launcher.changeMs))
        << "the program never gave its window the keyboard";
    return window;
}

Window StartToWindow(ProgramSession& session, const Program& program, const Launcher& launcher,
                     const StartRequest& request)
{
    StartSession(session, program, launcher, request);
    if (program.hasNotice) {
        DismissNoticeWith(session, XK_Return);
        // Stops when the notice never came. A notice that would not go away is a non-fatal
        // failure, and the wait for the window still follows.
        if (::testing::Test::HasFatalFailure()) {
            return 0;
        }
    }
    return WaitForProgramWindow(session);
}

void ExpectWindowCoversTheScreen(const ProgramSession& session, Window window)
{
    ::ExpectWindowCoversTheScreen(window, kProgramMode, session.launcher.changeMs);
}

void ExpectLitPicture(const ProgramSession& session, Window window)
{
    // Polled, since the first frame may be drawn after the window appears; any share above zero is
    // enough.
    EXPECT_TRUE(WaitUntil([&] { return LitShare(window) > 0.0; }, session.launcher.changeMs))
        << "the picture stays black";
}

void EndAs(const ProgramSession& session, Window window, Ending ending)
{
    // Only the close request names the window. The key is sent without one, so the program must
    // already hold the keyboard, which WaitForProgramWindow checks.
    switch (ending) {
    case Ending::EscapeKey:
        TypeKey(XK_Escape);
        break;
    case Ending::CloseRequest:
        SendCloseRequest(window);
        break;
    case Ending::Terminate:
        SendSignal(session.process, SIGTERM);
        break;
    case Ending::Interrupt:
        SendSignal(session.process, SIGINT);
        break;
    }
}

ProgramEnd WaitForEnd(ProgramSession& session)
{
    return session.launcher.waitForEnd(session.process, session.launcher.startMs);
}

void ExpectNormalQuit(ProgramSession& session)
{
    ProgramEnd end = WaitForEnd(session);
    // Fatal, because a program still running has no exit code or complete output to check.
    ASSERT_TRUE(end.ended) << "still running " << session.launcher.startMs / 1000
                           << " s after it was asked to quit (" << DescribeKeyboardFocus()
                           << "): " << Describe(session);
    EXPECT_EQ(end.signal, 0) << Describe(session);
    EXPECT_FALSE(end.coreDumped);
    EXPECT_EQ(end.code, 1) << Describe(session);
    // Read after the end, since LeakSanitizer reports only as the process exits.
    std::string output = ReadOutput(session.process);
    EXPECT_FALSE(HasSanitizerReport(output)) << output;
    ExpectScreenBecomes(kDesktopMode, session.launcher.changeMs);
}

std::string Describe(const ProgramSession& session)
{
    return session.launcher.describe ? session.launcher.describe(session.process)
                                     : ReadOutput(session.process);
}

void EndIfRunning(ProgramSession& session)
{
    // A session that was never started has an empty callback, and calling that would throw.
    if (session.launcher.endIfRunning) {
        session.launcher.endIfRunning(session.process);
    }
}

bool HasSanitizerReport(const std::string& output)
{
    return output.find("AddressSanitizer") != std::string::npos ||
           output.find("LeakSanitizer") != std::string::npos ||
           output.find("runtime error:") != std::string::npos;
}
