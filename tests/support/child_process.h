// A program started the way a user starts it, with its output kept for the
// test and a bounded wait for its end.
#pragma once

#include <string>
#include <vector>

struct ChildProcess {
    int pid = -1;
    std::string outputPath; // stdout and stderr together
};

struct ChildExit {
    bool exited;   // ended on its own (false: still running at the deadline)
    int code;      // exit code when it exited normally
    int signal;    // the signal that ended it, or 0
    bool coreDumped;
};

// Starts path with args in workingDirectory (empty: the test's own), with
// the given "NAME=value" settings added to (or, with an empty value,
// removed from) the test's environment.
ChildProcess StartProgram(const std::string& path, const std::vector<std::string>& args,
                          const std::vector<std::string>& environment = {},
                          const std::string& workingDirectory = "");

// Waits up to timeoutMs; a child still running then is killed and reported
// as not exited.
ChildExit WaitForExit(ChildProcess& child, int timeoutMs);

void SendSignal(const ChildProcess& child, int signalNumber);

std::string ReadOutput(const ChildProcess& child);

// A fresh path ending in ending, for a file that belongs with a child (an
// exit code a probe writes for it, say), in the folder of this process's
// that keeps the children's output and goes when the process ends.
std::string NewChildFilePath(const std::string& ending);
