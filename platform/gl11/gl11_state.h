// What the files of the subset share with one another, besides
// gl11_checks.h; not for callers. Each file calls only files listed before
// it in CMakeLists.txt.
#pragma once

#include "gl11_call_record.h"

#include <GL/gl.h>

#include <cmath>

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
// out = m * v for a column vector of four. Inline, as every vertex goes
// through it twice.
inline void TransformPoint(const double m[16], const double v[4], double out[4])
{
    for (int row = 0; row < 4; ++row) {
        out[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
    }
}
// Scales v to length 1; a zero vector stays zero, as GLU leaves it.
inline void Normalize(double v[3])
{
    double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length != 0.0) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

// Lighting (lighting.cpp).
void ResetGl11Lighting();
// True when cap is a capability the lighting owns; it is then enabled.
bool EnableLightingCapability(GLenum cap);
bool LightingEnabled();
bool TwoSidedLighting();
// Takes what the enabled lights give every vertex alike (a position over
// its w, a normalised direction, a constant attenuation, a spot's cosine),
// for the primitive glBegin opens: lights cannot change until its glEnd.
void PrepareLighting();
// Lights a vertex at eye position eye with eye-space normal, current colour
// colour: the front face into front, and with bothFaces the back face (the
// normal flipped) into back, else the front's colour; RGBA clamped to
// [0, 1]. Without lighting, the clamped colour for both. Uses the lights
// as PrepareLighting last took them.
void LightVertex(const double eye[4], const double normal[3], const double colour[4],
                 bool bothFaces, float front[4], float back[4]);

// Vertices and primitives (vertex_pipeline.cpp): the current colour and
// point size back to a new context's.
void ResetGl11Vertices();
