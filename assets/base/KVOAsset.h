// The base of every item of a theme's asset tree.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "assets/base/KVPreviewObject.h"
#include "core/geometry/KVRect.h"
#include "core/pixels/KVMemoryDIB.h"
#include "core/string/KVString.h"
#include "core/undo/KVNamedUndoObject.h"
#include "core/undo/KVRef.h"
#include "core/undo/KVUndoMapStringToUndoObject.h"
#include "script/value/KVRenderActionObject.h"

class KVActionDataList;
class KVAssetDragHook;
class KVPresentationRenderer;
class KVRenderActionMovieClip;
struct KVPoint;
class KVOAssetList;
class KVOAssetTheme;
class KVOAssetDesignElement;
class KVOAssetSource;
class KVRenderDefinition;
class KVRenderDictionary;

class KVOAsset : public KVNamedUndoObject, public KVChangeListener, public KVPreviewObject {
    KV_DECLARE_SERIAL(KVOAsset)
public:
    static constexpr uint32_t kVersion = 3;
    // The clipboard format of a dragged asset.
    static constexpr const char* kClipboardFormat = "KVThemeAssetClipboardFormat";

    KVOAsset();
    KVOAsset(const KVOAsset&) = delete;
    KVOAsset& operator=(const KVOAsset&) = delete;
    ~KVOAsset() override;

    // ---- tree ----
    // A plain folder of the kind named from the string table, added sorted to the owner.
    static KVOAsset* CreateFolder(int32_t kind, uint32_t nameId, KVOAsset* owner);
    void AddChild(KVOAsset* child, bool sorted);
    bool AdoptChild(KVOAsset* asset);
    bool RemoveChild(KVOAsset* asset);
    KVOAsset* GetOwner() const { return m_owner; }
    // Undoable (7202); the owner is not a reference.
    void SetOwner(KVOAsset* owner, bool merge = true);
    KVOAssetList& GetChildren() const { return *m_children; }
    KVOAssetTheme* GetTheme();
    KVOAssetDesignElement* GetDesignElement();
    KVRenderDictionary* GetThemeDictionary();
    KVRenderDefinition* GetDefinition();
    KVOAssetSource* GetSource();
    bool IsSourceCurrent();
    int GetDescendantCount() const;
    // Every asset of kind 2 to 7 below this one, under its linkage name.
    void CollectNamedAssets(KVUndoMapStringToUndoObject& map);

    // ---- fields ----
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    void ModifyFlags(uint32_t remove, uint32_t add) { m_flags = (m_flags & ~remove) | add; }
    int32_t GetKind() const { return m_kind; }
    void SetKind(int32_t kind) { m_kind = kind; }
    const KVString& GetDetails() const { return m_details; }
    void SetDetails(const KVString& details);
    const KVString& GetDataKey() const { return m_dataKey; }
    void SetDataKey(const KVString& key);
    const KVRect& GetBounds() const { return m_bounds; }
    void SetBounds(const KVRect& bounds) { m_bounds = bounds; }
    uint32_t GetUseCount() const { return m_useCount; }
    void AddUse();
    // Records and lowers the use count (not below 0); returns the new count.
    uint32_t RemoveUse();
    const KVString& GetTypeName() const { return m_typeName; }
    void SetTypeName(const KVString& name) { m_typeName = name; }
    void LoadTypeName(uint32_t stringId);
    KVString GetLinkageName() const { return m_linkageName; }
    void SetLinkageName(const KVString& name) { m_linkageName = name; }
    int32_t GetSourceId() const { return m_sourceId; }
    void SetSourceId(int32_t id) { m_sourceId = id; }
    KVMemoryDIB& GetThumbnail() { return m_thumbnail; }
    KVRenderActionObject& GetDesignValues() { return m_designValues; }
    void* GetDesignMarker() const { return m_designMarker; }
    void SetDesignMarker(void* marker) { m_designMarker = marker; }

