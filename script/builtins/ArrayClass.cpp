// The Array class: its methods and "length" on Array.prototype, its allocator and constructor.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/builtins/KVActionNativeTable.h"
#include "script/builtins/KVRenderActionArray.h"
#include "script/interpreter/KVActionClip.h"
#include "script/interpreter/KVActionOperators.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVActionCaseMap.h"
#include "script/value/KVRenderActionVariable.h"
#include "script/value/KVActionConversions.h"

namespace {

void ArrayAllocate(KVRenderActionContext& context, int argumentCount);
void ArrayConstruct(KVRenderActionContext& context, int argumentCount);
void ArrayPush(KVRenderActionContext& context, int argumentCount);
void ArrayPop(KVRenderActionContext& context, int argumentCount);
void ArrayShift(KVRenderActionContext& context, int argumentCount);
void ArrayUnshift(KVRenderActionContext& context, int argumentCount);
void ArrayJoin(KVRenderActionContext& context, int argumentCount);
void ArrayToString(KVRenderActionContext& context, int argumentCount);
void ArrayConcat(KVRenderActionContext& context, int argumentCount);
void ArraySlice(KVRenderActionContext& context, int argumentCount);
void ArraySplice(KVRenderActionContext& context, int argumentCount);
void ArrayReverse(KVRenderActionContext& context, int argumentCount);
void ArraySort(KVRenderActionContext& context, int argumentCount);
void ArraySortOn(KVRenderActionContext& context, int argumentCount);
void GetLength(KVRenderActionObject& self, KVRenderActionObject& result);
bool SetLength(KVRenderActionObject& self, const KVRenderActionObject& value);

constexpr KVActionMethodEntry kArrayMethods[] = {
    {u"allocator", ArrayAllocate, kMemberBuiltIn},
    {u"concat", ArrayConcat, kMemberBuiltIn},
    {u"join", ArrayJoin, kMemberBuiltIn},
    {u"pop", ArrayPop, kMemberBuiltIn},
    {u"push", ArrayPush, kMemberBuiltIn},
    {u"reverse", ArrayReverse, kMemberBuiltIn},
    {u"shift", ArrayShift, kMemberBuiltIn},
    {u"slice", ArraySlice, kMemberBuiltIn},
    {u"sort", ArraySort, kMemberBuiltIn},
    {u"sortOn", ArraySortOn, kMemberBuiltIn},
    {u"splice", ArraySplice, kMemberBuiltIn},
    {u"toString", ArrayToString, kMemberBuiltIn},
    {u"unshift", ArrayUnshift, kMemberBuiltIn},
};

constexpr KVActionPropertyEntry kArrayProperties[] = {
    {u"length", GetLength, SetLength, kMemberBuiltIn},
};

// Sort options of sort() and sortOn().
constexpr int32_t kCaseInsensitive = 1;
constexpr int32_t kDescending = 2;
constexpr int32_t kUniqueSort = 4;
constexpr int32_t kReturnIndexedArray = 8;
constexpr int32_t kNumeric = 16;

// The longest run of indexes read from an object that is not an Array: its "length" is a value a
// script gives, so a huge one must not stall the player.
constexpr int32_t kMostBorrowedElements = 1 << 20;

// The this of an Array method. An Array is worked on directly; any other object (a text too) lends
// its "length" and its indexed members to a working Array, and a method that changes the elements
// hands them back with Return().
class ArrayThis {
public:
    ArrayThis(KVRenderActionContext& context, int argumentCount) : m_context(context)
    {
        KVRenderActionObject* self = context.GetThis() ? context.GetThis()->Dereference() : nullptr;
        if (!self) {
            context.PopArguments(argumentCount);
            return;
        }
        m_object = self;
        m_array = dynamic_cast<KVRenderActionArray*>(self);
        if (m_array)
            return;
        m_working = context.GetRuntime().NewArray();
        m_array = static_cast<KVRenderActionArray*>(m_working.get());
        m_borrowed = BorrowedLength();
        for (int32_t i = 0; i < m_borrowed; ++i) {
            KVRenderActionObject element;
            if (self->IsHeap() && self->GetMemberByKey(KVRenderActionObject(i), context.GetVersion(), element))
                m_array->Append(element);
            else
                m_array->AppendHole();
        }
    }

    KVRenderActionArray* operator->() const { return m_array; }
    explicit operator bool() const { return m_array != nullptr; }
    KVRenderActionArray& Elements() const { return *m_array; }
    // What a method that answers its this pushes: the object it was called on.
    KVRenderActionObject* Self() const { return m_object; }
    // True when the this is no Array and only lent its elements.
    bool IsBorrowed() const { return m_working != nullptr; }

