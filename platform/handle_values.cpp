// Handle values: packing, unpacking, and the one generation counter every
// kind of handle draws from.
#include "handle_values.h"

namespace {

unsigned generationCounter = 0;

} // namespace

std::uintptr_t EncodeHandle(HandleKind kind, unsigned generation, int slot)
{
    return (static_cast<std::uintptr_t>(kind) << 24) |
           (static_cast<std::uintptr_t>(generation & 0xFFFF) << 8) |
           static_cast<std::uintptr_t>(slot + 1);
}

int DecodeHandle(const void* handle, HandleKind kind, unsigned* generation)
{
    // Widened first: a pointer may be 32 bits wide.
    auto value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
    // Anything with bits above the kind is no handle of ours.
    if ((value >> 32) != 0 || ((value >> 24) & 0xFF) != kind) {
        return -1;
    }
    *generation = static_cast<unsigned>((value >> 8) & 0xFFFF);
    return static_cast<int>(value & 0xFF) - 1;
}

unsigned NextGeneration()
{
    generationCounter = (generationCounter + 1) & 0xFFFF;
    if (generationCounter == 0) {
        generationCounter = 1;
    }
    return generationCounter;
}
