// The words of a "play" media command: the command word, then one file name,
// bare or in double quotes, separated by spaces.
#include "media_request.h"

#include <cstring>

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

} // namespace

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

bool NamesSameFile(const char* name, std::size_t length, const PlayRequest& request)
{
    return length == request.length && EqualIgnoringCase(name, request.name, length);
}

bool HasWordsAfterName(const PlayRequest& request)
{
    return *SkipSpaces(request.rest) != '\0';
}
