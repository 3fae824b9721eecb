// Faults met on the shared test display: a flood of typed characters, and
// every way the fly-through's soundtrack file can be missing or broken.
#include "demo_programs.h"
#include "program_facts.h"
#include "watched_program.h"
#include "wav_file.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Escape ends the program with code 1 (program_session.h: no signal, the
// sanitizers quiet, the user's mode back).
void ExpectEscapeQuits(WatchedProgram& watched)
{
    EndAs(watched, 0, Ending::EscapeKey);
    ExpectNormalQuit(watched);
}

// Types the text through XTest as fast as the server takes it: every event
// is queued at once and flushed in large batches.
void Flood(const std::string& text)
{
    Display* display = TestDisplay();
    KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    int sent = 0;
    for (char c : text) {
        bool upper = c >= 'A' && c <= 'Z';
        KeySym keysym = upper ? XK_a + (c - 'A') : static_cast<KeySym>(static_cast<unsigned char>(c));
        KeyCode code = XKeysymToKeycode(display, keysym);
        if (upper) {
            XTestFakeKeyEvent(display, shift, True, CurrentTime);
        }
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (upper) {
            XTestFakeKeyEvent(display, shift, False, CurrentTime);
        }
        if (++sent % 256 == 0) {
            XFlush(display);
        }
    }
    XSync(display, False);
}

class KeyFlood : public WatchedProgramTest<::testing::TestWithParam<const Program*>> {};

} // namespace

// Bursts of 1,500 characters each. ylvento's q and a come in pairs and its
// w and s cancel out, so the flood leaves it drawing points; the other
// characters reach the scene and are ignored.
TEST_P(KeyFlood, FramesGoOnBetweenBurstsAndEscapeStillQuits)
{
    const Program& program = *GetParam();
    watched = StartWatched(program);
    StartRendering(watched);
    if (HasFailure()) {
        return;
    }
    std::string burst;
    const std::string pattern = "qwasQWASxyz 19.,";
    while (burst.size() < 1500) {
        burst += pattern;
    }
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Flood(burst);
        unsigned long long afterBurst = ReadStats(watched).frames;
        EXPECT_TRUE(WaitForFrames(watched, afterBurst + 5, 15000))
            << "no frames after a burst of " << burst.size() << " characters";
    }
    ExpectEscapeQuits(watched);
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, KeyFlood, ::testing::Values(&kYlvento, &kQuorvane),
                         [](const ::testing::TestParamInfo<const Program*>& info) {
                             return std::string(info.param->name);
                         });

