// What our OpenGL subset costs the CPU per frame: ylvento's whole frame
// (camera, lighting, 10,000 vertices transformed and lit) in each draw mode,
// with a drawing end that only reads what it is handed, as the browser's
// does before giving it to WebGL. The triangle strip lights every vertex for
// both faces. No display is needed.
//
// Next to each mode runs the arithmetic floor (arithmetic_floor.h): the
// same vertices transformed and lit by a plain loop, checked at its set-up
// to give exactly the subset's results. After the run one line per mode
// gives both CPU times and their ratio.
#include "arithmetic_floor.h"
#include "gl11_pipeline.h"
#include "gl11_state.h"
#include "point_cloud.h"
#include "scene_hooks.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const int kModes = 3;

float checksum = 0.0f;

float Sum(const Gl11Vertex* vertices, int count)
{
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        sum += static_cast<float>(vertices[i].clip[0]) + vertices[i].front[0] +
               vertices[i].back[0];
    }
    return sum;
}

void ReadClear(bool, bool) {}

void ReadPrimitive(const Gl11Primitive& p)
{
    checksum += Sum(p.vertices, p.count);
}

const Gl11Output kReadingOutput = {ReadClear, ReadPrimitive};

// The subset's cloud of one frame, kept for the floor's check.
std::vector<Gl11Vertex> keptVertices;
std::vector<unsigned char> keptFacing;

void KeepPrimitive(const Gl11Primitive& p)
{
    keptVertices.assign(p.vertices, p.vertices + p.count);
    keptFacing.clear();
    if (p.frontFacing) {
        keptFacing.assign(p.frontFacing, p.frontFacing + p.count - 2);
    }
}

const Gl11Output kKeepingOutput = {ReadClear, KeepPrimitive};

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

bool SameVertex(const Gl11Vertex& a, const Gl11Vertex& b)
{
    return std::memcmp(a.clip, b.clip, sizeof a.clip) == 0 &&
           std::memcmp(a.front, b.front, sizeof a.front) == 0 &&
           std::memcmp(a.back, b.back, sizeof a.back) == 0;
}

// The floor must compute what the subset computes: one frame drawn by the
// subset, the same frame by the floor, every vertex and facing compared
// bit for bit. A difference ends the run.
void CheckFloorAgainstSubset(const FloorFrame& frame, const std::vector<Gl11Vertex>& floor,
                             const std::vector<unsigned char>& facing, int mode)
{
    bool same = keptVertices.size() == floor.size();
    for (std::size_t i = 0; same && i < floor.size(); ++i) {
        if (!SameVertex(keptVertices[i], floor[i])) {
            const Gl11Vertex& a = keptVertices[i];
            const Gl11Vertex& b = floor[i];
            std::fprintf(stderr,
                         "mode %d vertex %zu: subset clip (%.17g, %.17g) rgb (%.9g, %.9g, %.9g)"
                         " back (%.9g, %.9g, %.9g), floor clip (%.17g, %.17g)"
                         " rgb (%.9g, %.9g, %.9g) back (%.9g, %.9g, %.9g)\n",
                         mode, i, a.clip[0], a.clip[1], a.front[0], a.front[1], a.front[2],
                         a.back[0], a.back[1], a.back[2], b.clip[0], b.clip[1], b.front[0],
                         b.front[1], b.front[2], b.back[0], b.back[1], b.back[2]);
            same = false;
        }
    }
    if (frame.bothFaces && keptFacing != facing) {
        std::fprintf(stderr, "mode %d: the triangles' facing differs\n", mode);
        same = false;
    }
    if (!same) {
        std::fprintf(stderr, "the arithmetic floor does not compute what the subset does\n");
        std::exit(1);
    }
}

void FloorFrameBench(benchmark::State& state)
{
    int mode = static_cast<int>(state.range(0));
    ResetGl11State();
    SetGl11Output(&kKeepingOutput);
    drawMode = mode;
    RenderFrame();
    SetGl11Output(nullptr);
    FloorFrame frame = MakeFloorFrame(Gl11ModelView(), Gl11Projection(), mode == 2);
    std::vector<Gl11Vertex> vertices(kPointCount);
    std::vector<unsigned char> facing(kPointCount - 2);
    RunFloor(frame, cloudPos, cloudColor, vertices.data(), facing.data());
    CheckFloorAgainstSubset(frame, vertices, facing, mode);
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
