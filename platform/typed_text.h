// What an ANSI window procedure gets for a typed key, the same on every
// backend: the rules that turn a key's character and the Ctrl and Alt keys
// held with it into the Windows-1251 character of a WM_CHAR. A backend
// supplies the characters (SDL's key and text events, the page's key
// events). It needs nothing but the standard library.
#pragma once

#include <cstdint>

// Whether Ctrl makes control characters: held without Alt, as Ctrl with
// Alt is AltGr on Windows, which types text.
bool ControlHeld(bool ctrl, bool alt);
// What Ctrl makes of a key's character: a letter of either case is its
// control code, 1 to 26; -1 for anything else.
int ControlCharacterOf(std::uint32_t codePoint);
// A typed character's Windows-1251 byte, '?' where the code page has none.
int AnsiCharacterOf(std::uint32_t codePoint);
// The WM_CHAR character of a key's character typed with these keys held,
// or -1 when it makes none: while Ctrl makes control characters, it gives
// those only.
int CharacterOfTypedKey(std::uint32_t codePoint, bool ctrl, bool alt);
