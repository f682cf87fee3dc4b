// The script value and object: a typed primitive (tag and payload) with an ordered list of members.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "core/string/KVString.h"
#include "core/undo/KVRef.h"
#include "script/value/KVDynamicObject.h"
#include "script/value/KVRenderActionType.h"

static_assert(sizeof(KVString) == sizeof(char16_t*), "a borrowed text copies the text's one pointer");

class KVActionRuntime;
class KVRenderActionContext;
class KVRenderActionObject;
class KVRenderActionVariable;
class KVActionClip;
class KVArchive;

// A built-in method: pops its arguments (first argument on top), pushes one result.
using KVActionNative = void (*)(KVRenderActionContext& context, int argumentCount);
// Native property accessors; the setter answers whether it took the value.
using KVActionNativeGetter = void (*)(KVRenderActionObject& self, KVRenderActionObject& result);
using KVActionNativeSetter = bool (*)(KVRenderActionObject& self, const KVRenderActionObject& value);

using KVActionRef = KVRef<KVRenderActionObject>;

class KVRenderActionObject : public KVDynamicObject {
public:
    KVRenderActionObject() = default;
    explicit KVRenderActionObject(KVActionRuntime* owner) : m_owner(owner) {}
    explicit KVRenderActionObject(bool value) { SetBoolean(value); }
    explicit KVRenderActionObject(int32_t value) { SetInteger(value); }
    explicit KVRenderActionObject(double value) { SetNumber(value); }
    explicit KVRenderActionObject(const KVString& value) { SetString(value); }
    explicit KVRenderActionObject(const char16_t* value) { SetString(KVString(value)); }
    // A copy of the other's value (never its members); a heap object is copied as a reference.
    KVRenderActionObject(const KVRenderActionObject& other) : KVDynamicObject() { *this = other; }
    KVRenderActionObject& operator=(const KVRenderActionObject& other)
    {
        // Nothing counted and no text on either side: the tag and payload are the whole value.
        if (HoldsPlainValue() && other.HoldsPlainValue() && !other.IsHeap()) {
            m_type = other.m_type;
            m_payload = other.m_payload;
            if (!m_owner)
                m_owner = other.m_owner;
            return *this;
        }
        // A reference without a path text over a value without a text or a getter/setter pair: the new
        // target is counted before the old one goes, as Assign does.
        if (other.m_type == kActionReference && m_type != kActionScriptProperty && this != &other &&
            !other.IsHeap() && other.m_string.IsEmpty() && m_string.IsEmpty()) {
            KVRenderActionObject* target = other.m_payload.target;
            const bool counted = target && target->IsHeap();
            if (counted)
                target->AddRef();
            KVRenderActionObject* old =
                m_type == kActionReference && (m_flags & kValueHoldsReference) ? m_payload.target : nullptr;
            m_type = kActionReference;
            m_payload = other.m_payload;
            m_flags = counted ? static_cast<uint16_t>(m_flags | kValueHoldsReference)
                              : static_cast<uint16_t>(m_flags & ~kValueHoldsReference);
            if (!m_owner)
                m_owner = other.m_owner;
            if (old)
                ReleaseCounted(old);
            return *this;
        }
        return Assign(other);
    }
    ~KVRenderActionObject() override
    {
        ClearValue();
        if (m_membersHead || m_watches || m_index)
            RemoveAllMembers();
    }

    static KVRenderActionObject Null();
    static KVRenderActionObject Reference(KVRenderActionObject* target);

    // Reference counting of heap values.
    // No class below overrides the counting, so counted references call it directly.
    int AddRef() final
    {
        // A count that reaches the top stays there: the value then lives until its player goes.
        if (IsHeap() && m_refCount != UINT16_MAX)
            ++m_refCount;
        return 1;
    }
    int Release() final
    {
        if (IsHeap() && m_refCount > 1 && m_refCount != UINT16_MAX) {
            --m_refCount;
            return 1;
        }
        return ReleaseLast();
    }
    void Clear() override;
    bool IsHeap() const { return (m_flags & kValueHeap) != 0; }
    uint16_t GetFlags() const { return m_flags; }
    void SetFlags(uint16_t flags) { m_flags = flags; }
    uint16_t GetRefCount() const { return m_refCount; }
    int GetHeldCount() const override;
    void CollectHeldObjects(std::vector<KVDynamicObject*>& out) const override;
    // The counted objects a value holds: a counting reference's target, a getter and a setter.
    static void CollectHeldBy(const KVRenderActionObject& value, std::vector<KVDynamicObject*>& out);

