// The soundtrack file's own check, before SDL sees a byte of it. The header
// is read in small pieces at the offsets its chunks give, and its RIFF/WAVE
// structure and format fields are checked against one another; then the
// samples (never more than kMaxSoundBytes) are read into a canonical copy
// made only of what passed, which SDL is handed: one format chunk, then one
// data chunk of whole sample frames, with floating-point samples made
// finite and within [-1, 1].
#include "media.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr Uint16 kFormatPcm = 0x0001;
constexpr Uint16 kFormatMsAdpcm = 0x0002;
constexpr Uint16 kFormatFloat = 0x0003;
constexpr Uint16 kFormatALaw = 0x0006;
constexpr Uint16 kFormatMuLaw = 0x0007;
constexpr Uint16 kFormatImaAdpcm = 0x0011;
constexpr Uint16 kFormatExtensible = 0xFFFE;

// SDL mixes at most this many channels.
constexpr Uint16 kMaxChannels = 8;
// Chunks before the samples: a real file has a handful. The bound keeps a
// file made of empty chunks from keeping the reader busy for minutes.
constexpr int kMaxChunks = 4096;

// The part of the extensible format's sub-format GUID after its first two
// bytes, which hold the format tag.
constexpr Uint8 kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

Uint16 Le16(const Uint8* bytes)
{
    return Uint16(bytes[0] | bytes[1] << 8);
}

Uint32 Le32(const Uint8* bytes)
{
    return Uint32(Le16(bytes)) | Uint32(Le16(bytes + 2)) << 16;
}

void PutLe16(Uint8* bytes, Uint16 value)
{
    bytes[0] = Uint8(value);
    bytes[1] = Uint8(value >> 8);
}

void PutLe32(Uint8* bytes, Uint32 value)
{
    PutLe16(bytes, Uint16(value));
    PutLe16(bytes + 2, Uint16(value >> 16));
}

