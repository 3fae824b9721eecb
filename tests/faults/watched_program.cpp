/*
 * Starts, observes and ends the programs and X servers that the fault tests run. StartWatched
 * gives a program a preload library and the path of a stats file; ReadStats parses that file, and
 * WaitForFrames polls it to learn whether frames still arrive. StartRendering must come after
 * StartWatched and before keys are sent, and EndIfRunning finishes the pair by killing the process
 * and deleting the file. Private servers follow a similar path: StartPrivateServer,
 * UseAsTestDisplay, then StopPrivateServer. A pid of zero or below means there is nothing to
 * signal or reap.
 */
#include "watched_program.h"

#include "x_display.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <ftw.h>
#include <sstream>

namespace {

// Joined with the process id in each stats path, so two programs started by one test process never
// share a file.
int statsCounter = 0;

void Sleep(int milliseconds)
{
    // nanosleep wants the nanoseconds below one second, so 2500 ms becomes 2 s and 500,000,000 ns.
    timespec delay = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    nanosleep(&delay, nullptr);
}

bool ProcessAlive(const ChildProcess& child)
{
    if (child.pid <= 0) {
        return false;
    }
    // Looks without reaping, so WaitForExit still gets the exit status.
    siginfo_t info = {};
    // With WNOHANG, waitid succeeds and leaves si_pid at 0 while the child still runs; an exited
    // child fills it in, and a pid that is no child of ours makes the call fail.
    return waitid(P_PID, static_cast<id_t>(child.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

std::string FieldOf(const std::string& text, const std::string& name)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // The space is part of the match, so a longer field name with the same beginning is not
        // taken for this one.
        if (line.compare(0, name.size() + 1, name + " ") == 0) {
            std::string value = line.substr(name.size() + 1);
            std::size_t first = value.find_first_not_of(' ');
            std::size_t last = value.find_last_not_of(' ');
            return first == std::string::npos ? "" : value.substr(first, last - first + 1);
        }
    }
    return "";
}

// Starts the server with -displayfd, so it picks a free display number
// itself and says which once it accepts connections.
PrivateServer LaunchServer(const std::vector<std::string>& args)
{
    PrivateServer server;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return server;
    }
    std::string log = "/tmp/demos-faults-server-" + std::to_string(getpid()) + ".log";
    pid_t pid = fork();
    if (pid == 0) {
        // The write end stays open across exec, because the server reports its display number
        // through it.
        close(pipeEnds[0]);
        int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(output, 1);
        dup2(output, 2);
        // The server must not inherit the sanitizer preload of the test run.
        unsetenv("LD_PRELOAD");
        std::vector<std::string> all = args;
        all.push_back("-displayfd");
        all.push_back(std::to_string(pipeEnds[1]));
        std::vector<char*> argv;
        // The pointers refer into the strings of all, so every argument must be added before this
        // loop.
        for (std::string& arg : all) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Leaves without running the exit handlers copied from the test process. It also closes
        // the last write end, so a server that cannot be executed ends the parent's wait at once.
        _exit(127);
    }
    // While the parent held this end open, read could never report end of file.
    close(pipeEnds[1]);
    char text[16] = {};
    std::size_t length = 0;
    // The number comes as a line once the server is ready; give up after 20 s.
    for (int waited = 0; waited < 20000 && length < sizeof(text) - 1; waited += 10) {
        // select overwrites the set and may change the timeout, so both are rebuilt on each pass.
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(pipeEnds[0], &readable);
        timeval timeout = {0, 10000};
        if (select(pipeEnds[0] + 1, &readable, nullptr, nullptr, &timeout) > 0) {
            ssize_t got = read(pipeEnds[0], text + length, 1);
            if (got <= 0 || text[length] == '\n') {
                break;
            }
            ++length;
        }
    }
    close(pipeEnds[0]);
    // Reached on a timeout, a read error or a server that quit early; it is ended and reaped, and
    // the result carries no pid.
    if (length == 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return server;
    }
    server.pid = pid;
    server.display = std::atoi(text);
    return server;
}

} // namespace

WatchedProgram StartWatched(const std::string& path, const std::vector<std::string>& environment,
                            const std::string& workingDirectory)
{
    WatchedProgram program;
    program.statsPath = "/tmp/demos-faults-" + std::to_string(getpid()) + "-" +
                        std::to_string(++statsCounter) + ".stats";
    // A file left by an earlier process with the same id would otherwise count as frames of this
    // program.
    unlink(program.statsPath.c_str());
    const char* preload = std::getenv("LD_PRELOAD");
    const char* asanOptions = std::getenv("ASAN_OPTIONS");
    std::vector<std::string> settings = {
        "DEMOS_FRAME_STATS=" + program.statsPath,
        std::string("LD_PRELOAD=") + (preload && *preload ? std::string(preload) + " " : "") +
            FRAME_STATS_LIB,
        // A sanitized program wants its runtime first in the load order; the
        // preload holds no allocation routine, so the order does not matter.
        std::string("ASAN_OPTIONS=") + (asanOptions ? std::string(asanOptions) + ":" : "") +
            "verify_asan_link_order=0",
    };
    settings.insert(settings.end(), environment.begin(), environment.end());
    program.process = StartProgram(path, {}, settings, workingDirectory);
    return program;
}

