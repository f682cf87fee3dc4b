// Script writes to TextFormat properties: texts, flags and whole numbers as the real player keeps them.
#include "script/text/TextFormatCoercion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "script/builtins/KVRenderActionArray.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/value/KVActionConversions.h"

namespace {

using P = KVRenderActionTextFormat::Property;

// Tab-stop lists longer than this are cut: a huge "length" must not stall the player.
constexpr int32_t kTabStopLimit = 1024;

// Whole numbers of a version-8 property write (and of every tab stop) round to the nearest, ties
// to even; anything outside the 32-bit range (NaN included) becomes INT32_MIN.
int32_t RoundToWholeNumber(double value)
{
    if (!std::isfinite(value))
        return INT32_MIN;
    double rounded = std::nearbyint(value);
    if (rounded < -2147483648.0 || rounded > 2147483647.0)
        return INT32_MIN;
    return static_cast<int32_t>(rounded);
}

// The constructor and writes before version 8 truncate and wrap to 32 bits (NaN and the
// infinities give 0); version-8 writes round.
int32_t ToWholeNumber(double value, int version, bool fromConstructor)
{
    if (fromConstructor || version < 8)
        return WrapToInt32(value);
    return RoundToWholeNumber(value);
}

// A property write keeps no negative value: before version 8 the wrapped number is clamped, from
// version 8 the value is clamped (NaN counting as 0) before rounding. The constructor stores as given.
int32_t ToNonNegative(double value, int version, bool clamp, bool fromConstructor)
{
    if (fromConstructor || !clamp)
        return ToWholeNumber(value, version, fromConstructor);
    if (version < 8)
        return std::max(WrapToInt32(value), 0);
    if (!(value > 0.0))
        value = 0.0;
    return RoundToWholeNumber(value);
}

// Colours wrap to 32 bits and read back unsigned.
double ToColor(double value)
{
    return static_cast<double>(static_cast<uint32_t>(WrapToInt32(value)));
}

std::optional<KVRenderActionObject> ToAlign(KVRenderActionContext& context, const KVRenderActionObject& value)
{
    if (value.Dereference()->IsUndefinedOrNull())
        return std::nullopt;
    KVString text = context.ToString(value);
    for (const char16_t* word : {u"left", u"center", u"right", u"justify"})
        if (EqualsIgnoringCase(text, word))
            return KVRenderActionObject(word);
    return std::nullopt;
}

// Any object with a length gives its elements as whole numbers; anything else gives no list.
std::optional<KVRenderActionObject> ToTabStops(KVRenderActionContext& context, const KVRenderActionObject& value)
{
    KVRenderActionObject* object = const_cast<KVRenderActionObject*>(value.Dereference());
    // A clip is no list of stops, even one with a length.
    if (object == &value || !object->IsScriptObject() || IsDisplayObjectType(object->GetType()))
        return std::nullopt;
    KVRenderActionObject length;
    object->GetMember(KVString(u"length"), length);
    double count = context.ToNumber(length);
    int32_t n = count > 0.0 ? static_cast<int32_t>(std::min(count, double{kTabStopLimit})) : 0;
    KVRef<KVRenderActionArray> array = context.GetRuntime().Create<KVRenderActionArray>();
    KVRenderActionArray* list = array.get();
    for (int32_t i = 0; i < n; ++i) {
        KVRenderActionObject element;
        object->GetMember(FormatActionNumber(i), element);
        list->Append(KVRenderActionObject(RoundToWholeNumber(context.ToNumber(element))));
    }
    return KVRenderActionObject::Reference(array.get());
}

// Letter spacing in twips; the runtime's NaN stays NaN.
double SpacingTwips(double pixels)
{
    return IsActionNaN(pixels) ? pixels : pixels * 20.0;
}

} // namespace

std::optional<KVRenderActionObject> CoerceTextFormatValue(KVRenderActionContext& context, P property,
                                                          const KVRenderActionObject& value, bool fromConstructor)
{
    // An align that names no alignment (null included) leaves the property as it was.
    if (property == P::kAlign)
        return ToAlign(context, value);
    if (value.Dereference()->IsUndefinedOrNull())
        return KVRenderActionObject();
    int version = context.GetVersion();
    switch (property) {
    case P::kFont: {
        KVString name = context.ToString(value);
        if (name.GetLength() > kTextFormatFontNameLimit)
            name = name.Left(kTextFormatFontNameLimit);
        return KVRenderActionObject(name);
    }
    case P::kUrl:
    case P::kTarget:
        return KVRenderActionObject(context.ToString(value));
    case P::kBold:
    case P::kItalic:
    case P::kUnderline:
    case P::kBullet:
    case P::kKerning:
        return KVRenderActionObject(context.ToBoolean(value));
    case P::kSize:
        return KVRenderActionObject(ToWholeNumber(context.ToNumber(value), version, fromConstructor));
    case P::kIndent:
    case P::kLeading:
    case P::kBlockIndent:
        // Before version 8 a write keeps these non-negative like the margins.
        return KVRenderActionObject(ToNonNegative(context.ToNumber(value), version, version < 8, fromConstructor));
    case P::kLeftMargin:
    case P::kRightMargin:
        return KVRenderActionObject(ToNonNegative(context.ToNumber(value), version, true, fromConstructor));
    case P::kColor:
        return KVRenderActionObject(ToColor(context.ToNumber(value)));
    case P::kLetterSpacing:
        // Pixels, kept in twips (fractions too) as the layout adds them to every advance.
        return KVRenderActionObject(SpacingTwips(context.ToNumber(value)));
    case P::kAlign:
        break;
    case P::kTabStops:
        return ToTabStops(context, value);
    case P::kPropertyCount:
        break;
    }
    return std::nullopt;
}

KVRenderActionTextFormat::Display CoerceTextFormatDisplay(KVRenderActionContext& context,
                                                          const KVRenderActionObject& value)
{
    if (value.Dereference()->IsUndefinedOrNull())
        return KVRenderActionTextFormat::Display::kBlock;
    KVString text = context.ToString(value);
    if (text == KVString(u"inline"))
        return KVRenderActionTextFormat::Display::kInline;
    if (text == KVString(u"none"))
        return KVRenderActionTextFormat::Display::kNone;
    return KVRenderActionTextFormat::Display::kBlock;
}