    KVActionRuntime* GetOwner() const { return m_owner; }
    void SetOwner(KVActionRuntime* owner) { m_owner = owner; }

    uint32_t GetType() const { return m_type; }
    bool IsUndefined() const { return m_type == kActionUndefined; }
    bool IsNull() const { return m_type == kActionNull; }
    bool IsUndefinedOrNull() const { return m_type <= kActionNull; }
    bool IsString() const { return m_type == kActionString; }
    bool IsReference() const { return m_type == kActionReference; }
    // A reference to a movie clip that keeps the clip's path (it finds the clip again through it).
    bool IsClipReference() const
    {
        return m_type == kActionReference && m_payload.target && m_payload.target->m_type == kActionMovieClip &&
               !m_string.IsEmpty();
    }
    bool IsNumeric() const { return IsNumericType(m_type); }
    bool IsProperty() const { return m_type == kActionScriptProperty || m_type == kActionNativeProperty; }
    bool IsFunction() const { return m_type == kActionFunction || m_type == kActionNativeFunction; }
    // The number tag holding the NaN value (or an IEEE NaN).
    bool IsNaN() const { return m_type == kActionNumber && IsActionNaN(m_payload.number); }
    // A primitive value: not a heap object and not a reference to one.
    bool IsPrimitive() const { return !IsHeap() && m_type != kActionReference; }

