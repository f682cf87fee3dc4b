// KVRenderActionTextField: creation, the definition it applies, the script properties and the
// display-object operations a text field answers differently from its base.
#include "script/textfield/KVRenderActionTextField.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <span>

#include "player/core/KVRenderer.h"
#include "script/builtins/KVActionBuiltins.h"
#include "script/builtins/KVRenderActionArray.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/interpreter/KVRenderActionContext.h"
#include "script/movieclip/KVRenderActionMovieClip.h"
#include "script/textfield/KVTextFieldRecords.h"
#include "script/value/KVActionConversions.h"
#include "script/value/KVRenderActionVariable.h"
#include "swf/model/KVRenderDictionary.h"
#include "swf/tags/KVRenderFontDef.h"
#include "swf/tags/KVRenderFontSideTags.h"
#include "swf/tags/KVRenderPlaceObject.h"
#include "swf/tags/KVRenderTextFieldDef.h"

namespace {

using F = KVRenderActionTextFormat::Property;

// The font a field starts with: the name of the serif system font, drawn with the serif device font.
constexpr const char16_t* kDefaultFontName = u"Times New Roman";

int32_t PixelsToTwips(double pixels)
{
    const double twips = std::trunc(pixels * 20);
    if (!(twips > -2147483648.0 && twips < 2147483647.0))
        return 0;
    return static_cast<int32_t>(twips);
}

// A number as a 32-bit float holds it: rounded to the nearest, beyond the range an infinity.
double ToSinglePrecision(double number)
{
    constexpr double kLimit = 3.4028235677973366e38; // the largest float plus half its last step
    if (IsActionNaN(number))
        return kActionNaN;
    if (std::fabs(number) >= kLimit)
        return number < 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return static_cast<double>(static_cast<float>(number));
}

constexpr const char16_t* kAntiAliasNames[] = {u"normal", u"advanced"};
constexpr const char16_t* kGridFitNames[] = {u"none", u"pixel", u"subpixel"};

// The spelling a written antiAliasType or gridFitType settles on, or null when the name is unknown.
const char16_t* RenderSettingName(KVRenderActionTextField::Property property, const KVRenderActionObject& value)
{
    if (!value.IsString())
        return nullptr;
    const bool antiAlias = property == KVRenderActionTextField::kAntiAliasType;
    const auto names = antiAlias ? std::span<const char16_t* const>(kAntiAliasNames)
                                 : std::span<const char16_t* const>(kGridFitNames);
    for (const char16_t* name : names)
        if (EqualsIgnoringCase(value.GetStringPayload(), name))
            return name;
    return nullptr;
}

float LittleEndianFloat(const uint8_t* bytes)
{
    const uint32_t bits = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                          static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return std::bit_cast<float>(bits);
}

} // namespace

KVRenderActionTextField::KVRenderActionTextField(KVRenderer* player)
    : KVRenderActionDisplayObject(player, nullptr, nullptr, nullptr)
{
    Init(false);
}

KVRenderActionTextField::KVRenderActionTextField(KVRenderActionDisplayObject* parent,
                                                 const KVRenderPlaceObject* placement, KVRenderer* player,
                                                 KVRenderDictionary* dictionary)
    : KVRenderActionDisplayObject(player, parent, placement, dictionary)
{
    Init(false);
}

KVRenderActionTextField::~KVRenderActionTextField()
{
    m_lines.clear();
    m_records.RemoveAll();
    m_current = nullptr;
    ReleaseTextFormat(m_newFormat);
    m_newFormat = nullptr;
    ReleaseDefinition();
}

// Runs from the constructors too, where a counted reference to the field must not be taken.
void KVRenderActionTextField::SetOwnMember(const KVString& name, const KVRenderActionObject& value)
{
    if (KVRenderActionVariable* member = FindMember(name))
        member->GetValue() = value;
    else
        AddMember(name, value, kMemberHidden);
}

int KVRenderActionTextField::Version() const
{
    return GetOwner() ? GetOwner()->GetSWFVersion() : 8;
}

