// Queues typed input with SDL_PushEvent (see sdl_input.h).
#include "program_symbols.h"
#include "sdl_input.h"

#include <cstdio>
#include <cstring>

namespace {

// SDL_PushEvent returns 1 for a queued event, 0 for a filtered one and a negative number on error.
// A failure is only reported, and the caller carries on.
void Push(SDL_Event* event)
{
    static auto push = FindInProgram<int (*)(SDL_Event*)>("SDL_PushEvent");
    if (!push || push(event) < 1) {
        std::fprintf(stderr, "sdl_input: cannot queue an event\n");
    }
}

Uint32 WindowId(SDL_Window* window)
{
    static auto windowIdOf = FindInProgram<Uint32 (*)(SDL_Window*)>("SDL_GetWindowID");
    return windowIdOf ? windowIdOf(window) : 0;
}

} // namespace

void TypeText(SDL_Window* window, const char* characters)
{
    for (const char* c = characters; *c; ++c) {
        // One event per character, so "ab" queues two; the zeroed rest of text.text ends each
        // one-character string.
        SDL_Event event;
        std::memset(&event, 0, sizeof(event));
        event.text.type = SDL_TEXTINPUT;
        event.text.windowID = WindowId(window);
        event.text.text[0] = *c;
        Push(&event);
    }
}

void PressEscape(SDL_Window* window)
{
    // Only the key-down is queued; no key-up follows it.
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.key.type = SDL_KEYDOWN;
    event.key.windowID = WindowId(window);
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    event.key.keysym.sym = SDLK_ESCAPE;
    Push(&event);
}
