// The Windows build of both programs under Wine, on the test display, met
// as a user meets it (program_session.h): quorvane's notice first, then one
// borderless window at the top-left corner in the programs' screen mode, a
// lit picture, and Escape or the window manager's close request ending the
// program with exit code 1 and the user's mode back. X11 shows the windows,
// the screen mode and the pixels; the probe tells the Win32 class, the style
// bits and the notice's text.
#include "demo_programs.h"
#include "program_facts.h"
#include "program_session.h"
#include "temp_directory.h"
#include "wav_file.h"
#include "wine_session.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

const char kBoxClass[] = "#32770"; // the system's dialog class, which message boxes use

const unsigned long kPopup = 0x80000000ul;
const unsigned long kCaption = 0x00C00000ul; // border and dialog frame
const unsigned long kThickFrame = 0x00040000ul;

// The window as X and as the Windows side see it: covering the screen in
// the programs' mode, of their class, a popup without frame, shown and
// holding the keyboard.
void ExpectTheProgramsWindow(const ProgramSession& session, Window window)
{
    ExpectWindowCoversTheScreen(session, window);

    std::vector<ProbedWindow> windows = ProbeWindows(kWindowTitle);
    ASSERT_EQ(windows.size(), 1u) << "one window titled " << kWindowTitle;
    const ProbedWindow& seen = windows[0];
    EXPECT_EQ(seen.className, kWindowClass);
    EXPECT_EQ(seen.x, 0);
    EXPECT_EQ(seen.y, 0);
    EXPECT_EQ(seen.width, kProgramMode.width);
    EXPECT_EQ(seen.height, kProgramMode.height);
    EXPECT_EQ(seen.style & kPopup, kPopup) << std::hex << seen.style;
    EXPECT_EQ(seen.style & (kCaption | kThickFrame), 0u) << std::hex << seen.style;
    EXPECT_TRUE(seen.visible);
    EXPECT_TRUE(seen.foreground);
}

// Each test runs its programs in a Wine session of its own, started on the
// user's mode and ended with the test. A program a failed check left running
// is killed, and cannot give the screen back its mode; the tear-down does,
// for the tests that follow.
class UnderWine : public ::testing::Test {
protected:
    void SetUp() override
    {
        RequireWine();
        if (HasFatalFailure()) {
            return;
        }
        // Wine's desktop process records the mode the screen shows when it
        // starts as the one a program's restore returns to.
        RestoreDesktopMode();
        StartWineSession();
    }
    void TearDown() override
    {
        EndIfRunning(session);
        EndWineProcesses();
        std::remove(session.process.outputPath.c_str());
        RestoreDesktopMode();
        if (!scratch.empty()) {
            RemoveTree(scratch);
        }
    }
    ProgramSession session;
    std::string scratch; // a folder of the test's own, removed at the end
};

class WineLifecycle : public UnderWine, public ::testing::WithParamInterface<SessionCase> {};

} // namespace

TEST_P(WineLifecycle, RunsFullScreenLitAndQuitsWithCodeOneRestoringTheMode)
{
    const SessionCase& c = GetParam();
    Window window = StartToWindow(session, *c.program, WineLauncher());
    ASSERT_NE(window, 0u);
    ExpectTheProgramsWindow(session, window);
    ExpectLitPicture(session, window);
    EndAs(session, window, c.ending);
    ExpectNormalQuit(session);
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, WineLifecycle,
                         ::testing::ValuesIn(CasesOf({Ending::EscapeKey, Ending::CloseRequest})),
                         SessionCaseName);

// Under a Russian locale Wine's ANSI code page is Windows-1251, so the
// notice reads as Russian, its text as the user reads it; Return and Escape
// both only dismiss it.
class WineNotice : public UnderWine, public ::testing::WithParamInterface<unsigned long> {};

