// A preload that watches a program present its frames, without any change
// to the program: it wraps SDL_GL_SwapWindow and SDL_ShowMessageBox and keeps
// its figures, as fixed-width text, in a shared mapping of the file named by
// DEMOS_FRAME_STATS. The file is up to date after every frame, so a script or
// a test can read it while the program runs, and it stays behind when the
// program ends.
//
// The swap is caught at SDL's entry point rather than at glXSwapBuffers:
// SDL loads libGL itself and looks glXSwapBuffers up on that library's
// handle, which a preload cannot interpose.
//
//   DEMOS_FRAME_STATS=/tmp/stats LD_PRELOAD=libframe_stats.so program
//   DEMOS_FRAME_T0=$(date +%s%N)   the launch moment (optional; otherwise
//                                  the kernel's start time of the process,
//                                  to 1/CLK_TCK)
//   DEMOS_FRAME_TIMES=/tmp/times   optional: for each of the first 65,536
//                                  frames, the moment its swap returned and
//                                  the CPU time of the whole process (all
//                                  threads) at that moment, as two native
//                                  64-bit unsigned integers in nanoseconds
//
// Every moment is CLOCK_REALTIME in nanoseconds, so a shell's `date +%s%N`
// can be compared with it. With the per-frame times, a benchmark can measure
// two programs over the very same frames, whatever their rates.
#include "preload_start.h"

#include <SDL.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kRecordBytes = 640;
constexpr int kCaptionChars = 100;
constexpr int kTextChars = 300;
constexpr unsigned long long kTimedFrames = 65536;

struct FrameTime {
    unsigned long long wallNs;
    unsigned long long cpuNs;
};

char* record = nullptr;
FrameTime* frameTimes = nullptr;

unsigned long long frames = 0;
unsigned long long startNs = 0;
unsigned long long firstFrameNs = 0;
unsigned long long lastFrameNs = 0;
unsigned long long boxes = 0;
unsigned long long boxClosedNs = 0;
char boxCaption[kCaptionChars + 1];
char boxText[kTextChars + 1];

unsigned long long NowNs(clockid_t clock)
{
    timespec now;
    clock_gettime(clock, &now);
    return static_cast<unsigned long long>(now.tv_sec) * 1000000000ull +
           static_cast<unsigned long long>(now.tv_nsec);
}

// The process's start from /proc/self/stat (field 22, clock ticks since
// boot), carried over to the real-time clock.
unsigned long long KernelStartNs()
{
    int file = open("/proc/self/stat", O_RDONLY);
    if (file < 0) {
        return 0;
    }
    char text[1024];
    ssize_t size = read(file, text, sizeof(text) - 1);
    close(file);
    if (size <= 0) {
        return 0;
    }
    text[size] = '\0';
    // The command name may hold spaces and parentheses: count from the last ')'.
    const char* cursor = std::strrchr(text, ')');
    if (!cursor) {
        return 0;
    }
    int field = 2;
    while (*cursor && field < 22) {
        if (*cursor++ == ' ') {
            ++field;
        }
    }
    unsigned long long ticks = std::strtoull(cursor, nullptr, 10);
    unsigned long long perSecond = static_cast<unsigned long long>(sysconf(_SC_CLK_TCK));
    unsigned long long sinceBootNs = ticks * (1000000000ull / perSecond);
    unsigned long long ageNs = NowNs(CLOCK_BOOTTIME) - sinceBootNs;
    return NowNs(CLOCK_REALTIME) - ageNs;
}

// Newlines and other control characters would break the one-line fields.
void CopyField(char* field, int width, const char* text)
{
    int i = 0;
    for (; text && text[i] && i < width; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        field[i] = c < 0x20 ? '|' : static_cast<char>(c);
    }
    field[i] = '\0';
}

void WriteRecord()
{
    if (!record) {
        return;
    }
    char text[kRecordBytes + 1];
    int length = std::snprintf(text, sizeof(text),
                               "frames %20llu\nstart_ns %20llu\nfirst_frame_ns %20llu\n"
                               "last_frame_ns %20llu\nboxes %20llu\nbox_closed_ns %20llu\n"
                               "box_caption %-*s\nbox_text %-*s\n",
                               frames, startNs, firstFrameNs, lastFrameNs, boxes, boxClosedNs,
                               kCaptionChars, boxCaption, kTextChars, boxText);
    if (length > 0 && static_cast<std::size_t>(length) <= kRecordBytes) {
        std::memcpy(record, text, static_cast<std::size_t>(length));
    }
}

// Maps `bytes` of the file at `path`, made or emptied first; null when the
// file cannot be made.
void* MapFile(const char* path, std::size_t bytes)
{
    int file = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (file < 0) {
        return nullptr;
    }
    void* mapped = nullptr;
    if (ftruncate(file, static_cast<off_t>(bytes)) == 0) {
        mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    }
    close(file);
    return mapped == MAP_FAILED ? nullptr : mapped;
}

void OpenFrameTimes()
{
    const char* path = TakeSetting("DEMOS_FRAME_TIMES");
    if (!path || !*path) {
        return;
    }
    frameTimes = static_cast<FrameTime*>(MapFile(path, kTimedFrames * sizeof(FrameTime)));
}

// Only the program is watched: the processes started with the preload on
// the way to it (valgrind's launcher script and launcher) leave the
// settings to it.
__attribute__((constructor)) void OpenRecord()
{
    if (!InTheProgram()) {
        return;
    }
    OpenFrameTimes();
    const char* launch = std::getenv("DEMOS_FRAME_T0");
    startNs = launch ? std::strtoull(launch, nullptr, 10) : KernelStartNs();
    // The program's own children (a message box helper) inherit the
    // environment: only the first process writes the record.
    const char* path = TakeSetting("DEMOS_FRAME_STATS");
    if (!path || !*path) {
        return;
    }
    int file = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (file < 0) {
        return;
    }
    char blank[kRecordBytes];
    std::memset(blank, ' ', sizeof(blank));
    blank[sizeof(blank) - 1] = '\n';
    if (write(file, blank, sizeof(blank)) == static_cast<ssize_t>(sizeof(blank))) {
        void* mapped = mmap(nullptr, kRecordBytes, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        record = mapped == MAP_FAILED ? nullptr : static_cast<char*>(mapped);
    }
    close(file);
    WriteRecord();
}

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window)
{
    static auto real = Next<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    real(window);
    lastFrameNs = NowNs(CLOCK_REALTIME);
    if (frameTimes && frames < kTimedFrames) {
        frameTimes[frames] = {lastFrameNs, NowNs(CLOCK_PROCESS_CPUTIME_ID)};
    }
    if (++frames == 1) {
        firstFrameNs = lastFrameNs;
    }
    WriteRecord();
}

extern "C" int SDL_ShowMessageBox(const SDL_MessageBoxData* box, int* buttonId)
{
    static auto real = Next<int (*)(const SDL_MessageBoxData*, int*)>("SDL_ShowMessageBox");
    CopyField(boxCaption, kCaptionChars, box ? box->title : nullptr);
    CopyField(boxText, kTextChars, box ? box->message : nullptr);
    ++boxes;
    WriteRecord();
    int result = real(box, buttonId);
    boxClosedNs = NowNs(CLOCK_REALTIME);
    WriteRecord();
    return result;
}
