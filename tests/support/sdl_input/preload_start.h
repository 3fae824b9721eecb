// What every preload does the same way at its start and with its results.
//
// A preload is put into a program through LD_PRELOAD, which every process
// started on the way to the program (a launcher) and every process the
// program starts (a message box helper) inherits. Its settings come from the
// environment, so each preload takes them in its constructor and removes
// them there, so that the program's own children do not take them again;
// and it writes each result under a temporary name first, so that a reader
// never sees half a file.
#pragma once

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

// Whether this process is the program: SDL's buffer swap is in it past this
// preload (the program's own SDL, loaded before any constructor runs). A
// launcher on the way to the program has none, and must leave the settings
// to the program.
inline bool InTheProgram()
{
    return dlsym(RTLD_NEXT, "SDL_GL_SwapWindow") != nullptr;
}

// The setting `name` for this process only: its value (null when unset),
// then removed from the environment. The value stays readable: the
// environment a process starts with is never freed.
inline const char* TakeSetting(const char* name)
{
    const char* value = std::getenv(name);
    unsetenv(name);
    return value;
}

// Writes the file at `path` whole or not at all: `write(file)` fills
// <path>.partial, which is then renamed to `path`. False when the file
// cannot be made, `write` returns false or the rename fails; the partial
// file is removed then. With `who`, a failure is reported on standard error
// as "<who>: cannot write <file>".
template <typename Write>
bool WriteWhole(const char* path, const char* who, Write write)
{
    char partial[4096 + sizeof(".partial")];
    std::snprintf(partial, sizeof(partial), "%s.partial", path);
    std::FILE* file = std::fopen(partial, "wb");
    if (!file) {
        if (who) {
            std::fprintf(stderr, "%s: cannot write %s\n", who, partial);
        }
        return false;
    }
    bool written = write(file);
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(partial, path) != 0) {
        if (who) {
            std::fprintf(stderr, "%s: cannot write %s\n", who, path);
        }
        std::remove(partial);
        return false;
    }
    return true;
}
