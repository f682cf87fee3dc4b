// The stage view's playback, navigation and sound commands, with their command states.
#include "assets/product/KVOPresentation.h"
#include "core/undo/KVUndoManager.h"
#include "document/model/KVPresentationDocument.h"
#include "editor/KVAppThemeSampleView.h"
#include "editor/KVStageCommandIds.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"

using namespace kvstage;

namespace {

struct Navigation {
    uint32_t command;
    uint32_t undoName;
    bool (KVPresentation::*move)();
    bool forward;  // enabled unless at the last stop (else: unless at the first)
};

constexpr Navigation kNavigations[] = {
    {kGoToBeginning, 12225, &KVPresentation::GoToStart, false},
    {kGoToPreviousScene, 12223, &KVPresentation::GoToPreviousPoint, false},
    {kGoToNextScene, 12222, &KVPresentation::GoToNextPoint, true},
    {kGoToEnd, 12226, &KVPresentation::GoToEnd, true},
    {kGoToPreviousAct, 12228, &KVPresentation::GoToPreviousAct, false},
    {kGoToNextAct, 12227, &KVPresentation::GoToNextAct, true},
};

// Go To End leads to the last stop of the presentation (the end of the root's chain), which lies
// beyond the last stop of a nested act: only that one stop has no end to go to.
bool IsAtPresentationEnd(const KVPresentation& tour)
{
    KVPresentationPlaybackPoint* root = tour.GetPlaybackRoot();
    return !root || tour.GetCurrentPlaybackPoint() == root->GetLast();
}

const Navigation* FindNavigation(uint32_t command)
{
    for (const Navigation& n : kNavigations)
        if (n.command == command)
            return &n;
    return nullptr;
}

} // namespace

void KVAppThemeSampleView::RegisterCommands()
{
    auto playState = [this](kvp::CommandUI& state) {
        if (IsPresentationPlaying()) {
            state.Enable(true);
            state.SetCheck(true);
        } else {
            state.Enable(!(m_flags & kLayoutEditing));
            state.SetCheck(false);
        }
    };
    OnCommand(kPlayFromBeginning, [this](uint32_t) { OnPlayFromBeginning(); });
    OnUpdate(kPlayFromBeginning, playState);
    OnCommand(kPlayFromCurrentScene, [this](uint32_t) { OnPlayFromCurrentScene(); });
    OnUpdate(kPlayFromCurrentScene, playState);
    OnCommand(kStopPlayback, [this](uint32_t) { OnStopPlayback(); });
    OnUpdate(kStopPlayback,
             [this](kvp::CommandUI& s) { s.Enable(IsPresentationPlaying() && !(m_flags & kLayoutEditing)); });
    OnCommand(kPlayCurrentScene, [this](uint32_t) { OnPlayCurrentScene(); });
    OnUpdate(kPlayCurrentScene, [this](kvp::CommandUI& s) {
        s.Enable(GetRenderer() && !IsPresentationPlaying() && !(m_flags & kLayoutEditing));
    });
    OnCommand(kResumePlayback, [this](uint32_t) { OnResumePlayback(); });
    OnUpdate(kResumePlayback, [this](kvp::CommandUI& s) { s.Enable(GetRenderer() && !(m_flags & kPlaying)); });
    OnCommand(kPausePlayback, [this](uint32_t) { PausePlayback(); });
    OnUpdate(kPausePlayback, [this](kvp::CommandUI& s) { s.Enable(GetRenderer() && (m_flags & kPlaying)); });
    for (const Navigation& n : kNavigations) {
        OnCommand(n.command, [this](uint32_t id) { OnNavigate(id); });
        OnUpdate(n.command, [this, &n](kvp::CommandUI& s) {
            KVOPresentation* p = GetPresentation();
            if (!GetRenderer() || !p) {
                s.Enable(false);
                return;
            }
            if (n.command == kGoToPreviousAct || n.command == kGoToNextAct) {
                s.Enable((n.forward ? p->GetNextActStop() : p->GetPreviousActStop()) != nullptr);
                return;
            }
            const bool live = PlaybackShowsLayoutPoint() && (p->GetStateFlags() & KVPresentation::kStateAutoMode);
            const bool atEnd = n.command == kGoToEnd ? IsAtPresentationEnd(*p) : p->IsAtLastPoint();
            s.Enable(!(n.forward ? atEnd : p->IsAtFirstPoint()) && !live);
        });
    }
    OnCommand(kToggleSound, [this](uint32_t) { OnToggleSound(); });
    OnUpdate(kToggleSound, [this](kvp::CommandUI& s) {
        KVOPresentation* p = GetPresentation();
        s.Enable(p != nullptr);
        s.SetCheck(p && (p->GetOptions() & KVPresentation::kOptionSound));
    });
    OnCommand(kDeleteActor, [this](uint32_t) { DeleteSelectedActor(); });
    OnUpdate(kDeleteActor, [this](kvp::CommandUI& s) { s.Enable(GetRenderer() && GetSelectedClip()); });
    OnCommand(kRemoveSelection, [this](uint32_t) { OnRemoveSelection(); });
    OnUpdate(kRemoveSelection, [this](kvp::CommandUI& s) { s.Enable(GetRenderer() != nullptr); });
    OnCommand(kTransformActor, [this](uint32_t) { ShowTransformTools(); });
    OnUpdate(kTransformActor,
             [this](kvp::CommandUI& s) { s.Enable(GetSelectedClip() != nullptr && !IsPresentationPlaying()); });
    RegisterStageCommands();
}