    // What a method hands back to an object that lent its elements: push and splice store the new
    // length, the others leave "length" as it was; indexes past the new end are deleted, but shift
    // and unshift leave them.
    enum class Handback { kElements, kElementsAndLength, kKeepPastEnd };

    // Writes a working Array's elements back to the object it was borrowed from.
    void Return(Handback handback = Handback::kElements)
    {
        if (!m_working || !m_object->IsHeap())
            return;
        const int version = m_context.GetVersion();
        const int32_t count = m_array->GetCount();
        const int32_t end = handback == Handback::kKeepPastEnd ? count : std::max(count, m_borrowed);
        for (int32_t i = 0; i < end; ++i) {
            KVRenderActionObject* element = i < count ? m_array->GetAt(i) : nullptr;
            if (element)
                m_object->SetMemberByKey(KVRenderActionObject(i), version, *element);
            else
                m_object->DeleteMember(KVString(std::to_string(i).c_str()));
        }
        if (handback == Handback::kElementsAndLength)
            m_object->SetMember(KVString(u"length"), KVRenderActionObject(count), 0);
    }

private:
    int32_t BorrowedLength() const
    {
        KVRenderActionObject length;
        if (m_object->IsString())
            return std::min(m_object->GetStringPayload().GetLength(), kMostBorrowedElements);
        if (!m_object->IsHeap())
            return 0;
        // An Array's length is no length of the objects that inherit from it, for these methods.
        KVRenderActionObject* holder = m_object->Dereference();
        for (int depth = 0; holder && depth < 256 && !holder->FindMember(KVString(u"length")); ++depth) {
            holder = holder->GetProto();
            if (dynamic_cast<KVRenderActionArray*>(holder))
                return 0;
        }
        if (!m_object->GetMember(KVString(u"length"), length))
            return 0;
        return std::clamp(WrapToInt32(m_context.ToNumber(length)), 0, kMostBorrowedElements);
    }

