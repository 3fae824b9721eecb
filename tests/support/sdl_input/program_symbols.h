// How a preload reaches the functions of the program it is loaded into: by
// name, in the process as a whole, and OpenGL's through SDL (null where the
// process has none: a helper started on the way to the program); and the
// OpenGL names it reads frames back with.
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

// The few OpenGL names a preload's read-back of the frame needs.
typedef unsigned int GLenum;
typedef int GLint;
typedef int GLsizei;
constexpr GLenum kGlBack = 0x0405;
constexpr GLenum kGlPackAlignment = 0x0D05;
constexpr GLenum kGlRgb = 0x1907;
constexpr GLenum kGlUnsignedByte = 0x1401;
constexpr GLenum kGlViewport = 0x0BA2;
