// Our subset's side of the comparison: what it handed to its drawing end,
// captured, and the same primitives cut into the pieces OpenGL's feedback
// reports (points, segments, triangles) with their window coordinates.
#pragma once

#include "gl11_call_record.h"
#include "gl11_pipeline.h"
#include "mesa_feedback.h"

#include <vector>

struct CapturedPrimitive {
    unsigned mode;
    std::vector<Gl11Vertex> vertices;
    std::vector<unsigned char> frontFacing;
    float pointSize;
};

// Installs a drawing end that keeps every primitive and counts the clears,
// for as long as the object lives; the subset's state is reset to a new
// context's on the way in. Window coordinates are those of the test
// context's whole window (gl_test_context.h).
class SubsetCapture {
public:
    SubsetCapture();
    ~SubsetCapture();
    const std::vector<CapturedPrimitive>& Primitives() const;
    int ColourClears() const;
    int DepthClears() const;
};

// A vertex our subset drew, as the feedback reports it: window coordinates
// and the colour of the given face.
WindowVertex ToWindow(const Gl11Vertex& v, bool back);

// Makes the recorded calls to our subset.
void ReplayIntoSubset(const std::vector<Gl11Call>& calls);

// A piece as the feedback would report it, from our primitive: window
// coordinates and the colour of the face it shows, and whether all of its
// vertices lie inside the clip volume (so OpenGL draws it unclipped).
// A triangle so thin that single-precision window coordinates cannot tell
// which way it turns (the sine of its angle at the first corner below
// kThinTriangle) may be shown with either face's colours: otherFace holds
// the colours of the face not chosen.
struct SubsetPiece {
    FeedbackKind kind;
    std::vector<WindowVertex> vertices;
    bool inside;
    bool faceUndecided;
    std::vector<WindowVertex> otherFace;
};
extern const double kThinTriangle;
std::vector<SubsetPiece> CutIntoPieces(const std::vector<CapturedPrimitive>& primitives);
