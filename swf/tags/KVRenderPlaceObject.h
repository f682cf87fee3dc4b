// PlaceObject, PlaceObject2 and PlaceObject3: putting a character on a timeline's display list.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/collections/KVMaps.h"
#include "core/undo/KVRef.h"
#include "swf/model/KVRenderColorTransform.h"
#include "swf/model/KVRenderControlTag.h"
#include "swf/model/KVRenderMatrix.h"
#include "swf/tags/KVRenderDoAction.h"
#include "swf/tags/KVRenderSurfaceFilter.h"

// The clip-event actions of a placement: one block per event bit, and the KeyPress blocks by key.
class KVRenderClipActions {
public:
    static constexpr int kSlotCount = 19;
    // Bits 0-16 and Construct (18) have slots that a file fills; KeyPress lives in the key map.
    static constexpr int kFileSlotCount = 17;
    static constexpr int kConstructSlot = 18;
    static constexpr uint32_t kKeyPressEvent = 0x20000;
    static constexpr uint32_t kKeyPressHashSize = 10;

    KVRenderClipActions();
    KVRenderClipActions(const KVRenderClipActions& other);
    KVRenderClipActions& operator=(const KVRenderClipActions&) = delete;
    ~KVRenderClipActions();

    KVRenderDoAction& GetSlot(int index) { return m_slots[index]; }
    const KVRenderDoAction& GetSlot(int index) const { return m_slots[index]; }
    // Key code → owned KVRenderDoAction*, walked in bucket order when written.
    const KVMapWordToPtr& GetKeyPressMap() const { return m_keyPress; }
    KVRenderDoAction* GetKeyPressAction(uint16_t key) const;
    // Replaces the key's block with a copy of the bytes.
    void SetKeyPressAction(uint16_t key, const uint8_t* bytes, uint32_t length);
    // Adds a block for an event; a block already there runs first.
    void AppendSlotActions(int index, const uint8_t* bytes, uint32_t length);
    bool IsEmpty() const;
    // The events the record's all-events field names: a block for an event left out of it is
    // kept (and written back) but never runs.
    uint32_t GetDeclaredEvents() const { return m_declaredEvents; }
    void SetDeclaredEvents(uint32_t events) { m_declaredEvents = events; }
    bool Declares(int index) const { return index >= 0 && index < 32 && (m_declaredEvents >> index) & 1u; }

private:
    std::array<KVRenderDoAction, kSlotCount> m_slots;
    uint32_t m_declaredEvents = UINT32_MAX;
    KVMapWordToPtr m_keyPress;
};

class KVRenderPlaceObject : public KVRenderControlTag {
    KV_DECLARE_SERIAL(KVRenderPlaceObject)
public:
    static constexpr uint16_t kMove = 0x0001;
    static constexpr uint16_t kHasCharacter = 0x0002;
    static constexpr uint16_t kHasMatrix = 0x0004;
    static constexpr uint16_t kHasColorTransform = 0x0008;
    static constexpr uint16_t kHasRatio = 0x0010;
    static constexpr uint16_t kHasName = 0x0020;
    static constexpr uint16_t kHasClipDepth = 0x0040;
    static constexpr uint16_t kHasClipActions = 0x0080;
    static constexpr uint16_t kHasFilterList = 0x0100;
    static constexpr uint16_t kHasBlendMode = 0x0200;
    static constexpr uint16_t kCacheAsBitmap = 0x0400;
    static constexpr uint16_t kHasClassName = 0x0800;
    static constexpr uint16_t kUnnamed = 0x8000;
    static constexpr int32_t kNoCharacter = -4;

    KVRenderPlaceObject();
    KVRenderPlaceObject(int32_t characterId, int32_t depth, const KVRenderMatrix& matrix);
    // Shares the other's clip-event actions (CopyClipActions gives the copy its own).
    KVRenderPlaceObject(const KVRenderPlaceObject& other);
    ~KVRenderPlaceObject() override;

    void Serialize(KVArchive& ar) override;
    // The short record header only for what always fits it: no name, actions, filters or class name.
    bool UsesShortTagHeader() const override;
    KVRenderControlTag* Clone() const override;
    // The movie clip places the character when the script runtime plays the frame.
    bool Execute(KVRenderActionMovieClip* clip, int32_t frame, bool seeking) override;
    void RemapCharacterIds(const KVRenderIdMap& idMap) override;
    void ReplaceNamePrefix(const KVString& ignored, const KVString& replacement) override;
    void CollectDependencies(KVRenderDictionary* dictionary, KVRenderIdList& ids) override;

    // Everything but the clip-event actions, which are shared with the other's.
    void CopyFrom(const KVRenderPlaceObject& other);
    KVRenderPlaceObject& Assign(const KVRenderPlaceObject& other);
    // Gives this placement its own copy of the clip-event actions it refers to.
    void CopyClipActions(const KVRenderPlaceObject& other);
    void CopyFilters(const KVRenderPlaceObject& other);
    // The reach of the filters (16.16 pixels), each filter in list order.
    void GetFilterExtent(int32_t& x, int32_t& y) const;

    KVRenderClipActions& GetClipActions() { return *m_clipActions; }
    const KVRenderClipActions& GetClipActions() const { return *m_clipActions; }
    bool SharesClipActionsWith(const KVRenderPlaceObject& other) const
    {
        return m_clipActions == other.m_clipActions;
    }
    KVRenderFilterList& GetFilters() { return m_filters; }
    const KVRenderFilterList& GetFilters() const { return m_filters; }
    bool HasFlag(uint16_t flag) const { return (m_flags & flag) != 0; }
    void UpdateUnnamedFlag();

    uint16_t m_flags = 0;
    uint8_t m_blendMode = 0;
    int32_t m_characterId = kNoCharacter;
    KVString m_className;
    int32_t m_depth = 0;
    KVRenderMatrix m_matrix;
    KVRenderColorTransform m_colorTransform;
    int32_t m_ratio = 0;
    int32_t m_clipDepth = -1;
    KVString m_instanceName;

private:
    void ReadFirstLayout(KVArchive& ar);
    void ReadLaterLayout(KVArchive& ar, uint16_t code, uint16_t version);
    void WriteFirstLayout(KVArchive& ar) const;
    void WriteLaterLayout(KVArchive& ar, uint16_t code, uint16_t version) const;
    void ReadClipActions(KVArchive& ar, bool wideFlags);
    void WriteClipActions(KVArchive& ar, bool wideFlags, bool keyPress) const;

    // Shared between copies made by CopyFrom until CopyClipActions.
    std::shared_ptr<KVRenderClipActions> m_clipActions;
    KVRenderFilterList m_filters;
};

// Reads one object that must be a placement; archive exception 8 for another class. Null for a
// null or unregistered record.
std::unique_ptr<KVRenderPlaceObject> ReadPlaceObject(KVArchive& ar);

// The three-channel CXFORM of PlaceObject (code 4); alpha stays as it was.
KVArchive& ReadSWFColorTransformRGB(KVArchive& ar, KVRenderColorTransform& transform);
KVArchive& WriteSWFColorTransformRGB(KVArchive& ar, const KVRenderColorTransform& transform);
