// Script values: construction, copying, reference counting and the payload setters.
#include "script/value/KVRenderActionObject.h"

#include "script/interpreter/KVActionClip.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/value/KVRenderActionVariable.h"

const char16_t* const KVRenderActionObject::s_sharedEmptyText = KVString().GetString();

namespace {

// How deeply the calls of one watcher may nest; past it a store goes in as given.
constexpr uint8_t kMaxWatchNesting = 65;

} // namespace

struct KVRenderActionObject::WatchList {
    struct Entry {
        KVString name;
        KVRenderActionObject callback;
        KVRenderActionObject userData;
        // How many calls of this callback are running: assignments made inside them call it again,
        // nested up to a limit, past which a store goes in as given.
        uint8_t depth = 0;
    };
    std::vector<Entry> entries;
    std::vector<KVActionRef> interfaces;
};

void KVRenderActionObject::WatchListDeleter::operator()(WatchList* list) const
{
    delete list;
}

KVRenderActionObject& KVRenderActionObject::Assign(const KVRenderActionObject& other)
{
    if (&other == this)
        return *this;
    if (other.IsHeap())
        SetReference(const_cast<KVRenderActionObject*>(&other));
    else
        CopyValueFrom(other);
    if (!m_owner)
        m_owner = other.m_owner;
    return *this;
}


void KVRenderActionObject::CopyValueFrom(const KVRenderActionObject& source)
{
    // Take the new references before the old ones go: the source may hang off the old target.
    Payload payload = source.m_payload;
    uint32_t type = source.m_type;
    bool counted = false;
    if (type == kActionReference && payload.target && payload.target->IsHeap()) {
        payload.target->AddRef();
        counted = true;
    } else if (type == kActionScriptProperty) {
        if (payload.property.getter)
            payload.property.getter->AddRef();
        if (payload.property.setter)
            payload.property.setter->AddRef();
    }
    if (source.m_string.IsEmpty()) {
        ClearValue();
        m_type = type;
        m_payload = payload;
    } else {
        KVString text = source.m_string;
        ClearValue();
        m_type = type;
        m_payload = payload;
        m_string = std::move(text);
    }
    if (counted)
        m_flags |= kValueHoldsReference;
}

bool KVRenderActionObject::OwnerTearingDown() const
{
    return m_owner && m_owner->IsTearingDown();
}

void KVRenderActionObject::ReleaseCounted(KVRenderActionObject* object)
{
    if (object && !(object->m_owner && object->m_owner->IsTearingDown()))
        object->Release();
}

void KVRenderActionObject::ClearHeldValue()
{
    if (m_type == kActionReference && (m_flags & kValueHoldsReference)) {
        m_flags &= static_cast<uint16_t>(~kValueHoldsReference);
        KVRenderActionObject* target = m_payload.target;
        m_payload.target = nullptr;
        m_type = kActionUndefined;
        ReleaseCounted(target);
    } else if (m_type == kActionScriptProperty) {
        KVRenderActionObject* getter = m_payload.property.getter;
        KVRenderActionObject* setter = m_payload.property.setter;
        m_payload.property = {};
        m_type = kActionUndefined;
        ReleaseCounted(getter);
        ReleaseCounted(setter);
    }
    m_type = kActionUndefined;
    m_payload = {};
    if (!m_string.IsEmpty())
        m_string.Empty();
}

void KVRenderActionObject::Clear()
{
    ClearValue();
    RemoveAllMembers();
}

int KVRenderActionObject::ReleaseLast()
{
    if (!IsHeap() || m_refCount == 0 || m_refCount == UINT16_MAX)
        return 1;
    if (--m_refCount != 0)
        return 1;
    if (m_owner) {
        if (m_owner->IsTearingDown())
            return 0;
        m_owner->UnregisterObject(this);
    }
    delete this;
    return 0;
}

int64_t KVRenderActionObject::GetIntegerPayload() const
{
    switch (m_type) {
    case kActionByte:
        return m_payload.byte;
    case kActionShort:
        return m_payload.int16;
    case kActionInteger:
        return m_payload.int32;
    case kActionInt64:
        return m_payload.int64;
    default:
        return 0;
    }
}

KVRenderActionObject* KVRenderActionObject::FollowReference()
{
    KVRenderActionObject* value = this;
    const KVRenderActionObject* holder = nullptr;
    // A reference never designates another reference (SetReference follows them), but a hand-made
    // chain is still walked with a bound.
    for (int hops = 0; value->m_type == kActionReference && value->m_payload.target && hops < 64; ++hops) {
        holder = value;
        value = value->m_payload.target;
    }
    // A clip reference keeps its clip's path: once that clip has left the stage (its unload event
    // run), the reference designates whatever clip stands at the path now.
    if (holder && value->m_type == kActionMovieClip && !holder->m_string.IsEmpty()) {
        KVActionClip* clip = value->AsClip();
        if (clip && clip->IsClipGone()) {
            if (KVRenderActionObject* found = clip->FindReferencedClip(holder->m_string))
                return found;
        }
    }
    return value;
}

