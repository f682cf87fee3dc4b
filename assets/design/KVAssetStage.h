// The asset model's steps on a presentation player: placing a definition alone or where asked,
// one frame step, stage bounds and the script limit of inspected movies.
#pragma once

#include <memory>

#include "core/geometry/KVPoint.h"
#include "core/geometry/KVRect.h"
#include "core/string/KVString.h"

class KVOAsset;
class KVPresentationRenderer;
class KVRenderDictionary;
class KVRenderActionDisplayObject;
class KVRenderActionMovieClip;
class KVRenderActionObject;

// Seconds one step of an inspected movie's scripts may run: a theme script that loops stops there.
inline constexpr double kAssetScriptTimeout = 0.25;

// A presentation player for inspecting theme and media movies: no host, scripts bounded by time.
std::unique_ptr<KVPresentationRenderer> MakeAssetPlayer();
// Loads the dictionary's movie as the player's theme movie at the asset players' rate (30 frames a
// second). A dictionary without a main timeline has nothing to play and is not loaded: the player
// would give it one, changing the stored movie.
bool LoadAssetMovie(KVPresentationRenderer& player, KVRenderDictionary* dictionary);
// An instance of an exported definition on the presentation clip, above what is there; a sprite
// is attached with the init object's members. Null when it cannot be placed.
KVRenderActionMovieClip* PlaceAlone(KVPresentationRenderer& player, const KVString& exportName,
                                    const KVRenderActionObject* init = nullptr);
// Placed at the scales (percent), shrunk to the stage when larger and centred on the position
// (stage pixels; the stage's centre without one).
KVRenderActionMovieClip* PlaceAt(KVPresentationRenderer& player, const KVString& exportName, const KVPoint* position,
                                 double xScale, double yScale, const KVRenderActionObject* init = nullptr);
// Placed, and with fit scaled (keeping its ratio) and centred to fill the stage.
KVRenderActionMovieClip* PlaceFitted(KVPresentationRenderer& player, const KVString& exportName, bool fit);
// An asset's actor on the player under the asset's linkage name (null without an asset or
// linkage name): AddActor with preview, and an actor instance numbered by the actor number.
KVRenderActionMovieClip* AddAssetActor(KVPresentationRenderer& player, KVOAsset* asset, const KVPoint* point);
KVRenderActionMovieClip* CreateAssetActorInstance(KVPresentationRenderer& player, KVOAsset* asset, int32_t actorNumber,
                                                  const KVPoint* point, const KVRenderActionObject* init,
                                                  bool addActor, bool jump);
// Restarts the clock and steps once, so that a frame is due whatever time passed before.
void StepFrame(KVPresentationRenderer& player, bool draw = false);
// Stage bounds of a placed object in twips (unset when it shows nothing).
KVRect StageBoundsOf(KVRenderActionDisplayObject* object);
// Whether a script was stopped (time limit, nesting, broken bytes) since the last call.
bool TakeScriptStopped(KVPresentationRenderer& player);
