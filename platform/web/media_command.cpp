// mciSendStringA's "play" in the browser: the file is fetched from the page's
// own server, relative to the page's address, decoded and played through
// Web Audio, with the answers the other layer gives (media_request.h for the
// command's words, then in this order):
//     a name not ending in ".wav" .................. MCIERR_EXTENSION_NOT_FOUND
//     no file at that address (or another origin) .. MCIERR_FILE_NOT_FOUND
//     a file that is no playable WAV ............... MCIERR_INVALID_FILE
//     any word after the name ...................... MCIERR_UNRECOGNIZED_KEYWORD
//     another file's sound still playing ........... MCIERR_WAVE_OUTPUTSINUSE
//     no Web Audio in the browser .................. MCIERR_WAVE_OUTPUTSUNSUITABLE
// A file's state is known only once it is fetched: the first command naming
// it waits for the server's answer and the file's first bytes (its WAV
// header and first sample frame: one read from the page's own server,
// whatever the file's size), and every later one answers from what the page
// keeps, with no second fetch. The rest of the file arrives and is decoded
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

// The name as the command gave it, and the page address it was played from.
std::string playedName;
std::string playedAddress;

std::string AddressOf(const PlayRequest& request)
{
    std::string address(request.name, request.length);
    for (char& c : address) {
        if (c == '\\') {
            c = '/';
        }
    }
    return address;
}

MCIERROR Play(const PlayRequest& request)
{
    bool busy = !playedAddress.empty() && web_sound_playing(playedAddress.c_str()) != 0;
    if (busy && NamesSameFile(playedName.data(), playedName.size(), request) &&
        !HasWordsAfterName(request)) {
        return 0;
    }
    if (!NamesWavFile(request)) {
        return MCIERR_EXTENSION_NOT_FOUND;
    }
    std::string address = AddressOf(request);
    int state = web_load_sound(address.c_str());
    if (state != kSoundPlayable) {
        return state == kSoundNotFound ? MCIERR_FILE_NOT_FOUND : MCIERR_INVALID_FILE;
    }
    if (HasWordsAfterName(request)) {
        return MCIERR_UNRECOGNIZED_KEYWORD;
    }
    if (busy) {
        return address == playedAddress ? 0 : MCIERR_WAVE_OUTPUTSINUSE;
    }
    if (web_start_sound(address.c_str()) != 0) {
        return MCIERR_WAVE_OUTPUTSUNSUITABLE;
    }
    playedName.assign(request.name, request.length);
    playedAddress = address;
    return 0;
}

} // namespace

MCIERROR WINAPI mciSendStringA(LPCSTR command, LPSTR returnString, UINT returnLength, HWND)
{
    // Windows leaves an empty string whatever the answer: play reports no text.
    if (returnString != nullptr && returnLength > 0) {
        returnString[0] = '\0';
    }
    PlayRequest request;
    MCIERROR result = ParsePlayCommand(command, &request);
    if (result == 0) {
        result = Play(request);
    }
    web_note_media_result(result);
    return result;
}
