// Movie clip assets: the preview analysis, details and stored form.
#include "assets/kinds/KVOAssetMovieClip.h"

#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/kinds/KVActorPlacement.h"
#include "assets/theme/KVOAssetTheme.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderDictionary.h"

#include "assets/base/KVAssetCodes.h"
#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSWFDef.h"
#include "swf/model/KVRenderSpriteDef.h"

using namespace kvasset;

KV_IMPLEMENT_SERIAL(KVOAssetMovieClip, KVOAsset, 10008, kKVSchemaVersionable | 1)

namespace {

// The movie's frame, known once its bytes are parsed.
KVRect FrameRectOf(KVRenderSWFDef& movie)
{
    movie.GetMovieDictionary();
    return movie.GetBoundsRect();
}

} // namespace

KVOAssetMovieClip::KVOAssetMovieClip()
{
    SetKind(kKindMovieClip);
    LoadTypeName(kStrMovieClip);
    (void)m_runtimeWord;
}

int32_t KVOAssetMovieClip::ScanFrameCount(int32_t total, int32_t longest)
{
    if (total > 1000)
        return longest > 1000 ? longest : 1000;
    if (total < 100)
        return longest > 100 ? longest : 100;
    return total;
}

bool KVOAssetMovieClip::AnalyzePreview()
{
    KVOAssetTheme* theme = GetTheme();
    KVPresentationRenderer* renderer = theme ? theme->GetPreviewRenderer() : nullptr;
    KVRenderDefinition* definition = GetDefinition();
    if (!renderer || !definition)
        return false;
    renderer->ResetStage();
    KVRef<KVRenderActionMovieClip> clip(PlaceAlone(*renderer, GetLinkageName()));
    if (!clip)
        return false;
    SetBounds(KVRect());
    bool ownBounds = true;
    KVRenderDefinition* inner = definition;
    if (auto* movie = dynamic_cast<KVRenderSWFDef*>(definition)) {
        KVRect frame = FrameRectOf(*movie);
        if (!IsUnsetRect(frame)) {
            const int32_t w = frame.right - frame.left;
            const int32_t h = frame.bottom - frame.top;
            frame.OffsetRect(-(frame.left + w / 2), -(frame.top + h / 2));
            SetBounds(frame);
            m_largestArea = (w / 20) * (h / 20);
        }
        m_previewFrame = 0;
        ownBounds = false;
        inner = movie->GetRootSprite();
    }
    if (auto* sprite = dynamic_cast<KVRenderSpriteDef*>(inner)) {
        int32_t longest = 0;
        int32_t total = 0;
        sprite->AccumulateFrameCounts(longest, total, GetThemeDictionary());
        const int32_t frames = ScanFrameCount(total, longest);
        m_previewFrame = 0;
        if (ownBounds)
            m_largestArea = 0;
        m_framePeriod = renderer->GetFramePeriod();
        if (m_framePeriod <= 0)
            m_framePeriod = static_cast<int32_t>(renderer->GetTickInterval());
        renderer->ResetClock(0);
        for (int32_t i = 0; i < frames; ++i) {
            if (i % 100 == 0)
                ReportProgress(KVString());
            renderer->DrawInvalid();
            const KVRect dirty = renderer->Tick(static_cast<uint64_t>(m_framePeriod) * static_cast<uint64_t>(i), true);
            const KVRect bounds = StageBoundsOf(clip.get());
            if (IsUnsetRect(bounds))
                continue;
            const int32_t area = ((bounds.right - bounds.left) / 20) * ((bounds.bottom - bounds.top) / 20);
            if (area > m_largestArea) {
                m_largestArea = area;
                m_previewFrame = i;
                if (ownBounds)
                    SetBounds(bounds);
            }
            if (IsUnsetRect(dirty) || dirty.IsEmpty()) {
                m_previewFrame = i;
                m_largestArea = area;
                if (ownBounds)
                    SetBounds(bounds);
                break;
            }
        }
    }
    clip = nullptr;
    renderer->ResetStage();
    return true;
}

