// Faults met on the shared test display: a flood of typed characters, and
// every way the fly-through's soundtrack file can be missing or broken.
#include "demo_programs.h"
#include "watched_program.h"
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

// Escape ends the program with code 1 within a few seconds (a bound for a
// hang, not a speed goal), and the sanitizers had nothing to say.
void ExpectEscapeQuits(WatchedProgram& watched)
{
    TypeKey(XK_Escape);
    ChildExit end = WaitForExit(watched.process, 5000);
    std::string output = ReadOutput(watched.process);
    ASSERT_TRUE(end.exited) << "Escape did not end the program";
    EXPECT_EQ(end.signal, 0);
    EXPECT_EQ(end.code, 1) << output;
    EXPECT_FALSE(HasSanitizerReport(output)) << output;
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

// A test of one watched program, and of the scratch directory it may run
// in: whatever the test's outcome, the program is ended and the directory
// removed.
template <typename Base>
class WatchedProgramTest : public Base {
protected:
    void TearDown() override
    {
        EndIfRunning(watched);
        RemoveTree(directory);
    }
    WatchedProgram watched;
    std::string directory;
};

class KeyFlood : public WatchedProgramTest<::testing::TestWithParam<const Program*>> {};

} // namespace

// Bursts of 1,500 characters each. ylvento's q and a come in pairs and its
// w and s cancel out, so the flood leaves it drawing points; the other
// characters reach the scene and are ignored.
TEST_P(KeyFlood, FramesGoOnBetweenBurstsAndEscapeStillQuits)
{
    const Program& program = *GetParam();
    watched = StartWatched(program.path);
    StartRendering(program, watched);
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

// A canonical 16-bit stereo PCM WAV header for dataBytes of samples.
std::vector<std::uint8_t> WavHeader(std::uint32_t riffSize, std::uint32_t dataBytes)
{
    std::vector<std::uint8_t> bytes;
    auto text = [&](const char* s) { bytes.insert(bytes.end(), s, s + 4); };
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    auto u16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    text("RIFF");
    u32(riffSize);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);          // PCM
    u16(2);          // channels
    u32(44100);      // frames per second
    u32(44100 * 4);  // bytes per second
    u16(4);          // bytes per frame
    u16(16);         // bits per sample
    text("data");
    u32(dataBytes);
    return bytes;
}

// Half a second of a quiet square wave.
std::vector<std::uint8_t> ValidWav()
{
    const std::uint32_t frames = 22050;
    std::vector<std::uint8_t> bytes = WavHeader(36 + frames * 4, frames * 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        std::uint8_t high = (i / 50) % 2 ? 0x10 : 0xF0;
        bytes.insert(bytes.end(), {0x00, high, 0x00, high});
    }
    return bytes;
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
    bytes.resize(30);
    return bytes;
}

// The header and 1,000 bytes of a file whose header promises 88,200.
std::vector<std::uint8_t> TruncatedSamples()
{
    std::vector<std::uint8_t> bytes = ValidWav();
    bytes.resize(44 + 1000);
    return bytes;
}

std::vector<std::uint8_t> CorruptHeader()
{
    std::vector<std::uint8_t> bytes = ValidWav();
    // Zero channels, 13 bits per sample and a format tag no decoder knows.
    bytes[20] = 0x77;
    bytes[21] = 0x77;
    bytes[22] = 0;
    bytes[23] = 0;
    bytes[34] = 13;
    return bytes;
}

std::vector<std::uint8_t> HugeDeclaredLength()
{
    std::vector<std::uint8_t> bytes = WavHeader(0xFFFFFFF8u, 0xFFFFFFD4u);
    bytes.resize(bytes.size() + 4096, 0x20);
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
        ASSERT_EQ(mkdir((directory + "/holwen").c_str(), 0755), 0);
    }
    const std::string file = directory + "/holwen/YlventoRainM2.WAV";
    if (c.layout == Layout::DirectoryInstead) {
        ASSERT_EQ(mkdir(file.c_str(), 0755), 0);
    }
    if (c.content) {
        WriteFile(file, c.content());
    }

    watched = StartWatched(
        kYlvento.path, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"}, directory);
    StartRendering(kYlvento, watched);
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
    watched = StartWatched(launcher);
    ASSERT_NO_FATAL_FAILURE(StartRendering(kYlvento, watched));
    EXPECT_GE(ReadStats(watched).frames, 3u);
    ExpectEscapeQuits(watched);
}
