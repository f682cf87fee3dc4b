// The presentation player puts things on its presentation clip for the editing windows: actors,
// dictionary characters and embedded movies fitted into the stage and centred on a point.
#include <algorithm>

#include "core/undo/KVUndoManager.h"
#include "media/sound/KVRenderSoundInstance.h"
#include "player/core/KVRendererSound.h"
#include "presentation/player/KVActorScript.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/model/KVRenderSWFDef.h"
#include "swf/tags/KVRenderSoundDef.h"

namespace {

constexpr int kPropertyX = 0;
constexpr int kPropertyY = 1;
constexpr int kPropertyXScale = 2;
constexpr int kPropertyYScale = 3;

// Bounds in the parent's twips with the object's scale and rotation but not its position.
KVRect PlacedBounds(KVRenderActionDisplayObject& object)
{
    KVRenderMatrix matrix = object.GetMatrix();
    matrix.tx = 0;
    matrix.ty = 0;
    return object.GetBoundsThrough(matrix);
}

bool IsEmptyBounds(const KVRect& bounds)
{
    return bounds.left == kKVRectUnset || (bounds.right == bounds.left && bounds.bottom == bounds.top);
}

} // namespace

KVRenderActionMovieClip* KVPresentationRenderer::AttachMovie(const KVString& linkage, const KVString& name,
                                                             int32_t depth, const KVRenderActionObject* init)
{
    return AttachMovieTo(GetPresentationClip(), linkage, name, depth, nullptr, init);
}

KVRenderActionMovieClip* KVPresentationRenderer::AddActor(const KVString& linkage, const KVPoint* point,
                                                          const KVRenderActionObject* init, bool preview)
{
    const int32_t depth = GetNextDepth();
    KVString name;
    name.Format(u"KVA%d", depth);
    KVRenderActionMovieClip* clip = AttachMovie(linkage, name, depth, init);
    if (!clip)
        return nullptr;
    KVActionRef hold(clip);
    clip->SetMember(KVString(u"KVActor"), KVRenderActionObject(true));
    RunActionQueue();
    if (preview) {
        KVActorScript::AnalyzeAction(GetRuntime(), *clip, KVString(u"KVPreview"), true);
        DrawTick();
        CentreOn(*clip, point);
        DrawTick();
    }
    return clip;
}

void KVPresentationRenderer::DrawTick()
{
    RunActionQueue();
    KVRenderer::Tick(GetStartTime() + GetElapsed(), true);
}

KVPoint KVPresentationRenderer::GetViewCentre() const
{
    const KVRect& view = GetViewRect();
    return KVPoint((view.right - view.left) / 2, (view.bottom - view.top) / 2);
}

void KVPresentationRenderer::CentreOn(KVRenderActionDisplayObject& object, const KVPoint* point)
{
    const KVPoint at = point ? *point : GetViewCentre();
    int32_t x = at.x;
    int32_t y = at.y;
    WindowToStage(x, y);
    const int32_t px = x / 20;
    const int32_t py = y / 20;
    const KVRect bounds = PlacedBounds(object);
    if (bounds.left == kKVRectUnset)
        return;
    object.SetPropertyByIndex(kPropertyX, KVRenderActionObject(px - (bounds.left + bounds.right) / 40.0));
    object.SetPropertyByIndex(kPropertyY, KVRenderActionObject(py - (bounds.top + bounds.bottom) / 40.0));
}

void KVPresentationRenderer::FitIntoStage(KVRenderActionDisplayObject& object)
{
    KVRenderMatrix identity;
    const KVRect bounds = object.GetBoundsThrough(identity);
    const KVRect& frame = GetFrameRect();
    if (IsEmptyBounds(bounds) || bounds.right <= bounds.left || bounds.bottom <= bounds.top)
        return;
    const double sx = double(frame.right - frame.left) / double(bounds.right - bounds.left);
    const double sy = double(frame.bottom - frame.top) / double(bounds.bottom - bounds.top);
    if (sx < 1 || sy < 1) {
        const double scale = 100.0 * std::min(sx, sy);
        object.SetPropertyByIndex(kPropertyXScale, KVRenderActionObject(scale));
        object.SetPropertyByIndex(kPropertyYScale, KVRenderActionObject(scale));
    }
}

KVRenderActionDisplayObject* KVPresentationRenderer::FitAndCentre(KVRenderActionDisplayObject* object,
                                                                  const KVPoint* point)
{
    DrawTick();
    FitIntoStage(*object);
    DrawTick();
    if (IsEmptyBounds(PlacedBounds(*object)))
        return object;
    CentreOn(*object, point);
    DrawTick();
    return object;
}

KVRenderActionDisplayObject* KVPresentationRenderer::PlaceDefinitionObject(KVRenderDefinition* definition, bool fit,
                                                                           const KVPoint* point)
{
    KVRenderActionMovieClip* stage = GetPresentationClip();
    if (!stage || !definition)
        return nullptr;
    if (auto* movie = dynamic_cast<KVRenderSWFDef*>(definition))
        return PlaceSWF(movie, fit, point);
    const int32_t highest = stage->GetChildren().IsEmpty() ? 0 : stage->GetChildren().GetMaxDepth();
    KVRenderActionDisplayObject* object =
        stage->AttachCharacterById(definition->GetCharacterId(), std::max(highest, 0) + 1);
    if (!object || !fit)
        return object;
    return FitAndCentre(object, point);
}