void KVRenderActionTextField::Init(bool reset)
{
    SetType(kActionTextField);
    if (GetOwner()) {
        // The field belongs to the built-ins of its own movie's group.
        KVActionRuntime& runtime = *GetOwner();
        const int version = GetPlayer() ? GetPlayer()->GetMovieVersion(GetDictionary()) : runtime.GetSWFVersion();
        if (KVRenderActionObject* prototype = runtime.GetTypePrototypeFor(kActionTextField, version))
            SetOwnMember(KVString(u"__proto__"), Reference(prototype));
        KVRenderActionVariable* constructor = runtime.GetGlobalFor(version)->FindMember(KVString(u"TextField"));
        if (constructor && constructor->GetValue().IsReference())
            SetOwnMember(KVString(u"constructor"), constructor->GetValue());
    }
    if (reset) {
        ReleaseTextFormat(m_newFormat);
        m_newFormat = nullptr;
        m_defaultFormat.DetachFontDef(false);
    }
    m_state &= kStateOwnsDefinition;
    m_changes = 0;
    m_anchor = m_pointer = m_selectionStart = m_selectionEnd = -1;
    m_pressPoint = KVPoint();
    m_hostCallback = nullptr;
    m_hostContext = nullptr;
    if (m_records.IsEmpty()) {
        m_current = nullptr;
        NotifyHost();
        UpdateCaret();
    }
    m_textExtents = m_visibleRect = m_fieldBounds = m_definitionBounds = m_caretRect = KVRect();
    m_backgroundWord = 0xFFFFFFFF;
    m_borderWord = 0x000000FF;
    m_textWord = 0x00000000;

    m_values[kAutoSize].SetString(KVString(u"none"));
    m_values[kBackground].SetBoolean(false);
    m_values[kBackgroundColor].SetNumber(0xFFFFFF);
    m_values[kBorder].SetBoolean(false);
    m_values[kBorderColor].SetNumber(0);
    m_values[kBottomScroll].SetInteger(0);
    m_values[kCondenseWhite].SetBoolean(false);
    m_values[kEmbedFonts].SetBoolean(false);
    m_values[kMouseWheelEnabled].SetBoolean(true);
    m_values[kHScroll].SetInteger(0);
    m_values[kHtml].SetBoolean(false);
    m_values[kHtmlText].SetUndefined();
    m_values[kLength].SetInteger(0);
    m_values[kMaxChars].SetInteger(0);
    m_values[kMaxHScroll].SetInteger(0);
    m_values[kMaxScroll].SetInteger(0);
    // A field made by script starts single-line and selectable, as players make it.
    m_values[kMultiline].SetBoolean(false);
    m_values[kPassword].SetBoolean(false);
    m_values[kRestrict].SetNull();
    m_values[kScroll].SetInteger(0);
    m_values[kSelectable].SetBoolean(true);
    m_values[kText].SetString(KVString());
    m_values[kTextColor].SetNumber(0);
    m_values[kTextHeight].SetInteger(0);
    m_values[kTextWidth].SetInteger(0);
    m_values[kType].SetString(KVString(u"dynamic"));
    m_values[kVariable].SetNull();
    m_values[kWordWrap].SetBoolean(false);
    m_values[kOnChanged].SetUndefined();
    m_values[kOnKillFocus].SetUndefined();
    m_values[kOnScroller].SetUndefined();
    m_values[kOnSetFocus].SetUndefined();
    m_values[kUniformScaling].SetBoolean(false);
    m_values[kAntiAliasType].SetString(KVString(u"normal"));
    m_values[kGridFitType].SetString(KVString(u"pixel"));
    m_values[kSharpness].SetNumber(0);
    m_values[kThickness].SetNumber(0);
    for (KVRenderActionObject& value : m_values)
        value.SetOwner(GetOwner());
    InitDefaultFormat();
}

void KVRenderActionTextField::InitDefaultFormat()
{
    KVRenderActionTextFormat& f = m_defaultFormat;
    f.SetOwner(GetOwner());
    f.Set(F::kAlign, KVRenderActionObject(u"left"));
    f.Set(F::kBlockIndent, KVRenderActionObject(int32_t{0}));
    f.Set(F::kBold, KVRenderActionObject(false));
    f.Set(F::kBullet, KVRenderActionObject(false));
    f.Set(F::kColor, KVRenderActionObject(int32_t{0}));
    f.Set(F::kFont, KVRenderActionObject(kDefaultFontName));
    f.Set(F::kIndent, KVRenderActionObject(int32_t{0}));
    f.Set(F::kItalic, KVRenderActionObject(false));
    f.Set(F::kKerning, KVRenderActionObject(false));
    f.Set(F::kLeading, KVRenderActionObject(int32_t{0}));
    f.Set(F::kLeftMargin, KVRenderActionObject(int32_t{0}));
    f.Set(F::kLetterSpacing, KVRenderActionObject(int32_t{0}));
    f.Set(F::kRightMargin, KVRenderActionObject(int32_t{0}));
    f.Set(F::kSize, KVRenderActionObject(int32_t{12}));
    f.SetTabStopValues({});
    f.Set(F::kUnderline, KVRenderActionObject(false));
    f.Set(F::kTarget, KVRenderActionObject(KVString()));
    f.Set(F::kUrl, KVRenderActionObject(KVString()));
    m_alignCode = f.GetAlignCode();
}

// ---- definition ----

KVRenderTextFieldDef* KVRenderActionTextField::GetTextFieldDef() const
{
    return dynamic_cast<KVRenderTextFieldDef*>(m_definition);
}

void KVRenderActionTextField::ReleaseDefinition()
{
    if (!m_definition)
        return;
    KVRenderDefinition* old = m_definition;
    m_definition = nullptr;
    old->RemoveListener(this);
    old->DetachInstance();
    if (m_state & kStateOwnsDefinition) {
        m_state &= ~kStateOwnsDefinition;
        m_ownDefinition = nullptr;
    }
}

bool KVRenderActionTextField::SetDefinition(KVRenderDefinition* definition)
{
    if (definition && definition == m_definition)
        return true;
    ReleaseDefinition();
    if (definition) {
        m_definition = definition;
        definition->AttachInstance();
        definition->AddListener(this);
        ApplyDefinition();
        Invalidate();
        return true;
    }
    ResetFont();
    auto* blank = new KVRenderTextFieldDef();
    blank->EnableUndo();
    m_ownDefinition = KVRef<KVRenderTextFieldDef>(blank);
    blank->SetBounds(m_definitionBounds);
    m_definition = blank;
    blank->AttachInstance();
    m_state |= kStateOwnsDefinition;
    Invalidate();
    return true;
}

