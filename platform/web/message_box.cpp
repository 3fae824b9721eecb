// Modal message boxes as the page's dialog, with the Windows-1251 texts
// shown as UTF-8 and the icon named by its meaning.
#include "codepage.h"
#include "web_layer.h"

namespace {

constexpr UINT kIconMask = 0xF0;
constexpr UINT kIconQuestion = 0x20;
constexpr UINT kIconWarning = 0x30;

const char* IconWord(UINT type)
{
    switch (type & kIconMask) {
    case MB_ICONERROR:
        return "error";
    case kIconQuestion:
        return "question";
    case kIconWarning:
        return "warning";
    case MB_ICONINFORMATION:
        return "information";
    default:
        return "none";
    }
}

} // namespace

int WINAPI MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    static char utf8Text[8192];
    static char utf8Caption[1024];
    // A missing caption reads "Error", as on Windows.
    Utf8FromCp1251(caption ? caption : "Error", utf8Caption, sizeof(utf8Caption));
    Utf8FromCp1251(text ? text : "", utf8Text, sizeof(utf8Text));
    web_show_message_box(utf8Caption, utf8Text, IconWord(type));
    return IDOK;
}
