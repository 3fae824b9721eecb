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

} // namespace

int main(int argc, char** argv)
{
    if (AnswerInformationOption(argc, argv, kProgramAbout, stdout)) {
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    JoinArguments(argc, argv);
    if (!StartPlatform()) {
        // The window cannot be created, so the program ends as WinMain does
        // then: with exit code 0, after one line saying why.
        const char* display = SDL_getenv("DISPLAY");
        std::fprintf(stderr, "%s: cannot open a window on display \"%s\": %s\n",
                     argc > 0 ? argv[0] : "program", display ? display : "", SDL_GetError());
        SDL_Quit();
        return 0;
    }
    auto instance = reinterpret_cast<HINSTANCE>(EncodeHandle(kInstanceHandle, 1, 0));
    int result = WinMain(instance, nullptr, commandLine, SW_SHOW);
    StopPlatform();
    return result;
}
