// The files the media cases play: sounds and files that only look like
// sounds, each known by its name. Written with portable C++, so the same
// source serves the suite in every build and the browser runner, which puts
// them beside the suite's page before the page asks for them.
#pragma once

// Writes the named file into the folder ("" for the current folder); false
// when the name is not one of the files, or the file cannot be written.
bool WriteMediaFile(const char* folder, const char* name);

// Writes every one of the files into the folder; false when one of them
// cannot be written.
bool WriteEveryMediaFile(const char* folder);
