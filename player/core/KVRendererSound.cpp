// KVRendererSound: the player's mixer, timeline sounds and completion holds.
#include "player/core/KVRendererSound.h"

#include <string_view>
#include <utility>

#include "media/sound/KVRenderNativeSoundMixer.h"
#include "media/sound/KVRenderOfflineSoundMixer.h"
#include "media/sound/KVRenderSoundInstance.h"
#include "player/core/KVRenderer.h"
#include "player/core/KVRendererSoundStream.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderStartSound.h"
#include "swf/model/KVRenderFrame.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderSoundDef.h"
#include "swf/tags/KVRenderSoundStreamHead.h"

KVRendererSound::KVRendererSound() = default;

KVRendererSound::~KVRendererSound()
{
    Shutdown();
}

void KVRendererSound::InstallMixer(std::unique_ptr<KVRenderSoundMixer> mixer)
{
    CloseMixer();
    m_mixer = std::move(mixer);
    m_mixer->Reset();
    m_mixer->SetPaused(m_paused);
    m_mixer->SetOwnerSettings([this](KVRenderActionObject* owner, KVRenderSoundTransform& matrix) {
        return OwnerSettings(owner, matrix);
    });
    // A new mixer (the offline one) keeps the global settings.
    UpdateGlobalRecord();
}

KVClipSoundSettings KVRendererSound::GetClipSoundSettings(KVRenderActionObject* clip) const
{
    auto found = m_clipSettings.find(clip);
    return found == m_clipSettings.end() ? KVClipSoundSettings() : found->second.settings;
}

void KVRendererSound::SetClipSoundSettings(KVRenderActionObject* clip, const KVClipSoundSettings& settings)
{
    if (!clip)
        return;
    if (settings.IsDefault())
        m_clipSettings.erase(clip);
    else
        m_clipSettings[clip] = ClipSettings{KVActionRef(clip), settings};
    if (m_mixer)
        m_mixer->RefreshOwnerSettings(clip);
}

void KVRendererSound::SetGlobalSoundSettings(const KVClipSoundSettings& settings)
{
    m_globalSettings = settings;
    UpdateGlobalRecord();
}

void KVRendererSound::UpdateGlobalRecord()
{
    // Stopping every sound also stops the silent record; the settings stay, so it comes back.
    if (m_globalRecord && (!m_globalRecord->IsLinked() || m_globalRecord->IsStopped()))
        ReleaseGlobalRecord();
    if (m_globalSettings.IsDefault()) {
        ReleaseGlobalRecord();
        return;
    }
    // A mixer made now links the record itself as it is installed.
    GetMixer();
    const KVClipSoundSettings& s = m_globalSettings;
    if (m_globalRecord) {
        m_globalRecord->SetVolume(s.volume);
        m_globalRecord->SetTransform(s.ll, s.lr, s.rr, s.rl);
        return;
    }
    // Without a definition and an owner a record plays nothing and scales every other sound.
    auto* record = new KVRenderSoundInstance();
    record->AddRef();
    record->m_soundInfo.SetFlags(KVRenderStartSound::kHasLoops);
    record->m_soundInfo.SetLoopCount(0);
    record->SetVolume(s.volume);
    record->SetPan(0);
    record->SetTransform(s.ll, s.lr, s.rr, s.rl);
    if (!StartSound(record)) {
        record->Release();
        return;
    }
    m_globalRecord = record;
}

void KVRendererSound::ReleaseGlobalRecord()
{
    KVRenderSoundInstance* record = std::exchange(m_globalRecord, nullptr);
    if (!record)
        return;
    record->Stop();
    record->Release();
}

bool KVRendererSound::OwnerSettings(KVRenderActionObject* owner, KVRenderSoundTransform& matrix) const
{
    auto found = m_clipSettings.find(owner);
    if (found == m_clipSettings.end())
        return false;
    const KVClipSoundSettings& s = found->second.settings;
    matrix = KVRenderSoundInstance::SettingsMatrix(s.volume, 0, s.ll, s.lr, s.rr, s.rl);
    return true;
}

