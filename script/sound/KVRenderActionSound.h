// The Sound object (tag 23): attaches a library sound and plays it through the player's mixer,
// with volume, pan and stereo transform for its own sound, a clip's sounds, or every sound.
#pragma once

#include <cstdint>

#include "media/sound/KVClipSoundSettings.h"
#include "script/value/KVRenderActionObject.h"

class KVActionRuntime;
class KVRenderActionContext;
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
    void SetSoundTarget(KVRenderActionObject* target);
    KVRenderActionObject* GetSoundTarget() const { return m_target.get(); }
    // A target named by a path, looked up again at every call (relative to the calling script),
    // so that it need not exist yet and follows renaming.
    void SetSoundTargetPath(const KVString& path);
    // Made on a value that is neither a clip, a button, a path nor empty: it controls nothing.
    void SetUnresolvableTarget();
    // A Sound made on a target: its volume, pan and transform are the target's.
    bool HasTarget() const { return m_hasTarget; }
    // The clip or button the target designates now (also kept as the sound target); null when
    // it designates none.
    KVRenderActionObject* ResolveTarget(KVRenderActionContext& context);

    // Makes the definition the attached sound; duration follows it and position restarts at 0.
    void AttachSound(KVRenderSoundDef* definition);
    KVRenderSoundDef* GetAttachedSound() const { return m_attached; }
    // A sound fetched by loadSound: attached as a library sound is, with its own duration.
    void TakeLoadedSound(KVRenderSoundDef* definition, double milliseconds);
    // Plays the attached sound from offset seconds to its end, loops times (at least once).
    void Start(double offsetSeconds, int32_t loops);
    // Every sound of the target (of the player without one), or only those of the definition.
    void StopSounds(const KVRenderSoundDef* definition);

    // The settings the Sound controls: its target's (as last resolved), or for a Sound without
    // a target the player's global ones, which every such Sound shares.
    KVClipSoundSettings GetSettings() const;
    void SetPan(int32_t pan);
    void SetTransform(int32_t ll, int32_t lr, int32_t rr, int32_t rl);
    void SetVolume(int32_t volume);
    int32_t GetPan() const { return GetSettings().GetPan(); }
    int32_t GetVolume() const { return GetSettings().volume; }
    // A new Sound of the running player.
    void InitializeNew(KVActionRuntime& runtime);

    // Milliseconds; undefined until a sound is attached.
    const KVRenderActionObject& GetDuration() const { return m_duration; }
    void SetDuration(int32_t milliseconds) { m_duration = KVRenderActionObject(milliseconds); }
    // A playing sound goes on from that many milliseconds in; otherwise the position is kept.
    void SetPosition(int32_t milliseconds);
    // The decoding position of the playing sound in milliseconds, else the stored value.
    KVRenderActionObject GetPosition();
    KVRenderSoundInstance* GetPlayingRecord() const { return m_playing; }

    void Clear() override;
    // Version 5 movies do not see the methods later players added (loadSound and its kin) unless
    // a script set them on the Sound itself.
    bool GetMember(const KVString& name, KVRenderActionObject& result) override;

private:
    static void OnSoundComplete(KVRenderSoundInstance* record, uintptr_t argument);
    void Complete(KVRenderSoundInstance* record);
    void StoreSettings(const KVClipSoundSettings& settings);
    void ReleasePlaying();

    KVRenderer* m_player = nullptr;
    KVRenderSoundInstance* m_playing = nullptr;
    KVRenderSoundDef* m_attached = nullptr;
    KVActionRef m_target;
    bool m_hasTarget = false;
    KVString m_targetPath; // empty for a button target, which is kept by reference
    KVRenderActionObject m_duration;
    KVRenderActionObject m_position;
    KVClipSoundSettings m_unplayedSettings; // for a Sound that has no player
};
