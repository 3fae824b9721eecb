// Windows-1251, the Cyrillic ANSI code page: bytes below 0x80 are ASCII,
// 0xC0-0xFF are the 64 basic Cyrillic letters in order, and the rows between
// hold the rest of the Cyrillic alphabets and typographic marks.
#include "codepage.h"

namespace {

// Code points of 0x80-0xBF; 0 marks 0x98, which the code page leaves unused.
const std::uint16_t kUpperRows[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

constexpr std::uint32_t kReplacement = 0xFFFD;

// Writes no terminator and returns the byte count. Three bytes are the most this file needs, since
// the table's values and U+FFFD all lie below 0x10000.
std::size_t EncodeUtf8(std::uint32_t codePoint, char out[4])
{
    if (codePoint < 0x80) {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        // U+0410 becomes 0xD0 0x90: the top five bits go into the lead byte, the low six into the
        // continuation byte.
        out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 3;
}

std::uint32_t CodePointFromCp1251(unsigned char byte)
{
    if (byte < 0x80) {
        return byte;
    }
    if (byte >= 0xC0) {
        // The 64 letters are contiguous in Unicode too, so one offset serves: 0xFF gives 0x0410 +
        // 0x3F = 0x044F.
        return 0x0410 + (byte - 0xC0);
    }
    std::uint32_t codePoint = kUpperRows[byte - 0x80];
    return codePoint != 0 ? codePoint : kReplacement;
}

} // namespace

int Cp1251FromCodePoint(std::uint32_t codePoint)
{
    if (codePoint < 0x80) {
        return static_cast<int>(codePoint);
    }
    if (codePoint >= 0x0410 && codePoint <= 0x044F) {
        return static_cast<int>(codePoint - 0x0410 + 0xC0);
    }
    // The upper rows follow no formula, so the table is searched backwards: U+20AC sits at index 8
    // and gives 0x88.
    for (int i = 0; i < 64; ++i) {
        if (kUpperRows[i] != 0 && kUpperRows[i] == codePoint) {
            return 0x80 + i;
        }
    }
    return -1;
}

std::size_t Utf8FromCp1251(const char* text, char* out, std::size_t outSize)
{
    std::size_t length = 0;
    // With no room even for the terminator, out is left untouched.
    if (outSize == 0) {
        return 0;
    }
    for (const char* cursor = text; *cursor; ++cursor) {
        char encoded[4];
        std::size_t size = EncodeUtf8(CodePointFromCp1251(static_cast<unsigned char>(*cursor)),
                                      encoded);
        // Equality stops as well, because one byte must remain for the terminator: with outSize 4
        // and 2 bytes written, another two-byte character is dropped whole.
        if (length + size >= outSize) {
            break;
        }
        for (std::size_t i = 0; i < size; ++i) {
            out[length++] = encoded[i];
        }
    }
    out[length] = '\0';
    return length;
}

// At the terminator this returns 0 and steps past it, so a caller has to test for the end of the
// string before each call.
std::uint32_t NextCodePoint(const char** text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(*text);
    unsigned char lead = bytes[0];
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a character, such as a stray 0x80-0xBF.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2
                                : (lead >> 3) == 0x1E ? 3 : -1;
    // Stepping over the bad byte keeps a decoding loop moving.
    if (extra < 0) {
        *text += 1;
        return kReplacement;
    }
    // The mask drops the length bits: 0x1F, 0x0F or 0x07 for one, two or three continuation bytes.
    std::uint32_t codePoint = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) {
            // Truncated sequence: consume what was valid, never the terminator.
            *text += i;
            return kReplacement;
        }
        codePoint = (codePoint << 6) | (bytes[i] & 0x3F);
    }
    *text += 1 + extra;
    return codePoint;
}
