// Reads, from the Windows side, what X11 cannot tell about the top-level
// windows of a program running in the same Wine prefix: the window class,
// the style bits and a message box's text.
//
//   wine_probe.exe <title>
//
// prints one block per top-level window whose title is exactly <title>:
//
//   window
//   class Skeleton
//   rect 0 0 800 600          (left, top, width, height)
//   style 86000000            (hexadecimal)
//   visible 1
//   foreground 1
//   text <first non-empty Static child's text, "\n" for a line feed>
//
// and a last line "windows <count>". Text is printed as UTF-8.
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

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: wine_probe <title>\n");
        return 2;
    }
    Search search = {argv[1], 0};
    EnumWindows(VisitTopLevel, reinterpret_cast<LPARAM>(&search));
    std::printf("windows %d\n", search.count);
    return 0;
}
