// Loading the soundtrack: the whole file into memory, a structural check of
// its chunks, SDL's decoder, then one conversion to the mixer's format.
#include "media_wav.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Rates outside this span are no sound anyone recorded; they would only make
// the resampler's work buffer enormous.
constexpr int kMinWavFrequency = 1000;
constexpr int kMaxWavFrequency = 384000;

Uint32 ReadLe32(const Uint8* bytes)
{
    return Uint32(bytes[0]) | Uint32(bytes[1]) << 8 | Uint32(bytes[2]) << 16 |
           Uint32(bytes[3]) << 24;
}

bool HasTag(const Uint8* bytes, const char* tag)
{
    return std::memcmp(bytes, tag, 4) == 0;
}

// Allocates and fills *bytes with the whole file. A file that changes size
// while it is read is refused rather than half taken.
bool ReadWholeFile(int descriptor, Uint8** bytes, Uint32* size)
{
    struct stat info;
    if (fstat(descriptor, &info) != 0 || info.st_size <= 0 || info.st_size > kMaxWavFileBytes) {
        return false;
    }
    *size = Uint32(info.st_size);
    *bytes = static_cast<Uint8*>(SDL_malloc(*size));
    if (*bytes == nullptr) {
        return false;
    }
    Uint32 done = 0;
    while (done < *size) {
        ssize_t got = pread(descriptor, *bytes + done, *size - done, off_t(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            SDL_free(*bytes);
            return false;
        }
        done += Uint32(got);
    }
    return true;
}

// SDL's reader believes the lengths the chunk headers declare and allocates
// what they say before it finds the file is shorter. Walking the chunks the
// way it does, up to and including the first "data" chunk, and checking
// each length against the bytes really there, keeps a cut-off file or a
// forged length from reaching it.
bool ChunksLieInsideFile(const Uint8* bytes, Uint32 size)
{
    if (size < 12 || !HasTag(bytes, "RIFF") || !HasTag(bytes + 8, "WAVE")) {
        return false;
    }
    bool haveFormat = false;
    Uint32 position = 12;
    while (size - position >= 8) {
        const Uint8* header = bytes + position;
        Uint32 length = ReadLe32(header + 4);
        Uint32 body = position + 8;
        if (length > size - body) {
            return false;
        }
        if (HasTag(header, "data")) {
            return haveFormat && length > 0;
        }
        haveFormat = haveFormat || HasTag(header, "fmt ");
        // Chunks start on even offsets; an odd length is followed by a pad byte.
        Uint64 next = Uint64(body) + length + (length & 1);
        if (next >= size) {
            return false;
        }
        position = Uint32(next);
    }
    return false;
}

// Takes ownership of the decoded samples: they end up in *sound, converted,
// or are released.
bool ConvertToMixFormat(const SDL_AudioSpec& layout, Uint8* samples, Uint32 length,
                        DecodedSound* sound)
{
    SDL_AudioCVT conversion;
    int needed = SDL_BuildAudioCVT(&conversion, layout.format, layout.channels, layout.freq,
                                   kMixFormat, kMixChannels, kMixFrequency);
    if (needed < 0 || Uint64(length) * Uint32(conversion.len_mult) > kMaxDecodedSoundBytes) {
        SDL_FreeWAV(samples);
        return false;
    }
    if (needed > 0) {
        conversion.len = int(length);
        conversion.buf = static_cast<Uint8*>(SDL_malloc(std::size_t(length) * conversion.len_mult));
        if (conversion.buf != nullptr) {
            std::memcpy(conversion.buf, samples, length);
        }
        SDL_FreeWAV(samples);
        if (conversion.buf == nullptr || SDL_ConvertAudio(&conversion) != 0) {
            SDL_free(conversion.buf);
            return false;
        }
        samples = conversion.buf;
        length = Uint32(conversion.len_cvt);
    }
    length -= length % kMixFrameBytes;
    if (length == 0) {
        SDL_free(samples);
        return false;
    }
    // The conversion buffer is sized for its widest intermediate step; the
    // sound is kept for the whole run, so give the slack back.
    void* trimmed = SDL_realloc(samples, length);
    sound->samples = trimmed != nullptr ? static_cast<Uint8*>(trimmed) : samples;
    sound->length = length;
    return true;
}

bool DecodeWavBytes(const Uint8* bytes, Uint32 size, DecodedSound* sound)
{
    SDL_RWops* source = SDL_RWFromConstMem(bytes, int(size));
    if (source == nullptr) {
        return false;
    }
    SDL_AudioSpec layout;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(source, 1, &layout, &samples, &length) == nullptr) {
        return false;
    }
    if (layout.freq < kMinWavFrequency || layout.freq > kMaxWavFrequency || length == 0) {
        SDL_FreeWAV(samples);
        return false;
    }
    return ConvertToMixFormat(layout, samples, length, sound);
}

} // namespace

bool DecodeWavFile(int descriptor, DecodedSound* sound)
{
    Uint8* bytes = nullptr;
    Uint32 size = 0;
    if (!ReadWholeFile(descriptor, &bytes, &size)) {
        return false;
    }
    bool decoded = ChunksLieInsideFile(bytes, size) && DecodeWavBytes(bytes, size, sound);
    SDL_free(bytes);
    return decoded;
}
