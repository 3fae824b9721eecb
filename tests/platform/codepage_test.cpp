// The Windows-1251 conversions, checked against the C library's own table.
#include "platform.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>
#include <string>

namespace {

// The C library's UTF-8 for one Windows-1251 byte; empty when it has none.
std::string IconvUtf8(unsigned char byte)
{
    iconv_t converter = iconv_open("UTF-8", "CP1251");
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inCursor = in;
    char* outCursor = out;
    std::size_t inLeft = 1, outLeft = sizeof(out);
    std::size_t result = iconv(converter, &inCursor, &inLeft, &outCursor, &outLeft);
    iconv_close(converter);
    return result == static_cast<std::size_t>(-1) ? std::string() : std::string(out);
}

} // namespace

TEST(CodePage, EveryByteMatchesTheSystemTableBothWays)
{
    for (int byte = 1; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        std::string expected = IconvUtf8(static_cast<unsigned char>(byte));
        char in[2] = {static_cast<char>(byte), '\0'};
        char out[8];
        Utf8FromCp1251(in, out, sizeof(out));
        if (expected.empty()) {
            EXPECT_STREQ(out, "\xEF\xBF\xBD") << "an unused byte shows as the replacement mark";
            continue;
        }
        EXPECT_EQ(std::string(out), expected);
        const char* cursor = expected.c_str();
        EXPECT_EQ(Cp1251FromCodePoint(NextCodePoint(&cursor)), byte);
    }
}

TEST(CodePage, CharactersOutsideTheCodePageHaveNoByte)
{
    for (std::uint32_t codePoint : {0x03B1u, 0x2192u, 0x4E2Du, 0x1F600u, 0xFFFDu}) {
        EXPECT_EQ(Cp1251FromCodePoint(codePoint), -1) << codePoint;
    }
}

TEST(CodePage, MalformedUtf8NeverRunsPastTheEnd)
{
    struct Case {
        const char* text;
        std::size_t consumed;
    };
    const Case cases[] = {
        {"\xD0", 1},             // lead byte, then the terminator
        {"\xE2\x82", 2},         // three-byte sequence cut short
        {"\x80" "a", 1},         // stray continuation byte
        {"\xFF" "a", 1},         // never valid
    };
    for (const Case& c : cases) {
        const char* cursor = c.text;
        EXPECT_EQ(NextCodePoint(&cursor), 0xFFFDu);
        EXPECT_EQ(static_cast<std::size_t>(cursor - c.text), c.consumed);
    }
}

TEST(CodePage, ConversionStopsAtAWholeCharacterWhenTheBufferIsShort)
{
    char out[6];
    // Three Cyrillic letters need six bytes plus the terminator.
    std::size_t length = Utf8FromCp1251("\xCA\xEB\xE8", out, sizeof(out));
    EXPECT_EQ(length, 4u);
    EXPECT_STREQ(out, "\xD0\x9A\xD0\xBB");
}
