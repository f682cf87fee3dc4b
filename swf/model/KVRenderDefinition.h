// The base of every character definition kept in a character dictionary.
#pragma once

#include <cstdint>
#include <memory>

#include "core/collections/KVMapStringToDWord.h"
#include "core/collections/KVMaps.h"
#include "core/collections/KVPlainList.h"
#include "core/geometry/KVRect.h"
#include "core/string/KVString.h"
#include "core/undo/KVUndoObject.h"
#include "swf/model/KVRenderTagCode.h"

struct KVRenderColorTransform;
class KVRenderDefinition;
class KVRenderDictionary;
class KVRenderer;
class KVRenderSpriteDef;
struct KVRasterFillStyle;
struct KVRenderMatrix;

// Old character id → new character id.
using KVRenderIdMap = KVMapDWordToDWord;
// The stack that CollectDependencies fills: what is pushed later is written earlier.
using KVRenderDefinitionList = KVPlainList<KVRenderDefinition*>;
// Names (export or class names) to character ids; also the name filters.
using KVRenderNameMap = KVMapStringToDWord;

class KVRenderDefinition : public KVUndoObject {
    KV_DECLARE_RUNTIME_CLASS(KVRenderDefinition)
public:
    // Definition flags.
    static constexpr uint16_t kCountedOnce = 0x0001;
    static constexpr uint16_t kWritten = 0x0002;
    static constexpr uint16_t kCollected = 0x0004;
    static constexpr uint16_t kRenumbered = 0x0200;
    static constexpr uint16_t kExported = 0x0400;
    static constexpr uint16_t kExportedFirstFrame = 0x0800;
    static constexpr uint16_t kBorrowedData = 0x8000;
    // Owner-tag bit marking a variant of that owner; the low 28 bits name the owner.
    static constexpr int32_t kOwnerVariant = 0x10000000;
    static constexpr int32_t kOwnerMask = 0x0FFFFFFF;
    static constexpr int32_t kNoId = -1;

    KVRenderDefinition() = default;
    KVRenderDefinition(const KVRenderDefinition&) = delete;
    KVRenderDefinition& operator=(const KVRenderDefinition&) = delete;
    ~KVRenderDefinition() override;

    // The kind word once set, so that a record is written back under the code it was read with.
    uint32_t GetClassID() const override;

    // Counts only while undo-enabled (object-flag bit 0); returns 1 otherwise.
    uint32_t AddRef() override;
    // An undo-enabled definition deletes itself when both its count and its instance uses are 0.
    uint32_t Release() override;
    void ApplyUndo(KVUndoData& record) override;

    virtual void AttachInstance();
    virtual void DetachInstance();
    virtual void GetBounds(KVRect& out) const { out = m_bounds; }
    virtual void GetShapeBounds(KVRect& out) const { out = m_bounds; }
    // The raster styles belong to the rasterizer; null until it exists.
    virtual KVRasterFillStyle* CreateRasterStyles(uint32_t color);
    virtual void UnlinkRasterStyles(KVRasterFillStyle* style);
    // Clears the range mark and the written and collected flags.
    virtual void ClearMarks();
    virtual bool Draw(KVRenderer* player, const KVRenderMatrix& matrix, const KVRenderColorTransform& cxform,
                      int32_t ratio);
    // Frees the stored bytes, then keeps a copy when bytes is non-null and length non-zero.
    virtual void SetTagData(const uint8_t* bytes, uint32_t length);
    // A sprite showing this character fitted to the target rectangle (twips), entered in the
    // dictionary. Fitting keeps the ratio and shrinks what is larger (force: always); cover fills
    // the target instead of fitting inside it. Downsample lets a picture be replaced by a copy of
    // the pixels it needs at that size, registered under the export name when one is given.
    virtual KVRenderSpriteDef* CreateSprite(KVRenderDictionary* dictionary, int32_t id, const KVString& instanceName,
                                            const KVString& exportName, const KVRect& contentRect,
                                            const KVRect& targetRect, bool force, bool cover, bool downsample);
    virtual bool RebuildTagData() { return true; }
    // A new, undo-disabled copy (CopyFrom plus the class's own fields).
    virtual KVRenderDefinition* Clone() const = 0;
    // With flag 0x0200: takes the remap id (when not -1), clears the flag and the remap id.
    // Subclasses also remap the ids they refer to.
    virtual void ApplyIdRemap(const KVRenderIdMap& idMap);
    virtual void RemoveOwnerReferences(int32_t ownerTag);
    // Replaces "__KV" in the class name and the export name.
    virtual void ReplaceNamePrefix(const KVString& ignored, const KVString& replacement);
    // Pushes this definition (unless written or collected) and sets the collected flag;
    // subclasses then collect the characters they use.
    virtual void CollectDependencies(KVRenderDefinitionList& list, const KVRenderNameMap* nameFilter);

