// The swarm's update without OpenGL: placement, the step toward the
// destination, the destination test and the departures they give over many
// frames, all on the scene's own arrays.
#include "generator_model.h"
#include "scene_hooks.h"
#include "swarm.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Triple {
    double x, y, z;
};

Triple PositionOf(int i)
{
    return {swarmPos.x[i], swarmPos.y[i], swarmPos.z[i]};
}

Triple TargetOf(int i)
{
    return {swarmTarget.x[i], swarmTarget.y[i], swarmTarget.z[i]};
}

void SetPoint(int i, Triple position, Triple target)
{
    swarmPos.x[i] = position.x;
    swarmPos.y[i] = position.y;
    swarmPos.z[i] = position.z;
    swarmTarget.x[i] = target.x;
    swarmTarget.y[i] = target.y;
    swarmTarget.z[i] = target.z;
}

void ExpectTriple(Triple actual, Triple expected, const char* what)
{
    EXPECT_EQ(actual.x, expected.x) << what << " x";
    EXPECT_EQ(actual.y, expected.y) << what << " y";
    EXPECT_EQ(actual.z, expected.z) << what << " z";
}

bool SameTarget(const SwarmPoints& before, int i)
{
    return before.x[i] == swarmTarget.x[i] && before.y[i] == swarmTarget.y[i] &&
           before.z[i] == swarmTarget.z[i];
}

// A fresh start, as when the program begins: the generator at its start
// value and no point placed.
class SwarmUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        randomState = 1;
        swarmReady = 0;
    }
};

TEST_F(SwarmUpdate, FirstFramePlacesPointZeroFromTheOpeningDraws)
{
    UpdateSwarm();

    EXPECT_EQ(swarmReady, 1);
    ExpectTriple(PositionOf(0), {-259.0, 167.0, 34.0}, "position");
    ExpectTriple(TargetOf(0), {-259.0, 167.0, 34.0}, "destination");
    EXPECT_DOUBLE_EQ(swarmColor.r[0], 10.0);
    EXPECT_DOUBLE_EQ(swarmColor.g[0], 1.0 / 9.1);
    EXPECT_DOUBLE_EQ(swarmColor.b[0], 1.0 / 4.1);
}

TEST_F(SwarmUpdate, EachPointTakesItsTestDrawsBeforeTheNextIsPlaced)
{
    UpdateSwarm();

    // Point 0: six placement draws, then its test (one draw, or two or five
    // if it matches); only then point 1's six.
    std::uint32_t state = 1;
    Triple zero = {NextCoord(state), NextCoord(state), NextCoord(state)};
    state = Advance(state, 3);
    if (NextCoord(state) == zero.x && NextCoord(state) == zero.y) {
        state = Advance(state, 3);
    }
    Triple one = {NextCoord(state), NextCoord(state), NextCoord(state)};
    double red = NextShade(state);
    double green = NextShade(state);
    double blue = NextShade(state);

    ExpectTriple(PositionOf(1), one, "point 1");
    EXPECT_EQ(swarmColor.r[1], red);
    EXPECT_EQ(swarmColor.g[1], green);
    EXPECT_EQ(swarmColor.b[1], blue);
}

TEST_F(SwarmUpdate, FirstFrameLeavesEveryPointAtRestOnWholeNumbers)
{
    UpdateSwarm();

    for (int i = 0; i < kPointCount; ++i) {
        ASSERT_TRUE(SameTarget(swarmPos, i)) << "point " << i << " is not at rest";
        const double coords[3] = {swarmPos.x[i], swarmPos.y[i], swarmPos.z[i]};
        for (double coord : coords) {
            ASSERT_EQ(coord, static_cast<double>(static_cast<int>(coord))) << "point " << i;
            ASSERT_GE(coord, -300.0) << "point " << i;
            ASSERT_LE(coord, 299.0) << "point " << i;
        }
    }
}

