// The pixel format and context rules every backend follows; wglMakeCurrent
// is defined here.
#include "gl_context_rules.h"

bool DescriptorIsUsable(const PIXELFORMATDESCRIPTOR* descriptor)
{
    const DWORD required = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    return descriptor && descriptor->iPixelType == PFD_TYPE_RGBA &&
           (descriptor->dwFlags & required) == required;
}

// A null context releases the current one. Releasing needs no device
// context, as on Windows, which fails only a release with neither a device
// context nor a current context.
BOOL WINAPI wglMakeCurrent(HDC deviceContext, HGLRC context)
{
    if (!context) {
        if (!RenderContextIsCurrent()) {
            return deviceContext ? TRUE : FALSE;
        }
        ReleaseCurrentRenderContext();
        return TRUE;
    }
    return MakeRenderContextCurrent(deviceContext, context) ? TRUE : FALSE;
}
