// A hidden window the size of the programs' own screen mode (from the
// programs' facts) with a compatibility-profile OpenGL context on $DISPLAY,
// made current for the tests of one binary. Drawing code can then be run
// for real and its state and pixels read back.
#pragma once

#include "program_facts.h"

#include <gtest/gtest.h>

// The window's size, which the tests' viewports and read-backs cover.
constexpr int kGlTestWidth = kProgramModeWidth;
constexpr int kGlTestHeight = kProgramModeHeight;

class GlTestContext : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

// Registers the environment; call from a test file at namespace scope:
//   static auto* const glContext = RegisterGlTestContext();
::testing::Environment* RegisterGlTestContext();

// Reads the 4 x 4 matrix of pname (GL_PROJECTION_MATRIX, GL_MODELVIEW_MATRIX)
// in OpenGL's column-major order.
void ReadGlMatrix(unsigned pname, double out[16]);

// Counts the pixels of the back buffer's colour image (the whole window)
// whose red, green or blue exceeds threshold (0..255).
int CountLitPixels(int threshold);
