// The process entry point: answers --help and --version, or starts the
// layer and hands over to the program's WinMain, whose result becomes the
// exit code.
#include "platform.h"
#include "program_about.h"

#include <cstdio>
#include <cstring>

namespace {

// The arguments after the program name, joined by single spaces, as the
// command line WinMain receives. An argument that does not fit whole is
// dropped, with all that follow it.
char commandLine[4096];

void JoinArguments(int argc, char** argv)
{
    std::size_t length = 0;
    for (int i = 1; i < argc; ++i) {
        std::size_t room = sizeof(commandLine) - 1 - length;
        std::size_t size = std::strlen(argv[i]) + (i > 1 ? 1 : 0);
        if (size > room) {
            break;
        }
        if (i > 1) {
            commandLine[length++] = ' ';
        }
        std::memcpy(commandLine + length, argv[i], size - (i > 1 ? 1 : 0));
        length += size - (i > 1 ? 1 : 0);
    }
    commandLine[length] = '\0';
}

// Says in one line why no window can be opened. The layer's windows are X11
// ones unless the user's SDL_VIDEODRIVER asks for another driver: for X11
// the line says that no display is set, or names the one that failed.
void ReportNoWindow(const char* program)
{
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    const char* display = SDL_getenv("DISPLAY");
    bool x11 = driver == nullptr || *driver == '\0' || SDL_strcasecmp(driver, "x11") == 0;
    if (x11 && (display == nullptr || *display == '\0')) {
        std::fprintf(stderr, "%s: cannot open a window: no display is set (DISPLAY is %s)\n",
                     program, display ? "empty" : "not set");
    } else if (x11) {
        std::fprintf(stderr, "%s: cannot open a window on display \"%s\": %s\n", program,
                     display, SDL_GetError());
    } else {
        std::fprintf(stderr, "%s: cannot open a window with SDL's %s video driver: %s\n",
                     program, driver, SDL_GetError());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (AnswerInformationOption(argc, argv, kProgramAbout, stdout)) {
        return FinishAnswer(kProgramAbout, stdout, stderr);
    }
    JoinArguments(argc, argv);
    if (!StartPlatform()) {
        // The window cannot be created, so the program ends as WinMain does
        // then: with exit code 0, after one line saying why.
        ReportNoWindow(argc > 0 ? argv[0] : kProgramAbout.name);
        SDL_Quit();
        return 0;
    }
    auto instance = reinterpret_cast<HINSTANCE>(EncodeHandle(kInstanceHandle, 1, 0));
    int result = WinMain(instance, nullptr, commandLine, SW_SHOW);
    StopPlatform();
    return result;
}
