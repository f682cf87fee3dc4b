// The main frame's link to the stage's text and property tools: the open tour's stage view reads
// and fills the ribbon's controls through the frame's stage ribbon, and takes their commands.
#include "app/KVAppMainFrame.h"

#include "app/KVAppStageControls.h"
#include "document/ui/KVAppThemeDoc.h"
#include "editor/KVAppThemeSampleView.h"

kvp::CommandTarget* KVAppMainFrame::AttachStageText()
{
    auto* document = dynamic_cast<KVAppThemeDoc*>(m_openDocument);
    KVAppThemeSampleView* view = document ? document->GetStageView() : nullptr;
    if (!view || !m_ribbon)
        return nullptr;
    if (!m_stageText)
        m_stageText = std::make_shared<KVAppStageControls>(*m_ribbon, GetCommands());
    m_stageText->Attach(view);
    // The ribbon's text, clipboard and property commands reach the stage while it is shown.
    return view->isVisible() ? static_cast<kvp::CommandTarget*>(view) : nullptr;
}
