// What our OpenGL subset costs the CPU per frame: ylvento's whole frame
// (camera, lighting, 10,000 vertices transformed and lit) in each draw mode
// and quorvane's, with a drawing end that only reads what it is handed, as
// the browser's does before giving it to WebGL. The triangle strip lights
// every vertex for both faces. No display is needed.
#include "gl11_pipeline.h"
#include "point_cloud.h"
#include "scene_hooks.h"

#include <benchmark/benchmark.h>

namespace {

float checksum = 0.0f;

void ReadClear(bool, bool) {}

void ReadPrimitive(const Gl11Primitive& p)
{
    float sum = 0.0f;
    for (int i = 0; i < p.count; ++i) {
        sum += static_cast<float>(p.vertices[i].clip[0]) + p.vertices[i].front[0] +
               p.vertices[i].back[0];
    }
    checksum += sum;
}

const Gl11Output kReadingOutput = {ReadClear, ReadPrimitive};

void FlythroughFrame(benchmark::State& state)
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
BENCHMARK(FlythroughFrame)
    ->ArgName("mode")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
