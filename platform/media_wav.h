// Reading a WAV file once into the one sample format the mixer plays.
#pragma once

#include <SDL.h>

// Every sound is converted to this when it is loaded, and the audio device is
// opened with it, so the audio thread only ever copies samples.
constexpr int kMixFrequency = 44100;
constexpr SDL_AudioFormat kMixFormat = AUDIO_S16SYS;
constexpr int kMixChannels = 2;
constexpr int kMixFrameBytes = 2 * kMixChannels;

// Bounds that keep a hostile or broken file from taking the machine's memory.
constexpr Uint32 kMaxWavFileBytes = 256u << 20;
constexpr Uint32 kMaxDecodedSoundBytes = 1u << 30;

struct DecodedSound {
    Uint8* samples; // from SDL_malloc; release with SDL_free
    Uint32 length;  // bytes, a non-zero multiple of kMixFrameBytes
};

// Reads the whole file from the descriptor (left open) and decodes it.
// False, with nothing allocated, for a file that is empty, cannot be read,
// is not a RIFF WAVE file whose chunks up to the samples lie inside it,
// holds no samples, or is in an encoding SDL cannot decode.
bool DecodeWavFile(int descriptor, DecodedSound* sound);
