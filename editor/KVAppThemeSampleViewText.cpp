// The stage view's text side: its link to the edited text's format state (redraw, the point-size
// warning, the theme's fonts, the ribbon's text controls), the text formatting and clipboard
// commands, and the pointer while a text is edited (caret, selection, the mini toolbar).
#include <QApplication>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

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
    hooks.controlsChanged = [this] { PushTextControls(); };
    m_textFormat.SetHooks(std::move(hooks));
    RegisterTextCommands();
}

bool KVAppThemeSampleView::BeginTextEditing(KVRenderActionTextField* field, KVStageTextEditor::Start how)
{
    if (field && field != m_textFormat.GetEditedField()) {
        m_editedBox = field->GetVisibleRect();
        m_editedBoxOnStage = field->GetWorldBounds();
    }
    return m_textEditor.Begin(field, how);
}

int32_t KVAppThemeSampleView::EndTextEditing(bool storeText, const KVPoint& clickPoint)
{
    const bool cut = storeText && IsEditedTextCut();
    const int32_t actor = m_textEditor.End(storeText, clickPoint);
    // The stage marks the box; the status bar says what the mark means.
    if (cut && actor != -1 && m_frame)
        m_frame->ShowStatusMessage(KVString(u"The text is longer than its box and is cut off where the red mark shows: "
                                            u"make the box larger or the text shorter or smaller."));
    return actor;
}

// ---- the ribbon's text controls ----

namespace {
constexpr uint32_t kFontCombo = 32790;
constexpr uint32_t kSizeCombo = 32791;
constexpr uint32_t kColorButton = 32789;
constexpr uint32_t kBackgroundButton = 32941;
constexpr uint32_t kBorderButton = 32917;
} // namespace

void KVAppThemeSampleView::PushTextControls()
{
    const KVStageTextFormatState::Controls& controls = m_textFormat.GetControls();
    KVStageRibbon& ribbon = *m_ribbon;
    if (ribbon.GetKind(kFontCombo, true) != KVStageRibbon::Kind::kNone)
        ribbon.SetText(kFontCombo, controls.fontName);
    if (ribbon.GetKind(kSizeCombo, true) != KVStageRibbon::Kind::kNone)
        ribbon.SetText(kSizeCombo, controls.sizeText);
    SetRibbonColor(kColorButton, controls.colorRef);
}

void KVAppThemeSampleView::PushTextBlockButtons()
{
    const KVStageTextFormatState::Controls& controls = m_textFormat.GetControls();
    SetRibbonColor(kBackgroundButton, controls.backgroundRef);
    SetRibbonColor(kBorderButton, controls.borderRef);
}

void KVAppThemeSampleView::SetRibbonColor(uint32_t id, uint32_t colorRef)
{
    // A colour button is redrawn only when its colour changes.
    if (m_ribbon->GetKind(id, true) == KVStageRibbon::Kind::kColorButton && (m_ribbon->GetColor(id) & 0xFFFFFF) != colorRef)
        m_ribbon->SetColor(id, colorRef);
}

void KVAppThemeSampleView::PullTextControl(uint32_t id)
{
    KVStageRibbon& ribbon = *m_ribbon;
    if (ribbon.GetKind(id, false) == KVStageRibbon::Kind::kNone)
        return;
    switch (id) {
    case kFontCombo:
        m_textFormat.SetControlFontName(ribbon.GetText(id));
        break;
    case kSizeCombo:
        m_textFormat.SetControlSizeText(ribbon.GetText(id));
        break;
    case kColorButton:
        m_textFormat.SetControlColor(ribbon.GetColor(id));
        break;
    case kBackgroundButton:
        m_textFormat.SetControlBackground(ribbon.GetColor(id));
        break;
    case kBorderButton:
        m_textFormat.SetControlBorder(ribbon.GetColor(id));
        break;
    default:
        break;
    }
}

