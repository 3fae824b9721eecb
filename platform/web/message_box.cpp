// Modal message boxes as the page's dialog, with the Windows-1251 texts
// shown as UTF-8 (message_box_text.h) and the icon named by its meaning.
#include "message_box_text.h"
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
    static MessageBoxTexts texts;
    ConvertMessageBoxTexts(text, caption, &texts);
    web_show_message_box(texts.caption, texts.text, IconWord(type));
    return IDOK;
}
