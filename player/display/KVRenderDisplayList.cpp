// KVRenderDisplayList: depth-sorted entries with an insertion stamp for instance order.
#include "player/display/KVRenderDisplayList.h"

#include <algorithm>

#include "player/core/KVRenderer.h"
#include "player/display/KVRenderActionDisplayObject.h"

KVRef<KVRenderActionDisplayObject> KVRenderDisplayList::Insert(KVRenderActionDisplayObject* object)
{
    const int32_t depth = object->GetDepth();
    auto at = std::lower_bound(m_entries.begin(), m_entries.end(), depth,
                               [](const Entry& e, int32_t d) { return e.object->GetDepth() < d; });
    if (at != m_entries.end() && at->object->GetDepth() == depth) {
        KVRef<KVRenderActionDisplayObject> old = std::move(at->object);
        at->object = KVRef<KVRenderActionDisplayObject>(object);
        return old;
    }
    m_entries.insert(at, Entry{KVRef<KVRenderActionDisplayObject>(object), m_nextOrder++});
    return nullptr;
}

std::vector<KVRenderDisplayList::Entry>::iterator KVRenderDisplayList::FindEntry(
    const KVRenderActionDisplayObject* object)
{
    return std::find_if(m_entries.begin(), m_entries.end(), [object](const Entry& e) { return e.object.get() == object; });
}

bool KVRenderDisplayList::Remove(KVRenderActionDisplayObject* object)
{
    auto at = FindEntry(object);
    if (at == m_entries.end())
        return false;
    KVRef<KVRenderActionDisplayObject> keep = std::move(at->object);
    m_entries.erase(at);
    return true;
}

bool KVRenderDisplayList::Contains(const KVRenderActionDisplayObject* object) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [object](const Entry& e) { return e.object.get() == object; });
}

KVRenderActionDisplayObject* KVRenderDisplayList::FindDepth(int32_t depth) const
{
    auto at = std::lower_bound(m_entries.begin(), m_entries.end(), depth,
                               [](const Entry& e, int32_t d) { return e.object->GetDepth() < d; });
    return at != m_entries.end() && at->object->GetDepth() == depth ? at->object.get() : nullptr;
}

int32_t KVRenderDisplayList::GetMaxDepth() const
{
    return m_entries.empty() ? kEmptyMaxDepth : m_entries.back().object->GetDepth();
}

void KVRenderDisplayList::SwapDepths(KVRenderActionDisplayObject* object, int32_t depth)
{
    auto at = FindEntry(object);
    if (at == m_entries.end())
        return;
    if (object->GetDepth() == depth)
        return;
    if (KVRenderActionDisplayObject* other = FindDepth(depth)) {
        // The two exchange depths and instance positions: depth order stays sorted.
        auto there = FindEntry(other);
        other->SetDepth(object->GetDepth());
        object->SetDepth(depth);
        std::swap(at->object, there->object);
        return;
    }
    Entry entry = std::move(*at);
    m_entries.erase(at);
    object->SetDepth(depth);
    entry.order = m_nextOrder++;
    auto to = std::lower_bound(m_entries.begin(), m_entries.end(), depth,
                               [](const Entry& e, int32_t d) { return e.object->GetDepth() < d; });
    m_entries.insert(to, std::move(entry));
}

std::vector<KVRef<KVRenderActionDisplayObject>> KVRenderDisplayList::InDepthOrder() const
{
    std::vector<KVRef<KVRenderActionDisplayObject>> out;
    out.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        out.push_back(e.object);
    return out;
}

std::vector<KVRef<KVRenderActionDisplayObject>> KVRenderDisplayList::InInstanceOrder() const
{
    std::vector<const Entry*> sorted;
    sorted.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        sorted.push_back(&e);
    std::sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) { return a->order > b->order; });
    std::vector<KVRef<KVRenderActionDisplayObject>> out;
    out.reserve(sorted.size());
    for (const Entry* e : sorted)
        out.push_back(e->object);
    return out;
}

std::vector<KVRef<KVRenderActionDisplayObject>> KVRenderDisplayList::TakeAll()
{
    std::vector<KVRef<KVRenderActionDisplayObject>> out;
    out.reserve(m_entries.size());
    for (Entry& e : m_entries)
        out.push_back(std::move(e.object));
    m_entries.clear();
    return out;
}

void KVRenderDisplayList::DispatchEventToChildren(int kind)
{
    for (auto& object : InInstanceOrder())
        object->OnClipEvent(kind);
}

void KVRenderDisplayList::DispatchEvent(KVRenderer& player, int kind)
{
    DispatchEventToChildren(kind);
    player.RunIntervals(false);
    player.RunActionQueue();
}

KVRenderActionDisplayObject* KVRenderDisplayList::FindMaskFor(const KVRenderActionDisplayObject& object) const
{
    const int32_t depth = object.GetDepth();
    for (const Entry& entry : m_entries) {
        const KVRenderActionDisplayObject& mask = *entry.object;
        if (mask.GetDepth() >= depth)
            break;
        if (&mask != &object && mask.HasDisplayFlag(KVRenderActionDisplayObject::kIsMask) && depth < mask.GetClipDepth())
            return entry.object.get();
    }
    return nullptr;
}

void KVRenderDisplayList::DrawSecondary(KVRenderDrawPass& pass, const KVRenderMatrix& parentWorld, bool pickMode,
                                        bool soundMode, const KVString& excludedPrefix) const
{
    for (auto& object : InDepthOrder())
        if (!object->HasDisplayFlag(KVRenderActionDisplayObject::kHiddenWhileLoading))
            object->DrawPlaceholders(pass, parentWorld, pickMode, soundMode, excludedPrefix);
}
