// What the Windows programs tell Windows about themselves, checked under
// Wine: the version information, the icon and the manifest as Explorer's
// calls read them from the program file (the probe's --resources; the same
// resources are read byte by byte by tests/windows/resources_test.py); and
// both programs at 144 DPI (a display scaled to 150 %, Wine's LogPixels
// setting): the manifest declares them DPI-aware, so Windows neither scales
// their window nor its coordinates. The window is still 800 x 600 pixels
// at (0, 0), as X and the Windows side both see it, the display switches to
// 800 x 600, and Windows gives the window the 144 DPI with per-monitor
// awareness.
#include "demo_programs.h"
#include "program_session.h"
#include "wine_session.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr unsigned kScaledDpi = 144;
constexpr int kPerMonitorAware = 2;
const char kDesktopKey[] = "HKCU\\Control Panel\\Desktop";

// Runs Wine's reg with the arguments and waits for it; true when it
// reports success.
bool RunReg(const std::vector<std::string>& args)
{
    ChildProcess reg = StartUnderWine("reg", args);
    ChildExit end = WaitForExit(reg, 60000);
    std::string output = ReadOutput(reg);
    std::remove(reg.outputPath.c_str());
    EXPECT_TRUE(end.exited && end.code == 0) << "reg " << args[0] << ": " << output;
    return end.exited && end.code == 0;
}

class AtScaledDpi : public ::testing::TestWithParam<const Program*> {
protected:
    void SetUp() override
    {
        RequireWine();
        if (HasFatalFailure()) {
            return;
        }
        RestoreDesktopMode();
        // Wine reads the setting when a session starts: set it before.
        EndWineProcesses();
        scaled = RunReg({"add", kDesktopKey, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                         std::to_string(kScaledDpi), "/f"});
        ASSERT_TRUE(scaled);
        EndWineProcesses();
        StartWineSession();
    }
    void TearDown() override
    {
        EndIfRunning(session);
        EndWineProcesses();
        std::remove(session.process.outputPath.c_str());
        // The prefix's other tests run at Wine's own 96 DPI, which the
        // prefix had without the value.
        if (scaled) {
            RunReg({"delete", kDesktopKey, "/v", "LogPixels", "/f"});
            EndWineProcesses();
        }
        RestoreDesktopMode();
    }
    ProgramSession session;
    bool scaled = false;
};

// The value of the probe's first line "<key> <value>"; empty when there is
// none.
std::string Line(const std::string& output, const std::string& key)
{
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // The console ends each line with CR LF.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.compare(0, key.size() + 1, key + " ") == 0) {
            return line.substr(key.size() + 1);
        }
    }
    return "";
}

class ProgramFile : public ::testing::TestWithParam<const Program*> {
protected:
    void SetUp() override { RequireWine(); }
    void TearDown() override { EndWineProcesses(); }
};

TEST_P(ProgramFile, CarriesItsVersionIconAndManifest)
{
    if (HasFatalFailure()) {
        return;
    }
    const Program& program = *GetParam();
    std::string output = ProbeResources(WindowsProgramPath(program));
    ASSERT_FALSE(output.empty());
    const std::string version = DEMOS_VERSION;
    EXPECT_EQ(Line(output, "fixed"), version + ".0 " + version + ".0") << output;
    struct Expected {
        const char* name;
        std::string value;
    };
    const Expected strings[] = {
        {"FileVersion", version},
        {"ProductVersion", version},
        {"ProductName", DEMOS_PACKAGE},
        {"CompanyName", DEMOS_AUTHORS},
        {"LegalCopyright", std::string(DEMOS_COPYRIGHT) + ". MIT licence."},
        {"OriginalFilename", std::string(program.name) + ".exe"},
        {"InternalName", program.name},
    };
    for (const Expected& expected : strings) {
        EXPECT_EQ(Line(output, std::string("string ") + expected.name), expected.value)
            << expected.name << " in\n" << output;
    }
    EXPECT_EQ(Line(output, "string FileDescription").rfind(std::string(program.name) + ": ", 0),
              0u)
        << output;
    EXPECT_EQ(Line(output, "icons"), "1") << output;
    // Windows finds a picture of its own for every size the icon was drawn at.
    for (const char* size : {"16", "24", "32", "48", "64", "128", "256"}) {
        EXPECT_EQ(Line(output, std::string("icon ") + size), size) << output;
    }
    std::string manifest = Line(output, "manifest");
    EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos) << output;
    EXPECT_NE(manifest.find("true/pm"), std::string::npos) << output;
    // Windows 7 and Windows 10/11, the ends of the range it names.
    EXPECT_NE(manifest.find("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"), std::string::npos);
    EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ProgramFile, ::testing::Values(&kQuorvane, &kYlvento),
                         [](const ::testing::TestParamInfo<const Program*>& info) {
                             return std::string(info.param->name);
                         });

TEST_P(AtScaledDpi, TheWindowKeepsItsPixelsAndTheModeSwitches)
{
    Window window = StartToWindow(session, *GetParam(), WineLauncher());
    ASSERT_NE(window, 0u);
    // X's view: 800 x 600 at (0, 0), covering the screen in the programs' mode.
    ExpectWindowCoversTheScreen(session, window);

    std::vector<ProbedWindow> windows = ProbeWindows(kWindowTitle);
    ASSERT_EQ(windows.size(), 1u) << "one window titled " << kWindowTitle;
    const ProbedWindow& seen = windows[0];
    EXPECT_EQ(seen.dpi, kScaledDpi) << "the setting did not reach the program";
    EXPECT_EQ(seen.awareness, kPerMonitorAware);
    EXPECT_EQ(seen.x, 0);
    EXPECT_EQ(seen.y, 0);
    EXPECT_EQ(seen.width, kProgramMode.width);
    EXPECT_EQ(seen.height, kProgramMode.height);

    EndAs(session, window, Ending::EscapeKey);
    ExpectNormalQuit(session);
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, AtScaledDpi, ::testing::Values(&kQuorvane, &kYlvento),
                         [](const ::testing::TestParamInfo<const Program*>& info) {
                             return std::string(info.param->name);
                         });

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!TakeWineArguments(argc, argv)) {
        return 2;
    }
    return RUN_ALL_TESTS();
}
