// The errors the subset records, against Mesa's for the same calls: wrong
// enums and values, and calls out of place around glBegin/glEnd. Arguments
// that OpenGL accepts but the subset does not carry (other primitives,
// other capabilities) record GL_INVALID_ENUM instead of being half done,
// and draw nothing.
#include "gl_test_context.h"
#include "mesa_feedback.h"
#include "subset_capture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

auto* const glContext = RegisterGlTestContext();

// The calls of the case now running, in order: Record fills it as our subset's observer, and
// MesaErrorAfter then takes the same list. It is shared by the whole table, so it must be emptied
// before each case, or earlier calls would count towards Mesa's error.
std::vector<Gl11Call> recorded;

void Record(const Gl11Call& call)
{
    recorded.push_back(call);
}

const GLenum kUnknownEnum = 0x1234;
// Values OpenGL has but the subset does not carry.
const GLenum kTextureMatrix = 0x1702;
const GLenum kDepthTest = 0x0B71;
const GLenum kTriangles = 0x0004;
const GLenum kLocalViewer = 0x0B51;

// The colour has to come before the vertex, since a vertex takes the colour current when it is
// sent. Must be called between glBegin and glEnd.
void Point()
{
    glColor3d(0.5, 0.7, 0.9);
    glVertex3d(0.3, 0.2, 0.1);
}

void DrawOnePoint()
{
    glBegin(GL_POINTS);
    Point();
    glEnd();
}

// Only for parameters that hold one number: the pointer leads to a single float, so a pname such
// as GL_POSITION, which reads four, would run past it.
void SetFloat(GLenum light, GLenum pname, float value)
{
    glLightfv(light, pname, &value);
}

// Four values, enough for the longest parameter it is passed for (a position or a colour),
// whichever name is asked for.
const GLfloat kFour[] = {0.5f, 0.5f, 0.5f, 1.0f};

struct ErrorCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; what they
    // need comes from the constants and helpers above.
    void (*calls)();
    // The first error the calls raise. OpenGL keeps that one until it is read, so later errors in
    // the same case do not show: after a refused glBegin the glEnd is out of place too, yet
    // GL_INVALID_ENUM is what remains.
    GLenum expected;
    bool mesaAccepts;  // OpenGL accepts it; only the subset does not carry it
    // Counts accepted glBegin/glEnd pairs, not vertices: "clear inside a primitive" sends no
    // vertex and still expects 1, and "glBegin twice" expects 1 because the second glBegin opens
    // nothing new.
    int primitives;    // drawn by the subset
};

// Cases that end in DrawOnePoint also show that a refused call does not stop later drawing. Where
// Point follows a refused call inside a primitive, the primitive must survive the error and still
// be closed by its glEnd.
const ErrorCase kCases[] = {
    {"valid calls", [] { glMatrixMode(GL_PROJECTION); glOrtho(-1, 1, -1, 1, -1, 1); DrawOnePoint(); },
     GL_NO_ERROR, false, 1},
    {"unknown matrix mode", [] { glMatrixMode(kUnknownEnum); DrawOnePoint(); }, GL_INVALID_ENUM,
     false, 1},
    {"texture matrix", [] { glMatrixMode(kTextureMatrix); }, GL_INVALID_ENUM, true, 0},
    {"unknown capability", [] { glEnable(kUnknownEnum); }, GL_INVALID_ENUM, false, 0},
    {"depth test", [] { glEnable(kDepthTest); DrawOnePoint(); }, GL_INVALID_ENUM, true, 1},
    {"unknown primitive", [] { glBegin(kUnknownEnum); Point(); glEnd(); }, GL_INVALID_ENUM, false,
     0},
    {"separate triangles", [] { glBegin(kTriangles); Point(); Point(); Point(); glEnd(); },
     GL_INVALID_ENUM, true, 0},
    {"light beyond the eighth", [] { glLightfv(GL_LIGHT0 + 8, GL_POSITION, kFour); },
     GL_INVALID_ENUM, false, 0},
    {"unknown light parameter", [] { glLightfv(GL_LIGHT0, kUnknownEnum, kFour); },
     GL_INVALID_ENUM, false, 0},
    {"spot cut-off of 95", [] { SetFloat(GL_LIGHT0, GL_SPOT_CUTOFF, 95.0f); }, GL_INVALID_VALUE,
     false, 0},
    {"spot exponent of 129", [] { SetFloat(GL_LIGHT0, GL_SPOT_EXPONENT, 129.0f); },
     GL_INVALID_VALUE, false, 0},
    {"negative attenuation", [] { SetFloat(GL_LIGHT1, GL_LINEAR_ATTENUATION, -1.0f); },
     GL_INVALID_VALUE, false, 0},
    {"shininess of 129", [] { glMaterialf(GL_FRONT, GL_SHININESS, 129.0f); }, GL_INVALID_VALUE,
     false, 0},
    {"unknown material face", [] { glMaterialfv(kUnknownEnum, GL_AMBIENT, kFour); },
     GL_INVALID_ENUM, false, 0},
    // Mesa takes this as the colour (1, 0, 0, 0).
    {"single-valued ambient", [] { glMaterialf(GL_FRONT, GL_AMBIENT, 1.0f); }, GL_INVALID_ENUM,
     true, 0},
    {"unknown light model value", [] { glLightModeli(kUnknownEnum, 1); }, GL_INVALID_ENUM, false,
     0},
    {"local viewer", [] { glLightModelfv(kLocalViewer, kFour); }, GL_INVALID_ENUM, true, 0},
    {"flat orthographic box", [] { glOrtho(-1, 1, 0.5, 0.5, -1, 1); }, GL_INVALID_VALUE, false, 0},
    {"point size 0", [] { glPointSize(0.0f); DrawOnePoint(); }, GL_INVALID_VALUE, false, 1},
    {"unknown clear bit", [] { glClear(GL_COLOR_BUFFER_BIT | 0x1); }, GL_INVALID_VALUE, false, 0},
    {"glBegin twice", [] { glBegin(GL_POINTS); glBegin(GL_POINTS); Point(); glEnd(); },
     GL_INVALID_OPERATION, false, 1},
    {"glEnd alone", [] { glEnd(); }, GL_INVALID_OPERATION, false, 0},
    {"matrix call inside a primitive",
     [] { glBegin(GL_POINTS); glLoadIdentity(); glRotated(5, 0, 0, 1); Point(); glEnd(); },
     GL_INVALID_OPERATION, false, 1},
    {"clear inside a primitive", [] { glBegin(GL_POINTS); glClear(GL_COLOR_BUFFER_BIT); glEnd(); },
     GL_INVALID_OPERATION, false, 1},
    {"lighting calls inside a primitive",
     [] {
         glBegin(GL_POINTS);
         // Neither this call nor the next is allowed between glBegin and glEnd, unlike glColor and
         // glVertex, so the point after them still belongs to the open primitive.
         glEnable(GL_LIGHTING);
         glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
         Point();
         glEnd();
     },
     GL_INVALID_OPERATION, false, 1},
};

} // namespace