    // Setters: each frees the previous payload first.
    KVRenderActionObject& SetUndefined()
    {
        ClearValue();
        return *this;
    }
    KVRenderActionObject& SetNull() { return SetPlain(kActionNull, Payload{}); }
    KVRenderActionObject& SetBoolean(bool value) { return SetPlain(kActionBoolean, Payload{.boolean = value}); }
    KVRenderActionObject& SetShort(int16_t value) { return SetPlain(kActionShort, Payload{.int16 = value}); }
    KVRenderActionObject& SetInteger(int32_t value) { return SetPlain(kActionInteger, Payload{.int32 = value}); }
    KVRenderActionObject& SetInt64(int64_t value) { return SetPlain(kActionInt64, Payload{.int64 = value}); }
    KVRenderActionObject& SetNumber(double value) { return SetPlain(kActionNumber, Payload{.number = value}); }
    KVRenderActionObject& SetString(const KVString& value);
    KVRenderActionObject& SetString(KVString&& value);
    // A text that outlives this value (a constant-pool entry while its code runs): the value shares
    // the buffer without counting it. Only operand stack slots hold such texts; any copy of the
    // value counts the buffer as usual.
    KVRenderActionObject& SetBorrowedString(const KVString& value)
    {
        if (value.IsEmpty())
            return SetString(value);
        if (m_type == kActionString && (m_flags & kValueBorrowedText)) {
            // Another borrowed text: nothing is counted, so the pointer is simply replaced.
            std::memcpy(static_cast<void*>(&m_string), static_cast<const void*>(&value), sizeof(KVString));
            return *this;
        }
        ClearValue();
        // An emptied text may still keep a buffer of its own: it goes first (the shared empty text
        // needs nothing). The new text is one pointer to its buffer, copied bit for bit, so the
        // count stays as it is.
        if (m_string.GetString() != s_sharedEmptyText)
            m_string.~KVString();
        std::memcpy(static_cast<void*>(&m_string), static_cast<const void*>(&value), sizeof(KVString));
        m_type = kActionString;
        m_payload = {};
        m_flags |= kValueBorrowedText;
        return *this;
    }
    // Exchanges the values of two holders that are no heap objects (tag, payload, text and what they
    // count) without counting anything up or down; members stay, and a holder without an owner takes
    // the other's, as an assignment would.
    void SwapValue(KVRenderActionObject& other)
    {
        if (!m_owner)
            m_owner = other.m_owner;
        else if (!other.m_owner)
            other.m_owner = m_owner;
        constexpr uint16_t kValueBits = kValueHoldsReference | kValueBorrowedText;
        std::swap(m_type, other.m_type);
        std::swap(m_payload, other.m_payload);
        char raw[sizeof(KVString)];
        std::memcpy(raw, static_cast<const void*>(&m_string), sizeof(KVString));
        std::memcpy(static_cast<void*>(&m_string), static_cast<const void*>(&other.m_string), sizeof(KVString));
        std::memcpy(static_cast<void*>(&other.m_string), raw, sizeof(KVString));
        const uint16_t mine = m_flags & kValueBits;
        m_flags = static_cast<uint16_t>((m_flags & ~kValueBits) | (other.m_flags & kValueBits));
        other.m_flags = static_cast<uint16_t>((other.m_flags & ~kValueBits) | mine);
    }
    // Appends to this text value; a buffer made anew keeps room to grow, so a text that only this
    // value holds takes repeated appends in amortised time.
    void AppendText(std::u16string_view text)
    {
        OwnText();
        m_string.AppendGrowing(text.data(), static_cast<int>(text.size()));
    }
    // Makes a borrowed text counted (before the text's owner may go).
    void OwnText()
    {
        if (m_flags & kValueBorrowedText) {
            KVString text = m_string;
            ForgetBorrowedText();
            m_string = std::move(text);
        }
    }
    KVRenderActionObject& SetStringUtf8(std::string_view utf8);
    // A reference to the value the target designates; counted when that value is a heap value.
    KVRenderActionObject& SetReference(KVRenderActionObject* target);
    KVRenderActionObject& SetNative(KVActionNative handler);
    // A plain object (tag 20); the payload is empty.
    KVRenderActionObject& SetObject();
    // A getter/setter pair; both functions are counted references.
    KVRenderActionObject& SetProperty(KVRenderActionObject* getter, KVRenderActionObject* setter);
    KVRenderActionObject& SetNativeProperty(KVActionNativeGetter getter, KVActionNativeSetter setter);
    // Frees the payload (releasing a counted target) and makes the value undefined; members stay.
    void ClearValue()
    {
        // Most values hold nothing counted and no text: then there is nothing to free. A borrowed
        // text is never empty.
        if (m_type == kActionReference || m_type == kActionScriptProperty || !m_string.IsEmpty()) {
            if (m_flags & kValueBorrowedText)
                ForgetBorrowedText();
            ClearHeldValue();
            return;
        }
        m_type = kActionUndefined;
        m_payload = {};
    }

    // Payload readers (no conversion).
    bool GetBooleanPayload() const { return m_payload.boolean; }
    int64_t GetIntegerPayload() const;
    double GetNumberPayload() const { return m_payload.number; }
    // A number or 32-bit integer that is no object, read without conversion; false for anything else.
    bool ReadPlainNumber(double& out) const
    {
        if (m_flags & kValueHeap)
            return false;
        if (m_type == kActionNumber) {
            out = m_payload.number;
            return true;
        }
        if (m_type == kActionInteger) {
            out = m_payload.int32;
            return true;
        }
        return false;
    }
    const KVString& GetStringPayload() const { return m_string; }
    KVRenderActionObject* GetTarget() const { return m_type == kActionReference ? m_payload.target : nullptr; }
    KVActionNative GetNative() const { return m_type == kActionNativeFunction ? m_payload.native : nullptr; }
    KVRenderActionObject* GetPropertyGetter() const { return m_payload.property.getter; }
    KVRenderActionObject* GetPropertySetter() const { return m_payload.property.setter; }
    KVActionNativeGetter GetNativeGetter() const { return m_payload.nativeProperty.getter; }
    KVActionNativeSetter GetNativeSetter() const { return m_payload.nativeProperty.setter; }

    // Follows references to the value they designate; most values are none and answer themselves.
    KVRenderActionObject* Dereference() { return m_type == kActionReference ? FollowReference() : this; }
    const KVRenderActionObject* Dereference() const
    {
        return m_type == kActionReference ? const_cast<KVRenderActionObject*>(this)->FollowReference() : this;
    }

