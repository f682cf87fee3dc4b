// The main frame's answers to the stage view: the beep, optional warnings, the timeline's selection
// and the windows playback switches off.
#include <QApplication>
#include <QDockWidget>
#include <QPalette>

#include "app/KVAppGradients.h"
#include "app/KVAppMainFrame.h"
#include "app/KVAppMessageBox.h"
#include "app/KVAppVisualManager.h"
#include "app/KVAppWarnings.h"
#include "app/KVOstrandApp.h"
#include "document/model/KVPresentationDocument.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeFrame.h"
#include "editor/KVAppThemeSampleView.h"
#include "editor/KVAppTimeline.h"
#include "editor/KVAppTimelineToolbar.h"

namespace {

constexpr uint32_t kWarningCaption = 22003;

} // namespace

void KVAppMainFrame::Beep()
{
    QApplication::beep();
}

void KVAppMainFrame::ShowWarning(uint32_t textId, uint32_t warningBit)
{
    ShowWarningMessageById(textId, m_app.GetWarningFlags(), warningBit, kWarningCaption, KVAppMessageBox::kOk,
                           KVAppMessageBox::kIconAsterisk);
}

void KVAppMainFrame::RunIdleUpdate()
{
    GetCommands().UpdateAll();
}

void KVAppMainFrame::ResetStageZoom()
{
    auto* tour = dynamic_cast<KVAppThemeDoc*>(m_openDocument);
    if (!tour || tour->GetDocument().GetStageZoom() == 100)
        return;
    tour->GetDocument().SetStageZoom(100);
    tour->RelayoutTabView();
}

void KVAppMainFrame::FollowStageLook()
{
    // The stage's toolbar strip keeps the colour it was given until it is told.
    if (auto* tour = dynamic_cast<KVAppThemeDoc*>(m_openDocument))
        if (KVAppThemeSampleView* stage = tour->GetStageView())
            stage->UpdateToolbarColor();
}

QColor KVAppMainFrame::GetStageColor() const
{
    if (auto* manager = dynamic_cast<const KVAppVisualManager*>(&m_app.GetLooks().Get()))
        return ColorFromRef(manager->GetFaceColor());
    return QColor(0x6B, 0x73, 0x7F);
}