TEST_P(WineNotice, ShowsTheRussianTextAndTheKeyOnlyDismissesIt)
{
    ASSERT_FALSE(RussianLocale().empty()) << "no --wine-locale given";
    StartRequest russian;
    russian.environment = RussianLocale();
    StartSession(session, kQuorvane, WineLauncher(), russian);
    Window box = WaitForNoticeAlone(session);
    ASSERT_NE(box, 0u);
    std::vector<ProbedWindow> boxes = ProbeWindows(kNoticeCaption);
    ASSERT_EQ(boxes.size(), 1u) << "one box captioned " << kNoticeCaption;
    EXPECT_EQ(boxes[0].className, kBoxClass);
    EXPECT_EQ(boxes[0].text, kNoticeTextUtf8);
    ASSERT_TRUE(PressUntilGone(box, GetParam())) << "the notice did not go away";

    Window window = WaitForWindowNamed(kWindowTitle, session.launcher.startMs);
    ASSERT_NE(window, 0u) << "the program did not go on: " << Describe(session);
    ExpectScreenBecomes(kProgramMode, session.launcher.changeMs);
    ASSERT_TRUE(WaitForForeground(kWindowTitle, session.launcher.changeMs));
    EndAs(session, window, Ending::EscapeKey);
    ExpectNormalQuit(session);
}

INSTANTIATE_TEST_SUITE_P(ReturnAndEscape, WineNotice, ::testing::Values(XK_Return, XK_Escape),
                         [](const ::testing::TestParamInfo<unsigned long>& info) {
                             return std::string(info.param == XK_Return ? "Return" : "Escape");
                         });

// q turns ylvento's cloud of points into one line strip across the screen,
// which lights far more of it; a turns it back into points. The camera moves
// every frame, so the picture is compared by how much of it is lit.
TEST_F(UnderWine, YlventoKeysQAndAChangeThePicture)
{
    Window window = StartToWindow(session, kYlvento, WineLauncher());
    ASSERT_NE(window, 0u);
    const int kChangeMs = session.launcher.changeMs;
    double points = 0.0;
    ASSERT_TRUE(WaitUntil([&] { return (points = LitShare(window)) > 0.0; }, kChangeMs));

    TypeKey(XK_q);
    double strip = 0.0;
    EXPECT_TRUE(WaitUntil([&] { return (strip = LitShare(window)) > 4 * points; }, kChangeMs))
        << "lit share " << strip << " after q, " << points << " with points; "
        << DescribeKeyboardFocus();
    TypeKey(XK_a);
    double back = 1.0;
    EXPECT_TRUE(WaitUntil([&] { return (back = LitShare(window)) < strip / 4; }, kChangeMs))
        << "lit share " << back << " after a, " << strip << " with the strip";
    EndAs(session, window, Ending::EscapeKey);
    ExpectNormalQuit(session);
}

namespace {

struct SoundStats {
    double seconds = 0.0;
    double rms = 0.0;
    double frequency = 0.0;
};

// sox's own reading of a sound file: length, RMS amplitude and the rough
// frequency from zero crossings.
SoundStats MeasureSound(const std::string& path)
{
    ChildProcess sox = StartProgram(SOX_PATH, {path, "-n", "stat"});
    ChildExit end = WaitForExit(sox, 30000);
    std::string report = ReadOutput(sox);
    std::remove(sox.outputPath.c_str());
    EXPECT_TRUE(end.exited && end.code == 0) << report;
    SoundStats stats;
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        double value = std::atof(line.c_str() + colon + 1);
        if (line.compare(0, 7, "Length ") == 0) {
            stats.seconds = value;
        } else if (line.compare(0, 4, "RMS ") == 0 && line.find("amplitude") < colon) {
            stats.rms = value;
        } else if (line.compare(0, 6, "Rough ") == 0) {
            stats.frequency = value;
        }
    }
    return stats;
}

