// ylvento's frame through our OpenGL subset against the arithmetic floor,
// as bench_gl11 measures them natively, compiled to WebAssembly as the
// pages are and run under node (scripts/bench-gl11-wasm.sh):
//
//   node bench_gl11_wasm.js [frames [spans [warm-up]]]   # defaults: 20 15 30
//
// For each draw mode (0 points, 1 line strip, 2 triangle strip) the floor
// is first checked to give the subset's frame bit for bit (floor_check.h),
// then, after `warm-up` frames of each, `spans` spans of `frames` frames
// are timed on each side, the two sides taking turns (subset first, then
// floor first, and so on), so that a drift in the shared machine's speed
// weighs on both alike. One line per mode gives each side's median
// wall-clock time per frame and their ratio, as bench_gl11 prints them.
#include "floor_check.h"
#include "gl11_pipeline.h"
#include "point_cloud.h"
#include "scene_hooks.h"
#include "win32.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const int kModes = 3;

struct Settings {
    int frames = 20;
    int spans = 15;
    int warmUp = 30;
};

double NowMicroseconds()
{
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::micro>(since).count();
}

// The subset's time per frame over `frames` frames, drawn as set up.
double SubsetSpan(int frames)
{
    double start = NowMicroseconds();
    for (int i = 0; i < frames; ++i) {
        RenderFrame();
    }
    return (NowMicroseconds() - start) / frames;
}

// The floor's time per frame over `frames` frames, each read as the
// subset's drawing end reads its vertices.
double FloorSpan(const FloorFrame& frame, int frames, std::vector<Gl11Vertex>& vertices,
                 std::vector<unsigned char>& facing)
{
    double start = NowMicroseconds();
    for (int i = 0; i < frames; ++i) {
        RunFloor(frame, cloudPos, cloudColor, vertices.data(), facing.data());
        checksum += Sum(vertices.data(), kPointCount);
    }
    return (NowMicroseconds() - start) / frames;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) {
        return values[middle];
    }
    return (values[middle - 1] + values[middle]) / 2.0;
}

void MeasureMode(int mode, const Settings& settings)
{
    FloorFrame frame = CheckedFloorFrame(mode);
    std::vector<Gl11Vertex> vertices(kPointCount);
    std::vector<unsigned char> facing(kPointCount - 2);
    ResetGl11State();
    SetGl11Output(&kReadingOutput);
    drawMode = mode;
    SubsetSpan(settings.warmUp);
    FloorSpan(frame, settings.warmUp, vertices, facing);
    std::vector<double> subset;
    std::vector<double> floor;
    for (int span = 0; span < settings.spans; ++span) {
        if (span % 2 == 0) {
            subset.push_back(SubsetSpan(settings.frames));
            floor.push_back(FloorSpan(frame, settings.frames, vertices, facing));
        } else {
            floor.push_back(FloorSpan(frame, settings.frames, vertices, facing));
            subset.push_back(SubsetSpan(settings.frames));
        }
    }
    SetGl11Output(nullptr);
    double subsetTime = Median(subset);
    double floorTime = Median(floor);
    std::printf("mode %d: subset %.0f us, floor %.0f us, ratio %.2f\n", mode, subsetTime,
                floorTime, subsetTime / floorTime);
    std::fflush(stdout);
}

// A whole number above zero, or 0 for anything else.
int PositiveArgument(const char* text)
{
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value <= 0 || value > 1000000) {
        return 0;
    }
    return static_cast<int>(value);
}

} // namespace

// The page's media command waits for the page to fetch the file, which a
// program under node has no page for. The sound is not what is measured:
// here the frame's file is never there, as on a server without the sounds.
MCIERROR WINAPI mciSendStringA(LPCSTR, LPSTR, UINT, HWND)
{
    return MCIERR_FILE_NOT_FOUND;
}

int main(int argc, char** argv)
{
    Settings settings;
    int* fields[] = {&settings.frames, &settings.spans, &settings.warmUp};
    if (argc > 4) {
        std::fprintf(stderr, "usage: bench_gl11_wasm [frames [spans [warm-up]]]\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        *fields[i - 1] = PositiveArgument(argv[i]);
        if (*fields[i - 1] == 0) {
            std::fprintf(stderr, "bench_gl11_wasm: '%s' is not a number of frames or spans\n",
                         argv[i]);
            return 2;
        }
    }
    for (int mode = 0; mode < kModes; ++mode) {
        MeasureMode(mode, settings);
    }
    return 0;
}
