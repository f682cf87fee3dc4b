// Video assets: duration, details and preview.
#include "assets/kinds/KVOAssetVideo.h"

#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/kinds/KVActorPlacement.h"
#include "assets/theme/KVOAssetTheme.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderDictionary.h"

#include "assets/base/KVAssetCodes.h"
#include "assets/kinds/KVAssetDuration.h"
#include "assets/kinds/KVAssetThumbnail.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderVideoStreamDef.h"

using namespace kvasset;

KV_IMPLEMENT_SERIAL(KVOAssetVideo, KVOAsset, 10014, kKVSchemaVersionable | 1)

KVOAssetVideo::KVOAssetVideo()
{
    SetKind(kKindVideo);
    LoadTypeName(kStrVideo);
}

bool KVOAssetVideo::FindStream(KVRenderSpriteDef*& sprite, KVRenderVideoStreamDef*& stream)
{
    if (GetName().IsEmpty())
        return false;
    sprite = dynamic_cast<KVRenderSpriteDef*>(GetDefinition());
    stream = sprite ? dynamic_cast<KVRenderVideoStreamDef*>(sprite->FindVideoStream()) : nullptr;
    return stream != nullptr;
}

int32_t KVOAssetVideo::GetDuration()
{
    KVRenderSpriteDef* sprite = nullptr;
    KVRenderVideoStreamDef* stream = nullptr;
    if (!FindStream(sprite, stream) || sprite->GetFrameRate() == 0)
        return 0;
    return static_cast<int32_t>(int64_t{stream->GetFrameCount()} * 256000 / sprite->GetFrameRate());
}

void KVOAssetVideo::Analyze()
{
    KVRenderDefinition* definition = GetDefinition();
    SetBounds(definition ? definition->GetBoundsRect() : KVRect());
}

void KVOAssetVideo::UpdateDetailsText()
{
    KVRenderSpriteDef* sprite = nullptr;
    KVRenderVideoStreamDef* stream = nullptr;
    if (!FindStream(sprite, stream))
        return;
    const uint32_t rate = sprite->GetFrameRate();
    const int64_t seconds = rate ? int64_t{stream->GetFrameCount()} * 256 / rate : 0;
    KVString format;
    format.LoadString(kStrVideoDetails);
    KVString text;
    text.Format(format.GetString(), FormatMediaDuration(seconds).GetString(), stream->GetFrameCount(),
                int32_t{stream->GetWidth()}, int32_t{stream->GetHeight()});
    SetDetailsDirect(text);
}

void KVOAssetVideo::RefreshPreview()
{
    CaptureAssetThumbnail(*this, GetLinkageName());
    NotifyPreviewRebuilt();
}

KVRenderActionMovieClip* KVOAssetVideo::CreateActorInstance(KVPresentationRenderer* renderer, const KVPoint* position,
                                                            int32_t)
{
    if (!renderer)
        return nullptr;
    if (!GetTheme())
        return PlaceAt(*renderer, GetLinkageName(), position, 100.0, 100.0);
    return PlaceThemeActor(renderer, *this, u"_KVMediaPlayer", position,
                           {{u"mLibraryMediaName", KVRenderActionObject(GetLinkageName())}});
}
