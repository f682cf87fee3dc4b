// The script Array: a dense vector of values (with holes) and its "length".
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "script/value/KVRenderActionObject.h"

class KVRenderActionContext;

class KVRenderActionArray : public KVRenderActionObject {
public:
    static constexpr int32_t kMaxLength = 1 << 24; // keeps a script from asking for gigabytes

    KVRenderActionArray();

    int32_t GetCount() const { return static_cast<int32_t>(m_elements.size()); }
    // The element at an index, null outside the array or for a hole.
    KVRenderActionObject* GetAt(int32_t index);
    // The element index a key names (a text of digits or a whole number), -1 when none.
    static int64_t IndexOf(const KVRenderActionObject& key, int version);
    // Whether an element is there at the index, and whether for-in lists it.
    bool HasElement(int64_t index) const;
    bool IsElementListed(int64_t index) const;
    // "length" is the array's own member, hidden until ASSetPropFlags shows it.
    bool IsLengthListed() const { return !(m_lengthFlags & kMemberHidden); }
    void SetLength(int32_t count);
    // A length a script set whose 32-bit wrap is negative: true with that wrap. No element is
    // there then, and the methods that change the length count from it.
    bool GetNegativeLength(int32_t& length) const;
    // Stores a copy at a non-negative index, growing the array; null for a bad index.
    KVRenderActionObject* SetAtGrow(int32_t index, const KVRenderActionObject& value);
    void Append(const KVRenderActionObject& value);
    void AppendHole();
    void Prepend(const std::vector<KVRenderActionObject>& values);
    // Detaches the last / first element (undefined for a hole or an empty array).
    KVRenderActionObject RemoveLast();
    KVRenderActionObject RemoveFirst();
    void Reverse();
    // Removes count elements at start and puts the values in their place.
    void Splice(int32_t start, int32_t count, const std::vector<KVRenderActionObject>& values);
    bool IsHole(int32_t index) const;
    // The elements as text joined by the separator (scripts' toString runs for objects).
    KVString Join(KVRenderActionContext& context, const KVString& separator);
    // addProperty under an index's name: reads of that index go through the property from now on.
    void NoteIndexProperty(const KVString& name) { m_hasIndexProperties |= IndexOfText(name) >= 0; }

    void Clear() override;
    void CollectHeldObjects(std::vector<KVDynamicObject*>& out) const override;
    bool ToBoolean(int version) const override { return true; }
    double ToNumber(int version) const override { return kActionNaN; }
    KVString ToString(int version) const override;
    bool GetMember(const KVString& name, KVRenderActionObject& result) override;
    bool GetOwnElement(const KVString& name, KVRenderActionObject& result) override;
    bool SetMember(const KVString& name, const KVRenderActionObject& value, uint16_t flags = 0) override;
    bool GetMemberByKey(const KVRenderActionObject& key, int version, KVRenderActionObject& result) override;
    bool SetMemberByKey(const KVRenderActionObject& key, int version, const KVRenderActionObject& value) override;
    bool DeleteMember(const KVString& name) override;
    void CollectEnumerableNames(std::vector<KVString>& names) const override;
    bool ChangeOwnMemberFlags(const KVString& name, uint16_t clear, uint16_t set) override;
    void ChangeAllMemberFlags(uint16_t clear, uint16_t set) override;

    // The elements themselves (for sorting).
    struct Element {
        KVRenderActionObject value;
        bool present = false;
        uint32_t order = 0; // when the index became a key: for-in lists keys in that order
        uint16_t flags = 0; // member flags an element was given one by one (ASSetPropFlags)
    };
    std::vector<Element>& GetElements() { return m_elements; }

private:
    // An index when the key is a whole non-negative number (or its text); -1 otherwise.
    static int64_t IndexOfText(const KVString& text);
    // A key written as a number but not as an element's name (blanks before it, a sign, leading
    // zeros, or past the elements kept here) is an ordinary member, yet the length still grows over
    // its number wrapped to 32 bits. False when the key is no such number.
    bool StoreLooseIndex(const KVString& name, const KVRenderActionObject& value, uint16_t flags);

    // Gives the element its place at the end of the key order and makes it present.
    void Restamp(Element& element)
    {
        element.present = true;
        element.order = m_nextOrder++;
    }
    // An element moves as a script would move it: the slot it goes to is deleted, then set. A
    // permanent slot survives the delete and keeps its place in the key order; a read-only one
    // that survived also keeps its value. A hole moves as undefined.
    bool DeleteAt(int32_t index);
    void StoreAt(int32_t index, const KVRenderActionObject& value);
public:
    // Stores another slot's value (a hole clears the slot) as a plain assignment: a read-only slot
    // refuses, a permanent one is not cleared, the key order and flags of a present slot stay.
    void AssignAt(int32_t index, const Element& source);
private:
    KVRenderActionObject ValueAt(int32_t index) const;
    // Elements past a new length that cannot be deleted stay as members of their index name; they
    // become elements again once the array grows over them.
    void KeepPermanentElements(int32_t from);
    void TakeBackKeptElements(int32_t from);
    static KVString IndexName(int32_t index);
    // The value a store of an element or of length leaves: a watch point on the name may change it.
    KVRenderActionObject Watched(const KVString& name, const KVRenderActionObject& value);

    std::vector<Element> m_elements;
    // The key order of elements and of named members set through the array.
    uint32_t m_nextOrder = 1;
    std::vector<std::pair<KVString, uint32_t>> m_memberOrder;
    bool m_keptElements = false;
    bool m_hasIndexProperties = false; // a property was added under an index's name
    bool HasIndexProperty(const KVString& name);
    // Stores a value assigned to "length" whose number is given.
    void StoreLength(const KVRenderActionObject& value, double number);
    void ClearLengthOverride();

    // A non-integer assigned to "length" reads back as given (undefined too).
    KVRenderActionObject m_lengthOverride;
    bool m_lengthOverridden = false;
    uint16_t m_lengthFlags = kMemberHidden | kMemberPermanent;
};
