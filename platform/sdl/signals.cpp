// Signals. SIGINT and SIGTERM become a close request for the program's
// window, so its own teardown runs; a fatal signal gives the user's display
// mode back before the process goes down the way it would have anyway.
//
// The handlers are installed once per start of the layer and the ones they
// replaced are put back at its stop, so a second start never takes our own
// handler for "the one before" (a fatal signal would then come back to us
// for ever).
#include "platform.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

// A handler may run on any thread, so what it shares with the program is
// ordered by atomics; lock-free ones are safe to touch in a handler.
static_assert(std::atomic<bool>::is_always_lock_free, "a handler may only use lock-free atomics");

// Written before the flag is raised (release) and read only after the
// handler has seen it raised (acquire).
char boxChildrenPath[64];
std::atomic<bool> modalBoxShowing{false};
std::atomic<bool> crashing{false};

// How long a crashing process may spend giving the display mode back: Xlib
// can hang when the fault came from inside it (its lock held, its buffers
// half written), and a hung process would keep the user's screen switched.
constexpr unsigned kCrashRestoreSeconds = 2;

constexpr int kTerminationSignals[] = {SIGINT, SIGTERM};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kTerminationCount = sizeof(kTerminationSignals) / sizeof(int);
constexpr std::size_t kFatalCount = sizeof(kFatalSignals) / sizeof(int);

bool installed = false;
struct sigaction previousTerminationActions[kTerminationCount];
struct sigaction previousFatalActions[kFatalCount];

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
    bool boxShowing = modalBoxShowing.load(std::memory_order_acquire);
    if (boxShowing) {
        EndBoxProcesses(signalNumber);
    }
    // A modal box runs a loop of its own that never looks at the queue, and
    // a second signal means the first one was not acted on: either way the
    // process ends now, as it would without a handler.
    if (boxShowing || CloseRequestedFromSignal()) {
        EndWithDefaultAction(signalNumber);
        return;
    }
    RequestCloseFromSignal();
}

// Gives the display mode back, but ends the process by SIGALRM's default
// action if that takes longer than kCrashRestoreSeconds. Whatever alarm was
// set before is put back afterwards.
void RestoreDisplayModeWithinBound()
{
    struct sigaction endProcess = {};
    sigemptyset(&endProcess.sa_mask);
    endProcess.sa_handler = SIG_DFL;
    struct sigaction previousAlarmAction;
    sigaction(SIGALRM, &endProcess, &previousAlarmAction);
    sigset_t alarmOnly;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    sigset_t previousMask;
    pthread_sigmask(SIG_UNBLOCK, &alarmOnly, &previousMask);
    unsigned earlierAlarm = alarm(kCrashRestoreSeconds);

    // Not async-signal-safe, but the process is ending either way and the
    // user's screen matters more than the remote chance of a hang here,
    // which the alarm bounds.
    LeaveRequestedDisplayMode();

    alarm(earlierAlarm);
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    sigaction(SIGALRM, &previousAlarmAction, nullptr);
}

void OnFatalSignal(int signalNumber)
{
    if (!crashing.exchange(true)) {
        RestoreDisplayModeWithinBound();
    }
    // Hand the signal to whoever had it before (a sanitizer's reporter, or
    // the default action); it is delivered again once this handler returns.
    for (std::size_t i = 0; i < kFatalCount; ++i) {
        if (kFatalSignals[i] == signalNumber) {
            sigaction(signalNumber, &previousFatalActions[i], nullptr);
        }
    }
    std::raise(signalNumber);
}

void InstallHandler(void (*handler)(int), const int* signals, std::size_t count,
                    struct sigaction* previous)
{
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = handler;
    for (std::size_t i = 0; i < count; ++i) {
        sigaction(signals[i], &action, &previous[i]);
    }
}

void PutBack(const int* signals, std::size_t count, const struct sigaction* previous)
{
    for (std::size_t i = 0; i < count; ++i) {
        sigaction(signals[i], &previous[i], nullptr);
    }
}

} // namespace

void InstallSignalHandlers()
{
    if (installed) {
        return;
    }
    InstallHandler(OnTerminationSignal, kTerminationSignals, kTerminationCount,
                   previousTerminationActions);
    InstallHandler(OnFatalSignal, kFatalSignals, kFatalCount, previousFatalActions);
    installed = true;
}

void RestoreSignalHandlers()
{
    if (!installed) {
        return;
    }
    PutBack(kTerminationSignals, kTerminationCount, previousTerminationActions);
    PutBack(kFatalSignals, kFatalCount, previousFatalActions);
    installed = false;
}

void SetModalBoxShowing(bool showing)
{
    if (showing) {
        std::snprintf(boxChildrenPath, sizeof(boxChildrenPath), "/proc/self/task/%ld/children",
                      static_cast<long>(syscall(SYS_gettid)));
    }
    modalBoxShowing.store(showing, std::memory_order_release);
}
