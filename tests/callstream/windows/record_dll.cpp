// glrec.dll: records a Windows program's OpenGL and GLU calls frame by frame
// (call_record.h) at the program's own boundary.
//
// It is loaded by a copy of the program whose import table names glrec.dll
// where the program names opengl32.dll and glu32.dll (targets/wine.py makes
// the copy; nothing else in it changes). It exports every gl and glu entry
// point the programs import (recorded_calls.inc, shared with the Linux
// preload): each records the call and passes it on to the system's library,
// found by name; the wgl entry points are forwarded without code
// (glrec.def). GLU's own calls into OpenGL go from the system's
// glu32 straight to the system's opengl32, past this DLL, so the record
// holds only what the program calls, whatever the system's GLU computes.
//
// A frame ends where the program calls gdi32's SwapBuffers, which is hooked
// in the program's import address table when the DLL is loaded (the loader
// has bound every import of the program by then). After the swap the
// record's characters are posted to the window as WM_CHAR, and Escape (27)
// after the last frame: the program's idle loop takes them before it draws
// again.
//
//   DEMOS_CALLS_ONE_PIXEL=1   optional, as for the Linux recorder: OpenGL
//       draws into one pixel only (a 1 x 1 scissor, set through the system's
//       library before the program's first call), where the processor is
//       emulated and a frame of large triangles would take minutes. The
//       program never reads back what it drew, so its calls are the same.

#include "call_record.h"

#include <windows.h>

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#define RECORDER_CALL WINAPI
#include "recorded_calls.inc"

namespace {

typedef BOOL(WINAPI* SwapBuffersFunction)(HDC);

SwapBuffersFunction realSwapBuffers = nullptr;
bool onePixel = false;

template <typename Function>
Function Real(const char* library, const char* name)
{
    HMODULE module = LoadLibraryA(library);
    FARPROC entry = module ? GetProcAddress(module, name) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "call record: %s is not in %s\n", name, library);
        std::fflush(stderr);
        ExitProcess(2);
    }
    return reinterpret_cast<Function>(reinterpret_cast<void*>(entry));
}

template <typename Function>
Function RealGl(const char* name)
{
    return Real<Function>("opengl32.dll", name);
}

template <typename Function>
Function RealGlu(const char* name)
{
    return Real<Function>("glu32.dll", name);
}

// GLU's own calls into OpenGL go to the system's opengl32, past this DLL.
void EnterGlu()
{
}

void LeaveGlu()
{
}

void ScissorToOnePixel()
{
    constexpr GLenum kGlScissorTest = 0x0C11;
    RealGl<void(WINAPI*)(GLenum)>("glEnable")(kGlScissorTest);
    RealGl<void(WINAPI*)(GLint, GLint, int, int)>("glScissor")(0, 0, 1, 1);
    onePixel = false;
}

bool Recorded()
{
    if (!RecordingCalls()) {
        return false;
    }
    if (onePixel) {
        ScissorToOnePixel();
    }
    return true;
}

BOOL WINAPI RecordedSwapBuffers(HDC dc)
{
    BOOL swapped = realSwapBuffers(dc);
    if (!RecordingCalls()) {
        return swapped;
    }
    FrameEnd end = EndRecordedFrame();
    HWND window = WindowFromDC(dc);
    if (!window) {
        // Without the window nothing can be typed, not even the last
        // Escape: the program would draw on until it is killed.
        std::fprintf(stderr, "call record: the swapped device context has no window\n");
        std::fflush(stderr);
        ExitProcess(2);
    }
    for (const char* character = end.characters; *character; ++character) {
        PostMessageA(window, WM_CHAR, static_cast<unsigned char>(*character), 1);
    }
    if (end.last) {
        PostMessageA(window, WM_CHAR, 27, 1);
    }
    return swapped;
}

// Points the program's import of gdi32's SwapBuffers at RecordedSwapBuffers.
bool HookSwapBuffers()
{
    auto base = reinterpret_cast<unsigned char*>(GetModuleHandleA(nullptr));
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) {
        return false;
    }
    for (auto library = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(
             base + imports.VirtualAddress);
         library->Name != 0; ++library) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + library->Name), "gdi32.dll") != 0) {
            continue;
        }
        // The names are read from the lookup table: the address table
        // already holds the bound addresses.
        DWORD lookup = library->OriginalFirstThunk ? library->OriginalFirstThunk
                                                   : library->FirstThunk;
        auto name = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + lookup);
        auto slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
        for (; name->u1.AddressOfData != 0; ++name, ++slot) {
            if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) {
                continue;
            }
            auto entry = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(
                base + name->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(entry->Name), "SwapBuffers") != 0) {
                continue;
            }
            DWORD protection;
            if (!VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), PAGE_READWRITE,
                                &protection)) {
                return false;
            }
            realSwapBuffers = reinterpret_cast<SwapBuffersFunction>(slot->u1.Function);
            slot->u1.Function = reinterpret_cast<ULONG_PTR>(&RecordedSwapBuffers);
            VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), protection,
                           &protection);
            return true;
        }
    }
    return false;
}

bool Start()
{
    // The record is opened in binary mode, so that its lines end in '\n'
    // alone as on every other target. The C runtime's default mode is the
    // program's too, so it is put back at once.
    int programMode = _fmode;
    _fmode = _O_BINARY;
    bool started = StartCallRecord();
    _fmode = programMode;
    if (!started) {
        return false;
    }
    if (!RecordingCalls()) {
        return true;
    }
    const char* scissor = std::getenv("DEMOS_CALLS_ONE_PIXEL");
    onePixel = scissor && std::strcmp(scissor, "1") == 0;
    if (!HookSwapBuffers()) {
        std::fprintf(stderr, "call record: the program imports no SwapBuffers from gdi32.dll\n");
        return false;
    }
    return true;
}

} // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH) {
        return TRUE;
    }
    if (!Start()) {
        // The loader ends the program before it starts: a record that cannot
        // be made is not made at all.
        std::fflush(stderr);
        return FALSE;
    }
    return TRUE;
}

} // extern "C"
