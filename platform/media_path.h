// Windows paths on a POSIX file system, for the media command.
//
// The path is text in the ANSI code page (Windows-1251), taken as Windows
// takes it: '\' and '/' both separate, repeated separators count once, "."
// and ".." are applied to the text before anything is opened (so "a/../b"
// is "b" whether or not "a" exists), trailing dots and spaces of the last
// name are dropped, and a leading separator starts at the root. Each name is
// then matched against the directory's entries without regard to case
// (ASCII, Latin-1 and Cyrillic letters), an exact match winning. A relative
// path may climb above the current directory with "..", as on Windows.
//
// Only the directories and the file the path names are opened, with no
// shell and no pattern expansion: "*" and "?" are refused like the other
// characters Windows forbids in names.
#pragma once

#include <cstddef>

// Windows' limit for ANSI paths, less the terminator.
constexpr std::size_t kMaxMediaPathChars = 259;

// Whether the text could be a Windows path to a file at all, judged from the
// text alone: not empty, within kMaxMediaPathChars, no control characters or
// <>:"|?* (so no drive letters), not a network share (two leading
// separators), not ending in a separator.
bool IsPlausibleMediaPath(const char* path, std::size_t length);

// Opens the regular file the path names for reading; -1 when there is none
// (missing, a directory or device, or not permitted). Never blocks on a pipe.
int OpenMediaFile(const char* path, std::size_t length);
