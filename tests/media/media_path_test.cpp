// How the file name of the command is found. There is no audio device (the
// layer learns it on its own thread and answers 0), so a path that reached
// a playable file answers 0,
// one that reached a file that is no WAV answers MCIERR_INVALID_FILE, and
// one that reached nothing answers MCIERR_FILE_NOT_FOUND.
#include "media_test_support.h"

#include "program_facts.h"
#include "win32.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr MCIERROR kReached = 0;

struct PathCase {
    const char* name;
    // "{dir}" stands for the name of the current directory, "{abs}" for its
    // absolute path and "{absback}" for that path with backslashes;
    // "{folder}" and "{name}" for the soundtrack's folder and file name as
    // the program writes them, "{file}" for the two joined by a slash,
    // "{FILE}" for that in upper case and "{stored}" for it in lower case,
    // the case the file has on disk here.
    const char* path;
    MCIERROR expected;
};

const PathCase kPathCases[] = {
    {"AsTheProgramWritesIt", "{file}", kReached},
    {"AsStoredOnDisk", "{stored}", kReached},
    {"AllUpperCase", "{FILE}", kReached},
    {"Backslash", "{folder}\\{name}", kReached},
    {"DotAndDoubledSeparators", ".\\{folder}//{name}", kReached},
    {"UpAndBackDown", "sub/../{file}", kReached},
    {"AboveTheCurrentDirectory", "../{dir}/{file}", kReached},
    {"FromTheRoot", "{abs}/{file}", kReached},
    {"FromTheRootWithBackslashes", "{absback}\\{folder}\\{name}", kReached},
    {"ThroughASymbolicLink", "link.wav", kReached},
    {"ExactNameWinsOverOtherCase", "dup/Case.wav", kReached},
    {"ExactNameWinsEvenWhenBroken", "dup/CASE.WAV", MCIERR_INVALID_FILE},
    {"EmptyFileIsFoundButInvalid", "empty.wav", MCIERR_INVALID_FILE},
    {"MissingFile", "{folder}/missing.WAV", MCIERR_FILE_NOT_FOUND},
    {"MissingDirectory", "nodir/{name}", MCIERR_FILE_NOT_FOUND},
    {"DirectoryWhereTheFileShouldBe", "Dir.WAV", MCIERR_FILE_NOT_FOUND},
    {"FileWhereADirectoryShouldBe", "plainfile/x.wav", MCIERR_FILE_NOT_FOUND},
    // Opening a pipe for reading would wait for a writer: it must not.
    {"NamedPipe", "pipe.wav", MCIERR_FILE_NOT_FOUND},
    {"DriveLetter", "C:\\{folder}\\{name}", MCIERR_FILE_NOT_FOUND},
    {"Folder", "{folder}", MCIERR_EXTENSION_NOT_FOUND},
    {"FolderWithSeparator", "{folder}/", MCIERR_EXTENSION_NOT_FOUND},
    {"CurrentFolder", ".", MCIERR_EXTENSION_NOT_FOUND},
    {"ParentFolder", "..", MCIERR_EXTENSION_NOT_FOUND},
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
        WriteFile(LowerCase(kSoundtrackFile), wav);
        WriteFile("dup/Case.wav", wav);
        WriteFile("dup/CASE.WAV", Bytes{'n', 'o', 't', ' ', 'w', 'a', 'v'});
        WriteFile("plainfile", wav);
        WriteFile("empty.wav", Bytes{});
        std::filesystem::create_directories("Dir.WAV");
        std::filesystem::create_directories("sub");
        std::filesystem::create_symlink(LowerCase(kSoundtrackFile), "link.wav");
        ASSERT_EQ(mkfifo("pipe.wav", 0600), 0);
    }
};

TEST_P(MediaPathTest, ResolvesAsWindowsWould)
{
    std::filesystem::path here(workDir);
    std::string path = Substitute(GetParam().path, "{file}", kSoundtrackFile);
    path = Substitute(path, "{stored}", LowerCase(kSoundtrackFile));
    path = Substitute(path, "{FILE}", UpperCase(kSoundtrackFile));
    path = Substitute(path, "{folder}", std::string(kSoundtrackFolder));
    path = Substitute(path, "{name}", std::string(kSoundtrackName));
    path = Substitute(path, "{dir}", here.filename().string());
    path = Substitute(path, "{absback}", Substitute(workDir, "/", "\\"));
    path = Substitute(path, "{abs}", workDir);
    // Quoted, so that names with spaces stay one word.
    std::string command = "play \"" + path + "\"";
    EXPECT_EQ(SettledAnswer(command.c_str()), GetParam().expected) << path;
}

INSTANTIATE_TEST_SUITE_P(Paths, MediaPathTest, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaTest, UnreadableFileIsNotFound)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root from reading";
    }
    WriteFile("locked.wav", NoiseWav(441, 9));
    ASSERT_EQ(chmod("locked.wav", 0), 0);
    EXPECT_EQ(SettledAnswer("play locked.wav"), MCIERR_FILE_NOT_FOUND);
}

} // namespace
