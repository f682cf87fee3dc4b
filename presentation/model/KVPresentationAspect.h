// A named stage size in twips with its own identity.
#pragma once

#include "core/geometry/KVPoint.h"
#include "core/object/KVUniqueID.h"
#include "core/undo/KVNamedUndoObject.h"
#include "core/undo/KVNamedUndoObjectList.h"

class KVPresentationAspect : public KVNamedUndoObject {
    KV_DECLARE_SERIAL(KVPresentationAspect)
public:
    KVPresentationAspect() = default;

    // Name, value, extents and id of the other, without recording.
    void Copy(const KVPresentationAspect& other);

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    const KVUniqueID& GetID() const { return m_id; }
    void SetID(const KVUniqueID& id) { m_id = id; }
    KVPoint GetSizeInPixels() const;
    // The largest size of this aspect's ratio inside (cx, cy).
    KVPoint FitSize(int32_t cx, int32_t cy) const;
    void SetSize(int32_t width, int32_t height);
    void SetSizeInPixels(int32_t width, int32_t height);

    void ApplyUndo(KVUndoData& record) override;
    void Serialize(KVArchive& ar) override;

private:
    int32_t m_width = 16000;
    int32_t m_height = 12000;
    KVUniqueID m_id;
};

// A theme's list of aspects to choose from.
class KVPresentationAspectList : public KVNamedUndoObjectList {
public:
    using KVNamedUndoObjectList::KVNamedUndoObjectList;
};
