// The text formatting commands of the stage: font, size, colour, styles, paragraphs, line spacing
// and the text block's background and border. None opens an undo group.
#include <cmath>

#include "core/fonts/KVFont.h"
#include "core/fonts/KVFontFamily.h"
#include "core/fonts/KVFontFamilyList.h"
#include "editor/KVStageTextColor.h"
#include "editor/KVStageTextFormatState.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "script/textfield/KVTextFieldRecords.h"
#include "swf/tags/KVRenderFontDef.h"

namespace {

constexpr int kCommandsVersion = 8;
constexpr int32_t kIndentStep = 25;
using P = KVRenderActionTextFormat::Property;
using TF = KVRenderActionTextField;

bool IsMixed(const KVRenderActionTextFormat& format, P property)
{
    return format.Get(property).Dereference()->IsUndefinedOrNull();
}
bool BoolOf(const KVRenderActionTextFormat& format, P property)
{
    return format.Get(property).Dereference()->ToBoolean(kCommandsVersion);
}
KVString TextOf(const KVRenderActionTextFormat& format, P property)
{
    const KVRenderActionObject* value = format.Get(property).Dereference();
    return value->IsString() ? value->GetStringPayload() : KVString();
}

} // namespace

KVRef<KVRenderActionTextFormat> KVStageTextFormatState::NewScratchFormat() const
{
    return kvtextfield::NewFormat(m_field ? m_field->GetOwner() : nullptr, nullptr);
}

KVRef<KVRenderActionTextFormat> KVStageTextFormatState::CopyRunFormat(const KVRenderActionTextFormat& format) const
{
    return kvtextfield::NewFormat(m_field ? m_field->GetOwner() : nullptr, &format);
}

void KVStageTextFormatState::ApplyParagraphs(KVRenderActionTextFormat& scratch)
{
    m_field->ApplyParagraphFormat(&scratch);
    InvalidateEditedText();
}

void KVStageTextFormatState::ForEachRun(
    const std::function<void(int32_t begin, int32_t end, KVRenderActionTextFormat& format)>& body)
{
    if (!HasTextSelection())
        return;
    // Collect first: applying a run copy replaces the records' formats.
    struct Run {
        int32_t begin, end;
        KVRef<KVRenderActionTextFormat> format;
    };
    std::vector<Run> runs;
    const int32_t begin = m_field->GetSelectionStart(), end = m_field->GetSelectionEnd();
    int32_t index = 0;
    for (const auto* node = m_field->GetRecords().GetHead(); node && index < end; node = node->next) {
        if (kvtextfield::IsSoftBreak(node))
            continue;
        KVRenderActionTextFormat* format = kvtextfield::RecordFormat(node);
        if (index >= begin && format) {
            if (!runs.empty() && runs.back().format.get() == format && runs.back().end == index)
                runs.back().end = index + 1;
            else
                runs.push_back({index, index + 1, KVRef<KVRenderActionTextFormat>(format)});
        }
        ++index;
    }
    for (Run& run : runs)
        body(run.begin, run.end, *run.format);
}

void KVStageTextFormatState::OnFontColor()
{
    if (!m_format)
        return;
    m_format->Set(P::kColor, KVRenderActionObject(static_cast<int32_t>(KVStageTextColor::RgbFromColorRef(m_controls.colorRef))));
    ApplyCurrentTextFormat();
}

void KVStageTextFormatState::OnFont()
{
    if (!m_format || m_controls.fontName == TextOf(*m_format, P::kFont))
        return;
    if (!IsMixed(*m_format, P::kBold) && !IsMixed(*m_format, P::kItalic)) {
        ApplyFontFromCombo(m_format.get(), true);
        return;
    }
    if (!HasTextSelection() || !m_hooks.themeFont)
        return;
    KVFontFamilyList& registry = GetFontFamilyRegistry();
    const KVPOSITION pos = registry.FindByName(m_controls.fontName);
    const KVFontFamily* family = pos ? registry.GetFamilyAt(pos) : nullptr;
    if (!family)
        return;
    ForEachRun([&](int32_t begin, int32_t end, KVRenderActionTextFormat& format) {
        KVFont* face = ChooseFace(*family, BoolOf(format, P::kBold), BoolOf(format, P::kItalic));
        KVRenderFontDef* definition = face ? m_hooks.themeFont(m_controls.fontName, *face) : nullptr;
        if (!definition)
            return;
        KVRef<KVRenderActionTextFormat> copy = CopyRunFormat(format);
        copy->SetFontDef(definition);
        copy->Set(P::kFont, KVRenderActionObject(definition->GetFontName()));
        m_field->SetTextFormat(copy.get(), begin, end);
    });
    InvalidateEditedText();
}

