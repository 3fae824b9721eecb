// Pixel formats and OpenGL contexts. There is one pixel format per window:
// the descriptor's requirements, turned into SDL's GL attributes, with which
// the window's OpenGL surface is made. The rules of wglMakeCurrent are
// shared (gl_context_rules.cpp); this file supplies the binding.
#include "gl_context_rules.h"
#include "platform.h"
#include "seam_hooks.h"

namespace {

// Colour and depth sizes are minimums, as a Windows pixel format is the
// closest match with at least what was asked for.
void SetAttributesFor(const PIXELFORMATDESCRIPTOR* descriptor)
{
    int perChannel = descriptor->cColorBits >= 24 ? 8 : descriptor->cColorBits / 3;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, descriptor->cRedBits ? descriptor->cRedBits : perChannel);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE,
                        descriptor->cGreenBits ? descriptor->cGreenBits : perChannel);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE,
                        descriptor->cBlueBits ? descriptor->cBlueBits : perChannel);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, descriptor->cAlphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, descriptor->cDepthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, descriptor->cStencilBits);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, descriptor->cAccumRedBits);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, descriptor->cAccumGreenBits);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, descriptor->cAccumBlueBits);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, descriptor->cAccumAlphaBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (descriptor->dwFlags & PFD_DOUBLEBUFFER) ? 1 : 0);
    // Fixed-function OpenGL 1.1 must work in the context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

// Whether the display has a visual that meets the attributes: the cheapest
// honest answer is a hidden one-pixel window made with them.
bool DisplayHasVisualFor(const PIXELFORMATDESCRIPTOR* descriptor)
{
    SetAttributesFor(descriptor);
    SDL_Window* probe =
        SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (!probe) {
        ReportSdlFailure("SDL_CreateWindow for a pixel format");
        return false;
    }
    SDL_DestroyWindow(probe);
    return true;
}

void DeleteRenderContext(RenderContextRecord* record)
{
    if (SDL_GL_GetCurrentContext() == record->context) {
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    }
    SDL_GL_DeleteContext(record->context);
    *record = RenderContextRecord{};
}

} // namespace

void DeleteAllRenderContexts()
{
    for (int slot = 0; slot < kMaxRenderContexts; ++slot) {
        if (RenderContextRecord* record = RenderContextAtSlot(slot)) {
            DeleteRenderContext(record);
        }
    }
}

int WINAPI ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* descriptor)
{
    if (!FindWindowOfDeviceContext(deviceContext) || !DescriptorIsUsable(descriptor) ||
        FaultInjected(PlatformFault::ChoosePixelFormat)) {
        return 0;
    }
    return DisplayHasVisualFor(descriptor) ? 1 : 0;
}

BOOL WINAPI SetPixelFormat(HDC deviceContext, int format, const PIXELFORMATDESCRIPTOR* descriptor)
{
    WindowRecord* record = FindWindowOfDeviceContext(deviceContext);
    if (!record || format != 1 || !DescriptorIsUsable(descriptor) ||
        FaultInjected(PlatformFault::SetPixelFormat)) {
        return FALSE;
    }
    // As on Windows, a window's pixel format is set once: setting the same
    // one again succeeds. A window shown before it got one has no OpenGL
    // surface, and on X11 the visual cannot change.
    if (record->sdlWindow) {
        return record->hasGlSurface ? TRUE : FALSE;
    }
    SetAttributesFor(descriptor);
    return CreateSdlWindow(record, true) ? TRUE : FALSE;
}

HGLRC WINAPI wglCreateContext(HDC deviceContext)
{
    WindowRecord* window = FindWindowOfDeviceContext(deviceContext);
    if (!window || !window->hasGlSurface || FaultInjected(PlatformFault::CreateContext)) {
        return nullptr;
    }
    RenderContextRecord* record = AllocateRenderContext();
    if (!record) {
        return nullptr;
    }
    // SDL makes a new context current; wglCreateContext does not, so the
    // previous binding is put back.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
    record->context = SDL_GL_CreateContext(window->sdlWindow);
    // Reported before the binding is put back, which could replace SDL's reason.
    if (!record->context) {
        ReportSdlFailure("SDL_GL_CreateContext");
    }
    SDL_GL_MakeCurrent(previousContext ? previousWindow : window->sdlWindow, previousContext);
    if (!record->context) {
        *record = RenderContextRecord{};
        return nullptr;
    }
    return reinterpret_cast<HGLRC>(
        EncodeHandle(kRenderContextHandle, record->generation, SlotOfRenderContext(record)));
}

bool RenderContextIsCurrent()
{
    return SDL_GL_GetCurrentContext() != nullptr;
}

void ReleaseCurrentRenderContext()
{
    SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
}

bool MakeRenderContextCurrent(HDC deviceContext, HGLRC context)
{
    WindowRecord* window = FindWindowOfDeviceContext(deviceContext);
    RenderContextRecord* record = FindRenderContext(context);
    if (!window || !window->hasGlSurface || !record ||
        FaultInjected(PlatformFault::MakeCurrent)) {
        return false;
    }
    if (SDL_GL_MakeCurrent(window->sdlWindow, record->context) != 0) {
        ReportSdlFailure("SDL_GL_MakeCurrent");
        return false;
    }
    return true;
}

BOOL WINAPI wglDeleteContext(HGLRC context)
{
    RenderContextRecord* record = FindRenderContext(context);
    if (!record) {
        return FALSE;
    }
    DeleteRenderContext(record);
    return TRUE;
}

BOOL WINAPI SwapBuffers(HDC deviceContext)
{
    WindowRecord* window = FindWindowOfDeviceContext(deviceContext);
    if (!window || !window->hasGlSurface) {
        return FALSE;
    }
    SDL_GL_SwapWindow(window->sdlWindow);
    return TRUE;
}
