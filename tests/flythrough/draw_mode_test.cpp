// The draw modes and keys in a real OpenGL context: which primitive each
// frame submits, observed through OpenGL's feedback mode, and what the three
// primitives look like on screen.
#include "chase_camera.h"
#include "point_cloud.h"
#include "scene_hooks.h"
#include "scene_restart.h"

#include "gl_feedback.h"
#include "gl_test_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

static auto* const glContext = RegisterGlTestContext();

namespace {

enum class Seen { Nothing, Points, LineStrip, TriangleStrip, Other };

const char* Name(Seen seen)
{
    switch (seen) {
    case Seen::Nothing: return "nothing";
    case Seen::Points: return "points";
    case Seen::LineStrip: return "line strip";
    case Seen::TriangleStrip: return "triangle strip";
    case Seen::Other: return "something else";
    }
    return "?";
}

struct Vertex {
    GLfloat x, y, z;
};

bool Same(const Vertex& a, const Vertex& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Clipping puts new vertices on the edges of the window or of the depth
// range; a piece with none there is an original primitive, untouched.
bool OnClipBoundary(const Vertex& v)
{
    return v.x <= 0.01f || v.x >= 799.99f || v.y <= 0.01f || v.y >= 599.99f || v.z <= 1e-6f ||
           v.z >= 1.0f - 1e-6f;
}

// What one frame handed to the rasteriser, read from OpenGL's feedback.
struct Feedback {
    int points = 0;
    int lines = 0;
    int polygons = 0;
    // Neighbouring pieces that both escaped clipping, and how many of those
    // pairs share vertices the way a strip's do: a line starting where the
    // one before ended, a triangle sharing an edge with the one before.
    int untouchedPairs = 0;
    int joinedPairs = 0;
};

Feedback ParseFeedback(const std::vector<GLfloat>& buffer, GLint used)
{
    Feedback seen;
    Vertex previous[9] = {};
    int previousCount = 0;
    bool previousUntouched = false;
    for (const FeedbackEntry& entry : ReadFeedback(buffer.data(), used, 3)) {
        seen.points += entry.shape == FeedbackShape::kPoint;
        seen.lines += entry.shape == FeedbackShape::kLine;
        seen.polygons += entry.shape == FeedbackShape::kPolygon;
        int count = static_cast<int>(entry.vertices.size());
        Vertex current[9] = {};
        bool untouched = count <= 3;
        for (int v = 0; v < count; ++v) {
            const std::vector<float>& values = entry.vertices[v];
            Vertex vertex = {values[0], values[1], values[2]};
            untouched = untouched && !OnClipBoundary(vertex);
            if (v < 9) {
                current[v] = vertex;
            }
        }
        if (count > 1 && untouched && previousUntouched) {
            ++seen.untouchedPairs;
            int shared = 0;
            for (int v = 0; v < count; ++v) {
                for (int p = 0; p < previousCount; ++p) {
                    shared += Same(current[v], previous[p]);
                }
            }
            bool joined = count == 2 ? Same(current[0], previous[1]) : shared == 2;
            seen.joinedPairs += joined;
        }
        for (int v = 0; v < count && v < 9; ++v) {
            previous[v] = current[v];
        }
        previousCount = count < 9 ? count : 9;
        previousUntouched = untouched;
    }
    return seen;
}

// Renders one frame in feedback mode and reports the primitive that reached
// the rasteriser. Clipping drops and splits pieces but never changes their
// kind; a strip shows in the neighbours that escaped it, which always share
// their vertices, where separate lines or triangles never do.
Seen RenderFrameAndObserve()
{
    // Enough for 10,000 triangles each clipped to a nonagon.
    static std::vector<GLfloat> buffer(10000 * (2 + 9 * 3));
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    RenderFrame();
    GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer overflowed";

    Feedback seen = ParseFeedback(buffer, used);
    int kinds = (seen.points > 0) + (seen.lines > 0) + (seen.polygons > 0);
    if (kinds == 0) {
        return Seen::Nothing;
    }
    if (kinds > 1) {
        return Seen::Other;
    }
    if (seen.points > 0) {
        return Seen::Points;
    }
    bool strip = seen.untouchedPairs > 100 && seen.joinedPairs == seen.untouchedPairs;
    if (!strip) {
        return Seen::Other;
    }
    return seen.lines > 0 ? Seen::LineStrip : Seen::TriangleStrip;
}

// A script of keys and frames: a letter is handed to OnChar, '.' renders a
// frame and observes it.
struct ModeCase {
    const char* script;
    std::vector<Seen> frames;
    int finalMode;
};

const Seen N = Seen::Nothing, P = Seen::Points, L = Seen::LineStrip, T = Seen::TriangleStrip;

const ModeCase kModeCases[] = {
    {".", {P}, 0},
    {".q.q.q..", {P, L, T, N, P}, 0},
    // -1 shows two empty frames (as -1, then as 3) and comes back to points.
    {"a...", {N, N, P}, 0},
    {"qq.qq..a..", {T, N, N, N, P}, 0},
    {"aa..q...", {N, N, N, N, P}, 0},
    {"aa..qq.", {N, N, P}, 0},
    {"qqqa.", {T}, 2},
    {"Q.A.q.Wx S.", {P, P, L, L}, 1},
};

} // namespace

TEST(DrawModes, EachFrameBeginsThePrimitiveOfItsMode)
{
    for (const ModeCase& c : kModeCases) {
        RestartScene();
        std::vector<Seen> seen;
        for (const char* s = c.script; *s != '\0'; ++s) {
            if (*s == '.') {
                seen.push_back(RenderFrameAndObserve());
            } else {
                OnChar(*s);
            }
        }
        ASSERT_EQ(seen.size(), c.frames.size()) << c.script;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i], c.frames[i])
                << c.script << ": frame " << i + 1 << " showed " << Name(seen[i]) << ", wanted "
                << Name(c.frames[i]);
        }
        EXPECT_EQ(drawMode, c.finalMode) << c.script;
    }
}

TEST(DrawModes, KeysMoveTheModeWithoutBounds)
{
    RestartScene();
    for (int i = 0; i < 7; ++i) {
        OnChar('q');
    }
    EXPECT_EQ(drawMode, 7);
    for (int i = 0; i < 10; ++i) {
        OnChar('a');
    }
    EXPECT_EQ(drawMode, -3);
    for (int code = 0; code < 256; ++code) {
        if (code != 'q' && code != 'a') {
            OnChar(code);
        }
    }
    EXPECT_EQ(drawMode, -3);
}

TEST(Picture, CloudIsVisibleAndLooksDifferentInEachMode)
{
    RestartScene();
    int lit[3];
    for (int mode = 0; mode < 3; ++mode) {
        RenderFrame();
        lit[mode] = CountLitPixels(16);
        OnChar('q');
    }
    // The fourth frame is the empty one between triangles and points; the
    // clear must leave nothing from the frame before.
    RenderFrame();
    int empty = CountLitPixels(0);

    RecordProperty("points", lit[0]);
    RecordProperty("lines", lit[1]);
    RecordProperty("triangles", lit[2]);
    // Lines crossing the screen at random already light most of it, so the
    // triangles are told from them by the dark gaps they fill: at least 1%
    // of the screen.
    EXPECT_GT(lit[0], 1000) << "points";
    EXPECT_GT(lit[1], 10 * lit[0]) << "lines against points";
    EXPECT_GT(lit[2] - lit[1], kGlTestWidth * kGlTestHeight / 100) << "triangles against lines";
    EXPECT_EQ(empty, 0);
}
