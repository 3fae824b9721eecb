// The clipper the browser's drawing end uses for strips that reach behind
// the eye, against Mesa's own clipping seen through feedback: segments and
// triangles crossing the near and far planes and the sides, under an
// orthographic and a perspective projection (with the programs' zero near
// distance). Every vertex Mesa makes must be one of ours, with our colour,
// and every one of ours must be among Mesa's.
#include "gl_test_context.h"
#include "mesa_feedback.h"
#include "subset_capture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

auto* const glContext = RegisterGlTestContext();

// Window x and y are in pixels and depth runs from 0 to 1, hence the much finer depth bound. The
// colour bound is about half a step of an eight-bit channel (1/512 against 1/255).
const double kWindowTolerance = 1e-3;
const double kDepthTolerance = 1e-6;
const double kColourTolerance = 1.0 / 512.0;

// Holds the calls of one case for MesaFeedback to replay. It outlives the loop in the test, so it
// has to be emptied before each case or earlier drawings would be replayed too.
std::vector<Gl11Call> recorded;

void Record(const Gl11Call& call)
{
    recorded.push_back(call);
}

struct Corner {
    double x, y, z;
    double r, g, b;
};

// A segment leaves the third corner zeroed, and Draw never submits it because it stops at count.
struct ClipCase {
    const char* name;
    bool perspective;
    int count;  // 2: a segment, 3: a triangle
    Corner corners[3];
    // A negative number means the count is not fixed: the test then asks only for three vertices
    // or more.
    int expectedVertices;  // what is left after clipping; 0 for nothing
};

// The orthographic cases are cut by a box of -1..1 in x and y and -2..2 in z. A triangle with one
// corner outside one plane keeps two corners and gains two cut points, so 4. The one across a
// corner keeps only (0.5, 0.5) and gains about (1, 0.59), (1, 1) and (0.58, 1), also 4.
const ClipCase kCases[] = {
    {"segment through the near plane", false, 2,
     {{0.1, 0.2, -3.0, 1, 0, 0}, {0.3, -0.2, 0.5, 0, 1, 0}}, 2},
    {"segment through both depth planes", false, 2,
     {{-0.4, 0.2, -3.0, 1, 0, 1}, {0.3, -0.5, 3.0, 0, 1, 1}}, 2},
    {"segment across a side", false, 2,
     {{-0.5, 0.0, 0.0, 0.2, 0.4, 0.6}, {1.8, 0.6, 0.2, 0.9, 0.1, 0.3}}, 2},
    {"segment wholly outside", false, 2, {{1.5, 0.0, 0.0, 1, 1, 1}, {1.8, 0.6, 0.2, 1, 1, 1}}, 0},
    {"triangle through the near plane", false, 3,
     {{-0.5, -0.5, -3.0, 1, 0, 0}, {0.5, -0.4, 0.2, 0, 1, 0}, {0.0, 0.6, 0.1, 0, 0, 1}}, 4},
    {"triangle through the far plane, turned back", false, 3,
     {{-0.5, -0.5, 3.0, 1, 0, 0}, {0.0, 0.6, 0.1, 0, 0, 1}, {0.5, -0.4, 0.2, 0, 1, 0}}, 4},
    {"triangle across a corner", false, 3,
     {{0.5, 0.5, 0.0, 0.3, 0.6, 0.9}, {1.6, 0.7, 0.0, 0.9, 0.6, 0.3}, {0.7, 1.7, 0.0, 0.5, 0.5, 0.5}},
     4},
    {"triangle reaching behind the eye", true, 3,
     {{-20.0, -10.0, -200.0, 1, 0, 0}, {30.0, -5.0, -150.0, 0, 1, 0}, {5.0, 20.0, 60.0, 0, 0, 1}},
     -1},
    {"segment reaching behind the eye", true, 2,
     {{-20.0, -10.0, -200.0, 1, 0.5, 0}, {5.0, 20.0, 60.0, 0, 0.5, 1}}, 2},
};

// The matrix calls below multiply onto the current matrix, so the identity is loaded first to keep
// one case's projection out of the next. Model-view is left selected.
void Projection(bool perspective)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (perspective) {
        // The fly-through's camera: zero near distance, eye at z = 100.
        glOrtho(-1000.0, 1000.0, -1000.0, 1000.0, -8000.0, 8000.0);
        // With a zero near distance, clip z is a fixed multiple of w, so every vertex of these
        // cases has the same window depth; only x, y and colour tell them apart.
        gluPerspective(0.25, 0.5, 0.0, 1.0);
        gluLookAt(0.0, 0.0, 100.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    } else {
        glOrtho(-1.0, 1.0, -1.0, 1.0, -2.0, 2.0);
    }
    glMatrixMode(GL_MODELVIEW);
}

