// mciSendStringA's "play" over SDL (the command's words and the order of
// its answers are shared: media_request.h). A file is found by its Windows
// path (media_path.cpp), decoded with SDL and played on SDL's audio device
// (media_output.cpp).
//
// The file last looked at is kept decoded with its size and time: it is
// decoded again only when it changed. While its sound plays, a call is a
// parse, a string compare and a look at SDL's queue, with no file system
// call. Calls come from one thread, the one that runs the frame loop.
#include "media.h"
#include "media_request.h"

#include <cerrno>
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
// The file of the sound the device plays or played last.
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

} // namespace

bool PlayedSoundPlaying()
{
    return MediaOutputBusy();
}

// Makes the file the known file, decoding it unless it is the known one
// already, unchanged.
MCIERROR LookAtSoundFile(const char* name, std::size_t length)
{
    std::string path;
    struct stat info;
    if (!ResolveMediaPath(name, length, &path) || stat(path.c_str(), &info) != 0) {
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

bool LookedAtFileIsPlaying()
{
    return SameFile(playedKey, knownFile.key);
}

bool StartLookedAtFile()
{
    if (!EnsureMediaOutput() || !PlayOnMediaOutput(knownFile.sound)) {
        return false;
    }
    playedKey = knownFile.key;
    return true;
}

MCIERROR WINAPI mciSendStringA(LPCSTR command, LPSTR returnString, UINT returnLength, HWND)
{
    // The answer is the result: a missing file must not leave its ENOENT in
    // errno, where Xlib would later take it for the reason a lost X
    // connection ended the program.
    int savedErrno = errno;
    MCIERROR result = RunPlayCommand(command, returnString, returnLength);
    errno = savedErrno;
    return result;
}

void ShutDownMedia()
{
    ShutDownMediaOutput();
    ForgetKnownFile();
    ForgetPlayedSound();
    playedKey = FileKey{};
}