std::vector<double> KVAppThemeSampleView::TextSizeList() const
{
    // The sizes the size combo lists; the shell's own list when it has one.
    std::vector<double> sizes;
    for (const KVString& item : m_ribbon->GetListItems(kSizeCombo)) {
        const std::string text = item.ToUtf8();
        char* end = nullptr;
        const double size = std::strtod(text.c_str(), &end);
        if (end != text.c_str())
            sizes.push_back(size);
    }
    return sizes.empty() ? KVStageTextFormatState::DefaultSizeList() : sizes;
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
        OnCommand(c.id, [this, &text, run = c.run](uint32_t id) {
            PullTextControl(id);
            (text.*run)();
            PushTextControls();
            // A font or size chosen in its box: typing goes on in the text, once the box's list
            // has closed.
            if ((id == kFontCombo || id == kSizeCombo) && text.IsEditing())
                QMetaObject::invokeMethod(this, [this] {
                    if (m_textFormat.IsEditing())
                        setFocus();
                }, Qt::QueuedConnection);
        });
    OnCommand(kBackgroundButton, [this, &text](uint32_t id) {
        PullTextControl(id);
        text.OnTextBlockBackground(text.GetControls().backgroundRef);
    });
    OnCommand(kBorderButton, [this, &text](uint32_t id) {
        PullTextControl(id);
        text.OnTextBlockBorder(text.GetControls().borderRef);
    });
    for (uint32_t id : {kBackgroundButton, kBorderButton})
        OnUpdate(id, [&text](kvp::CommandUI& s) { s.Enable(text.IsEditing()); });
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
    OnCommand(kGrowFont, [this, &text](uint32_t) {
        text.OnGrowFont(TextSizeList());
        PushTextControls();
    });
    OnCommand(kShrinkFont, [this, &text](uint32_t) {
        text.OnShrinkFont(TextSizeList());
        PushTextControls();
    });
    for (uint32_t id : {32789u, 32791u, 32926u})
        OnUpdate(id, [&text](kvp::CommandUI& s) { s.Enable(text.GetCurrentTextFormat() != nullptr); });
    OnUpdate(kFontCombo, [this, &text](kvp::CommandUI& s) {
        s.Enable(text.GetCurrentTextFormat() != nullptr);
        // No format, or a mixed font: the box shows nothing.
        if ((!text.GetCurrentTextFormat() || text.GetControls().fontName.IsEmpty()) &&
            m_ribbon->GetKind(kFontCombo, true) != KVStageRibbon::Kind::kNone && !m_ribbon->GetText(kFontCombo).IsEmpty())
            m_ribbon->SetText(kFontCombo, KVString());
    });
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

    OnCommandRange(KVStageCustomProperty::kFirstCommand, KVStageCustomProperty::kLastCommand,
                   [this](uint32_t id) { OnCustomPropertyCommand(id); });
    OnUpdateRange(KVStageCustomProperty::kFirstCommand, KVStageCustomProperty::kLastCommand,
                  [this](kvp::CommandUI& s) { OnUpdateCustomPropertyCommand(s); });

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
    switch (KVStageClipboard::PasteActor(*theme, *presentation)) {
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
    // The pasted actor stays on the stops after this one: their snapshots are taken again.
    presentation->InvalidateSnapshots(-1, false);
    if (KVPresentationRenderer* renderer = GetRenderer())
        KVPresentationPlayback(*presentation, *renderer).UpdateSnapshots();
    RefreshStage(true);
}

// ---- the pointer while text is edited ----

namespace {
// The mini toolbar's commands, in their order; the view has no handler for 32784 (Format Painter).
const std::vector<uint32_t> kMiniToolbarCommands = {32790, 32791, 32789, 32792, 32794, 32784, 32786, 32793,
                                                    32915, 32919, 32916, 32927, 32920, 32926, 32918};
} // namespace

void KVAppThemeSampleView::OnTextEditingButtonDown(KVRenderActionDisplayObject* hit, const KVPoint& stagePoint)
{
    KVRenderActionTextField* field = KVStageTextEditor::TextFieldOf(hit);
    if (!field || field != m_textFormat.GetEditedField()) {
        EndTextEditing(true, stagePoint);
        SelectActor(nullptr, false, true, true);
        KVOPresentation* presentation = GetPresentation();
        if (KVPresentationRenderer* renderer = GetRenderer()) {
            if (!(m_flags & kPlaying))
                DrawOnce();
            if (presentation && !PlaybackShowsLayoutPoint()) {
                // The snapshots are drawn by the stage's own player: the stop is drawn again after.
                KVPresentationPlayback(*presentation, *renderer).UpdateSnapshots(true);
                if (!(m_flags & kPlaying))
                    renderer->RedrawAll();
            }
        }
        update();
        return;
    }
    // The press places the caret.
    SendMovieEvent(stagePoint, 4);
    SetCursorId(339);
}

void KVAppThemeSampleView::OnTextButtonUp(const KVPoint& windowPoint, const KVPoint& stagePoint)
{
    auto* field = dynamic_cast<KVRenderActionTextField*>(GetSelectedClip());
    if (!GetRenderer() || !field)
        return;
    if (!(m_flags & kTextEditing) && KVStageTextEditor::IsEditable(field)) {
        BeginTextEditing(field, KVStageTextEditor::Start::kButtonUp);
        return;
    }
    if (!(m_flags & kTextEditing))
        return;
    // The field takes its release (it ends its pointer selection) before the selection is read.
    SendMovieEvent(stagePoint, 5);
    SetCursorId(339);
    if (m_textFormat.HasTextSelection()) {
        // Above the field (or the pointer, when that is higher), clear of the selected text.
        int32_t top = windowPoint.y;
        if (KVRenderActionTextField* edited = m_textFormat.GetEditedField()) {
            const KVRect bounds = GetRenderer()->StageRectToWindow(edited->GetWorldBounds());
            top = std::min(top, bounds.top + GetStageOrigin().y);
        }
        const QPoint screen = mapToGlobal(QPoint(windowPoint.x - 150, top - 4));
        m_ribbon->ShowMiniToolbar(kMiniToolbarCommands, KVPoint(screen.x(), screen.y()));
    }
}
