// What the OpenGL subset hands to whatever draws its primitives (WebGL in
// the browser, a test natively): per vertex its clip coordinates and lit
// colours, computed on the CPU, plus the clears. Also the subset's state
// reset. The record of the calls made to the subset is in
// gl11_call_record.h.
//
// This header does not include GL/gl.h, so a file can use it next to
// another OpenGL's headers; the enum values it carries are OpenGL's.
#pragma once

// One transformed and lit vertex.
struct Gl11Vertex {
    double clip[4];  // x, y, z, w after model-view and projection
    float front[4];  // RGBA lit for the front face; points and lines use it
    float back[4];   // RGBA lit for the back face (equal to front when the
                     // back is lit no differently: two-sided lighting off,
                     // lighting off, or not a triangle strip)
};

// One primitive as submitted between glBegin and glEnd.
struct Gl11Primitive {
    unsigned mode;  // GL_POINTS, GL_LINE_STRIP or GL_TRIANGLE_STRIP
    const Gl11Vertex* vertices;
    int count;
    // Triangle strips: count - 2 entries; entry i says whether the triangle
    // of vertices i, i + 1, i + 2 faces the front (counter-clockwise in
    // window space, the winding alternating along the strip). Null otherwise.
    const unsigned char* frontFacing;
    float pointSize;
};

// The drawing end. Both routines are called synchronously; the primitive's
// arrays are valid only during the call.
struct Gl11Output {
    void (*clear)(bool colour, bool depth);
    void (*draw)(const Gl11Primitive& primitive);
};

// Clipping to the clip volume (-w <= x, y, z <= w), as OpenGL clips: for a
// drawing end whose own clipping cannot be relied on where a primitive
// reaches behind the eye (w <= 0). Colours are carried along at the same
// fraction as the clip coordinates.
const int kGl11MaxClippedVertices = 9;
// False when nothing of the segment is left; else its visible part.
bool ClipSegment(const Gl11Vertex& a, const Gl11Vertex& b, Gl11Vertex out[2]);
// The visible part of the triangle as a convex polygon in the same winding,
// out[0 .. n - 1]; n = 0 when nothing is left.
int ClipTriangle(const Gl11Vertex in[3], Gl11Vertex out[kGl11MaxClippedVertices]);

// Installs the drawing end, or removes it with null. A drawing end installed
// is what a current context is to the subset: without one, clears and
// primitives are dropped (the first one dropped says so on stderr) and
// glGetString answers null.
void SetGl11Output(const Gl11Output* output);

// Puts every state of the subset back to OpenGL's initial values (matrices,
// lights, materials, colour, point size, errors, no primitive begun), as a
// newly created context has. The viewport is the drawing end's: the subset
// hands on clip coordinates.
void ResetGl11State();
