// Run-time records of a playback stop: the actors on the stage and their actions there.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "core/object/KVUniqueID.h"
#include "core/string/KVString.h"
#include "core/undo/KVChangeObject.h"

class KVMemoryDIB;

class KVPresentationPointAction;
class KVPresentationPointActionList;

// Point actions of one actor at one stop, not owned.
class KVPresentationPointActionListSimple {
public:
    void AddTail(KVPresentationPointAction* action) { m_actions.push_back(action); }
    void Remove(KVPresentationPointAction* action);
    void RemoveAll() { m_actions.clear(); }
    void CopyFrom(const KVPresentationPointActionListSimple& other);
    bool IsEmpty() const { return m_actions.empty(); }
    int GetCount() const { return static_cast<int>(m_actions.size()); }
    const std::list<KVPresentationPointAction*>& GetActions() const { return m_actions; }

private:
    std::list<KVPresentationPointAction*> m_actions;
};

class KVPresentationElementState : public KVObject {
    KV_DECLARE_RUNTIME_CLASS(KVPresentationElementState)
public:
    KVPresentationElementState() = default;
    KVPresentationElementState(const KVPresentationElementState& other) = default;
    KVPresentationElementState& operator=(const KVPresentationElementState& other) = default;
    void Copy(const KVPresentationElementState& other) { *this = other; }

    int32_t GetActorID() const { return m_actor; }
    void SetActorID(int32_t actor) { m_actor = actor; }
    int32_t GetActorNumber() const { return m_actorNumber; }
    void SetActorNumber(int32_t number) { m_actorNumber = number; }
    void AddAction(KVPresentationPointAction* action) { m_actions.AddTail(action); }
    void RemoveAction(KVPresentationPointAction* action) { m_actions.Remove(action); }
    const KVPresentationPointActionListSimple& GetActions() const { return m_actions; }
    // The actor is on the stage: no action of it removes it.
    bool IsPresent(int32_t actor) const;

    uint32_t m_word = 0;
    KVString m_mediaName;
    KVString m_actorName;
    uint32_t m_extra[5] = {};

private:
    int32_t m_actor = 0;
    KVPresentationPointActionListSimple m_actions;
    int32_t m_actorNumber = 0;
};

class KVPresentationState : public KVChangeObject {
    KV_DECLARE_RUNTIME_CLASS(KVPresentationState)
public:
    static constexpr uint32_t kStartingPoint = 0x1;

    KVPresentationState() = default;
    KVPresentationState(const KVPresentationState&) = delete;
    KVPresentationState& operator=(const KVPresentationState&) = delete;

    // Flags, duration and copies of the elements.
    void Copy(const KVPresentationState& other);
    // A new element, in descending actor-number order; equal numbers go in front.
    KVPresentationElementState* AddElement(int32_t actorNumber);
    void Clear();
    bool HasElement(int32_t actor) const;
    KVPresentationElementState* FindElement(int32_t actor) const;
    int32_t GetLowestActorNumber() const;
    uint32_t GetTotalDuration();
    // Turns a copy of the previous stop's state into this stop's.
    void Update(KVPresentationPointActionList& actions, bool prune);
    void NotifyChanged();

    uint32_t GetFlags() const { return m_flags; }
    bool IsStartingPoint() const { return (m_flags & kStartingPoint) != 0; }
    uint32_t GetDuration() const { return m_duration; }
    const std::list<std::unique_ptr<KVPresentationElementState>>& GetElements() const { return m_elements; }

private:
    uint32_t m_flags = 0;
    uint32_t m_duration = 0;
    std::list<std::unique_ptr<KVPresentationElementState>> m_elements;
};

// A stop in the ordered lists the product code builds for printing.
class KVPresentationOrderPoint : public KVObject {
public:
    KVString m_caption;
    uint32_t m_words[3] = {};
    KVUniqueID m_stopId;
    // The stop's own snapshot, owned by its stop in the playback tree; null when not collected.
    const KVMemoryDIB* m_picture = nullptr;
};

// The ordered stops for printing; it owns them.
class KVPresentationOrderPointList {
public:
    KVPresentationOrderPoint* AddTail()
    {
        m_points.push_back(std::make_unique<KVPresentationOrderPoint>());
        return m_points.back().get();
    }
    int GetCount() const { return static_cast<int>(m_points.size()); }
    const std::list<std::unique_ptr<KVPresentationOrderPoint>>& GetPoints() const { return m_points; }
    void DeleteAll() { m_points.clear(); }

private:
    std::list<std::unique_ptr<KVPresentationOrderPoint>> m_points;
};
