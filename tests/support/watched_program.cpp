/*
 * Runs a program under the frame-watching preload and follows it through a stats file:
 * StartWatched passes the file's path in the environment, the waiting code reads the file afresh
 * at each poll, and EndIfRunning kills the program and deletes the file. Private X servers are
 * started and stopped by a shell script whose printed assignments are parsed into a PrivateServer.
 * UseAsTestDisplay then exports that server through this process's environment.
 */
#include "watched_program.h"

#include "process_tree.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace {

int statsCounter = 0;

void Sleep(int milliseconds)
{
    timespec delay = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    nanosleep(&delay, nullptr);
}

// The value on the first line that starts with the name and a space, trimmed of spaces: "frames
// 12 " gives "12" for "frames". The space in the comparison keeps a name from matching a longer
// one. A missing field and a blank one both give "".
std::string FieldOf(const std::string& text, const std::string& name)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, name.size() + 1, name + " ") == 0) {
            std::string value = line.substr(name.size() + 1);
            std::size_t first = value.find_first_not_of(' ');
            std::size_t last = value.find_last_not_of(' ');
            return first == std::string::npos ? "" : value.substr(first, last - first + 1);
        }
    }
    return "";
}

// Runs scripts/test-display.sh, the one place that starts and stops X
// servers, and returns what it printed.
std::string RunDisplayScript(const std::string& arguments, const std::string& environment = "")
{
    // The environment text stands before the quoted script path, so the shell takes NAME=value
    // there as a variable for this one command.
    std::string command = environment + " '" + TEST_DISPLAY_SCRIPT + "' " + arguments;
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return output;
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
    }
    pclose(pipe);
    return output;
}

// The number after name= in the script's assignments, or -1.
int AssignedNumber(const std::string& text, const std::string& name)
{
    std::size_t at = text.find(name + "=");
    if (at == std::string::npos) {
        return -1;
    }
    // For "DISPLAY=:5" this steps past the '=', then past the colon, and reads 5. With nothing
    // after the '=' the character read is no digit, so the result is -1.
    at += name.size() + 1;
    if (at < text.size() && text[at] == ':') {
        ++at;
    }
    return std::isdigit(static_cast<unsigned char>(text[at])) ? std::atoi(text.c_str() + at) : -1;
}

} // namespace

WatchedProgram StartWatched(const Program& program, const std::vector<std::string>& environment,
                            const std::string& workingDirectory)
{
    WatchedProgram watched;
    // The process id keeps test processes running side by side apart, and the counter keeps apart
    // the programs one process starts.
    watched.statsPath = "/tmp/demos-faults-" + std::to_string(getpid()) + "-" +
                        std::to_string(++statsCounter) + ".stats";
    // A file left by an earlier process with the same id would otherwise be read as this program's
    // frames.
    unlink(watched.statsPath.c_str());
    StartRequest request;
    request.environment = {"DEMOS_FRAME_STATS=" + watched.statsPath};
    request.environment.insert(request.environment.end(), environment.begin(), environment.end());
    request.workingDirectory = workingDirectory;
    StartSession(watched, program, PreloadedLauncher(FRAME_STATS_LIB), request);
    return watched;
}

void StartRendering(WatchedProgram& watched)
{
    if (watched.program->hasNotice) {
        ASSERT_NO_FATAL_FAILURE(DismissNoticeWith(watched, XK_Return));
    }
    ASSERT_TRUE(WaitForFrames(watched, 3, 20000)) << Describe(watched);
    ASSERT_NE(WaitForProgramWindow(watched), 0u);
}

FrameStats ReadStats(const WatchedProgram& program)
{
    std::ifstream file(program.statsPath);
    std::stringstream content;
    content << file.rdbuf();
    std::string text = content.str();
    FrameStats stats;
    // A file that does not exist yet, or lacks the field, yields an empty string, which strtoull
    // turns into 0.
    stats.frames = std::strtoull(FieldOf(text, "frames").c_str(), nullptr, 10);
    stats.boxes = std::strtoull(FieldOf(text, "boxes").c_str(), nullptr, 10);
    stats.boxCaption = FieldOf(text, "box_caption");
    stats.boxText = FieldOf(text, "box_text");
    return stats;
}

void EndIfRunning(WatchedProgram& program)
{
    KillAndReap(program.process);
    if (!program.statsPath.empty()) {
        unlink(program.statsPath.c_str());
    }
}

bool WaitForFrames(const WatchedProgram& program, unsigned long long count, int timeoutMs)
{
    // Only the sleeps are counted, so the real wait can be somewhat longer; a timeout of 0 still
    // looks once.
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        if (ReadStats(program).frames >= count) {
            return true;
        }
        if (HasEnded(program.process)) {
            // Read again, because the last frames may have been recorded between the first reading
            // and the program's end.
            return ReadStats(program).frames >= count;
        }
        Sleep(20);
    }
    return false;
}

PrivateServer StartPrivateServer(bool withGlx, bool xorg)
{
    std::string assignments = RunDisplayScript(std::string("start") +
                                               (withGlx ? "" : " --no-glx") +
                                               (xorg ? "" : " --xvfb"));
    PrivateServer server;
    server.display = AssignedNumber(assignments, "DISPLAY");
    // Without a display number the pid stays -1 as well, so pid > 0 alone tells whether there is a
    // server to use and to stop.
    server.pid = server.display < 0 ? -1 : AssignedNumber(assignments, "DEMOS_TEST_XSERVER_PID");
    server.modeSwitch = AssignedNumber(assignments, "DEMOS_TEST_MODE_SWITCH") == 1;
    return server;
}

void StopPrivateServer(PrivateServer& server)
{
    if (server.pid <= 0) {
        return;
    }
    RunDisplayScript("stop", "DEMOS_TEST_XSERVER_PID=" + std::to_string(server.pid));
    // Makes a second stop of the same server do nothing.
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

PrivateServer WithoutGlxSuite::server;

void WithoutGlxSuite::SetUpTestSuite()
{
    server = StartPrivateServer(false, true);
    // If no server started, the environment stays as it was.
    if (server.pid > 0) {
        UseAsTestDisplay(server);
    }
}

void WithoutGlxSuite::TearDownTestSuite()
{
    StopPrivateServer(server);
}
