/*
 * Starts Windows programs through the Wine loader for tests and turns the text a probe prints into
 * window records. TakeWineArguments has to run first: it fills the two file-wide paths and the
 * process environment that the later calls read. Tested programs and the probe both go through
 * StartUnderWine, while wineserver is native and is started directly. For clean-up, EndIfRunning
 * kills the loader's process and then hands over to EndWineProcesses for the rest of the prefix.
 */
#include "wine_session.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

std::string loader;
std::string windowsDir;

// Matches by prefix, so name has to include its "=". On a mismatch value stays untouched, which
// lets the caller try one name after another.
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
    // Without a slash rfind gives npos, and npos + 1 wraps to 0: the directory part is empty and
    // the lookup is relative to the working directory.
    std::string beside = loader.substr(0, loader.rfind('/') + 1) + "wineserver";
    return access(beside.c_str(), X_OK) == 0 ? beside : "/usr/bin/wineserver";
}

// The probe's text fields are one line each; "\n" stands for a line feed.
std::string Unescaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both characters are consumed together, so an escaped backslash followed by "n" stays a
        // backslash and an "n". A lone backslash at the end is kept.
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
        // Lines before the first "window" have no record to go to and are dropped. Splitting at
        // the first space keeps later spaces in the value, as in "text Save the file?".
        if (!windows.empty() && space != std::string::npos) {
            ReadField(windows.back(), line.substr(0, space), line.substr(space + 1));
        }
    }
    return windows;
}

} // namespace

bool TakeWineArguments(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string setting;
        if (TakeValue(argv[i], "--wine-loader=", loader) ||
            TakeValue(argv[i], "--windows-dir=", windowsDir)) {
            continue;
        }
        if (TakeValue(argv[i], "--wine-env=", setting) && setting.find('=') != std::string::npos) {
            // The first "=" divides name from value, so "A=b=c" sets A to "b=c".
            std::size_t equals = setting.find('=');
            setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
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

std::string WindowsProgramPath(const Program& program)
{
    return windowsDir + "/" + program.name + ".exe";
}

ChildProcess StartUnderWine(const std::string& exe, const std::vector<std::string>& args,
                            const std::vector<std::string>& environment,
                            const std::string& workingDirectory)
{
    // Wine is not built with the sanitizers; the test run's preload of
    // their runtime must not reach it.
    std::vector<std::string> settings = {"LD_PRELOAD="};
    settings.insert(settings.end(), environment.begin(), environment.end());
    std::vector<std::string> loaderArgs = {exe};
    loaderArgs.insert(loaderArgs.end(), args.begin(), args.end());
    return StartProgram(loader, loaderArgs, settings, workingDirectory);
}

std::vector<std::string> RussianLocale()
{
    const char* prefix = std::getenv("WINEPREFIX");
    return {"LOCPATH=" + std::string(prefix ? prefix : "") + "/locales", "LC_ALL=ru_RU.UTF-8"};
}

std::vector<ProbedWindow> ProbeWindows(const std::string& title)
{
    ChildProcess probe =
        StartUnderWine(windowsDir + "/tests/wine/probe/wine_probe.exe", {title});
    ChildExit end = WaitForExit(probe, 60000);
    std::string output = ReadOutput(probe);
    unlink(probe.outputPath.c_str());
    // The "windows " line tells a probe that found no match from one that printed no result.
    if (!end.exited || end.code != 0 || output.find("windows ") == std::string::npos) {
        ADD_FAILURE() << "the probe did not run: " << output;
        return {};
    }
    return ParseProbe(output);
}

void EndWineProcesses()
{
    ChildProcess server = StartProgram(WineServerPath(), {"-k"}, {"LD_PRELOAD="});
    WaitForExit(server, 30000);
    unlink(server.outputPath.c_str());
    // "-k" only tells the server to end; "-w" waits until it has.
    server = StartProgram(WineServerPath(), {"-w"}, {"LD_PRELOAD="});
    WaitForExit(server, 30000);
    unlink(server.outputPath.c_str());
}

void EndIfRunning(ChildProcess& child)
{
    // kill() with 0 or -1 would signal a whole group of processes, not one child.
    if (child.pid <= 0) {
        return;
    }
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
    // Once reaped, the pid may be reused; -1 makes a second call return at once.
    child.pid = -1;
    EndWineProcesses();
}
