// Window classes and the window. The page has one canvas, which is the one
// window: it exists from CreateWindowExA on, its device context is the
// canvas, and showing it only marks it shown (the canvas is always on the
// page). A close request from the page arrives as WM_CLOSE (message_queue.cpp).
#include "web_layer.h"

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
WebWindow theWindow;
bool windowHasFocus = false;

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Class names compare without regard to case, as on Windows.
bool SameClassName(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (LowerAscii(*a) != LowerAscii(*b)) {
            return false;
        }
    }
    return *a == *b;
}

ClassRecord* FindClass(LPCSTR className)
{
    for (ClassRecord& record : classes) {
        if (record.inUse && SameClassName(record.name, className)) {
            return &record;
        }
    }
    return nullptr;
}

void DestroyTheWindow()
{
    theWindow = WebWindow{};
    windowHasFocus = false;
}

} // namespace

WebWindow* FindWebWindow(HWND window)
{
    unsigned generation = 0;
    int slot = DecodeWebHandle(window, kWebWindow, &generation);
    bool live = slot == 0 && theWindow.inUse && theWindow.generation == generation;
    return live ? &theWindow : nullptr;
}

WebWindow* WindowOfDeviceContext(HDC deviceContext)
{
    unsigned generation = 0;
    int slot = DecodeWebHandle(deviceContext, kWebDeviceContext, &generation);
    bool live = slot == 0 && theWindow.inUse && theWindow.deviceContextGeneration != 0 &&
                theWindow.deviceContextGeneration == generation;
    return live ? &theWindow : nullptr;
}

HWND HandleOfWebWindow()
{
    return reinterpret_cast<HWND>(EncodeWebHandle(kWebWindow, theWindow.generation, 0));
}

HWND LiveWebWindow()
{
    return theWindow.inUse ? HandleOfWebWindow() : nullptr;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    if (instance != nullptr || name != IDC_ARROW) {
        return nullptr;
    }
    // The page's default cursor is the arrow, so the handle only has to be valid.
    return reinterpret_cast<HCURSOR>(EncodeWebHandle(kWebCursor, 1, 0));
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

HWND WINAPI CreateWindowExA(DWORD, LPCSTR className, LPCSTR, DWORD, int, int, int width,
                            int height, HWND, HMENU, HINSTANCE, LPVOID)
{
    ClassRecord* windowClass = className ? FindClass(className) : nullptr;
    if (!windowClass || width <= 0 || height <= 0 || theWindow.inUse) {
        return nullptr;
    }
    theWindow = WebWindow{};
    theWindow.inUse = true;
    theWindow.generation = NextWebGeneration();
    theWindow.procedure = windowClass->procedure;
    HWND window = HandleOfWebWindow();
    // The creation message carries no creation record: nothing here reads one.
    if (theWindow.procedure(window, WM_CREATE, 0, 0) == -1) {
        DestroyTheWindow();
        return nullptr;
    }
    return window;
}

BOOL WINAPI ShowWindow(HWND window, int)
{
    WebWindow* record = FindWebWindow(window);
    if (!record) {
        return FALSE;
    }
    BOOL wasVisible = record->shown ? TRUE : FALSE;
    record->shown = true;
    // Showing a top-level window activates it and gives it the keyboard.
    windowHasFocus = true;
    return wasVisible;
}

BOOL WINAPI UpdateWindow(HWND window)
{
    // Nothing is ever invalidated, so there is no paint message to send.
    return FindWebWindow(window) ? TRUE : FALSE;
}

HWND WINAPI SetFocus(HWND window)
{
    WebWindow* record = FindWebWindow(window);
    if (!record || !record->shown) {
        return nullptr;
    }
    HWND previous = windowHasFocus ? window : nullptr;
    windowHasFocus = true;
    return previous;
}

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM)
{
    // WM_CLOSE destroys the window; its procedure gets WM_DESTROY first.
    if (message == WM_CLOSE && FindWebWindow(window)) {
        theWindow.procedure(window, WM_DESTROY, 0, 0);
        if (FindWebWindow(window)) {
            DestroyTheWindow();
        }
    }
    return 0;
}

HDC WINAPI GetDC(HWND window)
{
    WebWindow* record = FindWebWindow(window);
    if (!record) {
        return nullptr;
    }
    if (record->deviceContextGeneration == 0) {
        record->deviceContextGeneration = NextWebGeneration();
    }
    return reinterpret_cast<HDC>(
        EncodeWebHandle(kWebDeviceContext, record->deviceContextGeneration, 0));
}

int WINAPI ReleaseDC(HWND, HDC deviceContext)
{
    // An own device context is never given up: releasing it only says that
    // it is one of ours, as Windows answers.
    return WindowOfDeviceContext(deviceContext) ? 1 : 0;
}
