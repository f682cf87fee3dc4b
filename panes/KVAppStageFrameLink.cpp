// The stage view's requests answered by the tour frame's panes and the application.
#include "panes/KVAppStageFrameLink.h"

#include <QApplication>

#include "app/KVAppMessageBox.h"
#include "app/KVAppWarnings.h"
#include "app/KVOstrandApp.h"
#include "document/ui/KVAppThemeFrame.h"
#include "editor/KVAppTimeline.h"

void KVAppStageFrameLink::AttachTo(QWidget* view)
{
    m_view = view;
    setParent(view);
}

KVAppTimeline* KVAppStageFrameLink::FindTimeline() const
{
    for (QWidget* at = m_view; at; at = at->parentWidget())
        if (auto* frame = dynamic_cast<KVAppThemeFrame*>(at)) {
            // Our window classes carry no meta-object: found by their C++ type.
            for (QWidget* child : frame->findChildren<QWidget*>())
                if (auto* timeline = dynamic_cast<KVAppTimeline*>(child))
                    return timeline;
            return nullptr;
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
    if (KVOstrandApp* app = KVOstrandApp::Get())
        ShowWarningMessageById(textId, app->GetWarningFlags(), warningBit, 22003, KVAppMessageBox::kOk,
                               KVAppMessageBox::kIconAsterisk);
}

void KVAppStageFrameLink::Beep()
{
    QApplication::beep();
}

void KVAppStageFrameLink::SetPlaybackWindowsEnabled(bool enabled)
{
    if (KVAppTimeline* timeline = FindTimeline())
        timeline->setEnabled(enabled);
}
