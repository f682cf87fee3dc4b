// The asset model's placing and stepping on a presentation player.
#include "assets/design/KVAssetStage.h"

#include <algorithm>

#include "assets/base/KVOAsset.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSWFDef.h"
#include "swf/model/KVRenderSpriteDef.h"

std::unique_ptr<KVPresentationRenderer> MakeAssetPlayer()
{
    auto player = std::make_unique<KVPresentationRenderer>(0);
    player->GetRuntime().SetScriptTimeout(kAssetScriptTimeout);
    return player;
}

bool LoadAssetMovie(KVPresentationRenderer& player, KVRenderDictionary* dictionary)
{
    constexpr uint32_t kAssetFrameRate = 0x1E00;
    if (!dictionary || !dictionary->GetRoot())
        return false;
    return player.LoadThemeMovie(0, dictionary, kAssetFrameRate, false) != nullptr;
}

KVRenderActionMovieClip* PlaceAlone(KVPresentationRenderer& player, const KVString& exportName,
                                    const KVRenderActionObject* init)
{
    KVRenderActionMovieClip* stage = player.GetPresentationClip();
    KVRenderDictionary* dictionary = stage ? stage->GetDictionary() : nullptr;
    KVRenderDefinition* definition = dictionary ? dictionary->LookupName(exportName) : nullptr;
    if (!definition)
        return nullptr;
    // An embedded movie plays in a clip of its own.
    if (auto* movie = dynamic_cast<KVRenderSWFDef*>(definition))
        return player.PlaceSWF(movie, false, nullptr);
    const int32_t depth = player.GetNextDepth();
    if (dynamic_cast<KVRenderSpriteDef*>(definition)) {
        KVString name;
        name.Format(u"__KVPlaced%d", depth);
        return player.AttachMovie(exportName, name, depth, init);
    }
    KVRenderActionDisplayObject* object = stage->AttachCharacterByName(exportName, depth);
    return object ? object->AsMovieClip() : nullptr;
}

namespace {

// Moves the object so that the centre of its stage bounds lands on the point (twips).
void CentreAt(KVRenderActionMovieClip& clip, int32_t x, int32_t y)
{
    const KVRect bounds = StageBoundsOf(&clip);
    if (bounds.left == kKVRectUnset)
        return;
    const KVRenderMatrix& matrix = clip.GetMatrix();
    clip.SetPropertyByIndex(0, KVRenderActionObject((matrix.tx + x - (bounds.left + bounds.right) / 2) / 20.0));
    clip.SetPropertyByIndex(1, KVRenderActionObject((matrix.ty + y - (bounds.top + bounds.bottom) / 2) / 20.0));
}

} // namespace

KVRenderActionMovieClip* PlaceAt(KVPresentationRenderer& player, const KVString& exportName, const KVPoint* position,
                                 double xScale, double yScale, const KVRenderActionObject* init)
{
    KVRenderActionMovieClip* clip = PlaceAlone(player, exportName, init);
    if (!clip)
        return nullptr;
    const KVRect stage = player.GetFrameRect();
    clip->SetPropertyByIndex(2, KVRenderActionObject(xScale));
    clip->SetPropertyByIndex(3, KVRenderActionObject(yScale));
    const KVRect bounds = StageBoundsOf(clip);
    if (bounds.left != kKVRectUnset && bounds.right > bounds.left && bounds.bottom > bounds.top) {
        const double shrink = std::min(double(stage.right - stage.left) / (bounds.right - bounds.left),
                                       double(stage.bottom - stage.top) / (bounds.bottom - bounds.top));
        if (shrink < 1) {
            clip->SetPropertyByIndex(2, KVRenderActionObject(xScale * shrink));
            clip->SetPropertyByIndex(3, KVRenderActionObject(yScale * shrink));
        }
    }
    CentreAt(*clip, position ? position->x * 20 : (stage.left + stage.right) / 2,
             position ? position->y * 20 : (stage.top + stage.bottom) / 2);
    return clip;
}

KVRenderActionMovieClip* PlaceFitted(KVPresentationRenderer& player, const KVString& exportName, bool fit)
{
    KVRenderActionMovieClip* clip = PlaceAlone(player, exportName);
    if (!clip || !fit)
        return clip;
    // Scaled up or down to fill the stage, keeping the ratio, and centred.
    const KVRect stage = player.GetFrameRect();
    const KVRect bounds = StageBoundsOf(clip);
    if (bounds.left == kKVRectUnset || bounds.right <= bounds.left || bounds.bottom <= bounds.top)
        return clip;
    const double scale = std::min(double(stage.right - stage.left) / (bounds.right - bounds.left),
                                  double(stage.bottom - stage.top) / (bounds.bottom - bounds.top));
    clip->SetPropertyByIndex(2, KVRenderActionObject(scale * 100.0));
    clip->SetPropertyByIndex(3, KVRenderActionObject(scale * 100.0));
    CentreAt(*clip, (stage.left + stage.right) / 2, (stage.top + stage.bottom) / 2);
    return clip;
}

KVRenderActionMovieClip* AddAssetActor(KVPresentationRenderer& player, KVOAsset* asset, const KVPoint* point)
{
    if (!asset || asset->GetLinkageName().IsEmpty())
        return nullptr;
    return player.AddActor(asset->GetLinkageName(), point, nullptr, true);
}

KVRenderActionMovieClip* CreateAssetActorInstance(KVPresentationRenderer& player, KVOAsset* asset, int32_t actorNumber,
                                                  const KVPoint* point, const KVRenderActionObject* init,
                                                  bool addActor, bool jump)
{
    if (!asset || asset->GetLinkageName().IsEmpty())
        return nullptr;
    return player.CreateActorInstance(asset->GetLinkageName(), actorNumber, point, addActor, jump, init);
}

void StepFrame(KVPresentationRenderer& player, bool draw)
{
    player.ResetClock(0);
    player.Tick(0, draw);
}

KVRect StageBoundsOf(KVRenderActionDisplayObject* object)
{
    return object ? object->GetBoundsThrough(object->GetWorldMatrix()) : KVRect();
}

bool TakeScriptStopped(KVPresentationRenderer& player)
{
    return !player.TakeScriptErrors().empty();
}