KVRenderOfflineSoundMixer& KVRendererSound::UseOfflineMixer(uint32_t outputFormat)
{
    auto mixer = std::make_unique<KVRenderOfflineSoundMixer>(outputFormat);
    KVRenderOfflineSoundMixer* offline = mixer.get();
    InstallMixer(std::move(mixer));
    m_offline = offline;
    m_offlineOrigin.reset();
    return *offline;
}

KVRenderSoundMixer& KVRendererSound::GetMixer()
{
    if (!m_mixer)
        InstallMixer(std::make_unique<KVRenderNativeSoundMixer>());
    return *m_mixer;
}

bool KVRendererSound::StartSound(KVRenderSoundInstance* record)
{
    return record && GetMixer().StartSound(record);
}

void KVRendererSound::StopSounds(KVRenderActionObject* owner, int32_t soundId)
{
    if (m_mixer)
        m_mixer->StopSounds(owner, soundId);
    if (!owner && soundId < 0)
        UpdateGlobalRecord();
}

void KVRendererSound::ApplySoundTransform(KVRenderActionObject* owner, int32_t volume)
{
    if (m_mixer)
        m_mixer->ApplyTransform(owner, volume);
}

bool KVRendererSound::PlayStartSound(KVRenderActionMovieClip* clip, const KVRenderStartSound& tag)
{
    KVRenderDictionary* dictionary = clip ? clip->GetDictionary() : nullptr;
    if (!dictionary || (clip->GetPlayer() && clip->GetPlayer()->m_suppressSoundStart))
        return false;
    auto* definition = dynamic_cast<KVRenderSoundDef*>(dictionary->Lookup(tag.GetSoundId()));
    if (!definition) {
        // A stop-only record (sync stop) names no playable sound; nothing else to do.
        return false;
    }
    auto* record = new KVRenderSoundInstance();
    record->AddRef();
    record->m_soundInfo.CopyFrom(tag);
    record->SetSoundDef(definition);
    record->SetOwner(clip);
    record->m_originatingClip = clip;
    bool started = StartSound(record);
    record->Release();
    return started;
}

void KVRendererSound::HoldForCompletion(const KVRenderSoundInstance* record, KVRenderActionObject* object)
{
    m_held[record] = KVActionRef(object);
}

void KVRendererSound::ReleaseHold(const KVRenderSoundInstance* record)
{
    m_held.erase(record);
}

void KVRendererSound::OnTick(uint64_t elapsed)
{
    // Settings of clips that left the stage go with them.
    std::erase_if(m_clipSettings, [](const auto& entry) {
        auto* object = dynamic_cast<const KVRenderActionDisplayObject*>(entry.second.clip.get());
        return !object || object->IsRemoved();
    });
    if (!m_mixer)
        return;
    if (m_offline) {
        // The mixed output starts with the first frame, whatever the clock read then.
        if (!m_offlineOrigin)
            m_offlineOrigin = elapsed;
        m_offline->RenderUntil(elapsed - std::min(elapsed, *m_offlineOrigin));
    }
    if (!m_paused)
        m_mixer->RunFinishedCallbacks();
}

void KVRendererSound::SetPaused(bool paused)
{
    m_paused = paused;
    if (m_mixer)
        m_mixer->SetPaused(paused);
}

const KVRenderSoundStreamHead* KVRendererSound::FindStreamHead(const KVRenderSpriteDef* sprite, StreamHeads& heads)
{
    auto found = heads.find(sprite);
    if (found != heads.end())
        return found->second;
    const KVRenderSoundStreamHead* head = nullptr;
    for (int32_t f = 0; f < sprite->GetFrameCount() && !head; ++f) {
        KVRenderFrame* frame = sprite->GetFrame(f);
        for (int i = 0; frame && i < frame->GetTagCount() && !head; ++i)
            head = dynamic_cast<const KVRenderSoundStreamHead*>(frame->GetTagAt(i));
    }
    heads[sprite] = head;
    return head;
}

