// The tour's answers to the stage and ribbon hooks of the document core, passed on to its stage
// view and the main frame.
#include "document/ui/KVAppThemeDoc.h"

#include "app/KVAppMainFrame.h"
#include "editor/KVAppThemeSampleView.h"

void KVAppThemeDoc::BuildContextCategory(KVOAsset* asset)
{
    if (KVAppMainFrame* main = MainFrame())
        main->BuildContextCategory(asset);
}

void KVAppThemeDoc::ResetContextCategory(KVOAsset* asset)
{
    if (KVAppMainFrame* main = MainFrame())
        main->ResetContextCategory(asset);
}

void KVAppThemeDoc::SetStageView(KVAppThemeSampleView* view)
{
    m_stageView = view;
}

KVAppThemeSampleView* KVAppThemeDoc::GetStageView() const
{
    return m_stageView.data();
}

bool KVAppThemeDoc::HasStageView() const
{
    return !m_stageView.isNull();
}

void KVAppThemeDoc::EndStageEditing(bool resetRibbon, bool deselect)
{
    if (m_stageView) {
        m_stageView->EndEditing(resetRibbon, true);
        if (deselect)
            m_stageView->SelectActor(nullptr, false, true, true);
    }
}

bool KVAppThemeDoc::FinishPendingEdit()
{
    return m_stageView && m_stageView->FinishPendingEdit();
}

void KVAppThemeDoc::StagePresentationChanged()
{
    if (m_stageView)
        m_stageView->OnPresentationChanged();
}

void KVAppThemeDoc::RestartStageFrameTimer()
{
    if (m_stageView)
        m_stageView->RestartFrameTimer(true);
}

void KVAppThemeDoc::RefreshStage()
{
    if (m_stageView)
        m_stageView->RefreshStage(false);
}

void KVAppThemeDoc::InvalidateStage()
{
    if (m_stageView)
        m_stageView->update();
}

void KVAppThemeDoc::UpdateActorSnapshots(int32_t actorId)
{
    if (m_stageView)
        m_stageView->UpdateActorSnapshots(actorId);
}

void KVAppThemeDoc::UpdateCustomPropertyControls(const KVString& variable)
{
    if (m_stageView)
        m_stageView->UpdateCustomPropertyControls(variable);
}

void KVAppThemeDoc::SelectAction(KVPresentationPointAction* action)
{
    if (m_stageView)
        m_stageView->SetSelectedAction(action, true, true, true);
}

void KVAppThemeDoc::SelectActorByInstanceID(int32_t actorId)
{
    if (m_stageView)
        m_stageView->SelectActorByInstanceID(actorId, true, true);
}

void KVAppThemeDoc::ClearActorSelection()
{
    if (m_stageView)
        m_stageView->SelectActor(nullptr, false, true, true);
}

void KVAppThemeDoc::DeleteSelectedActor()
{
    if (m_stageView)
        m_stageView->DeleteSelectedActor();
}

void KVAppThemeDoc::DeselectIfActor(int32_t actorId)
{
    if (m_stageView)
        m_stageView->DeselectIfActor(actorId);
}

void KVAppThemeDoc::UpdateHandlePositions()
{
    if (m_stageView)
        m_stageView->UpdateSelectionBounds();
}

bool KVAppThemeDoc::IsStagePointEditing() const
{
    return m_stageView && m_stageView->IsPointEditing();
}

bool KVAppThemeDoc::IsStageSelectedAction(const KVPresentationPointAction* action) const
{
    return m_stageView && m_stageView->IsSelectedAction(action);
}

bool KVAppThemeDoc::IsStagePlaying() const
{
    return m_stageView && m_stageView->IsPresentationPlaying();
}

bool KVAppThemeDoc::IsDragOverStage() const
{
    // Auto-save waits (and keeps its warnings back) while media are dragged over the stage.
    return m_stageView && (m_stageView->GetFlags() & KVAppThemeSampleView::kMediaDrag);
}

void KVAppThemeDoc::StopPlayback()
{
    if (m_stageView)
        m_stageView->OnStopPlayback();
}

void KVAppThemeDoc::PlayFromBeginning()
{
    if (m_stageView)
        m_stageView->OnPlayFromBeginning();
}
