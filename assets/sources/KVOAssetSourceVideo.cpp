// The video source: background conversion of a video file and the hand-over of its stream and
// the sprite that shows it.
#include "assets/sources/KVOAssetSourceVideo.h"

#include "assets/base/KVAssetCodes.h"
#include "assets/sources/KVConversionJob.h"
#include "assets/sources/KVConvertedDefinitions.h"
#include "assets/sources/KVMediaExtensions.h"
#include "core/file/KVArchive.h"
#include "core/undo/KVUndoManager.h"
#include "media/import/KVRenderCodecVideoConverter.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderVideoStreamDef.h"

using namespace kvasset;

namespace {

constexpr uint32_t kStrVideoDataMissing = 22050;

} // namespace

KV_IMPLEMENT_SERIAL(KVOAssetSourceVideo, KVOAssetSource, 10020, kKVSchemaVersionable | 1)

KVOAssetSourceVideo::KVOAssetSourceVideo()
{
    LoadTypeName(kStrVideo);
}

KVOAssetSourceVideo::~KVOAssetSourceVideo()
{
    m_job.reset();
}

uint32_t KVOAssetSourceVideo::ProbeFile(const KVString& path)
{
    KVRenderCodecVideoConverter probe;
    const uint32_t flags = probe.ProbeFile(path);
    return (flags & (KVRenderCodecVideoConverter::kHasVideo | KVRenderCodecVideoConverter::kHasSound)) ? flags : 0;
}

bool KVOAssetSourceVideo::IsVideoFile(const KVString& path)
{
    return HasExtension(path, {"avi", "mpg", "mpeg", "mp4", "m4v", "mov", "qt", "wmv", "asf", "mkv", "webm", "3gp"});
}

bool KVOAssetSourceVideo::IsBusy()
{
    return m_job && m_job->IsRunning();
}

bool KVOAssetSourceVideo::StartJob(const KVString& nativePath, KVRenderDictionary* dictionary, int32_t streamId,
                                   int32_t spriteId, bool replace)
{
    m_target = KVRef<KVRenderDictionary>(dictionary);
    m_converted.reset(new KVRenderDictionary);
    m_converted->EnableUndo();
    m_wantedStreamId = streamId;
    m_wantedSpriteId = spriteId;
    m_replacing = replace;
    m_streamBounds = KVRect();
    m_converter = std::make_unique<KVRenderCodecVideoConverter>();
    m_job = std::make_unique<KVConversionJob>();
    KVRenderCodecVideoConverter* converter = m_converter.get();
    converter->SetSource(nativePath, 0, m_conversionSetting, 0, m_qualityPreset);
    converter->SetTarget(m_converted.get(), -1, streamId, spriteId);
    converter->SetProgressCallback(&KVConversionJob::Progress, reinterpret_cast<uintptr_t>(m_job.get()));
    KVRect* bounds = &m_streamBounds;
    return m_job->Start([converter] { return converter->Convert(); },
                        [converter, bounds] {
                            if (!converter->GetSprite() || !converter->GetVideoStream())
                                return false;
                            *bounds = converter->GetVideoStream()->GetBoundsRect();
                            return true;
                        });
}

bool KVOAssetSourceVideo::Import(const KVString& path, KVRenderDictionary* dictionary, int32_t characterId)
{
    SetFilePath(path);
    if (!dictionary || IsBusy())
        return false;
    const int32_t streamId = characterId > 0 && !dictionary->Lookup(characterId) ? characterId
                                                                               : dictionary->FindFreeId();
    if (!StartJob(path, dictionary, streamId, dictionary->GetNextFreeId(streamId), false))
        return false;
    FinishImport(path, nullptr);
    SetBounds(m_streamBounds);
    return true;
}

bool KVOAssetSourceVideo::Reimport(KVRenderDictionary* dictionary)
{
    if (!dictionary || IsBusy())
        return false;
    int32_t spriteId = -1;
    if (!dictionary->LookupNameId(GetName(), spriteId))
        return false;
    auto* sprite = dynamic_cast<KVRenderSpriteDef*>(dictionary->Lookup(spriteId));
    KVRenderDefinition* stream = sprite ? sprite->FindVideoStream() : nullptr;
    if (!stream)
        return false;
    return StartJob(GetNativePath(), dictionary, stream->GetCharacterId(), spriteId, true);
}

KVConversionState KVOAssetSourceVideo::DeliverConversion(KVStringList& messages)
{
    const KVConversionState state = TakeJobEvents(m_job.get());
    if (state != KVConversionState::Made && state != KVConversionState::Failed)
        return state;
    KVConversionState result = KVConversionState::Failed;
    if (state == KVConversionState::Made && m_target && m_converted) {
        KVUndoSuppressor quiet;
        const std::vector<int32_t> ids = MoveConvertedDefinitions(
            *m_converted, *m_target, {m_converter->GetStreamId(), m_converter->GetSpriteId()}, m_replacing);
        if (ids[0] > 0 && ids[1] > 0) {
            if (m_replacing)
                UpdateFileStatus();
            KVRenderDefinition* stream = m_target->Lookup(ids[0]);
            KVRenderDefinition* sprite = m_target->Lookup(ids[1]);
            stream->SetOwnerTag(GetSourceId());
            sprite->SetOwnerTag(GetSourceId());
            sprite->SetExportName(GetName());
            m_target->SetName(GetName(), ids[1]);
            SetBounds(stream->GetBoundsRect());
            result = KVConversionState::Made;
        } else {
            // The file converted without the picture it announced.
            KVString format;
            format.LoadString(kStrVideoDataMissing);
            KVString text;
            text.Format(format.GetString(), GetName().GetString());
            messages.AddTail(text);
        }
    }
    m_converted = nullptr;
    m_target = nullptr;
    return result;
}

void KVOAssetSourceVideo::Serialize(KVArchive& ar)
{
    SerializeVersionOneSource(ar);
    if (ar.IsStoring()) {
        ar.WriteDWord(static_cast<uint32_t>(m_qualityPreset));
        ar.WriteDWord(static_cast<uint32_t>(m_conversionSetting));
    } else {
        m_qualityPreset = static_cast<int32_t>(ar.ReadDWord());
        m_conversionSetting = static_cast<int32_t>(ar.ReadDWord());
    }
}