void KVRenderActionTextField::SetDefinitionBounds(const KVRect& bounds)
{
    m_definitionBounds = bounds;
    ResetGeometryToDefinition();
}

KVRect KVRenderActionTextField::HomeVisibleRect() const
{
    if (m_definitionBounds.left == kKVRectUnset)
        return m_visibleRect;
    KVRect home = m_definitionBounds;
    home.DeflateRect(kGutter, kGutter);
    return home;
}

void KVRenderActionTextField::ResetGeometryToDefinition()
{
    m_fieldBounds = m_definitionBounds;
    m_visibleRect = m_definitionBounds;
    if (m_visibleRect.left != kKVRectUnset)
        m_visibleRect.DeflateRect(kGutter, kGutter);
    m_scrollBase = KVPoint();
}

void KVRenderActionTextField::ApplyDefinition()
{
    KVRenderTextFieldDef* def = GetTextFieldDef();
    m_htmlDefinitionAlign = nullptr;
    if (!def)
        return;
    KVRect bounds;
    def->GetBounds(bounds);
    m_definitionBounds = bounds;
    ResetGeometryToDefinition();
    KVRenderActionTextFormat& f = m_defaultFormat;
    if (def->HasEditFlag(KVRenderTextFieldDef::kBorder)) {
        m_values[kBorder].SetBoolean(true);
        m_values[kBackground].SetBoolean(true);
        m_savedBackground = true;
    }
    m_values[kType].SetString(KVString(def->HasEditFlag(KVRenderTextFieldDef::kReadOnly) ? u"dynamic" : u"input"));
    m_values[kSelectable].SetBoolean(!def->HasEditFlag(KVRenderTextFieldDef::kNoSelect));
    // Text settings: flags (anti-alias kind in bits 6-7, grid fitting in bits 3-5), thickness, sharpness.
    if (const KVRenderTextCSMSettings* settings = def->GetCSMSettings();
        settings && settings->GetTagData() && settings->GetTagLength() >= 9) {
        const uint8_t* body = settings->GetTagData();
        m_values[kAntiAliasType].SetString(KVString(kAntiAliasNames[(body[0] >> 6) == 1 ? 1 : 0]));
        const unsigned gridFit = (body[0] >> 3) & 7;
        if (gridFit < std::size(kGridFitNames))
            m_values[kGridFitType].SetString(KVString(kGridFitNames[gridFit]));
        m_values[kThickness].SetNumber(LittleEndianFloat(body + 1));
        m_values[kSharpness].SetNumber(LittleEndianFloat(body + 5));
    }
    bool fontApplied = false;
    if (def->HasEditFlag(KVRenderTextFieldDef::kHasFont)) {
        KVRenderFontDef* font = nullptr;
        if (m_dictionary)
            font = dynamic_cast<KVRenderFontDef*>(m_dictionary->Lookup(def->GetFontId()));
        f.SetFontDef(font);
        f.Set(F::kSize, KVRenderActionObject(static_cast<int32_t>(def->GetFontHeight() / 20)));
        // A plain field's text takes the font's style; an HTML field's text has the style its
        // markup gives.
        if (font && !def->HasEditFlag(KVRenderTextFieldDef::kHTML)) {
            f.Set(F::kBold, KVRenderActionObject(font->IsBold()));
            f.Set(F::kItalic, KVRenderActionObject(font->IsItalic()));
        }
        fontApplied = font != nullptr;
    }
    if (def->HasEditFlag(KVRenderTextFieldDef::kHasTextColor)) {
        const uint32_t color = def->GetTextColor();
        f.Set(F::kColor, KVRenderActionObject(static_cast<double>(color >> 8)));
    }
    if (def->HasEditFlag(KVRenderTextFieldDef::kHasMaxLength))
        m_values[kMaxChars].SetInteger(def->GetMaxLength());
    if (def->HasEditFlag(KVRenderTextFieldDef::kHasLayout)) {
        static constexpr const char16_t* kAligns[] = {u"left", u"right", u"center", u"justify"};
        if (def->GetAlign() < 4) {
            // An HTML definition's align belongs to its HTML paragraphs, not to the default format.
            if (def->HasEditFlag(KVRenderTextFieldDef::kHTML))
                m_htmlDefinitionAlign = kAligns[def->GetAlign()];
            else
                f.Set(F::kAlign, KVRenderActionObject(kAligns[def->GetAlign()]));
            m_alignCode = def->GetAlign();
        }
        f.Set(F::kLeftMargin, KVRenderActionObject(static_cast<int32_t>(def->GetLeftMargin() / 20)));
        f.Set(F::kRightMargin, KVRenderActionObject(static_cast<int32_t>(def->GetRightMargin() / 20)));
        f.Set(F::kIndent, KVRenderActionObject(static_cast<int32_t>(def->GetIndent() / 20)));
        f.SetLeading(def->GetLeading() / 20);
    }
    if (def->GetLetterSpacing() != 0)
        f.Set(F::kLetterSpacing, KVRenderActionObject(def->GetLetterSpacing()));
    if (def->GetVariableName().IsEmpty())
        m_values[kVariable].SetNull();
    else
        m_values[kVariable].SetString(def->GetVariableName());
    m_values[kWordWrap].SetBoolean(def->HasEditFlag(KVRenderTextFieldDef::kWordWrap));
    m_values[kMultiline].SetBoolean(def->HasEditFlag(KVRenderTextFieldDef::kMultiline));
    // Password and auto size are stored in the definition too: a field drawn from it keeps them.
    m_values[kPassword].SetBoolean(def->HasEditFlag(KVRenderTextFieldDef::kPassword));
    if (def->HasEditFlag(KVRenderTextFieldDef::kAutoSize))
        m_values[kAutoSize].SetString(KVString(u"left"));
    SetNewTextFormat(&m_defaultFormat, false, !fontApplied);

    // The HTML switch is the definition's, with or without an initial text.
    m_values[kHtml].SetBoolean(def->HasEditFlag(KVRenderTextFieldDef::kHTML));
    if (def->HasEditFlag(KVRenderTextFieldDef::kHasText) && def->HasEditFlag(KVRenderTextFieldDef::kHTML)) {
        m_values[kHtmlText].SetString(def->GetInitialText());
        ParseHtmlText();
    } else {
        m_values[kText].SetString(def->HasEditFlag(KVRenderTextFieldDef::kHasText) ? def->GetInitialText()
                                                                                   : KVString());
        RebuildFromText();
    }
    Relayout(false);
    PlaceCaretAtStart();
    m_changes |= kChangeText;
    Relayout(false);
}

