// The recording page's half in the program: the recorder starts before
// WinMain, with the settings the page put into the environment, and the
// page tells it when a frame has been presented (recording_page.js).
//
//   DEMOS_CALLS_ONE_PIXEL=1   optional, as for the Linux recorder: WebGL
//       draws into one pixel only (a 1 x 1 scissor, set before the
//       program's first call is taken). SwiftShader fills a frame of
//       ylvento's triangle strip, about 10,000 triangles across the canvas,
//       in seconds; the program never reads back what it drew, so its calls
//       are the same.
#include "call_observer.h"
#include "call_record.h"
#include "gl11_call_record.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>

namespace {

// Escape, typed after the last frame to end the program.
const char kEscape = 27;

bool onePixel = false;

// The subset's WebGL context is emscripten's current one (GLctx) once the
// program has made its context current; until then nothing is drawn.
bool ScissorToOnePixel()
{
    return EM_ASM_INT({
        if (typeof GLctx === 'undefined' || !GLctx) {
            return 0;
        }
        GLctx.enable(GLctx.SCISSOR_TEST);
        GLctx.scissor(0, 0, 1, 1);
        return 1;
    }) != 0;
}

void ObserveOnPage(const Gl11Call& call)
{
    if (onePixel && ScissorToOnePixel()) {
        onePixel = false;
    }
    ObserveGl11Call(call);
}

// A static constructor runs after the page's preRun has filled the
// environment and before main. A malformed setting stops the program, and
// the page then shows it failed.
const bool started = [] {
    if (!StartCallRecord()) {
        std::abort();
    }
    const char* scissor = std::getenv("DEMOS_CALLS_ONE_PIXEL");
    onePixel = scissor && std::strcmp(scissor, "1") == 0;
    if (RecordingCalls()) {
        SetGl11CallObserver(ObserveOnPage);
    }
    return true;
}();

} // namespace

// Called by the page each time the program has presented a frame: closes
// the frame in the record and returns the characters to type before the
// next one, with Escape after them once the last frame is recorded.
extern "C" EMSCRIPTEN_KEEPALIVE const char* RecordPresentedFrame()
{
    static char typed[32];
    typed[0] = '\0';
    if (!started || !RecordingCalls()) {
        return typed;
    }
    FrameEnd end = EndRecordedFrame();
    std::size_t length = std::strlen(end.characters);
    if (length > sizeof(typed) - 2) {
        length = sizeof(typed) - 2;
    }
    std::memcpy(typed, end.characters, length);
    if (end.last) {
        typed[length++] = kEscape;
    }
    typed[length] = '\0';
    return typed;
}
