// The TextFormat class: its allocator, constructor, getTextExtent and the eighteen format properties.
#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/text/KVRenderActionTextFormat.h"

namespace {

using P = KVRenderActionTextFormat::Property;

void TextFormatAllocate(KVRenderActionContext& context, int argumentCount);
void TextFormatConstruct(KVRenderActionContext& context, int argumentCount);
void TextFormatGetTextExtent(KVRenderActionContext& context, int argumentCount);

constexpr KVActionMethodEntry kMethods[] = {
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

// TextFormat.prototype.<property>: reads the stored value.
template <P property>
void GetFormatProperty(KVRenderActionObject& self, KVRenderActionObject& result)
{
    if (KVRenderActionTextFormat* format = AsTextFormat(self))
        result = format->Get(property);
    else
        result.SetUndefined();
}

// TextFormat.prototype.<property> = value: stores it with the property's side effects.
template <P property>
bool SetFormatProperty(KVRenderActionObject& self, const KVRenderActionObject& value)
{
    KVRenderActionTextFormat* format = AsTextFormat(self);
    if (!format)
        return false;
    format->Set(property, value);
    return true;
}

template <P property>
constexpr KVActionPropertyEntry Entry(const char16_t* name)
{
    return {name, GetFormatProperty<property>, SetFormatProperty<property>, kMemberHidden};
}

constexpr KVActionPropertyEntry kProperties[] = {
    Entry<P::kAlign>(u"align"),
    Entry<P::kBlockIndent>(u"blockIndent"),
    Entry<P::kBold>(u"bold"),
    Entry<P::kBullet>(u"bullet"),
    Entry<P::kColor>(u"color"),
    Entry<P::kFont>(u"font"),
    Entry<P::kIndent>(u"indent"),
    Entry<P::kItalic>(u"italic"),
    Entry<P::kKerning>(u"kerning"),
    Entry<P::kLeading>(u"leading"),
    Entry<P::kLeftMargin>(u"leftMargin"),
    Entry<P::kLetterSpacing>(u"letterSpacing"),
    Entry<P::kRightMargin>(u"rightMargin"),
    Entry<P::kSize>(u"size"),
    Entry<P::kTabStops>(u"tabStops"),
    Entry<P::kTarget>(u"target"),
    Entry<P::kUnderline>(u"underline"),
    Entry<P::kUrl>(u"url"),
};
static_assert(std::size(kProperties) == KVRenderActionTextFormat::kPropertyCount);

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

// TextFormat(font, size, ...): the arguments are dropped; every property stays undefined.
void TextFormatConstruct(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
}

// TextFormat.prototype.getTextExtent: not measured here; undefined.
void TextFormatGetTextExtent(KVRenderActionContext& context, int argumentCount)
{
    context.PopArguments(argumentCount);
}

} // namespace

void InstallTextFormatClass(KVActionRuntime& runtime)
{
    KVActionRef prototype = NewClassPrototype(runtime);
    InstallMethods(*prototype, kMethods);
    InstallProperties(*prototype, kProperties);
    runtime.SetTypePrototype(kActionTextFormat, prototype.get());
    DefineGlobalClass(runtime, u"TextFormat", TextFormatConstruct, *prototype);
}
