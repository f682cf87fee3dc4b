// The script Array: element storage, index keys and joining.
#include "script/builtins/KVRenderActionArray.h"

#include <algorithm>
#include <cmath>

#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/value/KVActionConversions.h"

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
    m_elements.resize(static_cast<size_t>(count));
}

KVRenderActionObject* KVRenderActionArray::SetAtGrow(int32_t index, const KVRenderActionObject& value)
{
    if (index < 0 || index >= kMaxLength)
        return nullptr;
    ClearLengthOverride();
    if (index >= GetCount())
        m_elements.resize(static_cast<size_t>(index) + 1);
    Element& element = m_elements[static_cast<size_t>(index)];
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
    if (GetCount() < kMaxLength)
        m_elements.emplace_back();
}

void KVRenderActionArray::Prepend(const std::vector<KVRenderActionObject>& values)
{
    if (values.empty() || GetCount() + static_cast<int64_t>(values.size()) > kMaxLength)
        return;
    std::vector<Element> front(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        front[i].value = values[i];
        front[i].present = true;
    }
    m_elements.insert(m_elements.begin(), std::make_move_iterator(front.begin()), std::make_move_iterator(front.end()));
    // Every element is stored again: the moved ones from the last down, then the new ones.
    for (size_t i = m_elements.size(); i-- > values.size();)
        Restamp(m_elements[i]);
    for (size_t i = 0; i < values.size(); ++i)
        Restamp(m_elements[i]);
}

KVRenderActionObject KVRenderActionArray::RemoveLast()
{
    if (m_elements.empty())
        return KVRenderActionObject();
    Element last = std::move(m_elements.back());
    m_elements.pop_back();
    return last.present ? last.value : KVRenderActionObject();
}

KVRenderActionObject KVRenderActionArray::RemoveFirst()
{
    if (m_elements.empty())
        return KVRenderActionObject();
    Element first = std::move(m_elements.front());
    m_elements.erase(m_elements.begin());
    // Each remaining element is stored one place down, holes included.
    for (Element& element : m_elements)
        Restamp(element);
    return first.present ? first.value : KVRenderActionObject();
}

void KVRenderActionArray::Reverse()
{
    std::reverse(m_elements.begin(), m_elements.end());
    // The pairs are swapped from the outside in; a middle element stays as it was.
    size_t count = m_elements.size();
    for (size_t low = 0; count > 1 && low < count - 1 - low; ++low) {
        Restamp(m_elements[low]);
        Restamp(m_elements[count - 1 - low]);
    }
}

void KVRenderActionArray::Splice(int32_t start, int32_t count, const std::vector<KVRenderActionObject>& values)
{
    int32_t size = GetCount();
    start = std::clamp(start, 0, size);
    count = std::clamp(count, 0, size - start);
    if (size - count + static_cast<int64_t>(values.size()) > kMaxLength)
        return;
    auto first = m_elements.begin() + start;
    m_elements.erase(first, first + count);
    std::vector<Element> inserted(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        inserted[i].value = values[i];
        Restamp(inserted[i]);
    }
    m_elements.insert(m_elements.begin() + start, std::make_move_iterator(inserted.begin()),
                      std::make_move_iterator(inserted.end()));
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
    if (given->IsNumeric() && !IsActionNaN(number) && number == std::floor(number) && number >= 0 &&
        number <= kMaxLength) {
        SetLength(static_cast<int32_t>(number));
        return;
    }
    // Anything else reads back as given; the elements follow its 32-bit wrap (none for NaN and
    // negative values), growing with holes or cut.
    SetLength(std::max(WrapToInt32(number), 0));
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

bool KVRenderActionArray::GetMember(const KVString& name, KVRenderActionObject& result)
{
    int64_t index = IndexOfText(name);
    if (index >= 0) {
        KVRenderActionObject* element = index < GetCount() ? GetAt(static_cast<int32_t>(index)) : nullptr;
        if (element) {
            result = *element;
            return true;
        }
        return false;
    }
    if (name == u"length" && m_lengthOverridden) {
        result = m_lengthOverride;
        return true;
    }
    return KVRenderActionObject::GetMember(name, result);
}

bool KVRenderActionArray::SetMember(const KVString& name, const KVRenderActionObject& value, uint16_t flags)
{
    int64_t index = IndexOfText(name);
    if (index >= 0)
        return SetAtGrow(index < kMaxLength ? static_cast<int32_t>(index) : -1, value) != nullptr;
    if (name == u"length") {
        // Without a running script to call valueOf, an object counts as NaN here.
        StoreLength(value, value.Dereference()->AsNumber(8));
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
    if (index >= 0) {
        KVRenderActionObject* element = index < GetCount() ? GetAt(static_cast<int32_t>(index)) : nullptr;
        if (element) {
            result = *element;
            return true;
        }
        return false;
    }
    return KVRenderActionObject::GetMemberByKey(key, version, result);
}

bool KVRenderActionArray::SetMemberByKey(const KVRenderActionObject& key, int version, const KVRenderActionObject& value)
{
    int64_t index = IndexOf(key, version);
    if (index >= 0)
        return SetAtGrow(index < kMaxLength ? static_cast<int32_t>(index) : -1, value) != nullptr;
    const KVRenderActionObject* name = key.Dereference();
    if (name->IsString() && name->GetStringPayload() == KVString(u"length") && GetOwner()) {
        // A script's store: the value converts as the movie's version does, valueOf included.
        StoreLength(value, GetOwner()->GetContext().ToNumber(value));
        return true;
    }
    return KVRenderActionObject::SetMemberByKey(key, version, value);
}

void KVRenderActionArray::CollectEnumerableNames(std::vector<KVString>& names) const
{
    // Elements and named members together, in the order their keys were made.
    std::vector<std::pair<uint32_t, KVString>> keys;
    for (int32_t i = 0; i < GetCount(); ++i) {
        const Element& element = m_elements[static_cast<size_t>(i)];
        if (element.present)
            keys.emplace_back(element.order, KVString::FromUtf8(std::to_string(i)));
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
