// The format state of the text field edited in place, and the text formatting commands.
#include "editor/KVStageTextFormatState.h"


#include "core/fonts/KVFont.h"
#include "core/fonts/KVFontFamily.h"
#include "core/fonts/KVFontFamilyList.h"
#include "editor/KVStageTextColor.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "script/textfield/KVTextFieldRecords.h"
#include "swf/tags/KVRenderFontDef.h"

namespace {

constexpr int kFormatStateVersion = 8;
using P = KVRenderActionTextFormat::Property;

// Undefined and null mean the characters of a range disagree.
bool IsMixed(const KVRenderActionTextFormat& format, P property)
{
    return format.Get(property).Dereference()->IsUndefinedOrNull();
}
bool BoolOf(const KVRenderActionTextFormat& format, P property)
{
    return format.Get(property).Dereference()->ToBoolean(kFormatStateVersion);
}
KVString TextOf(const KVRenderActionTextFormat& format, P property)
{
    const KVRenderActionObject* value = format.Get(property).Dereference();
    return value->IsString() ? value->GetStringPayload() : KVString();
}

struct LineSpacing {
    uint32_t command;
    double factor;
};
constexpr LineSpacing kLineSpacings[] = {
    {33688, -0.9}, {33698, -0.8}, {33690, -0.7}, {33692, -0.6}, {33693, -0.5},
    {33694, -0.4}, {33699, -0.3}, {33700, -0.2}, {33701, -0.1}, {33356, 0.0},
    {33351, 0.15}, {33352, 0.5},  {33355, 1.0},  {33354, 1.5},  {33357, 2.0},
};

} // namespace

KVStageTextFormatState::~KVStageTextFormatState() { ClearTextEditState(); }

void KVStageTextFormatState::BeginEditing(KVRenderActionTextField* field, int32_t maximumPointSize)
{
    ClearTextEditState();
    m_field = field;
    m_maximumPointSize = maximumPointSize;
    if (m_field)
        m_field->BeginEditing(&KVStageTextFormatState::OnTextFieldEdited, this);
}

void KVStageTextFormatState::ClearTextEditState()
{
    m_field = nullptr;
    m_format = nullptr;
    SetCurrentTextFormat(nullptr);
}

void KVStageTextFormatState::OnTextFieldEdited(void* context, KVRenderActionTextFormat*)
{
    if (context)
        static_cast<KVStageTextFormatState*>(context)->UpdateCurrentTextFormat();
}

void KVStageTextFormatState::UpdateCurrentTextFormat()
{
    if (!m_field)
        return;
    const int32_t begin = m_field->GetSelectionStart();
    const int32_t end = m_field->GetSelectionEnd();
    KVActionRef made = begin < end ? m_field->GetTextFormat(begin, end) : m_field->CreateTextFormat();
    SetCurrentTextFormat(static_cast<KVRenderActionTextFormat*>(made.get()));
}

void KVStageTextFormatState::SetCurrentTextFormat(KVRenderActionTextFormat* format)
{
    m_format = KVRef<KVRenderActionTextFormat>(format);
    UpdateControls();
    UpdateBoldState();
    UpdateItalicState();
    UpdateUnderlineState();
    UpdateBulletState();
    if (m_hooks.controlsChanged)
        m_hooks.controlsChanged();
}

void KVStageTextFormatState::UpdateControls()
{
    // Without a format the controls keep what they show.
    if (!m_format)
        return;
    const KVString font = TextOf(*m_format, P::kFont);
    if (!font.IsEmpty()) {
        // A face name shows as its family's name; an unknown font as typed.
        // A face name shows as its family's name; an unknown font as it is written.
        const KVFontFamily* family = FindFontFamily(font);
        m_controls.fontName = family ? family->GetName() : font;
    } else {
        m_controls.fontName = KVString();
    }
    if (IsMixed(*m_format, P::kSize)) {
        m_controls.sizeText = KVString();
    } else {
        KVString text;
        text.Format(u"%d", m_format->Get(P::kSize).Dereference()->AsInteger(kFormatStateVersion));
        m_controls.sizeText = text;
    }
    m_controls.colorRef = KVStageTextColor::ColorRefFromWord(m_format->GetColorWord());
}

void KVStageTextFormatState::ApplyCurrentTextFormat()
{
    if (!m_field || !m_format)
        return;
    const int32_t begin = m_field->GetSelectionStart();
    const int32_t end = m_field->GetSelectionEnd();
    if (begin < end)
        m_field->SetTextFormat(m_format.get(), begin, end);
    else
        m_field->SetNewTextFormat(m_format.get(), true, false);
    InvalidateEditedText();
}

void KVStageTextFormatState::InvalidateEditedText()
{
    if (m_field && m_hooks.invalidate)
        m_hooks.invalidate();
}

