// Writes every file the media cases play into the folder given, for a run
// of the suite that reads them from elsewhere (the browser build fetches
// them from beside its page).
//
//   conformance_media_files <folder>
#include "media_files.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    return WriteEveryMediaFile(argv[1]) ? 0 : 1;
}
