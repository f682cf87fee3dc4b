// KVRenderPlaceObject: the three placement layouts, copies and dictionary hooks.
#include "swf/tags/KVRenderPlaceObject.h"
#include "script/movieclip/KVRenderActionMovieClip.h"

#include <algorithm>
#include <vector>

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "swf/model/KVRenderArchiveState.h"
#include "swf/tags/KVTagStrings.h"

KV_IMPLEMENT_SERIAL(KVRenderPlaceObject, KVRenderControlTag, kTagPlaceObject, kKVTagSchema)

// ---- clip-event actions ----

KVRenderClipActions::KVRenderClipActions()
{
    m_keyPress.InitHashTable(kKeyPressHashSize);
}

KVRenderClipActions::KVRenderClipActions(const KVRenderClipActions& other) : KVRenderClipActions()
{
    for (int i = 0; i < kSlotCount; ++i)
        m_slots[i] = other.m_slots[i];
    m_declaredEvents = other.m_declaredEvents;
    KVPOSITION pos = other.m_keyPress.GetStartPosition();
    while (pos) {
        uint16_t key = 0;
        void* value = nullptr;
        other.m_keyPress.GetNextAssoc(pos, key, value);
        if (const auto* action = static_cast<const KVRenderDoAction*>(value))
            SetKeyPressAction(key, action->GetActionBytes(), action->GetLength());
    }
}

KVRenderClipActions::~KVRenderClipActions()
{
    KVPOSITION pos = m_keyPress.GetStartPosition();
    while (pos) {
        uint16_t key = 0;
        void* value = nullptr;
        m_keyPress.GetNextAssoc(pos, key, value);
        delete static_cast<KVRenderDoAction*>(value);
    }
}

KVRenderDoAction* KVRenderClipActions::GetKeyPressAction(uint16_t key) const
{
    void* value = nullptr;
    return m_keyPress.Lookup(key, value) ? static_cast<KVRenderDoAction*>(value) : nullptr;
}

void KVRenderClipActions::SetKeyPressAction(uint16_t key, const uint8_t* bytes, uint32_t length)
{
    delete GetKeyPressAction(key);
    auto* action = new KVRenderDoAction;
    action->SetActionBytes(bytes, length);
    m_keyPress.SetAt(key, action);
}

void KVRenderClipActions::AppendSlotActions(int index, const uint8_t* bytes, uint32_t length)
{
    KVRenderDoAction& slot = m_slots[index];
    if (!slot.HasActions()) {
        slot.SetActionBytes(bytes, length);
        return;
    }
    // A second block for the same event runs after the first: the first loses its End action.
    const uint8_t* old = slot.GetActionBytes();
    const uint32_t oldLength = slot.GetLength();
    uint32_t end = 0;
    while (end < oldLength && old[end] != 0) {
        uint32_t step = 1;
        if (old[end] >= 0x80)
            step = end + 2 < oldLength ? 3 + (uint32_t{old[end + 1]} | uint32_t{old[end + 2]} << 8) : oldLength - end;
        end = step > oldLength - end ? oldLength : end + step;
    }
    std::vector<uint8_t> joined(old, old + end);
    joined.insert(joined.end(), bytes, bytes + length);
    slot.SetActionBytes(joined.data(), static_cast<uint32_t>(joined.size()));
}

bool KVRenderClipActions::IsEmpty() const
{
    return m_keyPress.IsEmpty()
        && std::none_of(m_slots.begin(), m_slots.end(), [](const KVRenderDoAction& a) { return a.HasActions(); });
}

// ---- the three-channel colour transform ----

