// KVRenderRemoveObject: a code-5 record's character id is dropped; the depth is kept.
#include "swf/model/KVRenderRemoveObject.h"
#include "script/movieclip/KVRenderActionMovieClip.h"

#include "core/file/KVArchive.h"

KV_IMPLEMENT_SERIAL(KVRenderRemoveObject, KVRenderControlTag, kTagRemoveObject2, kKVTagSchemaShortHeader)

void KVRenderRemoveObject::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<uint16_t>(m_depth));
        return;
    }
    const KVTagStackItem* item = ar.GetCurrentTag();
    if (item && item->m_id == kTagRemoveObject)
        ar.ReadWord();
    m_depth = ar.ReadWord();
}

KVRenderControlTag* KVRenderRemoveObject::Clone() const
{
    auto* copy = new KVRenderRemoveObject(m_depth);
    copy->SetCode(GetCode());
    copy->EnableUndo();
    return copy;
}

bool KVRenderRemoveObject::Execute(KVRenderActionMovieClip* clip, int32_t, bool seeking)
{
    if (!clip)
        return false;
    clip->ExecuteRemoveObject(m_depth, seeking);
    return true;
}