TEST_F(SwarmUpdate, LaterFramesTakeOnlyTheTestDraws)
{
    UpdateSwarm();
    static SwarmColors firstColors;
    static SwarmPoints firstPositions;
    std::memcpy(&firstColors, &swarmColor, sizeof(firstColors));
    std::memcpy(&firstPositions, &swarmPos, sizeof(firstPositions));

    // Every point rests after the first frame, so its test in the second
    // frame compares the draws with where it was placed: one draw, two when
    // x matches, five when y matches too. No placement draws any more.
    std::uint32_t state = randomState;
    for (int i = 0; i < kPointCount; ++i) {
        if (NextCoord(state) == firstPositions.x[i] && NextCoord(state) == firstPositions.y[i]) {
            state = Advance(state, 3);
        }
    }

    UpdateSwarm();

    EXPECT_EQ(randomState, state);
    EXPECT_EQ(std::memcmp(&firstColors, &swarmColor, sizeof(firstColors)), 0);
    EXPECT_EQ(std::memcmp(&firstPositions, &swarmPos, sizeof(firstPositions)), 0);
}

TEST_F(SwarmUpdate, NobodySetsOffBeforeFrame66)
{
    static SwarmPoints rest;
    UpdateSwarm();
    std::memcpy(&rest, &swarmPos, sizeof(rest));

    for (int frame = 2; frame <= 65; ++frame) {
        UpdateSwarm();
        ASSERT_EQ(std::memcmp(&rest, &swarmTarget, sizeof(rest)), 0) << "frame " << frame;
        ASSERT_EQ(std::memcmp(&rest, &swarmPos, sizeof(rest)), 0) << "frame " << frame;
    }

    UpdateSwarm();
    int leaver = -1;
    int leavers = 0;
    for (int i = 0; i < kPointCount; ++i) {
        if (!SameTarget(rest, i)) {
            leaver = i;
            ++leavers;
        }
    }
    ASSERT_EQ(leavers, 1) << "departures in frame 66";

    // The test comes after the step, so the point is still where it rested;
    // it sets off in the next frame, one unit on every axis not yet there.
    Triple from = {rest.x[leaver], rest.y[leaver], rest.z[leaver]};
    Triple to = TargetOf(leaver);
    ExpectTriple(PositionOf(leaver), from, "frame 66");
    UpdateSwarm();
    auto stepOf = [](double a, double b) { return a < b ? 1.0 : (a > b ? -1.0 : 0.0); };
    ExpectTriple(PositionOf(leaver),
                 {from.x + stepOf(from.x, to.x), from.y + stepOf(from.y, to.y),
                  from.z + stepOf(from.z, to.z)},
                 "frame 67");
}

TEST_F(SwarmUpdate, AboutOnePointSetsOffEvery36Frames)
{
    static SwarmPoints before;
    int departures = 0;
    UpdateSwarm();
    for (int frame = 2; frame <= 3600; ++frame) {
        std::memcpy(&before, &swarmTarget, sizeof(before));
        UpdateSwarm();
        for (int i = 0; i < kPointCount; ++i) {
            departures += SameTarget(before, i) ? 0 : 1;
        }
    }
    // Both draws must match: about 1 in 360,000 per point and frame, so
    // about 100 departures in 3,600 frames of 10,000 points.
    EXPECT_GE(departures, 60);
    EXPECT_LE(departures, 150);
    // The generator is fixed, so the count is too; departures_model.py, a
    // separate model of the rules, counts the same.
    EXPECT_EQ(departures, 98);
}

// The notice names keys, but only the shell's Escape acts in this program.
TEST_F(SwarmUpdate, CharactersChangeNothing)
{
    UpdateSwarm();
    const std::uint32_t state = randomState;
    const double x = swarmPos.x[0];

    for (int code : {0x71, 0x61, 0x77, 0x73, 0x51, 27}) {
        OnChar(code);
    }

    EXPECT_EQ(randomState, state);
    EXPECT_EQ(swarmPos.x[0], x);
    EXPECT_EQ(swarmReady, 1);
}

struct StepCase {
    const char* name;
    Triple from;
    Triple to;
    int steps;
    Triple expected;
};

void PrintTo(const StepCase& c, std::ostream* out)
{
    *out << c.name;
}

class SwarmStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(SwarmStep, MovesOneUnitPerAxisTowardTheDestination)
{
    const StepCase& c = GetParam();
    const int point = 4321;
    SetPoint(point, c.from, c.to);
    SetPoint(point - 1, {1.0, 2.0, 3.0}, {-1.0, -2.0, -3.0});
    SetPoint(point + 1, {1.0, 2.0, 3.0}, {-1.0, -2.0, -3.0});

