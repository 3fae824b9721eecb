// A preload that reports what a program shows, from inside it, without any
// change to the program: it wraps SDL_GL_SwapWindow and, after every few
// frames, rewrites the file named by DEMOS_PROBE_FILE (written whole under a
// temporary name, then renamed into place) with lines of "name value...":
//
//   frames N                 frames presented so far
//   lit S                    the share (0 to 1) of the frame's pixels that
//                            are not black, read from the back buffer just
//                            before the swap
//   viewport W H             OpenGL's viewport then
//   window W H               SDL_GetWindowSize
//   drawable W H             SDL_GL_GetDrawableSize
//   display W H              SDL_GetCurrentDisplayMode of the window's display
//   fullscreen 0|1           SDL_WINDOW_FULLSCREEN in the window's flags
//   focus 0|1                SDL_WINDOW_INPUT_FOCUS in the window's flags
//   driver NAME              SDL's video driver
//
// It is where a desktop gives no other way to see a window's picture (a
// Wayland client's buffers), and it shows the sizes as SDL sees them.
#include "frame_readback.h"
#include "lit_pixels.h"
#include "preload_start.h"

#include <SDL.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Every so many frames: reading a whole frame back is slow under Mesa's
// software renderer.
constexpr unsigned long long kEveryFrames = 4;

char probePath[4096];
unsigned long long frames = 0;

__attribute__((constructor)) void ReadSettings()
{
    if (!InTheProgram()) {
        return; // not the program (a launcher or a helper on the way to it)
    }
    // A message box helper the program starts is not the program.
    const char* path = TakeSetting("DEMOS_PROBE_FILE");
    if (path && std::strlen(path) + sizeof(".partial") <= sizeof(probePath)) {
        std::strcpy(probePath, path);
    }
}

// The lit share of the back buffer within the viewport; -1 when it cannot
// be read.
double LitShare(int viewport[4])
{
    std::vector<unsigned char> pixels;
    const char* reason = nullptr;
    if (!ReadBackBuffer(viewport, &pixels, &reason)) {
        return -1.0;
    }
    PixelRows rows = {pixels.data(), static_cast<std::size_t>(viewport[2]) * 3, 3};
    return LitShareOf(rows, {0, 0, viewport[2], viewport[3]}, 0);
}

void WriteProbe(SDL_Window* window)
{
    int viewport[4] = {0, 0, 0, 0};
    double lit = LitShare(viewport);
    int windowWidth = 0, windowHeight = 0, drawableWidth = 0, drawableHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    SDL_DisplayMode display = {};
    int index = SDL_GetWindowDisplayIndex(window);
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &display) != 0) {
        display.w = display.h = 0;
    }
    Uint32 flags = SDL_GetWindowFlags(window);
    const char* driver = SDL_GetCurrentVideoDriver();

    WriteWhole(probePath, nullptr, [&](std::FILE* file) {
        std::fprintf(file,
                     "frames %llu\nlit %.6f\nviewport %d %d\nwindow %d %d\ndrawable %d %d\n"
                     "display %d %d\nfullscreen %d\nfocus %d\ndriver %s\n",
                     frames, lit, viewport[2], viewport[3], windowWidth, windowHeight,
                     drawableWidth, drawableHeight, display.w, display.h,
                     (flags & SDL_WINDOW_FULLSCREEN) ? 1 : 0,
                     (flags & SDL_WINDOW_INPUT_FOCUS) ? 1 : 0, driver ? driver : "none");
        return true;
    });
}

} // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window)
{
    using Swap = void (*)(SDL_Window*);
    static Swap realSwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    ++frames;
    if (probePath[0] && (frames == 1 || frames % kEveryFrames == 0)) {
        WriteProbe(window);
    }
    if (realSwap) {
        realSwap(window);
    }
}
