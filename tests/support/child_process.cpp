/*
 * Runs a program as a child of the test process and collects its result and output. Starting it
 * forks, points both output streams at one numbered file and execs; waiting polls until the child
 * ends or kills it at the deadline. ChildProcess carries the pid between these calls, and the pid
 * becomes -1 once the child is reaped, while the output path stays usable for reading.
 */
#include "child_process.h"

#include "temp_directory.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace {

int outputCounter = 0;
std::string outputFolder;
pid_t outputFolderOwner = 0;

void RemoveOutputFolder()
{
    // A forked copy of the process (a death test's) that ends through
    // exit() runs this too; the folder is still its parent's.
    if (getpid() == outputFolderOwner) {
        RemoveTree(outputFolder);
    }
}

// The children's output files live in one folder of this process's, which
// goes when the process ends, with whatever the test did not remove itself.
const std::string& OutputFolder()
{
    if (outputFolder.empty()) {
        outputFolder = MakeTempDirectory();
        if (outputFolder.empty()) {
            // The system's shared folder is only a fallback, so no removal is registered for it
            // and the output files stay behind.
            outputFolder = "/tmp";
        } else {
            outputFolderOwner = getpid();
            std::atexit(RemoveOutputFolder);
        }
    }
    return outputFolder;
}

void ApplyEnvironment(const std::vector<std::string>& environment)
{
    for (const std::string& setting : environment) {
        // The split is at the first equals sign: A=b=c sets A to b=c, and A= unsets A.
        std::size_t equals = setting.find('=');
        std::string name = setting.substr(0, equals);
        std::string value = setting.substr(equals + 1);
        if (value.empty()) {
            unsetenv(name.c_str());
        } else {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
}

} // namespace

std::string NewChildFilePath(const std::string& ending)
{
    return OutputFolder() + "/" + std::to_string(++outputCounter) + ending;
}

ChildProcess StartProgram(const std::string& path, const std::vector<std::string>& args,
                          const std::vector<std::string>& environment,
                          const std::string& workingDirectory)
{
    ChildProcess child;
    child.outputPath = NewChildFilePath(".out");
    pid_t pid = fork();
    if (pid == 0) {
        ApplyEnvironment(environment);
        int output = open(child.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(output, 1);
        dup2(output, 2);
        if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) {
            _exit(127);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        // A relative path is resolved after the chdir above, so against workingDirectory. On
        // success this call does not return.
        execv(path.c_str(), argv.data());
        // _exit skips the exit handlers and stdio buffers copied from the test by the fork.
        _exit(127);
    }
    child.pid = pid;
    return child;
}

ChildExit WaitForExit(ChildProcess& child, int timeoutMs)
{
    ChildExit result = {false, -1, 0, false};
    // A timeout of 25 checks at 0, 10 and 20; a timeout of 0 still checks once.
    for (int waited = 0; waited <= timeoutMs; waited += 10) {
        int status = 0;
        if (waitpid(child.pid, &status, WNOHANG) == child.pid) {
            result.exited = true;
            if (WIFEXITED(status)) {
                result.code = WEXITSTATUS(status);
            } else if (WIFSIGNALED(status)) {
                result.signal = WTERMSIG(status);
                result.coreDumped = WCOREDUMP(status);
            }
            // The system may reuse a reaped pid, so clearing it keeps SendSignal from reaching an
            // unrelated process.
            child.pid = -1;
            return result;
        }
        timespec delay = {0, 10 * 1000000L};
        nanosleep(&delay, nullptr);
    }
    kill(child.pid, SIGKILL);
    // Blocks until the killed child is reaped, so no zombie remains; result keeps exited false and
    // code -1.
    waitpid(child.pid, nullptr, 0);
    child.pid = -1;
    return result;
}

void SendSignal(const ChildProcess& child, int signalNumber)
{
    if (child.pid > 0) {
        kill(child.pid, signalNumber);
    }
}

std::string ReadOutput(const ChildProcess& child)
{
    std::ifstream file(child.outputPath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
