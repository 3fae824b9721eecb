/*
 * Makes test folders under one fixed prefix, and removes a tree only when its path begins with
 * that prefix.
 */
#include "temp_directory.h"

#include <ftw.h>
#include <stdlib.h>

#include <cstdio>

namespace {

const char kPrefix[] = "/tmp/demos-tests-";

} // namespace

std::string MakeTempDirectory()
{
    std::string pattern = std::string(kPrefix) + "XXXXXX";
    return mkdtemp(&pattern[0]) ? pattern : "";
}

void RemoveTree(const std::string& path)
{
    if (path.compare(0, sizeof(kPrefix) - 1, kPrefix) != 0) {
        return;
    }
    // FTW_DEPTH visits contents before their folder; FTW_PHYS keeps links from being followed.
    nftw(
        path.c_str(),
        [](const char* name, const struct stat*, int, FTW*) { return std::remove(name); }, 16,
        FTW_DEPTH | FTW_PHYS);
}
