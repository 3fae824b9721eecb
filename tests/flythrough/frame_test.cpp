// The fly-through's frame in a real OpenGL context: the figures of the first
// frame, the projection it leaves in OpenGL, and the target renewal after
// 1,000 frames.
#include "chase_camera.h"
#include "point_cloud.h"
#include "scene_hooks.h"
#include "scene_restart.h"

#include "gl_test_context.h"
#include "reference_matrices.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

static auto* const glContext = RegisterGlTestContext();

namespace {

double Dot(const Triple& a, const Triple& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Matrix ExpectedProjection(const Triple& from, const Triple& to)
{
    Matrix m = Multiply(Ortho(-1000.0, 1000.0, -1000.0, 1000.0, -8000.0, 8000.0),
                        Perspective(0.25, 0.5, 0.0, 1.0));
    const double fromPoint[3] = {from.x, from.y, from.z};
    const double toPoint[3] = {to.x, to.y, to.z};
    const double upHint[3] = {0.0, from.y + 1000.0, 0.0};
    return Multiply(m, LookAt(fromPoint, toPoint, upHint));
}

// OpenGL keeps its matrices in single precision, and the rows differ in
// scale by orders of magnitude, so each row is compared against its own
// scale. The translation column sums terms as large as the eye's distance
// from the origin, hence the allowance for it.
void ExpectGlMatrix(unsigned pname, const Matrix& expected, double eyeDistance, int frame)
{
    double gl[16];
    ReadGlMatrix(pname, gl);
    for (int row = 0; row < 4; ++row) {
        double scale = 0.0;
        for (int col = 0; col < 3; ++col) {
            scale = std::fmax(scale, std::fabs(expected.m[col * 4 + row]));
        }
        double tolerance = 2e-6 * scale * (1.0 + eyeDistance);
        for (int col = 0; col < 4; ++col) {
            EXPECT_NEAR(gl[col * 4 + row], expected.m[col * 4 + row], tolerance)
                << "frame " << frame << ", row " << row << ", column " << col;
        }
    }
}

} // namespace

TEST(FirstFrame, PlacesTargetAndCloudFromTheDrawsAfterTheEye)
{
    RestartScene();
    RenderFrame();

    EXPECT_NEAR(eye.x, 40.65, 1e-9);
    EXPECT_NEAR(eye.y, 166.65, 1e-9);
    EXPECT_NEAR(eye.z, 33.85, 1e-9);
    EXPECT_EQ(target.x, -200.0);
    EXPECT_EQ(target.y, 269.0);
    EXPECT_EQ(target.z, -176.0);
    EXPECT_EQ(cloudReady, 1);
    EXPECT_EQ(cloudPos.x[0], -222.0);
    EXPECT_EQ(cloudPos.y[0], 258.0);
    EXPECT_EQ(cloudPos.z[0], 262.0);
}

TEST(FirstFrame, CloudIsFilledOnceAndKept)
{
    RestartScene();
    RenderFrame();
    double firstX = cloudPos.x[kPointCount - 1];
    double firstB = cloudColor.b[kPointCount - 1];
    std::uint32_t stateAfterFill = randomState;
    RenderFrame();
    RenderFrame();
    EXPECT_EQ(randomState, stateAfterFill) << "frames 2 and 3 must draw nothing";
    EXPECT_EQ(cloudPos.x[kPointCount - 1], firstX);
    EXPECT_EQ(cloudColor.b[kPointCount - 1], firstB);
}

TEST(FirstFrame, ColoursAreSentLiftedByAFifth)
{
    RestartScene();
    RenderFrame();
    // The current colour is the last one sent, before any clamping.
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    int last = kPointCount - 1;
    EXPECT_NEAR(current[0], 0.2 + cloudColor.r[last], 1e-6);
    EXPECT_NEAR(current[1], 0.2 + cloudColor.g[last], 1e-6);
    EXPECT_NEAR(current[2], 0.2 + cloudColor.b[last], 1e-6);
}

struct ProjectionCase {
    int frame;
    Triple eye;
    Triple center;
};

// The eye closes 0.35 a frame on x and y (over 40 away) and 0.15 on z. The
// camera trails the aim by one frame: frames 1 and 2 look at the origin,
// frame 3 at the aim after frame 1's walk toward (-200, 269, -176).
static const ProjectionCase kProjectionCases[] = {
    {1, {40.65, 166.65, 33.85}, {0.0, 0.0, 0.0}},
    {2, {40.30, 166.30, 33.70}, {0.0, 0.0, 0.0}},
    {3, {39.95, 165.95, 33.55}, {-0.5, 0.5, -0.5}},
};

TEST(Projection, IsOrthoTimesPerspectiveTimesLookAtEachFrame)
{
    RestartScene();
    // Whatever was loaded before must not leak into the frame.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glTranslated(5.0, 6.0, 7.0);
    int frame = 0;
    for (const ProjectionCase& c : kProjectionCases) {
        while (frame < c.frame) {
            RenderFrame();
            ++frame;
        }
        double distance = std::sqrt(Dot(c.eye, c.eye));
        ExpectGlMatrix(GL_PROJECTION_MATRIX, ExpectedProjection(c.eye, c.center), distance,
                       c.frame);
    }
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    ExpectGlMatrix(GL_MODELVIEW_MATRIX, Identity(), 0.0, frame);
}

TEST(TargetRenewal, SecondTargetComesOnFrame1001)
{
    RestartScene();
    RenderFrame();
    // The draws do not depend on the primitive; a mode that draws nothing
    // keeps the thousand frames quick, and must itself be left alone.
    drawMode = 7;
    for (int frame = 2; frame <= 1000; ++frame) {
        RenderFrame();
        ASSERT_EQ(target.x, -200.0) << "frame " << frame;
    }
    EXPECT_EQ(frameCounter, 0.0);
    EXPECT_EQ(drawMode, 7);
    RenderFrame();
    EXPECT_EQ(target.x, -228.0);
    EXPECT_EQ(target.y, 227.0);
    EXPECT_EQ(target.z, 118.0);
    EXPECT_EQ(frameCounter, 1.0);
}
