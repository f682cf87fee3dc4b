// The main frame's contextual categories of theme assets, built from their design values.
#include "app/KVAppMainFrame.h"

#include "app/ribbon/KVAppContextCategories.h"
#include "app/ribbon/KVAppRibbonBar.h"

void KVAppMainFrame::BuildContextCategory(KVOAsset* asset)
{
    if (!asset || !m_contexts || !m_ribbon)
        return;
    if (m_contexts->BuildContextCategory(*asset))
        m_ribbon->BindCommands(GetCommands());
}

void KVAppMainFrame::ResetContextCategory(KVOAssetDesignElement* element)
{
    if (element && m_contexts)
        m_contexts->ResetContextCategory(*element);
}
