// The script Array: element storage, index keys and joining.
#include "script/builtins/KVRenderActionArray.h"

#include <algorithm>
#include <cmath>

#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/value/KVActionConversions.h"
#include "script/value/KVRenderActionVariable.h"

KVRenderActionArray::KVRenderActionArray()
{
    SetType(kActionArray);
}

KVRenderActionObject* KVRenderActionArray::GetAt(int32_t index)
{
    if (index < 0 || index >= GetCount() || !m_elements[static_cast<size_t>(index)].present)
        return nullptr;
    return &m_elements[static_cast<size_t>(index)].value;
}

bool KVRenderActionArray::IsHole(int32_t index) const
{
    return index < 0 || index >= GetCount() || !m_elements[static_cast<size_t>(index)].present;
}

void KVRenderActionArray::SetLength(int32_t count)
{
    ClearLengthOverride();
    count = std::clamp(count, 0, kMaxLength);
    const int32_t before = GetCount();
    KeepPermanentElements(count);
    m_elements.resize(static_cast<size_t>(count));
    TakeBackKeptElements(before);
}

bool KVRenderActionArray::GetNegativeLength(int32_t& length) const
{
    if (!m_lengthOverridden)
        return false;
    length = WrapToInt32(m_lengthOverride.Dereference()->AsNumber(8));
    return length < 0;
}

KVString KVRenderActionArray::IndexName(int32_t index)
{
    return KVString::FromUtf8(std::to_string(index));
}

void KVRenderActionArray::KeepPermanentElements(int32_t from)
{
    for (int32_t i = std::max(from, 0); i < GetCount(); ++i) {
        Element& element = m_elements[static_cast<size_t>(i)];
        if (!element.present || !(element.flags & kMemberPermanent))
            continue;
        KVString name = IndexName(i);
        KVRenderActionObject::RemoveMember(name);
        KVRenderActionObject::AddMember(name, element.value, element.flags);
        std::erase_if(m_memberOrder, [&](const auto& entry) { return entry.first == name; });
        m_memberOrder.emplace_back(name, element.order);
        m_keptElements = true;
    }
}

void KVRenderActionArray::TakeBackKeptElements(int32_t from)
{
    if (!m_keptElements)
        return;
    bool left = false;
    for (auto entry = m_memberOrder.begin(); entry != m_memberOrder.end();) {
        const int64_t index = IndexOfText(entry->first);
        KVRenderActionVariable* node = index >= 0 ? FindMember(entry->first) : nullptr;
        if (!node || index < from || index >= GetCount()) {
            left = left || node;
            ++entry;
            continue;
        }
        Element& element = m_elements[static_cast<size_t>(index)];
        element.value = node->GetValue();
        element.present = true;
        element.flags = node->GetMemberFlags();
        element.order = entry->second;
        KVRenderActionObject::RemoveMember(entry->first);
        entry = m_memberOrder.erase(entry);
    }
    m_keptElements = left;
}

bool KVRenderActionArray::DeleteAt(int32_t index)
{
    if (index < 0 || index >= GetCount())
        return false;
    Element& element = m_elements[static_cast<size_t>(index)];
    if (!element.present || (element.flags & kMemberPermanent))
        return false;
    element.value.SetUndefined();
    element.present = false;
    element.flags = 0;
    return true;
}

void KVRenderActionArray::StoreAt(int32_t index, const KVRenderActionObject& value)
{
    if (index < 0 || index >= GetCount())
        return;
    Element& element = m_elements[static_cast<size_t>(index)];
    if (element.present && (element.flags & kMemberReadOnly))
        return;
    element.value = value;
    if (!element.value.GetOwner())
        element.value.SetOwner(GetOwner());
    if (!element.present)
        Restamp(element);
}

KVRenderActionObject KVRenderActionArray::ValueAt(int32_t index) const
{
    if (IsHole(index))
        return KVRenderActionObject();
    return m_elements[static_cast<size_t>(index)].value;
}

KVRenderActionObject* KVRenderActionArray::SetAtGrow(int32_t index, const KVRenderActionObject& value)
{
    if (index < 0 || index >= kMaxLength)
        return nullptr;
    ClearLengthOverride();
    if (const int32_t before = GetCount(); index >= before) {
        m_elements.resize(static_cast<size_t>(index) + 1);
        TakeBackKeptElements(before);
    }
    Element& element = m_elements[static_cast<size_t>(index)];
    if (element.present && (element.flags & kMemberReadOnly))
        return &element.value;
    element.value = value;
    if (!element.value.GetOwner())
        element.value.SetOwner(GetOwner());
    if (!element.present)
        Restamp(element);
    return &element.value;
}

