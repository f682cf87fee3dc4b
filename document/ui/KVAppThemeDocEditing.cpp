// The tour document's editing commands: acts, the scene name, the presentation options, the
// theme's default presentation and the background and canvas colours.
#include <QApplication>

#include "app/KVAppMainFrame.h"
#include "app/KVOstrandApp.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonCheckBox.h"
#include "app/ribbon/KVAppRibbonColorButton.h"
#include "app/ribbon/KVAppRibbonComboBox.h"
#include "app/ribbon/KVAppRibbonEdit.h"
#include "assets/product/KVOPresentation.h"
#include "assets/theme/KVOAssetTheme.h"
#include "core/undo/KVUndoManager.h"
#include "document/settings/KVAppData.h"
#include "document/settings/KVSettingNames.h"
#include "document/ui/KVAppThemeDoc.h"
#include "editor/KVAppThemeSampleView.h"
#include "presentation/model/KVPresentationAspect.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "presentation/model/KVPresentationLayout.h"
#include "presentation/model/KVPresentationPoint.h"
#include "presentation/model/KVPresentationSection.h"
#include "platform/ui/Cursors.h"

namespace {

using Kind = KVAppRibbonElement::Kind;

constexpr uint32_t kPointEditMode = 33390;
constexpr uint32_t kLayoutEditMode = 33391;
constexpr uint32_t kToggleEditMode = 33644;
constexpr uint32_t kAddAct = 33369;
constexpr uint32_t kSceneName = 33372;
constexpr uint32_t kThemeDefault = 33767;
constexpr uint32_t kExportSceneImage = 33311;
constexpr uint32_t kBackgroundColor = 33389;
constexpr uint32_t kCanvasColor = 33269;

struct OptionCommand {
    uint32_t id;
    uint32_t bit;
};
constexpr OptionCommand kOptionCommands[] = {
    {33670, 0x80}, {33672, 0x100}, {33729, 0x200}, {33730, 0x400}};

KVAppRibbonBar* Ribbon()
{
    KVOstrandApp* app = KVOstrandApp::Get();
    KVAppMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    return frame ? frame->GetRibbonBar() : nullptr;
}

template <typename T>
T* RibbonElement(uint32_t id, Kind kind)
{
    KVAppRibbonBar* ribbon = Ribbon();
    return ribbon ? ribbon->FindElement<T>(id, kind) : nullptr;
}

KVString ThemeKey(const KVOAssetTheme& theme)
{
    KVString key;
    theme.GetThemeID().Format(&key);
    return key;
}

} // namespace

uint32_t KVAppThemeDoc::ModelColorFromButton(uint32_t colorRef)
{
    const uint32_t red = colorRef & 0xFF;
    const uint32_t green = (colorRef >> 8) & 0xFF;
    const uint32_t blue = (colorRef >> 16) & 0xFF;
    return red << 24 | green << 16 | blue << 8 | 0xFF;
}

uint32_t KVAppThemeDoc::ButtonColorFromModel(uint32_t word)
{
    const uint32_t red = word >> 24;
    const uint32_t green = (word >> 16) & 0xFF;
    const uint32_t blue = (word >> 8) & 0xFF;
    return red | green << 8 | blue << 16;
}

void KVAppThemeDoc::RegisterEditingCommands()
{
    OnCommand(kPointEditMode, [this](uint32_t) { RefreshPointEditMode(); });
    OnUpdate(kPointEditMode, [this](kvp::CommandUI& state) {
        const KVAppThemeSampleView* stage = GetStageView();
        state.Enable(!(stage && stage->IsPresentationPlaying()));
        state.SetCheck(!(stage && !stage->IsPointEditing()));
    });
    OnCommand(kLayoutEditMode, [this](uint32_t) { EnterLayoutEditMode(); });
    OnCommand(kToggleEditMode, [this](uint32_t) { ToggleEditMode(); });
    for (const uint32_t id : {kLayoutEditMode, kToggleEditMode}) {
        OnUpdate(id, [this](kvp::CommandUI& state) {
            const KVAppThemeSampleView* stage = GetStageView();
            const KVOPresentation* presentation = m_document.GetPresentation();
            const bool publishing = presentation && presentation->GetWorkspaceMode() == 12;
            state.Enable(!publishing && !(stage && stage->IsPresentationPlaying()));
            state.SetCheck(stage && !stage->IsPointEditing());
        });
    }
    OnCommand(kAddAct, [this](uint32_t) {
        KVOPresentation* presentation = m_document.GetPresentation();
        if (!presentation)
            return;
        BeginUndoGroupById(12370);
        presentation->AddAct();
        EndUndoGroup();
        RefreshStage();
    });
    OnCommand(kSceneName, [this](uint32_t) { OnSceneName(); });
    for (const OptionCommand& option : kOptionCommands) {
        const uint32_t bit = option.bit;
        OnCommand(option.id, [this, bit](uint32_t id) {
            if (RibbonElement<KVAppRibbonCheckBox>(id, Kind::CheckBox))
                TogglePresentationOption(bit);
        });
        OnUpdate(option.id, [this, bit](kvp::CommandUI& state) {
            const KVOPresentation* presentation = m_document.GetPresentation();
            state.Enable(presentation != nullptr);
            state.SetCheck(presentation && (presentation->GetOptions() & bit) != 0);
        });
    }
    OnCommand(kThemeDefault, [this](uint32_t) { OnThemeDefaultPresentation(); });
    OnUpdate(kThemeDefault, [this](kvp::CommandUI& state) {
        const bool saved = !m_document.GetPathName().IsEmpty();
        state.Enable(saved);
        state.SetCheck(saved && IsThemeDefaultPresentation());
    });
    OnCommand(kExportSceneImage, [](uint32_t) { kvp::WaitCursor wait; });
    OnCommand(kBackgroundColor, [this](uint32_t) { OnPresentationBackgroundColor(); });
    OnCommand(kCanvasColor, [this](uint32_t) { OnThemeCanvasColor(); });
}

