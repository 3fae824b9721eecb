// Fresh folders under /tmp for a test's files, and their removal.
#pragma once

#include <string>

// A fresh empty folder, /tmp/demos-tests-XXXXXX; empty when none could be
// made.
std::string MakeTempDirectory();

// Removes a folder MakeTempDirectory made, with all it holds; any other
// path is left alone.
void RemoveTree(const std::string& path);
