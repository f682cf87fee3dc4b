// The asset preview's toolbar commands: the shown actor's sequence actions, its custom actions in
// turn, sound, clearing and importing media.
#include "document/ui/KVAppThemeAssetPreviewWindow.h"

#include "app/KVAppMainFrame.h"
#include "app/KVOstrandApp.h"
#include "assets/base/KVOAsset.h"
#include "assets/base/KVOAssetList.h"
#include "assets/design/KVOAssetDesignElement.h"
#include "assets/kinds/KVOAssetSequenceAction.h"
#include "assets/library/KVOAssetBase.h"
#include "assets/theme/KVOAssetTheme.h"
#include "document/ui/KVAppThemeDoc.h"
#include "panes/KVAppIntegratedToolBar.h"
#include "player/display/KVRenderActionDisplayObject.h"
#include "presentation/player/KVActorScript.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "script/interpreter/KVActionRuntime.h"
#include "script/movieclip/KVRenderActionMovieClip.h"

namespace {

// The actions the toolbar previews by their script names.
struct ActionCommand {
    uint32_t id;
    const char16_t* name;
};
constexpr ActionCommand kActionCommands[] = {
    {KVAppThemeAssetPreviewWindow::kPreviewRemoveActor, u"KVRemoveActor"},
    {KVAppThemeAssetPreviewWindow::kPreviewExchange, u"KVExchange"},
    {KVAppThemeAssetPreviewWindow::kPreviewAddContent, u"KVAddContent"},
};

KVString LoadText(uint32_t id, const char16_t* fallback)
{
    KVString text;
    if (!text.LoadString(id))
        text = fallback;
    return text;
}

} // namespace

void KVAppThemeAssetPreviewWindow::RegisterCommands()
{
    OnCommand(kPreviewAddActor, [this](uint32_t) { ReplaceActor(false); });
    OnUpdate(kPreviewAddActor, [this](kvp::CommandUI& state) { state.Enable(CanRunAction(u"KVAddActor")); });
    for (const ActionCommand& command : kActionCommands) {
        const char16_t* name = command.name;
        OnCommand(command.id, [this, name](uint32_t) {
            if (CanRunAction(name))
                RunSequenceAction(KVString(name));
        });
        OnUpdate(command.id, [this, name](kvp::CommandUI& state) { state.Enable(CanRunAction(name)); });
    }
    OnCommand(kPreviewNextCustomAction, [this](uint32_t) {
        if (!m_clip || !m_designElement || m_designElement->GetChildren().IsEmpty() || !m_customAction)
            return;
        RunSequenceAction(m_customAction->GetName());
        NextCustomAction();
    });
    OnUpdate(kPreviewNextCustomAction, [this](kvp::CommandUI& state) {
        state.Enable(m_clip && m_designElement && !m_designElement->GetChildren().IsEmpty() &&
                     !(m_state & kActionRunning));
    });
    OnCommand(kToggleSound, [this](uint32_t) { ToggleSound(); });
    OnUpdate(kToggleSound, [this](kvp::CommandUI& state) {
        state.Enable(m_theme.get() != nullptr);
        state.SetCheck(m_theme && (m_theme->GetPreviewState() & 1) != 0);
    });
    OnCommand(kClearPreview, [this](uint32_t) {
        if (m_clip)
            RebuildPreview(nullptr);
    });
    OnUpdate(kClearPreview, [this](kvp::CommandUI& state) { state.Enable(m_clip != nullptr); });
    OnCommand(kImportMediaAsset, [this](uint32_t) {
        KVOstrandApp* app = KVOstrandApp::Get();
        KVAppMainFrame* frame = app ? app->GetMainFrame() : nullptr;
        auto* tour = frame ? dynamic_cast<KVAppThemeDoc*>(frame->GetActiveDocument()) : nullptr;
        if (!tour || !m_importTarget)
            return;
        // The media go to the folder of the palette's chosen item (the theme's own choice without one).
        KVOAssetTheme* theme = tour->GetDocument().GetTheme();
        if (KVOAsset* folder = m_importTarget(); folder && theme)
            theme->SetFolder(KVOAssetBase::kSourceFolder, folder);
        tour->GetDocument().ImportAssets(1, false);
    });
    OnUpdate(kImportMediaAsset, [this](kvp::CommandUI& state) { state.Enable(HasImportTarget()); });
}