void KVStageTextFormatState::OnFontSize()
{
    const std::string text = m_controls.sizeText.ToUtf8();
    char* stop = nullptr;
    const long size = std::strtol(text.c_str(), &stop, 10);
    if (stop == text.c_str())
        return;
    SetFontSize(static_cast<int32_t>(size));
}

void KVStageTextFormatState::OnGrowFont(const std::vector<double>& sizes)
{
    if (!m_format)
        return;
    if (!HasTextSelection()) {
        const double size = NextListedSize(sizes, m_format->Get(P::kSize).Dereference()->ToNumber(kCommandsVersion), true);
        m_controls.sizeText.Format(u"%d", static_cast<int32_t>(size));
        SetFontSize(static_cast<int32_t>(size));
        return;
    }
    bool limited = false;
    ForEachRun([&](int32_t begin, int32_t end, KVRenderActionTextFormat& format) {
        double size = NextListedSize(sizes, format.Get(P::kSize).Dereference()->ToNumber(kCommandsVersion), true);
        if (m_maximumPointSize > 0 && size > m_maximumPointSize) {
            size = m_maximumPointSize;
            limited = true;
        }
        KVRef<KVRenderActionTextFormat> copy = CopyRunFormat(format);
        copy->Set(P::kSize, KVRenderActionObject(size));
        m_field->SetTextFormat(copy.get(), begin, end);
    });
    if (limited && !m_warningOpen) {
        m_warningOpen = true;
        if (m_hooks.pointSizeWarning)
            m_hooks.pointSizeWarning(m_maximumPointSize);
        m_warningOpen = false;
    }
    InvalidateEditedText();
}

void KVStageTextFormatState::OnShrinkFont(const std::vector<double>& sizes)
{
    if (!m_format)
        return;
    if (!HasTextSelection()) {
        const double size = NextListedSize(sizes, m_format->Get(P::kSize).Dereference()->ToNumber(kCommandsVersion), false);
        m_format->Set(P::kSize, KVRenderActionObject(size));
        ApplyCurrentTextFormat();
        m_controls.sizeText.Format(u"%d", static_cast<int32_t>(size));
        return;
    }
    ForEachRun([&](int32_t begin, int32_t end, KVRenderActionTextFormat& format) {
        const double size = NextListedSize(sizes, format.Get(P::kSize).Dereference()->ToNumber(kCommandsVersion), false);
        KVRef<KVRenderActionTextFormat> copy = CopyRunFormat(format);
        copy->Set(P::kSize, KVRenderActionObject(size));
        m_field->SetTextFormat(copy.get(), begin, end);
    });
    InvalidateEditedText();
}

void KVStageTextFormatState::OnBold()
{
    if (m_format && m_boldFace) {
        if (!IsMixed(*m_format, P::kFont)) {
            m_format->Set(P::kBold, KVRenderActionObject(!BoolOf(*m_format, P::kBold)));
            ApplyFontFromCombo(m_format.get(), true);
        } else {
            ToggleStyleOfRuns(P::kBold, m_bold, true);
        }
    }
}

void KVStageTextFormatState::OnItalic()
{
    if (m_format && m_italicFace) {
        if (!IsMixed(*m_format, P::kFont)) {
            m_format->Set(P::kItalic, KVRenderActionObject(!BoolOf(*m_format, P::kItalic)));
            ApplyFontFromCombo(m_format.get(), true);
        } else {
            ToggleStyleOfRuns(P::kItalic, m_italic, false);
        }
    }
}