    // Conversions of this value's own tag (a reference converts as itself), by SWF version.
    bool AsBoolean(int version) const;
    double AsNumber(int version) const;
    // Truncated toward zero; outside the 32-bit range (NaN included) gives INT32_MIN.
    int32_t AsInteger(int version) const;
    // The text form in a radix (2..36; numbers other than integers ignore it).
    KVString FormatString(int version, int radix = 10) const;

    // Conversions that class objects override (references are followed one level).
    virtual bool ToBoolean(int version) const;
    virtual double ToNumber(int version) const;
    virtual KVString ToString(int version) const;
    virtual const char16_t* GetTypeName() const;
    // True for objects whose valueOf/toString a script may replace (plain and class objects).
    virtual bool IsScriptObject() const { return IsHeap() && m_type != kActionString && m_type != kActionNumber && m_type != kActionBoolean; }
    // Stores or loads this value: its tag, payload and visible members; a reference stores the
    // object it designates. Loading recreates plain objects, Arrays, Dates, Colors and TextFormats.
    virtual void Serialize(KVArchive& ar);
    // The movie clip behind this value, when it is one; the player's clips answer.
    virtual KVActionClip* AsClip() { return nullptr; }

    // Members. Names compare case-insensitively (A-Z only) unless the owner runs case-sensitive.
    KVRenderActionVariable* FindMember(const KVString& name) const;
    KVRenderActionVariable* AddMember(const KVString& name, const KVRenderActionObject& value, uint16_t flags);
    KVRenderActionVariable* GetFirstMember() const { return m_membersHead; }
    // Own member, then the "__proto__" chain, then the type prototype; getters run.
    virtual bool GetMember(const KVString& name, KVRenderActionObject& result);
    // Stores a member; a property's setter runs, a watch point may change the value.
    virtual bool SetMember(const KVString& name, const KVRenderActionObject& value, uint16_t flags = 0);
    // Whether SetMember stores the name in a member as it stands (no property of the class takes it).
    virtual bool StoresNameAsMember(const KVString& name) const
    {
        (void)name;
        return true;
    }
    // A value the object keeps outside its member list under a name (an Array's elements), as
    // objects that inherit from it read it; false when there is none.
    virtual bool GetOwnElement(const KVString& name, KVRenderActionObject& result)
    {
        (void)name;
        (void)result;
        return false;
    }
    // Keys that are values (an Array answers numeric keys itself).
    virtual bool GetMemberByKey(const KVRenderActionObject& key, int version, KVRenderActionObject& result);
    virtual bool SetMemberByKey(const KVRenderActionObject& key, int version, const KVRenderActionObject& value);
    virtual bool DeleteMember(const KVString& name);
    // The names a for-in loop visits on this object itself (hidden members left out).
    virtual void CollectEnumerableNames(std::vector<KVString>& names) const;
    KVRenderActionObject GetMemberValue(const KVString& name);
    bool HasMember(const KVString& name) const { return FindMember(name) != nullptr; }
    bool RemoveMember(const KVString& name);
    void RemoveAllMembers();
    // Own member, else the member of the "__proto__" object, else the type prototype's own member.
    KVRenderActionVariable* FindMemberDeep(const KVString& name);
    bool SetMemberFlags(const KVString& name, uint16_t flags);
    // ASSetPropFlags on one own member (false when there is none of that name) or on all of them:
    // the flags lose the clear bits and gain the set bits.
    virtual bool ChangeOwnMemberFlags(const KVString& name, uint16_t clear, uint16_t set);
    virtual void ChangeAllMemberFlags(uint16_t clear, uint16_t set);
    // The object the own "__proto__" member designates, or null.
    KVRenderActionObject* GetProto() const;
    bool NamesEqual(const KVString& a, const KVString& b) const;

    // Watch points (Object.watch/unwatch).
    bool Watch(const KVString& name, const KVRenderActionObject& callback, const KVRenderActionObject& userData);
    bool Unwatch(const KVString& name);
    bool HasWatchList() const { return m_watches != nullptr; }

