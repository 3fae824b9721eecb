// The record of calls made to the subset: the observer a recorder sets.
#include "gl11_state.h"

static void (*callObserver)(const Gl11Call& call) = nullptr;

void SetGl11CallObserver(void (*observer)(const Gl11Call& call))
{
    callObserver = observer;
}

Gl11Call MakeGl11Call(Gl11Op op, unsigned target, unsigned pname)
{
    Gl11Call call = {};
    call.op = op;
    call.target = target;
    call.pname = pname;
    return call;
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
