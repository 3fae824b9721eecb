// OpenGL's fixed-function matrices built here from their documented
// formulas, so tests can check what a scene leaves in OpenGL against an
// independent computation instead of against OpenGL itself.
#pragma once

// Column-major 4 x 4, as OpenGL stores it: element (row, column) is
// m[column * 4 + row].
struct Matrix {
    double m[16];
};

// The identity, as glLoadIdentity loads.
Matrix Identity();

// a * b, as glMultMatrixd(b) applies b to a current matrix a.
Matrix Multiply(const Matrix& a, const Matrix& b);

// out = a * in for a column vector of four.
void Transform(const Matrix& a, const double in[4], double out[4]);

// glTranslated(x, y, z).
Matrix Move(double x, double y, double z);

// glScaled(x, y, z).
Matrix Scale(double x, double y, double z);

// glRotated(degrees, x, y, z) for a unit axis (x, y, z): a right-handed turn.
Matrix Turn(double degrees, double x, double y, double z);

// glOrtho(left, right, bottom, top, near, far).
Matrix Ortho(double left, double right, double bottom, double top, double near, double far);

// gluPerspective(fovyDegrees, aspect, near, far).
Matrix Perspective(double fovyDegrees, double aspect, double near, double far);

// gluLookAt(eye, center, up): rows side, up and backward, after moving the
// eye to the origin.
Matrix LookAt(const double eye[3], const double center[3], const double up[3]);

// One EXPECT_NEAR per element of actual (column-major, as ReadGlMatrix gives
// it) against expected, each failure naming what and the element.
void ExpectMatrixNear(const double actual[16], const Matrix& expected, double tolerance,
                      const char* what);
