// Image assets: details, exports and preview.
#include "assets/kinds/KVOAssetImage.h"

#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/kinds/KVActorPlacement.h"
#include "assets/theme/KVOAssetTheme.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderDictionary.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/pixels/KVMemoryDIB.h"
#include "player/surface/KVRenderBitmap.h"

#include "assets/base/KVAssetCodes.h"
#include "assets/kinds/KVAssetThumbnail.h"
#include "swf/bitmap/KVRenderBitmapDef.h"
#include "swf/model/KVRenderDictionary.h"

using namespace kvasset;

KV_IMPLEMENT_SERIAL(KVOAssetImage, KVOAsset, 10006, kKVSchemaVersionable | 1)

KVOAssetImage::KVOAssetImage()
{
    SetKind(kKindImage);
    LoadTypeName(kStrImage);
}

bool KVOAssetImage::ExportDefinition(KVString& outName, const KVRect& bounds, const KVRect& fitBounds, int32_t fit,
                                     const KVString& suffix)
{
    KVRenderDefinition* definition = GetDefinition();
    if (!definition)
        return false;
    const KVString defName = definition->GetExportName();
    KVString exportName;
    exportName.Format(u"__%s__%s.KV__", defName.GetString(), suffix.GetString());
    KVString secondName;
    secondName.Format(u"__%s__%s__", defName.GetString(), suffix.GetString());
    // Published pictures keep only the pixels they are shown with; fit 1 crops (covers) the box.
    const bool done = CopyDefinitionAs(exportName, secondName, fitBounds, true, bounds, fit != 0, true);
    outName = exportName;
    return done;
}

void KVOAssetImage::RemoveExports(KVRenderDictionary* dictionary)
{
    if (!dictionary)
        return;
    const KVString prefix = KVString(u"__") + GetLinkageName() + u"__";
    std::vector<std::pair<KVString, int32_t>> doomed;
    dictionary->ForEachName([&](const KVString& name, int32_t id) {
        if (name.View().starts_with(prefix.View()) && dictionary->Lookup(id))
            doomed.emplace_back(name, id);
    });
    for (auto& [name, id] : doomed) {
        dictionary->RemoveAt(id);
        dictionary->RemoveName(name);
    }
}

void KVOAssetImage::UpdateDetailsText()
{
    if (GetName().IsEmpty())
        return;
    auto* bitmap = dynamic_cast<KVRenderBitmapDef*>(GetDefinition());
    if (!bitmap)
        return;
    // The picture is decoded only while held; its size is all this needs of it.
    bitmap->AttachInstance();
    const KVRenderBitmap* pixels = bitmap->GetBitmap();
    const int32_t w = pixels ? pixels->GetWidth() : 0;
    const int32_t h = pixels ? pixels->GetHeight() : 0;
    bitmap->DetachInstance();
    if (!pixels)
        return;
    KVString format;
    format.LoadString(kStrImageDetails);
    KVString text;
    text.Format(format.GetString(), w, h, bitmap->MayHaveAlpha() ? 32 : 24);
    SetDetailsDirect(text);
    const int32_t tw = w * 20;
    const int32_t th = h * 20;
    SetBounds(KVRect(-(tw / 2), -(th / 2), tw - tw / 2, th - th / 2));
}

void KVOAssetImage::RefreshPreview()
{
    // A picture is no character the preview player can place on its own: its thumbnail comes
    // from its pixels, fitted into the preview player's view.
    if (!CapturePixelThumbnail())
        CaptureAssetThumbnail(*this, GetLinkageName());
    NotifyPreviewRebuilt();
}

bool KVOAssetImage::CapturePixelThumbnail()
{
    auto* bitmap = dynamic_cast<KVRenderBitmapDef*>(GetDefinition());
    if (!bitmap)
        return false;
    KVMemoryDIB full;
    bitmap->AttachInstance();
    const KVRenderBitmap* pixels = bitmap->GetBitmap();
    const bool copied = pixels && pixels->GetPixels() &&
                        full.CreateFromSpans(pixels->GetPixels(), pixels->GetWidth(), pixels->GetHeight(), false, false);
    bitmap->DetachInstance();
    if (!copied)
        return false;
    KVOAssetTheme* theme = GetTheme();
    const KVPresentationRenderer* renderer = theme ? theme->GetPreviewRenderer() : nullptr;
    const KVRect view = renderer ? renderer->GetViewRect() : KVRect(0, 0, 256, 256);
    const int32_t width = std::max(1, view.right - view.left);
    const int32_t height = std::max(1, view.bottom - view.top);
    // Small pictures keep their size; larger ones shrink, keeping their ratio.
    if (full.GetWidth() <= width && full.GetHeight() <= height) {
        GetThumbnail().CopyFrom(full);
    } else {
        std::unique_ptr<KVMemoryDIB> fitted = full.CreateScaledCopy(width, height, true, false, false, 0, 3);
        if (!fitted)
            return false;
        GetThumbnail().CopyFrom(*fitted);
    }
    UpdatePreview();
    return true;
}

KVRenderActionMovieClip* KVOAssetImage::CreateActorInstance(KVPresentationRenderer* renderer, const KVPoint* position,
                                                            int32_t)
{
    if (!renderer)
        return nullptr;
    if (!GetTheme())
        return PlaceAt(*renderer, GetLinkageName(), position, 100.0, 100.0);
    // The image actor shows a fitted copy of the picture, made once under its own name.
    KVString copy;
    FormatDefinitionLinkage(copy);
    if (copy.IsEmpty())
        return nullptr;
    CopyDefinitionAs(copy, KVString(), KVRect(-4000, -4000, 4000, 4000), false);
    if (KVRenderActionMovieClip* actor =
            PlaceThemeActor(renderer, *this, u"_KVImageActor", position, {{u"mLibraryMediaName", KVRenderActionObject(copy)}}))
        return actor;
    // A theme without an image actor still takes pictures into its containers: the fitted copy
    // itself is what follows the pointer then.
    return PlaceAt(*renderer, copy, position, 100.0, 100.0);
}