void KVRenderActionTextField::ResetFont()
{
    ResetGeometryToDefinition();
    KVRenderActionTextFormat& f = m_defaultFormat;
    const KVRenderActionObject& name = f.Get(F::kFont);
    KVString fontName = name.IsString() ? name.GetStringPayload() : KVString(kDefaultFontName);
    ResolveFont(f, fontName);
    SetNewTextFormat(&m_defaultFormat, false, false);
    m_values[kText].SetString(KVString());
    RebuildFromText();
    Relayout(false);
    PlaceCaretAtStart();
    m_values[kVariable].SetNull();
    m_changes |= kChangeText;
    Relayout(false);
}

void KVRenderActionTextField::OnChange(KVChangeObject*, KVChangeCode code, KVChangeArg)
{
    switch (code) {
    case kTextFieldAlignChanged:
    case kTextFieldFontHeightChanged:
    case kTextFieldFontIdChanged:
    case kTextFieldIndentChanged:
    case kTextFieldInitialTextChanged:
    case kTextFieldLeadingChanged:
    case kTextFieldLeftMarginChanged:
    case kTextFieldRightMarginChanged:
    case kTextFieldTextColorChanged:
    case kTextFieldLetterSpacingChanged:
        Init(true);
        ApplyDefinition();
        Invalidate();
        break;
    default:
        break;
    }
}

// ---- properties ----

uint32_t KVRenderActionTextField::ColorWordOf(double number)
{
    int64_t whole = 0;
    if (!IsActionNaN(number) && number > -9.2e18 && number < 9.2e18)
        whole = static_cast<int64_t>(number);
    return static_cast<uint32_t>((static_cast<uint64_t>(whole) << 8) | 0xFF);
}

const char16_t* KVRenderActionTextField::AutoSizeName(const KVRenderActionObject& given)
{
    const KVRenderActionObject& value = *given.Dereference();
    if (value.GetType() == kActionBoolean)
        return value.GetBooleanPayload() ? u"left" : u"none";
    if (value.IsUndefinedOrNull())
        return u"none";
    // Objects name their mode through their own toString.
    const KVString text = GetOwner() ? GetOwner()->GetContext().ToString(given) : value.ToString(Version());
    for (const char16_t* name : {u"left", u"right", u"center"})
        if (EqualsIgnoringCase(text, name))
            return name;
    return u"none";
}

void KVRenderActionTextField::ApplyTextColor()
{
    // Players colour the whole text, and the text typed later, with the new colour.
    const KVRenderActionObject color(static_cast<double>(m_textWord >> 8));
    m_defaultFormat.Set(F::kColor, color);
    if (m_newFormat && m_newFormat != &m_defaultFormat)
        m_newFormat->Set(F::kColor, color);
    if (!GetOwner())
        return;
    KVRef<KVRenderActionTextFormat> format = GetOwner()->Create<KVRenderActionTextFormat>();
    format->Set(F::kColor, color);
    SetTextFormat(format.get(), -1, -1);
}

int KVRenderActionTextField::GetAutoSizeMode() const
{
    const KVRenderActionObject& value = m_values[kAutoSize];
    if (value.IsString()) {
        const KVString& text = value.GetStringPayload();
        if (EqualsIgnoringCase(text, u"left"))
            return 0;
        if (EqualsIgnoringCase(text, u"right"))
            return 1;
        if (EqualsIgnoringCase(text, u"center"))
            return 2;
        return -1;
    }
    if (value.GetType() == kActionBoolean && value.GetBooleanPayload())
        return 0;
    return -1;
}

