// The common media asset's stored form.
#include "assets/library/KVOAssetCommonMedia.h"

#include "assets/base/KVAssetCodes.h"
#include "core/file/KVArchive.h"
#include "core/object/KVException.h"

KV_IMPLEMENT_SERIAL(KVOAssetCommonMedia, KVOAssetBase, 10009, kKVSchemaVersionable | 1)

KVOAssetCommonMedia::KVOAssetCommonMedia()
{
    ModifyFlags(0, kvasset::kFlagShown);
}

void KVOAssetCommonMedia::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        KVOAssetBase::Serialize(ar);
        ar.WriteDWord(m_mediaWord);
        m_commonMediaId.Serialize(ar);
        return;
    }
    if (ar.ReadDWord() != 1)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVOAssetBase::Serialize(ar);
    m_mediaWord = ar.ReadDWord();
    m_commonMediaId.Serialize(ar);
}
