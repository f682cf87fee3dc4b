// KVRenderControlTag: the code word a control tag is written back under.
#include "swf/model/KVRenderControlTag.h"

#include "core/file/KVArchive.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVRenderControlTag, KVUndoObject)

KVRenderControlTag::~KVRenderControlTag() = default;

uint32_t KVRenderControlTag::GetClassID() const
{
    return m_code != kTagNone ? m_code : KVObject::GetClassID();
}

void KVRenderControlTag::ApplyUndo(KVUndoData&) {}

void KVRenderControlTag::TakeCodeFromRecord(KVArchive& ar)
{
    if (const KVTagStackItem* item = ar.GetCurrentTag())
        m_code = static_cast<uint16_t>(item->m_id);
}

int32_t RemapId(const KVRenderIdMap& idMap, int32_t id)
{
    uint32_t mapped = 0;
    if (idMap.Lookup(static_cast<uint32_t>(id), mapped))
        return static_cast<int32_t>(mapped);
    return id;
}