void KVAppThemeSampleView::StartPlayback(bool fromBeginning)
{
    KVOPresentation* presentation = GetPresentation();
    if (!presentation)
        return;
    if (IsPresentationPlaying()) {
        // Playing from the current scene again stops; from the beginning does nothing.
        if (!fromBeginning)
            OnStopPlayback();
        return;
    }
    FinishPendingEdit();
    if (!PlaybackShowsLayoutPoint())
        SelectActor(nullptr, false, true, true);
    m_frame->ResetStageZoom();
    KVPresentationRenderer* renderer = GetRenderer();
    if (renderer) {
        renderer->Play();
        m_flags |= kPlaying;
        KVPresentationPlayback(*presentation, *renderer).StartPlaying(fromBeginning || PlaybackShowsLayoutPoint());
    }
    m_frame->SetPlaybackWindowsEnabled(false);
    UpdateToolbarColor();
    update();
    setFocus();
}

void KVAppThemeSampleView::OnStopPlayback()
{
    KVOPresentation* presentation = GetPresentation();
    if (!presentation || !IsPresentationPlaying())
        return;
    KVPresentationRenderer* renderer = GetRenderer();
    if (renderer)
        KVPresentationPlayback(*presentation, *renderer).StopPlaying();
    m_frame->SetPlaybackWindowsEnabled(true);
    m_frame->RunIdleUpdate();
    if (renderer) {
        renderer->Pause(true);
        renderer->RedrawAll();
    }
    m_flags &= ~kPlaying;
    UpdateToolbarColor();
    update();
}

void KVAppThemeSampleView::OnPlayCurrentScene()
{
    KVOPresentation* presentation = GetPresentation();
    KVPresentationRenderer* renderer = GetRenderer();
    if (!renderer || !presentation)
        return;
    FinishPendingEdit();
    SelectActor(nullptr, false, true, true);
    m_frame->ResetStageZoom();
    renderer->Play();
    m_flags |= kPlaying;
    // The current stop's actions run again; play mode is not entered.
    KVPresentationPlayback(*presentation, *renderer).BuildScene(true);
    update();
    setFocus();
}

void KVAppThemeSampleView::OnResumePlayback()
{
    if (KVPresentationRenderer* renderer = GetRenderer()) {
        renderer->Play();
        m_flags |= kPlaying;
    }
}

void KVAppThemeSampleView::PausePlayback()
{
    if (KVPresentationRenderer* renderer = GetRenderer()) {
        renderer->Pause(true);
        m_flags &= ~kPlaying;
    }
}

void KVAppThemeSampleView::OnNavigate(uint32_t command)
{
    KVOPresentation* presentation = GetPresentation();
    const Navigation* navigation = FindNavigation(command);
    if (!presentation || !navigation)
        return;
    FinishPendingEdit();
    SelectActor(nullptr, false, true, true);
    m_frame->ResetStageZoom();
    const bool open = BeginUndoGroupById(navigation->undoName);
    const bool moved = (presentation->*(navigation->move))();
    if (moved)
        RefreshStage(true);
    if (open)
        EndUndoGroup();
    setFocus();
}

void KVAppThemeSampleView::OnToggleSound()
{
    KVOPresentation* presentation = GetPresentation();
    if (!presentation)
        return;
    const bool on = !(presentation->GetOptions() & KVPresentation::kOptionSound);
    presentation->SetOptions(on ? presentation->GetOptions() | KVPresentation::kOptionSound
                                : presentation->GetOptions() & ~KVPresentation::kOptionSound);
    if (KVPresentationRenderer* renderer = GetRenderer()) {
        // Silenced at once; nothing new starts until sound is on again.
        renderer->m_suppressSoundStart = !on;
        if (!on)
            renderer->StopAllSounds();
    }
    setFocus();
}
