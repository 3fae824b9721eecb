// The swarm's state and its frame.
#include "swarm.h"
#include "scene_hooks.h"

#include <GL/gl.h>
#include <GL/glu.h>

SwarmColors swarmColor;
SwarmPoints swarmPos;
SwarmPoints swarmTarget;
int swarmReady = 0;

void SetupSwarmProjection()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Integer halves, so an odd screen size still gives whole-unit extents.
    // The depth range borrows the height for the near plane and the width
    // for the far one, which leaves the whole swarm inside either way.
    const int halfWidth = screenWidth / 2;
    const int halfHeight = screenHeight / 2;
    glOrtho(-halfWidth, halfWidth, -halfHeight, halfHeight, -4 * screenHeight, 4 * screenWidth);
    // gluLookAt only needs the up vector's direction, so its size is harmless.
    gluLookAt(0.0, 0.0, 200.0, 0.0, 0.0, 0.0, 0.0, 1e19, 0.0);
    glMatrixMode(GL_MODELVIEW);
}

void PlaceSwarmPoint(int i)
{
    swarmPos.x[i] = RandomCoord();
    swarmPos.y[i] = RandomCoord();
    swarmPos.z[i] = RandomCoord();
    swarmColor.r[i] = RandomShade();
    swarmColor.g[i] = RandomShade();
    swarmColor.b[i] = RandomShade();
    // Starting at its own destination, the point rests until its test fires.
    swarmTarget.x[i] = swarmPos.x[i];
    swarmTarget.y[i] = swarmPos.y[i];
    swarmTarget.z[i] = swarmPos.z[i];
}

// Positions and destinations are whole numbers, so one unit never overshoots
// and the second comparison only acts when the first did not.
static double StepToward(double position, double destination)
{
    if (position < destination) {
        position += 1.0;
    }
    if (position > destination) {
        position -= 1.0;
    }
    return position;
}

void StepSwarmPoint(int i)
{
    swarmPos.x[i] = StepToward(swarmPos.x[i], swarmTarget.x[i]);
    swarmPos.y[i] = StepToward(swarmPos.y[i], swarmTarget.y[i]);
    swarmPos.z[i] = StepToward(swarmPos.z[i], swarmTarget.z[i]);
}

void TestSwarmDestination(int i)
{
    // Both coordinates and the draws are whole numbers, so equality is exact.
    // Matching x and then y makes a departure a chance of about 1 in 360,000
    // per point and frame.
    if (RandomCoord() != swarmPos.x[i]) {
        return;
    }
    if (RandomCoord() != swarmPos.y[i]) {
        return;
    }
    swarmTarget.x[i] = RandomCoord();
    swarmTarget.y[i] = RandomCoord();
    swarmTarget.z[i] = RandomCoord();
}

void UpdateSwarm()
{
    // Each point takes all its draws before the next point takes any, so the
    // order of the calls fixes the layouts and the departures.
    for (int i = 0; i < kPointCount; ++i) {
        if (swarmReady == 0) {
            PlaceSwarmPoint(i);
        }
        StepSwarmPoint(i);
        TestSwarmDestination(i);
    }
    swarmReady = 1;
}

void SubmitSwarm()
{
    glPointSize(1.0f);
    glBegin(GL_POINTS);
    for (int i = 0; i < kPointCount; ++i) {
        // Components above 1 are passed as they are; lighting and the
        // framebuffer clamp them.
        glColor3d(swarmColor.r[i], swarmColor.g[i], swarmColor.b[i]);
        glVertex3d(swarmPos.x[i], swarmPos.y[i], swarmPos.z[i]);
    }
    glEnd();
}

void RenderFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetupSwarmProjection();
    // The light goes through the turn of the earlier frames; it sits on the
    // turning axis, so it stays where it is.
    SetupLighting();
    // Nothing ever reloads the model-view matrix, so each frame's turn adds
    // to all the earlier ones: a full turn takes 360,000 frames.
    glRotated(0.001, 0.0, 1.0, 0.0);
    UpdateSwarm();
    SubmitSwarm();
}

// Only the shell's Escape acts in this program.
void OnChar(int) {}
