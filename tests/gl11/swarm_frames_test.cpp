// quorvane's real frames drawn by our subset, vertex by vertex against
// Mesa: the orthographic view from z = 200 with its 1e19 up vector, the
// program's lighting with the light placed under the accumulated turn, and
// colours far above 1.
#include "scene_frames.h"
#include "gl_test_context.h"

#include "scene_hooks.h"
#include "swarm.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

auto* const glContext = RegisterGlTestContext();

const int kFrames = 4;

} // namespace

TEST(SwarmFrames, EveryPointOfTheFirstFramesMatchesMesa)
{
    SubsetCapture capture;
    RecordedFrames frames;
    StartRecording(frames);
    for (int frame = 0; frame < kFrames; ++frame) {
        RenderFrame();
    }
    StopRecording();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    EXPECT_EQ(capture.ColourClears(), kFrames);
    EXPECT_EQ(capture.DepthClears(), kFrames);
    ASSERT_EQ(capture.Primitives().size(), static_cast<std::size_t>(kFrames));
    for (const CapturedPrimitive& p : capture.Primitives()) {
        EXPECT_EQ(p.mode, static_cast<unsigned>(GL_POINTS));
        EXPECT_EQ(p.vertices.size(), static_cast<std::size_t>(kPointCount));
        EXPECT_EQ(p.pointSize, 1.0f);
    }
    Comparison result = CompareWithMesa(capture, frames, "quorvane frames 1-4");
    // The whole swarm lies inside the view: every point is compared.
    EXPECT_EQ(result.clippedPieces, 0);
    EXPECT_EQ(result.comparedVertices, kFrames * kPointCount);
}