    KVRenderActionContext& m_context;
    KVRenderActionObject* m_object = nullptr;
    KVRenderActionArray* m_array = nullptr;
    KVActionRef m_working;
    int32_t m_borrowed = 0;
};

std::vector<KVRenderActionObject> PopAll(KVRenderActionContext& context, int argumentCount)
{
    std::vector<KVRenderActionObject> values;
    while (argumentCount > 0)
        values.push_back(context.PopArgument(argumentCount));
    return values;
}

// An Array whose length a script set negative: push, unshift, pop, shift and splice count from that
// length in 32 bits (wrapping), store what lands below index 0 as members of that name, and write
// the length they reach.
int32_t Wrapped(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

void StoreIndex(KVRenderActionContext& context, KVRenderActionArray& array, int64_t index,
                const KVRenderActionObject& value)
{
    array.SetMemberByKey(KVRenderActionObject(Wrapped(index)), context.GetVersion(), value);
}

KVRenderActionObject TakeIndex(KVRenderActionContext& context, KVRenderActionArray& array, int64_t index)
{
    KVRenderActionObject taken;
    const KVRenderActionObject key(Wrapped(index));
    if (!array.GetMemberByKey(key, context.GetVersion(), taken))
        taken.SetUndefined();
    array.DeleteMember(context.ToString(key));
    return taken;
}

void StoreLength(KVRenderActionArray& array, int64_t length)
{
    array.SetMember(KVString(u"length"), KVRenderActionObject(Wrapped(length)), 0);
}

void AppendSpread(KVRenderActionArray& target, const KVRenderActionObject& value)
{
    auto* source = dynamic_cast<KVRenderActionArray*>(const_cast<KVRenderActionObject*>(value.Dereference()));
    if (!source) {
        target.Append(value);
        return;
    }
    int32_t count = source->GetCount();
    for (int32_t i = 0; i < count; ++i) {
        if (KVRenderActionObject* element = source->GetAt(i))
            target.Append(KVRenderActionObject(*element));
        else
            target.AppendHole();
    }
}

void ArrayAllocate(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVActionRef array = context.GetRuntime().NewArray();
    context.GetStack().PushReference(array.get());
}

// Array(...): one numeric argument gives that many holes; otherwise the arguments are the elements.
void ArrayConstruct(KVRenderActionContext& context, int argumentCount)
{
    // With new, or super(...) in a subclass, the array being made is filled; called as a function
    // (Array.call(a, ...) too) the answer is a new array.
    auto* self = dynamic_cast<KVRenderActionArray*>(context.GetThisOfType(kActionArray));
    KVRenderActionVariable* madeBy = self ? self->FindMember(KVString(u"__constructor__")) : nullptr;
    KVRenderActionObject* arrayClass = context.GetRuntime().GetClass(KVString(u"Array"));
    if (!context.IsNativeSuperCall() && (!madeBy || madeBy->GetValue().Dereference() != arrayClass))
        self = nullptr;
    KVActionRef made;
    if (!self) {
        made = context.GetRuntime().NewArray();
        self = static_cast<KVRenderActionArray*>(made.get());
    }
    std::vector<KVRenderActionObject> values = PopAll(context, argumentCount);
    if (values.size() == 1 && values[0].IsNumeric()) {
        // A negative length is kept as given, with no elements.
        int32_t length = TruncateToInt32(values[0].AsNumber(context.GetVersion()));
        self->SetLength(length);
        if (length < 0)
            self->SetMember(KVString(u"length"), KVRenderActionObject(length));
    } else {
        for (const KVRenderActionObject& value : values)
            self->Append(value);
    }
    if (made)
        context.GetStack().PushReference(made.get());
}

// Array.prototype.push
void ArrayPush(KVRenderActionContext& context, int argumentCount)
{
    ArrayThis self(context, argumentCount);
    if (!self)
        return;
    if (int32_t length = 0; !self.IsBorrowed() && self->GetNegativeLength(length)) {
        const std::vector<KVRenderActionObject> values = PopAll(context, argumentCount);
        for (size_t i = 0; i < values.size(); ++i)
            StoreIndex(context, self.Elements(), int64_t{length} + static_cast<int64_t>(i), values[i]);
        StoreLength(self.Elements(), int64_t{length} + static_cast<int64_t>(values.size()));
        context.GetStack().PushInteger(Wrapped(int64_t{length} + static_cast<int64_t>(values.size())));
        return;
    }
    for (const KVRenderActionObject& value : PopAll(context, argumentCount))
        self->Append(value);
    self.Return(ArrayThis::Handback::kElementsAndLength);
    context.GetStack().PushInteger(self->GetCount());
}

// Array.prototype.pop
void ArrayPop(KVRenderActionContext& context, int argumentCount)
{
    ArrayThis self(context, argumentCount);
    if (!self)
        return;
    context.PopArguments(argumentCount);
    if (int32_t length = 0; !self.IsBorrowed() && self->GetNegativeLength(length)) {
        KVRenderActionObject last = TakeIndex(context, self.Elements(), int64_t{length} - 1);
        StoreLength(self.Elements(), int64_t{length} - 1);
        context.GetStack().PushValue(last);
        return;
    }
    KVRenderActionObject last = self->RemoveLast();
    self.Return();
    context.GetStack().PushValue(last);
}

// Array.prototype.shift
void ArrayShift(KVRenderActionContext& context, int argumentCount)
{
    ArrayThis self(context, argumentCount);
    if (!self)
        return;
    context.PopArguments(argumentCount);
    if (int32_t length = 0; !self.IsBorrowed() && self->GetNegativeLength(length)) {
        TakeIndex(context, self.Elements(), int64_t{length} - 1);
        StoreLength(self.Elements(), int64_t{length} - 1);
        context.GetStack().Push();
        return;
    }
    KVRenderActionObject first = self->RemoveFirst();
    self.Return(ArrayThis::Handback::kKeepPastEnd);
    context.GetStack().PushValue(first);
}

// Array.prototype.unshift
void ArrayUnshift(KVRenderActionContext& context, int argumentCount)
{
    ArrayThis self(context, argumentCount);
    if (!self)
        return;
    if (int32_t length = 0; !self.IsBorrowed() && self->GetNegativeLength(length)) {
        const std::vector<KVRenderActionObject> values = PopAll(context, argumentCount);
        for (size_t i = 0; i < values.size(); ++i)
            StoreIndex(context, self.Elements(), static_cast<int64_t>(i), values[i]);
        StoreLength(self.Elements(), int64_t{length} + static_cast<int64_t>(values.size()));
        context.GetStack().PushInteger(Wrapped(int64_t{length} + static_cast<int64_t>(values.size())));
        return;
    }
    self->Prepend(PopAll(context, argumentCount));
    self.Return(ArrayThis::Handback::kKeepPastEnd);
    context.GetStack().PushInteger(self->GetCount());
}

// Array.prototype.join
void ArrayJoin(KVRenderActionContext& context, int argumentCount)
{
    ArrayThis self(context, argumentCount);
    if (!self)
        return;
    KVString separator(u",");
    if (argumentCount > 0) {
        // A separator that is given is used as its text, undefined included.
        KVRenderActionObject value = context.PopArgument(argumentCount);
        separator = context.ToString(value);
    }
    context.PopArguments(argumentCount);
    context.GetStack().PushString(self->Join(context, separator));
}

// Array.prototype.toString
void ArrayToString(KVRenderActionContext& context, int argumentCount)
{
    ArrayThis self(context, argumentCount);
    if (!self)
        return;
    context.PopArguments(argumentCount);
    context.GetStack().PushString(self->Join(context, KVString(u",")));
}

// Array.prototype.concat
void ArrayConcat(KVRenderActionContext& context, int argumentCount)
{
    ArrayThis self(context, argumentCount);
    if (!self)
        return;
    KVActionRef result = context.GetRuntime().NewArray();
    auto* target = static_cast<KVRenderActionArray*>(result.get());
    // A primitive this, a text, number or boolean boxed in its object, a function or a clip is one
    // value of the result; any other object lends its elements.
    KVRenderActionObject* own = self.Self();
    if (self.IsBorrowed() && (!own->IsScriptObject() || own->IsFunction() || own->AsClip()))
        target->Append(*self.Self());
    else
        AppendSpread(*target, KVRenderActionObject::Reference(&self.Elements()));
    for (const KVRenderActionObject& value : PopAll(context, argumentCount))
        AppendSpread(*target, value);
    context.GetStack().PushReference(result.get());
}

int32_t IndexArgument(KVRenderActionContext& context, int& argumentCount, int32_t fallback)
{
    if (argumentCount <= 0)
        return fallback;
    KVRenderActionObject value = context.PopArgument(argumentCount);
    if (value.IsUndefined())
        return fallback;
    // Positions wrap to 32 bits, NaN and the infinities giving 0.
    return WrapToInt32(context.ToNumber(value));
}

// Array.prototype.slice: negative positions count from the end.
void ArraySlice(KVRenderActionContext& context, int argumentCount)
{
    ArrayThis self(context, argumentCount);
    if (!self)
        return;
    int64_t count = self->GetCount();
    int64_t start = IndexArgument(context, argumentCount, 0);
    int64_t end = IndexArgument(context, argumentCount, static_cast<int32_t>(count));
    context.PopArguments(argumentCount);
    if (start < 0)
        start = std::max<int64_t>(0, start + count);
    if (end < 0)
        end = std::max<int64_t>(0, end + count);
    start = std::min(start, count);
    end = std::min(end, count);
    KVActionRef result = context.GetRuntime().NewArray();
    auto* target = static_cast<KVRenderActionArray*>(result.get());
    for (int64_t i = start; i < end; ++i) {
        if (KVRenderActionObject* element = self->GetAt(static_cast<int32_t>(i)))
            target->Append(KVRenderActionObject(*element));
        else
            target->AppendHole();
    }
    context.GetStack().PushReference(result.get());
}

// Array.prototype.splice: answers the removed elements.
void ArraySplice(KVRenderActionContext& context, int argumentCount)
{
    ArrayThis self(context, argumentCount);
    if (!self)
        return;
    // Without arguments, or with a start or a count given as undefined, nothing is spliced.
    bool undefinedGiven = false;
    for (int i = 0; i < std::min(argumentCount, 2); ++i)
        undefinedGiven = undefinedGiven || context.GetStack().Peek(i)->Dereference()->IsUndefined();
    if (argumentCount == 0 || undefinedGiven) {
        context.PopArguments(argumentCount);
        context.GetStack().Push();
        return;
    }
    if (int32_t length = 0; !self.IsBorrowed() && self->GetNegativeLength(length)) {
        // Positions and counts wrap to 32 bits too; no element is there, only members that
        // earlier calls stored under index names.
        int32_t start = IndexArgument(context, argumentCount, 0);
        start = start < 0 ? std::max(Wrapped(int64_t{length} + start), 0) : std::min(start, length);
        const int32_t remove = std::min(IndexArgument(context, argumentCount, Wrapped(int64_t{length} - start)),
                                        Wrapped(int64_t{length} - start));
        const std::vector<KVRenderActionObject> inserted = PopAll(context, argumentCount);
        if (remove < 0) {
            context.GetStack().Push();
            return;
        }
        KVActionRef removed = context.GetRuntime().NewArray();
        auto* target = static_cast<KVRenderActionArray*>(removed.get());
        target->SetLength(remove);
        for (KVRenderActionVariable* member = self->GetFirstMember(); member; member = member->GetNext()) {
            char* end = nullptr;
            const std::string name = member->GetName().ToUtf8();
            const long long index = std::strtoll(name.c_str(), &end, 10);
            const int64_t offset = Wrapped(index - start);
            if (!name.empty() && *end == 0 && offset >= 0 && offset < target->GetCount())
                target->SetAtGrow(static_cast<int32_t>(offset), member->GetValue());
        }
        for (size_t i = 0; i < inserted.size(); ++i)
            StoreIndex(context, self.Elements(), int64_t{start} + static_cast<int64_t>(i), inserted[i]);
        StoreLength(self.Elements(), int64_t{length} - remove + static_cast<int64_t>(inserted.size()));
        context.GetStack().PushReference(removed.get());
        return;
    }
    int64_t count = self->GetCount();
    int64_t start = IndexArgument(context, argumentCount, 0);
    if (start < 0)
        start = std::max<int64_t>(0, start + count);
    start = std::min(start, count);
    int64_t remove = argumentCount > 0 ? IndexArgument(context, argumentCount, static_cast<int32_t>(count - start))
                                       : count - start;
    std::vector<KVRenderActionObject> inserted = PopAll(context, argumentCount);
    if (remove < 0) {
        context.GetStack().Push();
        return;
    }
    remove = std::min(remove, count - start);
    KVActionRef removed = context.GetRuntime().NewArray();
    auto* target = static_cast<KVRenderActionArray*>(removed.get());
    for (int64_t i = start; i < start + remove; ++i) {
        if (KVRenderActionObject* element = self->GetAt(static_cast<int32_t>(i)))
            target->Append(KVRenderActionObject(*element));
        else
            target->AppendHole();
    }
    self->Splice(static_cast<int32_t>(start), static_cast<int32_t>(remove), inserted);
    self.Return(ArrayThis::Handback::kElementsAndLength);
    context.GetStack().PushReference(removed.get());
}

// Array.prototype.reverse
void ArrayReverse(KVRenderActionContext& context, int argumentCount)
{
    ArrayThis self(context, argumentCount);
    if (!self)
        return;
    context.PopArguments(argumentCount);
    self->Reverse();
    self.Return();
    context.GetStack().PushReference(self.Self());
}

// CASEINSENSITIVE compares texts in lower case, letters beyond A-Z included.
void FoldSortCase(KVString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        char16_t folded = FoldNameCase(text[i]);
        if (folded != text[i])
            text.SetAt(i, folded);
    }
}

// The value of a sortOn field: a member the element holds itself. A member its prototypes hold,
// or a getter of addProperty, reads as undefined and runs nothing; members the object answers
// itself (a clip's properties, an Array's length) are read.
KVRenderActionObject SortField(KVRenderActionObject& element, const KVString& name)
{
    KVRenderActionObject value;
    if (KVRenderActionVariable* own = element.FindMember(name)) {
        if (own->GetValue().GetType() != kActionScriptProperty)
            element.GetMember(name, value);
        return value;
    }
    if (KVRenderActionVariable* inherited = element.FindMemberDeep(name);
        inherited && inherited->GetValue().GetType() != kActionNativeProperty)
        return value;
    element.GetMember(name, value);
    return value;
}

// The ascending order of two elements (a hole reads as undefined). For sort, DESCENDING reverses
// the sorted result afterwards, so elements that compare equal keep the order the sort left them
// in; sortOn reverses each comparison instead.
struct SortOrder {
    KVRenderActionContext& context;
    KVRenderActionObject compare;     // a script or native function, or undefined
    std::vector<KVString> fields;     // sortOn: compared one after another until two differ
    int32_t options = 0;
    std::vector<int32_t> fieldOptions; // sortOn: the options of each field
    bool sortOn = false;
    bool allEqual = false;            // sort given an object that is no function