void KVRenderActionArray::Append(const KVRenderActionObject& value)
{
    SetAtGrow(GetCount(), value);
}

void KVRenderActionArray::AppendHole()
{
    if (GetCount() < kMaxLength) {
        m_elements.emplace_back();
        TakeBackKeptElements(GetCount() - 1);
    }
}

void KVRenderActionArray::Prepend(const std::vector<KVRenderActionObject>& values)
{
    if (values.empty() || GetCount() + static_cast<int64_t>(values.size()) > kMaxLength)
        return;
    ClearLengthOverride();
    const auto shift = static_cast<int32_t>(values.size());
    const int32_t count = GetCount();
    m_elements.resize(static_cast<size_t>(count + shift));
    TakeBackKeptElements(count);
    // Every element is moved up from the last down, then the new ones are stored in front.
    for (int32_t i = count; i-- > 0;) {
        KVRenderActionObject value = ValueAt(i);
        DeleteAt(i + shift);
        StoreAt(i + shift, value);
    }
    for (int32_t i = 0; i < shift; ++i) {
        DeleteAt(i);
        StoreAt(i, values[static_cast<size_t>(i)]);
    }
}

KVRenderActionObject KVRenderActionArray::RemoveLast()
{
    if (m_elements.empty())
        return KVRenderActionObject();
    KVRenderActionObject last = ValueAt(GetCount() - 1);
    SetLength(GetCount() - 1);
    return last;
}

KVRenderActionObject KVRenderActionArray::RemoveFirst()
{
    if (m_elements.empty())
        return KVRenderActionObject();
    KVRenderActionObject first = ValueAt(0);
    // Each remaining element is moved one place down, holes included; the last slot then goes.
    for (int32_t i = 1; i < GetCount(); ++i) {
        KVRenderActionObject value = ValueAt(i);
        DeleteAt(i - 1);
        StoreAt(i - 1, value);
    }
    SetLength(GetCount() - 1);
    return first;
}

void KVRenderActionArray::Reverse()
{
    // The pairs are swapped from the outside in; a middle element stays as it was.
    for (int32_t low = 0, high = GetCount() - 1; low < high; ++low, --high) {
        KVRenderActionObject lowValue = ValueAt(low);
        KVRenderActionObject highValue = ValueAt(high);
        DeleteAt(low);
        DeleteAt(high);
        StoreAt(low, highValue);
        StoreAt(high, lowValue);
    }
}

void KVRenderActionArray::Splice(int32_t start, int32_t count, const std::vector<KVRenderActionObject>& values)
{
    int32_t size = GetCount();
    start = std::clamp(start, 0, size);
    count = std::clamp(count, 0, size - start);
    if (size - count + static_cast<int64_t>(values.size()) > kMaxLength)
        return;
    ClearLengthOverride();
    // The elements after the removed ones are stored into their new places one by one (a
    // read-only slot refuses), then the new values into the gap; slots past the new end go.
    const auto added = static_cast<int32_t>(values.size());
    const int32_t after = start + count;
    if (added < count) {
        for (int32_t i = after; i < size; ++i)
            AssignAt(i - count + added, Element(m_elements[static_cast<size_t>(i)]));
        SetLength(size - count + added);
    } else if (added > count) {
        SetLength(size - count + added);
        for (int32_t i = size; i-- > after;)
            AssignAt(i + added - count, Element(m_elements[static_cast<size_t>(i)]));
    }
    for (int32_t i = 0; i < added; ++i) {
        Element element;
        element.value = values[static_cast<size_t>(i)];
        element.present = true;
        AssignAt(start + i, element);
    }
}

void KVRenderActionArray::AssignAt(int32_t index, const Element& source)
{
    if (index < 0 || index >= GetCount())
        return;
    Element& element = m_elements[static_cast<size_t>(index)];
    if (element.present && (element.flags & kMemberReadOnly))
        return;
    if (!source.present) {
        if (element.present && !(element.flags & kMemberPermanent)) {
            element.value.SetUndefined();
            element.present = false;
            element.flags = 0;
        }
        return;
    }
    element.value = source.value;
    if (!element.value.GetOwner())
        element.value.SetOwner(GetOwner());
    if (!element.present) {
        Restamp(element);
        element.flags = 0;
    }
}