bool KVRenderActionTextField::IsInputField() const
{
    const KVRenderActionObject& type = m_values[kType];
    return type.IsString() && EqualsIgnoringCase(type.GetStringPayload(), u"input");
}

bool KVRenderActionTextField::IsSelectable() const
{
    return m_values[kSelectable].ToBoolean(Version());
}

void KVRenderActionTextField::ReadProperty(Property property, KVRenderActionObject& result)
{
    // A script that has just set the bound variable reads its value back, not last frame's.
    if (property == kText || property == kLength || property == kHtmlText)
        SyncWithVariable();
    if (property == kText || property == kLength)
        UpdateTextFromRecords();
    if (property == kFilters) {
        // From version 8 a field shows the filters it was given, or none.
        result.SetUndefined();
        if (Version() < 8)
            return;
        if (m_values[kFilters].Dereference()->IsHeap())
            result = m_values[kFilters];
        else if (KVActionRuntime* runtime = GetOwner())
            result = KVRenderActionObject::Reference(runtime->NewArray().get());
        return;
    }
    if (property == kHtmlText) {
        // Generated from the records; a field that is not HTML gives its plain text.
        if (m_values[kHtml].ToBoolean(Version())) {
            result.SetString(GenerateHtmlText());
        } else {
            UpdateTextFromRecords();
            result = m_values[kText];
        }
        return;
    }
    result = m_values[property];
    // The text colour is the colour new text gets: setNewTextFormat changes it too.
    if (property == kTextColor)
        result.SetNumber(static_cast<double>((m_newFormat ? m_newFormat : &m_defaultFormat)->GetColorWord() >> 8));
    // Players show "no limit" as null.
    if (property == kMaxChars && result.AsInteger(Version()) == 0)
        result.SetNull();
}

namespace {

// The HTML a field writes back is empty or opens with an upper-case tag (P, LI or TEXTFORMAT);
// markup that does not is read without writing the field's own HTML to compare.
bool MayBeGeneratedHtml(const KVString& html)
{
    return html.IsEmpty() || (html.GetLength() > 1 && html[0] == u'<' && html[1] >= u'A' && html[1] <= u'Z');
}

} // namespace

