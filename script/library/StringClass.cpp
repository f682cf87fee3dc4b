// The String class: text methods for string values and String objects, its allocator and constructor.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/builtins/KVRenderActionArray.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/library/KVActionCaseMap.h"
#include "script/library/KVRenderActionString.h"
#include "script/value/KVActionConversions.h"
#include "script/value/KVRenderActionVariable.h"

namespace {

void StringAllocate(KVRenderActionContext& context, int argumentCount);
void StringConstruct(KVRenderActionContext& context, int argumentCount);
void StringCharAt(KVRenderActionContext& context, int argumentCount);
void StringCharCodeAt(KVRenderActionContext& context, int argumentCount);
void StringConcat(KVRenderActionContext& context, int argumentCount);
void StringFromCharCode(KVRenderActionContext& context, int argumentCount);
void StringIndexOf(KVRenderActionContext& context, int argumentCount);
void StringLastIndexOf(KVRenderActionContext& context, int argumentCount);
void StringSlice(KVRenderActionContext& context, int argumentCount);
void StringSplit(KVRenderActionContext& context, int argumentCount);
void StringSubstr(KVRenderActionContext& context, int argumentCount);
void StringSubstring(KVRenderActionContext& context, int argumentCount);
void StringToLowerCase(KVRenderActionContext& context, int argumentCount);
void StringToUpperCase(KVRenderActionContext& context, int argumentCount);
void StringToString(KVRenderActionContext& context, int argumentCount);
void StringLength(KVRenderActionObject& self, KVRenderActionObject& result);
bool StringLengthSet(KVRenderActionObject& self, const KVRenderActionObject& value);

constexpr KVActionMethodEntry kStringMethods[] = {
    {u"allocator", StringAllocate, kMemberBuiltIn},
    {u"charAt", StringCharAt, kMemberBuiltIn},
    {u"charCodeAt", StringCharCodeAt, kMemberBuiltIn},
    {u"concat", StringConcat, kMemberBuiltIn},
    {u"indexOf", StringIndexOf, kMemberBuiltIn},
    {u"lastIndexOf", StringLastIndexOf, kMemberBuiltIn},
    {u"slice", StringSlice, kMemberHidden},
    {u"split", StringSplit, kMemberBuiltIn},
    {u"substr", StringSubstr, kMemberBuiltIn},
    {u"substring", StringSubstring, kMemberBuiltIn},
    {u"toLowerCase", StringToLowerCase, kMemberBuiltIn},
    {u"toUpperCase", StringToUpperCase, kMemberBuiltIn},
    // A String object's own text; Object's would answer "[object Object]".
    {u"toString", StringToString, kMemberBuiltIn},
    {u"valueOf", StringToString, kMemberBuiltIn},
};

// fromCharCode is a member of String alone: texts do not reach it.
constexpr KVActionMethodEntry kStringStaticMethods[] = {
    {u"fromCharCode", StringFromCharCode, kMemberBuiltIn},
};

constexpr KVActionPropertyEntry kStringProperties[] = {
    {u"length", StringLength, StringLengthSet, kMemberBuiltIn},
};

// The text of the string this method runs on, or null when this is no string.
const KVString* ThisString(KVRenderActionContext& context)
{
    KVRenderActionObject* self = context.GetThisOfType(kActionString);
    return self ? &self->GetStringPayload() : nullptr;
}

// The text the text methods work on: a string's own, or any other this converted to text (its
// toString runs) into the holder; null only without a this.
const KVString* ThisText(KVRenderActionContext& context, KVString& holder)
{
    if (const KVString* text = ThisString(context))
        return text;
    KVRenderActionObject* self = context.GetThis();
    if (!self)
        return nullptr;
    holder = context.ToString(*self);
    return &holder;
}

// A method's this text and its first two arguments; arguments past the second are dropped.
struct TwoArguments {
    TwoArguments(KVRenderActionContext& context, int argumentCount)
        : text(ThisText(context, holder)), hasFirst(argumentCount > 0), first(context.PopArgument(argumentCount)),
          hasSecond(argumentCount > 0), second(context.PopArgument(argumentCount))
    {
        context.PopArguments(argumentCount);
    }

