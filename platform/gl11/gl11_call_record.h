// The record of the calls made to the subset: each entry point describes
// itself, with its arguments, to an observer (the browser's call recorder,
// the tests that replay the calls to another OpenGL).
//
// This header does not include GL/gl.h, so a file can use it next to
// another OpenGL's headers; the enum values it carries are OpenGL's.
#pragma once

// One call made to the subset, with its arguments, in a form that can be
// stored and made again (to this subset or to another OpenGL).
enum Gl11Op {
    kOpMatrixMode,
    kOpLoadIdentity,
    kOpOrtho,
    kOpRotated,
    kOpClear,
    kOpEnable,
    kOpLightfv,
    kOpMaterialfv,
    kOpMaterialf,
    kOpLightModeli,
    kOpLightModelfv,
    kOpPointSize,
    kOpBegin,
    kOpEnd,
    kOpColor3d,
    kOpVertex3d,
    kOpPerspective,
    kOpLookAt,
};

struct Gl11Call {
    Gl11Op op;
    unsigned target;  // the first enum or bitfield argument (mode, cap, light, face, pname)
    unsigned pname;   // the second enum argument (glLightfv, glMaterialf[v])
    int integer;      // glLightModeli's param
    double d[9];      // double arguments, in order
    float f[4];       // float arguments or the array's values, in order
};

// Called with every call made to the subset, before it takes effect; null
// stops the recording. Only in a subset built with the call record
// (DEMOS_GL11_CALL_TRACE, platform/gl11/CMakeLists.txt).
void SetGl11CallObserver(void (*observer)(const Gl11Call& call));