KVRenderActionObject& KVRenderActionObject::SetString(const KVString& value)
{
    if (HoldsPlainValue()) {
        // Nothing to free first, and no text of ours that the value could be.
        m_type = kActionString;
        m_payload = {};
        m_string = value;
        return *this;
    }
    KVString copy = value; // the text may belong to this value
    ClearValue();
    m_type = kActionString;
    m_string = std::move(copy);
    return *this;
}

KVRenderActionObject& KVRenderActionObject::SetString(KVString&& value)
{
    KVString text = std::move(value); // the text may belong to this value
    ClearValue();
    m_type = kActionString;
    m_string = std::move(text);
    return *this;
}

KVRenderActionObject& KVRenderActionObject::SetStringUtf8(std::string_view utf8)
{
    return SetString(KVString::FromUtf8(utf8));
}

KVRenderActionObject& KVRenderActionObject::SetReference(KVRenderActionObject* target)
{
    if (target)
        target = target->Dereference();
    if (target == this) {
        // A value cannot designate itself; it keeps what it is.
        return *this;
    }
    bool counted = target && target->IsHeap();
    if (counted)
        target->AddRef();
    ClearValue();
    if (!target)
        return *this;
    m_type = kActionReference;
    m_payload.target = target;
    if (counted)
        m_flags |= kValueHoldsReference;
    if (!m_owner)
        m_owner = target->m_owner;
    if (target->m_type == kActionMovieClip) {
        if (KVActionClip* clip = target->AsClip())
            m_string = clip->GetReferencePath();
    }
    return *this;
}

KVRenderActionObject& KVRenderActionObject::SetNative(KVActionNative handler)
{
    ClearValue();
    m_type = kActionNativeFunction;
    m_payload.native = handler;
    return *this;
}

KVRenderActionObject& KVRenderActionObject::SetObject()
{
    ClearValue();
    m_type = kActionObject;
    return *this;
}

KVRenderActionObject& KVRenderActionObject::SetProperty(KVRenderActionObject* getter, KVRenderActionObject* setter)
{
    if (getter)
        getter->AddRef();
    if (setter)
        setter->AddRef();
    ClearValue();
    m_type = kActionScriptProperty;
    m_payload.property.getter = getter;
    m_payload.property.setter = setter;
    return *this;
}

KVRenderActionObject& KVRenderActionObject::SetNativeProperty(KVActionNativeGetter getter, KVActionNativeSetter setter)
{
    ClearValue();
    m_type = kActionNativeProperty;
    m_payload.nativeProperty.getter = getter;
    m_payload.nativeProperty.setter = setter;
    return *this;
}

bool KVRenderActionObject::Watch(const KVString& name, const KVRenderActionObject& callback,
                                 const KVRenderActionObject& userData)
{
    if (!m_watches)
        m_watches.reset(new WatchList);
    for (WatchList::Entry& entry : m_watches->entries) {
        if (NamesEqual(entry.name, name)) {
            entry.callback = callback;
            entry.userData = userData;
            return true;
        }
    }
    m_watches->entries.push_back({name, callback, userData});
    return true;
}

bool KVRenderActionObject::Unwatch(const KVString& name)
{
    if (!m_watches)
        return false;
    auto& entries = m_watches->entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (NamesEqual(it->name, name)) {
            entries.erase(it);
            if (entries.empty() && m_watches->interfaces.empty())
                m_watches.reset();
            return true;
        }
    }
    return true;
}

bool KVRenderActionObject::WatcherAtLimit(const KVString& name) const
{
    if (!m_watches)
        return false;
    for (const WatchList::Entry& entry : m_watches->entries)
        if (entry.depth >= kMaxWatchNesting && NamesEqual(entry.name, name))
            return true;
    return false;
}

bool KVRenderActionObject::CallWatcher(const KVString& name, const KVRenderActionObject& oldValue,
                                       const KVRenderActionObject& newValue, KVRenderActionObject& stored)
{
    if (!m_watches || !m_owner)
        return false;
    for (size_t i = 0; i < m_watches->entries.size(); ++i) {
        WatchList::Entry& entry = m_watches->entries[i];
        if (!NamesEqual(entry.name, name))
            continue;
        if (entry.depth >= kMaxWatchNesting)
            return false;
        ++entry.depth;
        // Copies: the callback may unwatch, which frees the entry.
        KVRenderActionObject callback = entry.callback;
        KVRenderActionObject userData = entry.userData;
        KVActionRef keep(this);
        bool called = m_owner->CallWatchCallback(*this, callback, name, oldValue, newValue, userData, stored);
        if (m_watches) {
            for (WatchList::Entry& again : m_watches->entries) {
                if (NamesEqual(again.name, name) && again.depth > 0)
                    --again.depth;
            }
        }
        return called;
    }
    return false;
}

void KVRenderActionObject::SetInterfaces(std::vector<KVActionRef> interfaces)
{
    if (!m_watches)
        m_watches.reset(new WatchList);
    m_watches->interfaces = std::move(interfaces);
}

const std::vector<KVActionRef>* KVRenderActionObject::GetInterfaces() const
{
    return m_watches && !m_watches->interfaces.empty() ? &m_watches->interfaces : nullptr;
}
