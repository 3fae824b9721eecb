// OpenGL's feedback buffer read back: what reached the rasteriser, as the
// points, line segments and polygons it holds, in order. The header needs
// no OpenGL headers, so the tests that see only our subset's can use it.
#pragma once

#include <vector>

enum class FeedbackShape { kPoint, kLine, kPolygon };

struct FeedbackEntry {
    FeedbackShape shape;
    // Each vertex's values as the feedback type wrote them: window x, y and
    // z (GL_3D), then the colour's RGBA (GL_3D_COLOR).
    std::vector<std::vector<float>> vertices;
};

// The entries in the first `used` values of `buffer` (glRenderMode's
// answer on leaving feedback mode), with `valuesPerVertex` values a vertex.
// An unknown token or an entry running past `used` fails the running test;
// the entries before it are returned.
std::vector<FeedbackEntry> ReadFeedback(const float* buffer, int used, int valuesPerVertex);
