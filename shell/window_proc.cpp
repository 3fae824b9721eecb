// The window procedure: rendering-context set-up on creation, teardown on a
// close or destroy request, Escape, and the hand-over of characters to the
// scene.
#include "shell.h"
#include "scene_hooks.h"

HDC deviceContext = nullptr;
HGLRC renderContext = nullptr;

static PIXELFORMATDESCRIPTOR pixelFormat = {
    sizeof(PIXELFORMATDESCRIPTOR),
    1,
    PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
    PFD_TYPE_RGBA,
    16,
    0, 0, 0, 0, 0, 0,
    0, 0,
    0, 0, 0, 0, 0,
    16,
    0,
    0,
    PFD_MAIN_PLANE,
    0,
    0, 0, 0,
};

// Reports a context set-up failure and ends the program through the idle
// loop. Nothing acquired so far is released: the process is about to end.
static void FailContextSetup(LPCSTR text)
{
    MessageBoxA(nullptr, text, "Error", MB_OK | MB_ICONERROR);
    PostQuitMessage(0);
}

static void SetupRenderContext(HWND window)
{
    deviceContext = GetDC(window);
    int format = ChoosePixelFormat(deviceContext, &pixelFormat);
    if (format == 0) {
        FailContextSetup("Can't find suitable PixelFormat");
        return;
    }
    if (!SetPixelFormat(deviceContext, format, &pixelFormat)) {
        FailContextSetup("Can't set The PixelFormat");
        return;
    }
    renderContext = wglCreateContext(deviceContext);
    if (!renderContext) {
        FailContextSetup("Can't Create Render Device Context");
        return;
    }
    if (!wglMakeCurrent(deviceContext, renderContext)) {
        FailContextSetup("Can't set current Render Device Context");
        return;
    }
}

static void TearDown(HWND window)
{
    ChangeDisplaySettingsA(nullptr, 0);
    wglMakeCurrent(deviceContext, nullptr);
    wglDeleteContext(renderContext);
    ReleaseDC(window, deviceContext);
    PostQuitMessage(0);
}

LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        SetupRenderContext(window);
        return 0;
    case WM_CLOSE:
    case WM_DESTROY:
        // A close request is not passed on: the window is never destroyed
        // by the program and goes away with the process.
        TearDown(window);
        return 0;
    case WM_CHAR:
        if (wParam == 27) {
            // The teardown runs inside this call, so the scene sees the
            // Escape after it.
            SendMessageA(window, WM_DESTROY, wParam, lParam);
        }
        OnChar(static_cast<int>(wParam));
        return 0;
    case WM_MOUSEMOVE:
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
