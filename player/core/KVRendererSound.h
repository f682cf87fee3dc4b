// The player's sound side: the mixer it owns (on the sound device, or in memory when the host asks),
// the sounds that timelines start, and the references held until a sound's completion has run.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "media/sound/KVClipSoundSettings.h"
#include "script/value/KVRenderActionObject.h"

class KVRenderActionMovieClip;
class KVRenderDictionary;
class KVRenderSoundStreamHead;
class KVRenderSpriteDef;
class KVRendererSoundStream;
class KVRenderer;
class KVRenderOfflineSoundMixer;
class KVRenderSoundInstance;
class KVRenderSoundMixer;
class KVRenderStartSound;
struct KVRenderSoundTransform;

class KVRendererSound {
public:
    KVRendererSound();
    KVRendererSound(const KVRendererSound&) = delete;
    KVRendererSound& operator=(const KVRendererSound&) = delete;
    ~KVRendererSound();

    // Replaces the mixer by one rendering into memory (before sounds play: playing ones are stopped).
    KVRenderOfflineSoundMixer& UseOfflineMixer(uint32_t outputFormat = 0x0B);
    // The offline mixer, or null when the device mixer is in use.
    KVRenderOfflineSoundMixer* GetOfflineMixer() const { return m_offline; }
    // The mixer; the device mixer is made on first use.
    KVRenderSoundMixer& GetMixer();

    // Links the record into the mixer; false when refused (the caller keeps and releases its reference).
    bool StartSound(KVRenderSoundInstance* record);
    void StopSounds(KVRenderActionObject* owner, int32_t soundId);
    void ApplySoundTransform(KVRenderActionObject* owner, int32_t volume);
    // The sound settings of a movie clip (the defaults for one that has none); setting them
    // changes the clip's playing sounds and its descendants'.
    KVClipSoundSettings GetClipSoundSettings(KVRenderActionObject* clip) const;
    void SetClipSoundSettings(KVRenderActionObject* clip, const KVClipSoundSettings& settings);
    // The player's own settings, which Sounds without a target read and write: they scale every
    // sound of the player through one silent record, linked while they are not the defaults.
    const KVClipSoundSettings& GetGlobalSoundSettings() const { return m_globalSettings; }
    void SetGlobalSoundSettings(const KVClipSoundSettings& settings);

    // A StartSound tag of the clip's timeline; false when nothing started.
    bool PlayStartSound(KVRenderActionMovieClip* clip, const KVRenderStartSound& tag);

    // Keeps a script object alive until the record's completion callback lets it go.
    void HoldForCompletion(const KVRenderSoundInstance* record, KVRenderActionObject* object);
    void ReleaseHold(const KVRenderSoundInstance* record);

    // Start of a player tick: the offline mixer renders up to the player's time, then completion
    // callbacks run (not while paused).
    void OnTick(uint64_t elapsed);
    // The player pauses and plays: the output holds and resumes.
    void SetPaused(bool paused);
    // The frame a clip's streamed sound has played up to, which paces the clip's timeline; false
    // when no stream paces it (none runs, or the mixer is muted).
    bool GetStreamPace(const KVRenderActionMovieClip* clip, int32_t& frame) const;
    // A goto made by a script: the clip's stream of the old position stops (a new one starts at
    // the frame reached when it has a block) and no longer paces the clip.
    void StopStream(const KVRenderActionMovieClip* clip);
    // After the clips stepped their frames: streams start on clips that play a frame with a stream
    // block, follow their clip's frame, and stop when the clip stops, jumps or goes.
    void AfterFrames(KVRenderer& player);

    // Player teardown: every sound stops and the held objects go, before the script world does.
    void Shutdown();

private:
    void InstallMixer(std::unique_ptr<KVRenderSoundMixer> mixer);
    // Stops every sound and drops the mixer and the held objects.
    void CloseMixer();

    std::unique_ptr<KVRenderSoundMixer> m_mixer;
    KVRenderOfflineSoundMixer* m_offline = nullptr;
    bool m_paused = false;
    // The clock's reading at the first tick the offline mixer saw: its output starts there.
    std::optional<uint64_t> m_offlineOrigin;
    std::map<const KVRenderSoundInstance*, KVActionRef> m_held;
    struct ClipSettings {
        KVActionRef clip; // kept until the clip leaves the stage, so the key stays its own
        KVClipSoundSettings settings;
    };
    std::map<const KVRenderActionObject*, ClipSettings> m_clipSettings;
    KVClipSoundSettings m_globalSettings;
    KVRenderSoundInstance* m_globalRecord = nullptr; // one reference while set
    // Links, updates or lets go of the silent record so that it carries the global settings.
    void UpdateGlobalRecord();
    void ReleaseGlobalRecord();
    bool OwnerSettings(KVRenderActionObject* owner, KVRenderSoundTransform& matrix) const;
    std::map<KVRenderActionMovieClip*, std::unique_ptr<KVRendererSoundStream>> m_streams;
    // The stream head of each sprite met in one pass (null: none). Kept for that pass only: the
    // clips on stage hold their sprites until it ends, while between passes a sprite may gain a
    // head, or go and another be made at its address.
    using StreamHeads = std::map<const KVRenderSpriteDef*, const KVRenderSoundStreamHead*>;

    void VisitStreams(KVRenderActionMovieClip* clip, std::map<KVRenderActionMovieClip*, bool>& seen,
                      StreamHeads& heads);
    static const KVRenderSoundStreamHead* FindStreamHead(const KVRenderSpriteDef* sprite, StreamHeads& heads);
};
