// Hostile soundtrack files end to end: the built ylvento (the sanitized one
// in a sanitizer build), started in a folder holding one, draws from its
// first frame on, goes on drawing, keeps its memory within a fixed bound
// and ends with 1 on Escape, with nothing from the sanitizers.
#include "program_facts.h"
#include "watched_program.h"
#include "wav_file.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

// The most the program may hold at its peak (VmHWM), a sanitized Debug
// build included: far below the gigabytes a file's size or claim would
// take if read whole, far above the program itself.
constexpr long kPeakResidentKibBound = 1024 * 1024;
constexpr std::uint64_t kGiB = std::uint64_t(1) << 30;

Bytes Canonical()
{
    Bytes samples(44100 * 4 / 4);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = std::uint8_t(i * 7);
    }
    return MakeWav(WavLayout{}, samples);
}

Bytes With16(std::size_t at, std::uint16_t value)
{
    Bytes wav = Canonical();
    PutLe16(wav, at, value);
    return wav;
}

Bytes With32(std::size_t at, std::uint32_t value)
{
    Bytes wav = Canonical();
    PutLe32(wav, at, value);
    return wav;
}

Bytes CutTo(std::size_t size)
{
    Bytes wav = Canonical();
    wav.resize(size);
    return wav;
}

// A canonical header claiming dataClaim bytes of samples, over a sparse body
// of bodySize bytes (nearly free on disk).
struct LargeFile {
    std::uint32_t dataClaim;
    std::uint64_t bodySize;
};

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// How the file (or what stands in its place) is made.
struct HostileCase {
    std::string name;
    std::function<void(const std::string& path)> make;
};

std::function<void(const std::string&)> Content(Bytes bytes)
{
    return [bytes](const std::string& path) { WriteBytes(path, bytes); };
}

std::function<void(const std::string&)> Large(LargeFile large)
{
    return [large](const std::string& path) {
        Bytes header = Canonical();
        header.resize(kDataAt);
        PutLe32(header, kDataSizeAt, large.dataClaim);
        PutLe32(header, kRiffSizeAt, 0xFFFFFFFFu);
        WriteBytes(path, header);
        ASSERT_EQ(truncate(path.c_str(), off_t(kDataAt + large.bodySize)), 0) << path;
    };
}

std::function<void(const std::string&)> Link(const char* target)
{
    return [target](const std::string& path) { ASSERT_EQ(symlink(target, path.c_str()), 0); };
}

std::vector<HostileCase> Cases()
{
    std::vector<HostileCase> cases = {
        {"EightGigabytes", Large({0xFFFFFFF0u, 8 * kGiB})},
        {"ClaimsFourGigabytesOverThree", Large({0xFFFFFF00u, 3 * kGiB})},
        {"ClaimsMoreThanTheFileHolds", Content(With32(kDataSizeAt, 0x7FFFFFFFu))},
        {"FormatChunkSizeZero", Content(With32(kFormatChunkAt + 4, 0))},
        {"FormatChunkSizeMax", Content(With32(kFormatChunkAt + 4, 0xFFFFFFFFu))},
        {"DataChunkSizeZero", Content(With32(kDataSizeAt, 0))},
        {"DataChunkSizeMax", Content(With32(kDataSizeAt, 0xFFFFFFFFu))},
        {"RiffSizeZero", Content(With32(kRiffSizeAt, 0))},
        {"RiffSizeMax", Content(With32(kRiffSizeAt, 0xFFFFFFFFu))},
        {"TruncatedHeader", Content(CutTo(kFormatTagAt + 7))},
        {"TruncatedSamples", Content(CutTo(kDataAt + 1001))},
        {"Fifo", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }},
        {"LinkToDevZero", Link("/dev/zero")},
        {"LinkToDevUrandom", Link("/dev/urandom")},
        {"LinkToItself", Link("YlventoRainM2.WAV")},
        {"Directory", [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0); }},
    };
    // Each format field at 0 and at its largest value.
    const std::pair<const char*, std::size_t> fields16[] = {
        {"FormatTag", kFormatTagAt}, {"Channels", kChannelsAt},
        {"BlockAlign", kBlockAlignAt}, {"Bits", kBitsAt}};
    for (const auto& [field, at] : fields16) {
        cases.push_back({std::string(field) + "Zero", Content(With16(at, 0))});
        cases.push_back({std::string(field) + "Max", Content(With16(at, 0xFFFF))});
    }
    const std::pair<const char*, std::size_t> fields32[] = {{"Rate", kRateAt},
                                                            {"ByteRate", kByteRateAt}};
    for (const auto& [field, at] : fields32) {
        cases.push_back({std::string(field) + "Zero", Content(With32(at, 0))});
        cases.push_back({std::string(field) + "Max", Content(With32(at, 0xFFFFFFFFu))});
    }
    // The fuzzer's kept inputs, each as the soundtrack.
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(FUZZ_CRASHES_DIR)) {
        kept.push_back(entry.path());
    }
    std::sort(kept.begin(), kept.end());
    for (const fs::path& input : kept) {
        std::ifstream in(input, std::ios::binary);
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string name = "Kept_" + input.stem().string();
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c) && c != '_'; }, '_');
        cases.push_back({name, Content(bytes)});
    }
    return cases;
}

// The program's peak resident memory (VmHWM) in KiB, or -1.
long PeakResidentKib(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

class HostileSoundtrack : public WatchedProgramTest<::testing::TestWithParam<HostileCase>> {};

} // namespace

TEST_P(HostileSoundtrack, FramesGoOnMemoryStaysBoundedAndEscapeQuits)
{
    directory = MakeTempDirectory();
    ASSERT_FALSE(directory.empty());
    ASSERT_EQ(mkdir((directory + "/" + std::string(kSoundtrackFolder)).c_str(), 0755), 0);
    ASSERT_NO_FATAL_FAILURE(GetParam().make(directory + "/" + kSoundtrackFile));

    watched = StartWatched(kYlvento, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"},
                           directory);
    ASSERT_NO_FATAL_FAILURE(StartRendering(watched));
    unsigned long long before = ReadStats(watched).frames;
    SleepMs(1500);
    EXPECT_GE(ReadStats(watched).frames, before + 10) << "frames stopped";
    long peak = PeakResidentKib(watched.process.pid);
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, kPeakResidentKibBound) << "KiB at the peak";
    EndAs(watched, 0, Ending::EscapeKey);
    ExpectNormalQuit(watched);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSoundtrack, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             return info.param.name;
                         });
