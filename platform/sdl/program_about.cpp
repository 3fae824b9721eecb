/*
 * Scans the arguments from argv[1] onward for an exact match and stops at the first, so "--version
 * --help" prints the version line only.
 */
#include "program_about.h"

#include <cstring>

bool AnswerInformationOption(int argc, char** argv, const ProgramAbout& about, std::FILE* out)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(about.usage, out);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fprintf(out, "%s %s\n", about.name, about.version);
            return true;
        }
    }
    return false;
}