KVArchive& ReadSWFColorTransformRGB(KVArchive& ar, KVRenderColorTransform& transform)
{
    ar.ResetBits();
    const bool hasAdd = ar.ReadUBits(1) != 0;
    const bool hasMult = ar.ReadUBits(1) != 0;
    const int bits = static_cast<int>(ar.ReadUBits(4));
    transform.redMul = transform.greenMul = transform.blueMul = 256;
    transform.redAdd = transform.greenAdd = transform.blueAdd = 0;
    if (hasMult) {
        transform.redMul = ar.ReadSBits(bits);
        transform.greenMul = ar.ReadSBits(bits);
        transform.blueMul = ar.ReadSBits(bits);
    }
    if (hasAdd) {
        transform.redAdd = ar.ReadSBits(bits);
        transform.greenAdd = ar.ReadSBits(bits);
        transform.blueAdd = ar.ReadSBits(bits);
    }
    return ar;
}

KVArchive& WriteSWFColorTransformRGB(KVArchive& ar, const KVRenderColorTransform& transform)
{
    ar.FlushBits();
    const bool hasAdd = transform.redAdd != 0 || transform.greenAdd != 0 || transform.blueAdd != 0;
    const bool hasMult = transform.redMul != 256 || transform.greenMul != 256 || transform.blueMul != 256;
    int bits = 0;
    if (hasAdd) {
        for (int32_t v : {transform.redAdd, transform.greenAdd, transform.blueAdd})
            bits = std::max(bits, KVArchive::CountBitsSigned(v));
    }
    if (hasMult) {
        for (int32_t v : {transform.redMul, transform.greenMul, transform.blueMul})
            bits = std::max(bits, KVArchive::CountBitsSigned(v));
    }
    bits = std::min(bits, 15);
    ar.WriteBits(hasAdd ? 1 : 0, 1);
    ar.WriteBits(hasMult ? 1 : 0, 1);
    ar.WriteBits(bits, 4);
    if (bits == 0)
        return ar;
    if (hasMult) {
        ar.WriteBits(transform.redMul, bits);
        ar.WriteBits(transform.greenMul, bits);
        ar.WriteBits(transform.blueMul, bits);
    }
    if (hasAdd) {
        ar.WriteBits(transform.redAdd, bits);
        ar.WriteBits(transform.greenAdd, bits);
        ar.WriteBits(transform.blueAdd, bits);
    }
    return ar;
}

// ---- the placement ----

KVRenderPlaceObject::KVRenderPlaceObject()
    : KVRenderControlTag(kTagPlaceObject2), m_clipActions(std::make_shared<KVRenderClipActions>())
{
}

KVRenderPlaceObject::KVRenderPlaceObject(int32_t characterId, int32_t depth, const KVRenderMatrix& matrix)
    : KVRenderPlaceObject()
{
    m_flags = kHasCharacter | kHasMatrix;
    m_characterId = characterId;
    m_depth = depth;
    m_matrix = matrix;
}

KVRenderPlaceObject::KVRenderPlaceObject(const KVRenderPlaceObject& other) : KVRenderControlTag(other)
{
    CopyFrom(other);
}

KVRenderPlaceObject::~KVRenderPlaceObject() = default;

void KVRenderPlaceObject::CopyFrom(const KVRenderPlaceObject& other)
{
    if (&other == this)
        return;
    SetCode(other.GetCode());
    m_flags = other.m_flags;
    m_blendMode = other.m_blendMode;
    m_characterId = other.m_characterId;
    m_className = other.m_className;
    m_depth = other.m_depth;
    m_matrix = other.m_matrix;
    m_colorTransform = other.m_colorTransform;
    m_ratio = other.m_ratio;
    m_clipDepth = other.m_clipDepth;
    m_instanceName = other.m_instanceName;
    CopyFilters(other);
    m_clipActions = other.m_clipActions;
    UpdateUnnamedFlag();
}

KVRenderPlaceObject& KVRenderPlaceObject::Assign(const KVRenderPlaceObject& other)
{
    CopyFrom(other);
    return *this;
}

void KVRenderPlaceObject::CopyClipActions(const KVRenderPlaceObject& other)
{
    m_clipActions = std::make_shared<KVRenderClipActions>(*other.m_clipActions);
}

