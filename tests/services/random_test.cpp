// The shared random source: a 32-bit linear congruential generator, state
// times 214013 plus 2531011, that returns bits 16 to 30 of each new state and
// is never seeded.
#include "shell.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace {

// Drawn while the test program's own file-scope variables are initialised,
// the way a scene may draw before the entry routine runs. The generator's
// state must already hold its start value by then.
const int drawnDuringStartUp = DrawRandom();

struct Step {
    std::uint32_t state;
    int draw;
};

// The generator's opening, worked out by hand from its definition.
const Step kOpening[] = {
    {2745024u, 41},      {3357800067u, 18467}, {415139642u, 6334},   {3884216597u, 26500},
    {3403800452u, 19169}, {1030492215u, 15724}, {752224798u, 11478},  {1924036713u, 29358},
    {1766988168u, 26962}, {3750785579u, 24464}, {373929026u, 5705},   {1844513277u, 28145},
};

class RandomSource : public ::testing::Test {
protected:
    void SetUp() override { randomState = 1; }
};

TEST(RandomSourceStart, FirstDrawOfTheProcessIs41)
{
    EXPECT_EQ(drawnDuringStartUp, 41);
}

TEST_F(RandomSource, OpeningDrawsAndStatesFollowTheGenerator)
{
    for (const Step& step : kOpening) {
        EXPECT_EQ(DrawRandom(), step.draw);
        EXPECT_EQ(randomState, step.state);
    }
}

TEST_F(RandomSource, EveryCallerDrawsFromTheOneSequence)
{
    // Mixed calls take consecutive steps of the same sequence: each form
    // consumes exactly one draw and sees the draws the others left.
    EXPECT_EQ(RandomCoord(), kOpening[0].draw % 600 - 300);
    EXPECT_EQ(DrawRandom(), kOpening[1].draw);
    EXPECT_EQ(RandomShade(), 1.0 / (kOpening[2].draw % 20 + 0.1));
    EXPECT_EQ(RandomShade(), 1.0 / (kOpening[3].draw % 20 + 0.1));
    EXPECT_EQ(RandomCoord(), kOpening[4].draw % 600 - 300);
    EXPECT_EQ(DrawRandom(), kOpening[5].draw);
    EXPECT_EQ(randomState, kOpening[5].state);

    // A caller that sets the state (as the tests do) is seen by every form.
    randomState = kOpening[9].state;
    EXPECT_EQ(RandomCoord(), kOpening[10].draw % 600 - 300);
}

TEST_F(RandomSource, DrawsUseExactlyFifteenBits)
{
    int highest = 0;
    for (int i = 0; i < 200000; ++i) {
        int draw = DrawRandom();
        ASSERT_GE(draw, 0) << "draw " << i;
        ASSERT_LE(draw, 32767) << "draw " << i;
        highest = draw > highest ? draw : highest;
    }
    // The top bit of the fifteen is in use, not only the lower ones.
    EXPECT_GT(highest, 32000);
}

TEST_F(RandomSource, CoordinatesAreWholeNumbersFromMinus300To299)
{
    bool seen[600] = {};
    for (int i = 0; i < 200000; ++i) {
        double coord = RandomCoord();
        ASSERT_EQ(coord, static_cast<double>(static_cast<int>(coord))) << "draw " << i;
        ASSERT_GE(coord, -300.0) << "draw " << i;
        ASSERT_LE(coord, 299.0) << "draw " << i;
        seen[static_cast<int>(coord) + 300] = true;
    }
    for (int value = -300; value <= 299; ++value) {
        EXPECT_TRUE(seen[value + 300]) << value << " never drawn";
    }
}

TEST_F(RandomSource, ShadesAreTheTwentyReciprocals)
{
    std::set<double> shades;
    for (int i = 0; i < 200000; ++i) {
        shades.insert(RandomShade());
    }
    std::set<double> expected;
    for (int remainder = 0; remainder < 20; ++remainder) {
        expected.insert(1.0 / (remainder + 0.1));
    }
    EXPECT_EQ(shades, expected);
    EXPECT_EQ(*shades.rbegin(), 10.0);
    EXPECT_EQ(*shades.begin(), 1.0 / 19.1);
}

} // namespace
