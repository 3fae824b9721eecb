// The soundtrack's way to the speakers: SDL decodes the WAV (only the copy
// media_wav.cpp made of what passed its checks) and converts it to the
// device's format once, and plays it from its own queue, so no sample
// is shared with the audio thread.
#include "media.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// Every sound is converted to this once, so the device never has to be
// reopened for another file.
constexpr int kOutputFrequency = 44100;
constexpr SDL_AudioFormat kOutputFormat = AUDIO_S16SYS;
constexpr Uint8 kOutputChannels = 2;
// About 23 ms at 44.1 kHz: a sound started again right after its end
// follows the end closely.
constexpr Uint16 kDeviceBufferFrames = 1024;
// SDL's converter works in one buffer sized for its widest step (len_mult
// times the decoded samples: 4 for 48 kHz stereo, 32 for 22.05 kHz 8-bit
// mono), most of which a rate change never writes; the converted sound it
// leaves must be at most kMaxSoundBytes. This bound lets a sound of any
// common format last about six minutes.
constexpr Uint64 kMaxConversionBytes = 4 * kMaxSoundBytes;
bool outputAttempted = false;
bool audioStarted = false;
SDL_AudioDeviceID device = 0;
std::string lastReport;
std::mutex reportLock;

// Prints "media: <what>: <why>" on stderr unless it is the same text as the
// last one printed, so a failure repeated every frame is reported once.
void ReportFailure(const char* what, const std::string& why)
{
    std::string report = std::string("media: ") + what + ": " + why;
    // The calling thread checks a header while the layer's thread may be
    // decoding another file.
    std::lock_guard<std::mutex> hold(reportLock);
    if (report != lastReport) {
        std::fprintf(stderr, "%s\n", report.c_str());
        lastReport = report;
    }
}

// The same with SDL's reason.
void ReportAudioFailure(const char* what)
{
    const char* why = SDL_GetError();
    ReportFailure(what, why[0] != '\0' ? why : "SDL gave no reason");
}

// The bytes of one sample frame of SDL's decoded samples.
Uint32 FrameBytes(const SDL_AudioSpec& layout)
{
    return Uint32(layout.channels) * SDL_AUDIO_BITSIZE(layout.format) / 8;
}

// Takes the decoded samples and gives back the same sound in the device's
// format, or false with everything released.
bool ConvertForOutput(const char* path, const SDL_AudioSpec& layout, Uint8* samples,
                      Uint32 length, DecodedSound* sound)
{
    SDL_AudioCVT conversion;
    // SDL's converters read whole frames; a partial one at the end (an
    // ADPCM block cut short) is left out.
    Uint32 frameBytes = FrameBytes(layout);
    length = frameBytes == 0 ? 0 : length - length % frameBytes;
    if (length == 0 || layout.freq < int(kMinWavFrequency) || layout.freq > int(kMaxWavFrequency) ||
        SDL_BuildAudioCVT(&conversion, layout.format, layout.channels, layout.freq,
                          kOutputFormat, kOutputChannels, kOutputFrequency) < 0 ||
        Uint64(length) * Uint32(conversion.len_mult) > kMaxConversionBytes) {
        SDL_FreeWAV(samples);
        ReportFailure(path, "no sound SDL can convert for the device within " +
                                std::to_string(kMaxConversionBytes >> 20) + " MiB");
        return false;
    }
    conversion.len = int(length);
    conversion.buf = static_cast<Uint8*>(SDL_malloc(std::size_t(length) * conversion.len_mult));
    if (conversion.buf != nullptr) {
        std::memcpy(conversion.buf, samples, length);
    }
    SDL_FreeWAV(samples);
    bool converted = conversion.buf != nullptr && SDL_ConvertAudio(&conversion) == 0;
    if (converted && Uint64(conversion.len_cvt) > kMaxSoundBytes) {
        SDL_SetError("the converted sound takes %d bytes, more than %d MiB", conversion.len_cvt,
                     int(kMaxSoundBytes >> 20));
        converted = false;
    }
    if (!converted || conversion.len_cvt <= 0) {
        ReportAudioFailure(path);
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

} // namespace

bool CheckSoundFile(const char* path, WavPlan* plan)
{
    std::string why;
    if (!CheckWavHeader(path, plan, &why)) {
        ReportFailure(path, why);
        return false;
    }
    return true;
}

bool DecodeCheckedFile(const char* path, WavPlan* plan, DecodedSound* sound)
{
    CheckedWav wav;
    std::string why;
    if (!ReadCheckedWav(plan, &wav, &why)) {
        ReportFailure(path, why);
        return false;
    }
    SDL_AudioSpec layout;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    SDL_RWops* stream = SDL_RWFromConstMem(wav.bytes, int(wav.size));
    bool loaded = stream != nullptr && SDL_LoadWAV_RW(stream, 1, &layout, &samples, &length);
    SDL_free(wav.bytes);
    if (!loaded) {
        ReportAudioFailure(path);
        return false;
    }
    return ConvertForOutput(path, layout, samples, length, sound);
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

bool MediaOutputUnavailable()
{
    return outputAttempted && device == 0;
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
    std::lock_guard<std::mutex> hold(reportLock);
    lastReport.clear();
}
