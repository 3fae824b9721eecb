// 16-bit stereo PCM WAVs of noise (some cut short) and files that are no
// sound at all, for the media cases.
#include "media_files.h"

#include "wav_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr unsigned kRate = 44100;
constexpr unsigned kFrameBytes = 4; // 16-bit stereo
constexpr unsigned kWhole = ~0u;

struct MediaFile {
    const char* name;
    const char* text;      // a text file when not null
    unsigned milliseconds; // a WAV of that much noise otherwise,
    unsigned keepBytes;    // written only up to that many bytes (cut short)
};

const MediaFile kFiles[] = {
    {"mci-found.wav", nullptr, 100, kWhole},
    {"mci-cut-in-samples.wav", nullptr, 100, 44 + 1000},
    {"mci-cut-in-header.wav", nullptr, 100, 30},
    {"mci-empty.wav", "", 0, 0},
    {"mci-text.wav", "This is a plain text file, not a sound.\n", 0, 0},
    {"mci-no-extension", nullptr, 100, kWhole},
    {"mci-keyword.wav", nullptr, 100, kWhole},
    {"mci-again.wav", nullptr, 300, kWhole},
    {"mci-case.wav", nullptr, 100, kWhole},
};

// That many milliseconds of noise as a WAV (wav_file.h), cut after keepBytes bytes.
Bytes NoiseWav(unsigned milliseconds, unsigned keepBytes)
{
    Bytes samples(kRate * milliseconds / 1000 * kFrameBytes);
    unsigned state = 1;
    for (std::uint8_t& byte : samples) {
        state = state * 1664525u + 1013904223u;
        byte = std::uint8_t(state >> 24);
    }
    Bytes wav = MakeWav(WavLayout{1, 2, kRate, 16}, samples);
    wav.resize(std::min<std::size_t>(wav.size(), keepBytes));
    return wav;
}

bool Write(const char* folder, const MediaFile& wanted)
{
    std::string path = folder[0] ? std::string(folder) + "/" + wanted.name : wanted.name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::printf("media file %s cannot be written\n", path.c_str());
        return false;
    }
    if (wanted.text) {
        std::fputs(wanted.text, file);
    } else {
        Bytes wav = NoiseWav(wanted.milliseconds, wanted.keepBytes);
        std::fwrite(wav.data(), 1, wav.size(), file);
    }
    bool written = std::ferror(file) == 0;
    written = std::fclose(file) == 0 && written;
    if (!written) {
        std::printf("media file %s not written whole\n", path.c_str());
    }
    return written;
}

} // namespace

bool WriteMediaFile(const char* folder, const char* name)
{
    for (const MediaFile& file : kFiles) {
        if (std::strcmp(file.name, name) == 0) {
            return Write(folder, file);
        }
    }
    std::printf("no media file is called %s\n", name);
    return false;
}

bool WriteEveryMediaFile(const char* folder)
{
    bool all = true;
    for (const MediaFile& file : kFiles) {
        all = Write(folder, file) && all;
    }
    return all;
}
