/*
 * Watches and ends a test's own children through the wait calls, and reads what /proc tells of
 * other processes by their id. A process can vanish at any moment, so a /proc file that cannot be
 * read counts as empty text, and the functions built on it answer with a fallback instead of
 * failing.
 */
#include "process_tree.h"

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Reads to the end of the stream, since /proc files report a size of 0.
std::string ReadProcFile(int pid, const char* name)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Whether the NUL-separated environment holds the setting as one whole entry.
bool HoldsSetting(const std::string& environment, const std::string& setting)
{
    std::size_t at = 0;
    while ((at = environment.find(setting, at)) != std::string::npos) {
        // A match must fill its entry: "A=1" is not accepted inside "BA=1" or "A=12".
        bool starts = at == 0 || environment[at - 1] == '\0';
        std::size_t end = at + setting.size();
        if (starts && (end == environment.size() || environment[end] == '\0')) {
            return true;
        }
        at = end;
    }
    return false;
}

} // namespace

bool HasEnded(const ChildProcess& child)
{
    if (child.pid <= 0) {
        return true;
    }
    siginfo_t info = {};
    // WNOWAIT leaves the exit status to be collected later. With WNOHANG a running child gives 0
    // and leaves si_pid at the 0 set above; an error, such as a child already reaped, counts as
    // ended.
    return waitid(P_PID, static_cast<id_t>(child.pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid == child.pid;
}

void KillAndReap(ChildProcess& child)
{
    if (child.pid <= 0) {
        return;
    }
    kill(child.pid, SIGKILL);
    // SIGKILL cannot be caught, so this wait needs no time limit. The -1 then makes a second call
    // do nothing.
    waitpid(child.pid, nullptr, 0);
    child.pid = -1;
}

std::vector<int> ProcessesWithSetting(const std::string& setting)
{
    std::vector<int> found;
    DIR* proc = opendir("/proc");
    if (!proc) {
        return found;
    }
    while (dirent* entry = readdir(proc)) {
        if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) {
            continue;
        }
        int pid = std::atoi(entry->d_name);
        if (pid != getpid() && HoldsSetting(ReadProcFile(pid, "environ"), setting)) {
            found.push_back(pid);
        }
    }
    closedir(proc);
    return found;
}

std::string DescribeProcess(int pid)
{
    std::string stat = ReadProcFile(pid, "stat");
    // The name in parentheses may itself hold a ')', so the last one counts: "12 (a) b) S 1" gives
    // S, two characters on.
    std::size_t close = stat.rfind(')');
    char state = close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
    std::string command = ReadProcFile(pid, "cmdline");
    for (char& c : command) {
        c = c == '\0' ? ' ' : c;
    }
    std::ostringstream line;
    line << "  " << pid << " " << state << " (waits in " << ReadProcFile(pid, "wchan") << ") "
         << command;
    return line.str();
}

long ResidentKib(int pid)
{
    std::istringstream status(ReadProcFile(pid, "status"));
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmRSS:") == 0) {
            // atol skips the blanks after the six-character label and stops at the unit. A process
            // without this line, such as a zombie, gives -1.
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}