void KVRendererSound::VisitStreams(KVRenderActionMovieClip* clip, std::map<KVRenderActionMovieClip*, bool>& seen,
                                   StreamHeads& heads)
{
    for (auto& child : clip->GetChildren().InDepthOrder()) {
        if (KVRenderActionMovieClip* childClip = child->AsMovieClip())
            VisitStreams(childClip, seen, heads);
    }
    const KVRenderSpriteDef* sprite = clip->GetSprite();
    const KVRenderSoundStreamHead* head = sprite ? FindStreamHead(sprite, heads) : nullptr;
    if (!head || clip->IsRemoved())
        return;
    seen[clip] = true;
    std::unique_ptr<KVRendererSoundStream>& stream = m_streams[clip];
    if (!stream)
        stream = std::make_unique<KVRendererSoundStream>(clip, *head);
    int32_t frame = clip->GetCurrentFrame();
    int32_t previous = stream->GetStreamClipFrame();
    stream->SetClipFrame(frame);
    KVRenderFrame* record = sprite->GetFrame(frame);
    if (stream->IsRunning()) {
        // A stopped clip, a jump back (a loop, a goto) or a frame without a block ends the stream;
        // a new one may start below.
        if (!clip->IsStopped() && frame >= previous && record && record->GetSoundStreamBlock())
            return;
        stream->Stop();
    }
    if (!clip->IsStopped() && record && record->GetSoundStreamBlock())
        stream->Start(GetMixer(), frame);
}

bool KVRendererSound::GetStreamPace(const KVRenderActionMovieClip* clip, int32_t& frame) const
{
    if (!m_mixer || m_mixer->IsMuted())
        return false;
    // Only sound that is heard paces: the in-memory mixer renders by the player's own time, but
    // the stand-in device without sound hardware has no pace to follow.
    if (!m_offline) {
        auto* device = dynamic_cast<const KVRenderNativeSoundMixer*>(m_mixer.get());
        const char* driver = device ? device->GetDriverName() : nullptr;
        if (!driver || !*driver || std::string_view(driver) == "dummy")
            return false;
    }
    auto found = m_streams.find(const_cast<KVRenderActionMovieClip*>(clip));
    return found != m_streams.end() && found->second && found->second->GetPlayedFrame(frame);
}

void KVRendererSound::StopStream(const KVRenderActionMovieClip* clip)
{
    auto found = m_streams.find(const_cast<KVRenderActionMovieClip*>(clip));
    if (found != m_streams.end() && found->second)
        found->second->Stop();
}

void KVRendererSound::AfterFrames(KVRenderer& player)
{
    std::map<KVRenderActionMovieClip*, bool> seen;
    StreamHeads heads;
    for (auto& root : player.GetLevels().InDepthOrder()) {
        if (KVRenderActionMovieClip* clip = root->AsMovieClip())
            VisitStreams(clip, seen, heads);
    }
    std::erase_if(m_streams, [&](const auto& entry) { return !seen.count(entry.first); });
}

void KVRendererSound::Shutdown()
{
    m_streams.clear();
    CloseMixer();
    m_clipSettings.clear();
    m_globalSettings = KVClipSoundSettings();
}

void KVRendererSound::CloseMixer()
{
    ReleaseGlobalRecord();
    // The streams stay (a stream may be starting the mixer); their records go with the mixer.
    for (auto& entry : m_streams)
        entry.second->Stop();
    if (m_mixer) {
        m_mixer->Shutdown();
        m_mixer.reset();
    }
    m_offline = nullptr;
    // Taken out first: a held object's destructor may release its record and reach the map.
    std::map<const KVRenderSoundInstance*, KVActionRef> held;
    held.swap(m_held);
}

KVRendererSound& KVRenderer::GetSound()
{
    if (!m_sound)
        m_sound = std::make_unique<KVRendererSound>();
    return *m_sound;
}

void KVRenderer::Play()
{
    SetFlag(kPaused, false);
    if (m_sound)
        m_sound->SetPaused(false);
}

void KVRenderer::Pause(bool stopSounds)
{
    SetFlag(kPaused, true);
    GetSound().SetPaused(true);
    if (stopSounds)
        StopAllSounds();
}

void KVRenderer::StopAllSounds()
{
    if (m_sound)
        m_sound->StopSounds(nullptr, -1);
}
