// The tour document's commands of the self-running layout: its options category, the layout
// choice and the layout gallery.
#include "app/KVAppMainFrame.h"
#include "app/KVOstrandApp.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonCaption.h"
#include "app/ribbon/KVAppRibbonGallery.h"
#include "assets/product/KVOPresentation.h"
#include "core/undo/KVUndoManager.h"
#include "document/ui/KVAppPresentationPublishView.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeView.h"
#include "platform/ui/Cursors.h"

namespace {

constexpr uint32_t kPreviewVelquist = 33660;
constexpr uint32_t kVelquistLayout = 33662;
constexpr uint32_t kVelquistDone = 33663;
constexpr uint32_t kVelquistContext = 198;

KVAppMainFrame* Main()
{
    KVOstrandApp* app = KVOstrandApp::Get();
    return app ? app->GetMainFrame() : nullptr;
}

KVAppRibbonGallery* LayoutGallery()
{
    KVAppMainFrame* frame = Main();
    KVAppRibbonBar* ribbon = frame ? frame->GetRibbonBar() : nullptr;
    return ribbon ? ribbon->FindElement<KVAppRibbonGallery>(kVelquistLayout, KVAppRibbonElement::Kind::Gallery)
                  : nullptr;
}

} // namespace

void KVAppThemeDoc::RegisterVelquistCommands()
{
    OnCommand(kPreviewVelquist, [this](uint32_t) { OnPreviewVelquist(); });
    OnCommand(kVelquistLayout, [this](uint32_t) {
        if (KVAppRibbonGallery* gallery = LayoutGallery())
            SetVelquistLayout(gallery->GetSelection());
    });
    OnCommand(kVelquistDone, [this](uint32_t) { OnVelquistDone(); });
}

void KVAppThemeDoc::OnPreviewVelquist()
{
    kvp::WaitCursor wait;
    KVAppMainFrame* frame = Main();
    if (!m_tabView || !frame)
        return;
    frame->ShowContextCategory(kVelquistContext, true);
    if (KVAppRibbonCaption* caption = frame->GetRibbonCaption())
        caption->DisableCategoryButtons();
    SyncVelquistGallery();
    m_tabView->ShowTab(KVAppThemeView::kPublishTab);
    KVAppPresentationPublishView::UpdateVelquistPreviewOf(*this);
}

bool KVAppThemeDoc::SetVelquistLayout(int index)
{
    KVOPresentation* presentation = m_document.GetPresentation();
    if (!presentation || index < 0)
        return false;
    BeginUndoGroupById(12007);
    presentation->SetVelquistLayout(index);
    EndUndoGroup();
    KVAppPresentationPublishView::UpdateVelquistPreviewOf(*this);
    return true;
}

void KVAppThemeDoc::OnVelquistDone()
{
    KVAppMainFrame* frame = Main();
    if (!m_tabView || !frame)
        return;
    RefreshStage();
    frame->SetRibbonMode(5);
    frame->HideContextCategory(kVelquistContext);
    if (KVAppRibbonBar* ribbon = frame->GetRibbonBar())
        ribbon->repaint();
    if (KVAppRibbonCaption* caption = frame->GetRibbonCaption())
        caption->EnableCategoryButtons();
    m_tabView->ShowTab(KVAppThemeView::kStageTab);
}

void KVAppThemeDoc::SyncVelquistGallery()
{
    const KVOPresentation* presentation = m_document.GetPresentation();
    KVAppRibbonGallery* gallery = LayoutGallery();
    if (!presentation || !gallery)
        return;
    gallery->SetSelection(presentation->GetVelquistLayout());
    if (KVAppMainFrame* frame = Main(); frame && frame->GetRibbonBar())
        frame->GetRibbonBar()->update();
}
