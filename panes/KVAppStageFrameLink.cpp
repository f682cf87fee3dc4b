// The stage view's requests answered by the tour frame's panes and the main frame.
#include "panes/KVAppStageFrameLink.h"

#include <QApplication>
#include <QDockWidget>

#include "app/KVAppMainFrame.h"
#include "app/KVAppMessageBox.h"
#include "app/KVAppStatusBar.h"
#include "app/KVAppVisualManager.h"
#include "app/KVAppWarnings.h"
#include "app/KVOstrandApp.h"
#include "document/ui/KVAppThemeFrame.h"
#include "editor/KVAppTimeline.h"
#include "editor/KVAppTimelineToolbar.h"

void KVAppStageFrameLink::AttachTo(QWidget* view, KVAppMainFrame* mainFrame)
{
    m_view = view;
    m_mainFrame = mainFrame;
    setParent(view);
}

KVStageFrame* KVAppStageFrameLink::Outer() const
{
    return m_mainFrame.data();
}

KVAppTimeline* KVAppStageFrameLink::FindTimeline() const
{
    for (QWidget* at = m_view; at; at = at->parentWidget())
        if (auto* frame = dynamic_cast<KVAppThemeFrame*>(at)) {
            QDockWidget* pane = frame->GetPane(KVAppThemeFrame::kSequencer);
            auto* toolbar = pane ? dynamic_cast<KVAppTimelineToolbar*>(pane->widget()) : nullptr;
            return toolbar ? &toolbar->GetTimeline() : nullptr;
        }
    return nullptr;
}

void KVAppStageFrameLink::TimelineSelectActor(int32_t actorId)
{
    if (KVAppTimeline* timeline = FindTimeline())
        timeline->SetSelectedActor(actorId);
}

void KVAppStageFrameLink::TimelineSelectAction(KVPresentationPointAction* action)
{
    if (KVAppTimeline* timeline = FindTimeline())
        timeline->SelectAction(action, false);
}

void KVAppStageFrameLink::ShowWarning(uint32_t textId, uint32_t warningBit)
{
    if (KVStageFrame* outer = Outer())
        return outer->ShowWarning(textId, warningBit);
    if (KVOstrandApp* app = KVOstrandApp::Get())
        ShowWarningMessageById(textId, app->GetWarningFlags(), warningBit, 22003, KVAppMessageBox::kOk,
                               KVAppMessageBox::kIconAsterisk);
}

void KVAppStageFrameLink::ShowStatusMessage(const KVString& text)
{
    // Long enough to be read after the pointer is let go.
    if (m_mainFrame)
        m_mainFrame->GetStatusBar().showMessage(QString::fromStdString(text.ToUtf8()), 8000);
}

void KVAppStageFrameLink::Beep()
{
    QApplication::beep();
}

const kvp::VisualManager* KVAppStageFrameLink::GetLook() const
{
    KVOstrandApp* app = KVOstrandApp::Get();
    return app ? &app->GetLooks().Get() : nullptr;
}

bool KVAppStageFrameLink::GetStageFrameColors(uint32_t& topLeft, uint32_t& bottomRight) const
{
    KVOstrandApp* app = KVOstrandApp::Get();
    const auto* look = app ? dynamic_cast<const KVAppVisualManager*>(&app->GetLooks().Get()) : nullptr;
    if (!look)
        return false;
    topLeft = look->GetStageFrameColors()[0];
    bottomRight = look->GetStageFrameColors()[1];
    return true;
}

void KVAppStageFrameLink::SetPlaybackWindowsEnabled(bool enabled)
{
    // The stop strip and the timeline of the view's own tour frame.
    KVAppThemeFrame* frame = nullptr;
    for (QWidget* at = m_view; at && !frame; at = at->parentWidget())
        frame = dynamic_cast<KVAppThemeFrame*>(at);
    if (!frame)
        return;
    if (QDockWidget* stops = frame->GetPane(KVAppThemeFrame::kCurrentPage); stops && stops->widget())
        stops->widget()->setEnabled(enabled);
    if (KVAppTimeline* timeline = FindTimeline())
        timeline->setEnabled(enabled);
    if (QDockWidget* sequencer = frame->GetPane(KVAppThemeFrame::kSequencer); sequencer && sequencer->widget())
        sequencer->widget()->update();
}

void KVAppStageFrameLink::ShowContextCategory(uint32_t id, bool activate)
{
    if (KVStageFrame* outer = Outer())
        outer->ShowContextCategory(id, activate);
}

void KVAppStageFrameLink::HideContextCategory(uint32_t id)
{
    if (KVStageFrame* outer = Outer())
        outer->HideContextCategory(id);
}

void KVAppStageFrameLink::RunIdleUpdate()
{
    if (KVStageFrame* outer = Outer())
        outer->RunIdleUpdate();
}

void KVAppStageFrameLink::ResetStageZoom()
{
    if (KVStageFrame* outer = Outer())
        outer->ResetStageZoom();
}

void KVAppStageFrameLink::EnterLayoutEditMode()
{
    if (KVStageFrame* outer = Outer())
        outer->EnterLayoutEditMode();
}
