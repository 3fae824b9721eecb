// How the file text of the command is resolved. There is no audio device,
// so a path that reached a playable file answers kMciErrorDeviceUnavailable,
// one that reached a file that is no WAV answers kMciErrorInvalidFile, and
// one that reached nothing answers kMciErrorFileNotFound.
#include "media_test_support.h"

#include "media_command.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr MCIERROR kReached = kMciErrorDeviceUnavailable;

struct PathCase {
    const char* name;
    // "{dir}" stands for the name of the current directory, "{abs}" for its
    // absolute path and "{absback}" for that path with backslashes.
    const char* path;
    MCIERROR expected;
};

const PathCase kPathCases[] = {
    {"AsTheProgramWritesIt", "holwen/YlventoRainM2.WAV", kReached},
    {"AsStoredOnDisk", "holwen/ylventorainm2.wav", kReached},
    {"AllUpperCase", "HOLWEN/YLVENTORAINM2.WAV", kReached},
    {"Backslash", "holwen\\YlventoRainM2.WAV", kReached},
    {"DotAndDoubledSeparators", ".\\holwen//YlventoRainM2.WAV", kReached},
    {"UpAndBackDown", "sub/../holwen/YlventoRainM2.WAV", kReached},
    // ".." is applied to the text, as Windows does, so the directory it
    // cancels need not exist.
    {"UpThroughMissingDirectory", "nowhere/../holwen/YlventoRainM2.WAV", kReached},
    {"RepeatedUps", "holwen/../holwen/../HOLWEN/ylventoRAINm2.wav", kReached},
    {"AboveTheCurrentDirectory", "../{dir}/holwen/YlventoRainM2.WAV", kReached},
    {"FromTheRoot", "{abs}/holwen/YlventoRainM2.WAV", kReached},
    {"FromTheRootWithBackslashes", "{absback}\\holwen\\YlventoRainM2.WAV", kReached},
    {"TrailingDotsAndSpaces", "holwen/YlventoRainM2.WAV. .", kReached},
    {"ThroughASymbolicLink", "link.wav", kReached},
    // Windows-1251 text for "звук/дождь.WAV"; on disk is "Звук/Дождь.wav" in UTF-8.
    {"CyrillicInTheAnsiCodePage", "\xE7\xE2\xF3\xEA/\xE4\xEE\xE6\xE4\xFC.WAV", kReached},
    {"ExactNameWinsOverOtherCase", "dup/Case.wav", kReached},
    {"ExactNameWinsEvenWhenBroken", "dup/CASE.WAV", kMciErrorInvalidFile},
    // Of several names equal but for case, the first in byte order is taken.
    {"FirstInByteOrderOtherwise", "dup/case.wav", kMciErrorInvalidFile},
    {"EmptyFileIsFoundButInvalid", "empty.wav", kMciErrorInvalidFile},
    {"MissingFile", "holwen/missing.WAV", kMciErrorFileNotFound},
    {"MissingDirectory", "nodir/YlventoRainM2.WAV", kMciErrorFileNotFound},
    {"DirectoryWhereTheFileShouldBe", "Dir.WAV", kMciErrorFileNotFound},
    {"FileWhereADirectoryShouldBe", "plainfile/x.wav", kMciErrorFileNotFound},
    // Opening a pipe for reading would wait for a writer: it must not.
    {"NamedPipe", "pipe.wav", kMciErrorFileNotFound},
    {"DeviceFile", "/dev/zero", kMciErrorFileNotFound},
    {"StarIsNoPattern", "star/*.wav", kMciErrorFileNotFound},
    {"QuestionMarkIsNoPattern", "star/?.wav", kMciErrorFileNotFound},
    {"TrailingSeparator", "holwen/YlventoRainM2.WAV/", kMciErrorFileNotFound},
    {"EndsInDotDot", "holwen/..", kMciErrorFileNotFound},
    {"EndsInDot", "holwen/.", kMciErrorFileNotFound},
    {"OnlyDots", "...", kMciErrorFileNotFound},
    {"DriveLetter", "C:\\holwen\\YlventoRainM2.WAV", kMciErrorFileNotFound},
    {"NetworkShare", "\\\\server\\share\\YlventoRainM2.WAV", kMciErrorFileNotFound},
    {"ControlCharacter", "holwen/Ylvento\x01RainM2.WAV", kMciErrorFileNotFound},
};

std::string Substitute(std::string text, const std::string& key, const std::string& value)
{
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
        text.replace(at, key.size(), value);
        at += value.size();
    }
    return text;
}

class MediaPathTest : public MediaTest, public ::testing::WithParamInterface<PathCase> {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        Bytes wav = NoiseWav(441, 7);
        WriteFile("holwen/ylventorainm2.wav", wav);
        WriteFile("star/a.wav", wav);
        WriteFile("\xD0\x97\xD0\xB2\xD1\x83\xD0\xBA/\xD0\x94\xD0\xBE\xD0\xB6\xD0\xB4\xD1\x8C.wav",
                  wav);
        WriteFile("dup/Case.wav", wav);
        WriteFile("dup/CASE.WAV", Bytes{'n', 'o', 't', ' ', 'w', 'a', 'v'});
        WriteFile("plainfile", wav);
        WriteFile("empty.wav", Bytes{});
        std::filesystem::create_directories("Dir.WAV");
        std::filesystem::create_directories("sub");
        std::filesystem::create_symlink("holwen/ylventorainm2.wav", "link.wav");
        ASSERT_EQ(mkfifo("pipe.wav", 0600), 0);
    }
};

TEST_P(MediaPathTest, ResolvesAsWindowsWould)
{
    std::filesystem::path here(workDir);
    std::string path = Substitute(GetParam().path, "{dir}", here.filename().string());
    path = Substitute(path, "{absback}", Substitute(workDir, "/", "\\"));
    path = Substitute(path, "{abs}", workDir);
    // Quoted, so that names with spaces stay one word.
    std::string command = "play \"" + path + "\"";
    EXPECT_EQ(mciSendStringA(command.c_str(), nullptr, 0, nullptr), GetParam().expected) << path;
}

INSTANTIATE_TEST_SUITE_P(Paths, MediaPathTest, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaTest, PathLongerThanWindowsAllowsIsNotLookedFor)
{
    // 130 levels of "a/" and a name: 264 characters, over the 259 of Windows.
    std::string path;
    for (int i = 0; i < 130; ++i) {
        path += "a/";
    }
    std::string shorter = path.substr(0, 250) + "x.wav";
    path += "x.wav";
    WriteFile(path, NoiseWav(441, 8));
    WriteFile(shorter, NoiseWav(441, 8));
    EXPECT_EQ(mciSendStringA(("play " + path).c_str(), nullptr, 0, nullptr),
              kMciErrorFileNotFound);
    EXPECT_EQ(mciSendStringA(("play " + shorter).c_str(), nullptr, 0, nullptr),
              kMciErrorDeviceUnavailable);
}

TEST_F(MediaTest, UnreadableFileIsNotFound)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root from reading";
    }
    WriteFile("locked.wav", NoiseWav(441, 9));
    ASSERT_EQ(chmod("locked.wav", 0), 0);
    EXPECT_EQ(mciSendStringA("play locked.wav", nullptr, 0, nullptr), kMciErrorFileNotFound);
}

} // namespace
