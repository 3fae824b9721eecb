// The programs as a user gets them from the release artifacts: installed
// from the Debian package into a clean Debian root and started there by
// name from PATH, and the Windows programs of one bitness unpacked from the
// zip and started under Wine, as Windows starts a program (through the Wine
// tests' probe, which reports Windows' own exit code). Either way quorvane's
// notice comes first, then a lit picture, and Escape ends the program with
// exit code 1.
//
//   released_programs_test --root=<clean root>
//                          --zip=<Windows zip> --unpack-into=<folder>
//                          [Wine's arguments, see wine_session.h; --windows-dir
//                          names the bitness's folder inside the unpacked zip,
//                          --wine-probe the probe of a Windows build of it]
#include "child_process.h"
#include "demo_programs.h"
#include "wine_session.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Wine's first start in a prefix takes seconds; these only bound a hang.
const int kStartMs = 60000;
const int kChangeMs = 15000;

std::string cleanRoot;  // --root=
std::string windowsZip; // --zip=
std::string unpackInto; // --unpack-into=

struct Released {
    const char* name;
    bool hasNotice;
};
const Released kReleased[] = {{"quorvane", true}, {"ylvento", false}};

// The program started by name, the way a shell in the root would find it.
ChildProcess StartInstalled(const Released& program)
{
    const char* display = std::getenv("DISPLAY");
    return StartProgram("/usr/sbin/chroot",
                        {cleanRoot, "/usr/bin/env", "-i", "PATH=/usr/local/bin:/usr/bin:/bin",
                         "HOME=/root", std::string("DISPLAY=") + (display ? display : ""),
                         program.name},
                        {"LD_PRELOAD="});
}

// Past the notice (quorvane), a lit picture, then Escape, after which the
// window is gone.
void ExpectLitFrameAndEscapeEnds(const Released& program, ChildProcess& child)
{
    if (program.hasNotice) {
        ASSERT_TRUE(DismissNotice(kStartMs)) << "no notice, or it did not go: " << ReadOutput(child);
    }
    Window window = WaitForWindowNamed(kWindowTitle, kStartMs);
    ASSERT_NE(window, 0u) << "no window: " << ReadOutput(child);
    EXPECT_TRUE(WaitUntil([&] { return IsMapped(window) && LitShare(window) > 0.0; }, kChangeMs))
        << "the picture stays black";
    ASSERT_TRUE(PressUntilGone(window, XK_Escape)) << "Escape did not end the program";
}

class ReleasedProgram : public ::testing::TestWithParam<Released> {
protected:
    void TearDown() override
    {
        if (child.pid > 0) {
            WaitForExit(child, 0); // kills what a failed check left running
        }
        std::remove(child.outputPath.c_str());
        if (ModeSwitchAvailable()) {
            SetScreenMode({1280, 1024});
        }
    }
    ChildProcess child;
};

class FromDebianPackage : public ReleasedProgram {};
class FromWindowsZip : public ReleasedProgram {
protected:
    // Unpacked afresh for the suite, as a user would, with Python's zipfile.
    static void SetUpTestSuite()
    {
        ASSERT_FALSE(windowsZip.empty() || unpackInto.empty()) << "no --zip or --unpack-into given";
        ChildProcess unpack = StartProgram(
            "/bin/sh", {"-c", "rm -rf \"$1\" && python3 -m zipfile -e \"$2\" \"$1\"", "unpack",
                        unpackInto, windowsZip});
        ChildExit end = WaitForExit(unpack, kStartMs);
        ASSERT_TRUE(end.exited && end.code == 0) << "unpacking failed: " << ReadOutput(unpack);
        std::remove(unpack.outputPath.c_str());
    }

    void TearDown() override
    {
        EndIfRunning(child);
        ReleasedProgram::TearDown();
    }
};

std::string NameOf(const ::testing::TestParamInfo<Released>& info)
{
    return info.param.name;
}

} // namespace

TEST_P(FromDebianPackage, RunsFromPathLitAndEscapeQuitsWithCodeOne)
{
    ASSERT_FALSE(cleanRoot.empty()) << "no --root given";
    child = StartInstalled(GetParam());
    ExpectLitFrameAndEscapeEnds(GetParam(), child);
    if (HasFatalFailure()) {
        return;
    }
    ChildExit end = WaitForExit(child, kStartMs);
    ASSERT_TRUE(end.exited) << "still running";
    EXPECT_EQ(end.signal, 0);
    EXPECT_EQ(end.code, 1) << ReadOutput(child);
}

TEST_P(FromWindowsZip, RunsUnderWineLitAndEscapeQuitsWithCodeOne)
{
    RequireWine();
    if (HasFatalFailure() || ::testing::Test::HasFailure()) {
        return;
    }
    child = StartProgramUnderWine(Program{GetParam().name, "", false, false});
    ExpectLitFrameAndEscapeEnds(GetParam(), child);
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(WaitUntil([&] { return HasEnded(child); }, kStartMs))
        << "still running: " << DescribeProgram(child);
    EXPECT_EQ(ProgramExitCode(child), 1) << DescribeProgram(child);
}

INSTANTIATE_TEST_SUITE_P(Both, FromDebianPackage, ::testing::ValuesIn(kReleased), NameOf);
INSTANTIATE_TEST_SUITE_P(Both, FromWindowsZip, ::testing::ValuesIn(kReleased), NameOf);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--root=", 7) == 0) {
            cleanRoot = argv[i] + 7;
        } else if (std::strncmp(argv[i], "--zip=", 6) == 0) {
            windowsZip = argv[i] + 6;
        } else if (std::strncmp(argv[i], "--unpack-into=", 14) == 0) {
            unpackInto = argv[i] + 14;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (!TakeWineArguments(static_cast<int>(rest.size()), rest.data())) {
        return 2;
    }
    return RUN_ALL_TESTS();
}
