// Script value records: payloads, designated objects and visible members, with a nesting limit.
#include "script/text/KVActionValueArchive.h"

#include <bit>
#include <cstring>

#include "core/file/KVArchive.h"
#include "core/object/KVException.h"
#include "script/builtins/KVRenderActionArray.h"
#include "script/library/KVRenderActionDate.h"
#include "script/text/KVRenderActionTextFormat.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

constexpr uint32_t kValueVersion = 1;
// Array elements restored from a file; more would only be a way to ask for gigabytes.
constexpr int64_t kMaxLoadedElements = 65536;
// Members that a record leaves out: hidden, permanent and read-only ones.
constexpr uint16_t kUnstoredMembers = kMemberHidden | kMemberPermanent | kMemberReadOnly;

void ValueRecord(KVArchive& ar, KVRenderActionObject& value, KVActionRuntime* owner, KVActionValueWalk walk);
void ObjectRecord(KVArchive& ar, KVRenderActionObject& object, KVActionRuntime* owner, KVActionValueWalk walk);

void WritePayload(KVArchive& ar, const KVRenderActionObject& value)
{
    uint64_t bits = 0;
    switch (value.GetType()) {
    case kActionBoolean:
        bits = value.GetBooleanPayload() ? 1 : 0;
        break;
    case kActionByte:
    case kActionShort:
    case kActionInteger:
    case kActionInt64:
        bits = static_cast<uint64_t>(value.GetIntegerPayload());
        break;
    case kActionNumber:
        bits = std::bit_cast<uint64_t>(value.GetNumberPayload());
        break;
    case kActionDate:
        // A Date's own record carries its time value (milliseconds since the calendar's day 0).
        if (auto* date = dynamic_cast<const KVRenderActionDate*>(&value))
            bits = static_cast<uint64_t>(date->GetDateTime().GetValue());
        break;
    default:
        break; // addresses are never stored
    }
    ar.WriteDWord(static_cast<uint32_t>(bits));
    ar.WriteDWord(static_cast<uint32_t>(bits >> 32));
}

void ReadPayload(KVArchive& ar, KVRenderActionObject& value, uint32_t type)
{
    uint64_t bits = ar.ReadDWord();
    bits |= uint64_t{ar.ReadDWord()} << 32;
    switch (type) {
    case kActionBoolean:
        value.SetBoolean((bits & 0xFF) != 0);
        break;
    case kActionByte:
    case kActionShort:
    case kActionInteger:
        value.SetInteger(static_cast<int32_t>(static_cast<uint32_t>(bits)));
        break;
    case kActionInt64:
        value.SetInt64(static_cast<int64_t>(bits));
        break;
    case kActionNumber:
        value.SetNumber(std::bit_cast<double>(bits));
        break;
    case kActionNull:
        value.SetNull();
        break;
    default:
        value.SetUndefined();
        break;
    }
}

bool IsStored(const KVRenderActionVariable& member)
{
    return (member.GetMemberFlags() & kUnstoredMembers) == 0;
}

void WriteMembers(KVArchive& ar, KVRenderActionObject& object, KVActionRuntime* owner, KVActionValueWalk walk,
                  KVRenderActionArray* elements)
{
    uint32_t count = 0;
    if (elements)
        for (int32_t i = 0; i < elements->GetCount(); ++i)
            count += elements->IsHole(i) ? 0 : 1;
    for (KVRenderActionVariable* m = object.GetFirstMember(); m; m = m->GetNext())
        count += IsStored(*m) ? 1 : 0;
    ar.WriteDWord(count);
    // An Array's elements go first, as members named by their index, so that they come back.
    if (elements) {
        for (int32_t i = 0; i < elements->GetCount(); ++i) {
            if (elements->IsHole(i))
                continue;
            KVString text;
            text.Format(u"%d", i);
            KVRenderActionObject name(text);
            ValueRecord(ar, name, owner, walk.Deeper());
            ValueRecord(ar, *elements->GetAt(i), owner, walk.Deeper());
        }
    }
    for (KVRenderActionVariable* m = object.GetFirstMember(); m; m = m->GetNext()) {
        if (!IsStored(*m))
            continue;
        KVRenderActionObject name(m->GetName());
        ValueRecord(ar, name, owner, walk.Deeper());
        ValueRecord(ar, m->GetValue(), owner, walk.Deeper());
    }
}

