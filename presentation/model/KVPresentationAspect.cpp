// KVPresentationAspect: extents, fitting and the stored form.
#include "presentation/model/KVPresentationAspect.h"

#include "core/file/KVArchive.h"
#include "core/geometry/KVGeometryArchive.h"
#include "core/object/KVException.h"
#include "presentation/model/KVPresentationChangeCodes.h"

KV_IMPLEMENT_SERIAL(KVPresentationAspect, KVNamedUndoObject, 1104, kKVSchemaVersionable | 1)

void KVPresentationAspect::Copy(const KVPresentationAspect& other)
{
    if (&other == this)
        return;
    CopyFrom(other);
    m_width = other.m_width;
    m_height = other.m_height;
    m_id = other.m_id;
}

KVPoint KVPresentationAspect::GetSizeInPixels() const
{
    return KVPoint(static_cast<int32_t>(m_width / 20.0), static_cast<int32_t>(m_height / 20.0));
}

KVPoint KVPresentationAspect::FitSize(int32_t cx, int32_t cy) const
{
    const double ratio = static_cast<double>(m_width) / m_height;
    if (static_cast<double>(cx) / cy <= ratio)
        return KVPoint(cx, static_cast<int32_t>(cx / ratio));
    return KVPoint(static_cast<int32_t>(ratio * cy), cy);
}

void KVPresentationAspect::SetSize(int32_t width, int32_t height)
{
    if (width == m_width && height == m_height)
        return;
    RecordSizeChange(KVUndoSize{m_width, m_height}, kKVAspectSize);
    m_width = width;
    m_height = height;
    NotifyChange(kKVAspectSize, 0);
}

void KVPresentationAspect::SetSizeInPixels(int32_t width, int32_t height)
{
    SetSize(static_cast<int32_t>(width * 20.0), static_cast<int32_t>(height * 20.0));
}

void KVPresentationAspect::ApplyUndo(KVUndoData& record)
{
    if (record.m_changeCode == kKVAspectSize) {
        KVUndoSize size = record.GetSize();
        SetSize(size.cx, size.cy);
        return;
    }
    KVNamedUndoObject::ApplyUndo(record);
}

void KVPresentationAspect::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        KVNamedUndoObject::Serialize(ar);
        WritePointToArchive(ar, KVPoint(m_width, m_height));
        m_id.Serialize(ar);
        return;
    }
    if (ar.ReadDWord() != 1)
        ThrowArchiveException(KVArchiveException::badSchema);
    KVNamedUndoObject::Serialize(ar);
    KVPoint size;
    ReadPointFromArchive(ar, size);
    m_width = size.x;
    m_height = size.y;
    m_id.Serialize(ar);
}
