// A preload that records a program's OpenGL and GLU calls frame by frame
// (call_record.h), with no change to the program: it stands in for each
// entry point the programs use (recorded_calls.inc, shared with glrec.dll),
// records the call and passes it on. A frame
// ends at SDL_GL_SwapWindow, after which it types the record's characters
// and, after the last frame, Escape.
//
// Only the program's own calls are recorded: what GLU calls in OpenGL on
// its way is not, so the record does not depend on the system's GLU.
//
//   DEMOS_CALLS_ONE_PIXEL=1   optional: OpenGL draws into one pixel only (a
//       1 x 1 scissor, set before the program's first call), where drawing
//       is emulated and a frame of large triangles would take minutes. The
//       program never reads back what it drew, so its calls are the same.
#include "call_record.h"
#include "preload_start.h"
#include "sdl_input.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#define RECORDER_CALL
#include "recorded_calls.inc"

namespace {

int insideGlu = 0;
bool onePixel = false;

template <typename Function>
Function Next(const char* name)
{
    auto function = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    if (!function) {
        std::fprintf(stderr, "call record: %s is not in the process\n", name);
        std::abort();
    }
    return function;
}

// OpenGL and GLU are both in the process, past this preload.
template <typename Function>
Function RealGl(const char* name)
{
    return Next<Function>(name);
}

template <typename Function>
Function RealGlu(const char* name)
{
    return Next<Function>(name);
}

void EnterGlu()
{
    ++insideGlu;
}

void LeaveGlu()
{
    --insideGlu;
}

void ScissorToOnePixel()
{
    typedef void (*Enable)(GLenum);
    typedef void (*Scissor)(GLint, GLint, int, int);
    constexpr GLenum kGlScissorTest = 0x0C11;
    Next<Enable>("glEnable")(kGlScissorTest);
    Next<Scissor>("glScissor")(0, 0, 1, 1);
    onePixel = false;
}

bool Recorded()
{
    if (insideGlu > 0 || !RecordingCalls()) {
        return false;
    }
    if (onePixel) {
        ScissorToOnePixel();
    }
    return true;
}

__attribute__((constructor)) void Start()
{
    if (!InTheProgram()) {
        return; // not the program (a launcher on the way to it)
    }
    const char* scissor = std::getenv("DEMOS_CALLS_ONE_PIXEL");
    onePixel = scissor && std::strcmp(scissor, "1") == 0;
    if (!StartCallRecord()) {
        std::exit(2);
    }
    // The program's own children (a message box helper) inherit the
    // environment: only the program records.
    unsetenv("DEMOS_CALLS_OUT");
}

} // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window)
{
    static auto real = Next<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    real(window);
    if (!RecordingCalls()) {
        return;
    }
    FrameEnd end = EndRecordedFrame();
    TypeText(window, end.characters);
    if (end.last) {
        PressEscape(window);
    }
}
