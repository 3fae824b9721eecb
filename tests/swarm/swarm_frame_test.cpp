// The swarm's whole frame in a real OpenGL context: the matrices it leaves
// behind and the picture it draws.
#include "gl_test_context.h"
#include "lit_pixels.h"
#include "program_facts.h"
#include "reference_matrices.h"
#include "swarm.h"
#include "scene_hooks.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

namespace {

auto* const glContext = RegisterGlTestContext();

// The scene draws into the screen of the program mode.
constexpr int kWidth = kProgramModeWidth;
constexpr int kHeight = kProgramModeHeight;

void ExpectGlMatrixNear(unsigned which, const Matrix& expected, double tolerance)
{
    double actual[16];
    ReadGlMatrix(which, actual);
    ExpectMatrixNear(actual, expected, tolerance,
                     which == GL_PROJECTION_MATRIX ? "projection" : "model-view");
}

std::vector<unsigned char> ReadPicture()
{
    std::vector<unsigned char> pixels(kWidth * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

int CountLitIn(const std::vector<unsigned char>& pixels, int x0, int y0, int x1, int y1)
{
    return static_cast<int>(CountLit({pixels.data(), kWidth * 3, 3}, {x0, y0, x1, y1}, 0));
}

int CountDifferent(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    int different = 0;
    for (std::size_t i = 0; i < a.size(); i += 3) {
        different += (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ? 1 : 0;
    }
    return different;
}

// The program's start: nothing placed, the generator at its start value,
// and the model-view matrix as a new context has it.
class SwarmFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        randomState = 1;
        swarmReady = 0;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
};

TEST_F(SwarmFrame, FirstFramePlacesTheSwarm)
{
    RenderFrame();

    EXPECT_EQ(swarmReady, 1);
    EXPECT_EQ(swarmPos.x[0], -259.0);
    EXPECT_EQ(swarmPos.y[0], 167.0);
    EXPECT_EQ(swarmPos.z[0], 34.0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SwarmFrame, ModelViewTurnsAThousandthOfADegreePerFrame)
{
    RenderFrame();
    ExpectGlMatrixNear(GL_MODELVIEW_MATRIX, Turn(0.001, 0.0, 1.0, 0.0), 1e-7);

    // Never reloaded, so the turns add up.
    for (int frame = 2; frame <= 200; ++frame) {
        RenderFrame();
    }
    ExpectGlMatrixNear(GL_MODELVIEW_MATRIX, Turn(200 * 0.001, 0.0, 1.0, 0.0), 1e-6);
}

TEST_F(SwarmFrame, KeepsATurnItDidNotMake)
{
    // Whatever the model-view holds carries on into the next frame's turn.
    glRotated(90.0, 0.0, 1.0, 0.0);
    RenderFrame();
    ExpectGlMatrixNear(GL_MODELVIEW_MATRIX, Turn(90.001, 0.0, 1.0, 0.0), 1e-6);
}

struct ScreenCase {
    const char* name;
    int width;
    int height;
    // The box the projection must use.
    double halfWidth;
    double halfHeight;
    double near;
    double far;
};

void PrintTo(const ScreenCase& c, std::ostream* out)
{
    *out << c.name;
}

class SwarmProjection : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override
    {
        savedWidth = screenWidth;
        savedHeight = screenHeight;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override
    {
        screenWidth = savedWidth;
        screenHeight = savedHeight;
    }
    int savedWidth = 0;
    int savedHeight = 0;
};

TEST_P(SwarmProjection, IsTheFrontViewOfABoxFromTheScreenSize)
{
    const ScreenCase& c = GetParam();
    screenWidth = c.width;
    screenHeight = c.height;

    SetupSwarmProjection();

    const double eye[3] = {0.0, 0.0, 200.0};
    const double center[3] = {0.0, 0.0, 0.0};
    const double up[3] = {0.0, 1e19, 0.0};
    Matrix expected = Multiply(
        Ortho(-c.halfWidth, c.halfWidth, -c.halfHeight, c.halfHeight, c.near, c.far),
        LookAt(eye, center, up));
    ExpectGlMatrixNear(GL_PROJECTION_MATRIX, expected, 1e-7);

    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SwarmProjection,
    ::testing::Values(
        ScreenCase{"Program", 800, 600, 400.0, 300.0, -2400.0, 3200.0},
        // Halves are whole numbers: an odd size loses its half unit.
        ScreenCase{"OddSize", 801, 601, 400.0, 300.0, -2404.0, 3204.0},
        ScreenCase{"Wider", 1024, 600, 512.0, 300.0, -2400.0, 4096.0}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

TEST_F(SwarmFrame, RenderFrameUsesTheFrontViewAndLeavesTheModelViewSelected)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_TEXTURE);

    RenderFrame();

    const double eye[3] = {0.0, 0.0, 200.0};
    const double center[3] = {0.0, 0.0, 0.0};
    const double up[3] = {0.0, 1.0, 0.0};
    ExpectGlMatrixNear(GL_PROJECTION_MATRIX,
                     Multiply(Ortho(-400, 400, -300, 300, -2400, 3200), LookAt(eye, center, up)),
                     1e-7);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(SwarmFrame, ShowsTheWholeSwarmAsSinglePixelsOnBlack)
{
    // Leave something in the buffer for the frame to clear away.
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);

    RenderFrame();
    std::vector<unsigned char> picture = ReadPicture();

    // 10,000 one-pixel points over the 600 x 600 square the coordinates
    // span: a few share a pixel, none covers more than one.
    int lit = CountLitIn(picture, 0, 0, kWidth, kHeight);
    EXPECT_GT(lit, 9500);
    EXPECT_LE(lit, kPointCount);
    // Spread over every quadrant of the picture.
    EXPECT_GT(CountLitIn(picture, 0, 0, kWidth / 2, kHeight / 2), 2000);
    EXPECT_GT(CountLitIn(picture, kWidth / 2, 0, kWidth, kHeight / 2), 2000);
    EXPECT_GT(CountLitIn(picture, 0, kHeight / 2, kWidth / 2, kHeight), 2000);
    EXPECT_GT(CountLitIn(picture, kWidth / 2, kHeight / 2, kWidth, kHeight), 2000);
    // x from -300 to 299 lands in columns 100 to 699; the bands either side
    // stay black.
    EXPECT_EQ(CountLitIn(picture, 0, 0, 98, kHeight), 0);
    EXPECT_EQ(CountLitIn(picture, 702, 0, kWidth, kHeight), 0);
    EXPECT_GT(CountLitIn(picture, 100, 0, 110, kHeight), 50);
    EXPECT_GT(CountLitIn(picture, 690, 0, 700, kHeight), 50);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(SwarmFrame, ThePictureChangesAsTheSwarmTurns)
{
    RenderFrame();
    std::vector<unsigned char> first = ReadPicture();

    // A tenth of a turn, as 36,000 frames would give.
    glRotated(36.0, 0.0, 1.0, 0.0);
    RenderFrame();
    std::vector<unsigned char> later = ReadPicture();
    EXPECT_GT(CountDifferent(first, later), 5000);
    EXPECT_GT(CountLitIn(later, 0, 0, kWidth, kHeight), 9000);
}

} // namespace
