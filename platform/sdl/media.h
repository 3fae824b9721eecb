// What the files of the media command share, bottom up: Windows paths, then
// sound output, then the command itself. Nothing outside this folder
// includes it.
#pragma once

#include "win32.h"

#include <SDL.h>

#include <string>

// --- Windows paths (media_path.cpp) ---
// The POSIX path of the regular file a Windows path names, relative to the
// current directory: '\' and '/' both separate, and a name not found as
// written is matched without regard to ASCII case, as Windows file systems
// do. False when there is no regular file we may read by that name (a
// directory or a pipe is none: opening a pipe would wait for a writer).
bool ResolveMediaPath(const char* name, std::size_t length, std::string* resolved);

// --- Sound output (media_output.cpp) ---
// A whole sound, decoded and converted to the device's format.
struct DecodedSound {
    Uint8* samples; // from SDL_malloc; release with SDL_free
    Uint32 length;  // bytes
};

// False, with nothing allocated, when SDL cannot decode the file as a WAV
// with at least one sample frame.
bool DecodeWavFile(const char* path, DecodedSound* sound);
// Opens the audio device on the first call of the run; every later call
// gives that first answer without asking SDL again.
bool EnsureMediaOutput();
// Whether the device still has samples of the last sound to play.
bool MediaOutputBusy();
// Hands the whole sound to the device (it keeps its own copy).
bool PlayOnMediaOutput(const DecodedSound& sound);
// Closes the device and quits SDL's audio; the next EnsureMediaOutput tries
// afresh.
void ShutDownMediaOutput();

// --- The command (media_command.cpp) ---
// Stops the sound, closes the audio device and frees the known file and the
// sound last played, so that a next command is handled as the first of a
// run: the layer's stop (StopPlatform) ends its sound this way.
void ShutDownMedia();
