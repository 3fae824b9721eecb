// mciSendStringA's "play" over SDL (the command's words and the order of
// its answers are shared: media_request.h). A file is found by its Windows
// path (media_path.cpp), checked, decoded and played on SDL's audio device
// (media_wav.cpp, media_output.cpp).
//
// The command never waits for the samples or the device. As Windows opens
// the file named, the first command for a file opens it and checks its
// header (a few small reads, whatever the file's size), answering
// MCIERR_INVALID_FILE at once for one that fails. Reading its samples,
// decoding them, opening the audio device and handing the sound to it are
// done on a thread of the layer's own, one piece of work at a time, as the
// media service plays a wave file without its caller waiting. A play
// command for a file still being read is accepted and answers 0, as a play
// Windows has begun does; its sound starts when the reading ends, and a
// file SDL then cannot decode answers MCIERR_INVALID_FILE from the next
// command on. With no audio device the answer stays 0: that is found out on
// the layer's thread, after the first command has answered, as Wine finds
// it out on its playing thread, and SDL's reason is said once on stderr.
// While a file is read or its sound plays, another file's header is checked
// (MCIERR_INVALID_FILE, or MCIERR_WAVE_OUTPUTSINUSE), and it is read once
// the first is done.
//
// The file last looked at is kept decoded with its size and time: it is read
// again only when it changed. While its sound plays, a call is a parse, a
// string compare and a look at SDL's queue, with no file system call. Calls
// come from one thread, the one that runs the frame loop; the worker thread
// touches the known file's sound and the sound output only while it runs,
// and the calling thread touches neither until it has seen the work end.
#include "media.h"
#include "media_request.h"

#include <atomic>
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
    bool reading;       // until its decode has ended
    MCIERROR result;    // of decoding it, once read
    DecodedSound sound; // when result is 0
};

// The one piece of work under way on the layer's thread.
enum class Work { Decode, Play };
// An SDL thread, not a std::thread: SDL frees the error text it keeps per
// thread only for threads of its own making.
struct Worker {
    SDL_Thread* thread = nullptr;
    std::atomic<bool> finished{false};
    Work work = Work::Decode;
    std::string path; // of the file to decode
    WavPlan plan;     // its checked header, the file open
    bool succeeded = false;
};

bool haveKnownFile = false;
KnownFile knownFile;
// The file the last command looked at, and that of the sound the device
// plays or played last (or is about to).
FileKey lookedKey;
FileKey playedKey;
Worker worker;
bool working = false;
// A play was accepted for the known file while it was being read.
bool playWhenRead = false;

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

int RunWork(void*)
{
    if (worker.work == Work::Decode) {
        worker.succeeded = DecodeCheckedFile(worker.path.c_str(), &worker.plan, &knownFile.sound);
    } else {
        worker.succeeded = EnsureMediaOutput() && PlayOnMediaOutput(knownFile.sound);
    }
    worker.finished.store(true, std::memory_order_release);
    return 0;
}

void StartWork(Work work, const std::string& path, const WavPlan& plan = WavPlan{})
{
    worker.work = work;
    worker.path = path;
    worker.plan = plan;
    worker.succeeded = false;
    worker.finished.store(false, std::memory_order_relaxed);
    worker.thread = SDL_CreateThread(RunWork, "media", nullptr);
    if (worker.thread == nullptr) {
        // No thread to read on: the work is done here, this once.
        RunWork(nullptr);
    }
    working = true;
}

void WaitForWorker()
{
    if (worker.thread != nullptr) {
        SDL_WaitThread(worker.thread, nullptr);
        worker.thread = nullptr;
    }
}

// Takes in the work's result once it has ended; false while it runs.
bool CollectWork()
{
    if (!working) {
        return true;
    }
    if (!worker.finished.load(std::memory_order_acquire)) {
        return false;
    }
    WaitForWorker();
    working = false;
    if (worker.work == Work::Decode) {
        knownFile.reading = false;
        knownFile.result = worker.succeeded ? 0 : MCIERR_INVALID_FILE;
        if (playWhenRead && worker.succeeded && !MediaOutputUnavailable()) {
            StartWork(Work::Play, std::string());
        } else if (playWhenRead) {
            playedKey = FileKey{};
        }
        playWhenRead = false;
    } else if (!worker.succeeded) {
        playedKey = FileKey{};
    }
    return !working;
}

} // namespace

bool PlayedSoundPlaying()
{
    if (!CollectWork()) {
        return worker.work == Work::Play || playWhenRead || MediaOutputBusy();
    }
    return MediaOutputBusy();
}

// Makes the file the known file, and starts reading it unless it is the
// known one already, unchanged. The answer for a file being read is 0.
MCIERROR LookAtSoundFile(const char* name, std::size_t length)
{
    std::string path;
    struct stat info;
    if (!ResolveMediaPath(name, length, &path) || stat(path.c_str(), &info) != 0) {
        return MCIERR_FILE_NOT_FOUND;
    }
    lookedKey = FileKey{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    bool idle = CollectWork();
    if (haveKnownFile && SameFile(knownFile.key, lookedKey)) {
        return knownFile.reading ? 0 : knownFile.result;
    }
    WavPlan plan;
    bool checked = CheckSoundFile(path.c_str(), &plan);
    if (!idle || MediaOutputBusy()) {
        // Another file while one is read or plays: it is opened and its
        // header checked, and it is read once the other is done.
        ReleaseWavPlan(&plan);
        return checked ? 0 : MCIERR_INVALID_FILE;
    }
    ForgetKnownFile();
    haveKnownFile = true;
    knownFile.key = lookedKey;
    knownFile.result = checked ? 0 : MCIERR_INVALID_FILE;
    if (checked) {
        knownFile.reading = true;
        StartWork(Work::Decode, path, plan);
    }
    return knownFile.result;
}

bool LookedAtFileIsPlaying()
{
    return SameFile(playedKey, lookedKey);
}

bool StartLookedAtFile()
{
    if (!haveKnownFile || !SameFile(knownFile.key, lookedKey)) {
        return true; // accepted; the file is read once the work under way ends
    }
    if (knownFile.reading) {
        playWhenRead = true;
    } else if (MediaOutputUnavailable()) {
        return true; // accepted, as the first command was: see above
    } else if (CollectWork()) {
        StartWork(Work::Play, std::string());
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

void FinishMediaWork()
{
    while (working) {
        WaitForWorker();
        CollectWork();
    }
}

void ShutDownMedia()
{
    FinishMediaWork();
    ShutDownMediaOutput();
    ForgetKnownFile();
    ForgetPlayedSound();
    lookedKey = FileKey{};
    playedKey = FileKey{};
    playWhenRead = false;
}
