// A plain list of playback stops (child stops, scratch lists); it does not own them.
#pragma once

#include <cstdint>
#include <list>

class KVArchive;
class KVPresentationPlaybackPoint;

class KVPresentationPlaybackPointList {
public:
    static constexpr uint32_t kMarked = 0x10000;

    void AddTail(KVPresentationPlaybackPoint* stop) { m_stops.push_back(stop); }
    void RemoveAll() { m_stops.clear(); }
    bool IsEmpty() const { return m_stops.empty(); }
    int GetCount() const { return static_cast<int>(m_stops.size()); }
    KVPresentationPlaybackPoint* GetHead() const { return m_stops.empty() ? nullptr : m_stops.front(); }
    const std::list<KVPresentationPlaybackPoint*>& GetStops() const { return m_stops; }
    std::list<KVPresentationPlaybackPoint*>& GetStops() { return m_stops; }

    // The actor form: u32 0, the count of marked stops, each marked stop's actor actions. Loading
    // appends new stops; the caller owns them.
    void Serialize(KVArchive& ar, int32_t actorId);
    void Load(KVArchive& ar);

private:
    std::list<KVPresentationPlaybackPoint*> m_stops;
};
