// KVRenderSoundInstance: reference counting, settings and the mixing matrix of one playing sound.
#include "media/sound/KVRenderSoundInstance.h"

#include <algorithm>
#include <limits>

#include "media/sound/KVRenderSoundMixer.h"
#include "media/sound/KVSoundOwner.h"
#include "media/sound/KVSoundStreamClip.h"
#include "script/value/KVRenderActionObject.h"
#include "swf/model/KVRenderMatrix.h"
#include "swf/tags/KVRenderSoundDef.h"

namespace {

// p / 100 in single precision, as 16.16, truncated toward zero.
int32_t PercentToFixed(int32_t percent)
{
    float fraction = static_cast<float>(percent) / 100.0f;
    double fixed = static_cast<double>(fraction) * 65536.0;
    fixed = std::clamp(fixed, static_cast<double>(std::numeric_limits<int32_t>::min()),
                       static_cast<double>(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(fixed);
}

int32_t Scale(int32_t level, int32_t volume)
{
    return static_cast<int32_t>(static_cast<int64_t>(level) * volume / 100);
}

KVRenderMatrix Widen(const KVRenderSoundTransform& t)
{
    auto up = [](int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) << 8); };
    return KVRenderMatrix(up(t.f0), up(t.f1), up(t.f2), up(t.f3), 0, 0);
}

KVRenderMatrix AsMatrix(const KVRenderSoundTransform& t)
{
    return KVRenderMatrix(t.f0, t.f1, t.f2, t.f3, 0, 0);
}

KVRenderSoundTransform FromMatrix(const KVRenderMatrix& m)
{
    return {m.a, m.b, m.c, m.d};
}

} // namespace

KVRenderSoundInstance::KVRenderSoundInstance()
{
    ComputeMixMatrix();
}

KVRenderSoundInstance::~KVRenderSoundInstance()
{
    SetSoundDef(nullptr);
    SetOwner(nullptr);
    // The list holds a reference while linked, so this is only a safeguard.
    if (m_mixer)
        m_mixer->Unlink(this);
}

uint32_t KVRenderSoundInstance::AddRef()
{
    return ++m_refCount;
}

uint32_t KVRenderSoundInstance::Release()
{
    uint32_t count = m_refCount.load();
    while (count != 0 && !m_refCount.compare_exchange_weak(count, count - 1)) {
    }
    if (count == 0)
        return 0;
    if (count == 1) {
        delete this;
        return 0;
    }
    return count - 1;
}

void KVRenderSoundInstance::SetSoundDef(KVRenderSoundDef* definition)
{
    if (definition == m_definition)
        return;
    if (definition)
        definition->AttachInstance();
    KVRenderSoundDef* previous = std::exchange(m_definition, definition);
    if (previous)
        previous->DetachInstance();
}

void KVRenderSoundInstance::SetOwner(KVRenderActionObject* owner)
{
    if (owner == m_owner)
        return;
    if (owner)
        owner->AddRef();
    KVRenderActionObject* previous = std::exchange(m_owner, owner);
    if (previous)
        previous->Release();
}

void KVRenderSoundInstance::SetTransform(int32_t ll, int32_t lr, int32_t rr, int32_t rl)
{
    m_ll = ll;
    m_lr = lr;
    m_rr = rr;
    m_rl = rl;
    ComputeMixMatrix();
}

void KVRenderSoundInstance::SetPan(int32_t pan)
{
    m_pan = std::clamp(pan, -100, 100);
    ComputeMixMatrix();
}

void KVRenderSoundInstance::SetVolume(int32_t volume)
{
    m_volume = volume;
    ComputeMixMatrix();
}

void KVRenderSoundInstance::SetCompletionCallback(CompletionCallback callback, uintptr_t argument)
{
    if (m_callback || !callback)
        return;
    m_callback = callback;
    m_callbackArgument = argument;
    AddRef();
}

void KVRenderSoundInstance::Stop()
{
    m_stopped = true;
    if (m_mixer)
        m_mixer->RemoveStopped();
}

bool KVRenderSoundInstance::IsFinished() const
{
    return m_streamClip && m_playPosition.load() > m_streamClip->GetStreamClipFrame();
}

