// The JPEGTables record of a movie, kept as read; the dictionary holds one.
#include "swf/bitmap/KVRenderJPEGTableDef.h"

#include "core/file/KVArchive.h"

KV_IMPLEMENT_SERIAL(KVRenderJPEGTableDef, KVRenderDefinition, kTagJPEGTables, kKVTagSchema)

void KVRenderJPEGTableDef::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        if (GetTagLength() > 0)
            ar.Write(GetTagData(), GetTagLength());
        return;
    }
    ReadRestAsTagData(ar);
}

KVRenderDefinition* KVRenderJPEGTableDef::Clone() const
{
    auto* copy = new KVRenderJPEGTableDef;
    copy->CopyFrom(*this);
    return copy;
}