void KVStageTextFormatState::ToggleStyleOfRuns(P property, bool& state, bool boldStyle)
{
    if (!HasTextSelection())
        return;
    state = !state;
    ForEachRun([&](int32_t begin, int32_t end, KVRenderActionTextFormat& format) {
        const KVString name = TextOf(format, P::kFont);
        if (IsDeviceFont(name)) {
            KVRef<KVRenderActionTextFormat> copy = CopyRunFormat(format);
            copy->Set(property, KVRenderActionObject(state));
            m_field->SetTextFormat(copy.get(), begin, end);
            return;
        }
        const KVFontFamily* family = name.IsEmpty() || !m_hooks.themeFont ? nullptr : FindFontFamily(name);
        if (!family)
            return;
        KVFont* face = nullptr;
        if (boldStyle)
            face = state ? family->GetBoldFont(BoolOf(format, P::kItalic)) : family->GetNonBoldFont(BoolOf(format, P::kItalic));
        else
            face = state ? family->GetItalicFont(BoolOf(format, P::kBold)) : family->GetNonItalicFont(BoolOf(format, P::kBold));
        KVRenderFontDef* definition = face ? m_hooks.themeFont(name, *face) : nullptr;
        if (!definition)
            return;
        KVRef<KVRenderActionTextFormat> copy = CopyRunFormat(format);
        copy->SetFontDef(definition);
        copy->Set(P::kFont, KVRenderActionObject(definition->GetFontName()));
        copy->Set(property, KVRenderActionObject(state));
        m_field->SetTextFormat(copy.get(), begin, end);
    });
    InvalidateEditedText();
}

void KVStageTextFormatState::OnUnderline()
{
    if (!m_format)
        return;
    if (!IsMixed(*m_format, P::kUnderline)) {
        m_underline = !BoolOf(*m_format, P::kUnderline);
        m_format->Set(P::kUnderline, KVRenderActionObject(m_underline));
        ApplyCurrentTextFormat();
        return;
    }
    if (!HasTextSelection())
        return;
    m_underline = !m_underline;
    ForEachRun([&](int32_t begin, int32_t end, KVRenderActionTextFormat& format) {
        KVRef<KVRenderActionTextFormat> copy = CopyRunFormat(format);
        copy->Set(P::kUnderline, KVRenderActionObject(m_underline));
        m_field->SetTextFormat(copy.get(), begin, end);
    });
    InvalidateEditedText();
}

void KVStageTextFormatState::OnClearFormatting()
{
    // The field refreshes itself.
    if (m_field)
        m_field->ResetTextFormat();
}

void KVStageTextFormatState::OnAlign(const char16_t* align)
{
    if (!m_format)
        return;
    // A mixed alignment counts as left.
    const KVString current = IsMixed(*m_format, P::kAlign) ? KVString(u"left") : TextOf(*m_format, P::kAlign);
    if (current == align)
        return;
    m_format->Set(P::kAlign, KVRenderActionObject(align));
    KVRef<KVRenderActionTextFormat> scratch = NewScratchFormat();
    if (!scratch)
        return;
    scratch->Set(P::kAlign, KVRenderActionObject(align));
    ApplyParagraphs(*scratch);
}

void KVStageTextFormatState::OnIncreaseIndent()
{
    if (!m_format)
        return;
    const int32_t indent =
        (IsMixed(*m_format, P::kBlockIndent) ? 0 : m_format->Get(P::kBlockIndent).Dereference()->AsInteger(kCommandsVersion)) +
        kIndentStep;
    m_format->Set(P::kBlockIndent, KVRenderActionObject(indent));
    if (KVRef<KVRenderActionTextFormat> scratch = NewScratchFormat()) {
        scratch->Set(P::kBlockIndent, KVRenderActionObject(indent));
        ApplyParagraphs(*scratch);
    }
}

void KVStageTextFormatState::OnDecreaseIndent()
{
    if (!CanDecreaseIndent())
        return;
    const int32_t indent = std::max(m_format->Get(P::kBlockIndent).Dereference()->AsInteger(kCommandsVersion) - kIndentStep, 0);
    m_format->Set(P::kBlockIndent, KVRenderActionObject(indent));
    if (KVRef<KVRenderActionTextFormat> scratch = NewScratchFormat()) {
        scratch->Set(P::kBlockIndent, KVRenderActionObject(indent));
        ApplyParagraphs(*scratch);
    }
}

