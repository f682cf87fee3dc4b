// RemoveObject and RemoveObject2: removes the object at a depth; always written back as code 28.
#pragma once

#include "swf/model/KVRenderControlTag.h"

class KVRenderRemoveObject : public KVRenderControlTag {
    KV_DECLARE_SERIAL(KVRenderRemoveObject)
public:
    KVRenderRemoveObject() : KVRenderControlTag(kTagRemoveObject2) {}
    explicit KVRenderRemoveObject(int32_t depth) : KVRenderControlTag(kTagRemoveObject2), m_depth(depth) {}

    void Serialize(KVArchive& ar) override;
    KVRenderControlTag* Clone() const override;
    // The clip removes the object at the depth.
    bool Execute(KVRenderActionMovieClip* clip, int32_t frame, bool seeking) override;

    int32_t GetDepth() const { return m_depth; }
    void SetDepth(int32_t depth) { m_depth = depth; }

private:
    int32_t m_depth = -1;
};
