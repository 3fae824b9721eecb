// The words of the command: what is accepted and what each refusal returns,
// with Windows' values. There is no audio device, which the layer learns on
// its own thread (as Wine does), so a command that got as far as a playable
// file answers 0; any other code means it stopped before.
#include "media_test_support.h"

#include "win32.h"

namespace {

constexpr MCIERROR kReached = 0;

struct GrammarCase {
    const char* name;
    const char* command; // null for a null command
    MCIERROR expected;
};

// Several rows fix the order of the checks. "play other.wav foo" expects the missing file to be
// reported, while "play song.wav foo" expects the keyword to be, so the file is looked for first.
// In "play my song.wav" the name ends at the first space, and "my" is refused for its lacking
// extension before the rest matters. An empty quoted name counts as a name without an extension,
// not as a missing name.
const GrammarCase kGrammarCases[] = {
    {"NullCommand", nullptr, MCIERR_MISSING_COMMAND_STRING},
    {"Empty", "", MCIERR_MISSING_COMMAND_STRING},
    {"OnlySpaces", "    ", MCIERR_MISSING_COMMAND_STRING},
    {"OtherVerb", "frob song.wav", MCIERR_UNRECOGNIZED_COMMAND},
    {"VerbRunIntoPath", "playsong.wav", MCIERR_UNRECOGNIZED_COMMAND},
    {"LongerVerb", "plays song.wav", MCIERR_UNRECOGNIZED_COMMAND},
    {"NoName", "play", MCIERR_MISSING_DEVICE_NAME},
    {"NoNameTrailingSpaces", "play   ", MCIERR_MISSING_DEVICE_NAME},
    {"UnclosedQuote", "play \"song.wav", MCIERR_NO_CLOSING_QUOTE},
    {"TextAfterQuote", "play \"song.wav\"x", MCIERR_EXTRA_CHARACTERS},
    {"EmptyQuotedName", "play \"\"", MCIERR_EXTENSION_NOT_FOUND},
    {"NoExtension", "play song", MCIERR_EXTENSION_NOT_FOUND},
    {"OtherExtension", "play song.mp3", MCIERR_EXTENSION_NOT_FOUND},
    {"TrailingDot", "play song.wav.", MCIERR_EXTENSION_NOT_FOUND},
    {"DotInFolderOnly", "play dir.wav/song", MCIERR_EXTENSION_NOT_FOUND},
    {"MissingFile", "play other.wav", MCIERR_FILE_NOT_FOUND},
    {"KeywordOnMissingFile", "play other.wav foo", MCIERR_FILE_NOT_FOUND},
    {"UnknownKeyword", "play song.wav foo", MCIERR_UNRECOGNIZED_KEYWORD},
    {"WaitKeyword", "play song.wav wait", MCIERR_UNRECOGNIZED_KEYWORD},
    {"KeywordAfterQuote", "play \"my song.wav\" foo", MCIERR_UNRECOGNIZED_KEYWORD},
    {"UnquotedSpaces", "play my song.wav", MCIERR_EXTENSION_NOT_FOUND},
    {"Lower", "play song.wav", kReached},
    {"Upper", "PLAY song.wav", kReached},
    {"Mixed", "pLaY song.wav", kReached},
    {"UpperExtension", "play SONG.WAV", kReached},
    {"SpacesAround", "  play   song.wav  ", kReached},
    {"Quoted", "play \"song.wav\"", kReached},
    {"QuotedWithSpaces", "play \"my song.wav\"", kReached},
    {"QuotedThenSpaces", "play \"song.wav\"  ", kReached},
};

class CommandGrammarTest : public MediaTest, public ::testing::WithParamInterface<GrammarCase> {
protected:
    // The base SetUp must come first: it enters the new directory that these relative paths are
    // written to. The names refused for their extension, such as "song", "song.mp3" and
    // "dir.wav/song", are real playable files here, so absence cannot explain the refusal.
    // "other.wav" is deliberately not written, as the missing-file rows rely on that.
    void SetUp() override
    {
        MediaTest::SetUp();
        WriteFile("song.wav", NoiseWav(441, 1));
        WriteFile("my song.wav", NoiseWav(441, 2));
        WriteFile("song", NoiseWav(441, 3));
        WriteFile("song.mp3", NoiseWav(441, 4));
        WriteFile("dir.wav/song", NoiseWav(441, 5));
    }
};

TEST_P(CommandGrammarTest, GivesItsCodeEveryTime)
{
    const GrammarCase& c = GetParam();
    EXPECT_EQ(SettledAnswer(c.command), c.expected);
    EXPECT_EQ(SettledAnswer(c.command), c.expected);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Commands, CommandGrammarTest, ::testing::ValuesIn(kGrammarCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The return buffer: an empty string whenever there is room for one, and
// never a byte written when there is not.
struct BufferCase {
    const char* name;
    const char* command;
    bool giveBuffer;
    // The length told to the call, independent of whether a buffer is given: the null-buffer rows
    // still pass 8.
    UINT length;
    bool expectCleared;
};

// Accepted and refused commands are held to the same rule. A length of 1 has room for just the
// terminator and must still be cleared; a length of 0 must leave even a real buffer alone.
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
    // The fixture starts without a device; this lets the "Plays" rows really play.
    UseDiskAudio();
    // Eight marks and a terminator fill the 9 bytes, so a length of 8 stays within the array.
    char buffer[9] = "xxxxxxxx";
    // Any window value is accepted: without "notify" none is ever used.
    HWND window = reinterpret_cast<HWND>(std::uintptr_t{0x1234});
    // The code returned is not checked here, as this test is about the buffer. In the null-buffer
    // rows the array is never passed, so what they exercise is the call coping with a null
    // pointer.
    mciSendStringA(c.command, c.giveBuffer ? buffer : nullptr, c.length, window);
    EXPECT_STREQ(buffer, c.expectCleared ? "" : "xxxxxxxx");
    // EXPECT_STREQ stops at the first terminator and would not notice the rest being zeroed.
    EXPECT_EQ(buffer[1], 'x') << "only the terminator is written";
}

INSTANTIATE_TEST_SUITE_P(Buffers, ReturnBufferTest, ::testing::ValuesIn(kBufferCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaTest, PlayingCommandSucceedsWithADevice)
{
    WriteFile("song.wav", NoiseWav(441, 4));
    UseDiskAudio();
    // Filled beforehand, so a buffer left untouched would fail the last check.
    char buffer[4] = "xyz";
    EXPECT_EQ(mciSendStringA("play song.wav", buffer, sizeof buffer, nullptr), 0u);
    EXPECT_STREQ(buffer, "");
}

} // namespace
