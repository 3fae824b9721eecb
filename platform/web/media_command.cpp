// mciSendStringA's "play" in the browser (the command's words and the order
// of its answers are shared: media_request.h): the file is fetched from the
// page's own server, relative to the page's address (another origin's is not
// found), decoded and played through Web Audio. A file's state is known only
// once it is fetched: the first command naming it waits for the server's
// answer and the file's first bytes (its WAV header and first sample frame:
// one read from the page's own server, whatever the file's size), and every
// later one answers from what the page keeps, with no second fetch. The rest of the file arrives and is decoded
// while the frames go on, and the sound starts when its decode ends; a file
// whose header is good but which the browser then cannot decode answers
// MCIERR_INVALID_FILE from then on. The same file again while it plays (or
// waits for its decode) goes on and answers 0; after its end it starts over
// from the beginning. '\' and '/' both separate; names match as the server
// spells them.
#include "media_request.h"
#include "web_layer.h"

#include <string>

namespace {

constexpr int kSoundPlayable = 0;
constexpr int kSoundNotFound = 1;

// The address of the file looked at last, and of the sound started last.
std::string lookedAtAddress;
std::string playedAddress;

} // namespace

bool PlayedSoundPlaying()
{
    return !playedAddress.empty() && web_sound_playing(playedAddress.c_str()) != 0;
}

MCIERROR LookAtSoundFile(const char* name, std::size_t length)
{
    lookedAtAddress.assign(name, length);
    for (char& c : lookedAtAddress) {
        if (c == '\\') {
            c = '/';
        }
    }
    int state = web_load_sound(lookedAtAddress.c_str());
    if (state != kSoundPlayable) {
        return state == kSoundNotFound ? MCIERR_FILE_NOT_FOUND : MCIERR_INVALID_FILE;
    }
    return 0;
}

bool LookedAtFileIsPlaying()
{
    return lookedAtAddress == playedAddress;
}

bool StartLookedAtFile()
{
    if (web_start_sound(lookedAtAddress.c_str()) != 0) {
        return false;
    }
    playedAddress = lookedAtAddress;
    return true;
}

MCIERROR WINAPI mciSendStringA(LPCSTR command, LPSTR returnString, UINT returnLength, HWND)
{
    MCIERROR result = RunPlayCommand(command, returnString, returnLength);
    web_note_media_result(result);
    return result;
}
