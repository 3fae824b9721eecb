// The shared pseudo-random source: a linear congruential generator with a
// 32-bit state that is never seeded, so every run draws the same sequence.
#include "shell.h"

std::uint32_t randomState = 1;

int DrawRandom()
{
    // Unsigned arithmetic wraps modulo 2^32 by definition.
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7FFFu);
}

double RandomCoord()
{
    return static_cast<double>(DrawRandom() % 600 - 300);
}

double RandomShade()
{
    return 1.0 / (DrawRandom() % 20 + 0.1);
}
