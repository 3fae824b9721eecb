// The information box shown before the swarm's window exists.
#pragma once

// Shows the modal notice and returns once it has been dismissed, however
// that happened: the box offers no way to cancel the program.
void ShowStartupNotice();
