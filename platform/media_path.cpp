// Resolving the media command's Windows path on a case-sensitive file system.
#include "media_path.h"

#include "platform.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Linux's NAME_MAX: a longer name cannot exist, so it is not looked for.
constexpr std::size_t kMaxNameBytes = 255;
// Each name takes at least one character and one separator.
constexpr std::size_t kMaxNames = kMaxMediaPathChars / 2 + 1;
// Windows-1251 characters take at most three bytes in UTF-8.
constexpr std::size_t kMaxUtf8PathBytes = kMaxMediaPathChars * 3;

struct PathName {
    const char* text;
    std::size_t length;
};

// The path after "." and ".." have been applied: how many times to go up
// from the start, then the names to walk down, the last being the file.
struct WalkPlan {
    bool fromRoot;
    int climbs;
    int count;
    PathName names[kMaxNames];
};

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool IsForbidden(unsigned char c)
{
    return c < 0x20 || std::strchr("<>:\"|?*", c) != nullptr;
}

bool IsName(PathName name, const char* text)
{
    return name.length == std::strlen(text) && std::memcmp(name.text, text, name.length) == 0;
}

// Windows folds case through a table of upper-case forms; these are the
// letters of our code page that have a case pair.
std::uint32_t FoldCase(std::uint32_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x0410 && c <= 0x042F)) {
        return c + 0x20;
    }
    if (c >= 0x0400 && c <= 0x040F) {
        return c + 0x50;
    }
    if (c == 0x0490) {
        return 0x0491;
    }
    return c;
}

// Both names are UTF-8. A byte sequence that is not UTF-8 matches nothing,
// so two different undecodable names are never taken for each other.
bool SameNameIgnoringCase(const char* a, const char* b)
{
    constexpr std::uint32_t kUndecodable = 0xFFFD;
    while (*a != '\0' && *b != '\0') {
        std::uint32_t fromA = NextCodePoint(&a);
        std::uint32_t fromB = NextCodePoint(&b);
        if (fromA == kUndecodable || fromB == kUndecodable || FoldCase(fromA) != FoldCase(fromB)) {
            return false;
        }
    }
    return *a == '\0' && *b == '\0';
}

// Splits the UTF-8 path into names. The last name loses its trailing dots
// and spaces; a path whose last name is empty, "." or ".." names a
// directory, not a file, and gives false.
bool PlanWalk(const char* path, WalkPlan* plan)
{
    plan->fromRoot = IsSeparator(path[0]);
    plan->climbs = 0;
    plan->count = 0;
    const char* cursor = path;
    while (*cursor != '\0') {
        while (IsSeparator(*cursor)) {
            ++cursor;
        }
        PathName name{cursor, 0};
        while (cursor[name.length] != '\0' && !IsSeparator(cursor[name.length])) {
            ++name.length;
        }
        cursor += name.length;
        bool last = *cursor == '\0';
        if (last && !IsName(name, ".") && !IsName(name, "..")) {
            while (name.length > 0 && (name.text[name.length - 1] == '.' ||
                                       name.text[name.length - 1] == ' ')) {
                --name.length;
            }
            if (name.length == 0) {
                return false;
            }
        }
        if (name.length == 0 || IsName(name, ".")) {
            if (last) {
                return false;
            }
        } else if (IsName(name, "..")) {
            if (last) {
                return false;
            }
            if (plan->count > 0) {
                --plan->count;
            } else if (!plan->fromRoot) {
                ++plan->climbs;
            }
        } else {
            plan->names[plan->count++] = name;
        }
    }
    return plan->count > 0;
}

// Writes into found the entry of the directory that the name stands for:
// the name itself when it exists, otherwise the first in byte order of the
// entries equal to it without regard to case.
bool FindEntry(int directory, PathName name, char found[kMaxNameBytes + 1])
{
    if (name.length > kMaxNameBytes) {
        return false;
    }
    char wanted[kMaxNameBytes + 1];
    std::memcpy(wanted, name.text, name.length);
    wanted[name.length] = '\0';

    struct stat info;
    if (fstatat(directory, wanted, &info, AT_SYMLINK_NOFOLLOW) == 0) {
        std::memcpy(found, wanted, name.length + 1);
        return true;
    }
    int listing = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return false;
    }
    DIR* entries = fdopendir(listing);
    if (entries == nullptr) {
        close(listing);
        return false;
    }
    bool matched = false;
    while (const dirent* entry = readdir(entries)) {
        std::size_t length = std::strlen(entry->d_name);
        if (length <= kMaxNameBytes && SameNameIgnoringCase(entry->d_name, wanted) &&
            (!matched || std::strcmp(entry->d_name, found) < 0)) {
            std::memcpy(found, entry->d_name, length + 1);
            matched = true;
        }
    }
    closedir(entries);
    return matched;
}

// Opens the named entry of the directory, which it closes; -1 when the entry
// is missing or not of the kind wanted.
int OpenEntry(int directory, PathName name, bool wantDirectory)
{
    if (directory < 0) {
        return -1;
    }
    char found[kMaxNameBytes + 1];
    int opened = -1;
    if (FindEntry(directory, name, found)) {
        // O_NONBLOCK: opening a pipe for reading would otherwise wait for a
        // writer, and a device could do anything.
        int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
        opened = openat(directory, found, wantDirectory ? flags | O_DIRECTORY : flags);
    }
    close(directory);
    if (opened >= 0 && !wantDirectory) {
        struct stat info;
        if (fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
            close(opened);
            opened = -1;
        }
    }
    return opened;
}

} // namespace

bool IsPlausibleMediaPath(const char* path, std::size_t length)
{
    if (length == 0 || length > kMaxMediaPathChars || IsSeparator(path[length - 1])) {
        return false;
    }
    // Two leading separators name a network share, which there is none of.
    if (length >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (IsForbidden(static_cast<unsigned char>(path[i]))) {
            return false;
        }
    }
    return true;
}

int OpenMediaFile(const char* path, std::size_t length)
{
    if (!IsPlausibleMediaPath(path, length)) {
        return -1;
    }
    char ansi[kMaxMediaPathChars + 1];
    std::memcpy(ansi, path, length);
    ansi[length] = '\0';
    char utf8[kMaxUtf8PathBytes + 1];
    Utf8FromCp1251(ansi, utf8, sizeof utf8);

    WalkPlan plan;
    if (!PlanWalk(utf8, &plan)) {
        return -1;
    }
    int directory = open(plan.fromRoot ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < plan.climbs && directory >= 0; ++i) {
        int parent = openat(directory, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(directory);
        directory = parent;
    }
    for (int i = 0; i + 1 < plan.count; ++i) {
        directory = OpenEntry(directory, plan.names[i], true);
    }
    return OpenEntry(directory, plan.names[plan.count - 1], false);
}
