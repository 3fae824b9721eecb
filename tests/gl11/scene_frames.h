// Runs a scene's frames with their OpenGL calls going to our subset, keeps
// what the subset drew and the calls themselves, and compares every vertex
// with what Mesa makes of the same calls.
#pragma once

#include "feedback_compare.h"
#include "subset_capture.h"

#include <vector>

// Window x and y within a thousandth of a pixel, window z within 1e-6,
// each colour component within 1/512.
extern const Tolerances kSceneTolerances;

struct RecordedFrames {
    std::vector<Gl11Call> calls;
};

// Starts recording every call made to the subset, into frames.
void StartRecording(RecordedFrames& frames);
void StopRecording();

// Compares what capture kept with Mesa's feedback for the recorded calls,
// reports the figures under what, and returns them.
Comparison CompareWithMesa(const SubsetCapture& capture, const RecordedFrames& frames,
                           const char* what);
