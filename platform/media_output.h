// The audio device and the voices it mixes on SDL's audio thread.
//
// Voice n holds the sound of the media command's file slot n. A voice's
// sound is handed over and taken back only while it is not playing: from
// then on the audio thread does not look at it, so neither side waits for
// the other and nothing it reads is ever freed under it.
#pragma once

#include "media_command.h"
#include "media_wav.h"

// Whether an attempt made at lastAttempt may be repeated at now. A clock that
// went back (SDL's ticks restart after SDL_Quit) makes it due at once.
inline bool MediaRetryDue(Uint64 lastAttempt, Uint64 now, Uint64 interval)
{
    return now < lastAttempt || now - lastAttempt >= interval;
}

// True once the device is open; costs no call into SDL.
bool MediaOutputOpen();
// Initialises SDL's audio and opens the device in kMixFormat, unless the
// last attempt failed too recently (media_command.h), in which case it gives
// false without trying. The silent "dummy" driver counts as no device. Once SDL's
// audio has started, the driver it chose is kept for the run.
bool EnsureMediaOutput(Uint64 now);

bool VoicePlaying(int voice);
// From the beginning, unless it is playing already.
void StartVoice(int voice);
// Only for a voice that is not playing; releases the sound it held before.
void SetVoiceSound(int voice, DecodedSound sound);
void ClearVoice(int voice);

// Closes the device, quits the audio subsystem and releases every sound.
// The audio thread has ended when it returns.
void ShutDownMediaOutput();