void Draw(const ClipCase& c)
{
    Projection(c.perspective);
    const GLfloat ambient[] = {0.3f, 0.3f, 0.3f, 1.0f};
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // Each face gets a lit colour of its own, which is why OurClippedPiece must know which face is
    // shown.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // Two vertices make a strip of one segment and three a strip of one triangle, so each case is
    // a single primitive.
    glBegin(c.count == 2 ? GL_LINE_STRIP : GL_TRIANGLE_STRIP);
    for (int i = 0; i < c.count; ++i) {
        const Corner& k = c.corners[i];
        glColor3d(k.r, k.g, k.b);
        glVertex3d(k.x, k.y, k.z);
    }
    glEnd();
}

bool Same(const WindowVertex& a, const WindowVertex& b)
{
    bool same = std::fabs(a.window[0] - b.window[0]) <= kWindowTolerance &&
                std::fabs(a.window[1] - b.window[1]) <= kWindowTolerance &&
                std::fabs(a.window[2] - b.window[2]) <= kDepthTolerance;
    for (int i = 0; i < 4; ++i) {
        same = same && std::fabs(a.colour[i] - b.colour[i]) <= kColourTolerance;
    }
    return same;
}

// Ignores order and repeats, so a match here says nothing about how many vertices there are; the
// test checks counts separately.
bool Among(const WindowVertex& v, const std::vector<WindowVertex>& set)
{
    for (const WindowVertex& w : set) {
        if (Same(v, w)) {
            return true;
        }
    }
    return false;
}

// Our clipped piece, as window vertices with the colour of the face shown.
std::vector<WindowVertex> OurClippedPiece(const CapturedPrimitive& p)
{
    std::vector<WindowVertex> ours;
    if (p.vertices.size() == 2) {
        Gl11Vertex out[2];
        // A segment wholly outside leaves the result empty, which the test reads as nothing drawn.
        if (ClipSegment(p.vertices[0], p.vertices[1], out)) {
            ours.push_back(ToWindow(out[0], false));
            ours.push_back(ToWindow(out[1], false));
        }
        return ours;
    }
    Gl11Vertex polygon[kGl11MaxClippedVertices];
    int count = ClipTriangle(p.vertices.data(), polygon);
    // The facing is taken from the whole triangle. Cutting it does not change its winding, so one
    // answer serves every vertex of the polygon.
    bool back = p.frontFacing[0] == 0;
    for (int i = 0; i < count; ++i) {
        ours.push_back(ToWindow(polygon[i], back));
    }
    return ours;
}

} // namespace

TEST(Clipping, LeavesWhatMesaLeaves)
{
    for (const ClipCase& c : kCases) {
        SCOPED_TRACE(c.name);
        SubsetCapture capture;
        recorded.clear();
        // Observed only while drawing, so the list ends with this case's last call.
        SetGl11CallObserver(Record);
        Draw(c);
        SetGl11CallObserver(nullptr);
        // Stops the whole test on failure, since the next line reads the first primitive.
        ASSERT_EQ(capture.Primitives().size(), 1u);
        std::vector<WindowVertex> ours = OurClippedPiece(capture.Primitives()[0]);
        if (c.expectedVertices >= 0) {
            EXPECT_EQ(static_cast<int>(ours.size()), c.expectedVertices);
        } else {
            EXPECT_GE(ours.size(), 3u);
        }
        // A cut point may lie exactly on the window's edge, so rounding is allowed for on both
        // sides.
        for (const WindowVertex& v : ours) {
            for (int i = 0; i < 2; ++i) {
                EXPECT_GE(v.window[i], -kWindowTolerance);
                EXPECT_LE(v.window[i], (i == 0 ? kGlTestWidth : kGlTestHeight) + kWindowTolerance);
            }
        }

        std::vector<FeedbackPrimitive> mesa = MesaFeedback(recorded);
        std::vector<WindowVertex> mesaVertices;
        for (const FeedbackPrimitive& piece : mesa) {
            mesaVertices.insert(mesaVertices.end(), piece.vertices.begin(), piece.vertices.end());
        }
        // Mesa hands a clipped polygon over as a fan of triangles.
        int expectedPieces = ours.empty() ? 0 : (c.count == 2 ? 1 : static_cast<int>(ours.size()) - 2);
        // Nothing left means no pieces and a segment means one; a polygon of 4 vertices gives 4 -
        // 2 = 2 triangles.
        EXPECT_EQ(static_cast<int>(mesa.size()), expectedPieces);
        // The fan repeats shared vertices (two triangles list 6 for a polygon of 4), so the lists
        // are compared by membership. This direction finds vertices the clipper missed, the next
        // one those it made up.
        for (const WindowVertex& v : mesaVertices) {
            EXPECT_TRUE(Among(v, ours)) << "Mesa's vertex (" << v.window[0] << ", " << v.window[1]
                                        << ", " << v.window[2] << ") is not one of ours";
        }
        for (const WindowVertex& v : ours) {
            EXPECT_TRUE(Among(v, mesaVertices)) << "our vertex (" << v.window[0] << ", "
                                                << v.window[1] << ", " << v.window[2]
                                                << ") is not among Mesa's";
        }
    }
}