// A member name that is a decimal index, or -1.
int64_t ElementIndex(const KVString& name)
{
    if (name.IsEmpty() || name.GetLength() > 9)
        return -1;
    int64_t index = 0;
    for (int i = 0; i < name.GetLength(); ++i) {
        char16_t c = name[i];
        if (c < u'0' || c > u'9')
            return -1;
        index = index * 10 + (c - u'0');
    }
    return index;
}

void ReadMembers(KVArchive& ar, KVRenderActionObject& object, KVActionRuntime* owner, KVActionValueWalk walk)
{
    auto* array = dynamic_cast<KVRenderActionArray*>(&object);
    uint32_t count = ar.ReadDWord();
    for (uint32_t i = 0; i < count; ++i) {
        KVRenderActionObject name;
        KVRenderActionObject value;
        ValueRecord(ar, name, owner, walk.Deeper());
        ValueRecord(ar, value, owner, walk.Deeper());
        KVString text = name.IsString() ? name.GetStringPayload() : name.FormatString(8);
        int64_t index = array ? ElementIndex(text) : -1;
        if (index >= 0 && index < kMaxLoadedElements)
            array->SetAtGrow(static_cast<int32_t>(index), value);
        else
            object.AddMember(text, value, 0);
    }
}

KVRef<KVRenderActionObject> CreateForKind(uint32_t kind, KVActionRuntime* owner)
{
    switch (kind) {
    case kActionTextFormat:
        return NewCountedActionObject<KVRenderActionTextFormat>(owner);
    case kActionArray:
        return NewCountedActionObject<KVRenderActionArray>(owner);
    case kActionDate:
        return NewCountedActionObject<KVRenderActionDate>(owner);
    case kActionColor:
    case kActionObject: {
        // Colours come back as plain objects carrying their stored members.
        KVRef<KVRenderActionObject> object = NewCountedActionObject<KVRenderActionObject>(owner);
        object->SetObject();
        return object;
    }
    default:
        if (kind <= kActionNumber)
            return NewCountedActionObject<KVRenderActionObject>(owner);
        return nullptr;
    }
}

bool IsRecreatable(uint32_t kind)
{
    return kind == kActionTextFormat || kind == kActionArray || kind == kActionDate || kind == kActionColor ||
           kind == kActionObject || kind <= kActionNumber;
}

void StoreValue(KVArchive& ar, KVRenderActionObject& value, KVActionRuntime* owner, KVActionValueWalk walk)
{
    KVRenderActionObject* target = value.IsReference() ? value.Dereference() : nullptr;
    bool tooDeep = walk.StoreExhausted();
    ar.WriteDWord(kValueVersion);
    if (tooDeep) {
        ar.WriteDWord(kActionUndefined);
        WritePayload(ar, KVRenderActionObject());
        ar.WriteDWord(0);
        return;
    }
    uint32_t type = value.GetType();
    if (type == kActionScriptProperty || type == kActionNativeProperty || type == kActionNativeFunction)
        type = kActionUndefined; // functions cannot be stored
    ar.WriteDWord(type);
    if (type == kActionString) {
        ar.WriteString(value.GetStringPayload());
    } else if (type == kActionReference) {
        uint32_t kind = target && target != &value ? target->GetType() : kActionUndefined;
        ar.WriteDWord(kind);
        if (target && target != &value && IsRecreatable(kind)) {
            if (auto* format = dynamic_cast<KVRenderActionTextFormat*>(target))
                format->SerializeAt(ar, walk.Deeper());
            else
                ObjectRecord(ar, *target, owner, walk.Deeper());
        }
    } else {
        WritePayload(ar, value);
    }
    if (type == kActionReference)
        ar.WriteDWord(0); // the designated object's members went with its own record
    else
        WriteMembers(ar, value, owner, walk, nullptr);
}

