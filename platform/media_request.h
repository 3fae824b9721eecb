// The words of a "play" media command, as Windows reads them. Shared by the
// SDL layer and the browser backend, which differ only in how they find,
// decode and play the file; it needs nothing but the standard library.
#pragma once

#include "win32.h"

#include <cstddef>

struct PlayRequest {
    const char* name; // the file name, not terminated
    std::size_t length;
    const char* rest; // the text after the name
};

// 0 with the request filled in, or the error for a command that is no
// "play <name>" (in the order Windows checks): MCIERR_MISSING_COMMAND_STRING,
// MCIERR_UNRECOGNIZED_COMMAND, MCIERR_MISSING_DEVICE_NAME,
// MCIERR_NO_CLOSING_QUOTE, MCIERR_EXTRA_CHARACTERS. The command word is taken
// in any letter case; a name with spaces is put in double quotes.
MCIERROR ParsePlayCommand(const char* command, PlayRequest* request);
// Whether the last name of the path ends in ".wav", in any letter case:
// Windows picks the device from that extension.
bool NamesWavFile(const PlayRequest& request);
// Whether the request names that file, in any ASCII letter case.
bool NamesSameFile(const char* name, std::size_t length, const PlayRequest& request);
// Whether words follow the name (keywords the command does not know).
bool HasWordsAfterName(const PlayRequest& request);
