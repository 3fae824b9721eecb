/*
 * Computes the matrices of the classic OpenGL and GLU calls in plain double arithmetic, without
 * calling OpenGL, so that matrices read back from a context can be compared with them. Everything
 * is column-major: row r of column c is m[c * 4 + r], and a move sits in elements 12 to 14. Points
 * are column vectors, so in a product the right-hand matrix acts first.
 */
#include "reference_matrices.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double kPi = std::acos(-1.0);

// The vector must not be zero, or the divisions give NaN.
void Normalise(double v[3])
{
    double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}

// `out` must be neither input, as it is written while they are still being read.
void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

} // namespace

Matrix Identity()
{
    return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

Matrix Multiply(const Matrix& a, const Matrix& b)
{
    Matrix product = {};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            for (int k = 0; k < 4; ++k) {
                // Adds onto the zeros set above. Multiply(Move(1, 0, 0), Scale(2, 2, 2)) takes x =
                // 1 to 2 * 1 + 1 = 3; with the arguments swapped it gives (1 + 1) * 2 = 4.
                product.m[column * 4 + row] += a.m[k * 4 + row] * b.m[column * 4 + k];
            }
        }
    }
    return product;
}

void Transform(const Matrix& a, const double in[4], double out[4])
{
    for (int row = 0; row < 4; ++row) {
        // Cleared before `in` is read, so the two arrays must be distinct.
        out[row] = 0.0;
        for (int k = 0; k < 4; ++k) {
            out[row] += a.m[k * 4 + row] * in[k];
        }
    }
}

Matrix Move(double x, double y, double z)
{
    return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}};
}

Matrix Scale(double x, double y, double z)
{
    return {{x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1}};
}

Matrix Turn(double degrees, double x, double y, double z)
{
    // The axis is used as given and must have length 1. Turn(90, 0, 0, 1) has c = 0 and s = 1, so
    // its first column is (0, 1, 0, 0): x turns to y.
    double radians = degrees * kPi / 180.0;
    double c = std::cos(radians);
    double s = std::sin(radians);
    double t = 1.0 - c;
    return {{t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0,
             t * x * y - s * z, t * y * y + c, t * y * z + s * x, 0,
             t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0,
             0, 0, 0, 1}};
}

Matrix Ortho(double left, double right, double bottom, double top, double near, double far)
{
    Matrix ortho = {};
    // Opposite bounds must differ. With left 0 and right 800, m[0] is 0.0025 and m[12] is -1, so x
    // = 0 goes to -1 and x = 800 to 1.
    ortho.m[0] = 2.0 / (right - left);
    ortho.m[5] = 2.0 / (top - bottom);
    ortho.m[10] = -2.0 / (far - near);
    ortho.m[12] = -(right + left) / (right - left);
    ortho.m[13] = -(top + bottom) / (top - bottom);
    ortho.m[14] = -(far + near) / (far - near);
    ortho.m[15] = 1.0;
    return ortho;
}

Matrix Perspective(double fovyDegrees, double aspect, double near, double far)
{
    // Dividing by 360 halves the angle while turning it into radians: 90 degrees gives the
    // cotangent of 45, which is 1.
    double cot = 1.0 / std::tan(fovyDegrees * kPi / 360.0);
    Matrix perspective = {};
    perspective.m[0] = cot / aspect;
    perspective.m[5] = cot;
    perspective.m[10] = (far + near) / (near - far);
    // Puts -z into w for the perspective division. With near 1 and far 3, m[10] is -2 and m[14] is
    // -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
    perspective.m[11] = -1.0;
    perspective.m[14] = 2.0 * far * near / (near - far);
    return perspective;
}

Matrix LookAt(const double eye[3], const double center[3], const double up[3])
{
    double forward[3] = {center[0] - eye[0], center[1] - eye[1], center[2] - eye[2]};
    Normalise(forward);
    double side[3];
    Cross(forward, up, side);
    Normalise(side);
    double trueUp[3];
    // Already of length 1, since side and forward are perpendicular unit vectors. `up` need not be
    // perpendicular to the view, but must not be parallel to it.
    Cross(side, forward, trueUp);
    Matrix view = {};
    for (int i = 0; i < 3; ++i) {
        view.m[i * 4 + 0] = side[i];
        view.m[i * 4 + 1] = trueUp[i];
        view.m[i * 4 + 2] = -forward[i];
    }
    view.m[15] = 1.0;
    for (int row = 0; row < 3; ++row) {
        // Moves the eye to the origin, using the rotation filled in above. An eye at (0, 0, 5)
        // looking at the origin with y up gives m[14] = -5.
        view.m[12 + row] = -(view.m[row] * eye[0] + view.m[4 + row] * eye[1] +
                             view.m[8 + row] * eye[2]);
    }
    return view;
}

void ExpectMatrixNear(const double actual[16], const Matrix& expected, double tolerance,
                      const char* what)
{
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual[i], expected.m[i], tolerance) << what << ", element " << i;
    }
}
