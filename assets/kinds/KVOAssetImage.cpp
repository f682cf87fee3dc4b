// Image assets: details, exports and preview.
#include "assets/kinds/KVOAssetImage.h"

#include "assets/design/KVAssetStage.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "assets/kinds/KVActorPlacement.h"
#include "assets/theme/KVOAssetTheme.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderDictionary.h"

#include <vector>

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
    (void)bounds, (void)fit;
    const bool done = CopyDefinitionAs(exportName, secondName, fitBounds, true);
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
    const KVRenderBitmap* pixels = bitmap ? bitmap->GetBitmap() : nullptr;
    if (!pixels)
        return;
    const int32_t w = pixels->GetWidth();
    const int32_t h = pixels->GetHeight();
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
    CaptureAssetThumbnail(*this, GetLinkageName());
    NotifyPreviewRebuilt();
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
    return PlaceThemeActor(renderer, *this, u"_KVImageActor", position, {{u"mLibraryMediaName", KVRenderActionObject(copy)}});
}
