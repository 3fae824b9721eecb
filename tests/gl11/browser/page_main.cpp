// The browser half of the picture test: ylvento's frames (or, with long=1,
// a primitive longer than the vertex buffer) drawn by our subset through
// WebGL on the page's canvas, then the drawing buffer read back and put on
// the page (base64, bottom row first, RGBA) for the test to take from
// Chromium's DOM dump. The page's query gives the number of q presses
// before the frames (the draw mode for long=1) and the number of frames.
#include "gl11_context.h"
#include "long_strips.h"
#include "program_facts.h"
#include "scene_hooks.h"
#include "shell.h"

#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

// The native side's test context is the programs' mode; so is the canvas.
const int kWidth = kProgramModeWidth;
const int kHeight = kProgramModeHeight;
unsigned char pixels[kWidth * kHeight * 4];

int QueryNumber(const char* name)
{
    return EM_ASM_INT({ return Number(new URLSearchParams(location.search).get(UTF8ToString($0)) || 0); },
                      name);
}

void Publish(const char* state)
{
    EM_ASM({ document.getElementById('state').textContent = UTF8ToString($0); }, state);
}

} // namespace

// The soundtrack plays no part in the picture; the page has no media layer.
MCIERROR WINAPI mciSendStringA(LPCSTR, LPSTR, UINT, HWND)
{
    return 0;
}

int main()
{
    // Sized before the context is made, whose drawing buffer takes its size.
    if (emscripten_set_canvas_element_size("#canvas", kWidth, kHeight) !=
        EMSCRIPTEN_RESULT_SUCCESS) {
        Publish("no canvas");
        return 0;
    }
    if (!CreateGl11Context("#canvas") || !MakeGl11ContextCurrent()) {
        Publish("no context");
        return 0;
    }
    if (QueryNumber("long")) {
        DrawLongPrimitive(QueryNumber("q"));
    } else {
        for (int i = QueryNumber("q"); i > 0; --i) {
            OnChar('q');
        }
        for (int i = QueryNumber("frames"); i > 0; --i) {
            RenderFrame();
        }
    }
    PresentGl11Frame();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    EM_ASM(
        {
            const bytes = HEAPU8.subarray($0, $0 + $1);
            let text = "";
            for (let i = 0; i < bytes.length; i += 0x8000) {
                text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
            }
            document.getElementById('pixels').textContent = btoa(text);
        },
        pixels, sizeof pixels);
    Publish("drawn");
    return 0;
}
