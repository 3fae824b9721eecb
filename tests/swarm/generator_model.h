// A copy of the random source's rule kept inside the swarm tests, so the
// draws a point is expected to take can be worked out without the code under
// test.
#pragma once

#include <cstdint>

inline std::uint32_t NextState(std::uint32_t state)
{
    return static_cast<std::uint32_t>((std::uint64_t{state} * 214013u + 2531011u) % 4294967296u);
}

// Advances state and returns the coordinate its new value gives.
inline double NextCoord(std::uint32_t& state)
{
    state = NextState(state);
    return static_cast<double>(static_cast<int>((state >> 16) & 0x7FFF) % 600 - 300);
}

inline double NextShade(std::uint32_t& state)
{
    state = NextState(state);
    return 1.0 / (static_cast<int>((state >> 16) & 0x7FFF) % 20 + 0.1);
}

inline std::uint32_t Advance(std::uint32_t state, int steps)
{
    for (int i = 0; i < steps; ++i) {
        state = NextState(state);
    }
    return state;
}
