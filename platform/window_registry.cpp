// The table of window classes and of windows. A window lives from
// CreateWindowExA until DefWindowProcA handles its WM_CLOSE; its handle and
// its device context's handle carry its slot and a generation, so they go
// stale with it.
#include "window_registry.h"

#include <cstring>

namespace {

constexpr int kMaxClasses = 64;
constexpr std::size_t kMaxClassName = 64;

struct ClassRecord {
    bool inUse;
    char name[kMaxClassName];
    WNDPROC procedure;
};

struct WindowEntry {
    bool inUse;
    unsigned generation;
    WNDPROC procedure;
    unsigned deviceContextGeneration; // 0 until the first GetDC, then kept
};

ClassRecord classes[kMaxClasses];
WindowEntry windows[kMaxWindows];
HWND focusWindow = nullptr;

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

WNDPROC FindClassProcedure(LPCSTR className)
{
    ClassRecord* record = className ? FindClass(className) : nullptr;
    return record ? record->procedure : nullptr;
}

int AllocateWindowSlot()
{
    for (int slot = 0; slot < kMaxWindows; ++slot) {
        if (!windows[slot].inUse) {
            windows[slot] = WindowEntry{};
            windows[slot].inUse = true;
            windows[slot].generation = NextGeneration();
            return slot;
        }
    }
    return -1;
}

void DestroyWindowInSlot(int slot)
{
    DestroyWindowSurface(slot);
    windows[slot] = WindowEntry{};
}

// Sends WM_DESTROY to the window's procedure, then frees the window and its
// device context; nothing for a bad handle.
void DestroyWindowAndTell(HWND window)
{
    int slot = SlotOfLiveWindow(window);
    if (slot < 0) {
        return;
    }
    windows[slot].procedure(window, WM_DESTROY, 0, 0);
    // The procedure may have destroyed it already, from its WM_DESTROY.
    if (SlotOfLiveWindow(window) == slot) {
        DestroyWindowInSlot(slot);
    }
}

} // namespace

int SlotOfLiveWindow(HWND window)
{
    unsigned generation = 0;
    int slot = DecodeHandle(window, kWindowHandle, &generation);
    bool live = WindowSlotLive(slot) && windows[slot].generation == generation;
    return live ? slot : -1;
}

int SlotOfDeviceContext(HDC deviceContext)
{
    unsigned generation = 0;
    int slot = DecodeHandle(deviceContext, kDeviceContextHandle, &generation);
    bool current = WindowSlotLive(slot) && windows[slot].deviceContextGeneration != 0 &&
                   windows[slot].deviceContextGeneration == generation;
    return current ? slot : -1;
}

bool WindowSlotLive(int slot)
{
    return slot >= 0 && slot < kMaxWindows && windows[slot].inUse;
}

HWND HandleOfWindowSlot(int slot)
{
    return reinterpret_cast<HWND>(EncodeHandle(kWindowHandle, windows[slot].generation, slot));
}

unsigned GenerationOfWindowSlot(int slot)
{
    return windows[slot].generation;
}

int FirstLiveWindowSlot()
{
    for (int slot = 0; slot < kMaxWindows; ++slot) {
        if (windows[slot].inUse) {
            return slot;
        }
    }
    return -1;
}

WNDPROC ProcedureOfLiveWindow(HWND window)
{
    int slot = SlotOfLiveWindow(window);
    return slot < 0 ? nullptr : windows[slot].procedure;
}

void ForgetWindowsAndClasses()
{
    for (int slot = 0; slot < kMaxWindows; ++slot) {
        if (windows[slot].inUse) {
            DestroyWindowInSlot(slot);
        }
    }
    for (ClassRecord& record : classes) {
        record = ClassRecord{};
    }
    focusWindow = nullptr;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    if (instance != nullptr || name != IDC_ARROW) {
        return nullptr;
    }
    // Every backend's default cursor is the arrow, so the handle only has to
    // be valid.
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
    if (!procedure || width <= 0 || height <= 0 || !NewWindowAllowed()) {
        return nullptr;
    }
    int slot = AllocateWindowSlot();
    if (slot < 0) {
        return nullptr;
    }
    windows[slot].procedure = procedure;
    PrepareWindowSurface(slot, x, y, width, height, windowName ? windowName : "");
    HWND window = HandleOfWindowSlot(slot);
    // The creation message carries no creation record: nothing here reads one.
    if (procedure(window, WM_CREATE, 0, 0) == -1) {
        DestroyWindowInSlot(slot);
        return nullptr;
    }
    return window;
}

BOOL WINAPI ShowWindow(HWND window, int)
{
    int slot = SlotOfLiveWindow(window);
    bool wasVisible = false;
    if (slot < 0 || !ShowWindowSurface(slot, &wasVisible)) {
        return FALSE;
    }
    // Showing a top-level window activates it, and activation gives it the
    // keyboard focus, as on Windows.
    focusWindow = window;
    return wasVisible ? TRUE : FALSE;
}

BOOL WINAPI UpdateWindow(HWND window)
{
    // Nothing is ever invalidated, so there is no paint message to send.
    return SlotOfLiveWindow(window) >= 0 ? TRUE : FALSE;
}

HWND WINAPI SetFocus(HWND window)
{
    int slot = SlotOfLiveWindow(window);
    if (slot < 0 || !FocusWindowSurface(slot)) {
        return nullptr;
    }
    HWND previous = SlotOfLiveWindow(focusWindow) >= 0 ? focusWindow : nullptr;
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
    int slot = SlotOfLiveWindow(window);
    if (slot < 0) {
        return nullptr;
    }
    if (windows[slot].deviceContextGeneration == 0) {
        windows[slot].deviceContextGeneration = NextGeneration();
    }
    return reinterpret_cast<HDC>(
        EncodeHandle(kDeviceContextHandle, windows[slot].deviceContextGeneration, slot));
}

int WINAPI ReleaseDC(HWND, HDC deviceContext)
{
    // An own device context is never given up: releasing it only says that
    // it is one of ours, whichever window is named, as Windows answers.
    return SlotOfDeviceContext(deviceContext) >= 0 ? 1 : 0;
}
