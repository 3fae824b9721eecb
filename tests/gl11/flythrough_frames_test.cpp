// ylvento's real frames drawn by our subset, vertex by vertex against Mesa,
// in its three draw modes (changed with q, as the user does): the
// orthographic matrix times a perspective with near distance 0 times the
// chase camera's look-at, the program's lighting, and colours lifted by a
// fifth. Points behind the eye are clipped by both and skipped.
#include "scene_frames.h"
#include "gl_test_context.h"

#include "point_cloud.h"
#include "scene_hooks.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

auto* const glContext = RegisterGlTestContext();

} // namespace

TEST(FlythroughFrames, EveryUnclippedVertexInEachDrawModeMatchesMesa)
{
    SubsetCapture capture;
    RecordedFrames frames;
    StartRecording(frames);
    // Two frames of each mode, then the empty frame of mode 3, then points
    // again.
    const unsigned kExpected[] = {GL_POINTS,         GL_POINTS,        GL_LINE_STRIP,
                                  GL_LINE_STRIP,     GL_TRIANGLE_STRIP, GL_TRIANGLE_STRIP,
                                  GL_POINTS};
    for (int mode = 0; mode < 3; ++mode) {
        RenderFrame();
        RenderFrame();
        OnChar('q');
    }
    RenderFrame();
    RenderFrame();
    StopRecording();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    EXPECT_EQ(capture.ColourClears(), 8);
    ASSERT_EQ(capture.Primitives().size(), sizeof kExpected / sizeof kExpected[0]);
    int backTriangles = 0;
    for (std::size_t i = 0; i < capture.Primitives().size(); ++i) {
        const CapturedPrimitive& p = capture.Primitives()[i];
        EXPECT_EQ(p.mode, kExpected[i]) << "primitive " << i;
        EXPECT_EQ(p.vertices.size(), static_cast<std::size_t>(kPointCount));
        for (unsigned char front : p.frontFacing) {
            backTriangles += front ? 0 : 1;
        }
    }
    // The strip crosses the cloud at random: both faces are shown.
    EXPECT_GT(backTriangles, 1000);
    Comparison result = CompareWithMesa(capture, frames, "ylvento frames in three modes");
    // The eye sits among the points: some are behind it, most are not.
    EXPECT_GT(result.clippedPieces, 0);
    EXPECT_GT(result.comparedVertices, 7 * kPointCount / 2);
}
