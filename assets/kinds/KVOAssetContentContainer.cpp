// Content containers: type, update and stored form.
#include "assets/kinds/KVOAssetContentContainer.h"

#include "assets/base/KVAssetCodes.h"
#include "core/file/KVArchive.h"
#include "core/geometry/KVGeometryArchive.h"
#include "core/object/KVException.h"

using namespace kvasset;

KV_IMPLEMENT_SERIAL(KVOAssetContentContainer, KVOAsset, 10007,
                    kKVSchemaVersionable | KVOAssetContentContainer::kVersion)

KVOAssetContentContainer::KVOAssetContentContainer()
{
    SetKind(kKindContainer);
    LoadTypeName(kStrContentContainer);
}

void KVOAssetContentContainer::LoadTypeNameForType()
{
    LoadTypeName(m_containerType == kText ? kStrTextContainer
                 : m_containerType == kMedia ? kStrMediaContainer
                                             : kStrContentContainer);
}

void KVOAssetContentContainer::SetContainerType(int32_t type)
{
    if (type == m_containerType)
        return;
    RecordLongChange(m_containerType, kContainerType, nullptr, true);
    m_containerType = type;
    NotifyChange(kContainerType, 0);
    LoadTypeNameForType();
}

void KVOAssetContentContainer::Update(const KVString& name, int32_t type, const KVRect& sizingBounds,
                                      const KVRect& clipBounds, const KVString& variableName,
                                      const KVString& mediaText, const KVRenderActionTextFormatBlockList& textFormats)
{
    SetName(name);
    SetContainerType(type);
    m_sizingBounds = sizingBounds;
    m_clipBounds = clipBounds;
    m_variableName = variableName;
    m_mediaText = mediaText;
    m_textFormats = textFormats;
}

void KVOAssetContentContainer::ApplyUndo(KVUndoData& record)
{
    if (record.m_changeCode == kContainerType)
        SetContainerType(record.GetLong());
    else
        KVOAsset::ApplyUndo(record);
}

void KVOAssetContentContainer::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(kVersion);
        KVOAsset::Serialize(ar);
        ar.WriteDWord(m_containerFlags);
        ar.WriteDWord(static_cast<uint32_t>(m_containerType));
        WriteSWFRect(ar, m_sizingBounds);
        ar.WriteString(m_mediaText);
        m_textFormats.Serialize(ar);
        WriteSWFRect(ar, m_clipBounds);
        ar.WriteString(m_variableName);
        return;
    }
    if (ar.ReadDWord() != kVersion)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVOAsset::Serialize(ar);
    m_containerFlags = ar.ReadDWord();
    m_containerType = static_cast<int32_t>(ar.ReadDWord());
    ReadSWFRect(ar, m_sizingBounds);
    m_mediaText = ar.ReadString();
    m_textFormats.Serialize(ar);
    ReadSWFRect(ar, m_clipBounds);
    m_variableName = ar.ReadString();
}
