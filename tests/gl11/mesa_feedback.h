// Mesa's side of the comparison: a list of recorded calls made to the real
// OpenGL of the test display, in feedback mode, and what it produced. Only
// this file's source sees the system's OpenGL headers; callers see plain
// types, so they can include our subset's headers at the same time.
#pragma once

#include "gl11_call_record.h"

#include <vector>

struct WindowVertex {
    double window[3];  // x, y in pixels from the lower left; z in 0..1
    double colour[4];  // RGBA
};

enum FeedbackKind { kFeedbackPoint, kFeedbackLine, kFeedbackPolygon };

struct FeedbackPrimitive {
    FeedbackKind kind;
    std::vector<WindowVertex> vertices;
};

// Makes the calls to Mesa from OpenGL's initial state, in feedback mode with
// window coordinates and colours (GL_3D_COLOR), and returns the points,
// line segments and polygons it produced, in order. The state is put back
// afterwards, so each list starts afresh. A full feedback buffer or an
// unknown token fails the running test.
std::vector<FeedbackPrimitive> MesaFeedback(const std::vector<Gl11Call>& calls);

// Makes the calls to Mesa from OpenGL's initial state, in feedback mode so
// that nothing is drawn, and returns what glGetError gives after them: the
// first error they recorded, or 0.
unsigned MesaErrorAfter(const std::vector<Gl11Call>& calls);
