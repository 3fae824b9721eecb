// The tables behind the opaque handles. A handle value packs a kind (8 bits),
// a generation (16 bits) and a slot (8 bits, stored plus one so no handle is
// ever null). A lookup succeeds only when all three still match a live entry.
#include "platform.h"

namespace {

// Holds windows and render contexts in two fixed tables and turns handles into pointers to their
// records. Allocating takes the first free slot and stamps it with a new generation; the handle
// carries slot and generation, and a lookup decodes it, checks kind and slot range, then compares
// the generation with the record's. A handle kept from an earlier use of a slot therefore stops
// matching once the slot is given out again. Both tables draw from one generation counter.
WindowRecord windows[kMaxWindows];
RenderContextRecord renderContexts[kMaxRenderContexts];
unsigned generationCounter = 0;

struct DecodedHandle {
    unsigned kind;
    unsigned generation;
    int slot;
};

// Only splits the value; nothing is checked against the tables. Null comes out as kind 0 and slot
// -1, which Matches refuses.
DecodedHandle DecodeHandle(const void* handle)
{
    auto value = reinterpret_cast<std::uintptr_t>(handle);
    DecodedHandle decoded;
    decoded.kind = static_cast<unsigned>((value >> 24) & 0xFF);
    decoded.generation = static_cast<unsigned>((value >> 8) & 0xFFFF);
    decoded.slot = static_cast<int>(value & 0xFF) - 1;
    // Anything with bits above the kind is no handle of ours.
    if ((value >> 32) != 0) {
        decoded.kind = 0;
    }
    return decoded;
}

// Must pass before the slot is used as an index, since a decoded slot can be anything from -1 to
// 254.
bool Matches(const DecodedHandle& decoded, unsigned kind, int slotCount)
{
    return decoded.kind == kind && decoded.slot >= 0 && decoded.slot < slotCount;
}

} // namespace

// Window slot 0 with generation 1 gives 0x02000101. The slot must be 254 or less, or slot + 1
// would run into the generation's bits.
std::uintptr_t EncodeHandle(HandleKind kind, unsigned generation, int slot)
{
    return (static_cast<std::uintptr_t>(kind) << 24) |
           (static_cast<std::uintptr_t>(generation & 0xFFFF) << 8) |
           static_cast<std::uintptr_t>(slot + 1);
}

unsigned NextGeneration()
{
    // Generation 0 is never handed out: it marks "no device context yet".
    generationCounter = (generationCounter + 1) & 0xFFFF;
    // After 0xFFFF the masked sum is 0, so the count goes on from 1.
    if (generationCounter == 0) {
        generationCounter = 1;
    }
    return generationCounter;
}

WindowRecord* FindWindow(HWND window)
{
    DecodedHandle decoded = DecodeHandle(window);
    if (!Matches(decoded, kWindowHandle, kMaxWindows)) {
        return nullptr;
    }
    WindowRecord* record = &windows[decoded.slot];
    return record->inUse && record->generation == decoded.generation ? record : nullptr;
}

// A device context has no table of its own: its handle carries the window's slot and a separate
// generation kept in the window's record.
WindowRecord* FindWindowOfDeviceContext(HDC deviceContext)
{
    DecodedHandle decoded = DecodeHandle(deviceContext);
    if (!Matches(decoded, kDeviceContextHandle, kMaxWindows)) {
        return nullptr;
    }
    WindowRecord* record = &windows[decoded.slot];
    // The test against 0 keeps a handle with generation 0 from matching a window that has no
    // device context yet.
    bool current = record->inUse && record->deviceContextGeneration != 0 &&
                   record->deviceContextGeneration == decoded.generation;
    return current ? record : nullptr;
}

RenderContextRecord* FindRenderContext(HGLRC context)
{
    DecodedHandle decoded = DecodeHandle(context);
    if (!Matches(decoded, kRenderContextHandle, kMaxRenderContexts)) {
        return nullptr;
    }
    RenderContextRecord* record = &renderContexts[decoded.slot];
    return record->inUse && record->generation == decoded.generation ? record : nullptr;
}

// The record must be an element of the table, as the slot is its distance from the start.
int SlotOfWindow(const WindowRecord* record)
{
    return static_cast<int>(record - windows);
}

int SlotOfRenderContext(const RenderContextRecord* record)
{
    return static_cast<int>(record - renderContexts);
}

HWND HandleOfWindow(const WindowRecord* record)
{
    return reinterpret_cast<HWND>(
        EncodeHandle(kWindowHandle, record->generation, SlotOfWindow(record)));
}

WindowRecord* AllocateWindow()
{
    for (WindowRecord& record : windows) {
        if (!record.inUse) {
            // Clears what the slot's last user left, before the new generation is set.
            record = WindowRecord{};
            record.inUse = true;
            record.generation = NextGeneration();
            return &record;
        }
    }
    // All slots are taken; the caller has to handle null.
    return nullptr;
}

RenderContextRecord* AllocateRenderContext()
{
    for (RenderContextRecord& record : renderContexts) {
        if (!record.inUse) {
            record = RenderContextRecord{};
            record.inUse = true;
            record.generation = NextGeneration();
            return &record;
        }
    }
    return nullptr;
}

// Takes a bare slot, so no generation is checked: it gives whichever window holds the slot now, or
// null if it is free or out of range.
WindowRecord* WindowAtSlot(int slot)
{
    return slot >= 0 && slot < kMaxWindows && windows[slot].inUse ? &windows[slot] : nullptr;
}

RenderContextRecord* RenderContextAtSlot(int slot)
{
    return slot >= 0 && slot < kMaxRenderContexts && renderContexts[slot].inUse
               ? &renderContexts[slot]
               : nullptr;
}

// First by slot, not by age: a window newly put in slot 0 comes before an older one in slot 1.
WindowRecord* FirstLiveWindow()
{
    for (WindowRecord& record : windows) {
        if (record.inUse) {
            return &record;
        }
    }
    return nullptr;
}
