// What the files of the subset share with one another; not for callers.
#pragma once

#include "gl11_pipeline.h"

#include <GL/gl.h>

// Errors (gl_state.cpp): keeps the first error until glGetError reads it.
void RecordGl11Error(GLenum error);
// Hands the call to the observer, if one is set (call_trace.cpp).
void NoteGl11Call(const Gl11Call& call);
// Whether an observer is set: the per-vertex calls build their record only
// then.
bool RecordingGl11Calls();
Gl11Call MakeGl11Call(Gl11Op op, unsigned target = 0, unsigned pname = 0);

// Matrices (matrices.cpp), column-major as OpenGL keeps them.
void ResetGl11Matrices();
const double* Gl11ModelView();
const double* Gl11Projection();
// out = m * v for a column vector of four.
void TransformPoint(const double m[16], const double v[4], double out[4]);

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

// Vertices and primitives (vertex_pipeline.cpp).
void ResetGl11Vertices();
// Whether a drawing end is installed, that is whether a context is current.
bool Gl11HasOutput();
// True between glBegin and glEnd, where only glColor3d and glVertex3d (and
// glMaterial) may be called; anything else records GL_INVALID_OPERATION.
bool InsidePrimitive();
// Records GL_INVALID_OPERATION and returns true inside glBegin/glEnd.
bool RejectInsidePrimitive();
