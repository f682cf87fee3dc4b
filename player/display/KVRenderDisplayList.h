// The display objects of one timeline, in depth order (drawing) and newest-first instance order (events).
#pragma once

#include <cstdint>
#include <vector>

#include "core/string/KVString.h"
#include "core/undo/KVRef.h"

class KVRenderActionDisplayObject;
class KVRenderer;
struct KVRenderMatrix;
struct KVRenderDrawPass;

class KVRenderDisplayList {
public:
    static constexpr int32_t kEmptyMaxDepth = INT32_MIN;

    KVRenderDisplayList() = default;
    KVRenderDisplayList(const KVRenderDisplayList&) = delete;
    KVRenderDisplayList& operator=(const KVRenderDisplayList&) = delete;

    // Inserts by the object's depth; an object already at that depth is replaced in place (its
    // instance position kept) and returned so that the caller can unload it.
    KVRef<KVRenderActionDisplayObject> Insert(KVRenderActionDisplayObject* object);
    // False when the object is not on the list.
    bool Remove(KVRenderActionDisplayObject* object);
    bool Contains(const KVRenderActionDisplayObject* object) const;
    KVRenderActionDisplayObject* FindDepth(int32_t depth) const;
    // The first object of that instance name (script-visible names compare as the caller says).
    template <class Match>
    KVRenderActionDisplayObject* FindIf(Match&& match) const
    {
        for (const Entry& entry : m_entries)
            if (match(entry.object.get()))
                return entry.object.get();
        return nullptr;
    }
    int32_t GetMaxDepth() const;
    // Moves the object to a depth, exchanging places with an object already there.
    void SwapDepths(KVRenderActionDisplayObject* object, int32_t depth);

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    // Copies, so that an object may leave the list while the caller walks it.
    std::vector<KVRef<KVRenderActionDisplayObject>> InDepthOrder() const;
    std::vector<KVRef<KVRenderActionDisplayObject>> InInstanceOrder() const;
    // The clip event (mouse, data) to every object in instance order.
    void DispatchEventToChildren(int kind);
    // The same, then the player's intervals that are due and its action queue.
    void DispatchEvent(KVRenderer& player, int kind);
    // The timeline mask whose range holds the object's depth (mask depth < depth < clip depth),
    // the first in depth order; null when none.
    KVRenderActionDisplayObject* FindMaskFor(const KVRenderActionDisplayObject& object) const;
    // The placeholder pass: every object not hidden while loading, in depth order.
    void DrawSecondary(KVRenderDrawPass& pass, const KVRenderMatrix& parentWorld, bool pickMode, bool soundMode,
                       const KVString& excludedPrefix) const;

    // Empties the list and hands its objects to the caller in depth order.
    std::vector<KVRef<KVRenderActionDisplayObject>> TakeAll();

private:
    struct Entry {
        KVRef<KVRenderActionDisplayObject> object;
        uint64_t order = 0; // larger = newer
    };

    std::vector<Entry>::iterator FindEntry(const KVRenderActionDisplayObject* object);

    std::vector<Entry> m_entries; // sorted by depth
    uint64_t m_nextOrder = 1;
};