void KVRenderPlaceObject::CopyFilters(const KVRenderPlaceObject& other)
{
    if (&other != this)
        m_filters = CloneFilterList(other.m_filters);
}

void KVRenderPlaceObject::UpdateUnnamedFlag()
{
    if (m_instanceName.IsEmpty())
        m_flags |= kUnnamed;
    else
        m_flags &= static_cast<uint16_t>(~kUnnamed);
}

void KVRenderPlaceObject::GetFilterExtent(int32_t& x, int32_t& y) const
{
    x = 0;
    y = 0;
    for (const auto& filter : m_filters)
        filter->GetExtent(x, y);
}

KVRenderControlTag* KVRenderPlaceObject::Clone() const
{
    auto* copy = new KVRenderPlaceObject(*this);
    copy->EnableUndo();
    copy->CopyClipActions(*this);
    copy->CopyFilters(*this);
    return copy;
}

bool KVRenderPlaceObject::Execute(KVRenderActionMovieClip* clip, int32_t, bool seeking)
{
    if (clip)
        clip->ExecutePlaceObject(*this, seeking);
    return true;
}

void KVRenderPlaceObject::RemapCharacterIds(const KVRenderIdMap& idMap)
{
    m_characterId = RemapId(idMap, m_characterId);
}

void KVRenderPlaceObject::ReplaceNamePrefix(const KVString&, const KVString& replacement)
{
    if (!m_instanceName.IsEmpty() && m_instanceName.Find(u"__KV") >= 0)
        m_instanceName.Replace(u"__KV", replacement);
}

void KVRenderPlaceObject::CollectDependencies(KVRenderDictionary*, KVRenderIdList& ids)
{
    if (HasFlag(kHasCharacter))
        ids.Push(m_characterId);
}

bool KVRenderPlaceObject::UsesShortTagHeader() const
{
    // Without the variable-length parts a placement stays below 63 bytes.
    const bool hasClassName = GetCode() == kTagPlaceObject3 && HasFlag(kHasClassName) && !m_className.IsEmpty();
    return m_instanceName.IsEmpty() && !hasClassName && m_filters.empty() && m_clipActions->IsEmpty();
}

// ---- reading and writing ----

void KVRenderPlaceObject::Serialize(KVArchive& ar)
{
    // The movie's version in SWF files; 0 in the own format.
    const uint16_t version = ar.IsSWF() ? GetArchiveSWFVersion(ar) : 0;
    if (ar.IsStoring()) {
        switch (GetCode()) {
        case kTagPlaceObject: WriteFirstLayout(ar); break;
        case kTagPlaceObject2:
        case kTagPlaceObject3: WriteLaterLayout(ar, GetCode(), version); break;
        default: break;
        }
        return;
    }
    const KVTagStackItem* item = ar.GetCurrentTag();
    if (!item)
        return;
    const uint16_t code = static_cast<uint16_t>(item->m_id);
    SetCode(code);
    switch (code) {
    case kTagPlaceObject: ReadFirstLayout(ar); break;
    case kTagPlaceObject2:
    case kTagPlaceObject3: ReadLaterLayout(ar, code, version); break;
    default: break;
    }
}

void KVRenderPlaceObject::ReadFirstLayout(KVArchive& ar)
{
    m_characterId = ar.ReadWord();
    m_depth = ar.ReadWord();
    m_flags = kUnnamed;
    ReadSWFMatrix(ar, m_matrix);
    if (ar.GetTagBytesLeft() != 0) {
        ReadSWFColorTransformRGB(ar, m_colorTransform);
        m_colorTransform.UpdateIdentityFlag();
        m_flags |= kHasColorTransform;
    }
}

void KVRenderPlaceObject::WriteFirstLayout(KVArchive& ar) const
{
    ar.WriteWord(static_cast<uint16_t>(m_characterId));
    ar.WriteWord(static_cast<uint16_t>(m_depth));
    WriteSWFMatrix(ar, m_matrix);
    if (HasFlag(kHasColorTransform))
        WriteSWFColorTransformRGB(ar, m_colorTransform);
}