    // The interfaces a class's prototype implements (instanceof answers true for them too).
    void SetInterfaces(std::vector<KVActionRef> interfaces);
    const std::vector<KVActionRef>* GetInterfaces() const;

protected:
    // Runs the watch callback for a name; false when no watch applies (the value stays).
    bool CallWatcher(const KVString& name, const KVRenderActionObject& oldValue, const KVRenderActionObject& newValue,
                     KVRenderActionObject& stored);
    void SetType(uint32_t type) { m_type = type; }

private:
    // Watch points and implemented interfaces: rare, so kept apart from the value.
    struct WatchList;
    struct WatchListDeleter {
        void operator()(WatchList* list) const;
    };
    // Members by folded name, kept once an object's member list grows long.
    struct MemberIndex;
    struct MemberIndexDeleter {
        void operator()(MemberIndex* index) const;
    };
    union Payload {
        bool boolean;
        uint8_t byte;
        int16_t int16;
        int32_t int32;
        int64_t int64;
        double number;
        KVRenderActionObject* target;
        KVActionNative native;
        struct {
            KVRenderActionObject* getter;
            KVRenderActionObject* setter;
        } property;
        struct {
            KVActionNativeGetter getter;
            KVActionNativeSetter setter;
        } nativeProperty;
    };

    void CopyValueFrom(const KVRenderActionObject& source);
    // The text every empty KVString shares until it gets a buffer of its own.
    static const char16_t* const s_sharedEmptyText;
    KVRenderActionObject* FollowReference();
    KVRenderActionObject& Assign(const KVRenderActionObject& other);
    bool HoldsPlainValue() const
    {
        return m_type != kActionReference && m_type != kActionScriptProperty && m_string.IsEmpty();
    }
    void ClearHeldValue();
    // Release of an uncounted value, a stuck count or the last count (which deletes).
    int ReleaseLast();
    // Drops a borrowed text's pointer without touching its count.
    void ForgetBorrowedText()
    {
        m_flags &= static_cast<uint16_t>(~kValueBorrowedText);
        ::new (static_cast<void*>(&m_string)) KVString();
    }
    KVRenderActionObject& SetPlain(uint32_t type, Payload payload)
    {
        ClearValue();
        m_type = type;
        m_payload = payload;
        return *this;
    }
    bool ReadMember(KVRenderActionVariable& node, KVRenderActionObject& self, KVRenderActionObject& result);
    bool WriteProperty(KVRenderActionVariable& node, KVRenderActionObject& self, const KVRenderActionObject& value);
    // Whether the watcher of a name runs as deeply nested as it may: the name's getter/setter pair
    // then gives way to its plain value.
    bool WatcherAtLimit(const KVString& name) const;
    bool OwnerTearingDown() const;
    void StopEndlessChain() const;
    static void ReleaseCounted(KVRenderActionObject* object);
    KVRenderActionVariable* FindIndexedMember(const KVString& name, bool exact) const;
    // The "__proto__" member is looked up on every miss: it is kept until the member list changes.
    static constexpr uint8_t kProtoUnknown = 0;
    static constexpr uint8_t kProtoFolded = 1;
    static constexpr uint8_t kProtoExact = 2;
    KVRenderActionVariable* FindProtoMember() const;
    void ForgetProtoMember() { m_protoCache = kProtoUnknown; }
    void BuildMemberIndex();

    uint16_t m_flags = 0;
    uint16_t m_refCount = 0;
    KVActionRuntime* m_owner = nullptr;
    uint32_t m_type = kActionUndefined;
    // Whether m_protoNode holds the "__proto__" member as found, and under which name rule.
    mutable uint8_t m_protoCache = kProtoUnknown;
    Payload m_payload{};
    KVString m_string;
    KVRenderActionVariable* m_membersHead = nullptr;
    KVRenderActionVariable* m_membersTail = nullptr;
    std::unique_ptr<WatchList, WatchListDeleter> m_watches;
    std::unique_ptr<MemberIndex, MemberIndexDeleter> m_index;
    mutable KVRenderActionVariable* m_protoNode = nullptr;
};

// Copies the value held by a reference or a slot into a fresh value.
inline KVRenderActionObject KVRenderActionObject::Null()
{
    KVRenderActionObject value;
    value.SetNull();
    return value;
}

inline KVRenderActionObject KVRenderActionObject::Reference(KVRenderActionObject* target)
{
    KVRenderActionObject value;
    value.SetReference(target);
    return value;
}
