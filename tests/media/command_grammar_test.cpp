// The words of the command: what is accepted and what each refusal returns.
// With no audio device, a command that got as far as a playable file says
// kMciErrorDeviceUnavailable; any other code means it stopped before.
#include "media_test_support.h"

#include "media_command.h"

namespace {

struct GrammarCase {
    const char* name;
    const char* command; // null for a null command
    MCIERROR expected;
};

const GrammarCase kGrammarCases[] = {
    {"NullCommand", nullptr, kMciErrorUnrecognizedCommand},
    {"Empty", "", kMciErrorUnrecognizedCommand},
    {"OnlyBlanks", "  \t  ", kMciErrorUnrecognizedCommand},
    {"OtherVerb", "stop song.wav", kMciErrorUnrecognizedCommand},
    {"OpenVerb", "open song.wav", kMciErrorUnrecognizedCommand},
    {"VerbRunIntoPath", "playsong.wav", kMciErrorUnrecognizedCommand},
    {"LongerVerb", "plays song.wav", kMciErrorUnrecognizedCommand},
    {"UnclosedQuote", "play \"song.wav", kMciErrorUnrecognizedCommand},
    {"NoFile", "play", kMciErrorMissingFileName},
    {"NoFileTrailingBlanks", "play \t ", kMciErrorMissingFileName},
    {"EmptyQuotedFile", "play \"\"", kMciErrorMissingFileName},
    {"ExtraWords", "play song.wav extra words", kMciErrorUnrecognizedKeyword},
    {"WaitFlag", "play song.wav wait", kMciErrorUnrecognizedKeyword},
    {"NotifyFlag", "play song.wav notify", kMciErrorUnrecognizedKeyword},
    {"FromPosition", "play song.wav from 0", kMciErrorUnrecognizedKeyword},
    {"TextAfterQuote", "play \"song.wav\"x", kMciErrorUnrecognizedKeyword},
    {"UnquotedSpaces", "play my song.wav", kMciErrorUnrecognizedKeyword},
    {"Lower", "play song.wav", kMciErrorDeviceUnavailable},
    {"Upper", "PLAY song.wav", kMciErrorDeviceUnavailable},
    {"Mixed", "pLaY song.wav", kMciErrorDeviceUnavailable},
    {"BlanksAround", " \tplay \t song.wav \t", kMciErrorDeviceUnavailable},
    {"QuotedWithSpaces", "play \"my song.wav\"", kMciErrorDeviceUnavailable},
    {"QuotedThenBlanks", "play \"song.wav\"  ", kMciErrorDeviceUnavailable},
    {"MissingFile", "play other.wav", kMciErrorFileNotFound},
    {"NewlineInPath", "play song.wav\n", kMciErrorFileNotFound},
};

class CommandGrammarTest : public MediaTest, public ::testing::WithParamInterface<GrammarCase> {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        WriteFile("song.wav", NoiseWav(441, 1));
        WriteFile("my song.wav", NoiseWav(441, 2));
    }
};

TEST_P(CommandGrammarTest, GivesItsCodeEveryTime)
{
    const GrammarCase& c = GetParam();
    EXPECT_EQ(mciSendStringA(c.command, nullptr, 0, nullptr), c.expected);
    EXPECT_EQ(mciSendStringA(c.command, nullptr, 0, nullptr), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandGrammarTest, ::testing::ValuesIn(kGrammarCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MediaErrorCodes, AreDistinctAndNonZero)
{
    const MCIERROR codes[] = {kMciErrorUnrecognizedCommand, kMciErrorMissingFileName,
                              kMciErrorUnrecognizedKeyword, kMciErrorFileNotFound,
                              kMciErrorInvalidFile,         kMciErrorDeviceUnavailable,
                              kMciErrorTooManySounds};
    for (std::size_t i = 0; i < std::size(codes); ++i) {
        EXPECT_NE(codes[i], 0u);
        for (std::size_t j = i + 1; j < std::size(codes); ++j) {
            EXPECT_NE(codes[i], codes[j]) << i << " and " << j;
        }
    }
}

// The return buffer: an empty string whenever there is room for one, and
// never a byte written when there is not.
struct BufferCase {
    const char* name;
    const char* command;
    bool giveBuffer;
    UINT length;
    bool expectCleared;
};

const BufferCase kBufferCases[] = {
    {"PlaysWithBuffer", "play song.wav", true, 8, true},
    {"PlaysWithOneByte", "play song.wav", true, 1, true},
    {"PlaysWithZeroLength", "play song.wav", true, 0, false},
    {"PlaysWithNullBuffer", "play song.wav", false, 8, false},
    {"RefusedWithBuffer", "stop song.wav", true, 8, true},
    {"RefusedWithZeroLength", "stop song.wav", true, 0, false},
    {"RefusedWithNullBuffer", nullptr, false, 8, false},
};

class ReturnBufferTest : public MediaTest, public ::testing::WithParamInterface<BufferCase> {};

TEST_P(ReturnBufferTest, HoldsAnEmptyStringOrIsUntouched)
{
    const BufferCase& c = GetParam();
    WriteFile("song.wav", NoiseWav(441, 3));
    UseDiskAudio();
    char buffer[9] = "xxxxxxxx";
    // Any window value is accepted: without "notify" none is ever used.
    HWND window = reinterpret_cast<HWND>(std::uintptr_t{0x1234});
    mciSendStringA(c.command, c.giveBuffer ? buffer : nullptr, c.length, window);
    EXPECT_STREQ(buffer, c.expectCleared ? "" : "xxxxxxxx");
    EXPECT_EQ(buffer[1], 'x') << "only the terminator is written";
}

INSTANTIATE_TEST_SUITE_P(Buffers, ReturnBufferTest, ::testing::ValuesIn(kBufferCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaTest, PlayingCommandSucceedsWithADevice)
{
    WriteFile("song.wav", NoiseWav(441, 4));
    UseDiskAudio();
    char buffer[4] = "xyz";
    EXPECT_EQ(mciSendStringA("play song.wav", buffer, sizeof buffer, nullptr), 0u);
    EXPECT_STREQ(buffer, "");
}

} // namespace
