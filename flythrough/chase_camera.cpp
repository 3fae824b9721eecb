// The chase camera and its projection.
#include "chase_camera.h"

#include "shell.h"

#include <GL/gl.h>
#include <GL/glu.h>

Triple eye;
Triple center = {0.0, 0.0, 0.0};
Triple focus = {0.0, 0.0, 0.0};
Triple target = {0.0, 0.0, 0.0};
double frameCounter = 0.0;
double chaseStep = 0.1;
double chaseMargin = 10.0;

void InitEye()
{
    eye.x = DrawRandom() % 300;
    eye.y = DrawRandom() % 300;
    eye.z = DrawRandom() % 300;
}

// The eye takes the first three draws of the run. randomState is constant-
// initialised, so it already holds its start value when this dynamic
// initialiser runs, whatever the order of the other files' initialisers.
[[maybe_unused]] static const bool eyePlaced = (InitEye(), true);

// Both tests are strict, so an axis exactly `threshold` away stays put.
static double ChaseAxis(double eyeCoord, double centerCoord, double threshold, double step)
{
    if (eyeCoord + threshold < centerCoord) {
        eyeCoord += step;
    }
    if (eyeCoord - threshold > centerCoord) {
        eyeCoord -= step;
    }
    return eyeCoord;
}

static void ChasePass(double threshold, double step)
{
    eye.x = ChaseAxis(eye.x, center.x, threshold, step);
    eye.y = ChaseAxis(eye.y, center.y, threshold, step);
    eye.z = ChaseAxis(eye.z, center.z, threshold, step);
}

// Three overlapping passes make the speed grow with the distance: 0.05 per
// frame beyond 5 units, 0.15 beyond 10 and 0.35 beyond 40.
void ChaseEye()
{
    ChasePass(chaseMargin / 2.0, chaseStep / 2.0);
    ChasePass(chaseMargin, chaseStep);
    ChasePass(4.0 * chaseMargin, 2.0 * chaseStep);
}

void UpdateCamera()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1000.0, 1000.0, -1000.0, 1000.0, -8000.0, 8000.0);
    // A near distance of zero is deliberate: together with the orthographic
    // matrix beneath it nothing in front of the eye is cut off by depth.
    gluPerspective(0.25, 0.5, 0.0, 1.0);
    ChaseEye();
    // The view goes onto the projection matrix too; the model-view matrix is
    // never touched and stays the identity for the whole run.
    gluLookAt(eye.x, eye.y, eye.z, center.x, center.y, center.z, 0.0, eye.y + 1000.0, 0.0);
    glMatrixMode(GL_MODELVIEW);
}

// x steps down when the target is below and back up when it is at or above,
// while y and z step down when the target is at or below and back up when it
// is above. The settled bands therefore differ: x rests in
// (target, target + 0.5], y and z in [target, target + 0.5).
void WalkFocus()
{
    if (target.x < focus.x) {
        focus.x -= 0.5;
    }
    if (target.x >= focus.x) {
        focus.x += 0.5;
    }
    if (target.y <= focus.y) {
        focus.y -= 0.5;
    }
    if (target.y > focus.y) {
        focus.y += 0.5;
    }
    if (target.z <= focus.z) {
        focus.z -= 0.5;
    }
    if (target.z > focus.z) {
        focus.z += 0.5;
    }
}

void AdvanceAim()
{
    // The camera of the next frame looks at the aim as it stands now, so the
    // view trails the aim by one frame.
    center = focus;
    if (frameCounter == 0.0) {
        target.x = RandomCoord();
        target.y = RandomCoord();
        target.z = RandomCoord();
    }
    frameCounter += 1.0;
    if (frameCounter == 1000.0) {
        frameCounter = 0.0;
    }
    WalkFocus();
}