TEST(CallErrors, RecordedAsMesaRecordsThem)
{
    for (const ErrorCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, as the count below is of that case's primitives alone.
        SubsetCapture capture;
        recorded.clear();
        // The observer is set only around the case's own calls, so the list handed to Mesa holds
        // the sequence under test and nothing from the checks that follow.
        SetGl11CallObserver(Record);
        c.calls();
        SetGl11CallObserver(nullptr);
        EXPECT_EQ(glGetError(), c.expected);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "read once, then cleared";
        EXPECT_EQ(capture.Primitives().size(), static_cast<std::size_t>(c.primitives));
        // The same calls on Mesa must give the same error, except where OpenGL accepts what the
        // subset does not carry; there Mesa must report none, which also proves that the table's
        // mesaAccepts is right.
        EXPECT_EQ(MesaErrorAfter(recorded), c.mesaAccepts ? GL_NO_ERROR : c.expected);
    }
}

// A call the subset rejects leaves what it would have changed as it was:
// the point drawn after it is where and as bright as without it.
TEST(CallErrors, RejectedCallsChangeNothing)
{
    SubsetCapture capture;
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // A narrow, valid cut-off set before the first point, so there is a value for the rejected 95
    // to overwrite if it got through.
    SetFloat(GL_LIGHT0, GL_SPOT_CUTOFF, 20.0f);
    DrawOnePoint();
    // Each call from here to glPointSize is refused for its enum or its value. Together they aim
    // at the matrix mode, the matrix, the capabilities, the light, the material and the point size
    // that the second point is drawn with.
    glMatrixMode(kTextureMatrix);
    glOrtho(-1, 1, 0.5, 0.5, -1, 1);
    glEnable(kDepthTest);
    SetFloat(GL_LIGHT0, GL_SPOT_CUTOFF, 95.0f);
    glMaterialf(GL_FRONT, GL_SHININESS, 129.0f);
    glPointSize(-1.0f);
    DrawOnePoint();
    ASSERT_EQ(capture.Primitives().size(), 2u);
    const Gl11Vertex& before = capture.Primitives()[0].vertices[0];
    const Gl11Vertex& after = capture.Primitives()[1].vertices[0];
    for (int i = 0; i < 4; ++i) {
        // Compared exactly, without a tolerance: both points go through the same arithmetic with
        // the same state, so any difference means that a rejected call left a trace.
        EXPECT_EQ(after.clip[i], before.clip[i]);
        EXPECT_EQ(after.front[i], before.front[i]);
    }
    EXPECT_EQ(capture.Primitives()[1].pointSize, 1.0f);
}
