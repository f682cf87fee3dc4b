// The TextField class: its method and property tables, its constructor, and createTextField.
#include <algorithm>
#include <cmath>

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
constexpr uint16_t kListed = 0;
constexpr uint16_t kListedReadOnly = kMemberPermanent;
// Members a movie of version 8 or later reaches; older ones still list them.
constexpr uint16_t kListedFrom8 = kMemberVersion8;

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

// The end of the range a single index names: the character at the index (wrapping at 32 bits, so
// the highest index names a range like any other outside the text).
int32_t EndAfter(int32_t index)
{
    return static_cast<int32_t>(static_cast<uint32_t>(index) + 1u);
}

// The characters getTextFormat reads. Two equal indexes name no character (every value reads
// null); otherwise a begin outside the text counts as 0 and an end outside it as the text's end,
// and a range left without characters reads the character at its begin.
void ReadRange(int32_t length, int32_t first, int32_t last, int32_t& begin, int32_t& end)
{
    if (first == last) {
        begin = end = 0;
        return;
    }
    begin = first >= 0 && first < length ? first : 0;
    end = last >= 0 && last <= length ? last : length;
    if (end <= begin)
        end = begin + 1;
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
        const int32_t from = IndexArgument(context, first);
        ReadRange(kvtextfield::CharacterCount(field->GetRecords()), from,
                  given >= 2 ? IndexArgument(context, second) : EndAfter(from), begin, end);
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
    if (!field)
        return;
    // Any value is taken as its text, as the movie's version converts it.
    const KVString replacement = context.ToString(text);
    // The text a script sees: a bound variable it has just set counts.
    field->SyncWithVariable();
    field->ReplaceSelection(replacement);
}

// An index of replaceText: the number cut to the unsigned 32-bit range (NaN and negative numbers
// give 0, Infinity the highest index), not wrapped.
double ReplaceIndex(double index)
{
    if (IsActionNaN(index) || index < 0)
        return 0;
    return std::min(std::trunc(index), 4294967295.0);
}

// TextField.prototype.replaceText(begin, end, text): any value is taken as text, its own
// toString run; a missing one is undefined. An end before the begin changes nothing; a begin past
// the text adds at its end, an end past it replaces to the end.
void ReplaceText(KVRenderActionContext& context, int count)
{
    KVRenderActionObject arguments[3];
    for (KVRenderActionObject& argument : arguments)
        argument = context.PopArgument(count);
    context.PopArguments(count);
    KVRenderActionTextField* field = ThisField(context);
    if (!field)
        return;
    const double begin = ReplaceIndex(context.ToNumber(arguments[0]));
    const double end = ReplaceIndex(context.ToNumber(arguments[1]));
    const KVString text = context.ToString(arguments[2]);
    if (end < begin)
        return;
    field->SyncWithVariable();
    const double length = kvtextfield::CharacterCount(field->GetRecords());
    field->ReplaceText(static_cast<int32_t>(std::min(begin, length)), static_cast<int32_t>(std::min(end, length)), text);
}

// TextField.prototype.removeTextField
void RemoveTextField(KVRenderActionContext& context, int count)
{
    context.PopArguments(count);
    KVRenderActionTextField* field = ThisField(context);
    if (field && field->GetDepth() >= 0)
        KVRenderActionMovieClip::RemoveByScript(*field);
}

// TextField.prototype.getDepth: the depth of any display object it is applied to, as
// MovieClip's getDepth answers.
void GetDepth(KVRenderActionContext& context, int count)
{
    context.PopArguments(count);
    auto* object = dynamic_cast<KVRenderActionDisplayObject*>(context.GetThis() ? context.GetThis()->Dereference() : nullptr);
    if (object)
        context.GetStack().PushInteger(KVRenderActionMovieClip::ScriptDepthOf(*object));
}

constexpr KVActionMethodEntry kTextFieldMethods[] = {
    {u"getDepth", GetDepth, static_cast<uint16_t>(kReadOnly | kMemberVersion6)},
    {u"getFontList", GetFontList, kReadOnly},
    {u"getNewTextFormat", GetNewTextFormat, static_cast<uint16_t>(kReadOnly | kMemberVersion6)},
    {u"getTextFormat", GetTextFormat, static_cast<uint16_t>(kReadOnly | kMemberVersion6)},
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
    // On any other object (a TextField made with new, say) the write is taken and dropped.
    if (KVRenderActionTextField* field = AsTextField(&self))
        field->WriteProperty(property, value);
    return true;
}

