// What the OpenGL subset hands to whatever draws its primitives (WebGL in
// the browser, a test natively): per vertex its clip coordinates and lit
// colours, computed on the CPU, plus the clears. Also the subset's state
// reset, its viewport mapping, and a record of the calls made to it.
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
// lights, materials, colour, point size, errors) and sets the viewport to
// (0, 0, width, height), as a newly created context has.
void ResetGl11State(int width, int height);

// Window coordinates of clip coordinates through the viewport and the
// default depth range [0, 1]: x, y in pixels from the lower left, z in 0..1.
void Gl11WindowCoords(const double clip[4], double window[3]);

// One call made to the subset, with its arguments, in a form that can be
// stored and made again (to this subset or to another OpenGL).
enum Gl11Op {
    kOpMatrixMode,
    kOpLoadIdentity,
    kOpOrtho,
    kOpRotated,
    kOpClear,
    kOpEnable,
    kOpLightfv,
    kOpMaterialfv,
    kOpMaterialf,
    kOpLightModeli,
    kOpLightModelfv,
    kOpPointSize,
    kOpBegin,
    kOpEnd,
    kOpColor3d,
    kOpVertex3d,
    kOpPerspective,
    kOpLookAt,
};

struct Gl11Call {
    Gl11Op op;
    unsigned target;  // the first enum or bitfield argument (mode, cap, light, face, pname)
    unsigned pname;   // the second enum argument (glLightfv, glMaterialf[v])
    int integer;      // glLightModeli's param
    double d[9];      // double arguments, in order
    float f[4];       // float arguments or the array's values, in order
};

// Called with every call made to the subset, before it takes effect; null
// stops the recording.
void SetGl11CallObserver(void (*observer)(const Gl11Call& call));
