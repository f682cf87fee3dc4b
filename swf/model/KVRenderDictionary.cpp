// KVRenderDictionary: construction, storage, lookups, id ranges and simple changes.
#include "swf/model/KVRenderDictionary.h"

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "core/undo/KVUndoManager.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/model/KVRenderSWFDef.h"

KV_IMPLEMENT_SERIAL(KVRenderDictionary, KVUndoObject, kTagDictionary, 0x80000001)

namespace {

constexpr int32_t kLastLowId = 32767;
constexpr int32_t kFirstHighId = 32769;
constexpr int32_t kLastHighId = 49151;
constexpr int32_t kFirstTopId = 49153;
constexpr int32_t kLastTopId = 65534;

} // namespace

KVRenderDictionary::KVRenderDictionary()
    : m_ids(new KVUndoMapDWORDToUndoObject(10)), m_names(new KVUndoMapStringToDWORD(10))
{
    m_ids->EnableUndo();
    m_names->EnableUndo();
    m_names->SetCaseSensitive(false);
}

KVRenderDictionary::~KVRenderDictionary()
{
    ReleaseInstances();
    // Definitions that outlive the dictionary (held elsewhere) must not call back into it.
    ForEachDefinition([this](int32_t, KVRenderDefinition* definition) {
        if (definition && definition->GetDictionary() == this)
            definition->DetachFromDictionary();
    });
    if (m_jpegTables && m_jpegTables->GetDictionary() == this)
        m_jpegTables->DetachFromDictionary();
}

void KVRenderDictionary::Serialize(KVArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        ar.WriteString(m_name);
        m_ids->Serialize(ar);
        return;
    }
    if (ar.ReadDWord() != 1)
        ThrowArchiveException(KVArchiveException::badSchema);
    LoadContents(ar);
}

void KVRenderDictionary::StoreContents(KVArchive& ar)
{
    if (!ar.IsStoring())
        return;
    ar.WriteDWord(1);
    ar.WriteString(m_name);
    m_ids->SerializeMarked(ar);
}

void KVRenderDictionary::LoadContents(KVArchive& ar)
{
    m_name = ar.ReadString();
    m_ids->Serialize(ar);
    // A damaged file may store any kind of object, or none, under an id; everything here is taken
    // for a definition, so such a dictionary is not read at all.
    bool foreign = false;
    for (KVPOSITION pos = m_ids->GetStartPosition(); pos && !foreign;) {
        uint32_t id = 0;
        KVUndoObject* value = nullptr;
        m_ids->GetNextAssoc(pos, id, value);
        foreign = !dynamic_cast<KVRenderDefinition*>(value);
    }
    if (foreign) {
        KVUndoSuppressor quiet;
        m_ids->RemoveAll();
        ThrowArchiveException(KVArchiveException::badSchema);
    }
    RegisterClassNames();
}

void KVRenderDictionary::ApplyUndo(KVUndoData&) {}

void KVRenderDictionary::RegisterClassNames()
{
    std::vector<KVRenderDefinition*> strangers;
    ForEachDefinition([&](int32_t, KVRenderDefinition* definition) {
        if (definition && definition->GetDictionary() != this)
            strangers.push_back(definition);
    });
    for (KVRenderDefinition* definition : strangers) {
        definition->SetDictionary(this);
        if (auto* sprite = dynamic_cast<KVRenderSpriteDef*>(definition))
            sprite->RelinkFrameTags(this);
        if (!definition->GetClassName().IsEmpty()) {
            m_names->SetAt(definition->GetClassName(), static_cast<uint32_t>(definition->GetCharacterId()));
            definition->ModifyDefinitionFlags(0, KVRenderDefinition::kExported);
            definition->SetExportName(definition->GetClassName());
        }
    }
}

KVRenderDefinition* KVRenderDictionary::Lookup(int32_t id) const
{
    KVUndoObject* value = nullptr;
    if (!m_ids->Lookup(static_cast<uint32_t>(id), value))
        return nullptr;
    return static_cast<KVRenderDefinition*>(value);
}

bool KVRenderDictionary::LookupNameId(const KVString& name, int32_t& id) const
{
    uint32_t value = 0;
    bool found = !name.IsEmpty() && m_names->Lookup(name, value);
    id = found ? static_cast<int32_t>(value) : -1;
    return found;
}

KVRenderDefinition* KVRenderDictionary::LookupName(const KVString& name) const
{
    int32_t id = -1;
    return LookupNameId(name, id) ? Lookup(id) : nullptr;
}

KVRenderSpriteDef* KVRenderDictionary::GetRoot() const
{
    return dynamic_cast<KVRenderSpriteDef*>(Lookup(kRootId));
}

int32_t KVRenderDictionary::GetMaxId() const
{
    int32_t maxId = 0;
    ForEachDefinition([&](int32_t id, KVRenderDefinition*) {
        if (id > maxId)
            maxId = id;
    });
    return maxId;
}