void KVRenderPlaceObject::ReadLaterLayout(KVArchive& ar, uint16_t code, uint16_t version)
{
    const bool third = code == kTagPlaceObject3;
    m_flags = third ? ar.ReadWord() : ar.ReadByte();
    m_depth = ar.ReadWord();
    if (third && HasFlag(kHasClassName))
        m_className = ReadTagUtf8String(ar);
    if (HasFlag(kHasCharacter))
        m_characterId = ar.ReadWord();
    if (HasFlag(kHasMatrix))
        ReadSWFMatrix(ar, m_matrix);
    if (HasFlag(kHasColorTransform)) {
        ReadSWFColorTransform(ar, m_colorTransform);
        m_colorTransform.UpdateIdentityFlag();
    }
    if (HasFlag(kHasRatio))
        m_ratio = ar.ReadWord();
    if (HasFlag(kHasName)) {
        m_instanceName = ReadTagUtf8String(ar);
        UpdateUnnamedFlag();
    }
    if (HasFlag(kHasClipDepth))
        m_clipDepth = ar.ReadWord();
    if (third) {
        if (HasFlag(kHasFilterList))
            m_filters = ReadSWFFilterList(ar);
        if (HasFlag(kHasBlendMode)) {
            // 1 and 0 both mean normal; the model keeps 0.
            m_blendMode = ar.ReadByte();
            if (m_blendMode == 1)
                m_blendMode = 0;
        }
    }
    if (HasFlag(kHasClipActions))
        ReadClipActions(ar, third || version >= 6);
}

void KVRenderPlaceObject::WriteLaterLayout(KVArchive& ar, uint16_t code, uint16_t version) const
{
    const bool third = code == kTagPlaceObject3;
    if (third)
        ar.WriteWord(m_flags);
    else
        ar.WriteByte(static_cast<uint8_t>(m_flags));
    ar.WriteWord(static_cast<uint16_t>(m_depth));
    if (third && HasFlag(kHasClassName))
        WriteTagUtf8String(ar, m_className);
    if (HasFlag(kHasCharacter))
        ar.WriteWord(static_cast<uint16_t>(m_characterId));
    if (HasFlag(kHasMatrix))
        WriteSWFMatrix(ar, m_matrix);
    if (HasFlag(kHasColorTransform))
        WriteSWFColorTransform(ar, m_colorTransform);
    if (HasFlag(kHasRatio))
        ar.WriteWord(static_cast<uint16_t>(m_ratio));
    if (HasFlag(kHasName))
        WriteTagUtf8String(ar, m_instanceName);
    if (HasFlag(kHasClipDepth))
        ar.WriteWord(static_cast<uint16_t>(m_clipDepth));
    if (third) {
        if (HasFlag(kHasFilterList))
            WriteSWFFilterList(ar, m_filters);
        if (HasFlag(kHasBlendMode))
            ar.WriteByte(m_blendMode);
    }
    if (HasFlag(kHasClipActions)) {
        const bool wide = third || version >= 6;
        WriteClipActions(ar, wide, wide);
    }
}