    for (int step = 0; step < c.steps; ++step) {
        StepSwarmPoint(point);
    }

    ExpectTriple(PositionOf(point), c.expected, "position");
    ExpectTriple(TargetOf(point), c.to, "destination");
    ExpectTriple(PositionOf(point - 1), {1.0, 2.0, 3.0}, "point before");
    ExpectTriple(PositionOf(point + 1), {1.0, 2.0, 3.0}, "point after");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwarmStep,
    ::testing::Values(
        StepCase{"AtRest", {5, -7, 9}, {5, -7, 9}, 3, {5, -7, 9}},
        StepCase{"ArrivesInOneStep", {0, 0, 0}, {1, -1, 0}, 1, {1, -1, 0}},
        StepCase{"StaysOnceArrived", {0, 0, 0}, {1, -1, 0}, 4, {1, -1, 0}},
        StepCase{"DiagonalFirstStep", {0, 0, 0}, {3, -2, 5}, 1, {1, -1, 1}},
        StepCase{"AxesArriveOneByOne", {0, 0, 0}, {3, -2, 5}, 3, {3, -2, 3}},
        StepCase{"AllArrived", {0, 0, 0}, {3, -2, 5}, 5, {3, -2, 5}},
        StepCase{"HalfwayAcrossTheBox", {-300, 299, 0}, {299, -300, 0}, 300, {0, -1, 0}},
        StepCase{"AcrossTheBox", {-300, 299, -300}, {299, -300, 299}, 599, {299, -300, 299}}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.name; });

// What the generator's next draws are made to match.
enum class Match { Nothing, OnlyX, XAndY, XAndYWithNewDestinationAtPosition };

struct DestinationCase {
    const char* name;
    Match match;
    bool travelling;
    int point;
    int expectedDraws;
};

void PrintTo(const DestinationCase& c, std::ostream* out)
{
    *out << c.name;
}

// A state whose next four coordinates repeat in pairs (a, b, a, b): a point
// at (a, b) is then sent to where it already is.
std::uint32_t StateRepeatingItsFirstPair()
{
    for (std::uint32_t state = 1;; ++state) {
        std::uint32_t s = state;
        double a = NextCoord(s);
        double b = NextCoord(s);
        if (NextCoord(s) == a && NextCoord(s) == b) {
            return state;
        }
    }
}

class SwarmDestination : public ::testing::TestWithParam<DestinationCase> {};

TEST_P(SwarmDestination, TakesOneTwoOrFiveDrawsAndMovesTowardTheResult)
{
    const DestinationCase& c = GetParam();
    const std::uint32_t start =
        c.match == Match::XAndYWithNewDestinationAtPosition ? StateRepeatingItsFirstPair() : 1u;
    std::uint32_t s = start;
    const double a = NextCoord(s);
    const double b = NextCoord(s);
    const Triple drawn = {NextCoord(s), NextCoord(s), NextCoord(s)};

    // An x (and y) just beside the draws where they must not match.
    const double x = c.match == Match::Nothing ? (a < 299.0 ? a + 1.0 : a - 1.0) : a;
    const double y = c.match == Match::OnlyX ? (b < 299.0 ? b + 1.0 : b - 1.0) : b;
    const double z = c.match == Match::XAndYWithNewDestinationAtPosition ? drawn.z : 10.0;
    const Triple position = {x, y, z};
    const Triple oldTarget =
        c.travelling ? Triple{x > 0 ? x - 40.0 : x + 40.0, y, z > 0 ? z - 40.0 : z + 40.0}
                     : position;
    SetPoint(c.point, position, oldTarget);
    randomState = start;

    TestSwarmDestination(c.point);

    EXPECT_EQ(randomState, Advance(start, c.expectedDraws)) << "draws taken";
    const bool fires = c.match == Match::XAndY || c.match == Match::XAndYWithNewDestinationAtPosition;
    const Triple target = fires ? drawn : oldTarget;
    ExpectTriple(TargetOf(c.point), target, "destination");
    ExpectTriple(PositionOf(c.point), position, "position after the test");

    // The next step heads for whichever destination the point now has.
    StepSwarmPoint(c.point);
    auto stepOf = [](double p, double t) { return p < t ? 1.0 : (p > t ? -1.0 : 0.0); };
    ExpectTriple(PositionOf(c.point),
                 {x + stepOf(x, target.x), y + stepOf(y, target.y), z + stepOf(z, target.z)},
                 "position after the next step");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwarmDestination,
    ::testing::Values(
        DestinationCase{"XMissesAtRest", Match::Nothing, false, 0, 1},
        DestinationCase{"XMissesInTravel", Match::Nothing, true, 9999, 1},
        DestinationCase{"YMissesAtRest", Match::OnlyX, false, 17, 2},
        DestinationCase{"YMissesInTravel", Match::OnlyX, true, 17, 2},
        DestinationCase{"NewDestinationFromRest", Match::XAndY, false, 5000, 5},
        DestinationCase{"NewDestinationInMidTravel", Match::XAndY, true, 9999, 5},
        DestinationCase{"NewDestinationEqualToPosition", Match::XAndYWithNewDestinationAtPosition,
                        false, 3, 5},
        DestinationCase{"TravelEndsOnNewDestinationAtPosition",
                        Match::XAndYWithNewDestinationAtPosition, true, 3, 5}),
    [](const ::testing::TestParamInfo<DestinationCase>& info) { return info.param.name; });