    // ---- operations ----
    // Lets go of the script values of this asset and every asset below it: they belong to the
    // theme's inspection player, which must outlive them.
    void ReleaseScriptValues();
    void MarkUsedDefinitions(KVRenderDictionary* dictionary);
    void UpdatePreview();
    void ReportProgress(const KVString& text);
    void ApplyDesignValue(const KVRenderActionObject* value);
    // "__%s__" with the definition's name; the text is left alone without a definition.
    void FormatDefinitionLinkage(KVString& out);
    // A fitted copy of the definition registered under the export name in the theme dictionary.
    // The id is the one already registered for the export name, else the first free id above
    // 32768; true once the definition and the dictionary exist, whether or not a copy came back.
    // With downsample a picture may be replaced by one of the size it is shown at, registered
    // under the second name.
    bool CopyDefinitionAs(const KVString& exportName, const KVString& secondName, const KVRect& targetRect,
                          bool force, const KVRect& contentRect = KVRect(), bool cover = false,
                          bool downsample = false);
    // Publishing: a copy of the definition fitted into the target, registered under
    // "__<definition>__<actor>__" in the theme dictionary (an id already registered there for a
    // definition is reused). The out name gets the export name; false without the definition or
    // the dictionary. The copy gets the definition flags given.
    bool ExportActorCopy(KVString& outName, const KVString& actorName, const KVString& copyName,
                         const KVRect& contentRect, const KVRect& targetRect, bool force, uint16_t copyFlags);
    // The asset a drag payload of this process names; null for anything else.
    static KVRef<KVOAsset> FromDragPayload(const uint8_t* bytes, size_t size);

    // ---- overridable behaviour ----
    void Serialize(KVArchive& ar) override;
    void OnUnregisteredTag(KVArchive& ar, uint32_t classId, uint32_t length) override;
    void ApplyUndo(KVUndoData& record) override;
    virtual KVOAsset* FindDescendant(const char16_t* name);
    virtual KVOAsset* FindDescendantByName(const char16_t* linkageName);
    virtual int32_t GetDuration() { return 0; }
    // Puts an instance of the asset on the player's stage at the position (pixels; null: the
    // stage's centre); sounds take the instance id. Null when the asset cannot be placed.
    virtual KVRenderActionMovieClip* CreateActorInstance(KVPresentationRenderer* renderer, const KVPoint* position,
                                                         int32_t instanceId)
    {
        (void)renderer, (void)position, (void)instanceId;
        return nullptr;
    }
    virtual int32_t GetDesignValue();
    virtual void Analyze() { UpdateDetailsText(); }
    virtual void CreateActionData(KVActionDataList* list, const KVString& actionName);
    virtual bool HasChildMatching();
    virtual void RefreshDesignValues(KVOAssetTheme* theme, int32_t sourceId);
    virtual void NotifyDesignMarker(void* context);
    virtual void RefreshPreviews(void* context);
    virtual void RemoveExports(KVRenderDictionary* dictionary) { (void)dictionary; }
    virtual void AttachTree(KVChangeListener* listener);
    // Takes the listener off every descendant again: parts of the tree may outlive it.
    void DetachTree(KVChangeListener* listener);
    virtual void SetDesignValue(int32_t value);
    virtual void UpdateActionData(KVActionDataList* list, const KVString& name, bool keepOnly);
    virtual void UpdateDetailsText() {}
    virtual bool IsAssetBase() const { return false; }
    virtual void WalkChildren(void* context);
    virtual void TickProgress(void* context, bool flag);

    // ---- change listener ----
    void OnChange(KVChangeObject* source, KVChangeCode code, KVChangeArg argument) override;

    // ---- preview object ----
    int CreateDataSource(KVAssetDragHook* hook) override;
    KVMemoryDIB* GetPreviewSurface() const override { return m_previewSurface.get(); }
    KVMemoryDIB* RenderPreview(const KVRect* viewRect) override;
    void SetPreviewSize(int32_t cx, int32_t cy) override;
    void SerializePreview(KVArchive& ar) override { Serialize(ar); }

protected:
    // The stored part of this class, for the kinds' Serialize.
    void SerializeAssetPart(KVArchive& ar);
    // A kind's Serialize: u32 version (only 1 is read, else cause 8), then the asset part.
    void SerializeVersionOneAsset(KVArchive& ar);
    // Details written by the kinds themselves: no undo record, no notification.
    void SetDetailsDirect(const KVString& details) { m_details = details; }
    // The preview callback, for the kinds that rebuild their preview.
    void NotifyPreviewRebuilt() { CallPreviewCallback(); }

private:
    void DetachChildren();

    KVString m_details;
    uint32_t m_flags = 0;
    int32_t m_kind = -1;
    KVString m_dataKey;
    KVRect m_bounds;
    KVRef<KVOAssetList> m_children;
    KVOAsset* m_owner = nullptr;
    uint32_t m_useCount = 0;
    KVString m_typeName;
    KVString m_linkageName;
    int32_t m_sourceId = -1;
    uint32_t m_reserved = 0;
    KVMemoryDIB m_thumbnail;
    std::unique_ptr<KVMemoryDIB> m_previewSurface;
    KVRenderActionObject m_designValues;
    void* m_designMarker = nullptr;
};
