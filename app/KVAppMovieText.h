// Setting the text of a named text field in a built-in movie.
#pragma once

#include "core/string/KVString.h"

class KVRenderActionMovieClip;
class KVRenderer;

// The named child of the clip, when it is a movie clip; else null.
KVRenderActionMovieClip* FindChildClip(KVRenderActionMovieClip* clip, const KVString& name);
// Sets the text of the clip's child of that name when it is a text field; false otherwise
// (a missing member or one of another kind is left alone).
bool SetChildText(KVRenderActionMovieClip* clip, const KVString& name, const KVString& text);
// The same on the root clip of level 0.
bool SetRootText(KVRenderer& player, const KVString& name, const KVString& text);
