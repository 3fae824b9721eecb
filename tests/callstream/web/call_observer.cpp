// The subset's call record turned into the shared call record. The subset
// notes each call on entry, before it checks or applies anything, so a call
// it then rejects is recorded as the program made it; its GLU computes the
// matrices itself and notes no calls of its own, so gluPerspective and
// gluLookAt are one line each, as the Linux recorder writes them.
//
//   DEMOS_CALLS_FLIP_RED=<frame>:<call>   optional: the glColor3d that is
//       call <call> (from 0) of frame <frame> is recorded with the last bit
//       of its red flipped: the checks' own proof that one bit is seen.
#include "call_observer.h"

#include "call_record.h"
#include "gl11_pipeline.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

unsigned long flipFrame = 0;
unsigned long flipCall = 0;
// Calls recorded in the frame so far, counted as the record counts them.
unsigned long frameOfCount = 0;
unsigned long callsThisFrame = 0;

double FlippedIfChosen(double value)
{
    if (flipFrame == RecordedFrame() && flipCall + 1 == callsThisFrame) {
        unsigned long long bits;
        std::memcpy(&bits, &value, sizeof(bits));
        bits ^= 1;
        std::memcpy(&value, &bits, sizeof(bits));
    }
    return value;
}

} // namespace

bool StartCallObserver()
{
    const char* flip = std::getenv("DEMOS_CALLS_FLIP_RED");
    if (flip && std::sscanf(flip, "%lu:%lu", &flipFrame, &flipCall) != 2) {
        std::fprintf(stderr, "call record: cannot read DEMOS_CALLS_FLIP_RED=%s\n", flip);
        return false;
    }
    return StartCallRecord();
}

void ObserveGl11Call(const Gl11Call& call)
{
    if (!RecordingCalls()) {
        return;
    }
    if (frameOfCount != RecordedFrame()) {
        frameOfCount = RecordedFrame();
        callsThisFrame = 0;
    }
    ++callsThisFrame;
    const double* d = call.d;
    switch (call.op) {
    case kOpMatrixMode:
        RecordMatrixMode(call.target);
        break;
    case kOpLoadIdentity:
        RecordLoadIdentity();
        break;
    case kOpOrtho:
        RecordOrtho(d[0], d[1], d[2], d[3], d[4], d[5]);
        break;
    case kOpRotated:
        RecordRotated(d[0], d[1], d[2], d[3]);
        break;
    case kOpClear:
        RecordClear(call.target);
        break;
    case kOpEnable:
        RecordEnable(call.target);
        break;
    case kOpLightfv:
        RecordLightfv(call.target, call.pname, call.f);
        break;
    case kOpMaterialfv:
        RecordMaterialfv(call.target, call.pname, call.f);
        break;
    case kOpMaterialf:
        RecordMaterialf(call.target, call.pname, call.f[0]);
        break;
    case kOpLightModeli:
        RecordLightModeli(call.target, call.integer);
        break;
    case kOpLightModelfv:
        RecordLightModelfv(call.target, call.f);
        break;
    case kOpPointSize:
        RecordPointSize(call.f[0]);
        break;
    case kOpBegin:
        RecordBegin(call.target);
        break;
    case kOpEnd:
        RecordEnd();
        break;
    case kOpColor3d:
        RecordColor3d(FlippedIfChosen(d[0]), d[1], d[2]);
        break;
    case kOpVertex3d:
        RecordVertex3d(d[0], d[1], d[2]);
        break;
    case kOpPerspective:
        RecordPerspective(d[0], d[1], d[2], d[3]);
        break;
    case kOpLookAt:
        RecordLookAt(d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8]);
        break;
    }
}
