// KVRenderUnknownTag: the bytes of a record that no class reads.
#include "swf/model/KVRenderUnknownTag.h"

#include "core/file/KVArchive.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVRenderUnknownTag, KVRenderControlTag)

void KVRenderUnknownTag::Serialize(KVArchive& ar)
{
    if (ar.IsStoring() && !m_bytes.empty())
        ar.Write(m_bytes.data(), m_bytes.size());
}

KVRenderControlTag* KVRenderUnknownTag::Clone() const
{
    auto* copy = new KVRenderUnknownTag(GetCode(), m_bytes);
    copy->EnableUndo();
    return copy;
}

bool KVRenderUnknownTag::Execute(KVRenderActionMovieClip*, int32_t, bool)
{
    return false;
}

KVRenderUnknownTag* KVRenderUnknownTag::ReadRecord(KVArchive& ar, uint16_t code)
{
    auto* tag = new KVRenderUnknownTag(code, ar.ReadRestOfTag());
    tag->EnableUndo();
    return tag;
}
