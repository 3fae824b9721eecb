// The tests' way into the media command; exists only in the
// win32_platform_seamed library.
#pragma once

// Closes the audio device (the audio thread has stopped and a disk driver's
// file is complete when this returns), quits SDL's audio subsystem and
// forgets the known file and the last failure reported, so the next command
// is handled as the first of a run: the device is opened with the
// SDL_AUDIODRIVER then in the environment.
void SeamResetMedia();