void KVRenderActionTextField::WriteProperty(Property property, const KVRenderActionObject& given)
{
    const int version = Version();
    const KVRenderActionObject& value = *given.Dereference();
    switch (property) {
    case kBottomScroll:
    case kLength:
    case kMaxHScroll:
    case kMaxScroll:
    case kTextHeight:
    case kTextWidth:
        return;
    case kHScroll:
        SetHScroll(value.AsInteger(version) == INT32_MIN ? 0 : value.AsInteger(version));
        return;
    case kScroll: {
        // Written numbers wrap to 32 bits; lines count from one, so the lowest, one less, wraps past the end.
        const int32_t line = WrapToInt32(value.AsNumber(version));
        SetScroll(line == INT32_MIN ? INT32_MAX : line);
        return;
    }
    case kText: {
        UpdateTextFromRecords();
        KVRenderActionObject text;
        text.SetString(ScriptText(given));
        if (!(m_values[kText].IsString() && m_values[kText].GetStringPayload() == text.GetStringPayload())) {
            m_values[kText] = text;
            Refresh(kChangeText);
        }
        // The variable takes the text as written, also when the field already showed it.
        WriteVariable(VariableTextOf(text.GetStringPayload()));
        return;
    }
    case kHtmlText: {
        // A field that is not HTML takes the markup as plain text.
        if (!m_values[kHtml].ToBoolean(version)) {
            // Not as the text, though: a bound variable keeps its value.
            UpdateTextFromRecords();
            const KVString text = ScriptText(given);
            if (!(m_values[kText].IsString() && m_values[kText].GetStringPayload() == text)) {
                m_values[kText].SetString(text);
                Refresh(kChangeText);
            }
            return;
        }
        // Markup that reads back as the field's own HTML changes nothing, as the same text does.
        // Other markup is read again even when it was written before: the records may have
        // changed since, and the field's switches (multiline, condenseWhite) shape what it gives.
        const KVString html = ScriptText(given);
        if (!m_records.IsEmpty() && MayBeGeneratedHtml(html) && html == GenerateHtmlText())
            return;
        m_values[kHtmlText].SetString(html);
        Refresh(kChangeHtml);
        return;
    }
    case kRestrict: {
        // A text; undefined, null and the empty text lift the restriction.
        const KVString text = value.IsUndefined() || value.IsNull() ? KVString() : ScriptText(given);
        if (text.IsEmpty())
            m_values[kRestrict].SetNull();
        else
            m_values[kRestrict].SetString(text);
        ParseRestrict();
        return;
    }
    case kVariable:
        // A text naming the variable, or null; the field shows the variable's value at once.
        if (value.IsUndefined() || value.IsNull())
            m_values[kVariable].SetNull();
        else
            m_values[kVariable].SetString(ScriptText(given));
        BindVariable();
        Refresh(0);
        return;
    case kMaxChars: {
        // A 32-bit count; what is no finite number means no limit.
        const double number = ScriptNumber(given);
        m_values[kMaxChars].SetInteger(std::isfinite(number) && !IsActionNaN(number) ? WrapToInt32(number) : 0);
        Refresh(kChangeText);
        return;
    }
    case kBackground:
    case kBorder:
    case kCondenseWhite:
    case kEmbedFonts:
    case kHtml:
    case kMultiline:
    case kPassword:
    case kSelectable:
    case kWordWrap:
        // Switches hold booleans, whatever they are given.
        m_values[property].SetBoolean(value.ToBoolean(version));
        if (property == kBackground && (m_state & kStateHostEditing))
            m_savedBackground = value.ToBoolean(version);
        Refresh(property == kBackground       ? kChangeBackground
                : property == kBorder         ? kChangeBorder
                : property == kSelectable     ? 0
                : property == kCondenseWhite || property == kMultiline ? kChangeLayout
                                                                         : kChangeText);
        return;
    case kType:
        // Only the two kinds are taken, in their own spelling; anything else is ignored.
        if (value.IsString() && (EqualsIgnoringCase(value.GetStringPayload(), u"input") ||
                                 EqualsIgnoringCase(value.GetStringPayload(), u"dynamic"))) {
            const bool input = EqualsIgnoringCase(value.GetStringPayload(), u"input");
            m_values[kType].SetString(KVString(input ? u"input" : u"dynamic"));
            Refresh(0);
        }
        return;
    case kAutoSize:
        m_values[kAutoSize].SetString(KVString(AutoSizeName(given)));
        Refresh(kChangeAutoSize);
        return;
    case kAntiAliasType:
    case kGridFitType:
        // Only known names are taken; anything else leaves the setting as it was.
        if (const char16_t* name = RenderSettingName(property, value))
            m_values[property].SetString(KVString(name));
        return;
    case kSharpness:
    case kThickness:
        // Held in single precision: an object's valueOf counts, and the number reads back rounded.
        m_values[property].SetNumber(ToSinglePrecision(ScriptNumber(given)));
        return;
    case kMouseWheelEnabled:
        m_values[property].SetBoolean(value.ToBoolean(version));
        return;
    case kStyleSheet:
        // Any object but a display object (functions and arrays too); anything else clears it.
        if (value.IsHeap() && !dynamic_cast<const KVRenderActionDisplayObject*>(&value))
            m_values[property] = given;
        else
            m_values[property].SetUndefined();
        return;
    case kFilters:
        // A filter list keeps only filter objects, and scripts are given no filter classes: the
        // list a field reads back is always empty, whatever it was given.
        m_values[property].SetUndefined();
        return;
    case kTabIndex:
        m_values[property] = given;
        return;
    default:
        break;
    }
    m_values[property] = given;
    m_values[property].SetOwner(GetOwner());
    uint32_t colorWord = 0;
    if (property == kBackgroundColor || property == kBorderColor || property == kTextColor) {
        // Colours read back as their 24 RGB bits, as players show them; an object's valueOf counts.
        colorWord = ColorWordOf(ScriptNumber(given));
        m_values[property].SetNumber(static_cast<double>(colorWord >> 8));
    }
    if (property == kCondenseWhite)
        m_values[property].SetBoolean(value.ToBoolean(version));
    switch (property) {
    case kBackground:
        Refresh(kChangeBackground);
        break;
    case kBackgroundColor:
        m_backgroundWord = colorWord;
        // While a host edits the field it shows a background of its own; what is written
        // meanwhile is the field's own setting, which editing's end brings back.
        if (m_state & kStateHostEditing)
            m_savedBackgroundWord = m_backgroundWord;
        Refresh(kChangeBackground);
        break;
    case kBorder:
        Refresh(kChangeBorder);
        break;
    case kBorderColor:
        m_borderWord = colorWord;
        Refresh(kChangeBorder);
        break;
    case kCondenseWhite:
    case kMultiline:
        Refresh(kChangeLayout);
        break;
    case kEmbedFonts:
    case kHtml:
    case kMaxChars:
    case kPassword:
    case kWordWrap:
        Refresh(kChangeText);
        break;
    case kTextColor:
        m_textWord = colorWord;
        ApplyTextColor();
        Refresh(0);
        break;
    case kSelectable:
    case kVariable:
        Refresh(0);
        break;
    default:
        break;
    }
}

void KVRenderActionTextField::Refresh(uint32_t changes)
{
    m_changes |= changes;
    if (m_changes & kChangeText) {
        RebuildFromText();
        Relayout(false);
        m_changes = (m_changes & ~kChangeText) | kChangeLayout;
    } else if (m_changes & kChangeHtml) {
        m_changes &= ~kChangeHtml;
        ParseHtmlText();
    } else if (m_changes & kChangeAutoSize) {
        m_scrollBase = KVPoint();
        m_scrollOffset = KVPoint();
    }
    const bool autoSized = GetAutoSizeMode() >= 0;
    if (!autoSized && !(m_changes & kChangeAutoSize)) {
        UpdateParentGeometry();
    } else if (autoSized && !(changes & ~(kChangeAutoSize | kChangeBackground | kChangeBorder))) {
        // A new auto size mode (or a setting that moves no text) fits the field when it is next
        // read, drawn or changed.
        m_fitPending = true;
    } else {
        Relayout(false);
    }
    Invalidate();
}