KVString KVRenderActionArray::Join(KVRenderActionContext& context, const KVString& separator)
{
    KVActionRef keep(this);
    KVString text;
    // Elements may change while their toString runs: index, never iterate.
    for (int32_t i = 0; i < GetCount() && !context.IsUnwinding(); ++i) {
        if (i > 0)
            text += separator;
        if (KVRenderActionObject* element = GetAt(i)) {
            KVRenderActionObject copy = *element;
            if (!copy.IsUndefinedOrNull() || context.GetVersion() >= 7 || copy.IsNull())
                text += context.ToString(copy);
        } else if (context.GetVersion() >= 7) {
            text += u"undefined";
        }
    }
    return text;
}

void KVRenderActionArray::StoreLength(const KVRenderActionObject& value, double number)
{
    const KVRenderActionObject* given = value.Dereference();
    if (given->IsNumeric() && !IsActionNaN(number) && number == std::floor(number) && !std::signbit(number) &&
        number <= kMaxLength) {
        SetLength(static_cast<int32_t>(number));
        return;
    }
    // Anything else (-0 too) reads back as given; the elements follow its 32-bit wrap (none for NaN and
    // negative values), growing with holes or cut. Holes past what is kept here are not made: they
    // would only take memory.
    const int32_t wrapped = std::max(WrapToInt32(number), 0);
    SetLength(wrapped > kMaxLength ? GetCount() : wrapped);
    m_lengthOverride = *given;
    m_lengthOverridden = true;
}

void KVRenderActionArray::ClearLengthOverride()
{
    m_lengthOverride.SetUndefined();
    m_lengthOverridden = false;
}

void KVRenderActionArray::Clear()
{
    m_elements.clear();
    m_memberOrder.clear();
    m_keptElements = false;
    ClearLengthOverride();
    KVRenderActionObject::Clear();
}

KVString KVRenderActionArray::ToString(int version) const
{
    KVString text;
    for (int32_t i = 0; i < GetCount(); ++i) {
        if (i > 0)
            text += u",";
        const Element& element = m_elements[static_cast<size_t>(i)];
        if (element.present && element.value.Dereference() != this)
            text += element.value.Dereference()->IsHeap() ? KVString(u"[object Object]") : element.value.FormatString(version);
    }
    return text;
}

int64_t KVRenderActionArray::IndexOfText(const KVString& text)
{
    int length = text.GetLength();
    if (length == 0 || length > 10)
        return -1;
    int64_t index = 0;
    for (int i = 0; i < length; ++i) {
        char16_t c = text[i];
        if (c < u'0' || c > u'9')
            return -1;
        index = index * 10 + (c - u'0');
    }
    if (length > 1 && text[0] == u'0')
        return -1;
    return index;
}

int64_t KVRenderActionArray::IndexOf(const KVRenderActionObject& key, int version)
{
    const KVRenderActionObject* value = key.Dereference();
    if (value->IsString())
        return IndexOfText(value->GetStringPayload());
    if (!value->IsNumeric())
        return -1;
    double number = value->AsNumber(version);
    if (IsActionNaN(number) || number < 0 || number != std::floor(number) || number >= 4294967295.0)
        return -1;
    return static_cast<int64_t>(number);
}

bool KVRenderActionArray::HasIndexProperty(const KVString& name)
{
    KVRenderActionVariable* member = m_hasIndexProperties ? FindMember(name) : nullptr;
    return member && member->GetValue().IsProperty();
}

bool KVRenderActionArray::GetMember(const KVString& name, KVRenderActionObject& result)
{
    int64_t index = IndexOfText(name);
    if (index >= kMaxLength)
        return KVRenderActionObject::GetMember(name, result);
    // A property added under an index's name is read through its getter, whatever the element holds.
    if (index >= 0 && HasIndexProperty(name))
        return KVRenderActionObject::GetMember(name, result);
    if (index >= 0) {
        KVRenderActionObject* element = index < GetCount() ? GetAt(static_cast<int32_t>(index)) : nullptr;
        if (element) {
            result = *element;
            return true;
        }
        return m_keptElements && KVRenderActionObject::GetMember(name, result);
    }
    if (name == u"length" && m_lengthOverridden) {
        result = m_lengthOverride;
        return true;
    }
    return KVRenderActionObject::GetMember(name, result);
}