void KVRenderSoundInstance::HandStreamBlock(const uint8_t* data, uint32_t length, int32_t sampleCount,
                                            int32_t seekSamples, bool mp3)
{
    m_streamSource.data = data;
    m_streamSource.length = data ? length : 0;
    m_streamSource.format = m_definition ? (m_definition->m_format & 0xFF) : 0;
    m_blockSamplesLeft = std::max(sampleCount, 0);
    m_seekSamples = seekSamples;
    m_mp3BlockPending = mp3;
    if (m_decoder)
        m_decoder->Init(m_streamSource, m_firstBlock, 0);
    m_firstBlock = false;
}

KVRenderSoundTransform KVRenderSoundInstance::SettingsMatrix(int32_t volume, int32_t pan, int32_t ll, int32_t lr,
                                                             int32_t rr, int32_t rl)
{
    int32_t left = volume;
    int32_t right = volume;
    if (pan > 0)
        left = Scale(100 - pan, volume);
    else if (pan < 0)
        right = Scale(100 + pan, volume);
    // The channel mix first, then the levels; 16.16 products brought to 8.8.
    KVRenderMatrix matrix(PercentToFixed(ll), PercentToFixed(rl), PercentToFixed(lr), PercentToFixed(rr), 0, 0);
    matrix.Concat(KVRenderMatrix(PercentToFixed(left), 0, 0, PercentToFixed(right), 0, 0));
    return {matrix.a >> 8, matrix.b >> 8, matrix.c >> 8, matrix.d >> 8};
}

KVRenderSoundTransform KVRenderSoundInstance::OwnMatrix() const
{
    return SettingsMatrix(m_volume, m_pan, m_ll, m_lr, m_rr, m_rl);
}

void KVRenderSoundInstance::ComputeLinkedMatrix()
{
    KVRenderSoundTransform matrix = m_matrix;
    // Each ancestor's and the global sounds' own settings, once: their linked matrices already
    // hold the levels above them.
    auto concat = [&](const KVRenderSoundInstance& other) {
        KVRenderMatrix wide = Widen(matrix);
        wide.Concat(AsMatrix(other.OwnMatrix()));
        matrix = FromMatrix(wide);
    };
    // The owner's and its ancestors' own sound settings (a Sound made on a clip sets them).
    if (m_mixer->m_ownerSettings && !kvsound::IsButtonOwner(m_owner)) {
        int level = 0;
        for (KVRenderActionObject* o = m_owner; o && level < 4096; o = kvsound::OwnerParent(o), ++level) {
            KVRenderSoundTransform settings;
            if (m_mixer->m_ownerSettings(o, settings)) {
                KVRenderMatrix wide = Widen(matrix);
                wide.Concat(AsMatrix(settings));
                matrix = FromMatrix(wide);
            }
        }
    }
    bool first = true;
    int depth = 0;
    for (KVRenderActionObject* ancestor = kvsound::OwnerParent(m_owner); ancestor && depth < 4096;
         ancestor = kvsound::OwnerParent(ancestor), ++depth) {
        for (KVRenderSoundInstance* r = m_mixer->m_playing; r; r = r->m_next) {
            // The global sounds are multiplied in once, with the parent's, not once per level.
            if (r != this && (r->m_owner == ancestor || (first && !r->m_owner)))
                concat(*r);
        }
        first = false;
    }
    // A level's root has no parent: the global sounds still apply to it, once.
    if (first) {
        for (KVRenderSoundInstance* r = m_mixer->m_playing; r; r = r->m_next) {
            if (r != this && !r->m_owner)
                concat(*r);
        }
    }
    m_matrix = matrix;
}

void KVRenderSoundInstance::ComputeMixMatrix()
{
    if (!m_mixer) {
        m_matrix = OwnMatrix();
        return;
    }
    // The mixer thread reads the matrix while it mixes.
    KVRenderSoundMixer& mixer = *m_mixer;
    mixer.Lock();
    m_matrix = OwnMatrix();
    if (m_owner) {
        ComputeLinkedMatrix();
        for (KVRenderSoundInstance* r = mixer.m_playing; r; r = r->m_next) {
            if (r != this && r->m_owner && r->m_owner != m_owner && !kvsound::IsButtonOwner(r->m_owner) &&
                kvsound::OwnerLiesBelow(r->m_owner, m_owner))
                r->ComputeMixMatrix();
        }
    } else {
        for (KVRenderSoundInstance* r = mixer.m_playing; r; r = r->m_next) {
            if (r != this && r->m_owner)
                r->ComputeMixMatrix();
        }
    }
    mixer.Unlock();
}
