// Program entry: the window class, the window, the display switch and the
// idle loop that alternates draining the message queue with one frame.
#include "shell.h"
#include "scene_hooks.h"

int screenWidth = 800;
int screenHeight = 600;

static bool RegisterWindowClass(HINSTANCE instance)
{
    WNDCLASSA windowClass = {};
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = WndProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = nullptr;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = "Skeleton";
    return RegisterClassA(&windowClass) != 0;
}

static void SwitchDisplayMode()
{
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    mode.dmPelsWidth = screenWidth;
    mode.dmPelsHeight = screenHeight;
    // Only the size is named, so colour depth and refresh rate stay as the
    // user has them.
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
}

// Handles every pending message, then draws and presents one frame. A frame
// is rendered only when the queue is empty, so the teardown's quit message
// always ends the loop before another frame is drawn.
static int RunIdleLoop()
{
    MSG message;
    for (;;) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!GetMessageA(&message, nullptr, 0, 0)) {
                return 1;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        RenderFrame();
        SwapBuffers(deviceContext);
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    if (!RegisterWindowClass(instance)) {
        return 0;
    }
    RunStartupStep();
    // The creation handler sets up the rendering context inside this call.
    HWND window = CreateWindowExA(0, "Skeleton", "Brannok",
                                  WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, screenWidth,
                                  screenHeight, nullptr, nullptr, instance, nullptr);
    if (!window) {
        return 0;
    }
    SwitchDisplayMode();
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    SetFocus(window);
    return RunIdleLoop();
}
