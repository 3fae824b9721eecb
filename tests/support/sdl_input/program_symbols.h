// How a preload reaches the functions of the program it is loaded into: by
// name, in the process as a whole, and OpenGL's through SDL (null where the
// process has none: a helper started on the way to the program).
#pragma once

#include <dlfcn.h>

template <typename Function>
Function FindInProgram(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

template <typename Function>
Function FindGlFunction(const char* name)
{
    static auto getProcAddress = FindInProgram<void* (*)(const char*)>("SDL_GL_GetProcAddress");
    return getProcAddress ? reinterpret_cast<Function>(getProcAddress(name)) : nullptr;
}
