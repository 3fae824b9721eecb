// Our subset against Mesa, case by case: the same calls made to both, every
// vertex's window coordinates and lit colour compared through OpenGL's
// feedback. The cases cover the faces of a strip's triangles, colours above
// 1, the light model's ambient as given (negative values included), lights
// placed under a turned model-view matrix, spots, distance, specular
// highlights, and the three primitives.
#include "feedback_compare.h"
#include "gl_test_context.h"
#include "shell.h"
#include "subset_capture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

auto* const glContext = RegisterGlTestContext();

const Tolerances kTolerances = {1e-3, 1e-6, 1.0 / 512.0};

std::vector<Gl11Call> recorded;

void Record(const Gl11Call& call)
{
    recorded.push_back(call);
}

// A fixed spread of vertices and colours: a small generator of our own, so
// every run submits the same strip, whose triangles turn either way.
struct Spread {
    std::uint32_t state = 12345u;
    double Next(double low, double high)
    {
        state = state * 1103515245u + 12345u;
        return low + (high - low) * ((state >> 8) & 0xFFFF) / 65535.0;
    }
};

const int kVertexCount = 40;

void SubmitSpread(GLenum mode, double colourHigh)
{
    Spread spread;
    glPointSize(1.0f);
    glBegin(mode);
    for (int i = 0; i < kVertexCount; ++i) {
        double r = spread.Next(0.0, colourHigh);
        double g = spread.Next(0.0, colourHigh);
        double b = spread.Next(0.0, colourHigh);
        glColor3d(r, g, b);
        double x = spread.Next(-0.9, 0.9);
        double y = spread.Next(-0.9, 0.9);
        double z = spread.Next(-0.9, 0.9);
        glVertex3d(x, y, z);
    }
    glEnd();
}

void OrthoView()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Wide enough that the spread, turned any way, stays inside.
    glOrtho(-1.6, 1.6, -1.6, 1.6, -2.0, 2.0);
    glMatrixMode(GL_MODELVIEW);
}

void LightAt(GLenum light, float x, float y, float z, float w)
{
    const GLfloat position[] = {x, y, z, w};
    glEnable(light);
    glLightfv(light, GL_POSITION, position);
}

void Vec4(GLenum face, GLenum pname, float r, float g, float b, float a)
{
    const GLfloat v[] = {r, g, b, a};
    glMaterialfv(face, pname, v);
}

// The shell's own set-up (shell/lighting.cpp, built against our subset),
// its calls and values exactly as the programs make them.
void ProgramLighting()
{
    SetupLighting();
}

// Dim ambient, so the diffuse and specular terms show instead of
// saturating.
void DimAmbient(float level, float alpha)
{
    const GLfloat ambient[] = {level, level * 0.5f, -level, alpha};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
}

void ProgramSetup()
{
    OrthoView();
    ProgramLighting();
}

void ProgramSetupTurned()
{
    OrthoView();
    // The light is placed under the turn, then the turn is kept for the
    // vertices too, as in the swarm.
    glRotated(35.0, 1.0, 0.5, 0.2);
    ProgramLighting();
}

void NearLightFrontAndBack()
{
    OrthoView();
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    DimAmbient(0.1f, -1.0f);
    LightAt(GL_LIGHT0, 0.3f, -0.2f, 1.5f, 1.0f);
    Vec4(GL_FRONT, GL_SPECULAR, 1.0f, 0.8f, 0.6f, 1.0f);
    glMaterialf(GL_FRONT, GL_SHININESS, 12.0f);
}

void LightTurnedThenModelViewReset()
{
    OrthoView();
    glRotated(120.0, 0.0, 1.0, 0.0);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    DimAmbient(0.05f, 1.0f);
    // Placed at (1, 0, 1) under the turn, and stays where the turn put it
    // once the matrix is reset.
    LightAt(GL_LIGHT0, 1.0f, 0.0f, 1.0f, 1.0f);
    glLoadIdentity();
    Vec4(GL_FRONT_AND_BACK, GL_SPECULAR, 0.5f, 0.5f, 0.5f, 1.0f);
    glMaterialf(GL_BACK, GL_SHININESS, 5.0f);
    glMaterialf(GL_FRONT, GL_SHININESS, 40.0f);
}

void OwnMaterialsBothFaces()
{
    OrthoView();
    glEnable(GL_LIGHTING);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    DimAmbient(0.3f, 1.0f);
    LightAt(GL_LIGHT0, -0.5f, 0.5f, 1.0f, 1.0f);
    Vec4(GL_FRONT, GL_AMBIENT, 0.2f, 0.3f, 0.4f, 1.0f);
    Vec4(GL_FRONT, GL_DIFFUSE, 0.9f, 0.2f, 0.1f, 0.7f);
    Vec4(GL_BACK, GL_AMBIENT_AND_DIFFUSE, 0.1f, 0.6f, 0.8f, 0.4f);
    Vec4(GL_BACK, GL_SPECULAR, 0.3f, 0.9f, 0.3f, 1.0f);
    Vec4(GL_BACK, GL_EMISSION, 0.05f, 0.0f, 0.1f, 1.0f);
    glMaterialf(GL_BACK, GL_SHININESS, 3.0f);
}

void OneSidedOnly()
{
    NearLightFrontAndBack();
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
}

