// What mciSendStringA accepts in this layer, and the results it gives.
//
// Grammar. Words are separated by spaces or tabs; leading and trailing ones
// are ignored. The only command is
//     play <file>
// where "play" is matched without regard to case (as Windows matches every
// command word) and <file> is one word, or any text between double quotes
// when the name holds spaces. Anything else is refused without effect:
//     null, empty or blank text, another first word,
//     or an unclosed quote .................... kMciErrorUnrecognizedCommand
//     "play" with no file, or with ""  ........ kMciErrorMissingFileName
//     more words after the file ("wait",
//     "notify", "from 0", ...) ................ kMciErrorUnrecognizedKeyword
//
// <file> is a Windows path, resolved the way Windows would (media_path.h).
// It must name a readable WAV file (media_wav.h); the sound is decoded the
// first time, kept for the life of the process, and played on SDL's audio
// thread. While it plays, the same command changes nothing; after it has
// ended, the command starts it again from the beginning. Distinct file texts
// play side by side, up to kMaxMediaSounds of them at once.
//
// A refusal is remembered: a file that could not be played is looked for
// again at most once every kMediaRetryMs. A missing audio device is tried
// again after kMediaRetryMs, then at doubling intervals up to
// kMaxDeviceRetryMs: on a machine without sound, every attempt has the sound
// library print its complaints on stderr. Until a retry is due the command
// returns the same code without touching the file system or the audio system.
//
// Calls are expected from one thread, the one that runs the frame loop.
//
// A return buffer, when one is given with a non-zero length, receives an
// empty string whatever the result: play has no text to report. The
// notification window is never used, since "notify" is not accepted.
#pragma once

#include "win32.h"

// Media error numbers start above 256 on Windows; ours follow that habit
// with values of our own.
constexpr MCIERROR kMciErrorBase = 256;
constexpr MCIERROR kMciErrorUnrecognizedCommand = kMciErrorBase + 1;
constexpr MCIERROR kMciErrorMissingFileName = kMciErrorBase + 2;
constexpr MCIERROR kMciErrorUnrecognizedKeyword = kMciErrorBase + 3;
// The path names no regular file we can open: nothing there, a directory,
// a device or pipe, no permission, characters Windows forbids, a drive
// letter, or longer than Windows allows.
constexpr MCIERROR kMciErrorFileNotFound = kMciErrorBase + 4;
// The file opened but is not a WAV we can play: empty, truncated, a header
// that does not add up, an encoding SDL cannot decode, no samples, or too
// long to hold in memory.
constexpr MCIERROR kMciErrorInvalidFile = kMciErrorBase + 5;
// No audio output: SDL's audio subsystem or device would not open, or only
// its silent "dummy" driver is available.
constexpr MCIERROR kMciErrorDeviceUnavailable = kMciErrorBase + 6;
// kMaxMediaSounds other files are playing right now; nothing was done.
constexpr MCIERROR kMciErrorTooManySounds = kMciErrorBase + 7;

constexpr int kMaxMediaSounds = 8;
constexpr unsigned kMediaRetryMs = 1000;
constexpr unsigned kMaxDeviceRetryMs = 32000;
