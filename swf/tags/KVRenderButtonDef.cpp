// KVRenderButtonDef: button records, condition actions and the two button layouts.
#include "swf/tags/KVRenderButtonDef.h"

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "swf/model/KVRenderSpriteDef.h"
#include "swf/tags/KVRenderButtonSoundDef.h"
#include "swf/tags/KVSideDictionary.h"
#include "swf/tags/KVTagStrings.h"

KV_IMPLEMENT_SERIAL(KVRenderButtonDef, KVRenderDefinition, kTagDefineButton2, kKVTagSchema)

namespace {

// Own-format marker before the character id: a button sound object follows the class name.
constexpr int32_t kSoundMarker = -2;

// Writes a word over an earlier placeholder and returns to the end.
void PatchWord(KVArchive& ar, uint64_t at, uint64_t value)
{
    const uint64_t end = ar.GetPosition();
    ar.Seek(static_cast<int64_t>(at), 0);
    ar.WriteWord(static_cast<uint16_t>(value));
    ar.Flush();
    ar.Seek(static_cast<int64_t>(end), 0);
}

} // namespace

KVRenderButtonDef::KVRenderButtonDef()
{
    SetKind(kTagDefineButton2);
    m_keyPress.InitHashTable(kKeyPressHashSize);
}

KVRenderButtonDef::~KVRenderButtonDef()
{
    KVPOSITION pos = m_keyPress.GetStartPosition();
    while (pos) {
        uint16_t key = 0;
        void* value = nullptr;
        m_keyPress.GetNextAssoc(pos, key, value);
        delete static_cast<KVRenderDoAction*>(value);
    }
}

KVRenderDoAction* KVRenderButtonDef::GetKeyPressAction(uint16_t key) const
{
    void* value = nullptr;
    return m_keyPress.Lookup(key, value) ? static_cast<KVRenderDoAction*>(value) : nullptr;
}

void KVRenderButtonDef::AddConditionAction(const KVRenderDoAction& actions, uint16_t condition)
{
    for (int i = 0; i < kConditionSlots; ++i) {
        if (condition & (1u << i))
            m_conditionActions[static_cast<size_t>(i)] += actions;
    }
    // One record may name transitions and a key together: the key gets the actions as well.
    const uint16_t key = static_cast<uint16_t>(condition >> 9);
    if (key == 0 && (condition & kConditionMask))
        return;
    if (KVRenderDoAction* existing = GetKeyPressAction(key)) {
        *existing += actions;
        return;
    }
    m_keyPress.SetAt(key, new KVRenderDoAction(actions));
}

void KVRenderButtonDef::AttachButtonSound(KVRenderButtonSoundDef* sound)
{
    m_buttonSound.reset(sound);
    if (m_buttonSound)
        GiveSideDictionary(*m_buttonSound, GetDictionary());
}

int KVRenderButtonDef::CountHitTestRecords() const
{
    int count = 0;
    for (const auto& record : m_records) {
        if (record->m_stateFlags & KVRenderButtonRecord::kHitTest)
            ++count;
    }
    return count;
}

void KVRenderButtonDef::SyncButtonSound()
{
    if (!m_buttonSound)
        return;
    GiveSideDictionary(*m_buttonSound, GetDictionary());
    m_buttonSound->SetCharacterId(GetCharacterId());
}

// ---- instances and dictionary hooks ----

void KVRenderButtonDef::ForEachShownCharacter(void (KVRenderDefinition::*call)())
{
    constexpr uint8_t kShownStates = KVRenderButtonRecord::kUp | KVRenderButtonRecord::kOver | KVRenderButtonRecord::kDown;
    for (const auto& record : m_records) {
        const int32_t id = record->m_placement.m_characterId;
        if (id <= 0)
            continue;
        KVRenderDefinition* definition = LookupCharacter(id);
        if (!definition)
            continue;
        // A sprite that only serves as hit area is never shown, so it is not kept alive for it.
        if ((record->m_stateFlags & kShownStates) == 0 && definition->IsKindOf(KV_RUNTIME_CLASS(KVRenderSpriteDef)))
            continue;
        (definition->*call)();
    }
}

void KVRenderButtonDef::AttachInstance()
{
    ForEachShownCharacter(&KVRenderDefinition::AttachInstance);
    KVRenderDefinition::AttachInstance();
}

void KVRenderButtonDef::DetachInstance()
{
    ForEachShownCharacter(&KVRenderDefinition::DetachInstance);
    KVRenderDefinition::DetachInstance();
}

