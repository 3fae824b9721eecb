// The exit code the Wine tests read for a Windows program is the one
// Windows gives it, as the probe writes it to its file through the launcher
// (run_under_wine.sh), whatever the program prints: a program that writes
// "exit code <n>" texts and ends with another code, started as
// StartProgramUnderWine starts the programs; and a program started in the
// working folder asked for.
#include "temp_directory.h"
#include "wine_session.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

namespace {

const int kEndMs = 60000;

struct Case {
    const char* output; // what the program prints
    long code;          // the code it ends with
};

const Case kCases[] = {
    {"exit code 7\n", 3},
    {"call record: the exit code 7 is no report\n", 1},
    {"exit code 2\r\nexit code 1\r\n", 0},
    {"the last line says exit code 5", 6},
    {"exit code 1\n", 3221225794L}, // what a DLL that refused to start gives
};

class LaunchedUnderWine : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        RequireWine();
        if (!HasFatalFailure()) {
            StartWineSession();
        }
    }
    void TearDown() override
    {
        EndIfRunning(child);
        unlink(child.outputPath.c_str());
        EndWineProcesses();
    }
    ChildProcess child;
};

std::string EndsWithCodePath()
{
    return WindowsBuildDir() + "/tests/support/wine/probe/ends_with_code.exe";
}

} // namespace

TEST_P(LaunchedUnderWine, TheCodeReadIsTheProgramsOwn)
{
    const Case& c = GetParam();
    child = StartProbedUnderWine(EndsWithCodePath(),
                                 {std::string("DEMOS_TEST_OUTPUT=") + c.output,
                                  "DEMOS_TEST_EXIT_CODE=" + std::to_string(c.code)});
    ProgramEnd end = WaitForProgramEnd(child, kEndMs);
    ASSERT_TRUE(end.ended) << DescribeProgram(child);
    EXPECT_EQ(end.code, c.code) << DescribeProgram(child);
    // The text did reach the output, where it could have misled.
    std::string output = ReadOutput(child);
    std::string text = c.output;
    std::string lastLine = text.substr(0, text.find_first_of("\r\n"));
    EXPECT_NE(output.find(lastLine), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Outputs, LaunchedUnderWine, testing::ValuesIn(kCases));

// The launcher leaves the working folder it is started in to Wine, which
// starts the program there.
TEST(LaunchedUnderWineFolder, TheProgramStartsInTheFolderGiven)
{
    RequireWine();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    std::string folder = MakeTempDirectory();
    ASSERT_FALSE(folder.empty());
    // cmd's "cd" prints the working folder as Windows sees it.
    ChildProcess shell = StartUnderWine("cmd", {"/c", "cd"}, {}, folder);
    ChildExit end = WaitForExit(shell, kEndMs);
    std::string output = ReadOutput(shell);
    unlink(shell.outputPath.c_str());
    RemoveTree(folder);
    EXPECT_TRUE(end.exited) << output;
    std::string windowsFolder = "Z:" + folder;
    for (char& c : windowsFolder) {
        c = c == '/' ? '\\' : c;
    }
    EXPECT_NE(output.find(windowsFolder), std::string::npos) << output;
    EndWineProcesses();
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!TakeWineArguments(argc, argv)) {
        return 2;
    }
    return RUN_ALL_TESTS();
}
