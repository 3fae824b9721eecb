// The subset's call record turned into the shared call record. The subset
// notes each call on entry, before it checks or applies anything, so a call
// it then rejects is recorded as the program made it; its GLU computes the
// matrices itself and notes no calls of its own, so gluPerspective and
// gluLookAt are one line each, as the Linux recorder writes them.
#include "call_observer.h"

#include "call_record.h"
#include "gl11_call_record.h"

void ObserveGl11Call(const Gl11Call& call)
{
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
        RecordColor3d(RedToRecord(d[0]), d[1], d[2]);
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
