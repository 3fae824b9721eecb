// Our subset's pieces against Mesa's feedback, in order: every piece of ours
// that lies wholly inside the clip volume must come back from Mesa, in the
// same place in the sequence, with the same window coordinates and colours
// per vertex. Pieces either side clipped are skipped over.
#pragma once

#include "mesa_feedback.h"
#include "subset_capture.h"

#include <vector>

struct Tolerances {
    double window;  // pixels, x and y
    double depth;   // window z, 0..1
    double colour;  // each RGBA component
};

struct Comparison {
    int comparedPieces = 0;
    int comparedVertices = 0;
    int clippedPieces = 0;     // ours, not wholly inside
    int unmatchedMesa = 0;     // Mesa's pieces skipped next to clipped ones
    int thinTriangles = 0;     // compared with either face's colours
    double worstWindow = 0.0;
    double worstDepth = 0.0;
    double worstColour = 0.0;
};

// Adds a test failure for each missing or differing piece (the first few
// described in full) and returns the counts and worst differences seen.
Comparison ComparePieces(const std::vector<SubsetPiece>& ours,
                         const std::vector<FeedbackPrimitive>& mesa, const Tolerances& tolerances,
                         const char* what);

// Prints the figures of a comparison and records them as test properties.
void ReportComparison(const Comparison& comparison, const char* what);
