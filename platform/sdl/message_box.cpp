// Modal message boxes through SDL, with the Windows-1251 text shown as UTF-8.
#include "platform.h"
#include "seam_hooks.h"

#include <cstdio>

namespace {

Uint32 SdlFlagsFor(UINT type)
{
    switch (type & 0xF0) {
    case MB_ICONERROR:
        return SDL_MESSAGEBOX_ERROR;
    case MB_ICONINFORMATION:
        return SDL_MESSAGEBOX_INFORMATION;
    default:
        return 0;
    }
}

} // namespace

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (CaptureMessageBox(owner, text, caption, type)) {
        return IDOK;
    }
    static char utf8Text[4096];
    static char utf8Caption[512];
    // A missing caption reads "Error", as on Windows.
    Utf8FromCp1251(caption ? caption : "Error", utf8Caption, sizeof(utf8Caption));
    Utf8FromCp1251(text ? text : "", utf8Text, sizeof(utf8Text));

    SDL_MessageBoxButtonData okButton = {};
    okButton.flags =
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    okButton.buttonid = IDOK;
    okButton.text = "OK";

    WindowRecord* ownerRecord = FindWindow(owner);
    SDL_MessageBoxData box = {};
    box.flags = SdlFlagsFor(type);
    box.window = ownerRecord ? ownerRecord->sdlWindow : nullptr;
    box.title = utf8Caption;
    box.message = utf8Text;
    box.numbuttons = 1;
    box.buttons = &okButton;

    int pressed = 0;
    SetModalBoxShowing(true);
    int shown = SDL_ShowMessageBox(&box, &pressed);
    SetModalBoxShowing(false);
    if (shown != 0) {
        ReportSdlFailure("SDL_ShowMessageBox");
        std::fprintf(stderr, "%s: %s\n", utf8Caption, utf8Text);
    }
    return IDOK;
}