void KVStageTextFormatState::OnBullets()
{
    if (!m_format || IsMixed(*m_format, P::kBullet))
        return;
    m_bullet = !BoolOf(*m_format, P::kBullet);
    m_format->Set(P::kBullet, KVRenderActionObject(m_bullet));
    if (KVRef<KVRenderActionTextFormat> scratch = NewScratchFormat()) {
        scratch->Set(P::kBullet, KVRenderActionObject(m_bullet));
        ApplyParagraphs(*scratch);
    }
}

void KVStageTextFormatState::OnLineSpacing(uint32_t command)
{
    double factor = 0;
    if (!m_format || !LineSpacingFactor(command, factor))
        return;
    m_format->SetLeadingFactor(factor);
    if (KVRef<KVRenderActionTextFormat> scratch = NewScratchFormat()) {
        // The scratch format needs the size the leading is computed from.
        scratch->SetRaw(P::kSize, m_format->Get(P::kSize));
        scratch->SetLeadingFactor(factor);
        scratch->SetRaw(P::kSize, KVRenderActionObject());
        ApplyParagraphs(*scratch);
    }
}

void KVStageTextFormatState::OnNoBackground()
{
    if (!m_field)
        return;
    KVRenderActionObject value;
    m_field->ReadProperty(TF::kBackground, value);
    m_field->WriteProperty(TF::kBackground, KVRenderActionObject(!value.ToBoolean(kCommandsVersion)));
    m_field->Refresh(TF::kChangeBackground);
    InvalidateEditedText();
}

void KVStageTextFormatState::OnTextBlockBackground(uint32_t colorRef)
{
    if (!m_field)
        return;
    m_field->WriteProperty(TF::kBackground, KVRenderActionObject(true));
    m_field->WriteProperty(TF::kBackgroundColor,
                           KVRenderActionObject(static_cast<int32_t>(KVStageTextColor::RgbFromColorRef(colorRef))));
    m_field->Refresh(TF::kChangeBackground);
    InvalidateEditedText();
}

void KVStageTextFormatState::OnNoBorder()
{
    if (!m_field)
        return;
    KVRenderActionObject value;
    m_field->ReadProperty(TF::kBorder, value);
    m_field->WriteProperty(TF::kBorder, KVRenderActionObject(!value.ToBoolean(kCommandsVersion)));
    m_field->Refresh(TF::kChangeBorder);
    InvalidateEditedText();
}

void KVStageTextFormatState::OnTextBlockBorder(uint32_t colorRef)
{
    if (!m_field)
        return;
    m_field->WriteProperty(TF::kBorder, KVRenderActionObject(true));
    m_field->WriteProperty(TF::kBorderColor,
                           KVRenderActionObject(static_cast<int32_t>(KVStageTextColor::RgbFromColorRef(colorRef))));
    m_field->Refresh(TF::kChangeBorder);
    InvalidateEditedText();
}

bool KVStageTextFormatState::CanDecreaseIndent() const
{
    return m_format && !IsMixed(*m_format, P::kBlockIndent) &&
           m_format->Get(P::kBlockIndent).Dereference()->ToNumber(kCommandsVersion) > 0;
}

bool KVStageTextFormatState::IsAlignChecked(const char16_t* align) const
{
    return m_format && !IsMixed(*m_format, P::kAlign) && TextOf(*m_format, P::kAlign) == align;
}

bool KVStageTextFormatState::IsBackgroundOff() const
{
    if (!m_field)
        return false;
    KVRenderActionObject value;
    m_field->ReadProperty(TF::kBackground, value);
    return !value.ToBoolean(kCommandsVersion);
}

bool KVStageTextFormatState::IsBorderOff() const
{
    if (!m_field)
        return false;
    KVRenderActionObject value;
    m_field->ReadProperty(TF::kBorder, value);
    return !value.ToBoolean(kCommandsVersion);
}
