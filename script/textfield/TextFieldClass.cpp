// The TextField class: its method and property tables, its constructor, and createTextField.
#include <algorithm>

#include "player/core/KVRenderer.h"
#include "script/builtins/KVActionClassTable.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "script/textfield/KVTextFieldRecords.h"
#include "script/value/KVActionConversions.h"
#include "swf/tags/KVRenderPlaceObject.h"

namespace {

using P = KVRenderActionTextField::Property;

constexpr uint16_t kWritable = kMemberHidden;
constexpr uint16_t kReadOnly = kMemberHidden | kMemberPermanent;

KVRenderActionTextField* AsTextField(KVRenderActionObject* value)
{
    KVRenderActionObject* object = value ? value->Dereference() : nullptr;
    if (!object || object->GetType() != kActionTextField)
        return nullptr;
    return dynamic_cast<KVRenderActionTextField*>(object);
}

KVRenderActionTextField* ThisField(KVRenderActionContext& context)
{
    return AsTextField(context.GetThis());
}

// TextField.prototype.addListener
void AddListener(KVRenderActionContext& context, int count)
{
    KVRenderActionObject listener = count > 0 ? context.PopArgument(count) : KVRenderActionObject();
    context.PopArguments(count);
    KVRenderActionTextField* field = ThisField(context);
    KVRenderActionObject* target = listener.Dereference();
    if (field && target->IsHeap())
        field->AddListener(target);
}

// TextField.prototype.removeListener
void RemoveListener(KVRenderActionContext& context, int count)
{
    KVRenderActionObject listener = count > 0 ? context.PopArgument(count) : KVRenderActionObject();
    context.PopArguments(count);
    KVRenderActionTextField* field = ThisField(context);
    if (field)
        context.GetStack().PushBoolean(field->RemoveListener(listener.Dereference()));
}

// TextField.prototype.getFontList
void GetFontList(KVRenderActionContext& context, int count)
{
    context.PopArguments(count);
}

// TextField.prototype.setNewTextFormat
void SetNewTextFormat(KVRenderActionContext& context, int count)
{
    KVRenderActionObject format = count > 0 ? context.PopArgument(count) : KVRenderActionObject();
    context.PopArguments(count);
    KVRenderActionTextField* field = ThisField(context);
    KVRenderActionObject* object = format.Dereference();
    if (field && object->GetType() == kActionTextFormat)
        if (auto* textFormat = dynamic_cast<KVRenderActionTextFormat*>(object))
            field->SetNewTextFormat(textFormat, true, true);
}

// TextField.prototype.getNewTextFormat
void GetNewTextFormat(KVRenderActionContext& context, int count)
{
    context.PopArguments(count);
    if (KVRenderActionTextField* field = ThisField(context)) {
        KVActionRef format = field->CreateTextFormat();
        if (format)
            context.GetStack().PushReference(format.get());
    }
}

// The TextFormat an argument designates, or null.
KVRenderActionTextFormat* AsTextFormat(const KVRenderActionObject& value)
{
    KVRenderActionObject* object = const_cast<KVRenderActionObject&>(value).Dereference();
    if (object->GetType() != kActionTextFormat)
        return nullptr;
    return dynamic_cast<KVRenderActionTextFormat*>(object);
}

// Character indexes wrap to 32 bits as the bit operators do (NaN and the infinities give 0).
int32_t IndexArgument(KVRenderActionContext& context, const KVRenderActionObject& value)
{
    return WrapToInt32(context.ToNumber(value));
}

// The end of the range a single index names: the character at the index.
int32_t EndAfter(int32_t index)
{
    return index == INT32_MAX ? index : index + 1;
}

// The characters setTextFormat changes. A begin outside the text counts as 0 and an end outside it
// as the text's end; a single index outside the text, or the range from 0 to 0, means all of it.
void FormatRange(int32_t length, int32_t first, bool hasEnd, int32_t last, int32_t& begin, int32_t& end)
{
    const bool firstInside = first >= 0 && first < length;
    if (!hasEnd) {
        begin = firstInside ? first : 0;
        end = firstInside ? first + 1 : length;
        return;
    }
    begin = firstInside ? first : 0;
    end = last >= 0 && last <= length ? last : length;
    if (begin == 0 && end == 0)
        end = length;
}

// TextField.prototype.getTextFormat([begin [, end]])
void GetTextFormat(KVRenderActionContext& context, int count)
{
    const int given = count;
    KVRenderActionObject first = count > 0 ? context.PopArgument(count) : KVRenderActionObject();
    KVRenderActionObject second = count > 0 ? context.PopArgument(count) : KVRenderActionObject();
    context.PopArguments(count);
    KVRenderActionTextField* field = ThisField(context);
    if (!field)
        return;
    int32_t begin = -1, end = -1;
    if (given >= 1) {
        begin = IndexArgument(context, first);
        end = given >= 2 ? IndexArgument(context, second) : EndAfter(begin);
    }
    KVActionRef format = field->GetTextFormat(begin, end);
    if (format)
        context.GetStack().PushReference(format.get());
}

// TextField.prototype.setTextFormat([begin [, end],] format)
void SetTextFormat(KVRenderActionContext& context, int count)
{
    const int given = std::min(count, 3);
    KVRenderActionObject arguments[3];
    for (int i = 0; i < given; ++i)
        arguments[i] = context.PopArgument(count);
    context.PopArguments(count);
    KVRenderActionTextField* field = ThisField(context);
    KVRenderActionTextFormat* format = given > 0 ? AsTextFormat(arguments[given - 1]) : nullptr;
    if (!field || !format)
        return;
    int32_t begin = -1, end = -1;
    if (given >= 2)
        FormatRange(kvtextfield::CharacterCount(field->GetRecords()), IndexArgument(context, arguments[0]),
                    given >= 3, given >= 3 ? IndexArgument(context, arguments[1]) : 0, begin, end);
    field->SetTextFormat(format, begin, end);
}

// TextField.prototype.replaceSel(text)
void ReplaceSel(KVRenderActionContext& context, int count)
{
    KVRenderActionObject text = count > 0 ? context.PopArgument(count) : KVRenderActionObject();
    context.PopArguments(count);
    KVRenderActionTextField* field = ThisField(context);
    if (field && text.Dereference()->IsString())
        field->ReplaceSelection(text.Dereference()->GetStringPayload());
}

// TextField.prototype.replaceText(begin, end, text): any value is taken as text, its own
// toString run; a missing one is undefined.
void ReplaceText(KVRenderActionContext& context, int count)
{
    KVRenderActionObject arguments[3];
    for (int i = 0; i < 3 && count > 0; ++i)
        arguments[i] = context.PopArgument(count);
    context.PopArguments(count);
    KVRenderActionTextField* field = ThisField(context);
    if (!field)
        return;
    const int32_t begin = IndexArgument(context, arguments[0]);
    const int32_t end = IndexArgument(context, arguments[1]);
    field->ReplaceText(begin, end, context.ToString(arguments[2]));
}

// TextField.prototype.removeTextField
void RemoveTextField(KVRenderActionContext& context, int count)
{
    context.PopArguments(count);
    KVRenderActionTextField* field = ThisField(context);
    if (field && field->GetDepth() >= 0)
        KVRenderActionMovieClip::RemoveByScript(*field);
}

// TextField.prototype.getDepth
void GetDepth(KVRenderActionContext& context, int count)
{
    context.PopArguments(count);
    if (KVRenderActionTextField* field = ThisField(context))
        context.GetStack().PushInteger(field->GetDepth());
}

constexpr KVActionMethodEntry kMethods[] = {
    {u"getDepth", GetDepth, static_cast<uint16_t>(kReadOnly | kMemberVersion6)},
    {u"addListener", AddListener, kReadOnly},
    {u"getFontList", GetFontList, kReadOnly},
    {u"getNewTextFormat", GetNewTextFormat, static_cast<uint16_t>(kReadOnly | kMemberVersion6)},
    {u"getTextFormat", GetTextFormat, static_cast<uint16_t>(kReadOnly | kMemberVersion6)},
    {u"removeListener", RemoveListener, kReadOnly},
    {u"removeTextField", RemoveTextField, static_cast<uint16_t>(kReadOnly | kMemberVersion6)},
    {u"replaceSel", ReplaceSel, static_cast<uint16_t>(kReadOnly | kMemberVersion6)},
    {u"replaceText", ReplaceText, static_cast<uint16_t>(kReadOnly | kMemberVersion7)},
    {u"setNewTextFormat", SetNewTextFormat, static_cast<uint16_t>(kReadOnly | kMemberVersion6)},
    {u"setTextFormat", SetTextFormat, static_cast<uint16_t>(kReadOnly | kMemberVersion6)},
};

// TextField.prototype.<property>
template <P property>
void GetProperty(KVRenderActionObject& self, KVRenderActionObject& result)
{
    if (KVRenderActionTextField* field = AsTextField(&self))
        field->ReadProperty(property, result);
    else
        result.SetUndefined();
}

// TextField.prototype.<property> = value
template <P property>
bool SetProperty(KVRenderActionObject& self, const KVRenderActionObject& value)
{
    KVRenderActionTextField* field = AsTextField(&self);
    if (!field)
        return false;
    field->WriteProperty(property, value);
    return true;
}

template <P property>
constexpr KVActionPropertyEntry Entry(const char16_t* name, uint16_t flags = kWritable)
{
    return {name, GetProperty<property>, SetProperty<property>, flags};
}

constexpr KVActionPropertyEntry kProperties[] = {
    Entry<P::kOnChanged>(u"onChanged"),
    Entry<P::kOnKillFocus>(u"onKillFocus"),
    Entry<P::kOnScroller>(u"onScroller"),
    Entry<P::kOnSetFocus>(u"onSetFocus"),
    Entry<P::kAutoSize>(u"autoSize"),
    Entry<P::kBackground>(u"background"),
    Entry<P::kBackgroundColor>(u"backgroundColor"),
    Entry<P::kBorder>(u"border"),
    Entry<P::kBorderColor>(u"borderColor"),
    Entry<P::kBottomScroll>(u"bottomScroll", kReadOnly),
    Entry<P::kCondenseWhite>(u"condenseWhite"),
    Entry<P::kEmbedFonts>(u"embedFonts"),
    Entry<P::kHScroll>(u"hscroll"),
    Entry<P::kHtml>(u"html"),
    Entry<P::kHtmlText>(u"htmlText"),
    Entry<P::kLength>(u"length", kReadOnly),
    Entry<P::kMaxChars>(u"maxChars"),
    Entry<P::kMaxHScroll>(u"maxhscroll", kReadOnly),
    Entry<P::kMaxScroll>(u"maxscroll", kReadOnly),
    Entry<P::kMultiline>(u"multiline"),
    Entry<P::kPassword>(u"password"),
    Entry<P::kRestrict>(u"restrict"),
    Entry<P::kScroll>(u"scroll"),
    Entry<P::kSelectable>(u"selectable"),
    Entry<P::kText>(u"text"),
    Entry<P::kTextColor>(u"textColor"),
    Entry<P::kTextHeight>(u"textHeight", kReadOnly),
    Entry<P::kTextWidth>(u"textWidth", kReadOnly),
    Entry<P::kType>(u"type"),
    Entry<P::kVariable>(u"variable"),
    Entry<P::kWordWrap>(u"wordWrap"),
    Entry<P::kUniformScaling>(u"uniformScaling"),
    Entry<P::kAntiAliasType>(u"antiAliasType"),
    Entry<P::kGridFitType>(u"gridFitType"),
    Entry<P::kSharpness>(u"sharpness"),
    Entry<P::kThickness>(u"thickness"),
};
static_assert(std::size(kProperties) == KVRenderActionTextField::kPropertyCount);

KVRenderer* PlayerOf(KVActionRuntime& runtime)
{
    return dynamic_cast<KVRenderer*>(&runtime.GetHost());
}

// The allocator of "new TextField": a field on no display list.
void TextFieldAllocate(KVRenderActionContext& context, int count)
{
    context.PopArguments(count);
    KVActionRuntime& runtime = context.GetRuntime();
    KVRef<KVRenderActionTextField> field = runtime.Create<KVRenderActionTextField>(PlayerOf(runtime));
    field->Init(false);
    if (KVRenderActionObject* prototype = runtime.GetClassPrototype(KVString(u"TextField")))
        field->KVRenderActionObject::SetMember(KVString(u"__proto__"), KVRenderActionObject::Reference(prototype),
                                               kMemberHidden);
    context.GetStack().PushReference(field.get());
}

// TextField(): the allocator made the field; the arguments are dropped.
void TextFieldConstruct(KVRenderActionContext& context, int count)
{
    context.PopArguments(count);
}

constexpr KVActionMethodEntry kAllocator[] = {
    {u"allocator", TextFieldAllocate, kMemberBuiltIn},
};

} // namespace

