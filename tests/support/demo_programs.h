// The two built programs as the end-to-end tests start them: their facts
// (program_facts.txt) and where their executables are. The library
// demo_programs (tests/support/CMakeLists.txt) defines YLVENTO_PATH and
// QUORVANE_PATH (the built executables) for the targets that link it.
#pragma once

#include "x_display.h" // program_facts.h: kNoticeCaption, kWindowTitle

struct Program {
    const char* name;
    const char* path;
    bool hasNotice; // shows the start-up notice before its window
    bool takesKeys; // acts on q, a, w and s
};

const Program kYlvento = {"ylvento", YLVENTO_PATH, FactsOf("ylvento").hasNotice,
                          FactsOf("ylvento").takesKeys};
const Program kQuorvane = {"quorvane", QUORVANE_PATH, FactsOf("quorvane").hasNotice,
                           FactsOf("quorvane").takesKeys};
