// Helpers for the media command tests: noise to play (WAV files are written
// by the tests' shared builder, wav_file.h), a fresh current directory per
// test, and reading what SDL's disk audio driver played.
#pragma once

#include "wav_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The audio driver name given when a test wants no device at all: SDL knows
// no driver by it, so opening audio always fails.
constexpr const char* kNoSuchAudioDriver = "no-such-driver";

// 16-bit stereo noise in which no frame is silent, so every frame of it
// stands out from the silence around it.
Bytes StereoNoise(std::size_t frames, std::uint32_t seed);
// A valid 16-bit stereo 44.1 kHz WAV of that noise: the device's own format,
// so it is played sample for sample.
Bytes NoiseWav(std::size_t frames, std::uint32_t seed);

// The command's answer once the reading it started (if any) is over. The
// first command for a file not yet read answers 0 while it is read; what the
// file holds answers from the next command on.
unsigned SettledAnswer(const char* command);

// Writes the file, creating its directories.
void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);

// A path in lower or in upper case (ASCII): a file the program asks for by
// one spelling, found on disk by another.
std::string LowerCase(std::string_view path);
std::string UpperCase(std::string_view path);
std::uint64_t FileSize(const std::string& path);

// Frames of 16-bit stereo as one 32-bit value each; 0 is silence.
std::vector<std::uint32_t> FramesOf(const Bytes& pcm);

// Whole copies of the sound in the output, and whether everything else is
// silence (a copy cut short by the end of the output counts as silence).
struct PlayedCopies {
    int whole;
    bool restIsSilence;
};
PlayedCopies FindCopies(const std::vector<std::uint32_t>& output,
                        const std::vector<std::uint32_t>& sound);

// Each test runs in a new empty current directory, with the media command
// forgotten and no audio device unless it asks for one.
class MediaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets SDL_AUDIODRIVER and starts the media command afresh.
    void UseAudioDriver(const char* driver);
    // SDL's disk driver, writing what it plays to diskOutput.
    void UseDiskAudio();
    // Closes the device so diskOutput is complete, and returns its frames.
    std::vector<std::uint32_t> StopAndReadDiskOutput();
    // Waits (up to a few seconds) until the disk driver has written at least
    // this many frames.
    void WaitForDiskFrames(std::size_t frames);

    std::string workDir;
    std::string diskOutput;

private:
    std::string previousDir;
};
