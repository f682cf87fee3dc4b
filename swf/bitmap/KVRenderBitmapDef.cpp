// The bitmap character of every SWF bitmap tag, its bytes kept exactly as read.
#include "swf/bitmap/KVRenderBitmapDef.h"

#include <algorithm>
#include <vector>

#include "core/file/KVArchive.h"
#include "swf/model/KVRenderDictionary.h"

KV_IMPLEMENT_SERIAL(KVRenderBitmapDef, KVRenderDefinition, kTagDefineBits, kKVTagSchema)

KVRenderBitmapDef::KVRenderBitmapDef()
{
    SetKind(kTagDefineBits);
}

KVRenderBitmapDef::KVRenderBitmapDef(int32_t id, KVRenderDictionary* dictionary, uint16_t kind, uint32_t option)
    : m_alphaOffset(option)
{
    SetCharacterId(id);
    SetDictionary(dictionary);
    SetKind(kind);
}

void KVRenderBitmapDef::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        SerializeHeader(ar);
        if (GetKind() == kTagDefineBitsJPEG3)
            ar.WriteDWord(m_alphaOffset);
        if (GetTagLength() > 0)
            ar.Write(GetTagData(), GetTagLength());
        return;
    }
    DropPixels();
    TakeKindFromRecord(ar);
    SerializeHeader(ar);
    if (GetKind() == kTagDefineBitsJPEG3)
        m_alphaOffset = ar.ReadDWord();
    ReadRestAsTagData(ar);
    if (GetKind() != kTagDefineBitsJPEG3)
        m_alphaOffset = GetTagLength();
}

KVRenderDefinition* KVRenderBitmapDef::Clone() const
{
    auto* copy = new KVRenderBitmapDef;
    copy->CopyFrom(*this);
    copy->m_alphaOffset = m_alphaOffset;
    // The copy cannot rely on this movie's tables, so it takes them into its own bytes.
    if (copy->GetKind() == kTagDefineBits)
        copy->JoinTables(GetDictionary() ? GetDictionary()->GetJPEGTables() : nullptr);
    return copy;
}

void KVRenderBitmapDef::CollectDependencies(KVRenderDefinitionList& list, const KVRenderNameMap* nameFilter)
{
    KVRenderDefinition::CollectDependencies(list, nameFilter);
    if (GetKind() != kTagDefineBits || !GetDictionary())
        return;
    KVRenderDefinition* tables = GetDictionary()->GetJPEGTables();
    if (tables && !tables->HasDefinitionFlag(kWritten))
        tables->CollectDependencies(list, nameFilter);
}

void KVRenderBitmapDef::ConvertToJPEG2()
{
    if (GetKind() == kTagDefineBits)
        JoinTables(GetDictionary() ? GetDictionary()->GetJPEGTables() : nullptr);
}

void KVRenderBitmapDef::JoinTables(const KVRenderDefinition* tables)
{
    DropPixels();
    if (tables && tables->GetTagLength() > 0) {
        std::vector<uint8_t> joined;
        joined.reserve(size_t{tables->GetTagLength()} + GetTagLength());
        joined.insert(joined.end(), tables->GetTagData(), tables->GetTagData() + tables->GetTagLength());
        if (GetTagLength() > 0)
            joined.insert(joined.end(), GetTagData(), GetTagData() + GetTagLength());
        SetTagData(joined.data(), static_cast<uint32_t>(joined.size()));
    }
    SetKind(kTagDefineBitsJPEG2);
    m_alphaOffset = GetTagLength();
}

uint32_t KVRenderBitmapDef::GetJPEGLength() const
{
    return std::min(m_alphaOffset, GetTagLength());
}

bool KVRenderBitmapDef::MayHaveAlpha() const
{
    return GetKind() == kTagDefineBitsJPEG3 || GetKind() == kTagDefineBitsLossless2;
}
