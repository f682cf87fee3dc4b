// The main frame's contextual categories of theme assets, built from their design values.
#include "app/KVAppMainFrame.h"

#include "app/ribbon/KVAppContextCategories.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "assets/design/KVOAssetDesignElement.h"

void KVAppMainFrame::BuildContextCategory(KVOAsset* asset)
{
    if (!asset || !m_contexts || !m_ribbon)
        return;
    if (m_contexts->BuildContextCategory(*asset))
        m_ribbon->BindCommands(GetCommands());
}

void KVAppMainFrame::ResetContextCategory(KVOAsset* element)
{
    if (auto* design = dynamic_cast<KVOAssetDesignElement*>(element); design && m_contexts)
        m_contexts->ResetContextCategory(*design);
}