void KVRenderActionTextField::UpdateParentGeometry()
{
    Invalidate();
}

void KVRenderActionTextField::SetFieldWidth(double pixels)
{
    ResizeField(true, pixels);
}

void KVRenderActionTextField::SetFieldHeight(double pixels)
{
    ResizeField(false, pixels);
}

void KVRenderActionTextField::ResizeField(bool width, double pixels)
{
    if (m_definitionBounds.left == kKVRectUnset)
        m_definitionBounds = KVRect(0, 0, 0, 0);
    Invalidate();
    if (width)
        m_definitionBounds.right = m_definitionBounds.left + PixelsToTwips(pixels);
    else
        m_definitionBounds.bottom = m_definitionBounds.top + PixelsToTwips(pixels);
    ResetGeometryToDefinition();
    if (GetAutoSizeMode() >= 0) {
        m_fitPending = true;
        m_changes |= kChangeLayout;
    } else {
        Relayout(false);
    }
    Invalidate();
}

void KVRenderActionTextField::FitIfPending()
{
    if (m_fitPending)
        Relayout(false);
}

// ---- display object ----

void KVRenderActionTextField::Clear()
{
    m_lines.clear();
    m_records.RemoveAll();
    m_current = nullptr;
    ReleaseTextFormat(m_newFormat);
    m_newFormat = nullptr;
    m_restrict.clear();
    ReleaseDefinition();
    // The embedded format is no script object of its own: its values are let go here.
    for (int property = 0; property < KVRenderActionTextFormat::kPropertyCount; ++property)
        m_defaultFormat.SetRaw(static_cast<KVRenderActionTextFormat::Property>(property), KVRenderActionObject());
    m_defaultFormat.Clear();
    for (KVRenderActionObject& value : m_values)
        value.SetUndefined();
    KVRenderActionDisplayObject::Clear();
}

double KVRenderActionTextField::ToNumber(int) const
{
    return kActionNaN;
}

KVRect KVRenderActionTextField::GetLocalBounds()
{
    return m_fieldBounds;
}

int32_t KVRenderActionTextField::CornerOffset(bool horizontal) const
{
    const int32_t corner = horizontal ? m_fieldBounds.left : m_fieldBounds.top;
    if (corner == kKVRectUnset)
        return 0;
    // Whole twips, toward zero; the scale as script sees it, whatever the rotation.
    const double scaled = std::trunc(corner * (horizontal ? m_xscale : m_yscale) / 100);
    return std::isnan(scaled) ? 0 : static_cast<int32_t>(std::clamp(scaled, -2147483648.0, 2147483647.0));
}

bool KVRenderActionTextField::GetPropertyByIndex(int32_t index, KVRenderActionObject& result)
{
    // Script reads the field's place and size after any pending fit.
    if (index == 0 || index == 1 || index == 8 || index == 9)
        FitIfPending();
    // _x and _y are where the field's rectangle starts, not its translation.
    if (index == 0 || index == 1) {
        const int32_t translation = index == 0 ? m_matrix.tx : m_matrix.ty;
        result.SetNumber((int64_t{translation} + CornerOffset(index == 0)) / 20.0);
        return true;
    }
    return KVRenderActionDisplayObject::GetPropertyByIndex(index, result);
}

void KVRenderActionTextField::SetPropertyByIndex(int32_t index, const KVRenderActionObject& value)
{
    // A field changes its rectangle for a new width or height; it is not scaled.
    if (index == 8 || index == 9) {
        const double pixels = value.Dereference()->ToNumber(Version());
        if (IsActionNaN(pixels))
            return;
        if (index == 8)
            SetFieldWidth(pixels);
        else
            SetFieldHeight(pixels);
        return;
    }
    if (index == 0 || index == 1)
        FitIfPending();
    if ((index == 0 || index == 1) && CornerOffset(index == 0) != 0) {
        // The translation that puts the rectangle's corner at the place given.
        const KVRenderActionObject* v = value.Dereference();
        if (v->IsUndefinedOrNull())
            return;
        const double n = ScriptNumber(*v);
        if (IsActionNaN(n))
            return;
        const double scaled = std::trunc(n * 20);
        const int64_t twips = std::isinf(n) ? INT32_MIN : int64_t(std::clamp(scaled, -2147483648.0, 2147483647.0));
        const int32_t translation = static_cast<int32_t>(std::clamp<int64_t>(twips - CornerOffset(index == 0), INT32_MIN, INT32_MAX));
        int32_t& field = index == 0 ? m_matrix.tx : m_matrix.ty;
        if (field == translation)
            return;
        Invalidate();
        field = translation;
        m_displayFlags |= kScriptMoved;
        Invalidate();
        return;
    }
    KVRenderActionDisplayObject::SetPropertyByIndex(index, value);
}

void KVRenderActionTextField::AdvanceFrame()
{
    FitIfPending();
    SyncWithVariable();
}

