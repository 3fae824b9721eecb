// Typed keys as the characters of an ANSI window procedure.
#include "typed_text.h"

#include "codepage.h"

bool ControlHeld(bool ctrl, bool alt)
{
    return ctrl && !alt;
}

int ControlCharacterOf(std::uint32_t codePoint)
{
    // 'c' is 99 and 'a' is 97, so Ctrl+C gives 99 - 97 + 1 = 3; 'C' gives the same.
    if (codePoint >= 'a' && codePoint <= 'z') {
        return static_cast<int>(codePoint - 'a') + 1;
    }
    if (codePoint >= 'A' && codePoint <= 'Z') {
        return static_cast<int>(codePoint - 'A') + 1;
    }
    return -1;
}

int AnsiCharacterOf(std::uint32_t codePoint)
{
    int code = Cp1251FromCodePoint(codePoint);
    return code < 0 ? '?' : code;
}

int CharacterOfTypedKey(std::uint32_t codePoint, bool ctrl, bool alt)
{
    if (ControlHeld(ctrl, alt)) {
        // There is no fall-through to the code page: Ctrl+1 gives -1, not '1'.
        return ControlCharacterOf(codePoint);
    }
    return AnsiCharacterOf(codePoint);
}
