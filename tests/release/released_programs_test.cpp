// The programs as a user gets them from the release artifacts: installed
// from the Debian package into a clean Debian root and started there by
// name from PATH, and the Windows programs of one bitness unpacked from the
// zip, and the 32-bit ones as the Windows installer installed them
// (msi_test.py), started under Wine, as Windows starts a program (through
// the Wine tests' probe, which reports Windows' own exit code). Either way quorvane's
// notice comes first, then the window covering the screen with a lit
// picture, and Escape ends the program with exit code 1 and the user's mode
// back.
//
//   released_programs_test --root=<clean root> [--emulated]
//                          --zip=<Windows zip> --unpack-into=<folder>
//                          [Wine's arguments, see wine_session.h; --windows-dir
//                          names the bitness's folder inside the unpacked zip,
//                          or the folder the installer installed into,
//                          --wine-probe the probe of a Windows build of it]
//
// --emulated: the root is of another architecture, its programs run under
// qemu's user-mode emulation, Mesa's included, and every step takes many
// times as long; the bounds of a hang are widened to match.
#include "child_process.h"
#include "demo_programs.h"
#include "program_session.h"
#include "wine_session.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string cleanRoot;  // --root=
std::string windowsZip; // --zip=
std::string unpackInto; // --unpack-into=
bool emulated = false;  // --emulated

// Past the notice (quorvane), the window holding the keyboard and covering
// the screen, a lit picture, then Escape ends the program with exit code 1
// and the user's mode back (program_session.h).
void RunAsAUserDoes(ProgramSession& session, const Program& program, const Launcher& launcher)
{
    Window window = StartToWindow(session, program, launcher);
    ASSERT_NE(window, 0u);
    ExpectWindowCoversTheScreen(session, window);
    ExpectLitPicture(session, window);
    EndAs(session, window, Ending::EscapeKey);
    ExpectNormalQuit(session);
}

// Each program starts on the user's mode, whatever a test before left, and
// leaves the screen in it.
class ReleasedProgram : public ::testing::TestWithParam<const Program*> {
protected:
    void SetUp() override { RestoreDesktopMode(); }
    void TearDown() override
    {
        EndIfRunning(session);
        std::remove(session.process.outputPath.c_str());
        RestoreDesktopMode();
    }
    ProgramSession session;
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
        ChildExit end = WaitForExit(unpack, 60000);
        ASSERT_TRUE(end.exited && end.code == 0) << "unpacking failed: " << ReadOutput(unpack);
        std::remove(unpack.outputPath.c_str());
    }

    // Wine's desktop process records the mode the screen shows when it
    // starts as the one a program's restore returns to: the prefix's
    // processes of an earlier test go first.
    void SetUp() override
    {
        ReleasedProgram::SetUp();
        EndWineProcesses();
    }
};

// The installed programs: in the folder the installer made (--windows-dir),
// which a fixture fills (msi_test.py install) and empties again.
class FromWindowsInstaller : public FromWindowsZip {
protected:
    static void SetUpTestSuite() {}
};

// The launcher of the clean root's programs, with room for emulation.
Launcher RootLauncher()
{
    Launcher launcher = ChrootLauncher(cleanRoot);
    if (emulated) {
        launcher.startMs *= 5;
        launcher.changeMs *= 8;
    }
    return launcher;
}

std::string NameOf(const ::testing::TestParamInfo<const Program*>& info)
{
    return info.param->name;
}

} // namespace

TEST_P(FromDebianPackage, RunsFromPathLitAndEscapeQuitsWithCodeOne)
{
    ASSERT_FALSE(cleanRoot.empty()) << "no --root given";
    RunAsAUserDoes(session, *GetParam(), RootLauncher());
}

TEST_P(FromWindowsZip, RunsUnderWineLitAndEscapeQuitsWithCodeOne)
{
    RequireWine();
    if (HasFatalFailure() || ::testing::Test::HasFailure()) {
        return;
    }
    RunAsAUserDoes(session, *GetParam(), WineLauncher());
}

TEST_P(FromWindowsInstaller, RunsUnderWineLitAndEscapeQuitsWithCodeOne)
{
    RequireWine();
    if (HasFatalFailure() || ::testing::Test::HasFailure()) {
        return;
    }
    RunAsAUserDoes(session, *GetParam(), WineLauncher());
}

// quorvane first, as the release has always been tried.
INSTANTIATE_TEST_SUITE_P(Both, FromDebianPackage, ::testing::Values(&kQuorvane, &kYlvento), NameOf);
INSTANTIATE_TEST_SUITE_P(Both, FromWindowsZip, ::testing::Values(&kQuorvane, &kYlvento), NameOf);
INSTANTIATE_TEST_SUITE_P(Both, FromWindowsInstaller, ::testing::Values(&kQuorvane, &kYlvento),
                         NameOf);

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
        } else if (std::strcmp(argv[i], "--emulated") == 0) {
            emulated = true;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (!TakeWineArguments(static_cast<int>(rest.size()), rest.data())) {
        return 2;
    }
    return RUN_ALL_TESTS();
}