void SpotAndDistance()
{
    OrthoView();
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    DimAmbient(0.0f, 1.0f);
    LightAt(GL_LIGHT1, 0.0f, 0.0f, 1.2f, 1.0f);
    const GLfloat down[] = {0.1f, 0.0f, -1.0f};
    const GLfloat cutoff = 40.0f;
    const GLfloat exponent = 6.0f;
    const GLfloat constant = 0.5f;
    const GLfloat linear = 0.3f;
    const GLfloat quadratic = 0.2f;
    glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, down);
    glLightfv(GL_LIGHT1, GL_SPOT_CUTOFF, &cutoff);
    glLightfv(GL_LIGHT1, GL_SPOT_EXPONENT, &exponent);
    glLightfv(GL_LIGHT1, GL_CONSTANT_ATTENUATION, &constant);
    glLightfv(GL_LIGHT1, GL_LINEAR_ATTENUATION, &linear);
    glLightfv(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, &quadratic);
    const GLfloat grey[] = {0.4f, 0.4f, 0.4f, 1.0f};
    glLightfv(GL_LIGHT1, GL_DIFFUSE, grey);
    glLightfv(GL_LIGHT1, GL_SPECULAR, grey);
    glLightfv(GL_LIGHT1, GL_AMBIENT, grey);
    Vec4(GL_FRONT, GL_SPECULAR, 1.0f, 1.0f, 1.0f, 1.0f);
    glMaterialf(GL_FRONT, GL_SHININESS, 20.0f);
}

void TwoLightsOneFarAway()
{
    OrthoView();
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    DimAmbient(0.1f, 0.5f);
    LightAt(GL_LIGHT0, 0.0f, 1.0f, 1.0f, 0.0f);
    LightAt(GL_LIGHT3, -1.0f, -1.0f, 0.5f, 1.0f);
    const GLfloat red[] = {0.6f, 0.1f, 0.1f, 1.0f};
    glLightfv(GL_LIGHT3, GL_DIFFUSE, red);
}

void TrackedMaterialSetWhileTracking()
{
    NearLightFrontAndBack();
    // Tracked by the colour: these change nothing the vertices show.
    Vec4(GL_FRONT_AND_BACK, GL_DIFFUSE, 0.0f, 0.0f, 0.0f, 0.25f);
    Vec4(GL_BACK, GL_AMBIENT, 5.0f, 5.0f, 5.0f, 1.0f);
}

void NoLighting()
{
    OrthoView();
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHT0);
}

void PerspectiveCamera()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, 4.0 / 3.0, 0.5, 20.0);
    gluLookAt(0.5, 0.8, 2.5, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glMatrixMode(GL_MODELVIEW);
    glRotated(-20.0, 0.0, 0.0, 1.0);
    ProgramLighting();
}

struct LightingCase {
    const char* name;
    void (*setup)();
    double colourHigh;  // colours drawn from [0, colourHigh]
};

const LightingCase kCases[] = {
    {"the programs' lighting, colours up to 10", ProgramSetup, 10.0},
    {"the programs' lighting, dim colours", ProgramSetup, 0.5},
    {"the programs' lighting under a turned model-view", ProgramSetupTurned, 0.6},
    {"near light, specular, both faces, negative ambient", NearLightFrontAndBack, 1.5},
    {"light placed under a turn, then the turn reset", LightTurnedThenModelViewReset, 1.2},
    {"own materials for each face", OwnMaterialsBothFaces, 1.0},
    {"back faces lit as front without two-sided lighting", OneSidedOnly, 1.5},
    {"spot with exponent and attenuation", SpotAndDistance, 1.5},
    {"a directional and a coloured positional light", TwoLightsOneFarAway, 1.5},
    {"tracked material set while tracking", TrackedMaterialSetWhileTracking, 1.5},
    {"no lighting, colours clamped", NoLighting, 2.0},
    {"perspective camera and turned vertices", PerspectiveCamera, 0.4},
};

const GLenum kModes[] = {GL_POINTS, GL_LINE_STRIP, GL_TRIANGLE_STRIP};

const char* ModeName(GLenum mode)
{
    return mode == GL_POINTS ? "points" : (mode == GL_LINE_STRIP ? "line strip" : "triangle strip");
}

} // namespace

TEST(LightingCases, EveryVertexMatchesMesa)
{
    Comparison worst;
    int backTriangles = 0;
    int frontTriangles = 0;
    for (const LightingCase& c : kCases) {
        for (GLenum mode : kModes) {
            std::string what = std::string(c.name) + ", " + ModeName(mode);
            SCOPED_TRACE(what);
            SubsetCapture capture;
            recorded.clear();
            SetGl11CallObserver(Record);
            c.setup();
            SubmitSpread(mode, c.colourHigh);
            SetGl11CallObserver(nullptr);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            ASSERT_EQ(capture.Primitives().size(), 1u);
            for (unsigned char front : capture.Primitives()[0].frontFacing) {
                (front ? frontTriangles : backTriangles)++;
            }
            std::vector<SubsetPiece> ours = CutIntoPieces(capture.Primitives());
            Comparison result =
                ComparePieces(ours, MesaFeedback(recorded), kTolerances, what.c_str());
            // Nothing is clipped in the orthographic cases, so every piece
            // must have been compared.
            if (c.setup != PerspectiveCamera) {
                EXPECT_EQ(result.comparedPieces, static_cast<int>(ours.size()));
            } else {
                EXPECT_GT(result.comparedPieces, static_cast<int>(ours.size()) / 2);
            }
            worst.comparedVertices += result.comparedVertices;
            worst.comparedPieces += result.comparedPieces;
            worst.clippedPieces += result.clippedPieces;
            worst.unmatchedMesa += result.unmatchedMesa;
            worst.worstWindow = std::max(worst.worstWindow, result.worstWindow);
            worst.worstDepth = std::max(worst.worstDepth, result.worstDepth);
            worst.worstColour = std::max(worst.worstColour, result.worstColour);
        }
    }
    // The strip must have shown both faces for the back lighting to count.
    EXPECT_GT(frontTriangles, 50);
    EXPECT_GT(backTriangles, 50);
    ReportComparison(worst, "lighting cases");
}
