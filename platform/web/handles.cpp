// Handle values: a kind (8 bits), a generation (16 bits) and a slot (8 bits,
// stored plus one so no handle is ever null). A lookup succeeds only when the
// kind matches and the caller finds the generation still live in the slot.
#include "web_layer.h"

namespace {

unsigned generationCounter = 0;

} // namespace

std::uintptr_t EncodeWebHandle(WebHandleKind kind, unsigned generation, int slot)
{
    return (static_cast<std::uintptr_t>(kind) << 24) |
           (static_cast<std::uintptr_t>(generation & 0xFFFF) << 8) |
           static_cast<std::uintptr_t>(slot + 1);
}

int DecodeWebHandle(const void* handle, WebHandleKind kind, unsigned* generation)
{
    auto value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
    if ((value >> 32) != 0 || ((value >> 24) & 0xFF) != kind) {
        return -1;
    }
    *generation = static_cast<unsigned>((value >> 8) & 0xFFFF);
    return static_cast<int>(value & 0xFF) - 1;
}

unsigned NextWebGeneration()
{
    generationCounter = (generationCounter + 1) & 0xFFFF;
    if (generationCounter == 0) {
        generationCounter = 1;
    }
    return generationCounter;
}
