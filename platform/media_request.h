// mciSendStringA's "play" command as the program sees it, the same on every
// backend: the command's words and its answers. Windows opens a device for
// the file named in "play <file>" by itself (auto-open), keeps it while the
// sound plays and closes it at the end. So the same command while the sound
// plays goes on playing it and answers 0, and after the end it opens the
// file again and plays it from the start. The words are separated by
// spaces, the command word in any letter case; a file name with spaces is
// put in double quotes. In the order Windows checks them:
//     empty or null text, only spaces ............ MCIERR_MISSING_COMMAND_STRING
//     a command word other than "play" ........... MCIERR_UNRECOGNIZED_COMMAND
//     "play" and nothing more .................... MCIERR_MISSING_DEVICE_NAME
//     a quote not closed ......................... MCIERR_NO_CLOSING_QUOTE
//     text right after the closing quote ......... MCIERR_EXTRA_CHARACTERS
//     a name not ending in ".wav" (a folder, no
//     extension, another type) ................... MCIERR_EXTENSION_NOT_FOUND
//     no file by that name ....................... MCIERR_FILE_NOT_FOUND
//     a file that is no playable WAV ............. MCIERR_INVALID_FILE
//     any word after the name .................... MCIERR_UNRECOGNIZED_KEYWORD
//     another file's sound still playing ......... MCIERR_WAVE_OUTPUTSINUSE
//     no sound output ............................ MCIERR_WAVE_OUTPUTSUNSUITABLE
//                                                  (the browser; the Linux layer, as
//                                                  Wine, learns it later and answers 0)
// Windows knows more command words and keywords ("stop", "wait", "from");
// the programs send none, so here they get the answers above. One sound
// plays at a time, as on a sound card that cannot mix.
//
// How a file is found, decoded and played is the backend's (its
// media_command.cpp), reached through the routines declared first. It
// needs nothing but win32.h and the standard library.
#pragma once

#include "win32.h"

#include <cstddef>

// --- What each backend supplies (its media_command.cpp) ---
// Whether the sound started last still plays (or is about to).
bool PlayedSoundPlaying();
// Finds the file a name (not terminated) gives and learns whether it holds
// a sound to play: 0, MCIERR_FILE_NOT_FOUND or MCIERR_INVALID_FILE. The
// backend keeps it as the file looked at last.
MCIERROR LookAtSoundFile(const char* name, std::size_t length);
// Whether the file looked at last is the one whose sound plays.
bool LookedAtFileIsPlaying();
// Starts the sound of the file looked at last from its beginning; false
// when there is no sound output.
bool StartLookedAtFile();

// --- The command (media_request.cpp) ---
// mciSendStringA's answer to a command, with returnString (when given)
// left empty.
MCIERROR RunPlayCommand(LPCSTR command, LPSTR returnString, UINT returnLength);
// Forgets the sound started last, so the next command is handled as the
// first of a run.
void ForgetPlayedSound();
