// What a Linux program answers to --help and --version, before it touches
// the display. Each program supplies its own (the build makes it from
// packaging/usage/<program>.txt and the project's facts: demos_program_about
// in the top level's CMakeLists.txt).
#pragma once

#include <cstdio>

struct ProgramAbout {
    const char* name;
    const char* package;
    const char* version;
    const char* copyright; // "Copyright (C) <year> <holders>", from LICENSE
    const char* licence;   // the licence's name and where to read it
    const char* usage;     // the usage and the keys
    const char* bugAddress;
    const char* homePage;
};

extern const ProgramAbout kProgramAbout;

// The answers, in the form GNU programs give them: --version names the
// program, the package and the version, then the copyright and the licence;
// --help gives the usage and the keys, then where to report faults and the
// home page.
void PrintVersion(const ProgramAbout& about, std::FILE* out);
void PrintHelp(const ProgramAbout& about, std::FILE* out);

// When an argument before "--" is --help or --version (the first of them
// counts), prints that answer to out and returns true: the program then
// ends with FinishAnswer's exit code. Every other argument, and everything
// after "--", is left to the program, which ignores it.
bool AnswerInformationOption(int argc, char** argv, const ProgramAbout& about, std::FILE* out);

// Flushes out and returns the exit code: 0, or 1 after one line on err
// naming the program and why the answer could not be written (a full disk,
// a closed pipe).
int FinishAnswer(const ProgramAbout& about, std::FILE* out, std::FILE* err);
