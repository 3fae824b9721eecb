// Window classes and windows, and their default message handling. A window
// is our own record; its SDL window is made when the window gets its pixel
// format (an OpenGL window) or, failing that, when it is first shown,
// because on X11 the visual is fixed at creation. A pending display-mode
// switch (display_mode.cpp) takes effect when the window is shown.
#include "platform.h"
#include "seam_hooks.h"

#include <cstring>

namespace {

constexpr int kMaxClasses = 64;
constexpr std::size_t kMaxClassName = 64;

struct ClassRecord {
    bool inUse;
    char name[kMaxClassName];
    WNDPROC procedure;
};

ClassRecord classes[kMaxClasses];
HWND focusWindow = nullptr;

ClassRecord* FindClass(LPCSTR className)
{
    for (ClassRecord& record : classes) {
        // Class names compare without regard to case, as on Windows.
        if (record.inUse && SDL_strcasecmp(record.name, className) == 0) {
            return &record;
        }
    }
    return nullptr;
}

void DestroyWindowRecord(WindowRecord* record)
{
    if (record->sdlWindow) {
        SDL_DestroyWindow(record->sdlWindow);
    }
    *record = WindowRecord{};
}

WNDPROC FindClassProcedure(LPCSTR className)
{
    ClassRecord* record = className ? FindClass(className) : nullptr;
    return record ? record->procedure : nullptr;
}

// Sends WM_DESTROY to the window's procedure, then frees the window and its
// device context; nothing for a bad handle.
void DestroyWindowAndTell(HWND window)
{
    WindowRecord* record = FindWindow(window);
    if (!record) {
        return;
    }
    record->procedure(window, WM_DESTROY, 0, 0);
    // The procedure may have destroyed it already, from its WM_DESTROY.
    if (FindWindow(window) == record) {
        DestroyWindowRecord(record);
    }
}

} // namespace

void ForgetWindowsAndClasses()
{
    for (int slot = 0; slot < kMaxWindows; ++slot) {
        if (WindowRecord* record = WindowAtSlot(slot)) {
            DestroyWindowRecord(record);
        }
    }
    for (ClassRecord& record : classes) {
        record = ClassRecord{};
    }
    focusWindow = nullptr;
}

bool CreateSdlWindow(WindowRecord* record, bool openGl)
{
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    if (openGl) {
        flags |= SDL_WINDOW_OPENGL;
    }
    record->sdlWindow =
        SDL_CreateWindow(record->title, record->x, record->y, record->width, record->height, flags);
    if (!record->sdlWindow) {
        ReportSdlFailure("SDL_CreateWindow");
    }
    record->hasGlSurface = openGl && record->sdlWindow;
    return record->sdlWindow != nullptr;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    if (instance != nullptr || name != IDC_ARROW) {
        return nullptr;
    }
    // SDL's default cursor is the arrow, so the handle only has to be valid.
    return reinterpret_cast<HCURSOR>(EncodeHandle(kCursorHandle, 1, 0));
}

ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass)
{
    if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName) {
        return 0;
    }
    LPCSTR name = windowClass->lpszClassName;
    if (name[0] == '\0' || std::strlen(name) >= kMaxClassName || FindClass(name)) {
        return 0;
    }
    for (int slot = 0; slot < kMaxClasses; ++slot) {
        ClassRecord& record = classes[slot];
        if (!record.inUse) {
            record.inUse = true;
            std::strcpy(record.name, name);
            record.procedure = windowClass->lpfnWndProc;
            // Registered classes get atoms from 0xC000 up.
            return static_cast<ATOM>(0xC000 + slot);
        }
    }
    return 0;
}

HWND WINAPI CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD, int x, int y,
                            int width, int height, HWND, HMENU, HINSTANCE, LPVOID)
{
    WNDPROC procedure = FindClassProcedure(className);
    if (!PlatformRunning() || !procedure || width <= 0 || height <= 0 ||
        FaultInjected(PlatformFault::CreateWindow)) {
        return nullptr;
    }
    WindowRecord* record = AllocateWindow();
    if (!record) {
        return nullptr;
    }
    record->procedure = procedure;
    record->x = x;
    record->y = y;
    record->width = width;
    record->height = height;
    SDL_strlcpy(record->title, windowName ? windowName : "", sizeof(record->title));
    HWND window = HandleOfWindow(record);
    // The creation message carries no creation record: nothing here reads one.
    if (procedure(window, WM_CREATE, 0, 0) == -1) {
        DestroyWindowRecord(record);
        return nullptr;
    }
    return window;
}

BOOL WINAPI ShowWindow(HWND window, int)
{
    WindowRecord* record = FindWindow(window);
    if (!record) {
        return FALSE;
    }
    if (!record->sdlWindow && !CreateSdlWindow(record, false)) {
        return FALSE;
    }
    BOOL wasVisible = (SDL_GetWindowFlags(record->sdlWindow) & SDL_WINDOW_SHOWN) ? TRUE : FALSE;
    // A refusal is reported inside; the window is shown all the same.
    ApplyRequestedDisplayMode(record);
    SDL_ShowWindow(record->sdlWindow);
    CheckDisplayModeAfterShowing(record);
    // Showing a top-level window activates it, and activation gives it the
    // keyboard focus, as on Windows.
    focusWindow = window;
    return wasVisible;
}

BOOL WINAPI UpdateWindow(HWND window)
{
    // Nothing is ever invalidated, so there is no paint message to send.
    return FindWindow(window) ? TRUE : FALSE;
}

HWND WINAPI SetFocus(HWND window)
{
    WindowRecord* record = FindWindow(window);
    if (!record || !record->sdlWindow) {
        return nullptr;
    }
    SDL_RaiseWindow(record->sdlWindow);
    SDL_SetWindowInputFocus(record->sdlWindow);
    HWND previous = FindWindow(focusWindow) ? focusWindow : nullptr;
    focusWindow = window;
    return previous;
}

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM)
{
    if (message == WM_CLOSE) {
        DestroyWindowAndTell(window);
    }
    return 0;
}

HDC WINAPI GetDC(HWND window)
{
    WindowRecord* record = FindWindow(window);
    if (!record) {
        return nullptr;
    }
    if (record->deviceContextGeneration == 0) {
        record->deviceContextGeneration = NextGeneration();
    }
    return reinterpret_cast<HDC>(EncodeHandle(kDeviceContextHandle,
                                              record->deviceContextGeneration,
                                              SlotOfWindow(record)));
}

int WINAPI ReleaseDC(HWND, HDC deviceContext)
{
    // An own device context is never given up: releasing it only says that
    // it is one of ours, whichever window is named, as Windows answers.
    return FindWindowOfDeviceContext(deviceContext) ? 1 : 0;
}
