// The TextFormat class: its allocator, constructor, getTextExtent and the eighteen format properties.
#include <cmath>
#include <optional>

#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/text/KVRenderActionTextFormat.h"
#include "script/text/TextFormatCoercion.h"
#include "script/textfield/KVTextExtent.h"

namespace {

using P = KVRenderActionTextFormat::Property;

void TextFormatAllocate(KVRenderActionContext& context, int argumentCount);
void TextFormatConstruct(KVRenderActionContext& context, int argumentCount);
void TextFormatGetTextExtent(KVRenderActionContext& context, int argumentCount);

constexpr KVActionMethodEntry kTextFormatMethods[] = {
    {u"allocator", TextFormatAllocate, kMemberBuiltIn},
    {u"getTextExtent", TextFormatGetTextExtent, kMemberBuiltIn},
};

KVRenderActionTextFormat* AsTextFormat(KVRenderActionObject& self)
{
    KVRenderActionObject* object = self.Dereference();
    if (object->GetType() != kActionTextFormat)
        return nullptr;
    return dynamic_cast<KVRenderActionTextFormat*>(object);
}

// TextFormat.prototype.<property>: reads the stored value; an unset one reads null.
template <P property>
void GetFormatProperty(KVRenderActionObject& self, KVRenderActionObject& result)
{
    KVRenderActionTextFormat* format = AsTextFormat(self);
    if (!format) {
        result.SetUndefined();
        return;
    }
    result = format->Get(property);
    if (result.IsUndefined())
        result.SetNull();
    // Letter spacing is kept in twips, as the layout adds it; scripts see pixels.
    if (property == P::kLetterSpacing && result.Dereference()->IsNumeric()) {
        const double twips = result.Dereference()->AsNumber(8);
        if (!IsActionNaN(twips))
            result.SetNumber(twips / 20.0);
    }
}

// Stores a script's value, converted as the property keeps it, with the property's side effects.
void StoreFormatValue(KVRenderActionContext& context, KVRenderActionTextFormat& format, P property,
                      const KVRenderActionObject& value, bool fromConstructor)
{
    std::optional<KVRenderActionObject> stored = CoerceTextFormatValue(context, property, value, fromConstructor);
    if (!stored)
        return;
    if (stored->IsUndefined() && property == P::kTabStops)
        format.SetRaw(property, *stored);
    else
        format.Set(property, *stored);
}

// TextFormat.prototype.<property> = value.
template <P property>
bool SetFormatProperty(KVRenderActionObject& self, const KVRenderActionObject& value)
{
    KVRenderActionTextFormat* format = AsTextFormat(self);
    if (!format)
        return false;
    if (KVActionRuntime* runtime = format->GetOwner())
        StoreFormatValue(runtime->GetContext(), *format, property, value, false);
    else
        format->Set(property, value);
    return true;
}

void GetDisplay(KVRenderActionObject& self, KVRenderActionObject& result)
{
    KVRenderActionTextFormat* format = AsTextFormat(self);
    if (!format) {
        result.SetUndefined();
        return;
    }
    switch (format->GetDisplay()) {
    case KVRenderActionTextFormat::Display::kInline: result.SetString(KVString(u"inline")); break;
    case KVRenderActionTextFormat::Display::kNone: result.SetString(KVString(u"none")); break;
    default: result.SetString(KVString(u"block")); break;
    }
}

bool SetDisplay(KVRenderActionObject& self, const KVRenderActionObject& value)
{
    KVRenderActionTextFormat* format = AsTextFormat(self);
    if (!format)
        return false;
    if (KVActionRuntime* runtime = format->GetOwner())
        format->SetDisplay(CoerceTextFormatDisplay(runtime->GetContext(), value));
    return true;
}

// The properties are plain members of the prototype: listed by for-in (last installed first),
// writable and deletable.
template <P property>
constexpr KVActionPropertyEntry Entry(const char16_t* name)
{
    return {name, GetFormatProperty<property>, SetFormatProperty<property>, 0};
}

constexpr KVActionPropertyEntry kTextFormatProperties[] = {
    Entry<P::kFont>(u"font"),
    Entry<P::kSize>(u"size"),
    Entry<P::kColor>(u"color"),
    Entry<P::kUrl>(u"url"),
    Entry<P::kTarget>(u"target"),
    Entry<P::kBold>(u"bold"),
    Entry<P::kItalic>(u"italic"),
    Entry<P::kUnderline>(u"underline"),
    Entry<P::kAlign>(u"align"),
    Entry<P::kLeftMargin>(u"leftMargin"),
    Entry<P::kRightMargin>(u"rightMargin"),
    Entry<P::kIndent>(u"indent"),
    Entry<P::kLeading>(u"leading"),
    Entry<P::kBlockIndent>(u"blockIndent"),
    Entry<P::kTabStops>(u"tabStops"),
    Entry<P::kBullet>(u"bullet"),
    {u"display", GetDisplay, SetDisplay, 0},
    Entry<P::kKerning>(u"kerning"),
    Entry<P::kLetterSpacing>(u"letterSpacing"),
};
static_assert(std::size(kTextFormatProperties) == KVRenderActionTextFormat::kPropertyCount + 1);

// The constructor's arguments, in order.
constexpr P kConstructorArguments[] = {P::kFont, P::kSize, P::kColor, P::kBold, P::kItalic,
                                       P::kUnderline, P::kUrl, P::kTarget, P::kAlign, P::kLeftMargin,
                                       P::kRightMargin, P::kIndent, P::kLeading};

// The allocator: a TextFormat owned by the calling player, every property undefined.
void TextFormatAllocate(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
    KVActionRuntime& runtime = context.GetRuntime();
    KVActionRef format = runtime.Create<KVRenderActionTextFormat>();
    if (KVRenderActionObject* prototype = runtime.GetClassPrototype(KVString(u"TextFormat")))
        format->SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(prototype), kMemberHidden);
    context.GetStack().PushReference(format.get());
}