// The stage view owns its edit modes and their commands; the tour's commands hand over to it.
bool KVAppThemeDoc::RunStageCommand(uint32_t id)
{
    KVAppThemeSampleView* stage = GetStageView();
    // A view without the command routes it back here: the guard ends that.
    if (!m_tabView || !stage || m_routingToStage)
        return false;
    m_routingToStage = true;
    const bool ran = stage->RouteCommand(id);
    m_routingToStage = false;
    return ran;
}

void KVAppThemeDoc::RefreshPointEditMode()
{
    if (KVAppThemeSampleView* stage = GetStageView(); stage && !stage->IsPointEditing())
        RunStageCommand(kPointEditMode);
}

void KVAppThemeDoc::EnterLayoutEditMode()
{
    RunStageCommand(kLayoutEditMode);
}

void KVAppThemeDoc::ToggleEditMode()
{
    RunStageCommand(kToggleEditMode);
}

void KVAppThemeDoc::ResetStageZoom()
{
    if (m_document.GetStageZoom() == 100)
        return;
    m_document.SetStageZoom(100);
    const KVPresentationAspect* aspect = m_document.GetStageAspect();
    KVPresentationRenderer* renderer = m_document.GetRenderer();
    if (!aspect || !renderer)
        return;
    const int32_t zoom = m_document.GetStageZoom();
    renderer->SetFrameRect(KVRect(0, 0, aspect->GetWidth() * zoom / 100 - 1, aspect->GetHeight() * zoom / 100 - 1));
    renderer->RedrawAll();
    if (KVAppThemeSampleView* stage = GetStageView()) {
        stage->UpdateSelectionBounds();
        stage->update();
    }
}

void KVAppThemeDoc::TogglePresentationOption(uint32_t bit)
{
    KVOPresentation* presentation = m_document.GetPresentation();
    if (!presentation)
        return;
    presentation->SetOptions(presentation->GetOptions() ^ bit);
    // The options are saved with the tour: every toggle is a change to save.
    m_document.SetModifiedFlag(true);
}

void KVAppThemeDoc::OnSceneName()
{
    KVOPresentation* presentation = m_document.GetPresentation();
    auto* edit = RibbonElement<KVAppRibbonEdit>(kSceneName, Kind::Edit);
    if (!presentation || !edit)
        return;
    const KVString text = KVString::FromUtf8(edit->GetEditText().toStdString());
    KVPresentationPoint* point = presentation->GetCurrentPoint();
    if (!point)
        return;
    const KVString old = point->GetName();
    if (text == old)
        return;
    KVString format;
    if (!format.LoadString(12028))
        format = u"Change Name From \"%s\" to \"%s\"";
    KVString name;
    name.Format(format, old.GetString(), text.GetString());
    BeginUndoGroup(name.GetString());
    point->SetName(text.GetString());
    EndUndoGroup();
    SetSceneIndicator(static_cast<uint32_t>(presentation->GetCurrentPointIndex() + 1), point->GetName());
}

void KVAppThemeDoc::UpdateSceneNameEdit()
{
    auto* edit = RibbonElement<KVAppRibbonEdit>(kSceneName, Kind::Edit);
    if (!edit)
        return;
    const KVOPresentation* presentation = m_document.GetPresentation();
    const KVString name = presentation ? presentation->GetCurrentPointName() : KVString();
    edit->SetEditText(QString::fromStdString(name.ToUtf8()));
}