    KVString holder; // this converted to text, when it is no string
    const KVString* text;
    bool hasFirst;
    KVRenderActionObject first;
    bool hasSecond;
    KVRenderActionObject second;
};

// Indexes wrap modulo 2^32 and NaN counts as 0, as players convert them.
int32_t Converted(KVRenderActionContext& context, const KVRenderActionObject& value)
{
    return WrapToInt32(context.ToNumber(value));
}

// Version 5 movies see older String methods: charCodeAt past the end reads the terminating zero,
// and split has older separator and limit rules.
// The version-5 rules of the text methods hold for that version alone: older movies follow the
// later rules.
bool IsVersion5(const KVRenderActionContext& context)
{
    return context.GetVersion() == 5;
}

// Whether an optional argument counts as given: an undefined one counts as missing.
bool Given(const KVRenderActionContext&, bool present, const KVRenderActionObject& value)
{
    return present && !value.IsUndefined();
}

// Mid with 64-bit bounds: a negative start counts as 0 and the count is cut to what remains.
KVString Mid(const KVString& text, int64_t start, int64_t count)
{
    int64_t length = text.GetLength();
    start = std::clamp<int64_t>(start, 0, length);
    count = std::clamp<int64_t>(count, 0, length - start);
    return text.Mid(static_cast<int>(start), static_cast<int>(count));
}

KVString FromView(std::u16string_view view)
{
    return KVString(view.data(), static_cast<int>(view.size()));
}

// The text indexOf and lastIndexOf look for; false when there is nothing to search in, or nothing
// to search for (no answer then).
bool TakeSearchText(KVRenderActionContext& context, const TwoArguments& call, KVString& needle)
{
    if (!call.text || !call.hasFirst)
        return false;
    needle = context.ToString(call.first);
    return true;
}

void PushIndex(KVRenderActionContext& context, size_t found)
{
    context.GetStack().PushInteger(found == std::u16string_view::npos ? -1 : static_cast<int32_t>(found));
}

void StringAllocate(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVActionRef text = context.GetRuntime().Create<KVRenderActionString>();
    context.GetStack().PushReference(text.get());
}

// String(value): sets a new String object's text; called as a function it converts.
void StringConstruct(KVRenderActionContext& context, int argumentCount)
{
    bool given = argumentCount > 0;
    KVRenderActionObject value = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionObject* self = context.GetThis() ? context.GetThis()->Dereference() : nullptr;
    if (auto* object = dynamic_cast<KVRenderActionString*>(self)) {
        if (given)
            object->SetString(context.ToString(value));
        // A String object holds its length as a member of its own, which scripts may overwrite.
        KVRenderActionObject length;
        length.SetInteger(object->GetStringPayload().GetLength());
        if (KVRenderActionVariable* node = object->FindMember(KVString(u"length")))
            node->GetValue() = length;
        else
            object->AddMember(KVString(u"length"), length, kMemberBuiltIn);
        return;
    }
    context.GetStack().PushString(given ? context.ToString(value) : KVString());
}

// String.prototype.charAt
void StringCharAt(KVRenderActionContext& context, int argumentCount)
{
    KVString holder;
    const KVString* text = ThisText(context, holder);
    bool given = argumentCount > 0;
    KVRenderActionObject index = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    if (!text)
        return;
    // Without an index it reads the first character.
    int32_t i = given ? Converted(context, index) : 0;
    context.GetStack().PushString(i >= 0 && i < text->GetLength() ? KVString(text->GetAt(i)) : KVString());
}

// String.prototype.charCodeAt
void StringCharCodeAt(KVRenderActionContext& context, int argumentCount)
{
    KVString holder;
    const KVString* text = ThisText(context, holder);
    bool given = argumentCount > 0;
    KVRenderActionObject index = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    if (!text)
        return;
    // Without an index it reads the first character.
    int32_t i = given ? Converted(context, index) : 0;
    if (i >= 0 && i < text->GetLength())
        context.GetStack().PushInteger(text->GetAt(i));
    else if (context.GetVersion() == 5 && i >= 0)
        context.GetStack().PushInteger(0); // past the end reads the terminating zero, in version 5 only
    else
        context.GetStack().PushNumber(kActionNaN);
}

// String.prototype.concat
void StringConcat(KVRenderActionContext& context, int argumentCount)
{
    KVString holder;
    const KVString* text = ThisText(context, holder);
    if (!text) {
        context.PopArguments(argumentCount);
        return;
    }
    KVString result = *text;
    while (argumentCount > 0)
        result += context.ToString(context.PopArgument(argumentCount));
    context.GetStack().PushString(result);
}

// String.fromCharCode: the first code whose low 16 bits are 0 ends the text.
void StringFromCharCode(KVRenderActionContext& context, int argumentCount)
{
    std::u16string result;
    while (argumentCount > 0) {
        int32_t converted = Converted(context, context.PopArgument(argumentCount));
        auto code = static_cast<char16_t>(static_cast<uint32_t>(converted));
        if (code == 0) {
            context.PopArguments(argumentCount);
            break;
        }
        result += code;
    }
    context.GetStack().PushString(FromView(result));
}

// String.prototype.indexOf
void StringIndexOf(KVRenderActionContext& context, int argumentCount)
{
    TwoArguments call(context, argumentCount);
    KVString needle;
    if (!TakeSearchText(context, call, needle))
        return;
    int32_t from = call.hasSecond ? std::max(Converted(context, call.second), 0) : 0;
    if (from > call.text->GetLength()) {
        context.GetStack().PushInteger(-1);
        return;
    }
    PushIndex(context, call.text->View().find(needle.View(), static_cast<size_t>(from)));
}

// String.prototype.lastIndexOf: the last occurrence that starts at or before start.
void StringLastIndexOf(KVRenderActionContext& context, int argumentCount)
{
    TwoArguments call(context, argumentCount);
    KVString needle;
    if (!TakeSearchText(context, call, needle))
        return;
    size_t from = std::u16string_view::npos;
    if (call.hasSecond && !call.second.IsUndefined()) {
        int32_t position = Converted(context, call.second);
        if (position < 0) {
            context.GetStack().PushInteger(needle.IsEmpty() ? 0 : -1);
            return;
        }
        from = static_cast<size_t>(position);
    }
    PushIndex(context, call.text->View().rfind(needle.View(), from));
}

// String.prototype.slice: no answer without arguments
void StringSlice(KVRenderActionContext& context, int argumentCount)
{
    TwoArguments call(context, argumentCount);
    if (!call.text || !call.hasFirst)
        return;
    const int64_t n = call.text->GetLength();
    // Counted from the end when negative, then kept within the text.
    auto position = [n](int64_t given) { return std::clamp(given < 0 ? given + n : given, int64_t{0}, n); };
    const int64_t start = position(Given(context, call.hasFirst, call.first) ? Converted(context, call.first) : 0);
    const int64_t end = position(Given(context, call.hasSecond, call.second) ? Converted(context, call.second) : n);
    context.GetStack().PushString(end > start ? Mid(*call.text, static_cast<int32_t>(start), static_cast<int32_t>(end - start))
                                              : KVString());
}

// String.prototype.split
void StringSplit(KVRenderActionContext& context, int argumentCount)
{
    TwoArguments call(context, argumentCount);
    if (!call.text)
        return;
    KVString whole = *call.text; // the this value may go while the elements are made
    KVActionRef array = context.GetRuntime().NewArray();
    auto* elements = static_cast<KVRenderActionArray*>(array.get());
    bool version5 = IsVersion5(context);
    bool hasLimit = Given(context, call.hasSecond, call.second);
    int32_t limit = hasLimit ? Converted(context, call.second) : 0;
    std::u16string_view view = whole.View();
    bool hasSeparator = call.hasFirst && !call.first.IsUndefined();
    // Without a separator (version 5: with an empty one) the text is the one element, whatever the limit.
    bool wholeText = !hasSeparator && !version5;
    if (hasSeparator && version5 && call.first.IsString() && call.first.GetStringPayload().IsEmpty())
        wholeText = true;
    if (wholeText) {
        elements->Append(KVRenderActionObject(whole));
    } else if (hasLimit && limit < 1) {
        // an explicit limit below 1 asks for no elements
    } else {
        // Version 5 splits at commas when no separator is given, and keeps the whole text for an
        // empty one.
        KVString separator = hasSeparator ? context.ToString(call.first) : KVString(u",");
        if (separator.IsEmpty() && version5) {
            elements->Append(KVRenderActionObject(whole));
        } else if (separator.IsEmpty()) {
            int32_t n = whole.GetLength();
            if (limit != 0 && limit < n)
                n = limit;
            for (int32_t i = 0; i < n; ++i)
                elements->Append(KVRenderActionObject(KVString(view[static_cast<size_t>(i)])));
        } else {
            // Without a limit every piece counts, the empty one after a closing separator too.
            if (limit < 1)
                limit = INT32_MAX;
            int32_t count = 0;
            size_t position = 0;
            for (size_t found = view.find(separator.View(), position);
                 found != std::u16string_view::npos && count < limit; found = view.find(separator.View(), position)) {
                elements->Append(KVRenderActionObject(FromView(view.substr(position, found - position))));
                ++count;
                position = found + static_cast<size_t>(separator.GetLength());
            }
            if (count < limit)
                elements->Append(KVRenderActionObject(FromView(view.substr(position))));
        }
    }
    context.GetStack().PushReference(array.get());
}

// String.prototype.substr: no answer without arguments
void StringSubstr(KVRenderActionContext& context, int argumentCount)
{
    TwoArguments call(context, argumentCount);
    if (!call.text || !call.hasFirst)
        return;
    int64_t n = call.text->GetLength();
    int64_t start = Given(context, call.hasFirst, call.first) ? Converted(context, call.first) : 0;
    if (start < 0)
        start += n;
    int64_t length = Given(context, call.hasSecond, call.second) ? Converted(context, call.second) : n;
    // A negative length counts back from the end; the part must then end before the last character.
    if (length < 0) {
        length += n;
        if (start + length >= n)
            length = 0;
    }
    // The part's end is counted in 32 bits: one past that range gives no part at all.
    if (start + length > INT32_MAX)
        length = 0;
    context.GetStack().PushString(length > 0 ? Mid(*call.text, start, length) : KVString());
}

// String.prototype.substring: no answer without arguments
void StringSubstring(KVRenderActionContext& context, int argumentCount)
{
    TwoArguments call(context, argumentCount);
    if (!call.text || !call.hasFirst)
        return;
    int64_t start = std::max(Given(context, call.hasFirst, call.first) ? Converted(context, call.first) : 0, 0);
    int64_t end = std::max(Given(context, call.hasSecond, call.second) ? Converted(context, call.second)
                                                                        : call.text->GetLength(),
                           0);
    if (start > end)
        std::swap(start, end);
    context.GetStack().PushString(start == end ? KVString() : Mid(*call.text, start, end - start));
}

void PushMapped(KVRenderActionContext& context, int argumentCount, char16_t (*map)(char16_t))
{
    context.PopArguments(argumentCount);
    KVString holder;
    const KVString* text = ThisText(context, holder);
    if (!text)
        return;
    std::u16string result(text->View());
    std::transform(result.begin(), result.end(), result.begin(), map);
    context.GetStack().PushString(FromView(result));
}

// String.prototype.toLowerCase
void StringToLowerCase(KVRenderActionContext& context, int argumentCount)
{
    PushMapped(context, argumentCount, ScriptLowerCase);
}

// String.prototype.toUpperCase
void StringToUpperCase(KVRenderActionContext& context, int argumentCount)
{
    PushMapped(context, argumentCount, ScriptUpperCase);
}

// String.prototype.toString and valueOf
void StringToString(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    if (const KVString* text = ThisString(context))
        context.GetStack().PushString(*text);
}

// String.prototype.length
void StringLength(KVRenderActionObject& self, KVRenderActionObject& result)
{
    const KVRenderActionObject* value = self.Dereference();
    result.SetInteger(value->IsString() ? value->GetStringPayload().GetLength() : 0);
}

bool StringLengthSet(KVRenderActionObject& self, const KVRenderActionObject& value)
{
    return true; // read-only: the assignment is taken and dropped
}

} // namespace

void InstallStringClass(KVActionRuntime& runtime)
{
    KVActionRef prototype = NewClassPrototype(runtime);
    InstallMethods(*prototype, kStringMethods);
    InstallProperties(*prototype, kStringProperties);
    MarkUnlisted(*prototype, u"length");
    runtime.SetTypePrototype(kActionString, prototype.get());
    KVRenderActionObject* constructor = DefineGlobalClass(runtime, u"String", StringConstruct, *prototype);
    InstallMethods(*constructor, kStringStaticMethods);
}