    int CompareValues(const KVRenderActionObject& x, const KVRenderActionObject& y, int32_t options)
    {
        if (allEqual)
            return 0;
        if (compare.Dereference()->IsFunction()) {
            KVRenderActionObject answer;
            context.CallWithArguments(compare, nullptr, {x, y}, answer);
            double number = context.ToNumber(answer);
            return IsActionNaN(number) || number == 0 ? 0 : (number < 0 ? -1 : 1);
        }
        // NUMERIC orders two numbers by value (NaN after every other number); any other pair
        // still compares as texts.
        if ((options & kNumeric) && x.Dereference()->IsNumeric() && y.Dereference()->IsNumeric()) {
            double p = context.ToNumber(x);
            double q = context.ToNumber(y);
            if (IsActionNaN(p) || IsActionNaN(q))
                return IsActionNaN(p) == IsActionNaN(q) ? 0 : (IsActionNaN(p) ? 1 : -1);
            return p < q ? -1 : (p > q ? 1 : 0);
        }
        KVString p = context.ToString(x);
        KVString q = context.ToString(y);
        if (options & kCaseInsensitive) {
            FoldSortCase(p);
            FoldSortCase(q);
        }
        int result = CompareTexts(p, q);
        return result < 0 ? -1 : (result > 0 ? 1 : 0);
    }

