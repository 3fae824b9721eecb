// The camera arithmetic: the eye placed before main, the three-pass eye
// chase, the aim's target renewal and its half-unit walk, and the w and s
// nudges. None of it needs OpenGL.
#include "chase_camera.h"
#include "scene_hooks.h"
#include "scene_restart.h"
#include "shell.h"

#include <gtest/gtest.h>

#include <ostream>

static std::ostream& operator<<(std::ostream& out, const Triple& t)
{
    return out << "(" << t.x << ", " << t.y << ", " << t.z << ")";
}

static void ExpectNear(const Triple& expected, const Triple& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-9) << what << " x, got " << actual;
    EXPECT_NEAR(expected.y, actual.y, 1e-9) << what << " y, got " << actual;
    EXPECT_NEAR(expected.z, actual.z, 1e-9) << what << " z, got " << actual;
}

TEST(StartUp, EyeTakesTheFirstThreeDrawsBeforeMain)
{
    EXPECT_EQ(startupEye.x, 41.0);
    EXPECT_EQ(startupEye.y, 167.0);
    EXPECT_EQ(startupEye.z, 34.0);

    // Exactly three draws, no more: the first target must get draws 4 to 6.
    randomState = 1;
    DrawRandom();
    DrawRandom();
    DrawRandom();
    EXPECT_EQ(startupRandomState, randomState);
}

struct ChaseCase {
    const char* name;
    Triple eye;
    Triple center;
    Triple expected;
};

// Each axis is chased on its own; the rows mix bands across the axes so a
// mixed-up axis shows. The boundary rows land exactly on a threshold after
// the earlier passes, where only a strict comparison leaves the eye alone.
static const ChaseCase kChaseCases[] = {
    {"beyond 40 closes 0.35", {50.0, -50.0, 141.0}, {0.0, 0.0, 100.0}, {49.65, -49.65, 140.65}},
    {"10 to 40 closes 0.15", {20.0, -20.0, 30.0}, {0.0, 0.0, 0.0}, {19.85, -19.85, 29.85}},
    {"5 to 10 closes 0.05", {7.0, -7.0, 6.0}, {0.0, 0.0, 0.0}, {6.95, -6.95, 5.95}},
    {"within 5 stays", {3.0, -3.0, 100.0}, {0.0, 0.0, 99.0}, {3.0, -3.0, 100.0}},
    {"exactly 5 stays", {5.0, -5.0, 105.0}, {0.0, 0.0, 100.0}, {5.0, -5.0, 105.0}},
    {"exactly 10 after pass 1", {10.05, 0.0, -10.05}, {0.0, -10.05, 0.0}, {10.0, -0.05, -10.0}},
    {"exactly 40 after passes 1 and 2", {40.15, 0.0, 7.0}, {0.0, -40.15, 0.0}, {40.0, -0.15, 6.95}},
    {"mixed bands", {41.0, 167.0, 34.0}, {0.0, 0.0, 0.0}, {40.65, 166.65, 33.85}},
};

TEST(EyeChase, ClosesByTheBandOfEachAxis)
{
    for (const ChaseCase& c : kChaseCases) {
        eye = c.eye;
        center = c.center;
        ChaseEye();
        ExpectNear(c.expected, eye, c.name);
        ExpectNear(c.center, center, "center is left alone");
    }
}

TEST(EyeChase, EyeWithinFiveUnitsWaitsForTheCenterToMove)
{
    eye = {2.0, -4.0, 4.5};
    center = {0.0, 0.0, 0.0};
    for (int frame = 0; frame < 50; ++frame) {
        ChaseEye();
    }
    ExpectNear({2.0, -4.0, 4.5}, eye, "after 50 still frames");
    center = {20.0, 0.0, 0.0};
    ChaseEye();
    ExpectNear({2.15, -4.0, 4.5}, eye, "after the center moved");
}

struct WalkCase {
    const char* name;
    Triple focus;
    int key; // 0 for none, else the character handed to OnChar first
    Triple expected;
};

// The target used by every row; whole numbers, like every drawn target.
static const Triple kWalkTarget = {-200.0, 269.0, -176.0};

