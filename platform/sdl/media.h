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

// --- The file's check (media_wav.cpp) ---
// What the layer holds for one sound, at each step: the samples read from
// the file, SDL's decoded copy, and the copy converted for the device, each
// at most this (SDL's converter works in a buffer of up to four times it,
// media_output.cpp). It is over six minutes at CD quality and about six in
// the other common formats, much more than a looped soundtrack needs, and
// keeps the layer's peak within what a small board with 1 GB can spare. A
// longer sound is refused with one line on stderr.
constexpr Uint64 kMaxSoundBytes = Uint64{64} << 20;
// Rates outside this span are no sound anyone recorded, and SDL's resampler
// overflows its buffer sizes on the ratios they give.
constexpr Uint32 kMinWavFrequency = 1000;
constexpr Uint32 kMaxWavFrequency = 384000;

// A format chunk holds at most a few dozen bytes (the ADPCM formats' tables
// are the longest); one of kilobytes is no format chunk.
constexpr Uint32 kMaxFormatChunk = 1024;

// What the check of a file's header found: the file, kept open, and where
// its samples are and how they are laid out.
struct WavPlan {
    int fd = -1;
    Uint8 format[kMaxFormatChunk];
    Uint32 formatLength = 0;
    Uint16 tag = 0;         // the format's (an extensible format's sub-format)
    Uint32 frameBytes = 0;  // 0 for the ADPCM formats, stored in blocks
    Uint64 dataAt = 0;
    std::size_t dataLength = 0; // whole frames, at most kMaxSoundBytes
};
// A WAV file rebuilt from the checked parts of one: a RIFF header, one
// format chunk, one data chunk of whole frames.
struct CheckedWav {
    Uint8* bytes = nullptr; // from SDL_malloc; release with SDL_free
    std::size_t size = 0;
};
// Opens the file and checks its header: its structure and format fields,
// and a sound within kMaxSoundBytes. A few small reads, whatever the file's
// size. False, with the file closed and the reason in *why, for a file that
// fails a check.
bool CheckWavHeader(const char* path, WavPlan* plan, std::string* why);
// Reads the samples the plan names and makes the canonical copy SDL is
// given; closes the plan's file. False, with nothing allocated and the
// reason in *why, when no whole frame can be read.
bool ReadCheckedWav(WavPlan* plan, CheckedWav* wav, std::string* why);
// Closes the plan's file, if open.
void ReleaseWavPlan(WavPlan* plan);

// --- Sound output (media_output.cpp) ---
// A whole sound, decoded and converted to the device's format.
struct DecodedSound {
    Uint8* samples; // from SDL_malloc; release with SDL_free
    Uint32 length;  // bytes
};

// Checks the file's header (CheckWavHeader); false with the reason said
// once on stderr.
bool CheckSoundFile(const char* path, WavPlan* plan);
// Reads the checked file's samples and has SDL decode and convert them;
// false, with nothing allocated and the reason said once on stderr, when
// that fails. The plan's file is closed. Safe to call on a thread of its
// own, while no other thread uses the sound output.
bool DecodeCheckedFile(const char* path, WavPlan* plan, DecodedSound* sound);
// Opens the audio device on the first call of the run; every later call
// gives that first answer without asking SDL again.
bool EnsureMediaOutput();
// Whether the device was asked for and could not be opened: a play then
// fails at once.
bool MediaOutputUnavailable();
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
// Waits until the file being read (if any) is decoded and its sound handed
// to the device, as the next command would find it: for the tests, which
// check what a command answers once the reading is over.
void FinishMediaWork();