    void CopyFrom(const KVRenderDefinition& other);
    // Removes the id from the previous dictionary and keeps the new one (not referenced).
    void SetDictionary(KVRenderDictionary* dictionary);
    KVRenderDictionary* GetDictionary() const { return m_dictionary; }
    // Forgets the owning dictionary without touching it (the dictionary is going away).
    void DetachFromDictionary() { m_dictionary = nullptr; }
    bool IsVariantOfOwner(int32_t ownerTag) const;
    KVRenderDefinition* LookupCharacter(int32_t id) const;
    // Writes a little-endian word into the stored bytes when it fits (renumbers ids kept as bytes).
    void PatchTagWord(uint16_t value, uint32_t offset);

    int32_t GetCharacterId() const { return m_characterId; }
    void SetCharacterId(int32_t id) { m_characterId = id; }
    const KVRect& GetBoundsRect() const { return m_bounds; }
    void SetBounds(const KVRect& bounds) { m_bounds = bounds; }
    const KVString& GetExportName() const { return m_exportName; }
    void SetExportName(const KVString& name) { m_exportName = name; }
    const KVString& GetClassName() const { return m_className; }
    void SetClassName(const KVString& name) { m_className = name; }
    uint16_t GetKind() const { return m_kind; }
    void SetKind(uint16_t kind) { m_kind = kind; }
    uint16_t GetDefinitionFlags() const { return m_definitionFlags; }
    bool HasDefinitionFlag(uint16_t flag) const { return (m_definitionFlags & flag) != 0; }
    void SetDefinitionFlags(uint16_t flags) { m_definitionFlags = flags; }
    void ModifyDefinitionFlags(uint16_t remove, uint16_t add)
    {
        m_definitionFlags = static_cast<uint16_t>((m_definitionFlags & ~remove) | add);
    }
    int32_t GetInstanceUses() const { return m_instanceUses; }
    const uint8_t* GetTagData() const { return m_tagData.get(); }
    uint32_t GetTagLength() const { return m_tagLength; }
    int32_t GetRemapId() const { return m_remapId; }
    void SetRemapId(int32_t id) { m_remapId = id; }
    int32_t GetOwnerTag() const { return m_ownerTag; }
    void SetOwnerTag(int32_t tag) { m_ownerTag = tag; }

protected:
    // Reads and writes the character id of the record (u16 in SWF; u32 id, u32 owner tag and the
    // class name in the own format, a non-empty class name setting the exported flag).
    void SerializeHeader(KVArchive& ar);
    // SerializeHeader with a version marker first in the own format, so that side objects may follow
    // the class name; data written before the marker existed starts with the character id. Returns
    // whether the side objects follow (always when writing the own format, never in SWF).
    bool SerializeMarkedHeader(KVArchive& ar);
    // Side definitions (font info, align zones, CSM settings) share their owner's character id but
    // stay outside the dictionary; these keep one (null is passed over) in step with its owner when
    // it is set, when marks are cleared and when ids are remapped.
    void AdoptSide(KVRenderDefinition* side);
    void ClearSideMarks(KVRenderDefinition* side);
    void RemapSide(KVRenderDefinition* side, const KVRenderIdMap& idMap);
    // Takes the kind word from the record header being read (classes with several codes).
    void TakeKindFromRecord(KVArchive& ar);
    // Keeps the rest of the current record as the stored tag bytes.
    void ReadRestAsTagData(KVArchive& ar);

private:
    KVRect m_bounds;
    int32_t m_characterId = kNoId;
    KVString m_exportName;
    KVRenderDictionary* m_dictionary = nullptr;
    uint16_t m_kind = kTagNone;
    uint16_t m_definitionFlags = 0;
    int32_t m_instanceUses = 0;
    // Every instance still placed, counted-once or not: the definition is never deleted under one.
    int32_t m_liveInstances = 0;
    std::unique_ptr<uint8_t[]> m_tagData;
    uint32_t m_tagLength = 0;
    KVString m_className;
    int32_t m_remapId = kNoId;
    int32_t m_ownerTag = kNoId;
};
