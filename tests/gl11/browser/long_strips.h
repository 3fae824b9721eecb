// A picture drawn with primitives longer than the browser's vertex buffer
// (25,000 vertices each), from one source built twice: against our subset
// for the page and against Mesa for the test.
#pragma once

// Clears and draws one primitive of 25,000 lit vertices, all in front of
// the eye: 0 points, 1 a line strip, 2 a triangle strip.
void DrawLongPrimitive(int mode);
