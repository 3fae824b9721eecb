// The "play" media command: its words (the command word, then one file
// name, bare or in double quotes, separated by spaces) and the order in
// which its answers are given.
#include "media_request.h"

#include <cstring>
#include <string>

namespace {

const char* SkipSpaces(const char* text)
{
    while (*text == ' ') {
        ++text;
    }
    return text;
}

const char* SkipWord(const char* text)
{
    while (*text != '\0' && *text != ' ') {
        ++text;
    }
    return text;
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(const char* a, const char* b, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

struct PlayRequest {
    const char* name; // the file name, not terminated
    std::size_t length;
    const char* rest; // the text after the name
};

// The name as the command gave it of the sound started last.
std::string playedName;

// 0 with the request filled in, or the error for a command that is no
// "play <name>", in the order Windows checks.
MCIERROR ParsePlayCommand(const char* command, PlayRequest* request)
{
    const char* verb = command == nullptr ? "" : SkipSpaces(command);
    if (*verb == '\0') {
        return MCIERR_MISSING_COMMAND_STRING;
    }
    const char* cursor = SkipWord(verb);
    if (cursor - verb != 4 || !EqualIgnoringCase(verb, "play", 4)) {
        return MCIERR_UNRECOGNIZED_COMMAND;
    }
    cursor = SkipSpaces(cursor);
    if (*cursor == '\0') {
        return MCIERR_MISSING_DEVICE_NAME;
    }
    if (*cursor == '"') {
        const char* closing = std::strchr(cursor + 1, '"');
        if (closing == nullptr) {
            return MCIERR_NO_CLOSING_QUOTE;
        }
        if (closing[1] != '\0' && closing[1] != ' ') {
            return MCIERR_EXTRA_CHARACTERS;
        }
        request->name = cursor + 1;
        request->length = std::size_t(closing - request->name);
        request->rest = closing + 1;
    } else {
        request->name = cursor;
        request->rest = SkipWord(cursor);
        request->length = std::size_t(request->rest - cursor);
    }
    return 0;
}

// Whether the last name of the path ends in ".wav", in any letter case:
// Windows picks the device from that extension.
bool NamesWavFile(const PlayRequest& request)
{
    const char* extension = nullptr;
    for (std::size_t i = 0; i < request.length; ++i) {
        char c = request.name[i];
        if (c == '/' || c == '\\') {
            extension = nullptr;
        } else if (c == '.') {
            extension = request.name + i + 1;
        }
    }
    return extension == request.name + request.length - 3 &&
           EqualIgnoringCase(extension, "wav", 3);
}

// Whether the request names the sound started last, in any ASCII letter
// case.
bool NamesPlayedFile(const PlayRequest& request)
{
    return playedName.size() == request.length &&
           EqualIgnoringCase(playedName.data(), request.name, request.length);
}

// Whether words follow the name (keywords the command does not know).
bool HasWordsAfterName(const PlayRequest& request)
{
    return *SkipSpaces(request.rest) != '\0';
}

MCIERROR Play(const PlayRequest& request)
{
    bool busy = PlayedSoundPlaying();
    if (busy && NamesPlayedFile(request) && !HasWordsAfterName(request)) {
        return 0;
    }
    if (!NamesWavFile(request)) {
        return MCIERR_EXTENSION_NOT_FOUND;
    }
    MCIERROR failure = LookAtSoundFile(request.name, request.length);
    if (failure != 0) {
        return failure;
    }
    if (HasWordsAfterName(request)) {
        return MCIERR_UNRECOGNIZED_KEYWORD;
    }
    if (busy) {
        return LookedAtFileIsPlaying() ? 0 : MCIERR_WAVE_OUTPUTSINUSE;
    }
    if (!StartLookedAtFile()) {
        return MCIERR_WAVE_OUTPUTSUNSUITABLE;
    }
    playedName.assign(request.name, request.length);
    return 0;
}

} // namespace

MCIERROR RunPlayCommand(LPCSTR command, LPSTR returnString, UINT returnLength)
{
    // Windows leaves an empty string whatever the answer: play reports no text.
    if (returnString != nullptr && returnLength > 0) {
        returnString[0] = '\0';
    }
    PlayRequest request;
    MCIERROR failure = ParsePlayCommand(command, &request);
    return failure != 0 ? failure : Play(request);
}

void ForgetPlayedSound()
{
    playedName.clear();
}
