// Signals. SIGINT and SIGTERM become a close request for the program's
// window, so its own teardown runs; a fatal signal gives the user's display
// mode back before the process goes down the way it would have anyway.
#include "platform.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace {

volatile std::sig_atomic_t modalBoxShowing = 0;
// Where the kernel lists the child processes of the thread showing a box.
char boxChildrenPath[64];
volatile std::sig_atomic_t crashing = 0;

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previousFatalActions[sizeof(kFatalSignals) / sizeof(kFatalSignals[0])];

void EndWithDefaultAction(int signalNumber)
{
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// SDL shows a message box from a child process of the calling thread.
// Ending without it would leave an orphaned box on the user's screen, so the
// signal is passed on to the thread's children first. Only system calls
// that are safe in a signal handler are used.
void EndBoxProcesses(int signalNumber)
{
    int file = open(boxChildrenPath, O_RDONLY);
    if (file < 0) {
        return;
    }
    char text[256];
    ssize_t size = read(file, text, sizeof(text) - 1);
    close(file);
    pid_t pid = 0;
    for (ssize_t i = 0; i < size; ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            pid = pid * 10 + (text[i] - '0');
        } else if (pid > 0) {
            kill(pid, signalNumber);
            pid = 0;
        }
    }
    if (pid > 0) {
        kill(pid, signalNumber);
    }
}

void OnTerminationSignal(int signalNumber)
{
    if (modalBoxShowing) {
        EndBoxProcesses(signalNumber);
    }
    // A modal box runs a loop of its own that never looks at the queue, and
    // a second signal means the first one was not acted on: either way the
    // process ends now, as it would without a handler.
    if (modalBoxShowing || CloseRequestedFromSignal()) {
        EndWithDefaultAction(signalNumber);
        return;
    }
    RequestCloseFromSignal();
}

void OnFatalSignal(int signalNumber)
{
    if (!crashing) {
        crashing = 1;
        // Not async-signal-safe, but the process is ending either way and the
        // user's screen matters more than the remote chance of a hang here.
        RestoreUserDisplayMode();
    }
    // Hand the signal to whoever had it before (a sanitizer's reporter, or
    // the default action); it is delivered again once this handler returns.
    for (std::size_t i = 0; i < sizeof(kFatalSignals) / sizeof(kFatalSignals[0]); ++i) {
        if (kFatalSignals[i] == signalNumber) {
            sigaction(signalNumber, &previousFatalActions[i], nullptr);
        }
    }
    std::raise(signalNumber);
}

} // namespace

void InstallSignalHandlers()
{
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnTerminationSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    action.sa_handler = OnFatalSignal;
    for (std::size_t i = 0; i < sizeof(kFatalSignals) / sizeof(kFatalSignals[0]); ++i) {
        sigaction(kFatalSignals[i], &action, &previousFatalActions[i]);
    }
}

void SetModalBoxShowing(bool showing)
{
    if (showing) {
        std::snprintf(boxChildrenPath, sizeof(boxChildrenPath), "/proc/self/task/%ld/children",
                      static_cast<long>(syscall(SYS_gettid)));
    }
    modalBoxShowing = showing ? 1 : 0;
}
