// What both timings of our OpenGL subset against its arithmetic floor use
// (bench_gl11 natively, bench_gl11_wasm compiled to WebAssembly): the
// drawing end the subset's frames are timed with, and the floor's check.
#pragma once

#include "arithmetic_floor.h"
#include "gl11_pipeline.h"

// The sum of what the drawing ends and the floor's loop read, kept so that
// no frame's work can be left out by the compiler.
extern float checksum;

// The first x clip coordinate and the red of both faces, summed over the
// vertices.
float Sum(const Gl11Vertex* vertices, int count);

// A drawing end that only reads what it is handed (into checksum), as the
// browser's does before giving it to WebGL.
extern const Gl11Output kReadingOutput;

// The floor must compute what the subset computes: one frame of ylvento in
// draw mode `mode` (0 points, 1 line strip, 2 triangle strip) drawn by the
// subset, the same frame by the floor, every vertex and facing compared bit
// for bit. A difference ends the run (exit status 1). Returns the floor's
// frame, to be timed. Leaves the subset with no drawing end.
FloorFrame CheckedFloorFrame(int mode);
