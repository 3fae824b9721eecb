// Windows-1251, the Cyrillic ANSI code page the programs' texts and
// characters use, against Unicode. Shared by the SDL layer and the browser
// backend; it needs nothing but the standard library.
#pragma once

#include <cstddef>
#include <cstdint>

// The Windows-1251 byte for a Unicode code point, or -1 where there is none.
int Cp1251FromCodePoint(std::uint32_t codePoint);
// Converts a Windows-1251 string to UTF-8, truncating at a whole character
// to fit; returns the length written (without the terminator).
std::size_t Utf8FromCp1251(const char* text, char* out, std::size_t outSize);
// Decodes one UTF-8 character, advancing *text; U+FFFD for a bad sequence.
std::uint32_t NextCodePoint(const char** text);