// Up to count bytes at offset; fewer only at the end of the file or on a
// read error.
std::size_t ReadAt(int fd, Uint64 offset, Uint8* buffer, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        ssize_t got = pread(fd, buffer + done, count - done, off_t(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += std::size_t(got);
    }
    return done;
}

bool IsChunkTag(const Uint8* tag)
{
    for (int i = 0; i < 4; ++i) {
        if (tag[i] < 0x20 || tag[i] > 0x7E) {
            return false;
        }
    }
    return true;
}

// What the walk over the chunks found.
struct Layout {
    Uint8 format[kMaxFormatChunk];
    Uint32 formatLength = 0; // 0: no format chunk yet
    Uint64 dataAt = 0;
    Uint64 dataLength = 0; // as far as the file goes
    bool haveData = false;
};

// A refusal: false, with the reason.
bool Refuse(std::string* why, const std::string& reason)
{
    *why = reason;
    return false;
}

// Finds the format chunk, then the data chunk, within the first end bytes.
bool WalkChunks(int fd, Uint64 end, Layout* layout, std::string* why)
{
    Uint64 at = 12;
    for (int chunks = 0; chunks < kMaxChunks; ++chunks) {
        Uint8 header[8];
        if (at + 8 > end || ReadAt(fd, at, header, 8) != 8) {
            return Refuse(why, layout->formatLength == 0 ? "no format chunk" : "no data chunk");
        }
        if (!IsChunkTag(header)) {
            return Refuse(why, "no chunk name at byte " + std::to_string(at));
        }
        Uint32 length = Le32(header + 4);
        Uint64 body = at + 8;
        Uint64 room = end - body;
        if (std::memcmp(header, "fmt ", 4) == 0 && layout->formatLength == 0) {
            if (length < 16 || length > kMaxFormatChunk || length > room) {
                return Refuse(why, "a format chunk of " + std::to_string(length) +
                                       " bytes where the file has " + std::to_string(room));
            }
            if (ReadAt(fd, body, layout->format, length) != length) {
                return Refuse(why, "the format chunk cannot be read");
            }
            layout->formatLength = length;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (layout->formatLength == 0) {
                return Refuse(why, "the samples come before the format chunk");
            }
            // A file cut short plays as far as it goes.
            layout->dataAt = body;
            layout->dataLength = length < room ? length : room;
            layout->haveData = true;
            return true;
        }
        at = body + length + (length & 1);
    }
    return Refuse(why, "more than " + std::to_string(kMaxChunks) + " chunks before the samples");
}

// The fields of the format chunk, the extensible format read as the format
// its sub-format names.
struct Format {
    Uint16 tag;
    Uint16 channels;
    Uint32 rate;
    Uint16 blockAlign;
    Uint16 bits;
};

bool ReadFormat(const Layout& layout, Format* format, std::string* why)
{
    const Uint8* f = layout.format;
    *format = Format{Le16(f), Le16(f + 2), Le32(f + 4), Le16(f + 12), Le16(f + 14)};
    if (format->tag == kFormatExtensible) {
        if (layout.formatLength < 40 || Le16(f + 16) < 22 ||
            std::memcmp(f + 26, kGuidTail, sizeof kGuidTail) != 0) {
            return Refuse(why, "an extensible format without its sub-format");
        }
        format->tag = Le16(f + 24);
        if (format->tag != kFormatPcm && format->tag != kFormatFloat) {
            return Refuse(why, "an extensible format of sub-format " + std::to_string(format->tag));
        }
    }
    return true;
}

// Whether bits per sample suit the format, and how many bytes a frame has
// for the formats stored frame by frame (0 for the ADPCM formats).
bool SampleBits(const Format& format, Uint32* frameBytes)
{
    *frameBytes = 0;
    switch (format.tag) {
    case kFormatPcm:
        if (format.bits != 8 && format.bits != 16 && format.bits != 24 && format.bits != 32) {
            return false;
        }
        break;
    case kFormatFloat:
        if (format.bits != 32) {
            return false;
        }
        break;
    case kFormatALaw:
    case kFormatMuLaw:
        if (format.bits != 8) {
            return false;
        }
        break;
    case kFormatMsAdpcm:
    case kFormatImaAdpcm:
        return format.bits == 4;
    default:
        return false;
    }
    *frameBytes = Uint32(format.channels) * format.bits / 8;
    return true;
}

// The bytes SDL would hand on once decoded, at most: 24-bit samples come
// out as 32, the logarithmic ones as 16, and a 4-bit ADPCM sample as 16.
Uint64 DecodedBound(const Format& format, Uint64 dataLength)
{
    switch (format.tag) {
    case kFormatPcm:
        return format.bits == 24 ? dataLength / 3 * 4 : dataLength;
    case kFormatALaw:
    case kFormatMuLaw:
        return dataLength * 2;
    case kFormatMsAdpcm:
    case kFormatImaAdpcm:
        return (dataLength + format.blockAlign) * 4;
    default:
        return dataLength;
    }
}

bool CheckFormat(const Format& format, Uint32* frameBytes, std::string* why)
{
    if (format.channels == 0 || format.channels > kMaxChannels) {
        return Refuse(why, std::to_string(format.channels) + " channels");
    }
    if (format.rate < kMinWavFrequency || format.rate > kMaxWavFrequency) {
        return Refuse(why, "a rate of " + std::to_string(format.rate) + " Hz");
    }
    if (!SampleBits(format, frameBytes)) {
        return Refuse(why, "format " + std::to_string(format.tag) + " with " +
                               std::to_string(format.bits) + " bits per sample");
    }
    if (*frameBytes != 0 && format.blockAlign != *frameBytes) {
        return Refuse(why, "a block alignment of " + std::to_string(format.blockAlign) +
                               " bytes for frames of " + std::to_string(*frameBytes));
    }
    // An ADPCM block starts with a header per channel (7 bytes for
    // Microsoft's, 4 for IMA's); SDL checks the rest of the block's layout.
    Uint32 blockHeader = format.tag == kFormatMsAdpcm ? 7 : 4;
    if (*frameBytes == 0 &&
        (format.blockAlign <= blockHeader * format.channels ||
         (format.tag == kFormatMsAdpcm && format.channels > 2))) {
        return Refuse(why, "ADPCM blocks of " + std::to_string(format.blockAlign) + " bytes for " +
                               std::to_string(format.channels) + " channels");
    }
    return true;
}

// NaN becomes silence and everything else is clamped to [-1, 1]: SDL's
// converters take no other values safely.
void MakeFloatsSafe(Uint8* samples, std::size_t length)
{
    for (std::size_t at = 0; at + 4 <= length; at += 4) {
        Uint32 bits = Le32(samples + at);
        float value;
        std::memcpy(&value, &bits, 4);
        float safe = std::isnan(value) ? 0.0f : value > 1.0f ? 1.0f : value < -1.0f ? -1.0f : value;
        if (std::memcmp(&safe, &value, 4) != 0) {
            std::memcpy(&bits, &safe, 4);
            PutLe32(samples + at, bits);
        }
    }
}

// The canonical copy: "RIFF", "WAVE", the format chunk (a plain one for the
// extensible format), and the data read from the file.
bool MakeCanonical(const WavPlan& plan, CheckedWav* wav, std::string* why)
{
    bool plain = Le16(plan.format) == kFormatExtensible;
    Uint32 formatLength = plain ? 16 : plan.formatLength;
    Uint32 formatPadded = formatLength + (formatLength & 1);
    std::size_t headerLength = 12 + 8 + formatPadded + 8;
    Uint8* bytes = static_cast<Uint8*>(SDL_malloc(headerLength + plan.dataLength));
    if (bytes == nullptr) {
        return Refuse(why, "no memory for " + std::to_string(plan.dataLength) +
                               " bytes of samples");
    }
    std::memset(bytes, 0, headerLength);
    std::memcpy(bytes, "RIFF", 4);
    std::memcpy(bytes + 8, "WAVEfmt ", 8);
    PutLe32(bytes + 16, formatLength);
    std::memcpy(bytes + 20, plan.format, formatLength);
    if (plain) {
        PutLe16(bytes + 20, plan.tag);
    }
    Uint8* data = bytes + headerLength;
    // A file cut shorter since its header was read gives what is left.
    std::size_t got = ReadAt(plan.fd, plan.dataAt, data, plan.dataLength);
    if (plan.frameBytes != 0) {
        got -= got % plan.frameBytes;
    }
    if (got == 0) {
        SDL_free(bytes);
        return Refuse(why, "no whole sample frame");
    }
    if (plan.tag == kFormatFloat) {
        MakeFloatsSafe(data, got);
    }
    std::memcpy(bytes + headerLength - 8, "data", 4);
    PutLe32(bytes + headerLength - 4, Uint32(got));
    PutLe32(bytes + 4, Uint32(headerLength + got - 8));
    wav->bytes = bytes;
    wav->size = headerLength + got;
    return true;
}

bool CheckOpenFile(int fd, WavPlan* plan, std::string* why)
{
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return Refuse(why, "not a regular file");
    }
    Uint64 size = Uint64(info.st_size);
    Uint8 header[12];
    if (size < 12 || ReadAt(fd, 0, header, 12) != 12 || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        return Refuse(why, "no RIFF WAVE header");
    }
    // The RIFF length bounds the chunks when it is within the file; writers
    // that stream leave it at 0 or too large, and then the file's end does.
    Uint32 riffLength = Le32(header + 4);
    Uint64 end = riffLength >= 4 && Uint64(riffLength) + 8 < size ? Uint64(riffLength) + 8 : size;
    Layout layout;
    Format format;
    Uint32 frameBytes;
    if (!WalkChunks(fd, end, &layout, why) || !ReadFormat(layout, &format, why) ||
        !CheckFormat(format, &frameBytes, why)) {
        return false;
    }
    Uint64 dataLength = layout.dataLength;
    if (frameBytes != 0) {
        dataLength -= dataLength % frameBytes;
    }
    if (dataLength == 0) {
        return Refuse(why, "no whole sample frame");
    }
    if (dataLength > kMaxSoundBytes || DecodedBound(format, dataLength) > kMaxSoundBytes) {
        return Refuse(why, "samples of " + std::to_string(layout.dataLength) +
                               " bytes: longer than the " +
                               std::to_string(kMaxSoundBytes >> 20) +
                               " MiB a sound may take, read or decoded");
    }
    std::memcpy(plan->format, layout.format, layout.formatLength);
    plan->formatLength = layout.formatLength;
    plan->tag = format.tag;
    plan->frameBytes = frameBytes;
    plan->dataAt = layout.dataAt;
    plan->dataLength = std::size_t(dataLength);
    return true;
}

} // namespace

bool CheckWavHeader(const char* path, WavPlan* plan, std::string* why)
{
    *plan = WavPlan{};
    // Not blocking: a pipe put in the file's place since it was looked at
    // must not wait for a writer; it is then refused as no regular file.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return Refuse(why, std::string("cannot be opened: ") + std::strerror(errno));
    }
    if (!CheckOpenFile(fd, plan, why)) {
        close(fd);
        return false;
    }
    plan->fd = fd;
    return true;
}

bool ReadCheckedWav(WavPlan* plan, CheckedWav* wav, std::string* why)
{
    *wav = CheckedWav{};
    bool made = MakeCanonical(*plan, wav, why);
    ReleaseWavPlan(plan);
    return made;
}

void ReleaseWavPlan(WavPlan* plan)
{
    if (plan->fd >= 0) {
        close(plan->fd);
    }
    plan->fd = -1;
}