    // A primitive element's text and number, taken once: converting it runs no script, and an
    // already sorted array costs the quicksort a comparison for every pair.
    struct Key {
        bool cached = false;
        bool numeric = false;
        bool present = false;
        uint32_t type = kActionUndefined;
        double number = 0;
        KVString text;  // as compared (lower case for CASEINSENSITIVE)
        KVString exact; // as written, which tells two equal texts apart
    };

    // Two elements that no script can tell apart, wherever the sort puts them.
    static bool Identical(const Key& x, const Key& y)
    {
        if (x.present != y.present || x.numeric != y.numeric || x.exact != y.exact)
            return false;
        if (!x.numeric)
            return x.type == y.type;
        return std::memcmp(&x.number, &y.number, sizeof(double)) == 0;
    }

    Key KeyOf(const KVRenderActionArray::Element& element)
    {
        Key key;
        const KVRenderActionObject* value = element.present ? element.value.Dereference() : nullptr;
        if (compare.Dereference()->IsFunction() || sortOn || allEqual || (value && value->IsHeap()))
            return key;
        KVRenderActionObject plain = value ? *value : KVRenderActionObject();
        key.cached = true;
        key.present = element.present;
        key.type = plain.GetType();
        key.numeric = plain.IsNumeric();
        key.number = key.numeric ? context.ToNumber(plain) : 0;
        key.text = context.ToString(plain);
        key.exact = key.text;
        if (options & kCaseInsensitive)
            FoldSortCase(key.text);
        return key;
    }

