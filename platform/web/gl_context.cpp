// Pixel formats and the rendering context. The window's surface is the
// canvas, and the context is our OpenGL subset's WebGL context on it
// (gl11_context.h): one at a time, as the canvas holds one.
#include "gl11_context.h"
#include "web_layer.h"

namespace {

const char* const kCanvasSelector = "#canvas";

struct RenderContextRecord {
    bool inUse;
    unsigned generation;
    bool current;
};

RenderContextRecord theContext;

bool DescriptorIsUsable(const PIXELFORMATDESCRIPTOR* descriptor)
{
    const DWORD required = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    return descriptor && descriptor->iPixelType == PFD_TYPE_RGBA &&
           (descriptor->dwFlags & required) == required;
}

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

// A null context releases the current one (FALSE, as Windows, when neither
// it nor a device context is given and nothing is current).
BOOL WINAPI wglMakeCurrent(HDC deviceContext, HGLRC context)
{
    if (!context) {
        if (!theContext.current) {
            return deviceContext ? TRUE : FALSE;
        }
        theContext.current = false;
        ReleaseGl11Context();
        return TRUE;
    }
    WebWindow* window = WindowOfDeviceContext(deviceContext);
    RenderContextRecord* record = FindRenderContext(context);
    if (!window || !window->hasPixelFormat || !record || !MakeGl11ContextCurrent()) {
        return FALSE;
    }
    record->current = true;
    return TRUE;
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
