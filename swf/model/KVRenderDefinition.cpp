// KVRenderDefinition: reference counting with instance uses, marks, ids and the stored tag bytes.
#include "swf/model/KVRenderDefinition.h"

#include <cstring>

#include "core/file/KVArchive.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVSideDictionary.h"

KV_IMPLEMENT_RUNTIME_CLASS(KVRenderDefinition, KVUndoObject)

KVRenderDefinition::~KVRenderDefinition() = default;

uint32_t KVRenderDefinition::GetClassID() const
{
    return m_kind != kTagNone ? m_kind : KVObject::GetClassID();
}

uint32_t KVRenderDefinition::AddRef()
{
    if (IsUndoEnabled())
        KVUndoObject::AddRef();
    return 1;
}

uint32_t KVRenderDefinition::Release()
{
    if (!IsUndoEnabled())
        return GetRefCount();
    // The base deletes at 0 while undo-enabled; instance uses keep the definition alive too.
    ModifyObjectFlags(kUndoEnabled, 0);
    uint32_t count = KVUndoObject::Release();
    ModifyObjectFlags(0, kUndoEnabled);
    if (count == 0 && m_instanceUses == 0 && m_liveInstances == 0)
        delete this;
    return count;
}

void KVRenderDefinition::ApplyUndo(KVUndoData&) {}

void KVRenderDefinition::AttachInstance()
{
    ++m_liveInstances;
    if (HasDefinitionFlag(kCountedOnce) && m_instanceUses > 0)
        return;
    ++m_instanceUses;
    if (m_dictionary)
        m_dictionary->AddRef();
}

void KVRenderDefinition::DetachInstance()
{
    if (m_liveInstances > 0)
        --m_liveInstances;
    if (m_instanceUses > 0) {
        if (m_dictionary)
            m_dictionary->Release();
        --m_instanceUses;
    }
    // A counted-once definition stops counting uses at its first detach while other instances
    // may still show it: it goes only with the last of them.
    if (IsUndoEnabled() && m_instanceUses == 0 && m_liveInstances == 0 && GetRefCount() == 0)
        delete this;
}

KVRasterFillStyle* KVRenderDefinition::CreateRasterStyles(uint32_t)
{
    return nullptr;
}

void KVRenderDefinition::UnlinkRasterStyles(KVRasterFillStyle*) {}

void KVRenderDefinition::ClearMarks()
{
    SetMark(false);
    ModifyDefinitionFlags(kWritten | kCollected, 0);
}

bool KVRenderDefinition::Draw(KVRenderer*, const KVRenderMatrix&, const KVRenderColorTransform&, int32_t)
{
    return false;
}

void KVRenderDefinition::SetTagData(const uint8_t* bytes, uint32_t length)
{
    m_tagData.reset();
    m_tagLength = 0;
    if (bytes && length != 0) {
        m_tagData = std::make_unique<uint8_t[]>(length);
        std::memcpy(m_tagData.get(), bytes, length);
        m_tagLength = length;
    }
}

KVRenderSpriteDef* KVRenderDefinition::CreateSprite(KVRenderDictionary*, int32_t, const KVString&, const KVString&,
                                                    const KVRect&, const KVRect&, bool, bool, bool)
{
    return nullptr;
}

void KVRenderDefinition::ApplyIdRemap(const KVRenderIdMap&)
{
    if (!HasDefinitionFlag(kRenumbered))
        return;
    if (m_remapId != kNoId)
        m_characterId = m_remapId;
    ModifyDefinitionFlags(kRenumbered, 0);
    m_remapId = kNoId;
}

void KVRenderDefinition::RemoveOwnerReferences(int32_t) {}

void KVRenderDefinition::ReplaceNamePrefix(const KVString&, const KVString& replacement)
{
    if (m_className.Find(u"__KV") >= 0)
        m_className.Replace(u"__KV", replacement);
    if (m_exportName.Find(u"__KV") >= 0)
        m_exportName.Replace(u"__KV", replacement);
}

void KVRenderDefinition::CollectDependencies(KVRenderDefinitionList& list, const KVRenderNameMap*)
{
    if (HasDefinitionFlag(kWritten | kCollected))
        return;
    list.Push(this);
    ModifyDefinitionFlags(0, kCollected);
}

