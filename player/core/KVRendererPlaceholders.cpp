// The player's two placeholder shapes, taken from the built-in placeholder movies at start-up and
// shared by every player until the program releases them.
#include <array>

#include "core/undo/KVRef.h"
#include "player/core/KVRenderer.h"
#include "swf/io/KVRenderSWFFilter.h"
#include "swf/model/KVRenderDefinition.h"
#include "swf/model/KVRenderDictionary.h"

namespace {

struct PlaceholderSlot {
    KVRef<KVRenderDictionary> dictionary;
    KVRenderDefinition* shape = nullptr;
};

std::array<PlaceholderSlot, 2>& PlaceholderSlots()
{
    static std::array<PlaceholderSlot, 2> slots;
    return slots;
}

bool IsShapeClass(const KVRenderDefinition* definition)
{
    const uint32_t id = definition->GetRuntimeClass()->m_classId;
    return id == 2 || id == 22 || id == 32 || id == 83;
}

void ReleaseSlot(PlaceholderSlot& slot)
{
    if (slot.shape)
        slot.shape->DetachInstance();
    slot.shape = nullptr;
    slot.dictionary = KVRef<KVRenderDictionary>();
}

} // namespace

int KVRenderer::LoadPlaceholderShape(const uint8_t* bytes, size_t length, int which)
{
    if (which < 0 || which > 1)
        return 0;
    PlaceholderSlot& slot = PlaceholderSlots()[static_cast<size_t>(which)];
    ReleaseSlot(slot);
    auto* dictionary = new KVRenderDictionary();
    dictionary->EnableUndo();
    slot.dictionary = KVRef<KVRenderDictionary>(dictionary);
    KVRenderSWFFilter filter;
    if (!bytes || !filter.LoadMemory(bytes, length, -1, nullptr, dictionary, nullptr, false))
        return 0;
    dictionary->ForEachDefinition([&](int32_t, KVRenderDefinition* definition) {
        if (!slot.shape && definition && IsShapeClass(definition))
            slot.shape = definition;
    });
    if (!slot.shape)
        return 0;
    slot.shape->AttachInstance();
    return 1;
}

KVRenderDefinition* KVRenderer::GetPlaceholderShape(int which)
{
    if (which < 0 || which > 1)
        return nullptr;
    return PlaceholderSlots()[static_cast<size_t>(which)].shape;
}

void KVRenderer::ReleasePlaceholderShapes()
{
    for (PlaceholderSlot& slot : PlaceholderSlots())
        ReleaseSlot(slot);
}
