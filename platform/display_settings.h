// ChangeDisplaySettingsA as the program sees it, the same on every backend:
// a null record gives the user's mode back, and only a temporary switch
// (CDS_FULLSCREEN, with a record of the size this subset knows) is taken;
// anything else is DISP_CHANGE_BADPARAM. Which modes exist and how the
// switch is made are the backend's (its display_mode.cpp), reached through
// the routines declared here. It needs nothing but win32.h.
#pragma once

#include "win32.h"

// --- What each backend supplies (its display_mode.cpp) ---
// Gives the user's mode back; false when that failed (the reason is
// reported).
bool RestoreUserDisplayMode();
// Switches temporarily to the mode the record names; the fields it leaves
// out keep the user's mode's values. DISP_CHANGE_SUCCESSFUL,
// DISP_CHANGE_BADMODE when the display has no mode of that size, or
// DISP_CHANGE_FAILED when the switch cannot be made.
LONG SwitchDisplayMode(const DEVMODEA& mode);
