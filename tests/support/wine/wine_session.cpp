#include "wine_session.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// tests/support/wine/run_under_wine.sh, where the build found it.
const char* const kWineLauncher = WINE_LAUNCHER;

std::string loader;
std::string windowsDir;
std::string probePath; // --wine-probe=, or the one of the Windows build
std::vector<std::string> localeSettings; // --wine-locale=
// The probe holding the running test's session: while it runs, the session
// and its desktop process stay up.
ChildProcess sessionHolder;
// The file the probe writes a program's exit code to, for each program
// StartProgramUnderWine started, by its output file (which stays the
// child's after it is reaped, unlike its pid).
std::map<std::string, std::string> exitCodeFiles;

// What the probe wrote: a decimal number and nothing else. -1 for anything
// else (no file yet, or one that is not such a number).
long ReadExitCode(const std::string& path)
{
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (text.empty() || text.size() > 10 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    return std::strtol(text.c_str(), nullptr, 10);
}

std::string ExitCodeFileOf(const ChildProcess& child)
{
    auto found = exitCodeFiles.find(child.outputPath);
    return found == exitCodeFiles.end() ? "" : found->second;
}

bool TakeValue(const char* arg, const char* name, std::string& value)
{
    std::size_t length = std::strlen(name);
    if (std::strncmp(arg, name, length) != 0) {
        return false;
    }
    value = arg + length;
    return true;
}

// wineserver comes with the loader; Debian installs both in /usr/lib/wine.
std::string WineServerPath()
{
    std::string beside = loader.substr(0, loader.rfind('/') + 1) + "wineserver";
    return access(beside.c_str(), X_OK) == 0 ? beside : "/usr/bin/wineserver";
}

// The probe's text fields are one line each; "\n" stands for a line feed.
std::string Unescaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            char next = text[++i];
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

void ReadField(ProbedWindow& window, const std::string& name, const std::string& value)
{
    std::istringstream in(value);
    if (name == "class") {
        window.className = value;
    } else if (name == "rect") {
        in >> window.x >> window.y >> window.width >> window.height;
    } else if (name == "style") {
        in >> std::hex >> window.style;
    } else if (name == "visible") {
        window.visible = value == "1";
    } else if (name == "foreground") {
        window.foreground = value == "1";
    } else if (name == "text") {
        window.text = Unescaped(value);
    } else if (name == "awareness") {
        in >> window.awareness;
    } else if (name == "dpi") {
        in >> window.dpi;
    }
}

std::vector<ProbedWindow> ParseProbe(const std::string& output)
{
    std::vector<ProbedWindow> windows;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // The probe's C runtime writes its lines in text mode, "\r\n".
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line == "window") {
            windows.emplace_back();
            continue;
        }
        std::size_t space = line.find(' ');
        if (!windows.empty() && space != std::string::npos) {
            ReadField(windows.back(), line.substr(0, space), line.substr(space + 1));
        }
    }
    return windows;
}

std::string ProbePath()
{
    return probePath.empty() ? windowsDir + "/tests/support/wine/probe/wine_probe.exe" : probePath;
}

void RunWineServer(const char* option)
{
    ChildProcess server = StartProgram(WineServerPath(), {option}, {"LD_PRELOAD="});
    WaitForExit(server, 30000);
    unlink(server.outputPath.c_str());
}

// For a failure message: how a helper run under Wine ended.
std::string HowItEnded(const ChildExit& end, int waitedMs)
{
    if (!end.exited) {
        return "was still running after " + std::to_string(waitedMs / 1000) + " s";
    }
    if (end.signal != 0) {
        return "was ended by signal " + std::to_string(end.signal);
    }
    return "ended with exit code " + std::to_string(end.code);
}

} // namespace

bool TakeWineArguments(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string setting;
        if (TakeValue(argv[i], "--wine-loader=", loader) ||
            TakeValue(argv[i], "--windows-dir=", windowsDir) ||
            TakeValue(argv[i], "--wine-probe=", probePath)) {
            continue;
        }
        if (TakeValue(argv[i], "--wine-env=", setting) && setting.find('=') != std::string::npos) {
            std::size_t equals = setting.find('=');
            setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
            continue;
        }
        if (TakeValue(argv[i], "--wine-locale=", setting) &&
            setting.find('=') != std::string::npos) {
            localeSettings.push_back(setting);
            continue;
        }
        std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
        return false;
    }
    return true;
}