void KVRenderDefinition::CopyFrom(const KVRenderDefinition& other)
{
    m_kind = other.m_kind;
    m_characterId = other.m_characterId;
    m_bounds = other.m_bounds;
    m_exportName = other.m_exportName;
    m_ownerTag = other.m_ownerTag;
    m_className = other.m_className;
    m_definitionFlags = other.m_definitionFlags;
    m_remapId = other.m_remapId;
    SetTagData(other.m_tagData.get(), other.m_tagLength);
}

void KVRenderDefinition::SetDictionary(KVRenderDictionary* dictionary)
{
    if (m_dictionary && m_dictionary != dictionary)
        m_dictionary->RemoveAt(m_characterId);
    m_dictionary = dictionary;
}

bool KVRenderDefinition::IsVariantOfOwner(int32_t ownerTag) const
{
    if (m_ownerTag == kNoId || (m_ownerTag & kOwnerVariant) == 0)
        return false;
    return (m_ownerTag & kOwnerMask) == (ownerTag & kOwnerMask);
}

KVRenderDefinition* KVRenderDefinition::LookupCharacter(int32_t id) const
{
    return m_dictionary ? m_dictionary->Lookup(id) : nullptr;
}

void KVRenderDefinition::PatchTagWord(uint16_t value, uint32_t offset)
{
    if (!m_tagData || static_cast<uint64_t>(offset) + 2 > m_tagLength)
        return;
    m_tagData[offset] = static_cast<uint8_t>(value);
    m_tagData[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void KVRenderDefinition::SerializeHeader(KVArchive& ar)
{
    if (ar.IsStoring()) {
        if (ar.IsSWF()) {
            ar.WriteWord(static_cast<uint16_t>(m_characterId));
        } else {
            ar.WriteDWord(static_cast<uint32_t>(m_characterId));
            ar.WriteDWord(static_cast<uint32_t>(m_ownerTag));
            ar.WriteString(m_className);
        }
        return;
    }
    if (ar.IsSWF()) {
        m_characterId = ar.ReadWord();
    } else {
        m_characterId = static_cast<int32_t>(ar.ReadDWord());
        m_ownerTag = static_cast<int32_t>(ar.ReadDWord());
        m_className = ar.ReadString();
        if (!m_className.IsEmpty())
            ModifyDefinitionFlags(0, kExported);
    }
}

bool KVRenderDefinition::SerializeMarkedHeader(KVArchive& ar)
{
    constexpr int32_t kVersionMarker = -2;
    if (ar.IsSWF()) {
        SerializeHeader(ar);
        return false;
    }
    if (ar.IsStoring()) {
        ar.WriteDWord(static_cast<uint32_t>(kVersionMarker));
        SerializeHeader(ar);
        return true;
    }
    const int32_t first = static_cast<int32_t>(ar.ReadDWord());
    m_characterId = first < -1 ? static_cast<int32_t>(ar.ReadDWord()) : first;
    m_ownerTag = static_cast<int32_t>(ar.ReadDWord());
    m_className = ar.ReadString();
    if (!m_className.IsEmpty())
        ModifyDefinitionFlags(0, kExported);
    return first == kVersionMarker;
}

void KVRenderDefinition::AdoptSide(KVRenderDefinition* side)
{
    if (side)
        GiveSideDictionary(*side, m_dictionary);
}

void KVRenderDefinition::ClearSideMarks(KVRenderDefinition* side)
{
    if (!side)
        return;
    side->SetCharacterId(m_characterId);
    side->ClearMarks();
}

void KVRenderDefinition::RemapSide(KVRenderDefinition* side, const KVRenderIdMap& idMap)
{
    if (!side)
        return;
    GiveSideDictionary(*side, m_dictionary);
    side->ModifyDefinitionFlags(0, kRenumbered);
    side->ApplyIdRemap(idMap);
}

void KVRenderDefinition::TakeKindFromRecord(KVArchive& ar)
{
    if (const KVTagStackItem* item = ar.GetCurrentTag())
        m_kind = static_cast<uint16_t>(item->m_id);
}

void KVRenderDefinition::ReadRestAsTagData(KVArchive& ar)
{
    std::vector<uint8_t> bytes = ar.ReadRestOfTag();
    SetTagData(bytes.data(), static_cast<uint32_t>(bytes.size()));
}