void InstallTextFieldClass(KVActionRuntime& runtime)
{
    KVActionRef prototype = NewClassPrototype(runtime);
    InstallMethods(*prototype, kAllocator);
    InstallMethods(*prototype, kMethods);
    InstallProperties(*prototype, kProperties);
    runtime.SetTypePrototype(kActionTextField, prototype.get());
    DefineGlobalClass(runtime, u"TextField", TextFieldConstruct, *prototype);
}

KVRenderActionTextField* CreateTextFieldInClip(KVRenderActionMovieClip& clip, const KVString& name, int32_t depth,
                                               double x, double y, double width, double height)
{
    KVRenderer* player = clip.GetPlayer();
    if (!player || clip.IsRemoved())
        return nullptr;
    auto twips = [](double pixels) {
        const double value = pixels * 20;
        return value > -2147483648.0 && value < 2147483647.0 ? static_cast<int32_t>(value) : 0;
    };
    KVRenderMatrix matrix;
    matrix.tx = twips(x);
    matrix.ty = twips(y);
    KVRenderPlaceObject placement(KVRenderPlaceObject::kNoCharacter,
                                  KVRenderActionDisplayObject::ToPlacementDepth(depth), matrix);
    placement.m_flags |= KVRenderPlaceObject::kHasMatrix;
    if (!name.IsEmpty()) {
        placement.m_flags |= KVRenderPlaceObject::kHasName;
        placement.m_instanceName = name;
    }
    placement.UpdateUnnamedFlag();
    if (clip.GetChildren().FindDepth(depth))
        clip.RemoveChildAtDepth(depth, false, true);
    KVRef<KVRenderActionTextField> field =
        player->GetRuntime().Create<KVRenderActionTextField>(&clip, &placement, player, clip.GetDictionary());
    field->SetDepth(depth);
    field->SetDisplayFlag(KVRenderActionDisplayObject::kCreatedByScript, true);
    clip.GetChildren().Insert(field.get());
    field->SetDefinitionBounds(KVRect(0, 0, twips(width), twips(height)));
    field->SetDefinition(nullptr);
    field->SetName(name);
    return field.get();
}

void UpdateTextFieldVariables(KVRenderActionDisplayObject& object)
{
    if (KVRenderActionMovieClip* clip = object.AsMovieClip()) {
        for (auto& child : clip->GetChildren().InDepthOrder())
            if (!child->IsRemoved())
                UpdateTextFieldVariables(*child);
    } else if (object.GetType() == kActionTextField) {
        object.AdvanceFrame();
    }
}