void RequireWine()
{
    ASSERT_FALSE(loader.empty()) << "no --wine-loader given";
    ASSERT_FALSE(windowsDir.empty()) << "no --windows-dir given";
    ASSERT_NE(std::getenv("WINEPREFIX"), nullptr) << "no WINEPREFIX given (--wine-env)";
}

std::string WindowsBuildDir()
{
    return windowsDir;
}

std::string WindowsProgramPath(const Program& program)
{
    return windowsDir + "/" + program.name + ".exe";
}

// Wine's environment (the sanitizers' preload kept from it) and the loader's
// command line are the launcher's, tests/support/wine/run_under_wine.sh.
ChildProcess StartUnderWine(const std::string& exe, const std::vector<std::string>& args,
                            const std::vector<std::string>& environment,
                            const std::string& workingDirectory)
{
    std::vector<std::string> launcherArgs = {loader, exe};
    launcherArgs.insert(launcherArgs.end(), args.begin(), args.end());
    return StartProgram(kWineLauncher, launcherArgs, environment, workingDirectory);
}

ChildProcess StartProgramUnderWine(const Program& program,
                                   const std::vector<std::string>& environment,
                                   const std::string& workingDirectory)
{
    return StartProbedUnderWine(WindowsProgramPath(program), environment, workingDirectory);
}

ChildProcess StartProbedUnderWine(const std::string& exe,
                                  const std::vector<std::string>& environment,
                                  const std::string& workingDirectory)
{
    std::string codePath = NewChildFilePath(".exit-code");
    ChildProcess child = StartProgram(
        kWineLauncher,
        {"--probe=" + ProbePath(), "--exit-code-file=" + codePath, loader, exe},
        environment, workingDirectory);
    exitCodeFiles[child.outputPath] = codePath;
    return child;
}

long ProgramExitCode(const ChildProcess& child)
{
    std::string path = ExitCodeFileOf(child);
    return path.empty() ? -1 : ReadExitCode(path);
}

std::vector<std::string> RussianLocale()
{
    return localeSettings;
}

std::string ProbeResources(const std::string& exe)
{
    std::string windowsPath = "Z:" + exe;
    for (char& c : windowsPath) {
        c = c == '/' ? '\\' : c;
    }
    ChildProcess probe = StartUnderWine(ProbePath(), {"--resources", windowsPath});
    ChildExit end = WaitForExit(probe, 60000);
    std::string output = ReadOutput(probe);
    unlink(probe.outputPath.c_str());
    // Every file has an "icons" line, so its absence says the probe did
    // not get that far.
    if (!end.exited || output.find("icons ") == std::string::npos) {
        ADD_FAILURE() << "the probe did not read " << exe << ": it " << HowItEnded(end, 60000)
                      << "; its output: " << (output.empty() ? "none" : "\n" + output) << "\n"
                      << DescribeWine();
        return "";
    }
    return output;
}

std::vector<ProbedWindow> ProbeWindows(const std::string& title)
{
    ChildProcess probe = StartUnderWine(ProbePath(), {title});
    ChildExit end = WaitForExit(probe, 60000);
    std::string output = ReadOutput(probe);
    unlink(probe.outputPath.c_str());
    // The last line, "windows <count>", says the probe finished its report;
    // the loader's exit status would not (see StartProgramUnderWine).
    if (!end.exited || output.find("windows ") == std::string::npos) {
        ADD_FAILURE() << "the probe did not run: it " << HowItEnded(end, 60000)
                      << "; its output: " << (output.empty() ? "none" : "\n" + output) << "\n"
                      << DescribeWine();
        return {};
    }
    return ParseProbe(output);
}

void StartWineSession()
{
    EndWineProcesses();
    // The holder is the session's first process, so the session's start-up
    // (the wineserver, wineboot, the services, the desktop process) happens
    // here and not inside a program's start; 90 s bound a hang, not a slow
    // start.
    const int kSessionMs = 90000;
    sessionHolder = StartUnderWine(ProbePath(), {"--hold-desktop"});
    for (int waited = 0; waited < kSessionMs; waited += 50) {
        if (ReadOutput(sessionHolder).find("desktop ready") != std::string::npos ||
            HasEnded(sessionHolder)) {
            break;
        }
        usleep(50 * 1000);
    }
    std::string output = ReadOutput(sessionHolder);
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(output.find("desktop ready"), std::string::npos)
        << "no Wine session with its desktop process came up on "
        << (display ? display : "no display") << " within " << kSessionMs / 1000
        << " s: the probe holding it " << (HasEnded(sessionHolder) ? "has ended" : "still waits")
        << "; its output: " << (output.empty() ? "none" : "\n" + output) << "\n"
        << DescribeWine();
}

