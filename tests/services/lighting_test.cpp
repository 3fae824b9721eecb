// The fixed light and material set-up, read back from a real OpenGL context
// after SetupLighting has run under various model-view matrices.
#include "gl_test_context.h"
#include "reference_matrices.h"
#include "shell.h"

#include <GL/gl.h>

#include <cmath>

namespace {

auto* const glContext = RegisterGlTestContext();

void ResetLightingState()
{
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void ExpectFloats(const GLfloat* actual, const double* expected, int count, double tolerance,
                  const char* what)
{
    for (int i = 0; i < count; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << "[" << i << "]";
    }
}

struct ModelViewCase {
    const char* name;
    Matrix modelView;
};

void PrintTo(const ModelViewCase& c, std::ostream* out)
{
    *out << c.name;
}

class LightPlacement : public ::testing::TestWithParam<ModelViewCase> {
protected:
    void SetUp() override { ResetLightingState(); }
};

// The light's position goes through the whole model-view matrix current at
// the call, its spot direction through the matrix's upper-left 3 x 3.
TEST_P(LightPlacement, PositionAndSpotDirectionAreTakenThroughTheModelView)
{
    const Matrix& modelView = GetParam().modelView;
    glLoadMatrixd(modelView.m);

    SetupLighting();

    const double position[4] = {0.0, 20.0, 0.0, 1.0};
    const double direction[4] = {-1.0, -1.0, -1.0, 0.0};
    double expectedPosition[4];
    double expectedDirection[4];
    Transform(modelView, position, expectedPosition);
    Transform(modelView, direction, expectedDirection);

    GLfloat readPosition[4];
    GLfloat readDirection[3];
    glGetLightfv(GL_LIGHT0, GL_POSITION, readPosition);
    glGetLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, readDirection);
    ExpectFloats(readPosition, expectedPosition, 4, 1e-4, "position");
    ExpectFloats(readDirection, expectedDirection, 3, 1e-5, "spot direction");

    double readBack[16];
    ReadGlMatrix(GL_MODELVIEW_MATRIX, readBack);
    ExpectMatrixNear(readBack, modelView, 1e-6, "model-view left alone");
}

INSTANTIATE_TEST_SUITE_P(
    ModelViews, LightPlacement,
    ::testing::Values(
        ModelViewCase{"Identity", Identity()},
        // The swarm's accumulated turn: the light lies on its axis.
        ModelViewCase{"TurnAboutY", Turn(37.0, 0.0, 1.0, 0.0)},
        ModelViewCase{"TurnAboutX", Turn(90.0, 1.0, 0.0, 0.0)},
        ModelViewCase{"Moved", Move(5.0, -3.0, 7.0)},
        ModelViewCase{"Stretched", Scale(2.0, 0.5, 3.0)},
        ModelViewCase{"TurnedAndMoved",
                      Multiply(Move(-40.0, 12.0, -250.0),
                               Turn(30.0, 1.0 / std::sqrt(14.0), 2.0 / std::sqrt(14.0),
                                    3.0 / std::sqrt(14.0)))}),
    [](const ::testing::TestParamInfo<ModelViewCase>& info) { return info.param.name; });

class Lighting : public ::testing::Test {
protected:
    void SetUp() override { ResetLightingState(); }
};

TEST_F(Lighting, EachCallPlacesTheLightAfresh)
{
    glLoadMatrixd(Move(100.0, 0.0, 0.0).m);
    SetupLighting();
    glLoadMatrixd(Turn(90.0, 0.0, 0.0, 1.0).m);
    SetupLighting();

    // A quarter turn about z takes (0, 20, 0) to (-20, 0, 0); nothing of the
    // first call's shift is left.
    GLfloat position[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    const double expected[4] = {-20.0, 0.0, 0.0, 1.0};
    ExpectFloats(position, expected, 4, 1e-4, "position");
}

TEST_F(Lighting, SwitchesOnLightZeroLightingAndColourTracking)
{
    ASSERT_FALSE(glIsEnabled(GL_LIGHTING));
    glLoadMatrixd(Turn(20.0, 0.0, 1.0, 0.0).m);

    SetupLighting();

    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    GLint face = 0;
    GLint parameter = 0;
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &face);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &parameter);
    EXPECT_EQ(face, GL_FRONT_AND_BACK);
    EXPECT_EQ(parameter, GL_AMBIENT_AND_DIFFUSE);
}

