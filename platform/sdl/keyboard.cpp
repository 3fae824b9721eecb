// Key presses as the characters an ANSI window procedure receives in the
// Windows-1251 code page (typed_text.h has the rules). Printable text comes
// from SDL's text events, which already follow Shift, Caps Lock and the
// keyboard layout; the keys that make control characters are taken from
// the key events, because SDL drops control characters from its text. The
// queue (message_queue.cpp) posts what this file works out.
#include "platform.h"
#include "typed_text.h"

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
    // SDL's key codes of the letter keys are their lower-case letters.
    if (ControlHeld(modifiers & KMOD_CTRL, modifiers & KMOD_ALT)) {
        return ControlCharacterOf(static_cast<std::uint32_t>(key));
    }
    return -1;
}

int NextCharacterOfText(const char** utf8)
{
    return AnsiCharacterOf(NextCodePoint(utf8));
}
