// Pixel formats and the rendering context. The window's surface is the
// canvas, and the context is our OpenGL subset's WebGL context on it
// (gl11_context.h): one at a time, as the canvas holds one. The rules of
// wglMakeCurrent are shared (gl_context_rules.cpp); this file supplies the
// binding.
#include "gl11_context.h"
#include "gl_context_rules.h"
#include "web_layer.h"

namespace {

const char* const kCanvasSelector = "#canvas";

struct RenderContextRecord {
    bool inUse;
    unsigned generation;
    bool current;
};

RenderContextRecord theContext;

RenderContextRecord* FindRenderContext(HGLRC context)
{
    unsigned generation = 0;
    int slot = DecodeHandle(context, kRenderContextHandle, &generation);
    bool live = slot == 0 && theContext.inUse && theContext.generation == generation;
    return live ? &theContext : nullptr;
}

} // namespace

// The canvas's WebGL context has colour, a depth buffer and is presented
// once per frame, which meets every descriptor asking for RGBA and OpenGL
// drawing to a window: there is one format, 1.
int WINAPI ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* descriptor)
{
    if (!WindowOfDeviceContext(deviceContext) || !DescriptorIsUsable(descriptor)) {
        return 0;
    }
    return 1;
}

BOOL WINAPI SetPixelFormat(HDC deviceContext, int format, const PIXELFORMATDESCRIPTOR* descriptor)
{
    WebWindow* window = WindowOfDeviceContext(deviceContext);
    if (!window || format != 1 || !DescriptorIsUsable(descriptor)) {
        return FALSE;
    }
    window->hasPixelFormat = true;
    return TRUE;
}

// A context for the window's canvas, not made current; null for a bad
// device context, a window without a pixel format, a context still alive,
// or when the browser gives no WebGL (its reason is on the console).
HGLRC WINAPI wglCreateContext(HDC deviceContext)
{
    WebWindow* window = WindowOfDeviceContext(deviceContext);
    if (!window || !window->hasPixelFormat || theContext.inUse) {
        return nullptr;
    }
    if (!CreateGl11Context(kCanvasSelector)) {
        return nullptr;
    }
    theContext = RenderContextRecord{};
    theContext.inUse = true;
    theContext.generation = NextGeneration();
    return reinterpret_cast<HGLRC>(
        EncodeHandle(kRenderContextHandle, theContext.generation, 0));
}

bool RenderContextIsCurrent()
{
    return theContext.current;
}

void ReleaseCurrentRenderContext()
{
    theContext.current = false;
    ReleaseGl11Context();
}

bool MakeRenderContextCurrent(HDC deviceContext, HGLRC context)
{
    WebWindow* window = WindowOfDeviceContext(deviceContext);
    RenderContextRecord* record = FindRenderContext(context);
    if (!window || !window->hasPixelFormat || !record || !MakeGl11ContextCurrent()) {
        return false;
    }
    record->current = true;
    return true;
}

BOOL WINAPI wglDeleteContext(HGLRC context)
{
    RenderContextRecord* record = FindRenderContext(context);
    if (!record) {
        return FALSE;
    }
    DestroyGl11Context();
    theContext = RenderContextRecord{};
    return TRUE;
}

// Hands the frame to the browser and waits for its next animation frame, so
// the idle loop runs one pass per frame the browser shows; input that came
// meanwhile is in the queue at the next look.
BOOL WINAPI SwapBuffers(HDC deviceContext)
{
    WebWindow* window = WindowOfDeviceContext(deviceContext);
    if (!window || !window->hasPixelFormat) {
        return FALSE;
    }
    PresentGl11Frame();
    web_present_frame();
    return TRUE;
}
