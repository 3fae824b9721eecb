// The long run, short in the test run and long by hand (scripts/long-run.sh
// runs this test with DEMOS_LONGRUN_FRAMES=100000): each program renders
// a few thousand frames on the test display, ylvento
// cycling its draw modes and nudging its aim with keys as it goes. Resident
// memory must stay flat after the first frames, and the sanitizers of a
// sanitized build must have nothing to report when it ends.
#include "demo_programs.h"
#include "process_tree.h"
#include "sanitizer_options.h"
#include "watched_program.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Frames before the first memory reading: the cloud or swarm is filled and
// every draw mode's first frame is behind, so what grows after is growth.
constexpr unsigned long long kSettleFrames = 600;
constexpr unsigned long long kTestRunFrames = 3000;
// ylvento goes through its draw modes once every so many frames.
constexpr unsigned long long kCycleFrames = 600;
// Room for the ups and downs of the allocator and the driver (about 1 MiB
// between the lowest readings measured); a leak of 2 KiB a frame over the
// run would exceed it.
constexpr long kAllowedGrowthKib = 4096;

// The frames to run: DEMOS_LONGRUN_FRAMES when given (the long run by
// hand), else the test run's.
unsigned long long RunFrames()
{
    const char* given = std::getenv("DEMOS_LONGRUN_FRAMES");
    unsigned long long frames = given ? std::strtoull(given, nullptr, 10) : 0;
    return frames > kSettleFrames ? frames : kTestRunFrames;
}

// AddressSanitizer holds freed blocks back (256 MiB by default) before it
// reuses them, so the resident size of a sanitized program swings by
// hundreds of MiB with the driver's own per-frame buffers. With a small
// quarantine it settles within the first frames, and growth is growth.
std::string SanitizerSettings()
{
    return AsanOptionsSetting("quarantine_size_mb=4");
}

// One step of a cycle through ylvento's modes: the keys typed, then the
// frames the program must present in the mode they give.
struct CycleStep {
    const char* what; // for a failure message
    std::vector<unsigned long> keys;
    unsigned long long frames;
    int timeoutMs;
};

// One cycle through the modes: line strip for two frames, triangle strip for
// one (at seconds a frame, the costliest), then back to points, with a nudge
// each way.
const CycleStep kCycle[] = {
    {"the line strip (w, then q)", {XK_w, XK_q}, 2, 20000},
    {"the triangle strip (q)", {XK_q}, 1, 30000},
    {"the points again (q, then s)", {XK_q, XK_s}, 2, 20000},
};

// Fails the running test, naming the step, when one of them does not get
// its frames; callers check for a fatal failure.
void CycleModes(const WatchedProgram& watched)
{
    for (const CycleStep& step : kCycle) {
        for (unsigned long key : step.keys) {
            TypeKey(key);
        }
        const unsigned long long from = ReadStats(watched).frames;
        ASSERT_TRUE(WaitForFrames(watched, from + step.frames, step.timeoutMs))
            << "after the keys of " << step.what << " at frame " << from << ", "
            << ReadStats(watched).frames - from << " of its " << step.frames
            << " frames came within " << step.timeoutMs / 1000 << " s"
            << (HasEnded(watched.process) ? "; the program had ended" : "");
    }
}

class LongRun : public ::testing::TestWithParam<const Program*> {
protected:
    void TearDown() override { EndIfRunning(watched); }
    WatchedProgram watched;
};

} // namespace

TEST_P(LongRun, MemoryStaysFlatAndTheSanitizersStayQuiet)
{
    const Program& program = *GetParam();
    watched = StartWatched(program, {SanitizerSettings()});
    ASSERT_NO_FATAL_FAILURE(StartRendering(watched));
    if (program.takesKeys) {
        ASSERT_NO_FATAL_FAILURE(CycleModes(watched));
    }
    ASSERT_TRUE(WaitForFrames(watched, kSettleFrames, 60000))
        << "settling: " << ReadStats(watched).frames << " of " << kSettleFrames
        << " frames within 60 s";
    const long settled = ResidentKib(watched.process.pid);
    ASSERT_GT(settled, 0);

    const unsigned long long runFrames = RunFrames();
    std::vector<long> samples;
    unsigned long long lastCycle = ReadStats(watched).frames;
    while (ReadStats(watched).frames < runFrames) {
        ASSERT_TRUE(WaitForFrames(watched, ReadStats(watched).frames + 1, 30000))
            << "stopped presenting frames at " << ReadStats(watched).frames;
        if (program.takesKeys && ReadStats(watched).frames - lastCycle >= kCycleFrames) {
            ASSERT_NO_FATAL_FAILURE(CycleModes(watched));
            lastCycle = ReadStats(watched).frames;
        }
        samples.push_back(ResidentKib(watched.process.pid));
        SleepMs(100);
    }
    ASSERT_GE(samples.size(), 9u);
    // A triangle-strip frame lifts the size for a moment (llvmpipe's bins);
    // a leak lifts the lowest readings for good.
    const std::size_t third = samples.size() / 3;
    const long firstLow = *std::min_element(samples.begin(), samples.begin() + third);
    const long lastLow = *std::min_element(samples.end() - third, samples.end());
    const long highest = *std::max_element(samples.begin(), samples.end());
    EXPECT_LE(lastLow - firstLow, kAllowedGrowthKib)
        << "the lowest resident size rose from " << firstLow << " KiB to " << lastLow << " KiB";

    EndAs(watched, 0, Ending::EscapeKey);
    ExpectNormalQuit(watched);
    std::printf("%s: %llu frames; resident %ld KiB after %llu frames, lowest %ld KiB in the first "
                "third and %ld KiB in the last, highest %ld KiB\n",
                program.name, ReadStats(watched).frames, settled, kSettleFrames, firstLow, lastLow,
                highest);
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, LongRun, ::testing::Values(&kYlvento, &kQuorvane),
                         [](const ::testing::TestParamInfo<const Program*>& info) {
                             return std::string(info.param->name);
                         });
