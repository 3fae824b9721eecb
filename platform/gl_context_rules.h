// Pixel formats and OpenGL contexts as the program sees them, the same on
// every backend: which descriptors can be met at all, and wglMakeCurrent's
// answers. The backend makes and binds the contexts (its gl_context.cpp),
// reached through the routines declared first. It needs nothing but
// win32.h.
#pragma once

#include "win32.h"

// --- What each backend supplies (its gl_context.cpp) ---
// Whether a context of the thread is current.
bool RenderContextIsCurrent();
// Makes no context current.
void ReleaseCurrentRenderContext();
// Makes the context current on the window of the device context; false for
// a bad device context or context, or when the binding fails.
bool MakeRenderContextCurrent(HDC deviceContext, HGLRC context);

// --- The rules (gl_context_rules.cpp) ---
// Whether a descriptor asks for what every backend's one pixel format has:
// RGBA, drawing to a window, with OpenGL.
bool DescriptorIsUsable(const PIXELFORMATDESCRIPTOR* descriptor);
