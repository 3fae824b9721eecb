// Immediate-mode drawing: the current colour, the vertices of one primitive
// transformed and lit as they are submitted, the facing of a strip's
// triangles, and the hand-over to the drawing end at glEnd.
#include "gl11_checks.h"
#include "gl11_pipeline.h"
#include "gl11_state.h"

#include <vector>

namespace {

// What glColor3d and glPointSize set.
struct Current {
    double colour[4];
    float pointSize;
};

constexpr Current kNewContextCurrent = {{1.0, 1.0, 1.0, 1.0}, 1.0f};

Current current = kNewContextCurrent;

// What every vertex of the open primitive shares, taken at glBegin: the
// matrices, the lights and the light model cannot change inside a
// primitive.
struct Primitive {
    double modelView[16];
    double projection[16];
    double eyeNormal[3];  // the default normal (0, 0, 1) in eye coordinates
    bool bothFaces;       // a strip lit two-sided: the back lit on its own
};

Primitive primitive;

std::vector<Gl11Vertex> vertices;
std::vector<unsigned char> frontFacing;

bool SupportedPrimitive(GLenum mode)
{
    return mode == GL_POINTS || mode == GL_LINE_STRIP || mode == GL_TRIANGLE_STRIP;
}

// A normal is carried by the inverse transpose of the model-view's upper
// 3 x 3: as a row vector, n * inverse(M).
void TransformDefaultNormal()
{
    const double* m = Gl11ModelView();
    // Upper 3 x 3, a(row, col).
    auto a = [m](int row, int col) { return m[col * 4 + row]; };
    double cofactor[3][3];
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            int r1 = (row + 1) % 3, r2 = (row + 2) % 3;
            int c1 = (col + 1) % 3, c2 = (col + 2) % 3;
            cofactor[row][col] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
        }
    }
    double det = a(0, 0) * cofactor[0][0] + a(0, 1) * cofactor[0][1] + a(0, 2) * cofactor[0][2];
    if (det == 0.0) {
        // No inverse: the normal is left untransformed.
        primitive.eyeNormal[0] = 0.0;
        primitive.eyeNormal[1] = 0.0;
        primitive.eyeNormal[2] = 1.0;
        return;
    }
    // inverse(M)(row, col) = cofactor(col, row) / det; the default normal
    // picks the inverse's third row.
    for (int col = 0; col < 3; ++col) {
        primitive.eyeNormal[col] = cofactor[col][2] / det;
    }
}

// Takes what the primitive's vertices share.
void BeginPrimitive(GLenum mode)
{
    const double* modelView = Gl11ModelView();
    const double* projection = Gl11Projection();
    for (int i = 0; i < 16; ++i) {
        primitive.modelView[i] = modelView[i];
        primitive.projection[i] = projection[i];
    }
    TransformDefaultNormal();
    primitive.bothFaces = mode == GL_TRIANGLE_STRIP && LightingEnabled() && TwoSidedLighting();
    PrepareLighting();
}

// Whether the triangle of clip coordinates a, b, c faces the front: its
// signed area in window space is positive (counter-clockwise). The
// determinant of the rows (x, y, w) has the sign of that area when every w
// is positive, and keeps giving the facing of the visible part when the
// triangle crosses w = 0 and is clipped.
bool FacesFront(const double a[4], const double b[4], const double c[4])
{
    double det = a[0] * (b[1] * c[3] - b[3] * c[1]) - a[1] * (b[0] * c[3] - b[3] * c[0]) +
                 a[3] * (b[0] * c[1] - b[1] * c[0]);
    return det > 0.0;
}

void ClassifyStripTriangles()
{
    frontFacing.clear();
    for (std::size_t i = 0; i + 2 < vertices.size(); ++i) {
        const double* p0 = vertices[i].clip;
        const double* p1 = vertices[i + 1].clip;
        const double* p2 = vertices[i + 2].clip;
        // Every other triangle of a strip runs the other way round.
        bool front = (i % 2 == 0) ? FacesFront(p0, p1, p2) : FacesFront(p1, p0, p2);
        frontFacing.push_back(front ? 1 : 0);
    }
}

} // namespace

