// The record of calls made to the subset: the observer a recorder sets.
// Built only with GL11_CALL_TRACE (gl11_state.h).
#include "gl11_state.h"

static void (*callObserver)(const Gl11Call& call) = nullptr;

void SetGl11CallObserver(void (*observer)(const Gl11Call& call))
{
    callObserver = observer;
}

bool RecordingGl11Calls()
{
    return callObserver != nullptr;
}

void NoteGl11Call(const Gl11Call& call)
{
    if (callObserver) {
        callObserver(call);
    }
}
