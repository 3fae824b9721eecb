// What the files of the subset share with one another, besides
// gl11_checks.h; not for callers. Each file calls only files listed before
// it in CMakeLists.txt.
#pragma once

#include "gl11_call_record.h"

#include <GL/gl.h>

// The call record (call_trace.cpp), in builds made with GL11_CALL_TRACE
// (the tests' and the recording pages'): hands the call to the observer, if
// one is set. Without it (the shipped pages) there is no record, and the
// entry points' records compile to nothing.
#ifdef GL11_CALL_TRACE
void NoteGl11Call(const Gl11Call& call);
// Whether an observer is set: the per-vertex calls build their record only
// then.
bool RecordingGl11Calls();
#else
inline void NoteGl11Call(const Gl11Call&) {}
inline bool RecordingGl11Calls()
{
    return false;
}
#endif

inline Gl11Call MakeGl11Call(Gl11Op op, unsigned target = 0, unsigned pname = 0)
{
    Gl11Call call = {};
    call.op = op;
    call.target = target;
    call.pname = pname;
    return call;
}

// Matrices (matrices.cpp), column-major as OpenGL keeps them, and the
// vector arithmetic the lighting shares with them.
const double kPi = 3.14159265358979323846;
void ResetGl11Matrices();
const double* Gl11ModelView();
const double* Gl11Projection();
// out = m * v for a column vector of four.
void TransformPoint(const double m[16], const double v[4], double out[4]);
// Scales v to length 1; a zero vector stays zero, as GLU leaves it.
void Normalize(double v[3]);

// Lighting (lighting.cpp).
void ResetGl11Lighting();
// True when cap is a capability the lighting owns; it is then enabled.
bool EnableLightingCapability(GLenum cap);
bool LightingEnabled();
bool TwoSidedLighting();
// Lights a vertex at eye position eye with eye-space normal, current colour
// colour, for the front face or (back) the back face with the flipped
// normal; RGBA clamped to [0, 1] into out. Without lighting, the clamped
// colour.
void LightVertex(const double eye[4], const double normal[3], const double colour[4], bool back,
                 float out[4]);

// Vertices and primitives (vertex_pipeline.cpp): the current colour and
// point size back to a new context's.
void ResetGl11Vertices();
