// The Sound object (tag 23): attaches a library sound and plays it through the player's mixer,
// with volume, pan and stereo transform for its own sound, a clip's sounds, or every sound.
#pragma once

#include <cstdint>

#include "script/value/KVRenderActionObject.h"

class KVRenderSoundDef;
class KVRenderSoundInstance;
class KVRenderer;

class KVRenderActionSound : public KVRenderActionObject {
public:
    KVRenderActionSound();
    ~KVRenderActionSound() override;

    void SetPlayer(KVRenderer* player) { m_player = player; }
    KVRenderer* GetPlayer() const { return m_player; }
    // A movie clip or button; null for a global Sound.
    void SetSoundTarget(KVRenderActionObject* target) { m_target = KVActionRef(target); }
    KVRenderActionObject* GetSoundTarget() const { return m_target.get(); }

    // Makes the definition the attached sound; duration follows it and position restarts at 0.
    void AttachSound(KVRenderSoundDef* definition);
    KVRenderSoundDef* GetAttachedSound() const { return m_attached; }
    // Plays the attached sound from offset seconds to its end, loops times (at least once).
    void Start(double offsetSeconds, int32_t loops);
    // Every sound of the target (of the player without one), or only those of the definition.
    void StopSounds(const KVRenderSoundDef* definition);

    void SetPan(int32_t pan);
    void SetTransform(int32_t ll, int32_t lr, int32_t rr, int32_t rl);
    void SetVolume(int32_t volume);
    int32_t GetPan() const { return m_pan; }
    int32_t GetVolume() const { return m_volume; }
    // The transform object's members as integers (defaults for missing ones).
    void GetTransform(int32_t& ll, int32_t& lr, int32_t& rr, int32_t& rl);
    KVRenderActionObject* GetTransformObject() const { return m_transform.get(); }
    void SetTransformObject(KVActionRef transform);

    // Milliseconds; undefined until a sound is attached.
    const KVRenderActionObject& GetDuration() const { return m_duration; }
    // The decoding position of the playing sound in milliseconds, else the stored value.
    KVRenderActionObject GetPosition();
    KVRenderSoundInstance* GetPlayingRecord() const { return m_playing; }

    void Clear() override;

private:
    static void OnSoundComplete(KVRenderSoundInstance* record, uintptr_t argument);
    void Complete(KVRenderSoundInstance* record);
    // A global Sound's settings reach every other sound through a silent record linked while the
    // settings are not the defaults; it goes with the Sound.
    void UpdateGlobalSettingsRecord();
    void ApplySettings(KVRenderSoundInstance& record);
    void ReleasePlaying();

    KVRenderer* m_player = nullptr;
    KVRenderSoundInstance* m_playing = nullptr;
    KVRenderSoundDef* m_attached = nullptr;
    KVActionRef m_target;
    KVRenderActionObject m_duration;
    int32_t m_pan = 0;
    KVRenderActionObject m_position;
    KVActionRef m_transform;
    int32_t m_volume = 100;
};
