// Script values: the member list, lookup along the prototype chain, properties and deletion.
#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVActionCaseMap.h"
#include "script/value/KVRenderActionObject.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

// Prototype chains are walked at most this far, so a cycle made by a script ends.
constexpr int kMaxProtoDepth = 256;
// A getter or setter may run inside itself this many times before the plain value is used.
constexpr uint8_t kMaxAccessorDepth = 65;

// A member list longer than this gets a hashed index (the global object, class prototypes).
constexpr int kIndexedMemberCount = 8;

uint32_t FoldedHash(const KVString& name)
{
    uint32_t hash = 2166136261u;
    const int length = name.GetLength();
    for (int i = 0; i < length; ++i)
        hash = (hash ^ FoldNameCase(name[i])) * 16777619u;
    return hash;
}

// Flags that keep a member from movies older than a version (built-in members added after
// version 5, or set through ASSetPropFlags).
constexpr uint16_t kVersionFlags =
    kMemberVersion6 | kMemberNotVersion6 | kMemberVersion7 | kMemberVersion8 | kMemberVersion9 | kMemberVersion10;

bool VisibleToVersion(uint16_t flags, int version)
{
    constexpr struct {
        uint16_t bit;
        int version;
    } kBits[] = {{kMemberVersion6, 6}, {kMemberVersion7, 7}, {kMemberVersion8, 8}, {kMemberVersion9, 9},
                 {kMemberVersion10, 10}};
    for (const auto& entry : kBits) {
        if ((flags & entry.bit) && version < entry.version)
            return false;
    }
    return !((flags & kMemberNotVersion6) && version == 6);
}

const KVString& ProtoName()
{
    static const KVString name(u"__proto__");
    return name;
}

bool HiddenFromVersion(const KVRenderActionVariable& node, const KVActionRuntime* runtime)
{
    uint16_t flags = node.GetMemberFlags();
    return (flags & kVersionFlags) && runtime && !VisibleToVersion(flags, runtime->GetSWFVersion());
}

KVRenderActionVariable* FindReadable(const KVRenderActionObject& object, const KVString& name)
{
    KVRenderActionVariable* node = object.FindMember(name);
    return node && HiddenFromVersion(*node, object.GetOwner()) ? nullptr : node;
}

} // namespace

void KVRenderActionObject::StopEndlessChain() const
{
    // A prototype chain that never ends (a loop made by a script) stops the running scripts.
    if (m_owner)
        m_owner->GetContext().Abort(KVString(u"A script made an endless prototype chain; it was stopped."));
}

bool KVRenderActionObject::NamesEqual(const KVString& a, const KVString& b) const
{
    // Names taken from one constant pool share their text.
    if (a.GetString() == b.GetString())
        return true;
    if (m_owner && m_owner->IsCaseSensitive())
        return a == b;
    return EqualsFolded(a, b);
}

// Nodes of one folded name hash in list order, so the first match is the list's first match.
struct KVRenderActionObject::MemberIndex {
    std::unordered_map<uint32_t, std::vector<KVRenderActionVariable*>> nodes;
    // Recent answers, by the asked name's text itself: the entry keeps the text, so its buffer cannot
    // be freed and reused for another name, and the same pointer is the same name. Scripts ask by
    // constant-pool names, which keep their text. Any change of the list drops the answers.
    struct Recent {
        KVString name;
        KVRenderActionVariable* node = nullptr;
        bool exact = false;
        bool used = false;
    };
    std::array<Recent, 8> recent;

    static size_t RecentSlot(const KVString& name)
    {
        return (reinterpret_cast<uintptr_t>(name.GetString()) >> 4) % std::tuple_size_v<decltype(recent)>;
    }
    void ForgetRecent()
    {
        for (Recent& entry : recent)
            entry.used = false;
    }
    void Add(KVRenderActionVariable* node)
    {
        ForgetRecent();
        nodes[FoldedHash(node->GetName())].push_back(node);
    }
    void Remove(KVRenderActionVariable* node)
    {
        ForgetRecent();
        auto found = nodes.find(FoldedHash(node->GetName()));
        if (found == nodes.end())
            return;
        std::erase(found->second, node);
        if (found->second.empty())
            nodes.erase(found);
    }
};

void KVRenderActionObject::MemberIndexDeleter::operator()(MemberIndex* index) const
{
    delete index;
}

