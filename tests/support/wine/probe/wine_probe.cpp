// Reads, from the Windows side, what X11 cannot tell about the top-level
// windows of a program running in the same Wine prefix: the window class,
// the style bits and a message box's text.
//
//   wine_probe.exe <title>
//   wine_probe.exe --hold-desktop
//   wine_probe.exe --run <program>
//
// The first prints one block per top-level window whose title is exactly
// <title>:
//
//   window
//   class Skeleton
//   rect 0 0 800 600          (left, top, width, height)
//   style 86000000            (hexadecimal)
//   visible 1
//   foreground 1
//   text <first non-empty Static child's text, "\n" for a line feed>
//   awareness 2               (the window's DPI awareness: 0 unaware,
//                              1 system, 2 per monitor, -1 unknown)
//   dpi 144                   (the DPI Windows gives the window, 0 unknown)
//
// and a last line "windows <count>". Text is printed as UTF-8.
//
// The second brings up Wine's desktop process if it is not running yet, waits
// until that handles messages, which it does only once it has set itself up
// (it records the display mode then), prints "desktop ready" and stays until
// it is killed: Wine ends the desktop process a second after the last other
// process left the desktop, and the session with its last program. When the
// desktop does not come up it prints why and exits with 1.
//
// The third starts the program (a Windows path) as another Windows program
// starts it, waits for its end and prints "exit code <n>": the code Windows
// reports for it, which is the one the program ended with even when the
// wineserver had to kill a process slow to go after it ended.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string ToUtf8(const wchar_t* text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return "";
    }
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], size, nullptr, nullptr);
    out.resize(static_cast<size_t>(size - 1));
    return out;
}

std::string TextOf(HWND window)
{
    wchar_t text[4096] = {};
    GetWindowTextW(window, text, sizeof(text) / sizeof(text[0]));
    return ToUtf8(text);
}

// One line per field, so line feeds inside the text are written out.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += c;
        }
    }
    return out;
}

BOOL CALLBACK FindStaticText(HWND child, LPARAM found)
{
    char className[64] = {};
    GetClassNameA(child, className, sizeof(className));
    std::string text = TextOf(child);
    if (lstrcmpiA(className, "Static") == 0 && !text.empty()) {
        *reinterpret_cast<std::string*>(found) = text;
        return FALSE;
    }
    return TRUE;
}

struct Search {
    std::string title;
    int count;
};

// The window's DPI awareness and DPI, from the calls Windows 10 added
// (looked up, so that the probe still starts where they are missing).
struct WindowDpi {
    int awareness = -1;
    unsigned dpi = 0;
};

WindowDpi DpiOf(HWND window)
{
    using ContextOfWindow = DPI_AWARENESS_CONTEXT(WINAPI*)(HWND);
    using AwarenessOfContext = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
    using DpiForWindow = UINT(WINAPI*)(HWND);
    HMODULE user32 = GetModuleHandleA("user32.dll");
    auto contextOf = reinterpret_cast<ContextOfWindow>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetWindowDpiAwarenessContext")));
    auto awarenessOf = reinterpret_cast<AwarenessOfContext>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    auto dpiFor = reinterpret_cast<DpiForWindow>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
    WindowDpi seen;
    if (contextOf && awarenessOf) {
        seen.awareness = static_cast<int>(awarenessOf(contextOf(window)));
    }
    if (dpiFor) {
        seen.dpi = dpiFor(window);
    }
    return seen;
}

void PrintWindow(HWND window)
{
    char className[256] = {};
    GetClassNameA(window, className, sizeof(className));
    RECT rect = {};
    GetWindowRect(window, &rect);
    std::string staticText;
    EnumChildWindows(window, FindStaticText, reinterpret_cast<LPARAM>(&staticText));
    std::printf("window\nclass %s\nrect %ld %ld %ld %ld\nstyle %08lx\nvisible %d\n"
                "foreground %d\ntext %s\n",
                className, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)),
                IsWindowVisible(window) ? 1 : 0, GetForegroundWindow() == window ? 1 : 0,
                Escaped(staticText).c_str());
    WindowDpi dpi = DpiOf(window);
    std::printf("awareness %d\ndpi %u\n", dpi.awareness, dpi.dpi);
}

BOOL CALLBACK VisitTopLevel(HWND window, LPARAM searchAddress)
{
    Search& search = *reinterpret_cast<Search*>(searchAddress);
    if (TextOf(window) == search.title) {
        PrintWindow(window);
        ++search.count;
    }
    return TRUE;
}

} // namespace

// Asking for the desktop window starts Wine's desktop process when none
// runs; a message sent to that window is answered only once that process
// handles messages, after its set-up (where it records the display mode as
// the one a program's restore returns to).
int HoldDesktop()
{
    HWND desktop = GetDesktopWindow();
    if (!desktop) {
        std::printf("no desktop window\n");
        return 1;
    }
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(desktop, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result)) {
        std::printf("the desktop window did not answer in 60 s (error %lu)\n",
                    static_cast<unsigned long>(GetLastError()));
        return 1;
    }
    std::printf("desktop ready\n");
    std::fflush(stdout);
    Sleep(INFINITE);
    return 0;
}

int RunProgram(const char* program)
{
    std::string commandLine = std::string("\"") + program + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::printf("could not start %s (error %lu)\n", program,
                    static_cast<unsigned long>(GetLastError()));
        return 1;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    std::printf("exit code %lu\n", static_cast<unsigned long>(code));
    return static_cast<int>(code);
}

// The probe reads windows in the display's own pixels whatever the DPI
// setting: without this, Windows would scale the rectangles it reads to
// 96 DPI.
void ReadInPixels()
{
    using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    auto setContext = reinterpret_cast<SetContext>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("user32.dll"), "SetProcessDpiAwarenessContext")));
    if (!setContext || !setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) {
        SetProcessDPIAware();
    }
}

int main(int argc, char** argv)
{
    ReadInPixels();
    if (argc == 3 && std::string(argv[1]) == "--run") {
        return RunProgram(argv[2]);
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: wine_probe <title> | --hold-desktop | --run <program>\n");
        return 2;
    }
    if (std::string(argv[1]) == "--hold-desktop") {
        return HoldDesktop();
    }
    Search search = {argv[1], 0};
    EnumWindows(VisitTopLevel, reinterpret_cast<LPARAM>(&search));
    std::printf("windows %d\n", search.count);
    return 0;
}
