#include "scene_restart.h"

#include "point_cloud.h"
#include "shell.h"

#include <gtest/gtest.h>

Triple startupEye;
std::uint32_t startupRandomState;

void RestartScene()
{
    eye = startupEye;
    randomState = startupRandomState;
    center = {0.0, 0.0, 0.0};
    focus = {0.0, 0.0, 0.0};
    target = {0.0, 0.0, 0.0};
    frameCounter = 0.0;
    cloudReady = 0;
    drawMode = 0;
}

int main(int argc, char** argv)
{
    // Before any test runs and before gtest itself starts: what the scene's
    // own file-scope initialiser left behind.
    startupEye = eye;
    startupRandomState = randomState;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
