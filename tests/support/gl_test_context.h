// A hidden 800 x 600 window with a compatibility-profile OpenGL context on
// $DISPLAY, made current for the tests of one binary. Drawing code can then
// be run for real and its state and pixels read back.
#pragma once

#include <gtest/gtest.h>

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

// Counts the pixels of the back buffer's 800 x 600 colour image whose red,
// green or blue exceeds threshold (0..255).
int CountLitPixels(int threshold);
