// Reads, from the Windows side, what X11 cannot tell about the top-level
// windows of a program running in the same Wine prefix: the window class,
// the style bits and a message box's text.
//
//   wine_probe.exe <title>
//   wine_probe.exe --hold-desktop
//   wine_probe.exe --run <program> <exit code file>
//   wine_probe.exe --resources <program>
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
// starts it, waits for its end and writes the code Windows reports for it,
// in decimal and nothing else, to the exit code file (a Windows path): that
// code is the one the program ended with even when the wineserver had to
// kill a process slow to go after it ended. The file is written whole or
// not at all, so that a reader never sees half a number; its absence says
// the program's end was not seen. The program's output, which goes where
// the probe's does, may hold any text: none of it is read for the code.
// Run through tests/support/wine/run_windows_program.sh.
//
// The fourth reads the program file's resources through the calls Explorer
// uses, one line each:
//
//   fixed 1.0.0.0 1.0.0.0     (the file's and the product's version)
//   string FileVersion 1.0.0  (each value of the US English, Unicode table)
//   icons 1                   (the icons ExtractIconEx finds)
//   icon 48 48                (for each size from 16 to 256, the width of the
//                              picture Windows picks from the first icon)
//   manifest <its text, "\n" for a line feed>
#include <windows.h>

#include <cerrno>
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

const char* const kVersionStrings[] = {"CompanyName",      "FileDescription", "FileVersion",
                                        "InternalName",     "LegalCopyright",  "OriginalFilename",
                                        "ProductName",      "ProductVersion",  "Comments"};

unsigned Word(DWORD value, int shift)
{
    return static_cast<unsigned>((value >> shift) & 0xFFFF);
}

void PrintVersionInformation(const char* program)
{
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(program, &ignored);
    std::string block(size, '\0');
    if (size == 0 || !GetFileVersionInfoA(program, 0, size, &block[0])) {
        std::printf("no version information (error %lu)\n",
                    static_cast<unsigned long>(GetLastError()));
        return;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueA(&block[0], "\\", reinterpret_cast<void**>(&fixed), &length) && fixed) {
        std::printf("fixed %u.%u.%u.%u %u.%u.%u.%u\n", Word(fixed->dwFileVersionMS, 16),
                    Word(fixed->dwFileVersionMS, 0), Word(fixed->dwFileVersionLS, 16),
                    Word(fixed->dwFileVersionLS, 0), Word(fixed->dwProductVersionMS, 16),
                    Word(fixed->dwProductVersionMS, 0), Word(fixed->dwProductVersionLS, 16),
                    Word(fixed->dwProductVersionLS, 0));
    }
    for (const char* name : kVersionStrings) {
        char* value = nullptr;
        std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
        if (VerQueryValueA(&block[0], path.c_str(), reinterpret_cast<void**>(&value), &length) &&
            value) {
            std::printf("string %s %s\n", name, value);
        }
    }
}

// The width of the picture Windows picks from the program's first icon for
// a size x size place (LookupIconIdFromDirectoryEx, as LoadImage does),
// read off the picture itself: a PNG's header or a bitmap's. 0 when there
// is none.
int PictureWidth(HMODULE module, int size)
{
    HRSRC group = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(14));
    HGLOBAL groupData = group ? LoadResource(module, group) : nullptr;
    BYTE* directory = groupData ? static_cast<BYTE*>(LockResource(groupData)) : nullptr;
    if (!directory) {
        return 0;
    }
    int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
    HRSRC icon = id ? FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3)) : nullptr;
    HGLOBAL iconData = icon ? LoadResource(module, icon) : nullptr;
    const BYTE* picture = iconData ? static_cast<const BYTE*>(LockResource(iconData)) : nullptr;
    if (!picture || SizeofResource(module, icon) < 24) {
        return 0;
    }
    if (picture[0] == 0x89 && picture[1] == 'P' && picture[2] == 'N' && picture[3] == 'G') {
        // The IHDR chunk's width, big-endian, after the signature and the
        // chunk's length and type.
        return (picture[16] << 24) | (picture[17] << 16) | (picture[18] << 8) | picture[19];
    }
    return static_cast<int>(reinterpret_cast<const BITMAPINFOHEADER*>(picture)->biWidth);
}

// The program's icons and its manifest, read from the file as data.
void PrintIconsAndManifest(const char* program)
{
    std::printf("icons %u\n", ExtractIconExA(program, -1, nullptr, nullptr, 0));
    HMODULE module = LoadLibraryExA(program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        std::printf("not loadable as data (error %lu)\n", static_cast<unsigned long>(GetLastError()));
        return;
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        std::printf("icon %d %d\n", size, PictureWidth(module, size));
    }
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const char* text = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (text) {
        std::printf("manifest %s\n",
                    Escaped(std::string(text, SizeofResource(module, found))).c_str());
    }
    FreeLibrary(module);
}

int PrintResources(const char* program)
{
    PrintVersionInformation(program);
    PrintIconsAndManifest(program);
    return 0;
}

// Writes the code to a file beside the exit code file and moves it into
// place, so the file appears only once the number is complete.
bool WriteExitCode(const char* path, DWORD code)
{
    std::string partial = std::string(path) + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) {
        std::printf("could not write %s (errno %d)\n", partial.c_str(), errno);
        return false;
    }
    bool written = std::fprintf(file, "%lu", static_cast<unsigned long>(code)) > 0;
    written = std::fclose(file) == 0 && written;
    if (!written || !MoveFileExA(partial.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
        std::printf("could not write the exit code %lu to %s (error %lu)\n",
                    static_cast<unsigned long>(code), path,
                    static_cast<unsigned long>(GetLastError()));
        DeleteFileA(partial.c_str());
        return false;
    }
    return true;
}

int RunProgram(const char* program, const char* exitCodePath)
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
    std::fflush(stdout);
    if (!WriteExitCode(exitCodePath, code)) {
        return 1;
    }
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
    if (argc == 4 && std::string(argv[1]) == "--run") {
        return RunProgram(argv[2], argv[3]);
    }
    if (argc == 3 && std::string(argv[1]) == "--resources") {
        return PrintResources(argv[2]);
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: wine_probe <title> | --hold-desktop | "
                             "--run <program> <exit code file> | --resources <program>\n");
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
