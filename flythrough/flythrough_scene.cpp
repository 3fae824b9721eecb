// Placeholder scene: black frames until the scene is written.
#include "scene_hooks.h"

void RenderFrame() {}
void OnChar(int) {}
void RunStartupStep() {}