namespace {

// Half a second of a quiet square wave, 16-bit stereo at 44.1 kHz.
std::vector<std::uint8_t> ValidWav()
{
    Bytes samples;
    for (int i = 0; i < 22050; ++i) {
        std::uint8_t high = (i / 50) % 2 ? 0x10 : 0xF0;
        samples.insert(samples.end(), {0x00, high, 0x00, high});
    }
    return MakeWav(WavLayout{}, samples);
}

enum class Layout { ValidFile, NoDirectory, DirectoryInstead, FileContent };

struct SoundtrackCase {
    const char* name;
    Layout layout;
    std::vector<std::uint8_t> (*content)();
};

std::vector<std::uint8_t> Nothing()
{
    return {};
}

// Cut inside the format chunk.
std::vector<std::uint8_t> TruncatedHeader()
{
    std::vector<std::uint8_t> bytes = ValidWav();
    bytes.resize(kFormatTagAt + 10);
    return bytes;
}

// The header and 1,000 bytes of a file whose header promises 88,200.
std::vector<std::uint8_t> TruncatedSamples()
{
    std::vector<std::uint8_t> bytes = ValidWav();
    bytes.resize(kDataAt + 1000);
    return bytes;
}

std::vector<std::uint8_t> CorruptHeader()
{
    std::vector<std::uint8_t> bytes = ValidWav();
    // Zero channels, 13 bits per sample and a format tag no decoder knows.
    PutLe16(bytes, kFormatTagAt, 0x7777);
    PutLe16(bytes, kChannelsAt, 0);
    PutLe16(bytes, kBitsAt, 13);
    return bytes;
}

std::vector<std::uint8_t> HugeDeclaredLength()
{
    Bytes bytes = MakeWav(WavLayout{}, Bytes(4096, 0x20));
    PutLe32(bytes, kRiffSizeAt, 0xFFFFFFF8u);
    PutLe32(bytes, kDataChunkAt + 4, 0xFFFFFFD4u);
    return bytes;
}

std::vector<std::uint8_t> NotAWav()
{
    std::string text = "This is a text file, not a sound.\n";
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 500; ++i) {
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    return bytes;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

const SoundtrackCase kSoundtrackCases[] = {
    {"PlayableFile", Layout::ValidFile, ValidWav},
    {"MissingDirectory", Layout::NoDirectory, nullptr},
    {"DirectoryWhereTheFileShouldBe", Layout::DirectoryInstead, nullptr},
    {"EmptyFile", Layout::FileContent, Nothing},
    {"TruncatedHeader", Layout::FileContent, TruncatedHeader},
    {"TruncatedSamples", Layout::FileContent, TruncatedSamples},
    {"CorruptHeader", Layout::FileContent, CorruptHeader},
    {"HugeDeclaredLength", Layout::FileContent, HugeDeclaredLength},
    {"NotAWavFile", Layout::FileContent, NotAWav},
};

class Soundtrack : public WatchedProgramTest<::testing::TestWithParam<SoundtrackCase>> {};

} // namespace

// The play command goes out every frame and a failed file is looked for
// again every second, so the program runs past a few of those retries and
// must still be presenting frames and end normally on Escape. Sound goes to
// SDL's disk driver, which writes it to /dev/null.
TEST_P(Soundtrack, TheFlyThroughRendersOnAndQuitsNormally)
{
    const SoundtrackCase& c = GetParam();
    directory = MakeTempDirectory();
    ASSERT_FALSE(directory.empty());
    if (c.layout != Layout::NoDirectory) {
        ASSERT_EQ(mkdir((directory + "/" + std::string(kSoundtrackFolder)).c_str(), 0755), 0);
    }
    const std::string file = directory + "/" + kSoundtrackFile;
    if (c.layout == Layout::DirectoryInstead) {
        ASSERT_EQ(mkdir(file.c_str(), 0755), 0);
    }
    if (c.content) {
        WriteFile(file, c.content());
    }

    watched = StartWatched(
        kYlvento, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"}, directory);
    StartRendering(watched);
    if (!HasFailure()) {
        unsigned long long before = ReadStats(watched).frames;
        SleepMs(2500);
        EXPECT_GE(ReadStats(watched).frames, before + 10) << "frames stopped";
        ExpectEscapeQuits(watched);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Soundtrack, ::testing::ValuesIn(kSoundtrackCases),
                         [](const ::testing::TestParamInfo<SoundtrackCase>& info) {
                             return std::string(info.param.name);
                         });

namespace {

using FrameWatch = WatchedProgramTest<::testing::Test>;

} // namespace

// A program is often started through a launcher that gets the preload too:
// a shell script, as valgrind's own launcher is. The frame record must still
// be the program's, not taken by the launcher on its way through.
TEST_F(FrameWatch, FollowsTheProgramThroughALauncherScript)
{
    directory = MakeTempDirectory();
    const std::string launcher = directory + "/launch";
    {
        std::ofstream script(launcher);
        script << "#!/bin/sh\nexec \"" << kYlvento.path << "\"\n";
    }
    ASSERT_EQ(chmod(launcher.c_str(), 0755), 0);
    Program throughTheScript = kYlvento;
    throughTheScript.path = launcher.c_str();
    watched = StartWatched(throughTheScript);
    ASSERT_NO_FATAL_FAILURE(StartRendering(watched));
    EXPECT_GE(ReadStats(watched).frames, 3u);
    ExpectEscapeQuits(watched);
}
