// Signals. SIGINT and SIGTERM become a close request for the program's
// window, so its own teardown runs; a fatal signal gives the user's display
// mode back before the process goes down the way it would have anyway.
#include "platform.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t modalBoxShowing = 0;
volatile std::sig_atomic_t crashing = 0;

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previousFatalActions[sizeof(kFatalSignals) / sizeof(kFatalSignals[0])];

void EndWithDefaultAction(int signalNumber)
{
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void OnTerminationSignal(int signalNumber)
{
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
    modalBoxShowing = showing ? 1 : 0;
}
