// No audio device: the layer learns it on its own thread after the first
// command has answered 0, so, as under Wine, every command answers 0; SDL
// is asked once per run, and its reason printed once on stderr however
// often the command comes.
#include "media_test_support.h"

#include "program_facts.h"
#include "win32.h"

#include <SDL.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Sends the process's stderr to a file for as long as it lives.
class CapturedStderr {
public:
    explicit CapturedStderr(const std::string& path)
    {
        std::fflush(stderr);
        saved = dup(2);
        int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, 2);
        close(file);
    }
    ~CapturedStderr()
    {
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
    }

private:
    int saved;
};

int CountOccurrences(const std::string& text, const std::string& word)
{
    int count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        ++count;
    }
    return count;
}

TEST_F(MediaTest, NoDeviceIsAnErrorReportedOnce)
{
    WriteFile(kSoundtrackFile, NoiseWav(441, 31));
    std::string log = workDir + "/stderr.txt";
    {
        CapturedStderr captured(log);
        for (int i = 0; i < 100; ++i) {
            ASSERT_EQ(SettledAnswer(kSoundtrackCommand),
                      0u);
        }
    }
    Bytes bytes = ReadFile(log);
    std::string text(bytes.begin(), bytes.end());
    // SDL's own words for the driver it does not know, and ours around them.
    EXPECT_EQ(CountOccurrences(text, kNoSuchAudioDriver), 1) << text;
    EXPECT_EQ(CountOccurrences(text, "media: "), 1) << text;
}

// A device that would not open is not asked for again in the run: on a
// machine without sound every attempt costs a search for a card.
TEST_F(MediaTest, NoDeviceIsNotAskedForAgain)
{
    WriteFile(kSoundtrackFile, NoiseWav(441, 32));
    setenv("SDL_DISKAUDIOFILE", workDir.c_str(), 1); // a folder: the disk driver fails
    UseAudioDriver("disk");
    EXPECT_EQ(SettledAnswer(kSoundtrackCommand), 0u);
    std::remove(diskOutput.c_str());
    setenv("SDL_DISKAUDIOFILE", diskOutput.c_str(), 1);
    EXPECT_EQ(SettledAnswer(kSoundtrackCommand), 0u);
    EXPECT_EQ(FileSize(diskOutput), 0u) << "the device was opened after all";
    UseDiskAudio();
    EXPECT_EQ(SettledAnswer(kSoundtrackCommand), 0u);
    WaitForDiskFrames(441);
    EXPECT_GE(FileSize(diskOutput), 441u * 4) << "a new run finds the device";
}

// Files are looked at on every command until one plays: a file that appears
// or is repaired is taken at the next call.
struct RepairCase {
    const char* name;
    Bytes broken;
    bool writeBroken;
    MCIERROR whileBroken;
};

const RepairCase kRepairCases[] = {
    {"MissingFileAppears", {}, false, MCIERR_FILE_NOT_FOUND},
    {"BrokenFileIsRepaired", {'R', 'I', 'F', 'F'}, true, MCIERR_INVALID_FILE},
};

class FileRepairTest : public MediaTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(FileRepairTest, IsNoticedAtTheNextCall)
{
    if (GetParam().writeBroken) {
        WriteFile(kSoundtrackFile, GetParam().broken);
    }
    ASSERT_EQ(SettledAnswer(kSoundtrackCommand), GetParam().whileBroken);
    ASSERT_EQ(SettledAnswer(kSoundtrackCommand), GetParam().whileBroken);
    WriteFile(kSoundtrackFile, NoiseWav(441, 34));
    EXPECT_EQ(SettledAnswer(kSoundtrackCommand), 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, FileRepairTest, ::testing::ValuesIn(kRepairCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
