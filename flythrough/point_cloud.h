// The fly-through's cloud of points and the primitive it is drawn with.
#pragma once

#include "shell.h"

struct CloudPositions {
    double x[kPointCount];
    double y[kPointCount];
    double z[kPointCount];
};

struct CloudColors {
    double r[kPointCount];
    double g[kPointCount];
    double b[kPointCount];
};

extern CloudPositions cloudPos;
extern CloudColors cloudColor;
extern int cloudReady;

// 0 points, 1 line strip, 2 triangle strip. The keys move it without
// bounds; only the frame's dispatch wraps it.
extern int drawMode;