void ResetGl11Vertices()
{
    current = kNewContextCurrent;
    vertices.clear();
    frontFacing.clear();
    vertices.reserve(10000);
}

void glClear(GLbitfield mask)
{
    NoteGl11Call(MakeGl11Call(kOpClear, mask));
    if (RejectInsidePrimitive()) {
        return;
    }
    const GLbitfield known =
        GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ACCUM_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (mask & ~known) {
        RecordGl11Error(GL_INVALID_VALUE);
        return;
    }
    bool colour = (mask & GL_COLOR_BUFFER_BIT) != 0;
    bool depth = (mask & GL_DEPTH_BUFFER_BIT) != 0;
    if (!colour && !depth) {
        return;
    }
    ClearThroughOutput(colour, depth);
}

void glPointSize(GLfloat size)
{
    Gl11Call call = MakeGl11Call(kOpPointSize);
    call.f[0] = size;
    NoteGl11Call(call);
    if (RejectInsidePrimitive()) {
        return;
    }
    if (!(size > 0.0f)) {
        RecordGl11Error(GL_INVALID_VALUE);
        return;
    }
    current.pointSize = size;
}

void glBegin(GLenum mode)
{
    NoteGl11Call(MakeGl11Call(kOpBegin, mode));
    if (RejectInsidePrimitive()) {
        return;
    }
    if (!SupportedPrimitive(mode)) {
        RecordGl11Error(GL_INVALID_ENUM);
        return;
    }
    SetOpenPrimitive(mode);
    vertices.clear();
    BeginPrimitive(mode);
}

void glColor3d(GLdouble red, GLdouble green, GLdouble blue)
{
    if (RecordingGl11Calls()) {
        Gl11Call call = MakeGl11Call(kOpColor3d);
        call.d[0] = red;
        call.d[1] = green;
        call.d[2] = blue;
        NoteGl11Call(call);
    }
    // Kept as given: lighting takes colours above 1 as they are.
    current.colour[0] = red;
    current.colour[1] = green;
    current.colour[2] = blue;
    current.colour[3] = 1.0;
}

void glVertex3d(GLdouble x, GLdouble y, GLdouble z)
{
    if (RecordingGl11Calls()) {
        Gl11Call call = MakeGl11Call(kOpVertex3d);
        call.d[0] = x;
        call.d[1] = y;
        call.d[2] = z;
        NoteGl11Call(call);
    }
    if (!InsidePrimitive()) {
        // Outside glBegin/glEnd a vertex draws nothing.
        return;
    }
    const double object[4] = {x, y, z, 1.0};
    double eye[4];
    TransformPoint(primitive.modelView, object, eye);
    Gl11Vertex vertex;
    TransformPoint(primitive.projection, eye, vertex.clip);
    LightVertex(eye, primitive.eyeNormal, current.colour, primitive.bothFaces, vertex.front,
                vertex.back);
    vertices.push_back(vertex);
}

void glEnd()
{
    NoteGl11Call(MakeGl11Call(kOpEnd));
    if (!InsidePrimitive()) {
        RecordGl11Error(GL_INVALID_OPERATION);
        return;
    }
    GLenum mode = OpenPrimitive();
    SetOpenPrimitive(kNoPrimitive);
    if (mode == GL_TRIANGLE_STRIP) {
        ClassifyStripTriangles();
    }
    Gl11Primitive primitive;
    primitive.mode = mode;
    primitive.vertices = vertices.data();
    primitive.count = static_cast<int>(vertices.size());
    primitive.frontFacing = mode == GL_TRIANGLE_STRIP ? frontFacing.data() : nullptr;
    primitive.pointSize = current.pointSize;
    DrawThroughOutput(primitive);
}
