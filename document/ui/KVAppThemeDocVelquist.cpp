// The tour document's commands of the self-running layout: its options category, the layout
// choice and the layout gallery.
#include "app/KVAppMainFrame.h"
#include "app/KVOstrandApp.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonCaption.h"
#include "app/ribbon/KVAppRibbonGallery.h"
#include "assets/product/KVOPresentation.h"
#include "core/undo/KVUndoManager.h"
#include "document/publish/KVDocumentPublishing.h"
#include "document/publish/KVPublisher.h"
#include "document/publish/ui/KVAppPublishHost.h"
#include "document/ui/KVAppThemeDoc.h"
#include "document/ui/KVAppThemeView.h"
#include "document/ui/KVAppVelquistWindow.h"
#include "platform/ui/Cursors.h"
#include "presentation/model/KVPresentationPlaybackPoint.h"
#include "presentation/player/KVPresentationPlayback.h"
#include "presentation/player/KVPresentationRenderer.h"
#include "swf/model/KVRenderDictionary.h"

namespace {

// The layout movie carries this flag in the preview.
constexpr uint32_t kPreviewMovieFlag = 0x10000;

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
    // The options stand in for the publishing categories until Done.
    if (KVAppRibbonBar* ribbon = frame->GetRibbonBar(); ribbon && !ribbon->isHidden())
        frame->HideCategories({5, 6, 7});
    frame->ShowContextCategory(kVelquistContext, true);
    if (KVAppRibbonCaption* caption = frame->GetRibbonCaption())
        caption->DisableCategoryButtons();
    SyncVelquistGallery();
    m_tabView->ShowTab(KVAppThemeView::kPublishTab);
    ShowProgress(true, true);
    UpdateVelquistPreview();
    ShowProgress(false, false);
}

void KVAppThemeDoc::SetVelquistWindow(KVAppVelquistWindow* window)
{
    m_velquistWindow = window;
}

KVAppVelquistWindow* KVAppThemeDoc::GetVelquistWindow() const
{
    return m_velquistWindow.data();
}

KVRef<KVRenderDictionary> KVAppThemeDoc::BuildVelquistMovie(uint32_t* frameRate, uint32_t* backgroundColor,
                                                            KVRect* frameRect)
{
    KVAppPublishHost host(m_document, Main());
    KVPublisher publisher(MakePublishSource(m_document), host);
    return publisher.BuildVelquistMovie(frameRate, backgroundColor, frameRect);
}

bool KVAppThemeDoc::UpdateVelquistPreview()
{
    KVOPresentation* presentation = m_document.GetPresentation();
    KVAppVelquistWindow* window = m_velquistWindow.data();
    if (!presentation || !window)
        return false;
    uint32_t rate = 0;
    uint32_t colour = 0;
    KVRect frame;
    KVRef<KVRenderDictionary> movie = BuildVelquistMovie(&rate, &colour, &frame);
    if (!movie)
        return false;
    movie->SetFlags(movie->GetFlags() | kPreviewMovieFlag);
    // The printable copy takes the stops that have their snapshots: the missing ones first.
    if (KVPresentationRenderer* renderer = m_document.GetRenderer())
        KVPresentationPlayback(*presentation, *renderer).UpdateSnapshots();
    std::unique_ptr<KVPresentationPlaybackPoint> tree(presentation->CopyPrintPlayback());
    return window->Setup(frame, movie.get(), std::move(tree), presentation->GetID(), &colour, rate);
}

bool KVAppThemeDoc::SetVelquistLayout(int index)
{
    KVOPresentation* presentation = m_document.GetPresentation();
    if (!presentation || index < 0)
        return false;
    BeginUndoGroupById(12007);
    presentation->SetVelquistLayout(index);
    EndUndoGroup();
    ShowProgress(true, true);
    UpdateVelquistPreview();
    ShowProgress(false, false);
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
    if (m_velquistWindow && m_document.GetPresentation())
        m_velquistWindow->Reset();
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
