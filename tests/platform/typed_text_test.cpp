// The characters a key's character makes with Ctrl and Alt held, as both
// backends post them (the SDL layer's key and text events, the page's key
// events): control codes for Ctrl with a letter of either case, text for
// AltGr (Ctrl with Alt), '?' where Windows-1251 has no byte.
#include "typed_text.h"

#include <gtest/gtest.h>

namespace {

struct TypedCase {
    const char* name;
    std::uint32_t codePoint;
    bool ctrl;
    bool alt;
    int expected;
};

const TypedCase kTypedCases[] = {
    {"plain letter", 'q', false, false, 'q'},
    {"Ctrl with a lower-case letter", 'a', true, false, 1},
    {"Ctrl with an upper-case letter", 'Z', true, false, 26},
    {"Ctrl with a digit makes nothing", '7', true, false, -1},
    {"Ctrl with a Cyrillic letter makes nothing", 0x0416, true, false, -1},
    {"AltGr types its text", 'a', true, true, 'a'},
    {"AltGr Cyrillic", 0x0416, true, true, 0xC6},
    {"Cyrillic capital Zhe", 0x0416, false, false, 0xC6},
    {"Euro sign", 0x20AC, false, false, 0x88},
    {"no Windows-1251 byte", 0x4E2D, false, false, '?'},
    {"emoji beyond the BMP", 0x1F600, false, false, '?'},
};

} // namespace

TEST(TypedText, KeysCharactersBecomeWindowsCharacters)
{
    for (const TypedCase& typed : kTypedCases) {
        SCOPED_TRACE(typed.name);
        EXPECT_EQ(CharacterOfTypedKey(typed.codePoint, typed.ctrl, typed.alt), typed.expected);
    }
}