int32_t KVRenderDictionary::GetNextFreeId(int32_t id) const
{
    int32_t candidate = id + 1;
    while (Lookup(candidate))
        ++candidate;
    return candidate;
}

int32_t KVRenderDictionary::FirstFreeAbove(int32_t cursor) const
{
    return GetNextFreeId(cursor);
}

int32_t KVRenderDictionary::AllocateId()
{
    while (m_nextId == 0 || Lookup(static_cast<int32_t>(m_nextId)))
        ++m_nextId;
    // The id is handed out before anything is stored under it (remap ids of a merge), so the
    // counter moves past it: two calls never give the same id.
    return static_cast<int32_t>(m_nextId++);
}

namespace {

template <class Lookup>
int32_t FirstFreeIn(int32_t first, int32_t last, Lookup&& lookup)
{
    for (int32_t id = first; id <= last; ++id) {
        if (!lookup(id))
            return id;
    }
    return -1;
}

} // namespace

int32_t KVRenderDictionary::FindFreeId() const
{
    return FirstFreeIn(1, kLastLowId, [this](int32_t id) { return Lookup(id); });
}

int32_t KVRenderDictionary::FindFreeHighId() const
{
    return FirstFreeIn(kFirstHighId, kLastHighId, [this](int32_t id) { return Lookup(id); });
}

int32_t KVRenderDictionary::FindFreeTopId() const
{
    return FirstFreeIn(kFirstTopId, kLastTopId, [this](int32_t id) { return Lookup(id); });
}

bool KVRenderDictionary::HasEmbeddedSWF() const
{
    bool found = false;
    ForEachDefinition([&](int32_t, KVRenderDefinition* definition) {
        if (dynamic_cast<KVRenderSWFDef*>(definition))
            found = true;
    });
    return found;
}

void KVRenderDictionary::SetAt(int32_t id, KVRenderDefinition* definition)
{
    m_ids->SetAt(static_cast<uint32_t>(id), definition);
}

void KVRenderDictionary::RemoveAt(int32_t id)
{
    m_ids->RemoveKey(static_cast<uint32_t>(id));
}

void KVRenderDictionary::SetName(const KVString& name, int32_t id)
{
    m_names->SetAt(name, static_cast<uint32_t>(id));
    if (KVRenderDefinition* definition = Lookup(id)) {
        definition->ModifyDefinitionFlags(0, KVRenderDefinition::kExported);
        definition->SetExportName(name);
        definition->SetClassName(name);
    }
}

void KVRenderDictionary::RemoveName(const KVString& name)
{
    m_names->RemoveKey(name);
}

void KVRenderDictionary::SetJPEGTables(KVRenderDefinition* tables)
{
    if (tables)
        tables->EnableUndo();
    m_jpegTables.reset(tables);
}

void KVRenderDictionary::SetOwnerTag(int32_t tag)
{
    ForEachDefinition([tag](int32_t, KVRenderDefinition* definition) { definition->SetOwnerTag(tag); });
}

void KVRenderDictionary::ClearMarks(bool collectedOnly)
{
    if (collectedOnly) {
        ForEachDefinition([](int32_t, KVRenderDefinition* definition) {
            definition->ModifyDefinitionFlags(KVRenderDefinition::kCollected, 0);
        });
        return;
    }
    if (m_jpegTables)
        m_jpegTables->ClearMarks();
    ForEachDefinition([](int32_t, KVRenderDefinition* definition) { definition->ClearMarks(); });
}

KVRenderDictionary* KVRenderDictionary::CreateInstance()
{
    KVUndoSuppressor suppress;
    auto* instance = new KVRenderDictionary();
    instance->EnableUndo();
    ForEachDefinition([instance](int32_t id, KVRenderDefinition* definition) { instance->SetAt(id, definition); });
    ForEachName([this, instance](const KVString& name, int32_t id) {
        instance->m_names->SetAt(name, static_cast<uint32_t>(id));
        if (KVRenderDefinition* definition = Lookup(id)) {
            definition->ModifyDefinitionFlags(0, KVRenderDefinition::kExported);
            definition->SetExportName(name);
            definition->SetClassName(name);
        }
    });
    if (m_jpegTables)
        instance->SetJPEGTables(m_jpegTables->Clone());
    instance->m_flags = m_flags;
    instance->m_nextId = m_nextId;
    instance->m_extra = m_extra;
    m_instances.push_back(KVRef<KVRenderDictionary>(instance));
    return instance;
}

void KVRenderDictionary::ReleaseInstances()
{
    ForEachDefinition([](int32_t, KVRenderDefinition* definition) {
        if (auto* movie = dynamic_cast<KVRenderSWFDef*>(definition)) {
            if (KVRenderDictionary* nested = movie->GetParsedDictionary())
                nested->ReleaseInstances();
        }
    });
    std::vector<KVRef<KVRenderDictionary>> instances;
    instances.swap(m_instances);
}
