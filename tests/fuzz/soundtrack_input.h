// One input of the soundtrack fuzzer, taken the way ylvento hands the layer
// its soundtrack: the bytes become its soundtrack file (kSoundtrackFile,
// from the programs' facts) in the current directory and the program's play command goes out until the file has been
// read, checked, decoded and handed to the sound output. Shared by the
// libFuzzer target (fuzz_soundtrack.cpp) and the suite's run of the kept
// inputs (tests/media/fuzz_regression_test.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

// The command's settled answer for the file: 0 (playing), or an MCIERR
// code. The media command is shut down after it, so every input starts a
// run of its own.
unsigned PlaySoundtrackInput(const std::uint8_t* data, std::size_t size);