TEST_F(Lighting, SetsTheFrontMaterialAndTheTwoSidedModel)
{
    SetupLighting();

    GLfloat specular[4];
    GLfloat shininess = 0.0f;
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    const double white[4] = {1.0, 1.0, 1.0, 1.0};
    ExpectFloats(specular, white, 4, 0.0, "front specular");
    EXPECT_EQ(shininess, 128.0f);

    // Only the front face is given a material.
    GLfloat backSpecular[4];
    GLfloat backShininess = -1.0f;
    glGetMaterialfv(GL_BACK, GL_SPECULAR, backSpecular);
    glGetMaterialfv(GL_BACK, GL_SHININESS, &backShininess);
    const double defaultSpecular[4] = {0.0, 0.0, 0.0, 1.0};
    ExpectFloats(backSpecular, defaultSpecular, 4, 0.0, "back specular");
    EXPECT_EQ(backShininess, 0.0f);

    GLint twoSided = 0;
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSided);
    EXPECT_EQ(twoSided, GL_TRUE);

    // The alpha of -1 is passed through as it stands.
    GLfloat ambient[4];
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const double expectedAmbient[4] = {1.5, 1.5, 1.5, -1.0};
    ExpectFloats(ambient, expectedAmbient, 4, 0.0, "model ambient");
}

TEST_F(Lighting, LeavesTheSpotWideOpenAndTheLightUnattenuated)
{
    SetupLighting();

    GLfloat cutoff = 0.0f;
    GLfloat constant = 0.0f;
    GLfloat linear = -1.0f;
    GLfloat quadratic = -1.0f;
    glGetLightfv(GL_LIGHT0, GL_SPOT_CUTOFF, &cutoff);
    glGetLightfv(GL_LIGHT0, GL_CONSTANT_ATTENUATION, &constant);
    glGetLightfv(GL_LIGHT0, GL_LINEAR_ATTENUATION, &linear);
    glGetLightfv(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, &quadratic);
    EXPECT_EQ(cutoff, 180.0f);
    EXPECT_EQ(constant, 1.0f);
    EXPECT_EQ(linear, 0.0f);
    EXPECT_EQ(quadratic, 0.0f);
}

// A point's own colour becomes its ambient and diffuse material: lit by the
// model ambient of 1.5 and by the light above it, a grey point comes out
// brighter than its colour, by the amounts the lighting equation gives.
TEST_F(Lighting, APointIsLitByItsOwnColour)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-400.0, 400.0, -300.0, 300.0, -100.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetupLighting();

    // At a pixel centre, 20 units in front of the eye and 20 below the light.
    const double grey = 0.2;
    const double vertex[3] = {0.5, 0.5, -20.0};
    glPointSize(1.0f);
    glBegin(GL_POINTS);
    glColor3d(grey, grey, grey);
    glVertex3d(vertex[0], vertex[1], vertex[2]);
    glEnd();

    // Light vector and half vector for the default normal (0, 0, 1) and a
    // viewer at infinity along +z.
    double toLight[3] = {0.0 - vertex[0], 20.0 - vertex[1], 0.0 - vertex[2]};
    double length = std::sqrt(toLight[0] * toLight[0] + toLight[1] * toLight[1] +
                              toLight[2] * toLight[2]);
    double diffuse = toLight[2] / length;
    double half[3] = {toLight[0] / length, toLight[1] / length, toLight[2] / length + 1.0};
    double halfLength = std::sqrt(half[0] * half[0] + half[1] * half[1] + half[2] * half[2]);
    double specular = std::pow(half[2] / halfLength, 128.0);
    double expected = 1.5 * grey + diffuse * grey + specular;

    unsigned char pixel[3] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(400, 300, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(pixel[channel], expected * 255.0, 3.0) << "channel " << channel;
    }
}

} // namespace
