// A variation: one act presented as stops, with a context per stop, nested and cascade layouts,
// and the stage aspect and background of the presentation when it is the presentation layout.
#pragma once

#include "core/object/KVUniqueID.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/undo/KVUndoMapStringToUndoObject.h"
#include "presentation/model/KVPresentationAspect.h"
#include "presentation/model/KVPresentationLayoutContext.h"
#include "presentation/model/KVPresentationPoint.h"
#include "presentation/model/KVPresentationSection.h"

class KVPresentation;
class KVPresentationPlaybackPoint;
class KVRenderDictionary;

class KVPresentationLayout : public KVPresentationPoint {
    KV_DECLARE_SERIAL(KVPresentationLayout)
public:
    static constexpr uint32_t kDefaultBackground = 0x000000FF;

    KVPresentationLayout();
    explicit KVPresentationLayout(KVPresentation* presentation);
    ~KVPresentationLayout() override;

    // A new layout over the same act made by the presentation, with copies of the contexts.
    KVRef<KVPresentationLayout> CloneLayout();
    // A new layout over a copy of the act whose actions play new actors.
    KVRef<KVPresentationLayout> CloneWithSection();

    KVPresentation* GetPresentation() const { return m_presentation; }
    void SetPresentation(KVPresentation* presentation);
    KVPresentationSection* GetSection() const { return m_section.get(); }
    void SetSection(KVPresentationSection* act);
    const KVUniqueID& GetSectionID() const { return m_sectionId; }
    KVPresentationLayout* GetParentLayout() const { return m_parent; }
    void SetParentLayout(KVPresentationLayout* layout) { m_parent = layout; }
    KVPresentationLayout* GetCascadeLayout() const { return m_cascade.get(); }
    const KVUniqueID& GetLayoutID() const { return m_layoutId; }
    uint32_t GetBackgroundColor() const { return m_background; }
    void SetBackgroundColor(uint32_t colour);
    int32_t GetLayoutValue() const { return m_layoutValue; }
    void SetLayoutValue(int32_t value);
    KVPresentationAspect* GetAspect() const { return m_aspect.get(); }
    void SetAspect(const KVPresentationAspect& aspect);
    void ClearAutoPlay();
    const KVRect& GetStripRect() const { return m_stripRect; }
    const KVRect& GetUnionRect() const { return m_unionRect; }
    const KVRect& GetPlacedRect() const { return m_placedRect; }

    // Stops: 0 is this layout, i the point i - 1 of the act.
    int GetChildCount() const;
    KVPresentationPoint* GetChildAt(int index) const;
    int GetChildIndex(const KVPresentationPoint* stop) const;
    bool HasAncestor(const KVPresentationLayout* layout) const;
    bool AddChild(KVPresentationPoint* point);
    void InsertPointAfter(KVPresentationPoint* stop, KVPresentationPoint* newPoint);
    void InsertPointBefore(KVPresentationPoint* stop, KVPresentationPoint* newPoint);
    KVPresentationPoint* RemovePoint(KVPresentationPoint* point);

    // Contexts, keyed by the short text of the stop's point id.
    KVPresentationLayoutContext* CreateContext(KVPresentationPoint* point);
    void CreateContexts();
    void RemoveContext(KVPresentationPoint* point);
    KVPresentationLayoutContext* LookupContext(const KVPresentationPoint* stop) const;
    KVUndoMapStringToUndoObject* GetContexts() const { return m_contexts.get(); }
    KVPresentationLayoutList* GetNestedLayouts(const KVPresentationPoint* stop) const;
    KVPresentationLayout* GetNestedLayoutAt(const KVPresentationPoint* stop, int index) const;
    bool IsPrintPoint(const KVPresentationPoint* stop) const;
    KVMemoryDIB* GetContextSnapshot(const KVPresentationPoint* stop) const;
    KVMemoryDIB* GetPointSnapshot(int index) const;
    KVRenderActionTextFormatBlockList* GetContextTextBlocks(const KVPresentationPoint* stop) const;
    // The frame at the thumbnail size: copied when it has it, else scaled to it.
    bool StoreSnapshot(KVPresentationPoint* stop, const KVMemoryDIB& frame);
    // Adds the snapshot of the own stop (every stop, nested layout and the cascade chain with
    // recursive) to the dictionary as an image sprite "__KVPP-" and the context's id text,
    // scaled to 100 pixels high. Returns the number added.
    int ExportSnapshots(KVRenderDictionary* dictionary, bool recursive) const;
    // Takes the stops' exported snapshot sprites out of a published dictionary again.
    void RemoveSnapshotDefinitions(KVRenderDictionary* dictionary) const;
    const KVMemoryDIB& GetActStrip() const { return m_actStrip; }
    bool HasSnapshot(const KVPresentationPoint* stop) const;
    bool InvalidateSnapshot(const KVPresentationPoint* stop);
    void InvalidateAllSnapshots();

