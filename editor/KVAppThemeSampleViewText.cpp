// The stage view's text side: its link to the edited text's format state (redraw, the point-size
// warning, the theme's fonts), the text formatting commands and the clipboard commands.
#include <QApplication>

#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "document/model/KVPresentationDocument.h"
#include "editor/KVAppThemeSampleView.h"
#include "editor/KVStageClipboard.h"
#include "editor/KVStageThemeFonts.h"
#include "platform/ui/StandardMessageBox.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "script/textfield/KVRenderActionTextField.h"
#include "presentation/player/KVPresentationRenderer.h"

namespace {
constexpr uint32_t kPointSizeWarning = 22061;
constexpr uint32_t kPointSizeWarningBit = 0x400;
} // namespace

void KVAppThemeSampleView::ConnectTextFormatState()
{
    KVStageTextFormatState::Hooks hooks;
    hooks.invalidate = [this] {
        // The stage renderer's immediate tick at time 0; only the changed rectangle repaints.
        KVPresentationRenderer* renderer = GetRenderer();
        if (!renderer || (m_flags & kPlaying))
            return;
        DrawOnce();
        update();
    };
    hooks.pointSizeWarning = [this](int32_t) { m_frame->ShowWarning(kPointSizeWarning, kPointSizeWarningBit); };
    hooks.themeFont = [this](const KVString& family, const KVFont& face) -> KVRenderFontDef* {
        KVOAssetTheme* theme = m_document.GetTheme();
        return theme ? FindOrAddThemeFont(*theme, family, face) : nullptr;
    };
    m_textFormat.SetHooks(std::move(hooks));
    RegisterTextCommands();
}

// ---- text formatting and clipboard commands ----

namespace {

struct StyleCommand {
    uint32_t id;
    void (KVStageTextFormatState::*run)();
};
constexpr StyleCommand kStyleCommands[] = {
    {32789, &KVStageTextFormatState::OnFontColor}, {32790, &KVStageTextFormatState::OnFont},
    {32791, &KVStageTextFormatState::OnFontSize},  {32786, &KVStageTextFormatState::OnBold},
    {32793, &KVStageTextFormatState::OnItalic},    {32799, &KVStageTextFormatState::OnUnderline},
    {32788, &KVStageTextFormatState::OnClearFormatting}, {32926, &KVStageTextFormatState::OnIncreaseIndent},
    {32920, &KVStageTextFormatState::OnDecreaseIndent},  {32918, &KVStageTextFormatState::OnBullets},
    {33360, &KVStageTextFormatState::OnNoBackground},    {33361, &KVStageTextFormatState::OnNoBorder},
};
struct AlignCommand {
    uint32_t id;
    const char16_t* align;
};
constexpr AlignCommand kAlignCommands[] = {{32915, u"left"}, {32919, u"center"}, {32916, u"right"}, {32927, u"justify"}};
constexpr uint32_t kLineSpacingCommands[] = {33688, 33698, 33690, 33692, 33693, 33694, 33699, 33700,
                                             33701, 33356, 33351, 33352, 33355, 33354, 33357};
// Ribbon buttons the view keeps enabled without acting on them.
constexpr uint32_t kInertCommands[] = {32787, 32928, 32934, 32935, 32937, 32939};
constexpr uint32_t kGrowFont = 32792;
constexpr uint32_t kShrinkFont = 32794;
constexpr uint32_t kCopy = 57634;
constexpr uint32_t kCut = 57635;
constexpr uint32_t kPaste = 57637;
constexpr uint32_t kSelectAll = 57642;
constexpr uint32_t kOtherThemeMessage = 22002;

} // namespace

