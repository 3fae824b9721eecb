// A freshly reset layer on the test display for each test, with a window
// class whose procedure records what it receives.
#pragma once

#include "test_seam.h"
#include "win32.h"

#include <gtest/gtest.h>

#include <vector>

struct ReceivedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
};

class LayerTest : public ::testing::Test {
protected:
    static std::vector<ReceivedMessage> received;
    static LRESULT CALLBACK RecordingProcedure(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam);
    void SetUp() override;
    void TearDown() override;
    // Registers the recording class under this name and creates a window.
    HWND MakeWindow(const char* className = "Recorder");
};
