// What the fly-through's frame costs on top of the drawing it cannot avoid:
// the whole RenderFrame (camera, lighting, clear, media command, aim, 10,000
// points) against a bare loop that submits the same 10,000 colour and vertex
// calls as points. Both finish their drawing (glFinish) inside the timed loop
// and run in a real OpenGL context on $DISPLAY.
#include "chase_camera.h"
#include "point_cloud.h"
#include "scene_hooks.h"

#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>

static void WholeFrame(benchmark::State& state)
{
    drawMode = 0;
    RenderFrame(); // fills the cloud outside the timed loop
    for (auto _ : state) {
        RenderFrame();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kPointCount);
}
BENCHMARK(WholeFrame)->Unit(benchmark::kMicrosecond);

static void SubmitPoints()
{
    glBegin(GL_POINTS);
    for (int i = 0; i < kPointCount; ++i) {
        glColor3d(0.2 + cloudColor.r[i], 0.2 + cloudColor.g[i], 0.2 + cloudColor.b[i]);
        glVertex3d(cloudPos.x[i], cloudPos.y[i], cloudPos.z[i]);
    }
    glEnd();
}

static void BarePointSubmission(benchmark::State& state)
{
    drawMode = 0;
    // Leaves the same projection and lighting the frame draws with, so both
    // sides rasterise the same points.
    RenderFrame();
    for (auto _ : state) {
        SubmitPoints();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kPointCount);
}
BENCHMARK(BarePointSubmission)->Unit(benchmark::kMicrosecond);

// The bare loop plus the frame's clear, to tell how much of the difference
// is the clear and how much the camera, lighting and media command.
static void ClearAndBarePointSubmission(benchmark::State& state)
{
    drawMode = 0;
    RenderFrame();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ACCUM_BUFFER_BIT);
        SubmitPoints();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kPointCount);
}
BENCHMARK(ClearAndBarePointSubmission)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_Window* window =
        SDL_CreateWindow("bench", 0, 0, 800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "no OpenGL context: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    glViewport(0, 0, 800, 600);
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
