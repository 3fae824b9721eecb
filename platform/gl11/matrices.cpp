// The model-view and projection matrices, and the calls that load or
// multiply onto the current one. Everything is in double precision and
// column-major: element (row, column) is m[column * 4 + row].
#include "gl11_checks.h"
#include "gl11_state.h"

#include <GL/glu.h>

#include <cmath>

namespace {

// Keeps two matrices and a mode that picks which of them the calls change. Each matrix call is
// noted first, then refused if RejectInsidePrimitive says so, then checked. What passes goes
// through CurrentMatrix, either overwritten by glLoadIdentity or multiplied on the right by a
// matrix built in a local array. The drawing code reads the results through Gl11ModelView and
// Gl11Projection, and ResetGl11Matrices puts back the starting state.
struct Matrix {
    double m[16];
};

constexpr Matrix kIdentity = {{
    1.0, 0.0, 0.0, 0.0,
    0.0, 1.0, 0.0, 0.0,
    0.0, 0.0, 1.0, 0.0,
    0.0, 0.0, 0.0, 1.0,
}};

struct Matrices {
    Matrix modelView;
    Matrix projection;
    GLenum mode;  // the one the matrix calls change: GL_MODELVIEW or GL_PROJECTION
};

constexpr Matrices kNewContextMatrices = {kIdentity, kIdentity, GL_MODELVIEW};

Matrices matrices = kNewContextMatrices;

Matrix& CurrentMatrix()
{
    // The mode is only ever one of two values, since glMatrixMode stores no other, so whatever is
    // not projection is model-view.
    return matrices.mode == GL_PROJECTION ? matrices.projection : matrices.modelView;
}

// current = current * m, as OpenGL applies every matrix call.
void MultiplyCurrent(const double m[16])
{
    // The product needs its own array: each of its columns reads all of the current matrix, so
    // writing in place would spoil the later columns. As m goes on the right, the matrix of the
    // latest call acts on a vertex first.
    double* current = CurrentMatrix().m;
    double product[16];
    for (int col = 0; col < 4; ++col) {
        TransformPoint(current, &m[col * 4], &product[col * 4]);
    }
    for (int i = 0; i < 16; ++i) {
        current[i] = product[i];
    }
}

// Right-handed cross product. The output must not be one of the inputs, which are still read after
// out[0] is written.
void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

} // namespace

void ResetGl11Matrices()
{
    matrices = kNewContextMatrices;
}

// Points into the live matrix, so later matrix calls show through it; a caller that needs fixed
// values copies them, as BeginPrimitive does.
const double* Gl11ModelView()
{
    return matrices.modelView.m;
}

const double* Gl11Projection()
{
    return matrices.projection.m;
}

void glMatrixMode(GLenum mode)
{
    NoteGl11Call(MakeGl11Call(kOpMatrixMode, mode));
    if (RejectInsidePrimitive()) {
        return;
    }
    if (mode == GL_MODELVIEW || mode == GL_PROJECTION) {
        matrices.mode = mode;
    } else {
        // A bad mode leaves the earlier choice in force.
        RecordGl11Error(GL_INVALID_ENUM);
    }
}

void glLoadIdentity()
{
    NoteGl11Call(MakeGl11Call(kOpLoadIdentity));
    if (RejectInsidePrimitive()) {
        return;
    }
    CurrentMatrix() = kIdentity;
}

void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
             GLdouble zFar)
{
    Gl11Call call = MakeGl11Call(kOpOrtho);
    const double args[6] = {left, right, bottom, top, zNear, zFar};
    for (int i = 0; i < 6; ++i) {
        call.d[i] = args[i];
    }
    NoteGl11Call(call);
    if (RejectInsidePrimitive()) {
        return;
    }
    // Each pair is a divisor below, so equal bounds are refused before the current matrix is
    // touched.
    if (left == right || bottom == top || zNear == zFar) {
        RecordGl11Error(GL_INVALID_VALUE);
        return;
    }
    // Maps each range onto -1 to 1. With left 0 and right 640, m[0] is 0.003125 and m[12] is -1,
    // so x = 0 gives -1 and x = 640 gives 1. The z scale is negative because the eye looks down
    // -z.
    double m[16] = {};
    m[0] = 2.0 / (right - left);
    m[5] = 2.0 / (top - bottom);
    m[10] = -2.0 / (zFar - zNear);
    m[12] = -(right + left) / (right - left);
    m[13] = -(top + bottom) / (top - bottom);
    m[14] = -(zFar + zNear) / (zFar - zNear);
    m[15] = 1.0;
    MultiplyCurrent(m);
}

void glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z)
{
    Gl11Call call = MakeGl11Call(kOpRotated);
    call.d[0] = angle;
    call.d[1] = x;
    call.d[2] = y;
    call.d[3] = z;
    NoteGl11Call(call);
    if (RejectInsidePrimitive()) {
        return;
    }
    double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0.0) {
        // No axis, no turn: the matrix is left as it is.
        return;
    }
    // The formula below holds only for a unit axis. The call was noted above with the axis as
    // given.
    x /= length;
    y /= length;
    z /= length;
    double radians = angle * kPi / 180.0;
    double c = std::cos(radians);
    double s = std::sin(radians);
    double t = 1.0 - c;
    // Each line of the initialiser is a column. For 90 degrees about z, c is 0 and s is 1, so the
    // first column is (0, 1, 0) and the x axis turns onto y.
    const double m[16] = {
        x * x * t + c,     y * x * t + z * s, x * z * t - y * s, 0.0,
        x * y * t - z * s, y * y * t + c,     y * z * t + x * s, 0.0,
        x * z * t + y * s, y * z * t - x * s, z * z * t + c,     0.0,
        0.0,               0.0,               0.0,               1.0,
    };
    MultiplyCurrent(m);
}

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    Gl11Call call = MakeGl11Call(kOpPerspective);
    call.d[0] = fovy;
    call.d[1] = aspect;
    call.d[2] = zNear;
    call.d[3] = zFar;
    NoteGl11Call(call);
    if (RejectInsidePrimitive()) {
        return;
    }
    double halfAngle = fovy * 0.5 * kPi / 180.0;
    double sine = std::sin(halfAngle);
    double depth = zFar - zNear;
    // These would divide by zero; the call then changes nothing and records no error here. A zNear
    // of 0 does pass.
    if (depth == 0.0 || sine == 0.0 || aspect == 0.0) {
        return;
    }
    double cotangent = std::cos(halfAngle) / sine;
    double m[16] = {};
    m[0] = cotangent / aspect;
    m[5] = cotangent;
    // With zNear 1 and zFar 3, m[10] is -2 and m[14] is -3: z = -1 gives clip z -1 and w 1, z = -3
    // gives 3 and 3, so depth runs from -1 to 1 after the divide by w. The -1 in m[11] is what
    // makes w equal -z.
    m[10] = -(zFar + zNear) / depth;
    m[11] = -1.0;
    m[14] = -2.0 * zNear * zFar / depth;
    MultiplyCurrent(m);
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
               GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ)
{
    Gl11Call call = MakeGl11Call(kOpLookAt);
    const double args[9] = {eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ};
    for (int i = 0; i < 9; ++i) {
        call.d[i] = args[i];
    }
    NoteGl11Call(call);
    if (RejectInsidePrimitive()) {
        return;
    }
    double forward[3] = {centerX - eyeX, centerY - eyeY, centerZ - eyeZ};
    const double upHint[3] = {upX, upY, upZ};
    Normalize(forward);
    // The side is normalised and the true up rebuilt from it, so the hint's
    // length (1e19 in the swarm) drops out.
    double side[3];
    Cross(forward, upHint, side);
    Normalize(side);
    double up[3];
    Cross(side, forward, up);
    const double eye[3] = {eyeX, eyeY, eyeZ};
    double m[16] = {};
    // The axes go in as rows, which is the inverse of a rotation, and forward is negated so that
    // the view runs down -z.
    for (int col = 0; col < 3; ++col) {
        m[col * 4 + 0] = side[col];
        m[col * 4 + 1] = up[col];
        m[col * 4 + 2] = -forward[col];
    }
    // Needs the rotation filled in above: the last column is the rotated eye, negated, so the eye
    // lands on the origin. From (0, 0, 5) towards the origin with y up, m[14] is -5.
    for (int row = 0; row < 3; ++row) {
        m[12 + row] = -(m[row] * eye[0] + m[4 + row] * eye[1] + m[8 + row] * eye[2]);
    }
    m[15] = 1.0;
    MultiplyCurrent(m);
}