template <P property>
constexpr KVActionPropertyEntry Entry(const char16_t* name, uint16_t flags = kWritable)
{
    return {name, GetProperty<property>, SetProperty<property>, flags};
}

// Players list these members of TextField.prototype for for-in, in the reverse of this order; the
// event handlers and uniformScaling stay hidden.
constexpr KVActionPropertyEntry kTextFieldProperties[] = {
    Entry<P::kGridFitType>(u"gridFitType", kListedFrom8),
    Entry<P::kAntiAliasType>(u"antiAliasType", kListedFrom8),
    Entry<P::kThickness>(u"thickness", kListedFrom8),
    Entry<P::kSharpness>(u"sharpness", kListedFrom8),
    Entry<P::kFilters>(u"filters", kListedFrom8),
    Entry<P::kScroll>(u"scroll", kListed),
    Entry<P::kMaxScroll>(u"maxscroll", kListedReadOnly),
    Entry<P::kBorderColor>(u"borderColor", kListed),
    Entry<P::kBackgroundColor>(u"backgroundColor", kListed),
    Entry<P::kTextColor>(u"textColor", kListed),
    Entry<P::kTabIndex>(u"tabIndex", kListed),
    Entry<P::kAutoSize>(u"autoSize", kListed),
    Entry<P::kText>(u"text", kListed),
    Entry<P::kType>(u"type", kListed),
    Entry<P::kHtmlText>(u"htmlText", kListed),
    Entry<P::kVariable>(u"variable", kListed),
    Entry<P::kHScroll>(u"hscroll", kListed),
    Entry<P::kMaxHScroll>(u"maxhscroll", kListedReadOnly),
    Entry<P::kMaxChars>(u"maxChars", kListed),
    Entry<P::kEmbedFonts>(u"embedFonts", kListed),
    Entry<P::kHtml>(u"html", kListed),
    Entry<P::kBorder>(u"border", kListed),
    Entry<P::kBackground>(u"background", kListed),
    Entry<P::kWordWrap>(u"wordWrap", kListed),
    Entry<P::kPassword>(u"password", kListed),
    Entry<P::kMultiline>(u"multiline", kListed),
    Entry<P::kSelectable>(u"selectable", kListed),
    Entry<P::kLength>(u"length", kListedReadOnly),
    Entry<P::kBottomScroll>(u"bottomScroll", kListedReadOnly),
    Entry<P::kTextWidth>(u"textWidth", kListedReadOnly),
    Entry<P::kTextHeight>(u"textHeight", kListedReadOnly),
    Entry<P::kRestrict>(u"restrict", kListed),
    Entry<P::kCondenseWhite>(u"condenseWhite", kListed),
    Entry<P::kMouseWheelEnabled>(u"mouseWheelEnabled", kListed),
    Entry<P::kStyleSheet>(u"styleSheet", kListed),
    Entry<P::kOnChanged>(u"onChanged"),
    Entry<P::kOnKillFocus>(u"onKillFocus"),
    Entry<P::kOnScroller>(u"onScroller"),
    Entry<P::kOnSetFocus>(u"onSetFocus"),
    Entry<P::kUniformScaling>(u"uniformScaling"),
};
static_assert(std::size(kTextFieldProperties) == KVRenderActionTextField::kPropertyCount);

// TextField(): "new TextField" makes a plain object with the class's prototype; no field.
void TextFieldConstruct(KVRenderActionContext& context, int count)
{
    context.PopArguments(count);
}

} // namespace

void InstallTextFieldClass(KVActionRuntime& runtime)
{
    KVActionRef prototype = NewClassPrototype(runtime);
    InstallMethods(*prototype, kTextFieldMethods);
    InstallProperties(*prototype, kTextFieldProperties);
    runtime.SetTypePrototype(kActionTextField, prototype.get());
    DefineGlobalClass(runtime, u"TextField", TextFieldConstruct, *prototype);
}

KVRenderActionTextField* CreateTextFieldInClip(KVRenderActionMovieClip& clip, const KVString& name, int32_t depth,
                                               double x, double y, double width, double height)
{
    KVRenderer* player = clip.GetPlayer();
    if (!player || clip.IsRemoved())
        return nullptr;
    // Twips beyond the 32-bit range stop at its ends.
    auto twips = [](double pixels) {
        const double value = pixels * 20;
        return std::isnan(value) ? 0 : static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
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
    field->InitListeners();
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
