// The soundtrack's way to the speakers: SDL decodes the WAV and converts it
// to the device's format once, and plays it from its own queue, so no sample
// is shared with the audio thread.
#include "media.h"

#include <cstdio>
#include <cstring>

namespace {

// Every sound is converted to this once, so the device never has to be
// reopened for another file.
constexpr int kOutputFrequency = 44100;
constexpr SDL_AudioFormat kOutputFormat = AUDIO_S16SYS;
constexpr Uint8 kOutputChannels = 2;
// About 23 ms at 44.1 kHz: a sound started again right after its end
// follows the end closely.
constexpr Uint16 kDeviceBufferFrames = 1024;
// Rates outside this span are no sound anyone recorded, and SDL's resampler
// overflows its buffer sizes on the ratios they give.
constexpr int kMinWavFrequency = 1000;
constexpr int kMaxWavFrequency = 384000;
// A bound on a converted sound that a broken header cannot talk us past.
constexpr Uint64 kMaxSoundBytes = Uint64{1} << 30;

bool outputAttempted = false;
bool audioStarted = false;
SDL_AudioDeviceID device = 0;
std::string lastReport;

// Prints "media: <what>: <SDL_GetError()>" on stderr unless it is the same
// text as the last one printed, so a failure repeated every frame is
// reported once.
void ReportAudioFailure(const char* what)
{
    std::string report = std::string("media: ") + what + ": " + SDL_GetError();
    if (report != lastReport) {
        std::fprintf(stderr, "%s\n", report.c_str());
        lastReport = report;
    }
}

// Takes the decoded samples and gives back the same sound in the device's
// format, or false with everything released.
bool ConvertForOutput(const SDL_AudioSpec& layout, Uint8* samples, Uint32 length,
                      DecodedSound* sound)
{
    SDL_AudioCVT conversion;
    if (length == 0 || layout.freq < kMinWavFrequency || layout.freq > kMaxWavFrequency ||
        SDL_BuildAudioCVT(&conversion, layout.format, layout.channels, layout.freq,
                          kOutputFormat, kOutputChannels, kOutputFrequency) < 0 ||
        Uint64(length) * Uint32(conversion.len_mult) > kMaxSoundBytes) {
        SDL_FreeWAV(samples);
        return false;
    }
    conversion.len = int(length);
    conversion.buf = static_cast<Uint8*>(SDL_malloc(std::size_t(length) * conversion.len_mult));
    if (conversion.buf != nullptr) {
        std::memcpy(conversion.buf, samples, length);
    }
    SDL_FreeWAV(samples);
    if (conversion.buf == nullptr || SDL_ConvertAudio(&conversion) != 0 ||
        conversion.len_cvt <= 0) {
        ReportAudioFailure("cannot convert the sound");
        SDL_free(conversion.buf);
        return false;
    }
    // The buffer is sized for the widest step of the conversion; the sound
    // is kept, so give the slack back.
    void* trimmed = SDL_realloc(conversion.buf, std::size_t(conversion.len_cvt));
    sound->samples = static_cast<Uint8*>(trimmed != nullptr ? trimmed : conversion.buf);
    sound->length = Uint32(conversion.len_cvt);
    return true;
}

bool OpenOutput()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportAudioFailure("no audio");
        return false;
    }
    audioStarted = true;
    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = kOutputFrequency;
    wanted.format = kOutputFormat;
    wanted.channels = kOutputChannels;
    wanted.samples = kDeviceBufferFrames;
    // No changes allowed: SDL converts to whatever the hardware takes.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        ReportAudioFailure("no audio device");
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

// SDL allocates what a chunk's header claims before it finds the file
// shorter. Cutting the claim down to the bytes that are there gives the same
// sound (SDL plays a cut-off file as far as it goes, as Windows does) without
// a broken header's gigabytes.
void ClampChunkLengths(Uint8* bytes, std::size_t size)
{
    std::size_t at = 12;
    while (size >= 8 && at <= size - 8) {
        Uint32 length;
        std::memcpy(&length, bytes + at + 4, 4);
        length = SDL_SwapLE32(length);
        std::size_t room = size - at - 8;
        if (length > room) {
            Uint32 clamped = SDL_SwapLE32(Uint32(room));
            std::memcpy(bytes + at + 4, &clamped, 4);
            return;
        }
        at += 8 + std::size_t(length) + (length & 1);
    }
}

} // namespace

bool DecodeWavFile(const char* path, DecodedSound* sound)
{
    std::size_t size = 0;
    Uint8* bytes = static_cast<Uint8*>(SDL_LoadFile(path, &size));
    SDL_AudioSpec layout;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    bool loaded = false;
    if (bytes != nullptr && size <= SDL_MAX_SINT32) {
        ClampChunkLengths(bytes, size);
        loaded = SDL_LoadWAV_RW(SDL_RWFromMem(bytes, int(size)), 1, &layout, &samples, &length);
    }
    SDL_free(bytes);
    if (!loaded) {
        ReportAudioFailure(path);
        return false;
    }
    return ConvertForOutput(layout, samples, length, sound);
}

// One attempt per run: on a machine without sound every attempt has the
// sound libraries search for a card and complain on stderr, far too slow
// and loud for a call made every frame.
bool EnsureMediaOutput()
{
    if (!outputAttempted) {
        outputAttempted = true;
        OpenOutput();
    }
    return device != 0;
}

bool MediaOutputBusy()
{
    return device != 0 && SDL_GetQueuedAudioSize(device) > 0;
}

bool PlayOnMediaOutput(const DecodedSound& sound)
{
    if (SDL_QueueAudio(device, sound.samples, sound.length) != 0) {
        ReportAudioFailure("cannot queue the sound");
        return false;
    }
    return true;
}

void ShutDownMediaOutput()
{
    if (device != 0) {
        SDL_CloseAudioDevice(device);
        device = 0;
    }
    if (audioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted = false;
    }
    outputAttempted = false;
    lastReport.clear();
}
