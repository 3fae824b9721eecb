// The soundtrack fuzzer's kept inputs, run by the suite under its
// sanitizers through the same entry as the fuzzer (tests/fuzz): every seed
// is a valid file and must decode; every hostile file (the fuzzer's finds
// and the hand-made ones, tests/fuzz/crashes) must be refused or decoded
// without a sanitizer report, and the known ones must be refused.
#include "media_test_support.h"
#include "soundtrack_input.h"

#include "win32.h"

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

// No audio device in these tests, which the layer learns on its own thread:
// a decoded sound answers 0, as with one.
constexpr MCIERROR kDecoded = 0;

std::vector<fs::path> FilesIn(const char* folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

unsigned PlayFile(const fs::path& path)
{
    Bytes bytes = ReadFile(path.string());
    return PlaySoundtrackInput(bytes.data(), bytes.size());
}

TEST_F(MediaTest, EverySeedOfTheFuzzerDecodes)
{
    std::vector<fs::path> seeds = FilesIn(FUZZ_SEEDS_DIR);
    ASSERT_GE(seeds.size(), 16u);
    for (const fs::path& seed : seeds) {
        EXPECT_EQ(PlayFile(seed), kDecoded) << seed.filename();
    }
}

// The hand-made files each once got past the layer; the others the fuzzer
// found may hold a sound that is now made safe.
TEST_F(MediaTest, EveryKeptHostileFileIsHandledSafely)
{
    // Played with their unsafe part made safe: floats made finite, a frame
    // cut short left out.
    const std::set<std::string> playedSafely = {
        "float-nan-and-infinity.wav", "empty-chunks-then-data.wav",
        "float-stereo-odd-data-length.wav", "pcm16-data-length-3.wav"};
    std::vector<fs::path> inputs = FilesIn(FUZZ_CRASHES_DIR);
    ASSERT_GE(inputs.size(), 12u);
    for (const fs::path& input : inputs) {
        std::string name = input.filename().string();
        unsigned answer = PlayFile(input);
        if (playedSafely.count(name) != 0) {
            EXPECT_EQ(answer, kDecoded) << name;
        } else if (name.rfind("fuzz-", 0) == 0) {
            EXPECT_TRUE(answer == kDecoded || answer == MCIERR_INVALID_FILE) << name;
        } else {
            EXPECT_EQ(answer, MCIERR_INVALID_FILE) << name;
        }
    }
}

} // namespace
