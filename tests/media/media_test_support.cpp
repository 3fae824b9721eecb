/*
 * Makes noise sounds for the media command to play and turns what the disk driver wrote back into
 * frames that can be searched for them. Generated samples go through the WAV builder to a file;
 * the played output is read as bytes, packed into frames and matched against the source. The
 * fixture works on process-wide state, the current directory and SDL's environment variables, so
 * its set-up must run before the other helpers and its tear-down restores the directory.
 */
#include "media_test_support.h"

#include "media.h"
#include "test_seam.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

Bytes StereoNoise(std::size_t frames, std::uint32_t seed)
{
    Bytes pcm(frames * 4);
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < pcm.size(); i += 2) {
        state = state * 1664525u + 1013904223u;
        // The high half is taken because the low bits of such a generator repeat after short
        // periods.
        std::uint16_t sample = std::uint16_t(state >> 16);
        // Only the left sample is kept from zero; that is enough to make the whole frame differ
        // from silence.
        if (i % 4 == 0 && sample == 0) {
            sample = 1;
        }
        PutLe16(pcm, i, sample);
    }
    return pcm;
}

Bytes NoiseWav(std::size_t frames, std::uint32_t seed)
{
    return MakeWav(WavLayout{}, StereoNoise(frames, seed));
}

unsigned SettledAnswer(const char* command)
{
    mciSendStringA(command, nullptr, 0, nullptr);
    FinishMediaWork();
    // The first answer is dropped, since it may come before the file has been read.
    MCIERROR answer = mciSendStringA(command, nullptr, 0, nullptr);
    FinishMediaWork();
    return answer;
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    fs::path file(path);
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::string LowerCase(std::string_view path)
{
    std::string lower(path);
    for (char& c : lower) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

std::string UpperCase(std::string_view path)
{
    std::string upper(path);
    for (char& c : upper) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint64_t FileSize(const std::string& path)
{
    // With an error code a missing file gives 0 instead of throwing, so callers can poll before it
    // exists.
    std::error_code error;
    std::uint64_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

std::vector<std::uint32_t> FramesOf(const Bytes& pcm)
{
    // Bytes 01 00 02 00 become 0x00020001, left in the low half; an incomplete last frame is
    // dropped.
    std::vector<std::uint32_t> frames(pcm.size() / 4);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::uint8_t* b = &pcm[i * 4];
        frames[i] = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                    std::uint32_t(b[3]) << 24;
    }
    return frames;
}

// For sound {5,6,7} and output {0,5,6,7,5,6}, whole is 1 and restIsSilence stays true: the cut
// copy matches but isn't counted.
PlayedCopies FindCopies(const std::vector<std::uint32_t>& output,
                        const std::vector<std::uint32_t>& sound)
{
    PlayedCopies copies{0, true};
    std::size_t at = 0;
    while (at < output.size()) {
        if (output[at] == 0) {
            ++at;
            continue;
        }
        std::size_t left = output.size() - at;
        std::size_t span = std::min(left, sound.size());
        if (!std::equal(sound.begin(), sound.begin() + long(span), output.begin() + long(at))) {
            copies.restIsSilence = false;
            ++at;
            continue;
        }
        if (span == sound.size()) {
            ++copies.whole;
        }
        at += span;
    }
    return copies;
}

void MediaTest::SetUp()
{
    char* current = getcwd(nullptr, 0);
    previousDir = current;
    std::free(current);
    std::string pattern = (fs::temp_directory_path() / "media-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // mkdtemp has replaced the X's in place, so pattern now holds the real name.
    workDir = pattern;
    ASSERT_EQ(chdir(workDir.c_str()), 0);
    diskOutput = workDir + "/played.raw";
    UseAudioDriver(kNoSuchAudioDriver);
}

void MediaTest::TearDown()
{
    SeamResetMedia();
    EXPECT_EQ(chdir(previousDir.c_str()), 0);
    std::error_code ignored;
    fs::remove_all(workDir, ignored);
}

void MediaTest::UseAudioDriver(const char* driver)
{
    setenv("SDL_AUDIODRIVER", driver, 1);
    // The reset follows setenv so that the next opening of audio sees the new driver.
    SeamResetMedia();
}

void MediaTest::UseDiskAudio()
{
    setenv("SDL_DISKAUDIOFILE", diskOutput.c_str(), 1);
    UseAudioDriver("disk");
}

std::vector<std::uint32_t> MediaTest::StopAndReadDiskOutput()
{
    SeamResetMedia();
    return FramesOf(ReadFile(diskOutput));
}

void MediaTest::WaitForDiskFrames(std::size_t frames)
{
    // Running out of time is no failure here; the caller's own checks must notice missing frames.
    Uint64 deadline = SDL_GetTicks64() + 5000;
    while (FileSize(diskOutput) < frames * 4 && SDL_GetTicks64() < deadline) {
        SDL_Delay(10);
    }
}
