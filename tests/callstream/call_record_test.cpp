// The call record's lines and file, as the comparing script reads them.
#include "call_record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

// Builds one line on the stack, "glCall" first and then whatever add appends, and returns it as a
// string copy because the line's buffer ends with this function.
std::string LineOf(void (*add)(CallLine&))
{
    CallLine line;
    BeginCallLine(line, "glCall");
    add(line);
    return line.text;
}

TEST(CallLineTest, ArgumentsAreWrittenBitForBit)
{
    // A lambda without captures converts to this plain function pointer, so a case can append
    // several arguments of different kinds.
    struct Case {
        void (*add)(CallLine&);
        const char* text;
    };
    // Minus zero equals zero as a number, so only its bits show that the sign is kept. Enums keep
    // their leading zeros (0x4100 becomes 00004100), while integers are plain signed decimals.
    const Case cases[] = {
        // Two doubles one bit apart (1 / 4.1 as computed with and without
        // excess precision) stay apart.
        {[](CallLine& l) { AddDouble(l, 0.24390243902439027); }, "glCall d:3fcf3831f3831f39"},
        {[](CallLine& l) { AddDouble(l, 0.24390243902439024); }, "glCall d:3fcf3831f3831f38"},
        {[](CallLine& l) { AddDouble(l, -0.0); }, "glCall d:8000000000000000"},
        {[](CallLine& l) { AddFloat(l, 1.5f); }, "glCall f:3fc00000"},
        {[](CallLine& l) { AddFloat(l, -1.0f); }, "glCall f:bf800000"},
        {[](CallLine& l) { AddEnum(l, 0x4100u); }, "glCall e:00004100"},
        {[](CallLine& l) { AddEnum(l, 0xFFFFFFFFu); }, "glCall e:ffffffff"},
        {[](CallLine& l) { AddInt(l, -1); }, "glCall i:-1"},
        {[](CallLine& l) { AddInt(l, 1); AddEnum(l, 2u); }, "glCall i:1 e:00000002"},
    };
    for (const Case& c : cases) {
        // The left side is a std::string, so this compares characters, not pointers.
        EXPECT_EQ(LineOf(c.add), c.text);
    }
}

TEST(CallLineTest, AnOverlongLineIsCutAndStaysTerminated)
{
    CallLine line;
    BeginCallLine(line, "glCall");
    // Each double adds a space, "d:" and 16 digits, 19 characters. After the 6 of "glCall", 13
    // doubles reach 253 and the 14th passes the 255 that fit, so the later rounds append to a line
    // that is already full.
    for (int i = 0; i < 40; ++i) {
        AddDouble(line, 1.0);
    }
    // The length counts the characters kept, not those asked for, and the token that crosses the
    // limit is cut rather than dropped.
    EXPECT_EQ(line.length, static_cast<int>(sizeof(line.text)) - 1);
    // This size is measured up to the terminator, so it matches only if the first zero stands in
    // the last byte.
    EXPECT_EQ(std::string(line.text).size(), sizeof(line.text) - 1);
}

TEST(CallLineTest, ArraysCarryAsManyValuesAsTheirParameterName)
{
    struct Case {
        int (*count)(unsigned);
        unsigned pname;
        int values;
    };
    // The names are given as OpenGL's numeric values, since this test includes no GL header.
    const Case cases[] = {
        {LightValueCount, 0x1200, 4},       // GL_AMBIENT
        {LightValueCount, 0x1203, 4},       // GL_POSITION
        {LightValueCount, 0x1204, 3},       // GL_SPOT_DIRECTION
        {LightValueCount, 0x1205, 1},       // GL_SPOT_EXPONENT
        {LightValueCount, 0x1209, 1},       // GL_QUADRATIC_ATTENUATION
        {MaterialValueCount, 0x1202, 4},    // GL_SPECULAR
        {MaterialValueCount, 0x1601, 1},    // GL_SHININESS
        {MaterialValueCount, 0x1602, 4},    // GL_AMBIENT_AND_DIFFUSE
        {MaterialValueCount, 0x1603, 3},    // GL_COLOR_INDEXES
        {LightModelValueCount, 0x0B53, 4},  // GL_LIGHT_MODEL_AMBIENT
        {LightModelValueCount, 0x0B52, 1},  // GL_LIGHT_MODEL_TWO_SIDE
    };
    for (const Case& c : cases) {
        // Prints a failing name in hexadecimal, as the table writes it.
        EXPECT_EQ(c.count(c.pname), c.values) << std::hex << c.pname;
    }
}