void KVRenderActionObject::BuildMemberIndex()
{
    m_index.reset(new MemberIndex);
    for (KVRenderActionVariable* node = m_membersHead; node; node = node->m_next)
        m_index->Add(node);
}

KVRenderActionVariable* KVRenderActionObject::FindIndexedMember(const KVString& name, bool exact) const
{
    MemberIndex::Recent& recent = m_index->recent[MemberIndex::RecentSlot(name)];
    if (recent.used && recent.exact == exact && recent.name.GetString() == name.GetString())
        return recent.node;
    KVRenderActionVariable* match = nullptr;
    if (auto found = m_index->nodes.find(FoldedHash(name)); found != m_index->nodes.end()) {
        for (KVRenderActionVariable* node : found->second) {
            const KVString& other = node->m_name;
            if (other.GetString() == name.GetString() ||
                (other.GetLength() == name.GetLength() &&
                 (exact ? other.View() == name.View() : EqualsFolded(other, name)))) {
                match = node;
                break;
            }
        }
    }
    recent.name = name;
    recent.node = match;
    recent.exact = exact;
    recent.used = true;
    return match;
}

KVRenderActionVariable* KVRenderActionObject::FindMember(const KVString& name) const
{
    const KVRenderActionObject* self = m_type == kActionReference ? Dereference() : this;
    const char16_t* text = name.GetString();
    const int length = name.GetLength();
    const bool exact = self->m_owner && self->m_owner->IsCaseSensitive();
    if (self->m_index)
        return self->FindIndexedMember(name, exact);
    int walked = 0;
    KVRenderActionVariable* match = nullptr;
    for (KVRenderActionVariable* node = self->m_membersHead; node; node = node->m_next) {
        ++walked;
        const KVString& other = node->m_name;
        // Names taken from one constant pool share their text; most others differ in length.
        if (other.GetString() == text) {
            match = node;
            break;
        }
        if (node->m_nameLength != length)
            continue;
        // Most names of one length already differ in their first character.
        if (length > 0 && FoldNameCase(other[0]) != FoldNameCase(text[0]))
            continue;
        if (exact ? other.View() == name.View() : EqualsFolded(other, name)) {
            match = node;
            break;
        }
    }
    if (walked > kIndexedMemberCount)
        const_cast<KVRenderActionObject*>(self)->BuildMemberIndex();
    return match;
}

KVRenderActionVariable* KVRenderActionObject::AddMember(const KVString& name, const KVRenderActionObject& value,
                                                        uint16_t flags)
{
    KVRenderActionObject* self = Dereference();
    if (self != this)
        return self->AddMember(name, value, flags);
    // Every "__proto__" member shares one text, so the prototype lookup matches it by pointer.
    const bool protoName = name.GetLength() == 9 && name.View() == ProtoName().View();
    auto* node = new KVRenderActionVariable(protoName ? ProtoName() : name, value,
                                            static_cast<uint16_t>(flags & ~kMemberForce));
    if (!node->m_value.GetOwner())
        node->m_value.SetOwner(m_owner);
    if (m_membersTail)
        m_membersTail->m_next = node;
    else
        m_membersHead = node;
    m_membersTail = node;
    if (m_index)
        m_index->Add(node);
    ForgetProtoMember();
    return node;
}

void KVRenderActionObject::RemoveAllMembers()
{
    // Unlink first: deleting a value may run code that looks at this object.
    KVRenderActionVariable* node = std::exchange(m_membersHead, nullptr);
    m_membersTail = nullptr;
    ForgetProtoMember();
    m_index.reset();
    while (node) {
        KVRenderActionVariable* next = node->m_next;
        delete node;
        node = next;
    }
    m_watches.reset();
}

bool KVRenderActionObject::RemoveMember(const KVString& name)
{
    KVRenderActionObject* self = Dereference();
    if (self != this)
        return self->RemoveMember(name);
    KVRenderActionVariable* previous = nullptr;
    for (KVRenderActionVariable* node = m_membersHead; node; previous = node, node = node->m_next) {
        if (!NamesEqual(node->m_name, name))
            continue;
        if (previous)
            previous->m_next = node->m_next;
        else
            m_membersHead = node->m_next;
        if (m_membersTail == node)
            m_membersTail = previous;
        if (m_index)
            m_index->Remove(node);
        ForgetProtoMember();
        delete node;
        return true;
    }
    return false;
}