bool KVStageTextFormatState::HasTextSelection() const
{
    return m_field && m_format && m_field->GetSelectionStart() < m_field->GetSelectionEnd();
}

// ---- style states ----

bool KVStageTextFormatState::IsDeviceFont(const KVString& name)
{
    for (const char16_t* device : {u"_sans", u"_serif", u"_typewriter"})
        if (name == device)
            return true;
    return false;
}

void KVStageTextFormatState::UpdateBoldState() { UpdateStyleState(P::kBold, m_bold, m_boldFace, true); }
void KVStageTextFormatState::UpdateItalicState() { UpdateStyleState(P::kItalic, m_italic, m_italicFace, false); }
void KVStageTextFormatState::UpdateUnderlineState() { UpdateCountedState(P::kUnderline, m_underline); }
void KVStageTextFormatState::UpdateBulletState() { UpdateCountedState(P::kBullet, m_bullet); }

namespace {
bool HasStyleFace(const KVFontFamily& family, bool boldStyle)
{
    return boldStyle ? family.GetFace(KVFontFamily::kBold) != nullptr
                     : family.GetFace(KVFontFamily::kItalic) != nullptr;
}
// A device font has every style; an installed family the faces it has.
bool FontHasStyleFace(const KVString& font, bool boldStyle)
{
    if (KVStageTextFormatState::IsDeviceFont(font))
        return true;
    const KVFontFamily* family = font.IsEmpty() ? nullptr : FindFontFamily(font);
    return family && HasStyleFace(*family, boldStyle);
}
} // namespace

void KVStageTextFormatState::UpdateStyleState(P property, bool& state, bool& faceFlag, bool boldStyle)
{
    if (!m_format) {
        state = false;
        return;
    }
    const bool selection = m_field && m_field->GetSelectionStart() < m_field->GetSelectionEnd();
    if (!selection && !IsMixed(*m_format, property)) {
        faceFlag = FontHasStyleFace(TextOf(*m_format, P::kFont), boldStyle);
        state = faceFlag && BoolOf(*m_format, property);
        return;
    }
    state = false;
    faceFlag = false;
    if (!selection)
        return;
    // Count the selected characters whose family has the face, by their format's value.
    int on = 0, off = 0;
    const KVRenderActionTextFormat* last = nullptr;
    bool lastHasFace = false;
    int32_t index = 0;
    const int32_t begin = m_field->GetSelectionStart(), end = m_field->GetSelectionEnd();
    for (const auto* node = m_field->GetRecords().GetHead(); node && index < end; node = node->next) {
        const bool soft = kvtextfield::IsSoftBreak(node);
        if (index >= begin) {
            const KVRenderActionTextFormat* format = kvtextfield::RecordFormat(node);
            if (format && format != last) {
                last = format;
                lastHasFace = FontHasStyleFace(TextOf(*format, P::kFont), boldStyle);
            }
            if (format && lastHasFace) {
                faceFlag = true;
                (BoolOf(*format, property) ? on : off)++;
            }
        }
        if (!soft)
            ++index;
    }
    state = faceFlag && on > off;
}

void KVStageTextFormatState::UpdateCountedState(P property, bool& state)
{
    state = false;
    if (!m_format)
        return;
    if (!HasTextSelection()) {
        state = BoolOf(*m_format, property);
        return;
    }
    int on = 0, off = 0;
    int32_t index = 0;
    const int32_t begin = m_field->GetSelectionStart(), end = m_field->GetSelectionEnd();
    for (const auto* node = m_field->GetRecords().GetHead(); node && index < end; node = node->next) {
        if (index >= begin)
            if (const KVRenderActionTextFormat* format = kvtextfield::RecordFormat(node))
                (BoolOf(*format, property) ? on : off)++;
        if (!kvtextfield::IsSoftBreak(node))
            ++index;
    }
    state = on > off;
}

// ---- faces and sizes ----

KVFont* KVStageTextFormatState::ChooseFace(const KVFontFamily& family, bool bold, bool italic)
{
    using F = KVFontFamily;
    if (!family.GetFace(F::kBold))
        bold = false;
    if (!family.GetFace(F::kItalic))
        italic = false;
    KVFont* face = nullptr;
    if (bold && !italic)
        face = family.GetFace(F::kBold);
    else if (italic && !bold)
        face = family.GetFace(F::kItalic);
    else if (bold && italic)
        face = family.GetFace(F::kBoldItalic);
    if (!face)
        face = family.GetFace(F::kRegular);
    if (face)
        return face;
    if (!family.GetFace(F::kItalic) && !family.GetFace(F::kBoldItalic))
        return family.GetFace(F::kBold);
    if (!family.GetFace(F::kBoldItalic))
        return family.GetFace(F::kItalic);
    return family.GetFace(F::kBoldItalic);
}

