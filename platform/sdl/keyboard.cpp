// Key presses as the characters an ANSI window procedure receives in the
// Windows-1251 code page. Printable text comes from SDL's text events, which
// already follow Shift, Caps Lock and the keyboard layout; the keys that make
// control characters are taken from the key events, because SDL drops
// control characters from its text. The queue (message_queue.cpp) posts
// what this file works out.
#include "platform.h"

int CharacterForKey(SDL_Keycode key, Uint16 modifiers)
{
    switch (key) {
    case SDLK_ESCAPE:
        return 27;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 13;
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return 9;
    default:
        break;
    }
    // Ctrl with Alt is AltGr on Windows, which types text, not controls.
    bool control = (modifiers & KMOD_CTRL) && !(modifiers & KMOD_ALT);
    if (control && key >= SDLK_a && key <= SDLK_z) {
        return static_cast<int>(key - SDLK_a) + 1;
    }
    return -1;
}

int NextCharacterOfText(const char** utf8)
{
    int code = Cp1251FromCodePoint(NextCodePoint(utf8));
    return code < 0 ? '?' : code;
}
