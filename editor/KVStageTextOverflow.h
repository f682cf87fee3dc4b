// Text that its box cuts off. The player shows only the lines that fit a text field's box and
// says nothing of the rest, so the stage marks such a box while a person edits the tour: a tour
// should not be published with words that stop without a sign.
#pragma once

#include <vector>

#include "core/geometry/KVRect.h"

class KVRenderActionDisplayObject;
class KVRenderActionTextField;

namespace KVStageTextOverflow {

// Lines below (or above) the box, or without word wrap a line wider than the box.
bool IsCut(KVRenderActionTextField& field);
// The same against a box the field will have again (its visible rectangle, twips): a theme may
// let the field grow with its text while it is edited and fix its size again afterwards.
bool IsCutBy(KVRenderActionTextField& field, const KVRect& box);

// The stage bounds (twips) of the shown, editable text fields of actors under the clip whose text
// is cut, in drawing order; the field left out is one whose box is judged by its caller.
std::vector<KVRect> FindCutFields(KVRenderActionDisplayObject& root, const KVRenderActionTextField* leaveOut = nullptr);

} // namespace KVStageTextOverflow
