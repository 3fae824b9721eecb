// mciSendStringA: the play command of media_command.h.
//
// A command is parsed in place and its file text looked up among the files
// seen before; once a file's sound is decoded and the device is open, a call
// is a scan of the text, a few string compares and an atomic load, with no
// system call and no allocation.
#include "media_command.h"

#include "media_output.h"
#include "media_path.h"
#include "media_wav.h"

#include <cstring>
#include <unistd.h>

#ifdef WIN32_PLATFORM_TEST_SEAM
#include "media_seam.h"
#endif

namespace {

struct PlayRequest {
    const char* path;
    std::size_t length;
};

enum FileState { kFileUnused, kFileNew, kFileFailed, kFileLoaded };

// One per file text seen, in step with the voice of the same number.
struct MediaFile {
    FileState state;
    char path[kMaxMediaPathChars + 1];
    std::size_t length;
    MCIERROR failure;
    Uint64 failedAt;
    Uint64 lastUse;
};

MediaFile files[kMaxMediaSounds];
Uint64 useCount = 0;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

const char* SkipBlanks(const char* text)
{
    while (IsBlank(*text)) {
        ++text;
    }
    return text;
}

const char* SkipWord(const char* text)
{
    while (*text != '\0' && !IsBlank(*text)) {
        ++text;
    }
    return text;
}

MCIERROR ParseCommand(const char* command, PlayRequest* request)
{
    if (command == nullptr) {
        return kMciErrorUnrecognizedCommand;
    }
    const char* verb = SkipBlanks(command);
    const char* cursor = SkipWord(verb);
    if (cursor - verb != 4 || SDL_strncasecmp(verb, "play", 4) != 0) {
        return kMciErrorUnrecognizedCommand;
    }
    cursor = SkipBlanks(cursor);
    if (*cursor == '"') {
        const char* closing = std::strchr(cursor + 1, '"');
        if (closing == nullptr) {
            return kMciErrorUnrecognizedCommand;
        }
        request->path = cursor + 1;
        request->length = std::size_t(closing - request->path);
        cursor = closing + 1;
    } else {
        request->path = cursor;
        cursor = SkipWord(cursor);
        request->length = std::size_t(cursor - request->path);
    }
    if (request->length == 0) {
        return kMciErrorMissingFileName;
    }
    if (*SkipBlanks(cursor) != '\0') {
        return kMciErrorUnrecognizedKeyword;
    }
    return 0;
}

int FindFile(const PlayRequest& request)
{
    for (int slot = 0; slot < kMaxMediaSounds; ++slot) {
        const MediaFile& file = files[slot];
        if (file.state != kFileUnused && file.length == request.length &&
            std::memcmp(file.path, request.path, request.length) == 0) {
            return slot;
        }
    }
    return -1;
}

// A free slot, or else the one used longest ago among those not playing; -1
// when every slot is playing.
int ClaimFile(const PlayRequest& request)
{
    int claimed = -1;
    for (int slot = 0; slot < kMaxMediaSounds; ++slot) {
        if (files[slot].state == kFileUnused) {
            claimed = slot;
            break;
        }
        if (!VoicePlaying(slot) && (claimed < 0 || files[slot].lastUse < files[claimed].lastUse)) {
            claimed = slot;
        }
    }
    if (claimed >= 0) {
        ClearVoice(claimed);
        MediaFile& file = files[claimed];
        file.state = kFileNew;
        std::memcpy(file.path, request.path, request.length);
        file.path[request.length] = '\0';
        file.length = request.length;
    }
    return claimed;
}

MCIERROR LoadSound(int slot)
{
    const MediaFile& file = files[slot];
    int descriptor = OpenMediaFile(file.path, file.length);
    if (descriptor < 0) {
        return kMciErrorFileNotFound;
    }
    DecodedSound sound;
    bool decoded = DecodeWavFile(descriptor, &sound);
    close(descriptor);
    if (!decoded) {
        return kMciErrorInvalidFile;
    }
    SetVoiceSound(slot, sound);
    return 0;
}

// Looks for and decodes the file unless that failed less than kMediaRetryMs
// ago, in which case the earlier failure stands.
MCIERROR EnsureSound(int slot)
{
    MediaFile& file = files[slot];
    if (file.state == kFileLoaded) {
        return 0;
    }
    Uint64 now = SDL_GetTicks64();
    if (file.state == kFileFailed && !MediaRetryDue(file.failedAt, now, kMediaRetryMs)) {
        return file.failure;
    }
    file.failure = LoadSound(slot);
    file.state = file.failure == 0 ? kFileLoaded : kFileFailed;
    file.failedAt = now;
    return file.failure;
}

MCIERROR PlayFile(const PlayRequest& request)
{
    int slot = FindFile(request);
    if (slot < 0) {
        slot = ClaimFile(request);
    }
    if (slot < 0) {
        return kMciErrorTooManySounds;
    }
    files[slot].lastUse = ++useCount;
    MCIERROR failure = EnsureSound(slot);
    if (failure != 0) {
        return failure;
    }
    if (!MediaOutputOpen() && !EnsureMediaOutput(SDL_GetTicks64())) {
        return kMciErrorDeviceUnavailable;
    }
    StartVoice(slot);
    return 0;
}

} // namespace

MCIERROR WINAPI mciSendStringA(LPCSTR command, LPSTR returnString, UINT returnLength, HWND)
{
    if (returnString != nullptr && returnLength > 0) {
        returnString[0] = '\0';
    }
    PlayRequest request;
    MCIERROR failure = ParseCommand(command, &request);
    if (failure != 0) {
        return failure;
    }
    // Refused from the text alone, so such a path costs nothing and takes no
    // slot however often it comes.
    if (!IsPlausibleMediaPath(request.path, request.length)) {
        return kMciErrorFileNotFound;
    }
    return PlayFile(request);
}

#ifdef WIN32_PLATFORM_TEST_SEAM
void SeamResetMedia()
{
    ShutDownMediaOutput();
    for (MediaFile& file : files) {
        file = MediaFile{};
    }
    useCount = 0;
}
#endif