bool KVRenderActionArray::GetOwnElement(const KVString& name, KVRenderActionObject& result)
{
    int64_t index = IndexOfText(name);
    if (index < 0 || index >= GetCount() || HasIndexProperty(name))
        return false;
    KVRenderActionObject* element = GetAt(static_cast<int32_t>(index));
    if (!element)
        return false;
    result = *element;
    return true;
}

bool KVRenderActionArray::StoreLooseIndex(const KVString& name, const KVRenderActionObject& value, uint16_t flags)
{
    const int length = name.GetLength();
    int i = 0;
    while (i < length && (name[i] == u' ' || name[i] == u'\t' || name[i] == u'\n' || name[i] == u'\r'))
        ++i;
    bool negative = false;
    if (i < length && (name[i] == u'+' || name[i] == u'-'))
        negative = name[i++] == u'-';
    if (i == length)
        return false;
    uint32_t wrapped = 0;
    for (; i < length; ++i) {
        if (name[i] < u'0' || name[i] > u'9')
            return false;
        wrapped = wrapped * 10u + static_cast<uint32_t>(name[i] - u'0');
    }
    if (negative)
        wrapped = 0u - wrapped;
    if (!FindMember(name)) {
        std::erase_if(m_memberOrder, [&](const auto& entry) { return NamesEqual(entry.first, name); });
        m_memberOrder.emplace_back(name, m_nextOrder++);
    }
    KVRenderActionObject::SetMember(name, value, flags);
    const auto index = static_cast<int32_t>(wrapped);
    if (index < 0)
        return true;
    const double current = m_lengthOverridden ? m_lengthOverride.Dereference()->AsNumber(8) : GetCount();
    if (!(static_cast<double>(index) + 1 > current))
        return true;
    if (index < kMaxLength) {
        SetLength(index + 1);
    } else {
        // A length past the elements kept here reads back as the number it grew to.
        m_lengthOverride.SetNumber(static_cast<double>(index) + 1);
        m_lengthOverridden = true;
    }
    return true;
}

KVRenderActionObject KVRenderActionArray::Watched(const KVString& name, const KVRenderActionObject& value)
{
    if (!HasWatchList())
        return value;
    KVRenderActionObject old;
    GetMember(name, old);
    KVRenderActionObject stored;
    return CallWatcher(name, old, value, stored) ? stored : value;
}

bool KVRenderActionArray::SetMember(const KVString& name, const KVRenderActionObject& value, uint16_t flags)
{
    int64_t index = IndexOfText(name);
    if (index >= 0 && index < kMaxLength)
        return SetAtGrow(static_cast<int32_t>(index), Watched(name, value)) != nullptr;
    if (StoreLooseIndex(name, value, flags))
        return true;
    if (name == u"length") {
        const KVRenderActionObject stored = Watched(name, value);
        // Without a running script to call valueOf, an object counts as NaN here.
        StoreLength(stored, stored.Dereference()->AsNumber(8));
        return true;
    }
    if (!FindMember(name)) {
        // A name deleted and set again takes its new place.
        std::erase_if(m_memberOrder, [&](const auto& entry) { return NamesEqual(entry.first, name); });
        m_memberOrder.emplace_back(name, m_nextOrder++);
    }
    return KVRenderActionObject::SetMember(name, value, flags);
}

bool KVRenderActionArray::GetMemberByKey(const KVRenderActionObject& key, int version, KVRenderActionObject& result)
{
    int64_t index = IndexOf(key, version);
    if (index >= kMaxLength)
        return KVRenderActionObject::GetMemberByKey(key, version, result);
    if (index >= 0 && index <= INT32_MAX && HasIndexProperty(IndexName(static_cast<int32_t>(index))))
        return KVRenderActionObject::GetMember(IndexName(static_cast<int32_t>(index)), result);
    if (index >= 0) {
        KVRenderActionObject* element = index < GetCount() ? GetAt(static_cast<int32_t>(index)) : nullptr;
        if (element) {
            result = *element;
            return true;
        }
        return m_keptElements && index <= INT32_MAX &&
               KVRenderActionObject::GetMember(IndexName(static_cast<int32_t>(index)), result);
    }
    return KVRenderActionObject::GetMemberByKey(key, version, result);
}

