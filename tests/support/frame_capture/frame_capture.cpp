// A preload that saves one frame of a program as the program drew it, and
// types characters into it at chosen frames, without any change to the
// program. It wraps SDL_GL_SwapWindow:
//
//   DEMOS_CAPTURE_FRAME=N        the frame to save (counted from 1)
//   DEMOS_CAPTURE_PPM=/tmp/f.ppm where to save it: the back buffer read just
//                                before the N-th swap, as a binary PPM (top
//                                row first), written whole under a temporary
//                                name and then renamed into place
//   DEMOS_CAPTURE_KEYS=1:qq,5:w  optional: after the swap of frame 1 the
//                                characters q and q, after frame 5 w, as
//                                text input, so the program takes them
//                                before its next frame
//
// After the N-th swap it presses Escape, so the program ends by its own
// way out (and gives the display its mode back). Failures are reported on
// standard error and leave no picture behind.
#include "frame_readback.h"
#include "key_steps.h"
#include "preload_start.h"
#include "sdl_input.h"

#include <SDL.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The settings are read by a constructor that may run before this file's
// C++ objects are constructed, so they live in plain arrays.
constexpr int kMaxKeySteps = 16;
constexpr std::size_t kMaxCharacters = 16;

struct KeyStep {
    unsigned long long frame;
    char characters[kMaxCharacters + 1];
};

unsigned long long frames = 0;
unsigned long long captureFrame = 0;
char capturePath[4096];
KeyStep keySteps[kMaxKeySteps];
int keyStepCount = 0;

__attribute__((constructor)) void ReadSettings()
{
    if (!InTheProgram()) {
        return; // not the program (a launcher on the way to it)
    }
    // The program's own children (a message box helper) inherit the
    // environment: only the first process takes the settings.
    const char* frame = TakeSetting("DEMOS_CAPTURE_FRAME");
    const char* path = TakeSetting("DEMOS_CAPTURE_PPM");
    const char* keys = TakeSetting("DEMOS_CAPTURE_KEYS");
    if (frame && path) {
        if (std::strlen(path) + sizeof(".partial") > sizeof(capturePath)) {
            std::fprintf(stderr, "frame_capture: the path %s is too long\n", path);
        } else {
            captureFrame = std::strtoull(frame, nullptr, 10);
            std::strcpy(capturePath, path);
        }
    }
    if (keys && !ParseKeySteps(keys, KeyStepRule::kAnyStep, keySteps, keyStepCount)) {
        std::fprintf(stderr, "frame_capture: cannot read DEMOS_CAPTURE_KEYS=%s\n", keys);
        keyStepCount = 0;
    }
}

bool SaveBackBuffer()
{
    int viewport[4] = {0, 0, 0, 0};
    std::vector<unsigned char> rows;
    const char* reason = nullptr;
    if (!ReadBackBuffer(viewport, &rows, &reason)) {
        std::fprintf(stderr, "frame_capture: %s\n", reason);
        return false;
    }
    int width = viewport[2];
    int height = viewport[3];

    // OpenGL's rows run bottom up.
    return WriteWhole(capturePath, "frame_capture", [&](std::FILE* file) {
        std::fprintf(file, "P6\n%d %d\n255\n", width, height);
        bool written = true;
        std::size_t stride = static_cast<std::size_t>(width) * 3;
        for (int y = height - 1; y >= 0 && written; --y) {
            written = std::fwrite(rows.data() + y * stride, 1, stride, file) == stride;
        }
        return written;
    });
}

} // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window)
{
    static auto real = reinterpret_cast<void (*)(SDL_Window*)>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    ++frames;
    bool capture = captureFrame != 0 && frames == captureFrame;
    if (capture) {
        SaveBackBuffer();
    }
    real(window);
    for (int i = 0; i < keyStepCount; ++i) {
        if (keySteps[i].frame == frames) {
            TypeText(window, keySteps[i].characters);
        }
    }
    if (capture) {
        PressEscape(window);
    }
}
