// WAV files written byte by byte, for the tests that hand a soundtrack to
// the media command (tests/media, the conformance suite's media files) or
// to a whole program (tests/faults, tests/wine): the one builder of the
// fixtures, well-formed or deliberately broken, and the one reader of a
// canonical header. Header-only and plain C++, so that the conformance
// suite's Windows and browser builds use it too.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

struct WavLayout {
    std::uint16_t formatTag = 1; // PCM
    std::uint16_t channels = 2;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
};

// Offsets of fields in a canonical file ("fmt " of 16 bytes, then "data").
constexpr std::size_t kRiffSizeAt = 4;
constexpr std::size_t kFormatChunkAt = 12;
constexpr std::size_t kFormatTagAt = 20;
constexpr std::size_t kChannelsAt = 22;
constexpr std::size_t kRateAt = 24;
constexpr std::size_t kByteRateAt = 28;
constexpr std::size_t kBlockAlignAt = 32;
constexpr std::size_t kBitsAt = 34;
constexpr std::size_t kDataChunkAt = 36;
constexpr std::size_t kDataSizeAt = 40;
constexpr std::size_t kDataAt = 44;

inline void PutLe16(Bytes& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = std::uint8_t(value);
    bytes[at + 1] = std::uint8_t(value >> 8);
}

inline void PutLe32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    PutLe16(bytes, at, std::uint16_t(value));
    PutLe16(bytes, at + 2, std::uint16_t(value >> 16));
}

// A canonical RIFF WAVE file holding data.
inline Bytes MakeWav(const WavLayout& layout, const Bytes& data)
{
    Bytes wav(kDataAt, 0);
    const char* tags[] = {"RIFF", "WAVE", "fmt ", "data"};
    const std::size_t tagAt[] = {0, 8, kFormatChunkAt, kDataChunkAt};
    for (int i = 0; i < 4; ++i) {
        std::copy(tags[i], tags[i] + 4, wav.begin() + long(tagAt[i]));
    }
    std::uint16_t blockAlign = std::uint16_t(layout.channels * ((layout.bits + 7) / 8));
    PutLe32(wav, kRiffSizeAt, std::uint32_t(kDataAt - 8 + data.size()));
    PutLe32(wav, kFormatChunkAt + 4, 16);
    PutLe16(wav, kFormatTagAt, layout.formatTag);
    PutLe16(wav, kChannelsAt, layout.channels);
    PutLe32(wav, kRateAt, layout.rate);
    PutLe32(wav, kByteRateAt, layout.rate * blockAlign);
    PutLe16(wav, kBlockAlignAt, blockAlign);
    PutLe16(wav, kBitsAt, layout.bits);
    PutLe32(wav, kDataSizeAt, std::uint32_t(data.size()));
    wav.insert(wav.end(), data.begin(), data.end());
    return wav;
}

inline std::uint32_t GetLe32(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

// What a canonical header (as MakeWav writes it, and ALSA's file plugin)
// says; canonical false when the size bytes at bytes hold none.
struct WavHeader {
    bool canonical = false;
    std::uint32_t byteRate = 0;  // bytes a second
    std::uint32_t dataBytes = 0; // the data chunk's length as the header gives it
};

inline WavHeader ReadWavHeader(const unsigned char* bytes, std::size_t size)
{
    WavHeader header;
    auto tagIs = [&](std::size_t at, const char* tag) {
        return std::equal(tag, tag + 4, bytes + at);
    };
    if (size >= kDataAt && tagIs(0, "RIFF") && tagIs(8, "WAVE") && tagIs(kDataChunkAt, "data")) {
        header.canonical = true;
        header.byteRate = GetLe32(bytes + kByteRateAt);
        header.dataBytes = GetLe32(bytes + kDataSizeAt);
    }
    return header;
}
