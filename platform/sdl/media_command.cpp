// mciSendStringA: the "play" command, with the answers Windows gives.
//
// Windows opens a device for the file named in "play <file>" by itself
// (auto-open), keeps it while the sound plays and closes it at the end. So
// the same command while the sound plays goes on playing it and answers 0,
// and after the end it opens the file again and plays it from the start.
// The words are separated by spaces, the command word in any letter case;
// a file name with spaces is put in double quotes. In the order Windows
// checks them:
//     empty or null text, only spaces ............ MCIERR_MISSING_COMMAND_STRING
//     a command word other than "play" ........... MCIERR_UNRECOGNIZED_COMMAND
//     "play" and nothing more .................... MCIERR_MISSING_DEVICE_NAME
//     a quote not closed ......................... MCIERR_NO_CLOSING_QUOTE
//     text right after the closing quote ......... MCIERR_EXTRA_CHARACTERS
//     a name not ending in ".wav" (a folder, no
//     extension, another type) ................... MCIERR_EXTENSION_NOT_FOUND
//     no regular file by that name ............... MCIERR_FILE_NOT_FOUND
//     a file SDL cannot decode as WAV ............ MCIERR_INVALID_FILE
//     any word after the name .................... MCIERR_UNRECOGNIZED_KEYWORD
//     another file's sound still playing ......... MCIERR_WAVE_OUTPUTSINUSE
//     no sound device ............................ MCIERR_WAVE_OUTPUTSUNSUITABLE
// Windows knows more command words and keywords ("stop", "wait", "from");
// the programs send none, so here they get the answers above.
//
// One sound plays at a time, as on a sound card that cannot mix. The file
// last looked at is kept decoded with its size and time: it is decoded
// again only when it changed. While its sound plays, a call is a parse, a
// string compare and a look at SDL's queue, with no file system call.
// Calls come from one thread, the one that runs the frame loop.
#include "media.h"
#include "media_request.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// Which file, and which state of it, a decoded sound came from.
struct FileKey {
    dev_t device;
    ino_t inode;
    off_t size;
    struct timespec modified;
};

struct KnownFile {
    FileKey key;
    MCIERROR result;    // of decoding it
    DecodedSound sound; // when result is 0
};

bool haveKnownFile = false;
KnownFile knownFile;
// The name and the file of the sound the device plays or played last.
std::string playedName;
FileKey playedKey;

bool SameFile(const FileKey& a, const FileKey& b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

void ForgetKnownFile()
{
    if (haveKnownFile) {
        SDL_free(knownFile.sound.samples);
    }
    haveKnownFile = false;
    knownFile = KnownFile{};
}

// Finds the file and makes it the known file, decoding it unless it is
// the known one already, unchanged.
MCIERROR LookAtFile(const PlayRequest& request)
{
    std::string path;
    struct stat info;
    if (!ResolveMediaPath(request.name, request.length, &path) || stat(path.c_str(), &info) != 0) {
        return MCIERR_FILE_NOT_FOUND;
    }
    FileKey key{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    if (haveKnownFile && SameFile(knownFile.key, key)) {
        return knownFile.result;
    }
    ForgetKnownFile();
    haveKnownFile = true;
    knownFile.key = key;
    knownFile.result = DecodeWavFile(path.c_str(), &knownFile.sound) ? 0 : MCIERR_INVALID_FILE;
    return knownFile.result;
}

MCIERROR Play(const PlayRequest& request)
{
    bool busy = MediaOutputBusy();
    if (busy && NamesSameFile(playedName.data(), playedName.size(), request) &&
        !HasWordsAfterName(request)) {
        return 0;
    }
    if (!NamesWavFile(request)) {
        return MCIERR_EXTENSION_NOT_FOUND;
    }
    MCIERROR failure = LookAtFile(request);
    if (failure != 0) {
        return failure;
    }
    if (HasWordsAfterName(request)) {
        return MCIERR_UNRECOGNIZED_KEYWORD;
    }
    if (busy) {
        return SameFile(playedKey, knownFile.key) ? 0 : MCIERR_WAVE_OUTPUTSINUSE;
    }
    if (!EnsureMediaOutput() || !PlayOnMediaOutput(knownFile.sound)) {
        return MCIERR_WAVE_OUTPUTSUNSUITABLE;
    }
    playedName.assign(request.name, request.length);
    playedKey = knownFile.key;
    return 0;
}

} // namespace

MCIERROR WINAPI mciSendStringA(LPCSTR command, LPSTR returnString, UINT returnLength, HWND)
{
    // Windows leaves an empty string whatever the answer: play reports no text.
    if (returnString != nullptr && returnLength > 0) {
        returnString[0] = '\0';
    }
    // The answer is the result: a missing file must not leave its ENOENT in
    // errno, where Xlib would later take it for the reason a lost X
    // connection ended the program.
    int savedErrno = errno;
    PlayRequest request;
    MCIERROR failure = ParsePlayCommand(command, &request);
    if (failure == 0) {
        failure = Play(request);
    }
    errno = savedErrno;
    return failure;
}

void ResetMediaCommand()
{
    ShutDownMediaOutput();
    ForgetKnownFile();
    playedName.clear();
    playedKey = FileKey{};
}
