// The owner hierarchy helpers of the sound mixer.
#include "media/sound/KVSoundOwner.h"

#include "script/interpreter/KVActionClip.h"
#include "script/value/KVRenderActionObject.h"

namespace kvsound {

namespace {

// Display lists are trees; the bound only keeps a broken parent chain from hanging the mixer.
constexpr int kMaxDepth = 4096;

} // namespace

KVRenderActionObject* OwnerParent(KVRenderActionObject* owner)
{
    KVActionClip* clip = owner ? owner->AsClip() : nullptr;
    return clip ? clip->GetParentClip() : nullptr;
}

bool IsButtonOwner(const KVRenderActionObject* owner)
{
    return owner && owner->GetType() == kActionButton;
}

bool OwnerLiesBelow(KVRenderActionObject* object, KVRenderActionObject* ancestor)
{
    if (!object || !ancestor)
        return false;
    int depth = 0;
    for (KVRenderActionObject* p = OwnerParent(object); p && depth < kMaxDepth; p = OwnerParent(p), ++depth) {
        if (p == ancestor)
            return true;
    }
    return false;
}

} // namespace kvsound