    // Nesting.
    KVPresentationLayout* AddNestedLayout(KVPresentationPoint* point, KVPresentationLayout* layout);
    KVPresentationLayout* CreateNestedLayout(KVPresentationPoint* point, KVPresentationSection* act);
    KVPresentationLayout* CreateCascadeLayout(KVPresentationSection* act);
    bool SetCascadeLayout(KVPresentationLayout* layout);
    KVPresentationLayout* NestCopyOfLayout(KVPresentationLayout* layout, KVPresentationPoint* point, bool asCascade);
    KVPresentationLayout* NestNewLayout(KVPresentationSection* act, KVPresentationPoint* point, bool asCascade);
    KVPresentationLayout* NestLayout(KVPresentationLayout* layout, KVPresentationPoint* point, bool asCascade);
    KVPresentationLayout* NestCopyOfSection(KVPresentationSection* act, KVPresentationPoint* point, bool asCascade);
    bool MoveBeside(KVPresentationLayout* layout);
    void RemoveNestedLayout(KVPresentationLayout* layout, bool invalidate);
    bool DetachFromParent(bool invalidate);
    KVPresentationPoint* FindNestedLayout(const KVPresentationLayout* layout) const;
    KVPresentationLayout* FindNestedLayoutById(const KVUniqueID& id);
    bool IsSectionUsed(const KVPresentationSection* act) const;

    // Walks over stops, nested layouts and the cascade chain.
    KVPresentationPlaybackPoint* BuildPlaybackChain(KVPresentationPlaybackPoint* previous);
    void ResetLayoutActionData();
    void ApplyProperties(const KVPresentationProperty* records, int count, bool force);
    void ReplaceMediaReferences(const KVString& prefix, const KVString& format, const std::vector<KVString>& first,
                                const std::vector<KVString>& second);
    // Draws the strip of stop snapshots for the act map.
    void UpdateActThumbnails(bool onlyMissing);
    // Places the strips in the act map; positions in pixels.
    void ArrangeActMap(KVPoint position, KVPoint& minimum, KVPoint& maximum);
    void CountActorNames(KVMapStringToDWord& map) const override;
    void ApplyActorDepths(const KVUndoMapDWORDToDWORD& map) override;
    void Offset(int32_t dx, int32_t dy) override;
    KVActionData* FindActionDataInLayout(int32_t actorId, const KVString& containerName,
                                         KVPresentationPointAction** action, KVPresentationPoint** stop,
                                         const KVString* sequenceName) const;
    void ResolveSections(KVPresentation* presentation);
    void MarkUsedDefinitions(KVRenderDictionary* dictionary, KVRenderDictionary* target, bool all);
    bool ShowsLayoutPoint() const;
    // Clears the print flag of the own stop's context without recording.
    void ClearOwnPrintFlag();

    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;
    void FreeUndoData(KVUndoData& record) override;
    void ApplyUndo(KVUndoData& record) override;
    void Serialize(KVArchive& ar) override;

private:
    void Init();
    // The cascade link as recorded by undo.
    void SetCascadeRaw(KVPresentationLayout* layout);
    void SetParentRecorded(KVPresentationLayout* layout);
    KVPresentationLayout* PlaceLayout(KVPresentationLayout* layout, KVPresentationPoint* point, bool asCascade);
    // The context whose nested list holds the layout.
    KVPresentationLayoutContext* FindContextHolding(const KVPresentationLayout* layout) const;
    template <class Visit>
    void ForEachContext(Visit&& visit) const;
    // Every layout nested below a stop, in context order.
    template <class Visit>
    void ForEachNested(Visit&& visit) const
    {
        ForEachContext([&](KVPresentationLayoutContext* context) {
            KVPresentationLayoutList* list = context->GetNestedLayouts();
            for (KVPOSITION pos = list->GetHeadPosition(); pos;)
                visit(list->GetNextLayout(pos));
        });
    }

    uint32_t m_background = kDefaultBackground;
    int32_t m_layoutValue = -1;
    KVMemoryDIB m_actStrip;
    KVRef<KVUndoMapStringToUndoObject> m_contexts;
    KVRef<KVPresentationLayout> m_cascade;
    KVPresentationLayout* m_parent = nullptr;
    KVRef<KVPresentationAspect> m_aspect;
    KVPresentation* m_presentation = nullptr;
    KVRef<KVPresentationSection> m_section;
    KVUniqueID m_sectionId;
    KVUniqueID m_layoutId;
    KVRect m_stripRect;
    KVRect m_unionRect;
    KVRect m_placedRect;
};

template <class Visit>
inline void KVPresentationLayout::ForEachContext(Visit&& visit) const
{
    for (KVPOSITION pos = m_contexts->GetStartPosition(); pos;) {
        KVString key;
        KVUndoObject* object = nullptr;
        m_contexts->GetNextAssoc(pos, key, object);
        if (auto* context = dynamic_cast<KVPresentationLayoutContext*>(object))
            visit(context);
    }
}
