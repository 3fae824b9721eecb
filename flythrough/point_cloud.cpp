// The fly-through's frame and keys: the camera, the soundtrack command, the
// cloud filled once on the first frame, and the cloud drawn with the
// primitive the user has picked.
#include "point_cloud.h"

#include "chase_camera.h"
#include "scene_hooks.h"

#include <GL/gl.h>

CloudPositions cloudPos;
CloudColors cloudColor;
int cloudReady = 0;
int drawMode = 0;

// Stands for "nothing begun this frame"; no OpenGL primitive has this value.
static const GLenum kNoPrimitive = 0xFFFFFFFFu;

// Runs inside the first frame, after the first target's three draws, so the
// cloud is the same on every run.
static void FillCloud()
{
    for (int i = 0; i < kPointCount; ++i) {
        cloudPos.x[i] = RandomCoord();
        cloudPos.y[i] = RandomCoord();
        cloudPos.z[i] = RandomCoord();
        cloudColor.r[i] = RandomShade();
        cloudColor.g[i] = RandomShade();
        cloudColor.b[i] = RandomShade();
    }
    cloudReady = 1;
}

// The tests run one after the other on the current value, so 3 and -1 take
// a frame each to come back round: -1 becomes 3 this frame and 0 the next.
// Out-of-range values are left for the keys to bring back.
static GLenum DispatchDrawMode()
{
    GLenum primitive = kNoPrimitive;
    if (drawMode == 0) {
        primitive = GL_POINTS;
    }
    if (drawMode == 1) {
        primitive = GL_LINE_STRIP;
    }
    if (drawMode == 2) {
        primitive = GL_TRIANGLE_STRIP;
    }
    if (drawMode == 3) {
        drawMode = 0;
    }
    if (drawMode == -1) {
        drawMode = 3;
    }
    return primitive;
}

// Every shade is lifted by 0.2 and sent unclamped, well above 1 for most
// points: OpenGL clamps what lighting makes of them.
static void SubmitCloud(GLenum primitive)
{
    glBegin(primitive);
    for (int i = 0; i < kPointCount; ++i) {
        glColor3d(0.2 + cloudColor.r[i], 0.2 + cloudColor.g[i], 0.2 + cloudColor.b[i]);
        glVertex3d(cloudPos.x[i], cloudPos.y[i], cloudPos.z[i]);
    }
    glEnd();
}

void RenderFrame()
{
    UpdateCamera();
    SetupLighting();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ACCUM_BUFFER_BIT);
    // Repeated every frame and never checked: a missing soundtrack must not
    // change the picture.
    mciSendStringA("play holwen/YlventoRainM2.WAV", nullptr, 0, nullptr);
    AdvanceAim();
    if (cloudReady == 0) {
        FillCloud();
    }
    glPointSize(1.0f);
    GLenum primitive = DispatchDrawMode();
    if (primitive != kNoPrimitive) {
        SubmitCloud(primitive);
    }
}

void OnChar(int code)
{
    switch (code) {
    case 'q':
        drawMode += 1;
        break;
    case 'a':
        drawMode -= 1;
        break;
    case 'w':
        focus.x += 0.1;
        break;
    case 's':
        focus.x -= 0.1;
        break;
    default:
        break;
    }
}

// The fly-through has nothing to do between class registration and window
// creation.
void RunStartupStep() {}
