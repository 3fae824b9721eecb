// The matrices the subset builds, in double precision, against OpenGL's and
// GLU's documented formulas computed independently (tests/support): every
// call multiplies onto the current matrix, the modes keep their own
// matrices, and the scenes' own calls (a zero near distance, a 1e19 up
// vector, 0.001-degree turns accumulated) come out exact to double
// precision, where Mesa's single precision is only near.
#include "gl11_state.h"
#include "reference_matrices.h"
#include "subset_capture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Allowed error as a share of the largest entry in the expected matrix, not of each entry.
const double kRelative = 1e-12;

// Scales the tolerance by the largest absolute expected value, so entries that cancel to nearly
// zero get the same allowance as the big ones they came from. An identity matrix gives a scale of
// 1 and a tolerance of 1e-12.
void ExpectMatrix(const double* actual, const Matrix& expected, const char* what)
{
    double scale = 0.0;
    for (double v : expected.m) {
        scale = std::fmax(scale, std::fabs(v));
    }
    ExpectMatrixNear(actual, expected, kRelative * scale, what);
}

const double kEye[3] = {40.65, 166.65, 33.85};
const double kCenter[3] = {-0.5, 0.5, -0.5};

// The calls run once on the subset, and the two functions then build what each matrix should hold.
// Calls that name no matrix mode rely on starting with model-view current and both matrices at
// identity.
struct MatrixCase {
    const char* name;
    void (*calls)();
    Matrix (*projection)();
    Matrix (*modelView)();
};

const MatrixCase kCases[] = {
    {"the fly-through's projection",
     [] {
         glMatrixMode(GL_PROJECTION);
         glLoadIdentity();
         glOrtho(-1000.0, 1000.0, -1000.0, 1000.0, -8000.0, 8000.0);
         // With near 0 and far 1 the depth row becomes (0, 0, -1, 0), the same as the w row, and
         // nothing divides by the near distance.
         gluPerspective(0.25, 0.5, 0.0, 1.0);
         gluLookAt(kEye[0], kEye[1], kEye[2], kCenter[0], kCenter[1], kCenter[2], 0.0,
                   kEye[1] + 1000.0, 0.0);
         glMatrixMode(GL_MODELVIEW);
     },
     [] {
         const double up[3] = {0.0, kEye[1] + 1000.0, 0.0};
         return Multiply(Multiply(Ortho(-1000.0, 1000.0, -1000.0, 1000.0, -8000.0, 8000.0),
                                  Perspective(0.25, 0.5, 0.0, 1.0)),
                         LookAt(kEye, kCenter, up));
     },
     Identity},
    {"the swarm's projection with its 1e19 up vector",
     [] {
         glMatrixMode(GL_PROJECTION);
         glLoadIdentity();
         glOrtho(-400.0, 400.0, -300.0, 300.0, -2400.0, 3200.0);
         gluLookAt(0.0, 0.0, 200.0, 0.0, 0.0, 0.0, 0.0, 1e19, 0.0);
         glMatrixMode(GL_MODELVIEW);
     },
     [] {
         const double eye[3] = {0.0, 0.0, 200.0};
         const double center[3] = {0.0, 0.0, 0.0};
         // Only the direction of the up vector counts once it is normalised, so a unit vector
         // stands for 1e19 here.
         const double up[3] = {0.0, 1.0, 0.0};
         return Multiply(Ortho(-400.0, 400.0, -300.0, 300.0, -2400.0, 3200.0),
                         LookAt(eye, center, up));
     },
     Identity},
    {"a thousand turns of 0.001 degrees make one degree",
     [] {
         for (int i = 0; i < 1000; ++i) {
             glRotated(0.001, 0.0, 1.0, 0.0);
         }
     },
     Identity, [] { return Turn(1.0, 0.0, 1.0, 0.0); }},
    {"a turn about an axis of any length, multiplied on",
     [] {
         // No mode is set, so this lands on the model-view matrix and the projection stays
         // identity.
         glOrtho(-2.0, 3.0, -1.0, 4.0, 0.5, 9.0);
         glRotated(-37.0, 0.0, 0.0, 5.0);
         glRotated(80.0, 2.0, -1.0, 0.5);
     },
     Identity,
     [] {
         // The axis (2, -1, 0.5) has length sqrt(5.25), about 2.291; the reference turn is given
         // the unit axis.
         const double n = std::sqrt(4.0 + 1.0 + 0.25);
         return Multiply(Multiply(Ortho(-2.0, 3.0, -1.0, 4.0, 0.5, 9.0), Turn(-37.0, 0.0, 0.0, 1.0)),
                         Turn(80.0, 2.0 / n, -1.0 / n, 0.5 / n));
     }},
    {"identity loaded into the current matrix only",
     [] {
         glRotated(30.0, 1.0, 0.0, 0.0);
         glMatrixMode(GL_PROJECTION);
         // This turn is wiped by the load that follows, while the 30 degrees on model-view must
         // survive.
         glRotated(45.0, 0.0, 0.0, 1.0);
         glLoadIdentity();
         glMatrixMode(GL_MODELVIEW);
     },
     Identity, [] { return Turn(30.0, 1.0, 0.0, 0.0); }},
    {"perspective with equal depths leaves the matrix alone, as GLU does",
     [] {
         glMatrixMode(GL_PROJECTION);
         glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
         // Equal depths, a zero angle and a zero aspect would each divide by zero, so each call
         // must change nothing and raise no error.
         gluPerspective(60.0, 1.0, 3.0, 3.0);
         gluPerspective(0.0, 1.0, 1.0, 3.0);
         gluPerspective(60.0, 0.0, 1.0, 3.0);
     },
     [] { return Ortho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0); }, Identity},
};

} // namespace

TEST(Matrices, MultiplyOntoTheCurrentMatrixExactly)
{
    for (const MatrixCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Constructed before the calls, once per case, so that no case inherits matrices from the
        // one before.
        SubsetCapture freshState;
        c.calls();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        ExpectMatrix(Gl11Projection(), c.projection(), "projection");
        ExpectMatrix(Gl11ModelView(), c.modelView(), "model-view");
    }
}
