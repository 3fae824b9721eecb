// The swarm's frame cost, side by side: the update of the 10,000 points on
// their own, the whole frame in a real OpenGL context, and the bare
// submission of the same 10,000 coloured points with no update. The update
// should cost less than the submission it feeds.
//
// The GL figures come in two forms: "finish:0" times the calls only (what
// the frame loop waits for before the swap), "finish:1" adds glFinish, so
// the rasterisation of the points is counted too.
#include "scene_hooks.h"
#include "swarm.h"

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <GL/gl.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Every operator new in the process is counted, so a benchmark can show
// that the scene code takes nothing from the heap per frame.
std::atomic<long> heapAllocations{0};

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;

bool OpenGlWindow()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    window = SDL_CreateWindow("swarm bench", 0, 0, 800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context || SDL_GL_MakeCurrent(window, context) != 0) {
        std::fprintf(stderr, "no OpenGL context: %s\n", SDL_GetError());
        return false;
    }
    glViewport(0, 0, 800, 600);
    std::fprintf(stderr, "renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void CloseGlWindow()
{
    if (context) {
        SDL_GL_DeleteContext(context);
    }
    if (window) {
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
}

// The program's start, then the first frame's placement, so every timed
// frame is an ordinary one.
void StartSwarm()
{
    randomState = 1;
    swarmReady = 0;
    UpdateSwarm();
}

void ReportAllocations(benchmark::State& state, long before)
{
    state.counters["heap_allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(heapAllocations.load() - before) / static_cast<double>(state.iterations()));
}

void BM_SwarmUpdate(benchmark::State& state)
{
    StartSwarm();
    long before = heapAllocations.load();
    for (auto _ : state) {
        UpdateSwarm();
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * kPointCount);
}
BENCHMARK(BM_SwarmUpdate)->Unit(benchmark::kMicrosecond);

void BM_SwarmFrame(benchmark::State& state)
{
    StartSwarm();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const bool finish = state.range(0) != 0;
    long before = heapAllocations.load();
    for (auto _ : state) {
        RenderFrame();
        if (finish) {
            glFinish();
        }
    }
    glFinish();
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * kPointCount);
}
BENCHMARK(BM_SwarmFrame)->ArgName("finish")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same points, colours and OpenGL state as a frame, submitted with no
// clearing, no matrices, no lighting set-up and no update.
void BM_PointSubmission(benchmark::State& state)
{
    StartSwarm();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    RenderFrame();
    glFinish();
    const bool finish = state.range(0) != 0;
    for (auto _ : state) {
        glBegin(GL_POINTS);
        for (int i = 0; i < kPointCount; ++i) {
            glColor3d(swarmColor.r[i], swarmColor.g[i], swarmColor.b[i]);
            glVertex3d(swarmPos.x[i], swarmPos.y[i], swarmPos.z[i]);
        }
        glEnd();
        if (finish) {
            glFinish();
        }
    }
    glFinish();
    state.SetItemsProcessed(state.iterations() * kPointCount);
}
BENCHMARK(BM_PointSubmission)->ArgName("finish")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

// GCC takes free() in a replaced operator delete for a mismatch with the new
// expressions it is inlined into; the pair below is malloc/free throughout.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

#pragma GCC diagnostic pop

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!OpenGlWindow()) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseGlWindow();
    return 0;
}
