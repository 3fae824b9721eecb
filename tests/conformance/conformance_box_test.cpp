// Plays the person at the display for the suite's driven case: runs the
// suite command given after "--" with the case's name, presses Return in
// each box it shows, and expects the case to pass.
//
//   conformance_box_test -- <suite> [wine]          # our layer, or
//   conformance_box_test -- <loader> <suite.exe> wine
#include "child_process.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> suiteCommand;

const char kCaseName[] = "MessageBoxAnswersOkWhenDismissed";
const char kBoxCaption[] = "Conformance box";
constexpr int kBoxes = 2;

TEST(ConformanceBox, MessageBoxAnswersOkWhenDismissed)
{
    ASSERT_FALSE(suiteCommand.empty()) << "no suite command after --";
    std::vector<std::string> args(suiteCommand.begin() + 1, suiteCommand.end());
    args.push_back(kCaseName);
    // A sanitizer preload of ours has no business in a Windows process.
    ChildProcess suite = StartProgram(suiteCommand[0], args, {"LD_PRELOAD="});
    for (int box = 0; box < kBoxes; ++box) {
        // The box just dismissed is unmapped some time before its window is
        // destroyed, and has the same caption: wait for one that is shown.
        Window window = 0;
        WaitUntil([&] { return (window = FindWindowNamed(kBoxCaption)) != 0 && IsMapped(window); },
                  30000);
        ASSERT_TRUE(window != 0 && IsMapped(window))
            << "box " << box + 1 << " never came\n" << ReadOutput(suite);
        EXPECT_TRUE(PressUntilGone(window, XK_Return)) << "box " << box + 1 << " stayed";
    }
    ChildExit end = WaitForExit(suite, 30000);
    std::string output = ReadOutput(suite);
    EXPECT_TRUE(end.exited) << output;
    // Under Wine the loader's exit status is not the suite's: the wineserver
    // kills a process slow to leave after it has ended for Windows, and the
    // loader then ends by SIGKILL. The suite's own last line, printed only
    // when every case passed, is the verdict there.
    bool underWine = suiteCommand.back() == "wine";
    if (!underWine) {
        EXPECT_EQ(end.code, 0) << output;
    }
    EXPECT_NE(output.find("conformance: 1 cases passed"), std::string::npos) << output;
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--") {
            suiteCommand.assign(argv + i + 1, argv + argc);
            break;
        }
    }
    return RUN_ALL_TESTS();
}