void KVStageTextFormatState::ApplyFontFromCombo(KVRenderActionTextFormat* format, bool apply)
{
    if (!format)
        return;
    if (IsDeviceFont(m_controls.fontName)) {
        // Every player has the device fonts in all styles: nothing goes into the theme.
        m_boldFace = m_italicFace = true;
        if (!apply)
            return;
        // The player's face of the styles: text typed next is measured and drawn with it.
        KVRenderFontDef* device = m_field ? m_field->FindFont(m_controls.fontName, BoolOf(*format, P::kBold),
                                                              BoolOf(*format, P::kItalic))
                                          : nullptr;
        if (device)
            format->SetFontDef(device);
        else
            format->DetachFontDef(false);
        format->Set(P::kFont, KVRenderActionObject(m_controls.fontName));
        ApplyCurrentTextFormat();
        UpdateBoldState();
        UpdateItalicState();
        return;
    }
    KVFontFamilyList& registry = GetFontFamilyRegistry();
    const KVPOSITION pos = registry.FindByName(m_controls.fontName);
    const KVFontFamily* family = pos ? registry.GetFamilyAt(pos) : nullptr;
    if (!family) {
        m_boldFace = m_italicFace = false;
        return;
    }
    m_boldFace = family->GetFace(KVFontFamily::kBold) != nullptr;
    m_italicFace = family->GetFace(KVFontFamily::kItalic) != nullptr;
    KVFont* face = ChooseFace(*family, BoolOf(*format, P::kBold), BoolOf(*format, P::kItalic));
    if (!face || !m_hooks.themeFont)
        return;
    KVRenderFontDef* definition = m_hooks.themeFont(m_controls.fontName, *face);
    if (!definition || !apply)
        return;
    format->Set(P::kFont, KVRenderActionObject(definition->GetFontName()));
    format->SetFontDef(definition);
    ApplyCurrentTextFormat();
    UpdateBoldState();
    UpdateItalicState();
}

void KVStageTextFormatState::RegisterFont(const KVString& familyName, bool bold, bool italic)
{
    KVFontFamilyList& registry = GetFontFamilyRegistry();
    const KVPOSITION pos = registry.FindByName(familyName);
    const KVFontFamily* family = pos ? registry.GetFamilyAt(pos) : nullptr;
    KVFont* face = family ? ChooseFace(*family, bold, italic) : nullptr;
    if (face && m_hooks.themeFont)
        m_hooks.themeFont(familyName, *face);
}

void KVStageTextFormatState::SetFontSize(int32_t size)
{
    if (m_warningOpen || !m_format)
        return;
    if (!IsMixed(*m_format, P::kSize) && size == m_format->Get(P::kSize).Dereference()->AsInteger(kFormatStateVersion))
        return;
    if (m_maximumPointSize > 0 && size > m_maximumPointSize) {
        m_warningOpen = true;
        if (m_hooks.pointSizeWarning)
            m_hooks.pointSizeWarning(m_maximumPointSize);
        size = m_maximumPointSize;
        m_controls.sizeText.Format(u"%d", size);
        m_warningOpen = false;
    }
    m_format->Set(P::kSize, KVRenderActionObject(size));
    ApplyCurrentTextFormat();
}

std::vector<double> KVStageTextFormatState::DefaultSizeList()
{
    std::vector<double> sizes;
    for (int s = 8; s <= 60; ++s)
        sizes.push_back(s);
    for (int s = 62; s <= 72; s += 2)
        sizes.push_back(s);
    sizes.push_back(76);
    sizes.push_back(80);
    for (int s = 88; s <= 128; s += 8)
        sizes.push_back(s);
    return sizes;
}

double KVStageTextFormatState::NextListedSize(const std::vector<double>& sizes, double size, bool grow)
{
    // An empty list leaves the size as it is.
    if (sizes.empty())
        return size;
    if (grow) {
        for (double listed : sizes)
            if (listed > size)
                return listed;
        return sizes.back();
    }
    for (auto it = sizes.rbegin(); it != sizes.rend(); ++it)
        if (*it < size)
            return *it;
    return sizes.front();
}

bool KVStageTextFormatState::LineSpacingFactor(uint32_t command, double& factor)
{
    for (const LineSpacing& spacing : kLineSpacings)
        if (spacing.command == command) {
            factor = spacing.factor;
            return true;
        }
    return false;
}

// ---- the text block ----

void KVStageTextFormatState::UpdateTextBlockButtons(uint32_t backgroundWord, uint32_t borderWord)
{
    m_controls.backgroundRef = KVStageTextColor::ColorRefFromWord(backgroundWord);
    m_controls.borderRef = KVStageTextColor::ColorRefFromWord(borderWord);
}