bool KVRenderActionArray::SetMemberByKey(const KVRenderActionObject& key, int version, const KVRenderActionObject& value)
{
    int64_t index = IndexOf(key, version);
    if (index >= 0 && index < kMaxLength) {
        const auto at = static_cast<int32_t>(index);
        return SetAtGrow(at, HasWatchList() ? Watched(IndexName(at), value) : value) != nullptr;
    }
    const KVRenderActionObject* name = key.Dereference();
    if ((name->IsString() || name->IsNumeric()) &&
        StoreLooseIndex(name->IsString() ? name->GetStringPayload() : name->ToString(version), value, 0))
        return true;
    if (name->IsString() && name->GetStringPayload() == KVString(u"length") && GetOwner()) {
        const KVRenderActionObject stored = Watched(name->GetStringPayload(), value);
        // A script's store: the value converts as the movie's version does, valueOf included.
        StoreLength(stored, GetOwner()->GetContext().ToNumber(stored));
        return true;
    }
    return KVRenderActionObject::SetMemberByKey(key, version, value);
}

bool KVRenderActionArray::DeleteMember(const KVString& name)
{
    const int64_t index = IndexOfText(name);
    if (index >= 0 && index < GetCount())
        return DeleteAt(static_cast<int32_t>(index));
    return KVRenderActionObject::DeleteMember(name);
}

bool KVRenderActionArray::HasElement(int64_t index) const
{
    return index >= 0 && index < GetCount() && m_elements[static_cast<size_t>(index)].present;
}

bool KVRenderActionArray::IsElementListed(int64_t index) const
{
    return HasElement(index) && !(m_elements[static_cast<size_t>(index)].flags & kMemberHidden);
}

bool KVRenderActionArray::ChangeOwnMemberFlags(const KVString& name, uint16_t clear, uint16_t set)
{
    const int64_t index = IndexOfText(name);
    if (index >= 0 && !IsHole(index < GetCount() ? static_cast<int32_t>(index) : -1)) {
        Element& element = m_elements[static_cast<size_t>(index)];
        element.flags = static_cast<uint16_t>((element.flags & ~clear) | set);
        return true;
    }
    if (name == u"length" && !FindMember(name)) {
        m_lengthFlags = static_cast<uint16_t>((m_lengthFlags & ~clear) | set);
        return true;
    }
    return KVRenderActionObject::ChangeOwnMemberFlags(name, clear, set);
}

void KVRenderActionArray::ChangeAllMemberFlags(uint16_t clear, uint16_t set)
{
    for (Element& element : m_elements)
        if (element.present)
            element.flags = static_cast<uint16_t>((element.flags & ~clear) | set);
    m_lengthFlags = static_cast<uint16_t>((m_lengthFlags & ~clear) | set);
    KVRenderActionObject::ChangeAllMemberFlags(clear, set);
}

void KVRenderActionArray::CollectEnumerableNames(std::vector<KVString>& names) const
{
    // Elements and named members together, in the order their keys were made.
    std::vector<std::pair<uint32_t, KVString>> keys;
    for (int32_t i = 0; i < GetCount(); ++i) {
        const Element& element = m_elements[static_cast<size_t>(i)];
        if (element.present && !(element.flags & kMemberHidden))
            keys.emplace_back(element.order, IndexName(i));
    }
    std::vector<KVString> members;
    KVRenderActionObject::CollectEnumerableNames(members);
    for (KVString& name : members) {
        uint32_t order = 0;
        for (const auto& [known, stamp] : m_memberOrder) {
            if (NamesEqual(known, name))
                order = stamp;
        }
        keys.emplace_back(order, std::move(name));
    }
    // A shown length is listed before every element, as the newest key.
    if (IsLengthListed() && !FindMember(KVString(u"length")))
        keys.emplace_back(UINT32_MAX, KVString(u"length"));
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& key : keys)
        names.push_back(std::move(key.second));
}

void KVRenderActionArray::CollectHeldObjects(std::vector<KVDynamicObject*>& out) const
{
    KVRenderActionObject::CollectHeldObjects(out);
    for (const Element& element : m_elements)
        CollectHeldBy(element.value, out);
    CollectHeldBy(m_lengthOverride, out);
}