// A failed ASSERT returns from this function alone, so callers must check for a fatal failure
// before going on.
void StartRendering(const Program& program, WatchedProgram& watched)
{
    if (program.hasNotice) {
        Window box = WaitForWindowNamed(kNoticeCaption, 15000);
        ASSERT_NE(box, 0u) << ReadOutput(watched.process);
        ASSERT_TRUE(PressUntilGone(box, XK_Return));
    }
    ASSERT_TRUE(WaitForFrames(watched, 3, 20000)) << ReadOutput(watched.process);
    Window window = WaitForWindowNamed("Brannok", 5000);
    ASSERT_NE(window, 0u);
    // Simulated key presses go to the window with the focus, so keys sent earlier could miss the
    // program.
    ASSERT_TRUE(WaitUntil([&] { return FocusedWindow() == window; }, 5000));
}

// A missing file or field reads as 0 or an empty string, so polling may begin before the program
// has written anything.
FrameStats ReadStats(const WatchedProgram& program)
{
    std::ifstream file(program.statsPath);
    std::stringstream content;
    content << file.rdbuf();
    std::string text = content.str();
    FrameStats stats;
    stats.frames = std::strtoull(FieldOf(text, "frames").c_str(), nullptr, 10);
    stats.boxes = std::strtoull(FieldOf(text, "boxes").c_str(), nullptr, 10);
    stats.boxCaption = FieldOf(text, "box_caption");
    stats.boxText = FieldOf(text, "box_text");
    return stats;
}

// May be called repeatedly: the pid becomes -1 once reaped, so a later call cannot signal an
// unrelated process that got the same number.
void EndIfRunning(WatchedProgram& program)
{
    if (program.process.pid > 0) {
        kill(program.process.pid, SIGKILL);
        waitpid(program.process.pid, nullptr, 0);
        program.process.pid = -1;
    }
    if (!program.statsPath.empty()) {
        unlink(program.statsPath.c_str());
    }
}

bool WaitForFrames(const WatchedProgram& program, unsigned long long count, int timeoutMs)
{
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        if (ReadStats(program).frames >= count) {
            return true;
        }
        if (!ProcessAlive(program.process)) {
            // Reads once more, since the program may have recorded its last frames between the
            // first read and its exit.
            return ReadStats(program).frames >= count;
        }
        Sleep(20);
    }
    return false;
}

// Returns -1 when the process is gone or its status has no such line.
long ResidentKib(const WatchedProgram& program)
{
    std::ifstream status("/proc/" + std::to_string(program.process.pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmRSS:") == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

bool HasSanitizerReport(const std::string& output)
{
    return output.find("AddressSanitizer") != std::string::npos ||
           output.find("LeakSanitizer") != std::string::npos ||
           output.find("runtime error:") != std::string::npos;
}

// Falls back to Xvfb when Xorg does not come up, so a caller that asked for Xorg must look at
// modeSwitch to see which it got.
PrivateServer StartPrivateServer(bool withGlx, bool xorg)
{
    const char* glx = withGlx ? "+extension" : "-extension";
    if (xorg) {
        std::string log = "/tmp/demos-faults-xorg-" + std::to_string(getpid()) + ".log";
        PrivateServer server = LaunchServer({"Xorg", "-config", XORG_DUMMY_CONFIG, "-noreset",
                                             "-nolisten", "tcp", "-novtswitch", "-sharevts",
                                             glx, "GLX", "+extension", "RANDR", "-logfile", log});
        if (server.pid > 0) {
            server.modeSwitch = true;
            return server;
        }
    }
    return LaunchServer({"Xvfb", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", glx, "GLX"});
}

void StopPrivateServer(PrivateServer& server)
{
    if (server.pid <= 0) {
        return;
    }
    kill(server.pid, SIGTERM);
    // Allows five seconds for an orderly exit, reaping as it polls, before SIGKILL.
    for (int waited = 0; waited < 5000; waited += 20) {
        if (waitpid(server.pid, nullptr, WNOHANG) == server.pid) {
            server.pid = -1;
            return;
        }
        Sleep(20);
    }
    kill(server.pid, SIGKILL);
    waitpid(server.pid, nullptr, 0);
    server.pid = -1;
}

std::string DisplayName(const PrivateServer& server)
{
    return ":" + std::to_string(server.display);
}

void UseAsTestDisplay(const PrivateServer& server)
{
    setenv("DISPLAY", DisplayName(server).c_str(), 1);
    setenv("DEMOS_TEST_MODE_SWITCH", server.modeSwitch ? "1" : "0", 1);
}

std::string MakeTempDirectory()
{
    // mkdtemp writes the chosen name into this array, so it cannot be a string literal.
    char pattern[] = "/tmp/demos-faults-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? made : "";
}

void RemoveTree(const std::string& path)
{
    // Refuses paths without the 18-character prefix of MakeTempDirectory, including the empty path
    // of a test that made no directory.
    if (path.compare(0, 18, "/tmp/demos-faults-") != 0) {
        return;
    }
    // FTW_DEPTH visits contents before their directory, which must be empty to be removed;
    // FTW_PHYS removes symbolic links themselves instead of following them.
    nftw(
        path.c_str(),
        [](const char* name, const struct stat*, int, FTW*) { return std::remove(name); }, 16,
        FTW_DEPTH | FTW_PHYS);
}
