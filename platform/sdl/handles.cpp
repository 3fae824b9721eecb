// The SDL layer's own tables behind the handles: each window's SDL part,
// kept in the slot the window has in the shared table (window_registry.cpp),
// and the OpenGL contexts. A lookup succeeds only when the handle's kind,
// generation and slot still match a live entry (handle_values.h).
#include "platform.h"

namespace {

WindowRecord windows[kMaxWindows];
RenderContextRecord renderContexts[kMaxRenderContexts];

} // namespace

WindowRecord* FindWindow(HWND window)
{
    return WindowAtSlot(SlotOfLiveWindow(window));
}

WindowRecord* FindWindowOfDeviceContext(HDC deviceContext)
{
    return WindowAtSlot(SlotOfDeviceContext(deviceContext));
}

RenderContextRecord* FindRenderContext(HGLRC context)
{
    unsigned generation = 0;
    int slot = DecodeHandle(context, kRenderContextHandle, &generation);
    RenderContextRecord* record = RenderContextAtSlot(slot);
    return record && record->generation == generation ? record : nullptr;
}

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
    return HandleOfWindowSlot(SlotOfWindow(record));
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

WindowRecord* WindowAtSlot(int slot)
{
    return WindowSlotLive(slot) ? &windows[slot] : nullptr;
}

RenderContextRecord* RenderContextAtSlot(int slot)
{
    return slot >= 0 && slot < kMaxRenderContexts && renderContexts[slot].inUse
               ? &renderContexts[slot]
               : nullptr;
}

WindowRecord* FirstLiveWindow()
{
    return WindowAtSlot(FirstLiveWindowSlot());
}
