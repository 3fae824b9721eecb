// The bottom of the subset, which every other file calls and which calls
// none of them: the error flag glGetError reads, the primitive open between
// glBegin and glEnd, and the drawing end (SetGl11Output). Not for callers.
#pragma once

#include "gl11_pipeline.h"

#include <GL/gl.h>

// No error and no primitive begun, as in a new context.
void ResetGl11Checks();

// Keeps the first error until glGetError reads it.
void RecordGl11Error(GLenum error);

// The mode glBegin opened, kNoPrimitive outside glBegin/glEnd (no OpenGL
// primitive has that value).
const GLenum kNoPrimitive = 0xFFFFFFFFu;
void SetOpenPrimitive(GLenum mode);
GLenum OpenPrimitive();
// True between glBegin and glEnd, where only glColor3d and glVertex3d (and
// glMaterial) may be called; anything else records GL_INVALID_OPERATION.
bool InsidePrimitive();
// Records GL_INVALID_OPERATION and returns true inside glBegin/glEnd.
bool RejectInsidePrimitive();

// Whether a drawing end is installed, that is whether a context is current.
bool Gl11HasOutput();
// Hand a clear or a primitive to the drawing end; without one they are
// dropped, and the first dropped since SetGl11Output says so on stderr.
void ClearThroughOutput(bool colour, bool depth);
void DrawThroughOutput(const Gl11Primitive& primitive);
