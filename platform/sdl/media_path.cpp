// Windows paths on a POSIX file system, for the media command.
#include "media.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Appends the entry of directory *path named component: as written if it
// exists, else the first entry equal to it but for ASCII case.
bool AppendEntry(const std::string& component, std::string* path)
{
    std::string exact = *path + component;
    struct stat info;
    if (stat(exact.c_str(), &info) == 0) {
        *path = exact;
        return true;
    }
    DIR* directory = opendir(path->empty() ? "." : path->c_str());
    if (directory == nullptr) {
        return false;
    }
    bool found = false;
    while (dirent* entry = readdir(directory)) {
        if (SDL_strcasecmp(entry->d_name, component.c_str()) == 0) {
            *path += entry->d_name;
            found = true;
            break;
        }
    }
    closedir(directory);
    return found;
}

} // namespace

bool ResolveMediaPath(const char* name, std::size_t length, std::string* resolved)
{
    resolved->clear();
    if (length > 0 && IsSeparator(name[0])) {
        *resolved = "/";
    }
    std::size_t at = 0;
    while (at < length) {
        std::size_t end = at;
        while (end < length && !IsSeparator(name[end])) {
            ++end;
        }
        if (end > at) {
            if (!resolved->empty() && resolved->back() != '/') {
                *resolved += '/';
            }
            if (!AppendEntry(std::string(name + at, end - at), resolved)) {
                return false;
            }
        }
        at = end + 1;
    }
    struct stat info;
    return !resolved->empty() && stat(resolved->c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(resolved->c_str(), R_OK) == 0;
}
