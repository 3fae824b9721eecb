// The processes a test started, and those it finds by their environment:
// whether one has ended, ending it, and what /proc says of it. The one place
// the tests' tear-downs look into /proc and kill.
#pragma once

#include "child_process.h"

#include <string>
#include <vector>

// Whether the child has ended, without reaping it, so that WaitForExit
// still gets its exit status. A child never started counts as ended.
bool HasEnded(const ChildProcess& child);

// Kills the child if it still runs, and reaps it.
void KillAndReap(ChildProcess& child);

// The processes (but this one) whose starting environment holds exactly
// the setting "NAME=value": those of a Wine prefix, for instance, which all
// inherit WINEPREFIX.
std::vector<int> ProcessesWithSetting(const std::string& setting);

// One line for a process: its id, its state (R running, S sleeping, D in
// the kernel, Z ended but not reaped), where in the kernel it waits, and
// its command line.
std::string DescribeProcess(int pid);

// The process's resident memory in KiB (VmRSS), or -1 when it is gone.
long ResidentKib(int pid);