void EndWineProcesses()
{
    RunWineServer("-k");
    RunWineServer("-w");
    // wineserver -k ended the holder's process too; reap it.
    if (sessionHolder.pid > 0) {
        WaitForExit(sessionHolder, 10000);
        unlink(sessionHolder.outputPath.c_str());
    }
}

std::string DescribeWine()
{
    const char* prefix = std::getenv("WINEPREFIX");
    if (!prefix) {
        return "no WINEPREFIX set";
    }
    std::ostringstream text;
    text << "Wine processes of " << prefix << ":";
    // Every process Wine runs for a prefix carries WINEPREFIX in its
    // starting environment, the wineserver and the desktop and service
    // processes too (they inherit it from the loader that started them);
    // that tells them from the Wine processes of other prefixes. The test
    // itself carries it too (--wine-env), and is left out.
    bool server = false;
    std::vector<int> pids = ProcessesWithSetting("WINEPREFIX=" + std::string(prefix));
    for (int pid : pids) {
        std::string line = DescribeProcess(pid);
        server = server || line.find("wineserver") != std::string::npos;
        text << "\n" << line;
    }
    if (pids.empty()) {
        text << " none";
    }
    text << "\n" << (server ? "its wineserver is running" : "no wineserver runs for it");
    return text.str();
}

std::string DescribeProgram(const ChildProcess& child)
{
    std::ostringstream text;
    long code = ProgramExitCode(child);
    if (code >= 0) {
        text << "the program ended with exit code " << code;
    } else if (HasEnded(child)) {
        std::string path = ExitCodeFileOf(child);
        std::ifstream file(path);
        std::string held((std::istreambuf_iterator<char>(file)),
                         std::istreambuf_iterator<char>());
        text << "the probe that ran the program ended without its exit code ("
             << (path.empty() ? std::string("no exit code file was named")
                 : !file.is_open() ? "no " + path
                         : path + " holds \"" + held + "\"")
             << ")";
    } else {
        text << "the program is still running (the probe that ran it has loader pid " << child.pid
             << ")";
    }
    std::string output = ReadOutput(child);
    text << "; its output: " << (output.empty() ? "none" : "\n" + output) << "\n";
    // The session's desktop and service processes write where the probe
    // that started the session does.
    if (sessionHolder.pid > 0) {
        std::string session = ReadOutput(sessionHolder);
        text << "the session's output: " << (session.empty() ? "none" : "\n" + session) << "\n";
    }
    text << DescribeWine();
    return text.str();
}

void EndIfRunning(ChildProcess& child)
{
    if (child.pid <= 0) {
        return;
    }
    KillAndReap(child);
    EndWineProcesses();
}

ProgramEnd WaitForProgramEnd(ChildProcess& child, int timeoutMs)
{
    ProgramEnd end;
    for (int waited = 0; waited < timeoutMs && !HasEnded(child); waited += 20) {
        usleep(20 * 1000);
    }
    end.ended = HasEnded(child);
    if (end.ended) {
        end.code = ProgramExitCode(child);
        WaitForExit(child, 0);
    }
    return end;
}

bool WaitForForeground(const char* title, int timeoutMs)
{
    for (int slept = 0; slept <= timeoutMs; slept += 250) {
        std::vector<ProbedWindow> windows = ProbeWindows(title);
        if (windows.size() == 1 && windows[0].foreground) {
            return true;
        }
        usleep(250 * 1000);
    }
    return false;
}

Launcher WineLauncher()
{
    Launcher launcher;
    launcher.start = [](const Program& program, const StartRequest& request) {
        // Wine leaves the keyboard of a window that covers the screen to the
        // window manager, and none runs on the test display: the keys reach
        // the window through the pointer. A native program run before leaves
        // the focus with no window at all when it ends (SDL takes it with
        // RevertToNone), and every key typed would be lost.
        FocusPointerRoot();
        return StartProgramUnderWine(program, request.environment, request.workingDirectory);
    };
    launcher.waitForEnd = WaitForProgramEnd;
    launcher.waitForKeyboard = [](Window, int timeoutMs) {
        return WaitForForeground(kWindowTitle, timeoutMs);
    };
    launcher.programWindowShown = [] { return !ProbeWindows(kWindowTitle).empty(); };
    launcher.describe = DescribeProgram;
    launcher.endIfRunning = [](ChildProcess& child) { EndIfRunning(child); };
    // Wine's first start in a prefix takes seconds; these only bound a hang.
    launcher.startMs = 60000;
    launcher.changeMs = 15000;
    return launcher;
}