// TextFormat(font, size, color, bold, italic, underline, url, target, align, leftMargin,
// rightMargin, indent, leading): each given argument is stored as its property's write stores it.
void TextFormatConstruct(KVRenderActionContext& context, int argumentCount)
{
    KVRenderActionObject* self = context.GetThisOfType(kActionTextFormat);
    auto* format = self ? dynamic_cast<KVRenderActionTextFormat*>(self) : nullptr;
    int remaining = argumentCount;
    for (P property : kConstructorArguments) {
        if (remaining <= 0)
            break;
        KVRenderActionObject value = context.PopArgument(remaining);
        if (format)
            StoreFormatValue(context, *format, property, value, true);
    }
    context.PopArguments(remaining);
}

// TextFormat.prototype.getTextExtent(text [, width]): the text measured in this format, wrapped at
// the width when one is given.
void TextFormatGetTextExtent(KVRenderActionContext& context, int argumentCount)
{
    const int given = argumentCount;
    KVRenderActionObject text = context.PopArgument(argumentCount);
    KVRenderActionObject width = context.PopArgument(argumentCount);
    context.PopArguments(argumentCount);
    KVRenderActionObject* self = context.GetThis();
    KVRenderActionTextFormat* format = self ? AsTextFormat(*self) : nullptr;
    if (!format)
        return;
    const KVString shown = context.ToString(text);
    std::optional<double> wrapWidth;
    if (given >= 2)
        wrapWidth = context.ToNumber(width);
    if (KVActionRef extent = MeasureTextExtent(context, *format, shown, wrapWidth))
        context.GetStack().PushReference(extent.get());
}

} // namespace

void InstallTextFormatClass(KVActionRuntime& runtime)
{
    KVActionRef prototype = NewClassPrototype(runtime);
    InstallMethods(*prototype, kTextFormatMethods);
    InstallProperties(*prototype, kTextFormatProperties);
    runtime.SetTypePrototype(kActionTextFormat, prototype.get());
    DefineGlobalClass(runtime, u"TextFormat", TextFormatConstruct, *prototype);
}
