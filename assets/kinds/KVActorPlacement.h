// Placing media through the theme's actor for that medium.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "core/string/KVString.h"
#include "script/value/KVRenderActionObject.h"

class KVPresentationRenderer;
class KVOAsset;
class KVRenderActionMovieClip;
struct KVPoint;

// The theme actor named `actorName` (found by linkage name below the asset's theme) placed at
// the position with the members set on it; null without theme, actor or renderer.
KVRenderActionMovieClip* PlaceThemeActor(KVPresentationRenderer* renderer, KVOAsset& asset, const char16_t* actorName,
                                         const KVPoint* position,
                                         std::initializer_list<std::pair<const char16_t*, KVRenderActionObject>> members);

// Writes the text into the "KVSoundName" field of the clip's "KVActor" clip; false when absent.
bool SetSoundActorName(KVRenderActionMovieClip* clip, const KVString& name);
