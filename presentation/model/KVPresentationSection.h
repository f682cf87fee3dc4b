// An act: an ordered list of presentation points, with its thumbnail.
#pragma once

#include "core/object/KVUniqueID.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/undo/KVNamedUndoObject.h"
#include "presentation/model/KVPresentationLists.h"
#include "presentation/model/KVPresentationPoint.h"

class KVPresentation;

class KVPresentationSection : public KVNamedUndoObject, public KVChangeListener {
    KV_DECLARE_SERIAL(KVPresentationSection)
public:
    KVPresentationSection();
    KVPresentationSection(KVPresentation* presentation, const KVString& name);
    // A new id; value and owner copied; no points.
    KVPresentationSection(const KVPresentationSection& other);
    ~KVPresentationSection() override;

    // A copy holding clones of the points, each listened to by the listener.
    virtual KVRef<KVPresentationSection> Clone(KVChangeListener* listener);

    KVPresentation* GetOwner() const { return m_owner; }
    void SetOwner(KVPresentation* presentation) { m_owner = presentation; }
    uint32_t GetSectionValue() const { return m_sectionValue; }
    void SetSectionValue(uint32_t value) { m_sectionValue = value; }
    const KVUniqueID& GetID() const { return m_id; }
    KVPresentationPointList* GetPointList() const { return m_points.get(); }
    int GetPointCount() const { return m_points->GetCount(); }
    KVPresentationPoint* GetPointAt(int index) const;
    int GetPointIndex(const KVPresentationPoint* point) const { return m_points->GetIndexOf(point); }
    const KVMemoryDIB& GetThumbnail() const { return m_thumbnail; }
    const KVMemoryDIB& GetFadedThumbnail() const { return m_fadedThumbnail; }
    // A new act thumbnail (and its faded copy); notifies 6407.
    void SetThumbnail(const KVMemoryDIB& picture);
    // An actor the thumbnail shows has changed: the thumbnail is drawn again when the stage is
    // next brought up to date, and shows the old picture until then.
    void MarkThumbnailStale() { m_thumbnailStale = true; }
    bool IsThumbnailStale() const { return m_thumbnailStale; }

    // A new point of the base class, appended.
    virtual KVPresentationPoint* AddPoint();
    bool AppendPoint(KVPresentationPoint* point);
    void InsertPointAfter(KVPresentationPoint* point, KVPresentationPoint* newPoint);
    void InsertPointBefore(KVPresentationPoint* point, KVPresentationPoint* newPoint);
    // Returns the point current afterwards; see the model notes in the implementation.
    KVPresentationPoint* RemovePoint(KVPresentationPoint* point);

    KVPresentationPointAction* FindActionBySequence(int32_t actorId, const KVString& name) const;
    KVActionData* FindActionData(int32_t actorId, const KVString& containerName, KVPresentationPointAction** action,
                                 KVPresentationPoint** point, const KVString* sequenceName) const;
    void MarkUsedDefinitions(KVRenderDictionary* dictionary, KVRenderDictionary* target);
    KVPresentationPoint* FindPointByIdText(const KVString& text) const;
    void CountActorNames(KVMapStringToDWord& map) const;
    void Offset(int32_t dx, int32_t dy);
    void RetargetActions(KVPresentation* presentation, KVUndoMapDWORDToDWORD& actorMap,
                         KVUndoMapDWORDToDWORD& depthMap);

    void SetName(const char16_t* name) override;
    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;
    void ApplyUndo(KVUndoData& record) override;
    void Serialize(KVArchive& ar) override;

private:
    void Init();
    void MakeFadedThumbnail();

    uint32_t m_sectionValue = 0;
    KVRef<KVPresentationPointList> m_points;
    KVPresentation* m_owner = nullptr;
    KVMemoryDIB m_thumbnail;
    KVMemoryDIB m_fadedThumbnail;
    bool m_thumbnailStale = false;
    KVUniqueID m_id;
};
