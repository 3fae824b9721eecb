// What is heard: SDL's disk audio driver writes everything the device plays
// to a file, which is compared sample for sample with the source.
#include "media_test_support.h"

#include "program_facts.h"
#include "win32.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::size_t kFramesPerSecond = 44100;

// Issues the command about once a millisecond, as a fast frame loop would,
// for at least minMs and until the disk output holds frames, at most 4 s.
void IssueCommands(const char* command, Uint64 minMs, const std::string& diskOutput,
                   std::size_t frames)
{
    Uint64 start = SDL_GetTicks64();
    for (;;) {
        Uint64 elapsed = SDL_GetTicks64() - start;
        if (elapsed >= 4000 || (elapsed >= minMs && FileSize(diskOutput) >= frames * 4)) {
            return;
        }
        ASSERT_EQ(mciSendStringA(command, nullptr, 0, nullptr), 0u);
        SDL_Delay(1);
    }
}

TEST_F(MediaTest, SoundtrackIsHeardAndRepeatsWhileCommandsGoOn)
{
    // 0.2 s, saved in another case than the program asks for it.
    Bytes pcm = StereoNoise(kFramesPerSecond / 5, 21);
    WriteFile(LowerCase(kSoundtrackFile), MakeWav(WavLayout{}, pcm));
    UseDiskAudio();
    IssueCommands(kSoundtrackCommand, 1000, diskOutput, 5 * pcm.size() / 4);
    PlayedCopies copies = FindCopies(StopAndReadDiskOutput(), FramesOf(pcm));
    EXPECT_GE(copies.whole, 3);
    EXPECT_TRUE(copies.restIsSilence) << "something other than whole copies was played";
}

TEST_F(MediaTest, CommandsWhilePlayingDoNotRestartIt)
{
    // 0.5 s of sound; commands for the first 0.3 s of it, then none.
    Bytes pcm = StereoNoise(kFramesPerSecond / 2, 22);
    WriteFile(kSoundtrackFile, MakeWav(WavLayout{}, pcm));
    UseDiskAudio();
    IssueCommands(kSoundtrackCommand, 300, diskOutput, 0);
    WaitForDiskFrames(pcm.size() / 4 + 8192);
    PlayedCopies copies = FindCopies(StopAndReadDiskOutput(), FramesOf(pcm));
    EXPECT_EQ(copies.whole, 1);
    EXPECT_TRUE(copies.restIsSilence) << "the sound was cut or started over";
}

// Windows closes the file's device at the end of the sound and opens the
// file again for the next play: a file gone by then is not found, and a
// file rewritten by then is played as it is now.
TEST_F(MediaTest, FileIsOpenedAgainAfterTheEnd)
{
    Bytes first = StereoNoise(kFramesPerSecond / 10, 23);
    Bytes second = StereoNoise(kFramesPerSecond / 10, 24);
    WriteFile(kSoundtrackFile, MakeWav(WavLayout{}, first));
    UseDiskAudio();
    ASSERT_EQ(SettledAnswer(kSoundtrackCommand), 0u);
    ASSERT_EQ(std::remove(kSoundtrackFile), 0);
    EXPECT_EQ(SettledAnswer(kSoundtrackCommand), 0u) << "still playing";
    WaitForDiskFrames(first.size() / 4 + 8192);
    EXPECT_EQ(SettledAnswer(kSoundtrackCommand), MCIERR_FILE_NOT_FOUND);
    WriteFile(kSoundtrackFile, MakeWav(WavLayout{}, second));
    EXPECT_EQ(SettledAnswer(kSoundtrackCommand), 0u);
    WaitForDiskFrames(2 * first.size() / 4 + 2 * 8192);
    std::vector<std::uint32_t> output = StopAndReadDiskOutput();
    EXPECT_EQ(FindCopies(output, FramesOf(first)).whole, 1);
    EXPECT_EQ(FindCopies(output, FramesOf(second)).whole, 1);
}

