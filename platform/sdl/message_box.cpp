// Modal message boxes through SDL, with the Windows-1251 texts shown as UTF-8
// (message_box_text.h). Where SDL's video cannot start, no box can be shown
// and the caption and text go to stderr instead: SDL's own answer cannot
// tell, as it may hand the box to a helper program (zenity) that fails to
// reach the display and still reports it dismissed.
#include "message_box_text.h"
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

// Starts SDL's video for the box unless the layer runs it already; false
// when it cannot start. *started says whether it was started here.
bool VideoForMessageBox(bool* started)
{
    *started = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    SetVideoHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    *started = true;
    return true;
}

bool ShowSdlMessageBox(HWND owner, const MessageBoxTexts& texts, UINT type)
{
    SDL_MessageBoxButtonData okButton = {};
    okButton.flags =
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    okButton.buttonid = IDOK;
    okButton.text = "OK";

    WindowRecord* ownerRecord = FindWindow(owner);
    SDL_MessageBoxData box = {};
    box.flags = SdlFlagsFor(type);
    box.window = ownerRecord ? ownerRecord->sdlWindow : nullptr;
    box.title = texts.caption;
    box.message = texts.text;
    box.numbuttons = 1;
    box.buttons = &okButton;

    int pressed = 0;
    SetModalBoxShowing(true);
    int shown = SDL_ShowMessageBox(&box, &pressed);
    SetModalBoxShowing(false);
    if (shown != 0) {
        ReportSdlFailure("SDL_ShowMessageBox");
    }
    return shown == 0;
}

} // namespace

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (CaptureMessageBox(owner, text, caption, type)) {
        return IDOK;
    }
    static MessageBoxTexts texts;
    ConvertMessageBoxTexts(text, caption, &texts);
    bool videoStarted = false;
    bool videoUp = VideoForMessageBox(&videoStarted);
    if (!videoUp || !ShowSdlMessageBox(owner, texts, type)) {
        std::fprintf(stderr, "%s: %s\n", texts.caption, texts.text);
    }
    if (videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return IDOK;
}