KVRenderActionVariable* KVRenderActionObject::FindProtoMember() const
{
    const KVRenderActionObject* self = Dereference();
    const uint8_t rule = self->m_owner && self->m_owner->IsCaseSensitive() ? kProtoExact : kProtoFolded;
    if (self->m_protoCache != rule) {
        self->m_protoNode = self->FindMember(ProtoName());
        self->m_protoCache = rule;
    }
    return self->m_protoNode;
}

KVRenderActionObject* KVRenderActionObject::GetProto() const
{
    KVRenderActionVariable* node = FindProtoMember();
    if (!node)
        return nullptr;
    KVRenderActionObject* proto = node->m_value.GetTarget();
    proto = proto ? proto->Dereference() : nullptr;
    // A movie clip is no prototype: a chain that reaches one ends there, for reads, writes and
    // instanceof alike.
    return proto && !proto->AsClip() ? proto : nullptr;
}

bool KVRenderActionObject::ReadMember(KVRenderActionVariable& node, KVRenderActionObject& self,
                                      KVRenderActionObject& result)
{
    KVRenderActionObject& value = node.m_value;
    if (value.m_type == kActionNativeProperty) {
        result.SetUndefined();
        if (value.m_payload.nativeProperty.getter)
            value.m_payload.nativeProperty.getter(self, result);
        return true;
    }
    if (value.m_type == kActionScriptProperty) {
        KVActionRuntime* runtime = self.m_owner ? self.m_owner : m_owner;
        result.SetUndefined();
        if (node.m_accessorDepth >= kMaxAccessorDepth || self.WatcherAtLimit(node.m_name)) {
            if (node.m_plain)
                result = *node.m_plain;
            return true;
        }
        if (runtime) {
            KVActionRef holder(this); // the getter may delete the property or drop its holder
            KVString name = node.m_name;
            KVActionRef getter(value.m_payload.property.getter);
            ++node.m_accessorDepth;
            runtime->CallAccessor(getter.get(), self, nullptr, result);
            if (KVRenderActionVariable* again = FindMember(name); again && again->m_accessorDepth > 0)
                --again->m_accessorDepth;
        }
        return true;
    }
    result = value;
    return true;
}

bool KVRenderActionObject::WriteProperty(KVRenderActionVariable& node, KVRenderActionObject& self,
                                         const KVRenderActionObject& value)
{
    KVRenderActionObject& property = node.m_value;
    if (property.m_type == kActionNativeProperty) {
        KVActionNativeSetter setter = property.m_payload.nativeProperty.setter;
        return setter && setter(self, value);
    }
    KVActionRef setter(property.m_payload.property.setter);
    KVActionRuntime* runtime = self.m_owner ? self.m_owner : m_owner;
    if (!setter || !runtime)
        return false;
    if (node.m_accessorDepth >= kMaxAccessorDepth || self.WatcherAtLimit(node.m_name)) {
        node.m_plain = std::make_unique<KVRenderActionObject>(value);
        return true;
    }
    KVActionRef holder(this); // the setter may delete the property or drop its holder
    KVString name = node.m_name;
    KVRenderActionObject kept(value); // the caller's value may live in the node that goes away
    ++node.m_accessorDepth;
    KVRenderActionObject ignored;
    runtime->CallAccessor(setter.get(), self, &kept, ignored);
    // The value last handed to the setter is what a read refused its getter answers.
    if (KVRenderActionVariable* again = FindMember(name); again && again->m_value.m_type == kActionScriptProperty) {
        if (again->m_accessorDepth > 0)
            --again->m_accessorDepth;
        again->m_plain = std::make_unique<KVRenderActionObject>(kept);
    }
    return true;
}

