// StartSound: starts an event sound with its SOUNDINFO record (also the button-state sounds' record).
#pragma once

#include <array>

#include "swf/model/KVRenderControlTag.h"

struct KVRenderSoundEnvelopePoint {
    uint32_t position = 0;  // 44 kHz samples
    uint16_t leftLevel = 0;
    uint16_t rightLevel = 0;
};

class KVRenderStartSound : public KVRenderControlTag {
    KV_DECLARE_SERIAL(KVRenderStartSound)
public:
    static constexpr uint8_t kHasInPoint = 0x01;
    static constexpr uint8_t kHasOutPoint = 0x02;
    static constexpr uint8_t kHasLoops = 0x04;
    static constexpr uint8_t kHasEnvelope = 0x08;
    static constexpr uint8_t kSyncNoMultiple = 0x10;
    static constexpr uint8_t kSyncStop = 0x20;
    static constexpr int kMaxEnvelopePoints = 8;
    static constexpr int32_t kNoSound = -4;

    KVRenderStartSound() : KVRenderControlTag(kTagStartSound) {}
    explicit KVRenderStartSound(int32_t soundId) : KVRenderControlTag(kTagStartSound), m_soundId(soundId) {}
    KVRenderStartSound(const KVRenderStartSound& other) : KVRenderControlTag(other) { CopyFrom(other); }

    void Serialize(KVArchive& ar) override;
    // The SOUNDINFO record alone (button records carry it without the sound id).
    void SerializeSoundInfo(KVArchive& ar);
    void CopyFrom(const KVRenderStartSound& other);
    void Assign(const KVRenderStartSound& other);
    KVRenderControlTag* Clone() const override;
    // Starts the sound on the clip's player (not while seeking).
    bool Execute(KVRenderActionMovieClip* clip, int32_t frame, bool seeking) override;
    void RemapCharacterIds(const KVRenderIdMap& idMap) override;
    void CollectDependencies(KVRenderDictionary* dictionary, KVRenderIdList& ids) override;

    int32_t GetSoundId() const { return m_soundId; }
    void SetSoundId(int32_t id) { m_soundId = id; }
    uint8_t GetFlags() const { return m_flags; }
    void SetFlags(uint8_t flags) { m_flags = flags; }
    uint32_t GetLoopCount() const { return m_loopCount; }
    void SetLoopCount(uint32_t loops) { m_loopCount = loops; }
    uint32_t GetInPoint() const { return m_inPoint; }
    void SetInPoint(uint32_t point) { m_inPoint = point; }
    uint32_t GetOutPoint() const { return m_outPoint; }
    void SetOutPoint(uint32_t point) { m_outPoint = point; }
    int32_t GetEnvelopeCount() const { return m_envelopeCount; }
    const KVRenderSoundEnvelopePoint& GetEnvelopePoint(int i) const { return m_envelope[static_cast<size_t>(i)]; }
    void SetEnvelope(const KVRenderSoundEnvelopePoint* points, int32_t count);

private:
    int32_t m_soundId = kNoSound;
    int32_t m_envelopeCount = 0;
    std::array<KVRenderSoundEnvelopePoint, kMaxEnvelopePoints> m_envelope{};
    uint32_t m_loopCount = 0;
    uint32_t m_inPoint = 0;
    uint32_t m_outPoint = 0x7FFFFFFF;
    uint8_t m_flags = 0;
};
