// The record of calls made to the subset, and their replay.
#include "gl11_state.h"

#include <GL/glu.h>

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

void ReplayGl11Call(const Gl11Call& c)
{
    const double* d = c.d;
    switch (c.op) {
    case kOpMatrixMode: glMatrixMode(c.target); break;
    case kOpLoadIdentity: glLoadIdentity(); break;
    case kOpOrtho: glOrtho(d[0], d[1], d[2], d[3], d[4], d[5]); break;
    case kOpRotated: glRotated(d[0], d[1], d[2], d[3]); break;
    case kOpClear: glClear(c.target); break;
    case kOpEnable: glEnable(c.target); break;
    case kOpLightfv: glLightfv(c.target, c.pname, c.f); break;
    case kOpMaterialfv: glMaterialfv(c.target, c.pname, c.f); break;
    case kOpMaterialf: glMaterialf(c.target, c.pname, c.f[0]); break;
    case kOpLightModeli: glLightModeli(c.target, c.integer); break;
    case kOpLightModelfv: glLightModelfv(c.target, c.f); break;
    case kOpPointSize: glPointSize(c.f[0]); break;
    case kOpBegin: glBegin(c.target); break;
    case kOpEnd: glEnd(); break;
    case kOpColor3d: glColor3d(d[0], d[1], d[2]); break;
    case kOpVertex3d: glVertex3d(d[0], d[1], d[2]); break;
    case kOpPerspective: gluPerspective(d[0], d[1], d[2], d[3]); break;
    case kOpLookAt: gluLookAt(d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8]); break;
    }
}
