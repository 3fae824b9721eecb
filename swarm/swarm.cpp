// The swarm's state and its frame.
#include "swarm.h"
#include "scene_hooks.h"

#include <GL/gl.h>
#include <GL/glu.h>

SwarmColors swarmColor;
SwarmPoints swarmPos;
SwarmPoints swarmTarget;
int swarmReady = 0;

// The points that may be away from their destination, each listed once and
// in no particular order; swarmListed[i] tells whether point i is among them.
// A resting point's step changes nothing, so only these are stepped. A point
// joins when its destination test fires and leaves once it has arrived.
static int swarmTravellers[kPointCount];
static int swarmTravellerCount = 0;
static unsigned char swarmListed[kPointCount];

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

static void ListTraveller(int i)
{
    if (swarmListed[i] == 0) {
        swarmListed[i] = 1;
        swarmTravellers[swarmTravellerCount] = i;
        ++swarmTravellerCount;
    }
}

static void ForgetTravellers()
{
    for (int k = 0; k < swarmTravellerCount; ++k) {
        swarmListed[swarmTravellers[k]] = 0;
    }
    swarmTravellerCount = 0;
}

static bool AtDestination(int i)
{
    return swarmPos.x[i] == swarmTarget.x[i] && swarmPos.y[i] == swarmTarget.y[i] &&
           swarmPos.z[i] == swarmTarget.z[i];
}

// A step reads and changes only its own point, and no test reads another
// point, so stepping the travellers ahead of all the tests gives what
// stepping each point just before its own test gives. The order among them
// does not matter either, which lets an arrived point's place go to the last.
static void StepTravellers()
{
    int k = 0;
    while (k < swarmTravellerCount) {
        const int i = swarmTravellers[k];
        StepSwarmPoint(i);
        if (AtDestination(i)) {
            swarmListed[i] = 0;
            --swarmTravellerCount;
            swarmTravellers[k] = swarmTravellers[swarmTravellerCount];
        } else {
            ++k;
        }
    }
}

// The rest of point i's test once its first draw has matched x, about one
// point in 600 a frame.
static void TestSecondDraw(int i)
{
    if (RandomCoord() != swarmPos.y[i]) {
        return;
    }
    swarmTarget.x[i] = RandomCoord();
    swarmTarget.y[i] = RandomCoord();
    swarmTarget.z[i] = RandomCoord();
    // Listed even when the new destination is where it stands: its next step
    // then finds it arrived and drops it.
    ListTraveller(i);
}

// Kept apart from the rare rest so that the loops over all points carry only
// one draw and one comparison per point. Both coordinates and the draws are
// whole numbers, so equality is exact; matching x and then y makes a
// departure a chance of about 1 in 360,000 per point and frame.
static inline void TestDestination(int i)
{
    if (RandomCoord() == swarmPos.x[i]) {
        TestSecondDraw(i);
    }
}

void TestSwarmDestination(int i)
{
    TestDestination(i);
}

// Each point takes its test draws right after its six placement draws and
// before the next point takes any. No step is needed: a point placed at its
// own destination has nowhere to go yet.
static void PlaceSwarm()
{
    ForgetTravellers();
    for (int i = 0; i < kPointCount; ++i) {
        PlaceSwarmPoint(i);
        TestDestination(i);
    }
}

// The draws are taken point by point in index order; that order fixes the
// departures.
static void TestEveryDestination()
{
    for (int i = 0; i < kPointCount; ++i) {
        TestDestination(i);
    }
}

void UpdateSwarm()
{
    if (swarmReady == 0) {
        PlaceSwarm();
    } else {
        StepTravellers();
        TestEveryDestination();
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
