// What a Linux program answers to --help and --version, before it touches
// the display. Each program supplies its own (the build makes it from
// packaging/usage/<program>.txt: add_demo_program in the top level's
// CMakeLists.txt).
#pragma once

#include <cstdio>

struct ProgramAbout {
    const char* name;
    const char* version;
    const char* usage; // the whole --help text
};

extern const ProgramAbout kProgramAbout;

// When an argument is --help or --version (the first of them counts),
// prints the usage or "<name> <version>" to out and returns true: the
// program then ends with exit code 0. Every other argument is left to the
// program, which ignores it.
bool AnswerInformationOption(int argc, char** argv, const ProgramAbout& about, std::FILE* out);