KVString KVRenderActionTextField::ScriptText(const KVRenderActionObject& value)
{
    // Through the running context, so that an object's own toString is called.
    if (KVActionRuntime* runtime = GetOwner())
        return runtime->GetContext().ToString(value);
    return value.Dereference()->ToString(Version());
}

double KVRenderActionTextField::ScriptNumber(const KVRenderActionObject& value)
{
    if (KVActionRuntime* runtime = GetOwner())
        return runtime->GetContext().ToNumber(value);
    return value.Dereference()->AsNumber(Version());
}

void KVRenderActionTextField::RemoveFromStage(bool seeking, bool fireUnload)
{
    if (IsRemoved())
        return;
    KVActionRef keep(this);
    KVRenderActionDisplayObject::RemoveFromStage(seeking, fireUnload);
    ReleaseDefinition();
}

bool KVRenderActionTextField::CanTakeFocus() const
{
    return IsInputField() || IsSelectable();
}

// ---- focus target ----

void KVRenderActionTextField::OnKillFocus()
{
    SetDisplayFlag(kFocused, false);
    // A field without the focus has no selection; a script's replaceSel then writes at the start.
    m_current = m_records.GetHead();
    m_state &= ~(kStatePointerSelecting | kStateKeySelecting);
    m_selectionStart = m_selectionEnd = m_anchor = -1;
    UpdateSelectionMarks();
    if (m_records.GetCount() <= 1)
        m_current = nullptr;
    if (m_caretVisible) {
        m_caretVisible = false;
        Invalidate();
    }
}

void KVRenderActionTextField::OnSetFocus()
{
    // Focused by a script or a key: all of the text is selected, the caret at its end.
    if (!(m_state & kStatePointerSelecting)) {
        SelectAll();
        m_current = m_records.GetTail();
    }
    // No onScroller here: every first layout marks the scroll limits changed, and focusing a
    // field does not scroll it.
    SetDisplayFlag(kFocused, true);
}

void KVRenderActionTextField::OnFocusKey(int eventKind)
{
    OnKeyDown(eventKind);
}

bool KVRenderActionTextField::SetCaretVisible(bool visible)
{
    return ShowCaret(visible);
}

bool KVRenderActionTextField::GetTextSelection(int32_t& begin, int32_t& end, int32_t& caret)
{
    // Indexes into the text a script sees: a bound variable it has just set counts.
    SyncWithVariable();
    begin = GetSelectionStart();
    end = GetSelectionEnd();
    caret = kvtextfield::CharacterIndexOf(m_records, m_current);
    return true;
}

void KVRenderActionTextField::SetTextSelection(int32_t anchor, int32_t caret)
{
    SyncWithVariable();
    const int32_t count = std::max(kvtextfield::CharacterCount(m_records), 0);
    anchor = std::clamp(anchor, 0, count);
    caret = std::clamp(caret, 0, count);
    SetSelection(std::min(anchor, caret), std::max(anchor, caret));
    // The caret stays where the selection was drawn to, at either end.
    if (Node* node = kvtextfield::NodeAtCharacter(m_records, caret)) {
        m_current = node;
        ScrollIntoView(node);
        UpdateCaret();
    }
}

// ---- listeners ----

namespace {

KVRenderActionArray* ListenerArray(KVRenderActionTextField& field)
{
    KVRenderActionObject list;
    if (!field.KVRenderActionObject::GetMember(KVString(u"_listeners"), list))
        return nullptr;
    return dynamic_cast<KVRenderActionArray*>(list.Dereference());
}

} // namespace

void KVRenderActionTextField::InitListeners()
{
    KVActionRuntime* runtime = GetOwner();
    if (!runtime)
        return;
    InitializeBroadcaster(*runtime, *this);
    if (KVRenderActionArray* listeners = ListenerArray(*this))
        listeners->Append(KVRenderActionObject::Reference(this));
}

bool KVRenderActionTextField::HasListenerList()
{
    return ListenerArray(*this) != nullptr;
}

bool KVRenderActionTextField::AddListener(KVRenderActionObject* listener)
{
    KVRenderActionArray* listeners = ListenerArray(*this);
    if (!listener || !listeners)
        return false;
    for (int32_t i = 0; i < listeners->GetCount(); ++i)
        if (KVRenderActionObject* element = listeners->GetAt(i); element && element->Dereference() == listener)
            return false;
    listeners->Append(KVRenderActionObject::Reference(listener));
    return true;
}

bool KVRenderActionTextField::RemoveListener(KVRenderActionObject* listener)
{
    KVRenderActionArray* listeners = ListenerArray(*this);
    if (!listener || !listeners)
        return false;
    for (int32_t i = listeners->GetCount(); i-- > 0;) {
        if (KVRenderActionObject* element = listeners->GetAt(i); element && element->Dereference() == listener) {
            listeners->Splice(i, 1, {});
            return true;
        }
    }
    return false;
}

std::vector<KVActionRef> KVRenderActionTextField::GetListeners()
{
    std::vector<KVActionRef> result;
    if (KVRenderActionArray* listeners = ListenerArray(*this))
        for (int32_t i = 0; i < listeners->GetCount(); ++i)
            if (KVRenderActionObject* element = listeners->GetAt(i); element && element->Dereference()->IsHeap())
                result.emplace_back(element->Dereference());
    return result;
}
