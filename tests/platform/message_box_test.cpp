// Where no box can be shown (no display to show it on), MessageBoxA still
// returns as dismissed and leaves caption and text, in UTF-8, on stderr.
#include "win32.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void RemoveFolderWithZenity(const std::string& folder)
{
    unlink((folder + "/zenity").c_str());
    rmdir(folder.c_str());
}

// Shows the notice where no display answers and exits with whether it was
// answered OK; removes the given folder (with its zenity) first.
void ShowNoticeAndExit(const std::string& folderToRemove = "")
{
    setenv("DISPLAY", ":249", 1);
    unsetenv("WAYLAND_DISPLAY");
    int answer =
        MessageBoxA(nullptr, "\xCA\xEB\xE8\xEA\xE0\xE9 Q-A", "Notice", MB_OK | MB_ICONINFORMATION);
    if (!folderToRemove.empty()) {
        RemoveFolderWithZenity(folderToRemove);
    }
    std::exit(answer == IDOK ? 0 : 1);
}

// A folder holding a zenity that shows nothing and answers "pressed OK", as
// the real one does on a desktop whose display has gone: SDL hands it the
// box when it cannot draw one itself, and reports what it answers.
std::string FolderWithSilentZenity()
{
    char folder[] = "/tmp/silent-zenity-XXXXXX";
    if (!mkdtemp(folder)) {
        return "";
    }
    std::string program = std::string(folder) + "/zenity";
    FILE* file = std::fopen(program.c_str(), "w");
    if (!file) {
        return "";
    }
    std::fputs("#!/bin/sh\nexit 0\n", file);
    std::fclose(file);
    chmod(program.c_str(), 0755);
    return folder;
}

} // namespace

TEST(MessageBoxDeathTest, WithoutADisplayTheTextGoesToStandardError)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ShowNoticeAndExit(), ::testing::ExitedWithCode(0), "Notice: Кликай Q-A");
}

TEST(MessageBoxDeathTest, WithoutADisplayAnAnsweringZenityDoesNotSwallowTheText)
{
    std::string folder = FolderWithSilentZenity();
    ASSERT_FALSE(folder.empty());
    std::string path = folder + ":" + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe death test runs this test again in its child, which so
    // makes a folder of its own: the child removes that one before it ends.
    EXPECT_EXIT(
        {
            setenv("PATH", path.c_str(), 1);
            ShowNoticeAndExit(folder);
        },
        ::testing::ExitedWithCode(0), "Notice: Кликай Q-A");
    RemoveFolderWithZenity(folder);
}
