/*
 * Builds a WAV file in memory: tags and little-endian fields go at fixed offsets into a zeroed
 * header, then the data is appended. The Put functions overwrite in place, so the buffer must
 * already reach past the field.
 */
#include "wav_file.h"

#include <algorithm>

void PutLe16(Bytes& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = std::uint8_t(value);
    bytes[at + 1] = std::uint8_t(value >> 8);
}

void PutLe32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    PutLe16(bytes, at, std::uint16_t(value));
    PutLe16(bytes, at + 2, std::uint16_t(value >> 16));
}

Bytes MakeWav(const WavLayout& layout, const Bytes& data)
{
    Bytes wav(kDataAt, 0);
    const char* tags[] = {"RIFF", "WAVE", "fmt ", "data"};
    const std::size_t tagAt[] = {0, 8, kFormatChunkAt, kDataChunkAt};
    for (int i = 0; i < 4; ++i) {
        std::copy(tags[i], tags[i] + 4, wav.begin() + long(tagAt[i]));
    }
    // Sample bits round up to whole bytes: 2 channels of 12 bits give 2 * 2 = 4.
    std::uint16_t blockAlign = std::uint16_t(layout.channels * ((layout.bits + 7) / 8));
    // Leaves out the tag and this size field: 100 data bytes give 136.
    PutLe32(wav, kRiffSizeAt, std::uint32_t(kDataAt - 8 + data.size()));
    PutLe32(wav, kFormatChunkAt + 4, 16);
    PutLe16(wav, kFormatTagAt, layout.formatTag);
    PutLe16(wav, kChannelsAt, layout.channels);
    PutLe32(wav, kRateAt, layout.rate);
    PutLe32(wav, kRateAt + 4, layout.rate * blockAlign);
    PutLe16(wav, kBlockAlignAt, blockAlign);
    PutLe16(wav, kBitsAt, layout.bits);
    PutLe32(wav, kDataChunkAt + 4, std::uint32_t(data.size()));
    wav.insert(wav.end(), data.begin(), data.end());
    return wav;
}
