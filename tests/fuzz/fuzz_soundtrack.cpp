// The libFuzzer target over the layer's soundtrack path: the play command,
// the path's lookup, the file's check, SDL's decoder and converter. There is
// no audio device (an audio driver SDL does not know): opening and closing
// one for every input would spend most of the run waiting for SDL's audio
// thread, and a converted sound is queued with a copy and nothing more. Run by tests/fuzz/run.sh from a
// directory of its own, where it writes the file it plays.
#include "soundtrack_input.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_AUDIODRIVER", "none-for-the-fuzzer", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PlaySoundtrackInput(data, size);
    return 0;
}
