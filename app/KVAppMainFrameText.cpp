// The main frame's link to the stage's text and property tools: the open tour's stage view reads
// and fills the ribbon's controls through the frame's stage ribbon.
#include "app/KVAppMainFrame.h"

#include "app/KVAppStageRibbon.h"
#include "document/ui/KVAppThemeDoc.h"
#include "editor/KVAppThemeSampleView.h"

void KVAppMainFrame::AttachStageText()
{
    auto* document = dynamic_cast<KVAppThemeDoc*>(m_openDocument);
    KVAppThemeSampleView* view = document ? document->GetStageView() : nullptr;
    if (!view || !m_ribbon)
        return;
    if (!m_stageText)
        m_stageText = std::make_shared<KVAppStageRibbon>(*m_ribbon, GetCommands());
    m_stageText->Attach(view);
}