void KVRenderPlaceObject::ReadClipActions(KVArchive& ar, bool wideFlags)
{
    auto readFlags = [&] { return wideFlags ? ar.ReadDWord() : uint32_t{ar.ReadWord()}; };
    if (m_clipActions.use_count() > 1)
        m_clipActions = std::make_shared<KVRenderClipActions>();
    KVRenderClipActions& actions = *m_clipActions;
    ar.ReadWord();   // reserved
    // All events: the records say it again one by one, but only events named here run.
    const uint32_t declared = wideFlags ? readFlags() : (readFlags() | 0xFFFF0000u);
    // A list cut off at the end of its record (no closing zero) ends there; its blocks stay.
    const uint64_t flagsSize = wideFlags ? 4 : 2;
    auto nextFlags = [&]() -> uint32_t { return ar.GetTagBytesLeft() >= flagsSize ? readFlags() : 0; };
    for (uint32_t events = nextFlags(); events != 0; events = nextFlags()) {
        uint32_t length = ar.ReadDWord();
        uint16_t key = 0;
        const bool keyPress = (events & KVRenderClipActions::kKeyPressEvent) != 0;
        if (keyPress) {
            if (length == 0)
                ThrowArchiveException(KVArchiveException::endOfFile);
            key = ar.ReadByte();
            --length;
        }
        const std::vector<uint8_t> bytes = ReadTagBytes(ar, length);
        const uint32_t count = static_cast<uint32_t>(bytes.size());
        if (keyPress)
            actions.SetKeyPressAction(key, bytes.data(), count);
        for (int i = 0; i < KVRenderClipActions::kSlotCount; ++i) {
            if ((i < KVRenderClipActions::kFileSlotCount || i == KVRenderClipActions::kConstructSlot) &&
                (events & (uint32_t{1} << i)))
                actions.AppendSlotActions(i, bytes.data(), count);
        }
    }
    actions.SetDeclaredEvents(declared);
}

void KVRenderPlaceObject::WriteClipActions(KVArchive& ar, bool wideFlags, bool keyPress) const
{
    auto writeFlags = [&](uint32_t flags) {
        if (wideFlags)
            ar.WriteDWord(flags);
        else
            ar.WriteWord(static_cast<uint16_t>(flags));
    };
    const KVRenderClipActions& actions = *m_clipActions;
    ar.WriteWord(0);
    const uint64_t allEventsAt = ar.GetPosition();
    writeFlags(0);
    uint32_t allEvents = 0;
    for (int i = 0; i < KVRenderClipActions::kSlotCount; ++i) {
        const KVRenderDoAction& action = actions.GetSlot(i);
        const uint32_t event = uint32_t{1} << i;
        // A 16-bit flags word has no room for the later events: such a slot is left out rather
        // than written as a zero word, which would end the list.
        if (!action.HasActions() || (!wideFlags && event > 0xFFFF))
            continue;
        writeFlags(event);
        ar.WriteDWord(action.GetLength());
        ar.Write(action.GetActionBytes(), action.GetLength());
        allEvents |= event;
    }
    if (keyPress) {
        KVPOSITION pos = actions.GetKeyPressMap().GetStartPosition();
        while (pos) {
            uint16_t key = 0;
            void* value = nullptr;
            actions.GetKeyPressMap().GetNextAssoc(pos, key, value);
            const auto* action = static_cast<const KVRenderDoAction*>(value);
            if (!action || !action->HasActions())
                continue;
            ar.WriteDWord(KVRenderClipActions::kKeyPressEvent);
            ar.WriteDWord(action->GetLength() + 1);
            ar.WriteByte(static_cast<uint8_t>(key));
            ar.Write(action->GetActionBytes(), action->GetLength());
            allEvents |= KVRenderClipActions::kKeyPressEvent;
        }
    }
    ar.WriteDWord(0);
    const uint64_t end = ar.GetPosition();
    ar.Seek(static_cast<int64_t>(allEventsAt), 0);
    writeFlags(allEvents & actions.GetDeclaredEvents());
    ar.Flush();
    ar.Seek(static_cast<int64_t>(end), 0);
}

std::unique_ptr<KVRenderPlaceObject> ReadPlaceObject(KVArchive& ar)
{
    std::unique_ptr<KVObject> object(ar.ReadObject());
    if (!object)
        return nullptr;
    if (!object->IsKindOf(KV_RUNTIME_CLASS(KVRenderPlaceObject)))
        ThrowArchiveException(KVArchiveException::badSchema);
    return std::unique_ptr<KVRenderPlaceObject>(static_cast<KVRenderPlaceObject*>(object.release()));
}
