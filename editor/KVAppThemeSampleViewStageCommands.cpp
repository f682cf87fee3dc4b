// The command map of the stage view's actor, scene, transform and content commands.
#include "assets/product/KVOPresentation.h"
#include "editor/KVAppThemeSampleView.h"
#include "editor/KVStageCommandIds.h"
#include "platform/ui/CommandUI.h"

namespace {

constexpr uint32_t kDeletePoint = 33241;
// "Themes" and an unlabelled command: routed here so that they do nothing rather than fall through.
constexpr uint32_t kPlaceholderCommands[] = {33081, 33335};
constexpr uint32_t kClearOpacity = 25002;
constexpr uint32_t kClearRotation = 25004;
constexpr uint32_t kPrintSetup = 57606;
constexpr uint32_t kPrintPreview = 57609;
constexpr uint32_t kLoopInfinitely = 33318;
constexpr uint32_t kLoopInfinitelyActor = 33342;

} // namespace

bool KVAppThemeSampleView::OnUpdateFilePrint() const
{
    KVOPresentation* presentation = GetPresentation();
    return !presentation || !presentation->ShowsLayoutPoint() || !presentation->PlaybackShowsLayoutPoint();
}

void KVAppThemeSampleView::RegisterStageCommands()
{
    using namespace kvstage;
    auto selectedActor = [this](kvp::CommandUI& s) { s.Enable(OnUpdateSelectedActorCommand()); };
    auto needsRenderer = [this](kvp::CommandUI& s) { s.Enable(GetRenderer() != nullptr); };
    OnUpdate(kDeleteActor, selectedActor);
    OnCommand(kMoveToFront, [this](uint32_t) { OnMoveToFront(); });
    OnUpdate(kMoveToFront, selectedActor);
    OnCommand(kMoveToBack, [this](uint32_t) { OnMoveToBack(); });
    OnUpdate(kMoveToBack, selectedActor);
    OnCommand(kMoveUp, [this](uint32_t) { OnMoveUp(); });
    OnUpdate(kMoveUp, selectedActor);
    OnCommand(kMoveBack, [this](uint32_t) { OnMoveBack(); });
    OnUpdate(kMoveBack, selectedActor);
    OnCommand(kAddPoint, [this](uint32_t) { OnAddPoint(); });
    OnUpdate(kAddPoint, needsRenderer);
    // Deleting a point is the stop panes' job; here the command is enabled and does nothing.
    OnCommand(kDeletePoint, [](uint32_t) {});
    OnUpdate(kDeletePoint, needsRenderer);
    for (uint32_t id : kPlaceholderCommands)
        OnCommand(id, [](uint32_t) {});

    OnCommand(kTransformActor, [this](uint32_t) { OnAddTransformAction(); });
    OnUpdate(kTransformActor, needsRenderer);
    OnCommand(kAddContentAction, [this](uint32_t) { OnAddContentAction(); });
    OnUpdate(kAddContentAction, [this](kvp::CommandUI& s) { s.Enable(OnUpdateAddContentAction()); });
    OnCommand(kClearOpacity, [this](uint32_t) { OnClearOpacity(); });
    OnUpdate(kClearOpacity, [this](kvp::CommandUI& s) { s.Enable(OnUpdateClearOpacity()); });
    OnCommand(kAddSoundVolume, [this](uint32_t) { OnAddSoundVolumeAction(); });
    OnUpdate(kAddSoundVolume, needsRenderer);
    OnCommand(kAddSoundBalance, [this](uint32_t) { OnAddSoundBalanceAction(); });
    OnUpdate(kAddSoundBalance, needsRenderer);
    for (const uint32_t id : {kLoopInfinitely, kLoopInfinitelyActor}) {
        OnCommand(id, [this](uint32_t) { OnLoopInfinitely(); });
        OnUpdate(id, [this](kvp::CommandUI& s) {
            bool checked = false;
            s.Enable(OnUpdateLoopInfinitely(checked));
            s.SetCheck(checked);
        });
    }
    OnCommand(kResetContent, [this](uint32_t) { OnClearContainer(); });
    OnUpdate(kResetContent, [this](kvp::CommandUI& s) { s.Enable(OnUpdateClearContainer()); });
    OnCommand(kRemoveSoundContent, [this](uint32_t) { OnClearContainerSound(); });
    OnUpdate(kRemoveSoundContent, [this](kvp::CommandUI& s) { s.Enable(OnUpdateClearContainerSound()); });
    OnCommand(kRemoveLinkContent, [this](uint32_t) { OnClearContainerLink(); });
    OnUpdate(kRemoveLinkContent, [this](kvp::CommandUI& s) { s.Enable(OnUpdateClearContainerLink()); });
    OnUpdateRange(kPrintSetup, kPrintPreview, [this](kvp::CommandUI& s) { s.Enable(OnUpdateFilePrint()); });
    OnCommandRange(kFirstCustomAction, kLastCustomAction, [this](uint32_t id) { OnCustomActionMenuCommand(id); });
    OnUpdateRange(kFirstCustomAction, kLastCustomAction, [](kvp::CommandUI& s) { s.Enable(true); });
    OnCommand(kClearRotation, [this](uint32_t) { OnClearRotation(); });
    OnUpdate(kClearRotation, [this](kvp::CommandUI& s) { s.Enable(OnUpdateClearRotation()); });
    RegisterRibbonControls();
    RegisterPrintCommands();
}