void KVAppThemeDoc::UpdateActIndicator()
{
    KVAppMainFrame* frame = MainFrame();
    if (!frame)
        return;
    const KVOPresentation* presentation = m_document.GetPresentation();
    KVString actName;
    if (presentation)
        if (KVPresentationPoint* point = presentation->GetCurrentPoint()) {
            if (KVPresentationSection* act = point->GetOwner())
                actName = act->GetName();
            // An act's own stop is the layout itself, which holds the act rather than belonging
            // to it: the act is the layout's section (the layout's own name is a variation's).
            else if (KVPresentationLayout* layout = presentation->GetCurrentLayout();
                     layout && point == static_cast<KVPresentationPoint*>(layout)) {
                if (KVPresentationSection* section = layout->GetSection())
                    actName = section->GetName();
                if (actName.IsEmpty())
                    actName = point->GetName();
            }
        }
    if (presentation && presentation->ShowsLayoutPoint()) {
        KVPresentationLayout* layout = presentation->GetCurrentLayout();
        const KVString text = layout ? layout->GetName() : actName;
        frame->SetActIndicator(text.GetString(), actName);
        return;
    }
    if (actName.IsEmpty()) {
        frame->SetActIndicator(u"", actName);
        return;
    }
    KVString format;
    if (!format.LoadString(15003))
        format = u"Act: %s";
    KVString text;
    text.Format(format, actName.GetString());
    frame->SetActIndicator(text.GetString(), actName);
}

bool KVAppThemeDoc::IsThemeDefaultPresentation() const
{
    const KVOAssetTheme* theme = m_document.GetTheme();
    const KVAppData* data = KVAppData::Get();
    if (!theme || !data || m_document.GetPathName().IsEmpty())
        return false;
    return data->GetSectionString(KVSettingNames::kTemplates, ThemeKey(*theme).ToUtf8()) == m_document.GetPathName();
}

void KVAppThemeDoc::OnThemeDefaultPresentation()
{
    const KVOAssetTheme* theme = m_document.GetTheme();
    KVAppData* data = KVAppData::Get();
    if (!theme || !data || m_document.GetPathName().IsEmpty())
        return;
    const KVString value = IsThemeDefaultPresentation() ? KVString() : m_document.GetPathName();
    data->WriteSectionString(KVSettingNames::kTemplates, ThemeKey(*theme).ToUtf8(), value);
}

void KVAppThemeDoc::OnPresentationBackgroundColor()
{
    kvp::WaitCursor wait;
    auto* button = RibbonElement<KVAppRibbonColorButton>(kBackgroundColor, Kind::ColorButton);
    KVOPresentation* presentation = m_document.GetPresentation();
    if (!button || !presentation)
        return;
    const uint32_t word = ModelColorFromButton(button->GetColor());
    if (word == m_document.GetStageBackgroundColor()) {
        QApplication::beep();
        return;
    }
    BeginUndoGroupById(12004);
    presentation->SetBackgroundColor(word);
    EndUndoGroup();
    m_document.ApplyBackgroundColor();
}

void KVAppThemeDoc::OnThemeCanvasColor()
{
    kvp::WaitCursor wait;
    auto* button = RibbonElement<KVAppRibbonColorButton>(kCanvasColor, Kind::ColorButton);
    KVOAssetTheme* theme = m_document.GetTheme();
    if (!button || !theme)
        return;
    const uint32_t word = ModelColorFromButton(button->GetColor());
    if (word == theme->GetBackgroundColor()) {
        QApplication::beep();
        return;
    }
    BeginUndoGroup(nullptr);
    theme->SetBackgroundColor(word);
    if (KVOPresentation* presentation = m_document.GetPresentation())
        presentation->SetBackgroundColor(word);
    EndUndoGroup();
    m_document.ApplyBackgroundColor();
}

void KVAppThemeDoc::UpdateBackgroundColorButton()
{
    if (auto* button = RibbonElement<KVAppRibbonColorButton>(kBackgroundColor, Kind::ColorButton)) {
        button->SetColor(ButtonColorFromModel(m_document.GetStageBackgroundColor()));
        if (KVAppRibbonBar* ribbon = Ribbon())
            ribbon->update();
    }
}

void KVAppThemeDoc::ResetRibbonControls()
{
    // With no tour behind them the colour buttons show white and the aspect lists are empty.
    for (const uint32_t id : {kCanvasColor, kBackgroundColor})
        if (auto* button = RibbonElement<KVAppRibbonColorButton>(id, Kind::ColorButton))
            button->SetColor(0xFFFFFF);
    for (const uint32_t id : {33376u, 33381u, 33385u})
        if (auto* list = RibbonElement<KVAppRibbonComboBox>(id, Kind::ComboBox))
            list->RemoveAllItems();
    for (const uint32_t id : {33267u, 33268u, 33382u, 33383u})
        if (auto* edit = RibbonElement<KVAppRibbonEdit>(id, Kind::Edit))
            edit->SetEditText(QString());
    if (KVAppRibbonBar* ribbon = Ribbon())
        ribbon->update();
}

void KVAppThemeDoc::UpdateCanvasColorButton()
{
    const KVOAssetTheme* theme = m_document.GetTheme();
    if (auto* button = RibbonElement<KVAppRibbonColorButton>(kCanvasColor, Kind::ColorButton); button && theme) {
        button->SetColor(ButtonColorFromModel(theme->GetBackgroundColor()));
        if (KVAppRibbonBar* ribbon = Ribbon())
            ribbon->update();
    }
}
