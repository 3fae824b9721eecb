// What our OpenGL subset costs the CPU per frame: ylvento's whole frame
// (camera, lighting, 10,000 vertices transformed and lit) in each draw mode,
// with a drawing end that only reads what it is handed, as the browser's
// does before giving it to WebGL. The triangle strip lights every vertex for
// both faces. No display is needed.
//
// Next to each mode runs the arithmetic floor (arithmetic_floor.h): the
// same vertices transformed and lit by a plain loop, checked at its set-up
// to give exactly the subset's results (floor_check.h). After the run one
// line per mode gives both CPU times and their ratio.
#include "arithmetic_floor.h"
#include "floor_check.h"
#include "gl11_pipeline.h"
#include "gl11_state.h"
#include "point_cloud.h"
#include "scene_hooks.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const int kModes = 3;

void SubsetFrame(benchmark::State& state)
{
    ResetGl11State();
    SetGl11Output(&kReadingOutput);
    drawMode = static_cast<int>(state.range(0));
    RenderFrame();  // fills the cloud outside the timed loop
    for (auto _ : state) {
        RenderFrame();
    }
    benchmark::DoNotOptimize(checksum);
    state.SetItemsProcessed(state.iterations() * kPointCount);
    SetGl11Output(nullptr);
}

void FloorFrameBench(benchmark::State& state)
{
    FloorFrame frame = CheckedFloorFrame(static_cast<int>(state.range(0)));
    std::vector<Gl11Vertex> vertices(kPointCount);
    std::vector<unsigned char> facing(kPointCount - 2);
    for (auto _ : state) {
        RunFloor(frame, cloudPos, cloudColor, vertices.data(), facing.data());
        checksum += Sum(vertices.data(), kPointCount);
    }
    benchmark::DoNotOptimize(checksum);
    state.SetItemsProcessed(state.iterations() * kPointCount);
}

// The console's report, then per mode the subset's CPU time against the
// floor's (the median when the run was repeated).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // In colour on a terminal only, as the library's own report.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            std::string name = run.run_name.function_name + "/" + run.run_name.args;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && !medians_.count(name))) {
                cpu_[name] = run.GetAdjustedCPUTime();
                if (median) {
                    medians_[name] = true;
                }
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (int mode = 0; mode < kModes; ++mode) {
            std::string args = "mode:" + std::to_string(mode);
            auto subset = cpu_.find("SubsetFrame/" + args);
            auto floor = cpu_.find("FloorFrame/" + args);
            if (subset == cpu_.end() || floor == cpu_.end()) {
                continue;
            }
            std::printf("mode %d: subset %.0f us, floor %.0f us, ratio %.2f\n", mode,
                        subset->second, floor->second, subset->second / floor->second);
        }
    }

private:
    std::map<std::string, double> cpu_;
    std::map<std::string, bool> medians_;
};

} // namespace

int main(int argc, char** argv)
{
    // Each mode's subset and floor one after the other, so a drift in the
    // shared machine's speed weighs on both alike.
    for (int mode = 0; mode < kModes; ++mode) {
        benchmark::RegisterBenchmark("SubsetFrame", SubsetFrame)
            ->ArgName("mode")
            ->Arg(mode)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("FloorFrame", FloorFrameBench)
            ->ArgName("mode")
            ->Arg(mode)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
