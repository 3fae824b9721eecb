// Handle values, the same on every backend. A handle packs a kind (8 bits),
// a generation (16 bits) and a slot (8 bits, stored plus one so no handle is
// ever null), so null, stale and foreign handles are told apart from live
// ones: a lookup succeeds only when the kind matches and the generation is
// still live in the slot. It needs nothing but the standard library.
#pragma once

#include <cstdint>

enum HandleKind : unsigned {
    kInstanceHandle = 1,
    kWindowHandle = 2,
    kDeviceContextHandle = 3,
    kRenderContextHandle = 4,
    kCursorHandle = 5,
};

std::uintptr_t EncodeHandle(HandleKind kind, unsigned generation, int slot);
// The slot a handle of that kind names, its generation in *generation; -1
// for null, for another kind and for anything that is no handle of ours.
int DecodeHandle(const void* handle, HandleKind kind, unsigned* generation);
// A new generation, never 0 (0 marks "none yet").
unsigned NextGeneration();