long FileSize(const std::string& path)
{
    struct stat info = {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// The capture as the default device left it. ALSA's file plugin writes a
// 44-byte WAV header when Wine opens the device and fills in the data length
// only when Wine closes it, at the end of a play or when a play is restarted;
// the next open truncates the file and starts again. So the file holds a
// whole recording only between a close and the next open, and that can be a
// few milliseconds: a finished recording is taken as it is then, never read
// later from the file.
struct Capture {
    std::string bytes;
    WavHeader header; // its data length 0 until the device is closed
};

Capture ReadCapture(const std::string& path)
{
    Capture capture;
    std::ifstream file(path, std::ios::binary);
    capture.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    capture.header = ReadWavHeader(reinterpret_cast<const unsigned char*>(capture.bytes.data()),
                                   capture.bytes.size());
    return capture;
}

// A finished recording of at least this long: its header counts the data,
// and all of that data is in the file (a read racing the next open's
// truncation comes back short).
bool HoldsFinishedRecording(const Capture& capture, double seconds)
{
    const WavHeader& header = capture.header;
    return header.canonical && header.byteRate > 0 &&
           header.dataBytes >= header.byteRate * seconds &&
           capture.bytes.size() >= kDataAt + header.dataBytes;
}

std::string Describe(const Capture& capture)
{
    std::ostringstream text;
    text << capture.bytes.size() << " bytes, the header counting " << capture.header.dataBytes
         << " data bytes at " << capture.header.byteRate << " bytes a second";
    return text.str();
}

// A second of a 440 Hz tone at half the full level: 16-bit mono at 22,050
// frames a second, through the tests' one WAV builder.
std::string ToneWav()
{
    const int rate = 22050;
    Bytes samples;
    for (int i = 0; i < rate; ++i) {
        double value = 0.5 * 32767.0 * std::sin(2.0 * M_PI * 440.0 * i / rate);
        auto sample = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value)));
        samples.push_back(static_cast<std::uint8_t>(sample));
        samples.push_back(static_cast<std::uint8_t>(sample >> 8));
    }
    Bytes wav = MakeWav(WavLayout{1, 1, rate, 16}, samples);
    return std::string(wav.begin(), wav.end());
}

// A folder to start ylvento in, with the soundtrack where the program asks
// for it (a second of a 440 Hz tone), and a home whose ALSA configuration
// makes the default device write what it plays to capture.wav. Wine's
// audio driver is ALSA (set when the prefix was made) and opens "default".
struct SoundStage {
    std::string folder;
    std::string soundtrack;
    std::string capture;
    std::vector<std::string> environment;
};

SoundStage MakeSoundStage()
{
    SoundStage stage;
    stage.folder = MakeTempDirectory();
    std::string home = stage.folder + "/home";
    mkdir((stage.folder + "/" + std::string(kSoundtrackFolder)).c_str(), 0755);
    mkdir(home.c_str(), 0755);
    stage.soundtrack = stage.folder + "/" + kSoundtrackFile;
    stage.capture = stage.folder + "/capture.wav";
    std::ofstream(stage.soundtrack, std::ios::binary) << ToneWav();
    std::ofstream(home + "/.asoundrc")
        << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" << stage.capture
        << "\"\n  format \"wav\"\n}\n";
    stage.environment = {"HOME=" + home};
    return stage;
}

} // namespace

// The play command reaches a real audio output: what the default device
// was given is the soundtrack's tone at the soundtrack's level.
TEST_F(UnderWine, YlventoPlaysItsSoundtrackFromTheCurrentFolder)
{
    const double kLeastHeard = 0.1; // seconds
    SoundStage stage = MakeSoundStage();
    scratch = stage.folder;
    ASSERT_GT(FileSize(stage.soundtrack), 44);
    StartRequest request;
    request.environment = stage.environment;
    request.workingDirectory = stage.folder;
    Window window = StartToWindow(session, kYlvento, WineLauncher(), request);
    ASSERT_NE(window, 0u);
    const int kStartMs = session.launcher.startMs;
    // The program is ended only once a finished recording was kept: ending
    // it while a play runs leaves the capture with its data uncounted.
    Capture capture;
    ASSERT_TRUE(WaitUntil(
        [&] { return HoldsFinishedRecording(capture = ReadCapture(stage.capture), kLeastHeard); },
        kStartMs))
        << "no finished recording of " << kLeastHeard << " s reached the audio output in "
        << kStartMs / 1000 << " s; the capture held " << Describe(capture);
    std::string heardPath = stage.folder + "/heard.wav";
    std::ofstream(heardPath, std::ios::binary)
        << capture.bytes.substr(0, kDataAt + capture.header.dataBytes);
    EndAs(session, window, Ending::EscapeKey);
    ExpectNormalQuit(session);

    SoundStats played = MeasureSound(stage.soundtrack);
    SoundStats heard = MeasureSound(heardPath);
    EXPECT_GE(heard.seconds, kLeastHeard) << "less than a tenth of a second was played";
    EXPECT_NEAR(heard.rms, played.rms, played.rms * 0.05);
    EXPECT_NEAR(heard.frequency, played.frequency, played.frequency * 0.05);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!TakeWineArguments(argc, argv)) {
        return 2;
    }
    return RUN_ALL_TESTS();
}