void LoadValue(KVArchive& ar, KVRenderActionObject& value, KVActionRuntime* owner, KVActionValueWalk walk)
{
    if (walk.LoadExhausted())
        ThrowArchiveException(KVArchiveException::badSchema);
    if (ar.ReadDWord() != kValueVersion)
        ThrowArchiveException(KVArchiveException::badSchema);
    uint32_t type = ar.ReadDWord();
    KVRenderActionObject* membersTarget = &value;
    if (type == kActionString) {
        value.SetString(ar.ReadString());
    } else if (type == kActionReference) {
        uint32_t kind = ar.ReadDWord();
        KVRef<KVRenderActionObject> object = CreateForKind(kind, owner);
        value.SetUndefined();
        if (object) {
            if (auto* format = dynamic_cast<KVRenderActionTextFormat*>(object.get()))
                format->SerializeAt(ar, walk.Deeper());
            else
                ObjectRecord(ar, *object, owner, walk.Deeper());
            value.SetReference(object.get());
            membersTarget = object.get();
        }
    } else {
        ReadPayload(ar, value, type);
    }
    ReadMembers(ar, *membersTarget, owner, walk);
}

void ValueRecord(KVArchive& ar, KVRenderActionObject& value, KVActionRuntime* owner, KVActionValueWalk walk)
{
    if (ar.IsStoring())
        StoreValue(ar, value, owner, walk);
    else
        LoadValue(ar, value, owner, walk);
}

void ObjectRecord(KVArchive& ar, KVRenderActionObject& object, KVActionRuntime* owner, KVActionValueWalk walk)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(kValueVersion);
        if (walk.StoreExhausted()) {
            ar.WriteDWord(object.GetType());
            WritePayload(ar, KVRenderActionObject());
            ar.WriteDWord(0);
            return;
        }
        ar.WriteDWord(object.GetType());
        WritePayload(ar, object);
        WriteMembers(ar, object, owner, walk, dynamic_cast<KVRenderActionArray*>(&object));
        return;
    }
    if (walk.LoadExhausted() || ar.ReadDWord() != kValueVersion)
        ThrowArchiveException(KVArchiveException::badSchema);
    uint32_t type = ar.ReadDWord();
    // The object keeps its own class; a stored primitive payload is taken by plain objects only.
    if (type == kActionString)
        ar.ReadString();
    else if (type == kActionReference)
        ThrowArchiveException(KVArchiveException::badSchema);
    else if (auto* date = dynamic_cast<KVRenderActionDate*>(&object); date && type == kActionDate) {
        uint64_t bits = ar.ReadDWord();
        bits |= uint64_t{ar.ReadDWord()} << 32;
        date->GetDateTime() = KVRenderDateTime(static_cast<int64_t>(bits));
    } else {
        KVRenderActionObject payload;
        ReadPayload(ar, payload, type);
        if (object.GetType() <= kActionNumber && payload.IsNumeric())
            object.SetNumber(payload.AsNumber(8));
    }
    ReadMembers(ar, object, owner, walk);
}

} // namespace

void SerializeActionValue(KVArchive& ar, KVRenderActionObject& value, KVActionRuntime* owner)
{
    uint32_t records = 0;
    ValueRecord(ar, value, owner, KVActionValueWalk{0, &records});
}

void SerializeActionObjectPart(KVArchive& ar, KVRenderActionObject& object, KVActionRuntime* owner)
{
    uint32_t records = 0;
    ObjectRecord(ar, object, owner, KVActionValueWalk{0, &records});
}

void SerializeActionObjectPartAt(KVArchive& ar, KVRenderActionObject& object, KVActionRuntime* owner, KVActionValueWalk walk)
{
    ObjectRecord(ar, object, owner, walk);
}

void SerializeActionValueAt(KVArchive& ar, KVRenderActionObject& value, KVActionRuntime* owner, KVActionValueWalk walk)
{
    ValueRecord(ar, value, owner, walk);
}
