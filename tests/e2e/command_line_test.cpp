// --help and --version as a person types them in a terminal: each program
// prints its usage or its name and version, in the form GNU programs give
// them, and ends with exit code 0, without opening a window, switching the
// screen mode or even connecting to a display; "--" ends the options; an
// answer that cannot be written is said on stderr with exit code 1; any
// other argument is left to the program, which runs as always.
#include "program_facts.h"
#include "program_session.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kAnswerMs = 10000;

struct OptionCase {
    const Program* program;
    std::vector<std::string> args;
    const char* name;
};

// What --version must say, line by line: the program, the package and the
// version, the copyright and the licence, the free software notice.
std::string VersionText(const Program& program)
{
    return std::string(program.name) + " (" + DEMOS_PACKAGE + ") " + DEMOS_VERSION + "\n" +
           DEMOS_COPYRIGHT + "\n" + "License " + DEMOS_LICENCE + ".\n" +
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

// What --help must say: the program, its keys and, for ylvento, where the
// soundtrack is looked for; at its end where to report faults and the home
// page.
void ExpectUsage(const Program& program, const std::string& output)
{
    EXPECT_EQ(output.rfind(std::string("Usage: ") + program.name + " ", 0), 0u) << output;
    EXPECT_NE(output.find("Escape"), std::string::npos) << output;
    EXPECT_NE(output.find("--version"), std::string::npos) << output;
    std::string ending = std::string("\nReport faults to: <") + DEMOS_BUG_ADDRESS + ">\n" +
                         DEMOS_PACKAGE + " home page: <" + DEMOS_HOME_PAGE + ">\n";
    EXPECT_GT(output.size(), ending.size()) << output;
    EXPECT_EQ(output.substr(output.size() - std::min(output.size(), ending.size())), ending)
        << output;
    if (program.takesKeys) {
        EXPECT_NE(output.find("q, a"), std::string::npos) << output;
        EXPECT_NE(output.find("w, s"), std::string::npos) << output;
        EXPECT_NE(output.find(kSoundtrackFile), std::string::npos) << output;
    }
    if (program.hasNotice) {
        EXPECT_NE(output.find("Enter"), std::string::npos) << output;
    }
}

// The answer the first of --help and --version asks for, and nothing else
// (no line about a display, nothing on stderr).
void ExpectAnswer(const OptionCase& c, const std::string& output)
{
    for (const std::string& arg : c.args) {
        if (arg == "--help") {
            ExpectUsage(*c.program, output);
            return;
        }
        if (arg == "--version") {
            EXPECT_EQ(output, VersionText(*c.program));
            return;
        }
    }
    FAIL() << "the case asks for no answer";
}

void RunAndExpectAnswer(const OptionCase& c, const std::vector<std::string>& environment)
{
    ChildProcess child = StartProgram(c.program->path, c.args, environment);
    ChildExit exit = WaitForExit(child, kAnswerMs);
    ASSERT_TRUE(exit.exited) << c.program->name << " did not end within " << kAnswerMs / 1000
                             << " s: " << ReadOutput(child);
    EXPECT_EQ(exit.signal, 0);
    EXPECT_EQ(exit.code, 0) << ReadOutput(child);
    ExpectAnswer(c, ReadOutput(child));
}

class InformationOption : public ::testing::TestWithParam<OptionCase> {};

TEST_P(InformationOption, AnswersWithoutADisplay)
{
    // No DISPLAY at all, and one that no server answers: a program that
    // tried to open either would say it cannot.
    RunAndExpectAnswer(GetParam(), {"DISPLAY="});
    RunAndExpectAnswer(GetParam(), {"DISPLAY=:97"});
}

TEST_P(InformationOption, LeavesTheTestDisplayAlone)
{
    Display* display = TestDisplay();
    ASSERT_NE(display, nullptr);
    ScreenSize before = CurrentScreenMode();
    // Every window made on the screen while the program runs is reported.
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True);

    RunAndExpectAnswer(GetParam(), {});

    XSync(display, False);
    int created = 0;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        created += event.type == CreateNotify ? 1 : 0;
    }
    XSelectInput(display, root, NoEventMask);
    XSync(display, True);
    EXPECT_EQ(created, 0) << "windows were made while the program answered";
    // Only a server that can switch modes could show a switch.
    if (ScreenModeCheckable()) {
        ScreenSize after = CurrentScreenMode();
        EXPECT_EQ(after.width, before.width);
        EXPECT_EQ(after.height, before.height);
    }
}

std::vector<OptionCase> OptionCases()
{
    std::vector<OptionCase> cases;
    for (const Program* program : {&kYlvento, &kQuorvane}) {
        cases.push_back({program, {"--help"}, "help"});
        cases.push_back({program, {"--version"}, "version"});
        cases.push_back({program, {"other", "--version", "--help"}, "first_answer_wins"});
        cases.push_back({program, {"--help", "--", "--version"}, "before_the_end_of_options"});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, InformationOption, ::testing::ValuesIn(OptionCases()),
                         [](const ::testing::TestParamInfo<OptionCase>& info) {
                             return std::string(info.param.program->name) + "_" + info.param.name;
                         });

// An answer that cannot be written: standard output is /dev/full, where
// every write fails with ENOSPC. The program says so on stderr, naming
// itself, and ends with 1.
TEST(InformationOption, AFailedWriteIsReportedWithExitCodeOne)
{
    for (const Program* program : {&kYlvento, &kQuorvane}) {
        for (const char* option : {"--help", "--version"}) {
            SCOPED_TRACE(std::string(program->name) + " " + option);
            ChildProcess child = StartProgram(
                "/bin/sh", {"-c", "exec \"$0\" \"$1\" >/dev/full", program->path, option},
                {"DISPLAY="});
            ChildExit exit = WaitForExit(child, kAnswerMs);
            ASSERT_TRUE(exit.exited) << ReadOutput(child);
            EXPECT_EQ(exit.signal, 0);
            EXPECT_EQ(exit.code, 1);
            EXPECT_EQ(ReadOutput(child),
                      std::string(program->name) + ": write error: No space left on device\n");
        }
    }
}

class OtherArguments : public ::testing::Test {
protected:
    void TearDown() override { EndIfRunning(session); }
    ProgramSession session;
};

// Other arguments change nothing: the program runs and quits as always.
TEST_F(OtherArguments, AreIgnored)
{
    StartRequest request;
    request.args = {"--frobnicate", "-h", "version"};
    Window window = StartToWindow(session, kYlvento, NativeLauncher(), request);
    ASSERT_NE(window, 0u);
    ExpectWindowCoversTheScreen(session, window);
    EndAs(session, window, Ending::EscapeKey);
    ExpectNormalQuit(session);
}

// After "--" even --help and --version are arguments like any other: the
// program runs.
TEST_F(OtherArguments, AfterTheEndOfOptionsAreIgnoredToo)
{
    StartRequest request;
    request.args = {"--", "--help", "--version"};
    Window window = StartToWindow(session, kYlvento, NativeLauncher(), request);
    ASSERT_NE(window, 0u);
    ExpectWindowCoversTheScreen(session, window);
    EndAs(session, window, Ending::EscapeKey);
    ExpectNormalQuit(session);
}

} // namespace
