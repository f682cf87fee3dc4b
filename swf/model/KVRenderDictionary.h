// The character dictionary of a movie: definitions by id, export and class names, root sprite.
#pragma once

#include <cstdint>
#include <vector>

#include "core/collections/KVObList.h"
#include "core/collections/KVStringList.h"
#include "core/string/KVString.h"
#include "core/undo/KVRef.h"
#include "core/undo/KVUndoMapDWORDToUndoObject.h"
#include "core/undo/KVUndoMapStringToDWORD.h"
#include "core/undo/KVUndoObject.h"
#include "swf/model/KVRenderDefinition.h"

class KVMemoryDIB;
class KVRenderFontDef;
class KVRenderSpriteDef;

class KVRenderDictionary : public KVUndoObject {
    KV_DECLARE_SERIAL(KVRenderDictionary)
public:
    static constexpr uint32_t kLockText = 0x10000;
    static constexpr uint32_t kKeptForNamedUser = 0x20000;
    static constexpr int32_t kRootId = -1;
    static constexpr uint32_t kRootKey = 0xFFFFFFFF;

    KVRenderDictionary();
    KVRenderDictionary(const KVRenderDictionary&) = delete;
    KVRenderDictionary& operator=(const KVRenderDictionary&) = delete;
    ~KVRenderDictionary() override;

    void Serialize(KVArchive& ar) override;
    void ApplyUndo(KVUndoData& record) override;
    // Only the marked definitions; nothing on a loading archive.
    void StoreContents(KVArchive& ar);
    void LoadContents(KVArchive& ar);
    void RegisterClassNames();

    // Lookup.
    KVRenderDefinition* Lookup(int32_t id) const;
    KVRenderDefinition* LookupName(const KVString& name) const;
    // The id registered under the name, or -1.
    bool LookupNameId(const KVString& name, int32_t& id) const;
    KVRenderSpriteDef* GetRoot() const;
    int32_t GetMaxId() const;
    int32_t GetNextFreeId(int32_t id) const;
    int32_t AllocateId();
    int32_t FindFreeId() const;
    int32_t FindFreeHighId() const;
    int32_t FindFreeTopId() const;
    bool HasEmbeddedSWF() const;
    KVRenderFontDef* FindFont(const KVString& name, bool bold, bool italic) const;
    // A sprite showing the picture at one pixel a texel, its top-left corner at the origin: a
    // JPEG bitmap (alpha beside it when the picture has any), a rectangle filled with it and the
    // sprite placing that rectangle, under free ids of the high range, the sprite exported with
    // the first frame under the name; then the change 10200 with the name. Null (nothing added)
    // for a picture without pixels or when the range has no three free ids.
    KVRenderSpriteDef* AddImageSprite(const KVMemoryDIB& image, const KVString& name);

    // Changes.
    // Compresses every JPEG bitmap again at the quality (KVRenderBitmapDef::ReencodeJPEG); returns
    // how many changed. The JPEG tables stay for the DefineBits records left as they were.
    int ReencodeBitmaps(int quality);
    void SetAt(int32_t id, KVRenderDefinition* definition);
    void RemoveAt(int32_t id);
    void SetName(const KVString& name, int32_t id);
    void RemoveName(const KVString& name);
    // The movie's JPEG tables (a KVRenderJPEGTableDef), or null.
    KVRenderDefinition* GetJPEGTables() const { return m_jpegTables.get(); }
    // Drops the previous tables and keeps the new ones.
    void SetJPEGTables(KVRenderDefinition* tables);
    void SetOwnerTag(int32_t tag);
    void ClearMarks(bool collectedOnly);
    KVRenderDictionary* CreateInstance();
    void ReleaseInstances();

    // Marking, pruning and merging.
    void MarkIdRange(int32_t first, int32_t last);
    void MarkTree(int32_t id, bool set, const KVRenderNameMap* classNameFilter);
    void MarkDependencies(const KVString& name);
    void RegisterFontNames();
    void RemoveWithDependencies(int32_t id);
    void RemoveNamedWithDependencies(const KVString& name);
    void RemoveUnmarkedIdRange(int32_t first, int32_t last);
    void RemoveMarkedIdRange(int32_t first, int32_t last);
    void RemovePackageClasses();
    void RemoveOwnerDefinitions(int32_t ownerTag, bool variants, KVRenderNameMap* outNames);
    bool CheckNameConflicts(const KVRenderDictionary* other, KVStringList* outNames, int32_t ownerTag) const;
    void PrepareRenumbering(int32_t ownerTag, const KVRenderNameMap& otherNames);
    void ReplaceNamedDefinitions(const KVStringList& names, KVRenderDictionary* source, KVRenderIdMap& outIds);
    bool CopyMarked(KVRenderDictionary* source);
    bool CopyMarkedRenumbered(KVRenderDictionary* source);
    bool Merge(KVRenderDictionary* source, KVRenderNameMap* seenFontNames, KVRenderIdMap* outRemap,
               bool keepPackageClasses, bool markedOnly);

    // Walks the id map in bucket order; fn(id, definition).
    template <class Fn>
    void ForEachDefinition(Fn&& fn) const
    {
        KVPOSITION pos = m_ids->GetStartPosition();
        while (pos) {
            uint32_t key = 0;
            KVUndoObject* value = nullptr;
            m_ids->GetNextAssoc(pos, key, value);
            fn(static_cast<int32_t>(key), static_cast<KVRenderDefinition*>(value));
        }
    }
    // Walks the name map in bucket order; fn(name, id).
    template <class Fn>
    void ForEachName(Fn&& fn) const
    {
        KVPOSITION pos = m_names->GetStartPosition();
        while (pos) {
            KVString name;
            uint32_t id = 0;
            m_names->GetNextAssoc(pos, name, id);
            fn(name, static_cast<int32_t>(id));
        }
    }

    int GetCount() const { return m_ids->GetCount(); }
    int GetNameCount() const { return m_names->GetCount(); }
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    const KVString& GetName() const { return m_name; }
    void SetMovieName(const KVString& name) { m_name = name; }
    KVUndoMapDWORDToUndoObject& GetIdMap() { return *m_ids; }
    KVUndoMapStringToDWORD& GetNameMap() { return *m_names; }
    int GetInstanceCount() const { return static_cast<int>(m_instances.size()); }

private:
    void CollectTree(KVRenderDefinition* definition, KVRenderDefinitionList& list, const KVRenderNameMap* filter);
    void RemoveInitActionsOfSprite(KVRenderDefinition* definition);
    void RemoveNamesOf(int32_t id);
    void CopyMarkedImpl(KVRenderDictionary* source, bool renumber, KVRenderIdMap& oldToNew);
    bool CopyOne(KVRenderDictionary* source, KVRenderDefinition* definition, bool renumber, KVRenderIdMap& oldToNew,
                 KVRenderIdMap& copied);
    int32_t FirstFreeAbove(int32_t cursor) const;

    KVRef<KVRenderDefinition> m_jpegTables;
    uint32_t m_flags = 0;
    uint32_t m_nextId = 0;
    uint32_t m_extra = 0;
    KVRef<KVUndoMapDWORDToUndoObject> m_ids;
    KVRef<KVUndoMapStringToDWORD> m_names;
    std::vector<KVRef<KVRenderDictionary>> m_instances;
    KVString m_name;
};