void KVAppThemeSampleView::RegisterTextCommands()
{
    KVStageTextFormatState& text = m_textFormat;
    for (const StyleCommand& c : kStyleCommands)
        OnCommand(c.id, [&text, run = c.run](uint32_t) { (text.*run)(); });
    for (const AlignCommand& c : kAlignCommands) {
        OnCommand(c.id, [&text, align = c.align](uint32_t) { text.OnAlign(align); });
        OnUpdate(c.id, [&text, align = c.align](kvp::CommandUI& s) {
            s.Enable(text.GetCurrentTextFormat() != nullptr);
            s.SetCheck(text.IsAlignChecked(align));
        });
    }
    for (uint32_t id : kLineSpacingCommands)
        OnCommand(id, [&text](uint32_t command) { text.OnLineSpacing(command); });
    for (uint32_t id : kInertCommands)
        OnCommand(id, [](uint32_t) {});
    OnCommand(kGrowFont, [&text](uint32_t) { text.OnGrowFont(KVStageTextFormatState::DefaultSizeList()); });
    OnCommand(kShrinkFont, [&text](uint32_t) { text.OnShrinkFont(KVStageTextFormatState::DefaultSizeList()); });
    for (uint32_t id : {32789u, 32791u, 32926u, 32790u})
        OnUpdate(id, [&text](kvp::CommandUI& s) { s.Enable(text.GetCurrentTextFormat() != nullptr); });
    OnUpdate(32786, [&text](kvp::CommandUI& s) {
        const bool enabled = text.GetCurrentTextFormat() && text.HasBoldFace();
        s.Enable(enabled);
        s.SetCheck(enabled && text.GetBoldState());
    });
    OnUpdate(32793, [&text](kvp::CommandUI& s) {
        const bool enabled = text.GetCurrentTextFormat() && text.HasItalicFace();
        s.Enable(enabled);
        s.SetCheck(enabled && text.GetItalicState());
    });
    OnUpdate(32799, [&text](kvp::CommandUI& s) {
        s.Enable(text.GetCurrentTextFormat() != nullptr);
        s.SetCheck(text.GetCurrentTextFormat() && text.GetUnderlineState());
    });
    OnUpdate(32920, [&text](kvp::CommandUI& s) { s.Enable(text.CanDecreaseIndent()); });
    OnUpdate(32918, [&text](kvp::CommandUI& s) {
        s.Enable(text.GetCurrentTextFormat() != nullptr);
        s.SetCheck(text.GetBulletState());
    });
    OnUpdate(33360, [&text](kvp::CommandUI& s) { s.SetCheck(text.IsEditing() && text.IsBackgroundOff()); });
    OnUpdate(33361, [&text](kvp::CommandUI& s) { s.SetCheck(text.IsEditing() && text.IsBorderOff()); });

    OnCommand(kSelectAll, [this](uint32_t) {
        if (KVRenderActionTextField* field = m_textFormat.GetEditedField()) {
            field->SelectAll();
            DrawOnce();
            update();
        }
    });
    OnUpdate(kSelectAll, [this](kvp::CommandUI& s) { s.Enable(m_textFormat.IsEditing()); });
    OnCommand(kCopy, [this](uint32_t) { OnCopy(); });
    OnUpdate(kCopy, [this](kvp::CommandUI& s) { s.Enable(CanCopy()); });
    OnCommand(kCut, [this](uint32_t) { OnCut(); });
    OnUpdate(kCut, [this](kvp::CommandUI& s) { s.Enable(CanCopy()); });
    OnCommand(kPaste, [this](uint32_t) { OnPaste(); });
    OnUpdate(kPaste, [this](kvp::CommandUI& s) { s.Enable(CanPaste()); });
}

KVRenderActionDisplayObject* KVAppThemeSampleView::GetCopyableActor() const
{
    KVRenderActionDisplayObject* clip = GetSelectedClip();
    KVOAssetTheme* theme = m_document.GetTheme();
    if (!clip || !theme)
        return nullptr;
    return ActorOf(clip, true) == clip ? clip : nullptr;
}

bool KVAppThemeSampleView::CanCopy() const
{
    if (m_textFormat.IsEditing())
        return m_textFormat.HasTextSelection();
    return GetCopyableActor() != nullptr;
}

bool KVAppThemeSampleView::CanPaste() const
{
    KVOPresentation* presentation = GetPresentation();
    if (!presentation)
        return false;
    if (!ShowsLayoutPoint() && (IsPresentationPlaying() || presentation->GetCurrentPoint() == static_cast<KVPresentationPoint*>(presentation->GetCurrentLayout())))
        return false;
    return m_textFormat.IsEditing() ? KVStageClipboard::CanPasteText() : KVStageClipboard::CanPasteActor();
}

void KVAppThemeSampleView::OnCopy()
{
    if (m_textFormat.IsEditing()) {
        if (m_textFormat.HasTextSelection())
            KVStageClipboard::CopyTextSelection(*m_textFormat.GetEditedField());
        return;
    }
    KVOPresentation* presentation = GetPresentation();
    if (KVRenderActionDisplayObject* actor = GetCopyableActor(); actor && presentation)
        KVStageClipboard::CopyActor(m_document.GetTheme()->GetThemeID(), *presentation, InstanceIdOf(actor));
}

void KVAppThemeSampleView::OnCut()
{
    if (m_textFormat.IsEditing()) {
        if (m_textFormat.HasTextSelection()) {
            OnCopy();
            m_textFormat.GetEditedField()->DeleteSelection();
            m_textFormat.InvalidateEditedText();
        }
        return;
    }
    if (!GetCopyableActor())
        return;
    OnCopy();
    m_flags |= kCutting;
    DeleteSelectedActor();
    m_flags &= ~kCutting;
}

void KVAppThemeSampleView::OnPaste()
{
    KVOPresentation* presentation = GetPresentation();
    if (!presentation || !CanPaste()) {
        QApplication::beep();
        return;
    }
    if (m_textFormat.IsEditing()) {
        if (KVStageClipboard::PasteIntoField(*m_textFormat.GetEditedField())) {
            DrawOnce();
            update();
        }
        return;
    }
    KVOAssetTheme* theme = m_document.GetTheme();
    if (!theme)
        return;
    SelectActor(nullptr, false, true, true);
    switch (KVStageClipboard::PasteActor(theme->GetThemeID(), *presentation)) {
    case KVStageClipboard::PasteResult::kOtherTheme: {
        KVString message;
        message.LoadString(kOtherThemeMessage);
        kvp::ShowMessageBox(this, message.ToUtf8(), std::string(), kvp::MessageButtons::Ok,
                            kvp::MessageIcon::Information);
        return;
    }
    case KVStageClipboard::PasteResult::kNothing:
        return;
    case KVStageClipboard::PasteResult::kPasted:
        break;
    }
    FinishPendingEdit();
    SelectActor(nullptr, false, true, true);
    if (KVPresentationRenderer* renderer = GetRenderer())
        KVPresentationPlayback(*presentation, *renderer).UpdateSnapshots();
    RefreshStage(true);
}