KVRenderActionDisplayObject* KVPresentationRenderer::PlaceDefinition(const KVString& name, const KVPoint* point,
                                                                     double xScale, double yScale)
{
    KVRenderActionMovieClip* stage = GetPresentationClip();
    KVRenderDictionary* dictionary = stage ? stage->GetDictionary() : nullptr;
    KVRenderDefinition* definition = dictionary ? dictionary->LookupName(name) : nullptr;
    if (!definition)
        return nullptr;
    if (auto* movie = dynamic_cast<KVRenderSWFDef*>(definition))
        return PlaceSWFAsFrame(movie);
    KVRenderActionDisplayObject* object = stage->AttachCharacterByName(name, GetNextDepth());
    if (!object)
        return nullptr;
    object->SetPropertyByIndex(kPropertyXScale, KVRenderActionObject(xScale));
    object->SetPropertyByIndex(kPropertyYScale, KVRenderActionObject(yScale));
    return FitAndCentre(object, point);
}

KVRenderActionMovieClip* KVPresentationRenderer::PlaceSWF(KVRenderSWFDef* movie, bool fit, const KVPoint* point)
{
    KVRenderActionMovieClip* stage = GetPresentationClip();
    if (!stage || !movie)
        return nullptr;
    KVRenderActionObject made;
    GetRuntime().CallMethodByName(*stage, KVString(u"createEmptyMovieClip"),
                                  {KVRenderActionObject(movie->GetExportName()), KVRenderActionObject(GetNextDepth())},
                                  &made);
    KVRenderActionMovieClip* clip = KVActorScript::AsMovieClip(made);
    if (!clip)
        return nullptr;
    LoadSWFIntoClip(movie, clip);
    if (fit)
        FitAndCentre(clip, point);
    return clip;
}

KVRenderActionMovieClip* KVPresentationRenderer::PlaceSWFAsFrame(KVRenderSWFDef* movie)
{
    KVRenderActionMovieClip* clip = PlaceSWF(movie, false, nullptr);
    if (!clip)
        return nullptr;
    // The embedded movie's frame, known once its bytes are parsed.
    movie->GetMovieDictionary();
    const KVRect bounds = movie->GetBoundsRect();
    if (bounds.left != kKVRectUnset && bounds.right > bounds.left && bounds.bottom > bounds.top) {
        SetFrameRect(bounds);
        SetViewRect(GetViewRect());
    }
    DrawTick();
    return clip;
}

bool KVPresentationRenderer::LoadSWFIntoClip(KVRenderSWFDef* movie, KVRenderActionMovieClip* clip)
{
    KVRenderDictionary* nested = movie && clip ? movie->GetMovieDictionary() : nullptr;
    KVRenderDictionary* instance = nested ? nested->CreateInstance() : nullptr;
    if (!instance)
        return false;
    clip->SetDisplayFlag(KVRenderActionDisplayObject::kHiddenWhileLoading, false);
    KVRenderDefinition* root = instance->Lookup(KVRenderDictionary::kRootId);
    if (!root)
        return false;
    KVActionRef hold(clip);
    clip->SetByteCount(movie->GetTagLength());
    // The old movie leaves as any loaded movie does: its onUnload is queued, its handlers go.
    clip->Unload(true, false);
    // Display objects point at their dictionary without holding it: the player keeps the instance
    // while anything of it is left, whenever the embedded movie lets go of its instances.
    KeepMovie(instance);
    ReleaseUnusedMoviesLater();
    clip->SetDictionary(instance);
    clip->SetDefinition(root);
    clip->SetUrl(&movie->GetExportName());
    clip->SetDisplayFlag(KVRenderActionDisplayObject::kLoadPending, true);
    clip->Play();
    clip->Invalidate();
    return true;
}

void KVPresentationRenderer::LoadMovie(const KVString& url, KVRenderActionMovieClip& clip)
{
    // Loading a movie builds definitions and dictionaries: none of it is an edit of the user's.
    KVUndoSuppressor quiet;
    KVRenderDictionary* dictionary = clip.GetDictionary();
    if (auto* movie = dictionary ? dynamic_cast<KVRenderSWFDef*>(dictionary->LookupName(url)) : nullptr) {
        LoadSWFIntoClip(movie, &clip);
        return;
    }
    KVRenderer::LoadMovie(url, clip);
}

KVRenderDictionary* KVPresentationRenderer::ReadRequestedMovie(const KVString& url, int32_t level, KVString* error)
{
    KVUndoSuppressor quiet;
    return KVRenderer::ReadRequestedMovie(url, level, error);
}

void KVPresentationRenderer::PlaySoundDef(KVRenderDefinition* definition)
{
    auto* sound = dynamic_cast<KVRenderSoundDef*>(definition);
    if (!sound)
        return;
    auto* record = new KVRenderSoundInstance();
    record->AddRef();
    record->SetSoundDef(sound);
    GetSound().StartSound(record);
    record->Release();
}
