// What a Color object needs of the movie clip it colours; the player's clips implement it.
#pragma once

struct KVRenderColorTransform;

class KVActionColorTarget {
public:
    virtual ~KVActionColorTarget() = default;

    // The clip's placement colour transform, changed in place by Color.
    virtual KVRenderColorTransform& GetScriptColorTransform() = 0;
    // After a change: the timeline no longer sets the clip's transform (flag bit 0) and the clip's
    // area is invalidated (not forced).
    virtual void CommitScriptColorTransform() = 0;
};
