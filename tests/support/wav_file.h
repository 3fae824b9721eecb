// WAV files written byte by byte, for the tests that hand a soundtrack to
// the media command (tests/media) or to a whole program (tests/faults,
// tests/wine): the one builder of the fixtures, well-formed or deliberately
// broken.
#pragma once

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

// A canonical RIFF WAVE file: "fmt " of 16 bytes, then "data".
Bytes MakeWav(const WavLayout& layout, const Bytes& data);
// Offsets of fields in a file from MakeWav.
constexpr std::size_t kRiffSizeAt = 4;
constexpr std::size_t kFormatChunkAt = 12;
constexpr std::size_t kFormatTagAt = 20;
constexpr std::size_t kChannelsAt = 22;
constexpr std::size_t kRateAt = 24;
constexpr std::size_t kBlockAlignAt = 32;
constexpr std::size_t kBitsAt = 34;
constexpr std::size_t kDataChunkAt = 36;
constexpr std::size_t kDataAt = 44;

void PutLe16(Bytes& bytes, std::size_t at, std::uint16_t value);
void PutLe32(Bytes& bytes, std::size_t at, std::uint32_t value);