bool KVOAssetMovieClip::ExportDefinition(KVString& outName, const KVRect& targetRect, bool force,
                                         const KVString& copyName, const KVString& actorName)
{
    outName.Empty();
    KVOAssetTheme* theme = GetTheme();
    if (!theme || !theme->FindDescendantByName(u"_KVSWFPlayer"))
        return false;
    KVRect content = GetBounds();
    if (!IsUnsetRect(content))
        content = KVRect(content.left / 20, content.top / 20, content.right / 20, content.bottom / 20);
    return ExportActorCopy(outName, actorName, copyName, content, targetRect, force, 0x1);
}

void KVOAssetMovieClip::Analyze()
{
    AnalyzePreview();
    UpdateDetailsText();
}

void KVOAssetMovieClip::UpdateDetailsText()
{
    if (GetName().IsEmpty())
        return;
    auto* movie = dynamic_cast<KVRenderSWFDef*>(GetDefinition());
    if (!movie)
        return;
    const KVRect frame = FrameRectOf(*movie);
    const int32_t w = IsUnsetRect(frame) ? 0 : (frame.right - frame.left) / 20;
    const int32_t h = IsUnsetRect(frame) ? 0 : (frame.bottom - frame.top) / 20;
    KVString format;
    format.LoadString(kStrMovieDetails);
    KVString text;
    text.Format(format.GetString(), static_cast<int32_t>(movie->GetTagLength() / 1024), movie->GetFrameRate() / 256.0, w,
                h);
    SetDetailsDirect(text);
}

void KVOAssetMovieClip::RefreshPreview()
{
    KVOAssetTheme* theme = GetTheme();
    KVPresentationRenderer* renderer = theme ? theme->GetPreviewRenderer() : nullptr;
    if (renderer) {
        renderer->ResetStage();
        KVRef<KVRenderActionMovieClip> clip(PlaceAlone(*renderer, GetLinkageName()));
        if (clip) {
            renderer->ResetClock(0);
            for (int32_t i = 0; i <= m_previewFrame; ++i)
                renderer->Tick(static_cast<uint64_t>(m_framePeriod) * static_cast<uint64_t>(i), false);
            renderer->RedrawAll();
            GetThumbnail().CopyFrom(renderer->GetRasterizer().GetOutput());
        }
        clip = nullptr;
        renderer->ResetStage();
    }
    UpdatePreview();
    NotifyPreviewRebuilt();
}

void KVOAssetMovieClip::Serialize(KVArchive& ar)
{
    SerializeVersionOneAsset(ar);
    if (ar.IsStoring()) {
        ar.WriteDWord(static_cast<uint32_t>(m_previewFrame));
        ar.WriteDWord(static_cast<uint32_t>(m_framePeriod));
        return;
    }
    m_previewFrame = static_cast<int32_t>(ar.ReadDWord());
    m_framePeriod = static_cast<int32_t>(ar.ReadDWord());
}

KVRenderActionMovieClip* KVOAssetMovieClip::CreateActorInstance(KVPresentationRenderer* renderer,
                                                                const KVPoint* position, int32_t)
{
    if (!renderer)
        return nullptr;
    KVRenderDictionary* dictionary = GetThemeDictionary();
    KVRenderDefinition* definition = dictionary ? dictionary->LookupName(GetLinkageName()) : nullptr;
    if (GetTheme() && dynamic_cast<KVRenderSWFDef*>(definition)) {
        const KVRect& bounds = GetBounds();
        return PlaceThemeActor(renderer, *this, u"_KVSWFPlayer", position,
                               {{u"mLibraryMediaName", KVRenderActionObject(GetLinkageName())},
                                {u"mWidth", KVRenderActionObject((bounds.right - bounds.left + 1) / 20.0)},
                                {u"mHeight", KVRenderActionObject((bounds.bottom - bounds.top + 1) / 20.0)}});
    }
    // Other clips play up to their preview frame, the player's sound held meanwhile.
    const bool muted = renderer->IsSoundMuted();
    renderer->SetSoundMuted(true);
    KVRenderActionMovieClip* clip = PlaceAt(*renderer, GetLinkageName(), position, 100.0, 100.0);
    if (clip) {
        renderer->ResetClock(0);
        for (int32_t frame = 0; frame <= GetPreviewFrame(); ++frame)
            renderer->Tick(static_cast<uint64_t>(std::max(GetFramePeriod(), 0)) * static_cast<uint64_t>(frame), false);
        renderer->RedrawAll();
    }
    renderer->SetSoundMuted(muted);
    return clip;
}