// 22.05 kHz mono 8-bit: resampled, widened and copied to both channels.
TEST_F(MediaTest, OtherFormatsAreConvertedForTheDevice)
{
    constexpr std::size_t kSourceFrames = 22050 * 3 / 10;
    constexpr double kAmplitude = 100.0;
    Bytes samples(kSourceFrames);
    for (std::size_t i = 0; i < kSourceFrames; ++i) {
        double phase = 2 * M_PI * 441.0 * double(i) / 22050;
        samples[i] = std::uint8_t(128.5 + kAmplitude * SDL_sin(phase));
    }
    WriteFile(kSoundtrackFile, MakeWav(WavLayout{1, 1, 22050, 8}, samples));
    UseDiskAudio();
    ASSERT_EQ(SettledAnswer(kSoundtrackCommand), 0u);
    WaitForDiskFrames(2 * kSourceFrames + 8192);
    std::vector<std::uint32_t> output = StopAndReadDiskOutput();

    std::size_t first = output.size(), last = 0, unequalChannels = 0;
    int peak = 0;
    for (std::size_t i = 0; i < output.size(); ++i) {
        auto left = std::int16_t(output[i] & 0xFFFF);
        auto right = std::int16_t(output[i] >> 16);
        unequalChannels += left != right;
        if (left != 0) {
            first = std::min(first, i);
            last = i;
            peak = std::max(peak, std::abs(int(left)));
        }
    }
    EXPECT_EQ(unequalChannels, 0u);
    ASSERT_LT(first, last);
    double seconds = double(last - first + 1) / kFramesPerSecond;
    EXPECT_NEAR(seconds, 0.3, 0.01);
    EXPECT_NEAR(peak, kAmplitude * 256, kAmplitude * 256 * 0.1);
}

// One sound at a time: while one file plays, another is refused as by a
// sound card that cannot mix, and is played once the first has ended.
TEST_F(MediaTest, AnotherFileWaitsForTheEndOfTheFirst)
{
    Bytes first = StereoNoise(kFramesPerSecond / 5, 25);
    Bytes second = StereoNoise(kFramesPerSecond / 10, 26);
    WriteFile("first.wav", MakeWav(WavLayout{}, first));
    WriteFile("second.wav", MakeWav(WavLayout{}, second));
    UseDiskAudio();
    ASSERT_EQ(SettledAnswer("play first.wav"), 0u);
    EXPECT_EQ(SettledAnswer("play second.wav"), MCIERR_WAVE_OUTPUTSINUSE);
    EXPECT_EQ(SettledAnswer("play missing.wav"), MCIERR_FILE_NOT_FOUND);
    EXPECT_EQ(SettledAnswer("play first.wav"), 0u);
    WaitForDiskFrames(first.size() / 4 + 8192);
    EXPECT_EQ(SettledAnswer("play second.wav"), 0u);
    WaitForDiskFrames((first.size() + second.size()) / 4 + 2 * 8192);
    std::vector<std::uint32_t> output = StopAndReadDiskOutput();
    PlayedCopies firstCopies = FindCopies(output, FramesOf(first));
    EXPECT_EQ(firstCopies.whole, 1);
    EXPECT_EQ(FindCopies(output, FramesOf(second)).whole, 1);
}

// A file of silence sounds as silence, whatever its format, and samples
// that are no numbers are heard as silence too: nothing from outside the
// file reaches the speakers.
struct SilentFile {
    const char* name;
    WavLayout layout;
    std::uint32_t sampleBits; // each sample's bytes, little-endian
};

const SilentFile kSilentFiles[] = {
    {"Pcm24Zeros", {1, 2, 44100, 24}, 0},
    {"Unsigned8BitMidpoint", {1, 1, 22050, 8}, 0x80},
    {"FloatZeros", {3, 2, 44100, 32}, 0},
    {"FloatQuietNan", {3, 2, 44100, 32}, 0x7FC00000u},
    {"FloatNegativeNan", {3, 1, 48000, 32}, 0xFFC00001u},
};

class SilenceTest : public MediaTest, public ::testing::WithParamInterface<SilentFile> {};

TEST_P(SilenceTest, IsHeardAsSilence)
{
    const SilentFile& c = GetParam();
    constexpr std::size_t kFrames = 4410;
    std::size_t sampleBytes = c.layout.bits / 8;
    Bytes data(kFrames * c.layout.channels * sampleBytes);
    for (std::size_t at = 0; at < data.size(); at += sampleBytes) {
        for (std::size_t i = 0; i < sampleBytes; ++i) {
            data[at + i] = std::uint8_t(c.sampleBits >> (8 * i));
        }
    }
    WriteFile(kSoundtrackFile, MakeWav(c.layout, data));
    UseDiskAudio();
    ASSERT_EQ(SettledAnswer(kSoundtrackCommand), 0u);
    std::size_t heard = kFrames * kFramesPerSecond / c.layout.rate;
    WaitForDiskFrames(heard);
    std::vector<std::uint32_t> output = StopAndReadDiskOutput();
    ASSERT_GE(output.size(), heard);
    std::size_t loud = std::count_if(output.begin(), output.end(), [](std::uint32_t f) { return f != 0; });
    EXPECT_EQ(loud, 0u) << "frames that are not silence, of " << output.size();
}

INSTANTIATE_TEST_SUITE_P(Files, SilenceTest, ::testing::ValuesIn(kSilentFiles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