static const WalkCase kWalkCases[] = {
    {"far above steps down", {0.0, 300.0, 0.0}, 0, {-0.5, 299.5, -0.5}},
    {"far below steps up", {-300.0, 0.0, -300.0}, 0, {-299.5, 0.5, -299.5}},
    {"settled at rest", {-199.5, 269.0, -176.0}, 0, {-199.5, 269.0, -176.0}},
    // x is out of its band (target, target + 0.5] when it equals the target;
    // y and z are out of [target, target + 0.5) at target + 0.5.
    {"band edges", {-200.0, 269.5, -175.5}, 0, {-199.5, 269.0, -176.0}},
    {"inside the bands", {-199.8, 269.3, -175.9}, 0, {-199.8, 269.3, -175.9}},
    {"w pushes x out, walked back", {-199.5, 269.0, -176.0}, 'w', {-199.9, 269.0, -176.0}},
    {"s keeps x inside", {-199.5, 269.0, -176.0}, 's', {-199.6, 269.0, -176.0}},
    {"w keeps x inside", {-199.9, 269.0, -176.0}, 'w', {-199.8, 269.0, -176.0}},
    {"s from a far focus", {10.0, 269.0, -176.0}, 's', {9.4, 269.0, -176.0}},
    {"upper-case W ignored", {-199.5, 269.0, -176.0}, 'W', {-199.5, 269.0, -176.0}},
    {"upper-case S ignored", {-199.8, 269.0, -176.0}, 'S', {-199.8, 269.0, -176.0}},
};

TEST(FocusWalk, StepsHalfAUnitAndSettlesInItsBands)
{
    for (const WalkCase& c : kWalkCases) {
        target = kWalkTarget;
        focus = c.focus;
        if (c.key != 0) {
            OnChar(c.key);
        }
        WalkFocus();
        ExpectNear(c.expected, focus, c.name);
    }
}

TEST(FocusWalk, ReachesTargetPlusHalfOnXAndTheTargetOnYAndZ)
{
    target = kWalkTarget;
    focus = {0.0, 0.0, 0.0};
    // The farthest axis is 269 away: 538 half steps, then a few more frames
    // to show it rests.
    for (int frame = 0; frame < 600; ++frame) {
        WalkFocus();
    }
    EXPECT_EQ(focus.x, -199.5);
    EXPECT_EQ(focus.y, 269.0);
    EXPECT_EQ(focus.z, -176.0);
}

struct AimCase {
    const char* name;
    double counterBefore;
    double counterAfter;
    bool drawsTarget;
};

static const AimCase kAimCases[] = {
    {"first frame draws", 0.0, 1.0, true},
    {"mid-way does not draw", 500.0, 501.0, false},
    {"wraps at exactly 1000", 999.0, 0.0, false},
};

TEST(AdvanceAim, CopiesTheAimThenRenewsTheTargetWhenTheCounterIsZero)
{
    for (const AimCase& c : kAimCases) {
        RestartScene();
        frameCounter = c.counterBefore;
        focus = {10.0, 20.0, 30.0};
        target = {100.0, 100.0, 100.0};
        std::uint32_t stateBefore = randomState;

        AdvanceAim();

        // center takes the aim as it stood before this frame's walk.
        ExpectNear({10.0, 20.0, 30.0}, center, c.name);
        EXPECT_EQ(frameCounter, c.counterAfter) << c.name;
        if (c.drawsTarget) {
            // Draws 4, 5 and 6 of the run.
            EXPECT_EQ(target.x, -200.0) << c.name;
            EXPECT_EQ(target.y, 269.0) << c.name;
            EXPECT_EQ(target.z, -176.0) << c.name;
            ExpectNear({9.5, 20.5, 29.5}, focus, c.name);
        } else {
            EXPECT_EQ(randomState, stateBefore) << c.name;
            ExpectNear({100.0, 100.0, 100.0}, target, c.name);
            ExpectNear({10.5, 20.5, 30.5}, focus, c.name);
        }
    }
}

TEST(AdvanceAim, CounterIsBackAtZeroAfterAThousandFramesAndTheNextDraws)
{
    RestartScene();
    for (int frame = 1; frame <= 1000; ++frame) {
        AdvanceAim();
        ASSERT_EQ(frameCounter == 0.0, frame == 1000) << "frame " << frame;
    }
    EXPECT_EQ(target.x, -200.0);
    std::uint32_t stateBefore = randomState;
    AdvanceAim();
    EXPECT_NE(randomState, stateBefore);
    EXPECT_EQ(frameCounter, 1.0);
}
