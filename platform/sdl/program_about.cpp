/*
 * Matches the arguments against two option strings, prints the matching answer to a stream and
 * turns the outcome of the writes into an exit code. The print functions ignore what their stdio
 * calls return, so a failed write surfaces only in FinishAnswer, which has to run after the
 * printing.
 */
#include "program_about.h"

#include <cerrno>
#include <cstring>

void PrintVersion(const ProgramAbout& about, std::FILE* out)
{
    std::fprintf(out, "%s (%s) %s\n%s\n", about.name, about.package, about.version,
                 about.copyright);
    std::fprintf(out, "License %s.\n", about.licence);
    std::fputs("This is free software: you are free to change and redistribute it.\n"
               "There is NO WARRANTY, to the extent permitted by law.\n",
               out);
}

void PrintHelp(const ProgramAbout& about, std::FILE* out)
{
    // Written with fputs, not as a format, so a percent sign in the usage text is printed as it
    // stands.
    std::fputs(about.usage, out);
    std::fprintf(out, "\nReport faults to: <%s>\n%s home page: <%s>\n", about.bugAddress,
                 about.package, about.homePage);
}

bool AnswerInformationOption(int argc, char** argv, const ProgramAbout& about, std::FILE* out)
{
    // Starts at 1 to pass over the program's name; for "prog -- --help" it stops at i = 1 and
    // returns false.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            return false;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            PrintHelp(about, out);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            PrintVersion(about, out);
            return true;
        }
    }
    return false;
}

int FinishAnswer(const ProgramAbout& about, std::FILE* out, std::FILE* err)
{
    // A write error may have been met while printing (then ferror says so,
    // but errno may have changed since) or only now, when the buffer goes.
    errno = 0;
    bool flushed = std::fflush(out) == 0;
    int flushError = errno;
    // A flush can succeed with nothing left to write after an earlier write failed; the stream's
    // error flag still remembers that.
    if (flushed && !std::ferror(out)) {
        return 0;
    }
    if (flushError != 0) {
        std::fprintf(err, "%s: write error: %s\n", about.name, std::strerror(flushError));
    } else {
        std::fprintf(err, "%s: write error\n", about.name);
    }
    return 1;
}