// The update's rules written out plainly on arrays of the test's own: every
// point steps and then takes its test, in index order.
struct ModelSwarm {
    double pos[3][kPointCount];
    double target[3][kPointCount];
    std::uint32_t state;
};

ModelSwarm model;

double ModelStep(double position, double destination)
{
    if (position < destination) {
        position += 1.0;
    }
    if (position > destination) {
        position -= 1.0;
    }
    return position;
}

void CopySwarmIntoModel()
{
    std::memcpy(model.pos[0], swarmPos.x, sizeof(swarmPos.x));
    std::memcpy(model.pos[1], swarmPos.y, sizeof(swarmPos.y));
    std::memcpy(model.pos[2], swarmPos.z, sizeof(swarmPos.z));
    std::memcpy(model.target[0], swarmTarget.x, sizeof(swarmTarget.x));
    std::memcpy(model.target[1], swarmTarget.y, sizeof(swarmTarget.y));
    std::memcpy(model.target[2], swarmTarget.z, sizeof(swarmTarget.z));
    model.state = randomState;
}

bool ModelAtRest(int i)
{
    return model.pos[0][i] == model.target[0][i] && model.pos[1][i] == model.target[1][i] &&
           model.pos[2][i] == model.target[2][i];
}

// Returns how many points arrived in this frame.
int ModelFrame()
{
    int arrivals = 0;
    for (int i = 0; i < kPointCount; ++i) {
        const bool wasTravelling = !ModelAtRest(i);
        for (int axis = 0; axis < 3; ++axis) {
            model.pos[axis][i] = ModelStep(model.pos[axis][i], model.target[axis][i]);
        }
        arrivals += wasTravelling && ModelAtRest(i) ? 1 : 0;
        if (NextCoord(model.state) == model.pos[0][i] && NextCoord(model.state) == model.pos[1][i]) {
            for (int axis = 0; axis < 3; ++axis) {
                model.target[axis][i] = NextCoord(model.state);
            }
        }
    }
    return arrivals;
}

int ModelTravellers()
{
    int count = 0;
    for (int i = 0; i < kPointCount; ++i) {
        count += ModelAtRest(i) ? 0 : 1;
    }
    return count;
}

::testing::AssertionResult SwarmMatchesModel()
{
    const double* const mine[2][3] = {{swarmPos.x, swarmPos.y, swarmPos.z},
                                      {swarmTarget.x, swarmTarget.y, swarmTarget.z}};
    for (int axis = 0; axis < 3; ++axis) {
        for (int i = 0; i < kPointCount; ++i) {
            if (mine[0][axis][i] != model.pos[axis][i] || mine[1][axis][i] != model.target[axis][i]) {
                return ::testing::AssertionFailure()
                       << "point " << i << " axis " << axis << ": position " << mine[0][axis][i]
                       << " destination " << mine[1][axis][i] << ", by the rules "
                       << model.pos[axis][i] << " and " << model.target[axis][i];
            }
        }
    }
    if (randomState != model.state) {
        return ::testing::AssertionFailure() << "generator state differs";
    }
    return ::testing::AssertionSuccess();
}