bool KVRenderActionObject::GetMember(const KVString& name, KVRenderActionObject& result)
{
    KVRenderActionObject* self = Dereference();
    if (self != this)
        return self->GetMember(name, result);
    if (KVRenderActionVariable* node = FindReadable(*this, name))
        return ReadMember(*node, *this, result);
    KVRenderActionObject* proto = GetProto();
    const bool ownProto = proto != nullptr;
    for (int depth = 0; proto; ++depth) {
        if (depth == kMaxProtoDepth) {
            StopEndlessChain();
            return false;
        }
        if (KVRenderActionVariable* node = FindReadable(*proto, name))
            return proto->ReadMember(*node, *this, result);
        if (proto->GetOwnElement(name, result))
            return true;
        proto = proto->GetProto();
    }
    // undefined and null have no members at all, not even Object.prototype's.
    if (ownProto || !m_owner || (m_flags & kValueBare) || IsUndefinedOrNull())
        return false;
    // An object whose "__proto__" a script cleared has no prototype at all.
    if (IsHeap() && FindProtoMember())
        return false;
    // Values without a prototype of their own (primitives, bare objects) use their type's.
    KVRenderActionObject* typeProto = m_owner->GetTypePrototype(m_type);
    if (!typeProto || typeProto == this)
        return false;
    // A primitive's "__proto__" is its type's prototype; an object that lost its own has none.
    if (name == u"__proto__") {
        if (IsHeap())
            return false;
        result.SetReference(typeProto);
        return true;
    }
    for (int depth = 0; typeProto && depth < kMaxProtoDepth; ++depth) {
        if (KVRenderActionVariable* node = FindReadable(*typeProto, name))
            return typeProto->ReadMember(*node, *this, result);
        typeProto = typeProto->GetProto();
    }
    return false;
}

KVRenderActionObject KVRenderActionObject::GetMemberValue(const KVString& name)
{
    KVRenderActionObject result;
    GetMember(name, result);
    return result;
}

bool KVRenderActionObject::SetMember(const KVString& name, const KVRenderActionObject& value, uint16_t flags)
{
    KVRenderActionObject* self = Dereference();
    if (self != this)
        return self->SetMember(name, value, flags);
    // Primitives carry no members.
    if (!IsHeap() && m_type < kActionArray)
        return false;
    KVActionRef keep(this); // a setter or watcher may drop the last other reference
    if (KVRenderActionVariable* node = FindMember(name)) {
        if ((node->m_flags & kMemberReadOnly) && !(flags & kMemberForce))
            return false;
        // A member hidden from this movie's version becomes its own once the movie writes it.
        if (HiddenFromVersion(*node, m_owner))
            node->m_flags = static_cast<uint16_t>(node->m_flags & ~kVersionFlags);
        if (node->m_value.IsProperty()) {
            // A getter/setter pair of its own: the watcher sees its plain value, the setter what
            // the watcher answers.
            KVRenderActionObject watched;
            if (m_watches && node->m_value.GetType() == kActionScriptProperty) {
                KVRenderActionObject old = node->m_plain ? *node->m_plain : KVRenderActionObject();
                if (CallWatcher(name, old, value, watched)) {
                    if (KVRenderActionVariable* again = FindMember(name); again && again->m_value.IsProperty())
                        return WriteProperty(*again, *this, watched);
                    return true;
                }
            }
            return WriteProperty(*node, *this, value);
        }
        if (m_watches) {
            KVRenderActionObject oldValue = node->m_value;
            KVRenderActionObject stored;
            if (CallWatcher(name, oldValue, value, stored)) {
                if (KVRenderActionVariable* again = FindMember(name)) {
                    again->m_value = stored;
                    again->m_flags &= static_cast<uint16_t>(~kMemberChildEntry);
                } else {
                    AddMember(name, stored, flags);
                }
                return true;
            }
        }
        node->m_value = value;
        // What is written under a child's name is a variable from then on.
        node->m_flags &= static_cast<uint16_t>(~kMemberChildEntry);
        if (flags & kMemberForce)
            node->m_flags = static_cast<uint16_t>(flags & ~kMemberForce);
        return true;
    }
    KVRenderActionObject* proto = GetProto();
    // A watcher of a name only a prototype holds sees the inherited value as the old one.
    KVRenderActionObject inherited;
    for (int depth = 0; proto; ++depth) {
        if (depth == kMaxProtoDepth) {
            StopEndlessChain();
            return false;
        }
        // A prototype's member hidden from this movie's version is not there for its writes either.
        KVRenderActionVariable* node = FindReadable(*proto, name);
        // A built-in property (a text field's "text") still lets the object's watcher see the write.
        KVRenderActionObject watched;
        if (node && m_watches && node->m_value.GetType() == kActionNativeProperty &&
            CallWatcher(name, KVRenderActionObject(), value, watched)) {
            proto->WriteProperty(*node, *this, watched);
            return true;
        }
        // An inherited getter/setter pair: the watcher sees its plain value, the setter what it answers.
        if (node && m_watches && node->m_value.GetType() == kActionScriptProperty && node->m_value.GetPropertySetter()) {
            KVActionRef holder(proto); // the watcher may cut the chain
            KVRenderActionObject old = node->m_plain ? *node->m_plain : KVRenderActionObject();
            if (CallWatcher(name, old, value, watched)) {
                if (KVRenderActionVariable* again = proto->FindMember(name); again && again->m_value.IsProperty())
                    return proto->WriteProperty(*again, *this, watched);
                return true;
            }
        }
        if (node && node->m_value.IsProperty() && proto->WriteProperty(*node, *this, value))
            return true;
        // An inherited property without a setter is read-only for its instances too.
        if (node && node->m_value.GetType() == kActionScriptProperty && !node->m_value.GetPropertySetter())
            return false;
        if (node && !node->m_value.IsProperty() && inherited.IsUndefined())
            inherited = node->m_value;
        proto = proto->GetProto();
    }
    if (m_watches) {
        KVRenderActionObject stored;
        if (CallWatcher(name, inherited, value, stored)) {
            if (KVRenderActionVariable* again = FindMember(name))
                again->m_value = stored;
            else
                AddMember(name, stored, flags);
            return true;
        }
    }
    AddMember(name, value, flags);
    return true;
}

