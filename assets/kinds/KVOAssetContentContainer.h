// One place inside an actor's clip where a presentation puts its own text or media.
#pragma once

#include "assets/base/KVOAsset.h"
#include "script/text/KVRenderActionTextFormatBlock.h"

class KVActionData;

class KVOAssetContentContainer : public KVOAsset {
    KV_DECLARE_SERIAL(KVOAssetContentContainer)
public:
    static constexpr uint32_t kVersion = 1;
    // Container types.
    static constexpr int32_t kUnclassified = 0;
    static constexpr int32_t kGroup = 1;
    static constexpr int32_t kText = 2;
    static constexpr int32_t kMedia = 3;
    // Container flags.
    static constexpr uint32_t kSoundFlag = 0x8;
    static constexpr uint32_t kURLFlag = 0x10;
    static constexpr uint32_t kCropFlag = 0x20;

    KVOAssetContentContainer();

    uint32_t GetContainerFlags() const { return m_containerFlags; }
    void SetContainerFlags(uint32_t flags) { m_containerFlags = flags; }
    int32_t GetContainerType() const { return m_containerType; }
    // Undoable (7300); the type name follows the type.
    void SetContainerType(int32_t type);
    const KVRect& GetSizingBounds() const { return m_sizingBounds; }
    const KVRect& GetClipBounds() const { return m_clipBounds; }
    const KVString& GetMediaText() const { return m_mediaText; }
    const KVString& GetVariableName() const { return m_variableName; }
    const KVRenderActionTextFormatBlockList& GetTextFormats() const { return m_textFormats; }
    // The reading of an existing container again: name and type undoable, the rest direct.
    void Update(const KVString& name, int32_t type, const KVRect& sizingBounds, const KVRect& clipBounds,
                const KVString& variableName, const KVString& mediaText,
                const KVRenderActionTextFormatBlockList& textFormats);

    // Text and media containers add their data (with their text or media) after their children.
    void CreateActionData(KVActionDataList* list, const KVString& actionName) override;
    // Keeps the container's data in step with the container: renamed, re-flagged, refitted,
    // dropped when stale and (unless keepOnly) created when missing.
    void UpdateActionData(KVActionDataList* list, const KVString& name, bool keepOnly) override;
    void Serialize(KVArchive& ar) override;
    void ApplyUndo(KVUndoData& record) override;

private:
    // A new data of the container's kind, undo enabled, named and appended; null for a group.
    KVActionData* AppendData(KVActionDataList* list);
    // Name, flag bits and media fitting of a data kept for this container.
    void FollowContainer(KVActionData* data);

    void LoadTypeNameForType();

    uint32_t m_containerFlags = 0;
    int32_t m_containerType = 0;
    KVRect m_sizingBounds;
    KVString m_mediaText;
    KVRenderActionTextFormatBlockList m_textFormats;
    KVRect m_clipBounds;
    KVString m_variableName;
};
