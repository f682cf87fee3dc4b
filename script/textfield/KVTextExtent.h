// The extent a text takes in a given format: what TextFormat.getTextExtent answers.
#pragma once

#include <optional>

#include "script/value/KVRenderActionObject.h"

class KVRenderActionContext;
class KVRenderActionTextFormat;

// Lays the text out in a field of the movie's player that no display list holds: sized to the
// text, or wrapped at the width when one is given. An object with the members ascent, descent,
// width, height, textFieldHeight and textFieldWidth (pixels), or null without a player.
KVActionRef MeasureTextExtent(KVRenderActionContext& context, KVRenderActionTextFormat& format, const KVString& text,
                              std::optional<double> wrapWidth);