// A generator state whose next two coordinates are x and y. Point 0 takes
// the first draws of a frame, so from such a state its test fires.
std::uint32_t StateDrawing(double x, double y)
{
    for (std::uint32_t state = 0;; ++state) {
        std::uint32_t s = state;
        if (NextCoord(s) == x && NextCoord(s) == y) {
            return state;
        }
    }
}

// Sends point 0 off in the coming frame, from wherever this frame's step
// leaves it, on both sides.
void FirePointZeroNextFrame()
{
    const double x = ModelStep(model.pos[0][0], model.target[0][0]);
    const double y = ModelStep(model.pos[1][0], model.target[1][0]);
    model.state = StateDrawing(x, y);
    randomState = model.state;
}

class SwarmAgainstRules : public SwarmUpdate {
protected:
    // Runs frames on both sides, checking every position, destination and
    // the generator after each; counts the arrivals seen while other points
    // were still on their way.
    void RunFrames(int frames, const char* stage)
    {
        for (int frame = 0; frame < frames; ++frame) {
            UpdateSwarm();
            const int arrivals = ModelFrame();
            if (arrivals > 0 && ModelTravellers() > 0) {
                arrivalsAmongTravellers += arrivals;
            }
            ASSERT_TRUE(SwarmMatchesModel()) << stage << ", frame " << frame;
        }
    }

    // Runs frames until point 0 has arrived, at most one crossing of the box.
    void RunUntilPointZeroArrives(const char* stage)
    {
        for (int frame = 0; frame < 600 && !ModelAtRest(0); ++frame) {
            RunFrames(1, stage);
        }
        ASSERT_TRUE(ModelAtRest(0)) << stage << ": point 0 never arrived";
    }

    int arrivalsAmongTravellers = 0;
};

// Steps are taken only for points on their way; these cases change which
// points those are in every way the rules allow, and the swarm must follow
// the plain rules through all of them.
TEST_F(SwarmAgainstRules, FollowsThePlainRulesThroughEveryKindOfJourney)
{
    UpdateSwarm();
    CopySwarmIntoModel();
    ASSERT_TRUE(ModelAtRest(0));

    FirePointZeroNextFrame();
    RunFrames(6, "set off from rest");
    ASSERT_FALSE(ModelAtRest(0)) << "point 0 is not on its way";

    FirePointZeroNextFrame();
    const double before[3] = {model.target[0][0], model.target[1][0], model.target[2][0]};
    RunFrames(1, "destination replaced in mid-travel");
    ASSERT_FALSE(before[0] == model.target[0][0] && before[1] == model.target[1][0] &&
                 before[2] == model.target[2][0])
        << "point 0 kept its destination";
    RunUntilPointZeroArrives("travel to the replaced destination");
    RunFrames(3, "rest after arriving");

    FirePointZeroNextFrame();
    RunFrames(1, "set off again after arriving");
    ASSERT_FALSE(ModelAtRest(0)) << "point 0 did not set off again";
    RunUntilPointZeroArrives("second journey");

    ASSERT_TRUE(ModelAtRest(0));
    // A new destination where the point stands: the point is placed, at
    // rest, where a state that repeats its first pair sends it.
    const std::uint32_t start = StateRepeatingItsFirstPair();
    std::uint32_t s = start;
    const double a = NextCoord(s);
    const double b = NextCoord(s);
    s = Advance(s, 2);
    const double c = NextCoord(s);
    SetPoint(0, {a, b, c}, {a, b, c});
    CopySwarmIntoModel();
    randomState = start;
    model.state = start;
    RunFrames(3, "new destination equal to the position");
    ExpectTriple(PositionOf(0), {a, b, c}, "point 0 sent where it stands");

    // Long enough for points that set off by chance to arrive while others
    // are still on their way, so an arrival's removal is tried too.
    RunFrames(1500, "the swarm's own departures");
    EXPECT_GT(arrivalsAmongTravellers, 0);
}

} // namespace