KVRenderDefinition* KVRenderButtonDef::Clone() const
{
    auto* copy = new KVRenderButtonDef;
    copy->CopyFrom(*this);
    copy->m_trackAsMenu = m_trackAsMenu;
    for (const auto& record : m_records) {
        auto recordCopy = std::make_unique<KVRenderButtonRecord>();
        recordCopy->m_stateFlags = record->m_stateFlags;
        recordCopy->m_placement.CopyFrom(record->m_placement);
        copy->m_records.push_back(std::move(recordCopy));
    }
    if (m_buttonSound)
        copy->m_buttonSound.reset(static_cast<KVRenderButtonSoundDef*>(m_buttonSound->Clone()));
    for (int i = 0; i < kConditionSlots; ++i)
        copy->m_conditionActions[static_cast<size_t>(i)] = m_conditionActions[static_cast<size_t>(i)];
    KVPOSITION pos = m_keyPress.GetStartPosition();
    while (pos) {
        uint16_t key = 0;
        void* value = nullptr;
        m_keyPress.GetNextAssoc(pos, key, value);
        if (value) {
            auto* action = new KVRenderDoAction(*static_cast<const KVRenderDoAction*>(value));
            action->EnableUndo();
            copy->m_keyPress.SetAt(key, action);
        }
    }
    return copy;
}

void KVRenderButtonDef::ApplyIdRemap(const KVRenderIdMap& idMap)
{
    if (!HasDefinitionFlag(kRenumbered))
        return;
    KVRenderDefinition::ApplyIdRemap(idMap);
    for (const auto& record : m_records)
        record->m_placement.RemapCharacterIds(idMap);
    if (m_buttonSound) {
        // The sound is outside the dictionary, so nobody else flags it for the remap.
        SyncButtonSound();
        m_buttonSound->ModifyDefinitionFlags(0, kRenumbered);
        m_buttonSound->SetRemapId(kNoId);
        m_buttonSound->ApplyIdRemap(idMap);
    }
}

void KVRenderButtonDef::CollectDependencies(KVRenderDefinitionList& list, const KVRenderNameMap* nameFilter)
{
    if (HasDefinitionFlag(kWritten) || HasDefinitionFlag(kCollected) || !GetDictionary())
        return;
    // The stack writes what is pushed last first: characters, then the button, then its sound.
    if (m_buttonSound) {
        SyncButtonSound();
        m_buttonSound->CollectDependencies(list, nameFilter);
    }
    KVRenderDefinition::CollectDependencies(list, nameFilter);
    for (const auto& record : m_records) {
        if (KVRenderDefinition* definition = LookupCharacter(record->m_placement.m_characterId))
            definition->CollectDependencies(list, nameFilter);
    }
}

// ---- reading and writing ----

void KVRenderButtonDef::Serialize(KVArchive& ar)
{
    if (ar.IsSWF()) {
        SerializeHeader(ar);
    } else if (ar.IsStoring()) {
        if (m_buttonSound)
            ar.WriteDWord(static_cast<uint32_t>(kSoundMarker));
        ar.WriteDWord(static_cast<uint32_t>(GetCharacterId()));
        ar.WriteDWord(static_cast<uint32_t>(GetOwnerTag()));
        ar.WriteString(GetClassName());
        if (m_buttonSound) {
            SyncButtonSound();
            ar.WriteObject(m_buttonSound.get());
        }
    } else {
        const int32_t first = static_cast<int32_t>(ar.ReadDWord());
        const bool marked = first < -1;
        SetCharacterId(marked ? static_cast<int32_t>(ar.ReadDWord()) : first);
        SetOwnerTag(static_cast<int32_t>(ar.ReadDWord()));
        SetClassName(ar.ReadString());
        if (!GetClassName().IsEmpty())
            ModifyDefinitionFlags(0, kExported);
        if (marked) {
            std::unique_ptr<KVObject> object(ar.ReadObject());
            if (object && object->IsKindOf(KV_RUNTIME_CLASS(KVRenderButtonSoundDef)))
                AttachButtonSound(static_cast<KVRenderButtonSoundDef*>(object.release()));
        }
    }

    if (ar.IsStoring()) {
        WriteBody(ar);
        return;
    }
    const KVTagStackItem* item = ar.GetCurrentTag();
    const bool original = item && item->m_id == kTagDefineButton;
    SetBounds(KVRect());
    if (original)
        ReadButton1Body(ar);
    else
        ReadButton2Body(ar);
    // Read under either code, the button is written back as DefineButton2.
    SetKind(kTagDefineButton2);
}