bool KVRenderActionObject::GetMemberByKey(const KVRenderActionObject& key, int version, KVRenderActionObject& result)
{
    // A text key is its own name (the caller holds it while the member is read).
    const KVRenderActionObject* text = key.Dereference();
    if (text->IsString() && !text->IsHeap())
        return GetMember(text->GetStringPayload(), result);
    return GetMember(text->ToString(version), result);
}

bool KVRenderActionObject::SetMemberByKey(const KVRenderActionObject& key, int version,
                                          const KVRenderActionObject& value)
{
    const KVRenderActionObject* text = key.Dereference();
    if (text->IsString() && !text->IsHeap())
        return SetMember(text->GetStringPayload(), value, 0);
    return SetMember(text->ToString(version), value, 0);
}

bool KVRenderActionObject::DeleteMember(const KVString& name)
{
    KVRenderActionObject* self = Dereference();
    if (self != this)
        return self->DeleteMember(name);
    KVRenderActionVariable* node = FindMember(name);
    if (!node || (node->m_flags & kMemberPermanent))
        return false;
    return RemoveMember(name);
}

void KVRenderActionObject::CollectEnumerableNames(std::vector<KVString>& names) const
{
    const KVRenderActionObject* self = Dereference();
    for (KVRenderActionVariable* node = self->m_membersHead; node; node = node->m_next) {
        if (!node->IsHidden() && !node->IsUnlisted())
            names.push_back(node->m_name);
    }
}

KVRenderActionVariable* KVRenderActionObject::FindMemberDeep(const KVString& name)
{
    if (KVRenderActionVariable* node = FindMember(name))
        return node;
    if (KVRenderActionObject* proto = Dereference()->GetProto()) {
        if (KVRenderActionVariable* node = proto->FindMember(name))
            return node;
    }
    return nullptr;
}

bool KVRenderActionObject::ChangeOwnMemberFlags(const KVString& name, uint16_t clear, uint16_t set)
{
    KVRenderActionVariable* node = FindMember(name);
    if (!node)
        return false;
    node->m_flags = static_cast<uint16_t>((node->m_flags & ~clear) | set);
    return true;
}

void KVRenderActionObject::ChangeAllMemberFlags(uint16_t clear, uint16_t set)
{
    for (KVRenderActionVariable* node = m_membersHead; node; node = node->m_next)
        node->m_flags = static_cast<uint16_t>((node->m_flags & ~clear) | set);
}

bool KVRenderActionObject::SetMemberFlags(const KVString& name, uint16_t flags)
{
    KVRenderActionObject* object = Dereference();
    for (int depth = 0; object && depth < kMaxProtoDepth; ++depth) {
        if (KVRenderActionVariable* node = object->FindMember(name)) {
            node->m_flags = flags;
            return true;
        }
        object = object->GetProto();
    }
    return false;
}