TEST(CallRecordTest, MalformedSettingsAreRefused)
{
    struct Case {
        const char* name;
        const char* value;
    };
    // A key entry needs a frame counted from 1, a colon and at least one character, and 17
    // characters are too many. Numbers may have no trailing text, and the flip needs both a frame
    // and a call.
    const Case cases[] = {
        {"DEMOS_CALLS_KEYS", "q"},       {"DEMOS_CALLS_KEYS", "0:q"},
        {"DEMOS_CALLS_KEYS", "5:"},      {"DEMOS_CALLS_KEYS", "5q"},
        {"DEMOS_CALLS_FRAMES", "ten"},   {"DEMOS_CALLS_SHOW", "3x"},
        {"DEMOS_CALLS_KEYS", "1:0123456789abcdefg"},
        {"DEMOS_CALLS_FLIP_RED", "5"},   {"DEMOS_CALLS_FLIP_RED", "0:3"},
        {"DEMOS_CALLS_FLIP_RED", "5:3x"},
    };
    // An output has to be named, because without one StartCallRecord returns true and records
    // nothing.
    setenv("DEMOS_CALLS_OUT", "/nonexistent-folder/calls.txt", 1);
    for (const Case& c : cases) {
        setenv(c.name, c.value, 1);
        EXPECT_FALSE(StartCallRecord()) << c.name << "=" << c.value;
        EXPECT_FALSE(RecordingCalls());
        // Each case must meet only its own bad setting, and the last check below must meet none.
        unsetenv(c.name);
    }
    // Well-formed, but the record cannot be written.
    EXPECT_FALSE(StartCallRecord());
    unsetenv("DEMOS_CALLS_OUT");
}

TEST(CallRecordTest, WithoutAnOutputNothingIsRecorded)
{
    unsetenv("DEMOS_CALLS_OUT");
    EXPECT_TRUE(StartCallRecord());
    EXPECT_FALSE(RecordingCalls());
    // Calls and frame ends must be harmless while nothing is recorded. A true "last" here would
    // make a recorder press Escape in a program nobody asked to end.
    RecordEnd();
    EXPECT_FALSE(EndRecordedFrame().last);
}

TEST(CallRecordTest, FramesAreDigestedShownAndEndedWhereAsked)
{
    // mkstemp writes the chosen name over the X's, so this must be a writable array.
    char path[] = "/tmp/call-record-XXXXXX";
    int descriptor = mkstemp(path);
    ASSERT_NE(descriptor, -1);
    // Only the name is needed from here on; the recorder opens the file itself.
    close(descriptor);
    setenv("DEMOS_CALLS_OUT", path, 1);
    setenv("DEMOS_CALLS_FRAMES", "2", 1);
    setenv("DEMOS_CALLS_KEYS", "1:qa,2:w", 1);
    setenv("DEMOS_CALLS_SHOW", "2", 1);
    setenv("DEMOS_CALLS_FLIP_RED", "2:1", 1);
    ASSERT_TRUE(StartCallRecord());

    // Only call 1 of frame 2 is named to have its red flipped.
    EXPECT_EQ(RedToRecord(0.5), 0.5);
    RecordEnd();
    FrameEnd first = EndRecordedFrame();
    EXPECT_STREQ(first.characters, "qa");
    EXPECT_FALSE(first.last);

    // No call of frame 2 is recorded yet, so this red would belong to call 0 and stays as it is.
    EXPECT_EQ(RedToRecord(0.5), 0.5);
    RecordClear(0x4100u);
    // glClear was call 0, and the argument is evaluated before the color is added, so RedToRecord
    // sees call 1 and flips the last bit: 3fcf3831f3831f38 becomes 3fcf3831f3831f39.
    RecordColor3d(RedToRecord(0.24390243902439024), 1.0, -2.0);
    FrameEnd second = EndRecordedFrame();
    EXPECT_STREQ(second.characters, "w");
    EXPECT_TRUE(second.last);

    // Past the last frame nothing more is written.
    EXPECT_FALSE(RecordingCalls());
    RecordEnd();
    EndRecordedFrame();

    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    std::remove(path);
    // FNV-1a 64 of "glEnd\n" (the published algorithm: offset basis
    // cbf29ce484222325, prime 100000001b3), computed apart from this code.
    EXPECT_EQ(text.str().substr(0, 35), "frame 1 1 764cbeb764b2c963\ncall 2 0");
    // The shown calls come before their frame's line. The match stops before the digest of frame
    // 2, which is not checked here.
    EXPECT_NE(text.str().find("call 2 0 glClear e:00004100\n"
                              "call 2 1 glColor3d d:3fcf3831f3831f39 d:3ff0000000000000 "
                              "d:c000000000000000\n"
                              "frame 2 2 "),
              std::string::npos)
        << text.str();
    // "end 2" has to be the very end of the file, which shows that the glEnd and the frame end
    // made after it wrote nothing.
    EXPECT_EQ(text.str().substr(text.str().size() - 6), "end 2\n");
}

} // namespace