void KVRenderButtonDef::ReadRecords(KVArchive& ar, bool withColorTransform)
{
    const bool bounded = ar.GetCurrentTag() != nullptr;
    for (;;) {
        // A list that runs into the end of the record ends there.
        if (bounded && ar.GetTagBytesLeft() == 0)
            return;
        const uint8_t flags = ar.ReadByte();
        if (flags == 0)
            return;
        auto record = std::make_unique<KVRenderButtonRecord>();
        record->m_stateFlags = flags;
        KVRenderPlaceObject& placement = record->m_placement;
        placement.m_characterId = ar.ReadWord();
        placement.m_depth = ar.ReadWord();
        ReadSWFMatrix(ar, placement.m_matrix);
        if (withColorTransform) {
            ReadSWFColorTransform(ar, placement.m_colorTransform);
            placement.m_colorTransform.UpdateIdentityFlag();
        }
        if (flags & KVRenderButtonRecord::kHasFilterList)
            placement.GetFilters() = ReadSWFFilterList(ar);
        if (flags & KVRenderButtonRecord::kHasBlendMode) {
            placement.m_blendMode = ar.ReadByte();
            if (placement.m_blendMode == 1)
                placement.m_blendMode = 0;
        }
        m_records.push_back(std::move(record));
    }
}

void KVRenderButtonDef::ReadButton1Body(KVArchive& ar)
{
    m_trackAsMenu = false;
    ReadRecords(ar, false);
    const std::vector<uint8_t> bytes = ar.ReadRestOfTag();
    if (bytes.empty())
        return;
    KVRenderDoAction actions;
    actions.SetActionBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    AddConditionAction(actions, kReleaseCondition);
}

void KVRenderButtonDef::ReadButton2Body(KVArchive& ar)
{
    m_trackAsMenu = ar.ReadByte() != 0;
    const uint64_t offsetAt = ar.GetPosition();
    const uint64_t end = ar.GetCurrentTag() ? offsetAt + ar.GetTagBytesLeft() : UINT64_MAX;
    const uint16_t actionOffset = ar.ReadWord();
    ReadRecords(ar, true);
    if (actionOffset != 0)
        ReadConditionRecords(ar, offsetAt + actionOffset, end);
}

void KVRenderButtonDef::ReadConditionRecords(KVArchive& ar, uint64_t first, uint64_t end)
{
    // Every record must lie inside the tag and the chain must move forward, or the tag is broken.
    for (uint64_t at = first;;) {
        if (at + 4 > end)
            ThrowArchiveException(KVArchiveException::endOfFile);
        ar.Seek(static_cast<int64_t>(at), 0);
        const uint16_t size = ar.ReadWord();
        const uint16_t condition = ar.ReadWord();
        std::vector<uint8_t> bytes;
        if (size == 0) {
            bytes = ar.ReadRestOfTag();
        } else {
            if (size < 4 || at + size > end)
                ThrowArchiveException(KVArchiveException::endOfFile);
            bytes = ReadTagBytes(ar, size - 4u);
        }
        KVRenderDoAction actions;
        actions.SetActionBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
        AddConditionAction(actions, condition);
        if (size == 0)
            return;
        at += size;
    }
}

void KVRenderButtonDef::WriteBody(KVArchive& ar) const
{
    ar.WriteByte(m_trackAsMenu ? 1 : 0);
    uint64_t sizeAt = ar.GetPosition();
    ar.WriteWord(0);
    for (const auto& record : m_records) {
        const KVRenderPlaceObject& placement = record->m_placement;
        ar.WriteByte(record->m_stateFlags);
        ar.WriteWord(static_cast<uint16_t>(placement.m_characterId));
        ar.WriteWord(static_cast<uint16_t>(placement.m_depth));
        WriteSWFMatrix(ar, placement.m_matrix);
        WriteSWFColorTransform(ar, placement.m_colorTransform);
        if (record->m_stateFlags & KVRenderButtonRecord::kHasFilterList)
            WriteSWFFilterList(ar, placement.GetFilters());
        if (record->m_stateFlags & KVRenderButtonRecord::kHasBlendMode)
            ar.WriteByte(placement.m_blendMode);
    }
    ar.WriteByte(0);

    // Each condition record carries one condition; the offset word before it gets its distance.
    auto writeCondition = [&](uint16_t condition, const KVRenderDoAction& action) {
        const uint64_t start = ar.GetPosition();
        PatchWord(ar, sizeAt, start - sizeAt);
        sizeAt = start;
        ar.WriteWord(0);
        ar.WriteWord(condition);
        ar.Write(action.GetActionBytes(), action.GetLength());
    };
    for (int i = 0; i < kConditionSlots; ++i) {
        const KVRenderDoAction& action = m_conditionActions[static_cast<size_t>(i)];
        if (action.HasActions())
            writeCondition(static_cast<uint16_t>(1u << i), action);
    }
    KVPOSITION pos = m_keyPress.GetStartPosition();
    while (pos) {
        uint16_t key = 0;
        void* value = nullptr;
        m_keyPress.GetNextAssoc(pos, key, value);
        const auto* action = static_cast<const KVRenderDoAction*>(value);
        if (action && action->HasActions())
            writeCondition(static_cast<uint16_t>(key << 9), *action);
    }
}