    int CompareKeys(const Key& x, const Key& y) const
    {
        if ((options & kNumeric) && x.numeric && y.numeric) {
            const bool xNaN = IsActionNaN(x.number);
            const bool yNaN = IsActionNaN(y.number);
            if (xNaN || yNaN)
                return xNaN == yNaN ? 0 : (xNaN ? 1 : -1);
            return x.number < y.number ? -1 : (x.number > y.number ? 1 : 0);
        }
        int result = CompareTexts(x.text, y.text);
        return result < 0 ? -1 : (result > 0 ? 1 : 0);
    }

    int Compare(const KVRenderActionArray::Element& a, const KVRenderActionArray::Element& b)
    {
        if (context.IsUnwinding())
            return 0;
        KVRenderActionObject x = a.present ? a.value : KVRenderActionObject();
        KVRenderActionObject y = b.present ? b.value : KVRenderActionObject();
        if (!sortOn)
            return CompareValues(x, y, options);
        // sortOn compares two objects field by field; any other pair by the values themselves.
        if (x.Dereference()->IsPrimitive() || y.Dereference()->IsPrimitive()) {
            int result = CompareValues(x, y, options);
            return (options & kDescending) ? -result : result;
        }
        int result = 0;
        for (size_t i = 0; i < fields.size(); ++i) {
            KVRenderActionObject fx = SortField(*x.Dereference(), fields[i]);
            KVRenderActionObject fy = SortField(*y.Dereference(), fields[i]);
            result = CompareValues(fx, fy, fieldOptions[i]);
            if (fieldOptions[i] & kDescending)
                result = -result;
            if (result != 0 || context.IsUnwinding())
                break;
        }
        return result;
    }
};

// Sorts the slot numbers with the players' quicksort: the first slot of a range is the pivot,
// one scan climbs over smaller slots up to where the other stopped, one descends over the rest
// down to the pivot, and the left part is sorted before the right. The order of the comparisons
// is visible to a compare function, so it is kept; a compare function that answers a pair
// differently each time cannot stall the scans.
template <typename Compare>
void QuickSort(std::vector<size_t>& slots, Compare compare)
{
    if (slots.size() < 2)
        return;
    std::vector<std::pair<size_t, size_t>> ranges{{0, slots.size() - 1}};
    while (!ranges.empty()) {
        auto [low, high] = ranges.back();
        ranges.pop_back();
        size_t pivot = slots[low];
        size_t i = low + 1;
        size_t j = high;
        bool swapped = false;
        for (;;) {
            size_t startI = i, startJ = j;
            while (i < j && compare(pivot, slots[i]) > 0)
                ++i;
            while (j > low && compare(pivot, slots[j]) <= 0)
                --j;
            if (swapped && i == startI && j == startJ) {
                ++i;
                --j;
            }
            if (i >= j)
                break;
            std::swap(slots[i], slots[j]);
            swapped = true;
        }
        std::swap(slots[low], slots[j]);
        if (j + 1 < high)
            ranges.emplace_back(j + 1, high);
        if (j > low + 1)
            ranges.emplace_back(low, j - 1);
    }
}

// When every element is a primitive, no script sees the comparisons and only the final order
// counts; when elements that compare equal are also identical, any sort gives the quicksort's
// array. False when the elements do not allow it (equal ones that differ, or that the indexes
// of RETURNINDEXEDARRAY tell apart; NUMERIC over numbers and texts mixed).
bool SortWithoutScript(std::vector<size_t>& slots, const std::vector<SortOrder::Key>& keys, const SortOrder& order)
{
    size_t numbers = 0;
    for (const SortOrder::Key& key : keys) {
        if (!key.cached)
            return false;
        numbers += key.numeric ? 1 : 0;
    }
    if ((order.options & kNumeric) && numbers != 0 && numbers != keys.size())
        return false;
    std::vector<size_t> candidate = slots;
    std::sort(candidate.begin(), candidate.end(),
              [&](size_t a, size_t b) { return order.CompareKeys(keys[a], keys[b]) < 0; });
    for (size_t i = 1; i < candidate.size(); ++i) {
        const SortOrder::Key& x = keys[candidate[i - 1]];
        const SortOrder::Key& y = keys[candidate[i]];
        if (order.CompareKeys(x, y) == 0 && ((order.options & kReturnIndexedArray) || !SortOrder::Identical(x, y)))
            return false;
    }
    slots.swap(candidate);
    return true;
}

// Sorts the array's elements, or with UNIQUESORT answers 0 and leaves them when two compare
// equal, or with RETURNINDEXEDARRAY answers the sorted order as indexes and leaves them.
void SortElements(ArrayThis& self, SortOrder& order)
{
    KVRenderActionArray& array = self.Elements();
    KVActionRef keep(&array);
    KVRenderActionContext& context = order.context;
    // Sort a copy: a compare function may change the array while the sort runs.
    std::vector<KVRenderActionArray::Element> elements = array.GetElements();
    std::vector<size_t> sorted(elements.size());
    for (size_t i = 0; i < sorted.size(); ++i)
        sorted[i] = i;
    std::vector<SortOrder::Key> keys;
    keys.reserve(elements.size());
    for (const auto& element : elements)
        keys.push_back(order.KeyOf(element));
    auto compare = [&](size_t a, size_t b) {
        if (keys[a].cached && keys[b].cached)
            return order.CompareKeys(keys[a], keys[b]);
        return order.Compare(elements[a], elements[b]);
    };
    if (!SortWithoutScript(sorted, keys, order))
        QuickSort(sorted, compare);
    if (context.IsUnwinding()) {
        self.Return();
        context.GetStack().PushReference(self.Self());
        return;
    }
    if (order.options & kUniqueSort) {
        for (size_t i = 1; i < sorted.size(); ++i) {
            if (compare(sorted[i - 1], sorted[i]) == 0) {
                context.GetStack().PushInteger(0);
                return;
            }
        }
    }
    if ((order.options & kDescending) && !order.sortOn)
        std::reverse(sorted.begin(), sorted.end());
    if (order.options & kReturnIndexedArray) {
        KVActionRef indexes = context.GetRuntime().NewArray();
        auto* target = static_cast<KVRenderActionArray*>(indexes.get());
        for (size_t index : sorted)
            target->Append(KVRenderActionObject(static_cast<int32_t>(index)));
        context.GetStack().PushReference(indexes.get());
        return;
    }
    // Each place takes its sorted value as a plain assignment: keys keep their order and flags.
    array.SetLength(static_cast<int32_t>(elements.size()));
    for (size_t i = 0; i < sorted.size(); ++i)
        array.AssignAt(static_cast<int32_t>(i), elements[sorted[i]]);
    self.Return();
        context.GetStack().PushReference(self.Self());
}

// Sort options are read from numbers only; any other value means none.
int32_t SortOptions(KVRenderActionContext& context, const KVRenderActionObject& value)
{
    return value.Dereference()->IsNumeric() ? TruncateToInt32(context.ToNumber(value)) : 0;
}

// Array.prototype.sort(compare, options) or sort(options). The options are the second argument
// when it is a number, else the first.
void ArraySort(KVRenderActionContext& context, int argumentCount)
{
    ArrayThis self(context, argumentCount);
    if (!self)
        return;
    SortOrder order{context, {}, {}, 0, {}, false, false};
    if (argumentCount > 0) {
        KVRenderActionObject first = context.PopArgument(argumentCount);
        KVRenderActionObject second = context.PopArgument(argumentCount);
        context.PopArguments(argumentCount);
        KVRenderActionObject* target = first.Dereference();
        KVActionClip* clip = target->AsClip();
        if (target->IsFunction()) {
            order.compare = first;
        } else if (!target->IsNumeric()) {
            // Any other object compares every pair as equal: the elements keep their order and
            // only the options act. A primitive or a removed clip sorts nothing.
            if (target->IsPrimitive() || (clip && clip->IsClipRemoved()))
                return;
            order.allEqual = true;
        }
        order.options = SortOptions(context, second.Dereference()->IsNumeric() ? second : first);
    }
    SortElements(self, order);
}

// Array.prototype.sortOn(field, options): the field a name (any value but an Array, by its text),
// or an Array of names compared one after another. With one name, only a number gives options. With names, a primitive gives every
// field the same options, an Array as long as the names gives each field its own, and anything
// else none. The first field's options say whether the sort is unique or answers indexes.
void ArraySortOn(KVRenderActionContext& context, int argumentCount)
{
    // Without a field there is nothing to sort on, and no answer.
    if (argumentCount <= 0)
        return;
    ArrayThis self(context, argumentCount);
    if (!self)
        return;
    KVRenderActionObject field = context.PopArgument(argumentCount);
    KVRenderActionObject options = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    SortOrder order{context, {}, {}, 0, {}, true, false};
    KVRenderActionObject* fieldValue = field.Dereference();
    if (auto* names = dynamic_cast<KVRenderActionArray*>(fieldValue)) {
        for (const auto& name : names->GetElements())
            order.fields.push_back(context.ToString(name.present ? name.value : KVRenderActionObject()));
        if (order.fields.empty()) {
            context.GetStack().PushReference(self.Self());
            return;
        }
        order.fieldOptions.assign(order.fields.size(), 0);
        KVRenderActionObject* optionsValue = options.Dereference();
        if (auto* list = dynamic_cast<KVRenderActionArray*>(optionsValue)) {
            const auto& entries = list->GetElements();
            if (entries.size() == order.fields.size()) {
                for (size_t i = 0; i < entries.size(); ++i) {
                    KVRenderActionObject entry = entries[i].present ? entries[i].value : KVRenderActionObject();
                    order.fieldOptions[i] = TruncateToInt32(context.ToNumber(entry));
                }
            }
        } else if (optionsValue->IsPrimitive()) {
            order.fieldOptions.assign(order.fields.size(), TruncateToInt32(context.ToNumber(options)));
        }
    } else {
        // Any other value, an object too, names one field by its text.
        order.fields.push_back(context.ToString(field));
        order.fieldOptions.push_back(SortOptions(context, options));
    }
    order.options = order.fieldOptions.front();
    SortElements(self, order);
}

// An object that inherits from an Array reads that Array's length.
void GetLength(KVRenderActionObject& self, KVRenderActionObject& result)
{
    constexpr int kDeepestChain = 256;
    KVRenderActionObject* holder = self.Dereference();
    for (int depth = 0; holder && depth < kDeepestChain; ++depth) {
        if (auto* array = dynamic_cast<KVRenderActionArray*>(holder)) {
            if (array != self.Dereference() && array->GetMember(KVString(u"length"), result))
                return;
            result.SetInteger(array->GetCount());
            return;
        }
        holder = holder->IsHeap() ? holder->GetProto() : nullptr;
    }
}

bool SetLength(KVRenderActionObject& self, const KVRenderActionObject& value)
{
    auto* array = dynamic_cast<KVRenderActionArray*>(self.Dereference());
    return array && array->SetMember(KVString(u"length"), value, 0);
}

} // namespace

std::span<const KVActionMethodEntry> ArrayMethodEntries()
{
    return kArrayMethods;
}

void InstallArrayClass(KVActionRuntime& runtime)
{
    KVActionRef prototype = NewClassPrototype(runtime);
    InstallMethods(*prototype, kArrayMethods);
    InstallProperties(*prototype, kArrayProperties);
    MarkUnlisted(*prototype, u"length");
    runtime.SetTypePrototype(kActionArray, prototype.get());
    KVRenderActionObject* constructor = DefineGlobalClass(runtime, u"Array", ArrayConstruct, *prototype);
    constexpr struct {
        const char16_t* name;
        int32_t value;
    } kOptions[] = {{u"CASEINSENSITIVE", 1}, {u"DESCENDING", 2}, {u"UNIQUESORT", 4}, {u"RETURNINDEXEDARRAY", 8},
                    {u"NUMERIC", 16}};
    // The sort options are plain members of the class: listed, writable and deletable.
    for (const auto& option : kOptions)
        constructor->SetMember(KVString(option.name), KVRenderActionObject(option.value), 0);
}
