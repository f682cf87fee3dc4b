// The sound source: background conversion of a sound file and the hand-over of its sound.
#include "assets/sources/KVOAssetSourceSound.h"

#include "assets/base/KVAssetCodes.h"
#include "assets/sources/KVConversionJob.h"
#include "assets/sources/KVConvertedDefinitions.h"
#include "assets/sources/KVMediaExtensions.h"
#include "core/file/KVArchive.h"
#include "core/undo/KVUndoManager.h"
#include "media/import/KVRenderCodecAudioConverter.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderSoundDef.h"

using namespace kvasset;

KV_IMPLEMENT_SERIAL(KVOAssetSourceSound, KVOAssetSource, 10021, kKVSchemaVersionable | 1)

KVOAssetSourceSound::KVOAssetSourceSound()
{
    LoadTypeName(kStrSound);
}

KVOAssetSourceSound::~KVOAssetSourceSound()
{
    m_job.reset();
}

uint32_t KVOAssetSourceSound::ProbeFile(const KVString& path)
{
    KVRenderCodecAudioConverter probe;
    const uint32_t flags = probe.ProbeFile(path);
    return (flags & KVRenderCodecAudioConverter::kHasSound) ? flags : 0;
}

bool KVOAssetSourceSound::IsSoundFile(const KVString& path)
{
    return HasExtension(path, {"wav", "mp3", "aif", "aiff", "aifc", "au", "snd", "wma", "ogg", "m4a", "flac"});
}

bool KVOAssetSourceSound::IsBusy()
{
    return m_job && m_job->IsRunning();
}

bool KVOAssetSourceSound::StartJob(const KVString& nativePath, KVRenderDictionary* dictionary, int32_t soundId,
                                   bool replace)
{
    m_target = KVRef<KVRenderDictionary>(dictionary);
    m_converted.reset(new KVRenderDictionary);
    m_converted->EnableUndo();
    m_wantedId = soundId;
    m_replacing = replace;
    m_converter = std::make_unique<KVRenderCodecAudioConverter>();
    m_job = std::make_unique<KVConversionJob>();
    KVRenderCodecAudioConverter* converter = m_converter.get();
    converter->SetSource(nativePath, 0, m_qualityPreset);
    converter->SetTarget(m_converted.get(), -1, soundId);
    converter->SetProgressCallback(&KVConversionJob::Progress, reinterpret_cast<uintptr_t>(m_job.get()));
    return m_job->Start([converter] { return converter->Convert(); },
                        [converter] { return converter->GetSound() != nullptr; });
}

bool KVOAssetSourceSound::Import(const KVString& path, KVRenderDictionary* dictionary, int32_t characterId)
{
    SetFilePath(path);
    if (!dictionary || IsBusy())
        return false;
    const int32_t soundId = characterId > 0 && !dictionary->Lookup(characterId) ? characterId
                                                                              : dictionary->FindFreeId();
    if (!StartJob(path, dictionary, soundId, false))
        return false;
    return FinishImport(path, nullptr);
}

bool KVOAssetSourceSound::Reimport(KVRenderDictionary* dictionary)
{
    if (!dictionary || IsBusy())
        return false;
    int32_t id = -1;
    if (!dictionary->LookupNameId(GetName(), id) || !dynamic_cast<KVRenderSoundDef*>(dictionary->Lookup(id)))
        return false;
    return StartJob(GetNativePath(), dictionary, id, true);
}

KVConversionState KVOAssetSourceSound::DeliverConversion(KVStringList&)
{
    const KVConversionState state = TakeJobEvents(m_job.get());
    if (state != KVConversionState::Made && state != KVConversionState::Failed)
        return state;
    KVConversionState result = KVConversionState::Failed;
    if (state == KVConversionState::Made && m_target && m_converted) {
        KVUndoSuppressor quiet;
        const int32_t madeId = m_converter->GetSoundId();
        const std::vector<int32_t> ids = MoveConvertedDefinitions(*m_converted, *m_target, {madeId}, m_replacing);
        if (ids[0] > 0) {
            if (m_replacing)
                UpdateFileStatus();
            KVRenderDefinition* sound = m_target->Lookup(ids[0]);
            sound->SetOwnerTag(GetSourceId());
            sound->SetExportName(GetName());
            m_target->SetName(GetName(), ids[0]);
            result = KVConversionState::Made;
        }
    }
    m_converted = nullptr;
    m_target = nullptr;
    return result;
}

void KVOAssetSourceSound::Serialize(KVArchive& ar)
{
    SerializeVersionOneSource(ar);
    if (ar.IsStoring())
        ar.WriteDWord(static_cast<uint32_t>(m_qualityPreset));
    else
        m_qualityPreset = static_cast<int32_t>(ar.ReadDWord());
}