KVRenderActionMovieClip* KVAppThemeAssetPreviewWindow::ShownActor() const
{
    return m_clip ? m_clip->AsMovieClip() : nullptr;
}

bool KVAppThemeAssetPreviewWindow::HasActorFunction(const KVString& name) const
{
    KVRenderActionMovieClip* actor = ShownActor();
    KVRenderActionObject member;
    return actor && actor->GetMember(name, member) && member.Dereference() && member.Dereference()->IsFunction();
}

bool KVAppThemeAssetPreviewWindow::CanRunAction(const char16_t* name) const
{
    return m_clip && !(m_state & kActionRunning) && HasActorFunction(KVString(name));
}

bool KVAppThemeAssetPreviewWindow::RunSequenceAction(const KVString& name)
{
    KVRenderActionMovieClip* actor = ShownActor();
    if (!actor || !m_renderer || !HasActorFunction(name))
        return false;
    KVActionRuntime& runtime = m_renderer->GetRuntime();
    // The same analysis marker the asset model hands an actor; it names the action that ran.
    const KVRenderActionObject marker = KVActorScript::MakeAnalysisMarker(runtime, name);
    // The action reports its end through the actor's sequence callback, which may come at once.
    m_state |= kActionRunning;
    runtime.CallMethodByName(*actor, name, {marker, KVRenderActionObject(false)}, nullptr);
    StartFrameTimer(true);
    update();
    return true;
}

void KVAppThemeAssetPreviewWindow::OnSequenceFinished(const KVString& action)
{
    m_state &= ~kActionRunning;
    if (action == KVString(u"KVRemoveActor") && m_renderer) {
        // The actor has gone; it comes back where it stood a little later.
        m_clip = nullptr;
        m_state &= ~(kDragging | kPressedOnObject);
        m_pressedObject = nullptr;
        m_renderer->ResetStage();
        m_timers.SetTimer(kReplaceTimer, kReplaceDelay);
    }
    update();
}

void KVAppThemeAssetPreviewWindow::ReplaceActor(bool skipAddAction)
{
    if (!m_asset || !m_renderer || !m_designElement)
        return;
    const bool wasShown = m_clip != nullptr || m_timers.IsRunning(kReplaceTimer);
    const double x = m_actorX;
    const double y = m_actorY;
    m_timers.KillTimer(kReplaceTimer);
    m_clip = nullptr;
    m_state &= ~(kDragging | kPressedOnObject);
    m_pressedObject = nullptr;
    m_renderer->ResetStage();
    m_clip = PlaceAsset(m_asset, skipAddAction);
    if (m_clip && (wasShown || skipAddAction)) {
        m_clip->SetPropertyByIndex(0, KVRenderActionObject(x));
        m_clip->SetPropertyByIndex(1, KVRenderActionObject(y));
        m_actorX = x;
        m_actorY = y;
    }
    StartFrameTimer(m_clip != nullptr);
    m_renderer->RedrawAll();
    update();
}

void KVAppThemeAssetPreviewWindow::NextCustomAction()
{
    m_customAction = nullptr;
    auto* element = dynamic_cast<KVOAssetDesignElement*>(m_designElement);
    KVOAsset* folder = element ? element->GetCustomActionsFolder() : nullptr;
    if (!element || element->GetChildren().IsEmpty() || !folder)
        return;
    KVOAssetList& actions = folder->GetChildren();
    const int count = actions.GetCount();
    if (count == 0)
        return;
    if (m_customCursor < 0 || m_customCursor >= count)
        m_customCursor = 0;
    KVOAsset* child = actions.GetAssetAt(actions.FindIndex(m_customCursor));
    ++m_customCursor;
    m_customAction = dynamic_cast<KVOAssetSequenceAction*>(child) ? child : nullptr;
    if (m_customAction && m_toolBar) {
        KVString text;
        const KVString format = LoadText(33710, u"Preview  \"%s\" custom action for the selected actor.\nPreview \"%s\" Custom Action");
        text.Format(format, m_customAction->GetName().GetString(), m_customAction->GetName().GetString());
        m_toolBar->SetPreviewActionText(&text);
    }
}
