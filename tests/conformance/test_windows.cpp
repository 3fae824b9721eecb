/*
 * Makes and ends the windows the cases work on, through plain Win32 calls whose results reach the
 * caller as null handles. A window from MakeTestWindow belongs to the case, which ends it with
 * DestroyTestWindow; running the two back to back yields a stale handle. The queue and the pixel
 * format are handled apart, on windows that already exist.
 */
#include "test_windows.h"

const PIXELFORMATDESCRIPTOR kProgramPixelFormat = {
    sizeof(PIXELFORMATDESCRIPTOR),
    1,
    PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
    PFD_TYPE_RGBA,
    16,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0,
    16,
    0,
    0,
    PFD_MAIN_PLANE,
    0, 0, 0, 0,
};

namespace {

LRESULT CALLBACK DefaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

HWND MakeTestWindow(const char* className, WNDPROC procedure, int width, int height)
{
    WNDCLASSA windowClass = {};
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
    // A class name must keep to one procedure: a later call with another would still get the first
    // one's.
    windowClass.lpfnWndProc = procedure;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className;
    // A second registration fails; the class from the first is the same.
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, className, "conformance", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                           0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
}

void DestroyTestWindow(HWND window)
{
    // Calling the default handler directly destroys the window even if its own procedure would
    // ignore WM_CLOSE.
    DefWindowProcA(window, WM_CLOSE, 0, 0);
}

HWND MakeStaleWindow()
{
    HWND window = MakeTestWindow("ConformanceStale", DefaultProcedure);
    DestroyTestWindow(window);
    return window;
}

void DrainQueue()
{
    MSG message;
    // Unlike GetMessageA, this returns nonzero for a quit message too, so the loop goes on past
    // it.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
}

HDC SetProgramPixelFormat(HWND window)
{
    HDC deviceContext = GetDC(window);
    int format = ChoosePixelFormat(deviceContext, &kProgramPixelFormat);
    if (!deviceContext || format == 0 ||
        !SetPixelFormat(deviceContext, format, &kProgramPixelFormat)) {
        return nullptr;
    }
    return deviceContext;
}
