// What the soundtrack command costs the frame loop once the first call has
// done its one-time work: while the sound plays, while its file is missing
// (looked for on every call, as Windows does), and while it is broken (found
// on every call, and known unchanged, so not decoded again).
//
// Audio goes to SDL's disk driver writing to /dev/null unless SDL_AUDIODRIVER
// says otherwise, so the numbers do not depend on a sound card.
#include "win32.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr const char* kPlaying = "play holwen/YlventoRainM2.WAV";
constexpr const char* kMissing = "play holwen/Missing.WAV";
constexpr const char* kBroken = "play holwen/Broken.WAV";

void PutLe(unsigned char* at, Uint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        at[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// Two seconds of 16-bit stereo silence at 44.1 kHz: what it sounds like
// does not change what a call costs.
bool WriteSoundtrack(const char* path)
{
    constexpr Uint32 kDataBytes = 2 * 44100 * 4;
    unsigned char header[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                                'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 2, 0};
    PutLe(header + 4, 36 + kDataBytes, 4);
    PutLe(header + 24, 44100, 4);
    PutLe(header + 28, 44100 * 4, 4);
    PutLe(header + 32, 4, 2);
    PutLe(header + 34, 16, 2);
    std::copy_n("data", 4, header + 36);
    PutLe(header + 40, kDataBytes, 4);
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    static const unsigned char silence[kDataBytes] = {};
    bool written = std::fwrite(header, sizeof header, 1, file) == 1 &&
                   std::fwrite(silence, sizeof silence, 1, file) == 1;
    return std::fclose(file) == 0 && written;
}

bool WriteText(const char* path, const char* text)
{
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    bool written = std::fputs(text, file) >= 0;
    return std::fclose(file) == 0 && written;
}

void BM_CommandWhilePlaying(benchmark::State& state)
{
    if (mciSendStringA(kPlaying, nullptr, 0, nullptr) != 0) {
        state.SkipWithError("the soundtrack does not play (no audio device?)");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(mciSendStringA(kPlaying, nullptr, 0, nullptr));
    }
}
BENCHMARK(BM_CommandWhilePlaying);

void BM_CommandWhileFileMissing(benchmark::State& state)
{
    if (mciSendStringA(kMissing, nullptr, 0, nullptr) != MCIERR_FILE_NOT_FOUND) {
        state.SkipWithError("the missing file was found");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(mciSendStringA(kMissing, nullptr, 0, nullptr));
    }
}
BENCHMARK(BM_CommandWhileFileMissing);

void BM_CommandWhileFileBroken(benchmark::State& state)
{
    if (mciSendStringA(kBroken, nullptr, 0, nullptr) != MCIERR_INVALID_FILE) {
        state.SkipWithError("the broken file was played");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(mciSendStringA(kBroken, nullptr, 0, nullptr));
    }
}
BENCHMARK(BM_CommandWhileFileBroken);

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "media-bench-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr || chdir(dir.c_str()) != 0 ||
        !fs::create_directory("holwen") || !WriteSoundtrack("holwen/YlventoRainM2.WAV") ||
        !WriteText("holwen/Broken.WAV", "not a sound")) {
        std::fprintf(stderr, "cannot prepare the soundtrack in %s\n", dir.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return 0;
}
