// Mixing the media command's sounds into one SDL audio device.
#include "media_output.h"

#include <atomic>

namespace {

struct Voice {
    Uint8* samples;
    Uint32 length;
    // Owned by the audio thread while playing is set, by the caller otherwise;
    // the release/acquire on playing hands it over.
    Uint32 cursor;
    std::atomic<bool> playing;
};

// About 23 ms at 44.1 kHz: short enough that a repeat follows its end
// closely, long enough not to starve on a busy machine.
constexpr Uint16 kDeviceBufferFrames = 1024;

Voice voices[kMaxMediaSounds];
bool audioStarted = false;
SDL_AudioDeviceID device = 0;
bool deviceAttempted = false;
Uint64 lastDeviceAttempt = 0;
Uint64 deviceRetryMs = kMediaRetryMs;

void SDLCALL MixVoices(void*, Uint8* stream, int length)
{
    SDL_memset(stream, 0, std::size_t(length));
    for (Voice& voice : voices) {
        if (!voice.playing.load(std::memory_order_acquire)) {
            continue;
        }
        Uint32 left = voice.length - voice.cursor;
        Uint32 count = left < Uint32(length) ? left : Uint32(length);
        // At full volume onto silence this is an exact copy; with several
        // voices it adds them and clips.
        SDL_MixAudioFormat(stream, voice.samples + voice.cursor, kMixFormat, count,
                           SDL_MIX_MAXVOLUME);
        voice.cursor += count;
        if (voice.cursor == voice.length) {
            voice.playing.store(false, std::memory_order_release);
        }
    }
}

// The subsystem stays up when the device will not open: quitting it unloads
// the sound-server clients, which takes up to a tenth of a second, far too
// long inside a frame. Later attempts try the device again on the driver
// SDL chose the first time.
bool OpenDevice()
{
    if (!audioStarted) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return false;
        }
        audioStarted = true;
    }
    // "dummy" accepts the device and throws the samples away: as good as no
    // device, and the caller should hear so.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver == nullptr || SDL_strcmp(driver, "dummy") == 0) {
        return false;
    }
    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = kMixFrequency;
    wanted.format = kMixFormat;
    wanted.channels = kMixChannels;
    wanted.samples = kDeviceBufferFrames;
    wanted.callback = MixVoices;
    SDL_AudioSpec obtained;
    // No changes allowed: SDL converts to whatever the hardware wants, and
    // the callback always gets the format the sounds were decoded to.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

} // namespace

bool MediaOutputOpen()
{
    return device != 0;
}

bool EnsureMediaOutput(Uint64 now)
{
    if (device != 0) {
        return true;
    }
    if (deviceAttempted) {
        if (!MediaRetryDue(lastDeviceAttempt, now, deviceRetryMs)) {
            return false;
        }
        deviceRetryMs = SDL_min(2 * deviceRetryMs, Uint64{kMaxDeviceRetryMs});
    }
    deviceAttempted = true;
    lastDeviceAttempt = now;
    return OpenDevice();
}

bool VoicePlaying(int voice)
{
    return voices[voice].playing.load(std::memory_order_acquire);
}

void StartVoice(int voice)
{
    Voice& started = voices[voice];
    if (started.playing.load(std::memory_order_acquire)) {
        return;
    }
    started.cursor = 0;
    started.playing.store(true, std::memory_order_release);
}

void SetVoiceSound(int voice, DecodedSound sound)
{
    ClearVoice(voice);
    voices[voice].samples = sound.samples;
    voices[voice].length = sound.length;
}

void ClearVoice(int voice)
{
    Voice& cleared = voices[voice];
    SDL_free(cleared.samples);
    cleared.samples = nullptr;
    cleared.length = 0;
    cleared.cursor = 0;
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
    deviceAttempted = false;
    deviceRetryMs = kMediaRetryMs;
    for (int voice = 0; voice < kMaxMediaSounds; ++voice) {
        voices[voice].playing.store(false, std::memory_order_relaxed);
        ClearVoice(voice);
    }
}
